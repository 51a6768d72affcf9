// The text-statistics tool's input from any bytes: the bytes themselves counted as a text, against a plain
// reference count over the repaired code points (U+FFFD for each ill-formed part), and, when they are JSON,
// the run input's check: a refusal is one of its three codes, and an accepted text has a word and counts
// into an output that the output check accepts.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "kit/text/utf8.h"
#include "src/tools/reference_text_statistics/text_statistics.h"

namespace {

using talvaris::fuzz::require;
namespace reference = talvaris::reference_text_statistics;

std::vector<char32_t> codePointsOf(const std::string& valid) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < valid.size();) {
    const kit::text::Utf8Sequence s = kit::text::utf8SequenceAt(valid, pos);
    out.push_back(s.codePoint);
    pos += s.length;
  }
  return out;
}

bool splits(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Trim, then split at runs: the words as the definition reads.
reference::TextStatistics plainCount(std::string_view bytes) {
  const std::string text = kit::text::sanitizeUtf8(bytes);
  const std::vector<char32_t> cps = codePointsOf(text);
  reference::TextStatistics out;
  out.characters = static_cast<std::int64_t>(cps.size());
  out.utf8Bytes = static_cast<std::int64_t>(text.size());
  std::size_t begin = 0, end = cps.size();
  while (begin < end && (splits(cps[begin]) || cps[begin] == 0x85)) ++begin;
  while (end > begin && (splits(cps[end - 1]) || cps[end - 1] == 0x85)) --end;
  if (begin < end) {
    out.words = 1;
    for (std::size_t i = begin; i < end; ++i) {
      if (splits(cps[i]) && !splits(cps[i - 1])) ++out.words;
    }
  }
  std::string normalized;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normalized += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalized += text[i];
    }
  }
  out.lines = 1;
  for (char c : normalized) out.lines += c == '\n';
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = talvaris::fuzz::asText(data, size);
  const reference::TextStatistics counted = reference::countTextStatistics(bytes);
  require(counted == plainCount(bytes), "the count is the plain count of the repaired text");
  require(reference::isBlankText(bytes) == (counted.words == 0), "a blank text is one without words");

  const std::optional<kit::Json> json = kit::json::tryParse(bytes);
  if (!json) return 0;
  const std::optional<talvaris::ToolValidationIssue> issue = reference::referenceInputIssue(*json);
  if (issue) {
    const std::string& code = issue->failureCode;
    require(code == "reference.input.exact_object" || code == "reference.input.text_type" ||
                code == "reference.input.text_empty",
            "a refusal is one of the three input codes");
    require(issue->field ==
                (code == "reference.input.exact_object" ? std::nullopt : std::optional<std::string>("text")),
            "only the text's codes name the field");
    return 0;
  }
  const reference::TextStatistics statistics = reference::countTextStatistics((*json)["text"].asString());
  require(statistics.words >= 1, "an accepted text has a word");
  require(!reference::referenceOutputIssue(reference::referenceOutput(statistics)),
          "the counts pass the output check");
  return 0;
}
