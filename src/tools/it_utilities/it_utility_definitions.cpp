// The values derived from the utilities' definitions.
#include "src/tools/it_utilities/it_utility_definitions.h"

#include "kit/intl/language.h"

namespace talvaris::it_utilities {

// Derives everything from the constant definition list: a definition by key, the key and alias
// lists, a guide address and the text of a triple for a locale. Both lists are built once, on
// first use, from utilityDefinitions(), so they share its order and follow it when an entry is
// added.
std::string localized(const TextTriple& text, std::string_view locale) {
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  return std::string(language == "pl" ? text.pl : language == "de" ? text.de : text.en);
}

const UtilityDefinition* findUtilityDefinition(std::string_view key) {
  for (const UtilityDefinition& definition : utilityDefinitions()) {
    // The pointer leads into the static vector behind utilityDefinitions(), so the caller must not
    // free it. An unknown key such as "pdf_docx" falls through to nullptr.
    if (definition.key == key) return &definition;
  }
  return nullptr;
}

const std::vector<std::string>& itUtilityKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const UtilityDefinition& definition : utilityDefinitions()) out.emplace_back(definition.key);
    return out;
  }();
  return keys;
}

const std::vector<std::pair<std::string, std::string>>& itUtilitySearchAliases() {
  static const std::vector<std::pair<std::string, std::string>> aliases = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const UtilityDefinition& definition : utilityDefinitions())
      out.emplace_back(definition.key, definition.searchAlias);
    return out;
  }();
  return aliases;
}

std::optional<std::string> itUtilityGuideAddress(std::string_view key, std::string_view siteUrl,
                                                 std::string_view locale) {
  return toolGuideAddress(itUtilityGuidePages(), key, siteUrl, locale);
}

}  // namespace talvaris::it_utilities
