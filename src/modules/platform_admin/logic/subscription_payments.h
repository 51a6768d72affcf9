// The operator's payment ledger as the payments section shows it: the strict read of the ledger reply
// (every order, its adjustments, stored proof and provider payments, the bank-transfer settings), the
// buttons an order offers, the due days a person types, the proof address the section may open, and one
// action followed by a fresh read of the ledger.
//
//   PaymentLedger ledger = paymentLedgerOf(reply);   // kit::FormatError for any broken part
//   paymentOrderActions(ledger.orders[0]);           // {proof, review, reject}
//   std::optional<PaymentLedger> read = co_await runPaymentAction(repository, refundAction);  // none: failed
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/commerce/subscription_order_repository.h"

namespace talvaris::platform_admin {

struct SubscriptionPaymentSettings {
  std::int64_t commerceRevision = 1;
  std::optional<std::string> recipientName{};
  std::optional<std::string> bankAccountNumber{};
  std::optional<std::string> bankName{};
  std::int64_t paymentDueDays = 7;

  // kit::FormatError for a value of the wrong type (a text where a number is expected).
  static SubscriptionPaymentSettings fromJson(const kit::Json& settings);
};

struct ProviderPayment {
  SubscriptionPaymentId id;
  std::string amountText;  // the minor units with the currency's digits: 1999 PLN "19.99"
  std::string currency;
  std::string state;
};

struct PaymentLedgerOrder {
  SubscriptionOrder order;
  std::vector<std::pair<std::string, std::string>> adjustments{};  // kind, amount with the order's digits
  bool proofStored = false;
  std::vector<ProviderPayment> providerPayments{};
};

struct PaymentLedger {
  std::vector<PaymentLedgerOrder> orders{};
  std::optional<SubscriptionPaymentSettings> settings{};  // none when the reply holds no map there
};

// The whole reply, read at once so that a broken one never replaces what is shown: kit::FormatError when
// `orders` is not a list of readable orders or `settings` has wrong types.
PaymentLedger paymentLedgerOf(const kit::Json& reply);

// An amount in minor units with its currency's fraction digits: 1999 PLN "19.99", 500 JPY "500".
// kit::FormatError for a value that is not a whole number or a currency code that is not one.
std::string minorAmountText(const kit::Json& minor, std::string_view currency);

enum class PaymentOrderAction { proof, review, reject, reconcile };
// The buttons of an order card before its refund buttons, in their order.
std::vector<PaymentOrderAction> paymentOrderActions(const PaymentLedgerOrder& order);

// The due days as typed: a whole number above 0, else none.
std::optional<std::int64_t> paymentDueDaysOf(std::string_view typed);

// True only for an https address whose host is `storageHost` (compared without case); its own port, a
// user part or another host is refused.
bool isProofAddressOn(std::string_view address, std::string_view storageHost);

// Runs `action`, then reads the ledger again: the new ledger, or none when either failed (a failed action
// is not followed by a read) or the reply cannot be read whole.
kit::Future<std::optional<PaymentLedger>> runPaymentAction(
    std::shared_ptr<const SubscriptionOrderRepository> repository,
    std::function<kit::Future<void>(std::shared_ptr<const SubscriptionOrderRepository>)> action);

}  // namespace talvaris::platform_admin
