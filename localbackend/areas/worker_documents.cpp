// The worker documents area of the local stand-in backend: the documents on the demo workers' files (a
// position and the files filed under it) with their versions, the three document calls and the
// "worker-documents" function, which keeps each version's bytes in storage with its SHA-256
// (document_files.h; its fault mode makes receipts and downloads wrong). Reads need "technicians.view";
// uploads and metadata "technicians.manage"; archiving and restoring "technicians.archive"; owners hold
// every capability. An archived worker or document takes no change, a file goes only under a position of
// the same worker, uploads count against the organization's file budget (P5175 none, P5176 full), and
// every write is replayed under its request id.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/contract_pdf.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
// A named namespace of its own: the areas are compiled together, and their helpers share names.
namespace worker_documents_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kDocuments = "worker_documents";
constexpr const char* kVersions = "worker_document_versions";
constexpr const char* kDocumentCommands = "worker_document_commands";
constexpr const char* kBucket = "worker-documents";
constexpr const char* kPrefix = "worker_documents";
constexpr std::size_t kPage = 50;

// The demo employee of the workforce area and the documents on their file.
constexpr const char* kDemoWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kDemoContract = "e2a4c6e8-0b1d-4f3a-9c5e-000000000001";
constexpr const char* kDemoAnnex = "e2a4c6e8-0b1d-4f3a-9c5e-000000000002";
constexpr const char* kDemoMedical = "e2a4c6e8-0b1d-4f3a-9c5e-000000000003";

// The organization's worker; 42501 when there is none (not found looks the same).
Json workerRow(const FakeBackend& backend, const std::string& organization, const std::string& workerId) {
  if (backend.hasTable("organization_workers")) {
    for (const Json& row : selectRows(backend, "organization_workers", [&](const Json& r) {
           return textOf(r, "id") == workerId && textOf(r, "organization_id") == organization;
         }))
      return row;
  }
  refuse("42501", "worker not reachable");
}

std::optional<Json> documentRow(const FakeBackend& backend, const std::string& workerId,
                                const std::string& documentId) {
  if (!backend.hasTable(kDocuments)) return std::nullopt;
  for (const Json& row : selectRows(backend, kDocuments, [&](const Json& r) {
         return textOf(r, "id") == documentId && textOf(r, "worker_id") == workerId;
       }))
    return row;
  return std::nullopt;
}

// --- Wire shapes ----------------------------------------------------------------------------------------

Json versionJsonOf(const FakeBackend& backend, const Json& row) {
  const std::optional<DocumentFileVersion> file =
      documentFileVersion(backend, textOf(row, "file_version_id"));
  if (!file) return Json(nullptr);
  kit::JsonObjectBuilder version(documentFileReceipt(backend, *file));
  version.set("versionId", row["id"]);
  version.set("version", row["version"]);
  version.set("safeFileName", row["safe_file_name"]);
  version.set("mimeType", row["mime_type"]);
  version.set("createdAt", row["created_at"]);
  return version.build();
}

std::vector<Json> versionRows(const FakeBackend& backend, const std::string& documentId) {
  if (!backend.hasTable(kVersions)) return {};
  std::vector<Json> rows =
      selectRows(backend, kVersions, [&](const Json& r) { return textOf(r, "document_id") == documentId; });
  std::sort(rows.begin(), rows.end(),
            [](const Json& a, const Json& b) { return a["version"].asInt() > b["version"].asInt(); });
  return rows;
}

Json documentJsonOf(const FakeBackend& backend, const Json& row) {
  const std::vector<Json> versions = versionRows(backend, textOf(row, "id"));
  return Json{
      {"documentId", row["id"]},
      {"organizationId", row["organization_id"]},
      {"workerId", row["worker_id"]},
      {"title", row["title"]},
      {"revision", row["revision"]},
      {"kind", row["kind"]},
      {"createdAt", row["created_at"]},
      {"updatedAt", row["updated_at"]},
      {"archivedAt", row["archived_at"]},
      {"parentDocumentId", row["parent_document_id"]},
      {"currentVersion", versions.empty() ? Json(nullptr) : versionJsonOf(backend, versions.front())}};
}

// --- Calls ----------------------------------------------------------------------------------------------

Json listDocuments(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "technicians.view");
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  (void)workerRow(backend, organization, workerId);
  const Json& archivedFlag = params["include_archived_input"];
  if (!archivedFlag.isNull() && !archivedFlag.isBool()) refuse("22023", "invalid flag");
  const bool includeArchived = !archivedFlag.isNull() && archivedFlag.asBool();
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  const std::optional<std::string> parent = optionalTextParam(params, "parent_document_id_input");
  if (parent && !documentRow(backend, workerId, *parent)) refuse("42501", "position not reachable");
  std::vector<Json> rows =
      backend.hasTable(kDocuments)
          ? selectRows(backend, kDocuments,
                       [&](const Json& r) {
                         if (textOf(r, "worker_id") != workerId) return false;
                         if (!includeArchived && !r["archived_at"].isNull()) return false;
                         const Json& of = r["parent_document_id"];
                         return parent ? (of.isString() && of.asString() == *parent) : of.isNull();
                       })
          : std::vector<Json>{};
  std::sort(rows.begin(), rows.end(),
            [](const Json& a, const Json& b) { return textOf(a, "id") < textOf(b, "id"); });
  std::size_t start = 0;
  if (after) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return textOf(r, "id") == *after; });
    if (it == rows.end()) refuse("22023", "unknown cursor");
    start = static_cast<std::size_t>(it - rows.begin()) + 1;
  }
  const std::size_t end = std::min(rows.size(), start + kPage);
  kit::JsonArrayBuilder documents;
  for (std::size_t i = start; i < end; ++i) documents.push(documentJsonOf(backend, rows[i]));
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"workerId", workerId},
              {"parentDocumentId", parent ? Json(*parent) : Json(nullptr)},
              {"documents", std::move(documents).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)},
              {"budget", documentFileBudget(backend, organization)}};
}

Json getDocument(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "technicians.view");
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  (void)workerRow(backend, organization, workerId);
  const std::optional<Json> row =
      documentRow(backend, workerId, requiredTextParam(params, "document_id_input"));
  if (!row) refuse("42501", "document not reachable");
  const Json& after = params["after_version_input"];
  if (!after.isNull() && after.kind() != Json::Kind::integer) refuse("22023", "invalid version cursor");
  std::vector<Json> listed;
  for (const Json& version : versionRows(backend, textOf(*row, "id"))) {
    if (!after.isNull() && version["version"].asInt() >= after.asInt()) continue;
    listed.push_back(version);
  }
  const bool more = listed.size() > kPage;
  if (more) listed.resize(kPage);
  kit::JsonArrayBuilder versions;
  for (const Json& version : listed) versions.push(versionJsonOf(backend, version));
  return Json{{"document", documentJsonOf(backend, *row)},
              {"versions", std::move(versions).build()},
              {"nextVersionCursor", more ? listed.back()["version"] : Json(nullptr)}};
}

std::optional<Json> replayed(const FakeBackend& backend, const std::string& organization,
                             const std::string& requestId, const std::string& kind) {
  if (!backend.hasTable(kDocumentCommands)) return std::nullopt;
  for (const Json& row :
       selectRows(backend, kDocumentCommands, [&](const Json& r) { return textOf(r, "id") == requestId; })) {
    if (textOf(row, "organization_id") != organization || textOf(row, "kind") != kind)
      refuse("22023", "request id already used");
    return row["reply"];
  }
  return std::nullopt;
}

void keepReply(FakeBackend& backend, const std::string& organization, const std::string& requestId,
               const std::string& kind, const Json& reply) {
  appendRow(backend, kDocumentCommands,
            Json{{"id", requestId}, {"organization_id", organization}, {"kind", kind}, {"reply", reply}});
}

const char* const kKinds[] = {"documentation", "agreement", "protocol", "photo", "other"};
bool isKind(const std::string& kind) {
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; });
}

void requireActiveWorker(const Json& worker) {
  if (!worker["archived_at"].isNull()) refuse("22023", "an archived worker takes no changes");
}

Json applyDocumentCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  if (command != "metadata" && command != "archive" && command != "restore")
    refuse("22023", "unknown command");
  requireCapability(backend, context, organization,
                    command == "metadata" ? "technicians.manage" : "technicians.archive");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (std::optional<Json> reply = replayed(backend, organization, requestId, "document " + command))
    return *reply;
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  requireActiveWorker(workerRow(backend, organization, workerId));
  const std::optional<Json> current =
      documentRow(backend, workerId, requiredTextParam(params, "document_id_input"));
  if (!current) refuse("42501", "document not reachable");
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  if ((*current)["revision"].asInt() != expected.asInt()) refuse("40001", "document changed");
  const bool archived = !(*current)["archived_at"].isNull();
  Json row = *current;
  if (command == "metadata") {
    if (archived) refuse("22023", "an archived document is not edited");
    const Json& payload = params["payload_input"];
    if (!payload.isObject() || !payload["title"].isString()) refuse("22023", "invalid title");
    const std::string title(kit::text::trim(payload["title"].asString()));
    if (title.empty() || kit::text::utf16Length(title) > 180) refuse("22023", "invalid title");
    const std::string kind = textOf(payload, "kind");
    if (!isKind(kind)) refuse("22023", "invalid kind");
    row = withColumn(std::move(row), "title", title);
    row = withColumn(std::move(row), "kind", kind);
  } else if (command == "archive") {
    if (archived) refuse("22023", "already archived");
    row = withColumn(std::move(row), "archived_at", nowIso());
  } else {
    if (!archived) refuse("22023", "not archived");
    row = withColumn(std::move(row), "archived_at", nullptr);
  }
  row = withColumn(std::move(row), "revision", (*current)["revision"].asInt() + 1);
  row = withColumn(std::move(row), "updated_at", nowIso());
  const std::string id = textOf(row, "id");
  updateRows(
      backend, kDocuments, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  const Json reply = documentJsonOf(backend, row);
  keepReply(backend, organization, requestId, "document " + command, reply);
  return reply;
}

// --- The function ---------------------------------------------------------------------------------------

void addVersion(FakeBackend& backend, const Json& document, const std::string& fileName,
                const std::string& mime, const std::string& bytes) {
  const std::string documentId = textOf(document, "id");
  const std::vector<Json> existing = versionRows(backend, documentId);
  const std::int64_t number = existing.empty() ? 1 : existing.front()["version"].asInt() + 1;
  const std::string versionId = kit::uuidV4();
  const DocumentFileVersion file = storeDocumentFile(
      backend, kBucket,
      textOf(document, "organization_id") + "/" + textOf(document, "worker_id") + "/" + versionId, bytes);
  appendRow(backend, kVersions,
            Json{{"id", versionId},
                 {"document_id", documentId},
                 {"version", number},
                 {"safe_file_name", documentSafeFileName(fileName)},
                 {"mime_type", mime},
                 {"file_version_id", file.id},
                 {"created_at", file.createdAt}});
}

kit::http::Response uploadDocument(FakeBackend& backend, const kit::http::Request& request,
                                   const CallContext& context) {
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  requireCapability(backend, context, organization, "technicians.manage");
  const std::string workerId = requiredHeaderId(request, "x-worker-id");
  const std::string requestId = request.headers.get("x-request-id").value_or("");
  if (requestId.empty()) refuse("22023", "no request id");
  if (std::optional<Json> reply = replayed(backend, organization, requestId, "document upload"))
    return FakeBackend::jsonResponse(200, Json{{"document", *reply}});
  requireActiveWorker(workerRow(backend, organization, workerId));
  const std::string fileName = decodedDocumentFileName(request.headers.get("x-file-name").value_or(""));
  const std::string mime = documentMimeTypeOfName(fileName);
  const std::string& bytes = request.body;
  const bool known = mime == "application/pdf" || mime.starts_with("image/");
  if (!known || bytes.empty() ||
      static_cast<std::int64_t>(bytes.size()) > (mime.starts_with("image/") ? 2097152 : 8388608) ||
      !documentBytesFitType(mime, bytes))
    return documentFileRefusal(400, kPrefix, "invalid_file");
  const std::optional<std::string> documentId = request.headers.get("x-document-id");
  const std::string expected = request.headers.get("x-expected-revision").value_or("");
  const std::string now = nowIso();
  Json row;
  if (documentId) {
    const std::optional<Json> current =
        documentRow(backend, workerId, requiredHeaderId(request, "x-document-id"));
    if (!current) refuse("42501", "document not reachable");
    if (!(*current)["archived_at"].isNull()) refuse("22023", "an archived document takes no version");
    if (std::to_string((*current)["revision"].asInt()) != expected) refuse("40001", "document changed");
    chargeDocumentFileBudget(backend, organization, bytes.size());
    row = withColumn(*current, "revision", (*current)["revision"].asInt() + 1);
    row = withColumn(std::move(row), "updated_at", now);
    updateRows(
        backend, kDocuments, [&](const Json& r) { return textOf(r, "id") == *documentId; },
        [&](Json) { return row; });
  } else {
    if (expected != "0") refuse("40001", "a new document has revision 0");
    const std::string kind = request.headers.get("x-document-kind").value_or("");
    if (!isKind(kind)) refuse("22023", "invalid kind");
    Json parent(nullptr);
    if (request.headers.get("x-parent-document-id")) {
      const std::optional<Json> position =
          documentRow(backend, workerId, requiredHeaderId(request, "x-parent-document-id"));
      if (!position || !(*position)["parent_document_id"].isNull())
        refuse("22023", "not a position of the worker");
      if (!(*position)["archived_at"].isNull()) refuse("22023", "an archived position takes no files");
      parent = (*position)["id"];
    }
    chargeDocumentFileBudget(backend, organization, bytes.size());
    const std::size_t dot = fileName.rfind('.');
    std::string title(
        kit::text::trim(dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot)));
    if (title.empty()) title = "Dokument";
    title = kit::text::truncateUtf16(title, 180);
    row = Json{{"id", kit::uuidV4()},
               {"organization_id", organization},
               {"worker_id", workerId},
               {"title", title},
               {"kind", kind},
               {"revision", 1},
               {"parent_document_id", parent},
               {"archived_at", nullptr},
               {"created_at", now},
               {"updated_at", now}};
    appendRow(backend, kDocuments, row);
  }
  addVersion(backend, row, fileName, mime, bytes);
  const Json reply = documentJsonOf(backend, row);
  keepReply(backend, organization, requestId, "document upload", reply);
  return FakeBackend::jsonResponse(200, Json{{"document", reply}});
}

kit::http::Response downloadDocument(FakeBackend& backend, const kit::http::Request& request,
                                     const CallContext& context) {
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  requireCapability(backend, context, organization, "technicians.view");
  const std::string workerId = requiredHeaderId(request, "x-worker-id");
  (void)workerRow(backend, organization, workerId);
  std::string versionId;
  try {
    versionId = textOf(kit::Json::parse(request.body), "versionId");
  } catch (const kit::FormatError&) {
    refuse("22023", "the body is no JSON");
  }
  if (backend.hasTable(kVersions)) {
    for (const Json& version :
         selectRows(backend, kVersions, [&](const Json& r) { return textOf(r, "id") == versionId; })) {
      if (!documentRow(backend, workerId, textOf(version, "document_id"))) break;
      return documentFileDownload(backend, kPrefix, textOf(version, "file_version_id"));
    }
  }
  return documentFileRefusal(404, kPrefix, "invalid_input");
}

kit::http::Response workerDocumentsFunction(FakeBackend& backend, const kit::http::Request& request,
                                            const CallContext& context) {
  return withFunctionRights(kPrefix, [&]() -> kit::http::Response {
    requireCaller(context);
    const std::string operation = request.headers.get("x-document-operation").value_or("");
    if (operation == "upload") {
      try {
        return uploadDocument(backend, request, context);
      } catch (const kit::backend::BackendError& error) {
        if (error.code() == "P5175") return documentFileRefusal(409, kPrefix, "quota_unconfigured");
        if (error.code() == "P5176") return documentFileRefusal(413, kPrefix, "quota_exceeded");
        throw;
      }
    }
    if (operation == "download") return downloadDocument(backend, request, context);
    return documentFileRefusal(400, kPrefix, "invalid_input");
  });
}

// --- Demo documents -------------------------------------------------------------------------------------

// Each demo file is a contract draft as the contract creator renders it and the contract page attaches it.
std::string demoPdf(const std::string& title) {
  return contractDraftPdf(title, {"Pracodawca: Serwis Demo sp. z o.o.", "Pracownik: Jan Kowalski",
                                  "Szkic wygenerowany w kreatorze umow; dokument nie jest podpisany."});
}

void seedWorkerDocuments(FakeBackend& backend) {
  backend.setTable(kDocuments, Json::array());
  backend.setTable(kVersions, Json::array());
  backend.setTable(kDocumentCommands, Json::array());
  const struct {
    const char* id;
    const char* title;
    const char* kind;
    const char* parent;
    const char* fileName;
    const char* stamp;
  } documents[] = {
      {kDemoContract, "Umowa o pracę", "agreement", nullptr, "umowa-o-prace.pdf",
       "2024-03-01T08:00:00.000000Z"},
      {kDemoAnnex, "Aneks do umowy", "agreement", kDemoContract, "aneks-1.pdf",
       "2025-03-01T08:00:00.000000Z"},
      {kDemoMedical, "Badania okresowe", "protocol", nullptr, "badania-okresowe.pdf",
       "2026-02-10T08:00:00.000000Z"},
  };
  for (const auto& d : documents) {
    const Json row{{"id", d.id},
                   {"organization_id", demo::kOrganizationId},
                   {"worker_id", kDemoWorker},
                   {"title", d.title},
                   {"kind", d.kind},
                   {"revision", 1},
                   {"parent_document_id", d.parent ? Json(d.parent) : Json(nullptr)},
                   {"archived_at", nullptr},
                   {"created_at", d.stamp},
                   {"updated_at", d.stamp}};
    appendRow(backend, kDocuments, row);
    addVersion(backend, row, d.fileName, "application/pdf", demoPdf(d.title));
  }
}

void installWorkerDocuments(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc(
      "list_my_worker_document_position_files",
      [b](const Json& params, const CallContext& context) { return listDocuments(*b, context, params); });
  backend.onRpc("get_my_worker_document", [b](const Json& params, const CallContext& context) {
    return getDocument(*b, context, params);
  });
  backend.onRpc("apply_my_worker_document_command", [b](const Json& params, const CallContext& context) {
    return applyDocumentCommand(*b, context, params);
  });
  backend.onFunction("worker-documents", [b](const kit::http::Request& request, const CallContext& context) {
    return workerDocumentsFunction(*b, request, context);
  });
}

}  // namespace
}  // namespace worker_documents_area

LocalArea workerDocumentsArea() {
  return {.name = "worker_documents",
          .seed = worker_documents_area::seedWorkerDocuments,
          .install = worker_documents_area::installWorkerDocuments};
}

}  // namespace talvaris::localbackend
