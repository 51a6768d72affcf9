// The fault matrix every backend store's tests run: one store operation through a time-out, a 5xx, a
// malformed JSON reply, a reply with a row of another organization, and the refusals 42501, PGRST301, 40001
// and 22023, each with the outcome the store must give and nothing stale published. Edge functions, storage
// and authentication calls get the same faults in the shape their service answers (the channel follows
// the call's path); a table of calls runs each row with its name in the trace.
//
//   talvaris::testing::StoreTestWorld world;
//   talvaris::customers::CustomerRepository customers(world.client);
//   talvaris::testing::runStoreFaultMatrix(world,
//       {.method = "GET", .path = "/rest/v1/customers",
//        .foreignReply = kit::Json::array({customerRow("c-1", "org-2")}),
//        .call = [&] { return talvaris::testing::discard(customers.getForCompany("org-1")); }},
//       talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::formatError()));
//
//   talvaris::testing::runStoreFaultMatrix(world, {
//       {{.name = "archive", .method = "POST", .path = "/rest/v1/rpc/archive_...", .foreignReply = ..., .call
//       = ...},
//        talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::succeeds())},
//       {{.name = "logo", .method = "GET", .path = "/storage/v1/object/", .call = ...},
//        talvaris::testing::passThroughFaultsWithoutRows()}});
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/json/json.h"

namespace kit::backend {
class Client;
namespace testing {
class FakeBackend;
}
}  // namespace kit::backend

namespace talvaris::testing {

enum class StoreFault {
  timeout,                // no answer within the client's time-out
  serverError,            // 503 with a gateway's body
  malformedJson,          // 200 with a body that is not JSON
  otherOrganizationRow,   // 200 with the call's foreignReply
  insufficientPrivilege,  // 42501
  jwtExpired,             // PGRST301
  serializationFailure,   // 40001
  invalidParameter,       // 22023
};

// Where a call's request goes, by its path: "/functions/v1/" (a FunctionError carrying the refusal's
// status and {"code"}), "/storage/v1/" (storage's {statusCode, error, message}: a BackendError whose code
// is the error word), "/auth/v1/" (an AuthError with the status and error code), else REST and RPC.
enum class StoreChannel { rest, function, storage, auth };
StoreChannel storeChannelOf(const std::string& path);

const char* storeFaultName(StoreFault fault);

// The whole matrix, in the order above.
const std::vector<StoreFault>& allStoreFaults();

// What a store call must do under one fault.
class FaultOutcome {
 public:
  using Check = std::function<::testing::AssertionResult(std::exception_ptr error, StoreFault fault)>;

  // The call succeeds (the store accepts the reply).
  static FaultOutcome succeeds();
  // The backend's refusal reaches the caller unchanged: a BackendError with the injected code (for the
  // 5xx, the status), or the HTTP client's time-out; for the other channels their error with the refusal.
  static FaultOutcome passesUnchanged();
  // A kit::FormatError (any message).
  static FaultOutcome formatError();
  // An exception of type E whose what() is exactly `message`.
  template <class E>
  static FaultOutcome throws(std::string message) {
    return FaultOutcome(false, [message](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
      try {
        std::rethrow_exception(error);
      } catch (const E& e) {
        if (message == e.what()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "message \"" << e.what() << "\", expected \"" << message << "\"";
      } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "another error kind: " << e.what();
      }
    });
  }
  // Any check of the error.
  static FaultOutcome matches(Check check) { return FaultOutcome(false, std::move(check)); }
  // The call succeeds with this answer, as its `answered` describes it (for calls that turn failures
  // into values).
  static FaultOutcome answers(std::string answer);

  bool expectsSuccess() const { return success_; }
  ::testing::AssertionResult check(std::exception_ptr error, StoreFault fault) const;

 private:
  FaultOutcome(bool success, Check check) : success_(success), check_(std::move(check)) {}
  bool success_ = false;
  Check check_;
};

struct StoreFaultCase {
  StoreFault fault;
  FaultOutcome outcome;
};

// The table of a store that passes backend failures on unchanged; `otherOrganization` is what it does
// with a reply holding another organization's row (formatError for stores that check rows, succeeds for
// those whose rows carry no organization, or for writes that read no reply).
std::vector<StoreFaultCase> passThroughFaults(FaultOutcome otherOrganization);
// The same without the case of another organization's row, for replies that carry no organization's data
// (storage bytes, authentication tokens, empty replies).
std::vector<StoreFaultCase> passThroughFaultsWithoutRows();
// A failure of type `Failure` (anything with a code()) with exactly `code`; another code or another error
// fails the case.
template <class Failure>
FaultOutcome failsWithCode(std::string code) {
  return FaultOutcome::matches([code](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    try {
      std::rethrow_exception(error);
    } catch (const Failure& failure) {
      if (failure.code() == code) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "code " << failure.code() << ", expected " << code;
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "another error: " << e.what();
    }
  });
}
// One outcome for every fault (a call that turns each failure into the same value or error).
std::vector<StoreFaultCase> everyFault(const FaultOutcome& outcome, bool withOtherOrganizationRow = true);
// The table of a write that reads each failure as an outcome's word, given to `as`: "unavailable" for a
// time-out, a 5xx, a malformed reply and another organization's row, "denied" for 42501 and PGRST301,
// `conflict` for 40001 and `invalid` for 22023.
std::vector<StoreFaultCase> writeOutcomeFaults(const std::function<FaultOutcome(const char* outcome)>& as,
                                               const char* conflict, const char* invalid);
// The same table with the outcome of some faults replaced.
std::vector<StoreFaultCase> withOutcomes(std::vector<StoreFaultCase> table,
                                         std::vector<StoreFaultCase> changes);

// One store operation under test.
struct StoreCall {
  std::string name{};  // the row's name in a table of calls
  std::string method;  // of the request the fault hits: "GET", "POST", "PATCH", "DELETE"
  // Its path without the query ("/rest/v1/customers", "/rest/v1/rpc/get_...", "/auth/v1/token"): faults
  // are injected by path alone, so calls told apart by their query only need a call that sends just one.
  std::string path;
  kit::Json foreignReply{};
  // Starts the operation once; the world's loop settles it.
  std::function<kit::Future<void>()> call;
  // What the store's owner shows (optional); a failed call must leave it unchanged.
  std::function<std::string()> published{};
  // Settles the call on the loop it runs on (a screen's, driven by its tester), past any time-out; none:
  // the world's loop.
  std::function<void(const kit::Future<void>&)> settle{};
};

// A loop, a fake backend and a client with a 10-second time-out.
struct StoreTestWorld {
  StoreTestWorld();
  ~StoreTestWorld();
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> fake;
  std::shared_ptr<kit::backend::Client> client;

  // Runs the loop (and the virtual clock past any time-out) until the future settles.
  template <class T>
  void settle(const kit::Future<T>& future) {
    loop.runUntilIdle();
    for (int i = 0; i < 4 && !future.isReady(); ++i) {
      loop.advance(std::chrono::seconds(11));
      loop.runUntilIdle();
    }
  }
};

// The error of a settled call as text: "" for none, "<argument>: <message>" for a KernelArgumentError,
// what() otherwise.
std::string failureText(std::exception_ptr error);
template <class T>
std::string failureText(const kit::Future<T>& future) {
  return future.hasError() ? failureText(future.error()) : std::string();
}

// A call the world settles: its value (a failure fails the test), or its failure text ("" for none).
template <class T>
T settledValue(StoreTestWorld& world, kit::Future<T> future) {
  world.settle(future);
  EXPECT_EQ(failureText(future), "");
  return future.value();
}
template <class T>
std::string settledFailure(StoreTestWorld& world, const kit::Future<T>& future) {
  world.settle(future);
  return failureText(future);
}

// Drops a future's value, for StoreCall::call. (Not a coroutine: clang cannot emit coroutine templates
// instantiated in several test files under the sanitizers.)
template <class T>
kit::Future<void> discard(kit::Future<T> future) {
  kit::Completer<void> completer;
  future.onComplete([completer](const kit::Future<T>& done) {
    if (done.hasError()) {
      completer.completeError(done.error());
    } else {
      completer.complete();
    }
  });
  return completer.future();
}

// A value described as text, carried to FaultOutcome::answers. (An exception only inside the matrix.)
class StoreAnswer : public std::exception {
 public:
  explicit StoreAnswer(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// The call's value as `describe` writes it, for FaultOutcome::answers; its failure as it is.
template <class T, class Describe>
kit::Future<void> answered(kit::Future<T> future, Describe describe) {
  kit::Completer<void> completer;
  future.onComplete([completer, describe](const kit::Future<T>& done) {
    if (done.hasError()) {
      completer.completeError(done.error());
    } else {
      completer.completeError(std::make_exception_ptr(StoreAnswer(describe(done.value()))));
    }
  });
  return completer.future();
}

// Runs the call once per case and checks its outcome, the request it sent and the published state.
void runStoreFaultMatrix(StoreTestWorld& world, const StoreCall& call,
                         const std::vector<StoreFaultCase>& cases);

// A table of calls, each with its own cases.
struct StoreFaultRow {
  StoreCall call;
  std::vector<StoreFaultCase> cases;
};
void runStoreFaultMatrix(StoreTestWorld& world, const std::vector<StoreFaultRow>& rows);

}  // namespace talvaris::testing
