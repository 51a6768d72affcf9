/*
 * Files documents under an owner row, with numbered versions, in the tables an OwnedDocuments
 * names, and answers the get, command, upload and download calls over them. installOwnedDocuments
 * registers handlers that keep pointers to the backend and the area, and the area's virtual
 * functions supply what differs between kinds of owner. Commands and uploads take the same path:
 * check the right, answer a repeated request from its kept reply, check the owner, change the
 * rows, then keep the reply. A change to an existing record starts from a copy of its row and goes
 * through only when the caller names the stored revision, which then counts up by one. Version
 * rows hold no bytes but point at a stored file by its id.
 */
#include "localbackend/areas/owned_documents.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "kit/backend/errors.h"
#include "kit/crypto/uuid.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/document_files.h"

namespace talvaris::localbackend {

using kit::Json;
using kit::backend::testing::FakeBackend;

std::optional<Json> ownedDocument(const FakeBackend& backend, const OwnedDocuments& tables,
                                  const std::string& ownerId, const std::string& documentId) {
  // The id and the owner are tested together, so a record of another owner gives the same empty
  // result as an unknown id. The loop is just a way to take the first match.
  for (const Json& row : selectRows(backend, tables.documents, [&](const Json& r) {
         return textOf(r, "id") == documentId && textOf(r, tables.ownerColumn) == ownerId;
       }))
    return row;
  return std::nullopt;
}

std::vector<Json> ownedDocumentVersions(const FakeBackend& backend, const OwnedDocuments& tables,
                                        const std::string& documentId) {
  std::vector<Json> rows = selectRows(backend, tables.versions,
                                      [&](const Json& r) { return textOf(r, "document_id") == documentId; });
  // Callers depend on this descending order: currentVersionJson and addOwnedVersion read the
  // highest number from the front, and the version cursor in ownedDocumentWithVersions walks
  // downwards.
  std::sort(rows.begin(), rows.end(),
            [](const Json& a, const Json& b) { return a["version"].asInt() > b["version"].asInt(); });
  return rows;
}

Json ownedVersionJson(const FakeBackend& backend, const Json& version) {
  const std::optional<DocumentFileVersion> file =
      documentFileVersion(backend, textOf(version, "file_version_id"));
  // A missing file gives null instead of a refusal, so one lost file does not fail a whole page of
  // versions; the page then holds a null entry.
  if (!file) return Json(nullptr);
  kit::JsonObjectBuilder out(documentFileReceipt(backend, *file));
  out.set("versionId", version["id"]);
  out.set("version", version["version"]);
  out.set("safeFileName", version["safe_file_name"]);
  out.set("mimeType", version["mime_type"]);
  out.set("createdAt", version["created_at"]);
  return out.build();
}

Json currentVersionJson(const FakeBackend& backend, const OwnedDocuments& tables,
                        const std::string& documentId) {
  const std::vector<Json> versions = ownedDocumentVersions(backend, tables, documentId);
  return versions.empty() ? Json(nullptr) : ownedVersionJson(backend, versions.front());
}

std::string addOwnedVersion(FakeBackend& backend, const OwnedDocuments& tables, const Json& document,
                            const std::string& fileName, const std::string& mime, const std::string& bytes) {
  const std::string documentId = textOf(document, "id");
  const std::vector<Json> existing = ownedDocumentVersions(backend, tables, documentId);
  // The next number is one above the highest stored: with versions 3, 2 and 1 the new one is 4,
  // and a record without versions starts at 1.
  const std::int64_t number = existing.empty() ? 1 : existing.front()["version"].asInt() + 1;
  const std::string versionId = kit::uuidV4();
  // The version id is made beforehand because it ends the storage path, and the file is stored
  // before the row because the row takes over its id and creation time.
  const DocumentFileVersion file = storeDocumentFile(
      backend, tables.bucket,
      textOf(document, "organization_id") + "/" + textOf(document, tables.ownerColumn) + "/" + versionId,
      bytes);
  appendRow(backend, tables.versions,
            Json{{"id", versionId},
                 {"document_id", documentId},
                 {"version", number},
                 {"safe_file_name", documentSafeFileName(fileName)},
                 {"mime_type", mime},
                 {"file_version_id", file.id},
                 {"created_at", file.createdAt}});
  return versionId;
}

OwnedDocumentPage ownedDocumentPage(std::vector<Json> rows, const std::optional<std::string>& after,
                                    const std::function<Json(const Json&)>& recordJson) {
  std::sort(rows.begin(), rows.end(),
            [](const Json& a, const Json& b) { return textOf(a, "id") < textOf(b, "id"); });
  const std::size_t start = pageStartAfter(rows, after);
  // With 120 rows and a start of 50 the page covers indexes 50 to 99 and the cursor is the id at
  // index 99. From a start of 100 the end is cut to 120, nothing follows and the cursor is null.
  const std::size_t end = std::min(rows.size(), start + kOwnedDocumentPage);
  kit::JsonArrayBuilder documents;
  for (std::size_t i = start; i < end; ++i) documents.push(recordJson(rows[i]));
  return {std::move(documents).build(), end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)};
}

Json ownedDocumentWithVersions(const FakeBackend& backend, const OwnedDocuments& tables, const Json& row,
                               const Json& recordJson, const Json& params) {
  const Json& after = params["after_version_input"];
  if (!after.isNull() && after.kind() != Json::Kind::integer) refuse("22023", "invalid version cursor");
  std::vector<Json> listed;
  for (const Json& version : ownedDocumentVersions(backend, tables, textOf(row, "id"))) {
    // The cursor is the last version already shown, so it is left out along with the newer ones.
    // With 120 versions the first page is 120 to 71 with cursor 71, and the next is 70 to 21 with
    // cursor 21.
    if (!after.isNull() && version["version"].asInt() >= after.asInt()) continue;
    listed.push_back(version);
  }
  // This must be settled before the list is cut to the page size, since afterwards a full page and
  // an overfull one look alike.
  const bool more = listed.size() > kOwnedDocumentPage;
  if (more) listed.resize(kOwnedDocumentPage);
  kit::JsonArrayBuilder versions;
  for (const Json& version : listed) versions.push(ownedVersionJson(backend, version));
  return Json{{"document", recordJson},
              {"versions", std::move(versions).build()},
              {"nextVersionCursor", more ? listed.back()["version"] : Json(nullptr)}};
}

bool isOwnedDocumentKind(const std::string& kind) {
  static const char* const kKinds[] = {"documentation", "agreement", "protocol", "photo", "other"};
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; });
}

std::string ownedDocumentTitle(const Json& title) {
  if (!title.isString()) refuse("22023", "invalid title");
  std::string trimmed(kit::text::trim(title.asString()));
  // The length is taken after trimming and in UTF-16 units, not bytes: "ł" is two bytes in UTF-8
  // but counts as one unit.
  if (trimmed.empty() || kit::text::utf16Length(trimmed) > 180) refuse("22023", "invalid title");
  return trimmed;
}

std::string ownedDocumentTitleOfFile(const std::string& fileName) {
  // The last dot decides, so "plan.v2.pdf" becomes "plan.v2". A dot in first place is no
  // extension: ".pdf" keeps its whole name. For " .pdf" the part before the dot trims to nothing,
  // and the fallback title is used.
  const std::size_t dot = fileName.rfind('.');
  std::string title(
      kit::text::trim(dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot)));
  if (title.empty()) title = "Dokument";
  return kit::text::truncateUtf16(title, 180);
}

namespace {

// Puts `row` in place of the stored row with the same id. The whole row is replaced, so it must be
// built from a full copy of the stored one, or columns would be lost.
void storeOwnedDocument(FakeBackend& backend, const OwnedDocuments& tables, const Json& row) {
  const std::string id = textOf(row, "id");
  updateRows(
      backend, tables.documents, [&](const Json& r) { return textOf(r, "id") == id; },
      [&](Json) { return row; });
}

}  // namespace

Json reviseOwnedDocument(FakeBackend& backend, const OwnedDocuments& tables, const Json& current,
                         const std::string& command, const Json& expected,
                         const std::function<Json(Json)>& metadata) {
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  // The caller names the revision it last saw. If another change came in between, the numbers
  // differ and the command is refused before anything is touched.
  if (current["revision"].asInt() != expected.asInt()) refuse("40001", "document changed");
  const bool archived = !current["archived_at"].isNull();
  Json row = current;
  if (command == "metadata") {
    if (archived) refuse("22023", "an archived document is not edited");
    row = metadata(std::move(row));
  } else {
    row = archivedOrRestored(std::move(row), command, nowIso());
  }
  // The count is based on `current`, not on the edited row, so whatever the metadata callback did
  // to the revision column has no effect on it.
  row = withColumn(std::move(row), "revision", current["revision"].asInt() + 1);
  row = withColumn(std::move(row), "updated_at", nowIso());
  storeOwnedDocument(backend, tables, row);
  return row;
}

Json revisedForUpload(FakeBackend& backend, const OwnedDocuments& tables, const kit::http::Request& request,
                      const std::string& organization, const std::string& ownerId, std::size_t byteCount,
                      const std::string& now) {
  const std::string expected = request.headers.get("x-expected-revision").value_or("");
  const std::optional<Json> current =
      ownedDocument(backend, tables, ownerId, requiredHeaderId(request, "x-document-id"));
  if (!current) refuse("42501", "document not reachable");
  if (!(*current)["archived_at"].isNull()) refuse("22023", "an archived document takes no version");
  // The header is compared as text with the decimal form of the revision, so "7" matches 7 while
  // "07" or an absent header does not.
  if (std::to_string((*current)["revision"].asInt()) != expected) refuse("40001", "document changed");
  // Charged after the checks above, so an upload they refuse costs no budget, and before the row
  // is stored, so a refused charge leaves the revision as it was.
  chargeDocumentFileBudget(backend, organization, byteCount);
  Json row = withColumn(*current, "revision", (*current)["revision"].asInt() + 1);
  row = withColumn(std::move(row), "updated_at", now);
  storeOwnedDocument(backend, tables, row);
  return row;
}

bool ownedUploadFits(const std::string& mime, const std::string& bytes) {
  // The size limits are inclusive: an image of exactly 2097152 bytes passes and one byte more does
  // not. The content is looked at last, once the size is known to fit.
  return !bytes.empty() &&
         static_cast<std::int64_t>(bytes.size()) <= (mime.starts_with("image/") ? 2097152 : 8388608) &&
         documentBytesFitType(mime, bytes);
}

std::optional<OwnedVersion> requestedOwnedVersion(const FakeBackend& backend, const OwnedDocuments& tables,
                                                  const kit::http::Request& request,
                                                  const std::string& ownerId) {
  std::string versionId;
  try {
    versionId = textOf(kit::Json::parse(request.body), "versionId");
  } catch (const kit::FormatError&) {
    refuse("22023", "the body is no JSON");
  }
  for (const Json& version :
       selectRows(backend, tables.versions, [&](const Json& r) { return textOf(r, "id") == versionId; })) {
    // The version is found by its id alone, so ownership has to be proved through its document. A
    // version of another owner ends in the same empty result as an unknown id.
    std::optional<Json> document = ownedDocument(backend, tables, ownerId, textOf(version, "document_id"));
    if (!document) break;
    return OwnedVersion{std::move(*document), version};
  }
  return std::nullopt;
}

Json ownedDocumentDetail(const OwnedDocumentArea& area, const FakeBackend& backend,
                         const OrganizationCaller& caller, const Json& params) {
  // The owner row itself is not used here. area.owner is called for its refusal, so that an owner
  // outside the caller's organization stops the call before a document is looked up.
  const std::string ownerId = requiredTextParam(params, area.tables.ownerParameter);
  (void)area.owner(backend, caller.organizationId, ownerId);
  const std::optional<Json> row =
      ownedDocument(backend, area.tables, ownerId, requiredTextParam(params, "document_id_input"));
  if (!row) refuse("42501", "document not reachable");
  return ownedDocumentWithVersions(backend, area.tables, *row, area.recordJson(backend, *row), params);
}

Json applyOwnedDocumentCommand(const OwnedDocumentArea& area, FakeBackend& backend,
                               const kit::backend::testing::CallContext& context, const Json& params) {
  const OwnedDocuments& tables = area.tables;
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  // The command must be known before the right is chosen, because the choice below treats
  // everything other than "metadata" as archiving. It also becomes part of the key under which the
  // reply is kept.
  if (command != "metadata" && command != "archive" && command != "restore")
    refuse("22023", "unknown command");
  requireCapability(backend, context, organization, command == "metadata" ? tables.manage : tables.archive);
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // The replay comes before the owner and revision checks. The first run has raised the revision,
  // so a repeat with the same expected revision would otherwise be refused with 40001 instead of
  // getting its answer.
  if (std::optional<Json> reply =
          replayedCommand(backend, tables.commands, organization, requestId, "document " + command))
    return *reply;
  const std::string ownerId = requiredTextParam(params, tables.ownerParameter);
  area.requireWritable(area.owner(backend, organization, ownerId));
  const std::optional<Json> current =
      ownedDocument(backend, tables, ownerId, requiredTextParam(params, "document_id_input"));
  if (!current) refuse("42501", "document not reachable");
  const Json row = reviseOwnedDocument(
      backend, tables, *current, command, params["expected_revision_input"], [&](Json edited) {
        return area.editMetadata(backend, ownerId, std::move(edited), params["payload_input"]);
      });
  const Json reply = area.recordJson(backend, row);
  // Kept last, so a command refused on the way leaves no reply behind and the same request id can
  // be tried again.
  keepCommandReply(backend, tables.commands, organization, requestId, "document " + command, reply);
  return reply;
}

kit::http::Response uploadOwnedDocument(const OwnedDocumentArea& area, FakeBackend& backend,
                                        const kit::http::Request& request,
                                        const kit::backend::testing::CallContext& context) {
  const OwnedDocuments& tables = area.tables;
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  requireCapability(backend, context, organization, tables.manage);
  const std::string ownerId = requiredHeaderId(request, tables.ownerHeader);
  const std::string requestId = request.headers.get("x-request-id").value_or("");
  if (requestId.empty()) refuse("22023", "no request id");
  if (std::optional<Json> reply =
          replayedCommand(backend, tables.commands, organization, requestId, "document upload"))
    return FakeBackend::jsonResponse(200, Json{{"document", *reply}});
  area.requireWritable(area.owner(backend, organization, ownerId));
  const std::string fileName = decodedDocumentFileName(request.headers.get("x-file-name").value_or(""));
  const std::string mime = documentMimeTypeOfName(fileName);
  const std::string& bytes = request.body;
  if (!area.keepsType(mime) || !ownedUploadFits(mime, bytes))
    return documentFileRefusal(400, tables.prefix, "invalid_file");
  const std::string now = nowIso();
  Json row;
  if (request.headers.get("x-document-id")) {
    row = revisedForUpload(backend, tables, request, organization, ownerId, bytes.size(), now);
  } else {
    // Without a document id the upload creates a record, and the caller must say so with the exact
    // text "0"; an absent header is refused too.
    if (request.headers.get("x-expected-revision").value_or("") != "0")
      refuse("40001", "a new document has revision 0");
    const std::string kind = request.headers.get("x-document-kind").value_or("");
    if (!isOwnedDocumentKind(kind)) refuse("22023", "invalid kind");
    kit::JsonObjectBuilder own;
    // The area's columns are gathered in a builder of their own before the budget is charged, so a
    // refusal of the headers costs nothing. They are merged into the new row further down.
    area.addNewRecordColumns(backend, request, ownerId, own);
    chargeDocumentFileBudget(backend, organization, bytes.size());
    kit::JsonObjectBuilder fresh;
    fresh.set("id", kit::uuidV4());
    fresh.set("organization_id", organization);
    fresh.set(tables.ownerColumn, ownerId);
    fresh.set("title", ownedDocumentTitleOfFile(fileName));
    fresh.set("kind", kind);
    fresh.set("revision", 1);
    const Json columns = own.build();
    for (const kit::JsonMember& column : columns.members()) fresh.set(column.key, column.value);
    fresh.set("archived_at", nullptr);
    fresh.set("created_at", now);
    fresh.set("updated_at", now);
    row = fresh.build();
    appendRow(backend, tables.documents, row);
  }
  (void)addOwnedVersion(backend, tables, row, fileName, mime, bytes);
  // Built after the version has been added, so a record shape that includes the current version
  // finds the new one.
  const Json reply = area.recordJson(backend, row);
  keepCommandReply(backend, tables.commands, organization, requestId, "document upload", reply);
  return FakeBackend::jsonResponse(200, Json{{"document", reply}});
}

void installOwnedDocuments(FakeBackend& backend, const OwnedDocumentArea& area, OwnedDownload download) {
  const OwnedDocuments& tables = area.tables;
  // The handlers run after this function has returned, and an area cannot be copied, so they hold
  // plain pointers instead of references to the parameters.
  const OwnedDocumentArea* a = &area;
  FakeBackend* b = &backend;
  onOrganizationRpc(backend, tables.getRpc, tables.view,
                    [a](const FakeBackend& on, const OrganizationCaller& caller, const Json& params) {
                      return ownedDocumentDetail(*a, on, caller, params);
                    });
  backend.onRpc(tables.commandRpc,
                [a, b](const Json& params, const kit::backend::testing::CallContext& context) {
                  return applyOwnedDocumentCommand(*a, *b, context, params);
                });
  backend.onFunction(tables.function, [a, b, download](const kit::http::Request& request,
                                                       const kit::backend::testing::CallContext& context) {
    const char* prefix = a->tables.prefix;
    return withFunctionRights(prefix, [&]() -> kit::http::Response {
      requireCaller(context);
      const std::string operation = request.headers.get(a->tables.operationHeader).value_or("");
      if (operation == "upload") {
        // Just the two budget codes are turned into answers here; other errors are thrown on to
        // withFunctionRights, which wraps the whole handler.
        try {
          return uploadOwnedDocument(*a, *b, request, context);
        } catch (const kit::backend::BackendError& error) {
          if (error.code() == "P5175") return documentFileRefusal(409, prefix, "quota_unconfigured");
          if (error.code() == "P5176") return documentFileRefusal(413, prefix, "quota_exceeded");
          throw;
        }
      }
      if (operation == "download") return download(*b, request, context);
      return documentFileRefusal(400, prefix, "invalid_input");
    });
  });
}

}  // namespace talvaris::localbackend
