// Customers and customer locations from backend rows, and the location record that writes send.
//
//   talvaris::customers::Customer c = talvaris::customers::customerFromRow(row, "customers[0]");
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_location.h"

namespace talvaris::customers {

// "created_at" is validated, not kept.
Customer customerFromRow(const kit::Json& row, std::string_view context);

// The portal's location rows carry no structured address: withAddressComponents false ignores the column.
CustomerLocation customerLocationFromRow(const kit::Json& row, std::string_view context,
                                         bool withAddressComponents = true);

// Exactly the seven written keys, values as the location holds them; never the id or the timestamps.
kit::Json customerLocationRecord(const CustomerLocation& location);

}  // namespace talvaris::customers
