// WorkOrderCalendarSchedule: the work orders planned in a date range, with the organization's calendar days.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/time/date_time.h"
#include "src/modules/work_orders/model/work_order.h"

namespace talvaris::work_orders {

// One calendar day of the organization, as the backend computed it.
struct WorkOrderCalendarDay {
  kit::DateTime start;
  kit::DateTime end;
  kit::DateTime workStart;
  kit::DateTime workEnd;
};

struct ScheduledWorkOrder {
  WorkOrderId workOrderId;
  std::string title;
  std::string customerName;
  std::string deviceName;
  std::string serialNumber;
  kit::DateTime plannedStart;  // local time
  kit::DateTime plannedEnd;    // local time
  // Wall-clock readings: UTC values whose fields are the organization's wall-clock fields.
  std::optional<kit::DateTime> civilStart;
  std::optional<kit::DateTime> civilEnd;
  WorkOrderStatus status = WorkOrderStatus::planned;
};

struct WorkOrderCalendarSchedule {
  std::vector<ScheduledWorkOrder> entries;
  std::optional<std::string> timeZone;  // the backend's name of the calendar's zone
  // Keyed by the ISO day text, in reply order, each day once.
  std::vector<std::pair<std::string, WorkOrderCalendarDay>> days;

  const WorkOrderCalendarDay* day(std::string_view isoDay) const {
    for (const auto& [key, value] : days) {
      if (key == isoDay) return &value;
    }
    return nullptr;
  }
};

}  // namespace talvaris::work_orders
