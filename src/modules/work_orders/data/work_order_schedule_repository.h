// WorkOrderScheduleRepository: the work orders planned in a range of the active organization, with its
// calendar days, from get_my_calendar_service_schedule_v1, falling back to the older schedule RPC when the
// backend answers in the older form.
//
//   talvaris::work_orders::WorkOrderScheduleRepository schedules(client);
//   auto week = co_await schedules.getForRange("org-1", weekStart, weekEnd);
#pragma once

#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/work_orders/model/work_order_calendar_schedule.h"

namespace kit::backend {
class Client;
}

namespace talvaris::work_orders {

// A blank organization id is a KernelArgumentError ("nie może być pusty"); an end not after the start a
// kit::ArgumentError "rangeEnd must be later than rangeStart"; both before any call. A malformed reply
// fails the whole call (never a partial schedule): "Invalid Calendar time zone", "Duplicate Calendar day",
// or the reader's format error.
class WorkOrderScheduleRepository {
 public:
  explicit WorkOrderScheduleRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId organizationId, kit::DateTime rangeStart,
                                                     kit::DateTime rangeEnd) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::work_orders
