// The two invisible binders of the signed-in session: one forgets the selections bound to a profile when
// the signed-in profile changes; the other falls back to the personal account when the organization being
// shown leaves the person's selectable directory. Each is installed by watching its provider.
//
//   (void)ref.watch(talvaris::authenticatedUiSelectionSessionBinderProvider);
//   (void)ref.watch(talvaris::authenticatedDirectoryReconciliationBinderProvider);
#pragma once
#include <functional>
#include <optional>
#include <variant>

#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace talvaris {

// The same id again changes nothing; otherwise the previous id is cleared (then the hook runs with it),
// then the next id. No id stands for no user.
void applyAuthenticatedUiSelectionSessionBoundary(const std::function<void(const ProfileId&)>& boundaryHook,
                                                  const std::function<void(const ProfileId&)>& clear,
                                                  const std::optional<ProfileId>& nextProfileId,
                                                  const std::optional<ProfileId>& previousProfileId);

// Clears, in this order, the surface selection, the administration landing and the active-organization
// selection, each only when it is bound to this profile.
void clearAuthenticatedUiSelectionsFor(const kit::Ref& ref, const ProfileId& profileId);

// What else the session binder resets when the signed-in profile changes, run after each clearing with its
// profile id (bound by the composition root: the workspace starts again at its home). Unbound: nothing.
using AuthenticatedSessionBoundaryHook = std::function<void(const ProfileId&)>;
extern const kit::Provider<AuthenticatedSessionBoundaryHook> authenticatedSessionBoundaryHookProvider;

extern const kit::Provider<std::monostate> authenticatedUiSelectionSessionBinderProvider;
extern const kit::Provider<std::monostate> authenticatedDirectoryReconciliationBinderProvider;

}  // namespace talvaris
