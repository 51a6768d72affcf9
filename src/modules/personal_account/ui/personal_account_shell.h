// PersonalAccountShell: the frame of everything a person sees in the personal account: a top bar with
// the acting-context switcher and the credit badge, the personal menu (a side panel from 900 logical
// pixels, a drawer below) and the destination's body. The home page is the root; every other
// destination is pushed on top of it, except organizations and administration, which go back to it.
//
//   make<PersonalAccountShell>(body, PersonalDestination::organizations);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/app_user.h"
#include "src/platform/resolved_platform_context_state.h"
#include "src/shared/menus/personal_menu.h"

namespace kit {
class ProviderContainer;
}

namespace talvaris::personal_account {

inline constexpr double kPersonalAccountMenuBreakpoint = 900;
inline constexpr double kPersonalAccountMenuWidth = 272;

// The destination's name as used in keys ("personal-menu-" + name).
std::string_view personalDestinationName(PersonalDestination destination);
// True when the context is resolved and its identity holds "platform_owner".
bool isPlatformOwnerIn(const ResolvedPlatformContextState& state);
// `base` without trailing slashes, then `path`.
std::string publicSiteAddress(std::string_view base, std::string_view path);

// What a menu tile does: closes the drawer, then opens the destination (see the shell's header).
void openPersonalDestination(kit::ui::BuildContext& context, kit::ProviderContainer& container,
                             PersonalDestination destination, bool isPlatformOwner);

class PersonalAccountShell final : public kit::ui::ConsumerWidget {
 public:
  PersonalAccountShell(kit::ui::WidgetPtr body, PersonalDestination selected)
      : body(std::move(body)), selected(selected) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const kit::ui::WidgetPtr body;
  const PersonalDestination selected;
};

// A scrolling column of at most `maxWidth`, centred at the top, its scroll bar always shown.
class PersonalAccountScrollBody final : public kit::ui::StatefulWidget {
 public:
  PersonalAccountScrollBody(kit::ui::WidgetPtr child, double maxWidth)
      : child(std::move(child)), maxWidth(maxWidth) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr child;
  const double maxWidth;
};

// The settings, security, appearance and language destinations: a heading and the sections.
class PersonalAccountSettingsPage final : public kit::ui::ConsumerWidget {
 public:
  PersonalAccountSettingsPage(AppUser user, PersonalDestination destination)
      : user(std::move(user)), destination(destination) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const AppUser user;
  const PersonalDestination destination;
};

// The tools catalogue inside the shell; a tool key shows that tool.
class PersonalToolsPage final : public kit::ui::ConsumerWidget {
 public:
  explicit PersonalToolsPage(std::optional<std::string> toolKey = std::nullopt)
      : toolKey(std::move(toolKey)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::optional<std::string> toolKey;
};

// The help page's card: build a system of one's own, or look at past applications.
class PersonalAccountDiscoverySection final : public kit::ui::StatelessWidget {
 public:
  PersonalAccountDiscoverySection(std::function<void()> onBuildSystem,
                                  std::function<void()> onPastApplications)
      : onBuildSystem(std::move(onBuildSystem)), onPastApplications(std::move(onPastApplications)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::function<void()> onBuildSystem;
  const std::function<void()> onPastApplications;
};

}  // namespace talvaris::personal_account
