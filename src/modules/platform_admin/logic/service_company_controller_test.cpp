// The organization register's controller on the fake backend: the archive switch racing a load, a failed
// load keeping the list, writes that reload (and fail without one), approval of a pending organization,
// creation in both modes, the feedback table and the counters.
#include "src/modules/platform_admin/logic/service_company_controller.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_admin/testing/platform_admin_world.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using testing::companyRow;
using testing::PlatformAdminWorld;

// Drives the real controller and providers against a fake backend whose replies can be refused or
// held back, with a hand-run event loop deciding when work advances. Each test builds its own
// RegisterWorld, usually lets the first load finish, injects a failure or starts an operation,
// runs the loop until idle, and then compares the published register and the recorded calls.
// Injections must come before the operation they are meant to hit. The last two tests need no
// world, since they check plain functions on values.
constexpr const char* kControllerRegisterPath = "/rest/v1/service_companies";

struct RegisterWorld : PlatformAdminWorld {
  RegisterWorld() {
    // The rows are deliberately out of date order, so a list left unsorted fails the tests. The
    // extra timestamp on sc-gone marks it archived, which keeps it out of the current list.
    setCompanies({companyRow("sc-old", "active", "2025-01-01T00:00:00Z"),
                  companyRow("sc-new", "pending", "2026-03-01T00:00:00Z"),
                  companyRow("sc-mid", "suspended", "2025-06-01T00:00:00Z"),
                  companyRow("sc-gone", "active", "2025-02-01T00:00:00Z", "2026-01-01T00:00:00Z")});
  }
  // The controller after its first load.
  std::shared_ptr<ServiceCompanyController> loaded() {
    auto c = controller();
    // The load is only scheduled by build, so without this run the register would still be
    // loading.
    loop.runUntilIdle();
    return c;
  }
  // Runs the loop and reduces the outcome to text: empty for success, "pending" if the future
  // never finished, the code for a backend error such as "42501", and the message for another
  // standard exception.
  template <class T>
  std::string failureOf(kit::Future<T> future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "pending";
    if (!future.hasError()) return "";
    try {
      std::rethrow_exception(future.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

TEST(ServiceCompanyController, TheFirstLoadListsTheCurrentOrganizationsNewestFirst) {
  RegisterWorld world;
  world.controller();
  // Checked before the loop runs, so this is the state build returned.
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::loading);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::ready);
  // By date this is March 2026, June 2025, January 2025; sc-gone, from February 2025, would stand
  // before sc-old if archived rows leaked in.
  EXPECT_EQ(world.shownIds(), (std::vector<std::string>{"sc-new", "sc-mid", "sc-old"}));
  EXPECT_EQ(world.container.read(serviceCompanyLoadPhaseProvider), ServiceCompanyLoadPhase::ready);
}

TEST(ServiceCompanyController, SwitchingToTheArchiveDuringALoadShowsOnlyTheArchive) {
  RegisterWorld world;
  // The first load's reply is held back until after the switch.
  world.backend->inject("GET", kControllerRegisterPath, InjectedFailure::timeout());
  auto controller = world.controller();
  world.loop.runUntilIdle();
  // Guards the setup: without a held reply there would be no race and the checks below would prove
  // nothing.
  ASSERT_EQ(world.backend->pendingCount(), 1u);
  // Spawned rather than awaited, because the first load is still hanging while the second runs.
  kit::spawn(controller->setShowingArchived(true));
  world.loop.runUntilIdle();
  // The second load publishes without waiting for the first.
  EXPECT_EQ(world.shownIds(), (std::vector<std::string>{"sc-gone"}));
  world.backend->releasePending();
  world.loop.runUntilIdle();
  // The late outcome belongs to the flag value false, so it may change neither the list nor, as
  // checked below, the phase.
  EXPECT_EQ(world.shownIds(), (std::vector<std::string>{"sc-gone"}));
  EXPECT_TRUE(world.register_().showingArchived);
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::ready);
}

TEST(ServiceCompanyController, AFailedLoadKeepsTheListAndSaysSo) {
  RegisterWorld world;
  auto controller = world.loaded();
  world.backend->inject("GET", kControllerRegisterPath, InjectedFailure::postgres("57014"));
  // Empty means the future succeeded: the read's error shows up only in the phase.
  EXPECT_EQ(world.failureOf(controller->loadCompanies()), "");
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::failure);
  EXPECT_EQ(world.shownIds(), (std::vector<std::string>{"sc-new", "sc-mid", "sc-old"}));
  // The next load starts from loading again.
  auto again = controller->loadCompanies();
  // Read without running the loop, so the call itself must publish loading before it first waits.
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::loading);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::ready);
}

TEST(ServiceCompanyController, WritesReloadAfterTheirCallAndFailWithoutOne) {
  struct Case {
    const char* name;
    std::function<kit::Future<void>(ServiceCompanyController&)> write;
    // The exact procedure calls expected, in order; a missing or additional one fails the
    // comparison.
    std::vector<std::string> rpcs;
  };
  // The two ids matter for their stored statuses: sc-new is pending and sc-mid is suspended.
  const OrganizationId pending = OrganizationId::require("sc-new");
  const OrganizationId suspended = OrganizationId::require("sc-mid");
  const OrganizationSubmission values{.name = "Nowa", .isDemo = true};
  // Approve and reactivate ask for the same target status, active; the organization's present
  // status decides which procedure is called.
  const std::vector<Case> cases = {
      {"add",
       [&](ServiceCompanyController& c) { return c.addCompany(values); },
       {"create_service_company_as_platform_owner"}},
      {"edit",
       [&](ServiceCompanyController& c) { return c.updateCompany(pending, values); },
       {"update_service_company_as_platform_owner"}},
      {"approve a pending organization",
       [&](ServiceCompanyController& c) { return c.changeStatus(pending, ServiceCompanyStatus::active); },
       {"approve_service_company"}},
      {"reactivate a suspended one",
       [&](ServiceCompanyController& c) { return c.changeStatus(suspended, ServiceCompanyStatus::active); },
       {"reactivate_service_company"}},
      {"suspend",
       [&](ServiceCompanyController& c) { return c.changeStatus(pending, ServiceCompanyStatus::suspended); },
       {"suspend_service_company"}},
      {"archive",
       [&](ServiceCompanyController& c) { return c.archiveCompany(pending); },
       {"archive_service_company"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // A new world for each outcome keeps recorded calls and changed state from reaching the next
      // check.
      RegisterWorld world;
      auto controller = world.loaded();
      const std::size_t reads = world.backend->callsTo("GET", kControllerRegisterPath).size();
      // Success first, refusal in the second block, both with the same write.
      EXPECT_EQ(world.failureOf(c.write(*controller)), "");
      EXPECT_EQ(world.rpcNames(), c.rpcs);
      // The approval reads the organization first; every write then reads the list again.
      EXPECT_GT(world.backend->callsTo("GET", kControllerRegisterPath).size(), reads);
      EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::ready);
    }
    {
      RegisterWorld world;
      auto controller = world.loaded();
      // The path is the prefix shared by the procedures, so one injection serves every case.
      world.backend->inject("POST", "/rest/v1/rpc/", InjectedFailure::postgres("42501"));
      const std::size_t reads = world.backend->callsTo("GET", kControllerRegisterPath).size();
      // These two look the organization up before their procedure, so one read happens even though
      // the write is refused.
      const bool readsFirst =
          c.rpcs.front() == "approve_service_company" || c.rpcs.front() == "reactivate_service_company";
      EXPECT_EQ(world.failureOf(c.write(*controller)), "42501");
      // If the first load made 1 read, a refused approval ends at 2 and a refused archiving stays
      // at 1; one more would mean a reload after a failed write.
      EXPECT_EQ(world.backend->callsTo("GET", kControllerRegisterPath).size(), reads + (readsFirst ? 1 : 0));
      // Still ready from the first load, since the refused write leaves the register alone.
      EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::ready);
    }
  }
}

TEST(ServiceCompanyController, AWriteWhoseReloadFailsStillSucceeds) {
  RegisterWorld world;
  auto controller = world.loaded();
  world.backend->inject("GET", kControllerRegisterPath, InjectedFailure::postgres("57014"));
  // Archiving makes no read before its procedure, so the injected read failure falls on the
  // reload. With an approval it would hit the lookup and fail the write itself.
  EXPECT_EQ(world.failureOf(controller->archiveCompany(OrganizationId::require("sc-old"))), "");
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::failure);
}

TEST(ServiceCompanyController, RestoringShowsTheCurrentOrganizationsAfterwards) {
  RegisterWorld world;
  auto controller = world.loaded();
  // Starts from the archive, because the flag is false by default and the check below would
  // otherwise pass without the reset.
  EXPECT_EQ(world.failureOf(controller->setShowingArchived(true)), "");
  EXPECT_EQ(world.failureOf(controller->restoreCompany(OrganizationId::require("sc-gone"))), "");
  // Restoring goes through the same procedure as reactivating a suspended organization.
  EXPECT_EQ(world.rpcNames(), (std::vector<std::string>{"reactivate_service_company"}));
  EXPECT_FALSE(world.register_().showingArchived);
  // The fake's rows do not change with the call, so sc-gone is still absent; the check shows which
  // list was read, not the effect of the restore.
  EXPECT_EQ(world.shownIds(), (std::vector<std::string>{"sc-new", "sc-mid", "sc-old"}));
}

TEST(ServiceCompanyController, ANewSessionGetsANewRegisterAndTheOldLoadIsDropped) {
  RegisterWorld world;
  auto first = world.loaded();
  // Holds the old controller's reload open across the change of session.
  world.backend->inject("GET", kControllerRegisterPath, InjectedFailure::timeout());
  kit::spawn(first->loadCompanies());
  world.loop.runUntilIdle();
  // The provider watches this value, so changing it is enough to replace the controller.
  world.container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
  auto second = world.controller();
  EXPECT_NE(first, second);
  world.loop.runUntilIdle();
  // The reply now arrives for a disposed controller and must not disturb the new register.
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.register_().phase, ServiceCompanyLoadPhase::ready);
  EXPECT_FALSE(first->mounted());
}

TEST(ServiceCompanyController, CreatingForTheOperatorGoesThroughTheOwnedCreatorWithoutAReload) {
  RegisterWorld world;
  auto controller = world.loaded();
  // The baseline after the first load; the owned path must leave it unchanged and the other path
  // must raise it.
  const std::size_t reads = world.registerReads();
  OrganizationSubmission mine{.name = "Moja",
                              .taxNumber = "PL1",
                              .email = std::nullopt,
                              .phone = "+48 1",
                              .isDemo = true,
                              .createMode = PlatformOrganizationCreateMode::forCurrentOwner};
  EXPECT_EQ(world.failureOf(createPlatformOrganization(
                controller, world.creator, [&] { ++*world.invalidations; }, mine)),
            "");
  ASSERT_EQ(world.creator->drafts.size(), 1u);
  // isDemo was true in the form yet has no part in the draft, and the absent email stays absent.
  EXPECT_EQ(world.creator->drafts[0],
            (OwnedOrganizationDraft{.name = "Moja", .taxNumber = "PL1", .companyPhone = "+48 1"}));
  // The callback ran exactly once, after the creation.
  EXPECT_EQ(*world.invalidations, 1);
  EXPECT_EQ(world.registerReads(), reads);
  EXPECT_TRUE(world.calls.empty());

  // Only the mode differs from the first form, so the different route can come from nothing else.
  OrganizationSubmission other = mine;
  other.createMode = PlatformOrganizationCreateMode::forAnotherOwner;
  EXPECT_EQ(world.failureOf(createPlatformOrganization(
                controller, world.creator, [&] { ++*world.invalidations; }, other)),
            "");
  // Still the one draft from before: this mode does not touch the owned creator.
  EXPECT_EQ(world.creator->drafts.size(), 1u);
  ASSERT_EQ(world.calls.size(), 1u);
  // An absent email is sent as an explicit null. The plan does not come from the form, and the
  // demo flag does travel on this route.
  EXPECT_EQ(world.calls[0].second, (Json{{"company_name", "Moja"},
                                         {"tax_number", "PL1"},
                                         {"company_email", nullptr},
                                         {"company_phone", "+48 1"},
                                         {"plan", "sandbox"},
                                         {"demo", true}}));
  EXPECT_GT(world.registerReads(), reads);
}

TEST(ServiceCompanyController, TheFeedbackOfAFailedActionFollowsItsCode) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::string_view key;
  };
  const auto refusal = [](const char* code) {
    // Status and message are the same for every refusal, so only the code can make the keys
    // differ.
    return std::make_exception_ptr(kit::backend::BackendError(400, code, "refused"));
  };
  // The fallback rows cover an unlisted code, an error of another type whose message looks like a
  // known code, and no error at all. The message must not be searched for codes.
  const Case cases[] = {
      {"no access", refusal("42501"), "adminOrgAccessUnconfirmed"},
      {"a conflict", refusal("40001"), "adminOrgConflict"},
      {"open rentals", refusal("P5352"), "adminOrgArchiveOpenRentals"},
      {"another code", refusal("23505"), "fallback"},
      {"another error with a known code in its text", std::make_exception_ptr(kit::StateError("42501")),
       "fallback"},
      {"nothing", nullptr, "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platformOrganizationFeedbackKey(c.error, "fallback"), c.key);
  }
}

TEST(ServiceCompanyController, CountsByStatus) {
  const auto company = [](ServiceCompanyStatus status) {
    return ServiceCompany{.id = OrganizationId::require("x"), .status = status};
  };
  // The amounts 1, 2 and 3 all differ, so two swapped counters cannot go unnoticed.
  const ServiceCompanyCounts counts = countServiceCompanies(
      {company(ServiceCompanyStatus::pendingApproval), company(ServiceCompanyStatus::active),
       company(ServiceCompanyStatus::active), company(ServiceCompanyStatus::suspended),
       company(ServiceCompanyStatus::suspended), company(ServiceCompanyStatus::suspended)});
  EXPECT_EQ(counts.pendingApproval, 1);
  EXPECT_EQ(counts.active, 2);
  EXPECT_EQ(counts.suspended, 3);
}

}  // namespace
}  // namespace talvaris::platform_admin
