// Part: one stock part of an organization's inventory; stock changes only through stock movements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris::inventory {

// A part not yet stored: what the part form edits. The backend gives it its id; the stock starts at 0.
struct NewPart {
  std::optional<GlobalPartId> globalPartId;  // the global catalogue part it is taken from
  std::optional<std::string> catalogCategorySnapshot;
  std::string name;
  std::string sku;
  std::string manufacturer;
  std::optional<InventoryCategoryId> categoryId;
  std::optional<SupplierId> globalSupplierId;
  std::optional<std::string> supplierId;
  std::string unit;
  std::int64_t minimumStock = 0;
  kit::Decimal purchasePrice;  // in PLN
  kit::Decimal sellingPrice;
  std::optional<std::string> storageLocation;
  std::optional<std::string> barcode;
  std::optional<std::string> qrCode;
  std::optional<std::string> description;
};

struct Part {
  PartId id;
  OrganizationId serviceCompanyId;
  std::optional<GlobalPartId> globalPartId;  // the global catalogue part it was taken from
  std::optional<std::string> catalogCategorySnapshot;
  std::string name;
  std::string sku;
  std::string manufacturer;
  std::optional<InventoryCategoryId> categoryId;
  std::optional<SupplierId> globalSupplierId;
  std::optional<std::string> supplierId;
  std::string unit;
  std::int64_t currentStock = 0;
  std::int64_t minimumStock = 0;
  kit::Decimal purchasePrice;  // in PLN, as many digits as stored
  kit::Decimal sellingPrice;
  std::optional<std::string> storageLocation;
  std::optional<std::string> barcode;
  std::optional<std::string> qrCode;
  std::optional<std::string> description;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;

  // A copy with another organization id, every other field unchanged.
  Part copyWith(OrganizationId serviceCompanyIdValue) const {
    Part copy = *this;
    copy.serviceCompanyId = std::move(serviceCompanyIdValue);
    return copy;
  }
};

// The part with the form's values taken over: id, organization, stock and times kept.
inline Part withPartValues(Part part, NewPart values) {
  part.globalPartId = std::move(values.globalPartId);
  part.catalogCategorySnapshot = std::move(values.catalogCategorySnapshot);
  part.name = std::move(values.name);
  part.sku = std::move(values.sku);
  part.manufacturer = std::move(values.manufacturer);
  part.categoryId = std::move(values.categoryId);
  part.globalSupplierId = std::move(values.globalSupplierId);
  part.supplierId = std::move(values.supplierId);
  part.unit = std::move(values.unit);
  part.minimumStock = values.minimumStock;
  part.purchasePrice = values.purchasePrice;
  part.sellingPrice = values.sellingPrice;
  part.storageLocation = std::move(values.storageLocation);
  part.barcode = std::move(values.barcode);
  part.qrCode = std::move(values.qrCode);
  part.description = std::move(values.description);
  return part;
}

}  // namespace talvaris::inventory
