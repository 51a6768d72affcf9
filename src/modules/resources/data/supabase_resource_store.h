// SupabaseResourceStore and SupabaseResourceDocumentStore: the resources module's ports over the backend.
// Every resource operation is one RPC whose reply must be an object ("Invalid resource envelope"); a
// refusal becomes WriteFailure by resourceRefusalKind (42501 and PGRST301 denied, 40001 conflict,
// P5240 blocked, 22023, 22P02, 22007, 22008, 23514, 23505 and 23502 invalid, anything else unavailable;
// a 22023 whose message starts "resources." names the field). Document RPCs map their codes to
// ResourceDocumentFailure ("resource_documents.*"); the files travel through the "resource-documents"
// edge function (src/backend_adapters/document_upload.h, document_download.h). Transport errors of the
// RPCs reach the caller unchanged.
//
//   auto store = std::make_shared<talvaris::resources::SupabaseResourceStore>(client);
#pragma once

#include <memory>

#include "src/modules/resources/data/resource_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris::resources {

// The failure kind of a refused resource RPC's code.
WriteOutcome resourceRefusalKind(std::string_view code);
// The document failure code of a refused document RPC's code.
std::string resourceDocumentRefusalCode(std::string_view code);

class SupabaseResourceStore final : public ResourceStore {
 public:
  explicit SupabaseResourceStore(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  kit::Future<ResourcePage> list(std::optional<ResourceId> afterId, bool archived,
                                 std::optional<ResourceKind> kind, OrganizationId organizationId,
                                 std::string query) override;
  kit::Future<ResourceRecord> get(OrganizationId organizationId, ResourceId resourceId) override;
  kit::Future<ResourceReceipt> command(kit::Json changes, std::optional<std::int64_t> expectedRevision,
                                       std::string operation, OrganizationId organizationId,
                                       std::string requestId, std::optional<ResourceId> resourceId) override;
  kit::Future<std::vector<ResourcePlace>> places(OrganizationId organizationId) override;
  kit::Future<ResourcePlaceId> createPlace(std::string name, OrganizationId organizationId,
                                           std::optional<ResourceId> propertyId,
                                           std::string requestId) override;
  kit::Future<std::vector<ResourceRecord>> forTarget(ResourceLinkTarget target,
                                                     OrganizationId organizationId) override;
  kit::Future<std::vector<ResourceLink>> links(OrganizationId organizationId, ResourceId resourceId) override;
  kit::Future<std::optional<std::vector<ResourceReference>>> searchReferences(std::string namespaceName,
                                                                              OrganizationId organizationId,
                                                                              std::string query) override;
  kit::Future<kit::Json> history(OrganizationId organizationId, ResourceId resourceId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseResourceDocumentStore final : public ResourceDocumentStore {
 public:
  explicit SupabaseResourceDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<ResourceDocumentPage> list(std::optional<ResourceDocumentId> afterId, bool includeArchived,
                                         OrganizationId organizationId, ResourceId resourceId) override;
  kit::Future<ResourceDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                          ResourceDocumentId documentId, OrganizationId organizationId,
                                          ResourceId resourceId) override;
  kit::Future<ResourceDocument> command(std::string command, ResourceDocumentId documentId,
                                        std::int64_t expectedRevision, OrganizationId organizationId,
                                        kit::Json payload, std::string requestId,
                                        ResourceId resourceId) override;
  kit::Future<ResourceDocument> upload(std::string bytes, std::optional<ResourceDocumentId> documentId,
                                       std::int64_t expectedRevision, std::string fileName,
                                       ResourceDocumentKind kind, OrganizationId organizationId,
                                       std::string requestId, ResourceId resourceId) override;
  kit::Future<ResourceDocumentDownload> download(OrganizationId organizationId, ResourceId resourceId,
                                                 ResourceDocumentVersion version) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::resources
