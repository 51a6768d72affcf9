// The page of a workspace route.
#include "src/workspace/workspace_route_page.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/l10n/app_localizations.h"

#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/watched_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"
#include "src/workspace/module_route_gate.h"
#include "src/workspace/organization_extensions_page.h"
#include "src/workspace/texts/workspace_keyed_texts.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Decides what a workspace location shows. WorkspaceRoutePage::build settles it in a fixed order:
// the fingerprint check of a detail route, the setup and extensions paths, the bound page builder,
// then the not-in-build page; a route that names a module gets the gate around the result. The
// fingerprint found by the check travels to the builder inside the arguments. Organization state
// is read through ref.watch, so a change of the active organization or role leads to a new build.
std::string titleOfRoute(BuildContext& context, const WorkspaceRouteDefinition& route) {
  // A route without a gate has no module key to look a name up by, so its path stands in: an
  // unbound "/settings" is titled "/settings".
  if (route.gate)
    return resolveModuleDisplayName(AppLocalizations::of(context),
                                    displayNameKeyForModuleKey(route.gate->value()));
  return route.path;
}

}  // namespace

// Brings no Scaffold of its own, because OrganizationSetupPage also places this widget as the body
// of its scaffold.
WidgetPtr WorkspacePageNotInBuild::build(BuildContext& context) const {
  const ThemeData& theme = Theme::of(context);
  return keyed<Center>(
      Key("workspace-page-not-in-build"),
      make<Padding>(
          EdgeInsets::all(24),
          make<Column>(WidgetList{make<Icon>("construction", IconOptions{.size = 40}), make<SizedBox>(-1, 12),
                                  make<Text>(title, TextOptions{.style = theme.textTheme.titleMedium,
                                                                .align = TextAlign::center}),
                                  make<SizedBox>(-1, 8),
                                  make<Text>(std::string(WorkspaceShellStrings::of(context).pageNotInBuild()),
                                             TextOptions{.align = TextAlign::center})},
                       FlexOptions{.mainAxisSize = MainAxisSize::min})));
}

// Gives none in two cases: no fingerprint can be made from the active context, or the role and
// capability keys do not allow the module's screen.
std::optional<ActiveOrganizationContextFingerprint> workspaceDetailFingerprint(WidgetRef& ref,
                                                                               const ModuleKey& moduleKey) {
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  if (!fingerprint) return std::nullopt;
  // The keys confirmed for this context stay while they are read again.
  std::set<std::string> keys;
  // Keys are watched for the member role only; for other roles the set stays empty and the screen
  // check gets the role alone.
  if (fingerprint->membershipRole == MembershipRole::member) keys = watchResolvedMemberCapabilityKeys(ref);
  if (!canUseOrganizationWorkspaceModuleScreen(moduleKey, fingerprint->membershipRole, keys))
    return std::nullopt;
  return fingerprint;
}

WidgetPtr WorkspaceRoutePage::build(BuildContext& context, WidgetRef& ref) const {
  // Copied because the widget's arguments are const, while the fingerprint is found anew in each
  // build.
  WorkspaceRouteArguments args = arguments;
  WidgetPtr shown;
  if (route.detail != WorkspaceDetailCheck::none) {
    // Whatever is neither none nor devices counts as service_requests here, so a further kind of
    // check needs its own branch.
    const ModuleKey detailModule(route.detail == WorkspaceDetailCheck::devices ? "devices"
                                                                               : "service_requests");
    args.fingerprint = workspaceDetailFingerprint(ref, detailModule);
    // Once shown is set, the steps below are skipped, so the builder of a detail route never runs
    // without a fingerprint.
    if (!args.fingerprint) shown = make<WorkspaceDetailUnavailablePage>(route.backLocation);
  }
  // Goes ahead of the general step even with an empty page: OrganizationSetupPage handles that
  // itself, after its owner check.
  if (!shown && route.path == "/organization-setup") shown = make<OrganizationSetupPage>(page, args);
  // A builder bound to this path wins; the composed sections are watched only when there is none.
  if (!shown && route.path == "/extensions" && !page)
    shown = make<OrganizationExtensionsPage>(ref.watch(organizationExtensionSectionsProvider));
  if (!shown) shown = page ? page(args) : make<WorkspacePageNotInBuild>(titleOfRoute(context, route));
  // The page widget is already made at this point, so a builder can run for a module the gate then
  // refuses. Builders should therefore only create widgets.
  if (!route.gate) return shown;
  return make<TalvarisModuleRouteGate>(*route.gate, std::move(shown));
}

WidgetPtr OrganizationSetupPage::build(BuildContext& context, WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  // A snapshot without a fingerprint counts as not being the owner.
  const bool owner = snapshot.fingerprint && snapshot.fingerprint->membershipRole == MembershipRole::owner;
  WidgetPtr body;
  if (!owner) {
    body = keyed<Center>(
        Key("organization-setup-owner-only"),
        make<Padding>(EdgeInsets::all(24),
                      make<Text>(std::string(WorkspaceTexts::ofScope(context).text("ownerSettingsOnly")),
                                 TextOptions{.align = TextAlign::center})));
  } else if (ownerPage) {
    // The epoch is part of the key, so a new snapshot gives a new key, say "organization-setup-5"
    // after "organization-setup-4", and state held under the old one is not carried over.
    body = keyed<Center>(Key("organization-setup-" + std::to_string(snapshot.epoch)),
                         make<ConstrainedBox>(BoxConstraints{.maxWidth = 900},
                                              make<SingleChildScrollView>(ownerPage(arguments))));
  } else {
    body = make<WorkspacePageNotInBuild>(
        std::string(PublicOfferStrings::of(context).text("organizationDetails")));
  }
  return keyed<Scaffold>(
      Key("organization-setup-page"),
      ScaffoldOptions{.appBar = make<AppBar>(AppBarOptions{
                          .title = std::string(PublicOfferStrings::of(context).text("organizationDetails"))}),
                      .body = std::move(body)});
}

// The back button gets backLocation as its fallback; the route table sets it for the detail
// routes, such as "/devices" for "/devices/:deviceId".
WidgetPtr WorkspaceDetailUnavailablePage::build(BuildContext& context) const {
  return keyed<Scaffold>(
      Key("workspace-detail-unavailable"),
      ScaffoldOptions{.appBar = make<AppBar>(AppBarOptions{
                          .leading = make<SizedBox>(
                              100, -1,
                              make<shared::controls::AppBackButton>(shared::controls::AppBackButtonOptions{
                                  .fallbackLocation = backLocation}))}),
                      .body = make<Center>(make<Text>(
                          std::string(WorkspaceTexts::of(context).text("workspaceDetailsUnavailable")),
                          TextOptions{.align = TextAlign::center}))});
}

}  // namespace talvaris
