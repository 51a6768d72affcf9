// The credit badge on the virtual clock: shown to the owner in the workspace and on the personal account,
// not to a member; polled every 60 seconds only in the foreground; refreshed at once on resume and on a tap
// (not while loading); the balance and unlimited lines.
#include "src/workspace/personal_credit_badge.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/core/backend_client_provider.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/os/testing/fake_platform_state.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/workspace/personal_credit_balance.h"

namespace talvaris {
namespace {

using kit::ui::find::byKey;

// Shows the badge in a small app whose providers are overridden with fakes. The wallet loader
// counts its calls and can be held, the lifecycle is set by hand, and time moves only when a test
// calls after(), so polling can be checked to the second.
struct BadgeWorld {
  explicit BadgeWorld(const std::string& role = "owner", bool unlimited = false)
      : tester(kit::ui::WidgetTester::Options{
            .surfaceSize = {400, 200}, .locale = "pl", .overrides = overrides(role, unlimited)}) {
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::Center>(kit::ui::make<PersonalCreditBadge>());
        }}));
    settle();
  }
  // Runs the queued asynchronous work first, then draws the frames that its results ask for.
  void settle() {
    tester.loop().runUntilIdle();
    tester.pumpAndSettle();
  }
  void after(std::chrono::seconds elapsed) {
    tester.pump(elapsed);
    settle();
  }
  // Called while tester is being constructed, so it may touch only members declared before tester.
  std::vector<kit::Override> overrides(const std::string& role, bool unlimited) {
    PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
    const OrganizationId o1 = OrganizationId::require("o1");
    // The role is the one part of the context that varies between tests. An unknown role string
    // makes value() throw, which stops the test at once.
    PlatformContext context(identity, {{o1, membershipRoleFromWire(role).value(), true, std::nullopt}}, o1);
    kit::Json wallet = kit::Json{
        {"assets", kit::Json::array({kit::Json{{"assetKey", "credits"}, {"available", 1250.5}}})},
        {"commercialAccess",
         kit::Json{{"unlimited", unlimited}, {"reasonCode", "platform_owner_commercial_exemption"}}}};
    // Signs the session in before any provider is read, so the first load already finds a person.
    session->signIn("p1", 1);
    return {
        backendClientProvider.overrideWithValue(client),
        talvarisToolSessionPortProvider.overrideWithValue(std::shared_ptr<ToolSessionPort>(session)),
        platformContextResolutionStateProvider.overrideWithValue(ResolvedPlatformContextState(
            PlatformContextResolved{context, organizationAvailabilityFor(context)})),
        authenticatedAppSurfaceProvider.overrideWithValue(AuthenticatedAppSurface(
            AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")})),
        activeOrganizationPlatformContextProvider.overrideWithValue(std::optional<PlatformContext>(context)),
        currentUserProvider.overrideWithValue(
            std::optional<AppUser>(AppUser{identity.id, "Ala", "Nowak", "ala@example.com", true})),
        appLifecycleProvider.overrideWithValue(std::shared_ptr<kit::AppLifecycle>(lifecycle)),
        personalWalletLoaderProvider.overrideWithValue(PersonalWalletLoader([this, wallet] {
          // Counts the call before looking at hold, so a load that never finishes is counted too.
          ++loads;
          // A held load returns a future that stays open until the test completes the matching
          // entry in held.
          if (hold) {
            held.emplace_back();
            return held.back().future();
          }
          return kit::Future<kit::Json>::ready(wallet);
        }))};
  }

  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  int loads = 0;
  bool hold = false;
  std::vector<kit::Completer<kit::Json>> held;
  // Starts out as resumed, which is why the tests see polling without setting a state first.
  std::shared_ptr<kit::testing::FakePlatformState> lifecycle =
      std::make_shared<kit::testing::FakePlatformState>();
  // Declared last on purpose: members are built in declaration order, and the overrides passed to
  // the tester use client, session and lifecycle, which must exist by then.
  kit::ui::WidgetTester tester;
};

TEST(PersonalCreditBadge, PollsEvery60SecondsInTheForegroundAndRefreshesOnResume) {
  BadgeWorld world;
  ASSERT_TRUE(world.tester.exists(byKey("personal-credit-balance")));
  EXPECT_TRUE(world.tester.exists(kit::ui::find::text("Kredyty: 1250,5")));
  // The first load comes from showing the badge, not from the timer.
  EXPECT_EQ(world.loads, 1);
  // 59 seconds and then 1 more pin the boundary: no load before the interval ends, one exactly
  // when it does.
  world.after(std::chrono::seconds(59));
  EXPECT_EQ(world.loads, 1);
  world.after(std::chrono::seconds(1));
  EXPECT_EQ(world.loads, 2);
  world.after(std::chrono::seconds(60));
  EXPECT_EQ(world.loads, 3);

  world.lifecycle->setLifecycleState(kit::AppLifecycleState::hidden);
  world.settle();
  // Three intervals long, so a timer left running would bring the count to 6.
  world.after(std::chrono::seconds(180));
  EXPECT_EQ(world.loads, 3);  // no polling in the background
  world.lifecycle->setLifecycleState(kit::AppLifecycleState::resumed);
  world.settle();
  EXPECT_EQ(world.loads, 4);  // at once on resume
  world.after(std::chrono::seconds(60));
  EXPECT_EQ(world.loads, 5);  // and the timer runs again
}

TEST(PersonalCreditBadge, AMemberSeesNothingAndNothingIsPolled) {
  BadgeWorld world("member");
  EXPECT_FALSE(world.tester.exists(byKey("personal-credit-balance")));
  world.after(std::chrono::seconds(180));
  // Zero, not one: without the badge even the first load does not happen.
  EXPECT_EQ(world.loads, 0);
}

TEST(PersonalCreditBadge, ATapRefreshesExceptWhileLoading) {
  BadgeWorld world;
  // Set after the first load has finished, so the load started by the tap is the one left hanging.
  world.hold = true;
  ASSERT_TRUE(world.tester.tap(byKey("personal-credit-balance")));
  world.settle();
  EXPECT_EQ(world.loads, 2);
  // The bare label without "1250,5" shows that the earlier amount is withdrawn during a refresh.
  EXPECT_TRUE(world.tester.exists(kit::ui::find::text("Kredyty")));
  EXPECT_FALSE(world.tester.isEnabled(byKey("personal-credit-balance")));  // the tester refuses a tap now
  // An error ends the loading state as well, so the badge accepts taps again and shows the icon
  // that invites a retry.
  world.held.back().completeError(std::make_exception_ptr(kit::StateError("offline")));
  world.settle();
  EXPECT_TRUE(world.tester.isEnabled(byKey("personal-credit-balance")));
  EXPECT_TRUE(world.tester.exists(kit::ui::find::icon("refresh")));
}

TEST(PersonalCreditBadge, AnUnlimitedBalanceShowsTheSecondLine) {
  BadgeWorld world("owner", true);
  // The unlimited line is added below the amount and does not replace it.
  EXPECT_TRUE(world.tester.exists(kit::ui::find::text("Kredyty: 1250,5")));
  EXPECT_TRUE(world.tester.exists(kit::ui::find::text("Narzędzia: bez limitu")));
}

}  // namespace
}  // namespace talvaris
