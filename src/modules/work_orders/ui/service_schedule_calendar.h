// The work-order contribution to the organization calendar: above the calendar the scheduling hours and the
// calendar time zone (or how to set one), in every day card the work orders of that day and the free slots
// left in its working hours. One schedule load per shown window serves the header and every day.
//
//   contributions.push_back(talvaris::work_orders::serviceWorkOrderCalendarContribution(loader));
#pragma once

#include <memory>

#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"

namespace talvaris::work_orders {

CalendarWeekContribution serviceWorkOrderCalendarContribution(
    std::shared_ptr<WorkOrderScheduleLoader> loader);

// "09:00–11:00" on one day, else "4 Mar 2026 22:00 – 5 Mar 2026 02:00" (the language's patterns).
std::string serviceScheduleIntervalLabel(const ScheduledWorkOrder& order, const std::string& language);

class ServiceScheduleHeader final : public kit::ui::ConsumerWidget {
 public:
  explicit ServiceScheduleHeader(ServiceScheduleKey key) : key(std::move(key)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ServiceScheduleKey key;
};

class ServiceScheduleDay final : public kit::ui::ConsumerWidget {
 public:
  ServiceScheduleDay(ServiceScheduleKey key, kit::DateTime date, kit::ui::WidgetPtr child)
      : key(std::move(key)), date(date), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ServiceScheduleKey key;
  const kit::DateTime date;
  const kit::ui::WidgetPtr child;
};

}  // namespace talvaris::work_orders
