// The module route gate and its denial pane.
#include "src/workspace/module_route_gate.h"

#include "kit/router/router.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/workspace/app_router.h"
#include "src/workspace/module_access_denial.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Shared by the two waits in the gate: the access check and a member's capability keys.
WidgetPtr gateProgress() {
  return keyed<Center>(Key("module-route-gate-loading"), make<CircularProgressIndicator>());
}

// Shown when the access check or the loading of a member's keys fails. It is kept apart from the
// denial pane because a failed check says nothing about whether access is refused.
WidgetPtr gateError(BuildContext& context, WidgetRef& ref) {
  const WorkspaceShellStrings strings = WorkspaceShellStrings::of(context);
  // Read rather than watched: the callback is needed only for the button, which captures its own
  // copy and can run it after this build has returned.
  auto invalidate = ref.read(invalidateTalvarisModuleAccessSourcesProvider);
  return keyed<Center>(
      Key("module-route-gate-error"),
      make<Column>(
          WidgetList{
              make<Text>(std::string(strings.gateCheckFailed()), TextOptions{.align = TextAlign::center}),
              make<SizedBox>(-1, 8),
              keyed<TextButton>(Key("module-route-gate-retry"), std::string(strings.gateRetry()),
                                ButtonOptions{.onPressed = [invalidate] { invalidate(); },
                                              .icon = make<Icon>("refresh", IconOptions{.size = 18})})},
          FlexOptions{.mainAxisSize = MainAxisSize::min}));
}

// Gives no role when there is no platform context or no active membership. Callers compare the
// optional directly with a role, and an empty one equals none of them.
std::optional<MembershipRole> activeRole(const std::optional<PlatformContext>& context) {
  if (!context) return std::nullopt;
  const OrganizationMembership* membership = context->activeMembership();
  if (!membership) return std::nullopt;
  return membership->role;
}

// Returns an owning string, so the result does not depend on the lifetime of the viewed text.
std::string trimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

}  // namespace

namespace {

// Keeps state between builds because a loading access value does not say which context its earlier
// answer belonged to.
class TalvarisModuleRouteGateState final : public ConsumerState<TalvarisModuleRouteGate> {
 public:
  WidgetPtr build(BuildContext& context) override;

 private:
  // The context of the last answer shown; a check running in it shows that answer meanwhile.
  std::optional<ActiveOrganizationContextSnapshot> answeredIn_;
};

// Settles the checks in order: access answer, member capabilities, role denial, module denial,
// page. Each step returns early, so a later one may rely on what the earlier ones established.
WidgetPtr TalvarisModuleRouteGateState::build(BuildContext& context) {
  WidgetRef& ref = this->ref();
  const ModuleKey& moduleKey = widget().moduleKey;
  const WidgetPtr& page = widget().page;
  const kit::AsyncValue<ModuleAccessDecision>& access = ref.watch(currentModuleAccessProvider(moduleKey));
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  if (access.isLoading()) {
    // A reload keeps the current view only if it has a value, has no error and runs in the context
    // last answered. An empty answeredIn_ matches no snapshot, so the first load shows progress.
    const bool recheck = access.hasValue() && !access.hasError() && answeredIn_ == snapshot;
    if (!recheck) {
      // Forgets the old context as well. If the person goes from A to B and back to A while the
      // check still loads, the gate shows progress instead of reusing an answer across the switch.
      answeredIn_.reset();
      return gateProgress();
    }
  } else {
    // Also set when the check ended in an error. The hasError test above keeps such a result from
    // counting as an answer that may stay on screen during a reload.
    answeredIn_ = snapshot;
  }
  // A recheck passes this test by its own conditions. The test must stand before the next line,
  // which dereferences the value.
  if (access.hasError() || !access.hasValue()) return gateError(context, ref);
  std::optional<ModuleAccessDecision> decision = *access.valueOrNull();

  const std::optional<PlatformContext> platformContext = ref.watch(activeOrganizationPlatformContextProvider);
  const std::optional<MembershipRole> role = activeRole(platformContext);
  const bool member = role == MembershipRole::member;
  // Starts as loaded and empty, so roles other than member have no key loading or key error to
  // wait for.
  kit::AsyncValue<std::set<std::string>> keys = kit::AsyncValue<std::set<std::string>>::data({});
  // Watched for members only; for other roles this build does not depend on the capability
  // provider.
  if (member) keys = ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  std::shared_ptr<OrganizationMemberCapabilitySession> session =
      ref.watch(organizationMemberCapabilitySessionProvider);
  // The null test comes first because the session may be absent. Confirmation is asked for the
  // current snapshot, so it is tied to the organization context on screen.
  const bool confirmed = session && session->isConfirmedFor(session->authEpoch(), snapshot);
  // A confirmed session lets a member continue while the keys reload or after they failed. Without
  // one, the gate waits or reports the error.
  if (member && !confirmed) {
    // An error that is already being retried is passed over here and shows progress through the
    // next line.
    if (keys.hasError() && !keys.isLoading()) return gateError(context, ref);
    if (keys.isLoading()) return gateProgress();
  }
  // Begins with no rights. If the session resolves no keys, the set stays empty and a member is
  // refused where the screen needs a capability.
  std::set<std::string> granted;
  if (session) {
    if (auto resolved = resolvedOrganizationMemberCapabilityKeysForUi(keys, *session, &snapshot))
      granted = std::move(*resolved);
  }
  // For other roles keys is still the empty set from above, so this clears whatever the session
  // resolved: capabilities count for the member role only.
  if (!member && keys.valueOrNull()) granted = *keys.valueOrNull();
  // Asked before isAllowed, because an allowed module may still have a screen that this role
  // cannot use. The true argument makes the pane show the role reason.
  if (shouldPresentOrganizationWorkspaceRoleDenial(decision, granted, moduleKey, role))
    return make<ModuleAccessDeniedPane>(moduleKey, decision, true);
  // What remains is a denial by context, membership or module, which the pane explains through
  // resolve.
  if (!decision || !decision->isAllowed()) return make<ModuleAccessDeniedPane>(moduleKey, decision, false);
  return page;
}

}  // namespace

std::unique_ptr<StateBase> TalvarisModuleRouteGate::createState() const {
  return std::make_unique<TalvarisModuleRouteGateState>();
}

// Works out the person's roles and the module's effective decision itself; the gate passes in only
// the key, the access decision and the kind of denial.
WidgetPtr ModuleAccessDeniedPane::build(BuildContext& context, WidgetRef& ref) const {
  const WorkspaceShellStrings strings = WorkspaceShellStrings::of(context);
  const std::optional<PlatformContext> platformContext = ref.watch(activeOrganizationPlatformContextProvider);
  const bool isOwner = activeRole(platformContext) == MembershipRole::owner;
  const bool isPlatformOwner = platformContext && platformContext->isPlatformOwner();
  const auto& resolution = ref.watch(currentOrganizationModuleResolutionProvider);
  const OrganizationModuleEffectiveDecision* effective = nullptr;
  // The inner value can be empty too, so both levels are tested. A value kept beside an error is
  // ignored, and effective then stays null, which resolve accepts.
  if (const auto* read = resolution.valueOrNull(); read && *read && !resolution.hasError())
    effective = (*read)->resolution.decisionFor(moduleKey);

  // A role denial skips resolve, since its cause is already known and the module's availability
  // would not explain it.
  const TalvarisModuleDenialGuidance guidance =
      roleDenial ? TalvarisModuleDenialGuidance{TalvarisModuleDenialCause::roleCannotUseScreen,
                                                TalvarisModuleDenialActionKind::account}
                 : TalvarisModuleAccessDenial::resolve(isPlatformOwner, isOwner, decision, effective);
  std::vector<std::string> names;
  if (decision) {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    for (const ModuleKey& key : decision->missingDependencies()) {
      std::string name = trimmed(resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(key.value())));
      // Blank names are dropped so that they leave no gap in the listed modules. If none remain,
      // the missing-dependency text falls back to its general wording.
      if (!name.empty()) names.push_back(std::move(name));
    }
  }

  const ThemeData& theme = Theme::of(context);
  WidgetList children{
      make<Text>(std::string(strings.title()),
                 TextOptions{.style = theme.textTheme.titleMedium, .align = TextAlign::center}),
      make<SizedBox>(-1, 12)};
  // While the resolution loads, effective may be null and the reason would read as unknown, so
  // progress stands in for it. A role denial does not depend on the resolution and shows its text
  // at once.
  if (roleDenial || !resolution.isLoading()) {
    children.push_back(keyed<Text>(Key("module-access-denied-reason"),
                                   strings.reason(denialTextOf(guidance), names),
                                   TextOptions{.align = TextAlign::center}));
  } else {
    children.push_back(make<CircularProgressIndicator>());
  }
  children.push_back(make<SizedBox>(-1, 20));

  // The button callbacks capture the shared pointer by value, which keeps the router alive for a
  // press after this build.
  std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
  // The dashboard button is present for each guidance, so a denial without a next step still
  // offers a way out.
  WidgetList buttons{
      keyed<OutlinedButton>(Key("module-access-denied-dashboard"), std::string(strings.goToDashboard()),
                            ButtonOptions{.onPressed = [router] { router->go("/"); },
                                          .icon = make<Icon>("home", IconOptions{.size = 18})})};
  std::shared_ptr<ActingContextCoordinator> coordinator = ref.read(actingContextCoordinatorProvider);
  const std::optional<AppUser> user = ref.read(currentUserProvider);
  const std::optional<ProfileId> userId = user ? std::optional(user->id) : std::nullopt;
  // Adds at most one button, matching the single action in the guidance.
  switch (guidance.action) {
    case TalvarisModuleDenialActionKind::account: {
      // Prefers the identity of the platform context and falls back to the signed-in user when
      // there is no context.
      const std::optional<ProfileId> profileId =
          platformContext ? std::optional(platformContext->identity().id) : userId;
      buttons.push_back(
          keyed<FilledButton>(Key("module-access-denied-account"), std::string(strings.goToAccount()),
                              ButtonOptions{.onPressed =
                                                [coordinator, profileId] {
                                                  // With neither id available the button is still
                                                  // shown, but pressing it does nothing.
                                                  if (profileId)
                                                    coordinator->selectPersonalAccount(*profileId);
                                                },
                                            .icon = make<Icon>("person", IconOptions{.size = 18})}));
      break;
    }
    case TalvarisModuleDenialActionKind::platformOffer:
      buttons.push_back(keyed<FilledButton>(
          Key("module-access-denied-platform-offer"), std::string(strings.openPlatformOffer()),
          ButtonOptions{.onPressed =
                            [coordinator, userId] {
                              // Uses the signed-in user's id alone, unlike the account button, and
                              // does nothing without it.
                              if (userId)
                                coordinator->selectPlatformAdministration(
                                    true, *userId, PlatformAdministrationSection::offer);
                            },
                        .icon = make<Icon>("admin_panel_settings", IconOptions{.size = 18})}));
      break;
    case TalvarisModuleDenialActionKind::settings:
      buttons.push_back(
          keyed<FilledButton>(Key("module-access-denied-settings"), std::string(strings.openSettings()),
                              ButtonOptions{.onPressed = [router] { router->go("/settings"); },
                                            .icon = make<Icon>("settings", IconOptions{.size = 18})}));
      break;
    // Neither adds a button. For contactOwner the step is carried by the reason text that
    // denialTextOf selects.
    case TalvarisModuleDenialActionKind::none:
    case TalvarisModuleDenialActionKind::contactOwner:
      break;
  }
  // Built after the switch because the list is moved from here; the dashboard button stays first
  // and the action button follows it.
  children.push_back(make<Wrap>(
      std::move(buttons), WrapOptions{.spacing = 8, .runSpacing = 8, .alignment = WrapAlignment::center}));
  return keyed<Center>(
      Key("module-access-denied"),
      make<Padding>(EdgeInsets::all(24),
                    make<ConstrainedBox>(
                        BoxConstraints{.maxWidth = 520},
                        make<Column>(std::move(children), FlexOptions{.mainAxisSize = MainAxisSize::min}))));
}

}  // namespace talvaris
