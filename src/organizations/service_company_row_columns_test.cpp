// The service company and recruitment application row readers refuse a row without one of their required
// columns, and a null in place of a required value: one row per column, never read as a default.
#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/organizations/service_company_rows.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::service_company_row_columns_test {
namespace {

using kit::Json;
using testing::expectColumnsRequired;
using testing::kRowContext;

TEST(RowRequiredColumns, ServiceCompany) {
  expectColumnsRequired(Json{{"id", "o-1"},
                             {"name", "Serwis Chłodniczy"},
                             {"tax_number", nullptr},
                             {"email", nullptr},
                             {"phone", nullptr},
                             {"status", "active"},
                             {"is_demo", false},
                             {"demo_seeded_at", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"},
                             {"updated_at", "2026-01-02T00:00:00Z"}},
                        {"id", "name", "created_at", "updated_at"},
                        [](const Json& row) { serviceCompanyFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, RecruitmentApplication) {
  expectColumnsRequired(Json{{"id", "a-1"},
                             {"company_name", "Serwis Chłodniczy"},
                             {"contact_name", "Ala Nowak"},
                             {"contact_email", "ala@example.com"},
                             {"contact_phone", nullptr},
                             {"business_description", nullptr},
                             {"industry", nullptr},
                             {"approximate_employee_count", nullptr},
                             {"status", "waitlisted"},
                             {"owner_note", nullptr},
                             {"service_company_id", nullptr},
                             {"assigned_program_id", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"}},
                        {"id", "company_name", "contact_name", "contact_email", "created_at"},
                        [](const Json& row) { recruitmentApplicationFromRow(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::service_company_row_columns_test
