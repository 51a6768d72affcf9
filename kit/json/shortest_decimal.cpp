// The shortest round-trip digits from std::to_chars' scientific form d[.ddd]e±x, and their layouts.
#include "kit/json/shortest_decimal.h"

#include <charconv>
#include <cstdlib>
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
  if (decimal.negative) out += '-';
  const char* digits = decimal.digits;
  const int k = decimal.count;
  const int n = decimal.point;
  if (k <= n && n <= layout.largestPlainPoint) {
    out.append(digits, static_cast<std::size_t>(k));
    out.append(static_cast<std::size_t>(n - k), '0');
    out += layout.wholeSuffix;
  } else if (0 < n && n <= layout.largestPlainPoint) {
    out.append(digits, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits + n, static_cast<std::size_t>(k - n));
  } else if (layout.smallestPlainPoint < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits, static_cast<std::size_t>(k));
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(k - 1));
    }
    const int e = n - 1;
    out += e < 0 ? "e-" : "e+";
    char exp[8];
    const char* expEnd = std::to_chars(exp, exp + sizeof exp, std::abs(e)).ptr;
    for (auto written = expEnd - exp; written < layout.minimumExponentDigits; ++written) out += '0';
    out.append(exp, static_cast<std::size_t>(expEnd - exp));
  }
}

}  // namespace kit::json
