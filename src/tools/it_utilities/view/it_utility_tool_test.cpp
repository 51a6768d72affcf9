// The IT utility tools: their manifests, the host's size limit before the checks, a run on the desktop's
// placeholder engine and on an engine that answers, the export by name and the result view's preview.
#include "src/tools/it_utilities/view/it_utility_tool.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/it_utilities/it_utility_checks.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::it_utilities {
namespace {

using namespace talvaris::testing::screen_test_names;
using talvaris::testing::runOutcome;

// An engine that answers runs with `output` (or fails with `error`) and records them.
class AnsweringEngine final : public UtilityBrowserEngine {
 public:
  kit::Future<Json> runUtility(std::string_view key, const Json& input) override {
    // The call is recorded before the error is looked at, so a run that then fails is in `runs`
    // too. An empty `runs` therefore proves that the tool stopped before it reached the engine.
    runs.emplace_back(key, input);
    if (error) return kit::Future<Json>::failed(error);
    return kit::Future<Json>::ready(output);
  }
  kit::Future<std::vector<PickedFile>> pickUtilityFiles(std::string_view, std::size_t) override {
    return kit::Future<std::vector<PickedFile>>::ready({});
  }
  void openPage(const std::string&) override {}
  Json output;
  // Null means "answer with `output`". Once set, it wins over `output` for every later run until
  // the test replaces it.
  std::exception_ptr error;
  std::vector<std::pair<std::string, Json>> runs;
};

// An input that passes the checks of env_compare: `groups` has one array per slot in slot order,
// so the unused third slot is an empty array and is not left out. The same file fills the first
// two slots, and its content travels as base64 text.
Json envInput() {
  const Json one =
      Json::array({Json{{"name", "a.env"}, {"bytes", kit::base64Encode(std::string_view("A=1\n"))}}});
  return Json{{"groups", Json::array({one, one, Json::array({})})}, {"options", Json::parse("{}")}};
}

// `size` counts the decoded bytes: the default of 20 becomes 28 base64 characters in "bytes". The
// default name is the one env_compare accepts for its output; a test passes another name to
// provoke "invalidOutput".
Json envOutput(std::size_t size = 20, const char* name = "env-comparison.json") {
  return Json{
      {"name", name}, {"mime", "application/json"}, {"bytes", kit::base64Encode(std::string(size, 'r'))}};
}

// Without an argument the null pointer is passed on explicitly and replaces the desktop engine
// that ItUtilityOptions would set by default. That form suits tests that use only the manifest and
// the presentation, not those that start a run.
std::shared_ptr<const ItUtilityTool> envTool(std::shared_ptr<UtilityBrowserEngine> engine = nullptr) {
  // The tool keeps a reference to the definition and no copy, so the object found here must
  // outlive the tool.
  return std::make_shared<const ItUtilityTool>(*findUtilityDefinition("env_compare"),
                                               ItUtilityOptions{.engine = std::move(engine)});
}

TEST(ItUtilityTools, TenToolsWithTheirManifests) {
  const auto& tools = itUtilityTools();
  ASSERT_EQ(tools.size(), 10u);
  std::vector<std::string> keys;
  for (const auto& tool : tools) {
    const ToolManifest manifest = tool->manifest();
    keys.push_back(manifest.key().value());
    SCOPED_TRACE(keys.back());
    EXPECT_EQ(manifest.productVersion(), "0.1.0");
    EXPECT_EQ(manifest.nameKey(), "name");
    EXPECT_EQ(manifest.descriptionKey(), "description");
    EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::anonymous});
    EXPECT_EQ(manifest.inputSchemaVersion(), 1);
    EXPECT_EQ(manifest.outputSchemaVersion(), 1);
    // 17 × 1,048,576 = 17,825,792 and, below, 12 × 1,048,576 = 12,582,912.
    EXPECT_EQ(manifest.maxInputBytes(), 17825792);
    EXPECT_EQ(manifest.maxOutputBytes(), 12582912);
    EXPECT_TRUE(manifest.requiredServiceKeys().empty());
    EXPECT_TRUE(manifest.optionalIntegrationKeys().empty());
    // All manifests carry the same text key "name"; the tool's own presentation turns it into the
    // title of its definition.
    EXPECT_EQ(tool->presentation()->localize("name", "en"), localized(tool->definition().title, "en"));
  }
  // Compares the order as well as the set of keys; the tests that pick a tool by its index depend
  // on this order.
  EXPECT_EQ(keys, itUtilityKeys());
  const ToolManifest patch = tools[6]->manifest();
  EXPECT_EQ(patch.inputSchemaId(), "json_patch.input");
  EXPECT_EQ(patch.outputSchemaId(), "json_patch.output");
}

// 17 MiB of input JSON reach the checks; one byte more is refused by the host before them.
TEST(ItUtilityTools, TheHostRefusesOneByteOver17MiBBeforeAnyCheck) {
  kit::ManualEventLoop loop;
  auto engine = std::make_shared<AnsweringEngine>();
  auto controller = ToolRunController::create(ToolHostServices{}, envTool(engine));
  // The JSON around the padding is 10 characters long, so 17,825,782 letters make an input of
  // exactly 17,825,792 bytes, and one letter more goes over the limit.
  const std::size_t overhead = std::string(R"({"pad":""})").size();
  // Neither input has "groups", so the one that fits is refused as well, but with the code of the
  // tool's own check. That code is the proof that the input got past the size limit.
  for (const auto& [size, code] : {std::pair{std::size_t{17825792}, "invalidInput"},
                                   std::pair{std::size_t{17825793}, "tool.input.too_large"}}) {
    SCOPED_TRACE(size);
    kit::spawn(controller->run(Json{{"pad", std::string(size - overhead, 'p')}}));
    loop.runUntilIdle();
    // Both refusals end in the same status; only the failure code below tells which stage refused.
    EXPECT_EQ(controller->state().status, ToolRunStatus::inputInvalid);
    ASSERT_EQ(controller->state().issues.size(), 1u);
    EXPECT_EQ(controller->state().issues[0].failureCode, code);
  }
  EXPECT_TRUE(engine->runs.empty());
  controller->dispose();
}

TEST(ItUtilityTools, OnTheDesktopEveryCheckedRunFailsBrowserUnavailable) {
  kit::ManualEventLoop loop;
  // The index must point to a tool whose check accepts envInput(), or the run below would end with
  // "invalidInput" and never ask the engine.
  const auto tool = itUtilityTools()[0];
  kit::Future<Json> run = tool->executor()->execute(envInput(), {});
  // No groups at all. The desktop engine would answer "browserUnavailable", so getting
  // "invalidInput" shows that execute() checks the input before it calls the engine.
  kit::Future<Json> refused = tool->executor()->execute(Json::parse(R"({"groups":[],"options":{}})"), {});
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(run), "browserUnavailable");
  EXPECT_EQ(runOutcome(refused), "invalidInput");
  EXPECT_EQ(tool->presentation()->localize("browserUnavailable", "en"), "Reload the running workshop.");

  // The same refusal once more through the host: the input is valid, so the run ends as a failure
  // and not as inputInvalid, and it leaves no result behind.
  auto controller = ToolRunController::create(ToolHostServices{}, tool);
  kit::spawn(controller->run(envInput()));
  loop.runUntilIdle();
  EXPECT_EQ(controller->state().status, ToolRunStatus::failure);
  EXPECT_EQ(controller->state().issues,
            (std::vector<ToolValidationIssue>{{"browserUnavailable", std::nullopt}}));
  EXPECT_FALSE(controller->state().result);
  controller->dispose();
}

TEST(ItUtilityTools, AnEnginesAnswerIsCheckedAndExportedByName) {
  kit::ManualEventLoop loop;
  auto engine = std::make_shared<AnsweringEngine>();
  engine->output = envOutput();
  auto exports = std::make_shared<testing::RecordingExportPort>();
  const auto tool = envTool(engine);
  auto controller = ToolRunController::create(ToolHostServices{.exportPort = exports}, tool);
  kit::spawn(controller->run(envInput()));
  loop.runUntilIdle();
  // Must stop the test on failure, because the result is dereferenced further down.
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  ASSERT_EQ(engine->runs.size(), 1u);
  EXPECT_EQ(engine->runs[0].first, "env_compare");
  EXPECT_EQ(engine->runs[0].second, envInput());
  const std::vector<ToolExportFile> files = tool->createExportFiles(*controller->state().result);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].safeFileName(), "env-comparison.json");
  // The file holds the 20 decoded bytes, not the 28 base64 characters of the output.
  EXPECT_EQ(files[0].bytes().size(), 20u);
  // The second way to the file, through the controller and the export port. It finishes on the
  // loop, so `saved` is read only after the loop has run.
  kit::spawn(controller->exportArtifact("env-comparison.json"));
  loop.runUntilIdle();
  EXPECT_EQ(exports->saved, std::vector<std::string>{"env-comparison.json"});

  // An answer of another utility's file, or of another type, is refused by the host.
  for (const Json& output :
       {envOutput(20, "patched.json"), Json{{"name", "env-comparison.json"},
                                            {"mime", "application/xml"},
                                            {"bytes", kit::base64Encode(std::string_view("<a/>"))}}}) {
    // The tool shares this engine, so the next run gets the new answer without a new tool or
    // controller.
    engine->output = output;
    EXPECT_EQ(tool->validateOutput(output).issues(),
              (std::vector<ToolValidationIssue>{{"invalidOutput", std::nullopt}}));
    // The engine's future succeeds here; it is the check of the output that turns the run into a
    // failure.
    kit::spawn(controller->run(envInput()));
    loop.runUntilIdle();
    EXPECT_EQ(controller->state().status, ToolRunStatus::failure);
  }
  // The engine's own refusal is the run's issue; any other error reaches the host as it is.
  engine->error = std::make_exception_ptr(kit::FormatError("diagnostic:KEY is blank"));
  kit::Future<Json> refused = tool->executor()->execute(envInput(), {});
  // The error is swapped before the loop runs. The first run still ends with its own error, which
  // works only because execute() calls the engine at once and not in a later turn of the loop.
  engine->error = std::make_exception_ptr(kit::StateError("broken"));
  kit::Future<Json> broken = tool->executor()->execute(envInput(), {});
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(refused), "diagnostic:KEY is blank");
  // The text after "diagnostic:" is shown as it is in every language, so German gives the same
  // words.
  EXPECT_EQ(tool->presentation()->localize("diagnostic:KEY is blank", "de"), "KEY is blank");
  // runOutcome gives the bare code for a refusal and puts "error: " before any other exception, so
  // this line shows that a StateError is not turned into a failure code.
  EXPECT_EQ(runOutcome(broken), "error: broken");
  controller->dispose();
}

TEST(ItUtilityTools, TheResultViewDownloadsByNameAndPreviewsTheStart) {
  const auto tool = envTool();
  // The preview holds at most 1600 characters: 1600 are shown whole with no mark, 1601 are cut to
  // 1600 and followed by "…".
  for (const auto& [size, tail] : {std::pair{std::size_t{1600}, ""}, std::pair{std::size_t{1601}, "…"}}) {
    SCOPED_TRACE(size);
    auto result = std::make_shared<const ToolRunResult>(
        ToolRunResult::fromManifest(tool->manifest(), "run-1", envOutput(size)));
    // The binding holds a reference to this list, so it is declared before the tester and outlives
    // the widgets that use it.
    std::vector<std::string> asked;
    ToolResultBinding binding{.result = result,
                              .exportResult = [] {},
                              .exportArtifact = [&asked](const std::string& name) { asked.push_back(name); }};
    // A new tester for each size, so the preview starts collapsed again.
    kit::ui::WidgetTester tester;
    tester.pumpWidget(kit::ui::make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [tool, binding](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<material::Scaffold>(
              material::ScaffoldOptions{.body = tool->presentation()->buildResult(binding, "de")});
        }}));
    tester.pumpAndSettle();
    EXPECT_TRUE(tester.exists(find::text("Herunterladen env-comparison.json")));
    EXPECT_TRUE(tester.exists(find::text("Ergebnisvorschau")));
    // While collapsed, the text is absent from the widget tree, not merely out of sight.
    EXPECT_FALSE(tester.exists(find::byKey(Key("utility-preview-text"))));
    ASSERT_TRUE(tester.tap(find::text("Ergebnisvorschau")));
    tester.pumpAndSettle();
    EXPECT_EQ(tester.textOf(find::byKey(Key("utility-preview-text"))), std::string(1600, 'r') + tail);
    ASSERT_TRUE(tester.tap(find::byKey(Key("utility-download"))));
    // The button passes on the name found in the output and leaves the saving to the host.
    EXPECT_EQ(asked, std::vector<std::string>{"env-comparison.json"});
  }
  // Without the host's export the button stays, disabled.
  auto result = std::make_shared<const ToolRunResult>(
      ToolRunResult::fromManifest(tool->manifest(), "run-2", envOutput()));
  kit::ui::WidgetTester tester;
  tester.pumpWidget(kit::ui::make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [tool, result](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<material::Scaffold>(material::ScaffoldOptions{
            .body = tool->presentation()->buildResult(ToolResultBinding{.result = result}, "en")});
      }}));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::text("Download env-comparison.json")));
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("utility-download"))));
}

}  // namespace
}  // namespace talvaris::it_utilities
