// Offscreen screenshots of the calendar's week with entries of every source the product contributes
// (workforce, projects, rentals, maintenance, service requests) and of a due entry's page once the right
// behind it went, in the light theme and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/scaffold.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/calendar/ui/calendar_page.h"
#include "src/modules/calendar_sources/testing/calendar_source_world.h"
#include "src/modules/calendar_sources/ui/calendar_source_contributions.h"
#include "src/modules/calendar_sources/ui/calendar_source_destinations.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::calendar_sources {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using testing::kOrg;

// Makes one workforce assignment whose number `n` sets both the id's last group and, through
// workerIdOf, the worker. Assignments shown together therefore need different numbers: two calls
// with the same `n` would share one assignment id and one worker id, whatever their names say.
workforce::WorkforceAssignment assignment(int n, const char* day, const char* worker, const char* brief,
                                          const char* status, const char* target) {
  // The fixed prefix has 24 characters and %012d adds 12, so 1 gives a 36-character id ending in
  // -000000000001. With the closing zero that is 37 of the 40 bytes; a longer prefix needs a
  // larger buffer or snprintf cuts the id short.
  char id[40];
  std::snprintf(id, sizeof id, "2b5d7f9a-3c4e-4b6d-8e1f-%012d", n);
  workforce::WorkforceAssignment a{.assignmentId = workforce::WorkforceAssignmentId::require(id),
                                   .organizationId = OrganizationId::require(kOrg),
                                   .workerId = workforce::testing::workerIdOf(n),
                                   .workDate = day,
                                   .brief = brief,
                                   .status = status,
                                   .workerName = std::string(worker)};
  // The target is the same subject, "p-1", in whichever assignment is made; only the label
  // differs. The label is what tells "Hotel Wawel" from "Dairy Łowicz", so nothing here can be
  // told apart by the subject id.
  a.targetRef = workforce::WorkTargetRef{.organizationId = OrganizationId::require(kOrg),
                                         .ns = "projects",
                                         .subjectId = "p-1",
                                         .label = std::string(target),
                                         .accessible = true};
  return a;
}

// Makes a deadline of the one demo project. `day` is a day of December 2026, and the status is
// optional because the stage deadline below is given none while the task has "in_progress".
projects::ProjectDeadline deadline(int n, projects::ProjectDeadlineKind kind, int day, const char* title,
                                   std::optional<std::string> status) {
  char id[40];
  // Another prefix than the assignments have, so deadline 1 and assignment 1 do not share an id.
  std::snprintf(id, sizeof id, "7c9e1a3b-5d6f-4a8b-9c0d-%012d", n);
  return projects::ProjectDeadline{.id = id,
                                   .organizationId = OrganizationId::require(kOrg),
                                   .projectId = ProjectId::require("4d8e2a6c-3b1f-4c7d-9e2a-5f6b7c8d9e01"),
                                   .title = title,
                                   .projectTitle = "Boiler room retrofit, Hotel Wawel",
                                   .kind = kind,
                                   .day = kit::Date(2026, 12, day),
                                   .status = std::move(status)};
}

// December 2026 in Warsaw: UTC+1.
Json decemberDays(int first, int count) {
  // Builds `count` day rows from `first` on, each with its local date and its bounds as UTC
  // instants. Local midnight is 23:00 UTC of the day before: 14 December runs from
  // 2026-12-13T23:00Z to 2026-12-14T23:00Z. The hour is fixed, so the helper fits winter dates
  // only. The end is computed from day d + 1, and the one call, with 14 and 7, goes no further
  // than the 21st.
  kit::JsonArrayBuilder days;
  for (int d = first; d < first + count; ++d) {
    char day[16];
    std::snprintf(day, sizeof day, "2026-12-%02d", d);
    // A day's end is the next day's start, so the rows meet without a gap or an overlap.
    days.push(Json{{"day", day},
                   {"start", (kit::DateTime::utc(2026, 12, d) - std::chrono::hours(1)).toIso8601()},
                   {"end", (kit::DateTime::utc(2026, 12, d + 1) - std::chrono::hours(1)).toIso8601()}});
  }
  return std::move(days).build();
}

// One row shape serves both the maintenance and the service request table. The device defaults to
// "d-1", the same id the due entry's page is opened with in the second test.
Json dueRow(const char* id, const char* day, const char* title, const char* device = "d-1") {
  return Json{{"id", id}, {"organization_id", kOrg}, {"device_id", device}, {"title", title}, {"day", day}};
}

// The demo organization's week of 14 December 2026, read from fakes of every source's store and backend.
struct Week : testing::DeadlineFakes, workforce::testing::WorkforceTestSources {
  // One fake answers the rental call and both due-date tables. all() hands this same object to the
  // client, so the replies set in the constructor are the ones the calendar reads.
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();

  // Fills the fakes so that Monday the 14th to Friday the 18th each show at least two entries and
  // the weekend stays empty. The 16th, for example, has an assignment, a task deadline and the
  // excavator's second day. Whoever moves an entry should keep the texts the first test looks for
  // within this week.
  Week() {
    workforce::WorkforceOperationsPage<workforce::WorkforceAssignment> page;
    page.items = {
        assignment(1, "2026-12-14", "Jan Kowalski", "Boiler inspection", "completed", "Hotel Wawel"),
        assignment(2, "2026-12-16", "Ewa Zielińska", "Heat pump commissioning", "assigned", "Dairy Łowicz"),
        assignment(3, "2026-12-17", "Piotr Nowak", "Pressure test", "assigned", "Hotel Wawel")};
    operations->assignmentResults.fallback = page;
    projects::ProjectDeadlinePage deadlines{
        .items = {
            deadline(1, projects::ProjectDeadlineKind::task, 16, "Tightness test", "in_progress"),
            deadline(2, projects::ProjectDeadlineKind::stage, 18, "Boiler installation", std::nullopt)}};
    // The local page has the name of the inherited fake and hides it, hence `this->`. Without it
    // the line would address the page itself, which has no `results`.
    this->deadlines->results.fallback = deadlines;
    // The handler answers with the same week whatever range is asked for, so another week would
    // still get these days and entries.
    backend->onRpc("get_my_rental_calendar_schedule_v1", [](const Json& params, const auto&) {
      // The times are UTC. The excavator goes out on the 15th at 08:00 Warsaw time and is due back
      // on the 16th at 16:00, which covers an entry that spans two days; the compactor starts and
      // ends on the 18th.
      return Json{{"organizationId", kOrg},
                  {"timeZone", "Europe/Warsaw"},
                  {"days", decemberDays(14, 7)},
                  {"entries", Json::array({Json{{"id", "e4f6a8b0-2c3d-4000-8000-000000000003"},
                                                {"startsAt", "2026-12-15T07:00:00Z"},
                                                {"endsAt", "2026-12-16T15:00:00Z"},
                                                {"status", "issued"},
                                                {"resourceName", "Excavator CAT 301"},
                                                {"number", "NAJ/2026/103"}},
                                           Json{{"id", "e4f6a8b0-2c3d-4000-8000-000000000002"},
                                                {"startsAt", "2026-12-18T07:00:00Z"},
                                                {"endsAt", "2026-12-18T15:00:00Z"},
                                                {"status", "reserved"},
                                                {"resourceName", "Plate compactor BOMAG"},
                                                {"number", "NAJ/2026/102"}}})}};
      (void)params;
    });
    // Unlike the rentals, due entries carry a plain day without a time, so no zone offset applies
    // to them.
    backend->setTable(
        "calendar_maintenance_dates_v1",
        Json::array({dueRow("f1a3b5c7-d9e1-4000-8000-000000000003", "2026-12-15", "Semi-annual service"),
                     dueRow("f1a3b5c7-d9e1-4000-8000-000000000004", "2026-12-18", "Leak check")}));
    backend->setTable("calendar_service_request_dates_v1",
                      Json::array({dueRow("e5f7a9b1-3c5d-4000-8000-000000000001", "2026-12-14",
                                          "Chiller compressor does not start"),
                                   dueRow("e5f7a9b1-3c5d-4000-8000-000000000004", "2026-12-17",
                                          "Combi oven reports error E34")}));
  }
  // Collects what the screenshot host needs to run the calendar on these fakes: the inherited
  // overrides first, then the deadline store, the client, the clock and the contributions. The
  // fakes are passed as shared pointers, so the overrides refer to the objects filled above and
  // not to copies.
  std::vector<kit::Override> all() {
    std::vector<kit::Override> list = overrides();
    // The cast turns the fake's pointer into one to the store interface, the type under which the
    // provider's readers know it.
    list.push_back(projects::projectDeadlineStoreProvider.overrideWithValue(
        std::static_pointer_cast<projects::ProjectDeadlineStore>(deadlines)));
    // The client is the real one; only what it talks to is replaced, so calls and table reads
    // still pass through its own code.
    list.push_back(
        backendClientProvider.overrideWithValue(kit::backend::Client::create(backend->config(), backend)));
    // Thursday of the filled week, at ten. The calendar page is given no date, so the clock has to
    // stand within 14 to 20 December for the entries to be in view.
    list.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(
        std::make_shared<kit::testing::FakeClock>(kit::DateTime::local(2026, 12, 17, 10)))));
    // The contributions come from the product's own builder, run with the container's `ref`. That
    // way the picture covers the real contributions over fake stores and not a list made for the
    // test.
    list.push_back(calendar::calendarSourceContributionsProvider.overrideWith(
        [](kit::Ref& ref) { return buildTalvarisCalendarContributions(ref); }));
    return list;
  }
};

// Adds nothing of its own: the class gives the suite its name, and the tests take path() from the
// base.
class CalendarSourcesScreenshots : public talvaris::testing::ScreenshotTest {};

// Shows the full week at a width that leaves room for seven days, and checks one text from each
// source before the picture counts as saved.
TEST_F(CalendarSourcesScreenshots, AWeekWithEntriesOfEverySource) {
  Week week;
  talvaris::testing::ScreenshotHost app("calendar-sources", {1800, 1000}, week.all());
  // The arguments choose the look: `false` keeps the dark theme off and "en" sets the language, in
  // agreement with the "light-en" of the file name. Change them together.
  app.setRootWidget(talvaris::testing::themedApp(
      false,
      [] {
        return make<material::Scaffold>(material::ScaffoldOptions{.body = make<calendar::CalendarPage>()});
      },
      nullptr, "en"));
  app.show();
  // A failed expectation does not end the test, so a picture is still attempted when no frame was
  // reported and can help to see why.
  EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  // The first frame can be painted before the replies have arrived. Running the event loop a while
  // longer lets the entries load and get drawn before the picture is taken.
  kit::qt::testing::runFor(std::chrono::milliseconds(800));
  // The texts stand for workforce, projects, rentals, maintenance and service requests, in that
  // order. With one text per source, a picture that lacks a whole source does not pass for a good
  // one. A new source needs a text of its own here.
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(
          app, {find::text("Jan Kowalski"), find::text("Tightness test"), find::text("Excavator CAT 301"),
                find::text("Leak check"), find::text("Combi oven reports error E34")}),
      path("calendar-sources-week-light-en.png")));
}

// Opens a maintenance entry's destination with a scope that no longer matches the session and
// expects the refusal in place of the device's page.
TEST_F(CalendarSourcesScreenshots, ADueEntrysPageWithoutTheRightBehindIt) {
  Week week;
  talvaris::testing::ScreenshotHost app("calendar-sources", {1000, 600}, week.all());
  app.setRootWidget(talvaris::testing::themedApp(
      false,
      [] {
        // The scope has to be read from the running app's providers, which are reachable only
        // through a context inside the tree; the Builder supplies that context.
        return make<kit::ui::Builder>([](BuildContext& context) {
          kit::ProviderContainer& container = kit::ui::providerContainerOf(context);
          // Both values are taken from the current state, so after the change below the epoch is
          // the only difference and the refusal cannot come from another organization. A rebuild
          // reads the epoch again and adds one again, so the scope stays out of step.
          ScopeRecord noted{.epoch = container.read(sessionAuthEpochProvider),
                            .snapshot = container.read(activeOrganizationContextSnapshotProvider)};
          // Noted under another session: the page shows its no-access text.
          noted.epoch += 1;
          return make<DueCalendarDestination>(
              maintenanceDueSource(), noted, "d-1",
              [](const std::string& id, const ActiveOrganizationContextFingerprint& f) {
                // The destination gets the way to build the device page as a callback. For the
                // picture to hold the no-access text, this page must not take its place.
                return devices::deviceDetailsPageOrList(id, f);
              });
        });
      },
      nullptr, "en"));
  app.show();
  EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  kit::qt::testing::runFor(std::chrono::milliseconds(400));
  // The sentence is searched for as it reads in English, so it has to follow a change of that
  // text.
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::text("You do not have access to the calendar.")}),
      path("calendar-due-destination-denied-light-en.png")));
}

}  // namespace
}  // namespace talvaris::calendar_sources
