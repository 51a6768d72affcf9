// The photo texts: the table's languages, the fallbacks and the failure codes' messages.
#include "src/tools/photo_to_documentation/photo_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvaris::photo_to_documentation {
namespace {

// Checks the text lookups from the outside, through the four public functions. The first test
// compares exact sentences, so rewording one of those rows means changing it here too. The message
// test instead compares with what `photoText` returns, so it follows a new wording by itself. The
// locales cover a plain language, one with a region ("de-AT" reads as German) and one without
// texts of its own ("fr" reads as English).
TEST(PhotoText, LooksUpEachLanguageAndFallsBackToEnglishAndThenTheErrorText) {
  struct Case {
    const char* key;
    const char* locale;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"name", "pl", "Zdjęcie → kontur i PDF"},
      {"name", "de-AT", "Foto → Kontur und PDF"},
      {"name", "fr", "Photo → contours and PDF"},
      {"handoff", "de",
       "Übergeben Sie PDF, geometry.json und handoff.json gemeinsam an DXF. Bekannte Geometrie benötigt "
       "keine "
       "neue OCR."},
      {"no_such_key", "en",
       "The operation was not confirmed. Check the data, engine availability and result history before "
       "retrying."},
      {"no_such_key", "pl",
       "Operacja nie została potwierdzona. Sprawdź dane, dostępność silnika i historię wyników przed "
       "ponowieniem."},
  };
  for (const Case& c : cases) EXPECT_EQ(photoText(c.key, c.locale), c.text) << c.key << "@" << c.locale;
}

TEST(PhotoText, EveryOneOfTheSeventyThreeRowsHasAllThreeLanguages) {
  // The count is exact: a row added to or removed from the .inc file needs a new number here and
  // in the test's name.
  EXPECT_EQ(photoTextTable().size(), 73u);
  for (const TextTableEntry& row : photoTextTable()) {
    // An empty text in a single language is enough to fail, and the row's key is printed to find
    // it.
    EXPECT_FALSE(row.pl.empty() || row.en.empty() || row.de.empty()) << row.key;
  }
}

TEST(PhotoMessage, MapsManifestKeysAndFailureCodesToTheirTexts) {
  struct Case {
    const char* code;
    const char* key;
  };
  // Repeats the code-to-key table of photo_text.cpp, so a new code needs a row in both. The last
  // two codes have no row there and must come back as the "error" text.
  const std::vector<Case> cases = {
      {"photo.name", "name"},
      {"photo.description", "description"},
      {"photo.source_size", "fileSizeError"},
      {"photo.original_resolution", "originalResolutionError"},
      {"photo.source_resolution", "workingResolutionError"},
      {"photo.prepared_source_size", "preparedSizeError"},
      {"photo.invalid_source", "invalidSource"},
      {"photo.import_unavailable", "importUnavailable"},
      {"photo.import_failed", "importFailed"},
      {"photo.complexity_limit", "complexityError"},
      {"photo.contour_limit", "contourError"},
      {"photo.calibration_check_failed", "calibrationError"},
      {"photo.independent_check_required", "calibrationError"},
      {"photo.perspective_needs_four_points", "calibrationError"},
      {"photo.reference_order", "calibrationError"},
      {"photo.independent_check_not_independent", "calibrationError"},
      {"photo.uncertainty_required", "calibrationError"},
      {"photo.artifact_mismatch", "error"},
      {"tool.capability.pending", "error"},
  };
  // German is enough here, since the mapping from code to key does not depend on the language.
  for (const Case& c : cases) EXPECT_EQ(photoMessage(c.code, "de"), photoText(c.key, "de")) << c.code;
}

TEST(PhotoGuide, LinksTheGuideSectionOnTheSiteSetting) {
  EXPECT_EQ(photoGuideUri("https://talvaris.test", "pl"),
            "https://talvaris.test/narzedzia/zdjecie-kontur-pdf#poradnik");
  // A language without its own page gets the English address with its "/en" prefix; the Polish one
  // above has no prefix.
  EXPECT_EQ(photoGuideUri("https://talvaris.test", "fr"),
            "https://talvaris.test/en/narzedzia/zdjecie-kontur-pdf#poradnik");
  // With no site set the result is no link at all, rather than a bare path.
  EXPECT_EQ(photoGuideUri("", "de"), std::nullopt);
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
