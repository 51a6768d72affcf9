// The inventory's row readers refuse a row without one of their required columns, and a null in place of
// a required value.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/row_columns.h"
#include "src/modules/inventory/data/catalog_rows.h"
#include "src/modules/inventory/data/inventory_rows.h"
#include "src/modules/inventory/testing/inventory_rows.h"

namespace talvaris::inventory::inventory_row_columns_test {
namespace {

using kit::Json;
using talvaris::testing::expectColumnsRequired;
using talvaris::testing::kRowContext;

// Feeds rows to the inventory's readers and checks which ones they refuse. The column tests hand
// expectColumnsRequired a good row, the columns the reader insists on, and a lambda that runs the
// reader. The id test starts from good part, movement and category rows, changes a field per case,
// and compares the whole failure text. Results of the refused reads are dropped, since only the
// failure counts there. The same kRowContext goes into the reads and into the expected messages,
// so the two prefixes agree.
TEST(RowRequiredColumns, Part) {
  // partFromRow takes nothing from archived_at, so the row is checked without it. Stock and prices
  // are null here and missing from the list below, because the reader falls back to 0 for them.
  expectColumnsRequired(
      kit::testing::jsonWithout(testing::partRowJson({.id = "p-1",
                                                      .unit = "szt",
                                                      .currentStock = nullptr,
                                                      .minimumStock = nullptr,
                                                      .purchasePrice = nullptr,
                                                      .sellingPrice = nullptr,
                                                      .updatedAt = "2026-01-02T00:00:00Z"}),
                                {"archived_at"}),
      {"id", "service_company_id", "name", "sku", "manufacturer", "unit", "created_at", "updated_at"},
      [](const Json& row) { partFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, InventoryCategory) {
  // The category reader does not look at archived_at either. Its description is optional, so it
  // stays off the list of required columns.
  expectColumnsRequired(
      kit::testing::jsonWithout(
          testing::categoryRowJson({.id = "k-1", .name = "Zawory", .updatedAt = "2026-01-02T00:00:00Z"}),
          {"archived_at"}),
      {"id", "service_company_id", "name", "created_at", "updated_at"},
      [](const Json& row) { inventoryCategoryFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, StockMovement) {
  // supplier_id and work_order_id have to be present but may hold null, which is why they are
  // named again in the last argument. stockMovementFromRow checks them and keeps neither value.
  expectColumnsRequired(
      testing::movementRowJson({.id = "m-1"}),
      {"id", "part_id", "type", "quantity_change", "created_at", "supplier_id", "work_order_id"},
      [](const Json& row) { stockMovementFromRow(row, kRowContext); }, {"supplier_id", "work_order_id"});
}

// Part, category and catalogue part ids become typed ids at the row: trimmed, and a blank one refuses the
// row.
TEST(RowIds, InventoryIdsAreTrimmedAndABlankOneRefusesTheRow) {
  // The id has a blank on both sides, so a reader that kept the text as it came would fail the
  // first check below. There is no category_id, global_supplier_id or global_part_id, which leaves
  // the cases free to add a blank one.
  const Json part{{"id", " p-1 "},
                  {"service_company_id", "o1"},
                  {"name", "Filtr"},
                  {"sku", "SKU-1"},
                  {"manufacturer", "Bosch"},
                  {"unit", "szt"},
                  {"created_at", "2026-01-01T00:00:00Z"},
                  {"updated_at", "2026-01-02T00:00:00Z"}};
  // The part id ends in a line break: trimming has to cover more than spaces.
  const Json movement{{"id", "m-1"},
                      {"part_id", "p-1\n"},
                      {"type", "receipt"},
                      {"quantity_change", 5},
                      {"supplier_id", nullptr},
                      {"work_order_id", nullptr},
                      {"created_at", "2026-01-01T00:00:00Z"}};
  const Json category{{"id", "k-1 "},
                      {"service_company_id", "o1"},
                      {"name", "Zawory"},
                      {"created_at", "2026-01-01T00:00:00Z"},
                      {"updated_at", "2026-01-02T00:00:00Z"}};
  // " p-1 " must come out as "p-1".
  EXPECT_EQ(partFromRow(part, kRowContext).id, "p-1");
  // The edited row goes straight to the reader, while part itself is const and keeps its lack of a
  // category for the next check.
  EXPECT_EQ(partFromRow(kit::testing::jsonWith(part, {"category_id"}, Json(" k-1")), kRowContext).categoryId,
            std::optional(InventoryCategoryId::require("k-1")));
  // A missing optional id reads as no value. A blank one is a different matter and refuses the
  // row, as the cases below show.
  EXPECT_EQ(partFromRow(part, kRowContext).categoryId, std::nullopt);
  EXPECT_EQ(inventoryCategoryFromRow(category, kRowContext).id, "k-1");
  EXPECT_EQ(stockMovementFromRow(movement, kRowContext).partId, "p-1");
  // A bad row to read and the failure it must give; name only labels the trace.
  struct Case {
    const char* name;
    std::function<void()> read;
    // The complete message, so the context prefix and the column it blames are both pinned.
    std::string error;
  };
  // The lambdas capture the base rows by reference, which holds because they run inside this test
  // while those rows still exist. The blanks vary between empty text, spaces and a tab, so a test
  // for empty text alone would not satisfy them.
  const std::vector<Case> cases = {
      {"part", [&] { partFromRow(kit::testing::jsonWith(part, {"id"}, Json("  ")), kRowContext); },
       std::string(kRowContext) + ": id must not be blank"},
      {"movement",
       [&] { stockMovementFromRow(kit::testing::jsonWith(movement, {"part_id"}, Json("")), kRowContext); },
       std::string(kRowContext) + ": part_id must not be blank"},
      {"movement's id",
       [&] { stockMovementFromRow(kit::testing::jsonWith(movement, {"id"}, Json(" ")), kRowContext); },
       std::string(kRowContext) + ": id must not be blank"},
      {"category's organization",
       [&] {
         // The organization's id follows the same rule as the row's own id.
         inventoryCategoryFromRow(kit::testing::jsonWith(category, {"service_company_id"}, Json(" ")),
                                  kRowContext);
       },
       std::string(kRowContext) + ": service_company_id must not be blank"},
      {"part's category",
       [&] { partFromRow(kit::testing::jsonWith(part, {"category_id"}, Json(" ")), kRowContext); },
       std::string(kRowContext) + ": category_id must not be blank"},
      {"part's supplier",
       [&] { partFromRow(kit::testing::jsonWith(part, {"global_supplier_id"}, Json(" ")), kRowContext); },
       std::string(kRowContext) + ": global_supplier_id must not be blank"},
      {"movement's supplier",
       [&] {
         // An optional id with empty text is refused, not taken as absent. The unedited movement
         // has no global_supplier_id and reads without failure above, so the two must stay
         // distinct.
         stockMovementFromRow(kit::testing::jsonWith(movement, {"global_supplier_id"}, Json("")),
                              kRowContext);
       },
       std::string(kRowContext) + ": global_supplier_id must not be blank"},
      {"supplier",
       [&] {
         // This row also lacks created_at and updated_at, which the supplier reader requires. The
         // expected message still blames id, so the id has to be read before the timestamps.
         supplierFromRow(Json{{"id", "  "}, {"name", "Techmet"}}, kRowContext);
       },
       std::string(kRowContext) + ": id must not be blank"},
      {"part's catalogue part",
       [&] { partFromRow(kit::testing::jsonWith(part, {"global_part_id"}, Json("")), kRowContext); },
       std::string(kRowContext) + ": global_part_id must not be blank"},
      {"catalogue part",
       [&] {
         // updated_at is missing here although it is required, so this case too holds only while
         // the blank id is reported first.
         globalInventoryPartFromRow(Json{{"id", " "},
                                         {"catalog_number", "CN-1"},
                                         {"name", "Filtr"},
                                         {"unit", "szt"},
                                         {"created_at", "2026-01-01T00:00:00Z"}},
                                    kRowContext);
       },
       std::string(kRowContext) + ": id must not be blank"},
      {"category",
       [&] { inventoryCategoryFromRow(kit::testing::jsonWith(category, {"id"}, Json("\t")), kRowContext); },
       std::string(kRowContext) + ": id must not be blank"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The read runs inside failureOf, which turns its failure into text, so a refused row does not
    // end the loop and the remaining cases still run.
    EXPECT_EQ(kit::testing::failureOf(c.read), c.error);
  }
}

TEST(RowRequiredColumns, GlobalInventoryPart) {
  // The row is written out in full. The columns that hold null (supplier_id, manufacturer,
  // description, category, archived_at) are the ones left off the required list.
  expectColumnsRequired(Json{{"id", "g-1"},
                             {"supplier_id", nullptr},
                             {"catalog_number", "CN-1"},
                             {"name", "Filtr"},
                             {"manufacturer", nullptr},
                             {"description", nullptr},
                             {"category", nullptr},
                             {"unit", "szt"},
                             {"archived_at", nullptr},
                             {"created_at", "2026-01-01T00:00:00Z"},
                             {"updated_at", "2026-01-02T00:00:00Z"}},
                        {"id", "catalog_number", "name", "unit", "created_at", "updated_at"},
                        [](const Json& row) { globalInventoryPartFromRow(row, kRowContext); });
}

TEST(RowRequiredColumns, Supplier) {
  // Only the four listed columns are required of a supplier; a new required column in
  // supplierFromRow belongs in this list as well.
  expectColumnsRequired(
      testing::supplierRowJson({.id = "s-1", .name = "Techmet", .updatedAt = "2026-01-02T00:00:00Z"}),
      {"id", "name", "created_at", "updated_at"}, [](const Json& row) { supplierFromRow(row, kRowContext); });
}

}  // namespace
}  // namespace talvaris::inventory::inventory_row_columns_test
