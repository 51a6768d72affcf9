// The sheet executor: previews bound by the part's canonical hash, imports by revision, part id
// and digest; the engine's faults (no service, its own refusals, a bad reply, cancellation before and
// after it answers) and the delivery's (what is asked, the files in order, pending after 120 s, not
// delivered, a report of another part), each its issue code; an unconfirmed delivery's request id reused.
#include <gtest/gtest.h>

#include <deque>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_requests.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using talvaris::testing::receiptOf;
using testing::sheetPart;
using testing::with;
using testing::without;

using talvaris::testing::runOutcome;

// The same members from last to first: equal in content, so it shows that the comparison goes by
// canonical hash and not by key order.
Json reversed(const Json& object) {
  kit::JsonObjectBuilder out;
  for (auto it = object.members().rbegin(); it != object.members().rend(); ++it) out.set(it->key, it->value);
  return out.build();
}

// The executor is a member of the fixture, so runs within one test share its request ids, while
// the next test starts with a new fixture and an empty memory. The engine, port, loop, token and
// context used below come from the base.
class SheetExecutorTest : public ::testing::Test, protected talvaris::testing::ExecutorTestWorld {
 protected:
  SheetExecutorTest() : ExecutorTestWorld("sheet_engine") {}

  // The port delivers `files` (name, mime, bytes) and reports `report`.
  void deliver(const Json& report, const std::vector<testing::SheetTestFile>& files) {
    std::vector<talvaris::testing::DeliveredFile> delivered;
    for (const auto& file : files) delivered.push_back({file.name, file.name, file.mime, file.bytes});
    ExecutorTestWorld::deliver(delivered, report);
  }

  // A poll stands for half a second, as the 238 polls for 119 s below show; the default of 20
  // therefore covers about 10 s. With 0 the run is left where it first waits.
  kit::Future<Json> run(const Json& input, int polls = 20) {
    return ExecutorTestWorld::run(executor, input, polls);
  }

  SheetExecutor executor;
};

TEST_F(SheetExecutorTest, PreviewRepliesTable) {
  const Json part = sheetPart(4);
  const Json input = sheetRequest("preview", SheetSpecification::fromJson(part));
  const Json document = testing::sheetDocument(part);
  struct Case {
    const char* what;
    Json reply;
    std::string outcome;
  };
  // The part is at revision 3, so raising it to 4 changes the hash, as another name does. The
  // second case also leaves out `ok`, which is no refusal. Quantity 0 fails while the reply is
  // being parsed, before the hashes are compared, and so has a different code from the mismatches.
  const std::vector<Case> cases{
      {"the same part", Json{{"ok", true}, {"specification", part}, {"document", document}}, "ok"},
      {"keys in another order", Json{{"specification", reversed(part)}, {"document", document}}, "ok"},
      {"a raised revision", Json{{"specification", with(part, "revision", 4)}}, "sheet.artifact_mismatch"},
      {"another name", Json{{"specification", with(part, "name", "Other")}}, "sheet.artifact_mismatch"},
      {"no specification", Json{{"ok", true}}, "sheet.artifact_mismatch"},
      {"an unreadable specification", Json{{"specification", with(part, "quantity", 0)}},
       "sheet.invalid_specification"},
      {"a refusal with a code", Json{{"ok", false}, {"code", "sheet.invalid_topology"}},
       "sheet.invalid_topology"},
      {"a refusal without a code", Json{{"ok", false}}, "sheet.failed"},
      {"a refusal with a numeric code", Json{{"ok", false}, {"code", 7}}, "sheet.failed"},
      {"a reply that is no object", Json::array(), "sheet.artifact_mismatch"},
  };
  for (const Case& c : cases) {
    engine->reply = c.reply;
    const kit::Future<Json> future = run(input);
    EXPECT_EQ(runOutcome(future), c.outcome) << c.what;
    // An accepted reply comes back as the engine gave it, document included, and is not rebuilt
    // from the parsed part.
    if (c.outcome == "ok") EXPECT_EQ(future.value(), c.reply) << c.what;
  }
  // The engine is asked with the envelope itself.
  EXPECT_EQ(engine->requests.back(), input["request"]);
}

TEST_F(SheetExecutorTest, ImportRepliesTable) {
  const Json part = sheetPart(4);
  const SheetStepSource source("ISO-10303-21;", "plate.step");
  const Json input = sheetImportRequest(SheetSpecification::fromJson(part), source);
  // Read back from the request, so the matching case follows whatever digest the request builder
  // computed for the source.
  const std::string digest(input["request"]["payload"]["source"]["sha256"].asString());
  // Builds a reply that differs from a good one just in the arguments given, so a failing case
  // points at one check of isImportOf.
  const auto importedPart = [&](std::int64_t revision, std::string partId, std::string sha) {
    Json profile = testing::importedProfile();
    // The inner call changes the digest in a copy of the source, the outer one puts that copy back
    // into the profile.
    profile = with(profile, "source", with(profile["source"], "sha256", Json(sha)));
    Json imported = with(testing::importedDocument(4), "revision", revision);
    imported = with(imported, "partId", Json(partId));
    return Json{{"specification", with(imported, "importedProfile", profile)}};
  };
  const std::string id = testing::kTestPartId;
  struct Case {
    const char* what;
    Json reply;
    std::string outcome;
  };
  // The part is sent at 3, so 4 is the one revision accepted; 3 and 5 fail on either side of it.
  // The last case has revision 4 as well and fails because the part carries no import.
  const std::vector<Case> cases{
      {"one revision on, same part, same file", importedPart(4, id, digest), "ok"},
      {"the sent revision", importedPart(3, id, digest), "sheet.artifact_mismatch"},
      {"two revisions on", importedPart(5, id, digest), "sheet.artifact_mismatch"},
      {"another part", importedPart(4, "00000000-0000-4000-8000-000000000000", digest),
       "sheet.artifact_mismatch"},
      {"another file", importedPart(4, id, std::string(64, 'b')), "sheet.artifact_mismatch"},
      {"not imported", Json{{"specification", with(part, "revision", 4)}}, "sheet.artifact_mismatch"},
  };
  for (const Case& c : cases) {
    engine->reply = c.reply;
    EXPECT_EQ(runOutcome(run(input)), c.outcome) << c.what;
  }
}

TEST_F(SheetExecutorTest, EngineFaultsLeaveTheirIssue) {
  const Json input = sheetRequest("preview", SheetSpecification::fromJson(sheetPart(4)));
  for (const char* code : {"tool.service.timeout", "tool.service.busy", "tool.unavailable.session"}) {
    // The engine's own exception passes through the wait in askEngine unchanged, so its code is
    // the run's outcome.
    engine->error = std::make_exception_ptr(ToolExecutionFailure({{code, {}}}));
    EXPECT_EQ(runOutcome(run(input)), code);
  }
  // Cleared first, so the two outcomes below can come from the service lookup alone.
  engine->error = nullptr;
  // A registry without the engine, then no registry at all: the lookup gives null both times and
  // the code is the same.
  context.externalServices =
      std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{});
  EXPECT_EQ(runOutcome(run(input)), "sheet.service_unavailable");
  context.externalServices.reset();
  EXPECT_EQ(runOutcome(run(input)), "sheet.service_unavailable");
}

TEST_F(SheetExecutorTest, ACancelWhileTheEngineAnswersEndsCancelled) {
  const Json part = sheetPart(4);
  const Json input = sheetRequest("preview", SheetSpecification::fromJson(part));
  // The engine keeps its answer back, which leaves the run suspended between asking and reading
  // the reply.
  engine->hold = true;
  kit::Future<Json> future = run(input, 0);
  EXPECT_EQ(runOutcome(future), "pending");
  token->cancel();
  // The answer is a good one, so what ends the run as cancelled is the check made after the wait.
  engine->held.back().complete(Json{{"specification", part}});
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(future), "cancelled");
}

TEST_F(SheetExecutorTest, DeliveryAsksTheCapabilityAndReturnsTheFilesInOrder) {
  const Json part = sheetPart(4, {"dxf_2d", "pdf"});
  const std::vector<testing::SheetTestFile> files = testing::sheetFiles(part);
  // The report has its keys reversed, yet the delivery must pass, since the reported part is
  // compared by hash.
  deliver(Json{{"specification", reversed(part)}, {"document", testing::sheetDocument(part)}}, files);
  const Json input = sheetRequest("deliver", SheetSpecification::fromJson(part));
  const kit::Future<Json> future = run(input);
  ASSERT_EQ(runOutcome(future), "ok");
  ASSERT_TRUE(port->lastRequest);
  const ToolCapabilityRequest& sent = *port->lastRequest;
  EXPECT_EQ(sent.toolKey().value(), "sheet_metal");
  EXPECT_EQ(sent.capabilityId().value(), "sheet.generate");
  EXPECT_EQ(sent.productVersion(), "2.1.2");
  EXPECT_EQ(sent.inputSchemaId(), "sheet_metal.input");
  EXPECT_EQ(sent.inputSchemaVersion(), 4);
  // Nothing was left unconfirmed before this run, so the press's own id is sent.
  EXPECT_EQ(sent.requestId(), input["request"]["requestId"].asString());
  // The hash covers the payload alone; with the request id included, two presses for one part
  // could not be matched.
  EXPECT_EQ(sent.inputHash(), toolInputHash(input["request"]["payload"]));
  EXPECT_EQ(sent.expectedDraftRevision(), 3);
  EXPECT_EQ(sent.input(), input["request"]["payload"]);
  const Json& output = future.value();
  // The six are the specification, document, result id, operation id, durability and artifacts.
  EXPECT_EQ(output.size(), 6u);
  // Here the key order is the sent one, because the output carries the sent part and not the
  // report's reversed copy.
  EXPECT_EQ(output["specification"], part);
  EXPECT_EQ(output["resultId"], Json(talvaris::testing::kResultId));
  EXPECT_EQ(output["isDurable"], Json(true));
  ASSERT_EQ(output["artifacts"].size(), files.size());
  // Compared by index, so the right files in another order would fail.
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(output["artifacts"][i]["descriptor"]["safeFileName"], Json(files[i].name));
    EXPECT_EQ(kit::base64Decode(output["artifacts"][i]["bytesBase64"].asString()), files[i].bytes);
  }
  // The executor's output must also pass the tool's own check, so a change to one has to be
  // matched in the other.
  EXPECT_TRUE(makeSheetMetalTool()->validateOutput(output).isValid());
}

TEST_F(SheetExecutorTest, DeliveryFaultsTable) {
  const Json part = sheetPart(4);
  const Json input = sheetRequest("deliver", SheetSpecification::fromJson(part));
  const Json report{{"specification", part}, {"document", testing::sheetDocument(part)}};
  const std::vector<testing::SheetTestFile> files = testing::sheetFiles(part);

  // The files are those of the sent part; the report alone names another, which is enough to
  // refuse the delivery.
  deliver(with(report, "specification", with(part, "name", "Other")), files);
  EXPECT_EQ(runOutcome(run(input)), "sheet.artifact_mismatch");
  // Without a specification there is nothing to hash, and the isObject test gives the same code.
  deliver(without(report, "specification"), files);
  EXPECT_EQ(runOutcome(run(input)), "sheet.artifact_mismatch");

  deliver(report, files);
  // The first receipt is still running, so the run has to ask again before it meets the failed
  // one.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0), receiptOf(ToolOperationStatus::failed, 1)};
  EXPECT_EQ(runOutcome(run(input)), "tool.capability.not_delivered");

  deliver(report, files);
  // No receipt ever ends the operation, so the time limit has to.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  kit::Future<Json> pending = run(input, 238);
  EXPECT_EQ(runOutcome(pending), "pending");  // 119 s
  // Four more polls add 2 s: 119 s becomes 121 s, past the limit of 120 s.
  pending = talvaris::testing::settledByPolls(loop, pending, 4);
  EXPECT_EQ(runOutcome(pending), "tool.capability.pending");

  context.capabilities.reset();
  EXPECT_EQ(runOutcome(run(input)), "tool.capability.unavailable");
}

// Each press of "deliver" brings a new request id; while the last delivery of the same part stayed
// unconfirmed it is sent again under that delivery's id, so the server resumes it instead of charging a
// second one. A delivered or refused part, or another part, takes the press's own id.
TEST_F(SheetExecutorTest, AnUnconfirmedDeliveryIsSentAgainUnderItsRequestId) {
  const Json part = sheetPart(4);
  const Json report{{"specification", part}, {"document", testing::sheetDocument(part)}};
  const std::vector<testing::SheetTestFile> files = testing::sheetFiles(part);
  // `pressed` is the id the new request was made with, `sent` the id that reached the port; they
  // differ when an earlier id is used again.
  struct Press {
    std::string pressed;
    std::string sent;
  };
  // The request is built anew at each call, which is what gives each press its own id.
  const auto press = [&](const Json& of, int polls = 20) {
    const Json input = sheetRequest("deliver", SheetSpecification::fromJson(of));
    kit::Future<Json> future = run(input, polls);
    // After 238 polls a held delivery is still open at 119 s; the four extra carry it over the
    // limit. A run that has ended skips this.
    if (!future.isReady()) future = talvaris::testing::settledByPolls(loop, future, 4);
    const Press ids{std::string(input["request"]["requestId"].asString()), port->lastRequest->requestId()};
    return std::make_pair(runOutcome(future), ids);
  };

  deliver(report, files);
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  const auto [pending, first] = press(part, 238);
  EXPECT_EQ(pending, "tool.capability.pending");
  EXPECT_EQ(first.sent, first.pressed);

  deliver(report, files);
  // The same part gives the same payload hash, so the id kept from the pending delivery is found
  // and sent.
  const auto [resumed, again] = press(part);
  EXPECT_EQ(resumed, "ok");
  // Shows that the press did bring a new id; without this the next check could pass with nothing
  // reused.
  EXPECT_NE(again.pressed, first.pressed);
  EXPECT_EQ(again.sent, first.sent) << "a retry of an unconfirmed delivery is a new request";

  deliver(report, files);
  // The success before it was settled without an error, so the kept id is gone.
  const auto [next, afterDelivery] = press(part);
  EXPECT_EQ(next, "ok");
  EXPECT_EQ(afterDelivery.sent, afterDelivery.pressed);

  deliver(report, files);
  // A refusal is a final answer, unlike a delivery still pending, so its id must not be kept for
  // the next press.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0), receiptOf(ToolOperationStatus::failed, 1)};
  EXPECT_EQ(press(part).first, "tool.capability.not_delivered");
  deliver(report, files);
  const auto [refusedThenOk, afterRefusal] = press(part);
  EXPECT_EQ(afterRefusal.sent, afterRefusal.pressed);

  // Another part while one is unconfirmed: its own request.
  deliver(report, files);
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  EXPECT_EQ(press(part, 238).first, "tool.capability.pending");
  // Another name changes the payload hash, so the id still held for the first part is not found
  // for this one.
  const Json other = with(part, "name", "Other");
  deliver(Json{{"specification", other}, {"document", testing::sheetDocument(other)}},
          testing::sheetFiles(other));
  const auto [otherOk, otherPart] = press(other);
  EXPECT_EQ(otherOk, "ok");
  EXPECT_EQ(otherPart.sent, otherPart.pressed);
}

TEST_F(SheetExecutorTest, ACancelledDeliveryEndsCancelled) {
  const Json part = sheetPart(4);
  // The report has no document, which does not matter here: the run is cancelled before a report
  // is read.
  deliver(Json{{"specification", part}}, testing::sheetFiles(part));
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  // Two polls, about 1 s, put the run in the middle of waiting for its receipt; the polls after
  // the cancel give it the chance to notice.
  kit::Future<Json> future = run(sheetRequest("deliver", SheetSpecification::fromJson(part)), 2);
  token->cancel();
  future = talvaris::testing::settledByPolls(loop, future, 4);
  EXPECT_EQ(runOutcome(future), "cancelled");
}

TEST_F(SheetExecutorTest, AnUnreadableSentPartFailsWithItsCode) {
  // A valid request is built first and its payload swapped afterwards, because fromJson would
  // throw on quantity 0 here in the test itself.
  Json input = sheetRequest("preview", SheetSpecification::fromJson(sheetPart(4)));
  input = with(input, "request",
               with(input["request"], "payload", Json{{"specification", with(sheetPart(4), "quantity", 0)}}));
  EXPECT_NE(runOutcome(run(input)).find("sheet."), std::string::npos);
  // The sent part is parsed before an operation is chosen, so the engine is not asked at all.
  EXPECT_TRUE(engine->requests.empty());
  // A request that is no object fails in the first objectOr of the run.
  EXPECT_EQ(runOutcome(run(Json{{"request", 1}})), "sheet.invalid_specification");
}

}  // namespace
}  // namespace talvaris::sheet_metal
