// The plans section of the device page with its dialogs, and the maintenance page.
#include "src/modules/maintenance/ui/maintenance_section.h"

#include "kit/async/helpers.h"
#include "kit/intl/date_format.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/devices/ui/device_dialog_context_guard.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"
#include "src/modules/maintenance/model/maintenance_definitions.h"
#include "src/modules/maintenance/texts/maintenance_strings.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/async_section_body.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::maintenance {

// The section is built on the first call and shared by later ones; initialisation of a
// function-local static is thread-safe in C++. The widget is made per page from the device id and
// the organization fingerprint the page was opened with, and all later permission checks compare
// against that fingerprint.
std::shared_ptr<const devices::DeviceDetailsSection> maintenanceDeviceDetailsSection() {
  static const auto section = std::make_shared<const devices::DeviceDetailsSection>(
      devices::DeviceDetailsSectionKey("maintenance_plans"), module_keys::maintenance(), 200,
      [](const devices::DeviceDetailsSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
        return kit::ui::make<MaintenancePlansSection>(a.device.id, a.openedFingerprint);
      });
  return section;
}

namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;
using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;

// Children fill the width, while the column takes only the height they need. The tiles, the plan
// list and the dialog contents are all laid out through it.
WidgetPtr column(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Works on a copy, so the theme's own style is left as it was. A weight of 0 means "keep the
// style's weight"; 600 or 700 replaces it.
kit::ui::TextStyle coloured(kit::ui::TextStyle style, kit::ui::Color color, int weight = 0) {
  style.color = color;
  if (weight) style.fontWeight = weight;
  return style;
}

// Falls back to Polish when the scope has no language code, so the date formatter in the due table
// always gets a language.
std::string language(kit::ui::BuildContext& context) {
  return scopeLanguageCode(context).value_or("pl");
}

// One plan write of a dialog. It needs only the provider container, so a save still goes through when
// the device page rebuilds the section that opened the dialog (the dialog stays open over it).
class MaintenancePlanSubmission {
 public:
  // Only a pointer to the container is kept, so the container has to outlive the submission and
  // any write still running. The device id and fingerprint are held by value: they describe the
  // moment of opening and don't follow later changes of the section or the organization.
  MaintenancePlanSubmission(kit::ProviderContainer& container, DeviceId deviceId,
                            ActiveOrganizationContextFingerprint openedFingerprint)
      : container_(&container), deviceId_(std::move(deviceId)), opened_(std::move(openedFingerprint)) {}

  MaintenancePlanWriteScope scope() const { return {deviceId_, opened_}; }

  // True only if an organization context exists now, its fingerprint equals the one from opening,
  // and the person holds both the view capability and the one asked for. After a switch to another
  // organization it is false even if the person has the same rights there. Asking for the view
  // capability itself is allowed and just checks it twice.
  bool grants(const std::string& capability) const {
    const std::optional<PlatformContext>& context =
        container_->read(activeOrganizationPlatformContextProvider);
    Fingerprint now = context ? ActiveOrganizationContextFingerprint::tryFrom(&*context) : std::nullopt;
    return now && *now == opened_ &&
           currentPersonCanPerformIn(*container_, opened_, maintenance::kViewCapability) &&
           currentPersonCanPerformIn(*container_, opened_, capability);
  }

  kit::Future<WriteOutcome> save(MaintenancePlanEditableFields fields,
                                 std::optional<MaintenancePlanId> planId) const {
    // The copy lives in the coroutine frame. The submission itself sits inside a callback that may
    // be destroyed with its dialog while the write is pending, so the code after the await must go
    // through self and not through this.
    const MaintenancePlanSubmission self = *this;
    auto writer = self.container_->read(maintenancePlanWriteProvider(self.scope()).notifier());
    // Comes before the write because the outcome is read from the controller's state afterwards. A
    // second attempt from the same dialog uses the same scope, and so should not start from what
    // the first attempt left there.
    writer->reset();
    if (planId) {
      co_await writer->update(*planId, std::move(fields));
    } else {
      co_await writer->create(std::move(fields));
    }
    const MaintenancePlanWriteState state = writer->current();
    // Checked after the write, whatever the controller reports. If the organization changed or the
    // view right was lost during the await, the caller gets denied, even where the write itself
    // went through; the dialog then doesn't close as saved.
    if (!self.grants(maintenance::kViewCapability)) co_return WriteOutcome::denied;
    co_return mapMaintenancePlanFormResult(state);
  }

  // Follows the same steps as save(), including the copy, the reset and the check afterwards, but
  // translates the state with the mapping for deactivation. A change to the order of steps in one
  // of them usually belongs in the other too.
  kit::Future<WriteOutcome> deactivate(MaintenancePlanId planId) const {
    const MaintenancePlanSubmission self = *this;
    auto writer = self.container_->read(maintenancePlanWriteProvider(self.scope()).notifier());
    writer->reset();
    co_await writer->deactivate(std::move(planId));
    const MaintenancePlanWriteState state = writer->current();
    if (!self.grants(maintenance::kViewCapability)) co_return WriteOutcome::denied;
    co_return mapMaintenancePlanDeactivateResult(state);
  }

 private:
  kit::ProviderContainer* container_;
  DeviceId deviceId_;
  ActiveOrganizationContextFingerprint opened_;
};

// State of the plans card on the device page. build() watches the read provider and draws the
// tiles; a tap spawns one of the open... coroutines, which checks the rights again, shows a dialog
// and waits for its answer. Saving happens inside the dialog through a MaintenancePlanSubmission.
// An answer of true from the form or the deactivation makes the card reload, so the list is
// refreshed from the provider and not patched here.
class MaintenancePlansSectionState final : public kit::ui::ConsumerState<MaintenancePlansSection> {
 public:
  MaintenancePlanReadScope readScope() const { return {widget().deviceId, widget().openedFingerprint}; }
  MaintenancePlanWriteScope writeScope() const { return {widget().deviceId, widget().openedFingerprint}; }

  // mounted() has to come first: building the submission reads ref() and widget(), which belong to
  // a state that is still in the tree.
  bool grants(const std::string& capability) { return mounted() && submission().grants(capability); }
  bool isFingerprintCurrent() { return grants(maintenance::kViewCapability); }

  void reloadPlans() { ref().read(maintenancePlanReadProvider(readScope()).notifier())->retry(); }

  MaintenancePlanSubmission submission() {
    return MaintenancePlanSubmission(ref().container(), widget().deviceId, widget().openedFingerprint);
  }

  // The write controller lives while the dialog is open.
  WidgetPtr retained(WidgetPtr dialog) {
    return make<kit::ui::Consumer>(
        [scope = writeScope(), dialog](kit::ui::BuildContext&, kit::ui::WidgetRef& ref) {
          // The watched value is unused; the subscription is what counts. The submission only
          // calls read() on this provider, so without a watcher nothing in the dialog would hold
          // on to the controller between opening and saving. The scope is captured by value
          // because the Consumer's builder runs after this function has returned.
          ref.watch(maintenancePlanWriteProvider(scope));
          return dialog;
        });
  }

  // With no plan the form creates one, with a plan it edits that one. The choice is fixed in
  // planId at opening, so a repeated save after a refusal goes to the same plan.
  kit::Future<void> openForm(std::optional<MaintenancePlan> plan) {
    // Keeps this state object alive while the coroutine is suspended, so dialogOpen_ can still be
    // written after the await even if the section was removed from the page. It does not keep the
    // section mounted, which is why mounted() is asked again below.
    auto self = retain();
    if (dialogOpen_ || !grants(maintenance::kManageCapability)) co_return;
    dialogOpen_ = true;
    std::optional<MaintenancePlanId> planId = plan ? std::optional(plan->id) : std::nullopt;
    // Captures the submission by value and not this, so the save callback doesn't depend on the
    // section's state object.
    auto onSubmit = [submission = submission(), planId](MaintenancePlanEditableFields fields) {
      return submission.save(std::move(fields), planId);
    };
    WidgetPtr dialog = retained(make<devices::DeviceDialogContextGuard>(
        widget().openedFingerprint, make<MaintenancePlanFormDialog>(plan, onSubmit)));
    std::optional<bool> saved;
    std::exception_ptr failure;
    try {
      saved = co_await material::showDialog<bool>(context(), dialog);
    } catch (...) {
      failure = std::current_exception();
    }
    // Reached on success and on failure alike, since the exception was only stored. Rethrowing
    // before this line would leave the flag set, and no dialog of this section would open again.
    dialogOpen_ = false;
    if (failure) std::rethrow_exception(failure);
    // The optional has three readings: true after a save, false after cancel, empty when the
    // dialog went away without an answer. Only true reloads. The section may have been unmounted
    // or the organization switched while the dialog was open, so both are checked before ref() is
    // used.
    if (mounted() && saved == true && isFingerprintCurrent()) reloadPlans();
  }

  // Needs only the view right and starts no write, so there is no submission and no retained()
  // wrapper. The dialog's answer is dropped because looking at a plan changes nothing in the list.
  // The plan is taken by value, since the coroutine outlives the tap handler that passed it.
  kit::Future<void> openDetails(MaintenancePlan plan) {
    auto self = retain();
    if (dialogOpen_ || !isFingerprintCurrent()) co_return;
    dialogOpen_ = true;
    WidgetPtr dialog = make<devices::DeviceDialogContextGuard>(widget().openedFingerprint,
                                                               make<MaintenancePlanDetailsDialog>(plan));
    try {
      (void)co_await material::showDialog<bool>(context(), dialog);
    } catch (...) {
    }
    dialogOpen_ = false;
  }

  kit::Future<void> openDeactivate(MaintenancePlan plan) {
    auto self = retain();
    // The tile already hides the button in these cases, but rights can change between drawing and
    // tapping, so the conditions are tested again here.
    if (dialogOpen_ || !plan.isActive || !grants(maintenance::kDeactivateCapability)) co_return;
    dialogOpen_ = true;
    auto onConfirm = [submission = submission(), planId = plan.id] { return submission.deactivate(planId); };
    WidgetPtr dialog = retained(make<devices::DeviceDialogContextGuard>(
        widget().openedFingerprint, make<MaintenancePlanDeactivateDialog>(plan.title, onConfirm)));
    // A tap beside the dialog doesn't dismiss it, so a stray click can't end a deactivation that
    // is waiting for its answer.
    material::DialogOptions options{.barrierDismissible = false};
    std::optional<bool> done;
    std::exception_ptr failure;
    try {
      done = co_await material::showDialog<bool>(context(), dialog, std::move(options));
    } catch (...) {
      failure = std::current_exception();
    }
    dialogOpen_ = false;
    if (failure) std::rethrow_exception(failure);
    if (mounted() && done == true && isFingerprintCurrent()) reloadPlans();
  }

  // The rights come in from build(), so every tile of one pass shows the same set of buttons. Each
  // handler holds its own copy of the plan, so a tap acts on the plan as drawn even if the list
  // has been reloaded since. An inactive plan can still be edited and viewed, but has no
  // deactivate button.
  WidgetPtr planTile(kit::ui::BuildContext& context, const MaintenancePlan& plan, bool canManage,
                     bool canDeactivate) {
    MaintenanceStrings s = MaintenanceStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList header{make<kit::ui::Expanded>(make<kit::ui::Text>(
        plan.title, kit::ui::TextOptions{
                        .style = coloured(theme.textTheme.titleMedium, theme.colorScheme.onSurface, 600)}))};
    if (canManage) {
      header.push_back(make<material::IconButton>(
          "edit", material::IconButtonOptions{
                      .onPressed = [this, plan] { kit::spawn(openForm(plan)); },
                      .tooltip = std::string(s.editTooltip()),
                      .semanticsIdentifier = MaintenancePlansSection::editButtonKey(plan.id)}));
    }
    if (canDeactivate && plan.isActive) {
      header.push_back(make<material::IconButton>(
          "block", material::IconButtonOptions{
                       .onPressed = [this, plan] { kit::spawn(openDeactivate(plan)); },
                       .tooltip = std::string(s.deactivateAction()),
                       .semanticsIdentifier = MaintenancePlansSection::deactivateButtonKey(plan.id)}));
    }
    kit::ui::TextStyle status =
        coloured(theme.textTheme.bodyMedium,
                 plan.isActive ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant, 600);
    // The key is derived from the plan id and not from the position, so a tile stays tied to its
    // plan when a reload adds, removes or reorders plans.
    return kit::ui::keyed<kit::ui::Padding>(
        kit::ui::Key("maintenance_plan_" + plan.id.value()), kit::ui::EdgeInsets::symmetric(0, 8),
        column({make<kit::ui::Row>(
                    std::move(header),
                    kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}),
                make<kit::ui::Text>(s.nextDue(devices::deviceCompactDate(context, plan.nextDueDate))),
                make<kit::ui::Text>(s.intervalDays(plan.intervalDays)),
                make<kit::ui::Text>(std::string(plan.isActive ? s.statusActive() : s.statusInactive()),
                                    kit::ui::TextOptions{.style = status}),
                make<kit::ui::Align>(
                    make<material::TextButton>(
                        std::string(s.showDetailsAction()),
                        material::ButtonOptions{
                            .onPressed = [this, plan] { kit::spawn(openDetails(plan)); },
                            .icon = make<kit::ui::Icon>("visibility"),
                            .semanticsIdentifier = MaintenancePlansSection::detailsButtonKey(plan.id)}),
                    kit::ui::Alignment::centerLeft())}));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const MaintenancePlanViewState& state = ref().watch(maintenancePlanReadProvider(readScope()));
    // These two watches decide only what is drawn, and redraw the card when a right changes. They
    // don't compare the opening fingerprint; that happens in grants() when a dialog is about to
    // open.
    const bool canManage = ref().watch(currentPersonCanPerformProvider(maintenance::kManageCapability));
    const bool canDeactivate =
        ref().watch(currentPersonCanPerformProvider(maintenance::kDeactivateCapability));
    MaintenanceStrings s = MaintenanceStrings::of(context);
    // Stays empty without the manage right, and the card then receives no add action at all.
    std::optional<controls::ListSectionAdd> add;
    if (canManage) {
      add = controls::ListSectionAdd{.tooltip = std::string(s.addAction()),
                                     .onPressed = [this] { kit::spawn(openForm(std::nullopt)); },
                                     .semanticsIdentifier = "maintenance_plan_add"};
    }
    return controls::listSectionCard(controls::ListSectionCardOptions{
        .phase = state.phase,
        .title = std::string(s.title()),
        .icon = "event_repeat",
        .empty = std::string(s.empty()),
        .items =
            [&] {
              // This callback captures build()'s locals by reference, so it may only run while
              // this build() call is still active; keeping it for later would leave it with
              // dangling references. Dividers go in before every tile but the first: three plans
              // give two dividers and none at the ends.
              WidgetList tiles;
              for (const auto& plan : state.items()) {
                if (!tiles.empty()) tiles.push_back(make<material::Divider>());
                tiles.push_back(planTile(context, *plan, canManage, canDeactivate));
              }
              return column(std::move(tiles));
            },
        .add = std::move(add),
        .failure = std::string(s.loadError()),
        .retry = {.label = std::string(s.retry()),
                  .onPressed = [this] { reloadPlans(); },
                  .semanticsIdentifier = "maintenance_plans_retry",
                  .filled = true}});
  }

  // Shared by the three dialog openers, so at most one of them is showing at a time and a double
  // tap opens one dialog. It is set before the first await and needs no setState, because build()
  // doesn't read it.
  bool dialogOpen_ = false;
};

// State of the create and edit form. The typed text lives in controllers held here, outside
// build(), so it survives the rebuilds around a save. save() validates, locks the buttons, hands
// the fields to the widget's onSubmit and then either closes with true or unlocks with a reason.
// Nothing here knows about providers or rights; those sit behind onSubmit.
class MaintenancePlanFormDialogState final : public kit::ui::State<MaintenancePlanFormDialog> {
 public:
  // The fields are filled here and not in build(), otherwise each setState would overwrite what
  // was typed. An edited plan keeps its own due date; the clock matters only for a new one, and
  // the system clock steps in when the widget was given none. Missing description or instructions
  // become empty text.
  void initState() override {
    const std::optional<MaintenancePlan>& plan = widget().plan;
    const kit::DateTime now = widget().now ? widget().now() : kit::SystemClock().now();
    nextDueDate_ = plan ? plan->nextDueDate : newMaintenancePlanDueDate(now);
    title_->setText(plan ? plan->title : "");
    description_->setText(plan ? plan->description.value_or("") : "");
    instructions_->setText(plan ? plan->instructions.value_or("") : "");
    interval_->setText(plan ? std::to_string(plan->intervalDays) : "90");
  }

  // Accepts plain digits with optional blanks around them. " 30 " is trimmed to "30" and read as
  // 3, then 3 * 10 + 0 = 30. "0", "-5", "+5" and "3O" give no value. The length limit makes
  // overflow impossible: twelve digits reach at most 999999999999, far below the 64-bit maximum.
  // It counts characters, so a small number padded with zeros to thirteen digits is refused too.
  static std::optional<std::int64_t> positiveInteger(const std::string& text) {
    const std::string trimmed(kit::text::trim(text));
    if (trimmed.empty() || trimmed.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char c : trimmed) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value < 1) return std::nullopt;
    return value;
  }

  kit::Future<void> selectNextDueDate() {
    auto self = retain();
    if (saving_) co_return;
    // The picker works in whole calendar days while the field stores a point in time, so the value
    // is converted to a local day here and back with localMidnight() after the choice.
    material::DatePickerOptions options{.initialDate = localCalendarDay(nextDueDate_),
                                        .firstDate = kit::Date(2000, 1, 1),
                                        .lastDate = kit::Date(2100, 1, 1)};
    std::optional<kit::Date> picked = co_await material::showDatePicker(context(), std::move(options));
    // An empty result means the picker was closed without a choice, and the earlier date stays.
    // The dialog itself may have gone in the meantime, and setState must not run on an unmounted
    // state.
    if (picked && mounted()) setState([this, picked] { nextDueDate_ = localMidnight(*picked); });
  }

  kit::Future<void> save() {
    auto self = retain();
    // validate() runs the validators set up in build() and shows their messages, so a refused
    // entry ends here before onSubmit is called. The saving_ test comes first and turns away a
    // second tap that arrives before the disabled button is drawn.
    if (saving_ || !form_->validate()) co_return;
    // Parsed again because the validator only reports whether the text is valid, not its value.
    // Both use positiveInteger(), so the check and the submitted number can't disagree.
    std::optional<std::int64_t> interval = positiveInteger(interval_->text());
    if (!interval) co_return;
    // Done before the await: it locks the buttons for the length of the save and removes the
    // reason shown for the previous attempt.
    setState([this] {
      saving_ = true;
      result_.reset();
    });
    MaintenancePlanEditableFields fields(title_->text(), description_->text(), instructions_->text(),
                                         *interval, nextDueDate_);
    // An exception from onSubmit is treated as the unavailable outcome, so the dialog shows a
    // message and unlocks. Letting it escape would leave saving_ set and both buttons dead.
    WriteOutcome result = WriteOutcome::unavailable;
    try {
      result = co_await widget().onSubmit(std::move(fields));
    } catch (...) {
      result = WriteOutcome::unavailable;
    }
    // The dialog can be removed while the write is running, and then there is neither a navigator
    // to pop nor a state to update.
    if (!mounted()) co_return;
    // The true passed to pop() is what openForm() waits for before it reloads. saving_
    // deliberately stays set on this path, so no button acts again while the dialog closes.
    if (result == WriteOutcome::stored) {
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    setState([this, result] {
      saving_ = false;
      result_ = result;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    MaintenanceStrings s = MaintenanceStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // Both validators copy the strings object, since the form calls them on save, after this
    // build() has returned. The title check trims, so three spaces count as empty.
    auto required = [s](const std::string& text) -> std::optional<std::string> {
      if (kit::text::trim(text).empty()) return std::string(s.fieldRequired());
      return std::nullopt;
    };
    auto positive = [s](const std::string& text) -> std::optional<std::string> {
      if (!positiveInteger(text)) return std::string(s.formPositiveInteger());
      return std::nullopt;
    };
    WidgetList children;
    if (result_) {
      // save() never stores the stored outcome in result_, so the empty text merely completes the
      // chain. Any outcome not named here ends up with the unavailable message.
      std::string_view message = *result_ == WriteOutcome::invalid  ? s.formErrorInvalid()
                                 : *result_ == WriteOutcome::denied ? s.formErrorDenied()
                                 : *result_ == WriteOutcome::stored ? std::string_view()
                                                                    : s.formErrorUnavailable();
      children.push_back(make<kit::ui::Text>(
          std::string(message),
          kit::ui::TextOptions{.style = coloured(theme.textTheme.bodyMedium, theme.colorScheme.error)}));
      children.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    WidgetList fields{
        make<controls::AppTextField>(
            controls::AppTextFieldOptions{.controller = title_,
                                          .label = std::string(s.columnTitle()),
                                          .validator = required,
                                          .semanticsIdentifier = "maintenance_plan_form_title"}),
        kit::ui::SizedBox::ofHeight(12),
        make<controls::AppTextField>(
            controls::AppTextFieldOptions{.controller = description_,
                                          .label = std::string(s.descriptionLabel()),
                                          .keyboardType = kit::ui::TextInputType::multiline,
                                          .maxLines = 3}),
        kit::ui::SizedBox::ofHeight(12),
        make<controls::AppTextField>(
            controls::AppTextFieldOptions{.controller = instructions_,
                                          .label = std::string(s.formInstructionsLabel()),
                                          .keyboardType = kit::ui::TextInputType::multiline,
                                          .maxLines = 4}),
        kit::ui::SizedBox::ofHeight(12),
        make<controls::AppTextField>(
            controls::AppTextFieldOptions{.controller = interval_,
                                          .label = std::string(s.formIntervalLabel()),
                                          .validator = positive,
                                          .keyboardType = kit::ui::TextInputType::number,
                                          .semanticsIdentifier = "maintenance_plan_form_interval"}),
        kit::ui::SizedBox::ofHeight(12),
        make<material::OutlinedButton>(
            std::string(s.formNextDueLabel()) + ": " + devices::deviceCompactDate(context, nextDueDate_),
            material::ButtonOptions{
                .onPressed = saving_ ? std::function<void()>()
                                     : std::function<void()>([this] { kit::spawn(selectNextDueDate()); }),
                .icon = make<kit::ui::Icon>("calendar_today"),
                .semanticsIdentifier = "maintenance_plan_form_date"})};
    children.push_back(make<controls::AppSection>(
        controls::AppSectionOptions{.title = std::string(s.formScheduleSection()), .icon = "calendar_month"},
        column(std::move(fields))));
    // An empty std::function as onPressed is what disables a button. Both actions switch on
    // saving_, as does the date button above, so the due date can't be changed under a running
    // save.
    std::vector<WidgetPtr> actions{
        make<controls::AppButton>(
            std::string(s.cancel()),
            controls::AppButtonOptions{
                .onPressed = saving_ ? std::function<void()>() : std::function<void()>([this] {
                  // Uses the state's own context at the time of the tap. The build() parameter has
                  // the same name, hence the this->, and isn't captured, as the handler runs after
                  // build() is over.
                  material::Navigator::of(this->context()).pop(false);
                }),
                .variant = controls::AppButtonVariant::ghost,
                .semanticsIdentifier = "maintenance_plan_form_cancel"}),
        make<controls::AppButton>(
            std::string(saving_ ? s.saving() : s.save()),
            controls::AppButtonOptions{
                .onPressed =
                    saving_ ? std::function<void()>() : std::function<void()>([this] { kit::spawn(save()); }),
                .icon = "save",
                .semanticsIdentifier = "maintenance_plan_form_save"})};
    return kit::ui::keyed<controls::AppDialog>(
        kit::ui::Key("maintenance_plan_form_dialog"),
        controls::AppDialogOptions{
            .title = std::string(widget().plan ? s.formEditTitle() : s.addAction()),
            .content =
                make<material::Form>(column(std::move(children)), material::FormOptions{.controller = form_}),
            .actions = std::move(actions),
            .icon = "event_repeat"});
  }

  // Handed to the Form in build() and used by save() to run the field validators, so both sides
  // must refer to this one object.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> instructions_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> interval_ =
      std::make_shared<kit::ui::TextEditingController>();
  kit::DateTime nextDueDate_;
  bool saving_ = false;
  // Outcome of the last finished attempt. Empty before the first save and while one is running, so
  // no old reason stands next to the saving label.
  std::optional<WriteOutcome> result_;
};

// State of the deactivation prompt. It follows the same cycle as the form (lock, await the
// callback, close with true or show a reason and unlock) but has no fields to validate.
class MaintenancePlanDeactivateDialogState final : public kit::ui::State<MaintenancePlanDeactivateDialog> {
 public:
  kit::Future<void> confirm() {
    auto self = retain();
    if (submitting_) co_return;
    setState([this] {
      submitting_ = true;
      result_.reset();
    });
    // Starts as unavailable and returns to it when onConfirm throws, so a failed call ends in a
    // message and a working confirm button instead of a locked dialog.
    WriteOutcome result = WriteOutcome::unavailable;
    try {
      result = co_await widget().onConfirm();
    } catch (...) {
      result = WriteOutcome::unavailable;
    }
    if (!mounted()) co_return;
    if (result == WriteOutcome::stored) {
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    setState([this, result] {
      submitting_ = false;
      result_ = result;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    MaintenanceStrings s = MaintenanceStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList children;
    // Only denied has a text of its own here. Every other refusal, invalid included, shows the
    // general deactivation error, because there is no input the person could correct.
    if (result_ && *result_ != WriteOutcome::stored) {
      std::string_view message =
          *result_ == WriteOutcome::denied ? s.formErrorDenied() : s.deactivateErrorUnavailable();
      children.push_back(make<kit::ui::Text>(
          std::string(message),
          kit::ui::TextOptions{.style = coloured(theme.textTheme.bodyMedium, theme.colorScheme.error)}));
      children.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    children.push_back(make<kit::ui::Text>(
        widget().planTitle, kit::ui::TextOptions{.style = coloured(theme.textTheme.titleMedium,
                                                                   theme.colorScheme.onSurface, 600)}));
    children.push_back(kit::ui::SizedBox::ofHeight(8));
    children.push_back(make<kit::ui::Text>(s.deactivateMessage(widget().planTitle)));
    std::vector<WidgetPtr> actions{
        make<controls::AppButton>(
            std::string(s.cancel()),
            controls::AppButtonOptions{
                .onPressed = submitting_ ? std::function<void()>() : std::function<void()>([this] {
                  material::Navigator::of(this->context()).pop(false);
                }),
                .variant = controls::AppButtonVariant::ghost,
                .semanticsIdentifier = "maintenance_plan_deactivate_cancel"}),
        make<controls::AppButton>(
            std::string(submitting_ ? s.deactivateSaving() : s.deactivateAction()),
            controls::AppButtonOptions{
                .onPressed = submitting_ ? std::function<void()>()
                                         : std::function<void()>([this] { kit::spawn(confirm()); }),
                .icon = "block",
                .semanticsIdentifier = "maintenance_plan_deactivate_confirm"})};
    return kit::ui::keyed<controls::AppDialog>(
        kit::ui::Key("maintenance_plan_deactivate_dialog"),
        controls::AppDialogOptions{.title = std::string(s.deactivateTitle()),
                                   .content = column(std::move(children)),
                                   .actions = std::move(actions),
                                   .icon = "event_busy"});
  }

  bool submitting_ = false;
  std::optional<WriteOutcome> result_;
};

// Table of due plans on the maintenance page. It is stateful only for the scroll controller, which
// has to survive rebuilds to keep the scroll position; the rows are computed anew in each build().
class DueMaintenanceTableState final : public kit::ui::State<DueMaintenanceTable> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    MaintenanceStrings s = MaintenanceStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::DateTime now = widget().now ? widget().now() : kit::SystemClock().now();
    // Compares calendar days, not points in time. At 09:30 a plan due at midnight of the same day
    // already lies in the past, yet it should read as due today and not as late.
    const kit::Date today = localCalendarDay(now);
    std::vector<material::DataRow> rows;
    // With today at 10 March, a plan due on 7 March is 3 days late: it gets the overdue text with
    // 3, in the error colour and bold. A plan due on 10 March gets the due-today text in the
    // normal style. The clock is read once before the loop, so all rows are measured against the
    // same day.
    for (const MaintenanceDueProjectionItem& item : widget().items) {
      const kit::Date due = localCalendarDay(item.plan->nextDueDate);
      const bool overdue = due < today;
      const std::string delay = due == today
                                    ? std::string(s.dueToday())
                                    : s.dueDaysOverdue(static_cast<int>(kit::daysBetween(due, today)));
      kit::ui::TextOptions delayOptions;
      if (overdue) delayOptions.style = coloured(theme.textTheme.bodyMedium, theme.colorScheme.error, 700);
      // A plan whose device isn't available still gets its row, with a dash in the device column.
      // The row key uses the plan id, which stays the same when the order changes.
      rows.push_back(material::DataRow{
          .cells = {make<kit::ui::Text>(item.device ? item.device->manufacturer + " " + item.device->model
                                                    : std::string(s.emDash())),
                    make<kit::ui::Text>(item.plan->title),
                    make<kit::ui::Text>(kit::intl::formatDate(due, "yMd", language(context))),
                    make<kit::ui::Text>(delay, delayOptions)},
          .key = kit::ui::Key("maintenance_due_row_" + item.plan->id.value())});
    }
    // The minimum width keeps the four columns readable on narrow windows; AppScrollableTable
    // wraps the table so that it can be wider than the card.
    WidgetPtr table =
        make<kit::ui::ConstrainedBox>(kit::ui::BoxConstraints{.minWidth = 760},
                                      make<material::DataTable>(material::DataTableOptions{
                                          .columns = {{.label = std::string(s.dueColumnDevice())},
                                                      {.label = std::string(s.dueColumnPlan())},
                                                      {.label = std::string(s.dueColumnDueDate())},
                                                      {.label = std::string(s.dueColumnDelay())}},
                                          .rows = std::move(rows),
                                          .showCheckboxColumn = false}));
    // The scrollbar and the scroll view must share one controller, otherwise the always visible
    // thumb would not follow the rows.
    return make<controls::AppCard>(
        make<material::Scrollbar>(kit::ui::keyed<kit::ui::SingleChildScrollView>(
                                      kit::ui::Key("maintenanceDueVerticalScroll"),
                                      make<controls::AppScrollableTable>(std::move(table)),
                                      kit::ui::ScrollOptions{.controller = scroll_}),
                                  scroll_, material::ScrollbarOptions{.thumbVisibility = true}),
        kit::ui::EdgeInsets::all(0));
  }

  std::shared_ptr<kit::ui::ScrollController> scroll_ = std::make_shared<kit::ui::ScrollController>();
};

}  // namespace

// The state classes live in the unnamed namespace above, so the createState() definitions have to
// come after them in this same file.
std::unique_ptr<kit::ui::StateBase> MaintenancePlansSection::createState() const {
  return std::make_unique<MaintenancePlansSectionState>();
}
std::unique_ptr<kit::ui::StateBase> MaintenancePlanFormDialog::createState() const {
  return std::make_unique<MaintenancePlanFormDialogState>();
}
std::unique_ptr<kit::ui::StateBase> MaintenancePlanDeactivateDialog::createState() const {
  return std::make_unique<MaintenancePlanDeactivateDialogState>();
}
std::unique_ptr<kit::ui::StateBase> DueMaintenanceTable::createState() const {
  return std::make_unique<DueMaintenanceTableState>();
}

// Read-only view of one plan without state of its own. It shows the copy it was given at opening,
// so a reload behind it doesn't change the text.
WidgetPtr MaintenancePlanDetailsDialog::build(kit::ui::BuildContext& context) const {
  MaintenanceStrings s = MaintenanceStrings::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  // Label above a selectable value. The last field drops the 16 of space below it, so the gap
  // separates fields and doesn't add to the dialog's own padding.
  auto field = [&](std::string_view label, std::string value, bool last) {
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::only(0, 0, 0, last ? 0 : 16),
        column({make<kit::ui::Text>(std::string(label),
                                    kit::ui::TextOptions{.style = theme.textTheme.labelMedium}),
                make<material::SelectableText>(std::move(value))}));
  };
  // Unset, empty and blank-only texts all show the placeholder. Other text is shown trimmed.
  auto orNone = [](const std::optional<std::string>& text, std::string_view none) {
    std::string trimmed = text ? std::string(kit::text::trim(*text)) : std::string();
    return trimmed.empty() ? std::string(none) : trimmed;
  };
  // The close handler runs after build() has returned, so it holds the address of the context and
  // not the local reference. The false it pops is ignored by openDetails().
  kit::ui::BuildContext* ctx = &context;
  return kit::ui::keyed<controls::AppDialog>(
      kit::ui::Key("maintenance_plan_details_dialog"),
      controls::AppDialogOptions{
          .title = std::string(s.detailsTitle()),
          .content = column(
              {field(s.columnTitle(), plan.title, false),
               field(s.descriptionLabel(), orNone(plan.description, s.detailsNoDescription()), false),
               field(s.formInstructionsLabel(), orNone(plan.instructions, s.detailsNoInstructions()), false),
               field(s.formNextDueLabel(), devices::deviceFullDate(context, plan.nextDueDate), false),
               field(s.formIntervalLabel(), std::to_string(plan.intervalDays), false),
               field(s.columnStatus(), std::string(plan.isActive ? s.statusActive() : s.statusInactive()),
                     true)}),
          .actions = {make<material::TextButton>(
              std::string(s.close()),
              material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); },
                                      .semanticsIdentifier = "maintenance_plan_details_close"})},
          .icon = "event_repeat"});
}

// Page listing due maintenance. It watches the projection and turns its phase into one content
// widget, placed under a title and subtitle that stay the same for all phases but denied. Retry
// goes back to the projection's notifier, and the new phase then redraws the page through the
// watch.
WidgetPtr MaintenancePage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const MaintenanceDueProjectionState& state = ref.watch(maintenanceDueProjectionProvider);
  MaintenanceStrings s = MaintenanceStrings::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  // Returns before the title is built, so someone without access sees only the refusal text.
  if (state.phase == kit::LoadPhase::denied)
    return make<kit::ui::Center>(make<kit::ui::Text>(std::string(s.dueAccessDenied())));
  // Below a width of 600 the padding is 12 and the gap under the subtitle 16; from 600 on both are
  // 24.
  const bool narrow = kit::ui::MediaQuery::of(context).size.width < 600;
  auto card = [](WidgetList children) {
    return make<controls::AppCard>(
        make<kit::ui::Center>(make<kit::ui::Column>(
            std::move(children), kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                                      .mainAxisSize = kit::ui::MainAxisSize::min})),
        kit::ui::EdgeInsets::all(18));
  };
  WidgetPtr content;
  // denied has already returned above and is listed only so that the switch names it; it shares
  // the loading card with idle, which means a page whose load hasn't begun looks the same as one
  // that is loading.
  switch (state.phase) {
    case kit::LoadPhase::idle:
    case kit::LoadPhase::loading:
    case kit::LoadPhase::denied:
      content = card({make<material::CircularProgressIndicator>(), kit::ui::SizedBox::ofHeight(16),
                      make<kit::ui::Text>(std::string(s.dueLoading()))});
      break;
    case kit::LoadPhase::empty:
      content = card({make<kit::ui::Text>(std::string(s.dueEmpty()))});
      break;
    case kit::LoadPhase::failure:
      content = card(
          {make<kit::ui::Text>(std::string(s.dueLoadError())), kit::ui::SizedBox::ofHeight(16),
           make<material::FilledButton>(
               std::string(s.retry()),
               material::ButtonOptions{
                   .onPressed =
                       [&ref] { kit::spawn(ref.read(maintenanceDueProjectionProvider.notifier())->retry()); },
                   .semanticsIdentifier = "maintenance_due_retry"})});
      break;
    case kit::LoadPhase::ready:
      // The clock is fetched with read() because the page has no need to rebuild for it. The table
      // calls it itself in each build(), so today is worked out again whenever the table is
      // redrawn.
      content = make<DueMaintenanceTable>(state.items(), ref.read(maintenanceDueNowProvider));
      break;
  }
  kit::ui::TextStyle title = theme.textTheme.headlineMedium;
  title.fontWeight = 700;
  // The content is Expanded, so it takes the height left under the heading. That gives the table's
  // vertical scroll view a bounded height to scroll within.
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(narrow ? 12 : 24),
      make<kit::ui::Column>(
          WidgetList{make<kit::ui::Text>(std::string(s.duePageTitle()), kit::ui::TextOptions{.style = title}),
                     kit::ui::SizedBox::ofHeight(8),
                     make<kit::ui::Text>(
                         std::string(s.duePageSubtitle()),
                         kit::ui::TextOptions{.style = coloured(theme.textTheme.bodyMedium,
                                                                theme.colorScheme.onSurfaceVariant)}),
                     kit::ui::SizedBox::ofHeight(narrow ? 16 : 24),
                     make<kit::ui::Expanded>(std::move(content))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
}

}  // namespace talvaris::maintenance
