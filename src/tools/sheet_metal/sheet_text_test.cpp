// The designer's texts: the quoted rows in the three languages, the STEP import codes folded into two
// messages, the two renamed codes, the fallback row, and a row for every key the designer looks up.
#include "src/tools/sheet_metal/sheet_text.h"

#include <gtest/gtest.h>

namespace talvaris::sheet_metal {
namespace {

// Pins the designer's texts from three sides: exact wording for chosen keys, the key mapping, and
// the completeness of the table. The mapping test compares texts with texts, so it leans on the
// last test, which proves that the target rows exist. That last test needs isSheetTextKey, since
// sheetText hides a missing row behind the "error" text. A change to a quoted row in the .inc file
// has to be made here as well.
TEST(SheetText, LanguagesAndQuotedRows) {
  EXPECT_EQ(sheetText("sheet.name", "pl"), "Kreator blach");
  EXPECT_EQ(sheetText("sheet.name", "en"), "Sheet-metal creator");
  // The region is dropped before the language is compared, so "de-AT" reads the German column.
  EXPECT_EQ(sheetText("sheet.name", "de-AT"), "Blech-Konfigurator");
  EXPECT_EQ(sheetText("download", "en-GB"), "Download");
  // "fr" is neither "pl" nor "de", so sheetLanguage answers "en".
  EXPECT_EQ(sheetText("download", "fr"), "Download");
  EXPECT_EQ(sheetText("sheet.corner_overlap", "pl"), "Promienie narożników nachodzą na siebie. Zmniejsz R.");
  EXPECT_EQ(sheetText("noThickness3d", "de"),
            "Keine Dicke — 2D-Vorschau bleibt verfügbar. Dicke für die Körperansicht angeben.");
  EXPECT_EQ(sheetText("presets", "pl"), "1. Zacznij od przykładu lub własnego obrysu");
}

TEST(SheetText, MappedAndFallbackKeys) {
  // The text of key must equal the text of row; row is written with dots, as sheetTextKey turns
  // them into "_" too.
  struct Case {
    const char* key;
    const char* row;
  };
  // The cases cover both prefixes, extra segments before "cad_unavailable", a prefix with nothing
  // after it, the two renamed codes, and two keys without a row, one of them empty.
  const Case cases[] = {{"sheet.import_step.cad_unavailable", "sheet.cad_unavailable"},
                        {"drawing.import_step.engine.cad_unavailable", "sheet.cad_unavailable"},
                        {"sheet.import_step.not_flat", "sheet.step_unsupported"},
                        {"drawing.import_step.", "sheet.step_unsupported"},
                        {"sheet.thickness_required", "stepThickness"},
                        {"sheet.input_limit", "sheet.step_size"},
                        {"sheet.no_such_code", "error"},
                        {"", "error"}};
  for (const Case& c : cases) {
    // Both sides go through sheetText. If the row of "sheet.step_size" were gone, both would give
    // the "error" text and still be equal, which is why the key list of the next test names the
    // mapping's targets.
    for (const char* locale : {"pl", "en", "de"})
      EXPECT_EQ(sheetText(c.key, locale), sheetText(c.row, locale)) << c.key << " " << locale;
  }
  // Fixes the fallback's wording, which the comparisons above leave open.
  EXPECT_EQ(sheetText("sheet.no_such_code", "en"),
            "Check positive dimensions and hole positions. If unavailable, retry.");
}

TEST(SheetText, EveryLookedUpKeyHasItsOwnRowInThreeLanguages) {
  // The first five keys are the fallback row and the four rows that sheetTextKey maps to. A key
  // that the designer starts to use belongs in this list, or a missing row would show only as the
  // "error" text.
  const char* keys[] = {"error",
                        "sheet.cad_unavailable",
                        "sheet.step_unsupported",
                        "stepThickness",
                        "sheet.step_size",
                        "sheet.name",
                        "sheet.description",
                        "download",
                        "sheet.invalid_specification",
                        "sheet.shape_dimensions",
                        "sheet.shape_options",
                        "sheet.invalid_profile",
                        "sheet.invalid_document_settings",
                        "sheet.feature_limit",
                        "sheet.pattern_invalid",
                        "sheet.corner_overlap",
                        "sheet.placement_stale",
                        "sheet.placement_no_room",
                        "sheet.placement_mismatch",
                        "sheet.placement_invalid",
                        "sheet.artifact_mismatch",
                        "sheet.service_unavailable",
                        "sheet.failed",
                        "sheet.invalid_step_source",
                        "sheet.import_unavailable",
                        "sheet.durable_required",
                        "sheet.consent_required",
                        "sheet.document_export_failed",
                        "sheet.invalid_topology",
                        "sheet.skp_native_unavailable",
                        "sheet.skp_write_failed",
                        "description.empty",
                        "description.unsupported",
                        "description.units",
                        "description.shape",
                        "description.ambiguous_shape",
                        "description.ambiguous_dimensions",
                        "description.dimensions",
                        "description.ambiguous_thickness",
                        "description.ambiguous_quantity",
                        "description.thickness_missing",
                        "description.quantity",
                        "description.thickness",
                        "description.hole_positions",
                        "description.hole_dimensions",
                        "description.rotation",
                        "description.feature_limit",
                        "undo",
                        "redo",
                        "preview",
                        "deliver",
                        "deliverStep",
                        "deliverSelected",
                        "deliverAndKeep",
                        "filesReady",
                        "attach",
                        "attached",
                        "attachFailed",
                        "valid",
                        "lastValidPreview",
                        "viewAngle",
                        "noThickness3d",
                        "enterThickness",
                        "guide",
                        "outer",
                        "cut",
                        "add",
                        "remove",
                        "withStep",
                        "diameter",
                        "preset_foot",
                        "preset_triangle",
                        "format_dxf_2d",
                        "format_skp",
                        "from_left",
                        "rectangle",
                        "custom",
                        "regular_polygon",
                        "discard",
                        "leave",
                        "cancel"};
  for (const char* key : keys) {
    // Asks for the row itself: sheetText would return a filled "error" text for a key without one,
    // so the check for empty texts below could not notice.
    EXPECT_TRUE(isSheetTextKey(key)) << key;
    for (const char* locale : {"pl", "en", "de"})
      EXPECT_FALSE(sheetText(key, locale).empty()) << key << locale;
  }
  // Walks the table instead of the list, so rows that no key above names must have all three
  // languages too.
  for (const TextTableEntry& row : sheetTextTable()) {
    // One empty column is enough to fail, and the row's key is printed to find it in the .inc
    // file.
    EXPECT_FALSE(row.pl.empty() || row.en.empty() || row.de.empty()) << row.key;
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
