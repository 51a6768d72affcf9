// The reconstruction texts: languages and their fallbacks, a missing key, a deprecated language code, the
// keys callers build from a prefix, the placeholders, and the failure texts as the review shows them.
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // The key and locale are streamed into the message because a failure inside the loop would
  // otherwise not say which row broke.
  for (const auto& c : cases)
    EXPECT_EQ(reconstructionText(c.key, c.locale), c.text) << c.key << " " << c.locale;
  // The lookup itself hides a missing key behind the fallback sentence, so presence is asked
  // separately here. The two false cases show that a known prefix with an unknown ending, and an
  // empty key, count as absent.
  EXPECT_TRUE(reconstructionHasText("rectangle"));
  EXPECT_TRUE(reconstructionHasText("relation_inside"));
  EXPECT_FALSE(reconstructionHasText("relation_tangent"));
  EXPECT_FALSE(reconstructionHasText(""));
}

// The keys callers build from a prefix and a value, and the values that are keys themselves, read a text of
// their own in every language (not the fallback sentence).
TEST(ReconstructionTexts, EveryBuiltKeyHasItsOwnText) {
  // The prefix is joined to the value as it stands, so an underscore belongs to the prefix where
  // the key has one: "unit_" + "mm" gives "unit_mm", while "pattern" + "pitchX" gives
  // "patternpitchX". The last family has an empty prefix because its values are whole keys. A new
  // value that callers can append needs a row in the table and an entry here.
  const struct {
    const char* prefix;
    std::vector<const char*> values;
  } families[] = {
      {"cornerName", {"0", "1", "2", "3"}},
      {"binding_",
       {"dimension", "equal", "distance", "position", "sum", "horizontal", "vertical", "parallel",
        "perpendicular", "concentric", "symmetric"}},
      {"relation_",
       {"parallel", "perpendicular", "inside", "shared_horizontal_axis", "shared_vertical_axis"}},
      {"unit_", {"mm", "cm", "m", "in", "deg", "rad", "ratio"}},
      {"format_", {"dxf_2d", "pdf", "svg", "step", "stl", "dxf_3d"}},
      {"pattern", {"width", "height", "diameter", "pitchX", "pitchY"}},
      {"placementEdge_", {"left", "right", "bottom", "top"}},
      {"angleSide_", {"ccw", "cw"}},
      {"", {"rectangle",   "circle",      "ellipse",      "arc",         "line",
            "polygon",     "slot",        "chamfer",      "fillet",      "hole",
            "outer",       "cutout",      "construction", "complete",    "underconstrained",
            "conflicting", "unsupported", "timed_out",    "width",       "height",
            "length",      "radius",      "diameter",     "x",           "y",
            "x1",          "y1",          "x2",           "y2",          "rotation",
            "startAngle",  "endAngle",    "majorRadius",  "minorRadius", "depth",
            "offset",      "distanceA",   "distanceB",    "corner",      "edge"}},
  };
  // The English sentence serves for the three locales, since an unknown key reads English whatever
  // the locale.
  const std::string fallback = reconstructionText("serviceError", "en");
  for (const auto& family : families) {
    for (const char* value : family.values) {
      const std::string key = std::string(family.prefix) + value;
      EXPECT_TRUE(reconstructionHasText(key)) << key;
      for (const char* locale : {"pl", "en", "de"}) {
        const std::string text = reconstructionText(key, locale);
        EXPECT_FALSE(text.empty()) << key << " " << locale;
        // A text equal to the fallback would mean the user sees an error sentence where a name
        // belongs.
        EXPECT_NE(text, fallback) << key << " " << locale;
      }
    }
  }
  // Exact texts for three composed keys, one per language, catch rows that exist but were swapped,
  // which the loop above would let pass.
  EXPECT_EQ(reconstructionText("cornerName2", "en"), "top-right corner");
  EXPECT_EQ(reconstructionText("placementEdge_bottom", "de"), "Von unten");
  EXPECT_EQ(reconstructionText("patternpitchX", "pl"), "Poziomy rozstaw osi otworów");
}

TEST(ReconstructionTexts, PlaceholdersAreLeftForTheCaller) {
  for (const auto& [locale, text] : {std::pair{"pl", "Element 3"}, {"en", "Item 3"}, {"de", "Element 3"}})
    EXPECT_EQ(fillPlaceholder(reconstructionText("partsCandidate", locale), "number", "3"), text);
  // The inner call fills "current" and the outer one "title"; the 4 is part of the text itself, so
  // a change in the number of stages is a change to the table.
  std::string stage = reconstructionText("workflowStage", "en");
  stage = fillPlaceholder(fillPlaceholder(stage, "current", "2"), "title", "Holes");
  EXPECT_EQ(stage, "Stage 2 of 4 · Holes");
}

TEST(ReconstructionTexts, NoTextTellsTheUserToReloadAPage) {
  // Walks the rows directly instead of a list of keys, so a newly added row is covered without
  // touching this test.
  for (const TextTableEntry& row : reconstructionTextTable()) {
    // The first letter is left out so that both "Reload the page" and "reload the page" match.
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
