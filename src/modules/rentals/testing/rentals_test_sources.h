// What a rentals screen test controls: the acting context, the capability keys, the module's access
// decision (ready, failed or still loading for each source) and the scripted store, as root-scope
// overrides.
//
//   talvaris::rentals::testing::RentalTestSources sources;
//   sources.store->pages.push_back(page);
//   WidgetTester tester({.overrides = sources.overrides()});
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider_container.h"
#include "src/modules/rentals/testing/fake_rentals_store.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::rentals::testing {

inline constexpr const char* kRentalOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kRentalOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";

inline PlatformContext rentalContext(const std::string& role, const std::string& org = kRentalOrg) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId organization = OrganizationId::require(org);
  return PlatformContext(identity, {{organization, role, true, std::nullopt}}, organization);
}

// How a gate source answers.
enum class Source { ready, failed, loading };

inline RentalPage rentalPageOf(std::vector<RentalRecord> records,
                               std::optional<std::string> next = std::nullopt, bool readOnly = false) {
  return RentalPage{.records = std::move(records), .nextCursor = std::move(next), .readOnly = readOnly};
}

struct RentalTestSources {
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(rentalContext("owner")); }};
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  kit::StateProvider<bool> moduleAllowed{[](kit::Ref&) { return true; }};
  kit::StateProvider<Source> accessSource{[](kit::Ref&) { return Source::ready; }};
  kit::StateProvider<Source> keysSource{[](kit::Ref&) { return Source::ready; }};
  kit::Completer<ModuleAccessDecision> heldAccess;
  kit::Completer<std::set<std::string>> heldKeys;
  std::shared_ptr<FakeRentalsStore> store = std::make_shared<FakeRentalsStore>();

  std::vector<kit::Override> overrides() {
    return {activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith([this](kit::Ref& ref) {
              switch (ref.watch(keysSource)) {
                case Source::failed:
                  return kit::Future<std::set<std::string>>::failed(
                      std::make_exception_ptr(kit::StateError("capabilities unavailable")));
                case Source::loading:
                  return heldKeys.future();
                case Source::ready:
                  break;
              }
              return kit::Future<std::set<std::string>>::ready(ref.watch(keys));
            }),
            currentModuleAccessProvider.overrideWith([this](kit::Ref& ref, const ModuleKey&) {
              switch (ref.watch(accessSource)) {
                case Source::failed:
                  return kit::Future<ModuleAccessDecision>::failed(
                      std::make_exception_ptr(kit::StateError("access unavailable")));
                case Source::loading:
                  return heldAccess.future();
                case Source::ready:
                  break;
              }
              return kit::Future<ModuleAccessDecision>::ready(
                  ref.watch(moduleAllowed)
                      ? ModuleAccessDecision::allowed()
                      : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
            }),
            rentalsStoreProvider.overrideWithValue(std::static_pointer_cast<RentalsStore>(store))};
  }
};

}  // namespace talvaris::rentals::testing
