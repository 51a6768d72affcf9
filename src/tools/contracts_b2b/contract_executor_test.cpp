// The contracts executor: the envelope, both deliveries through the capability (what is asked, what comes
// back, the echo check) and the engine road (its refusals, the missing service, a cancel while it answers).
#include "src/tools/contracts_b2b/contract_executor.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using namespace testing;

using talvaris::testing::runOutcome;

// Joins the executor to the fake port, engine, token and loop of the shared test world. The
// executor holds no state between runs, so one instance serves all the runs of a test.
class ContractExecutorTest : public ::testing::Test, protected talvaris::testing::ExecutorTestWorld {
 protected:
  // The port delivers the PDF and the DOCX (DOCX first) and reports `report`.
  void deliver(const Json& report) {
    // The base must be named because this method hides the base's deliver. DOCX comes before PDF
    // so that the order checks have a fixed sequence to compare with.
    ExecutorTestWorld::deliver({{"contract-docx", "umowa.docx", kDocxMime, "PK docx"},
                                {"contract-pdf", "umowa.pdf", kPdfMime, "%PDF pdf"}},
                               report);
  }

  // Kept out of the setup so that a test can also run without a registered engine, as
  // NoEngineMeansNoCall does.
  void withEngine() { registerEngine("contract_engine"); }

  kit::Future<Json> run(const Json& input) { return ExecutorTestWorld::run(executor, input); }

  ContractExecutor executor;
};

TEST_F(ContractExecutorTest, RequestEnvelopeCarriesIdsAndHash) {
  const Json fresh =
      contractRequest("createDraft", Json{{"draft", without(testDraft(), {"draftId"})}})["request"];
  EXPECT_EQ(fresh["documentId"], Json());
  EXPECT_EQ(fresh["expectedRevision"], Json(0));
  EXPECT_EQ(fresh["apiVersion"], Json(1));
  // The parent revision is moved along with the revision, here 3 and 4, so that the draft stays
  // consistent.
  const Json payload{{"draft", changed(changed(testDraft(), {"revision"}, 4), {"parentRevision"}, 3)}};
  const Json first = contractRequest("applyChanges", payload)["request"];
  // The same payload a second time shows that the hash repeats while the request id does not.
  const Json second = contractRequest("applyChanges", payload)["request"];
  EXPECT_EQ(first["documentId"], Json("7c9e6679-7425-40de-944b-e07fc1f90ae7"));
  EXPECT_EQ(first["expectedRevision"], Json(4));
  EXPECT_EQ(first["inputHash"], Json(toolInputHash(payload)));
  EXPECT_EQ(first["inputHash"], second["inputHash"]);
  EXPECT_NE(first["requestId"], second["requestId"]);
  EXPECT_TRUE(isContractUuid(first["requestId"].asString()));
  // A payload with no draft at all is accepted and has a null documentId; only a draft of the
  // wrong type, as in the next check, is refused.
  EXPECT_EQ(contractRequest("createDraft", Json::object())["request"]["documentId"], Json());
  EXPECT_THROW(contractRequest("deliver", Json{{"draft", "text"}}), ContractShapeError);
}

// Follows one draft from the envelope to the capability request and back to the output.
TEST_F(ContractExecutorTest, DraftDeliveryAsksTheCapabilityAndReturnsTheFilesInOrder) {
  const Json draft = changed(changed(testDraft(), {"revision"}, 2), {"parentRevision"}, 1);
  deliver(Json{{"draft", draft}, {"bundleManifest", Json{{"schemaId", "talvaris.contract_bundle"}}}});
  const Json input = contractRequest("deliver", Json{{"draft", draft}});
  const kit::Future<Json> future = run(input);
  ASSERT_EQ(runOutcome(future), "ok");
  // Asserted, not just expected, because the next line dereferences it.
  ASSERT_TRUE(port->lastRequest);
  const ToolCapabilityRequest& sent = *port->lastRequest;
  EXPECT_EQ(sent.toolKey().value(), "contracts_b2b");
  EXPECT_EQ(sent.capabilityId().value(), "contracts.generate");
  EXPECT_EQ(sent.productVersion(), "1.1.3");
  EXPECT_EQ(sent.inputSchemaId(), "talvaris.contract_draft");
  EXPECT_EQ(sent.inputSchemaVersion(), 1);
  // The id made by contractRequest must arrive unchanged: the executor does not create one of its
  // own.
  EXPECT_EQ(sent.requestId(), input["request"]["requestId"].asString());
  EXPECT_EQ(sent.expectedDraftRevision(), 2);
  // Also shows that parsing leaves this draft as it was, since the executor sends the parsed form
  // and not the raw payload.
  EXPECT_EQ(sent.input(), draft);
  EXPECT_EQ(sent.inputHash(), toolInputHash(draft));
  const Json& output = future.value();
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : output.members()) keys.emplace_back(member.key);
  // The vectors are compared in order, so this fixes the sequence of the set calls in deliverDraft
  // as well as the names. A key that is added, dropped or moved there fails here.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"draft", "resultId", "operationId", "artifacts", "bundleManifest"}));
  ASSERT_EQ(output["artifacts"].size(), 2u);
  EXPECT_EQ(output["artifacts"][0]["descriptor"]["safeFileName"], Json("umowa.docx"));
  EXPECT_EQ(output["artifacts"][0]["bytesBase64"], Json(kit::base64Encode(std::string_view("PK docx"))));
  EXPECT_EQ(output["artifacts"][1]["descriptor"]["mimeType"], Json(kPdfMime));
  EXPECT_EQ(output["resultId"], Json(talvaris::testing::kResultId));
  EXPECT_EQ(output["bundleManifest"]["schemaId"], Json("talvaris.contract_bundle"));
}

// Each row pairs an envelope with what the backend reports as provenance. In the expected text a
// tool failure shows as its bare code, and another exception as "error: " with its message.
TEST_F(ContractExecutorTest, DeliveryOutcomes) {
  const Json draft = testDraft();
  const Json document = testCreatorDocument();
  const Json exportInput{{"schemaVersion", 2}, {"document", document}};
  struct DeliveryCase {
    const char* name;
    Json input;
    Json report;
    std::string expected;
  };
  // The rows fail at different steps: a readable but changed echo at the hash comparison, a
  // missing draft at the member lookup, and an empty draftId in the parser. The changed document
  // reports revision 4 where 3 was sent.
  const std::vector<DeliveryCase> cases = {
      {"a draft with one character changed in its notes", contractRequest("deliver", Json{{"draft", draft}}),
       Json{{"draft", changed(draft, {"notes"}, "x")}}, "contracts.artifact_mismatch"},
      {"a report without the draft", contractRequest("deliver", Json{{"draft", draft}}), Json::object(),
       "error: contract document: draft must be an object"},
      {"a report with an unreadable draft", contractRequest("deliver", Json{{"draft", draft}}),
       Json{{"draft", changed(draft, {"draftId"}, "")}}, "error: contracts.invalid_draft"},
      {"a document with another revision",
       contractRequest("contract.export.deliver", Json{{"input", exportInput}}),
       Json{{"document", changed(document, {"revision"}, 4)}}, "contracts.artifact_mismatch"},
      {"the same document", contractRequest("contract.export.deliver", Json{{"input", exportInput}}),
       Json{{"document", document}}, "ok"},
  };
  for (const DeliveryCase& c : cases) {
    deliver(c.report);
    // The port is shared by all rows, so its list is emptied to make the count below belong to one
    // row.
    port->downloads.clear();
    EXPECT_EQ(runOutcome(run(c.input)), c.expected) << c.name;
    // Two downloads are expected even for the failing rows, because the echo is checked only after
    // the capability call has returned with its files.
    EXPECT_EQ(port->downloads.size(), 2u) << c.name;
  }
}

// Covers the optional values of both roads: they come back as null when nobody supplied them.
TEST_F(ContractExecutorTest, NullsForAnAbsentManifestAndResourceRef) {
  const Json draft = testDraft();
  deliver(Json{{"draft", draft}});
  EXPECT_EQ(run(contractRequest("deliver", Json{{"draft", draft}})).value()["bundleManifest"], Json());
  const Json document = testCreatorDocument();
  deliver(Json{{"document", document}});
  const Json input = contractRequest("contract.export.deliver",
                                     Json{{"input", Json{{"schemaVersion", 2}, {"document", document}}}});
  const kit::Future<Json> future = run(input);
  ASSERT_EQ(runOutcome(future), "ok");
  EXPECT_EQ(future.value()["protectedResourceRef"], Json());
  EXPECT_TRUE(future.value()["protectedResourceRef"].isNull());
  EXPECT_EQ(port->lastRequest->productVersion(), "2.3.1");
  EXPECT_EQ(port->lastRequest->inputSchemaId(), "talvaris.contract_export");
  EXPECT_EQ(port->lastRequest->inputSchemaVersion(), 2);
  // The 3 is read from the document itself. The envelope's own expectedRevision is 0 here, because
  // the payload has no "draft" member.
  EXPECT_EQ(port->lastRequest->expectedDraftRevision(), 3);
  EXPECT_EQ(port->lastRequest->input(), input["request"]["payload"]["input"]);
  // The reference is put into an envelope that is already built, so the envelope's inputHash still
  // describes the old payload. The run succeeds all the same, since the executor does not read
  // that hash and computes its own from the export input.
  const Json withRef =
      changed(input, {"request", "payload", "input", "protectedResourceRef"},
              Json{{"kind", "contract_document"}, {"documentId", "doc-4f1"}, {"revision", 3}});
  // The report set above has no reference, so this value can only have come from the input.
  EXPECT_EQ(run(withRef).value()["protectedResourceRef"]["kind"], Json("contract_document"));
}

TEST_F(ContractExecutorTest, EngineRoad) {
  const Json draft = testDraft();
  struct EngineCase {
    const char* name;
    Json reply;
    std::string expected;
  };
  // A null code falls back to contracts.failed just like a missing one. The last two rows show
  // that the draft decides success: it is enough without "ok", and "ok" is not enough without it.
  const std::vector<EngineCase> cases = {
      {"ok false", Json{{"ok", false}}, "contracts.failed"},
      {"ok false with a null code", Json{{"ok", false}, {"code", nullptr}}, "contracts.failed"},
      {"ok false with a code", Json{{"ok", false}, {"code", "contracts.revision_conflict"}},
       "contracts.revision_conflict"},
      {"no ok and a draft", Json{{"draft", draft}}, "ok"},
      {"ok and no draft", Json{{"ok", true}}, "error: contract document: draft must be an object"},
  };
  withEngine();
  for (const EngineCase& c : cases) {
    engine->reply = c.reply;
    EXPECT_EQ(runOutcome(run(contractRequest("applyChanges", Json{{"draft", draft}}))), c.expected) << c.name;
  }
  engine->reply = Json{{"ok", true}, {"draft", draft}};
  const Json input = contractRequest("applyChanges", Json{{"draft", draft}});
  const kit::Future<Json> plain = run(input);
  ASSERT_EQ(runOutcome(plain), "ok");
  // Comparing the whole object proves that "ok" is not passed on and that no null draftRef is
  // added.
  EXPECT_EQ(plain.value(), (Json{{"draft", draft}}));
  // The engine gets the inner request object, without the {"request": ...} wrapper.
  EXPECT_EQ(engine->requests.back(), input["request"]);
  // The id "d-1" is not the draft's own id. The reference still passes, because the executor
  // returns it without comparing the two.
  engine->reply =
      Json{{"ok", true}, {"draft", draft}, {"draftRef", Json{{"draftId", "d-1"}, {"revision", 0}}}};
  EXPECT_EQ(run(input).value()["draftRef"]["draftId"], Json("d-1"));
}

TEST_F(ContractExecutorTest, NoEngineMeansNoCall) {
  EXPECT_EQ(runOutcome(run(contractRequest("applyChanges", Json{{"draft", testDraft()}}))),
            "contracts.service_unavailable");
  // The first run used the context as the fixture sets it up; this one has a registry with nothing
  // in it, so the lookup itself finds no engine.
  context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  EXPECT_EQ(runOutcome(run(contractRequest("validate", Json{{"draft", testDraft()}}))),
            "contracts.service_unavailable");
  // The fake engine exists even when it is not registered, so its request list can be read to show
  // that no call was made.
  EXPECT_TRUE(engine->requests.empty());
}

TEST_F(ContractExecutorTest, CancelWhileTheEngineAnswersEndsCancelled) {
  withEngine();
  // Holding the reply leaves the executor suspended in its co_await, which the "pending" outcome
  // confirms.
  engine->hold = true;
  kit::Future<Json> future = run(contractRequest("createDraft", Json::object()));
  ASSERT_EQ(runOutcome(future), "pending");
  // The cancel must come before the reply is completed. The reply is a valid draft, so without the
  // executor's check after the wait this run would end as "ok".
  token->cancel();
  engine->held.front().complete(Json{{"ok", true}, {"draft", testDraft()}});
  // Lets the resumed coroutine run to its end before the outcome is read.
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(future), "cancelled");
}

}  // namespace
}  // namespace talvaris::contracts_b2b
