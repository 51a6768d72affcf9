// The RFC 8785 canonicalizer: an iterative walk with an explicit stack, so deep nesting cannot overflow the
// call stack.
#include "src/json_canonicalizer/json_canonicalizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace talvaris {

namespace {

constexpr const char* kLoneSurrogate = "string contains a lone UTF-16 surrogate";

std::string pointerOf(const std::vector<std::string>& segments) {
  std::string pointer;
  for (const std::string& segment : segments) {
    pointer += '/';
    for (char c : segment) {
      if (c == '~') {
        pointer += "~0";
      } else if (c == '/') {
        pointer += "~1";
      } else {
        pointer += c;
      }
    }
  }
  return pointer;
}

[[noreturn]] void fail(const char* message, const std::vector<std::string>& path) {
  throw JsonCanonicalizationException(message, pointerOf(path));
}

// Decodes UTF-8 (accepting surrogates encoded on their own, as WTF-8 does) into UTF-16 code units.
// Returns false on bytes that are no UTF-8 at all.
bool toUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::uint32_t cp;
    std::size_t len;
    if (b0 < 0x80) {
      cp = b0;
      len = 1;
    } else if ((b0 & 0xE0) == 0xC0) {
      cp = b0 & 0x1F;
      len = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
      cp = b0 & 0x0F;
      len = 3;
    } else if ((b0 & 0xF8) == 0xF0) {
      cp = b0 & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF) return false;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return true;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isPlainAscii(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

// Writes `units` as a JSON string; fails on a lone surrogate.
void writeString(std::string& out, const std::u16string& units, const std::vector<std::string>& path) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const std::size_t n = units.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = units[i];
    switch (u) {
      case 0x08:
        out += "\\b";
        continue;
      case 0x09:
        out += "\\t";
        continue;
      case 0x0A:
        out += "\\n";
        continue;
      case 0x0C:
        out += "\\f";
        continue;
      case 0x0D:
        out += "\\r";
        continue;
      case 0x22:
        out += "\\\"";
        continue;
      case 0x5C:
        out += "\\\\";
        continue;
      default:
        break;
    }
    if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= n || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) fail(kLoneSurrogate, path);
      const std::uint32_t cp =
          0x10000 + ((static_cast<std::uint32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      appendUtf8(out, cp);
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      fail(kLoneSurrogate, path);
    } else {
      appendUtf8(out, u);
    }
  }
  out += '"';
}

void writeText(std::string& out, const std::string& text, std::u16string& scratch,
               const std::vector<std::string>& path) {
  if (isPlainAscii(text)) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  if (!toUtf16(text, scratch)) fail("string is not valid UTF-8", path);
  writeString(out, scratch, path);
}

void writeNumber(std::string& out, const kit::Json& value, const std::vector<std::string>& path) {
  using T = kit::Json::value_t;
  double d;
  if (value.type() == T::number_integer) {
    const std::int64_t i = value.get<std::int64_t>();
    d = static_cast<double>(i);
    // 2^63 is the one double a conversion can round up to that no int64 holds.
    if (d >= 9223372036854775808.0 || static_cast<std::int64_t>(d) != i) {
      fail("integer is not exactly representable as an IEEE-754 double", path);
    }
  } else if (value.type() == T::number_unsigned) {
    const std::uint64_t u = value.get<std::uint64_t>();
    d = static_cast<double>(u);
    if (d >= 18446744073709551616.0 || static_cast<std::uint64_t>(d) != u) {
      fail("integer is not exactly representable as an IEEE-754 double", path);
    }
  } else {
    d = value.get<double>();
    if (!std::isfinite(d)) fail("NaN and infinity are not JSON numbers", path);
  }
  out += ecmaScriptNumberText(d);
}

const char* typeName(const kit::Json& value) {
  switch (value.type()) {
    case kit::Json::value_t::binary:
      return "binary";
    case kit::Json::value_t::discarded:
      return "discarded";
    default:
      return value.type_name();
  }
}

struct Frame {
  const kit::Json* container;
  std::size_t position;
  // For a map: its members sorted by UTF-16 code units of the names.
  std::vector<std::pair<std::u16string, const kit::Json::object_t::value_type*>> members;
};

}  // namespace

JsonCanonicalizationException::JsonCanonicalizationException(std::string message, std::string pointer)
    : kit::FormatError("JsonCanonicalizationException: " + message + " at " +
                       (pointer.empty() ? "<root>" : pointer)),
      message_(std::move(message)),
      pointer_(std::move(pointer)) {}

std::string ecmaScriptNumberText(double value) {
  if (value == 0) return "0";
  // Shortest round-trip digits in the form d[.ddd]e±x.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

  std::string out;
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point relative to the digits
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += (n - 1 < 0) ? '-' : '+';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

std::string canonicalize(const kit::Json& root) {
  using T = kit::Json::value_t;
  std::string out;
  std::vector<Frame> stack;
  std::vector<std::string> path;
  std::u16string scratch;

  const kit::Json* current = &root;
  while (true) {
    // Write the current value; a non-empty container opens a frame and descends.
    bool descended = false;
    switch (current->type()) {
      case T::null:
        out += "null";
        break;
      case T::boolean:
        out += current->get<bool>() ? "true" : "false";
        break;
      case T::string:
        writeText(out, current->get_ref<const std::string&>(), scratch, path);
        break;
      case T::number_integer:
      case T::number_unsigned:
      case T::number_float:
        writeNumber(out, *current, path);
        break;
      case T::array: {
        out += '[';
        if (current->empty()) {
          out += ']';
          break;
        }
        stack.push_back(Frame{current, 0, {}});
        path.push_back("0");
        current = &(*current)[0];
        descended = true;
        break;
      }
      case T::object: {
        out += '{';
        if (current->empty()) {
          out += '}';
          break;
        }
        Frame frame{current, 0, {}};
        const auto& object = current->get_ref<const kit::Json::object_t&>();
        frame.members.reserve(object.size());
        for (const auto& member : object) {
          std::u16string units;
          if (!toUtf16(member.first, units)) {
            path.push_back(member.first);
            fail("string is not valid UTF-8", path);
          }
          frame.members.emplace_back(std::move(units), &member);
        }
        std::sort(frame.members.begin(), frame.members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        path.push_back(frame.members[0].second->first);
        writeString(out, frame.members[0].first, path);
        out += ':';
        current = &frame.members[0].second->second;
        stack.push_back(std::move(frame));
        descended = true;
        break;
      }
      default: {
        fail((std::string("unsupported type ") + typeName(*current)).c_str(), path);
      }
    }
    if (descended) continue;

    // Close finished containers and move to the next sibling.
    bool next = false;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const bool isArray = top.container->is_array();
      const std::size_t size = isArray ? top.container->size() : top.members.size();
      path.pop_back();
      if (++top.position < size) {
        out += ',';
        if (isArray) {
          path.push_back(std::to_string(top.position));
          current = &(*top.container)[top.position];
        } else {
          const auto& member = top.members[top.position];
          path.push_back(member.second->first);
          writeString(out, member.first, path);
          out += ':';
          current = &member.second->second;
        }
        next = true;
        break;
      }
      out += isArray ? ']' : '}';
      stack.pop_back();
    }
    if (!next) return out;
  }
}

std::vector<std::uint8_t> canonicalizeUtf8(const kit::Json& value) {
  const std::string text = canonicalize(value);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace talvaris
