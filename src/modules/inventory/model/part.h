// Part: one stock part of an organization's inventory; stock changes only through stock movements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/modules/inventory/model/inventory_ids.h"

namespace talvaris {

struct Part {
  PartId id;
  std::string serviceCompanyId;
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
  Part copyWith(std::string serviceCompanyIdValue) const {
    Part copy = *this;
    copy.serviceCompanyId = std::move(serviceCompanyIdValue);
    return copy;
  }
};

}  // namespace talvaris
