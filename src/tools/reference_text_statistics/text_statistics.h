// The text-statistics tool's logic: the counts of a text in one pass (code points, words split at the
// ECMAScript white-space set, lines over CR LF / CR / LF, UTF-8 bytes), and the checks of its run input
// {"text"} and output {"characterCount", "wordCount", "lineCount", "utf8ByteCount"}.
//
//   TextStatistics s = countTextStatistics("a\r\nb\rc\n");   // 7 characters, 3 words, 4 lines, 7 bytes
//   std::optional<ToolValidationIssue> issue = referenceInputIssue(input);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::reference_text_statistics {

struct TextStatistics {
  std::int64_t characters = 0;
  std::int64_t words = 0;
  std::int64_t lines = 0;
  std::int64_t utf8Bytes = 0;
  friend bool operator==(const TextStatistics&, const TextStatistics&) = default;
};

// The output members in their order.
inline constexpr std::array<std::string_view, 4> kReferenceOutputMembers{"characterCount", "wordCount",
                                                                         "lineCount", "utf8ByteCount"};

// Words are split at tab, LF, VT, FF, CR, space, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000 and U+FEFF; the ends are trimmed of those and U+0085. An ill-formed byte sequence counts as
// the one U+FFFD that replaces it (one character, three bytes).
TextStatistics countTextStatistics(std::string_view text);

// Whether the text holds nothing but the trimmed white space (or nothing).
bool isBlankText(std::string_view text);

// The first issue of a run input: "reference.input.exact_object" (not exactly {"text"}),
// "reference.input.text_type" (not a string), "reference.input.text_empty" (blank); none when valid.
std::optional<ToolValidationIssue> referenceInputIssue(const kit::Json& input);

// The first issue of an output: "reference.output.shape" (not exactly the four members),
// "reference.output.integer" naming the first member that is not a non-negative integer; none when valid.
std::optional<ToolValidationIssue> referenceOutputIssue(const kit::Json& output);

// The output object of the counts, members in their order.
kit::Json referenceOutput(const TextStatistics& statistics);

}  // namespace talvaris::reference_text_statistics
