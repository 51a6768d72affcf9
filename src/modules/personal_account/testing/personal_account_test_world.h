// The world of the personal account's widget tests (header only, tests): the shared test world with the
// person p1 (Ala Nowak) signed in on a restored session, a resolved platform context, the given
// organization directory, the credit badge's wallet and the switcher's options bound, and a headless
// tester over its container.
//
//   PersonalAccountTestWorld world({accountOption("o1", "Alfa", "owner")});
//   world.show(make<PersonalAccountHomePage>());
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/consumer.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/acting_context_options.h"
#include "src/app/app_theme.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/test_world.h"
#include "src/workspace/personal_credit_balance.h"

namespace talvaris::personal_account {

// Builds a signed-in personal account for widget tests without a backend. accountOption() makes
// the directory entries, and the world turns the same entries into the memberships of the platform
// context, so the two agree. The constructor prepares the overrides, creates the tester around the
// provider container, then marks the session restored and signs in. Tests call show() once the
// world exists and then use has(), shows() and tap(). A role must be a wire text the parser knows,
// such as "owner", since its value is taken unchecked.
inline ActiveOrganizationSelectorOption accountOption(const std::string& id, const std::string& name,
                                                      const std::string& role, bool available = true,
                                                      bool active = true,
                                                      std::optional<std::string> customerId = std::nullopt) {
  std::optional<OrganizationAccessScope> scope;
  if (customerId) scope = OrganizationAccessScope(CustomerId::require(*customerId));
  return {
      OrganizationPublicIdentity{
          .organizationId = OrganizationId::require(id), .organizationName = name, .isAvailable = available},
      OrganizationMembership{OrganizationId::require(id), membershipRoleFromWire(role).value(), active,
                             scope}};
}

// The defaults give a signed-in person without platform roles on a wide English surface; a test
// names just the members it changes.
struct PersonalAccountWorldOptions {
  kit::ui::Size surface{1280, 900};
  std::string locale = "en";
  bool platformOwner = false;
  bool signedIn = true;
  bool bindDirectory = true;  // false: the test binds the directory itself
};

class PersonalAccountTestWorld : public testing::TestWorld {
 public:
  // overridesFor() runs before the base class exists, which is why it is static and takes
  // everything as arguments. The world options are passed by reference there and stay usable in
  // the body.
  explicit PersonalAccountTestWorld(std::vector<ActiveOrganizationSelectorOption> options,
                                    std::vector<kit::Override> extra = {},
                                    PersonalAccountWorldOptions world = {})
      : testing::TestWorld(overridesFor(std::move(options), std::move(extra), world)) {
    tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
        .surfaceSize = world.surface,
        .locale = world.locale,
        .wrap = [this](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
          // Puts each pumped widget under the world's own container, so that widgets and test code
          // read the same provider state.
          return kit::ui::make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
        }});
    // The application shows the account only once the session has been restored.
    container.read(sessionInitializedProvider.notifier())->setState(true);
    if (world.signedIn) signIn(testing::testProfile("p1"));
  }
  // The widget tree goes first, while the base class's container is still alive for the widgets
  // that are being unmounted.
  ~PersonalAccountTestWorld() override { tester.reset(); }

  void show(kit::ui::WidgetPtr page, bool dark = false) {
    // The home builder keeps its own copy of the page, because it can run again on later rebuilds,
    // after show() has returned.
    tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                              .home = [page](kit::ui::BuildContext&) { return page; }}));
    settle();
  }
  // Pending asynchronous work finishes first, so that the state it sets is in the frames pumped
  // afterwards.
  void settle() {
    tester->loop().runUntilIdle();
    tester->pumpAndSettle();
  }
  bool has(const std::string& key) { return tester->exists(kit::ui::find::byKey(key)); }
  bool shows(const std::string& text) { return tester->exists(kit::ui::find::text(text)); }
  // Gives false when nothing was tapped. The world settles in both cases, so a test can look at
  // the result at once.
  bool tap(const std::string& key) {
    const bool tapped = tester->tap(onTop(key));
    settle();
    return tapped;
  }
  // The control with `key` in the topmost route (pages below stay mounted).
  static kit::ui::Finder onTop(const std::string& key) {
    return kit::ui::find::byPredicate("on top: " + key, [key](const kit::ui::Element& element) {
      if (!(element.widget().key() == kit::ui::Key(key))) return false;
      // Looking up the route needs a mutable context, while the predicate is handed a const
      // element; the cast is for that lookup.
      auto& context = const_cast<kit::ui::Element&>(element);
      kit::ui::material::RoutePtr route = kit::ui::material::routeOf(context);
      // An element outside any route counts as on top. With a dialog over a page and the same key
      // in both, just the dialog's control matches, as the page's route is no longer current.
      return !route || route->isCurrent();
    });
  }

  std::unique_ptr<kit::ui::WidgetTester> tester;

 private:
  // Adds the world's bindings after the test's own extra overrides and returns the combined list.
  static std::vector<kit::Override> overridesFor(std::vector<ActiveOrganizationSelectorOption> options,
                                                 std::vector<kit::Override> extra,
                                                 const PersonalAccountWorldOptions& world) {
    std::set<std::string> roles;
    if (world.platformOwner) roles.insert("platform_owner");
    std::vector<OrganizationMembership> memberships;
    // The memberships are copied out before the options are moved into the directory override
    // below; in the other order this loop would find nothing.
    for (const auto& option : options) memberships.push_back(option.membership);
    PlatformContext context(
        PlatformIdentity{ProfileId::require("p1"), "Ala", "Nowak", "p1@example.com", roles}, memberships);
    // Signed out is the starting value and is replaced when the world signs in, so the platform
    // context and the session give the same answer.
    ResolvedPlatformContextState state = PlatformContextSignedOut{};
    if (world.signedIn) state = PlatformContextResolved{context, organizationAvailabilityFor(context)};
    extra.push_back(platformContextResolutionStateProvider.overrideWithValue(state));
    extra.push_back(localPreferencesProvider.overrideWithValue(
        std::shared_ptr<kit::Preferences>(std::make_shared<kit::testing::InMemoryPreferences>())));
    if (world.bindDirectory)
      extra.push_back(currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(std::move(options)));
    extra.push_back(currentActingContextOptionsViewProvider.overrideWithValue(
        ActingContextOptionsView{{ActingContextOption::personalAccount()}}));
    // The wallet answers at once with an empty asset list, so the credit badge finishes loading
    // without a backend call.
    extra.push_back(personalWalletLoaderProvider.overrideWithValue(PersonalWalletLoader([] {
      return kit::Future<kit::Json>::ready(kit::Json{{"assets", kit::Json::array()}});
    })));
    return extra;
  }
};

}  // namespace talvaris::personal_account
