// The project documents texts: the column by language, a missing key, the placeholders of every row and
// the rows the screens look up by wire value.
#include "src/modules/project_documents/texts/project_documents_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/project_documents/model/project_document.h"

namespace talvaris::project_documents {
namespace {

TEST(ProjectDocumentsStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  const struct {
    const char* language;
    const char* title;
  } rows[] = {{"pl", "Dokumenty i zdjęcia"},
              {"de", "Dokumente und Fotos"},
              {"en", "Documents and photos"},
              {"fr", "Documents and photos"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(ProjectDocumentsStrings(row.language).text("title"), row.title);
  }
  EXPECT_EQ(ProjectDocumentsStrings("pl").usage(12, 3000), "Wykorzystano 12 z 3000 bajtów.");
  EXPECT_EQ(ProjectDocumentsStrings("en").usage(9007199254740991, 9007199254740991),
            "9,007,199,254,740,991 of 9,007,199,254,740,991 bytes used.");
}

TEST(ProjectDocumentsStrings, EveryRowHasEveryLanguageAndTheEnglishPlaceholders) {
  talvaris::testing::expectCompleteTextTable(projectDocumentsTextTable(), "project documents");
  for (ProjectDocumentKind kind : kProjectDocumentKinds)
    EXPECT_NO_THROW((void)ProjectDocumentsStrings("de").text(projectDocumentKindName(kind)));
  for (ProjectDocumentPurpose purpose : kProjectDocumentPurposes)
    EXPECT_NO_THROW((void)ProjectDocumentsStrings("de").text(projectDocumentPurposeName(purpose)));
}

TEST(ProjectDocumentsStrings, RefusesAKeyMissingFromTheTable) {
  try {
    (void)ProjectDocumentsStrings("en").text("noSuchKey");
    FAIL() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.invalidValue(), "noSuchKey");
  }
}

}  // namespace
}  // namespace talvaris::project_documents
