// The customer card's providers.
#include "src/modules/customers/ui/customer_card_providers.h"

#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::customers {
namespace {

// Reads a card, and pages of its records, for one fixed scope, and gives up with an exception once
// that scope is no longer the current one. The card goes through the checks in order of
// dependence: context and sign-in, module access, the person's rights, and then the store. A page
// waits for the card first, so it rests on the same checks and follows the card when that is read
// again. The write answer combines the same card with a capability. Errors from the store are
// reported as possible denials only while the scope still holds, and are then rethrown unchanged.
[[noreturn]] void stale() {
  throw StaleActiveOrganizationContextException();
}

// Set by the disposal hook; a computation tests it after each await.
struct Disposal {
  bool disposed = false;
};
// The flag is shared by the hook and the waiting computation, because either of them may outlive
// the other: disposal can happen during an await, and the computation may resume after it.
std::shared_ptr<Disposal> watchDisposal(kit::Ref& ref) {
  auto disposal = std::make_shared<Disposal>();
  ref.onDispose([disposal] { disposal->disposed = true; });
  return disposal;
}

// Rebuilds the scope record from its two parts, so that the report is tied to the context and
// sign-in under which the failed call was made.
void reportDenial(const kit::Ref& ref, std::exception_ptr error, int epoch,
                  const ActiveOrganizationContextSnapshot& snapshot) {
  reportThrownOrganizationOperationAuthorizationDenied(ref, error, ScopeRecord{epoch, snapshot});
}

// The ref and the scope are taken by value because this is a coroutine: the provider passes its
// key by reference, and the copies in the frame have to last across the awaits.
kit::Future<CustomerCardRead> readCard(kit::Ref ref, CustomerCardScope scope) {
  auto disposal = watchDisposal(ref);
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The missing fingerprint is tested first, since the role check at the end dereferences it. The
  // scope is compared with the watched values, so after a switch of context the old scope's
  // computation runs again and ends here.
  if (!snapshot.fingerprint || snapshot != scope.record.snapshot || epoch != scope.record.epoch ||
      !isOrganizationWorkspaceActor(snapshot.fingerprint->membershipRole))
    stale();
  const ActiveOrganizationContextFingerprint fingerprint = *snapshot.fingerprint;
  kit::Future<ModuleAccessDecision> access =
      ref.watch(currentModuleAccessProvider(customersModuleKey).future());
  const ModuleAccessDecision decision = co_await std::move(access);
  // Disposal is tested first, so a disposed computation throws without using its ref for the scope
  // check. The same order is kept after the later awaits.
  if (disposal->disposed || !decision.isAllowed() || !customerCardScopeIsCurrent(ref, scope)) stale();
  kit::Future<CapabilityRights> rightsRead = watchCurrentPersonRightsIn(ref, fingerprint);
  const CapabilityRights rights = co_await std::move(rightsRead);
  if (disposal->disposed || !customerCardScopeIsCurrent(ref, scope)) stale();
  // This comes before the store is touched, so a person without the view right causes no read at
  // all.
  if (!rights.canPerform(customers::kViewCapability)) stale();
  // Watched only for its effect, with the value thrown away: a new revision for this organization
  // makes the card be read again. The key includes the organization, so changes in another one do
  // not.
  DashboardModuleDataRevisionKey revisionKey{customersModuleKey, fingerprint.organizationId};
  (void)ref.watch(dashboardModuleDataRevisionProvider(revisionKey));
  std::shared_ptr<CustomerCardStore> store = ref.watch(customerCardStoreProvider);
  try {
    kit::Future<CustomerCardRead> read = store->read(scope.customerId, fingerprint.organizationId);
    CustomerCardRead card = co_await std::move(read);
    // The scope may have changed while the store was answering. This throw lands in the catch
    // below, where the same condition keeps it from being reported.
    if (disposal->disposed || !customerCardScopeIsCurrent(ref, scope)) stale();
    // Both ids are checked against what was asked for, so an answer about another customer or
    // organization becomes an error and is not shown.
    if (card.customer.id != scope.customerId || card.customer.serviceCompanyId != fingerprint.organizationId)
      throw kit::FormatError("Customer card scope mismatch");
    co_return card;
  } catch (...) {
    // The original exception is kept and rethrown, so whoever watches the provider sees the
    // store's own error and not a replacement.
    std::exception_ptr error = std::current_exception();
    if (!disposal->disposed && customerCardScopeIsCurrent(ref, scope))
      reportDenial(ref, error, epoch, snapshot);
    std::rethrow_exception(error);
  }
}

kit::Future<CustomerCardRecordsPage> readPage(kit::Ref ref, CustomerCardRecordsKey key) {
  auto disposal = watchDisposal(ref);
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  // This await stands outside the try: a failed card has already been through the reporting in
  // readCard, and its error passes on without a second report.
  kit::Future<CustomerCardRead> cardRead = ref.watch(customerCardReadProvider(key.scope).future());
  const CustomerCardRead card = co_await std::move(cardRead);
  if (disposal->disposed || !customerCardScopeIsCurrent(ref, key.scope)) stale();
  std::shared_ptr<CustomerCardStore> store = ref.watch(customerCardStoreProvider);
  try {
    // The customer and the organization come from the card that was read and checked, while the
    // key supplies the paging and the filter.
    CustomerCardRecordsQuery query{.afterId = key.afterId,
                                   .customerId = card.customer.id,
                                   .filter = key.filter,
                                   .historyBeforeId = key.historyBeforeId,
                                   .kind = key.kind,
                                   .organizationId = card.customer.serviceCompanyId};
    kit::Future<CustomerCardRecordsPage> records = store->records(std::move(query));
    CustomerCardRecordsPage page = co_await std::move(records);
    if (disposal->disposed || !customerCardScopeIsCurrent(ref, key.scope)) stale();
    co_return page;
  } catch (...) {
    std::exception_ptr error = std::current_exception();
    if (!disposal->disposed && customerCardScopeIsCurrent(ref, key.scope))
      reportDenial(ref, error, key.scope.record.epoch, key.scope.record.snapshot);
    std::rethrow_exception(error);
  }
}

// Everything is watched before the first return, so the answer is worked out again when any of
// these inputs changes, even if an earlier check has already said no.
bool canWrite(kit::Ref& ref, const CustomerCardWriteKey& key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  const bool mayWrite = ref.watch(currentPersonCanPerformProvider(
      key.archive ? customers::kArchiveCapability : customers::kManageCapability));
  const kit::AsyncValue<ModuleAccessDecision>& access =
      ref.watch(currentModuleAccessProvider(customersModuleKey));
  const kit::AsyncValue<CustomerCardRead>& card = ref.watch(customerCardReadProvider(key.scope));
  if (!customerCardScopeIsCurrent(ref, key.scope)) return false;
  const ModuleAccessDecision* decision = access.valueOrNull();
  // Loading and errors count as no, so a write is not offered on an access decision that is still
  // open.
  if (access.isLoading() || access.hasError() || decision == nullptr || !decision->isAllowed()) return false;
  const CustomerCardRead* read = card.valueOrNull();
  // A card that is being read again also gives false until the new answer arrives.
  if (card.isLoading() || card.hasError() || read == nullptr) return false;
  // Two separate rights are needed: the card's own flag and the person's capability. An owner
  // looking at a card with canArchive false gets no archive action, and neither does a member
  // without the archive capability on a card that allows it.
  if (!(key.archive ? read->canArchive : read->canManage)) return false;
  return mayWrite;
}

}  // namespace

std::size_t CustomerCardScopeHash::operator()(const CustomerCardScope& scope) const {
  return kit::hashValues(ScopeRecordHash()(scope.record), scope.customerId);
}
// An absent filter and an empty one hash alike, which is allowed: operator== still tells them
// apart, so they remain two keys.
std::size_t CustomerCardRecordsKeyHash::operator()(const CustomerCardRecordsKey& key) const {
  return kit::hashValues(CustomerCardScopeHash()(key.scope), static_cast<int>(key.kind),
                         key.afterId ? key.afterId->value() : std::string(), key.filter.value_or(""),
                         key.historyBeforeId.value_or(""));
}
std::size_t CustomerCardWriteKeyHash::operator()(const CustomerCardWriteKey& key) const {
  return kit::hashValues(CustomerCardScopeHash()(key.scope), key.archive);
}

bool customerCardScopeIsCurrent(const kit::Ref& ref, const CustomerCardScope& scope) {
  return scopeRecordIsCurrent(ref, scope.record);
}

const kit::FutureProvider<CustomerCardRead>::Family<CustomerCardScope, CustomerCardScopeHash>
    customerCardReadProvider =
        kit::FutureProvider<CustomerCardRead>::family<CustomerCardScope, CustomerCardScopeHash>(
            [](kit::Ref ref, const CustomerCardScope& scope) { return readCard(ref, scope); })
            .named("customerCardReadProvider")
            .autoDispose();

const kit::FutureProvider<CustomerCardRecordsPage>::Family<CustomerCardRecordsKey, CustomerCardRecordsKeyHash>
    customerCardRecordsProvider =
        kit::FutureProvider<CustomerCardRecordsPage>::family<CustomerCardRecordsKey,
                                                             CustomerCardRecordsKeyHash>(
            [](kit::Ref ref, const CustomerCardRecordsKey& key) { return readPage(ref, key); })
            .named("customerCardRecordsProvider")
            .autoDispose();

const kit::Provider<bool>::Family<CustomerCardWriteKey, CustomerCardWriteKeyHash>
    customerCardCanWriteProvider =
        kit::Provider<bool>::family<CustomerCardWriteKey, CustomerCardWriteKeyHash>(
            [](kit::Ref& ref, const CustomerCardWriteKey& key) { return canWrite(ref, key); })
            .named("customerCardCanWriteProvider")
            .autoDispose();

const kit::Provider<CustomerCardDenialReporter> customerCardAuthorizationDenialReporterProvider =
    kit::Provider<CustomerCardDenialReporter>([](kit::Ref& ref) -> CustomerCardDenialReporter {
      // The returned function keeps its own copy of the ref, because it is called after this
      // builder has returned. It takes the snapshot before the epoch, while reportDenial takes
      // them the other way round.
      kit::Ref held = ref;
      return [held](std::exception_ptr error, const ActiveOrganizationContextSnapshot& snapshot,
                    int authEpoch) { reportDenial(held, error, authEpoch, snapshot); };
    }).named("customerCardAuthorizationDenialReporterProvider");

}  // namespace talvaris::customers
