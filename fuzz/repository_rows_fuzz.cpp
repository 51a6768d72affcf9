// The repositories' row mappers on backend replies from any JSON: every element of an array reply (or the
// one object) goes through each mapper, which maps it or refuses it with a FormatError (history rows of
// an unknown type with a StateError); a mapped row's record has the written keys. The organization
// readers take the whole reply: the directory and the module keys refuse with a FormatError, the
// capabilities read gives its failure outcome.
#include <functional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/backend_adapters/postal_address_rows.h"
#include "src/modules/customers/data/customer_rows.h"
#include "src/modules/devices/data/device_rows.h"
#include "src/modules/inventory/data/catalog_rows.h"
#include "src/modules/inventory/data/inventory_rows.h"
#include "src/modules/maintenance/data/maintenance_plan_rows.h"
#include "src/modules/service_history/data/service_history_rows.h"
#include "src/modules/work_orders/data/work_order_rows.h"
#include "src/organizations/active_organization_directory_source.h"
#include "src/organizations/organization_enabled_module_keys_source.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/organizations/service_company_rows.h"

namespace {

using RowMapper = std::function<void(const kit::Json& row)>;

// The table is built on the first call and kept for the life of the process, so later rows and
// inputs reuse it. The lambdas capture nothing, so no state passes from one row to the next. A new
// mapper is added by one more entry; the entry point runs them all.
const std::vector<RowMapper>& rowMappers() {
  static const std::vector<RowMapper> mappers = {
      [](const kit::Json& row) {
        // The label is fixed text: the mapper gets "customers[0]" for whichever element of the
        // reply is being mapped.
        static_cast<void>(talvaris::customers::customerFromRow(row, "customers[0]"));
      },
      [](const kit::Json& row) {
        talvaris::customers::CustomerLocation location =
            talvaris::customers::customerLocationFromRow(row, "customer_locations[0]");
        // The count must hold whatever the row left out, so an absent value still has to keep its
        // key. A key added to or removed from the record means changing the 7 here.
        talvaris::fuzz::require(talvaris::customers::customerLocationRecord(location).size() == 7,
                                "a location's record has its seven keys");
      },
      [](const kit::Json& row) {
        // The same mapper as above runs with its last argument false. Such a row is only mapped;
        // its record is not checked.
        static_cast<void>(talvaris::customers::customerLocationFromRow(row, "portal locations[0]", false));
      },
      [](const kit::Json& row) { static_cast<void>(talvaris::devices::deviceFromRow(row, "devices[0]")); },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::maintenance::maintenancePlanFromRow(row, "plans[0]"));
      },
      [](const kit::Json& row) {
        // StateError is caught here because the entry point's loop lets through nothing but
        // FormatError. Catching it there would also excuse the other mappers, for which a
        // StateError is a broken property.
        try {
          static_cast<void>(talvaris::service_history::serviceHistoryEntryFromRow(
              row, "history[0]", talvaris::service_history::ServiceHistoryRowDialect::table));
          // This runs for a row that the table dialect has mapped, since a throw from the call
          // above leaves the block.
          static_cast<void>(talvaris::service_history::serviceHistoryEntryFromRow(
              row, "portal history[0]", talvaris::service_history::ServiceHistoryRowDialect::portal));
        } catch (const kit::StateError&) {
        }
      },
      [](const kit::Json& row) {
        talvaris::work_orders::WorkOrder order =
            talvaris::work_orders::workOrderFromRow(row, "work_orders[0]");
        // The row is mapped and then written back, so the writer is tried with every order the
        // mapper accepts, including those with few fields filled.
        talvaris::fuzz::require(talvaris::work_orders::workOrderRecord(order).isObject(),
                                "a work order's record is an object");
      },
      [](const kit::Json& row) {
        talvaris::work_orders::WorkOrderReport report =
            talvaris::work_orders::workOrderReportFromRow(row, "work_order_reports[0]");
        talvaris::fuzz::require(talvaris::work_orders::workOrderReportRecord(report).isObject(),
                                "a report's record is an object");
      },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::work_orders::workOrderPartUsageFromRow(row, "part_usages[0]"));
      },
      [](const kit::Json& row) { static_cast<void>(talvaris::inventory::partFromRow(row, "parts[0]")); },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::inventory::inventoryCategoryFromRow(row, "categories[0]"));
      },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::inventory::stockMovementFromRow(row, "stock_movements[0]"));
      },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::inventory::globalInventoryPartFromRow(row, "global_parts[0]"));
      },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::inventory::supplierFromRow(row, "suppliers[0]"));
      },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::serviceCompanyFromRow(row, "service_companies[0]"));
      },
      [](const kit::Json& row) {
        static_cast<void>(talvaris::recruitmentApplicationFromRow(row, "recruitment_applications[0]"));
      },
      [](const kit::Json& row) {
        // This reader also takes the name of the column that holds the address, so it looks inside
        // the row and can be tried on rows of any table.
        static_cast<void>(talvaris::rowPostalAddress(row, "address_components", "row"));
      },
  };
  return mappers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  // Each organization reader has its own try block, so a refusal by one still leaves the others
  // and the row mappers to run on the same reply.
  try {
    static_cast<void>(talvaris::parseActiveOrganizationDirectory(*reply));
  } catch (const kit::FormatError&) {
  }
  try {
    static_cast<void>(talvaris::parseOrganizationModuleKeys("get_enabled_module_keys", *reply));
  } catch (const kit::FormatError&) {
  }
  // No try block surrounds this call: a bad reply has to come back as an outcome, and any
  // exception escapes and ends the run.
  talvaris::OrganizationMemberCapabilitiesReadResult capabilities =
      talvaris::parseOrganizationMemberCapabilitiesRead(*reply, talvaris::OrganizationId::require("o1"));
  // The condition reads as "if ready, then for o1". A result with another outcome passes whatever
  // organization it carries.
  talvaris::fuzz::require(
      capabilities.outcome != talvaris::OrganizationMemberCapabilitiesReadOutcome::ready ||
          capabilities.organizationId == talvaris::OrganizationId::require("o1"),
      "capabilities are read for the asked organization only");
  std::vector<kit::Json> rows;
  if (reply->isArray()) {
    rows.assign(reply->elements().begin(), reply->elements().end());
  } else {
    // A reply that is no array counts as one row, even a bare number or null, so the mappers also
    // meet rows that are not objects. An empty array gives no rows.
    rows.push_back(*reply);
  }
  for (const kit::Json& row : rows) {
    for (const RowMapper& mapper : rowMappers()) {
      // The try block sits inside both loops, so one mapper's refusal does not stop the rest. A
      // reply of two rows makes 34 calls, 2 for each of the 17 mappers, even if all of them
      // refuse.
      try {
        mapper(row);
      } catch (const kit::FormatError&) {
      }
    }
  }
  return 0;
}
