// The operator's payment ledger read strictly from the financial administration reply: every order, its
// adjustments, stored proof and provider payments with their amounts, and the bank-transfer settings.
//
//   PaymentLedger ledger = paymentLedgerOf(reply);   // kit::FormatError for any broken part
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

}  // namespace talvaris::platform_admin
