// Exact material quantities: the backend reader, the typed-input reader and the arithmetic.
#include "src/modules/project_finance/model/material_quantity.h"

#include <gtest/gtest.h>

#include "kit/json/testing/reply_checks.h"

namespace talvaris::project_finance {
namespace {

using kit::Json;
using kit::testing::failureOf;

// Goes through the backend reader, so the texts in the arithmetic tests must be canonical; "1.50"
// would throw.
MaterialQuantity q(const char* text) {
  return MaterialQuantity::read(Json(text));
}

TEST(MaterialQuantity, BackendTextsMustBeCanonical) {
  struct Row {
    const char* name;
    Json value;
    const char* canonical;
    const char* failure;
  };
  // The failures follow the reader's order: kind, form, range, canonical text. "0.0000001"
  // therefore fails on its form, while "0.0" is well formed and fails when compared with its
  // canonical text "0".
  const Row rows[] = {
      {"fraction", Json("1.5"), "1.5", ""},
      {"whole", Json("1"), "1", ""},
      {"zero", Json("0"), "0", ""},
      {"millionth", Json("0.000123"), "0.000123", ""},
      {"64 integer digits", Json(std::string(64, '9')), "", ""},
      {"trailing zero", Json("1.50"), "", "Canonical decimal text required"},
      {"leading zero", Json("01"), "", "Canonical decimal text required"},
      {"zero with fraction", Json("0.0"), "", "Canonical decimal text required"},
      {"point without fraction", Json("1."), "", "Invalid material quantity"},
      {"seven fraction digits", Json("0.0000001"), "", "Invalid material quantity"},
      {"a number", Json(1), "", "Decimal text required"},
      {"65 integer digits", Json("1" + std::string(64, '0')), "", "Material quantity exceeds range"},
      {"negative", Json("-1"), "", "Invalid material quantity"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MaterialQuantity read;
    EXPECT_EQ(failureOf([&] { read = MaterialQuantity::read(row.value); }), row.failure);
    // An empty canonical column means there is no text to compare. That covers the refused rows
    // and also the 64-digit row, which just has to be accepted.
    if (*row.canonical) EXPECT_EQ(read.canonical(), row.canonical);
  }
}

TEST(MaterialQuantity, TypedInput) {
  struct Row {
    const char* name;
    const char* text;
    QuantityInputRules rules;
    const char* canonical;
    const char* failure;
  };
  // Blanks, a comma and surplus zeros are accepted here although the backend reader refuses them.
  // "000000000000001" has 15 characters but one significant digit, so it stays under the limit of
  // twelve. "3.000" passes as whole pieces because the rule looks at the value, not at whether a
  // point was typed.
  const Row rows[] = {
      {"comma with blanks", "  1,5 ", {}, "1.5", ""},
      {"six fraction digits", "0.000001", {}, "0.000001", ""},
      {"trailing zeros dropped", "2.500", {}, "2.5", ""},
      {"leading zeros do not count", "000000000000001", {}, "1", ""},
      {"twelve integer digits", "999999999999.999999", {}, "999999999999.999999", ""},
      {"seven fraction digits", "1.1234567", {}, "", "Invalid material quantity"},
      {"minus", "-1", {}, "", "Invalid material quantity"},
      {"exponent", "1e3", {}, "", "Invalid material quantity"},
      {"empty", "  ", {}, "", "Invalid material quantity"},
      {"two separators", "1,5,0", {}, "", "Invalid material quantity"},
      {"thirteen integer digits", "1000000000000", {}, "", "Material quantity exceeds range"},
      {"zero refused", "0", {}, "", "Invalid material quantity"},
      {"zero allowed", "0,0", {.allowZero = true}, "0", ""},
      {"fraction of pieces", "2,5", {.whole = true}, "", "Invalid material quantity"},
      {"whole pieces", "3.000", {.whole = true}, "3", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MaterialQuantity typed;
    // failureOf gives an empty text when nothing is thrown, so the same comparison serves the
    // accepted and the refused rows.
    EXPECT_EQ(failureOf([&] { typed = MaterialQuantity::parseInput(row.text, row.rules); }), row.failure);
    if (*row.canonical) EXPECT_EQ(typed.canonical(), row.canonical);
  }
  // Leading zeros do not count against the digits, but the 80-character limit holds.
  EXPECT_EQ(MaterialQuantity::parseInput(std::string(79, '0') + "1").canonical(), "1");
  // With 81 characters the text is refused for its length, before its zeros are stripped, so the
  // message is the one for form and not the one for range.
  EXPECT_EQ(failureOf([] { (void)MaterialQuantity::parseInput(std::string(80, '0') + "1"); }),
            "Invalid material quantity");
}

TEST(MaterialQuantity, ExactArithmeticAndOrder) {
  // 100000 + 200000 millionths is exactly 300000; the same sum in binary floating point misses
  // 0.3.
  EXPECT_EQ(q("0.1") + q("0.2"), q("0.3"));
  EXPECT_EQ(q("5") - q("1.5"), q("3.5"));
  EXPECT_EQ(failureOf([] { (void)(q("5") - q("7")); }), "Negative quantity");
  EXPECT_EQ(q("5").subtractFloorZero(q("7")), MaterialQuantity::zero());
  EXPECT_EQ(q("7").subtractFloorZero(q("5")), q("2"));
  EXPECT_LT(q("0.999999"), q("1"));
  EXPECT_TRUE(q("2").isWhole());
  EXPECT_FALSE(q("2.000001").isWhole());
  // The count 123400000 has nine digits, less six for the fraction. 0.5 is 500000, padded to seven
  // digits, so it still counts one integer digit.
  EXPECT_EQ(q("123.4").integerDigits(), 3u);
  EXPECT_EQ(q("0.5").integerDigits(), 1u);
  const std::string big = std::string(60, '9') + ".5";
  // The carry runs through sixty nines into a 61st digit, which neither a 64-bit integer nor a
  // double could hold exactly.
  EXPECT_EQ((q(big.c_str()) + q("0.5")).canonical(), "1" + std::string(60, '0'));
}

}  // namespace
}  // namespace talvaris::project_finance
