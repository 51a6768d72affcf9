// Global catalogue rows read strictly; the written records.
#include "src/repositories/catalog_rows.h"

#include "src/repositories/postal_address_rows.h"
#include "src/repositories/row_reader.h"
#include "src/shared/values/postal_address.h"

namespace talvaris {

// Parts and suppliers each have a pair of free functions here: one builds the struct from a
// backend row, column by column, the other builds the JSON object that is written back. They share
// no state, and every read passes the caller's context on to the row readers. The two directions
// are not mirror images: id, archived_at and the timestamps are read but never put into a record.
// A new writable column therefore has to be added to both functions of its pair.
GlobalInventoryPart globalInventoryPartFromRow(const kit::Json& row, std::string_view context) {
  GlobalInventoryPart part;
  part.id = rowText(row, "id", context);
  part.supplierId = rowOptionalText(row, "supplier_id", context);
  part.catalogNumber = rowText(row, "catalog_number", context);
  part.name = rowText(row, "name", context);
  part.manufacturer = rowOptionalText(row, "manufacturer", context);
  part.description = rowOptionalText(row, "description", context);
  part.category = rowOptionalText(row, "category", context);
  part.unit = rowText(row, "unit", context);
  part.archivedAt = rowOptionalDateTime(row, "archived_at", context);
  part.createdAt = rowDateTime(row, "created_at", context);
  // The part has no field for updated_at, so the value is dropped, yet a row that breaks this
  // column still fails the read.
  validateDateTime(row, "updated_at", context);
  return part;
}

kit::Json globalInventoryPartRecord(const GlobalInventoryPart& part) {
  kit::Json record = kit::Json::object();
  record["supplier_id"] = textOrNull(part.supplierId);
  record["catalog_number"] = trimmedText(part.catalogNumber);
  record["name"] = trimmedText(part.name);
  record["manufacturer"] = optionalTextForWrite(part.manufacturer);
  record["description"] = optionalTextForWrite(part.description);
  record["category"] = optionalTextForWrite(part.category);
  record["unit"] = trimmedText(part.unit);
  return record;
}

Supplier supplierFromRow(const kit::Json& row, std::string_view context) {
  Supplier supplier;
  supplier.id = rowText(row, "id", context);
  supplier.name = rowText(row, "name", context);
  supplier.taxNumber = rowOptionalText(row, "tax_number", context);
  supplier.contactPerson = rowOptionalText(row, "contact_person", context);
  supplier.email = rowOptionalText(row, "email", context);
  supplier.phone = rowOptionalText(row, "phone", context);
  supplier.address = rowOptionalText(row, "address", context);
  // The free-text address and the structured one are read independently; neither is derived from
  // the other, so a supplier may have one without the other.
  supplier.addressComponents = rowPostalAddress(row, "address_components", context);
  supplier.notes = rowOptionalText(row, "notes", context);
  supplier.archivedAt = rowOptionalDateTime(row, "archived_at", context);
  supplier.createdAt = rowDateTime(row, "created_at", context);
  supplier.updatedAt = rowDateTime(row, "updated_at", context);
  return supplier;
}

kit::Json supplierRecord(const Supplier& supplier) {
  kit::Json record = kit::Json::object();
  record["name"] = trimmedText(supplier.name);
  record["tax_number"] = optionalTextForWrite(supplier.taxNumber);
  record["contact_person"] = optionalTextForWrite(supplier.contactPerson);
  record["email"] = optionalTextForWrite(supplier.email);
  record["phone"] = optionalTextForWrite(supplier.phone);
  record["address"] = optionalTextForWrite(supplier.address);
  // The key is set in both cases: a supplier without structured address sends an explicit null,
  // not a record that lacks the column.
  record["address_components"] =
      supplier.addressComponents ? supplier.addressComponents->toJson() : kit::Json(nullptr);
  record["notes"] = optionalTextForWrite(supplier.notes);
  return record;
}

}  // namespace talvaris
