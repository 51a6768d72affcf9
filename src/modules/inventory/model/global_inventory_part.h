// GlobalInventoryPart: one part of the platform's global catalogue, offered to every organization's stock.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris::inventory {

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

// A catalogue part not yet stored: what the operator's part form gives; the backend gives the id and times.
struct NewGlobalInventoryPart {
  std::optional<SupplierId> supplierId;
  std::string catalogNumber;
  std::string name;
  std::optional<std::string> manufacturer;
  std::optional<std::string> description;
  std::optional<std::string> category;
  std::string unit;
};

// The stored part with the form's details: id, archive and creation times kept.
inline GlobalInventoryPart editedGlobalPart(GlobalInventoryPart stored, NewGlobalInventoryPart details) {
  stored.supplierId = std::move(details.supplierId);
  stored.catalogNumber = std::move(details.catalogNumber);
  stored.name = std::move(details.name);
  stored.manufacturer = std::move(details.manufacturer);
  stored.description = std::move(details.description);
  stored.category = std::move(details.category);
  stored.unit = std::move(details.unit);
  return stored;
}

}  // namespace talvaris::inventory
