// The payment ledger's strict read, the order buttons, the typed due days and the proof address check.
#include "src/modules/platform_admin/logic/subscription_payments.h"

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/readers.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/whole_number.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::platform_admin {
namespace {

constexpr const char* kSettingsContext = "payment settings";
constexpr const char* kPaymentContext = "provider payment";
constexpr const char* kAdjustmentContext = "order adjustment";

// The address's authority ("user@host:port") after "https://", or none for another scheme.
std::optional<std::string_view> httpsAuthority(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size() ||
      kit::text::toLower(std::string(address.substr(0, scheme.size()))) != scheme) {
    return std::nullopt;
  }
  std::string_view rest = address.substr(scheme.size());
  return rest.substr(0, rest.find_first_of("/?#"));
}

std::string currencyOf(const kit::Json& row, std::string_view context) {
  return rowText(row, "currency", context);
}

}  // namespace

SubscriptionPaymentSettings SubscriptionPaymentSettings::fromJson(const kit::Json& settings) {
  kit::json::asObject(settings, kSettingsContext);
  SubscriptionPaymentSettings s;
  s.commerceRevision = rowOptionalTruncatedInt(settings, "commerce_revision", kSettingsContext).value_or(1);
  s.recipientName = rowOptionalText(settings, "recipient_name", kSettingsContext);
  s.bankAccountNumber = rowOptionalText(settings, "bank_account_number", kSettingsContext);
  s.bankName = rowOptionalText(settings, "bank_name", kSettingsContext);
  s.paymentDueDays = kit::json::optionalInt(settings, "payment_due_days", kSettingsContext).value_or(7);
  return s;
}

std::string minorAmountText(const kit::Json& minor, std::string_view currency) {
  if (!minor.isInteger()) throw kit::FormatError("an amount in minor units is not a whole number");
  const std::optional<kit::Currency> unit = kit::Currency::tryOf(currency);
  if (!unit) throw kit::FormatError("an amount's currency is not a currency code");
  return kit::intl::formatAmount(kit::Money::ofMinor(minor.asInt(), *unit), "");
}

PaymentLedger paymentLedgerOf(const kit::Json& reply) {
  kit::json::asObject(reply, "payment.read");
  PaymentLedger ledger;
  for (const kit::Json& raw : kit::json::asArray(reply["orders"], "payment.read orders").elements()) {
    PaymentLedgerOrder entry{.order = SubscriptionOrder::fromJson(raw)};
    const kit::Json& adjustments = raw["adjustments"];
    if (adjustments.isArray()) {
      for (const kit::Json& adjustment : adjustments.elements()) {
        kit::json::asObject(adjustment, kAdjustmentContext);
        entry.adjustments.emplace_back(rowText(adjustment, "kind", kAdjustmentContext),
                                       minorAmountText(adjustment["amount_minor"], entry.order.currency));
      }
    }
    entry.proofStored =
        raw.isObject() && raw.contains("proof_storage_path") && !raw["proof_storage_path"].isNull();
    const kit::Json& payments = raw["provider_payments"];
    if (!payments.isNull()) {
      for (const kit::Json& payment : kit::json::asArray(payments, "provider payments").elements()) {
        kit::json::asObject(payment, kPaymentContext);
        const std::string currency = currencyOf(payment, kPaymentContext);
        entry.providerPayments.push_back(
            ProviderPayment{.id = rowId<SubscriptionPaymentId>(payment, "id", kPaymentContext),
                            .amountText = minorAmountText(payment["amount_minor"], currency),
                            .currency = currency,
                            .state = rowText(payment, "state", kPaymentContext)});
      }
    }
    ledger.orders.push_back(std::move(entry));
  }
  if (reply["settings"].isObject())
    ledger.settings = SubscriptionPaymentSettings::fromJson(reply["settings"]);
  return ledger;
}

std::vector<PaymentOrderAction> paymentOrderActions(const PaymentLedgerOrder& entry) {
  const SubscriptionOrder& order = entry.order;
  const bool transfer = order.paymentMethod == "bank_transfer";
  const bool proofReceived = order.status == SubscriptionOrderStatus::paymentProofReceived;
  std::vector<PaymentOrderAction> actions;
  if (transfer && entry.proofStored) actions.push_back(PaymentOrderAction::proof);
  if (transfer && proofReceived) actions.push_back(PaymentOrderAction::review);
  if (transfer && (proofReceived || order.status == SubscriptionOrderStatus::pendingPayment))
    actions.push_back(PaymentOrderAction::reject);
  if (order.paymentState == "requires_resolution") actions.push_back(PaymentOrderAction::reconcile);
  return actions;
}

std::optional<std::int64_t> paymentDueDaysOf(std::string_view typed) {
  const std::optional<std::int64_t> days = kit::text::typedWholeNumber(typed);
  if (!days || *days < 1) return std::nullopt;
  return days;
}

bool isProofAddressOn(std::string_view address, std::string_view storageHost) {
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\' || static_cast<unsigned char>(c) >= 0x7F)
      return false;
  }
  const std::optional<std::string_view> authority = httpsAuthority(address);
  if (!authority || authority->empty() || authority->find('@') != std::string_view::npos) return false;
  if (authority->find(':') != std::string_view::npos) return false;
  return !storageHost.empty() &&
         kit::text::toLower(std::string(*authority)) == kit::text::toLower(std::string(storageHost));
}

kit::Future<std::optional<PaymentLedger>> runPaymentAction(
    std::shared_ptr<const SubscriptionOrderRepository> repository,
    std::function<kit::Future<void>(std::shared_ptr<const SubscriptionOrderRepository>)> action) {
  try {
    if (action) co_await action(repository);
    const kit::Json reply = co_await repository->getFinancialAdministration();
    co_return paymentLedgerOf(reply);
  } catch (...) {
  }
  co_return std::nullopt;
}

}  // namespace talvaris::platform_admin
