// Cost ids, categories, currency digits and the amount and date conversions.
#include "src/modules/costs/model/cost_values.h"

#include <cstdio>

#include "kit/core/errors.h"
#include "kit/money/money.h"
#include "kit/text/trim.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::costs {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::int64_t powerOfTen(int digits) {
  std::int64_t value = 1;
  for (int i = 0; i < digits; ++i) value *= 10;
  return value;
}

}  // namespace

bool isCostUuid(std::string_view text) {
  return projects::isProjectUuid(text);
}

bool isCostNamespace(std::string_view text) {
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
  return category == CostCategory::material ? "material" : "labour";
}

CostCategory parseCostCategory(const kit::Json& value) {
  if (value.isString()) {
    for (CostCategory category : kCostCategories) {
      if (wireValue(category) == value.asString()) return category;
    }
  }
  throw kit::FormatError("Invalid cost category");
}

int costCurrencyDigits(std::string_view currency) {
  if (!isCostCurrency(currency)) throw kit::FormatError("Invalid cost currency");
  return kit::currencyDigits(currency);
}

std::string costAmountInput(std::int64_t amountMinor, std::string_view currency) {
  const int digits = costCurrencyDigits(currency);
  if (digits == 0) return std::to_string(amountMinor);
  const std::int64_t unit = powerOfTen(digits);
  std::string fraction = std::to_string(amountMinor % unit);
  if (fraction.front() == '-') fraction.erase(0, 1);
  std::string whole = std::to_string(amountMinor / unit);
  if (amountMinor < 0 && whole == "0") whole = "-0";
  return whole + "." + std::string(static_cast<std::size_t>(digits) - fraction.size(), '0') + fraction;
}

std::int64_t parseCostMinor(std::string_view text, std::string_view currency) {
  const int digits = costCurrencyDigits(currency);
  const std::string_view trimmed = kit::text::trim(text);
  std::size_t separator = std::string_view::npos;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    if (isDigit(c)) continue;
    if ((c == '.' || c == ',') && separator == std::string_view::npos) {
      separator = i;
      continue;
    }
    throw kit::FormatError("Invalid cost amount");
  }
  const std::string_view whole = trimmed.substr(0, separator);
  const std::string_view fraction =
      separator == std::string_view::npos ? std::string_view() : trimmed.substr(separator + 1);
  if (whole.empty() || (separator != std::string_view::npos && fraction.empty()))
    throw kit::FormatError("Invalid cost amount");
  if (fraction.size() > static_cast<std::size_t>(digits)) throw kit::FormatError("Invalid cost precision");
  // Leading zeros carry no value; past the range's 12 whole digits (less the fraction's) nothing fits.
  const std::size_t firstDigit = whole.find_first_not_of('0');
  const std::string_view significant = firstDigit == std::string_view::npos ? "" : whole.substr(firstDigit);
  if (significant.size() > 12) throw kit::FormatError("Invalid cost range");
  std::int64_t value = 0;
  for (char c : significant) value = value * 10 + (c - '0');
  const std::int64_t unit = powerOfTen(digits);
  if (value > kCostMaxMinor / unit) throw kit::FormatError("Invalid cost range");
  value *= unit;
  std::int64_t minor = 0;
  for (int i = 0; i < digits; ++i)
    minor = minor * 10 +
            (static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)] - '0' : 0);
  value += minor;
  if (value < 1 || value > kCostMaxMinor) throw kit::FormatError("Invalid cost range");
  return value;
}

kit::Date costDate(const kit::Json& value) {
  if (value.isString()) {
    const std::string_view text = value.asString();
    bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (std::size_t i = 0; shaped && i < text.size(); ++i) {
      if (i != 4 && i != 7 && !isDigit(text[i])) shaped = false;
    }
    if (shaped) {
      const auto number = [&text](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
        return n;
      };
      const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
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
