// Language tags through ICU's Locale; the system's language from the process's locale.
#include "kit/intl/language.h"

#include <unicode/locid.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/core/errors.h"

namespace kit::intl {

namespace {

// std::getenv gives null for a missing variable, while an empty locale variable is still a string;
// both count as not set here.
bool unset(const char* value) {
  return value == nullptr || *value == '\0';
}

// Matches the exact names only. "C.UTF-8" passes as a real locale and becomes "en" later, through
// the language == "c" test in systemLanguage.
bool posixLocale(const char* name) {
  return unset(name) || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

std::string systemLanguage() {
  // Read as ICU reads its default locale, without starting ICU's locale machinery at start-up.
  const char* name = std::setlocale(LC_MESSAGES, nullptr);
  if (posixLocale(name)) {
    name = nullptr;
    // The first variable that is set ends the search even when it holds "C" or "POSIX": with
    // LC_ALL=POSIX and LANG=pl_PL the result is "en", not "pl".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (const char* value = std::getenv(variable); !unset(value)) {
        name = value;
        break;
      }
    }
  }
  // Also catches a name that is still null, which must not reach the string_view constructor
  // below.
  if (posixLocale(name)) return "en";
  const std::string_view locale(name);
  // Drops the encoding and modifier first, since canonicalLanguageSubtag cuts only at '-' and '_':
  // "de_DE.UTF-8@euro" becomes "de_DE", then "de".
  const std::string language = canonicalLanguageSubtag(locale.substr(0, locale.find_first_of(".@")));
  return language.empty() || language == "c" || language == "posix" ? "en" : language;
}

// Compares the whole first subtag rather than a prefix, so "plx" gets the fallback. An empty tag
// leaves `primary` empty and gets it too.
std::string supportedLanguage(std::string_view languageTag, std::string_view fallback) {
  std::string primary;
  for (char c : languageTag) {
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    primary += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (primary == "pl" || primary == "en" || primary == "de") return primary;
  return std::string(fallback);
}

std::string canonicalLanguageSubtag(std::string_view tag) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!tag.empty() && blank(tag.front())) tag.remove_prefix(1);
  while (!tag.empty() && blank(tag.back())) tag.remove_suffix(1);
  tag = tag.substr(0, std::min(tag.find_first_of("-_"), tag.size()));
  std::string language;
  // Lower-cases ASCII by hand, so the result does not change with the process's C locale as
  // std::tolower could.
  for (char c : tag) language += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  static constexpr std::pair<std::string_view, std::string_view> kDeprecated[] = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}, {"tl", "fil"},
  };
  for (const auto& [deprecated, current] : kDeprecated) {
    if (language == deprecated) return std::string(current);
  }
  return language;
}

std::string checkedLanguageTag(std::string_view languageTag) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(
      icu::StringPiece(languageTag.data(), static_cast<int32_t>(languageTag.size())), status);
  // An empty tag parses without an error into a locale that has no language, so the status alone
  // is not enough. On success the caller gets its own text back, not ICU's canonical form.
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0') {
    throw ArgumentError("language is not a valid language tag: \"" + std::string(languageTag) + "\"");
  }
  return std::string(languageTag);
}

}  // namespace kit::intl
