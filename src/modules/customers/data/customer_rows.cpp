// Customer and location rows read strictly.
#include "src/modules/customers/data/customer_rows.h"

#include "src/backend_adapters/postal_address_rows.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::customers {

// Turns backend JSON rows into Customer and CustomerLocation values, and a location back into the
// record that writes send. Both types are built around their typed ids, so those are read first
// and the other columns are filled in after them. The caller's context string goes along with
// every column read.
Customer customerFromRow(const kit::Json& row, std::string_view context) {
  Customer customer{.id = rowId<CustomerId>(row, "id", context),
                    .serviceCompanyId = rowId<OrganizationId>(row, "service_company_id", context)};
  customer.name = rowText(row, "name", context);
  customer.nip = rowOptionalText(row, "nip", context);
  customer.email = rowOptionalText(row, "email", context);
  customer.phone = rowOptionalText(row, "phone", context);
  customer.address = rowOptionalText(row, "address", context);
  customer.updatedAt = rowDateTime(row, "updated_at", context);
  validateDateTime(row, "created_at", context);
  return customer;
}

CustomerLocation customerLocationFromRow(const kit::Json& row, std::string_view context,
                                         bool withAddressComponents) {
  CustomerLocation location{.id = rowId<CustomerLocationId>(row, "id", context),
                            .customerId = rowId<CustomerId>(row, "customer_id", context)};
  location.name = rowText(row, "name", context);
  location.address = rowOptionalText(row, "address", context);
  // When the flag is off the field keeps its default, so a row lacking the column is still
  // accepted. An unset value later becomes null in customerLocationRecord.
  if (withAddressComponents) {
    location.addressComponents = rowPostalAddress(row, "address_components", context);
  }
  location.contactPerson = rowOptionalText(row, "contact_person", context);
  location.contactPhone = rowOptionalText(row, "contact_phone", context);
  location.notes = rowOptionalText(row, "notes", context);
  location.createdAt = rowDateTime(row, "created_at", context);
  location.updatedAt = rowDateTime(row, "updated_at", context);
  return location;
}

kit::Json customerLocationRecord(const CustomerLocation& location) {
  kit::JsonObjectBuilder record;
  // The customer is part of the written record, so an update sends it along with the texts;
  // CustomerLocationController checks it before writing.
  record.set("customer_id", location.customerId.value());
  record.set("name", location.name);
  // An absent text goes out as an explicit null instead of a left-out key, so clearing a field is
  // part of the write.
  record.set("address", textOrNull(location.address));
  record.set("address_components",
             location.addressComponents ? location.addressComponents->toJson() : kit::Json(nullptr));
  record.set("contact_person", textOrNull(location.contactPerson));
  record.set("contact_phone", textOrNull(location.contactPhone));
  record.set("notes", textOrNull(location.notes));
  return record.build();
}

}  // namespace talvaris::customers
