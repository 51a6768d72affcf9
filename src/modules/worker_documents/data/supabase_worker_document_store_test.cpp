// The worker document adapter: its wire, the page and version rules, the transfer checks and the fault
// matrix over every operation.
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/testing/document_store_cases.h"
#include "src/backend_adapters/testing/document_store_suite.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/worker_documents/testing/worker_document_json.h"

namespace talvaris::worker_documents {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using talvaris::testing::StoreTestWorld;
using namespace testing;

// The same worker and position appear twice in these constants, once as wire text and once as
// typed ids. Both come from number 1 and must stay in step, or the expected parameters stop
// matching the calls.
const std::string kWorker = workerUuidOf(1);
const std::string kStorePosition = documentUuidOf(1);
const OrganizationId kOrgId = orgIdOf();
const workforce::WorkerId kWorkerId = workerIdOf(1);
const WorkerDocumentId kPositionId = documentIdOf(1);

// Settles the future and gives its failure as text; an empty string means that it succeeded.
std::string failureOf(StoreTestWorld& world, auto future) {
  return talvaris::testing::settledFailure(world, future);
}

// The worker's documents for the cases every document family runs: its positions.
struct WorkerDocumentsCases {
  using Failure = WorkerDocumentFailure;
  using Store = SupabaseWorkerDocumentStore;
  static constexpr const char* kFamily = "worker_documents";
  static constexpr const char* kListRpc = "list_my_worker_document_position_files";
  static constexpr const char* kGetRpc = "get_my_worker_document";
  static constexpr const char* kCommandRpc = "apply_my_worker_document_command";
  static constexpr const char* kFunction = "worker-documents";
  static constexpr const char* kOperationHeader = "x-document-operation";
  static constexpr const char* kOwnerField = "workerId";
  // The content behind the downloaded versions. Their JSON is built from these same bytes, so the
  // size and digest describe them.
  static inline const std::string kBytes = "umowa bytes";
  // The right-hand side is qualified because inside the struct the plain name means this member,
  // not the constant of the testing namespace.
  static inline const std::string kOrg = testing::kOrg;
  static inline const std::string kOtherOrg = testing::kOtherOrg;
  static Json documentJson(int n, const std::string& org = kOrg, int owner = 1) {
    return workerDocumentJson(n, org, owner);
  }
  static Json pageJson(std::vector<Json> documents, Json cursor = nullptr) {
    return workerPageJson(std::move(documents), std::move(cursor));
  }
  // Qualified for the same reason: the plain name would find this function and call itself without
  // end.
  static Json versionJson(int n) { return testing::versionJson(n); }
  // Declared here and defined further down, after the helper of the same name that it calls.
  static Json storedReceipt(const std::string& bytes, const char* state = "verified");
  static std::string documentUuidOf(int n) { return testing::documentUuidOf(n); }
  static std::string ownerUuidOf(int n) { return workerUuidOf(n); }
  static std::string versionUuidOf(int n) { return testing::versionUuidOf(n); }
  // What the shared suite calls: the worker's positions (inside: the files of position 1), position 1 and
  // a new file under it.
  static std::vector<talvaris::testing::DocumentListCase> listCases();
  static kit::Future<WorkerDocumentPage> list(Store& store, bool inside);
  static kit::Future<WorkerDocumentDetail> get(Store& store);
  static void expectGetParams(const Json& params);
  static kit::Future<WorkerDocument> archive(Store& store);
  static void expectCommandSent(const Json& sent);
  static std::vector<talvaris::testing::DocumentUploadCase> uploadCases();
  static kit::Future<WorkerDocument> upload(Store& store, std::string bytes);
  static void expectUploadHeaders(const kit::http::Headers& headers);
  static kit::Future<WorkerDocumentDownload> download(Store& store, const char* state);
  static void expectDownloadRequest(const kit::http::Request& request);
  static constexpr const char* kSafeFileName = "umowa.pdf";
  static talvaris::testing::DocumentStoreCalls faultCalls(Store& store);
};

// The plainest query: first page, top level, nothing archived. Tests set further fields on the
// copy they get.
WorkerDocumentListQuery positions() {
  return WorkerDocumentListQuery{.organizationId = kOrgId, .workerId = kWorkerId};
}

// Files under a parent are numbered from 101 and positions from 1, so the two never share an id
// for small counts: documents(2, parent) gives 101 and 102, documents(2) gives 1 and 2.
std::vector<Json> documents(int count, std::optional<std::string> parent = std::nullopt) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i)
    list.push_back(workerDocumentJson(i + (parent ? 100 : 0), kOrg, 1, parent));
  return list;
}

TEST(SupabaseWorkerDocumentStore, ListSendsTheLevelAndReadsTheBudget) {
  StoreTestWorld world;
  std::vector<Json> sent;
  // Answers by the level asked for and records each request. The top-level page carries a budget,
  // the inner page a null one and the echoed parent, which the store insists on.
  world.fake->onRpc("list_my_worker_document_position_files", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    if (params["parent_document_id_input"].isNull()) return workerPageJson(documents(1));
    return workerPageJson(documents(2, kStorePosition), nullptr, nullptr, kStorePosition);
  });
  SupabaseWorkerDocumentStore store(world.client);
  const WorkerDocumentPage top = talvaris::testing::settledValue(world, store.list(positions()));
  ASSERT_TRUE(top.budget);
  EXPECT_EQ(top.budget->status, "available");
  // A second query with every optional field set, to show that none of them is dropped on the way.
  WorkerDocumentListQuery files = positions();
  files.parentDocumentId = kPositionId;
  files.includeArchived = true;
  files.afterId = documentIdOf(7);
  const WorkerDocumentPage inside = talvaris::testing::settledValue(world, store.list(files));
  // The inner page's null budget must arrive as an absent one, not as an error.
  EXPECT_FALSE(inside.budget);
  EXPECT_EQ(inside.documents.size(), 2u);
  ASSERT_EQ(sent.size(), 2u);
  // The whole object is compared, so an extra or missing parameter fails as well as a wrong value.
  // Absent ids must be there as nulls.
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kOrg},
                           {"worker_id_input", kWorker},
                           {"after_id_input", nullptr},
                           {"parent_document_id_input", nullptr},
                           {"include_archived_input", false}}));
  EXPECT_EQ(sent[1], (Json{{"organization_id_input", kOrg},
                           {"worker_id_input", kWorker},
                           {"after_id_input", documentUuidOf(7)},
                           {"parent_document_id_input", kStorePosition},
                           {"include_archived_input", true}}));
}

// Each row gives a name, the page the backend returns, whether the list is asked inside position
// 1, and the expected error. The first and fourth rows use the same page, which echoes no parent:
// at the top level the echo is right and the file's own parent is refused, while inside the
// position the echo itself fails. In the second and third rows the echo is right and only the
// document's parent is wrong.
std::vector<talvaris::testing::DocumentListCase> WorkerDocumentsCases::listCases() {
  return {
      {"a file at the top level", workerPageJson(documents(1, kStorePosition)), false,
       "Invalid document page cursor"},
      {"a file of another position",
       workerPageJson(documents(1, testing::documentUuidOf(9)), nullptr, availableBudget(), kStorePosition),
       true, "Invalid document page cursor"},
      {"a position inside a position",
       workerPageJson(documents(1), nullptr, availableBudget(), kStorePosition), true,
       "Invalid document page cursor"},
      {"another parent echoed", workerPageJson(documents(1, kStorePosition)), true, "Invalid document page"},
      {"a budget that is no object", workerPageJson(documents(1), nullptr, "full"), false,
       "Invalid document object"},
  };
}

// The inside flag only sets the parent, so both variants share the organization and worker.
kit::Future<WorkerDocumentPage> WorkerDocumentsCases::list(Store& store, bool inside) {
  WorkerDocumentListQuery query = positions();
  if (inside) query.parentDocumentId = kPositionId;
  return store.list(query);
}

kit::Future<WorkerDocumentDetail> WorkerDocumentsCases::get(Store& store) {
  // The 7 is the version to continue after; expectGetParams looks for the same number.
  return store.get(7, kPositionId, kOrgId, kWorkerId);
}

void WorkerDocumentsCases::expectGetParams(const Json& params) {
  EXPECT_EQ(params, (Json{{"organization_id_input", kOrg},
                          {"worker_id_input", kWorker},
                          {"document_id_input", kStorePosition},
                          {"after_version_input", 7}}));
}

// The request id is fixed so that expectCommandSent can compare the complete parameters; the two
// must be changed together.
WorkerDocumentCommand archiveCommand() {
  return WorkerDocumentCommand{.command = "archive",
                               .documentId = kPositionId,
                               .expectedRevision = 2,
                               .organizationId = kOrgId,
                               .payload = Json::object(),
                               .requestId = "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f",
                               .workerId = kWorkerId};
}

kit::Future<WorkerDocument> WorkerDocumentsCases::archive(Store& store) {
  return store.command(archiveCommand());
}

// An empty payload must still be sent as an object, not as null.
void WorkerDocumentsCases::expectCommandSent(const Json& sent) {
  EXPECT_EQ(sent, (Json{{"organization_id_input", kOrg},
                        {"worker_id_input", kWorker},
                        {"document_id_input", kStorePosition},
                        {"expected_revision_input", 2},
                        {"request_id_input", "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f"},
                        {"command_input", "archive"},
                        {"payload_input", Json::object()}}));
}

// A new file by default: no document id, revision 0 and position 1 as parent. Passing nullopt as
// the parent makes it a new position instead. The space in the file name is there for the header
// check, which expects it encoded.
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
                   std::optional<std::string> parent = kStorePosition) {
  // The receipt is for document 2, a file under position 1. Its current version is built from the
  // uploaded bytes, so the digest matches what was sent unless a case alters it.
  return withMember(workerDocumentJson(2, kOrg, 1, std::move(parent)), "currentVersion",
                    versionJson(1, bytes, "application/pdf", state));
}

Json WorkerDocumentsCases::storedReceipt(const std::string& bytes, const char* state) {
  // Fully qualified, since the plain name would find this member. The namespace function then
  // fills in position 1 as the parent.
  return talvaris::worker_documents::storedReceipt(bytes, state);
}

std::vector<talvaris::testing::DocumentUploadCase> WorkerDocumentsCases::uploadCases() {
  // Each row alters one thing in an otherwise good receipt: the version is taken away, the digest
  // is written in capitals, or the parent is missing. The lambdas get the uploaded bytes, so the
  // rest of the receipt still fits them.
  return {
      {"no current version", 10,
       [](const std::string& b) { return withMember(storedReceipt(b), "currentVersion", nullptr); },
       "Upload not verified", true},
      {"an upper-case digest", 10,
       [](const std::string& b) {
         // The digest has the right value and differs only in letter case. The expected error is
         // the one for an unreadable version, so the digest's form is refused before its value
         // could count as a match.
         std::string upper = kit::sha256Hex(b);
         // The cast to unsigned char is needed because std::toupper is undefined for negative
         // values other than EOF.
         for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         return withMember(storedReceipt(b), "currentVersion",
                           withMember(testing::versionJson(1, b), "sha256", upper));
       },
       "Invalid document version", true},
      {"returned without its parent", 10,
       [](const std::string& b) { return worker_documents::storedReceipt(b, "verified", std::nullopt); },
       "Upload not verified", true},
  };
}

kit::Future<WorkerDocument> WorkerDocumentsCases::upload(Store& store, std::string bytes) {
  return store.upload(uploadOf(std::move(bytes)));
}

void WorkerDocumentsCases::expectUploadHeaders(const kit::http::Headers& headers) {
  std::vector<std::string> names;
  // Keeps only the content type and the "x-" headers, so others that the client adds don't disturb
  // the comparison.
  for (const auto& [name, value] : headers.entries()) {
    if (name.starts_with("x-") || name == "Content-Type") names.push_back(name);
  }
  // Order counts in this comparison. There is no "x-document-id", because the upload is for a new
  // file.
  EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "x-document-operation", "x-organization-id",
                                             "x-worker-id", "x-parent-document-id", "x-expected-revision",
                                             "x-request-id", "x-document-kind", "x-file-name"}));
  EXPECT_EQ(headers.get("x-document-operation"), std::optional<std::string>("upload"));
  EXPECT_EQ(headers.get("x-worker-id"), std::optional<std::string>(kWorker));
  EXPECT_EQ(headers.get("x-parent-document-id"), std::optional<std::string>(kStorePosition));
  EXPECT_EQ(headers.get("x-expected-revision"), std::optional<std::string>("0"));
  EXPECT_EQ(headers.get("x-document-kind"), std::optional<std::string>("agreement"));
  // The space arrives percent-encoded; the name isn't sent as it was typed.
  EXPECT_EQ(headers.get("x-file-name"), std::optional<std::string>("umowa%20zlecenie.pdf"));
}

TEST(SupabaseWorkerDocumentStore, ANewVersionIsNotCheckedForItsParent) {
  StoreTestWorld world;
  kit::http::Headers headers;
  world.fake->onFunction("worker-documents", [&](const kit::http::Request& request, const CallContext&) {
    // Copied out, because the request is only lent to the handler and the checks run after the
    // upload has settled.
    headers = request.headers;
    // The handler always returns document 1 without a parent, with a version 2 made from whatever
    // bytes were sent. Both uploads of this test get this answer.
    return FakeBackend::jsonResponse(
        200, Json{{"document",
                   withMember(workerDocumentJson(1), "currentVersion", versionJson(2, request.body))}});
  });
  SupabaseWorkerDocumentStore store(world.client);
  // Setting the document id turns the upload into a new version: the id and revision 2 are sent,
  // and the parent header is left out.
  WorkerDocumentUpload next = uploadOf("nowa wersja", std::nullopt);
  next.documentId = kPositionId;
  next.expectedRevision = 2;
  const WorkerDocument stored = talvaris::testing::settledValue(world, store.upload(next));
  EXPECT_EQ(stored.currentVersion->version, 2);
  EXPECT_EQ(headers.get("x-document-id"), std::optional<std::string>(kStorePosition));
  EXPECT_EQ(headers.get("x-expected-revision"), std::optional<std::string>("2"));
  EXPECT_FALSE(headers.get("x-parent-document-id"));
  // A new position must come back as one.
  EXPECT_EQ(failureOf(world, store.upload(uploadOf("x", std::nullopt))), "");
}

TEST(SupabaseWorkerDocumentStore, FunctionRefusalsKeepOnlyTheirOwnCodes) {
  // The code in the body decides, not the status. Of the 409 answers,
  // "worker_documents.quota_exceeded" is kept, while an unlisted code and one from another family
  // both become "worker_documents.unconfirmed". An answer without a readable code ends the same
  // way.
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
         // Filled in by hand, because jsonResponse would produce a JSON body and this case needs
         // one that can't be parsed.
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
    // The handler holds the case by reference, which is fine as the world it belongs to ends with
    // the same loop pass.
    world.fake->onFunction("worker-documents",
                           [&](const kit::http::Request&, const CallContext&) { return c.answer; });
    SupabaseWorkerDocumentStore store(world.client);
    EXPECT_EQ(failureOf(world, store.upload(uploadOf("abc"))), c.failure);
  }
}

// The state goes into the version the caller holds, so the suite can also try a version that isn't
// verified. Size and digest are still those of kBytes.
kit::Future<WorkerDocumentDownload> WorkerDocumentsCases::download(Store& store, const char* state) {
  return store.download(kOrgId,
                        readWorkerDocumentVersion(testing::versionJson(1, kBytes, "application/pdf", state)),
                        kWorkerId);
}

// The worker travels in a header and the body names the version alone; an extra body member would
// fail the comparison.
void WorkerDocumentsCases::expectDownloadRequest(const kit::http::Request& request) {
  EXPECT_EQ(request.headers.get("x-worker-id"), std::optional<std::string>(kWorker));
  EXPECT_EQ(Json::parse(request.body), (Json{{"versionId", versionUuidOf(1)}}));
}

// Each entry is a function, not a started future, so the fault matrix can set up its fault before
// the call begins. The store is held by reference and must outlive the returned calls; the version
// is a local and is therefore copied into its lambda.
talvaris::testing::DocumentStoreCalls WorkerDocumentsCases::faultCalls(Store& store) {
  const WorkerDocumentVersion version = readWorkerDocumentVersion(testing::versionJson(1, kBytes));
  return {.list = [&store] { return talvaris::testing::discard(store.list(positions())); },
          .get =
              [&store] {
                // No version to continue after here, unlike the get above that sends 7.
                return talvaris::testing::discard(store.get(std::nullopt, kPositionId, kOrgId, kWorkerId));
              },
          .command = [&store] { return talvaris::testing::discard(store.command(archiveCommand())); },
          .upload = [&store] { return talvaris::testing::discard(store.upload(uploadOf("abc"))); },
          .download =
              [&store, version] {
                return talvaris::testing::discard(store.download(kOrgId, version, kWorkerId));
              }};
}

}  // namespace
}  // namespace talvaris::worker_documents

namespace talvaris::testing {
// The instantiation stands in the namespace where the typed suite is defined, because the macro
// refers to names the suite declared there. It runs each shared document test with
// WorkerDocumentsCases as the type parameter, so a missing or mistyped member of that struct shows
// up as a compile error here.
INSTANTIATE_TYPED_TEST_SUITE_P(SupabaseWorkerDocumentStore, DocumentStoreSuite,
                               worker_documents::WorkerDocumentsCases);
}  // namespace talvaris::testing
