// The case quantity reader.
#include "src/modules/customer_cases/logic/customer_case_quantity.h"

#include <regex>

#include "kit/text/trim.h"

namespace talvaris::customer_cases {

// Trims both fields, turns commas into points and checks the amount's form, so " 2,5 " with "kg"
// gives "2.5" and "kg".
std::optional<CaseQuantity> readCaseQuantity(std::string_view quantity, std::string_view unit) {
  std::string amount(kit::text::trim(quantity));
  for (char& c : amount) {
    if (c == ',') c = '.';
  }
  const std::string unitText(kit::text::trim(unit));
  // Blank amount: valid only if the unit is blank too.
  if (amount.empty()) {
    if (!unitText.empty()) return std::nullopt;
    return CaseQuantity{};
  }
  static const std::regex form("^[0-9]{1,12}(\\.[0-9]{1,6})?$");
  if (!std::regex_match(amount, form) || unitText.empty()) return std::nullopt;
  // Catches zero in any spelling, such as "0.000".
  if (amount.find_first_not_of("0.") == std::string::npos) return std::nullopt;
  return CaseQuantity{amount, unitText};
}

}  // namespace talvaris::customer_cases
