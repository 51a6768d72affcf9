// AuthenticatedSessionHome: what a signed-in person sees, by the authenticated app surface: the
// organization workspace with its router, the root message pages (forbidden, failure, selection
// required), the splash while loading, and the surfaces of the personal account, the platform
// administration and the customer portal.
//
// Every surface's frame takes the given language and theme mode (the person's settings, bound by the
// composition root).
//
//   make<talvaris::AuthenticatedSessionHome>("pl", kit::ui::material::ThemeMode::dark);
#pragma once
#include <functional>
#include <string>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"

namespace talvaris {

// The screen of the personal account surface (the personal account's home in its shell); the composition
// root binds it. Unbound: the signed-in app bar over the person's name.
using PersonalAccountSurfaceBuilder = std::function<kit::ui::WidgetPtr()>;
extern const kit::Provider<PersonalAccountSurfaceBuilder> personalAccountSurfaceProvider;
// The customer portal's screen; the composition root binds it. Unbound: the signed-in app bar over the
// person's name.
using CustomerPortalSurfaceBuilder = std::function<kit::ui::WidgetPtr()>;
extern const kit::Provider<CustomerPortalSurfaceBuilder> customerPortalSurfaceProvider;

class AuthenticatedSessionHome final : public kit::ui::ConsumerWidget {
 public:
  explicit AuthenticatedSessionHome(std::string language = "pl", kit::ui::material::ThemeMode themeMode =
                                                                     kit::ui::material::ThemeMode::system)
      : language(std::move(language)), themeMode(themeMode) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::string language;
  const kit::ui::material::ThemeMode themeMode;
};

// The app bar of the signed-in surfaces: below 600 the compact switcher and a session menu; from 600 the
// title, the full switcher and "Wyloguj"; the tab bar, when given, at its bottom.
class AuthenticatedSessionAppBar final : public kit::ui::ConsumerWidget {
 public:
  explicit AuthenticatedSessionAppBar(kit::ui::WidgetPtr title, kit::ui::WidgetPtr tabBar = nullptr)
      : title(std::move(title)), tabBar(std::move(tabBar)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const kit::ui::WidgetPtr title;
  const kit::ui::WidgetPtr tabBar;
};

class AuthenticatedRootForbiddenPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};
class AuthenticatedRootFailurePage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};
class AuthenticatedRootSelectionRequiredPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
