// The creator's engine operations of the links and attachments through the personal tools adapter's engine
// port on the wire, under the shared fault matrix: each failure reaches the caller as its tool failure code
// and leaves the draft, the hits and the quarantine list as they were.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_flow.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

// The same id is registered in the fake backend and signed in on the session port, so both sides
// of the adapter see one user.
constexpr const char* kUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
constexpr const char* kEmail = "ola@example.com";
constexpr const char* kPassword = "correct-horse-9";

// Adds to the shared test document an id, revision 2 and one entity link. The link's capture basis
// cb-1 is the one the unlink row names.
Json storedDocument() {
  return kit::JsonObjectBuilder(testing::testCreatorDocument())
      .set("documentId", "4b7e2f10-9a3c-4d5e-8f60-1a2b3c4d5e6f")
      .set("revision", 2)
      .set("entityLinks", Json::array({Json{{"sourceKind", "party"},
                                            {"entityId", "p-1"},
                                            {"sourceRevision", 1},
                                            {"captureBasis", "cb-1"}}}))
      .build();
}

// The engine's answers, by operation, as the function's reply.
Json engineData(const Json& request) {
  const std::string operation(request["operation"].asString());
  // The load in the fixture asks for the document first and then for its schema, so both
  // operations need an answer here.
  if (operation == "contract.document.get") return Json{{"document", storedDocument()}};
  if (operation == "contract.template.get_schema")
    return Json{{"type", Json::object()},
                {"templateRelease", Json{{"status", "draft_only"}}},
                {"sections", Json::array()}};
  // Hashes the document it was sent, because preview() refuses a rendering whose inputHash differs
  // from the hash of what it sent.
  if (operation == "contract.preview.render")
    return Json{{"ir", Json{{"inputHash", toolInputHash(request["payload"]["document"])}}}};
  // One party gives exactly one candidate, the count the test asserts before the faults start.
  if (operation == "contract.party.find")
    return Json{{"parties", Json::array({Json{{"partyId", "p-2"}, {"revision", 1}}})}};
  // The state must differ from "clean", since pendingAttachments() leaves clean uploads out of its
  // list.
  if (operation == "contract.attachment.list")
    return Json{{"attachments", Json::array({Json{{"attachmentId", "a-1"}, {"state", "quarantined"}}})}};
  // An empty object still passes the flow's check that the reply's data is an object.
  return Json::object();
}

// Brings a flow to the state the faults must not change: a saved document, one hit and one
// quarantined upload.
struct FaultWorld {
  FaultWorld() {
    world.fake->addUserWithId(kUser, kEmail, kPassword);
    auto signedIn = world.client->auth().signInWithPassword(kEmail, kPassword);
    world.settle(signedIn);
    session->signIn(kUser, 1);
    // The tool's manifest key has to match the key given to domainService() below, as that is how
    // the adapter is asked for this tool's engine port.
    auto tool = std::make_shared<talvaris::testing::ControlledTool>(
        talvaris::testing::testManifest("contracts_b2b", {ToolAccessMode::signedIn}));
    adapter = TalvarisPersonalToolsAdapter::create(world.client, session, {{tool->manifest().key(), tool}});
    world.fake->onFunction("tool-products", [](const kit::http::Request& request, const auto&) {
      // The envelope sits under "request". Its requestId is echoed and apiVersion is 1, or the
      // flow would reject the reply as invalid output.
      const Json body = kit::json::parseStrict(request.body, "body")["request"];
      return FakeBackend::jsonResponse(
          200,
          Json{
              {"ok", true}, {"apiVersion", 1}, {"requestId", body["requestId"]}, {"data", engineData(body)}});
    });
    ToolInputBinding binding;
    binding.sessionFingerprint = "session-1";
    // Registered under "contract_engine", the name the flow looks up. There is no
    // "contract_launch" entry, so the flow has no host context to compare.
    binding.externalServices =
        std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{
            {"contract_engine", adapter->domainService(ToolKey("contracts_b2b"), std::nullopt)}});
    flow = ContractCreatorFlow::create(binding, "en", [] {}, {});
    // Nothing is dirty yet, so the load does not stop at the question about leaving a draft.
    kit::Future<void> opened = flow->load(Json{{"documentId", storedDocument()["documentId"]}});
    world.settle(opened);
    EXPECT_TRUE(flow->saved());
    // The search and the attachment list follow the load because adopting a document clears the
    // hits and invalidating clears the uploads.
    kit::Future<void> found = flow->findEntities("");
    world.settle(found);
    kit::Future<void> listed = flow->pendingAttachments();
    world.settle(listed);
  }
  // Cancels the timers and running tokens and stops callbacks before the members are destroyed.
  ~FaultWorld() { flow->dispose(); }

  // The draft, the hits and the quarantine list, which a failure leaves alone.
  std::string published() const {
    // The document is compared by its full content, the two lists by their size.
    return kit::json::compact(Json{{"document", *flow->document()},
                                   {"hits", static_cast<std::int64_t>(flow->candidates().size())},
                                   {"uploads", static_cast<std::int64_t>(flow->pendingUploads().size())}});
  }

  // Declared first and therefore destroyed last, after the adapter and the flow that use its
  // client.
  talvaris::testing::StoreTestWorld world;
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  std::shared_ptr<ContractCreatorFlow> flow;
};

// Calls the operations directly and not through run(), so an error reaches the awaiting caller and
// failed() does not clear the draft on a session refusal.
TEST(CreatorEngineFaults, FindLinkUnlinkAndAttachments) {
  FaultWorld fixture;
  // Without an entry in each list, an unchanged count after a fault would prove nothing, so the
  // test stops here if the setup fell short.
  ASSERT_EQ(fixture.flow->candidates().size(), 1u);
  ASSERT_EQ(fixture.flow->pendingUploads().size(), 1u);
  using talvaris::testing::StoreFault;
  // An expired session answers 401 at the function; a conflict has no meaning for an engine call.
  const std::vector<talvaris::testing::StoreFaultCase> faults = talvaris::testing::withOutcomes(
      talvaris::testing::personalToolRpcFaults(),
      {{StoreFault::jwtExpired, talvaris::testing::personalToolFailure("tool.unavailable.session")},
       {StoreFault::serializationFailure,
        talvaris::testing::personalToolFailure("tool.service.unavailable")}});
  // The published callback refers to the fixture, which outlives the matrix run. Each row gets its
  // own copy of the fault cases.
  const auto row = [&](const char* name, std::function<kit::Future<void>()> call) {
    return talvaris::testing::StoreFaultRow{{.name = name,
                                             .method = "POST",
                                             .path = "/functions/v1/tool-products",
                                             .call = std::move(call),
                                             .published = [&fixture] { return fixture.published(); }},
                                            faults};
  };
  const std::shared_ptr<ContractCreatorFlow> flow = fixture.flow;
  // Link and unlink save first, but the loaded draft is not dirty, so that save returns without a
  // request and the fault meets the link operation itself.
  talvaris::testing::runStoreFaultMatrix(
      fixture.world,
      {row("find", [flow] { return flow->findEntities("Hydro"); }),
       row("link",
           [flow] {
             return flow->linkEntity(Json{{"partyId", "p-2"}, {"revision", 1}});
           }),
       row("unlink", [flow] { return flow->unlinkEntity("cb-1"); }),
       row("attachments", [flow] { return flow->pendingAttachments(); }), row("remove", [flow] {
         // The id of the upload listed in the setup, so a removal that wrongly went through would
         // shorten the published list.
         return flow->removePending(Json{{"attachmentId", "a-1"}});
       })});
}

}  // namespace
}  // namespace talvaris::contracts_b2b
