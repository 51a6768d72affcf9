// The options of the acting-context switcher: the personal account first, then one per active owner,
// member or customer membership of an available organization, then the platform administration for a
// platform owner; and the view the switcher renders (options, loading, failed).
//
//   const auto& view = ref.watch(talvaris::currentActingContextOptionsViewProvider);
//   const auto& surface = ref.watch(talvaris::authenticatedAppSurfaceProvider);
//   auto current = talvaris::currentActingContextOption(view.options, surface);
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/app/authenticated_app_surface.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/platform/organization_public_identity.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris {

enum class ActingContextKind { personalAccount, organization, platformAdministration };

struct ActingContextOption {
  ActingContextKind kind = ActingContextKind::personalAccount;
  std::optional<OrganizationId> organizationId{};  // organizations only
  std::string label;  // the organization's name, or a AppShellTexts key for the other two
  std::optional<OrganizationLogoReference> logo{};  // organizations only

  // The two constant options.
  static ActingContextOption personalAccount();
  static ActingContextOption platformAdministration();

  friend bool operator==(const ActingContextOption&, const ActingContextOption&) = default;
};

struct ActingContextOptionsView {
  std::vector<ActingContextOption> options;
  bool isLoading = false;
  bool hasError = false;

  friend bool operator==(const ActingContextOptionsView&, const ActingContextOptionsView&) = default;
};

// Empty unless the platform context is resolved.
std::vector<ActingContextOption> projectActingContextOptions(
    const std::vector<ActiveOrganizationSelectorOption>& selectorOptions,
    const ResolvedPlatformContextState& state);

// While loading or failed, the options of an empty directory: a resolved context keeps the personal
// option (and the administration for a platform owner).
ActingContextOptionsView projectActingContextOptionsView(
    const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& selectorOptions,
    const ResolvedPlatformContextState& state);

// The option that matches the surface; none for surfaces without one (selection required, failure, ...).
std::optional<ActingContextOption> currentActingContextOption(const std::vector<ActingContextOption>& options,
                                                              const AuthenticatedAppSurface& surface);

ActingContextOptionsView buildCurrentActingContextOptionsView(kit::Ref& ref);

extern const kit::Provider<ActingContextOptionsView> currentActingContextOptionsViewProvider;

}  // namespace talvaris
