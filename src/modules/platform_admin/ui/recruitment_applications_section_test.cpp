// The applications inbox and the recruitment view, headless: the chips discard the view left; the load
// fails at its first failing read; programme cards with places by key and the early-access rule; the
// actions per status; the review with its note and parameters; the approval's and the assignment's
// choices, the programme toggle after the second factor; and the offer dialog's staleness and refusal.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text_editing.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/recruitment.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/modules/platform_admin/ui/program_offer_dialog.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using testing::PlatformAdminScreenWorld;

Json application(const char* id, const char* status, Json phone = nullptr, Json industry = "Dźwigi") {
  return Json{{"id", id},
              {"profile_id", nullptr},
              {"company_name", std::string("Firma ") + id},
              {"contact_name", "Jan Nowak"},
              {"contact_email", std::string(id) + "@example.com"},
              {"contact_phone", std::move(phone)},
              {"business_description", nullptr},
              {"industry", std::move(industry)},
              {"approximate_employee_count", 1200},
              {"status", status},
              {"owner_note", nullptr},
              {"service_company_id", nullptr},
              {"assigned_program_id", nullptr},
              {"created_at", "2026-03-10T08:15:00Z"}};
}

// The commerce revision of 3 is the number the tests later expect back as expected_revision_input.
// Price 1490 and 12 months differ on purpose-checked values elsewhere: the beta offer shows 0 and
// 36 months, which therefore cannot have been taken from this row.
Json programRow(const char* id, const char* key, const char* name, const char* status) {
  return Json{{"id", id},
              {"program_key", key},
              {"name", name},
              {"status", status},
              {"commerce_revision", 3},
              {"final_price", 1490},
              {"currency", "PLN"},
              {"duration_months", 12},
              {"max_approved_organizations", 5},
              {"beta_full_access", false}};
}

// A ready backend for both screens. The constructor only fills tables and handlers, so a test can
// replace a table or inject a failure between construction and show(), before the first load reads
// anything.
struct RecruitmentScreen : PlatformAdminScreenWorld {
  // The second-factor override captures this and reads verified when it is called, not when it is
  // built, so a test can flip the flag between two taps. The base is constructed before the
  // members, so the callback must not run during base construction, and the world must stay at one
  // address.
  RecruitmentScreen()
      : PlatformAdminScreenWorld(
            "pl", {2400, 1400},
            {platformCommerceStepUpProvider.overrideWithValue(PlatformCommerceStepUp(
                 [this](kit::ui::BuildContext&) { return kit::Future<bool>::ready(verified); })),
             talvarisPlatformCompositionProvider.overrideWithValue(testing::moduleSetComposition()),
             module_presets::durablePresetCatalogProvider.overrideWithValue(
                 std::vector<module_presets::DurablePresetCatalogEntry>{})}) {
    // One row for each of the five statuses, so one load covers every set of actions. Only a-1 has
    // a phone and only a-5 lacks an industry, which gives both a filled and an empty value to
    // display.
    backend->setTable(
        "service_company_recruitment_applications",
        Json::array({application("a-1", "pending", "+48 600"), application("a-2", "needs_information"),
                     application("a-3", "waitlisted"), application("a-4", "approved"),
                     application("a-5", "rejected", nullptr, nullptr)}));
    // One organization per status: linking an approved application offers sc-1 and sc-2, the
    // direct assignment offers sc-1 alone, and the suspended sc-3 is left out of the approval's
    // choice.
    setCompanies({testing::companyRow("sc-1", "active", "2026-01-03T00:00:00Z"),
                  testing::companyRow("sc-2", "pending", "2026-01-02T00:00:00Z"),
                  testing::companyRow("sc-3", "suspended", "2026-01-01T00:00:00Z")});
    // Beta is active and early access is a draft, so by default beta is the programme that can
    // take an organization.
    backend->setTable("commercial_access_programs",
                      Json::array({programRow("pr-b", "beta", "Program beta", "active"),
                                   programRow("pr-e", "early_access", "Early Access", "draft")}));
    backend->setTable("subscription_base_plans", Json::array({Json{{"id", "pl-1"},
                                                                   {"revision", 2},
                                                                   {"code", "pro"},
                                                                   {"name", "Profesjonalny"},
                                                                   {"publication_status", "published"},
                                                                   {"display_order", 1}}}));
    backend->setTable("platform_module_catalog", Json::array());
    // The free places 7 and 3 both differ from the limit of 5 in the programme rows, so a card
    // showing them proves that the count came from this call and not from the row.
    backend->onRpc("get_public_commercial_program_availability", [](const Json&, const auto&) {
      return Json{{"beta", Json{{"remaining", 7}}}, {"early_access", Json{{"remaining", 3}}}};
    });
    // Keeps the parameters of each review in the order sent. The null answer still counts as a
    // saved review: the screen reports success after it.
    backend->onRpc("review_service_company_recruitment_application", [this](const Json& params, const auto&) {
      reviews.push_back(params);
      return Json(nullptr);
    });
    backend->onRpc("issue_commerce_step_up_grant", [](const Json&, const auto&) { return Json("grant-1"); });
    // Records the commands that reach the handler. A call answered by an injected failure does not
    // get here, so commands stays empty after a refusal.
    backend->onRpc("execute_commerce_command", [this](const Json& params, const auto&) {
      commands.push_back(params);
      return Json::object();
    });
  }
  // Each load of the section reads this table once, which makes the count a measure of loads: 1
  // after opening, one more after every reload.
  std::size_t applicationReads() const {
    return backend->callsTo("GET", "/rest/v1/service_company_recruitment_applications").size();
  }
  bool enabled(const std::string& key) { return tester->isEnabled(kit::ui::find::byKey(kit::ui::Key(key))); }
  std::vector<Json> reviews;
  std::vector<Json> commands;
  // The answer of the second factor, true by default so that only the tests about a refusal have
  // to set it.
  bool verified = true;
};

TEST(RecruitmentRules, OffersActionsPerStatusAndPlacesByKey) {
  using S = RecruitmentApplicationStatus;
  using A = RecruitmentAction;
  EXPECT_EQ(recruitmentActionsFor(S::pending),
            (std::vector<A>{A::details, A::approve, A::needInformation, A::waitlist, A::reject}));
  // Being on the waiting list takes nothing away: such an application can still be approved, and
  // even put on the list again.
  EXPECT_EQ(recruitmentActionsFor(S::waitlisted), recruitmentActionsFor(S::pending));
  // Approval is the one action missing here compared with a pending application; the other four
  // keep their order, which the vector comparison checks as well.
  EXPECT_EQ(recruitmentActionsFor(S::needsInformation),
            (std::vector<A>{A::details, A::needInformation, A::waitlist, A::reject}));
  EXPECT_TRUE(recruitmentActionsFor(S::approved).empty());
  EXPECT_TRUE(recruitmentActionsFor(S::rejected).empty());
  const CommercialProgramAvailability places{.betaRemaining = 7, .earlyAccessRemaining = 3};
  // The key picks the count, not the name or the status. "beta" takes 7 and "early_access" takes
  // 3, while "pilot" has no count of its own and gets the early-access 3.
  for (const auto& [key, count] :
       std::vector<std::pair<std::string, std::int64_t>>{{"beta", 7}, {"early_access", 3}, {"pilot", 3}}) {
    CommercialAccessProgram program{.id = CommercialAccessProgramId::require("p")};
    program.programKey = key;
    EXPECT_EQ(recruitmentPlaces(program, places), count) << key;
  }
  ServiceCompanyRecruitmentApplication bare{.id = RecruitmentApplicationId::require("a")};
  // With nothing filled in, every line stays and shows a dash, so a missing value reads as missing
  // instead of its label disappearing.
  EXPECT_EQ(recruitmentDetails(PlatformOperationsTexts("pl"), bare, false),
            "Telefon: —\nBranża: —\nPracownicy: —\nPotrzeby: —");
}

TEST(PlatformOwnerApplicationsInbox, AChipSwitchDiscardsTheViewAndComingBackLoadsAnew) {
  RecruitmentScreen world;
  world.show(make<PlatformOwnerApplicationsInbox>());
  EXPECT_TRUE(world.has("recruitment-application-a-1"));
  EXPECT_EQ(world.applicationReads(), 1u);
  ASSERT_TRUE(world.tap("inbox-filter-recruitment"));
  EXPECT_EQ(world.applicationReads(), 1u) << "the same chip keeps the view";
  ASSERT_TRUE(world.tap("inbox-filter-intake"));
  EXPECT_FALSE(world.has("recruitment-application-a-1"));
  EXPECT_TRUE(world.shows("Dobór systemu"));
  ASSERT_TRUE(world.tap("inbox-filter-recruitment"));
  EXPECT_TRUE(world.has("recruitment-application-a-1"));
  // The second read shows that the recruitment view was built again and did not return with its
  // old data; a view merely hidden behind the other chip would have left the count at 1.
  EXPECT_EQ(world.applicationReads(), 2u);
}

TEST(RecruitmentApplicationsSection, TheFirstFailingReadFailsTheLoadAndARetryReadsAll) {
  // Each path gets its own world, so exactly one read fails at a time. The list mixes table reads
  // and a procedure call, because a failure of either kind has to end in the same error view.
  for (const char* path :
       {"/rest/v1/service_company_recruitment_applications", "/rest/v1/service_companies",
        "/rest/v1/rpc/get_public_commercial_program_availability", "/rest/v1/platform_module_catalog"}) {
    SCOPED_TRACE(path);
    RecruitmentScreen world;
    // The injected failure is spent on the first matching request. The retry therefore meets the
    // working tables without any clean-up here.
    world.backend->inject("*", path, InjectedFailure::httpStatus(503));
    world.show(make<RecruitmentApplicationsSection>());
    EXPECT_TRUE(world.shows("Nie udało się pobrać zgłoszeń."));
    // The reads that did succeed are not shown in part: without the complete set there is no
    // programme card, only the error and its retry.
    EXPECT_FALSE(world.has("recruitment-program-beta"));
    ASSERT_TRUE(world.tap("recruitment-retry"));
    EXPECT_TRUE(world.has("recruitment-program-beta"));
    EXPECT_TRUE(world.has("recruitment-application-a-1"));
  }
}

TEST(RecruitmentApplicationsSection, ShowsProgrammeCardsAndTheActionsEachStatusAllows) {
  RecruitmentScreen world;
  world.show(make<RecruitmentApplicationsSection>());
  EXPECT_TRUE(world.shows("Program beta • Wolne miejsca: 7"));
  EXPECT_TRUE(world.shows("Early Access • Wolne miejsca: 3"));
  EXPECT_TRUE(world.enabled("recruitment-program-beta-toggle"));
  EXPECT_TRUE(world.enabled("recruitment-program-beta-assign"));
  // The early-access toggle is closed because of the programme and not its draft status: a beta
  // programme in draft can be switched on, as the toggle test shows. The hint expected below tells
  // the owner why.
  EXPECT_FALSE(world.enabled("recruitment-program-early_access-toggle"));
  EXPECT_FALSE(world.enabled("recruitment-program-early_access-assign"));
  EXPECT_TRUE(world.shows("Aktywacja wymaga kreatora indywidualnej oferty i ceny."));
  // The review flag stands for four buttons at once (details, more information, waiting list,
  // rejection), since they appear and vanish together; approve is separate because a-2 has the
  // review without it.
  struct Row {
    const char* id;
    bool approve;
    bool review;
  };
  for (const Row& r : std::vector<Row>{{"a-1", true, true},
                                       {"a-2", false, true},
                                       {"a-3", true, true},
                                       {"a-4", false, false},
                                       {"a-5", false, false}}) {
    SCOPED_TRACE(r.id);
    const std::string prefix = std::string("recruitment-") + r.id;
    // The check is on presence, not on being enabled: an action that the status does not allow is
    // left out of the row altogether.
    EXPECT_EQ(world.has(prefix + "-approve"), r.approve);
    EXPECT_EQ(world.has(prefix + "-details"), r.review);
    EXPECT_EQ(world.has(prefix + "-need-information"), r.review);
    EXPECT_EQ(world.has(prefix + "-waitlist"), r.review);
    EXPECT_EQ(world.has(prefix + "-reject"), r.review);
  }
  EXPECT_TRUE(world.shows("-"));
  EXPECT_TRUE(world.shows("Wymaga uzupełnienia"));
  ASSERT_TRUE(world.tap("recruitment-a-1-details"));
  // Only the first digit of 1200 is matched, so the check holds whether the thousands are written
  // with a separator or without.
  EXPECT_TRUE(world.showsPart("Liczba pracowników: 1"));
  EXPECT_TRUE(world.showsPart("Telefon: +48 600"));
  ASSERT_TRUE(world.tap("recruitment-details-close"));
}

TEST(RecruitmentApplicationsSection, AReviewAsksForItsNoteAndSendsItsParameters) {
  RecruitmentScreen world;
  world.show(make<RecruitmentApplicationsSection>());
  ASSERT_TRUE(world.tap("recruitment-a-1-reject"));
  EXPECT_TRUE(world.shows("Uzasadnienie odrzucenia"));
  ASSERT_TRUE(world.type("recruitment-owner-note", "   "));
  ASSERT_TRUE(world.tap("recruitment-owner-note-save"));
  EXPECT_TRUE(world.has("recruitment-owner-note-save")) << "a blank note keeps the dialog open";
  ASSERT_TRUE(world.tap("recruitment-owner-note-cancel"));
  // Cancelling after the blank note sends nothing, so the rejection leaves no trace in the list
  // and the next review recorded is at index 0.
  EXPECT_TRUE(world.reviews.empty());
  ASSERT_TRUE(world.tap("recruitment-a-1-need-information"));
  ASSERT_TRUE(world.type("recruitment-owner-note", "  Proszę o NIP  "));
  ASSERT_TRUE(world.tap("recruitment-owner-note-save"));
  // The waiting list needs no note, so this tap sends the review at once, without a dialog in
  // between.
  ASSERT_TRUE(world.tap("recruitment-a-3-waitlist"));
  ASSERT_EQ(world.reviews.size(), 2u);
  // The whole object is compared, so an extra or missing parameter fails too. The note arrives
  // without its outer spaces, and the organization and programme are sent as explicit nulls
  // because a review assigns neither.
  EXPECT_EQ(world.reviews[0], (Json{{"application_id_input", "a-1"},
                                    {"status_input", "needs_information"},
                                    {"owner_note_input", "Proszę o NIP"},
                                    {"service_company_id_input", nullptr},
                                    {"program_key_input", nullptr}}));
  EXPECT_EQ(world.reviews[1]["status_input"], Json("waitlisted"));
  EXPECT_EQ(world.reviews[1]["owner_note_input"], Json(nullptr));
  // One read on opening plus one for each of the two saved reviews makes 3; the cancelled
  // rejection added none.
  EXPECT_EQ(world.applicationReads(), 3u) << "read again after each saved review";
}

TEST(RecruitmentApplicationsSection, AFailedReloadAfterASavedReviewStillReportsTheSave) {
  RecruitmentScreen world;
  world.show(make<RecruitmentApplicationsSection>());
  // Injected after show(), so the opening load is already done and the failure hits the reload
  // that follows the review.
  world.backend->inject("GET", "/rest/v1/service_company_recruitment_applications",
                        InjectedFailure::httpStatus(503));
  ASSERT_TRUE(world.tap("recruitment-a-3-waitlist"));
  // Saving and reloading are reported apart: the message confirms the change that was stored,
  // while the retry button offers only the read that failed. Reporting the review as failed would
  // invite sending it twice.
  EXPECT_TRUE(world.shows("Status zgłoszenia został zapisany."));
  EXPECT_TRUE(world.has("recruitment-retry"));
  RecruitmentScreen refused;
  refused.show(make<RecruitmentApplicationsSection>());
  refused.backend->inject("POST", "/rest/v1/rpc/review_service_company_recruitment_application",
                          InjectedFailure::postgres("40001"));
  ASSERT_TRUE(refused.tap("recruitment-a-3-waitlist"));
  EXPECT_TRUE(refused.showsPart("Nie można potwierdzić zmiany statusu zgłoszenia."));
  // The row's button is released after the refusal, so the same review can be tried again without
  // leaving the view.
  EXPECT_TRUE(refused.enabled("recruitment-a-3-waitlist"));
}

TEST(RecruitmentApplicationsSection, TheApprovalOffersItsChoicesAndOpensTheOffer) {
  {
    RecruitmentScreen world;
    world.show(make<RecruitmentApplicationsSection>());
    ASSERT_TRUE(world.tap("recruitment-a-1-approve"));
    // A new organization needs no organization choice, so the programmes follow directly as
    // buttons; linking an existing one goes through a form with two selections instead.
    ASSERT_TRUE(world.tap("recruitment-approve-create"));
    ASSERT_TRUE(world.tap("recruitment-choose-program-beta"));
    EXPECT_TRUE(world.shows("Oferta programu"));
    EXPECT_TRUE(world.showsPart("Beta: 0 zł, 36 miesięcy"));
    ASSERT_TRUE(world.tap("program-offer-cancel"));
    EXPECT_EQ(world.applicationReads(), 1u) << "no reload after a cancelled offer";
  }
  {
    RecruitmentScreen world;
    world.show(make<RecruitmentApplicationsSection>());
    ASSERT_TRUE(world.tap("recruitment-a-1-approve"));
    ASSERT_TRUE(world.tap("recruitment-approve-link"));
    // The next step stays closed until both the organization and the programme are chosen. The
    // check is repeated after the first choice, since one of the two must not be enough.
    EXPECT_FALSE(world.enabled("recruitment-choose-next"));
    world.tap("recruitment-choose-organization");
    EXPECT_TRUE(world.shows("Firma sc-1"));
    EXPECT_TRUE(world.shows("Firma sc-2"));
    EXPECT_FALSE(world.shows("Firma sc-3"));
    world.tapText("Firma sc-2");
    EXPECT_FALSE(world.enabled("recruitment-choose-next")) << "Dalej waits for the programme";
    world.tap("recruitment-choose-program");
    world.tapText("Program beta");
    ASSERT_TRUE(world.enabled("recruitment-choose-next"));
    ASSERT_TRUE(world.tap("recruitment-choose-next"));
    EXPECT_TRUE(world.shows("Oferta programu"));
  }
  {
    RecruitmentScreen world;
    // The table is replaced before show(), leaving only a draft programme. The approval then
    // explains that no active programme exists instead of opening a form that could not be
    // completed.
    world.backend->setTable("commercial_access_programs",
                            Json::array({programRow("pr-e", "early_access", "Early Access", "draft")}));
    world.show(make<RecruitmentApplicationsSection>());
    ASSERT_TRUE(world.tap("recruitment-a-1-approve"));
    ASSERT_TRUE(world.tap("recruitment-approve-link"));
    EXPECT_TRUE(world.shows("Nie ma aktywnego programu, do którego można zatwierdzić zgłoszenie."));
  }
}

TEST(RecruitmentApplicationsSection, TheAssignmentOffersOnlyActiveOrganizations) {
  RecruitmentScreen world;
  world.show(make<RecruitmentApplicationsSection>());
  ASSERT_TRUE(world.tap("recruitment-program-beta-assign"));
  EXPECT_TRUE(world.shows("Przypisz organizację do Program beta"));
  world.tap("recruitment-choose-organization");
  EXPECT_TRUE(world.shows("Firma sc-1"));
  EXPECT_FALSE(world.shows("Firma sc-2"));
  world.tapText("Firma sc-1");
  ASSERT_TRUE(world.tap("recruitment-choose-next"));
  EXPECT_TRUE(world.shows("Oferta programu"));
  world.setCompanies({testing::companyRow("sc-2", "pending", "2026-01-02T00:00:00Z")});
  RecruitmentScreen none;
  // Only a pending organization is left before this world's first load. It would do for an
  // approval but not for an assignment, so the dialog opens with the explanation and its next step
  // closed.
  none.setCompanies({testing::companyRow("sc-2", "pending", "2026-01-02T00:00:00Z")});
  none.show(make<RecruitmentApplicationsSection>());
  ASSERT_TRUE(none.tap("recruitment-program-beta-assign"));
  EXPECT_TRUE(none.shows("Brak aktywnych organizacji, które można wskazać."));
  EXPECT_FALSE(none.enabled("recruitment-choose-next"));
}

TEST(RecruitmentApplicationsSection, TheProgrammeToggleSendsItsStatusAfterTheSecondFactor) {
  RecruitmentScreen world;
  world.verified = false;
  world.show(make<RecruitmentApplicationsSection>());
  ASSERT_TRUE(world.tap("recruitment-program-beta-toggle"));
  EXPECT_TRUE(world.commands.empty()) << "no second factor, nothing sent";
  world.verified = true;
  ASSERT_TRUE(world.tap("recruitment-program-beta-toggle"));
  // Two taps but one command: the first stopped at the second factor and was not queued to be sent
  // once the person verified.
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.commands[0]["command_input"], Json("program.save"));
  EXPECT_EQ(world.commands[0]["expected_revision_input"], Json(3));
  // The toggle sends the opposite of the status shown: active becomes "draft" here, and in the
  // next world draft becomes "active".
  EXPECT_EQ(world.commands[0]["parameters_input"]["status"], Json("draft"));
  EXPECT_TRUE(world.shows("Program Program beta został wyłączony."));

  RecruitmentScreen closed;
  closed.backend->setTable("commercial_access_programs",
                           Json::array({programRow("pr-b", "beta", "Program beta", "draft")}));
  closed.show(make<RecruitmentApplicationsSection>());
  // A draft programme takes no new organization, yet its toggle below still works, so the
  // programme has to be activated before anything is assigned to it.
  EXPECT_FALSE(closed.enabled("recruitment-program-beta-assign"));
  ASSERT_TRUE(closed.tap("recruitment-program-beta-toggle"));
  ASSERT_EQ(closed.commands.size(), 1u);
  EXPECT_EQ(closed.commands[0]["parameters_input"]["status"], Json("active"));
  EXPECT_EQ(closed.commands[0]["parameters_input"]["program_id_input"], Json("pr-b"));
  EXPECT_TRUE(closed.shows("Program Program beta został aktywowany."));

  RecruitmentScreen refused;
  refused.show(make<RecruitmentApplicationsSection>());
  refused.backend->inject("POST", "/rest/v1/rpc/execute_commerce_command",
                          InjectedFailure::postgres("40001"));
  ASSERT_TRUE(refused.tap("recruitment-program-beta-toggle"));
  EXPECT_TRUE(refused.showsPart("Nie można potwierdzić zmiany programu."));
}

// Creates a new organization from a-1 into the beta programme and shows the offer's summary.
void toBetaSummary(RecruitmentScreen& world) {
  world.show(make<RecruitmentApplicationsSection>());
  world.tap("recruitment-a-1-approve");
  world.tap("recruitment-approve-create");
  world.tap("recruitment-choose-program-beta");
  world.type("program-offer-note", "  Witamy w becie  ");
  // One key serves both steps of the offer. Pressed on the form, as here, it leads to the summary
  // and sends nothing; pressed on the summary, it asks for the second factor and sends the
  // command.
  world.tap("program-offer-step-up-required");
}

TEST(ProgramOfferDialog, ApprovesTheBetaOfferAfterTheSecondFactorAndReportsIt) {
  RecruitmentScreen world;
  toBetaSummary(world);
  ASSERT_TRUE(world.shows("Podsumowanie oferty"));
  EXPECT_TRUE(world.shows("Cena: 0 PLN · czas: 36 miesięcy · pełny dostęp komercyjny"));
  EXPECT_TRUE(world.shows("Notatka: Witamy w becie"));
  ASSERT_TRUE(world.tap("program-offer-step-up-required"));
  ASSERT_EQ(world.commands.size(), 1u);
  const Json& command = world.commands[0];
  EXPECT_EQ(command["command_input"], Json("program.configure"));
  // The target is the application and not the programme. Together with the null company id below,
  // this is how the command says that the organization is to be created from a-1.
  EXPECT_EQ(command["target_input"], Json("a-1"));
  EXPECT_EQ(command["expected_revision_input"], Json(3));
  const Json& p = command["parameters_input"];
  // Compared as a number read as double, so the check accepts zero whether it was written as 0 or
  // 0.0, but not as text or null.
  EXPECT_TRUE(p["final_price_input"].isNumber() && p["final_price_input"].asDouble() == 0);
  EXPECT_EQ(p["currency_input"], Json("PLN"));
  EXPECT_EQ(p["billing_period_input"], Json("program"));
  EXPECT_EQ(p["duration_months_input"], Json(36));
  EXPECT_EQ(p["company_id_input"], Json(nullptr)) << "a new organization from the application";
  EXPECT_EQ(p["application_id_input"], Json("a-1"));
  EXPECT_EQ(p["owner_note_input"], Json("Witamy w becie"));
  EXPECT_FALSE(world.has("program-offer-step-up-required"));
  EXPECT_TRUE(world.shows("Zgłoszenie i kompletna oferta zostały zatwierdzone."));
  // The opening read plus one reload after the confirmed offer; a cancelled offer stays at 1.
  EXPECT_EQ(world.applicationReads(), 2u);
}

TEST(ProgramOfferDialog, ARefusalKeepsEveryInputAndAStaleContextSendsNothing) {
  RecruitmentScreen world;
  toBetaSummary(world);
  // Spent on the first attempt only. The dialog must stay on the summary with its button enabled,
  // because the later steps go on working with the same inputs.
  world.backend->inject("POST", "/rest/v1/rpc/execute_commerce_command", InjectedFailure::postgres("40001"));
  ASSERT_TRUE(world.tap("program-offer-step-up-required"));
  EXPECT_TRUE(world.shows("Operacja nie powiodła się. Odśwież dane i spróbuj ponownie."));
  EXPECT_TRUE(world.shows("Podsumowanie oferty"));
  EXPECT_TRUE(world.enabled("program-offer-step-up-required"));
  ASSERT_TRUE(world.tap("program-offer-back"));
  EXPECT_TRUE(world.shows("Oferta programu"));
  ASSERT_TRUE(world.tap("program-offer-step-up-required"));
  EXPECT_TRUE(world.shows("Notatka: Witamy w becie")) << "the note survives the refusal and the way back";
  world.verified = false;
  ASSERT_TRUE(world.tap("program-offer-step-up-required"));
  EXPECT_TRUE(world.shows("Podsumowanie oferty")) << "a refused second factor keeps the dialog";
  world.verified = true;
  // Raising the epoch stands for a change of session while the offer is open. Settling afterwards
  // lets the dialog notice it and close before the checks.
  auto epoch = world.container.read(sessionAuthEpochProvider.notifier());
  epoch->setState(epoch->state() + 1);
  world.settle();
  EXPECT_FALSE(world.has("program-offer-step-up-required")) << "another session closes the offer";
  // Zero over the whole test: the first attempt was answered by the injected failure, the second
  // stopped at the second factor, and the session change closed the dialog before a third.
  EXPECT_EQ(world.commands.size(), 0u);
}

// Every text controller of the offer (the fields, the note and each module price typed) goes with the
// dialog: none outlives its closing.
TEST(ProgramOfferDialog, ClosingAfterEditingModulePricesReleasesEveryController) {
  RecruitmentScreen world;
  // Early access has to be active here, since the approval only offers active programmes; the
  // default row is a draft.
  world.backend->setTable("commercial_access_programs",
                          Json::array({programRow("pr-e", "early_access", "Early Access", "active")}));
  world.backend->setTable("platform_module_catalog", Json::array({Json{{"id", "m-1"},
                                                                       {"module_key", "rentals"},
                                                                       {"name", "Wynajem"},
                                                                       {"module_type", "standard"},
                                                                       {"lifecycle_status", "active"},
                                                                       {"visibility", "public"},
                                                                       {"display_order", 1}},
                                                                  Json{{"id", "m-2"},
                                                                       {"module_key", "devices"},
                                                                       {"name", "Urządzenia"},
                                                                       {"module_type", "standard"},
                                                                       {"lifecycle_status", "active"},
                                                                       {"visibility", "public"},
                                                                       {"display_order", 2}}}));
  world.show(make<RecruitmentApplicationsSection>());
  world.tap("recruitment-a-1-approve");
  world.tap("recruitment-approve-create");
  ASSERT_TRUE(world.tap("recruitment-choose-program-early_access"));
  // The module tiles lie below the dialog's fold: ticked as their boxes answer a tap.
  for (const char* key : {"program-offer-module-rentals", "program-offer-module-devices"}) {
    const auto* tile =
        world.tester->widget<kit::ui::material::CheckboxListTile>(kit::ui::find::byKey(kit::ui::Key(key)));
    ASSERT_NE(tile, nullptr) << key;
    tile->options.onChanged(true);
    // The price field of a module is looked up only after the ticked box has been processed and
    // the dialog rebuilt.
    world.settle();
  }
  for (const auto& [key, price] : {std::pair{"program-offer-module-price-rentals", "49,90"},
                                   std::pair{"program-offer-module-price-devices", "10"}}) {
    // The id sits on a node inside the text field, so the field itself is reached as its ancestor.
    const auto* field = world.tester->widget<kit::ui::material::TextField>(kit::ui::find::ancestor(
        kit::ui::find::semanticsId(key), kit::ui::find::byType<kit::ui::material::TextField>()));
    ASSERT_NE(field, nullptr) << key;
    // The controller and the callback are both driven by hand, so the field holds the text and the
    // dialog hears of the change, as it would after typing.
    field->options.controller->setText(price);
    field->options.onChanged(price);
    world.settle();
  }
  // Weak pointers watch the controllers without owning them; shared ones would keep every
  // controller alive and make the final check fail regardless of what the dialog releases.
  std::vector<std::weak_ptr<kit::ui::TextEditingController>> controllers;
  for (kit::ui::Element* field :
       world.tester->findAll(kit::ui::find::byType<kit::ui::material::TextField>())) {
    const auto& options = static_cast<const kit::ui::material::TextField&>(field->widget()).options;
    if (options.controller) controllers.push_back(options.controller);
  }
  // Guards the last loop, which would pass over an empty list without checking anything: two
  // module prices and the note make 3.
  ASSERT_GE(controllers.size(), 3u) << "the module prices and the note at least";
  ASSERT_TRUE(world.tap("program-offer-cancel"));
  EXPECT_FALSE(world.has("program-offer-cancel"));
  for (const auto& controller : controllers) EXPECT_TRUE(controller.expired());
}

}  // namespace
}  // namespace talvaris::platform_admin
