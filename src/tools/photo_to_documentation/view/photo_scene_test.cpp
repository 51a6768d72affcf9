// The scene on screen: a picked photo prepared and marked by taps, a pick that fails or is cancelled, the
// consent box and the print scale leaving "generate" enabled, an edit disabling it, the calibration refused
// with its text, a late pick after an opened result, and a session change.
#include "src/tools/photo_to_documentation/view/photo_scene.h"

#include <gtest/gtest.h>

#include <fstream>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/qt_image_codec.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/tools/photo_to_documentation/photo_test_support.h"
#include "src/tools/photo_to_documentation/photo_text.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::photo_to_documentation {
namespace {

using namespace talvaris::testing::screen_test_names;

// Reads the test photo in binary mode, since a text-mode stream may translate line ends on some
// platforms and so damage PNG bytes. A file that does not open gives an empty string, which shows
// up later as a photo that cannot be decoded.
std::string demoPhoto() {
  std::ifstream in(std::string(PHOTO_TO_DOCUMENTATION_TESTDATA) + "/demo-photo.png", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The test plays the host. The scene's runs and invalidations are only recorded, so no run
// produces a result by itself: a test sets one with resultWith() and pumps again to hand it over.
class PhotoSceneTest : public ::testing::Test {
 protected:
  // The override shares ownership of the fake picker, so an answer set later through `picker`
  // reaches the scene.
  PhotoSceneTest()
      : tester(
            {.surfaceSize = {1000, 4000},
             .overrides = {appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker)),
                           appSettingsProvider.overrideWithValue(
                               AppSettings{.publicSiteUrl = "https://setting.test"})}}) {}

  // Builds a new binding from the fields as they stand now. A change to `result`, `enabled` or
  // `site` therefore reaches the scene at the next pump() and not before. The fingerprint stands
  // for the signed-in session: the same one keeps the scene's state, another one empties it.
  void pump(const std::string& fingerprint = "user-1:1", bool withPicker = true) {
    ToolInputBinding binding;
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.invalidateInput = [this] { ++invalidations; };
    binding.sessionFingerprint = fingerprint;
    binding.result = result;
    binding.enabled = enabled;
    // The flag withdraws the image codec. The picker override set in the constructor stays in
    // place, and the scene then answers a pick with the "importUnavailable" text.
    kit::media::ImageCodec* codecPort = withPicker ? &codec : nullptr;
    // The home builder captures copies of the binding and the site, so a rebuild between two pumps
    // still works with the values of the last one.
    tester.pumpWidget(make<kit::ui::ImageCodecScope>(
        codecPort, make<material::MaterialApp>(material::MaterialAppOptions{
                       .home = [binding, site = site](BuildContext&) -> WidgetPtr {
                         return make<material::Scaffold>(material::ScaffoldOptions{
                             .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
                                 make<kit::ui::SizedBox>(900, -1, makePhotoScene(binding, "en", site)),
                                 kit::ui::Alignment::topLeft()))});
                       }})));
    tester.pumpAndSettle();
  }
  // A missing target is reported with its key. ASSERT leaves only this helper, so the calling test
  // still goes on with its next line.
  void tap(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  // Compares whole texts: "Revision 2" is not found in a widget that reads "Revision 21".
  bool shows(const std::string& text) {
    for (const std::string& shown : tester.texts()) {
      if (shown == text) return true;
    }
    return false;
  }
  bool isEnabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  bool exists(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  // Stores the result without showing it; pump() has to follow. The counter is raised before use,
  // so the ids run "run-1", "run-2" and two results with equal payloads still differ.
  void resultWith(const Json& payload) {
    result = std::make_shared<const ToolRunResult>(
        ToolRunResult::Fields{.toolKey = ToolKey("photo_to_documentation"),
                              .runId = "run-" + std::to_string(++runIds),
                              .payload = payload});
  }
  // The answer is laid ready before the tap, because the tap is what makes the scene ask the
  // picker.
  void choosePhoto() {
    picker->answerOpen(kit::testing::FakeFile{"plate.png", demoPhoto()});
    tap("photo-choose");
  }
  // Chooses in the drop-down of that semantics identifier as its menu would.
  void select(const std::string& id, const std::string& value) {
    for (kit::ui::Element* e : tester.findAll(find::byType<material::DropdownButton<std::string>>())) {
      const auto* d = dynamic_cast<const material::DropdownButton<std::string>*>(&e->widget());
      if (d != nullptr && d->options.semanticsIdentifier == id) {
        // A drop-down without a handler fails here by name; calling an empty std::function would
        // throw instead.
        ASSERT_TRUE(d->options.onChanged) << id;
        d->options.onChanged(value);
        tester.pumpAndSettle();
        // Settling may rebuild the tree and outdate the elements found above, so the loop must not
        // go on after the callback.
        return;
      }
    }
    FAIL() << "no drop-down " << id;
  }

  // Members are built in the order of declaration. The picker has to stand before the tester,
  // whose overrides take this pointer in the constructor.
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  kit::qt::QtImageCodec codec;
  kit::ui::WidgetTester tester;
  std::vector<Json> runs;
  int invalidations = 0;
  int runIds = 0;
  bool enabled = true;
  // Differs from the site in the settings override, so a shown link tells which of the two it was
  // built from.
  std::string site = "https://talvaris.test";
  std::shared_ptr<const ToolRunResult> result;
};

TEST_F(PhotoSceneTest, APickedPhotoIsPreparedMarkedAndAnalysed) {
  pump();
  EXPECT_FALSE(exists("photo-preview"));
  choosePhoto();
  ASSERT_TRUE(exists("photo-preview"));
  EXPECT_FALSE(exists("photo-resized"));  // 1200 x 800 needs no resizing
  // Without consent nothing is sent.
  EXPECT_FALSE(isEnabled("photo-analyze"));
  tap("photo-consent");
  // The 1200 x 800 photo is shown at 0.6 of its size: 1200 * 0.6 = 720 and 800 * 0.6 = 480. The
  // tap at (719.9, 479.9) thus falls at about (1199.8, 799.8) in the photo, inside pixel (1199,
  // 799).
  const kit::ui::Rect preview = tester.rectOf(find::byKey(Key("photo-preview")));
  EXPECT_DOUBLE_EQ(preview.right - preview.left, 720);
  EXPECT_DOUBLE_EQ(preview.bottom - preview.top, 480);
  // A tap on the far corner is the last pixel.
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("photo-preview")), {719.9, 479.9}));
  tester.pumpAndSettle();
  tap("photo-analyze");
  ASSERT_EQ(runs.size(), 1u);
  // Read out of the first recorded run. Another run would grow `runs` and could move its elements,
  // so the payload is used up before the next button that might send.
  const Json& payload = runs[0]["request"]["payload"];
  EXPECT_EQ(runs[0]["request"]["operation"], Json("analyze"));
  EXPECT_EQ(payload["consent"]["accepted"], Json(true));
  EXPECT_TRUE(payload["crop"].isNull());
  // The analysis comes back: its objects to choose from.
  resultWith(Json{
      {"analysis",
       Json{{"sourceSha256", payload["sourceSha256"]},
            {"objects", Json::array({Json{
                            {"index", 0}, {"boundsPx", Json::array({120, 200, 480, 320})}, {"areaPx", 1}}})},
            {"quality", Json{{"limitations", Json::array({"photo.blur_review_required"})},
                             {"blurVariance", 3},
                             {"backgroundRejected", true}}}}}});
  // The analysis repeats the sourceSha256 of the sent payload, so it belongs to the photo on
  // screen, and the unchanged fingerprint keeps the session.
  pump();
  EXPECT_TRUE(shows(photoText("blur", "en")));
  EXPECT_TRUE(shows(photoText("background", "en")));
  // Calibrating without its numbers is refused with the "required" text, and nothing is sent.
  tap("photo-calibrate");
  EXPECT_TRUE(shows(photoText("required", "en")));
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(PhotoSceneTest, AFailedOrCancelledPickAndTheConsentBoxKeepAnOpenedDocumentReady) {
  // Set before the first pump, so the scene starts with an opened document and no photo.
  resultWith(
      Json{{"document", testing::photoDocument(2)}, {"draftRef", Json{{"draftId", "d"}, {"revision", 2}}}});
  pump();
  ASSERT_TRUE(shows("Revision 2"));
  ASSERT_TRUE(isEnabled("photo-generate"));
  tap("photo-consent");
  EXPECT_TRUE(isEnabled("photo-generate"));
  picker->answerOpen(std::nullopt);  // cancelled
  tap("photo-choose");
  EXPECT_TRUE(isEnabled("photo-generate"));
  // This pick does deliver a file, but its bytes are no image. The scene shows the error and
  // leaves the document alone.
  picker->answerOpen(kit::testing::FakeFile{"note.txt", "not a photo"});
  tap("photo-choose");
  EXPECT_TRUE(shows(photoText("invalidSource", "en")));
  EXPECT_TRUE(isEnabled("photo-generate"));
  // Print scale and language are no edits: generating stays possible.
  const int before = invalidations;
  select("photo-printMode", "tile");
  select("photo-language", "de");
  // Each choice calls invalidateInput once, two in all, although "generate" stays enabled: the run
  // input is outdated while the document is unchanged.
  EXPECT_EQ(invalidations, before + 2);
  tap("photo-generate");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["request"]["operation"], Json("deliver"));
  EXPECT_EQ(runs[0]["request"]["payload"]["printMode"], Json("tile"));
  EXPECT_EQ(runs[0]["request"]["payload"]["locale"], Json("de"));
  EXPECT_EQ(runs[0]["request"]["expectedRevision"], Json(2));
}

TEST_F(PhotoSceneTest, ATakenOverPhotoReplacesTheDocumentAndAnEditDisablesGenerating) {
  resultWith(Json{{"document", testing::photoDocument(1)}});
  pump();
  // Taken after the pump, so that calls made while the result was opened do not count towards the
  // pick.
  const int before = invalidations;
  choosePhoto();
  EXPECT_EQ(invalidations, before + 1);
  EXPECT_FALSE(exists("photo-generate"));  // the new photo drops the document
  // A calibration brings the next one: ready to generate, until the next edit.
  resultWith(Json{{"document", testing::photoDocument(2)}});
  // The new result replaces the state left by the pick, so nothing is unsaved until "photo-flat"
  // is tapped.
  pump();
  EXPECT_FALSE(exists("photo-unsaved"));
  EXPECT_TRUE(isEnabled("photo-generate"));
  tap("photo-flat");
  EXPECT_TRUE(exists("photo-unsaved"));
  EXPECT_FALSE(isEnabled("photo-generate"));
  // Switching the point mode is no edit.
  resultWith(Json{{"document", testing::photoDocument(3)}});
  pump();
  tap("photo-mode-check");
  EXPECT_TRUE(isEnabled("photo-generate"));
}

TEST_F(PhotoSceneTest, WithoutAPickerThePickSaysSoAndASessionChangeEmptiesTheScene) {
  resultWith(Json{{"document", testing::photoDocument(1)}});
  pump("user-1:1", false);
  tap("photo-choose");
  EXPECT_TRUE(shows(photoText("importUnavailable", "en")));
  EXPECT_TRUE(isEnabled("photo-generate"));
  // `result` still holds the document of the first session. The changed fingerprint alone must
  // keep it, and the message of the failed pick, off the screen.
  pump("user-2:1", false);
  EXPECT_FALSE(exists("photo-generate"));
  EXPECT_FALSE(shows(photoText("importUnavailable", "en")));
}

// The tool's own site when it was made with one, else the run's setting.
TEST_F(PhotoSceneTest, TheGuideShowsItsLink) {
  for (const auto& [own, link] :
       {std::pair<std::string, std::string>{"https://talvaris.test",
                                            "https://talvaris.test/en/narzedzia/zdjecie-kontur-pdf#poradnik"},
        {"", "https://setting.test/en/narzedzia/zdjecie-kontur-pdf#poradnik"}}) {
    SCOPED_TRACE(own);
    // Assigned before the pump, because the home builder copies the site at that moment.
    site = own;
    pump();
    tap("photo-guide");
    EXPECT_TRUE(shows(link));
    // The guide is closed again so that the next pass starts without an open one and cannot find
    // the link of this pass.
    tap("photo-guide-close");
    EXPECT_FALSE(shows(link));
  }
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
