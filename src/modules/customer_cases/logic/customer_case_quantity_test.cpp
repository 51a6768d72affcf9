// The order quantity of a case: decimals with a comma or a point, a unit, and the forms refused.
#include "src/modules/customer_cases/logic/customer_case_quantity.h"

#include <gtest/gtest.h>

#include <string>

namespace talvaris::customer_cases {
namespace {

// Runs readCaseQuantity over a table of field pairs, each with the normalised amount expected or
// none for a refusal.
TEST(CaseQuantity, AcceptsPositiveDecimalsWithAUnit) {
  struct Row {
    const char* quantity;
    const char* unit;
    std::optional<std::string> sent;
  };
  // The rows sit on both sides of the limits: 12 whole digits pass and 13 fail, 6 decimals pass
  // and 7 fail. Signs and exponents are refused, as is a field filled without the other.
  const Row rows[] = {{" 2,5 ", "kg", "2.5"},
                      {"", "", ""},
                      {"0", "kg", std::nullopt},
                      {"0,000", "kg", std::nullopt},
                      {"1.1234567", "kg", std::nullopt},
                      {"1.123456", "kg", "1.123456"},
                      {"1234567890123", "kg", std::nullopt},
                      {"123456789012", "kg", "123456789012"},
                      {"3", " ", std::nullopt},
                      {"", "kg", std::nullopt},
                      {"-1", "kg", std::nullopt},
                      {"1e3", "kg", std::nullopt}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.quantity) + "|" + row.unit);
    const std::optional<CaseQuantity> read = readCaseQuantity(row.quantity, row.unit);
    // Compared first, because the amounts can be compared only when both sides hold one; two blank
    // fields give a value with an empty amount, not a refusal.
    EXPECT_EQ(read.has_value(), row.sent.has_value());
    if (read && row.sent) {
      EXPECT_EQ(read->quantity, *row.sent);
    }
  }
}

}  // namespace
}  // namespace talvaris::customer_cases
