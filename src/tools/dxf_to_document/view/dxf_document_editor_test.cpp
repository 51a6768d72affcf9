// The editor and its preview: the choice (none, failed, taken) and its first inspection, adoption of a
// result only for the pending request, the unit, the layer toggles, the scale and margin numbers, the stale
// preview, the two layouts either side of 900 pixels, and the zoom and pan of the preview.
#include <gtest/gtest.h>

#include "kit/crypto/base64.h"
#include "kit/media/svg_renderer.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/rgba_image.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/core/svg_renderer_provider.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"
#include "src/tools/dxf_to_document/dxf_text.h"
#include "src/tools/dxf_to_document/view/dxf_document_editor.h"
#include "src/tools/dxf_to_document/view/dxf_preview_canvas.h"
#include "src/tools/dxf_to_document/view/dxf_to_document_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::dxf_to_document {
namespace {

using namespace talvaris::testing::screen_test_names;

// The smallest whole text DXF.
const std::string kWholeDxf = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

// Plays a dialog that breaks: the open call returns a future that has already failed, so the
// editor meets its error path at once. The other two calls answer as if nothing had been picked or
// saved.
class FailingPicker final : public kit::FilePicker {
 public:
  kit::Future<std::optional<kit::PickedFile>> pickFileToOpen(kit::OpenFileOptions) override {
    return kit::Future<std::optional<kit::PickedFile>>::failed(
        std::make_exception_ptr(std::runtime_error("no")));
  }
  kit::Future<std::vector<kit::PickedFile>> pickFilesToOpen(kit::OpenFileOptions) override {
    return kit::Future<std::vector<kit::PickedFile>>::ready({});
  }
  kit::Future<std::optional<std::string>> saveFile(kit::SaveFileOptions, std::string) override {
    return kit::Future<std::optional<std::string>>::ready(std::nullopt);
  }
};

// The tests share one round trip: choose() or a tap makes the editor push a request into runs,
// answer() builds a result from the last request there, and the next pump() hands that result to
// the editor. Without that last pump the editor never sees the answer, because the binding carries
// the result as it stood when it was pumped.
class EditorTest : public ::testing::Test {
 protected:
  // Without a given picker the scripted fake serves; a given one takes its place, and choose()
  // then has no effect on the dialog. The initialisers read fake and then picker, so the members
  // must stay declared in the order fake, picker, tester.
  explicit EditorTest(std::shared_ptr<kit::FilePicker> chosenPicker = nullptr)
      : picker(chosenPicker ? chosenPicker : fake),
        tester({.surfaceSize = {1280, 3000},
                .overrides = {
                    appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker))}}) {}

  // Pumping again into the same tester is an update, not a fresh start: the tests count on the
  // editor keeping its chosen file and settings while a new result or width comes in.
  void pump(double width = 1200, std::string locale = "en") {
    ToolInputBinding binding;
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.invalidateInput = [this] { ++invalidations; };
    binding.sessionFingerprint = "user-1:1";
    binding.result = result;
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [binding, width, locale](BuildContext&) -> WidgetPtr {
          // Align loosens the width constraint, so the editor can be narrower than the 1280-pixel
          // surface; the layout test relies on this to set 899 or 900 pixels without touching the
          // surface.
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
                  make<kit::ui::SizedBox>(width, -1, makeDxfDocumentEditor(binding, locale)),
                  kit::ui::Alignment::topLeft()))});
        }}));
    tester.pumpAndSettle();
  }
  void tap(const std::string& key) {
    // A failed assertion leaves only this helper: the test is marked as failed but goes on with
    // its next statement.
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) {
    // Whole texts are compared, so a label that merely contains the wanted words does not count as
    // shown.
    for (const std::string& shown : tester.texts()) {
      if (shown == text) return true;
    }
    return false;
  }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  // The report for the last run's request, as the engine answers it.
  void answer(const Json& extra = Json::object(), int insunits = 0) {
    // Needs at least one recorded run, as back() on an empty list is undefined. The hashes, the
    // source reference and the request id are echoed from that run, which is what makes the report
    // an answer to the pending request.
    const Json& request = runs.back()["request"];
    kit::JsonObjectBuilder report(
        Json{{"schemaVersion", 1},
             {"implementationVersion", "0.1.1"},
             {"sourceHash", request["payload"]["sourceHash"]},
             {"sourceRef", request["payload"]["sourceRef"]},
             {"inputHash", request["inputHash"]},
             {"requestId", request["requestId"]},
             {"layers", Json::array({Json{{"name", "A"}, {"selected", true}},
                                     Json{{"name", "B"}, {"off", true}, {"selected", false}}})},
             {"issues", Json::array()},
             {"units", Json{{"insunits", insunits}}}});
    // Set after the defaults, so a member of extra replaces the one of the same name: passing
    // sourceHash turns a matching report into one for another source, while passing scale just
    // adds to it.
    for (const auto& member : extra.members()) report.set(std::string(member.key), member.value);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>";
    // Each answer gets a fresh id, "run-1", then "run-2" and so on. With a repeated id the editor
    // would take the result for one it has already handled and leave it alone.
    result = std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
        .toolKey = ToolKey("dxf_to_document"),
        .runId = "run-" + std::to_string(++runIds),
        .payload = withSvg ? Json{{"report", report.build()}, {"previewSvgBase64", kit::base64Encode(svg)}}
                           : Json{{"report", report.build()}}});
  }
  void choose(const std::string& bytes = kWholeDxf) {
    // The dialog's answer has to be in place before the tap, because the tap is what asks the
    // picker for a file.
    fake->answerOpen(kit::testing::FakeFile{"plate.dxf", bytes});
    tap("dxf-choose");
  }
  // Sets a drop-down (its key names its value) as a choice from its menu would.
  void select(const std::string& key, const std::string& value) {
    // The key may also match elements that are not the drop-down, so the cast picks the right one.
    // The change callback is called directly, without opening a menu. Since the key contains the
    // current value, it differs after the choice: "dxf-orientation-landscape" becomes
    // "dxf-orientation-portrait", and choosing back must use the new key.
    for (kit::ui::Element* e : tester.findAll(find::byKey(Key(key)))) {
      if (const auto* d = dynamic_cast<const material::DropdownButton<std::string>*>(&e->widget())) {
        ASSERT_TRUE(d->options.onChanged) << key;
        d->options.onChanged(value);
        tester.pumpAndSettle();
        // Returns at once, because the rebuild may have replaced the elements still waiting in the
        // list; falling out of the loop means that no drop-down was found.
        return;
      }
    }
    FAIL() << "no drop-down " << key;
  }

  // Kept under its own type besides picker, since only the fake type offers answerOpen().
  std::shared_ptr<kit::testing::FakeFilePicker> fake = std::make_shared<kit::testing::FakeFilePicker>();
  std::shared_ptr<kit::FilePicker> picker;
  kit::ui::WidgetTester tester;
  // Null until the first answer(), so the first pump of a test shows the editor before any run.
  std::shared_ptr<const ToolRunResult> result;
  std::vector<Json> runs;
  // Counts how often the editor told the host that its input had changed.
  int invalidations = 0;
  int runIds = 0;
  // When false, answer() leaves out the preview picture, as after an inspection that yields a
  // report only.
  bool withSvg = true;
};

// Goes through a closed dialog, a real choice, a foreign result and the right one in turn. The
// refused result must not use up the pending request: the second answer() still matches it and
// opens step 2.
TEST_F(EditorTest, NoFileLeavesStepOneAndAChosenFileIsInspected) {
  pump();
  // An empty optional is the dialog closed without a choice; neither a message nor a run may
  // follow from it.
  fake->answerOpen(std::nullopt);
  tap("dxf-choose");  // no file: busy comes and goes
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-message"))));
  EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-step2"))));
  choose();
  ASSERT_EQ(runs.size(), 1u);
  const Json& request = runs[0]["request"];
  EXPECT_EQ(request["operation"], Json("inspect"));
  // The bytes travel as base64 inside the request and must decode to exactly what was picked.
  EXPECT_EQ(kit::base64Decode(request["payload"]["bytesBase64"].asString()), kWholeDxf);
  EXPECT_EQ(tester.textOf(find::byKey(Key("dxf-source"))), "plate.dxf");
  // A result of another run of this request's kind but another source is not adopted.
  answer(Json{{"sourceHash", std::string(64, 'a')}});
  pump();
  EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-step2"))));
  answer();
  pump();
  EXPECT_TRUE(tester.exists(find::byKey(Key("dxf-step2"))));
}

// A file that is no whole text DXF says so at the choice and is not sent to the engine.
TEST_F(EditorTest, AnUnreadableDxfIsRefusedAtTheChoice) {
  pump();
  // The first text breaks off after group code 10, with no value, no ENDSEC and no EOF; the second
  // has no group codes at all. Both must give the same message.
  for (const char* bytes : {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", "not a drawing"}) {
    SCOPED_TRACE(bytes);
    choose(bytes);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(tester.textOf(find::byKey(Key("dxf-message"))), dxfText("invalid_dxf", "en"));
    EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-source"))));
  }
  // A refusal must not lock the editor: the next good file clears the message and sends a run. The
  // count of 1 also shows that the refused files added none.
  choose();
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-message"))));
}

// TEST_F builds its fixture without arguments, so the failing picker has to be passed to the base
// constructor by a class of its own.
class FailingChoiceTest : public EditorTest {
 protected:
  FailingChoiceTest() : EditorTest(std::make_shared<FailingPicker>()) {}
};

// The exception's own text, "no", must not reach the screen: a choice that fails is reported with
// the text about the input limit, and nothing is sent.
TEST_F(FailingChoiceTest, AFailedChoiceShowsTheLimitText) {
  pump();
  tap("dxf-choose");
  EXPECT_EQ(tester.textOf(find::byKey(Key("dxf-message"))), dxfText("input_limit", "en"));
  EXPECT_TRUE(runs.empty());
}

// The default insunits of 0 maps to no unit, so the editor has nothing to turn drawing lengths
// into paper lengths with until the user picks one.
TEST_F(EditorTest, AnUnknownUnitBlocksExplicitScaleAndExportUntilOneIsChosen) {
  pump();
  choose();
  answer();
  pump();
  EXPECT_TRUE(shows(dxfText("unknown", "en")));
  EXPECT_FALSE(enabled("dxf-scale-explicit"));
  // A preview makes it current, still no unit: no export.
  tap("dxf-preview");
  answer();
  pump();
  // The preview is current at this point, so the missing unit alone holds the export back.
  EXPECT_FALSE(enabled("dxf-export"));
  select("dxf-unit-auto", "mm");
  EXPECT_FALSE(shows(dxfText("unknown", "en")));
  EXPECT_TRUE(shows(dxfText("declared", "en")));
  EXPECT_TRUE(enabled("dxf-scale-explicit"));
  // The unit entered the option hash: the preview is stale again until the next one.
  EXPECT_FALSE(enabled("dxf-export"));
  // This report again carries insunits 0, so what opens the export is the chosen mm together with
  // the fresh preview, not a unit found in the file.
  tap("dxf-preview");
  answer();
  pump();
  EXPECT_TRUE(enabled("dxf-export"));
}

// The report has A selected and B not. Toggling B must send ["B"] and not ["A", "B"]: the user's
// own selection starts empty instead of growing out of the reported one.
TEST_F(EditorTest, TheFirstLayerToggleReplacesTheReportedSelection) {
  pump();
  choose();
  answer(Json::object(), 4);
  pump();
  ASSERT_TRUE(tester.tap(find::semanticsId("dxf-layer-B")));
  tester.pumpAndSettle();
  tap("dxf-apply-layers");
  ASSERT_EQ(runs.back()["request"]["operation"], Json("inspect"));
  EXPECT_EQ(runs.back()["request"]["payload"]["settings"]["layers"], Json::array({"B"}));
  ASSERT_TRUE(tester.tap(find::semanticsId("dxf-layer-B")));
  tester.pumpAndSettle();
  tap("dxf-apply-layers");
  // Switching B off again sends an empty array. Leaving the member out, or falling back to the
  // reported A, would fail here, so "no layers chosen" stays distinct from "never touched".
  EXPECT_EQ(runs.back()["request"]["payload"]["settings"]["layers"], Json::array());
  // Only the fact of a notice is checked, as the number of calls per change is no part of the
  // contract.
  EXPECT_GT(invalidations, 0);
}

// The applied scale keeps seven significant digits in the language's figures.
TEST_F(EditorTest, TheAppliedScaleIsWrittenInTheLanguagesFigures) {
  // 0.72202166 has eight significant digits, so the seventh rounds up from 6 to 7. 1250 is padded
  // to 1250,000 and 50 to 50.00000, seven digits each. The thousands get no separator, which could
  // be misread next to a decimal comma.
  const struct {
    const char* locale;
    double denominator;
    const char* shown;
  } cases[] = {{"pl", 0.72202166, "1 : 0,7220217"}, {"de", 1250, "1 : 1250,000"}, {"en", 50, "1 : 50.00000"}};
  // The languages share one tester, and the first pump of a later pass still hands over the last
  // result of the pass before; choosing the file again starts a new request for answer() to echo.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    runs.clear();
    pump(1200, c.locale);
    choose();
    answer(Json::object(), 4);
    pump(1200, c.locale);
    tap("dxf-preview");
    answer(Json{{"scale", Json{{"denominator", c.denominator}}}}, 4);
    pump(1200, c.locale);
    EXPECT_EQ(tester.textOf(find::byKey(Key("dxf-actual-scale"))),
              dxfText("actualScale", c.locale) + ": " + c.shown);
  }
}

// Follows one editor through a long chain of states, so the order of the blocks matters: each
// starts from the settings and the last preview left by the one before.
TEST_F(EditorTest, ScaleAndMarginNumbersAndAStalePreviewDisableExport) {
  pump();
  choose();
  withSvg = false;  // an inspection without a preview
  answer(Json::object(), 4);
  withSvg = true;
  pump();
  EXPECT_TRUE(tester.exists(find::byKey(Key("dxf-stale-step4"))));  // before the first preview
  // With no picture yet there is nothing to call outdated beside the steps, so only step 4 asks
  // for a preview.
  EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-stale-preview"))));
  tap("dxf-preview");
  answer(Json{{"scale", Json{{"denominator", 50}}}}, 4);
  pump();
  EXPECT_TRUE(enabled("dxf-export"));
  EXPECT_EQ(tester.textOf(find::byKey(Key("dxf-actual-scale"))),
            dxfText("actualScale", "en") + ": 1 : 50.00000");
  select("dxf-orientation-landscape", "portrait");
  EXPECT_TRUE(tester.exists(find::byKey(Key("dxf-stale-step4"))));
  EXPECT_TRUE(tester.exists(find::byKey(Key("dxf-stale-preview"))));
  EXPECT_FALSE(enabled("dxf-export"));
  // Going back to landscape enables the export without a new run. Staleness is therefore a
  // comparison of the present settings with the previewed ones, not a flag that any change sets
  // for good.
  select("dxf-orientation-portrait", "landscape");
  EXPECT_TRUE(enabled("dxf-export"));
  struct Case {
    const char* field;
    const char* text;
    bool allowed;
  };
  // "2,5" reads as 2.5 and "40,1" as 40.1, both outside the range, while 5 and 10 are inside; "x"
  // is no number at all. The refused texts come first, so the 5 also shows that a good value
  // clears a standing error.
  const Case cases[] = {{"dxf-margin", "2,5", false},
                        {"dxf-margin", "x", false},
                        {"dxf-margin", "40,1", false},
                        {"dxf-margin", "5", true},
                        {"dxf-margin", "10", true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(tester.enterText(find::byKey(Key(c.field)), c.text));
    tester.pumpAndSettle();
    // The count before the tap tells whether this tap sent anything. Without that check, answer()
    // would echo the request of an earlier case and blur the result.
    const std::size_t sent = runs.size();
    tap("dxf-preview");
    // A margin the field refuses is never sent: its error stands at the field until it is mended.
    EXPECT_EQ(runs.size() > sent, c.allowed) << c.text;
    EXPECT_EQ(shows(dxfText("marginInvalid", "en")), !c.allowed) << c.text;
    if (runs.size() > sent) answer(Json::object(), 4);
    pump();
    EXPECT_EQ(enabled("dxf-export"), c.allowed) << c.text;
  }
  // An explicit scale that is no number: its error at the field and no preview sent; mended, the error goes.
  ASSERT_TRUE(tester.tap(find::semanticsId("dxf-scale-explicit")));
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.enterText(find::byKey(Key("dxf-scale")), "abc"));
  tester.pumpAndSettle();
  std::size_t sent = runs.size();
  tap("dxf-preview");
  EXPECT_EQ(runs.size(), sent);
  EXPECT_TRUE(shows(dxfText("scaleInvalid", "en")));
  ASSERT_TRUE(tester.enterText(find::byKey(Key("dxf-scale")), "50"));
  tester.pumpAndSettle();
  // The error goes as soon as the field holds a number, before any further press of the preview
  // button.
  EXPECT_FALSE(shows(dxfText("scaleInvalid", "en")));
  sent = runs.size();
  tap("dxf-preview");
  EXPECT_EQ(runs.size(), sent + 1);
  answer(Json::object(), 4);
  pump();
  // Explicit 0, then back to fit: the scale number still counts.
  ASSERT_TRUE(tester.tap(find::semanticsId("dxf-scale-explicit")));
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.enterText(find::byKey(Key("dxf-scale")), "0"));
  // The 0 is typed while the explicit scale is selected, then the choice moves to fit. The refused
  // number stays behind in the settings, and the export stays disabled even after another answer.
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.tap(find::semanticsId("dxf-scale-fit")));
  tester.pumpAndSettle();
  tap("dxf-preview");
  answer(Json::object(), 4);
  pump();
  EXPECT_FALSE(enabled("dxf-export"));
}

// Checks the limit from both sides with the same editor, so the switch also has to work on a live
// tree that already holds a file and a report. The surface stays 1280 wide: the layout goes by the
// width given to the editor, not by the window.
TEST_F(EditorTest, ThePreviewStandsBesideTheStepsFrom900Pixels) {
  pump(899);
  choose();
  answer(Json::object(), 4);
  pump(899);
  EXPECT_TRUE(tester.exists(find::byKey(Key("dxf-narrow"))));
  EXPECT_FALSE(tester.exists(find::byKey(Key("dxf-wide"))));
  pump(900);
  EXPECT_TRUE(tester.exists(find::byKey(Key("dxf-wide"))));
}

TEST(DxfPreviewZoom, ZoomsFromOneToTwelveAndBackToTheIdentity) {
  kit::ui::Affine view = kit::ui::Affine::identity();
  std::vector<double> scales;
  for (int i = 0; i < 4; ++i) {
    view = zoomPreview(view, 2, 600);
    scales.push_back(view.a);
  }
  // The fourth doubling would give 16 and is held at 12.
  EXPECT_EQ(scales, (std::vector<double>{2, 4, 8, 12}));
  // Zoomed about the frame's centre: the centre stays where it was.
  const kit::ui::Offset centre =
      zoomPreview(kit::ui::Affine::identity(), 2, 600).apply(kit::ui::Offset{300, 220});
  // The frame is 600 wide with its centre at (300, 220). At scale 2 the centre maps to 2 * 300 +
  // e, so e must be -300, and f likewise -220.
  EXPECT_DOUBLE_EQ(centre.dx, 300);
  EXPECT_DOUBLE_EQ(centre.dy, 220);
  view = panPreview(view, 30, -10);
  while (view.a > 1) view = zoomPreview(view, 0.5, 600);
  // Halving goes 12, 6, 3, 1.5, and then 0.75 is raised to 1. The exact zeros matter: at scale 1
  // nothing of the earlier pan may remain, or the whole page would stand off centre.
  EXPECT_EQ(view.a, 1);
  EXPECT_EQ(view.e, 0);
  EXPECT_EQ(view.f, 0);
  // No panning at scale 1.
  const kit::ui::Affine still = panPreview(kit::ui::Affine::identity(), 30, 30);
  EXPECT_EQ(still.e, 0);
  EXPECT_EQ(panPreview(zoomPreview(still, 2, 600), 30, 0).e, zoomPreview(still, 2, 600).e + 30);
}

// Draws the page grey at half its width's height and every window red, and keeps where each window's page
// was asked to land.
class RecordingSvgRenderer final : public kit::media::SvgRenderer {
 public:
  // Twice as wide as high, the same ratio that render() uses when it is left to work out the
  // height.
  kit::media::SvgSize intrinsicSize(const std::string&) override { return {20, 10}; }
  kit::media::Image render(const std::string&, int width, int height) override {
    // A height of 0 asks for the height that fits the width: 600 wide gives 300 high.
    return filled(width, height == 0 ? width / 2 : height, 0x80);
  }
  kit::media::Image renderWindow(const std::string&, int width, int height,
                                 const kit::media::SvgPlacement& page) override {
    // The placement is the page's position and size within the window, so the test can check the
    // zoom's arithmetic without looking at drawn lines.
    windows.push_back(page);
    return filled(width, height, 0xFF, 0);
  }
  std::vector<kit::media::SvgPlacement> windows;

 private:
  // Four bytes per pixel, fully opaque. Green tells the two kinds apart: 0x80 in the grey page, 0
  // in the red window.
  static kit::media::Image filled(int width, int height, std::uint8_t red, std::uint8_t other = 0x80) {
    kit::media::Image image{.width = width, .height = height};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, other, other, 0xFF});
    return image;
  }
};

// Zoomed in, the frame shows the page drawn again at the zoom (scaled pixels would blur its lines); while
// dragging the scaled pixels follow the pointer, and the page is drawn again where the drag left it.
TEST(DxfPreviewCanvas, AZoomedPreviewIsDrawnAgainAtItsScale) {
  auto svg = std::make_shared<RecordingSvgRenderer>();
  kit::ui::WidgetTester tester({.surfaceSize = {800, 700},
                                .overrides = {appSvgRendererProvider.overrideWithValue(
                                    std::shared_ptr<kit::media::SvgRenderer>(svg))}});
  tester.pumpWidget(
      make<material::MaterialApp>(material::MaterialAppOptions{.home = [](BuildContext&) -> WidgetPtr {
        // The width of 600 has to match the one given to zoomPreview() below and the row length
        // used to find the sampled pixel.
        return make<kit::ui::Align>(
            make<kit::ui::SizedBox>(600, -1, makeDxfPreviewCanvas(kit::base64Encode("<svg/>"), "en")),
            kit::ui::Alignment::topLeft());
      }}));
  tester.pumpAndSettle();
  // The shown pixels: the green of one at (0, 100), and the largest scale a transformation gives them.
  const auto shown = [&tester] {
    const auto images = tester.findAll(find::byType<kit::ui::RgbaImage>());
    EXPECT_EQ(images.size(), 1u);
    const auto& image = dynamic_cast<const kit::ui::RgbaImage&>(images.front()->widget());
    // Starts at 1, so a tree whose transformations enlarge nothing reports 1; a 2 means that
    // finished pixels are being stretched.
    double scale = 1;
    for (kit::ui::Element* e : tester.findAll(find::byType<kit::ui::Transform>()))
      scale = std::max(scale, dynamic_cast<const kit::ui::Transform&>(e->widget()).transform.a);
    // Skips 100 rows of 600 pixels at four bytes each, and the 1 more picks the green byte. Row
    // 100 exists in the 300-row page picture as well as in the zoomed window.
    return std::pair<int, double>{static_cast<std::uint8_t>(image.rgba->at((100 * 600) * 4 + 1)), scale};
  };
  // The 600 x 300 grey page stands 70 from the frame's top; a window is red.
  EXPECT_EQ(shown(), (std::pair<int, double>{0x80, 1}));
  EXPECT_TRUE(svg->windows.empty());

  ASSERT_TRUE(tester.tap(find::byKey(Key("dxf-zoom-in"))));
  tester.pumpAndSettle();
  ASSERT_EQ(svg->windows.size(), 1u);
  const kit::ui::Affine view = zoomPreview(kit::ui::Affine::identity(), 2, 600);
  EXPECT_DOUBLE_EQ(svg->windows[0].x, view.e);
  // The unzoomed page begins 70 below the frame's top. At scale 2 that becomes 140, and the shift
  // of -220 puts the page's top at -80, above the visible frame.
  EXPECT_DOUBLE_EQ(svg->windows[0].y, 2 * 70 + view.f);
  EXPECT_DOUBLE_EQ(svg->windows[0].width, 1200);
  EXPECT_DOUBLE_EQ(svg->windows[0].height, 600);
  EXPECT_EQ(shown(), (std::pair<int, double>{0, 1}));

  std::optional<kit::ui::TestGesture> drag = tester.startGesture(find::byKey(Key("dxf-preview-frame")));
  ASSERT_TRUE(drag);
  // Pumping after each move lets the canvas rebuild in the middle of the drag, and the pointer
  // stays down so that the state in between can be checked.
  for (int i = 0; i < 4; ++i) {
    drag->moveBy({10, 0});
    tester.pump();
  }
  EXPECT_EQ(shown(), (std::pair<int, double>{0x80, 2})) << "while dragging";
  // No window is drawn during the drag; the new one comes only after the pointer is lifted.
  EXPECT_EQ(svg->windows.size(), 1u);
  drag->up();
  tester.pumpAndSettle();
  ASSERT_EQ(svg->windows.size(), 2u);
  // Only the direction is checked, not the full 40 pixels. The drag was purely horizontal, so y
  // must match exactly.
  EXPECT_GT(svg->windows[1].x, svg->windows[0].x);
  EXPECT_DOUBLE_EQ(svg->windows[1].y, svg->windows[0].y);
  EXPECT_EQ(shown(), (std::pair<int, double>{0, 1}));

  ASSERT_TRUE(tester.tap(find::byKey(Key("dxf-zoom-reset"))));
  tester.pumpAndSettle();
  EXPECT_EQ(shown(), (std::pair<int, double>{0x80, 1}));
  // Resetting shows the whole page again and asks for no third window, as scale 1 needs none.
  EXPECT_EQ(svg->windows.size(), 2u);
}

// An empty field counts the same as letters, so neither can be told from a typed 0 by the number
// alone. Unit code 4 gives mm, and code 0 gives no unit instead of a default one.
TEST(DxfEditorNumbers, ReadCommasAndCountOtherTextAsZero) {
  EXPECT_EQ(dxfNumber("2,5"), 2.5);
  EXPECT_EQ(dxfNumber("10"), 10);
  EXPECT_EQ(dxfNumber("abc"), 0);
  EXPECT_EQ(dxfNumber(""), 0);
  EXPECT_EQ(dxfUnitOfCode(Json(4)), "mm");
  EXPECT_EQ(dxfUnitOfCode(Json(0)), std::nullopt);
}

// The result view: one download button per delivered file, each asking the host to export that file by
// its name; without the host's export the buttons stay disabled.
TEST(DxfDocumentResult, EachFilesButtonExportsItThroughTheHost) {
  const auto artifact = [](const char* name) {
    return Json{{"descriptor", Json{{"safeFileName", name}, {"mimeType", "application/pdf"}}}};
  };
  const auto result = std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
      .toolKey = ToolKey("dxf_to_document"),
      .payload = Json{{"artifacts", Json::array({artifact("rysunek.pdf"), artifact("arkusz-2.pdf")})}}});
  for (const bool exported : {true, false}) {
    SCOPED_TRACE(exported ? "with the host's export" : "without it");
    // Declared before the tester, so it outlives the widgets whose callback writes to it.
    std::vector<std::string> asked;
    ToolResultBinding binding{.result = result};
    if (exported) binding.exportArtifact = [&asked](const std::string& name) { asked.push_back(name); };
    kit::ui::WidgetTester tester({.surfaceSize = {900, 400}});
    const std::shared_ptr<const kit::ui::Widget> view =
        makeDxfToDocumentTool()->presentation()->buildResult(binding, "pl");
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [view](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = view});
        }}));
    tester.pumpAndSettle();
    ASSERT_TRUE(tester.exists(find::byKey(Key("dxf-download-rysunek.pdf"))));
    EXPECT_EQ(tester.isEnabled(find::byKey(Key("dxf-download-arkusz-2.pdf"))), exported);
    if (!exported) continue;
    ASSERT_TRUE(tester.tap(find::byKey(Key("dxf-download-arkusz-2.pdf"))));
    tester.pumpAndSettle();
    // The second button is pressed and exactly its own name must arrive, once; buttons that all
    // exported the first file would fail here.
    EXPECT_EQ(asked, std::vector<std::string>{"arkusz-2.pdf"});
  }
}

// The guide links reach the maker's site: the run's setting, or the tool's own site when it was made with
// one; with neither, a press opens nothing.
TEST(EditorGuideLinks, LeadToTheRunsSiteOrTheToolsOwn) {
  struct Case {
    std::string setting, own, locale, button;
    std::vector<std::string> launched;
  };
  // Polish addresses carry no language part, while English and German ones do. A slash at the end
  // of the setting must not be doubled, and the tool's own site wins when both are given. The last
  // row has no site and expects no launch.
  const Case cases[] = {
      {"https://site.test", "", "en", "dxf-help", {"https://site.test/en/narzedzia/dxf-do-pdf"}},
      {"https://site.test/", "", "de", "dxf-related", {"https://site.test/de/narzedzia"}},
      {"https://site.test", "", "pl", "dxf-help", {"https://site.test/narzedzia/dxf-do-pdf"}},
      {"https://site.test",
       "https://own.test",
       "en",
       "dxf-help",
       {"https://own.test/en/narzedzia/dxf-do-pdf"}},
      {"", "", "en", "dxf-help", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting + " " + c.own + " " + c.locale + " " + c.button);
    auto launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
    kit::ui::WidgetTester tester(
        {.surfaceSize = {1280, 2000},
         .overrides = {appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = c.setting}),
                       appUrlLauncherProvider.overrideWithValue(
                           std::static_pointer_cast<kit::UrlLauncher>(launcher))}});
    // No run callback is set, as the links must work without one.
    const ToolInputBinding binding{.sessionFingerprint = "user-1:1"};
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [&](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(makeDxfDocumentEditor(binding, c.locale, c.own))});
        }}));
    tester.pumpAndSettle();
    ASSERT_TRUE(tester.tap(find::byKey(Key(c.button))));
    tester.pumpAndSettle();
    std::vector<std::string> launched;
    for (const auto& launch : launcher->launched()) launched.push_back(launch.url);
    // The whole list is compared, so a second launch from one press fails, as does any launch when
    // there is no site.
    EXPECT_EQ(launched, c.launched);
  }
}

}  // namespace
}  // namespace talvaris::dxf_to_document
