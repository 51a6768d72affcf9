// ProjectCalendarSource ("projects"): the dated deadlines of projects, stages and tasks in the window, read
// page by page (100 a page, at most 50 pages and 5000 entries) from the projects' deadline store and checked
// strictly: each of the window's organization, inside the window, seen once, in ascending cursor order;
// a next cursor only on a full page and equal to its last deadline's. A person without "calendar.view" and
// "projects.view", or without both modules, gets nothing.
//
//   auto source = std::make_shared<ProjectCalendarSource>(reader);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/logic/calendar_reader.h"
#include "src/modules/projects/model/project_deadline.h"

namespace talvaris::calendar_sources {

inline constexpr std::size_t kProjectDeadlinePageSize = 100;
inline constexpr std::size_t kProjectDeadlinePageLimit = 50;
inline constexpr std::size_t kProjectCalendarEntryLimit = 5000;

// Entry id "kind:id", label "kind:status" (the status part empty for a stage), the project as the target,
// the project's title as the subtitle of a stage or task.
CalendarDayEntry projectCalendarEntry(const projects::ProjectDeadline& deadline,
                                      const OrganizationId& organizationId);

class ProjectCalendarSource final : public calendar::CalendarEntrySource {
 public:
  explicit ProjectCalendarSource(CalendarReader reader) : reader_(std::move(reader)) {}
  const std::string& key() const override { return key_; }
  // kit::FormatError "Invalid deadline range" (before any read), "Oversized project deadline page", "Invalid
  // project deadline projection", "Project deadline cursor/budget exceeded"; ProjectFailure
  // "projects.access_denied" when the rights went while the pages were read; the stale-context exception;
  // the store's failures unchanged.
  kit::Future<std::vector<CalendarDayEntry>> list(const CalendarWindow& window) override;
  // "calendar.view" and "projects.view", and the calendar and projects modules allowed; the stale-context
  // exception when the scope is or goes stale.
  kit::Future<bool> allowed(ScopeRecord scope) const;

 private:
  CalendarReader reader_;
  std::string key_ = "projects";
};

}  // namespace talvaris::calendar_sources
