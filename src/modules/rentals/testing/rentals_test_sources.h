// What a rentals screen test controls: the shared module-access sources (each ready, failed or still
// loading) and the scripted store, as root-scope overrides.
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

#include "kit/state/provider_container.h"
#include "src/modules/rentals/testing/fake_rentals_store.h"
#include "src/organizations/testing/module_access_test_sources.h"

namespace talvaris::rentals::testing {

// Sets up a rentals screen test: RentalTestSources starts with an owner acting in this
// organization, inherits the module-access sources and adds a scripted store. A test adjusts the
// sources, then passes overrides() to the root scope.
inline constexpr const char* kRentalOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kRentalOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";

inline PlatformContext rentalContext(const std::string& role, const std::string& org = kRentalOrg) {
  return talvaris::testing::actingContext(role, org);
}

using talvaris::testing::Source;

// Without `next` the page has no cursor and so reads as the last one.
inline RentalPage rentalPageOf(std::vector<RentalRecord> records,
                               std::optional<std::string> next = std::nullopt, bool readOnly = false) {
  return RentalPage{.records = std::move(records),
                    .nextCursor = next ? RentalId::from(*next) : std::nullopt,
                    .readOnly = readOnly};
}

struct RentalTestSources : talvaris::testing::ModuleAccessTestSources {
  RentalTestSources() : ModuleAccessTestSources(rentalContext("owner")) {}

  // Kept under its concrete type so that tests can queue answers and inspect recorded calls.
  std::shared_ptr<FakeRentalsStore> store = std::make_shared<FakeRentalsStore>();

  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = accessOverrides();
    // The cast gives the provider's port type while sharing ownership of the same object, so
    // answers queued after this call still reach the screen.
    all.push_back(rentalsStoreProvider.overrideWithValue(std::static_pointer_cast<RentalsStore>(store)));
    return all;
  }
};

}  // namespace talvaris::rentals::testing
