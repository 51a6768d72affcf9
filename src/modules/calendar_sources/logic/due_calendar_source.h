// DueCalendarSource: the dates on which something falls due, read from one backend view per window (the
// maintenance dates of devices, the due dates of service requests). One class serves both, configured with
// the module (its key is the source's key), the rights needed besides "calendar.view" and the view. A
// person who is no owner or member, lacks a right or the calendar or source module, gets nothing.
//
//   auto source = std::make_shared<DueCalendarSource>(reader, maintenanceDueSource());
#pragma once

#include <string>
#include <vector>

#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/data/due_calendar_rows.h"
#include "src/modules/calendar_sources/logic/calendar_reader.h"

namespace talvaris::calendar_sources {

struct DueCalendarSourceConfig {
  ModuleKey module;
  std::vector<std::string> capabilities;  // needed besides "calendar.view"
  DueCalendarView view;
};

// "maintenance": "maintenance.view" and "devices.view", entries opened by their device.
DueCalendarSourceConfig maintenanceDueSource();
// "service_requests": "service_requests.view", entries opened by their request.
DueCalendarSourceConfig serviceRequestDueSource();

// "calendar.view" and every capability of the configuration.
bool dueCalendarCanView(const DueCalendarSourceConfig& config, const CapabilityRights& rights);

class DueCalendarSource final : public calendar::CalendarEntrySource {
 public:
  DueCalendarSource(CalendarReader reader, DueCalendarSourceConfig config)
      : reader_(std::move(reader)), config_(std::move(config)), key_(config_.module.value()) {}
  const std::string& key() const override { return key_; }
  const DueCalendarSourceConfig& config() const { return config_; }
  // kit::FormatError "Invalid due calendar range" and the rows' refusals; CalendarSourceNotInstalled when
  // the view is missing (PGRST205); kit::StateError "Calendar source unavailable" when the rights went
  // during the read; the stale-context exception; other backend failures unchanged.
  kit::Future<std::vector<CalendarDayEntry>> list(const CalendarWindow& window) override;

 private:
  CalendarReader reader_;
  DueCalendarSourceConfig config_;
  std::string key_;
};

}  // namespace talvaris::calendar_sources
