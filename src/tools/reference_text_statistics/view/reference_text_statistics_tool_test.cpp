// The text-statistics tool: its manifest, the executor's progress and cancellation, a run through the run
// controller (the size limit before the checks, the export file), and its screens on the tools host (the
// field's issue, the four rows, the export button, a change hiding the result, the languages).
#include "src/tools/reference_text_statistics/view/reference_text_statistics_tool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::reference_text_statistics {
namespace {

using namespace talvaris::testing::screen_test_names;

// Checks the tool on three levels, each adding a layer to the one before. The executor is called
// directly with a token and a progress callback, then the whole run goes through ToolRunController
// with its size limit and validation, and last the screens are operated inside a tools host.
// HostedTool builds that host and wraps typing and pressing into one step. Work is moved on by
// hand, with runUntilIdle on the manual loop or pumpAndSettle on the tester, so each check has to
// come after one of them.
std::shared_ptr<const TalvarisTool> tool() {
  return referenceTextStatisticsTool();
}

// Turns a finished future into a word that a table of cases can compare: value() rethrows the
// stored exception. The handler for ToolExecutionCancelled has to stand before the catch-all, or a
// cancelled run would count as "failed".
std::string outcomeOf(const kit::Future<Json>& future) {
  try {
    future.value();
  } catch (const ToolExecutionCancelled&) {
    return "cancelled";
  } catch (...) {
    return "failed";
  }
  return "succeeded";
}

TEST(ReferenceTool, ManifestIsTheAnonymousDeviceToolOfItsRelease) {
  const ToolManifest manifest = tool()->manifest();
  EXPECT_EQ(manifest.key().value(), "reference_text_statistics");
  EXPECT_EQ(manifest.productVersion(), "1.0.5");
  EXPECT_EQ(manifest.nameKey(), "reference.name");
  EXPECT_EQ(manifest.descriptionKey(), "reference.description");
  EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::anonymous});
  EXPECT_EQ(manifest.inputSchemaId(), "reference_text_statistics.input");
  EXPECT_EQ(manifest.outputSchemaId(), "reference_text_statistics.output");
  EXPECT_EQ(manifest.maxInputBytes(), 65536);
  EXPECT_EQ(manifest.maxOutputBytes(), 4096);
  EXPECT_TRUE(manifest.requiredServiceKeys().empty());
  EXPECT_EQ(manifest.optionalIntegrationKeys(), std::vector<std::string>{"result_sink"});
  // The policy is asked with a valid input and has to agree with the manifest's only access mode.
  EXPECT_EQ(tool()->executionPolicyForInput(Json{{"text", "a"}}).accessMode(), ToolAccessMode::anonymous);
  // Compares pointers, not contents: the accessor and the package must hand out the same instance.
  EXPECT_EQ(tool(), referenceTextStatisticsTool());
  EXPECT_EQ(toolPackage().make({}), tool());
  EXPECT_EQ(tool()->presentation()->localize("reference.name", "pl"), "Demonstracyjne statystyki tekstu");
}

TEST(ReferenceTool, CountsWithProgressAndStopsWhenCancelledBeforeOrAfterCounting) {
  kit::ManualEventLoop loop;
  const struct {
    const char* name;
    bool cancelBefore;
    bool cancelAtHalf;
    const char* outcome;
    // Lists exactly the values reported, in order, so a missing, extra or late report fails the
    // case.
    std::vector<double> progress;
  } cases[] = {
      {"uncancelled", false, false, "succeeded", {0.5, 1.0}},
      {"cancelled before", true, false, "cancelled", {}},
      {"cancelled while counting", false, true, "cancelled", {0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto token = std::make_shared<ToolCancellationToken>();
    if (c.cancelBefore) token->cancel();
    std::vector<double> progress;
    // The callback refers to progress and token of this round, which is enough because execute
    // calls it before it returns. Cancelling from inside it at 0.5 puts the cancellation between
    // the executor's two checks: the counts are made, then dropped, and 1.0 is not reported.
    ToolRunContext context{.cancellation = token,
                           .reportProgress = [&, cancelAtHalf = c.cancelAtHalf](double p) {
                             progress.push_back(p);
                             if (cancelAtHalf && p == 0.5) token->cancel();
                           }};
    kit::Future<Json> run = tool()->executor()->execute(Json{{"text", "a\r\nb\rc\n"}}, context);
    loop.runUntilIdle();
    EXPECT_EQ(outcomeOf(run), c.outcome);
    EXPECT_EQ(progress, c.progress);
    // Only the uncancelled case has a value to compare; for the others the outcome above is the
    // whole check.
    if (run.hasValue()) {
      // The text mixes all three line breaks. \r\n is two characters but one break, \r and \n are
      // one each, so a, b and c stand on three lines and the final \n opens an empty fourth.
      EXPECT_EQ(run.value(),
                Json::parse(R"({"characterCount":7,"wordCount":3,"lineCount":4,"utf8ByteCount":7})"));
      EXPECT_TRUE(tool()->validateOutput(run.value()).isValid());
    }
  }
}

TEST(ReferenceTool, RunsInTheControllerAndExportsItsResultAsJson) {
  kit::ManualEventLoop loop;
  auto exports = std::make_shared<testing::RecordingExportPort>();
  auto controller = ToolRunController::create(ToolHostServices{.exportPort = exports}, tool());

  // 65,536 bytes of input JSON pass the limit; one more is refused before the checks.
  const std::string fits(65536 - std::string(R"({"text":""})").size(), 'a');
  // fits is 65,536 - 11 = 65,525 letters long, as {"text":""} takes 11 bytes. One more letter
  // makes the JSON 65,537 bytes, one over the limit.
  kit::spawn(controller->run(Json{{"text", fits + "a"}}));
  loop.runUntilIdle();
  EXPECT_EQ(controller->state().status, ToolRunStatus::inputInvalid);
  ASSERT_EQ(controller->state().issues.size(), 1u);
  // The code comes from the platform and not from the tool's own checks, which shows that the
  // limit is applied by the controller.
  EXPECT_EQ(controller->state().issues[0].failureCode, "tool.input.too_large");
  kit::spawn(controller->run(Json{{"text", fits}}));
  loop.runUntilIdle();
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  // The same controller runs again after a refusal; the count equals the number of letters, so
  // nothing was cut off at the limit.
  EXPECT_EQ(controller->state().result->payload()["characterCount"].asInt(), 65536 - 11);

  // A space and a tab are not an empty string, yet they are refused: text made of white space
  // alone counts as empty. The refusal also replaces the success of the run before.
  kit::spawn(controller->run(Json{{"text", " \t"}}));
  loop.runUntilIdle();
  EXPECT_EQ(controller->state().status, ToolRunStatus::inputInvalid);
  EXPECT_EQ(controller->state().issues,
            (std::vector<ToolValidationIssue>{{"reference.input.text_empty", "text"}}));

  kit::spawn(controller->run(Json{{"text", "żółw"}}));
  loop.runUntilIdle();
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  // Holds its own share of the result, so it stays valid for the checks below whatever the
  // controller's state does next.
  const std::shared_ptr<const ToolRunResult> result = controller->state().result;
  EXPECT_TRUE(tool()->canExportResult(*result));
  const ToolExportFile file = tool()->createExportFile(*result);
  // The run id is part of the name, so files of different runs get different names.
  EXPECT_EQ(file.safeFileName(), "reference_text_statistics-" + result->runId() + ".json");
  EXPECT_EQ(file.mimeType(), "application/json");
  const Json written = Json::parse(std::string(file.bytes().begin(), file.bytes().end()));
  // Three of the four letters take two bytes in UTF-8, so 4 characters give 3 * 2 + 1 = 7 bytes.
  EXPECT_EQ(written["payload"],
            Json::parse(R"({"characterCount":4,"wordCount":1,"lineCount":1,"utf8ByteCount":7})"));
  kit::spawn(controller->exportResult());
  loop.runUntilIdle();
  // The controller's own export must save once, under the name that createExportFile gave for the
  // same result; the name depends on the result and not on the moment of export.
  EXPECT_EQ(exports->saved, std::vector<std::string>{file.safeFileName()});
  controller->dispose();
}

// The tools host showing the tool, in `language`, with or without an export port.
struct HostedTool {
  // exports is a member with an initialiser, so it is already made when this body runs. With
  // exporting false the services keep an empty port, while exports still exists and simply records
  // nothing.
  explicit HostedTool(const std::string& language, bool exporting = true)
      : tester({.surfaceSize = {1000, 1400}}) {
    ToolHostServices services;
    if (exporting) services.exportPort = exports;
    // The services are captured by value, since the host may ask for them after this constructor
    // has returned; the copy shares the same recording port. The options are copied into the home
    // builder below for the same reason.
    TalvarisToolsHostOptions options{.registry = std::make_shared<const ToolRegistry>(ToolRegistry({tool()})),
                                     .servicesFor = [services](const TalvarisTool&) { return services; },
                                     .selectedKey = ToolKey("reference_text_statistics")};
    // The language scope stands outside the app, so everything built below it, host and tool
    // alike, sees the chosen language.
    tester.pumpWidget(kit::ui::make<kit::ui::LocaleScope>(
        language, kit::ui::make<material::MaterialApp>(material::MaterialAppOptions{
                      .home = [options](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                        return kit::ui::make<material::Scaffold>(
                            material::ScaffoldOptions{.body = kit::ui::make<TalvarisToolsHost>(options)});
                      }})));
    tester.pumpAndSettle();
  }
  // Enters the text in place of what the field held and presses run, then settles. It does not
  // check for a result, so it also serves inputs that are refused.
  void run(const std::string& text) {
    EXPECT_TRUE(tester.enterText(find::byKey(Key("reference-text-input")), text));
    EXPECT_TRUE(tester.tap(find::byKey(Key("reference-run"))));
    tester.pumpAndSettle();
  }
  // Shared with the host's services, so the names of saved files can be read here after a press.
  // Declared before the tester, it is destroyed after it.
  std::shared_ptr<testing::RecordingExportPort> exports = std::make_shared<testing::RecordingExportPort>();
  kit::ui::WidgetTester tester;
};

TEST(ReferenceScreens, ShowTheFieldsIssueAndTheFourCountsWithTheirKeys) {
  HostedTool app("en");
  EXPECT_TRUE(app.tester.exists(find::text("Text statistics demo tool")));
  // Three spaces reach the tool's check and come back as the field's error, with no result card
  // built.
  app.run("   ");
  EXPECT_TRUE(app.tester.exists(find::text("Enter non-empty text.")));
  EXPECT_FALSE(app.tester.exists(find::byKey(Key("reference-result"))));

  app.run("a\r\nb\rc\n");
  // A successful run must also clear the error left by the one before.
  EXPECT_FALSE(app.tester.exists(find::text("Enter non-empty text.")));
  ASSERT_TRUE(app.tester.exists(find::byKey(Key("reference-result"))));
  for (const char* label : {"Result", "Characters", "Words", "Lines", "UTF-8 bytes"}) {
    EXPECT_TRUE(app.tester.exists(find::text(label))) << label;
  }
  // The keys are "reference-" plus the output member, so these lines also prove that each label's
  // row reads the right member.
  EXPECT_EQ(app.tester.textOf(find::byKey(Key("reference-characterCount"))), "7");
  EXPECT_EQ(app.tester.textOf(find::byKey(Key("reference-wordCount"))), "3");
  EXPECT_EQ(app.tester.textOf(find::byKey(Key("reference-lineCount"))), "4");
  EXPECT_EQ(app.tester.textOf(find::byKey(Key("reference-utf8ByteCount"))), "7");

  ASSERT_TRUE(app.tester.tap(find::byKey(Key("reference-export"))));
  app.tester.pumpAndSettle();
  ASSERT_EQ(app.exports->saved.size(), 1u);
  // The tool key appears twice because the file name is the key, a dash and the run id, and the
  // run id itself begins with the key.
  EXPECT_TRUE(app.exports->saved[0].starts_with("reference_text_statistics-reference_text_statistics-"));

  // A change of the text hides the result until the next run; the text stays.
  EXPECT_TRUE(app.tester.enterText(find::byKey(Key("reference-text-input")), "a\r\nb\rc\nd"));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::byKey(Key("reference-result"))));
  ASSERT_TRUE(app.tester.tap(find::byKey(Key("reference-run"))));
  app.tester.pumpAndSettle();
  // The added d stands on the line that was empty before, giving a fourth word. Reading 4 shows
  // that the new run used the changed text and replaced the old counts.
  EXPECT_EQ(app.tester.textOf(find::byKey(Key("reference-wordCount"))), "4");
}

// The tool by keyboard: Tab from the top reaches the text and then "Count", Enter runs it, and the
// export that appears is the next stop, pressed with Space.
TEST(ReferenceScreens, AreUsedByKeyboardFromTheTop) {
  HostedTool app("en");
  const std::vector<std::string> order = material::tabOrder(app.tester);
  // Returns the end iterator for a key that is not in the order. The check for the text field
  // therefore has to come before std::next, which must not be called on the end.
  const auto at = [&order](const std::string& key) { return std::find(order.begin(), order.end(), key); };
  ASSERT_NE(at("reference-text-input"), order.end()) << ::testing::PrintToString(order);
  EXPECT_EQ(std::next(at("reference-text-input")), at("reference-run")) << ::testing::PrintToString(order);
  // A stop without an identifier is listed as "unnamed", so a count of zero means that each
  // control reached by Tab has one.
  EXPECT_EQ(std::count(order.begin(), order.end(), "unnamed"), 0) << ::testing::PrintToString(order);

  EXPECT_TRUE(app.tester.enterText(find::byKey(Key("reference-text-input")), "a b"));
  // Tabs on from wherever the focus stands after typing, so the test does not depend on that
  // place. The ASSERT in the body leaves the test when a key press is not taken, instead of
  // looping on.
  while (material::focusedControl(app.tester) != "reference-run")
    ASSERT_TRUE(material::pressKey(app.tester, kit::ui::LogicalKey::tab));
  EXPECT_TRUE(material::pressKey(app.tester, kit::ui::LogicalKey::enter));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tester.exists(find::byKey(Key("reference-result"))));
  EXPECT_EQ(app.tester.textOf(find::byKey(Key("reference-wordCount"))), "2");
  // One Tab only, without a loop: the export button has to be the very next stop after the run
  // button.
  EXPECT_TRUE(material::pressKey(app.tester, kit::ui::LogicalKey::tab));
  EXPECT_EQ(material::focusedControl(app.tester), "reference-export");
  EXPECT_TRUE(material::pressKey(app.tester, kit::ui::LogicalKey::space));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.exports->saved.size(), 1u);
}

TEST(ReferenceScreens, OfferTheExportOnlyWithTheHostsExport) {
  HostedTool app("en", false);
  app.run("a b");
  // The card must be there first; otherwise the missing button would prove nothing.
  ASSERT_TRUE(app.tester.exists(find::byKey(Key("reference-result"))));
  EXPECT_FALSE(app.tester.exists(find::byKey(Key("reference-export"))));
  EXPECT_FALSE(app.tester.exists(find::text("Download JSON")));
}

// German has its own texts, while French has none here and has to fall back to English. The lists
// hold texts from the whole screen, the tool's name, the input and the card, so a single part left
// in another language is found. "Download JSON" is among them because HostedTool exports by
// default.
TEST(ReferenceScreens, SpeakGermanAndEnglishForFrench) {
  const struct {
    const char* language;
    std::vector<const char*> texts;
  } cases[] = {
      {"de",
       {"Demo für Textstatistiken", "Ergebnis", "Zeichen", "Wörter", "Zeilen", "UTF-8-Bytes",
        "JSON herunterladen", "Berechnen"}},
      {"fr",
       {"Text statistics demo tool", "Result", "Characters", "Words", "Lines", "UTF-8 bytes", "Download JSON",
        "Calculate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    HostedTool app(c.language);
    app.run("Hallo Welt");
    for (const char* text : c.texts) EXPECT_TRUE(app.tester.exists(find::text(text))) << text;
  }
}

// The field's error is the first issue's text, whatever its source; a disabled binding disables both.
TEST(ReferenceScreens, TheFieldShowsTheFirstIssueOfTheBinding) {
  const struct {
    std::vector<ToolValidationIssue> issues;
    // Null marks a text that belongs to the platform; the expected wording is then looked up
    // instead of written out.
    const char* shown;
  } cases[] = {
      {{{"reference.input.text_type", "text"}, {"reference.input.text_empty", "text"}},
       "Text ist erforderlich."},
      {{{"reference.input.exact_object", std::nullopt}}, "Die Eingabe hat eine ungültige Form."},
      {{{"tool.input.too_large", std::nullopt}}, nullptr},
  };
  for (const auto& c : cases) {
    // run is set on purpose, so the button can be disabled only through enabled being false. The
    // input screen is built directly from this binding, without host or controller, which allows
    // issues that a typed text could not cause, such as a wrong type.
    ToolInputBinding binding{.run = [](const Json&) {}, .issues = c.issues, .enabled = false};
    kit::ui::WidgetTester tester;
    tester.pumpWidget(kit::ui::make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [binding](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<material::Scaffold>(
              material::ScaffoldOptions{.body = tool()->presentation()->buildInput(binding, "de")});
        }}));
    tester.pumpAndSettle();
    // Expects the platform's own German wording for the size limit, which shows that the tool's
    // text lookup also covers codes the tool does not define itself.
    const std::string expected = c.shown ? c.shown : localizeToolMessage("tool.input.too_large", "de");
    EXPECT_TRUE(tester.exists(find::text(expected))) << expected;
    EXPECT_FALSE(tester.isEnabled(find::byKey(Key("reference-run"))));
    EXPECT_FALSE(tester.isEnabled(find::byKey(Key("reference-text-input"))));
  }
}

}  // namespace
}  // namespace talvaris::reference_text_statistics
