// The inventory's rows as the backend sends them, for the stores', controllers' and sections' tests: the
// columns a test varies are named, the rest hold a plain part, supplier, category or stock movement.
//
//   kit::Json row = talvaris::inventory::testing::partRowJson({.id = "p-1", .name = "Filtr"});
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris::inventory::testing {

// Turns small structs into JSON objects with the backend's column names, so a test names just the
// columns it cares about. Each struct has a converter that writes the full set of keys: struct
// fields where there are some, and null, kRowStamp or another fixed value elsewhere. Columns typed
// kit::Json can hold null or a value of another type, which lets a test send a row that a reader
// should refuse.
inline constexpr const char* kRowStamp = "2026-01-01T00:00:00Z";

// The id has no default, so a test that leaves it out sends an empty one. Designated initializers
// must follow the order of the fields here.
struct PartRow {
  std::string id;
  std::string organization = "o1";
  std::string name = "Filtr";
  kit::Json globalPartId = nullptr;
  std::string sku;  // "SKU-<id>" when empty
  std::string manufacturer = "Bosch";
  kit::Json categoryId = nullptr;
  std::string unit = "szt.";
  // The default stock of 4 is above the minimum of 1, so a plain part is not low in stock.
  kit::Json currentStock = 4;
  kit::Json minimumStock = 1;
  kit::Json purchasePrice = 10;
  // A fraction beside the whole number above, so a default row carries both forms of JSON number.
  kit::Json sellingPrice = 12.5;
  kit::Json barcode = nullptr;
  // Can be set apart from created_at, which stays kRowStamp in every row; that suits tests of
  // updates that compare versions.
  std::string updatedAt = kRowStamp;
  kit::Json archivedAt = nullptr;
};

// An empty sku is replaced by one made from the id: "p-1" gives "SKU-p-1", so parts with different
// ids also differ in sku. An empty sku therefore can't be sent through this function.
inline kit::Json partRowJson(const PartRow& part) {
  return kit::Json{{"id", part.id},
                   {"service_company_id", part.organization},
                   {"global_part_id", part.globalPartId},
                   {"catalog_category_snapshot", nullptr},
                   {"name", part.name},
                   {"sku", part.sku.empty() ? "SKU-" + part.id : part.sku},
                   {"manufacturer", part.manufacturer},
                   {"category_id", part.categoryId},
                   {"global_supplier_id", nullptr},
                   {"supplier_id", nullptr},
                   {"unit", part.unit},
                   {"current_stock", part.currentStock},
                   {"minimum_stock", part.minimumStock},
                   {"purchase_price", part.purchasePrice},
                   {"selling_price", part.sellingPrice},
                   {"storage_location", nullptr},
                   {"barcode", part.barcode},
                   {"qr_code", nullptr},
                   {"description", nullptr},
                   {"created_at", kRowStamp},
                   {"updated_at", part.updatedAt},
                   {"archived_at", part.archivedAt}};
}

// Only id lacks a default; the optional details start as null, so a plain row is a supplier with
// nothing but a name.
struct SupplierRow {
  std::string id;
  std::string name = "Hurtownia Techmet";
  kit::Json taxNumber = nullptr;
  kit::Json contactPerson = nullptr;
  kit::Json email = nullptr;
  kit::Json phone = nullptr;
  kit::Json archivedAt = nullptr;
  std::string updatedAt = kRowStamp;
};

inline kit::Json supplierRowJson(const SupplierRow& supplier) {
  return kit::Json{{"id", supplier.id},
                   {"name", supplier.name},
                   {"tax_number", supplier.taxNumber},
                   {"contact_person", supplier.contactPerson},
                   {"email", supplier.email},
                   {"phone", supplier.phone},
                   {"address", nullptr},
                   {"address_components", nullptr},
                   {"notes", nullptr},
                   {"archived_at", supplier.archivedAt},
                   {"created_at", kRowStamp},
                   {"updated_at", supplier.updatedAt}};
}

struct CategoryRow {
  std::string id;
  std::string organization = "o1";
  // Has no default, unlike the other rows' names: left out, the column is an empty string.
  std::string name;
  std::string updatedAt = kRowStamp;
};

inline kit::Json categoryRowJson(const CategoryRow& category) {
  return kit::Json{{"id", category.id},       {"service_company_id", category.organization},
                   {"name", category.name},   {"description", nullptr},
                   {"created_at", kRowStamp}, {"updated_at", category.updatedAt},
                   {"archived_at", nullptr}};
}

struct MovementRow {
  std::string id;
  std::string type = "receipt";
  // A signed change of stock, so a row for an issue needs a negative number along with its type.
  kit::Json quantity = 5;
  kit::Json supplierName = nullptr;  // supplier_name_snapshot
};

// The part is fixed to "p-1", so a test that joins movements to parts needs a part row with that
// id. Both supplier ids are null, which leaves supplierName as the one trace of a supplier.
inline kit::Json movementRowJson(const MovementRow& movement) {
  return kit::Json{{"id", movement.id},
                   {"part_id", "p-1"},
                   {"type", movement.type},
                   {"quantity_change", movement.quantity},
                   {"unit_cost", nullptr},
                   {"global_supplier_id", nullptr},
                   {"supplier_name_snapshot", movement.supplierName},
                   {"reference_number", nullptr},
                   {"notes", nullptr},
                   {"supplier_id", nullptr},
                   {"work_order_id", nullptr},
                   {"created_at", kRowStamp}};
}

}  // namespace talvaris::inventory::testing
