// The typed whole number: digits only between blanks, within the digit limit; the signed one with one sign.
#include "kit/text/whole_number.h"

#include <gtest/gtest.h>

namespace kit::text {
namespace {

// Compares both readers' results with a number or with nullopt: accepted forms, refused forms, and
// the digit limit from both sides. The refused texts share one assertion in a loop, so each is
// streamed into the failure message.
TEST(TypedWholeNumber, DigitsOnlyBetweenBlanks) {
  EXPECT_EQ(typedWholeNumber("14"), 14);
  EXPECT_EQ(typedWholeNumber(" 007 "), 7);
  EXPECT_EQ(typedWholeNumber("0"), 0);
  // The last text is made of Arabic-Indic digits, whose UTF-8 bytes all lie outside '0' to '9'.
  for (const char* refused : {"", " ", "-3", "+5", "1.5", "1,5", "1e3", "12 000", "abc", "١٢"}) {
    EXPECT_EQ(typedWholeNumber(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(typedWholeNumber("123456789"), 123456789);
  EXPECT_EQ(typedWholeNumber("1234567890"), std::nullopt) << "past the default nine digits";
  EXPECT_EQ(typedWholeNumber("999999999999999999", 30), 999999999999999999) << "never past 18";
  EXPECT_EQ(typedWholeNumber("1000000000000000000", 30), std::nullopt);
}

TEST(TypedWholeNumber, TheSignedReaderTakesOneSign) {
  EXPECT_EQ(typedSignedWholeNumber(" -3 "), -3);
  EXPECT_EQ(typedSignedWholeNumber("+5"), 5);
  EXPECT_EQ(typedSignedWholeNumber("14"), 14);
  // An integer has no negative zero, so the sign leaves no trace.
  EXPECT_EQ(typedSignedWholeNumber("-0"), 0);
  for (const char* refused : {"", "-", "+", "--3", "+-3", "- 3", "3-", "1.5", "1e3", "abc"}) {
    EXPECT_EQ(typedSignedWholeNumber(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(typedSignedWholeNumber("-123456789"), -123456789) << "the sign is no digit";
  EXPECT_EQ(typedSignedWholeNumber("-1234567890"), std::nullopt);
  // 19 characters but 18 digits, so it just fits; the limit of 30 is cut to 18 here as well.
  EXPECT_EQ(typedSignedWholeNumber("-999999999999999999", 30), -999999999999999999);
}

}  // namespace
}  // namespace kit::text
