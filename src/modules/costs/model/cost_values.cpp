// Cost ids, categories, currency digits and the amount and date conversions.
#include "src/modules/costs/model/cost_values.h"

#include <cstdio>

#include "kit/core/errors.h"
#include "kit/money/money.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::costs {
namespace {

// Compares with the ASCII digits directly, so the locale plays no part and a negative char is
// simply no digit.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Cost ids follow the project id rule by delegation, so a change to that rule changes which costs
// can be read.
bool isCostUuid(std::string_view text) {
  return projects::isProjectUuid(text);
}

bool isCostNamespace(std::string_view text) {
  // The empty test has to come first, because front() needs at least one character. The limit of
  // 80 includes the first letter.
  if (text.empty() || text.size() > 80 || text.front() < 'a' || text.front() > 'z') return false;
  for (char c : text.substr(1)) {
    if (!((c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '.')) return false;
  }
  return true;
}

bool isCostCurrency(std::string_view text) {
  return kit::isCurrencyCodeText(text);
}

std::string_view wireValue(CostCategory category) {
  // Everything but material comes out as "labour", so a category added to the enum needs its own
  // branch here.
  return category == CostCategory::material ? "material" : "labour";
}

CostCategory parseCostCategory(const kit::Json& value) {
  if (value.isString()) {
    // Matching against wireValue keeps reading and writing on one spelling. The comparison is
    // exact: "Labour" is refused.
    for (CostCategory category : kCostCategories) {
      if (wireValue(category) == value.asString()) return category;
    }
  }
  throw kit::FormatError("Invalid cost category");
}

int costCurrencyDigits(std::string_view currency) {
  return costCurrency(currency).digits();
}

kit::Currency costCurrency(std::string_view currency) {
  if (!isCostCurrency(currency)) throw kit::FormatError("Invalid cost currency");
  return kit::Currency::of(currency);
}

kit::Money costAmount(std::string_view text, std::string_view currency) {
  // Comes before the text is parsed, since the digits of the currency decide what the text means;
  // "x" with "pln" therefore reports the currency.
  const kit::Currency unit = costCurrency(currency);
  std::optional<std::int64_t> minor;
  try {
    minor = kit::Money::parseTyped(text, unit).minorInt64();
  } catch (const kit::AmountTextError& error) {
    if (error.fault() == kit::AmountTextFault::malformed) throw kit::FormatError("Invalid cost amount");
    if (error.fault() == kit::AmountTextFault::tooPrecise) throw kit::FormatError("Invalid cost precision");
    // Any fault other than a malformed or too precise text ends up as a range error, for example a
    // number of 26 digits.
    throw kit::FormatError("Invalid cost range");
  }
  // Zero is well formed, so "0.00" gets through the parser and is refused only here. An amount
  // without a 64-bit value counts as out of range too.
  if (!minor || *minor < 1 || *minor > kCostMaxMinor) throw kit::FormatError("Invalid cost range");
  return kit::Money::ofMinor(*minor, unit);
}

kit::Date costDate(const kit::Json& value) {
  if (value.isString()) {
    const std::string_view text = value.asString();
    // The length is tested first, so the reads at 4 and 7 stay inside the text.
    bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (std::size_t i = 0; shaped && i < text.size(); ++i) {
      if (i != 4 && i != 7 && !isDigit(text[i])) shaped = false;
    }
    if (shaped) {
      // Relies on the shape check above having found digits only. For "2026-11-04", number(5, 2)
      // takes 1, then 1 * 10 + 1 = 11.
      const auto number = [&text](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
        return n;
      };
      const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
      // The shape alone lets 2023-02-29 through; the calendar check turns it away before a Date is
      // built.
      if (kit::Date::isValid(year, month, day)) return kit::Date(year, month, day);
    }
  }
  throw kit::FormatError("Invalid cost date");
}

std::string costDateValue(const kit::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return text;
}

}  // namespace talvaris::costs
