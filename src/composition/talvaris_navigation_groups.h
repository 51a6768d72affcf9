// The product's two navigation groups of the sidebar: machine service (service requests, devices, work
// orders, maintenance) and my resources (resources by kind, inventory), each with its arrangement of
// children.
//
//   kit::ProviderContainer root({talvaris::talvarisNavigationGroupsProvider.overrideWithValue(
//       talvaris::talvarisProductNavigationGroups())});
#pragma once
#include <vector>

#include "src/navigation/talvaris_navigation.h"

namespace talvaris {

TalvarisNavigationGroup talvarisMachineServiceGroup();
TalvarisNavigationGroup talvarisResourcesGroup();
// Machine service first, then resources.
std::vector<TalvarisNavigationGroup> talvarisProductNavigationGroups();

}  // namespace talvaris
