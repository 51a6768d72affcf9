// The customer case and case document adapters over the fake backend: what each call sends (the RPC
// parameters, the upload's headers and raw body), the strict page and receipt checks, the per-store code
// tables and the fault matrix over every operation.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/case_document_failure_cases.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"

namespace talvaris::customer_cases {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;

// The organization that most requests here are made for. kOtherOrg differs from it only in the
// last digit, so a scope check that compared just part of the id would let foreign replies
// through.
constexpr const char* kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
constexpr const char* kOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";
constexpr const char* kCustomer = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

// Gives a distinct, repeatable UUID for each small number: n is padded to 12 digits, so uuidAt(7)
// ends in "-000000000007". The text is 36 characters plus the terminator and fits the 40-byte
// buffer. The third group starts with 4, which matters because the document store refuses an id
// whose version digit is 0.
std::string uuidAt(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "f1c3e5a7-9b2d-4000-8000-%012d", n);
  return text;
}

const OrganizationId kOrgId = OrganizationId::require(kOrg);
const CustomerId kCustomerId = CustomerId::require(kCustomer);
// The typed form of uuidAt, so a request for caseAt(2) matches a reply built with
// caseJson(uuidAt(2)).
CustomerCaseId caseAt(int n) {
  return CustomerCaseId::require(uuidAt(n));
}

// A complete case reply. The id and organization are parameters because they are what the scope
// checks compare; the remaining members stay fixed, so a test that changes one of the two knows
// what caused the failure.
Json caseJson(const std::string& id, const std::string& org = kOrg) {
  return Json{{"caseId", id},
              {"organizationId", org},
              {"customerId", kCustomer},
              {"schemaVersion", 1},
              {"revision", 3},
              {"kind", "inquiry"},
              {"state", "submitted"},
              {"source", "portal"},
              {"subject", "Wycena"},
              {"description", "Opis"},
              {"number", "SPR-00001"},
              {"customerName", "Mleczarnia"},
              {"target", nullptr},
              {"projectId", nullptr},
              {"createdAt", "2026-11-10T09:30:00Z"},
              {"updatedAt", "2026-11-10T09:30:00Z"}};
}

// A page of cases with the ids uuidAt(1) to uuidAt(count), so the last id, the one a cursor has to
// name, is uuidAt(count). The organization goes into the page and into each case alike; a test
// that wants only the cases to be foreign has to replace "cases" afterwards. A count of 0 gives an
// empty list.
Json casesPage(int count, Json cursor = nullptr, const std::string& org = kOrg) {
  kit::JsonArrayBuilder cases;
  for (int i = 1; i <= count; ++i) cases.push(caseJson(uuidAt(i), org));
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"cases", std::move(cases).build()},
              {"nextCursor", cursor}};
}

// Size and SHA-256 are computed from the given bytes, so the version describes exactly these bytes
// until a test overrides a member. For "abc" byteSize is 3. The fixed id uuidAt(900) is the one
// the download test expects in the request body.
Json versionJson(const std::string& bytes, const char* state = "verified") {
  return Json{{"versionId", uuidAt(900)},
              {"version", 1},
              {"safeFileName", "plan.pdf"},
              {"mimeType", "application/pdf"},
              {"sha256", kit::sha256Hex(bytes)},
              {"byteSize", static_cast<std::int64_t>(bytes.size())},
              {"state", state},
              {"verifiedAt", "2026-11-10T09:30:00Z"}};
}

// The title "plan" and the version's safeFileName "plan.pdf" differ on purpose of the list test,
// which expects the document's name to be the latter. The fixed id uuidAt(800) serves as the valid
// cursor of a page that ends with this document.
Json documentJson(const std::string& bytes, const std::string& caseId = uuidAt(1),
                  const std::string& org = kOrg) {
  return Json{{"documentId", uuidAt(800)},
              {"organizationId", org},
              {"caseId", caseId},
              {"title", "plan"},
              {"currentVersion", versionJson(bytes)}};
}

// Returns a changed copy and leaves the given object as it was, so one valid reply can be the base
// of many broken ones. It is used to replace a member and also to add one, such as "nextCursor" on
// a document page that has none.
Json withMember(const Json& object, const char* key, Json value) {
  kit::JsonObjectBuilder builder(object);
  builder.set(key, std::move(value));
  return builder.build();
}

// The status is 200 whatever the arguments are, so a download that fails on this reply was turned
// down for its content type or its bytes and not for its status.
kit::http::Response bytesReply(const std::string& bytes, const char* type = "application/octet-stream") {
  kit::http::Response response;
  response.status = 200;
  response.headers.set("Content-Type", type);
  response.body = bytes;
  return response;
}

// Expects a CustomerCaseFailure with this code, as opposed to the kit::FormatError outcomes that
// the fault matrices expect for replies that fail the strict checks.
FaultOutcome failsWithCaseCode(std::string code) {
  return talvaris::testing::failsWithCode<CustomerCaseFailure>(std::move(code));
}

// The same code goes through both tables in each row, so a change to one store's table can't slip
// into the other unnoticed.
TEST(CustomerCaseRefusalCodes, EachStoreMapsCodesByItsOwnTable) {
  struct Row {
    const char* code;
    const char* caseCode;
    const char* fileCode;
  };
  // The tables are not the same list with a "file" prefix: PGRST301 is "denied" for cases but
  // "fileAuth" for files, and PGRST303 is "unconfirmed" for cases but again "fileAuth" for files.
  // 22023, 22P02 and 23514 share one result in each table.
  const Row rows[] = {
      {"42501", "denied", "fileDenied"},           {"PGRST301", "denied", "fileAuth"},
      {"PGRST303", "unconfirmed", "fileAuth"},     {"40001", "conflict", "fileConflict"},
      {"22023", "invalid", "fileInput"},           {"22P02", "invalid", "fileInput"},
      {"23514", "invalid", "fileInput"},           {"23505", "unconfirmed", "fileUnconfirmed"},
      {"P0001", "unconfirmed", "fileUnconfirmed"}, {"", "unconfirmed", "fileUnconfirmed"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(customerCaseRefusalCodes().map(row.code), row.caseCode);
    EXPECT_EQ(caseDocumentRefusalCodes().map(row.code), row.fileCode);
  }
}

TEST(CustomerCaseRefusalCodes, EdgeFunctionErrorsMapByBodyCodeThenStatus) {
  // The rows come from a shared testing header, so an expectation changed there changes this test
  // as well.
  for (const talvaris::testing::CaseDocumentFailureCase& row :
       talvaris::testing::caseDocumentFailureCases()) {
    // A row may have no body code; the trace then shows "(none)" next to the status, which keeps
    // such rows apart in a failure message.
    SCOPED_TRACE(row.code.value_or("(none)") + " " + std::to_string(row.status));
    EXPECT_EQ(caseDocumentEdgeFailureCode(row.code, row.status), row.expected);
  }
}

TEST(SupabaseCustomerCaseStore, SendsEveryParameterWithNullsForAbsentValues) {
  talvaris::testing::StoreTestWorld world;
  // Both handlers write to this one variable, so it holds the parameters of the latest call only.
  // Each comparison has to come before the next call.
  Json sent;
  world.fake->onRpc("list_my_customer_cases", [&](const Json& p, const auto&) {
    sent = p;
    return casesPage(1);
  });
  // The command RPC answers with the bare case, with no wrapper object around it.
  world.fake->onRpc("apply_my_customer_case_command", [&](const Json& p, const auto&) {
    sent = p;
    return caseJson(uuidAt(7));
  });
  SupabaseCustomerCaseStore store(world.client);
  talvaris::testing::settledValue(world, store.list(kOrgId, std::nullopt, std::nullopt));
  // Compares the whole object, so a parameter left out instead of sent as null fails, and so does
  // an extra one.
  EXPECT_EQ(
      sent,
      (Json{{"organization_id_input", kOrg}, {"customer_id_input", nullptr}, {"after_id_input", nullptr}}));
  // Creating has no case id and expects revision 0. With no id to compare against, the id of the
  // new case is taken from the reply, here uuidAt(7).
  const CustomerCase created = talvaris::testing::settledValue(
      world, store.command(kOrgId, std::nullopt, 0, "create", Json{{"kind", "inquiry"}}, uuidAt(55)));
  EXPECT_EQ(created.id(), uuidAt(7));
  EXPECT_EQ(sent, (Json{{"organization_id_input", kOrg},
                        {"case_id_input", nullptr},
                        {"expected_revision_input", 0},
                        {"command_input", "create"},
                        {"payload_input", Json{{"kind", "inquiry"}}},
                        {"request_id_input", uuidAt(55)}}));
}

// One bad entry or page member fails the whole call; the caller never gets the valid cases of a
// broken page.
TEST(SupabaseCustomerCaseStore, RejectsMalformedCasePagesWhole) {
  struct Row {
    const char* name;
    Json reply;
    // The exact text of the expected failure; an empty text means that the page is accepted.
    // Comparing the text shows which check turned the page down, so a row can't pass because some
    // other check failed first.
    const char* failure;
  };
  // Two well-formed cases and no cursor: the repeated id is the only thing wrong with this page.
  Json twoSame = casesPage(2);
  twoSame = withMember(twoSame, "cases", Json::array({caseJson(uuidAt(1)), caseJson(uuidAt(1))}));
  // The first case is valid and the second isn't, which shows that reading goes on past the first
  // entry.
  Json brokenSecond =
      withMember(casesPage(1), "cases", Json::array({caseJson(uuidAt(1)), Json{{"caseId", "x"}}}));
  // 50 cases are the most a page may hold, so 51 is the nearest failing count. A cursor has to be
  // the id of the last case: for three cases that is uuidAt(3), so uuidAt(1) fails although it is
  // on the page. A foreign organization gives two different failures: "Invalid cases page" when
  // the page itself names it, "Case scope mismatch" when the page is right and only a case inside
  // is foreign.
  const Row rows[] = {
      {"a page of 50 with the last id as cursor", casesPage(50, Json(uuidAt(50))), ""},
      {"51 cases", casesPage(51), "Invalid cases page"},
      {"schema version 2", withMember(casesPage(1), "schemaVersion", 2), "Invalid cases page"},
      {"schema version as text", withMember(casesPage(1), "schemaVersion", "1"), "Invalid cases page"},
      {"another organization", withMember(casesPage(1), "organizationId", kOtherOrg), "Invalid cases page"},
      {"a case of another organization", casesPage(1, nullptr, kOtherOrg), "Invalid cases page"},
      {"a case of another organization in the page",
       withMember(casesPage(1), "cases", Json::array({caseJson(uuidAt(1), kOtherOrg)})),
       "Case scope mismatch"},
      {"cases not a list", withMember(casesPage(1), "cases", Json::object()), "Invalid cases page"},
      {"two cases with one id", twoSame, "Invalid cases cursor"},
      {"cursor of the first case", casesPage(3, Json(uuidAt(1))), "Invalid cases cursor"},
      {"cursor on an empty page", casesPage(0, Json(uuidAt(1))), "Invalid cases cursor"},
      {"cursor not a UUID", casesPage(1, Json("next")), "Invalid case identity"},
      {"a malformed second case", brokenSecond, "Invalid case identity"},
      {"an array reply", Json::array({}), "Invalid case response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row, so that no handler or recorded call carries over from the row
    // before.
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_customer_cases", [&](const Json&, const auto&) { return row.reply; });
    SupabaseCustomerCaseStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(kOrgId, std::nullopt, std::nullopt)),
              row.failure);
  }
}

// Details are checked for the case asked for, commands for the organization. Target pages name no
// organization, so for them the test covers the label and the cursor rules.
TEST(SupabaseCustomerCaseStore, ChecksTheScopeOfDetailsCommandsAndTargets) {
  talvaris::testing::StoreTestWorld world;
  Json detail{{"case", caseJson(uuidAt(2))},
              {"canManage", true},
              {"canWrite", true},
              {"messages", Json::array({})},
              {"nextMessageCursor", nullptr}};
  // The case id is the one the command is sent for and only the organization is foreign, so the
  // expected mismatch can come from nothing else.
  Json commandReply = caseJson(uuidAt(2), kOtherOrg);
  Json targets{
      {"targets",
       Json::array({Json{
           {"type", "projects"}, {"id", uuidAt(3)}, {"revision", 1}, {"title", ""}, {"number", "PRJ-1"}}})},
      {"nextCursor", uuidAt(3)}};
  // The handlers capture the replies by reference. Assigning a new value to targets further down
  // therefore changes what the next call gets, without registering the handler again.
  world.fake->onRpc("get_my_customer_case", [&](const Json&, const auto&) { return detail; });
  world.fake->onRpc("apply_my_customer_case_command", [&](const Json&, const auto&) { return commandReply; });
  world.fake->onRpc("list_my_customer_case_targets", [&](const Json&, const auto&) { return targets; });
  SupabaseCustomerCaseStore store(world.client);
  EXPECT_EQ(talvaris::testing::settledValue(world, store.get(kOrgId, caseAt(2), std::nullopt)).item.id(),
            uuidAt(2));
  // The handler still answers with case 2 while case 9 is asked for: a well-formed reply in the
  // right organization is refused for naming another case.
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.get(kOrgId, caseAt(9), std::nullopt)),
            "Case scope mismatch");
  EXPECT_EQ(talvaris::testing::settledFailure(
                world, store.command(kOrgId, caseAt(2), 3, "reply", Json::object(), uuidAt(5))),
            "Case scope mismatch");
  const CasePage<CaseTarget> page =
      talvaris::testing::settledValue(world, store.targets(kOrgId, kCustomerId, std::nullopt));
  ASSERT_EQ(page.items.size(), 1u);
  // The label is the number, the separator and the title. The separator stays when the title is
  // empty, as it is here.
  EXPECT_EQ(page.items[0].label(), "PRJ-1 · ");
  EXPECT_EQ(page.nextCursor, uuidAt(3));
  // The cursor is the last target's id.
  for (const auto& [cursor, failure] : std::vector<std::pair<Json, std::string>>{
           {Json(""), "Invalid case identity"}, {Json(uuidAt(77)), "Invalid targets page"}}) {
    SCOPED_TRACE(cursor.isString() ? std::string(cursor.asString()) : "");
    // Text that is no id fails while the id is read. uuidAt(77) is a proper id and gets past that,
    // but the page's only target is uuidAt(3), so it fails the page check instead.
    targets = withMember(targets, "nextCursor", cursor);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.targets(kOrgId, kCustomerId, std::nullopt)),
              failure);
  }
  // uuidAt(3) was a valid cursor while the page held that target. With an empty list there is no
  // last target to match, so any cursor is refused.
  targets = withMember(withMember(targets, "targets", Json::array({})), "nextCursor", uuidAt(3));
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.targets(kOrgId, kCustomerId, std::nullopt)),
            "Invalid targets page");
}

TEST(SupabaseCaseDocumentStore, ListsDocumentsOfTheCaseOnly) {
  talvaris::testing::StoreTestWorld world;
  Json reply{
      {"organizationId", kOrg}, {"caseId", uuidAt(1)}, {"documents", Json::array({documentJson("abc")})}};
  Json sent;
  // Keeps the parameters of the latest call; reply is captured by reference and read anew on each
  // call, so the assignments below take effect.
  world.fake->onRpc("list_my_customer_case_documents", [&](const Json& p, const auto&) {
    sent = p;
    return reply;
  });
  SupabaseCaseDocumentStore store(world.client);
  const CasePage<CaseDocument> page =
      talvaris::testing::settledValue(world, store.list(kOrgId, caseAt(1), std::nullopt));
  ASSERT_EQ(page.items.size(), 1u);
  EXPECT_EQ(page.items[0].name, "plan.pdf");
  // The store's list method has no argument for archived documents; it sends false itself.
  EXPECT_EQ(sent["include_archived_input"], Json(false));
  // The page still names case 1 and only the document inside names case 2, so the page check
  // passes and the document check fails.
  reply = withMember(reply, "documents", Json::array({documentJson("abc", uuidAt(2))}));
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(kOrgId, caseAt(1), std::nullopt)),
            "File scope mismatch");
  // Now page and document both name case 2. The page failure is the one reported, so the page's
  // own ids are checked before its documents.
  reply = withMember(reply, "caseId", uuidAt(2));
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(kOrgId, caseAt(1), std::nullopt)),
            "Invalid case file page");
}

// The page and each document on it must name the organization and the case asked for.
TEST(SupabaseCaseDocumentStore, EachIdOfAPageAndItsDocumentsMustBeTheOneAsked) {
  // This page has no "nextCursor" at all and is accepted, so a missing cursor means the same as
  // null: no further page.
  const Json valid{
      {"organizationId", kOrg}, {"caseId", uuidAt(1)}, {"documents", Json::array({documentJson("abc")})}};
  struct Row {
    const char* name;
    Json reply;
    std::string failure;
  };
  // Each failing row departs from the valid page in one respect. The page's only document is
  // uuidAt(800), so that id is accepted as the cursor and uuidAt(801) is not. The same uuidAt(800)
  // fails once the list is empty, since a cursor needs a last document to name.
  const std::vector<Row> rows{
      {"as asked", valid, ""},
      {"a page of another organization", withMember(valid, "organizationId", kOtherOrg),
       "Invalid case file page"},
      {"a page of another case", withMember(valid, "caseId", uuidAt(2)), "Invalid case file page"},
      {"a document of another organization",
       withMember(valid, "documents", Json::array({documentJson("abc", uuidAt(1), kOtherOrg)})),
       "File scope mismatch"},
      {"a document of another case",
       withMember(valid, "documents", Json::array({documentJson("abc", uuidAt(2))})), "File scope mismatch"},
      {"a cursor of the last document", withMember(valid, "nextCursor", uuidAt(800)), ""},
      {"a cursor of another document", withMember(valid, "nextCursor", uuidAt(801)),
       "Invalid case file page"},
      {"a cursor on an empty page",
       withMember(withMember(valid, "documents", Json::array({})), "nextCursor", uuidAt(800)),
       "Invalid case file page"},
      {"a cursor not a UUID", withMember(valid, "nextCursor", "next"), "Invalid case identity"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    // The handler keeps a reference to the row, which is fine because rows outlives the world
    // created in the loop.
    world.fake->onRpc("list_my_customer_case_documents",
                      [&row](const Json&, const auto&) { return row.reply; });
    SupabaseCaseDocumentStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(kOrgId, caseAt(1), std::nullopt)),
              row.failure);
  }
}

TEST(SupabaseCaseDocumentStore, UploadSendsTheHeadersAndTheRawBytes) {
  talvaris::testing::StoreTestWorld world;
  // The explicit length is needed because the text holds a zero byte, at which a plain conversion
  // from the literal would stop. 13 counts the twelve bytes written and the literal's own closing
  // zero. The zero bytes, the line break and 0xFF, which is never valid UTF-8, would show if the
  // body were treated as text on the way.
  const std::string bytes("%PDF-1.4\0\r\n\xff", 13);
  world.fake->onFunction("customer-case-documents", [&](const kit::http::Request&, const auto&) {
    return kit::backend::testing::FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
  });
  SupabaseCaseDocumentStore store(world.client);
  // The future is kept in a variable because a finished upload has no value; its outcome is read
  // with failureText, where an empty text means success.
  auto upload = store.upload(kOrgId, caseAt(1), uuidAt(60), "Umowa ść.pdf", bytes);
  world.settle(upload);
  EXPECT_EQ(talvaris::testing::failureText(upload), "");
  const auto calls = world.fake->callsTo("POST", "/functions/v1/customer-case-documents");
  // Exactly one request: the file and its metadata travel together, the bytes as the body and the
  // rest as headers.
  ASSERT_EQ(calls.size(), 1u);
  const kit::http::Request& request = calls[0];
  EXPECT_EQ(request.body, bytes);
  // The file name is percent-encoded as UTF-8 because the header has to stay ASCII: the space
  // becomes %20, "ś" becomes %C5%9B and "ć" becomes %C4%87, while the dot stays. The revision "0"
  // and the kind "documentation" aren't arguments of upload; the store supplies them.
  const std::pair<const char*, std::string> headers[] = {{"x-case-operation", "upload"},
                                                         {"x-organization-id", kOrg},
                                                         {"x-case-id", uuidAt(1)},
                                                         {"x-expected-revision", "0"},
                                                         {"x-request-id", uuidAt(60)},
                                                         {"x-document-kind", "documentation"},
                                                         {"x-file-name", "Umowa%20%C5%9B%C4%87.pdf"},
                                                         {"Content-Type", "application/octet-stream"}};
  // A header that wasn't sent reads as "(absent)", which tells it apart in the failure message
  // from one sent with an empty value.
  for (const auto& [name, value] : headers)
    EXPECT_EQ(request.headers.get(name).value_or("(absent)"), value) << name;
}

TEST(SupabaseCaseDocumentStore, AcceptsOnlyAReceiptOfExactlyTheSentBytes) {
  const std::string bytes = "the sent file";
  // Only the hash is wrong; the size still fits the sent bytes, so the size check alone would
  // accept this receipt.
  Json wrongSha = documentJson(bytes);
  wrongSha = withMember(wrongSha, "currentVersion",
                        withMember(versionJson(bytes), "sha256", kit::sha256Hex("other")));
  // The reverse case: the hash is right and the size is 14 instead of 13.
  Json wrongSize =
      withMember(documentJson(bytes), "currentVersion",
                 withMember(versionJson(bytes), "byteSize", static_cast<std::int64_t>(bytes.size() + 1)));
  struct Row {
    const char* name;
    Json reply;
    const char* failure;
  };
  // The texts tell the stages apart. A receipt whose ids and version are in order but whose size
  // or hash differs is "Upload not verified"; a missing version or a foreign case is "Invalid file
  // receipt". A null version is legal in a document, as the download test below reads one, but not
  // in a receipt.
  const Row rows[] = {
      {"the receipt of the sent bytes", Json{{"document", documentJson(bytes)}}, ""},
      {"another SHA-256", Json{{"document", wrongSha}}, "Upload not verified"},
      {"a size off by one", Json{{"document", wrongSize}}, "Upload not verified"},
      {"a pending version",
       Json{{"document", withMember(documentJson(bytes), "currentVersion", versionJson(bytes, "pending"))}},
       "Invalid document"},
      {"no version", Json{{"document", withMember(documentJson(bytes), "currentVersion", nullptr)}},
       "Invalid file receipt"},
      {"a document of another case", Json{{"document", documentJson(bytes, uuidAt(2))}},
       "Invalid file receipt"},
      {"no document", Json::object(), "Invalid case response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    // The status is 200 in each row: a successful answer isn't enough, and the outcome depends on
    // the receipt in the body.
    world.fake->onFunction("customer-case-documents", [&](const kit::http::Request&, const auto&) {
      return kit::backend::testing::FakeBackend::jsonResponse(200, row.reply);
    });
    SupabaseCaseDocumentStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.upload(kOrgId, caseAt(1), uuidAt(60), "plan.pdf", bytes)),
              row.failure);
  }
}

TEST(SupabaseCaseDocumentStore, DownloadHandsOutOnlyTheVerifiedBytes) {
  const std::string bytes = "verified bytes";
  // The document holds the size and hash that the downloaded bytes are measured against; here that
  // is the 14 bytes of "verified bytes".
  const CaseDocument document = CaseDocument::fromJson(documentJson(bytes));
  struct Row {
    const char* name;
    kit::http::Response reply;
    const char* failure;
  };
  // "verified bytez" has the same 14 bytes in length, so only the hash gives it away; "verified
  // byte" is one byte short. Both end as "fileUnconfirmed", a failure code. A JSON answer is a
  // format error instead, because it isn't a file at all.
  const Row rows[] = {
      {"the version's bytes", bytesReply(bytes), ""},
      {"one byte changed", bytesReply("verified bytez"), "fileUnconfirmed"},
      {"a byte missing", bytesReply("verified byte"), "fileUnconfirmed"},
      {"a JSON answer", bytesReply("{}", "application/json"), "Invalid file response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    Json body;
    // Upload and download share this function and the same path, so the x-case-operation header
    // has to say which one is meant. Unlike an upload, a download sends a JSON body.
    world.fake->onFunction("customer-case-documents", [&](const kit::http::Request& request, const auto&) {
      body = kit::json::parseStrict(request.body, "download body");
      EXPECT_EQ(request.headers.get("Content-Type").value_or(""), "application/json");
      EXPECT_EQ(request.headers.get("x-case-operation").value_or(""), "download");
      return row.reply;
    });
    SupabaseCaseDocumentStore store(world.client);
    auto download = store.download(kOrgId, caseAt(1), document);
    world.settle(download);
    EXPECT_EQ(talvaris::testing::failureText(download), row.failure);
    // The value may be read only after success; in the failing rows there are no bytes to compare.
    if (download.hasValue()) {
      EXPECT_EQ(download.value(), bytes);
    }
    // Checked for the failing rows too. It names the version and not the document, and it also
    // shows that the handler ran, since body would otherwise still be empty.
    EXPECT_EQ(body, (Json{{"versionId", uuidAt(900)}}));
  }
  talvaris::testing::StoreTestWorld world;
  SupabaseCaseDocumentStore store(world.client);
  // A document without a version can be read and listed, but there is no size or hash to check a
  // download against, so it is refused before any request.
  CaseDocument pending = CaseDocument::fromJson(withMember(documentJson(bytes), "currentVersion", nullptr));
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.download(kOrgId, caseAt(1), pending)),
            "fileUnverified");
  EXPECT_TRUE(world.fake->callsTo("POST", "/functions/v1/customer-case-documents").empty());
}

TEST(SupabaseCaseDocumentStore, SendsNothingWhenAnIdForAHeaderIsNoUuid) {
  const std::string bytes = "file";
  // A valid document with a version, so that a refused download can only be due to the
  // organization or case id.
  const CaseDocument document = CaseDocument::fromJson(documentJson(bytes));
  struct Row {
    const char* name;
    std::string organizationId;
    std::string caseId;
  };
  // OrganizationId::require and CustomerCaseId::require let these texts through, so the store has
  // to check for a UUID itself before an id goes into a header. The last row has the right shape
  // and length; it fails because its third group starts with 0, where uuidAt has 4.
  const Row rows[] = {
      {"organization", "org-1", uuidAt(1)},
      {"case", kOrg, "case-1"},
      {"case of version 0", kOrg, "f1c3e5a7-9b2d-0000-8000-000000000001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    SupabaseCaseDocumentStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.upload(OrganizationId::require(row.organizationId),
                                      CustomerCaseId::require(row.caseId), uuidAt(60), "a.pdf", bytes)),
              "fileInput");
    // Download applies the same id check as upload and gives the same code.
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.download(OrganizationId::require(row.organizationId),
                                        CustomerCaseId::require(row.caseId), document)),
              "fileInput");
    // Covers both calls above: neither of them reached the function.
    EXPECT_TRUE(world.fake->callsTo("POST", "/functions/v1/customer-case-documents").empty());
  }
}

TEST(SupabaseCaseDocumentStore, RefusesAnEmptyOrOversizedFileWithoutARequest) {
  struct Row {
    std::size_t size;
    const char* failure;
  };
  // The limit itself is allowed: 8 MiB is 8 * 1024 * 1024 = 8388608 bytes, and one byte more is
  // refused, as is an empty file.
  const Row rows[] = {{0, "fileInvalid"}, {8388609, "fileInvalid"}, {8388608, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    talvaris::testing::StoreTestWorld world;
    const std::string bytes(row.size, 'x');
    // Registered for the refused sizes as well and ready to confirm them, so their failure comes
    // from the store's own check and not from the answer.
    world.fake->onFunction("customer-case-documents", [&](const kit::http::Request&, const auto&) {
      return kit::backend::testing::FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
    });
    SupabaseCaseDocumentStore store(world.client);
    EXPECT_EQ(
        talvaris::testing::settledFailure(world, store.upload(kOrgId, caseAt(1), uuidAt(60), "a.pdf", bytes)),
        row.failure);
    // *row.failure is the first character of the text. It is zero for the empty text, which means
    // one request is expected; with a failure text none may be sent.
    EXPECT_EQ(world.fake->callsTo("POST", "/functions/v1/customer-case-documents").size(),
              *row.failure ? 0u : 1u);
  }
}

TEST(SupabaseCustomerCaseStore, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_customer_cases", [](const Json&, const auto&) { return casesPage(1); });
  world.fake->onRpc("get_my_customer_case", [](const Json&, const auto&) {
    return Json{{"case", caseJson(uuidAt(1))},
                {"canManage", false},
                {"canWrite", true},
                {"messages", Json::array({})}};
  });
  world.fake->onRpc("list_my_customer_case_targets", [](const Json&, const auto&) {
    return Json{{"targets", Json::array({})}, {"nextCursor", nullptr}};
  });
  world.fake->onRpc("apply_my_customer_case_command",
                    [](const Json&, const auto&) { return caseJson(uuidAt(1)); });
  SupabaseCustomerCaseStore store(world.client);
  // The outcomes shared by the four operations; faults not listed keep what passThroughFaults
  // gives them. Only the result for another organization's reply differs per operation, so it is
  // passed in. An expired token is "denied" here, whereas the document store calls it "fileAuth".
  const auto refusals = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(talvaris::testing::passThroughFaults(std::move(otherOrganization)),
                                           {{StoreFault::serverError, failsWithCaseCode("unconfirmed")},
                                            {StoreFault::insufficientPrivilege, failsWithCaseCode("denied")},
                                            {StoreFault::jwtExpired, failsWithCaseCode("denied")},
                                            {StoreFault::serializationFailure, failsWithCaseCode("conflict")},
                                            {StoreFault::invalidParameter, failsWithCaseCode("invalid")}});
  };
  {
    SCOPED_TRACE("list");
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/rest/v1/rpc/list_my_customer_cases",
         .foreignReply = casesPage(1, nullptr, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(store.list(kOrgId, std::nullopt, std::nullopt)); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid cases page")));
  }
  {
    // The foreign reply has the case id asked for, so the organization is all that can give it
    // away.
    SCOPED_TRACE("get");
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/rest/v1/rpc/get_my_customer_case",
         .foreignReply = Json{{"case", caseJson(uuidAt(1), kOtherOrg)},
                              {"canManage", false},
                              {"canWrite", true},
                              {"messages", Json::array({})}},
         .call = [&] { return talvaris::testing::discard(store.get(kOrgId, caseAt(1), std::nullopt)); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Case scope mismatch")));
  }
  {
    // A targets reply carries no organization id, so the store can't tell a foreign one apart and
    // the call succeeds. If the reply ever names its organization, this outcome has to change
    // along with the check.
    SCOPED_TRACE("targets");
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/rest/v1/rpc/list_my_customer_case_targets",
         .foreignReply = Json{{"targets", Json::array({})}, {"nextCursor", nullptr}},
         .call =
             [&] { return talvaris::testing::discard(store.targets(kOrgId, kCustomerId, std::nullopt)); }},
        refusals(FaultOutcome::succeeds()));
  }
  {
    SCOPED_TRACE("command");
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/rest/v1/rpc/apply_my_customer_case_command",
         .foreignReply = caseJson(uuidAt(1), kOtherOrg),
         .call =
             [&] {
               // discard drops the case that command returns, since the matrix looks only at how
               // the call ends. An upload returns no value and is passed without it.
               return talvaris::testing::discard(
                   store.command(kOrgId, caseAt(1), 1, "cancel", Json::object(), uuidAt(4)));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Case scope mismatch")));
  }
}

TEST(SupabaseCaseDocumentStore, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  const std::string bytes = "file";
  world.fake->onRpc("list_my_customer_case_documents", [](const Json&, const auto&) {
    return Json{{"organizationId", kOrg},
                {"caseId", uuidAt(1)},
                {"documents", Json::array({})},
                {"nextCursor", nullptr}};
  });
  // One handler answers for both file operations, chosen by the header: raw bytes for a download,
  // a JSON receipt for anything else.
  world.fake->onFunction("customer-case-documents", [&](const kit::http::Request& request, const auto&) {
    if (request.headers.get("x-case-operation") == std::optional<std::string>("download"))
      return bytesReply(bytes);
    return kit::backend::testing::FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
  });
  SupabaseCaseDocumentStore store(world.client);
  {
    // The foreign page has no documents, so the failure comes from the page's own organization id
    // and not from a document on it.
    SCOPED_TRACE("list");
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/rest/v1/rpc/list_my_customer_case_documents",
         .foreignReply =
             Json{{"organizationId", kOtherOrg}, {"caseId", uuidAt(1)}, {"documents", Json::array({})}},
         .call = [&] { return talvaris::testing::discard(store.list(kOrgId, caseAt(1), std::nullopt)); }},
        talvaris::testing::withOutcomes(
            talvaris::testing::passThroughFaults(
                FaultOutcome::throws<kit::FormatError>("Invalid case file page")),
            {{StoreFault::serverError, failsWithCaseCode("fileUnconfirmed")},
             {StoreFault::insufficientPrivilege, failsWithCaseCode("fileDenied")},
             {StoreFault::jwtExpired, failsWithCaseCode("fileAuth")},
             {StoreFault::serializationFailure, failsWithCaseCode("fileConflict")},
             {StoreFault::invalidParameter, failsWithCaseCode("fileInput")}}));
  }
  // The function's refusals carry no document code: 401 is "fileAuth", every other one "fileUnconfirmed",
  // and so is a request that got no answer.
  const auto functionFaults = [](FaultOutcome otherOrganization, FaultOutcome malformed) {
    // Two outcomes are passed in because upload and download read their answers differently. The
    // database codes that list tells apart, such as "fileConflict" and "fileInput", don't apply
    // here: all refusals except the expired token end as "fileUnconfirmed".
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::timeout, failsWithCaseCode("fileUnconfirmed")},
         {StoreFault::malformedJson, std::move(malformed)},
         {StoreFault::serverError, failsWithCaseCode("fileUnconfirmed")},
         {StoreFault::insufficientPrivilege, failsWithCaseCode("fileUnconfirmed")},
         {StoreFault::jwtExpired, failsWithCaseCode("fileAuth")},
         {StoreFault::serializationFailure, failsWithCaseCode("fileUnconfirmed")},
         {StoreFault::invalidParameter, failsWithCaseCode("fileUnconfirmed")}});
  };
  {
    // The foreign receipt has the right case, size and hash, and only its organization is wrong.
    // For a malformed answer any format error will do, as no text is given, while download below
    // expects one fixed text.
    SCOPED_TRACE("upload");
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/functions/v1/customer-case-documents",
         .foreignReply = Json{{"document", documentJson(bytes, uuidAt(1), kOtherOrg)}},
         .call = [&] { return store.upload(kOrgId, caseAt(1), uuidAt(60), "plan.pdf", bytes); }},
        functionFaults(FaultOutcome::throws<kit::FormatError>("Invalid file receipt"),
                       FaultOutcome::formatError()));
  }
  {
    SCOPED_TRACE("download");
    // Built from the same bytes that the handler returns, so a download without a fault passes the
    // size and hash checks.
    const CaseDocument document = CaseDocument::fromJson(documentJson(bytes));
    talvaris::testing::runStoreFaultMatrix(
        world,
        {.method = "POST",
         .path = "/functions/v1/customer-case-documents",
         .foreignReply = Json{{"bytes", "not a file"}},
         .call = [&] { return talvaris::testing::discard(store.download(kOrgId, caseAt(1), document)); }},
        functionFaults(FaultOutcome::throws<kit::FormatError>("Invalid file response"),
                       FaultOutcome::throws<kit::FormatError>("Invalid file response")));
  }
}

}  // namespace
}  // namespace talvaris::customer_cases
