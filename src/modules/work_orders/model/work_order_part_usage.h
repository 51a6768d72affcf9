// WorkOrderPartUsage: a stock part used on a work order, with the quantity and its unit cost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/money/decimal.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/inventory_ids.h"
#include "src/modules/work_orders/model/work_order_ids.h"

namespace talvaris::work_orders {

struct WorkOrderPartUsage {
  WorkOrderPartUsageId id;
  WorkOrderId workOrderId;
  inventory::PartId partId;
  std::optional<std::string> partName;
  std::int64_t quantity = 0;
  kit::Decimal unitCost;  // in PLN
  std::optional<std::string> notes;

  // Quantity times unit cost, exact; kit::ArgumentError past kit::Decimal's 38 digits.
  kit::Decimal lineCost() const { return kit::Decimal(quantity) * unitCost; }
};

}  // namespace talvaris::work_orders
