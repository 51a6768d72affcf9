// The dashboard page, its metric grid and tiles, and the member's guide.
#include "src/modules/dashboard/ui/dashboard_page.h"

#include <algorithm>
#include <cmath>

#include "kit/intl/date_format.h"
#include "kit/intl/number_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/dashboard/logic/dashboard_providers.h"
#include "src/modules/dashboard/texts/dashboard_keyed_texts.h"
#include "src/modules/dashboard/texts/dashboard_strings.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/logo/organization_logo_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::dashboard {

namespace {

using namespace kit::ui::widget_names;

// Builds the organization's start page: a header with logo, name and role, the grid of metric
// tiles and, for the member role, a guide below. The grid watches the access provider of every
// contribution and leaves out those settled without a grant. A tile watches the same access and,
// once it is granted, the value, and shows progress, a retry button or the number. Button
// callbacks work through the provider container or a copied function, since they run long after
// build has returned.
constexpr double kColumnWidth = 280;
constexpr double kGap = 16;

// The return after the switch covers a value outside the named icons, which gets the activity
// icon.
const char* iconName(DashboardMetricIcon icon) {
  switch (icon) {
    case DashboardMetricIcon::people:
      return "people_outline";
    case DashboardMetricIcon::equipment:
      return "precision_manufacturing";
    case DashboardMetricIcon::activity:
      return "insights";
  }
  return "insights";
}

// Settled without a grant: neither loading nor failed, and no grant.
bool settledWithoutGrant(const kit::AsyncValue<std::optional<DashboardContributionAccess>>& access) {
  return !access.isLoading() && !access.hasError() && access.hasValue() && !access.valueOrNull()->has_value();
}

// Works on a copy, so the theme's own style keeps its weight.
kit::ui::TextStyle bold(kit::ui::TextStyle style) {
  style.fontWeight = 700;
  return style;
}

// The scope's language wins; without one, that of the loaded texts is used. Numbers and dates are
// formatted with it.
std::string languageOf(kit::ui::BuildContext& context, const DashboardTexts& strings) {
  return scopeLanguageCode(context).value_or(strings.languageCode());
}

// Shows one of three states, tested in this order: loading, failed, value. The title row is there
// in all of them.
class MetricCard final : public kit::ui::ConsumerWidget {
 public:
  explicit MetricCard(DashboardContributionRef contribution) : contribution(std::move(contribution)) {}
  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    const DashboardTexts strings = DashboardTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string& metricId = contribution->metricId();
    const auto& access = ref.watch(dashboardContributionAccessProvider(contribution));
    // An access that is being read again does not count as granted, so the tile goes back to
    // progress until the new decision is in.
    const bool granted =
        !access.isLoading() && !access.hasError() && access.hasValue() && access.valueOrNull()->has_value();
    const kit::AsyncValue<DashboardMetricResult>* value = nullptr;
    // Watched only with a grant, so this tile starts no value read while access is undecided or
    // refused. The pointer stays null in that case, and the conditions below test it first.
    if (granted) value = &ref.watch(dashboardContributionValueProvider(contribution));
    // A value error that is being retried counts as loading, not as failed.
    const bool failed = access.hasError() || (value && value->hasError() && !value->isLoading());
    // Also true while an earlier value is being refreshed: progress then replaces the old number.
    // If access is loading and has an error as well, progress wins, because loading is tested
    // first below.
    const bool loading =
        access.isLoading() || (value && (value->isLoading() || (!value->hasValue() && !value->hasError())));
    std::optional<std::string> destination;
    if (granted && contribution->targetKey()) {
      const auto& destinations = ref.watch(currentTalvarisNavigationDestinationsProvider);
      // While the navigation list is loading or has failed, the tile shows its value without the
      // open button.
      if (!destinations.isLoading() && !destinations.hasError() && destinations.hasValue()) {
        for (const TalvarisNavigationDestination& d : *destinations.valueOrNull()) {
          // Both keys have to match, and the first hit is taken. A target that is not among the
          // person's current destinations leaves the button out.
          if (d.targetKey == *contribution->targetKey() && d.moduleKey == contribution->moduleKey()) {
            destination = d.location;
            break;
          }
        }
      }
    }
    // A key built from a contribution's own text key falls back to the area's generic text.
    WidgetList children{
        make<kit::ui::Row>(WidgetList{
            make<kit::ui::Icon>(iconName(contribution->icon()),
                                kit::ui::IconOptions{.size = 28, .color = theme.colorScheme.primary}),
            make<kit::ui::SizedBox>(12, -1),
            make<kit::ui::Expanded>(make<kit::ui::Text>(
                std::string(strings.composedText("", contribution->titleKey(), "dashboardTitle")),
                kit::ui::TextOptions{.style = theme.textTheme.titleMedium}))}),
        make<kit::ui::SizedBox>(-1, 12)};
    if (loading) {
      children.push_back(keyed<material::LinearProgressIndicator>(
          Key("dashboard-metric-loading-" + metricId), std::nullopt,
          material::ProgressOptions{.semanticsLabel = std::string(strings.text("dashboardLoading"))}));
    } else if (failed) {
      // Remembers which of the two reads failed, so that the retry restarts that one. After an
      // access error the value is not even watched here.
      const bool accessFailed = access.hasError();
      // The press handler captures the container and its own copy of the contribution pointer, so
      // it needs neither ref nor this widget.
      kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
      DashboardContributionRef c = contribution;
      children.push_back(make<kit::ui::Text>(std::string(strings.text("dashboardFailed"))));
      children.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(
              Key("dashboard-metric-retry-" + metricId), std::string(strings.text("dashboardRetry")),
              material::ButtonOptions{
                  .onPressed =
                      [container, c, accessFailed] {
                        if (accessFailed) {
                          container->invalidate(dashboardContributionAccessProvider(c));
                        } else {
                          container->invalidate(dashboardContributionValueProvider(c));
                        }
                      },
                  .icon = make<kit::ui::Icon>("refresh", kit::ui::IconOptions{.size = 18})}),
          kit::ui::Alignment::centerLeft()));
    } else if (value && value->hasValue()) {
      const DashboardMetricResult& result = *value->valueOrNull();
      const std::string language = languageOf(context, strings);
      // An absent count and a count of zero differ: the test is for presence, so zero is shown as
      // a number with its unit, while an absent count gives the "no data" text and no unit line.
      const std::optional<std::int64_t>& count = result.value().countValue();
      const std::string shown =
          count ? kit::intl::formatInteger(*count, language) : std::string(strings.text("dashboardNoData"));
      // The live region lets a screen reader announce a new value without the focus moving to it.
      children.push_back(make<kit::ui::Semantics>(
          kit::ui::SemanticsProperties{.identifier = "dashboard-metric-value-" + metricId,
                                       .liveRegion = true},
          keyed<kit::ui::Text>(Key("dashboard-metric-value-" + metricId), shown,
                               kit::ui::TextOptions{.style = bold(theme.textTheme.headlineMedium)})));
      if (count) {
        children.push_back(make<kit::ui::Text>(
            std::string(strings.composedText("", contribution->unitKey(), "dashboardRecords")),
            kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
      }
      // Converted once, before the date and the time are formatted, so both belong to the same
      // local moment. At UTC+1, 23:30 UTC on the 14th becomes the 15th and 00:30, not the 14th and
      // 00:30.
      const kit::DateTime local = result.asOf().toLocal();
      const std::string observed = kit::intl::formatDateTime(local, "yMd", language) + " " +
                                   kit::intl::formatDateTime(local, "Hm", language);
      children.push_back(make<kit::ui::SizedBox>(-1, 8));
      children.push_back(
          keyed<kit::ui::Text>(Key("dashboard-metric-as-of-" + metricId),
                               std::string(strings.text("dashboardObservedAt")) + ": " + observed,
                               kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
      if (destination) {
        kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
        auto go = [container](const std::string& location) {
          container->read(appNavigateToLocationProvider)(location);
        };
        // Copied into the handler, because the local destination is gone by the time the button is
        // pressed.
        std::string location = *destination;
        children.push_back(make<kit::ui::Align>(
            keyed<material::TextButton>(
                Key("dashboard-metric-open-" + metricId), std::string(strings.text("dashboardOpenModule")),
                material::ButtonOptions{
                    .onPressed = [go, location] { go(location); },
                    .icon = make<kit::ui::Icon>("arrow_forward", kit::ui::IconOptions{.size = 18})}),
            kit::ui::Alignment::centerLeft()));
      }
    }
    return make<material::Card>(
        make<kit::ui::Column>(std::move(children),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .padding = kit::ui::EdgeInsets::all(20)});
  }
  // Shared ownership keeps the contribution alive as long as a card refers to it.
  const DashboardContributionRef contribution;
};

// Has four outcomes: progress, an error with retry, the guide when there are modules to open, and
// otherwise a notice with a way back to the personal account.
class MemberOrganizationWorkspaceBody final : public kit::ui::ConsumerWidget {
 public:
  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    const DashboardStrings strings = DashboardStrings::of(context);
    const auto& destinations = ref.watch(currentTalvarisNavigationDestinationsProvider);
    // Tested before the error, so that a retry shows progress in place of the earlier failure.
    if (destinations.isLoading() || (!destinations.hasValue() && !destinations.hasError())) {
      return make<kit::ui::Center>(
          keyed<material::CircularProgressIndicator>(Key("organization-workspace-modules-loading")));
    }
    if (destinations.hasError()) {
      // Read, not watched: the widget needs the function for a press and has no reason to rebuild
      // when its provider changes.
      std::function<void()> retry = ref.read(invalidateTalvarisModuleAccessSourcesProvider);
      return keyed<kit::ui::Column>(
          Key("organization-workspace-modules-error"),
          WidgetList{make<kit::ui::Text>(std::string(strings.modulesFailed())),
                     keyed<material::TextButton>(
                         Key("organization-workspace-modules-retry"), std::string(strings.retry()),
                         material::ButtonOptions{
                             .onPressed = [retry] { retry(); },
                             .icon = make<kit::ui::Icon>("refresh", kit::ui::IconOptions{.size = 18})})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    }
    // A value is certain at this point: loading, error and the state with neither have returned
    // above.
    if (!destinations.valueOrNull()->empty()) return make<kit::ui::Text>(std::string(strings.memberGuide()));
    kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
    return keyed<kit::ui::Column>(
        Key("organization-workspace-empty"),
        WidgetList{make<kit::ui::Text>(std::string(strings.memberNoModules())),
                   keyed<material::TextButton>(
                       Key("organization-workspace-go-to-account"), std::string(strings.account()),
                       material::ButtonOptions{
                           .onPressed =
                               [container] {
                                 // The context is read at the moment of the press, so the identity
                                 // is the current one and not that of the last build.
                                 const std::optional<PlatformContext>& now =
                                     container->read(activeOrganizationPlatformContextProvider);
                                 auto fingerprint =
                                     ActiveOrganizationContextFingerprint::tryFrom(now ? &*now : nullptr);
                                 // Without an active organization context there is no identity to
                                 // switch to, and the press does nothing.
                                 if (!fingerprint) return;
                                 container->read(actingContextCoordinatorProvider)
                                     ->selectPersonalAccount(fingerprint->identityId);
                               },
                           .icon = make<kit::ui::Icon>("person", kit::ui::IconOptions{.size = 18})})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }
};

}  // namespace

// Counts whole columns of 280 and keeps the result between 1 and 3: a width of 600 gives 2, 200
// gives 0 and is raised to 1, 1200 gives 4 and is lowered to 3. The gaps are not counted, so a
// tile can end up narrower than 280.
int dashboardColumnsFor(double width) {
  return std::clamp(static_cast<int>(std::floor(width / kColumnWidth)), 1, 3);
}

// Shares out what the gaps leave: 560 in two columns gives (560 - 16) / 2 = 272, and one column
// gets the full width. The column count must be at least 1, which dashboardColumnsFor ensures.
double dashboardTileWidth(double width, int columns) {
  return (width - kGap * (columns - 1)) / columns;
}

// Keeps the order of the composition's contributions. Those whose access is loading or failed stay
// in the grid, where their card shows the progress or the retry button.
WidgetPtr OrganizationDashboardMetrics::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
  std::vector<DashboardContributionRef> shown;
  for (const DashboardContributionRef& contribution : composition->dashboardContributions()) {
    // Watching here rebuilds the grid when a decision arrives, so a tile that showed progress
    // disappears once its access is refused.
    if (!settledWithoutGrant(ref.watch(dashboardContributionAccessProvider(contribution))))
      shown.push_back(contribution);
  }
  // Reached both when the composition has no contributions and when every one of them was refused.
  if (shown.empty()) {
    return keyed<kit::ui::Text>(Key("organization-dashboard-no-contributions"),
                                std::string(DashboardTexts::of(context).text("dashboardNoContributions")));
  }
  // The builder runs later, during layout, so it holds its own copy of the list.
  return make<kit::ui::LayoutBuilder>([shown](kit::ui::BuildContext&,
                                              const kit::ui::BoxConstraints& constraints) {
    // Without a width limit it assumes 3 * 280 + 2 * 16 = 872, which gives three columns of
    // exactly 280.
    const double width = constraints.hasBoundedWidth() ? constraints.maxWidth : kColumnWidth * 3 + kGap * 2;
    const int columns = dashboardColumnsFor(width);
    const double tile = dashboardTileWidth(width, columns);
    WidgetList cards;
    for (const DashboardContributionRef& contribution : shown) {
      // The key carries the metric id, so a card is matched to its metric and not to its place in
      // the list when a neighbour drops out.
      cards.push_back(keyed<kit::ui::SizedBox>(Key("dashboard-metric-" + contribution->metricId()), tile, -1,
                                               make<MetricCard>(contribution)));
    }
    // The column count is part of the key, so going from two to three columns changes it from
    // dashboard-metrics-2 to dashboard-metrics-3.
    return keyed<kit::ui::Wrap>(Key("dashboard-metrics-" + std::to_string(columns)), std::move(cards),
                                kit::ui::WrapOptions{.spacing = kGap, .runSpacing = kGap});
  });
}

WidgetPtr DashboardPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const DashboardTexts strings = DashboardTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  const std::optional<PlatformContext>& platform = ref.watch(activeOrganizationPlatformContextProvider);
  // Without a platform context the fingerprint is absent too. The page is still built, but without
  // logo and guide.
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(platform ? &*platform : nullptr);
  const auto& options = ref.watch(currentActiveOrganizationSelectorOptionsProvider);
  std::string name;
  std::optional<OrganizationLogoReference> logo;
  // A list of options that has no value yet leaves the name empty, and the header falls back to
  // the general title until the list arrives.
  if (fingerprint && options.hasValue()) {
    for (const ActiveOrganizationSelectorOption& option : *options.valueOrNull()) {
      if (option.organization.organizationId == fingerprint->organizationId.value()) {
        name = option.organization.organizationName;
        logo = option.organization.logo;
        break;
      }
    }
  }
  // An empty name counts as blank as well, since all_of is true for an empty range. The unsigned
  // char parameter matters for names such as "Północ": their UTF-8 bytes above 127 may be negative
  // as plain char, which std::isspace does not accept.
  const bool named = !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
  WidgetList header;
  if (fingerprint) {
    header.push_back(make<OrganizationLogoView>(OrganizationLogoViewOptions{
        .organizationId = fingerprint->organizationId, .name = name, .logo = logo, .size = 52}));
    header.push_back(make<kit::ui::SizedBox>(16, -1));
  }
  // Stays absent without a fingerprint; the role line is shown all the same, with the label for an
  // absent role.
  std::optional<MembershipRole> role;
  if (fingerprint) role = fingerprint->membershipRole;
  header.push_back(make<kit::ui::Expanded>(make<kit::ui::Column>(
      WidgetList{keyed<kit::ui::Text>(Key("organization-dashboard-name"),
                                      named ? name : std::string(strings.text("dashboardTitle")),
                                      kit::ui::TextOptions{.style = bold(theme.textTheme.headlineSmall)}),
                 make<kit::ui::SizedBox>(-1, 4),
                 keyed<kit::ui::Text>(
                     Key("organization-dashboard-role"),
                     std::string(DashboardStrings::of(context).yourRole()) +
                         std::string(TalvarisOrganizationContextStrings::of(context).roleLabel(role)),
                     kit::ui::TextOptions{.style = theme.textTheme.bodyMedium})},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                           .mainAxisSize = kit::ui::MainAxisSize::min})));
  WidgetList body{make<kit::ui::Row>(std::move(header)), make<kit::ui::SizedBox>(-1, 24),
                  make<OrganizationDashboardMetrics>()};
  // Other roles see the header and the tiles alone.
  if (fingerprint && fingerprint->membershipRole == MembershipRole::member) {
    body.push_back(make<kit::ui::SizedBox>(-1, 24));
    body.push_back(make<MemberOrganizationWorkspaceBody>());
  }
  return keyed<kit::ui::SingleChildScrollView>(
      Key("organization-dashboard"),
      make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(24),
          make<kit::ui::Column>(
              std::move(body),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                   .mainAxisSize = kit::ui::MainAxisSize::min})));
}

}  // namespace talvaris::dashboard
