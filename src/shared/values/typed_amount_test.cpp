/*
 * Runs typedAmount over a table of typed texts and compares each result by its decimal text, with
 * nullopt standing for a text that must be refused.
 */
#include "src/shared/values/typed_amount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(TypedAmount, ReadsWhatAFieldHoldsExactlyOrNothing) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::string> amount;
  };
  const Case cases[] = {
      {"decimal comma", " 12,5 ", "12.5"},
      {"decimal point", "12.50", "12.5"},
      {"zero", "0", "0"},
      {"negative, for the field's own rule to refuse", "-1", "-1"},
      {"fifteen digits", "1234567890123.45", "1234567890123.45"},
      {"sixteen digits a JSON number would change", "12345678901234.56", std::nullopt},
      {"letters", "12zł", std::nullopt},
      {"empty", "", std::nullopt},
      {"grouping", "1 234", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<kit::Decimal> amount = talvaris::typedAmount(c.text);
    // Stops the test at the first case where only one side has a value, so the dereference of
    // c.amount below never meets an empty optional.
    ASSERT_EQ(amount.has_value(), c.amount.has_value());
    if (amount) {
      // Compared as text, which also fixes the printed form: "12.50" has to come out as "12.5".
      EXPECT_EQ(amount->toString(), *c.amount);
    }
  }
}

}  // namespace
