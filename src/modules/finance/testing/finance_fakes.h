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
#include "src/organizations/testing/module_access_test_sources.h"

namespace talvaris::finance::testing {

inline constexpr const char* kCustomerParty = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

// `role` in `org` ("customer": a customer-portal membership).
inline PlatformContext financeContext(const std::string& role, const std::string& org = kOrg) {
  return talvaris::testing::actingContext(role, org, kCustomerParty);
}

class FakeFinanceStore final : public FinanceStore {
 public:
  struct DocumentsCall {
    OrganizationId organizationId;
    std::optional<FinanceDocumentId> afterId;
    std::optional<FinanceTarget> target;
  };
  struct WriteCall {
    std::string operation;  // "saveDraft", "link" or a provider operation
    kit::Json input;        // the fields, the target, or the operation's input
    std::string requestId;
  };

  kit::Future<std::vector<FinanceConnection>> connections(OrganizationId organizationId) override {
    connectionsCalls.push_back(organizationId.value());
    if (connectionsResults.empty() && connectionsFallback)
      return kit::Future<std::vector<FinanceConnection>>::ready(*connectionsFallback);
    return next(connectionsResults);
  }
  kit::Future<FinancePageResult> documents(OrganizationId organizationId,
                                           std::optional<FinanceDocumentId> afterId,
                                           std::optional<FinanceTarget> target) override {
    documentsCalls.push_back({organizationId, afterId, target});
    if (documentsResults.empty() && documentsFallback)
      return kit::Future<FinancePageResult>::ready(*documentsFallback);
    return next(documentsResults);
  }
  kit::Future<FinanceDocument> saveDraft(OrganizationId, FinanceConnection, std::optional<FinanceDocument>,
                                         kit::Json fields, PartyRef, std::string requestId) override {
    writes.push_back({"saveDraft", fields, requestId});
    return next(saveResults);
  }
  kit::Future<void> link(OrganizationId, FinanceDocument, FinanceTarget target,
                         std::string requestId) override {
    writes.push_back({"link", target.toJson(), requestId});
    return next(linkResults);
  }
  kit::Future<kit::Json> providerOperation(OrganizationId, std::string operation, kit::Json input,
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

struct FinanceTestSources : talvaris::testing::ModuleAccessTestSources {
  FinanceTestSources() : ModuleAccessTestSources(financeContext("owner")) {}

  std::shared_ptr<FakeFinanceStore> store = std::make_shared<FakeFinanceStore>();
  std::shared_ptr<std::vector<FinanceScope>> denials = std::make_shared<std::vector<FinanceScope>>();

  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = accessOverrides();
    all.push_back(financeStoreProvider.overrideWithValue(std::static_pointer_cast<FinanceStore>(store)));
    all.push_back(financeDenialReporterProvider.overrideWithValue(
        FinanceScopeHook([denials = denials](const FinanceScope& scope) { denials->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::finance::testing
