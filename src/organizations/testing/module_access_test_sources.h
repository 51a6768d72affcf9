// Test-only: the module-access sources a module's test controls, as root-scope overrides: the acting
// context, the granted capability keys and the module's access decision, each of which may answer, fail
// or stay loading. A module's own test sources derive from it and add their stores.
//
//   struct CaseTestSources : talvaris::testing::ModuleAccessTestSources {
//     CaseTestSources() : ModuleAccessTestSources(caseContext("owner")) {}
//     std::vector<kit::Override> overrides() { auto all = accessOverrides(); ...; return all; }
//   };
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::testing {

// `role` in `org`; a "customer" membership is scoped to `customer` when one is named.
inline PlatformContext actingContext(const std::string& role, const std::string& org,
                                     const std::optional<std::string>& customer = std::nullopt) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId organization = OrganizationId::require(org);
  std::optional<OrganizationAccessScope> scope;
  const MembershipRole typed = membershipRoleFromWire(role).value();
  if (typed == MembershipRole::customer && customer)
    scope = OrganizationAccessScope(CustomerId::require(*customer));
  return PlatformContext(identity, {{organization, typed, true, scope}}, organization);
}

// How a source answers while the test watches it.
enum class Source { ready, failed, loading };

struct ModuleAccessTestSources {
  explicit ModuleAccessTestSources(PlatformContext acting)
      : context([acting = std::move(acting)](kit::Ref&) { return std::optional<PlatformContext>(acting); }) {}

  kit::StateProvider<std::optional<PlatformContext>> context;
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  kit::StateProvider<bool> moduleAllowed{[](kit::Ref&) { return true; }};
  // The module decision and the keys fail ("access unavailable", "capabilities unavailable") or stay
  // loading while these say so.
  kit::StateProvider<Source> accessSource{[](kit::Ref&) { return Source::ready; }};
  kit::StateProvider<Source> keysSource{[](kit::Ref&) { return Source::ready; }};
  // Modules refused even while moduleAllowed holds; allowed read-only; whose decision fails to load.
  std::set<std::string> deniedModules;
  std::set<std::string> readOnlyModules;
  std::set<std::string> failedModules;
  // While set, every module decision stays loading until the test completes it.
  std::shared_ptr<std::optional<kit::Completer<ModuleAccessDecision>>> heldAccess =
      std::make_shared<std::optional<kit::Completer<ModuleAccessDecision>>>();
  // The decisions of these modules alone stay loading until the test completes heldModuleAccess[module].
  std::set<std::string> heldModules;
  std::shared_ptr<std::map<std::string, kit::Completer<ModuleAccessDecision>>> heldModuleAccess =
      std::make_shared<std::map<std::string, kit::Completer<ModuleAccessDecision>>>();
  // While set, each read of the keys stays loading on a fresh completer (or fails with `keysFailure`).
  bool keysHeld = false;
  std::shared_ptr<std::optional<kit::Completer<std::set<std::string>>>> heldKeys =
      std::make_shared<std::optional<kit::Completer<std::set<std::string>>>>();
  std::exception_ptr keysFailure;

  std::vector<kit::Override> accessOverrides() {
    return {activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith([this](kit::Ref& ref) {
              const Source answer = ref.watch(keysSource);
              std::set<std::string> granted = ref.watch(keys);
              if (keysFailure) return kit::Future<std::set<std::string>>::failed(keysFailure);
              if (answer == Source::failed)
                return kit::Future<std::set<std::string>>::failed(
                    std::make_exception_ptr(kit::StateError("capabilities unavailable")));
              if (answer == Source::loading) return loadingKeys_.future();
              if (keysHeld) return heldKeys->emplace().future();
              return kit::Future<std::set<std::string>>::ready(std::move(granted));
            }),
            currentModuleAccessProvider.overrideWith([this](kit::Ref& ref, const ModuleKey& module) {
              const Source answer = ref.watch(accessSource);
              const bool allowed = ref.watch(moduleAllowed) && deniedModules.count(module.value()) == 0;
              if (answer == Source::failed)
                return kit::Future<ModuleAccessDecision>::failed(
                    std::make_exception_ptr(kit::StateError("access unavailable")));
              if (answer == Source::loading) return loadingAccess_.future();
              if (*heldAccess) return (*heldAccess)->future();
              if (heldModules.count(module.value()) != 0) return (*heldModuleAccess)[module.value()].future();
              if (failedModules.count(module.value()) != 0)
                return kit::Future<ModuleAccessDecision>::failed(
                    std::make_exception_ptr(kit::StateError("module decision unavailable")));
              return kit::Future<ModuleAccessDecision>::ready(
                  allowed ? ModuleAccessDecision::allowed(readOnlyModules.count(module.value()) != 0)
                          : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
            })};
  }

 private:
  kit::Completer<ModuleAccessDecision> loadingAccess_;
  kit::Completer<std::set<std::string>> loadingKeys_;
};

}  // namespace talvaris::testing
