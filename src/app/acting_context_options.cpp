// Projection of the memberships and the directory into the switcher's options.
#include "src/app/acting_context_options.h"

#include <algorithm>

#include "src/organizations/platform_context_providers.h"

namespace talvaris {

namespace {

// The pointer refers into the caller's vector, so it is valid only while that vector lives
// unchanged; both callers copy the option out at once. Null means no option has the kind. The
// first match is enough for the personal and administration kinds, which the projection adds at
// most once each.
const ActingContextOption* firstOfKind(const std::vector<ActingContextOption>& options,
                                       ActingContextKind kind) {
  auto it = std::find_if(options.begin(), options.end(), [kind](const auto& o) { return o.kind == kind; });
  return it == options.end() ? nullptr : &*it;
}

}  // namespace

ActingContextOption ActingContextOption::personalAccount() {
  return {ActingContextKind::personalAccount, std::nullopt, "Konto osobiste", std::nullopt};
}

ActingContextOption ActingContextOption::platformAdministration() {
  return {ActingContextKind::platformAdministration, std::nullopt, "Administracja Talvaris", std::nullopt};
}

std::vector<ActingContextOption> projectActingContextOptions(
    const std::vector<ActiveOrganizationSelectorOption>& selectorOptions,
    const ResolvedPlatformContextState& state) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  // An unresolved context yields not even the personal account, whatever the selector options
  // hold.
  if (!resolved) return {};
  std::vector<ActingContextOption> options{ActingContextOption::personalAccount()};
  for (const ActiveOrganizationSelectorOption& entry : selectorOptions) {
    // Both flags must hold: an active membership of an unavailable organization is left out, and
    // so is an inactive membership of an available one. Entries that pass keep the order they came
    // in.
    if (!entry.membership.isActive || !entry.organization.isAvailable) continue;
    options.push_back({ActingContextKind::organization, entry.organization.organizationId,
                       entry.organization.organizationName, entry.organization.logo});
  }
  if (resolved->context.identity().systemRoleKeys.contains("platform_owner"))
    options.push_back(ActingContextOption::platformAdministration());
  return options;
}

ActingContextOptionsView projectActingContextOptionsView(
    const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& selectorOptions,
    const ResolvedPlatformContextState& state) {
  ActingContextOptionsView view;
  // A context failure counts at once, but a selector error counts only when no load is running, so
  // a retry after a failure shows as loading. Both flags can still be true together, when the
  // context failed while the selector is loading.
  view.hasError = std::holds_alternative<PlatformContextFailure>(state) ||
                  (selectorOptions.hasError() && !selectorOptions.isLoading());
  view.isLoading = std::holds_alternative<PlatformContextLoading>(state) || selectorOptions.isLoading();
  const std::vector<ActiveOrganizationSelectorOption>* loaded = selectorOptions.valueOrNull();
  // A reload or a failure may still carry the previous list. Passing an empty one instead keeps
  // outdated organizations out of the switcher, while the personal and administration options
  // still follow from the context.
  view.options = projectActingContextOptions(
      view.hasError || view.isLoading || !loaded ? std::vector<ActiveOrganizationSelectorOption>{} : *loaded,
      state);
  return view;
}

std::optional<ActingContextOption> currentActingContextOption(const std::vector<ActingContextOption>& options,
                                                              const AuthenticatedAppSurface& surface) {
  if (std::holds_alternative<AuthenticatedAppSurfacePersonalAccount>(surface)) {
    const ActingContextOption* personal = firstOfKind(options, ActingContextKind::personalAccount);
    // The constant stands in when the list is empty, as during context loading, so this surface
    // has a current option in every state.
    return personal ? *personal : ActingContextOption::personalAccount();
  }
  if (std::holds_alternative<AuthenticatedAppSurfacePlatformAdministration>(surface)) {
    const ActingContextOption* administration =
        firstOfKind(options, ActingContextKind::platformAdministration);
    return administration ? *administration : ActingContextOption::platformAdministration();
  }
  const std::optional<OrganizationId> organizationId = organizationIdOfSurface(surface);
  // Surfaces that carry no organization id end here, before the search.
  if (!organizationId) return std::nullopt;
  auto it = std::find_if(options.begin(), options.end(), [&](const ActingContextOption& o) {
    // The kind is compared too, because the other two kinds carry no id and must not take part in
    // an id match.
    return o.kind == ActingContextKind::organization && o.organizationId == organizationId;
  });
  if (it == options.end()) return std::nullopt;
  return *it;
}

ActingContextOptionsView buildCurrentActingContextOptionsView(kit::Ref& ref) {
  // Watching both sources makes the view rebuild when either one changes.
  const ResolvedPlatformContextState state = ref.watch(platformContextResolutionStateProvider);
  return projectActingContextOptionsView(ref.watch(currentActiveOrganizationSelectorOptionsProvider), state);
}

const kit::Provider<ActingContextOptionsView> currentActingContextOptionsViewProvider =
    kit::Provider<ActingContextOptionsView>(buildCurrentActingContextOptionsView)
        .named("currentActingContextOptionsViewProvider");

}  // namespace talvaris
