// The product's calendar contributions as the calendar and its users meet them: the sources in their order
// (rentals once allowed), new sources on a rebuild while the reader handle stays, the presentations in
// three languages, and each opener with its guarded destination.
#include "src/modules/calendar_sources/ui/calendar_source_contributions.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/calendar_sources/testing/calendar_source_world.h"
#include "src/modules/calendar_sources/ui/calendar_source_destinations.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::calendar_sources {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::Json;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::kOrg;

// Runs the real list builder inside a provider container and taps its openers in a widget tester.
// The fixture joins the two: it binds the builder to the calendar's provider, records the
// locations the rentals opener asks for, and shows a page whose button runs a given function. A
// test sets rights and module decisions, lets both event loops run dry through settle(), and then
// looks at the list or at the page on screen. Presentations are also called from the button, since
// they need a live context to find their texts.
constexpr const char* kProjectId = "4d8e2a6c-3b1f-4c7d-9e2a-5f6b7c8d9e01";

// The recorder captures the shared pointer by value, so the bindings and the fixture refer to the
// same vector, and a test can read what an opener has written.
std::vector<kit::Override> productBinding(std::shared_ptr<std::vector<std::string>> navigations) {
  std::vector<kit::Override> overrides{calendar::calendarSourceContributionsProvider.overrideWith(
      [](kit::Ref& ref) { return buildTalvarisCalendarContributions(ref); })};
  overrides.push_back(appNavigateToLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
      [navigations](const std::string& to) { navigations->push_back(to); })));
  return overrides;
}

// Where the rentals opener went; made before the world, whose bindings record into it.
struct Navigations {
  // Created by the member initializer, so the vector exists as soon as this base is constructed.
  std::shared_ptr<std::vector<std::string>> navigations = std::make_shared<std::vector<std::string>>();
};

// Bases are constructed in the order they are listed, so Navigations has to come first:
// productBinding() receives its pointer while the other base is being constructed. With the two
// swapped it would read a member that does not exist yet.
struct ContributionsWorld : Navigations, testing::CalendarSourcesWorld {
  // The wrapper captures this to reach the container of the base. It puts each pumped widget in a
  // scope on that container, so that pages and tests share one set of providers.
  explicit ContributionsWorld(const std::string& locale = "en")
      : CalendarSourcesWorld(productBinding(navigations)),
        tester(std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
            .surfaceSize = {1280, 900}, .locale = locale, .wrap = [this](WidgetPtr w) -> WidgetPtr {
              return make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
            }})) {}
  // Takes the widget tree down before the subscription and the base's container go, as the tree's
  // scope refers to that container.
  ~ContributionsWorld() override { tester.reset(); }

  // Subscribes on the first call and keeps the subscription, so later changes of rights reach a
  // provider that is being listened to. It settles before reading, so the result reflects what the
  // test has just changed. The result is a reference, so a test that compares two lists has to
  // copy the first.
  const std::vector<CalendarSourceContribution>& contributions() {
    if (!subscription.isActive()) {
      subscription =
          container.listen(calendar::calendarSourceContributionsProvider, [](const auto*, const auto&) {});
    }
    settle();
    return container.read(calendar::calendarSourceContributionsProvider);
  }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const CalendarSourceContribution& c : contributions()) out.push_back(c.source->key());
    return out;
  }
  const CalendarSourceContribution& contribution(const std::string& key) {
    for (const CalendarSourceContribution& c : contributions()) {
      if (c.source->key() == key) return c;
    }
    // Throwing makes a missing source fail the test with its key, and leaves no need for a
    // placeholder to return a reference to.
    throw std::runtime_error("no contribution " + key);
  }
  // A page with one button that runs `tap` in its own context.
  void show(std::function<void(kit::ui::BuildContext&)> tap) {
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [tap](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::Builder>([tap](kit::ui::BuildContext& context) {
                                          // The Builder supplies a context inside the app and the
                                          // scaffold, where the navigator and the texts can be
                                          // found. Its address is kept for the press, which comes
                                          // while this page is still shown.
                                          kit::ui::BuildContext* at = &context;
                                          return kit::ui::keyed<material::TextButton>(
                                              kit::ui::Key("open-entry"), "open",
                                              material::ButtonOptions{.onPressed = [tap, at] { tap(*at); }});
                                        })});
        }}));
    settle();
  }
  void open(const std::string& key, const CalendarDayEntry& entry) {
    // The opener is copied out of the list, because contribution() returns a reference and show()
    // settles the world before the tap.
    const calendar::CalendarEntryOpener opener = contribution(key).opener;
    show([opener, entry](kit::ui::BuildContext& context) { opener(context, entry); });
    // A failed assertion here leaves open() but not the test that called it.
    ASSERT_TRUE(tester->tap(find::byKey(kit::ui::Key("open-entry"))));
    settle();
  }
  template <class Page>
  bool showsPage() {
    return tester->exists(find::byType<Page>());
  }
  bool shows(const std::string& text) { return tester->exists(find::text(text)); }
  // Runs the container's loop first, so that new provider values are there when the widget loop
  // and the frames follow.
  void settle() {
    loop.runUntilIdle();
    tester->loop().runUntilIdle();
    tester->pumpAndSettle();
  }

  std::unique_ptr<kit::ui::WidgetTester> tester;
  kit::ProviderSubscriptionBase subscription;
};

// The default target is a UUID, which the project opener accepts as it is. Tests for other sources
// replace the target or the presentation key where these matter.
CalendarDayEntry entryOf(const std::string& source, const std::string& org = kOrg) {
  return CalendarDayEntry{.sourceKey = kit::SharedText(source),
                          .entryId = "e-1",
                          .organizationId = OrganizationId::require(org),
                          .title = "Wpis",
                          .targetId = kProjectId,
                          .day = kit::DateTime::local(2026, 5, 4)};
}

TEST(CalendarContributions, ListTheFiveSourcesInOrderWithRentalsOnlyOnceAllowed) {
  ContributionsWorld world;
  // Holding the module keeps its decision pending until the test completes it, which shows that a
  // pending decision leaves rentals out.
  world.heldModules.insert("rentals");
  world.actAs("owner");
  EXPECT_EQ(world.keys(),
            (std::vector<std::string>{"workforce", "projects", "maintenance", "service_requests"}));
  // The next keys() call settles first, so it sees the list rebuilt by the completed decision,
  // with rentals between projects and maintenance.
  world.heldModuleAccess->at("rentals").complete(ModuleAccessDecision::allowed());
  EXPECT_EQ(world.keys(), (std::vector<std::string>{"workforce", "projects", "rentals", "maintenance",
                                                    "service_requests"}));
  // A refusal leaves it out again.
  ContributionsWorld refused;
  refused.deniedModules.insert("rentals");
  refused.actAs("owner");
  // Four is the full list of five without rentals.
  EXPECT_EQ(refused.keys().size(), 4u);
}

TEST(CalendarContributions, ARebuildMakesNewSourcesButTheReaderStays) {
  ContributionsWorld world;
  world.actAs("member", {"calendar.view", "technicians.view", "projects.view", "rentals.view",
                         "maintenance.view", "devices.view", "service_requests.view"});
  // Each source gets an empty but valid answer, from here to the two tables below, so that a
  // listing can fail for no reason but the source or its reader.
  world.operations->assignmentResults.fallback =
      workforce::WorkforceOperationsPage<workforce::WorkforceAssignment>{};
  world.deadlines->results.fallback = projects::ProjectDeadlinePage{};
  // The reply is made for day 9 and a length of 3, the same numbers listAll passes to window().
  world.backend->onRpc("get_my_rental_calendar_schedule_v1", [](const Json&, const auto&) {
    return testing::rentalReply(testing::warsawMarchDays(9, 3), Json::array());
  });
  world.backend->setTable("calendar_maintenance_dates_v1", Json::array());
  world.backend->setTable("calendar_service_request_dates_v1", Json::array());
  const CalendarReader reader = world.reader();
  // Lists each source in turn and joins what went wrong, so an empty string means that all of them
  // answered, and a failure names its source.
  auto listAll = [&world](const std::vector<CalendarSourceContribution>& contributions) {
    std::string failures;
    for (const CalendarSourceContribution& c : contributions) {
      auto listing = c.source->list(world.window(2026, 3, 9, 3));
      world.settle();
      const std::string outcome = world.outcome(listing);
      if (!outcome.empty()) failures += c.source->key() + ": " + outcome + "; ";
    }
    return failures;
  };
  // Copied, not bound by reference: the copy keeps the first source objects alive after the
  // rebuild, so they can be compared and listed again.
  const std::vector<CalendarSourceContribution> first = world.contributions();
  ASSERT_EQ(first.size(), 5u);
  // This listing has to come before the rights change, as it makes the sources do their reads
  // through the handle.
  EXPECT_EQ(listAll(first), "");
  // Every source has read the rights and the module decisions; a change of them rebuilds the list.
  world.grant({"calendar.view", "technicians.view", "projects.view", "rentals.view", "maintenance.view",
               "devices.view", "service_requests.view", "costs.view"});
  const std::vector<CalendarSourceContribution> second = world.contributions();
  ASSERT_EQ(second.size(), 5u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].source->key());
    // Compares the pointers, that is the identity of the sources and not their content.
    EXPECT_NE(first[i].source, second[i].source);
  }
  // No source watched through the handle: it was never rebuilt, and the sources of the first list read on.
  EXPECT_TRUE(reader.live());
  EXPECT_EQ(listAll(second), "");
  // The old sources are listed after the new ones, to show that the rebuild did not cut them off
  // from the reader.
  EXPECT_EQ(listAll(first), "");
}

TEST(CalendarContributions, TheWorkforceStatusReadsInTheScreensLanguageAndOtherSourcesKeepTheDefault) {
  struct Case {
    const char* locale;
    const char* completed;
  };
  // Other languages never reach the screen (the application maps them to English); the table's own test
  // reads French.
  const Case cases[] = {{"pl", "Zakończono"}, {"de", "Abgeschlossen"}, {"en", "Completed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ContributionsWorld world(c.locale);
    CalendarDayEntry completed = entryOf("workforce");
    completed.presentationKey = "completed";
    // The project entry carries the same key, "completed", so the different result can come from
    // nothing but its source key.
    CalendarDayEntry project = entryOf("projects");
    project.presentationKey = "completed";
    // These start empty and are filled by the button, so the check after the tap also proves that
    // the function ran.
    std::optional<CalendarEntryPresentation> workforce;
    std::optional<CalendarEntryPresentation> other;
    world.show([&](kit::ui::BuildContext& context) {
      workforce = talvarisCalendarEntryPresentation(context, completed);
      other = talvarisCalendarEntryPresentation(context, project);
    });
    ASSERT_TRUE(world.tester->tap(find::byKey(kit::ui::Key("open-entry"))));
    ASSERT_TRUE(workforce && other);
    EXPECT_EQ(workforce->icon, "assignment_ind");
    EXPECT_EQ(workforce->label, std::optional<std::string>(c.completed));
    EXPECT_EQ(other->icon, "event");
    EXPECT_FALSE(other->label.has_value());
  }
}

TEST(CalendarContributions, ProjectDeadlinesShowTheirKindAndStatus) {
  struct Case {
    const char* locale;
    const char* label;
    const char* icon;
    std::optional<std::string> shown;
  };
  // The five keys cover a stage with an empty status, a task and a project with known ones, a key
  // without a colon and a kind that has no branch.
  const std::vector<Case> cases = {
      {"pl", "stage:", "view_list", "Termin etapu"},
      {"en", "task:in_progress", "task_alt", "Task due · In progress"},
      {"en", "project:on_hold", "folder", "Project due · On hold"},
      {"en", "project", "event", std::nullopt},
      {"en", "milestone:x", "event", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ContributionsWorld world(c.locale);
    CalendarDayEntry deadline = entryOf("projects");
    deadline.presentationKey = c.label;
    std::optional<CalendarEntryPresentation> shown;
    world.show(
        [&](kit::ui::BuildContext& context) { shown = projectCalendarEntryPresentation(context, deadline); });
    ASSERT_TRUE(world.tester->tap(find::byKey(kit::ui::Key("open-entry"))));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, c.icon);
    EXPECT_EQ(shown->label, c.shown);
  }
}

TEST(CalendarContributions, AWorkforceEntryOpensItsWorkerOnlyInItsOrganization) {
  const std::string worker = workforce::testing::workerUuidOf(1);
  struct Row {
    const char* name;
    std::string organization;
    std::string worker;
    bool opens;
  };
  // The padded id shows that blanks around a worker id do not stop the page from opening, while a
  // blank or an empty id names no worker. The second row has a valid worker, so the organization
  // alone stops it.
  const Row rows[] = {{"the active one", kOrg, worker, true},
                      {"another organization", testing::kOtherOrg, worker, false},
                      {"a padded worker", kOrg, " " + worker + "\t", true},
                      {"a blank worker", kOrg, " ", false},
                      {"no worker", kOrg, "", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ContributionsWorld world;
    world.actAs("owner");
    CalendarDayEntry assignment = entryOf("workforce", row.organization);
    assignment.targetId = kit::SharedText(row.worker);
    world.open("workforce", assignment);
    EXPECT_EQ(world.showsPage<workforce::WorkerDetailsPage>(), row.opens);
  }
}

TEST(CalendarContributions, AProjectEntryOpensAGuardedProjectPage) {
  ContributionsWorld notAUuid;
  notAUuid.actAs("owner");
  CalendarDayEntry odd = entryOf("projects");
  odd.targetId = "project-1";
  notAUuid.open("projects", odd);
  // Looks for the destination and not the details page: a pushed destination that refused access
  // would show no details page either, and this check would miss it.
  EXPECT_FALSE(notAUuid.showsPage<ProjectCalendarDestination>());

  ContributionsWorld world;
  world.actAs("owner");
  world.open("projects", entryOf("projects"));
  EXPECT_TRUE(world.showsPage<projects::ProjectDetailsPage>());
  // Acting in another organization changes the current scope while the page is open, so it no
  // longer equals the one noted at the tap.
  world.actAs("owner", {}, testing::kOtherOrg);
  world.settle();
  EXPECT_FALSE(world.showsPage<projects::ProjectDetailsPage>());
  // The destination itself stays on the screen and swaps its content for the denied text.
  EXPECT_TRUE(world.shows("Access to this project or organization is unavailable."));
}

TEST(CalendarContributions, ARentalEntryGoesToTheRentalsPage) {
  ContributionsWorld world;
  world.actAs("owner");
  // The other organization's entry goes first, and the single location at the end confirms that it
  // added nothing.
  world.open("rentals", entryOf("rentals", testing::kOtherOrg));
  EXPECT_TRUE(world.navigations->empty());
  world.open("rentals", entryOf("rentals"));
  EXPECT_EQ(*world.navigations, std::vector<std::string>{"/rentals"});
}

TEST(CalendarContributions, ADueEntryOpensItsDeviceUntilTheRightGoes) {
  ContributionsWorld foreign;
  foreign.actAs("owner");
  foreign.open("maintenance", entryOf("maintenance", testing::kOtherOrg));
  EXPECT_FALSE(foreign.showsPage<DueCalendarDestination>());

  ContributionsWorld world;
  // These three rights are enough for the maintenance page. Each later grant passes the full set
  // the person should have from then on.
  world.actAs("member", {"calendar.view", "maintenance.view", "devices.view"});
  CalendarDayEntry due = entryOf("maintenance");
  due.targetId = "d-1";
  world.open("maintenance", due);
  EXPECT_TRUE(world.showsPage<devices::DeviceDetailsPage>());
  // Leaves out "devices.view" while the page is open. Nothing is tapped again, so the change of
  // page comes from the destination's own watches.
  world.grant({"calendar.view", "maintenance.view"});
  world.settle();
  EXPECT_FALSE(world.showsPage<devices::DeviceDetailsPage>());
  EXPECT_TRUE(world.shows("You do not have access to the calendar."));
  // And back when the right returns.
  world.grant({"calendar.view", "maintenance.view", "devices.view"});
  world.settle();
  EXPECT_TRUE(world.showsPage<devices::DeviceDetailsPage>());
}

}  // namespace
}  // namespace talvaris::calendar_sources
