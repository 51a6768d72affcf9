// The worker documents texts: the column by language, a missing key, the placeholders of every row and
// the rows the screens look up by wire value.
#include "src/modules/worker_documents/texts/worker_documents_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents {
namespace {

TEST(WorkerDocumentsStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  const struct {
    const char* language;
    const char* title;
  } rows[] = {{"pl", "Dokumenty i zdjęcia"},
              {"de", "Dokumente und Fotos"},
              {"en", "Documents and photos"},
              {"fr", "Documents and photos"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(WorkerDocumentsStrings(row.language).text("title"), row.title);
  }
  EXPECT_EQ(WorkerDocumentsStrings("pl").usage(12, 3000), "Wykorzystano 12 z 3000 bajtów.");
  EXPECT_EQ(WorkerDocumentsStrings("en").usage(9007199254740991, 9007199254740991),
            "9,007,199,254,740,991 of 9,007,199,254,740,991 bytes used.");
  EXPECT_EQ(WorkerDocumentsStrings("pl").batchSaved(2, 3), "Zapisane pliki 2 z 3");
  EXPECT_EQ(WorkerDocumentsStrings("de").batchSaved(1, 3), "Dateien gespeichert 1 von 3");
}

TEST(WorkerDocumentsStrings, EveryRowHasEveryLanguageAndTheEnglishPlaceholders) {
  talvaris::testing::expectCompleteTextTable(workerDocumentsTextTable(), "worker documents");
  for (WorkerDocumentKind kind : kWorkerDocumentKinds)
    EXPECT_NO_THROW((void)WorkerDocumentsStrings("de").text(workerDocumentKindName(kind)));
}

TEST(WorkerDocumentsStrings, RefusesAKeyMissingFromTheTable) {
  try {
    (void)WorkerDocumentsStrings("en").text("noSuchKey");
    FAIL() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.invalidValue(), "noSuchKey");
  }
}

}  // namespace
}  // namespace talvaris::worker_documents
