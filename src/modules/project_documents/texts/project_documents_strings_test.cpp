// The project documents texts: the column by language, a missing key, the placeholders of every row and
// the rows the screens look up by wire value.
#include "src/modules/project_documents/texts/project_documents_strings.h"

#include <gtest/gtest.h>

#include "src/backend_adapters/testing/document_family_texts.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/project_documents/model/project_document.h"

namespace talvaris::project_documents {
namespace {

TEST(ProjectDocumentsStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  talvaris::testing::expectDocumentFamilyTexts<ProjectDocumentsStrings>();
}

TEST(ProjectDocumentsStrings, EveryRowHasEveryLanguageAndTheEnglishPlaceholders) {
  talvaris::testing::expectCompleteTextTable(projectDocumentsTextTable(), "project documents");
  for (ProjectDocumentKind kind : kProjectDocumentKinds)
    EXPECT_NO_THROW((void)ProjectDocumentsStrings("de").text(projectDocumentKindName(kind)));
  for (ProjectDocumentPurpose purpose : kProjectDocumentPurposes)
    EXPECT_NO_THROW((void)ProjectDocumentsStrings("de").text(projectDocumentPurposeName(purpose)));
}

TEST(ProjectDocumentsStrings, RefusesAKeyMissingFromTheTable) {
  talvaris::testing::expectMissingKeyRefused(
      [](const char* key) { (void)ProjectDocumentsStrings("en").text(key); });
}

}  // namespace
}  // namespace talvaris::project_documents
