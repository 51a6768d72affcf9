// The discounts view on screen: the list rebuilt for a new operator, session or acting context, archived
// rows without working buttons, the search, a save through the second factor with its target and
// revision, each refusal's text, a reload that leaves earlier dialogs unable to write, a failed reload
// after a confirmed write, the editor's "changed" view once the operator signs out, and its expiry picker.
#include "src/modules/platform_offer/ui/commerce_discounts_section.h"

#include <gtest/gtest.h>

#include "kit/intl/date_format.h"
#include "kit/time/date_time.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/text_editing.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_offer/testing/offer_screen_world.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using kit::ui::make;

// Builds one row of the discount reply. Used count is fixed at 3 and no reserved count is given,
// which is why the row test expects "Zarezerwowane: 0".
Json discount(const char* id, const char* code, const char* status, int revision, Json definition) {
  return Json{{"discountId", id}, {"revision", revision}, {"code", code},
              {"status", status}, {"redeemedUses", 3},    {"definition", std::move(definition)}};
}

// A stored expiry: the local midnight that starts the day, as the editor writes it.
std::string expiryOf(int year, int month, int day) {
  // The text depends on the zone of the machine: at UTC+2 the start of 15 June is 22:00 on 14 June
  // in UTC. Expected values go through this helper too, so the tests hold in whatever zone they
  // run.
  return kit::DateTime::local(year, month, day).toUtc().toIso8601(kit::IsoFraction::milliseconds);
}

// The world is built with "pl", so the sentences expected below are Polish. Each instance has its
// own recorded commands, second factor requests and read count.
struct DiscountScreen : testing::OfferScreenWorld {
  DiscountScreen() : OfferScreenWorld("pl") {
    // The reply must be in place before show(), because the section reads the discounts as it
    // appears. d-1 carries a full definition at revision 3; d-2 is archived and has only a label.
    discountReply = Json{
        {"discounts", Json::array({discount("d-1", "LATO15", "active", 3,
                                            Json{{"label", "Lato"},
                                                 {"kind", "percent"},
                                                 {"percentBasisPoints", 1500},
                                                 {"campaign", "summer"},
                                                 {"expiresAt", expiryOf(2030, 6, 15)}}),
                                   discount("d-2", "ZIMA2025", "archived", 5, Json{{"label", "Zima"}})})}};
    show(make<CommerceDiscountsSection>());
  }
  // Saves the open editor through the second factor; the definition sent.
  Json saveDefinition() {
    // A fatal ASSERT needs a function returning void, so this uses EXPECT and hands back null JSON
    // when no second factor was asked or no command was sent. The caller's own check then fails
    // instead of reading an empty list.
    EXPECT_TRUE(tap("discount-save"));
    if (stepUps.empty()) return Json(nullptr);
    stepUps.back().complete(true);
    settle();
    return commands.empty() ? Json(nullptr) : commands.back()["parameters_input"]["definition_input"];
  }
  // Stands for a new session: the epoch rises by one, and settle() lets whatever watches it
  // rebuild before the test looks again.
  void bumpEpoch() {
    auto epoch = container.read(sessionAuthEpochProvider.notifier());
    epoch->setState(epoch->state() + 1);
    settle();
  }
};

TEST(CommerceDiscounts, RowsSearchAndArchivedRowsWithoutWorkingButtons) {
  DiscountScreen world;
  EXPECT_TRUE(world.shows("LATO15 · Lato"));
  // The last number is shown as 0 although the reply has no field for it.
  EXPECT_TRUE(world.shows("Aktywny · Wykorzystane: 3 · Zarezerwowane: 0"));
  EXPECT_TRUE(world.enabled("discount-edit-d-1"));
  EXPECT_FALSE(world.enabled("discount-edit-d-2"));
  EXPECT_FALSE(world.enabled("discount-archive-d-2"));
  // The spaces around the word and its lower case must not matter: it still finds the ZIMA2025 row
  // and hides LATO15.
  ASSERT_TRUE(world.type("discount-search", "  zima "));
  EXPECT_FALSE(world.has("discount-row-d-1"));
  EXPECT_TRUE(world.has("discount-row-d-2"));
  ASSERT_TRUE(world.type("discount-search", "brak"));
  EXPECT_TRUE(world.shows("Brak pasujących kodów."));
}

TEST(CommerceDiscounts, AnEditSavesAfterTheSecondFactorWithTheRowsTargetAndRevision) {
  DiscountScreen world;
  ASSERT_TRUE(world.tap("discount-edit-d-1"));
  const auto* value = world.tester->widget<kit::ui::material::TextFormField>(
      kit::ui::find::byKey(kit::ui::Key("discount-value")));
  ASSERT_NE(value, nullptr);
  // 1500 basis points divided by 100 is 15.00. The field is filled with a decimal point even on
  // the Polish screen, while the next step types a comma.
  EXPECT_EQ(value->options.field.controller->text(), "15.00");
  ASSERT_TRUE(world.type("discount-value", "12,5"));
  ASSERT_TRUE(world.tap("discount-save"));
  ASSERT_EQ(world.stepUps.size(), 1u);
  world.stepUps[0].complete(true);
  world.settle();
  ASSERT_EQ(world.commands.size(), 1u);
  const Json& command = world.commands[0];
  EXPECT_EQ(command["command_input"], Json("discount.save"));
  EXPECT_EQ(command["target_input"], Json("d-1"));
  // The 3 is the revision of the d-1 row as it was read, so the write names the state the operator
  // was looking at.
  EXPECT_EQ(command["expected_revision_input"], Json(3));
  // "12,5" percent times 100 gives 1250 basis points.
  EXPECT_EQ(command["parameters_input"]["definition_input"]["percentBasisPoints"], Json(1250));
  // The test never touches the campaign, so this proves that an edit carries over the parts of the
  // definition it did not change.
  EXPECT_EQ(command["parameters_input"]["definition_input"]["campaign"], Json("summer"));
  EXPECT_TRUE(world.shows("Zapisano rabat."));
  // One read when the section appeared and one after the confirmed save.
  EXPECT_EQ(world.discountReads, 2);
}

TEST(CommerceDiscounts, EachRefusalHasItsTextAndAFailedReloadAfterASave) {
  struct Case {
    const char* code;
    const char* text;
  } cases[] = {{"40001", "Ten rabat zmienił się w międzyczasie. Odśwież listę i sprawdź aktualną wersję."},
               {"42501", "Nie masz obecnie dostępu do zapisu rabatów. Sprawdź uprawnienia i autoryzację."},
               {"P1791", "Kod nie obsługuje tych warunków zakupu. Nie utworzono płatności."},
               {"XX000", "Nie potwierdzono zapisu rabatu. Odśwież listę przed ponowieniem."}};
  // Each code gets a new world, so the read count and the lists of commands and second factor
  // requests start from zero and index 0 is the request just made.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DiscountScreen world;
    world.commandRefusal = c.code;
    ASSERT_TRUE(world.tap("discount-archive-d-1"));
    ASSERT_TRUE(world.tap("discount-archive-confirm"));
    world.stepUps[0].complete(true);
    world.settle();
    ASSERT_EQ(world.commands.size(), 1u);
    // The whole object is compared, so an archive that sent a definition or another extra
    // parameter would fail here.
    EXPECT_EQ(world.commands[0]["parameters_input"], (Json{{"discount_id_input", "d-1"}}));
    EXPECT_TRUE(world.shows(c.text));
    EXPECT_EQ(world.discountReads, 1) << "a refusal reads nothing again";
  }
  DiscountScreen world;
  // Set after the constructor, so the first read has already succeeded and only the reload after
  // the write fails.
  world.discountReadFails = true;
  ASSERT_TRUE(world.tap("discount-archive-d-1"));
  ASSERT_TRUE(world.tap("discount-archive-confirm"));
  world.stepUps[0].complete(true);
  world.settle();
  // A confirmed write with a failed reload has its own sentence, so the operator isn't told that
  // the save itself failed.
  EXPECT_TRUE(world.shows("Rabat został zapisany, ale nie udało się odświeżyć listy. Odśwież widok."));
  // The read still fails on the retry, but no write came just before it, so the plain loading
  // error replaces the sentence about the saved discount.
  ASSERT_TRUE(world.tap("discount-retry"));
  EXPECT_TRUE(world.shows("Nie udało się wczytać rabatów. Spróbuj ponownie."));
}

TEST(CommerceDiscounts, ARefusedFactorOrAReloadMeanwhileSendsNothing) {
  DiscountScreen world;
  ASSERT_TRUE(world.tap("discount-archive-d-1"));
  ASSERT_TRUE(world.tap("discount-archive-confirm"));
  world.stepUps[0].complete(false);
  world.settle();
  EXPECT_TRUE(world.commands.empty());
  // A refused factor must also release the view: the add button works again without a reload.
  EXPECT_TRUE(world.enabled("discount-add"));

  ASSERT_TRUE(world.tap("discount-add"));
  ASSERT_TRUE(world.type("discount-code", "nowy-10"));
  ASSERT_TRUE(world.type("discount-label", "Nowy"));
  ASSERT_TRUE(world.type("discount-value", "10"));
  // A reload under the open editor: its result can no longer be written.
  kit::ui::Element* refresh = world.tester->element(kit::ui::find::byKey(kit::ui::Key("discount-refresh")));
  ASSERT_NE(refresh, nullptr);
  // The open editor lies over the list, so the button's callback is called directly instead of
  // being tapped. The cast relies on this key belonging to an IconButton.
  static_cast<const kit::ui::material::IconButton&>(refresh->widget()).options.onPressed();
  world.settle();
  ASSERT_TRUE(world.tap("discount-save"));
  EXPECT_FALSE(world.has("discount-save"));
  EXPECT_TRUE(world.shows("Zmienił się kontekst lub dostęp. Otwórz rabaty ponownie."));
  // The one request is the refused archive from the first half; the outdated editor closed without
  // asking for a second factor.
  EXPECT_EQ(world.stepUps.size(), 1u);
  EXPECT_TRUE(world.commands.empty());
}

TEST(CommerceDiscounts, ANewSessionBuildsAFreshListAndASignOutShowsChanged) {
  DiscountScreen world;
  ASSERT_TRUE(world.tap("discount-add"));
  // The editor is still open when the epoch changes, so both layers are checked: the editor turns
  // to its message and the list beneath it reads again.
  world.bumpEpoch();
  EXPECT_TRUE(world.shows("Zmienił się kontekst lub dostęp. Otwórz rabaty ponownie.")) << "the open editor";
  EXPECT_EQ(world.discountReads, 2) << "a fresh list reads again";
  ASSERT_TRUE(world.tap("discount-cancel"));
  EXPECT_TRUE(world.has("discount-row-d-1"));

  // The same operator, resolved with false this time: the changed view takes the place of the
  // rows.
  world.container.read(world.resolution.notifier())
      ->setState(platform_admin::testing::resolvedContextOf("p1", false));
  world.settle();
  EXPECT_TRUE(world.has("discount-changed"));
  EXPECT_FALSE(world.has("discount-row-d-1"));
}

TEST(CommerceDiscounts, AnotherOperatorOrActingContextBuildsAFreshList) {
  DiscountScreen world;
  // Each of the two changes must cause exactly one more read, so the count goes 1, 2, 3.
  world.container.read(world.resolution.notifier())
      ->setState(platform_admin::testing::resolvedContextOf("p2", true));
  world.settle();
  EXPECT_EQ(world.discountReads, 2) << "another operator";
  EXPECT_TRUE(world.has("discount-row-d-1"));
  // The operator stays p2 here, so only the acting context differs from the step before.
  world.container.read(actingContextCoordinatorProvider)
      ->selectPlatformAdministration(true, ProfileId::require("p2"));
  world.settle();
  EXPECT_EQ(world.discountReads, 3) << "another acting context";
  EXPECT_TRUE(world.has("discount-row-d-1"));
}

TEST(DiscountEditorScreen, ANewCodeIsCheckedAndSentUpperCased) {
  DiscountScreen world;
  ASSERT_TRUE(world.tap("discount-add"));
  // Three characters long, so it is refused for its leading hyphen and not for its length.
  // showsPart() is used because the sentence goes on after the quoted words.
  ASSERT_TRUE(world.type("discount-code", "-ab"));
  ASSERT_TRUE(world.tap("discount-save"));
  EXPECT_TRUE(world.showsPart("Kod musi mieć 3–48 znaków"));
  ASSERT_TRUE(world.type("discount-code", "wiosna-10"));
  ASSERT_TRUE(world.type("discount-label", "Wiosna"));
  // 100,01 percent would be 10001 basis points, just over the whole price. The code and label are
  // valid by now, so the value alone is what gets refused.
  ASSERT_TRUE(world.type("discount-value", "100,01"));
  ASSERT_TRUE(world.tap("discount-save"));
  EXPECT_TRUE(world.shows("Sprawdź kod, kwotę i pozostałe warunki."));
  // Neither invalid form got as far as the second factor.
  EXPECT_TRUE(world.stepUps.empty());
  ASSERT_TRUE(world.type("discount-value", "10"));
  ASSERT_TRUE(world.tap("discount-save"));
  world.stepUps[0].complete(true);
  world.settle();
  ASSERT_EQ(world.commands.size(), 1u);
  // A discount that does not exist yet goes out with the target "new" and revision 0 in place of a
  // row's id and revision.
  EXPECT_EQ(world.commands[0]["target_input"], Json("new"));
  EXPECT_EQ(world.commands[0]["expected_revision_input"], Json(0));
  EXPECT_EQ(world.commands[0]["parameters_input"]["code_input"], Json("WIOSNA-10"));
  EXPECT_EQ(world.commands[0]["parameters_input"]["definition_input"]["percentBasisPoints"], Json(1000));
}

// The expiry day: a dismissed picker keeps the stored day, a picked day is sent as its local midnight,
// and the clear button sends none.
TEST(DiscountEditorScreen, TheExpiryPickerKeepsTheDayOnDismissAndTheClearButtonSendsNone) {
  // Formats the day as the editor is expected to show it, so the test holds no month name of its
  // own.
  const auto shownDay = [](int day) { return kit::intl::formatDate(kit::Date(2030, 6, day), "yMMMd", "pl"); };
  {
    DiscountScreen world;
    ASSERT_TRUE(world.tap("discount-edit-d-1"));
    ASSERT_TRUE(world.tap("discount-advanced"));
    EXPECT_TRUE(world.shows(shownDay(15)));
    ASSERT_TRUE(world.tap("discount-expires"));
    ASSERT_TRUE(world.has("day-2030-06-20")) << "the picker opens on the stored day's month";
    // The picker's own cancel: the last of the two, the editor's being under it.
    kit::ui::Element* pickerCancel = world.tester->findAll(kit::ui::find::text("Anuluj")).back();
    // "Anuluj" is on screen twice, so the tap goes by the identity of the element found above and
    // not by its text.
    ASSERT_TRUE(world.tester->tap(kit::ui::find::byPredicate(
        "the picker's cancel", [pickerCancel](const kit::ui::Element& e) { return &e == pickerCancel; })));
    world.settle();
    EXPECT_FALSE(world.has("day-2030-06-20"));
    EXPECT_TRUE(world.shows(shownDay(15)));
    ASSERT_TRUE(world.tap("discount-expires"));
    ASSERT_TRUE(world.tap("day-2030-06-20"));
    ASSERT_TRUE(world.tapText("OK"));
    EXPECT_TRUE(world.shows(shownDay(20)));
    // The picked day goes through the same helper as the stored one, so this checks the conversion
    // from local midnight as well as the day.
    EXPECT_EQ(world.saveDefinition()["expiresAt"], Json(expiryOf(2030, 6, 20)));
  }
  {
    DiscountScreen world;
    ASSERT_TRUE(world.tap("discount-edit-d-1"));
    ASSERT_TRUE(world.tap("discount-advanced"));
    ASSERT_TRUE(world.tap("discount-expires-clear"));
    EXPECT_FALSE(world.shows(shownDay(15)));
    const Json sent = world.saveDefinition();
    // The key must be present and hold null: a definition that just left the expiry out would fail
    // here.
    ASSERT_TRUE(sent.contains("expiresAt"));
    EXPECT_TRUE(sent["expiresAt"].isNull());
  }
}

}  // namespace
}  // namespace talvaris::platform_offer
