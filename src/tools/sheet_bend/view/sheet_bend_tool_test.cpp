// The bend planner's tool object: its manifest, input and output checks, the executor's files, failures
// and cancellation, and a run through the platform's run controller to the two downloads.
#include "src/tools/sheet_bend/view/sheet_bend_tool.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/media/testing/recording_pdf_writer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::sheet_bend {
namespace {

using kit::Json;
using talvaris::testing::runOutcome;

// The starting input for the tests here, each of which swaps or removes what it needs. Its "pl"
// locale decides the PDF title checked further down, and its single bend goes with two outside
// lengths, so a change to either value moves expectations in several tests.
Json defaultInputJson() {
  return Json::parse(R"({"profile":"l","width":120,"thickness":2,"outside":[40,30],"basis":"estimatedK",
    "k":0.4,"flip":false,"bends":[{"insideAngle":90,"radius":2,"allowance":null}],"locale":"pl"})");
}

// Rebuilds `base` with one top-level key replaced and leaves `base` itself as it was. A nested
// value has to be passed whole: the angle case hands over a complete "bends" array.
Json with(const Json& base, std::string_view key, Json value) {
  return kit::JsonObjectBuilder(base).set(key, std::move(value)).build();
}

// Fonts that arrive when the test says so, or fail.
class HeldFonts final : public BendFontSource {
 public:
  // The flags are read at the moment of the call, and `fails` wins over `held`. With neither set
  // the future is ready at once, so a plain run needs no help from the test.
  kit::Future<BendFonts> load() override {
    if (fails)
      return kit::Future<BendFonts>::failed(std::make_exception_ptr(kit::StateError("no font file")));
    if (!held) return kit::Future<BendFonts>::ready(BendFonts{"r", "b"});
    // One completer for each held call, kept after it is completed, so `pending.back()` is the
    // newest call.
    pending.emplace_back();
    return pending.back().future();
  }
  bool held = false;
  bool fails = false;
  std::vector<kit::Completer<BendFonts>> pending;
};

class SheetBendToolTest : public ::testing::Test {
 protected:
  // Declared first, so it is built before the fakes and the tool and destroyed after them.
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::media::testing::RecordingPdfWriter> writer =
      std::make_shared<kit::media::testing::RecordingPdfWriter>();
  // Shared with the tool, so a test can switch the flags after the tool has been built.
  std::shared_ptr<HeldFonts> fonts = std::make_shared<HeldFonts>();
  // Members are initialised in the order of declaration, so this one must stay below `writer` and
  // `fonts`; above them it would take pointers that are not built yet.
  std::shared_ptr<const SheetBendTool> tool = makeSheetBendTool({.pdfWriter = writer, .fonts = fonts});

  // Goes straight to the executor without `validateInput`, which lets the failure test run inputs
  // that the check refuses. Without a token the run gets a fresh one that nobody cancels.
  kit::Future<Json> execute(const Json& input, std::shared_ptr<ToolCancellationToken> token = nullptr) {
    ToolRunContext context;
    context.cancellation = token ? token : std::make_shared<ToolCancellationToken>();
    return tool->executor()->execute(input, context);
  }
};

TEST_F(SheetBendToolTest, ManifestIsTheAnonymousDeviceTool) {
  const ToolManifest manifest = tool->manifest();
  EXPECT_EQ(manifest.key().value(), "sheet_bend");
  EXPECT_EQ(manifest.productVersion(), "0.1.0");
  EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::anonymous});
  EXPECT_EQ(manifest.inputSchemaId(), "sheet_bend.input");
  EXPECT_EQ(manifest.outputSchemaId(), "sheet_bend.output");
  EXPECT_EQ(manifest.maxInputBytes(), 16384);
  // The output carries both files as base64, four characters for three bytes, so 3145728
  // characters hold at most 2359296 bytes of files.
  EXPECT_EQ(manifest.maxOutputBytes(), 3145728);
  EXPECT_TRUE(manifest.requiredServiceKeys().empty());
  EXPECT_EQ(tool->executionPolicyForInput(defaultInputJson()).accessMode(), ToolAccessMode::anonymous);
  EXPECT_EQ(tool->presentation()->localize("name", "de"), "Blech biegen und abwickeln");
  EXPECT_EQ(tool->presentation()->localize("tool.run.failed", "en"), "Could not create the files.");
}

TEST_F(SheetBendToolTest, ValidateInputGivesOneIssueWithTheProblemCode) {
  const struct {
    const char* name;
    Json input;
    // Empty for an input that must pass; otherwise the code of the one issue expected.
    std::optional<std::string> code;
  } cases[] = {
      {"default", defaultInputJson(), {}},
      {"German", with(defaultInputJson(), "locale", "de"), {}},
      {"English", with(defaultInputJson(), "locale", "en"), {}},
      {"null locale", with(defaultInputJson(), "locale", Json()), {}},
      {"no locale", kit::JsonObjectBuilder(defaultInputJson()).remove("locale").build(), {}},
      {"French locale", with(defaultInputJson(), "locale", "fr"), "dimensions"},
      {"locale as number", with(defaultInputJson(), "locale", 1), "dimensions"},
      {"angle out of range",
       with(defaultInputJson(), "bends", Json::parse(R"([{"insideAngle":10,"radius":2}])")), "bendBounds"},
      {"short leg", with(defaultInputJson(), "outside", Json::array({4, 30})), "legTooShort"},
      {"malformed", Json::array({}), "dimensions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolValidationResult result = tool->validateInput(c.input);
    if (!c.code) {
      EXPECT_TRUE(result.isValid());
      continue;
    }
    // ASSERT leaves the test, so the index below is not read on an empty list; the cases after a
    // failing one are then not run.
    ASSERT_EQ(result.issues().size(), 1u);
    EXPECT_EQ(result.issues()[0].failureCode, *c.code);
  }
}

TEST_F(SheetBendToolTest, ExecutesToExactlyTheTwoFilesThatItsOutputCheckAccepts) {
  kit::Future<Json> run = execute(defaultInputJson());
  loop.runUntilIdle();
  ASSERT_TRUE(run.hasValue());
  const Json& output = run.value();
  std::vector<std::string> keys;
  for (const auto& member : output.members()) keys.emplace_back(member.key);
  // Comparing the whole list pins the order of the keys too, and a third key would fail it.
  EXPECT_EQ(keys, (std::vector<std::string>{"dxf", "pdf"}));
  // Compared byte for byte with a DXF solved afresh from the same input, so the DXF text must
  // depend on the input alone: a time stamp in it would break this.
  EXPECT_EQ(kit::base64Decode(output["dxf"].asString()),
            cuttingDxf(BendPlan::solve(BendInput::fromJson(defaultInputJson()))));
  EXPECT_TRUE(kit::base64Decode(output["pdf"].asString()).starts_with("%PDF-"));
  EXPECT_TRUE(tool->validateOutput(output).isValid());
  // The PDF is in the input's language.
  EXPECT_EQ(writer->documents().back()->options().title, "Talvaris · Gięcie i rozwinięcie blachy");

  // The "dxf" is the good one from the run, so the single issue can only come from the "pdf".
  const ToolValidationResult broken = tool->validateOutput(Json{{"dxf", output["dxf"]}, {"pdf", "JVBERg=="}});
  ASSERT_FALSE(broken.isValid());
  EXPECT_EQ(broken.issues().size(), 1u);
  EXPECT_EQ(broken.issues()[0].failureCode, "exportError");
  EXPECT_EQ(tool->validateOutput(Json{{"dxf", 1}}).issues()[0].failureCode, "exportError");
}

TEST_F(SheetBendToolTest, WritesAnEnglishSheetWithoutALocale) {
  kit::Future<Json> run = execute(kit::JsonObjectBuilder(defaultInputJson()).remove("locale").build());
  loop.runUntilIdle();
  ASSERT_TRUE(run.hasValue());
  // The writer keeps its documents, and the last one belongs to the latest run.
  EXPECT_EQ(writer->documents().back()->options().title, "Talvaris · Sheet bending and flat pattern");
}

TEST_F(SheetBendToolTest, EveryFailureIsExportErrorAndCancellationStaysCancellation) {
  // At 90 degrees the bend takes radius plus thickness off the outside length, 2 + 2 = 4, so a leg
  // of 4 has no straight part left.
  kit::Future<Json> unsolvable = execute(with(defaultInputJson(), "outside", Json::array({4, 30})));
  kit::Future<Json> malformed = execute(Json::array({}));
  fonts->fails = true;
  kit::Future<Json> noFont = execute(defaultInputJson());
  // Reset before the loop runs, so the failure expected below also requires that `execute` asks
  // for the fonts before it returns.
  fonts->fails = false;
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(unsolvable), "exportError");
  EXPECT_EQ(runOutcome(malformed), "exportError");
  EXPECT_EQ(runOutcome(noFont), "exportError");

  // A cancellation while the PDF is being written is seen once the PDF is finished.
  fonts->held = true;
  auto token = std::make_shared<ToolCancellationToken>();
  kit::Future<Json> cancelled = execute(defaultInputJson(), token);
  loop.runUntilIdle();
  // Shows that the run is waiting for its fonts; were it finished already, the cancellation below
  // would test nothing.
  ASSERT_FALSE(cancelled.isReady());
  // The cancellation has to come before the fonts are completed, as the run could otherwise end
  // with its files.
  token->cancel();
  fonts->pending.back().complete(BendFonts{"r", "b"});
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(cancelled), "cancelled");
  EXPECT_TRUE(writer->documents().back()->isFinished());

  // An uncancelled run that waited completes.
  kit::Future<Json> waited = execute(defaultInputJson());
  loop.runUntilIdle();
  // `held` is still true, so this is the completer added by the second run, not the one completed
  // above.
  fonts->pending.back().complete(BendFonts{"r", "b"});
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(waited), "ok");
}

TEST_F(SheetBendToolTest, RunsInTheHostAndExportsBothFilesByName) {
  auto exports = std::make_shared<testing::RecordingExportPort>();
  ToolHostServices services{.exportPort = exports};
  auto controller = ToolRunController::create(services, tool);
  kit::spawn(controller->run(defaultInputJson()));
  loop.runUntilIdle();
  // The result is read only after a success; a failed run stops the test here.
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  // A shared pointer of its own, so the result stays valid whatever the controller does with its
  // state later.
  const std::shared_ptr<const ToolRunResult> result = controller->state().result;
  ASSERT_TRUE(result);
  EXPECT_TRUE(tool->canExportResult(*result));
  const std::vector<ToolExportFile> files = tool->createExportFiles(*result);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].mimeType(), "application/dxf");
  EXPECT_EQ(files[1].mimeType(), "application/pdf");
  kit::spawn(controller->exportArtifact("flat-pattern.dxf"));
  kit::spawn(controller->exportArtifact("bend-sheet.pdf"));
  loop.runUntilIdle();
  // The port records names in the order of the two export calls.
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"flat-pattern.dxf", "bend-sheet.pdf"}));

  // An input the solver refuses never reaches the executor.
  const std::size_t written = writer->documents().size();
  kit::spawn(controller->run(with(defaultInputJson(), "locale", "fr")));
  loop.runUntilIdle();
  EXPECT_EQ(controller->state().status, ToolRunStatus::inputInvalid);
  ASSERT_EQ(controller->state().issues.size(), 1u);
  EXPECT_EQ(controller->state().issues[0].failureCode, "dimensions");
  // An unchanged count of documents shows that no PDF was started for the refused input.
  EXPECT_EQ(writer->documents().size(), written);
  controller->dispose();
}

TEST_F(SheetBendToolTest, ResultViewDownloadsEachFileByNameOrOffersNone) {
  for (const bool exporting : {true, false}) {
    SCOPED_TRACE(exporting);
    std::vector<std::string> asked;
    // Left empty in the second round: both buttons are still shown, but disabled.
    ToolResultBinding binding;
    if (exporting) {
      binding.exportResult = [] {};
      // Holds `asked` by reference, which is declared before the tester and so outlives the
      // widgets that call this.
      binding.exportArtifact = [&asked](const std::string& name) { asked.push_back(name); };
    }
    kit::ui::WidgetTester tester({.locale = "de"});
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [this, binding](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return tool->presentation()->buildResult(binding, "de");
        }}));
    tester.pumpAndSettle();
    const kit::ui::Finder dxf = kit::ui::find::byKey(kit::ui::Key("download-flat-pattern.dxf"));
    const kit::ui::Finder pdf = kit::ui::find::byKey(kit::ui::Key("download-bend-sheet.pdf"));
    EXPECT_TRUE(tester.exists(kit::ui::find::text("Schneid-DXF herunterladen")));
    EXPECT_TRUE(tester.exists(kit::ui::find::text("PDF-Biegeblatt herunterladen")));
    EXPECT_EQ(tester.isEnabled(dxf), exporting);
    EXPECT_EQ(tester.isEnabled(pdf), exporting);
    // Tapping is tried only where the buttons are enabled.
    if (!exporting) continue;
    tester.tap(pdf);
    tester.tap(dxf);
    // The names must come back in the order of the taps, PDF first, so buttons wired to each
    // other's file would fail here.
    EXPECT_EQ(asked, (std::vector<std::string>{"bend-sheet.pdf", "flat-pattern.dxf"}));
  }
}

}  // namespace
}  // namespace talvaris::sheet_bend
