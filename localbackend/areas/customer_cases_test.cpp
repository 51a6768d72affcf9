// The customer cases area answers the case adapters through the real client: the demo cases, commands
// replayed under their request id, the expected revision, the document function's upload (headers and
// raw body on the wire) and download of the stored bytes, and its caller checks.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

// Signs in before a test's first call, as the demo owner unless another account is named. Both
// stores share the one signed-in client, so a sign-out through that client affects the document
// calls as well.
struct CasesAreaWorld : SignedInAreaWorld {
  explicit CasesAreaWorld(const char* email = "owner@demo.talvaris.test",
                          const char* password = "demo-owner-1")
      : SignedInAreaWorld({"accounts", "devices", "organization_settings", "customer_cases"}, email,
                          password) {}
  // Turns the exception of a failed call into the name of its failure code, which is what lets the
  // tests compare refusals with plain words such as "conflict" or "denied".
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<customer_cases::CustomerCaseFailure>(error);
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  // The client belongs to the base class, which is constructed before these members, so it is
  // ready when the stores take it.
  customer_cases::SupabaseCustomerCaseStore cases{client};
  customer_cases::SupabaseCaseDocumentStore documents{client};
};

TEST(CustomerCasesArea, TheDemoCasesAreReadWithEveryKindAndTheirFiles) {
  CasesAreaWorld world;
  const customer_cases::CasePage<customer_cases::CustomerCase> page =
      world.await(world.cases.list(world.org, std::nullopt, std::nullopt));
  // A lower bound, so further demo cases may be added. The set of kinds below is compared exactly,
  // so a demo case of a fourth kind would fail the test.
  ASSERT_GE(page.items.size(), 5u);
  std::set<std::string> kinds;
  for (const customer_cases::CustomerCase& item : page.items) kinds.insert(item.text("kind"));
  EXPECT_EQ(kinds, (std::set<std::string>{"inquiry", "order", "complaint"}));
  const customer_cases::CasePage<customer_cases::CustomerCase> portal =
      world.await(world.cases.list(world.org, CustomerId::require(demo::kPortalCustomerId), std::nullopt));
  EXPECT_EQ(portal.items.size(), 3u);
  // Relies on the order of the list: the last of the portal customer's three cases has to be the
  // inquiry with two messages and one file. Demo data that changes this order breaks the checks
  // that follow.
  const customer_cases::CustomerCaseId inquiry = portal.items.back().id();
  const customer_cases::CaseDetail detail = world.await(world.cases.get(world.org, inquiry, std::nullopt));
  EXPECT_EQ(detail.messages.size(), 2u);
  EXPECT_TRUE(detail.canManage);
  const customer_cases::CasePage<customer_cases::CaseDocument> files =
      world.await(world.documents.list(world.org, inquiry, std::nullopt));
  ASSERT_EQ(files.items.size(), 1u);
  const std::string bytes = world.await(world.documents.download(world.org, inquiry, files.items[0]));
  // Eight characters are exactly the length of "%PDF-1.4", so this checks that real file content
  // came back without fixing the rest of the demo document.
  EXPECT_EQ(bytes.substr(0, 8), "%PDF-1.4");
}

TEST(CustomerCasesArea, ACreateRetriedUnderItsRequestIdMakesOneCase) {
  CasesAreaWorld world;
  // The quantity is sent as text, and the reply is checked for the same text below, so "2.5" must
  // not come back as a number.
  const kit::Json payload{{"kind", "order"},
                          {"subject", "Filtry"},
                          {"description", "Komplet F7"},
                          {"customerId", demo::kPortalCustomerId},
                          {"quantity", "2.5"},
                          {"unit", "kpl."}};
  // Both creates send this one id with the same payload. The second must be answered with the case
  // the first one made, which the equal ids show. A create names no case and expects revision 0.
  const std::string requestId = "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a01";
  const customer_cases::CustomerCase first =
      world.await(world.cases.command(world.org, std::nullopt, 0, "create", payload, requestId));
  const customer_cases::CustomerCase again =
      world.await(world.cases.command(world.org, std::nullopt, 0, "create", payload, requestId));
  EXPECT_EQ(first.id(), again.id());
  EXPECT_EQ(first.text("state"), "submitted");
  EXPECT_EQ(first.json()["quantity"], kit::Json("2.5"));
  const customer_cases::CasePage<customer_cases::CustomerCase> page =
      world.await(world.cases.list(world.org, std::nullopt, std::nullopt));
  // Looks the case up in the organization's whole list, so the reply's id is also shown to belong
  // to a case that can be read, and that is listed once.
  EXPECT_EQ(std::count_if(page.items.begin(), page.items.end(),
                          [&](const customer_cases::CustomerCase& c) { return c.id() == first.id(); }),
            1);
  // A command against an old revision is a conflict; the current one moves the case.
  EXPECT_EQ(
      world.failure(world.cases.command(world.org, first.id(), 0, "state", kit::Json{{"state", "accepted"}},
                                        "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a02")),
      "conflict");
  // Uses the revision from the create's reply, as a caller does that has read the case before
  // changing it.
  const customer_cases::CustomerCase accepted = world.await(
      world.cases.command(world.org, first.id(), first.revision(), "state", kit::Json{{"state", "accepted"}},
                          "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a03"));
  EXPECT_EQ(accepted.text("state"), "accepted");
  // The move is written under a new revision: the one it was made against is stale now.
  EXPECT_EQ(accepted.revision(), first.revision() + 1);
  // Checks the stored row besides the reply: the state and revision were written, and the
  // organization and customer are still those of the create.
  expectColumns(storedRow(*world.backend, "customer_cases", first.id().value()),
                {{"state", "accepted"},
                 {"revision", accepted.revision()},
                 {"organization_id", demo::kOrganizationId},
                 {"customer_id", demo::kPortalCustomerId}});
  // The revision that worked a moment ago is refused after the move. If the case was created at
  // revision r, the accepted one is at r + 1, and a second command against r is a conflict.
  EXPECT_EQ(world.failure(world.cases.command(world.org, first.id(), first.revision(), "state",
                                              kit::Json{{"state", "rejected"}},
                                              "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a05")),
            "conflict");
  // The revision is current this time, so the refusal is about the state: an accepted case cannot
  // be cancelled. The different code lets a caller tell a stale read, which reading again can
  // cure, from a command the case does not allow.
  EXPECT_EQ(world.failure(world.cases.command(world.org, first.id(), accepted.revision(), "cancel",
                                              kit::Json::object(), "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a04")),
            "invalid");
}

TEST(CustomerCasesArea, AnUploadArrivesWithItsHeadersAndRawBytesAndDownloadsTheSame) {
  CasesAreaWorld world;
  const customer_cases::CasePage<customer_cases::CustomerCase> portal =
      world.await(world.cases.list(world.org, CustomerId::require(demo::kPortalCustomerId), std::nullopt));
  // The test needs a case that has no files yet, because it later expects the list to hold just
  // the uploaded one. The first of the portal customer's cases is such a case in the demo data.
  const customer_cases::CustomerCaseId caseId = portal.items.front().id();
  // The length is given because the text holds a zero byte: without it the string would end after
  // the first 8 bytes. The count is 8 for the PNG signature, 1 for the zero and 3 for "raw", 12 in
  // all. A transport that treated the body as text would be caught by these bytes.
  const std::string bytes("\x89PNG\r\n\x1a\n\0raw", 12);
  const std::string requestId = "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a10";
  world.await(world.documents.upload(world.org, caseId, requestId, "zdjęcie zaworu.png", bytes));
  // The calls are read before the upload is repeated, so exactly one is expected here.
  const auto calls = world.backend->callsTo("POST", "/functions/v1/customer-case-documents");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].body, bytes);
  // The name travels in a header, so it is percent-encoded from its UTF-8 bytes: "ę" is C4 99 and
  // becomes %C4%99, and the space becomes %20. The list below gives the decoded name back.
  EXPECT_EQ(calls[0].headers.get("x-file-name").value_or(""), "zdj%C4%99cie%20zaworu.png");
  EXPECT_EQ(calls[0].headers.get("x-request-id").value_or(""), requestId);
  EXPECT_EQ(calls[0].headers.get("Content-Type").value_or(""), "application/octet-stream");
  // The same request again stores nothing new.
  world.await(world.documents.upload(world.org, caseId, requestId, "zdjęcie zaworu.png", bytes));
  const customer_cases::CasePage<customer_cases::CaseDocument> files =
      world.await(world.documents.list(world.org, caseId, std::nullopt));
  ASSERT_EQ(files.items.size(), 1u);
  EXPECT_EQ(files.items[0].name, "zdjęcie zaworu.png");
  // The digest in the list is the SHA-256 of the bytes sent, in hex, so it describes the stored
  // content and not some encoded form of it.
  EXPECT_EQ(files.items[0].sha256, kit::sha256Hex(bytes));
  EXPECT_EQ(world.await(world.documents.download(world.org, caseId, files.items[0])), bytes);
  // A fresh request id keeps this from being taken for a repeat of the upload above, so the answer
  // is about the file itself.
  EXPECT_EQ(world.failure(world.documents.upload(world.org, caseId, "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a11",
                                                 "skrypt.sh", "echo")),
            "fileInvalid");
}

TEST(CustomerCasesArea, APortalCustomerReachesOnlyTheirOwnCases) {
  CasesAreaWorld world("portal@demo.talvaris.test", "demo-portal-1");
  const customer_cases::CasePage<customer_cases::CustomerCase> page =
      world.await(world.cases.list(world.org, std::nullopt, std::nullopt));
  // No customer is named in the call, yet the member gets just the three cases that the owner sees
  // when filtering by this customer.
  ASSERT_EQ(page.items.size(), 3u);
  for (const customer_cases::CustomerCase& item : page.items)
    EXPECT_EQ(item.customerId(), demo::kPortalCustomerId);
  // Naming another customer is refused outright and does not give an empty page.
  EXPECT_EQ(world.failure(world.cases.list(
                world.org, CustomerId::require("c7a1e3f5-2b4d-4000-8000-000000000001"), std::nullopt)),
            "denied");
  const customer_cases::CaseDetail detail =
      world.await(world.cases.get(world.org, page.items.front().id(), std::nullopt));
  EXPECT_FALSE(detail.canManage);
  // The revision was just read and the request id is new, which leaves the caller's role as the
  // reason for the refusal. A portal customer may read the case but not move it.
  EXPECT_EQ(world.failure(world.cases.command(world.org, page.items.front().id(), detail.item.revision(),
                                              "state", kit::Json{{"state", "rejected"}},
                                              "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a20")),
            "denied");
}

TEST(CustomerCasesArea, StrangersAndSignedOutCallersAreRefused) {
  // The operator has a valid session but no access to this organization. That sets these refusals
  // apart from the signed-out one at the end of the test.
  CasesAreaWorld world("operator@demo.talvaris.test", "demo-operator-1");
  EXPECT_EQ(world.failure(world.cases.list(world.org, std::nullopt, std::nullopt)), "denied");
  // The document store has failure codes of its own, so the same lack of access reads "fileDenied"
  // here and "denied" from the case store.
  EXPECT_EQ(world.failure(world.documents.list(
                world.org, customer_cases::CustomerCaseId::require("f1c3e5a7-9b2d-4000-8000-000000000001"),
                std::nullopt)),
            "fileDenied");
  EXPECT_EQ(world.failure(world.documents.upload(
                world.org, customer_cases::CustomerCaseId::require("f1c3e5a7-9b2d-4000-8000-000000000001"),
                "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a30", "a.pdf", "%PDF")),
            "fileDenied");
  // Signing out is asynchronous. The loop runs until nothing is left to do, so the session is gone
  // before the next upload starts.
  auto signOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  // Without a session the code is "fileAuth" and no longer "fileDenied", so a caller can tell a
  // need to sign in from a lack of access.
  EXPECT_EQ(world.failure(world.documents.upload(
                world.org, customer_cases::CustomerCaseId::require("f1c3e5a7-9b2d-4000-8000-000000000001"),
                "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a31", "a.pdf", "%PDF")),
            "fileAuth");
}

// Builds a demo case id by padding the number to twelve digits: caseId(4) ends in 000000000004.
// The result has 36 characters, so it fits the buffer with its closing zero.
std::string caseId(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "f1c3e5a7-9b2d-4000-8000-%012d", n);
  return text;
}

// The demo cases: 1 submitted, 2 an accepted order and 3 under review (the portal customer's), 4 of
// another customer, 5 closed.
kit::Json caseCommand(const char* command, const std::string& id, kit::Json expected, kit::Json payload) {
  // The request id is the same for each command built here, and a later check depends on its
  // value, "rq-table". An empty id is sent as null, which is how a create names no case.
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"request_id_input", "rq-table"},
                   {"command_input", command},
                   {"case_id_input", id.empty() ? kit::Json() : kit::Json(id)},
                   {"expected_revision_input", expected},
                   {"payload_input", payload}};
}

TEST(CustomerCasesArea, TheCallsRefuseWhomTheyMust) {
  // The demo cases stand at revision 1, so commands that should get past the revision check expect
  // 1.
  const kit::Json one(1);
  const kit::Json reply{{"body", "Dziękujemy."}};
  // A create carries no case id and revision 0. The two rows of the table that break this rule
  // call caseCommand directly.
  auto create = [](kit::JsonObjectBuilder payload) {
    return caseCommand("create", "", kit::Json(0), payload.build());
  };
  // Returns a new builder on each call, so a row can change one field of a valid inquiry without
  // affecting the others. Setting "kind" to "wish", for instance, leaves the subject and
  // description valid, and the kind is the one thing to refuse.
  auto inquiry = [] {
    kit::JsonObjectBuilder payload;
    payload.set("kind", "inquiry").set("subject", "Wycena").set("description", "Prosimy o wycenę.");
    return payload;
  };
  const kit::Json target{{"type", "projects"}};
  // A target that belongs to the portal customer: their own complaint about it is accepted, while
  // one made by staff for another customer is refused.
  const char* kTarget = "b2d4f6a8-0c1e-4000-8000-000000000001";
  const char* kApply = "apply_my_customer_case_command";
  const kit::Json org{{"organization_id_input", demo::kOrganizationId}};
  // Each row gives a label, the caller, the function, its parameters and the expected outcome,
  // "none" meaning success. The codes are PostgreSQL's: 42501 for missing privilege, 22023 for an
  // invalid parameter, 40001 for a serialization failure, used here for a stale revision. Several
  // successful rows change case 1 and still expect revision 1, so a row must not see the changes
  // of the rows before it. The large revision is 2^64 - 1, beyond a signed 64-bit number, and must
  // be refused as invalid and not reported as stale.
  expectCalls({
      {"the list: a stranger", "stranger", "list_my_customer_cases", org, "42501"},
      {"the list: a portal member asking for another customer", "portal", "list_my_customer_cases",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", "c7a1e3f5-2b4d-4000-8000-000000000001"}},
       "42501"},
      {"the list: an unknown cursor", "member", "list_my_customer_cases",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"after_id_input", "x"}}, "22023"},
      {"targets: staff naming their own customer", "member", "list_my_customer_case_targets",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", demo::kPortalCustomerId}},
       "none"},
      {"a case: another customer's", "portal", "get_my_customer_case",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"case_id_input", caseId(4)}}, "42501"},
      {"a case: the own", "portal", "get_my_customer_case",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"case_id_input", caseId(1)}}, "none"},
      {"documents: of another customer's case", "portal", "list_my_customer_case_documents",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"case_id_input", caseId(4)}}, "42501"},
      {"creating: an unknown kind", "portal", kApply, create(inquiry().set("kind", "wish")), "22023"},
      {"creating: a blank subject", "portal", kApply, create(inquiry().set("subject", " ")), "22023"},
      {"creating: for another customer", "portal", kApply,
       create(inquiry().set("customerId", "c7a1e3f5-2b4d-4000-8000-000000000001")), "42501"},
      {"creating: staff naming no customer", "member", kApply, create(inquiry()), "22023"},
      {"creating: a complaint about no target", "portal", kApply,
       create(inquiry().set("kind", "complaint").set("targetId", "x")), "22023"},
      {"creating: another customer's complaint about the target", "member", kApply,
       create(inquiry()
                  .set("kind", "complaint")
                  .set("targetId", kTarget)
                  .set("customerId", "c7a1e3f5-2b4d-4000-8000-000000000001")),
       "22023"},
      {"creating: a complaint", "portal", kApply,
       create(inquiry().set("kind", "complaint").set("targetId", kTarget)), "none"},
      {"creating: with a case named", "portal", kApply,
       caseCommand("create", caseId(1), kit::Json(0), inquiry().build()), "22023"},
      {"creating: against a revision", "portal", kApply, caseCommand("create", "", one, inquiry().build()),
       "22023"},
      {"a command without the revision read", "portal", kApply,
       caseCommand("reply", caseId(1), kit::Json(), reply), "22023"},
      {"a command against a revision before", "portal", kApply,
       caseCommand("reply", caseId(1), kit::Json(0), reply), "40001"},
      {"a command against a revision past the 64-bit range", "portal", kApply,
       caseCommand("reply", caseId(1), kit::Json::parse("18446744073709551615"), reply), "22023"},
      {"replying: on a closed case", "member", kApply, caseCommand("reply", caseId(5), one, reply), "22023"},
      {"replying: nothing", "portal", kApply, caseCommand("reply", caseId(1), one, kit::Json{{"body", "  "}}),
       "22023"},
      {"replying", "portal", kApply, caseCommand("reply", caseId(1), one, reply), "none"},
      {"moving: by the customer", "portal", kApply,
       caseCommand("state", caseId(1), one, kit::Json{{"state", "accepted"}}), "42501"},
      {"moving: a submitted case to closed", "member", kApply,
       caseCommand("state", caseId(1), one, kit::Json{{"state", "closed"}}), "22023"},
      {"moving: a closed case", "member", kApply,
       caseCommand("state", caseId(5), one, kit::Json{{"state", "under_review"}}), "22023"},
      {"moving", "member", kApply, caseCommand("state", caseId(1), one, kit::Json{{"state", "accepted"}}),
       "none"},
      {"cancelling: an accepted case", "portal", kApply, caseCommand("cancel", caseId(2), one, kit::Json()),
       "22023"},
      {"cancelling: a closed case", "member", kApply, caseCommand("cancel", caseId(5), one, kit::Json()),
       "22023"},
      {"cancelling", "portal", kApply, caseCommand("cancel", caseId(1), one, kit::Json()), "none"},
      {"converting: by the customer", "portal", kApply, caseCommand("convert", caseId(2), one, kit::Json()),
       "22023"},
      {"converting: an inquiry", "member", kApply, caseCommand("convert", caseId(1), one, kit::Json()),
       "22023"},
      {"converting", "member", kApply, caseCommand("convert", caseId(2), one, kit::Json()), "none"},
      {"an unknown command", "member", kApply, caseCommand("archive", caseId(1), one, kit::Json()), "22023"},
  });
  // A rejected or cancelled case takes neither replies nor a cancel, nor a move.
  for (const char* state : {"rejected", "cancelled"}) {
    // Adds the state to a failure's message, since the rows have the same labels in both rounds.
    SCOPED_TRACE(state);
    // The same three commands succeed in the table above while case 1 is submitted. Here only the
    // state is changed beforehand, so the refusals can be put down to it.
    expectCalls(
        {
            {"replying", "portal", kApply, caseCommand("reply", caseId(1), one, reply), "22023"},
            {"cancelling", "portal", kApply, caseCommand("cancel", caseId(1), one, kit::Json()), "22023"},
            {"moving", "member", kApply,
             caseCommand("state", caseId(1), one, kit::Json{{"state", "accepted"}}), "22023"},
        },
        [state](kit::backend::testing::FakeBackend& backend) {
          // Only the state column is replaced. The revision stays at 1, so the commands do not
          // fail as stale.
          updateRows(
              backend, "customer_cases", [](const kit::Json& row) { return textOf(row, "id") == caseId(1); },
              [state](kit::Json row) { return withColumn(std::move(row), "state", kit::Json(state)); });
        });
  }
  // The second organization's case names one of its own customers, never one of the first's.
  auto secondCreate = [&](const char* customer) {
    // Starts from a finished create for the first organization and then replaces the organization,
    // so the two organizations' requests differ in nothing else but the customer.
    kit::JsonObjectBuilder params(create(inquiry().set("customerId", customer)));
    params.set("organization_id_input", demo::kSecondOrganizationId);
    return params.build();
  };
  // The owner may act in both organizations, so the refusals come from the customer not belonging
  // to the organization named. They are therefore 22023 and not 42501. The pairs run both ways:
  // each organization's customer is refused in the other.
  expectCalls(
      {
          {"creating in the second: for its own customer", "owner", kApply,
           secondCreate("c7a1e3f5-2b4d-4f6a-8c0e-000000000091"), "none"},
          {"creating in the second: for the first's customer", "owner", kApply,
           secondCreate(demo::kPortalCustomerId), "22023"},
          {"creating in the first: for the second's customer", "owner", kApply,
           create(inquiry().set("customerId", "c7a1e3f5-2b4d-4f6a-8c0e-000000000091")), "22023"},
          {"targets in the first: the second's customer", "owner", "list_my_customer_case_targets",
           kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"customer_id_input", "c7a1e3f5-2b4d-4f6a-8c0e-000000000091"}},
           "22023"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        // Gives the second organization a customer of its own, tied to it by service_company_id.
        // Without this row the accepted create would have no valid customer to name.
        appendRow(backend, "customers",
                  kit::Json{{"id", "c7a1e3f5-2b4d-4f6a-8c0e-000000000091"},
                            {"service_company_id", demo::kSecondOrganizationId},
                            {"name", "Hotel Bałtyk"}});
      });
  // A request id the second organization used is not this one's.
  expectCalls({{"a request id of another organization", "owner", kApply,
                caseCommand("reply", caseId(1), one, reply), "22023"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // Records a command under the id that caseCommand sends, but for the second
                // organization. The same reply succeeds in the table above, so this row is what
                // causes the refusal: the id may neither be replayed across organizations nor used
                // again.
                appendRow(backend, "customer_case_commands",
                          kit::Json{{"id", "rq-table"},
                                    {"organization_id", demo::kSecondOrganizationId},
                                    {"case_id", caseId(1)}});
              });
}

TEST(CustomerCasesArea, TheDocumentFunctionRefusesWhomItMust) {
  // Builds the headers that carry an operation's arguments. An empty request id or revision leaves
  // its header out altogether, which is how the rows test a missing value. The file name is fixed
  // to an image, so it has no part in the refusals of these rows.
  auto headers = [](const char* operation, const std::string& id, const char* request, const char* revision) {
    kit::http::Headers out{{"x-organization-id", demo::kOrganizationId},
                           {"x-case-id", id},
                           {"x-case-operation", operation},
                           {"x-file-name", "zdjecie.png"}};
    if (*request != '\0') out.set("x-request-id", request);
    if (*revision != '\0') out.set("x-expected-revision", revision);
    return out;
  };
  const char* kFunction = "customer-case-documents";
  const char* kVersion = "d1f3a5c7-9e2b-4000-8000-000000000201";  // the demo document of case 1
  // The request id stored with the demo document of case 1. Sent with case 2 it must be refused
  // with 400, as a repeat is valid only for the case it was first used on.
  const char* kStoredRequest = "d1f3a5c7-9e2b-4000-8000-000000000101";
  const kit::Json version{{"versionId", kVersion}};
  const kit::Json noBody;
  // Uploads are made as the portal customer, with the file as the raw body and no JSON. The valid
  // row at the end of the table uses case 1, a new request id, revision 0 and three bytes; the
  // refused rows change one of these at a time.
  auto upload = [&](const char* name, const std::string& id, const char* request, const char* revision,
                    std::string bytes, const char* expected) {
    return CallCase{name,
                    "portal",
                    kFunction,
                    noBody,
                    expected,
                    true,
                    headers("upload", id, request, revision),
                    std::move(bytes)};
  };
  // The statuses separate the reasons: 401 for no session, 403 for no access, 400 for a malformed
  // request, 404 for an unknown version and 422 for a file that is not accepted. The closed case
  // gives 403 here because the caller is the portal customer.
  expectCalls({
      {"anonymous", "anonymous", kFunction, version, "http 401", true,
       headers("download", caseId(1), "", "")},
      {"a stranger", "stranger", kFunction, version, "http 403", true,
       headers("download", caseId(1), "", "")},
      {"another customer's case", "portal", kFunction, version, "http 403", true,
       headers("download", caseId(4), "", "")},
      {"a download naming no version", "portal", kFunction, kit::Json::object(), "http 400", true,
       headers("download", caseId(1), "", "")},
      {"a download of another version", "portal", kFunction, kit::Json{{"versionId", "x"}}, "http 404", true,
       headers("download", caseId(1), "", "")},
      {"a download", "member", kFunction, version, "none", true, headers("download", caseId(1), "", "")},
      {"an unknown operation", "portal", kFunction, noBody, "http 400", true,
       headers("delete", caseId(1), "rq-up", "0"), "PNG"},
      upload("an upload to a closed case", caseId(5), "rq-up", "0", "PNG", "http 403"),
      upload("an upload without its request id", caseId(1), "", "0", "PNG", "http 400"),
      upload("an upload against a revision", caseId(1), "rq-up", "1", "PNG", "http 400"),
      upload("an upload under another case's request id", caseId(2), kStoredRequest, "0", "PNG", "http 400"),
      upload("an empty file", caseId(1), "rq-up", "0", "", "http 422"),
      upload("an upload", caseId(1), "rq-up", "0", "PNG", "none"),
  });
  // Staff get 409 for the same upload that gives the portal customer 403, so the answer to a
  // closed case depends on who asks. The row is built by the helper and only its caller is
  // changed.
  CallCase closed = upload("an upload to a closed case", caseId(5), "rq-up", "0", "PNG", "http 409");
  closed.who = "member";
  expectCalls({closed});
  // The headers are written out because the helper fixes the file name, and here the name is the
  // point: it ends in .exe. The other headers equal those of the accepted upload.
  expectCalls({{"a file of no known kind", "portal", kFunction, noBody, "http 422", true,
                kit::http::Headers{{"x-organization-id", demo::kOrganizationId},
                                   {"x-case-id", caseId(1)},
                                   {"x-case-operation", "upload"},
                                   {"x-file-name", "program.exe"},
                                   {"x-request-id", "rq-up"},
                                   {"x-expected-revision", "0"}},
                "MZ"}});
  // With the budgets limited to 0, even the three bytes of "PNG" do not fit. The same upload
  // succeeds when the budget is left alone.
  expectCalls({upload("a budget too small", caseId(1), "rq-up", "0", "PNG", "http 413")},
              [](kit::backend::testing::FakeBackend& backend) { limitFileBudgets(backend, 0); });
  // An organization without a budget row is answered like one whose budget is used up, so a
  // missing row does not mean unlimited space.
  expectCalls({upload("no budget", caseId(1), "rq-up", "0", "PNG", "http 413")},
              [](kit::backend::testing::FakeBackend& backend) {
                backend.setTable("organization_file_budgets", kit::Json::array());
              });
  // The caller, case and version are all valid here, so only the missing object can cause the 404.
  // A caller sees the same status as for an unknown version.
  expectCalls(
      {{"a document whose bytes are gone", "portal", kFunction, version, "http 404", true,
        headers("download", caseId(1), "", "")}},
      [](kit::backend::testing::FakeBackend& backend) {
        // The predicate matches each document row, so the version asked for is certainly among
        // them. The rows stay in place and only their object name changes, to one under which
        // nothing is stored.
        updateRows(
            backend, "customer_case_documents", [](const kit::Json&) { return true; },
            [](kit::Json row) { return withColumn(std::move(row), "object_name", kit::Json("gone")); });
      });
}

}  // namespace
}  // namespace talvaris::localbackend
