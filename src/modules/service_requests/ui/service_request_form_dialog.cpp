// The service-request form: modes and selection, the historical panel, validation and the save.
#include "src/modules/service_requests/ui/service_request_form_dialog.h"

#include <algorithm>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"

namespace talvaris::service_requests {

namespace {

using namespace kit::ui::widget_names;
using Mode = ServiceRequestFormMode;

// Returns an owned string, because validators built below capture their message and run after the
// texts object local to build has gone.
std::string formText(const ServiceRequestsTexts& s, std::string_view key) {
  return std::string(s.text(key));
}

// State of the form. initState copies the request or the preselected customer out of the options,
// build draws the fields from that copy, and the handlers change it inside setState so that the
// next build shows the result. submit turns it into one ServiceRequestEditableFields and awaits
// the callback. saving_ ties these together: while it is set, build hands out empty callbacks,
// read-only text fields and a PopScope that does not pop, so the values cannot change under a
// running save.
class ServiceRequestFormDialogState final : public kit::ui::State<ServiceRequestFormDialog> {
  const ServiceRequestFormDialogOptions& options() const { return widget().options; }
  const ServiceRequestFormReferenceData& data() const { return options().referenceData; }

  void initState() override {
    const auto& request = options().initialRequest;
    title_->setText(request ? request->title : "");
    description_->setText(request ? request->description : "");
    dueDate_->setText(request ? formatServiceRequestDueDate(request->dueDate) : "");
    if (!request && options().initialCustomerId) {
      const auto& customers = data().customers();
      const CustomerId& id = *options().initialCustomerId;
      // The preselected customer counts as unavailable unless the customer list is loaded and
      // contains its id. An empty loaded list gives the same answer, since none_of is true for an
      // empty range. build then shows a notice in place of the form.
      initialCustomerUnavailable_ =
          data().customersState() != ServiceRequestReferenceDataState::loaded ||
          std::none_of(customers.begin(), customers.end(), [&](const auto& c) { return c.id == id; });
    }
    // A new request raised for a customer starts in customerGeneral, even when that customer
    // turned out to be unavailable. Otherwise an existing request keeps the mode that matches its
    // variant, and a new one starts as internal.
    if (!request && options().initialCustomerId) {
      selection_.mode = Mode::customerGeneral;
    } else {
      selection_.mode = request ? serviceRequestFormModeFor(request->variant()) : Mode::internal;
    }
    // The customer stored on the request wins over initialCustomerId. For an unavailable
    // preselected customer the selection stays empty.
    if (request && request->customerId) {
      selection_.customerId = request->customerId;
    } else if (!initialCustomerUnavailable_) {
      selection_.customerId = options().initialCustomerId;
    }
    if (request) {
      selection_.deviceId = request->deviceId;
      priority_ = request->priority;
    }
    // Decided once, against the reference data the dialog was opened with. It is false for a new
    // request; when true, the panel replaces the assignment dropdowns and submit returns the
    // stored ids.
    historical_ = request && !isServiceRequestAssignmentEditable(*request, data());
  }

  // Lets changeServiceRequestFormMode work out the whole next selection, so the customer and
  // device are adjusted together with the mode. If the rules answer with a different mode than the
  // one asked for, the change is dropped and the old selection and error message stay.
  void changeMode(Mode mode) {
    setState([this, mode] {
      ServiceRequestFormSelection next = changeServiceRequestFormMode(selection_, mode, data());
      if (next.mode != mode) return;
      selection_ = next;
      submitError_.reset();
    });
  }

  // Opens the calendar on the best known date and writes the picked day back as text, so a picked
  // date and a typed one go through the same validator and the same parsing in submit.
  kit::Future<void> pickDueDate() {
    // Keeps this state object alive across the co_await: the dialog may be removed while the
    // picker is open, and the code after it still reads members.
    auto self = retain();
    const kit::Date first(2000, 1, 1);
    const kit::Date last(2100, 12, 31);
    // The start date is the typed date if it parses, else the due date of the request being
    // edited, else today. With the field cleared on a request due 2031-04-09, the picker therefore
    // opens on that day.
    std::optional<kit::DateTime> initial = parseServiceRequestDueDate(dueDate_->text());
    if (!initial && options().initialRequest) initial = options().initialRequest->dueDate;
    kit::Date start;
    if (initial) {
      start = kit::Date(initial->year(), initial->month(), initial->day());
    } else {
      kit::DateTime now =
          kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), false);
      start = kit::Date(now.year(), now.month(), now.day());
    }
    // Brings the start date into the picker's range, as a stored or typed date may lie outside it:
    // 1999-05-03 becomes 2000-01-01, and 2150-01-01 becomes 2100-12-31.
    start = std::clamp(start, first, last);
    material::DatePickerOptions pickerOptions{.initialDate = start, .firstDate = first, .lastDate = last};
    kit::Future<std::optional<kit::Date>> picked =
        material::showDatePicker(context(), std::move(pickerOptions));
    std::optional<kit::Date> day = co_await std::move(picked);
    // No day means the picker was dismissed, and the text stays as it was. The mounted check comes
    // first because setState must not run on a removed dialog.
    if (!mounted() || !day) co_return;
    setState([this, day] {
      dueDate_->setText(
          formatServiceRequestDueDate(kit::DateTime::local(day->year(), day->month(), day->day())));
      submitError_.reset();
    });
  }

  // Validates, builds the fields, then awaits the opener's callback. It closes the dialog only for
  // WriteOutcome::stored; any other result makes the form editable again with the entered values
  // intact.
  kit::Future<void> submit() {
    // Stops a second save that was started before the rebuild took the button's callback away.
    if (saving_) co_return;
    auto self = retain();
    submitAttempted_ = true;
    // Runs the validators of the fields now in the form. With a historical assignment there are no
    // customer or device dropdowns, so an assignment that can no longer be chosen does not block
    // the save. The separate priority_ test guards the dereference further down.
    const bool valid = form_->validate();
    if (!valid || !priority_) {
      // Changes nothing itself; it only requests a rebuild after the failed attempt.
      setState([] {});
      co_return;
    }
    ServiceRequestEditableFields fields;
    // A historical assignment is sent back exactly as the request holds it, without looking at
    // selection_, so editing the title cannot move the request to another customer or device.
    if (historical_) {
      fields.customerId = options().initialRequest->customerId;
      fields.deviceId = options().initialRequest->deviceId;
    } else {
      // The mode decides which ids are sent, not what selection_ happens to hold. internal sends
      // neither, customerGeneral only the customer, companyDevice only the device, customerDevice
      // both. A device id still held in customerGeneral mode is thus left out.
      fields.customerId = selection_.mode == Mode::internal || selection_.mode == Mode::companyDevice
                              ? std::nullopt
                              : selection_.customerId;
      fields.deviceId = selection_.mode == Mode::companyDevice || selection_.mode == Mode::customerDevice
                            ? selection_.deviceId
                            : std::nullopt;
    }
    const std::string dueText(kit::text::trim(dueDate_->text()));
    const auto& initial = options().initialRequest;
    // Blank text removes the due date. Text that still equals the formatted original keeps the
    // original value instead of being parsed again, because parsing can bring back only what the
    // text shows. Other text is parsed, after validation has refused a non-blank entry that does
    // not parse.
    if (dueText.empty()) {
      fields.dueDate.reset();
    } else if (initial && initial->dueDate && dueText == formatServiceRequestDueDate(initial->dueDate)) {
      fields.dueDate = initial->dueDate;
    } else {
      fields.dueDate = parseServiceRequestDueDate(dueText);
    }
    fields.title = std::string(kit::text::trim(title_->text()));
    fields.description = std::string(kit::text::trim(description_->text()));
    fields.priority = *priority_;
    // Must happen before the callback is called: it makes the check at the top of submit effective
    // and rebuilds the form with its controls locked. The old error goes at the same time, so it
    // is not shown beside a new attempt.
    setState([this] {
      saving_ = true;
      submitError_.reset();
    });
    WriteOutcome result = WriteOutcome::unavailable;
    // Covers both a callback that throws at once and a future that fails. Either way the result is
    // unavailable, so saving_ is cleared below and the form does not stay locked.
    try {
      kit::Future<WriteOutcome> answer = options().submit(std::move(fields));
      result = co_await std::move(answer);
    } catch (...) {
      result = WriteOutcome::unavailable;
    }
    // The dialog can be removed while the save runs, for example by a context change. The result
    // is then dropped, since there is no route of this dialog left to pop and no state to update.
    if (!mounted()) co_return;
    // saving_ stays true on success, so the controls remain locked while the route closes.
    if (result == WriteOutcome::stored) {
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    setState([this, result] {
      saving_ = false;
      // A result without a message key unlocks the form and shows no error.
      std::optional<std::string_view> key = serviceRequestFormSubmitMessageKey(result);
      submitError_ = key ? std::optional<std::string>(std::string(*key)) : std::nullopt;
    });
  }

  // Stands in for the assignment fields. It says whether the request has a customer and a device,
  // without naming them. It dereferences initialRequest, so it may be called only when historical_
  // is true, which requires a request.
  WidgetPtr historicalPanel(const ServiceRequestsTexts& s) {
    const material::ThemeData& theme = material::Theme::of(context());
    kit::ui::TextStyle bold = theme.textTheme.bodyMedium;
    bold.fontWeight = 700;
    const auto& request = *options().initialRequest;
    return kit::ui::keyed<kit::ui::Container>(
        "service-request-historical-assignment",
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(12),
            .decoration =
                kit::ui::BoxDecoration{.border = kit::ui::BorderSide{.color = theme.colorScheme.outline},
                                       .borderRadius = kit::ui::BorderRadius::circular(12)}},
        make<kit::ui::Row>(
            WidgetList{
                make<kit::ui::Icon>("history"), kit::ui::SizedBox::ofWidth(12),
                make<kit::ui::Expanded>(make<kit::ui::Column>(
                    WidgetList{make<kit::ui::Text>(formText(s, "srFormHistorical"),
                                                   kit::ui::TextOptions{.style = bold}),
                               make<kit::ui::Text>(formText(
                                   s, request.customerId ? "srFormHistoricalCustomer" : "srFormNoCustomer")),
                               make<kit::ui::Text>(formText(
                                   s, request.deviceId ? "srFormHistoricalDevice" : "srFormNoDevice")),
                               kit::ui::SizedBox::ofHeight(4),
                               make<kit::ui::Text>(formText(s, "srFormKeepHistorical"))},
                    kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}))},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
  }

  // Appends the widgets that choose the assignment, or the historical panel, to the caller's list.
  // Which dropdowns follow the mode dropdown depends on selection_.mode: none for internal,
  // customer for customerGeneral, device for companyDevice, and customer then device for
  // customerDevice.
  void assignmentFields(const ServiceRequestsTexts& s, WidgetList& children) {
    auto gap = [&] { children.push_back(kit::ui::SizedBox::ofHeight(12)); };
    if (historical_) {
      children.push_back(historicalPanel(s));
      gap();
      return;
    }
    const std::vector<Mode> modes = availableServiceRequestFormModes(data());
    std::vector<material::DropdownMenuItem<Mode>> modeItems;
    for (Mode mode : modes) modeItems.push_back({mode, formText(s, serviceRequestFormModeLabelKey(mode))});
    // The mode is part of the key, so a changed mode gives a new dropdown that takes up
    // initialValue again instead of keeping its own earlier value.
    children.push_back(kit::ui::keyed<shared::controls::AppDropdown<Mode>>(
        kit::ui::Key("service-request-mode-" + std::string(serviceRequestFormModeName(selection_.mode))),
        shared::controls::AppDropdownOptions<Mode>{
            .label = formText(s, "srFormKind"),
            .items = std::move(modeItems),
            .initialValue = selection_.mode,
            .onChanged = saving_
                             ? std::function<void(const Mode&)>()
                             : std::function<void(const Mode&)>([this](const Mode& m) { changeMode(m); })}));
    // The form works with four modes; when the reference data allows fewer, a note below the
    // dropdown says that some are unavailable.
    if (modes.size() < 4) {
      const material::ThemeData& theme = material::Theme::of(context());
      children.push_back(kit::ui::SizedBox::ofHeight(4));
      children.push_back(make<kit::ui::Text>(formText(s, "srFormModesUnavailable"),
                                             kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    if (selection_.mode == Mode::customerGeneral || selection_.mode == Mode::customerDevice) {
      gap();
      // customerDevice offers the narrower list from serviceRequestCustomerDeviceCustomers. A
      // customer chosen in customerGeneral may be missing from it, which the known flag below
      // handles.
      const std::vector<ServiceRequestCustomerOption> customers =
          selection_.mode == Mode::customerDevice ? serviceRequestCustomerDeviceCustomers(data())
                                                  : data().customers();
      std::vector<material::DropdownMenuItem<std::string>> items;
      bool known = false;
      for (const auto& c : customers) {
        items.push_back({c.id.value(), c.displayName});
        // Records whether the selected customer is among the items. If it is not, the key ends in
        // "none", the dropdown starts empty and its validator demands a choice, so the hidden id
        // is not saved. known also proves that customerId has a value, which makes the
        // dereferences below valid.
        known |= selection_.customerId == c.id;
      }
      const std::string choose = formText(s, "srFormChooseCustomer");
      children.push_back(kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
          kit::ui::Key("service-request-customer-" +
                       (known ? selection_.customerId->value() : std::string("none"))),
          shared::controls::AppDropdownOptions<std::string>{
              .label = formText(s, "srFormCustomer"),
              .items = std::move(items),
              .initialValue =
                  known ? std::optional<std::string>(selection_.customerId->value()) : std::nullopt,
              .onChanged = saving_ ? std::function<void(const std::string&)>()
                                   : std::function<void(const std::string&)>([this](const std::string& id) {
                                       setState([this, id] {
                                         selection_.customerId = CustomerId::from(id);
                                         // The device was chosen from the previous customer's
                                         // choices, so it must not survive a change of customer.
                                         selection_.deviceId.reset();
                                         submitError_.reset();
                                       });
                                     }),
              .validator = [choose](const std::optional<std::string>& v) -> std::optional<std::string> {
                if (!v) return choose;
                return std::nullopt;
              }}));
    }
    if (selection_.mode == Mode::companyDevice || selection_.mode == Mode::customerDevice) {
      gap();
      std::vector<material::DropdownMenuItem<std::string>> items;
      bool known = false;
      for (const auto& d : serviceRequestFormDeviceChoices(selection_, data())) {
        items.push_back({d.id.value(), d.displayName});
        // Works as for the customer: a selected device outside the current choices shows as no
        // selection and fails validation.
        known |= selection_.deviceId == d.id;
      }
      const std::string choose = formText(s, "srFormChooseDevice");
      // The customer id is in the key as well, so changing the customer replaces the dropdown even
      // when no device was selected before or after: "none-A" becomes "none-B" for customers A and
      // B.
      children.push_back(kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
          kit::ui::Key("service-request-device-" +
                       (known ? selection_.deviceId->value() : std::string("none")) + "-" +
                       (selection_.customerId ? selection_.customerId->value() : std::string())),
          shared::controls::AppDropdownOptions<std::string>{
              .label = formText(s, "srFormDevice"),
              .items = std::move(items),
              .initialValue = known ? std::optional<std::string>(selection_.deviceId->value()) : std::nullopt,
              .onChanged = saving_ ? std::function<void(const std::string&)>()
                                   : std::function<void(const std::string&)>([this](const std::string& id) {
                                       setState([this, id] {
                                         selection_.deviceId = DeviceId::from(id);
                                         submitError_.reset();
                                       });
                                     }),
              .validator = [choose](const std::optional<std::string>& v) -> std::optional<std::string> {
                if (!v) return choose;
                return std::nullopt;
              }}));
    }
    gap();
  }

  WidgetPtr formBody(const ServiceRequestsTexts& s) {
    WidgetList children;
    assignmentFields(s, children);
    const std::string required = formText(s, "srFormRequired");
    // Shared by title and description. It tests the trimmed text because submit sends the trimmed
    // text; three spaces would otherwise pass here and be saved as an empty title.
    auto requiredValidator = [required](const std::string& text) -> std::optional<std::string> {
      if (kit::text::trim(text).empty()) return required;
      return std::nullopt;
    };
    children.push_back(kit::ui::keyed<shared::controls::AppTextField>(
        "service-request-title", shared::controls::AppTextFieldOptions{.controller = title_,
                                                                       .label = formText(s, "srFormTitle"),
                                                                       .validator = requiredValidator,
                                                                       .readOnly = saving_}));
    children.push_back(kit::ui::SizedBox::ofHeight(12));
    children.push_back(kit::ui::keyed<shared::controls::AppTextField>(
        "service-request-description",
        shared::controls::AppTextFieldOptions{.controller = description_,
                                              .label = formText(s, "srFormDescription"),
                                              .validator = requiredValidator,
                                              .keyboardType = kit::ui::TextInputType::multiline,
                                              .maxLines = 5,
                                              .readOnly = saving_}));
    children.push_back(kit::ui::SizedBox::ofHeight(12));
    // Listed from low to critical. A new request has no preselected priority, so the validator
    // makes the user choose one.
    std::vector<material::DropdownMenuItem<ServiceRequestPriority>> priorities;
    const AppLocalizations& l10n = AppLocalizations::of(context());
    for (ServiceRequestPriority p : {ServiceRequestPriority::low, ServiceRequestPriority::normal,
                                     ServiceRequestPriority::high, ServiceRequestPriority::critical})
      priorities.push_back({p, serviceRequestPriorityLabel(p, l10n)});
    children.push_back(kit::ui::keyed<shared::controls::AppDropdown<ServiceRequestPriority>>(
        kit::ui::Key("service-request-priority-" +
                     (priority_ ? std::string(serviceRequestPriorityWire(*priority_)) : std::string("none"))),
        shared::controls::AppDropdownOptions<ServiceRequestPriority>{
            .label = formText(s, "srFormPriority"),
            .items = std::move(priorities),
            .initialValue = priority_,
            .onChanged = saving_ ? std::function<void(const ServiceRequestPriority&)>()
                                 : std::function<void(const ServiceRequestPriority&)>(
                                       [this](const ServiceRequestPriority& p) {
                                         setState([this, p] {
                                           priority_ = p;
                                           submitError_.reset();
                                         });
                                       }),
            .validator =
                [required](const std::optional<ServiceRequestPriority>& v) -> std::optional<std::string> {
              if (!v) return required;
              return std::nullopt;
            }}));
    children.push_back(kit::ui::SizedBox::ofHeight(12));
    const std::string invalidDate = formText(s, "srFormInvalidDate");
    children.push_back(kit::ui::keyed<shared::controls::AppTextField>(
        "service-request-due-date",
        shared::controls::AppTextFieldOptions{
            .controller = dueDate_,
            .label = formText(s, "srFormDueIso"),
            .validator = [invalidDate](const std::string& text) -> std::optional<std::string> {
              // The due date is optional: blank text passes, and submit turns it into no date.
              if (kit::text::trim(text).empty()) return std::nullopt;
              if (!parseServiceRequestDueDate(text)) return invalidDate;
              return std::nullopt;
            },
            .suffixIconButton = kit::ui::keyed<material::IconButton>(
                "service-request-pick-due-date", "calendar_today",
                material::IconButtonOptions{
                    .onPressed = saving_ ? std::function<void()>()
                                         : std::function<void()>([this] { kit::spawn(pickDueDate()); }),
                    .tooltip = formText(s, "srFormPickDue")}),
            .readOnly = saving_,
            .onChanged = [this](const std::string&) { setState([] {}); }}));
    // Shows the date in the B5Formats form under the field as a check on what was typed. It
    // follows the typing because the field's onChanged requests a rebuild; text that does not
    // parse shows no preview.
    if (std::optional<kit::DateTime> due = parseServiceRequestDueDate(dueDate_->text())) {
      const material::ThemeData& theme = material::Theme::of(context());
      children.push_back(kit::ui::SizedBox::ofHeight(4));
      children.push_back(make<kit::ui::Text>(B5Formats::of(context()).date(due),
                                             kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    // submitError_ holds a text key, so the message is looked up again at each build. Changing the
    // mode, customer, device or priority, or picking a date, clears it; typing in a text field
    // does not.
    if (submitError_) {
      const material::ThemeData& theme = material::Theme::of(context());
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(kit::ui::SizedBox::ofHeight(12));
      children.push_back(kit::ui::keyed<kit::ui::Text>(
          "service-request-submit-error", formText(s, *submitError_), kit::ui::TextOptions{.style = error}));
    }
    // Passing form_ here is what lets submit reach the validators of these fields through
    // form_->validate().
    return make<material::Form>(
        make<kit::ui::Column>(std::move(children),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::FormOptions{.controller = form_});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    ServiceRequestsTexts s = ServiceRequestsTexts::of(context);
    kit::ui::BuildContext* ctx = &context;
    // With an unavailable preselected customer there is no form and no Save, only a notice whose
    // button pops without a value.
    if (initialCustomerUnavailable_) {
      return make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
          .title = formText(s, "customerUnavailable"),
          .content = make<kit::ui::Text>(formText(s, "customerUnavailable")),
          .actions = {make<material::TextButton>(
              formText(s, "customerClose"),
              material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})}});
    }
    // Both stay empty during a save, which leaves the buttons without an action. Cancel is
    // included so that the dialog does not close before the result of the write is known.
    std::function<void()> cancel;
    std::function<void()> save;
    if (!saving_) {
      cancel = [ctx] { material::Navigator::of(*ctx).pop(false); };
      save = [this] { kit::spawn(submit()); };
    }
    // Applies the same rule to ways of leaving other than the buttons, such as the back gesture:
    // canPop is false until the save has ended.
    return make<material::PopScope>(
        make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
            .title = formText(s, options().initialRequest ? "srFormEdit" : "srFormNew"),
            .content = formBody(s),
            .actions = {make<material::TextButton>(formText(s, "srFormCancel"),
                                                   material::ButtonOptions{.onPressed = cancel}),
                        kit::ui::keyed<material::FilledButton>(
                            "service-request-save", formText(s, saving_ ? "srFormSaving" : "srFormSave"),
                            material::ButtonOptions{.onPressed = save})},
            .icon = "support_agent",
            .maxWidth = 520}),
        material::PopScope::Options{.canPop = !saving_});
  }

  // The controllers live in the state rather than in build, so typed text survives the many
  // rebuilds.
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> dueDate_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // The mode, customer and device being edited. The ids may be absent from the current choices, so
  // the dropdowns check them against their items before showing them.
  ServiceRequestFormSelection selection_;
  std::optional<ServiceRequestPriority> priority_;
  // Message key of the last failed save; empty when there is nothing to report.
  std::optional<std::string> submitError_;
  bool initialCustomerUnavailable_ = false;
  bool historical_ = false;
  bool saving_ = false;
  bool submitAttempted_ = false;
};

// Turns a failed load into the failed data, so a caller awaiting it gets reference data instead of
// an exception. The future is taken by value and so lives in the coroutine for as long as it is
// awaited.
kit::Future<ServiceRequestFormReferenceData> failedAsFailedData(
    kit::Future<ServiceRequestFormReferenceData> loading) {
  std::optional<ServiceRequestFormReferenceData> data;
  try {
    data = co_await std::move(loading);
  } catch (...) {
    data = ServiceRequestFormReferenceData::failed();
  }
  co_return std::move(*data);
}

}  // namespace

std::optional<ServiceRequestFormReferenceData> heldServiceRequestFormReferenceData(
    kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& fingerprint) {
  const kit::AsyncValue<ServiceRequestFormReferenceData>& now =
      ref.read(serviceRequestFormReferenceDataProvider(fingerprint));
  // Loading is tested first, so no data is returned during a load even if the provider also holds
  // an earlier value or error. An error likewise takes precedence over a value.
  if (now.isLoading()) return std::nullopt;
  if (now.hasError()) return ServiceRequestFormReferenceData::failed();
  if (const auto* value = now.valueOrNull()) return *value;
  return std::nullopt;
}

// Deliberately handles two kinds of failure: a read that throws at once becomes a ready future
// with the failed data, and a load that fails later is converted by failedAsFailedData. This
// function is not a coroutine itself, so ref and fingerprint are used only before it returns and
// need not outlive the load.
kit::Future<ServiceRequestFormReferenceData> loadedServiceRequestFormReferenceData(
    kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& fingerprint) {
  kit::Future<ServiceRequestFormReferenceData> loading;
  try {
    loading = ref.read(serviceRequestFormReferenceDataProvider(fingerprint).future());
  } catch (...) {
    return kit::Future<ServiceRequestFormReferenceData>::ready(ServiceRequestFormReferenceData::failed());
  }
  return failedAsFailedData(std::move(loading));
}

std::unique_ptr<kit::ui::StateBase> ServiceRequestFormDialog::createState() const {
  return std::make_unique<ServiceRequestFormDialogState>();
}

}  // namespace talvaris::service_requests
