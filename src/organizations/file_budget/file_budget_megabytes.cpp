// Exact megabyte conversion.
#include "src/organizations/file_budget/file_budget_megabytes.h"

#include "kit/text/trim.h"
#include "src/organizations/file_budget/organization_file_budget.h"

namespace talvaris {
namespace {

// True for empty text, so callers test for emptiness themselves. Signs, inner spaces and exponents
// fail here.
bool allDigits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> megabytesToBytes(const std::string& text) {
  std::string value(kit::text::trim(text));
  for (char& c : value) {
    if (c == ',') c = '.';
  }
  // Only the first separator splits the text; a second one lands in the decimals and fails the
  // digit test, so "1,000.5" is refused.
  const std::size_t point = value.find('.');
  const std::string whole = value.substr(0, point);
  const std::string decimals = point == std::string::npos ? std::string() : value.substr(point + 1);
  if (whole.empty() || whole.size() > 10 || !allDigits(whole)) return std::nullopt;
  if (point != std::string::npos && (decimals.empty() || decimals.size() > 6 || !allDigits(decimals))) {
    return std::nullopt;
  }
  // Ten whole digits give less than 10^16, so the sum fits 64 bits before the range check.
  // Decimals are padded on the right: "1.5" gives 1000000 + 500000.
  const std::int64_t bytes = std::stoll(whole) * 1000000 + std::stoll((decimals + "000000").substr(0, 6));
  if (bytes <= 0 || bytes > kMaxSafeInteger) return std::nullopt;
  return bytes;
}

std::string bytesToMegabytes(std::int64_t bytes) {
  std::string remainder = std::to_string(bytes % 1000000);
  // Restores leading zeros: a remainder of 1 becomes "000001", while 500000 is later cut to "5".
  remainder.insert(0, 6 - remainder.size(), '0');
  while (!remainder.empty() && remainder.back() == '0') remainder.pop_back();
  std::string text = std::to_string(bytes / 1000000);
  if (!remainder.empty()) text += "." + remainder;
  return text;
}

}  // namespace talvaris
