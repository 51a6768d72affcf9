// The run controller's states: superseded runs, availability, session binding, progress, byte limits,
// output checks, export and archive outcomes with request-id reuse, and disposal.
#include "src/tools/platform/sdk/tool_run_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability.h"

namespace talvaris {
namespace {

using kit::Json;
using Mode = ToolAccessMode;

// Runs the controller against a fake tool, session, exporter and library on a manual event loop,
// so a test decides when an executor answers and in which order. makeController wires the fakes
// together and has to come first. start then launches a run and drains the loop, and answer
// completes a run by its index. The tests read the outcome from the controller's state and use the
// fakes' records to check what reached the tool, the library or the exporter.
class RunControllerTest : public ::testing::Test {
 public:
  // Runs that were never answered hold their controller; abandoning them lets everything go.
  void TearDown() override {
    if (tool) tool->runs.clear();
    loop.runUntilIdle();
  }

  // The services are passed to create by value, so a test that wants another session must replace
  // the member before calling this. A second call swaps in a new tool and controller, but the
  // notification count carries on.
  void makeController(std::vector<Mode> modes, std::vector<std::string> integrations = {},
                      std::int64_t maxInputBytes = 1000) {
    tool = std::make_shared<testing::ControlledTool>(
        testing::testManifest("sample_tool", std::move(modes), maxInputBytes, 1000, std::move(integrations)));
    services.sessionPort = session;
    services.exportPort = exporter;
    services.personalLibrary = library;
    services.externalServices = std::make_shared<ToolExternalServiceRegistry>();
    controller = ToolRunController::create(services, tool);
    stopListening = controller->addListener([this] { ++notifications; });
  }

  // Draining the loop lets the run get as far as the executor, whose completer then waits in
  // tool->runs. A run refused earlier leaves no entry there.
  kit::Future<void> start(Json input) {
    auto future = controller->run(std::move(input));
    loop.runUntilIdle();
    return future;
  }
  kit::Future<void> start() { return start(Json{{"text", "a"}}); }

  // The index counts executor calls from 0, including runs already cancelled; at() throws if that
  // run never reached the executor.
  void answer(std::size_t run, Json output) {
    tool->runs.at(run).complete(std::move(output));
    loop.runUntilIdle();
  }

  ToolRunStatus status() const { return controller->state().status; }
  // An absent key reads as an empty string here, which keeps the comparisons short.
  std::string message() const { return controller->state().messageKey.value_or(""); }
  std::string effect() const { return controller->state().effectMessageKey.value_or(""); }

  // Declared first and therefore destroyed last, so the loop outlives the controller and the fakes
  // that may still have work on it.
  kit::ManualEventLoop loop;
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  std::shared_ptr<testing::RecordingExportPort> exporter = std::make_shared<testing::RecordingExportPort>();
  std::shared_ptr<testing::RecordingLibrary> library = std::make_shared<testing::RecordingLibrary>();
  std::shared_ptr<testing::ControlledTool> tool;
  ToolHostServices services;
  std::shared_ptr<ToolRunController> controller;
  std::function<void()> stopListening;
  int notifications = 0;
};

TEST_F(RunControllerTest, TwoQuickRunsShowOnlyTheSecondOutcome) {
  makeController({Mode::anonymous});
  start();
  start(Json{{"text", "b"}});
  // Starting the second run has already cancelled the first one's token, before either has
  // answered.
  EXPECT_TRUE(tool->contexts[0].cancellation->isCancelled());
  // Answers arrive in reverse order: the newer run settles first, then the stale answer comes in
  // and must not replace "second".
  answer(1, Json{{"text", "second"}});
  answer(0, Json{{"text", "first"}});
  ASSERT_EQ(status(), ToolRunStatus::success);
  EXPECT_EQ(controller->state().result->payload()["text"].asString(), "second");
  EXPECT_EQ(controller->state().progress, 1);
}

TEST_F(RunControllerTest, AnonymousOnlyToolAskedForASignedInRunIsUnavailable) {
  makeController({Mode::anonymous});
  // The policy asks for a mode that the manifest does not list. Signing in below rules out a
  // missing session as the reason for the refusal.
  tool->policy = ToolExecutionPolicy(Mode::signedIn);
  session->signIn("user-1", 1);
  start();
  EXPECT_EQ(status(), ToolRunStatus::unavailable);
  EXPECT_EQ(message(), "tool.unavailable.access");
  // The refusal comes before execution, so the executor was not called.
  EXPECT_TRUE(tool->runs.empty());
}

TEST_F(RunControllerTest, AvailabilityTable) {
  struct Case {
    const char* name;
    std::function<void(RunControllerTest&)> setUp;
    std::string expected;
  };
  // The blank subject shows that being signed in is not enough: a subject of spaces counts as no
  // session.
  const Case cases[] = {
      {"signed-in tool, no session", [](auto&) {}, "tool.unavailable.session"},
      {"blank subject", [](auto& t) { t.session->signIn("  ", 1); }, "tool.unavailable.session"},
      {"missing service",
       [](auto& t) {
         // A valid sign-in gets this case past the session check, leaving the service absent from
         // the empty registry as the only obstacle.
         t.session->signIn("u", 1);
         t.tool->policy = ToolExecutionPolicy(Mode::signedIn, {"drawing_engine"});
       },
       "tool.unavailable.service"},
      {"policy throws", [](auto& t) { t.tool->policyThrows = true; }, "tool.unavailable.contract"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh port keeps one case's sign-in from leaking into the next. It has to be in place
    // before makeController hands it to the services.
    session = std::make_shared<testing::ManualToolSessionPort>();
    makeController({Mode::signedIn});
    c.setUp(*this);
    start();
    EXPECT_EQ(status(), ToolRunStatus::unavailable);
    EXPECT_EQ(message(), c.expected);
  }
}

TEST_F(RunControllerTest, SignOutMidRunEndsUnavailableAndDropsTheOutput) {
  makeController({Mode::signedIn});
  session->signIn("user-1", 1);
  start();
  ASSERT_EQ(status(), ToolRunStatus::running);
  // The loop is not run before the expectations, so the state must change and the token be
  // cancelled within signOut itself.
  session->signOut(2);
  EXPECT_EQ(status(), ToolRunStatus::unavailable);
  EXPECT_EQ(message(), "tool.unavailable.session_changed");
  EXPECT_TRUE(tool->contexts[0].cancellation->isCancelled());
  // The executor may still answer after its token is cancelled; that answer must not turn the
  // state into success.
  answer(0, Json{{"text", "late"}});
  EXPECT_EQ(status(), ToolRunStatus::unavailable);
}

TEST_F(RunControllerTest, SignedInResultIsDroppedWhenTheUserChanges) {
  makeController({Mode::signedIn});
  session->signIn("user-1", 1);
  start();
  answer(0, Json{{"text", "mine"}});
  ASSERT_EQ(status(), ToolRunStatus::success);
  // The fingerprint goes from "signedIn:user-1:1" to "signedIn:user-2:2", so even a finished
  // result no longer belongs to the current session.
  session->signIn("user-2", 2);
  EXPECT_EQ(message(), "tool.unavailable.session_changed");
  EXPECT_EQ(controller->state().result, nullptr);
}

TEST_F(RunControllerTest, AnonymousResultSurvivesASignInAndOnlyThePresentationFingerprintMoves) {
  makeController({Mode::anonymous});
  start();
  answer(0, Json{{"text", "guest"}});
  // This is the snapshot's "inactive::0" followed by session epoch 0. After the sign-in, subject
  // user-1, revision 1 and epoch 1 give "signedIn:user-1:1:1".
  EXPECT_EQ(controller->presentationSessionFingerprint(), "inactive::0:0");
  const int before = notifications;
  session->signIn("user-1", 1);
  EXPECT_EQ(status(), ToolRunStatus::success);
  EXPECT_EQ(controller->presentationSessionFingerprint(), "signedIn:user-1:1:1");
  EXPECT_EQ(notifications, before + 1);
  // Repeating an identical snapshot is no session change, so listeners are not told again.
  session->signIn("user-1", 1);
  EXPECT_EQ(notifications, before + 1);
}

TEST_F(RunControllerTest, ProgressOutsideZeroToOneIsIgnored) {
  makeController({Mode::anonymous});
  start();
  const auto& report = tool->contexts[0].reportProgress;
  // NaN is the tricky value: it compares false with both bounds, so a check for "below 0 or above
  // 1" alone would let it through.
  for (double bad : {-0.1, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
    report(bad);
    EXPECT_EQ(controller->state().progress, 0) << bad;
  }
  report(0.5);
  EXPECT_EQ(controller->state().progress, 0.5);
  EXPECT_EQ(status(), ToolRunStatus::running);
}

TEST_F(RunControllerTest, InputOfMaxInputBytesIsAcceptedOneMoreIsTooLarge) {
  const Json input{{"text", "abcdef"}};
  // The limit is measured from the input, so the test sits exactly on the boundary. In compact
  // JSON, {"text":"abcdef"} takes 17 bytes and the seventh letter makes it 18.
  const std::int64_t size = encodedJsonBytes(input);
  makeController({Mode::anonymous}, {}, size);
  start(input);
  EXPECT_EQ(status(), ToolRunStatus::running);
  // The first run is still unanswered here; the rejected input nevertheless replaces its running
  // state.
  start(Json{{"text", "abcdefg"}});
  EXPECT_EQ(status(), ToolRunStatus::inputInvalid);
  EXPECT_EQ(controller->state().issues.at(0).failureCode, "tool.input.too_large");
}

TEST_F(RunControllerTest, InputIssuesAndUnsupportedInput) {
  makeController({Mode::anonymous});
  // JSON has no form for NaN, so this input fails even though the tool has not been told to report
  // an issue.
  start(Json{{"x", std::nan("")}});
  EXPECT_EQ(controller->state().issues.at(0).failureCode, "tool.input.invalid_json");
  // The tool's own issues reach the state with their field, which lets a screen mark the right
  // input.
  tool->inputIssues = {{"sample.text_empty", "text"}};
  start();
  EXPECT_EQ(status(), ToolRunStatus::inputInvalid);
  EXPECT_EQ(controller->state().issues.at(0).field, "text");
}

TEST_F(RunControllerTest, OutputAndExecutorFailures) {
  struct Case {
    const char* name;
    std::function<void(kit::Completer<Json>&)> finish;
    ToolRunStatus status;
    std::size_t issues;
  };
  const Case cases[] = {
      {"NaN output",
       [](auto& c) {
         c.complete(Json{{"v", std::nan("")}});
       },
       ToolRunStatus::failure, 0},
      {"refused output",
       [](auto& c) {
         // Valid JSON of acceptable size that the tool itself turns down, unlike the cases on
         // either side of it.
         c.complete(Json{{"refused", true}});
       },
       ToolRunStatus::failure, 0},
      {"too large output",
       [](auto& c) {
         c.complete(Json{{"v", std::string(2000, 'x')}});
       },
       ToolRunStatus::failure, 0},
      {"refusal",
       [](auto& c) {
         // Only a ToolExecutionFailure brings issues along, hence the count of 1 here and 0 for
         // the plain error below.
         c.completeError(ToolExecutionFailure({{"tool.capability.pending", std::nullopt}}));
       },
       ToolRunStatus::failure, 1},
      {"other error", [](auto& c) { c.completeError(kit::StateError("boom")); }, ToolRunStatus::failure, 0},
      {"cancelled", [](auto& c) { c.completeError(ToolExecutionCancelled()); }, ToolRunStatus::cancelled, 0},
  };
  makeController({Mode::anonymous});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One controller serves the whole table, so earlier completers are removed to make this case's
    // run index 0 again.
    tool->runs.clear();
    start();
    c.finish(tool->runs.at(0));
    loop.runUntilIdle();
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(controller->state().issues.size(), c.issues);
    if (c.status == ToolRunStatus::failure) {
      EXPECT_EQ(message(), "tool.run.failed");
    }
  }
}

TEST_F(RunControllerTest, CancelOnlyActsWhileRunningAndInvalidateDropsAResult) {
  makeController({Mode::anonymous});
  start();
  controller->cancel();
  EXPECT_EQ(status(), ToolRunStatus::cancelled);
  answer(0, Json{{"text", "late"}});
  EXPECT_EQ(status(), ToolRunStatus::cancelled);
  start();
  // The cancelled run still occupies index 0, so the new one is index 1.
  answer(1, Json{{"text", "done"}});
  // Nothing is running any more, so this must leave the successful result alone; invalidateInput
  // is what drops it.
  controller->cancel();
  EXPECT_EQ(status(), ToolRunStatus::success);
  controller->invalidateInput();
  EXPECT_EQ(status(), ToolRunStatus::idle);
  EXPECT_EQ(controller->state().result, nullptr);
}

TEST_F(RunControllerTest, ArchiveReusesItsRequestIdAfterAFailureAndANewRunGetsANewOne) {
  makeController({Mode::signedIn}, {"personal_library"});
  session->signIn("user-1", 1);
  start();
  answer(0, Json{{"text", "r"}});
  kit::Completer<ToolResultId> refused;
  // The queued completer shares its outcome with the local one, so the test can fail the archive
  // after it has begun.
  library->pending.push_back(refused);
  controller->archiveResult();
  refused.completeError(kit::StateError("offline"));
  loop.runUntilIdle();
  EXPECT_EQ(effect(), "tool.effect.archive_failed");
  controller->archiveResult();
  loop.runUntilIdle();
  EXPECT_EQ(effect(), "tool.effect.archived");
  ASSERT_EQ(library->requestIds.size(), 2u);
  // The retry repeats the first id, so both attempts can be recognised as one request.
  EXPECT_EQ(library->requestIds[0], library->requestIds[1]);
  EXPECT_TRUE(isToolUuid(library->requestIds[0]));

  // A new run yields a new result, and keeping that one is a different request with its own id.
  start();
  answer(1, Json{{"text", "r2"}});
  controller->archiveResult();
  loop.runUntilIdle();
  ASSERT_EQ(library->requestIds.size(), 3u);
  EXPECT_NE(library->requestIds[2], library->requestIds[0]);
}

TEST_F(RunControllerTest, ArchiveOutcomesThatDoNotApply) {
  makeController({Mode::anonymous}, {"personal_library"});
  start();
  answer(0, Json{{"text", "guest"}});
  // Without a session the archive is refused before the library is asked. The refusal is only an
  // effect, so the result stays successful.
  controller->archiveResult();
  EXPECT_EQ(effect(), "tool.unavailable.session");
  EXPECT_EQ(status(), ToolRunStatus::success);
  EXPECT_TRUE(library->requestIds.empty());

  // An anonymous result survives the sign-in, so the same result can now be archived.
  session->signIn("user-1", 1);
  kit::Completer<ToolResultId> unconfirmed;
  library->pending.push_back(unconfirmed);
  controller->archiveResult();
  controller->archiveResult();  // one archive in flight at a time
  // A blank or malformed receipt is the library's failure (the adapter's archive refuses it).
  unconfirmed.completeError(kit::StateError("Missing durable receipt."));
  loop.runUntilIdle();
  EXPECT_EQ(effect(), "tool.effect.archive_failed");
  EXPECT_EQ(library->requestIds.size(), 1u);
}

TEST_F(RunControllerTest, ExportFailuresShowAsEffects) {
  makeController({Mode::anonymous});
  start();
  answer(0, Json{{"text", "x"}});
  // The exporter is still working here; the failure comes from a name that matches no file of this
  // result.
  controller->exportArtifact("nothing.dxf");
  loop.runUntilIdle();
  EXPECT_EQ(effect(), "tool.effect.export_failed");
  exporter->fails = true;
  controller->exportResult();
  loop.runUntilIdle();
  EXPECT_EQ(effect(), "tool.effect.export_failed");
  exporter->fails = false;
  controller->exportResult();
  loop.runUntilIdle();
  // Earlier export failures leave the result usable, and the default file is named from tool key
  // and run id.
  EXPECT_EQ(exporter->saved.back(), "sample_tool-" + controller->state().result->runId() + ".json");
}

TEST_F(RunControllerTest, AfterDisposeACompletingRunChangesNothingAndNotifiesNobody) {
  makeController({Mode::anonymous});
  start();
  controller->dispose();
  // Counted after dispose, so only notifications caused by the late answer or the sign-in would
  // show.
  const int before = notifications;
  answer(0, Json{{"text", "late"}});
  // The state stays frozen as it was at disposal, so running here does not mean that work is still
  // going on.
  EXPECT_EQ(status(), ToolRunStatus::running);
  EXPECT_EQ(notifications, before);
  session->signIn("u", 1);
  EXPECT_EQ(notifications, before);
}

}  // namespace
}  // namespace talvaris
