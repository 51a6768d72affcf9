// The due-date calendar sources in one table: who gets entries of each, the row limit and rules, a missing
// view for one source only, the window's end day, and rights lost during the read.
#include "src/modules/calendar_sources/logic/due_calendar_source.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/modules/calendar_sources/testing/calendar_source_world.h"

namespace talvaris::calendar_sources {
namespace {

using kit::Json;
using testing::CalendarSourcesWorld;
using testing::dueRow;
using testing::kOrg;

// Runs both sources against a fake backend and compares each listing as one text: its number of
// entries or its failure. The first test is a table whose cases set a role and rights, may alter
// the world, and state the expected text for both sources. The later tests look at the entries'
// contents, or hold a read with an injected timeout, change the rights or the scope meanwhile, and
// release it to see how the listing ends.
constexpr const char* kMaintenanceView = "calendar_maintenance_dates_v1";
constexpr const char* kRequestView = "calendar_service_request_dates_v1";

// Ids start at m-1000, so they keep four digits up to the 501 rows used here (m-1500) and their
// text order is their numeric order.
Json rows(int count, const std::string& day = "2026-03-02") {
  kit::JsonArrayBuilder out;
  for (int n = 0; n < count; ++n) out.push(dueRow("m-" + std::to_string(1000 + n), day));
  return std::move(out).build();
}

struct DueSourceWorld : CalendarSourcesWorld {
  DueSourceWorld() {
    // Two maintenance rows against one request row, so the expected counts "2" and "1" tell the
    // sources apart.
    backend->setTable(kMaintenanceView, rows(2));
    backend->setTable(kRequestView, Json::array({dueRow("s-1", "2026-03-03")}));
  }
  // Member initialisers run before the constructor's body, so the sources exist before the tables
  // are set. That works because a source reads nothing until list() is called.
  std::shared_ptr<DueCalendarSource> maintenance =
      std::make_shared<DueCalendarSource>(reader(), maintenanceDueSource());
  std::shared_ptr<DueCalendarSource> requests =
      std::make_shared<DueCalendarSource>(reader(), serviceRequestDueSource());
  kit::Future<std::vector<CalendarDayEntry>> list(const std::shared_ptr<DueCalendarSource>& source,
                                                  int days = 7) {
    // 28 February to 6 March: the 30th of February is inside as text.
    return source->list(window(2026, 2, 28, days));
  }
  // The number of entries, or the failure.
  std::string listed(const std::shared_ptr<DueCalendarSource>& source) {
    auto listing = list(source);
    // An empty outcome means the listing succeeded; only then is its value read.
    const std::string failure = outcome(listing);
    if (!failure.empty()) return failure;
    return std::to_string(listing.value().size());
  }
  // Counts the requests that reached a view, to tell an empty answer from a question never asked.
  std::size_t reads(const char* view) const {
    return backend->callsTo("GET", std::string("/rest/v1/") + view).size();
  }
};

TEST(DueCalendarSources, WhoSeesWhatAndWhatARowMayHold) {
  // The last two fields are the texts expected from listed() for each source; an empty prepare
  // leaves the default tables.
  struct Case {
    const char* name;
    std::string role;
    std::set<std::string> keys;
    std::function<void(DueSourceWorld&)> prepare;
    std::string maintenance;
    std::string requests;
  };
  // Inside the lambda rows is the parameter, which hides the function of that name; rows(500) in
  // the table still calls the function.
  auto maintenanceRows = [](Json rows) {
    return [rows](DueSourceWorld& w) { w.backend->setTable(kMaintenanceView, rows); };
  };
  // The source sorts a refusal by its code alone. The HTTP status shows only in the text of a
  // refusal that passes unchanged, as in the 42501 case.
  auto refuse = [](const char* view, const char* code) {
    return [view, code](DueSourceWorld& w) {
      w.backend->inject("GET", std::string("/rest/v1/") + view,
                        kit::backend::testing::InjectedFailure::postgres(
                            code, "injected failure", std::string(code) == "PGRST205" ? 404 : 403));
    };
  };
  // The customer case holds all of these and still gets nothing, because the role is tested before
  // the rights.
  const std::set<std::string> everyRight{"calendar.view", "maintenance.view", "devices.view",
                                         "service_requests.view"};
  const std::vector<Case> cases = {
      {"an owner sees both", "owner", {}, {}, "2", "1"},
      {"a customer sees neither", "customer", everyRight, {}, "0", "0"},
      {"a member with every right", "member", everyRight, {}, "2", "1"},
      {"maintenance needs devices.view",
       "member",
       {"calendar.view", "maintenance.view", "service_requests.view"},
       {},
       "0",
       "1"},
      {"nothing without calendar.view",
       "member",
       {"maintenance.view", "devices.view", "service_requests.view"},
       {},
       "0",
       "0"},
      {"the maintenance module closed",
       "owner",
       {},
       [](DueSourceWorld& w) { w.deniedModules.insert("maintenance"); },
       "0",
       "1"},
      {"500 rows pass", "owner", {}, maintenanceRows(rows(500)), "500", "1"},
      {"501 rows are too dense",
       "owner",
       {},
       maintenanceRows(rows(501)),
       "Due calendar range too dense",
       "1"},
      {"the 30th of February",
       "owner",
       {},
       maintenanceRows(Json::array({dueRow("m-1", "2026-02-30")})),
       "Invalid due calendar projection",
       "1"},
      {"a blank device",
       "owner",
       {},
       maintenanceRows(Json::array({dueRow("m-1", "2026-03-02", kOrg, " ")})),
       "Invalid due calendar value",
       "1"},
      {"a missing view is not installed for that source only",
       "owner",
       {},
       refuse(kMaintenanceView, "PGRST205"),
       "CalendarSourceNotInstalled",
       "1"},
      {"another refusal passes unchanged",
       "owner",
       {},
       refuse(kRequestView, "42501"),
       "2",
       "backend error 42501 (HTTP 403): injected failure"},
      {"the window's end day is not read",
       "owner",
       {},
       [](DueSourceWorld& w) {
         // Seven days from 28 February 2026 end before 7 March: s-1 on the 6th is inside and s-2
         // on the 7th is not, which leaves one entry.
         w.backend->setTable(kRequestView,
                             Json::array({dueRow("s-1", "2026-03-06"), dueRow("s-2", "2026-03-07")}));
       },
       "2",
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that tables, closed modules and injected failures do not reach
    // the next one.
    DueSourceWorld world;
    world.actAs(c.role, c.keys);
    if (c.prepare) c.prepare(world);
    EXPECT_EQ(world.listed(world.maintenance), c.maintenance);
    EXPECT_EQ(world.listed(world.requests), c.requests);
  }
  // Without the rights nothing is asked of the backend.
  DueSourceWorld customer;
  // The count "0" could also come from rows fetched and then dropped; the number of requests shows
  // that the permission check stopped the listing before the read.
  customer.actAs("customer", everyRight);
  EXPECT_EQ(customer.listed(customer.maintenance), "0");
  EXPECT_EQ(customer.reads(kMaintenanceView), 0u);
}

TEST(DueCalendarSources, EntriesOpenTheirDeviceOrThemselves) {
  DueSourceWorld world;
  auto maintenance = world.list(world.maintenance);
  auto requests = world.list(world.requests);
  ASSERT_EQ(world.outcome(maintenance), "");
  ASSERT_EQ(world.outcome(requests), "");
  const CalendarDayEntry& due = maintenance.value().at(0);
  EXPECT_EQ(due.sourceKey, "maintenance");
  EXPECT_EQ(due.targetId, "d-1");
  EXPECT_EQ(due.title, "Przegląd kotła");
  EXPECT_EQ(due.day, kit::DateTime::local(2026, 3, 2));
  EXPECT_TRUE(due.exportable);
  EXPECT_EQ(requests.value().at(0).sourceKey, "service_requests");
  EXPECT_EQ(requests.value().at(0).targetId, "s-1");
  // A window of 32 days fails the range check, which comes before the permission check and the
  // read.
  EXPECT_EQ(world.outcome(world.list(world.maintenance, 32)), "Invalid due calendar range");
}

TEST(DueCalendarSources, RightsLostDuringTheReadDiscardIt) {
  DueSourceWorld world;
  world.actAs("member", {"calendar.view", "maintenance.view", "devices.view"});
  // The injected timeout keeps the read pending, so the first permission check has passed before
  // the rights change.
  world.backend->inject("GET", std::string("/rest/v1/") + kMaintenanceView,
                        kit::backend::testing::InjectedFailure::timeout());
  auto listing = world.list(world.maintenance);
  EXPECT_EQ(world.outcome(listing), "pending");
  // The new set lacks devices.view, so the second check refuses although the released read
  // succeeds.
  world.grant({"calendar.view", "maintenance.view"});
  world.backend->releasePending();
  EXPECT_EQ(world.outcome(listing), "Calendar source unavailable");
}

TEST(DueCalendarSources, AStaleScopeOutranksTheBackendsRefusal) {
  // No view at all: the held read is answered PGRST205 once released.
  CalendarSourcesWorld world;
  auto source = std::make_shared<DueCalendarSource>(world.reader(), maintenanceDueSource());
  world.backend->inject("GET", std::string("/rest/v1/") + kMaintenanceView,
                        kit::backend::testing::InjectedFailure::timeout());
  auto listing = source->list(world.window(2026, 2, 28, 7));
  EXPECT_EQ(world.outcome(listing), "pending");
  // The captured scope goes stale while the read is held. Without the scope check ahead of the
  // viewMissing case, the outcome would be CalendarSourceNotInstalled.
  world.bumpAuthEpoch();
  world.backend->releasePending();
  EXPECT_EQ(world.outcome(listing), StaleActiveOrganizationContextException::text);
}

}  // namespace
}  // namespace talvaris::calendar_sources
