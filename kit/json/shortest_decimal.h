// ShortestDecimal: the fewest decimal digits that read back as a double and where the decimal point goes
// among them, and appendDecimal, which lays them out plainly or with an exponent as a writer's
// DecimalLayout says (the JSON writer's and the ECMAScript number text differ only in their layouts).
//
//   kit::json::appendDecimal(out, kit::json::shortestDecimal(1250.5), kit::json::kJsonDecimalLayout);  //
//   "1250.5"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {
class Json;
}

namespace kit::json {

struct ShortestDecimal {
  bool negative = false;
  char digits[17] = {};  // no leading zero, except for the value 0 itself ("0")
  int count = 0;         // digits used
  // The decimal point stands after this many digits: 3 for 125.0 ("125"), 0 for 0.125, -2 for 0.00125;
  // above `count` for whole numbers with trailing zeros (1e20: "1", point after 21).
  int point = 0;
};

// For a finite value (-0 keeps its sign).
ShortestDecimal shortestDecimal(double value);
// The same digits read from libstdc++'s std::to_chars (slower; the subnormals take this road).
ShortestDecimal shortestDecimalByToChars(double value);

// Plain digits (zeros added as needed) while smallestPlainPoint < point <= largestPlainPoint, else one
// digit, the rest after a '.', and the exponent: "e+" or "e-" and at least minimumExponentDigits digits.
struct DecimalLayout {
  int largestPlainPoint;  // at most 24
  int smallestPlainPoint;
  std::string_view wholeSuffix;  // after a plain whole number
  int minimumExponentDigits;
};

// The JSON writer's numbers: 1250.0, 0.0001, 1e+16, 1e-05.
inline constexpr DecimalLayout kJsonDecimalLayout{15, -4, ".0", 2};
// ECMAScript's Number-to-String: 1250, 0.000001, 1e+21, 1e-7.
inline constexpr DecimalLayout kEcmaScriptDecimalLayout{21, -6, "", 1};

void appendDecimal(std::string& out, const ShortestDecimal& decimal, const DecimalLayout& layout);
// appendDecimal(out, shortestDecimal(value), layout) in one step, the digits kept in registers until
// they are laid out (the writers' road).
void appendShortestDecimal(std::string& out, double value, const DecimalLayout& layout);
// The same text written at `at`, which must have kDecimalRoom bytes of room (the text is shorter: the
// rest is scratch); returns its end.
inline constexpr std::size_t kDecimalRoom = 64;
char* writeShortestDecimal(char* at, double value, const DecimalLayout& layout);
// The same for a number value (a real, or an integer as its double), from what the direct parser kept of
// its literal: up to 15 significant digits, which are the shortest; of 16 or 17, the grid they stood on,
// where the shortest digits are looked for first.
char* writeShortestDecimal(char* at, const Json& number, const DecimalLayout& layout);

}  // namespace kit::json
