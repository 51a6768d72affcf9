// The currency policy form: stored corrections open and save in their currency's digits, typed texts read
// exactly or are refused, the add select, the sorted methods, the kept proration, strict settings and
// preview readers,.
#include "src/modules/platform_pricing/logic/currency_policy.h"

#include <gtest/gtest.h>

#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;

// Exercises the currency policy form from stored settings through typed texts to the saved
// definition, and then the reader of preview replies. Most form tests start from policySettings,
// whose market holds PLN, EUR, JPY without decimals and USD without an exponent, so that the
// default of two digits is covered as well. They open a form, let it register its inputs in an
// EditorFields and compare the texts or the definition built from them. The remaining tests pass
// small hand-made JSON values straight to the readers.
Json policySettings(Json adjustments, Json methods = Json::array({"card", "legacy_wire"})) {
  return Json::object(
      {{"revision", 4},
       {"definition", Json::object({{"baseCurrency", "PLN"},
                                    {"paymentMethods", std::move(methods)},
                                    {"proration", Json::object({{"rule", "remaining_days"}})},
                                    {"adjustments", std::move(adjustments)}})},
       {"market", Json::object({{"currencies", Json::array({Json::object({{"code", "PLN"}, {"exponent", 2}}),
                                                            Json::object({{"code", "EUR"}, {"exponent", 2}}),
                                                            Json::object({{"code", "JPY"}, {"exponent", 0}}),
                                                            Json::object({{"code", "USD"}})})},
                                {"rates", Json::array({Json::object({{"code", "EUR"}})})}})}});
}

// The round trip must not shift a decimal: -250 opens as "-2.50" and saves as -250. JPY is stored
// without basisPoints, so it also shows that a missing value opens as zero.
TEST(CurrencyPolicy, StoredCorrectionsOpenAndSaveInTheirDigits) {
  const Json stored =
      policySettings(Json::object({{"EUR", Json::object({{"basisPoints", -250}, {"fixedMinor", 199}})},
                                   {"JPY", Json::object({{"fixedMinor", 300}})}}));
  CurrencyPolicyForm form = CurrencyPolicyForm::open(stored);
  EditorFields fields;
  form.registerInputs(fields);
  EXPECT_EQ(fields.text("percent_EUR"), "-2.50");
  EXPECT_EQ(fields.text("fixed_EUR"), "1.99");
  EXPECT_EQ(fields.text("percent_JPY"), "0.00");
  EXPECT_EQ(fields.text("fixed_JPY"), "300");
  // PLN comes first in the market and is skipped, which leaves EUR as the first candidate.
  EXPECT_EQ(form.previewCurrency, "EUR");
  const Json definition = form.definition(fields);
  EXPECT_EQ(definition["adjustments"]["EUR"], Json::object({{"basisPoints", -250}, {"fixedMinor", 199}}));
  // The save writes the zero out although the stored correction had no basisPoints.
  EXPECT_EQ(definition["adjustments"]["JPY"], Json::object({{"basisPoints", 0}, {"fixedMinor", 300}}));
  EXPECT_EQ(definition["proration"], stored["definition"]["proration"]);
  EXPECT_EQ(definition["baseCurrency"], Json("PLN"));
  // The stored method without a chip is kept; the list goes out sorted.
  form.setMethod("blik", true);
  EXPECT_EQ(form.definition(fields)["paymentMethods"], Json::array({"blik", "card", "legacy_wire"}));
  EXPECT_EQ(form.payload(fields), Json::object({{"definition_input", form.definition(fields)}}));
}

// Calls the parser directly with a table of texts, then checks the opposite direction from stored
// integers to texts, and last a refusal that comes through the form.
TEST(CurrencyPolicy, TypedTextsReadExactlyOrAreRefused) {
  struct Row {
    const char* text;
    int exponent;
    std::optional<std::int64_t> minor;  // none: refused
    // The expected error key; the default fits the rows where the text itself is at fault.
    const char* key = "priceAmountInvalid";
  };
  // Comma and point both work as the decimal sign, outer blanks are ignored and missing decimals
  // are filled up, so "2,5" with two digits is 250. Surplus decimals are refused, not rounded:
  // "1.234" with two digits and "3.5" with none. The last row has a readable text but an exponent
  // of 3, which is refused under a different key.
  for (const Row& row : std::vector<Row>{{"12,34", 2, 1234},
                                         {"-0", 2, 0},
                                         {"-10", 2, -1000},
                                         {"2,5", 2, 250},
                                         {" 0.05 ", 2, 5},
                                         {"300", 0, 300},
                                         {"-7", 0, -7},
                                         {"3.5", 0, std::nullopt},
                                         {"", 2, std::nullopt},
                                         {"-", 2, std::nullopt},
                                         {"--1", 2, std::nullopt},
                                         {"1.234", 2, std::nullopt},
                                         {"123456789", 2, std::nullopt},
                                         {"1", 3, std::nullopt, "priceCurrencyRequired"}}) {
    // The rows share the same assertions, so the trace is what tells which text failed.
    SCOPED_TRACE(row.text);
    if (row.minor) {
      EXPECT_EQ(commerce::priceMinor(row.text, "EUR", row.exponent, "fixed_X", true), *row.minor);
      continue;
    }
    try {
      commerce::priceMinor(row.text, "EUR", row.exponent, "fixed_X", true);
      // Reached when no exception was thrown; without it a wrongly accepted text would pass
      // unnoticed. An exception of another type is not caught here and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const commerce::PriceFieldError& error) {
      EXPECT_EQ(error.key(), row.key);
    }
  }
  // Stored corrections open as signed texts in their digits.
  CurrencyPolicyForm stored = CurrencyPolicyForm::open(policySettings(Json::object(
      {{"EUR", Json::object({{"basisPoints", -1250}, {"fixedMinor", 5}})},
       {"JPY", Json::object({{"basisPoints", 0}, {"fixedMinor", std::numeric_limits<std::int64_t>::min()}})},
       {"USD", Json::object({{"fixedMinor", 300}})}})));
  EditorFields opened;
  stored.registerInputs(opened);
  EXPECT_EQ(opened.text("percent_EUR"), "-12.50");
  // Five minor units need padding on both sides of the point, so "0.05" and not "0.5" or ".05".
  EXPECT_EQ(opened.text("fixed_EUR"), "0.05");
  EXPECT_EQ(opened.text("percent_JPY"), "0.00");
  // The smallest 64-bit integer has no positive counterpart, so formatting by negating the value
  // first would overflow.
  EXPECT_EQ(opened.text("fixed_JPY"), "-9223372036854775808");
  // The USD row of the market has no exponent, so 300 is shown with the default two digits.
  EXPECT_EQ(opened.text("fixed_USD"), "3.00");

  // The JPY amount of a form is refused at the save with its key.
  CurrencyPolicyForm form = CurrencyPolicyForm::open(policySettings(Json::object({{"JPY", Json::object()}})));
  EditorFields fields;
  form.registerInputs(fields);
  // The percentage keeps its readable "0.00", so the exception can come from the amount alone: JPY
  // has no decimals and "3.5" needs one.
  fields.set("fixed_JPY", "3.5");
  EXPECT_THROW(form.definition(fields), commerce::PriceFieldError);
}

// Follows one form through adding, a refused add, removing and adding again; the later steps
// depend on the state the earlier ones leave behind.
TEST(CurrencyPolicy, TheAddSelectOffersNeitherPlnNorACardedCurrency) {
  CurrencyPolicyForm form =
      CurrencyPolicyForm::open(policySettings(Json::object({{"EUR", Json::object({{"basisPoints", 100}})}})));
  EXPECT_EQ(form.addOptions(), (std::vector<std::string>{"JPY", "USD"}));
  // EUR has a correction but can still be previewed, so the two lists differ.
  EXPECT_EQ(form.previewOptions(), (std::vector<std::string>{"EUR", "JPY", "USD"}));
  EditorFields fields;
  form.registerInputs(fields);
  form.pendingAdjustment = "JPY";
  form.addPending();
  EXPECT_FALSE(form.pendingAdjustment);
  EXPECT_EQ(form.adjustments, (std::vector<std::string>{"EUR", "JPY"}));
  EXPECT_EQ(form.addOptions(), (std::vector<std::string>{"USD"}));
  // addPending does not create inputs, so the test adds them itself. Without these texts the
  // definition calls below would throw on JPY's empty inputs.
  fields.field("percent_JPY", "0");
  fields.field("fixed_JPY", "0");
  // A code the select does not offer is not added.
  form.pendingAdjustment = "PLN";
  form.addPending();
  EXPECT_EQ(form.adjustments.size(), 2u);
  // A removed card comes back with the texts it had.
  fields.set("percent_EUR", "7");
  form.remove("EUR");
  EXPECT_FALSE(form.definition(fields)["adjustments"].contains("EUR"));
  form.pendingAdjustment = "EUR";
  form.addPending();
  // The 7 typed before the removal is saved as 700 basis points, not the stored 100, because
  // remove leaves the texts in place.
  EXPECT_EQ(form.definition(fields)["adjustments"]["EUR"]["basisPoints"], Json(700));
  // The draft state does not care for the order.
  EXPECT_EQ(form.draftState(fields)["adjustments"], Json::array({"EUR", "JPY"}));
}

TEST(CurrencyPolicy, ValuesOfTheWrongTypeFailTheReaders) {
  // Each row holds one wrong part and leaves the others out. Missing parts are accepted, so the
  // exception has to come from the part that the row names.
  const std::vector<std::pair<const char*, Json>> settingsRows{
      {"a currency without a text code",
       Json::object(
           {{"market", Json::object({{"currencies", Json::array({Json::object({{"code", 978}})})}})}})},
      {"a market that is a list", Json::object({{"market", Json::array()}})},
      {"adjustments that are a list",
       Json::object({{"definition", Json::object({{"adjustments", Json::array()}})}})},
      {"a method that is a number",
       Json::object({{"definition", Json::object({{"paymentMethods", Json::array({1})}})}})}};
  for (const auto& [name, value] : settingsRows) {
    SCOPED_TRACE(name);
    EXPECT_THROW(CurrencyPolicyForm::open(value), kit::FormatError);
  }
  // From here on absent or unusable values are tolerated: an empty map is unsupported and a
  // missing revision stays empty.
  EXPECT_FALSE(CurrencySettings::read(Json::object()).supported);
  EXPECT_FALSE(CurrencySettings::read(Json::object({{"definition", Json::object()}})).revision);
  // The text "4" is not converted to a number, and it does not raise an error either.
  EXPECT_FALSE(CurrencySettings::read(Json::object({{"revision", "4"}})).revision);
  EXPECT_FALSE(CurrencySettings::read(Json::object({{"market", Json::object()}})).observedAt);

  // A fractional amount of minor units is refused, not rounded, and a currency has to be a text.
  const std::vector<std::pair<const char*, Json>> replies{
      {"no amount", Json::object({{"currency", "EUR"}})},
      {"a decimal amount", Json::object({{"amountMinor", 1.5}, {"currency", "EUR"}})},
      {"a number currency", Json::object({{"amountMinor", 150}, {"currency", 978}})},
      {"a list", Json::array()}};
  for (const auto& [name, reply] : replies) {
    SCOPED_TRACE(name);
    EXPECT_THROW(readCurrencyPreview(reply), kit::FormatError);
  }
}

// The digits come from the reply and not from the market: 1234 with exponent 3 is 1.234, and a
// reply without an exponent gets two digits.
TEST(CurrencyPolicy, APreviewShowsItsOwnDigits) {
  const auto shown = [](Json reply) {
    const CurrencyPreview preview = readCurrencyPreview(reply);
    return kit::intl::formatAmount(preview.amount, "en", kOfferNumberShown) + " " + preview.currency;
  };
  EXPECT_EQ(shown(Json::object({{"amountMinor", 2345}, {"currency", "EUR"}})), "23.45 EUR");
  EXPECT_EQ(shown(Json::object({{"amountMinor", 3500}, {"currency", "JPY"}, {"exponent", 0}})), "3,500 JPY");
  EXPECT_EQ(shown(Json::object({{"amountMinor", 1234}, {"currency", "KWD"}, {"exponent", 3}})), "1.234 KWD");
  const CurrencyPreview preview = readCurrencyPreview(
      Json::object({{"amountMinor", 2345},
                    {"currency", "EUR"},
                    {"currencyConversion", Json::object({{"date", "2026-12-28"}, {"rate", 0.2345}})}}));
  EXPECT_EQ(preview.rateDate, "2026-12-28");
  // The rate arrives as a JSON number and is kept as text, so the comparison also covers its exact
  // digits.
  EXPECT_EQ(preview.rate, "0.2345");
}

}  // namespace
}  // namespace talvaris::platform_pricing
