// InventoryCategory: an organization's own grouping of stock parts.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris {

struct InventoryCategory {
  InventoryCategoryId id;
  std::string serviceCompanyId;
  std::string name;
  std::optional<std::string> description;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;
};

}  // namespace talvaris
