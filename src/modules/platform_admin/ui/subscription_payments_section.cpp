// The payment orders section and its bank-transfer settings dialog.
#include "src/modules/platform_admin/ui/subscription_payments_section.h"

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/os/url_launcher.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/platform_admin/data/subscription_payments_ports.h"
#include "src/modules/platform_admin/logic/subscription_payments.h"
#include "src/modules/platform_admin/texts/subscription_payment_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/operator_form_parts.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_admin {

namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

using PaymentAction = std::function<kit::Future<void>(std::shared_ptr<const SubscriptionOrderRepository>)>;

// Builds the section, one card per order with its buttons, and the transfer settings dialog. The
// verify, proof, review, reject and reconcile buttons go straight to run(); refund and settings
// first open a dialog and then call run() with the capture they took before it. run() asks for the
// second factor, hands one action to runPaymentAction and replaces data_ with the ledger that
// comes back. build() draws from busy_, data_ and failed_, which run() sets; while busy_ holds,
// the section's buttons have no action.
kit::ui::FlexOptions paymentsColumn() {
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

WidgetPtr paymentButtons(WidgetList buttons) {
  return make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8});
}

// The one key text names both the widget and its semantics node, which is why order buttons prefix
// it with their order id, as in "payment-order-card-reconcile". An empty `press` gives a button
// without an action.
WidgetPtr paymentButton(bool filled, const std::string& key, std::string label, std::function<void()> press) {
  material::ButtonOptions options{.onPressed = std::move(press), .semanticsIdentifier = key};
  if (filled) return kit::ui::keyed<material::FilledButton>(Key(key), std::move(label), std::move(options));
  return kit::ui::keyed<material::OutlinedButton>(Key(key), std::move(label), std::move(options));
}

// Edits a copy: the four controllers take their text from `initial`, and nothing reaches the
// shared `result` until save() accepts the form.
class PaymentSettingsDialogState final : public kit::ui::State<PaymentSettingsDialog> {
 public:
  void initState() override {
    const PaymentSettingsInput& initial = widget().initial;
    recipient_->setText(initial.recipientName);
    account_->setText(initial.bankAccountNumber);
    bank_->setText(initial.bankName);
    days_->setText(std::to_string(initial.paymentDueDays));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const SubscriptionPaymentTexts texts = SubscriptionPaymentTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // `label` is a text key and `id` the tail of the semantics identifier, so the two may differ:
    // "paymentDueDays" labels the field "payment-settings-days".
    const auto field = [&](std::shared_ptr<kit::ui::TextEditingController> controller, const char* label,
                           const char* id, kit::ui::TextInputType keyboard = kit::ui::TextInputType::text) {
      return make<controls::AppTextField>(
          controls::AppTextFieldOptions{.controller = std::move(controller),
                                        .label = t(label),
                                        .keyboardType = keyboard,
                                        .semanticsIdentifier = std::string("payment-settings-") + id});
    };
    WidgetPtr form = make<kit::ui::Column>(
        kit::ui::withVerticalGaps(
            WidgetList{field(recipient_, "recipient", "recipient"), field(account_, "bankAccount", "account"),
                       field(bank_, "bank", "bank"),
                       field(days_, "paymentDueDays", "days", kit::ui::TextInputType::number)},
            12),
        paymentsColumn());
    // Cancel pops without a value, so the waiting settings() gets an answer other than true and
    // sends nothing.
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = t("transferSettings"),
        .content = kit::ui::SizedBox::ofWidth(440, std::move(form)),
        .actions = operatorDialogActions(
            "payment-settings", t("cancel"), [this] { material::Navigator::of(this->context()).pop(); },
            t("save"), [this] { save(); }),
        .icon = "account_balance"});
  }

 private:
  // Fills `result` before the pop, because settings() reads it once the dialog has answered true.
  // The three texts are trimmed but may be empty; only the days can keep the dialog open.
  void save() {
    // "0", "-3" or "abc" give no value and the press has no effect; "14" gives 14.
    const std::optional<std::int64_t> days = paymentDueDaysOf(days_->text());
    if (!days) return;
    *widget().result =
        PaymentSettingsInput{.recipientName = std::string(kit::text::trim(recipient_->text())),
                             .bankAccountNumber = std::string(kit::text::trim(account_->text())),
                             .bankName = std::string(kit::text::trim(bank_->text())),
                             .paymentDueDays = *days};
    material::Navigator::of(context()).pop(true);
  }

  std::shared_ptr<kit::ui::TextEditingController> recipient_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> account_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> bank_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> days_ = std::make_shared<kit::ui::TextEditingController>();
};

class SubscriptionPaymentsSectionState final : public kit::ui::ConsumerState<SubscriptionPaymentsSection> {
 public:
  // From here on the weak references handed out by alive_ test false, which is how a run() still
  // waiting for a reply learns that it must not touch ref() or call setState.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const SubscriptionPaymentTexts texts = SubscriptionPaymentTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    WidgetList children{make<kit::ui::Text>(t("financialMfaHint"))};
    // The error line is added above the orders and does not replace them: after a failed refresh
    // failed_ and data_ are both set.
    if (failed_) {
      kit::ui::TextStyle style = material::Theme::of(context).textTheme.bodyMedium;
      style.color = material::Theme::of(context).colorScheme.error;
      children.push_back(kit::ui::keyed<kit::ui::Text>(Key("payments-error"), t("operationFailed"),
                                                       kit::ui::TextOptions{.style = style}));
    }
    // An empty action makes run() a plain ledger read. busy_ is tested before data_, so the label
    // is "working" during the first read and during later ones alike.
    WidgetList buttons{paymentButton(
        true, "payments-run",
        t(busy_   ? "working"
          : data_ ? "retry"
                  : "verify"),
        busy_ ? std::function<void()>() : [this] { kit::spawn(run({})); })};
    // Offered as soon as a ledger is there, even one without settings; settings() then returns
    // without opening the dialog.
    if (data_) {
      buttons.push_back(paymentButton(
          false, "payments-settings", t("transferSettings"),
          busy_ ? std::function<void()>() : [this] { kit::spawn(settings()); }));
    }
    children.push_back(paymentButtons(std::move(buttons)));
    if (data_) {
      for (const PaymentLedgerOrder& order : data_->orders)
        children.push_back(orderCard(context, texts, order));
    }
    return kit::ui::keyed<controls::AppSection>(
        Key("subscription-payments"), controls::AppSectionOptions{.title = t("commerce"), .icon = "payments"},
        make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(children), 12), paymentsColumn()));
  }

 private:
  // Lays out one order: its text lines, the buttons that paymentOrderActions allows, and one
  // refund button per provider payment. `entry` points into data_, which the next good read
  // replaces, so whatever a button needs later is copied into its callback.
  WidgetPtr orderCard(kit::ui::BuildContext& context, const SubscriptionPaymentTexts& texts,
                      const PaymentLedgerOrder& entry) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const SubscriptionOrder& order = entry.order;
    const std::string prefix = "payment-order-" + order.id.value();
    WidgetList lines{
        make<kit::ui::Text>(
            order.orderNumber + " · " + order.displayPlanName(),
            kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}),
        make<kit::ui::Text>((order.grossTotal ? order.grossTotal->toString() : std::string("—")) + " " +
                            order.currency + " · " + order.paymentMethod + " · " +
                            std::string(texts.textOrKey(subscriptionOrderStatusCode(order.status))))};
    if (order.paymentState == "requires_resolution")
      lines.push_back(make<kit::ui::Text>(t("requiresResolution")));
    // `kind` is shown as the ledger's own code without a text lookup, and `amount` is already text
    // here: -3063 minor units of PLN arrive as "-30.63".
    for (const auto& [kind, amount] : entry.adjustments)
      lines.push_back(make<kit::ui::Text>(kind + " · " + amount));
    WidgetList buttons;
    // busy_ is read while building, and the setState calls in run() rebuild the card, so the
    // buttons lose and regain their actions with it.
    const auto press = [this](PaymentAction action) -> std::function<void()> {
      if (busy_) return {};
      return [this, action = std::move(action)] { kit::spawn(run(action)); };
    };
    for (const PaymentOrderAction action : paymentOrderActions(entry)) {
      switch (action) {
        case PaymentOrderAction::proof:
          buttons.push_back(paymentButton(false, prefix + "-proof", t("proof"), press(openProof(order))));
          break;
        // Review and reject are one command with a yes or no. The order's commerceRevision goes
        // along as the revision this card was drawn from: for a card at revision 4 the gateway is
        // told to expect 4.
        case PaymentOrderAction::review:
        case PaymentOrderAction::reject: {
          const bool approve = action == PaymentOrderAction::review;
          buttons.push_back(paymentButton(
              approve, prefix + (approve ? "-review" : "-reject"), t(approve ? "paymentReview" : "reject"),
              press([order,
                     approve](std::shared_ptr<const SubscriptionOrderRepository> r) -> kit::Future<void> {
                co_await r->review(order.id, approve, order.commerceRevision);
              })));
          break;
        }
        case PaymentOrderAction::reconcile:
          buttons.push_back(paymentButton(
              true, prefix + "-reconcile", t("reconcile"),
              press([order](std::shared_ptr<const SubscriptionOrderRepository> r) -> kit::Future<void> {
                co_await r->reconcile(order.id, order.commerceRevision);
              })));
          break;
      }
    }
    // Refunds follow the provider's payments and not the action list, so an order with two
    // payments gets two buttons, told apart by payment id.
    for (const ProviderPayment& payment : entry.providerPayments) {
      std::function<void()> ask;
      if (!busy_) ask = [this, order, payment] { kit::spawn(confirmRefund(order, payment)); };
      buttons.push_back(paymentButton(false, prefix + "-refund-" + payment.id.value(),
                                      t("refund") + " · " + payment.amountText + " " + payment.currency +
                                          " · " + std::string(texts.textOrKey(payment.state)),
                                      std::move(ask)));
    }
    if (!buttons.empty()) lines.push_back(paymentButtons(std::move(buttons)));
    return kit::ui::keyed<material::Card>(
        Key(prefix), make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(lines), 6), paymentsColumn()),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .padding = kit::ui::EdgeInsets::all(16)});
  }

  // The proof's address, opened only on the storage host.
  PaymentAction openProof(SubscriptionOrder order) {
    // Host and launcher are read while the card is built and copied into the action, which
    // therefore needs no ref() after its awaits.
    const std::string host = ref().read(paymentProofStorageHostProvider);
    std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider);
    return
        [order, host, launcher](std::shared_ptr<const SubscriptionOrderRepository> r) -> kit::Future<void> {
          const std::string address = co_await r->financialProof(order);
          // The address is known only after the reply, so the check sits between the reply and the
          // launch. A refused address throws, which ends the run as a failure with the error line.
          if (!isProofAddressOn(address, host)) throw kit::FormatError(kPaymentProofAddressRefused);
          co_await launcher->launch(address, kit::LaunchTarget::newWindow);
        };
  }

  // Created at first use and kept, so the gateway is read from its provider once per section
  // state.
  std::shared_ptr<const SubscriptionOrderRepository> repository() {
    if (!repository_)
      repository_ = std::make_shared<const SubscriptionOrderRepository>(
          ref().read(subscriptionPaymentsGatewayProvider));
    return repository_;
  }

  // The second factor, the action, a fresh read; results only while the same session and context hold.
  kit::Future<void> run(PaymentAction action, std::optional<OperatorCapture> noted = std::nullopt) {
    auto self = retain();
    // Two presses can both pass this test, as busy_ is set only after the second factor. The test
    // after the await stops one that comes back while the other is at work.
    if (busy_) co_return;
    const std::optional<OperatorCapture> opened = noted ? noted : captureOperator(ref());
    if (!opened) co_return;
    const kit::WeakRef<SubscriptionPaymentsSectionState> alive = alive_.get();
    // alive is tested first, so ref() is not reached once the state is disposed.
    const auto current = [this, alive, opened] { return alive && opened->isCurrent(ref()); };
    const PlatformCommerceStepUp stepUp = ref().read(platformCommerceStepUpProvider);
    if (!stepUp) co_return;
    kit::Future<bool> verifying = stepUp(context());
    const bool verified = co_await std::move(verifying);
    if (!verified || !current() || busy_) co_return;
    setState([this] { busy_ = true; });
    std::shared_ptr<const SubscriptionOrderRepository> payments = repository();
    std::optional<PaymentLedger> read = co_await runPaymentAction(payments, std::move(action));
    // Disposal ends the run at once, but a lost session or context does not: busy_ still has to be
    // cleared, or the buttons would stay without actions.
    if (!alive) co_return;
    const bool publish = current();
    // There are three outcomes: a good read replaces the ledger and clears the error, a failure
    // sets the error and leaves data_ alone, and a result whose capture no longer holds changes
    // neither.
    setState([&] {
      if (publish && read) {
        data_ = std::move(read);
        failed_ = false;
      } else if (publish) {
        failed_ = true;
      }
      busy_ = false;
    });
  }

  // Order and payment come by value, because the question may stay open while data_ is replaced.
  kit::Future<void> confirmRefund(SubscriptionOrder order, ProviderPayment payment) {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    const SubscriptionPaymentTexts texts = SubscriptionPaymentTexts::of(context());
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    kit::Future<std::optional<bool>> asking = showOperatorDialog(
        context(), *opened,
        make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
            .title = t("refund"),
            .message = payment.amountText + " " + payment.currency + " · " +
                       std::string(texts.textOrKey(payment.state)) + " · " + t("refundHint"),
            .confirmLabel = t("refund"),
            .cancelLabel = t("cancel")}));
    const std::optional<bool> answer = co_await std::move(asking);
    // A dialog closed without an answer and a plain refusal both differ from true, so either ends
    // here before the second factor is asked for.
    if (answer != true || !mounted() || !opened->isCurrent(ref())) co_return;
    PaymentAction refund =
        [order, id = payment.id](std::shared_ptr<const SubscriptionOrderRepository> r) -> kit::Future<void> {
      co_await r->refund(order, id);
    };
    co_await run(std::move(refund), opened);
  }

  kit::Future<void> settings() {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened || !data_ || !data_->settings) co_return;
    // Copied out of data_, so the revision sent on saving is the one the dialog's values came
    // from, even if the ledger is read anew meanwhile. Settings opened at revision 6 are saved
    // with 6 expected.
    const SubscriptionPaymentSettings current = *data_->settings;
    // Shared with the dialog, which fills it before answering true; after another answer it is not
    // read.
    auto result = std::make_shared<PaymentSettingsInput>();
    kit::Future<std::optional<bool>> asking = showOperatorDialog(
        context(), *opened,
        make<PaymentSettingsDialog>(
            PaymentSettingsInput{.recipientName = current.recipientName.value_or(""),
                                 .bankAccountNumber = current.bankAccountNumber.value_or(""),
                                 .bankName = current.bankName.value_or(""),
                                 .paymentDueDays = current.paymentDueDays},
            result));
    const std::optional<bool> answer = co_await std::move(asking);
    if (answer != true || !mounted() || !opened->isCurrent(ref())) co_return;
    const PaymentSettingsInput chosen = *result;
    PaymentAction save = [chosen, revision = current.commerceRevision](
                             std::shared_ptr<const SubscriptionOrderRepository> r) -> kit::Future<void> {
      co_await r->saveSettings(chosen.bankAccountNumber, chosen.bankName, revision, chosen.paymentDueDays,
                               chosen.recipientName);
    };
    co_await run(std::move(save), opened);
  }

  std::shared_ptr<const SubscriptionOrderRepository> repository_;
  // The last ledger that was read and kept. It is empty until the first one, which keeps the
  // orders and the settings button off the screen.
  std::optional<PaymentLedger> data_;
  // Set once the second factor is passed and until the command and its read are done; it is not
  // set while the factor is being asked for.
  bool busy_ = false;
  // Whether the last run whose result was kept had failed.
  bool failed_ = false;
  kit::WeakFactory<SubscriptionPaymentsSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> SubscriptionPaymentsSection::createState() const {
  return std::make_unique<SubscriptionPaymentsSectionState>();
}

std::unique_ptr<kit::ui::StateBase> PaymentSettingsDialog::createState() const {
  return std::make_unique<PaymentSettingsDialogState>();
}

}  // namespace talvaris::platform_admin
