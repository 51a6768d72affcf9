// The organization extensions page: its five cards in order, the Google Calendar card's return flag and
// callback, the calendar's extensions button, and the calendar time-zone card (who sees it, its read, its
// save against the revision, its refusals and a save that outlives its organization).
#include "src/modules/organization_extensions/ui/talvaris_organization_extensions.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/app/app_theme.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/organization_extensions/ui/talvaris_calendar_time_zone_card.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"
#include "src/platform/module_access_decision.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::organization_extensions {
namespace {

namespace find = kit::ui::find;
using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;

// Drives the extensions page, the calendar button and the time-zone card through a widget tester
// over a fake backend. A widget test builds a world, shows a widget, acts as a role in an
// organization where needed, and then checks the tree, the recorded requests or both. The world
// answers zone reads from a map that its save handler also writes, so a save followed by a new
// read behaves like a stored row. The last two tests leave the widgets out and run the calls and
// the reply parser directly.
constexpr const char* kGetZone = "get_my_calendar_time_zone_v1";
constexpr const char* kSetZone = "set_my_calendar_time_zone_v1";

// What the slots and the access rule answer; exists before the world, whose overrides read it.
struct Slots {
  std::optional<ModuleAccessDecision> calendar = ModuleAccessDecision::allowed();
  bool googleAccess = true;
  std::vector<std::string> googleCards;  // "scope epoch:returning" per build
  // Kept so that a test can run the callback the page gave to the card, as the card itself would.
  std::function<void()> lastReturnHandled;
};

// Slots comes first because bases are constructed in the order listed; swapped, slotOverrides
// would be handed members that do not exist yet.
struct ExtensionsWorld : Slots, testing::OrganizationContextTestWorld {
  explicit ExtensionsWorld(bool bindSlots = true)
      : Slots(),
        OrganizationContextTestWorld(slotOverrides(*this, bindSlots)),
        tester(std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
            .surfaceSize = {1280, 900},
            .locale = "pl",
            .wrap = [this](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
              // The widgets run in the world's own container, so what a test reads from that
              // container is the state the widgets see.
              return make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
            }})) {
    // Records which organization was asked for before answering. An organization without an entry
    // gets a null zone at revision 0, the state before a first save.
    backend->onRpc(kGetZone, [this](const Json& params, const auto&) {
      zoneReads.push_back(std::string(params["organization_id_input"].asString()));
      return zones.count(zoneReads.back()) ? zones.at(zoneReads.back())
                                           : Json{{"timeZone", nullptr}, {"revision", 0}};
    });
    backend->onRpc(kSetZone, [this](const Json& params, const auto&) {
      // The expected revision is not compared with the stored one, so this handler never reports a
      // conflict; a test that wants one injects it.
      saves.push_back(params);
      const std::string organization(params["organization_id_input"].asString());
      // The stored revision is the expected one plus one: a save against 0 stores 1, and the next
      // read returns 1.
      const std::int64_t revision = params["expected_revision_input"].asInt() + 1;
      zones[organization] = Json{{"timeZone", params["time_zone_input"]}, {"revision", revision}};
      return Json(nullptr);
    });
    signIn(testing::testProfile("p1"));
  }
  // Drops the widget tree while the container, the backend and the recording members that it uses
  // still exist.
  ~ExtensionsWorld() override { tester.reset(); }

  // Static, because it runs while the bases are still being constructed. The lambdas hold the
  // slots by reference, so a test can change an answer after the world is built.
  static std::vector<kit::Override> slotOverrides(Slots& slots, bool bindSlots) {
    std::vector<kit::Override> overrides{
        currentModuleAccessProvider.overrideWith([&slots](kit::Ref&, const ModuleKey& key) {
          // Only the calendar module follows the slot; other module keys, and an unset slot, are
          // denied.
          if (key == calendarModuleKey() && slots.calendar)
            return kit::Future<ModuleAccessDecision>::ready(*slots.calendar);
          return kit::Future<ModuleAccessDecision>::ready(
              ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
        }),
        googleCalendarAccessProvider.overrideWith([&slots](kit::Ref&) { return slots.googleAccess; }),
        financeExtensionConnectionsProvider.overrideWithValue(
            FinanceExtensionConnectionsBuilder([] { return make<kit::ui::Text>("karta: finanse"); })),
        manualProviderCardProvider.overrideWithValue(ManualProviderCardBuilder([](ManualProviderKind kind) {
          return make<kit::ui::Text>(kind == ManualProviderKind::autenti ? "karta: autenti"
                                                                         : "karta: outlook");
        })),
        googleCalendarExtensionCardProvider.overrideWithValue(GoogleCalendarExtensionCardBuilder(
            [&slots](const ScopeRecord& scope, bool returning, std::function<void()> handled) {
              slots.googleCards.push_back(std::to_string(scope.snapshot.epoch) + ":" +
                                          (returning ? "returning" : "plain"));
              slots.lastReturnHandled = std::move(handled);
              return make<kit::ui::Text>("karta: google");
            })),
    };
    // Relies on the order of the list: the two access overrides must stay at the front, and new
    // card slots belong behind them.
    if (!bindSlots) overrides.resize(2);  // the access rules only
    return overrides;
  }

  void show(kit::ui::WidgetPtr page) {
    tester->pumpWidget(make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(), .home = [page](kit::ui::BuildContext&) { return page; }}));
    settle();
  }
  // Changing the context changes the scope that the widgets watch, so the reads and rebuilds it
  // causes are finished before the test goes on.
  void act(const OrganizationId& organization, const std::string& role) {
    setContext(context(organization, role));
    settle();
  }
  // The loop runs first so that pending replies arrive, and then the frames they call for are
  // pumped.
  void settle() {
    tester->loop().runUntilIdle();
    tester->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester->exists(find::text(text)); }
  bool has(const std::string& key) { return tester->exists(find::byKey(key)); }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on to
  // its own checks.
  void enterZone(const std::string& text) {
    ASSERT_TRUE(tester->enterText(find::byKey("calendar-time-zone-field"), text));
    settle();
  }
  void save() {
    ASSERT_TRUE(tester->tap(find::byKey("calendar-time-zone-save")));
    settle();
  }

  // Keyed by organization id. Filling an entry before act decides what the first read returns.
  std::map<std::string, Json> zones;
  std::vector<std::string> zoneReads;
  std::vector<Json> saves;
  std::unique_ptr<kit::ui::WidgetTester> tester;
};

// Shows the same organization first to an owner and then to a customer, so the role alone accounts
// for the change.
TEST(TalvarisOrganizationExtensions, ShowsTheFiveCardsInOrderToStaffOnly) {
  ExtensionsWorld world;
  world.zones["o1"] = Json{{"timeZone", "Europe/Warsaw"}, {"revision", 4}};
  world.show(buildTalvarisOrganizationExtensions({}, std::nullopt));
  world.act(testing::testOrganization("o1"), "owner");
  const std::vector<std::string> cards = {"karta: finanse", "karta: autenti", "karta: outlook",
                                          "Strefa kalendarza", "karta: google"};
  // The time-zone card is found by its key, because its title is also the label of the field
  // inside it and the text alone would not single out the card.
  const std::vector<kit::ui::Finder> inOrder = {find::text(cards[0]), find::text(cards[1]),
                                                find::text(cards[2]), find::byKey("calendar-time-zone-card"),
                                                find::text(cards[4])};
  // Each step compares a card with the next one, so the loop stops one short: five finders give
  // four comparisons.
  for (std::size_t i = 0; i + 1 < inOrder.size(); ++i) {
    ASSERT_TRUE(world.tester->exists(inOrder[i])) << cards[i];
    EXPECT_LT(world.tester->rectOf(inOrder[i]).top, world.tester->rectOf(inOrder[i + 1]).top) << cards[i];
  }
  world.act(testing::testOrganization("o1"), "customer");
  // For a customer the page shows its prompt to choose an organization in place of the cards.
  EXPECT_TRUE(world.shows("Wybierz organizację, aby zarządzać jej rozszerzeniami."));
  for (const std::string& card : cards) EXPECT_FALSE(world.shows(card)) << card;
}

// Until the finance and calendar modules bind their cards, the page holds the time-zone card alone, one
// gap below the intro.
TEST(TalvarisOrganizationExtensions, LeavesUnboundCardsOut) {
  // With false, the access rules stay overridden while the three card slots keep their empty
  // defaults.
  ExtensionsWorld world(false);
  world.show(buildTalvarisOrganizationExtensions({}, "authorize"));
  world.act(testing::testOrganization("o1"), "owner");
  ASSERT_TRUE(world.has("calendar-time-zone-card"));
  const double introBottom = world.tester->rectOf(find::byKey("organization-extensions-intro")).bottom;
  const double gap = world.tester->rectOf(find::byKey("calendar-time-zone-card")).top - introBottom;
  // The bounds accept one gap and refuse two: if a single gap is at least 16, two of them measure
  // 32 or more.
  EXPECT_GE(gap, 16);
  EXPECT_LT(gap, 32);  // not one gap per empty slot
  EXPECT_TRUE(world.googleCards.empty());
}

TEST(TalvarisOrganizationExtensions, TheGoogleCardReturnsOnlyForTheThreeOutcomesAndEmptiesTheBuffer) {
  struct Case {
    std::optional<std::string> query;
    bool returning;
  };
  // The last three rows are the plain visits: an unknown word, no value at all and an empty value.
  const Case cases[] = {{"authorize", true}, {"failed", true},      {"denied", true},
                        {"granted", false},  {std::nullopt, false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.value_or("(none)"));
    ExtensionsWorld world;
    int handled = 0;
    world.show(buildTalvarisOrganizationExtensions([&handled] { ++handled; }, c.query));
    // A member is enough here, since the Google card's slot checks no role, unlike the time-zone
    // card.
    world.act(testing::testOrganization("o1"), "member");
    ASSERT_FALSE(world.googleCards.empty());
    // Builds are recorded one after another and earlier ones may belong to another scope, so only
    // the last entry is compared.
    EXPECT_EQ(world.googleCards.back().ends_with(":returning"), c.returning);
    auto buffer = world.container.read(googleCalendarWorkspaceReturn);
    // Something has to be pending first; otherwise an empty buffer afterwards would not show that
    // the callback emptied it.
    buffer->hold("authorize");
    // The callback is wired alike for a return and a plain visit, so all six rows expect an empty
    // buffer and one call.
    world.lastReturnHandled();
    EXPECT_FALSE(buffer->pending());
    EXPECT_EQ(handled, 1);
  }
}

TEST(TalvarisCalendarExtensionsAction, ShowsTheButtonOnlyWithGoogleCalendarAccess) {
  for (const bool access : {true, false}) {
    SCOPED_TRACE(access);
    ExtensionsWorld world;
    // Has to be set before the widget is shown, because the override copies the value when the
    // provider is evaluated.
    world.googleAccess = access;
    int pressed = 0;
    world.show(make<kit::ui::Center>(talvarisCalendarExtensionsAction([&pressed] { ++pressed; })));
    ASSERT_EQ(world.has("calendar-extensions-action"), access);
    if (!access) continue;
    const auto* button =
        world.tester->widget<kit::ui::material::IconButton>(find::byKey("calendar-extensions-action"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->options.tooltip, "Rozszerzenia");
    EXPECT_EQ(button->icon, "extension");
    ASSERT_TRUE(world.tester->tap(find::byKey("calendar-extensions-action")));
    EXPECT_EQ(pressed, 1);
  }
}

TEST(TalvarisCalendarTimeZoneCard, OnlyAnOwnerWithAWritableCalendarSeesIt) {
  struct Case {
    const char* name;
    const char* role;
    std::optional<ModuleAccessDecision> calendar;
    bool shown;
  };
  // Each row after the first changes one thing about it: the role, the read-only flag or the whole
  // decision. A wrongly shown card therefore points to a single check.
  const Case cases[] = {
      {"owner", "owner", ModuleAccessDecision::allowed(), true},
      {"member", "member", ModuleAccessDecision::allowed(), false},
      {"read-only calendar", "owner", ModuleAccessDecision::allowed(true), false},
      {"calendar off", "owner", ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtensionsWorld world;
    world.calendar = c.calendar;
    world.show(make<TalvarisCalendarTimeZoneCard>());
    world.act(testing::testOrganization("o1"), c.role);
    EXPECT_EQ(world.has("calendar-time-zone-card"), c.shown);
    // A hidden card must also ask for nothing, which holds only while the card checks role and
    // access before it watches the zone.
    EXPECT_EQ(world.zoneReads.empty(), !c.shown);
  }
}

// The zone is read for the scope's organization only; a scope without one is stale and asks nothing
// (it used to ask for organization "").
TEST(TalvarisCalendarTimeZoneCard, AScopeWithoutAnOrganizationReadsNothing) {
  ExtensionsWorld world;
  world.show(make<TalvarisCalendarTimeZoneCard>());
  // The provider is disposed once nobody watches it, so this listener keeps its result until the
  // check below. A default ScopeRecord serves as the scope without an organization.
  auto zone = world.container.listen(calendarTimeZoneProvider(ScopeRecord{}), [](const auto&) {});
  world.settle();
  EXPECT_TRUE(world.container.read(calendarTimeZoneProvider(ScopeRecord{})).hasError());
  EXPECT_TRUE(world.zoneReads.empty());
}

TEST(TalvarisCalendarTimeZoneCard, SavesAgainstTheRevisionAndShowsTheNewOne) {
  ExtensionsWorld world;
  world.show(make<TalvarisCalendarTimeZoneCard>());
  world.act(testing::testOrganization("o1"), "owner");
  // The map has no entry for o1, so the read gave a null zone and the field adds its hint that a
  // zone is required.
  EXPECT_TRUE(
      world.shows("Właściciel może ustawić strefę w Rozszerzeniach, aby eksportować zlecenia godzinowe."));
  // Spaces only: the save stops before the backend, so the message appears and no request is
  // recorded.
  world.enterZone("   ");
  world.save();
  EXPECT_TRUE(world.shows("Wpisz pełną nazwę strefy, np. Europe/Warsaw."));
  EXPECT_TRUE(world.saves.empty());

  world.enterZone("  Europe/Warsaw ");
  world.save();
  ASSERT_EQ(world.saves.size(), 1u);
  // The whole body is compared: the spaces around the name are gone, and the revision is the 0
  // that the first read returned.
  EXPECT_EQ(world.saves[0], (Json{{"organization_id_input", "o1"},
                                  {"time_zone_input", "Europe/Warsaw"},
                                  {"expected_revision_input", 0}}));
  EXPECT_FALSE(world.shows("Wpisz pełną nazwę strefy, np. Europe/Warsaw."));
  EXPECT_FALSE(world.has("calendar-time-zone-required"));
  EXPECT_TRUE(world.shows("Europe/Warsaw"));
  // One read for the first display and one after the save invalidated the provider.
  EXPECT_EQ(world.zoneReads.size(), 2u);
}

// Counts the schedule loads of the work-order week view.
class CountingScheduleLoader final : public work_orders::WorkOrderScheduleLoader {
 public:
  // Ignores the range and answers at once with an empty schedule, since only the number of calls
  // matters.
  kit::Future<work_orders::WorkOrderCalendarSchedule> getForRange(OrganizationId, kit::DateTime,
                                                                  kit::DateTime) override {
    ++loads;
    return kit::Future<work_orders::WorkOrderCalendarSchedule>::ready(
        work_orders::WorkOrderCalendarSchedule{});
  }
  int loads = 0;
};

// The week view cuts its days by the zone: a saved zone makes it read its schedule again.
TEST(TalvarisCalendarTimeZoneCard, ASavedZoneReloadsTheWorkOrderSchedule) {
  ExtensionsWorld world;
  world.show(make<TalvarisCalendarTimeZoneCard>());
  world.act(testing::testOrganization("o1"), "owner");
  auto loader = std::make_shared<CountingScheduleLoader>();
  // The window runs from 2 to 9 March 2026, seven days, and carries the scope now in force, so the
  // key matches the acting organization.
  const work_orders::ServiceScheduleKey week{
      loader, CalendarWindow{kit::DateTime::utc(2026, 3, 2), kit::DateTime::utc(2026, 3, 9),
                             world.container.read(googleCalendarScopeProvider)}};
  // Keeps the schedule watched, so its invalidation leads to a new load at once instead of waiting
  // for the next reader.
  auto watched = world.container.listen(work_orders::serviceCalendarScheduleProvider(week),
                                        [](const auto*, const auto&) {});
  world.settle();
  // Fixes the starting point at the one load the listener caused, so the second can only come from
  // the save.
  ASSERT_EQ(loader->loads, 1);
  world.enterZone("Europe/Warsaw");
  world.save();
  EXPECT_EQ(loader->loads, 2);
}

// Code 22023 alone leads to the message about the name; the conflict and the 503 share the general
// one.
TEST(TalvarisCalendarTimeZoneCard, RefusalsKeepTheTextAndShowTheirMessage) {
  struct Case {
    const char* name;
    InjectedFailure failure;
    const char* shown;
  };
  const Case cases[] = {
      {"refused name", InjectedFailure::postgres("22023"), "Wpisz pełną nazwę strefy, np. Europe/Warsaw."},
      {"revision conflict", InjectedFailure::postgres("40001"),
       "Nie udało się zapisać strefy. Odśwież i spróbuj ponownie."},
      {"server down", InjectedFailure::httpStatus(503),
       "Nie udało się zapisać strefy. Odśwież i spróbuj ponownie."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtensionsWorld world;
    world.show(make<TalvarisCalendarTimeZoneCard>());
    world.act(testing::testOrganization("o1"), "owner");
    // Injected after the first read and aimed at the save's path, so the field is already on
    // screen when the failure strikes.
    world.backend->inject("POST", std::string("/rest/v1/rpc/") + kSetZone, c.failure);
    world.enterZone("Europe/Atlantis");
    world.save();
    EXPECT_TRUE(world.shows(c.shown));
    // A failed save does not invalidate the zone, so the field keeps its key and state, and with
    // them the typed text.
    EXPECT_TRUE(world.shows("Europe/Atlantis"));
    EXPECT_EQ(world.zoneReads.size(), 1u);  // nothing read again
  }
}

TEST(TalvarisCalendarTimeZoneCard, AFailedReadOffersAReloadAndTheLengthStopsAt100) {
  ExtensionsWorld world;
  // The failure meets the first read only; the reload further down reaches the normal handler and
  // gets a null zone at revision 0.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + kGetZone, InjectedFailure::httpStatus(500));
  world.show(make<TalvarisCalendarTimeZoneCard>());
  world.act(testing::testOrganization("o1"), "owner");
  ASSERT_TRUE(world.has("calendar-time-zone-reload"));
  EXPECT_FALSE(world.has("calendar-time-zone-field"));
  // The button only invalidates the provider. The card still watches it, and that is what starts
  // the new read.
  ASSERT_TRUE(world.tester->tap(find::text("Ponów odczyt wpisów")));
  world.settle();
  ASSERT_TRUE(world.has("calendar-time-zone-field"));
  // Of the 120 characters entered, the field keeps its limit of 100, and the counter then reads
  // 100/100.
  world.enterZone(std::string(120, 'a'));
  EXPECT_TRUE(world.shows(std::string(100, 'a')));
  EXPECT_TRUE(world.shows("100/100"));
}

// Leaves a save for o1 hanging, moves the owner to o2 and only then lets the save end, to show
// that the late result stays out of o2's card.
TEST(TalvarisCalendarTimeZoneCard, ASaveThatOutlivesItsOrganizationChangesNothing) {
  ExtensionsWorld world;
  world.zones["o2"] = Json{{"timeZone", "Europe/Berlin"}, {"revision", 7}};
  world.show(make<TalvarisCalendarTimeZoneCard>());
  world.act(testing::testOrganization("o1"), "owner");
  // The injected timeout stays pending until releasePending, which keeps the save open across the
  // change of organization.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + kSetZone, InjectedFailure::timeout());
  world.enterZone("Europe/Warsaw");
  world.save();
  world.act(testing::testOrganization("o2"), "owner");
  ASSERT_TRUE(world.shows("Europe/Berlin"));
  // Counted after o2's zone is on screen, so a higher number later could only come from the late
  // result.
  const std::size_t reads = world.zoneReads.size();
  // The failure now reaches saveZone, where the weak reference or the scope check ends it before
  // finish can run.
  world.backend->releasePending();
  world.settle();
  EXPECT_TRUE(world.shows("Europe/Berlin"));
  EXPECT_FALSE(world.shows("Europe/Warsaw"));
  EXPECT_EQ(world.zoneReads.size(), reads);
  EXPECT_FALSE(world.shows("Nie udało się zapisać strefy. Odśwież i spróbuj ponownie."));
}

// The zone belongs to the organization asked for; a save turns every failure into its text key.
TEST(CalendarTimeZoneCalls, RunTheFaultMatrix) {
  using testing::FaultOutcome;
  using testing::StoreFault;
  testing::StoreTestWorld world;
  // Gives success a word of its own, so that it can be compared as an answer like the failure
  // keys.
  const auto savedAs = [](const std::optional<std::string>& error) { return error.value_or("saved"); };
  testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "read",
            .method = "POST",
            .path = std::string("/rest/v1/rpc/") + kGetZone,
            .foreignReply = Json{{"timeZone", "Europe/Berlin"}, {"revision", 7}},
            .call =
                [&] {
                  // The record itself is dropped here; the reply test below checks how one is
                  // parsed.
                  return testing::discard(readCalendarTimeZone(world.client, OrganizationId::require("o1")));
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "save",
            .method = "POST",
            .path = std::string("/rest/v1/rpc/") + kSetZone,
            .foreignReply = Json::object(),  // the reply is not read
            .call =
                [&] {
                  // Faults are expected to answer zoneError with two exceptions: another
                  // organization's row still counts as saved, because the reply is ignored, and an
                  // invalid parameter answers zoneInvalid.
                  return testing::answered(
                      saveCalendarTimeZone(world.client, OrganizationId::require("o1"), "Europe/Warsaw", 3),
                      savedAs);
                }},
           testing::withOutcomes(testing::everyFault(FaultOutcome::answers("zoneError")),
                                 {{StoreFault::otherOrganizationRow, FaultOutcome::answers("saved")},
                                  {StoreFault::invalidParameter, FaultOutcome::answers("zoneInvalid")}})},
      });
}

// Checks the two accepted forms, a text and a null zone, and then five refusals: a number as zone,
// a fractional revision, a missing revision, a missing zone and an array in place of the object.
TEST(CalendarTimeZoneReply, ReadsStrictly) {
  EXPECT_EQ(readCalendarTimeZoneReply(Json{{"timeZone", "Europe/Warsaw"}, {"revision", 3}}),
            (CalendarTimeZoneRecord{3, "Europe/Warsaw"}));
  EXPECT_EQ(readCalendarTimeZoneReply(Json{{"timeZone", nullptr}, {"revision", 0}}),
            (CalendarTimeZoneRecord{0, {}}));
  for (const Json& bad :
       {Json{{"timeZone", 5}, {"revision", 1}}, Json{{"timeZone", "UTC"}, {"revision", 1.5}},
        Json{{"timeZone", "UTC"}}, Json{{"revision", 1}}, Json::array()}) {
    EXPECT_THROW(readCalendarTimeZoneReply(bad), kit::FormatError) << bad;
  }
}

}  // namespace
}  // namespace talvaris::organization_extensions
