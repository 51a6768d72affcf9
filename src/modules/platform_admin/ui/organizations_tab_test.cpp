// The operator's home and its organizations tab, headless: the gate before any register read, a landing
// recorded while the home is shown, the counters by view and phase, each row action's confirmation, call
// and message, a write whose reload fails, and the organization form's rules.
#include "src/modules/platform_admin/ui/organizations_tab.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/tabs.h"
#include "src/app/platform_administration_landing.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/organization_register_table.h"
#include "src/testing/screen_action.h"
#include "src/workspace/platform_owner_home_page.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using testing::companyRow;
using testing::PlatformAdminScreenWorld;

// Drives the operator's widgets against a fake backend and checks what appears on screen and which
// requests went out. A test builds its own RegisterScreen, shows a page or the tab, taps and types
// by widget key, then compares texts, keys and recorded calls. Requests start only from the
// widgets, so a failure has to be injected before the tap or the show that sends the request it
// should meet. A failure made by timeout() holds its request in flight until releasePending(), and
// settle() then lets the screen catch up.
constexpr const char* kRegisterPath = "/rest/v1/service_companies";

// A world seeded with one organization for each situation the register tells apart: pending,
// active, suspended and archived. The home's tab list is overridden with a single entry, so
// PlatformOwnerHomePage shows this same OrganizationsTab. The rows are set in the constructor,
// before a test can show anything, so the first read already finds them.
struct RegisterScreen : PlatformAdminScreenWorld {
  explicit RegisterScreen(std::string locale = "en")
      : PlatformAdminScreenWorld(
            std::move(locale), {1600, 1000},
            {platformOwnerHomeTabsProvider.overrideWithValue(
                std::vector<PlatformOwnerHomeTab>{{.tabKey = "platform-admin-tab-organizations",
                                                   .content = [] { return make<OrganizationsTab>(); }}})}) {
    // The archived row also has the status "active"; what sets it apart is its second date. The
    // tests expect it in the archive view only, so the status alone doesn't decide which view a
    // row belongs to.
    setCompanies(
        {companyRow("sc-pending", "pending", "2026-03-01T00:00:00Z", nullptr, "Serwis Nowy"),
         companyRow("sc-active", "active", "2026-02-01T00:00:00Z", nullptr, "Serwis Aktywny"),
         companyRow("sc-suspended", "suspended", "2026-01-01T00:00:00Z", nullptr, "Serwis Zawieszony"),
         companyRow("sc-archived", "active", "2025-01-01T00:00:00Z", "2026-01-05T00:00:00Z",
                    "Serwis Dawny")});
  }
  // Mounts the tab directly, without the home page around it; the tests of the home show
  // PlatformOwnerHomePage instead.
  void showTab() { show(make<OrganizationsTab>()); }
};

TEST(PlatformOwnerHomeTabs, OnlyAResolvedOperatorSeesTheTabsAndStartsARegisterRead) {
  for (const testing::OperatorGateCase& c : testing::operatorGateCases()) {
    SCOPED_TRACE(c.name);
    RegisterScreen world("pl");
    // The state is set before the page is shown, so the first build already meets the case under
    // test and no earlier state can start a read.
    world.container.read(world.resolution.notifier())->setState(c.state);
    world.show(make<PlatformOwnerHomePage>(), true);
    EXPECT_EQ(world.shows("Brak dostępu"), !c.allowed);
    EXPECT_EQ(world.has("platform-organization-add"), c.allowed);
    // Hiding the tab is not enough: a refused operator must cause no request at all. For an
    // allowed one the exact count of 1 also rules out a duplicate read when the home opens.
    EXPECT_EQ(world.registerReads(), c.allowed ? 1u : 0u);
  }
}

TEST(PlatformOwnerHomeTabs, ALandingRecordedWhileTheHomeIsShownDoesNotSwitchTheTab) {
  RegisterScreen world;
  world.show(make<PlatformOwnerHomePage>(), true);
  ASSERT_TRUE(world.shows("Serwis Nowy"));
  // The selection arrives only after the register is on screen, which the assertion above makes
  // sure of. The same row and the add button must still be there once the page has settled.
  world.container.read(platformAdministrationLandingProvider.notifier())
      ->select(ProfileId::require("p1"), PlatformAdministrationSection::offer);
  world.settle();
  EXPECT_TRUE(world.shows("Serwis Nowy"));
  EXPECT_TRUE(world.has("platform-organization-add"));
}

TEST(OrganizationsTab, CountersShowForTheCurrentReadyListOnly) {
  RegisterScreen world;
  // Holds the first register read in flight, which is what makes the loading text observable;
  // without it the list would be ready as soon as the tab is shown.
  world.backend->inject("GET", kRegisterPath, InjectedFailure::timeout());
  world.showTab();
  EXPECT_TRUE(world.shows("Loading organizations..."));
  EXPECT_FALSE(world.has("platform-organization-counters"));
  world.backend->releasePending();
  // Once released, the held read completes with the seeded rows, so the counters may appear from
  // here on.
  world.settle();
  ASSERT_TRUE(world.has("platform-organization-counters"));
  EXPECT_TRUE(world.shows("Pending organizations"));
  EXPECT_FALSE(world.shows("Serwis Dawny"));
  // The archive list is ready as well, yet it has no counters: they depend on the view and not
  // only on the read having succeeded.
  world.tap("platform-organization-archive-switch");
  EXPECT_TRUE(world.shows("Organization archive"));
  EXPECT_TRUE(world.shows("Serwis Dawny"));
  EXPECT_FALSE(world.shows("Serwis Nowy"));
  EXPECT_FALSE(world.has("platform-organization-counters"));
  EXPECT_TRUE(world.shows("Back to active organizations"));
  world.tap("platform-organization-archive-switch");
  // Injected after returning to the current view, so the failure meets the read that the next
  // switch to the archive starts. It is used up by that one request, which is why the refresh
  // further down succeeds and shows the archived row.
  world.backend->inject("GET", kRegisterPath, InjectedFailure::postgres("57014"));
  world.tap("platform-organization-archive-switch");
  EXPECT_TRUE(world.shows("The organization register could not be read. Refresh it to see current data."));
  EXPECT_FALSE(world.has("platform-organization-counters"));
  world.tap("platform-organization-refresh");
  EXPECT_TRUE(world.shows("Serwis Dawny"));
}

// Runs each action in a fresh world, so that a row changed or a message left by one case can't
// affect the next. A refusal is matched to its message by code: P5352 names the open rentals,
// 42501 the access, 40001 a change in the meantime, and XX000 falls to the general unconfirmed
// text.
TEST(OrganizationsTab, EachRowActionAsksWhereItMustCallsAndSaysHowItWent) {
  struct Case {
    const char* name;
    const char* control;
    const char* confirm;  // the confirmation's button; none: no question
    const char* refusal;  // a code the backend refuses with; none: it goes through
    const char* rpc;
    const char* message;
  };
  const Case cases[] = {
      {"approve a pending organization", "organization-status-sc-pending", "Approve organization status",
       nullptr, "approve_service_company",
       "Organization approved. Beta and paid access require separate activation of their terms."},
      {"suspend an active one", "organization-status-sc-active", "Suspend access", nullptr,
       "suspend_service_company", "Organization status updated."},
      {"reactivate a suspended one without a question", "organization-status-sc-suspended", nullptr, nullptr,
       "reactivate_service_company", "Organization status updated."},
      {"archive", "organization-archive-sc-active", "Deactivate", nullptr, "archive_service_company",
       "Organization deactivated. Its data is retained and it can be restored later."},
      {"archive refused for open rentals", "organization-archive-sc-active", "Deactivate", "P5352",
       "archive_service_company",
       "Close open rentals and return outstanding deposits before archiving this organization."},
      {"approval refused without access", "organization-status-sc-pending", "Approve organization status",
       "42501", "approve_service_company",
       "Current access does not allow the outcome to be confirmed. Refresh the state and check your "
       "permissions."},
      {"a suspension that met a change", "organization-status-sc-active", "Suspend access", "40001",
       "suspend_service_company",
       "The data changed in the meantime. Refresh the register and explicitly retry the change."},
      {"any other refusal of a status change", "organization-status-sc-suspended", nullptr, "XX000",
       "reactivate_service_company",
       "The status change is unconfirmed. Refresh the register before retrying."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterScreen world;
    world.showTab();
    // The refusal is tied to the path of the expected call, so the expected message appears only
    // if the action really posts to c.rpc.
    if (c.refusal)
      world.backend->inject("POST", std::string("/rest/v1/rpc/") + c.rpc,
                            InjectedFailure::postgres(c.refusal));
    ASSERT_TRUE(world.tap(c.control));
    if (c.confirm) {
      // Opening the question must not send anything yet; the call belongs to the confirming tap.
      EXPECT_TRUE(world.rpcNames().empty());
      EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("app-confirm-dialog-confirm"))),
                c.confirm);
      ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
    }
    // Comparing the whole list, not just looking for a name in it, also fails on a second or an
    // unrelated call. Refused cases are judged by their message alone.
    if (!c.refusal) EXPECT_EQ(world.rpcNames(), (std::vector<std::string>{c.rpc}));
    EXPECT_TRUE(world.shows(c.message));
  }
}

// Holds each write in flight while expectOneCallPerPress presses the button and counts the posts
// to that case's path. The cases differ in how the button gets on screen and in what counts as a
// press.
TEST(OrganizationsTab, EachWriteButtonSendsOneCallAndWaitsWhileItRuns) {
  struct Case {
    const char* name;
    const char* rpc;
    const char* button;
    std::function<void(RegisterScreen&)> before;  // brings the button on screen
    std::function<void(RegisterScreen&)> press;   // none: a tap on the button
  };
  // For actions with a question a press is the pair of taps, row button and then confirmation,
  // because the first tap alone sends nothing. The returned function keeps a copy of the pointer,
  // which stays valid because the keys are string literals.
  const auto confirmAfterTap = [](const char* button) {
    return [button](RegisterScreen& world) {
      world.tap(button);
      world.tap("app-confirm-dialog-confirm");
    };
  };
  // Restore has to open the archive first, where its row is. Create chooses another owner, since
  // the form's other path goes through the creator and not through this call. Edit saves the form
  // as it was opened, which still sends one call.
  const std::vector<Case> cases = {
      {"approve",
       "approve_service_company",
       "organization-status-sc-pending",
       {},
       confirmAfterTap("organization-status-sc-pending")},
      {"suspend",
       "suspend_service_company",
       "organization-status-sc-active",
       {},
       confirmAfterTap("organization-status-sc-active")},
      {"reactivate", "reactivate_service_company", "organization-status-sc-suspended", {}, {}},
      {"archive",
       "archive_service_company",
       "organization-archive-sc-active",
       {},
       confirmAfterTap("organization-archive-sc-active")},
      {"restore",
       "reactivate_service_company",
       "organization-restore-sc-archived",
       [](RegisterScreen& world) { world.tap("platform-organization-archive-switch"); },
       {}},
      {"create",
       "create_service_company_as_platform_owner",
       "organization-form-save",
       [](RegisterScreen& world) {
         world.tap("platform-organization-add");
         world.tap("create-for-another-owner");
         world.type("organization-form-name", "Serwis Nowak");
       },
       {}},
      {"edit",
       "update_service_company_as_platform_owner",
       "organization-form-save",
       [](RegisterScreen& world) { world.tap("organization-edit-sc-active"); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterScreen world;
    world.showTab();
    // Runs before the timeout is injected, so the button is already on screen when the held call
    // is set up.
    if (c.before) c.before(world);
    const std::string path = std::string("/rest/v1/rpc/") + c.rpc;
    world.backend->inject("POST", path, InjectedFailure::timeout());
    talvaris::testing::ScreenAction action{
        .button = kit::ui::find::byKey(kit::ui::Key(c.button)),
        .calls = [&world, path] { return world.backend->callsTo("POST", path).size(); }};
    // Left unset, the action's press is a plain tap on the button. The function is copied into the
    // lambda, which binds only the world by reference, and the world outlives the action within
    // this loop pass.
    if (c.press) action.press = [&world, press = c.press] { press(world); };
    EXPECT_TRUE(talvaris::testing::expectOneCallPerPress(*world.tester, action));
    // Lets the held call finish while the world still exists; it is destroyed at the end of each
    // pass.
    world.backend->releasePending();
    world.settle();
  }
}

TEST(OrganizationsTab, ACancelledQuestionCallsNothing) {
  RegisterScreen world;
  world.showTab();
  ASSERT_TRUE(world.tap("organization-archive-sc-active"));
  // The question names the organization.
  EXPECT_TRUE(world.showsPart("“Serwis Aktywny”"));
  // Guards against a question shown with its placeholder unfilled, which a check for the name
  // alone would not notice.
  EXPECT_FALSE(world.showsPart("{organization}"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-cancel"));
  EXPECT_TRUE(world.rpcNames().empty());
  // The success message for archiving contains this word, so its absence shows that cancelling
  // reported no outcome.
  EXPECT_FALSE(world.showsPart("deactivated"));
}

TEST(OrganizationsTab, AWriteWhoseReloadFailsStillReportsItsSuccess) {
  RegisterScreen world;
  world.showTab();
  ASSERT_TRUE(world.tap("organization-status-sc-active"));
  // Placed between the question and its confirmation: the first read is already done, so the next
  // GET is the reload that follows the write. The write itself succeeds, and both messages must
  // show, because a failed reload says nothing about the write.
  world.backend->inject("GET", kRegisterPath, InjectedFailure::postgres("57014"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  EXPECT_TRUE(world.shows("Organization status updated."));
  EXPECT_TRUE(world.shows("The organization register could not be read. Refresh it to see current data."));
}

// Restoring uses the same call as reactivating a suspended organization but has its own message.
// Afterwards the header must be that of the current register, so the tab has left the archive by
// itself.
TEST(OrganizationsTab, RestoringFromTheArchiveShowsTheCurrentOrganizations) {
  RegisterScreen world;
  world.showTab();
  world.tap("platform-organization-archive-switch");
  ASSERT_TRUE(world.tap("organization-restore-sc-archived"));
  EXPECT_EQ(world.rpcNames(), (std::vector<std::string>{"reactivate_service_company"}));
  EXPECT_TRUE(world.shows(
      "Organization restored. Access still depends on current permissions and organization terms."));
  EXPECT_TRUE(world.shows("Organization register"));
}

TEST(OrganizationForm, RefusesABlankNameAndSubmitsAPaddedOneTrimmed) {
  RegisterScreen world;
  world.showTab();
  ASSERT_TRUE(world.tap("platform-organization-add"));
  ASSERT_TRUE(world.tap("create-for-another-owner"));
  // Three spaces are not empty, but they are blank once trimmed, so the field is refused and no
  // call goes out.
  world.type("organization-form-name", "   ");
  world.tap("organization-form-save");
  EXPECT_TRUE(world.shows("Required field"));
  EXPECT_TRUE(world.rpcNames().empty());
  world.type("organization-form-name", "  Serwis Kowalski ");
  // An address without an at sign is accepted and sent as typed, so the form leaves its format
  // unchecked. The tax number, never filled in, goes out as null and not as an empty string.
  world.type("organization-form-email", "bez-malpy");
  world.tap("organization-form-save");
  ASSERT_EQ(world.rpcNames(), (std::vector<std::string>{"create_service_company_as_platform_owner"}));
  EXPECT_EQ(world.calls[0].second["company_name"], Json("Serwis Kowalski"));
  EXPECT_EQ(world.calls[0].second["company_email"], Json("bez-malpy"));
  EXPECT_TRUE(world.calls[0].second["tax_number"].isNull());
  EXPECT_TRUE(world.shows("Organization created. Assign its owner separately."));
  // A successful save closes the form, in contrast to a failed one, which keeps it open with its
  // values.
  EXPECT_FALSE(world.has("organization-form-save"));
}

TEST(OrganizationForm, ASecondTapStartsNothingAndAFailureKeepsTheValues) {
  RegisterScreen world;
  world.showTab();
  const char* update = "/rest/v1/rpc/update_service_company_as_platform_owner";
  ASSERT_TRUE(world.tap("organization-edit-sc-active"));
  // Meets the first save only; the second save gets its own injection below.
  world.backend->inject("POST", update, InjectedFailure::postgres("XX000"));
  world.type("organization-form-phone", "+48 600");
  world.tap("organization-form-save");
  EXPECT_TRUE(
      world.shows("The organization update could not be confirmed. The form is retained; refresh the data "
                  "before retrying."));
  EXPECT_TRUE(world.has("organization-form-save"));
  EXPECT_TRUE(world.shows("+48 600"));
  EXPECT_TRUE(world.shows("Serwis Aktywny"));
  // The next save is held on the wire: a second tap meanwhile sends nothing.
  world.backend->inject("POST", update, InjectedFailure::timeout());
  world.tester->tap(kit::ui::find::byKey(kit::ui::Key("organization-form-save")));
  world.settle();
  EXPECT_TRUE(world.shows("Saving…"));
  EXPECT_FALSE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("organization-form-save"))));
  // Two posts in total: the refused first save and the one now held on the wire.
  EXPECT_EQ(world.backend->callsTo("POST", update).size(), 2u);
  world.backend->releasePending();
  world.settle();
  // The failure's message gives way to the next.
  world.tester->pump(std::chrono::seconds(5));
  world.settle();
  EXPECT_FALSE(world.has("organization-form-save"));
  EXPECT_TRUE(world.shows("Organization details updated."));
}

TEST(OrganizationForm, ASeededDemoOrganizationKeepsItsDemoSwitch) {
  RegisterScreen world;
  Json seeded = companyRow("sc-demo", "active", "2026-04-01T00:00:00Z", nullptr, "Serwis Demo");
  seeded = kit::JsonObjectBuilder(seeded)
               .set("is_demo", true)
               .set("demo_seeded_at", "2026-04-02T00:00:00Z")
               .build();
  // Replaces the four default rows and must come before the tab is shown, so that the first read
  // returns the demo organization.
  world.setCompanies({seeded});
  world.showTab();
  ASSERT_TRUE(world.tap("organization-edit-sc-demo"));
  // The choice of owner belongs to creating; it is absent when an existing organization is edited.
  EXPECT_FALSE(world.has("create-as-my-organization"));
  EXPECT_FALSE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("organization-form-demo"))));
  world.tap("organization-form-save");
  ASSERT_EQ(world.rpcNames(), (std::vector<std::string>{"update_service_company_as_platform_owner"}));
  // The switch is disabled but its value is still sent. Were it left out or sent as false, saving
  // any other field could drop the organization's demo mark.
  EXPECT_EQ(world.calls[0].second["demo"], Json(true));
  EXPECT_TRUE(world.shows("Organization details updated."));
}

// The form is saved without touching the choice of owner, so "my organization" is the preselected
// path. It hands a draft to the creator instead of posting the operator's call, and one
// invalidation takes the place of a register reload.
TEST(OrganizationForm, MyOrganizationGoesThroughTheOwnedCreatorWithoutAReload) {
  RegisterScreen world;
  world.showTab();
  // The baseline is taken after the tab has loaded, so that only reads caused by the save would
  // change the count.
  const std::size_t reads = world.registerReads();
  ASSERT_TRUE(world.tap("platform-organization-add"));
  world.type("organization-form-name", "Moja firma");
  world.tap("organization-form-save");
  ASSERT_EQ(world.creator->drafts.size(), 1u);
  EXPECT_EQ(world.creator->drafts[0].name, "Moja firma");
  EXPECT_EQ(world.creator->drafts[0].requestId, std::nullopt);
  EXPECT_EQ(*world.invalidations, 1);
  EXPECT_EQ(world.registerReads(), reads);
  EXPECT_TRUE(world.rpcNames().empty());
  EXPECT_TRUE(world.shows("The organization is yours. Find it in Account → Your organizations."));
}

TEST(OrganizationForm, AnUnconfirmedCreateReadsTheRegisterAgainAndAsksToCheckIt) {
  RegisterScreen world;
  world.showTab();
  // The creator fails without a clear result, so the organization may or may not exist. That is
  // why this path reads the register again while the successful one does not, and why nothing is
  // invalidated.
  world.creator->fail = true;
  const std::size_t reads = world.registerReads();
  ASSERT_TRUE(world.tap("platform-organization-add"));
  world.type("organization-form-name", "Moja firma");
  world.tap("organization-form-save");
  EXPECT_TRUE(
      world.shows("Organization creation could not be confirmed. The form is retained; check the register "
                  "before retrying."));
  EXPECT_GT(world.registerReads(), reads);
  EXPECT_TRUE(world.has("organization-form-save"));
  EXPECT_EQ(*world.invalidations, 0);
}

TEST(OrganizationRegister, DatesFollowTheLanguage) {
  // Noon UTC is still 24 March at any offset from minus twelve to just under plus twelve hours.
  // The single-digit month shows the padding: 03 in Polish, a plain 3 in English and German, with
  // the month first in English.
  const kit::DateTime created = kit::DateTime::utc(2025, 3, 24, 12);
  EXPECT_EQ(registerDate(created, "pl"), "24.03.2025");
  EXPECT_EQ(registerDate(created, "en"), "3/24/2025");
  EXPECT_EQ(registerDate(created, "de"), "24.3.2025");
}

TEST(OrganizationRegister, StatusLabelsReadInTheLanguageShown) {
  // Labels come from the rows' states: the pending row gives the waiting label and the approve
  // button, the suspended row its own label and the reactivate button.
  RegisterScreen world("pl");
  world.showTab();
  EXPECT_TRUE(world.shows("Oczekuje na zatwierdzenie"));
  EXPECT_TRUE(world.shows("Zawieszona"));
  EXPECT_TRUE(world.shows("Zatwierdź"));
  EXPECT_TRUE(world.shows("Aktywuj ponownie"));
  EXPECT_TRUE(world.shows("Szczegóły w profilu"));
}

}  // namespace
}  // namespace talvaris::platform_admin
