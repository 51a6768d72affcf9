// The typed ids the worker documents module owns, in the form of src/core/ids.h: checked once where their
// text enters (a reply) and passed on as they are. The worker is the workforce module's workforce::WorkerId.
//
//   const std::optional<talvaris::worker_documents::WorkerDocumentId> document =
//   talvaris::worker_documents::WorkerDocumentId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::worker_documents {

struct WorkerDocumentIdTag;

// One document (a position or a file under it) filed under a worker.
using WorkerDocumentId = TypedId<WorkerDocumentIdTag>;

}  // namespace talvaris::worker_documents
