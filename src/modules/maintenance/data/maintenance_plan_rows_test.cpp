// The plan row reader refuses a row without one of its required columns (or validated-only ones), and a
// null in place of a required value: one row per column.
#include "src/modules/maintenance/data/maintenance_plan_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/row_columns.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::maintenance_plan_rows_test {
namespace {

using kit::Json;
using testing::expectColumnsRequired;
using testing::kRowContext;

Json planRow() {
  return Json{{"id", "p-1"},
              {"device_id", "d-1"},
              {"title", "Przegląd"},
              {"description", nullptr},
              {"instructions", nullptr},
              {"interval_days", 90},
              {"next_due_date", "2026-03-01"},
              {"is_active", nullptr},
              {"last_completed_at", nullptr},
              {"created_at", "2026-01-01T00:00:00Z"},
              {"updated_at", "2026-01-02T00:00:00Z"}};
}

TEST(RowRequiredColumns, MaintenancePlan) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  expectColumnsRequired(
      planRow(), {"id", "device_id", "title", "interval_days", "next_due_date", "created_at", "updated_at"},
      [](const Json& row) { maintenance::maintenancePlanFromRow(row, kRowContext); });
}

// The plan's own and its device's ids are typed where the row is read: trimmed, and a blank one refuses
// the row.
TEST(MaintenancePlanRows, TheIdsAreCheckedWhereTheRowIsRead) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  struct Row {
    const char* name;
    const char* column;
    const char* text;
    std::string error;  // "" when read
  };
  const std::vector<Row> rows{{"a device id", "device_id", "d-1", ""},
                              {"a padded device id", "device_id", " d-1\t", ""},
                              {"a blank device id", "device_id", "  ", "row: device_id must not be blank"},
                              {"an empty device id", "device_id", "", "row: device_id must not be blank"},
                              {"a padded plan id", "id", "\tp-1 ", ""},
                              {"a blank plan id", "id", " ", "row: id must not be blank"},
                              {"an empty plan id", "id", "", "row: id must not be blank"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Json stored = kit::testing::jsonWith(planRow(), {row.column}, row.text);
    EXPECT_EQ(testing::failureOf([](const Json& r) { maintenance::maintenancePlanFromRow(r, kRowContext); })(
                  stored),
              row.error);
    if (!row.error.empty()) continue;
    const maintenance::MaintenancePlan plan = maintenance::maintenancePlanFromRow(stored, kRowContext);
    EXPECT_EQ(plan.id, MaintenancePlanId::require("p-1"));
    EXPECT_EQ(plan.deviceId, DeviceId::require("d-1"));
  }
}

}  // namespace
}  // namespace talvaris::maintenance_plan_rows_test
