// Test-only: valid worker document JSON of the workforce test organization, and a scripted store.
//
//   kit::Json position = talvaris::worker_documents::testing::workerDocumentJson(1);
//   kit::Json file = workerDocumentJson(2, kOrg, 1, documentUuidOf(1));   // filed under position 1
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/document_json.h"
#include "src/modules/worker_documents/data/worker_document_store.h"
#include "src/modules/workforce/testing/workforce_json.h"

namespace talvaris::worker_documents::testing {

using talvaris::testing::availableBudget;
using talvaris::testing::withMember;
using talvaris::testing::withoutMember;
using workforce::testing::kOrg;
using workforce::testing::kOtherOrg;
using workforce::testing::orgIdOf;
using workforce::testing::workerIdOf;
using workforce::testing::workerUuidOf;

// The prefix differs from the one in versionUuidOf, so a test that takes a version's id for a
// document's id does not match by accident.
inline std::string documentUuidOf(int n) {
  return talvaris::testing::numberedUuid("c0d0e0f0-2b3c-4d4e-8f50-", n);
}
// Goes through the same text as the JSON of document n, so the typed id can be compared with a
// parsed documentId.
inline WorkerDocumentId documentIdOf(int n) {
  return WorkerDocumentId::require(documentUuidOf(n));
}
inline std::string versionUuidOf(int n) {
  return talvaris::testing::numberedUuid("f1e2d3c4-2b3c-4d4e-9f50-", n);
}

// n serves twice: it picks the version's id and is passed on as its number. The order of
// parameters here (bytes, mime, state, name) is not the order documentVersionJson takes (bytes,
// name, mime, state). All are strings, so a swapped pair would still compile.
inline kit::Json versionJson(int n, const std::string& bytes = "umowa bytes",
                             const char* mime = "application/pdf", const char* state = "verified",
                             const char* name = "umowa.pdf") {
  return talvaris::testing::documentVersionJson(versionUuidOf(n), n, bytes, name, mime, state);
}

// Document n on the file of worker `worker` of `org`, revision 2, version 1 of "umowa bytes".
inline kit::Json workerDocumentJson(int n, const std::string& org = kOrg, int worker = 1,
                                    std::optional<std::string> parent = std::nullopt) {
  // An absent parent is written as an explicit null, so the key is there in both cases. The
  // current version is versionJson(1) whatever n is: documents 2 and 3 both carry versionUuidOf(1)
  // and the same bytes. A test that needs distinct versions has to replace currentVersion with
  // withMember, after this call.
  return kit::Json{{"documentId", documentUuidOf(n)},
                   {"organizationId", org},
                   {"workerId", workerUuidOf(worker)},
                   {"title", "Umowa " + std::to_string(n)},
                   {"revision", 2},
                   {"kind", "agreement"},
                   {"createdAt", "2026-11-30T10:00:00Z"},
                   {"updatedAt", "2026-11-30T10:00:05Z"},
                   {"archivedAt", nullptr},
                   {"parentDocumentId", parent ? kit::Json(*parent) : kit::Json(nullptr)},
                   {"currentVersion", versionJson(1)}};
}

// The page belongs to kOrg and worker 1 whatever documents it is given, so a document of another
// worker or organization makes a page that contradicts itself. The parent is not derived from the
// documents either: for the files of a position the caller passes its id here as well as in each
// document.
inline kit::Json workerPageJson(std::vector<kit::Json> documents, kit::Json cursor = nullptr,
                                kit::Json budget = availableBudget(), kit::Json parent = nullptr) {
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", kOrg},
                   {"workerId", workerUuidOf(1)},
                   {"parentDocumentId", std::move(parent)},
                   {"documents", kit::Json::array(std::move(documents))},
                   {"nextCursor", std::move(cursor)},
                   {"budget", std::move(budget)}};
}

// Built through fromJson and not field by field, so the model passes the same parsing as a stored
// answer.
inline WorkerDocument workerDocumentOf(int n, std::optional<std::string> parent = std::nullopt) {
  return WorkerDocument::fromJson(workerDocumentJson(n, kOrg, 1, std::move(parent)));
}

// A store whose answers a test sets per call, and which records what it was asked.
class ScriptedWorkerDocumentStore final : public WorkerDocumentStore {
 public:
  // A test sets the handler of each call it expects. Calling an unset one throws
  // std::bad_function_call straight from the store method, not through the returned future.
  std::function<kit::Future<WorkerDocumentPage>(const WorkerDocumentListQuery&)> onList;
  std::function<kit::Future<WorkerDocumentDetail>(std::optional<std::int64_t>, const WorkerDocumentId&)>
      onGet;
  std::function<kit::Future<WorkerDocument>(const WorkerDocumentCommand&)> onCommand;
  std::function<kit::Future<WorkerDocument>(const WorkerDocumentUpload&)> onUpload;
  std::function<kit::Future<WorkerDocumentDownload>(const WorkerDocumentVersion&)> onDownload;
  // Requests in the order they came, stored before the handler runs, so a request whose handler
  // throws is recorded too. There is no list for get.
  std::vector<WorkerDocumentListQuery> lists;
  std::vector<WorkerDocumentCommand> commands;
  std::vector<WorkerDocumentUpload> uploads;
  std::vector<WorkerDocumentVersion> downloads;

  kit::Future<WorkerDocumentPage> list(WorkerDocumentListQuery query) override {
    lists.push_back(query);
    return onList(query);
  }
  // Leaves no record, and the handler does not see the organization or the worker. A test that
  // counts these calls must do so in onGet.
  kit::Future<WorkerDocumentDetail> get(std::optional<std::int64_t> afterVersion, WorkerDocumentId documentId,
                                        OrganizationId, workforce::WorkerId) override {
    return onGet(afterVersion, documentId);
  }
  kit::Future<WorkerDocument> command(WorkerDocumentCommand command) override {
    commands.push_back(command);
    return onCommand(command);
  }
  kit::Future<WorkerDocument> upload(WorkerDocumentUpload upload) override {
    uploads.push_back(upload);
    return onUpload(upload);
  }
  // Only the version reaches the record and the handler. The organization and the worker are
  // dropped, so a test cannot check them through this class.
  kit::Future<WorkerDocumentDownload> download(OrganizationId, WorkerDocumentVersion version,
                                               workforce::WorkerId) override {
    downloads.push_back(version);
    return onDownload(version);
  }
};

}  // namespace talvaris::worker_documents::testing
