// The stand-in's contract engine for the guided creator on the wire: who may do what with whose documents,
// revisions with their conflicts, history, copy and restore, the preview's hash, the keyword interpretation,
// request ids that repeat a change, and the templates by the registry's statuses.
#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/contract_bundle.h"
#include "localbackend/areas/contract_creator.h"
#include "localbackend/demo_ids.h"
#include "src/testing/test_world.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace contracts = talvaris::contracts_b2b;

// Drives the engine through the tool's own adapter and client instead of calling
// creatorEngineReply directly, so sessions, envelopes and failure codes pass the same way as for a
// real caller. The backend lasts as long as the world, while client, session and adapter are
// replaced at each change of account. A test therefore calls as() first, then create() or call().
struct CreatorEngineWorld : talvaris::testing::TestWorld {
  CreatorEngineWorld() {
    installLocalAreas(*backend, {"accounts", "tools", "personal_commerce", "parties", "devices"});
    // Filled before as() hands the map to an adapter; call() asks the adapter for its domain
    // service under this same key.
    tools.emplace(ToolKey("contracts_b2b"), contracts::makeContractsB2BTool());
  }
  // Changes the account by building a new client, session port and adapter over the same backend,
  // so documents the former account stored are still there for the next one. The adapter is null
  // until the first as(), so call() must not come before it.
  void as(const char* who) {
    client = kit::backend::Client::create(backend->config(), backend);
    session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    adapter = TalvarisPersonalToolsAdapter::create(client, session, tools);
    signInAs(*backend, *client, loop, who);
    // With no current user after the sign-in the session port is left signed out; the anonymous
    // cases rely on this to end in "tool.unavailable.session".
    const std::optional<kit::backend::User> user = client->auth().currentUser();
    // Counts up across accounts: the first sign-in of a world gets 1, the next 2, so two sessions
    // of one world never share a number.
    if (user) session->signIn(user->id, ++revision);
  }
  // The reply's "data", or the failure's code.
  struct Answer {
    // Null unless the code is "ok".
    Json data;
    // Holds "ok", the failure's code, or "pending" for a reply that never settled, so a test
    // compares success and refusal through one field.
    std::string code;
  };
  // Wraps the payload in a creator envelope, invokes the tool's domain service, runs the loop and
  // flattens the outcome into an Answer. `expected` is the revision the caller believes is stored.
  // Pass a request id only to repeat a change on purpose; without one each call has to count as a
  // new request.
  Answer call(const char* operation, const Json& payload, std::int64_t expected = 0,
              std::optional<std::string> requestId = std::nullopt) {
    ToolRunContext context;
    // The same for every call, so it cannot tell two requests apart; repeats are recognised by the
    // request id inside the envelope.
    context.requestId = "c3333333-3333-4333-8333-333333333333";
    context.cancellation = std::make_shared<ToolCancellationToken>();
    const Json envelope = contracts::creatorRequest(operation, payload, expected, requestId);
    kit::Future<Json> reply =
        adapter->domainService(ToolKey("contracts_b2b"), std::nullopt)->invoke(envelope, context);
    // The loop is manual: the reply makes no progress until it runs. A reply still open once the
    // loop is idle will not settle by itself, so it is reported as "pending" instead of being
    // read.
    loop.runUntilIdle();
    if (!reply.isReady()) return {Json(), "pending"};
    if (reply.hasError()) return {Json(), personalToolFailureCode(reply.error())};
    // Every successful call in these tests also checks that the reply echoes the envelope's
    // request id.
    EXPECT_EQ(reply.value()["requestId"], envelope["requestId"]);
    return {reply.value()["data"], "ok"};
  }
  // Creates a document as the current account and returns it as stored. The check is EXPECT
  // because ASSERT cannot be used in a function that returns a value: after a refused create the
  // test records the failure and runs on.
  Json create(const Json& scope, const char* typeId = "pl.business.b2b_services",
              const char* mode = "draft") {
    const Answer answer = call("contract.document.create",
                               Json{{"contractTypeId", typeId}, {"mode", mode}, {"ownerScope", scope}});
    EXPECT_EQ(answer.code, "ok");
    return answer.data["document"];
  }

  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session;
  TalvarisPersonalToolsAdapter::ToolsByKey tools;
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  // The number of sign-ins so far, unrelated to the revision of a document.
  std::int64_t revision = 0;
};

const Json kMemberScope = Json{{"kind", "person"}, {"id", demo::kMemberId}};
const Json kOrganizationScope = Json{{"kind", "organization"}, {"id", demo::kOrganizationId}};

// Who may do what: a person's documents are theirs alone; an organization's are read by its staff and
// changed by its owner (or a member granted "contracts.manage"); nobody else sees them.
TEST(CreatorEngine, WhoMayDoWhat) {
  // One row reads: `author` creates a document in `scope`, then `who` tries `operation` on it, and
  // `expected` is the resulting code.
  struct RightCase {
    const char* name;
    const char* author;
    Json scope;
    const char* who;
    const char* operation;
    const char* expected;
  };
  const std::vector<RightCase> cases = {
      {"the person reads their own", "member", kMemberScope, "member", "contract.document.get", "ok"},
      {"the person saves their own", "member", kMemberScope, "member", "contract.document.save", "ok"},
      {"another person reads it", "member", kMemberScope, "owner", "contract.document.get",
       "contracts.access_denied"},
      {"another person saves it", "member", kMemberScope, "owner", "contract.document.save",
       "contracts.access_denied"},
      {"staff read the organization's", "owner", kOrganizationScope, "member", "contract.document.get", "ok"},
      {"staff preview the organization's", "owner", kOrganizationScope, "member", "contract.preview.render",
       "ok"},
      {"a member not granted saves it", "owner", kOrganizationScope, "member", "contract.document.save",
       "contracts.access_denied"},
      {"a member not granted prepares its export", "owner", kOrganizationScope, "member",
       "contract.export.prepare", "contracts.access_denied"},
      {"the owner saves it", "owner", kOrganizationScope, "owner", "contract.document.save", "ok"},
      {"a stranger reads it", "owner", kOrganizationScope, "stranger", "contract.document.get",
       "contracts.access_denied"},
      {"a stranger lists its documents", "owner", kOrganizationScope, "stranger", "contract.document.list",
       "contracts.access_denied"},
      {"anonymous reads it", "owner", kOrganizationScope, "anonymous", "contract.document.get",
       "tool.unavailable.session"},
  };
  for (const RightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so a save in one row cannot move the revision another row relies
    // on.
    CreatorEngineWorld world;
    world.as(c.author);
    const Json document = world.create(c.scope);
    world.as(c.who);
    const std::string operation = c.operation;
    // The id alone is enough for the get and the export; save and preview take the whole document,
    // and the list takes a scope instead of a document.
    Json payload{{"documentId", document["documentId"]}};
    if (operation == "contract.document.save" || operation == "contract.preview.render")
      payload = Json{{"document", document}};
    if (operation == "contract.document.list") payload = Json{{"ownerScope", c.scope}};
    // Sends the document's real revision, 1 after a create, so a refused save or export comes from
    // the caller's rights and not from a stale revision.
    EXPECT_EQ(world.call(c.operation, payload, document["revision"].asInt()).code, c.expected);
  }
  // Creating needs the right to change the scope.
  CreatorEngineWorld world;
  // The member can read the organization's documents, as the rows above show, yet may not create
  // one in its scope.
  world.as("member");
  EXPECT_EQ(world
                .call("contract.document.create", Json{{"contractTypeId", "pl.civil.mandate"},
                                                       {"mode", "draft"},
                                                       {"ownerScope", kOrganizationScope}})
                .code,
            "contracts.access_denied");
  const Json scopes = world.call("contract.scope.list", Json::object()).data;
  // Stops the test here if the list is short, because the next line reads its first entry. The
  // person's own scope comes first, ahead of the organizations.
  ASSERT_GE(scopes["scopes"].size(), 2u);
  EXPECT_EQ(scopes["scopes"][0]["kind"], Json("person"));
  for (const Json& scope : scopes["scopes"].elements()) {
    // A scope the member can only read is still listed, marked with canManage false, in agreement
    // with the refused create above.
    if (scope["id"] == Json(demo::kOrganizationId)) EXPECT_EQ(scope["canManage"], Json(false));
  }
}

// Revisions: a save of a stale revision is a conflict, a changed type an invalid change; the history lists
// every stored revision newest first; a restore stores the old content as a new revision; a copy is a new
// document.
TEST(CreatorEngine, RevisionsHistoryCopyAndRestore) {
  CreatorEngineWorld world;
  world.as("member");
  Json document = world.create(kMemberScope);
  EXPECT_EQ(document["revision"], Json(1));
  const Json changed = contracts::creatorWithField(document, "/remuneration/amount", "1200.00");
  // The last argument is the revision stored now, 1; the save stores the content as revision 2.
  const auto saved = world.call("contract.document.save", Json{{"document", changed}}, 1);
  ASSERT_EQ(saved.code, "ok");
  EXPECT_EQ(saved.data["document"]["revision"], Json(2));
  EXPECT_EQ(saved.data["history"]["saved"], Json(true));
  // The same document with expected revision 1 again, while 2 is stored. It meets a conflict and
  // not the first save's reply, which shows that calls without an explicit id carry different
  // request ids.
  EXPECT_EQ(world.call("contract.document.save", Json{{"document", changed}}, 1).code,
            "contracts.revision_conflict");
  // Built from the saved document and sent with its current revision 2, so the changed type is the
  // only thing left to refuse.
  const Json otherType =
      kit::JsonObjectBuilder(saved.data["document"]).set("contractTypeId", "pl.civil.mandate").build();
  EXPECT_EQ(world.call("contract.document.save", Json{{"document", otherType}}, 2).code,
            "contracts.invalid_change");
  const Json revisions =
      world.call("contract.history.list", Json{{"documentId", document["documentId"]}}, 2).data;
  ASSERT_EQ(revisions["revisions"].size(), 2u);
  EXPECT_EQ(revisions["revisions"][0]["revision"], Json(2));
  // The source revision (1) says which content to take, the expected revision (2) guards against a
  // concurrent change. The result is stored as revision 3 and leaves revisions 1 and 2 in the
  // history.
  const auto restored = world.call("contract.history.restore",
                                   Json{{"documentId", document["documentId"]}, {"sourceRevision", 1}}, 2);
  ASSERT_EQ(restored.code, "ok");
  EXPECT_EQ(restored.data["document"]["revision"], Json(3));
  // Revision 1 dates from before the amount was filled in, so its restored content has no such
  // field.
  EXPECT_FALSE(restored.data["document"]["fields"].contains("/remuneration/amount"));
  // Copies revision 2 while revision 3 is current. Only revision 2 has the amount, so finding
  // "1200.00" in the copy proves that the named source was taken and not the latest one.
  const auto copied = world.call("contract.document.copy",
                                 Json{{"documentId", document["documentId"]}, {"sourceRevision", 2}}, 3);
  ASSERT_EQ(copied.code, "ok");
  EXPECT_NE(copied.data["document"]["documentId"], document["documentId"]);
  // A copy starts its own numbering at 1 and brings no revisions along.
  EXPECT_EQ(copied.data["document"]["revision"], Json(1));
  EXPECT_EQ(copied.data["document"]["fields"]["/remuneration/amount"]["value"], Json("1200.00"));
  const Json listed = world.call("contract.document.list", Json{{"ownerScope", kMemberScope}}).data;
  // The original and its copy: saves and restores add revisions to a document, never further
  // documents.
  EXPECT_EQ(listed["documents"].size(), 2u);
}

// A change repeated under its request id answers with its first reply; another input under that id is
// refused; a save past the revision limit is not stored.
TEST(CreatorEngine, RepeatedRequestsAndTheRevisionLimit) {
  CreatorEngineWorld world;
  world.as("member");
  const Json payload{{"contractTypeId", "pl.civil.mandate"}, {"mode", "draft"}, {"ownerScope", kMemberScope}};
  const std::string id = "d1111111-1111-4111-8111-111111111111";
  // The two calls are identical down to the request id, so the second must be answered from the
  // kept reply.
  const auto first = world.call("contract.document.create", payload, 0, id);
  const auto again = world.call("contract.document.create", payload, 0, id);
  ASSERT_EQ(first.code, "ok");
  // Compares the whole data including the document's id, so a second document created by the
  // repeat would show here.
  EXPECT_EQ(again.data, first.data);
  // Only the mode differs, which is enough to make it another input under a used id; the engine
  // refuses it instead of returning the first reply.
  EXPECT_EQ(world
                .call("contract.document.create",
                      kit::JsonObjectBuilder(payload).set("mode", "blank").build(), 0, id)
                .code,
            "contracts.idempotency_conflict");
  // Reads the table directly: of three create calls one row remains, so neither the repeat nor the
  // refused call stored anything.
  EXPECT_EQ(selectRows(*world.backend, kCreatorDocumentsTable,
                       [](const Json& row) { return textOf(row, "created_by") == demo::kMemberId; })
                .size(),
            1u);
  Json document = first.data["document"];
  // The create stored revision 1 and 49 saves lead to 50. Each pass sends back the document just
  // returned, since the next save must name the revision the last one stored.
  for (int i = 0; i < 49; ++i) {
    const auto saved =
        world.call("contract.document.save", Json{{"document", document}}, document["revision"].asInt());
    ASSERT_EQ(saved.code, "ok");
    document = saved.data["document"];
  }
  EXPECT_EQ(document["revision"], Json(50));
  // The save past the limit still answers "ok"; the only signs that nothing was stored are
  // history.saved being false and the revision staying at 50. A caller must read that flag and not
  // rely on the code.
  const auto beyond = world.call("contract.document.save", Json{{"document", document}}, 50);
  ASSERT_EQ(beyond.code, "ok");
  EXPECT_EQ(beyond.data["history"]["saved"], Json(false));
  EXPECT_EQ(beyond.data["document"]["revision"], Json(50));
}

// Templates by the registry: a planned type has none, a test type only for whom test fixtures are on, a
// draft-only type creates drafts whatever mode is asked.
TEST(CreatorEngine, TemplatesFollowTheRegistry) {
  CreatorEngineWorld world;
  world.as("member");
  // This type is planned in the registry, so it has no schema to give.
  EXPECT_EQ(world.call("contract.template.get_schema", Json{{"contractTypeId", "pl.business.nda"}}).code,
            "contracts.template_unavailable");
  EXPECT_EQ(world
                .call("contract.document.create", Json{{"contractTypeId", "pl.custom.test_fixture"},
                                                       {"mode", "draft"},
                                                       {"ownerScope", kMemberScope}})
                .code,
            "contracts.template_unavailable");
  // Asks for finalization of a draft-only type. The create succeeds and silently lowers the mode
  // to "draft", so callers should read the mode from the returned document.
  const Json sale = world.create(kMemberScope, "pl.business.sale", "finalization");
  EXPECT_EQ(sale["mode"], Json("draft"));
  const Json schema =
      world.call("contract.template.get_schema", Json{{"contractTypeId", "pl.business.sale"}}).data;
  EXPECT_EQ(schema["templateRelease"]["status"], Json("draft_only"));
  // Runs the tool's own check of schema conditions, which reports by throwing, over the schema the
  // engine serves, so the two sides cannot drift apart unnoticed.
  EXPECT_NO_THROW(contracts::checkCreatorConditions(schema));
  // The hash in the schema and the one kept in the document's templateRef must agree, as they are
  // what ties a document to its template.
  EXPECT_EQ(schema["templateRelease"]["sha256"], sale["templateRef"]["sha256"]);
}

// The preview's input hash is the hash of the document sent, and it lists what finalization still needs.
TEST(CreatorEngine, ThePreviewNamesItsDocument) {
  CreatorEngineWorld world;
  world.as("member");
  // The name is set on the local document and never saved. The preview still has to print it,
  // because it renders the document it is sent, not the stored revision.
  const Json document =
      contracts::creatorWithField(world.create(kMemberScope), "/parties/first/name", "Łukasz Żak");
  const Json ir = world.call("contract.preview.render", Json{{"document", document}}, 1).data["ir"];
  // Computed here with the tool's own hash function over the same document; the Polish letters in
  // the name must come through the round trip unchanged for the two to match.
  EXPECT_EQ(ir["inputHash"], Json(toolInputHash(document)));
  EXPECT_EQ(ir["title"], Json("Umowa o świadczenie usług B2B"));
  bool named = false;
  for (const Json& part : ir["sections"].elements()) {
    // Searches every block, so the test does not depend on which clause prints the party's name.
    for (const Json& block : part["blocks"].elements())
      named = named || block["text"].asString().find("Łukasz Żak") != std::string::npos;
  }
  EXPECT_TRUE(named);
  bool requiresAmount = false;
  for (const Json& issue : ir["validation"]["issues"].elements()) {
    requiresAmount = requiresAmount || (issue["code"] == Json("contracts.field_required") &&
                                        issue["fieldPaths"][0] == Json("/remuneration/amount"));
  }
  EXPECT_FALSE(requiresAmount) << "a draft needs no amount yet";
  // The same document with only the mode changed, so the new issue can come from nothing but
  // finalization.
  const Json final = kit::JsonObjectBuilder(document).set("mode", "finalization").build();
  const Json finalIr = world.call("contract.preview.render", Json{{"document", final}}, 1).data["ir"];
  for (const Json& issue : finalIr["validation"]["issues"].elements()) {
    // Reuses the flag, which the check above has just shown to be false; it becomes true only
    // through an issue of the final preview.
    requiresAmount = requiresAmount || (issue["code"] == Json("contracts.field_required") &&
                                        issue["fieldPaths"][0] == Json("/remuneration/amount"));
  }
  EXPECT_TRUE(requiresAmount);
}

// The person's own provisions print after the clauses as one section; blank ones print nothing.
TEST(CreatorEngine, ThePreviewPrintsTheCustomProvisions) {
  // `texts` are the provisions as typed, `printed` the blocks expected from them.
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::vector<std::string> printed;
  };
  // Outer spaces are trimmed: "  Gwarancja 24 miesiące. " prints as "Gwarancja 24 miesiące.". An
  // empty row leaves no empty block between others, and with only blank rows the section itself is
  // absent.
  const std::vector<Case> cases = {
      {"two provisions",
       {"Kary umowne: 1% dziennie.", "  Gwarancja 24 miesiące. "},
       {"Kary umowne: 1% dziennie.", "Gwarancja 24 miesiące."}},
      {"a blank one among them", {"", "Poufność bezterminowa."}, {"Poufność bezterminowa."}},
      {"only blank ones", {"  ", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreatorEngineWorld world;
    world.as("member");
    std::vector<Json> rows;
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      rows.push_back(Json{{"id", "p-" + std::to_string(i)}, {"text", c.texts[i]}});
    const Json document = contracts::creatorWithProvisions(world.create(kMemberScope), rows);
    const Json ir = world.call("contract.preview.render", Json{{"document", document}}, 1).data["ir"];
    std::vector<std::string> printed;
    int sections = 0;
    for (const Json& part : ir["sections"].elements()) {
      if (part["heading"] != Json("Postanowienia własne")) continue;
      // Counted apart from the blocks, so two provisions printed as two sections would fail even
      // with the right texts.
      ++sections;
      for (const Json& block : part["blocks"].elements()) printed.emplace_back(block["text"].asString());
    }
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(sections, c.printed.empty() ? 0 : 1);
    // The last section overall; the provisions must stand there, behind every clause of the
    // template.
    const Json& last = ir["sections"][ir["sections"].size() - 1];
    if (!c.printed.empty()) EXPECT_EQ(last["heading"], Json("Postanowienia własne")) << "after the clauses";
  }
}

TEST(CreatorEngine, TheKeywordInterpretation) {
  CreatorEngineWorld world;
  world.as("member");
  // Fixes the contract type, which asks for field values. It returns only the data, so a refused
  // call shows up as missing proposals in the checks below.
  const auto fields = [&](const char* description) {
    return world
        .call("contract.intent.interpret", Json{{"description", description},
                                                {"contractTypeId", "pl.civil.specific_work"},
                                                {"sourceRef", "description:x"}})
        .data;
  };
  // Several numbers compete here, and each is taken by the words around it: "12 500,50 zł" becomes
  // the text "12500.50" (space dropped, comma turned into a point), "30%" the advance 30, "14 dni"
  // the payment term 14. "40 m" must not count as an amount, or there would be two values and no
  // proposal.
  const Json fence = fields("Ogrodzenie 40 m, wynagrodzenie 12 500,50 zł, zaliczka 30%, płatność w 14 dni");
  EXPECT_EQ(fence["proposals"]["/remuneration/amount"]["value"], Json("12500.50"));
  // A proposal is never confirmed by the engine; that is left to the person.
  EXPECT_EQ(fence["proposals"]["/remuneration/amount"]["confirmed"], Json(false));
  EXPECT_EQ(fence["proposals"]["/remuneration/currency"]["value"], Json("PLN"));
  EXPECT_EQ(fence["proposals"]["/remuneration/advancePercent"]["value"], Json(30));
  EXPECT_EQ(fence["proposals"]["/remuneration/paymentDays"]["value"], Json(14));
  EXPECT_EQ(fence["proposals"]["/remuneration/amount"]["provenance"]["kind"], Json("user_description"));
  // Two amounts fit the same field. The engine reports a conflict and proposes neither, instead of
  // picking the first.
  const Json twice = fields("1000 zł albo 1200 zł");
  EXPECT_EQ(twice["conflicts"][0]["code"], Json("contracts.intent_conflicting_values"));
  EXPECT_FALSE(twice["proposals"].contains("/remuneration/amount"));
  EXPECT_EQ(fields("coś bez liczb")["unresolved"][0]["code"], Json("contracts.intent_no_fields"));
  // Without a contract type the same operation proposes types instead of field values. The
  // evidence is the matching word as it was written, capital letter included.
  const Json types = world
                         .call("contract.intent.interpret",
                               Json{{"description", "Najem lokalu na biuro"}, {"sourceRef", "description:y"}})
                         .data;
  ASSERT_GE(types["typeProposals"].size(), 1u);
  EXPECT_EQ(types["typeProposals"][0]["contractTypeId"], Json("pl.real_estate.lease"));
  EXPECT_EQ(types["typeProposals"][0]["provenance"]["evidenceText"], Json("Najem"));
}

const Json kDemoDocumentId = Json(demo::kOrganizationCreatorDocumentId);
// A party card the second organization keeps.
const Json kOtherTenantParty = Json("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12");

// Who may find, link and unlink records and list or remove uploads, over the demo organization's document.
TEST(CreatorEngine, EntityLinksAndUploadsWhoMayDoWhat) {
  // Unlike the rows of WhoMayDoWhat these name no author: the operations address the demo document
  // or one of its uploads, which exist from the start.
  struct RightCase {
    const char* name;
    const char* who;
    const char* operation;
    Json payload;
    const char* expected;
  };
  // An empty query matches every record within reach.
  const Json find{{"documentId", kDemoDocumentId}, {"query", ""}};
  const std::vector<RightCase> cases = {
      {"the owner finds parties", "owner", "contract.party.find", find, "ok"},
      {"a member finds devices", "member", "contract.device.find", find, "ok"},
      {"a stranger finds parties", "stranger", "contract.party.find", find, "contracts.access_denied"},
      {"a stranger lists the uploads", "stranger", "contract.attachment.list",
       Json{{"documentId", kDemoDocumentId}}, "contracts.access_denied"},
      {"a member lists the uploads", "member", "contract.attachment.list",
       Json{{"documentId", kDemoDocumentId}}, "ok"},
      {"a member not granted removes an upload", "member", "contract.attachment.remove",
       Json{{"attachmentId", demo::kCreatorQuarantinedUploadId}}, "contracts.access_denied"},
      {"a stranger removes an upload", "stranger", "contract.attachment.remove",
       Json{{"attachmentId", demo::kCreatorQuarantinedUploadId}}, "contracts.access_denied"},
      {"the owner removes an upload", "owner", "contract.attachment.remove",
       Json{{"attachmentId", demo::kCreatorQuarantinedUploadId}}, "ok"},
      {"anonymous finds parties", "anonymous", "contract.party.find", find, "tool.unavailable.session"},
  };
  for (const RightCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Three rows remove the same upload, so each needs a world in which it still exists.
    CreatorEngineWorld world;
    world.as(c.who);
    EXPECT_EQ(world.call(c.operation, c.payload).code, c.expected);
  }
  // Linking changes the document: its owner only, never a member not granted.
  CreatorEngineWorld world;
  // The owner fetches the document and the party first, because the other accounts could not all
  // do so. The one payload then goes out unchanged under three accounts, which leaves the caller
  // as the only difference.
  world.as("owner");
  const Json document =
      world.call("contract.document.get", Json{{"documentId", kDemoDocumentId}}).data["document"];
  const Json hit = world.call("contract.party.find", find).data["parties"][0];
  const Json link{{"document", document},
                  {"sourceKind", "party"},
                  {"entityId", hit["partyId"]},
                  {"sourceRevision", hit["revision"]},
                  {"fieldPrefix", "/parties/second"}};
  world.as("member");
  EXPECT_EQ(world.call("contract.entity.link", link, 1).code, "contracts.access_denied");
  world.as("stranger");
  EXPECT_EQ(world.call("contract.entity.link", link, 1).code, "contracts.access_denied");
  world.as("owner");
  // Still accepted with expected revision 1, so the two refused attempts stored nothing.
  EXPECT_EQ(world.call("contract.entity.link", link, 1).code, "ok");
}

// Finds reach the document's own tenant only; a link fills the chosen party and records its capture basis,
// which is the one handle that removes it.
TEST(CreatorEngine, FindLinkAndUnlink) {
  CreatorEngineWorld world;
  world.as("owner");
  const Json document =
      world.call("contract.document.get", Json{{"documentId", kDemoDocumentId}}).data["document"];
  const Json parties =
      world.call("contract.party.find", Json{{"documentId", kDemoDocumentId}, {"query", ""}}).data["parties"];
  ASSERT_GT(parties.size(), 2u);
  for (const Json& party : parties.elements()) EXPECT_NE(party["partyId"], kOtherTenantParty);
  // The stored name is "Hydro-Tech", so the search ignores case.
  const Json found =
      world.call("contract.party.find", Json{{"documentId", kDemoDocumentId}, {"query", "HYDRO"}})
          .data["parties"];
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["fields"]["displayName"], Json("Hydro-Tech Poznań sp. z o.o."));
  const Json devices =
      world.call("contract.device.find", Json{{"documentId", kDemoDocumentId}, {"query", ""}})
          .data["devices"];
  ASSERT_FALSE(devices.empty());
  EXPECT_TRUE(devices[0]["name"].isString());
  // A personal document reaches the caller's own account party and no device.
  const Json personal = world.create(Json{{"kind", "person"}, {"id", demo::kOwnerId}});
  const Json own =
      world.call("contract.party.find", Json{{"documentId", personal["documentId"]}, {"query", ""}}).data;
  EXPECT_EQ(own["parties"].size(), 1u);
  EXPECT_TRUE(world.call("contract.device.find", Json{{"documentId", personal["documentId"]}, {"query", ""}})
                  .data["devices"]
                  .empty());

  // Takes the expected revision from the document passed in, so handing it an older copy is how
  // the test provokes a conflict.
  const auto link = [&](const Json& stored, Json entityId, Json revision, const char* kind = "party") {
    return world.call("contract.entity.link",
                      Json{{"document", stored},
                           {"sourceKind", kind},
                           {"entityId", std::move(entityId)},
                           {"sourceRevision", std::move(revision)},
                           {"fieldPrefix", "/parties/first"}},
                      stored["revision"].asInt());
  };
  EXPECT_EQ(link(document, kOtherTenantParty, 1).code, "contracts.invalid_change") << "another tenant's card";
  // Here the party card's revision is wrong, one higher than the card has, while the document's is
  // current. Both kinds of mismatch answer with the same code.
  EXPECT_EQ(link(document, found[0]["partyId"], found[0]["revision"].asInt() + 1).code,
            "contracts.revision_conflict");
  const Json linked = link(document, found[0]["partyId"], found[0]["revision"]).data["document"];
  ASSERT_EQ(linked["entityLinks"].size(), 1u);
  const Json entry = linked["entityLinks"][0];
  EXPECT_EQ(entry["entityId"], found[0]["partyId"]);
  EXPECT_EQ(entry["sourceRevision"], found[0]["revision"]);
  EXPECT_TRUE(entry["captureBasis"].isString());
  // A link is stored at once as a new revision, here 1 to 2, with no separate save.
  EXPECT_EQ(linked["revision"], Json(2));
  EXPECT_EQ(linked["fields"]["/parties/first/name"]["value"], Json("Hydro-Tech Poznań sp. z o.o."));
  EXPECT_EQ(linked["fields"]["/parties/first/identifier"]["value"], Json("7781234567"));
  // Street and postal line are joined into one field with a line break between them.
  EXPECT_EQ(linked["fields"]["/parties/first/address"]["value"], Json("Głogowska 112\n60-243 Poznań"));
  // `document` is the copy from before the link, at revision 1, while 2 is stored.
  EXPECT_EQ(link(document, found[0]["partyId"], found[0]["revision"]).code, "contracts.revision_conflict")
      << "the old revision";
  const Json device = link(linked, devices[0]["id"], devices[0]["revision"], "device").data["document"];
  ASSERT_EQ(device["entityLinks"].size(), 2u);
  EXPECT_EQ(device["entityLinks"][1]["sourceKind"], Json("device"));
  // `device` is the current document, so the refusal comes from the repeated device and not from
  // its revision.
  EXPECT_EQ(link(device, devices[0]["id"], devices[0]["revision"], "device").code, "contracts.invalid_change")
      << "a device is linked once";
  // A save cannot rewrite the links.
  const Json forged = kit::JsonObjectBuilder(device).set("entityLinks", Json::array()).build();
  // Revision 3 is current: 1 as read, 2 after the party, 3 after the device. The refused links in
  // between did not count, and the emptied link list is the only reason to refuse this save.
  EXPECT_EQ(world.call("contract.document.save", Json{{"document", forged}}, 3).code,
            "contracts.invalid_change");

  // Names the link by its capture basis, not by the entity's id.
  const auto unlink = [&](const Json& stored, Json basis) {
    return world.call("contract.entity.unlink",
                      Json{{"document", stored}, {"captureBasis", std::move(basis)}},
                      stored["revision"].asInt());
  };
  EXPECT_EQ(unlink(device, "no-such-basis").code, "contracts.invalid_change");
  // Passing the party's basis removes that link alone; the device's stays.
  const Json unlinked = unlink(device, entry["captureBasis"]).data["document"];
  ASSERT_EQ(unlinked["entityLinks"].size(), 1u);
  EXPECT_EQ(unlinked["entityLinks"][0]["sourceKind"], Json("device"));
}

// The demo document's uploads: two clean annexes and one in quarantine; a removal purges an upload no
// revision names and keeps one a revision names as history; a save may name only clean uploads.
TEST(CreatorEngine, UploadsTheirRemovalAndTheAnnexesOfThePreview) {
  CreatorEngineWorld world;
  world.as("owner");
  const Json listed =
      world.call("contract.attachment.list", Json{{"documentId", kDemoDocumentId}}).data["attachments"];
  ASSERT_EQ(listed.size(), 3u);
  std::size_t quarantined = 0;
  for (const Json& upload : listed.elements()) quarantined += upload["state"] == Json("quarantined") ? 1 : 0;
  EXPECT_EQ(quarantined, 1u);

  const Json document =
      world.call("contract.document.get", Json{{"documentId", kDemoDocumentId}}).data["document"];
  // Keeps the refs the document has and adds the quarantined upload as one more, so that upload is
  // what the save is refused for.
  Json refs = kit::JsonArrayBuilder(document["attachmentRefs"])
                  .push(Json{{"attachmentId", demo::kCreatorQuarantinedUploadId},
                             {"revision", 1},
                             {"target", "document"},
                             {"order", 2}})
                  .build();
  EXPECT_EQ(
      world
          .call("contract.document.save",
                Json{{"document", kit::JsonObjectBuilder(document).set("attachmentRefs", refs).build()}}, 1)
          .code,
      "contracts.attachment_not_clean");

  // Sent with expected revision 0 although the document is at 1: a preview changes nothing and
  // does not insist on the stored revision.
  const Json ir = world.call("contract.preview.render", Json{{"document", document}}).data["ir"];
  ASSERT_EQ(ir["annexes"].size(), 2u);
  // Annexes are numbered from 1, so the entry at index 1 is annex 2.
  EXPECT_EQ(ir["annexes"][1]["number"], Json(2));
  EXPECT_EQ(ir["annexes"][1]["caption"], Json("Zdjęcie tabliczki znamionowej"));
  const std::vector<std::string> lines = creatorPreviewLines(ir);
  // The text form ends with the annexes, one line for each, so its last line is the last annex.
  EXPECT_EQ(lines.back(), "Załącznik 2 — Zdjęcie tabliczki znamionowej (Poufność)");

  // Purged because no stored revision names it. This also depends on the refused save above having
  // left nothing behind; a stored ref would have turned the removal into a retention.
  const Json purged =
      world.call("contract.attachment.remove", Json{{"attachmentId", demo::kCreatorQuarantinedUploadId}})
          .data;
  EXPECT_EQ(purged["purged"], Json(true));
  // The demo document's stored revision names this annex, so the upload is kept as history and
  // only its state changes.
  const Json kept =
      world.call("contract.attachment.remove", Json{{"attachmentId", demo::kCreatorAnnexIds[0]}}).data;
  EXPECT_EQ(kept["purged"], Json(false));
  EXPECT_EQ(kept["state"], Json("retained_history"));
  // Three uploads less one purged and one retained: a retained upload no longer appears in the
  // list.
  EXPECT_EQ(world.call("contract.attachment.list", Json{{"documentId", kDemoDocumentId}})
                .data["attachments"]
                .size(),
            1u);
  // A second removal finds no upload under that id and is refused; it does not report "purged"
  // again.
  EXPECT_EQ(
      world.call("contract.attachment.remove", Json{{"attachmentId", demo::kCreatorQuarantinedUploadId}})
          .code,
      "contracts.invalid_change");
}

}  // namespace
}  // namespace talvaris::localbackend
