// Global catalogue rows read strictly; the written records.
#include "src/modules/inventory/data/catalog_rows.h"

#include "src/backend_adapters/postal_address_rows.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::inventory {

// Turns backend rows into parts and suppliers, and turns those back into the records that writes
// send. The readers take the fields one by one and pass a context along, so an error names the row
// and the column at fault. The records hold only what an operator can edit: id, archive time and
// timestamps stay out, and the repositories deal with them. For parts and suppliers alike, new and
// existing objects share one record builder, so an add and an update normalize text the same way.
GlobalInventoryPart globalInventoryPartFromRow(const kit::Json& row, std::string_view context) {
  GlobalInventoryPart part{.id = rowId<GlobalPartId>(row, "id", context)};
  part.supplierId = rowOptionalId<SupplierId>(row, "supplier_id", context);
  part.catalogNumber = rowText(row, "catalog_number", context);
  part.name = rowText(row, "name", context);
  part.manufacturer = rowOptionalText(row, "manufacturer", context);
  part.description = rowOptionalText(row, "description", context);
  part.category = rowOptionalText(row, "category", context);
  part.unit = rowText(row, "unit", context);
  part.archivedAt = rowOptionalDateTime(row, "archived_at", context);
  part.createdAt = rowDateTime(row, "created_at", context);
  // The part does not keep this time, yet a bad value still fails the row. Suppliers do keep
  // theirs, because their update filters on it.
  validateDateTime(row, "updated_at", context);
  return part;
}

kit::Json globalInventoryPartRecord(const GlobalInventoryPart& part) {
  // A new editable field has to be copied here too. A member left out of this list takes its
  // default, so an update would send null for an optional field and erase the stored value.
  return globalInventoryPartRecord(NewGlobalInventoryPart{.supplierId = part.supplierId,
                                                          .catalogNumber = part.catalogNumber,
                                                          .name = part.name,
                                                          .manufacturer = part.manufacturer,
                                                          .description = part.description,
                                                          .category = part.category,
                                                          .unit = part.unit});
}

kit::Json globalInventoryPartRecord(const NewGlobalInventoryPart& part) {
  kit::JsonObjectBuilder record;
  // The key is always present: null removes the link to a supplier when an existing part is
  // updated.
  record.set("supplier_id", part.supplierId ? kit::Json(part.supplierId->value()) : kit::Json());
  record.set("catalog_number", trimmedText(part.catalogNumber));
  record.set("name", trimmedText(part.name));
  // A blank text such as "  " becomes null, so the column never holds mere spaces.
  record.set("manufacturer", optionalTextForWrite(part.manufacturer));
  record.set("description", optionalTextForWrite(part.description));
  record.set("category", optionalTextForWrite(part.category));
  record.set("unit", trimmedText(part.unit));
  return record.build();
}

Supplier supplierFromRow(const kit::Json& row, std::string_view context) {
  Supplier supplier{.id = rowId<SupplierId>(row, "id", context)};
  supplier.name = rowText(row, "name", context);
  supplier.taxNumber = rowOptionalText(row, "tax_number", context);
  supplier.contactPerson = rowOptionalText(row, "contact_person", context);
  supplier.email = rowOptionalText(row, "email", context);
  supplier.phone = rowOptionalText(row, "phone", context);
  supplier.address = rowOptionalText(row, "address", context);
  supplier.addressComponents = rowPostalAddress(row, "address_components", context);
  supplier.notes = rowOptionalText(row, "notes", context);
  supplier.archivedAt = rowOptionalDateTime(row, "archived_at", context);
  supplier.createdAt = rowDateTime(row, "created_at", context);
  // Must keep its microseconds: the supplier update sends it back as a filter, and a rounded time
  // would match no row.
  supplier.updatedAt = rowDateTime(row, "updated_at", context);
  return supplier;
}

namespace {

// Works for any type with these members, so a field added here reaches both adds and updates.
template <class AnySupplier>
kit::Json supplierFields(const AnySupplier& supplier) {
  kit::JsonObjectBuilder record;
  record.set("name", trimmedText(supplier.name));
  record.set("tax_number", optionalTextForWrite(supplier.taxNumber));
  record.set("contact_person", optionalTextForWrite(supplier.contactPerson));
  record.set("email", optionalTextForWrite(supplier.email));
  record.set("phone", optionalTextForWrite(supplier.phone));
  record.set("address", optionalTextForWrite(supplier.address));
  // The structured address is replaced as a whole; without one, null clears what was stored.
  record.set("address_components",
             supplier.addressComponents ? supplier.addressComponents->toJson() : kit::Json(nullptr));
  record.set("notes", optionalTextForWrite(supplier.notes));
  return record.build();
}

}  // namespace

// The template is local to this file, so these two overloads are how other files reach it.
kit::Json supplierRecord(const Supplier& supplier) {
  return supplierFields(supplier);
}

kit::Json supplierRecord(const NewSupplier& supplier) {
  return supplierFields(supplier);
}

}  // namespace talvaris::inventory
