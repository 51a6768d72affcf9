// WorkOrderReport: the completion report of a work order: what was done, the labour and the costs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/work_orders/model/work_order_ids.h"

namespace talvaris::work_orders {

struct WorkOrderReport {
  std::optional<WorkOrderReportId> id;  // none for a report not stored yet
  WorkOrderId workOrderId;
  std::string summary;
  std::string actionsPerformed;
  std::optional<std::string> recommendations;
  std::int64_t laborMinutes = 0;
  kit::Decimal laborCost;  // in PLN, as many digits as stored
  kit::Decimal manualMaterialCost;
  kit::Decimal additionalCost;
  kit::DateTime createdAt;
};

}  // namespace talvaris::work_orders
