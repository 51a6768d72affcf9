// The DXF count check before libdxflib reads a drawing.
#include "localbackend/areas/dxf_counts.h"

#include <dxflib/dl_codes.h>

#include <cstdint>
#include <string>

namespace talvaris::localbackend {
namespace {

// The smallest group that can carry one counted item: "10\n0\n" less its last byte.
constexpr std::uint64_t kItemBytes = 4;

std::string_view stripped(std::string_view line) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!line.empty() && space(line.front())) line.remove_prefix(1);
  while (!line.empty() && space(line.back())) line.remove_suffix(1);
  return line;
}

// The leading integer of a value as the library reads it (sign, digits, anything after ignored); past
// the 64-bit range it stays at its maximum.
std::int64_t leadingInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value =
        value > (INT64_MAX - 9) / 10 ? static_cast<std::uint64_t>(INT64_MAX) : value * 10 + (text[i] - '0');
  }
  return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

bool counted(std::string_view entity, std::int64_t code) {
  if (entity == "LWPOLYLINE") return code == 90;
  if (entity == "SPLINE") return code == 72 || code == 73 || code == 74;
  if (entity == "LEADER") return code == 76;
  return false;
}

}  // namespace

bool dxfCountsFit(std::string_view bytes) {
  std::string entity;
  std::int64_t code = -1;
  bool atValue = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.size() >= DL_DXF_MAXLINE) return false;
    if (!atValue) {
      code = leadingInteger(stripped(line));
      atValue = true;
      continue;
    }
    atValue = false;
    const std::string_view value = stripped(line);
    if (code == 0) {
      entity = std::string(value);
    } else if (counted(entity, code)) {
      const std::uint64_t rest = start >= bytes.size() ? 0 : bytes.size() - start;
      const std::int64_t count = leadingInteger(value);
      if (count > 0 && static_cast<std::uint64_t>(count) > rest / kItemBytes) return false;
    }
  }
  return true;
}

}  // namespace talvaris::localbackend
