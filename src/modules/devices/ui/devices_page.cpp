// The devices page: access, the title row, the archive switch, the search and the content by load phase.
#include "src/modules/devices/ui/devices_page.h"

#include "kit/async/helpers.h"
#include "kit/router/location.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/modules/devices/texts/devices_keyed_texts.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_dialog_context_guard.h"
#include "src/modules/devices/ui/device_form_dialog.h"
#include "src/modules/devices/ui/device_table.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::devices {

namespace {

using namespace kit::ui::widget_names;

// Reads without subscribing, as it serves event handlers rather than build. While the provider
// holds no value the result is an empty set, so a member is then judged as having no keys.
std::set<std::string> keysNow(kit::ui::WidgetRef& ref) {
  const kit::AsyncValue<std::set<std::string>>& keys =
      ref.read(currentOrganizationMemberCapabilityKeysProvider);
  const std::set<std::string>* value = keys.valueOrNull();
  return value ? *value : std::set<std::string>{};
}

// Every role other than member is judged by the role alone; only members are judged by their
// capability keys as well. DevicesPage::build relies on this split when it watches the keys for
// members only.
bool mayUseDevicesScreen(const ActiveOrganizationContextFingerprint& fingerprint,
                         const std::set<std::string>& keys) {
  if (fingerprint.membershipRole != MembershipRole::member) {
    return canUseOrganizationWorkspaceModuleScreen(customers::devicesModuleKey, fingerprint.membershipRole);
  }
  return canUseOrganizationWorkspaceModuleScreen(customers::devicesModuleKey, fingerprint.membershipRole,
                                                 keys);
}

WidgetPtr centred(WidgetList children) {
  return make<kit::ui::Center>(make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                                .mainAxisSize = kit::ui::MainAxisSize::min}));
}

// DevicesPage gives this widget a key made from the context and the ownership, so a change in
// either creates a new State instead of updating the old one.
class DevicesOrganizationView final : public kit::ui::ConsumerStatefulWidget {
 public:
  DevicesOrganizationView(ActiveOrganizationContextFingerprint fingerprint, std::string ownership)
      : fingerprint(std::move(fingerprint)), ownership(std::move(ownership)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ActiveOrganizationContextFingerprint fingerprint;
  const std::string ownership;
};

// Handlers here can run after the organization context has changed but before the page is rebuilt.
// They therefore check the current context again before acting, and the coroutines do so once more
// after waiting.
class DevicesOrganizationViewState final : public kit::ui::ConsumerState<DevicesOrganizationView> {
  // Tests mounted() first, as the later steps need a live ref. It then rebuilds the fingerprint
  // from the present platform context and compares it with the one this view was opened for. No
  // context, another context or lost access to the screen all give false.
  bool isFingerprintCurrent() {
    if (!mounted()) return false;
    const std::optional<PlatformContext>& context = ref().read(activeOrganizationPlatformContextProvider);
    std::optional<ActiveOrganizationContextFingerprint> now =
        ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
    return now && *now == widget().fingerprint && mayUseDevicesScreen(*now, keysNow(ref()));
  }

  // The capability is looked up for the widget's fingerprint, which is meaningful only because the
  // first test has just shown it to be the current one.
  bool canPerformNow(const std::string& capability) {
    return isFingerprintCurrent() &&
           currentPersonCanPerformIn(ref().container(), widget().fingerprint, capability);
  }

  std::shared_ptr<DeviceController> controller() { return ref().read(deviceControllerProvider.notifier()); }

  // An empty device opens the add form, a filled one the edit form. The capability is checked
  // again at the press, since the button may come from an earlier build. The dialog's answer is
  // not used here.
  void openForm(std::optional<Device> device) {
    if (!canPerformNow(devices::kManageCapability)) return;
    const ActiveOrganizationContextFingerprint fingerprint = widget().fingerprint;
    kit::spawn(material::showDialog<bool>(
        context(),
        [fingerprint, device](kit::ui::BuildContext&) -> WidgetPtr {
          if (device) return make<EditDeviceDialog>(*device, fingerprint);
          return make<AddDeviceDialog>(fingerprint);
        },
        material::DialogOptions{.barrierDismissible = false}));
  }

  // The device is taken by value because the coroutine outlives the callback that passes it a
  // reference.
  kit::Future<void> openDetails(Device device) {
    // Holds this State across the wait, so that mounted() can still be asked once the details page
    // has closed.
    auto self = retain();
    if (!isFingerprintCurrent()) co_return;
    // Only the future waits here: the opener stays with the router, which cancels the wait when it goes.
    kit::Future<void> closed = ref().read(devicesPushLocationProvider)(deviceDetailsLocation(device.id));
    co_await closed;
    // The user may have left the page or switched organization while the details were open; a
    // reload then would act for the wrong context. Otherwise the list is reloaded on every return,
    // whether or not anything changed.
    if (!mounted() || !isFingerprintCurrent()) co_return;
    co_await controller()->loadDevices();
  }

  // Asks once per flow: a second press while the flow runs does nothing.
  void archiveOrRestore(Device device) {
    if (archiveInProgress_) return;
    if (!canPerformNow(devices::kArchiveCapability)) return;
    // Set before the dialog opens, so a second press cannot open another one.
    // archiveOrRestoreConfirmed clears it again, so any new early exit there must do the same
    // while the State is mounted.
    archiveInProgress_ = true;
    // The direction is fixed at the press and passed along. Toggling the archive switch later
    // cannot turn a confirmed archive into a restore.
    const bool restore = controller()->showingArchived();
    const ActiveOrganizationContextFingerprint fingerprint = widget().fingerprint;
    // The builder captures copies only, so the dialog does not depend on this State. The device is
    // copied into it before the call below moves the original.
    kit::Future<std::optional<bool>> confirmation = material::showDialog<bool>(
        context(), [fingerprint, device, restore](kit::ui::BuildContext&) -> WidgetPtr {
          return make<DeviceDialogContextGuard>(fingerprint,
                                                make<DeviceArchiveConfirmDialog>(device, restore));
        });
    kit::spawn(archiveOrRestoreConfirmed(std::move(device), restore, std::move(confirmation)));
  }

  // Waits for the answer, runs the mutation and reports the result. Cancelling, success and the
  // quiet exceptions show no snack bar; a technical failure and a blocked archive each show one.
  kit::Future<void> archiveOrRestoreConfirmed(Device device, bool restore,
                                              kit::Future<std::optional<bool>> confirmation) {
    auto self = retain();
    std::optional<bool> confirmed = co_await std::move(confirmation);
    if (!mounted()) co_return;
    // An empty answer, from a dialog closed without a choice, counts as a no just like false. The
    // flag is cleared on this path too, otherwise the buttons would stay dead after a cancel.
    if (confirmed != true || !isFingerprintCurrent()) {
      archiveInProgress_ = false;
      co_return;
    }
    // The result is recorded here rather than reported inside the handlers, so each outcome passes
    // the same mounted check and flag reset below.
    std::exception_ptr failure;
    bool quiet = false;
    std::optional<DeviceArchiveOutcome> outcome;
    try {
      if (restore) {
        // Restoring yields no outcome, so the blocked message further down can appear only after
        // an archive attempt.
        co_await controller()->restoreDevice(device.id);
      } else {
        outcome = co_await controller()->archiveDevice(device.id);
      }
    } catch (const StoredWriteReloadFailed&) {
      quiet = true;  // archived or restored; the list shows that it could not be read again
    } catch (const DeviceMutationSupersededException&) {
      quiet = true;
    } catch (const DeviceMutationBusyException&) {
      quiet = true;
    } catch (...) {
      // The catch-all must stay last: the three types above would otherwise be reported as
      // technical failures.
      failure = std::current_exception();
    }
    // The State may have been unmounted during the mutation, and context() is needed below, so
    // this test comes before everything else.
    if (!mounted()) co_return;
    // Cleared before the next return, so that a quiet result or a changed context does not block
    // later presses.
    archiveInProgress_ = false;
    if (quiet || !isFingerprintCurrent()) co_return;
    DeviceStrings strings = DeviceStrings::of(context());
    if (failure) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content =
               std::string(restore ? strings.restoreTechnicalFailure() : strings.archiveTechnicalFailure())});
    } else if (outcome && !outcome->archived) {
      // archiveDevice can return normally without having archived. The blockers it names go into
      // the message.
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(strings.archiveBlockedMessage(outcome->blockers))});
    }
  }

  WidgetPtr title(kit::ui::BuildContext& context, bool compact, bool canManage) {
    const material::ThemeData& theme = material::Theme::of(context);
    DeviceStrings strings = DeviceStrings::of(context);
    DevicesTexts b5 = DevicesTexts::of(context);
    const std::string& ownership = widget().ownership;
    // Any value other than "owned" and "customers", such as "all", gives the general title.
    std::string text = ownership == "owned"       ? std::string(b5.text("serviceHubOwned"))
                       : ownership == "customers" ? std::string(b5.text("serviceHubCustomerDevices"))
                                                  : std::string(strings.title());
    kit::ui::TextStyle big = theme.textTheme.headlineMedium;
    big.fontWeight = 700;
    // The button carries no check of its own; openForm tests the capability when it is pressed.
    auto onAdd = [this] { openForm(std::nullopt); };
    // On a narrow window the add button goes below the title instead of beside it, and only for
    // someone who may manage devices.
    if (compact) {
      WidgetList column{make<kit::ui::Text>(text, kit::ui::TextOptions{.style = big})};
      if (canManage) {
        column.push_back(kit::ui::SizedBox::ofHeight(12));
        column.push_back(make<shared::controls::AppButton>(
            std::string(strings.add()),
            shared::controls::AppButtonOptions{.onPressed = onAdd, .icon = "add"}));
      }
      return make<kit::ui::Column>(
          std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
    }
    if (canManage) return make<shared::controls::PageHeader>(text, std::string(strings.add()), onAdd);
    return make<kit::ui::Text>(std::string(strings.title()), kit::ui::TextOptions{.style = big});
  }

  // The load phase is settled first, and only ready goes on to the table. The two capability flags
  // merely decide which callbacks the table receives; the handlers check again at the press.
  WidgetPtr content(kit::ui::BuildContext& context, kit::LoadPhase phase, const std::vector<Device>& shown,
                    bool filterActive, bool showingArchived, bool canManage, bool canArchive) {
    DeviceStrings strings = DeviceStrings::of(context);
    switch (phase) {
      case kit::LoadPhase::idle:
      case kit::LoadPhase::loading:
        return centred({make<material::CircularProgressIndicator>(), kit::ui::SizedBox::ofHeight(12),
                        make<kit::ui::Text>(std::string(strings.loading()))});
      // This phase means the loaded list itself is empty, so the text depends only on the archive
      // switch. A list emptied by search or ownership is handled after the switch.
      case kit::LoadPhase::empty:
        return centred(
            {make<kit::ui::Text>(std::string(showingArchived ? strings.emptyArchived() : strings.empty()))});
      // A denied load looks the same as a failed one and offers the same retry, which does nothing
      // once the context has changed.
      case kit::LoadPhase::failure:
      case kit::LoadPhase::denied:
        return centred({make<kit::ui::Text>(std::string(strings.loadError())),
                        kit::ui::SizedBox::ofHeight(12),
                        make<material::FilledButton>(std::string(strings.retry()),
                                                     material::ButtonOptions{.onPressed = [this] {
                                                       if (isFingerprintCurrent())
                                                         kit::spawn(controller()->loadDevices());
                                                     }})});
      case kit::LoadPhase::ready:
        break;
    }
    // Devices were loaded but none passed the search or the ownership filter. Without an active
    // filter an empty list goes on to a table with no rows.
    if (shown.empty() && filterActive)
      return centred({make<kit::ui::Text>(std::string(strings.searchNoResults()))});
    // The name callbacks hold the controller through this shared pointer and own their texts,
    // since the table calls them later, as rows scroll into view.
    auto controllerNow = controller();
    const std::string company(strings.formCompanyAssignment());
    const std::string dash(strings.emDash());
    DeviceTableCallbacks callbacks{
        .customerText = [controllerNow, company, dash](const Device& d) -> std::string {
          // No customer id means the device belongs to the company itself. An id the controller
          // has no name for shows the dash instead, so the two cases stay distinguishable.
          if (!d.customerId) return company;
          return controllerNow->customerNameFor(d.customerId).value_or(dash);
        },
        .locationText = [controllerNow, dash](const std::optional<CustomerLocationId>& id) -> std::string {
          return controllerNow->locationNameFor(id).value_or(dash);
        },
        .openDetails = [this](const Device& d) { kit::spawn(openDetails(d)); },
    };
    // Left unset, the callback makes the table omit the edit button. Archiving works the same way
    // in the next line.
    if (canManage) callbacks.edit = [this](const Device& d) { openForm(d); };
    if (canArchive) callbacks.archiveOrRestore = [this](const Device& d) { archiveOrRestore(d); };
    return make<DeviceTable>(shown, showingArchived, std::move(callbacks));
  }

  // Watches the device list, the load state and both capabilities, so a change in any of them
  // rebuilds the page. The search and archive settings are read from the controller without a
  // subscription of their own.
  WidgetPtr build(kit::ui::BuildContext&) override {
    const std::vector<Device>& visible = ref().watch(deviceControllerProvider);
    const DeviceLoadState state = ref().watch(deviceLoadStateProvider);
    const bool canManage = ref().watch(currentPersonCanPerformProvider(devices::kManageCapability));
    const bool canArchive = ref().watch(currentPersonCanPerformProvider(devices::kArchiveCapability));
    auto c = controller();
    const std::string& ownership = widget().ownership;
    std::vector<Device> shown;
    // Of three devices, one with a customer, "owned" keeps two, "customers" keeps one and "all"
    // keeps three. The controller's own list stays untouched, as the matches are copied.
    for (const Device& d : visible) {
      if (ownership == "owned" && d.customerId) continue;
      if (ownership == "customers" && !d.customerId) continue;
      shown.push_back(d);
    }
    // Ownership counts as a filter as well: if "owned" matches nothing, the page says there are no
    // results rather than showing an empty table.
    const bool filterActive = c->hasActiveSearch() || ownership != "all";
    const bool archived = c->showingArchived();
    kit::ui::BuildContext& context = this->context();
    DeviceStrings strings = DeviceStrings::of(context);
    // The page is compact on a narrow window (the workspace's side bar takes its share of the rest).
    const bool compact = kit::ui::MediaQuery::of(context).size.width < 600;
    // The horizontal scroll view keeps the two segments usable when the window is narrower than
    // they are. The selected segment comes from the controller, not from local state, so it
    // follows what is really listed.
    WidgetPtr toggle = make<kit::ui::SingleChildScrollView>(
        make<material::SegmentedButton<bool>>(
            material::SegmentedOptions<bool>{.segments = {{false, std::string(strings.filterActive())},
                                                          {true, std::string(strings.filterArchive())}},
                                             .selected = {archived},
                                             .onSelectionChanged =
                                                 [this](const std::set<bool>& selected) {
                                                   // Dereferencing begin() of an empty set is
                                                   // undefined, so an empty selection must leave here.
                                                   // In the set, false stands for the active devices
                                                   // and true for the archive.
                                                   if (selected.empty() || !isFingerprintCurrent()) return;
                                                   kit::spawn(
                                                       controller()->setShowingArchived(*selected.begin()));
                                                 }}),
        kit::ui::ScrollOptions{.axis = kit::ui::Axis::horizontal});
    WidgetPtr search = make<shared::controls::AppSearchField>(
        std::string(strings.searchHint()),
        [this, company = std::string(strings.formCompanyAssignment())](const std::string& text) {
          // The label shown for devices without a customer is passed along with the typed text, in
          // the same wording the table uses.
          if (isFingerprintCurrent()) controller()->search(text, company);
        });
    // The content sits in Expanded because the table needs a bounded height for its own expanded
    // list; the parts above keep their natural height.
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Column>(
            WidgetList{title(context, compact, canManage), kit::ui::SizedBox::ofHeight(16),
                       make<kit::ui::Align>(toggle, kit::ui::Alignment::centerLeft()),
                       kit::ui::SizedBox::ofHeight(12),
                       make<kit::ui::Align>(search, kit::ui::Alignment::centerLeft()),
                       kit::ui::SizedBox::ofHeight(16),
                       make<kit::ui::Expanded>(content(context, state.phase, shown, filterActive, archived,
                                                       canManage, canArchive))},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

  // One flag for the whole view, not per device: while one archive or restore is running, the
  // buttons of the other rows do nothing either.
  bool archiveInProgress_ = false;
};

std::unique_ptr<kit::ui::StateBase> DevicesOrganizationView::createState() const {
  return std::make_unique<DevicesOrganizationViewState>();
}

}  // namespace

// Decides access and then hands over to the keyed view. It watches the platform context, so losing
// it replaces the view with the denied text.
WidgetPtr DevicesPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const std::optional<PlatformContext>& platform = ref.watch(activeOrganizationPlatformContextProvider);
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(platform ? &*platform : nullptr);
  std::set<std::string> keys;
  // Only members depend on the keys, so other roles do not rebuild when these change. Until the
  // keys have loaded, a member is judged with an empty set.
  if (fingerprint && fingerprint->membershipRole == MembershipRole::member) {
    const kit::AsyncValue<std::set<std::string>>& watched =
        ref.watch(currentOrganizationMemberCapabilityKeysProvider);
    if (const std::set<std::string>* value = watched.valueOrNull()) keys = *value;
  }
  if (!fingerprint || !mayUseDevicesScreen(*fingerprint, keys)) {
    return make<kit::ui::Center>(make<kit::ui::Text>(std::string(DeviceStrings::of(context).accessDenied())));
  }
  // Any change of identity, organization, role, access scope or ownership yields a new key and so
  // a fresh State, with no leftover archive flag. A missing scope leaves its part empty: ids p1
  // and o1 with "owned" give p1|o1|, the role, then ||owned.
  const std::string key = fingerprint->identityId.value() + "|" + fingerprint->organizationId.value() + "|" +
                          std::string(membershipRoleWire(fingerprint->membershipRole)) + "|" +
                          (fingerprint->accessScope ? fingerprint->accessScope->cacheKey() : std::string()) +
                          "|" + ownership;
  return kit::ui::keyed<DevicesOrganizationView>(kit::ui::Key(key), *fingerprint, ownership);
}

// openDetails reloads the list as soon as this future completes, so the function must complete
// when the pushed page closes, not when it opens.
const kit::Provider<std::function<kit::Future<void>(const std::string&)>> devicesPushLocationProvider =
    kit::Provider<std::function<kit::Future<void>(const std::string&)>>([](kit::Ref& ref) {
      return ref.read(appPushLocationUntilClosedProvider);
    }).named("devicesPushLocationProvider");

}  // namespace talvaris::devices
