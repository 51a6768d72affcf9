// The record rules every document family shares (project, worker and resource documents): ids, objects
// and dates of a document reply, one stored file version with its size limit per type, and the page rules
// of a page of documents and of a page of versions. Each family reads its own document record with these
// and keeps its own failure type; the messages are diagnostics, never shown to a user.
//
//   talvaris::DocumentVersionRecord version =
//       talvaris::readDocumentVersion(object, talvaris::kProjectDocumentMimeTypes);
//   talvaris::checkDocumentPageIds(ids, nextCursor);   // "Invalid document page cursor"
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/os/file_picker.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/document_upload.h"

namespace talvaris {

inline constexpr std::int64_t kDocumentImageByteLimit = 2097152;  // 2 MiB, every "image/..." type
inline constexpr std::int64_t kDocumentFileByteLimit = 8388608;   // 8 MiB, every other type
inline constexpr std::size_t kDocumentPageLimit = 50;
inline constexpr std::int64_t kDocumentMaxInteger = 9007199254740991;  // 2^53 - 1

inline constexpr std::string_view kProjectDocumentMimeTypes[] = {
    "application/pdf", "image/png", "image/jpeg", "image/webp", "application/dxf", "model/step", "model/stl"};
inline constexpr std::string_view kWorkerDocumentMimeTypes[] = {"application/pdf", "image/png", "image/jpeg",
                                                                "image/webp"};

// A text parsed as an ISO-8601 date-time; not a text: "Invalid document date"; else the parser's error.
kit::DateTime documentDate(const kit::Json& value);
// The text of a backend UUID (any letter case), else "Invalid document identity".
std::string documentId(const kit::Json& value);
// The same as a typed id ("Invalid document identity").
template <class Id>
Id typedDocumentId(const kit::Json& value) {
  return Id::require(documentId(value));  // a UUID is never blank
}
// A copy of the value when it is an object, else "Invalid document object".
kit::Json documentObject(const kit::Json& value);
// An integer 1 ..= 2^53 - 1, else "Invalid document integer".
std::int64_t documentInteger(const kit::Json* value);
// Throws "Invalid document integer", for the shared readers (a version cursor is optionalInt(reply,
// "nextVersionCursor", refuseDocumentInteger, 1, kDocumentMaxInteger)).
[[noreturn]] void refuseDocumentInteger(std::string_view key, kit::json::Broken rule);
// ^[A-Za-z0-9][A-Za-z0-9._-]{0,159}$
bool isSafeDocumentFileName(std::string_view name);
// The largest byte size of a stored version of this MIME type.
std::int64_t documentByteLimit(std::string_view mimeType);
// "application/dxf", "model/step", "model/stl".
bool isCadMimeType(std::string_view mimeType);
// The extension a save dialog offers for a safe file name: after its last ".", else the whole name.
std::string documentFileExtension(std::string_view safeFileName);
// The save dialog for a stored file: titled `title`, suggesting its safe name and filtering by its
// extension, labelled `filterName` (the extension itself when empty).
kit::SaveFileOptions documentSaveOptions(std::string title, const std::string& safeFileName,
                                         std::string filterName = {});

struct DocumentVersionRecord {
  DocumentVersionId versionId;
  std::int64_t version = 1;
  std::string safeFileName;
  std::string mimeType;
  std::int64_t byteSize = 1;
  std::string sha256;  // lower-case hex
  bool verified = false;

  bool isCad() const { return isCadMimeType(mimeType); }
  StoredVersionView view() const {
    return StoredVersionView{.versionId = versionId,
                             .verified = verified,
                             .sha256 = sha256,
                             .byteSize = byteSize,
                             .safeFileName = safeFileName};
  }
  friend bool operator==(const DocumentVersionRecord&, const DocumentVersionRecord&) = default;
};

// One document with a page of its versions.
template <class Document>
struct DocumentDetail {
  Document document;
  std::optional<std::int64_t> nextVersionCursor;
  std::vector<DocumentVersionRecord> versions;
};

// A downloaded version's bytes and the name to save them under.
struct DocumentDownload {
  std::string bytes;
  std::string safeFileName;
};

// A family's refusal, "<family>.<reason>": authentication_required, access_denied, revision_conflict,
// quota_unconfigured, quota_exceeded, unverified, invalid_input, invalid_file, unconfirmed (the write may
// or may not have happened). Each family derives its own type.
class DocumentFamilyFailure : public kit::Error {
 public:
  explicit DocumentFamilyFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The text key a screen shows for any error of `family` ("project_documents"): "denied", "changed",
// "quota_unconfigured", "quota_exceeded", "unverified", "invalid", "invalidFile"; every other code (another
// family's too) and every other error "unconfirmed".
std::string documentErrorKey(const std::exception_ptr& error, std::string_view family);

// One version, in this order: name, MIME type (one of `mimeTypes`), digest, state and its verifiedAt
// pairing, no source module or result ("Invalid document version"); the id ("Invalid document identity");
// number and size within the type's limit ("Invalid document integer"); the dates.
DocumentVersionRecord readDocumentVersion(const kit::Json& value,
                                          std::span<const std::string_view> mimeTypes);

// A page of documents: at most 50 distinct ids, a cursor only on a non-empty page and equal to the last
// id; else "Invalid document page cursor".
void checkDocumentPageIds(std::span<const std::string_view> ids, std::optional<std::string_view> nextCursor);
template <class Tag>
void checkDocumentPageIds(const std::vector<TypedId<Tag>>& ids,
                          const std::optional<TypedId<Tag>>& nextCursor) {
  std::vector<std::string_view> views;
  views.reserve(ids.size());
  for (const TypedId<Tag>& id : ids) views.push_back(id.value());
  checkDocumentPageIds(views,
                       nextCursor ? std::optional<std::string_view>(nextCursor->value()) : std::nullopt);
}
// A page of versions: at most 50, distinct ids and numbers, a cursor only on a non-empty page and equal
// to the last number; else "Invalid version cursor".
void checkVersionPage(const std::vector<DocumentVersionRecord>& versions,
                      const std::optional<std::int64_t>& nextVersionCursor);
// `versions`: a list of version objects ("Invalid document versions", "Invalid document object").
std::vector<DocumentVersionRecord> readDocumentVersions(const kit::Json* versions,
                                                        std::span<const std::string_view> mimeTypes);

}  // namespace talvaris
