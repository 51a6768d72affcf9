// The work-order row readers refuse a row without one of their required columns, and a null in place of
// a required value.
#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace talvaris::work_orders::work_order_row_columns_test {
namespace {

using kit::Json;
using talvaris::testing::expectColumnsRequired;
using talvaris::testing::kRowContext;

// Each test hands expectColumnsRequired a complete sample row, the names of its required columns
// and a lambda that runs one row reader. The lambdas return nothing, so a reader can report a
// refused row only by throwing. In all three samples the columns set to null are exactly those
// left out of the required list, so the two must change together when a column becomes required or
// optional.
TEST(RowRequiredColumns, WorkOrder) {
  // Ten of the 18 columns are required. The other eight are null at once: both origin links, the
  // four planned and actual times, the labor minutes and the notes.
  expectColumnsRequired(Json{{"id", "w-1"},
                             {"service_request_id", nullptr},
                             {"source", "manual"},
                             {"maintenance_plan_id", nullptr},
                             {"customer_id", "c-1"},
                             {"device_id", "d-1"},
                             {"title", "Przegląd"},
                             {"description", "Roczny"},
                             {"priority", "high"},
                             {"status", "assigned"},
                             {"planned_start", nullptr},
                             {"planned_end", nullptr},
                             {"started_at", nullptr},
                             {"finished_at", nullptr},
                             {"labor_minutes", nullptr},
                             {"notes", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"},
                             {"updated_at", "2026-01-02T00:00:00Z"}},
                        {"id", "source", "customer_id", "device_id", "title", "description", "priority",
                         "status", "created_at", "updated_at"},
                        [](const Json& row) { workOrderFromRow(row, kRowContext); });
}

// Five columns are required; the recommendations, the labor minutes and the three cost columns may
// be null, so a report without any costs is still a readable row.
TEST(RowRequiredColumns, WorkOrderReport) {
  expectColumnsRequired(Json{{"id", "r-1"},
                             {"work_order_id", "w-1"},
                             {"summary", "OK"},
                             {"actions_performed", "Filtr"},
                             {"recommendations", nullptr},
                             {"labor_minutes", nullptr},
                             {"labor_cost", nullptr},
                             {"manual_material_cost", nullptr},
                             {"additional_cost", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"}},
                        {"id", "work_order_id", "summary", "actions_performed", "created_at"},
                        [](const Json& row) { workOrderReportFromRow(row, kRowContext); });
}

// Quantity and unit cost are required numbers, given here as a whole 2 and a fractional 12.5. The
// part's name may be null although its id may not, so code using a part usage can't count on a
// name.
TEST(RowRequiredColumns, WorkOrderPartUsage) {
  expectColumnsRequired(Json{{"id", "u-1"},
                             {"work_order_id", "w-1"},
                             {"part_id", "part-1"},
                             {"part_name", nullptr},
                             {"quantity", 2},
                             {"unit_cost", 12.5},
                             {"notes", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"}},
                        {"id", "work_order_id", "part_id", "quantity", "unit_cost", "created_at"},
                        [](const Json& row) { workOrderPartUsageFromRow(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::work_orders::work_order_row_columns_test
