// The backend's refusal codes of a discount command and the DiscountStrings key each is told with. The
// stand-in backend refuses with these same codes, so the table is the contract between the two.
//
//   std::string_view key = talvaris::discountRefusalTextKey(error.code());  // "conflict" for "40001"
#pragma once

#include <string_view>

namespace talvaris {

struct DiscountRefusal {
  std::string_view code;
  std::string_view textKey;
};

inline constexpr DiscountRefusal kDiscountRefusals[] = {
    {"40001", "conflict"},      // the discount's revision moved on
    {"42501", "accessDenied"},  // not a platform operator, or the step-up grant does not match
    {"P1791", "unsupported"},   // the backend refuses the discount's terms
};

// Any other code leaves the write unconfirmed.
inline constexpr std::string_view kDiscountWriteUnconfirmed = "writeUnconfirmed";

inline constexpr std::string_view discountRefusalTextKey(std::string_view code) {
  for (const DiscountRefusal& refusal : kDiscountRefusals)
    if (refusal.code == code) return refusal.textKey;
  return kDiscountWriteUnconfirmed;
}

}  // namespace talvaris
