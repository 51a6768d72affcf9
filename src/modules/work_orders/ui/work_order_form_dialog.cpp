// The work-order form dialog: fields, local checks and the save through the opener's callback.
#include "src/modules/work_orders/ui/work_order_form_dialog.h"

#include <algorithm>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"

#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/modules/work_orders/ui/work_order_form_rules.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::work_orders {

namespace {

using namespace kit::ui::widget_names;

// Lets a user edit a draft of one work order and hands the edited order to the opener. The dialog
// state copies the stored order into controllers and draft fields once, body() renders them, and
// the pickers and the dropdown write back through setState. save() runs the field checks, then the
// plan check, then builds the edited order and awaits onSave. The flag saving_ ties these
// together: while it is set, fields are read-only, and tiles and buttons have no handlers.
// showWorkOrderFormDialog wraps the dialog in a guard that compares the organization context with
// the one it was opened in.
constexpr std::array<WorkOrderPriority, 4> kPriorities = {
    WorkOrderPriority::low, WorkOrderPriority::normal, WorkOrderPriority::high, WorkOrderPriority::critical};

// Takes the time from the running event loop's wall clock, not straight from the system, so the
// picker defaults and the time passed with an edited order come from one source.
kit::DateTime nowLocal() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), false);
}

// Converts to local time before dropping the clock part, because the calendar day depends on the
// zone: 23:30 UTC on 5 March is already 6 March at UTC+2.
kit::Date dayOf(const kit::DateTime& time) {
  const kit::DateTime local = time.toLocal();
  return kit::Date(local.year(), local.month(), local.day());
}

class WorkOrderFormDialogState final : public kit::ui::State<WorkOrderFormDialog> {
  const WorkOrderFormDialogOptions& options() const { return widget().options; }

  // Copies the order into the draft once. Later rebuilds read the controllers and draft fields, so
  // typed text survives them. Missing notes become an empty text, since a controller has no
  // "none".
  void initState() override {
    const WorkOrder& order = options().workOrder;
    title_->setText(order.title);
    description_->setText(order.description);
    notes_->setText(order.notes.value_or(""));
    priority_ = order.priority;
    plannedStart_ = order.plannedStart;
    plannedEnd_ = order.plannedEnd;
  }

  // Takes a text key, not a finished text, and resolves it in the language current at that moment.
  void snack(std::string_view key) {
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = std::string(WorkOrdersTexts::of(context()).text(key))});
  }

  // Asks for a day and then a time, and writes the draft only when both were given. Dismissing
  // either picker leaves the earlier value untouched, so a newly picked day is dropped when the
  // time picker is cancelled.
  kit::Future<void> pickDateTime(bool start) {
    // Holds the state object across both awaits; the dialog can be closed while a picker is open,
    // and the mounted() checks below still read this object.
    auto self = retain();
    const std::optional<kit::DateTime> current = start ? plannedStart_ : plannedEnd_;
    const kit::DateTime now = nowLocal();
    const kit::Date today = dayOf(now);
    // The selectable range runs from 365 days back to 1825 days (five times 365) ahead, counted
    // from today's local day.
    const kit::Date first = today.addDays(-365);
    const kit::Date last = today.addDays(1825);
    // An unset end opens on the planned start's day, which is usually nearer to the wanted day
    // than today; with neither set it opens on today.
    const kit::DateTime opening = current ? *current : plannedStart_ ? *plannedStart_ : now;
    // The clamp keeps the initial day inside the selectable range. An order planned 400 days ago
    // opens on the first selectable day, 365 days ago; the stored value changes only if the user
    // completes both pickers.
    material::DatePickerOptions dateOptions{
        .initialDate = std::clamp(dayOf(opening), first, last), .firstDate = first, .lastDate = last};
    kit::Future<std::optional<kit::Date>> pickingDate =
        material::showDatePicker(context(), std::move(dateOptions));
    const std::optional<kit::Date> day = co_await std::move(pickingDate);
    // mounted() comes first because the next step uses context(), which needs a state that is
    // still in the tree.
    if (!mounted() || !day) co_return;
    const kit::DateTime clock = (current ? *current : now).toLocal();
    material::TimePickerOptions timeOptions{.initialTime = {clock.hour(), clock.minute()}};
    kit::Future<std::optional<material::TimeOfDay>> pickingTime =
        material::showTimePicker(context(), std::move(timeOptions));
    const std::optional<material::TimeOfDay> time = co_await std::move(pickingTime);
    if (!mounted() || !time) co_return;
    const kit::DateTime chosen =
        kit::DateTime::local(day->year(), day->month(), day->day(), time->hour, time->minute);
    // The flag start picks the field to write, the same choice that supplied the current value
    // above.
    setState([this, start, chosen] { (start ? plannedStart_ : plannedEnd_) = chosen; });
  }

  // Runs from check to store in a fixed order: field validators, plan check, build, lock, onSave.
  // A failed check returns before saving_ is set, so the form stays editable. No await stands
  // between the saving_ test and the line that sets it, so a second call on the same loop cannot
  // slip in between.
  kit::Future<void> save() {
    if (saving_) co_return;
    auto self = retain();
    // Set before validating, so a refused attempt counts too; build() uses it to decide whether a
    // language change must refresh the field errors.
    submitted_ = true;
    if (!form_->validate()) {
      setState([] {});
      co_return;
    }
    const WorkOrder& stored = options().workOrder;
    // Receives the order's source as well as both times, so the verdict can depend on it. A
    // returned key means refusal and is shown as a snack bar, as the plan tiles carry no
    // validator.
    if (std::optional<std::string_view> key =
            workOrderFormPlanMessageKey(stored.source, plannedStart_, plannedEnd_)) {
      snack(*key);
      co_return;
    }
    // The texts go in as typed; the required check trims only its own copy.
    const WorkOrderFormFields fields{.title = title_->text(),
                                     .description = description_->text(),
                                     .priority = priority_,
                                     .plannedStart = plannedStart_,
                                     .plannedEnd = plannedEnd_,
                                     .notes = notes_->text()};
    WorkOrder edited = editedWorkOrder(stored, options().request, fields, nowLocal());
    setState([this] { saving_ = true; });
    bool saved = false;
    try {
      // The call itself stands inside the try, so an exception thrown before a future exists, such
      // as std::bad_function_call from an empty onSave, ends in the same message as a failed save.
      kit::Future<void> saving = options().onSave(std::move(edited));
      co_await std::move(saving);
      saved = true;
    } catch (...) {
      saved = false;  // whatever the cause: the draft stays
    }
    // The context guard may have closed the dialog during the await; then there is nothing left to
    // pop or to unlock.
    if (!mounted()) co_return;
    // On success saving_ stays true, so the controls remain locked until the dialog is gone.
    if (saved) {
      material::Navigator::of(context()).pop();
      co_return;
    }
    snack("woFormUnconfirmed");
    setState([this] { saving_ = false; });
  }

  // Shows which request the order belongs to. An absent lookup function and a lookup that finds
  // nothing both give the "unavailable" line, so the card has three lines either way.
  WidgetPtr summary(const WorkOrdersTexts& s) {
    if (!options().request) {
      return kit::ui::keyed<kit::ui::Text>("work-order-form-existing-links",
                                           std::string(s.text("woFormExistingLinks")));
    }
    const ServiceRequest& request = *options().request;
    const std::optional<std::string> customer =
        options().customerName ? options().customerName(request.customerId) : std::nullopt;
    const std::optional<std::string> device =
        options().deviceDescription ? options().deviceDescription(request.deviceId) : std::nullopt;
    WidgetList lines{
        make<kit::ui::Text>(customer ? fillPlaceholder(s.text("woFormCustomerSummary"), "name", *customer)
                                     : std::string(s.text("woFormCustomerUnavailable"))),
        make<kit::ui::Text>(device ? fillPlaceholder(s.text("woFormDeviceSummary"), "name", *device)
                                   : std::string(s.text("woFormDeviceUnavailable"))),
        make<kit::ui::Text>(fillPlaceholder(s.text("woFormRequestSummary"), "title", request.title))};
    return kit::ui::keyed<shared::controls::AppCard>(
        "work-order-form-request-summary",
        make<kit::ui::Column>(std::move(lines),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}),
        kit::ui::EdgeInsets::all(12));
  }

  // Shows the value in local time, formatted for the language of the texts, or the "pick" prompt
  // when unset. An empty onTap disables the tile during a save.
  WidgetPtr dateTimeTile(const WorkOrdersTexts& s, const std::string& key, std::string_view label,
                         const std::optional<kit::DateTime>& value, bool start) {
    std::string shown(s.text("woFormPickDate"));
    if (value) {
      const std::string language = s.languageCode();
      shown = kit::intl::formatDateTime(value->toLocal(), "yMd", language) + " " +
              kit::intl::formatDateTime(value->toLocal(), "jm", language);
    }
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key(key), material::ListTileOptions{.leading = make<kit::ui::Icon>("schedule"),
                                                     .title = std::string(label),
                                                     .subtitle = shown,
                                                     .onTap = saving_ ? std::function<void()>()
                                                                      : std::function<void()>([this, start] {
                                                                          kit::spawn(pickDateTime(start));
                                                                        }),
                                                     .contentPadding = kit::ui::EdgeInsets::symmetric(0, 4)});
  }

  WidgetPtr body(const WorkOrdersTexts& s) {
    const std::string required(s.text("woFormRequired"));
    // Captures the message by value because the fields keep the validator after body() returns.
    // Blanks count as empty: "   " is refused.
    auto requiredValidator = [required](const std::string& text) -> std::optional<std::string> {
      if (kit::text::trim(text).empty()) return required;
      return std::nullopt;
    };
    std::vector<material::DropdownMenuItem<WorkOrderPriority>> priorities;
    // The dropdown lists the priorities in the order of kPriorities, low to critical.
    for (WorkOrderPriority p : kPriorities)
      priorities.push_back({p, std::string(s.text(workOrderPriorityLabelKey(p)))});
    auto gap = [] { return kit::ui::SizedBox::ofHeight(12); };
    WidgetList children{
        summary(s),
        gap(),
        kit::ui::keyed<shared::controls::AppTextField>(
            "work-order-form-title",
            shared::controls::AppTextFieldOptions{.controller = title_,
                                                  .label = std::string(s.text("woFormTitle")),
                                                  .validator = requiredValidator,
                                                  .readOnly = saving_}),
        gap(),
        kit::ui::keyed<shared::controls::AppTextField>(
            "work-order-form-description",
            shared::controls::AppTextFieldOptions{.controller = description_,
                                                  .label = std::string(s.text("woFormDescription")),
                                                  .validator = requiredValidator,
                                                  .keyboardType = kit::ui::TextInputType::multiline,
                                                  .maxLines = 5,
                                                  .minLines = 3,
                                                  .readOnly = saving_}),
        gap(),
        kit::ui::keyed<shared::controls::AppDropdown<WorkOrderPriority>>(
            "work-order-form-priority",
            shared::controls::AppDropdownOptions<WorkOrderPriority>{
                .label = std::string(s.text("woFormPriority")),
                .items = std::move(priorities),
                .initialValue = priority_,
                .onChanged = saving_ ? std::function<void(const WorkOrderPriority&)>()
                                     : std::function<void(const WorkOrderPriority&)>(
                                           [this](const WorkOrderPriority& p) {
                                             setState([this, p] { priority_ = p; });
                                           })}),
        gap(),
        dateTimeTile(s, "work-order-form-start", s.text("woFormStart"), plannedStart_, true),
        dateTimeTile(s, "work-order-form-end", s.text("woFormEnd"), plannedEnd_, false),
        gap(),
        kit::ui::keyed<shared::controls::AppTextField>(
            "work-order-form-notes",
            shared::controls::AppTextFieldOptions{.controller = notes_,
                                                  .label = std::string(s.text("woFormNotes")),
                                                  .keyboardType = kit::ui::TextInputType::multiline,
                                                  .maxLines = 5,
                                                  .minLines = 3,
                                                  .readOnly = saving_})};
    return make<material::Form>(
        make<kit::ui::Column>(std::move(children),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::FormOptions{.controller = form_});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    WorkOrdersTexts s = WorkOrdersTexts::of(context);
    WorkOrdersTexts b4 = WorkOrdersTexts::ofScope(context);
    // After a failed Save, a language change shows the field errors again in the new language.
    if (lastLanguage_ && *lastLanguage_ != s.languageCode() && submitted_) {
      // Validation waits until the frame is done, when the fields hold the validators built with
      // the new language. The weak reference is tested before mounted(), since the callback may
      // outlive this object.
      kit::ui::frameSchedulerOf(context).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
        if (alive && mounted()) form_->validate();
      });
    }
    lastLanguage_ = s.languageCode();
    kit::ui::BuildContext* ctx = &context;
    std::function<void()> cancel;
    std::function<void()> save;
    // While saving, both handlers stay empty, which disables the buttons, and canPop below is
    // false, so a back gesture cannot drop a draft whose save is still undecided.
    if (!saving_) {
      cancel = [ctx] { material::Navigator::of(*ctx).pop(); };
      save = [this] { kit::spawn(this->save()); };
    }
    return make<material::PopScope>(
        make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
            .title = std::string(s.text("woFormEdit")),
            .content = body(s),
            .actions = {kit::ui::keyed<material::TextButton>("work-order-form-cancel",
                                                             std::string(b4.text("cancel")),
                                                             material::ButtonOptions{.onPressed = cancel}),
                        kit::ui::keyed<material::FilledButton>(
                            "work-order-form-save", std::string(b4.textOrKey(saving_ ? "saving" : "save")),
                            material::ButtonOptions{.onPressed = save})},
            .icon = "build",
            .maxWidth = 480}),
        material::PopScope::Options{.canPop = !saving_});
  }

  // Invalidates at disposal instead of waiting for destruction, because a retain() in a running
  // coroutine can keep the object alive longer.
  void dispose() override { alive_.invalidate(); }

  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> notes_ = std::make_shared<kit::ui::TextEditingController>();
  // Links the Form built in body() with save() and build(), which trigger its validators through
  // this controller.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  WorkOrderPriority priority_ = WorkOrderPriority::normal;
  std::optional<kit::DateTime> plannedStart_;
  std::optional<kit::DateTime> plannedEnd_;
  // Empty until the first build, so opening the dialog never counts as a language change.
  std::optional<std::string> lastLanguage_;
  bool saving_ = false;
  bool submitted_ = false;
  kit::WeakFactory<WorkOrderFormDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkOrderFormDialog::createState() const {
  return std::make_unique<WorkOrderFormDialogState>();
}

// Completes when the dialog closes, for whatever reason; the dialog's result is not passed on, so
// callers learn of a save through onSave.
kit::Future<void> showWorkOrderFormDialog(kit::ui::BuildContext& context,
                                          ActiveOrganizationContextFingerprint opened,
                                          WorkOrderFormDialogOptions options) {
  // Shared with the builder, which may run again after this call has moved on; each run copies the
  // options into a new widget.
  auto dialog = std::make_shared<WorkOrderFormDialogOptions>(std::move(options));
  // A tap outside does not close the dialog, so it cannot discard a draft by accident.
  material::DialogOptions dialogOptions{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [dialog, opened](kit::ui::BuildContext&) -> WidgetPtr {
        return make<shared::dialogs::DialogContextGuard>(
            make<WorkOrderFormDialog>(*dialog),
            shared::dialogs::DialogContextGuardOptions{.contextMatches = [opened](kit::ui::WidgetRef& ref) {
              // Watched, not read once, so a change of the active organization context is compared
              // again at once. With no active context, matches() receives null.
              const std::optional<PlatformContext>& now =
                  ref.watch(activeOrganizationPlatformContextProvider);
              return opened.matches(now ? &*now : nullptr);
            }});
      },
      std::move(dialogOptions));
  co_await std::move(shown);
}

}  // namespace talvaris::work_orders
