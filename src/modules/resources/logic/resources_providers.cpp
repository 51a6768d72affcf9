// The resource loaders, their read guard and the write guards.
#include "src/modules/resources/logic/resources_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/resources/model/resource_capabilities.h"
#include "src/modules/resources/model/resources_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/scoped_module_read.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::resources {
namespace {

// Builds the rules anew on each call, so a loader may change its own copy, as loadReferenced does.
// `denial` and `isDenial` have to name the same outcome: the error made for a refused read must
// also be recognized as a denial. The reporter is looked up only when a denial is to be reported.
ScopedModuleReadRules readRules() {
  return {
      .module = resourcesModuleKey(),
      .rights = {std::string(kViewCapability)},
      .denial = [] { return std::make_exception_ptr(WriteFailure(WriteOutcome::denied)); },
      .isDenial = [](const std::exception_ptr& error) { return isWriteFailure(error, WriteOutcome::denied); },
      .reportDenial = [](const kit::Ref& ref,
                         const ResourceScope& scope) { ref.read(resourceDenialReporterProvider)(scope); }};
}

// One foreign record refuses the whole reply; the rest is not passed on in part. An empty list
// passes.
void requireRowsOf(const OrganizationId& organizationId, const std::vector<ResourceRecord>& records) {
  for (const ResourceRecord& record : records) {
    if (record.organizationId != organizationId) throw kit::FormatError("Resource scope mismatch");
  }
}

// An ordinary function, not a coroutine: it returns while the read may still be under way. The
// callbacks therefore hold the key by copy, since a reference to the parameter would dangle by the
// time they run.
kit::Future<ResourcePage> loadPage(kit::Ref ref, ResourcePageKey key) {
  ScopedModuleLoad<ResourcePage, ResourceStore> load{.rules = readRules(), .store = &resourceStoreProvider};
  load.read = [key](ResourceStore& store) {
    // The organization comes from the scope, as the page key has no organization of its own that
    // could disagree with it.
    return store.list(key.afterId, key.archived, key.kind, scopeOrganization(key.scope), key.query);
  };
  load.check = [key](const ResourcePage& page) { requireRowsOf(scopeOrganization(key.scope), page.items); };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

// The key names an organization besides the scope's, so the two are compared before the store is
// asked and the reply is compared with the key afterwards.
kit::Future<ResourceRecord> loadDetails(kit::Ref ref, ResourceDetailsKey key) {
  ScopedModuleLoad<ResourceRecord, ResourceStore> load{.rules = readRules(), .store = &resourceStoreProvider};
  load.read = [key](ResourceStore& store) {
    // Thrown before the store is touched, with the outcome that the rules' `isDenial` recognizes.
    // Without it, a key could ask for another organization's resource under this scope.
    if (!scopeRecordHolds(key.scope, key.organizationId)) throw WriteFailure(WriteOutcome::denied);
    return store.get(key.organizationId, key.resourceId);
  };
  load.check = [key](const ResourceRecord& record) {
    // The id is compared too: a reply with resource 2 when 1 was asked is refused even if the
    // organization is right.
    if (record.organizationId != key.organizationId || record.id != key.resourceId)
      throw kit::FormatError("Resource scope mismatch");
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

// A coroutine, so the ref and the key are taken by value: the copies live in its frame across each
// suspension. An error of the details leaves through the first co_await, and the links are then
// never asked for.
kit::Future<std::vector<ResourceLink>> loadLinks(kit::Ref ref, ResourceDetailsKey key) {
  (void)co_await ref.watch(resourceDetailsProvider(key).future());
  // The acting organization may have changed while the details were awaited. A scope that is no
  // longer current ends the load before the store is called.
  requireScopeRecordCurrent(ref, key.scope);
  // The shared pointer is held in the coroutine frame, so the store outlives the await even if the
  // provider is rebuilt meanwhile.
  std::shared_ptr<ResourceStore> store = ref.watch(resourceStoreProvider);
  std::vector<ResourceLink> links = co_await store->links(key.organizationId, key.resourceId);
  // Checked again because the call was another suspension: links that arrive after a switch must
  // not be delivered.
  requireScopeRecordCurrent(ref, key.scope);
  co_return links;
}

// Referenced resources show beside another module's record: their refusals go unreported.
kit::Future<std::vector<ResourceRecord>> loadReferenced(kit::Ref ref, ReferencedResourcesKey key) {
  ScopedModuleReadRules rules = readRules();
  // Clears the hook in this copy only; the page and details loaders still report. The caller still
  // receives the refusal itself.
  rules.reportDenial = nullptr;
  ScopedModuleLoad<std::vector<ResourceRecord>, ResourceStore> load{.rules = std::move(rules),
                                                                    .store = &resourceStoreProvider};
  load.read = [key](ResourceStore& store) {
    return store.forTarget(key.target, scopeOrganization(key.scope));
  };
  // Each record has to belong to the scope's organization, whichever project or worker it is
  // linked to.
  load.check = [key](const std::vector<ResourceRecord>& records) {
    requireRowsOf(scopeOrganization(key.scope), records);
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

// Follows the same path as the links, the resource first and then its own store, but refuses a
// scope without a fingerprint with the documents' own failure type.
kit::Future<ResourceDocumentPage> loadDocuments(kit::Ref ref, ResourceDocumentsKey key) {
  // Stands before the first check that can throw, so that a load refused there has already begun
  // to watch the context.
  watchScopedModuleContext(ref);
  if (!key.scope.snapshot.fingerprint) throw ResourceDocumentFailure("resource_documents.access_denied");
  const OrganizationId organizationId = scopeOrganization(key.scope);
  // The organization is taken from the scope once and then used for the details key, the store
  // call and the check of the rows, so the three cannot differ.
  ResourceDetailsKey details{
      .organizationId = organizationId, .resourceId = key.resourceId, .scope = key.scope};
  (void)co_await ref.watch(resourceDetailsProvider(details).future());
  requireScopeRecordCurrent(ref, key.scope);
  std::shared_ptr<ResourceDocumentStore> store = ref.watch(resourceDocumentStoreProvider);
  ResourceDocumentPage page =
      co_await store->list(key.afterId, key.includeArchived, organizationId, key.resourceId);
  // Comes before the rows are checked, so a reply that arrives after a switch counts as stale and
  // not as malformed.
  requireScopeRecordCurrent(ref, key.scope);
  for (const ResourceDocument& document : page.items) {
    // Both fields matter: a document of the right organization that belongs to another resource is
    // refused as well, and with it the whole page.
    if (document.organizationId != organizationId || document.resourceId != key.resourceId)
      throw kit::FormatError("Invalid documents scope");
  }
  co_return page;
}

}  // namespace

// Hashes the same fields that the key's equality compares, so equal keys get equal hashes. A field
// added to the key belongs here too, or keys that differ only in it will collide. An absent kind
// is hashed as -1.
std::size_t ResourcePageKeyHash::operator()(const ResourcePageKey& key) const {
  return kit::hashValues(key.afterId, key.archived, key.kind ? static_cast<int>(*key.kind) : -1, key.query,
                         ScopeRecordHash{}(key.scope));
}

std::size_t ResourceDetailsKeyHash::operator()(const ResourceDetailsKey& key) const {
  return kit::hashValues(key.organizationId, key.resourceId, ScopeRecordHash{}(key.scope));
}

// The namespace is hashed along with the id text, so a project and a worker with the same id text
// do not collide by design. The string_view has it hashed by its characters.
std::size_t ReferencedResourcesKeyHash::operator()(const ReferencedResourcesKey& key) const {
  return kit::hashValues(std::string_view(key.target.namespaceName()), key.target.idText(),
                         ScopeRecordHash{}(key.scope));
}

// The flag is part of the key, so one scope has two separate answers, one for managing and one for
// archiving.
std::size_t ResourceWriteKeyHash::operator()(const ResourceWriteKey& key) const {
  return kit::hashValues(key.archive, ScopeRecordHash{}(key.scope));
}

std::size_t ResourceDocumentsKeyHash::operator()(const ResourceDocumentsKey& key) const {
  return kit::hashValues(key.afterId, key.includeArchived, key.resourceId, ScopeRecordHash{}(key.scope));
}

// The return type is spelled out because a lambda that only throws would be deduced to return
// void. Until a store is bound, a read fails with the name of the missing binding instead of
// yielding a null pointer.
const kit::Provider<std::shared_ptr<ResourceStore>> resourceStoreProvider =
    kit::Provider<std::shared_ptr<ResourceStore>>([](kit::Ref&) -> std::shared_ptr<ResourceStore> {
      throw kit::StateError("ResourceStore must be bound by product composition");
    }).named("resourceStoreProvider");

// Bound separately from the resource store: with only that one bound, resources load and documents
// fail here.
const kit::Provider<std::shared_ptr<ResourceDocumentStore>> resourceDocumentStoreProvider =
    kit::Provider<std::shared_ptr<ResourceDocumentStore>>([](kit::Ref&)
                                                              -> std::shared_ptr<ResourceDocumentStore> {
      throw kit::StateError("ResourceDocumentStore must be bound by product composition");
    }).named("resourceDocumentStoreProvider");

// The callback receives the ref and the key by reference, while loadPage takes copies, which the
// load needs after the callback has returned.
const kit::FutureProvider<ResourcePage>::Family<ResourcePageKey, ResourcePageKeyHash> resourcePagesProvider =
    kit::FutureProvider<ResourcePage>::family<ResourcePageKey, ResourcePageKeyHash>(
        [](kit::Ref& ref, const ResourcePageKey& key) { return loadPage(ref, key); })
        .named("resourcePagesProvider")
        .autoDispose();

// Also the gate for links and documents: both loaders await this provider before they ask their
// own store.
const kit::FutureProvider<ResourceRecord>::Family<ResourceDetailsKey, ResourceDetailsKeyHash>
    resourceDetailsProvider =
        kit::FutureProvider<ResourceRecord>::family<ResourceDetailsKey, ResourceDetailsKeyHash>(
            [](kit::Ref& ref, const ResourceDetailsKey& key) { return loadDetails(ref, key); })
            .named("resourceDetailsProvider")
            .autoDispose();

// Uses the key type of the details, so loadLinks can pass its key on unchanged.
const kit::FutureProvider<std::vector<ResourceLink>>::Family<ResourceDetailsKey, ResourceDetailsKeyHash>
    resourceLinksProvider =
        kit::FutureProvider<std::vector<ResourceLink>>::family<ResourceDetailsKey, ResourceDetailsKeyHash>(
            [](kit::Ref& ref, const ResourceDetailsKey& key) { return loadLinks(ref, key); })
            .named("resourceLinksProvider")
            .autoDispose();

const kit::FutureProvider<std::vector<ResourceRecord>>::Family<ReferencedResourcesKey,
                                                               ReferencedResourcesKeyHash>
    referencedResourcesProvider =
        kit::FutureProvider<std::vector<ResourceRecord>>::family<ReferencedResourcesKey,
                                                                 ReferencedResourcesKeyHash>(
            [](kit::Ref& ref, const ReferencedResourcesKey& key) { return loadReferenced(ref, key); })
            .named("referencedResourcesProvider")
            .autoDispose();

const kit::FutureProvider<ResourceDocumentPage>::Family<ResourceDocumentsKey, ResourceDocumentsKeyHash>
    resourceDocumentsProvider =
        kit::FutureProvider<ResourceDocumentPage>::family<ResourceDocumentsKey, ResourceDocumentsKeyHash>(
            [](kit::Ref& ref, const ResourceDocumentsKey& key) { return loadDocuments(ref, key); })
            .named("resourceDocumentsProvider")
            .autoDispose();

const kit::Provider<bool>::Family<ResourceWriteKey, ResourceWriteKeyHash> resourceCanWriteProvider =
    kit::Provider<bool>::family<ResourceWriteKey, ResourceWriteKeyHash>(
        [](kit::Ref& ref, const ResourceWriteKey& key) {
          // The two rights do not imply each other here: a person with only the archive right gets
          // true for `archive` and false for editing.
          return watchScopedModuleWrite(ref, key.scope, resourcesModuleKey(),
                                        std::string(key.archive ? kArchiveCapability : kManageCapability));
        })
        .named("resourceCanWriteProvider")
        .autoDispose();

const kit::Provider<bool>::Family<ResourceScope, ScopeRecordHash> resourceServiceCreateAllowedProvider =
    kit::Provider<bool>::family<ResourceScope, ScopeRecordHash>(
        [](kit::Ref& ref, const ResourceScope& scope) {
          // The live scope and the module decision are both watched before the first return, so an
          // early false is still computed again when either of them changes.
          const ResourceScope live = watchScopeRecord(ref);
          const auto& decision = ref.watch(currentModuleAccessProvider(module_keys::devices()));
          // A key made before a switch of organization answers false and is not judged by the
          // rights of the new context.
          if (live != scope) return false;
          // A decision that is reloading may still carry its previous value, so having a value is
          // not enough. `requireValue` is reached only after `hasValue` has passed.
          if (!decision.hasValue() || decision.isLoading() || !decision.requireValue().isAllowed())
            return false;
          // The fingerprint is dereferenced just below, so a scope without one must be turned away
          // first.
          if (!scope.snapshot.fingerprint || !scope.role()) return false;
          // Asks for the manage right of the devices module; the rights on resources play no part
          // in this answer.
          return watchCurrentPersonRightsNow(ref, *scope.snapshot.fingerprint, KeysRead::latest)
              .canPerform(devices::kManageCapability);
        })
        .named("resourceServiceCreateAllowedProvider")
        .autoDispose();

const kit::Provider<ResourceScopeHook> resourceDenialReporterProvider =
    kit::Provider<ResourceScopeHook>([](kit::Ref& ref) -> ResourceScopeHook {
      // The hook captures the ref by value because it is called after this callback has returned.
      return
          [ref](const ResourceScope& scope) { reportOrganizationOperationAuthorizationDenied(ref, scope); };
    }).named("resourceDenialReporterProvider");

}  // namespace talvaris::resources
