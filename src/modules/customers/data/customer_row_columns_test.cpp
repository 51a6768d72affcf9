// The customer and customer location row readers refuse a row without one of their required columns, and a
// null in place of a required value: one table per reader, one row per column, never read as a default.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace talvaris::customer_row_columns_test
