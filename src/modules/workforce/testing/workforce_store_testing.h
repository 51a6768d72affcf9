// Test-only: what the workforce store tests share: the parameters of the last call to an RPC, a
// settled future's failure as text ("failure <code>" or the message) and the fault-matrix outcome of a
// WorkforceFailure code.
//
//   EXPECT_EQ(settledOutcome(world, store.self(kOrg)), "failure workforce.access_denied");
#pragma once

#include <exception>
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/workforce/model/workforce_failure.h"

namespace talvaris::workforce::testing {

inline kit::Json lastParams(const talvaris::testing::StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  if (calls.empty()) return kit::Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

inline std::string failureOf(std::exception_ptr error) {
  if (!error) return "";
  try {
    std::rethrow_exception(error);
  } catch (const WorkforceFailure& failure) {
    return "failure " + failure.code();
  } catch (const std::exception& e) {
    return e.what();
  }
}

template <class T>
std::string settledOutcome(talvaris::testing::StoreTestWorld& world, const kit::Future<T>& future) {
  world.settle(future);
  return future.hasError() ? failureOf(future.error()) : "";
}

inline talvaris::testing::FaultOutcome failsWithWorkforceCode(std::string code) {
  return talvaris::testing::FaultOutcome::matches(
      [code](std::exception_ptr error, talvaris::testing::StoreFault) -> ::testing::AssertionResult {
        if (failureOf(error) == "failure " + code) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << failureOf(error) << ", expected " << code;
      });
}

}  // namespace talvaris::workforce::testing
