// The project document adapter: its wire, the page and version rules, the transfer checks and the fault
// matrix over every operation.
#include "src/modules/project_documents/data/supabase_project_document_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/testing/document_store_cases.h"
#include "src/backend_adapters/testing/document_store_suite.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_documents/testing/project_document_json.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using talvaris::testing::StoreTestWorld;
using namespace testing;

// Exercises SupabaseProjectDocumentStore against a fake backend. ProjectDocumentsCases gives the
// shared typed suite the names, JSON and calls of this document family, and the instantiation at
// the end runs the suite over it; the one test written here covers the list filters. The request
// builders and the canned replies depend on each other: storedReceipt repeats the stage and
// purposes that uploadOf sends, and the header and command expectations repeat values from
// uploadOf and archiveCommand, so they have to change together.
const std::string kProject = projectUuidOf(1);
const OrganizationId kDocumentOrg = documentsOrg();
// The typed form of kProject. Both come from number 1, so a call made with this id is expected to
// send that string.
const ProjectId kDocumentProject = projectIdOf(1);

// The project's documents for the cases every document family runs.
struct ProjectDocumentsCases {
  using Failure = ProjectDocumentFailure;
  using Store = SupabaseProjectDocumentStore;
  static constexpr const char* kFamily = "project_documents";
  // The wire names are written out again instead of being taken from ProjectDocumentWire, so a
  // changed name there does not silently change the expectation too.
  static constexpr const char* kListRpc = "list_my_project_documentation_v1";
  static constexpr const char* kGetRpc = "get_my_project_documentation_v1";
  static constexpr const char* kCommandRpc = "apply_my_project_document_command";
  static constexpr const char* kFunction = "project-documents";
  static constexpr const char* kOperationHeader = "x-project-operation";
  static constexpr const char* kOwnerField = "projectId";
  // download() and faultCalls() both build their version from these bytes, so the two describe the
  // same content.
  static inline const std::string kBytes = "plan bytes";
  // The qualifier is needed: a bare kOrg in this initializer would name the member that is being
  // initialized.
  static inline const std::string kOrg = testing::kOrg;
  static inline const std::string kOtherOrg = testing::kOtherOrg;
  static Json documentJson(int n, const std::string& org = kOrg, int owner = 1) {
    // Without the qualifier this call would find the member function itself and recurse without
    // end. The same holds for the other forwarding functions below.
    return testing::documentJson(n, org, owner);
  }
  static Json pageJson(std::vector<Json> documents, Json cursor = nullptr) {
    return testing::pageJson(std::move(documents), std::move(cursor));
  }
  static Json versionJson(int n) { return testing::versionJson(n); }
  static Json storedReceipt(const std::string& bytes, const char* state = "verified");
  static std::string documentUuidOf(int n) { return testing::documentUuidOf(n); }
  static std::string ownerUuidOf(int n) { return projectUuidOf(n); }
  static std::string versionUuidOf(int n) { return testing::versionUuidOf(n); }
  // What the shared suite calls: the project's first page, document 1 and a new plan.
  static std::vector<talvaris::testing::DocumentListCase> listCases();
  static kit::Future<ProjectDocumentPage> list(Store& store, bool inside);
  static kit::Future<ProjectDocumentDetail> get(Store& store) {
    return store.get(std::nullopt, documentIdOf(1), kDocumentOrg, kDocumentProject);
  }
  // The suite calls this hook, but nothing about the parameters of get is checked here.
  static void expectGetParams(const Json&) {}
  static kit::Future<ProjectDocument> archive(Store& store);
  // Both values come from archiveCommand. The empty payload has to arrive as an empty object, not
  // as null or a missing member.
  static void expectCommandSent(const Json& sent) {
    EXPECT_EQ(sent["expected_revision_input"], Json(2));
    EXPECT_EQ(sent["payload_input"], Json::object());
  }
  static std::vector<talvaris::testing::DocumentUploadCase> uploadCases();
  static kit::Future<ProjectDocument> upload(Store& store, std::string bytes);
  static void expectUploadHeaders(const kit::http::Headers& headers);
  // The state is written into the version handed to the store, so the suite can try a download for
  // different states of one version.
  static kit::Future<ProjectDocumentDownload> download(Store& store, const char* state) {
    return store.download(
        kDocumentOrg, kDocumentProject,
        readProjectDocumentVersion(testing::versionJson(1, kBytes, "application/pdf", state)));
  }
  static void expectDownloadRequest(const kit::http::Request&) {}
  static constexpr const char* kSafeFileName = "plan.pdf";
  static talvaris::testing::DocumentStoreCalls faultCalls(Store& store);
};

// The cursor, the filters and includeArchived keep their defaults, which makes this the smallest
// valid query.
ProjectDocumentListQuery firstPage() {
  return ProjectDocumentListQuery{.organizationId = kDocumentOrg, .projectId = kDocumentProject};
}

// Numbering starts at 1: documents(3) holds documents 1, 2 and 3, and documents(0) is empty.
std::vector<Json> documents(int count) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i) list.push_back(documentJson(i));
  return list;
}

TEST(SupabaseProjectDocumentStore, ListSendsOnlyTheGivenFilters) {
  StoreTestWorld world;
  // Collects the parameters of each call in order. The first list is settled before the second
  // starts, so sent[0] is the plain request and sent[1] the filtered one.
  std::vector<Json> sent;
  world.fake->onRpc("list_my_project_documentation_v1", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return pageJson({documentJson(1)});
  });
  SupabaseProjectDocumentStore store(world.client);
  (void)talvaris::testing::settledValue(world, store.list(firstPage()));
  // The specialty stays unset on purpose of the check below: one missing filter must be left out
  // even when others are sent.
  ProjectDocumentListQuery offer = firstPage();
  offer.purpose = ProjectDocumentPurpose::offer;
  offer.stageId = stageIdOf(1);
  offer.includeArchived = true;
  (void)talvaris::testing::settledValue(world, store.list(offer));
  ASSERT_EQ(sent.size(), 2u);
  // Compares the whole object, so an additional key such as a null purpose_input would fail here.
  // The null cursor and the false flag, on the other hand, must be present.
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kProject},
                           {"after_id_input", nullptr},
                           {"include_archived_input", false}}));
  EXPECT_EQ(sent[1]["purpose_input"], Json("offer"));
  EXPECT_EQ(sent[1]["stage_id_input"], Json(stageUuidOf(1)));
  EXPECT_FALSE(sent[1].contains("specialty_id_input"));
  EXPECT_EQ(sent[1]["include_archived_input"], Json(true));
}

// The flag is ignored: either value asks for the same first page.
kit::Future<ProjectDocumentPage> ProjectDocumentsCases::list(Store& store, bool) {
  return store.list(firstPage());
}

// The page has one well-formed document and a null budget, so the expected refusal comes from the
// budget and not from a row.
std::vector<talvaris::testing::DocumentListCase> ProjectDocumentsCases::listCases() {
  return {{"no budget", testing::pageJson(documents(1), nullptr, nullptr), false, "Invalid document object"}};
}

// Shared by archive() and the fault calls. Designated initializers must follow the member order of
// the struct, which is why the fields are not grouped by meaning.
ProjectDocumentCommand archiveCommand() {
  return ProjectDocumentCommand{.command = "archive",
                                .documentId = documentIdOf(1),
                                .expectedRevision = 2,
                                .organizationId = kDocumentOrg,
                                .payload = Json::object(),
                                .projectId = kDocumentProject,
                                .requestId = "5d7c2e8a-1b3f-4c6d-8e9f-0a1b2c3d4e5f"};
}

kit::Future<ProjectDocument> ProjectDocumentsCases::archive(Store& store) {
  return store.command(archiveCommand());
}

// Leaves documentId and expectedRevision out, so this is the upload of a new document. The file
// name has a space and two non-ASCII letters so that its encoding in the header gets tested.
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
Json ProjectDocumentsCases::storedReceipt(const std::string& bytes, const char* state) {
  // Swaps in a version made from the bytes that were sent. Each withMember result is the input of
  // the next step, so the changes add up.
  Json document =
      withMember(documentJson(1), "currentVersion", testing::versionJson(1, bytes, "application/pdf", state));
  // This must be the stage that uploadOf asks for, otherwise the receipt would not match the
  // upload.
  document =
      withMember(document, "stage", Json{{"itemId", stageUuidOf(1)}, {"title", "Etap"}, {"archived", false}});
  // The purposes are in the opposite order to uploadOf, so a comparison that depends on the order
  // would reject this good receipt.
  return withMember(document, "purposes", Json::array({"project", "offer"}));
}

kit::Future<ProjectDocument> ProjectDocumentsCases::upload(Store& store, std::string bytes) {
  return store.upload(uploadOf(std::move(bytes)));
}

std::vector<talvaris::testing::DocumentUploadCase> ProjectDocumentsCases::uploadCases() {
  // Each case spoils one member of a good receipt, so the refusal can be traced to it. The second
  // shows that a subset is not enough: offer and project were sent, and only offer came back.
  return {
      {"no stage", 10, [](const std::string& b) { return withMember(storedReceipt(b), "stage", nullptr); },
       "Upload not verified", true},
      {"a purpose missing", 10,
       [](const std::string& b) { return withMember(storedReceipt(b), "purposes", Json::array({"offer"})); },
       "Upload not verified", true}};
}

void ProjectDocumentsCases::expectUploadHeaders(const kit::http::Headers& headers) {
  EXPECT_EQ(headers.get("x-project-operation"), std::optional<std::string>("upload"));
  // uploadOf gives no expected revision, yet the header is still sent, as 0.
  EXPECT_EQ(headers.get("x-expected-revision"), std::optional<std::string>("0"));
  EXPECT_EQ(headers.get("x-document-kind"), std::optional<std::string>("photo"));
  EXPECT_EQ(headers.get("x-project-document-stage"), std::optional<std::string>(stageUuidOf(1)));
  EXPECT_EQ(headers.get("x-project-document-purposes"), std::optional<std::string>("offer,project"));
  // The name travels as percent-encoded UTF-8: the space becomes %20, ł becomes %C5%82 and ó
  // becomes %C3%B3, while ASCII letters and the dot stay as they are.
  EXPECT_EQ(headers.get("x-file-name"), std::optional<std::string>("plan%20g%C5%82%C3%B3wny.pdf"));
  // For a new document the header must be missing altogether, not empty.
  EXPECT_FALSE(headers.get("x-document-id"));
}

// Returns the operations as callables, so nothing is sent until the caller runs one. They hold
// store by reference, so it must outlive them; version is captured by value because the local is
// gone once this function returns.
talvaris::testing::DocumentStoreCalls ProjectDocumentsCases::faultCalls(Store& store) {
  const ProjectDocumentVersion version = readProjectDocumentVersion(testing::versionJson(1, kBytes));
  return {.list = [&store] { return talvaris::testing::discard(store.list(firstPage())); },
          .get =
              [&store] {
                return talvaris::testing::discard(
                    store.get(std::nullopt, documentIdOf(1), kDocumentOrg, kDocumentProject));
              },
          .command = [&store] { return talvaris::testing::discard(store.command(archiveCommand())); },
          .upload = [&store] { return talvaris::testing::discard(store.upload(uploadOf("abc"))); },
          .download =
              [&store, version] {
                return talvaris::testing::discard(store.download(kDocumentOrg, kDocumentProject, version));
              }};
}

}  // namespace
}  // namespace talvaris::project_documents

namespace talvaris::testing {
// The macro refers to the suite by its plain name, so it has to stand in the suite's own
// namespace. The cases type sits in an unnamed namespace but can still be named through the
// enclosing one within this source file.
INSTANTIATE_TYPED_TEST_SUITE_P(SupabaseProjectDocumentStore, DocumentStoreSuite,
                               project_documents::ProjectDocumentsCases);
}  // namespace talvaris::testing
