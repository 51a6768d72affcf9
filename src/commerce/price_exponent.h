// The decimal places prices and discount amounts are stored and typed with: whole yen, hundredths of
// every other currency (HUF, KRW and KWD included, whatever their own minor unit).
//
//   int places = talvaris::priceExponent("JPY");  // 0
#pragma once

#include <string_view>

namespace talvaris {

// 0 for "JPY", 2 for any other code (a malformed one too).
constexpr int priceExponent(std::string_view currency) {
  return currency == "JPY" ? 0 : 2;
}

}  // namespace talvaris
