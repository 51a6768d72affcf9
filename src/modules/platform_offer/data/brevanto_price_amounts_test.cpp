// The price variant's amounts: the listed amount strictly, the entered amount only as an integer, both in
// hundredths.
#include "src/modules/platform_offer/data/brevanto_price_amounts.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;

// Runs one table of JSON objects through both amount readers and compares the results as fixed
// two-place texts. Each row carries both expectations, so a reader that took the other one's
// member would fail on the rows where the two differ. An empty expectation means a throw for the
// listed amount and no value for the entered one.
TEST(BrevantoPriceAmounts, ReadHundredthsOfTheirOwnMember) {
  struct Case {
    const char* name;
    Json value;
    std::optional<std::string> listed;   // none: refused
    std::optional<std::string> entered;  // none: not read
  };
  const std::vector<Case> cases = {
      {"whole", Json{{"amountMinor", 19900}, {"enteredMinor", 12050}}, "199.00", "120.50"},
      {"cents", Json{{"amountMinor", 5}, {"enteredMinor", 1}}, "0.05", "0.01"},
      {"negative", Json{{"amountMinor", -1}, {"enteredMinor", -250}}, "-0.01", "-2.50"},
      {"large", Json{{"amountMinor", 99999999999}, {"enteredMinor", 0}}, "999999999.99", "0.00"},
      {"no entered amount", Json{{"amountMinor", 100}}, "1.00", std::nullopt},
      {"texts", Json{{"amountMinor", "100"}, {"enteredMinor", "100"}}, std::nullopt, std::nullopt},
      {"reals", Json{{"amountMinor", 1.5}, {"enteredMinor", 1.5}}, std::nullopt, std::nullopt},
      {"nulls", Json{{"amountMinor", nullptr}, {"enteredMinor", nullptr}}, std::nullopt, std::nullopt},
      {"the other member only", Json{{"enteredMinor", 100}}, std::nullopt, "1.00"},
  };
  for (const Case& c : cases) {
    // All rows share the same assertions, so the row's name is what tells a failure apart.
    SCOPED_TRACE(c.name);
    if (c.listed) {
      EXPECT_EQ(brevantoPriceAmount(c.value).fixedText(2), *c.listed);
    } else {
      EXPECT_THROW((void)brevantoPriceAmount(c.value), kit::FormatError);
    }
    const std::optional<kit::Decimal> entered = brevantoEnteredAmount(c.value);
    // Comparing optionals checks presence and text at once: the text "100" must give no value, not
    // 1.00.
    EXPECT_EQ(entered ? std::optional<std::string>(entered->fixedText(2)) : std::nullopt, c.entered);
  }
}

}  // namespace
}  // namespace talvaris::platform_offer
