// The compiled-in capability catalogue and its closure rules.
#include "src/organizations/organization_member_capability_catalog.h"

#include <algorithm>

#include "kit/text/trim.h"
#include "src/platform/membership_role.h"
#include "src/platform/wire_key.h"

namespace talvaris {

namespace {

// Builds the capability table once and answers questions about it: which keys are known, what they
// imply, who may perform them and which ones an organization offers. Lookups go through one
// exact-match search over the shared table. Two separate closures run here: one over capability
// keys through their implications, the other over modules through their dependencies. Stored lists
// are read leniently, dropping unknown keys, while keys from a backend reply are read strictly and
// throw. Retaining offered keys joins the parts: look up, test the modules, then close what is
// left.
OrganizationMemberCapability entry(const std::string& key, OrderedTextSet implied = {},
                                   bool opensScreen = false, std::string presentation = {},
                                   OrderedTextSet required = {}) {
  // The first dot splits the key: "devices.service_history_create" gives module "devices" and
  // action "service_history_create". Every key needs a dot, since without one the whole text would
  // become both module and action.
  const auto dot = key.find('.');
  OrganizationMemberCapability c;
  c.key = key;
  c.moduleKey = key.substr(0, dot);
  c.action = key.substr(dot + 1);
  c.impliedKeys = std::move(implied);
  c.opensModuleScreen = opensScreen;
  // Reads moduleKey, so it has to come after the split above.
  c.presentationModuleKey = presentation.empty() ? c.moduleKey : std::move(presentation);
  c.explicitRequiredOrganizationModuleKeys = std::move(required);
  return c;
}

// Each entry names only its direct implications; longer chains are followed by normalize. Every
// implied key must itself be an entry here, because normalize looks it up and dereferences the
// result unchecked. The order of entries also decides the order of the presentation groups.
std::vector<OrganizationMemberCapability> buildCatalog() {
  return {
      entry("rentals.view", {"customers.view", "resources.view"}),
      entry("rentals.manage", {"rentals.view"}),
      entry("resources.view"),
      entry("resources.manage", {"resources.view"}),
      entry("resources.archive", {"resources.view"}),
      entry("customer_cases.view"),
      entry("customer_cases.manage", {"customer_cases.view"}),
      entry("finance.view"),
      entry("finance.manage", {"finance.view"}),
      entry("finance.connect", {"finance.view"}),
      entry("finance.issue", {"finance.view"}),
      entry("costs.view"),
      entry("costs.manage", {"costs.view"}),
      entry("costs.archive", {"costs.view"}),
      entry("projects.view"),
      entry("projects.view_assigned", {}, false, {}, {"projects", "technicians"}),
      entry("projects.manage", {"projects.view"}),
      entry("projects.archive", {"projects.view"}),
      entry("projects.finance_view", {"projects.view"}),
      entry("projects.finance_manage", {"projects.finance_view"}),
      entry("projects.cad_approve", {"projects.view"}),
      entry("technicians.view"),
      entry("technicians.self_service", {}, true),
      entry("technicians.manage", {"technicians.view"}),
      entry("technicians.archive", {"technicians.view"}),
      entry("customers.view"),
      entry("customers.manage", {"customers.view"}),
      entry("customers.archive", {"customers.view"}),
      entry("locations.manage", {"customers.view"}),
      entry("devices.view"),
      entry("devices.manage", {"devices.view"}),
      entry("devices.archive", {"devices.view"}),
      entry("devices.service_history_create", {"devices.view"}, false, "service_history",
            {"devices", "service_history"}),
      entry("maintenance.view"),
      entry("maintenance.manage", {"maintenance.view"}),
      entry("maintenance.deactivate", {"maintenance.view"}),
      entry("service_requests.view"),
      entry("service_requests.manage", {"service_requests.view"}),
      entry("service_requests.cancel", {"service_requests.view"}),
      entry("machine_service_work_orders.view"),
      entry("machine_service_work_orders.manage", {"machine_service_work_orders.view"}),
      entry("inventory.view"),
      entry("inventory.manage", {"inventory.view"}),
      entry("calendar.view"),
  };
}

}  // namespace

OrderedTextSet OrganizationMemberCapability::requiredOrganizationModuleKeys() const {
  // An explicit set replaces the own module instead of adding to it, which is why
  // "devices.service_history_create" lists "devices" beside "service_history".
  if (!explicitRequiredOrganizationModuleKeys.empty()) return explicitRequiredOrganizationModuleKeys;
  return OrderedTextSet{moduleKey};
}

const std::vector<OrganizationMemberCapability>& OrganizationMemberCapabilityCatalog::entries() {
  // Built on the first call and never changed afterwards, so the pointers byKey hands out stay
  // valid while the program runs.
  static const std::vector<OrganizationMemberCapability> catalog = buildCatalog();
  return catalog;
}

const OrganizationMemberCapability* OrganizationMemberCapabilityCatalog::byKey(const std::string& key) {
  for (const auto& e : entries()) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

// Trimming comes before the lookup, so " costs.view " and "costs.view" collapse into one key.
// Unknown keys are dropped silently, unlike in capabilityKeyFromWire.
OrderedTextSet OrganizationMemberCapabilityCatalog::decodeStored(const std::vector<std::string>& keys) {
  OrderedTextSet decoded;
  for (const auto& key : keys) {
    const std::string trimmed(kit::text::trim(key));
    if (isKnown(trimmed)) decoded.insert(trimmed);
  }
  return decoded;
}

// Repeats passes over the set until one adds nothing. From "projects.finance_manage" the first
// pass adds "projects.finance_view", the second "projects.view", and the third ends the loop. Even
// implications in a circle would end, since a key is inserted only once.
OrderedTextSet OrganizationMemberCapabilityCatalog::normalize(const std::vector<std::string>& keys) {
  OrderedTextSet closed;
  for (const auto& key : keys) {
    if (isKnown(key)) closed.insert(key);
  }
  bool added = true;
  while (added) {
    added = false;
    // Iterates over a copy, because inserting into closed may reallocate the vector being walked.
    const std::vector<std::string> pass = closed.items();
    for (const auto& key : pass) {
      // The insert stands left of the || so that it runs every time; the other way round, a true
      // added would skip it.
      for (const auto& implied : byKey(key)->impliedKeys) added = closed.insert(implied) || added;
    }
  }
  return closed;
}

// Tells whether the list already holds everything its known keys imply. "rentals.manage" with
// "rentals.view" decodes to two keys but closes to four, so it is incomplete. An empty list is
// complete.
bool OrganizationMemberCapabilityCatalog::isComplete(const std::vector<std::string>& keys) {
  const OrderedTextSet decoded = decodeStored(keys);
  const OrderedTextSet closed = normalize(decoded.items());
  if (decoded.size() != closed.size()) return false;
  return std::all_of(closed.begin(), closed.end(), [&](const std::string& k) { return decoded.contains(k); });
}

// Does not add implied keys; a caller who wants the closed set has to normalize first.
std::vector<std::string> OrganizationMemberCapabilityCatalog::storedKeysForRpc(
    const std::vector<std::string>& keys) {
  std::vector<std::string> sorted = decodeStored(keys).items();
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

std::string capabilityKeyFromWire(const kit::Json* value, std::string_view from) {
  const WireKeySource source{"capability key", from};
  auto isKnown = [](std::string_view text) {
    return OrganizationMemberCapabilityCatalog::isKnown(std::string(text));
  };
  // A missing or non-text value has nothing to trim and goes on as it is, so that the shared parse
  // reports it.
  if (value == nullptr || !value->isString()) return knownWireKeyText(value, source, isKnown);
  return knownWireKeyText(kit::text::trim(value->asString()), source, isKnown);
}

OrderedTextSet capabilityKeysFromWire(const kit::Json& list, std::string_view from) {
  OrderedTextSet keys;
  // The first bad element throws out of the loop, so no partial set is returned. Duplicates are
  // detected after trimming.
  for (const kit::Json& element : list.elements()) keys.insert(capabilityKeyFromWire(&element, from));
  return keys;
}

// The owner's answer ignores granted and depends on the catalogue; the member's depends on granted
// alone, so a granted key outside the catalogue is allowed. An absent role equals neither and gets
// false.
bool personCanPerformOrganizationCapability(const std::string& key, const std::set<std::string>& granted,
                                            std::optional<MembershipRole> role) {
  if (role == MembershipRole::owner) return OrganizationMemberCapabilityCatalog::isKnown(key);
  if (role == MembershipRole::member) return granted.contains(key);
  return false;
}

bool isOrganizationWorkspaceActor(std::optional<MembershipRole> role) {
  // The role is tested before it is dereferenced; no role means false.
  return role && isOrganizationStaffRole(*role);
}

CapabilityOfferDependencies organizationMemberCapabilityOfferModuleDependencies() {
  // The locations module depends on the customers module.
  return {{"locations", OrderedTextSet{"customers"}}};
}

// Follows dependencies transitively with a work list. For "locations.manage" it starts with
// "locations", adds "customers", finds no dependencies for that and stops. A module absent from
// the map simply has none.
OrderedTextSet organizationMemberCapabilityOfferModuleKeys(const OrganizationMemberCapability& entry,
                                                           const CapabilityOfferDependencies& dependencies) {
  OrderedTextSet result = entry.requiredOrganizationModuleKeys();
  std::vector<std::string> work = result.items();
  while (!work.empty()) {
    const std::string key = work.back();
    work.pop_back();
    auto it = dependencies.find(key);
    if (it == dependencies.end()) continue;
    for (const auto& dep : it->second) {
      // Only newly inserted modules are queued, so circular dependencies cannot loop forever.
      if (result.insert(dep)) work.push_back(dep);
    }
  }
  return result;
}

bool isOrganizationMemberCapabilityOffered(const OrganizationMemberCapability& entry,
                                           const std::set<std::string>& configured,
                                           const std::set<std::string>& enabled,
                                           const CapabilityOfferDependencies& dependencies) {
  // Each module, dependencies included, must be both configured and enabled; being in one of the
  // two sets is not enough.
  const OrderedTextSet modules = organizationMemberCapabilityOfferModuleKeys(entry, dependencies);
  return std::all_of(modules.begin(), modules.end(),
                     [&](const std::string& m) { return configured.contains(m) && enabled.contains(m); });
}

// The offer test runs on the keys passed in, and the closure then runs on those kept, so the
// result can hold keys the caller did not pass, such as "customers.view" for "locations.manage".
OrderedTextSet retainOfferedOrganizationMemberCapabilityKeys(const std::set<std::string>& configured,
                                                             const std::set<std::string>& enabled,
                                                             const CapabilityOfferDependencies& dependencies,
                                                             const std::vector<std::string>& keys) {
  std::vector<std::string> kept;
  for (const auto& key : keys) {
    // The lookup is exact, so unknown or untrimmed keys give null and are left out.
    const OrganizationMemberCapability* e = OrganizationMemberCapabilityCatalog::byKey(key);
    if (e && isOrganizationMemberCapabilityOffered(*e, configured, enabled, dependencies))
      kept.push_back(key);
  }
  return OrganizationMemberCapabilityCatalog::normalize(kept);
}

std::vector<std::pair<std::string, std::vector<OrganizationMemberCapability>>>
groupOrganizationMemberCapabilitiesByPresentationModule() {
  // A vector of pairs keeps catalogue order, where a map would sort the modules by name.
  std::vector<std::pair<std::string, std::vector<OrganizationMemberCapability>>> groups;
  for (const auto& e : OrganizationMemberCapabilityCatalog::entries()) {
    // Searches all groups, not just the last, so entries of one module need not be adjacent.
    // "devices.service_history_create" gets its own "service_history" group this way.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.first == e.presentationModuleKey; });
    if (it == groups.end()) {
      groups.push_back({e.presentationModuleKey, {e}});
    } else {
      it->second.push_back(e);
    }
  }
  return groups;
}

}  // namespace talvaris
