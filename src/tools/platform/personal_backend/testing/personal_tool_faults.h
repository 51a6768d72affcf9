// The fault matrix's outcomes for the calls of the personal tools adapter: a failure reaches the tool as the
// code personalToolFailureCode gives it, and the two tables those calls share: the RPCs of tool operations
// and results, and the edge functions' replies (the result files).
//
//   talvaris::testing::runStoreFaultMatrix(world, call, talvaris::testing::personalToolRpcFaults());
#pragma once

#include <string>
#include <vector>

#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

namespace talvaris::testing {

// The call fails with exactly this code.
inline FaultOutcome personalToolFailure(std::string code) {
  return FaultOutcome::matches([code](std::exception_ptr error, StoreFault) {
    const std::string got = personalToolFailureCode(error);
    if (got == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "code " << got;
  });
}

inline std::vector<StoreFaultCase> personalToolRpcFaults() {
  return {{StoreFault::timeout, personalToolFailure("tool.service.timeout")},
          {StoreFault::serverError, personalToolFailure("tool.service.unavailable")},
          {StoreFault::malformedJson, personalToolFailure("tool.service.unavailable")},
          {StoreFault::insufficientPrivilege, personalToolFailure("tool.capability.access_required")},
          {StoreFault::jwtExpired, personalToolFailure("tool.service.unavailable")},
          {StoreFault::serializationFailure, personalToolFailure("tool.draft.revision_conflict")},
          {StoreFault::invalidParameter, personalToolFailure("tool.service.unavailable")}};
}

// An edge function's refusals by its status and code; a body that is no JSON gives `unreadable`.
inline std::vector<StoreFaultCase> personalToolFunctionFaults(const std::string& unreadable) {
  return {{StoreFault::timeout, personalToolFailure("tool.service.timeout")},
          {StoreFault::serverError, personalToolFailure("tool.service.unavailable")},
          {StoreFault::malformedJson, personalToolFailure(unreadable)},
          {StoreFault::insufficientPrivilege, personalToolFailure("tool.capability.access_required")},
          {StoreFault::jwtExpired, personalToolFailure("tool.unavailable.session")},
          {StoreFault::serializationFailure, personalToolFailure("tool.service.unavailable")},
          {StoreFault::invalidParameter, personalToolFailure("tool.service.unavailable")}};
}

}  // namespace talvaris::testing
