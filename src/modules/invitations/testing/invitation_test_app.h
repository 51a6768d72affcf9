// Test-only (header only): a headless app around the invitation screens, with scripted acceptance and
// activation sources whose answers the test gives, a settable signed-in person, epoch and session.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/state/notifier_provider.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/app_theme.h"
#include "src/core/app_settings_providers.h"
#include "src/core/app_user.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/l10n/localization_scope.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/invitations/ui/invitation_acceptance_coordinator.h"
#include "src/organizations/active_organization_selector_options.h"

namespace talvaris::invitations {

// Builds a headless app in which the test decides when and how each invitation call ends. The
// scripted sources record what they were asked and hand back a future that stays pending until the
// test completes the matching completer. InvitationAppState owns those sources and the providers
// for the person and the session; InvitationApp wires them into the tester as overrides. A test
// calls show first, then changes identity with signInAs or bumpEpoch, both of which pump the tree
// until it settles.
class ScriptedAcceptanceSource final : public AccessInvitationAcceptanceSource {
 public:
  kit::Future<AccessInvitationAcceptancePreview> preview(std::string material) override {
    // The material and its completer are pushed in the same call, so previews[n] and
    // pendingPreviews[n] belong together: after two calls, index 1 answers the second one.
    previews.push_back(material);
    kit::Completer<AccessInvitationAcceptancePreview> c;
    pendingPreviews.push_back(c);
    return c.future();
  }
  kit::Future<AccessInvitationAcceptanceResult> accept(std::string material) override {
    // Same pairing as for previews: accepts[n] is answered through pendingAccepts[n]. An attempt
    // refused as busy by the coordinator does not reach this list.
    accepts.push_back(material);
    kit::Completer<AccessInvitationAcceptanceResult> c;
    pendingAccepts.push_back(c);
    return c.future();
  }
  std::vector<std::string> previews, accepts;
  std::vector<kit::Completer<AccessInvitationAcceptancePreview>> pendingPreviews;
  std::vector<kit::Completer<AccessInvitationAcceptanceResult>> pendingAccepts;
};

// The activation counterpart of the scripted acceptance source: requests[n] is the request whose
// answer the test gives through pending[n].
class ScriptedActivationSource final : public AccessInvitationActivationSource {
 public:
  kit::Future<AccessInvitationActivationResult> activate(AccessInvitationActivationRequest request) override {
    requests.push_back(request);
    kit::Completer<AccessInvitationActivationResult> c;
    pending.push_back(c);
    return c.future();
  }
  std::vector<AccessInvitationActivationRequest> requests;
  std::vector<kit::Completer<AccessInvitationActivationResult>> pending;
};

// Kept as a base class because bases are built before members: the providers and sources exist by
// the time InvitationApp initialises its tester with overrides that use them.
struct InvitationAppState {
  // The app starts signed in as p1. Setting this provider to an empty value signs the person out,
  // since currentUserProvider is overridden to watch it.
  kit::StateProvider<std::optional<AppUser>> user{[](kit::Ref&) {
    return std::optional<AppUser>(AppUser{.id = ProfileId::require("p1"),
                                          .firstName = "Ala",
                                          .lastName = "Nowak",
                                          .email = "ala@example.com",
                                          .isActive = true});
  }};
  // Independent of the user provider, so a test can have a session without a person or a person
  // without a session.
  kit::StateProvider<bool> sessionPresent{[](kit::Ref&) { return true; }};
  std::shared_ptr<ScriptedAcceptanceSource> acceptance = std::make_shared<ScriptedAcceptanceSource>();
  std::shared_ptr<ScriptedActivationSource> activation = std::make_shared<ScriptedActivationSource>();
};

// The overrides capture `this`, so an app must stay where it was constructed; a copy would still
// read the providers of the first object. The active organization's invalidation hook is replaced
// by an empty function, so a refresh after joining has no effect through that hook.
struct InvitationApp : InvitationAppState {
  // `extra` adds overrides of other providers (sources of other screens, the active organization).
  explicit InvitationApp(std::string language = "pl", kit::ui::Size size = {1000, 1100},
                         std::vector<kit::Override> extra = {})
      : language(std::move(language)),
        tester(
            {.surfaceSize = size,
             .overrides = withExtra(
                 std::move(extra),
                 {currentUserProvider.overrideWith([this](kit::Ref& ref) { return ref.watch(user); }),
                  invitationAuthSessionPresentProvider.overrideWith(
                      [this](kit::Ref& ref) { return ref.watch(sessionPresent); }),
                  accessInvitationAcceptanceSourceProvider.overrideWithValue(
                      std::static_pointer_cast<AccessInvitationAcceptanceSource>(acceptance)),
                  accessInvitationActivationSourceProvider.overrideWithValue(
                      std::static_pointer_cast<AccessInvitationActivationSource>(activation)),
                  invalidateActiveOrganizationContextSourcesProvider.overrideWithValue(
                      std::function<void()>([] {})),
                  appSettingsProvider.overrideWithValue(
                      AppSettings{.publicSiteUrl = "https://talvaris.test"}),
                  appUrlLauncherProvider.overrideWithValue(std::make_shared<kit::testing::FakeUrlLauncher>()),
                  localPreferencesProvider.overrideWithValue(
                      std::make_shared<kit::testing::InMemoryPreferences>()),
                  platformLanguageTagProvider.overrideWithValue(std::string("pl-PL"))})}) {}

  void show(kit::ui::WidgetPtr page, bool dark = false) {
    kit::ui::material::MaterialAppOptions options{
        .title = "Talvaris",
        .theme = AppTheme::lightTheme(),
        .darkTheme = AppTheme::darkTheme(),
        .themeMode = dark ? kit::ui::material::ThemeMode::dark : kit::ui::material::ThemeMode::light,
        .home = [page](kit::ui::BuildContext&) { return page; }};
    // The locale scope encloses the whole MaterialApp, so pages pushed later on its navigator find
    // the same language as the home page.
    tester.pumpWidget(kit::ui::make<kit::ui::LocaleScope>(
        language, kit::ui::make<kit::ui::material::MaterialApp>(std::move(options))));
    tester.pumpAndSettle();
  }
  void signInAs(std::optional<std::string> id) {
    std::optional<AppUser> next;
    if (id)
      next = AppUser{.id = ProfileId::require(*id),
                     .firstName = "Ala",
                     .lastName = "Nowak",
                     .email = *id + "@example.com",
                     .isActive = true};
    tester.container().read(user.notifier())->setState(next);
    tester.pumpAndSettle();
  }
  // Raises the epoch by one with the person unchanged, for example p1 in epoch 0 becoming p1 in
  // epoch 1, which the screens must treat as a new session.
  void bumpEpoch() {
    auto epoch = tester.container().read(sessionAuthEpochProvider.notifier());
    epoch->setState(tester.container().read(sessionAuthEpochProvider) + 1);
    tester.pumpAndSettle();
  }
  // Static, so it needs nothing from the app, which is still being constructed when the tester's
  // initialiser calls it. Extras go after the base entries, in the order given.
  static std::vector<kit::Override> withExtra(std::vector<kit::Override> extra,
                                              std::vector<kit::Override> base) {
    for (kit::Override& o : extra) base.push_back(std::move(o));
    return base;
  }
  std::string language;
  kit::ui::WidgetTester tester;
};

}  // namespace talvaris::invitations
