// The grouped reviews and their neighbours over Qt, light theme, 640 px wide: the readings review's step 2
// (English), the source readings review with its unit list open (German), the geometry binding editor with a
// tolerance (English) and the metadata editor asking for the new nominal thickness (German).
#include <gtest/gtest.h>

#include <chrono>

#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"
#include "src/tools/drawing_to_dxf/testing/review_documents.h"
#include "src/tools/drawing_to_dxf/view/drawing_metadata_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_readings_review.h"
#include "src/tools/drawing_to_dxf/view/geometry_binding_editor.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;
using kit::testing::jsonWith;

// Shows four editors of the drawing tool, one per test, brings each into a chosen state and saves
// a picture of it. A test builds its document, mounts the editor with showEditor, acts on it
// through the helpers or a tap, and ends in settleAndSave. The order matters: the helpers search
// the mounted element tree, so they find nothing before showEditor, and a step may need the
// rebuild that the step before it caused.
class GroupedReviewsQt : public talvaris::testing::ScreenshotTest {};

// Calls what picking `value` in the drop-down of `key` calls; false without an active one.
bool chooseInDropdown(talvaris::testing::ScreenshotHost& app, const std::string& key,
                      const std::string& value) {
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    // The cast picks out the drop-down among the elements found for the key. It matches only one
    // whose values are std::string; a drop-down of another value type is passed over and the
    // result is false.
    if (const auto* dropdown =
            dynamic_cast<const material::DropdownButton<std::string>*>(&element->widget())) {
      if (!dropdown->options.onChanged) return false;
      // The menu isn't opened and the value isn't compared with the items, so a misspelt one
      // reaches the handler unchanged.
      dropdown->options.onChanged(value);
      return true;
    }
  }
  return false;
}

// Types `text` into the field of `key` as a user would: its text and its change handler.
bool typeAndReport(talvaris::testing::ScreenshotHost& app, const std::string& key, const std::string& text) {
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    if (const auto* field = dynamic_cast<const material::TextField*>(&element->widget())) {
      // The text is set through the controller, so a field without one can't be filled and gives
      // false. A missing change handler is accepted.
      if (!field->options.controller) return false;
      // Set before the handler runs, so a handler that reads the controller finds the new text.
      field->options.controller->setText(text);
      if (field->options.onChanged) field->options.onChanged(text);
      return true;
    }
  }
  return false;
}

void showEditor(talvaris::testing::ScreenshotHost& app, const std::string& language, WidgetPtr editor) {
  const material::ThemeData theme = AppTheme::lightTheme();
  // The home builder captures the editor by value, so it still holds the widget after this
  // function has returned and can hand out the same one at each build.
  app.setRootWidget(make<kit::ui::LocaleScope>(
      language, make<material::MaterialApp>(material::MaterialAppOptions{
                    .theme = theme, .darkTheme = theme, .home = [editor](BuildContext&) -> WidgetPtr {
                      return make<material::Scaffold>(material::ScaffoldOptions{
                          .body = make<kit::ui::SingleChildScrollView>(
                              make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), editor))});
                    }})));
  app.show();
  // On failure this ends the helper but not the test, which goes on to its next step.
  ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
}

void settleAndSave(talvaris::testing::ScreenshotHost& app, const std::vector<kit::ui::Finder>& shows,
                   const std::string& name) {
  // Keeps the event loop running so that what the last step changed can be painted before the
  // picture is taken.
  kit::qt::testing::runFor(std::chrono::milliseconds(400));
  EXPECT_TRUE(kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, shows),
                                             talvaris::testing::screenshotPath(name)));
}

// The callbacks drop their arguments, and submit returns a future that is already complete, so a
// review that submits has nothing to wait for. The language goes in here and again to showEditor,
// and both should be the same.
DrawingGroupedReviewInputs groupedInputs(Json document, const std::string& language) {
  return {.document = std::move(document),
          .locale = language,
          .submit = [](const Json&) { return kit::Future<void>::ready(); },
          .onChanged = [] {},
          .onHighlight = [](const std::string&, const std::string&, const std::optional<std::string>&) {}};
}

TEST_F(GroupedReviewsQt, TheReadingsReviewsStepTwo) {
  Json d = testing::roundedEndReviewDocument();
  // The confirmations are written into the document itself, so the test doesn't have to click
  // through them.
  d = jsonWith(d, {"features", 0, "options", "interpretationConfirmed"}, true);
  // Pairs of feature index and parameter name: width for 0 and 3, radius for 1 and 2. They follow
  // the order of the features in roundedEndReviewDocument, so reordering those means changing the
  // pairs.
  for (auto [f, p] : {std::pair{0, "width"}, {1, "radius"}, {2, "radius"}, {3, "width"}})
    d = jsonWith(d, {"features", f, "parameters", p, "reviewStatus"}, "confirmed");
  d = jsonWith(d, {"thickness", "reviewStatus"}, "confirmed");
  talvaris::testing::ScreenshotHost app("readings-review", {640, 1500});
  showEditor(app, "en", make<DrawingReadingsReview>(groupedInputs(d, "en")));
  ASSERT_TRUE(chooseInDropdown(app, "reviewOverallReading", "r-overall"));
  // Gives the tree time to rebuild, because the next call looks its drop-down up afresh and fails
  // if it isn't there yet.
  kit::qt::testing::runFor(std::chrono::milliseconds(50));
  ASSERT_TRUE(chooseInDropdown(app, "review-end-choice", "circular_arc"));
  kit::qt::testing::runFor(std::chrono::milliseconds(50));
  // A tap on the screen, unlike the two choices above, which call the handlers directly.
  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(kit::ui::Key("review-reject-other"))));
  settleAndSave(
      app, {find::byKey(kit::ui::Key("review-end-diagram")), find::byKey(kit::ui::Key("review-bind-end"))},
      "drawing-readings-review-step2-en.png");
}

TEST_F(GroupedReviewsQt, TheSourceReviewsUnitList) {
  const Json d = kit::testing::jsonWithout(testing::sourceReviewDocument(), {"units"});
  talvaris::testing::ScreenshotHost app("source-review", {640, 1000});
  showEditor(app, "de", make<DrawingSourceReadingsReview>(groupedInputs(d, "de")));
  // The tap opens the list, and the picture has to show two of its entries, cm and in.
  ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::byKey(kit::ui::Key("drawing-source-units"))));
  settleAndSave(app, {find::text("cm"), find::text("in")}, "drawing-source-units-de.png");
}

TEST_F(GroupedReviewsQt, TheBindingEditor) {
  // The names tie the parts together: circle e1 belongs to the feature "hole", and the anchor
  // below names both and repeats the centre (20, 20). Renaming or moving one of them means
  // changing the others.
  const geometry::GeometryDocument document = testing::previewDocument(
      {testing::circle("e1", "hole", {20, 20}, 4)},
      std::vector<Json>{
          Json::object({{"id", "hole"},
                        {"kind", "hole"},
                        {"role", "hole"},
                        {"parameters", Json::object({{"diameter", testing::annotationReading("d", 8)}})},
                        {"options", Json::object()}})});
  talvaris::testing::ScreenshotHost app("binding-editor", {640, 1400});
  showEditor(app, "en",
             make<GeometryBindingEditor>(GeometryBindingEditor::Inputs{
                 .document = document,
                 .anchors = {{"e1/center", "hole", "e1", "previewCenter", {20, 20}}},
                 .locale = "en",
                 .onSubmit = [](const Json&) {},
                 .onChanged = [] {}}));
  ASSERT_TRUE(chooseInDropdown(app, "geometry-binding-parameter", "diameter"));
  // The values use a decimal comma although the locale is English, and the lower tolerance is
  // typed with its minus sign. The key is streamed into the assertion so that a failure names the
  // field.
  for (const auto& [key, text] : {std::pair{"geometry-binding-value", "8,2"},
                                  {"geometry-binding-minus", "-0,1"},
                                  {"geometry-binding-plus", "0,2"}})
    ASSERT_TRUE(typeAndReport(app, key, text)) << key;
  settleAndSave(app, {find::byKey(kit::ui::Key("geometry-binding-apply"))}, "drawing-binding-editor-en.png");
}

TEST_F(GroupedReviewsQt, TheMetadataEditorsConfirmationBox) {
  const Json d = kit::json::parseStrict(
      R"({"material": "S235", "thickness": {"id": "t", "value": 2, "unit": "mm", "reviewStatus": "proposed"},
          "features": [{"id": "plate", "kind": "rectangle", "role": "outer", "options": {"partQuantityProposal": 4}}]})",
      "test");
  talvaris::testing::ScreenshotHost app("metadata-editor", {640, 1000});
  showEditor(app, "de",
             make<DrawingMetadataEditor>(DrawingMetadataEditor::Inputs{
                 .document = d,
                 .locale = "de",
                 .submit = [](const Json&) { return kit::Future<void>::ready(); },
                 .onChanged = [] {},
                 .onNothingToSave = [] {},
                 .partFields = true}));
  // The document holds a thickness of 2 mm, so typing 3 changes the nominal value, and the picture
  // has to show the confirmation box for it.
  ASSERT_TRUE(typeAndReport(app, "sheet-thickness-input", "3"));
  settleAndSave(app, {find::byKey(kit::ui::Key("confirm-sheet-thickness"))},
                "drawing-metadata-confirm-de.png");
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
