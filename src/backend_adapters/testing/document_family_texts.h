// Test-only: what every document family's texts and section (project and worker documents) show alike: the
// section's title in each language (English for a language without a column), the budget's usage line, and
// the text a failed download or version history shows.
//
//   talvaris::testing::expectDocumentFamilyTexts<WorkerDocumentsStrings>();
//   for (const DocumentReadFailure& c : documentReadFailures("worker_documents")) ...
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace talvaris::testing {

template <class Strings>
void expectDocumentFamilyTexts() {
  const struct {
    const char* language;
    const char* title;
  } rows[] = {{"pl", "Dokumenty i zdjęcia"},
              {"de", "Dokumente und Fotos"},
              {"en", "Documents and photos"},
              {"fr", "Documents and photos"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(Strings(row.language).text("title"), row.title);
  }
  EXPECT_EQ(Strings("pl").usage(12, 3000), "Wykorzystano 12 z 3000 bajtów.");
  EXPECT_EQ(Strings("en").usage(9007199254740991, 9007199254740991),
            "9,007,199,254,740,991 of 9,007,199,254,740,991 bytes used.");
}

// A failed download (else version history) of document 1's version 1 and the text row it shows.
struct DocumentReadFailure {
  const char* name;
  std::string code;
  bool download;
  const char* shown;
};

inline std::vector<DocumentReadFailure> documentReadFailures(const std::string& family) {
  return {
      {"download denied", family + ".access_denied", true, "denied"},
      {"download unverified", family + ".unverified", true, "unverified"},
      {"download lost", family + ".unconfirmed", true, "downloadFailed"},
      {"history denied", family + ".access_denied", false, "denied"},
      {"history lost", family + ".unconfirmed", false, "loadFailed"},
  };
}

}  // namespace talvaris::testing
