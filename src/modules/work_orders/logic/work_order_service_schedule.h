// The work-order service schedule of a calendar window: the loader port, the strict checks of a loaded
// schedule against its window, the shared load per window and scope (15 s at most), and the day arithmetic
// the calendar's day cards show (a day's work orders, the free slots of the working hours, slot times).
//
//   auto key = talvaris::work_orders::ServiceScheduleKey{loader, window};
//   const auto& schedule = ref.watch(talvaris::work_orders::serviceCalendarScheduleProvider(key));
//   auto slots = talvaris::work_orders::serviceScheduleFreeSlots(workStart, workEnd, orders);
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/work_orders/model/work_order_calendar_schedule.h"

namespace talvaris::work_orders {

class WorkOrderScheduleRepository;

class WorkOrderScheduleLoader {
 public:
  virtual ~WorkOrderScheduleLoader() = default;
  virtual kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId organizationId,
                                                             kit::DateTime rangeStart,
                                                             kit::DateTime rangeEnd) = 0;
};

class RepositoryWorkOrderScheduleLoader final : public WorkOrderScheduleLoader {
 public:
  explicit RepositoryWorkOrderScheduleLoader(std::shared_ptr<const WorkOrderScheduleRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId organizationId, kit::DateTime rangeStart,
                                                     kit::DateTime rangeEnd) override;

 private:
  std::shared_ptr<const WorkOrderScheduleRepository> repository_;
};

inline constexpr const char* kMachineServiceWorkOrdersCalendarKey = "machine_service_work_orders";

// The schedule load gives up after this long.
inline constexpr kit::Duration kServiceScheduleTimeout = std::chrono::seconds(15);

// The ISO day text ("2026-03-02") of a date's own fields.
std::string serviceScheduleDayKey(const kit::DateTime& date);
// Nothing without a time zone; the day's record otherwise (kit::FormatError "Calendar day is missing").
const WorkOrderCalendarDay* serviceScheduleDay(const WorkOrderCalendarSchedule& schedule,
                                               const kit::DateTime& date);

// The checks a loaded schedule must pass for its window, in order; each fails with a kit::FormatError:
// every day of the window present and contiguous ("Calendar day is missing", "Invalid Calendar day
// boundaries"), then distinct entries inside the window with civil times when zoned ("Invalid service
// schedule projection").
void validateServiceSchedule(const WorkOrderCalendarSchedule& schedule, const CalendarWindow& window);

// Which loader and window a schedule was loaded for; loaders compare by identity.
struct ServiceScheduleKey {
  std::shared_ptr<WorkOrderScheduleLoader> loader;
  CalendarWindow window;

  friend bool operator==(const ServiceScheduleKey&, const ServiceScheduleKey&) = default;
};

struct ServiceScheduleKeyHash {
  std::size_t operator()(const ServiceScheduleKey& key) const;
};

// One load per key, shared by the header and every day card; fails with the stale-context error when the
// window's scope is no longer current (before or after the call), "Invalid service schedule range" for a
// window without an organization or of more than 31 days, kit::TimeoutError after 15 s, the loader's
// error, or a check of validateServiceSchedule.
extern const kit::FutureProvider<WorkOrderCalendarSchedule>::Family<ServiceScheduleKey,
                                                                    ServiceScheduleKeyHash>
    serviceCalendarScheduleProvider;

// The entries overlapping [dayStart, dayEnd), earliest start first.
std::vector<ScheduledWorkOrder> serviceScheduleDayOrders(const WorkOrderCalendarSchedule& schedule,
                                                         const kit::DateTime& dayStart,
                                                         const kit::DateTime& dayEnd);

struct ServiceScheduleSlot {
  kit::DateTime start;
  kit::DateTime end;

  friend bool operator==(const ServiceScheduleSlot&, const ServiceScheduleSlot&) = default;
};

// The gaps the orders (in start order) leave in [workStart, workEnd); overlaps merge, empty gaps vanish.
std::vector<ServiceScheduleSlot> serviceScheduleFreeSlots(const kit::DateTime& workStart,
                                                          const kit::DateTime& workEnd,
                                                          const std::vector<ScheduledWorkOrder>& orders);

// What a slot boundary shows, read in UTC fields (`civil`) or in local time. With a day record the work
// start and end show 08:00 and 18:00, and an order's boundary its civil time; a boundary matching none is a
// kit::FormatError "Calendar slot has no boundary". Without a day record: the local time.
struct ServiceScheduleClock {
  kit::DateTime time;
  bool civil = false;
};
ServiceScheduleClock serviceScheduleSlotClock(const kit::DateTime& boundary, const WorkOrderCalendarDay* day,
                                              const std::vector<ScheduledWorkOrder>& orders);

// An order's start and end as shown: its civil times, else the planned ones in local time.
std::pair<ServiceScheduleClock, ServiceScheduleClock> serviceScheduleInterval(
    const ScheduledWorkOrder& order);

// The calendar entry of an order shown on `day`; exportable only with a day record.
CalendarDayEntry serviceScheduleCalendarEntry(const ScheduledWorkOrder& order, const CalendarWindow& window,
                                              const kit::DateTime& day, bool hasDayRecord);

// The stored member name of a status as the calendar labels it ("inProgress").
const char* workOrderStatusMemberName(WorkOrderStatus status);

}  // namespace talvaris::work_orders
