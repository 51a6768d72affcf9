// The preflight's screens: the form's file picks (sizes, long streams, names), options and consent, an
// identity change; the result view's banner, preview texts, issues and downloads; the metric formats; and
// the overlay painted into a recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/async/stream.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/paint/recording_canvas.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/preflight_test_fixtures.h"
#include "src/tools/dxf_step_preflight/preflight_text.h"
#include "src/tools/dxf_step_preflight/view/preflight_form.h"
#include "src/tools/dxf_step_preflight/view/preflight_overlay.h"
#include "src/tools/dxf_step_preflight/view/preflight_result.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::dxf_step_preflight {
namespace {

using namespace talvaris::testing::screen_test_names;
using namespace testing;

// A picker whose file reports `size` and delivers `chunks` one task apart, counting what it sent.
class ChunkedPicker final : public kit::FilePicker {
 public:
  // Records the options, then either answers at once with `next` or, while `held`, leaves the pick
  // open until the test completes its entry in `waiting`.
  kit::Future<std::optional<kit::PickedFile>> pickFileToOpen(kit::OpenFileOptions options) override {
    requests.push_back(std::move(options));
    if (held) {
      waiting.emplace_back();
      return waiting.back().future();
    }
    return kit::Future<std::optional<kit::PickedFile>>::ready(next);
  }
  kit::Future<std::vector<kit::PickedFile>> pickFilesToOpen(kit::OpenFileOptions) override {
    return kit::Future<std::vector<kit::PickedFile>>::ready({});
  }
  kit::Future<std::optional<std::string>> saveFile(kit::SaveFileOptions, std::string) override {
    return kit::Future<std::optional<std::string>>::ready(std::nullopt);
  }
  // Sets what the next pick returns, so it must be called before the tap. `size` is independent of
  // `chunks`, which lets a test report a size that the stream does not keep to.
  void answer(const std::string& name, std::uint64_t size, std::vector<std::string> chunks) {
    kit::PickedFile file{.name = name, .size = size};
    // Every call of openRead starts a new stream from the first chunk. It uses `this` for the
    // count, so the picker must outlive the reading.
    file.openRead = [this, chunks] {
      auto controller = std::make_shared<kit::StreamController<std::string>>();
      // Shared, because each chunk goes out in a task of its own and the position must last from
      // one to the next.
      auto sent = std::make_shared<std::size_t>(0);
      auto stepper = std::make_shared<std::function<void()>>();
      // The function refers to itself weakly. A strong reference would be a cycle that keeps it
      // and the controller alive for good; the posted task holds the strong one instead.
      std::weak_ptr<std::function<void()>> self = stepper;
      *stepper = [this, controller, chunks, sent, self] {
        // Checked before sending, so an empty chunk list closes the stream at the first step: an
        // empty file.
        if (*sent == chunks.size()) {
          controller->close();
          return;
        }
        // Once something was sent and the listener has gone, the steps end. `delivered` therefore
        // tells how far the reader let the stream run.
        if (!controller->hasListener() && *sent > 0) return;
        controller->add(chunks[(*sent)++]);
        ++delivered;
        // Posting the next step, and not looping, gives the reader a chance to cancel between two
        // chunks.
        if (auto next = self.lock()) kit::EventLoop::current().post([next] { (*next)(); });
      };
      // The first step is posted as well, so the caller has the stream before anything is added to
      // it.
      kit::EventLoop::current().post([stepper] { (*stepper)(); });
      return controller->stream();
    };
    next = file;
  }
  // None until answer() is called, which is what a pick would then return.
  std::optional<kit::PickedFile> next;
  bool held = false;
  // One entry for each pick made while `held`, in the order of the picks.
  std::vector<kit::Completer<std::optional<kit::PickedFile>>> waiting;
  std::vector<kit::OpenFileOptions> requests;
  // Counts over all streams of this picker, so a test that checks one stream resets it first.
  int delivered = 0;
};

// Tests set `locale`, `enabled` or `fingerprint` and call pump(), which builds a new binding from
// them. Calling it again on the same tester hands the form in place a changed binding, which is
// how an identity change or a running tool is played.
class PreflightFormTest : public ::testing::Test {
 protected:
  // The override puts the fake in the picker's place, so a tap on a pick button ends in
  // ChunkedPicker.
  PreflightFormTest()
      : tester({.surfaceSize = {900, 2400},
                .overrides = {
                    appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker))}}) {}

  void pump() {
    ToolInputBinding binding;
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.enabled = enabled;
    binding.invalidateInput = [this] { ++invalidations; };
    binding.sessionFingerprint = fingerprint;
    // A local copy, captured by value with the binding, so the tree keeps the language it was
    // pumped with even if the fixture's field changes later.
    const std::string language = locale;
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [binding, language](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body =
                  make<kit::ui::Align>(make<kit::ui::SizedBox>(800, -1, makePreflightForm(binding, language)),
                                       kit::ui::Alignment::topLeft())});
        }}));
    tester.pumpAndSettle();
  }
  // ASSERT_TRUE returns from this helper only, not from the test, and needs a void function. The
  // key in the message tells which tap failed.
  void tap(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  // A well-behaved pick: the reported size is the true one and all bytes come in a single chunk.
  void pick(const std::string& kind, const std::string& name, const std::string& bytes) {
    picker->answer(name, bytes.size(), {bytes});
    tap("pick-" + kind);
  }
  void type(const std::string& key, const std::string& value) {
    ASSERT_TRUE(tester.enterText(find::byKey(Key(key)), value)) << key;
    tester.pumpAndSettle();
  }
  void consent() {
    ASSERT_TRUE(tester.tap(find::semanticsId("preflight-consent")));
    tester.pumpAndSettle();
  }
  bool canSubmit() { return tester.isEnabled(find::byKey(Key("preflight-submit"))); }
  // No message widget reads as an empty string, so tests can compare with "" when they expect no
  // message.
  std::string message() {
    return tester.exists(find::byKey(Key("preflight-message")))
               ? tester.textOf(find::byKey(Key("preflight-message")))
               : "";
  }
  // Leaves the form ready to submit. The consent comes last, as a pick can clear it. The
  // upper-case STP ending is deliberate: the form must take it like "stp".
  void fillBoth() {
    pick("dxf", "plate.dxf", demoDxf().bytes());
    pick("step", "plate.STP", demoStep().bytes());
    consent();
  }

  // Must stay declared before `tester`: members are initialised in declaration order, and the
  // constructor hands this pointer to the tester's overrides.
  std::shared_ptr<ChunkedPicker> picker = std::make_shared<ChunkedPicker>();
  kit::ui::WidgetTester tester;
  std::string locale = "en";
  bool enabled = true;
  // Stands for the signed-in identity. A test changes it and pumps again to sign in as someone
  // else.
  std::optional<std::string> fingerprint = "user-1:1";
  std::vector<Json> runs;
  int invalidations = 0;
};

// The button is checked before and after filling, so the test also shows that an empty form cannot
// be sent.
TEST_F(PreflightFormTest, BothFilesOptionsAndConsentSendTheInput) {
  pump();
  EXPECT_FALSE(canSubmit());
  fillBoth();
  EXPECT_EQ(tester.textOf(find::byKey(Key("picked-step"))), "plate.STP");
  ASSERT_TRUE(canSubmit());
  tap("preflight-submit");
  // An assertion and not an expectation, because runs[0] is read next.
  ASSERT_EQ(runs.size(), 1u);
  // The defaults as the form writes them (its numbers are reals), alike as canonical JSON.
  EXPECT_EQ(toolInputHash(runs[0]),
            toolInputHash(makePreflightInput(demoDxf(), defaultPreflightOptions(), demoStep())));
  // The requests are in the order of fillBoth, DXF first. Each pick offers only the endings of its
  // own kind.
  EXPECT_EQ(picker->requests[0].filters, (std::vector<kit::FileTypeFilter>{{"DXF", {"dxf"}}}));
  EXPECT_EQ(picker->requests[1].filters, (std::vector<kit::FileTypeFilter>{{"STEP", {"step", "stp"}}}));
  EXPECT_GT(invalidations, 0);
}

// Every case picks a bad file over the accepted plate.dxf. The form must show the reason, drop the
// consent and keep the earlier file.
TEST_F(PreflightFormTest, ARefusedFileShowsItsTextAndAsksForConsentAgain) {
  pump();
  fillBoth();
  ASSERT_TRUE(canSubmit());
  // `size` is what the picker reports, `chunks` what the stream really delivers, and `expected`
  // the text key of the message.
  struct Case {
    const char* name;
    std::string file;
    std::uint64_t size;
    std::vector<std::string> chunks;
    const char* expected;
  };
  // 8388609 is 8 * 1024 * 1024 + 1, one byte over. The last three cases report their true size, so
  // that they pass the length checks and fail on the name or the content: the cut DXF has 2 + 8 +
  // 2 + 9 = 21 bytes.
  const Case cases[] = {
      {"a 0-byte DXF", "empty.dxf", 0, {}, "fileLimit"},
      {"above 8 MiB by its size", "big.dxf", 8388609, {"x"}, "fileLimit"},
      {"a stream longer than its size", "long.dxf", 3, {"ab", "cd", "ef", "gh"}, "read"},
      {"fewer bytes than its size", "short.dxf", 9, {"ab"}, "read"},
      {"a name of another kind", "plate.step", 2, {"ab"}, "fileName"},
      {"a DXF cut short", "cut.dxf", 21, {"0\nSECTION\n2\nENTITIES\n"}, "dxf_invalid"},
      {"no DXF inside", "notes.dxf", 5, {"notes"}, "dxf_invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picker->delivered = 0;
    picker->answer(c.file, c.size, c.chunks);
    tap("pick-dxf");
    EXPECT_EQ(message(), preflightText(c.expected, "en"));
    EXPECT_FALSE(canSubmit());                                              // the consent is cleared
    EXPECT_EQ(tester.textOf(find::byKey(Key("picked-dxf"))), "plate.dxf");  // the accepted file stays
    // With a size of 3, "ab" is within it and "cd" makes 4, so the reading must stop after two of
    // the four chunks.
    if (std::string_view(c.name) == "a stream longer than its size") EXPECT_EQ(picker->delivered, 2);
    // Given again for the next case; otherwise the missing consent alone would keep the button
    // disabled there and the check would prove nothing.
    consent();
  }
  // A good file after the refusals clears the message and replaces the name. Its ending is in
  // upper case, which must not matter.
  pick("dxf", "part.DXF", demoDxf().bytes());
  EXPECT_EQ(message(), "");
  EXPECT_EQ(tester.textOf(find::byKey(Key("picked-dxf"))), "part.DXF");
}

// The order of the cases matters, as each field keeps its last text. The tolerance goes back into
// range before the offsets are tried, or its error would hide their results.
TEST_F(PreflightFormTest, TheOptionsTextsAreReadAsTheCheckReadsThem) {
  pump();
  fillBoth();
  struct Case {
    const char* name;
    const char* field;
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"a decimal comma", "tolerance", "0,2", true},  {"below the range", "tolerance", "0,005", false},
      {"letters", "tolerance", "abc", false},         {"above the range", "tolerance", "2", false},
      {"back in range", "tolerance", " 0.05 ", true}, {"a negative offset", "offsetX", "-12,5", true},
      {"an empty offset", "offsetY", "", false},
  };
  // The option fields are reached only after this tap, so it comes before the first type().
  tap("preflight-advanced");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(c.field, c.text);
    EXPECT_EQ(canSubmit(), c.valid);
    EXPECT_EQ(tester.exists(find::byKey(Key("preflight-options-error"))), !c.valid);
  }
  // Undoes the empty offset of the last case, so that the layers alone decide the next check.
  type("offsetY", "0");
  // "Cut" and "cut" count as the same layer, and a repeated layer makes the options invalid.
  type("dxf-layers", "Cut\n\n  Marks  \ncut");
  EXPECT_FALSE(canSubmit());
  EXPECT_TRUE(tester.exists(find::text(preflightText("options", "en"))));
  // Without the repeat the text is valid: the blank line is dropped and "  Marks  " is trimmed.
  type("dxf-layers", "Cut\n\n  Marks  ");
  ASSERT_TRUE(canSubmit());
  tap("preflight-submit");
  ASSERT_FALSE(runs.empty());
  // The input carries the cleaned values: two layer names, "-12,5" as -12.5 and " 0.05 " as 0.05.
  EXPECT_EQ(runs.back()["options"]["dxf_layers"], Json::array({"Cut", "Marks"}));
  EXPECT_EQ(runs.back()["options"]["offset_x_mm"], Json(-12.5));
  EXPECT_EQ(runs.back()["options"]["tolerance_mm"], Json(0.05));
}

// Covers both halves of the reset: what the form already holds, and a pick whose answer arrives
// only after the change.
TEST_F(PreflightFormTest, AnIdentityChangeEmptiesTheFormAndDropsARunningPick) {
  pump();
  fillBoth();
  tap("preflight-advanced");
  type("tolerance", "0,2");
  // From here a pick stays open, so the tap below leaves one running while the identity changes.
  picker->held = true;
  tap("pick-step");
  ASSERT_EQ(picker->waiting.size(), 1u);
  fingerprint = "user-2:2";
  // Taken after the picks and the typing, which may invalidate the input themselves, so that only
  // the reset is measured.
  const int before = invalidations;
  pump();
  kit::PickedFile late{.name = "late.step", .size = 2};
  late.openRead = [] {
    kit::StreamController<std::string> controller;
    controller.add("ab");
    controller.close();
    return controller.stream();
  };
  // The old identity's pick now answers with a file. It must not appear under the new one, hence
  // the check of picked-step below.
  picker->waiting[0].complete(late);
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.exists(find::byKey(Key("picked-dxf"))));
  EXPECT_FALSE(tester.exists(find::byKey(Key("picked-step"))));
  // The typed "0,2" is gone and the default is back, so the options are reset along with the
  // files.
  EXPECT_EQ(tester.widget<material::TextField>(find::byKey(Key("tolerance")))->options.controller->text(),
            "0.05");
  EXPECT_FALSE(canSubmit());
  EXPECT_EQ(invalidations, before);  // the input is not invalidated by the reset
  // The dropped pick must not leave the form waiting: the buttons can be used again.
  EXPECT_TRUE(tester.isEnabled(find::byKey(Key("pick-dxf"))));
}

// The form is filled first, with files and consent in place, so the submit button can be disabled
// only because of `enabled`.
TEST_F(PreflightFormTest, ARunningToolDisablesEveryControl) {
  pump();
  fillBoth();
  enabled = false;
  pump();
  for (const char* key : {"pick-dxf", "pick-step", "preflight-submit"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(tester.isEnabled(find::byKey(Key(key))));
  }
}

// The whole text must be one number: "1,2,3" turns into "1.2.3" and "12 mm" has a rest, so both
// give none. Exact comparison holds because 0.2 in the text and in the code round to the same
// double.
TEST(PreflightDecimal, ReadsCommasAndRefusesTheRest) {
  EXPECT_EQ(preflightDecimal("0,2"), 0.2);
  EXPECT_EQ(preflightDecimal(" -1.5 "), -1.5);
  EXPECT_EQ(preflightDecimal("+3"), 3);
  EXPECT_EQ(preflightDecimal("1e2"), 100);
  EXPECT_EQ(preflightDecimal(""), std::nullopt);
  EXPECT_EQ(preflightDecimal("1,2,3"), std::nullopt);
  EXPECT_EQ(preflightDecimal("12 mm"), std::nullopt);
}

// The same value in three languages shows the decimal mark, 1234567 that no thousands separators
// are added, and dxf_holes and dxf_unit that other keys get no unit.
TEST(PreflightMetric, FormatsByKindLanguageAndKey) {
  struct Case {
    Json value;
    const char* key;
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      {Json(0.0125), "outline_distance_mm", "en", "0.0125 mm"},
      {Json(0.0125), "outline_distance_mm", "de", "0,0125 mm"},
      {Json(0.0125), "outline_distance_mm", "pl", "0,0125 mm"},
      {Json(3.0), "dxf_only_mm2", "en", "3 mm²"},
      {Json(12.5), "step_only_mm2", "de", "12,5 mm²"},
      {Json(2), "dxf_holes", "pl", "2"},
      {Json(1234567), "applied_x_mm", "de", "1234567 mm"},
      {Json(0.1234567), "thickness_mm", "en", "0.123457 mm"},
      {Json("mm"), "dxf_unit", "de", "mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(preflightMetric(c.value, c.key, c.locale), c.expected);
  }
}

// Renders one output at a time. show() can be called again within a test to replace the screen,
// while `exported` goes on collecting across the calls.
class PreflightResultTest : public ::testing::Test {
 protected:
  void show(const Json& output, const std::string& language = "en") {
    ToolResultBinding binding;
    binding.result = std::make_shared<const ToolRunResult>(
        ToolRunResult::Fields{.toolKey = ToolKey("dxf_step_preflight"), .payload = output});
    // Records the file name that the view passes on, in the order of the presses.
    binding.exportArtifact = [this](const std::string& name) { exported.push_back(name); };
    binding.exportResult = [] {};
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [binding, language](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(makePreflightResult(binding, language))});
        }}));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  kit::ui::WidgetTester tester{{.surfaceSize = {900, 2000}}};
  std::vector<std::string> exported;
};

// The same output is shown in English and then in Polish, where the issue's text comes from its
// detail and the note on the report language disappears.
TEST_F(PreflightResultTest, ShowsTheVerdictTheMeasurementsTheIssuesAndTheDownloads) {
  show(demoOutput(), "en");
  EXPECT_TRUE(shows("Differences found"));
  EXPECT_TRUE(shows("Overlay of the outlines"));
  const kit::ui::Rect overlay = tester.rectOf(find::semanticsId("preflight-overlay"));
  EXPECT_GT(overlay.width(), 0);
  EXPECT_NEAR(overlay.width(), 2 * overlay.height(), 1e-6);  // 2:1
  EXPECT_TRUE(shows("Outline deviation · 0.0125 mm"));
  EXPECT_TRUE(shows("Area only in DXF · 3 mm²"));
  EXPECT_FALSE(tester.exists(find::byKey(Key("metric-step_only_mm2"))));  // null: no chip
  EXPECT_TRUE(shows("A hole differs in position or size. [HOLE_SHIFT_OR_SIZE]"));
  EXPECT_TRUE(shows("Reports are in Polish."));
  ASSERT_TRUE(tester.tap(find::byKey(Key("report-csv"))));
  ASSERT_TRUE(tester.tap(find::byKey(Key("report-pdf"))));
  // The names are the descriptors' file names, not the ids used as button keys, and follow the
  // order of the taps.
  EXPECT_EQ(exported, (std::vector<std::string>{"preflight-report.csv", "preflight-report.pdf"}));

  show(demoOutput(), "pl");
  EXPECT_TRUE(shows("Wykryto różnice"));
  EXPECT_TRUE(shows("Hole 2 moved by 5 mm (server detail)."));  // the detail, as plain text
  EXPECT_FALSE(shows("Raporty są po polsku."));
}

// Varies one blocked report without a preview: first the flag that selects the text, then an issue
// whose code has no text of its own.
TEST_F(PreflightResultTest, ABlockedReportTellsWhyThereIsNoPreview) {
  const Json blocked = without(with(demoReport(), "status", "blocked"), "preview");
  show(with(demoOutput(), "report", blocked), "de");
  EXPECT_TRUE(shows("Eingabedaten müssen korrigiert werden"));
  EXPECT_TRUE(shows(preflightText("previewMissing", "de")));
  EXPECT_FALSE(tester.exists(find::semanticsId("preflight-overlay")));
  // Only the flag is added, so the changed text is due to it alone.
  show(with(demoOutput(), "report", with(blocked, "previewOmitted", true)), "de");
  EXPECT_TRUE(shows(preflightText("previewOmitted", "de")));
  show(with(demoOutput(), "report",
            with(blocked, "issues",
                 Json::array({Json{{"code", "NEW_CODE"}, {"detail", "<b>x</b>"}, {"severity", "info"}}}))),
       "en");
  EXPECT_TRUE(shows("Check the settings or try again. [NEW_CODE]"));
  show(with(demoOutput(), "report",
            with(blocked, "issues",
                 Json::array({Json{{"code", "NEW_CODE"}, {"detail", "<b>x</b>"}, {"severity", "info"}}}))),
       "pl");
  // The detail appears with its tags as literal characters; markup from a report is not
  // interpreted.
  EXPECT_TRUE(shows("<b>x</b>"));
}

// The paths the overlay drew, with their paints and transforms.
std::vector<kit::ui::CanvasCommand> paths(const kit::ui::RecordingCanvas& canvas) {
  std::vector<kit::ui::CanvasCommand> out;
  for (const kit::ui::CanvasCommand& c : canvas.commands()) {
    // Other commands, such as the clip, are left out, so the tests can index the paths by drawing
    // order.
    if (c.kind == kit::ui::CanvasCommand::Kind::path) out.push_back(c);
  }
  return out;
}

// Paints the same preview at two sizes and checks the order, the colours, the line widths on
// screen and the place of the plate.
TEST(PreflightOverlay, FillsTheOnlyAreasThenStrokesTheOutlinesAtScreenWidths) {
  const Json preview{
      {"layers",
       Json::array(
           {Json{{"id", "dxf"}, {"polygons", Json::array({platePolygon()})}},
            Json{{"id", "step"}, {"polygons", Json::array({platePolygon()})}},
            Json{{"id", "dxf_only"}, {"polygons", Json::array({Json::array({squareRing(140, 40, 5)})})}},
            Json{{"id", "step_only"}, {"polygons", Json::array({Json::array({squareRing(145, 40, 5)})})}}})}};
  // The height limits the scale at both sizes: min(2, 1.88) = 1.88 for the first and min(5, 4.88)
  // = 4.88 for the second.
  for (const auto& [width, height] : {std::pair{424.0, 212.0}, std::pair{1024.0, 512.0}}) {
    SCOPED_TRACE(width);
    kit::ui::RecordingCanvas canvas;
    PreflightOverlay(preview).paint(canvas, {width, height});
    const double s = std::min((width - 24) / 200, (height - 24) / 100);
    // paint() saves first, but the recording starts with the clip: save is not kept as a command.
    ASSERT_EQ(canvas.commands().front().kind, kit::ui::CanvasCommand::Kind::clipRect);
    EXPECT_EQ(canvas.commands().front().rect, kit::ui::Rect::fromLTWH(0, 0, width, height));
    const auto drawn = paths(canvas);
    ASSERT_EQ(drawn.size(), 6u);
    // dxf_only fill and stroke, step_only fill and stroke, then the two outlines.
    EXPECT_EQ(drawn[0].paint.style, kit::ui::PaintStyle::fill);
    EXPECT_EQ(drawn[0].paint.color, kit::ui::Color::fromArgb(82, 0xBC, 0x3A, 0x19));
    EXPECT_EQ(drawn[1].paint.color, kit::ui::Color::fromRgb(0xBC, 0x3A, 0x19));
    EXPECT_EQ(drawn[2].paint.color, kit::ui::Color::fromArgb(82, 0x13, 0x71, 0x5C));
    // The outlines' alpha: 0.85 * 255 = 216.75, rounded to 217.
    EXPECT_EQ(drawn[4].paint.color, kit::ui::Color::fromArgb(217, 0x17, 0x5D, 0xA7));
    EXPECT_EQ(drawn[5].paint.color, kit::ui::Color::fromArgb(217, 0x67, 0x43, 0xA5));
    // The recorded width is in drawing units, 1.5 / 1.88 or about 0.8 at the first size, so
    // multiplying by s gives back the width on screen.
    EXPECT_NEAR(drawn[1].paint.strokeWidth * s, 1.5, 1e-9);
    EXPECT_NEAR(drawn[4].paint.strokeWidth * s, 3, 1e-9);
    EXPECT_NEAR(drawn[5].paint.strokeWidth * s, 1.3, 1e-9);
    // The plate fills the width less the margins, centred, y up.
    EXPECT_NEAR(drawn[4].deviceRect.left, width / 2 - 100 * s, 1e-6);
    // At a width of 424 the plate spans 212 - 188 = 24 to 212 + 188 = 400.
    EXPECT_NEAR(drawn[4].deviceRect.right, width / 2 + 100 * s, 1e-6);
    EXPECT_NEAR(drawn[4].deviceRect.top, 12, 1e-6);  // the height binds: a margin of 12
    EXPECT_NEAR(drawn[4].deviceRect.bottom, height - 12, 1e-6);
    // Every save has its restore, so the clip and the transforms do not leak to whatever is
    // painted next.
    EXPECT_EQ(canvas.saveDepth(), 0);
  }
}

// A canvas that keeps the paths drawn on it.
class PathCanvas final : public kit::ui::Canvas {
 public:
  // The transforms do nothing here, so the kept paths stay in the drawing's own units and the
  // tests can probe them with plate coordinates, y negated.
  void save() override {}
  void saveLayer(double) override {}
  void restore() override {}
  void transform(const kit::ui::Affine&) override {}
  void clipRect(const kit::ui::Rect&) override {}
  void clipRRect(const kit::ui::RRect&) override {}
  void clipPath(const kit::ui::Path&) override {}
  void drawLine(kit::ui::Offset, kit::ui::Offset, const kit::ui::Paint&) override {}
  void drawRect(const kit::ui::Rect&, const kit::ui::Paint&) override {}
  void drawRRect(const kit::ui::RRect&, const kit::ui::Paint&) override {}
  void drawOval(const kit::ui::Rect&, const kit::ui::Paint&) override {}
  void drawPath(const kit::ui::Path& p, const kit::ui::Paint&) override { drawn.push_back(p); }
  void drawText(const std::string&, kit::ui::Offset, const kit::ui::TextStyle&) override {}
  void drawVertices(const kit::ui::Vertices&, const kit::ui::Paint&) override {}
  std::vector<kit::ui::Path> drawn;
};

// Draws the plate as a filled area and as an outline, so both drawing loops are checked for the
// fill rule and the direction of y.
TEST(PreflightOverlay, AnEvenOddPathOfThePlateAndItsHolesWithYUp) {
  PathCanvas canvas;
  const Json preview{
      {"layers", Json::array({Json{{"id", "dxf_only"}, {"polygons", Json::array({platePolygon()})}},
                              Json{{"id", "step"}, {"polygons", Json::array({platePolygon()})}}})}};
  PreflightOverlay(preview).paint(canvas, {424, 212});
  // dxf_only is drawn twice, filled and stroked, and step once: three paths.
  ASSERT_EQ(canvas.drawn.size(), 3u);
  for (const kit::ui::Path& path : canvas.drawn) {
    EXPECT_EQ(path.fillType(), kit::ui::FillType::evenOdd);
    EXPECT_TRUE(path.contains({10, -10}));    // the plate
    // A point in a hole lies inside two rings, an even number, and so outside the shape.
    EXPECT_FALSE(path.contains({50, -50}));   // the first hole
    EXPECT_FALSE(path.contains({150, -50}));  // the second hole
    EXPECT_FALSE(path.contains({10, 10}));    // below the plate: y points up
  }
}

// In both cases paint() must return before it saves or clips, hence the check that no command at
// all was recorded.
TEST(PreflightOverlay, PaintsNothingWithoutAreaOrRoom) {
  // All points have y = 0, so the bounds have a height of 0 and each layer is skipped.
  const Json flat =
      Json::array({Json::array({Json::array({Json::array({0.0, 0.0}), Json::array({10.0, 0.0}),
                                             Json::array({20.0, 0.0}), Json::array({0.0, 0.0})})})});
  const Json zeroArea{{"layers", Json::array({Json{{"id", "dxf"}, {"polygons", flat}},
                                              Json{{"id", "step"}, {"polygons", flat}}})}};
  kit::ui::RecordingCanvas canvas;
  PreflightOverlay(zeroArea).paint(canvas, {400, 200});
  EXPECT_TRUE(canvas.commands().empty());
  kit::ui::RecordingCanvas small;
  // A width of 24 is used up by the two margins, which leaves no room to draw in.
  PreflightOverlay(demoPreview()).paint(small, {24, 200});
  EXPECT_TRUE(small.commands().empty());
  // Two previews built separately but equal in content need no repaint: they are compared by
  // value, not by identity.
  EXPECT_FALSE(PreflightOverlay(demoPreview()).shouldRepaint(PreflightOverlay(demoPreview())));
  EXPECT_TRUE(PreflightOverlay(demoPreview()).shouldRepaint(PreflightOverlay(zeroArea)));
}

}  // namespace
}  // namespace talvaris::dxf_step_preflight
