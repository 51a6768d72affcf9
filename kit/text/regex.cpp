// Regular expressions through ICU's RegexPattern and RegexMatcher.
#include "kit/text/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>

#include "kit/core/errors.h"

namespace kit::text {
namespace {

// ICU lengths are int32_t, so the size is checked before the cast, which could otherwise turn
// negative. Ill-formed UTF-8 does not fail here: fromUTF8 puts U+FFFD in its place.
icu::UnicodeString regexInput(std::string_view text) {
  if (text.size() > INT32_MAX) throw ArgumentError("text too long for a regular expression");
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

// Defined here so that the header needs no ICU include.
struct Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern, Case mode) {
  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  const uint32_t flags = mode == Case::insensitive ? UREGEX_CASE_INSENSITIVE : 0;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(regexInput(pattern), flags, where, status));
  // Thrown before pattern_ is set, so a constructed Regex holds a compiled pattern until it is
  // moved from.
  if (U_FAILURE(status) || !compiled) {
    throw ArgumentError("regular expression does not compile at offset " + std::to_string(where.offset) +
                        ": " + std::string(pattern));
  }
  pattern_ = std::make_unique<Compiled>(Compiled{std::move(compiled)});
}

// The destructor and moves are defaulted here because unique_ptr needs the complete Compiled to
// delete it. A moved-from Regex has a null pattern_, which scan and search dereference, so it may
// only be assigned to or destroyed.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::vector<std::vector<std::string>> Regex::scan(std::string_view text, bool all) const {
  // The matcher refers to this string without copying it, so the string is a named local declared
  // before the matcher and destroyed after it.
  const icu::UnicodeString input = regexInput(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) throw ArgumentError("regular expression matcher unavailable");
  std::vector<std::vector<std::string>> matches;
  // find returns false both at the end of the matches and on an error, so status is looked at
  // again after the loop.
  while (matcher->find(status) && U_SUCCESS(status)) {
    std::vector<std::string> groups;
    const int32_t count = matcher->groupCount();
    // groupCount leaves out group 0, hence <=: a pattern with three groups gives four strings.
    for (int32_t group = 0; group <= count; ++group) {
      std::string out;
      // start is -1 for a group that took no part. Its empty string is still pushed, so that an
      // index always means the same group.
      if (matcher->start(group, status) >= 0) matcher->group(group, status).toUTF8String(out);
      groups.push_back(std::move(out));
    }
    matches.push_back(std::move(groups));
    if (!all) break;
  }
  if (U_FAILURE(status))
    throw ArgumentError("regular expression failed: " + std::string(u_errorName(status)));
  return matches;
}

bool Regex::search(std::string_view text) const {
  const icu::UnicodeString input = regexInput(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) throw ArgumentError("regular expression matcher unavailable");
  // Stops at the first match and converts no groups, which makes it cheaper than first for a yes
  // or no.
  const bool found = matcher->find(status);
  if (U_FAILURE(status))
    throw ArgumentError("regular expression failed: " + std::string(u_errorName(status)));
  return found;
}

std::vector<std::vector<std::string>> Regex::findAll(std::string_view text) const {
  return scan(text, true);
}

std::optional<std::vector<std::string>> Regex::first(std::string_view text) const {
  auto matches = scan(text, false);
  if (matches.empty()) return std::nullopt;
  return std::move(matches.front());
}

}  // namespace kit::text
