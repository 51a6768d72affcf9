// The history row readers refuse a row without one of their required columns (or validated-only ones),
// and a null in place of a required value: one table per reader, one row per column.
#include "src/modules/service_history/data/service_history_rows.h"

#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/row_columns.h"

// A namespace of its own keeps these rows apart from the other files of a unity batch.
namespace talvaris::service_history_rows_test {
namespace {

using kit::Json;
using testing::expectColumnsRequired;
using testing::failureOf;
using testing::kRowContext;
using testing::RowReader;

Json historyRow() {
  return Json{{"id", "h-1"},
              {"device_id", "d-1"},
              {"work_order_id", nullptr},
              {"event_type", "repair"},
              {"title", "Wymiana filtra"},
              {"description", ""},
              {"performed_by", "Jan"},
              {"work_order_report_id", nullptr},
              {"event_at", "2026-01-03T10:00:00Z"},
              {"created_at", "2026-01-03T10:00:00Z"}};
}

TEST(RowRequiredColumns, ServiceHistoryEntryOfTheTable) {
  expectColumnsRequired(historyRow(),
                        {"id", "event_type", "title", "description", "performed_by", "event_at", "device_id",
                         "work_order_id", "created_at"},
                        [](const Json& row) {
                          service_history::serviceHistoryEntryFromRow(
                              row, kRowContext, service_history::ServiceHistoryRowDialect::table);
                        },
                        {"work_order_id"});
}

// The portal's rows carry the device too; their work order may be absent.
TEST(RowRequiredColumns, ServiceHistoryEntryOfThePortal) {
  const RowReader read = [](const Json& row) {
    service_history::serviceHistoryEntryFromRow(row, kRowContext,
                                                service_history::ServiceHistoryRowDialect::portal);
  };
  expectColumnsRequired(
      historyRow(),
      {"id", "event_type", "title", "description", "performed_by", "event_at", "device_id", "created_at"},
      read);
  EXPECT_EQ(failureOf(read)(kit::testing::jsonWithout(historyRow(), {"work_order_id"})), "");
  EXPECT_EQ(failureOf(read)(kit::testing::jsonWith(historyRow(), {"work_order_id"}, 7)),
            "row: work_order_id must be text");
}

// Each type is read from its stored text and written back as it; any other text refuses the row, naming
// the text except to the portal.
TEST(ServiceHistoryRows, TheEventTypeIsReadAndWrittenThroughOneTable) {
  struct Row {
    const char* wire;
    service_history::ServiceEventType type;
  };
  const std::vector<Row> rows{{"inspection", service_history::ServiceEventType::inspection},
                              {"repair", service_history::ServiceEventType::repair},
                              {"failure", service_history::ServiceEventType::failure},
                              {"installation", service_history::ServiceEventType::installation},
                              {"maintenance", service_history::ServiceEventType::maintenance}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wire);
    const Json stored = kit::testing::jsonWith(historyRow(), {"event_type"}, row.wire);
    EXPECT_EQ(service_history::serviceHistoryEntryFromRow(stored, kRowContext,
                                                          service_history::ServiceHistoryRowDialect::table)
                  .eventType,
              row.type);
    EXPECT_EQ(service_history::serviceEventTypeWire(row.type), row.wire);
  }
  for (const char* unknown : {"Repair", " repair", "service", ""}) {
    SCOPED_TRACE(unknown);
    const Json stored = kit::testing::jsonWith(historyRow(), {"event_type"}, unknown);
    EXPECT_FALSE(service_history::serviceEventTypeFromWire(unknown).has_value());
    EXPECT_EQ(failureOf([](const Json& row) {
                service_history::serviceHistoryEntryFromRow(row, kRowContext,
                                                            service_history::ServiceHistoryRowDialect::table);
              })(stored),
              std::string("Nieznany typ wpisu historii: ") + unknown + ".");
    EXPECT_EQ(failureOf([](const Json& row) {
                service_history::serviceHistoryEntryFromRow(
                    row, kRowContext, service_history::ServiceHistoryRowDialect::portal);
              })(stored),
              "Nieznany typ wpisu historii.");
  }
}

// The entry's id and its report's are typed where the row is read, in both dialects: trimmed, and a blank
// one refuses the row (a blank report id read as a report).
TEST(ServiceHistoryRows, TheIdsAreCheckedWhereTheRowIsRead) {
  struct Row {
    const char* name;
    const char* column;
    Json value;
    std::string error;  // "" when read
  };
  const std::vector<Row> rows{
      {"an id", "id", "h-1", ""},
      {"a padded id", "id", " h-1\n", ""},
      {"a blank id", "id", " \t", "row: id must not be blank"},
      {"an empty id", "id", "", "row: id must not be blank"},
      {"a report", "work_order_report_id", "r-1", ""},
      {"a padded report", "work_order_report_id", "\tr-1 ", ""},
      {"no report", "work_order_report_id", nullptr, ""},
      {"a blank report", "work_order_report_id", " ", "row: work_order_report_id must not be blank"},
      {"an empty report", "work_order_report_id", "", "row: work_order_report_id must not be blank"}};
  for (const Row& row : rows) {
    for (service_history::ServiceHistoryRowDialect dialect :
         {service_history::ServiceHistoryRowDialect::table,
          service_history::ServiceHistoryRowDialect::portal}) {
      SCOPED_TRACE(std::string(row.name) +
                   (dialect == service_history::ServiceHistoryRowDialect::portal ? " / portal" : ""));
      const Json stored = kit::testing::jsonWith(historyRow(), {row.column}, row.value);
      EXPECT_EQ(failureOf([dialect](const Json& r) {
                  service_history::serviceHistoryEntryFromRow(r, kRowContext, dialect);
                })(stored),
                row.error);
      if (!row.error.empty()) continue;
      const service_history::ServiceHistoryEntry entry =
          service_history::serviceHistoryEntryFromRow(stored, kRowContext, dialect);
      EXPECT_EQ(entry.id, service_history::ServiceHistoryEntryId::require("h-1"));
      if (row.value.isNull())
        EXPECT_FALSE(entry.workOrderReportId.has_value());
      else if (std::string(row.column) == "work_order_report_id")
        EXPECT_EQ(entry.workOrderReportId, WorkOrderReportId::require("r-1"));
    }
  }
}

}  // namespace
}  // namespace talvaris::service_history_rows_test
