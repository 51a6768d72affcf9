// The member capability catalogue: the fixed vocabulary of 44 capability keys (module key, dot, action)
// with their implications, and the rules built on it: closing a set under implication, who may perform
// a capability, and which capabilities an organization offers.
//
//   auto keys = talvaris::OrganizationMemberCapabilityCatalog::normalize({"projects.finance_manage"});
//   talvaris::personCanPerformOrganizationCapability("calendar.view", {}, "owner");  // true
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// A set of texts that keeps the order of first insertion.
class OrderedTextSet {
 public:
  OrderedTextSet() = default;
  OrderedTextSet(std::initializer_list<std::string> items) {
    for (const auto& i : items) insert(i);
  }
  bool insert(const std::string& item) {
    if (contains(item)) return false;
    items_.push_back(item);
    return true;
  }
  bool contains(const std::string& item) const {
    for (const auto& i : items_) {
      if (i == item) return true;
    }
    return false;
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<std::string>& items() const { return items_; }
  std::set<std::string> toSet() const { return {items_.begin(), items_.end()}; }
  friend bool operator==(const OrderedTextSet&, const OrderedTextSet&) = default;

 private:
  std::vector<std::string> items_;
};

struct OrganizationMemberCapability {
  std::string key;
  std::string moduleKey;
  std::string action;
  OrderedTextSet impliedKeys;
  bool opensModuleScreen = false;
  std::string presentationModuleKey;
  OrderedTextSet explicitRequiredOrganizationModuleKeys;

  // The explicit set, or the capability's own module.
  OrderedTextSet requiredOrganizationModuleKeys() const;
};

class OrganizationMemberCapabilityCatalog {
 public:
  // The 44 entries in catalogue order.
  static const std::vector<OrganizationMemberCapability>& entries();
  static const OrganizationMemberCapability* byKey(const std::string& key);
  static bool isKnown(const std::string& key) { return byKey(key) != nullptr; }
  // Trimmed, known keys in order of first appearance.
  static OrderedTextSet decodeStored(const std::vector<std::string>& keys);
  // The known keys (not trimmed) plus everything they imply.
  static OrderedTextSet normalize(const std::vector<std::string>& keys);
  static bool isComplete(const std::vector<std::string>& keys);
  // decodeStored, sorted ascending: the form every capability list takes to the backend.
  static std::vector<std::string> storedKeysForRpc(const std::vector<std::string>& keys);
};

// Capability keys from the reply `from`, through the one parse of keys from the wire
// (src/platform/wire_key.h): surrounding blanks are trimmed (the stored form), then the catalogue's key
// spelled exactly so, or a kit::FormatError naming the key and `from`. The list form reads every element of
// `list` (an array), each key once, in order of first appearance.
std::string capabilityKeyFromWire(const kit::Json* value, std::string_view from);
OrderedTextSet capabilityKeysFromWire(const kit::Json& list, std::string_view from);

// Owners may perform every catalogue capability, members exactly what they were granted, others nothing.
bool personCanPerformOrganizationCapability(const std::string& key, const std::set<std::string>& granted,
                                            std::optional<MembershipRole> role);
bool isOrganizationWorkspaceActor(std::optional<MembershipRole> role);

using CapabilityOfferDependencies = std::map<std::string, OrderedTextSet>;

// {"locations": the locations module's mandatory dependencies}.
CapabilityOfferDependencies organizationMemberCapabilityOfferModuleDependencies();
OrderedTextSet organizationMemberCapabilityOfferModuleKeys(const OrganizationMemberCapability& entry,
                                                           const CapabilityOfferDependencies& dependencies);
bool isOrganizationMemberCapabilityOffered(const OrganizationMemberCapability& entry,
                                           const std::set<std::string>& configured,
                                           const std::set<std::string>& enabled,
                                           const CapabilityOfferDependencies& dependencies);
OrderedTextSet retainOfferedOrganizationMemberCapabilityKeys(const std::set<std::string>& configured,
                                                             const std::set<std::string>& enabled,
                                                             const CapabilityOfferDependencies& dependencies,
                                                             const std::vector<std::string>& keys);
// Presentation module -> entries, in order of first appearance.
std::vector<std::pair<std::string, std::vector<OrganizationMemberCapability>>>
groupOrganizationMemberCapabilitiesByPresentationModule();

}  // namespace talvaris
