// The commerce readers of reply amounts: numbers and numeric text, currencies, minor units by exponent, and
// the price, yearly price and receipt rows, each none for what it cannot read.
#include "src/modules/commerce/data/commerce_amounts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "kit/core/errors.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// "none" or "<amount> <code>/<digits>" (a decimal keeps no trailing zeros: 12.50 reads as 12.5).
std::string described(const std::optional<CommerceAmount>& amount) {
  // Puts amount, code and digits into one string, so that a single comparison checks all three and
  // a failure prints them readably. The digits are the currency's own, not the exponent an amount
  // was scaled by.
  if (!amount) return "none";
  return amount->amount.toString() + " " + std::string(amount->currency.code()) + "/" +
         std::to_string(amount->currency.digits());
}

// Builds the expected string. The number passes through Decimal as well, so both sides are written
// the same way and "12.50" would equal "12.5".
std::string value(const char* decimal, const char* code, int digits) {
  return kit::Decimal::parse(decimal).toString() + " " + code + "/" + std::to_string(digits);
}

// Runs a table of replies through commerceAmount. The rows with a result cover the accepted kinds
// of number; the others make either the amount or the currency unreadable and expect none.
TEST(CommerceAmountReader, ReadsAnAmountAsTheReplyWroteIt) {
  struct Case {
    const char* name;
    Json amount;
    Json currency;
    std::string read;
  };
  // Some rows mark a border. The largest unsigned value does not fit a signed integer and must
  // still come out exact; "XQQ" passes on its form alone, with 2 digits; "Infinity" is text that a
  // lenient number parser might take, and "12,5" must not turn into 125 or 12.5.
  const std::vector<Case> cases = {
      {"numeric text", Json("12.50"), Json("PLN"), value("12.5", "PLN", 2)},
      {"a real", Json(12.5), Json("PLN"), value("12.5", "PLN", 2)},
      {"an integer in JPY", Json(1500), Json("JPY"), value("1500", "JPY", 0)},
      {"three digits", Json("1.234"), Json("BHD"), value("1.234", "BHD", 3)},
      {"negative", Json(-0.01), Json("EUR"), value("-0.01", "EUR", 2)},
      {"negative text", Json("-0.01"), Json("EUR"), value("-0.01", "EUR", 2)},
      {"huge", Json("999999999.99"), Json("PLN"), value("999999999.99", "PLN", 2)},
      {"largest unsigned", Json(std::numeric_limits<std::uint64_t>::max()), Json("USD"),
       value("18446744073709551615", "USD", 2)},
      {"text with spaces", Json(" 7 "), Json("PLN"), value("7", "PLN", 2)},
      {"a code ICU does not know", Json(5), Json("XQQ"), value("5", "XQQ", 2)},
      {"no currency", Json(12), Json(), "none"},
      {"empty currency", Json(12), Json(""), "none"},
      {"currency not a code", Json(12), Json("zł"), "none"},
      {"currency of another kind", Json(12), Json(985), "none"},
      {"null amount", Json(), Json("PLN"), "none"},
      {"not a number", Json("twelve"), Json("PLN"), "none"},
      {"a decimal comma", Json("12,5"), Json("PLN"), "none"},
      {"infinite", Json(std::numeric_limits<double>::infinity()), Json("PLN"), "none"},
      {"infinite text", Json("Infinity"), Json("PLN"), "none"},
      {"a list", Json::array({1}), Json("PLN"), "none"},
      {"true", Json(true), Json("PLN"), "none"},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message. EXPECT_EQ lets the loop go on, so without the name
    // it would be unclear which of the rows failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(described(commerceAmount(c.amount, c.currency)), c.read);
  }
}

// Runs catalogAmount over the choice between the row's exponent and the currency's digits.
TEST(CommerceAmountReader, DividesMinorUnitsByTheRowsExponentElseTheCurrencysDigits) {
  struct Case {
    const char* name;
    Json minor;
    Json currency;
    Json exponent;
    std::string read;
  };
  // The same 12345 shows the choice: no exponent gives 123.45 in PLN, 12345 in JPY and 12.345 in
  // BHD, while exponent 0 in EUR gives 12345. Exponents 19 and "2" are ignored in favour of the
  // currency. The largest signed integer checks that scaling loses no digit, which a double would.
  // The number written as text is none here, though commerceAmount accepts such text.
  const std::vector<Case> cases = {
      {"PLN by its digits", Json(12345), Json("PLN"), Json(), value("123.45", "PLN", 2)},
      {"JPY by its digits", Json(12345), Json("JPY"), Json(), value("12345", "JPY", 0)},
      {"BHD by its digits", Json(12345), Json("BHD"), Json(), value("12.345", "BHD", 3)},
      {"exponent 0 in EUR", Json(12345), Json("EUR"), Json(0), value("12345", "EUR", 2)},
      {"exponent 2 in JPY", Json(12345), Json("JPY"), Json(2), value("123.45", "JPY", 0)},
      {"exponent out of range", Json(12345), Json("PLN"), Json(19), value("123.45", "PLN", 2)},
      {"exponent as text", Json(12345), Json("JPY"), Json("2"), value("12345", "JPY", 0)},
      {"negative", Json(-1), Json("PLN"), Json(), value("-0.01", "PLN", 2)},
      {"huge", Json(99999999999), Json("PLN"), Json(), value("999999999.99", "PLN", 2)},
      {"largest integer", Json(std::numeric_limits<std::int64_t>::max()), Json("PLN"), Json(),
       value("92233720368547758.07", "PLN", 2)},
      {"minor units as text", Json("12345"), Json("PLN"), Json(), "none"},
      {"no currency", Json(12345), Json(), Json(), "none"},
      {"not a number", Json::object(), Json("PLN"), Json(), "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(described(catalogAmount(c.minor, c.currency, c.exponent)), c.read);
  }
}

// Covers the readers that take a whole row, where the choice of field matters as well as the
// number.
TEST(CommerceAmountReader, ReadsPriceRowsYearlyPricesAndReceipts) {
  EXPECT_EQ(described(catalogPriceAmount(Json{{"amountMinor", 9900}, {"currencyExponent", 2}}, Json("PLN"))),
            value("99", "PLN", 2));
  // currencyExponent before exponent; a null one gives way to the exponent.
  EXPECT_EQ(described(catalogPriceAmount(
                Json{{"amountMinor", 9900}, {"currencyExponent", 0}, {"exponent", 2}}, Json("PLN"))),
            value("9900", "PLN", 2));
  // The amount would be 0.99 if the null exponent led straight to the currency's 2 digits; 99
  // shows that the row's `exponent` of 0 was used.
  EXPECT_EQ(described(catalogPriceAmount(
                Json{{"amountMinor", 99}, {"currencyExponent", Json()}, {"exponent", 0}}, Json("PLN"))),
            value("99", "PLN", 2));
  // Minor units as text are refused for a price row too.
  EXPECT_EQ(described(catalogPriceAmount(Json{{"amountMinor", "99"}}, Json("PLN"))), "none");

  // The EUR row comes first to show that rows of another currency are skipped, and PLN is listed
  // twice to show that the first match is taken: 99000 gives 990, where the last row would give
  // 0.01.
  const Json definition{{"annualPrices", Json::array({Json{{"currency", "EUR"}, {"amountMinor", 100}},
                                                      Json{{"currency", "PLN"}, {"amountMinor", 99000}},
                                                      Json{{"currency", "PLN"}, {"amountMinor", 1}}})}};
  const std::optional<CatalogAnnualPrice> annual = catalogAnnualPrice(definition, Json("PLN"));
  // ASSERT and not EXPECT, because the next line reads through the optional and must not run when
  // it is empty.
  ASSERT_TRUE(annual.has_value());
  EXPECT_EQ(described(annual->amount), value("990", "PLN", 2));
  // No row for the currency: the outer optional is empty.
  EXPECT_FALSE(catalogAnnualPrice(definition, Json("JPY")).has_value());
  // A row that exists but has an unreadable amount: the outer optional is set and the inner one is
  // none. This keeps "no yearly price" apart from "a yearly price that cannot be shown".
  const std::optional<CatalogAnnualPrice> unreadable = catalogAnnualPrice(
      Json{{"annualPrices", Json::array({Json{{"currency", "PLN"}, {"amountMinor", "x"}}})}}, Json("PLN"));
  ASSERT_TRUE(unreadable.has_value());
  EXPECT_EQ(described(unreadable->amount), "none");
  // Text in place of the list throws, unlike an unreadable amount, which is none.
  EXPECT_THROW(catalogAnnualPrice(Json{{"annualPrices", Json("PLN")}}, Json("PLN")), kit::FormatError);

  // A receipt's amount is numeric text in the main unit, so 49.90 is not divided by 100. Without a
  // currency the same amount is none.
  EXPECT_EQ(described(commerceReceiptAmount(Json{{"amount", "49.90"}, {"currency", "PLN"}})),
            value("49.9", "PLN", 2));
  EXPECT_EQ(described(commerceReceiptAmount(Json{{"amount", "49.90"}})), "none");
}

}  // namespace
}  // namespace talvaris::commerce
