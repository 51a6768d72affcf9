// The typed whole number: digits only between blanks, within the digit limit.
#include "kit/text/whole_number.h"

#include <gtest/gtest.h>

namespace kit::text {
namespace {

TEST(TypedWholeNumber, DigitsOnlyBetweenBlanks) {
  EXPECT_EQ(typedWholeNumber("14"), 14);
  EXPECT_EQ(typedWholeNumber(" 007 "), 7);
  EXPECT_EQ(typedWholeNumber("0"), 0);
  for (const char* refused : {"", " ", "-3", "+5", "1.5", "1,5", "1e3", "12 000", "abc", "١٢"}) {
    EXPECT_EQ(typedWholeNumber(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(typedWholeNumber("123456789"), 123456789);
  EXPECT_EQ(typedWholeNumber("1234567890"), std::nullopt) << "past the default nine digits";
  EXPECT_EQ(typedWholeNumber("999999999999999999", 30), 999999999999999999) << "never past 18";
  EXPECT_EQ(typedWholeNumber("1000000000000000000", 30), std::nullopt);
}

}  // namespace
}  // namespace kit::text
