// The quick and bulk tool price editors opened from the section: a new one-time price sent as "new" at
// revision 0 without `review_publish`, nothing sent once the session changed while the editor was open, a
// credit pack without an environment opening its sale settings, units refused and cleared by typing, an
// unsupported family explained; the bulk editor empty, and its batch sent with its target and revision.
#include "src/modules/platform_pricing/ui/bulk_tool_price_editor.h"
#include "src/modules/platform_pricing/ui/quick_tool_offer_editor.h"

#include <gtest/gtest.h>

#include "src/modules/platform_pricing/testing/pricing_screen_world.h"
#include "src/modules/platform_pricing/testing/tool_offer_fixtures.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using kit::ui::make;
using testing::capabilityRow;
using testing::list;
using testing::policyRow;
using testing::toolFamily;
using testing::toolRegistry;

// The shared setup of these tests: a session without MFA, one tool named sheet_metal and a backend
// that accepts commands. A test calls open() with the administration reply it needs, taps through
// the section to an editor by semantics ids, and then reads what was recorded in commands. Tests
// that need a refusal set commandRefusal before they save.
struct EditorsWorld : testing::PricingScreenWorld {
  EditorsWorld()
      : PricingScreenWorld(
            "en", {talvarisToolRegistryProvider.overrideWithValue(toolRegistry({{"sheet_metal"}}))}) {
    authentication = Json::object({{"requiresMfa", false}});
    commandReply = Json::object({{"familyId", "s-9"}, {"revision", 1}});
  }
  // The reply is filled before the section is shown, so that its first load already finds it.
  // Currency settings at revision 1 are added here, which lets a test pass only policies,
  // capabilities and families, or an empty object.
  void open(const char* surface, Json administration) {
    *priceReply = kit::JsonObjectBuilder(std::move(administration))
                      .set("currencySettings", Json::object({{"revision", 1}}))
                      .build();
    show(make<PersonalCommerceConfigurationSection>(PricingSectionOptions{.surface = surface}));
  }
  // Gives an empty Json when nothing was sent, because back() on an empty container is undefined;
  // a test that expects a command then fails on its values instead of crashing.
  Json lastCommand() { return commands.empty() ? Json() : commands.back(); }
};

// One paid tool with the single capability sheet.generate. The tests tap ids built from these
// names, such as owner-add-price-sheet.generate-one_time, so renaming either one here breaks those
// taps.
Json paidSheet(std::vector<Json> families = {}) {
  return Json{{"toolExecutionPolicies", list({policyRow("sheet_metal", "paid")})},
              {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate")})},
              {"skuFamilies", list(std::move(families))}};
}

TEST(QuickToolOfferEditor, ANewPriceIsSentAsNewWithoutItsReviewFlag) {
  EditorsWorld world;
  world.open("tools", paidSheet());
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  ASSERT_TRUE(world.tap("owner-add-price-sheet.generate-one_time"));
  ASSERT_TRUE(world.has("pricing-editor"));
  EXPECT_TRUE(world.shows("Price per execution"));
  EXPECT_TRUE(world.shows("sheet_metal tool"));
  world.enterPrice("19");
  ASSERT_TRUE(world.tap("editor-save"));
  ASSERT_EQ(world.commands.size(), 1u);
  const Json sent = world.lastCommand();
  EXPECT_EQ(sent["command_input"], Json("tool.sku_version"));
  EXPECT_EQ(sent["target_input"], Json("new"));
  EXPECT_EQ(sent["expected_revision_input"], Json(0));
  EXPECT_FALSE(sent["parameters_input"].contains("review_publish"));
  // The test never types a name: this is the text the editor already showed when it opened, sent
  // as the English name.
  EXPECT_EQ(sent["parameters_input"]["definition_input"]["names"]["en"], Json("sheet_metal tool"));
  // An accepted save closes the editor; ARefusedSaveKeepsTheEditorOpen covers the opposite case.
  EXPECT_FALSE(world.has("pricing-editor"));
}

TEST(QuickToolOfferEditor, NothingIsSentOnceTheSessionChangedWhileItWasOpen) {
  EditorsWorld world;
  world.open("tools", paidSheet());
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  ASSERT_TRUE(world.tap("owner-add-price-sheet.generate-credits"));
  // A credits price is typed into its own field. The value is valid, so the session change is the
  // only thing left that can stop the save.
  ASSERT_TRUE(world.tester->enterText(kit::ui::find::semanticsId("editor-input-creditCost"), "5"));
  world.settle();
  // The session changes after the editor opened and before the save, which is the moment the
  // editor has to notice.
  world.newSession();
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.commands.empty());
  EXPECT_TRUE(world.has("pricing-editor"));
  EXPECT_TRUE(world.shows("Could not save. Your entries are still in the form."));
}

TEST(QuickToolOfferEditor, ACreditPackWithoutAnEnvironmentOpensItsSaleSettings) {
  EditorsWorld world;
  world.open("credits", Json::object());
  ASSERT_TRUE(world.tap("owner-add-credit-pack"));
  EXPECT_TRUE(world.shows("Credit pack"));
  // Zero is the edge of the range, as units must be positive. The price entered next is valid, so
  // the refusal can only come from the units.
  ASSERT_TRUE(world.tester->enterText(kit::ui::find::semanticsId("editor-input-units"), "0"));
  world.settle();
  world.enterPrice("49");
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.commands.empty());
  // The message is expected at least twice, once at the field and once in the editor's error line,
  // so a single match would mean one of the two is missing.
  EXPECT_GE(
      world.tester
          ->findAll(kit::ui::find::text("Credits: enter a positive whole number within the allowed range."))
          .size(),
      2u);
  // Typing clears the units' error and the error line.
  ASSERT_TRUE(world.tester->enterText(kit::ui::find::semanticsId("editor-input-units"), "50"));
  world.settle();
  EXPECT_FALSE(world.shows("Credits: enter a positive whole number within the allowed range."));

  ASSERT_TRUE(world.tap("credit-pack-details"));
  // After this tap the pack has no environment, and the required marker appears.
  ASSERT_TRUE(world.tap("quick-offer-mode-test"));
  EXPECT_TRUE(world.has("credit-pack-details-required"));
  ASSERT_TRUE(world.tapText("Sale settings"));  // closed again
  // Proves that the settings are really folded before the save; without this check, finding the
  // live mode afterwards would not show that the save opened them.
  EXPECT_FALSE(world.has("quick-offer-mode-live"));
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.commands.empty());
  EXPECT_TRUE(world.has("quick-offer-mode-live"));  // the sale settings opened
  EXPECT_TRUE(world.shows("Complete the required fields and check the values."));
}

TEST(QuickToolOfferEditor, ARefusedSaveKeepsTheEditorOpen) {
  EditorsWorld world;
  // 40001 is PostgreSQL's serialization failure, here standing for a family that changed since it
  // was loaded.
  world.commandRefusal = "40001";
  world.open("tools",
             paidSheet({toolFamily(
                 {.id = "s-1", .capability = "sheet.generate", .listed = true, .published = "v-1"})}));
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  ASSERT_TRUE(world.tap("tool-family-edit-s-1"));
  world.enterPrice("21");
  ASSERT_TRUE(world.tap("editor-save"));
  // The refused command is counted once, so the editor did not send it again by itself.
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.lastCommand()["target_input"], Json("s-1"));
  // The family above names no revision, so 2 comes from the default of toolFamily, and a change of
  // that default breaks this line.
  EXPECT_EQ(world.lastCommand()["expected_revision_input"], Json(2));
  EXPECT_TRUE(world.has("pricing-editor"));
  EXPECT_TRUE(world.has("editor-error"));
}

TEST(QuickToolOfferEditor, AnUnsupportedFamilyIsExplained) {
  EditorsWorld world;
  // Weekly billing is what makes this pack unsupported: the recurring pack in the next test opens
  // a normal editor, while this one leads to an explanation.
  Json weekly = toolFamily({.id = "p-1", .kind = "credit_pack", .billing = "weekly", .units = 10});
  world.open("credits", Json{{"skuFamilies", list({weekly})}});
  ASSERT_TRUE(world.tap("credit-pack-p-1"));
  ASSERT_TRUE(world.tap("credit-pack-edit-p-1"));
  EXPECT_TRUE(world.has("tool-offer-information"));
  EXPECT_TRUE(world.showsPart("This variant has additional terms."));
}

// Two packs that differ in billing go through the same edit button. The one that names no billing
// gets the plain title, the recurring one gets its own title and a billing frequency.
TEST(QuickToolOfferEditor, APackIsEditedAsItIsBilled) {
  EditorsWorld world;
  world.open(
      "credits",
      Json{{"skuFamilies",
            list({toolFamily(
                      {.id = "p-1", .kind = "credit_pack", .units = 10, .listed = true, .published = "v-1"}),
                  toolFamily({.id = "p-2", .kind = "credit_pack", .billing = "recurring", .units = 200})})}});
  ASSERT_TRUE(world.tap("credit-pack-p-1"));
  ASSERT_TRUE(world.tap("credit-pack-edit-p-1"));
  EXPECT_TRUE(world.shows("Credit pack"));
  EXPECT_EQ(world.tester->findAll(kit::ui::find::byKey(kit::ui::Key("credit-pack-quantity"))).size(), 1u);
  // The first editor has to be gone before the card of the second pack can be tapped.
  world.tap("editor-cancel");
  ASSERT_TRUE(world.tap("credit-pack-p-2"));
  ASSERT_TRUE(world.tap("credit-pack-edit-p-2"));
  EXPECT_TRUE(world.shows("Recurring credit pack"));
  EXPECT_TRUE(world.shows("Billing frequency"));
}

// The tool is paid but has no price family, so there is nothing to list. The publish switch still
// shows, and only the save button is disabled.
TEST(BulkToolPriceEditor, WithoutSupportedPricesItCannotSave) {
  EditorsWorld world;
  world.open("tools", paidSheet());
  ASSERT_TRUE(world.tap("tool-bulk-prices"));
  EXPECT_TRUE(world.shows("No configured prices for supported tools. Add the first price on its card."));
  EXPECT_TRUE(world.has("bulk-publish"));
  EXPECT_FALSE(world.enabled("editor-save"));
}

TEST(BulkToolPriceEditor, SendsTheSelectedPricesAsOneBatch) {
  EditorsWorld world;
  world.open("tools",
             paidSheet({toolFamily({.id = "s-1", .revision = 6, .capability = "sheet.generate"}),
                        toolFamily({.id = "s-2", .capability = "sheet.generate", .billing = "credits"})}));
  ASSERT_TRUE(world.tap("tool-bulk-prices"));
  // With prices listed the save button works even when none is selected, and the answer is a
  // message instead of a command.
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.shows("Select at least one price."));
  ASSERT_TRUE(world.tap("bulk-price-s-1"));
  world.enterPrice("31");
  ASSERT_TRUE(world.tap("bulk-publish"));
  EXPECT_TRUE(world.shows("Save and publish selected"));
  // The second tap puts the switch back, so the batch is saved in the mode the editor opened with.
  ASSERT_TRUE(world.tap("bulk-publish"));
  ASSERT_TRUE(world.tap("editor-save"));
  ASSERT_EQ(world.commands.size(), 1u);
  const Json sent = world.lastCommand();
  EXPECT_EQ(sent["command_input"], Json("tool.prices_batch"));
  EXPECT_EQ(sent["target_input"], Json("tool-prices"));
  // The batch as a whole goes out at revision 0; the revision that matters is the one each row
  // carries, here 6 from family s-1.
  EXPECT_EQ(sent["expected_revision_input"], Json(0));
  // Only s-1 was ticked, so s-2 stays out although it belongs to the same capability.
  ASSERT_EQ(sent["parameters_input"]["rows"].size(), 1u);
  EXPECT_EQ(sent["parameters_input"]["rows"][0]["familyId"], Json("s-1"));
  EXPECT_EQ(sent["parameters_input"]["rows"][0]["expectedRevision"], Json(6));
  // Prices travel in minor units: the 31 typed above becomes 31 * 100 = 3100.
  EXPECT_EQ(sent["parameters_input"]["rows"][0]["definition"]["prices"][0]["priceInput"]["enteredMinor"],
            Json(3100));
}

}  // namespace
}  // namespace talvaris::platform_pricing
