// The resources texts: the column by language, a missing key, the placeholders and languages of every row,
// and every wire name the screens look texts up by.
#include "src/modules/resources/texts/resources_strings.h"

#include <gtest/gtest.h>

#include "src/core/write_failure.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/resources/model/resource_document.h"
#include "src/modules/resources/model/resource_record.h"

namespace talvaris::resources {
namespace {

// Runs the two strings classes and their table spans through four checks: the column chosen for a
// language, complete rows, a row for each name that the screens look up, and the refusal of an
// unknown key. The lookups build the strings objects straight from a language code, so no widget
// tree or context is needed.
TEST(ResourcesStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* title;
    const char* documentsTitle;
    const char* usage;
  };
  // The "fr" row covers a language without a column, which must give English in both tables and in
  // the usage line. Both counts stay below a thousand, so no digit grouping enters the expected
  // strings.
  const Row rows[] = {{"pl", "Moje zasoby", "Dokumenty i zdjęcia", "Wykorzystano 5 z 10 bajtów."},
                      {"de", "Meine Ressourcen", "Dokumente und Fotos", "5 von 10 Bytes belegt."},
                      {"en", "My resources", "Documents and photos", "5 of 10 bytes used."},
                      {"fr", "My resources", "Documents and photos", "5 of 10 bytes used."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(ResourcesStrings(row.language).text("title"), row.title);
    EXPECT_EQ(ResourceDocumentsStrings(row.language).text("title"), row.documentsTitle);
    EXPECT_EQ(ResourceDocumentsStrings(row.language).usage(5, 10), row.usage);
  }
}

TEST(ResourcesStrings, EveryRowKeepsTheEnglishPlaceholdersAndHasEveryLanguage) {
  talvaris::testing::expectCompleteTextTable(resourcesTextTable(), "resources");
  talvaris::testing::expectCompleteTextTable(resourceDocumentsTextTable(), "resource documents");
}

TEST(ResourcesStrings, HoldsEveryWireNameTheScreensLookUp) {
  // One language is enough here: text() refuses an unknown key before it chooses a column.
  const ResourcesStrings texts("pl");
  std::vector<std::string> keys;
  for (ResourceKind kind : resourceKinds()) keys.push_back(resourceKindName(kind));
  for (ResourceTenure tenure : resourceTenures()) keys.push_back(resourceTenureName(tenure));
  for (std::string_view status : resourceStatuses()) keys.emplace_back(status);
  // Attribute keys depend on the kind, so they are gathered kind by kind; a key shared by two
  // kinds is merely looked up twice.
  for (ResourceKind kind : resourceKinds())
    for (std::string_view key : resourceAttributeKeys(kind)) keys.emplace_back(key);
  for (WriteOutcome kind : {WriteOutcome::denied, WriteOutcome::conflict, WriteOutcome::invalid,
                            WriteOutcome::unavailable, WriteOutcome::blocked})
    keys.push_back(std::string(writeOutcomeKey(kind)));
  for (const char* key : {"projects", "workers", "name", "inventoryNumber", "manufacturer", "model",
                          "serialNumber", "notes", "place"})
    keys.push_back(key);
  for (const std::string& key : keys) {
    // The expectation below does not stop the loop, so the trace is what tells which key failed.
    SCOPED_TRACE(key);
    EXPECT_NO_THROW((void)texts.text(key));
  }
  // Document categories and document errors live in the second table, so they need a lookup of
  // their own.
  const ResourceDocumentsStrings documents("de");
  for (ResourceDocumentKind kind : resourceDocumentKinds()) {
    SCOPED_TRACE(resourceDocumentKindName(kind));
    EXPECT_NO_THROW((void)documents.text(resourceDocumentKindName(kind)));
  }
  for (const char* key : {"denied", "changed", "quota_unconfigured", "quota_exceeded", "unverified",
                          "invalid", "invalidFile", "unconfirmed", "downloadFailed", "loadFailed"}) {
    SCOPED_TRACE(key);
    EXPECT_NO_THROW((void)documents.text(key));
  }
}

TEST(ResourcesStrings, RefusesAKeyMissingFromTheTable) {
  talvaris::testing::expectMissingKeyRefused([](const char* key) { (void)ResourcesStrings("en").text(key); },
                                             "resource localization");
  // The second class throws from its own text(), so it is checked apart from the first.
  EXPECT_THROW((void)ResourceDocumentsStrings("en").text("noSuchKey"), TextArgumentError);
}

}  // namespace
}  // namespace talvaris::resources
