// The service schedule's header and day cards.
#include "src/modules/work_orders/ui/service_schedule_calendar.h"

#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
#include "kit/time/time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/calendar/texts/calendar_strings.h"
#include "src/modules/calendar/ui/calendar_entry_actions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"

namespace talvaris::work_orders {

namespace {

using namespace kit::ui::widget_names;

// Draws the service schedule inside the calendar: a header above the week and one card for a day.
// serviceWorkOrderCalendarContribution packs the loader and the shown window into a
// ServiceScheduleKey, and both widgets watch the schedule provider under that key, so they follow
// the same load state. The header reports loading, failure with a retry, or the time zone. A day
// card lists its orders, then the child it was given, then the free slots. Times pass through the
// clock helpers, which pick between UTC and local reading.
WidgetPtr scheduleColumn(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

// A civil clock holds its wall reading in the UTC fields, so it is formatted with the UTC zone:
// one holding 09:00 UTC prints 09:00 whatever zone the device is in. Other clocks are real
// instants and go through the formatter without an explicit zone.
std::string scheduleClockText(const ServiceScheduleClock& clock, std::string_view format,
                              const std::string& language) {
  if (clock.civil) return kit::intl::formatDateTime(clock.time, format, language, kit::TimeZone::utc());
  return kit::intl::formatDateTime(clock.time, format, language);
}

// Makes the same UTC or local choice as scheduleClockText. The two must stay in step, or the
// same-day test in the interval label could disagree with the dates that are printed.
kit::CivilTime scheduleClockFields(const ServiceScheduleClock& clock) {
  return clock.civil ? clock.time.toUtc().fields() : clock.time.toLocal().fields();
}

}  // namespace

// Each end is read by its own civil flag. Only the calendar date decides the form, not the
// duration: 22:00 to 00:00 falls on two dates and gets the long label, although it lasts two
// hours.
std::string serviceScheduleIntervalLabel(const ScheduledWorkOrder& order, const std::string& language) {
  const auto [start, end] = serviceScheduleInterval(order);
  const kit::CivilTime a = scheduleClockFields(start);
  const kit::CivilTime b = scheduleClockFields(end);
  // Year, month and day are all needed: 4 March and 4 April share a day number, and the short form
  // would hide the month between them.
  if (a.year == b.year && a.month == b.month && a.day == b.day) {
    return scheduleClockText(start, "Hm", language) + "–" + scheduleClockText(end, "Hm", language);
  }
  return scheduleClockText(start, "yMMMd", language) + " " + scheduleClockText(start, "Hm", language) +
         " – " + scheduleClockText(end, "yMMMd", language) + " " + scheduleClockText(end, "Hm", language);
}

WidgetPtr ServiceScheduleHeader::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkOrdersTexts s = WorkOrdersTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  const kit::AsyncValue<WorkOrderCalendarSchedule>& state = ref.watch(serviceCalendarScheduleProvider(key));
  WidgetList lines{make<kit::ui::Text>(std::string(s.text("serviceSchedulingHours")),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
  lines.push_back(kit::ui::SizedBox::ofHeight(4));
  // Loading is tested before error and value, so a state that is loading shows the spinner even if
  // it also carries an earlier result.
  if (state.isLoading()) {
    lines.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
  } else if (state.hasError() || !state.hasValue()) {
    // Copied because the button callback runs after build has returned.
    const ServiceScheduleKey scheduleKey = key;
    kit::ui::WidgetRef* widgetRef = &ref;
    lines.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("service-schedule-failed"),
                                                  std::string(s.text("calendarCouldNotLoaded"))));
    lines.push_back(make<kit::ui::Align>(
        make<material::TextButton>(
            std::string(s.text("dashboardRetry")),
            material::ButtonOptions{.onPressed =
                                        [widgetRef, scheduleKey] {
                                          // Discards the failed result so that the schedule is
                                          // loaded again. Day cards watching the same key are
                                          // affected too, not just this header.
                                          widgetRef->invalidate(serviceCalendarScheduleProvider(scheduleKey));
                                        },
                                    .semanticsIdentifier = "service-schedule-retry"}),
        kit::ui::Alignment::centerLeft()));
  } else {
    // The branch above has already taken every state without a value, so the pointer is not null
    // here.
    const WorkOrderCalendarSchedule& schedule = *state.valueOrNull();
    const CalendarStrings calendar = CalendarStrings::of(context);
    // A schedule without a time zone is still a successful load; the line then carries the text
    // for a missing zone instead of a name.
    const std::string zone = schedule.timeZone
                                 ? std::string(calendar.text("zoneLabel")) + " · " + *schedule.timeZone
                                 : std::string(calendar.text("zoneRequired"));
    lines.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("service-schedule-zone"), zone));
    if (schedule.entries.empty())
      lines.push_back(make<kit::ui::Text>(std::string(s.text("noWorkOrdersScheduled"))));
  }
  return make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(0, 8), scheduleColumn(std::move(lines)));
}

// Works in every load state. Without a ready schedule the card shows just the child it was given,
// with no order, slot or "no work orders" text.
WidgetPtr ServiceScheduleDay::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkOrdersTexts s = WorkOrdersTexts::of(context);
  const std::string language = s.languageCode();
  const material::ThemeData& theme = material::Theme::of(context);
  const kit::AsyncValue<WorkOrderCalendarSchedule>& state = ref.watch(serviceCalendarScheduleProvider(key));
  const WorkOrderCalendarSchedule* schedule = state.valueOrNull();
  // A value can be present while the state is loading or failed. Such a value may still supply the
  // day's bounds below, but orders and slots are drawn only when this is true.
  const bool ready = schedule != nullptr && !state.isLoading() && !state.hasError();
  const WorkOrderCalendarDay* day = nullptr;
  if (schedule != nullptr) {
    // A schedule that cannot supply this date is treated like a missing one: day stays null and
    // the fallback bounds below apply, instead of the whole card failing.
    try {
      day = serviceScheduleDay(*schedule, date);
    } catch (const std::exception&) {
      day = nullptr;
    }
  }
  // Without schedule data the card covers the span from the given date to the date shifted by one
  // day.
  const kit::DateTime dayStart = day ? day->start : date;
  const kit::DateTime dayEnd = day ? day->end : calendarShiftDays(date, 1);
  // An empty or reversed span has no orders to look up, so the query is skipped when the end is
  // not after the start.
  const std::vector<ScheduledWorkOrder> orders = ready && dayEnd > dayStart
                                                     ? serviceScheduleDayOrders(*schedule, dayStart, dayEnd)
                                                     : std::vector<ScheduledWorkOrder>{};
  const kit::CivilTime f = date.fields();
  // The fallback working hours are 08:00 to 18:00 local time on the card's date; they apply only
  // when the schedule gave no day.
  const kit::DateTime workStart = day ? day->workStart : kit::DateTime::local(f.year, f.month, f.day, 8);
  const kit::DateTime workEnd = day ? day->workEnd : kit::DateTime::local(f.year, f.month, f.day, 18);

  WidgetList column;
  // Tied to ready so that a card still loading, or one that failed, does not claim that the day is
  // empty.
  if (ready && orders.empty()) column.push_back(make<kit::ui::Text>(std::string(s.text("noWorkOrders"))));
  kit::ui::TextStyle bold = theme.textTheme.bodyMedium;
  bold.fontWeight = 700;
  bold.color = theme.colorScheme.onPrimaryContainer;
  kit::ui::TextStyle plain = theme.textTheme.bodySmall;
  plain.color = theme.colorScheme.onPrimaryContainer;
  for (const ScheduledWorkOrder& order : orders) {
    // The last argument tells whether the day came from the schedule or from the fallback bounds.
    const CalendarDayEntry entry = serviceScheduleCalendarEntry(order, key.window, date, day != nullptr);
    column.push_back(make<kit::ui::Container>(
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(8),
            .margin = kit::ui::EdgeInsets::only(0, 0, 0, 6),
            .decoration = kit::ui::BoxDecoration{.color = theme.colorScheme.primaryContainer,
                                                 .borderRadius = kit::ui::BorderRadius::circular(6)}},
        scheduleColumn({make<kit::ui::Text>(serviceScheduleIntervalLabel(order, language),
                                            kit::ui::TextOptions{.style = bold}),
                        make<kit::ui::Text>(order.title, kit::ui::TextOptions{.style = plain}),
                        make<kit::ui::Text>(order.customerName, kit::ui::TextOptions{.style = plain}),
                        make<kit::ui::Text>(order.deviceName + " (" + order.serialNumber + ")",
                                            kit::ui::TextOptions{.style = plain}),
                        make<CalendarEntryActions>(key.window, entry)})));
  }
  // Added outside the ready test, so what the calendar passed in stays visible during a load or
  // after a failure. It sits between the orders and the free slots.
  if (child) column.push_back(child);
  if (ready) {
    column.push_back(make<material::Divider>(false, 16.0));
    kit::ui::TextStyle caption = theme.textTheme.labelMedium;
    caption.color = theme.colorScheme.onSurfaceVariant;
    column.push_back(make<kit::ui::Text>(std::string(s.text("freeSlotsServiceSchedule")),
                                         kit::ui::TextOptions{.style = caption}));
    // Uses the orders already filtered for this day, so the slots match the cards above. A span
    // without length yields no slots and leads to the "no available time slots" text.
    const std::vector<ServiceScheduleSlot> slots = dayEnd > dayStart
                                                       ? serviceScheduleFreeSlots(workStart, workEnd, orders)
                                                       : std::vector<ServiceScheduleSlot>{};
    if (slots.empty()) column.push_back(make<kit::ui::Text>(std::string(s.text("noAvailableTimeSlots"))));
    // Slot ends are bare instants, so the matching clock is worked out from the day and its
    // orders. If that raises a FormatError the instant is shown in local time; other exceptions
    // pass through.
    auto boundary = [&](const kit::DateTime& at) {
      try {
        return scheduleClockText(serviceScheduleSlotClock(at, day, orders), "Hm", language);
      } catch (const kit::FormatError&) {
        return scheduleClockText({at.toLocal(), false}, "Hm", language);
      }
    };
    for (const ServiceScheduleSlot& slot : slots) {
      column.push_back(make<kit::ui::Text>(boundary(slot.start) + "–" + boundary(slot.end)));
    }
  }
  return scheduleColumn(std::move(column));
}

// Both builders capture the shared pointer by value, so the loader lives as long as either of
// them. The key is rebuilt on each call from that loader and the window passed in, which is what
// lets the header and the days meet on one provider entry.
CalendarWeekContribution serviceWorkOrderCalendarContribution(
    std::shared_ptr<WorkOrderScheduleLoader> loader) {
  return CalendarWeekContribution{
      .key = kMachineServiceWorkOrdersCalendarKey,
      .headerBuilder = [loader](kit::ui::BuildContext&, const CalendarWindow& window) -> CalendarWidget {
        return make<ServiceScheduleHeader>(ServiceScheduleKey{loader, window});
      },
      .dayBuilder = [loader](kit::ui::BuildContext&, const CalendarWindow& window, const kit::DateTime& day,
                             CalendarWidget child) -> CalendarWidget {
        return make<ServiceScheduleDay>(ServiceScheduleKey{loader, window}, day, std::move(child));
      }};
}

}  // namespace talvaris::work_orders
