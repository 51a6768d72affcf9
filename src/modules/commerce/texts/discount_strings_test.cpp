// The discount texts by locale, and a key outside the table failing loudly.
#include "src/modules/commerce/texts/discount_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::commerce {
namespace {

// Reads real rows of the table through the public class, so a changed translation of these two
// keys fails here as well as a wrong language choice.
TEST(DiscountStrings, SpeaksTheLocalesLanguage) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  // Covers a bare code, codes with a region, and "fr", which falls back to the English column.
  const std::vector<Case> cases = {{"pl", "Do zapłaty"},
                                   {"pl-PL", "Do zapłaty"},
                                   {"de-AT", "Zu zahlen"},
                                   {"fr", "Total to pay"},
                                   {"en", "Total to pay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(DiscountStrings(c.locale).text("finalPrice"), c.expected);
  }
  EXPECT_EQ(DiscountStrings("pl").text("optionalCode"), "Masz kod rabatowy? (opcjonalnie)");
}

TEST(DiscountStrings, AKeyOutsideTheTableFails) {
  // The cast discards the returned view, since the throw is what counts.
  EXPECT_THROW((void)DiscountStrings("en").text("noSuchKey"), kit::ArgumentError);
}

}  // namespace
}  // namespace talvaris::commerce
