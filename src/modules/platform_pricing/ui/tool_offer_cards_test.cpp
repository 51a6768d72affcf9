// The tools, credits and configuration surfaces on screen: registry rows and orphans with their chips and
// disabled access, the search, the access dialog (an unchanged mode still sent; paid goes on to the
// billing model only after success), the history dialog (exact bytes, an account without override, the
// default again, invalid limits), a paid tool's price settings, and the credit packs with withdrawal.
#include "src/modules/platform_pricing/ui/tool_offer_cards.h"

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

// The registry: a browser tool of its release (anonymous), the sheet designer of another product version,
// and a server tool of its release.
struct ToolsWorld : testing::PricingScreenWorld {
  // The section reads its tools from talvarisToolRegistryProvider, so the override has to reach
  // the base class constructor. The second field of each entry is a version. "9.9.9" for
  // sheet_metal is chosen not to match the processing profile, which is what gives that tool its
  // unverified chip in the first test below.
  explicit ToolsWorld(const char* locale = "en")
      : PricingScreenWorld(locale, {talvarisToolRegistryProvider.overrideWithValue(toolRegistry(
                                       {{"reference_text_statistics", "1.0.5", {ToolAccessMode::anonymous}},
                                        {"sheet_metal", "9.9.9"},
                                        {"dxf_step_preflight", "0.1.0"}}))}) {
    authentication = Json::object({{"requiresMfa", false}});
    // The revision a successful command answers with. It differs from the revisions the tests
    // expect to be sent (4, 3, 0 and 2), so a stale or mixed-up value would show.
    commandReply = Json::object({{"revision", 5}});
    // Two accounts for the history dialog. The second has an empty first name and a null last
    // name, so both forms of a missing name reach the label. The history tests pick accounts by
    // these ids, so the ids here and there must stay equal.
    backend->onRpc("list_platform_personal_accounts", [](const Json&, const auto&) {
      return Json::array({Json{{"id", "a1000000-0000-4000-8000-000000000001"},
                               {"first_name", "Anna"},
                               {"last_name", "Nowak"},
                               {"email", "anna@demo.test"},
                               {"is_active", true},
                               {"created_at", "2026-01-01T00:00:00Z"}},
                          Json{{"id", "a1000000-0000-4000-8000-000000000002"},
                               {"first_name", ""},
                               {"last_name", nullptr},
                               {"email", "x@demo.test"},
                               {"is_active", true},
                               {"created_at", "2026-01-01T00:00:00Z"}}});
    });
  }
  // The reply is filled in before the section is shown, so that its loading finds this
  // administration. Setting it afterwards would test a section built on whatever reply stood there
  // before.
  void open(const char* surface, Json administration) {
    *priceReply = std::move(administration);
    show(make<PersonalCommerceConfigurationSection>(PricingSectionOptions{.surface = surface}));
  }
  // Calling back() on an empty vector is undefined behaviour, so a test without commands gets a
  // null Json, which then fails its comparison instead of crashing the run.
  Json lastCommand() { return commands.empty() ? Json() : commands.back(); }
};

// An empty administration has neither policies nor capabilities, so everything on screen comes
// from the registry alone. The tools are still listed, but without a policy row there is nothing
// for the access button to edit.
TEST(ToolList, RegistryToolsWithoutPoliciesCannotBeEditedAndShowWhereTheyRun) {
  ToolsWorld world;
  world.open("tools", Json::object());
  for (const char* key : {"reference_text_statistics", "sheet_metal", "dxf_step_preflight"}) {
    SCOPED_TRACE(key);
    // The row has to be opened first. enabled() is asked about the button inside the opened card,
    // and the ASSERT stops the test if the row itself is missing, so a false from enabled() is not
    // mistaken for a disabled button.
    ASSERT_TRUE(world.tap(std::string("owner-tool-") + key));
    EXPECT_FALSE(world.enabled(std::string("tool-access-") + key));
  }
  EXPECT_TRUE(world.shows("reference_text_statistics tool"));
  EXPECT_TRUE(world.shows("About reference_text_statistics"));
  EXPECT_TRUE(world.has("tool-processing-reference_text_statistics"));
  EXPECT_TRUE(world.showsPart("Browser"));
  // The sheet designer's profile is of another release: unverified, unavailable.
  EXPECT_EQ(world.text("tool-processing-sheet_metal"), "Processing location unverified");
  // This entry's version does match its profile, so the chip names the real location. Together
  // with the browser tool and the mismatched sheet_metal, three outcomes of the chip are covered.
  EXPECT_EQ(world.text("tool-processing-dxf_step_preflight"), "Requires server");
  EXPECT_TRUE(world.showsPart("Public, free"));
  EXPECT_TRUE(world.shows("Available tool from the application registry"));
  EXPECT_TRUE(world.showsPart("a compatible server execution binding is missing"));
  EXPECT_TRUE(world.showsPart("No paid-execution contract exists."));
  // The bulk button does not depend on any single tool's policy, so it stays usable while each
  // access button above is disabled.
  EXPECT_TRUE(world.enabled("tool-bulk-prices"));
}

// retired_tool has a policy and a capability but no registry entry, which is what makes it an
// orphan here.
TEST(ToolList, AnOrphanIsListedLastWithoutNameChipOrPrices) {
  ToolsWorld world;
  world.open("tools", Json{{"toolExecutionPolicies", list({policyRow("retired_tool", "paid")})},
                           {"capabilities", list({capabilityRow("retired_tool", "retired.run")})}});
  ASSERT_TRUE(world.tap("owner-tool-retired_tool"));
  EXPECT_TRUE(world.shows("Product name unavailable"));
  EXPECT_TRUE(world.has("tool-processing-unknown"));
  EXPECT_FALSE(world.enabled("tool-access-retired_tool"));
  // The policy says paid and a capability exists, which would be enough for an add-price button on
  // an installed tool. The missing registry entry must win over both.
  EXPECT_FALSE(world.has("owner-add-price-retired.run-one_time"));
  EXPECT_TRUE(world.shows("Commercial entry without an installed tool — editing blocked"));
  // Compares top edges on screen, where a smaller value is higher up. The first key is the one
  // expected above. Both widgets must be on screen.
  const auto below = [&](const char* upper, const char* lower) {
    return world.tester->rectOf(kit::ui::find::byKey(kit::ui::Key(upper))).top <
           world.tester->rectOf(kit::ui::find::byKey(kit::ui::Key(lower))).top;
  };
  // dxf_step_preflight is the last tool given to the registry, so the orphan has to come after it.
  // The order among the registry tools is not checked here.
  EXPECT_TRUE(below("owner-tool-dxf_step_preflight", "owner-tool-retired_tool"));
}

TEST(ToolList, ASearchWithoutMatchesLeavesTheBulkButtonAndSaysSo) {
  ToolsWorld world;
  world.open("tools", Json::object());
  // The capitals and the partial word are deliberate: "STEP_pre" has to find dxf_step_preflight,
  // so the search ignores case and matches inside the key.
  ASSERT_TRUE(world.type("owner-tools-search", "STEP_pre"));
  EXPECT_TRUE(world.has("owner-tool-dxf_step_preflight"));
  EXPECT_FALSE(world.has("owner-tool-sheet_metal"));
  ASSERT_TRUE(world.type("owner-tools-search", "nothing like it"));
  EXPECT_TRUE(world.has("tool-bulk-prices"));
  EXPECT_TRUE(world.shows("No tools match your search."));
  // Spaces alone count as no search. If they were taken literally no key would contain them, and
  // sheet_metal would stay hidden.
  ASSERT_TRUE(world.type("owner-tools-search", "   "));
  EXPECT_TRUE(world.has("owner-tool-sheet_metal"));
}

TEST(ToolAccess, AnUnchangedModeIsSentAndPaidGoesOnToThePriceOnlyAfterSuccess) {
  ToolsWorld world;
  // The third argument of policyRow, 4, is the revision of the stored policy. It must come back as
  // expected_revision_input, so that the command refers to the state the dialog was opened on.
  const Json administration{{"toolExecutionPolicies", list({policyRow("sheet_metal", "account_free", 4)})},
                            {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate")})}};
  world.open("tools", administration);
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  ASSERT_TRUE(world.tap("tool-access-sheet_metal"));
  // The stored mode is account_free, so the hint that a price comes next must be absent until paid
  // is picked.
  EXPECT_FALSE(world.has("tool-access-paid-next"));
  ASSERT_TRUE(world.tap("tool-access-save"));
  // Saving without touching the dropdown still gives one command, because the dialog closes with
  // its current mode and does not compare it with the one it started from.
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.lastCommand()["command_input"], Json("tool.execution_policy"));
  EXPECT_EQ(world.lastCommand()["target_input"], Json("sheet_metal"));
  EXPECT_EQ(world.lastCommand()["expected_revision_input"], Json(4));
  EXPECT_EQ(world.lastCommand()["parameters_input"],
            Json::object({{"tool_key_input", "sheet_metal"}, {"access_mode_input", "account_free"}}));
  EXPECT_FALSE(world.has("tool-price-model-dialog"));

  // Refused: no billing model follows.
  world.commandRefusal = "40001";
  // The dialog is opened anew for each attempt and starts from the stored mode, so paid has to be
  // picked again every time.
  ASSERT_TRUE(world.tap("tool-access-sheet_metal"));
  world.pick("tool-access-mode", std::string("paid"));
  EXPECT_TRUE(world.has("tool-access-paid-next"));
  ASSERT_TRUE(world.tap("tool-access-save"));
  // The world records a command even when it is refused. The count of 2 proves that the save was
  // sent, so the missing billing model dialog is due to the refusal and not to a save that never
  // happened.
  EXPECT_EQ(world.commands.size(), 2u);
  EXPECT_FALSE(world.has("tool-price-model-dialog"));

  // The refusal stays in force until it is cleared. With it left in place, the next save would
  // fail too and the last expectation could not hold.
  world.commandRefusal.clear();
  ASSERT_TRUE(world.tap("tool-access-sheet_metal"));
  world.pick("tool-access-mode", std::string("paid"));
  ASSERT_TRUE(world.tap("tool-access-save"));
  EXPECT_EQ(world.lastCommand()["parameters_input"]["access_mode_input"], Json("paid"));
  EXPECT_TRUE(world.has("tool-price-model-dialog"));
}

// The shortcut runs from the access dialog to the billing model and then needs exactly one
// capability to price. With sheet.generate and sheet.export there are two candidates, so it stops
// with a message instead of choosing one.
TEST(ToolAccess, TheShortcutAsksForTheProductCardWhenItCannotNameOnePrice) {
  ToolsWorld world;
  // Two capabilities: whatever the model, the product card is asked for.
  world.open("tools", Json{{"toolExecutionPolicies", list({policyRow("sheet_metal", "account_free")})},
                           {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate"),
                                                  capabilityRow("sheet_metal", "sheet.export")})}});
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  ASSERT_TRUE(world.tap("tool-access-sheet_metal"));
  world.pick("tool-access-mode", std::string("paid"));
  ASSERT_TRUE(world.tap("tool-access-save"));
  ASSERT_TRUE(world.tap("tool-price-model-credits"));
  EXPECT_TRUE(world.showsPart("This shortcut needs one unambiguous price."));
}

TEST(ToolHistory, LimitsAreSentExactlyForTheDefaultOrOneAccount) {
  ToolsWorld world;
  world.open("configuration",
             Json{{"toolHistoryDefault", Json{{"maxRecords", 50}, {"maxBytes", 104857600}, {"revision", 3}}},
                  {"toolHistoryOverrides", Json::array()}});
  // The shown "100.0" MiB reads back as the same bytes.
  ASSERT_TRUE(world.tap("tool-history-edit"));
  // Nothing is typed before this save, so it tests the round trip alone: 104857600 bytes / 1048576
  // = 100, shown as "100.0", read back as 100 × 1048576 = 104857600. Lost precision in the text
  // would silently change a stored limit.
  ASSERT_TRUE(world.tap("tool-history-save"));
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.lastCommand()["parameters_input"]["max_bytes_input"], Json(104857600));
  // Emptied so that the next count of 1 belongs to the second save only.
  world.commands.clear();
  ASSERT_TRUE(world.tap("tool-history-edit"));
  // A decimal comma is accepted like a point: 1.5 × 1048576 = 1572864 bytes, the value expected
  // below. The record count is left alone and stays at 50.
  ASSERT_TRUE(world.type("tool-history-mib", "1,5"));
  ASSERT_TRUE(world.tap("tool-history-save"));
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.lastCommand()["command_input"], Json("tool.history_policy"));
  EXPECT_EQ(world.lastCommand()["target_input"], Json("default"));
  EXPECT_EQ(world.lastCommand()["expected_revision_input"], Json(3));
  EXPECT_EQ(
      world.lastCommand()["parameters_input"],
      Json::object({{"person_id_input", nullptr}, {"max_records_input", 50}, {"max_bytes_input", 1572864}}));

  // An account without an override starts from the default at revision 0; invalid limits keep the dialog.
  ASSERT_TRUE(world.tap("tool-history-edit"));
  // The account is picked before anything is typed because a new choice refills both fields. In
  // the other order the typed records would be overwritten.
  world.pick("tool-history-person", std::string("a1000000-0000-4000-8000-000000000002"));
  // One above the upper bound of 1,000,000. The save below has to leave the dialog open, which is
  // why the corrected number can be typed without tapping the edit button again.
  ASSERT_TRUE(world.type("tool-history-records", "1000001"));
  ASSERT_TRUE(world.tap("tool-history-save"));
  EXPECT_TRUE(world.shows("Enter valid limits: 0–1,000,000 records and 0–1,048,576 MiB."));
  // Still the one command of the previous save, so the invalid input sent nothing.
  EXPECT_EQ(world.commands.size(), 1u);
  ASSERT_TRUE(world.type("tool-history-records", "1000000"));
  ASSERT_TRUE(world.tap("tool-history-save"));
  ASSERT_EQ(world.commands.size(), 2u);
  EXPECT_EQ(world.lastCommand()["target_input"], Json("a1000000-0000-4000-8000-000000000002"));
  // Revision 0 says that no override exists yet for this account. The default's revision 3 must
  // not be carried over, although its 104857600 bytes are, as the parameters below show.
  EXPECT_EQ(world.lastCommand()["expected_revision_input"], Json(0));
  EXPECT_EQ(world.lastCommand()["parameters_input"],
            Json::object({{"person_id_input", "a1000000-0000-4000-8000-000000000002"},
                          {"max_records_input", 1000000},
                          {"max_bytes_input", 104857600}}));

  // Back to the default item: the default again.
  ASSERT_TRUE(world.tap("tool-history-edit"));
  // An account is chosen first and then the default item, because a dialog that had never left the
  // default could not show that the earlier choice is dropped.
  world.pick("tool-history-person", std::string("a1000000-0000-4000-8000-000000000001"));
  world.pick("tool-history-person", std::string(""));
  ASSERT_TRUE(world.tap("tool-history-save"));
  EXPECT_EQ(world.lastCommand()["target_input"], Json("default"));
  // A null person together with the target "default" marks the default limits. A leftover account
  // id would turn the change into an override for that person.
  EXPECT_EQ(world.lastCommand()["parameters_input"]["person_id_input"], Json());
}

TEST(ToolHistory, AnAccountWithoutANameIsListedWithItsEmail) {
  ToolsWorld world("de");
  world.open("configuration", Json::object());
  ASSERT_TRUE(world.tap("tool-history-edit"));
  // The labels are taken from the dropdown's own options, so the menu need not be opened and the
  // order of the items can be compared as well.
  const auto* picker = world.tester->widget<kit::ui::material::DropdownButton<std::string>>(
      kit::ui::find::byKey(kit::ui::Key("tool-history-person")));
  // Has to be an ASSERT: the loop below dereferences the pointer, and an EXPECT would go on with
  // null.
  ASSERT_NE(picker, nullptr);
  std::vector<std::string> labels;
  for (const auto& item : picker->options.items) labels.push_back(item.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Standardlimits für Konten", "Anna Nowak · anna@demo.test",
                                              "Bez nazwy · x@demo.test"}));
}

// Two paid tools side by side: sheet_metal has a capability and one family, dxf_step_preflight has
// neither, so it shows why no price can be set.
TEST(ToolPriceSettings, APaidToolListsEachModelWithItsFamiliesOrASetPriceButton) {
  ToolsWorld world;
  world.open("tools", Json{{"toolExecutionPolicies", list({policyRow("sheet_metal", "paid"),
                                                           policyRow("dxf_step_preflight", "paid")})},
                           {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate")})},
                           {"skuFamilies", list({toolFamily({.id = "s-1",
                                                             .capability = "sheet.generate",
                                                             .listed = true,
                                                             .published = "v-1",
                                                             .versions = {"v-2", "v-1"},
                                                             .name = "Sheet run"})})}});
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  EXPECT_TRUE(world.showsPart("PLN and credits are two ways to pay for the same tool."));
  EXPECT_TRUE(world.has("tool-family-s-1"));
  // The family has two versions. The published one, v-1, gives the current price of 20.00, and the
  // newer v-2 is listed apart as a draft at 19.00, so an unpublished change never passes for the
  // price in force.
  EXPECT_TRUE(world.shows("Current price: 20.00 PLN"));
  EXPECT_TRUE(world.shows("Unpublished draft: 19.00 PLN"));
  EXPECT_TRUE(world.has("tool-family-withdraw-s-1"));
  // One family already covers the one_time model, so only credits and recurring still offer a
  // button to add a price.
  EXPECT_FALSE(world.has("owner-add-price-sheet.generate-one_time"));
  EXPECT_TRUE(world.has("owner-add-price-sheet.generate-credits"));
  EXPECT_TRUE(world.has("owner-add-price-sheet.generate-recurring"));
  ASSERT_TRUE(world.tap("owner-tool-dxf_step_preflight"));
  EXPECT_TRUE(world.shows("Engine or approved release not available yet"));
}

// The family has a published version but is not listed, and this pair is what the card reads as
// withdrawn.
TEST(ToolPriceSettings, AWithdrawnFamilyShowsItsWithdrawnPriceAndNoWithdrawal) {
  ToolsWorld world;
  world.open("tools",
             Json{{"toolExecutionPolicies", list({policyRow("sheet_metal", "paid")})},
                  {"capabilities", list({capabilityRow("sheet_metal", "sheet.generate")})},
                  {"skuFamilies",
                   list({toolFamily({.id = "s-1", .capability = "sheet.generate", .published = "v-1"})})}});
  ASSERT_TRUE(world.tap("owner-tool-sheet_metal"));
  EXPECT_TRUE(world.shows("Current price: No published price"));
  EXPECT_TRUE(world.shows("Withdrawn price: 19.00 PLN"));
  // The same amount must appear only as the withdrawn price. v-1 has been published, so it is not
  // a draft even though no price is current.
  EXPECT_FALSE(world.shows("Unpublished draft: 19.00 PLN"));
  // An offer that is already withdrawn has nothing left to withdraw, while editing stays possible.
  EXPECT_FALSE(world.has("tool-family-withdraw-s-1"));
  EXPECT_TRUE(world.has("tool-family-edit-s-1"));
}

TEST(CreditPackCards, ShowTheirStateAndWithdrawOnlyAfterTheQuestion) {
  ToolsWorld world;
  world.open("credits", Json{{"skuFamilies", list({toolFamily({.id = "p-100",
                                                               .kind = "credit_pack",
                                                               .units = 100,
                                                               .grossMinor = 4900,
                                                               .listed = true,
                                                               .published = "v-1",
                                                               .name = "100 credits"}),
                                                   toolFamily({.id = "p-50",
                                                               .kind = "credit_pack",
                                                               .units = 50,
                                                               .grossMinor = 2700,
                                                               .name = "50 credits"})})}});
  // The packs are supplied with 100 first, yet 50 is shown above it, so the list is sorted.
  // Sorting by id would not do: as text, "p-100" comes before "p-50". Units and price both rise
  // from one pack to the other, so this check does not tell those two apart.
  EXPECT_TRUE(world.tester->rectOf(kit::ui::find::byKey(kit::ui::Key("credit-pack-p-50"))).top <
              world.tester->rectOf(kit::ui::find::byKey(kit::ui::Key("credit-pack-p-100"))).top);
  // grossMinor counts hundredths, so 4900 is shown as 49.00.
  EXPECT_TRUE(world.shows("Current price: 100 credits · 49.00 PLN"));
  EXPECT_TRUE(world.shows("Draft version"));
  ASSERT_TRUE(world.tap("credit-pack-p-50"));
  // p-50 was never published, so its opened card offers no withdrawal.
  EXPECT_FALSE(world.has("credit-pack-withdraw-p-50"));
  ASSERT_TRUE(world.tap("credit-pack-p-100"));
  ASSERT_TRUE(world.tap("credit-pack-withdraw-p-100"));
  ASSERT_TRUE(world.tap("tool-withdraw-cancel"));
  // Cancelling closes the question without sending anything. The second round, with the
  // confirmation, must then produce exactly one command.
  EXPECT_TRUE(world.commands.empty());
  ASSERT_TRUE(world.tap("credit-pack-withdraw-p-100"));
  ASSERT_TRUE(world.tap("tool-withdraw-confirm"));
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.lastCommand()["command_input"], Json("tool.sku_withdraw"));
  EXPECT_EQ(world.lastCommand()["target_input"], Json("p-100"));
  // No revision is set in this test. The 2 comes from the family that toolFamily builds, so a
  // change to that fixture changes this number.
  EXPECT_EQ(world.lastCommand()["expected_revision_input"], Json(2));
  EXPECT_EQ(world.lastCommand()["parameters_input"], Json::object({{"family_id_input", "p-100"}}));
}

}  // namespace
}  // namespace talvaris::platform_pricing
