// The interface-language rules: normalising a language code to "pl", "en" or "de", resolving the current
// language from the account, stored and system languages, and setting the "lang" query of an address.
//
//   talvaris::normalizeUiLanguage(" de_AT ");                              // "de"
//   talvaris::withUiLanguage("https://x.test/a?lang=fr&x=1", "de");        // ".../a?lang=de&x=1"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvaris {

// The preference key of the interface language in local preferences.
inline constexpr std::string_view kUiLanguagePreferenceKey = "talvaris.ui_language";

// The language part of a tag: trimmed (ASCII blanks), lower-cased, cut at the first '-' or '_'.
std::string languagePartOf(std::string_view tag);

// Trimmed, lower-cased and cut at the first '-' or '_'; "pl", "en" or "de", else none.
std::optional<std::string> normalizeUiLanguage(std::optional<std::string_view> code);

// An account language wins (its normalised form, or "en"); else the stored, then the system language,
// then "en".
std::string resolveUiLanguage(std::optional<std::string_view> accountLanguage,
                              std::optional<std::string_view> systemLanguage,
                              std::optional<std::string_view> storedLanguage);

// The same address with the query parameter "lang" set to the normalised code (or "en"); the other
// parameters keep their order, a fragment stays at the end.
std::string withUiLanguage(std::string_view uri, std::optional<std::string_view> code);

}  // namespace talvaris
