// The counts of a text and the checks of the tool's input and output.
#include "src/tools/reference_text_statistics/text_statistics.h"

#include "kit/json/readers.h"
#include "kit/text/utf8.h"

namespace talvaris::reference_text_statistics {

namespace {

enum class Space : unsigned char { none, split, trimOnly };

constexpr std::array<Space, 128> asciiSpaces() {
  std::array<Space, 128> table{};
  for (unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) table[c] = Space::split;
  return table;
}
constexpr std::array<Space, 128> kAsciiSpaces = asciiSpaces();

// Per ASCII byte: 1 for the split set, 2 for CR, 4 for LF.
constexpr std::array<unsigned char, 128> asciiBits() {
  std::array<unsigned char, 128> table{};
  for (unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) table[c] = 1;
  table['\r'] |= 2;
  table['\n'] |= 4;
  return table;
}
constexpr std::array<unsigned char, 128> kAsciiBits = asciiBits();

// Per byte: true for the lead bytes of the multi-byte white space (U+0085, U+00A0, U+1680, U+2000-U+205F,
// U+3000, U+FEFF); every other sequence is a word character.
constexpr std::array<bool, 256> maySpaceLeads() {
  std::array<bool, 256> table{};
  for (unsigned char lead : {0xC2, 0xE1, 0xE2, 0xE3, 0xEF}) table[lead] = true;
  return table;
}
constexpr std::array<bool, 256> kMaySpaceLead = maySpaceLeads();

constexpr Space spaceOf(char32_t cp) {
  if (cp < 128) return kAsciiSpaces[cp];
  if (cp > 0x3000) return cp == 0xFEFF ? Space::split : Space::none;
  if (cp < 0x1680) return cp == 0x85 ? Space::trimOnly : cp == 0xA0 ? Space::split : Space::none;
  if (cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
      cp == 0x205F || cp == 0x3000)
    return Space::split;
  return Space::none;
}

// The length of the well-formed multi-byte sequence at p (lead byte at least 0x80), or 0: no overlong forms,
// no surrogates, nothing above U+10FFFF.
inline std::size_t multiByteLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char b = p[0];
  const auto continues = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  if (b < 0xC2) return 0;
  if (b <= 0xDF) return end - p >= 2 && continues(p[1]) ? 2 : 0;
  if (b <= 0xEF) {
    if (end - p < 3) return 0;
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    return p[1] >= low && p[1] <= high && continues(p[2]) ? 3 : 0;
  }
  if (b <= 0xF4) {
    if (end - p < 4) return 0;
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    return p[1] >= low && p[1] <= high && continues(p[2]) && continues(p[3]) ? 4 : 0;
  }
  return 0;
}

// multiByteLength where at least four bytes remain.
inline std::size_t multiByteLengthWithin(const unsigned char* p) {
  const unsigned char b = p[0];
  if (b >= 0xC2 && b <= 0xDF) return (p[1] & 0xC0) == 0x80 ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    return p[1] >= low && p[1] <= high && (p[2] & 0xC0) == 0x80 ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    return p[1] >= low && p[1] <= high && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80 ? 4 : 0;
  }
  return 0;
}

// The code point of a well-formed multi-byte sequence of `length` bytes.
inline char32_t multiByteCodePoint(const unsigned char* p, std::size_t length) {
  if (length == 2) return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if (length == 3) return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
         (p[3] & 0x3F);
}

// The length of the well-formed UTF-8 sequence at p (lead byte at least 0x80) and its code point, or 0.
inline std::size_t decodeMultiByte(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const std::size_t length = multiByteLength(p, end);
  if (length != 0) cp = multiByteCodePoint(p, length);
  return length;
}

// One pass over the code points; `visit(codePoint, utf8Length)` for each, U+FFFD for an ill-formed part (its
// extent as kit::text reads it).
template <class Visit>
inline void forEachCodePoint(std::string_view text, Visit&& visit) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = begin + text.size();
  for (const unsigned char* p = begin; p < end;) {
    if (*p < 0x80) {
      visit(static_cast<char32_t>(*p), 1);
      ++p;
      continue;
    }
    char32_t cp = 0;
    if (const std::size_t length = decodeMultiByte(p, end, cp)) {
      visit(cp, static_cast<std::int64_t>(length));
      p += length;
      continue;
    }
    const kit::text::Utf8Sequence sequence =
        kit::text::utf8SequenceAt(text, static_cast<std::size_t>(p - begin));
    visit(char32_t{0xFFFD}, 3);
    p += sequence.length;
  }
}

ToolValidationIssue issue(const char* code, std::optional<std::string> field = std::nullopt) {
  return ToolValidationIssue{code, std::move(field)};
}

// Well-formed text without U+0085: the words are the runs outside the split set, the bytes the text's
// size; none for any other text.
std::optional<TextStatistics> countPlainText(std::string_view text) {
  std::int64_t characters = 0, words = 0, breaks = 0;
  bool afterSplit = true, afterCr = false;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    // A run of ASCII characters.
    const unsigned char* run = p;
    while (p < end && *p < 0x80) {
      const unsigned char bits = kAsciiBits[*p];
      const bool split = (bits & 1) != 0;
      breaks += ((bits & 2) != 0) | ((bits & 4) != 0 && !afterCr);
      afterCr = (bits & 2) != 0;
      words += afterSplit && !split;
      afterSplit = split;
      ++p;
    }
    characters += p - run;
    // A run of multi-byte characters.
    while (p < end && *p >= 0x80) {
      const std::size_t length = end - p >= 4 ? multiByteLengthWithin(p) : multiByteLength(p, end);
      if (length == 0) return std::nullopt;
      bool split = false;
      if (kMaySpaceLead[*p]) {
        const Space space = spaceOf(multiByteCodePoint(p, length));
        if (space == Space::trimOnly) return std::nullopt;
        split = space == Space::split;
      }
      afterCr = false;
      p += length;
      ++characters;
      words += afterSplit && !split;
      afterSplit = split;
    }
  }
  return TextStatistics{.characters = characters,
                        .words = words,
                        .lines = breaks + 1,
                        .utf8Bytes = static_cast<std::int64_t>(text.size())};
}

}  // namespace

TextStatistics countTextStatistics(std::string_view text) {
  if (std::optional<TextStatistics> plain = countPlainText(text)) return *plain;
  // Words: runs of characters outside the split set. A run of nothing but U+0085 is trimmed away when no
  // other character stands before it, or after it (those after the last word wait in `pending`).
  TextStatistics out;
  bool inRun = false, runHasWord = false, seenWord = false, afterCr = false;
  std::int64_t pending = 0, breaks = 0;
  forEachCodePoint(text, [&](char32_t cp, std::int64_t length) {
    ++out.characters;
    out.utf8Bytes += length;
    if (cp == '\r' || (cp == '\n' && !afterCr)) ++breaks;
    afterCr = cp == '\r';
    const Space space = spaceOf(cp);
    if (space != Space::split) {
      inRun = true;
      runHasWord = runHasWord || space == Space::none;
      return;
    }
    if (!inRun) return;
    if (runHasWord) {
      out.words += pending + 1;
      pending = 0;
      seenWord = true;
    } else if (seenWord) {
      ++pending;
    }
    inRun = runHasWord = false;
  });
  if (inRun && runHasWord) out.words += pending + 1;
  out.lines = breaks + 1;
  return out;
}

bool isBlankText(std::string_view text) {
  bool blank = true;
  forEachCodePoint(text, [&blank](char32_t cp, std::int64_t) {
    if (spaceOf(cp) == Space::none) blank = false;
  });
  return blank;
}

std::optional<ToolValidationIssue> referenceInputIssue(const kit::Json& input) {
  if (!input.isObject() || input.size() != 1 || input.members()[0].key != "text")
    return issue("reference.input.exact_object");
  const kit::Json& text = input.members()[0].value;
  if (!text.isString()) return issue("reference.input.text_type", "text");
  if (isBlankText(text.asString())) return issue("reference.input.text_empty", "text");
  return std::nullopt;
}

std::optional<ToolValidationIssue> referenceOutputIssue(const kit::Json& output) {
  if (!output.isObject() || output.size() != kReferenceOutputMembers.size())
    return issue("reference.output.shape");
  for (std::string_view member : kReferenceOutputMembers) {
    if (!output.contains(member)) return issue("reference.output.shape");
  }
  for (std::string_view member : kReferenceOutputMembers) {
    const kit::Json& value = output[member];
    // Any integer but a negative one (one past the int64 range is not negative).
    if (!value.isInteger() || kit::json::intIfWithin(value, kit::json::kIntMin, -1))
      return issue("reference.output.integer", std::string(member));
  }
  return std::nullopt;
}

kit::Json referenceOutput(const TextStatistics& statistics) {
  return kit::JsonObjectBuilder()
      .set("characterCount", statistics.characters)
      .set("wordCount", statistics.words)
      .set("lineCount", statistics.lines)
      .set("utf8ByteCount", statistics.utf8Bytes)
      .build();
}

}  // namespace talvaris::reference_text_statistics
