// The guided creator's flow against an engine the test answers by hand, on the manual clock: the staleness
// guard, request ids by retry key, the start-up and launch intent, the change step's timers and the save
// cycle, preview, copy, and the failure step.
#include "src/tools/contracts_b2b/creator_flow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/json/document.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using std::chrono::milliseconds;

// An engine whose every call waits until the test answers it.
class HeldEngine final : public ToolExternalServicePort {
 public:
  // One request as it was sent, with the completer that later settles it. The request is held by
  // value, so tests can still inspect it after the reply.
  struct Call {
    Json request;
    kit::Completer<Json> reply;
  };
  // Records the request and hands back a future that stays pending until answer(), refuse() or a
  // test's direct use of the completer settles it. That lets a test change the world between a
  // request and its reply.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    calls.push_back({request, kit::Completer<Json>()});
    return calls.back().reply.future();
  }
  // Operation names in the order the calls arrived, whether answered or not.
  std::vector<std::string> operations() const {
    std::vector<std::string> out;
    for (const Call& call : calls) out.emplace_back(call.request["operation"].asString());
    return out;
  }
  // The index of the last call of the operation (-1 for none).
  int last(std::string_view operation) const {
    // The scan runs backwards because a test usually wants the newest of several calls of one
    // operation. The index is a signed int so that the loop can end below zero; an unsigned one
    // would wrap round.
    for (int i = static_cast<int>(calls.size()) - 1; i >= 0; --i) {
      if (calls[static_cast<std::size_t>(i)].request["operation"].asString() == operation) return i;
    }
    return -1;
  }
  // Replies with the envelope the flow expects and echoes the request id of that very call. An
  // index of -1 from last() becomes a huge size_t, so at() throws and the test stops there instead
  // of reading outside the vector.
  void answer(int index, Json data) {
    Call& call = calls.at(static_cast<std::size_t>(index));
    call.reply.complete(
        Json{{"apiVersion", 1}, {"requestId", call.request["requestId"]}, {"data", std::move(data)}});
  }
  // Fails the call with a ToolExecutionFailure that carries one issue of the given code. The
  // flow's reaction depends on that code: a timeout leaves the outcome open, while a revision
  // conflict settles it.
  void refuse(int index, const char* code) {
    calls.at(static_cast<std::size_t>(index))
        .reply.completeError(std::make_exception_ptr(ToolExecutionFailure({{code, std::nullopt}})));
  }
  // Tests keep indices into this vector rather than long-lived references, because another request
  // may grow it and move the elements.
  std::vector<Call> calls;
};

// The shared test document dressed as one the engine has stored. The document id is fixed, so
// replies built at different revisions describe the same document, for example revision 1 after a
// create and revision 2 after a save.
Json storedDocument(std::int64_t revision, const char* typeId = "pl.business.b2b_services") {
  return kit::JsonObjectBuilder(testing::testCreatorDocument())
      .set("documentId", "4b7e2f10-9a3c-4d5e-8f60-1a2b3c4d5e6f")
      .set("revision", revision)
      .set("contractTypeId", typeId)
      .build();
}

// The smallest schema the tests need: one section with one decimal field that is shown and not
// required. The legal review is approved here; LegalNoticesFollowTheRelease overrides it, and the
// release status is the parameter.
Json schemaOf(const char* releaseStatus = "released") {
  return Json{
      {"type", Json{{"termKind", "fixed"}}},
      {"templateRelease", Json{{"status", releaseStatus}, {"legalReview", Json{{"status", "approved"}}}}},
      {"sections", Json::array({Json{{"profileId", "remuneration"},
                                     {"fields", Json::array({Json{{"path", "/remuneration/amount"},
                                                                  {"valueType", "decimal_string"},
                                                                  {"showWhen", true},
                                                                  {"requiredWhen", false}}})}}})}};
}

struct FlowWorld {
  // Wires the flow's surroundings but does not create the flow, so a test can still change the
  // address, the hooks or the binding before make() or started(). Either service can be left out
  // to test its absence.
  explicit FlowWorld(bool withLaunch = true, bool withEngine = true) {
    ToolExternalServiceRegistry::Services services;
    if (withEngine) services.emplace_back("contract_engine", enginePtr);
    if (withLaunch) {
      // Both lambdas read the members when they are called, so a test simulates a navigation or an
      // organization switch by assigning a new string to address or context.
      launch =
          std::make_shared<ContractLaunchService>([this] { return context; }, [this] { return address; });
      services.emplace_back("contract_launch", launch);
    }
    binding.sessionFingerprint = "session-1";
    binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(std::move(services));
    binding.invalidateInput = [this] { ++invalidations; };
    // Runs are recorded and not carried out. A test that needs a run to end has to report the end
    // itself through reconfigure().
    binding.run = [this](const Json& input) { runs.push_back(input); };
    // The answer to the leave question is ready at once and uses the value leave has at that
    // moment, so a test sets leave before the action that may ask.
    hooks.askLeave = [this] {
      ++asked;
      return kit::Future<bool>::ready(leave);
    };
  }
  // Ends the flow and settles every call still held, so no operation outlives the world.
  ~FlowWorld() {
    // The flow is disposed before the held calls are failed, so the cancellations reach a flow
    // that has already ended.
    if (flow) flow->dispose();
    for (HeldEngine::Call& call : engine.calls) {
      // Calls a test has already settled are skipped, so a completer is not completed a second
      // time.
      if (!call.reply.isCompleted())
        call.reply.completeError(std::make_exception_ptr(ToolExecutionCancelled()));
    }
    // Lets the woken continuations finish while the loop, the engine and the counters they may
    // touch still exist.
    loop.runUntilIdle();
  }
  // Creates the flow from the binding, locale and hooks as they stand now. A second call puts a
  // new flow in the member, which is how a test applies changed hooks.
  std::shared_ptr<ContractCreatorFlow> make() {
    flow = ContractCreatorFlow::create(
        binding, locale, [this] { ++changes; }, hooks);
    return flow;
  }
  // Started: assets read, the launch intent taken, the scopes listed with the personal one chosen.
  void started(Json scopes = Json::array({Json{{"kind", "person"}, {"id", "u-1"}, {"enabled", true}}})) {
    make();
    // The start-up goes as far as the scope request and waits there for the reply below.
    kit::spawn(flow->initialise());
    loop.runUntilIdle();
    // If the start-up stopped before this request, last() gives -1 and answer() throws, so a
    // broken start-up shows here and not in a later expectation.
    engine.answer(engine.last("contract.scope.list"),
                  Json{{"testFixturesEnabled", false}, {"scopes", scopes}});
    loop.runUntilIdle();
  }
  // A stored document open at `revision`.
  void opened(std::int64_t revision = 1) {
    started();
    // The lambda owns a shared_ptr to the flow, so the flow stays alive as long as the action that
    // uses it.
    kit::spawn(flow->run([f = flow] { return f->start(); }));
    loop.runUntilIdle();
    // start() works one request at a time: first the schema, then the create, then the first
    // preview. The loop has to run after each reply, because the next request does not exist
    // before that.
    engine.answer(engine.last("contract.template.get_schema"), schemaOf());
    loop.runUntilIdle();
    engine.answer(engine.last("contract.document.create"),
                  Json{{"document", storedDocument(revision)}, {"history", Json{{"saved", true}}}});
    loop.runUntilIdle();
    // The opening sends one preview. Answering it here means tests begin with no preview held, and
    // their counts of preview calls start from 1.
    answerPreview();
  }
  // Answers the newest preview correctly, with no issues. With no preview sent, or with the newest
  // one already answered, it does nothing, so tests may call it without knowing whether a timer
  // has fired.
  void answerPreview() {
    const int at = engine.last("contract.preview.render");
    if (at < 0 || engine.calls[static_cast<std::size_t>(at)].reply.isCompleted()) return;
    const Json sent = engine.calls[static_cast<std::size_t>(at)].request["payload"]["document"];
    // The hash is computed from the document that was actually sent, since the flow refuses a
    // preview whose hash does not match its document.
    engine.answer(at, Json{{"ir", Json{{"inputHash", toolInputHash(sent)},
                                       {"validation", Json{{"issues", Json::array()}}}}}});
    loop.runUntilIdle();
  }
  // Counts calls sent since the world was built, answered or not. After opened() this includes the
  // opening's own schema, create and preview requests.
  std::size_t count(std::string_view operation) const {
    const std::vector<std::string> ops = engine.operations();
    return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), operation));
  }

  // Declared first and therefore destroyed last, after the flow and the engine whose completers
  // may still refer to the loop.
  kit::ManualEventLoop loop;
  std::shared_ptr<HeldEngine> enginePtr = std::make_shared<HeldEngine>();
  // Bound in the member initialiser, so enginePtr has to be declared above it. The engine exists
  // even when the world is built without registering it, so its empty call list can still be
  // checked.
  HeldEngine& engine = *enginePtr;
  std::shared_ptr<ContractLaunchService> launch;
  std::string context = "org-1@1";
  std::string address = "/tools/contracts_b2b";
  ToolInputBinding binding;
  ContractCreatorFlow::Hooks hooks;
  std::string locale = "en";
  std::shared_ptr<ContractCreatorFlow> flow;
  std::vector<Json> runs;
  // These counters are raised by the binding and the hooks. Start-up can already move them, so a
  // test either compares with a value taken earlier or relies on a count known to start at 0.
  int invalidations = 0;
  int changes = 0;
  int asked = 0;
  // Leaving is agreed to by default; a test of refusal sets this to false.
  bool leave = true;
};

TEST(CreatorFlow, StartUpReadsTheAssetsTheLaunchAndTheScopes) {
  FlowWorld world;
  // Set before started(), because the launch intent is read during start-up.
  world.address = "/tools/contracts_b2b?contractType=pl.civil.mandate&mode=blank";
  world.started(Json::array({Json{{"kind", "organization"}, {"id", "o-1"}, {"enabled", true}},
                             Json{{"kind", "person"}, {"id", "u-1"}, {"enabled", true}}}));
  const ContractCreatorFlow& flow = *world.flow;
  EXPECT_TRUE(flow.loaded());
  EXPECT_EQ(flow.contractTypeId(), "pl.civil.mandate");
  EXPECT_EQ(flow.mode(), "blank");
  ASSERT_TRUE(flow.scope());
  // The organization is listed first and the person second, so choosing the first entry of the
  // list would fail here.
  EXPECT_EQ((*flow.scope())["kind"], Json("person"));
  EXPECT_EQ(flow.typeName("pl.civil.mandate"), "Mandate contract");
  // An id without a label falls back to a readable text instead of showing the raw id.
  EXPECT_EQ(flow.label("types", "pl.none"), "Not specified");
  EXPECT_FALSE(flow.error());
}

TEST(CreatorFlow, StartUpFailuresShowTheirTextAndRetryStartsAgain) {
  {
    // The registry is built without "contract_engine", so the start-up ends with a text for the
    // missing service and has no owners to offer.
    SCOPED_TRACE("no engine");
    FlowWorld world(true, false);
    world.make();
    kit::spawn(world.flow->initialise());
    world.loop.runUntilIdle();
    EXPECT_EQ(world.flow->error(), creatorText("service", "en"));
    EXPECT_TRUE(world.flow->scopes().empty());
  }
  {
    SCOPED_TRACE("a malformed asset");
    FlowWorld world;
    // Breaks the registry asset alone, with JSON that is cut short. The other assets keep their
    // real text, so the error can come from nowhere else.
    world.hooks.assetText = [](std::string_view name) {
      return name == kCreatorRegistryAsset ? std::string("[1, 2") : std::string(creatorAssetText(name));
    };
    world.make();
    kit::spawn(world.flow->initialise());
    world.loop.runUntilIdle();
    EXPECT_EQ(world.flow->error(), creatorText("error", "en"));
    // The assets are parsed before the owners are requested, so a bad one stops the start-up
    // before a call reaches the engine.
    EXPECT_TRUE(world.engine.calls.empty());
    // The hooks are handed over when the flow is created, so the repaired hook takes effect
    // through a second make(). retry() on this uninitialised flow must then run the start-up up to
    // the scope request.
    world.hooks.assetText = {};
    world.make();
    kit::spawn(world.flow->run([f = world.flow] { return f->retry(); }));
    world.loop.runUntilIdle();
    EXPECT_EQ(world.count("contract.scope.list"), 1u);
  }
  {
    SCOPED_TRACE("no launch service");
    FlowWorld world(false);
    world.started();
    // Without a launch service there is no intent to take. The start-up still completes, with no
    // type chosen and the personal owner selected.
    EXPECT_EQ(world.flow->contractTypeId(), std::string(kCreatorNoType));
    EXPECT_TRUE(world.flow->scope());
  }
}

// A launch intent is taken once per hash; while a document is open it waits; a type the registry lacks says
// "planned".
TEST(CreatorFlow, LaunchIntents) {
  {
    FlowWorld planned;
    planned.address = "/tools/contracts_b2b?contractType=pl.none.such";
    planned.started();
    EXPECT_EQ(planned.flow->error(), creatorText("planned", "en"));
    // The unknown type stays chosen beside the error, so the creator still shows which type was
    // asked for.
    EXPECT_EQ(planned.flow->contractTypeId(), "pl.none.such");
  }
  FlowWorld world;
  world.opened();
  // A copy of the open document, so that the comparison after readLaunch() covers its whole
  // content.
  const Json open = *world.flow->document();
  // A new address does nothing by itself; the flow learns of it when readLaunch() is called.
  world.address = "/tools/contracts_b2b?contractType=pl.civil.mandate";
  kit::spawn(world.flow->readLaunch());
  world.loop.runUntilIdle();
  ASSERT_TRUE(world.flow->pendingLaunch());
  EXPECT_EQ(*world.flow->document(), open) << "the open document is untouched";
  // The type choice is still the one from start-up, whose address named no type. The waiting
  // intent must not change it before applyLaunch().
  EXPECT_EQ(world.flow->contractTypeId(), std::string(kCreatorNoType));
  // The same intent again is ignored; applying the waiting one starts over with its type.
  kit::spawn(world.flow->readLaunch());
  world.loop.runUntilIdle();
  kit::spawn(world.flow->applyLaunch());
  world.loop.runUntilIdle();
  // The document had no unsaved edits, so it can be closed and the waiting type taken over. The
  // pending intent is used up by this.
  EXPECT_FALSE(world.flow->document());
  EXPECT_EQ(world.flow->contractTypeId(), "pl.civil.mandate");
  EXPECT_FALSE(world.flow->pendingLaunch());
}

TEST(CreatorFlow, TheSecondPreviewWinsEvenWhenTheFirstAnswersLast) {
  FlowWorld world;
  world.opened();
  // The manual clock does not move in this test, so the timers this edit starts send nothing and
  // both previews below come from the explicit calls.
  world.flow->setField("/remuneration/amount", "100");
  kit::spawn(world.flow->preview());
  world.loop.runUntilIdle();
  const int first = world.engine.last("contract.preview.render");
  kit::spawn(world.flow->preview());
  world.loop.runUntilIdle();
  const int second = world.engine.last("contract.preview.render");
  // The second call must send its own request even though the first is unanswered; otherwise the
  // answers below would settle the same call.
  ASSERT_NE(first, second);
  // Both previews carry the same document, so this hash fits both replies. The hash check cannot
  // tell them apart, and the late first reply has to be dropped because a newer preview was
  // started.
  const Json sent = world.engine.calls[static_cast<std::size_t>(second)].request["payload"]["document"];
  world.engine.answer(second, Json{{"ir", Json{{"inputHash", toolInputHash(sent)}, {"title", "second"}}}});
  world.loop.runUntilIdle();
  world.engine.answer(first, Json{{"ir", Json{{"inputHash", toolInputHash(sent)}, {"title", "first"}}}});
  world.loop.runUntilIdle();
  ASSERT_TRUE(world.flow->previewIr());
  EXPECT_EQ((*world.flow->previewIr())["title"], Json("second"));
  // A preview whose hash is not the document's is refused and the old one stays.
  kit::spawn(world.flow->preview());
  world.loop.runUntilIdle();
  // The reply is for the newest preview, so the order check lets it through and the mismatched
  // hash alone is the reason for refusing it.
  world.engine.answer(world.engine.last("contract.preview.render"),
                      Json{{"ir", Json{{"inputHash", std::string(64, '0')}, {"title", "third"}}}});
  world.loop.runUntilIdle();
  EXPECT_EQ((*world.flow->previewIr())["title"], Json("second"));
  EXPECT_EQ(world.flow->error(), creatorIssue("contracts.invalid_output", "en"));
}

// Typing for 2 s sends nothing; the preview follows 500 ms and the save 900 ms after the last keystroke.
TEST(CreatorFlow, TheChangeStepsTimers) {
  FlowWorld world;
  world.opened();
  // Taken after the opening, whose own requests would otherwise be counted.
  const std::size_t before = world.engine.calls.size();
  for (int i = 0; i < 20; ++i) {
    // A decimal comma is accepted as typed and stored with a point: the last entry "19,5" becomes
    // "19.5" in the document.
    world.flow->setAnswer("/remuneration/amount", "decimal_string", std::to_string(i) + ",5");
    // The keystrokes are 100 ms apart, less than either delay, so each one restarts the timers.
    // The last is typed at 1900 ms and the loop ends at 2000 ms, 100 ms after it.
    world.loop.advance(milliseconds(100));
  }
  EXPECT_EQ(world.engine.calls.size(), before);
  EXPECT_EQ((*world.flow->document())["fields"]["/remuneration/amount"]["value"], Json("19.5"));
  // 100 ms have passed since the last keystroke, so 400 ms more reach the 500 ms of the preview
  // while the save is still 400 ms away.
  world.loop.advance(milliseconds(400));
  EXPECT_EQ(world.engine.operations().back(), "contract.preview.render");
  EXPECT_EQ(world.engine.calls.size(), before + 1);
  // Now 900 ms after the last keystroke. The preview is still unanswered, so this also shows that
  // the save does not wait for it.
  world.loop.advance(milliseconds(400));
  EXPECT_EQ(world.engine.operations().back(), "contract.document.save");
  EXPECT_TRUE(world.flow->saving());
  EXPECT_EQ(world.flow->saveStatus(), "saving");
}

// An edit while a save is in flight: the reply's revision is taken, the edit stays unsaved, and the next save
// (500 ms after the reply) carries the new revision.
TEST(CreatorFlow, AnEditDuringASaveIsSavedAgain) {
  FlowWorld world;
  world.opened(1);
  world.flow->setField("/remuneration/amount", "100");
  kit::spawn(world.flow->save());
  world.loop.runUntilIdle();
  const int save = world.engine.last("contract.document.save");
  // Made after the save was sent with "100" and before its reply, so the reply cannot confirm this
  // value.
  world.flow->setField("/remuneration/amount", "200");
  // The reply's document lacks the newer edit. Replacing the open document with it would lose the
  // "200", so the flow takes over the revision and keeps its own fields.
  world.engine.answer(save, Json{{"document", kit::JsonObjectBuilder(storedDocument(2)).build()},
                                 {"history", Json{{"saved", true}}}});
  world.loop.runUntilIdle();
  EXPECT_TRUE(world.flow->unsaved());
  EXPECT_EQ((*world.flow->document())["revision"], Json(2));
  EXPECT_EQ((*world.flow->document())["fields"]["/remuneration/amount"]["value"], Json("200"));
  // The status speaks of the save that just ended, while unsaved() speaks of the edits, so "saved"
  // and unsaved changes can hold together.
  EXPECT_EQ(world.flow->saveStatus(), "saved");
  world.answerPreview();
  // No time has passed since the edit, so its ordinary 900 ms delay is far off. At 499 ms nothing
  // is sent and at 500 ms the save goes out, which pins the shorter delay after a reply.
  world.loop.advance(milliseconds(499));
  EXPECT_EQ(world.engine.last("contract.document.save"), save);
  world.loop.advance(milliseconds(1));
  world.answerPreview();
  const int again = world.engine.last("contract.document.save");
  ASSERT_GT(again, save);
  // The save must name the revision from the reply. Naming revision 1 again would conflict with
  // the save the engine has just stored.
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(again)].request["expectedRevision"], Json(2));
}

// Request ids by retry key: an unconfirmed save repeats its request; a confirmed one and a revision conflict
// make the next save a new request; interpretations are new every time.
TEST(CreatorFlow, RequestIdsFollowTheOutcome) {
  FlowWorld world;
  world.opened(1);
  // Edits the amount, saves at once without waiting for the timer, and returns the index of the
  // newest save call.
  const auto saveOnce = [&](const char* amount) {
    world.flow->setField("/remuneration/amount", amount);
    kit::spawn(world.flow->save());
    world.loop.runUntilIdle();
    return world.engine.last("contract.document.save");
  };
  // Returns the id by value, so it stays valid when later requests grow the call list.
  const auto idOf = [&](int at) {
    return world.engine.calls[static_cast<std::size_t>(at)].request["requestId"];
  };
  const int first = saveOnce("100");
  // After a timeout the engine may or may not have stored the save. Repeating the same request
  // under the same id lets it be recognised as the same save.
  world.engine.refuse(first, "tool.service.timeout");
  world.loop.runUntilIdle();
  EXPECT_EQ(world.flow->error(), creatorText("saveFailed", "en"));
  EXPECT_EQ(world.flow->saveStatus(), "saveFailed");
  // The amount is now "150", but the repeated request still carries the "100" of the first.
  // Changed content under an old id would make one id stand for two different saves.
  const int retried = saveOnce("150");
  EXPECT_EQ(idOf(retried), idOf(first));
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(retried)].request["payload"],
            world.engine.calls[static_cast<std::size_t>(first)].request["payload"])
      << "the edits follow later";
  // A conflict is a definite answer: that request was not carried out. Its id is released, and the
  // save of "175" gets a new one.
  world.engine.refuse(retried, "contracts.revision_conflict");
  world.loop.runUntilIdle();
  const int fresh = saveOnce("175");
  EXPECT_NE(idOf(fresh), idOf(first));
  world.engine.answer(fresh, Json{{"document", storedDocument(2)}, {"history", Json{{"saved", true}}}});
  world.loop.runUntilIdle();
  world.answerPreview();
  // A confirmed save releases its id as well, so this save must not reuse the one just answered.
  const int next = saveOnce("180");
  EXPECT_NE(idOf(next), idOf(fresh));

  // The first interpretation is answered before the second is sent, so the new ids below cannot be
  // explained by two calls being in flight together.
  for (int i = 0; i < 2; ++i) {
    kit::spawn(world.flow->interpret());
    world.loop.runUntilIdle();
    world.engine.answer(world.engine.last("contract.intent.interpret"), Json{{"proposals", Json::object()}});
    world.loop.runUntilIdle();
  }
  const auto& calls = world.engine.calls;
  const std::size_t a = calls.size() - 2, b = calls.size() - 1;
  EXPECT_EQ(calls[a].request["operation"], Json("contract.intent.interpret"));
  EXPECT_NE(calls[a].request["requestId"], calls[b].request["requestId"]);
  EXPECT_NE(calls[a].request["payload"]["sourceRef"], calls[b].request["payload"]["sourceRef"]);
}

// A create whose outcome is unconfirmed is retried under its request id (the retry key); once the engine
// answered, the same create is a new intent.
TEST(CreatorFlow, ARetriedCreateKeepsItsRequestId) {
  FlowWorld world;
  world.started();
  // Runs one whole start up to its create request. The flow asks for the schema on each start, so
  // it has to be answered on each of the three.
  const auto startOnce = [&] {
    kit::spawn(world.flow->run([f = world.flow] { return f->start(); }));
    world.loop.runUntilIdle();
    world.engine.answer(world.engine.last("contract.template.get_schema"), schemaOf());
    world.loop.runUntilIdle();
    return world.engine.last("contract.document.create");
  };
  const auto idOf = [&](int at) {
    return world.engine.calls[static_cast<std::size_t>(at)].request["requestId"];
  };
  const int first = startOnce();
  // The timeout ends this start without a document, and the next one begins again from the schema
  // request.
  world.engine.refuse(first, "tool.service.timeout");
  world.loop.runUntilIdle();
  const int again = startOnce();
  // The same choices give the same retry key, so the second create repeats the first id and the
  // engine can avoid making two documents.
  EXPECT_EQ(idOf(again), idOf(first));
  world.engine.answer(again, Json{{"document", storedDocument(1)}, {"history", Json{{"saved", true}}}});
  world.loop.runUntilIdle();
  world.answerPreview();
  // Closes the document so that a start is possible again. The choices are as before, so the id
  // below can differ only because the earlier create was answered.
  kit::spawn(world.flow->newDocument());
  world.loop.runUntilIdle();
  const int third = startOnce();
  EXPECT_NE(idOf(third), idOf(first));
}

// Choosing the owner: an enabled one by its key, never a disabled one, never while a document is open.
TEST(CreatorFlow, ChoosingTheOwner) {
  FlowWorld world;
  // The first two owners have no "enabled" member and count as enabled; only an explicit false
  // disables one. That gives the two enabled owners expected below.
  world.started(Json::array({Json{{"kind", "person"}, {"id", "u-1"}},
                             Json{{"kind", "organization"}, {"id", "o-1"}, {"name", "Serwis"}},
                             Json{{"kind", "organization"}, {"id", "o-2"}, {"enabled", false}}}));
  const std::int64_t generation = world.flow->generation();
  // An owner's key is its kind and id joined by a colon.
  world.flow->selectScope("organization:o-1");
  EXPECT_EQ((*world.flow->scope())["id"], Json("o-1"));
  // A change of owner moves the generation on, so work begun for the previous owner can be
  // recognised as out of date.
  EXPECT_GT(world.flow->generation(), generation);
  world.flow->selectScope("organization:o-2");
  EXPECT_EQ((*world.flow->scope())["id"], Json("o-1"));
  EXPECT_EQ(world.flow->enabledScopes().size(), 2u);
  kit::spawn(world.flow->run([f = world.flow] { return f->start(); }));
  world.loop.runUntilIdle();
  world.engine.answer(world.engine.last("contract.template.get_schema"), schemaOf());
  world.loop.runUntilIdle();
  const int create = world.engine.last("contract.document.create");
  // The request names the owner by kind and id alone; the display name "Serwis" is not sent.
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(create)].request["payload"]["ownerScope"],
            (Json{{"kind", "organization"}, {"id", "o-1"}}));
  world.engine.answer(create, Json{{"document", storedDocument(1)}, {"history", Json{{"saved", true}}}});
  world.loop.runUntilIdle();
  // This owner is enabled, so the open document is what makes the choice fail here.
  world.flow->selectScope("person:u-1");
  EXPECT_EQ((*world.flow->scope())["id"], Json("o-1"));
}

TEST(CreatorFlow, ARepliedRequestIdMustBeTheSentOne) {
  FlowWorld world;
  world.opened();
  kit::spawn(world.flow->run([f = world.flow] { return f->history(); }));
  world.loop.runUntilIdle();
  // Completed by hand, because answer() would echo the right id. The data itself is well formed,
  // so the foreign request id is what gets the reply refused.
  world.engine.calls.back().reply.complete(Json{{"apiVersion", 1},
                                                {"requestId", "00000000-0000-4000-8000-000000000000"},
                                                {"data", Json{{"revisions", Json::array()}}}});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.flow->error(), creatorIssue("contracts.invalid_output", "en"));
}

// "history.saved" false: "quota", still unsaved, and the next save creates the document again.
TEST(CreatorFlow, ACreateNotStoredStaysUnsaved) {
  FlowWorld world;
  world.started();
  kit::spawn(world.flow->run([f = world.flow] { return f->start(); }));
  world.loop.runUntilIdle();
  world.engine.answer(world.engine.last("contract.template.get_schema"), schemaOf());
  world.loop.runUntilIdle();
  // The engine returns a document with an id but reports that it was not stored. The flow keeps it
  // open for editing, while saved() stays empty.
  world.engine.answer(world.engine.last("contract.document.create"),
                      Json{{"document", storedDocument(0)}, {"history", Json{{"saved", false}}}});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.flow->saveStatus(), "quota");
  EXPECT_TRUE(world.flow->unsaved());
  EXPECT_FALSE(world.flow->saved());
  kit::spawn(world.flow->save());
  world.loop.runUntilIdle();
  const int create = world.engine.last("contract.document.create");
  // With nothing stored there is no revision to save over, so save() sends a create with expected
  // revision 0. It reuses the document id from the reply, so the open draft keeps its identity.
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(create)].request["expectedRevision"], Json(0));
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(create)].request["payload"]["documentId"],
            storedDocument(0)["documentId"]);
}

// Unreadable input holds the preview and the save; readable input lets them go again.
TEST(CreatorFlow, UnreadableInputHoldsSaveAndPreview) {
  FlowWorld world;
  world.opened();
  const std::size_t before = world.engine.calls.size();
  world.flow->setAnswer("/remuneration/paymentDays", "integer", "14 dni");
  // 2000 ms is well past the 500 ms of the preview and the 900 ms of the save, so it is the
  // unreadable text that holds them and not a pending delay.
  world.loop.advance(milliseconds(2000));
  EXPECT_EQ(world.engine.calls.size(), before);
  EXPECT_EQ(world.flow->invalidPaths(), std::set<std::string>{"/remuneration/paymentDays"});
  // The unreadable text is not written into the document, so a later request cannot carry it.
  EXPECT_FALSE((*world.flow->document())["fields"].contains("/remuneration/paymentDays"));
  world.flow->setAnswer("/remuneration/paymentDays", "integer", "14");
  world.loop.advance(milliseconds(900));
  // Both delays have run out by 900 ms. Of the two previews one belongs to the opening; the save
  // is the first one sent.
  EXPECT_EQ(world.count("contract.preview.render"), 2u);
  EXPECT_EQ(world.count("contract.document.save"), 1u);
}

// A day that does not exist and a term that ends before it starts are refused at their field with their
// own texts, and hold the preview and the save (so nothing is exported or charged); a fix lets them go.
TEST(CreatorFlow, ImpossibleDatesAreRefusedAtTheirField) {
  FlowWorld world;
  world.opened();
  const std::size_t before = world.engine.calls.size();
  struct Step {
    const char* name;
    const char* path;
    const char* text;
    // What must be refused after this step, across the whole document and not just at the edited
    // path. An empty map means that nothing is refused.
    std::map<std::string, std::string> refused;  // path -> its text key
  };
  // The steps build on each other in one flow, so their order matters. The end "2026-02-28" is
  // refused against the start "2026-03-01", accepted once the start moves to "2026-02-01", and
  // refused again at "2026-03-02". An edit of the start must therefore check the end anew, and the
  // refusal belongs to the end.
  const Step steps[] = {
      {"no 31 February", "/term/start", "2026-02-31", {{"/term/start", "invalidDate"}}},
      {"not a date", "/term/start", "31.02.2026", {{"/term/start", "invalidDate"}}},
      {"a real start", "/term/start", "2026-03-01", {}},
      {"an end before it", "/term/end", "2026-02-28", {{"/term/end", "endBeforeStart"}}},
      {"the start moved before the end", "/term/start", "2026-02-01", {}},
      {"the start moved after it again", "/term/start", "2026-03-02", {{"/term/end", "endBeforeStart"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    world.flow->setAnswer(step.path, "date", step.text);
    std::set<std::string> paths;
    for (const auto& [path, key] : step.refused) {
      paths.insert(path);
      EXPECT_EQ(world.flow->invalidText(path), world.flow->t(key));
    }
    // The whole set is compared, so a refusal left over from an earlier step fails here too.
    EXPECT_EQ(world.flow->invalidPaths(), paths);
  }
  // The last step leaves the end refused, so nothing may be sent however long the wait.
  world.loop.advance(milliseconds(2000));
  EXPECT_EQ(world.engine.calls.size(), before);
  // The new end lies after the start "2026-03-02", which clears the last refusal and starts the
  // timers.
  world.flow->setAnswer("/term/end", "date", "2026-12-31");
  EXPECT_TRUE(world.flow->invalidPaths().empty());
  world.loop.advance(milliseconds(900));
  EXPECT_EQ(world.count("contract.document.save"), 1u);
}

// A copy of revision 4 opens the copy as a new stored document with its own schema.
TEST(CreatorFlow, ACopyOpensAsANewStoredDocument) {
  FlowWorld world;
  world.opened(4);
  // The first argument chooses the copy and the second names the revision to copy from.
  kit::spawn(world.flow->run([f = world.flow] { return f->copyRestore(true, 4); }));
  world.loop.runUntilIdle();
  const int copy = world.engine.last("contract.document.copy");
  ASSERT_GE(copy, 0);
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(copy)].request["payload"]["sourceRevision"], Json(4));
  Json copied = kit::JsonObjectBuilder(storedDocument(1))
                    .set("documentId", "9d1e2f30-4a5b-4c6d-8e7f-901a2b3c4d5e")
                    .build();
  world.engine.answer(copy, Json{{"document", copied}});
  world.loop.runUntilIdle();
  // The schema is requested again with the copy's id, not with that of the document it was made
  // from.
  const int schema = world.engine.last("contract.template.get_schema");
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(schema)].request["payload"]["documentId"],
            copied["documentId"]);
  // The copy opens once its schema is there; until then the reply above is not enough.
  world.engine.answer(schema, schemaOf());
  world.loop.runUntilIdle();
  EXPECT_EQ((*world.flow->saved())["documentId"], copied["documentId"]);
  // The copy reply has no "history" member, yet the copy counts as stored, so there is nothing to
  // save.
  EXPECT_FALSE(world.flow->unsaved());
  // One preview from the opening of the source and one for the copy.
  EXPECT_EQ(world.count("contract.preview.render"), 2u);
}

// A change of the host's organization while a document is being opened drops the reply without a word.
TEST(CreatorFlow, AnOrganizationSwitchDropsTheOpening) {
  FlowWorld world;
  world.started();
  kit::spawn(world.flow->run([f = world.flow] { return f->load(Json{{"documentId", "d-1"}}); }));
  world.loop.runUntilIdle();
  // The switch happens after the request was sent and before its reply. The flow has to compare
  // the context again when the reply arrives, because a check made before sending would miss it.
  world.context = "org-2@2";
  world.engine.answer(world.engine.last("contract.document.get"), Json{{"document", storedDocument(3)}});
  world.loop.runUntilIdle();
  EXPECT_FALSE(world.flow->document());
  EXPECT_FALSE(world.flow->error());
  // The opening stops before its next step, so the document of the former organization leads to no
  // further request.
  EXPECT_EQ(world.count("contract.template.get_schema"), 0u);
}

// Leaving unsaved changes asks first; "keep" leaves everything as it was.
TEST(CreatorFlow, LeavingAsksWhileUnsaved) {
  FlowWorld world;
  world.opened();
  world.flow->setField("/remuneration/amount", "1");
  // The user declines, so newDocument() must end before it clears anything.
  world.leave = false;
  kit::spawn(world.flow->run([f = world.flow] { return f->newDocument(); }));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.asked, 1);
  EXPECT_TRUE(world.flow->document());
  world.leave = true;
  kit::spawn(world.flow->run([f = world.flow] { return f->newDocument(); }));
  world.loop.runUntilIdle();
  // Once the user agrees, the edit is discarded and not saved, and nothing is left unsaved.
  EXPECT_FALSE(world.flow->document());
  EXPECT_FALSE(world.flow->unsaved());
}

// A refused access resets the creator to its start, invalidates the tool input, and keeps the schema out.
TEST(CreatorFlow, AnAccessRefusalResetsTheCreator) {
  FlowWorld world;
  world.opened();
  // Start-up and opening may already have invalidated the input, so the check is for an increase.
  const int before = world.invalidations;
  kit::spawn(world.flow->run([f = world.flow] { return f->history(); }));
  world.loop.runUntilIdle();
  // The refusal comes from a mere history request, yet it has to close the whole document: access
  // is lost for the user, not for that one action.
  world.engine.refuse(world.engine.last("contract.history.list"), "contracts.access_denied");
  world.loop.runUntilIdle();
  EXPECT_EQ(world.flow->error(), creatorText("denied", "en"));
  EXPECT_FALSE(world.flow->document());
  EXPECT_FALSE(world.flow->scope());
  EXPECT_GT(world.invalidations, before);
}

// A draft-only template starts in "draft" whatever was asked; a blank description previews instead of
// interpreting; an interpretation never overwrites an answer.
TEST(CreatorFlow, StartingADraft) {
  FlowWorld world;
  world.address = "/tools/contracts_b2b?contractType=pl.business.sale&mode=blank";
  world.started();
  // Spaces alone count as an empty description, so the start has nothing to interpret.
  world.flow->setDescription("   ");
  kit::spawn(world.flow->run([f = world.flow] { return f->start(); }));
  world.loop.runUntilIdle();
  // The release status comes with the schema, so the flow learns only now, before the create, that
  // the "blank" from the address has to become "draft".
  world.engine.answer(world.engine.last("contract.template.get_schema"), schemaOf("draft_only"));
  world.loop.runUntilIdle();
  const int create = world.engine.last("contract.document.create");
  const Json payload = world.engine.calls[static_cast<std::size_t>(create)].request["payload"];
  EXPECT_EQ(payload["mode"], Json("draft"));
  EXPECT_FALSE(payload.contains("fields"));
  world.engine.answer(
      create, Json{{"document", storedDocument(1, "pl.business.sale")}, {"history", Json{{"saved", true}}}});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.count("contract.intent.interpret"), 0u);
  EXPECT_EQ(world.count("contract.preview.render"), 1u);

  // The user's answer is there before the interpretation is requested, and the proposal below
  // offers "900" for the same field.
  world.flow->setField("/remuneration/amount", "500");
  kit::spawn(world.flow->interpret());
  world.loop.runUntilIdle();
  world.engine.answer(
      world.engine.last("contract.intent.interpret"),
      Json{{"proposals",
            Json{{"/remuneration/amount", Json{{"state", "provided"},
                                               {"value", "900"},
                                               {"confirmed", false},
                                               {"provenance", Json{{"kind", "user_description"}}}}}}},
           {"conflicts", Json::array({Json{{"code", "contracts.intent_conflicting_values"}}})}});
  world.loop.runUntilIdle();
  // The proposal is unconfirmed and gives way to the existing answer, so "500" stays.
  EXPECT_EQ((*world.flow->document())["fields"]["/remuneration/amount"]["value"], Json("500"));
  // The conflict reported by the engine is still kept for display, although the proposal was not
  // applied.
  EXPECT_EQ(world.flow->intentIssues().size(), 1u);
}

// A schema with a condition that cannot be decided is refused once, with the condition text in place of
// the form.
TEST(CreatorFlow, ABadConditionRefusesTheSchema) {
  FlowWorld world;
  world.started();
  kit::spawn(world.flow->run([f = world.flow] { return f->start(); }));
  world.loop.runUntilIdle();
  Json schema = schemaOf();
  // Replaces the sections with one whose showWhen names a field but gives no comparison, so
  // whether to show "/a" cannot be decided.
  schema = testing::changed(
      schema, {"sections"},
      Json::array({Json{{"profileId", "x"},
                        {"fields", Json::array({Json{{"path", "/a"},
                                                     {"valueType", "text"},
                                                     {"showWhen", Json{{"field", "/b"}}},
                                                     {"requiredWhen", false}}})}}}));
  world.engine.answer(world.engine.last("contract.template.get_schema"), schema);
  world.loop.runUntilIdle();
  // The create is still sent after the schema was refused, so it has to be answered to finish the
  // start. The document opens with the error in place of its form.
  world.engine.answer(world.engine.last("contract.document.create"),
                      Json{{"document", storedDocument(1)}, {"history", Json{{"saved", true}}}});
  world.loop.runUntilIdle();
  // The refusal is kept apart from error(), so it can stand in the form's place.
  EXPECT_EQ(world.flow->schemaError(), creatorIssue("contracts.invalid_condition", "en"));
}

// The delivery's request id is kept per prepared input while the run's outcome is unconfirmed.
TEST(CreatorFlow, AnUnconfirmedDeliveryIsResumedWithItsRequestId) {
  FlowWorld world;
  world.opened(2);
  kit::spawn(world.flow->run([f = world.flow] { return f->prepare(); }));
  world.loop.runUntilIdle();
  // The prepared input carries the document at revision 2, which the delivery must later name as
  // its expected revision.
  world.engine.answer(world.engine.last("contract.export.prepare"),
                      Json{{"input", Json{{"document", storedDocument(2)}, {"schemaVersion", 2}}}});
  world.loop.runUntilIdle();
  ASSERT_TRUE(world.flow->prepared());
  kit::spawn(world.flow->deliver());
  world.loop.runUntilIdle();
  EXPECT_TRUE(world.runs.empty()) << "the export terms are not accepted yet";
  world.flow->confirmExport(true);
  // Delivers once and then plays the host: a copy of the binding with the run's issues tells the
  // flow how the run ended. Returns the request id the delivery used.
  const auto deliverAndEnd = [&](std::vector<ToolValidationIssue> issues) {
    kit::spawn(world.flow->deliver());
    world.loop.runUntilIdle();
    ToolInputBinding ended = world.binding;
    ended.issues = std::move(issues);
    world.flow->reconfigure(ended);
    world.loop.runUntilIdle();
    return world.runs.back()["request"]["requestId"];
  };
  // "Pending" means the delivery may still take effect, so the next attempt has to resume it under
  // the same id.
  const Json first = deliverAndEnd({{"tool.capability.pending", std::nullopt}});
  EXPECT_EQ(world.runs.back()["request"]["operation"], Json("contract.export.deliver"));
  EXPECT_EQ(world.runs.back()["request"]["expectedRevision"], Json(2));
  // This attempt still uses the kept id. Its own ending, "access required", settles the outcome,
  // so the id is released afterwards.
  const Json second = deliverAndEnd({{"tool.capability.access_required", std::nullopt}});
  EXPECT_EQ(second, first);
  const Json third = deliverAndEnd({});
  // Compares with the attempt before it: the third delivery starts anew because the second one was
  // settled.
  EXPECT_NE(third, second);
}

// Which types may be started: available and draft-only ones, test ones only with test fixtures, planned
// ones never; a read-only owner starts, edits and saves nothing.
TEST(CreatorFlow, WhatMayBeStarted) {
  // One combination of type, test fixtures and the owner's rights, with whether a start must be
  // possible.
  struct StartCase {
    const char* typeId;
    bool fixtures;
    bool canManage;
    bool expected;
  };
  // The two fixture rows differ in the flag alone, which shows that it unlocks the type. The
  // planned type stays locked even with the flag set, and the last row repeats the first with a
  // read-only owner.
  const std::vector<StartCase> cases = {
      {"pl.business.b2b_services", false, true, true}, {"pl.business.sale", false, true, true},
      {"pl.custom.test_fixture", false, true, false},  {"pl.custom.test_fixture", true, true, true},
      {"pl.business.nda", true, true, false},          {"pl.business.b2b_services", false, false, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(std::string(c.typeId) + (c.fixtures ? " fixtures" : "") + (c.canManage ? "" : " read-only"));
    // A new world per case, started by hand because started() answers with test fixtures switched
    // off.
    FlowWorld world;
    world.make();
    kit::spawn(world.flow->initialise());
    world.loop.runUntilIdle();
    world.engine.answer(
        world.engine.last("contract.scope.list"),
        Json{{"testFixturesEnabled", c.fixtures},
             {"scopes", Json::array({Json{{"kind", "person"}, {"id", "u-1"}, {"canManage", c.canManage}}})}});
    world.loop.runUntilIdle();
    world.flow->selectType(c.typeId);
    EXPECT_EQ(world.flow->startable(), c.expected);
    // Editing depends on the owner's rights and not on the type, so it stays possible for types
    // that cannot be started.
    EXPECT_EQ(world.flow->canEdit(), c.canManage);
  }
  // While the host runs the tool nothing may be edited.
  FlowWorld running;
  // Set before started(), since the flow takes the binding when it is created.
  running.binding.enabled = false;
  running.started();
  EXPECT_FALSE(running.flow->canEdit());
  EXPECT_FALSE(running.flow->startable());
}

// The legal notices: a released template without approval is blocked; a draft-only one never.
// Searching sends the stored draft's id and the text as typed; the hits come from "parties" or "devices" by
// the source kind, and a new kind empties them.
TEST(CreatorFlow, EntitySearchBySourceKind) {
  FlowWorld world;
  world.opened();
  kit::spawn(world.flow->run([f = world.flow] { return f->findEntities(" Hydro "); }));
  world.loop.runUntilIdle();
  const int find = world.engine.last("contract.party.find");
  ASSERT_GE(find, 0);
  // The spaces around the text are sent too; trimming them is not the flow's task.
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(find)].request["payload"],
            (Json{{"documentId", storedDocument(1)["documentId"]}, {"query", " Hydro "}}));
  // The reply holds both lists on purpose. The source kind is still a party, so the device must
  // not appear among the hits.
  world.engine.answer(find, Json{{"parties", Json::array({Json{{"partyId", "p-1"}, {"revision", 4}}})},
                                 {"devices", Json::array({Json{{"id", "d-1"}}})}});
  world.loop.runUntilIdle();
  ASSERT_EQ(world.flow->candidates().size(), 1u);
  EXPECT_EQ(world.flow->candidates()[0]["partyId"], Json("p-1"));
  // The hits belong to the former kind. Left in place, a party could be linked as a device.
  world.flow->setSourceKind("device");
  EXPECT_TRUE(world.flow->candidates().empty());
  kit::spawn(world.flow->run([f = world.flow] { return f->findEntities(""); }));
  world.loop.runUntilIdle();
  const int devices = world.engine.last("contract.device.find");
  ASSERT_GE(devices, 0);
  // An empty query is a valid search and is sent as it is.
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(devices)].request["payload"]["query"], Json(""));
  world.engine.answer(devices, Json{{"devices", Json::array({Json{{"id", "d-1"}, {"revision", 1}}})}});
  world.loop.runUntilIdle();
  ASSERT_EQ(world.flow->candidates().size(), 1u);
  // A refusal keeps the hits and shows its text.
  kit::spawn(world.flow->run([f = world.flow] { return f->findEntities("x"); }));
  world.loop.runUntilIdle();
  // A failed search gives no new list, so the one hit from the search before stays usable.
  world.engine.refuse(world.engine.last("contract.device.find"), "contracts.revision_conflict");
  world.loop.runUntilIdle();
  EXPECT_EQ(world.flow->error(), creatorText("conflict", "en"));
  EXPECT_EQ(world.flow->candidates().size(), 1u);
  // Without a stored draft nothing is sent.
  FlowWorld fresh;
  fresh.started();
  // A search names its document by id, so without a draft the flow has nothing to send and stays
  // silent.
  kit::spawn(fresh.flow->run([f = fresh.flow] { return f->findEntities("x"); }));
  fresh.loop.runUntilIdle();
  EXPECT_EQ(fresh.count("contract.party.find"), 0u);
}

// A link sends the stored document, the kind, the hit's id and revision and the chosen party, in that order;
// the reply's document becomes the stored draft and the hits go.
TEST(CreatorFlow, LinkAndUnlink) {
  FlowWorld world;
  world.opened();
  // Chooses which party of the contract the linked data is for; the link request passes it on.
  world.flow->setFieldPrefix("/parties/second");
  kit::spawn(world.flow->run([f = world.flow] { return f->findEntities(""); }));
  world.loop.runUntilIdle();
  const Json hit{{"partyId", "p-1"}, {"revision", 4}, {"fields", Json{{"displayName", "Hydro"}}}};
  world.engine.answer(world.engine.last("contract.party.find"), Json{{"parties", Json::array({hit})}});
  world.loop.runUntilIdle();
  // Both presses are queued before the loop runs, so the second one meets the first while its
  // request is pending.
  kit::spawn(world.flow->run([f = world.flow, hit] { return f->linkEntity(hit); }));
  kit::spawn(world.flow->run([f = world.flow, hit] { return f->linkEntity(hit); }));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.count("contract.entity.link"), 1u) << "a second press while pending is ignored";
  const int link = world.engine.last("contract.entity.link");
  // A reference into the call list. It is read out completely before the reply below, because a
  // further request may move the calls.
  const Json& payload = world.engine.calls[static_cast<std::size_t>(link)].request["payload"];
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : payload.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"document", "sourceKind", "entityId", "sourceRevision",
                                            "fieldPrefix"}));
  // Nothing was edited, so the document goes out exactly as stored and no save comes first.
  EXPECT_EQ(payload["document"], storedDocument(1));
  EXPECT_EQ(payload["entityId"], Json("p-1"));
  EXPECT_EQ(payload["sourceRevision"], Json(4));
  EXPECT_EQ(payload["fieldPrefix"], Json("/parties/second"));
  const Json linkEntry{
      {"sourceKind", "party"}, {"entityId", "p-1"}, {"sourceRevision", 4}, {"captureBasis", "cb-1"}};
  // The linked document comes back one revision higher, with the link entry whose capture basis
  // the unlink uses below.
  const Json linked =
      kit::JsonObjectBuilder(storedDocument(2)).set("entityLinks", Json::array({linkEntry})).build();
  world.engine.answer(link, Json{{"document", linked}});
  world.loop.runUntilIdle();
  EXPECT_EQ((*world.flow->saved())["revision"], Json(2));
  EXPECT_EQ((*world.flow->document())["entityLinks"].size(), 1u);
  EXPECT_TRUE(world.flow->candidates().empty());
  EXPECT_FALSE(world.flow->busy());
  world.answerPreview();

  kit::spawn(world.flow->run([f = world.flow] { return f->unlinkEntity("cb-1"); }));
  world.loop.runUntilIdle();
  const int unlink = world.engine.last("contract.entity.unlink");
  ASSERT_GE(unlink, 0);
  const Json& sent = world.engine.calls[static_cast<std::size_t>(unlink)].request;
  // The unlink sends the document from the link's reply, including the new entry, and identifies
  // the link by its capture basis.
  EXPECT_EQ(sent["payload"], (Json{{"document", linked}, {"captureBasis", "cb-1"}}));
  // The revision has to come from the link's reply; the one from the opening is out of date by
  // now.
  EXPECT_EQ(sent["expectedRevision"], Json(2));
  world.engine.answer(unlink, Json{{"document", storedDocument(3)}});
  world.loop.runUntilIdle();
  EXPECT_TRUE((*world.flow->document())["entityLinks"].empty());
}

// Pending edits are saved first; a save the quota refused leaves them unsaved and no link is sent.
TEST(CreatorFlow, NoLinkAfterAQuotaRefusal) {
  FlowWorld world;
  world.opened();
  // This unsaved edit is what makes the link send a save first.
  world.flow->setField("/remuneration/amount", "100");
  kit::spawn(world.flow->run([f = world.flow] {
    return f->linkEntity(Json{{"partyId", "p-1"}, {"revision", 1}});
  }));
  world.loop.runUntilIdle();
  const int save = world.engine.last("contract.document.save");
  ASSERT_GE(save, 0);
  world.engine.answer(save, Json{{"document", storedDocument(1)}, {"history", Json{{"saved", false}}}});
  world.loop.runUntilIdle();
  // The link would refer to a document the engine has not stored, so the action ends after the
  // refused save.
  EXPECT_EQ(world.count("contract.entity.link"), 0u);
  EXPECT_EQ(world.flow->saveStatus(), "quota");
  // An action that stops early must release the busy state too, or the next one would be ignored.
  EXPECT_FALSE(world.flow->busy());
  kit::spawn(world.flow->run([f = world.flow] { return f->unlinkEntity("cb-1"); }));
  world.loop.runUntilIdle();
  // The amount is still unsaved, so the unlink sends a save of its own, which is refused in the
  // same way.
  world.engine.answer(world.engine.last("contract.document.save"),
                      Json{{"document", storedDocument(1)}, {"history", Json{{"saved", false}}}});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.count("contract.entity.unlink"), 0u);
}

// "Add photo or file" saves the draft first, as the chooser's flow does, and then says that this
// application adds no attachments; without consent it does nothing and says nothing.
TEST(CreatorFlow, AddingAnAttachmentSaysItCannotBeDoneHere) {
  for (const bool consent : {false, true}) {
    SCOPED_TRACE(consent ? "consent given" : "no consent");
    FlowWorld world;
    world.opened();
    world.flow->setUploadConsent(consent);
    kit::spawn(world.flow->run([f = world.flow] { return f->attachment(); }));
    world.loop.runUntilIdle();
    EXPECT_FALSE(world.flow->busy());
    // The notice is a text key and not the text itself. Without consent it stays empty, so a
    // missing notice tells that case apart.
    EXPECT_EQ(world.flow->attachmentNotice(),
              consent ? std::optional<std::string>("attachmentsUnavailable") : std::nullopt);
    EXPECT_TRUE(world.flow->pendingUploads().empty());
  }
}

// The quarantine list keeps what is not clean, in reply order; a removal drops an upload that was purged or
// kept as history, otherwise the upload stays and the notice says so. Leaving the draft empties the list.
TEST(CreatorFlow, QuarantineListAndRemoval) {
  FlowWorld world;
  world.opened();
  kit::spawn(world.flow->run([f = world.flow] { return f->pendingAttachments(); }));
  world.loop.runUntilIdle();
  const int list = world.engine.last("contract.attachment.list");
  ASSERT_GE(list, 0);
  EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(list)].request["payload"],
            (Json{{"documentId", storedDocument(1)["documentId"]}}));
  world.engine.answer(
      list, Json{{"attachments", Json::array({Json{{"attachmentId", "a-1"}, {"state", "clean"}},
                                              Json{{"attachmentId", "a-2"}, {"state", "scan_failed"}},
                                              Json{{"attachmentId", "a-3"}, {"state", "rejected"}},
                                              Json{{"attachmentId", "a-4"}, {"state", "quarantined"}}})}});
  world.loop.runUntilIdle();
  // Of four attachments the clean one is left out, and "a-2" moves to the front because the
  // reply's order is kept.
  ASSERT_EQ(world.flow->pendingUploads().size(), 3u);
  EXPECT_EQ(world.flow->pendingUploads()[0]["attachmentId"], Json("a-2"));
  // One removal reply, with the number of uploads that must be left after it.
  struct Case {
    const char* id;
    Json reply;
    std::size_t left;
    bool notice;
  };
  // The cases run on one list, so the counts follow each other. "a-2" stays while its cleanup is
  // pending, which leaves 3; kept as history it goes, leaving 2; "a-3" is purged, leaving 1. "a-4"
  // is left for the check after the loop.
  for (const Case& c : {Case{"a-2", Json{{"purged", false}, {"state", "cleanup_pending"}}, 3u, true},
                        Case{"a-2", Json{{"purged", false}, {"state", "retained_history"}}, 2u, true},
                        Case{"a-3", Json{{"purged", true}, {"state", "purged"}}, 1u, true}}) {
    SCOPED_TRACE(c.id);
    const Json upload{{"attachmentId", c.id}};
    kit::spawn(world.flow->run([f = world.flow, upload] { return f->removePending(upload); }));
    world.loop.runUntilIdle();
    const int remove = world.engine.last("contract.attachment.remove");
    EXPECT_EQ(world.engine.calls[static_cast<std::size_t>(remove)].request["payload"],
              (Json{{"attachmentId", c.id}}));
    world.engine.answer(remove, c.reply);
    world.loop.runUntilIdle();
    EXPECT_EQ(world.flow->pendingUploads().size(), c.left);
    EXPECT_EQ(world.flow->attachmentNotice().has_value(), c.notice);
  }
  kit::spawn(world.flow->newDocument());
  world.loop.runUntilIdle();
  // The list belongs to the draft, so "a-4" must go with it although no removal was requested.
  EXPECT_TRUE(world.flow->pendingUploads().empty());
  EXPECT_FALSE(world.flow->uploadConsent());
}

TEST(CreatorFlow, LegalNoticesFollowTheRelease) {
  // A release status and a review status, with whether the two together must block.
  struct ReleaseCase {
    const char* status;
    const char* review;
    bool blocked;
  };
  // The two released rows differ in the review alone. With the review still pending, a draft-only
  // template is not blocked, but a test-only one is.
  for (const ReleaseCase& c : std::vector<ReleaseCase>{{"released", "approved", false},
                                                       {"released", "pending", true},
                                                       {"draft_only", "pending", false},
                                                       {"test_only", "pending", true}}) {
    SCOPED_TRACE(std::string(c.status) + " " + c.review);
    FlowWorld world;
    world.started();
    kit::spawn(world.flow->run([f = world.flow] { return f->start(); }));
    world.loop.runUntilIdle();
    // schemaOf() fixes the review at "approved", so the case's own value is put in its place.
    Json schema =
        testing::changed(schemaOf(c.status), {"templateRelease", "legalReview", "status"}, c.review);
    world.engine.answer(world.engine.last("contract.template.get_schema"), schema);
    world.loop.runUntilIdle();
    world.engine.answer(world.engine.last("contract.document.create"),
                        Json{{"document", storedDocument(1)}, {"history", Json{{"saved", true}}}});
    world.loop.runUntilIdle();
    // The create above was sent and answered in the blocked cases too: the block is a state of the
    // open document and does not prevent a start.
    EXPECT_EQ(world.flow->legalBlocked(), c.blocked);
  }
}

}  // namespace
}  // namespace talvaris::contracts_b2b
