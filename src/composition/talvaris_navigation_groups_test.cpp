// The product's navigation groups: when each shows, which destinations it takes and the children it
// arranges them into.
#include "src/composition/talvaris_navigation_groups.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/l10n/app_localizations.h"
#include "src/workspace/sidebar_menu.h"

namespace talvaris {
namespace {

// Derives the item key as target module plus "_primary", and takes location and icon from the
// resolver, so the paths expected below follow its tables. The fixed label "moduleName" makes
// entries that a group passes through unchanged easy to recognise.
TalvarisNavigationDestination destination(const std::string& module, const std::string& target, int order) {
  return TalvarisNavigationDestination{NavigationItemKey(module + "_primary"),
                                       ModuleKey(module),
                                       "moduleName",
                                       target,
                                       module,
                                       TalvarisNavigationPresentationResolver::requireLocation(target),
                                       TalvarisNavigationPresentationResolver::requireIcon(module),
                                       "operations",
                                       order};
}

// The fixtures are built during static initialisation, before any test body runs. Their last
// argument is the sort order, and the lists in the tests name them in ascending order of it.
const auto kRequests = destination("service_requests", "service_requests.list", 400);
const auto kDevices = destination("devices", "devices.list", 300);
const auto kOrders = destination("machine_service_work_orders", "machine_service_work_orders.list", 450);
const auto kMaintenance = destination("maintenance", "maintenance.list", 500);
// Belongs to neither group, so its absence from the expected entries shows that outsiders are
// filtered out.
const auto kCustomers = destination("customers", "customers.list", 100);
const auto kResources = destination("resources", "resources.list", 600);
const auto kInventory = destination("inventory", "inventory.home", 650);

// "key label location" of every entry the group shows for the visible list, or "hidden".
std::vector<std::string> shown(const TalvarisNavigationGroup& group,
                               const std::vector<TalvarisNavigationDestination>& visible) {
  // The marker keeps a hidden group distinct from a visible one that arranges to no entries.
  if (!group.isVisible(visible)) return {"hidden"};
  std::vector<std::string> entries;
  for (const auto& d : group.membersOf(visible)) {
    entries.push_back(d.itemKey.value() + " " + d.displayNameKey + " " + d.location);
  }
  return entries;
}

TEST(TalvarisMachineServiceGroup, ArrangesRequestsDevicesAndOrders) {
  struct Case {
    const char* name;
    std::vector<TalvarisNavigationDestination> visible;
    std::vector<std::string> entries;
  };
  // In the last case each list item is expanded in place: devices come first and split in two,
  // requests give only the customers entry because devices are present, orders give one relabelled
  // entry, and maintenance keeps its key and label.
  const std::vector<Case> cases = {
      {"devices alone do not show it", {kCustomers, kDevices}, {"hidden"}},
      {"requests without devices",
       {kCustomers, kRequests},
       {"service_requests_primary_customers serviceHubCustomers /service-requests?scope=customers",
        "service_requests_primary_owned serviceHubOwnedRequests /service-requests?scope=owned"}},
      {"everything",
       {kCustomers, kDevices, kRequests, kOrders, kMaintenance},
       {"devices_primary_owned serviceHubOwned /devices?ownership=owned",
        "devices_primary_customers serviceHubCustomerDevices /devices?ownership=customers",
        "service_requests_primary_customers serviceHubCustomers /service-requests?scope=customers",
        "machine_service_work_orders_primary_service serviceHubOrders /machine-service-work-orders",
        "maintenance_primary moduleName /maintenance"}},
  };
  // One group serves all the cases, since its callbacks keep nothing from one call to the next.
  const TalvarisNavigationGroup group = talvarisMachineServiceGroup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown(group, c.visible), c.entries);
  }
  EXPECT_EQ(group.key, "machine_service");
  EXPECT_EQ(group.label("pl"), "Serwis maszyn");
  EXPECT_EQ(group.label("de"), "Maschinenservice");
  // Orders alone are enough to produce one child, so index 0 exists. The three checks after it
  // cover fields that the child must inherit from its parent rather than set itself.
  const TalvarisNavigationDestination child = group.membersOf({kOrders})[0];
  EXPECT_EQ(child.moduleKey, kOrders.moduleKey);
  EXPECT_EQ(child.icon, kOrders.icon);
  EXPECT_EQ(child.sortOrder, kOrders.sortOrder);
}

// Follows the label keys through to the text a person reads: the groups only assign keys such as
// "serviceHubOrders", and the sidebar turns them into words for each language.
TEST(TalvarisMachineServiceGroup, TheSidebarShowsEachEntryUnderItsOwnText) {
  struct Case {
    const char* item;
    const char* pl;
    const char* en;
    const char* de;
  };
  const Case cases[] = {
      {"service_requests_primary_customers", "Zgłoszenia klientów", "Customer requests", "Kundenmeldungen"},
      {"service_requests_primary_owned", "Zgłoszenia własnych maszyn", "Own-machine requests",
       "Meldungen eigener Maschinen"},
      {"devices_primary_owned", "Moje maszyny", "My machines", "Meine Maschinen"},
      {"devices_primary_customers", "Urządzenia klientów", "Customer equipment", "Kundengeräte"},
      {"machine_service_work_orders_primary_service", "Prace serwisowe", "Service work", "Servicearbeiten"},
  };
  // Requests about own machines show while devices do not.
  std::vector<TalvarisNavigationDestination> entries =
      talvarisMachineServiceGroup().membersOf({kCustomers, kDevices, kRequests, kOrders, kMaintenance});
  // The second list adds the own-machine requests entry that the first one lacks. It also repeats
  // "service_requests_primary_customers", which does no harm, because the search below takes the
  // first match and both copies carry the same label key.
  for (TalvarisNavigationDestination& d : talvarisMachineServiceGroup().membersOf({kCustomers, kRequests}))
    entries.push_back(std::move(d));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto entry =
        std::find_if(entries.begin(), entries.end(),
                     [&](const TalvarisNavigationDestination& d) { return d.itemKey.value() == c.item; });
    // Must be an ASSERT: the lines below dereference the iterator, which is invalid when no entry
    // has the key.
    ASSERT_NE(entry, entries.end());
    // The same entry is checked in all three languages, so a row fails if the text differs in just
    // one of them.
    EXPECT_EQ(sidebarDestinationLabel(*lookupAppLocalizations("pl"), *entry), c.pl);
    EXPECT_EQ(sidebarDestinationLabel(*lookupAppLocalizations("en"), *entry), c.en);
    EXPECT_EQ(sidebarDestinationLabel(*lookupAppLocalizations("de"), *entry), c.de);
  }
}

TEST(TalvarisResourcesGroup, SplitsResourcesByKind) {
  const TalvarisNavigationGroup group = talvarisResourcesGroup();
  // Inventory is a member of this group, yet without resources the group stays hidden.
  EXPECT_EQ(shown(group, {kCustomers, kInventory}), (std::vector<std::string>{"hidden"}));
  // One resources destination becomes four entries, the first without a query, and inventory
  // follows unchanged with its own key and label.
  EXPECT_EQ(shown(group, {kResources, kInventory}),
            (std::vector<std::string>{"resources_all resourcesNav_all /resources",
                                      "resources_equipment resourcesNav_equipment /resources?kind=equipment",
                                      "resources_vehicle resourcesNav_vehicle /resources?kind=vehicle",
                                      "resources_property resourcesNav_property /resources?kind=property",
                                      "inventory_primary moduleName /inventory"}));
  EXPECT_EQ(group.label("en"), "My resources");
  EXPECT_EQ(group.label("pl"), "Moje zasoby");
  // The size is asserted before an element is indexed. Each call builds a new list, so the two
  // lines look at separate but equal results.
  ASSERT_EQ(talvarisProductNavigationGroups().size(), 2u);
  EXPECT_EQ(talvarisProductNavigationGroups()[0].key, "machine_service");
}

}  // namespace
}  // namespace talvaris
