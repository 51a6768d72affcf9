// The customer portal page, its tabs, the device details page and the access-denied page.
#include "src/modules/customer_portal/ui/customer_portal_page.h"

#include <variant>

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_coordinator.h"

#include "src/l10n/b5_formats.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/customer_portal/logic/customer_portal_device_details.h"
#include "src/modules/customer_portal/logic/customer_portal_host.h"
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"
#include "src/modules/customer_portal/texts/customer_portal_strings.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris::customer_portal {

using namespace kit::ui;
namespace material = kit::ui::material;
using shared::controls::AppBackButton;
using shared::controls::AppBackButtonOptions;
using shared::controls::AppScrollableTable;
using shared::controls::AppSection;
using shared::controls::AppSectionOptions;
using shared::controls::InfoRow;

namespace {

using kit::LoadPhase;

// The portal page waits until the platform context is resolved, then picks its body from the phase
// of the host controller. Once data is ready, LoadedPortalBody checks the context fingerprint
// again, asks for the access decision of each module and builds one tab per allowed module or
// registered section. Tapping a device row pushes the details page, which gets only the device id
// and watches a controller of its own. The back button of the details and denied pages does not
// pop: it replaces the whole route stack with a fresh portal page. Builds watch providers, so a
// changed state redraws the page, while button callbacks act on a ref, controller or function
// obtained earlier.
std::string lang(BuildContext& context) {
  return scopeLanguageCode(context).value_or("pl");
}

std::string b5(BuildContext& context, std::string_view key) {
  return std::string(CustomerPortalTexts::of(context).text(key));
}

WidgetPtr centred(WidgetPtr child) {
  return make<Center>(std::move(child));
}
WidgetPtr progress() {
  return centred(make<material::CircularProgressIndicator>());
}

// Trimming covers a missing part: an empty manufacturer with model "X2" joins to " X2" and gives
// "X2", and two empty parts give an empty name. The std::string is made in the same expression,
// while the joined temporary still exists.
std::string deviceName(const devices::Device& device) {
  return std::string(kit::text::trim(device.manufacturer + " " + device.model));
}

// The context is read at the moment of the press, so the identity used is the current one and not
// the one from the last build. Without a context the press does nothing.
void selectPersonalAccount(WidgetRef& ref) {
  const std::optional<PlatformContext>& context = ref.read(activeOrganizationPlatformContextProvider);
  if (!context) return;
  ref.read(actingContextCoordinatorProvider)->selectPersonalAccount(context->identity().id);
}

// The way out of the portal for someone who has nothing to see in it; messageBody() and the empty
// state of LoadedPortalBody both place it under their text.
class PortalGoToAccountButton final : public ConsumerWidget {
 public:
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    // A copy: the ref passed to build lasts only for the build, its element for as long as the button.
    return keyed<material::TextButton>(
        Key("customer-portal-go-to-account"), std::string(CustomerPortalStrings::of(context).accountButton()),
        material::ButtonOptions{.onPressed = [r = ref]() mutable { selectPersonalAccount(r); },
                                .icon = make<Icon>("person")});
  }
};

// Used where the portal is refused, so the text always comes with the account button. The minimum
// main axis size keeps the column as tall as its content, which lets the centring take effect.
WidgetPtr messageBody(const std::string& message) {
  return centred(
      make<Padding>(EdgeInsets::all(24),
                    make<Column>(WidgetList{make<Text>(message, TextOptions{.align = TextAlign::center}),
                                            SizedBox::ofHeight(12), make<PortalGoToAccountButton>()},
                                 FlexOptions{.mainAxisSize = MainAxisSize::min})));
}

// With compact set the column is returned bare, to sit above the tabs; otherwise it is centred and
// fills the body. LoadedPortalBody builds at most one of the two in a build, so the retry key
// stays unique on the page.
WidgetPtr retryColumn(BuildContext& context, const std::string& message, std::function<void()> onRetry,
                      bool compact) {
  WidgetPtr column = make<Column>(
      WidgetList{
          make<Text>(message, TextOptions{.align = TextAlign::center}),
          keyed<material::TextButton>(
              Key("customer-portal-sections-retry"), std::string(CustomerPortalStrings::of(context).retry()),
              material::ButtonOptions{.onPressed = std::move(onRetry), .icon = make<Icon>("refresh")})},
      FlexOptions{.mainAxisSize = MainAxisSize::min});
  return compact ? column : centred(std::move(column));
}

// Each line of the header has its own source: the organization name comes from the selector
// options, the customer name from the caller, the role from the active membership. A source that
// has not loaded yet costs only its own line or falls back to a general text.
class PortalContextHeader final : public ConsumerWidget {
 public:
  // An absent customerName and an empty one mean different things: absent leaves the line out,
  // empty or blank shows the fallback text. Callers without loaded data pass nullopt.
  PortalContextHeader(std::optional<OrganizationId> organizationId, std::optional<std::string> customerName)
      : organizationId(std::move(organizationId)), customerName(std::move(customerName)) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const CustomerPortalStrings strings = CustomerPortalStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const std::optional<PlatformContext>& platform = ref.watch(activeOrganizationPlatformContextProvider);
    // This points into the context held by the provider, so it is used within this build only and
    // must not be captured by a callback.
    const OrganizationMembership* membership = platform ? platform->activeMembership() : nullptr;
    // The organization handed in by the caller wins; the membership's organization is used only
    // when the caller has none.
    std::optional<OrganizationId> organization = organizationId;
    if (!organization && membership) organization = membership->serviceCompanyId;
    // The general portal title stays in place while the options have no value, when no option
    // matches the organization, and when the matching name is blank.
    std::string title(strings.title());
    const auto& options = ref.watch(currentActiveOrganizationSelectorOptionsProvider);
    if (const auto* list = options.valueOrNull()) {
      for (const ActiveOrganizationSelectorOption& option : *list) {
        // Trimming serves only to detect a blank name; the name itself is shown as stored.
        if (organization && option.organization.organizationId == *organization &&
            !kit::text::trim(option.organization.organizationName).empty())
          title = option.organization.organizationName;
      }
    }
    // A copy of the theme's style, so that the heavier weight applies to this title and leaves the
    // theme untouched.
    TextStyle titleStyle = theme.textTheme.headlineSmall;
    titleStyle.fontWeight = 700;
    WidgetList lines{
        keyed<Text>(Key("customer-portal-organization-name"), title, TextOptions{.style = titleStyle})};
    if (customerName) {
      // A name of "  " trims to an empty string and shows the fallback, so the line is never blank
      // once the caller has passed a customer name.
      std::string name(kit::text::trim(*customerName));
      lines.push_back(SizedBox::ofHeight(4));
      lines.push_back(keyed<Text>(Key("customer-portal-customer-name"),
                                  name.empty() ? std::string(strings.customerFallback()) : name,
                                  TextOptions{.style = theme.textTheme.titleMedium}));
    }
    if (membership) {
      lines.push_back(SizedBox::ofHeight(4));
      lines.push_back(keyed<Text>(
          Key("customer-portal-role"),
          strings.rolePrefixed(TalvarisOrganizationContextStrings::of(context).roleLabel(membership->role)),
          TextOptions{.style = theme.textTheme.bodyMedium}));
    }
    return make<Padding>(
        EdgeInsets::symmetric(24, 16),
        make<Column>(std::move(lines), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                   .mainAxisSize = MainAxisSize::min}));
  }
  const std::optional<OrganizationId> organizationId;
  const std::optional<std::string> customerName;
};

// The header keeps its natural height and the body receives the rest. PortalTabs relies on this,
// because it divides its own height with another Expanded.
WidgetPtr withHeader(WidgetPtr header, WidgetPtr body) {
  return make<Column>(WidgetList{std::move(header), make<Expanded>(std::move(body))},
                      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
}

// Every phase shown after the context is resolved goes through this one keyed scaffold, so only
// the body changes between loading, failure and loaded data.
WidgetPtr portalScaffold(BuildContext& context, WidgetPtr body) {
  return keyed<material::Scaffold>(
      Key("customer-portal-page"),
      material::ScaffoldOptions{.appBar = make<AuthenticatedSessionAppBar>(
                                    make<Text>(std::string(CustomerPortalStrings::of(context).title()))),
                                .body = std::move(body)});
}

WidgetPtr cell(std::string text) {
  return make<Text>(std::move(text));
}

// Builds the table from the already loaded portal data, without a provider of its own; rows keep
// the order of data.devices. Locations are joined here by id, since a device carries only
// locationId.
WidgetPtr devicesTab(BuildContext& context, const CustomerPortalData& data) {
  const CustomerPortalStrings strings = CustomerPortalStrings::of(context);
  WidgetPtr content;
  if (data.devices.empty()) {
    content = make<Text>(std::string(strings.devicesEmpty()));
  } else {
    std::vector<material::DataRow> rows;
    // The row callbacks run after this function has returned, so they keep the address of the
    // caller's context and nothing that is local to this function.
    BuildContext* ctx = &context;
    for (const devices::Device& device : data.devices) {
      // The dash remains both for a device without a locationId and for one whose location is not
      // in data.locations.
      std::string location = "-";
      for (const customers::CustomerLocation& l : data.locations)
        if (device.locationId && l.id == *device.locationId) location = l.name;
      // onSelectChanged serves as the row tap, which is why its bool is ignored and the table
      // hides its checkbox column. The id is captured by value, so the callback does not depend on
      // the device reference of this loop.
      rows.push_back(material::DataRow{
          .cells = {cell(deviceName(device)), cell(device.serialNumber), cell(location),
                    cell(b5(context, devices::deviceStatusWire(device.status)))},
          .onSelectChanged =
              [ctx, id = device.id](bool) {
                // Only the id travels to the new page, which loads the device itself and can still
                // refuse it. The route name is the same for every device, so it does not tell
                // which one is open.
                material::Navigator::of(*ctx).push(material::pageRoute(
                    [id](BuildContext&) -> WidgetPtr { return make<CustomerDeviceDetailsPage>(id); },
                    material::RouteSettings{.name = "/customer-portal/devices"}));
              },
          .key = Key("customer-portal-device-" + device.id.value())});
    }
    content = make<AppScrollableTable>(make<material::DataTable>(material::DataTableOptions{
        .columns = {{.label = b5(context, "customerAnalyticsDevice")},
                    {.label = b5(context, "serialNumber")},
                    {.label = b5(context, "partsTableLocation")},
                    {.label = std::string(CustomerPortalTexts::ofScope(context).text("status"))}},
        .rows = std::move(rows),
        .showCheckboxColumn = false}));
  }
  return make<SingleChildScrollView>(make<Padding>(
      EdgeInsets::all(16),
      make<AppSection>(AppSectionOptions{.title = std::string(strings.devicesTitle()), .icon = "memory"},
                       std::move(content))));
}

// Counterpart of devicesTab() for planned maintenance; its rows have no tap action.
WidgetPtr maintenanceTab(BuildContext& context, const CustomerPortalData& data) {
  const CustomerPortalStrings strings = CustomerPortalStrings::of(context);
  const B5Formats formats(lang(context));
  WidgetPtr content;
  if (data.maintenanceSchedule.empty()) {
    content = make<Text>(std::string(strings.maintenanceEmpty()));
  } else {
    std::vector<material::DataRow> rows;
    for (const CustomerMaintenanceScheduleItem& item : data.maintenanceSchedule) {
      // An item whose device is not among data.devices still gets a row: with devices d-1 and d-2,
      // an item for d-9 shows its title and due date next to a dash.
      std::string device = "-";
      for (const devices::Device& d : data.devices)
        if (d.id == item.deviceId) device = deviceName(d);
      rows.push_back(
          material::DataRow{.cells = {cell(device), cell(item.title), cell(formats.date(item.nextDueDate))}});
    }
    content = make<AppScrollableTable>(make<material::DataTable>(
        material::DataTableOptions{.columns = {{.label = b5(context, "customerAnalyticsDevice")},
                                               {.label = b5(context, "maintenanceName")},
                                               {.label = b5(context, "dueDate")}},
                                   .rows = std::move(rows),
                                   .showCheckboxColumn = false}));
  }
  return make<SingleChildScrollView>(make<Padding>(
      EdgeInsets::all(16),
      make<AppSection>(
          AppSectionOptions{.title = std::string(strings.maintenanceTitle()), .icon = "event_repeat"},
          std::move(content))));
}

// The tab bar and views; a new set of tabs (a new key) starts at the first tab.
class PortalTabs final : public StatefulWidget {
 public:
  // tabs and views must have the same length and order, because one controller index selects from
  // both. above may be null, which means nothing is placed over the tab bar.
  PortalTabs(std::vector<material::Tab> tabs, std::vector<WidgetPtr> views, WidgetPtr above)
      : tabs(std::move(tabs)), views(std::move(views)), above(std::move(above)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::vector<material::Tab> tabs;
  const std::vector<WidgetPtr> views;
  const WidgetPtr above;
};

// The state owns the tab controller, so the selected tab survives rebuilds that bring new data
// under the same key.
class PortalTabsState final : public State<PortalTabs> {
 public:
  void initState() override {
    // The tab count is fixed here once and is not adjusted on rebuild. That works because
    // LoadedPortalBody puts the tab names into the widget's key: a different set of tabs gets a
    // new state, and with it a controller of the right length. Reusing one key for a changing set
    // would leave the controller with the old count.
    controller_ = std::make_shared<material::TabController>(static_cast<int>(widget().tabs.size()));
  }
  WidgetPtr build(BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList children;
    if (widget().above) children.push_back(widget().above);
    // The bar and the view below share controller_, which keeps the highlighted tab and the
    // visible page in step.
    children.push_back(make<Container>(ContainerOptions{.color = theme.colorScheme.surface},
                                       make<material::TabBar>(widget().tabs, controller_, true)));
    children.push_back(make<Expanded>(make<material::TabBarView>(widget().views, controller_)));
    return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
  }

 private:
  std::shared_ptr<material::TabController> controller_;
};

std::unique_ptr<StateBase> PortalTabs::createState() const {
  return std::make_unique<PortalTabsState>();
}

// Receives the data and the fingerprint separately, as they come from different providers, and
// therefore checks for itself that the active context is still that of a portal customer before it
// shows anything.
class LoadedPortalBody final : public ConsumerWidget {
 public:
  LoadedPortalBody(CustomerPortalData data, std::optional<ActiveOrganizationContextFingerprint> fingerprint,
                   std::optional<OrganizationId> organizationId)
      : data(std::move(data)),
        fingerprint(std::move(fingerprint)),
        organizationId(std::move(organizationId)) {}

  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const CustomerPortalStrings strings = CustomerPortalStrings::of(context);
    // All three parts are needed: a fingerprint, the customer role, and an access scope that names
    // a customer. The test comes first because the code below dereferences fingerprint without
    // asking again.
    if (!fingerprint || fingerprint->membershipRole != MembershipRole::customer ||
        !CustomerPortalAccessScope::customerId(fingerprint->accessScope))
      return messageBody(std::string(strings.notCustomer()));
    const std::shared_ptr<const CustomerPortalSectionRegistry> registry =
        ref.watch(customerPortalSectionRegistryProvider);
    bool loading = false;
    bool error = false;
    // Besides answering for one module, each call records in loading and error whether its
    // decision is still open or has failed. Watching the decision makes the body rebuild when it
    // changes. The && order matters: the value is dereferenced only after isPlainAccessValue() has
    // accepted the decision.
    auto allowed = [&](const ModuleKey& key) {
      const kit::AsyncValue<ModuleAccessDecision>& decision = ref.watch(currentModuleAccessProvider(key));
      if (decision.isLoading()) loading = true;
      if (decision.hasError()) error = true;
      return isPlainAccessValue(decision) && decision.valueOrNull()->isAllowed();
    };
    // Both calls stand on their own instead of inside the || below, where a true first operand
    // would skip the second and lose its loading and error marks.
    const bool showDevices = allowed(module_keys::devices());
    const bool showMaintenance = allowed(module_keys::maintenance());
    std::vector<std::shared_ptr<const CustomerPortalSection>> sections;
    // Without a registry the portal still works with its two built-in tabs.
    if (registry) {
      for (const auto& section : registry->sections())
        if (allowed(section->requiredModuleKey())) sections.push_back(section);
    }
    const bool visible = showDevices || showMaintenance || !sections.empty();
    // The function is fetched during the build and copied into retry, so the button needs no ref
    // later. If the provider holds an empty function, a press does nothing.
    std::function<void()> invalidate = ref.read(invalidateTalvarisModuleAccessSourcesProvider);
    auto retry = [invalidate] {
      if (invalidate) invalidate();
    };
    WidgetPtr body;
    // Anything already allowed takes precedence over problems elsewhere. If devices is allowed and
    // maintenance failed, the devices tab appears with a compact retry above it; if nothing is
    // allowed, the same failure fills the body. With one module failed, another still loading and
    // none allowed, the retry is shown and not the progress circle.
    if (error && !visible) {
      body = retryColumn(context, std::string(strings.sectionsCheckFailed()), retry, false);
    } else if (loading && !visible) {
      body = progress();
    } else if (visible) {
      std::vector<material::Tab> tabs;
      std::vector<WidgetPtr> views;
      std::string names;
      // Adds to the three collections together, so that tab and view share an index and names
      // lists the same set in the same order.
      auto add = [&](std::string name, std::string label, std::string icon, WidgetPtr view) {
        // The separator is added only from the second name on: "devices" first, then
        // "devices,maintenance".
        names += (names.empty() ? "" : ",") + name;
        tabs.push_back({std::move(label), std::move(icon)});
        views.push_back(std::move(view));
      };
      if (showDevices)
        add("devices", std::string(strings.devicesTitle()), "memory", devicesTab(context, data));
      // Registered sections stand between devices and maintenance, in registry order. Reordering
      // them changes names, and so also resets the selected tab.
      for (const auto& section : sections) {
        add(section->key().value(),
            resolveCustomerPortalSectionLabel(AppLocalizations::of(context), section->label()),
            section->icon(),
            make<SingleChildScrollView>(make<Padding>(
                EdgeInsets::all(16),
                keyed<CustomerPortalSectionSlot>(Key(customerPortalSectionElementKey(section->key().value())),
                                                 section, data, *fingerprint))));
      }
      if (showMaintenance)
        add("maintenance", std::string(strings.maintenanceTitle()), "event_repeat",
            maintenanceTab(context, data));
      // Reached with at least one visible tab, so a failed check of another module adds a retry
      // without hiding what is usable. A decision that is merely loading shows no sign here.
      WidgetPtr above =
          error ? retryColumn(context, std::string(strings.sectionsCheckFailed()), retry, true) : nullptr;
      // The key is made of section keys and not of labels, so a change of language keeps the
      // selected tab. Going from "devices" to "devices,maintenance" changes the key and starts a
      // new PortalTabsState at the first tab.
      body = keyed<PortalTabs>(Key("customer_portal_tabs:" + names), std::move(tabs), std::move(views),
                               std::move(above));
    } else {
      // Left for the case where no check is loading or failed and none allows anything, so neither
      // waiting nor a retry would help; the account button is offered instead.
      body = keyed<Center>(
          Key("customer-portal-empty"),
          make<Padding>(EdgeInsets::all(24),
                        make<Column>(WidgetList{make<Text>(std::string(strings.noSections()),
                                                           TextOptions{.align = TextAlign::center}),
                                                SizedBox::ofHeight(12), make<PortalGoToAccountButton>()},
                                     FlexOptions{.mainAxisSize = MainAxisSize::min})));
    }
    // Missing customer data becomes an empty string and not nullopt, so the header shows its
    // fallback name here instead of dropping the line.
    std::string customerName = data.customer ? data.customer->name : std::string();
    return withHeader(
        make<PortalContextHeader>(
            organizationId ? organizationId : std::optional<OrganizationId>(fingerprint->organizationId),
            customerName),
        std::move(body));
  }
  const CustomerPortalData data;
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint;
  const std::optional<OrganizationId> organizationId;
};

// Signed out counts as pending, so both pages show progress in that state and not a refusal.
bool resolutionPending(const ResolvedPlatformContextState& state) {
  return std::holds_alternative<PlatformContextLoading>(state) ||
         std::holds_alternative<PlatformContextSignedOut>(state);
}

}  // namespace

// Ends with the fresh portal as the only route, whatever was open before: [home, portal, details]
// becomes [home, portal, details, fresh] and then [fresh]. Routes below the old portal are removed
// as well.
void restartCustomerPortal(material::NavigatorState& navigator) {
  // The list is copied before the push, so it does not contain the fresh route, and the removals
  // below do not alter the vector being walked.
  std::vector<material::RoutePtr> routes = navigator.routes();
  material::RoutePtr fresh =
      material::pageRoute([](BuildContext&) -> WidgetPtr { return make<CustomerPortalPage>(); },
                          material::RouteSettings{.name = kCustomerPortalRouteName});
  // Pushing comes before removing, so the navigator has a route at every moment.
  navigator.push(fresh);
  for (const material::RoutePtr& route : routes) navigator.removeRoute(route);
}

// Common frame of the details, progress, failure and denied views of a device. Back starts the
// portal over instead of popping, so it also works when this page is the only route, and the
// portal then reads the current state.
WidgetPtr customerPortalSubpage(BuildContext& context, std::string title, WidgetPtr body) {
  BuildContext* ctx = &context;
  WidgetPtr back = make<AppBackButton>(AppBackButtonOptions{.onBack = [ctx] {
    // The navigator is looked up when the button is pressed; if the context has none by then, the
    // press is ignored.
    if (material::NavigatorState* navigator = material::Navigator::maybeOf(*ctx))
      restartCustomerPortal(*navigator);
  }});
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar =
          make<material::AppBar>(material::AppBarOptions{.title = std::move(title),
                                                         .leading = make<SizedBox>(100, -1, std::move(back)),
                                                         .automaticallyImplyLeading = false}),
      .body = std::move(body)});
}

// One page answers a refused device, an empty result and ready state without a device, so the text
// does not reveal which of them occurred. The zero padding adds no space and is there to carry the
// key.
WidgetPtr CustomerPortalAccessDeniedPage::build(BuildContext& context) const {
  return keyed<Padding>(
      Key("customer-portal-access-denied"), EdgeInsets::all(0),
      customerPortalSubpage(
          context, "",
          centred(make<Text>(std::string(CustomerPortalStrings::of(context).deviceCannotOpen()),
                             TextOptions{.align = TextAlign::center}))));
}

// Maps each phase of the host controller to a body, then wraps it in portalScaffold(). Only the
// ready body brings its own header, because only there is the customer's name known.
WidgetPtr CustomerPortalPage::build(BuildContext& context, WidgetRef& ref) const {
  // Returning here also means that the host controller is not watched from this build until the
  // context has been resolved.
  if (resolutionPending(ref.watch(platformContextResolutionStateProvider)))
    return make<material::Scaffold>(material::ScaffoldOptions{.body = progress()});
  const CustomerPortalStrings strings = CustomerPortalStrings::of(context);
  const CustomerPortalHostState& state = ref.watch(customerPortalHostControllerProvider);
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  // Built on demand, since the idle and ready phases do not use it. The customer name is nullopt
  // because no customer data has been loaded in the phases that do.
  auto header = [&] { return make<PortalContextHeader>(state.organizationId, std::nullopt); };
  WidgetPtr body;
  switch (state.phase) {
    case LoadPhase::idle:
      body = progress();
      break;
    case LoadPhase::denied:
      // Only a denied module has its own message; every other refusal is presented as not being a
      // customer of the organization.
      body = withHeader(header(), messageBody(std::string(state.refusal == CustomerPortalRefusal::moduleDenied
                                                              ? strings.moduleDenied()
                                                              : strings.notCustomer())));
      break;
    // Empty is shown as progress, not as a final result. A customer without devices or maintenance
    // is covered by the ready phase, where each tab has its own empty text.
    case LoadPhase::loading:
    case LoadPhase::empty:
      body = withHeader(header(), progress());
      break;
    case LoadPhase::failure: {
      // The controller is fetched now and captured by value, so the button does not need the ref
      // of this build when it is pressed.
      auto controller = ref.read(customerPortalHostControllerProvider.notifier());
      body = withHeader(
          header(),
          centred(make<Column>(
              WidgetList{make<Text>(std::string(strings.loadFailed())), SizedBox::ofHeight(16),
                         keyed<material::FilledButton>(
                             Key("customer-portal-retry"), std::string(strings.retry()),
                             material::ButtonOptions{.onPressed =
                                                         [controller] {
                                                           // The controller is passed as a parameter and not
                                                           // captured. A parameter is copied into the coroutine
                                                           // frame, whereas a capture would live in the
                                                           // temporary lambda object, which is gone by the time
                                                           // the coroutine resumes after its first suspension.
                                                           kit::spawn([](auto c) -> kit::Future<void> {
                                                             try {
                                                               // An exception from refresh() ends in the catch
                                                               // below and does not reach spawn. The outcome shows
                                                               // on the page through the watched controller state.
                                                               co_await c->refresh();
                                                             } catch (...) {
                                                             }
                                                           }(controller));
                                                         },
                                                     .icon = make<Icon>("refresh")})},
              FlexOptions{.mainAxisSize = MainAxisSize::min})));
      break;
    }
    case LoadPhase::ready:
      // A new contextEpoch changes the key, for example from loaded-3 to loaded-4, so nothing held
      // below, such as the selected tab, carries over into another context. If data is absent, an
      // empty CustomerPortalData stands in and the built-in tabs show their empty texts.
      body = keyed<LoadedPortalBody>(Key("customer-portal-loaded-" + std::to_string(state.contextEpoch)),
                                     state.data.value_or(CustomerPortalData{}), snapshot.fingerprint,
                                     state.organizationId);
      break;
  }
  return portalScaffold(context, std::move(body));
}

// ---- device details

namespace {

WidgetPtr detailsSection(std::string title, std::string icon, WidgetPtr content) {
  return make<AppSection>(AppSectionOptions{.title = std::move(title), .icon = std::move(icon)},
                          std::move(content));
}

// Draws the ready state in three sections: the device's fields, its service history and its
// maintenance schedule. The lambdas t and date capture by reference and are used only during this
// call, so they must not be stored in a callback.
WidgetPtr loadedDeviceDetails(BuildContext& context, const CustomerPortalDeviceDetailsState& state) {
  // Ready without a device is treated like a refusal, and everything below may rely on device
  // being set.
  if (!state.device) return make<CustomerPortalAccessDeniedPage>();
  const devices::Device& device = *state.device;
  const B5Formats formats(lang(context));
  auto t = [&](std::string_view key) { return b5(context, key); };
  // Gives every date on this page the same no-data text when it is absent, so callers need no
  // check of their own.
  auto date = [&](const std::optional<kit::DateTime>& value) {
    return value ? formats.date(value) : t("commonNoData");
  };
  WidgetList info{make<InfoRow>(t("customerName"), deviceName(device)),
                  make<InfoRow>(t("serialNumber"), device.serialNumber),
                  make<InfoRow>(t("inventoryNumber"), device.inventoryNumber.value_or("-")),
                  make<InfoRow>(t("partsTableLocation"), state.location ? state.location->name : "-"),
                  make<InfoRow>(std::string(CustomerPortalTexts::ofScope(context).text("status")),
                                t(devices::deviceStatusWire(device.status))),
                  make<InfoRow>(t("installationDate"), date(device.installationDate)),
                  make<InfoRow>(t("warranty"), date(device.warrantyUntil))};
  // Notes that are absent or consist only of spaces add no row. Other notes are shown untrimmed,
  // as stored.
  if (device.notes && !kit::text::trim(*device.notes).empty())
    info.push_back(make<InfoRow>(t("stockMovementNotes"), *device.notes));
  WidgetPtr history;
  if (state.serviceHistory.empty()) {
    history = make<Text>(t("noServiceHistory"));
  } else {
    std::vector<material::DataRow> rows;
    for (const service_history::ServiceHistoryEntry& entry : state.serviceHistory) {
      // An entry that stems from a work order report shows two fixed texts in place of its own
      // title and description. With a report id, a title such as "Pump replaced" does not appear;
      // without one, title and description are shown as they are. Date and event type come from
      // the entry in both cases.
      const bool fromReport = entry.workOrderReportId.has_value();
      rows.push_back(
          material::DataRow{.cells = {cell(date(entry.eventAt)),
                                      cell(t(service_history::serviceEventTypeWire(entry.eventType))),
                                      cell(fromReport ? t("repairCompleted") : entry.title),
                                      cell(fromReport ? t("serviceHasBeenCompleted") : entry.description)},
                            .key = Key("customer-portal-history-" + entry.id.value())});
    }
    history = make<AppScrollableTable>(
        make<material::DataTable>(material::DataTableOptions{.columns = {{.label = t("stockHistoryDate")},
                                                                         {.label = t("eventType")},
                                                                         {.label = t("srFormTitle")},
                                                                         {.label = t("srFormDescription")}},
                                                             .rows = std::move(rows),
                                                             .showCheckboxColumn = false}));
  }
  WidgetPtr schedule;
  if (state.maintenanceSchedule.empty()) {
    schedule = make<Text>(t("noActiveMaintenancePlans"));
  } else {
    std::vector<material::DataRow> rows;
    // No device column is needed, unlike in maintenanceTab(), since the schedule belongs to the
    // one device on the page.
    for (const CustomerMaintenanceScheduleItem& item : state.maintenanceSchedule)
      rows.push_back(material::DataRow{.cells = {cell(item.title), cell(date(item.nextDueDate))}});
    schedule = make<AppScrollableTable>(make<material::DataTable>(
        material::DataTableOptions{.columns = {{.label = t("maintenanceName")}, {.label = t("nextDueDate")}},
                                   .rows = std::move(rows),
                                   .showCheckboxColumn = false}));
  }
  WidgetPtr body = make<SingleChildScrollView>(make<Padding>(
      EdgeInsets::all(16),
      make<Column>(
          WidgetList{
              detailsSection(
                  t("deviceDetails"), "memory",
                  make<Column>(std::move(info), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                            .mainAxisSize = MainAxisSize::min})),
              SizedBox::ofHeight(16), detailsSection(t("serviceHistory"), "history", std::move(history)),
              SizedBox::ofHeight(16),
              detailsSection(t("scheduledMaintenance"), "event_repeat", std::move(schedule))},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                      .mainAxisSize = MainAxisSize::min})));
  // As with the loaded portal body, the epoch in the key forces a new subtree when the context
  // changes, and the zero padding only carries that key.
  return keyed<Padding>(Key("customer-device-details-" + std::to_string(state.contextEpoch)),
                        EdgeInsets::all(0),
                        customerPortalSubpage(context, deviceName(device), std::move(body)));
}

}  // namespace

// Both providers are watched before anything is returned, so unlike the portal page this one
// already watches its controller while the context is unresolved.
WidgetPtr CustomerDeviceDetailsPage::build(BuildContext& context, WidgetRef& ref) const {
  const bool pending = resolutionPending(ref.watch(platformContextResolutionStateProvider));
  // The provider is parameterised by deviceId, so the state read here is that of this device and
  // not of one opened earlier.
  const CustomerPortalDeviceDetailsState& state =
      ref.watch(customerPortalDeviceDetailsControllerProvider(deviceId));
  // pending outranks the controller's phase, so a result already present is not drawn while the
  // context is being resolved. Progress appears within the subpage frame, which keeps the back
  // button available during the wait.
  if (pending || state.phase == LoadPhase::idle || state.phase == LoadPhase::loading)
    return customerPortalSubpage(context, "", progress());
  switch (state.phase) {
    // Denied and empty lead to the same page, so a device that was not found looks no different
    // from one the customer may not open.
    case LoadPhase::denied:
    case LoadPhase::empty:
      return make<CustomerPortalAccessDeniedPage>();
    case LoadPhase::failure: {
      // This must be the notifier for the same deviceId as the watched state; otherwise the retry
      // would refresh another device and this page would stay on the failure.
      auto controller = ref.read(customerPortalDeviceDetailsControllerProvider(deviceId).notifier());
      return customerPortalSubpage(
          context, "",
          centred(make<Column>(
              WidgetList{
                  make<Text>(std::string(CustomerPortalStrings::of(context).deviceLoadFailed())),
                  SizedBox::ofHeight(16),
                  keyed<material::FilledButton>(
                      Key("customer-device-retry"), std::string(CustomerPortalStrings::of(context).retry()),
                      material::ButtonOptions{
                          .onPressed = [controller] { kit::spawn(controller->refresh()); },
                          .icon = make<Icon>("refresh")})},
              FlexOptions{.mainAxisSize = MainAxisSize::min})));
    }
    // Idle and loading have already returned above, so the ready phase arrives here.
    default:
      return loadedDeviceDetails(context, state);
  }
}

}  // namespace talvaris::customer_portal
