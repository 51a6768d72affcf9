// The IT utilities' definitions: the ten keys and their aliases, the text chooser, the two guide tables.
#include "src/tools/it_utilities/it_utility_definitions.h"

#include <gtest/gtest.h>

#include <set>

#include "src/tools/it_utilities/it_utility_checks.h"

namespace talvaris::it_utilities {
namespace {

TEST(ItUtilityDefinitions, TenKeysInOrderEqualTheAliasesKeys) {
  const std::vector<std::string> expected{
      "env_compare",      "text_encoding", "file_checksums",       "json_ndjson",   "har_sanitizer",
      "gitignore_tester", "json_patch",    "json_schema_validate", "ical_validate", "saml_metadata_diff"};
  EXPECT_EQ(itUtilityKeys(), expected);
  std::vector<std::string> aliasKeys;
  for (const auto& [key, alias] : itUtilitySearchAliases()) {
    aliasKeys.push_back(key);
    EXPECT_FALSE(alias.empty()) << key;
  }
  EXPECT_EQ(aliasKeys, expected);
  EXPECT_EQ(itUtilitySearchAliases()[0].second,
            "dotenv porownaj klucze konfiguracji srodowiska env compare missing keys");
  // Every utility has its guide page, and every definition is complete in three languages.
  for (const UtilityDefinition& definition : utilityDefinitions()) {
    SCOPED_TRACE(definition.key);
    EXPECT_TRUE(toolGuidePath(itUtilityGuidePages(), definition.key, "pl"));
    EXPECT_FALSE(definition.slots.empty());
    EXPECT_FALSE(definition.outputNames.empty());
    for (const TextTriple& text : {definition.title, definition.description}) {
      EXPECT_FALSE(text.pl.empty() || text.en.empty() || text.de.empty());
    }
  }
  EXPECT_EQ(findUtilityDefinition("file_checksums")->slots[0].maxFiles, 12);
  EXPECT_EQ(findUtilityDefinition("pdf_docx"), nullptr);
}

TEST(ItUtilityDefinitions, LocalizedPicksByLanguage) {
  const TextTriple title = findUtilityDefinition("env_compare")->title;
  const struct {
    const char* locale;
    const char* text;
  } cases[] = {
      {"pl-PL", "Porównaj pliki .env"},      {"pl", "Porównaj pliki .env"},
      {"de-AT", ".env-Dateien vergleichen"}, {"fr", "Compare .env files"},
      {"en-GB", "Compare .env files"},       {"", "Compare .env files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(localized(title, c.locale), c.text);
  }
  // A deprecated code is replaced first: "iw" is Hebrew, which has no text, so English.
  EXPECT_EQ(localized({"p", "e", "d"}, "iw-IL"), "e");
}

TEST(ItUtilityDefinitions, GuideAddressesLieOnTheSiteSetting) {
  EXPECT_EQ(itUtilityGuideAddress("env_compare", "https://talvaris.test", "pl"),
            "https://talvaris.test/narzedzia/porownaj-pliki-env");
  EXPECT_EQ(itUtilityGuideAddress("json_patch", "https://talvaris.test/", "de-DE"),
            "https://talvaris.test/de/narzedzia/json-patch-anwenden");
  // Always secure, the host's port kept, no query.
  EXPECT_EQ(itUtilityGuideAddress("ical_validate", "http://localhost:8080/x?y=1", "fr"),
            "https://localhost:8080/en/narzedzia/validate-ics-file");
  EXPECT_EQ(itUtilityGuideAddress("pdf_docx", "https://talvaris.test", "pl"), std::nullopt);
  EXPECT_EQ(itUtilityGuideAddress("env_compare", "", "pl"), std::nullopt);
}

}  // namespace
}  // namespace talvaris::it_utilities
