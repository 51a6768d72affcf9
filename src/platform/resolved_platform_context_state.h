// ResolvedPlatformContextState: the platform context's loading state as the signed-in shell switches on
// it (signed out, loading, failure, resolved with the organization availability).
//
//   auto state = talvaris::projectResolvedPlatformContextState(context, userId, nullptr, false);
//   if (auto* r = std::get_if<talvaris::PlatformContextResolved>(&state)) show(r->context);
#pragma once
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "src/platform/platform_context.h"

namespace talvaris {

// Models the shell's state as two closed variants, with the organization availability nested
// inside the resolved state. Alternatives without data are empty structs that always compare
// equal, so two variants differ by the alternative they hold or by the data of the active and
// resolved ones. A default-constructed variant holds its first alternative: no organization, or
// signed out.
struct OrganizationAvailabilityNone {
  friend bool operator==(const OrganizationAvailabilityNone&, const OrganizationAvailabilityNone&) = default;
};
// Memberships exist but none is active, so choosing among them would not help.
struct OrganizationAvailabilityInactiveOnly {
  friend bool operator==(const OrganizationAvailabilityInactiveOnly&,
                         const OrganizationAvailabilityInactiveOnly&) = default;
};
// Some membership is active, while the context's selected one is absent or inactive.
struct OrganizationAvailabilitySelectionRequired {
  friend bool operator==(const OrganizationAvailabilitySelectionRequired&,
                         const OrganizationAvailabilitySelectionRequired&) = default;
};
// Holds its own membership value, not a pointer into the context.
struct OrganizationAvailabilityActive {
  OrganizationMembership membership;
  friend bool operator==(const OrganizationAvailabilityActive&,
                         const OrganizationAvailabilityActive&) = default;
};
using OrganizationAvailability =
    std::variant<OrganizationAvailabilityNone, OrganizationAvailabilityInactiveOnly,
                 OrganizationAvailabilitySelectionRequired, OrganizationAvailabilityActive>;

struct PlatformContextSignedOut {
  friend bool operator==(const PlatformContextSignedOut&, const PlatformContextSignedOut&) = default;
};
// Also covers a signed-in user whose context has not arrived yet.
struct PlatformContextLoading {
  friend bool operator==(const PlatformContextLoading&, const PlatformContextLoading&) = default;
};
// Carries no cause: the projection only tests whether an exception is present.
struct PlatformContextFailure {
  friend bool operator==(const PlatformContextFailure&, const PlatformContextFailure&) = default;
};
// The availability is computed from this same context; replacing one without the other would let
// them disagree.
struct PlatformContextResolved {
  PlatformContext context;
  OrganizationAvailability availability;
  friend bool operator==(const PlatformContextResolved&, const PlatformContextResolved&) = default;
};
using ResolvedPlatformContextState = std::variant<PlatformContextSignedOut, PlatformContextLoading,
                                                  PlatformContextFailure, PlatformContextResolved>;

// With two memberships, one of them active, and none selected, this gives the selection-required
// alternative.
OrganizationAvailability organizationAvailabilityFor(const PlatformContext& context);

// A context of another identity than the signed-in user projects to loading.
ResolvedPlatformContextState projectResolvedPlatformContextState(
    const std::optional<PlatformContext>& context, const std::optional<ProfileId>& signedInUserId,
    std::exception_ptr loadingError, bool isLoading);

}  // namespace talvaris
