// A world of some of the stand-in's areas with one of the demo people signed in on the wire, for the area
// tests that call a module's stores through the real client: `await` a call that must go through,
// `failure` what a refused one names (a world names its module's failures in `failureName`).
//
//   struct CasesAreaWorld : SignedInAreaWorld {
//     CasesAreaWorld() : SignedInAreaWorld({"accounts", "customer_cases"}) {}
//     std::string failureName(std::exception_ptr error) const override {
//       return failureCodeOf<customer_cases::CustomerCaseFailure>(error);
//     }
//   };
//   EXPECT_EQ(world.failure(world.cases.archive(...)), "conflict");
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "kit/async/future.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "localbackend/areas/area_test_support.h"
#include "src/testing/organization_context_test_world.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {

// What the std::exception `error` says; any other exception goes on.
inline std::string whatOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// The name of a failed call: the code of the first of `Failures` it is (each with a `code()`), else what
// whatOf says.
template <class Failure, class... Others>
std::string failureCodeOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Failure& e) {
    return e.code();
  } catch (...) {
    if constexpr (sizeof...(Others) > 0) {
      return failureCodeOf<Others...>(std::current_exception());
    } else {
      return whatOf(std::current_exception());
    }
  }
}

// A world of the stand-in's `areas` whose test signs in when it chooses: `settle` a call that must go
// through.
struct LocalAreasWorld : talvaris::testing::TestWorld {
  explicit LocalAreasWorld(std::initializer_list<std::string_view> areas) {
    installLocalAreas(*backend, areas);
  }
  void signInAs(const char* email, const char* password) { signInOnTheWire(*client, loop, email, password); }
  template <class T>
  T settle(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    EXPECT_FALSE(future.hasError()) << (future.hasError() ? kit::describeException(future.error()) : "");
    if constexpr (!std::is_void_v<T>) return future.value();
  }
};

struct SignedInAreaWorld : talvaris::testing::OrganizationContextTestWorld {
  // Installs `areas`, runs `prepare` on the backend, then signs in as `email`.
  explicit SignedInAreaWorld(std::initializer_list<std::string_view> areas,
                             const char* email = "owner@demo.talvaris.test",
                             const char* password = "demo-owner-1",
                             const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {}) {
    installLocalAreas(*backend, areas);
    if (prepare) prepare(*backend);
    signInOnTheWire(*client, loop, email, password);
  }

  // The name of a failed call; the world's module failures by their code or kind.
  virtual std::string failureName(std::exception_ptr error) const { return whatOf(error); }

  template <class T>
  T await(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue()) << failure(future);
    return future.value();
  }
  // "" when the call went through, "pending" while it runs, else the failure's name.
  template <class T>
  std::string failure(const kit::Future<T>& future) {
    loop.runUntilIdle();
    if (!future.hasError()) return future.isReady() ? "" : "pending";
    return failureName(future.error());
  }
};

}  // namespace talvaris::localbackend
