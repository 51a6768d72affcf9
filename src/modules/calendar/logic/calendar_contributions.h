// What other modules contribute to the calendar: sources of dated entries (each with its presentation and
// opener), week contributions (a header line and the content of every day card) and entry actions; the
// providers the composition root overrides with them, and the lookups of an entry's presentation and
// opener. Source keys must be non-blank after trimming and unique as written ("Invalid calendar source
// registry"); week contribution keys likewise ("Duplicate or empty calendar contribution").
//
//   for (const auto& source : ref.watch(talvaris::calendar::calendarEntrySourcesProvider)) ...
//   auto open = talvaris::calendar::calendarEntryOpenerFor(ref, entry);   // none: the tile ignores taps
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"

namespace kit::ui {
class BuildContext;
class Widget;
}  // namespace kit::ui

namespace talvaris::calendar {

// The source's backing data is not installed on the backend.
class CalendarSourceNotInstalled : public std::runtime_error {
 public:
  CalendarSourceNotInstalled() : std::runtime_error("CalendarSourceNotInstalled") {}
};
// The source needs the organization's calendar time zone and none is set.
class CalendarSourceTimeZoneRequired : public std::runtime_error {
 public:
  CalendarSourceTimeZoneRequired() : std::runtime_error("CalendarSourceTimeZoneRequired") {}
};

// A source of entries. Sources are compared by identity: one is registered while the very same object is
// in the current source list.
class CalendarEntrySource {
 public:
  virtual ~CalendarEntrySource() = default;
  virtual const std::string& key() const = 0;
  // The entries of the window's organization whose day lies in the window.
  virtual kit::Future<std::vector<CalendarDayEntry>> list(const CalendarWindow& window) = 0;
};

using CalendarWidget = std::shared_ptr<const kit::ui::Widget>;

struct CalendarEntryPresentation {
  std::string icon = "event";
  std::optional<std::string> label{};
};

struct CalendarSourceContribution {
  std::shared_ptr<CalendarEntrySource> source;
  std::function<std::optional<CalendarEntryPresentation>(kit::ui::BuildContext&, const CalendarDayEntry&)>
      presentation{};
  std::function<void(kit::ui::BuildContext&, const CalendarDayEntry&)> opener{};
};

// An addition to the header and to every day card of the calendar.
struct CalendarWeekContribution {
  std::string key;
  std::function<CalendarWidget(kit::ui::BuildContext&, const CalendarWindow&)> headerBuilder{};
  // Replaces `child` (the calendar's own content of that day).
  std::function<CalendarWidget(kit::ui::BuildContext&, const CalendarWindow&, const kit::DateTime& day,
                               CalendarWidget child)>
      dayBuilder{};
};

// One action of an entry (export to an outside calendar, ...); nothing when it does not apply.
using CalendarEntryActionBuilder =
    std::function<CalendarWidget(kit::ui::BuildContext&, const CalendarWindow&, const CalendarDayEntry&)>;

using CalendarEntryPresenter =
    std::function<CalendarEntryPresentation(kit::ui::BuildContext&, const CalendarDayEntry&)>;
using CalendarEntryOpener = std::function<void(kit::ui::BuildContext&, const CalendarDayEntry&)>;

using CalendarSources = std::vector<std::shared_ptr<CalendarEntrySource>>;

// kit::StateError "Invalid calendar source registry" for a blank (after trimming) or repeated key.
void requireUniqueCalendarSources(const CalendarSources& sources);
// kit::StateError "Duplicate or empty calendar contribution" for a blank or repeated key.
void requireUniqueCalendarWeekContributions(const std::vector<CalendarWeekContribution>& contributions);

// The first contribution whose source key is `sourceKey`, after checking the registry; none otherwise.
const CalendarSourceContribution* calendarContributionFor(
    const std::vector<CalendarSourceContribution>& contributions, const std::string& sourceKey);

// Empty until the composition root binds them.
extern const kit::Provider<std::vector<CalendarSourceContribution>> calendarSourceContributionsProvider;
extern const kit::Provider<std::vector<CalendarWeekContribution>> calendarWeekContributionsProvider;
extern const kit::Provider<std::vector<CalendarEntryActionBuilder>> calendarEntryActionBuildersProvider;

// The contributions' sources in their order, checked.
extern const kit::Provider<CalendarSources> calendarEntrySourcesProvider;
// The entry's presentation from its source's contribution, else the plain event icon.
extern const kit::Provider<CalendarEntryPresenter> calendarEntryPresentationProvider;
// None without contributions; otherwise the opener of the entry's contribution (nothing when none).
extern const kit::Provider<std::optional<CalendarEntryOpener>> calendarEntryOpenerProvider;

// The opener of the entry's source; with no contributions, calendarEntryOpenerProvider's value.
template <class RefT>
std::optional<CalendarEntryOpener> calendarEntryOpenerFor(RefT& ref, const CalendarDayEntry& entry) {
  const std::vector<CalendarSourceContribution>& contributions =
      ref.watch(calendarSourceContributionsProvider);
  if (contributions.empty()) return ref.watch(calendarEntryOpenerProvider);
  const CalendarSourceContribution* found = calendarContributionFor(contributions, entry.sourceKey);
  if (found == nullptr || !found->opener) return std::nullopt;
  return CalendarEntryOpener(found->opener);
}

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::CalendarEntryActionBuilder;
using calendar::calendarEntryActionBuildersProvider;
using calendar::CalendarWeekContribution;
using calendar::calendarWeekContributionsProvider;
using calendar::CalendarWidget;
using calendar::requireUniqueCalendarWeekContributions;
}  // namespace talvaris
