// A work order's sections from any input (reply statuses, then replies between NUL bytes): the report and
// part-usage row readers map a row or refuse it with a FormatError; the report, part-usage and calendar
// schedule repositories and the billing summary's chain of reads over a backend answered from the input
// settle with a value or a FormatError, the reads' StateErrors, the missing customer's refusal, the
// backend's error or the transport's. An accepted schedule names each day once, and an accepted usage is
// of a whole, read quantity.
#include <set>
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/devices/data/device_repository.h"
#include "src/modules/inventory/data/part_repository.h"
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_rows.h"
#include "src/modules/work_orders/data/work_order_schedule_repository.h"
#include "src/modules/work_orders/logic/work_order_billing_summary.h"
#include "src/modules/work_orders/logic/work_order_refusal.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"

namespace {

using talvaris::fuzz::require;

// Expects a call that has already settled. The stored exception is rethrown to sort it by type: an
// empty handler accepts it, and a type without a handler leaves the function and ends the run. A
// call without an error returns at once, and its value is left for the caller to check.
template <class T>
void requireReadOutcome(const kit::Future<T>& call) {
  if (!call.hasError()) return;
  try {
    std::rethrow_exception(call.error());
  } catch (const kit::FormatError&) {  // a reply of another form, a refused usage read (ReadFailure)
  } catch (const kit::StateError&) {
  } catch (const talvaris::WriteFailure&) {
    // Unlike the other types, this one is accepted for a single reason; a WriteFailure with any
    // other refusal fails the run.
    require(talvaris::work_orders::workOrderRefusalOf(call.error()) ==
                talvaris::work_orders::WorkOrderRefusal::billingCustomerMissing,
            "a read stops only for a customer outside the organization");
  } catch (const kit::backend::BackendError&) {
  } catch (const kit::http::HttpError&) {
  }
}

// Tries the same row as a report and then as a part usage. The two try blocks are separate so that
// a row refused as a report still reaches the usage reader.
void mapRow(const kit::Json& row) {
  try {
    const talvaris::work_orders::WorkOrderReport report =
        talvaris::work_orders::workOrderReportFromRow(row, "work_order_reports[0]");
    require(talvaris::work_orders::workOrderReportRecord(report).isObject(),
            "an accepted report has a record");
  } catch (const kit::FormatError&) {
  }
  try {
    const talvaris::work_orders::WorkOrderPartUsage usage =
        talvaris::work_orders::workOrderPartUsageFromRow(row, "part_usages[0]");
    // Looked up in the raw row and not in the mapped usage, so a reader that filled in a default
    // for a missing quantity would be caught.
    const kit::Json* quantity = row.find("quantity");
    require(quantity != nullptr && quantity->isNumber(), "an accepted usage has a quantity");
  } catch (const kit::FormatError&) {
  }
}

// What the calendar's day cards do with a loaded week: its checks, then each day's orders, free slots and
// the times they show (a boundary no record explains is the FormatError).
void showWeek(const talvaris::work_orders::WorkOrderCalendarSchedule& schedule, const kit::DateTime& from,
              const kit::DateTime& until) {
  // A schedule is only loaded for a window with an organization.
  talvaris::ScopeRecord scope;
  scope.snapshot.fingerprint = talvaris::ActiveOrganizationContextFingerprint{
      .identityId = talvaris::ProfileId::require("fuzz-profile"),
      .organizationId = talvaris::OrganizationId::require("fuzz-organization"),
      .membershipRole = talvaris::MembershipRole::owner};
  const talvaris::CalendarWindow window{from, until, scope};
  // A week that fails validation stops here, so the loop below works only on schedules that
  // passed.
  try {
    talvaris::work_orders::validateServiceSchedule(schedule, window);
  } catch (const kit::FormatError&) {
    return;
  }
  // The window includes from and excludes until. The step is the same calendarShiftDays that gives
  // the end of a day without a record, so such days follow each other without a gap.
  for (kit::DateTime date = from; date < until; date = talvaris::calendarShiftDays(date, 1)) {
    // Null when the schedule has no record for the date. The day then runs from this date to the
    // next, and its orders are still listed.
    const talvaris::work_orders::WorkOrderCalendarDay* day =
        talvaris::work_orders::serviceScheduleDay(schedule, date);
    const kit::DateTime dayStart = day ? day->start : date;
    const kit::DateTime dayEnd = day ? day->end : talvaris::calendarShiftDays(date, 1);
    const std::vector<talvaris::work_orders::ScheduledWorkOrder> orders =
        talvaris::work_orders::serviceScheduleDayOrders(schedule, dayStart, dayEnd);
    for (const talvaris::work_orders::ScheduledWorkOrder& order : orders) {
      // Both comparisons are strict: an order that ends exactly when the day starts, or starts
      // exactly when it ends, belongs to the neighbouring day.
      require(order.plannedStart < dayEnd && order.plannedEnd > dayStart, "a day's order overlaps the day");
      (void)talvaris::work_orders::serviceScheduleInterval(order);
      (void)talvaris::work_orders::serviceScheduleCalendarEntry(order, window, date, day != nullptr);
    }
    // Working hours come from the day's record, so without one there are no free slots to work
    // out.
    if (day == nullptr) continue;
    const std::vector<talvaris::work_orders::ServiceScheduleSlot> slots =
        talvaris::work_orders::serviceScheduleFreeSlots(day->workStart, day->workEnd, orders);
    for (const talvaris::work_orders::ServiceScheduleSlot& slot : slots) {
      // A slot may touch either end of the working hours but may not be empty: with hours from
      // 8:00 to 16:00, 8:00 to 9:00 passes and 9:00 to 9:00 fails.
      require(slot.start < slot.end && slot.start >= day->workStart && slot.end <= day->workEnd,
              "a free slot lies inside the working hours");
      // Caught for each slot, so a boundary that cannot be shown does not keep the remaining slots
      // from being tried.
      try {
        (void)talvaris::work_orders::serviceScheduleSlotClock(slot.start, day, orders);
        (void)talvaris::work_orders::serviceScheduleSlotClock(slot.end, day, orders);
      } catch (const kit::FormatError&) {
      }
    }
  }
}

// Runs the three section repositories against one scripted backend, with parts[0] as the statuses
// and the other four parts as replies. Each call is settled before the next is made, so the order
// of the calls is part of what a saved input means; moving one changes what that input tests.
void readSections(const std::vector<std::string_view>& parts) {
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3], parts[4]});
  const talvaris::work_orders::WorkOrderReportRepository reports(backend.client());
  const talvaris::work_orders::WorkOrderPartUsageRepository usages(backend.client());
  const talvaris::work_orders::WorkOrderScheduleRepository schedules(backend.client());
  const talvaris::OrganizationId organization = talvaris::OrganizationId::require("org-1");
  auto own = reports.getForWorkOrder(talvaris::WorkOrderId::require("w-1"));
  requireReadOutcome(backend.settle(own));
  auto several = reports.getForWorkOrders(
      {talvaris::WorkOrderId::require("w-1"), talvaris::WorkOrderId::require("w-2")});
  requireReadOutcome(backend.settle(several));
  auto used = usages.getForOrganization(organization);
  requireReadOutcome(backend.settle(used));
  // Seven local days, Monday 2 March up to but not including Monday 9 March. The same two values
  // go to showWeek, so the week is checked against the window it was requested for.
  const kit::DateTime from = kit::DateTime::local(2026, 3, 2);
  const kit::DateTime until = kit::DateTime::local(2026, 3, 9);
  auto week = schedules.getForRange(organization, from, until);
  requireReadOutcome(backend.settle(week));
  if (week.hasValue()) {
    std::set<std::string> days;
    // insert gives false for a key already in the set, so a repeated day fails here before
    // showWeek looks days up by date.
    for (const auto& [key, day] : week.value().days) {
      require(days.insert(key).second, "an accepted schedule names each day once");
    }
    showWeek(week.value(), from, until);
  }
}

// Every amount and time the cost summary shows formats, in each language.
void showBillingSummary(const talvaris::work_orders::WorkOrderBillingSummaryData& data) {
  const kit::Currency pln = kit::Currency::of("PLN");
  for (const std::string language : {"pl", "en", "de"}) {
    // The report is optional. The total is dereferenced inside this branch without a check of its
    // own, which relies on readBillingSummary having required that a total exists whenever a
    // report does.
    if (data.report) {
      (void)talvaris::work_orders::workOrderBillingMinutes(language, data.report->laborMinutes);
      for (const kit::Decimal& amount : {data.report->laborCost, data.report->manualMaterialCost,
                                         data.report->additionalCost, *data.totalRepairCost()}) {
        (void)kit::intl::formatAmount(amount, pln, language, talvaris::work_orders::kBillingAmountShown);
      }
    }
    // Usages and their total do not depend on the report, so they are formatted even when there is
    // none.
    for (const talvaris::work_orders::WorkOrderPartUsage& usage : data.usages) {
      (void)kit::intl::formatAmount(usage.unitCost, pln, language,
                                    talvaris::work_orders::kBillingAmountShown);
      (void)kit::intl::formatAmount(usage.lineCost(), pln, language,
                                    talvaris::work_orders::kBillingAmountShown);
    }
    (void)kit::intl::formatAmount(data.partsTotal(), pln, language,
                                  talvaris::work_orders::kBillingAmountShown);
  }
}

// Loads the summary through five repositories that share one backend, and formats it only if the
// load gave a value. The input has just four reply parts, so parts[1] is scripted a second time as
// the fifth reply.
void readBillingSummary(const std::vector<std::string_view>& parts) {
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3], parts[4], parts[1]});
  talvaris::work_orders::WorkOrderBillingReads reads{
      .customers = std::make_shared<talvaris::customers::CustomerRepository>(backend.client()),
      .devices = std::make_shared<talvaris::devices::DeviceRepository>(backend.client()),
      .reports = std::make_shared<talvaris::work_orders::WorkOrderReportRepository>(backend.client()),
      .usages = std::make_shared<talvaris::work_orders::WorkOrderPartUsageRepository>(backend.client()),
      .parts = std::make_shared<talvaris::inventory::PartRepository>(backend.client())};
  talvaris::work_orders::WorkOrder order{.id = talvaris::WorkOrderId::require("w-1"),
                                         .customerId = talvaris::CustomerId::require("c-1"),
                                         .deviceId = talvaris::DeviceId::require("d-1")};
  order.status = talvaris::work_orders::WorkOrderStatus::completed;
  auto summary = talvaris::work_orders::loadWorkOrderBillingSummary(
      reads, order, talvaris::OrganizationId::require("org-1"), [] {});
  requireReadOutcome(backend.settle(summary));
  if (summary.hasValue()) {
    const talvaris::work_orders::WorkOrderBillingSummaryData& data = summary.value();
    // Must come before showBillingSummary, which reads the total on the strength of the report
    // alone.
    require(data.totalRepairCost().has_value() == data.report.has_value(), "a total exactly with a report");
    for (const talvaris::work_orders::WorkOrderPartUsage& usage : data.usages) {
      // Only the key is required; what the entry holds for the part is not looked at.
      require(data.partsById.contains(usage.partId), "every used part was looked up");
    }
    showBillingSummary(data);
  }
}

}  // namespace

// Uses the input in three ways: parts[1] directly as rows, then all parts as backend replies for
// the sections, then again for the billing summary. The functions index parts[0] to parts[4]
// without checking the size, so splitParts has to give five parts even for an input with fewer NUL
// bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 5);
  if (std::optional<kit::Json> reply = kit::json::tryParse(parts[1])) {
    // Accepts a list of rows as well as a single row, so an input needs no enclosing array to
    // reach the row readers. An empty array maps nothing.
    if (reply->isArray()) {
      for (const kit::Json& row : reply->elements()) mapRow(row);
    } else {
      mapRow(*reply);
    }
  }
  // Runs even when parts[1] is not JSON, because the repositories must also settle on replies that
  // cannot be parsed. Each of the two functions builds its own backend, so replies used up by the
  // first are there again for the second.
  readSections(parts);
  readBillingSummary(parts);
  return 0;
}
