// Reading the personal wallet, where the balance may show, and the controller's one-load-at-a-time rule.
#include "src/workspace/personal_credit_balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris {
namespace {

// Checks the wallet reading and the visibility rule with plain values, then drives the controller
// through a provider container. BalanceWorld replaces the wallet call with completers the test
// finishes by hand, so a test can act while a load is still open and count loads by the size of
// `pending`. Nothing moves until the manual loop runs, so the tests alternate between one step and
// runUntilIdle(). The last tests leave the loader in place: one without an adapter, one against a
// fake backend that injects faults.
kit::Json walletWith(kit::Json assets, kit::Json access = kit::Json()) {
  kit::JsonObjectBuilder wallet;
  wallet.set("assets", std::move(assets));
  if (!access.isNull()) wallet.set("commercialAccess", std::move(access));
  return wallet.build();
}

// Takes JSON rather than a number, so the refusal cases can pass a text, a NaN or an infinity as
// the amount.
kit::Json credits(kit::Json available) {
  return kit::Json{{"assetKey", "credits"}, {"available", std::move(available)}};
}

TEST(PersonalCreditBalanceSnapshot, ReadsTheCreditsAssetAndTheOwnersExemption) {
  // A wallet holding only gold reads as zero credits, not as malformed, though the gold entry has
  // no `available`.
  EXPECT_EQ(PersonalCreditBalanceSnapshot::fromWallet(
                walletWith(kit::Json::array({kit::Json{{"assetKey", "gold"}}}))),
            (PersonalCreditBalanceSnapshot{kit::Decimal(), false}));
  EXPECT_EQ(PersonalCreditBalanceSnapshot::fromWallet(walletWith(kit::Json::array({credits(12.5)}))),
            (PersonalCreditBalanceSnapshot{kit::Decimal::parse("12.5"), false}));
  // The last two wallets differ only in the reason code: the flag alone does not make a balance
  // unlimited, and the amount 3 is still read when it is.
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
  // Both entries of the duplicate case are valid alone, so only the repetition is refused. The
  // last wallet is parsed from text because a C++ double would round 0.10000000000000001 to 0.1
  // before the reader saw it, and the case would then test nothing.
  const std::vector<Case> cases = {
      {"no assets", kit::Json{{"assets", "x"}}, "Invalid personal wallet"},
      {"an asset without a key", walletWith(kit::Json::array({kit::Json{{"available", 1}}})),
       "Invalid personal wallet asset"},
      {"two credits entries", walletWith(kit::Json::array({credits(1), credits(2)})),
       "Invalid personal credit balance"},
      {"negative", walletWith(kit::Json::array({credits(-1)})), "Invalid personal credit balance"},
      {"a text", walletWith(kit::Json::array({credits("5")})), "Invalid personal credit balance"},
      {"not a number", walletWith(kit::Json::array({credits(std::nan(""))})),
       "Invalid personal credit balance"},
      {"infinite", walletWith(kit::Json::array({credits(std::numeric_limits<double>::infinity())})),
       "Invalid personal credit balance"},
      {"more digits than can be read exactly",
       kit::Json::parse(R"({"assets":[{"assetKey":"credits","available":0.10000000000000001}]})"),
       "Invalid personal credit balance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      PersonalCreditBalanceSnapshot::fromWallet(c.wallet);
      // Reached only when no exception was thrown. An exception of another type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ShowPersonalCreditBalance, OnThePersonalAccountAndToTheOwnerInTheOwnersWorkspace) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  // Builds a resolved context with a single membership, in o1, which is also the active
  // organization. Role and activity are the only things that vary, so each expectation below
  // changes one condition at a time.
  auto resolved = [&](const std::string& role, bool active) {
    const OrganizationId o1 = OrganizationId::require("o1");
    PlatformContext context(identity, {{o1, membershipRoleFromWire(role).value(), active, std::nullopt}}, o1);
    return ResolvedPlatformContextState(
        PlatformContextResolved{context, organizationAvailabilityFor(context)});
  };
  const AuthenticatedAppSurface workspace =
      AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")};
  // A plain member suffices here: on the personal account the membership is not consulted.
  EXPECT_TRUE(showPersonalCreditBalance(resolved("member", true), AuthenticatedAppSurfacePersonalAccount{}));
  EXPECT_TRUE(showPersonalCreditBalance(resolved("owner", true), workspace));
  EXPECT_FALSE(showPersonalCreditBalance(resolved("member", true), workspace));
  EXPECT_FALSE(showPersonalCreditBalance(resolved("owner", false), workspace));
  // Role and activity are right in the next two cases; the first fails on the organization id, the
  // second on the kind of surface although the id matches.
  EXPECT_FALSE(showPersonalCreditBalance(
      resolved("owner", true), AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o2")}));
  EXPECT_FALSE(showPersonalCreditBalance(
      resolved("owner", true), AuthenticatedAppSurfaceCustomerPortal{OrganizationId::require("o1")}));
  EXPECT_FALSE(showPersonalCreditBalance(PlatformContextLoading{}, AuthenticatedAppSurfacePersonalAccount{}));
}

// The fault matrix test gives this id to both the backend account and the session port, so the two
// describe one person.
constexpr const char* kWalletUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";

// A container whose adapter follows a manual session port and whose wallet loads wait for the test.
struct BalanceWorld {
  explicit BalanceWorld(std::vector<kit::Override> extra = {}) {
    std::vector<kit::Override> overrides{
        backendClientProvider.overrideWithValue(client),
        talvarisToolSessionPortProvider.overrideWithValue(std::shared_ptr<ToolSessionPort>(session)),
        personalWalletLoaderProvider.overrideWithValue(PersonalWalletLoader([this] {
          // Each load appends one completer, so pending[0] is the first load and pending.size() is
          // the number of loads started. The loader captures `this`, so a world must stay where it
          // was constructed.
          pending.emplace_back();
          return pending.back().future();
        }))};
    for (auto& o : extra) overrides.push_back(std::move(o));
    container = std::make_unique<kit::ProviderContainer>(std::move(overrides));
    // Signed in before anything listens to the balance, so the first refresh finds a signed-in
    // session and starts a load.
    session->signIn(kWalletUser, 1);
  }
  const kit::AsyncValue<PersonalCreditBalanceSnapshot>& state() {
    return container->read(personalCreditBalanceProvider);
  }
  std::string errorText() {
    if (!state().hasError()) return "";
    try {
      // An exception_ptr gives no access to its text, so the error is rethrown and caught to read
      // it.
      std::rethrow_exception(state().error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  // Members are destroyed in reverse order: the container goes first, while the completers, the
  // session and the loop that its providers use still exist.
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  std::vector<kit::Completer<kit::Json>> pending;
  std::unique_ptr<kit::ProviderContainer> container;
};

TEST(PersonalCreditBalanceController, RefreshesDuringALoadDropItsAnswerAndLoadOnceMore) {
  BalanceWorld world;
  // The provider disposes itself when nobody listens, so the subscription has to live until the
  // end of the test.
  auto sub = world.container->listen(personalCreditBalanceProvider, [] {});
  // Runs the microtask posted by build(), which starts the first load.
  world.loop.runUntilIdle();
  ASSERT_EQ(world.pending.size(), 1u);
  auto controller = world.container->read(personalCreditBalanceProvider.notifier());
  // Each of these calls takes a newer ticket, finds the load in flight and sets the same queued
  // flag, so the count below stays at 1.
  for (int i = 0; i < 3; ++i) kit::spawn(controller->refresh());
  world.loop.runUntilIdle();
  EXPECT_EQ(world.pending.size(), 1u);
  // The answer 1 belongs to an outdated ticket. It is dropped, and the queued flag then starts the
  // second load, so the state is still loading afterwards.
  world.pending[0].complete(walletWith(kit::Json::array({credits(1)})));
  world.loop.runUntilIdle();
  ASSERT_EQ(world.pending.size(), 2u);  // exactly one more load
  EXPECT_TRUE(world.state().isLoading());
  world.pending[1].complete(walletWith(kit::Json::array({credits(7)})));
  world.loop.runUntilIdle();
  ASSERT_TRUE(world.state().hasValue() && !world.state().isLoading());
  // Seeing 7 rather than 1 shows that the state comes from the second load.
  EXPECT_EQ(world.state().valueOrNull()->credits, kit::Decimal(7));
}

TEST(PersonalCreditBalanceController, SigningOutDuringALoadDropsItsAnswerAndEndsInTheSessionError) {
  BalanceWorld world;
  auto sub = world.container->listen(personalCreditBalanceProvider, [] {});
  world.loop.runUntilIdle();
  ASSERT_EQ(world.pending.size(), 1u);
  // The session change calls refresh() while the load is open, so it only queues; the session
  // error is not set until that load ends.
  world.session->signOut(2);
  world.loop.runUntilIdle();
  world.pending[0].complete(walletWith(kit::Json::array({credits(5)})));
  world.loop.runUntilIdle();
  // The queued refresh ran but found the session signed out, so it set the error without calling
  // the loader: still one load, and the 5 was never published.
  EXPECT_EQ(world.pending.size(), 1u);
  EXPECT_EQ(world.errorText(), "tool.unavailable.session");
}

TEST(PersonalCreditBalanceController, WhileTheSessionLoadsTheBalanceLoadsToo) {
  BalanceWorld world;
  // Set before the provider is first read, so the first refresh already meets a loading session
  // and returns before calling the loader.
  world.session->set(ToolSessionSnapshot{ToolSessionStatus::loading, std::nullopt, 2});
  auto sub = world.container->listen(personalCreditBalanceProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_TRUE(world.state().isLoading());
  EXPECT_TRUE(world.pending.empty());
  // No refresh is called by hand here; the controller's session listener has to bring the load.
  world.session->signIn(kWalletUser, 3);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.pending.size(), 1u);
}

// Each of these may have moved the balance; each brings one more wallet load.
TEST(PersonalCreditBalanceController, ReloadsOnTheRevisionTheOrganizationContextAndTheSurface) {
  // These two providers are switches for the test: the overrides below watch them, so setting
  // their state changes what the balance provider listens to. They are declared before the world
  // because the overrides capture them by reference.
  const kit::StateProvider<std::optional<PlatformContext>> context(
      [](kit::Ref&) { return std::optional<PlatformContext>(); });
  const kit::StateProvider<AuthenticatedAppSurface> surface(
      [](kit::Ref&) { return AuthenticatedAppSurface(AuthenticatedAppSurfacePersonalAccount{}); });
  BalanceWorld world(
      {activeOrganizationPlatformContextProvider.overrideWith(
           [&](kit::Ref& ref) { return ref.watch(context); }),
       authenticatedAppSurfaceProvider.overrideWith([&](kit::Ref& ref) { return ref.watch(surface); })});
  auto sub = world.container->listen(personalCreditBalanceProvider, [] {});
  world.loop.runUntilIdle();
  const PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId o1 = OrganizationId::require("o1");
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases share one world and run in order, each on top of the changes before it. The last
  // signs in the same user with another number, which is enough because the session listener
  // refreshes on each change it receives.
  const Case cases[] = {
      {"a capability operation or a purchase",
       [&] { world.container->read(talvarisPersonalCreditReloadProvider)(); }},
      {"another organization context",
       [&] {
         world.container->read(context.notifier())
             ->setState(PlatformContext(identity, {{o1, MembershipRole::owner, true, std::nullopt}}, o1));
       }},
      {"another surface",
       [&] {
         world.container->read(surface.notifier())
             ->setState(AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")});
       }},
      {"another session", [&] { world.session->signIn(kWalletUser, 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = world.pending.size();
    // The open load has to finish first, since a change during a load would only queue and the
    // count would not rise. In the first case `before` is 1, pending[0] completes, the change
    // starts pending[1], and the count is 2.
    world.pending.back().complete(walletWith(kit::Json::array({credits(1)})));
    world.loop.runUntilIdle();
    c.change();
    world.loop.runUntilIdle();
    EXPECT_EQ(world.pending.size(), before + 1);
  }
}

TEST(PersonalCreditBalanceController, WithoutTheAdapterEndsInTheSessionError) {
  kit::ManualEventLoop loop;
  // No overrides at all, so the real providers decide what a container without a signed-in tool
  // session yields.
  kit::ProviderContainer container;
  auto sub = container.listen(personalCreditBalanceProvider, [] {});
  loop.runUntilIdle();
  const auto& state = container.read(personalCreditBalanceProvider);
  ASSERT_TRUE(state.hasError());
  try {
    // Only a StateError is caught, so the type of the error is checked along with its text.
    std::rethrow_exception(state.error());
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "tool.unavailable.session");
  }
}

// The adapter turns each refusal into its tool failure code; a wallet that is not one is a format error.
std::vector<testing::StoreFaultCase> walletFaults() {
  using testing::FaultOutcome;
  using testing::StoreFault;
  // Builds an expectation that maps the caught exception to its failure code and compares that,
  // not the exception's text. The expected code is captured by value because the matcher is used
  // after this lambda has returned.
  const auto code = [](std::string expected) {
    return FaultOutcome::matches(
        [expected](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
          const std::string got = personalToolFailureCode(error);
          if (got == expected) return ::testing::AssertionSuccess();
          return ::testing::AssertionFailure() << "code " << got;
        });
  };
  // The row case expects success because its reply is a well-formed wallet, which the reading
  // accepts like any other.
  return {{StoreFault::timeout, code("tool.service.timeout")},
          {StoreFault::serverError, code("tool.service.unavailable")},
          {StoreFault::malformedJson, code("tool.service.unavailable")},
          {StoreFault::otherOrganizationRow, FaultOutcome::succeeds()},
          {StoreFault::insufficientPrivilege, code("tool.capability.access_required")},
          {StoreFault::jwtExpired, code("tool.service.unavailable")},
          {StoreFault::serializationFailure, code("tool.draft.revision_conflict")},
          {StoreFault::invalidParameter, code("tool.service.unavailable")}};
}

// The wallet read through the adapter and the controller: every failure of the call or of the reading
// becomes the balance's error with the adapter's code; the wallet is the person's own.
TEST(PersonalCreditBalanceController, TheWalletReadRunsTheFaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->addUserWithId(kWalletUser, "ola@example.com", "correct-horse-9");
  auto signedIn = world.client->auth().signInWithPassword("ola@example.com", "correct-horse-9");
  // Completes the sign-in before the container is built, so the first wallet call is made with a
  // signed-in client.
  world.loop.runUntilIdle();
  auto session = std::make_shared<testing::ManualToolSessionPort>();
  session->signIn(kWalletUser, 1);
  world.fake->onRpc("get_my_tool_wallet",
                    [](const kit::Json&, const auto&) { return walletWith(kit::Json::array({credits(3)})); });
  // The wallet loader is not overridden here, unlike in BalanceWorld, so calls go through the
  // adapter to the fake backend.
  kit::ProviderContainer container(
      {backendClientProvider.overrideWithValue(world.client),
       talvarisToolSessionPortProvider.overrideWithValue(std::shared_ptr<ToolSessionPort>(session))});
  auto sub = container.listen(personalCreditBalanceProvider, [] {});
  world.loop.runUntilIdle();
  // One load has to succeed before the faults begin; otherwise a broken setup could pass for an
  // expected failure.
  ASSERT_TRUE(container.read(personalCreditBalanceProvider).hasValue());
  auto controller = container.read(personalCreditBalanceProvider.notifier());
  // The refresh never fails; its outcome is the state it leaves.
  const auto refreshed = [&]() -> kit::Future<void> {
    kit::Completer<void> done;
    // The controller sets its state before refresh() completes, so the callback reads the outcome
    // of this call. An error state is turned into a failed future, the form in which the matrix
    // receives a failure.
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
                               walletFaults());
}

}  // namespace
}  // namespace talvaris
