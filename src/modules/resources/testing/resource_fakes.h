// Test-only: in-memory resource and document stores that record every call and answer from scripted
// results, and the sources that put a test in one organization with a role, capability keys and module
// access, recording the denial reports.
//
//   talvaris::resources::testing::ResourceTestSources sources;
//   sources.resources->getResults.push(talvaris::resources::testing::resourceOf(1));
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/modules/projects/testing/project_fakes.h"
#include "src/modules/resources/logic/resources_providers.h"
#include "src/modules/resources/testing/resource_json.h"

namespace talvaris::resources::testing {

using projects::testing::Scripted;

// The valid record of resourceJson, optionally edited.
inline ResourceRecord resourceOf(int n, const std::string& kind = "equipment",
                                 const std::string& org = kOrg) {
  return ResourceRecord::fromJson(resourceJson(n, kind, org));
}

inline ResourcePage resourcePageOf(std::vector<ResourceRecord> items,
                                   std::optional<std::string> next = std::nullopt) {
  return ResourcePage{.items = std::move(items), .nextCursor = std::move(next)};
}

struct ResourceCommandCall {
  kit::Json changes;
  std::optional<std::int64_t> expectedRevision;
  std::string operation, organizationId, requestId;
  std::optional<std::string> resourceId;
};

class FakeResourceStore final : public ResourceStore {
 public:
  struct ListCall {
    std::optional<std::string> afterId;
    bool archived;
    std::optional<ResourceKind> kind;
    std::string organizationId, query;
  };
  struct PlaceCall {
    std::string name, organizationId;
    std::optional<std::string> propertyId;
    std::string requestId;
  };
  kit::Future<ResourcePage> list(std::optional<std::string> afterId, bool archived,
                                 std::optional<ResourceKind> kind, std::string organizationId,
                                 std::string query) override {
    listCalls.push_back({afterId, archived, kind, organizationId, query});
    return listResults.next();
  }
  kit::Future<ResourceRecord> get(std::string organizationId, std::string resourceId) override {
    getCalls.push_back(organizationId + "/" + resourceId);
    return getResults.next();
  }
  kit::Future<ResourceReceipt> command(kit::Json changes, std::optional<std::int64_t> expectedRevision,
                                       std::string operation, std::string organizationId,
                                       std::string requestId,
                                       std::optional<std::string> resourceId) override {
    commandCalls.push_back({changes, expectedRevision, operation, organizationId, requestId, resourceId});
    return commandResults.next();
  }
  kit::Future<std::vector<ResourcePlace>> places(std::string organizationId) override {
    placesCalls.push_back(organizationId);
    return placesResults.next();
  }
  kit::Future<std::string> createPlace(std::string name, std::string organizationId,
                                       std::optional<std::string> propertyId,
                                       std::string requestId) override {
    placeCalls.push_back({name, organizationId, propertyId, requestId});
    return placeResults.next();
  }
  kit::Future<std::vector<ResourceRecord>> forTarget(std::string namespaceName, std::string organizationId,
                                                     std::string targetId) override {
    forTargetCalls.push_back(namespaceName + "/" + organizationId + "/" + targetId);
    return forTargetResults.next();
  }
  kit::Future<std::vector<ResourceLink>> links(std::string organizationId, std::string resourceId) override {
    linksCalls.push_back(organizationId + "/" + resourceId);
    return linksResults.next();
  }
  kit::Future<std::optional<std::vector<ResourceReference>>> searchReferences(std::string namespaceName,
                                                                              std::string organizationId,
                                                                              std::string query) override {
    searchCalls.push_back(namespaceName + "/" + organizationId + "/" + query);
    return searchResults.next();
  }
  kit::Future<kit::Json> history(std::string organizationId, std::string resourceId) override {
    historyCalls.push_back(organizationId + "/" + resourceId);
    return historyResults.next();
  }

  std::vector<ListCall> listCalls;
  std::vector<std::string> getCalls, placesCalls, forTargetCalls, linksCalls, searchCalls, historyCalls;
  std::vector<ResourceCommandCall> commandCalls;
  std::vector<PlaceCall> placeCalls;
  Scripted<ResourcePage> listResults;
  Scripted<ResourceRecord> getResults;
  Scripted<ResourceReceipt> commandResults;
  Scripted<std::vector<ResourcePlace>> placesResults;
  Scripted<std::string> placeResults;
  Scripted<std::vector<ResourceRecord>> forTargetResults;
  Scripted<std::vector<ResourceLink>> linksResults;
  Scripted<std::optional<std::vector<ResourceReference>>> searchResults;
  Scripted<kit::Json> historyResults;
};

struct DocumentUploadCall {
  std::string bytes;
  std::optional<std::string> documentId;
  std::int64_t expectedRevision;
  std::string fileName;
  ResourceDocumentKind kind;
  std::string organizationId, requestId, resourceId;
};

struct DocumentCommandCall {
  std::string command, documentId;
  std::int64_t expectedRevision;
  std::string organizationId;
  kit::Json payload;
  std::string requestId, resourceId;
};

class FakeResourceDocumentStore final : public ResourceDocumentStore {
 public:
  kit::Future<ResourceDocumentPage> list(std::optional<std::string> afterId, bool includeArchived,
                                         std::string organizationId, std::string resourceId) override {
    listCalls.push_back(afterId.value_or("-") + "/" + (includeArchived ? "archived" : "active") + "/" +
                        organizationId + "/" + resourceId);
    return listResults.next();
  }
  kit::Future<ResourceDocumentDetail> get(std::optional<std::int64_t> afterVersion, std::string documentId,
                                          std::string organizationId, std::string resourceId) override {
    getCalls.push_back((afterVersion ? std::to_string(*afterVersion) : "-") + "/" + documentId + "/" +
                       organizationId + "/" + resourceId);
    return getResults.next();
  }
  kit::Future<ResourceDocument> command(std::string command, std::string documentId,
                                        std::int64_t expectedRevision, std::string organizationId,
                                        kit::Json payload, std::string requestId,
                                        std::string resourceId) override {
    commandCalls.push_back(
        {command, documentId, expectedRevision, organizationId, payload, requestId, resourceId});
    return commandResults.next();
  }
  kit::Future<ResourceDocument> upload(std::string bytes, std::optional<std::string> documentId,
                                       std::int64_t expectedRevision, std::string fileName,
                                       ResourceDocumentKind kind, std::string organizationId,
                                       std::string requestId, std::string resourceId) override {
    uploadCalls.push_back(
        {bytes, documentId, expectedRevision, fileName, kind, organizationId, requestId, resourceId});
    return uploadResults.next();
  }
  kit::Future<ResourceDocumentDownload> download(std::string organizationId, std::string resourceId,
                                                 ResourceDocumentVersion version) override {
    downloadCalls.push_back(organizationId + "/" + resourceId + "/" + version.versionId);
    return downloadResults.next();
  }

  std::vector<std::string> listCalls, getCalls, downloadCalls;
  std::vector<DocumentCommandCall> commandCalls;
  std::vector<DocumentUploadCall> uploadCalls;
  Scripted<ResourceDocumentPage> listResults;
  Scripted<ResourceDocumentDetail> getResults;
  Scripted<ResourceDocument> commandResults;
  Scripted<ResourceDocument> uploadResults;
  Scripted<ResourceDocumentDownload> downloadResults;
};

// The projects sources (context, keys, module access) with the resource stores and the denial hook.
struct ResourceTestSources : projects::testing::ProjectTestSources {
  std::shared_ptr<FakeResourceStore> resources = std::make_shared<FakeResourceStore>();
  std::shared_ptr<FakeResourceDocumentStore> documents = std::make_shared<FakeResourceDocumentStore>();
  std::shared_ptr<std::vector<ResourceScope>> resourceDenials =
      std::make_shared<std::vector<ResourceScope>>();

  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = projects::testing::ProjectTestSources::overrides();
    all.push_back(
        resourceStoreProvider.overrideWithValue(std::static_pointer_cast<ResourceStore>(resources)));
    all.push_back(resourceDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<ResourceDocumentStore>(documents)));
    all.push_back(resourceDenialReporterProvider.overrideWithValue(ResourceScopeHook(
        [denials = resourceDenials](const ResourceScope& scope) { denials->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::resources::testing
