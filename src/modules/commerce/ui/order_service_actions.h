// OrderServiceActions: the two after-sale services of one organization order, asking for an invoice and
// asking for support, each in the shared order dialogs bound to the order's RPCs. A dialog closes by
// itself after a sign-out, a change of user or a switch of the acting context.
//
//   make<OrderServiceActions>(orderId);
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/commerce/commerce_ids.h"

namespace talvaris::commerce {

class OrderServiceActions final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrderServiceActions(SubscriptionOrderId orderId) : orderId(std::move(orderId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SubscriptionOrderId orderId;
};

}  // namespace talvaris::commerce
