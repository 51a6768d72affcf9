// GlobalInventoryPart: one part of the platform's global catalogue, offered to every organization's stock.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris {

struct GlobalInventoryPart {
  GlobalPartId id;
  std::optional<SupplierId> supplierId;  // a global supplier
  std::string catalogNumber;
  std::string name;
  std::optional<std::string> manufacturer;
  std::optional<std::string> description;
  std::optional<std::string> category;  // a free-text category, not an inventory category
  std::string unit;
  std::optional<kit::DateTime> archivedAt;
  kit::DateTime createdAt;
};

}  // namespace talvaris
