// The text-statistics tool over Qt: its exported JSON read back by jq (the four counts as non-negative
// integers), and offscreen screenshots of its run page on the tools host with a result, light theme, in
// Polish, English and German.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/async/helpers.h"
#include "kit/os/testing/command_output.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/reference_text_statistics/view/reference_text_statistics_tool.h"

namespace talvaris::reference_text_statistics {
namespace {

using namespace talvaris::testing::screen_test_names;

// Drives the finished tool from outside in two ways. The first test runs it through a
// ToolRunController, writes the export file to a temporary folder and lets jq, a JSON parser
// independent of the kit, judge the bytes. The second shows the tool in a host window for each
// language, types a text, presses run and export by their identifiers and saves a picture. Both
// wait with runUntil for a visible state before they read anything, so the order of start, wait
// and check has to stay.
class ReferenceQt : public testing::ScreenshotTest {};

TEST_F(ReferenceQt, JqReadsTheExportedResultAsTheFourIntegerCounts) {
  kit::qt::QtEventLoop loop;
  auto controller = ToolRunController::create(ToolHostServices{}, referenceTextStatisticsTool());
  kit::spawn(controller->run(kit::Json{{"text", "Zażółć gęślą jaźń\r\nzwei Zeilen 😀\n"}}));
  // idle is waited out as well as running, so the wait cannot end before the spawned run has
  // begun. The success check after it guards the dereference of state().result.
  ASSERT_TRUE(kit::qt::testing::runUntil([&controller] {
    return controller->state().status != ToolRunStatus::idle &&
           controller->state().status != ToolRunStatus::running;
  }));
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  const ToolExportFile file = referenceTextStatisticsTool()->createExportFile(*controller->state().result);
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-reference-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / file.safeFileName();
  // The stream is a temporary, so it is flushed and closed at the end of this statement; a named
  // one would still be open when jq reads the path. Binary mode keeps the bytes as exported.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.bytes().data()),
             static_cast<std::streamsize>(file.bytes().size()));

  // keys_unsorted keeps the order found in the file, so the members' order is checked along with
  // their names, and map runs over the object's values. The shell gets this filter between single
  // quotes, so it must not contain one.
  const std::string check =
      R"(.payload | (keys_unsorted == ["characterCount","wordCount","lineCount","utf8ByteCount"]) and )"
      R"((map(type == "number" and . == floor and . >= 0) | all))";
  // With -e, jq exits with 0 only if its last output is neither false nor null, so the status
  // carries the verdict.
  const auto [verdict, status] = kit::testing::commandOutput("jq -e '" + check + "' " + path.string());
  EXPECT_EQ(status, 0) << verdict;
  const auto [counts, countsStatus] = kit::testing::commandOutput(
      "jq -c '.payload | [.characterCount, .wordCount, .lineCount, .utf8ByteCount]' " + path.string());
  EXPECT_EQ(countsStatus, 0);
  // Code points are counted, \r\n as two: 17 + 2 + 13 + 1 = 33. Nine Polish letters take one extra
  // byte each and the emoji three, hence 45 bytes. The emoji is the sixth word, and the final line
  // break opens an empty third line.
  EXPECT_EQ(counts, "[33,6,3,45]\n");
  const auto [key, keyStatus] =
      kit::testing::commandOutput("jq -r '.toolKey + \" \" + .productVersion' " + path.string());
  EXPECT_EQ(key, "reference_text_statistics 1.0.5\n");
  controller->dispose();
  std::filesystem::remove_all(folder);
}

TEST_F(ReferenceQt, ScreenshotsOfTheRunPageWithAResult) {
  for (const std::string language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
    ToolHostServices services{.exportPort = exports};
    testing::ScreenshotHost app("reference-text-statistics", {1000, 760});
    app.setRootWidget(
        testing::toolsHostApp(testing::singleToolHost(referenceTextStatisticsTool(), services), language));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    ASSERT_TRUE(
        testing::typeInto(app, "reference-text-input", "Zażółć gęślą jaźń.\nZwei Zeilen, one emoji 😀\n"));
    ASSERT_TRUE(testing::pressControl(app, "reference-run"));
    // The export button is built only inside the result card, so finding it shows that the run has
    // delivered a result.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("reference-export")).evaluate(*app.root().rootElement()).empty();
    }));
    // An element in the tree need not be painted yet; the loop turns a little longer before the
    // picture is taken.
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("reference-text-input")),
                                            find::byKey(kit::ui::Key("reference-utf8ByteCount")),
                                            find::byKey(kit::ui::Key("reference-export"))}),
        path("reference-text-statistics-result-" + language + ".png")));
    ASSERT_TRUE(testing::pressControl(app, "reference-export"));
    kit::qt::testing::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(exports->saved.size(), 1u);
  }
}

}  // namespace
}  // namespace talvaris::reference_text_statistics
