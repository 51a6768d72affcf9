// Inventory rows read strictly; the part records.
#include "src/modules/inventory/data/inventory_rows.h"

#include "kit/core/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/read_failure.h"

namespace talvaris::inventory {
namespace {

// Turns backend rows into parts, categories and stock movements, and turns parts back into records
// to write. The readers take one column at a time through the shared row helpers, passing the
// context along for the message, and a refused column ends the read, so a half-filled value never
// gets out. Both part records are filled by writePartFields, and the insert adds the organization
// and a zero stock. The table here ties the backend's movement type texts to StockMovementType,
// and stockMovementFromRow refuses a text outside it.
constexpr kit::json::WireName<StockMovementType> kStockMovementTypeWire[] = {
    {"opening_balance", StockMovementType::openingBalance},
    {"receipt", StockMovementType::receipt},
    {"issue", StockMovementType::issue},
    {"adjustment", StockMovementType::adjustment}};

// Serves NewPart and Part alike, since both have the members named here. Whatever is set here goes
// into updates as well as inserts, so a column that an edit must not touch, such as current_stock,
// has to stay out.
template <class AnyPart>
void writePartFields(kit::JsonObjectBuilder& record, const AnyPart& part) {
  // A missing id is written as an explicit null, not left out, so the record also says that a link
  // was removed.
  record.set("global_part_id", part.globalPartId ? kit::Json(part.globalPartId->value()) : kit::Json());
  record.set("global_supplier_id",
             part.globalSupplierId ? kit::Json(part.globalSupplierId->value()) : kit::Json());
  record.set("category_id", part.categoryId ? kit::Json(part.categoryId->value()) : kit::Json());
  // supplierId is plain text, apart from the typed globalSupplierId above, and each has its own
  // column.
  record.set("supplier_id", textOrNull(part.supplierId));
  record.set("catalog_category_snapshot", optionalTextForWrite(part.catalogCategorySnapshot));
  record.set("name", trimmedText(part.name));
  record.set("sku", trimmedText(part.sku));
  record.set("manufacturer", trimmedText(part.manufacturer));
  record.set("unit", trimmedText(part.unit));
  record.set("minimum_stock", part.minimumStock);
  // Prices are kit::Decimal and need decimalNumber to become JSON, while minimum_stock goes in as
  // it is.
  record.set("purchase_price", kit::json::decimalNumber(part.purchasePrice));
  record.set("selling_price", kit::json::decimalNumber(part.sellingPrice));
  record.set("storage_location", optionalTextForWrite(part.storageLocation));
  record.set("barcode", optionalTextForWrite(part.barcode));
  record.set("qr_code", optionalTextForWrite(part.qrCode));
  record.set("description", optionalTextForWrite(part.description));
}

}  // namespace

// The order of members decides which problem is reported: a row with a blank id and a blank
// category_id fails on id. Moving a member changes that, and it must also match the declaration
// order in Part.
Part partFromRow(const kit::Json& row, std::string_view context) {
  // Each member is made where it stays, in column order (a braced list reads left to right).
  return Part{
      .id = rowId<PartId>(row, "id", context),
      .serviceCompanyId = rowId<OrganizationId>(row, "service_company_id", context),
      .globalPartId = rowOptionalId<GlobalPartId>(row, "global_part_id", context),
      .catalogCategorySnapshot = rowOptionalText(row, "catalog_category_snapshot", context),
      .name = rowText(row, "name", context),
      .sku = rowText(row, "sku", context),
      .manufacturer = rowText(row, "manufacturer", context),
      .categoryId = rowOptionalId<InventoryCategoryId>(row, "category_id", context),
      .globalSupplierId = rowOptionalId<SupplierId>(row, "global_supplier_id", context),
      .supplierId = rowOptionalText(row, "supplier_id", context),
      .unit = rowText(row, "unit", context),
      .currentStock = rowIntOr(row, "current_stock", context, 0),
      .minimumStock = rowIntOr(row, "minimum_stock", context, 0),
      .purchasePrice = rowDecimalOr(row, "purchase_price", context, kit::Decimal()),
      .sellingPrice = rowDecimalOr(row, "selling_price", context, kit::Decimal()),
      .storageLocation = rowOptionalText(row, "storage_location", context),
      .barcode = rowOptionalText(row, "barcode", context),
      .qrCode = rowOptionalText(row, "qr_code", context),
      .description = rowOptionalText(row, "description", context),
      .createdAt = rowDateTime(row, "created_at", context),
      .updatedAt = rowDateTime(row, "updated_at", context),
  };
}

kit::Json partInsertRecord(const NewPart& part, const OrganizationId& organizationId) {
  kit::JsonObjectBuilder record;
  record.set("service_company_id", organizationId.value());
  writePartFields(record, part);
  // Set here and not in the shared fields, so saving an edited part cannot overwrite its count.
  record.set("current_stock", 0);
  return record.build();
}

// The record does not say which part it is for: id, organization and updatedAt are all left out,
// so the caller has to pick the row itself.
kit::Json partUpdateRecord(const Part& part) {
  kit::JsonObjectBuilder record;
  writePartFields(record, part);
  return record.build();
}

InventoryCategory inventoryCategoryFromRow(const kit::Json& row, std::string_view context) {
  // Both ids are read before the other columns, so a row with a blank organization and no name
  // fails on the organization.
  InventoryCategory category{.id = rowId<InventoryCategoryId>(row, "id", context),
                             .serviceCompanyId = rowId<OrganizationId>(row, "service_company_id", context)};
  category.name = rowText(row, "name", context);
  category.description = rowOptionalText(row, "description", context);
  category.createdAt = rowDateTime(row, "created_at", context);
  category.updatedAt = rowDateTime(row, "updated_at", context);
  return category;
}

StockMovement stockMovementFromRow(const kit::Json& row, std::string_view context) {
  StockMovement movement{.id = rowId<StockMovementId>(row, "id", context),
                         .partId = rowId<PartId>(row, "part_id", context)};
  // The text is required first and looked up second: "receipt" gives StockMovementType::receipt,
  // and an unlisted text gives no value.
  std::optional<StockMovementType> type = findWire(kStockMovementTypeWire, rowText(row, "type", context));
  // Must come before the dereference below. The failure carries a fixed key instead of the row's
  // context.
  if (!type) throw ReadFailure("movementTypeUnsupported");
  movement.type = *type;
  // Unlike a part's stock, the change has no fallback to 0, so a movement without it is refused.
  movement.quantityChange = rowWholeNumber(row, "quantity_change", context);
  movement.unitCost = rowOptionalDecimal(row, "unit_cost", context);
  movement.globalSupplierId = rowOptionalId<SupplierId>(row, "global_supplier_id", context);
  movement.supplierNameSnapshot = rowOptionalText(row, "supplier_name_snapshot", context);
  movement.referenceNumber = rowOptionalText(row, "reference_number", context);
  movement.notes = rowOptionalText(row, "notes", context);
  movement.createdAt = rowDateTime(row, "created_at", context);
  // Called only for the failure on a bad value; nothing is stored in the movement. They run last,
  // so a problem in an earlier column is reported first.
  validateNullableText(row, "supplier_id", context);
  validateNullableText(row, "work_order_id", context);
  return movement;
}

}  // namespace talvaris::inventory
