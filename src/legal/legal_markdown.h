// The small markdown subset of the platform's legal documents: headings (#, ##, ###), paragraphs,
// bullet and numbered items, bold runs and links with http(s) or same-site targets.
//
//   talvaris::LegalMarkdownDocument doc = talvaris::parseLegalMarkdown(stored);
//   for (const auto& block : doc.blocks) { ... block.type, block.spans ... }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvaris {

enum class LegalMarkdownBlockType { heading, paragraph, bullet, numbered };

struct LegalMarkdownSpan {
  std::string text{};
  bool bold = false;
  // The trimmed target of a link that passed isSafeLegalHref.
  std::optional<std::string> href{};
  friend bool operator==(const LegalMarkdownSpan&, const LegalMarkdownSpan&) = default;
};

struct LegalMarkdownBlock {
  LegalMarkdownBlockType type = LegalMarkdownBlockType::paragraph;
  std::vector<LegalMarkdownSpan> spans{};
  std::optional<int> level{};            // headings: 1..3
  std::optional<std::int64_t> number{};  // numbered items, as written
  friend bool operator==(const LegalMarkdownBlock&, const LegalMarkdownBlock&) = default;
};

struct LegalMarkdownDocument {
  std::vector<LegalMarkdownBlock> blocks{};
};

// Removes every tag on one line: "<" with a tag name (optionally "/" first) and its attributes up to ">",
// a comment "<!--...-->" or a declaration "<!...>"/"<?...>", also one closed around an inner tag
// ("<<b>b>"). Any other "<" and ">" are text, so "<5% ceny, a >2%" stays. A second strip changes nothing.
std::string stripUnsafeLegalMarkup(std::string_view text);

// An absolute http(s) address or a path on the same site (beginning with "/").
bool isSafeLegalHref(std::string_view target);

// Never fails. A numbered line whose number does not fit 64 bits stays paragraph text.
LegalMarkdownDocument parseLegalMarkdown(std::string_view text);

}  // namespace talvaris
