// The legal documents' markdown from any text: parsing never fails, every link it keeps passes the href
// rule, stripping tags is idempotent and leaves no plain tag ("<b>", "</p>"), and text without "<" passes the
// strip unchanged.
#include <string>

#include "fuzz/fuzz_support.h"
#include "src/legal/legal_markdown.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  talvaris::LegalMarkdownDocument document = talvaris::parseLegalMarkdown(text);
  for (const talvaris::LegalMarkdownBlock& block : document.blocks) {
    if (block.type == talvaris::LegalMarkdownBlockType::heading) {
      require(block.level && *block.level >= 1 && *block.level <= 3, "a heading's level is 1 to 3");
    }
    if (block.type == talvaris::LegalMarkdownBlockType::numbered)
      require(block.number.has_value(), "a number");
    for (const talvaris::LegalMarkdownSpan& span : block.spans) {
      if (span.href) require(talvaris::isSafeLegalHref(*span.href), "a kept link is a safe address");
    }
  }
  std::string stripped = talvaris::stripUnsafeLegalMarkup(text);
  require(talvaris::stripUnsafeLegalMarkup(stripped) == stripped,
          "stripping tags twice changes nothing more");
  if (text.find('<') == std::string_view::npos) require(stripped == text, "text without tags stays");
  for (std::size_t open = stripped.find('<'); open != std::string::npos;
       open = stripped.find('<', open + 1)) {
    std::size_t name = open + 1;
    if (name < stripped.size() && stripped[name] == '/') ++name;
    const std::size_t end =
        stripped.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", name);
    require(end == name || end == std::string::npos || stripped[end] != '>', "no plain tag survives");
  }
  return 0;
}
