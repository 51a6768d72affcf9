// The worker document adapter: its wire, the page and version rules, the transfer checks and the fault
// matrix over every operation.
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/worker_documents/testing/worker_document_faults.h"
#include "src/modules/worker_documents/testing/worker_document_json.h"

namespace talvaris::worker_documents {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using namespace testing;

const std::string kWorker = workerUuidOf(1);
const std::string kPosition = documentUuidOf(1);
const OrganizationId kOrgId = orgIdOf();
const WorkerId kWorkerId = workerIdOf(1);
const WorkerDocumentId kPositionId = documentIdOf(1);

std::string failureOf(StoreTestWorld& world, auto future) {
  return talvaris::testing::settledFailure(world, future);
}

WorkerDocumentListQuery positions() {
  return WorkerDocumentListQuery{.organizationId = kOrgId, .workerId = kWorkerId};
}

std::vector<Json> documents(int count, std::optional<std::string> parent = std::nullopt) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i)
    list.push_back(workerDocumentJson(i + (parent ? 100 : 0), kOrg, 1, parent));
  return list;
}

TEST(SupabaseWorkerDocumentStore, ListSendsTheLevelAndReadsTheBudget) {
  StoreTestWorld world;
  std::vector<Json> sent;
  world.fake->onRpc("list_my_worker_document_position_files", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    if (params["parent_document_id_input"].isNull()) return workerPageJson(documents(1));
    return workerPageJson(documents(2, kPosition), nullptr, nullptr, kPosition);
  });
  SupabaseWorkerDocumentStore store(world.client);
  const WorkerDocumentPage top = talvaris::testing::settledValue(world, store.list(positions()));
  ASSERT_TRUE(top.budget);
  EXPECT_EQ(top.budget->status, "available");
  WorkerDocumentListQuery files = positions();
  files.parentDocumentId = kPositionId;
  files.includeArchived = true;
  files.afterId = documentIdOf(7);
  const WorkerDocumentPage inside = talvaris::testing::settledValue(world, store.list(files));
  EXPECT_FALSE(inside.budget);
  EXPECT_EQ(inside.documents.size(), 2u);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kOrg},
                           {"worker_id_input", kWorker},
                           {"after_id_input", nullptr},
                           {"parent_document_id_input", nullptr},
                           {"include_archived_input", false}}));
  EXPECT_EQ(sent[1], (Json{{"organization_id_input", kOrg},
                           {"worker_id_input", kWorker},
                           {"after_id_input", documentUuidOf(7)},
                           {"parent_document_id_input", kPosition},
                           {"include_archived_input", true}}));
}

TEST(SupabaseWorkerDocumentStore, PageRules) {
  std::vector<Json> repeated = documents(2);
  repeated[1] = workerDocumentJson(1);
  const struct {
    const char* name;
    Json reply;
    bool inside;
    std::string failure;
  } cases[] = {
      {"one page", workerPageJson(documents(3)), false, ""},
      {"50 with a cursor at the last", workerPageJson(documents(50), documentUuidOf(50)), false, ""},
      {"51 documents", workerPageJson(documents(51)), false, "Invalid document page cursor"},
      {"a repeated id", workerPageJson(repeated), false, "Invalid document page cursor"},
      {"a cursor not the last id", workerPageJson(documents(2), documentUuidOf(1)), false,
       "Invalid document page cursor"},
      {"a cursor on an empty page", workerPageJson({}, documentUuidOf(1)), false,
       "Invalid document page cursor"},
      {"a file at the top level", workerPageJson(documents(1, kPosition)), false,
       "Invalid document page cursor"},
      {"a file of another position",
       workerPageJson(documents(1, documentUuidOf(9)), nullptr, availableBudget(), kPosition), true,
       "Invalid document page cursor"},
      {"a position inside a position", workerPageJson(documents(1), nullptr, availableBudget(), kPosition),
       true, "Invalid document page cursor"},
      {"another parent echoed", workerPageJson(documents(1, kPosition)), true, "Invalid document page"},
      {"a cursor that is no id", workerPageJson(documents(1), "next"), false, "Invalid document identity"},
      {"a budget that is no object", workerPageJson(documents(1), nullptr, "full"), false,
       "Invalid document object"},
      {"schema 2", withMember(workerPageJson(documents(1)), "schemaVersion", 2), false,
       "Invalid document page"},
      {"another worker echoed", withMember(workerPageJson(documents(1)), "workerId", workerUuidOf(2)), false,
       "Invalid document page"},
      {"documents no list", withMember(workerPageJson({}), "documents", Json::object()), false,
       "Invalid document page"},
      {"a document of another organization", workerPageJson({workerDocumentJson(1, kOtherOrg)}), false,
       "Invalid document scope"},
      {"a document of another worker", workerPageJson({workerDocumentJson(1, kOrg, 2)}), false,
       "Invalid document scope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("list_my_worker_document_position_files",
                      [&](const Json&, const CallContext&) { return c.reply; });
    SupabaseWorkerDocumentStore store(world.client);
    WorkerDocumentListQuery query = positions();
    if (c.inside) query.parentDocumentId = kPositionId;
    EXPECT_EQ(failureOf(world, store.list(query)), c.failure);
  }
}

Json detailJson(std::vector<int> numbers, Json cursor, Json document = workerDocumentJson(1)) {
  kit::JsonArrayBuilder versions;
  for (int n : numbers) versions.push(versionJson(n));
  return Json{{"document", std::move(document)},
              {"versions", std::move(versions).build()},
              {"nextVersionCursor", std::move(cursor)}};
}

TEST(SupabaseWorkerDocumentStore, VersionPageRules) {
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"cursor at the last number", detailJson({5, 4, 3}, 3), ""},
      {"cursor past the last number", detailJson({5, 4, 3}, 4), "Invalid version cursor"},
      {"cursor 0", detailJson({1}, 0), "Invalid document integer"},
      {"same number twice",
       Json{{"document", workerDocumentJson(1)},
            {"versions", Json::array({versionJson(2), withMember(versionJson(3), "version", 2)})},
            {"nextVersionCursor", nullptr}},
       "Invalid version cursor"},
      {"same id twice",
       Json{{"document", workerDocumentJson(1)},
            {"versions",
             Json::array({versionJson(2), withMember(versionJson(3), "versionId", versionUuidOf(2))})},
            {"nextVersionCursor", nullptr}},
       "Invalid version cursor"},
      {"cursor on no versions", detailJson({}, 1), "Invalid version cursor"},
      {"versions not a list", withMember(detailJson({}, nullptr), "versions", "none"),
       "Invalid document versions"},
      {"a version no object", withMember(detailJson({}, nullptr), "versions", Json::array({1})),
       "Invalid document object"},
      {"another document", detailJson({1}, nullptr, workerDocumentJson(2)), "Invalid document scope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("get_my_worker_document", [&](const Json& params, const CallContext&) {
      EXPECT_EQ(params, (Json{{"organization_id_input", kOrg},
                              {"worker_id_input", kWorker},
                              {"document_id_input", kPosition},
                              {"after_version_input", 7}}));
      return c.reply;
    });
    SupabaseWorkerDocumentStore store(world.client);
    EXPECT_EQ(failureOf(world, store.get(7, kPositionId, kOrgId, kWorkerId)), c.failure);
  }
}

WorkerDocumentCommand archiveCommand() {
  return WorkerDocumentCommand{.command = "archive",
                               .documentId = kPositionId,
                               .expectedRevision = 2,
                               .organizationId = kOrgId,
                               .payload = Json::object(),
                               .requestId = "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f",
                               .workerId = kWorkerId};
}

TEST(SupabaseWorkerDocumentStore, CommandChecksTheDocumentAndMapsCodes) {
  StoreTestWorld world;
  Json reply = workerDocumentJson(2);
  Json sent;
  world.fake->onRpc("apply_my_worker_document_command", [&](const Json& params, const CallContext&) {
    sent = params;
    return reply;
  });
  SupabaseWorkerDocumentStore store(world.client);
  EXPECT_EQ(failureOf(world, store.command(archiveCommand())), "Invalid document scope");
  EXPECT_EQ(sent, (Json{{"organization_id_input", kOrg},
                        {"worker_id_input", kWorker},
                        {"document_id_input", kPosition},
                        {"expected_revision_input", 2},
                        {"request_id_input", "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f"},
                        {"command_input", "archive"},
                        {"payload_input", Json::object()}}));
  reply = workerDocumentJson(1);
  EXPECT_EQ(failureOf(world, store.command(archiveCommand())), "");
  reply = Json::array();
  EXPECT_EQ(failureOf(world, store.command(archiveCommand())), "Invalid document object");
  const struct {
    const char* code;
    const char* failure;
  } codes[] = {
      {"42501", "worker_documents.access_denied"},     {"PGRST301", "worker_documents.access_denied"},
      {"40001", "worker_documents.revision_conflict"}, {"P5175", "worker_documents.quota_unconfigured"},
      {"P5176", "worker_documents.quota_exceeded"},    {"P5177", "worker_documents.unverified"},
      {"22023", "worker_documents.invalid_input"},     {"22P02", "worker_documents.invalid_input"},
      {"23514", "worker_documents.invalid_input"},     {"23502", "worker_documents.invalid_input"},
      {"23505", "worker_documents.invalid_input"},     {"P0001", "worker_documents.unconfirmed"}};
  for (const auto& c : codes) {
    SCOPED_TRACE(c.code);
    world.fake->inject("POST", "/rest/v1/rpc/apply_my_worker_document_command",
                       InjectedFailure::postgres(c.code));
    EXPECT_EQ(failureOf(world, store.command(archiveCommand())), c.failure);
  }
}

WorkerDocumentUpload uploadOf(std::string bytes, std::optional<WorkerDocumentId> parent = kPositionId) {
  return WorkerDocumentUpload{.bytes = std::move(bytes),
                              .expectedRevision = 0,
                              .fileName = "umowa zlecenie.pdf",
                              .kind = WorkerDocumentKind::agreement,
                              .organizationId = kOrgId,
                              .requestId = "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f",
                              .workerId = kWorkerId,
                              .documentId = std::nullopt,
                              .parentDocumentId = std::move(parent)};
}

// What the function stores for an upload: the sent bytes as a verified version, filed under the position.
Json storedReceipt(const std::string& bytes, const char* state = "verified",
                   std::optional<std::string> parent = kPosition) {
  return withMember(workerDocumentJson(2, kOrg, 1, std::move(parent)), "currentVersion",
                    versionJson(1, bytes, "application/pdf", state));
}

TEST(SupabaseWorkerDocumentStore, UploadSizesParentsAndReceipts) {
  const std::string eightMiB(8388608, 'a');
  const struct {
    const char* name;
    std::size_t size;
    std::function<Json(const std::string& bytes)> receipt;
    std::string failure;
    bool called;
  } cases[] = {
      {"0 bytes", 0, nullptr, "worker_documents.invalid_file", false},
      {"8 MiB + 1", 8388609, nullptr, "worker_documents.invalid_file", false},
      {"8 MiB", 8388608, [](const std::string& b) { return storedReceipt(b); }, "", true},
      {"a pending version", 10, [](const std::string& b) { return storedReceipt(b, "pending"); },
       "Upload not verified", true},
      {"no current version", 10,
       [](const std::string& b) { return withMember(storedReceipt(b), "currentVersion", nullptr); },
       "Upload not verified", true},
      {"another digest", 10, [](const std::string&) { return storedReceipt("other bytes"); },
       "Upload not verified", true},
      {"an upper-case digest", 10,
       [](const std::string& b) {
         std::string upper = kit::sha256Hex(b);
         for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         return withMember(storedReceipt(b), "currentVersion",
                           withMember(versionJson(1, b), "sha256", upper));
       },
       "Invalid document version", true},
      {"one byte off", 10,
       [](const std::string& b) {
         return withMember(
             storedReceipt(b), "currentVersion",
             withMember(versionJson(1, b), "byteSize", static_cast<std::int64_t>(b.size() + 1)));
       },
       "Upload not verified", true},
      {"returned without its parent", 10,
       [](const std::string& b) { return storedReceipt(b, "verified", std::nullopt); }, "Upload not verified",
       true},
      {"another worker", 10,
       [](const std::string& b) { return withMember(storedReceipt(b), "workerId", workerUuidOf(2)); },
       "Invalid document scope", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    int calls = 0;
    kit::http::Headers headers;
    world.fake->onFunction("worker-documents", [&](const kit::http::Request& request, const CallContext&) {
      ++calls;
      headers = request.headers;
      return FakeBackend::jsonResponse(200, Json{{"document", c.receipt(request.body)}});
    });
    SupabaseWorkerDocumentStore store(world.client);
    EXPECT_EQ(
        failureOf(world, store.upload(uploadOf(c.size == 8388608 ? eightMiB : std::string(c.size, 'b')))),
        c.failure);
    EXPECT_EQ(calls, c.called ? 1 : 0);
    if (c.called) {
      std::vector<std::string> names;
      for (const auto& [name, value] : headers.entries()) {
        if (name.starts_with("x-") || name == "Content-Type") names.push_back(name);
      }
      EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "x-document-operation", "x-organization-id",
                                                 "x-worker-id", "x-parent-document-id", "x-expected-revision",
                                                 "x-request-id", "x-document-kind", "x-file-name"}));
      EXPECT_EQ(headers.get("x-document-operation"), std::optional<std::string>("upload"));
      EXPECT_EQ(headers.get("x-worker-id"), std::optional<std::string>(kWorker));
      EXPECT_EQ(headers.get("x-parent-document-id"), std::optional<std::string>(kPosition));
      EXPECT_EQ(headers.get("x-expected-revision"), std::optional<std::string>("0"));
      EXPECT_EQ(headers.get("x-document-kind"), std::optional<std::string>("agreement"));
      EXPECT_EQ(headers.get("x-file-name"), std::optional<std::string>("umowa%20zlecenie.pdf"));
    }
  }
}

TEST(SupabaseWorkerDocumentStore, ANewVersionIsNotCheckedForItsParent) {
  StoreTestWorld world;
  kit::http::Headers headers;
  world.fake->onFunction("worker-documents", [&](const kit::http::Request& request, const CallContext&) {
    headers = request.headers;
    return FakeBackend::jsonResponse(
        200, Json{{"document",
                   withMember(workerDocumentJson(1), "currentVersion", versionJson(2, request.body))}});
  });
  SupabaseWorkerDocumentStore store(world.client);
  WorkerDocumentUpload next = uploadOf("nowa wersja", std::nullopt);
  next.documentId = kPositionId;
  next.expectedRevision = 2;
  const WorkerDocument stored = talvaris::testing::settledValue(world, store.upload(next));
  EXPECT_EQ(stored.currentVersion->version, 2);
  EXPECT_EQ(headers.get("x-document-id"), std::optional<std::string>(kPosition));
  EXPECT_EQ(headers.get("x-expected-revision"), std::optional<std::string>("2"));
  EXPECT_FALSE(headers.get("x-parent-document-id"));
  // A new position must come back as one.
  EXPECT_EQ(failureOf(world, store.upload(uploadOf("x", std::nullopt))), "");
}

TEST(SupabaseWorkerDocumentStore, FunctionRefusalsKeepOnlyTheirOwnCodes) {
  const struct {
    const char* name;
    kit::http::Response answer;
    const char* failure;
  } cases[] = {
      {"invalid file", FakeBackend::jsonResponse(422, Json{{"code", "worker_documents.invalid_file"}}),
       "worker_documents.invalid_file"},
      {"authentication",
       FakeBackend::jsonResponse(401, Json{{"code", "worker_documents.authentication_required"}}),
       "worker_documents.authentication_required"},
      {"quota", FakeBackend::jsonResponse(409, Json{{"code", "worker_documents.quota_exceeded"}}),
       "worker_documents.quota_exceeded"},
      {"a code outside the list", FakeBackend::jsonResponse(409, Json{{"code", "worker_documents.busy"}}),
       "worker_documents.unconfirmed"},
      {"another family's code",
       FakeBackend::jsonResponse(409, Json{{"code", "project_documents.invalid_file"}}),
       "worker_documents.unconfirmed"},
      {"a plain-text body",
       [] {
         kit::http::Response response;
         response.status = 500;
         response.body = "upstream down";
         return response;
       }(),
       "worker_documents.unconfirmed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onFunction("worker-documents",
                           [&](const kit::http::Request&, const CallContext&) { return c.answer; });
    SupabaseWorkerDocumentStore store(world.client);
    EXPECT_EQ(failureOf(world, store.upload(uploadOf("abc"))), c.failure);
  }
}

TEST(SupabaseWorkerDocumentStore, DownloadHandsOutOnlyTheVersionsBytes) {
  const std::string bytes = "umowa bytes";
  const struct {
    const char* name;
    const char* state;
    std::string answer;
    std::string failure;
    int calls;
  } cases[] = {{"the version's bytes", "verified", bytes, "", 1},
               {"a pending version", "pending", bytes, "worker_documents.unverified", 0},
               {"one byte too many", "verified", bytes + "x", "worker_documents.unconfirmed", 1},
               {"another digest", "verified", "umowa bytez", "worker_documents.unconfirmed", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    int calls = 0;
    world.fake->onFunction("worker-documents", [&](const kit::http::Request& request, const CallContext&) {
      ++calls;
      EXPECT_EQ(request.headers.get("x-document-operation"), std::optional<std::string>("download"));
      EXPECT_EQ(request.headers.get("x-worker-id"), std::optional<std::string>(kWorker));
      EXPECT_EQ(Json::parse(request.body), (Json{{"versionId", versionUuidOf(1)}}));
      kit::http::Response response;
      response.status = 200;
      response.headers.set("Content-Type", "application/octet-stream");
      response.body = c.answer;
      return response;
    });
    SupabaseWorkerDocumentStore store(world.client);
    auto download = store.download(
        kOrgId, readWorkerDocumentVersion(versionJson(1, bytes, "application/pdf", c.state)), kWorkerId);
    EXPECT_EQ(failureOf(world, download), c.failure);
    EXPECT_EQ(calls, c.calls);
    if (c.failure.empty()) {
      EXPECT_EQ(download.value().bytes, bytes);
      EXPECT_EQ(download.value().safeFileName, "umowa.pdf");
    }
  }
}

TEST(SupabaseWorkerDocumentStore, FaultMatrix) {
  StoreTestWorld world;
  const std::string bytes = "umowa bytes";
  world.fake->onRpc("list_my_worker_document_position_files",
                    [](const Json&, const CallContext&) { return workerPageJson({workerDocumentJson(1)}); });
  world.fake->onRpc("get_my_worker_document",
                    [](const Json&, const CallContext&) { return detailJson({1}, nullptr); });
  world.fake->onRpc("apply_my_worker_document_command",
                    [](const Json&, const CallContext&) { return workerDocumentJson(1); });
  world.fake->onFunction("worker-documents", [&](const kit::http::Request& request, const CallContext&) {
    if (request.headers.get("x-document-operation") == std::optional<std::string>("download")) {
      kit::http::Response response;
      response.status = 200;
      response.headers.set("Content-Type", "application/octet-stream");
      response.body = bytes;
      return response;
    }
    return FakeBackend::jsonResponse(200, Json{{"document", storedReceipt(request.body)}});
  });
  SupabaseWorkerDocumentStore store(world.client);
  const auto rpcFaults = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithDocumentCode("worker_documents.unconfirmed")},
         {StoreFault::insufficientPrivilege, failsWithDocumentCode("worker_documents.access_denied")},
         {StoreFault::jwtExpired, failsWithDocumentCode("worker_documents.access_denied")},
         {StoreFault::serializationFailure, failsWithDocumentCode("worker_documents.revision_conflict")},
         {StoreFault::invalidParameter, failsWithDocumentCode("worker_documents.invalid_input")}});
  };
  const WorkerDocumentVersion version = readWorkerDocumentVersion(versionJson(1, bytes));
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_worker_document_position_files",
         .foreignReply = workerPageJson({workerDocumentJson(1, kOtherOrg)}),
         .call = [&] { return talvaris::testing::discard(store.list(positions())); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "get",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_worker_document",
         .foreignReply = detailJson({1}, nullptr, workerDocumentJson(1, kOtherOrg)),
         .call =
             [&] {
               return talvaris::testing::discard(store.get(std::nullopt, kPositionId, kOrgId, kWorkerId));
             }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_worker_document_command",
         .foreignReply = workerDocumentJson(1, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(store.command(archiveCommand())); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "upload",
         .method = "POST",
         .path = "/functions/v1/worker-documents",
         .foreignReply = Json{{"document", withMember(storedReceipt("abc"), "organizationId", kOtherOrg)}},
         .call = [&] { return talvaris::testing::discard(store.upload(uploadOf("abc"))); }},
        uploadFunctionFaults(FaultOutcome::formatError(),
                             FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "download",
         .method = "POST",
         .path = "/functions/v1/worker-documents",
         .foreignReply = Json{{"organizationId", kOtherOrg}},
         .call = [&] { return talvaris::testing::discard(store.download(kOrgId, version, kWorkerId)); }},
        uploadFunctionFaults(failsWithDocumentCode("worker_documents.unconfirmed"),
                             failsWithDocumentCode("worker_documents.unconfirmed"))}});
}

}  // namespace
}  // namespace talvaris::worker_documents
