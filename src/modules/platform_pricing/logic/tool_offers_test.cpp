// The tool rows (derived modes, orphans last, the later of two policy rows, the search), their status
// lines, the price summaries, the choose-price shortcut, the credit packs' order and texts, and the exact
// history limits.
#include "src/modules/platform_pricing/logic/tool_offers.h"

#include <gtest/gtest.h>

#include "src/modules/platform_pricing/testing/tool_offer_fixtures.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using testing::capabilityRow;
using testing::list;
using testing::policyRow;
using testing::toolFamily;

// Feeds hand-built registry tools and administration JSON to the tool, price, credit pack and
// history functions and compares the values and texts that come back, with no backend or screen
// involved. The registry side comes from `tool`, which names a tool "<key> <language>" in each of
// three languages, and the JSON side from the shared fixtures. Most row checks first merge the two
// through toolRows and then hand the rows to the status line or the search. Each test makes its
// own data, so they share no state and need no order.
RegistryTool tool(const std::string& key, std::optional<std::string> location, bool anonymous = false) {
  return {.key = key,
          .names = {{"pl", key + " pl"}, {"en", key + " en"}, {"de", key + " de"}},
          .anonymous = anonymous,
          .location = std::move(location)};
}

// With an empty administration object the mode follows from location and the anonymous flag alone:
// a browser tool is public_free when anonymous and account_free otherwise, and a tool on the
// server or without a location is unavailable.
TEST(ToolRows, RegistryToolsWithoutAPolicyGetTheirDerivedMode) {
  // The last tool is anonymous but has no location, which pins that the missing location decides
  // before the anonymous flag does.
  const std::vector<RegistryTool> registry{tool("qr", "browser", true), tool("csv", "browser"),
                                           tool("sheet", "server"), tool("old", std::nullopt, true)};
  const std::vector<ToolRow> rows = toolRows(Json::object(), registry);
  // An assertion that stops the test, because the loop below uses the row index to read the four
  // expected entries.
  ASSERT_EQ(rows.size(), 4u);
  struct Expected {
    const char* mode;
    bool local;
    const char* status;
  };
  // Kept in registry order, since row i is compared with entry i.
  const Expected expected[] = {
      {"public_free", true, "Available tool from the application registry"},
      {"account_free", true, "Available tool from the application registry"},
      {"unavailable", false, "Tool is installed; a compatible server execution binding is missing"},
      {"unavailable", false, "Tool is installed; a compatible server execution binding is missing"}};
  const PricingTexts texts("en");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toolKey);
    EXPECT_EQ(rows[i].accessMode, expected[i].mode);
    EXPECT_TRUE(rows[i].registryOnly);
    EXPECT_EQ(rows[i].localExecution, expected[i].local);
    // No policy row supplied a revision, so the derived row carries 0.
    EXPECT_EQ(rows[i].revision, 0);
    EXPECT_EQ(toolStatusLine(rows[i], texts), expected[i].status);
  }
}

// Three policy rows and two tools give three rows: the two sheet policies collapse into one, qr
// gets a derived row, and ghost matches no tool. Registry order leads, so ghost ends up last
// although its policy stands first in the JSON.
TEST(ToolRows, AnOrphanPolicyComesLastAndTheLaterOfTwoRowsWins) {
  const std::vector<RegistryTool> registry{tool("sheet", "server"), tool("qr", "browser")};
  const Json administration{
      {"toolExecutionPolicies", list({policyRow("ghost", "paid", 1), policyRow("sheet", "public_free", 1),
                                      policyRow("sheet", "paid", 7, true, false)})}};
  const std::vector<ToolRow> rows = toolRows(administration, registry);
  ASSERT_EQ(rows.size(), 3u);
  // Mode and revision must both come from the same policy row, so paid goes with 7 and nothing of
  // the public_free row with revision 1 remains.
  EXPECT_EQ(rows[0].toolKey, "sheet");
  EXPECT_EQ(rows[0].accessMode, "paid");
  EXPECT_EQ(rows[0].revision, 7);
  EXPECT_FALSE(rows[0].registryOnly);
  EXPECT_EQ(rows[1].toolKey, "qr");
  EXPECT_TRUE(rows[1].registryOnly);
  EXPECT_EQ(rows[2].toolKey, "ghost");
  EXPECT_TRUE(rows[2].orphan);
  // An orphan has no registry tool behind it, so code that follows this pointer has to check it
  // first.
  EXPECT_EQ(rows[2].tool, nullptr);
  const PricingTexts texts("en");
  // The line is the access mode's text plus a notice, joined by a middle dot; the notice appears
  // because the winning sheet policy was built with installed true and sale false.
  EXPECT_EQ(toolStatusLine(rows[0], texts), "Paid, account required · Sale or public use requires approval");
  // The orphan text replaces the mode text altogether, even though ghost's policy is paid.
  EXPECT_EQ(toolStatusLine(rows[2], texts), "Commercial entry without an installed tool — editing blocked");
}

// Builds the rows directly instead of through toolRows, so that only the installed and sale flags
// vary. With both true the mode text stands alone; one false flag appends its own notice.
TEST(ToolRows, StatusLinesOfPolicyRows) {
  const PricingTexts texts("pl");
  struct Case {
    bool installed;
    bool sale;
    const char* line;
  };
  for (const Case& c :
       {Case{true, true, "Płatne, wymagane konto"},
        Case{true, false, "Płatne, wymagane konto · Sprzedaż lub użycie publiczne wymagają zatwierdzenia"},
        Case{false, true, "Płatne, wymagane konto · Silnik lub zatwierdzone wydanie jeszcze niedostępne"}}) {
    // Fields not named here keep the defaults of ToolRow.
    const ToolRow row{
        .toolKey = "t", .accessMode = "paid", .installed = c.installed, .publicSaleAllowed = c.sale};
    EXPECT_EQ(toolStatusLine(row, texts), c.line);
  }
}

// Case is ignored and a blank query matches every row. The query "qr EN" can only hit through the
// name, "static_qr en", because the key "static_qr" holds no language suffix.
TEST(ToolRows, TheSearchTriesTheNameThenTheKey) {
  const std::vector<RegistryTool> registry{tool("dxf_to_document", "server"), tool("static_qr", "browser")};
  const std::vector<ToolRow> rows = toolRows(Json::object(), registry);
  struct Case {
    const char* query;
    bool first;
    bool second;
  };
  for (const Case& c : {Case{"DXF", true, false}, Case{"   ", true, true}, Case{"qr EN", false, true},
                        Case{"nothing", false, false}}) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(toolRowMatches(rows[0], "en", c.query), c.first);
    EXPECT_EQ(toolRowMatches(rows[1], "en", c.query), c.second);
  }
}

// Six families differ from each other in one respect at a time, so each exclusion rule has a
// family that would show up in the text if the rule were dropped.
TEST(ToolPrices, TheSummaryKeepsPublicVersionsOfTheToolsCapabilitiesOnce) {
  const Json administration{
      {"capabilities", list({capabilityRow("sheet", "sheet.generate"), capabilityRow("other", "other.run")})},
      {"skuFamilies",
       list({toolFamily({.id = "a", .capability = "sheet.generate", .listed = true, .published = "v-1"}),
             toolFamily({.id = "b", .capability = "sheet.generate", .listed = true, .published = "v-1"}),
             toolFamily({.id = "c",
                         .capability = "sheet.generate",
                         .grossMinor = 500,
                         .listed = true,
                         .published = "v-1",
                         .visibility = "private"}),
             toolFamily({.id = "d",
                         .capability = "other.run",
                         .grossMinor = 700,
                         .listed = true,
                         .published = "v-1"}),
             toolFamily({.id = "e",
                         .capability = "sheet.generate",
                         .billing = "credits",
                         .listed = true,
                         .published = "v-1"}),
             toolFamily({.id = "f", .capability = "sheet.generate", .grossMinor = 2500})})}};
  const PricingTexts texts("en");
  // Families a and b both give 19.00 PLN, which is shown once. The private c, the other
  // capability's d and the unpublished f stay out, and e adds the fixture's cost of 5 credits.
  EXPECT_EQ(toolPriceSummary(administration, "sheet", false, texts), "19.00 PLN · 5 credits");
  // With the flag set the summary is about unpublished prices: f is the one family without a
  // published version, and its 2500 minor units read as 25.00 PLN.
  EXPECT_EQ(toolPriceSummary(administration, "sheet", true, texts), "25.00 PLN");
  EXPECT_EQ(toolPriceSummary(administration, "none", false, texts), "No published price");
  // For unpublished prices the empty case is nullopt and not a text, so a caller can tell that
  // there is nothing to show.
  EXPECT_EQ(toolPriceSummary(administration, "none", true, texts), std::nullopt);
}

// The choice needs exactly one capability for the tool and at most one family matching it and the
// billing model; otherwise it is ambiguous. No match opens the quick editor without a family, a
// match selling one unit opens it with that family, and a match selling more units goes to the sku
// choice.
TEST(ToolPrices, TheShortcutNamesOneCapabilityAndAtMostOneFamily) {
  // Holds just the two lists that the cases vary.
  const auto admin = [](std::vector<Json> capabilities, std::vector<Json> families) {
    return Json{{"capabilities", list(std::move(capabilities))}, {"skuFamilies", list(std::move(families))}};
  };
  using Kind = ToolPriceChoice::Kind;
  struct Case {
    const char* name;
    Json administration;
    Kind kind;
    std::optional<std::string> family;
  };
  const Json one = capabilityRow("t", "c.run");
  const std::vector<Case> cases{
      {"no capability", admin({}, {}), Kind::ambiguous, std::nullopt},
      {"two capabilities", admin({one, capabilityRow("t", "c.other")}, {}), Kind::ambiguous, std::nullopt},
      {"two families",
       admin({one}, {toolFamily({.id = "a", .capability = "c.run"}),
                     toolFamily({.id = "b", .capability = "c.run"})}),
       Kind::ambiguous, std::nullopt},
      {"a new family", admin({one}, {toolFamily({.id = "a", .capability = "c.run", .billing = "credits"})}),
       Kind::quickEditor, std::nullopt},
      {"one unit per purchase", admin({one}, {toolFamily({.id = "a", .capability = "c.run"})}),
       Kind::quickEditor, "a"},
      {"a pack of runs", admin({one}, {toolFamily({.id = "a", .capability = "c.run", .units = 10})}),
       Kind::sku, "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The billing model asked for is one_time in each case, so the credits family in "a new
    // family" does not match and the choice comes back without a family.
    const ToolPriceChoice choice = chooseToolPrice(c.administration, "t", "one_time");
    EXPECT_EQ(choice.kind, c.kind);
    // Keeps two outcomes apart: no family gives nullopt, while a family lacking an id would give
    // an empty string and fail the comparison.
    EXPECT_EQ(
        choice.family ? std::optional<std::string>(textAt(*choice.family, "id").value_or("")) : std::nullopt,
        c.family);
    // An ambiguous choice has no single capability to name, so the key is checked for the other
    // kinds only.
    if (c.kind != Kind::ambiguous) EXPECT_EQ(choice.capabilityKey, "c.run");
  }
}

TEST(ToolPrices, AFamilyIsMatchedByItsLatestOffer) {
  // The newest version is a credits draft over a published one-time version.
  Json family = toolFamily({.id = "a",
                            .capability = "c.run",
                            .billing = "credits",
                            .listed = true,
                            .published = "v-1",
                            .versions = {"v-2", "v-1"}});
  const Json administration{{"skuFamilies", list({family})}};
  EXPECT_EQ(matchingFamilies(administration, "c.run", "credits").size(), 1u);
  EXPECT_TRUE(matchingFamilies(administration, "c.run", "one_time").empty());
}

// Order is by number and not by text, which would put "100" before "50". A pack without a count
// sorts before the counted ones, and the family of another kind is left out.
TEST(CreditPacks, AreSortedByTheirCountAndShowTheirTerms) {
  const auto pack = [](const char* id, std::optional<std::int64_t> units) {
    Json family =
        toolFamily({.id = id, .kind = "credit_pack", .units = units.value_or(0), .grossMinor = 4900});
    // The fixture writes unitsPerPack into each definition, so a pack without a count is made by
    // removing the field and rebuilding outwards: definition, then version, then family.
    if (!units) {
      Json version = family["versions"][0];
      version =
          kit::JsonObjectBuilder(version)
              .set("definition", kit::JsonObjectBuilder(version["definition"]).remove("unitsPerPack").build())
              .build();
      family = kit::JsonObjectBuilder(family).set("versions", Json::array({version})).build();
    }
    return family;
  };
  const Json administration{
      {"skuFamilies", list({pack("100", 100), pack("10", 10), toolFamily({.id = "tool"}), pack("50", 50),
                            pack("none", std::nullopt)})}};
  std::vector<std::string> order;
  for (const Json& family : creditPacks(administration)) order.push_back(textAt(family, "id").value_or(""));
  EXPECT_EQ(order, (std::vector<std::string>{"none", "10", "50", "100"}));

  const PricingTexts texts("en");
  Json monthly =
      toolFamily({.kind = "credit_pack", .billing = "recurring", .units = 100, .grossMinor = 4900});
  // A recurring pack ends with its period, here a count of 1 and the unit month; the price is 4900
  // minor units shown as 49.00.
  EXPECT_EQ(creditPackText(monthly["versions"][0]["definition"], texts), "100 credits · 49.00 PLN · 1 Month");
  Json once = toolFamily({.kind = "credit_pack", .units = 10, .grossMinor = 600});
  // A one-time pack has no period part. The Polish texts also bring the decimal comma, so 600
  // minor units read as 6,00.
  EXPECT_EQ(creditPackText(once["versions"][0]["definition"], PricingTexts("pl")), "10 kredytów · 6,00 PLN");
}

// Records must be a whole number from 0 to 1,000,000 and the size from 0 to 1,048,576 MiB, with a
// point or a comma as decimal mark. One bad field rejects the pair, so no half-valid input is
// sent.
TEST(HistoryLimits, AreCheckedAndConvertedExactly) {
  struct Case {
    const char* records;
    const char* mebibytes;
    std::optional<std::pair<std::int64_t, std::int64_t>> sent;
  };
  using P = std::pair<std::int64_t, std::int64_t>;
  // The size is multiplied by 1,048,576 and rounded to the nearest byte: 1,5 gives 1,572,864,
  // 0.0000005 is about 0.52 bytes and gives 1, and 0.0000004 is about 0.42 and gives 0. The upper
  // limit itself passes, while 1048576.01 does not.
  for (const Case& c :
       {Case{"0", "0", P{0, 0}}, Case{" 1000000 ", "1048576", P{1'000'000, 1'099'511'627'776}},
        Case{"1000001", "1", std::nullopt}, Case{"10", "1048576.01", std::nullopt},
        Case{"10", "1,5", P{10, 1'572'864}}, Case{"10", "0.0000005", P{10, 1}},
        Case{"10", "0.0000004", P{10, 0}}, Case{"-1", "1", std::nullopt}, Case{"10", "-1", std::nullopt},
        Case{"", "1", std::nullopt}, Case{"10", "", std::nullopt}, Case{"ten", "1", std::nullopt},
        Case{"10", "inf", std::nullopt}, Case{"1.5", "1", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.records) + " / " + c.mebibytes);
    EXPECT_EQ(historyInput(c.records, c.mebibytes), c.sent);
  }
  // The text keeps at least one decimal, so a whole 100 MiB reads "100.0".
  EXPECT_EQ(mibText(104'857'600), "100.0");
  EXPECT_EQ(mibText(1'572'864), "1.5");
  EXPECT_EQ(mibText(0), "0.0");
  // One byte is 1/1,048,576 MiB, written out in full without rounding or an exponent, so that
  // converting the text back yields the same byte count.
  EXPECT_EQ(mibText(1), "0.00000095367431640625");
}

// Looks up the same administration three ways: without a person, with a person who has an
// override, and with one who has none.
TEST(HistoryLimits, AnAccountWithoutOverrideStartsFromTheDefaultAtRevisionZero) {
  const Json administration{
      {"toolHistoryDefault", Json{{"maxRecords", 50}, {"maxBytes", 104857600}, {"revision", 3}}},
      {"toolHistoryOverrides",
       list({Json{{"personId", "p-1"}, {"maxRecords", 7}, {"maxBytes", 1048576}, {"revision", 2}}})}};
  const HistoryLimits defaults = historyLimits(administration, std::nullopt);
  EXPECT_EQ(defaults.maxRecords, 50);
  EXPECT_EQ(defaults.revision, 3);
  const HistoryLimits own = historyLimits(administration, "p-1");
  EXPECT_EQ(own.maxRecords, 7);
  EXPECT_EQ(own.revision, 2);
  // p-2 has no override row, so the size comes from the default, but the revision is 0 and not the
  // default's 3, which belongs to another record.
  const HistoryLimits inherited = historyLimits(administration, "p-2");
  EXPECT_EQ(inherited.maxBytes, 104857600);
  EXPECT_EQ(inherited.revision, 0);
  EXPECT_EQ(accountLabel(" ", "", "a@b.pl", PricingTexts("en")), "Bez nazwy · a@b.pl");
  EXPECT_EQ(accountLabel("Anna", "Nowak", "a@b.pl", PricingTexts("de")), "Anna Nowak · a@b.pl");
}

}  // namespace
}  // namespace talvaris::platform_pricing
