// The commercial configuration's row readers refuse a row without one of their required columns, and a null
// in place of a required value: one table per reader, one row per column, never read as a default.
#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/commerce/commercial_configuration_rows.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::commercial_row_columns_test {
namespace {

using kit::Json;
using testing::expectColumnsRequired;
using testing::kRowContext;

// The row gives the four listed columns a value and the other four null. The lambda drops what the
// reader returns, so a refusal can reach the helper only as an exception.
TEST(RowRequiredColumns, CommercialBasePlan) {
  // The row and the list of required names are separate literals: a column that becomes required
  // needs both a real value here and its name in the list.
  expectColumnsRequired(Json{{"id", "plan-1"},
                             {"revision", 1},
                             {"code", "basic"},
                             {"name", "Podstawowy"},
                             {"publication_status", nullptr},
                             {"ever_published", nullptr},
                             {"display_order", nullptr},
                             {"effective_from", nullptr}},
                        {"id", "revision", "code", "name"},
                        [](const Json& row) { commercialBasePlanFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, CommercialAccessProgram) {
  // max_approved_organizations is listed with the value 20, while duration_months stands as null
  // and unlisted, so a program without a duration is no reason to refuse the row.
  expectColumnsRequired(Json{{"id", "pr-1"},
                             {"commerce_revision", nullptr},
                             {"program_key", "beta"},
                             {"name", "Beta"},
                             {"status", "active"},
                             {"max_approved_organizations", 20},
                             {"duration_months", nullptr},
                             {"beta_full_access", nullptr}},
                        {"id", "program_key", "name", "status", "max_approved_organizations"},
                        [](const Json& row) { commercialAccessProgramFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, CommercialModuleDefinition) {
  // Three names are required; description, visibility and archived_at are null in the row and stay
  // outside the list.
  expectColumnsRequired(Json{{"id", "cat-1"},
                             {"module_key", "devices"},
                             {"name", "Urządzenia"},
                             {"description", nullptr},
                             {"visibility", nullptr},
                             {"archived_at", nullptr}},
                        {"id", "module_key", "name"},
                        [](const Json& row) { commercialModuleDefinitionFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, PlatformModuleDistributionTarget) {
  // created_at carries a timestamp but is not listed, so this table makes no statement about a row
  // without it. The two ids that tie a module to a service company are the columns under test.
  expectColumnsRequired(Json{{"module_id", "cat-1"},
                             {"service_company_id", "o-1"},
                             {"created_by_profile_id", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"}},
                        {"module_id", "service_company_id"},
                        [](const Json& row) { platformModuleDistributionTargetFromJson(row, kRowContext); });
}

TEST(RowRequiredColumns, PlatformTechnicalCatalogRegistryEntry) {
  // The four required columns are all texts, contract_version included: it is "1" in quotes,
  // unlike the numeric revision 1 of the base plan row. A null retired_at is the only unlisted
  // column.
  expectColumnsRequired(
      Json{{"technical_key", "devices"},
           {"item_kind", "module"},
           {"technical_module_type", "core"},
           {"contract_version", "1"},
           {"retired_at", nullptr}},
      {"technical_key", "item_kind", "technical_module_type", "contract_version"},
      [](const Json& row) { platformTechnicalCatalogRegistryEntryFromJson(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::commercial_row_columns_test
