// The workspace navigation model: visible destinations (allowed modules whose screen the person may use,
// with router locations and icons), the groups the sidebar gathers some of them into, and the
// person-capability rule for module screens.
//
//   talvaris::TalvarisNavigationProjection projection(moduleNavigationResolver);
//   auto destinations = projection.resolveVisible(context, grantedKeys, resolution);
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris {

struct TalvarisNavigationDestination {
  NavigationItemKey itemKey;
  ModuleKey moduleKey;
  std::string displayNameKey;
  std::string targetKey;
  std::string iconKey;
  std::string location;  // the router location
  std::string icon;      // the icon's name
  std::string sectionKey;
  int sortOrder = 0;
  friend bool operator==(const TalvarisNavigationDestination&,
                         const TalvarisNavigationDestination&) = default;
};

struct TalvarisNavigationGroup {
  std::string key;
  std::function<bool(const std::vector<TalvarisNavigationDestination>&)> isVisible;
  std::string icon;
  std::function<std::string(const std::string& languageCode)> label;
  std::function<bool(const TalvarisNavigationDestination&)> contains;
  // The entries shown under the group for its members (one destination may become several children).
  std::function<std::vector<TalvarisNavigationDestination>(const std::vector<TalvarisNavigationDestination>&)>
      arrange;

  std::vector<TalvarisNavigationDestination> membersOf(
      const std::vector<TalvarisNavigationDestination>& visible) const;
};

// The product's groups replace the empty default.
extern const kit::Provider<std::vector<TalvarisNavigationGroup>> talvarisNavigationGroupsProvider;

class TalvarisNavigationPresentationResolver {
 public:
  // KernelArgumentErrors on "targetKey" or "iconKey" for keys without a mapping.
  static std::string requireLocation(const std::string& targetKey);
  static std::string requireIcon(const std::string& iconKey);
};

class TalvarisNavigationProjection {
 public:
  explicit TalvarisNavigationProjection(ModuleNavigationResolver navigation)
      : navigation_(std::move(navigation)) {}
  std::vector<TalvarisNavigationDestination> resolveVisible(
      const PlatformContext& context, const std::set<std::string>& grantedCapabilityKeys,
      const OrganizationModuleEffectiveResolution& resolution) const;

 private:
  ModuleNavigationResolver navigation_;
};

// Owners may use every module screen; members when a granted capability of the module is a view or
// opens the screen.
bool canUseOrganizationWorkspaceModuleScreen(const ModuleKey& moduleKey, std::optional<MembershipRole> role,
                                             const std::set<std::string>& grantedCapabilityKeys = {});
ModuleKey workspaceScreenModuleKeyForRequiredModule(const ModuleKey& moduleKey);

}  // namespace talvaris
