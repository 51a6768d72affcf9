// The reconstruction texts: languages and their fallbacks, a missing key, a deprecated language code, the
// placeholders, and the failure texts as the review shows them.
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"

#include <gtest/gtest.h>

#include "src/core/text_table.h"

namespace talvaris::drawing_to_dxf {
namespace {

TEST(ReconstructionTexts, LanguagesAndFallbacks) {
  const struct {
    const char* key;
    const char* locale;
    const char* text;
  } cases[] = {
      {"partsTitle", "pl", "Wykryte elementy"},
      {"partsTitle", "en", "Detected items"},
      {"partsTitle", "de", "Erkannte Elemente"},
      {"partsTitle", "fr", "Detected items"},
      {"partsTitle", "de-AT", "Erkannte Elemente"},
      {"partsTitle", "pl_PL", "Wykryte elementy"},
      {"partsTitle", "iw", "Detected items"},
      {"noSuchKey", "pl", "The operation was not confirmed. Check service availability and draft data."},
      {"noSuchKey", "de", "The operation was not confirmed. Check service availability and draft data."},
      {"", "en", "The operation was not confirmed. Check service availability and draft data."},
      {"serviceBusy", "de",
       "Der Dienst bearbeitet derzeit zu viele Aufgaben. Versuche es gleich erneut; dein Entwurf bleibt "
       "erhalten."},
      {"timed_out", "pl", "Upłynął czas obliczeń; projekt zachowany"},
      {"previewUnknown", "de", "Unbekannt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reconstructionText(c.key, c.locale), c.text) << c.key << " " << c.locale;
  EXPECT_TRUE(reconstructionHasText("rectangle"));
  EXPECT_TRUE(reconstructionHasText("relation_inside"));
  EXPECT_FALSE(reconstructionHasText("relation_tangent"));
  EXPECT_FALSE(reconstructionHasText(""));
}

TEST(ReconstructionTexts, PlaceholdersAreLeftForTheCaller) {
  for (const auto& [locale, text] : {std::pair{"pl", "Element 3"}, {"en", "Item 3"}, {"de", "Element 3"}})
    EXPECT_EQ(fillPlaceholder(reconstructionText("partsCandidate", locale), "number", "3"), text);
  std::string stage = reconstructionText("workflowStage", "en");
  stage = fillPlaceholder(fillPlaceholder(stage, "current", "2"), "title", "Holes");
  EXPECT_EQ(stage, "Stage 2 of 4 · Holes");
}

TEST(ReconstructionTexts, NoTextTellsTheUserToReloadAPage) {
  for (const TextTableEntry& row : reconstructionTextTable()) {
    EXPECT_EQ(std::string_view(row.en).find("eload the page"), std::string_view::npos) << row.key;
    EXPECT_EQ(std::string_view(row.pl).find("Odśwież stronę"), std::string_view::npos) << row.key;
    EXPECT_EQ(std::string_view(row.de).find("Seite neu"), std::string_view::npos) << row.key;
  }
  EXPECT_EQ(
      reconstructionText("sourceImportUnavailable", "en"),
      "Drawing import is not available in this application. Create a shape manually or open a saved draft.");
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
