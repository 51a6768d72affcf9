// The data lifecycle store against the fake backend, and the files the person saves.
#include "src/modules/personal_account/data/data_lifecycle_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::personal_account {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Written as full UUIDs because downloadFile refuses a case or version id of another shape before
// it sends anything. Tests that send no file headers can use short ids such as "c1".
constexpr const char* kLifecycleCaseId = "0b8f4a52-3c1d-4e7a-9b2f-6d5e4c3b2a10";
constexpr const char* kLifecycleVersionId = "7c6b5a49-3827-4160-a5b4-c3d2e1f0a9b8";

// Builds a row with all five members the reader requires. The default dueAt is a JSON null, which
// reads as no deadline; a row that leaves the member out altogether is refused.
Json lifecycleCaseRow(const char* id, const char* action, Json dueAt = Json(nullptr)) {
  return Json{{"caseId", id}, {"revision", 3}, {"action", action}, {"status", "prepared"}, {"dueAt", dueAt}};
}

class DataLifecycleStoreFixture : public ::testing::Test {
 protected:
  testing::StoreTestWorld world;
  // Built from world.client, so world must stay declared above it: members are initialized in the
  // order they are declared.
  SupabaseDataLifecycleStore store{world.client};
  // Holds the parameters of the latest call to an RPC registered through answer, so a test must
  // read it before it settles the next such call.
  Json lastParams;
  void answer(const std::string& rpc, Json reply) {
    // The reply is captured by value because the handler runs later, when a store call is settled
    // and answer has long returned. Registering the same name again replaces the earlier reply,
    // which lets one test try a good and a bad answer in turn.
    world.fake->onRpc(rpc, [this, reply](const Json& params, const auto&) {
      lastParams = params;
      return reply;
    });
  }
};

TEST(DataLifecycleCaseRow, ReadsActionsAndDeadlines) {
  // The wire word "return" is a C++ keyword, so its enumerator is spelled returnData, while
  // "erase" keeps its own name.
  EXPECT_EQ(readDataLifecycleCase(lifecycleCaseRow("c1", "return")).action, DataLifecycleAction::returnData);
  const auto erase = readDataLifecycleCase(lifecycleCaseRow("c1", "erase", Json("2026-04-01T12:00:00Z")));
  EXPECT_EQ(erase.action, DataLifecycleAction::erase);
  EXPECT_EQ(erase.dueAt, kit::DateTime::utc(2026, 4, 1, 12));
  EXPECT_EQ(readDataLifecycleCase(lifecycleCaseRow("c1", "erase")).dueAt, std::nullopt);
  // One row for each kind of refusal: an unknown action, a deadline that is not a date, a revision
  // sent as the text "3" in a row that also lacks dueAt, and an array in place of the object. Only
  // the exception type matters here; the exact messages are checked in
  // EveryMemberOfACaseIsRequired.
  for (const Json& bad :
       {lifecycleCaseRow("c1", "archive"), lifecycleCaseRow("c1", "erase", Json("soon")),
        Json{{"caseId", "c1"}, {"revision", "3"}, {"action", "erase"}, {"status", "x"}}, Json::array()}) {
    SCOPED_TRACE(kit::json::compact(bad));
    EXPECT_THROW(readDataLifecycleCase(bad), kit::FormatError);
  }
}

TEST(DataLifecycleCaseRow, TheCaseIdIsTrimmedAndNeverBlank) {
  EXPECT_EQ(readDataLifecycleCase(lifecycleCaseRow(" c1 ", "return")).id, DataLifecycleCaseId::require("c1"));
  // Both texts give the same message because spaces do not count as content: " c1 " is read as
  // "c1", while "  " leaves nothing and is refused just like "".
  for (const char* blank : {"", "  "}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(kit::testing::failureOf([&] { readDataLifecycleCase(lifecycleCaseRow(blank, "return")); }),
              "data lifecycle case: caseId must not be blank");
  }
}

TEST_F(DataLifecycleStoreFixture, AnOrganizationChoiceWithABlankIdIsRefused) {
  answer("list_my_data_lifecycle_organizations",
         Json::array({Json{{"id", " o1 "}, {"name", "Serwis"}, {"archived", false}}}));
  // The padded " o1 " is accepted as "o1". In the second reply the id is a single space, and that
  // one row fails the whole call instead of being dropped from the list.
  EXPECT_EQ(testing::settledValue(world, store.organizations())[0].id, OrganizationId::require("o1"));
  answer("list_my_data_lifecycle_organizations",
         Json::array({Json{{"id", " "}, {"name", "Serwis"}, {"archived", false}}}));
  EXPECT_EQ(testing::settledFailure(world, store.organizations()),
            "data lifecycle organization: id must not be blank");
}

TEST(DataLifecycleCaseRow, EveryMemberOfACaseIsRequired) {
  // Takes away one member at a time and expects the message that names it. Action and dueAt appear
  // only in this list: action must be one of the known words and dueAt may be null, so the plain
  // text and integer checks further down do not describe them.
  kit::testing::expectMembersRequired(
      lifecycleCaseRow("c1", "erase"),
      {{"caseId", "data lifecycle case: caseId is required"},
       {"revision", "data lifecycle case: revision is required"},
       {"action", "data lifecycle case: action is required"},
       {"status", "data lifecycle case: status is required"},
       {"dueAt", "data lifecycle case: dueAt is required"}},
      [](const Json& row) { return kit::testing::failureOf([&] { readDataLifecycleCase(row); }); });
  using kit::testing::RequiredKind;
  const std::string at = "data lifecycle case: ";
  // Goes beyond absence to values of the wrong kind. Status has no message for blank text and ends
  // with true, meaning a blank status is accepted, whereas a blank caseId is an error.
  kit::testing::expectFieldsRequired(
      lifecycleCaseRow("c1", "erase"),
      {{{"caseId"},
        RequiredKind::text,
        at + "caseId is required",
        at + "caseId must be text",
        at + "caseId must not be blank"},
       {{"revision"}, RequiredKind::integer, at + "revision is required", at + "revision must be an integer"},
       {{"status"},
        RequiredKind::text,
        at + "status is required",
        at + "status must be text",
        std::nullopt,
        true}},
      [](const Json& row) { return kit::testing::failureOf([&] { readDataLifecycleCase(row); }); });
}

TEST_F(DataLifecycleStoreFixture, EveryMemberOfAnOrganizationChoiceIsRequired) {
  using kit::testing::RequiredKind;
  const std::string at = "data lifecycle organization: ";
  // The leading 0 in each path steps into the first row of the array reply. The expected messages
  // name the member but not the row's position, so a failure in a later row would read the same.
  kit::testing::expectFieldsRequired(
      Json::array({Json{{"id", "o1"}, {"name", "Serwis"}, {"archived", false}}}),
      {{{0, "id"},
        RequiredKind::text,
        at + "id is required",
        at + "id must be text",
        at + "id must not be blank"},
       {{0, "name"},
        RequiredKind::text,
        at + "name is required",
        at + "name must be text",
        std::nullopt,
        true},
       {{0, "archived"},
        RequiredKind::boolean,
        at + "archived is required",
        at + "archived must be true or false"}},
      [this](const Json& reply) {
        // Each altered reply is registered afresh and read through a complete store call, so the
        // check covers the path from the RPC reply to the error the caller receives.
        answer("list_my_data_lifecycle_organizations", reply);
        return testing::settledFailure(world, store.organizations());
      });
}

TEST_F(DataLifecycleStoreFixture, SendsEveryParameterWithNullsForTheAbsent) {
  answer("list_my_confirmed_data_lifecycle_cases", Json::array({lifecycleCaseRow("c1", "return")}));
  const auto cases = testing::settledValue(world, store.cases(std::nullopt, std::nullopt));
  ASSERT_EQ(cases.size(), 1u);
  // Compares the whole parameter object, so a key that was left out would fail the test just as a
  // wrong value would. Both absent arguments must arrive as explicit nulls.
  EXPECT_EQ(lastParams, (Json{{"organization_id_input", nullptr}, {"after_id_input", nullptr}}));

  answer("prepare_my_data_lifecycle_case", lifecycleCaseRow("c2", "erase"));
  testing::settledValue(world,
                        store.prepare(OrganizationId::require("org-1"), DataLifecycleAction::erase, "req-1"));
  // The action goes out as the same word the row reader accepts, so DataLifecycleAction::erase
  // becomes "erase" and is read back from the reply as the same enumerator.
  EXPECT_EQ(
      lastParams,
      (Json{{"organization_id_input", "org-1"}, {"action_input", "erase"}, {"request_id_input", "req-1"}}));

  answer("list_my_data_lifecycle_history", Json::array());
  testing::settledValue(world, store.history(std::nullopt, DataLifecycleCaseId::require("c1"),
                                             "personal-identity", std::string("r9"), 4));
  // The position in the history is a pair, the record id and its revision, and both halves must
  // reach the backend. The revision stays a number: 4 is sent as Json(4), not as text.
  EXPECT_EQ(lastParams["after_record_id_input"], Json("r9"));
  EXPECT_EQ(lastParams["after_revision_input"], Json(4));

  answer("list_my_data_lifecycle_files", Json{{"not", "a list"}});
  // An object where a list is expected must fail the call instead of passing for an empty list.
  // The test asks only for some message and leaves its wording open.
  EXPECT_NE(testing::settledFailure(
                world, store.files(OrganizationId::require("org-1"), DataLifecycleCaseId::require("c1"),
                                   "project-documents", std::nullopt)),
            "");
}

TEST_F(DataLifecycleStoreFixture, DownloadSendsUuidHeadersOnly) {
  // The fake function puts the x-version-id header it received into the body. A result of "PDF-"
  // followed by the version id therefore proves two things at once: the header was sent, and the
  // body came back unchanged.
  world.fake->onFunction("data-lifecycle-files", [](const kit::http::Request& request, const auto&) {
    kit::http::Response response;
    response.status = 200;
    response.headers.set("Content-Type", "application/octet-stream");
    response.body = "PDF-" + std::string(request.headers.get("x-version-id").value_or(""));
    return response;
  });
  const std::string bytes = testing::settledValue(
      world,
      store.downloadFile(OrganizationId::require("org-1"), DataLifecycleCaseId::require(kLifecycleCaseId),
                         "project-documents", DataLifecycleFileVersionId::require(kLifecycleVersionId)));
  EXPECT_EQ(bytes, std::string("PDF-") + kLifecycleVersionId);
  // Remembers how many requests the successful download has led to, so that the refused ones below
  // can be shown to add none.
  const std::size_t sent = world.fake->calls().size();
  struct Case {
    std::string caseId, versionId, message;
  };
  // The id types accept all of these texts, so the UUID check has to happen in downloadFile. The
  // first holds a line break, which in a header would end the value and begin another header. The
  // last is just the opening eight digits of a valid id, showing that a partial UUID is not
  // enough.
  const std::vector<Case> cases = {
      {"c1\r\nx-evil: 1", kLifecycleVersionId, "x-case-id must be a UUID"},
      {kLifecycleCaseId, "../../etc", "x-version-id must be a UUID"},
      {kLifecycleCaseId, "7c6b5a49", "x-version-id must be a UUID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(testing::settledFailure(
                  world,
                  store.downloadFile(OrganizationId::require("org-1"), DataLifecycleCaseId::require(c.caseId),
                                     "project-documents", DataLifecycleFileVersionId::require(c.versionId))),
              c.message);
  }
  // An unchanged count means the ids were checked before any request was made, not after the
  // backend had answered.
  EXPECT_EQ(world.fake->calls().size(), sent);
}

TEST(DataLifecycleFiles, NamesComeFromTheFirstRecordThroughTheSafeNameRule) {
  // The file name joins the domain with the first record's id and revision: "service-records",
  // "r-1" and 2 give talvaris-service-records-r-1-2.json. The second record, r-9 at revision 5,
  // has no influence on it.
  const std::vector<Json> records = {Json{{"recordId", "r-1"}, {"revision", 2}, {"x", 1}},
                                     Json{{"recordId", "r-9"}, {"revision", 5}}};
  const auto page = dataLifecycleHistoryFile("service-records", records);
  EXPECT_EQ(page.fileName, "talvaris-service-records-r-1-2.json");
  const Json content = kit::json::parseStrict(page.bytes, "page");
  // Member order is part of the saved format, so formatVersion is checked by position as well as
  // by key.
  EXPECT_EQ(content.members()[0].key, "formatVersion");
  EXPECT_EQ(content["formatVersion"], Json(1));
  // Records are written as they came, including members the store does not know, such as "x".
  EXPECT_EQ(content["records"], Json::array({records[0], records[1]}));
  // Looks for a line break and two spaces before "domain", which proves that the file is indented
  // and not written on one line.
  EXPECT_NE(page.bytes.find("\n  \"domain\""), std::string::npos);

  struct Case {
    const char* recordId;
    const char* fileName;
  };
  // An id with a slash, a line break or a colon is not cleaned up character by character. The
  // whole name falls back to talvaris-history.json, and the domain "projects" is dropped along
  // with it.
  const Case history[] = {
      {"../../../.ssh/authorized_keys", "talvaris-history.json"},
      {"a/b", "talvaris-history.json"},
      {"a\nb", "talvaris-history.json"},
      {"r:1", "talvaris-history.json"},
  };
  for (const Case& c : history) {
    SCOPED_TRACE(c.recordId);
    EXPECT_EQ(
        dataLifecycleHistoryFile("projects", {Json{{"recordId", c.recordId}, {"revision", 1}}}).fileName,
        c.fileName);
  }
  // Here recordId carries the document's own name. A path is cut to its last part, so the Windows
  // path gives umowa.pdf, and Polish letters survive. What is left becomes document.bin if it is
  // empty, starts with a dot or a dash, or is a device name that Windows reserves even with an
  // extension, like CON.pdf.
  const Case documents[] = {
      {"Protokół odbioru.pdf", "Protokół odbioru.pdf"},
      {"../../.bashrc", "document.bin"},
      {"C:\\Users\\x\\umowa.pdf", "umowa.pdf"},
      {"..", "document.bin"},
      {"-rf", "document.bin"},
      {"CON.pdf", "document.bin"},
      {"", "document.bin"},
  };
  for (const Case& c : documents) {
    SCOPED_TRACE(c.recordId);
    EXPECT_EQ(dataLifecycleDocumentFile(c.recordId, "x").fileName, c.fileName);
  }
  EXPECT_EQ(dataLifecycleAccountFile(Json{{"email", "ala@example.com"}}).fileName, "talvaris-account.json");
  // The bytes are compared exactly: two spaces of indentation and no line break after the closing
  // brace.
  EXPECT_EQ(dataLifecycleAccountFile(Json{{"email", "ala@example.com"}}).bytes,
            "{\n  \"email\": \"ala@example.com\"\n}");
}

TEST_F(DataLifecycleStoreFixture, CallsRunTheFaultMatrix) {
  // A case row has no organization member, so the store cannot compare the reply with "org-1". The
  // foreign reply is therefore expected to succeed.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/list_my_confirmed_data_lifecycle_cases",
       .foreignReply = Json::array({lifecycleCaseRow("c1", "return")}),
       .call = [&] { return testing::discard(store.cases(OrganizationId::require("org-1"), std::nullopt)); }},
      testing::passThroughFaults(FaultOutcome::succeeds()));
  // Prepares without an organization, the form that SendsEveryParameterWithNullsForTheAbsent does
  // not use for this call.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/prepare_my_data_lifecycle_case",
       .foreignReply = lifecycleCaseRow("c1", "erase"),
       .call =
           [&] { return testing::discard(store.prepare(std::nullopt, DataLifecycleAction::erase, "r1")); }},
      testing::passThroughFaults(FaultOutcome::succeeds()));
}

// The person's own cases, organizations and files: no reply holds another organization's data the store
// could tell apart, so every reply that keeps the format is taken.
TEST_F(DataLifecycleStoreFixture, TheRemainingCallsRunTheFaultMatrix) {
  // Confirm takes a whole case instead of an id, so one is read from a row first. It must outlive
  // the matrix run because the confirm lambda captures it by reference.
  const DataLifecycleCase prepared = readDataLifecycleCase(lifecycleCaseRow(kLifecycleCaseId, "return"));
  // Each entry gives its call as a lambda, not as a future, so every invocation starts a new
  // request. The name tells the entries apart.
  testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "organizations",
            .method = "POST",
            .path = "/rest/v1/rpc/list_my_data_lifecycle_organizations",
            .foreignReply = Json::array({Json{{"archived", false}, {"id", "org-2"}, {"name", "Inna"}}}),
            .call = [&] { return testing::discard(store.organizations()); }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "confirm",
            .method = "POST",
            .path = "/rest/v1/rpc/confirm_my_data_lifecycle_case",
            .foreignReply = lifecycleCaseRow(kLifecycleCaseId, "return"),
            .call =
                [&] { return testing::discard(store.confirm(OrganizationId::require("org-1"), prepared)); }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "history",
            .method = "POST",
            .path = "/rest/v1/rpc/list_my_data_lifecycle_history",
            .foreignReply = Json::array({Json{{"recordId", "r-1"}, {"revision", 1}}}),
            .call =
                [&] {
                  return testing::discard(store.history(std::nullopt,
                                                        DataLifecycleCaseId::require(kLifecycleCaseId),
                                                        "personal-identity", std::nullopt, std::nullopt));
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "files",
            .method = "POST",
            .path = "/rest/v1/rpc/list_my_data_lifecycle_files",
            .foreignReply = Json::array({Json{{"versionId", kLifecycleVersionId}}}),
            .call =
                [&] {
                  return testing::discard(store.files(OrganizationId::require("org-1"),
                                                      DataLifecycleCaseId::require(kLifecycleCaseId),
                                                      "project-documents", std::nullopt));
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "account export",
            .method = "POST",
            .path = "/rest/v1/rpc/get_my_data_lifecycle_account_export",
            .foreignReply = Json{{"email", "ala@example.com"}},
            .call =
                [&] {
                  return testing::discard(
                      store.accountExport(DataLifecycleCaseId::require(kLifecycleCaseId)));
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          // File bytes carry no rows.
          {{.name = "download",
            .method = "POST",
            .path = "/functions/v1/data-lifecycle-files",
            .call =
                [&] {
                  // Both ids must be real UUIDs here. With a short id the store would refuse the
                  // download before sending it, and no injected fault could ever be reached.
                  return testing::discard(store.downloadFile(
                      OrganizationId::require("org-1"), DataLifecycleCaseId::require(kLifecycleCaseId),
                      "project-documents", DataLifecycleFileVersionId::require(kLifecycleVersionId)));
                }},
           testing::passThroughFaultsWithoutRows()},
      });
}

}  // namespace
}  // namespace talvaris::personal_account
