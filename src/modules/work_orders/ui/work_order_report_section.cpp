// The completion report section and dialog.
#include "src/modules/work_orders/ui/work_order_report_section.h"

#include <charconv>
#include <cmath>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/money/decimal.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/work_orders/logic/work_order_report_controller.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::work_orders {

// Shows the completion report of a work order, or offers a dialog whose report completes the
// order. The section looks for the order's report in the watched controller's list and, finding
// none, may show a button that opens the dialog with the organization snapshot and session epoch
// read beforehand. The dialog's state checks its fields with the three rules that come first,
// builds a report and awaits the submit callback, which passes it to the controller. Success
// closes the dialog, while a failure leaves it open with the entries intact.
std::optional<std::string> workOrderReportRequired(std::string_view text) {
  if (kit::text::trim(text).empty()) return std::string("Pole wymagane");
  return std::nullopt;
}

// Takes a whole number of zero or more, with spaces around it allowed: " 45 " passes, while "-1"
// and a blank text get the message.
std::optional<std::string> workOrderReportNonNegativeInteger(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  std::int64_t value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
  // from_chars stops at the first character it cannot use, so the ptr test is what refuses "12a"
  // and "7.5", which would otherwise count as 12 and 7. A number too large for 64 bits comes back
  // as an error in ec. A leading plus sign is refused as well.
  if (trimmed.empty() || ec != std::errc() || ptr != end || value < 0) {
    return std::string(polishText(workOrdersKeyedTextTable(), "enterNonNegativeWhole"));
  }
  return std::nullopt;
}

// Parses with the same call and digit limit that save() uses, so an amount accepted here also
// parses there. Zero passes, since it is not negative.
std::optional<std::string> workOrderReportNonNegativeAmount(std::string_view text) {
  const std::optional<kit::Decimal> amount = kit::Decimal::parseTyped(text, kit::Decimal::kJsonNumberDigits);
  if (!amount || amount->isNegative())
    return std::string(polishText(workOrdersKeyedTextTable(), "enterNonNegativeNumber"));
  return std::nullopt;
}

namespace {

using namespace kit::ui::widget_names;

WidgetPtr reportColumn(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr reportDetail(kit::ui::BuildContext& context, std::string_view label, std::string value) {
  const material::ThemeData& theme = material::Theme::of(context);
  return reportColumn(
      {make<kit::ui::Text>(std::string(label), kit::ui::TextOptions{.style = theme.textTheme.labelLarge}),
       kit::ui::SizedBox::ofHeight(2), make<kit::ui::Text>(std::move(value))});
}

WidgetPtr reportSubheading(kit::ui::BuildContext& context, const std::string& icon, std::string_view title) {
  const material::ThemeData& theme = material::Theme::of(context);
  return make<kit::ui::Row>(
      WidgetList{
          make<kit::ui::Icon>(icon, kit::ui::IconOptions{.size = 20, .color = theme.colorScheme.primary}),
          kit::ui::SizedBox::ofWidth(8),
          make<kit::ui::Text>(std::string(title), kit::ui::TextOptions{.style = theme.textTheme.titleSmall})},
      kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
}

// Holds the entered text and the progress of one save. While saving_ is true the fields are
// read-only, both buttons have an empty handler and PopScope holds off back navigation, so the
// report being sent and the one on screen stay the same.
class WorkOrderReportDialogState final : public kit::ui::ConsumerState<WorkOrderReportDialog> {
 public:
  void initState() override {
    // The minutes start from the time recorded on the order, or 0 when there is none. The cast
    // drops a partial minute: 5445 seconds become 90.
    const auto& labour = widget().workOrder.laborTime;
    const std::int64_t minutes =
        labour ? std::chrono::duration_cast<std::chrono::minutes>(*labour).count() : 0;
    laborMinutes_->setText(std::to_string(minutes));
    // Zeros let an order without extra costs be saved without touching these fields. Summary and
    // work performed start blank and must be filled in.
    for (auto* amount : {&laborCost_, &manualMaterialCost_, &additionalCost_}) (*amount)->setText("0");
  }

  // Both early returns come before saving_ is set, so neither leaves the dialog locked; after a
  // failed submit the last step unlocks it.
  kit::Future<void> save() {
    // Keeps this state alive while the coroutine is suspended, even if the dialog is removed
    // meanwhile.
    auto self = retain();
    submitAttempted_ = true;
    // A second press can arrive before the rebuild has removed the button's handler; without this
    // test it would send the report twice.
    if (saving_) co_return;
    // The conversions below rely on this check: std::stoll throws on text that holds no number or
    // one out of range, and the rule on the minutes field has refused both by then.
    if (!form_->validate()) co_return;
    setState([this] { saving_ = true; });
    const kit::DateTime now = kit::SystemClock().now();
    const std::string recommendations(kit::text::trim(recommendations_->text()));
    // The id stays empty for a new report. Blank recommendations become none, so the section later
    // leaves out that row instead of showing an empty one.
    WorkOrderReport report{
        .id = std::nullopt,
        .workOrderId = widget().workOrder.id,
        .summary = std::string(kit::text::trim(summary_->text())),
        .actionsPerformed = std::string(kit::text::trim(actionsPerformed_->text())),
        .recommendations =
            recommendations.empty() ? std::nullopt : std::optional<std::string>(recommendations),
        .laborMinutes = std::stoll(std::string(kit::text::trim(laborMinutes_->text()))),
        .laborCost = kit::Decimal::parseTyped(laborCost_->text(), kit::Decimal::kJsonNumberDigits)
                         .value_or(kit::Decimal()),
        .manualMaterialCost =
            kit::Decimal::parseTyped(manualMaterialCost_->text(), kit::Decimal::kJsonNumberDigits)
                .value_or(kit::Decimal()),
        .additionalCost = kit::Decimal::parseTyped(additionalCost_->text(), kit::Decimal::kJsonNumberDigits)
                              .value_or(kit::Decimal()),
        .createdAt = now.toLocal()};
    std::exception_ptr failure;
    // The call itself sits inside the try with the await, so an exception thrown before a future
    // is returned ends up in the same place as a failed future.
    try {
      kit::Future<void> submitted = widget().onSubmit(std::move(report));
      co_await submitted;
    } catch (...) {
      failure = std::current_exception();
    }
    // The dialog may have gone during the await, and its context must not be used after that. This
    // test precedes both outcomes, which is why the exception is stored first and not handled in
    // the catch block.
    if (!mounted()) co_return;
    if (!failure) {
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    const WorkOrdersTexts s = WorkOrdersTexts::of(context());
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = std::string(s.failure(failure))});
    setState([this] { saving_ = false; });
  }

  // Shown messages follow a change of language once a save was tried.
  void revalidateOnLanguageChange(const std::string& language) {
    if (language == lastLanguage_) return;
    // The first build only records the language, because lastLanguage_ is still empty then.
    const bool changed = !lastLanguage_.empty();
    lastLanguage_ = language;
    // Before a save was tried, validating would put messages on fields the user has not reached
    // yet.
    if (!changed || !submitAttempted_) return;
    // Validation waits until the frame is done: this runs inside build, before the fields have
    // received validators with the new texts. The weak pointer keeps the callback from extending
    // the state's life.
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([weak, language](kit::Duration) {
      auto self = std::static_pointer_cast<WorkOrderReportDialogState>(weak.lock());
      // If the language changes from A to B and then to C before the callbacks run, the one for B
      // finds C recorded and leaves the work to the later one.
      if (!self || !self->mounted() || self->lastLanguage_ != language) return;
      self->form_->validate();
    });
  }

  // Builds one labelled input with a gap of 12 below it. A null rule, as for the recommendations,
  // leaves the validator empty, so that field accepts anything.
  WidgetPtr field(const std::shared_ptr<kit::ui::TextEditingController>& controller, std::string_view label,
                  std::function<std::optional<std::string>(std::string_view)> rule,
                  kit::ui::TextInputType type, int maxLines, const std::string& key) {
    const WorkOrdersTexts s = WorkOrdersTexts::of(context());
    material::Validator validator;
    if (rule) {
      // The validator holds its own copy of the rule and of this build's texts, and passes the
      // rule's result through those texts to get the message shown.
      validator = [rule, s](const std::string& text) -> std::optional<std::string> {
        const std::optional<std::string> message = rule(text);
        if (!message) return std::nullopt;
        return std::string(s.text(*message));
      };
    }
    return make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 0, 0, 12),
                                  make<shared::controls::AppTextField>(
                                      shared::controls::AppTextFieldOptions{.controller = controller,
                                                                            .label = std::string(label),
                                                                            .validator = validator,
                                                                            .keyboardType = type,
                                                                            .maxLines = maxLines,
                                                                            .readOnly = saving_,
                                                                            .semanticsIdentifier = key}));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkOrdersTexts s = WorkOrdersTexts::of(context);
    revalidateOnLanguageChange(s.languageCode());
    using kit::ui::TextInputType;
    WidgetList fields{
        reportSubheading(context, "build", s.text("workOrderExecution")),
        kit::ui::SizedBox::ofHeight(12),
        field(summary_, s.text("summary"), workOrderReportRequired, TextInputType::text, 1,
              "work-order-report-summary"),
        field(actionsPerformed_, s.text("workPerformed"), workOrderReportRequired, TextInputType::multiline,
              4, "work-order-report-actions"),
        reportSubheading(context, "receipt_long", s.text("costsAdditionalInformation")),
        kit::ui::SizedBox::ofHeight(12),
        field(laborMinutes_, s.text("workTimeMin"), workOrderReportNonNegativeInteger, TextInputType::number,
              1, "work-order-report-minutes"),
        field(laborCost_, s.text("laborCost"), workOrderReportNonNegativeAmount, TextInputType::decimal, 1,
              "work-order-report-labor-cost"),
        field(manualMaterialCost_, s.text("manualMaterialCost"), workOrderReportNonNegativeAmount,
              TextInputType::decimal, 1, "work-order-report-material-cost"),
        field(additionalCost_, s.text("additionalCost"), workOrderReportNonNegativeAmount,
              TextInputType::decimal, 1, "work-order-report-additional-cost"),
        field(recommendations_, s.text("internalRecommendations"), nullptr, TextInputType::multiline, 4,
              "work-order-report-recommendations")};
    std::vector<WidgetPtr> actions{
        make<shared::controls::AppButton>(
            std::string(s.text("cancel")),
            shared::controls::AppButtonOptions{
                .onPressed = saving_ ? std::function<void()>() : std::function<void()>([this] {
                  material::Navigator::of(this->context()).pop();
                }),
                .variant = shared::controls::AppButtonVariant::ghost,
                .semanticsIdentifier = "work-order-report-cancel"}),
        make<shared::controls::AppButton>(
            std::string(s.text("completeWorkOrder")),
            shared::controls::AppButtonOptions{
                .onPressed =
                    saving_ ? std::function<void()>() : std::function<void()>([this] { kit::spawn(save()); }),
                .icon = "check_circle",
                .semanticsIdentifier = "work-order-report-save"})};
    return make<material::PopScope>(
        make<shared::controls::AppDialog>(shared::controls::AppDialogOptions{
            .title = std::string(s.text("completionReport")),
            .content = make<kit::ui::SingleChildScrollView>(make<material::Form>(
                reportColumn(std::move(fields)), material::FormOptions{.controller = form_})),
            .actions = std::move(actions),
            .icon = "assignment_turned_in",
            .maxWidth = 480}),
        material::PopScope::Options{.canPop = !saving_});
  }

  // The form and text controllers are created with the state and not in build, so entries survive
  // each rebuild that setState causes.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> summary_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> actionsPerformed_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> recommendations_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> laborMinutes_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> laborCost_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> manualMaterialCost_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> additionalCost_ =
      std::make_shared<kit::ui::TextEditingController>();
  bool saving_ = false;
  // Never cleared, so messages keep following the language after a failed check.
  bool submitAttempted_ = false;
  std::string lastLanguage_;
};

// The parameters other than the context are held by value, since the coroutine stays suspended for
// as long as the dialog is open.
kit::Future<void> openWorkOrderReportDialog(kit::ui::BuildContext& context, WorkOrder workOrder,
                                            ActiveOrganizationContextSnapshot opened, int epoch,
                                            std::weak_ptr<WorkOrderReportController> controller) {
  auto submit = [controller](WorkOrderReport report) -> kit::Future<void> {
    auto reports = controller.lock();
    // With the controller gone the report cannot be sent; the failed future reaches save(), which
    // shows its message and keeps the dialog open.
    if (!reports)
      return kit::Future<void>::failed(std::make_exception_ptr(StaleActiveOrganizationContextException()));
    return reports->completeWorkOrder(std::move(report));
  };
  // A tap outside must not discard a half-written report.
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [workOrder, submit, opened, epoch](kit::ui::BuildContext&) -> WidgetPtr {
        return make<shared::dialogs::DialogContextGuard>(
            make<WorkOrderReportDialog>(workOrder, submit),
            shared::dialogs::DialogContextGuardOptions{
                .contextMatches = [opened, epoch](kit::ui::WidgetRef& r) {
                  // Both the active organization and the session epoch must still equal the
                  // captured ones. Watching them lets a change be noticed while the dialog is
                  // open.
                  return r.watch(activeOrganizationContextSnapshotProvider) == opened &&
                         watchSessionEpochIs(r, epoch);
                }});
      },
      std::move(options));
  (void)co_await shown;
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkOrderReportDialog::createState() const {
  return std::make_unique<WorkOrderReportDialogState>();
}

kit::Future<void> showWorkOrderReportDialog(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref,
                                            WorkOrder workOrder) {
  // All reads from ref happen here, before the coroutine starts, so it does not depend on ref
  // while the dialog is open.
  const ActiveOrganizationContextSnapshot opened = ref.read(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.read(sessionAuthEpochProvider);
  std::weak_ptr<WorkOrderReportController> controller =
      ref.read(workOrderReportControllerProvider.notifier());
  return openWorkOrderReportDialog(context, std::move(workOrder), opened, epoch, controller);
}

WidgetPtr WorkOrderReportSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const std::vector<WorkOrderReport>& reports = ref.watch(workOrderReportControllerProvider);
  const WorkOrdersTexts s = WorkOrdersTexts::of(context);
  const WorkOrderReport* report = nullptr;
  for (const WorkOrderReport& candidate : reports) {
    // The first match wins should the list hold more than one report for the order. The pointer
    // refers into the provider's list and is used only within this build.
    if (candidate.workOrderId == workOrder.id) {
      report = &candidate;
      break;
    }
  }
  WidgetPtr body;
  std::shared_ptr<WorkOrderReportController> reportsNow =
      ref.read(workOrderReportControllerProvider.notifier());
  // A failed load counts only when no report was found: one already in the list is still shown.
  if (report == nullptr && reportsNow->loadFailed()) {
    // Whether this order has a report is unknown: no completion is offered until a read succeeds.
    std::weak_ptr<WorkOrderReportController> weak = reportsNow;
    body = reportColumn(
        {make<kit::ui::Text>(std::string(s.text("woReportLoadFailed"))), kit::ui::SizedBox::ofHeight(8),
         make<kit::ui::Align>(make<material::TextButton>(
                                  std::string(s.text("dashboardRetry")),
                                  material::ButtonOptions{.onPressed =
                                                              [weak] {
                                                                if (auto c = weak.lock())
                                                                  kit::spawn(c->loadReports());
                                                              },
                                                          .semanticsIdentifier = "work-order-report-retry"}),
                              kit::ui::Alignment::centerLeft())});
  } else if (report == nullptr && workOrder.status == WorkOrderStatus::cancelled) {
    // A cancelled order offers no completion. One that already has a report does not get here and
    // shows it in the last branch.
    body = kit::ui::keyed<kit::ui::Text>(kit::ui::Key("work-order-report-cancelled"),
                                         std::string(s.text("workOrderCancelled")));
  } else if (report == nullptr) {
    kit::ui::BuildContext* ctx = &context;
    const WorkOrder order = workOrder;
    // Snapshot and epoch are taken when the button is built, not when it is pressed, so the
    // dialog's guard compares against the organization and session this section was built for.
    const ActiveOrganizationContextSnapshot opened = ref.read(activeOrganizationContextSnapshotProvider);
    const int epoch = ref.read(sessionAuthEpochProvider);
    std::weak_ptr<WorkOrderReportController> controller =
        ref.read(workOrderReportControllerProvider.notifier());
    body = make<kit::ui::Align>(
        make<shared::controls::AppButton>(
            std::string(s.text("completeWorkOrderAdd")),
            shared::controls::AppButtonOptions{.onPressed =
                                                   [ctx, order, opened, epoch, controller] {
                                                     kit::spawn(openWorkOrderReportDialog(*ctx, order, opened,
                                                                                          epoch, controller));
                                                   },
                                               .icon = "check_circle",
                                               .semanticsIdentifier = "work-order-report-complete"}),
        kit::ui::Alignment::centerLeft());
  } else {
    const B5Formats formats = B5Formats::of(context);
    WidgetList details{reportDetail(context, s.text("summary"), report->summary),
                       kit::ui::SizedBox::ofHeight(12),
                       reportDetail(context, s.text("workPerformed"), report->actionsPerformed)};
    if (report->recommendations) {
      details.push_back(kit::ui::SizedBox::ofHeight(12));
      details.push_back(reportDetail(context, s.text("recommendations"), *report->recommendations));
    }
    // Unlike recommendations, these rows are always shown, zero included, in this order; 90
    // minutes read "90 min" in any language.
    const std::vector<std::pair<std::string_view, std::string>> rest = {
        {s.text("workTime"), std::to_string(report->laborMinutes) + " min"},
        {s.text("laborCost"), formats.currency(report->laborCost)},
        {s.text("manualMaterialCost"), formats.currency(report->manualMaterialCost)},
        {s.text("additionalCost"), formats.currency(report->additionalCost)}};
    for (const auto& [label, value] : rest) {
      details.push_back(kit::ui::SizedBox::ofHeight(12));
      details.push_back(reportDetail(context, label, value));
    }
    body = reportColumn(std::move(details));
  }
  return make<shared::controls::AppSection>(
      shared::controls::AppSectionOptions{.title = std::string(s.text("completionReport")),
                                          .icon = "assignment_turned_in"},
      std::move(body));
}

}  // namespace talvaris::work_orders
