// The photo tool over Qt: the demo photo picked, marked (reference, check and crop points) and analysed by
// a scripted engine with the plate chosen, then calibrated into its contour (English and German) or refused
// by the engine with the tool's own text (Polish, English, German); light theme.
#include <gtest/gtest.h>

#include <fstream>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/qt_image_codec.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/consumer.h"
#include "kit/ui/element.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/core/platform_port_providers.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/photo_to_documentation/photo_test_support.h"
#include "src/tools/photo_to_documentation/view/photo_to_documentation_tool.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::photo_to_documentation {
namespace {

using namespace talvaris::testing::screen_test_names;

// Drives the whole tool through five rounds, each one a language paired with an engine that
// accepts or refuses the calibration. The helpers look widgets up in the live element tree and
// call their handlers directly, so no pointer event or hit test is involved. The order of a round
// is fixed: photo, consent, points, analysis, chosen object, confirmations, measurements,
// calibration. A step that has a visible result is awaited with a condition, the others with a
// fixed pause. Accepted rounds save a picture of the marked photo and one of the contour, refused
// rounds one of the failure, seven in all.
class PhotoQt : public talvaris::testing::ScreenshotTest {};

// Finds the objects of the demo photo and answers a calibration with the measured plate, or refuses it.
class ScriptedEngine final : public ToolExternalServicePort {
 public:
  explicit ScriptedEngine(bool refuseCalibration = false) : refuseCalibration_(refuseCalibration) {}
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    const Json& payload = request["payload"];
    // Any operation other than "analyze" falls through to the calibration answers below.
    if (request["operation"] == Json("analyze")) {
      // Bounds are x, y, width and height in photo pixels: the plate [120, 200, 480, 320] covers
      // columns 120 to 599 and rows 200 to 519. Its area, 145746, is 7854 short of 480 x 320 =
      // 153600, which leaves room for its one hole.
      const auto object = [](int index, Json bounds, double area, int holes) {
        return Json{{"index", index}, {"boundsPx", std::move(bounds)}, {"areaPx", area}, {"holes", holes}};
      };
      // The digest of the request is echoed, so the analysis names the very photo that was sent.
      return kit::Future<Json>::ready(
          Json{{"ok", true},
               {"analysis",
                Json{{"sourceSha256", payload["sourceSha256"]},
                     {"objects", Json::array({object(0, Json::array({120, 200, 480, 320}), 145746, 1),
                                              object(1, Json::array({790, 290, 221, 221}), 38013, 0)})},
                     {"quality", Json{{"limitations", Json::array()},
                                      {"blurVariance", 812.4},
                                      {"backgroundRejected", false}}}}}});
    }
    // The refusal carries a code and no message, so the words in the picture have to come from the
    // tool.
    if (refuseCalibration_)
      return kit::Future<Json>::ready(Json{{"ok", false}, {"code", "photo.calibration_check_failed"}});
    return kit::Future<Json>::ready(Json{{"ok", true},
                                         {"document", testing::photoDocument(0)},
                                         {"draftRef", Json{{"draftId", "photo-doc-1"}, {"revision", 0}}}});
  }

 private:
  bool refuseCalibration_;
};

// Reads in binary mode so that no byte of the PNG is translated. If the file can't be opened the
// result is an empty string, and the failure shows up later, in the test's wait for the preview.
std::string shotPhoto() {
  std::ifstream in(std::string(PHOTO_TO_DOCUMENTATION_TESTDATA) + "/demo-photo.png", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Searches the tree afresh on each call, so it can serve as the condition of a wait.
bool shown(talvaris::testing::ScreenshotHost& app, const std::string& key) {
  return !find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement()).empty();
}

// A tap on the photo preview at (x, y) of its box.
bool tapPreview(talvaris::testing::ScreenshotHost& app, double x, double y) {
  for (kit::ui::Element* element :
       find::byKey(kit::ui::Key("photo-preview")).evaluate(*app.root().rootElement())) {
    // The key may match elements that are no gesture detector; those are passed over.
    if (const auto* detector = dynamic_cast<const kit::ui::GestureDetector*>(&element->widget())) {
      // A detector without a handler means that the preview takes no taps now, which the caller
      // sees as a failed step.
      if (!detector->callbacks.onTapUp) return false;
      // The handler may rebuild the tree, so the loop ends here and doesn't go on with elements
      // found before the call.
      detector->callbacks.onTapUp({x, y});
      return true;
    }
  }
  return false;
}

// Picks by widget type, not by key: the first dropdown with 64-bit integer values and a change
// handler gets the index. Another such dropdown placed earlier in the tree would be taken instead.
bool chooseObject(talvaris::testing::ScreenshotHost& app, std::int64_t index) {
  for (kit::ui::Element* element :
       find::byType<material::DropdownButton<std::int64_t>>().evaluate(*app.root().rootElement())) {
    const auto* dropdown = dynamic_cast<const material::DropdownButton<std::int64_t>*>(&element->widget());
    if (dropdown == nullptr || !dropdown->options.onChanged) continue;
    dropdown->options.onChanged(index);
    return true;
  }
  return false;
}

// Ticks the check box of `key` as a tap would.
bool check(talvaris::testing::ScreenshotHost& app, const std::string& key) {
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    const auto* tile = dynamic_cast<const material::CheckboxListTile*>(&element->widget());
    // A tile without a handler is disabled and can't be ticked; if no other match is found the
    // result is false.
    if (tile == nullptr || !tile->options.onChanged) continue;
    // Passes true whatever the present value, so ticking twice leaves the box ticked.
    tile->options.onChanged(true);
    return true;
  }
  return false;
}

// Runs the event loop for 300 ms, for steps after which the test has no particular widget to wait
// for.
void settle() {
  kit::qt::testing::runFor(std::chrono::milliseconds(300));
}

// Every round builds its own session, engine, picker and window, so no state passes from one to
// the next. A failed ASSERT leaves the whole test and skips the remaining rounds, while a picture
// that fails its EXPECT lets them run.
TEST_F(PhotoQt, ScreenshotsOfTheMarkedPhotoAndTheCalibratedContour) {
  // Calibrated in English and German; refused by the engine, with the tool's own text, in all three.
  for (const auto& [language, refused] : std::vector<std::pair<std::string, bool>>{
           {"en", false}, {"de", false}, {"pl", true}, {"en", true}, {"de", true}}) {
    SCOPED_TRACE(language + (refused ? " refused" : ""));
    auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    session->signIn("user-1", 1);
    auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
    ToolHostServices services{.sessionPort = session,
                              .exportPort = exports,
                              .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
                                  ToolExternalServiceRegistry::Services{
                                      {"photo_engine", std::make_shared<ScriptedEngine>(refused)}})};
    auto picker = std::make_shared<kit::testing::FakeFilePicker>();
    // Declared before the window, which is therefore destroyed first; its widget tree holds a
    // plain pointer to this codec.
    kit::qt::QtImageCodec codec;
    talvaris::testing::ScreenshotHost app("photo-to-documentation", {1280, 3000});
    app.setRootWidget(make<kit::ui::ImageCodecScope>(
        &codec,
        talvaris::testing::toolsHostApp(
            talvaris::testing::singleToolHost(makePhotoToDocumentationTool("https://talvaris.test"),
                                              services),
            language, {appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker))})));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    settle();
    // The answer is laid ready before the press that opens the picker.
    picker->answerOpen(kit::testing::FakeFile{"plate.png", shotPhoto()});
    ASSERT_TRUE(talvaris::testing::pressControl(app, "photo-choose"));
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return shown(app, "photo-preview"); }));
    ASSERT_TRUE(check(app, "photo-consent"));
    settle();
    // The preview is 720 wide for the 1200 x 800 photo: 0.6 of a pixel.
    ASSERT_TRUE(tapPreview(app, 120 * 0.6, 200 * 0.6));
    settle();
    // The first two taps, made before any mode is pressed, mark the plate's top edge from its
    // first column, 120, to its last, 120 + 480 - 1 = 599.
    ASSERT_TRUE(tapPreview(app, 599 * 0.6, 200 * 0.6));
    settle();
    ASSERT_TRUE(talvaris::testing::pressControl(app, "photo-mode-check"));
    settle();
    // The check points span the second object at mid-height: columns 790 to 790 + 221 - 1 = 1010,
    // on row 290 + 110 = 400.
    ASSERT_TRUE(tapPreview(app, 790 * 0.6, 400 * 0.6));
    settle();
    ASSERT_TRUE(tapPreview(app, 1010 * 0.6, 400 * 0.6));
    settle();
    ASSERT_TRUE(talvaris::testing::pressControl(app, "photo-mode-crop"));
    settle();
    // Opposite corners of the crop, (80, 160) and (1060, 560), leave a margin round both objects,
    // which reach column 1010 and row 519 at most.
    ASSERT_TRUE(tapPreview(app, 80 * 0.6, 160 * 0.6));
    settle();
    ASSERT_TRUE(tapPreview(app, 1060 * 0.6, 560 * 0.6));
    settle();
    ASSERT_TRUE(talvaris::testing::pressControl(app, "photo-analyze"));
    // The condition also acts: once the confirmation box exists it chooses object 0, the plate,
    // and the wait ends when a dropdown has taken the choice.
    ASSERT_TRUE(kit::qt::testing::runUntil(
        [&app] { return shown(app, "photo-objectConfirmed") && chooseObject(app, 0); }));
    settle();
    // Refused rounds look the same up to here, and in English and German they would write to the
    // same file names.
    if (!refused)
      EXPECT_TRUE(kit::qt::testing::savedShowing(
          kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("photo-preview"))}),
          path("photo-marked-" + language + ".png")));

    for (const char* key : {"photo-objectConfirmed", "photo-qualityAcknowledged", "photo-flat",
                            "photo-coplanar", "photo-unoccluded", "photo-frontal"}) {
      ASSERT_TRUE(check(app, key)) << key;
      settle();
    }
    // The reference points are 479 px apart for 240 mm, about 0.501 mm per pixel, so the check
    // points, 220 px apart, come to about 110.2 mm: within the tolerance of 2 around 110. One
    // value has a decimal comma and another a point, so both spellings are typed in every
    // language.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"photo-lengthMm", "240"},
                                                          {"photo-checkMm", "110"},
                                                          {"photo-pixelUncertaintyPx", "1"},
                                                          {"photo-referenceUncertaintyMm", "0,2"},
                                                          {"photo-checkToleranceMm", "2"},
                                                          {"photo-maxDeviationMm", "0.5"}})
      ASSERT_TRUE(talvaris::testing::typeInto(app, key, value)) << key;
    settle();
    ASSERT_TRUE(talvaris::testing::pressControl(app, "photo-calibrate"));
    if (refused) {
      ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return shown(app, "tool-state-failure"); }));
      settle();
      EXPECT_TRUE(kit::qt::testing::savedShowing(
          kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("photo-calibrate")),
                                              find::byKey(kit::ui::Key("tool-state-failure"))}),
          path("photo-calibration-refused-" + language + ".png")));
      // A refused round has no contour to wait for.
      continue;
    }
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return shown(app, "photo-contour"); }));
    settle();
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("photo-revision")), find::byKey(kit::ui::Key("photo-contour")),
                  find::byKey(kit::ui::Key("photo-generate"))}),
        path("photo-contour-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
