// The sheet-metal designer over Qt, opened for a project's part: offscreen screenshots on the tools host's
// run page of the 2D preview with a selected hole, the 3D view and a delivered result with its download
// buttons and the attach button, light theme, in Polish and English; the description's proposal, a chosen
// STEP file with its consent, the history card with two kept parts, a slot cut's shape fields and the
// outline dialog of a custom contour, a bolt circle's pattern editor and a hole's live placement, in
// English and German.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/sheet_metal/sheet_shape_edit.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"
#include "src/tools/sheet_metal/view/sheet_editor.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"
#include "src/tools/sheet_metal/view/sheet_painters.h"

namespace talvaris::sheet_metal {
namespace {

using namespace talvaris::testing::screen_test_names;

// The engine's preview: the part as sent with its document.
class EchoEngine final : public ToolExternalServicePort {
 public:
  // Answers at once with a completed future, whatever the operation, so no preview stays pending.
  // The part goes back unchanged beside the document that sheetDocument derives from it: a part of
  // revision 3 gets a document of revision 3 with parentRevision 2.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    const Json& spec = request["payload"]["specification"];
    return kit::Future<Json>::ready(
        Json{{"ok", true}, {"specification", spec}, {"document", testing::sheetDocument(spec)}});
  }
};

// The capability port delivers the files of whatever part it is asked for.
class DeliveringPort final : public ToolCapabilityExecutionPort {
 public:
  // Does the whole delivery before it returns: files, descriptors and report are rebuilt from the
  // requested part, and the receipt already says delivered. The other methods only read these
  // members, so they answer for the latest start and have nothing to show before the first one.
  kit::Future<ToolOperationReceipt> start(const ToolCapabilityRequest& request) override {
    const Json& part = request.input()["specification"];
    files_ = testing::sheetFiles(part);
    // The loop below appends, so without this a second delivery would list the earlier files
    // again. files_ needs no such step because it is assigned as a whole.
    artifacts_.clear();
    // The file's name is passed for both of the first two arguments. download later looks a file
    // up by comparing an artifact id with that same name, so the two places have to change
    // together.
    for (const auto& file : files_)
      artifacts_.push_back(talvaris::testing::artifactFor(file.name, file.name, file.bytes, file.mime));
    // Becomes the provenance in getResult. It is built from the same part as the files, so the
    // specification and document reported agree with specification.json and geometry.json among
    // the artifacts.
    report_ = Json{{"specification", part}, {"document", testing::sheetDocument(part)}};
    return kit::Future<ToolOperationReceipt>::ready(
        talvaris::testing::receiptOf(ToolOperationStatus::delivered, 1, artifacts_));
  }
  // The operation id is ignored: this port knows one operation, and that one is complete as soon
  // as start returns.
  kit::Future<ToolOperationReceipt> getOperation(const ToolOperationId&) override {
    return kit::Future<ToolOperationReceipt>::ready(
        talvaris::testing::receiptOf(ToolOperationStatus::delivered, 1, artifacts_));
  }
  // Nothing is left to cancel once start has returned, so the answer is the delivered receipt and
  // the files stay available.
  kit::Future<ToolOperationReceipt> cancel(const ToolOperationId&) override {
    return getOperation(toolOperationId(talvaris::testing::kOperationId));
  }
  // The result id asked for is ignored too. The ids in the answer are the fixed test ids, while
  // artifacts and provenance come from the last start.
  kit::Future<ToolCapabilityResult> getResult(const ToolResultId&) override {
    return kit::Future<ToolCapabilityResult>::ready(
        ToolCapabilityResult({.resultId = toolResultId(talvaris::testing::kResultId),
                              .operationId = toolOperationId(talvaris::testing::kOperationId),
                              .artifacts = artifacts_,
                              .provenance = report_}));
  }
  // Finds the file by name and hands out a copy of its bytes. An id that matches no file gives a
  // failed future instead of a throw, so the caller meets the error where it handles the future.
  // For example, "part.pdf" is found only if the delivered part had "pdf" in its exportFormats.
  kit::Future<ToolExportFile> download(const ToolResultId&, const ToolArtifactId& artifactId) override {
    for (const auto& file : files_) {
      if (file.name == artifactId.value())
        return kit::Future<ToolExportFile>::ready(ToolExportFile(
            std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()), file.mime, file.name));
    }
    return kit::Future<ToolExportFile>::failed(std::make_exception_ptr(kit::StateError("no such file")));
  }

 private:
  // Keeps the contents as well as the names, since download has to serve the bytes after start has
  // finished. start replaces this list, artifacts_ and report_ together.
  std::vector<testing::SheetTestFile> files_;
  std::vector<ToolArtifactDescriptor> artifacts_;
  Json report_;
};

// A signed-in history with two kept parts, one of them revoked.
class KeptParts final : public ToolExternalServicePort {
 public:
  // Tells two cases apart: "status" reports a signed-in user, and any other operation gets the
  // list of parts.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    // Both entries offer the same two files, so in the picture they differ only by id, time and
    // the revoked mark.
    const auto kept = [](const char* id, const char* at, bool revoked) {
      return Json{{"resultId", id},
                  {"productVersion", "2.1.3"},
                  {"createdAt", at},
                  {"revoked", revoked},
                  {"artifacts", Json::array({Json{{"artifactId", "dxf"}, {"safeFileName", "part.dxf"}},
                                             Json{{"artifactId", "pdf"}, {"safeFileName", "part.pdf"}}})}};
    };
    if (request["operation"] == Json("status")) return kit::Future<Json>::ready(Json{{"signedIn", true}});
    // The list runs from the newer part (22 November) to the older, revoked one (18 November), so
    // one picture covers both states. The null nextCursor marks this page as the last.
    return kit::Future<Json>::ready(Json{{"items", Json::array({kept("r-2", "2026-11-22T13:05:00Z", false),
                                                                kept("r-1", "2026-11-18T09:30:00Z", true)})},
                                         {"nextCursor", nullptr}});
  }
};

// TEST_F takes the suite's name from this class, which is why it exists without members of its
// own.
class SheetMetalQt : public talvaris::testing::ScreenshotTest {};

// The previewing engine and the delivering port, no other service.
ToolHostServices engineOnly() {
  // Each call makes new ports. The tests call it once per language, so files delivered in one
  // round cannot turn up in the next.
  return ToolHostServices{
      .exportPort = std::make_shared<talvaris::testing::RecordingExportPort>(),
      .capabilities = std::make_shared<DeliveringPort>(),
      .externalServices = std::make_shared<ToolExternalServiceRegistry>(
          ToolExternalServiceRegistry::Services{{"sheet_engine", std::make_shared<EchoEngine>()}})};
}

// The tools host with the designer selected, in `language`, light theme, after its first frames.
bool openDesigner(talvaris::testing::ScreenshotHost& app, const ToolHostServices& services,
                  const std::string& language) {
  // The root widget is set before the window is shown, so the first painted frame already belongs
  // to the tools host.
  app.setRootWidget(talvaris::testing::toolsHostApp(
      talvaris::testing::singleToolHost(makeSheetMetalTool(), services), language));
  app.show();
  // Reports a missing frame through the return value, because GoogleTest's ASSERT macros work only
  // in functions returning void. The callers wrap the call in ASSERT_TRUE and so stop before they
  // press anything.
  if (!kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); })) return false;
  // One painted frame does not mean that the screen has settled. The event loop runs on for 300 ms
  // so that work queued by the first frame can finish.
  kit::qt::testing::runFor(std::chrono::milliseconds(300));
  return true;
}

TEST_F(SheetMetalQt, ScreenshotsOfTheDescriptionTheStepUploadAndTheHistory) {
  // Each text is in the language of its screen, and both describe the same part: 800 by 300 mm,
  // one 18 mm hole at x=30, y=40, material S235. The two sets of pictures can therefore be
  // compared directly.
  const struct {
    const char* language;
    const char* description;
  } cases[] = {{"en", "Rectangle 800 x 300 mm; hole Ø18 mm x=30 y=40; material: S235"},
               {"de", "Rechteck 800 x 300 mm; Bohrung Ø18 mm x=30 y=40; Werkstoff: S235"}};
  for (const auto& c : cases) {
    const std::string language = c.language;
    // Adds the language to the message of any failure in this round, which the loop would
    // otherwise hide.
    SCOPED_TRACE(language);
    // Shared with the picker service below, so the test can still answer the file dialog after the
    // service has been handed to the host.
    auto picker = std::make_shared<kit::testing::FakeFilePicker>();
    ToolHostServices services{
        .exportPort = std::make_shared<talvaris::testing::RecordingExportPort>(),
        .capabilities = std::make_shared<DeliveringPort>(),
        .externalServices =
            std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{
                {"sheet_engine", std::make_shared<EchoEngine>()},
                {"sheet_history", std::make_shared<KeptParts>()},
                {"sheet_step_picker", std::make_shared<ToolFilePickerService>(picker)}})};
    talvaris::testing::ScreenshotHost app("sheet-metal-input", {1280, 2300});
    ASSERT_TRUE(openDesigner(app, services, language));
    // Reaches the editor's state through the element tree, so that the test can call its methods
    // where it presses no control. The size check guards editors[0], and a state of another type
    // would make the reference cast throw. The reference holds only while this editor stays in the
    // tree.
    const auto editors = find::byType<SheetEditor>().evaluate(*app.root().rootElement());
    ASSERT_EQ(editors.size(), 1u);
    auto& editor =
        dynamic_cast<SheetEditorState&>(dynamic_cast<kit::ui::StatefulElement*>(editors[0])->state());
    // The text has to be set first, since readDescription takes no argument and works on what
    // describe left in the editor.
    editor.describe(c.description);
    editor.readDescription();
    // The press makes the open request that answerOpen then completes, so these two lines cannot
    // change places.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-import-step"));
    // The content is filler, 48213 times the letter x, and not STEP data. The test stops at the
    // chosen file and its consent and never presses the upload.
    picker->answerOpen(kit::testing::FakeFile{"flansch-dn80.step", std::string(48213, 'x')});
    // The list comes from KeptParts. The wait that follows covers both this answer and the chosen
    // file.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-history-refresh"));
    kit::qt::testing::runFor(std::chrono::milliseconds(500));
    // EXPECT instead of ASSERT: if this picture fails, the history picture is still taken.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("sheet-description")),
                                            find::byKey(kit::ui::Key("sheet-upload-step"))}),
        path("sheet-metal-description-step-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("sheet-history"))}),
        path("sheet-metal-history-" + language + ".png")));
  }
}

// One session per language, in which each picture builds on the state the previous step left: a
// hole is added in 2D, the same part is shown in 3D, PDF is switched on, and the part is delivered
// last.
TEST_F(SheetMetalQt, ScreenshotsOfThe2dAnd3dPreviewsAndTheResult) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // The project's part starts with the fixture's default format, dxf_2d, alone. A delivery
    // therefore contains no part.pdf until the PDF switch further down has been made.
    ToolHostServices services{
        .exportPort = std::make_shared<talvaris::testing::RecordingExportPort>(),
        .capabilities = std::make_shared<DeliveringPort>(),
        .externalServices =
            std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{
                {"sheet_engine", std::make_shared<EchoEngine>()},
                // Opened for a project's part: a 120 by 80 plate, 2 mm thick, with one hole.
                {"sheet_launch",
                 std::make_shared<SheetLaunchService>(
                     SheetSpecification::fromJson(testing::sheetPart(4)), [] { return std::string("o1"); },
                     [](ToolResultId) { return kit::Future<void>::ready(); })}})};
    talvaris::testing::ScreenshotHost app("sheet-metal", {1280, 3000});
    ASSERT_TRUE(openDesigner(app, services, language));
    // The project's plate with a second hole added and selected.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-add"));
    // Lets the added hole reach the canvas; a picture taken straight after the press could still
    // show the old state.
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("sheet-preview-2d")), find::byKey(kit::ui::Key("sheet-deliver"))}),
        path("sheet-metal-2d-hole-" + language + ".png")));

    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-mode-3d"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("sheet-preview-3d"))}),
        path("sheet-metal-3d-" + language + ".png")));

    // The part's data and files: the tile opened, PDF added with its drawing settings.
    const auto editors = find::byType<SheetEditor>().evaluate(*app.root().rootElement());
    ASSERT_EQ(editors.size(), 1u);
    auto& editor =
        dynamic_cast<SheetEditorState&>(dynamic_cast<kit::ui::StatefulElement*>(editors[0])->state());
    // The tile has to be open before the picture, which looks for the quantity and margins fields.
    editor.showMetadata();
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // Must come before the delivery: sheetFiles adds part.pdf only for a part whose exportFormats
    // contains "pdf", and the wait below is for exactly that file's button.
    editor.switchExportFormat("pdf", true);
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::semanticsId("sheet-field-quantity"), find::semanticsId("sheet-field-margins")}),
        path("sheet-metal-exports-" + language + ".png")));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-deliver"));
    // Waits for the download button instead of a fixed time, since it appears only after the
    // delivery has passed through the host. The root element is fetched anew on each poll because
    // the tree changes meanwhile.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("sheet-download:part.pdf"))
                  .evaluate(*app.root().rootElement())
                  .empty();
    }));
    kit::qt::testing::runFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("sheet-download:part.pdf")),
                                            find::byKey(kit::ui::Key("sheet-deliver"))}),
        path("sheet-metal-result-" + language + ".png")));
  }
}

// Covers the two ways of editing a shape: the fields for a slot cut, then the dialog for a custom
// outline. The shapes are set through the editor's state, while selecting and opening go through
// the controls.
TEST_F(SheetMetalQt, ScreenshotsOfTheShapeFieldsAndTheOutlineDialog) {
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    const ToolHostServices services = engineOnly();
    talvaris::testing::ScreenshotHost app("sheet-metal-shape", {1280, 1900});
    ASSERT_TRUE(openDesigner(app, services, language));
    const auto editors = find::byType<SheetEditor>().evaluate(*app.root().rootElement());
    ASSERT_EQ(editors.size(), 1u);
    auto& editor =
        dynamic_cast<SheetEditorState&>(dynamic_cast<kit::ui::StatefulElement*>(editors[0])->state());
    // A slot cut in a plate: its kind, sizes, rotation and direction buttons.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-add"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // The cut just added is the selected one, so its id is read here instead of being assumed. It
    // is a copy and does not change with the draft.
    const std::string cut = editor.draft().selectedId();
    // The function receives the old shape and returns the new one. withSheetShapeKind gets false
    // for this cut and true for the outline further down.
    ASSERT_TRUE(editor.changeShape(
        cut, [](const Json& old) { return withSheetShapeKind(old, "slot", false); }, true));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::semanticsId("sheet-field-shapeWidth"),
                                            find::byKey(kit::ui::Key("sheet-slot-vertical"))}),
        path("sheet-metal-shape-fields-" + language + ".png")));
    // The outline as a custom contour of three lines and an arc, in its dialog.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-feature-outer"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // Collects the four segments with the ids s1 to s4, given in drawing order.
    kit::JsonArrayBuilder records;
    int n = 0;
    // Each segment starts where the one before it ends. The lines run (0,0) to (120,0) to
    // (120,60); the arc around (60,60) with radius 60 goes from angle 0, which is (120,60), to
    // 180, which is (0,60); the last line returns to (0,0). Moving one point means moving its
    // neighbour too, or the contour is no longer closed.
    for (const Json& record : {sheetLine({0, 0}, {120, 0}), sheetLine({120, 0}, {120, 60}),
                               sheetArc({60, 60}, Json(0), Json(180), 60), sheetLine({0, 60}, {0, 0})})
      records.push(kit::JsonObjectBuilder(record).set("id", "s" + std::to_string(++n)).build());
    const Json segments = std::move(records).build();
    // The kind is changed to custom first and the segments are put into that result. The assertion
    // stops the test if the editor refuses the change, as the dialog would then show another
    // outline.
    ASSERT_TRUE(editor.changeShape(
        "outer",
        [&](const Json& old) { return withSheetContour(withSheetShapeKind(old, "custom", true), segments); },
        true));
    // The button for the contour belongs to the custom outline, so the editor gets time to rebuild
    // before it is pressed.
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-edit-contour"));
    kit::qt::testing::runFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::semanticsId("sheet-contour-dialog")}),
        path("sheet-metal-outline-dialog-" + language + ".png")));
  }
}

// Three pictures from one session: the bolt circle comes first, a separate hole is then added for
// the placement view, and the canvas tools come last, on the plate with both.
TEST_F(SheetMetalQt, ScreenshotsOfThePatternEditorAndTheLivePlacement) {
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    const ToolHostServices services = engineOnly();
    talvaris::testing::ScreenshotHost app("sheet-metal-live", {1280, 2100});
    ASSERT_TRUE(openDesigner(app, services, language));
    // A bolt circle on the blank plate: the pattern editor.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-add-circle"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::semanticsId("sheet-choice-patterns"),
                                            find::byKey(kit::ui::Key("sheet-remove-pattern"))}),
        path("sheet-metal-pattern-editor-" + language + ".png")));
    // A hole placed from the part's top side.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-add"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // The hole added just before is still selected, and it is the one whose edge distance the
    // picture has to show.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-mode-placement"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::semanticsId("sheet-field-edgeDistance"),
                                            find::byKey(kit::ui::Key("sheet-mode-placement"))}),
        path("sheet-metal-live-placement-" + language + ".png")));

    // The canvas tools: the plate's top edge picked (traced) and an outline being drawn over it.
    const auto editors = find::byType<SheetEditor>().evaluate(*app.root().rootElement());
    ASSERT_EQ(editors.size(), 1u);
    auto& editor =
        dynamic_cast<SheetEditorState&>(dynamic_cast<kit::ui::StatefulElement*>(editors[0])->state());
    // Leaves the placement view again, because the taps below are meant for the shape canvas.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "sheet-mode-shape"));
    editor.showCanvasOptions();
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // A canvas size chosen by the test. The same value goes into the mapping and into each
    // canvasTap, so the taps land on the intended part coordinates whatever size the widget really
    // has.
    const kit::ui::Size size{800, 500};
    const SheetCanvasMapping map = SheetPainter(SheetPreview::of(editor.draft().data())).mapping(size);
    const kit::ui::Rect bounds = SheetPreview::of(editor.draft().data())->bounds();
    // Taps the middle of the edge at the largest y, which is the top one because the part's y axis
    // points up. A 120 by 80 plate with its corner at (0,0) would be tapped at (60,80). This has
    // to precede drawOutline, after which taps draw instead of picking an edge.
    editor.canvasTap(map.toCanvas({bounds.center().dx, bounds.bottom}), size);
    editor.drawOutline();
    // Positions are fractions of the plate's bounds, from 0.2 to 0.7, so the taps stay inside them
    // for any plate size.
    for (const double f : {0.2, 0.5, 0.35})
      editor.canvasTap(
          map.toCanvas({bounds.left + f * bounds.width(), bounds.top + (f + 0.2) * bounds.height()}), size);
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // The outline is left unfinished on purpose of the picture, which must show the button that
    // finishes it.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("sheet-preview-2d")),
                                            find::byKey(kit::ui::Key("sheet-finish-outline"))}),
        path("sheet-metal-canvas-tools-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
