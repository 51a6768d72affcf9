// The public identity-session endpoint: the bridge attaches after the first frame with the allowed
// origins, the badge shows only for a confirmed session of the current epoch, and detaches on disposal.
#include "src/app/auth/public_identity_session_endpoint.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/auth/entry_address.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;

// Sets up the endpoint page with a fake backend, a fake launcher and a recording bridge, then
// plays the bridge's part by hand. start() builds the page and stores the hooks it passes out; a
// test calls confirmSession itself and looks at the badge. The bridge and its detach function
// capture this object's address, so it must stay in place once start() has run.
struct EndpointWorld {
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  std::optional<PublicSessionBridgeHooks> hooks;
  int detached = 0;
  // Declared last and so destroyed first: a page torn down with the tester can still raise the
  // detached counter.
  std::unique_ptr<kit::ui::WidgetTester> tester;

  kit::ui::WidgetTester& start(bool showAccount, std::optional<AppUser> user) {
    kit::backend::Config config = backend->config();
    // Memory storage gives the client no stored session to start from.
    config.auth.storage = std::make_shared<kit::backend::MemorySessionStorage>();
    tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
        .surfaceSize = {400, 200},
        .overrides = {
            appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = "https://talvaris.test"}),
            backendClientProvider.overrideWithValue(kit::backend::Client::create(config, backend)),
            currentUserProvider.overrideWithValue(std::move(user)),
            appEntryAddressProvider.overrideWithValue(
                std::string("https://app.talvaris.test/identity/session-status?view=account#x")),
            appUrlLauncherProvider.overrideWithValue(std::static_pointer_cast<kit::UrlLauncher>(launcher))}});
    PublicSessionBridgeAttach attach = [this](PublicSessionBridgeHooks given) {
      hooks = std::move(given);
      return std::function<void()>([this] { ++detached; });
    };
    tester->pumpWidget(kit::ui::make<kit::ui::LocaleScope>(
        "pl", kit::ui::make<PublicIdentitySessionEndpoint>(
                  PublicIdentitySessionEndpointOptions{.showAccount = showAccount, .attach = attach})));
    // Settling lets the callback after the first frame run, so hooks is set when start() returns.
    tester->pumpAndSettle();
    return *tester;
  }
};

AppUser endpointUser() {
  return AppUser{.id = ProfileId::require("p1"), .firstName = " Ala ", .lastName = "Nowak", .email = "a@b.c"};
}

TEST(PublicIdentitySessionEndpoint, TheBadgeFollowsTheConfirmedSession) {
  EndpointWorld world;
  kit::ui::WidgetTester& t = world.start(true, endpointUser());
  ASSERT_TRUE(world.hooks);
  EXPECT_EQ(world.hooks->allowedOrigins,
            (std::vector<std::string>{"https://talvaris.test", "https://www.talvaris.test",
                                      "https://tools.talvaris.test"}));
  EXPECT_FALSE(t.exists(find::byKey("public-account-badge")));  // loading until the bridge confirms
  // Stands in for the bridge's message; the epoch noted here is the one the later update makes
  // stale.
  world.hooks->confirmSession();
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::byKey("public-account-badge")));
  // "Konto" is the "account" text under the "pl" locale scope.
  EXPECT_TRUE(t.exists(find::text("Konto")));
  // The backend client holds no session of that user: no name, the label again.
  EXPECT_FALSE(t.exists(find::text("Ala Nowak")));
  ASSERT_TRUE(t.tap(find::byKey("public-account-badge")));
  t.pumpAndSettle();
  ASSERT_EQ(world.launcher->launched().size(), 1u);
  EXPECT_EQ(world.launcher->launched()[0].url, "https://app.talvaris.test/");
  EXPECT_EQ(world.launcher->launched()[0].target, kit::LaunchTarget::sameWindow);
  // A sign-out elsewhere raises the epoch: back to loading.
  t.container().read(sessionAuthEpochProvider.notifier())->update([](int epoch) { return epoch + 1; });
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::byKey("public-account-badge")));
  // Replacing the whole tree disposes the page, which must call the detach function exactly once.
  t.pumpWidget(kit::ui::make<kit::ui::SizedBox>(0, 0));
  EXPECT_EQ(world.detached, 1);
}

TEST(PublicIdentitySessionEndpoint, WithoutTheAccountViewNothingShows) {
  EndpointWorld world;
  kit::ui::WidgetTester& t = world.start(false, endpointUser());
  // The hooks arrive even with showAccount off; confirming then changes the state, but build still
  // returns the empty box.
  ASSERT_TRUE(world.hooks);
  world.hooks->confirmSession();
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::byKey("public-account-badge")));
}

}  // namespace
}  // namespace talvaris
