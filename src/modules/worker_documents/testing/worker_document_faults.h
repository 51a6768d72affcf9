// Test-only: what the worker document store's callers meet under the shared fault matrix: a failure with
// one of the store's codes, and the table of the "worker-documents" function's faults (it names no code of
// its own for a refusal, so every one is unconfirmed).
//
//   runStoreFaultMatrix(world, call, uploadFunctionFaults(FaultOutcome::formatError(), otherOrganization));
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src/backend_adapters/testing/document_store_cases.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents::testing {

inline talvaris::testing::FaultOutcome failsWithDocumentCode(std::string code) {
  return talvaris::testing::failsWithCode<WorkerDocumentFailure>(std::move(code));
}

inline std::vector<talvaris::testing::StoreFaultCase> uploadFunctionFaults(
    talvaris::testing::FaultOutcome malformed, talvaris::testing::FaultOutcome otherOrganization) {
  return talvaris::testing::documentFunctionFaults<WorkerDocumentFailure>(
      "worker_documents", std::move(malformed), std::move(otherOrganization));
}

}  // namespace talvaris::worker_documents::testing
