// The strict readers of resource documents, their versions and the reply envelopes.
#include "src/modules/resources/model/resource_document.h"

#include <array>
#include <set>

#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"

namespace talvaris::resources {
namespace {

// Parses backend JSON into typed documents, versions, pages and details, and throws
// kit::FormatError at the first rule a reply breaks. The page and detail readers check their
// envelope, hand each entry to a fromJson reader and then compare the parsed values with the ids
// the caller asked for. Small helpers for text, integers, dates and ids hold the shared rules, so
// a field of one sort fails with the same message wherever it is read. Because checks run in a
// fixed order, the message of a reply with several faults depends on which check comes first. A
// separate function turns a caught failure into a text key.
constexpr std::int64_t kMaxSafe = 9007199254740991;
constexpr std::size_t kPageLimit = 50;
constexpr std::array<ResourceDocumentKind, 5> kDocumentKinds = {
    ResourceDocumentKind::documentation, ResourceDocumentKind::agreement, ResourceDocumentKind::protocol,
    ResourceDocumentKind::photo, ResourceDocumentKind::other};

bool isDocText(const kit::Json* value) {
  return value != nullptr && value->isString();
}

// A missing key and an explicit JSON null count as the same thing, so optional fields may be sent
// either way.
bool isDocAbsent(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// Accepts only JSON integers from 1 to most, so 0, "2" and 3.0 are all refused. The default
// ceiling is 2^53 - 1, the largest value up to which a double holds every integer exactly. The
// null test must come first, because callers pass the result of find unchecked.
std::int64_t documentInteger(const kit::Json* value, std::int64_t most = kMaxSafe) {
  if (value == nullptr || value->kind() != kit::Json::Kind::integer || value->asInt() < 1 ||
      value->asInt() > most)
    throw kit::FormatError("Invalid document integer");
  return value->asInt();
}

kit::DateTime documentDate(const kit::Json* value) {
  if (!isDocText(value)) throw kit::FormatError("Invalid document date");
  return kit::parseIso8601(value->asString());
}

// Allows 1 to 160 ASCII letters, digits, dots, underscores and dashes, and the first character
// must be a letter or digit. That refuses ".hidden.pdf" and "-a.pdf", and any name with a blank or
// a path separator.
bool isSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 160) return false;
  const auto alnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  if (!alnum(name.front())) return false;
  for (char c : name) {
    if (!alnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

// Checks form only: exactly 64 hex digits, with A to F refused. No hash is computed here.
bool isLowerSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The limit of a MIME type; 0 for a type a resource document never has.
std::int64_t mimeLimit(std::string_view mime) {
  if (mime == "application/pdf") return kResourceDocumentMaxBytes;
  if (mime == "image/png" || mime == "image/jpeg" || mime == "image/webp") return kResourceImageMaxBytes;
  return 0;
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const ResourceDocumentKind> resourceDocumentKinds() {
  return kDocumentKinds;
}

const char* resourceDocumentKindName(ResourceDocumentKind kind) {
  switch (kind) {
    case ResourceDocumentKind::documentation:
      return "documentation";
    case ResourceDocumentKind::agreement:
      return "agreement";
    case ResourceDocumentKind::protocol:
      return "protocol";
    case ResourceDocumentKind::photo:
      return "photo";
    case ResourceDocumentKind::other:
      return "other";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind gets no case.
  return "other";
}

// Compares the text with the names from resourceDocumentKindName, so the spelling lives in one
// place. A new kind must also be added to kDocumentKinds, or its name is refused here. The match
// is exact: "Photo" is not "photo".
ResourceDocumentKind parseResourceDocumentKind(const kit::Json& value) {
  if (value.isString()) {
    for (ResourceDocumentKind kind : kDocumentKinds) {
      if (value.asString() == resourceDocumentKindName(kind)) return kind;
    }
  }
  throw kit::FormatError("Invalid document kind");
}

std::string resourceDocumentErrorKey(const std::exception_ptr& error) {
  // Must precede the rethrow, since std::rethrow_exception with a null pointer is undefined
  // behaviour.
  if (!error) return "unconfirmed";
  try {
    // An exception_ptr gives no direct access to its object, so throwing it again is how the catch
    // clauses learn its type. Codes without a branch and all other exceptions end at the last
    // return.
    std::rethrow_exception(error);
  } catch (const ResourceDocumentFailure& failure) {
    const std::string& code = failure.code();
    if (code == "resource_documents.access_denied" || code == "resource_documents.authentication_required")
      return "denied";
    if (code == "resource_documents.revision_conflict") return "changed";
    if (code == "resource_documents.quota_unconfigured") return "quota_unconfigured";
    if (code == "resource_documents.quota_exceeded") return "quota_exceeded";
    if (code == "resource_documents.unverified") return "unverified";
    if (code == "resource_documents.invalid_input") return "invalid";
    if (code == "resource_documents.invalid_file") return "invalidFile";
  } catch (...) {
  }
  return "unconfirmed";
}

namespace resource_document {

kit::Json documentObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid document object");
  return value;
}

bool isDocumentUuid(std::string_view text) {
  return kit::isVersionedUuid(text);
}

}  // namespace resource_document

using resource_document::documentObject;

namespace {
// The id when the value is a UUID text, else kit::FormatError "Invalid document identity".
template <class Id>
Id documentIdOf(const kit::Json& value) {
  if (!value.isString() || !resource_document::isDocumentUuid(value.asString()))
    throw kit::FormatError("Invalid document identity");
  return Id::require(value.asString());  // a UUID is never blank
}
}  // namespace

ResourceDocumentVersion ResourceDocumentVersion::fromJson(const kit::Json& value) {
  // The pointers returned by find refer into this local copy, so it has to live as long as they
  // are used.
  const kit::Json object = documentObject(value);
  // 1.
  const kit::Json* name = object.find("safeFileName");
  const kit::Json* mime = object.find("mimeType");
  const kit::Json* sha = object.find("sha256");
  const kit::Json* state = object.find("state");
  const kit::Json* verifiedAt = object.find("verifiedAt");
  const bool verified = isDocText(state) && state->asString() == "verified";
  // The order of the operands matters: each isDocText runs before the asString on the same field,
  // so a missing field gives false instead of a null dereference. State and verifiedAt must agree:
  // "pending" with a verifiedAt compares false with true and is refused, as is "verified" without
  // one. A version that carries a sourceModule or sourceResult is refused too.
  const bool shaped = isDocText(name) && isSafeFileName(name->asString()) && isDocText(mime) &&
                      mimeLimit(mime->asString()) > 0 && isDocText(sha) && isLowerSha256(sha->asString()) &&
                      isDocText(state) && (verified || state->asString() == "pending") &&
                      verified == !isDocAbsent(verifiedAt) && isDocAbsent(object.find("sourceModule")) &&
                      isDocAbsent(object.find("sourceResult"));
  if (!shaped) throw kit::FormatError("Invalid document version");
  // 2. to 5.
  ResourceDocumentVersion version{.versionId = documentIdOf<ResourceDocumentVersionId>(object["versionId"])};
  version.version = documentInteger(object.find("version"));
  // The ceiling follows the MIME type, not the document's kind: an image/png of 2097152 bytes
  // passes and one of 2097153 fails, while a PDF may reach 8388608. The shape check above has
  // already ruled out a limit of 0.
  version.byteSize = documentInteger(object.find("byteSize"), mimeLimit(mime->asString()));
  (void)documentDate(object.find("createdAt"));
  // Parsed only to refuse a malformed date; the result keeps the verified flag but not the time.
  if (!isDocAbsent(verifiedAt)) (void)documentDate(verifiedAt);
  version.safeFileName = std::string(name->asString());
  version.sha256 = std::string(sha->asString());
  version.verified = verified;
  return version;
}

// Carries what StoredVersionView holds, without the version number.
StoredVersionView ResourceDocumentVersion::view() const {
  return StoredVersionView{.versionId = versionId,
                           .verified = verified,
                           .sha256 = sha256,
                           .byteSize = byteSize,
                           .safeFileName = safeFileName};
}

ResourceDocument ResourceDocument::fromJson(const kit::Json& value) {
  const kit::Json object = documentObject(value);
  // 1.
  const kit::Json* title = object.find("title");
  // The length counts UTF-16 units, not bytes: 180 two-byte letters fit, but a character outside
  // the basic plane counts as two, so only 90 of those do. Blanks are not trimmed, so a title of
  // three spaces passes.
  if (!isDocText(title) || title->asString().empty() || kit::text::utf16Length(title->asString()) > 180)
    throw kit::FormatError("Invalid document title");
  // 2. to 4.
  ResourceDocument document{.documentId = documentIdOf<ResourceDocumentId>(object["documentId"]),
                            .organizationId = documentIdOf<OrganizationId>(object["organizationId"]),
                            .resourceId = documentIdOf<ResourceId>(object["resourceId"]),
                            .title = std::string(title->asString())};
  document.revision = documentInteger(object.find("revision"));
  document.kind = parseResourceDocumentKind(object["kind"]);
  // 5. to 7.
  (void)documentDate(object.find("createdAt"));
  (void)documentDate(object.find("updatedAt"));
  const kit::Json* archivedAt = object.find("archivedAt");
  // An absent or null date leaves the optional empty, which isArchived reads as not archived.
  if (!isDocAbsent(archivedAt)) document.archivedAt = documentDate(archivedAt);
  const kit::Json* current = object.find("currentVersion");
  // A document may have no current version, but one that is present must pass every version rule,
  // or the whole document is refused.
  if (!isDocAbsent(current)) document.currentVersion = ResourceDocumentVersion::fromJson(*current);
  return document;
}

// The resource becomes the parentId of the stored view, and currentVersion is set only when the
// document has one.
StoredDocumentView ResourceDocument::view() const {
  StoredDocumentView stored{
      .documentId = documentId.value(), .organizationId = organizationId, .parentId = resourceId.value()};
  if (currentVersion) stored.currentVersion = currentVersion->view();
  return stored;
}

// Ids compare as the backend's UUIDs do: without regard to letter case.
namespace {
// Folds only ASCII A to Z, which is enough for hex digits and does not depend on the locale:
// "3C4D" equals "3c4d".
bool sameId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
template <class Tag>
bool sameId(const TypedId<Tag>& a, const TypedId<Tag>& b) {
  return sameId(a.value(), b.value());
}
}  // namespace

// Parses the document in full before comparing scope, so a malformed document reports its own
// fault and not a scope error. Without a documentId, any document of the organization and resource
// is accepted.
ResourceDocument readSingleResourceDocument(const kit::Json& value, const OrganizationId& organizationId,
                                            const ResourceId& resourceId,
                                            const std::optional<ResourceDocumentId>& documentId) {
  ResourceDocument document = ResourceDocument::fromJson(documentObject(value));
  if (!sameId(document.organizationId, organizationId) || !sameId(document.resourceId, resourceId) ||
      (documentId && !sameId(document.documentId, *documentId)))
    throw kit::FormatError("Invalid document scope");
  return document;
}

ResourceDocumentPage readResourceDocumentPage(const kit::Json& reply, const OrganizationId& organizationId,
                                              const ResourceId& resourceId) {
  const kit::Json object = documentObject(reply);
  // 1.
  const kit::Json* schema = object.find("schemaVersion");
  const kit::Json* org = object.find("organizationId");
  const kit::Json* resource = object.find("resourceId");
  const kit::Json* documents = object.find("documents");
  // The null and type tests stand before each read of the same field. The envelope names its own
  // organization and resource, so a page with no documents still has to match the request.
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      !isDocText(org) || org->asString() != organizationId.value() || !isDocText(resource) ||
      resource->asString() != resourceId.value() || documents == nullptr || !documents->isArray())
    throw kit::FormatError("Invalid document page");
  // 2.
  ResourceDocumentPage page;
  page.items.reserve(documents->size());
  for (const kit::Json& entry : documents->elements()) {
    ResourceDocument document = ResourceDocument::fromJson(documentObject(entry));
    // The envelope's ids say nothing about the entries, so each document is compared as well. One
    // foreign document rejects the page instead of being skipped.
    if (!sameId(document.organizationId, organizationId) || !sameId(document.resourceId, resourceId))
      throw kit::FormatError("Invalid document scope");
    page.items.push_back(std::move(document));
  }
  // 3.
  const kit::Json* cursor = object.find("nextCursor");
  if (!isDocAbsent(cursor)) page.nextCursor = documentIdOf<ResourceDocumentId>(*cursor);
  // 4.
  std::set<std::string> ids;
  // Equal ids collapse in the set, so two documents with one id leave a set of 1 beside 2 items
  // and fail the size comparison below.
  for (const ResourceDocument& document : page.items) ids.insert(document.documentId.value());
  // A cursor must name the last item: for documents 1 and 2 only the id of 2 is accepted. The
  // empty test has to precede back(), which is undefined on an empty vector.
  if (page.items.size() > kPageLimit || ids.size() != page.items.size() ||
      (page.nextCursor && (page.items.empty() || !sameId(page.items.back().documentId, *page.nextCursor))))
    throw kit::FormatError("Invalid document page cursor");
  // 5.
  const kit::Json* budget = object.find("budget");
  // A reply without a budget leaves page.budget empty, which callers must check before use. Errors
  // thrown by the budget's own reader pass through with their own message.
  if (!isDocAbsent(budget)) {
    if (!budget->isObject()) throw kit::FormatError("Invalid document page");
    page.budget = OrganizationFileBudget::fromJson(*budget);
  }
  return page;
}

ResourceDocumentDetail readResourceDocumentDetail(const kit::Json& reply,
                                                  const OrganizationId& organizationId,
                                                  const ResourceId& resourceId,
                                                  const ResourceDocumentId& documentId) {
  const kit::Json object = documentObject(reply);
  // 1.
  const kit::Json* versions = object.find("versions");
  if (versions == nullptr || !versions->isArray()) throw kit::FormatError("Invalid document versions");
  std::vector<ResourceDocumentVersion> read;
  read.reserve(versions->size());
  for (const kit::Json& entry : versions->elements())
    read.push_back(ResourceDocumentVersion::fromJson(documentObject(entry)));
  // 2.
  const kit::Json* cursor = object.find("nextVersionCursor");
  std::optional<std::int64_t> nextVersionCursor;
  // Uses the rule for positive integers, so a cursor of 0 is refused here, before it is compared
  // with the list.
  if (!isDocAbsent(cursor)) nextVersionCursor = documentInteger(cursor);
  // 3.
  std::set<ResourceDocumentVersionId> ids;
  std::set<std::int64_t> numbers;
  for (const ResourceDocumentVersion& version : read) {
    ids.insert(version.versionId);
    numbers.insert(version.version);
  }
  // Ids and numbers must each be unique: two versions numbered 2 fail even with different ids. The
  // cursor must equal the last number, so the list 3, 2 goes with cursor 2 and not 3.
  if (read.size() > kPageLimit || ids.size() != read.size() || numbers.size() != read.size() ||
      (nextVersionCursor && (read.empty() || read.back().version != *nextVersionCursor)))
    throw kit::FormatError("Invalid version cursor");
  // 4.
  const kit::Json* document = object.find("document");
  // The document is read last, so faults in the versions are reported before a wrong scope. A
  // default-built Json replaces a missing document, which avoids dereferencing a null pointer.
  ResourceDocumentDetail detail{
      .document = readSingleResourceDocument(document ? *document : kit::Json(), organizationId, resourceId,
                                             documentId),
      .versions = std::move(read),
      .nextVersionCursor = nextVersionCursor};
  return detail;
}

}  // namespace talvaris::resources
