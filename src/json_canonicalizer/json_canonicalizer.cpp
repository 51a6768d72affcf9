// The RFC 8785 canonicalizer: an iterative walk with an explicit stack, so deep nesting cannot overflow the
// call stack.
#include "src/json_canonicalizer/json_canonicalizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <system_error>

namespace talvaris {

namespace {

void appendEcmaScriptNumber(std::string& out, double value);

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
    // Up to 2^53 every integer is a double whose ECMAScript text is its decimal digits.
    if (i >= -9007199254740992 && i <= 9007199254740992) {
      char buffer[24];
      out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, i).ptr);
      return;
    }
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
  appendEcmaScriptNumber(out, d);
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
  const kit::Json* container = nullptr;
  std::size_t position = 0;
  // For a map: its members, sorted by the UTF-16 code units of their names.
  std::vector<const kit::Json::object_t::value_type*> members;
};

// UTF-8 byte order is code-point order, which differs from UTF-16 order only between U+E000..U+FFFF and the
// supplementary planes; names without bytes from 0xEE up sort correctly as bytes.
bool needsUtf16Order(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0xEE) return true;
  }
  return false;
}

void sortMembers(std::vector<const kit::Json::object_t::value_type*>& members, std::u16string& a,
                 std::u16string& b) {
  bool utf16 = false;
  for (const auto* member : members) utf16 = utf16 || needsUtf16Order(member->first);
  if (!utf16) {
    std::sort(members.begin(), members.end(),
              [](const auto* x, const auto* y) { return x->first < y->first; });
    return;
  }
  // Names were checked as UTF-8 before sorting.
  std::sort(members.begin(), members.end(), [&](const auto* x, const auto* y) {
    toUtf16(x->first, a);
    toUtf16(y->first, b);
    return a < b;
  });
}

// The path of the current value: one segment per open container.
std::vector<std::string> pathOf(const std::vector<Frame>& stack, std::size_t depth) {
  std::vector<std::string> path;
  for (std::size_t i = 0; i < depth; ++i) {
    const Frame& frame = stack[i];
    if (frame.container->is_array()) {
      path.push_back(std::to_string(frame.position));
    } else {
      path.push_back(frame.members[frame.position]->first);
    }
  }
  return path;
}

}  // namespace

JsonCanonicalizationException::JsonCanonicalizationException(std::string message, std::string pointer)
    : kit::FormatError("JsonCanonicalizationException: " + message + " at " +
                       (pointer.empty() ? "<root>" : pointer)),
      message_(std::move(message)),
      pointer_(std::move(pointer)) {}

namespace {

// Appends the ECMAScript Number-to-String text of a finite double, without heap allocation.
void appendEcmaScriptNumber(std::string& out, double value) {
  if (value == 0) {
    out += '0';
    return;
  }
  // Shortest round-trip digits in the form d[.ddd]e±x.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const char* p = buffer;
  const char* end = result.ptr;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[20];
  int k = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  int exponent = 0;
  ++p;  // 'e'
  const bool negative = *p == '-';
  for (++p; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (negative) exponent = -exponent;

  const int n = exponent + 1;  // position of the decimal point relative to the digits
  if (k <= n && n <= 21) {
    out.append(digits, static_cast<std::size_t>(k));
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits + n, static_cast<std::size_t>(k - n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits, static_cast<std::size_t>(k));
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(k - 1));
    }
    out += 'e';
    out += n - 1 < 0 ? '-' : '+';
    char exp[8];
    out.append(exp, std::to_chars(exp, exp + sizeof exp, std::abs(n - 1)).ptr);
  }
}

}  // namespace

std::string ecmaScriptNumberText(double value) {
  std::string out;
  appendEcmaScriptNumber(out, value);
  return out;
}

namespace {

// The walk. With `consume`, the text is handed over in pieces of about `kChunk` bytes and `out` is reused.
constexpr std::size_t kChunk = 64 * 1024;

void canonicalizeInto(const kit::Json& root, std::string& out,
                      const std::function<void(std::string_view)>* consume) {
  using T = kit::Json::value_t;
  // Frames are reused as the walk goes up and down, so their member lists keep their capacity.
  std::vector<Frame> stack;
  std::size_t depth = 0;
  std::u16string scratch, other;
  const std::vector<std::string> noPath;

  auto failHere = [&](const std::string& message) -> void {
    throw JsonCanonicalizationException(message, pointerOf(pathOf(stack, depth)));
  };
  auto writeName = [&](const std::string& name) {
    if (isPlainAscii(name)) {
      out += '"';
      out += name;
      out += '"';
    } else {
      toUtf16(name, scratch);
      try {
        writeString(out, scratch, noPath);
      } catch (const JsonCanonicalizationException& e) {
        failHere(e.message());
      }
    }
    out += ':';
  };

  const kit::Json* current = &root;
  while (true) {
    bool descended = false;
    try {
      switch (current->type()) {
        case T::null:
          out += "null";
          break;
        case T::boolean:
          out += current->get<bool>() ? "true" : "false";
          break;
        case T::string:
          writeText(out, current->get_ref<const std::string&>(), scratch, noPath);
          break;
        case T::number_integer:
        case T::number_unsigned:
        case T::number_float:
          writeNumber(out, *current, noPath);
          break;
        case T::array:
        case T::object: {
          const bool isArray = current->is_array();
          out += isArray ? '[' : '{';
          if (current->empty()) {
            out += isArray ? ']' : '}';
            break;
          }
          if (stack.size() == depth) stack.emplace_back();
          Frame& frame = stack[depth];
          frame.container = current;
          frame.position = 0;
          frame.members.clear();
          if (!isArray) {
            const auto& object = current->get_ref<const kit::Json::object_t&>();
            for (const auto& member : object) {
              if (!isPlainAscii(member.first) && !toUtf16(member.first, scratch)) {
                frame.members.push_back(&member);
                frame.position = frame.members.size() - 1;
                ++depth;
                failHere("string is not valid UTF-8");
              }
              frame.members.push_back(&member);
            }
            sortMembers(frame.members, scratch, other);
          }
          ++depth;
          if (isArray) {
            current = &(*current)[0];
          } else {
            writeName(frame.members[0]->first);
            current = &frame.members[0]->second;
          }
          descended = true;
          break;
        }
        default:
          throw JsonCanonicalizationException(std::string("unsupported type ") + typeName(*current), "");
      }
    } catch (const JsonCanonicalizationException& e) {
      // Scalars fail without a path; give them the current one.
      if (!e.pointer().empty() || depth == 0) throw;
      failHere(e.message());
    }
    if (consume != nullptr && out.size() >= kChunk) {
      (*consume)(out);
      out.clear();
    }
    if (descended) continue;

    // Close finished containers and move to the next sibling.
    bool next = false;
    while (depth > 0) {
      Frame& top = stack[depth - 1];
      const bool isArray = top.container->is_array();
      const std::size_t size = isArray ? top.container->size() : top.members.size();
      if (++top.position < size) {
        out += ',';
        if (isArray) {
          current = &(*top.container)[top.position];
        } else {
          writeName(top.members[top.position]->first);
          current = &top.members[top.position]->second;
        }
        next = true;
        break;
      }
      out += isArray ? ']' : '}';
      --depth;
    }
    if (!next) {
      if (consume != nullptr && !out.empty()) {
        (*consume)(out);
        out.clear();
      }
      return;
    }
  }
}

}  // namespace

std::string canonicalize(const kit::Json& value) {
  std::string out;
  canonicalizeInto(value, out, nullptr);
  return out;
}

void canonicalizeInPieces(const kit::Json& value, const std::function<void(std::string_view)>& consume) {
  std::string buffer;
  buffer.reserve(kChunk + 256);
  canonicalizeInto(value, buffer, &consume);
}

std::vector<std::uint8_t> canonicalizeUtf8(const kit::Json& value) {
  const std::string text = canonicalize(value);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace talvaris
