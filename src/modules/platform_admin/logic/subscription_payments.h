// The operator's payment ledger as the payments section shows it (read by data/payment_ledger.h): the
// buttons an order offers, the due days a person types, the proof address the section may open, and one
// action followed by a fresh read of the ledger.
//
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
#include "src/commerce/subscription_order_repository.h"
#include "src/modules/platform_admin/data/payment_ledger.h"

namespace talvaris::platform_admin {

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
