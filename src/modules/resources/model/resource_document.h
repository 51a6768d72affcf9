// The documents kept on a resource as the backend sends them: ResourceDocument with its current
// ResourceDocumentVersion, a document with one page of its versions (ResourceDocumentDetail), a page of
// documents with the organization's file budget (ResourceDocumentPage), the downloaded bytes, the
// document failure and the reply envelopes the adapter reads. All readers are strict: one bad field
// rejects the whole reply with a kit::FormatError.
//
//   ResourceDocumentPage page = readResourceDocumentPage(reply, organizationId, resourceId);
//   if (page.items.front().currentVersion->verified) ...   // downloadable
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
#include "kit/time/date_time.h"
#include "src/backend_adapters/document_upload.h"
#include "src/modules/resources/model/resource_ids.h"
#include "src/organizations/file_budget/organization_file_budget.h"

namespace talvaris::resources {

enum class ResourceDocumentKind { documentation, agreement, protocol, photo, other };

std::span<const ResourceDocumentKind> resourceDocumentKinds();
const char* resourceDocumentKindName(ResourceDocumentKind kind);
// The kind of that name, else kit::FormatError "Invalid document kind".
ResourceDocumentKind parseResourceDocumentKind(const kit::Json& value);

// The largest file of a document (8 MiB) and of a photo (2 MiB).
inline constexpr std::int64_t kResourceDocumentMaxBytes = 8388608;
inline constexpr std::int64_t kResourceImageMaxBytes = 2097152;

struct ResourceDocumentVersion {
  ResourceDocumentVersionId versionId;
  std::int64_t version = 1;
  std::string safeFileName;
  std::int64_t byteSize = 1;
  std::string sha256;  // lower-case hex
  bool verified = false;

  static ResourceDocumentVersion fromJson(const kit::Json& value);
  StoredVersionView view() const;
};

struct ResourceDocument {
  ResourceDocumentId documentId;
  OrganizationId organizationId;
  ResourceId resourceId;
  std::string title;  // as sent
  std::int64_t revision = 1;
  ResourceDocumentKind kind = ResourceDocumentKind::documentation;
  std::optional<kit::DateTime> archivedAt;
  std::optional<ResourceDocumentVersion> currentVersion;

  bool isArchived() const { return archivedAt.has_value(); }
  static ResourceDocument fromJson(const kit::Json& value);
  StoredDocumentView view() const;
};

struct ResourceDocumentDetail {
  ResourceDocument document;
  std::vector<ResourceDocumentVersion> versions;  // at most 50
  std::optional<std::int64_t> nextVersionCursor;  // the last listed version's number
};

struct ResourceDocumentPage {
  std::vector<ResourceDocument> items;  // at most 50
  std::optional<OrganizationFileBudget> budget;
  std::optional<ResourceDocumentId> nextCursor;  // the last item's id
};

struct ResourceDocumentDownload {
  std::string bytes;
  std::string safeFileName;
};

// The failure of the document port: one code ("resource_documents.access_denied", ...).
class ResourceDocumentFailure : public kit::Error {
 public:
  explicit ResourceDocumentFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The text key of an error in the documents section: "denied", "changed", "quota_unconfigured",
// "quota_exceeded", "unverified", "invalid", "invalidFile"; "unconfirmed" for every other code and error.
std::string resourceDocumentErrorKey(const std::exception_ptr& error);

namespace resource_document {
// A copy of the value when it is an object, else kit::FormatError "Invalid document object".
kit::Json documentObject(const kit::Json& value);
bool isDocumentUuid(std::string_view text);
}  // namespace resource_document

// The envelopes of the document replies (checks and messages in reading order).
ResourceDocumentPage readResourceDocumentPage(const kit::Json& reply, const OrganizationId& organizationId,
                                              const ResourceId& resourceId);
ResourceDocumentDetail readResourceDocumentDetail(const kit::Json& reply,
                                                  const OrganizationId& organizationId,
                                                  const ResourceId& resourceId,
                                                  const ResourceDocumentId& documentId);
// One document of the organization and resource (and of the document, when one is named), else
// "Invalid document scope".
ResourceDocument readSingleResourceDocument(const kit::Json& value, const OrganizationId& organizationId,
                                            const ResourceId& resourceId,
                                            const std::optional<ResourceDocumentId>& documentId);

}  // namespace talvaris::resources
