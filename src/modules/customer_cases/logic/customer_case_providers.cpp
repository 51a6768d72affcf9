// The customer cases' providers and the read guard.
#include "src/modules/customer_cases/logic/customer_case_providers.h"

#include <set>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customer_cases/logic/customer_cases_definitions.h"
#include "src/modules/customer_cases/model/customer_case_capabilities.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::customer_cases {
namespace {

// Serves customer cases to screens through three auto-disposed page loaders, a synchronous write
// permission and two functions that turn errors into text keys. Loaders are keyed by a scope
// record: caseRequire checks access for that scope, caseOrganizationOf takes the organization out
// of it, and the store's answer is compared with the key before it is handed on. Refusals are
// CustomerCaseFailure codes such as "stale" and "denied", while a record with the wrong ids is a
// FormatError. The scope is tested again after a suspension, since the acting organization can
// change while a load waits.
[[noreturn]] void failWith(const char* code) {
  throw CustomerCaseFailure(code);
}

// The mounted test comes first, so the short circuit keeps scopeRecordIsCurrent from using a ref
// that is no longer mounted.
bool loadWanted(const kit::Ref& ref, const ScopeRecord& scope) {
  return ref.mounted() && scopeRecordIsCurrent(ref, scope);
}

// Each loader: the guard, one store call, then the result only while the load is wanted and current.
kit::Future<CasePage<CustomerCase>> loadCases(kit::Ref ref, CaseListKey key) {
  // Watched before the first co_await, so the dependency is registered up front and nothing has to
  // be watched after the guard, when ref may be unmounted.
  std::shared_ptr<CustomerCaseStore> store = ref.watch(customerCaseStoreProvider);
  kit::Future<void> guard = caseRequire(ref, key.scope, [ref] { return ref.mounted(); });
  co_await guard;
  const OrganizationId organizationId = caseOrganizationOf(key.scope);
  CasePage<CustomerCase> page = co_await store->list(organizationId, key.customerId, key.afterId);
  // The scope may have changed during the store call, so a well-formed page of the former
  // organization is dropped here. Being tested before the ids, "stale" wins over a mismatch.
  if (!loadWanted(ref, key.scope)) failWith("stale");
  for (const CustomerCase& item : page.items) {
    // The customer is compared only when the key names one; without it, cases of different
    // customers in the organization pass. One foreign record rejects the whole page.
    if (item.organizationId() != organizationId || (key.customerId && item.customerId() != *key.customerId))
      throw kit::FormatError("Case scope mismatch");
  }
  co_return page;
}

kit::Future<CaseDetail> loadDetail(kit::Ref ref, CaseDetailKey key) {
  std::shared_ptr<CustomerCaseStore> store = ref.watch(customerCaseStoreProvider);
  kit::Future<void> guard = caseRequire(ref, key.scope, [ref] { return ref.mounted(); });
  co_await guard;
  const OrganizationId organizationId = caseOrganizationOf(key.scope);
  CaseDetail detail = co_await store->get(organizationId, key.id, key.afterId);
  if (!loadWanted(ref, key.scope)) failWith("stale");
  // Both ids must match: a case of the right organization but with another id is refused too.
  if (detail.item.organizationId() != organizationId || detail.item.id() != key.id)
    throw kit::FormatError("Case scope mismatch");
  co_return detail;
}

kit::Future<CasePage<CaseDocument>> loadDocuments(kit::Ref ref, CaseDocumentsKey key) {
  std::shared_ptr<CaseDocumentStore> store = ref.watch(caseDocumentStoreProvider);
  kit::Future<void> guard = caseRequire(ref, key.scope, [ref] { return ref.mounted(); });
  co_await guard;
  const OrganizationId organizationId = caseOrganizationOf(key.scope);
  CasePage<CaseDocument> page = co_await store->list(organizationId, key.id, key.afterId);
  if (!loadWanted(ref, key.scope)) failWith("stale");
  for (const CaseDocument& document : page.items) {
    // An empty page passes, as there is no record to compare.
    if (document.organizationId != organizationId || document.caseIdValue != key.id)
      throw kit::FormatError("Document scope mismatch");
  }
  co_return page;
}

}  // namespace

std::size_t CaseListKeyHash::operator()(const CaseListKey& key) const {
  // An absent id is hashed as an empty string, which keeps the first page hashable. Key equality
  // compares the optionals themselves, so a shared hash never merges two keys.
  return kit::hashValues(key.afterId ? key.afterId->value() : std::string(),
                         key.customerId ? key.customerId->value() : std::string(),
                         ScopeRecordHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<CustomerCaseStore>> customerCaseStoreProvider =
    kit::Provider<std::shared_ptr<CustomerCaseStore>>([](kit::Ref&) -> std::shared_ptr<CustomerCaseStore> {
      // Thrown from the create callback, so a missing binding shows at the first read and not at
      // static initialisation.
      throw kit::StateError("CustomerCaseStore requires product binding");
    }).named("customerCaseStoreProvider");

const kit::Provider<std::shared_ptr<CaseDocumentStore>> caseDocumentStoreProvider =
    kit::Provider<std::shared_ptr<CaseDocumentStore>>([](kit::Ref&) -> std::shared_ptr<CaseDocumentStore> {
      throw kit::StateError("CaseDocumentStore binding missing");
    }).named("caseDocumentStoreProvider");

// Watches the acting context and the session epoch, then awaits module access and, for anyone but
// a customer, the person's rights. After each await the scope is tested before the answer is used,
// so a switch of organization during the wait gives "stale" even if the decision is a refusal.
kit::Future<void> caseRequire(kit::Ref ref, ScopeRecord scope, std::function<bool()> alive) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  if (!alive() || !ref.mounted() || !scopeRecordIsCurrent(ref, scope)) failWith("stale");
  const std::optional<MembershipRole> role = scope.role();
  // Must precede the rights lookup below, which dereferences the fingerprint.
  if (!scope.snapshot.fingerprint) failWith("denied");
  kit::Future<ModuleAccessDecision> access =
      ref.watch(currentModuleAccessProvider(customerCasesModuleKey()).future());
  // Stays empty for a customer, for whom module access alone decides. A scope without a role
  // compares unequal to customer and so goes through the rights check. The watch is made before
  // the first co_await, while ref is known to be mounted.
  std::optional<kit::Future<CapabilityRights>> rights;
  if (role != MembershipRole::customer) rights = watchCurrentPersonRightsIn(ref, *scope.snapshot.fingerprint);
  const ModuleAccessDecision decision = co_await access;
  if (!alive() || !ref.mounted() || !scopeRecordIsCurrent(ref, scope)) failWith("stale");
  if (!decision.isAllowed()) failWith("denied");
  if (!rights) co_return;
  const CapabilityRights granted = co_await *rights;
  if (!alive() || !ref.mounted() || !scopeRecordIsCurrent(ref, scope)) failWith("stale");
  if (!granted.canPerform(customer_cases::kViewCapability)) failWith("denied");
}

OrganizationId caseOrganizationOf(const ScopeRecord& scope) {
  // The pointer is tested and the id returned by copy, so the result does not depend on the
  // scope's lifetime.
  const OrganizationId* id = scope.organization();
  if (!id) failWith("denied");
  return *id;
}

// The callback hands ref and key to loadCases by value, because the coroutine suspends and must
// not hold references into the callback's arguments. The cursor is part of the key, so each page
// is an entry of its own.
const kit::FutureProvider<CasePage<CustomerCase>>::Family<CaseListKey, CaseListKeyHash>
    customerCasesProvider = kit::FutureProvider<CasePage<CustomerCase>>::family<CaseListKey, CaseListKeyHash>(
                                [](kit::Ref& ref, const CaseListKey& key) { return loadCases(ref, key); })
                                .named("customerCasesProvider")
                                .autoDispose();

const kit::FutureProvider<CaseDetail>::Family<CaseDetailKey, CasePartKeyHash<CaseMessageId>>
    customerCaseDetailProvider =
        kit::FutureProvider<CaseDetail>::family<CaseDetailKey, CasePartKeyHash<CaseMessageId>>(
            [](kit::Ref& ref, const CaseDetailKey& key) { return loadDetail(ref, key); })
            .named("customerCaseDetailProvider")
            .autoDispose();

const kit::FutureProvider<CasePage<CaseDocument>>::Family<CaseDocumentsKey, CasePartKeyHash<CaseDocumentId>>
    caseDocumentsProvider =
        kit::FutureProvider<CasePage<CaseDocument>>::family<CaseDocumentsKey,
                                                            CasePartKeyHash<CaseDocumentId>>(
            [](kit::Ref& ref, const CaseDocumentsKey& key) { return loadDocuments(ref, key); })
            .named("caseDocumentsProvider")
            .autoDispose();

const kit::Provider<bool>::Family<ScopeRecord, ScopeRecordHash> customerCaseCanWriteProvider =
    kit::Provider<bool>::family<ScopeRecord, ScopeRecordHash>([](kit::Ref& ref, const ScopeRecord& scope) {
      // The live scope and the module decision are both watched before the first return, so a
      // later change of either recomputes an answer that was false.
      const ScopeRecord live = watchScopeRecord(ref);
      const auto& decision = ref.watch(currentModuleAccessProvider(customerCasesModuleKey()));
      if (live != scope) return false;
      // Loading and errors count as no permission, and hasValue is tested before requireValue is
      // called.
      if (decision.isLoading() || decision.hasError() || !decision.hasValue() ||
          !decision.requireValue().isAllowed())
        return false;
      if (!scope.snapshot.fingerprint) return false;
      // Customers need no capability key; the scope and module checks above have already passed.
      if (scope.role() == MembershipRole::customer) return true;
      return watchCurrentPersonRightsNow(ref, *scope.snapshot.fingerprint, KeysRead::settled)
          .canPerform(customer_cases::kManageCapability);
    })
        .named("customerCaseCanWriteProvider")
        .autoDispose();

const kit::Provider<bool> customerCaseConversionAvailableProvider =
    kit::Provider<bool>([](kit::Ref&) { return false; }).named("customerCaseConversionAvailableProvider");

// The default is an empty std::function; calling it would throw std::bad_function_call, so a
// caller has to test it first.
const kit::Provider<CaseFileSaver> caseFileSaverProvider =
    kit::Provider<CaseFileSaver>([](kit::Ref&) { return CaseFileSaver(); }).named("caseFileSaverProvider");

std::string caseDocumentErrorKey(std::exception_ptr error) {
  // Codes outside this set are replaced: "denied" becomes "fileUnconfirmed" here, while
  // caseErrorKey returns it unchanged.
  static const std::set<std::string> shown = {"fileAuth",         "fileDenied",        "fileConflict",
                                              "fileQuotaMissing", "fileQuotaExceeded", "fileUnverified",
                                              "fileInvalid",      "fileInput",         "stale"};
  // Rethrowing a null exception_ptr is undefined, so the case without an error is answered before
  // the try.
  if (!error) return "fileUnconfirmed";
  try {
    std::rethrow_exception(error);
  } catch (const CustomerCaseFailure& failure) {
    // An unlisted code leaves the handler without returning and reaches the fallback at the end.
    if (shown.count(failure.code()) != 0) return failure.code();
  } catch (...) {
  }
  return "fileUnconfirmed";
}

std::string caseErrorKey(std::exception_ptr error) {
  if (!error) return "loadFailed";
  try {
    std::rethrow_exception(error);
  } catch (const CustomerCaseFailure& failure) {
    return failure.code();
  } catch (...) {
  }
  return "loadFailed";
}

}  // namespace talvaris::customer_cases
