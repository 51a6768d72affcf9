// Navigation destinations, presentation tables and the module screen rule.
#include "src/navigation/talvaris_navigation.h"

#include <map>

#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/platform/membership_role.h"

namespace talvaris {

namespace {

// Turns the module items that a person may see into destinations with a router location and an
// icon, and decides which module screens open for a role. The projection first lets the navigation
// resolve the items, then applies the screen rule, and only then looks up the two presentation
// tables. Those tables must cover each item that gets that far, since a missing key throws. The
// screen rule and the mapping from a required module to a screen both read the member capability
// catalog.
const std::map<std::string, std::string>& locations() {
  static const std::map<std::string, std::string> table = {
      {"customers.list", "/customers"},
      {"workforce.list", "/employees"},
      {"projects.list", "/projects"},
      {"resources.list", "/resources"},
      {"rentals.list", "/rentals"},
      {"costs.list", "/costs"},
      {"finance.home", "/finance"},
      {"customer_cases.list", "/customer-cases"},
      {"devices.list", "/devices"},
      {"service_requests.list", "/service-requests"},
      {"machine_service_work_orders.list", "/machine-service-work-orders"},
      {"inventory.home", "/inventory"},
      {"maintenance.list", "/maintenance"},
      {"calendar.view", "/calendar"},
  };
  return table;
}

// Keyed by icon key, not by target key as the locations are: "inventory" here, "inventory.home"
// there. A new navigation item needs an entry in both tables.
const std::map<std::string, std::string>& icons() {
  static const std::map<std::string, std::string> table = {
      {"customers", "business"},
      {"workforce", "groups"},
      {"projects", "folder_open"},
      {"resources", "category"},
      {"rentals", "assignment"},
      {"costs", "payments"},
      {"finance", "account_balance"},
      {"customer_cases", "inbox"},
      {"devices", "precision_manufacturing"},
      {"service_requests", "support_agent"},
      {"machine_service_work_orders", "build"},
      {"inventory", "inventory_2"},
      {"maintenance", "event_repeat"},
      {"calendar", "calendar_month"},
  };
  return table;
}

}  // namespace

// Filters first, then arranges, so arrange sees only this group's members. Both callbacks may be
// unset: without contains the group is empty, without arrange the incoming order stays.
std::vector<TalvarisNavigationDestination> TalvarisNavigationGroup::membersOf(
    const std::vector<TalvarisNavigationDestination>& visible) const {
  std::vector<TalvarisNavigationDestination> members;
  for (const auto& d : visible) {
    if (contains && contains(d)) members.push_back(d);
  }
  return arrange ? arrange(members) : members;
}

// Throws on an unknown key instead of returning a fallback, so a missing table entry shows up as
// soon as the item is resolved. "projects.list" gives "/projects", while plain "projects" throws.
std::string TalvarisNavigationPresentationResolver::requireLocation(const std::string& targetKey) {
  auto it = locations().find(targetKey);
  if (it == locations().end()) {
    throw KernelArgumentError("targetKey", targetKey,
                              "no presentation maps the targetKey to a router location");
  }
  return it->second;
}

std::string TalvarisNavigationPresentationResolver::requireIcon(const std::string& iconKey) {
  auto it = icons().find(iconKey);
  if (it == icons().end())
    throw KernelArgumentError("iconKey", iconKey, "no presentation maps the iconKey to an icon");
  return it->second;
}

std::vector<TalvarisNavigationDestination> TalvarisNavigationProjection::resolveVisible(
    const PlatformContext& context, const std::set<std::string>& grantedCapabilityKeys,
    const OrganizationModuleEffectiveResolution& resolution) const {
  const OrganizationMembership* membership = context.activeMembership();
  // Without an active membership the role is empty, and the screen rule then refuses each item, so
  // the result is an empty list.
  const std::optional<MembershipRole> role = membership ? std::optional(membership->role) : std::nullopt;
  std::vector<TalvarisNavigationDestination> destinations;
  for (const ModuleNavigationItem& item : navigation_.resolveVisible(context, resolution)) {
    // Runs before the lookups below, so an item the person may not use is skipped even if the
    // tables lack its keys.
    if (!canUseOrganizationWorkspaceModuleScreen(item.moduleKey(), role, grantedCapabilityKeys)) continue;
    // Positional initialization: the order must match the fields of TalvarisNavigationDestination.
    // Several neighbours are strings, so a swap could compile unnoticed.
    destinations.push_back({item.key(), item.moduleKey(), item.displayNameKey(), item.targetKey(),
                            item.iconKey(),
                            TalvarisNavigationPresentationResolver::requireLocation(item.targetKey()),
                            TalvarisNavigationPresentationResolver::requireIcon(item.iconKey()),
                            item.sectionKey(), item.sortOrder()});
  }
  return destinations;
}

bool canUseOrganizationWorkspaceModuleScreen(const ModuleKey& moduleKey, std::optional<MembershipRole> role,
                                             const std::set<std::string>& grantedCapabilityKeys) {
  // An owner needs no granted capability, only a module key that is not empty.
  if (role == MembershipRole::owner) return !moduleKey.value().empty();
  // Refuses a missing role as well as any role other than member, so a role added later gets no
  // screens until it is handled here.
  if (role != MembershipRole::member) return false;
  for (const auto& c : OrganizationMemberCapabilityCatalog::entries()) {
    // One granted capability of this module is enough, provided that it is a "view" action or is
    // marked as opening the screen. Other granted actions alone do not open it.
    if (c.moduleKey == moduleKey.value() && (c.action == "view" || c.opensModuleScreen) &&
        grantedCapabilityKeys.contains(c.key)) {
      return true;
    }
  }
  return false;
}

ModuleKey workspaceScreenModuleKeyForRequiredModule(const ModuleKey& moduleKey) {
  static const std::set<std::string> withScreen = {
      "costs",     "projects", "rentals",     "resources",        "technicians",
      "customers", "devices",  "maintenance", "service_requests", "machine_service_work_orders",
      "inventory", "calendar"};
  // A module with its own screen answers itself: "rentals" stays "rentals", whatever the catalog
  // says.
  if (withScreen.contains(moduleKey.value())) return moduleKey;
  for (const auto& c : OrganizationMemberCapabilityCatalog::entries()) {
    // For a module without a screen, takes the first capability of another module that requires
    // it, so the catalog's order decides when several do. Skipping the module's own entries keeps
    // it from answering itself early.
    if (c.moduleKey != moduleKey.value() && c.requiredOrganizationModuleKeys().contains(moduleKey.value())) {
      return ModuleKey(c.moduleKey);
    }
  }
  // Nothing requires the module, so its own key comes back. Callers get a key in each case, but
  // not proof that a screen exists.
  return moduleKey;
}

// Without an override there are no groups.
const kit::Provider<std::vector<TalvarisNavigationGroup>> talvarisNavigationGroupsProvider =
    kit::Provider<std::vector<TalvarisNavigationGroup>>([](kit::Ref&) {
      return std::vector<TalvarisNavigationGroup>{};
    }).named("talvarisNavigationGroupsProvider");

}  // namespace talvaris
