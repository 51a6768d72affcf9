// The organization settings page.
#include "src/modules/organization_settings/ui/organization_settings_page.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"

#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"
#include "src/modules/organization_settings/ui/billing_profile_section.h"
#include "src/modules/organization_settings/ui/organization_environment_modules_section.h"
#include "src/modules/organization_settings/ui/organization_logo_editor.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/shared/controls/texts/shared_controls_strings.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Builds the settings screen and its route. The route reads the section builders from their
// providers and passes them as options; the page state turns the section into a tab index, where
// "modules" gives 1 and "people" or no section gives 0. Its build then shows either the owner-only
// notice or the column with the selected tab. The back button, and the extensions row when no
// callback is given, leave through navigateTo, which lets the current route refuse first.
int organizationSettingsInitialTab(const std::optional<std::string>& section) {
  return section && *section == "modules" ? 1 : 0;
}

namespace {

kit::ui::TextStyle boldHeading(const material::ThemeData& theme) {
  kit::ui::TextStyle style = theme.textTheme.headlineSmall;
  style.fontWeight = 700;
  return style;
}

// A missing context and a missing active membership both count as not being the owner. When this
// returns true, build may therefore dereference the context and its membership without checking
// again.
bool isOwnerContext(const std::optional<PlatformContext>& context) {
  if (!context) return false;
  const auto* membership = context->activeMembership();
  return membership != nullptr && membership->role == MembershipRole::owner;
}

// Goes to `location` through the workspace router, unless a guard of the page (the logo editor's draft)
// holds it back and asks first.
std::function<void()> navigateTo(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref,
                                 std::string location) {
  // The closure owns the location but holds only pointers to the context and the container, so it
  // must not be called after either is gone.
  return [page = &context, container = &ref.container(), location = std::move(location)] {
    // Without an enclosing route there is nobody to ask and navigation goes ahead. A false answer
    // from requestLeave ends the call here, before the location is touched.
    if (material::RoutePtr route = material::routeOf(*page); route && !route->requestLeave()) return;
    container->read(appNavigateToLocationProvider)(location);
  };
}

class OrganizationSettingsPageState final : public kit::ui::ConsumerState<OrganizationSettingsPage> {
 public:
  // The section is consulted only here. Later builds read tab_, so a rebuild keeps the tab the
  // user picked.
  void initState() override { tab_ = organizationSettingsInitialTab(widget().options.section); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationSettingsTexts b4 = OrganizationSettingsTexts::ofScope(context);
    const OrganizationSettingsTexts b5 = OrganizationSettingsTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string title(b4.text("organizationSettings"));
    WidgetPtr content;
    // Watched rather than read, so that a new active organization or role rebuilds the page and
    // the owner check below runs again.
    const std::optional<PlatformContext> platformContext =
        ref().watch(activeOrganizationPlatformContextProvider);
    if (!isOwnerContext(platformContext)) {
      content = kit::ui::keyed<controls::SectionCard>(
          kit::ui::Key("settings-owner-only"), title, "business",
          make<kit::ui::Text>(std::string(b4.text("ownerSettingsOnly"))));
    } else {
      WidgetList column{
          make<kit::ui::Text>(title, kit::ui::TextOptions{.style = boldHeading(theme)}),
          kit::ui::SizedBox::ofHeight(12),
      };
      // The owner check above guarantees the context and membership used here. An empty builder
      // skips the button together with its spacing.
      if (widget().options.dataRequests) {
        column.push_back(make<kit::ui::Align>(
            widget().options.dataRequests(platformContext->activeMembership()->serviceCompanyId),
            kit::ui::Alignment::centerLeft()));
        column.push_back(kit::ui::SizedBox::ofHeight(12));
      }
      WidgetList rest{
          make<controls::AppCard>(make<material::ListTile>(material::ListTileOptions{
                                      .leading = make<kit::ui::Icon>("extension"),
                                      .title = std::string(b5.text("offerCategoryExtensions")),
                                      .subtitle = std::string(b5.text("organizationExtensionsIntro")),
                                      .trailing = make<kit::ui::Icon>("chevron_right"),
                                      .onTap = widget().options.onOpenExtensions
                                                   ? widget().options.onOpenExtensions
                                                   : navigateTo(this->context(), ref(), "/extensions")}),
                                  kit::ui::EdgeInsets::all(0)),
          kit::ui::SizedBox::ofHeight(16),
          kit::ui::keyed<material::SegmentedButton<int>>(
              kit::ui::Key("settings-tabs"),
              material::SegmentedOptions<int>{
                  .segments = {{0, std::string(b4.text("organizationPeople")), "groups"},
                               {1, std::string(b4.text("organizationModules")), "extension"}},
                  .selected = {tab_},
                  .onSelectionChanged =
                      [this](const std::set<int>& selected) {
                        // An empty set has no first element to dereference, so the current tab
                        // stays selected.
                        if (selected.empty()) return;
                        // The set is captured by reference, which requires the inner closure to
                        // run before this callback returns.
                        setState([this, &selected] { tab_ = *selected.begin(); });
                      }}),
          kit::ui::SizedBox::ofHeight(16)};
      // The parts are collected separately because the optional data requests button must come
      // between the heading and the extensions row. Looping by non-const reference lets each one
      // be moved instead of copied.
      for (kit::ui::WidgetPtr& part : rest) column.push_back(std::move(part));
      // Only the selected tab's widgets enter the column; those of the other tab are not in the
      // tree at all.
      if (tab_ == 0) {
        // A supplied builder replaces the standard editor. OrganizationSettingsRoute sets none, so
        // "/settings" shows OrganizationLogoEditor.
        column.push_back(widget().options.logoEditor
                             ? widget().options.logoEditor()
                             : kit::ui::keyed<OrganizationLogoEditor>(kit::ui::Key("settings-logo")));
        column.push_back(kit::ui::SizedBox::ofHeight(16));
        column.push_back(kit::ui::keyed<BillingProfileSection>(kit::ui::Key("settings-billing")));
        // The gap is added together with the section, so an unbound one leaves no double spacing
        // behind.
        if (widget().options.peopleSection) {
          column.push_back(kit::ui::SizedBox::ofHeight(16));
          column.push_back(widget().options.peopleSection());
        }
      } else {
        column.push_back(kit::ui::keyed<controls::SectionCard>(
            kit::ui::Key("settings-modules"), std::string(b4.text("organizationModules")), "extension",
            make<OrganizationEnvironmentModulesSection>()));
        if (widget().options.individualOfferRequest) {
          column.push_back(kit::ui::SizedBox::ofHeight(16));
          column.push_back(widget().options.individualOfferRequest());
        }
      }
      content = make<kit::ui::Column>(
          std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min});
    }
    // The scrollbar and the scroll view must share one controller, or the thumb would not follow
    // this content. The width limit includes the padding: at 900 wide, 16 on each side leaves 868
    // for the column.
    WidgetPtr body = make<material::Scrollbar>(
        make<kit::ui::SingleChildScrollView>(
            make<kit::ui::Center>(make<kit::ui::ConstrainedBox>(
                kit::ui::BoxConstraints{.maxWidth = 900},
                make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), std::move(content)))),
            kit::ui::ScrollOptions{.controller = scroll_}),
        scroll_, material::ScrollbarOptions{.thumbVisibility = true});
    // The scaffold wraps both outcomes, so somebody who sees only the notice still has the title
    // and the back button.
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{
            .title = title,
            .leading = kit::ui::keyed<material::IconButton>(
                kit::ui::Key("settings-back"), "arrow_back",
                material::IconButtonOptions{
                    .onPressed = navigateTo(this->context(), ref(), "/"),
                    .tooltip = std::string(SharedControlsStrings::of(context).back())})}),
        .body = std::move(body)});
  }

 private:
  int tab_ = 0;
  // Kept in the state rather than created in build, so the scroll position survives rebuilds such
  // as a tab change.
  std::shared_ptr<kit::ui::ScrollController> scroll_ = std::make_shared<kit::ui::ScrollController>();
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationSettingsPage::createState() const {
  return std::make_unique<OrganizationSettingsPageState>();
}

// The default is an empty function, which build tests before calling. The two providers below work
// the same way.
const kit::Provider<SettingsDataRequestsBuilder> settingsDataRequestsProvider([](kit::Ref&) {
  return SettingsDataRequestsBuilder();
});
const kit::Provider<SettingsSectionBuilder> settingsPeopleSectionProvider([](kit::Ref&) {
  return SettingsSectionBuilder();
});
const kit::Provider<SettingsSectionBuilder> settingsIndividualOfferRequestProvider([](kit::Ref&) {
  return SettingsSectionBuilder();
});

WidgetPtr OrganizationSettingsRoute::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  // The function is copied into the callback below, which then needs no ref when the row is
  // tapped. Unlike navigateTo, this path does not call requestLeave, because the extensions open
  // on top of the page.
  std::function<void(const std::string&)> push = ref.read(appPushLocationProvider);
  return make<OrganizationSettingsPage>(OrganizationSettingsPageOptions{
      .section = section,
      .onOpenExtensions = [push] { push("/extensions"); },
      .dataRequests = ref.read(settingsDataRequestsProvider),
      .peopleSection = ref.read(settingsPeopleSectionProvider),
      .individualOfferRequest = ref.read(settingsIndividualOfferRequestProvider)});
}

}  // namespace talvaris::organization_settings
