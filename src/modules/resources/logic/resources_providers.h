// The resources module's data side: the two store ports (bound by the composition), the read providers
// of a page, one resource, its links, the resources linked to a project or worker and a resource's
// documents, the write and service-create permissions and the denial reporter. Every read is keyed by a
// scope (ScopeRecord), refuses without a call unless the module is allowed and the person may
// "resources.view", checks after each await that it is still wanted and current (else
// StaleActiveOrganizationContextException), refuses replies of other organizations ("Resource scope
// mismatch") and reports a denial while the scope is current.
//
//   const auto& page = ref.watch(resourcePagesProvider({.kind = ResourceKind::vehicle, .scope = scope}));
//   const bool canEdit = ref.watch(resourceCanWriteProvider({.archive = false, .scope = scope}));
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/resources/data/resource_store.h"
#include "src/organizations/scope_record.h"

namespace talvaris::resources {

using ResourceScope = ScopeRecord;

// Unbound: StateError "ResourceStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<ResourceStore>> resourceStoreProvider;
// Unbound: StateError "ResourceDocumentStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<ResourceDocumentStore>> resourceDocumentStoreProvider;

struct ResourcePageKey {
  std::optional<ResourceId> afterId{};
  bool archived = false;
  std::optional<ResourceKind> kind{};
  std::string query{};
  ResourceScope scope{};
  friend bool operator==(const ResourcePageKey&, const ResourcePageKey&) = default;
};
struct ResourcePageKeyHash {
  std::size_t operator()(const ResourcePageKey& key) const;
};

// Also the key of a resource's links.
struct ResourceDetailsKey {
  OrganizationId organizationId;
  ResourceId resourceId;
  ResourceScope scope{};
  friend bool operator==(const ResourceDetailsKey&, const ResourceDetailsKey&) = default;
};
struct ResourceDetailsKeyHash {
  std::size_t operator()(const ResourceDetailsKey& key) const;
};

struct ReferencedResourcesKey {
  ResourceLinkTarget target;
  ResourceScope scope{};
  friend bool operator==(const ReferencedResourcesKey&, const ReferencedResourcesKey&) = default;
};
struct ReferencedResourcesKeyHash {
  std::size_t operator()(const ReferencedResourcesKey& key) const;
};

struct ResourceWriteKey {
  bool archive = false;
  ResourceScope scope{};
  friend bool operator==(const ResourceWriteKey&, const ResourceWriteKey&) = default;
};
struct ResourceWriteKeyHash {
  std::size_t operator()(const ResourceWriteKey& key) const;
};

struct ResourceDocumentsKey {
  std::optional<ResourceDocumentId> afterId{};
  bool includeArchived = false;
  ResourceId resourceId;
  ResourceScope scope{};
  friend bool operator==(const ResourceDocumentsKey&, const ResourceDocumentsKey&) = default;
};
struct ResourceDocumentsKeyHash {
  std::size_t operator()(const ResourceDocumentsKey& key) const;
};

extern const kit::FutureProvider<ResourcePage>::Family<ResourcePageKey, ResourcePageKeyHash>
    resourcePagesProvider;
// A key of another organization than the scope's: WriteFailure denied without a call.
extern const kit::FutureProvider<ResourceRecord>::Family<ResourceDetailsKey, ResourceDetailsKeyHash>
    resourceDetailsProvider;
// Waits for the resource's details (their read checks apply, and the links reload with them).
extern const kit::FutureProvider<std::vector<ResourceLink>>::Family<ResourceDetailsKey,
                                                                    ResourceDetailsKeyHash>
    resourceLinksProvider;
// Denials here are not reported.
extern const kit::FutureProvider<std::vector<ResourceRecord>>::Family<ReferencedResourcesKey,
                                                                      ReferencedResourcesKeyHash>
    referencedResourcesProvider;
// Waits for the resource's details; a document of another organization or resource: "Invalid documents
// scope".
extern const kit::FutureProvider<ResourceDocumentPage>::Family<ResourceDocumentsKey, ResourceDocumentsKeyHash>
    resourceDocumentsProvider;

// Whether the person may edit (archive false: "resources.manage") or archive and restore
// ("resources.archive") now: false for a stale scope and while the module decision loads or failed.
extern const kit::Provider<bool>::Family<ResourceWriteKey, ResourceWriteKeyHash> resourceCanWriteProvider;
// Whether a new resource may be service-specialized: the devices module allowed and "devices.manage".
extern const kit::Provider<bool>::Family<ResourceScope, ScopeRecordHash> resourceServiceCreateAllowedProvider;

// Reports an authorization denial for the scope's epoch and snapshot, so that capabilities are read again.
using ResourceScopeHook = std::function<void(const ResourceScope&)>;
extern const kit::Provider<ResourceScopeHook> resourceDenialReporterProvider;

}  // namespace talvaris::resources
