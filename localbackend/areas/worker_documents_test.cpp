// The worker documents area answers the document adapter through the real client: the demo employee's
// position with its file, a batch stored as a position and a file under it with their SHA-256 and
// replayed under their request ids, files refused by type and by their position, the budget, the fault
// mode a receipt must catch, metadata and archive commands, and who may do what.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"

namespace talvaris::localbackend {
// A named namespace of its own: the area tests are compiled together, and their helpers share names.
namespace worker_documents_area_test {
namespace {

using worker_documents::WorkerDocument;
using worker_documents::WorkerDocumentFailure;
using worker_documents::WorkerDocumentKind;

// Both ids are rows of the workforce seed: kWorker is the employee linked to the demo member's
// account, and kArchivedWorker is the external worker whose archived_at is set, which is why a
// command or an upload for it is expected to be refused.
constexpr const char* kWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kArchivedWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000003";
// Both documents belong to kWorker. kContract is a position and kAnnex the one file under it, so
// the command test can change the first and check that the second kept its row.
constexpr const char* kContract = "e2a4c6e8-0b1d-4f3a-9c5e-000000000001";
constexpr const char* kAnnex = "e2a4c6e8-0b1d-4f3a-9c5e-000000000002";
const workforce::WorkerId kWorkerId = workforce::WorkerId::require(kWorker);
const worker_documents::WorkerDocumentId kContractId = worker_documents::WorkerDocumentId::require(kContract);

// One number stands for one request: the same n gives the same id, which the store must answer as
// a replay, and a new n gives a new request. For n = 1 the tail is 701 padded to twelve digits,
// "000000000701". The text is 36 characters and the terminating zero, so it fits the 40-byte
// buffer.
std::string requestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "1f3d5b7c-9e2a-4b4d-8f6c-%012d", 700 + n);
  return text;
}

// The workforce seed leaves out a worker whose person has no row in the party table, and adds the
// collaborator's invitation only when the invitation table exists. That is why parties and
// invitations are named here along with workforce, though the tests below speak to
// worker_documents alone.
struct WorkerDocumentsAreaWorld : SignedInAreaWorld {
  WorkerDocumentsAreaWorld()
      : SignedInAreaWorld({"accounts", "organization_settings", "parties", "invitations", "workforce",
                           "worker_documents"}) {}
  // The expectations on refused calls compare codes of this failure type, such as
  // "worker_documents.revision_conflict", so the type named here has to be the one the store fails
  // with.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<WorkerDocumentFailure>(error);
  }
  // Describes a new document: revision 0 and no document id. Without a parent it becomes a
  // position, with one a file under that position. A test that wants a further version of an
  // existing document sets documentId and expectedRevision on the result itself.
  worker_documents::WorkerDocumentUpload upload(
      std::string bytes, std::string name, int request,
      std::optional<worker_documents::WorkerDocumentId> parent = std::nullopt) const {
    return worker_documents::WorkerDocumentUpload{.bytes = std::move(bytes),
                                                  .expectedRevision = 0,
                                                  .fileName = std::move(name),
                                                  .kind = WorkerDocumentKind::agreement,
                                                  .organizationId = orgId,
                                                  .requestId = requestIdOf(request),
                                                  .workerId = kWorkerId,
                                                  .documentId = std::nullopt,
                                                  .parentDocumentId = std::move(parent)};
  }
  // Without a parent this asks for the worker's positions, with one for the files under that
  // position. Archived documents are left out unless the caller sets includeArchived on the
  // result.
  worker_documents::WorkerDocumentListQuery level(
      std::optional<worker_documents::WorkerDocumentId> parent = std::nullopt) const {
    return worker_documents::WorkerDocumentListQuery{
        .organizationId = orgId, .parentDocumentId = std::move(parent), .workerId = kWorkerId};
  }
  // The base class is constructed before these members, so client already exists when store takes
  // it.
  const std::string org = demo::kOrganizationId;
  const OrganizationId orgId = OrganizationId::require(demo::kOrganizationId);
  worker_documents::SupabaseWorkerDocumentStore store{client};
};

TEST(WorkerDocumentsArea, TheDemoEmployeeHasTwoPositionsAndAnAnnexUnderTheContract) {
  WorkerDocumentsAreaWorld world;
  const auto top = world.await(world.store.list(world.level()));
  // A fatal check, because the rest of the test reads the rows it counts.
  ASSERT_EQ(top.documents.size(), 2u);
  for (const WorkerDocument& document : top.documents) {
    EXPECT_TRUE(document.isPosition());
    // The next line dereferences currentVersion, so a document without one has to end the test
    // here.
    ASSERT_TRUE(document.currentVersion);
    EXPECT_TRUE(document.currentVersion->verified);
  }
  ASSERT_TRUE(top.budget);
  EXPECT_EQ(top.budget->status, "available");
  const auto files = world.await(world.store.list(world.level(kContractId)));
  // The count is fatal as well: documents[0] is read below and would be out of range on an empty
  // list.
  ASSERT_EQ(files.documents.size(), 1u);
  EXPECT_EQ(files.documents[0].documentId, kAnnex);
  // A download names the version taken from the list, not just the document, and the worker it
  // belongs to.
  const auto bytes =
      world.await(world.store.download(world.orgId, *files.documents[0].currentVersion, kWorkerId));
  EXPECT_TRUE(bytes.bytes.starts_with("%PDF-"));
  EXPECT_EQ(bytes.safeFileName, "aneks-1.pdf");
}

// The demo employee's contract is a draft from the contract creator, attached as the contract page does:
// a PDF a reader opens, whose SHA-256 is the one its version states.
TEST(WorkerDocumentsArea, TheDemoContractOpensAsAPdfAndMatchesItsVersionsHash) {
  WorkerDocumentsAreaWorld world;
  const auto top = world.await(world.store.list(world.level()));
  // Points into top.documents, so top has to stay alive and unchanged for as long as contract is
  // used.
  const WorkerDocument* contract = nullptr;
  for (const WorkerDocument& document : top.documents) {
    if (document.documentId == kContract) contract = &document;
  }
  ASSERT_NE(contract, nullptr);
  ASSERT_TRUE(contract->currentVersion);
  EXPECT_EQ(contract->kind, WorkerDocumentKind::agreement);
  const auto file = world.await(world.store.download(world.orgId, *contract->currentVersion, kWorkerId));
  const std::string path = ::testing::TempDir() + "worker-demo-contract.pdf";
  {
    // Binary mode keeps the bytes as they came, since a translated line ending would change the
    // hash. The inner scope closes the stream, and so flushes it, before the command line tools
    // open the file.
    std::ofstream out(path, std::ios::binary);
    out << file.bytes;
  }
  // Returns what the command prints. When the pipe can't be opened the text is empty, and both
  // checks below then fail instead of passing unnoticed.
  const auto run = [](const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
  };
  // The error output is joined to the normal one, so a missing tool or an unreadable PDF shows its
  // message in the failure text.
  const std::string info = run("pdfinfo '" + path + "' 2>&1");
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // Skips the six characters of "Pages:" and the padding after them, then compares two characters.
  // Including the line end makes the match exact: one page gives "1\n", while twelve pages would
  // give "12" and fail.
  EXPECT_EQ(info.substr(info.find_first_not_of(' ', pages + 6), 2), "1\n") << info;
  const std::string sum = run("sha256sum '" + path + "'");
  // sha256sum prints 64 hex digits and then the file name, so only the first 64 characters are
  // compared with the hash the version states.
  EXPECT_EQ(sum.substr(0, 64), contract->currentVersion->sha256);
  std::remove(path.c_str());
}

TEST(WorkerDocumentsArea, APositionAndItsFilesAreStoredReplayedAndCharged) {
  WorkerDocumentsAreaWorld world;
  // Taken before the first upload, so that the counts and the budget below are compared with what
  // the demo data already holds.
  const auto before = world.await(world.store.list(world.level()));
  const std::string pdf = "%PDF-1.7 umowa zlecenie";
  const WorkerDocument position =
      world.await(world.store.upload(world.upload(pdf, "Umowa zlecenie (2027).pdf", 1)));
  // The title is the file name without its extension, with spaces and brackets kept. The file name
  // for downloads is stricter: the space and bracket before 2027 become one hyphen, and the
  // closing bracket another.
  EXPECT_EQ(position.title, "Umowa zlecenie (2027)");
  EXPECT_TRUE(position.isPosition());
  EXPECT_EQ(position.currentVersion->safeFileName, "Umowa-zlecenie-2027-.pdf");
  // The same request again is the same document, not a second one.
  EXPECT_EQ(world.await(world.store.upload(world.upload(pdf, "Umowa zlecenie (2027).pdf", 1))).documentId,
            position.documentId);
  // The first eight bytes are the PNG signature, which is what lets the stored type come out as
  // image/png. The text after it isn't image data.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "skan";
  const WorkerDocument file =
      world.await(world.store.upload(world.upload(png, "skan.png", 2, position.documentId)));
  EXPECT_EQ(file.parentDocumentId, position.documentId);
  EXPECT_EQ(file.currentVersion->mimeType, "image/png");
  const auto after = world.await(world.store.list(world.level()));
  // The list holds positions only, so it grows by one although two documents were stored; the PNG
  // appears in the list under its position instead.
  EXPECT_EQ(after.documents.size(), before.documents.size() + 1);
  // The PDF text has 23 bytes and the PNG 12, so the budget must grow by 35. The repeated first
  // request is part of this check: had the replay been charged, the growth would be 58.
  EXPECT_EQ(after.budget->retainedBytes,
            before.budget->retainedBytes + static_cast<std::int64_t>(pdf.size() + png.size()));
  EXPECT_EQ(world.await(world.store.list(world.level(position.documentId))).documents.size(), 1u);

  // A new version of an existing document needs both fields: the id says which document, and the
  // revision says which state of it the caller saw.
  worker_documents::WorkerDocumentUpload next = world.upload("%PDF-1.7 wersja 2", "umowa.pdf", 3);
  next.documentId = position.documentId;
  next.expectedRevision = position.revision;
  EXPECT_EQ(world.await(world.store.upload(next)).currentVersion->version, 2);
  // The revision is now stale, because the upload before raised it. The request id must change
  // too, otherwise the call would repeat request 3 and be answered as its replay instead of
  // reaching the revision check.
  next.requestId = requestIdOf(4);
  EXPECT_EQ(world.failure(world.store.upload(next)), "worker_documents.revision_conflict");
  // Two versions, the first file and its successor: the refused upload left nothing behind.
  EXPECT_EQ(
      world.await(world.store.get(std::nullopt, position.documentId, world.orgId, kWorkerId)).versions.size(),
      2u);

  // Each row breaks one rule: a type that isn't accepted, a PDF name over bytes that aren't a PDF,
  // and a parent that is itself a file, since files hang under positions only.
  const struct {
    const char* name;
    worker_documents::WorkerDocumentUpload upload;
    const char* failure;
  } refused[] = {
      {"a DXF", world.upload("0\nSECTION\n", "rzut.dxf", 5), "worker_documents.invalid_file"},
      {"not a PDF inside", world.upload("hello", "x.pdf", 6), "worker_documents.invalid_file"},
      {"a file under a file", world.upload(pdf, "y.pdf", 7, file.documentId),
       "worker_documents.invalid_input"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(world.failure(world.store.upload(c.upload)), c.failure);
  }
  // Lowered last, because from here on even a file that was accepted above is refused for the
  // budget.
  limitFileBudgets(*world.backend, 3);
  EXPECT_EQ(world.failure(world.store.upload(world.upload(pdf, "z.pdf", 8))),
            "worker_documents.quota_exceeded");
}

TEST(WorkerDocumentsArea, TheFaultModeIsCaughtByTheReceiptAndDownloadChecks) {
  // The callback is given a fault and returns two failure codes, the upload's first and the
  // download's second.
  expectFileFaultsCaught(
      [](DocumentFileFault fault) {
        // A new world for each call, so a fault set for one run can't reach the next.
        WorkerDocumentsAreaWorld world;
        // Listed before the fault is set, so the download has a version from an undisturbed reply
        // to ask for.
        const auto page = world.await(world.store.list(world.level()));
        setDocumentFileFault(*world.backend, fault);
        return std::pair{world.failure(world.store.upload(world.upload("%PDF-1.7 z", "z.pdf", 9))),
                         world.failure(world.store.download(
                             world.orgId, *page.documents.front().currentVersion, kWorkerId))};
      },
      "worker_documents.unconfirmed");
}

TEST(WorkerDocumentsArea, CommandsChangeTitleAndKindArchiveAndRestore) {
  WorkerDocumentsAreaWorld world;
  // The same command object is sent several times below with single fields changed, so each
  // refusal comes from the field that differs. The title has spaces around it to show that they
  // are trimmed before storing.
  worker_documents::WorkerDocumentCommand metadata{
      .command = "metadata",
      .documentId = kContractId,
      .expectedRevision = 1,
      .organizationId = world.orgId,
      .payload = kit::Json{{"title", " Umowa na czas nieokreślony "}, {"kind", "documentation"}},
      .requestId = requestIdOf(10),
      .workerId = kWorkerId};
  const WorkerDocument changed = world.await(world.store.command(metadata));
  EXPECT_EQ(changed.title, "Umowa na czas nieokreślony");
  EXPECT_EQ(changed.kind, WorkerDocumentKind::documentation);
  EXPECT_EQ(changed.revision, 2);
  // Read from the table and not from the reply, and kept as the state that a refused command must
  // leave as it is.
  const kit::Json stored = storedRow(*world.backend, "worker_documents", kContract);
  expectColumns(stored,
                {{"title", "Umowa na czas nieokreślony"}, {"kind", "documentation"}, {"revision", 2}});
  const kit::Json annexBefore = storedRow(*world.backend, "worker_documents", kAnnex);
  // A new request id with the old revision 1, while the row stands at 2. Reusing id 10 would ask
  // for a replay and not test the conflict.
  metadata.requestId = requestIdOf(11);
  metadata.payload = kit::Json{{"title", "Inna"}, {"kind", "agreement"}};
  EXPECT_EQ(world.failure(world.store.command(metadata)), "worker_documents.revision_conflict");
  EXPECT_EQ(storedRow(*world.backend, "worker_documents", kContract), stored) << "a stale change was stored";
  EXPECT_EQ(storedRow(*world.backend, "worker_documents", kAnnex), annexBefore) << "another document changed";
  // With the right revision, the blank title is the one thing left to refuse.
  metadata.expectedRevision = 2;
  metadata.requestId = requestIdOf(12);
  metadata.payload = kit::Json{{"title", "   "}, {"kind", "agreement"}};
  EXPECT_EQ(world.failure(world.store.command(metadata)), "worker_documents.invalid_input");
  // Still revision 2, which also shows that the two refused metadata commands didn't raise it.
  worker_documents::WorkerDocumentCommand archive{.command = "archive",
                                                  .documentId = kContractId,
                                                  .expectedRevision = 2,
                                                  .organizationId = world.orgId,
                                                  .payload = kit::Json::object(),
                                                  .requestId = requestIdOf(13),
                                                  .workerId = kWorkerId};
  EXPECT_TRUE(world.await(world.store.command(archive)).isArchived());
  for (const WorkerDocument& document : world.await(world.store.list(world.level())).documents)
    EXPECT_NE(document.documentId, kContract);
  worker_documents::WorkerDocumentListQuery withArchived = world.level();
  withArchived.includeArchived = true;
  // The archived contract and the other position, the same two the demo data starts with.
  EXPECT_EQ(world.await(world.store.list(withArchived)).documents.size(), 2u);
  archive.command = "restore";
  // Archiving raised the revision from 2 to 3, so the restore has to name 3.
  archive.expectedRevision = 3;
  archive.requestId = requestIdOf(14);
  EXPECT_FALSE(world.await(world.store.command(archive)).isArchived());
}

// Adds the organization and the worker to the parameters of one call. They are set last, so they
// replace members of the same name in extra.
kit::Json documentParams(kit::Json extra = kit::Json::object(), const char* worker = kWorker) {
  kit::JsonObjectBuilder params(extra);
  params.set("organization_id_input", demo::kOrganizationId);
  params.set("worker_id_input", worker);
  return params.build();
}

kit::Json listParams() {
  return documentParams(kit::Json{
      {"after_id_input", nullptr}, {"parent_document_id_input", nullptr}, {"include_archived_input", false}});
}

// Revision 1 is the one the demo contract starts with, so these commands fit a contract that no
// earlier command has changed. Only metadata carries fields; other commands send an empty object.
kit::Json commandParams(const char* command, int request, const char* worker = kWorker) {
  return documentParams(kit::Json{{"document_id_input", kContract},
                                  {"expected_revision_input", 1},
                                  {"request_id_input", requestIdOf(request)},
                                  {"command_input", command},
                                  {"payload_input", std::string(command) == "metadata"
                                                        ? kit::Json{{"title", "Umowa"}, {"kind", "agreement"}}
                                                        : kit::Json::object()}},
                        worker);
}

// Ties the shared upload and download cases to this area: its function, its operation and worker
// headers, the worker and document kind to send, and the source of request ids.
const DocumentFunction kWorkerDocuments{
    "worker-documents", "x-document-operation", "x-worker-id", kWorker, "agreement", requestIdOf};

// The keys are the member's whole set of "technicians." rights, so an empty list stands for a
// member with none of them.
void grantWorkforceMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberOnly(backend, "technicians.", keys, 980);
}

TEST(WorkerDocumentsArea, OnlyStaffWithTheRightReachTheDocumentsAndTheirBytes) {
  // The same version id serves two cases: the portal customer gets 403 and the owner 404, so a
  // caller without the right doesn't learn whether a version exists.
  const kit::Json download{{"versionId", "00000000-0000-4000-8000-000000000000"}};
  // The last text is the expected outcome: "none" for a call that succeeds, a database code for an
  // RPC, an HTTP status for a file function. An anonymous caller fails on sign-in with PGRST301, a
  // signed-in one without the right with 42501, and the owner with 22023 when the worker is
  // archived.
  expectCalls({
      {"the list: anonymous", "anonymous", "list_my_worker_document_position_files", listParams(),
       "PGRST301"},
      {"the list: a stranger", "stranger", "list_my_worker_document_position_files", listParams(), "42501"},
      {"the list: the portal customer", "portal", "list_my_worker_document_position_files", listParams(),
       "42501"},
      {"the list: the owner", "owner", "list_my_worker_document_position_files", listParams(), "none"},
      {"the list: another organization", "owner", "list_my_worker_document_position_files",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId}, {"worker_id_input", kWorker}},
       "42501"},
      {"a document: the portal customer", "portal", "get_my_worker_document",
       documentParams(kit::Json{{"document_id_input", kContract}}), "42501"},
      {"a command: the portal customer", "portal", "apply_my_worker_document_command",
       commandParams("archive", 1), "42501"},
      {"a command: the owner", "owner", "apply_my_worker_document_command", commandParams("archive", 2),
       "none"},
      {"a command: an archived worker", "owner", "apply_my_worker_document_command",
       commandParams("archive", 3, kArchivedWorker), "22023"},
      documentUploadCase(kWorkerDocuments, "an upload: anonymous", "anonymous", "http 401"),
      documentUploadCase(kWorkerDocuments, "an upload: the portal customer", "portal", "http 403"),
      documentUploadCase(kWorkerDocuments, "an upload: the owner", "owner", "none"),
      documentUploadCase(kWorkerDocuments, "an upload: an archived worker", "owner", "http 400",
                         documentUploadHeaders(kWorkerDocuments, kArchivedWorker)),
      {"a download: the portal customer", "portal", "worker-documents", download, "http 403", true,
       documentDownloadHeaders(kWorkerDocuments)},
      {"a download: no such version", "owner", "worker-documents", download, "http 404", true,
       documentDownloadHeaders(kWorkerDocuments)},
  });
  // The three groups of rights build on each other: viewing alone opens the list but neither
  // metadata nor uploads.
  expectCalls(
      {
          {"the list: with technicians.view", "member", "list_my_worker_document_position_files",
           listParams(), "none"},
          {"metadata: without technicians.manage", "member", "apply_my_worker_document_command",
           commandParams("metadata", 4), "42501"},
          documentUploadCase(kWorkerDocuments, "an upload: without technicians.manage", "member", "http 403"),
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantWorkforceMember(backend, {"technicians.view"});
      });
  // The counterpart of the group above: the same member and the same call, refused once the right
  // is gone.
  expectCalls({{"the list: without technicians.view", "member", "list_my_worker_document_position_files",
                listParams(), "42501"}},
              [](kit::backend::testing::FakeBackend& backend) { grantWorkforceMember(backend, {}); });
  // Managing covers metadata and uploads but not archiving, which has a right of its own.
  expectCalls(
      {
          {"metadata: with technicians.manage", "member", "apply_my_worker_document_command",
           commandParams("metadata", 5), "none"},
          documentUploadCase(kWorkerDocuments, "an upload: with technicians.manage", "member", "none"),
          {"archiving: without technicians.archive", "member", "apply_my_worker_document_command",
           commandParams("archive", 6), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantWorkforceMember(backend, {"technicians.view", "technicians.manage"});
      });
  // The same archive command as in the group before, now accepted, so the added right alone makes
  // the difference.
  expectCalls(
      {{"archiving: with technicians.archive", "member", "apply_my_worker_document_command",
        commandParams("archive", 7), "none"}},
      [](kit::backend::testing::FakeBackend& backend) {
        grantWorkforceMember(backend, {"technicians.view", "technicians.manage", "technicians.archive"});
      });
}

}  // namespace
}  // namespace worker_documents_area_test

}  // namespace talvaris::localbackend
