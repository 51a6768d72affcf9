// The record rules the document families share.
#include "src/backend_adapters/document_records.h"

#include <algorithm>
#include <set>

#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/uuid_text.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {
namespace {

// Untyped JSON from the backend becomes checked document records here, and a value that breaks a
// rule ends in an exception rather than a partly filled record. Small readers for dates, ids,
// objects and integers carry the rules, readDocumentVersion combines them for one version, and
// readDocumentVersions applies that to an array. The page checks then look at a whole list
// together with its cursor. documentErrorKey goes the other way and reduces a failure to a short
// key.
constexpr const char* kInvalidVersion = "Invalid document version";

// Upper-case digits are refused, so a stored digest can be compared as plain text with a
// lower-case one.
bool isLowerHexDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A member that is missing and one that is null count as the same thing.
bool absentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

}  // namespace

kit::DateTime documentDate(const kit::Json& value) {
  if (!value.isString()) throw kit::FormatError("Invalid document date");
  return kit::parseIso8601(value.asString());
}

std::string documentId(const kit::Json& value) {
  if (!value.isString() || !kit::isVersionedUuid(value.asString()))
    throw kit::FormatError("Invalid document identity");
  return std::string(value.asString());
}

kit::Json documentObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid document object");
  return value;
}

// Ignores both arguments, so whichever way an integer is broken, the message stays the same.
void refuseDocumentInteger(std::string_view, kit::json::Broken) {
  throw kit::FormatError("Invalid document integer");
}

// The range starts at 1, so a version number or byte size of 0 is refused.
std::int64_t documentInteger(const kit::Json* value) {
  return kit::json::intValue(value, refuseDocumentInteger, 1, kDocumentMaxInteger);
}

bool isSafeDocumentFileName(std::string_view name) {
  if (name.empty() || name.size() > 160) return false;
  const auto alnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  // The first character must be a letter or digit, which refuses ".hidden" and "../x", while
  // "a..b" passes. The empty name has already been turned away, so front() and begin() + 1 are
  // valid.
  if (!alnum(name.front())) return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [&](char c) { return alnum(c) || c == '.' || c == '_' || c == '-'; });
}

std::int64_t documentByteLimit(std::string_view mimeType) {
  return mimeType.starts_with("image/") ? kDocumentImageByteLimit : kDocumentFileByteLimit;
}

bool isCadMimeType(std::string_view mimeType) {
  return mimeType == "application/dxf" || mimeType == "model/step" || mimeType == "model/stl";
}

std::string documentFileExtension(std::string_view safeFileName) {
  const std::size_t dot = safeFileName.rfind('.');
  // "part.v2.step" gives "step", a name without a dot is returned whole, and a name that ends in a
  // dot gives an empty text.
  return std::string(dot == std::string_view::npos ? safeFileName : safeFileName.substr(dot + 1));
}

kit::SaveFileOptions documentSaveOptions(std::string title, const std::string& safeFileName,
                                         std::string filterName) {
  std::string extension = documentFileExtension(safeFileName);
  // Has to run before the extension is moved into the filter below. For "part.step" without a
  // given name the filter is called "STEP".
  if (filterName.empty()) filterName = kit::text::asciiUpper(extension);
  return kit::SaveFileOptions{
      .title = std::move(title),
      .suggestedName = safeFileName,
      .filters = {kit::FileTypeFilter{std::move(filterName), {std::move(extension)}}}};
}

DocumentVersionRecord readDocumentVersion(const kit::Json& value,
                                          std::span<const std::string_view> mimeTypes) {
  // The pointers found below point into this local copy, so it must live until the record is
  // filled.
  const kit::Json object = documentObject(value);
  const kit::Json* name = object.find("safeFileName");
  const kit::Json* mime = object.find("mimeType");
  const kit::Json* sha = object.find("sha256");
  const kit::Json* state = object.find("state");
  const kit::Json* verifiedAt = object.find("verifiedAt");
  if (name == nullptr || !name->isString() || !isSafeDocumentFileName(name->asString()))
    throw kit::FormatError(kInvalidVersion);
  if (mime == nullptr || !mime->isString() ||
      std::find(mimeTypes.begin(), mimeTypes.end(), mime->asString()) == mimeTypes.end())
    throw kit::FormatError(kInvalidVersion);
  if (sha == nullptr || !sha->isString() || !isLowerHexDigest(sha->asString()))
    throw kit::FormatError(kInvalidVersion);
  if (state == nullptr || !state->isString() ||
      (state->asString() != "pending" && state->asString() != "verified"))
    throw kit::FormatError(kInvalidVersion);
  const bool verified = state->asString() == "verified";
  // The two sides are equal in exactly the two contradictory cases: verified without a date, and
  // pending with one. Past this line a verified version has a non-null verifiedAt.
  if (verified == absentOrNull(verifiedAt)) throw kit::FormatError(kInvalidVersion);
  // A version that carries either of these members with a value is refused; null is accepted like
  // absence.
  if (!absentOrNull(object.find("sourceModule")) || !absentOrNull(object.find("sourceResult")))
    throw kit::FormatError(kInvalidVersion);

  const kit::Json* versionId = object.find("versionId");
  DocumentVersionRecord record{
      .versionId = typedDocumentId<DocumentVersionId>(versionId == nullptr ? kit::Json() : *versionId)};
  record.version = documentInteger(object.find("version"));
  record.mimeType = std::string(mime->asString());
  record.byteSize = documentInteger(object.find("byteSize"));
  // The limit depends on the MIME type, so it can be applied only after the type is known; images
  // have a limit of their own.
  if (record.byteSize > documentByteLimit(record.mimeType))
    throw kit::FormatError("Invalid document integer");
  const kit::Json* createdAt = object.find("createdAt");
  (void)documentDate(createdAt == nullptr ? kit::Json() : *createdAt);
  // The dereference relies on the check of state against verifiedAt above.
  if (verified) (void)documentDate(*verifiedAt);
  record.safeFileName = std::string(name->asString());
  record.sha256 = std::string(sha->asString());
  record.verified = verified;
  return record;
}

void checkDocumentPageIds(std::span<const std::string_view> ids, std::optional<std::string_view> nextCursor) {
  // The size is checked first and reported with the same message as a broken cursor, so callers
  // see one failure for a bad page.
  if (ids.size() > kDocumentPageLimit) throw kit::FormatError("Invalid document page cursor");
  checkPageIds(
      ids, nextCursor,
      PageRules{
          .distinctIds = true, .cursorIsLastId = true, .cursorMessage = "Invalid document page cursor"});
}

void checkVersionPage(const std::vector<DocumentVersionRecord>& versions,
                      const std::optional<std::int64_t>& nextVersionCursor) {
  constexpr const char* kMessage = "Invalid version cursor";
  if (versions.size() > kDocumentPageLimit) throw kit::FormatError(kMessage);
  std::set<DocumentVersionId> ids;
  std::set<std::int64_t> numbers;
  for (const DocumentVersionRecord& version : versions) {
    // Ids and version numbers must each be unique within the page, so a new id with a repeated
    // number is refused too.
    if (!ids.insert(version.versionId).second || !numbers.insert(version.version).second)
      throw kit::FormatError(kMessage);
  }
  // A cursor must name the last version listed: after versions 5, 4, 3 only 3 is accepted. An
  // empty page may not have a cursor, and a page without a cursor passes. The order of the numbers
  // is not checked.
  if (nextVersionCursor && (versions.empty() || versions.back().version != *nextVersionCursor))
    throw kit::FormatError(kMessage);
}

std::vector<DocumentVersionRecord> readDocumentVersions(const kit::Json* versions,
                                                        std::span<const std::string_view> mimeTypes) {
  if (versions == nullptr || !versions->isArray()) throw kit::FormatError("Invalid document versions");
  std::vector<DocumentVersionRecord> records;
  records.reserve(versions->size());
  // One bad version throws and discards the whole list, so callers do not receive a shortened one.
  for (const kit::Json& version : versions->elements())
    records.push_back(readDocumentVersion(version, mimeTypes));
  return records;
}

std::string documentErrorKey(const std::exception_ptr& error, std::string_view family) {
  if (!error) return "unconfirmed";
  try {
    std::rethrow_exception(error);
  } catch (const DocumentFamilyFailure& failure) {
    const std::string_view code = failure.code();
    // The dot must follow the family directly, so a longer family name with the same beginning
    // does not match. With the family "project_documents", the code
    // "project_documents.quota_exceeded" leaves the reason "quota_exceeded".
    if (!code.starts_with(family) || code.substr(family.size(), 1) != ".") return "unconfirmed";
    const std::string_view reason = code.substr(family.size() + 1);
    if (reason == "access_denied" || reason == "authentication_required") return "denied";
    if (reason == "revision_conflict") return "changed";
    // These reasons serve as keys under their own names; the other known ones are renamed.
    if (reason == "quota_unconfigured" || reason == "quota_exceeded" || reason == "unverified")
      return std::string(reason);
    if (reason == "invalid_input") return "invalid";
    if (reason == "invalid_file") return "invalidFile";
  } catch (...) {
  }
  // Reached by unknown reasons and by exceptions of other types, so an unexpected failure yields a
  // key and does not escape.
  return "unconfirmed";
}

}  // namespace talvaris
