// Test-only: a scripted FinanceStore (each call takes the next prepared answer, a held completer or a
// ready value; no answer left: the load's fallback, else FinanceFailure "unconfirmed") and the settable
// sources a finance test controls: the acting context, capability keys, module access (optionally held
// loading), the store and the denial reports.
//
//   talvaris::finance::testing::FinanceTestSources sources;
//   sources.store->documentsResults.push_back(kit::Future<FinancePageResult>::ready(page));
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/state/provider.h"
#include "src/modules/finance/logic/finance_providers.h"
#include "src/modules/finance/testing/finance_json.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::finance::testing {

inline constexpr const char* kCustomerParty = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

// `role` in `org` ("customer": a customer-portal membership).
inline PlatformContext financeContext(const std::string& role, const std::string& org = kOrg) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId organization = OrganizationId::require(org);
  std::optional<OrganizationAccessScope> scope;
  if (role == "customer") scope = OrganizationAccessScope(kCustomerParty);
  return PlatformContext(identity, {{organization, role, true, scope}}, organization);
}

class FakeFinanceStore final : public FinanceStore {
 public:
  struct DocumentsCall {
    std::string organizationId;
    std::optional<std::string> afterId;
    std::optional<FinanceTarget> target;
  };
  struct WriteCall {
    std::string operation;  // "saveDraft", "link" or a provider operation
    kit::Json input;        // the fields, the target, or the operation's input
    std::string requestId;
  };

  kit::Future<std::vector<FinanceConnection>> connections(std::string organizationId) override {
    connectionsCalls.push_back(organizationId);
    if (connectionsResults.empty() && connectionsFallback)
      return kit::Future<std::vector<FinanceConnection>>::ready(*connectionsFallback);
    return next(connectionsResults);
  }
  kit::Future<FinancePageResult> documents(std::string organizationId, std::optional<std::string> afterId,
                                           std::optional<FinanceTarget> target) override {
    documentsCalls.push_back({organizationId, afterId, target});
    if (documentsResults.empty() && documentsFallback)
      return kit::Future<FinancePageResult>::ready(*documentsFallback);
    return next(documentsResults);
  }
  kit::Future<FinanceDocument> saveDraft(std::string, FinanceConnection, std::optional<FinanceDocument>,
                                         kit::Json fields, PartyRef, std::string requestId) override {
    writes.push_back({"saveDraft", fields, requestId});
    return next(saveResults);
  }
  kit::Future<void> link(std::string, FinanceDocument, FinanceTarget target, std::string requestId) override {
    writes.push_back({"link", target.toJson(), requestId});
    return next(linkResults);
  }
  kit::Future<kit::Json> providerOperation(std::string, std::string operation, kit::Json input,
                                           std::string requestId) override {
    writes.push_back({operation, input, requestId});
    return next(operationResults);
  }

  std::deque<kit::Future<std::vector<FinanceConnection>>> connectionsResults;
  std::deque<kit::Future<FinancePageResult>> documentsResults;
  std::deque<kit::Future<FinanceDocument>> saveResults;
  std::deque<kit::Future<void>> linkResults;
  std::deque<kit::Future<kit::Json>> operationResults;
  // Answers of the two loads once their queues are empty (none: "unconfirmed").
  std::optional<std::vector<FinanceConnection>> connectionsFallback;
  std::optional<FinancePageResult> documentsFallback;
  std::vector<std::string> connectionsCalls;
  std::vector<DocumentsCall> documentsCalls;
  std::vector<WriteCall> writes;

 private:
  template <class T>
  static kit::Future<T> next(std::deque<kit::Future<T>>& results) {
    if (results.empty())
      return kit::Future<T>::failed(std::make_exception_ptr(FinanceFailure("unconfirmed")));
    kit::Future<T> result = results.front();
    results.pop_front();
    return result;
  }
};

struct FinanceTestSources {
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(financeContext("owner")); }};
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  kit::StateProvider<bool> moduleAllowed{[](kit::Ref&) { return true; }};
  // While set, the module decision stays loading until the test completes it.
  std::shared_ptr<std::optional<kit::Completer<ModuleAccessDecision>>> heldAccess =
      std::make_shared<std::optional<kit::Completer<ModuleAccessDecision>>>();
  std::shared_ptr<FakeFinanceStore> store = std::make_shared<FakeFinanceStore>();
  std::shared_ptr<std::vector<FinanceScope>> denials = std::make_shared<std::vector<FinanceScope>>();

  std::vector<kit::Override> overrides() {
    return {activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                [this](kit::Ref& ref) { return kit::Future<std::set<std::string>>::ready(ref.watch(keys)); }),
            currentModuleAccessProvider.overrideWith([this](kit::Ref& ref, const ModuleKey&) {
              const bool allowed = ref.watch(moduleAllowed);
              if (*heldAccess) return (*heldAccess)->future();
              return kit::Future<ModuleAccessDecision>::ready(
                  allowed ? ModuleAccessDecision::allowed()
                          : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
            }),
            financeStoreProvider.overrideWithValue(std::static_pointer_cast<FinanceStore>(store)),
            financeDenialReporterProvider.overrideWithValue(FinanceScopeHook(
                [denials = denials](const FinanceScope& scope) { denials->push_back(scope); }))};
  }
};

}  // namespace talvaris::finance::testing
