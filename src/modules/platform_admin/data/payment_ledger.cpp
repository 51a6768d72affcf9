// The payment ledger's strict read.
#include "src/modules/platform_admin/data/payment_ledger.h"

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/readers.h"
#include "kit/money/money.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::platform_admin {
namespace {

// Reads the financial reply into a PaymentLedger, and the ledger is returned only after its last
// part has been read, so a throw on the way leaves the caller with no half-filled one.
// paymentLedgerOf goes order by order, then takes the settings. Amounts pass through
// minorAmountText, with the order's currency for adjustments and the payment's own currency for
// provider payments. The context constants tell the row readers what is being read.
constexpr const char* kSettingsContext = "payment settings";
constexpr const char* kPaymentContext = "provider payment";
constexpr const char* kAdjustmentContext = "order adjustment";

std::string currencyOf(const kit::Json& row, std::string_view context) {
  return rowText(row, "currency", context);
}

}  // namespace

SubscriptionPaymentSettings SubscriptionPaymentSettings::fromJson(const kit::Json& settings) {
  kit::json::asObject(settings, kSettingsContext);
  SubscriptionPaymentSettings s;
  // The fallbacks 1 here and 7 for the due days repeat the struct's initial values, so change both
  // places together.
  s.commerceRevision = rowOptionalTruncatedInt(settings, "commerce_revision", kSettingsContext).value_or(1);
  s.recipientName = rowOptionalText(settings, "recipient_name", kSettingsContext);
  s.bankAccountNumber = rowOptionalText(settings, "bank_account_number", kSettingsContext);
  s.bankName = rowOptionalText(settings, "bank_name", kSettingsContext);
  s.paymentDueDays = kit::json::optionalInt(settings, "payment_due_days", kSettingsContext).value_or(7);
  return s;
}

// The whole number is checked before the currency, so when both are wrong the amount's error is
// the one thrown.
std::string minorAmountText(const kit::Json& minor, std::string_view currency) {
  const std::int64_t units =
      kit::json::intValue(&minor, kit::json::refuseWith("an amount in minor units is not a whole number"));
  const std::optional<kit::Currency> unit = kit::Currency::tryOf(currency);
  // No default currency is used here, because guessed digits would change the value: 500 JPY is
  // "500", but with two digits it would become 5.00.
  if (!unit) throw kit::FormatError("an amount's currency is not a currency code");
  return kit::intl::formatAmount(kit::Money::ofMinor(units, *unit), "");
}

PaymentLedger paymentLedgerOf(const kit::Json& reply) {
  kit::json::asObject(reply, "payment.read");
  PaymentLedger ledger;
  for (const kit::Json& raw : kit::json::asArray(reply["orders"], "payment.read orders").elements()) {
    PaymentLedgerOrder entry{.order = SubscriptionOrder::fromJson(raw)};
    const kit::Json& adjustments = raw["adjustments"];
    // Anything but a list counts as no adjustments, whereas a provider payments value that is not
    // null has to pass asArray.
    if (adjustments.isArray()) {
      for (const kit::Json& adjustment : adjustments.elements()) {
        kit::json::asObject(adjustment, kAdjustmentContext);
        // The amount takes its digits from the order's currency, which is why the order is parsed
        // first.
        entry.adjustments.emplace_back(rowText(adjustment, "kind", kAdjustmentContext),
                                       minorAmountText(adjustment["amount_minor"], entry.order.currency));
      }
    }
    // Only the presence of a value counts: an empty text sets the flag too, while null or a
    // missing key does not.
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
  // Settings that are not an object stay empty, which a caller can tell apart from settings filled
  // with defaults.
  if (reply["settings"].isObject())
    ledger.settings = SubscriptionPaymentSettings::fromJson(reply["settings"]);
  return ledger;
}

}  // namespace talvaris::platform_admin
