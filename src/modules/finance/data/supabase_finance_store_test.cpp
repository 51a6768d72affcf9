// The finance adapter over the fake backend: what each call sends, the reply checks of lists, drafts and
// links, the provider operation's endings, the code table, and the fault matrix over every operation.
#include "src/modules/finance/data/supabase_finance_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/finance/testing/finance_json.h"

namespace talvaris::finance {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using testing::connectionJson;
using testing::documentJson;
using testing::documentUuidOf;
using testing::kOrg;
using testing::kOtherOrg;

// Drives SupabaseFinanceStore against a fake backend and checks both what it sends and how a call
// ends. The small builders supply records and replies that agree with one another by default, so a
// table row needs to spoil only one detail to reach one check. Table tests create a new world and
// store per row, register the row's reply, settle the call and compare the failure text, where
// empty text means success. The last test runs the store's five operations through a shared list
// of faults instead of hand-written replies.
Json documentsPage(int count, Json cursor = nullptr, const std::string& org = kOrg) {
  kit::JsonArrayBuilder documents;
  for (int i = 1; i <= count; ++i) documents.push(documentJson(i, org));
  return Json{{"documents", std::move(documents).build()}, {"nextCursor", cursor}};
}

// Gives the parameters of the latest call to that RPC, or null if it was not called. A test that
// calls the same RPC twice must therefore read the first request before making the second.
Json financeParams(const talvaris::testing::StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// The number picks the document's id, so draftOf(1) and documentUuidOf(1) name the same document.
// The record goes through the real parser, as a reply would.
FinanceDocument draftOf(int n, const std::string& org = kOrg) {
  return FinanceDocument::fromJson(documentJson(n, org));
}

// Passing kOtherOrg gives a well-formed connection that is wrong only in its organization, which
// is what the scope checks need.
FinanceConnection connectionOf(const std::string& org = kOrg) {
  return FinanceConnection::fromJson(connectionJson(org));
}

// The one target used by the link tests; it has to agree with the type and id in linkedReply, or
// the successful link would fail.
FinanceTarget projectTarget() {
  return FinanceTarget{ProjectId::require(testing::kProject)};
}

// By default this confirms exactly the link of draftOf(1) to projectTarget(). It holds the four
// values that link() compares, so changing one of them is enough for a mismatch.
Json linkedReply(const std::string& documentId = documentUuidOf(1)) {
  return Json{{"linked", true},
              {"documentId", documentId},
              {"targetType", "projects"},
              {"targetId", testing::kProject}};
}

// Fixes the exception type to FinanceFailure, so a fault row names only the code it expects.
FaultOutcome failsWithFinanceCode(std::string code) {
  return talvaris::testing::failsWithCode<FinanceFailure>(std::move(code));
}

// Covers the four mapped codes and some that have no row in the table, such as 23505 and PGRST301,
// which must fall to the default and not to a neighbouring code.
TEST(FinanceRefusalCodes, MapTheBackendCodes) {
  const std::pair<const char*, const char*> rows[] = {
      {"42501", "denied"},      {"PGRST301", "unconfirmed"}, {"40001", "conflict"}, {"22023", "invalid"},
      {"P0001", "rateLimited"}, {"23505", "unconfirmed"},    {"", "unconfirmed"},
  };
  for (const auto& [code, mapped] : rows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(financeRefusalCodes().map(code), mapped);
  }
}

// The registered replies must be valid even though only the requests matter here: the store checks
// a reply before it finishes, and a bad one would end the call in a failure.
TEST(SupabaseFinanceStore, SendsEachCallsParametersAsTheBackendExpects) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_finance_connections",
                    [](const Json&, const auto&) { return Json::array({connectionJson()}); });
  world.fake->onRpc("list_my_finance_documents", [](const Json&, const auto&) { return documentsPage(1); });
  world.fake->onRpc("apply_my_finance_draft", [](const Json&, const auto&) { return documentJson(1); });
  world.fake->onRpc("link_my_finance_document", [](const Json&, const auto&) { return linkedReply(); });
  SupabaseFinanceStore store(world.client);

  const auto connections =
      talvaris::testing::settledValue(world, store.connections(OrganizationId::require(kOrg)));
  ASSERT_EQ(connections.size(), 1u);
  // Compares the whole object, so an added parameter fails too; the checks further down look at
  // single fields and would not notice one.
  EXPECT_EQ(financeParams(world, "list_my_finance_connections"), (Json{{"organization_id_input", kOrg}}));

  (void)talvaris::testing::settledValue(
      world, store.documents(OrganizationId::require(kOrg), FinanceDocumentId::require(documentUuidOf(9)),
                             projectTarget()));
  // Cursor 9 is sent while the fake answers with document 1. The store does not compare the reply
  // with afterId, so the call still succeeds.
  const Json documents = financeParams(world, "list_my_finance_documents");
  EXPECT_EQ(documents["target_type_input"].asString(), "projects");
  EXPECT_EQ(documents["target_id_input"].asString(), testing::kProject);
  EXPECT_EQ(documents["after_id_input"].asString(), documentUuidOf(9));
  (void)talvaris::testing::settledValue(
      world, store.documents(OrganizationId::require(kOrg), std::nullopt, std::nullopt));
  // Reads the second request to the same RPC. The three optional parameters must be present as
  // nulls or absent in a way that reads as null, not carry values of the call before.
  const Json organizationWide = financeParams(world, "list_my_finance_documents");
  EXPECT_TRUE(organizationWide["target_type_input"].isNull());
  EXPECT_TRUE(organizationWide["target_id_input"].isNull());
  EXPECT_TRUE(organizationWide["after_id_input"].isNull());

  // Handed over and compared as a whole further down, since the store passes the fields on without
  // reading them.
  const Json fields{{"currency", "EUR"}};
  (void)talvaris::testing::settledValue(
      world, store.saveDraft(OrganizationId::require(kOrg), connectionOf(), std::nullopt, fields,
                             PartyRef(testing::kParty, 4), "r-1"));
  // The draft was saved without an existing document, so this request must ask for a creation:
  // null id and revision 0.
  const Json created = financeParams(world, "apply_my_finance_draft");
  EXPECT_TRUE(created["document_id_input"].isNull());
  EXPECT_EQ(created["connection_id_input"].asString(), testing::kConnection);
  EXPECT_EQ(created["expected_revision_input"].asInt(), 0);
  EXPECT_EQ(created["party_id_input"].asString(), testing::kParty);
  // The party's revision is its own number, 4 here, and must not be mixed up with the document's
  // expected revision.
  EXPECT_EQ(created["party_revision_input"].asInt(), 4);
  EXPECT_EQ(created["fields_input"], fields);
  EXPECT_EQ(created["request_id_input"].asString(), "r-1");
  (void)talvaris::testing::settledValue(
      world, store.saveDraft(OrganizationId::require(kOrg), connectionOf(), draftOf(1), fields,
                             PartyRef(testing::kParty, 4), "r-2"));
  const Json replaced = financeParams(world, "apply_my_finance_draft");
  EXPECT_EQ(replaced["document_id_input"].asString(), documentUuidOf(1));
  // 3 is the revision that draftOf(1) carries. The same call without an existing draft sent 0, so
  // the two cases together show where the number comes from.
  EXPECT_EQ(replaced["expected_revision_input"].asInt(), 3);

  // link() yields no value, so its future is settled directly; a failed reply check would not show
  // in the parameters below, which were sent before it.
  world.settle(store.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r-3"));
  const Json link = financeParams(world, "link_my_finance_document");
  EXPECT_EQ(link["document_id_input"].asString(), documentUuidOf(1));
  EXPECT_EQ(link["expected_revision_input"].asInt(), 3);
  EXPECT_EQ(link["target_type_input"].asString(), "projects");
  EXPECT_EQ(link["target_id_input"].asString(), testing::kProject);
  EXPECT_EQ(link["request_id_input"].asString(), "r-3");
}

// One table serves both list calls; the expected text tells which check refused the reply, not
// merely that one did.
TEST(SupabaseFinanceStore, ChecksTheListReplies) {
  struct Row {
    const char* name;
    // Chooses both the RPC that gets the reply and the store method that is called.
    bool connections;
    Json reply;
    // The exact failure text, or empty when the list must be accepted.
    const char* outcome;
  };
  // The pages of 50 and 51 documents mark the limit from both sides. The cursor rows cover a value
  // that is no id, the first id of a two-document page and a cursor with no document to match; an
  // absent cursor key must pass as the last page.
  const Row rows[] = {
      {"connections", true, Json::array({connectionJson(), connectionJson(kOrg, "disconnected")}), ""},
      {"connections not a list", true, Json{{"connections", Json::array()}}, "Invalid connections"},
      {"another organization's connection", true, Json::array({connectionJson(), connectionJson(kOtherOrg)}),
       "Finance scope mismatch"},
      {"a broken connection", true,
       Json::array({kit::testing::jsonWith(connectionJson(), {"status"}, Json("x"))}),
       "Invalid finance connection"},
      {"50 documents with the last id as cursor", false, documentsPage(50, Json(documentUuidOf(50))), ""},
      {"no cursor key", false, Json{{"documents", Json::array()}}, ""},
      {"51 documents", false, documentsPage(51), "Finance scope mismatch"},
      {"another organization's document", false,
       kit::testing::jsonWith(documentsPage(2), {"documents", 1}, documentJson(2, kOtherOrg)),
       "Finance scope mismatch"},
      {"documents not a list", false, Json{{"documents", Json::object()}}, "Invalid documents"},
      {"a list reply", false, Json::array(), "Invalid finance record"},
      {"a cursor that is no uuid", false, documentsPage(1, Json("next")), "Invalid finance identity"},
      {"the first id as cursor", false, documentsPage(2, Json(documentUuidOf(1))), "Invalid documents"},
      {"a cursor on an empty page", false, documentsPage(0, Json(documentUuidOf(1))), "Invalid documents"},
      {"a broken document", false,
       kit::testing::jsonWith(documentsPage(1), {"documents", 0, "grossTotal"}, Json(5)),
       "Invalid finance amount"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Created per row, so a handler registered for one reply cannot answer the next row.
    talvaris::testing::StoreTestWorld world;
    // The handler owns a copy of the reply. Only the RPC this row calls is registered.
    world.fake->onRpc(row.connections ? "list_my_finance_connections" : "list_my_finance_documents",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseFinanceStore store(world.client);
    // Both branches settle the call and give its failure as text, so one comparison below serves
    // both methods.
    const std::string outcome =
        row.connections
            ? talvaris::testing::settledFailure(world, store.connections(OrganizationId::require(kOrg)))
            : talvaris::testing::settledFailure(
                  world, store.documents(OrganizationId::require(kOrg), std::nullopt, std::nullopt));
    EXPECT_EQ(outcome, row.outcome);
  }
}

// Covers the two places where a write can be refused: before the request, by the organization of
// the arguments, and after it, by comparing the reply with what was asked.
TEST(SupabaseFinanceStore, ChecksDraftsAndLinks) {
  struct Row {
    const char* name;
    // Takes the store as an argument because the row's store does not exist yet when the table is
    // built. The void result lets drafts and links share one table; discard drops the saved
    // document.
    std::function<kit::Future<void>(SupabaseFinanceStore&)> call;
    Json reply;
    const char* outcome;
    bool calls;  // whether the backend is asked at all
  };
  // The rows' lambdas refer to this object, so it has to be declared before the table and live as
  // long as it.
  const PartyRef party(testing::kParty, 1);
  const Row rows[] = {
      {"draft of another organization's connection",
       [&](auto& s) {
         // No existing draft is given, so only the connection's organization can cause the
         // refusal.
         return talvaris::testing::discard(s.saveDraft(OrganizationId::require(kOrg), connectionOf(kOtherOrg),
                                                       std::nullopt, Json::object(), party, "r"));
       },
       documentJson(1), "denied", false},
      {"replacing another organization's draft",
       [&](auto& s) {
         // The connection matches this time, which leaves the organization of the existing draft
         // as the only reason to refuse.
         return talvaris::testing::discard(s.saveDraft(OrganizationId::require(kOrg), connectionOf(),
                                                       draftOf(1, kOtherOrg), Json::object(), party, "r"));
       },
       documentJson(1), "denied", false},
      {"a saved draft of another organization",
       [&](auto& s) {
         // For a new draft there is no id to compare, so the refusal must come from the
         // organization in the reply.
         return talvaris::testing::discard(s.saveDraft(OrganizationId::require(kOrg), connectionOf(),
                                                       std::nullopt, Json::object(), party, "r"));
       },
       documentJson(1, kOtherOrg), "Finance write mismatch", true},
      {"another draft saved in place of this one",
       [&](auto& s) {
         // The organization is right and only the id differs: document 1 was to be replaced and
         // document 2 comes back.
         return talvaris::testing::discard(s.saveDraft(OrganizationId::require(kOrg), connectionOf(),
                                                       draftOf(1), Json::object(), party, "r"));
       },
       documentJson(2), "Finance write mismatch", true},
      {"a new draft",
       [&](auto& s) {
         // Document 7 is accepted because no id was asked for; the same reply to a replacement of
         // document 1 would be a mismatch.
         return talvaris::testing::discard(s.saveDraft(OrganizationId::require(kOrg), connectionOf(),
                                                       std::nullopt, Json::object(), party, "r"));
       },
       documentJson(7), "", true},
      {"linking another organization's document",
       [&](auto& s) {
         // The registered reply would confirm the link, so "denied" can come only from the check
         // of the document before the request.
         return s.link(OrganizationId::require(kOrg), draftOf(1, kOtherOrg), projectTarget(), "r");
       },
       linkedReply(), "denied", false},
      {"a link",
       [&](auto& s) { return s.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r"); },
       linkedReply(), "", true},
      {"a link not confirmed",
       [&](auto& s) { return s.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r"); },
       kit::testing::jsonWith(linkedReply(), {"linked"}, Json(false)), "Finance link mismatch", true},
      {"a link of another document",
       [&](auto& s) { return s.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r"); },
       linkedReply(documentUuidOf(2)), "Finance link mismatch", true},
      {"a link to another target",
       [&](auto& s) { return s.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r"); },
       kit::testing::jsonWith(linkedReply(), {"targetType"}, Json("costs")), "Finance link mismatch", true},
      {"a link reply that is a list",
       [&](auto& s) { return s.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r"); },
       Json::array(), "Invalid finance record", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    // Both RPCs get the same reply, since a row calls just one of them and the table need not say
    // which.
    for (const char* rpc : {"apply_my_finance_draft", "link_my_finance_document"})
      world.fake->onRpc(rpc, [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseFinanceStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, row.call(store)), row.outcome);
    // Adds up the requests to both RPCs. For the "denied" rows the sum must be 0, which shows that
    // the store refused by itself and did not send the write first.
    const auto sent = world.fake->callsTo("POST", "/rest/v1/rpc/apply_my_finance_draft").size() +
                      world.fake->callsTo("POST", "/rest/v1/rpc/link_my_finance_document").size();
    EXPECT_EQ(sent > 0, row.calls);
  }
}

// Checks the reading of the provider's reply: one state gives the result, and the other endings
// must arrive as FinanceFailure with a code, also when the reply has the wrong shape.
TEST(SupabaseFinanceStore, ProviderOperationEndsInItsResultOrAFailureCode) {
  struct Row {
    const char* name;
    int status;
    Json body;
    const char* outcome;  // "" for the result
  };
  // A code is found in two places: inside "result" when the status is 200, and at the top level
  // when it is an error such as 409. The rows with a list or a number where an object or text
  // belongs all end as "unconfirmed", so no parse error reaches the caller.
  const Row rows[] = {
      {"completed", 200, Json{{"state", "completed"}, {"result", Json{{"imported", 3}}}}, ""},
      {"uncertain", 200, Json{{"state", "uncertain"}}, "uncertain"},
      {"failed with a code", 200,
       Json{{"state", "failed"}, {"result", Json{{"code", "FINANCE_CREDENTIAL_REJECTED"}}}},
       "FINANCE_CREDENTIAL_REJECTED"},
      {"failed without a code", 200, Json{{"state", "failed"}, {"result", Json::object()}}, "unconfirmed"},
      {"no state", 200, Json{{"result", Json::object()}}, "unconfirmed"},
      {"completed with a list", 200, Json{{"state", "completed"}, {"result", Json::array({1})}},
       "unconfirmed"},
      {"a code that is no text", 200, Json{{"state", "failed"}, {"result", Json{{"code", 7}}}},
       "unconfirmed"},
      {"a list body", 200, Json::array(), "unconfirmed"},
      {"refused with a code", 409, Json{{"code", "FINANCE_COMPANY_MISMATCH"}}, "FINANCE_COMPANY_MISMATCH"},
      {"refused without a code", 500, Json{{"message", "boom"}}, "unconfirmed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    // Filled by the handler through a reference, so it holds the request only once the call has
    // been settled.
    Json sent;
    world.fake->onFunction("finance-provider", [&](const kit::http::Request& request, const auto&) {
      sent = kit::json::parseStrict(request.body, "body");
      return kit::backend::testing::FakeBackend::jsonResponse(row.status, row.body);
    });
    SupabaseFinanceStore store(world.client);
    auto result =
        store.providerOperation(OrganizationId::require(kOrg), "sync", Json{{"year", 2026}}, "req-1");
    // The future is kept and settled in place because both its value and its error are examined
    // afterwards.
    world.settle(result);
    // Checked for failing rows as well: the request does not depend on how the provider answers.
    // Comparing the whole object also catches an extra member.
    EXPECT_EQ(sent, (Json{{"organizationId", kOrg},
                          {"operation", "sync"},
                          {"input", Json{{"year", 2026}}},
                          {"requestId", "req-1"}}));
    // An empty outcome marks the row that must succeed.
    if (*row.outcome == '\0') {
      // Stops the test before value() is read from a failed call; the failure text is printed to
      // show what happened instead.
      ASSERT_FALSE(result.hasError()) << talvaris::testing::failureText(result);
      EXPECT_EQ(result.value(), (Json{{"imported", 3}}));
    } else {
      ASSERT_TRUE(result.hasError());
      // Looks at the error itself and not only at its text, so the code has to match the row's
      // outcome.
      EXPECT_TRUE(isFinanceFailure(result.error(), row.outcome)) << talvaris::testing::failureText(result);
    }
  }
}

// Runs the five operations through the same faults, so a new fault in the shared list has to be
// answered for each of them.
TEST(SupabaseFinanceStore, RunsTheFaultMatrixOverEveryOperation) {
  talvaris::testing::StoreTestWorld world;
  SupabaseFinanceStore store(world.client);
  const PartyRef party(testing::kParty, 1);
  // Every refusal is a finance code; anything unreadable or unanswered leaves the outcome unknown.
  const auto rpcFaults = [](FaultOutcome otherOrganization) {
    // Starts with "unconfirmed" for every fault and replaces only the ones named here. An expired
    // token is not among them, so over an RPC it stays "unconfirmed". The foreign-row outcome is a
    // parameter because reads and writes report it with different texts.
    return talvaris::testing::withOutcomes(
        talvaris::testing::everyFault(failsWithFinanceCode("unconfirmed")),
        {{StoreFault::otherOrganizationRow, std::move(otherOrganization)},
         {StoreFault::insufficientPrivilege, failsWithFinanceCode("denied")},
         {StoreFault::serializationFailure, failsWithFinanceCode("conflict")},
         {StoreFault::invalidParameter, failsWithFinanceCode("invalid")}});
  };
  // The path ties a case to the endpoint its call uses, and foreignReply is a well-formed answer
  // about the wrong record, so that only the store's own comparison can refuse it.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "connections",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_finance_connections",
         .foreignReply = Json::array({connectionJson(kOtherOrg)}),
         .call =
             [&] { return talvaris::testing::discard(store.connections(OrganizationId::require(kOrg))); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Finance scope mismatch"))},
       {{.name = "documents",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_finance_documents",
         .foreignReply = documentsPage(1, nullptr, kOtherOrg),
         .call =
             [&] {
               // Called without a cursor or target, so the foreign document in the reply is the
               // only thing that can be out of scope.
               return talvaris::testing::discard(
                   store.documents(OrganizationId::require(kOrg), std::nullopt, std::nullopt));
             }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Finance scope mismatch"))},
       {{.name = "saveDraft",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_finance_draft",
         .foreignReply = documentJson(1, kOtherOrg),
         .call =
             [&] {
               // Saves a new draft, so there is no id to compare and the foreign reply must be
               // caught by its organization.
               return talvaris::testing::discard(store.saveDraft(OrganizationId::require(kOrg),
                                                                 connectionOf(), std::nullopt, Json::object(),
                                                                 party, "r-1"));
             }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Finance write mismatch"))},
       {{.name = "link",
         .method = "POST",
         .path = "/rest/v1/rpc/link_my_finance_document",
         .foreignReply = linkedReply(documentUuidOf(5)),
         .call =
             [&] { return store.link(OrganizationId::require(kOrg), draftOf(1), projectTarget(), "r-2"); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Finance link mismatch"))},
       {{.name = "providerOperation",
         .method = "POST",
         .path = "/functions/v1/finance-provider",
         .foreignReply = Json{{"state", "failed"}, {"result", Json{{"code", "FINANCE_COMPANY_MISMATCH"}}}},
         .call =
             [&] {
               // A provider reply has no organization that the store could compare, so the foreign
               // case is a failure coded by the provider. The outcomes below are raw codes because
               // this path skips the refusal table: the fault that gives "denied" over an RPC
               // gives "42501" here.
               return talvaris::testing::discard(
                   store.providerOperation(OrganizationId::require(kOrg), "sync", Json::object(), "r-3"));
             }},
        talvaris::testing::withOutcomes(
            talvaris::testing::everyFault(failsWithFinanceCode("unconfirmed")),
            {{StoreFault::otherOrganizationRow, failsWithFinanceCode("FINANCE_COMPANY_MISMATCH")},
             {StoreFault::insufficientPrivilege, failsWithFinanceCode("42501")},
             {StoreFault::jwtExpired, failsWithFinanceCode("PGRST301")},
             {StoreFault::serializationFailure, failsWithFinanceCode("40001")},
             {StoreFault::invalidParameter, failsWithFinanceCode("22023")}})}});
}

}  // namespace
}  // namespace talvaris::finance
