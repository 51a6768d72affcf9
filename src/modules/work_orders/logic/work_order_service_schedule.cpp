// The service schedule of a calendar window.
#include "src/modules/work_orders/logic/work_order_service_schedule.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/work_orders/data/work_order_schedule_repository.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::work_orders {

// Loads the work orders planned in a calendar window, rejects an inconsistent answer, and derives
// what a day view needs: the day's orders, free slots, clock times and calendar entries. The
// provider runs the load for a loader and window pair and validates the schedule before handing it
// on. The remaining functions are pure and work on that schedule. They have two modes: with a time
// zone, day records and civil times are used; without one, instants are converted to local time.
kit::Future<WorkOrderCalendarSchedule> RepositoryWorkOrderScheduleLoader::getForRange(
    OrganizationId organizationId, kit::DateTime rangeStart, kit::DateTime rangeEnd) {
  return repository_->getForRange(std::move(organizationId), rangeStart, rangeEnd);
}

// Zero padding makes the key a fixed ten characters for four-digit years, for example 2024-03-07.
// It has to match the keys `schedule.day` looks up, or the day counts as missing.
std::string serviceScheduleDayKey(const kit::DateTime& date) {
  const kit::CivilTime f = date.fields();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
  return text;
}

const WorkOrderCalendarDay* serviceScheduleDay(const WorkOrderCalendarSchedule& schedule,
                                               const kit::DateTime& date) {
  // Null therefore means only that the schedule has no time zone. A zoned schedule lacking the day
  // throws, so callers can use null to choose the unzoned path.
  if (!schedule.timeZone) return nullptr;
  const WorkOrderCalendarDay* day = schedule.day(serviceScheduleDayKey(date));
  if (day == nullptr) throw kit::FormatError("Calendar day is missing");
  return day;
}

void validateServiceSchedule(const WorkOrderCalendarSchedule& schedule, const CalendarWindow& window) {
  const bool zoned = schedule.timeZone.has_value();
  if (zoned) {
    const WorkOrderCalendarDay* previous = nullptr;
    const std::int64_t until = calendarDateOrdinal(window.until);
    // `until` is exclusive, and comparing date ordinals leaves the time of day out of the loop's
    // end test.
    for (kit::DateTime d = window.from; calendarDateOrdinal(d) < until; d = calendarShiftDays(d, 1)) {
      const WorkOrderCalendarDay* day = serviceScheduleDay(schedule, d);
      // Each day must begin at the very instant the previous one ended, leaving no gap or overlap.
      // Length is not checked, so a 23 or 25 hour day at a clock change passes.
      if (day->end < day->start || (previous != nullptr && !day->start.isAtSameMomentAs(previous->end))) {
        throw kit::FormatError("Invalid Calendar day boundaries");
      }
      previous = day;
    }
  }
  const WorkOrderCalendarDay* first = serviceScheduleDay(schedule, window.from);
  // One day back from the exclusive end gives the last day shown: a window from 1 March until 8
  // March ends with 7 March.
  const WorkOrderCalendarDay* last = serviceScheduleDay(schedule, calendarShiftDays(window.until, -1));
  const kit::DateTime lowest = first ? first->start : window.from;
  const kit::DateTime highest = last ? last->end : window.until;
  std::set<WorkOrderId> ids;
  for (const ScheduledWorkOrder& entry : schedule.entries) {
    // `insert` reports false for a repeated id, so duplicates are refused. An order may stick out
    // of the window but must overlap it: one ending exactly at `lowest` fails. Zoned schedules
    // need both civil times because the clock functions below read them.
    const bool valid = ids.insert(entry.workOrderId).second && entry.plannedEnd > entry.plannedStart &&
                       entry.plannedStart < highest && entry.plannedEnd > lowest &&
                       (!zoned || (entry.civilStart && entry.civilEnd));
    if (!valid) throw kit::FormatError("Invalid service schedule projection");
  }
}

// The loader is hashed by address, so two loader objects count as different even when they behave
// alike.
std::size_t ServiceScheduleKeyHash::operator()(const ServiceScheduleKey& key) const {
  return kit::hashValues(reinterpret_cast<std::uintptr_t>(key.loader.get()),
                         CalendarWindowHash()(key.window));
}

namespace {

// The Ref is held by value: once the build is over (rebuilt or disposed) it reports not mounted.
kit::Future<WorkOrderCalendarSchedule> loadServiceSchedule(kit::Ref ref, ServiceScheduleKey key) {
  const ScopeRecord scope = key.window.scope;
  // Checked before the repository is called, so an outdated scope costs no request.
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
  // The fingerprint is dereferenced for the organization id just below, so its absence has to stop
  // the load here.
  if (!scope.snapshot.fingerprint || !isValidCalendarDateRange(key.window.from, key.window.until)) {
    throw kit::FormatError("Invalid service schedule range");
  }
  kit::Future<WorkOrderCalendarSchedule> call =
      key.loader->getForRange(scope.snapshot.fingerprint->organizationId, key.window.from, key.window.until);
  WorkOrderCalendarSchedule schedule = co_await kit::timeout(call, kServiceScheduleTimeout);
  // The same test again, because the organization or the session can change while the coroutine is
  // suspended. Without it, an answer for the earlier scope could be published.
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) {
    throw StaleActiveOrganizationContextException();
  }
  validateServiceSchedule(schedule, key.window);
  co_return schedule;
}

}  // namespace

const kit::FutureProvider<WorkOrderCalendarSchedule>::Family<ServiceScheduleKey, ServiceScheduleKeyHash>
    serviceCalendarScheduleProvider =
        kit::FutureProvider<WorkOrderCalendarSchedule>::family<ServiceScheduleKey, ServiceScheduleKeyHash>(
            [](kit::Ref& ref, const ServiceScheduleKey& key) {
              (void)ref.watch(activeOrganizationContextSnapshotProvider);
              (void)ref.watch(sessionAuthEpochProvider);
              // The two watched values are dropped on purpose; watching alone makes a context or
              // session change rerun the load.
              return loadServiceSchedule(ref, key);
            })
            .named("serviceCalendarScheduleProvider")
            .autoDispose();

std::vector<ScheduledWorkOrder> serviceScheduleDayOrders(const WorkOrderCalendarSchedule& schedule,
                                                         const kit::DateTime& dayStart,
                                                         const kit::DateTime& dayEnd) {
  std::vector<ScheduledWorkOrder> orders;
  if (!(dayEnd > dayStart)) return orders;
  for (const ScheduledWorkOrder& entry : schedule.entries) {
    // Half-open overlap: an order from 23:00 to 01:00 is listed on both days, while one ending
    // exactly at `dayStart` is not. The stable sort then keeps equal starts in schedule order.
    if (entry.plannedStart < dayEnd && entry.plannedEnd > dayStart) orders.push_back(entry);
  }
  std::stable_sort(orders.begin(), orders.end(),
                   [](const ScheduledWorkOrder& a, const ScheduledWorkOrder& b) {
                     return a.plannedStart < b.plannedStart;
                   });
  return orders;
}

// Sweeps a cursor over orders that must be sorted by start, as `serviceScheduleDayOrders` returns
// them. With work from 8 to 18 and orders 9-11, 10-12 and 17-19, the slots are 8-9 and 12-17.
// Unsorted input such as 12-13 before 9-10 would report 8-12 as free.
std::vector<ServiceScheduleSlot> serviceScheduleFreeSlots(const kit::DateTime& workStart,
                                                          const kit::DateTime& workEnd,
                                                          const std::vector<ScheduledWorkOrder>& orders) {
  std::vector<ServiceScheduleSlot> slots;
  kit::DateTime cursor = workStart;
  for (const ScheduledWorkOrder& order : orders) {
    if (order.plannedStart >= workEnd || order.plannedEnd <= workStart) continue;
    const kit::DateTime start = std::max(order.plannedStart, workStart);
    const kit::DateTime end = std::min(order.plannedEnd, workEnd);
    if (start > cursor) slots.push_back({cursor, start});
    // Moves forward only, so a short order inside a longer one cannot reopen time already taken.
    if (end > cursor) cursor = end;
  }
  if (cursor < workEnd) slots.push_back({cursor, workEnd});
  return slots;
}

// Finds the civil reading of a slot edge by matching instants: work start reads 8:00, work end
// 18:00, and other edges take the civil time of the order they touch. Pass the same orders the
// slots were computed from; an edge matching none of them throws. The flag is false only for the
// local-time conversion.
ServiceScheduleClock serviceScheduleSlotClock(const kit::DateTime& boundary, const WorkOrderCalendarDay* day,
                                              const std::vector<ScheduledWorkOrder>& orders) {
  if (day == nullptr) return {boundary.toLocal(), false};
  if (boundary.isAtSameMomentAs(day->workStart)) return {kit::DateTime::utc(2000, 1, 1, 8), true};
  if (boundary.isAtSameMomentAs(day->workEnd)) return {kit::DateTime::utc(2000, 1, 1, 18), true};
  for (const ScheduledWorkOrder& order : orders) {
    if (boundary.isAtSameMomentAs(order.plannedStart) && order.civilStart) return {*order.civilStart, true};
    if (boundary.isAtSameMomentAs(order.plannedEnd) && order.civilEnd) return {*order.civilEnd, true};
  }
  throw kit::FormatError("Calendar slot has no boundary");
}

std::pair<ServiceScheduleClock, ServiceScheduleClock> serviceScheduleInterval(
    const ScheduledWorkOrder& order) {
  // Start and end are decided separately, so one may be civil and the other local.
  const ServiceScheduleClock start = order.civilStart
                                         ? ServiceScheduleClock{*order.civilStart, true}
                                         : ServiceScheduleClock{order.plannedStart.toLocal(), false};
  const ServiceScheduleClock end = order.civilEnd ? ServiceScheduleClock{*order.civilEnd, true}
                                                  : ServiceScheduleClock{order.plannedEnd.toLocal(), false};
  return {start, end};
}

CalendarDayEntry serviceScheduleCalendarEntry(const ScheduledWorkOrder& order, const CalendarWindow& window,
                                              const kit::DateTime& day, bool hasDayRecord) {
  // A schedule is only loaded for a window with an organization.
  const OrganizationId* organization = window.scope.organization();
  if (organization == nullptr) throw kit::StateError("Service schedule entry without an organization");
  return CalendarDayEntry{.sourceKey = kMachineServiceWorkOrdersCalendarKey,
                          .entryId = kit::SharedText(order.workOrderId.value()),
                          .organizationId = *organization,
                          .title = kit::SharedText(order.title),
                          .detail = "",
                          .presentationKey = workOrderStatusMemberName(order.status),
                          .targetId = kit::SharedText(order.workOrderId.value()),
                          .day = day,
                          .exportable = hasDayRecord};
}

const char* workOrderStatusMemberName(WorkOrderStatus status) {
  switch (status) {
    case WorkOrderStatus::planned:
      return "planned";
    case WorkOrderStatus::assigned:
      return "assigned";
    case WorkOrderStatus::inProgress:
      return "inProgress";
    case WorkOrderStatus::waitingForParts:
      return "waitingForParts";
    case WorkOrderStatus::waitingForCustomer:
      return "waitingForCustomer";
    case WorkOrderStatus::completed:
      return "completed";
    case WorkOrderStatus::cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the listed enumerators. With no `default` in the switch,
  // compilers can warn when a new status is left out.
  return "planned";
}

}  // namespace talvaris::work_orders
