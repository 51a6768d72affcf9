// StockMovementRepository: an organization's stock movements through the RPC
// get_inventory_stock_movements_for_organization, in reply order.
//
//   talvaris::inventory::StockMovementRepository movements(client);
//   auto all = co_await movements.getForOrganization("org-1");
//   bool any = co_await movements.hasMovementForPart("part-1", "org-1");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/stock_movement.h"

namespace kit::backend {
class Client;
}

namespace talvaris::inventory {

// A blank organization id fails before any call; a refused RPC becomes the StateError "Nie udało się
// pobrać ruchów magazynowych. Spróbuj ponownie.".
class StockMovementRepository {
 public:
  explicit StockMovementRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<std::vector<StockMovement>> getForOrganization(OrganizationId organizationId) const;
  // Whether the organization's table `inventory_stock_movements` holds a movement of the part: one read of
  // at most one id. Backend failures pass through.
  kit::Future<bool> hasMovementForPart(PartId partId, OrganizationId organizationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::inventory
