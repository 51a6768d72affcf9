// Capability delivery on the manual clock: polling, the pending limit, receipt and manifest checks, the
// byte budget, file verification and cancellation; the request checks and request ids.
#include "src/tools/platform/sdk/tool_capability_delivery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/random.h"
#include "kit/crypto/testing/fake_random.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris {
namespace {

using testing::artifactFor;
using testing::receiptOf;
using testing::ScriptedCapabilityPort;
using Status = ToolOperationStatus;

// Runs executeToolCapability against a scripted port on a manual clock, so that two minutes of
// polling pass without waiting. A test sets the port's receipts, result and files first, then
// starts the run and moves the loop until the future settles. failureCode turns the future into
// one word or code to compare, while counters on the port show which calls were made. The tests
// after the fixture need no loop: they construct requests, ids, receipts and results directly and
// check what is refused.
ToolCapabilityRequest requestWith(std::function<void(ToolCapabilityRequest::Fields&)> change = {}) {
  kit::Json input{{"text", "abc"}};
  ToolCapabilityRequest::Fields fields{.toolKey = ToolKey("dxf_step_preflight"),
                                       .capabilityId = ToolCapabilityId("dxf_step.compare"),
                                       .productVersion = "2.1.0",
                                       .inputSchemaId = "dxf_step_preflight.input",
                                       .inputSchemaVersion = 1,
                                       .requestId = testing::kRequestId,
                                       .inputHash = toolInputHash(input),
                                       .expectedDraftRevision = 0,
                                       .input = input};
  // The change is applied to fields that are already valid, so a case breaks just the one it
  // names. The input hash is computed before this, so a changed input does not update it.
  if (change) change(fields);
  return ToolCapabilityRequest(std::move(fields));
}

// Folds the three states of a future into one string: "delivered" for a value, "pending" while
// unsettled, otherwise the text for the error.
std::string failureCode(const kit::Future<ToolCapabilityDelivery>& future) {
  if (!future.hasError()) return future.isReady() ? "delivered" : "pending";
  return testing::errorOutcome(future.error());
}

class DeliveryTest : public ::testing::Test {
 protected:
  // The context shares the port and the token with the fixture, so a later token->cancel() is seen
  // by a run that has already started. A test that replaces port has to set context.capabilities
  // again.
  DeliveryTest() {
    context.capabilities = port;
    context.cancellation = token;
  }

  // A port that delivers `files` after one running poll.
  void deliverFiles(const std::vector<std::pair<std::string, std::string>>& named) {
    std::vector<ToolArtifactDescriptor> artifacts;
    for (const auto& [id, bytes] : named) artifacts.push_back(artifactFor(id, id + ".bin", bytes));
    // The running receipt answers start and the delivered one answers the first poll, which is why
    // a plain delivery counts one poll.
    port->receipts = {receiptOf(Status::running, 0), receiptOf(Status::delivered, 1, artifacts)};
    // Result and receipt get the same artifact list, as the run compares the two manifests before
    // it downloads.
    port->result = ToolCapabilityResult({.resultId = toolResultId(testing::kResultId),
                                         .operationId = toolOperationId(testing::kOperationId),
                                         .artifacts = artifacts});
    port->files.clear();
    for (const auto& [id, bytes] : named) port->files.emplace_back(toolArtifactId(id), bytes);
  }

  kit::Future<ToolCapabilityDelivery> runToEnd() {
    // The context is passed by value, so the port it points to has to be chosen before this call.
    return talvaris::testing::settledByPolls(loop, executeToolCapability(requestWith(), context), 400);
  }

  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedCapabilityPort> port = std::make_shared<ScriptedCapabilityPort>();
  std::shared_ptr<ToolCancellationToken> token = std::make_shared<ToolCancellationToken>();
  ToolRunContext context;
};

TEST_F(DeliveryTest, WithoutAPortFailsWithoutAnyCall) {
  context.capabilities = nullptr;
  auto future = executeToolCapability(requestWith(), context);
  loop.runUntilIdle();
  EXPECT_EQ(failureCode(future), "tool.capability.unavailable");
  // The port is still held by the fixture, so its counter can show that the run failed before
  // start.
  EXPECT_EQ(port->starts, 0);
}

TEST_F(DeliveryTest, DeliversVerifiedFilesInResultOrder) {
  deliverFiles({{"a", "first file"}, {"b", "second"}});
  auto future = runToEnd();
  // Has to stop the test on failure, because value() below needs a delivered future.
  ASSERT_EQ(failureCode(future), "delivered");
  const auto& files = future.value().files;
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].first, "a");
  EXPECT_EQ(files[1].second.safeFileName(), "b.bin");
  EXPECT_EQ(port->polls, 1);
  EXPECT_EQ(port->lastRequest->requestId(), testing::kRequestId);
}

TEST_F(DeliveryTest, RunningFor130SecondsFailsPendingAfterTheFirstPollPast120WithoutCancel) {
  // One receipt is enough: the operation stays running through all 241 polls.
  port->receipts = {receiptOf(Status::running, 0)};
  auto future = executeToolCapability(requestWith(), context);
  // Lets start answer before the clock moves, so that the 120 s are measured from the moment the
  // run begins to wait.
  loop.runUntilIdle();
  loop.advance(std::chrono::seconds(120));
  loop.runUntilIdle();
  EXPECT_EQ(failureCode(future), "pending");
  // 120 s at one poll each 500 ms makes 240 polls. The elapsed time then equals the limit but does
  // not exceed it, so the run sleeps once more.
  EXPECT_EQ(port->polls, 240);
  loop.advance(std::chrono::milliseconds(500));
  loop.runUntilIdle();
  EXPECT_EQ(failureCode(future), "tool.capability.pending");
  // Poll 241 comes at 120.5 s and still reports running, and the next check of the limit ends the
  // run.
  EXPECT_EQ(port->polls, 241);
  EXPECT_EQ(port->cancels, 0);
}

TEST_F(DeliveryTest, ReceiptChecksWhilePolling) {
  struct Case {
    const char* name;
    std::deque<ToolOperationReceipt> receipts;
    std::string expected;
  };
  const auto artifact = artifactFor("a", "a.bin", "x");
  // Each case ends at its last receipt. The equal-revision case goes 3, 3, 4 and fails only on the
  // final status, which shows that the repeated 3 was accepted. A released receipt is not pending,
  // so that case fails without a poll.
  const Case cases[] = {
      {"lower revision",
       {receiptOf(Status::running, 3), receiptOf(Status::running, 2)},
       "tool.capability.invalid_receipt"},
      {"equal revision keeps polling",
       {receiptOf(Status::running, 3), receiptOf(Status::running, 3), receiptOf(Status::failed, 4)},
       "tool.capability.not_delivered"},
      {"another operation",
       {receiptOf(Status::running, 0),
        receiptOf(Status::running, 1, {}, "44444444-4444-4444-8444-444444444444")},
       "tool.capability.invalid_receipt"},
      {"released", {receiptOf(Status::released, 0)}, "tool.capability.not_delivered"},
      {"review required",
       {receiptOf(Status::running, 0), receiptOf(Status::reviewRequired, 1)},
       "tool.capability.not_delivered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new port per case keeps counters and receipts from carrying over.
    port = std::make_shared<ScriptedCapabilityPort>();
    context.capabilities = port;
    port->receipts = c.receipts;
    EXPECT_EQ(failureCode(runToEnd()), c.expected);
  }
}

TEST_F(DeliveryTest, ResultMustMatchItsReceipt) {
  const auto a = artifactFor("a", "a.bin", "aaaa");
  const auto b = artifactFor("b", "b.bin", "bb");
  // Same id and file name as a, but five bytes instead of four, so only the content fields of the
  // manifest differ.
  const auto aLonger = artifactFor("a", "a.bin", "aaaaa");
  std::vector<ToolArtifactDescriptor> seventeen;
  // One more than the 16 allowed. The ids differ because a receipt refuses duplicates, and the
  // same list is used on both sides, so only the count can cause the failure.
  for (int i = 0; i < 17; ++i) {
    seventeen.push_back(artifactFor("f" + std::to_string(i), "f.bin", "x"));
  }
  struct Case {
    const char* name;
    std::vector<ToolArtifactDescriptor> receipt;
    std::vector<ToolArtifactDescriptor> result;
    std::string operationId;
  };
  const Case cases[] = {
      {"one byte length differs", {a, b}, {aLonger, b}, testing::kOperationId},
      {"order differs", {a, b}, {b, a}, testing::kOperationId},
      {"17 artifacts", seventeen, seventeen, testing::kOperationId},
      {"another operation", {a}, {a}, "44444444-4444-4444-8444-444444444444"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    port = std::make_shared<ScriptedCapabilityPort>();
    context.capabilities = port;
    // The first receipt is already delivered, so the polling loop is skipped and the result check
    // is reached at once.
    port->receipts = {receiptOf(Status::delivered, 0, c.receipt)};
    port->result = ToolCapabilityResult({.resultId = toolResultId(testing::kResultId),
                                         .operationId = toolOperationId(c.operationId),
                                         .artifacts = c.result});
    EXPECT_EQ(failureCode(runToEnd()), "tool.capability.invalid_receipt");
    // A result that fails the check is refused before a single file is requested.
    EXPECT_TRUE(port->downloads.empty());
  }
}

TEST_F(DeliveryTest, TwoFilesOf20MiBAreRefusedBeforeTheSecondDownload) {
  // 20 MiB is 20971520 bytes. One such file fits the default budget of 33554432, and two add up to
  // 41943040.
  const std::string twenty(20 * 1024 * 1024, 'x');
  deliverFiles({{"a", twenty}, {"b", twenty}});
  EXPECT_EQ(failureCode(runToEnd()), "tool.output.too_large");
  // Only the first file was requested, since the budget is checked on declared lengths ahead of
  // each download.
  EXPECT_EQ(port->downloads, std::vector{toolArtifactId("a")});
}

TEST_F(DeliveryTest, AFileOfTheRightSizeWithAnotherHashIsAMismatch) {
  deliverFiles({{"a", "abcd"}});
  // Swaps the port's bytes after the descriptor was made from "abcd". Name, type and length of 4
  // still match, so only the SHA-256 comparison can notice.
  port->files = {{toolArtifactId("a"), "abce"}};
  EXPECT_EQ(failureCode(runToEnd()), "tool.capability.artifact_mismatch");
}

TEST_F(DeliveryTest, CancelWhilePollingSendsOneCancelAndIgnoresItsFailure) {
  port->receipts = {receiptOf(Status::running, 0)};
  port->cancelFails = true;
  auto future = executeToolCapability(requestWith(), context);
  loop.advance(std::chrono::seconds(2));
  loop.runUntilIdle();
  // The run is asleep between polls and does not see the flag until it wakes, so the clock has to
  // move again before the outcome is checked.
  token->cancel();
  loop.advance(std::chrono::seconds(2));
  loop.runUntilIdle();
  EXPECT_EQ(failureCode(future), "cancelled");
  // The port's failure to cancel is swallowed, so the run still ends as cancelled, and there is no
  // second attempt.
  EXPECT_EQ(port->cancels, 1);
}

TEST_F(DeliveryTest, CancelAfterTheLastDownloadStillEndsCancelled) {
  deliverFiles({{"a", "one"}, {"b", "two"}});
  // Sets the flag during the second and last download. All bytes have arrived by then, yet the
  // check after the download turns the run into a cancelled one.
  port->onDownload = [this] {
    if (port->downloads.size() == 2) token->cancel();
  };
  EXPECT_EQ(failureCode(runToEnd()), "cancelled");
  // The operation was no longer pending, and only a cancel in the polling loop is passed on to the
  // port.
  EXPECT_EQ(port->cancels, 0);
}

TEST(CapabilityRequestTest, RefusesBadFieldsWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(ToolCapabilityRequest::Fields&)> change;
    std::string message;
  };
  // The rules are strict on form: an upper-case digit in the UUID, 63 hash digits instead of 64
  // and a two-part version are each refused. The last three cases share one message because the
  // constructor tests them in one condition.
  const Case cases[] = {
      {"capital UUID", [](auto& f) { f.requestId = "33333333-3333-4333-8333-33333333333A"; },
       "Expected a UUID."},
      {"63-digit hash", [](auto& f) { f.inputHash = f.inputHash.substr(1); }, "Invalid SHA-256."},
      {"version 2.1", [](auto& f) { f.productVersion = "2.1"; }, "Invalid release version."},
      {"revision -1", [](auto& f) { f.expectedDraftRevision = -1; }, "Invalid schema or draft revision."},
      {"blank schema", [](auto& f) { f.inputSchemaId = "  "; }, "Invalid schema or draft revision."},
      {"schema version 0", [](auto& f) { f.inputSchemaVersion = 0; }, "Invalid schema or draft revision."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      requestWith(c.change);
      // Without this line a request that was wrongly accepted would pass the test unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const ToolArgumentError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
  // NaN has no JSON form, so copying the input throws kit::FormatError instead of
  // ToolArgumentError. That is why it stands outside the table.
  EXPECT_THROW(requestWith([](auto& f) { f.input = kit::Json{{"x", std::nan("")}}; }), kit::FormatError);
}

TEST(CapabilityRequestTest, JsonFormKeepsItsKeyOrder) {
  const kit::Json json = requestWith().toJson();
  std::vector<std::string> keys;
  // Collects the keys in member order, so the comparison below fails on a changed order as well as
  // on a missing key.
  for (const auto& [key, value] : json.members()) keys.emplace_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"toolKey", "capabilityId", "productVersion", "inputSchema",
                                            "requestId", "inputHash", "expectedDraftRevision", "input"}));
  EXPECT_EQ(json["inputSchema"]["id"].asString(), "dxf_step_preflight.input");
}

TEST(CapabilityIdTest, NeedsTwoPartsAndAtMost128Characters) {
  EXPECT_NO_THROW(ToolCapabilityId("dxf_step.compare"));
  // The longest accepted id: 2 characters for "a." and 126 more make 128.
  EXPECT_NO_THROW(ToolCapabilityId("a." + std::string(126, 'b')));
  // In order: a single part, 129 characters, an upper-case letter, an empty middle part, a part
  // that starts with a digit, and empty text.
  const std::vector<std::string> bad = {
      "sheet", "a." + std::string(127, 'b'), "Sheet.generate", "sheet..x", "sheet.1x", ""};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ToolCapabilityId{text}, ToolArgumentError);
  }
}

TEST(ReceiptTest, DeliveredNeedsAResultAndArtifactsAndIdsAreDistinct) {
  const auto a = artifactFor("a", "a.bin", "x");
  // Each construction from here on breaks one rule only. This one is delivered with an artifact
  // but has no result id, and the next has the id but no artifact.
  EXPECT_THROW(ToolOperationReceipt({.operationId = toolOperationId(testing::kOperationId),
                                     .status = Status::delivered,
                                     .artifacts = {a}}),
               ToolArgumentError);
  EXPECT_THROW(ToolOperationReceipt({.operationId = toolOperationId(testing::kOperationId),
                                     .resultId = toolResultId(testing::kResultId),
                                     .status = Status::delivered}),
               ToolArgumentError);
  EXPECT_THROW(ToolOperationReceipt({.operationId = toolOperationId(testing::kOperationId), .revision = -1}),
               ToolArgumentError);
  // The status stays at its default, reserved, so the rule for delivered receipts does not apply
  // and the duplicate check is reached.
  EXPECT_THROW(
      ToolOperationReceipt({.operationId = toolOperationId(testing::kOperationId), .artifacts = {a, a}}),
      ToolArgumentError);
  EXPECT_THROW(ToolCapabilityResult({.resultId = toolResultId(testing::kResultId),
                                     .operationId = toolOperationId(testing::kOperationId)}),
               ToolArgumentError);
}

TEST(ToolIdTest, OperationResultAndArtifactIdsAreCheckedAsSent) {
  struct Case {
    const char* name;
    std::string text;
    bool uuid;
    bool artifact;
  };
  // The last two columns differ on purpose. An artifact id may be any plain name, so the capital
  // and version 9 UUIDs fail as operation ids but pass as artifact ids. Padding is not trimmed:
  // the leading space fails both.
  const Case cases[] = {
      {"uuid", testing::kOperationId, true, true},
      {"padded uuid", std::string(" ") + testing::kOperationId, false, false},
      {"capital uuid", "11111111-1111-4111-8111-11111111111A", false, true},
      {"version 9", "11111111-1111-9111-8111-111111111111", false, true},
      {"blank", "", false, false},
      {"spaces", "   ", false, false},
      {"artifact name", "outline.dxf", false, true},
      {"leading dot", ".outline", false, false},
      {"leading dash", "-outline", false, false},
      {"slash", "a/b", false, false},
      {"129 characters", std::string(129, 'a'), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Returns an empty string when nothing is thrown, so that acceptance and the exact message can
    // be checked by one comparison.
    auto messageOf = [](const std::function<void()>& make) -> std::string {
      try {
        make();
        return "";
      } catch (const ToolArgumentError& e) {
        return e.message();
      }
    };
    const std::string uuidFailure = c.uuid ? "" : "Expected a UUID.";
    // The inner check runs only for accepted text and shows that the id keeps it unchanged.
    EXPECT_EQ(messageOf([&] { EXPECT_EQ(toolOperationId(c.text).value(), c.text); }), uuidFailure);
    EXPECT_EQ(messageOf([&] { EXPECT_EQ(toolResultId(c.text).value(), c.text); }), uuidFailure);
    EXPECT_EQ(messageOf([&] { EXPECT_EQ(toolArtifactId(c.text).value(), c.text); }),
              c.artifact ? "" : "Invalid artifact descriptor.");
    // The listing forms keep exactly what the throwing ones accept.
    EXPECT_EQ(validToolResultId(c.text).has_value(), c.uuid);
    EXPECT_EQ(validToolArtifactId(c.text).has_value(), c.artifact);
  }
}

TEST(ToolIdTest, ValuesRefuseIdsThatSkippedTheUuidCheck) {
  // from accepts "op-1" although it is no UUID, so the constructors below have to check ids
  // themselves.
  const auto unchecked = [] { return *ToolOperationId::from("op-1"); };
  EXPECT_THROW(ToolOperationReceipt({.operationId = unchecked()}), ToolArgumentError);
  EXPECT_THROW(ToolOperationReceipt({.operationId = toolOperationId(testing::kOperationId),
                                     .resultId = *ToolResultId::from("result-1")}),
               ToolArgumentError);
  EXPECT_THROW(ToolCapabilityResult({.resultId = toolResultId(testing::kResultId),
                                     .operationId = unchecked(),
                                     .artifacts = {artifactFor("a", "a.bin", "x")}}),
               ToolArgumentError);
  // The space makes the artifact id invalid, while the other fields are well formed.
  EXPECT_THROW(ToolArtifactDescriptor({.artifactId = *ToolArtifactId::from("a b"),
                                       .safeFileName = "a.bin",
                                       .mimeType = "text/plain",
                                       .sha256 = std::string(64, 'a'),
                                       .byteLength = 1}),
               ToolArgumentError);
}

TEST(RequestIdTest, TenThousandIdsAreLowerCaseVersion4) {
  for (int i = 0; i < 10000; ++i) {
    const std::string id = newOperationRequestId();
    ASSERT_TRUE(isToolUuid(id)) << id;
    // In the 8-4-4-4-12 layout, index 14 is the version digit and index 19 the variant digit,
    // which must be 8, 9, a or b.
    ASSERT_EQ(id[14], '4') << id;
    ASSERT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
  }
  // With every random bit set, only the fixed bits can differ from f: the version digit becomes 4,
  // and the variant digit goes from binary 1111 to 1011, which is b.
  auto allOnes = kit::testing::FakeRandomSource::repeating(std::string(1, '\xff'));
  EXPECT_EQ(newOperationRequestId(allOnes), "ffffffff-ffff-4fff-bfff-ffffffffffff");
}

}  // namespace
}  // namespace talvaris
