// The two ports of the resources module: ResourceStore (resources, their commands, places, links,
// link targets and history) and ResourceDocumentStore (documents kept on a resource, their versions and
// files). Every answer already passed the adapter's checks (it belongs to the organization, resource and
// document asked for) or the call fails with WriteFailure / ResourceDocumentFailure, a
// kit::FormatError of a malformed reply, or a transport error passed through.
//
//   ResourcePage page = co_await store->list(std::nullopt, false, ResourceKind::vehicle, organizationId, "");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/core/write_failure.h"
#include "src/modules/resources/model/resource_document.h"
#include "src/modules/resources/model/resource_record.h"

namespace talvaris::resources {

class ResourceStore {
 public:
  virtual ~ResourceStore() = default;
  virtual kit::Future<ResourcePage> list(std::optional<ResourceId> afterId, bool archived,
                                         std::optional<ResourceKind> kind, OrganizationId organizationId,
                                         std::string query) = 0;
  virtual kit::Future<ResourceRecord> get(OrganizationId organizationId, ResourceId resourceId) = 0;
  // "create" (no resource id, no expected revision), "update", "archive", "restore", "reading", "link",
  // "unlink".
  virtual kit::Future<ResourceReceipt> command(kit::Json changes,
                                               std::optional<std::int64_t> expectedRevision,
                                               std::string operation, OrganizationId organizationId,
                                               std::string requestId,
                                               std::optional<ResourceId> resourceId) = 0;
  virtual kit::Future<std::vector<ResourcePlace>> places(OrganizationId organizationId) = 0;
  // The new place's id; a room when a property id is given.
  virtual kit::Future<ResourcePlaceId> createPlace(std::string name, OrganizationId organizationId,
                                                   std::optional<ResourceId> propertyId,
                                                   std::string requestId) = 0;
  virtual kit::Future<std::vector<ResourceRecord>> forTarget(ResourceLinkTarget target,
                                                             OrganizationId organizationId) = 0;
  virtual kit::Future<std::vector<ResourceLink>> links(OrganizationId organizationId,
                                                       ResourceId resourceId) = 0;
  // None when the namespace is not available to the person.
  virtual kit::Future<std::optional<std::vector<ResourceReference>>> searchReferences(
      std::string namespaceName, OrganizationId organizationId, std::string query) = 0;
  // {"schemaVersion", "resourceId", "history", "readings"} as the backend sent it.
  virtual kit::Future<kit::Json> history(OrganizationId organizationId, ResourceId resourceId) = 0;
};

class ResourceDocumentStore {
 public:
  virtual ~ResourceDocumentStore() = default;
  virtual kit::Future<ResourceDocumentPage> list(std::optional<ResourceDocumentId> afterId,
                                                 bool includeArchived, OrganizationId organizationId,
                                                 ResourceId resourceId) = 0;
  virtual kit::Future<ResourceDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                                  ResourceDocumentId documentId,
                                                  OrganizationId organizationId, ResourceId resourceId) = 0;
  // "archive", "restore" (empty payload) or "metadata" ({"title", "kind"}).
  virtual kit::Future<ResourceDocument> command(std::string command, ResourceDocumentId documentId,
                                                std::int64_t expectedRevision, OrganizationId organizationId,
                                                kit::Json payload, std::string requestId,
                                                ResourceId resourceId) = 0;
  // Returns only a document whose current version is verified and holds exactly these bytes.
  virtual kit::Future<ResourceDocument> upload(std::string bytes,
                                               std::optional<ResourceDocumentId> documentId,
                                               std::int64_t expectedRevision, std::string fileName,
                                               ResourceDocumentKind kind, OrganizationId organizationId,
                                               std::string requestId, ResourceId resourceId) = 0;
  virtual kit::Future<ResourceDocumentDownload> download(OrganizationId organizationId, ResourceId resourceId,
                                                         ResourceDocumentVersion version) = 0;
};

}  // namespace talvaris::resources
