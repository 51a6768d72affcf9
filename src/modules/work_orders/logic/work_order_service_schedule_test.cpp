// The service schedule: the strict checks of a loaded schedule, the one load per window (invalid ranges
// refused before any call, the 15 s limit on the virtual clock, stale scopes), the time-zone fallback and
// the free slots of a day.
#include "src/modules/work_orders/logic/work_order_service_schedule.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/identity/session_state_providers.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::work_orders {
namespace {

using kit::DateTime;

// Checks the schedule logic in two stages: first the plain functions on hand-built values, then
// the shared provider load, driven through a test world with a hand-answered loader and a virtual
// clock. The builders share one picture of the week from 2 to 8 March 2026, so a schedule and its
// window agree unless a test changes one of them. Times come from DateTime::local, so the Warsaw
// zone has to be in force before a builder runs; the fixture or the world sets it first. In the
// load tests, a watch and a run of the loop must come before the loader is answered.
ScheduledWorkOrder scheduled(const std::string& id, DateTime start, DateTime end, bool civil = true) {
  ScheduledWorkOrder order{.workOrderId = WorkOrderId::require(id),
                           .title = "Przegląd " + id,
                           .customerName = "Piekarnia Złoty Kłos",
                           .deviceName = "Sprężarka",
                           .serialNumber = "SN-" + id,
                           .plannedStart = start,
                           .plannedEnd = end,
                           .civilStart = std::nullopt,
                           .civilEnd = std::nullopt};
  if (civil) {
    // The civil values take the local fields and read them again as UTC. 09:00 in Warsaw on 3
    // March is the instant 08:00 UTC, but its civil value is 09:00 UTC. Seconds are dropped, so
    // callers pass whole minutes.
    const kit::CivilTime s = start.fields();
    const kit::CivilTime e = end.fields();
    order.civilStart = DateTime::utc(s.year, s.month, s.day, s.hour, s.minute);
    order.civilEnd = DateTime::utc(e.year, e.month, e.day, e.hour, e.minute);
  }
  return order;
}

// Days of March 2026 in local time (the tests run in Europe/Warsaw), each ending where the next begins.
WorkOrderCalendarDay marchDay(int day) {
  return {DateTime::local(2026, 3, day), DateTime::local(2026, 3, day + 1), DateTime::local(2026, 3, day, 8),
          DateTime::local(2026, 3, day, 18)};
}

// Holds a day record for exactly the dates marchWeek covers. Change the two together, or the
// validation reports a missing day before it looks at the entries.
WorkOrderCalendarSchedule zonedWeek(std::vector<ScheduledWorkOrder> entries) {
  WorkOrderCalendarSchedule schedule{.entries = std::move(entries), .timeZone = "Europe/Warsaw", .days = {}};
  // The key comes from the same function that names days elsewhere, so 2 March is stored under
  // "2026-03-02".
  for (int d = 2; d <= 8; ++d)
    schedule.days.push_back({serviceScheduleDayKey(DateTime::local(2026, 3, d)), marchDay(d)});
  return schedule;
}

// The end is exclusive: 9 March at 00:00 closes a window of seven days, the 2nd to the 8th. The
// default scope is enough for the plain checks, while the load tests pass the world's current
// scope.
CalendarWindow marchWeek(ScopeRecord scope = {}) {
  return {DateTime::local(2026, 3, 2), DateTime::local(2026, 3, 9), scope};
}

// Turns a thrown error into its text, so one comparison serves both passing and failing cases. An
// exception not derived from std::exception is not caught here and fails the test itself.
std::string failure(const std::function<void()>& check) {
  try {
    check();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

class ScheduleChecks : public ::testing::Test {
 protected:
  // A new fixture is built for each test, so the zone is set before the test body makes its first
  // local time.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
};

// Each case makes one change to a sound schedule, so the expected error can only come from that
// change.
TEST_F(ScheduleChecks, ASchedulePassesOnlyWithEveryDayAndSoundEntries) {
  struct Case {
    const char* name;
    std::function<void(WorkOrderCalendarSchedule&)> change;
    std::string error;
  };
  const DateTime nine = DateTime::local(2026, 3, 3, 9);
  // Indexes into days count from 2 March: begin() + 3 removes the 5th, and days[2] is the 4th,
  // whose start moves to 00:01 while the 3rd still ends at 00:00.
  const std::vector<Case> cases = {
      {"sound", [](WorkOrderCalendarSchedule&) {}, ""},
      {"a day missing", [](WorkOrderCalendarSchedule& s) { s.days.erase(s.days.begin() + 3); },
       "Calendar day is missing"},
      {"a day ending before it starts",
       [](WorkOrderCalendarSchedule& s) { std::swap(s.days[0].second.start, s.days[0].second.end); },
       "Invalid Calendar day boundaries"},
      {"a gap between days",
       [](WorkOrderCalendarSchedule& s) { s.days[2].second.start += std::chrono::minutes(1); },
       "Invalid Calendar day boundaries"},
      {"the same work order twice",
       [nine](WorkOrderCalendarSchedule& s) {
         // The times are valid and inside the window, which leaves the repeated id as the only
         // reason to refuse the entry.
         s.entries.push_back(scheduled("w-1", nine, nine + std::chrono::hours(1)));
       },
       "Invalid service schedule projection"},
      {"an end not after the start",
       [nine](WorkOrderCalendarSchedule& s) { s.entries.push_back(scheduled("w-9", nine, nine)); },
       "Invalid service schedule projection"},
      {"starting at the window's end",
       [](WorkOrderCalendarSchedule& s) {
         // The window is half-open, so an entry starting exactly at its end, 9 March 00:00, lies
         // outside.
         s.entries.push_back(scheduled("w-9", DateTime::local(2026, 3, 9), DateTime::local(2026, 3, 9, 2)));
       },
       "Invalid service schedule projection"},
      {"ending at the window's start",
       [](WorkOrderCalendarSchedule& s) {
         // The mirror case: an entry ending exactly at the window's start shares no time with it.
         s.entries.push_back(scheduled("w-9", DateTime::local(2026, 3, 1, 22), DateTime::local(2026, 3, 2)));
       },
       "Invalid service schedule projection"},
      {"no civil end with a time zone", [](WorkOrderCalendarSchedule& s) { s.entries[0].civilEnd.reset(); },
       "Invalid service schedule projection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for every case, so that one case's change cannot leak into the next. The base
    // entry runs from 09:00 to 11:00 on 3 March.
    WorkOrderCalendarSchedule schedule = zonedWeek({scheduled("w-1", nine, nine + std::chrono::hours(2))});
    c.change(schedule);
    EXPECT_EQ(failure([&] { validateServiceSchedule(schedule, marchWeek()); }), c.error);
  }
}

TEST_F(ScheduleChecks, WithoutATimeZoneTheWindowBoundsTheEntriesAndNoDayIsNeeded) {
  WorkOrderCalendarSchedule schedule;
  // The order runs from 23:00 on 1 March to 01:00 on 2 March. One hour inside the window is
  // enough, and missing civil times are accepted because the schedule names no zone.
  schedule.entries = {
      scheduled("w-1", DateTime::local(2026, 3, 1, 23), DateTime::local(2026, 3, 2, 1), false)};
  EXPECT_EQ(failure([&] { validateServiceSchedule(schedule, marchWeek()); }), "");
  EXPECT_EQ(serviceScheduleDay(schedule, DateTime::local(2026, 3, 4)), nullptr);
  // Moving the end back to midnight leaves nothing inside the window, so the bounds still apply
  // without a zone.
  schedule.entries[0].plannedEnd = DateTime::local(2026, 3, 2);
  EXPECT_EQ(failure([&] { validateServiceSchedule(schedule, marchWeek()); }),
            "Invalid service schedule projection");

  // The fallback day: the date itself to the next, working hours 08:00-18:00 local, local slot times and no
  // export flag.
  const ScheduledWorkOrder order =
      scheduled("w-2", DateTime::local(2026, 3, 4, 9), DateTime::local(2026, 3, 4, 10), false);
  const ServiceScheduleClock clock = serviceScheduleSlotClock(order.plannedEnd, nullptr, {order});
  EXPECT_FALSE(clock.civil);
  EXPECT_EQ(clock.time.hour(), 10);
  // The calendar entry takes its organization from the scope's fingerprint. The default scope has
  // none, which is why the last call of this test throws.
  ScopeRecord scope;
  scope.snapshot.fingerprint =
      ActiveOrganizationContextFingerprint{.identityId = ProfileId::require("p1"),
                                           .organizationId = OrganizationId::require("o1"),
                                           .membershipRole = MembershipRole::owner};
  const CalendarDayEntry entry =
      serviceScheduleCalendarEntry(order, marchWeek(scope), DateTime::local(2026, 3, 4), false);
  EXPECT_FALSE(entry.exportable);
  EXPECT_EQ(entry.organizationId, OrganizationId::require("o1"));
  EXPECT_TRUE(
      serviceScheduleCalendarEntry(order, marchWeek(scope), DateTime::local(2026, 3, 4), true).exportable);
  EXPECT_THROW(serviceScheduleCalendarEntry(order, marchWeek(), DateTime::local(2026, 3, 4), true),
               kit::StateError);
}

TEST_F(ScheduleChecks, FreeSlotsAreTheGapsTheOrdersLeaveInTheWorkingHours) {
  auto at = [](int hour, int minute = 0) { return DateTime::local(2026, 3, 4, hour, minute); };
  struct Case {
    const char* name;
    // The orders must be listed by start time, as serviceScheduleFreeSlots expects.
    std::vector<ScheduledWorkOrder> orders;
    std::vector<ServiceScheduleSlot> slots;
  };
  // In the first case 09:00-11:00 and 10:00-12:00 become one busy stretch, leaving 08:00-09:00 and
  // 12:00-18:00. In the nested case the order ending at 11:00 must not pull the busy end back from
  // 15:00.
  const std::vector<Case> cases = {
      {"overlapping orders merge",
       {scheduled("a", at(9), at(11)), scheduled("b", at(10), at(12))},
       {{at(8), at(9)}, {at(12), at(18)}}},
      {"an order from before the work start", {scheduled("a", at(7), at(8, 30))}, {{at(8, 30), at(18)}}},
      {"an order from the work end", {scheduled("a", at(18), at(19))}, {{at(8), at(18)}}},
      {"back to back orders leave no empty slot",
       {scheduled("a", at(8), at(10)), scheduled("b", at(10), at(18))},
       {}},
      {"an order inside another",
       {scheduled("a", at(9), at(15)), scheduled("b", at(10), at(11))},
       {{at(8), at(9)}, {at(15), at(18)}}},
      {"no orders", {}, {{at(8), at(18)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(serviceScheduleFreeSlots(at(8), at(18), c.orders), c.slots);
  }
}

TEST_F(ScheduleChecks, SlotTimesWithADayRecordShowTheCivilHours) {
  const WorkOrderCalendarDay day = marchDay(4);
  const ScheduledWorkOrder order =
      scheduled("a", DateTime::local(2026, 3, 4, 9), DateTime::local(2026, 3, 4, 11));
  const std::vector<ScheduledWorkOrder> orders{order};
  // A work bound is shown on the fixed date 1 January 2000, so only its time of day carries
  // meaning.
  EXPECT_EQ(serviceScheduleSlotClock(day.workStart, &day, orders).time, DateTime::utc(2000, 1, 1, 8));
  EXPECT_EQ(serviceScheduleSlotClock(day.workEnd, &day, orders).time, DateTime::utc(2000, 1, 1, 18));
  EXPECT_EQ(serviceScheduleSlotClock(order.plannedEnd, &day, orders).time, *order.civilEnd);
  // 13:00 is neither a work bound nor the order's 09:00 or 11:00, so there is no civil reading to
  // show for it.
  EXPECT_EQ(failure([&] { serviceScheduleSlotClock(DateTime::local(2026, 3, 4, 13), &day, orders); }),
            "Calendar slot has no boundary");
}

// The order from 22:00 to 02:00 overlaps both half-open days, so each lists it once, and it is
// gone by the 6th.
TEST_F(ScheduleChecks, AnOrderOverMidnightShowsOnBothDays) {
  const WorkOrderCalendarSchedule schedule =
      zonedWeek({scheduled("night", DateTime::local(2026, 3, 4, 22), DateTime::local(2026, 3, 5, 2))});
  for (int d : {4, 5}) {
    const WorkOrderCalendarDay day = marchDay(d);
    EXPECT_EQ(serviceScheduleDayOrders(schedule, day.start, day.end).size(), 1u) << d;
  }
  const WorkOrderCalendarDay sixth = marchDay(6);
  EXPECT_TRUE(serviceScheduleDayOrders(schedule, sixth.start, sixth.end).empty());
}

// A loader the test answers by hand.
class HeldScheduleLoader final : public WorkOrderScheduleLoader {
 public:
  kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId organizationId, DateTime rangeStart,
                                                     DateTime rangeEnd) override {
    calls.push_back({organizationId.value(), rangeStart, rangeEnd});
    // Each call replaces the completer, so pending answers only the latest call. A test must
    // answer one load before it starts the next.
    pending = kit::Completer<WorkOrderCalendarSchedule>();
    return pending.future();
  }
  struct Call {
    std::string organizationId;
    DateTime from;
    DateTime until;
  };
  // One record per call, so the size tells how many loads reached the loader.
  std::vector<Call> calls;
  kit::Completer<WorkOrderCalendarSchedule> pending;
};

struct ScheduleWorld : talvaris::testing::OrganizationContextTestWorld {
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  // Keys compare loaders by identity, so the world keeps a single loader for all its keys.
  std::shared_ptr<HeldScheduleLoader> loader = std::make_shared<HeldScheduleLoader>();

  ScheduleWorld() {
    signIn(talvaris::testing::testProfile("p1"));
    setContext(context(talvaris::testing::testOrganization("o1"), "owner"));
  }
  // A reading of the current session and organization. It does not follow a later setContext, and
  // that is how a window goes stale.
  ScopeRecord scope() {
    return {container.read(sessionAuthEpochProvider),
            container.read(activeOrganizationContextSnapshotProvider)};
  }
  // The listener does nothing; the subscription is there to start the load and keep it watched.
  // Callers hold it in a local variable until the checks are done.
  auto watch(const CalendarWindow& window) {
    return container.listen(serviceCalendarScheduleProvider(ServiceScheduleKey{loader, window}),
                            [](const auto*, const auto&) {});
  }
  // Builds a new key equal to the one in watch, so it reads that same load.
  kit::AsyncValue<WorkOrderCalendarSchedule> state(const CalendarWindow& window) {
    return container.read(serviceCalendarScheduleProvider(ServiceScheduleKey{loader, window}));
  }
  std::string error(const CalendarWindow& window) {
    const auto value = state(window);
    return value.hasError() ? talvaris::testing::failureText(value.error()) : std::string();
  }
};

TEST(ServiceScheduleLoad, LoadsOnceForTheWindowAndPublishesTheCheckedSchedule) {
  ScheduleWorld world;
  const CalendarWindow window = marchWeek(world.scope());
  auto header = world.watch(window);
  auto day = world.watch(window);
  world.loop.runUntilIdle();
  // Stops the test on a wrong count, because the next lines index the first call.
  ASSERT_EQ(world.loader->calls.size(), 1u);
  EXPECT_EQ(world.loader->calls[0].organizationId, "o1");
  EXPECT_EQ(world.loader->calls[0].from, window.from);
  EXPECT_EQ(world.loader->calls[0].until, window.until);
  world.loader->pending.complete(zonedWeek({}));
  world.loop.runUntilIdle();
  ASSERT_TRUE(world.state(window).hasValue());
  EXPECT_EQ(world.state(window).valueOrNull()->timeZone, "Europe/Warsaw");
}

TEST(ServiceScheduleLoad, RefusesBadWindowsBeforeAnyCall) {
  ScheduleWorld world;
  const ScopeRecord scope = world.scope();
  struct Case {
    const char* name;
    CalendarWindow window;
  };
  // 1 March to 2 April is 32 calendar days but only 767 hours, because Warsaw's clocks go forward
  // on 29 March. Counting whole 24-hour units would give 31 and let it through.
  const std::vector<Case> cases = {
      {"32 days", {DateTime::local(2026, 3, 1), DateTime::local(2026, 4, 2), scope}},
      {"not at midnight", {DateTime::local(2026, 3, 1, 0, 30), DateTime::local(2026, 3, 8), scope}},
      {"until before from", {DateTime::local(2026, 3, 8), DateTime::local(2026, 3, 1), scope}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sub = world.watch(c.window);
    world.loop.runUntilIdle();
    EXPECT_EQ(world.error(c.window), "Invalid service schedule range");
  }
  EXPECT_TRUE(world.loader->calls.empty());
  // Exactly 31 days is still accepted, and this is the first window to reach the loader.
  const CalendarWindow thirtyOne{DateTime::local(2026, 3, 1), DateTime::local(2026, 4, 1), scope};
  auto sub = world.watch(thirtyOne);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.loader->calls.size(), 1u);
}

TEST(ServiceScheduleLoad, GivesUpAfterFifteenSecondsOnTheVirtualClock) {
  ScheduleWorld world;
  const CalendarWindow window = marchWeek(world.scope());
  auto sub = world.watch(window);
  world.loop.runUntilIdle();
  // The loader is never answered. At 14,999 ms the load is still waiting, and the next millisecond
  // reaches the limit.
  world.loop.advance(std::chrono::milliseconds(14999));
  EXPECT_TRUE(world.state(window).isLoading());
  world.loop.advance(std::chrono::milliseconds(1));
  world.loop.runUntilIdle();
  ASSERT_TRUE(world.state(window).hasError());
  EXPECT_THROW(std::rethrow_exception(world.state(window).error()), kit::TimeoutError);
}

TEST(ServiceScheduleLoad, AScopeThatMovedOnFailsAsStale) {
  ScheduleWorld world;
  const CalendarWindow window = marchWeek(world.scope());
  auto sub = world.watch(window);
  world.loop.runUntilIdle();
  // The organization changes after the call and before the reply, so a well-formed schedule is
  // still refused.
  world.setContext(world.context(talvaris::testing::testOrganization("o2"), "owner"));
  world.loader->pending.complete(zonedWeek({}));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.error(window), StaleActiveOrganizationContextException::text);

  // A window built in the new scope loads.
  const CalendarWindow fresh = marchWeek(world.scope());
  // Only the scope differs from the first window, yet it makes a different key and so a second
  // load.
  auto again = world.watch(fresh);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.loader->calls.back().organizationId, "o2");
}

TEST(ServiceScheduleLoad, AMalformedScheduleFailsTheWholeLoad) {
  ScheduleWorld world;
  const CalendarWindow window = marchWeek(world.scope());
  auto sub = world.watch(window);
  world.loop.runUntilIdle();
  const DateTime nine = DateTime::local(2026, 3, 3, 9);
  // Each entry would pass alone; together they repeat an id, and the load fails instead of
  // dropping one.
  world.loader->pending.complete(zonedWeek({scheduled("w-1", nine, nine + std::chrono::hours(1)),
                                            scheduled("w-1", nine, nine + std::chrono::hours(2))}));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.error(window), "Invalid service schedule projection");
}

}  // namespace
}  // namespace talvaris::work_orders
