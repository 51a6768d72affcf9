// The shortest round-trip digits from std::to_chars' scientific form d[.ddd]e±x, and their layouts.
#include "kit/json/shortest_decimal.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace kit::json {

ShortestDecimal shortestDecimal(double value) {
  ShortestDecimal out;
  char buffer[40];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  if (*p == '-') {
    out.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') out.digits[out.count++] = *p;
  }
  int exponent = 0;
  ++p;  // 'e'
  const bool negativeExponent = *p == '-';
  for (++p; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  out.point = (negativeExponent ? -exponent : exponent) + 1;
  return out;
}

void appendDecimal(std::string& out, const ShortestDecimal& decimal, const DecimalLayout& layout) {
  // Laid out in a local buffer and appended once: the longest text is "-0." with 21 zeros and 17 digits.
  char buffer[64];
  char* p = buffer;
  if (decimal.negative) *p++ = '-';
  const char* digits = decimal.digits;
  const int k = decimal.count;
  const int n = decimal.point;
  auto copy = [&p](const char* from, int count) {
    std::memcpy(p, from, static_cast<std::size_t>(count));
    p += count;
  };
  auto zeros = [&p](int count) {
    std::memset(p, '0', static_cast<std::size_t>(count));
    p += count;
  };
  if (k <= n && n <= layout.largestPlainPoint) {
    copy(digits, k);
    zeros(n - k);
    copy(layout.wholeSuffix.data(), static_cast<int>(layout.wholeSuffix.size()));
  } else if (0 < n && n <= layout.largestPlainPoint) {
    copy(digits, n);
    *p++ = '.';
    copy(digits + n, k - n);
  } else if (layout.smallestPlainPoint < n && n <= 0) {
    *p++ = '0';
    *p++ = '.';
    zeros(-n);
    copy(digits, k);
  } else {
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      copy(digits + 1, k - 1);
    }
    const int e = n - 1;
    *p++ = 'e';
    *p++ = e < 0 ? '-' : '+';
    char exp[8];
    const char* expEnd = std::to_chars(exp, exp + sizeof exp, std::abs(e)).ptr;
    for (auto written = expEnd - exp; written < layout.minimumExponentDigits; ++written) *p++ = '0';
    copy(exp, static_cast<int>(expEnd - exp));
  }
  out.append(buffer, static_cast<std::size_t>(p - buffer));
}

}  // namespace kit::json
