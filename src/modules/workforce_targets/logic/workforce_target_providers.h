// The work-target search's data side: the port (bound by the module's entry) and one page of targets per
// (cursor, kind, query, scope). A read for a scope that is not current, or that stops being current while
// it runs, fails with StaleActiveOrganizationContextException and is never shown.
//
//   const auto& page = ref.watch(workforceTargetOptionsProvider({.ns = "projects", .scope = scope}));
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/workforce_targets/data/workforce_target_search.h"
#include "src/organizations/scope_record.h"

namespace talvaris::workforce_targets {

// Unbound: StateError "Workforce target search must be bound by composition".
extern const kit::Provider<std::shared_ptr<WorkforceTargetSearch>> workforceTargetSearchProvider;

struct WorkforceTargetOptionsKey {
  std::optional<std::string> afterId{};
  std::string ns = std::string(kProjectTargets);
  std::string query{};
  ScopeRecord scope{};
  friend bool operator==(const WorkforceTargetOptionsKey&, const WorkforceTargetOptionsKey&) = default;
};
struct WorkforceTargetOptionsKeyHash {
  std::size_t operator()(const WorkforceTargetOptionsKey& key) const;
};

extern const kit::FutureProvider<WorkforceTargetOptions>::Family<WorkforceTargetOptionsKey,
                                                                 WorkforceTargetOptionsKeyHash>
    workforceTargetOptionsProvider;

}  // namespace talvaris::workforce_targets
