// DXF to document over Qt: a chosen drawing inspected by a scripted engine, steps 2 to 4 beside the print
// preview drawn by Qt SVG, and the preview zoomed in; light theme, in English and German; a DXF refused at
// its choice in Polish, English and German.
#include <gtest/gtest.h>

#include "kit/crypto/base64.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/svg/qt_svg_renderer.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/consumer.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/core/platform_port_providers.h"
#include "src/core/svg_renderer_provider.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/dxf_to_document/view/dxf_to_document_tool.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::dxf_to_document {
namespace {

using namespace talvaris::testing::screen_test_names;

// Runs the tool in a screenshot host window with a signed-in manual session, a scripted engine and
// a fake file picker, and saves pictures for each language. Each pass builds its own session,
// services, picker and window, so no state carries over from one language to the next. Within a
// pass the order matters: the window paints, the picker gets its answer, the choose control is
// pressed, and keyed elements are awaited before a picture is grabbed. The first test goes on to
// the engine's preview and its zoom, the second stops at the refusal message.
class DxfDocumentQt : public talvaris::testing::ScreenshotTest {};

// Presses the icon button of `key` as a tap would; false when there is none or it is disabled.
bool pressIcon(talvaris::testing::ScreenshotHost& app, const std::string& key) {
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    // The key may also sit on a widget of another type; the cast passes over those, and the first
    // icon button found decides the result.
    if (const auto* button = dynamic_cast<const material::IconButton*>(&element->widget())) {
      if (!button->options.onPressed) return false;
      // Calls the callback directly, with no pointer event, so the button's position in the window
      // plays no part.
      button->options.onPressed();
      return true;
    }
  }
  return false;
}

// A plate with two holes on A4 landscape, as the converter lays it out.
std::string plateSvg() {
  // The viewBox has one unit per millimetre, so a circle of r 16 is 32 mm wide. The arc rounds one
  // corner with radius 32: from x 277 to 245 and from y 74 to 42.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"297mm\" height=\"210mm\" viewBox=\"0 0 297 210\">"
         "<rect width=\"297\" height=\"210\" fill=\"#ffffff\"/><g fill=\"none\" stroke=\"#000000\" "
         "stroke-width=\"0.5\"><path d=\"M20 170 L277 170 L277 74 A32 32 0 0 0 245 42 L20 42 Z\"/>"
         "<circle cx=\"68\" cy=\"106\" r=\"16\"/><circle cx=\"197\" cy=\"106\" r=\"16\"/></g></svg>";
}

// Answers every request with the report of a three-layer drawing without a unit and the plate preview.
class ShotEngine final : public ToolExternalServicePort {
 public:
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    const Json& payload = request["payload"];
    // The hashes, the reference and the request id are copied from the request, so one engine can
    // answer whatever file the test picks. The source fields come from the payload, the input hash
    // and request id from the request itself.
    const Json report{
        {"schemaVersion", 1},
        {"implementationVersion", "0.1.1"},
        {"sourceHash", payload["sourceHash"]},
        {"sourceRef", payload["sourceRef"]},
        {"inputHash", request["inputHash"]},
        {"requestId", request["requestId"]},
        {"layers",
         Json::array({Json{{"name", "OUTLINE"}, {"off", false}, {"frozen", false}, {"selected", true}},
                      Json{{"name", "HOLES"}, {"off", false}, {"frozen", false}, {"selected", true}},
                      Json{{"name", "NOTES"}, {"off", true}, {"frozen", false}, {"selected", false}}})},
        {"issues", Json::array()},
        {"warnings", Json::array({Json{{"code", "units_unknown"}}})},
        {"units", Json{{"insunits", 0}}},
        {"scale", Json{{"denominator", 0.8}}}};
    // The future is ready at once, and the preview travels as base64 beside the report, not inside
    // it.
    return kit::Future<Json>::ready(
        Json{{"ok", true}, {"report", report}, {"previewSvgBase64", kit::base64Encode(plateSvg())}});
  }
};

TEST_F(DxfDocumentQt, ScreenshotsOfTheStepsAndTheZoomedPreview) {
  for (const std::string language : {"en", "de"}) {
    // Names the language in a failure. A failed ASSERT leaves the whole test, so the languages
    // after it are not run.
    SCOPED_TRACE(language);
    auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    session->signIn("user-1", 1);
    auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
    ToolHostServices services{
        .sessionPort = session,
        .exportPort = exports,
        .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
            ToolExternalServiceRegistry::Services{{"dxf_document_engine", std::make_shared<ShotEngine>()}})};
    // Kept under its fake type so that the test can still script it after the host has received it
    // as a plain FilePicker.
    auto picker = std::make_shared<kit::testing::FakeFilePicker>();
    // Declared after the services and the picker, so it is destroyed before the test lets go of
    // them at the end of the pass.
    talvaris::testing::ScreenshotHost app("dxf-to-document", {1280, 1700});
    app.setRootWidget(talvaris::testing::toolsHostApp(
        talvaris::testing::singleToolHost(makeDxfToDocumentTool(), services), language,
        {appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker)),
         appSvgRendererProvider.overrideWithValue(
             std::shared_ptr<kit::media::SvgRenderer>(std::make_shared<kit::qt::QtSvgRenderer>()))}));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // Given before the press, so that the answer is there when the tool asks for a file. The text
    // is four pairs, a named ENTITIES section opened and closed and then EOF, the least that
    // isCompleteTextDxf accepts.
    picker->answerOpen(kit::testing::FakeFile{"plate.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"});
    ASSERT_TRUE(talvaris::testing::pressControl(app, "dxf-choose"));
    // Both keys must be in the element tree; either one alone may appear while the other part is
    // still to come.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("dxf-preview-frame")).evaluate(*app.root().rootElement()).empty() &&
             !find::byKey(kit::ui::Key("dxf-wide")).evaluate(*app.root().rootElement()).empty();
    }));
    // An element in the tree need not be painted yet, so the event loop runs on for a moment
    // before the picture.
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("dxf-step2")), find::byKey(kit::ui::Key("dxf-step4")),
                  find::byKey(kit::ui::Key("dxf-preview-frame"))}),
        path("dxf-to-document-steps-" + language + ".png")));
    // Must follow the first picture, which shows the preview before zooming. A missing or disabled
    // button ends the test here.
    ASSERT_TRUE(pressIcon(app, "dxf-zoom-in"));
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("dxf-preview-frame"))}),
        path("dxf-to-document-zoomed-" + language + ".png")));
  }
}

// A DXF cut short, refused at the choice with its text, nothing sent to the engine.
TEST_F(DxfDocumentQt, ScreenshotsOfARefusedDxf) {
  for (const std::string language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    session->signIn("user-1", 1);
    // No export port and no SVG renderer are set up, as this test ends before a preview. The
    // engine is still registered.
    ToolHostServices services{
        .sessionPort = session,
        .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
            ToolExternalServiceRegistry::Services{{"dxf_document_engine", std::make_shared<ShotEngine>()}})};
    auto picker = std::make_shared<kit::testing::FakeFilePicker>();
    talvaris::testing::ScreenshotHost app("dxf-to-document", {1280, 1000});
    app.setRootWidget(talvaris::testing::toolsHostApp(
        talvaris::testing::singleToolHost(makeDxfToDocumentTool(), services), language,
        {appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker))}));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // Three whole pairs, then the code 10 with no value line after it: isCompleteTextDxf fails
    // when it asks for that value.
    picker->answerOpen(kit::testing::FakeFile{"plate.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n"});
    ASSERT_TRUE(talvaris::testing::pressControl(app, "dxf-choose"));
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("dxf-message")).evaluate(*app.root().rootElement()).empty();
    }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // The language is part of the file name, so the passes do not overwrite each other's pictures.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("dxf-choose")), find::byKey(kit::ui::Key("dxf-message"))}),
        path("dxf-to-document-refused-dxf-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::dxf_to_document
