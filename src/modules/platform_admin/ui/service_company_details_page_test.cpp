// The organization details page, headless: the gate before any read, the data and terms cards as the
// reply holds them, the edit action by window width, the demo seeding, the edit with its re-read, and
// "assign me as owner" with its question, second factor and the context it must keep.
#include "src/modules/platform_admin/ui/service_company_details_page.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/buttons.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/testing/scripted_step_up.h"
#include "src/testing/screen_action.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using testing::companyRow;
using testing::PlatformAdminScreenWorld;
using testing::ScriptedStepUp;

// The two RPC paths end in the names the fixture registers with onRpc below, and kCompaniesPath is
// the table the re-read goes to. Tests use them to make one request fail or to count requests, so
// a renamed RPC has to change in both places, or an injected failure would miss its request.
constexpr const char* kSnapshotPath = "/rest/v1/rpc/get_organization_commercial_snapshot_for_owner";
constexpr const char* kAssignPath = "/rest/v1/rpc/assign_organization_owner_membership_as_platform_owner";
constexpr const char* kCompaniesPath = "/rest/v1/service_companies";

// Builds the model the page is opened with from the same row the backend serves. The status is
// fixed to active whatever the row holds, so it suits active rows; an e-mail that is not a string
// becomes nullopt, and is_demo counts as set for a JSON true alone.
ServiceCompany companyOf(const Json& row) {
  ServiceCompany company{.id = OrganizationId::require(std::string(row["id"].asString())),
                         .name = std::string(row["name"].asString()),
                         .email = row["email"].isString()
                                      ? std::optional<std::string>(std::string(row["email"].asString()))
                                      : std::nullopt,
                         .status = ServiceCompanyStatus::active,
                         .isDemo = row["is_demo"] == Json(true)};
  return company;
}

// A screen world with one organization and handlers for its terms, the owner assignment and the
// seeding. The handlers capture this and read the fields at call time, so a test may change
// snapshot or the companies after construction, as long as it does so before the request it wants
// to influence.
struct DetailsScreen : PlatformAdminScreenWorld {
  // The base class is initialized before the members, so stepUp->function() still reads the full
  // parameter there; the parameter is moved into the member of the same name only afterwards.
  explicit DetailsScreen(std::string locale = "pl", kit::ui::Size surface = {1280, 1000},
                         std::shared_ptr<ScriptedStepUp> stepUp = std::make_shared<ScriptedStepUp>())
      : PlatformAdminScreenWorld(
            std::move(locale), surface,
            {organization_people::organizationOwnerAccessStepUpProvider.overrideWithValue(
                stepUp->function())}),
        stepUp(std::move(stepUp)) {
    row = companyRow("sc-1", "active", "2026-01-02T00:00:00Z", nullptr, "Serwis Pierwszy");
    setCompanies({row});
    // Terms reads are recorded here and not in calls, which is why the list of RPC names in the
    // seeding test holds the update alone.
    backend->onRpc("get_organization_commercial_snapshot_for_owner", [this](const Json& params, const auto&) {
      snapshotReads.push_back(params);
      return snapshot;
    });
    backend->onRpc("assign_organization_owner_membership_as_platform_owner",
                   [this](const Json& params, const auto&) {
                     calls.emplace_back("assign", params);
                     return Json(nullptr);
                   });
    backend->onFunction("seed-demo-company-data", [this](const kit::http::Request&, const auto&) {
      ++seeds;
      return FakeBackend::jsonResponse(200, Json{{"message", "ok"}});
    });
  }
  void showPage(const ServiceCompany& company) { show(make<ServiceCompanyDetailsPage>(company), true); }
  void showPage() { showPage(companyOf(row)); }
  // Lets the shown transient message go, so that the next one shows.
  void passMessage() {
    tester->pump(std::chrono::seconds(10));
    settle();
  }
  // Counts requests as they were sent, including those answered by an injected failure. The calls
  // list is filled by the handler instead, so the two can differ.
  std::size_t assignCalls() const { return backend->callsTo("POST", kAssignPath).size(); }

  std::shared_ptr<ScriptedStepUp> stepUp;
  Json row;
  // The amount has a thousands group and a fraction, so its text shows the locale: 1500.5 becomes
  // "1,500.5 EUR" in English and "1 500,5 EUR" with a no-break space in Polish.
  Json snapshot = Json{{"offerType", "standard"}, {"finalPrice", 1500.5}, {"currency", "EUR"}};
  std::vector<Json> snapshotReads;
  int seeds = 0;
};

TEST(ServiceCompanyDetailsPage, OnlyAResolvedOperatorSeesThePageAndOnlyThenIsAnythingRead) {
  for (const testing::OperatorGateCase& c : testing::operatorGateCases()) {
    SCOPED_TRACE(c.name);
    DetailsScreen world;
    // The state is set before the page is shown, so the first build already meets the case's gate.
    world.container.read(world.resolution.notifier())->setState(c.state);
    world.showPage();
    EXPECT_EQ(world.shows("Brak dostępu"), !c.allowed);
    EXPECT_EQ(world.shows("Dane organizacji"), c.allowed);
    EXPECT_EQ(world.snapshotReads.size(), c.allowed ? 1u : 0u);
    // Stronger than the line above: an allowed operator causes one request in total, the terms.
    // The organization's data comes from the object handed to the page and is not read on opening.
    EXPECT_EQ(world.backend->calls().size(), c.allowed ? 1u : 0u);
  }
}

TEST(ServiceCompanyDetailsPage, TheTermsCardFollowsTheReadAndItsRetry) {
  DetailsScreen world("en");
  // Has to be injected before showPage(), because opening the page starts the read.
  world.backend->inject("POST", kSnapshotPath, InjectedFailure::postgres("XX000"));
  world.showPage();
  EXPECT_TRUE(world.shows("Active commercial terms could not be loaded."));
  ASSERT_TRUE(world.tap("organization-terms-retry"));
  // One, not two: the first request ended in the injected failure and did not reach the handler,
  // so this entry is the retry.
  EXPECT_EQ(world.snapshotReads.size(), 1u);
  EXPECT_TRUE(world.shows("1,500.5 EUR"));
  EXPECT_TRUE(world.shows("Standard offer"));
  EXPECT_TRUE(world.shows("— (—)"));

  DetailsScreen none("pl");
  // A reply that is a JSON string rather than an object counts as an organization without terms,
  // not as a failed read.
  none.snapshot = Json("nie obiekt");
  none.showPage();
  EXPECT_TRUE(none.shows("Brak aktywnych warunków handlowych dla tej organizacji."));
}

TEST(ServiceCompanyDetailsPage, TheDataCardShowsADashForAnAbsentValueAndTheRowsMarkForAnEmptyOne) {
  DetailsScreen world;
  ServiceCompany company = companyOf(world.row);
  company.email.reset();
  // An empty string is a value that is present, unlike the reset e-mail above. The first shows the
  // hyphen, the second the long dash, so the two marks must not be merged.
  company.taxNumber = std::string();
  company.isDemo = true;
  world.showPage(company);
  EXPECT_TRUE(world.shows("—"));
  EXPECT_TRUE(world.shows("-"));
  EXPECT_TRUE(world.shows("Organizacja demonstracyjna"));
  EXPECT_TRUE(world.shows("Aktywny"));
  EXPECT_TRUE(world.shows("1\u00a0500,5 EUR"));
}

TEST(ServiceCompanyDetailsPage, TheEditActionIsLabelledFrom720LogicalPixelsOn) {
  // The widths on both sides of the limit: 719 gives the icon alone, 720 the icon with its label.
  for (const double width : {719.0, 720.0}) {
    SCOPED_TRACE(width);
    DetailsScreen world("pl", {width, 900});
    world.showPage();
    const bool labelled = width >= 720;
    EXPECT_EQ(world.tester->exists(
                  kit::ui::find::descendant(kit::ui::find::byKey(kit::ui::Key("organization-edit")),
                                            kit::ui::find::text("Edytuj organizację"))),
              labelled);
    // Expected at both widths, so the action can still be found when the label is dropped.
    EXPECT_EQ(world.tester->exists(kit::ui::find::descendant(
                  kit::ui::find::byKey(kit::ui::Key("organization-edit")), kit::ui::find::icon("edit"))),
              true);
  }
}

TEST(ServiceCompanyDetailsPage, SeedingAsksFirstAndItsReadyTextOutlivesAnEdit) {
  DetailsScreen world;
  ServiceCompany company = companyOf(world.row);
  company.isDemo = true;
  world.showPage(company);
  EXPECT_TRUE(
      world.shows("Organizacja jest oznaczona jako demonstracyjna i nie ma jeszcze danych przykładowych."));
  ASSERT_TRUE(world.tap("organization-demo-seed"));
  EXPECT_TRUE(world.showsPart("„Serwis Pierwszy”"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-cancel"));
  // Cancelling must leave the count at 0; the confirmed second attempt then brings it to exactly
  // 1.
  EXPECT_EQ(world.seeds, 0);
  ASSERT_TRUE(world.tap("organization-demo-seed"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  EXPECT_EQ(world.seeds, 1);
  EXPECT_TRUE(world.shows("Dane demonstracyjne zostały utworzone."));
  // Differs from the line above by "już": that one is the transient message, this one the text
  // that stays on the page and is checked again after the edit.
  EXPECT_TRUE(world.shows("Dane demonstracyjne zostały już utworzone."));
  EXPECT_FALSE(world.tester->isEnabled(
      kit::ui::find::byKey(kit::ui::Key("organization-demo-seed"))));  // nothing left to fill
  world.passMessage();

  // The re-read row has no seeding time; the page keeps its own.
  kit::JsonObjectBuilder demoRow(world.row);
  // The edited organization must still be a demonstration one when it is read again, since the
  // checks after the save look at its demo card.
  demoRow.set("is_demo", true);
  world.setCompanies({demoRow.build()});
  ASSERT_TRUE(world.tap("organization-edit"));
  ASSERT_TRUE(world.tap("organization-form-save"));
  EXPECT_EQ(world.rpcNames(), (std::vector<std::string>{"update_service_company_as_platform_owner"}));
  EXPECT_TRUE(world.shows("Dane organizacji zostały zaktualizowane."));
  EXPECT_TRUE(world.shows("Dane demonstracyjne zostały już utworzone."));
  EXPECT_FALSE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("organization-demo-seed"))));
}

TEST(ServiceCompanyDetailsPage, AnEditReadsTheOrganizationAgainAndKeepsTheOldDataWhenNoRowCameBack) {
  // One run of the edit: what happens to the row or to the read while the form is open, and the
  // message and title expected afterwards.
  struct Case {
    const char* name;
    bool archivedMeanwhile;
    bool readFails;
    const char* message;
    const char* titleAfter;
  };
  const Case cases[] = {
      {"read again", false, false, "Dane organizacji zostały zaktualizowane.", "Serwis Drugi"},
      {"archived meanwhile", true, false,
       "Dane organizacji zapisano, ale nie udało się ich odświeżyć. Otwórz ponownie szczegóły.",
       "Serwis Pierwszy"},
      {"the read fails", false, true,
       "Dane organizacji zapisano, ale nie udało się ich odświeżyć. Otwórz ponownie szczegóły.",
       "Serwis Pierwszy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailsScreen world;
    world.showPage();
    // The baseline is taken after opening, so the check at the end measures just what the edit
    // adds.
    const std::size_t termsReads = world.snapshotReads.size();
    // The name changes on the backend while the page still shows the old one. "Serwis Drugi" can
    // therefore reach the title through a new read only, not through the values in the form.
    world.setCompanies(
        {companyRow("sc-1", "active", "2026-01-02T00:00:00Z",
                    c.archivedMeanwhile ? Json("2026-03-01T00:00:00Z") : Json(nullptr), "Serwis Drugi")});
    ASSERT_TRUE(world.tap("organization-edit"));
    // The register reloads after the update; the page's re-read is the next read.
    if (c.readFails) world.backend->inject("GET", kCompaniesPath, InjectedFailure::postgres("XX000"), 2);
    ASSERT_TRUE(world.tap("organization-form-save"));
    EXPECT_TRUE(world.shows(c.message));
    EXPECT_TRUE(world.shows(c.titleAfter));
    // The terms are read again only when the organization came back: one read grows to two in the
    // first case and stays at one in the other two.
    EXPECT_EQ(world.snapshotReads.size(), termsReads + (std::string(c.titleAfter) == "Serwis Drugi" ? 1 : 0));
  }
}

// The table separates the ways an assignment can stop. The three context cases answer the second
// factor with true, so what holds the request back there is the change made in the meantime and
// not a failed verification.
TEST(ServiceCompanyDetailsPage, AssignMeSendsOnlyAfterTheQuestionAndTheSecondFactorUnderTheSameContext) {
  struct Case {
    const char* name;
    bool confirm;
    bool verified;
    // Runs between the request for the second factor and its answer; left empty where nothing
    // changes in that gap.
    std::function<void(DetailsScreen&)> duringVerification;
    bool sent;
  };
  const Case cases[] = {
      {"cancelled", false, true, {}, false},
      {"the second factor fails", true, false, {}, false},
      {"a new session during the verification", true, true,
       [](DetailsScreen& w) {
         auto epoch = w.container.read(sessionAuthEpochProvider.notifier());
         epoch->setState(epoch->state() + 1);
       },
       false},
      {"another acting context during the verification", true, true,
       [](DetailsScreen& w) {
         w.container.read(actingContextCoordinatorProvider)->selectPersonalAccount(ProfileId::require("p1"));
       },
       false},
      {"the operator's role gone during the verification", true, true,
       [](DetailsScreen& w) {
         // The same profile p1, now without the operator's role: comparing profile ids alone would
         // not notice this change.
         w.container.read(w.resolution.notifier())->setState(testing::resolvedContextOf("p1", false));
       },
       false},
      {"confirmed and verified", true, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetailsScreen world;
    world.showPage();
    ASSERT_TRUE(world.tap("assign-me-as-owner"));
    ASSERT_TRUE(world.tap(c.confirm ? "app-confirm-dialog-confirm" : "app-confirm-dialog-cancel"));
    if (c.confirm) {
      // Asserted rather than expected, because back() below needs an element.
      ASSERT_EQ(world.stepUp->asks.size(), 1u);
      if (c.duringVerification) c.duringVerification(world);
      world.stepUp->asks.back().complete(c.verified);
      world.settle();
    } else {
      // A cancelled question must not get as far as asking for the second factor.
      EXPECT_TRUE(world.stepUp->asks.empty());
    }
    EXPECT_EQ(world.assignCalls(), c.sent ? 1u : 0u);
    // The permissions context is invalidated once after a sent assignment and left alone
    // otherwise.
    EXPECT_EQ(*world.invalidations, c.sent ? 1 : 0);
    if (c.sent) {
      ASSERT_EQ(world.calls.size(), 1u);
      // The owner sent is p1, the profile of the operator who pressed the button.
      EXPECT_EQ(world.calls[0].second, (Json{{"organization_id", "sc-1"}, {"owner_profile_id", "p1"}}));
      EXPECT_TRUE(world.shows(
          "Przypisano Cię jako właściciela. Organizacja pojawi się w Koncie osobistym → Twoje organizacje."));
    }
  }
}

TEST(ServiceCompanyDetailsPage, AssignMeWaitsWhileItRunsAndReportsARefusalAsUnconfirmed) {
  DetailsScreen world;
  world.showPage();
  // The request stays open until releasePending() below, which gives the test the time in which a
  // further press must not send a second call.
  world.backend->inject("POST", kAssignPath, InjectedFailure::timeout());
  // The press walks the whole path: button, question, second factor. Its taps are not asserted,
  // since a press during a running call may open no question.
  talvaris::testing::ScreenAction action{.button = kit::ui::find::byKey(kit::ui::Key("assign-me-as-owner")),
                                         .calls = [&world] { return world.assignCalls(); },
                                         .press =
                                             [&world] {
                                               world.tap("assign-me-as-owner");
                                               world.tap("app-confirm-dialog-confirm");
                                               // Calling back() on an empty vector is undefined,
                                               // and a press that was held back may have asked for
                                               // nothing.
                                               if (!world.stepUp->asks.empty())
                                                 world.stepUp->asks.back().complete(true);
                                               world.settle();
                                             }};
  EXPECT_TRUE(talvaris::testing::expectOneCallPerPress(*world.tester, action));
  world.backend->releasePending();
  world.settle();
  EXPECT_EQ(*world.invalidations, 1);
  world.passMessage();

  // A refusal: nothing is read again and the outcome is not claimed.
  world.backend->inject("POST", kAssignPath, InjectedFailure::postgres("42501"));
  action.press();
  // A running total: one request from the first part and one from this refusal.
  EXPECT_EQ(world.assignCalls(), 2u);
  EXPECT_TRUE(
      world.shows("Nie można potwierdzić przypisania właściciela. Odśwież uprawnienia i dane organizacji."));
  // Still the single invalidation from the successful assignment, so the refusal added none.
  EXPECT_EQ(*world.invalidations, 1);
  // The button is back to its idle label after the refusal, not left in the running state.
  EXPECT_TRUE(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("assign-me-as-owner")))
                  .find("Przypisz mnie jako właściciela") != std::string::npos);
}

}  // namespace
}  // namespace talvaris::platform_admin
