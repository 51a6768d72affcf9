// Language tags through ICU's Locale.
#include "kit/intl/language.h"

#include <unicode/locid.h>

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
