// WorkerDocumentsSection: the documents and photos on one worker's file, one level at a time: the
// positions page by page with their current versions, or the files of one open position. Adds a new
// position from several picked files (the first becomes the position, the others its files), files into an
// open position, and new versions; each file is read from its stream with a hard stop at its announced
// size. Downloads verified versions through the save dialog, shows a document's version history, edits its
// title and kind in the metadata dialog, archives and restores, and shows the organization's storage
// budget. One write at a time: a write whose outcome is unconfirmed stays pending (a batch resumes at the
// file that failed, with its bytes and request id) until "retryWrite" resends it or the context changes.
// An archived worker (`workerActive` false) or an archived open position leaves it read-only. The section
// shows nothing while its scope is not current.
//
//   make<WorkerDocumentsSection>(WorkerDocumentsSectionOptions{.scope = scope, .workerId = id,
//                                                              .workerActive = worker.active});
#pragma once

#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents {

struct WorkerDocumentsSectionOptions {
  projects::ProjectScope scope{};
  workforce::WorkerId workerId;
  bool workerActive = false;
  WorkerDocumentKind defaultKind = WorkerDocumentKind::agreement;
};

class WorkerDocumentsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkerDocumentsSection(WorkerDocumentsSectionOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkerDocumentsSectionOptions options;
};

}  // namespace talvaris::worker_documents
