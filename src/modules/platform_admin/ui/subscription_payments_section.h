// SubscriptionPaymentsSection: the last part of the operations tab, where the operator settles the
// organizations' plan orders. It reads nothing until the operator verifies with a second factor; every
// action (review, reject, reconcile, refund, open a transfer proof, the bank-transfer settings) asks for
// it again, runs one payment command and reads the whole ledger anew. A failure keeps what was shown and
// shows one error line until the next good read; a new session or acting context drops every result.
//
//   make<SubscriptionPaymentsSection>();
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::platform_admin {

class SubscriptionPaymentsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The bank-transfer settings dialog: "Zapisz" closes it with true and the four values in `result` once
// the due days are a whole number above 0; otherwise it stays open.
struct PaymentSettingsInput {
  std::string recipientName;
  std::string bankAccountNumber;
  std::string bankName;
  std::int64_t paymentDueDays = 7;
};
class PaymentSettingsDialog final : public kit::ui::StatefulWidget {
 public:
  PaymentSettingsDialog(PaymentSettingsInput initial, std::shared_ptr<PaymentSettingsInput> result)
      : initial(std::move(initial)), result(std::move(result)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PaymentSettingsInput initial;
  const std::shared_ptr<PaymentSettingsInput> result;
};

}  // namespace talvaris::platform_admin
