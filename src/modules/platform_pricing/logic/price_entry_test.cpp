// The price entry: what a stored price opens as, the price input's checks in their order, and the live
// preview's integer amounts.
#include "src/modules/platform_pricing/logic/price_entry.h"

#include <gtest/gtest.h>

namespace talvaris::platform_pricing {
namespace {

using kit::Json;

// Checks the price entry from typed texts to sent integers, from stored maps to opened texts, and
// from texts to preview amounts. The helper builds a PLN entry as if a user had filled it in, and
// the cases vary one property of it at a time where they can. Refusals are compared by key and
// field, because callers use both to place the message. The expected amounts are minor units, so
// 12300 stands for 123.00.
PriceEntry typed(const char* amount, const char* rate, const char* basis = "gross", bool exempt = false) {
  PriceEntry entry = PriceEntry::pln();
  entry.amount = amount;
  entry.rate = rate;
  entry.basis = basis;
  entry.taxExempt = exempt;
  return entry;
}

// Accepted and refused inputs share one table: a null `key` marks a row that must pass, and for
// the refused rows the two numbers are unused.
TEST(PriceEntry, TheInputSendsMinorUnitsAndBasisPointsOrRefusesTheField) {
  struct Row {
    const char* name;
    PriceEntry entry;
    bool allowZero;
    std::int64_t entered;
    std::int64_t rate;
    const char* key;  // the refusal, none when accepted
    const char* field;
  };
  // Amount and rate are valid in both special entries, so the currency or the basis is the only
  // possible reason for their refusal.
  PriceEntry euro = typed("10", "23");
  euro.currency = "EUR";
  PriceEntry noBasis = typed("10", "23");
  noBasis.basis.reset();
  // The rate rows cover both sides of the limit: "100" gives 10000 basis points and passes,
  // "100.01" gives 10001 and fails the range check, while "1000" already fails the text pattern
  // and so carries a different key.
  const std::vector<Row> rows{
      {"23 %", typed("100", "23"), false, 10000, 2300, nullptr, nullptr},
      {"100 %", typed("100", "100"), false, 10000, 10000, nullptr, nullptr},
      {"8,5 %", typed("100", "8,5"), false, 10000, 850, nullptr, nullptr},
      {"stored 23.00", typed("1", "23.00"), false, 100, 2300, nullptr, nullptr},
      {"100.01 %", typed("100", "100.01"), false, 0, 0, "priceRateInvalid", "taxRate"},
      {"1000 %", typed("100", "1000"), false, 0, 0, "priceRateRequired", "taxRate"},
      {"23.456 %", typed("100", "23.456"), false, 0, 0, "priceRateRequired", "taxRate"},
      {"no rate", typed("100", ""), false, 0, 0, "priceRateRequired", "taxRate"},
      {"exempt, the hidden rate ignored", typed("100", "abc", "net", true), false, 10000, 0, nullptr,
       nullptr},
      {"12,5", typed("12,5", "23"), false, 1250, 2300, nullptr, nullptr},
      {"three decimals", typed("12.505", "23"), false, 0, 0, "priceAmountInvalid", "amount"},
      {"a blank inside", typed("12 5", "23"), false, 0, 0, "priceAmountInvalid", "amount"},
      {"zero", typed("0", "23"), false, 0, 0, "priceAmountInvalid", "amount"},
      {"zero allowed", typed("0", "23"), true, 0, 2300, nullptr, nullptr},
      {"above the limit", typed("999999999", "23"), false, 0, 0, "priceAmountInvalid", "amount"},
      {"another currency first", euro, false, 0, 0, "priceCurrencyRequired", "currencies"},
      {"no basis", noBasis, false, 0, 0, "priceBasisRequired", "basis"},
  };
  // Each row is copied because `priceInput` takes a mutable entry and writes a refusal into it.
  for (Row row : rows) {
    // Names the row in the output of a failing expectation, as all rows run through the same
    // lines.
    SCOPED_TRACE(row.name);
    if (row.key == nullptr) {
      const Json input = priceInput(row.entry, row.allowZero);
      EXPECT_EQ(input["currency"], Json("PLN"));
      EXPECT_EQ(input["priceInput"]["enteredMinor"], Json(row.entered));
      EXPECT_EQ(input["priceInput"]["rateBasisPoints"], Json(row.rate));
      EXPECT_EQ(input["priceInput"]["taxExempt"], Json(row.entry.taxExempt));
      EXPECT_FALSE(row.entry.error.has_value());
      continue;
    }
    try {
      priceInput(row.entry, row.allowZero);
      // Reached only if nothing was thrown; it records a failure and lets the remaining rows run.
      ADD_FAILURE() << "accepted";
    } catch (const commerce::PriceFieldError& error) {
      EXPECT_EQ(error.key(), row.key);
      EXPECT_EQ(error.field(), row.field);
      // An assertion and not an expectation, since the next line dereferences the optional.
      ASSERT_TRUE(row.entry.error.has_value());  // kept for the entry control
      EXPECT_EQ(row.entry.error->field(), row.field);
    }
  }
}

// The three behaviours share the same stored amounts, 123.00 gross, 100.00 net and 23.00 tax, so
// the differences in the opened entry come from `taxBehavior` alone.
TEST(PriceEntry, StoredPricesWithoutABasisOpenAsNetGrossOrExempt) {
  const auto stored = [](const char* behavior) {
    // The calculation has a rate but neither a basis nor an entered amount, which leaves the basis
    // unset until `deriveBasis` runs and makes the gross amount the entered one.
    return Json::object({{"currency", "PLN"},
                         {"amountMinor", 12300},
                         {"netAmountMinor", 10000},
                         {"taxAmountMinor", 2300},
                         {"taxBehavior", behavior},
                         {"taxCalculation", Json::object({{"rateBasisPoints", 2300}})}});
  };
  PriceEntry exclusive = PriceEntry::from(stored("exclusive"));
  exclusive.deriveBasis();
  EXPECT_EQ(exclusive.basis, "net");
  // The net amount replaces the gross "123.00" that `from` had entered.
  EXPECT_EQ(exclusive.amount, "100.00");
  EXPECT_EQ(exclusive.rate, "23.00");
  PriceEntry inclusive = PriceEntry::from(stored("inclusive"));
  inclusive.deriveBasis();
  EXPECT_EQ(inclusive.basis, "gross");
  // The gross amount stays as `from` entered it, since only a net basis replaces the text.
  EXPECT_EQ(inclusive.amount, "123.00");
  PriceEntry exempt = PriceEntry::from(stored("not_applicable"));
  exempt.deriveBasis();
  EXPECT_EQ(exempt.basis, "gross");
  EXPECT_TRUE(exempt.taxExempt);
  // The stored 2300 basis points first open as "23.00"; the exemption then overwrites that text.
  EXPECT_EQ(exempt.rate, "0");
  // A stored basis wins over a contradicting tax behaviour: "exclusive" would give net, yet gross
  // is kept, and so is the entered 500 as "5.00".
  PriceEntry withBasis = PriceEntry::from(
      Json::object({{"currency", "PLN"},
                    {"taxBehavior", "exclusive"},
                    {"taxCalculation", Json::object({{"basis", "gross"}, {"enteredMinor", 500}})}}));
  withBasis.deriveBasis();
  EXPECT_EQ(withBasis.basis, "gross");
  EXPECT_EQ(withBasis.amount, "5.00");
}

TEST(PriceEntry, ThePreviewIsExactAndOnlyForACompleteEntry) {
  // Joins net, tax and gross into one string, so a single comparison covers all three amounts and
  // "none" stands for an entry without a preview.
  const auto preview = [](PriceEntry entry, bool allowZero = false) {
    std::optional<PricePreview> p = pricePreview(entry, allowZero);
    return p ? std::to_string(*p->net.minorInt64()) + "/" + std::to_string(*p->tax.minorInt64()) + "/" +
                   std::to_string(*p->gross.minorInt64())
             : std::string("none");
  };
  // From a gross 12300 at 23 % the net is 12300 / 1.23 = 10000; from a net 10000 in the next case
  // the tax of 2300 is added, and both reach the same triple.
  EXPECT_EQ(preview(typed("123", "23", "gross")), "10000/2300/12300");
  EXPECT_EQ(preview(typed("100", "23", "net")), "10000/2300/12300");
  EXPECT_EQ(preview(typed("12,5", "0", "gross")), "1250/0/1250");
  // The rate text "23" is still present but has no effect on an exempt entry: net equals gross.
  EXPECT_EQ(preview(typed("50", "23", "gross", true)), "5000/0/5000");
  EXPECT_EQ(preview(typed("0", "23")), "none");
  EXPECT_EQ(preview(typed("0", "23"), true), "0/0/0");
  // 101 % is 10100 basis points, above the limit of 10000, so the refusal turns into no preview.
  EXPECT_EQ(preview(typed("10", "101")), "none");
  EXPECT_EQ(preview(typed("10", "23.456")), "none");
  PriceEntry noBasis = typed("10", "23");
  noBasis.basis.reset();
  EXPECT_EQ(preview(noBasis), "none");
}

}  // namespace
}  // namespace talvaris::platform_pricing
