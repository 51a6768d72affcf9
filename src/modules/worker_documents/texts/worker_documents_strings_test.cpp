// The worker documents texts: the column by language, a missing key, the placeholders of every row and
// the rows the screens look up by wire value.
#include "src/modules/worker_documents/texts/worker_documents_strings.h"

#include <gtest/gtest.h>

#include "src/backend_adapters/testing/document_family_texts.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents {
namespace {

TEST(WorkerDocumentsStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  talvaris::testing::expectDocumentFamilyTexts<WorkerDocumentsStrings>();
  EXPECT_EQ(WorkerDocumentsStrings("pl").batchSaved(2, 3), "Zapisane pliki 2 z 3");
  EXPECT_EQ(WorkerDocumentsStrings("de").batchSaved(1, 3), "Dateien gespeichert 1 von 3");
}

TEST(WorkerDocumentsStrings, EveryRowHasEveryLanguageAndTheEnglishPlaceholders) {
  talvaris::testing::expectCompleteTextTable(workerDocumentsTextTable(), "worker documents");
  for (WorkerDocumentKind kind : kWorkerDocumentKinds)
    EXPECT_NO_THROW((void)WorkerDocumentsStrings("de").text(workerDocumentKindName(kind)));
}

TEST(WorkerDocumentsStrings, RefusesAKeyMissingFromTheTable) {
  talvaris::testing::expectMissingKeyRefused(
      [](const char* key) { (void)WorkerDocumentsStrings("en").text(key); });
}

}  // namespace
}  // namespace talvaris::worker_documents
