// The store fault matrix: each fault injected on the store's request, the call run to its end, and the
// outcome checked against the table.
#include "src/repositories/testing/store_fault_matrix.h"

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris::testing {
namespace {

using kit::backend::testing::InjectedFailure;

// For each fault the matrix injects a failure on one method and path of the fake backend, starts
// the store call, runs it to its end and checks the result against the outcome listed for that
// fault. Tables usually come from passThroughFaults, with single rows replaced by withOutcomes.
// Injection and check share the code returned here, so both sides agree on what an unchanged
// backend error looks like. All calls of a run use the same StoreTestWorld, and each case is
// therefore drained before the next one begins.
const char* injectedCode(StoreFault fault) {
  switch (fault) {
    case StoreFault::insufficientPrivilege:
      return "42501";
    case StoreFault::jwtExpired:
      return "PGRST301";
    case StoreFault::serializationFailure:
      return "40001";
    case StoreFault::invalidParameter:
      return "22023";
    default:
      return "";
  }
}

InjectedFailure injectionFor(StoreFault fault, const StoreCall& call) {
  switch (fault) {
    case StoreFault::timeout:
      return InjectedFailure::timeout();
    case StoreFault::serverError:
      return InjectedFailure::httpStatus(503, "<html><body>503 Service Unavailable</body></html>");
    case StoreFault::malformedJson:
      // Status 200 with a body cut off in the middle: the failure has to come from parsing, not
      // from the HTTP status.
      return InjectedFailure::httpStatus(200, "[{\"id\": \"row-1\", ");
    case StoreFault::otherOrganizationRow:
      return InjectedFailure::httpStatus(200, kit::json::compact(call.foreignReply));
    default:
      // passesUnchanged compares this message word for word, so the two texts must change
      // together.
      return InjectedFailure::postgres(injectedCode(fault), "refused by the fault matrix");
  }
}

std::size_t matchingCalls(const kit::backend::testing::FakeBackend& fake, const StoreCall& call) {
  return fake.callsTo(call.method, call.path).size();
}

}  // namespace

const char* storeFaultName(StoreFault fault) {
  switch (fault) {
    case StoreFault::timeout:
      return "time-out";
    case StoreFault::serverError:
      return "5xx";
    case StoreFault::malformedJson:
      return "malformed JSON";
    case StoreFault::otherOrganizationRow:
      return "row of another organization";
    case StoreFault::insufficientPrivilege:
      return "42501";
    case StoreFault::jwtExpired:
      return "PGRST301";
    case StoreFault::serializationFailure:
      return "40001";
    case StoreFault::invalidParameter:
      return "22023";
  }
  // The switch has no default, which lets compilers warn when a new fault gets no name; this line
  // is reached only by a value outside the enumerators.
  return "unknown fault";
}

const std::vector<StoreFault>& allStoreFaults() {
  // passThroughFaults builds its rows from this list, so a fault that is not added here is left
  // out of those tables.
  static const std::vector<StoreFault> faults = {StoreFault::timeout,
                                                 StoreFault::serverError,
                                                 StoreFault::malformedJson,
                                                 StoreFault::otherOrganizationRow,
                                                 StoreFault::insufficientPrivilege,
                                                 StoreFault::jwtExpired,
                                                 StoreFault::serializationFailure,
                                                 StoreFault::invalidParameter};
  return faults;
}

FaultOutcome FaultOutcome::succeeds() {
  // The function is there only to fill the slot: check() settles an expected success before it
  // would call it.
  return FaultOutcome(true, [](std::exception_ptr, StoreFault) { return ::testing::AssertionSuccess(); });
}

FaultOutcome FaultOutcome::passesUnchanged() {
  // Rethrowing lets the catch clauses sort the error by type. A time-out must arrive as an HTTP
  // error of kind totalTimeout, a 503 is recognised by its status alone, and the remaining
  // injected errors must keep both code and message.
  return FaultOutcome(false, [](std::exception_ptr error, StoreFault fault) -> ::testing::AssertionResult {
    try {
      std::rethrow_exception(error);
    } catch (const kit::http::HttpError& e) {
      if (fault == StoreFault::timeout && e.kind() == kit::http::HttpErrorKind::totalTimeout) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "HTTP error: " << e.what();
    } catch (const kit::backend::BackendError& e) {
      if (fault == StoreFault::serverError && e.status() == 503) return ::testing::AssertionSuccess();
      if (e.code() == injectedCode(fault) && e.message() == "refused by the fault matrix") {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure()
             << "backend error " << e.code() << " (" << e.status() << "): " << e.message();
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "another error kind: " << e.what();
    }
  });
}

FaultOutcome FaultOutcome::formatError() {
  return FaultOutcome(false, [](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    try {
      std::rethrow_exception(error);
    } catch (const kit::FormatError&) {
      return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "not a format error: " << e.what();
    }
  });
}

::testing::AssertionResult FaultOutcome::check(std::exception_ptr error, StoreFault fault) const {
  if (success_) {
    if (!error) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected success, got: " << kit::describeException(error);
  }
  // This test must come before check_, because rethrowing a null exception_ptr is undefined
  // behaviour.
  if (!error) return ::testing::AssertionFailure() << "expected a failure, the call succeeded";
  return check_(error, fault);
}

// Gives one row per fault in the order of allStoreFaults: malformed JSON ends in a format error,
// the foreign row in the caller's outcome, and the other six pass unchanged.
std::vector<StoreFaultCase> passThroughFaults(FaultOutcome otherOrganization) {
  std::vector<StoreFaultCase> table;
  for (StoreFault fault : allStoreFaults()) {
    if (fault == StoreFault::malformedJson) {
      table.push_back({fault, FaultOutcome::formatError()});
    } else if (fault == StoreFault::otherOrganizationRow) {
      table.push_back({fault, otherOrganization});
    } else {
      table.push_back({fault, FaultOutcome::passesUnchanged()});
    }
  }
  return table;
}

// Both tables are taken by value, so the caller's copies stay as they were. A change replaces the
// row of the same fault in place, keeping the order, or is appended if there is none; of two
// changes for one fault the later wins.
std::vector<StoreFaultCase> withOutcomes(std::vector<StoreFaultCase> table,
                                         std::vector<StoreFaultCase> changes) {
  for (StoreFaultCase& change : changes) {
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const StoreFaultCase& c) { return c.fault == change.fault; });
    if (it == table.end()) {
      table.push_back(std::move(change));
    } else {
      *it = std::move(change);
    }
  }
  return table;
}

// An empty text stands for no error, so tests can compare one string for success and failure
// alike. A KernelArgumentError has its own clause so that the argument's name leads the text.
std::string failureText(std::exception_ptr error) {
  if (!error) return "";
  try {
    std::rethrow_exception(error);
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + ": " + e.message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

StoreTestWorld::StoreTestWorld() : fake(std::make_shared<kit::backend::testing::FakeBackend>()) {
  kit::backend::Config config = fake->config();
  // Automatic refresh is off so that the client sends no token requests of its own during a test.
  config.auth.autoRefreshToken = false;
  // passesUnchanged expects the time-out fault to end as totalTimeout, so the client needs a total
  // limit.
  config.httpOptions.totalTimeout = std::chrono::seconds(10);
  client = kit::backend::Client::create(config, fake);
}

StoreTestWorld::~StoreTestWorld() = default;

void runStoreFaultMatrix(StoreTestWorld& world, const StoreCall& call,
                         const std::vector<StoreFaultCase>& cases) {
  ASSERT_TRUE(call.call) << "the store call is missing";
  for (const StoreFaultCase& c : cases) {
    SCOPED_TRACE(std::string("fault: ") + storeFaultName(c.fault));
    if (c.fault == StoreFault::otherOrganizationRow && call.foreignReply.isNull()) {
      ADD_FAILURE() << "the call gives no foreignReply for this case";
      // Only this case is given up; the rest of the table still runs.
      continue;
    }
    // The snapshot and the call count are taken before the injection and the call, as both are
    // compared with the state afterwards.
    const std::string before = call.published ? call.published() : std::string();
    const std::size_t callsBefore = matchingCalls(*world.fake, call);
    world.fake->inject(call.method, call.path, injectionFor(c.fault, call));
    kit::Future<void> future = call.call();
    world.settle(future);
    // An assertion, not an expectation: hasError() and error() below make sense only for a settled
    // future.
    ASSERT_TRUE(future.isReady()) << "the call did not settle";
    // Without a matching request the injected failure was never met and the case would prove
    // nothing. More than one is allowed, so a call may retry.
    EXPECT_GT(matchingCalls(*world.fake, call), callsBefore)
        << "no " << call.method << " " << call.path << " was sent";
    // Held-back replies are let go and the loop is emptied before the checks, so that a late
    // effect shows in the published comparison and does not run into the next case.
    world.fake->releasePending();
    world.loop.runUntilIdle();
    const std::exception_ptr error = future.hasError() ? future.error() : nullptr;
    EXPECT_TRUE(c.outcome.check(error, c.fault));
    // Only calls expected to fail must leave the published text alone; a successful one may change
    // it.
    if (call.published && !c.outcome.expectsSuccess()) {
      EXPECT_EQ(call.published(), before) << "a failed call changed what is published";
    }
  }
}

}  // namespace talvaris::testing
