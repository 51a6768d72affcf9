// The customer and customer location row readers refuse a row without one of their required columns, and a
// null in place of a required value: one table per reader, one row per column, never read as a default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/modules/customers/data/customer_rows.h"
#include "src/modules/customers/testing/customer_row_json.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::customers::customer_row_columns_test {
namespace {

using kit::Json;
using talvaris::testing::expectColumnsRequired;
using talvaris::testing::kRowContext;

TEST(RowRequiredColumns, Customer) {
  expectColumnsRequired(
      testing::customerRowJson({.id = "c-1", .updatedAt = "2026-01-02T00:00:00Z", .archivedColumn = false}),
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

// Ids are checked where the row enters: trimmed, and a blank one refused with its column named.
TEST(RowIdColumns, CustomerAndCustomerLocation) {
  struct Case {
    const char* name;
    Json row;
    std::vector<const char*> columns;
    std::vector<std::string> trimmed;
    std::function<std::vector<std::string>(const Json&)> read;
  };
  const std::vector<Case> cases{
      {"customer",
       Json{{"id", " c-1 "},
            {"service_company_id", "o1\t"},
            {"name", "Mleczarnia"},
            {"created_at", "2026-01-01T00:00:00Z"},
            {"updated_at", "2026-01-02T00:00:00Z"}},
       {"id", "service_company_id"},
       {"c-1", "o1"},
       [](const Json& r) {
         const Customer c = customerFromRow(r, kRowContext);
         return std::vector<std::string>{c.id.value(), c.serviceCompanyId.value()};
       }},
      {"customer location",
       Json{{"id", " l-1 "},
            {"customer_id", "c-1\t"},
            {"name", "Hala"},
            {"created_at", "2026-01-01T00:00:00Z"},
            {"updated_at", "2026-01-02T00:00:00Z"}},
       {"id", "customer_id"},
       {"l-1", "c-1"},
       [](const Json& r) {
         const CustomerLocation l = customerLocationFromRow(r, kRowContext, false);
         return std::vector<std::string>{l.id.value(), l.customerId.value()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(c.row), c.trimmed);
    for (const char* column : c.columns) {
      for (const char* blank : {"", "  "}) {
        SCOPED_TRACE(std::string(column) + " = '" + blank + "'");
        const Json changed = kit::JsonObjectBuilder(c.row).set(column, blank).build();
        try {
          c.read(changed);
          ADD_FAILURE() << "a blank id was read";
        } catch (const kit::FormatError& error) {
          EXPECT_NE(std::string(error.what()).find(std::string(column) + " must not be blank"),
                    std::string::npos)
              << error.what();
        }
      }
    }
  }
}

}  // namespace
}  // namespace talvaris::customers::customer_row_columns_test
