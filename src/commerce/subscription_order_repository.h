// Subscription orders and the operator's payment administration: the order value read from the ledger,
// and the repository whose every operation is one commerce command (read the ledger, review, reconcile,
// refund, open a payment proof, set the bank-transfer details).
//
//   talvaris::SubscriptionOrderRepository
//   payments(std::make_shared<talvaris::SupabaseCommerceCommandGateway>(client)); std::string proof =
//   co_await payments.financialProof(order);   // an https address only
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "src/commerce/commerce_ids.h"

namespace talvaris {

class CommerceCommandGateway;

enum class SubscriptionPlan { sandbox, basic, professional, enterprise };

enum class SubscriptionOrderStatus {
  pendingPayment,
  paymentProofReceived,
  approved,
  rejected,
  cancelled,
  expired,
};
const char* subscriptionOrderStatusCode(SubscriptionOrderStatus status);
// The last five codes; any other text, or none, is pendingPayment.
SubscriptionOrderStatus subscriptionOrderStatusFromCode(const std::optional<std::string>& code);

struct SubscriptionOrder {
  std::int64_t commerceRevision = 1;
  std::string paymentMethod = "bank_transfer";
  std::optional<std::string> paymentState{};
  SubscriptionOrderId id;
  std::string orderNumber{};
  std::string currency = "PLN";
  std::optional<std::string> planCodeSnapshot{};
  std::optional<std::string> planNameSnapshot{};
  std::optional<SubscriptionPlan> plan{};
  SubscriptionOrderStatus status = SubscriptionOrderStatus::pendingPayment;
  std::optional<kit::Decimal> grossTotal{};

  // Every key the ledger sends is checked, also those not kept; the first broken one fails the read (a
  // blank id too).
  static SubscriptionOrder fromJson(const kit::Json& order);
  // The name snapshot, else the plan's fixed name, else the code snapshot, else "Plan".
  std::string displayPlanName() const;
};

// The payment-proof address is accepted only as an https URL (on the storage host, where it is opened);
// the kit::FormatError of another is never shown: the screen says the action failed.
inline const char* const kPaymentProofAddressRefused = "payment.proof: the address is not an https address";

class SubscriptionOrderRepository {
 public:
  explicit SubscriptionOrderRepository(std::shared_ptr<CommerceCommandGateway> gateway)
      : gateway_(std::move(gateway)) {}

  // The ledger object (its "orders" hold order objects).
  kit::Future<kit::Json> getFinancialAdministration() const;
  // The reply must be a truth value.
  kit::Future<bool> review(SubscriptionOrderId orderId, bool approve,
                           std::optional<std::int64_t> expectedRevision) const;
  kit::Future<kit::Json> reconcile(SubscriptionOrderId orderId,
                                   std::optional<std::int64_t> expectedRevision) const;
  kit::Future<void> refund(SubscriptionOrder order, SubscriptionPaymentId paymentId) const;
  // The stored proof's address; a reply without a text "url" is kit::FormatError, an address that is
  // not https kit::FormatError kPaymentProofAddressRefused (never opened).
  kit::Future<std::string> financialProof(SubscriptionOrder order) const;
  kit::Future<void> saveSettings(std::string bankAccountNumber, std::string bankName,
                                 std::optional<std::int64_t> expectedRevision, std::int64_t paymentDueDays,
                                 std::string recipientName) const;

 private:
  std::shared_ptr<CommerceCommandGateway> gateway_;
};

}  // namespace talvaris
