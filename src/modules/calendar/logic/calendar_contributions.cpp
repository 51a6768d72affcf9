// The calendar's contribution providers and lookups.
#include "src/modules/calendar/logic/calendar_contributions.h"

#include <unordered_set>

#include "kit/core/errors.h"
#include "kit/text/trim.h"

namespace talvaris::calendar {

// Checks the contributed calendar sources and week additions, and answers which contribution an
// entry belongs to by its source key. The contribution lists start empty, and the source list, the
// presenter and the opener are derived from the source contributions. Each derived provider checks
// the registry while it is built, so a bad registry throws there and not first at a tap or a
// paint. The presenter and opener then keep their own copy of the list and look the entry up on
// each call.
void requireUniqueCalendarSources(const CalendarSources& sources) {
  std::unordered_set<std::string> seen;
  for (const std::shared_ptr<CalendarEntrySource>& source : sources) {
    // Blank is judged trimmed, sameness as written.
    if (!source || kit::text::trim(source->key()).empty() || !seen.insert(source->key()).second) {
      throw kit::StateError("Invalid calendar source registry");
    }
  }
}

// The insert reports false for a key already seen, which is how repeats are found. Keys are stored
// untrimmed, so "a" and " a" count as two different keys, while " " is refused as blank.
void requireUniqueCalendarWeekContributions(const std::vector<CalendarWeekContribution>& contributions) {
  std::unordered_set<std::string> seen;
  for (const CalendarWeekContribution& contribution : contributions) {
    if (kit::text::trim(contribution.key).empty() || !seen.insert(contribution.key).second) {
      throw kit::StateError("Duplicate or empty calendar contribution");
    }
  }
}

namespace {

// Keeps order and copies null sources along, so that the registry check can refuse them.
CalendarSources sourcesOf(const std::vector<CalendarSourceContribution>& contributions) {
  CalendarSources sources;
  sources.reserve(contributions.size());
  for (const CalendarSourceContribution& contribution : contributions) sources.push_back(contribution.source);
  return sources;
}

}  // namespace

// The result points into the caller's vector and is valid only while that vector lives and is not
// changed.
const CalendarSourceContribution* calendarContributionFor(
    const std::vector<CalendarSourceContribution>& contributions, const std::string& sourceKey) {
  // This has to run before the loop, which dereferences each source without a null test. It also
  // makes keys unique, so the first match is the only one.
  requireUniqueCalendarSources(sourcesOf(contributions));
  for (const CalendarSourceContribution& contribution : contributions) {
    if (contribution.source->key() == sourceKey) return &contribution;
  }
  return nullptr;
}

const kit::Provider<std::vector<CalendarSourceContribution>> calendarSourceContributionsProvider =
    kit::Provider<std::vector<CalendarSourceContribution>>([](kit::Ref&) {
      return std::vector<CalendarSourceContribution>{};
    }).named("calendarSourceContributionsProvider");

const kit::Provider<std::vector<CalendarWeekContribution>> calendarWeekContributionsProvider =
    kit::Provider<std::vector<CalendarWeekContribution>>([](kit::Ref&) {
      return std::vector<CalendarWeekContribution>{};
    }).named("calendarWeekContributionsProvider");

const kit::Provider<std::vector<CalendarEntryActionBuilder>> calendarEntryActionBuildersProvider =
    kit::Provider<std::vector<CalendarEntryActionBuilder>>([](kit::Ref&) {
      return std::vector<CalendarEntryActionBuilder>{};
    }).named("calendarEntryActionBuildersProvider");

const kit::Provider<CalendarSources> calendarEntrySourcesProvider =
    kit::Provider<CalendarSources>([](kit::Ref& ref) {
      CalendarSources sources = sourcesOf(ref.watch(calendarSourceContributionsProvider));
      requireUniqueCalendarSources(sources);
      return sources;
    }).named("calendarEntrySourcesProvider");

const kit::Provider<CalendarEntryPresenter> calendarEntryPresentationProvider =
    kit::Provider<CalendarEntryPresenter>([](kit::Ref& ref) {
      // The lookup that follows is made for its registry check alone, and its result is discarded.
      std::vector<CalendarSourceContribution> contributions = ref.watch(calendarSourceContributionsProvider);
      (void)calendarContributionFor(contributions, "");
      // Capturing the vector by value lets the presenter outlive this builder, and keeps the
      // pointer found inside each call valid.
      return CalendarEntryPresenter(
          [contributions](kit::ui::BuildContext& context, const CalendarDayEntry& entry) {
            const CalendarSourceContribution* found = calendarContributionFor(contributions, entry.sourceKey);
            if (found != nullptr && found->presentation) {
              // A contribution may decline an entry by returning nothing. That case, an unknown
              // source key and a missing presentation function all end in the default, icon
              // "event" with no label.
              if (std::optional<CalendarEntryPresentation> shown = found->presentation(context, entry)) {
                return *shown;
              }
            }
            return CalendarEntryPresentation{};
          });
    }).named("calendarEntryPresentationProvider");

const kit::Provider<std::optional<CalendarEntryOpener>> calendarEntryOpenerProvider =
    kit::Provider<std::optional<CalendarEntryOpener>>([](kit::Ref& ref)
                                                          -> std::optional<CalendarEntryOpener> {
      std::vector<CalendarSourceContribution> contributions = ref.watch(calendarSourceContributionsProvider);
      (void)calendarContributionFor(contributions, "");
      // No opener at all is different from an opener that does nothing: with one or more
      // contributions a function is returned, even if the entry's source turns out to have no
      // opener.
      if (contributions.empty()) return std::nullopt;
      return CalendarEntryOpener(
          [contributions](kit::ui::BuildContext& context, const CalendarDayEntry& entry) {
            const CalendarSourceContribution* found = calendarContributionFor(contributions, entry.sourceKey);
            // An entry with an unknown source key, or whose contribution has no opener, is ignored
            // without an error.
            if (found != nullptr && found->opener) found->opener(context, entry);
          });
    }).named("calendarEntryOpenerProvider");

}  // namespace talvaris::calendar
