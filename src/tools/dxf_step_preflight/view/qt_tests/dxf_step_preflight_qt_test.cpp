// The DXF/STEP preflight over Qt: the filled form and a "different" result with its outline overlay on
// the tools host's run page, light theme, in English and German; a DXF refused at its chooser in Polish,
// English and German.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/consumer.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/core/platform_port_providers.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/preflight_test_fixtures.h"
#include "src/tools/dxf_step_preflight/view/dxf_step_preflight_tool.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::dxf_step_preflight {
namespace {

using namespace talvaris::testing::screen_test_names;

// Adds nothing to its base; it gives the two tests below a shared suite name. Both drive the real
// tool through a host whose ports are fakes, so what the pages show is decided by the values
// scripted here.
class PreflightQt : public talvaris::testing::ScreenshotTest {};

// Returns a closed ring of 97 points, the last equal to the first. For circle(50, 50, 10), i = 0
// gives (60, 50), i = 24 gives about (50, 60) and i = 96 gives (60, 50) again.
Json circle(double x, double y, double r) {
  kit::JsonArrayBuilder ring;
  for (int i = 0; i <= 96; ++i) {
    // The remainder turns i = 96 back into angle 0, so the closing point is computed from the same
    // numbers as the first. With the angle 2 * pi, rounding in the sine could leave the two
    // slightly apart.
    const double a = 2 * std::numbers::pi * (i % 96) / 96;
    ring.push(Json::array({x + r * std::cos(a), y + r * std::sin(a)}));
  }
  return ring.build();
}

// The moved-hole report: the plate's second hole 5 mm further in the STEP.
Json movedHoleReport() {
  // The hole at x = 50 is the same in both shapes. The second is centred at x = 150 here and at x
  // = 155 in the STEP, which is the 5 mm that the issue text below speaks of.
  const Json dxf = Json::array({testing::plateRings(), circle(50, 50, 10), circle(150, 50, 10)});
  const Json step = Json::array({testing::plateRings(), circle(50, 50, 10), circle(155, 50, 10)});
  const Json lune = Json::array({circle(150, 50, 10), circle(155, 50, 10)});
  // Three levels of nesting: "polygons" lists polygons, a polygon lists rings, and a ring lists
  // points. Each layer here holds one polygon, hence the extra array around it.
  const Json preview{{"layers", Json::array({Json{{"id", "dxf"}, {"polygons", Json::array({dxf})}},
                                             Json{{"id", "step"}, {"polygons", Json::array({step})}},
                                             Json{{"id", "dxf_only"}, {"polygons", Json::array({lune})}}})}};
  // The STEP source repeats the file name and the bytes that the first test picks, so the report
  // speaks of the files on the form. The geometry above is written by hand and not computed from
  // those bytes.
  const Json sources{
      {"dxf", testing::reportSource(testing::demoDxf())},
      {"step", testing::reportSource(PreflightSource("plate-moved-hole.step", testing::demoStep().bytes()))}};
  // Reads from the inside out: sources, preview, issues and metrics are set in turn on the demo
  // report. The two one-sided areas are equal because the hole keeps its size. A radius 10 circle
  // covers about 314.2 and shares about 215.2 with a copy 5 away, which leaves about 98.9 on
  // either side, close to the figure used.
  return testing::with(
      testing::with(
          testing::with(testing::with(testing::demoReport(), "sources", sources), "preview", preview),
          "issues",
          Json::array({Json{{"code", "HOLE_SHIFT_OR_SIZE"},
                            {"detail", "Hole 2 moved by 5 mm."},
                            {"severity", "error"}},
                       Json{{"code", "OUTLINE_NEAR_LIMIT"},
                            {"detail", "Close to the limit."},
                            {"severity", "info"}}})),
      "metrics",
      testing::with(testing::with(testing::demoMetrics(), "dxf_only_mm2", 98.76), "step_only_mm2", 98.76));
}

// Ticks the check box of `key` as a tap would; false when there is none or it is disabled.
bool tick(talvaris::testing::ScreenshotHost& app, const std::string& key) {
  // Goes through all elements with the key and passes over those whose widget is not a check box,
  // as the key alone does not say which kind of widget carries it.
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    if (const auto* box = dynamic_cast<const material::Checkbox*>(&element->widget())) {
      if (!box->options.onChanged) return false;
      // Calls the handler directly with true, without a pointer event. It therefore sets the box
      // and does not toggle it: a second call would send true again.
      box->options.onChanged(true);
      return true;
    }
  }
  return false;
}

// Runs the whole path once per language: pick two files, consent, submit, wait for the result,
// save one artifact. The ports, the picker and the app are built anew in the loop, so no state
// passes from one language to the next.
TEST_F(PreflightQt, ScreenshotsOfTheFilledFormAndADifferentResult) {
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    auto port = std::make_shared<talvaris::testing::ScriptedCapabilityPort>();
    // The same descriptors go into the delivered receipt and into the result, and the ids match
    // the keys of the port's files below. An id changed in one place must be changed in all.
    const std::vector<ToolArtifactDescriptor> artifacts = {
        talvaris::testing::artifactFor("report-pdf", "raport-dxf-step.pdf", testing::demoPdf(),
                                       "application/pdf"),
        talvaris::testing::artifactFor("report-csv", "raport-dxf-step.csv", testing::demoCsv(), "text/csv")};
    // The order matters: the operation is first reported as running and then as delivered, so the
    // page passes through its waiting state before it has a result.
    port->receipts = {talvaris::testing::receiptOf(ToolOperationStatus::running, 0),
                      talvaris::testing::receiptOf(ToolOperationStatus::delivered, 1, artifacts)};
    // The report travels as the provenance of the result; the status and the overlay in the second
    // picture come from it.
    port->result.emplace(
        ToolCapabilityResult::Fields{.resultId = toolResultId(talvaris::testing::kResultId),
                                     .operationId = toolOperationId(talvaris::testing::kOperationId),
                                     .artifacts = artifacts,
                                     .provenance = movedHoleReport()});
    port->files = {{toolArtifactId("report-pdf"), testing::demoPdf()},
                   {toolArtifactId("report-csv"), testing::demoCsv()}};
    auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    session->signIn("user-1", 1);
    auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
    ToolHostServices services{.sessionPort = session, .exportPort = exports, .capabilities = port};
    // Kept by the test as well as by the app, so that answers can still be queued after the widget
    // tree has been built around it.
    auto picker = std::make_shared<kit::testing::FakeFilePicker>();
    talvaris::testing::ScreenshotHost app("dxf-step-preflight", {1280, 2300});
    app.setRootWidget(talvaris::testing::toolsHostApp(
        talvaris::testing::singleToolHost(makeDxfStepPreflightTool(), services), language,
        {appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker))}));
    app.show();
    // ASSERT is used where later steps depend on the outcome, and EXPECT for the pictures, so a
    // picture that fails does not stop the rest of the run.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // The first entry spells out its tuple type because the type of a braced list cannot be
    // deduced from nested braces alone; the second entry is then converted to it.
    for (const auto& [kind, name, bytes] :
         {std::tuple<std::string, std::string, std::string>{"dxf", "plate.dxf", testing::demoDxf().bytes()},
          {"step", "plate-moved-hole.step", testing::demoStep().bytes()}}) {
      // The answer is queued before the press, so it is already there when the press opens the
      // chooser.
      picker->answerOpen(kit::testing::FakeFile{name, bytes});
      ASSERT_TRUE(talvaris::testing::pressControl(app, "pick-" + kind));
      // Searches the tree afresh on each turn, since the element with this key appears only after
      // the picked file has been taken in.
      ASSERT_TRUE(kit::qt::testing::runUntil([&app, k = kind] {
        return !find::byKey(kit::ui::Key("picked-" + k)).evaluate(*app.root().rootElement()).empty();
      }));
    }
    // Consent comes before the submit press further down; the form is photographed in between,
    // with both files and the tick in place.
    ASSERT_TRUE(tick(app, "preflight-consent-box"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("picked-step")), find::byKey(kit::ui::Key("preflight-submit"))}),
        path("dxf-step-preflight-form-" + language + ".png")));

    ASSERT_TRUE(talvaris::testing::pressControl(app, "preflight-submit"));
    // The download control of the PDF serves as the sign that the delivered result has reached the
    // page.
    const bool shown = kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("report-pdf")).evaluate(*app.root().rootElement()).empty();
    });
    ASSERT_TRUE(shown);
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::semanticsId("preflight-status"), find::semanticsId("preflight-overlay"),
                  find::byKey(kit::ui::Key("report-csv"))}),
        path("dxf-step-preflight-result-" + language + ".png")));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "report-csv"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // Compares the whole list, so a PDF saved along with the CSV, or a CSV saved twice, would fail
    // too.
    EXPECT_EQ(exports->saved, (std::vector<std::string>{"raport-dxf-step.csv"}));
  }
}

// A DXF cut short, refused at its chooser with its text, the comparison not offered.
TEST_F(PreflightQt, ScreenshotsOfARefusedDxf) {
  for (const std::string language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    session->signIn("user-1", 1);
    // No export port and no scripted receipts are given, because this test ends at the chooser and
    // never submits.
    ToolHostServices services{.sessionPort = session,
                              .capabilities = std::make_shared<talvaris::testing::ScriptedCapabilityPort>()};
    auto picker = std::make_shared<kit::testing::FakeFilePicker>();
    talvaris::testing::ScreenshotHost app("dxf-step-preflight", {1280, 1400});
    app.setRootWidget(talvaris::testing::toolsHostApp(
        talvaris::testing::singleToolHost(makeDxfStepPreflightTool(), services), language,
        {appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker))}));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // The text stops after group code 10 of the LINE, so the coordinate that belongs to it is
    // absent, as are the ENDSEC and EOF that close a DXF.
    picker->answerOpen(kit::testing::FakeFile{"plate.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n"});
    ASSERT_TRUE(talvaris::testing::pressControl(app, "pick-dxf"));
    // Waits for the message and not for "picked-dxf" as the first test does, since this file is
    // meant to be turned down.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("preflight-message")).evaluate(*app.root().rootElement()).empty();
    }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("pick-dxf")), find::byKey(kit::ui::Key("preflight-message"))}),
        path("dxf-step-preflight-refused-dxf-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::dxf_step_preflight
