// SidebarMenu: the workspace's navigation panel (standing at the left of wide windows, or in the drawer of
// narrow ones): the logo, the context switcher, an optional header, the fixed entries around the module
// section built from the visible destinations and the product's navigation groups.
//
//   make<SidebarMenu>(SidebarMenuOptions{.header = make<PersonalCreditBadge>(white)});
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/ui/consumer.h"
#include "src/navigation/talvaris_navigation.h"

namespace kit::router {
class Location;
}

namespace talvaris {

// Both paths trimmed, "/" for empty, a leading "/" added and one trailing "/" dropped; "/" only selects
// "/", any other target its own path and the paths below it.
std::string normalizeTalvarisPath(std::string_view path);
bool isTalvarisModulePathSelected(std::string_view currentPath, std::string_view targetPath);
// The path rule, and every query parameter of the destination's location has that value in `current`.
bool isTalvarisDestinationSelected(const TalvarisNavigationDestination& destination,
                                   const kit::router::Location& current);

class AppLocalizations;
// The text an entry shows: the workspace's own text of its label key, else the module display name.
std::string sidebarDestinationLabel(const AppLocalizations& localizations,
                                    const TalvarisNavigationDestination& destination);

struct SidebarDestinationEntry {
  TalvarisNavigationDestination destination;
  bool highlighted = false;
};
struct SidebarGroupEntry {
  const TalvarisNavigationGroup* group = nullptr;
  std::vector<SidebarDestinationEntry> children;
  bool initiallyExpanded = false;  // a child is highlighted
};
using SidebarModuleEntry = std::variant<SidebarDestinationEntry, SidebarGroupEntry>;

// The module section's entries in the destinations' order: a destination claimed by no taking-part group
// stands alone; a group stands once, where its first destination is. kit::StateError "Overlapping navigation
// groups" when two groups claim one destination, "Navigation group introduced an unauthorized destination"
// when a group's arrangement shows one that is not visible.
std::vector<SidebarModuleEntry> arrangeSidebarModuleSection(
    const std::vector<TalvarisNavigationDestination>& visible,
    const std::vector<TalvarisNavigationGroup>& groups, const kit::router::Location& current);

struct SidebarMenuOptions {
  kit::ui::WidgetPtr header{};  // not shown in a drawer
  bool inDrawer = false;
};

class SidebarMenu final : public kit::ui::ConsumerStatefulWidget {
 public:
  static constexpr double width = 250;
  explicit SidebarMenu(SidebarMenuOptions options = {}) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SidebarMenuOptions options;
};

}  // namespace talvaris
