// CommerceReturnPage: where a buyer lands after the payment provider's checkout. It reads the order's
// receipt and says where the payment stands; only a receipt the backend reports "approved" refreshes the
// organization's access, once per session, organization context and order, and offers to open the
// organization to its owner. A failed read offers the order's invoice and support services; an address
// without an order reads nothing and says the data could not be loaded.
//
//   make<CommerceReturnPage>(SubscriptionOrderId::from(query), [](const OrganizationId& id) { open(id); });
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "kit/ui/consumer.h"
#include "src/commerce/commerce_ids.h"
#include "src/core/ids.h"

namespace talvaris::commerce {

class CommerceReturnPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  CommerceReturnPage(std::optional<SubscriptionOrderId> order,
                     std::function<void(const OrganizationId& organizationId)> onOpenOrganization)
      : order(std::move(order)), onOpenOrganization(std::move(onOpenOrganization)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<SubscriptionOrderId> order;  // the address's `order`, none when absent or blank
  const std::function<void(const OrganizationId&)> onOpenOrganization;
};

}  // namespace talvaris::commerce
