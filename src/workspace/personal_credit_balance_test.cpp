// Reading the personal wallet, where the balance may show, and the controller's one-load-at-a-time rule.
#include "src/workspace/personal_credit_balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/state/provider_container.h"
#include "src/app/tools/talvaris_tools_bindings.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"

namespace talvaris {
namespace {

kit::Json walletWith(kit::Json assets, kit::Json access = kit::Json()) {
  kit::JsonObjectBuilder wallet;
  wallet.set("assets", std::move(assets));
  if (!access.isNull()) wallet.set("commercialAccess", std::move(access));
  return wallet.build();
}

kit::Json credits(kit::Json available) {
  return kit::Json{{"assetKey", "credits"}, {"available", std::move(available)}};
}

TEST(PersonalCreditBalanceSnapshot, ReadsTheCreditsAssetAndTheOwnersExemption) {
  EXPECT_EQ(PersonalCreditBalanceSnapshot::fromWallet(
                walletWith(kit::Json::array({kit::Json{{"assetKey", "gold"}}}))),
            (PersonalCreditBalanceSnapshot{kit::Decimal(), false}));
  EXPECT_EQ(PersonalCreditBalanceSnapshot::fromWallet(walletWith(kit::Json::array({credits(12.5)}))),
            (PersonalCreditBalanceSnapshot{kit::Decimal::parse("12.5"), false}));
  EXPECT_EQ(PersonalCreditBalanceSnapshot::fromWallet(walletWith(
                kit::Json::array({credits(3)}), kit::Json{{"unlimited", true}, {"reasonCode", "promo"}})),
            (PersonalCreditBalanceSnapshot{kit::Decimal(3), false}));
  EXPECT_EQ(PersonalCreditBalanceSnapshot::fromWallet(walletWith(
                kit::Json::array({credits(3)}),
                kit::Json{{"unlimited", true}, {"reasonCode", "platform_owner_commercial_exemption"}})),
            (PersonalCreditBalanceSnapshot{kit::Decimal(3), true}));
}

TEST(PersonalCreditBalanceSnapshot, RefusesAMalformedWallet) {
  struct Case {
    const char* name;
    kit::Json wallet;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no assets", kit::Json{{"assets", "x"}}, "Invalid personal wallet"},
      {"an asset without a key", walletWith(kit::Json::array({kit::Json{{"available", 1}}})),
       "Invalid personal wallet asset"},
      {"two credits entries", walletWith(kit::Json::array({credits(1), credits(2)})),
       "Invalid personal credit balance"},
      {"negative", walletWith(kit::Json::array({credits(-1)})), "Invalid personal credit balance"},
      {"a text", walletWith(kit::Json::array({credits("5")})), "Invalid personal credit balance"},
      {"more digits than can be read exactly",
       kit::Json::parse(R"({"assets":[{"assetKey":"credits","available":0.10000000000000001}]})"),
       "Invalid personal credit balance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      PersonalCreditBalanceSnapshot::fromWallet(c.wallet);
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ShowPersonalCreditBalance, OnThePersonalAccountAndToTheOwnerInTheOwnersWorkspace) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  auto resolved = [&](const std::string& role, bool active) {
    const OrganizationId o1 = OrganizationId::require("o1");
    PlatformContext context(identity, {{o1, role, active, std::nullopt}}, o1);
    return ResolvedPlatformContextState(
        PlatformContextResolved{context, organizationAvailabilityFor(context)});
  };
  const AuthenticatedAppSurface workspace = AuthenticatedAppSurfaceOrganizationWorkspace{"o1"};
  EXPECT_TRUE(showPersonalCreditBalance(resolved("member", true), AuthenticatedAppSurfacePersonalAccount{}));
  EXPECT_TRUE(showPersonalCreditBalance(resolved("owner", true), workspace));
  EXPECT_FALSE(showPersonalCreditBalance(resolved("member", true), workspace));
  EXPECT_FALSE(showPersonalCreditBalance(resolved("owner", false), workspace));
  EXPECT_FALSE(
      showPersonalCreditBalance(resolved("owner", true), AuthenticatedAppSurfaceOrganizationWorkspace{"o2"}));
  EXPECT_FALSE(
      showPersonalCreditBalance(resolved("owner", true), AuthenticatedAppSurfaceCustomerPortal{"o1"}));
  EXPECT_FALSE(showPersonalCreditBalance(PlatformContextLoading{}, AuthenticatedAppSurfacePersonalAccount{}));
}

TEST(PersonalCreditBalanceController, RefreshesDuringALoadDropItsAnswerAndLoadOnceMore) {
  kit::ManualEventLoop loop;
  std::vector<kit::Completer<kit::Json>> pending;
  PersonalWalletLoader loader = [&pending]() {
    pending.emplace_back();
    return pending.back().future();
  };
  kit::ProviderContainer container(
      {personalWalletLoaderProvider.overrideWithValue(loader),
       currentUserProvider.overrideWithValue(std::optional<AppUser>(
           AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true}))});
  auto sub = container.listen(personalCreditBalanceProvider, [] {});
  loop.runUntilIdle();
  ASSERT_EQ(pending.size(), 1u);
  auto controller = container.read(personalCreditBalanceProvider.notifier());
  for (int i = 0; i < 3; ++i) kit::spawn(controller->refresh());
  loop.runUntilIdle();
  EXPECT_EQ(pending.size(), 1u);
  pending[0].complete(walletWith(kit::Json::array({credits(1)})));
  loop.runUntilIdle();
  ASSERT_EQ(pending.size(), 2u);  // exactly one more load
  EXPECT_TRUE(container.read(personalCreditBalanceProvider).isLoading());
  pending[1].complete(walletWith(kit::Json::array({credits(7)})));
  loop.runUntilIdle();
  const auto& state = container.read(personalCreditBalanceProvider);
  ASSERT_TRUE(state.hasValue() && !state.isLoading());
  EXPECT_EQ(state.valueOrNull()->credits, kit::Decimal(7));
}

TEST(PersonalCreditBalanceController, ReloadsWhenAnOperationOrAPurchaseRaisesTheRevision) {
  kit::ManualEventLoop loop;
  int loads = 0;
  kit::ProviderContainer container(
      {personalWalletLoaderProvider.overrideWithValue(PersonalWalletLoader([&loads] {
         ++loads;
         return kit::Future<kit::Json>::ready(walletWith(kit::Json::array({credits(loads)})));
       })),
       currentUserProvider.overrideWithValue(std::optional<AppUser>(
           AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true}))});
  auto sub = container.listen(personalCreditBalanceProvider, [] {});
  loop.runUntilIdle();
  ASSERT_EQ(loads, 1);
  const std::function<void()> reload = container.read(talvarisPersonalCreditReloadProvider);
  reload();
  loop.runUntilIdle();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(container.read(personalCreditBalanceProvider).valueOrNull()->credits, kit::Decimal(2));
}

TEST(PersonalCreditBalanceController, WithoutASignedInPersonEndsInTheSessionError) {
  kit::ManualEventLoop loop;
  int loads = 0;
  kit::ProviderContainer container(
      {personalWalletLoaderProvider.overrideWithValue(PersonalWalletLoader([&loads] {
         ++loads;
         return kit::Future<kit::Json>::ready(kit::Json::object());
       })),
       currentUserProvider.overrideWithValue(std::optional<AppUser>())});
  auto sub = container.listen(personalCreditBalanceProvider, [] {});
  loop.runUntilIdle();
  const auto& state = container.read(personalCreditBalanceProvider);
  ASSERT_TRUE(state.hasError());
  EXPECT_EQ(loads, 0);
  try {
    std::rethrow_exception(state.error());
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "tool.unavailable.session");
  }
}

// The wallet read through the controller: every failure of the call or of the reading becomes the
// balance's error, as it is; the wallet is the person's own.
TEST(PersonalCreditBalanceController, TheWalletReadRunsTheFaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->onRpc("get_my_tool_wallet",
                    [](const kit::Json&, const auto&) { return walletWith(kit::Json::array({credits(3)})); });
  kit::ProviderContainer container(
      {backendClientProvider.overrideWithValue(world.client),
       currentUserProvider.overrideWithValue(std::optional<AppUser>(
           AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true}))});
  auto sub = container.listen(personalCreditBalanceProvider, [] {});
  world.loop.runUntilIdle();
  auto controller = container.read(personalCreditBalanceProvider.notifier());
  // The refresh never fails; its outcome is the state it leaves.
  const auto refreshed = [&]() -> kit::Future<void> {
    kit::Completer<void> done;
    controller->refresh().onComplete([&container, done](const kit::Future<void>&) {
      const auto& state = container.read(personalCreditBalanceProvider);
      if (state.hasError()) {
        done.completeError(state.error());
      } else {
        done.complete();
      }
    });
    return done.future();
  };
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/get_my_tool_wallet",
                                .foreignReply = walletWith(kit::Json::array({credits(9)})),
                                .call = refreshed},
                               testing::passThroughFaults(testing::FaultOutcome::succeeds()));
}

}  // namespace
}  // namespace talvaris
