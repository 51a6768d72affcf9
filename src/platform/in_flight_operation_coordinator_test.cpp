// Tests of the in-flight operation coordinator.
#include "src/platform/in_flight_operation_coordinator.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

// Checks that equal operations exclude each other, that tokens guard the release, and how the map
// key is written. The tests build their keys here, with one fixed person, organization, role and
// operation, so two keys differ only in the scope or target passed in. Scope and target are
// independent, and the default has a target but no scope.
InFlightOperationKey keyFor(std::optional<OrganizationAccessScope> scope = std::nullopt,
                            std::optional<std::string> target = std::string("device-1")) {
  return {{*ProfileId::from("profile-1"), *OrganizationId::from("org-1"), MembershipRole::customer,
           std::move(scope)},
          std::move(target),
          "maintenance.create"};
}

TEST(InFlightOperationCoordinator, RefusesAHeldKeyAndHandsOutRisingTokens) {
  InFlightOperationCoordinator coordinator;
  const auto key = keyFor();
  EXPECT_EQ(coordinator.tryAcquire(key), 1);
  EXPECT_EQ(coordinator.tryAcquire(key), std::nullopt);
  coordinator.release(key, 1);
  // The freed key gets token 2, not 1 again, which is what lets a late release be told apart.
  EXPECT_EQ(coordinator.tryAcquire(key), 2);
}

TEST(InFlightOperationCoordinator, AStaleTokenDoesNotFreeANewerHolder) {
  InFlightOperationCoordinator coordinator;
  const auto key = keyFor();
  ASSERT_EQ(coordinator.tryAcquire(key), 1);
  coordinator.release(key, 1);
  ASSERT_EQ(coordinator.tryAcquire(key), 2);
  // Token 1 belonged to the first holder; releasing with it again must leave the second holder in
  // place.
  coordinator.release(key, 1);
  EXPECT_TRUE(coordinator.isHeld(key));
  EXPECT_EQ(coordinator.tryAcquire(key), std::nullopt);
  coordinator.release(key, 2);
  EXPECT_FALSE(coordinator.isHeld(key));
}

TEST(InFlightOperationCoordinator, KeysDifferingOnlyInTheScopesCustomerAreIndependent) {
  InFlightOperationCoordinator coordinator;
  const auto a = keyFor(OrganizationAccessScope(CustomerId::require("customer-a")));
  const auto b = keyFor(OrganizationAccessScope(CustomerId::require("customer-b")));
  EXPECT_TRUE(coordinator.tryAcquire(a).has_value());
  EXPECT_TRUE(coordinator.tryAcquire(b).has_value());
  // A key without a scope is a third key, free while both scoped ones are held.
  EXPECT_TRUE(coordinator.tryAcquire(keyFor()).has_value());
}

TEST(InFlightOperationKey, MapKeyJoinsThePartsAndWritesAnAbsentTargetAsNull) {
  // In the scope part, 15 and 3 are the lengths of customer_portal and c-1, each written before
  // its text.
  EXPECT_EQ(keyFor(OrganizationAccessScope(CustomerId::require("c-1")), std::nullopt).asMapKey(),
            "profile-1|org-1|customer|15:customer_portal3:c-1|null|maintenance.create");
  // Without a scope, two separators stand side by side between the role and the target.
  EXPECT_EQ(keyFor().asMapKey(), "profile-1|org-1|customer||device-1|maintenance.create");
}

TEST(InFlightOperationCoordinatorProvider, OneCoordinatorPerContainerThatHoldsItsKeys) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer a, b;
  auto first = a.read(inFlightOperationCoordinatorProvider);
  ASSERT_TRUE(first->tryAcquire(keyFor()).has_value());
  // The held key must survive the loop going idle between reads; a fresh coordinator would grant
  // it again.
  loop.runUntilIdle();
  EXPECT_EQ(a.read(inFlightOperationCoordinatorProvider), first);
  EXPECT_FALSE(a.read(inFlightOperationCoordinatorProvider)->tryAcquire(keyFor()).has_value());
  EXPECT_TRUE(b.read(inFlightOperationCoordinatorProvider)->tryAcquire(keyFor()).has_value());
}

}  // namespace
}  // namespace talvaris
