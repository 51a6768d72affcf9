// Language tag mapping of the interface languages.
#include "src/l10n/supported_app_locale.h"

namespace talvaris {

SupportedAppLocale SupportedAppLocale::fromLanguageCode(std::optional<std::string_view> tag) {
  // Has to come before the dereference below, which is undefined for an empty optional.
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
    // Shares the return below the switch, so the function yields a code for other values too.
    case english:
      break;
  }
  return "en";
}

}  // namespace talvaris
