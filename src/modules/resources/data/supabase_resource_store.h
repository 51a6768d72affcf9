// SupabaseResourceStore and SupabaseResourceDocumentStore: the resources module's ports over the backend.
// Every resource operation is one RPC whose reply must be an object ("Invalid resource envelope"); a
// refusal becomes ResourceFailure by resourceRefusalKind (42501 and PGRST301 denied, 40001 conflict,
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
ResourceFailureKind resourceRefusalKind(std::string_view code);
// The document failure code of a refused document RPC's code.
std::string resourceDocumentRefusalCode(std::string_view code);

class SupabaseResourceStore final : public ResourceStore {
 public:
  explicit SupabaseResourceStore(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  kit::Future<ResourcePage> list(std::optional<std::string> afterId, bool archived,
                                 std::optional<ResourceKind> kind, std::string organizationId,
                                 std::string query) override;
  kit::Future<ResourceRecord> get(std::string organizationId, std::string resourceId) override;
  kit::Future<ResourceReceipt> command(kit::Json changes, std::optional<std::int64_t> expectedRevision,
                                       std::string operation, std::string organizationId,
                                       std::string requestId, std::optional<std::string> resourceId) override;
  kit::Future<std::vector<ResourcePlace>> places(std::string organizationId) override;
  kit::Future<std::string> createPlace(std::string name, std::string organizationId,
                                       std::optional<std::string> propertyId, std::string requestId) override;
  kit::Future<std::vector<ResourceRecord>> forTarget(std::string namespaceName, std::string organizationId,
                                                     std::string targetId) override;
  kit::Future<std::vector<ResourceLink>> links(std::string organizationId, std::string resourceId) override;
  kit::Future<std::optional<std::vector<ResourceReference>>> searchReferences(std::string namespaceName,
                                                                              std::string organizationId,
                                                                              std::string query) override;
  kit::Future<kit::Json> history(std::string organizationId, std::string resourceId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseResourceDocumentStore final : public ResourceDocumentStore {
 public:
  explicit SupabaseResourceDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<ResourceDocumentPage> list(std::optional<std::string> afterId, bool includeArchived,
                                         std::string organizationId, std::string resourceId) override;
  kit::Future<ResourceDocumentDetail> get(std::optional<std::int64_t> afterVersion, std::string documentId,
                                          std::string organizationId, std::string resourceId) override;
  kit::Future<ResourceDocument> command(std::string command, std::string documentId,
                                        std::int64_t expectedRevision, std::string organizationId,
                                        kit::Json payload, std::string requestId,
                                        std::string resourceId) override;
  kit::Future<ResourceDocument> upload(std::string bytes, std::optional<std::string> documentId,
                                       std::int64_t expectedRevision, std::string fileName,
                                       ResourceDocumentKind kind, std::string organizationId,
                                       std::string requestId, std::string resourceId) override;
  kit::Future<ResourceDocumentDownload> download(std::string organizationId, std::string resourceId,
                                                 ResourceDocumentVersion version) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::resources
