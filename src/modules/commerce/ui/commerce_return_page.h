// CommerceReturnPage: where a buyer lands after the payment provider's checkout. It reads the order's
// receipt and says where the payment stands; only a receipt the backend reports "approved" refreshes the
// organization's access, once per session, organization context and order, and offers to open the
// organization to its owner. A failed read offers the order's invoice and support services.
//
//   make<CommerceReturnPage>(orderId, [](const std::string& organizationId) { open(organizationId); });
#pragma once

#include <functional>
#include <set>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::commerce {

class CommerceReturnPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  CommerceReturnPage(std::string order,
                     std::function<void(const std::string& organizationId)> onOpenOrganization)
      : order(std::move(order)), onOpenOrganization(std::move(onOpenOrganization)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string order;  // the address's `order`, empty when absent
  const std::function<void(const std::string&)> onOpenOrganization;
};

}  // namespace talvaris::commerce
