// The intake section on screen: the empty list, the search and the status chips, the row's buttons and
// day, the review's save (notes as typed, failures kept in the open dialog), the linked offers after a
// change of session, and the replies dialog (its save rule, request ids, delivery states, session guard).
#include "src/modules/design_intakes/ui/system_design_intakes_section.h"

#include <gtest/gtest.h>

#include "kit/ui/material/dropdown.h"

#include "src/modules/design_intakes/logic/intake_views.h"
#include "src/modules/design_intakes/testing/intake_rows.h"
#include "src/modules/design_intakes/testing/intake_screen_world.h"

namespace talvaris::design_intakes {
namespace {

using kit::Json;
using kit::ui::make;
using testing::intakeRow;
using testing::IntakeScreenWorld;

// Builds the JSON row and runs it through the model's own reader, so the tests work on intakes
// parsed from row data instead of structs filled in by hand.
SystemDesignIntake intake(const std::string& id, std::vector<std::pair<std::string, Json>> changes = {}) {
  return readSystemDesignIntake(intakeRow(id, std::move(changes)), id);
}

// The body holds a non-ASCII letter and the id, which keeps the replies of one test apart.
SystemDesignIntakeReply reply(const std::string& id, const std::string& state) {
  return readSystemDesignIntakeReply(testing::replyRow(id, state, "Treść " + id), id);
}

// Puts the section on screen over a filled store. The intakes must be set before show(), because
// the section reads its list as soon as its state starts.
struct SectionWorld : IntakeScreenWorld {
  explicit SectionWorld(std::vector<SystemDesignIntake> intakes, std::string locale = "pl")
      : IntakeScreenWorld(std::move(locale)) {
    store->intakes = std::move(intakes);
    show(make<SystemDesignIntakesSection>());
  }
  // Walks the store's list and keeps the ids whose row is on screen, so the ids come back in the
  // store's order.
  std::vector<std::string> rows() {
    std::vector<std::string> ids;
    for (const SystemDesignIntake& i : store->intakes)
      if (has("intake-row-" + i.id)) ids.push_back(i.id);
    return ids;
  }
};

// Search and chips are absent too, since build returns before creating them.
TEST(IntakeSection, AnEmptyListShowsOnlyItsText) {
  SectionWorld world({});
  EXPECT_TRUE(world.shows("Brak zgłoszeń doboru systemu."));
  EXPECT_FALSE(world.has("intake-search"));
  EXPECT_FALSE(world.has("intake-filter-all"));
}

TEST(IntakeSection, AFailedListOffersItsRetry) {
  IntakeScreenWorld world;
  // Set before show(), so that the very first read fails.
  world.store->failList = true;
  world.show(make<SystemDesignIntakesSection>());
  EXPECT_TRUE(world.shows("Nie udało się pobrać zgłoszeń doboru systemu."));
  // The store recovers before the tap; the retry then replaces the failure view with the row.
  world.store->failList = false;
  world.store->intakes = {intake("i-1")};
  world.tap("intake-retry");
  EXPECT_TRUE(world.has("intake-row-i-1"));
}

// Each intake can be found by a different field: i-1 by company, i-2 by contact name as its
// company is null, i-3 by industry. Only i-1 is closed.
TEST(IntakeSection, SearchAndChipsFilterInTheBackendsOrder) {
  SectionWorld world({intake("i-1", {{"companyName", "windy mazowsze"}, {"status", "closed"}}),
                      intake("i-2", {{"companyName", nullptr}, {"contactName", "Ewa Lis"}}),
                      intake("i-3", {{"companyName", "Chłód"}, {"industry", "HVAC"}})});
  EXPECT_EQ(world.rows(), (std::vector<std::string>{"i-1", "i-2", "i-3"}));
  // Surrounding spaces and letter case don't count: "  WINDY " still finds "windy mazowsze".
  world.type("intake-search", "  WINDY ");
  EXPECT_EQ(world.rows(), (std::vector<std::string>{"i-1"}));
  world.type("intake-search", "ewa l");
  EXPECT_EQ(world.rows(), (std::vector<std::string>{"i-2"}));
  world.type("intake-search", "hvac");
  EXPECT_EQ(world.rows(), (std::vector<std::string>{"i-3"}));
  // Emptied first, because search and chip apply together; with "hvac" left in the field the
  // closed filter would find nothing.
  world.type("intake-search", "");
  world.tap("intake-filter-closed");
  EXPECT_EQ(world.rows(), (std::vector<std::string>{"i-1"}));
  // The chip of the filter clears it.
  world.tap("intake-filter-closed");
  EXPECT_EQ(world.rows().size(), 3u);
  // None of the three has this status. The chips stay beside the message, which is what lets the
  // next tap reach "all".
  world.tap("intake-filter-needs_clarification");
  EXPECT_TRUE(world.shows("Brak zgłoszeń pasujących do wyszukiwania."));
  world.tap("intake-filter-all");
  EXPECT_EQ(world.rows().size(), 3u);
}

// Covers both halves of the condition: i-1 has the individual path and an organization, i-2 lacks
// the organization, i-3 has one but not the path. Details and replies are there for all three.
TEST(IntakeSection, OffersOnlyForACustomSystemOfAKnownOrganization) {
  SectionWorld world({intake("i-1", {{"path", "individual"}, {"organizationId", "org-1"}}),
                      intake("i-2", {{"path", "individual"}}), intake("i-3", {{"organizationId", "org-3"}})});
  EXPECT_TRUE(world.has("intake-offers-i-1"));
  EXPECT_FALSE(world.has("intake-offers-i-2"));
  EXPECT_FALSE(world.has("intake-offers-i-3"));
  for (const char* id : {"i-1", "i-2", "i-3"}) {
    EXPECT_TRUE(world.has(std::string("intake-details-") + id));
    EXPECT_TRUE(world.has(std::string("intake-replies-") + id));
  }
  EXPECT_TRUE(world.shows(intakeDay(world.store->intakes[0].createdAt)));
  EXPECT_TRUE(world.shows("System na miarę"));
  EXPECT_TRUE(world.shows("Dobór do firmy"));
}

// Day and month are padded to two digits, so 5 March gives "05.03.2025". The times lie a minute
// before and right at midnight, where converting to another time zone could move the date.
TEST(IntakeSection, DaysAreLocalDayMonthYear) {
  EXPECT_EQ(intakeDay(kit::DateTime::local(2025, 3, 5, 23, 59)), "05.03.2025");
  EXPECT_EQ(intakeDay(kit::DateTime::local(2025, 12, 31, 0, 0)), "31.12.2025");
}

// Takes each note a different way: the first is cleared from "Serwis" to "", the second is typed
// with spaces around it, the third is left untouched with the spaces it was stored with.
TEST(IntakeSection, TheReviewSendsTheNotesAsTypedAndReloads) {
  SectionWorld world(
      {intake("i-1", {{"availableModulesNote", "Serwis"}, {"individualScopeNote", " zakres "}})});
  world.tap("intake-details-i-1");
  EXPECT_TRUE(world.showsPart("Bez nazwy firmy") == false);
  EXPECT_TRUE(world.showsPart("Zgłoszenie nie jest zamówieniem i nie uruchamia systemu."));
  world.type("intake-available-modules-i-1", "");
  world.type("intake-subscription-growth-i-1", " Raporty ");
  const auto* status = world.tester->widget<kit::ui::material::DropdownButton<SystemDesignIntakeStatus>>(
      kit::ui::find::byKey(kit::ui::Key("intake-status-i-1")));
  ASSERT_NE(status, nullptr);
  // Calls the dropdown's handler directly instead of opening its menu; settle() then lets the
  // rebuild run before the save.
  status->options.onChanged(SystemDesignIntakeStatus::preparingOffer);
  world.settle();
  // Counted after the section's first read, so the difference below belongs to the save alone.
  const int listsBefore = world.store->lists;
  world.tap("intake-save-i-1");
  ASSERT_EQ(world.store->reviews.size(), 1u);
  const SystemDesignIntakeReview& sent = world.store->reviews[0];
  EXPECT_EQ(sent.status, SystemDesignIntakeStatus::preparingOffer);
  EXPECT_EQ(sent.availableModulesNote, "");
  EXPECT_EQ(sent.subscriptionGrowthNote, " Raporty ");
  EXPECT_EQ(sent.individualScopeNote, " zakres ");
  // Exactly one more read: the save reloads the list once, and closing the dialog adds none.
  EXPECT_EQ(world.store->lists, listsBefore + 1);
  EXPECT_FALSE(world.has("intake-save-i-1"));
  EXPECT_TRUE(world.shows("Ocena zgłoszenia została zapisana."));
}

// The first pass lets the review fail, the second lets it through and fails the reload. Both reach
// the dialog by the same path, so the text is the same.
TEST(IntakeSection, AFailedSaveOrReloadKeepsTheReviewOpenWithTheError) {
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "reload" : "save");
    SectionWorld world({intake("i-1", {{"companyName", nullptr}})});
    world.tap("intake-details-i-1");
    // With a null company name the submission text uses the fallback, and an empty answer appears
    // as a dash.
    EXPECT_TRUE(world.showsPart("Firma: Bez nazwy firmy"));
    EXPECT_TRUE(world.showsPart("Obecne narzędzia:\n—"));
    // Set only once the dialog is open; failing the list any earlier would leave no row to open it
    // from.
    world.store->failReview = !reload;
    world.store->failList = reload;
    world.tap("intake-save-i-1");
    EXPECT_TRUE(world.has("intake-save-i-1"));
    EXPECT_TRUE(world.shows("Nie udało się zapisać oceny: Brak połączenia"));
    // The form must be unlocked again after a failure, or the operator couldn't retry.
    EXPECT_TRUE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("intake-save-i-1"))));
  }
}

// The dialog stays open over the change of session; only its content gives way to the empty box.
TEST(IntakeSection, TheLinkedOffersEmptyOnANewSession) {
  SectionWorld world({intake("i-1", {{"path", "individual"}, {"organizationId", "org-1"}})});
  world.tap("intake-offers-i-1");
  EXPECT_TRUE(world.has("intake-offers-section"));
  world.newSession();
  EXPECT_FALSE(world.has("intake-offers-section"));
  EXPECT_TRUE(world.has("intake-offers-empty"));
}

// One intake is enough here, since the replies dialog belongs to a single row.
struct RepliesWorld : SectionWorld {
  explicit RepliesWorld(std::string locale = "pl") : SectionWorld({intake("i-1")}, std::move(locale)) {}
  void open() { tap("intake-replies-i-1"); }
  bool saveEnabled() { return tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("intake-reply-save"))); }
};

TEST(IntakeReplies, ABlankBodyKeepsSaveDisabledAndTheFieldStopsAt4000) {
  RepliesWorld world;
  world.open();
  EXPECT_FALSE(world.saveEnabled());
  // Spaces alone don't count as a reply.
  world.type("intake-reply-body", "   ");
  EXPECT_FALSE(world.saveEnabled());
  world.type("intake-reply-body", std::string(4000, 'a'));
  EXPECT_EQ(world.fieldText("intake-reply-body").size(), 4000u);
  // A text over the limit is refused whole, not cut: the field still holds the 4000 letters a, not
  // 4000 letters b.
  world.type("intake-reply-body", std::string(4001, 'b'));
  EXPECT_EQ(world.fieldText("intake-reply-body"), std::string(4000, 'a'));
  EXPECT_TRUE(world.saveEnabled());
}

// The store fails throughout, so the text stays in the field and each tap makes another attempt.
// The second sends the same text and must carry the first one's request id; the third follows an
// edit and needs a new one.
TEST(IntakeReplies, AnUnchangedTextReusesItsRequestIdAndAnEditMakesANewOne) {
  RepliesWorld world;
  world.open();
  world.store->failSave = true;
  world.type("intake-reply-body", " Dzień dobry ");
  world.tap("intake-reply-save");
  EXPECT_TRUE(world.has("intake-reply-unconfirmed"));
  world.tap("intake-reply-save");
  world.type("intake-reply-body", "Dzień dobry!");
  world.tap("intake-reply-save");
  ASSERT_EQ(world.store->saved.size(), 3u);
  // Unlike the review's notes, a reply's body is sent without the spaces around it.
  EXPECT_EQ(world.store->saved[0].body, "Dzień dobry");
  EXPECT_EQ(world.store->saved[1].requestId, world.store->saved[0].requestId);
  EXPECT_NE(world.store->saved[2].requestId, world.store->saved[0].requestId);
  EXPECT_EQ(world.store->saved[2].body, "Dzień dobry!");
}

// A null action in the table means that no delivery button may be shown for that state; of the
// five, only pending and sending have one, each with its own label.
TEST(IntakeReplies, EachDeliveryStateShowsItsTextAndAction) {
  RepliesWorld world;
  world.store->replies = {reply("r-1", "pending"), reply("r-2", "sending"), reply("r-3", "provider_accepted"),
                          reply("r-4", "failed"), reply("r-5", "unclaimed")};
  world.open();
  struct Case {
    const char* id;
    const char* text;
    const char* action;
  };
  for (const Case& c :
       std::vector<Case>{{"r-1", "Zapisana. Czeka na wysłanie.", "Wyślij do klienta"},
                         {"r-2", "Wysyłka w toku lub czeka na potwierdzenie.", "Sprawdź lub ponów wysyłkę"},
                         {"r-3", "Przyjęta przez dostawcę poczty.", nullptr},
                         {"r-4", "Dostawca nie potwierdził przyjęcia.", nullptr},
                         {"r-5", "Sprawdź stan przed ponowną wysyłką.", nullptr}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(world.textOf(std::string("intake-reply-state-") + c.id), c.text);
    const std::string action = std::string("intake-reply-deliver-") + c.id;
    EXPECT_EQ(world.has(action), c.action != nullptr);
    // Guarded because comparing a string with a null pointer is undefined.
    if (c.action) EXPECT_EQ(world.textOf(action), c.action);
  }
  // Taken after opening, which already reads the replies, so the check below sees only the one
  // read that follows the delivery.
  const std::size_t reads = world.store->replyReads.size();
  world.tap("intake-reply-deliver-r-2");
  EXPECT_EQ(world.store->delivered, (std::vector<std::string>{"r-2"}));
  EXPECT_EQ(world.store->replyReads.size(), reads + 1);
}

// Compares with the table's own function in three languages, so the day's form must not follow the
// locale.
TEST(IntakeReplies, AReplysDayIsWrittenAsTheTablesInEveryLanguage) {
  for (const char* locale : {"pl", "en", "de"}) {
    SCOPED_TRACE(locale);
    RepliesWorld world(locale);
    world.store->replies = {reply("r-1", "pending")};
    world.open();
    EXPECT_EQ(world.textOf("intake-reply-day-r-1"), intakeDay(world.store->replies[0].createdAt));
  }
}

TEST(IntakeReplies, ASavedReplyClearsTheBodyAndShowsPending) {
  RepliesWorld world;
  world.open();
  // Keeps the save pending, which makes the state in between observable: the close button is
  // disabled until it completes.
  world.store->holdSave = true;
  world.type("intake-reply-body", "Oferta w załączeniu");
  world.tap("intake-reply-save");
  EXPECT_FALSE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("intake-replies-close"))));
  // Filled before the save is completed, so the list read afterwards already contains the new
  // reply.
  world.store->replies = {reply("r-9", "pending")};
  world.store->saveHeld->complete();
  world.settle();
  EXPECT_EQ(world.fieldText("intake-reply-body"), "");
  EXPECT_FALSE(world.has("intake-reply-unconfirmed"));
  EXPECT_EQ(world.textOf("intake-reply-state-r-9"), "Zapisana. Czeka na wysłanie.");
}

// After the change neither the text field nor the delivery button remains, though the reply was
// shown before, while closing must still work.
TEST(IntakeReplies, AfterAnotherSignInOnlyTheFailureAndClose) {
  RepliesWorld world;
  world.store->replies = {reply("r-1", "pending")};
  world.open();
  world.newSession();
  EXPECT_TRUE(world.has("intake-replies-session-changed"));
  EXPECT_TRUE(world.shows("Nie udało się pobrać zgłoszeń doboru systemu."));
  EXPECT_FALSE(world.has("intake-reply-body"));
  EXPECT_FALSE(world.has("intake-reply-deliver-r-1"));
  world.tap("intake-replies-close");
  EXPECT_FALSE(world.has("intake-replies-close"));
}

// Only the history's read fails here; the list behind it has loaded, and the retry then brings in
// the reply.
TEST(IntakeReplies, AFailedHistoryOffersItsRetry) {
  RepliesWorld world;
  world.store->failReplies = true;
  world.open();
  EXPECT_TRUE(world.has("intake-replies-retry"));
  world.store->failReplies = false;
  world.store->replies = {reply("r-1", "failed")};
  world.tap("intake-replies-retry");
  EXPECT_TRUE(world.has("intake-reply-r-1"));
}

}  // namespace
}  // namespace talvaris::design_intakes
