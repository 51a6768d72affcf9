// Test-only: what the worker document store's callers meet under the shared fault matrix: a failure with
// one of the store's codes, and the table of the "worker-documents" function's faults (it names no code of
// its own for a refusal, so every one is unconfirmed).
//
//   runStoreFaultMatrix(world, call, uploadFunctionFaults(FaultOutcome::formatError(), otherOrganization));
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents::testing {

inline talvaris::testing::FaultOutcome failsWithDocumentCode(std::string code) {
  return talvaris::testing::FaultOutcome::matches(
      [code](std::exception_ptr error, talvaris::testing::StoreFault) -> ::testing::AssertionResult {
        try {
          std::rethrow_exception(error);
        } catch (const WorkerDocumentFailure& failure) {
          if (failure.code() == code) return ::testing::AssertionSuccess();
          return ::testing::AssertionFailure() << "code " << failure.code() << ", expected " << code;
        } catch (const std::exception& e) {
          return ::testing::AssertionFailure() << "another error: " << e.what();
        }
      });
}

inline std::vector<talvaris::testing::StoreFaultCase> uploadFunctionFaults(
    talvaris::testing::FaultOutcome malformed, talvaris::testing::FaultOutcome otherOrganization) {
  using talvaris::testing::StoreFault;
  return talvaris::testing::withOutcomes(
      talvaris::testing::everyFault(failsWithDocumentCode("worker_documents.unconfirmed")),
      {{StoreFault::malformedJson, std::move(malformed)},
       {StoreFault::otherOrganizationRow, std::move(otherOrganization)}});
}

}  // namespace talvaris::worker_documents::testing
