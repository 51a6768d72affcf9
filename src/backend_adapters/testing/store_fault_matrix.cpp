// The store fault matrix: each fault injected on the store's request, the call run to its end, and the
// outcome checked against the table.
#include "src/backend_adapters/testing/store_fault_matrix.h"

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

// Gives the code a refusal carries over REST, RPC and edge functions, and the empty string for the
// other four faults. isRefusal relies on that empty string, so a new refusal needs its code here
// to be recognised as one.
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

// A refusal as storage answers it: its error word and status.
struct ServiceRefusal {
  const char* word;
  int status;
};

// The default stands for invalidParameter. It would also answer for a time-out or a 5xx, so
// callers first settle that the fault is a refusal: injectionFor by its switch, passesUnchanged by
// testing isRefusal before it reads the word.
ServiceRefusal storageRefusal(StoreFault fault) {
  switch (fault) {
    case StoreFault::insufficientPrivilege:
      return {"Unauthorized", 403};
    case StoreFault::jwtExpired:
      return {"InvalidJWT", 400};
    case StoreFault::serializationFailure:
      return {"SlowDown", 503};
    default:
      return {"InvalidRequest", 400};
  }
}

// A refusal as the authentication service answers it: its error code and status.
ServiceRefusal authRefusal(StoreFault fault) {
  // Two refusals share status 403 here, so only the word tells insufficientPrivilege from
  // jwtExpired. That is why passesUnchanged compares the word as well as the status.
  switch (fault) {
    case StoreFault::insufficientPrivilege:
      return {"insufficient_aal", 403};
    case StoreFault::jwtExpired:
      return {"bad_jwt", 403};
    case StoreFault::serializationFailure:
      return {"over_request_rate_limit", 429};
    default:
      return {"validation_failed", 422};
  }
}

// Sent in each refusal body and compared again in passesUnchanged for backend and authentication
// errors, so a store that rewords the message fails the case.
constexpr const char* kRefusalMessage = "refused by the fault matrix";

// Storage carries its status as a string and authentication as a number: jwtExpired becomes
// "statusCode": "400" with "InvalidJWT" on storage, but "code": 403 with "bad_jwt" on
// authentication. REST and function calls share the last return.
InjectedFailure refusalFor(StoreFault fault, StoreChannel channel) {
  if (channel == StoreChannel::storage) {
    const ServiceRefusal refusal = storageRefusal(fault);
    return InjectedFailure::httpStatus(
        refusal.status, kit::json::compact(kit::Json{{"statusCode", std::to_string(refusal.status)},
                                                     {"error", refusal.word},
                                                     {"message", kRefusalMessage}}));
  }
  if (channel == StoreChannel::auth) {
    const ServiceRefusal refusal = authRefusal(fault);
    return InjectedFailure::httpStatus(
        refusal.status,
        kit::json::compact(
            kit::Json{{"code", refusal.status}, {"error_code", refusal.word}, {"msg", kRefusalMessage}}));
  }
  // PostgREST's {code, message, details, hint}; an edge function answers its refusals with {code, message}.
  return InjectedFailure::postgres(injectedCode(fault), kRefusalMessage);
}

// The first four faults look the same on every channel. Only the refusals, which reach the
// default, depend on the call's path.
InjectedFailure injectionFor(StoreFault fault, const StoreCall& call) {
  switch (fault) {
    case StoreFault::timeout:
      return InjectedFailure::timeout();
    case StoreFault::serverError:
      // The body is HTML, so it offers no JSON error code to read; passesUnchanged therefore
      // expects the status itself, as the text "503", for a BackendError's code.
      return InjectedFailure::httpStatus(503, "<html><body>503 Service Unavailable</body></html>");
    case StoreFault::malformedJson:
      // The status is a success and the text breaks off inside an object, so the failure has to
      // come from parsing the body and not from the status.
      return InjectedFailure::httpStatus(200, "[{\"id\": \"row-1\", ");
    case StoreFault::otherOrganizationRow:
      return InjectedFailure::httpStatus(200, kit::json::compact(call.foreignReply));
    default:
      return refusalFor(fault, storeChannelOf(call.path));
  }
}

bool isRefusal(StoreFault fault) {
  return injectedCode(fault)[0] != '\0';
}

std::size_t matchingCalls(const kit::backend::testing::FakeBackend& fake, const StoreCall& call) {
  return fake.callsTo(call.method, call.path).size();
}

}  // namespace

// rfind with position 0 can match only at the start, so this is a prefix test.
// "/storage/v1/object/" gives storage, while "/rest/v1/rpc/x" matches no prefix and falls through
// to rest.
StoreChannel storeChannelOf(const std::string& path) {
  if (path.rfind("/functions/v1/", 0) == 0) return StoreChannel::function;
  if (path.rfind("/storage/v1/", 0) == 0) return StoreChannel::storage;
  if (path.rfind("/auth/v1/", 0) == 0) return StoreChannel::auth;
  return StoreChannel::rest;
}

const char* storeFaultName(StoreFault fault) {
  // There is no default, which lets a compiler warn when a new enumerator has no name. The return
  // after the switch serves only values outside the enumeration.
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
  return "unknown fault";
}

const std::vector<StoreFault>& allStoreFaults() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. passThroughFaults and everyFault loop over this list, so a fault left out of it is
  // missing from their tables too.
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
  // Success with an empty check is the pair by which check() recognises this outcome; answers()
  // also expects success but brings a check.
  return FaultOutcome(true, nullptr);
}

FaultOutcome FaultOutcome::passesUnchanged() {
  // Rethrowing lets the handlers sort the error by its type, with std::exception last so that it
  // takes only what the others left. No branch accepts malformedJson or otherOrganizationRow,
  // which is why passThroughFaults gives those two other outcomes.
  return FaultOutcome(false, [](std::exception_ptr error, StoreFault fault) -> ::testing::AssertionResult {
    try {
      std::rethrow_exception(error);
    } catch (const kit::http::HttpError& e) {
      // Another kind of HTTP error fails even under the time-out fault.
      if (fault == StoreFault::timeout && e.kind() == kit::http::HttpErrorKind::totalTimeout) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "HTTP error: " << e.what();
    } catch (const kit::backend::BackendError& e) {
      if (fault == StoreFault::serverError && e.status() == 503 && e.code() == "503") {
        return ::testing::AssertionSuccess();
      }
      // REST and RPC carry PostgREST's code, storage its error word.
      if (isRefusal(fault) && e.message() == kRefusalMessage &&
          (e.code() == injectedCode(fault) || e.code() == storageRefusal(fault).word)) {
        // The check is not told the channel, so either code passes: for jwtExpired, "PGRST301" or
        // "InvalidJWT".
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure()
             << "backend error " << e.code() << " (" << e.status() << "): " << e.message();
    } catch (const kit::backend::FunctionError& e) {
      if (fault == StoreFault::serverError && e.status() == 503) return ::testing::AssertionSuccess();
      // The details may be something other than an object, or lack a code. The pointer stays null
      // then, and the tests below run in order so that asString is reached only for a string.
      const kit::Json* code = e.details().isObject() ? e.details().find("code") : nullptr;
      if (isRefusal(fault) && code != nullptr && code->isString() &&
          code->asString() == injectedCode(fault)) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "function error " << e.status() << ": " << e.body();
    } catch (const kit::backend::AuthError& e) {
      if (fault == StoreFault::serverError && e.status() == 503) return ::testing::AssertionSuccess();
      if (isRefusal(fault) && e.code() == authRefusal(fault).word &&
          e.status() == authRefusal(fault).status && e.message() == kRefusalMessage) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "auth error " << e.code() << ": " << e.message();
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "another error kind: " << e.what();
    }
  });
}

FaultOutcome FaultOutcome::answers(std::string answer) {
  // The answer arrives as an exception: answered() completes its future with a StoreAnswer even
  // when the call succeeded. A real failure lands in the second handler and is reported with its
  // own text.
  return FaultOutcome(true, [answer](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    try {
      std::rethrow_exception(error);
    } catch (const StoreAnswer& given) {
      if (answer == given.what()) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure()
             << "answered \"" << given.what() << "\", expected \"" << answer << "\"";
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "expected the answer \"" << answer << "\", got: " << e.what();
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
  if (success_ && !check_) {  // succeeds(): no error, or any described answer
    if (!error) return ::testing::AssertionSuccess();
    try {
      std::rethrow_exception(error);
    } catch (const StoreAnswer&) {
      return ::testing::AssertionSuccess();
    } catch (...) {
    }
    // Reached when the error is anything but a StoreAnswer; the empty handler above only ends the
    // rethrow.
    return ::testing::AssertionFailure() << "expected success, got: " << kit::describeException(error);
  }
  // The checks rethrow the error at once, and rethrowing a null pointer is undefined, so a missing
  // error is turned into a failure here. With success_ set, this point is reached only by an
  // outcome that also has a check, such as answers().
  if (!error) {
    return ::testing::AssertionFailure() << (success_ ? "expected an answer, the call gave none"
                                                      : "expected a failure, the call succeeded");
  }
  return check_(error, fault);
}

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

std::vector<StoreFaultCase> passThroughFaultsWithoutRows() {
  // The outcome passed here is only a filler, since its row is erased next.
  std::vector<StoreFaultCase> table = passThroughFaults(FaultOutcome::succeeds());
  std::erase_if(table, [](const StoreFaultCase& c) { return c.fault == StoreFault::otherOrganizationRow; });
  return table;
}

std::vector<StoreFaultCase> everyFault(const FaultOutcome& outcome, bool withOtherOrganizationRow) {
  std::vector<StoreFaultCase> table;
  for (StoreFault fault : allStoreFaults()) {
    // Without the foreign row the table has seven cases instead of eight.
    if (fault == StoreFault::otherOrganizationRow && !withOtherOrganizationRow) continue;
    table.push_back({fault, outcome});
  }
  return table;
}

std::vector<StoreFaultCase> writeOutcomeFaults(const std::function<FaultOutcome(const char* outcome)>& as,
                                               const char* conflict, const char* invalid) {
  return {{StoreFault::timeout, as("unavailable")},
          {StoreFault::serverError, as("unavailable")},
          {StoreFault::malformedJson, as("unavailable")},
          {StoreFault::otherOrganizationRow, as("unavailable")},
          {StoreFault::insufficientPrivilege, as("denied")},
          {StoreFault::jwtExpired, as("denied")},
          {StoreFault::serializationFailure, as(conflict)},
          {StoreFault::invalidParameter, as(invalid)}};
}

std::vector<StoreFaultCase> withOutcomes(std::vector<StoreFaultCase> table,
                                         std::vector<StoreFaultCase> changes) {
  for (StoreFaultCase& change : changes) {
    // Each change is looked up in the table as it stands by then, so of two changes for one fault
    // the later wins. A fault the table lacks is appended: adding otherOrganizationRow to
    // passThroughFaultsWithoutRows() puts it last.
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
  config.auth.autoRefreshToken = false;
  // Shorter than the 11 seconds by which settle() advances the clock, so a single step is enough
  // to pass this time-out.
  config.httpOptions.totalTimeout = std::chrono::seconds(10);
  client = kit::backend::Client::create(config, fake);
}

StoreTestWorld::~StoreTestWorld() = default;

void runStoreFaultMatrix(StoreTestWorld& world, const std::vector<StoreFaultRow>& rows) {
  for (const StoreFaultRow& row : rows) {
    // A call without a name is traced by its request, such as "GET /rest/v1/customers". A fatal
    // assertion in the inner run returns only from that run, so the following rows still execute.
    SCOPED_TRACE("call: " + (row.call.name.empty() ? row.call.method + " " + row.call.path : row.call.name));
    runStoreFaultMatrix(world, row.call, row.cases);
  }
}

void runStoreFaultMatrix(StoreTestWorld& world, const StoreCall& call,
                         const std::vector<StoreFaultCase>& cases) {
  // Calling an empty std::function would throw, so the run stops before its first case.
  ASSERT_TRUE(call.call) << "the store call is missing";
  for (const StoreFaultCase& c : cases) {
    SCOPED_TRACE(std::string("fault: ") + storeFaultName(c.fault));
    // A null foreignReply means the table asks for a case the call cannot supply. It is recorded
    // as a failure and the other cases still run.
    if (c.fault == StoreFault::otherOrganizationRow && call.foreignReply.isNull()) {
      ADD_FAILURE() << "the call gives no foreignReply for this case";
      continue;
    }
    const std::string before = call.published ? call.published() : std::string();
    // The world is shared by all cases, so earlier requests are already counted. Only growth
    // counts: after one matching request, this case must bring the total to at least two.
    const std::size_t callsBefore = matchingCalls(*world.fake, call);
    // Injected before the call starts, because the request may go out as soon as it does.
    world.fake->inject(call.method, call.path, injectionFor(c.fault, call));
    kit::Future<void> future = call.call();
    if (call.settle) {
      call.settle(future);
    } else {
      world.settle(future);
    }
    // Fatal, because the outcome below can be read only from a settled future; the remaining cases
    // of this call are skipped.
    ASSERT_TRUE(future.isReady()) << "the call did not settle";
    EXPECT_GT(matchingCalls(*world.fake, call), callsBefore)
        << "no " << call.method << " " << call.path << " was sent";
    // Lets go of what the fake still holds and runs the loop once more, so that late effects show
    // up before the published state is compared below.
    world.fake->releasePending();
    if (call.settle) {
      call.settle(future);
    } else {
      world.loop.runUntilIdle();
    }
    const std::exception_ptr error = future.hasError() ? future.error() : nullptr;
    EXPECT_TRUE(c.outcome.check(error, c.fault));
    // Checked only where a failure is expected; a call that succeeds or gives an answer may change
    // what is published.
    if (call.published && !c.outcome.expectsSuccess()) {
      EXPECT_EQ(call.published(), before) << "a failed call changed what is published";
    }
  }
}

}  // namespace talvaris::testing
