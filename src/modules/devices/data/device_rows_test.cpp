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
#include "src/modules/devices/testing/device_row_json.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::devices::row_required_columns_test {
namespace {

using kit::Json;
using talvaris::testing::expectColumnsRequired;
using talvaris::testing::kRowContext;

TEST(RowRequiredColumns, Device) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  expectColumnsRequired(
      testing::deviceRowJson({.id = "d-1",
                              .customer = nullptr,
                              .status = "service",
                              .updatedAt = "2026-01-02T00:00:00Z",
                              .archivedColumn = false}),
      {"id", "manufacturer", "model", "serial_number", "status", "created_at", "updated_at"},
      [](const Json& row) { deviceFromRow(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::devices::row_required_columns_test
