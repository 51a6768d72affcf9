// The tools area on the wire, driven by the personal tools adapter the application uses: a guest's free run
// (the guest id only counted, never access), the owner's operation delivered, read, downloaded, resumed by
// its request id and cancelled, the history's archive, and who is refused what.
#include <gtest/gtest.h>

#include <set>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/text/uuid_text.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/areas/photo_engine.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/testing/test_world.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Sent by hand in the x-talvaris-guest-id header of raw calls. Stored rows of the same guest carry
// it behind the prefix "guest:", as in the draft seeded for the engine test.
constexpr const char* kGuestId = "9c0d1e2f-3a4b-4c5d-8e6f-7a8b9c0d1e2f";
// The request id of a start also becomes the operation's id, so a test can find the stored row,
// read it and cancel it by this constant without taking an id from the receipt.
constexpr const char* kRequest1 = "b1111111-1111-4111-8111-111111111111";
// For a second run that must not count as a repeat of the first: under the same request id a start
// resumes the earlier operation.
constexpr const char* kRequest2 = "b2222222-2222-4222-8222-222222222222";

// The backend, client and loop come from TestWorld; this adds the tools side and an adapter that
// talks to the installed areas through the client. Its call helpers run the loop until idle before
// they look at an answer, so a test reads as straight-line code.
struct ToolsAreaWorld : talvaris::testing::TestWorld {
  ToolsAreaWorld() {
    // The areas go in first, before the adapter exists and before anyone signs in. Commerce stands
    // beside tools because the paid cases read the wallet through the same adapter.
    installLocalAreas(*backend, {"accounts", "tools", "personal_commerce"});
    // Both manifests admit guests and signed-in people alike, so when the report is refused to a
    // guest and the stats are not, the difference comes from the backend's execution policy and
    // not from the manifest.
    for (const char* key : {"demo_text_stats", "demo_text_report"}) {
      auto tool = std::make_shared<talvaris::testing::ControlledTool>(
          talvaris::testing::testManifest(key, {ToolAccessMode::anonymous, ToolAccessMode::signedIn}));
      tools.emplace(tool->manifest().key(), tool);
    }
    // Created last, when the map already holds both tools.
    adapter = TalvarisPersonalToolsAdapter::create(client, session, tools);
  }
  // Signs the person in on two sides: the client's session, which the backend checks, and the
  // session port, which the adapter reads. Both arguments must name the same person, or the two
  // sides disagree about who is calling. The revision grows with each sign-in, starting at 1.
  void signIn(const char* who, const char* id) {
    signInAs(*backend, *client, loop, who);
    session->signIn(id, ++revision);
  }
  // Equal arguments give an equal request, hash included, which the resume tests rely on. Changing
  // just the text keeps the request id but changes the hash, and that is how a test provokes the
  // refusal of a reused id.
  ToolCapabilityRequest requestOf(const char* toolKey, const std::string& requestId,
                                  const std::string& text) {
    // Kept in a variable because the hash and the request must be made from the same input.
    const Json input{{"text", text}};
    // Both demo tools share the capability "text.stats"; the schema id follows the tool, so
    // "demo_text_report" sends "demo_text_report.input".
    return ToolCapabilityRequest({.toolKey = ToolKey(toolKey),
                                  .capabilityId = ToolCapabilityId("text.stats"),
                                  .productVersion = "1.0.0",
                                  .inputSchemaId = std::string(toolKey) + ".input",
                                  .inputSchemaVersion = 1,
                                  .requestId = requestId,
                                  .inputHash = toolInputHash(input),
                                  .expectedDraftRevision = 0,
                                  .input = input});
  }
  // For calls that should succeed: it runs the loop, checks that the answer has arrived and hands
  // out its value.
  template <typename T>
  T settled(kit::Future<T> future) {
    loop.runUntilIdle();
    // An EXPECT because ASSERT macros need a function returning void. After a failure here the
    // helper still goes on to value().
    EXPECT_TRUE(future.isReady());
    return future.value();
  }
  // For calls whose failure matters: gives the tool failure code, or "none" when the call
  // succeeded. Since it drops the value, tests also use it to trigger a read or a cancellation for
  // its effect alone.
  template <typename T>
  std::string failureOf(kit::Future<T> future) {
    loop.runUntilIdle();
    return toolFailureOf(future);
  }
  // The answer of a raw call of a function: its status and the refusal's code.
  std::string invoke(const char* function, Json body, const char* guestId = nullptr) {
    // A raw call goes round the adapter, so the tests see the status and code the function itself
    // answers, before the adapter turns them into its own failures.
    kit::backend::FunctionInvokeOptions options;
    options.body = std::move(body);
    // Without a guest id the header is left out altogether, which is itself a tested case: the
    // free engine then answers 400.
    if (guestId) options.headers.set("x-talvaris-guest-id", guestId);
    auto answer = client->invoke(function, std::move(options));
    loop.runUntilIdle();
    if (!answer.isReady()) return "pending";
    // Stands for success in general; the status of a successful answer is not read.
    if (!answer.hasError()) return "200";
    try {
      std::rethrow_exception(answer.error());
    } catch (const kit::backend::FunctionError& e) {
      // Status and code in one string, such as "401 tool.unavailable.session", so one comparison
      // checks both.
      return std::to_string(e.status()) + " " + std::string(e.details()["code"].asString());
    } catch (const std::exception& e) {
      // An error of another kind comes back as its message, so the failing comparison shows what
      // happened.
      return e.what();
    }
  }
  // Unlike failureOf, success is the empty string here, and the code is the backend's own, such as
  // "42501". Errors that are not a BackendError are not caught and leave the helper.
  std::string rpcCode(const char* name, Json params) {
    auto answer = client->rpc(name, std::move(params));
    loop.runUntilIdle();
    if (!answer.isReady()) return "pending";
    if (!answer.hasError()) return "";
    try {
      std::rethrow_exception(answer.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    }
  }
  // The body of an archive call with a single file of two bytes, "{}". Apart from the request id
  // it is constant, so two calls with the same id are exact repeats, and the quota cases can count
  // on the file's size.
  Json archiveBody(const std::string& requestId) {
    return Json{{"action", "archive"},
                {"requestId", requestId},
                {"toolKey", "demo_text_stats"},
                {"productVersion", "1.0.0"},
                {"inputHash", toolInputHash(Json{{"text", "a"}})},
                {"files", Json::array({Json{{"artifactId", "archive_0"},
                                            {"safeFileName", "stats.json"},
                                            {"mimeType", "application/json"},
                                            {"bytesBase64", kit::base64Encode(std::string_view("{}"))}}})}};
  }

  // Shared with the adapter, so a later signIn reaches it. Until the first signIn the adapter acts
  // for a guest, which the guest tests depend on.
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  // Holds the two demo tools alone; the sheet test still starts "sheet_metal" through the same
  // adapter.
  TalvarisPersonalToolsAdapter::ToolsByKey tools;
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  // The number of the last sign-in; signIn raises it before use, so no two sign-ins in a world
  // share one.
  std::int64_t revision = 0;
};

// The file's bytes as text, for comparing with a literal or searching.
std::string bytesText(const ToolExportFile& file) {
  return std::string(file.bytes().begin(), file.bytes().end());
}

// One asset of a wallet the client reads: "available/reserved", "none" without it.
std::string assetOf(const Json& wallet, const char* key) {
  // The first entry with the key wins. "none" and "0/0" differ: the first means the wallet does
  // not list the asset, the second that it lists it with nothing left.
  for (const Json& asset : wallet["assets"].elements()) {
    if (asset["assetKey"] == Json(key))
      return std::to_string(asset["available"].asInt()) + "/" + std::to_string(asset["reserved"].asInt());
  }
  return "none";
}

// The reasons of the wallet's ledger entries of the operation on the asset, in order.
std::string movesOf(const Json& wallet, const char* operationId, const char* asset = "credits") {
  std::string moves;
  for (const Json& entry : wallet["ledger"].elements()) {
    // Both must match: other operations and the person's earlier entries stay out, and so do this
    // operation's moves on another asset. An empty result therefore means this operation never
    // touched the asset.
    if (entry["operationId"] != Json(operationId) || entry["assetKey"] != Json(asset)) continue;
    if (!moves.empty()) moves += " ";
    moves += std::string(entry["reason"].asString());
  }
  return moves;
}

// A paid operation holds its price from its start (a unit of the tool first, else its price in credits),
// consumes it on delivery and gives it back on cancellation or failure; with nothing to hold it is refused
// and nothing runs. The wallet the client reads moves with it.
TEST(ToolsArea, APaidOperationReservesConsumesAndReleasesItsPrice) {
  // One row is one whole life of a paid operation: the balance before, the start, the way it ends
  // and the wallet at each stage.
  struct Case {
    const char* name;
    const char* who;
    const char* id;
    std::int64_t credits;  // the person's credits before (-1: as seeded, with the owner's tool units)
    const char* ending;    // "deliver", "cancel" or "fail"
    const char* started;   // the start's failure, "none" when it runs
    const char* asset;     // the asset the case watches
    // The balance read straight after the start. For a refused start it is the untouched balance,
    // such as "4/0".
    const char* whileRunning;
    // Checked for started operations only, as is the field below; a refused case ends before
    // either is read.
    const char* after;
    const char* moves;
  };
  // The price is 5 credits: 40 becomes 35/5 while held, then 35/0 when consumed or 40/0 when
  // released. 5 and 4 sit on either side of the limit. The owner's tool units go from 7/2 to 7/1,
  // so one unit was consumed and the other reserved one belongs to something else.
  const Case cases[] = {
      {"credits, delivered", "member", demo::kMemberId, 40, "deliver", "none", "credits", "35/5", "35/0",
       "reserve consume"},
      {"credits, cancelled", "member", demo::kMemberId, 40, "cancel", "none", "credits", "35/5", "40/0",
       "reserve release"},
      {"credits, the run fails", "member", demo::kMemberId, 40, "fail", "none", "credits", "35/5", "40/0",
       "reserve release"},
      {"exactly the price", "member", demo::kMemberId, 5, "deliver", "none", "credits", "0/5", "0/0",
       "reserve consume"},
      {"less than the price", "member", demo::kMemberId, 4, "deliver", "tool.capability.access_required",
       "credits", "4/0", "4/0", ""},
      {"no credits", "member", demo::kMemberId, 0, "deliver", "tool.capability.access_required", "credits",
       "0/0", "0/0", ""},
      {"a unit of the tool first", "owner", demo::kOwnerId, -1, "deliver", "none", "demo_text_report", "7/2",
       "7/1", "reserve consume"},
      {"the unit, not the credits", "owner", demo::kOwnerId, -1, "deliver", "none", "credits", "240/0",
       "240/0", ""},
      {"the platform owner's exemption", "operator", demo::kPlatformOperatorId, -1, "deliver", "none",
       "credits", "0/0", "0/0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since they share kRequest1: in a common world the second start
    // would meet the first case's operation.
    ToolsAreaWorld world;
    // Set before the start, which takes its hold from this balance; a case with -1 keeps what the
    // seed gives.
    if (c.credits >= 0) setCredits(*world.backend, c.id, c.credits);
    world.signIn(c.who, c.id);
    // Waits for the start alone. The operation is then still running, because the delivery happens
    // on the next read.
    const std::string started =
        world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "a b")));
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(assetOf(world.settled(world.adapter->wallet()), c.asset), c.whileRunning);
    if (started != "none") {
      EXPECT_EQ(world.backend->rows("tool_operations").size(), 0u);  // nothing runs
      // Without an operation there is nothing to read, cancel or charge.
      continue;
    }
    // Revision 0 is the state right after the start; the single step to an end makes it 1.
    expectColumns(
        storedRow(*world.backend, "tool_operations", kRequest1),
        {{"owner_id", c.id}, {"tool_key", "demo_text_report"}, {"status", "running"}, {"revision", 0}});
    // The price is already held when the stored input is changed, so this failure has something to
    // give back. A bad input sent with the start would be refused there instead.
    if (std::string_view(c.ending) == "fail") {
      // The stored input no longer computes: the run fails when it is next read.
      updateRows(
          *world.backend, "tool_operations", [](const Json&) { return true; },
          [](Json r) {
            return withColumn(std::move(r), "input", Json{{"text", 5}});
          });
    }
    // The first call after the start decides the ending: a read delivers or fails the run, so a
    // cancelling case must cancel before it reads anything.
    const std::string ended = std::string_view(c.ending) == "cancel"
                                  ? world.failureOf(world.adapter->cancel(toolOperationId(kRequest1)))
                                  : world.failureOf(world.adapter->getOperation(toolOperationId(kRequest1)));
    // The cancelling call itself succeeds and answers with a receipt; the failure code of a
    // cancelled run shows up on later reads.
    EXPECT_EQ(ended, std::string_view(c.ending) == "fail" ? "tool.run.failed" : "none");
    // Read again, the operation moves nothing more.
    (void)world.failureOf(world.adapter->getOperation(toolOperationId(kRequest1)));
    (void)world.failureOf(world.adapter->cancel(toolOperationId(kRequest1)));
    const std::string_view ending = c.ending;
    // Still revision 1 after the repeated read and cancel above, so those calls changed neither
    // the status nor the row's count of changes.
    expectColumns(storedRow(*world.backend, "tool_operations", kRequest1),
                  {{"owner_id", c.id},
                   {"status", ending == "deliver"  ? "delivered"
                              : ending == "cancel" ? "released"
                                                   : "failed"},
                   {"revision", 1}});
    // Read after the repeated calls on purpose: a price consumed or released twice would show in
    // the balance and as an extra reason in the moves.
    const Json wallet = world.settled(world.adapter->wallet());
    EXPECT_EQ(assetOf(wallet, c.asset), c.after);
    EXPECT_EQ(movesOf(wallet, kRequest1, c.asset), c.moves);
  }
}

// Resuming an operation by its request id holds its price once.
// A paid start holds its price before its engine reads the input: without the credits it is refused as
// such, whatever the input; with them, an input the engine refuses is refused and nothing stays held.
TEST(ToolsArea, APaidStartHoldsItsPriceBeforeItsEngineRuns) {
  const Json input{{"text", 5}};  // the engine refuses it
  // The parameters are written out for a raw call because requestOf takes its text as a string and
  // cannot build an input whose text is a number.
  const Json start{{"tool_key_input", "demo_text_report"},
                   {"capability_key_input", "text.stats"},
                   {"product_version_input", "1.0.0"},
                   {"input_schema_id_input", "demo_text_report.input"},
                   {"input_schema_version_input", 1},
                   {"input_input", input},
                   {"input_hash_input", toolInputHash(input)},
                   {"expected_draft_revision_input", 0},
                   {"request_id_input", kRequest1}};
  struct Case {
    const char* name;
    std::int64_t credits;
    const char* code;
  };
  // The bad input is the same in both cases. With 4 credits, one below the price, the answer is
  // the access code 42501; with 40 it is 22023 for the input. That difference shows which check
  // comes first.
  for (const Case& c : {Case{"without the credits", 4, "42501"}, Case{"with the credits", 40, "22023"}}) {
    SCOPED_TRACE(c.name);
    ToolsAreaWorld world;
    setCredits(*world.backend, demo::kMemberId, c.credits);
    world.signIn("member", demo::kMemberId);
    EXPECT_EQ(world.rpcCode("start_my_tool_operation", start), c.code);
    // The balance is whole again in both cases, "4/0" and "40/0": the second took a hold on its
    // way to the engine, and it must not outlive the refusal.
    EXPECT_EQ(assetOf(world.settled(world.adapter->wallet()), "credits"), std::to_string(c.credits) + "/0");
    // The refused start leaves no row either, so there is no operation that a later read could try
    // to run.
    EXPECT_EQ(world.backend->rows("tool_operations").size(), 0u);
  }
}

// The personal history holds at most the person's records and bytes: an archive past either is refused
// with the quota's code, one within both is kept; a paid run's delivery keeps its own rule and is delivered
// (and charged) past them.
TEST(ToolsArea, AnArchivePastTheHistoryLimitsIsRefusedAPaidDeliveryIsNot) {
  constexpr const char* kQuota = "tool.history.quota_exceeded";
  // The limits are given as room above what the member already uses, so the cases do not depend on
  // how much that is.
  struct Case {
    const char* name;
    bool archive;  // else a paid run's delivery
    std::int64_t spareRecords;
    std::int64_t spareBytes;
    const char* answer;
  };
  // The archived file "{}" fits into exactly 2 spare bytes and is refused with 1. The delivery for
  // "a b" writes {"characters":3,"words":2,"lines":1}, 36 bytes, which is past the 10 spare bytes
  // of the last case and is still delivered.
  const Case cases[] = {
      {"an archive within both limits", true, 1, 2, "none"},
      {"an archive past the records", true, 0, 1000, kQuota},
      {"an archive past the bytes", true, 5, 1, kQuota},
      {"a delivery within both limits", false, 1, 1000, "none"},
      {"a delivery past the records", false, 0, 1000, "none"},
      {"a delivery past the bytes", false, 5, 10, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolsAreaWorld world;
    setCredits(*world.backend, demo::kMemberId, 40);
    // The member's two results so far (about 30 bytes), their limits a little above.
    world.signIn("member", demo::kMemberId);
    // Two different request ids, since a repeated one would be kept once. An ASSERT, because the
    // limits below are worked out from these results.
    for (const char* request :
         {"b3333333-3333-4333-8333-333333333333", "b4444444-4444-4444-8444-444444444444"})
      ASSERT_EQ(world.invoke("personal-tool-results", world.archiveBody(request)), "200");
    // The usage as the backend counts it, taken before the run under test; both the limits and the
    // final count are measured from it.
    const Json used = toolHistoryQuotaOf(*world.backend, demo::kMemberId);
    // Written after the two archives, so the tight limits apply only to the run under test.
    world.backend->setTable("tool_history_limits",
                            Json::array({Json{{"personId", demo::kMemberId},
                                              {"maxRecords", used["records"].asInt() + c.spareRecords},
                                              {"maxBytes", used["bytes"].asInt() + c.spareBytes},
                                              {"revision", 1}}}));
    std::string answer;
    if (c.archive) {
      answer = world.invoke("personal-tool-results", world.archiveBody(kRequest1));
      // Cuts the status off, so an archive's refusal compares with the adapter's bare codes. An
      // answer without a space, such as "pending", stays whole: find gives npos, and npos + 1
      // wraps to 0.
      answer = answer == "200" ? "none" : answer.substr(answer.find(' ') + 1);
    } else {
      ASSERT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "a b"))),
                "none");
      // The start only held the price; this read makes the delivery, and so it is where a limit on
      // the history would show.
      answer = world.failureOf(world.adapter->getOperation(toolOperationId(kRequest1)));
      // Ties the charge to the answer: 40 less the price of 5 when delivered, all 40 back
      // otherwise.
      EXPECT_EQ(assetOf(world.settled(world.adapter->wallet()), "credits"),
                answer == "none" ? "35/0" : "40/0");
    }
    EXPECT_EQ(answer, c.answer);
    // The history grows by one exactly when the run was accepted. A delivery with no spare record
    // is thus counted too and takes the usage above the limit.
    EXPECT_EQ(toolHistoryQuotaOf(*world.backend, demo::kMemberId)["records"],
              Json(used["records"].asInt() + (answer == "none" ? 1 : 0)));
  }
}

// A tool the operator opened to guests runs its engine for a guest under the guest's own id: another
// guest's records and a person's (even under a guest id that is the person's) are none of it; a tool for
// accounts asks a session, one made unavailable answers nobody.
TEST(ToolsArea, AnOpenToolsEngineRunsForAGuestUnderTheGuestsOwnId) {
  ToolsAreaWorld world;
  // Rewrites the access mode in the stored policy of one tool, as the operator's choice would
  // stand there. A key that matches no row changes nothing.
  const auto setMode = [&](const char* tool, const char* mode) {
    updateRows(
        *world.backend, "tool_execution_policies",
        [&](const Json& r) { return textOf(r, "tool_key") == tool; },
        [&](Json r) { return withColumn(std::move(r), "access_mode", mode); });
  };
  setMode("photo_to_documentation", "public_free");
  setMode("dxf_to_document", "account_free");
  setMode("sheet_metal", "unavailable");
  // Serves twice: as the person's project that a guest must not reach, and as the model for the
  // guest's own one below.
  const Json ownersDraft = world.backend->rows(kPhotoDrafts)[0];
  constexpr const char* kGuestsDraft = "9c0d1e2f-0000-4c5d-8e6f-000000000001";
  // A copy of the owner's draft with another id and owner, so its contents are as valid as the
  // original and ownership is what decides the answer. The owner is written as "guest:" plus the
  // guest id, the form under which the engine finds it.
  appendRow(*world.backend, kPhotoDrafts,
            kit::JsonObjectBuilder(ownersDraft)
                .set("id", kGuestsDraft)
                .set("owner_id", std::string("guest:") + kGuestId)
                .build());
  // The engine's answer: "ok", the code of its refusal, or the function's status and code.
  const auto engine = [&](const char* tool, Json request, const std::string& guest) {
    kit::backend::FunctionInvokeOptions options;
    options.body = Json{{"toolKey", tool}, {"productVersion", "1.0.0"}, {"request", std::move(request)}};
    options.headers.set("x-talvaris-guest-id", guest);
    // Nobody signs in within this test, so the guest header is all the caller has to show.
    auto answer = world.client->invoke("tool-products", std::move(options));
    world.loop.runUntilIdle();
    if (!answer.isReady()) return std::string("pending");
    try {
      // A refusal can come in two ways: the engine's own arrives in a normal answer with ok false
      // and a code, while one made before the engine runs is a FunctionError that value() throws.
      // The prefix "http" keeps the two apart in the table.
      const Json body = answer.value().json;
      return body["ok"] == Json(true) ? std::string("ok") : std::string(body["code"].asString());
    } catch (const kit::backend::FunctionError& e) {
      return "http " + std::to_string(e.status()) + " " + std::string(e.details()["code"].asString());
    }
  };
  // Takes the id as Json because one caller passes a column straight from a stored row.
  const auto load = [](const Json& draft) {
    return Json{{"apiVersion", 1}, {"operation", "loadDraft"}, {"payload", Json{{"draftId", draft}}}};
  };
  struct Case {
    const char* name;
    const char* tool;
    Json request;
    std::string guest;
    const char* answer;
  };
  // A foreign project gets the same "photo.draft_unavailable" whoever owns it. The last two cases
  // are refused by the tool's policy: 401 where a session is missing, 403 where the tool is
  // closed, the latter even with an empty request.
  const Case cases[] = {
      {"the guest's projects", "photo_to_documentation",
       Json{{"apiVersion", 1}, {"operation", "listDrafts"}, {"payload", Json::object()}}, kGuestId, "ok"},
      {"the guest's own project", "photo_to_documentation", load(Json(kGuestsDraft)), kGuestId, "ok"},
      {"another guest's project", "photo_to_documentation", load(Json(kGuestsDraft)),
       "1c0d1e2f-3a4b-4c5d-8e6f-7a8b9c0d1e2f", "photo.draft_unavailable"},
      {"a person's project", "photo_to_documentation", load(ownersDraft["id"]), kGuestId,
       "photo.draft_unavailable"},
      {"a person's project under their id as the guest id", "photo_to_documentation", load(ownersDraft["id"]),
       demo::kOwnerId, "photo.draft_unavailable"},
      {"a tool for accounts", "dxf_to_document", Json{{"apiVersion", 1}, {"operation", "inspect"}}, kGuestId,
       "http 401 tool.unavailable.session"},
      {"a tool made unavailable", "sheet_metal", Json::object(), kGuestId,
       "http 403 tool.capability.access_required"},
  };
  // The cases share one world, since their requests list, load or are refused and none prepares
  // another's data.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine(c.tool, c.request, c.guest), c.answer);
  }
}

// With 12 credits and a price of 5 there is room for two operations and not for a third, so a hold
// taken again on resuming would be noticed.
TEST(ToolsArea, AResumedOperationReservesNothingMore) {
  ToolsAreaWorld world;
  setCredits(*world.backend, demo::kMemberId, 12);
  world.signIn("member", demo::kMemberId);
  // Three identical starts: the first creates the operation and the next two find it by its
  // request id. All must succeed, as a client that lost the answer would simply ask again.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "a"))),
              "none");
  // 12 less one price gives 7/5. Had each start taken its own hold, the second would already have
  // made it 2/10.
  const Json wallet = world.settled(world.adapter->wallet());
  EXPECT_EQ(assetOf(wallet, "credits"), "7/5");
  // A single "reserve" in the ledger, so the balance is not right merely because a second hold was
  // taken and given back.
  EXPECT_EQ(movesOf(wallet, kRequest1), "reserve");
  // A second operation takes the next price; a third finds too little.
  EXPECT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest2, "a"))),
            "none");
  // The balance is 2/10 by now. Reserved credits do not count as available, so 2 cannot cover the
  // price of 5.
  EXPECT_EQ(world.failureOf(world.adapter->start(
                world.requestOf("demo_text_report", "b3333333-3333-4333-8333-333333333333", "a"))),
            "tool.capability.access_required");
  EXPECT_EQ(assetOf(world.settled(world.adapter->wallet()), "credits"), "2/10");
}

// Nobody is signed in here, so the policies are read as a guest.
TEST(ToolsArea, AnyoneReadsAToolsPolicyAndAnUnknownToolIsUnavailable) {
  ToolsAreaWorld world;
  EXPECT_EQ(world.settled(world.adapter->executionPolicy(ToolKey("demo_text_stats")))["accessMode"],
            Json("public_free"));
  EXPECT_EQ(world.settled(world.adapter->executionPolicy(ToolKey("demo_text_report")))["accessMode"],
            Json("paid"));
  // An unknown key settles with the mode "unavailable" and not with a failure, so a caller handles
  // it like a tool that was closed.
  EXPECT_EQ(world.settled(world.adapter->executionPolicy(ToolKey("no_such_tool")))["accessMode"],
            Json("unavailable"));
}

TEST(ToolsArea, AGuestsFreeRunAnswersItsFilesKeepsNothingAndCountsTheGuestIdOnly) {
  ToolsAreaWorld world;
  // A free run is already delivered in the answer to its start, unlike a paid one, which starts as
  // running and needs a read.
  const ToolOperationReceipt receipt =
      world.settled(world.adapter->start(world.requestOf("demo_text_stats", kRequest1, "two words\nhere")));
  EXPECT_EQ(receipt.status(), ToolOperationStatus::delivered);
  // An ASSERT, as the next line indexes the list.
  ASSERT_EQ(receipt.artifacts().size(), 1u);
  EXPECT_EQ(receipt.artifacts()[0].safeFileName(), "text-stats.json");
  // For a free run the request id also serves as the result id. The file can still be fetched
  // although, as the checks below show, the backend has stored neither an operation nor a result
  // for it.
  const ToolExportFile file =
      world.settled(world.adapter->download(toolResultId(kRequest1), toolArtifactId("stats")));
  // "two words", the line break and "here" make 9 + 1 + 4 = 14 characters, so the break counts as
  // one, with 3 words on 2 lines.
  EXPECT_EQ(bytesText(file), R"({"characters":14,"words":3,"lines":2})");
  EXPECT_EQ(world.backend->rows("tool_operations").size(), 0u);
  EXPECT_TRUE(selectRows(*world.backend, "tool_results", [](const Json& r) {
                return textOf(r, "request_id") == kRequest1;
              }).empty());
  // The count is the one trace of the run that these checks find on the backend: a single row with
  // a single run.
  ASSERT_EQ(world.backend->rows("tool_free_run_counts").size(), 1u);
  EXPECT_EQ(world.backend->rows("tool_free_run_counts").elements()[0]["runs"], Json(1));
  // The guest id opens no history, and a guest starts no operation of a paid tool.
  EXPECT_EQ(
      world.invoke("personal-tool-results",
                   Json{{"action", "download"}, {"resultId", kRequest1}, {"artifactId", "stats"}}, kGuestId),
      "401 tool.unavailable.session");
  // Writing to the history is refused like reading from it, so a guest cannot leave an archive
  // behind either.
  EXPECT_EQ(world.invoke("personal-tool-results", world.archiveBody(kRequest2), kGuestId),
            "401 tool.unavailable.session");
  // The same refusal through the adapter: the paid tool asks for a session, whatever the
  // client-side manifest admits.
  EXPECT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest2, "x"))),
            "tool.unavailable.session");
}

TEST(ToolsArea, AFreeRunIsRefusedAsBusyOnceItsKeyHasRunItsShare) {
  ToolsAreaWorld world;
  (void)world.settled(world.adapter->start(world.requestOf("demo_text_stats", kRequest1, "a")));
  // The first run is there to create the counter's row; raising it to 200 by hand spares the test
  // from making the runs. It shows that 200 is enough to be refused, not where the limit begins.
  updateRows(
      *world.backend, "tool_free_run_counts", [](const Json&) { return true; },
      [](Json row) { return withColumn(std::move(row), "runs", 200); });
  // A new request id, so this is a further run and not a repeat of the one already answered.
  EXPECT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_stats", kRequest2, "a"))),
            "tool.service.busy");
  // Without a guest id a guest's run is refused.
  EXPECT_EQ(world.invoke("tool-products",
                         Json{{"toolKey", "demo_text_stats"},
                              {"request", Json{{"apiVersion", 1},
                                               {"operation", "executeFree"},
                                               {"requestId", kRequest2},
                                               {"inputHash", toolInputHash(Json::object())},
                                               {"payload", Json{{"capabilityId", "text.stats"},
                                                                {"input", Json{{"text", "a"}}}}}}}}),
            "400 tool.input.invalid");
}

TEST(ToolsArea, TheOwnersOperationIsDeliveredOnItsNextReadAndDownloadedChecked) {
  ToolsAreaWorld world;
  world.signIn("owner", demo::kOwnerId);
  // The start answers with a running operation. Nothing in the test pushes it forward but the read
  // that follows.
  const ToolOperationReceipt started =
      world.settled(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "one two")));
  EXPECT_EQ(started.status(), ToolOperationStatus::running);
  EXPECT_EQ(started.operationId(), kRequest1);
  const ToolOperationReceipt delivered =
      world.settled(world.adapter->getOperation(toolOperationId(kRequest1)));
  EXPECT_EQ(delivered.status(), ToolOperationStatus::delivered);
  // From 0 at the start to 1: the delivery is one change of the operation.
  EXPECT_EQ(delivered.revision(), 1);
  // An ASSERT, because the optional is dereferenced from here on.
  ASSERT_TRUE(delivered.resultId().has_value());
  const ToolCapabilityResult result = world.settled(world.adapter->getResult(*delivered.resultId()));
  EXPECT_TRUE(result.isDurable());
  EXPECT_EQ(result.operationId(), kRequest1);
  const ToolExportFile file =
      world.settled(world.adapter->download(*delivered.resultId(), toolArtifactId("stats")));
  // "one two" has 7 characters with its space, 2 words and 1 line.
  EXPECT_EQ(bytesText(file), R"({"characters":7,"words":2,"lines":1})");
  // The same request again resumes the first operation; the id with another input is refused.
  EXPECT_EQ(world.settled(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "one two")))
                .resultId(),
            delivered.resultId());
  // The resumed start has to return the same result without adding a row.
  EXPECT_EQ(world.backend->rows("tool_operations").size(), 1u);
  // The text differs, so the hash differs under an id that is already taken. Returning the first
  // result here would pass off the count of "one two" as that of "three".
  EXPECT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "three"))),
            "tool.service.unavailable");
  // A delivered operation stays delivered when cancelled.
  EXPECT_EQ(world.settled(world.adapter->cancel(toolOperationId(kRequest1))).status(),
            ToolOperationStatus::delivered);
}

// A sheet part run: a durable result whose provenance reports the part's sheet document, holding its outline.
TEST(ToolsArea, ASheetRunIsDeliveredAsADurableResultWithItsSpecification) {
  ToolsAreaWorld world;
  world.signIn("owner", demo::kOwnerId);
  // Kept apart from the input because it is compared whole with the provenance at the end.
  const Json spec{{"schemaVersion", 1},
                  {"partId", "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"},
                  {"revision", 0},
                  {"name", "Wspornik"},
                  {"outer", Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}},
                  {"cuts", Json::array()},
                  {"material", "S235"},
                  {"thickness", 2},
                  {"quantity", 4}};
  const Json input{{"specification", spec}};
  // Built by hand, as requestOf only knows the text tools. The hash must again come from the very
  // input that is sent. The draft revision is not given and keeps its default.
  const ToolCapabilityRequest request({.toolKey = ToolKey("sheet_metal"),
                                       .capabilityId = ToolCapabilityId("sheet.generate"),
                                       .productVersion = "2.1.2",
                                       .inputSchemaId = "sheet_metal.input",
                                       .inputSchemaVersion = 4,
                                       .requestId = kRequest2,
                                       .inputHash = toolInputHash(input),
                                       .input = input});
  (void)world.settled(world.adapter->start(request));
  // The first read after the start, which delivers the run; the receipt then carries the result's
  // id.
  const ToolOperationReceipt delivered =
      world.settled(world.adapter->getOperation(toolOperationId(kRequest2)));
  ASSERT_TRUE(delivered.resultId().has_value());
  const ToolCapabilityResult result = world.settled(world.adapter->getResult(*delivered.resultId()));
  EXPECT_TRUE(result.isDurable());
  // The id of a durable result is a well-formed UUID, not just any text.
  EXPECT_TRUE(kit::isUuid(result.resultId().value()));
  // A version 1 part: its outline, its specification and its geometry document.
  ASSERT_EQ(result.artifacts().size(), 3u);
  EXPECT_EQ(result.artifacts()[0].safeFileName(), "part.dxf");
  EXPECT_EQ(result.artifacts()[1].safeFileName(), "specification.json");
  EXPECT_EQ(result.artifacts()[2].safeFileName(), "geometry.json");
  // The document must come back equal to the one sent, field for field, so that the part can be
  // opened again from its result.
  EXPECT_EQ(result.provenance()["specification"], spec);
  EXPECT_EQ(result.provenance()["storageMode"], Json("durable"));
  // Downloads go by artifact id, here "outline", and not by the file name "part.dxf" it is saved
  // under.
  const ToolExportFile outline =
      world.settled(world.adapter->download(*delivered.resultId(), toolArtifactId("outline")));
  // Checks only that the drawing holds a polyline; its coordinates are not compared.
  EXPECT_NE(bytesText(outline).find("POLYLINE"), std::string::npos);
}

// The contract engine renders a signed-in person's draft as a PDF whose hash it states.
TEST(ToolsArea, TheContractEngineAnswersADraftPdf) {
  ToolsAreaWorld world;
  world.signIn("owner", demo::kOwnerId);
  // A raw call, since the answer is a file in the function's JSON and not an operation's receipt.
  kit::backend::FunctionInvokeOptions options;
  options.body = Json{{"toolKey", "contracts_b2b"},
                      {"productVersion", "2.3.1"},
                      {"request", Json{{"operation", "contract.render_pdf"},
                                       {"title", "Umowa zlecenia"},
                                       {"lines", Json::array({"Zleceniodawca: Serwis Demo"})}}}};
  auto answer = world.client->invoke("tool-products", std::move(options));
  world.loop.runUntilIdle();
  // Stops the test here if the call is pending or failed, before the answer's value is used.
  ASSERT_TRUE(answer.isReady() && !answer.hasError());
  const Json& file = answer.value().json["file"];
  const std::string pdf = kit::base64Decode(std::string(file["bytesBase64"].asString()));
  EXPECT_TRUE(pdf.starts_with("%PDF-1.7"));
  // Hash and length are taken over the decoded bytes, not over the base64 text, which is about a
  // third longer.
  EXPECT_EQ(file["sha256"].asString(), kit::sha256Hex(std::string_view(pdf)));
  EXPECT_EQ(file["byteLength"].asInt(), static_cast<std::int64_t>(pdf.size()));
  EXPECT_EQ(file["mimeType"].asString(), "application/pdf");
}

TEST(ToolsArea, ACancelledOperationIsReleasedWithItsCode) {
  ToolsAreaWorld world;
  world.signIn("owner", demo::kOwnerId);
  (void)world.settled(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "a")));
  // Cancelled with no read in between: a read would have delivered the operation, and a delivered
  // one is no longer released.
  const ToolOperationReceipt cancelled = world.settled(world.adapter->cancel(toolOperationId(kRequest1)));
  EXPECT_EQ(cancelled.status(), ToolOperationStatus::released);
  EXPECT_FALSE(cancelled.resultId().has_value());
  // The operation can still be found after its release, but reading it now fails with the
  // cancellation's code instead of giving a receipt.
  EXPECT_EQ(world.failureOf(world.adapter->getOperation(toolOperationId(kRequest1))), "tool.run.cancelled");
}

TEST(ToolsArea, AnotherPersonReadsCancelsAndDownloadsNothingOfTheOwners) {
  ToolsAreaWorld world;
  world.signIn("owner", demo::kOwnerId);
  (void)world.settled(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "a")));
  // The owner reads first so that there is a finished result to protect; its id is then tried by
  // the other person.
  const std::string resultId =
      world.settled(world.adapter->getOperation(toolOperationId(kRequest1))).resultId()->value();
  // The loop must run the sign-out to its end before the next person signs in on the same client.
  auto signedOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  world.signIn("member", demo::kMemberId);
  // Called directly to see the backend's own refusal. Each of the three functions has to check the
  // owner for itself, since knowing the id must not be enough.
  EXPECT_EQ(world.rpcCode("get_my_tool_operation", Json{{"operation_id_input", kRequest1}}), "42501");
  EXPECT_EQ(world.rpcCode("cancel_my_tool_operation", Json{{"operation_id_input", kRequest1}}), "42501");
  EXPECT_EQ(world.rpcCode("get_my_tool_result", Json{{"result_id_input", resultId}}), "42501");
  EXPECT_EQ(world.invoke("personal-tool-results",
                         Json{{"action", "download"}, {"resultId", resultId}, {"artifactId", "stats"}}),
            "403 tool.capability.access_required");
  // The same refusal as the adapter reports it: 42501 becomes the tool's access code.
  EXPECT_EQ(world.failureOf(world.adapter->getOperation(toolOperationId(kRequest1))),
            "tool.capability.access_required");
  // Starting under the owner's operation id makes no second operation of that id and holds nothing.
  setCredits(*world.backend, demo::kMemberId, 40);
  // The member now has 40 credits, enough for the price, so the refusal comes from the id being
  // taken and not from an empty wallet.
  EXPECT_EQ(world.failureOf(world.adapter->start(world.requestOf("demo_text_report", kRequest1, "a"))),
            "tool.service.unavailable");
  EXPECT_EQ(world.backend->rows("tool_operations").size(), 1u);
  // All 40 are available and none reserved, so the refused start left no hold behind.
  EXPECT_EQ(assetOf(world.settled(world.adapter->wallet()), "credits"), "40/0");
}

TEST(ToolsArea, TheHistoryKeepsAnArchivedRunOnceAndRefusesUnsafeFiles) {
  ToolsAreaWorld world;
  world.signIn("owner", demo::kOwnerId);
  EXPECT_EQ(world.invoke("personal-tool-results", world.archiveBody(kRequest1)), "200");
  // An exact repeat, as after a lost answer: it succeeds too, and the single row below shows that
  // it was not stored again.
  EXPECT_EQ(world.invoke("personal-tool-results", world.archiveBody(kRequest1)), "200");
  const std::vector<Json> keptRows = selectRows(
      *world.backend, "tool_results", [](const Json& r) { return textOf(r, "request_id") == kRequest1; });
  ASSERT_EQ(keptRows.size(), 1u);
  const Json kept = keptRows[0];
  EXPECT_EQ(kept["owner_id"], Json(demo::kOwnerId));
  // A kept run is downloaded by the id of its row, which is not taken to be the request id here,
  // unlike for a guest's free run.
  const ToolExportFile file =
      world.settled(world.adapter->download(toolResultId(textOf(kept, "id")), toolArtifactId("archive_0")));
  EXPECT_EQ(bytesText(file), "{}");
  EXPECT_EQ(file.safeFileName(), "stats.json");
  // A step to the parent folder, a path inside a folder, no name at all and a leading dot: names
  // that must not reach a person's disk as a download.
  for (const char* name : {"../stats.json", "a/b.json", "", ".hidden"}) {
    // A request id that has not been archived yet, so the call cannot be answered as a repeat of a
    // kept run.
    Json body = world.archiveBody(kRequest2);
    Json files = Json::array({Json{{"artifactId", "archive_0"},
                                   {"safeFileName", name},
                                   {"mimeType", "application/json"},
                                   {"bytesBase64", "e30="}}});
    // Only the file list is replaced. The content "e30=" is the same "{}" that was accepted above,
    // which leaves the name as the reason for the refusal.
    EXPECT_EQ(world.invoke("personal-tool-results", kit::JsonObjectBuilder(body).set("files", files).build()),
              "400 tool.input.invalid")
        << name;
  }
}

TEST(ToolsArea, TheDemoEngineAndTheKeptHistoryAnswerThroughTheToolServices) {
  ToolsAreaWorld world;
  // One context serves all the service calls of this test; its token is never cancelled.
  const ToolRunContext context{.requestId = kRequest1,
                               .cancellation = std::make_shared<ToolCancellationToken>()};
  // A guest's engine call of the free tool; the paid tool's engine needs a signed-in person.
  const auto engine = world.adapter->domainService(ToolKey("demo_text_stats"), std::nullopt);
  // The words are split in a text with a letter outside ASCII, which must not break one word into
  // two.
  const Json stats =
      world.settled(engine->invoke(Json{{"operation", "analyze"}, {"text", "dwa słowa"}}, context));
  EXPECT_EQ(stats["words"], Json(2));
  // An operation this engine does not offer counts as wrong input, not as a missing tool or an
  // outage.
  EXPECT_EQ(world.failureOf(engine->invoke(Json{{"operation", "solve"}}, context)), "tool.input.invalid");
  EXPECT_EQ(world.failureOf(world.adapter->domainService(ToolKey("demo_text_report"), std::nullopt)
                                ->invoke(Json{{"operation", "analyze"}, {"text", "a"}}, context)),
            "tool.unavailable.session");

  // The owner's history holds a kept report whose specification opens.
  world.signIn("owner", demo::kOwnerId);
  // No export port is given, as this test lists and opens results but saves no file.
  const auto history = world.adapter->resultHistoryService(ToolKey("demo_text_report"), nullptr);
  const Json page = world.settled(history->invoke(Json{{"operation", "list"}}, context));
  ASSERT_EQ(page["items"].elements().size(), 2u);
  // The id of a seeded report, fixed in the demo data and used again in the table of calls below.
  const std::string resultId = "9d400000-0000-4000-8000-000000000002";
  const Json opened =
      world.settled(history->invoke(Json{{"operation", "get"}, {"resultId", resultId}}, context));
  EXPECT_EQ(opened["specification"]["text"], Json("Przegląd kotłowni, budynek A"));
  EXPECT_EQ(opened["productVersion"], Json("1.0.0"));

  // Another person sees none of it.
  auto signedOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  world.signIn("member", demo::kMemberId);
  // The same service object is asked after the change of person, so it must follow the current
  // session and not the one it was created under. A list for someone without results is empty and
  // not an error.
  EXPECT_EQ(world.settled(history->invoke(Json{{"operation", "list"}}, context))["items"], Json::array());
  // The member knows the exact id and is still refused, so hiding the result from the list is not
  // the only barrier.
  EXPECT_EQ(world.failureOf(history->invoke(Json{{"operation", "get"}, {"resultId", resultId}}, context)),
            "tool.capability.access_required");
}

TEST(ToolsArea, TheDemoOwnerKeepsTwoSheetPartsWithTheirFilesAndTheMemberNone) {
  ToolsAreaWorld world;
  const ToolRunContext context{.requestId = kRequest1,
                               .cancellation = std::make_shared<ToolCancellationToken>()};
  world.signIn("owner", demo::kOwnerId);
  // Records the name of each file saved through it, in place of writing to a disk.
  const auto saves = std::make_shared<talvaris::testing::RecordingExportPort>();
  const auto history = world.adapter->resultHistoryService(ToolKey("sheet_metal"), saves);
  const Json page = world.settled(history->invoke(Json{{"operation", "list"}}, context));
  ASSERT_EQ(page["items"].size(), 2u);
  // A set, so the check does not depend on the order in which the history lists the parts.
  std::set<std::string> names;
  for (const Json& item : page["items"].elements()) {
    const std::string resultId(item["resultId"].asString());
    const Json opened =
        world.settled(history->invoke(Json{{"operation", "get"}, {"resultId", resultId}}, context));
    // Read through the application's own type and not as plain JSON, so a kept part the sheet tool
    // could no longer read would fail here.
    const sheet_metal::SheetSpecification part =
        sheet_metal::SheetSpecification::fromJson(opened["specification"]);
    names.insert(std::string(part.toJson()["name"].asString()));
    bool dxf = false;
    for (const Json& artifact : item["artifacts"].elements()) {
      // The other files of the result are passed over; the flag makes sure that the loop did meet
      // a drawing.
      if (artifact["safeFileName"] != Json("part.dxf")) continue;
      dxf = true;
      const ToolExportFile file = world.settled(world.adapter->download(
          toolResultId(resultId), toolArtifactId(std::string(artifact["artifactId"].asString()))));
      // In DXF the group code 8 names the layer, so this finds something placed on the layer
      // OUTLINE. The leading line break keeps the code from matching the end of a longer number.
      EXPECT_NE(bytesText(file).find("\n8\nOUTLINE\n"), std::string::npos);  // an entity of the outline
      // The panel's download: saved through the export port under the listed name only.
      world.settled(history->invoke(
          Json{{"operation", "download"}, {"resultId", resultId}, {"artifactId", artifact["artifactId"]}},
          context));
    }
    EXPECT_TRUE(dxf) << resultId;
  }
  EXPECT_EQ(names, (std::set<std::string>{"Kołnierz DN80", "Stopa montażowa"}));
  // Two names for two parts, although each drawing was fetched twice: the adapter's own download
  // returns the bytes and saves nothing through the port.
  EXPECT_EQ(saves->saved, (std::vector<std::string>{"part.dxf", "part.dxf"}));

  auto signedOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  world.signIn("member", demo::kMemberId);
  EXPECT_EQ(world.settled(history->invoke(Json{{"operation", "list"}}, context))["items"], Json::array());
  EXPECT_EQ(world.failureOf(history->invoke(
                Json{{"operation", "get"}, {"resultId", demo::kOwnerSheetResultIds[0]}}, context)),
            "tool.capability.access_required");
}

TEST(ToolsArea, ThePartyImportsAndTheEngineRefuseWhomTheyMust) {
  constexpr const char* kCompanyParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c01";
  constexpr const char* kOwnerParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10";
  constexpr const char* kMemberParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11";
  const Json find{{"query_input", nullptr}, {"after_id_input", nullptr}};
  // The revision is Json so that a case can send a stale number, and the request id has a default
  // that one case replaces with a malformed one.
  const auto capture = [](const char* party, Json revision, const char* requestId = kRequest1) {
    return Json{{"party_id_input", party},
                {"expected_revision_input", std::move(revision)},
                {"request_id_input", requestId}};
  };
  const Json engineCall{{"toolKey", "demo_text_stats"},
                        {"productVersion", "1.0.0"},
                        {"request", Json{{"operation", "analyze"}, {"text", "a"}}}};
  // Differs from the call above in the tool key alone, so the different answers for a guest come
  // from the tool's policy.
  const Json paidEngineCall{{"toolKey", "demo_text_report"},
                            {"productVersion", "1.0.0"},
                            {"request", Json{{"operation", "analyze"}, {"text", "a"}}}};
  const kit::http::Headers guest{{"x-talvaris-guest-id", kGuestId}};
  // Each row names the caller, the function, its arguments and the expected code; the rows marked
  // true call a function over HTTP and expect a status instead. Most refusals have a twin that
  // succeeds with the same arguments from the right caller, which shows that the caller was the
  // reason. Revision 9 of a card that is captured at 1 gives the conflict code 40001.
  expectCalls({
      {"imports: anonymous", "anonymous", "find_my_tool_party_imports", find, "PGRST301"},
      {"imports: a member", "member", "find_my_tool_party_imports", find, "none"},
      {"imports: a stranger", "stranger", "find_my_tool_party_imports", find, "none"},
      {"imports: a query that is not text", "member", "find_my_tool_party_imports",
       Json{{"query_input", 5}, {"after_id_input", nullptr}}, "22023"},
      {"capture: anonymous", "anonymous", "capture_my_tool_party_snapshot", capture(kMemberParty, 1),
       "PGRST301"},
      {"capture: another person's account card", "member", "capture_my_tool_party_snapshot",
       capture(kOwnerParty, 1), "42501"},
      {"capture: a stranger's look at the organization's card", "stranger", "capture_my_tool_party_snapshot",
       capture(kCompanyParty, 1), "42501"},
      {"capture: a changed card", "owner", "capture_my_tool_party_snapshot", capture(kCompanyParty, 9),
       "40001"},
      {"capture: not a request id", "member", "capture_my_tool_party_snapshot",
       capture(kMemberParty, 1, "rq-1"), "22023"},
      {"capture: the own card", "member", "capture_my_tool_party_snapshot", capture(kMemberParty, 1), "none"},
      {"capture: the organization's card by its staff", "owner", "capture_my_tool_party_snapshot",
       capture(kCompanyParty, 1), "none"},
      {"engine: a guest with its id", "anonymous", "tool-products", engineCall, "none", true, guest},
      {"engine: a guest without an id", "anonymous", "tool-products", engineCall, "http 400", true},
      {"engine: the paid tool for a guest", "anonymous", "tool-products", paidEngineCall, "http 401", true,
       guest},
      {"engine: the paid tool for a member", "member", "tool-products", paidEngineCall, "none", true},
      {"history: the owner's kept result for another person", "member", "get_my_tool_result",
       Json{{"result_id_input", "9d400000-0000-4000-8000-000000000002"}}, "42501"},
      {"history: the owner's kept result", "owner", "get_my_tool_result",
       Json{{"result_id_input", "9d400000-0000-4000-8000-000000000002"}}, "none"},
      {"history: the owner's kept sheet part for another person", "member", "get_my_tool_result",
       Json{{"result_id_input", demo::kOwnerSheetResultIds[1]}}, "42501"},
      {"history: the owner's kept sheet part", "owner", "get_my_tool_result",
       Json{{"result_id_input", demo::kOwnerSheetResultIds[1]}}, "none"},
  });
}

TEST(ToolsArea, ACapturedCardIsKeptOncePerRequestAndTheImportsAreTheCallersOwn) {
  // Built without ToolsAreaWorld, since the test makes raw calls and needs neither the adapter nor
  // a tool session.
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  signInAs(*backend, *client, loop, "member");
  const Json params{{"party_id_input", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11"},
                    {"expected_revision_input", 1},
                    {"request_id_input", kRequest2}};
  // The loop settles the first capture before the second is sent, so the second is a true repeat
  // and not a call racing with it.
  auto first = client->rpc("capture_my_tool_party_snapshot", params);
  loop.runUntilIdle();
  auto again = client->rpc("capture_my_tool_party_snapshot", params);
  loop.runUntilIdle();
  // The repeat has to name the first snapshot; a new id would leave one request with two copies of
  // the card.
  EXPECT_EQ(first.value()["snapshotId"], again.value()["snapshotId"]);
  EXPECT_EQ(backend->rows("tool_party_snapshots").size(), 1u);
  auto imports =
      client->rpc("find_my_tool_party_imports", Json{{"query_input", ""}, {"after_id_input", nullptr}});
  loop.runUntilIdle();
  // Without this flag the check in the loop would also pass on a list that holds no account card
  // at all.
  bool ownCard = false;
  for (const Json& item : imports.value()["items"].elements()) {
    // Imports from other sources may be listed beside it and are not judged here.
    if (item["source"] == Json("account")) {
      EXPECT_EQ(item["partyId"], Json("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11"));  // never the owner's card
      ownCard = true;
    }
  }
  EXPECT_TRUE(ownCard);
}

}  // namespace
}  // namespace talvaris::localbackend
