// The device details page and the device page's slots.
#include "src/modules/devices/ui/device_details_page.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/intl/date_format.h"
#include "kit/router/location.h"
#include "kit/state/list_load.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/devices/ui/device_form_dialog.h"
#include "src/modules/devices/ui/device_table.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::devices {

namespace {

using namespace kit::ui::widget_names;

using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;

// Shows one device, with its edit dialog and the sections other modules add, for as long as the
// organization context it was opened under stays current. The page state compares the live
// context's fingerprint with the widget's before loading, after loading, around editing and on
// each build, and shows the denied text when they differ. loadDevice sets the phase and the
// device, build turns the phase into a screen, and a context listener denies the page or starts a
// new load. The section slot makes its own checks and gets a callback to reload the device.
Fingerprint fingerprintOf(const std::optional<PlatformContext>& context) {
  return context ? ActiveOrganizationContextFingerprint::tryFrom(&*context) : std::nullopt;
}

// Falls back to Polish when the scope gives no language code.
std::string languageOf(kit::ui::BuildContext& context) {
  return scopeLanguageCode(context).value_or("pl");
}

// Keeps phase_ and device_ in step: a device is held only in the ready phase, and each change of
// phase away from it clears the device. Loads may overlap, and loads_ decides which one may still
// write its result.
class DeviceDetailsPageState final : public kit::ui::ConsumerState<DeviceDetailsPage> {
 public:
  void initState() override { kit::spawn(loadDevice()); }

  void didUpdateWidget(const DeviceDetailsPage& old) override {
    // A change of either value makes the shown device wrong: another id is another device, and
    // another fingerprint is another context.
    if (old.deviceId != widget().deviceId || old.fingerprint != widget().fingerprint)
      kit::spawn(loadDevice());
  }

  // True when the page is mounted, the live context still has the fingerprint the page was opened
  // with, and the role and capabilities admit the devices screen. It reads the providers without
  // subscribing, so it can be called from callbacks and after a wait as well as from build.
  bool isFingerprintCurrent() {
    if (!mounted()) return false;
    Fingerprint now = fingerprintOf(ref().read(activeOrganizationPlatformContextProvider));
    if (!now || *now != widget().fingerprint) return false;
    return canUseOrganizationWorkspaceModuleScreen(customers::devicesModuleKey, now->membershipRole,
                                                   currentCapabilityKeys());
  }

  std::set<std::string> currentCapabilityKeys() {
    const kit::AsyncValue<std::set<std::string>>& keys =
        ref().read(currentOrganizationMemberCapabilityKeysProvider);
    const std::set<std::string>* value = keys.valueOrNull();
    // Keys that have not loaded count as no capabilities, not as an error.
    return value ? *value : std::set<std::string>{};
  }

  // Checks access, shows the spinner, fetches the device and checks again, because the context or
  // the widget may have changed during the wait. It ends in ready, failure or denied, or writes
  // nothing when a newer load has taken over.
  kit::Future<void> loadDevice() {
    // Keeps the state object alive across the co_await, even if the page is removed meanwhile;
    // mounted() then tells whether it may still be used.
    auto self = retain();
    const kit::RequestClock<>::Ticket load = loads_.begin();
    if (!isFingerprintCurrent()) {
      if (mounted() && loads_.isCurrent(load)) setState([this] { toDenied(); });
      co_return;
    }
    // Drops the old device at once, so that after a change of id the previous device is not shown
    // under the new one.
    setState([this] {
      phase_ = kit::LoadPhase::loading;
      device_.reset();
    });
    std::optional<Device> device;
    bool failed = false;
    try {
      DeviceId id = widget().deviceId;
      device = co_await ref().read(deviceControllerProvider.notifier())->getById(std::move(id));
    } catch (...) {
      // Only noted here, so that success and failure both pass the same check for an outdated load
      // below.
      failed = true;
    }
    // Example: the load for d-1 is waiting when the widget changes to d-2 and a second load
    // begins. If the reply for d-1 arrives last, its ticket is no longer current and the reply is
    // dropped.
    if (!mounted() || !loads_.isCurrent(load)) co_return;
    if (failed) {
      // A failure after the context changed shows the denied text, not an error with a retry
      // button that could not succeed.
      const bool current = isFingerprintCurrent();
      setState([this, current] {
        if (current) {
          phase_ = kit::LoadPhase::failure;
          device_.reset();
        } else {
          toDenied();
        }
      });
      co_return;
    }
    const bool current =
        isFingerprintCurrent() &&
        fingerprintOf(ref().read(activeOrganizationPlatformContextProvider)) == widget().fingerprint;
    setState([this, current, &device] {
      // A reply without a device also ends as denied, so an id that is not found looks the same as
      // one without access.
      if (current && device) {
        phase_ = kit::LoadPhase::ready;
        device_ = std::move(device);
      } else {
        toDenied();
      }
    });
  }

  // Changes the fields only; callers wrap it in setState so that the page is rebuilt.
  void toDenied() {
    phase_ = kit::LoadPhase::denied;
    device_.reset();
  }

  // Takes the device by value, since the coroutine runs on while the dialog is open and device_
  // may be reset in that time.
  kit::Future<void> onEdit(Device device) {
    auto self = retain();
    // Checked again at the press, because the rights may have changed since the button was built.
    if (!isFingerprintCurrent() ||
        !currentPersonCanPerformIn(ref().container(), widget().fingerprint, devices::kManageCapability)) {
      co_return;
    }
    // A tap outside the form does not close it, so typed input is not lost by accident.
    material::DialogOptions options{.barrierDismissible = false};
    WidgetPtr dialog = make<EditDeviceDialog>(std::move(device), widget().fingerprint);
    // Empty when the dialog closes without a result, which is treated like false: nothing is
    // reloaded.
    std::optional<bool> saved = co_await material::showDialog<bool>(context(), dialog, std::move(options));
    // The context may have changed while the dialog was open, so it is checked once more before
    // the saved device is fetched.
    if (saved == true && mounted() && isFingerprintCurrent()) co_await loadDevice();
  }

  // The common frame of every phase; the back button falls back to the device list.
  WidgetPtr scaffold(WidgetPtr body, std::string title = {}, std::vector<WidgetPtr> actions = {}) {
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{
            .title = std::move(title),
            .leading = kit::ui::SizedBox::ofWidth(
                100, make<shared::controls::AppBackButton>(
                         shared::controls::AppBackButtonOptions{.fallbackLocation = "/devices"})),
            .actions = std::move(actions)}),
        .body = std::move(body)});
  }

  WidgetPtr centredText(std::string_view text) {
    return make<kit::ui::Center>(make<kit::ui::Text>(std::string(text)));
  }

  WidgetPtr buildReady(kit::ui::BuildContext& context, const Device& device) {
    // Subscribes to the controller so that the page is rebuilt when its state changes; the
    // customer and location names below are looked up there.
    ref().watch(deviceControllerProvider);
    DeviceStrings s = DeviceStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    auto controller = ref().read(deviceControllerProvider.notifier());
    const std::string dash(s.emDash());
    // No customer means that the device belongs to the company itself; a customer whose name
    // cannot be found shows the dash instead.
    const std::string customer = !device.customerId
                                     ? std::string(s.formCompanyAssignment())
                                     : controller->customerNameFor(device.customerId).value_or(dash);
    // A location is looked up only together with a customer, so a device assigned to the company
    // shows the dash here.
    const std::string location = !device.customerId || !device.locationId
                                     ? dash
                                     : controller->locationNameFor(device.locationId).value_or(dash);
    auto dateOr = [&](const std::optional<kit::DateTime>& date) {
      return date ? deviceCompactDate(context, *date) : dash;
    };
    const std::string name = device.manufacturer + " " + device.model;
    kit::ui::TextStyle headline = theme.textTheme.headlineSmall;
    headline.fontWeight = 700;
    WidgetList card{make<kit::ui::Text>(name, kit::ui::TextOptions{.style = headline}),
                    kit::ui::SizedBox::ofHeight(8),
                    make<kit::ui::Align>(
                        make<StatusChip>(device.status, std::string(deviceStatusLabel(s, device.status))),
                        kit::ui::Alignment::centerLeft()),
                    make<material::Divider>(false, 24.0)};
    // Appends to card, so every row has to be added before card is moved into the column below;
    // the order of the calls is the order on screen.
    auto row = [&](std::string_view label, std::string value) {
      card.push_back(make<shared::controls::InfoRow>(std::string(label), std::move(value)));
    };
    row(s.columnSerialNumber(), device.serialNumber);
    row(s.detailsInventoryNumber(), device.inventoryNumber.value_or(dash));
    row(s.columnCustomer(), customer);
    row(s.columnLocation(), location);
    row(s.detailsInstallationDate(), dateOr(device.installationDate));
    row(s.detailsWarranty(), dateOr(device.warrantyUntil));
    // Empty notes show the dash just like missing ones, so the row does not look blank.
    row(s.detailsNotes(), device.notes && !device.notes->empty() ? *device.notes : dash);
    // A width of 600 gives a padding of 24, and 599 gives 12; the value is used both around the
    // card and inside it.
    const double padding = kit::ui::MediaQuery::of(context).size.width >= 600 ? 24 : 12;
    // The sections receive the callback and may keep it; a weak pointer lets them do so without
    // keeping this state alive.
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    auto reload = [weak]() -> kit::Future<void> {
      auto self = std::static_pointer_cast<DeviceDetailsPageState>(weak.lock());
      // With the page gone there is nothing to reload, and the caller still gets a future it can
      // wait for.
      if (!self || !self->mounted()) return kit::Future<void>::ready();
      return self->loadDevice();
    };
    WidgetPtr body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(padding),
        make<kit::ui::Column>(
            WidgetList{
                make<material::Card>(
                    make<kit::ui::Padding>(
                        kit::ui::EdgeInsets::all(padding),
                        make<kit::ui::Column>(
                            std::move(card),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min})),
                    material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}),
                make<DeviceModuleActionSlot>(widget().fingerprint),
                make<DeviceDetailsSectionSlot>(device, widget().fingerprint, reload)},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                 .mainAxisSize = kit::ui::MainAxisSize::min})));
    std::vector<WidgetPtr> actions;
    // Watched, so the button appears or disappears when the capability changes; onEdit makes its
    // own check as well.
    if (ref().watch(currentPersonCanPerformProvider(devices::kManageCapability))) {
      actions.push_back(make<material::IconButton>(
          "edit", material::IconButtonOptions{.onPressed = [this, device] { kit::spawn(onEdit(device)); },
                                              .tooltip = std::string(s.detailsEditTooltip()),
                                              .semanticsIdentifier = "device_details_edit"}));
    }
    return scaffold(std::move(body), name, std::move(actions));
  }

  // Watches the context, registers the listener and then picks the screen. Access is checked
  // before the phase, so a device that is already loaded is not shown under another context.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    ref().watch(activeOrganizationPlatformContextProvider);
    ref().listen(activeOrganizationPlatformContextProvider,
                 [this](const std::optional<PlatformContext>*, const std::optional<PlatformContext>& next) {
                   if (!mounted()) return;
                   // The context is still being handed out: judge by the new value and read again later.
                   if (fingerprintOf(next) == widget().fingerprint) {
                     // A page that was denied recovers when its own context returns; in any other
                     // phase the data shown or being loaded still fits.
                     if (phase_ == kit::LoadPhase::denied)
                       kit::EventLoop::current().postMicrotask([this, self = retain()] {
                         if (mounted()) kit::spawn(loadDevice());
                       });
                     return;
                   }
                   // Comes before the change to denied, so that a load still waiting cannot
                   // replace the denied text with its device.
                   loads_.invalidate();
                   setState([this] { toDenied(); });
                 });
    DeviceStrings s = DeviceStrings::of(context);
    if (!isFingerprintCurrent()) return scaffold(centredText(s.detailsAccessDenied()));
    switch (phase_) {
      case kit::LoadPhase::idle:
      case kit::LoadPhase::loading:
        return scaffold(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
      case kit::LoadPhase::failure:
        return scaffold(make<kit::ui::Center>(make<kit::ui::Column>(
            WidgetList{make<kit::ui::Text>(std::string(s.detailsLoadError())),
                       kit::ui::SizedBox::ofHeight(12),
                       make<material::FilledButton>(
                           std::string(s.retry()),
                           material::ButtonOptions{.onPressed = [this] { kit::spawn(loadDevice()); },
                                                   .semanticsIdentifier = "device_details_retry"})},
            kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                 .mainAxisSize = kit::ui::MainAxisSize::min})));
      case kit::LoadPhase::denied:
        return scaffold(centredText(s.detailsAccessDenied()));
      case kit::LoadPhase::ready:
      case kit::LoadPhase::empty:
        break;
    }
    // Guards the dereference below for the phases that reach this point without a device.
    if (!device_) return scaffold(centredText(s.detailsAccessDenied()));
    return buildReady(context, *device_);
  }

  // Issues a ticket per load; beginning another load or calling invalidate makes earlier tickets
  // outdated.
  kit::RequestClock<> loads_;
  // Starts as loading, so a build before the first result shows the spinner.
  kit::LoadPhase phase_ = kit::LoadPhase::loading;
  std::optional<Device> device_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> DeviceDetailsPage::createState() const {
  return std::make_unique<DeviceDetailsPageState>();
}

WidgetPtr DeviceModuleActionSlot::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  ref.watch(deviceModuleActionRegistryProvider);
  return kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("device_module_action_slot"), 0.0, 0.0);
}

// Goes through the registered sections and builds those whose module is allowed and whose screen
// the person may use. It returns an empty box when there is no registry, when the context differs
// from the one the page was opened under, or when no section passes.
WidgetPtr DeviceDetailsSectionSlot::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  auto nothing = [] {
    // Carries the same key as the filled slot below, so the slot can be found by that key in both
    // cases.
    return kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("device_details_section_slot"), 0.0, 0.0);
  };
  const std::shared_ptr<const DeviceDetailsSectionRegistry> registry =
      ref.watch(deviceDetailsSectionRegistryProvider);
  if (!registry || registry->sections().empty()) return nothing();
  const std::optional<PlatformContext>& platform = ref.watch(activeOrganizationPlatformContextProvider);
  Fingerprint now = fingerprintOf(platform);
  if (!now || *now != openedFingerprint || !isOrganizationWorkspaceActor(now->membershipRole))
    return nothing();
  // Filled for the member role only; for other roles the set stays empty and the role alone goes
  // into the screen check.
  std::set<std::string> granted;
  if (now->membershipRole == MembershipRole::member) {
    const kit::AsyncValue<std::set<std::string>>& keys =
        ref.watch(currentOrganizationMemberCapabilityKeysProvider);
    if (const std::set<std::string>* value = keys.valueOrNull()) granted = *value;
  }
  WidgetList children;
  for (const auto& section : registry->sections()) {
    const kit::AsyncValue<ModuleAccessDecision>& decision =
        ref.watch(currentModuleAccessProvider(section->requiredModuleKey()));
    // A reload keeps the decision it had, so the sections (and their dialogs) outlive a re-check.
    if (decision.hasError()) continue;
    // No value means that the first decision is still pending; the section is left out until it
    // arrives, and the watch above then rebuilds the slot.
    const ModuleAccessDecision* value = decision.valueOrNull();
    if (value == nullptr || !value->isAllowed()) continue;
    // The module a section requires may belong to the screen of a different module key, so access
    // is checked against that screen's key.
    const ModuleKey screen = workspaceScreenModuleKeyForRequiredModule(section->requiredModuleKey());
    if (!canUseOrganizationWorkspaceModuleScreen(screen, now->membershipRole, granted)) continue;
    // Adds the gap only between sections that are shown: with three sections and the middle one
    // refused, the result is section, gap, section.
    if (!children.empty()) children.push_back(kit::ui::SizedBox::ofHeight(16));
    WidgetPtr built = section->builder()(DeviceDetailsSectionArguments{.context = &context,
                                                                       .device = device,
                                                                       .openedFingerprint = openedFingerprint,
                                                                       .reloadDevice = reloadDevice});
    // The key comes from the section and not from its position, so it stays the same when another
    // section appears or vanishes.
    children.push_back(
        kit::ui::keyed<kit::ui::Padding>(kit::ui::Key("device_details_section_" + section->key().value()),
                                         kit::ui::EdgeInsets::all(0), std::move(built)));
  }
  if (children.empty()) return nothing();
  return kit::ui::keyed<kit::ui::Padding>(
      kit::ui::Key("device_details_section_slot"), kit::ui::EdgeInsets::only(0, 16, 0, 0),
      make<kit::ui::Column>(std::move(children),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
}

// The id is encoded as one segment, so "a/b" gives "/devices/a%2Fb" and not a deeper path.
std::string deviceDetailsLocation(const DeviceId& id) {
  return "/devices/" + kit::router::encodePathSegment(id.value());
}

// Turns the id from a route into a page; text that is not a usable device id opens the list
// instead.
WidgetPtr deviceDetailsPageOrList(std::string_view deviceId,
                                  const ActiveOrganizationContextFingerprint& fingerprint) {
  std::optional<DeviceId> id = DeviceId::from(deviceId);
  if (!id) return make<DevicesPage>();
  return make<DeviceDetailsPage>(std::move(*id), fingerprint);
}

std::string deviceCompactDate(kit::ui::BuildContext& context, const kit::DateTime& date) {
  // Converted to local time before the day is taken, or the day could be wrong: 22:30 UTC is
  // already 00:30 of the next day at UTC+2.
  return kit::intl::formatDate(date.toLocal().date(), "yMd", languageOf(context));
}

// The long form with the weekday and the month written out, using the same local day as
// deviceCompactDate.
std::string deviceFullDate(kit::ui::BuildContext& context, const kit::DateTime& date) {
  return kit::intl::formatDate(date.toLocal().date(), "yMMMMEEEEd", languageOf(context));
}

}  // namespace talvaris::devices
