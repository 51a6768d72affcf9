// The product binds the workforce's time-changed notice: after time is recorded, approved or corrected the
// cost summaries and the project finance overviews on screen read again.
#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"

namespace talvaris {
namespace {

TEST(WorkforceFinanceRefresh, ATimeChangeReloadsTheCostSummariesAndTheFinanceOverviews) {
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.backend = kit::backend::Client::create(fake->config(), fake)});
  int summaries = 0;
  int overviews = 0;
  std::vector<kit::Override> overrides = talvarisProductProviderOverrides(*root);
  // Both loaders are replaced by counters that fail at once: only the number of reads matters
  // here, so no summary or overview has to be built. The change notice itself stays as the
  // product's overrides bind it.
  overrides.push_back(
      costs::costsSummaryProvider.overrideWith([&summaries](kit::Ref&, const costs::CostsSummaryKey&) {
        ++summaries;
        return kit::Future<costs::CostsSummary>::failed(std::make_exception_ptr(kit::StateError("read")));
      }));
  overrides.push_back(project_finance::projectFinanceOverviewProvider.overrideWith(
      [&overviews](kit::Ref&, const project_finance::FinanceOverviewKey&) {
        ++overviews;
        return kit::Future<project_finance::ProjectFinanceOverview>::failed(
            std::make_exception_ptr(kit::StateError("read")));
      }));
  kit::ProviderContainer container(std::move(overrides));
  // The two subscriptions play the part of open pages and are held until the test ends, so both
  // providers have a listener while the changes run.
  const auto summary = container.listen(costs::costsSummaryProvider(costs::CostsSummaryKey{}), [] {});
  const auto overview =
      container.listen(project_finance::projectFinanceOverviewProvider(
                           project_finance::FinanceOverviewKey{.projectId = ProjectId::require("p1")}),
                       [] {});
  // Listening has read both providers once; `expected` starts from this count.
  ASSERT_EQ(summaries, 1);
  ASSERT_EQ(overviews, 1);

  struct Change {
    const char* name;
    std::function<void()> run;
  };
  // Two ways to announce the same change. Reading the provider yields a callable, and the second
  // pair of parentheses calls it.
  const Change changes[] = {
      {"the notice itself", [&] { container.read(workforce::workforceOperationsChangedProvider)(); }},
      {"the workforce's refresh after a write", [&] { workforce::refreshWorkforceOperations(container); }},
  };
  int expected = 1;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.run();
    // Flushed before counting, so that reloads the change has only scheduled are included.
    container.flush();
    // One more read per change: 2 after the first entry, 3 after the second. The exact comparison
    // fails on a missing reload and on a doubled one.
    ++expected;
    EXPECT_EQ(summaries, expected);
    EXPECT_EQ(overviews, expected);
  }
}

}  // namespace
}  // namespace talvaris
