// The interface-language rules.
#include "src/tools/platform/personal_backend/ui_language.h"

#include <vector>

namespace talvaris {

// Reduces language tags to "pl", "en" or "de" and writes the result into addresses. Both
// resolveUiLanguage and withUiLanguage go through normalizeUiLanguage, which relies on
// languagePartOf for trimming, cutting and ASCII lower-casing. The functions keep no state, so the
// result depends on the arguments alone, and "en" is the last resort wherever a language must come
// out.
std::string languagePartOf(std::string_view tag) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!tag.empty() && blank(tag.front())) tag.remove_prefix(1);
  while (!tag.empty() && blank(tag.back())) tag.remove_suffix(1);
  const std::size_t cut = tag.find_first_of("-_");
  if (cut != std::string_view::npos) tag = tag.substr(0, cut);
  std::string out(tag);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<std::string> normalizeUiLanguage(std::optional<std::string_view> code) {
  if (!code) return std::nullopt;
  std::string language = languagePartOf(*code);
  if (language == "pl" || language == "en" || language == "de") return language;
  return std::nullopt;
}

std::string resolveUiLanguage(std::optional<std::string_view> accountLanguage,
                              std::optional<std::string_view> systemLanguage,
                              std::optional<std::string_view> storedLanguage) {
  // A present account language ends the search even when it is unsupported: "fr" gives "en",
  // although the stored language may be "pl".
  if (accountLanguage) return normalizeUiLanguage(accountLanguage).value_or("en");
  if (auto stored = normalizeUiLanguage(storedLanguage)) return *stored;
  if (auto system = normalizeUiLanguage(systemLanguage)) return *system;
  return "en";
}

std::string withUiLanguage(std::string_view uri, std::optional<std::string_view> code) {
  const std::string language = normalizeUiLanguage(code).value_or("en");
  std::string_view fragment;
  // The fragment comes off before the query is looked for, so a '?' behind '#' is not taken for a
  // query: "/p#a?b" with "de" becomes "/p?lang=de#a?b".
  if (const std::size_t hash = uri.find('#'); hash != std::string_view::npos) {
    fragment = uri.substr(hash);
    uri = uri.substr(0, hash);
  }
  std::string_view base = uri;
  std::string_view query;
  if (const std::size_t mark = uri.find('?'); mark != std::string_view::npos) {
    base = uri.substr(0, mark);
    query = uri.substr(mark + 1);
  }
  std::vector<std::string> parameters;
  bool replaced = false;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    // Without '=' find gives npos and the whole pair is the name, so a bare "lang" is replaced
    // too. The comparison is case-sensitive, and "language=x" stays.
    if (pair.substr(0, pair.find('=')) != "lang") {
      parameters.emplace_back(pair);
    } else if (!replaced) {
      // The first "lang" keeps its place; later duplicates go.
      parameters.push_back("lang=" + language);
      replaced = true;
    }
  }
  if (!replaced) parameters.push_back("lang=" + language);
  std::string out(base);
  char separator = '?';
  for (const std::string& parameter : parameters) {
    out += separator;
    out += parameter;
    separator = '&';
  }
  out += fragment;
  return out;
}

}  // namespace talvaris
