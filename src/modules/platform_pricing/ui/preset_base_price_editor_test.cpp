// The preset base price card and editor on screen, and the individual offer's preparation from its card:
// what each opens with, what it sends (expected revisions, free and annual prices), refusals, and what a
// dismissed choice or a broken family does.
#include "src/modules/platform_pricing/ui/preset_base_price_editor.h"

#include <gtest/gtest.h>

#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/toggles.h"
#include "src/modules/platform_pricing/testing/price_families.h"
#include "src/modules/platform_pricing/testing/pricing_screen_world.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using kit::ui::make;
using testing::administrationWith;
using testing::PricingScreenWorld;

// Builds a price as the rows store it, in minor units, so 19900 stands for 199.00 PLN. The basis
// is gross, which is why the entered amount and the stored amount are the same number. The rate is
// in basis points: 2300 is the 23 that the first test types. Passing 0 gives the row that the card
// and editor treat as free.
Json storedPrice(std::int64_t gross) {
  return Json::object(
      {{"currency", "PLN"},
       {"amountMinor", gross},
       {"taxBehavior", "inclusive"},
       {"taxCalculation",
        Json::object({{"enteredMinor", gross}, {"basis", "gross"}, {"rateBasisPoints", 2300}})}});
}

// Shows the `presetBasePrice` section for `pv-1` with at most one price row. The replies are
// filled in before `show`, so the section's first read already finds them. The tests compare
// English texts, hence the fixed "en".
struct PresetBaseWorld : PricingScreenWorld {
  explicit PresetBaseWorld(std::optional<Json> row, bool currencySettings = true) : PricingScreenWorld("en") {
    kit::JsonObjectBuilder extra;
    extra.set("presetBasePrices", row ? Json::array({*row}) : Json::array());
    // Left out when a test needs the card without currency settings, which keeps its button
    // disabled.
    if (currencySettings) extra.set("currencySettings", Json::object({{"revision", 1}}));
    *priceReply = administrationWith({}, std::move(extra).build());
    commandReply = Json::object({{"revision", 2}});
    show(make<PersonalCommerceConfigurationSection>(
        PricingSectionOptions{.surface = "presetBasePrice", .presetVersionId = "pv-1"}));
  }
  // The annual switch's row, as a tap on it does.
  void toggleAnnual() {
    const auto* row = tester->widget<kit::ui::material::ListTile>(
        kit::ui::find::byKey(kit::ui::Key("preset-base-annual-switch")));
    // A fatal assertion returns from this helper only: it prevents the call through a null row,
    // but the calling test goes on.
    ASSERT_NE(row, nullptr);
    row->options.onTap();
    settle();
  }
  // Saves through the second factor; the one command's parameters.
  Json save() {
    // A save that the editor refuses asks for no second factor, so the answer is given only when a
    // request is waiting. The count below must then be exactly one, so a test calls this before it
    // has sent any other command.
    tap("editor-save");
    if (!stepUps.empty()) answerStepUp(true);
    EXPECT_EQ(commands.size(), 1u);
    // With no command the result is a null Json, so the failed expectation above is reported
    // without reading the back of an empty vector.
    return commands.empty() ? Json() : commands.back();
  }
};

// Covers the whole path for a version that has no price: a refused empty save, a complete entry,
// the command, and the reload after it. A missing row counts as revision 0.
TEST(PresetBasePrice, WithoutARowTheEditorOpensPaidAndEmptyAndSavesAtRevisionZero) {
  PresetBaseWorld world(std::nullopt);
  EXPECT_TRUE(world.shows("No published price"));
  ASSERT_TRUE(world.tap("set-preset-base-price-pv-1"));
  EXPECT_TRUE(world.has("price-input-amount"));
  // Amount, basis and rate are all unset here, yet the refusal shown is the one for the basis. The
  // editor stays open, so the same dialog is filled in next.
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.shows("Choose whether the amount is net or gross."));
  EXPECT_TRUE(world.commands.empty());
  ASSERT_TRUE(world.tester->enterText(kit::ui::find::byKey(kit::ui::Key("price-input-amount")), "199"));
  // The dropdown's key ends with the current basis. Nothing is chosen yet, so the key ends at the
  // colon; after this pick it becomes `price-input-basis:gross`.
  world.pick("price-input-basis:", std::string("gross"));
  ASSERT_TRUE(world.tester->enterText(kit::ui::find::byKey(kit::ui::Key("price-input-rate")), "23"));
  world.settle();
  const Json sent = world.save();
  EXPECT_EQ(sent["command_input"], Json("commerce.preset_base_price"));
  EXPECT_EQ(sent["target_input"], Json("pv-1"));
  EXPECT_EQ(sent["expected_revision_input"], Json(0));
  const Json& p = sent["parameters_input"];
  EXPECT_EQ(p["preset_version_id_input"], Json("pv-1"));
  EXPECT_EQ(p["free_input"], Json(false));
  // The typed "199" is sent as 19900 minor units and the typed "23" as 2300 basis points.
  EXPECT_EQ(p["price_input"]["priceInput"]["enteredMinor"], Json(19900));
  EXPECT_EQ(p["price_input"]["priceInput"]["rateBasisPoints"], Json(2300));
  EXPECT_TRUE(p["annual_price_input"].isNull());
  EXPECT_FALSE(world.has("pricing-editor"));
  // One read when the section opened and one more after the command succeeded.
  EXPECT_EQ(*world.priceReads, 2);
}

// A stored amount of zero is how a free price is recognised: the editor opens on Free, without the
// amount input, and sends a null price with the free flag set.
TEST(PresetBasePrice, AZeroRowOpensFreeAndSavesFree) {
  PresetBaseWorld world(
      Json::object({{"presetVersionId", "pv-1"}, {"revision", 5}, {"price", storedPrice(0)}}));
  EXPECT_TRUE(world.shows("Version: 5"));
  ASSERT_TRUE(world.tap("set-preset-base-price-pv-1"));
  EXPECT_TRUE(world.has("preset-base-free-help"));
  EXPECT_FALSE(world.has("price-input-amount"));
  const Json sent = world.save();
  // The revision comes from the row, 5 here, and not from the currency settings, whose revision is
  // 1.
  EXPECT_EQ(sent["expected_revision_input"], Json(5));
  EXPECT_EQ(sent["parameters_input"]["free_input"], Json(true));
  EXPECT_TRUE(sent["parameters_input"]["price_input"].isNull());
}

// Switching to Free removes the price control from the screen, so the amount can only come back
// from the entry that the editor keeps. The second half shows that an incomplete annual entry
// blocks the save only while its switch is on.
TEST(PresetBasePrice, FreeAndBackKeepsTheAmountsAndTheAnnualEntryIsCheckedOnlyWhenOn) {
  PresetBaseWorld world(
      Json::object({{"presetVersionId", "pv-1"}, {"revision", 2}, {"price", storedPrice(19900)}}));
  EXPECT_TRUE(world.shows("199.00 PLN"));
  ASSERT_TRUE(world.tap("set-preset-base-price-pv-1"));
  ASSERT_TRUE(world.tapText("Free"));
  EXPECT_FALSE(world.has("price-input-amount"));
  ASSERT_TRUE(world.tapText("Paid"));
  EXPECT_TRUE(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("price-input-amount"))).find("199.00") !=
              std::string::npos);
  // The annual switch on with an untouched entry refuses the save.
  ASSERT_TRUE(world.tap("preset-base-annual"));
  world.toggleAnnual();
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.shows("Choose whether the amount is net or gross."));
  EXPECT_TRUE(world.commands.empty());
  // Switching the annual price off again lifts the refusal without filling in its entry, and the
  // command carries null for it.
  world.toggleAnnual();
  const Json sent = world.save();
  EXPECT_EQ(sent["parameters_input"]["price_input"]["priceInput"]["enteredMinor"], Json(19900));
  EXPECT_TRUE(sent["parameters_input"]["annual_price_input"].isNull());
}

// The switch is not touched in this test: the stored annual price alone turns it on, and 199000
// goes out unchanged.
TEST(PresetBasePrice, AStoredAnnualPriceOpensOnAndIsSent) {
  PresetBaseWorld world(Json::object({{"presetVersionId", "pv-1"},
                                      {"revision", 1},
                                      {"price", storedPrice(19900)},
                                      {"annualPrice", storedPrice(199000)}}));
  ASSERT_TRUE(world.tap("set-preset-base-price-pv-1"));
  const Json sent = world.save();
  EXPECT_EQ(sent["parameters_input"]["annual_price_input"]["priceInput"]["enteredMinor"], Json(199000));
}

TEST(PresetBasePrice, TheButtonWaitsForCurrencySettingsAndForARunningCommand) {
  {
    // This world lives in its own block so that it is gone before the next one is built.
    PresetBaseWorld world(std::nullopt, false);
    EXPECT_FALSE(world.enabled("set-preset-base-price-pv-1"));
  }
  PresetBaseWorld world(
      Json::object({{"presetVersionId", "pv-1"}, {"revision", 2}, {"price", storedPrice(0)}}));
  ASSERT_TRUE(world.tap("set-preset-base-price-pv-1"));
  ASSERT_TRUE(world.tap("editor-save"));
  ASSERT_EQ(world.stepUps.size(), 1u);
  // The command is still waiting for the second factor, and the card's button must already be
  // disabled so that no second edit can start.
  EXPECT_FALSE(world.enabled("set-preset-base-price-pv-1"));
  world.answerStepUp(true);
  EXPECT_TRUE(world.enabled("set-preset-base-price-pv-1"));
  // A refused command stays in the editor with its text.
  world.commandRefusal = "40001";
  ASSERT_TRUE(world.tap("set-preset-base-price-pv-1"));
  ASSERT_TRUE(world.tap("editor-save"));
  world.answerStepUp(true);
  EXPECT_TRUE(world.has("pricing-editor"));
  EXPECT_TRUE(world.has("editor-error"));
}

// --- the individual offer's preparation ---

struct PrepareWorld : PricingScreenWorld {
  // The revision is a parameter so that a test can pass a value of the wrong JSON type. The
  // default 4 is what the command must send back as its expected revision.
  explicit PrepareWorld(Json renewalRevision = Json(4)) : PricingScreenWorld("en") {
    *priceReply = administrationWith(
        {testing::individualFamily("org-1", "v-1", "f-9", "Termo offer")},
        Json::object({{"organizationCommercialContexts",
                       Json::array({Json::object({{"organizationId", "org-1"},
                                                  {"name", "Serwis Termo"},
                                                  {"renewalRevision", std::move(renewalRevision)},
                                                  {"currentSnapshotId", "s-1"}})})}}));
    // The amount differs from the 5000 offered in the currency choice, so finding 5123 on screen
    // proves that it was taken from the reply.
    commandReply =
        Json::object({{"calculation", Json::object({{"amountMinor", 5123}, {"currency", "JPY"}})}});
    show(make<PersonalCommerceConfigurationSection>(PricingSectionOptions{.surface = "individualPrices"}));
    tapText("Termo offer");
  }
};

TEST(PrepareIndividualOffer, SendsTheChosenCurrencyAndShowsTheBackendsAmount) {
  PrepareWorld world;
  ASSERT_TRUE(world.tap("organization-price-prepare-f-9"));
  EXPECT_TRUE(world.shows("Prepare an offer for the owner: Serwis Termo"));
  EXPECT_TRUE(world.shows("JPY · 5000"));
  // Dismissed: nothing is sent.
  world.popFrom("prepare-currency-choice");
  // Both lists are checked because a command first waits in `stepUps`; an empty `commands` alone
  // would not show that nothing was started.
  EXPECT_TRUE(world.stepUps.empty());
  EXPECT_TRUE(world.commands.empty());

  // The same button is tapped again, which also shows that a dismissed choice leaves it usable.
  ASSERT_TRUE(world.tap("organization-price-prepare-f-9"));
  ASSERT_TRUE(world.tap("prepare-currency-JPY"));
  world.answerStepUp(true);
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.commands[0]["command_input"], Json("organization.offer_prepare"));
  EXPECT_EQ(world.commands[0]["target_input"], Json("org-1"));
  EXPECT_EQ(world.commands[0]["expected_revision_input"], Json(4));
  EXPECT_EQ(world.commands[0]["parameters_input"]["currency_input"], Json("JPY"));
  // Revision and snapshot id both come from the organization's context row, not from the price
  // family.
  EXPECT_EQ(world.commands[0]["parameters_input"]["expected_snapshot_id_input"], Json("s-1"));
  EXPECT_TRUE(world.shows("Offer ready for the organization owner to review"));
  EXPECT_TRUE(world.shows("Serwis Termo · 5123 JPY"));
  ASSERT_TRUE(world.tap("offer-prepared-close"));
  EXPECT_FALSE(world.has("offer-prepared"));
}

// The string "4" is rejected before the currency choice opens, so the user gets the failure text
// at once and nothing is sent.
TEST(PrepareIndividualOffer, ARenewalRevisionOfTheWrongTypeShowsTheFailureText) {
  PrepareWorld world(Json("4"));
  ASSERT_TRUE(world.tap("organization-price-prepare-f-9"));
  EXPECT_FALSE(world.has("prepare-currency-choice"));
  EXPECT_TRUE(world.showsPart("The write was not confirmed."));
  EXPECT_TRUE(world.commands.empty());
}

}  // namespace
}  // namespace talvaris::platform_pricing
