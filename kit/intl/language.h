// The interface languages and the system's language.
//
//   kit::intl::supportedLanguage(kit::intl::systemLanguage(), "en");  // "pl" on a Polish desktop
#pragma once

#include <string>
#include <string_view>

namespace kit::intl {

// The language subtag ("pl", "en", ...) of the messages' locale, as ICU's default locale has it: the
// category's locale, or where that is "C" or "POSIX" the first set of LC_ALL, LC_MESSAGES and LANG
// ("de_DE.UTF-8@euro" is "de", deprecated codes are replaced); "C" and "POSIX" read as "en".
std::string systemLanguage();

// "pl", "en" or "de" when `languageTag` ("pl-PL", "de_DE.UTF-8", "EN") names one of them, else
// `fallback` unchanged.
std::string supportedLanguage(std::string_view languageTag, std::string_view fallback);

// The language subtag of a tag: trimmed of ASCII blanks, cut at the first '-' or '_', lower-cased, with the
// deprecated ISO 639 codes replaced by their current ones ("iw" becomes "he", "in" becomes "id").
std::string canonicalLanguageSubtag(std::string_view tag);

// The tag when ICU reads it as a locale with a language; throws ArgumentError naming it otherwise.
// Every formatter of kit::intl checks its language this way.
std::string checkedLanguageTag(std::string_view languageTag);

}  // namespace kit::intl
