// Every row reader refuses a row without one of its required columns (or validated-only ones), and a
// null in place of a required value: one table per reader, one row per column, never read as a default.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/modules/devices/data/device_rows.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::devices::row_required_columns_test {
namespace {

using kit::Json;
using talvaris::testing::expectColumnsRequired;
using talvaris::testing::failureOf;
using talvaris::testing::kRowContext;
using talvaris::testing::RowReader;

TEST(RowRequiredColumns, Device) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  expectColumnsRequired(
      Json{{"id", "d-1"},
           {"customer_id", nullptr},
           {"location_id", nullptr},
           {"manufacturer", "Atlas"},
           {"model", "GA 30"},
           {"serial_number", "SN-1"},
           {"inventory_number", nullptr},
           {"installation_date", nullptr},
           {"warranty_until", nullptr},
           {"status", "service"},
           {"notes", nullptr},
           {"created_at", "2026-01-01T00:00:00Z"},
           {"updated_at", "2026-01-02T00:00:00Z"}},
      {"id", "manufacturer", "model", "serial_number", "status", "created_at", "updated_at"},
      [](const Json& row) { deviceFromRow(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::devices::row_required_columns_test
