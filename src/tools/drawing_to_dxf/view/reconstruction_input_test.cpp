// The reconstruction review screen as shown: the stages without a document, while a run goes, at the
// export with and without precise export; the sheet-data offer of the material stage; the refusal card;
// the navigation ends and the stage line; the stage-1 workspace (values shown, the placement tool, the
// outline chips, the segmentation card); the guide's address and dialog; the texts of issue codes.
#include "src/tools/drawing_to_dxf/view/reconstruction_input.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace reconstruction_input_test {

using namespace talvaris::testing::screen_test_names;
using geometry::testing::edited;

Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

Json question(const char* id, const char* featureId, const char* parameter) {
  return Json::object({{"id", id},
                       {"featureId", featureId},
                       {"parameter", parameter},
                       {"code", "drawing.reconstruct.unread_dimension"},
                       {"kind", "value"},
                       {"choices", Json::array()},
                       {"relatedIds", Json::array()}});
}

// The base document (complete, in mm, with entities: precise export), changed by `edits`.
Json document(std::vector<std::pair<const char*, Json>> edits = {}) {
  Json d = geometry::testing::baseDocument();
  for (auto& [path, value] : edits) d = edited(d, path, value);
  return geometry::testing::sealed(d);
}

struct Screen {
  ui::WidgetTester tester{{.surfaceSize = {1100, 5200}}};
  std::shared_ptr<const DrawingToDxfTool> tool = makeDrawingToDxfTool();
  ToolInputBinding binding{.run = [this](const Json& input) { runs.push_back(input); },
                           .invalidateInput = [this] { ++invalidated; },
                           .sessionFingerprint = std::string("s-1")};
  std::vector<Json> runs;
  int invalidated = 0;
  int results = 0;
  std::string locale = "en";

  void present(const Json& doc) {
    binding.result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
        tool->manifest(), "run-" + std::to_string(++results),
        Json::object({{"mode", "reconstruct"}, {"operation", "createDocument"}, {"document", doc}})));
  }
  void show() {
    const ReconstructionInput::Inputs in{.binding = binding, .locale = locale};
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<ui::SingleChildScrollView>(make<ReconstructionInput>(in))});
        }}));
    tester.pumpAndSettle();
  }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  bool shown(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  std::string line() { return tester.textOf(find::byKey(Key("drawing-stage-line"))); }
  void tap(const std::string& key) {
    tester.tap(find::byKey(Key(key)));
    tester.pumpAndSettle();
  }
};

TEST(ReconstructionInput, WithoutADocumentOnlyTheDrawingStage) {
  Screen s;
  s.show();
  EXPECT_EQ(s.line(), "Stage 1 of 4 \u00b7 Drawing");
  EXPECT_TRUE(s.enabled("drawing-stage:0"));
  for (const char* chip : {"drawing-stage:1", "drawing-stage:2", "drawing-stage:3"})
    EXPECT_FALSE(s.enabled(chip));
  for (const char* absent : {"drawing-stage-previous", "drawing-stage-next", "drawing-new-footer"})
    EXPECT_FALSE(s.shown(absent)) << absent;
  // This application cannot pick a file: the button is off beside the honest text, and the privacy
  // note does not point at an upload it cannot do.
  EXPECT_FALSE(s.enabled("drawing-choose"));
  EXPECT_EQ(s.tester.textOf(find::byKey(Key("drawing-import-unavailable"))),
            reconstructionText("sourceImportUnavailable", "en"));
  EXPECT_EQ(s.tester.textOf(find::byKey(Key("drawing-privacy"))), reconstructionText("privacyLocal", "en"));
  EXPECT_TRUE(s.shown("drawing-manual"));
}

TEST(ReconstructionInput, WhileARunGoesNewDrawingAndGuideStayEnabled) {
  Screen s;
  s.present(document());
  s.binding.enabled = false;
  s.show();
  for (const char* key : {"drawing-stage:0", "drawing-stage:1", "drawing-stage:2", "drawing-stage:3",
                          "drawing-stage-previous", "drawing-stage-next"})
    EXPECT_FALSE(s.enabled(key)) << key;
  EXPECT_TRUE(s.enabled("drawing-new"));
  EXPECT_TRUE(s.enabled("drawing-new-footer"));
  EXPECT_TRUE(s.enabled("drawing-guide"));
}

TEST(ReconstructionInput, TheStagesEndsAndTheExport) {
  Screen s;
  s.present(document());
  s.show();
  // A new document opens at stage 2 of 4.
  EXPECT_EQ(s.line(), "Stage 2 of 4 \u00b7 Dimensions and questions");
  s.tap("drawing-stage:0");
  EXPECT_FALSE(s.enabled("drawing-stage-previous"));
  s.tap("drawing-stage:3");
  EXPECT_EQ(s.line(), "Stage 4 of 4 \u00b7 DXF / 3D model");
  EXPECT_FALSE(s.enabled("drawing-stage-next"));
  EXPECT_TRUE(s.enabled("drawing-stage-previous"));
  // Precise export: the button, no blocked notice; it runs "deliver" with the document.
  EXPECT_FALSE(s.shown("drawing-export-blocked"));
  s.tap("drawing-generate");
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0]["request"]["operation"], Json("deliver"));

  // Only source-details questions and no precise export: their cards, neither notice nor button.
  Screen details;
  details.present(document({{"status", Json("underconstrained")},
                            {"questions", Json::array({question("q-src", "document", "sourceDetails")})}}));
  details.show();
  details.tap("drawing-stage:3");
  EXPECT_TRUE(details.shown("drawing-question-editor:q-src"));
  EXPECT_FALSE(details.shown("drawing-export-blocked"));
  EXPECT_FALSE(details.shown("drawing-generate"));
  // Its editor answers through the review: one applyAnswer run.
  details.tap("drawing-confirm-source-details");
  ASSERT_EQ(details.runs.size(), 1u);
  EXPECT_EQ(details.runs[0]["request"]["operation"], Json("applyAnswer"));
  EXPECT_EQ(details.runs[0]["request"]["payload"]["answer"]["choice"], Json("confirm"));
  // It says it is saving once the run is sent, and no more after the run.
  const auto saving = [&] {
    return details.tester.exists(find::text(reconstructionText("reviewSaving", "en")));
  };
  EXPECT_TRUE(saving());
  details.binding.enabled = false;
  details.show();
  details.binding.enabled = true;
  details.show();
  EXPECT_FALSE(saving());
  EXPECT_TRUE(details.tester.exists(find::text(reconstructionText("sourceDetailsConfirm", "en"))));
  // Another question: blocked, back to the dimensions.
  Screen blocked;
  blocked.present(document({{"status", Json("underconstrained")},
                            {"questions", Json::array({question("q-w", "plate", "width")})}}));
  blocked.show();
  blocked.tap("drawing-stage:3");
  EXPECT_TRUE(blocked.shown("drawing-export-blocked"));
  blocked.tap("drawing-export-back");
  EXPECT_EQ(blocked.line(), "Stage 2 of 4 \u00b7 Dimensions and questions");
}

TEST(ReconstructionInput, TheMaterialStageOffersSheetDataOnlyWithoutPartFacts) {
  const Json thickness = geometry::testing::baseDocument()["thickness"];
  const struct {
    const char* name;
    Json material, thickness;
    bool offered;
  } cases[] = {{"both facts", Json("S235"), thickness, false},
               {"neither fact", Json(), Json(), true},
               {"a thickness alone", Json(), thickness, false},
               {"a material alone", Json("S235"), Json(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.present(document({{"material", c.material}, {"thickness", c.thickness}}));
    s.show();
    s.tap("drawing-stage:2");
    EXPECT_EQ(s.shown("drawing-open-sheet"), c.offered);
    if (!c.offered) continue;
    // The offer opens the editor of the part facts in place of itself.
    s.tap("drawing-open-sheet");
    EXPECT_FALSE(s.shown("drawing-open-sheet"));
    EXPECT_TRUE(s.shown("save-part-metadata"));
  }
}

// The sheet facts' save keeps its spinner while its run goes and drops it when the run is over.
TEST(ReconstructionInput, ASheetSaveSpinsUntilItsRunIsOver) {
  Screen s;
  s.present(document());
  s.show();
  s.tap("drawing-stage:2");
  ASSERT_TRUE(s.shown("save-part-metadata"));
  ASSERT_TRUE(s.tester.enterText(find::byKey(Key("sheet-thickness-input")), "3"));
  s.tester.pumpAndSettle();
  if (s.shown("confirm-sheet-thickness")) s.tap("confirm-sheet-thickness");
  s.tap("save-part-metadata");
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0]["request"]["operation"], Json("setMetadata"));
  const auto spinning = [&] { return s.tester.exists(find::byType<material::CircularProgressIndicator>()); };
  EXPECT_TRUE(spinning());
  s.binding.enabled = false;
  s.show();
  EXPECT_TRUE(spinning());
  s.binding.enabled = true;
  s.show();
  EXPECT_FALSE(spinning());
}

// A shape added by hand and saved, without a thickness yet: "3D" before the thickness shows the solid's
// pane (its boxes replaced while the workspace is laid out), and "2D" the drawing again.
TEST(ReconstructionInput, AHandMadeShapeWithoutAThicknessSaysWhatThe3DViewNeeds) {
  Screen s;
  s.present(document({{"thickness", Json(nullptr)}}));
  s.show();
  ASSERT_TRUE(s.shown("drawing-view-3d"));
  s.tap("drawing-view-3d");
  EXPECT_TRUE(s.shown("drawing-load-3d"));
  s.tap("drawing-view-2d");
  EXPECT_FALSE(s.shown("drawing-load-3d"));
  s.tap("drawing-view-3d");
  EXPECT_TRUE(s.shown("drawing-load-3d"));
}

TEST(ReconstructionInput, TheRefusalCardFoldsItsLines) {
  const auto issue = [](const char* code) { return ToolValidationIssue{.failureCode = code}; };
  EXPECT_EQ(drawingRefusalLines(
                {issue("tool.service.timeout"), issue("tool.service.timeout"), issue("other.code")}, "en"),
            (std::vector<std::string>{reconstructionText("serviceTimeout", "en")}));
  EXPECT_EQ(drawingRefusalLines({issue("other.code")}, "en"),
            (std::vector<std::string>{
                "The operation was not confirmed. Check service availability and draft data."}));
  EXPECT_EQ(drawingRefusalLines(
                {issue("drawing.reconstruct.stale_binding"), issue("drawing.reconstruct.anything")}, "en"),
            (std::vector<std::string>{reconstructionText("bindingStale", "en"),
                                      reconstructionText("serviceError", "en")}));
  Screen s;
  s.binding.issues = {issue("tool.service.timeout"), issue("tool.service.timeout"), issue("other.code")};
  s.show();
  EXPECT_TRUE(s.tester.exists(find::descendant(find::byKey(Key("drawing-service-refusal")),
                                               find::text(reconstructionText("serviceTimeout", "en")))));
  EXPECT_TRUE(s.tester.exists(find::text(reconstructionText("operationFailedTitle", "en"))));
}

TEST(ReconstructionInput, TheStageOneWorkspace) {
  // A plate whose values are a readable width and a rejected radius; its hole sits on a rejected
  // rectangle at first.
  const auto value = [](const char* id, Json v, const char* status) {
    return Json::object({{"id", id},
                         {"value", v},
                         {"unit", "mm"},
                         {"origin", "document_annotation"},
                         {"reviewStatus", status},
                         {"valueKind", "nominal_declared"},
                         {"parents", Json::array()},
                         {"evidence", Json::array()},
                         {"uncertainty", nullptr}});
  };
  const Json plate = Json::object({{"id", "plate"},
                                   {"kind", "rectangle"},
                                   {"role", "outer"},
                                   {"options", Json::object({{"rejected", true}})},
                                   {"parameters", Json::object({{"width", value("w", 120, "confirmed")},
                                                                {"radius", value("r", 4, "rejected")}})}});
  const Json hole = parse(R"({"id": "hole", "kind": "hole", "role": "hole", "parameters": {}, "options": {},
                              "baseFeatureId": "plate"})");
  const Json derived = parse(R"({"id": "notch", "kind": "fillet", "role": "outer", "parameters": {},
                                 "options": {"corner": 1}, "baseFeatureId": "plate"})");
  Screen s;
  s.present(document({{"features", Json::array({plate, hole, derived})},
                      {"entities", Json::array()},
                      {"status", Json("underconstrained")},
                      {"questions", Json::array({question("q-w", "plate", "width")})}}));
  s.show();
  // The derived outline has no chip; the outline's chip selects it and shows its one value line.
  EXPECT_TRUE(s.shown("drawing-feature-chip:plate"));
  EXPECT_TRUE(s.shown("drawing-feature-chip:hole"));
  EXPECT_FALSE(s.shown("drawing-feature-chip:notch"));
  EXPECT_EQ(s.tester.textOf(find::byKey(Key("drawing-feature-value-line:width"))), "Width: 120 mm");
  EXPECT_FALSE(s.shown("drawing-feature-value-line:radius"));
  EXPECT_FALSE(s.enabled("drawing-dimension-tool"));
  EXPECT_TRUE(s.tester.exists(find::text(reconstructionText("outlineTogether", "en"))));

  // The same on a plate that is not rejected: the placement tool picks a hole, then an edge.
  Screen p;
  p.present(document({{"features", Json::array({edited(plate, "options", Json::object()), hole})},
                      {"entities", Json::array()},
                      {"status", Json("underconstrained")},
                      {"questions", Json::array({question("q-w", "plate", "width")})}}));
  p.show();
  ASSERT_TRUE(p.enabled("drawing-dimension-tool"));
  p.tap("drawing-dimension-tool");
  EXPECT_EQ(p.tester.textOf(find::byKey(Key("drawing-dimension-instruction"))),
            reconstructionText("placementPickHole", "en"));
  EXPECT_TRUE(p.enabled("drawing-dimension-cancel"));
  p.tap("drawing-dimension-cancel");
  EXPECT_FALSE(p.shown("drawing-dimension-instruction"));
}

// A keystroke in the new-shape form leaves the question and feature chips as they were built (not made
// again); a question chosen, the language and a new document still show in them.
TEST(ReconstructionInput, AKeystrokeKeepsTheChipsAndAChoiceStillShows) {
  const Json hole = parse(R"({"id": "hole", "kind": "hole", "role": "hole", "parameters": {}, "options": {},
                              "baseFeatureId": "plate"})");
  const Json plate = parse(R"({"id": "plate", "kind": "rectangle", "role": "outer", "parameters": {},
                               "options": {}})");
  const auto withQuestions = [&](std::vector<Json> questions) {
    return document({{"features", Json::array({plate, hole})},
                     {"entities", Json::array()},
                     {"status", Json("underconstrained")},
                     {"questions", Json::array(std::move(questions))}});
  };
  Screen s;
  s.present(withQuestions({question("q-a", "plate", "width"), question("q-b", "hole", "diameter")}));
  s.show();
  const auto chip = [&](const std::string& key) {
    return s.tester.widget<material::ChoiceChip>(find::byKey(Key(key)));
  };
  ASSERT_NE(chip("drawing-question-choice:q-a"), nullptr);
  EXPECT_TRUE(chip("drawing-question-choice:q-a")->options.selected);
  s.tap("drawing-question-choice:q-b");
  EXPECT_TRUE(chip("drawing-question-choice:q-b")->options.selected) << "the choice shows";
  EXPECT_FALSE(chip("drawing-question-choice:q-a")->options.selected);
  EXPECT_TRUE(chip("drawing-feature-chip:hole")->options.selected);

  const ui::material::TextField* field = nullptr;
  for (ui::Element* e : s.tester.findAll(find::byKey(Key("drawing-feature-value:new:width"))))
    if (const auto* f = dynamic_cast<const ui::material::TextField*>(&e->widget())) field = f;
  ASSERT_TRUE(field != nullptr && field->options.onChanged);
  const auto onChanged = field->options.onChanged;
  onChanged("1");
  s.tester.pump();
  const auto* questionChip = chip("drawing-question-choice:q-b");
  const auto* featureChip = chip("drawing-feature-chip:hole");
  onChanged("12");
  s.tester.pump();
  EXPECT_EQ(chip("drawing-question-choice:q-b"), questionChip) << "not made again by a keystroke";
  EXPECT_EQ(chip("drawing-feature-chip:hole"), featureChip);

  // Another document: its questions are the chips.
  s.present(withQuestions({question("q-a", "plate", "width"), question("q-c", "hole", "x")}));
  s.show();
  EXPECT_TRUE(s.shown("drawing-question-choice:q-c"));
  EXPECT_FALSE(s.shown("drawing-question-choice:q-b"));
  // Another language: the chips' labels follow.
  s.locale = "de";
  s.show();
  EXPECT_EQ(chip("drawing-question-choice:q-a")->label, "1. " + reconstructionText("sketchOutline", "de") +
                                                            " \u00b7 " + reconstructionText("width", "de"));
}

// A tap on the question's card brings back the Original and Model layers the user switched off (the
// Recognition layer stays as it is) and keeps the question's feature selected.
TEST(ReconstructionInput, FocusingAQuestionShowsTheOriginalAndTheModel) {
  const Json plate = parse(R"({"id": "plate", "kind": "rectangle", "role": "outer", "parameters": {},
                               "options": {}})");
  Screen s;
  s.present(document({{"features", Json::array({plate})},
                      {"entities", Json::array()},
                      {"status", Json("underconstrained")},
                      {"questions", Json::array({question("q-a", "plate", "width")})}}));
  s.show();
  const auto selected = [&](const char* key) {
    const auto* chip = s.tester.widget<material::FilterChip>(find::byKey(Key(key)));
    return chip != nullptr && chip->options.selected;
  };
  for (const char* key : {"previewLayerOriginal", "previewLayerRecognition", "previewLayerModel"}) {
    s.tap(key);
    ASSERT_FALSE(selected(key)) << key;
  }
  ASSERT_TRUE(s.tester.tapAt(find::byKey(Key("drawing-question-editor:q-a")), {6, 6}));
  s.tester.pumpAndSettle();
  EXPECT_TRUE(selected("previewLayerOriginal"));
  EXPECT_TRUE(selected("previewLayerModel"));
  EXPECT_FALSE(selected("previewLayerRecognition"));
  const auto* chip = s.tester.widget<material::ChoiceChip>(find::byKey(Key("drawing-feature-chip:plate")));
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->options.selected);
}

TEST(ReconstructionInput, TheSegmentationQuestionShowsItsCard) {
  Screen s;
  s.present(document({{"status", Json("underconstrained")},
                      {"questions", Json::array({question("q-seg", "document", "segmentation")})}}));
  s.show();
  EXPECT_TRUE(s.shown("drawing-segmentation"));
  EXPECT_FALSE(s.shown("drawing-question:q-seg"));
  EXPECT_TRUE(s.enabled("drawing-segmentation-manual"));
}

TEST(ReconstructionInput, TheGuide) {
  EXPECT_EQ(drawingGuideUri("pl"), "https://talvaris.pl/narzedzia/szkic-cad");
  EXPECT_EQ(drawingGuideUri("fr"), "https://talvaris.pl/narzedzia/szkic-cad");
  EXPECT_EQ(drawingGuideUri("en"), "https://talvaris.pl/en/narzedzia/szkic-cad");
  EXPECT_EQ(drawingGuideUri("de", "example.org"), "https://example.org/de/narzedzia/szkic-cad");
  EXPECT_FALSE(openDrawingGuide("de"));
  // The dialog is always shown, with the address to copy.
  Screen s;
  s.locale = "de";
  s.show();
  s.tap("drawing-guide");
  EXPECT_EQ(s.tester.textOf(find::byKey(Key("drawing-guide-address"))),
            "https://talvaris.pl/de/narzedzia/szkic-cad");
}

TEST(DrawingToolTexts, IssueCodesAsTexts) {
  const auto presentation = makeDrawingToDxfTool()->presentation();
  const auto text = [](const char* key) { return reconstructionText(key, "en"); };
  EXPECT_EQ(presentation->localize("drawing.reconstruct.binding_confirmation_required", "en"),
            presentation->localize("drawing.reconstruct.invalid_binding", "en"));
  EXPECT_EQ(presentation->localize("drawing.reconstruct.recognition_timeout", "en"),
            text("sourceRecognitionTimeout"));
  EXPECT_EQ(presentation->localize("drawing.reconstruct.anything", "en"), text("serviceError"));
  EXPECT_EQ(presentation->localize("drawing.complexity", "en"), text("sourceComplexity"));
  EXPECT_EQ(presentation->localize("drawing.name", "en"), "Sketch \u2192 CAD");
}

}  // namespace reconstruction_input_test
}  // namespace talvaris::drawing_to_dxf
