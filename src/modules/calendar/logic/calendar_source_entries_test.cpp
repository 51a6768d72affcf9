// The per-source load: the checks of a source's answer against its window, the time limit, staleness
// across an organization switch, and the registry and lookup rules of the contributions.
#include "src/modules/calendar/logic/calendar_source_entries.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/state/provider_container.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/testing/calendar_fakes.h"

namespace talvaris::calendar {
namespace {

using kit::DateTime;
using testing::calendarEntry;
using testing::FakeCalendarSource;
using testing::kCalendarOrg;
using testing::kOtherCalendarOrg;

using Entries = std::vector<CalendarDayEntry>;

// Drives the per-source load through a real provider container, with a fake source, a hand-driven
// event loop and a fixed Warsaw time zone. A test queues an answer or a held future on the source,
// builds a window from the live scope, and loads it; the outcome comes back as a string, so
// success, loading and failure messages compare alike. Time and pending work move only when the
// loop is run or advanced, so the order of those calls is part of each test. The later registry
// tests skip this fixture and check contribution keys and opener lookup directly.
struct LoaderWorld : testing::CalendarTestSources {
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  std::shared_ptr<FakeCalendarSource> source = std::make_shared<FakeCalendarSource>("projects");
  kit::StateProvider<CalendarSources> sources{[this](kit::Ref&) { return CalendarSources{source}; }};
  kit::ManualEventLoop loop;
  kit::ProviderContainer container{withSources()};

  std::vector<kit::Override> withSources() {
    std::vector<kit::Override> all = overrides();
    all.push_back(calendarSourceContributionsProvider.overrideWith([this](kit::Ref& ref) {
      std::vector<CalendarSourceContribution> contributions;
      // Watches the state provider, so a test that sets another source list there changes the
      // registry seen by the load.
      for (const auto& s : ref.watch(sources)) contributions.push_back({.source = s});
      return contributions;
    }));
    return all;
  }
  ScopeRecord scope() {
    // Lets pending work settle before the scope is read; a window built from an unsettled scope
    // could be stale from the start.
    loop.runUntilIdle();
    return container.read(googleCalendarScopeProvider);
  }
  CalendarWindow window(DateTime from = DateTime::local(2024, 3, 4), int days = 7) {
    // By default this runs from local midnight on 4 March to local midnight on 11 March 2024. The
    // scope is captured now, so a later switch leaves the window with the old one.
    return CalendarWindow{from, calendarShiftDays(from, days), scope()};
  }
  // "" with the entries' count in `count`, else the failure's message.
  std::string load(const CalendarWindow& window, std::size_t* count = nullptr) {
    // Uses the fixture's own source even if a test has since replaced the registered list, which
    // is how a source that left is loaded.
    const CalendarSourceLoadKey key{window, source};
    // The provider is disposed when unwatched, so this subscription has to live until the outcome
    // has been read.
    auto subscription = container.listen(calendarSourceEntriesProvider(key), [](const auto*, const auto&) {});
    loop.runUntilIdle();
    return outcome(key, count);
  }
  std::string outcome(const CalendarSourceLoadKey& key, std::size_t* count = nullptr) {
    const auto& value = container.read(calendarSourceEntriesProvider(key));
    // Gives "" for a value, "(loading)" while there is neither value nor error, and otherwise the
    // message of the stored exception. On failure count is left as it was.
    if (!value.hasError()) {
      if (count && value.hasValue()) *count = value.valueOrNull()->size();
      return value.hasValue() ? "" : "(loading)";
    }
    try {
      std::rethrow_exception(value.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  void answer(Entries entries) { source->answers.push_back(kit::Future<Entries>::ready(std::move(entries))); }
};

// Ids run from d-0 to d-(n-1) on one shared day, so the number of entries is the only thing that
// can make such an answer fail.
Entries manyEntries(std::size_t n, DateTime day) {
  Entries entries;
  entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    entries.push_back(calendarEntry("projects", "d-" + std::to_string(i), day));
  return entries;
}

TEST(CalendarSourceEntries, AcceptsOnlyAWholeAnswerInsideTheWindow) {
  // The table's local dates are built before any LoaderWorld exists, so the zone must already be
  // set here for them to match the windows made later.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  const DateTime monday = DateTime::local(2024, 3, 4);
  const DateTime nextMonday = DateTime::local(2024, 3, 11);
  struct Case {
    const char* name;
    Entries entries;
    const char* outcome;
  };
  // Both days lie inside the window, so the refusal shows that ids must be unique across the whole
  // answer, not per day.
  Entries repeated = {calendarEntry("projects", "d-1", monday),
                      calendarEntry("projects", "d-1", DateTime::local(2024, 3, 6))};
  // 5 March at 09:30 is within the window's span; only the time of day rules it out.
  Entries timed = {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 5, 9, 30))};
  Entries blank = {calendarEntry("projects", "", monday)};
  // The edges are from, which is accepted, and until, which is not. The UTC entry of 10 March
  // passes in a window of local dates because days are compared as calendar dates, not as
  // instants.
  const std::vector<Case> cases = {
      {"5000 entries", manyEntries(5000, monday), ""},
      {"5001 entries", manyEntries(5001, monday), "Invalid calendar projection scope"},
      {"an entry on from", {calendarEntry("projects", "d-1", monday)}, ""},
      {"a UTC calendar date", {calendarEntry("projects", "d-1", DateTime::utc(2024, 3, 10))}, ""},
      {"an entry on until",
       {calendarEntry("projects", "d-1", nextMonday)},
       "Invalid calendar projection scope"},
      {"the day before from",
       {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 3))},
       "Invalid calendar projection scope"},
      {"a repeated id on other days", repeated, "Invalid calendar projection scope"},
      {"an empty id", blank, "Invalid calendar projection scope"},
      {"a time of day", timed, "Invalid calendar projection scope"},
      {"another organization",
       {calendarEntry("projects", "d-1", monday, kOtherCalendarOrg)},
       "Invalid calendar projection scope"},
      {"another source", {calendarEntry("rentals", "d-1", monday)}, "Invalid calendar projection scope"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps queued answers and loaded provider state from reaching the
    // next one.
    LoaderWorld world;
    world.answer(c.entries);
    std::size_t count = 0;
    EXPECT_EQ(world.load(world.window(), &count), c.outcome);
    // Only an accepted answer sets count, so it is compared just for rows that expect no failure.
    if (std::string(c.outcome).empty()) {
      EXPECT_EQ(count, c.entries.size());
    }
  }
}

TEST(CalendarSourceEntries, RefusesAWindowWithoutOrganizationOrOverThirtyOneDays) {
  {
    SCOPED_TRACE("32 days");
    LoaderWorld world;
    // 32 days from 1 March end on 2 April, one day too long. The empty list of windows below shows
    // that the range is refused before the source is called.
    EXPECT_EQ(world.load(world.window(DateTime::local(2024, 3, 1), 32)), "Invalid calendar range");
    EXPECT_TRUE(world.source->windows.empty());
  }
  {
    SCOPED_TRACE("31 days");
    LoaderWorld world;
    // Ends on 1 April. Warsaw's clocks go forward on 31 March 2024, so these 31 days last 743
    // hours, not 744; the length has to be counted in calendar days.
    EXPECT_EQ(world.load(world.window(DateTime::local(2024, 3, 1), 31)), "");
  }
  {
    SCOPED_TRACE("no organization");
    LoaderWorld world;
    // Must come before window(), which reads the scope: the window then carries no organization,
    // and the load fails without a call.
    world.container.read(world.context.notifier())->setState(std::nullopt);
    EXPECT_EQ(world.load(world.window()), "Invalid calendar range");
    EXPECT_TRUE(world.source->windows.empty());
  }
}

TEST(CalendarSourceEntries, GivesUpAfterFifteenSeconds) {
  LoaderWorld world;
  // Never completed, so only the time limit can end this load.
  kit::Completer<Entries> held;
  world.source->answers.push_back(held.future());
  const CalendarSourceLoadKey key{world.window(), world.source};
  auto subscription =
      world.container.listen(calendarSourceEntriesProvider(key), [](const auto*, const auto&) {});
  // Starts the call, and with it the limit, before any time passes.
  world.loop.runUntilIdle();
  // At 14,999 ms the load must still be waiting; the one millisecond added below reaches the
  // 15-second limit.
  world.loop.advance(std::chrono::milliseconds(14999));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.outcome(key), "(loading)");
  world.loop.advance(std::chrono::milliseconds(1));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.outcome(key), kit::TimeoutError().what());
}

TEST(CalendarSourceEntries, AnAnswerHeldAcrossAnOrganizationSwitchEndsStale) {
  LoaderWorld world;
  kit::Completer<Entries> held;
  world.source->answers.push_back(held.future());
  const CalendarWindow window = world.window();
  const CalendarSourceLoadKey key{window, world.source};
  auto subscription =
      world.container.listen(calendarSourceEntriesProvider(key), [](const auto*, const auto&) {});
  world.loop.runUntilIdle();
  // Confirms that the first call is under way before the switch; otherwise the count of one below
  // would prove nothing.
  ASSERT_EQ(world.source->windows.size(), 1u);
  // The switch restarts the load, which finds its scope stale before calling; the held answer is dropped.
  world.container.read(world.context.notifier())
      ->setState(testing::calendarContext("owner", kOtherCalendarOrg));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.outcome(key), StaleActiveOrganizationContextException::text);
  EXPECT_EQ(world.source->windows.size(), 1u);
  // The late answer would be valid for the old window, yet it must not replace the stale failure.
  held.complete({calendarEntry("projects", "d-1", window.from)});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.outcome(key), StaleActiveOrganizationContextException::text);
}

TEST(CalendarSourceEntries, DropsAnAnswerWhoseScopeWentStaleDuringTheCall) {
  // The source switches the organization while it answers: the check after the await refuses the answer.
  LoaderWorld world;
  const CalendarWindow window = world.window();
  kit::Completer<Entries> held;
  world.source->answers.push_back(held.future());
  const CalendarSourceLoadKey key{window, world.source};
  // Keeps the future of this first load. The switch below also restarts the provider, whose
  // current value would then no longer tell how the first load ended.
  kit::Future<Entries> load = world.container.read(calendarSourceEntriesProvider(key).future());
  auto keep = world.container.listen(calendarSourceEntriesProvider(key), [](const auto*, const auto&) {});
  world.loop.runUntilIdle();
  world.container.read(world.keys.notifier())->setState({"calendar.view"});  // unrelated change: no restart
  world.loop.runUntilIdle();
  EXPECT_EQ(world.source->windows.size(), 1u);
  // The organization stays the same and only the role changes, which is enough to make the scope
  // stale. The loop is not run between the switch and the answer, so both are pending when it next
  // runs.
  world.container.read(world.context.notifier())->setState(testing::calendarContext("member", kCalendarOrg));
  held.complete({calendarEntry("projects", "d-1", window.from)});
  world.loop.runUntilIdle();
  ASSERT_TRUE(load.isReady());
  ASSERT_TRUE(load.hasError());
  try {
    std::rethrow_exception(load.error());
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), StaleActiveOrganizationContextException::text);
  }
}

TEST(CalendarSourceEntries, ASourceThatLeftTheListIsStale) {
  LoaderWorld world;
  const CalendarWindow window = world.window();
  // Has the same key as the source it replaces but is another object, so the load must go by
  // identity and not by key.
  auto replacement = std::make_shared<FakeCalendarSource>("projects");
  world.container.read(world.sources.notifier())->setState(CalendarSources{replacement});
  EXPECT_EQ(world.load(window), StaleActiveOrganizationContextException::text);
  EXPECT_TRUE(world.source->windows.empty());
}

TEST(CalendarSourceEntries, PassesTheSourcesOwnFailuresOn) {
  LoaderWorld world;
  // The source's own exception has to arrive with its message intact, not turned into one of the
  // loader's errors.
  world.source->answers.push_back(
      kit::Future<Entries>::failed(std::make_exception_ptr(CalendarSourceTimeZoneRequired())));
  EXPECT_EQ(world.load(world.window()), "CalendarSourceTimeZoneRequired");
}

// Reads where the lookups watch.
struct ReadingRef {
  kit::ProviderContainer& container;
  // decltype(auto) hands back exactly what read returns, so a reference stays a reference and is
  // not copied.
  template <class P>
  decltype(auto) watch(const P& provider) {
    return container.read(provider);
  }
};

// Answers at once with no entries; the registry tests need little more from it than its key.
class KeyedSource final : public CalendarEntrySource {
 public:
  explicit KeyedSource(std::string key) : key_(std::move(key)) {}
  const std::string& key() const override { return key_; }
  kit::Future<Entries> list(const CalendarWindow&) override { return kit::Future<Entries>::ready({}); }

 private:
  std::string key_;
};

TEST(CalendarRegistry, SourceKeysAreBlankCheckedTrimmedButComparedAsWritten) {
  auto source = [](const char* key) { return std::make_shared<KeyedSource>(key); };
  struct Case {
    const char* name;
    CalendarSources sources;
    bool valid;
  };
  // " projects " and "projects" may stand together because keys are compared untrimmed, while two
  // spaces count as blank and are refused. An empty list is valid.
  const std::vector<Case> cases = {
      {"two keys", {source("projects"), source("rentals")}, true},
      {"keys differing by blanks", {source("projects"), source(" projects ")}, true},
      {"the same key", {source("projects"), source("projects")}, false},
      {"a blank key", {source("  ")}, false},
      {"an empty key", {source("")}, false},
      {"none", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.valid) {
      EXPECT_NO_THROW(requireUniqueCalendarSources(c.sources));
    } else {
      EXPECT_EQ(kit::testing::failureOf([&] { requireUniqueCalendarSources(c.sources); }),
                "Invalid calendar source registry");
    }
  }
}

TEST(CalendarRegistry, WeekContributionKeysAreNonBlankAndUnique) {
  EXPECT_NO_THROW(requireUniqueCalendarWeekContributions({{.key = "a"}, {.key = "b"}}));
  // A repeated key and a blank key are separate faults that share one message, so each gets its
  // own list.
  for (const std::vector<CalendarWeekContribution>& bad :
       {std::vector<CalendarWeekContribution>{{.key = "a"}, {.key = "a"}},
        std::vector<CalendarWeekContribution>{{.key = "  "}}}) {
    EXPECT_EQ(kit::testing::failureOf([&] { requireUniqueCalendarWeekContributions(bad); }),
              "Duplicate or empty calendar contribution");
  }
}

TEST(CalendarRegistry, WithoutContributionsThereIsNoOpenerAndNoSource) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  EXPECT_TRUE(container.read(calendarEntrySourcesProvider).empty());
  EXPECT_FALSE(container.read(calendarEntryOpenerProvider).has_value());
  // With nothing registered, even a well-formed entry must find no opener.
  const CalendarDayEntry entry = calendarEntry("projects", "d-1", DateTime::utc(2024, 3, 4));
  ReadingRef ref{container};
  EXPECT_FALSE(calendarEntryOpenerFor(ref, entry).has_value());
}

TEST(CalendarRegistry, TheOpenerAndPresentationAreTheEntrysSources) {
  kit::ManualEventLoop loop;
  std::vector<std::string> opened;
  auto projects = std::make_shared<KeyedSource>("projects");
  auto rentals = std::make_shared<KeyedSource>("rentals");
  kit::ProviderContainer container(
      {calendarSourceContributionsProvider.overrideWithValue(std::vector<CalendarSourceContribution>{
          {.source = projects,
           .presentation = [](kit::ui::BuildContext&,
                              const CalendarDayEntry&) -> std::optional<CalendarEntryPresentation> {
             return CalendarEntryPresentation{"work", "Termin"};
           },
           .opener = [&opened](kit::ui::BuildContext&,
                               const CalendarDayEntry& e) { opened.push_back(e.entryId); }},
          {.source = rentals}})});
  // The sources come out in the order of their contributions, as the same objects.
  EXPECT_EQ(container.read(calendarEntrySourcesProvider), (CalendarSources{projects, rentals}));
  const DateTime day = DateTime::utc(2024, 3, 4);
  ReadingRef ref{container};
  // Three cases: a source with an opener, a registered source without one, and a source that is
  // not registered. The last two both give no opener, so a caller need not tell them apart.
  EXPECT_TRUE(calendarEntryOpenerFor(ref, calendarEntry("projects", "d-1", day)).has_value());
  EXPECT_FALSE(calendarEntryOpenerFor(ref, calendarEntry("rentals", "r-1", day)).has_value());
  EXPECT_FALSE(calendarEntryOpenerFor(ref, calendarEntry("maintenance", "m-1", day)).has_value());
}

}  // namespace
}  // namespace talvaris::calendar
