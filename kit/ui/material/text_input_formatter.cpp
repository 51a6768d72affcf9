// The standard input formatters.
#include "kit/ui/material/text_input_formatter.h"

#include <algorithm>

#include "kit/text/case_mapping.h"
#include "kit/text/utf8.h"

namespace kit::ui::material {

namespace {

// Decodes one code point at `i` and advances `i`. An ill-formed sequence (a stray continuation byte, a
// missing one, an overlong form, a surrogate, anything above U+10FFFF) gives U+FFFD for its first byte
// alone, so that no filter can take its bytes for the character they would be without their checks.
char32_t decodeAt(const std::string& s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 1) {
    ++i;
    return b;
  }
  if (len == 0 || i + len > s.size()) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = b & (0xFF >> (len + 1));
  for (int k = 1; k < len; ++k) {
    auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return U'\uFFFD';
  }
  i += len;
  return cp;
}

// Keeps the code points of `v.text` that `keep` accepts; the cursor moves with the kept text before it.
TextEditingValue filter(const TextEditingValue& v, const std::function<bool(char32_t)>& keep) {
  TextEditingValue out;
  int cursor = std::max(v.selectionBase, v.selectionExtent);
  int newCursor = 0;
  std::size_t i = 0;
  while (i < v.text.size()) {
    std::size_t start = i;
    char32_t cp = decodeAt(v.text, i);
    if (keep(cp)) out.text.append(v.text, start, i - start);
    if (static_cast<int>(i) <= cursor) newCursor = static_cast<int>(out.text.size());
  }
  out.selectionBase = out.selectionExtent = newCursor;
  return out;
}

}  // namespace

namespace formatters {

TextInputFormatter digitsOnly() {
  return allow([](char32_t c) { return c >= U'0' && c <= U'9'; });
}

TextInputFormatter allow(std::function<bool(char32_t)> allowed) {
  return [allowed = std::move(allowed)](const TextEditingValue&, const TextEditingValue& v) {
    return filter(v, allowed);
  };
}

TextInputFormatter decimal(char separator, std::optional<int> maxDecimals, bool allowNegative) {
  return [=](const TextEditingValue& oldValue, const TextEditingValue& v) {
    char other = separator == ',' ? '.' : ',';
    TextEditingValue out = v;
    std::replace(out.text.begin(), out.text.end(), other, separator);
    bool seenSeparator = false;
    int decimals = 0;
    for (std::size_t i = 0; i < out.text.size(); ++i) {
      char c = out.text[i];
      bool ok = (c >= '0' && c <= '9') || (c == '-' && allowNegative && i == 0) ||
                (c == separator && !seenSeparator);
      if (!ok) return oldValue;
      if (c == separator) {
        seenSeparator = true;
      } else if (seenSeparator && ++decimals > maxDecimals.value_or(decimals)) {
        return oldValue;
      }
    }
    return out;
  };
}

TextInputFormatter upperCase() {
  return [](const TextEditingValue&, const TextEditingValue& v) {
    TextEditingValue out = v;
    out.text = kit::text::toUpper(v.text);
    if (out.text.size() != v.text.size()) {
      int n = static_cast<int>(out.text.size());
      out.selectionBase = out.selectionExtent = n;
    }
    return out;
  };
}

TextInputFormatter lengthLimit(int maxLength) {
  return [maxLength](const TextEditingValue& oldValue, const TextEditingValue& v) {
    if (maxLength < 0 || kit::text::utf16Length(v.text) <= static_cast<std::size_t>(maxLength)) return v;
    // A character typed at the limit is refused; a longer paste is cut.
    if (kit::text::utf16Length(oldValue.text) == static_cast<std::size_t>(maxLength)) return oldValue;
    TextEditingValue out;
    out.text = kit::text::truncateUtf16(v.text, static_cast<std::size_t>(maxLength));
    out.selectionBase = out.selectionExtent = static_cast<int>(out.text.size());
    return out;
  };
}

}  // namespace formatters
}  // namespace kit::ui::material
