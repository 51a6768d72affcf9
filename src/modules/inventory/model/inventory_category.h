// InventoryCategory: an organization's own grouping of stock parts.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris::inventory {

struct InventoryCategory {
  InventoryCategoryId id;
  OrganizationId serviceCompanyId;
  std::string name;
  std::optional<std::string> description;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;
};

// What the category form edits: a new category is stored from it (the backend gives the id), an edit
// takes it over onto the stored one.
struct NewInventoryCategory {
  std::string name;
  std::optional<std::string> description;
};

}  // namespace talvaris::inventory
