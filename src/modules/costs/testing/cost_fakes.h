// Test-only: an in-memory costs store (both ports) that records every call and answers from scripted
// results, and the sources that put a test in one organization with a role, capability keys and module
// access, recording the denial reports and the cost-change calls.
//
//   talvaris::costs::testing::CostTestSources sources;
//   sources.costs->listResults.push(talvaris::costs::testing::costPageOf({costOf(1)}));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/testing/cost_json.h"
#include "src/modules/projects/testing/project_fakes.h"

namespace talvaris::costs::testing {

using projects::testing::Scripted;

// One recorded command call with the arguments as the store received them. A test can compare
// requestId across two entries to see whether a retry sent the same request.
struct CostCommandCall {
  OrganizationId organizationId;
  std::optional<CostId> costId;
  std::int64_t expectedRevision;
  std::string command;  // its name
  kit::Json payload;
  std::string requestId;
};

// One object stands behind both store ports, so a test scripts and inspects lists, histories,
// summaries and commands in one place. Each method records its call first and then takes the
// answer from its own script, which leaves the call visible whatever the answer is.
class FakeCostsStore final : public CostsStore, public CostsSummaryStore {
 public:
  struct ListCall {
    OrganizationId organizationId;
    std::optional<CostTargetRef> target;
    bool includeArchived;
    std::optional<CostId> afterId;
  };
  struct HistoryCall {
    OrganizationId organizationId;
    CostId costId;
    std::optional<std::int64_t> beforeRevision;
  };
  struct SummaryCall {
    OrganizationId organizationId;
    std::optional<CostTargetRef> target;
  };
  kit::Future<CostsSummary> summary(OrganizationId organizationId,
                                    std::optional<CostTargetRef> target) override {
    // Recorded even when the scripted result is a failure, so a test can count attempts as well as
    // successes.
    summaryCalls.push_back({organizationId, target});
    return summaryResults.next();
  }
  kit::Future<CostsPageResult> list(OrganizationId organizationId, std::optional<CostTargetRef> target,
                                    bool includeArchived, std::optional<CostId> afterId) override {
    listCalls.push_back({organizationId, target, includeArchived, afterId});
    // pages sees the call just recorded and can answer by its target or afterId, which suits tests
    // that load several pages. The argument refers into listCalls, so it holds good until the next
    // call is added.
    if (pages) return kit::Future<CostsPageResult>::ready(pages(listCalls.back()));
    return listResults.next();
  }
  kit::Future<CostsHistoryResult> history(OrganizationId organizationId, CostId costId,
                                          std::optional<std::int64_t> beforeRevision) override {
    historyCalls.push_back({organizationId, costId, beforeRevision});
    return historyResults.next();
  }
  kit::Future<CostEntry> command(OrganizationId organizationId, std::optional<CostId> costId,
                                 std::int64_t expectedRevision, CostCommandKind command, kit::Json payload,
                                 std::string requestId) override {
    // The command kind is kept as its text from costCommandName, so expectations compare with a
    // plain string.
    commandCalls.push_back({organizationId, costId, expectedRevision, std::string(costCommandName(command)),
                            payload, requestId});
    return commandResults.next();
  }
  std::vector<SummaryCall> summaryCalls;
  std::vector<ListCall> listCalls;
  std::vector<HistoryCall> historyCalls;
  std::vector<CostCommandCall> commandCalls;
  Scripted<CostsSummary> summaryResults;
  Scripted<CostsPageResult> listResults;
  // When set, answers every list call in place of listResults.
  std::function<CostsPageResult(const ListCall&)> pages;
  Scripted<CostsHistoryResult> historyResults;
  Scripted<CostEntry> commandResults;
};

// The projects sources (context, keys, module access) with the costs store and hooks.
struct CostTestSources : projects::testing::ProjectTestSources {
  // Shared ownership lets the test script and inspect the same store that the overridden providers
  // hand out.
  std::shared_ptr<FakeCostsStore> costs = std::make_shared<FakeCostsStore>();
  // Scopes reported through costsDenialReporterProvider, in call order. The list is shared with
  // the hook, so it outlives this struct if the hook does.
  std::shared_ptr<std::vector<CostsScope>> costDenials = std::make_shared<std::vector<CostsScope>>();
  // Scopes passed to the costsChangedProvider hook, kept apart from the denials so that a test can
  // assert on either alone.
  std::shared_ptr<std::vector<CostsScope>> changes = std::make_shared<std::vector<CostsScope>>();

  std::vector<kit::Override> overrides() {
    // The qualified name calls the base struct's list; an unqualified call would recurse into this
    // method.
    std::vector<kit::Override> all = projects::testing::ProjectTestSources::overrides();
    // Both casts share ownership of the one fake, so a command sent through one port and a summary
    // asked through the other land in the same object.
    all.push_back(costsStoreProvider.overrideWithValue(std::static_pointer_cast<CostsStore>(costs)));
    all.push_back(
        costsSummaryStoreProvider.overrideWithValue(std::static_pointer_cast<CostsSummaryStore>(costs)));
    // The hook captures a copy of the shared pointer and not this struct, so it can still record
    // after the struct is copied or gone.
    all.push_back(costsDenialReporterProvider.overrideWithValue(
        CostsScopeHook([denials = costDenials](const CostsScope& scope) { denials->push_back(scope); })));
    all.push_back(costsChangedProvider.overrideWithValue(
        CostsScopeHook([changes = changes](const CostsScope& scope) { changes->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::costs::testing
