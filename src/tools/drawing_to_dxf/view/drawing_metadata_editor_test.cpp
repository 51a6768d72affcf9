// The metadata editor: what a save sends (only what changed, the confirmation of a changed or a read
// thickness), what it refuses, and the element without a submission and with the quantity notice.
#include "src/tools/drawing_to_dxf/view/drawing_metadata_editor.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace metadata_editor_test {

using namespace talvaris::testing::screen_test_names;

Json document(
    const char* thickness = R"({"id": "t", "value": 2, "unit": "mm", "reviewStatus": "proposed"})") {
  return kit::json::parseStrict(
      std::string(R"({"material": "S235", "thickness": )") + thickness +
          R"(, "features": [{"id": "plate", "kind": "rectangle", "role": "outer", "options": {
            "partQuantity": 2, "technicalNotes": [{"kind": "partQuantity", "labelReviewRequired": true}]}}]})",
      "test");
}

TEST(DrawingMetadataState, WhatASaveSends) {
  // Nothing changed: the document alone.
  EXPECT_EQ(DrawingMetadataState(document()).savePayload(true)->size(), 1u);
  // The read thickness confirmed as it is: its source, no new value.
  DrawingMetadataState source(document());
  source.setConfirmed(true);
  const Json confirmed = *source.savePayload(true);
  EXPECT_EQ(confirmed["confirmThicknessSource"], Json("t"));
  EXPECT_FALSE(confirmed.contains("thickness"));
  // A changed thickness needs the tick; then it is sent with its unit.
  DrawingMetadataState changed(document());
  changed.setThickness("2,5");
  EXPECT_FALSE(changed.savePayload(true));
  changed.setConfirmed(true);
  const Json sent = *changed.savePayload(true);
  EXPECT_EQ(sent["thickness"], Json::object({{"value", 2.5}, {"unit", "mm"}}));
  EXPECT_EQ(sent["confirmNewNominal"], Json(true));
  // Cleared: sent as none without a tick; material, quantity and formats only when changed.
  DrawingMetadataState cleared(
      document(R"({"id": "t", "value": 2, "unit": "mm", "reviewStatus": "confirmed"})"));
  cleared.setThickness("");
  cleared.setMaterial("  DC01 ");
  cleared.setQuantity("3");
  cleared.toggleFormat("step", true);
  const Json all = *cleared.savePayload(true);
  EXPECT_TRUE(all["thickness"].isNull());
  EXPECT_EQ(all["material"], Json("DC01"));
  EXPECT_EQ(all["quantity"], Json(3));
  EXPECT_EQ(all["exportFormats"], kit::json::parseStrict(R"(["dxf_2d", "step"])", "formats"));
  EXPECT_FALSE(cleared.savePayload(false)->contains("quantity"));
  // Refused: text for a thickness, a fraction or zero for a quantity, a material over 256 characters.
  for (const auto& [field, text] :
       std::vector<std::pair<std::string, std::string>>{{"thickness", "abc"},
                                                        {"quantity", "2.5"},
                                                        {"quantity", "0"},
                                                        {"material", std::string(257, 'x')}}) {
    DrawingMetadataState refused(document());
    refused.setConfirmed(true);
    if (field == "thickness") {
      refused.setThickness(text);
      refused.setConfirmed(true);
    }
    if (field == "quantity") refused.setQuantity(text);
    if (field == "material") refused.setMaterial(text);
    EXPECT_FALSE(refused.savePayload(true)) << field << " " << text.substr(0, 10);
  }
  // Characters, not bytes: 254 and two Polish letters are 256.
  DrawingMetadataState polish(document());
  polish.setMaterial(std::string(254, 'x') + "\u0105\u0105");
  EXPECT_TRUE(polish.savePayload(true));
}

// The remaining cases of what changed: a format ticked and unticked, the unit alone, the quantity proposal,
// a blanked material.
TEST(DrawingMetadataState, OnlyWhatChangedIsSent) {
  const Json proposed = kit::json::parseStrict(
      R"({"material": "S235", "thickness": {"id": "t", "value": 2, "unit": "mm", "reviewStatus": "confirmed"},
          "features": [{"id": "plate", "kind": "rectangle", "role": "outer", "options": {"partQuantityProposal": 5}}]})",
      "test");
  DrawingMetadataState formats(proposed);
  EXPECT_EQ(formats.formats(), (std::set<std::string>{"dxf_2d"}));
  formats.toggleFormat("step", true);
  EXPECT_EQ(formats.savePayload(false)->at("exportFormats"), Json::array({"dxf_2d", "step"}));
  formats.toggleFormat("step", false);
  formats.toggleFormat("dxf_2d", false);  // cannot be unticked
  EXPECT_FALSE(formats.savePayload(false)->contains("exportFormats"));
  // The quantity prefilled from the proposal is sent on the first save, as a part fact only.
  const Json first = *DrawingMetadataState(proposed).savePayload(true);
  EXPECT_EQ(first["quantity"], Json(5));
  EXPECT_EQ(first.size(), 2u);
  // The unit alone changes the thickness: it needs the declaration and goes with the same value.
  DrawingMetadataState unit(proposed);
  unit.setUnit("cm");
  EXPECT_TRUE(unit.thicknessChanged());
  EXPECT_FALSE(unit.savePayload(false));
  unit.setConfirmed(true);
  EXPECT_EQ(unit.savePayload(false)->at("thickness"), Json::object({{"value", 2.0}, {"unit", "cm"}}));
  // A material blanked out is sent as none.
  DrawingMetadataState blank(proposed);
  blank.setMaterial("   ");
  const Json cleared = *blank.savePayload(false);
  EXPECT_TRUE(cleared.contains("material"));
  EXPECT_TRUE(cleared["material"].isNull());
}

struct Editor {
  ui::WidgetTester tester{{.surfaceSize = {640, 1800}}};
  std::vector<Json> sent;
  int changes = 0, nothing = 0;
  void show(bool editable) {
    DrawingMetadataEditor::Inputs in{.document = document(),
                                     .locale = "en",
                                     .onChanged = [this] { ++changes; },
                                     .onNothingToSave = [this] { ++nothing; },
                                     .partFields = true,
                                     .formats = true};
    if (editable) {
      in.submit = [this](const Json& envelope) {
        sent.push_back(envelope);
        return kit::Future<void>::ready();
      };
    }
    auto editor = make<DrawingMetadataEditor>(in);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [editor](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<ui::SingleChildScrollView>(editor)});
        }}));
    tester.pumpAndSettle();
  }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
};

TEST(DrawingMetadataEditor, InactiveWithoutASubmission) {
  Editor e;
  e.show(false);
  EXPECT_TRUE(e.tester.exists(find::byKey(Key("quantity-ocr-review"))));
  for (const char* key : {"metadata-material", "sheet-thickness-input", "confirm-sheet-thickness",
                          "export-format-pdf", "export-format-dxf_2d", "save-part-metadata"})
    EXPECT_FALSE(e.enabled(key)) << key;
  EXPECT_TRUE(e.tester.takeErrors().empty());
}

TEST(DrawingMetadataEditor, SavesAChangedThicknessOnceConfirmed) {
  Editor e;
  e.show(true);
  EXPECT_FALSE(e.enabled("export-format-dxf_2d"));
  EXPECT_TRUE(e.enabled("export-format-pdf"));
  // The read thickness asks for its confirmation.
  EXPECT_EQ(e.tester.textOf(find::byKey(Key("confirm-sheet-thickness"))),
            reconstructionText("metadataConfirmSource", "en"));
  e.tester.tap(find::byKey(Key("save-part-metadata")));
  e.tester.pumpAndSettle();
  EXPECT_EQ(e.nothing, 1);
  e.tester.enterText(find::byKey(Key("sheet-thickness-input")), "3");
  e.tester.pumpAndSettle();
  EXPECT_EQ(e.tester.textOf(find::byKey(Key("confirm-sheet-thickness"))),
            reconstructionText("metadataNewNominal", "en"));
  e.tester.tap(find::byKey(Key("save-part-metadata")));
  e.tester.pumpAndSettle();
  EXPECT_EQ(e.tester.textOf(find::byKey(Key("metadata-error"))), reconstructionText("metadataInvalid", "en"));
  EXPECT_TRUE(e.sent.empty());
  e.tester.tap(find::byKey(Key("confirm-sheet-thickness")));
  e.tester.pumpAndSettle();
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("metadata-error"))));  // the next edit clears it
  e.tester.tap(find::byKey(Key("save-part-metadata")));
  e.tester.pumpAndSettle();
  ASSERT_EQ(e.sent.size(), 1u);
  EXPECT_EQ(e.sent[0]["request"]["operation"], Json("setMetadata"));
  EXPECT_EQ(e.sent[0]["request"]["payload"]["thickness"], Json::object({{"value", 3.0}, {"unit", "mm"}}));
  EXPECT_EQ(e.changes, 2);
  EXPECT_TRUE(e.tester.takeErrors().empty());
}

}  // namespace metadata_editor_test
}  // namespace talvaris::drawing_to_dxf
