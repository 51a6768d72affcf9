// A module's test sources with a manual loop and a provider container over their overrides, for the tests
// of its loaders and guards: the acting context and granted capability keys set through the sources'
// `context` and `keys` state, and a loader's outcome with the module's `Failure` named by its code.
//
//   struct CasesWorld : testing::ProviderTestWorld<testing::CaseTestSources, CustomerCaseFailure> {};
//   world.act(testing::caseContext("member"), {"customer_cases.view"});
//   EXPECT_EQ(world.outcomeOf(customerCasesProvider({.scope = scope})), "denied");
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::testing {

// A row of a loader guard's table: who acts (a role and the keys granted), whether the module is allowed,
// and the loader's outcome as outcomeOf names it.
struct GuardRow {
  const char* name;
  const char* role;
  std::set<std::string> keys;
  bool moduleAllowed;
  const char* outcome;
};

template <class Sources, class Failure>
struct ProviderTestWorld : Sources {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container{this->overrides()};

  // Acts as `context` with the capability keys `granted`.
  void act(std::optional<PlatformContext> context, std::set<std::string> granted = {}) {
    container.read(this->context.notifier())->setState(std::move(context));
    container.read(this->keys.notifier())->setState(std::move(granted));
    loop.runUntilIdle();
  }

  // A loader's outcome: "" for a value, "(loading)", else the failure's code or the error's message;
  // `meanwhile` runs once the loader has started.
  template <class P>
  std::string outcomeOf(const P& provider, const std::function<void()>& meanwhile = {}) {
    auto subscription = container.listen(provider, [](const auto*, const auto&) {});
    loop.runUntilIdle();
    if (meanwhile) {
      meanwhile();
      loop.runUntilIdle();
    }
    const auto& value = container.read(provider);
    if (!value.hasError()) return value.hasValue() ? "" : "(loading)";
    try {
      std::rethrow_exception(value.error());
    } catch (const Failure& failure) {
      return failure.code();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

}  // namespace talvaris::testing
