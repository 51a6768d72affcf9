// The catalogue's rules: the currency by stored choice, region and default; rows shown and grouped; free
// products, add-ons and missing dependencies; what a preview sends and its request-id key; proration.
#include "src/modules/commerce/logic/catalog_choices.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Makes one price row per currency in the given order, because that order decides the last
// fallback of catalogCurrency.
Json priced(std::vector<const char*> currencies, Json group = Json::object()) {
  std::vector<Json> prices;
  for (const char* currency : currencies)
    prices.push_back(Json{{"currency", currency}, {"amountMinor", 1000}});
  return Json{{"priceVersionId", "pv-1"},
              {"group", std::move(group)},
              {"definition", Json{{"prices", Json::array(std::move(prices))}}}};
}

TEST(CatalogCurrency, StoredChoiceThenRegionThenDefaultThenFirstRow) {
  // Shared by most cases, so the product's prices alone decide which step gives the answer.
  const Json plGroup = Json{{"regionCurrencies", Json{{"PL", "PLN"}}}, {"defaultCurrency", "USD"}};
  struct Case {
    const char* name;
    Json product;
    std::optional<std::string> stored;
    std::string region;
    std::string expected;
  };
  // EUR comes first in each product, so an answer of PLN or USD cannot come from the first-row
  // fallback. The "no region" case has no default currency either, which leaves only the first
  // row. The stored EUR wins although the region's PLN is priced too.
  const std::vector<Case> cases = {
      {"region currency", priced({"EUR", "PLN"}, plGroup), std::nullopt, "PL", "PLN"},
      {"default currency", priced({"EUR", "USD"}, plGroup), std::nullopt, "PL", "USD"},
      {"first row", priced({"EUR", "GBP"}, plGroup), std::nullopt, "PL", "EUR"},
      {"no region", priced({"EUR", "PLN"}, Json{{"regionCurrencies", Json{{"PL", "PLN"}}}}), std::nullopt, "",
       "EUR"},
      {"stored choice wins", priced({"EUR", "PLN"}, plGroup), std::string("EUR"), "PL", "EUR"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since every case fails on the same line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(catalogCurrency(c.product, c.stored, c.region), c.expected);
  }
}

TEST(CatalogRegion, ReadsTheCountryOfTheTagOrTheFallback) {
  EXPECT_EQ(catalogRegion("pl_PL", "en-US"), "PL");
  // "pl" is only a language, so the country comes from the second tag.
  EXPECT_EQ(catalogRegion("pl", "de-AT"), "AT");
  EXPECT_EQ(catalogRegion("de-DD", ""), "DE");
  // The script subtag "Latn" is passed over, and the old code ZR is then replaced.
  EXPECT_EQ(catalogRegion("sr-Latn-ZR", ""), "CD");
  EXPECT_EQ(catalogRegion("pl", "en"), "");
}

// A null `preset` gives a null id and a null name, which makes catalogGroups fall back to the
// row's kind.
Json row(const char* price, const char* preset, const char* kind, const char* visibility,
         std::vector<const char*> modules = {}) {
  std::vector<Json> keys(modules.begin(), modules.end());
  return Json{{"priceVersionId", price},
              {"presetVersionId", preset ? Json(preset) : Json()},
              {"presetName", preset ? Json(std::string("Set ") + preset) : Json()},
              {"moduleKeys", Json::array(std::move(keys))},
              {"definition", Json{{"kind", kind}, {"visibility", visibility}}}};
}

TEST(CatalogRows, FiltersByPublicKindFocusAndSelectionAndGroups) {
  // The two ps-1 rows and the two module rows are interleaved, so grouping has to join rows that
  // are not neighbours. One ps-1 row is private, to tell visibility from kind.
  const Json catalog{{"products", Json::array({row("pv-1", "ps-1", "preset_variant", "public", {"devices"}),
                                               row("pv-2", nullptr, "module", "public", {"costs"}),
                                               row("pv-3", "ps-1", "preset_variant", "private", {"devices"}),
                                               row("pv-4", nullptr, "module", "public", {"devices"}),
                                               row("pv-5", "ps-2", "preset_variant", "public", {"costs"})})}};
  // Reduces rows to their price ids, so each comparison checks the selection and the order
  // together.
  const auto ids = [](const std::vector<Json>& rows) {
    std::vector<std::string> out;
    for (const Json& r : rows) out.emplace_back(r["priceVersionId"].asString());
    return out;
  };
  EXPECT_EQ(ids(catalogVisibleRows(catalog, {})),
            (std::vector<std::string>{"pv-1", "pv-2", "pv-3", "pv-4", "pv-5"}));
  // pv-2 and pv-4 are public but modules, and pv-3 is a preset variant but private; each fails one
  // half of the condition.
  EXPECT_EQ(ids(catalogVisibleRows(catalog, {.publicOnly = true})),
            (std::vector<std::string>{"pv-1", "pv-5"}));
  // The focus filter looks at module keys alone, so the private pv-3 stays in.
  EXPECT_EQ(ids(catalogVisibleRows(catalog, {.focusModuleKey = "devices"})),
            (std::vector<std::string>{"pv-1", "pv-3", "pv-4"}));
  EXPECT_EQ(ids(catalogVisibleRows(catalog, {.publicOnly = true,
                                             .priceVersionId = PriceVersionId::require("pv-5"),
                                             .presetVersionId = PresetVersionId::require("ps-2")})),
            (std::vector<std::string>{"pv-5"}));
  // pv-5 is public and in the catalogue, but under ps-2. A right price id with the wrong preset id
  // shows nothing.
  EXPECT_TRUE(catalogVisibleRows(catalog, {.publicOnly = true,
                                           .priceVersionId = PriceVersionId::require("pv-5"),
                                           .presetVersionId = PresetVersionId::require("ps-1")})
                  .empty());

  const std::vector<CatalogGroup> groups = catalogGroups(catalogVisibleRows(catalog, {}));
  // Stops the test on a wrong count, as the lines below index the groups. pv-1 opens ps-1, pv-2
  // opens the module group, pv-3 and pv-4 join those two, and pv-5 opens ps-2.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].title, std::optional<std::string>("Set ps-1"));
  EXPECT_EQ(ids(groups[0].rows), (std::vector<std::string>{"pv-1", "pv-3"}));
  // The module rows carry no preset name, so the group has no title of its own.
  EXPECT_EQ(groups[1].title, std::nullopt);
  EXPECT_EQ(groups[1].kind, "module");
  EXPECT_EQ(ids(groups[1].rows), (std::vector<std::string>{"pv-2", "pv-4"}));
  EXPECT_EQ(ids(groups[2].rows), (std::vector<std::string>{"pv-5"}));
}

TEST(CatalogProducts, AddonsAndMissingDependencies) {
  const Json catalog{{"independentAddonBilling", true}, {"licensedModuleKeys", Json::array({"customers"})}};
  // The required modules cover the three outcomes: "customers" is licensed, "devices" comes with
  // the product itself, and "projects" is neither and so is reported missing.
  const Json module{{"moduleKeys", Json::array({"devices"})},
                    {"requiredModules", Json::array({"customers", "devices", "projects"})},
                    {"definition", Json{{"kind", "module"}, {"chargeMode", "paid"}}}};
  EXPECT_TRUE(catalogIsIndependentAddon(catalog, module));
  EXPECT_EQ(catalogMissingDependencies(catalog, module), (std::vector<std::string>{"projects"}));
  // Of the kind that could be an add-on, so only the charge mode can turn the answer to no.
  const Json freeModule{{"definition", Json{{"kind", "module"}, {"chargeMode", "free"}}}};
  EXPECT_FALSE(catalogIsIndependentAddon(catalog, freeModule));
  const Json variant{{"definition", Json{{"kind", "preset_variant"}}}};
  EXPECT_FALSE(catalogIsIndependentAddon(catalog, variant));
  // The same paid module under a catalogue without the billing flag is no independent add-on.
  EXPECT_FALSE(catalogIsIndependentAddon(Json::object(), module));
}

TEST(CatalogQuoteInputs, TrimsTheCodeChoosesThePeriodAndKeysTheIntent) {
  const Json catalog{{"currentSnapshotId", "snap-1"}, {"renewalRevision", 4}, {"addonAccessVersion", 2}};
  // Has a unit of its own, "year", so the "month" expected below proves that this unit is not used
  // when the plan's period applies.
  const Json inherit{
      {"priceVersionId", "pv-1"},
      {"definition", Json{{"periodPolicy", "inherit_active_plan"}, {"period", Json{{"unit", "year"}}}}}};
  const Json own{{"priceVersionId", "pv-2"}, {"definition", Json{{"period", Json{{"unit", "year"}}}}}};
  const Json free{{"priceVersionId", "pv-3"}, {"definition", Json{{"chargeMode", "free"}}}};

  CatalogQuoteInputs a = catalogQuoteInputs(catalog, inherit, "PLN", "  SPRING  ", std::nullopt);
  EXPECT_EQ(a.discountCode, "SPRING");
  EXPECT_EQ(a.periodUnit, "month");
  // The key joins its parts with colons: price version, currency, snapshot, renewal revision,
  // access version, period and code.
  EXPECT_EQ(a.intentKey, "quote:pv-1:PLN:snap-1:4:2:month:SPRING");
  EXPECT_EQ(catalogQuoteInputs(catalog, inherit, "PLN", "SPRING", std::string("year")).periodUnit, "year");
  // A code of spaces is trimmed to nothing, and the key then says "null" in its place.
  EXPECT_EQ(catalogQuoteInputs(catalog, inherit, "PLN", "   ", std::nullopt).intentKey,
            "quote:pv-1:PLN:snap-1:4:2:month:null");
  // The chosen "month" is ignored, because this product doesn't follow the plan and its definition
  // says "year".
  EXPECT_EQ(catalogQuoteInputs(catalog, own, "EUR", "", std::string("month")).periodUnit, "year");
  // A code typed for a free product is dropped and not sent.
  EXPECT_EQ(catalogQuoteInputs(catalog, free, "PLN", "CODE", std::nullopt).discountCode, "");

  // The same choices give the same key; another currency, code or period another.
  const std::string key = a.intentKey;
  // The first key was made from "  SPRING  " and this one from "SPRING"; they are equal because
  // trimming comes before the key is built.
  EXPECT_EQ(catalogQuoteInputs(catalog, inherit, "PLN", "SPRING", std::nullopt).intentKey, key);
  EXPECT_NE(catalogQuoteInputs(catalog, inherit, "EUR", "SPRING", std::nullopt).intentKey, key);
  EXPECT_NE(catalogQuoteInputs(catalog, inherit, "PLN", "SUMMER", std::nullopt).intentKey, key);
  EXPECT_NE(catalogQuoteInputs(catalog, inherit, "PLN", "SPRING", std::string("year")).intentKey, key);

  // A product without a price version id is not quoted.
  for (const Json& blank : {Json{{"definition", Json::object()}}, Json{{"priceVersionId", " \t"}}}) {
    SCOPED_TRACE(blank.contains("priceVersionId") ? "blank" : "absent");
    EXPECT_THROW(catalogQuoteInputs(catalog, blank, "PLN", "", std::nullopt), kit::StateError);
  }
  EXPECT_EQ(catalogQuoteInputs(catalog, own, "EUR", "", std::nullopt).priceVersionId, "pv-2");
}

TEST(ProrationPercent, FromTheNumbersDigits) {
  struct Case {
    const char* name;
    Json ratio;
    const char* expected;
  };
  // The fractions are parsed from text, so the number's digits are as written in the row. The text
  // "0.5" is refused although its content is a number, and zero is shown as a value, not as a
  // missing one.
  const std::vector<Case> cases = {{"whole", Json(1), "100.000%"},
                                   {"third", Json::parse("0.3333"), "33.330%"},
                                   {"half", Json::parse("0.5"), "50.000%"},
                                   {"zero", Json(0), "0.000%"},
                                   {"text", Json("0.5"), "—"},
                                   {"absent", Json(), "—"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(prorationPercent(c.ratio), c.expected);
  }
}

}  // namespace
}  // namespace talvaris::commerce
