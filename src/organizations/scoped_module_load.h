// loadScopedModuleRead: the body the modules' scoped loaders share. It watches the acting context, guards
// the read with awaitScopedModuleRead, makes the one store call, re-checks the scope after the await, lets
// the module check that the reply's rows belong to the scope, and reports a refusal while the scope is
// still current before it rethrows.
//
//   ScopedModuleLoad<CostsPageResult, CostsStore> load{.rules = costsReadRules(), .store =
//   &costsStoreProvider}; load.read = [key](CostsStore& store) { return
//   store.list(*key.scope.organization(), key.afterId); }; return loadScopedModuleRead(ref, key.scope,
//   std::move(load));
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/state/ref.h"
#include "src/core/ids.h"
#include "src/organizations/scope_record.h"
#include "src/organizations/scoped_module_read.h"
#include "src/platform/module_keys.h"

namespace talvaris {

// One module's read rules: the module and the rights (any one suffices), the refusal it raises, and how a
// refusal is recognised among the load's errors and reported.
struct ScopedModuleReadRules {
  ModuleKey module;
  std::vector<std::string> rights;
  std::function<std::exception_ptr()> denial;
  std::function<bool(const std::exception_ptr&)> isDenial;
  std::function<void(const kit::Ref&, const ScopeRecord&)> reportDenial;  // none: refusals go unreported
  // A refusal before the store call (the guard's, or a key of another organization) is reported too;
  // a module whose reports trigger a capability read may report only the store's refusals.
  bool reportsRefusalBeforeCall = true;
};

// The scope's organization as the acting context named it; StaleActiveOrganizationContextException for a
// scope without one (a guarded read never gets that far).
const OrganizationId& scopeOrganization(const ScopeRecord& scope);

// Subscribes the load to the acting organization and the session epoch (a change reruns it).
void watchScopedModuleContext(const kit::Ref& ref);
// Throws the rules' denial unless awaitScopedModuleRead lets the person read; stale scopes throw as there.
kit::Future<void> requireScopedModuleRead(kit::Ref ref, ScopeRecord scope, ScopedModuleReadRules rules);
// Reports `error` when it is the rules' refusal and the load is still wanted with its scope current.
void reportScopedModuleDenial(const kit::Ref& ref, const ScopeRecord& scope,
                              const ScopedModuleReadRules& rules, const std::exception_ptr& error);

template <class T, class Store>
struct ScopedModuleLoad {
  ScopedModuleReadRules rules;
  const kit::Provider<std::shared_ptr<Store>>* store = nullptr;
  // The one store call; it may throw before calling (a key of another organization).
  std::function<kit::Future<T>(Store&)> read{};
  // Throws when the reply holds a row outside the scope; runs only while the scope is current.
  std::function<void(const T&)> check{};
};

namespace detail {
// The steps around the store call, without its type: `call` starts the call and keeps its reply, `check`
// judges the kept reply. A coroutine body here, since clang 14 cannot emit template coroutines with the
// sanitizers' function-type check.
kit::Future<void> runScopedModuleLoad(kit::Ref ref, ScopeRecord scope, ScopedModuleReadRules rules,
                                      std::function<kit::Future<void>()> call, std::function<void()> check);
}  // namespace detail

template <class T, class Store>
kit::Future<T> loadScopedModuleRead(kit::Ref ref, ScopeRecord scope, ScopedModuleLoad<T, Store> load) {
  auto reply = std::make_shared<std::optional<T>>();
  std::function<kit::Future<void>()> call = [ref, reply, provider = load.store, read = std::move(load.read)] {
    std::shared_ptr<Store> store = ref.watch(*provider);
    kit::Future<T> pending = read(*store);
    kit::Completer<void> kept;
    // The callback holds the store so that it lives until its call ends.
    pending.onComplete([kept, reply, store](const kit::Future<T>& done) {
      if (done.hasError()) {
        kept.completeError(done.error());
        return;
      }
      *reply = done.value();
      kept.complete();
    });
    return kept.future();
  };
  std::function<void()> check = [reply, judge = std::move(load.check)] {
    if (judge) judge(**reply);
  };
  kit::Future<void> run = detail::runScopedModuleLoad(std::move(ref), std::move(scope), std::move(load.rules),
                                                      std::move(call), std::move(check));
  kit::Completer<T> result;
  run.onComplete([result, reply](const kit::Future<void>& done) {
    if (done.hasError()) {
      result.completeError(done.error());
    } else {
      result.complete(std::move(**reply));
    }
  });
  return result.future();
}

}  // namespace talvaris
