// The quantity of a case's order form, validated: a decimal of up to 12 digits and 6 decimals (a comma
// taken for the point), not zero, with a unit; both fields blank is no quantity.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvaris::customer_cases {

// The validated quantity of an order form ("" when both fields are blank), or none: "invalidQuantity".
struct CaseQuantity {
  std::string quantity;
  std::string unit;
};
std::optional<CaseQuantity> readCaseQuantity(std::string_view quantity, std::string_view unit);

}  // namespace talvaris::customer_cases
