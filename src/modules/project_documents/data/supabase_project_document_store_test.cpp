// The project document adapter: its wire, the page and version rules, the transfer checks and the fault
// matrix over every operation.
#include "src/modules/project_documents/data/supabase_project_document_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_documents/testing/project_document_json.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using namespace testing;

const std::string kProject = projectUuidOf(1);
const OrganizationId kDocumentOrg = documentsOrg();
const ProjectId kDocumentProject = projectIdOf(1);

std::string failureOf(StoreTestWorld& world, auto future) {
  return talvaris::testing::settledFailure(world, future);
}

FaultOutcome failsWithDocumentCode(std::string code) {
  return FaultOutcome::matches([code](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    try {
      std::rethrow_exception(error);
    } catch (const ProjectDocumentFailure& failure) {
      if (failure.code() == code) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "code " << failure.code() << ", expected " << code;
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "another error: " << e.what();
    }
  });
}

ProjectDocumentListQuery firstPage() {
  return ProjectDocumentListQuery{.organizationId = kDocumentOrg, .projectId = kDocumentProject};
}

std::vector<Json> documents(int count) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i) list.push_back(documentJson(i));
  return list;
}

TEST(SupabaseProjectDocumentStore, ListSendsOnlyTheGivenFilters) {
  StoreTestWorld world;
  std::vector<Json> sent;
  world.fake->onRpc("list_my_project_documentation_v1", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return pageJson({documentJson(1)});
  });
  SupabaseProjectDocumentStore store(world.client);
  (void)talvaris::testing::settledValue(world, store.list(firstPage()));
  ProjectDocumentListQuery offer = firstPage();
  offer.purpose = ProjectDocumentPurpose::offer;
  offer.stageId = stageIdOf(1);
  offer.includeArchived = true;
  (void)talvaris::testing::settledValue(world, store.list(offer));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kProject},
                           {"after_id_input", nullptr},
                           {"include_archived_input", false}}));
  EXPECT_EQ(sent[1]["purpose_input"], Json("offer"));
  EXPECT_EQ(sent[1]["stage_id_input"], Json(stageUuidOf(1)));
  EXPECT_FALSE(sent[1].contains("specialty_id_input"));
  EXPECT_EQ(sent[1]["include_archived_input"], Json(true));
}

TEST(SupabaseProjectDocumentStore, PageRules) {
  std::vector<Json> repeated = documents(2);
  repeated[1] = documentJson(1);
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"one page", pageJson(documents(3)), ""},
      {"50 with a cursor at the last", pageJson(documents(50), documentUuidOf(50)), ""},
      {"51 documents", pageJson(documents(51)), "Invalid document page cursor"},
      {"a repeated id", pageJson(repeated), "Invalid document page cursor"},
      {"a cursor not the last id", pageJson(documents(2), documentUuidOf(1)), "Invalid document page cursor"},
      {"a cursor on an empty page", pageJson({}, documentUuidOf(1)), "Invalid document page cursor"},
      {"a cursor that is no id", pageJson(documents(1), "next"), "Invalid document identity"},
      {"no budget", pageJson(documents(1), nullptr, nullptr), "Invalid document object"},
      {"schema 2", withMember(pageJson(documents(1)), "schemaVersion", 2), "Invalid document page"},
      {"another project echoed", withMember(pageJson(documents(1)), "projectId", projectUuidOf(2)),
       "Invalid document page"},
      {"a document of another organization", pageJson({documentJson(1, kOtherOrg)}),
       "Invalid document scope"},
      {"a document of another project", pageJson({documentJson(1, kOrg, 2)}), "Invalid document scope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("list_my_project_documentation_v1",
                      [&](const Json&, const CallContext&) { return c.reply; });
    SupabaseProjectDocumentStore store(world.client);
    EXPECT_EQ(failureOf(world, store.list(firstPage())), c.failure);
  }
}

Json detailJson(std::vector<int> numbers, Json cursor, Json document = documentJson(1)) {
  kit::JsonArrayBuilder versions;
  for (int n : numbers) versions.push(versionJson(n));
  return Json{{"document", std::move(document)},
              {"versions", std::move(versions).build()},
              {"nextVersionCursor", std::move(cursor)}};
}

TEST(SupabaseProjectDocumentStore, VersionPageRules) {
  Json sameNumber = detailJson({3, 2}, nullptr);
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"cursor at the last number", detailJson({5, 4, 3}, 3), ""},
      {"cursor past the last number", detailJson({5, 4, 3}, 4), "Invalid version cursor"},
      {"cursor 0", detailJson({1}, 0), "Invalid document integer"},
      {"same number twice",
       Json{{"document", documentJson(1)},
            {"versions", Json::array({versionJson(2), withMember(versionJson(3), "version", 2)})},
            {"nextVersionCursor", nullptr}},
       "Invalid version cursor"},
      {"cursor on no versions", detailJson({}, 1), "Invalid version cursor"},
      {"versions not a list", withMember(sameNumber, "versions", "none"), "Invalid document versions"},
      {"another document", detailJson({1}, nullptr, documentJson(2)), "Invalid document scope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("get_my_project_documentation_v1",
                      [&](const Json&, const CallContext&) { return c.reply; });
    SupabaseProjectDocumentStore store(world.client);
    EXPECT_EQ(failureOf(world, store.get(std::nullopt, documentIdOf(1), kDocumentOrg, kDocumentProject)),
              c.failure);
  }
}

ProjectDocumentCommand archiveCommand() {
  return ProjectDocumentCommand{.command = "archive",
                                .documentId = documentIdOf(1),
                                .expectedRevision = 2,
                                .organizationId = kDocumentOrg,
                                .payload = Json::object(),
                                .projectId = kDocumentProject,
                                .requestId = "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f"};
}

TEST(SupabaseProjectDocumentStore, CommandChecksTheDocumentAndMapsCodes) {
  StoreTestWorld world;
  Json reply = documentJson(2);
  Json sent;
  world.fake->onRpc("apply_my_project_document_command", [&](const Json& params, const CallContext&) {
    sent = params;
    return reply;
  });
  SupabaseProjectDocumentStore store(world.client);
  EXPECT_EQ(failureOf(world, store.command(archiveCommand())), "Invalid document scope");
  EXPECT_EQ(sent["expected_revision_input"], Json(2));
  EXPECT_EQ(sent["payload_input"], Json::object());
  reply = documentJson(1);
  EXPECT_EQ(failureOf(world, store.command(archiveCommand())), "");
  world.fake->inject("POST", "/rest/v1/rpc/apply_my_project_document_command",
                     InjectedFailure::postgres("P5176"));
  EXPECT_EQ(failureOf(world, store.command(archiveCommand())), "project_documents.quota_exceeded");
  const struct {
    const char* code;
    const char* failure;
  } codes[] = {
      {"P5175", "project_documents.quota_unconfigured"}, {"P5177", "project_documents.unverified"},
      {"23502", "project_documents.invalid_input"},      {"23505", "project_documents.invalid_input"},
      {"P0001", "project_documents.unconfirmed"},        {"40001", "project_documents.revision_conflict"}};
  for (const auto& c : codes) {
    SCOPED_TRACE(c.code);
    world.fake->inject("POST", "/rest/v1/rpc/apply_my_project_document_command",
                       InjectedFailure::postgres(c.code));
    EXPECT_EQ(failureOf(world, store.command(archiveCommand())), c.failure);
  }
}

ProjectDocumentUpload uploadOf(std::string bytes) {
  return ProjectDocumentUpload{.bytes = std::move(bytes),
                               .fileName = "plan główny.pdf",
                               .kind = ProjectDocumentKind::photo,
                               .organizationId = kDocumentOrg,
                               .projectId = kDocumentProject,
                               .requestId = "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f",
                               .purposes = {ProjectDocumentPurpose::offer, ProjectDocumentPurpose::project},
                               .stageId = stageIdOf(1)};
}

// What the function stores for an upload: the sent bytes as a verified version, the stage and purposes.
Json storedReceipt(const std::string& bytes, const char* state = "verified") {
  Json document =
      withMember(documentJson(1), "currentVersion", versionJson(1, bytes, "application/pdf", state));
  document =
      withMember(document, "stage", Json{{"itemId", stageUuidOf(1)}, {"title", "Etap"}, {"archived", false}});
  return withMember(document, "purposes", Json::array({"project", "offer"}));
}

TEST(SupabaseProjectDocumentStore, UploadSizesAndReceipts) {
  const std::string eightMiB(8388608, 'a');
  const struct {
    const char* name;
    std::size_t size;
    std::function<Json(const std::string& bytes)> receipt;
    std::string failure;
    bool called;
  } cases[] = {
      {"0 bytes", 0, nullptr, "project_documents.invalid_file", false},
      {"8 MiB + 1", 8388609, nullptr, "project_documents.invalid_file", false},
      {"8 MiB", 8388608, [](const std::string& b) { return storedReceipt(b); }, "", true},
      {"a pending version", 10, [](const std::string& b) { return storedReceipt(b, "pending"); },
       "Upload not verified", true},
      {"another digest", 10, [](const std::string&) { return storedReceipt("other bytes"); },
       "Upload not verified", true},
      {"one byte off", 10,
       [](const std::string& b) {
         return withMember(
             storedReceipt(b), "currentVersion",
             withMember(versionJson(1, b), "byteSize", static_cast<std::int64_t>(b.size() + 1)));
       },
       "Upload not verified", true},
      {"no stage", 10, [](const std::string& b) { return withMember(storedReceipt(b), "stage", nullptr); },
       "Upload not verified", true},
      {"a purpose missing", 10,
       [](const std::string& b) { return withMember(storedReceipt(b), "purposes", Json::array({"offer"})); },
       "Upload not verified", true},
      {"another project", 10,
       [](const std::string& b) { return withMember(storedReceipt(b), "projectId", projectUuidOf(2)); },
       "Invalid document scope", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    int calls = 0;
    kit::http::Headers headers;
    world.fake->onFunction("project-documents", [&](const kit::http::Request& request, const CallContext&) {
      ++calls;
      headers = request.headers;
      return FakeBackend::jsonResponse(200, Json{{"document", c.receipt(request.body)}});
    });
    SupabaseProjectDocumentStore store(world.client);
    EXPECT_EQ(
        failureOf(world, store.upload(uploadOf(c.size == 8388608 ? eightMiB : std::string(c.size, 'b')))),
        c.failure);
    EXPECT_EQ(calls, c.called ? 1 : 0);
    if (c.called) {
      EXPECT_EQ(headers.get("x-project-operation"), std::optional<std::string>("upload"));
      EXPECT_EQ(headers.get("x-expected-revision"), std::optional<std::string>("0"));
      EXPECT_EQ(headers.get("x-document-kind"), std::optional<std::string>("photo"));
      EXPECT_EQ(headers.get("x-project-document-stage"), std::optional<std::string>(stageUuidOf(1)));
      EXPECT_EQ(headers.get("x-project-document-purposes"), std::optional<std::string>("offer,project"));
      EXPECT_EQ(headers.get("x-file-name"), std::optional<std::string>("plan%20g%C5%82%C3%B3wny.pdf"));
      EXPECT_FALSE(headers.get("x-document-id"));
    }
  }
}

TEST(SupabaseProjectDocumentStore, DownloadHandsOutOnlyTheVersionsBytes) {
  const std::string bytes = "plan bytes";
  const struct {
    const char* name;
    const char* state;
    std::string answer;
    std::string failure;
    int calls;
  } cases[] = {{"the version's bytes", "verified", bytes, "", 1},
               {"a pending version", "pending", bytes, "project_documents.unverified", 0},
               {"one byte too many", "verified", bytes + "x", "project_documents.unconfirmed", 1},
               {"another digest", "verified", "plan bytez", "project_documents.unconfirmed", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    int calls = 0;
    world.fake->onFunction("project-documents", [&](const kit::http::Request& request, const CallContext&) {
      ++calls;
      EXPECT_EQ(request.headers.get("x-project-operation"), std::optional<std::string>("download"));
      kit::http::Response response;
      response.status = 200;
      response.headers.set("Content-Type", "application/octet-stream");
      response.body = c.answer;
      return response;
    });
    SupabaseProjectDocumentStore store(world.client);
    auto download =
        store.download(kDocumentOrg, kDocumentProject,
                       readProjectDocumentVersion(versionJson(1, bytes, "application/pdf", c.state)));
    EXPECT_EQ(failureOf(world, download), c.failure);
    EXPECT_EQ(calls, c.calls);
    if (c.failure.empty()) {
      EXPECT_EQ(download.value().bytes, bytes);
      EXPECT_EQ(download.value().safeFileName, "plan.pdf");
    }
  }
}

TEST(SupabaseProjectDocumentStore, FaultMatrix) {
  StoreTestWorld world;
  const std::string bytes = "plan bytes";
  world.fake->onRpc("list_my_project_documentation_v1",
                    [](const Json&, const CallContext&) { return pageJson({documentJson(1)}); });
  world.fake->onRpc("get_my_project_documentation_v1",
                    [](const Json&, const CallContext&) { return detailJson({1}, nullptr); });
  world.fake->onRpc("apply_my_project_document_command",
                    [](const Json&, const CallContext&) { return documentJson(1); });
  world.fake->onFunction("project-documents", [&](const kit::http::Request& request, const CallContext&) {
    if (request.headers.get("x-project-operation") == std::optional<std::string>("download")) {
      kit::http::Response response;
      response.status = 200;
      response.headers.set("Content-Type", "application/octet-stream");
      response.body = bytes;
      return response;
    }
    return FakeBackend::jsonResponse(200, Json{{"document", storedReceipt(request.body)}});
  });
  SupabaseProjectDocumentStore store(world.client);
  const auto rpcFaults = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithDocumentCode("project_documents.unconfirmed")},
         {StoreFault::insufficientPrivilege, failsWithDocumentCode("project_documents.access_denied")},
         {StoreFault::jwtExpired, failsWithDocumentCode("project_documents.access_denied")},
         {StoreFault::serializationFailure, failsWithDocumentCode("project_documents.revision_conflict")},
         {StoreFault::invalidParameter, failsWithDocumentCode("project_documents.invalid_input")}});
  };
  // The function names no code of its own for these faults: each one is unconfirmed.
  const auto functionFaults = [](FaultOutcome malformed, FaultOutcome otherOrganization) {
    const FaultOutcome unconfirmed = failsWithDocumentCode("project_documents.unconfirmed");
    return std::vector<talvaris::testing::StoreFaultCase>{
        {StoreFault::timeout, unconfirmed},
        {StoreFault::serverError, unconfirmed},
        {StoreFault::malformedJson, std::move(malformed)},
        {StoreFault::otherOrganizationRow, std::move(otherOrganization)},
        {StoreFault::insufficientPrivilege, unconfirmed},
        {StoreFault::jwtExpired, unconfirmed},
        {StoreFault::serializationFailure, unconfirmed},
        {StoreFault::invalidParameter, unconfirmed}};
  };
  const ProjectDocumentVersion version = readProjectDocumentVersion(versionJson(1, bytes));
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_documentation_v1",
         .foreignReply = pageJson({documentJson(1, kOtherOrg)}),
         .call = [&] { return talvaris::testing::discard(store.list(firstPage())); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "get",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_project_documentation_v1",
         .foreignReply = detailJson({1}, nullptr, documentJson(1, kOtherOrg)),
         .call =
             [&] {
               return talvaris::testing::discard(
                   store.get(std::nullopt, documentIdOf(1), kDocumentOrg, kDocumentProject));
             }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_project_document_command",
         .foreignReply = documentJson(1, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(store.command(archiveCommand())); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "upload",
         .method = "POST",
         .path = "/functions/v1/project-documents",
         .foreignReply = Json{{"document", withMember(storedReceipt("abc"), "organizationId", kOtherOrg)}},
         .call = [&] { return talvaris::testing::discard(store.upload(uploadOf("abc"))); }},
        functionFaults(FaultOutcome::formatError(),
                       FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "download",
         .method = "POST",
         .path = "/functions/v1/project-documents",
         .foreignReply = Json{{"organizationId", kOtherOrg}},
         .call =
             [&] {
               return talvaris::testing::discard(store.download(kDocumentOrg, kDocumentProject, version));
             }},
        functionFaults(failsWithDocumentCode("project_documents.unconfirmed"),
                       failsWithDocumentCode("project_documents.unconfirmed"))}});
}

}  // namespace
}  // namespace talvaris::project_documents
