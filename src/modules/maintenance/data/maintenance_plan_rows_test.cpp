// The plan row reader refuses a row without one of its required columns (or validated-only ones), and a
// null in place of a required value: one row per column.
#include "src/modules/maintenance/data/maintenance_plan_rows.h"

#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/row_columns.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::maintenance_plan_rows_test {
namespace {

using kit::Json;
using testing::expectColumnsRequired;
using testing::kRowContext;

TEST(RowRequiredColumns, MaintenancePlan) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  expectColumnsRequired(
      Json{{"id", "p-1"},
           {"device_id", "d-1"},
           {"title", "Przegląd"},
           {"description", nullptr},
           {"instructions", nullptr},
           {"interval_days", 90},
           {"next_due_date", "2026-03-01"},
           {"is_active", nullptr},
           {"last_completed_at", nullptr},
           {"created_at", "2026-01-01T00:00:00Z"},
           {"updated_at", "2026-01-02T00:00:00Z"}},
      {"id", "device_id", "title", "interval_days", "next_due_date", "created_at", "updated_at"},
      [](const Json& row) { maintenancePlanFromRow(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::maintenance_plan_rows_test
