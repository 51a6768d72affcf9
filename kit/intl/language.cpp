// Language tags through ICU's Locale.
#include "kit/intl/language.h"

#include <unicode/locid.h>

#include <algorithm>
#include <utility>

#include "kit/core/errors.h"

namespace kit::intl {

std::string systemLanguage() {
  const char* language = icu::Locale::getDefault().getLanguage();
  return language != nullptr && *language != '\0' ? language : "en";
}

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
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0') {
    throw ArgumentError("language is not a valid language tag: \"" + std::string(languageTag) + "\"");
  }
  return std::string(languageTag);
}

}  // namespace kit::intl
