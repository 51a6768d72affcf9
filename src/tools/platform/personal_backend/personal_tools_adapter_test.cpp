// The personal tools adapter against the fake backend: session binding, failure codes, the free path and
// its cache, receipts, downloads, the personal library and the account language.
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using talvaris::testing::failureText;
using talvaris::testing::settledFailure;
using talvaris::testing::settledValue;

// The id the fake backend stores for the account and the id signIn gives the session port. They
// must be the same text, because the adapter refuses a port user who is not the client's user.
constexpr const char* kUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
// Goes to the session port alone and has no account in the fake backend, so that port and client
// can be made to name two different users.
constexpr const char* kOther = "1b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
constexpr const char* kEmail = "ola@example.com";
constexpr const char* kPassword = "correct-horse-9";

// One file as a free run's reply carries it: the bytes travel inside the JSON as base64, with no
// hash or length beside them. A durable result's descriptor (descriptorJson) is the other way
// round, with hash and length but no bytes.
Json fileOf(const std::string& id, const std::string& name, const std::string& bytes) {
  return Json{{"artifactId", id},
              {"safeFileName", name},
              {"mimeType", "application/octet-stream"},
              {"bytesBase64", kit::base64Encode(std::string_view(bytes))}};
}

// The id passed here becomes the reply's operation id, which readFreeRunReply compares with the id
// it was asked for. A reply built with another id than the request's is therefore refused,
// whatever its files hold.
Json freeReply(const std::string& requestId, Json files) {
  return Json{{"storageMode", "ephemeral"},
              {"operationId", requestId},
              {"files", std::move(files)},
              {"provenance", Json{{"engine", "sheet_engine"}}}};
}

// Hash and length are taken from `bytes`, so a body served later passes the download check exactly
// when it is the same text. For "STEP DATA" the descriptor says 9 bytes.
Json descriptorJson(const std::string& id, const std::string& name, const std::string& bytes) {
  return Json{{"artifactId", id},
              {"safeFileName", name},
              {"mimeType", "application/octet-stream"},
              {"sha256", kit::sha256Hex(std::string_view(bytes))},
              {"byteLength", static_cast<std::int64_t>(bytes.size())}};
}

// A file as the results function sends it on download: the raw bytes are the whole body, not a
// JSON value with base64 in it.
kit::http::Response bytesResponse(const std::string& bytes) {
  kit::http::Response response{.status = 200, .body = bytes};
  response.headers.set("Content-Type", "application/octet-stream");
  return response;
}

// Joins a fake backend, a hand-driven session port and the adapter under test. A fresh fixture is
// a guest facing a paid tool; a test moves away from that through signIn, setPolicy and
// answerFree. Sign-in has two halves, the client's own session and the port's, and the adapter
// compares them, so tests that need a user must set both.
class PersonalToolsAdapterTest : public ::testing::Test {
 public:
  // The order matters: the tool must exist before the adapter gets its map, and the map's key is
  // taken from the tool's manifest so that it equals the "sample_tool" named by requestOf.
  PersonalToolsAdapterTest() {
    world.fake->addUserWithId(kUser, kEmail, kPassword);
    // The manifest admits guests and signed-in users alike, which leaves the policy answered by
    // the backend to decide between the paid and the free path.
    tool = std::make_shared<testing::ControlledTool>(
        testing::testManifest("sample_tool", {ToolAccessMode::anonymous, ToolAccessMode::signedIn}));
    adapter = TalvarisPersonalToolsAdapter::create(world.client, session, {{tool->manifest().key(), tool}});
    // The starting point for each test. With "paid", start goes to the RPC
    // start_my_tool_operation; tests of the free path replace the policy before they start a run.
    setPolicy("paid");
  }

  // Signs in the client first and then the port with the same user. ASSERT_FALSE leaves just this
  // method when it fails: the port then stays signed out and the calling test goes on, so later
  // session refusals in that test follow from the first failure reported here.
  void signIn() {
    auto signedIn = world.client->auth().signInWithPassword(kEmail, kPassword);
    world.settle(signedIn);
    ASSERT_FALSE(signedIn.hasError());
    // The number stands for one particular session. Tests pass the same user again with another
    // number, such as 2, 5 or 9, and the adapter must take that as a changed session; passing 1
    // again restores the one set here.
    session->signIn(kUser, 1);
  }

  // Registers the answer under a fixed RPC name, so a later call takes over from an earlier one.
  // Tests rely on this to go from the fixture's "paid" to a free policy. `mode` is copied into the
  // handler, which outlives the call.
  void setPolicy(const std::string& mode) {
    world.fake->onRpc("get_public_tool_execution_policy",
                      [mode](const Json&, const kit::backend::testing::CallContext&) {
                        return Json{{"accessMode", mode}};
                      });
  }

  // Stands in for the engine behind free runs. `reply` gets the parsed request body, so a test can
  // echo the request id it was sent, as a valid reply has to. Calls are counted on arrival, which
  // is how a test sees that a run was answered from the adapter's memory instead.
  void answerFree(std::function<Json(const Json& body)> reply) {
    world.fake->onFunction("tool-products", [this, reply](const kit::http::Request& request,
                                                          const kit::backend::testing::CallContext&) {
      ++freeCalls;
      // A request without the header leaves an empty text here, not the value of an earlier call,
      // so a missing guest id cannot pass for one seen before.
      lastGuestHeader = request.headers.get("x-talvaris-guest-id").value_or("");
      const Json body = kit::json::parseStrict(request.body, "body");
      return FakeBackend::jsonResponse(200, reply(body));
    });
  }

  // The hash is computed from the same `input` that is sent. Two requests with one id and
  // different inputs thus differ in their hash, which is what the free-run cache compares:
  // {"text":"abc"} and {"text":"other"} under kId1 are a conflict, not a repeat.
  ToolCapabilityRequest requestOf(const std::string& requestId, Json input = Json{{"text", "abc"}}) {
    return ToolCapabilityRequest({.toolKey = ToolKey("sample_tool"),
                                  .capabilityId = ToolCapabilityId("sample.generate"),
                                  .productVersion = "1.0.0",
                                  .inputSchemaId = "sample_tool.input",
                                  .inputSchemaVersion = 1,
                                  .requestId = requestId,
                                  .inputHash = toolInputHash(input),
                                  .expectedDraftRevision = 0,
                                  .input = input});
  }

  // Starts a run with the default input and returns its failure as text; the text is empty when
  // the run succeeds.
  std::string startFailure(const std::string& requestId) {
    return settledFailure(world, adapter->start(requestOf(requestId)));
  }

  // Declared before the adapter, so it is destroyed after it: members go in reverse order, and the
  // adapter works on this world's client.
  testing::StoreTestWorld world;
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  std::shared_ptr<testing::ControlledTool> tool;
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  // Counts requests that reached the function, not runs that were started. A start answered from
  // the cache leaves it unchanged.
  int freeCalls = 0;
  std::string lastGuestHeader;
};

// These serve as request, operation and result ids in turn. For a free run that is one and the
// same id, since the request id becomes both the operation's and the result's; for a durable run
// the tests use kId1 for the operation and kId2 for the result. Ids in replies are checked, so
// they have to stay lower-case UUIDs.
constexpr const char* kId1 = "a1111111-1111-4111-8111-111111111111";
constexpr const char* kId2 = "a2222222-2222-4222-8222-222222222222";
constexpr const char* kId3 = "a3333333-3333-4333-8333-333333333333";
// Ids the personal library gives a kept result.
constexpr const char* kKept = "c1111111-1111-4111-8111-111111111111";
// Differs from the free run's own id on purpose: a test that gets this value back knows that it
// came from the library's reply and not from the run's payload.
constexpr const char* kKeptFree = "c2222222-2222-4222-8222-222222222222";

// The whole free path without a user: the policy is read, the run goes to "tool-products", and the
// reply's files are held in memory. The later download succeeds although no reply of the results
// function is set up, so its bytes come from that memory.
TEST_F(PersonalToolsAdapterTest, AGuestStartsAFreeRunWithOnlyTheGuestId) {
  setPolicy("public_free");
  answerFree([](const Json& body) {
    return freeReply(std::string(body["request"]["requestId"].asString()),
                     Json::array({fileOf("a", "part.dxf", "0 SECTION")}));
  });
  const ToolOperationReceipt receipt = settledValue(world, adapter->start(requestOf(kId1)));
  // A free run is delivered as soon as start returns, because the function's one reply already
  // holds the files. There is no running state to ask about afterwards.
  EXPECT_EQ(receipt.status(), ToolOperationStatus::delivered);
  EXPECT_EQ(receipt.resultId(), kId1);
  EXPECT_TRUE(isToolUuid(lastGuestHeader));
  const auto calls = world.fake->callsTo("POST", "/functions/v1/tool-products");
  ASSERT_EQ(calls.size(), 1u);
  const Json body = kit::json::parseStrict(calls[0].body, "body");
  EXPECT_EQ(body["request"]["operation"].asString(), "executeFree");
  // Recomputes the hash from the payload that was really sent, so the two fields of the body must
  // agree with each other and not just with what the test passed in.
  EXPECT_EQ(body["request"]["inputHash"].asString(), toolInputHash(body["request"]["payload"]));
  const ToolExportFile file = settledValue(world, adapter->download(toolResultId(kId1), toolArtifactId("a")));
  EXPECT_EQ(std::string(file.bytes().begin(), file.bytes().end()), "0 SECTION");
}

// Being signed in takes agreement between the port and the client. A port that names kUser while
// the client has no session is refused, and so is a port that names kOther while the client
// belongs to kUser.
TEST_F(PersonalToolsAdapterTest, SessionBindingTable) {
  struct Case {
    const char* name;
    // The set-up reaches the fixture through a reference to the base class. That is why the
    // fixture's members are public: from a derived test class, protected members could not be used
    // through a base reference.
    std::function<void(PersonalToolsAdapterTest&)> setUp;
    std::string expected;
  };
  const Case cases[] = {
      {"port signed in, client without session", [](auto& t) { t.session->signIn(kUser, 1); },
       "tool.unavailable.session"},
      {"client of another user",
       [](auto& t) {
         // signIn sets both halves to kUser; the next line then moves the port alone to kOther.
         // The client keeps its session, so the mismatch is what gets refused, not a missing
         // sign-in.
         t.signIn();
         t.session->signIn(kOther, 2);
       },
       "tool.unavailable.session"},
      {"guest on a paid tool", [](auto&) {}, "tool.unavailable.session"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp(*this);
    EXPECT_EQ(settledFailure(world, adapter->getOperation(toolOperationId(kId1))), c.expected);
    EXPECT_EQ(settledFailure(world, adapter->rpc("get_my_tool_result", Json::object())), c.expected);
  }
}

// The session is changed from inside the backend's handler, which is after the adapter noted the
// session and before it sees the answer. Once it happens on a signed-in RPC and once on a free
// run, because the two paths have their own session checks.
TEST_F(PersonalToolsAdapterTest, ASessionChangeDuringACallDropsItsAnswer) {
  signIn();
  world.fake->onRpc("get_my_tool_operation", [this](const Json&, const kit::backend::testing::CallContext&) {
    // Same user, other number. The answer below is well formed, so the failure expected here can
    // come from nothing but the session comparison, and that comparison has to look at more than
    // the user id.
    session->signIn(kUser, 2);
    return Json{{"operationId", kId1}, {"revision", 1}, {"status", "running"}, {"artifacts", Json::array()}};
  });
  EXPECT_EQ(settledFailure(world, adapter->getOperation(toolOperationId(kId1))),
            "tool.unavailable.session_changed");

  setPolicy("public_free");
  answerFree([this](const Json&) {
    // This time the user signs out while the engine is working. The reply carries the right
    // operation id and one valid file, so it would be accepted if the session had stayed as it
    // was.
    session->signOut(3);
    return freeReply(kId2, Json::array({fileOf("a", "a.bin", "x")}));
  });
  EXPECT_EQ(startFailure(kId2), "tool.unavailable.session_changed");
}

// Checks the mapping by itself, with no backend call: each row builds one error and names the code
// that callers are to see. The other tests that expect failure codes lean on this table.
TEST_F(PersonalToolsAdapterTest, FailureCodeTable) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::string code;
  };
  // The message is left empty in these rows, so the result can depend on the status and the
  // details alone.
  auto function = [](int status, Json details) {
    return std::make_exception_ptr(
        kit::backend::FunctionError("tool-products", status, "", std::move(details)));
  };
  // The HTTP status is 400 in each of these rows. What tells them apart is the backend's error
  // code and, in the currency row, the message.
  auto rest = [](std::string code, std::string message = "m") {
    return std::make_exception_ptr(kit::backend::BackendError(400, std::move(code), std::move(message)));
  };
  // Two rows show precedence. A function error 422 whose details hold
  // "drawing.reconstruct.unknown_unit" gives that code itself, ahead of the status. With
  // "Drawing.bad" the upper-case letter makes the code unacceptable, so the status 429 decides and
  // the result is "tool.service.busy".
  const Case cases[] = {
      {"tool failure",
       std::make_exception_ptr(ToolExecutionFailure({{"tool.capability.pending", std::nullopt}})),
       "tool.capability.pending"},
      {"time-out", std::make_exception_ptr(kit::TimeoutError()), "tool.service.timeout"},
      {"currency", rest("P0001", "commerce.currency_missing"), "tool.currency.unavailable"},
      {"40001", rest("40001"), "tool.draft.revision_conflict"},
      {"PGRST202", rest("PGRST202"), "tool.service.configuration_required"},
      {"42501", rest("42501"), "tool.capability.access_required"},
      {"53300", rest("53300"), "tool.service.busy"},
      {"other rest", rest("22023"), "tool.service.unavailable"},
      {"details code", function(422, Json{{"code", "drawing.reconstruct.unknown_unit"}}),
       "drawing.reconstruct.unknown_unit"},
      {"details code not matching, 429", function(429, Json{{"code", "Drawing.bad"}}), "tool.service.busy"},
      {"401", function(401, Json()), "tool.unavailable.session"},
      {"403", function(403, Json()), "tool.capability.access_required"},
      {"504", function(504, Json()), "tool.service.timeout"},
      {"409", function(409, Json()), "tool.draft.revision_conflict"},
      {"500", function(500, Json()), "tool.service.unavailable"},
      {"anything else", std::make_exception_ptr(std::runtime_error("x")), "tool.service.unavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(personalToolFailureCode(c.error), c.code);
  }
}

// Follows the cache through its limit of two runs. No one signs in here: the policy "account_free"
// serves a guest as well, and a guest has no durable results to fall back on once a run has left
// the cache.
TEST_F(PersonalToolsAdapterTest, FreeRunCacheAndEviction) {
  setPolicy("account_free");
  answerFree([](const Json& body) {
    return freeReply(std::string(body["request"]["requestId"].asString()),
                     Json::array({fileOf("a", "a.bin", "x")}));
  });
  settledValue(world, adapter->start(requestOf(kId1)));
  // Same id and same input as the call before, so the run in memory answers and the engine is not
  // asked again: the count stays at 1.
  settledValue(world, adapter->start(requestOf(kId1)));
  EXPECT_EQ(freeCalls, 1);
  // An id already in the cache with another input hash is refused. Returning the held result would
  // answer the wrong input, and a second run under the id would leave two results with one name.
  EXPECT_EQ(settledFailure(world, adapter->start(requestOf(kId1, Json{{"text", "other"}}))),
            "tool.capability.artifact_mismatch");
  settledValue(world, adapter->start(requestOf(kId2)));
  // The third distinct run pushes out the oldest, kId1, and leaves kId2 and kId3 in memory.
  settledValue(world, adapter->start(requestOf(kId3)));
  // One call for kId1, none for its repeat or for the refused input, one for kId2 and one for kId3
  // make 3. The count thus also shows that the refusal above did not reach the engine.
  EXPECT_EQ(freeCalls, 3);
  // The first run left the cache; as a guest its signed-in lookup is refused.
  EXPECT_EQ(settledFailure(world, adapter->getResult(toolResultId(kId1))), "tool.unavailable.session");
  // A free run's result says that it is not durable, even though it can be read by id like a kept
  // one. It lasts as long as its place in the cache.
  EXPECT_FALSE(settledValue(world, adapter->getResult(toolResultId(kId3))).isDurable());
}

// Checks the reader of free replies directly, without an adapter or backend. Rows sit on both
// sides of each limit: 16 files pass and 17 do not, and exactly 32 MiB passes while one byte more
// does not.
TEST_F(PersonalToolsAdapterTest, FreeRunReplyTable) {
  // 16777216 bytes are 16 MiB, so two such files make 33554432 bytes, exactly the limit. Their
  // base64 text is a third longer, about 44.7 million characters, and is still accepted: the limit
  // counts decoded bytes over the whole reply, not characters and not bytes per file.
  const std::string half(16777216, 'h');
  struct Case {
    const char* name;
    Json files;
    std::string expected;
  };
  Json sixteen = Json::array({});
  kit::JsonArrayBuilder many;
  // Ids and names run from f0 to f16 and are distinct, so the count of 17 is the one rule this
  // reply breaks.
  for (int i = 0; i < 17; ++i)
    many.push(fileOf("f" + std::to_string(i), "f" + std::to_string(i) + ".bin", "x"));
  const Json seventeen = many.build();
  kit::JsonArrayBuilder first16;
  for (int i = 0; i < 16; ++i)
    first16.push(fileOf("f" + std::to_string(i), "f" + std::to_string(i) + ".bin", "x"));
  // The expected text tells which check refused the reply. Rules about the set of files (count,
  // total size, repeated names or ids) give the mismatch code; a file that is bad by itself, being
  // empty or having a path in its name, gives the descriptor's own error.
  const Case cases[] = {
      {"16 files", first16.build(), ""},
      {"17 files", seventeen, "tool.capability.artifact_mismatch"},
      {"exactly 32 MiB", Json::array({fileOf("a", "a.bin", half), fileOf("b", "b.bin", half)}), ""},
      {"one byte more", Json::array({fileOf("a", "a.bin", half), fileOf("b", "b.bin", half + "x")}),
       "tool.capability.artifact_mismatch"},
      {"empty file", Json::array({fileOf("a", "a.bin", "")}), ": Invalid artifact descriptor."},
      {"no files", Json::array(), "tool.capability.artifact_mismatch"},
      {"duplicate names", Json::array({fileOf("a", "same.bin", "1"), fileOf("b", "same.bin", "2")}),
       "tool.capability.artifact_mismatch"},
      {"duplicate ids", Json::array({fileOf("a", "one.bin", "1"), fileOf("a", "two.bin", "2")}),
       "tool.capability.artifact_mismatch"},
      {"unsafe name", Json::array({fileOf("a", "../etc.bin", "1")}), ": Invalid artifact descriptor."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string failure;
    // The first handler keeps the failure code of the first issue; the second turns other errors
    // into text. A reply that is accepted leaves `failure` empty, which is what the rows with an
    // empty expectation compare with.
    try {
      readFreeRunReply(freeReply(kId1, c.files), kId1, "h");
    } catch (const ToolExecutionFailure& e) {
      failure = e.issues().front().failureCode;
    } catch (const std::exception& e) {
      failure = talvaris::testing::failureText(std::current_exception());
    }
    EXPECT_EQ(failure, c.expected);
  }
  EXPECT_THROW(
      readFreeRunReply(Json{{"storageMode", "durable"}, {"operationId", kId1}, {"files", Json::array()}},
                       kId1, "h"),
      ToolExecutionFailure);
  // The file is valid and the storage mode is right, but the reply belongs to kId2 while kId1 was
  // asked for. Without this check a run could be stored under the id of another.
  EXPECT_THROW(readFreeRunReply(freeReply(kId2, Json::array({fileOf("a", "a.bin", "x")})), kId1, "h"),
               ToolExecutionFailure);
}

// A failed operation is treated differently by the two calls: getOperation fails with the
// operation's own code, while cancel hands back the receipt with the status "failed". A code that
// is not well formed, such as "Not A Code", must not reach the caller and becomes
// "tool.run.failed".
TEST_F(PersonalToolsAdapterTest, ReceiptsOfAFailedOperation) {
  signIn();
  for (const auto& [code, expected] : std::vector<std::pair<std::string, std::string>>{
           {"sample.quota_exceeded", "sample.quota_exceeded"}, {"Not A Code", "tool.run.failed"}}) {
    SCOPED_TRACE(code);
    const Json failed{{"operationId", kId1},
                      {"revision", 3},
                      {"status", "failed"},
                      {"failureCode", code},
                      {"artifacts", Json::array()}};
    world.fake->onRpc("get_my_tool_operation", [failed](const Json&, const auto&) { return failed; });
    world.fake->onRpc("cancel_my_tool_operation", [failed](const Json&, const auto&) { return failed; });
    EXPECT_EQ(settledFailure(world, adapter->getOperation(toolOperationId(kId1))), expected);
    EXPECT_EQ(settledValue(world, adapter->cancel(toolOperationId(kId1))).status(),
              ToolOperationStatus::failed);
  }
  // "delivered" promises a result, and this reply has neither a result id nor files. The
  // contradiction is refused when the receipt is built, with an argument error and not a tool
  // failure code.
  world.fake->onRpc("get_my_tool_operation", [](const Json&, const auto&) {
    return Json{{"operationId", kId1},
                {"revision", 1},
                {"status", "delivered"},
                {"resultId", nullptr},
                {"artifacts", Json::array()}};
  });
  EXPECT_EQ(settledFailure(world, adapter->getOperation(toolOperationId(kId1))),
            ": Delivered requires a durable result and artifact manifest.");
}

// A durable download takes two calls: the result's descriptor comes from the RPC and the bytes
// from the results function. The descriptor stays the one for "STEP DATA" throughout, while the
// bytes served are changed.
TEST_F(PersonalToolsAdapterTest, DurableDownloadIsCheckedAgainstItsDescriptor) {
  signIn();
  world.fake->onRpc("get_my_tool_result", [](const Json&, const auto&) {
    return Json{{"resultId", kId2},
                {"operationId", kId1},
                {"toolKey", "sample_tool"},
                {"artifacts", Json::array({descriptorJson("a", "part.step", "STEP DATA")})},
                {"provenance", Json::object()}};
  });
  // The handler holds a reference to this variable, so assigning to it changes what the next
  // download is served without registering the handler again.
  std::string served = "STEP DATA";
  world.fake->onFunction("personal-tool-results",
                         [&served](const kit::http::Request&, const auto&) { return bytesResponse(served); });
  const ToolExportFile file = settledValue(world, adapter->download(toolResultId(kId2), toolArtifactId("a")));
  EXPECT_EQ(file.safeFileName(), "part.step");
  // Still 9 bytes, with the last letter changed. The length agrees with the descriptor, so it is
  // the hash that has to catch this one.
  served = "STEP DATB";
  EXPECT_EQ(settledFailure(world, adapter->download(toolResultId(kId2), toolArtifactId("a"))),
            "tool.capability.artifact_mismatch");
  // Ten bytes against the 9 in the descriptor: a body with something added to it is refused as
  // well, with the same code.
  served = "STEP DATA!";
  EXPECT_EQ(settledFailure(world, adapter->download(toolResultId(kId2), toolArtifactId("a"))),
            "tool.capability.artifact_mismatch");
  // An id that the result's descriptor list does not hold must fail; which failure it is stays
  // open here.
  EXPECT_NE(settledFailure(world, adapter->download(toolResultId(kId2), toolArtifactId("missing"))), "");
}

// Ids from the backend are taken exactly as they arrive: they are neither trimmed nor turned to
// lower case. A value with a leading space or with one upper-case letter is refused, although
// tidying it up would give a usable id.
TEST_F(PersonalToolsAdapterTest, ReplyIdsAreReadAsSent) {
  signIn();
  // Takes both ids as JSON so that a row can send whatever it likes; the rest of the receipt is
  // valid, which leaves the id as the reason for a refusal.
  const auto receipt = [](Json operationId, Json resultId) {
    return Json{{"operationId", std::move(operationId)},
                {"revision", 1},
                {"status", "delivered"},
                {"resultId", std::move(resultId)},
                {"artifacts", Json::array({descriptorJson("a", "part.step", "STEP")})}};
  };
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"the operation and its result", receipt(kId1, kId2), ""},
      {"a blank operation", receipt("", kId2), ": Expected a UUID."},
      {"a padded operation", receipt(std::string(" ") + kId1, kId2), ": Expected a UUID."},
      {"a blank result", receipt(kId1, " "), ": Expected a UUID."},
      {"an upper-case result", receipt(kId1, "A2222222-2222-4222-8222-222222222222"), ": Expected a UUID."},
      {"a blank artifact",
       kit::JsonObjectBuilder(receipt(kId1, kId2))
           .set("artifacts", Json::array({descriptorJson("", "part.step", "STEP")}))
           .build(),
       ": Invalid artifact descriptor."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is copied into the handler, because the handler stays registered after this round
    // of the loop.
    world.fake->onRpc("get_my_tool_operation", [reply = c.reply](const Json&, const auto&) { return reply; });
    const auto read = adapter->getOperation(toolOperationId(kId1));
    EXPECT_EQ(settledFailure(world, read), c.failure);
    // The value exists only when the call succeeded, so it is read for the one row that expects no
    // failure.
    if (c.failure.empty()) EXPECT_EQ(read.value().resultId(), kId2);
  }
}

// Adds the personal library to the fixture: a way to make finished run results, and a results
// function that accepts uploads, counts them and remembers the last body.
class PersonalLibraryTest : public PersonalToolsAdapterTest {
 protected:
  // The run id tells the adapter which run a result belongs to. With the default, two results
  // count as the same run; tests pass another id, such as "sample_tool-2-2", when they need a run
  // that has not been handled yet.
  ToolRunResult resultWith(Json payload, const std::string& runId = "sample_tool-1-1") {
    return ToolRunResult::fromManifest(tool->manifest(), runId, std::move(payload));
  }
  // `id` is what the library claims to have stored the upload under, and it need not be valid:
  // tests also send ids that the adapter has to refuse. The same function name serves downloads
  // elsewhere, so this answer replaces a download reply set earlier.
  void answerArchive(std::string id) {
    world.fake->onFunction("personal-tool-results",
                           [this, id](const kit::http::Request& request, const auto&) {
                             ++uploads;
                             lastArchive = kit::json::parseStrict(request.body, "body");
                             return FakeBackend::jsonResponse(200, Json{{"resultId", id}});
                           });
  }
  int uploads = 0;
  Json lastArchive;
};

// One run is kept once, however often it is asked for. The payload names no backend result, so the
// files have to be exported by the tool and uploaded.
TEST_F(PersonalLibraryTest, KeepingOneRunTwiceUploadsOnceWithOneRequestId) {
  signIn();
  answerArchive(kKept);
  const ToolRunResult result = resultWith(Json{{"text", "local"}});
  // Both calls are made before the loop is settled, so the second arrives while the first is still
  // pending. It must join that upload: both return the same id, and the request id sent is the
  // first one's, kId1, while kId2 goes unused.
  auto first = adapter->archive(kId1, result);
  auto second = adapter->archive(kId2, result);
  EXPECT_EQ(settledValue(world, first), kKept);
  EXPECT_EQ(settledValue(world, second), kKept);
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(lastArchive["requestId"].asString(), kId1);
  EXPECT_EQ(lastArchive["files"][0]["artifactId"].asString(), "archive_0");
  // Afterwards the run's history id can be looked up, although its payload names no result and no
  // reply for get_my_tool_result is set up.
  EXPECT_EQ(settledValue(world, adapter->archivedResultId(result)), std::optional(toolResultId(kKept)));
}

// The payload points at a result that the backend confirms for this operation and this tool. Its
// files are already stored there, so archive returns that id, kId2, instead of uploading them
// again.
TEST_F(PersonalLibraryTest, APaidServerResultIsKeptWithoutUpload) {
  signIn();
  // Set up so that an unwanted upload would show twice: the counter would leave 0, and "never" is
  // not an id that archive accepts.
  answerArchive("never");
  world.fake->onRpc("get_my_tool_result", [](const Json&, const auto&) {
    return Json{
        {"resultId", kId2}, {"operationId", kId1}, {"toolKey", "sample_tool"}, {"artifacts", Json::array()}};
  });
  const ToolRunResult result = resultWith(Json{{"resultId", kId2}, {"operationId", kId1}});
  EXPECT_EQ(settledValue(world, adapter->archive(kId3, result)), kId2);
  EXPECT_EQ(uploads, 0);
}

// Several different reasons why a result cannot be kept, which the caller sees as the one code
// "tool.effect.archive_failed".
TEST_F(PersonalLibraryTest, RecordsOfAnotherToolAndBlankIdsAreRefused) {
  signIn();
  world.fake->onRpc("get_my_tool_result", [](const Json&, const auto&) {
    return Json{
        {"resultId", kId2}, {"operationId", kId1}, {"toolKey", "other_tool"}, {"artifacts", Json::array()}};
  });
  // The backend knows the result, but under "other_tool". A result may not be filed under a tool
  // that did not produce it, even when its result and operation ids agree.
  EXPECT_EQ(settledFailure(
                world, adapter->archive(kId3, resultWith(Json{{"resultId", kId2}, {"operationId", kId1}}))),
            "tool.effect.archive_failed");
  // An upload that succeeded is still refused when the id in its reply is no UUID. Accepting
  // "hist-1" would give the caller an id that later lookups could not use.
  for (const char* kept : {"  ", "hist-1"}) {
    SCOPED_TRACE(kept);
    answerArchive(kept);
    EXPECT_EQ(
        settledFailure(world, adapter->archive(kId3, resultWith(Json{{"text", "x"}}, "sample_tool-2-2"))),
        "tool.effect.archive_failed");
  }
  // A run's own result id that could name no kept result is not looked up.
  const std::size_t reads = world.fake->callsTo("POST", "/rest/v1/rpc/get_my_tool_result").size();
  EXPECT_EQ(settledFailure(world,
                           adapter->archive(kId3, resultWith(Json{{"resultId", "r-2"}, {"operationId", kId1}},
                                                             "sample_tool-4-4"))),
            "tool.effect.archive_failed");
  // The count is the same as before the call: "r-2" is rejected by its form, before a request is
  // made.
  EXPECT_EQ(world.fake->callsTo("POST", "/rest/v1/rpc/get_my_tool_result").size(), reads);
  // Now the tool cannot export its result, and the payload names no stored one, so there is
  // nothing to upload. The flag stays off for the rest of the test, which is why this case comes
  // last.
  tool->exportable = false;
  EXPECT_EQ(settledFailure(world, adapter->archive(kId3, resultWith(Json{{"text", "x"}}, "sample_tool-3-3"))),
            "tool.effect.archive_failed");
}

// Keeping a free run's files: every fault of the results function reaches the caller as its tool code.
TEST_F(PersonalLibraryTest, KeepingAFreeRunRunsTheFaultMatrix) {
  signIn();
  setPolicy("account_free");
  answerFree([](const Json& body) {
    return freeReply(std::string(body["request"]["requestId"].asString()),
                     Json::array({fileOf("a", "a.bin", "x")}));
  });
  // The run has to be in the cache before archive is called. Its files come from there, so the
  // upload below is the request that the faults are put on.
  settledValue(world, adapter->start(requestOf(kId1)));
  answerArchive(kKeptFree);
  int request = 0;
  // Successive calls take successive ids, so each of seven calls in a row is a keep request of its
  // own. The index wraps: the eighth call has 7 % 7 = 0 and starts again with the first id.
  const char* requests[] = {"b1111111-1111-4111-8111-111111111111", "b2222222-2222-4222-8222-222222222222",
                            "b3333333-3333-4333-8333-333333333333", "b4444444-4444-4444-8444-444444444444",
                            "b5555555-5555-4555-8555-555555555555", "b6666666-6666-4666-8666-666666666666",
                            "b7777777-7777-4777-8777-777777777777"};
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "archive",
         .method = "POST",
         .path = "/functions/v1/personal-tool-results",
         .call =
             [&] {
               return talvaris::testing::discard(adapter->archive(
                   requests[request++ % 7], resultWith(Json{{"resultId", kId1}, {"operationId", kId1}})));
             }},
        talvaris::testing::personalToolFunctionFaults("tool.effect.archive_failed")}});
}

// Looking up where a paid run's result is kept reads it back first: every fault of that read reaches the
// caller as its tool code.
TEST_F(PersonalLibraryTest, LookingUpAKeptResultRunsTheFaultMatrix) {
  signIn();
  world.fake->onRpc("get_my_tool_result", [](const Json&, const auto&) {
    return Json{
        {"resultId", kId2}, {"operationId", kId1}, {"toolKey", "sample_tool"}, {"artifacts", Json::array()}};
  });
  const ToolRunResult result = resultWith(Json{{"resultId", kId2}, {"operationId", kId1}});
  // First the lookup without a fault, to show that the set-up is right. The matrix then repeats it
  // with the same result, so this success must not be remembered: each lookup has to read the
  // backend again to meet its fault.
  EXPECT_EQ(settledValue(world, adapter->archivedResultId(result)), std::optional(toolResultId(kId2)));
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "archivedResultId",
                .method = "POST",
                .path = "/rest/v1/rpc/get_my_tool_result",
                .call = [&] { return talvaris::testing::discard(adapter->archivedResultId(result)); }},
               talvaris::testing::personalToolRpcFaults()}});
}

// The payload looks just like a paid run's, with a result id and an operation id. The difference
// is that kId1 is held in this session's cache, so its files exist only in memory and have to be
// uploaded. The id returned is the library's new one, not kId1.
TEST_F(PersonalLibraryTest, AFreeRunOfThisSessionIsUploadedWithItsFiles) {
  signIn();
  setPolicy("account_free");
  answerFree([](const Json& body) {
    return freeReply(std::string(body["request"]["requestId"].asString()),
                     Json::array({fileOf("a", "a.bin", "x")}));
  });
  settledValue(world, adapter->start(requestOf(kId1)));
  answerArchive(kKeptFree);
  EXPECT_EQ(settledValue(world,
                         adapter->archive(kId3, resultWith(Json{{"resultId", kId1}, {"operationId", kId1}}))),
            kKeptFree);
  EXPECT_EQ(uploads, 1);
}

// Covers the default language, the shortening of codes and the queue of saves. Saves run one after
// another, and each is tied to the session in which it was requested.
TEST_F(PersonalToolsAdapterTest, LanguageSavesRunInOrderAndRefuseAChangedSession) {
  signIn();
  // An empty table with profile_id as its key: the first read finds no row and answers "en", and
  // later saves for the one user write to the same row.
  world.fake->setTable("user_preferences", Json::array(), {"profile_id"});
  EXPECT_EQ(settledValue(world, adapter->myUiLanguage()), "en");
  // The refusal is thrown by the call itself and not delivered through the future, so an
  // unsupported code does not enter the queue and leaves no write to count below.
  EXPECT_THROW(adapter->saveMyUiLanguage("fr"), kit::ArgumentError);
  // Codes are reduced to their supported base form before they are sent: "de-AT" is saved as "de",
  // and "PL" reads back as "pl".
  auto first = adapter->saveMyUiLanguage("de-AT");
  auto second = adapter->saveMyUiLanguage("PL");
  // Settling the second save is enough, because it waits for the first. Had the two run side by
  // side, the first might land last and "de" would win over the newer choice.
  world.settle(second);
  EXPECT_FALSE(first.hasError());
  EXPECT_EQ(settledValue(world, adapter->myUiLanguage()), "pl");
  const auto writes = world.fake->callsTo("POST", "/rest/v1/user_preferences");
  // Both saves are written. The later one does not replace the earlier one in the queue, and the
  // first request holding "de" shows that call order was kept.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_NE(writes[0].body.find("\"de\""), std::string::npos);

  // The save notes the session when it is called, not when its turn comes. The session changes
  // before the loop runs, so the queued write is dropped and cannot land in an account that is no
  // longer the current one.
  auto queued = adapter->saveMyUiLanguage("de");
  session->signIn(kUser, 5);
  EXPECT_EQ(settledFailure(world, queued), "tool.unavailable.session_changed");
  // With the first session back, a new save succeeds. A failed save must not block those queued
  // after it, since each new one waits on the chain.
  session->signIn(kUser, 1);
  EXPECT_EQ(settledFailure(world, adapter->saveMyUiLanguage("en")), "");
}

// Each entry names a request by method and path, the call that causes it, and the outcome expected
// for each fault put on it. Capability calls turn faults into tool failure codes; the policy and
// language calls hand the backend's errors on unchanged.
TEST_F(PersonalToolsAdapterTest, FaultMatrixOverEveryOperation) {
  signIn();
  world.fake->onRpc("get_my_tool_operation", [](const Json&, const auto&) {
    return Json{{"operationId", kId1}, {"revision", 1}, {"status", "running"}, {"artifacts", Json::array()}};
  });
  // Shared by the four signed-in capability RPCs. Among them is start, which takes its paid path
  // here because the fixture's policy is still in force; the end of the test switches the policy,
  // and the same call then goes to "tool-products".
  const auto rpcFaults = talvaris::testing::personalToolRpcFaults();
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "getOperation",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_tool_operation",
         .call = [&] { return talvaris::testing::discard(adapter->getOperation(toolOperationId(kId1))); }},
        rpcFaults},
       {{.name = "executionPolicy",
         .method = "POST",
         .path = "/rest/v1/rpc/get_public_tool_execution_policy",
         .call =
             [&] { return talvaris::testing::discard(adapter->executionPolicy(ToolKey("sample_tool"))); }},
        talvaris::testing::passThroughFaultsWithoutRows()},
       {{.name = "start",
         .method = "POST",
         .path = "/rest/v1/rpc/start_my_tool_operation",
         .call = [&] { return talvaris::testing::discard(adapter->start(requestOf(kId1))); }},
        rpcFaults},
       {{.name = "cancel",
         .method = "POST",
         .path = "/rest/v1/rpc/cancel_my_tool_operation",
         .call = [&] { return talvaris::testing::discard(adapter->cancel(toolOperationId(kId1))); }},
        rpcFaults},
       {{.name = "getResult",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_tool_result",
         .call = [&] { return talvaris::testing::discard(adapter->getResult(toolResultId(kId2))); }},
        rpcFaults},
       {{.name = "myUiLanguage",
         .method = "GET",
         .path = "/rest/v1/user_preferences",
         .call = [&] { return talvaris::testing::discard(adapter->myUiLanguage()); }},
        talvaris::testing::passThroughFaultsWithoutRows()},
       {{.name = "saveMyUiLanguage",
         .method = "POST",
         .path = "/rest/v1/user_preferences",
         .call = [&] { return talvaris::testing::discard(adapter->saveMyUiLanguage("pl")); }},
        talvaris::testing::passThroughFaultsWithoutRows()}});
  // The result's file through the results function, once its descriptor is read.
  world.fake->onRpc("get_my_tool_result", [](const Json&, const auto&) {
    // Download needs this answer first. Without a result that lists artifact "a" it would stop
    // before its request to the results function, and the faults placed there would not be met.
    return Json{{"resultId", kId2},
                {"operationId", kId1},
                {"toolKey", "sample_tool"},
                {"artifacts", Json::array({descriptorJson("a", "part.step", "STEP DATA")})},
                {"provenance", Json::object()}};
  });
  // The code handed in depends on the operation: downloads and free runs report a mismatch,
  // whereas the archive matrix passes "tool.effect.archive_failed" to the same helper.
  const std::vector<talvaris::testing::StoreFaultCase> functionFaults =
      talvaris::testing::personalToolFunctionFaults("tool.capability.artifact_mismatch");

  talvaris::testing::runStoreFaultMatrix(world, {{{.name = "download",
                                                   .method = "POST",
                                                   .path = "/functions/v1/personal-tool-results",
                                                   .call =
                                                       [&] {
                                                         return talvaris::testing::discard(adapter->download(
                                                             toolResultId(kId2), toolArtifactId("a")));
                                                       }},
                                                  functionFaults}});
  // A free tool's run goes through the products function.
  setPolicy("public_free");
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "start free",
                .method = "POST",
                .path = "/functions/v1/tool-products",
                .call = [&] { return talvaris::testing::discard(adapter->start(requestOf(kId3))); }},
               functionFaults}});
}

// --- the host services ---

class PersonalToolServicesTest : public PersonalToolsAdapterTest {
 protected:
  // The identity directory belongs to the contract tool, so it needs an adapter that holds
  // "contracts_b2b". The base fixture's adapter stays without it and shows the refusal. Both share
  // one client and one session port, so a single signIn serves the two.
  PersonalToolServicesTest() {
    contracts = std::make_shared<testing::ControlledTool>(
        testing::testManifest("contracts_b2b", {ToolAccessMode::signedIn}));
    withContracts = TalvarisPersonalToolsAdapter::create(
        world.client, session, {{tool->manifest().key(), tool}, {contracts->manifest().key(), contracts}});
  }

  // The context takes the token that is current at the moment of the call. Assigning a new object
  // to `token` therefore affects contexts made later, while a call in flight keeps its own. The
  // default request id, kId3, is the one that shows up in requests which send the run's id.
  ToolRunContext contextOf(std::string requestId = kId3) {
    return ToolRunContext{.requestId = std::move(requestId), .cancellation = token};
  }

  // A row of the history page as the backend lists it. With the default the manifest is null,
  // which the history service has to turn into an empty artifact list.
  Json historyRow(const std::string& id, const std::string& toolKey, Json manifest = nullptr) {
    return Json{{"resultId", id},
                {"toolKey", toolKey},
                {"productVersion", "2.1.2"},
                {"createdAt", "2026-12-01T10:00:00Z"},
                {"revoked", false},
                {"manifest", std::move(manifest)}};
  }

  // The result is kId2 of operation kId1 in each case; only the artifacts and the owning tool
  // vary, the latter to present a result of another tool.
  void answerResult(Json artifacts, std::string toolKey = "sample_tool") {
    world.fake->onRpc("get_my_tool_result", [artifacts, toolKey](const Json&, const auto&) {
      return Json{{"resultId", kId2},          {"operationId", kId1},    {"toolKey", toolKey},
                  {"productVersion", "2.1.2"}, {"artifacts", artifacts}, {"provenance", Json::object()}};
    });
  }

  std::shared_ptr<testing::ControlledTool> contracts;
  std::shared_ptr<TalvarisPersonalToolsAdapter> withContracts;
  std::shared_ptr<ToolCancellationToken> token = std::make_shared<ToolCancellationToken>();
  std::shared_ptr<testing::RecordingExportPort> exporter = std::make_shared<testing::RecordingExportPort>();
};

// The service accepts a fixed set of keys for each operation and translates them into RPC
// parameters. A request with a key that does not belong to its operation is refused before a call
// is made, which the empty RPC name in those rows checks.
TEST_F(PersonalToolServicesTest, IdentityDirectoryTable) {
  Json lastParams;
  std::string lastRpc;
  const auto answer = [&](const std::string& name) {
    // `name` is copied because it is a parameter that is gone when the handler runs; the two
    // recording variables are taken by reference so that the loop can clear and read them.
    world.fake->onRpc(name, [&, name](const Json& params, const auto&) {
      lastRpc = name;
      lastParams = params;
      return Json{{"items", Json::array()}};
    });
  };
  answer("find_my_tool_party_imports");
  answer("capture_my_tool_party_snapshot");
  struct Case {
    const char* name;
    Json request;
    std::string failure;  // "" when it succeeds
    const char* rpc = "";
    Json params = nullptr;
  };
  // Two translations are easy to miss. A find without a cursor sends after_id_input as an explicit
  // null, not as a missing key. A capture sends a request id that is not in the request at all: it
  // is kId3, taken from the run's context.
  const Case cases[] = {
      {"find with a query and a cursor", Json{{"operation", "find"}, {"query", "Kło"}, {"afterId", kId1}}, "",
       "find_my_tool_party_imports", Json{{"query_input", "Kło"}, {"after_id_input", kId1}}},
      {"find without a cursor", Json{{"operation", "find"}, {"query", "a"}}, "", "find_my_tool_party_imports",
       Json{{"query_input", "a"}, {"after_id_input", nullptr}}},
      {"capture with the run's request id",
       Json{{"operation", "capture"}, {"partyId", kId1}, {"revision", 4}}, "",
       "capture_my_tool_party_snapshot",
       Json{{"party_id_input", kId1}, {"expected_revision_input", 4}, {"request_id_input", kId3}}},
      {"find with another key", Json{{"operation", "find"}, {"query", "a"}, {"limit", 5}},
       "contracts.identity_unavailable"},
      {"capture with a find key", Json{{"operation", "capture"}, {"partyId", kId1}, {"query", "a"}},
       "contracts.identity_unavailable"},
      {"an unknown operation", Json{{"operation", "delete"}}, "contracts.identity_unavailable"},
      {"no operation", Json::object(), "contracts.identity_unavailable"},
  };
  signIn();
  const auto service = withContracts->identityDirectoryService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row; otherwise a refused request would seem to have called the RPC of the
    // row before it.
    lastRpc.clear();
    lastParams = nullptr;
    EXPECT_EQ(settledFailure(world, service->invoke(c.request, contextOf())), c.failure);
    EXPECT_EQ(lastRpc, c.rpc);
    if (c.failure.empty()) EXPECT_EQ(lastParams, c.params);
  }
  // The contract tool missing from the adapter.
  EXPECT_EQ(settledFailure(world, adapter->identityDirectoryService()->invoke(cases[0].request, contextOf())),
            "contracts.identity_unavailable");
}

TEST_F(PersonalToolServicesTest, IdentityDirectoryRefusalsSessionsAndCancellation) {
  const Json find{{"operation", "find"}, {"query", "a"}};
  const auto service = withContracts->identityDirectoryService();
  // Asked before anyone signs in. The session code comes through as it is and is not turned into
  // one of the directory's own codes.
  EXPECT_EQ(settledFailure(world, service->invoke(find, contextOf())), "tool.unavailable.session");
  signIn();
  struct Case {
    const char* name;
    std::string code;
    std::string expected;
  };
  // Only the conflict code 40001 tells the caller that the party changed in the meantime; the two
  // other refusals both become "contracts.identity_unavailable".
  for (const Case& c : {Case{"changed party", "40001", "contracts.identity_changed"},
                        Case{"refused", "42501", "contracts.identity_unavailable"},
                        Case{"bad input", "22023", "contracts.identity_unavailable"}}) {
    SCOPED_TRACE(c.name);
    // The return type is written out because the body only throws: the compiler would otherwise
    // deduce void, which does not fit a handler that returns JSON.
    world.fake->onRpc("capture_my_tool_party_snapshot", [code = c.code](const Json&, const auto&) -> Json {
      throw kit::backend::BackendError(400, code, "refused");
    });
    EXPECT_EQ(settledFailure(world,
                             service->invoke(Json{{"operation", "capture"}, {"partyId", kId1}}, contextOf())),
              c.expected);
  }
  // A token set while the call runs: its answer is dropped.
  world.fake->onRpc("find_my_tool_party_imports", [this](const Json&, const auto&) {
    // Cancels after the request has reached the backend, so the answer does arrive and is then
    // dropped.
    token->cancel();
    return Json{{"items", Json::array()}};
  });
  EXPECT_EQ(settledFailure(world, service->invoke(find, contextOf())), "ToolExecutionCancelled");
  // The token stays set, so a second call with it ends as cancelled too. A new run needs a new
  // token.
  EXPECT_EQ(settledFailure(world, service->invoke(find, contextOf())), "ToolExecutionCancelled");
}

// Asking for the status works without a user and reports signedIn false, while listing needs a
// session. No export port is given, since neither operation saves a file.
TEST_F(PersonalToolServicesTest, HistoryStatusAndListPages) {
  const auto history = adapter->resultHistoryService(ToolKey("sample_tool"), nullptr);
  EXPECT_EQ(settledValue(world, history->invoke(Json{{"operation", "status"}}, contextOf())),
            (Json{{"signedIn", false}}));
  EXPECT_EQ(settledFailure(world, history->invoke(Json{{"operation", "list"}}, contextOf())),
            "tool.unavailable.session");
  signIn();
  EXPECT_EQ(settledValue(world, history->invoke(Json{{"operation", "status"}}, contextOf())),
            (Json{{"signedIn", true}}));

  Json page = Json::array();
  Json lastBefore;
  world.fake->onRpc("get_my_tool_results", [&](const Json& params, const auto&) {
    lastBefore = params["before_id_input"];
    return page;
  });
  // 50 rows, none of this tool: no items, but a cursor at the page's last row.
  kit::JsonArrayBuilder others;
  // Ids run from r-0 to r-49, a full page of 50 rows that belong to another tool.
  for (int i = 0; i < 50; ++i) others.push(historyRow("r-" + std::to_string(i), "other_tool"));
  page = others.build();
  const Json full =
      settledValue(world, history->invoke(Json{{"operation", "list"}, {"beforeId", kId1}}, contextOf()));
  EXPECT_EQ(full["items"], Json::array());
  // The cursor comes from the last row of the page as the backend sent it, before rows of other
  // tools are left out. Taken from the filtered list it would be missing here, and the caller
  // would stop although older results may follow.
  EXPECT_EQ(full["nextCursor"], Json("r-49"));
  EXPECT_EQ(lastBefore, Json(kId1));

  page = Json::array(
      {historyRow(kId1, "sample_tool", Json{{"artifacts", Json::array({Json{{"artifactId", "a"}}})}}),
       historyRow(kId2, "other_tool"), historyRow(kId3, "sample_tool")});
  // A beforeId of null counts as no cursor and is accepted, unlike the empty and blank texts
  // further down. The page has three rows, one of them another tool's: two items remain, and a
  // page this short yields no next cursor.
  const Json some =
      settledValue(world, history->invoke(Json{{"operation", "list"}, {"beforeId", nullptr}}, contextOf()));
  ASSERT_EQ(some["items"].elements().size(), 2u);
  EXPECT_EQ(some["items"][0]["artifacts"][0]["artifactId"], Json("a"));
  EXPECT_EQ(some["items"][1]["artifacts"], Json::array());
  EXPECT_EQ(some["items"][1]["productVersion"], Json("2.1.2"));
  EXPECT_TRUE(some["nextCursor"].isNull());
  EXPECT_TRUE(lastBefore.isNull());

  // An unknown key, a cursor that is a number, two cursors without visible text, and an unknown
  // operation. They are refused as bad requests, so a wrong cursor cannot quietly start again at
  // the first page.
  for (const Json& bad :
       {Json{{"operation", "list"}, {"limit", 5}}, Json{{"operation", "list"}, {"beforeId", 7}},
        Json{{"operation", "list"}, {"beforeId", ""}}, Json{{"operation", "list"}, {"beforeId", " \t"}},
        Json{{"operation", "erase"}}}) {
    SCOPED_TRACE(kit::json::compact(bad));
    EXPECT_EQ(settledFailure(world, history->invoke(bad, contextOf())), "tool.capability.invalid_request");
  }
}

// Retaining takes a run result in its JSON form and answers with the id it is kept under.
// `alreadyDurable` tells the two ways apart: true when the backend had the result, false when its
// files were uploaded now.
TEST_F(PersonalToolServicesTest, HistoryRetainTable) {
  signIn();
  const auto history = adapter->resultHistoryService(ToolKey("sample_tool"), nullptr);
  const auto resultJson = [](Json payload, std::string toolKey = "sample_tool") {
    return Json{{"toolKey", std::move(toolKey)},
                {"productVersion", "1.0.0"},
                {"contractVersion", 1},
                {"inputSchema", Json{{"id", "sample_tool.input"}, {"version", 1}}},
                {"outputSchema", Json{{"id", "sample_tool.output"}, {"version", 1}}},
                {"runId", "sample_tool-1-1"},
                {"payload", std::move(payload)}};
  };
  // The three keys that a retain request consists of; the rows below take one away or add one.
  const auto retain = [&](Json result) {
    return Json{{"operation", "retain"}, {"result", std::move(result)}, {"requestId", kId3}};
  };
  // Echoes whatever result id is asked for but names kId1 as its operation. A payload that pairs
  // kId2 with operation kId3 therefore contradicts the backend's record and is refused.
  world.fake->onRpc("get_my_tool_result", [](const Json& params, const auto&) {
    return Json{{"resultId", params["result_id_input"]},
                {"operationId", kId1},
                {"toolKey", "sample_tool"},
                {"artifacts", Json::array()}};
  });
  int uploads = 0;
  world.fake->onFunction("personal-tool-results", [&](const kit::http::Request&, const auto&) {
    ++uploads;
    return FakeBackend::jsonResponse(200, Json{{"resultId", kKeptFree}});
  });
  struct Case {
    const char* name;
    Json request;
    std::string failure;
    Json reply = nullptr;
  };
  Json extraKey = retain(resultJson(Json{{"resultId", kId2}}));
  extraKey = kit::JsonObjectBuilder()
                 .set("operation", "retain")
                 .set("result", extraKey["result"])
                 .set("requestId", kId3)
                 .set("note", "x")
                 .build();
  const Case cases[] = {
      {"no result id in the payload", retain(resultJson(Json{{"operationId", kId1}})),
       "tool.effect.archive_failed"},
      {"a fourth key", extraKey, "tool.effect.archive_failed"},
      {"no request id", Json{{"operation", "retain"}, {"result", resultJson(Json::object())}, {"x", 1}},
       "tool.effect.archive_failed"},
      {"a result of another tool", retain(resultJson(Json{{"resultId", kId2}}, "other_tool")),
       "tool.effect.archive_failed"},
      {"a paid result already kept", retain(resultJson(Json{{"resultId", kId2}, {"operationId", kId1}})), "",
       Json{{"resultId", kId2}, {"state", "saved"}, {"alreadyDurable", true}}},
      {"a server result of another operation",
       retain(resultJson(Json{{"resultId", kId2}, {"operationId", kId3}})), "tool.effect.archive_failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settledFailure(world, history->invoke(c.request, contextOf())), c.failure);
    // A row that succeeds is sent a second time and has to give the same answer again, so
    // repeating a retain does no harm.
    if (c.failure.empty()) EXPECT_EQ(settledValue(world, history->invoke(c.request, contextOf())), c.reply);
  }
  EXPECT_EQ(uploads, 0);

  // A free run of this session is uploaded.
  setPolicy("account_free");
  answerFree([](const Json& body) {
    return freeReply(std::string(body["request"]["requestId"].asString()),
                     Json::array({fileOf("a", "a.bin", "x")}));
  });
  // Puts kId1 into the session's cache. The RPC above would confirm that id as well, so the reply
  // with alreadyDurable false and the single upload show that the cache is asked first.
  settledValue(world, adapter->start(requestOf(kId1)));
  EXPECT_EQ(
      settledValue(world, history->invoke(retain(resultJson(Json{{"resultId", kId1}, {"operationId", kId1}})),
                                          contextOf())),
      (Json{{"resultId", kKeptFree}, {"state", "saved"}, {"alreadyDurable", false}}));
  EXPECT_EQ(uploads, 1);
}

// "get" opens the specification stored with a result, and "download" hands one of its files to the
// export port. Both read the result first and accept it only when it belongs to the service's own
// tool.
TEST_F(PersonalToolServicesTest, HistoryGetAndDownloadTable) {
  signIn();
  const std::string spec = R"({"thickness":"2.0"})";
  // Hash and length come from the 19 bytes of `spec`, so the file served below passes the download
  // check and the rows can fail for their own reasons.
  const Json specFile = Json{{"artifactId", "spec"},
                             {"safeFileName", "specification.json"},
                             {"mimeType", "application/json"},
                             {"sha256", kit::sha256Hex(std::string_view(spec))},
                             {"byteLength", static_cast<std::int64_t>(spec.size())}};
  Json tooBig = specFile;
  // Declares 4194305 bytes, one more than 4 MiB (4 x 1024 x 1024 = 4194304), to step just over the
  // limit for a specification.
  tooBig = kit::JsonObjectBuilder()
               .set("artifactId", "spec")
               .set("safeFileName", "specification.json")
               .set("mimeType", "application/json")
               .set("sha256", specFile["sha256"])
               .set("byteLength", 4194305)
               .build();
  std::string served = spec;
  world.fake->onFunction("personal-tool-results",
                         [&](const kit::http::Request&, const auto&) { return bytesResponse(served); });
  const auto withPort = adapter->resultHistoryService(ToolKey("sample_tool"), exporter);
  const auto withoutPort = adapter->resultHistoryService(ToolKey("sample_tool"), nullptr);
  const Json get{{"operation", "get"}, {"resultId", kId2}};
  const Json download{{"operation", "download"}, {"resultId", kId2}, {"artifactId", "spec"}};
  struct Case {
    const char* name;
    Json artifacts;
    std::shared_ptr<ToolExternalServicePort> service;
    Json request;
    std::string failure;
    std::string toolKey = "sample_tool";
  };
  // Three kinds of refusal are kept apart. A request of the wrong shape is invalid; a result
  // without exactly one usable specification is a mismatch; another tool's result, an unknown
  // artifact or a missing export port is unavailable.
  const Case cases[] = {
      {"get: one specification", Json::array({specFile}), withoutPort, get, ""},
      {"get: two specifications", Json::array({specFile, specFile}), withoutPort, get,
       "tool.capability.artifact_mismatch"},
      {"get: one over 4 MiB", Json::array({tooBig}), withoutPort, get, "tool.capability.artifact_mismatch"},
      {"get: none", Json::array({descriptorJson("a", "part.dxf", "x")}), withoutPort, get,
       "tool.capability.artifact_mismatch"},
      {"get: another key", Json::array({specFile}), withoutPort,
       Json{{"operation", "get"}, {"resultId", kId2}, {"x", 1}}, "tool.capability.invalid_request"},
      {"get: no result id", Json::array({specFile}), withoutPort, Json{{"operation", "get"}},
       "tool.capability.invalid_request"},
      {"get: a blank result id", Json::array({specFile}), withoutPort,
       Json{{"operation", "get"}, {"resultId", " "}}, "tool.capability.invalid_request"},
      {"download: a result id that is no UUID", Json::array({specFile}), withPort,
       Json{{"operation", "download"}, {"resultId", "result-2"}, {"artifactId", "spec"}},
       "tool.capability.invalid_request"},
      {"get: another tool's result", Json::array({specFile}), withoutPort, get, "tool.capability.unavailable",
       "other_tool"},
      {"download: saved through the port", Json::array({specFile}), withPort, download, ""},
      {"download: no export port", Json::array({specFile}), withoutPort, download,
       "tool.capability.unavailable"},
      {"download: an unknown artifact", Json::array({specFile}), withPort,
       Json{{"operation", "download"}, {"resultId", kId2}, {"artifactId", "nope"}},
       "tool.capability.unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerResult(c.artifacts, c.toolKey);
    EXPECT_EQ(settledFailure(world, c.service->invoke(c.request, contextOf())), c.failure);
  }
  // Set again because each row of the loop replaced the result's answer.
  answerResult(Json::array({specFile}));
  const Json opened = settledValue(world, withoutPort->invoke(get, contextOf()));
  // The specification is returned as a parsed JSON value and not as text, and "2.0" stays the
  // string it was in the file, so its trailing zero is not lost.
  EXPECT_EQ(opened["specification"], (Json{{"thickness", "2.0"}}));
  EXPECT_EQ(opened["productVersion"], Json("2.1.2"));
  // The loop has already saved this file once through the same port, so the record is emptied
  // before counting what the next call saves.
  exporter->saved.clear();
  const Json saved = settledValue(world, withPort->invoke(download, contextOf()));
  // The caller gets the file's name and hash but not its bytes, which go to the export port.
  EXPECT_EQ(saved, (Json{{"safeFileName", "specification.json"},
                         {"sha256", kit::sha256Hex(std::string_view(spec))}}));
  EXPECT_EQ(exporter->saved, std::vector<std::string>{"specification.json"});
  // The file is not JSON: the specification cannot be opened.
  served = "[1,2,3,4,5,6]";
  // Hash and length are computed from the new bytes, so the download itself is accepted. What is
  // refused is the content: an array of six numbers where a specification has to be an object.
  answerResult(Json::array({kit::JsonObjectBuilder()
                                .set("artifactId", "spec")
                                .set("safeFileName", "specification.json")
                                .set("mimeType", "application/json")
                                .set("sha256", kit::sha256Hex(std::string_view(served)))
                                .set("byteLength", static_cast<std::int64_t>(served.size()))
                                .build()}));
  EXPECT_EQ(settledFailure(world, withoutPort->invoke(get, contextOf())),
            "tool.capability.artifact_mismatch");
  // A changed session while the result is read.
  world.fake->onRpc("get_my_tool_result", [this](const Json&, const auto&) -> Json {
    // The session changes while the result is being read. The empty object returned next could not
    // pass as a result either, yet the session code is what the caller sees, so the session is
    // checked before the reply is interpreted.
    session->signIn(kUser, 9);
    return Json::object();
  });
  EXPECT_EQ(settledFailure(world, withoutPort->invoke(get, contextOf())), "tool.unavailable.session_changed");
}

// An engine can refuse inside a successful HTTP reply by answering "ok": false. Its code is passed
// on when it is well formed; otherwise, be it upper-case, missing or a number, the caller gets
// "tool.run.failed".
TEST_F(PersonalToolServicesTest, DomainRepliesTable) {
  Json lastBody;
  Json reply;
  world.fake->onFunction("tool-products", [&](const kit::http::Request& request, const auto&) {
    lastGuestHeader = request.headers.get("x-talvaris-guest-id").value_or("");
    lastBody = kit::json::parseStrict(request.body, "body");
    return FakeBackend::jsonResponse(200, reply);
  });
  struct Case {
    const char* name;
    Json reply;
    std::string failure;
  };
  const Case cases[] = {
      {"refused with a well-formed code", Json{{"ok", false}, {"code", "sheet.bend_radius_too_small"}},
       "sheet.bend_radius_too_small"},
      {"refused with an upper-case code", Json{{"ok", false}, {"code", "Sheet.bad"}}, "tool.run.failed"},
      {"refused without a code", Json{{"ok", false}}, "tool.run.failed"},
      {"refused with a number as code", Json{{"ok", false}, {"code", 7}}, "tool.run.failed"},
      {"answered", Json{{"ok", true}, {"solution", Json{{"bends", 3}}}}, ""},
  };
  // No one is signed in: engine calls are open to guests and carry the guest id in their header,
  // which is checked after the loop.
  const auto fixed = adapter->domainService(ToolKey("sample_tool"), "2.1.2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reply = c.reply;
    const auto call = fixed->invoke(Json{{"op", "solve"}}, contextOf());
    EXPECT_EQ(settledFailure(world, call), c.failure);
    // On success the caller gets the engine's whole reply, including its "ok" field, and not just
    // the solution inside it.
    if (c.failure.empty()) EXPECT_EQ(call.value(), c.reply);
  }
  EXPECT_EQ(
      lastBody,
      (Json{{"toolKey", "sample_tool"}, {"productVersion", "2.1.2"}, {"request", Json{{"op", "solve"}}}}));
  EXPECT_TRUE(isToolUuid(lastGuestHeader));
  // Without a fixed version the tool's own goes; a tool the adapter does not hold sends null.
  settledValue(
      world,
      adapter->domainService(ToolKey("sample_tool"), std::nullopt)->invoke(Json::object(), contextOf()));
  EXPECT_EQ(lastBody["productVersion"], Json(tool->manifest().productVersion()));
  settledValue(
      world,
      adapter->domainService(ToolKey("unknown_tool"), std::nullopt)->invoke(Json::object(), contextOf()));
  EXPECT_TRUE(lastBody["productVersion"].isNull());
}

// Covers the three moments at which a run can be cancelled: before the request, while it is held,
// and as its reply comes in.
TEST_F(PersonalToolServicesTest, CancellingADomainCallAbortsItWithinAPoll) {
  const auto service = adapter->domainService(ToolKey("sample_tool"), std::nullopt);
  token->cancel();
  EXPECT_EQ(settledFailure(world, service->invoke(Json::object(), contextOf())), "ToolExecutionCancelled");
  // With the token set beforehand the engine is not asked at all, so no work is started for a run
  // that nobody waits for.
  EXPECT_TRUE(world.fake->callsTo("POST", "/functions/v1/tool-products").empty());

  // In flight: the call is held until the token is seen at the next 100 ms poll.
  token = std::make_shared<ToolCancellationToken>();
  // The injected time-out keeps the request open without an answer, which gives the test a call in
  // flight to cancel.
  world.fake->inject("POST", "/functions/v1/tool-products",
                     kit::backend::testing::InjectedFailure::timeout());
  const auto held = service->invoke(Json::object(), contextOf());
  // 250 ms cover the polls at 100 and 200 ms. Both find the token unset, so the call has to be
  // still open afterwards; a poll that ended it by itself would show here.
  world.loop.advance(std::chrono::milliseconds(250));
  world.loop.runUntilIdle();
  ASSERT_FALSE(held.isReady());
  token->cancel();
  // Cancelled at 250 ms, the call is seen by the poll at 300 ms, which lies within this step to
  // 350 ms. The call ends then, well before the request would have timed out.
  world.loop.advance(std::chrono::milliseconds(100));
  world.loop.runUntilIdle();
  ASSERT_TRUE(held.isReady());
  EXPECT_EQ(failureText(held), "ToolExecutionCancelled");

  // Set just as the reply arrives: the reply is dropped.
  token = std::make_shared<ToolCancellationToken>();
  world.fake->onFunction("tool-products", [this](const kit::http::Request&, const auto&) {
    token->cancel();
    return FakeBackend::jsonResponse(200, Json{{"ok", true}});
  });
  EXPECT_EQ(settledFailure(world, service->invoke(Json::object(), contextOf())), "ToolExecutionCancelled");
}

// Puts the same faults on the three services, which differ in what they make of them: the identity
// directory has its own two codes, while history and engine calls report the adapter's tool
// failure codes.
TEST_F(PersonalToolServicesTest, FaultMatrixOverTheServices) {
  signIn();
  using talvaris::testing::FaultOutcome;
  using talvaris::testing::StoreFault;
  // Builds an expected outcome out of a failure text and shows the text received when they differ.
  // `expected` is copied into the check, which runs long after this call has returned.
  const auto code = [](std::string expected) {
    return FaultOutcome::matches([expected](std::exception_ptr error, StoreFault) {
      const std::string got = failureText(error);
      if (got == expected) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "got " << got;
    });
  };
  // The identity directory turns every refusal into its own codes; transport errors pass.
  const std::vector<talvaris::testing::StoreFaultCase> identityFaults{
      {StoreFault::timeout, FaultOutcome::passesUnchanged()},
      {StoreFault::serverError, code("contracts.identity_unavailable")},
      {StoreFault::malformedJson, FaultOutcome::formatError()},
      {StoreFault::insufficientPrivilege, code("contracts.identity_unavailable")},
      {StoreFault::jwtExpired, code("contracts.identity_unavailable")},
      {StoreFault::serializationFailure, code("contracts.identity_changed")},
      {StoreFault::invalidParameter, code("contracts.identity_unavailable")},
  };
  // Through the adapter's call wrapper every failure is a tool failure code.
  const std::vector<talvaris::testing::StoreFaultCase> wrapped = talvaris::testing::personalToolRpcFaults();
  world.fake->onRpc("find_my_tool_party_imports", [](const Json&, const auto&) {
    return Json{{"items", Json::array()}};
  });
  world.fake->onRpc("capture_my_tool_party_snapshot", [](const Json&, const auto&) {
    return Json{{"snapshot", Json::object()}};
  });
  world.fake->onRpc("get_my_tool_results", [](const Json&, const auto&) { return Json::array(); });
  world.fake->onFunction("tool-products", [](const kit::http::Request&, const auto&) {
    return FakeBackend::jsonResponse(200, Json{{"ok", true}});
  });
  const auto identity = withContracts->identityDirectoryService();
  const auto history = adapter->resultHistoryService(ToolKey("sample_tool"), nullptr);
  const auto domain = adapter->domainService(ToolKey("sample_tool"), std::nullopt);
  // A POST to `path` asking `service` for `input`.
  const auto posted = [&](std::string name, std::string path, const auto& service, Json input) {
    // Service and input are copied into the closure, since both are parameters that are gone by
    // the time the matrix makes its calls. The context is built inside it, so each call gets one
    // of its own.
    return talvaris::testing::StoreCall{
        .name = std::move(name), .method = "POST", .path = std::move(path), .call = [&, service, input] {
          return talvaris::testing::discard(service->invoke(input, contextOf()));
        }};
  };
  // History is listed with and without a cursor, and "get" uses a real UUID: with a malformed id
  // it would be refused as a bad request and would not reach the RPC that the fault sits on.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{posted("identity find", "/rest/v1/rpc/find_my_tool_party_imports", identity,
               Json{{"operation", "find"}}),
        identityFaults},
       {posted("identity capture", "/rest/v1/rpc/capture_my_tool_party_snapshot", identity,
               Json{{"operation", "capture"}, {"partyId", kId1}, {"revision", 4}}),
        identityFaults},
       {posted("history list", "/rest/v1/rpc/get_my_tool_results", history, Json{{"operation", "list"}}),
        wrapped},
       {posted("history more", "/rest/v1/rpc/get_my_tool_results", history,
               Json{{"operation", "list"}, {"beforeId", kId1}}),
        wrapped},
       {posted("history get", "/rest/v1/rpc/get_my_tool_result", history,
               Json{{"operation", "get"}, {"resultId", kId2}}),
        wrapped},
       {posted("domain", "/functions/v1/tool-products", domain, Json::object()),
        // An expired session answers 401 there; a conflict has no meaning for an engine call.
        talvaris::testing::withOutcomes(
            wrapped,
            {{StoreFault::jwtExpired, talvaris::testing::personalToolFailure("tool.unavailable.session")},
             {StoreFault::serializationFailure,
              talvaris::testing::personalToolFailure("tool.service.unavailable")}})}});
}

}  // namespace
}  // namespace talvaris
