// Language tag mapping of the interface languages.
#include "src/l10n/supported_app_locale.h"

namespace talvaris {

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

SupportedAppLocale SupportedAppLocale::fromLanguageCode(std::optional<std::string_view> tag) {
  if (!tag) return english;
  const std::string language = languagePartOf(*tag);
  if (language == "pl") return polish;
  if (language == "de") return german;
  return english;
}

std::string_view SupportedAppLocale::languageCode() const {
  switch (value_) {
    case polish:
      return "pl";
    case german:
      return "de";
    case english:
      break;
  }
  return "en";
}

}  // namespace talvaris
