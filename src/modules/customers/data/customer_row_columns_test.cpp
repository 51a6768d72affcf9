// The customer and customer location row readers refuse a row without one of their required columns, and a
// null in place of a required value: one table per reader, one row per column, never read as a default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/modules/customers/data/customer_rows.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::customer_row_columns_test {
namespace {

using kit::Json;
using testing::expectColumnsRequired;
using testing::kRowContext;

TEST(RowRequiredColumns, Customer) {
  expectColumnsRequired(Json{{"id", "c-1"},
                             {"service_company_id", "o1"},
                             {"name", "Mleczarnia"},
                             {"nip", nullptr},
                             {"email", nullptr},
                             {"phone", nullptr},
                             {"address", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"},
                             {"updated_at", "2026-01-02T00:00:00Z"}},
                        {"id", "service_company_id", "name", "created_at", "updated_at"},
                        [](const Json& row) { customerFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, CustomerLocation) {
  const Json row{{"id", "l-1"},
                 {"customer_id", "c-1"},
                 {"name", "Hala"},
                 {"address", nullptr},
                 {"address_components", nullptr},
                 {"contact_person", nullptr},
                 {"contact_phone", nullptr},
                 {"notes", nullptr},
                 {"created_at", "2026-01-01T00:00:00Z"},
                 {"updated_at", "2026-01-02T00:00:00Z"}};
  const std::vector<const char*> columns{"id", "customer_id", "name", "created_at", "updated_at"};
  for (bool withAddressComponents : {true, false}) {
    SCOPED_TRACE(withAddressComponents ? "organization" : "portal");
    expectColumnsRequired(row, columns, [withAddressComponents](const Json& r) {
      customerLocationFromRow(r, kRowContext, withAddressComponents);
    });
  }
}

// The site's own id and its customer's are checked where the row enters: trimmed, and a blank one refused.
TEST(RowIdColumns, CustomerLocation) {
  const Json row{{"id", " l-1 "},
                 {"customer_id", "c-1\t"},
                 {"name", "Hala"},
                 {"created_at", "2026-01-01T00:00:00Z"},
                 {"updated_at", "2026-01-02T00:00:00Z"}};
  const CustomerLocation read = customerLocationFromRow(row, kRowContext, false);
  EXPECT_EQ(read.id, "l-1");
  EXPECT_EQ(read.customerId, "c-1");
  for (const char* column : {"id", "customer_id"}) {
    for (const char* blank : {"", "  "}) {
      SCOPED_TRACE(std::string(column) + " = '" + blank + "'");
      const Json changed = kit::JsonObjectBuilder(row).set(column, blank).build();
      EXPECT_THROW(customerLocationFromRow(changed, kRowContext, false), kit::FormatError);
    }
  }
}

}  // namespace
}  // namespace talvaris::customer_row_columns_test
