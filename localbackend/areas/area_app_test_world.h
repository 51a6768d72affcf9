// The whole application over the stand-in, for the area tests that drive it as a user: launched in
// Polish on a widget tester, every area seeded on the tester's loop (the demo dates follow its clock).
//
//   struct CasesAppWorld : AppOverStandIn {};
//   world.launch({1280, 1600});
//   ASSERT_TRUE(world.tap(find::byKey("login-submit")));
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_secret_store.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/local_area.h"
#include "src/l10n/public_locale_controller.h"
#include "src/main/talvaris_main.h"

namespace talvaris::localbackend {

struct AppOverStandIn {
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::ostringstream console;
  std::unique_ptr<kit::ui::WidgetTester> tester;

  // Launches the application on a surface of `size`; `prepare` completes the entry options first.
  kit::ui::WidgetTester& launch(kit::ui::Size size,
                                const std::function<void(TalvarisEntryOptions&)>& prepare = {}) {
    TalvarisEntryOptions options;
    options.settings = {.supabaseUrl = backend->url(), .supabasePublishableKey = backend->publishableKey()};
    options.readEnvironmentFile = [] { return std::optional<std::string>(); };
    options.ports.http = backend;
    options.ports.preferences = std::make_shared<kit::testing::InMemoryPreferences>();
    options.ports.secrets = std::make_shared<kit::testing::FakeSecretStore>();
    if (prepare) prepare(options);
    TalvarisLaunch prepared = prepareTalvarisLaunch(std::move(options), console);
    std::vector<kit::Override> overrides = prepared.overrides;
    overrides.push_back(platformLanguageTagProvider.overrideWithValue(std::string("pl-PL")));
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = size, .overrides = overrides});
    for (LocalArea& area : localAreas()) {
      area.seed(*backend);
      area.install(*backend);
    }
    kit::Future<kit::ui::WidgetPtr> first = finishTalvarisLaunch(std::move(prepared), console);
    tester->loop().runUntilIdle();
    tester->pumpWidget(first.value());
    tester->pumpAndSettle();
    return *tester;
  }
  // Taps what `finder` finds and lets the application settle; false when nothing was tapped.
  bool tap(const kit::ui::Finder& finder) {
    const bool tapped = tester->tap(finder);
    tester->pumpAndSettle();
    return tapped;
  }
};

}  // namespace talvaris::localbackend
