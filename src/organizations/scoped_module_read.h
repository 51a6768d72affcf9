// The read guard the modules' loaders share: before a read of a scope, the load is still wanted and the
// scope current, the person is a workspace actor of its organization, the module is allowed and the person
// holds one of the rights.
//
//   std::vector<std::string> rights{"costs.view"};
//   if (!co_await talvaris::awaitScopedModuleRead(ref, scope, costsModuleKey(), std::move(rights)))
//     throw CostsFailure("costs.access_denied");
#pragma once

#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/ref.h"
#include "src/organizations/scope_record.h"
#include "src/platform/module_keys.h"

namespace talvaris {

// Throws StaleActiveOrganizationContextException unless `ref` is still mounted and `scope` current.
void requireScopeRecordCurrent(const kit::Ref& ref, const ScopeRecord& scope);

// False when refused. Watches the module decision and the capability keys (a change reruns the load) and
// throws as requireScopeRecordCurrent before and after each wait.
kit::Future<bool> awaitScopedModuleRead(kit::Ref ref, ScopeRecord scope, ModuleKey module,
                                        std::vector<std::string> capabilities);

// Whether the person may write in `scope` now, watched (for a module's "can write" provider): `scope` is
// the live scope, the module's decision has settled and allows it, and the person holds `capability`.
bool watchScopedModuleWrite(const kit::Ref& ref, const ScopeRecord& scope, const ModuleKey& module,
                            const std::string& capability);

}  // namespace talvaris
