// The per-module data revision of the dashboard: a counter per (module, organization) that the module's
// stores raise after a successful write, so that every tile refreshing on that module reads again.
//
//   (void)ref.watch(talvaris::dashboardModuleDataRevisionProvider({talvaris::ModuleKey("devices"),
//   organizationId})); talvaris::markDashboardModuleChanged(ref, talvaris::ModuleKey("devices"),
//   organizationId);  // after a write
#pragma once
#include <cstddef>
#include <string>

#include "kit/state/notifier_provider.h"
#include "src/core/ids.h"
#include "src/platform/module_keys.h"

namespace talvaris {

struct DashboardModuleDataRevisionKey {
  ModuleKey moduleKey;
  OrganizationId organizationId;
  friend bool operator==(const DashboardModuleDataRevisionKey&,
                         const DashboardModuleDataRevisionKey&) = default;
};

struct DashboardModuleDataRevisionKeyHash {
  std::size_t operator()(const DashboardModuleDataRevisionKey& key) const {
    return kit::hashValues(key.moduleKey.value(), key.organizationId.value());
  }
};

// Starts at 0; disposed when nothing watches it.
extern const kit::StateProvider<int>::Family<DashboardModuleDataRevisionKey,
                                             DashboardModuleDataRevisionKeyHash>
    dashboardModuleDataRevisionProvider;

// Adds one to the revision of that module in that organization; `ref` is a kit::Ref, a widget's ref or a
// container.
template <class AnyRef>
void markDashboardModuleChanged(const AnyRef& ref, const ModuleKey& moduleKey,
                                const OrganizationId& organizationId) {
  ref.read(dashboardModuleDataRevisionProvider({moduleKey, organizationId}).notifier())
      ->update([](int revision) { return revision + 1; });
}

}  // namespace talvaris
