// The groups' visibility, membership and arrangement by target key.
#include "src/composition/talvaris_navigation_groups.h"

#include <algorithm>
#include <optional>
#include <set>

#include "src/composition/texts/composition_keyed_texts.h"

namespace talvaris {

namespace {

// Matches target keys exactly, and an empty list gives false.
bool hasTarget(const std::vector<TalvarisNavigationDestination>& list, const std::set<std::string>& targets) {
  return std::any_of(list.begin(), list.end(), [&targets](const TalvarisNavigationDestination& d) {
    return targets.contains(d.targetKey);
  });
}

// A child of `parent` labelled `labelKey`; with a query it adds "?parameter=value" to the location.
TalvarisNavigationDestination child(const TalvarisNavigationDestination& parent, const std::string& labelKey,
                                    const std::optional<std::pair<std::string, std::string>>& query) {
  // Starting from a full copy carries the module key, icon and sort order over to the child, so
  // only the item key, label key and location differ from the parent.
  TalvarisNavigationDestination d = parent;
  // The suffix keeps siblings of one parent apart: "devices_primary" with {"ownership", "owned"}
  // becomes "devices_primary_owned". Only the query's value goes into the key, so two children of
  // one parent need different values.
  d.itemKey = NavigationItemKey(parent.itemKey.value() + "_" + (query ? query->second : "service"));
  d.displayNameKey = labelKey;
  // The "?" is added unconditionally, so the parent's location must not hold a query yet:
  // "/devices" becomes "/devices?ownership=owned".
  if (query) d.location = parent.location + "?" + query->first + "=" + query->second;
  return d;
}

}  // namespace

TalvarisNavigationGroup talvarisMachineServiceGroup() {
  // Both sets are static because the lambdas below use them without capturing, after this function
  // has returned. "devices.list" is a member but does not show the group, so devices alone leave
  // it hidden.
  static const std::set<std::string> shownBy = {"service_requests.list", "machine_service_work_orders.list",
                                                "maintenance.list"};
  static const std::set<std::string> members = {"service_requests.list", "machine_service_work_orders.list",
                                                "maintenance.list", "devices.list"};
  return TalvarisNavigationGroup{
      .key = "machine_service",
      .isVisible =
          [](const std::vector<TalvarisNavigationDestination>& all) { return hasTarget(all, shownBy); },
      .icon = "build",
      .label =
          [](const std::string& languageCode) {
            return std::string(CompositionTexts(languageCode).text("serviceHub"));
          },
      .contains = [](const TalvarisNavigationDestination& d) { return members.contains(d.targetKey); },
      .arrange =
          [](const std::vector<TalvarisNavigationDestination>& group) {
            // Worked out before the loop, so the result does not depend on whether devices come
            // before or after the requests.
            const bool devicesShown = hasTarget(group, {"devices.list"});
            std::vector<TalvarisNavigationDestination> entries;
            for (const TalvarisNavigationDestination& d : group) {
              if (d.targetKey == "service_requests.list") {
                entries.push_back(child(d, "serviceHubCustomers", std::pair{"scope", "customers"}));
                // Own-machine requests get an entry only while devices are absent: requests alone
                // give two entries, requests beside devices give one.
                if (!devicesShown)
                  entries.push_back(child(d, "serviceHubOwnedRequests", std::pair{"scope", "owned"}));
              } else if (d.targetKey == "devices.list") {
                entries.push_back(child(d, "serviceHubOwned", std::pair{"ownership", "owned"}));
                entries.push_back(child(d, "serviceHubCustomerDevices", std::pair{"ownership", "customers"}));
              } else if (d.targetKey == "machine_service_work_orders.list") {
                // Without a query the location stays the parent's and the key ends in "_service".
                entries.push_back(child(d, "serviceHubOrders", std::nullopt));
              } else {
                // Maintenance passes through unchanged, as would any key added to the members
                // without a branch here.
                entries.push_back(d);
              }
            }
            return entries;
          }};
}

TalvarisNavigationGroup talvarisResourcesGroup() {
  return TalvarisNavigationGroup{
      .key = "my_resources",
      .isVisible =
          [](const std::vector<TalvarisNavigationDestination>& all) {
            // Inventory is a member too, but cannot show the group by itself.
            return hasTarget(all, {"resources.list"});
          },
      .icon = "category",
      .label =
          [](const std::string& languageCode) {
            // The code is compared whole, so anything other than exactly "pl" or "de" gets the
            // English label.
            if (languageCode == "pl") return std::string("Moje zasoby");
            if (languageCode == "de") return std::string("Meine Ressourcen");
            return std::string("My resources");
          },
      .contains =
          [](const TalvarisNavigationDestination& d) {
            return d.targetKey == "resources.list" || d.targetKey == "inventory.home";
          },
      .arrange =
          [](const std::vector<TalvarisNavigationDestination>& group) {
            std::vector<TalvarisNavigationDestination> entries;
            for (const TalvarisNavigationDestination& d : group) {
              if (d.targetKey != "resources.list") {
                entries.push_back(d);
                continue;
              }
              // Typed as std::string, not auto, because the concatenations below need a string
              // rather than two character pointers.
              for (const std::string kind : {"all", "equipment", "vehicle", "property"}) {
                TalvarisNavigationDestination resource = d;
                // The key comes from a fixed prefix, not from the parent's key as in child().
                resource.itemKey = NavigationItemKey("resources_" + kind);
                resource.displayNameKey = "resourcesNav_" + kind;
                // "all" keeps the unfiltered location, while "vehicle" gives
                // "/resources?kind=vehicle".
                if (kind != "all") resource.location = d.location + "?kind=" + kind;
                entries.push_back(std::move(resource));
              }
            }
            return entries;
          }};
}

std::vector<TalvarisNavigationGroup> talvarisProductNavigationGroups() {
  return {talvarisMachineServiceGroup(), talvarisResourcesGroup()};
}

}  // namespace talvaris
