// StockMovement: one change of a part's stock (opening balance, receipt, issue, adjustment).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris::inventory {

// Stored as "opening_balance", "receipt", "issue", "adjustment".
enum class StockMovementType { openingBalance, receipt, issue, adjustment };

struct StockMovement {
  StockMovementId id;
  PartId partId;
  StockMovementType type = StockMovementType::receipt;
  std::int64_t quantityChange = 0;  // negative for stock that leaves
  std::optional<kit::Decimal> unitCost;
  std::optional<SupplierId> globalSupplierId;
  std::optional<std::string> supplierNameSnapshot;
  std::optional<std::string> referenceNumber;
  std::optional<std::string> notes;
  kit::DateTime createdAt;
};

}  // namespace talvaris::inventory
