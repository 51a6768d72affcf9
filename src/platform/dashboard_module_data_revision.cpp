/*
 * Defines the one family of revision counters that writers and tiles share: equal module and
 * organization keys lead both to the same counter.
 */
#include "src/platform/dashboard_module_data_revision.h"

namespace talvaris {

const kit::StateProvider<int>::Family<DashboardModuleDataRevisionKey, DashboardModuleDataRevisionKeyHash>
    dashboardModuleDataRevisionProvider =
        kit::StateProvider<int>::family<DashboardModuleDataRevisionKey, DashboardModuleDataRevisionKeyHash>(
            [](kit::Ref&, const DashboardModuleDataRevisionKey&) { return 0; })
            .named("dashboardModuleDataRevisionProvider")
            .autoDispose();

}  // namespace talvaris
