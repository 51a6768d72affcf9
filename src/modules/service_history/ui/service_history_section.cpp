// The service history section and its dialogs.
#include "src/modules/service_history/ui/service_history_section.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/devices/ui/device_dialog_context_guard.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/modules/service_history/logic/service_history_controllers.h"
#include "src/modules/service_history/model/service_history_definitions.h"
#include "src/modules/service_history/texts/service_history_strings.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/async_section_body.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::service_history {

// Draws the service history section of the device page, its add-entry dialog and its entry details
// dialog. The section watches the read provider for its device and opening fingerprint and lists
// the entries in a table. The add dialog passes its fields to the create controller and follows
// that controller's state to show a failure, close, or empty itself. When it closes with true, the
// section reads the history again and reloads the device, whose status the entry may have changed.
// Actions first compare the opening fingerprint with the active one.
std::shared_ptr<const devices::DeviceDetailsSection> serviceHistoryDeviceDetailsSection() {
  static const auto section = std::make_shared<const devices::DeviceDetailsSection>(
      devices::DeviceDetailsSectionKey("service_history"), module_keys::serviceHistory(), 100,
      [](const devices::DeviceDetailsSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
        return kit::ui::make<ServiceHistorySection>(a.device.id, a.openedFingerprint, a.device.status,
                                                    a.reloadDevice);
      });
  return section;
}

namespace {

using namespace kit::ui::widget_names;
using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;

// Uses read, not watch, so it can be called from event handlers and after an await; a build that
// must follow context changes has to watch the provider itself.
Fingerprint activeFingerprintOf(kit::ui::WidgetRef& ref) {
  const std::optional<PlatformContext>& context = ref.read(activeOrganizationPlatformContextProvider);
  return context ? ActiveOrganizationContextFingerprint::tryFrom(&*context) : std::nullopt;
}

// The active fingerprint must still equal the one the page was opened with. After a switch to
// another organization this is false, even if the person holds the same capability there.
bool contextGrants(kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& opened,
                   const std::string& capability) {
  Fingerprint now = activeFingerprintOf(ref);
  return now && *now == opened && currentPersonCanPerformIn(ref.container(), opened, capability);
}

// Midnight of the current local day, the same form pickDate() stores, so event dates carry no time
// of day.
kit::DateTime today() {
  return localMidnight(localCalendarDay(kit::SystemClock().now()));
}

WidgetPtr column(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr labelled(kit::ui::BuildContext& context, std::string_view label, std::string value) {
  const material::ThemeData& theme = material::Theme::of(context);
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::only(0, 0, 0, 12),
      column({make<kit::ui::Text>(std::string(label),
                                  kit::ui::TextOptions{.style = theme.textTheme.labelMedium}),
              make<material::SelectableText>(std::move(value))}));
}

// State of the section. It keeps no data of its own: entries come from the read provider, and the
// device, fingerprint and status from the widget.
class ServiceHistorySectionState final : public kit::ui::ConsumerState<ServiceHistorySection> {
 public:
  // Built from the current widget on each call, so build(), the retry button and the refresh after
  // saving address the same provider instance.
  DeviceServiceHistoryReadScope scope() const { return {widget().deviceId, widget().openedFingerprint}; }

  // Waits for the dialog and refreshes only after a save. The order is history first, then the
  // device, whose reload is optional and awaited.
  kit::Future<void> openAddDialog() {
    // Keeps this state object alive across the awaits. It does not keep it mounted, which is why
    // mounted() is checked separately below.
    auto self = retain();
    const ServiceHistorySection& w = widget();
    material::DialogOptions options{.barrierDismissible = false};
    WidgetPtr dialog = make<AddServiceHistoryDialog>(w.deviceId, w.openedFingerprint, w.currentStatus);
    std::optional<bool> saved = co_await material::showDialog<bool>(context(), dialog, std::move(options));
    // An empty result, left by closing without saving, also differs from true and ends here.
    if (!mounted() || saved != true) co_return;
    // The context may have changed while the dialog was open, so the right to view is checked
    // again before anything is read for this device.
    if (!contextGrants(ref(), widget().openedFingerprint, devices::kViewCapability)) co_return;
    ref().read(deviceServiceHistoryReadProvider(scope()).notifier())->retry();
    // The callback is copied out of the widget first, so a widget replaced during the await does
    // not destroy the function while it runs.
    std::function<kit::Future<void>()> reload = widget().reloadDevice;
    if (reload) co_await reload();
  }

  // Does nothing when the context has moved on since the page was opened. The entry and the
  // fingerprint are copied into the builder, which can run after this call has returned. The guard
  // widget receives the fingerprint so that it can judge the open dialog.
  void openDetails(const ServiceHistoryEntry& entry) {
    if (!contextGrants(ref(), widget().openedFingerprint, devices::kViewCapability)) return;
    ActiveOrganizationContextFingerprint fingerprint = widget().openedFingerprint;
    kit::spawn(
        material::showDialog<bool>(context(), [entry, fingerprint](kit::ui::BuildContext&) -> WidgetPtr {
          return make<devices::DeviceDialogContextGuard>(fingerprint,
                                                         make<ServiceHistoryEntryDetailsDialog>(entry));
        }));
  }

  // One row per loaded entry, in the order the state gives them. The row key comes from the
  // entry's id, so it stays with the entry when the list is read again.
  WidgetPtr table(kit::ui::BuildContext& context, const DeviceServiceHistoryViewState& state) {
    ServiceHistoryStrings s = ServiceHistoryStrings::of(context);
    std::vector<material::DataRow> rows;
    for (const auto& entry : state.items()) {
      rows.push_back(material::DataRow{
          .cells = {make<kit::ui::Text>(devices::deviceCompactDate(context, entry->eventAt)),
                    make<kit::ui::Text>(std::string(s.eventType(entry->eventType))),
                    make<kit::ui::Text>(entry->performedBy), make<kit::ui::Text>(entry->title)},
          .onSelectChanged = [this, entry](bool) { openDetails(*entry); },
          .key = kit::ui::Key("service_history_row_" + entry->id.value())});
    }
    // Rows use onSelectChanged as a tap handler that opens the details and ignores the selected
    // flag, so the checkbox column is turned off.
    return make<shared::controls::AppScrollableTable>(make<material::DataTable>(
        material::DataTableOptions{.columns = {{.label = std::string(s.columnDate())},
                                               {.label = std::string(s.columnType())},
                                               {.label = std::string(s.columnTechnician())},
                                               {.label = std::string(s.columnTitle())}},
                                   .rows = std::move(rows),
                                   .showCheckboxColumn = false}));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const DeviceServiceHistoryViewState& state = ref().watch(deviceServiceHistoryReadProvider(scope()));
    // Watched, so the add button appears or goes when the capability changes. This only governs
    // what is shown: the dialog and the create controller make their own checks.
    const bool canAdd = ref().watch(currentPersonCanPerformProvider(kServiceHistoryCreateCapability));
    ServiceHistoryStrings s = ServiceHistoryStrings::of(context);
    std::optional<shared::controls::ListSectionAdd> add;
    if (canAdd) {
      add = shared::controls::ListSectionAdd{.tooltip = std::string(s.addEntry()),
                                             .onPressed = [this] { kit::spawn(openAddDialog()); },
                                             .semanticsIdentifier = "service_history_add_entry"};
    }
    return shared::controls::listSectionCard(shared::controls::ListSectionCardOptions{
        .phase = state.phase,
        .title = std::string(s.title()),
        .icon = "history",
        .empty = std::string(s.empty()),
        .items = [&] { return table(context, state); },
        .add = std::move(add),
        .failure = std::string(s.loadError()),
        .retry = {.label = std::string(s.retry()),
                  .onPressed =
                      [this] { ref().read(deviceServiceHistoryReadProvider(scope()).notifier())->retry(); },
                  .semanticsIdentifier = "service_history_retry",
                  .filled = true}});
  }
};

// State of the add dialog. The form is editable until the context changes or the controller
// reports denied; from then on only a notice with a close button is shown, and that is not undone.
// The device status follows a suggestion until the person picks one.
class AddServiceHistoryDialogState final : public kit::ui::ConsumerState<AddServiceHistoryDialog> {
 public:
  void initState() override {
    // The date has to be set first, because the suggestion is worked out from it.
    eventDate_ = today();
    applySuggestion(kit::SystemClock().now());
  }

  DeviceServiceHistoryCreateScope scope() const { return {widget().deviceId, widget().openedFingerprint}; }

  bool isFingerprintCurrent() {
    return contextGrants(ref(), widget().openedFingerprint, kServiceHistoryCreateCapability);
  }

  // Recomputes the suggested status from the current status, event date and event type. It is
  // called after each change of date or type; once the person has chosen a status it leaves that
  // choice alone.
  void applySuggestion(const kit::DateTime& now) {
    if (statusTouched_) return;
    statusAfter_ =
        suggestDeviceStatusAfterServiceHistoryEntry(widget().currentStatus, eventDate_, eventType_, now);
    // An empty suggestion means no status change, and then no hint about a suggestion is due.
    statusSuggested_ = statusAfter_.has_value();
    // Raised even if the suggestion came out the same. The number is part of the status dropdown's
    // key, so the dropdown is built anew and takes up its initial value again.
    ++statusRevision_;
  }

  // Compares calendar days, not instants: an entry dated today at midnight is not historical at
  // 15:00, while one dated yesterday is, even at 00:05.
  bool isHistorical(const kit::DateTime& now) const {
    return localCalendarDay(eventDate_) < localCalendarDay(now);
  }

  // Runs at most once per dialog. It clears what was typed and returns the other inputs to their
  // starting values, so nothing entered under the old context can be sent under a new one.
  void invalidateContext() {
    if (invalidated_ || !mounted()) return;
    setState([this] {
      invalidated_ = true;
      title_->setText("");
      description_->setText("");
      technician_->setText("");
      eventType_ = ServiceEventType::inspection;
      eventDate_ = today();
      // Must be cleared before applySuggestion(), which would otherwise return early and keep the
      // old choice.
      statusTouched_ = false;
      applySuggestion(kit::SystemClock().now());
    });
  }

  // closed_ is set before the pop and shared with the success path, so the dialog pops once; a
  // second pop would act on the route beneath it. No value is passed, so the section does not
  // refresh.
  void closeWithoutResult() {
    if (closed_ || !mounted()) return;
    closed_ = true;
    material::Navigator::of(context()).pop();
  }

  // Offers days from 1 January 1900 to today, so a future event can't be picked. Cancelling the
  // picker leaves the date and the status as they were.
  kit::Future<void> pickDate() {
    auto self = retain();
    if (invalidated_ || !isFingerprintCurrent()) co_return;
    const kit::Date last = localCalendarDay(kit::SystemClock().now());
    kit::Date initial = localCalendarDay(eventDate_);
    // Keeps the initial day within the picker's range if the clock now shows an earlier day than
    // when the date was set: a date of the 11th with today being the 10th opens on the 10th.
    if (initial > last) initial = last;
    material::DatePickerOptions options{
        .initialDate = initial, .firstDate = kit::Date(1900, 1, 1), .lastDate = last};
    std::optional<kit::Date> picked = co_await material::showDatePicker(context(), std::move(options));
    // Everything checked before the picker is checked again, as the dialog may have been closed or
    // lost its context while the picker was open.
    if (!picked || !mounted() || invalidated_ || !isFingerprintCurrent()) co_return;
    setState([this, picked] {
      eventDate_ = localMidnight(*picked);
      applySuggestion(kit::SystemClock().now());
    });
  }

  // Sends the form and returns when the submit has ended. The outcome is not read here: it reaches
  // the dialog as a state change in handleCreateState().
  kit::Future<void> save(bool saving) {
    auto self = retain();
    // The form is validated last, so a dialog that has lost its context or is already saving
    // doesn't run the field checks.
    if (invalidated_ || !isFingerprintCurrent() || saving || !form_->validate()) co_return;
    // The texts are trimmed just as the required check trims them, so a field that passed
    // validation can't be sent empty. The date and status need no check: the date is always set,
    // and an empty status means no change.
    ServiceHistoryEntryInput input{.title = std::string(kit::text::trim(title_->text())),
                                   .description = std::string(kit::text::trim(description_->text())),
                                   .performedBy = std::string(kit::text::trim(technician_->text())),
                                   .eventType = eventType_,
                                   .eventAt = eventDate_,
                                   .deviceStatusAfter = statusAfter_};
    co_await ref().read(deviceServiceHistoryCreateProvider(scope()).notifier())->submit(std::move(input));
  }

  // Reacts to state changes from the create controller. Denied empties the form for good, success
  // closes the dialog, and a failure needs nothing here because build() shows its message.
  void handleCreateState(const DeviceServiceHistoryCreateState& state) {
    if (state.phase == kit::WritePhase::denied) {
      invalidateContext();
      return;
    }
    // A success that arrives after the dialog was closed or its context changed is ignored, so it
    // can't pop another route.
    if (state.phase == kit::WritePhase::success && !closed_ && mounted() && !invalidated_ &&
        isFingerprintCurrent()) {
      closed_ = true;
      // The value true is what openAddDialog() waits for before it refreshes the history and the
      // device.
      material::Navigator::of(context()).pop(true);
    }
  }

  // Any code other than invalid or denied, and a missing code as well, gives the general
  // unavailable message.
  std::string_view failureMessage(const ServiceHistoryStrings& s, std::optional<WriteOutcome> code) {
    if (code == WriteOutcome::invalid) return s.createErrorInvalid();
    if (code == WriteOutcome::denied) return s.createErrorDenied();
    return s.createErrorUnavailable();
  }

  // Chooses between the notice and the form. Watching the providers brings the rebuilds, while the
  // listeners carry out the effects, such as closing the dialog or clearing the form.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    ServiceHistoryStrings s = ServiceHistoryStrings::of(context);
    const DeviceServiceHistoryCreateState& state = ref().watch(deviceServiceHistoryCreateProvider(scope()));
    ref().listen(deviceServiceHistoryCreateProvider(scope()),
                 [this](const DeviceServiceHistoryCreateState*, const DeviceServiceHistoryCreateState& next) {
                   handleCreateState(next);
                 });
    // The value is not used here. The watch is what rebuilds the dialog on a context change, since
    // isFingerprintCurrent() only reads the provider.
    ref().watch(activeOrganizationPlatformContextProvider);
    ref().listen(activeOrganizationPlatformContextProvider,
                 [this](const std::optional<PlatformContext>*, const std::optional<PlatformContext>& next) {
                   // Judged by the new value: reading the context again inside its own notice is a cycle.
                   if (!widget().openedFingerprint.matches(next ? &*next : nullptr)) invalidateContext();
                 });
    const bool saving = state.phase == kit::WritePhase::saving;
    const bool current = isFingerprintCurrent();
    const kit::DateTime now = kit::SystemClock().now();
    const bool historical = isHistorical(now);
    // Covers a context that is already wrong at this build, for which no change notice may come.
    // The clearing calls setState, so it waits for a microtask instead of running inside the
    // build, and the flag keeps repeated builds from queueing it again.
    if (!invalidated_ && !invalidationScheduled_ && (!current || state.phase == kit::WritePhase::denied)) {
      invalidationScheduled_ = true;
      // Held weakly, so the pending task does not prolong the dialog's life; if the state is gone,
      // the lock gives null and nothing happens.
      std::weak_ptr<kit::ui::StateBase> weak = retain();
      kit::EventLoop::current().postMicrotask([weak] {
        if (auto self = std::static_pointer_cast<AddServiceHistoryDialogState>(weak.lock()))
          self->invalidateContext();
      });
    }
    const material::ThemeData& theme = material::Theme::of(context);
    // Tests the live conditions as well as invalidated_, so the form is already hidden in the
    // build that comes before the microtask clears it. Once invalidated_ is set, returning to the
    // old organization does not bring the form back.
    if (invalidated_ || !current || state.phase == kit::WritePhase::denied) {
      return make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
          .title = std::string(s.addDialogTitle()),
          .content = make<kit::ui::Text>(std::string(s.contextChanged())),
          .actions = {make<material::TextButton>(
              std::string(s.close()),
              material::ButtonOptions{.onPressed = [this] { closeWithoutResult(); },
                                      .semanticsIdentifier = "add_service_history_close"})}});
    }
    // Captures the strings by value because the validators run later, when this build's local
    // variables are gone. Text made only of whitespace counts as missing.
    auto required = [s](const std::string& text) -> std::optional<std::string> {
      if (kit::text::trim(text).empty()) return std::string(s.fieldRequired());
      return std::nullopt;
    };
    WidgetList fields;
    // The message goes above the form, which keeps its values, so the person can correct them and
    // save again.
    if (state.phase == kit::WritePhase::failure) {
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      fields.push_back(make<kit::ui::Text>(std::string(failureMessage(s, state.failureCode)),
                                           kit::ui::TextOptions{.style = error}));
      fields.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    std::vector<material::DropdownMenuItem<ServiceEventType>> types;
    for (ServiceEventType type : allServiceEventTypes())
      types.push_back({type, std::string(s.eventType(type))});
    fields.push_back(make<shared::controls::AppDropdown<ServiceEventType>>(
        shared::controls::AppDropdownOptions<ServiceEventType>{
            .label = std::string(s.eventTypeLabel()),
            .items = std::move(types),
            .initialValue = eventType_,
            .onChanged =
                [this, saving](const ServiceEventType& type) {
                  // A change made while saving is dropped, since the input has already been handed
                  // over. The flag is this build's value; a change of phase rebuilds the dialog
                  // with new callbacks.
                  if (saving) return;
                  setState([this, type] {
                    eventType_ = type;
                    applySuggestion(kit::SystemClock().now());
                  });
                },
            .semanticsIdentifier = "add_service_history_type"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = title_,
                                              .label = std::string(s.columnTitle()),
                                              .validator = required,
                                              .readOnly = saving,
                                              .semanticsIdentifier = "add_service_history_title"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = description_,
                                              .label = std::string(s.descriptionLabel()),
                                              .validator = required,
                                              .maxLines = 4,
                                              .readOnly = saving,
                                              .semanticsIdentifier = "add_service_history_description"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = technician_,
                                              .label = std::string(s.columnTechnician()),
                                              .validator = required,
                                              .readOnly = saving,
                                              .semanticsIdentifier = "add_service_history_technician"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    // Shows the chosen date beside the button that changes it. While saving, the button is given
    // an empty function, so no picker can be started.
    fields.push_back(make<kit::ui::Wrap>(
        WidgetList{make<kit::ui::Text>(std::string(s.eventDateLabel()) + ": " +
                                       devices::deviceFullDate(context, eventDate_)),
                   make<material::TextButton>(
                       std::string(s.changeDate()),
                       material::ButtonOptions{
                           .onPressed = saving ? std::function<void()>()
                                               : std::function<void()>([this] { kit::spawn(pickDate()); }),
                           .semanticsIdentifier = "add_service_history_date_button"})},
        kit::ui::WrapOptions{.spacing = 12, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;
    // Shown for a date before today. The hint about a suggested status further down is left out in
    // that case, so the two never appear together.
    if (historical) {
      fields.push_back(make<kit::ui::Text>(std::string(s.historicalEntryStatusHint()),
                                           kit::ui::TextOptions{.style = muted}));
    }
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    // The dropdown works with stored texts, and "none" stands for an empty statusAfter_. No device
    // status may therefore be stored as "none".
    std::vector<material::DropdownMenuItem<std::string>> statuses{
        {"none", std::string(s.deviceStatusNoChange())}};
    for (const auto& [wire, status] : devices::kDeviceStatusWire) {
      statuses.push_back({std::string(wire), std::string(s.deviceStatus(status))});
    }
    const std::string selected =
        statusAfter_ ? std::string(devices::deviceStatusWire(*statusAfter_)) : "none";
    // The key changes with the revision and with the selected value, which makes the dropdown
    // start again from initialValue. The first build, after one applySuggestion() without a
    // suggestion, has "status_1_none"; changing the event type with the same outcome gives
    // "status_2_none".
    fields.push_back(kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
        kit::ui::Key("status_" + std::to_string(statusRevision_) + "_" + selected),
        shared::controls::AppDropdownOptions<std::string>{
            .label = std::string(s.deviceStatusAfterLabel()),
            .items = std::move(statuses),
            .initialValue = selected,
            .onChanged =
                [this, saving](const std::string& value) {
                  if (saving) return;
                  setState([this, value] {
                    // From here on the status is the person's own choice, "none" included: later
                    // changes of type or date no longer replace it, and the suggestion hint goes
                    // away.
                    statusTouched_ = true;
                    statusSuggested_ = false;
                    statusAfter_ = devices::deviceStatusFromWire(value);
                  });
                },
            .semanticsIdentifier = "add_service_history_device_status"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(8));
    // Says what saving will do to the device: from its current status to the chosen one, or no
    // change when statusAfter_ is empty.
    fields.push_back(
        make<kit::ui::Text>(statusAfter_ ? s.deviceStatusSummaryChange(s.deviceStatus(widget().currentStatus),
                                                                       s.deviceStatus(*statusAfter_))
                                         : std::string(s.deviceStatusSummaryNoChange())));
    if (statusSuggested_ && !historical) {
      fields.push_back(make<kit::ui::Text>(std::string(s.deviceStatusSuggestedHint()),
                                           kit::ui::TextOptions{.style = muted}));
    }
    // Both buttons lose their action while saving, so the dialog can be neither cancelled nor sent
    // twice during the wait. The save label changes as well.
    std::vector<WidgetPtr> actions{
        make<material::TextButton>(
            std::string(s.cancel()),
            material::ButtonOptions{
                .onPressed = saving ? std::function<void()>()
                                    : std::function<void()>([this] { closeWithoutResult(); }),
                .semanticsIdentifier = "add_service_history_cancel"}),
        make<material::FilledButton>(
            std::string(saving ? s.saving() : s.save()),
            material::ButtonOptions{
                .onPressed = saving ? std::function<void()>()
                                    : std::function<void()>([this] { kit::spawn(save(false)); }),
                .semanticsIdentifier = "add_service_history_save"})};
    // Blocks leaving by back navigation while saving, in line with the disabled cancel button.
    return make<material::PopScope>(
        make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
            .title = std::string(s.addDialogTitle()),
            .content =
                make<material::Form>(column(std::move(fields)), material::FormOptions{.controller = form_}),
            .actions = std::move(actions),
            .icon = "history"}),
        material::PopScope::Options{.canPop = !saving});
  }

  // Shared with the Form widget built above; save() validates the fields through it.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> technician_ =
      std::make_shared<kit::ui::TextEditingController>();
  ServiceEventType eventType_ = ServiceEventType::inspection;
  // Local midnight of the event's day, set in initState() before the first build.
  kit::DateTime eventDate_;
  // The status the device is to get with this entry; empty means it keeps the one it has.
  std::optional<devices::DeviceStatus> statusAfter_;
  // Set by the person's choice in the status dropdown and cleared only when the dialog is
  // invalidated.
  bool statusTouched_ = false;
  // True while statusAfter_ holds a value that came from the suggestion.
  bool statusSuggested_ = false;
  int statusRevision_ = 0;
  // Set just before either pop, so that closing and a late success can't both pop.
  bool closed_ = false;
  // Set once and never cleared; it stops saving, date picking and closing on success.
  bool invalidated_ = false;
  // Set when a build has queued the invalidation, which itself sets invalidated_ only later.
  bool invalidationScheduled_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ServiceHistorySection::createState() const {
  return std::make_unique<ServiceHistorySectionState>();
}

std::unique_ptr<kit::ui::StateBase> AddServiceHistoryDialog::createState() const {
  return std::make_unique<AddServiceHistoryDialogState>();
}

// Shows the entry as it was when the row was tapped, without reading it again.
WidgetPtr ServiceHistoryEntryDetailsDialog::build(kit::ui::BuildContext& context) const {
  ServiceHistoryStrings s = ServiceHistoryStrings::of(context);
  // A description of only spaces counts as empty after trimming, so the text for a missing
  // description appears instead of a blank line.
  const std::string description(kit::text::trim(entry.description));
  kit::ui::BuildContext* ctx = &context;
  return make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
      .title = std::string(s.detailsTitle()),
      .content =
          column({labelled(context, s.columnTitle(), entry.title),
                  labelled(context, s.eventDateLabel(), devices::deviceFullDate(context, entry.eventAt)),
                  labelled(context, s.eventTypeLabel(), std::string(s.eventType(entry.eventType))),
                  labelled(context, s.columnTechnician(), entry.performedBy),
                  labelled(context, s.descriptionLabel(),
                           description.empty() ? std::string(s.detailsNoDescription()) : description)}),
      .actions = {make<material::TextButton>(
          std::string(s.close()),
          material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); },
                                  .semanticsIdentifier = "service_history_entry_details_close"})},
      .icon = "history"});
}

}  // namespace talvaris::service_history
