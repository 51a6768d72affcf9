// Test-only: the world of the product's calendar sources: one organization with a role, capability keys
// and module access (workforce fakes), a fake backend with a real client (the rental schedule RPC, the
// due-date views), scripted workforce and deadline stores, and the reader handle; with builders of the
// replies the sources read.
//
//   CalendarSourcesWorld world;
//   world.backend->setTable("calendar_maintenance_dates_v1", kit::Json::array({dueRow("m-1",
//   "2026-05-04")})); EXPECT_EQ(world.outcome(source->list(world.window(2026, 5, 4, 7))), "");
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar_sources/logic/calendar_reader.h"
#include "src/modules/projects/data/project_work_store.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/testing/test_world.h"

namespace talvaris::calendar_sources::testing {

using workforce::testing::kOrg;
using workforce::testing::kOtherOrg;

struct DeadlineListCall {
  std::optional<std::string> afterCursor;
  kit::DateTime from;
  OrganizationId organizationId;
  kit::DateTime until;
};

class FakeProjectDeadlineStore final : public projects::ProjectDeadlineStore {
 public:
  kit::Future<projects::ProjectDeadlinePage> list(std::optional<std::string> afterCursor, kit::DateTime from,
                                                  OrganizationId organizationId,
                                                  kit::DateTime until) override {
    calls.push_back({afterCursor, from, organizationId, until});
    return results.next();
  }
  std::vector<DeadlineListCall> calls;
  projects::testing::Scripted<projects::ProjectDeadlinePage> results;
};

// The deadline store, made before the world's container.
struct DeadlineFakes {
  std::shared_ptr<FakeProjectDeadlineStore> deadlines = std::make_shared<FakeProjectDeadlineStore>();
};

struct CalendarSourcesWorld : DeadlineFakes,
                              workforce::testing::WorkforceTestSources,
                              talvaris::testing::TestWorld {
  explicit CalendarSourcesWorld(std::vector<kit::Override> extra = {})
      : TestWorld(withFakes(*this, std::move(extra))) {
    loop.runUntilIdle();
  }

  CalendarReader reader() {
    return container.read(talvaris::calendar_sources::talvarisCalendarReaderRefProvider);
  }
  ScopeRecord scope() {
    return ScopeRecord{.epoch = container.read(sessionAuthEpochProvider),
                       .snapshot = container.read(activeOrganizationContextSnapshotProvider)};
  }
  // The window of `days` days from the local date, in the live scope.
  CalendarWindow window(int year, int month, int day, int days) {
    const kit::DateTime from = kit::DateTime::local(year, month, day);
    return CalendarWindow{.from = from, .until = calendarShiftDays(from, days), .scope = scope()};
  }
  void actAs(const std::string& role, std::set<std::string> granted = {}, const std::string& org = kOrg) {
    container.read(context.notifier())->setState(workforce::testing::workforceContext(role, org));
    container.read(keys.notifier())->setState(std::move(granted));
    loop.runUntilIdle();
  }
  void grant(std::set<std::string> granted) {
    container.read(keys.notifier())->setState(std::move(granted));
    loop.runUntilIdle();
  }
  void bumpAuthEpoch() {
    container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
    loop.runUntilIdle();
  }

  // "" for a listing that succeeded, "pending" while it runs, else the failure's text.
  template <class T>
  std::string outcome(const kit::Future<T>& future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "pending";
    return talvaris::testing::failureText(future);
  }

 private:
  static std::vector<kit::Override> withFakes(CalendarSourcesWorld& world, std::vector<kit::Override> extra) {
    std::vector<kit::Override> all = world.overrides();
    all.push_back(projects::projectDeadlineStoreProvider.overrideWithValue(
        std::static_pointer_cast<projects::ProjectDeadlineStore>(world.deadlines)));
    for (kit::Override& o : extra) all.push_back(std::move(o));
    return all;
  }
};

// Who lists: a role, its keys and the module closed ("" for none).
struct ListingAccessCase {
  const char* name;
  std::string role;
  std::set<std::string> keys;
  std::string closedModule;
  bool listed;
};

// Lists each case in a fresh World after `prepare` scripted its reply: a listed case gets `entries` entries
// and one read (`reads` counts them), a refused one none and no read; neither fails.
template <class World, class Prepare, class Reads>
void expectListedOnlyFor(const std::vector<ListingAccessCase>& cases, std::size_t entries, Prepare prepare,
                         Reads reads) {
  for (const ListingAccessCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    if (!c.closedModule.empty()) world.deniedModules.insert(c.closedModule);
    world.actAs(c.role, c.keys);
    prepare(world);
    auto listing = world.list();
    EXPECT_EQ(world.outcome(listing), "");
    EXPECT_EQ(listing.value().size(), c.listed ? entries : 0u);
    EXPECT_EQ(reads(world), c.listed ? 1u : 0u);
  }
}

// One day of the rental schedule: midnight to midnight at the given UTC offsets ("+01:00").
inline kit::Json scheduleDay(const std::string& day, const std::string& start, const std::string& end) {
  return kit::Json{{"day", day}, {"start", start}, {"end", end}};
}

// The days of a window starting on a date of March 2026 in Warsaw (UTC+1 until the 29th), as instants in UTC.
inline kit::Json warsawMarchDays(int firstDay, int days) {
  kit::JsonArrayBuilder out;
  for (int d = firstDay; d < firstDay + days; ++d) {
    const kit::DateTime start = kit::DateTime::utc(2026, 3, d) - std::chrono::hours(1);
    const kit::DateTime end = kit::DateTime::utc(2026, 3, d + 1) - std::chrono::hours(1);
    char day[16];
    std::snprintf(day, sizeof day, "2026-03-%02d", d);
    out.push(scheduleDay(day, start.toIso8601(), end.toIso8601()));
  }
  return std::move(out).build();
}

inline kit::Json rentalEntry(const std::string& id, const std::string& startsAt, const std::string& endsAt,
                             const std::string& status = "issued", kit::Json resourceName = "Koparka CAT 301",
                             const std::string& number = "NAJ/2026/101") {
  return kit::Json{{"id", id},
                   {"startsAt", startsAt},
                   {"endsAt", endsAt},
                   {"status", status},
                   {"resourceName", std::move(resourceName)},
                   {"number", number}};
}

inline kit::Json rentalReply(kit::Json days, kit::Json entries, kit::Json timeZone = "Europe/Warsaw",
                             const std::string& org = kOrg) {
  return kit::Json{{"organizationId", org},
                   {"timeZone", std::move(timeZone)},
                   {"days", std::move(days)},
                   {"entries", std::move(entries)}};
}

// A row of a due-date view.
inline kit::Json dueRow(const std::string& id, const std::string& day, const std::string& org = kOrg,
                        kit::Json deviceId = "d-1", const std::string& title = "Przegląd kotła") {
  return kit::Json{{"id", id},
                   {"organization_id", org},
                   {"device_id", std::move(deviceId)},
                   {"title", title},
                   {"day", day}};
}

}  // namespace talvaris::calendar_sources::testing
