// The device form's state machine: loading, ready, failure, accessDenied (final) and missingCustomer;
// the generation settles overlapping loads, conflict reloads and saves.
#include "src/modules/devices/ui/device_form_dialog.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"

#include "kit/async/helpers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/autocomplete.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/devices/data/device_reference_data.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/modules/devices/ui/device_dialog_context_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"

namespace talvaris::devices {

namespace {

using namespace kit::ui::widget_names;
using RefState = DeviceFormReferenceDataState;

// Runs the add and edit device form, from reading its reference data to writing the device and
// closing the dialog. The state object fills the fields, loads customers and manufacturers,
// settles the assignment against them, and lets build() draw what the current phase allows. Loads,
// saves and conflict reloads take tickets from one clock, so a result is applied only while its
// ticket is the latest. Work that resumes after an await also checks that the organization context
// and the manage capability still match the fingerprint. A failed context check during loading
// ends in the denied phase, which the form does not leave.
enum class AssignmentMode { company, customer };

// Returns an owned copy of the trimmed text. The required checks and save() both use it, so a
// field holding only spaces counts as empty in both places.
std::string trimmedText(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// A boxed message with one action button. The form shows it above the fields when customers or
// locations failed to load while the rest of the form stays usable.
class ReferenceDataFailureNotice final : public kit::ui::StatelessWidget {
 public:
  ReferenceDataFailureNotice(std::string message, std::string actionLabel, std::function<void()> action)
      : message(std::move(message)), actionLabel(std::move(actionLabel)), action(std::move(action)) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override {
    const material::ThemeData& theme = material::Theme::of(context);
    // A copy of the theme's style, so that changing the color below leaves the shared theme as it
    // is.
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.onErrorContainer;
    return make<kit::ui::Container>(
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(12),
            .decoration = kit::ui::BoxDecoration{.color = theme.colorScheme.errorContainer,
                                                 .borderRadius = kit::ui::BorderRadius::circular(8)}},
        make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Text>(message, kit::ui::TextOptions{.style = style}),
                kit::ui::SizedBox::ofHeight(8),
                make<material::OutlinedButton>(actionLabel, material::ButtonOptions{.onPressed = action})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }
  const std::string message;
  const std::string actionLabel;
  const std::function<void()> action;
};

// Holds the values being edited, apart from the device passed to the widget. Texts live in
// controllers, so they survive the phases in which the fields are not drawn, such as a retry that
// shows the progress indicator.
class DeviceFormDialogState final : public kit::ui::ConsumerState<DeviceFormDialog> {
  // Seeds fields, ids, mode and baseline from the device before the load starts, because
  // loadFormData() settles those ids and that mode against the choices it reads. Without a device
  // the texts are empty and the assignment is the company's.
  void initState() override {
    const std::optional<Device>& device = widget().device;
    manufacturer_->setText(device ? device->manufacturer : "");
    model_->setText(device ? device->model : "");
    serial_->setText(device ? device->serialNumber : "");
    inventory_->setText(device ? device->inventoryNumber.value_or("") : "");
    if (device) {
      customerId_ = device->customerId;
      locationId_ = device->locationId;
    }
    // The mode follows from the customer id alone: a device with a customer opens in customer
    // mode, while one without a customer, or a new one, opens in company mode.
    mode_ = device && device->customerId ? AssignmentMode::customer : AssignmentMode::company;
    baseline_ = device;
    // Listens by hand for the life of the form, so a context change takes effect even while a load
    // or save is waiting.
    ref().listenManual(activeOrganizationPlatformContextProvider,
                       [this](const std::optional<PlatformContext>& next) {
                         if (invalidated_ || !mounted()) return;
                         std::optional<ActiveOrganizationContextFingerprint> fp =
                             ActiveOrganizationContextFingerprint::tryFrom(next ? &*next : nullptr);
                         // A context update that leaves the fingerprint and the manage capability
                         // intact is ignored, so the user's input stays. A missing context yields
                         // no fingerprint and therefore invalidates the form.
                         if (fp && *fp == widget().fingerprint && mayManage()) return;
                         setState([this] { invalidateContext(); });
                       });
    kit::spawn(loadFormData());
  }

  // --- the context ---
  bool mayManage() {
    return currentPersonCanPerformIn(ref().container(), widget().fingerprint, devices::kManageCapability);
  }
  // Reads the context anew at each call instead of keeping a result. Once invalidated_ is set the
  // answer stays false, even if the same organization becomes active again. The capability is part
  // of the check, so losing it counts like a change of organization.
  bool isFingerprintCurrent() {
    if (invalidated_ || !mounted()) return false;
    const std::optional<PlatformContext>& context = ref().read(activeOrganizationPlatformContextProvider);
    std::optional<ActiveOrganizationContextFingerprint> now =
        ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
    return now && *now == widget().fingerprint && mayManage();
  }
  // Joins the two independent tests: the ticket says whether newer work has started, the
  // fingerprint whether the form still belongs to the active context.
  bool stillValid(kit::RequestClock<>::Ticket generation) {
    return mounted() && clock_.isLatest(generation) && isFingerprintCurrent();
  }

  // Drops the loaded choices but keeps the chosen ids and the typed texts, so a retry can settle
  // the earlier selection against fresh data.
  void clearReferenceUi() {
    referenceData_ = DeviceFormReferenceData();
    manufacturerOptions_.clear();
  }
  // Empties what the form shows and has selected. It does not call setState itself, so callers run
  // it inside one.
  void clearSensitiveState() {
    manufacturer_->clear();
    model_->clear();
    serial_->clear();
    inventory_->clear();
    clearReferenceUi();
    customerId_.reset();
    locationId_.reset();
    updateConflict_ = false;
    reloadingConflict_ = false;
    conflictReloadFailed_ = false;
  }
  // Must run inside the caller's setState. Invalidating the clock makes a waiting save() return
  // before it resets saving_, so the flag is reset here; otherwise the close button would stay
  // without an action.
  void invalidateContext() {
    clock_.invalidate();
    invalidated_ = true;
    saving_ = false;
    phase_ = kit::LoadPhase::denied;
    clearSensitiveState();
  }
  // The counterpart of invalidateContext() for the load paths. It brings its own setState and must
  // not be called from within another one.
  void deny() {
    setState([this] {
      invalidated_ = true;
      phase_ = kit::LoadPhase::denied;
      clearSensitiveState();
    });
  }
  // After a read: false when a later load took over, or when the context left (then denied).
  bool stillCurrent(kit::RequestClock<>::Ticket generation) {
    // A superseded or unmounted load leaves quietly and changes nothing, since the newer work now
    // owns phase_. Only the latest load may go on to deny the form.
    if (!mounted() || !clock_.isLatest(generation)) return false;
    if (stillValid(generation)) return true;
    deny();
    return false;
  }

  // Carries both reads as one value, so callers apply customers and manufacturers together in a
  // single setState.
  struct FormReference {
    DeviceFormReferenceData data;
    std::vector<std::string> manufacturers;
  };
  // The customers and the known manufacturers; none when the load is no longer current. Read failures throw.
  kit::Future<std::optional<FormReference>> readReference(kit::RequestClock<>::Ticket generation,
                                                          OrganizationId organizationId) {
    // Keeps this state object alive while the coroutine is suspended; the dialog may be closed
    // before the read returns.
    auto self = retain();
    auto source = ref().read(organizationDeviceFormReferenceDataSourceProvider);
    kit::Future<DeviceFormReferenceData> reading = source->getForOrganization(organizationId);
    FormReference reference;
    reference.data = co_await std::move(reading);
    // Checked after each await, because the context or the ticket may have changed meanwhile.
    // Stopping here also spares the manufacturer read for a load that no longer counts.
    if (!stillCurrent(generation)) co_return std::nullopt;
    reference.manufacturers = co_await controller()->getManufacturers();
    if (!stillCurrent(generation)) co_return std::nullopt;
    co_return reference;
  }

  std::shared_ptr<DeviceController> controller() { return ref().read(deviceControllerProvider.notifier()); }
  // The device that edits are compared with and built on: the stored baseline if there is one,
  // otherwise the widget's device. For a new device both are empty, so callers must test the
  // result before using it.
  const std::optional<Device>& baselineDevice() const { return baseline_ ? baseline_ : widget().device; }

  // --- loading ---
  // Settles the ids for the mode against the loaded choices.
  void settleIds(const DeviceFormReferenceData& data) {
    // Company mode owns neither a customer nor a location, so leftover ids are dropped.
    if (mode_ == AssignmentMode::company) {
      customerId_.reset();
      locationId_.reset();
      return;
    }
    // A customer is judged only against a loaded list; with a failed list the id stays, since its
    // absence would prove nothing. The location goes with the customer because it belongs to that
    // customer.
    if (data.customersState() == RefState::loaded && customerId_ && !data.hasCustomer(*customerId_)) {
      customerId_.reset();
      locationId_.reset();
    } else if (customerId_ && data.locationsState() == RefState::loaded) {
      // A location that is not among the customer's sites is dropped, then a sole site is chosen.
      // With sites {A} and location B, B is cleared and A selected; with sites {A, C}, B is
      // cleared and nothing is selected.
      std::vector<DeviceFormLocationOption> sites = data.locationsForCustomer(*customerId_);
      bool known = false;
      for (const auto& site : sites) known |= locationId_ && site.id == *locationId_;
      if (!known) locationId_.reset();
      if (!locationId_ && sites.size() == 1) locationId_ = sites.front().id;
    }
  }

  // Used for the first load and for each retry. It does not touch the text controllers, so a retry
  // keeps what was typed, and it settles the current ids instead of going back to the device's.
  kit::Future<void> loadFormData() {
    auto self = retain();
    // Taking a ticket first makes any earlier load stale, so two quick retries cannot overwrite
    // each other's result.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    const ActiveOrganizationContextFingerprint fingerprint = widget().fingerprint;
    // Nothing is read for an organization that is no longer the active one or in which the person
    // may not manage devices.
    if (!isFingerprintCurrent()) {
      if (mounted() && clock_.isLatest(generation)) {
        setState([this] {
          invalidated_ = true;
          saving_ = false;
          phase_ = kit::LoadPhase::denied;
          clearSensitiveState();
        });
      }
      co_return;
    }
    setState([this] {
      phase_ = kit::LoadPhase::loading;
      clearReferenceUi();
    });
    bool failed = false;
    try {
      std::optional<FormReference> reference = co_await readReference(generation, fingerprint.organizationId);
      if (!reference) co_return;
      const DeviceFormReferenceData& data = reference->data;
      const std::vector<std::string>& manufacturers = reference->manufacturers;
      const std::optional<Device>& device = baselineDevice();
      // The stored customer is missing from a fully loaded list. This has to be caught before
      // settleIds(), which would clear the customer id and turn the case into an ordinary form
      // without a selection.
      if (widget().device && device && device->customerId && data.customersState() == RefState::loaded &&
          !data.hasCustomer(*device->customerId)) {
        setState([this, data, manufacturers, device] {
          phase_ = kit::LoadPhase::empty;
          referenceData_ = data;
          manufacturerOptions_ = manufacturers;
          customerId_ = device->customerId;
          locationId_ = device->locationId;
          mode_ = AssignmentMode::customer;
        });
        co_return;
      }
      // Without a customer list there is nothing to choose from, so a device without a customer
      // falls back to company mode. A device that has a customer keeps its mode, so its assignment
      // can be saved unchanged.
      if (data.customersState() != RefState::loaded && (!device || !device->customerId))
        mode_ = AssignmentMode::company;
      // Ids, choices and phase change in one step, so the form is not drawn with ids that were not
      // yet checked against the new choices.
      setState([this, data, manufacturers] {
        settleIds(data);
        referenceData_ = data;
        manufacturerOptions_ = manufacturers;
        phase_ = kit::LoadPhase::ready;
      });
    } catch (...) {
      // Only noted here. Whether the failure may be shown depends on the ticket and the context,
      // which are checked below.
      failed = true;
    }
    if (!failed) co_return;
    if (!mounted() || !clock_.isLatest(generation)) co_return;
    // A read that throws skips the stillCurrent() check behind it, so the context is checked here
    // before a retry is offered.
    if (!isFingerprintCurrent()) {
      deny();
      co_return;
    }
    setState([this] {
      phase_ = kit::LoadPhase::failure;
      clearReferenceUi();
    });
  }

  // --- the assignment ---
  bool assignmentMustRemainUnchanged() const {
    // The assignment may change only if customers are loaded, locations have not failed, and
    // locations are loaded or the baseline has no customer. With customers loaded and locations
    // neither loaded nor failed, a device that has a customer is locked, while a new device is
    // not.
    const std::optional<Device>& device = baselineDevice();
    bool mayChange = referenceData_.customersState() == RefState::loaded &&
                     referenceData_.locationsState() != RefState::failure &&
                     (referenceData_.locationsState() == RefState::loaded || !device || !device->customerId);
    return !mayChange;
  }
  bool assignmentMatchesBaseline() const {
    // Company mode counts as no customer and no location, whatever the ids hold. A new device
    // compares against empty values, so it matches in company mode, and it can still be added when
    // the customer list failed to load.
    const std::optional<Device>& device = baselineDevice();
    std::optional<CustomerId> customer = mode_ == AssignmentMode::company ? std::nullopt : customerId_;
    std::optional<CustomerLocationId> location =
        mode_ == AssignmentMode::company ? std::nullopt : locationId_;
    return customer == (device ? device->customerId : std::nullopt) &&
           location == (device ? device->locationId : std::nullopt);
  }
  void onAssignmentModeChanged(AssignmentMode mode) {
    // The lock is tested here as well as in the drawn form, so a late callback cannot change a
    // locked assignment.
    if (assignmentMustRemainUnchanged() || mode == mode_) return;
    // Switching to customer mode leaves the customer open, and canSubmit() then refuses until one
    // is chosen.
    setState([this, mode] {
      mode_ = mode;
      if (mode == AssignmentMode::company) {
        customerId_.reset();
        locationId_.reset();
      }
    });
  }
  // The old location belongs to the previous customer, so it is reset before a sole site of the
  // new customer is preselected. That is the same rule settleIds() applies after a load.
  void onCustomerChanged(std::optional<CustomerId> customerId) {
    if (assignmentMustRemainUnchanged() || referenceData_.customersState() != RefState::loaded) return;
    setState([this, customerId] {
      customerId_ = customerId;
      locationId_.reset();
      if (customerId && referenceData_.locationsState() == RefState::loaded) {
        std::vector<DeviceFormLocationOption> sites = referenceData_.locationsForCustomer(*customerId);
        if (sites.size() == 1) locationId_ = sites.front().id;
      }
    });
  }

  // Decides both whether the save button has an action and whether save() proceeds, so the two
  // agree. The tests run from the form's own state to the context and then to the assignment.
  bool canSubmit() {
    // An unresolved conflict blocks saving until a reload succeeds, because the baseline is then
    // known to be outdated.
    if (saving_ || updateConflict_ || reloadingConflict_) return false;
    if (!isFingerprintCurrent() || phase_ != kit::LoadPhase::ready) return false;
    // A locked assignment may be saved only as it was, so the other fields remain editable while
    // reference data is missing.
    if (assignmentMustRemainUnchanged() && !assignmentMatchesBaseline()) return false;
    if (mode_ == AssignmentMode::company) return true;
    if (!customerId_) return false;
    if (referenceData_.customersState() == RefState::loaded) return referenceData_.hasCustomer(*customerId_);
    // The customer list is not loaded, so the id cannot be looked up. It is accepted only for an
    // existing device whose assignment equals the baseline.
    return widget().device.has_value() && assignmentMatchesBaseline();
  }

  // --- saving ---
  // The add or the update, started outside the saving coroutine (g++ 12 mishandles the values it builds
  // across an await).
  kit::Future<void> startWrite(const std::optional<CustomerId>& customer,
                               const std::optional<CustomerLocationId>& location,
                               const std::string& manufacturer, const std::string& model,
                               const std::string& serial, const std::optional<std::string>& inventory) {
    // The widget's device decides between add and update.
    if (!widget().device) {
      return controller()->addDevice(NewDevice{.customerId = customer,
                                               .locationId = location,
                                               .manufacturer = manufacturer,
                                               .model = model,
                                               .serialNumber = serial,
                                               .inventoryNumber = inventory});
    }
    // The update starts from the baseline, so after a conflict reload it builds on the reloaded
    // device and not on the one the dialog was opened with.
    return controller()->updateDevice(baselineDevice()->copyWith({.customerId = customer,
                                                                  .locationId = location,
                                                                  .manufacturer = manufacturer,
                                                                  .model = model,
                                                                  .serialNumber = serial,
                                                                  .inventoryNumber = inventory}));
  }

  kit::Future<void> save() {
    auto self = retain();
    // The manufacturer field is not given a validator, so it is checked by hand. Both checks run
    // before the early return, so one press marks all failing fields, and a corrected manufacturer
    // loses its error on the next press.
    bool manufacturerOk = !trimmedText(manufacturer_->text()).empty();
    bool fieldsOk = form_->validate();
    setState([this, manufacturerOk] {
      manufacturerError_ = manufacturerOk ? std::nullopt : std::optional(required());
    });
    if (!canSubmit() || !fieldsOk || !manufacturerOk) co_return;
    std::optional<CustomerId> customer = mode_ == AssignmentMode::company ? std::nullopt : customerId_;
    std::optional<CustomerLocationId> location =
        mode_ == AssignmentMode::company ? std::nullopt : locationId_;
    if (mode_ == AssignmentMode::customer &&
        (!customer ||
         (referenceData_.customersState() == RefState::loaded && !referenceData_.hasCustomer(*customer)))) {
      co_return;
    }
    // Taken only after the checks have passed, so a refused save leaves the current ticket alone.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] { saving_ = true; });
    const std::string manufacturer = trimmedText(manufacturer_->text());
    const std::string model = trimmedText(model_->text());
    const std::string serial = trimmedText(serial_->text());
    const std::string inventoryText = trimmedText(inventory_->text());
    // A blank inventory number is stored as no value: "  " trims to an empty text and becomes
    // null, while " A7 " becomes "A7".
    const std::optional<std::string> inventory =
        inventoryText.empty() ? std::nullopt : std::optional(inventoryText);
    // The result is recorded first and acted on after the ticket and context checks, so each
    // exception passes through the same checks as a success.
    enum class Outcome { saved, quiet, conflict, failed };
    Outcome outcome = Outcome::saved;
    try {
      // The arguments are locals of this coroutine and stay alive until the awaited write has
      // finished.
      kit::Future<void> write = startWrite(customer, location, manufacturer, model, serial, inventory);
      co_await std::move(write);
    } catch (const StoredWriteReloadFailed&) {
      outcome = Outcome::saved;  // stored; the list shows that it could not be read again
    } catch (const DeviceMutationSupersededException&) {
      // Quiet outcomes show no message and keep the form open with its input, so the user can save
      // again.
      outcome = Outcome::quiet;
    } catch (const DeviceMutationBusyException&) {
      outcome = Outcome::quiet;
    } catch (const DeviceUpdateConflictException&) {
      outcome = Outcome::conflict;
    } catch (...) {
      outcome = Outcome::failed;
    }
    // Newer work or an invalidated context owns the flags by now, and a closed form has none left
    // to update.
    if (!mounted() || !clock_.isLatest(generation)) co_return;
    // Reset before the outcome is handled, so a form that stays open after a quiet, conflicting or
    // failed save gets its buttons back.
    setState([this] { saving_ = false; });
    if (!isFingerprintCurrent()) co_return;
    switch (outcome) {
      case Outcome::saved:
        // True tells the opener that the device was stored; cancelling pops false.
        material::Navigator::of(context()).pop(true);
        break;
      case Outcome::quiet:
        break;
      case Outcome::conflict:
        setState([this] {
          // Shows the conflict message with its reload button and blocks saving. The typed values
          // stay visible until the user asks for the reload that replaces them.
          updateConflict_ = true;
          conflictReloadFailed_ = false;
        });
        break;
      case Outcome::failed:
        material::ScaffoldMessenger::of(context()).showSnackBar(
            {.content = std::string(DeviceStrings::of(context()).formSaveFailure())});
        break;
    }
  }

  kit::Future<void> reloadAfterConflict() {
    auto self = retain();
    // Needs an open conflict on an existing device and no other save or reload in progress. A
    // second press while the first reload runs is refused here.
    if (saving_ || reloadingConflict_ || !updateConflict_ || !isFingerprintCurrent() || !widget().device)
      co_return;
    // Set before the first await, so the guard above already holds for the next call.
    reloadingConflict_ = true;
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    const ActiveOrganizationContextFingerprint fingerprint = widget().fingerprint;
    // The earlier reference data is kept, unlike in loadFormData(), so a failed reload can return
    // to a complete form.
    setState([this] {
      phase_ = kit::LoadPhase::loading;
      conflictReloadFailed_ = false;
    });
    bool failed = false;
    try {
      std::optional<Device> device = co_await controller()->getById(widget().device->id);
      if (!stillCurrent(generation)) co_return;
      // A device that can no longer be found is treated as a failed reload: the form comes back
      // with the conflict still open.
      if (!device) {
        failConflictReload();
        co_return;
      }
      std::optional<FormReference> reference = co_await readReference(generation, fingerprint.organizationId);
      if (!reference) co_return;
      const DeviceFormReferenceData& data = reference->data;
      const std::vector<std::string>& manufacturers = reference->manufacturers;
      reloadingConflict_ = false;
      setState([this, device, data, manufacturers] {
        // Must come before the rest, because it sets the baseline, the ids and the mode that the
        // customer check and settleIds() work on.
        applyReloadedDevice(*device);
        updateConflict_ = false;
        conflictReloadFailed_ = false;
        referenceData_ = data;
        manufacturerOptions_ = manufacturers;
        // The same missing-customer case as in loadFormData(): the ids are left unsettled and the
        // form gives way to a message.
        if (device->customerId && data.customersState() == RefState::loaded &&
            !data.hasCustomer(*device->customerId)) {
          mode_ = AssignmentMode::customer;
          phase_ = kit::LoadPhase::empty;
        } else {
          settleIds(data);
          phase_ = kit::LoadPhase::ready;
        }
      });
    } catch (...) {
      failed = true;
    }
    // The normal exits and a superseded failure end here; a failure with the latest ticket goes on
    // to the context check.
    if (!failed || !mounted() || !clock_.isLatest(generation)) co_return;
    if (!isFingerprintCurrent()) {
      deny();
      co_return;
    }
    failConflictReload();
  }

  // Goes back to the ready phase with updateConflict_ still set. The form then shows the load
  // failure beside the conflict message, saving stays blocked, and the reload can be pressed
  // again.
  void failConflictReload() {
    reloadingConflict_ = false;
    setState([this] {
      phase_ = kit::LoadPhase::ready;
      conflictReloadFailed_ = true;
    });
  }

  // Discards the user's edits in favour of the stored device. Replacing baseline_ along with the
  // fields makes later assignment comparisons and updates refer to the reloaded device.
  void applyReloadedDevice(const Device& device) {
    baseline_ = device;
    manufacturer_->setText(device.manufacturer);
    model_->setText(device.model);
    serial_->setText(device.serialNumber);
    inventory_->setText(device.inventoryNumber.value_or(""));
    customerId_ = device.customerId;
    locationId_ = device.locationId;
    mode_ = device.customerId ? AssignmentMode::customer : AssignmentMode::company;
  }

  // --- the screen ---
  std::string required() { return std::string(DeviceStrings::of(context()).fieldRequired()); }
  // The message is copied into the returned function, so validating later needs neither the
  // context nor this object.
  material::Validator requiredValidator() {
    std::string message = required();
    return [message](const std::string& value) -> std::optional<std::string> {
      if (trimmedText(value).empty()) return message;
      return std::nullopt;
    };
  }

  // The options are only suggestions: save() reads the controller's text, so a manufacturer not in
  // the list is accepted. Choosing a suggestion writes it into that same controller.
  WidgetPtr manufacturerField(DeviceStrings& s) {
    auto options = manufacturerOptions_;
    // Drawn like the other text fields of the form (the theme's inputs).
    return make<material::Autocomplete>(material::AutocompleteOptions{
        .optionsBuilder =
            [options](const std::string& typed) {
              // Matches anywhere in the name without regard to case: "ac" finds both "Acme" and
              // "Pacific". An empty input lists all known manufacturers.
              std::string needle = kit::text::toLower(typed);
              std::vector<std::string> matches;
              for (const std::string& option : options) {
                if (needle.empty() || kit::text::toLower(option).find(needle) != std::string::npos) {
                  matches.push_back(option);
                }
              }
              return matches;
            },
        .onSelected = [this](const std::string& chosen) { manufacturer_->setText(chosen); },
        .field = {.controller = manufacturer_,
                  .decoration = {.labelText = std::string(s.columnManufacturer()),
                                 .errorText = manufacturerError_},
                  .semanticsIdentifier = "device_manufacturer"}});
  }

  // Builds the field list anew from the current state. The conflict and failure notices come
  // first, then the texts, then the assignment with the customer and location choices it allows.
  WidgetPtr readyForm(DeviceStrings& s) {
    WidgetList children;
    auto gap = [&] { children.push_back(kit::ui::SizedBox::ofHeight(12)); };
    if (updateConflict_) {
      children.push_back(make<kit::ui::Text>(std::string(s.formUpdateConflict())));
      if (conflictReloadFailed_) children.push_back(make<kit::ui::Text>(std::string(s.formLoadFailure())));
      children.push_back(make<material::FilledButton>(
          std::string(s.formReloadData()),
          material::ButtonOptions{
              .onPressed = saving_ || reloadingConflict_
                               ? std::function<void()>()
                               : std::function<void()>([this] { kit::spawn(reloadAfterConflict()); })}));
      gap();
    }
    auto retry = [this] { kit::spawn(loadFormData()); };
    // At most one notice appears. A customer failure takes precedence, and retrying either one
    // reloads all the reference data.
    if (referenceData_.customersState() == RefState::failure) {
      children.push_back(make<ReferenceDataFailureNotice>(std::string(s.formCustomersLoadFailure()),
                                                          std::string(s.retry()), retry));
      gap();
    } else if (referenceData_.locationsState() == RefState::failure) {
      children.push_back(make<ReferenceDataFailureNotice>(std::string(s.formLocationsLoadFailure()),
                                                          std::string(s.retry()), retry));
      gap();
    }
    children.push_back(manufacturerField(s));
    gap();
    children.push_back(make<shared::controls::AppTextField>(shared::controls::AppTextFieldOptions{
        .controller = model_, .label = std::string(s.columnModel()), .validator = requiredValidator()}));
    gap();
    children.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = serial_,
                                              .label = std::string(s.columnSerialNumber()),
                                              .validator = requiredValidator()}));
    gap();
    children.push_back(make<shared::controls::AppTextField>(shared::controls::AppTextFieldOptions{
        .controller = inventory_, .label = std::string(s.detailsInventoryNumber())}));
    gap();
    const bool fixed = assignmentMustRemainUnchanged();
    // A locked assignment is shown as plain text with a note instead of a dropdown, in line with
    // onAssignmentModeChanged(), which would refuse the change.
    if (fixed) {
      const material::ThemeData& theme = material::Theme::of(context());
      kit::ui::TextStyle small = theme.textTheme.bodySmall;
      children.push_back(make<kit::ui::Container>(
          kit::ui::ContainerOptions{
              .padding = kit::ui::EdgeInsets::all(12),
              .decoration =
                  kit::ui::BoxDecoration{.border = kit::ui::BorderSide{.color = theme.colorScheme.outline},
                                         .borderRadius = kit::ui::BorderRadius::circular(12)}},
          make<kit::ui::Column>(
              WidgetList{
                  make<kit::ui::Text>(std::string(s.formAssignment()), kit::ui::TextOptions{.style = small}),
                  make<kit::ui::Text>(std::string(mode_ == AssignmentMode::company
                                                      ? s.formCompanyAssignment()
                                                      : s.formCustomerAssignment()))},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start})));
      children.push_back(kit::ui::SizedBox::ofHeight(4));
      children.push_back(
          make<kit::ui::Text>(std::string(s.formAssignmentReadOnly()), kit::ui::TextOptions{.style = small}));
    } else {
      // The key carries the mode, so a changed mode comes with a new key as well as a new initial
      // value.
      children.push_back(kit::ui::keyed<shared::controls::AppDropdown<AssignmentMode>>(
          kit::ui::Key(mode_ == AssignmentMode::company ? "assignment-company" : "assignment-customer"),
          shared::controls::AppDropdownOptions<AssignmentMode>{
              .label = std::string(s.formAssignment()),
              .items = {{AssignmentMode::company, std::string(s.formCompanyAssignment())},
                        {AssignmentMode::customer, std::string(s.formCustomerAssignment())}},
              .initialValue = mode_,
              .onChanged = [this](const AssignmentMode& mode) { onAssignmentModeChanged(mode); },
              .semanticsIdentifier = "device_assignment"}));
    }
    // The customer choice needs an unlocked assignment and a loaded list; a loaded but empty list
    // gives a message instead of a dropdown with nothing to pick.
    if (!fixed && mode_ == AssignmentMode::customer && referenceData_.customersState() == RefState::loaded) {
      gap();
      if (referenceData_.customers().empty()) {
        children.push_back(make<kit::ui::Text>(std::string(s.formNoCustomersForCustomerMode())));
      } else {
        std::vector<material::DropdownMenuItem<std::string>> customers;
        for (const auto& option : referenceData_.customers())
          customers.push_back({option.id.value(), option.displayName});
        // An id that is not in the list gives the dropdown no initial value, and the validator
        // below then asks for a selection.
        const bool known = customerId_ && referenceData_.hasCustomer(*customerId_);
        std::string selectMessage(s.formSelectCustomer());
        children.push_back(kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
            kit::ui::Key("customer-" + (customerId_ ? customerId_->value() : std::string("null"))),
            shared::controls::AppDropdownOptions<std::string>{
                .label = std::string(s.columnCustomer()),
                .items = std::move(customers),
                .initialValue = known ? std::optional(customerId_->value()) : std::nullopt,
                .onChanged = [this](const std::string& id) { onCustomerChanged(CustomerId::from(id)); },
                .validator =
                    [selectMessage](const std::optional<std::string>& value) -> std::optional<std::string> {
                  if (!value) return selectMessage;
                  return std::nullopt;
                },
                .semanticsIdentifier = "device_customer"}));
        // Sites are offered only for a customer found in the list, since they are looked up by
        // that customer's id.
        if (known && referenceData_.locationsState() == RefState::loaded) {
          gap();
          // The "no location" entry is the empty text.
          std::vector<material::DropdownMenuItem<std::string>> sites{
              {std::string(), std::string(s.formNoLocation())}};
          // Tells whether the selected location is among the sites. If not, the dropdown starts at
          // the "no location" entry, so its initial value always matches one of its items.
          bool locationKnown = false;
          for (const auto& site : referenceData_.locationsForCustomer(*customerId_)) {
            sites.push_back({site.id.value(), site.displayName});
            locationKnown |= locationId_ && *locationId_ == site.id;
          }
          children.push_back(kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
              kit::ui::Key("location-" + customerId_->value() + "-" +
                           (locationId_ ? locationId_->value() : std::string("null"))),
              shared::controls::AppDropdownOptions<std::string>{
                  .label = std::string(s.columnLocation()),
                  .items = std::move(sites),
                  .initialValue =
                      locationKnown ? std::optional(locationId_->value()) : std::optional(std::string()),
                  .onChanged =
                      [this](const std::string& id) {
                        setState([this, id] { locationId_ = CustomerLocationId::from(id); });
                      },
                  .semanticsIdentifier = "device_location"}));
        }
      }
    }
    return make<material::Form>(
        make<kit::ui::Column>(std::move(children),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::FormOptions{.controller = form_});
  }

  // Chooses the content by phase. The form is built only in the ready phase, so the other phases
  // offer no input fields.
  WidgetPtr body(DeviceStrings& s) {
    switch (phase_) {
      case kit::LoadPhase::idle:
      case kit::LoadPhase::loading:
        return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
      case kit::LoadPhase::ready:
        return readyForm(s);
      case kit::LoadPhase::failure:
        return make<kit::ui::Column>(
            WidgetList{make<kit::ui::Text>(std::string(s.formLoadFailure())), kit::ui::SizedBox::ofHeight(12),
                       make<material::FilledButton>(
                           std::string(s.retry()),
                           material::ButtonOptions{.onPressed = [this] { kit::spawn(loadFormData()); }})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                 .mainAxisSize = kit::ui::MainAxisSize::min});
      case kit::LoadPhase::denied:
        return make<kit::ui::Text>(std::string(s.formUnavailable()));
      case kit::LoadPhase::empty:
        return make<kit::ui::Text>(std::string(s.formMissingCustomer()));
    }
    // Reached only if phase_ holds none of the listed values; it gives the same text as a denied
    // form.
    return make<kit::ui::Text>(std::string(s.formUnavailable()));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Watching makes the dialog rebuild when the context changes, so the check below is made again
    // with the new context.
    ref().watch(activeOrganizationPlatformContextProvider);
    DeviceStrings s = DeviceStrings::of(context);
    const std::string title(widget().device ? s.detailsEditTooltip() : s.add());
    kit::ui::BuildContext* ctx = &context;
    auto close = [this, ctx] {
      // Closing is refused during a save, so the opener does not receive false for a device that
      // is just being stored.
      if (!saving_) material::Navigator::of(*ctx).pop(false);
    };
    std::vector<WidgetPtr> actions;
    WidgetPtr content;
    // The context is tested at drawing time as well as through the phase, so the fields are not
    // drawn for a context that no longer matches.
    if (isFingerprintCurrent() && phase_ != kit::LoadPhase::denied) {
      content = body(s);
      actions.push_back(make<material::TextButton>(
          std::string(s.cancel()),
          material::ButtonOptions{.onPressed =
                                      saving_ ? std::function<void()>() : std::function<void()>(close)}));
      actions.push_back(make<material::FilledButton>(
          std::string(saving_ ? s.saving() : s.save()),
          material::ButtonOptions{.onPressed = canSubmit()
                                                   ? std::function<void()>([this] { kit::spawn(save()); })
                                                   : std::function<void()>(),
                                  .semanticsIdentifier = "device_form_save"}));
    } else {
      content = make<kit::ui::Text>(std::string(s.formUnavailable()));
      actions.push_back(make<material::TextButton>(
          std::string(s.close()),
          material::ButtonOptions{.onPressed =
                                      saving_ ? std::function<void()>() : std::function<void()>(close)}));
    }
    // Ties leaving the dialog to saving_, as the cancel button is, so a back gesture is held off
    // while a write is running.
    return make<material::PopScope>(
        make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
            .title = title, .content = std::move(content), .actions = std::move(actions), .maxWidth = 480}),
        material::PopScope::Options{.canPop = !saving_});
  }

  // Shared by loads, saves and conflict reloads: a new ticket from any of them makes the earlier
  // ones stale.
  kit::RequestClock<> clock_;
  kit::LoadPhase phase_ = kit::LoadPhase::loading;  // empty: the device's customer is not among the customers
  // Goes from false to true once and is not reset, so a form whose context was lost has to be
  // opened again.
  bool invalidated_ = false;
  bool saving_ = false;
  bool updateConflict_ = false;
  bool reloadingConflict_ = false;
  bool conflictReloadFailed_ = false;
  DeviceFormReferenceData referenceData_;
  std::vector<std::string> manufacturerOptions_;
  std::shared_ptr<kit::ui::TextEditingController> manufacturer_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> model_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> serial_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> inventory_ =
      std::make_shared<kit::ui::TextEditingController>();
  // Set and cleared in save() and shown by the manufacturer field.
  std::optional<std::string> manufacturerError_;
  // Both ids may hold values that do not count in company mode, so readers have to take mode_ into
  // account, as save() and assignmentMatchesBaseline() do.
  std::optional<CustomerId> customerId_;
  std::optional<CustomerLocationId> locationId_;
  AssignmentMode mode_ = AssignmentMode::company;
  // The stored device as last known: the widget's device at first, then the one read after a
  // conflict.
  std::optional<Device> baseline_;
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> DeviceFormDialog::createState() const {
  return std::make_unique<DeviceFormDialogState>();
}

// Passes no device, which makes the form add one. Guard and form get the same fingerprint, so they
// judge the context by the same value.
WidgetPtr AddDeviceDialog::build(kit::ui::BuildContext&) const {
  return make<DeviceDialogContextGuard>(fingerprint, make<DeviceFormDialog>(std::nullopt, fingerprint));
}

// Passes the device to edit, which becomes the form's first baseline.
WidgetPtr EditDeviceDialog::build(kit::ui::BuildContext&) const {
  return make<DeviceDialogContextGuard>(fingerprint, make<DeviceFormDialog>(device, fingerprint));
}

}  // namespace talvaris::devices
