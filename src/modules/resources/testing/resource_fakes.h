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
  // Goes through fromJson, so a test's record is read by the model's own parser and not put
  // together field by field.
  return ResourceRecord::fromJson(resourceJson(n, kind, org));
}

// Has no next cursor unless one is given; a paging test passes the id that it expects back as
// afterId in the following list call.
inline ResourcePage resourcePageOf(std::vector<ResourceRecord> items,
                                   std::optional<ResourceId> next = std::nullopt) {
  return ResourcePage{.items = std::move(items), .nextCursor = std::move(next)};
}

// One recorded command. The fake fills it by position, so the fields must stay in the order of the
// initializer in FakeResourceStore::command; operation and requestId are both strings, and
// swapping them would still compile.
struct ResourceCommandCall {
  kit::Json changes;
  std::optional<std::int64_t> expectedRevision;
  std::string operation;
  OrganizationId organizationId;
  std::string requestId;
  std::optional<ResourceId> resourceId;
};

// Each method first records its arguments and then answers with the next result of its own script,
// so results pushed for one method are never used up by another. Nothing is stored between calls:
// a command does not change what a later get returns, and a test has to script both answers.
class FakeResourceStore final : public ResourceStore {
 public:
  // Filled by position from the arguments of list. An absent cursor or kind stays nullopt in the
  // record, so a test can tell "no filter" from a given one.
  struct ListCall {
    std::optional<ResourceId> afterId;
    bool archived;
    std::optional<ResourceKind> kind;
    OrganizationId organizationId;
    std::string query;
  };
  // Filled by position as well; name and requestId share a type, so only their order keeps them
  // apart.
  struct PlaceCall {
    std::string name;
    OrganizationId organizationId;
    std::optional<ResourceId> propertyId;
    std::string requestId;
  };
  kit::Future<ResourcePage> list(std::optional<ResourceId> afterId, bool archived,
                                 std::optional<ResourceKind> kind, OrganizationId organizationId,
                                 std::string query) override {
    listCalls.push_back({afterId, archived, kind, organizationId, query});
    return listResults.next();
  }
  kit::Future<ResourceRecord> get(OrganizationId organizationId, ResourceId resourceId) override {
    // Two ids are recorded as one string with the organization first. A get of resourceIdOf(1) is
    // recorded with the ending "/9a8b7c6d-1e2f-4a3b-8c4d-000000000001".
    getCalls.push_back(organizationId.value() + "/" + resourceId.value());
    return getResults.next();
  }
  kit::Future<ResourceReceipt> command(kit::Json changes, std::optional<std::int64_t> expectedRevision,
                                       std::string operation, OrganizationId organizationId,
                                       std::string requestId, std::optional<ResourceId> resourceId) override {
    // The expected revision is recorded but not compared with anything, so a revision conflict
    // happens only if the test scripts it as the result.
    commandCalls.push_back({changes, expectedRevision, operation, organizationId, requestId, resourceId});
    return commandResults.next();
  }
  kit::Future<std::vector<ResourcePlace>> places(OrganizationId organizationId) override {
    placesCalls.push_back(organizationId.value());
    return placesResults.next();
  }
  kit::Future<ResourcePlaceId> createPlace(std::string name, OrganizationId organizationId,
                                           std::optional<ResourceId> propertyId,
                                           std::string requestId) override {
    placeCalls.push_back({name, organizationId, propertyId, requestId});
    return placeResults.next();
  }
  kit::Future<std::vector<ResourceRecord>> forTarget(ResourceLinkTarget target,
                                                     OrganizationId organizationId) override {
    // Here the namespace comes first, then the organization and the target's id, unlike the
    // entries of get and links, which start with the organization.
    forTargetCalls.push_back(std::string(target.namespaceName()) + "/" + organizationId.value() + "/" +
                             target.idText());
    return forTargetResults.next();
  }
  kit::Future<std::vector<ResourceLink>> links(OrganizationId organizationId,
                                               ResourceId resourceId) override {
    linksCalls.push_back(organizationId.value() + "/" + resourceId.value());
    return linksResults.next();
  }
  kit::Future<std::optional<std::vector<ResourceReference>>> searchReferences(std::string namespaceName,
                                                                              OrganizationId organizationId,
                                                                              std::string query) override {
    // The query comes last and is recorded as it is, so the query "a/b" appears as two more parts
    // after the organization.
    searchCalls.push_back(namespaceName + "/" + organizationId.value() + "/" + query);
    return searchResults.next();
  }
  kit::Future<kit::Json> history(OrganizationId organizationId, ResourceId resourceId) override {
    historyCalls.push_back(organizationId.value() + "/" + resourceId.value());
    return historyResults.next();
  }

  std::vector<ListCall> listCalls;
  // One joined string per call, in call order, so a single vector comparison covers the number of
  // calls, their order and their arguments.
  std::vector<std::string> getCalls, placesCalls, forTargetCalls, linksCalls, searchCalls, historyCalls;
  std::vector<ResourceCommandCall> commandCalls;
  std::vector<PlaceCall> placeCalls;
  Scripted<ResourcePage> listResults;
  Scripted<ResourceRecord> getResults;
  Scripted<ResourceReceipt> commandResults;
  Scripted<std::vector<ResourcePlace>> placesResults;
  Scripted<ResourcePlaceId> placeResults;
  Scripted<std::vector<ResourceRecord>> forTargetResults;
  Scripted<std::vector<ResourceLink>> linksResults;
  // An answer may be nullopt or an empty list, and the two are different results for the caller.
  Scripted<std::optional<std::vector<ResourceReference>>> searchResults;
  Scripted<kit::Json> historyResults;
};

// Filled by position from the arguments of upload. Bytes, fileName and requestId are all strings,
// so their order here has to match the initializer. The whole content is kept, which lets a test
// compare it and not just its length.
struct DocumentUploadCall {
  std::string bytes;
  std::optional<ResourceDocumentId> documentId;
  std::int64_t expectedRevision;
  std::string fileName;
  ResourceDocumentKind kind;
  OrganizationId organizationId;
  std::string requestId;
  ResourceId resourceId;
};

// Unlike ResourceCommandCall, the id and the expected revision are not optional here, because the
// document store's command requires both.
struct DocumentCommandCall {
  std::string command;
  ResourceDocumentId documentId;
  std::int64_t expectedRevision;
  OrganizationId organizationId;
  kit::Json payload;
  std::string requestId;
  ResourceId resourceId;
};

// Works like FakeResourceStore: record, then answer from the method's own script. The answer does
// not depend on the arguments, so a test has to script a document or page that fits the call it
// expects.
class FakeResourceDocumentStore final : public ResourceDocumentStore {
 public:
  kit::Future<ResourceDocumentPage> list(std::optional<ResourceDocumentId> afterId, bool includeArchived,
                                         OrganizationId organizationId, ResourceId resourceId) override {
    // An absent cursor is written as "-". A first call for active documents gives "-/active/"
    // followed by the organization and the resource; a call after document 2 that includes
    // archived ones starts with "3c4d5e6f-7a8b-4c9d-9e0f-000000000002/archived/".
    listCalls.push_back((afterId ? afterId->value() : "-") + "/" + (includeArchived ? "archived" : "active") +
                        "/" + organizationId.value() + "/" + resourceId.value());
    return listResults.next();
  }
  kit::Future<ResourceDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                          ResourceDocumentId documentId, OrganizationId organizationId,
                                          ResourceId resourceId) override {
    // The optional is tested and not the number, so a version of 0 is recorded as "0" and stays
    // distinct from "-" for no version.
    getCalls.push_back((afterVersion ? std::to_string(*afterVersion) : "-") + "/" + documentId.value() + "/" +
                       organizationId.value() + "/" + resourceId.value());
    return getResults.next();
  }
  kit::Future<ResourceDocument> command(std::string command, ResourceDocumentId documentId,
                                        std::int64_t expectedRevision, OrganizationId organizationId,
                                        kit::Json payload, std::string requestId,
                                        ResourceId resourceId) override {
    commandCalls.push_back(
        {command, documentId, expectedRevision, organizationId, payload, requestId, resourceId});
    return commandResults.next();
  }
  kit::Future<ResourceDocument> upload(std::string bytes, std::optional<ResourceDocumentId> documentId,
                                       std::int64_t expectedRevision, std::string fileName,
                                       ResourceDocumentKind kind, OrganizationId organizationId,
                                       std::string requestId, ResourceId resourceId) override {
    uploadCalls.push_back(
        {bytes, documentId, expectedRevision, fileName, kind, organizationId, requestId, resourceId});
    return uploadResults.next();
  }
  kit::Future<ResourceDocumentDownload> download(OrganizationId organizationId, ResourceId resourceId,
                                                 ResourceDocumentVersion version) override {
    // Of the version only its id is recorded; its other fields leave no trace in the call list.
    downloadCalls.push_back(organizationId.value() + "/" + resourceId.value() + "/" +
                            version.versionId.value());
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
  // The stores are shared between the providers and the test, which scripts results and reads
  // calls through these members after the overrides are handed over. Assigning a new pointer after
  // overrides() would not reach the bindings already made.
  std::shared_ptr<FakeResourceStore> resources = std::make_shared<FakeResourceStore>();
  std::shared_ptr<FakeResourceDocumentStore> documents = std::make_shared<FakeResourceDocumentStore>();
  std::shared_ptr<std::vector<ResourceScope>> resourceDenials =
      std::make_shared<std::vector<ResourceScope>>();

  std::vector<kit::Override> overrides() {
    // The qualified name is needed, since a plain overrides() would call this same function
    // without end. The resource bindings are appended to the projects ones.
    std::vector<kit::Override> all = projects::testing::ProjectTestSources::overrides();
    // The provider holds a pointer to the interface, so the fake's pointer is cast up; both
    // pointers own the same object.
    all.push_back(
        resourceStoreProvider.overrideWithValue(std::static_pointer_cast<ResourceStore>(resources)));
    all.push_back(resourceDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<ResourceDocumentStore>(documents)));
    // The hook captures its own copy of the shared pointer and not this, so it can still record
    // after the sources object is gone.
    all.push_back(resourceDenialReporterProvider.overrideWithValue(ResourceScopeHook(
        [denials = resourceDenials](const ResourceScope& scope) { denials->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::resources::testing
