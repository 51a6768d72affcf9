// The sidebar's highlighting rule and its module section: groups placed once where their first destination
// stands, their arrangement (the product's machine-service and resources groups), highlighting with query
// parameters, and the two composition errors.
#include "src/workspace/sidebar_menu.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/router/location.h"
#include "src/composition/talvaris_navigation_groups.h"

namespace talvaris {
namespace {

// Builds a destination whose names all derive from the module: destination("devices",
// "devices.list", "/devices") gets the item key "devices_primary" and uses "devices" as its
// display name and icon keys. Module, target and location are what tells two results apart, and
// the section is the same for every one.
TalvarisNavigationDestination destination(const std::string& module, const std::string& target,
                                          const std::string& location) {
  return TalvarisNavigationDestination{.itemKey = NavigationItemKey(module + "_primary"),
                                       .moduleKey = ModuleKey(module),
                                       .displayNameKey = module,
                                       .targetKey = target,
                                       .iconKey = module,
                                       .location = location,
                                       .icon = "list",
                                       .sectionKey = "operations"};
}

// Turns the arranged entries into one string each, so a whole layout can be compared and read in a
// failure message. A single entry becomes "/customers", or "/customers *" when highlighted, and
// the output keeps the order of the entries.
std::vector<std::string> describe(const std::vector<SidebarModuleEntry>& entries) {
  std::vector<std::string> out;
  for (const SidebarModuleEntry& entry : entries) {
    // get_if gives null when the entry holds another alternative, which sends it on to the group
    // branch.
    if (const auto* single = std::get_if<SidebarDestinationEntry>(&entry)) {
      out.push_back(single->destination.location + (single->highlighted ? " *" : ""));
      continue;
    }
    // An entry that is neither a destination nor a group would make std::get throw, so a new kind
    // of entry needs its own branch before this line.
    const auto& group = std::get<SidebarGroupEntry>(entry);
    // The open mark stands before the colon and each child brings its own leading space: an
    // expanded group with one highlighted child reads "[my_resources open: /resources *]".
    std::string text = "[" + group.group->key + (group.initiallyExpanded ? " open" : "") + ":";
    for (const SidebarDestinationEntry& child : group.children)
      text += " " + child.destination.location + (child.highlighted ? " *" : "");
    out.push_back(text + "]");
  }
  return out;
}

// A target matches its own path and the paths below it, but the match has to end at a segment
// border: "/settings/people" selects "/settings" and "/settingsx" does not. Surrounding blanks, a
// missing leading slash and a trailing slash make no difference, so " settings " matches
// "/settings/". The root is the exception to the prefix rule: it matches itself or an empty path,
// not "/devices".
TEST(IsTalvarisModulePathSelected, FollowsThePathRule) {
  struct Case {
    const char* current;
    const char* target;
    bool selected;
  };
  for (const Case& c : std::vector<Case>{{"/settings", "/settings", true},
                                         {"/settings/people", "/settings", true},
                                         {"/settings/", "/settings", true},
                                         {"/settingsx", "/settings", false},
                                         {" settings ", "/settings/", true},
                                         {"/", "/", true},
                                         {"", "/", true},
                                         {"/devices", "/", false},
                                         {"/", "/devices", false}}) {
    // Names the failing pair, since all rows run through the same EXPECT line.
    SCOPED_TRACE(std::string(c.current) + " vs " + c.target);
    EXPECT_EQ(isTalvarisModulePathSelected(c.current, c.target), c.selected);
  }
}

// Each query value the destination names must be in the current location with the same value, and
// further parameters such as x=1 are ignored. A missing value counts as a mismatch, so plain
// "/devices" does not select the owned list. A destination without a query matches on its path
// alone, which also covers "/devices/d-1".
TEST(IsTalvarisDestinationSelected, AsksForTheDestinationsQueryValuesOnly) {
  const auto owned = destination("devices", "devices.list", "/devices?ownership=owned");
  const auto plain = destination("devices", "devices.list", "/devices");
  EXPECT_TRUE(
      isTalvarisDestinationSelected(owned, kit::router::Location::parse("/devices?ownership=owned&x=1")));
  EXPECT_FALSE(
      isTalvarisDestinationSelected(owned, kit::router::Location::parse("/devices?ownership=customers")));
  EXPECT_FALSE(isTalvarisDestinationSelected(owned, kit::router::Location::parse("/devices")));
  EXPECT_TRUE(
      isTalvarisDestinationSelected(plain, kit::router::Location::parse("/devices?ownership=customers")));
  EXPECT_TRUE(isTalvarisDestinationSelected(plain, kit::router::Location::parse("/devices/d-1")));
}

// Each row feeds the visible destinations, in sidebar order, through the product's real groups.
// The expected strings cover four things together: where a group lands, which children it makes,
// what is highlighted and whether it starts open.
TEST(ArrangeSidebarModuleSection, PlacesTheProductsGroupsOnceWithTheirChildren) {
  const auto customers = destination("customers", "customers.list", "/customers");
  const auto requests = destination("service_requests", "service_requests.list", "/service-requests");
  const auto devices = destination("devices", "devices.list", "/devices");
  const auto orders = destination("machine_service_work_orders", "machine_service_work_orders.list",
                                  "/machine-service-work-orders");
  const auto resources = destination("resources", "resources.list", "/resources");
  const auto inventory = destination("inventory", "inventory.home", "/inventory");
  // These are the product's own groups, so a change to their keys, members or child addresses
  // changes the expected strings below.
  const std::vector<TalvarisNavigationGroup> groups = talvarisProductNavigationGroups();
  struct Case {
    const char* name;
    std::vector<TalvarisNavigationDestination> visible;
    const char* current;
    std::vector<std::string> expected;
  };
  // In the first row the machine_service group takes the place of the service requests, its first
  // member, and pulls the devices and orders up from behind the resources. In the second, requests
  // without devices split into two scopes, and the group stays closed because the current page is
  // a customer. In the last, "/resources?kind=vehicle" highlights two children: the vehicle one
  // and plain "/resources", which asks for no query value.
  const std::vector<Case> cases = {
      {"requests and devices, the group at its first member",
       {customers, requests, resources, devices, orders},
       "/devices?ownership=customers",
       {"/customers",
        "[machine_service open: /service-requests?scope=customers /devices?ownership=owned "
        "/devices?ownership=customers * /machine-service-work-orders]",
        "[my_resources: /resources /resources?kind=equipment /resources?kind=vehicle "
        "/resources?kind=property]"}},
      {"requests without devices split by ownership",
       {requests, customers},
       "/customers/c-1",
       {"[machine_service: /service-requests?scope=customers /service-requests?scope=owned]",
        "/customers *"}},
      {"devices alone keep their own entry",
       {devices, inventory},
       "/inventory",
       {"/devices", "/inventory *"}},
      {"resources with inventory under one group",
       {inventory, resources},
       "/resources?kind=vehicle",
       {"[my_resources open: /inventory /resources * /resources?kind=equipment /resources?kind=vehicle * "
        "/resources?kind=property]"}},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure, because the compared strings alone do not say which
    // situation was built.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        describe(arrangeSidebarModuleSection(c.visible, groups, kit::router::Location::parse(c.current))),
        c.expected);
  }
}

// Both faults are raised as a StateError while the section is arranged, and the test compares the
// exact message so that one fault cannot pass for the other.
TEST(ArrangeSidebarModuleSection, RefusesOverlappingGroupsAndInventedDestinations) {
  const auto devices = destination("devices", "devices.list", "/devices");
  // Makes a group that is always visible and claims every destination. Only the key and the
  // arrange function vary, so each case below differs in a single respect.
  auto group = [](std::string key, std::function<std::vector<TalvarisNavigationDestination>(
                                       const std::vector<TalvarisNavigationDestination>&)>
                                       arrange) {
    return TalvarisNavigationGroup{.key = std::move(key),
                                   .isVisible = [](const auto&) { return true; },
                                   .icon = "list",
                                   .label = [](const std::string&) { return std::string("g"); },
                                   .contains = [](const TalvarisNavigationDestination&) { return true; },
                                   .arrange = std::move(arrange)};
  };
  // Hands the members back unchanged, so in the first case the overlap is the one thing left to
  // refuse.
  auto same = [](const std::vector<TalvarisNavigationDestination>& members) { return members; };
  const auto at = kit::router::Location::parse("/");
  try {
    // Both groups claim the single devices destination, and which of them should hold it is
    // undecided. The result is dropped because the throw is what counts.
    arrangeSidebarModuleSection({devices}, {group("a", same), group("b", same)}, at);
    ADD_FAILURE() << "overlapping groups were accepted";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "Overlapping navigation groups");
  }
  // The copy keeps the item, module and target keys and changes the location alone, from
  // "/devices" to "/gadgets". The refusal therefore has to look at the address. Children that
  // merely add a query, as "/devices?ownership=owned" does in the product's groups, are accepted
  // in the test above.
  auto invent = [devices](const std::vector<TalvarisNavigationDestination>&) {
    auto other = devices;
    other.location = "/gadgets";
    return std::vector<TalvarisNavigationDestination>{other};
  };
  try {
    // A single group is passed this time, so the overlap check has nothing to object to and the
    // invented address is what must be refused.
    arrangeSidebarModuleSection({devices}, {group("a", invent)}, at);
    ADD_FAILURE() << "an invented destination was accepted";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "Navigation group introduced an unauthorized destination");
  }
}

}  // namespace
}  // namespace talvaris
