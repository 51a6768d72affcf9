// The finance area answers the finance adapter through the real client: the demo connection and
// documents (linked to a demo project and a demo work order), drafts replayed under their request id,
// links, the provider function's retrieval, issue, counterparty pages, previews, PDFs, and who may do what.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/finance/data/supabase_finance_store.h"
#include "src/modules/finance/logic/finance_operations.h"

namespace talvaris::localbackend {

namespace {

using finance::FinanceConnection;
using finance::FinanceDocument;
using finance::FinanceTarget;
using kit::Json;

// Ids of two documents the demo data already holds. The tests lean on their starting condition:
// the first is still a draft and has no PDF yet, the second is issued, has a PDF and can be linked
// at revision 1.
constexpr const char* kDemoDraft = "f1a2b3c4-d5e6-4f70-8a9b-000000000101";
constexpr const char* kDemoIssued = "f1a2b3c4-d5e6-4f70-8a9b-000000000102";
// A company the demo organization keeps.
constexpr const char* kDemoBuyerParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c01";

// Each test builds its own world, so what one test issues, links or disconnects is not seen by the
// next. The other areas are loaded beside finance because its documents point at parties, projects
// and work orders.
struct FinanceAreaWorld : SignedInAreaWorld {
  FinanceAreaWorld() : SignedInAreaWorld({"accounts", "parties", "projects", "work_orders", "finance"}) {}
  // Turns a thrown finance error into its code, so a test can compare the outcome of failure()
  // with a plain string. An empty string there means the call succeeded.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<finance::FinanceFailure>(error);
  }
  // Asks the store anew on each call, so a test sees the present revision and active flag. It
  // relies on the demo connection coming first in the list, also after a second one has been
  // connected; at(0) throws if there are none.
  FinanceConnection connection() { return await(store.connections(org)).at(0); }
  // Finds a document by id through the store's own listing, so the returned object carries the
  // current state and revision. Only the page that comes back is searched; nextCursor is not
  // followed, which is enough while the demo documents fit on one page.
  FinanceDocument document(const std::string& id) {
    for (const FinanceDocument& d : await(store.documents(org, std::nullopt, std::nullopt)).items)
      if (d.id() == id) return d;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a document still
    // has to be returned. The first listed one stands in and lets the test run on; with an empty
    // list at(0) throws instead.
    ADD_FAILURE() << "no document " << id;
    return await(store.documents(org, std::nullopt, std::nullopt)).items.at(0);
  }
  // One line of 12.5 units, so the default price gives 12.5 × 100.00 = 1250.00 before tax. Tests
  // vary only the price: 90.00 makes an edit that can be told from the first draft, and 100000.00
  // gives 1250000.00, which drives the issue into its uncertain outcome. Numbers are sent as
  // strings.
  Json draftFields(const char* unitPrice = "100.00") {
    return Json{{"currency", "PLN"},
                {"lines", Json::array({Json{{"name", "Przegląd"},
                                            {"quantity", "12.5"},
                                            {"unit", "h"},
                                            {"unitPrice", unitPrice},
                                            {"taxRate", "23"}}})}};
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  // Built on the client of the base class, which is constructed before the members here, so the
  // client already exists at this point.
  finance::SupabaseFinanceStore store{client};
};

// Checks the demo data in both directions: the listing must show the four states, and the link
// rows in the backend must lead back to a document when the store is asked by target.
TEST(FinanceArea, TheDemoDocumentsCoverEveryStateAndAreLinkedToAProjectAndAWorkOrder) {
  FinanceAreaWorld world;
  const auto connections = world.await(world.store.connections(world.org));
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_TRUE(connections[0].active());
  EXPECT_TRUE(connections[0].supports("issueInvoice"));
  const auto page = world.await(world.store.documents(world.org, std::nullopt, std::nullopt));
  std::set<std::string> states;
  for (const FinanceDocument& d : page.items) states.insert(d.state());
  // A set folds documents of the same state together, so this checks which states occur and not
  // how many documents there are. A missing state fails, and so does an additional one.
  EXPECT_EQ(states, (std::set<std::string>{"archived", "draft", "issued", "uncertain"}));
  // No further page means the whole demo set was seen above; the document() helper depends on this
  // too.
  EXPECT_FALSE(page.nextCursor.has_value());

  // Counts the links that were really checked. Without it, an empty link table would skip the
  // inner loop and the test would pass having proved nothing.
  std::size_t linked = 0;
  for (const char* type : {"projects", "machine_service_work_orders"}) {
    SCOPED_TRACE(type);
    for (const Json& row : world.backend->rows("finance_document_links").elements()) {
      if (textOf(row, "target_type") != type) continue;
      const std::string id = textOf(row, "target_id");
      // The type is a C string, so it is wrapped in a string_view to compare the text and not the
      // pointers. The project and work order ids are different C++ types, hence the two branches.
      const FinanceTarget target = std::string_view(type) == "projects"
                                       ? FinanceTarget{ProjectId::require(id)}
                                       : FinanceTarget{WorkOrderId::require(id)};
      const auto targeted = world.await(world.store.documents(world.org, std::nullopt, target));
      // Asking by target must narrow the list to exactly one document, so each demo target may
      // carry only a single linked document.
      ASSERT_EQ(targeted.items.size(), 1u);
      ++linked;
    }
  }
  EXPECT_EQ(linked, 2u);
}

// Follows one draft from creation through an edit, a refused stale edit and a link. The objects
// created and edited are kept apart on purpose: each holds the revision it was returned with, and
// that revision is what the next call is judged by.
TEST(FinanceArea, DraftsFollowRevisionsAndReplayUnderTheirRequestId) {
  FinanceAreaWorld world;
  const FinanceConnection connection = world.connection();
  const PartyRef party(kDemoBuyerParty, 2);
  // With nullopt for the document a new draft is made, starting at revision 1. Passing an existing
  // document, as further down, edits that one.
  const FinanceDocument created = world.await(
      world.store.saveDraft(world.org, connection, std::nullopt, world.draftFields(), party, "req-draft-1"));
  EXPECT_EQ(created.state(), "draft");
  EXPECT_EQ(created.revision(), 1);
  // The same request again answers the first reply, creating nothing.
  const FinanceDocument again = world.await(
      world.store.saveDraft(world.org, connection, std::nullopt, world.draftFields(), party, "req-draft-1"));
  EXPECT_EQ(again.id(), created.id());
  // The edit goes in at revision 1 and comes back at revision 2. It needs a request id of its own,
  // since the first id would be answered with the first reply.
  const FinanceDocument edited = world.await(world.store.saveDraft(
      world.org, connection, created, world.draftFields("90.00"), party, "req-draft-2"));
  EXPECT_EQ(edited.revision(), 2);
  // Reads the row straight from the backend, so the checks do not depend on how the store parses a
  // reply. The copy also serves as the "before" picture for the stale edit below.
  const Json stored = storedRow(*world.backend, "finance_documents", edited.id().value());
  expectColumns(stored, {{"organization_id", demo::kOrganizationId}});
  expectColumns(stored["record"], {{"organizationId", demo::kOrganizationId},
                                   {"state", "draft"},
                                   {"revision", 2},
                                   {"partyRef", Json{{"partyId", kDemoBuyerParty}, {"revision", 2}}}});
  EXPECT_EQ(stored["record"]["fields"], world.draftFields("90.00")) << "the edit's fields are not stored";
  // Taken before the refused edit, to show that it does not touch an unrelated draft either.
  const Json demoDraftBefore = storedRow(*world.backend, "finance_documents", kDemoDraft);
  // The variable created still says revision 1 while the stored draft is at 2, so the save must be
  // refused. The request id is new, which makes this a real attempt and not a replay.
  EXPECT_EQ(world.failure(world.store.saveDraft(world.org, connection, created, world.draftFields(), party,
                                                "req-draft-3")),
            "conflict");
  EXPECT_EQ(storedRow(*world.backend, "finance_documents", edited.id().value()), stored)
      << "a stale edit changed the draft";
  EXPECT_EQ(storedRow(*world.backend, "finance_documents", kDemoDraft), demoDraftBefore)
      << "another draft changed";
  // Linking it to a project makes it one of the project's documents.
  const FinanceTarget target{ProjectId::require("b2d4f6a8-0c1e-4000-8000-000000000001")};
  // The link is made from edited, whose revision 2 is the current one.
  EXPECT_EQ(world.failure(world.store.link(world.org, edited, target, "req-link-1")), "");
  const auto linked = world.await(world.store.documents(world.org, std::nullopt, target));
  // The project may have other documents as well, so the test looks for this id and does not
  // compare the list's size.
  bool found = false;
  for (const FinanceDocument& d : linked.items) found = found || d.id() == edited.id();
  EXPECT_TRUE(found);
}

// Runs the provider operations in one world, where order matters: the missing PDF of the demo
// draft has to be checked before that draft is issued.
TEST(FinanceArea, TheProviderRetrievesIssuesListsAndSendsPdfs) {
  FinanceAreaWorld world;
  const FinanceConnection connection = world.connection();
  // Provider calls name the connection they work through. This starts from the connection's own
  // reference and adds the members of the given operation, so each call below spells out only what
  // is special to it.
  const auto withConnection = [&](Json extra) {
    kit::JsonObjectBuilder input(connection.operationRef());
    for (const auto& member : extra.members()) input.set(member.key, member.value);
    return input.build();
  };
  const Json sync = withConnection(Json{{"year", 2026}, {"month", 11}, {"direction", "sale"}});
  EXPECT_EQ(
      world.await(world.store.providerOperation(world.org, "sync", sync, "req-sync-1"))["imported"].asInt(),
      1);
  // The second retrieval has a new request id, so the zero is not a replayed reply: the period is
  // searched again and its one document is recognised as already imported.
  EXPECT_EQ(
      world.await(world.store.providerOperation(world.org, "sync", sync, "req-sync-2"))["imported"].asInt(),
      0);
  EXPECT_EQ(world.failure(world.store.providerOperation(
                world.org, "sync", withConnection(Json{{"year", 1999}, {"month", 1}, {"direction", "sale"}}),
                "req-sync-3")),
            "FINANCE_PROVIDER_REJECTED");

  const Json first = world.await(
      world.store.providerOperation(world.org, "counterparties", withConnection(Json::object()), "req-cp-1"));
  EXPECT_EQ(first["counterparties"].size(), 2u);
  // The cursor from the first reply is handed back. The first page held two entries, so starting
  // with cp-3 shows that the second page goes on where the first ended and does not begin again.
  const Json second = world.await(world.store.providerOperation(
      world.org, "counterparties", withConnection(Json{{"cursor", first["nextCursor"]}}), "req-cp-2"));
  EXPECT_EQ(second["counterparties"][0]["id"].asString(), "cp-3");

  const FinanceDocument issued = world.document(kDemoIssued);
  const Json pdf = world.await(
      world.store.providerOperation(world.org, "pdf", withConnection(issued.operationRef()), "req-pdf-1"));
  // The file travels as base64 inside the JSON reply. Once decoded, it must begin with the five
  // characters that open a PDF.
  EXPECT_EQ(kit::base64Decode(pdf["file"]["base64"].asString()).substr(0, 5), "%PDF-");
  EXPECT_EQ(world.failure(world.store.providerOperation(
                world.org, "pdf", withConnection(world.document(kDemoDraft).operationRef()), "req-pdf-2")),
            "FINANCE_FILE_PENDING");

  // Issuing takes the document's reference, including the revision the caller last saw, plus an
  // explicit confirmation.
  const auto issueInput = [&](const FinanceDocument& d) {
    return kit::JsonObjectBuilder(withConnection(d.operationRef())).set("confirmIssue", true).build();
  };
  // Read once and used for both issue calls. The first call changes the stored document but not
  // this copy, so the second call arrives with an outdated revision.
  const FinanceDocument draft = world.document(kDemoDraft);
  EXPECT_EQ(
      world.failure(world.store.providerOperation(world.org, "issue", issueInput(draft), "req-issue-1")), "");
  EXPECT_EQ(world.document(kDemoDraft).state(), "issued");
  // Issuing the same revision again is a conflict at the provider.
  EXPECT_EQ(
      world.failure(world.store.providerOperation(world.org, "issue", issueInput(draft), "req-issue-2")),
      "FINANCE_REVISION_CONFLICT");
  // 12.5 × 100000.00 = 1250000.00, the amount this test uses to reach the outcome where it is not
  // known whether the invoice was issued.
  const FinanceDocument large =
      world.await(world.store.saveDraft(world.org, connection, std::nullopt, world.draftFields("100000.00"),
                                        PartyRef(kDemoBuyerParty, 1), "req-draft-9"));
  EXPECT_EQ(
      world.failure(world.store.providerOperation(world.org, "issue", issueInput(large), "req-issue-3")),
      "uncertain");
  // The call failed, yet the document must not stay a draft: the uncertain outcome is stored, so a
  // later reader sees it as well.
  EXPECT_EQ(world.document(large.id().value()).state(), "uncertain");
}

// Checks the PDF as a user would receive it: the reply goes through the finance module's own
// reading function first, and only the bytes that come out of it are opened.
TEST(FinanceArea, AnInvoicePdfPassesTheSectionsChecksAndOpensInAPdfReader) {
  FinanceAreaWorld world;
  kit::JsonObjectBuilder input(world.connection().operationRef());
  const Json documentRef = world.document(kDemoIssued).operationRef();
  // The request needs both references, so the document's members are added to those of the
  // connection.
  for (const auto& member : documentRef.members()) input.set(member.key, member.value);
  const Json reply =
      world.await(world.store.providerOperation(world.org, "pdf", input.build(), "req-pdf-open"));
  const std::string bytes = finance::readFinancePdf(reply);
  // The process id in the folder name keeps test processes running at the same time from using, or
  // removing, each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-finance-pdf-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / "faktura.pdf";
  expectReadablePdf(pdf, bytes);
  std::filesystem::remove_all(folder);
}

// Walks through preview, connect and disconnect. Preview lists the companies the login can reach,
// and connect repeats the same inputs with one of those companies chosen.
TEST(FinanceArea, ConnectsWithATokenAndDisconnectsOnce) {
  FinanceAreaWorld world;
  const Json inputs{{"provider", "saldeo"},
                    {"environment", "test"},
                    {"account", "firma"},
                    {"username", "ksiegowa"},
                    {"apiToken", "tok-123"}};
  const Json preview =
      world.await(world.store.providerOperation(world.org, "preview_connection", inputs, "req-p-1"));
  ASSERT_EQ(preview["companies"].size(), 2u);
  // Only the token differs from the accepted preview, so the refusal can come from nothing else.
  EXPECT_EQ(world.failure(world.store.providerOperation(
                world.org, "preview_connection", kit::JsonObjectBuilder(inputs).set("apiToken", "").build(),
                "req-p-2")),
            "FINANCE_CREDENTIAL_REJECTED");
  const Json connect = kit::JsonObjectBuilder(inputs).set("companyId", preview["companies"][1]["id"]).build();
  EXPECT_EQ(world.failure(world.store.providerOperation(world.org, "connect", connect, "req-c-1")), "");
  // The same request id and body once more, as after a lost reply; it must succeed without making
  // another connection.
  EXPECT_EQ(world.failure(world.store.providerOperation(world.org, "connect", connect, "req-c-1")), "");
  // The demo connection plus one new one. A third would mean that the preview stored something or
  // that the repeated connect was carried out twice.
  EXPECT_EQ(world.await(world.store.connections(world.org)).size(), 2u);
  // The token is never kept.
  EXPECT_EQ(kit::json::compact(world.backend->rows("finance_connections")).find("tok-123"),
            std::string::npos);

  // This copy keeps the revision from before the disconnect, and both calls below use it.
  const FinanceConnection demo = world.connection();
  EXPECT_EQ(
      world.failure(world.store.providerOperation(world.org, "disconnect", demo.operationRef(), "req-d-1")),
      "");
  EXPECT_FALSE(world.connection().active());
  // A new request id with the old reference: the first disconnect moved the revision on, so this
  // one is a conflict and not a silent success.
  EXPECT_EQ(
      world.failure(world.store.providerOperation(world.org, "disconnect", demo.operationRef(), "req-d-2")),
      "FINANCE_REVISION_CONFLICT");
}

Json financeOfOrganization() {
  return Json{{"organization_id_input", demo::kOrganizationId}};
}
// Null target and null cursor ask for the organization's documents from the beginning, without
// narrowing.
Json financeDocumentsParams() {
  return Json{{"organization_id_input", demo::kOrganizationId},
              {"target_type_input", nullptr},
              {"target_id_input", nullptr},
              {"after_id_input", nullptr}};
}
// A request for a new draft: no document id and an expected revision of 0. It is valid as it
// stands, so a case that replaces one member shows that this member causes the refusal.
Json financeDraftParams() {
  return Json{{"organization_id_input", demo::kOrganizationId},
              {"document_id_input", nullptr},
              {"connection_id_input", "f1a2b3c4-d5e6-4f70-8a9b-000000000001"},
              {"expected_revision_input", 0},
              {"party_id_input", kDemoBuyerParty},
              {"party_revision_input", 1},
              {"fields_input", Json{{"currency", "PLN"}, {"lines", Json::array({Json{{"name", "A"}}})}}},
              {"request_id_input", "req-table-1"}};
}
// A valid link to a demo cost. The expected revision must match the demo invoice's current one;
// the stale case replaces it with 5 and gets 40001.
Json financeLinkParams() {
  return Json{{"organization_id_input", demo::kOrganizationId},
              {"document_id_input", kDemoIssued},
              {"expected_revision_input", 1},
              {"target_type_input", "costs"},
              {"target_id_input", "d4c6e8a0-2b4d-4000-8000-000000000001"},
              {"request_id_input", "req-table-2"}};
}
// The provider function takes one body with camelCase keys and the operation's own input nested
// inside, unlike the database calls above with their flat _input names.
Json financeProviderBody(const char* operation, Json input) {
  return Json{{"organizationId", demo::kOrganizationId},
              {"operation", operation},
              {"input", std::move(input)},
              {"requestId", "req-table-3"}};
}
Json financeSyncInput() {
  return Json{{"connectionId", "f1a2b3c4-d5e6-4f70-8a9b-000000000001"},
              {"expectedConnectionRevision", 1},
              {"year", 2026},
              {"month", 10},
              {"direction", "purchase"}};
}

// Drops the member's finance grants first, so the list given is the complete set of finance
// rights. An empty list leaves the member without any.
void grantTheMemberFinance(kit::backend::testing::FakeBackend& backend,
                           const std::vector<std::string>& keys) {
  dropTheMemberGrants(backend, "finance.");
  addMemberGrants(backend, keys, 900);
}

// Each row gives a label, who calls, what is called, the parameters and the expected result, where
// "none" means accepted. Rows ending in true go to the provider function and expect HTTP statuses;
// the others are database calls and expect codes such as 42501 for a missing right, 22023 for a
// bad argument and 40001 for an old revision.
TEST(FinanceArea, OnlyStaffWithTheRightReachTheFinanceData) {
  const Json preview = Json{{"provider", "fakturownia"},
                            {"environment", "production"},
                            {"account", "a"},
                            {"username", ""},
                            {"apiToken", "t"}};
  expectCalls({
      {"connections: anonymous", "anonymous", "list_my_finance_connections", financeOfOrganization(),
       "PGRST301"},
      {"connections: a stranger", "stranger", "list_my_finance_connections", financeOfOrganization(),
       "42501"},
      {"connections: the portal customer", "portal", "list_my_finance_connections", financeOfOrganization(),
       "42501"},
      {"connections: the owner", "owner", "list_my_finance_connections", financeOfOrganization(), "none"},
      {"documents: the portal customer", "portal", "list_my_finance_documents", financeDocumentsParams(),
       "42501"},
      {"documents: the owner", "owner", "list_my_finance_documents", financeDocumentsParams(), "none"},
      {"a draft: the portal customer", "portal", "apply_my_finance_draft", financeDraftParams(), "42501"},
      {"a draft: the owner", "owner", "apply_my_finance_draft", financeDraftParams(), "none"},
      {"a draft for the owner's own account party", "owner", "apply_my_finance_draft",
       kit::JsonObjectBuilder(financeDraftParams())
           .set("party_id_input", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10")
           .build(),
       "none"},
      {"a draft for a party the other organization keeps", "owner", "apply_my_finance_draft",
       kit::JsonObjectBuilder(financeDraftParams())
           .set("party_id_input", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12")
           .build(),
       "22023"},
      {"a draft for another person's account party", "owner", "apply_my_finance_draft",
       kit::JsonObjectBuilder(financeDraftParams())
           .set("party_id_input", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11")
           .build(),
       "22023"},
      {"a draft for an unknown party", "owner", "apply_my_finance_draft",
       kit::JsonObjectBuilder(financeDraftParams())
           .set("party_id_input", "12345678-1234-4234-8234-123456789abc")
           .build(),
       "22023"},
      {"a draft without lines", "owner", "apply_my_finance_draft",
       kit::JsonObjectBuilder(financeDraftParams()).set("fields_input", Json{{"currency", "PLN"}}).build(),
       "22023"},
      {"a link: the portal customer", "portal", "link_my_finance_document", financeLinkParams(), "42501"},
      {"a link: the owner", "owner", "link_my_finance_document", financeLinkParams(), "none"},
      {"a link to an own project", "owner", "link_my_finance_document",
       kit::JsonObjectBuilder(financeLinkParams())
           .set("target_type_input", "projects")
           .set("target_id_input", "b2d4f6a8-0c1e-4000-8000-000000000001")
           .build(),
       "none"},
      {"a link to an own work order", "owner", "link_my_finance_document",
       kit::JsonObjectBuilder(financeLinkParams())
           .set("target_type_input", "machine_service_work_orders")
           .set("target_id_input", demo::kWorkOrderInProgressId)
           .build(),
       "none"},
      {"a link to an unknown cost", "owner", "link_my_finance_document",
       kit::JsonObjectBuilder(financeLinkParams())
           .set("target_id_input", "d4c6e8a0-2b4d-4000-8000-000000000099")
           .build(),
       "22023"},
      {"a link to an unknown kind", "owner", "link_my_finance_document",
       kit::JsonObjectBuilder(financeLinkParams()).set("target_type_input", "devices").build(), "22023"},
      {"a link of an old revision", "owner", "link_my_finance_document",
       kit::JsonObjectBuilder(financeLinkParams()).set("expected_revision_input", 5).build(), "40001"},
      {"the provider: anonymous", "anonymous", "finance-provider",
       financeProviderBody("sync", financeSyncInput()), "http 401", true},
      {"the provider: the portal customer", "portal", "finance-provider",
       financeProviderBody("sync", financeSyncInput()), "http 403", true},
      {"the provider: the owner", "owner", "finance-provider",
       financeProviderBody("sync", financeSyncInput()), "none", true},
      {"the provider: an unknown operation", "owner", "finance-provider",
       financeProviderBody("delete", financeSyncInput()), "http 400", true},
  });
  // A target of the other demo organization, which the owner also owns, is not linked from this one.
  expectCalls({{"a link to another organization's project", "owner", "link_my_finance_document",
                kit::JsonObjectBuilder(financeLinkParams())
                    .set("target_type_input", "projects")
                    .set("target_id_input", "b2d4f6a8-0c1e-4000-8000-000000000091")
                    .build(),
                "22023"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // The project must really exist in the second organization. An unknown target is
                // refused with the same 22023, so without this row the case would pass without
                // testing the organization check.
                appendRow(backend, "projects",
                          Json{{"id", "b2d4f6a8-0c1e-4000-8000-000000000091"},
                               {"organization_id", demo::kSecondOrganizationId},
                               {"title", "Chłodnia portowa"}});
              });
  // A member reads with finance.view, retrieves and drafts with finance.manage, connects with
  // finance.connect.
  expectCalls(
      {
          {"documents: without finance.view", "member", "list_my_finance_documents", financeDocumentsParams(),
           "42501"},
          {"a draft: without finance.manage", "member", "apply_my_finance_draft", financeDraftParams(),
           "42501"},
          {"retrieval: without finance.manage", "member", "finance-provider",
           financeProviderBody("sync", financeSyncInput()), "http 403", true},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantTheMemberFinance(backend, {}); });
  // Viewing alone opens the list but neither of the provider calls, so finance.view must not be
  // taken to include managing or connecting.
  expectCalls(
      {
          {"documents: with finance.view", "member", "list_my_finance_documents", financeDocumentsParams(),
           "none"},
          {"retrieval: with finance.view only", "member", "finance-provider",
           financeProviderBody("sync", financeSyncInput()), "http 403", true},
          {"a preview: with finance.view only", "member", "finance-provider",
           financeProviderBody("preview_connection", preview), "http 403", true},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantTheMemberFinance(backend, {"finance.view"}); });
  expectCalls(
      {
          {"retrieval: with finance.manage", "member", "finance-provider",
           financeProviderBody("sync", financeSyncInput()), "none", true},
          {"a preview: with finance.connect", "member", "finance-provider",
           financeProviderBody("preview_connection", preview), "none", true},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        // Compared with the block before, finance.manage and finance.connect are added, and the
        // same two provider calls that were refused there now go through.
        grantTheMemberFinance(backend, {"finance.view", "finance.manage", "finance.connect"});
      });
}

}  // namespace
}  // namespace talvaris::localbackend
