// The organization dashboard's providers: per contribution, whether the person may see its tile (the
// access grant) and its value, read within the execution policy's time limit and again whenever a
// module it refreshes on marks its data as changed. Both fail with the stale-context error when the
// organization context or the session moved on during a read.
//
//   const auto& grant = ref.watch(talvaris::dashboard::dashboardContributionAccessProvider(contribution));
//   const auto& value = ref.watch(talvaris::dashboard::dashboardContributionValueProvider(contribution));
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "kit/time/duration.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/dashboard_contribution.h"

namespace talvaris::dashboard {

struct DashboardContributionAccess {
  int authEpoch = 0;
  bool readOnly = false;
  ActiveOrganizationContextSnapshot snapshot{};
  friend bool operator==(const DashboardContributionAccess&, const DashboardContributionAccess&) = default;
};

struct DashboardMetricExecutionPolicy {
  kit::Duration timeLimit{};
};

using DashboardContributionRef = std::shared_ptr<const DashboardContribution>;

struct DashboardContributionRefHash {
  std::size_t operator()(const DashboardContributionRef& contribution) const {
    return std::hash<const void*>()(contribution.get());
  }
};

// Absent when the person may not see the tile (role, module access, capability, or a context that
// changed meanwhile); fails when the module access or capability read fails.
extern const kit::FutureProvider<std::optional<DashboardContributionAccess>>::Family<
    DashboardContributionRef, DashboardContributionRefHash>
    dashboardContributionAccessProvider;
extern const kit::FutureProvider<DashboardMetricResult>::Family<DashboardContributionRef,
                                                                DashboardContributionRefHash>
    dashboardContributionValueProvider;
// Absent for every contribution: all metrics are snapshots.
extern const kit::Provider<std::optional<DashboardMetricPeriod>>::Family<DashboardContributionRef,
                                                                         DashboardContributionRefHash>
    dashboardContributionPeriodProvider;
// 15 seconds.
extern const kit::Provider<DashboardMetricExecutionPolicy> dashboardMetricExecutionPolicyProvider;

}  // namespace talvaris::dashboard
