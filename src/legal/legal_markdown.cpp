// The legal markdown parser.
#include "src/legal/legal_markdown.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <vector>

#include "kit/text/trim.h"

namespace talvaris {

namespace {

// Compiled at the first call and then reused, as in the functions below. The inner text may not
// hold a "*", so "**a*b**" stays plain.
const std::regex& legalBoldPattern() {
  static const std::regex pattern("\\*\\*([^*]+)\\*\\*", std::regex::ECMAScript);
  return pattern;
}
// The target ends at the first ")", so "[a](/x(1))" has the target "/x(1" and leaves a ")" as
// text.
const std::regex& legalLinkPattern() {
  static const std::regex pattern("\\[([^\\]]+)\\]\\(([^)]+)\\)", std::regex::ECMAScript);
  return pattern;
}
// Needs a blank after one to three "#", so "#### x" and "#x" are no headings and end up in a
// paragraph.
const std::regex& legalHeadingLine() {
  static const std::regex pattern("^(#{1,3})\\s+(.+)$", std::regex::ECMAScript);
  return pattern;
}
// The blank after the marker keeps a line that starts with "**bold**" from being taken for a
// bullet.
const std::regex& legalBulletLine() {
  static const std::regex pattern("^[-*]\\s+(.+)$", std::regex::ECMAScript);
  return pattern;
}
const std::regex& legalNumberedLine() {
  static const std::regex pattern("^(\\d+)\\.\\s+(.+)$", std::regex::ECMAScript);
  return pattern;
}

bool isTagNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isTagNameChar(char c) {
  return isTagNameStart(c) || (c >= '0' && c <= '9') || c == ':' || c == '-';
}

// Whether `inner`, the text between a "<" and a ">" on one line with no "<" in it, makes a tag: a name
// (optionally "/" first) with attributes after a blank or "/" and no ">" among them, a comment "!--...--",
// or a declaration "!X..." or "?X..." without ">". A "<" beside a blank, a digit or a sign is text.
bool isLegalTagInner(std::string_view inner, bool holdsClose) {
  // Size 5 is the shortest comment, "!----"; without it the two dashes of "!--" could count as the
  // end as well. This comes before the holdsClose test because a comment may contain ">".
  if (inner.starts_with("!--")) return inner.size() >= 5 && inner.ends_with("--");
  if (holdsClose || inner.empty()) return false;
  if (inner[0] == '!' || inner[0] == '?') return inner.size() > 1 && isTagNameStart(inner[1]);
  if (inner[0] == '/') inner.remove_prefix(1);
  if (inner.empty() || !isTagNameStart(inner[0])) return false;
  std::size_t end = 1;
  while (end < inner.size() && isTagNameChar(inner[end])) ++end;
  // The name must be followed by the end, a blank or "/", so "<b>" and "<br/>" are tags while
  // "<me@host>" stays text.
  return end == inner.size() || inner[end] == ' ' || inner[end] == '\t' || inner[end] == '/';
}

// Cuts the text at the earliest bold run or link and goes on behind it. Example: "a **b** [c](/d)"
// gives "a ", bold "b", " " and the link "c". The inside of a match is not parsed again, so a link
// within bold stays literal. Empty text gives no spans.
std::vector<LegalMarkdownSpan> parseLegalSpans(std::string rest) {
  std::vector<LegalMarkdownSpan> spans;
  while (!rest.empty()) {
    std::smatch bold;
    std::smatch link;
    const bool hasBold = std::regex_search(rest, bold, legalBoldPattern());
    const bool hasLink = std::regex_search(rest, link, legalLinkPattern());
    if (!hasBold && !hasLink) {
      spans.push_back({.text = rest});
      break;
    }
    // The earlier match wins. The positions cannot be equal, as one starts with "*" and the other
    // with "[".
    const bool takeBold = hasBold && !(hasLink && link.position(0) < bold.position(0));
    const std::smatch& match = takeBold ? bold : link;
    if (match.position(0) > 0)
      spans.push_back({.text = rest.substr(0, static_cast<std::size_t>(match.position(0)))});
    if (takeBold) {
      spans.push_back({.text = match.str(1), .bold = true});
    } else {
      const std::string target(kit::text::trim(match.str(2)));
      LegalMarkdownSpan span{.text = match.str(1)};
      // A refused target keeps its label as a span without a link, so no words of the document are
      // lost.
      if (isSafeLegalHref(target)) span.href = target;
      spans.push_back(std::move(span));
    }
    // The match holds iterators into rest, so its texts have to be read before this assignment. A
    // match is never empty, so the loop ends.
    rest = rest.substr(static_cast<std::size_t>(match.position(0) + match.length(0)));
  }
  return spans;
}

bool isSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986 characters (unreserved, reserved and percent-escapes); anything else does not parse.
bool isUriReferenceText(std::string_view text) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both hex digits must be present: "%41" passes, "%4" at the end of the text does not.
      if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
      i += 2;
      continue;
    }
    // Blanks, control characters, backslashes and non-ASCII bytes are refused here; such
    // characters have to arrive percent-encoded.
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && kAllowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// Removes tags as they close. The output only grows at its end or loses the tail from its last "<", so
// each ">" is judged against the text before it as it finally stands: what stays holds no tag, and a tag
// rebuilt around an inner one ("<<b>b>") goes as well.
std::string stripUnsafeLegalMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::vector<std::size_t> opens;   // each "<" of out
  std::vector<std::size_t> closes;  // each ">" of out
  std::size_t lineStart = 0;
  for (const char c : text) {
    // Only a "<" on the current line can be closed, so a ">" after a line break leaves an earlier
    // "<" as text.
    if (c == '>' && !opens.empty() && opens.back() >= lineStart) {
      const std::size_t open = opens.back();
      const bool holdsClose = !closes.empty() && closes.back() > open;
      // For "<<b>b>" the first ">" finds the inner "b" after offset 1 and cuts out back to "<".
      // The next "b" makes it "<b", and the last ">" removes that too.
      if (isLegalTagInner(std::string_view(out).substr(open + 1), holdsClose)) {
        // The offsets at or behind the cut must go along with the text, or later checks would look
        // at characters that are no longer there. A removed comment may have held several ">".
        out.resize(open);
        opens.pop_back();
        while (!closes.empty() && closes.back() >= open) closes.pop_back();
        continue;
      }
    }
    if (c == '<') opens.push_back(out.size());
    if (c == '>') closes.push_back(out.size());
    out.push_back(c);
    if (c == '\n' || c == '\r') lineStart = out.size();
  }
  return out;
}

bool isSafeLegalHref(std::string_view target) {
  const std::string_view trimmed = kit::text::trim(target);
  if (trimmed.empty() || !isUriReferenceText(trimmed)) return false;
  const std::size_t colon = trimmed.find(':');
  const std::size_t firstDelimiter = trimmed.find_first_of("/?#");
  // A colon marks a scheme only before the first "/", "?" or "#". In "/a:b" it belongs to the
  // path, and the last line of the function decides.
  if (colon != std::string_view::npos &&
      (firstDelimiter == std::string_view::npos || colon < firstDelimiter)) {
    const std::string_view scheme = trimmed.substr(0, colon);
    const bool wellFormed =
        !scheme.empty() &&
        ((scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z')) &&
        std::all_of(scheme.begin(), scheme.end(), isSchemeChar);
    // A colon in the first segment of a relative reference does not parse either.
    if (!wellFormed) return false;
    // Schemes ignore case, so "HTTPS" passes, while any scheme other than these two is refused.
    const std::string lower = lowerAscii(scheme);
    return lower == "http" || lower == "https";
  }
  // Without a scheme just a reference starting with "/" is accepted; "page" and "#top" are not.
  return trimmed.front() == '/';
}

LegalMarkdownDocument parseLegalMarkdown(std::string_view text) {
  // Tags go before lines and spans are split, so every block is built from stripped text.
  std::string stripped = stripUnsafeLegalMarkup(text);
  std::string normalized;
  normalized.reserve(stripped.size());
  for (std::size_t i = 0; i < stripped.size(); ++i) {
    // Drops the "\r" of a "\r\n" pair; a lone "\r" stays and does not start a new line.
    if (stripped[i] == '\r' && i + 1 < stripped.size() && stripped[i + 1] == '\n') continue;
    normalized.push_back(stripped[i]);
  }

  LegalMarkdownDocument document;
  std::vector<std::string> pending;
  // Joins the collected lines with single spaces into one paragraph. It has to run before another
  // block is added, or the paragraph would land behind it.
  auto flush = [&] {
    if (pending.empty()) return;
    std::string joined;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (i > 0) joined += ' ';
      joined += pending[i];
    }
    document.blocks.push_back({.type = LegalMarkdownBlockType::paragraph, .spans = parseLegalSpans(joined)});
    pending.clear();
  };

  std::size_t start = 0;
  // With "<=" the empty line after a final line break is visited too. Empty text makes one pass
  // and yields no blocks.
  while (start <= normalized.size()) {
    std::size_t end = normalized.find('\n', start);
    if (end == std::string::npos) end = normalized.size();
    const std::string line(kit::text::trim(std::string_view(normalized).substr(start, end - start)));
    start = end + 1;
    if (line.empty()) {
      flush();
      continue;
    }
    std::smatch match;
    if (std::regex_match(line, match, legalHeadingLine())) {
      flush();
      // The level is the number of "#": "## Terms" gives level 2 and the text "Terms".
      document.blocks.push_back({.type = LegalMarkdownBlockType::heading,
                                 .spans = parseLegalSpans(match.str(2)),
                                 .level = static_cast<int>(match.length(1))});
    } else if (std::regex_match(line, match, legalBulletLine())) {
      flush();
      document.blocks.push_back(
          {.type = LegalMarkdownBlockType::bullet, .spans = parseLegalSpans(match.str(1))});
    } else if (std::regex_match(line, match, legalNumberedLine())) {
      const std::string digits = match.str(1);
      std::int64_t number = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // A number too large for 64 bits makes the line paragraph text with its digits kept. There
      // is no flush, so it joins the lines collected before it.
      if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        pending.push_back(line);
        continue;
      }
      flush();
      document.blocks.push_back({.type = LegalMarkdownBlockType::numbered,
                                 .spans = parseLegalSpans(match.str(2)),
                                 .number = number});
    } else {
      pending.push_back(line);
    }
  }
  // Adds a last paragraph that no blank line or other block has ended.
  flush();
  return document;
}

}  // namespace talvaris
