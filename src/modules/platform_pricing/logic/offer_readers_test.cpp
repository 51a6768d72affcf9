// The shared readers: absence against wrong types, the three versions of a family, amounts by the
// currency's digits, and the names and price texts of definitions.
#include "src/modules/platform_pricing/logic/offer_readers.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;

// Feeds hand-built JSON to the price-family readers and compares what comes back, so no test needs
// a backend or the result of another test. The version and amount tests walk tables and open a
// SCOPED_TRACE for each row, so a failure carries its row's name or currency. The other two assert
// single cases, and the last one builds its PricingTexts in English and Polish because names and
// number patterns follow the language.
TEST(OfferReaders, AbsenceReadsEmptyAndAWrongTypeFails) {
  EXPECT_EQ(mapOf(Json()), Json::object());
  EXPECT_TRUE(rowsOf(Json()).empty());
  // A null row is kept as an empty object, not skipped: the row with id "a" is the second one
  // here, so positions in the list stay as they came.
  EXPECT_EQ(rowsOf(Json::array({Json(), Json::object({{"id", "a"}})})).front(), Json::object());
  EXPECT_THROW(mapOf(Json::array()), kit::FormatError);
  EXPECT_THROW(rowsOf(Json::object()), kit::FormatError);
  EXPECT_THROW(rowsOf(Json::array({Json("text")})), kit::FormatError);
  EXPECT_THROW(textAt(Json::object({{"id", 3}}), "id"), kit::FormatError);
  // Unlike textAt, a wrong type doesn't throw here; the text "true" just isn't the JSON value
  // true.
  EXPECT_FALSE(flagAt(Json::object({{"listed", "true"}}), "listed"));
}

// The order of `ids` matters, since the readers take the first version as the latest: {"v2", "v1"}
// makes v2 the newest. Json() as `publishedId` writes a null publishedVersionId.
Json family(Json listed, Json publishedId, std::vector<std::string> ids) {
  kit::JsonArrayBuilder versions;
  for (const std::string& id : ids) versions.push(Json::object({{"id", id}}));
  return Json::object(
      {{"listed", listed}, {"publishedVersionId", publishedId}, {"versions", std::move(versions).build()}});
}

TEST(OfferReaders, AFamilyShowsItsPublishedDraftAndWithdrawnVersions) {
  struct Row {
    const char* name;
    Json family;
    const char* published;
    const char* draft;
    const char* withdrawn;
  };
  // The draft depends on the first version's id and not on `listed`: with "v1" published, {"v2",
  // "v1"} gives draft v2 whether the family is listed or withdrawn. With "v9" published and only
  // v1 present, no published version is found, yet v1 is a draft because its id differs.
  const std::vector<Row> rows{
      {"listed with a newer draft", family(true, "v1", {"v2", "v1"}), "v1", "v2", nullptr},
      {"listed, the latest published", family(true, "v1", {"v1"}), "v1", nullptr, nullptr},
      {"withdrawn", family(false, "v1", {"v1"}), nullptr, nullptr, "v1"},
      {"withdrawn with a draft", family(false, "v1", {"v2", "v1"}), nullptr, "v2", "v1"},
      {"never published", family(false, Json(), {"v1"}), nullptr, "v1", nullptr},
      {"listed with an unknown version", family(true, "v9", {"v1"}), nullptr, "v1", nullptr},
      {"no versions", family(true, "v1", {}), nullptr, nullptr, nullptr},
  };
  const auto id = [](const std::optional<Json>& version) {
    return version ? std::string(version->at("id").asString()) : std::string();
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A null expectation becomes "" first, as the lambda does for a missing version; comparing a
    // std::string with a null pointer is undefined.
    EXPECT_EQ(id(publishedOfferVersion(row.family)), row.published ? row.published : "");
    EXPECT_EQ(id(draftOfferVersion(row.family)), row.draft ? row.draft : "");
    EXPECT_EQ(id(withdrawnOfferVersion(row.family)), row.withdrawn ? row.withdrawn : "");
  }
}

TEST(OfferReaders, MinorUnitsReadByTheCurrencysDigits) {
  struct Row {
    std::int64_t minor;
    const char* currency;
    const char* text;
  };
  for (const Row& row : std::vector<Row>{{1234, "PLN", "12.34"},
                                         {5, "PLN", "0.05"},
                                         {0, "PLN", "0.00"},
                                         {-150, "EUR", "-1.50"},
                                         {500, "JPY", "500"},
                                         {1234, "KWD", "1.234"},
                                         {7, "KWD", "0.007"},
                                         {1234, "pln", "12.34"}}) {
    SCOPED_TRACE(row.currency);
    const std::optional<kit::Money> amount =
        moneyAt(Json::object({{"amountMinor", row.minor}}), "amountMinor", row.currency);
    // ASSERT leaves the test here, so the empty optional is not dereferenced below.
    ASSERT_TRUE(amount);
    EXPECT_EQ(kit::intl::formatAmount(*amount, ""), row.text);
  }
}

TEST(OfferReaders, NamesAndPriceTextsOfDefinitions) {
  const PricingTexts en("en");
  const PricingTexts pl("pl");
  // Neither the asked language nor "en" is present, so each reader has to reach its last fallback.
  const Json german = Json::object({{"names", Json::object({{"de", "Nur Deutsch"}})}});
  EXPECT_EQ(offerLabel(german, en), "Draft version");
  EXPECT_EQ(offerProductName(german, en), "Product name unavailable");
  EXPECT_EQ(offerProductName(Json::object({{"names", Json::object({{"en", "Fleet"}})}}), pl), "Fleet");
  EXPECT_FALSE(offerDescription(german, en).has_value());
  EXPECT_THROW(offerProductName(Json::object({{"names", Json::object({{"en", 3}})}}), en), kit::FormatError);

  const Json prices =
      Json::object({{"billingModel", "recurring"},
                    {"prices", Json::array({Json::object({{"currency", "PLN"}, {"amountMinor", 12345}}),
                                            Json::object({{"currency", "JPY"}, {"amountMinor", 500}})})}});
  EXPECT_EQ(offerPriceText(&prices, en), "123.45 PLN · 500 JPY");
  EXPECT_EQ(offerPriceText(&prices, pl), "123,45 PLN · 500 JPY");
  const Json credits = Json::object({{"billingModel", "credits"}, {"creditCost", 25}});
  EXPECT_EQ(offerPriceText(&credits, en), "25 credits");
  // Without a creditCost the prices are not used instead, although the definition has them.
  const Json noCost = Json::object({{"billingModel", "credits"}, {"prices", prices["prices"]}});
  EXPECT_EQ(offerPriceText(&noCost, en), "PLN price not set");
  const Json free = Json::object({{"chargeMode", "free"}, {"prices", prices["prices"]}});
  EXPECT_EQ(offerPriceText(&free, en), "Free");
  EXPECT_EQ(offerPriceText(nullptr, en), "No published price");
}

}  // namespace
}  // namespace talvaris::platform_pricing
