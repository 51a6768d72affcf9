// The calendar's screens as a user meets them: the page's modes, window and per-source failures; the
// Google Calendar card's status line and the export action; the manual provider cards, the credentials
// dialog and the signed PDF.
#include <algorithm>

#include <gtest/gtest.h>

#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/calendar/testing/calendar_fakes.h"
#include "src/modules/calendar/ui/calendar_page.h"
#include "src/modules/calendar/ui/calendar_route.h"
#include "src/modules/calendar/ui/google_calendar_card.h"
#include "src/modules/calendar/ui/google_calendar_entry_action.h"
#include "src/modules/calendar/ui/manual_credentials_dialog.h"
#include "src/modules/calendar/ui/manual_provider_card.h"
#include "src/modules/calendar/ui/outlook_entry_action.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::calendar {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::DateTime;
using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using testing::calendarEntry;
using testing::FakeCalendarSource;
using testing::kCalendarOrg;
using testing::kOtherCalendarOrg;
using Entries = std::vector<CalendarDayEntry>;

// Drives the calendar's widgets in a widget tester over fake sources, connections and a fixed
// clock, then checks what is shown and which calls the fakes recorded. A test builds a
// CalendarApp, prepares its fakes, extra and withSaver, and then calls start, which turns them
// into provider bindings; tester and scope() are usable from that point. The fakes are shared with
// the container, so a test can still hold, fail or replace their answers while the screen is up.
// The clock stands on Sunday 10 March 2024, so the current week begins on Monday 4 March.
struct CalendarApp : testing::CalendarTestSources, talvaris::testing::KeyedScreen {
  // Must stay ahead of clock: members are initialized in declaration order, and DateTime::local
  // below has to find the Warsaw zone already in place.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  std::shared_ptr<kit::testing::FakeClock> clock =
      std::make_shared<kit::testing::FakeClock>(DateTime::local(2024, 3, 10, 12, 0));
  // Read when the contributions provider is built, so sources are added before start.
  std::vector<std::shared_ptr<FakeCalendarSource>> sources;
  std::shared_ptr<testing::FakeGoogleCalendarConnection> google =
      std::make_shared<testing::FakeGoogleCalendarConnection>();
  std::shared_ptr<testing::FakeManualProviderClient> manual =
      std::make_shared<testing::FakeManualProviderClient>();
  // File name and bytes of each PDF handed to the saver, in order of saving.
  std::vector<std::pair<std::string, std::string>> saved;
  // With false, start adds no binding for the PDF saver, and the card then offers no signed PDF.
  bool withSaver = true;
  std::vector<kit::Override> extra;  // further bindings of the test

  // The screen comes as a function because it is called inside the app's build, when the tester
  // exists and the sign-in context is set. A widget made by the caller beforehand could not use
  // scope(), which reads the tester's container.
  void start(std::function<kit::ui::WidgetPtr()> screen, kit::ui::Size size = {1200, 900},
             std::string role = "owner", std::string locale = "pl") {
    std::vector<kit::Override> all = overrides();
    all.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(clock)));
    // The binding captures this and runs later than this line, so a CalendarApp must stay at its
    // address for as long as its tester lives.
    all.push_back(calendarSourceContributionsProvider.overrideWith([this](kit::Ref&) {
      std::vector<CalendarSourceContribution> contributions;
      for (const auto& s : sources) contributions.push_back({.source = s});
      return contributions;
    }));
    all.push_back(googleCalendarConnectionProvider.overrideWithValue(
        std::static_pointer_cast<GoogleCalendarConnection>(google)));
    all.push_back(manualProviderClientProvider.overrideWithValue(
        std::static_pointer_cast<ManualProviderClient>(manual)));
    all.push_back(calendarEntryActionBuildersProvider.overrideWithValue(
        std::vector<CalendarEntryActionBuilder>{&googleCalendarEntryAction, &outlookEntryAction}));
    all.insert(all.end(), extra.begin(), extra.end());
    if (withSaver) {
      all.push_back(manualPdfSaverProvider.overrideWithValue(
          std::optional<ManualPdfSaver>(ManualPdfSaver([this](std::string name, std::string bytes) {
            saved.emplace_back(std::move(name), std::move(bytes));
            return kit::Future<void>::ready();
          }))));
    }
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = size, .locale = locale, .overrides = all});
    // Role and organization are set and pumped before any widget is, so the first build of the
    // screen already runs in the right scope instead of starting signed out and rebuilding.
    tester->container().read(context.notifier())->setState(testing::calendarContext(role));
    tester->pump();
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [screen](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = screen()});
        }}));
    tester->pumpAndSettle();
  }
  // Queues four copies of the same ready answer, so that a test which moves to another window or
  // reads again still gets the entries. The source is returned for tests that inspect the windows
  // asked for or swap the answers.
  std::shared_ptr<FakeCalendarSource> addSource(const std::string& key, Entries entries) {
    auto source = std::make_shared<FakeCalendarSource>(key);
    for (int i = 0; i < 4; ++i) source->answers.push_back(kit::Future<Entries>::ready(entries));
    sources.push_back(source);
    return source;
  }
  ScopeRecord scope() { return tester->container().read(googleCalendarScopeProvider); }
  // Replaces the whole context, role included: whatever role start was given, the user is an owner
  // in the other organization afterwards. Settling lets a dialog that the change closes leave the
  // tree before the test looks for it.
  void switchOrganization() {
    tester->container()
        .read(context.notifier())
        ->setState(testing::calendarContext("owner", kOtherCalendarOrg));
    tester->pumpAndSettle();
  }
};

kit::ui::WidgetPtr calendarPage() {
  return make<CalendarPage>();
}

// The limit itself belongs to the week: 599 pixels give the day and 600 the week. A picked mode
// outranks the width, so the list chosen at 1200 pixels is still there at 500, where an untouched
// page would show the day.
TEST(CalendarPage, ChoosesDayBelowSixHundredPixelsUntilAModeIsPicked) {
  struct Case {
    double width;
    const char* schedule;
  };
  for (const Case& c : {Case{599, "calendar-schedule-day"}, Case{600, "calendar-schedule-week"}}) {
    SCOPED_TRACE(c.width);
    CalendarApp app;
    app.start(calendarPage, {c.width, 900});
    EXPECT_TRUE(app.has(c.schedule));
  }
  CalendarApp app;
  app.start(calendarPage, {1200, 900});
  app.tapText("Lista");
  EXPECT_TRUE(app.has("calendar-schedule-agenda"));
  app.tester->setSurfaceSize({500, 900});
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("calendar-schedule-agenda"));
}

// Sunday 10 March closes its week, so the page must go back six days to Monday 4 March; a week
// counted from Sunday would show 10 to 16 March instead.
TEST(CalendarPage, AWeekFromSundayRunsMondayToSundayAndMovesBySevenDays) {
  CalendarApp app;
  auto source = app.addSource("projects", {});
  app.start(calendarPage, {1800, 900});
  const B5Formats formats("pl");
  EXPECT_TRUE(app.shows(formats.date(DateTime::local(2024, 3, 4)) + "–" +
                        formats.date(DateTime::local(2024, 3, 10))));
  ASSERT_FALSE(source->windows.empty());
  EXPECT_EQ(source->windows.back().from, DateTime::local(2024, 3, 4));
  // The window's end is exclusive: the label ends on 10 March while the source is asked up to
  // midnight at the start of 11 March, which takes in the whole Sunday.
  EXPECT_EQ(source->windows.back().until, DateTime::local(2024, 3, 11));
  // Keys carry two-digit days, so 4 becomes "04" while 10 stays as it is.
  for (int day = 4; day <= 10; ++day)
    EXPECT_TRUE(app.has("calendar-day-2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day)));
  app.tap("calendar-next");
  EXPECT_TRUE(app.shows(formats.date(DateTime::local(2024, 3, 11)) + "–" +
                        formats.date(DateTime::local(2024, 3, 17))));
  // Comes back from the week of 11 March to the one holding the clock's day, not to the 10th as a
  // first column.
  app.tap("calendar-today");
  EXPECT_TRUE(app.has("calendar-day-2024-03-04"));
  app.tapText("Dzień");
  EXPECT_TRUE(app.shows(formats.date(DateTime::local(2024, 3, 10))));
  // In day mode the same button moves by one day, from 10 to 9 March; a step of a week would land
  // on 3 March.
  app.tap("calendar-previous");
  EXPECT_TRUE(app.has("calendar-day-2024-03-09"));
  EXPECT_FALSE(app.has("calendar-day-2024-03-10"));
}

// The workforce source answers with an entry of another organization. That counts as a failure of
// this source: its entry stays hidden and the failure text appears, while the entry from projects
// is shown as usual.
TEST(CalendarPage, ASourcesFailureStaysInItsPlaceWithARetry) {
  CalendarApp app;
  const DateTime tuesday = DateTime::local(2024, 3, 5);
  app.addSource("projects", {calendarEntry("projects", "d-1", tuesday)});
  auto foreign = app.addSource("workforce", {calendarEntry("workforce", "a-1", tuesday, kOtherCalendarOrg)});
  app.start(calendarPage, {1800, 900});
  EXPECT_TRUE(app.shows("Termin d-1"));
  EXPECT_FALSE(app.shows("Termin a-1"));
  EXPECT_TRUE(app.shows("Część wpisów nie została wczytana."));
  // The count is taken before the retry, and the queued foreign answers are dropped so that the
  // next read gets an entry of the right organization.
  const std::size_t calls = foreign->windows.size();
  foreign->answers.clear();
  foreign->answers.push_back(kit::Future<Entries>::ready({calendarEntry("workforce", "a-1", tuesday)}));
  // The key alone matches one button in each of the seven day columns, which is why the tap below
  // is narrowed to the column of 5 March.
  ASSERT_EQ(app.tester->count(find::byKey(Key("calendar-retry-workforce"))), 7u);  // on each day
  ASSERT_TRUE(app.tester->tap(find::descendant(find::byKey(Key("calendar-day-2024-03-05")),
                                               find::byKey(Key("calendar-retry-workforce")))));
  app.tester->pumpAndSettle();
  // One press costs one read of the source, although seven columns show its failure, and that
  // single answer clears the text from all of them.
  EXPECT_EQ(foreign->windows.size(), calls + 1);
  EXPECT_TRUE(app.shows("Termin a-1"));
  EXPECT_FALSE(app.shows("Część wpisów nie została wczytana."));
}

// The first block leaves the provider at its default, an empty function, and shows that the route
// still builds the page. The second binds a builder and finds its widget on the page.
TEST(CalendarRoute, ShowsThePageWithTheBoundHeaderAction) {
  {
    CalendarApp app;
    app.start([] { return make<CalendarRoute>(); });
    EXPECT_TRUE(app.has("calendar-today"));
  }
  CalendarApp app;
  app.extra.push_back(calendarHeaderActionProvider.overrideWithValue(CalendarHeaderActionBuilder(
      [] { return kit::ui::keyed<kit::ui::SizedBox>(Key("header-action"), 10, 10); })));
  app.start([] { return make<CalendarRoute>(); });
  EXPECT_TRUE(app.has("calendar-today"));
  EXPECT_TRUE(app.has("header-action"));
}

// Having no source is not a failure: the week's columns are drawn beside the empty text. The
// member here is given no keys, unlike the one in the Outlook test, who holds "calendar.view" and
// sees the entries.
TEST(CalendarPage, ShowsTheEmptyTextWithoutSourcesAndDeniesMembersWithoutView) {
  {
    CalendarApp app;
    app.start(calendarPage);
    EXPECT_TRUE(app.shows("Brak wpisów w kalendarzu."));
    EXPECT_TRUE(app.has("calendar-day-2024-03-04"));
  }
  {
    CalendarApp app;
    app.start(calendarPage, {1200, 900}, "member");
    EXPECT_TRUE(app.shows("Brak dostępu do kalendarza."));
  }
}

TEST(CalendarPage, AnOrganizationSwitchClosesTheDatePickerAndStartsOnToday) {
  CalendarApp app;
  app.start(calendarPage, {1200, 900});
  // Moves away from the current week first; otherwise the last check could not tell a fresh view
  // on today from a view that had simply stayed where it was.
  app.tap("calendar-next");
  EXPECT_TRUE(app.has("calendar-day-2024-03-11"));
  app.tap("calendar-choose-date");
  EXPECT_TRUE(app.tester->exists(find::byType<material::DatePickerDialog>()));
  app.switchOrganization();
  EXPECT_FALSE(app.tester->exists(find::byType<material::DatePickerDialog>()));
  EXPECT_TRUE(app.has("calendar-day-2024-03-04"));
}

// --- Google Calendar ---

kit::ui::WidgetPtr googleCard(CalendarApp* app, bool returned = false) {
  return make<GoogleCalendarExtensionCard>(app->scope(), returned);
}

// The order in which the card decides shows in the rows. A connected account keeps its line and
// its disconnect button even with "readOnly" access, so it can still be cut off. Access matters
// for an account that is not connected: "allowed" gives the web notice, "denied" replaces the line
// and hides the notice.
TEST(GoogleCalendarExtensionCard, StatusLine) {
  struct Case {
    const char* name;
    // Each row sets either a status or a failure code, not both; a code goes into the fake as the
    // error of its status read.
    std::optional<GoogleCalendarStatus> status;
    std::optional<std::string> failure;
    std::string access;
    const char* line;
    bool disconnect;
    bool webRequired;
  };
  // The last row stands for codes without a text of their own, which fall back to the general
  // request to try again. In all the failure rows neither the disconnect button nor the web notice
  // is shown.
  const std::vector<Case> cases = {
      {"connected", GoogleCalendarStatus{true, true}, {}, "allowed", "Konto połączone", true, false},
      {"connected without access",
       GoogleCalendarStatus{true, true},
       {},
       "readOnly",
       "Konto połączone",
       true,
       false},
      {"not connected", GoogleCalendarStatus{true, false}, {}, "allowed", "Konto niepołączone", false, true},
      {"not connected without access",
       GoogleCalendarStatus{true, false},
       {},
       "denied",
       "Wymaga dostępu do aktywnego Kalendarza.",
       false,
       false},
      {"unavailable",
       GoogleCalendarStatus{false, false},
       {},
       "allowed",
       "Połączenie z Google jest chwilowo niedostępne.",
       false,
       false},
      {"busy",
       {},
       "GOOGLE_CALENDAR_BUSY",
       "allowed",
       "Trwa inna operacja w Google Calendar. Spróbuj za chwilę.",
       false,
       false},
      {"time zone",
       {},
       "GOOGLE_CALENDAR_TIME_ZONE_REQUIRED",
       "allowed",
       "Właściciel może ustawić strefę w Rozszerzeniach, aby eksportować zlecenia godzinowe.",
       false,
       false},
      {"source",
       {},
       "GOOGLE_CALENDAR_SOURCE_UNAVAILABLE",
       "allowed",
       "To źródło Kalendarza nie jest dostępne w tej instalacji.",
       false,
       false},
      {"provision",
       {},
       "GOOGLE_CALENDAR_PROVISION_UNCERTAIN",
       "allowed",
       "Google mógł już utworzyć kalendarz Talvaris. Sprawdź go w Google przed ponownym łączeniem konta.",
       false,
       false},
      {"reconnect",
       {},
       "GOOGLE_CALENDAR_RECONNECT_REQUIRED",
       "allowed",
       "Dostęp do kalendarza Google wymaga odnowienia. Rozłącz połączenie i połącz konto ponownie.",
       false,
       false},
      {"another code",
       {},
       "GOOGLE_CALENDAR_UNAVAILABLE",
       "allowed",
       "Nie udało się potwierdzić operacji w Google Calendar. Spróbuj ponownie.",
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarApp app;
    if (c.status) app.google->statusValue = *c.status;
    if (c.failure) app.google->statusError = GoogleCalendarFailure(*c.failure);
    app.start([&app] { return googleCard(&app); });
    // Access can be changed only after start, because its notifier lives in the tester's
    // container; settling then lets the card rebuild before its line is read.
    app.tester->container().read(app.moduleAccess.notifier())->setState(c.access);
    app.tester->pumpAndSettle();
    EXPECT_EQ(app.tester->textOf(find::byKey(Key("google-calendar-status"))), c.line);
    EXPECT_EQ(app.has("google-calendar-disconnect"), c.disconnect);
    EXPECT_EQ(app.has("google-calendar-web-required"), c.webRequired);
  }
}

TEST(GoogleCalendarExtensionCard, ChecksAgainAndShowsADisconnectFailure) {
  CalendarApp app;
  app.start([&app] { return googleCard(&app, true); });
  EXPECT_TRUE(app.shows("Autoryzacja Google nie została ukończona. Możesz połączyć konto ponownie."));
  // Holding the status read keeps the check unanswered, so the line shown in the meantime can be
  // seen.
  app.google->heldStatus.emplace();
  app.tap("google-calendar-check");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("google-calendar-status"))), "Sprawdzam połączenie…");
  app.google->heldStatus->complete(GoogleCalendarStatus{true, true});
  // The hold is lifted once it is answered, so the status read after the disconnect below is not
  // tied to it.
  app.google->heldStatus.reset();
  app.tester->pumpAndSettle();
  app.google->actionError = GoogleCalendarFailure("GOOGLE_CALENDAR_BUSY");
  // Taken just before the press, so the growth checked at the end comes from the disconnect and
  // not from the earlier check.
  const std::size_t reads = app.google->countOf("status");
  app.tap("google-calendar-disconnect");
  EXPECT_EQ(app.google->countOf("disconnect"), 1u);
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("google-calendar-message"))),
            "Trwa inna operacja w Google Calendar. Spróbuj za chwilę.");
  // A failed disconnect is followed by a new status read as well, since the error alone does not
  // tell whether the account is still connected.
  EXPECT_GT(app.google->countOf("status"), reads);
}

// A disconnect under way: its button is off and another press sends nothing.
TEST(GoogleCalendarExtensionCard, ADisconnectUnderWaySendsNothingMore) {
  CalendarApp app;
  app.google->statusValue = GoogleCalendarStatus{true, true};
  app.start([&app] { return googleCard(&app, true); });
  // The hold has to be in place before the press; a disconnect answered at once would leave no
  // time in which a second press could be refused.
  app.google->heldAction.emplace();
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = find::byKey(Key("google-calendar-disconnect")),
                    .calls = [&] { return app.google->countOf("disconnect"); }}));
  // The completer is copied before the optional is reset, as the reset destroys the stored one.
  // The copy completes the same pending call, and with the hold gone a later call would not wait.
  kit::Completer<void> held = *app.google->heldAction;
  app.google->heldAction.reset();
  held.complete();
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.google->countOf("disconnect"), 1u);
}

TEST(GoogleCalendarEntryAction, ExportsTheEntrysDayAfterAConfirmation) {
  CalendarApp app;
  app.addSource("projects", {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 10))});
  app.addSource("rentals", {calendarEntry("rentals", "r-1", DateTime::local(2024, 3, 10))});
  app.start(calendarPage, {1800, 900});
  // The rentals entry is visible, so the absence of its export button comes from its source and
  // not from an entry that failed to load.
  EXPECT_TRUE(app.shows("Termin r-1"));
  EXPECT_FALSE(app.has("google-calendar-export-r-1"));
  ASSERT_TRUE(app.has("google-calendar-export-d-1"));
  app.tap("google-calendar-export-d-1");
  EXPECT_TRUE(app.tester->exists(find::textContaining("Google otrzyma datę")));
  // Cancelling first proves that the press alone sends nothing; the second round, confirmed, must
  // then account for exactly one export.
  app.tapText("Anuluj");
  EXPECT_EQ(app.google->countOf("export"), 0u);
  app.tap("google-calendar-export-d-1");
  app.tapText("Dodaj termin");
  ASSERT_EQ(app.google->countOf("export"), 1u);
  const testing::RecordedGoogleCall& call = app.google->calls.back();
  EXPECT_EQ(call.organizationId, kCalendarOrg);
  // The day travels as a plain date, followed by the page's locale, the entry's id and the key of
  // its source.
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"2024-03-10", "pl", "d-1", "projects"}));
  EXPECT_TRUE(app.shows("Termin zapisany w Google Calendar."));
}

// The failure comes back from the export rather than from a status read, and its code still leads
// to the same text that the card shows for it.
TEST(GoogleCalendarEntryAction, ATimeZoneFailureShowsTheCalendarsText) {
  CalendarApp app;
  app.addSource("projects", {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 10))});
  app.google->actionError = GoogleCalendarFailure("GOOGLE_CALENDAR_TIME_ZONE_REQUIRED");
  app.start(calendarPage, {1800, 900});
  app.tap("google-calendar-export-d-1");
  app.tapText("Dodaj termin");
  EXPECT_TRUE(
      app.shows("Właściciel może ustawić strefę w Rozszerzeniach, aby eksportować zlecenia godzinowe."));
}

// --- Manual providers ---

TEST(OutlookEntryAction, OnlyTheOwnerWithAConnectedMailboxMayExport) {
  {
    CalendarApp app;
    app.addSource("projects", {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 10))});
    app.start(calendarPage, {1800, 900});
    ASSERT_TRUE(app.has("outlook-export-d-1"));
    app.tapText("Dodaj do Outlooka");
    app.tester->pumpAndSettle();
    ASSERT_TRUE(
        app.tester->exists(find::text("Dodać ten dzień jako całodniowy termin w podłączonej skrzynce?")));
    // The dialog's confirm carries the same text as the action: the last one is the dialog's.
    const auto buttons = app.tester->findAll(find::text("Dodaj do Outlooka"));
    // The element is matched by its address, so nothing may pump the tree between findAll and this
    // tap. The emptiness test comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(app.tester->tap(find::byPredicate("the dialog's confirm", [&buttons](const auto& element) {
      return !buttons.empty() && &element == buttons.back();
    })));
    app.tester->pumpAndSettle();
    ASSERT_EQ(app.manual->countOf("exportDate"), 1u);
    // Compares compact text, so the order of the fields counts as well as their values.
    EXPECT_EQ(kit::json::compact(app.manual->calls.back().fields),
              R"({"revision":5,"source":"projects","entry":"d-1","date":"2024-03-10","locale":"pl"})");
    EXPECT_TRUE(app.shows("Termin dodany do Outlooka."));
  }
  {
    CalendarApp app;
    app.addSource("projects", {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 10))});
    app.start(calendarPage, {1800, 900}, "member");
    // The view key lets the member see the entry, which leaves the role as the reason why the
    // export button is absent.
    app.tester->container().read(app.keys.notifier())->setState({"calendar.view"});
    app.tester->pumpAndSettle();
    EXPECT_TRUE(app.shows("Termin d-1"));
    EXPECT_FALSE(app.has("outlook-export-d-1"));
    // Not even a status read goes out: the mailbox's connection is not looked up for someone who
    // could not use it.
    EXPECT_EQ(app.manual->calls.size(), 0u);
  }
}

// Each of the calendar's writes that asks first (an export to Google or to Outlook, a provider's
// disconnect): pressed and confirmed while idle it sends one call; until that call answers its button is
// off and another press sends nothing.
TEST(CalendarWrites, EachSendsOneCallWhileItIsUnanswered) {
  struct Case {
    const char* name;
    const char* button;
    const char* confirm;  // the dialog's button; the last one with the text when the action carries it too
    std::string manualAction;  // the provider's action held; none: Google's export
    bool onPage;
  };
  const std::vector<Case> cases = {
      {"an export to Google", "google-calendar-export-d-1", "Dodaj termin", "", true},
      {"an export to Outlook", "outlook-export-d-1", "Dodaj do Outlooka", "exportDate", true},
      {"a provider's disconnect", "manual-disconnect-autenti", "Rozłącz", "disconnect", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarApp app;
    app.addSource("projects", {calendarEntry("projects", "d-1", DateTime::local(2024, 3, 10))});
    if (c.onPage) {
      app.start(calendarPage, {1800, 900});
    } else {
      app.start([] { return make<ManualProviderCard>(ManualProviderKind::autenti); });
    }
    const bool google = c.manualAction.empty();
    const auto calls = [&] {
      return google ? app.google->countOf("export") : app.manual->countOf(c.manualAction);
    };
    std::optional<kit::Completer<Json>> manualHeld;
    if (google) {
      app.google->heldAction.emplace();
    } else {
      // Indexing creates the entry that makes the fake hold this action. The copy kept here shares
      // its pending result, so it can still answer the call after the map is cleared.
      manualHeld = app.manual->held[c.manualAction];
    }
    const kit::ui::Finder button = find::byKey(Key(c.button));
    // A plain tap would only open the question, so the press is replaced by the whole path: tap,
    // wait for the dialog, tap its confirm. For Outlook the entry's button has the same text as
    // the confirm, and the dialog's comes last in the tree.
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *app.tester, {.button = button, .calls = calls, .press = [&] {
                        ASSERT_TRUE(app.tester->tap(button));
                        app.tester->pumpAndSettle();
                        const auto confirms = app.tester->findAll(find::text(c.confirm));
                        ASSERT_FALSE(confirms.empty());
                        ASSERT_TRUE(app.tester->tap(find::byPredicate(
                            "the dialog's confirm",
                            [&confirms](const auto& element) { return &element == confirms.back(); })));
                      }}));
    // The hold is removed before the answer is given, so that a call made in reaction to the
    // answer is not held in turn.
    if (google) {
      kit::Completer<void> held = *app.google->heldAction;
      app.google->heldAction.reset();
      held.complete();
    } else {
      app.manual->held.clear();
      manualHeld->complete(Json::object());
    }
    app.tester->pumpAndSettle();
    EXPECT_EQ(calls(), 1u);
    EXPECT_TRUE(app.tester->isEnabled(button)) << "answered: the button is on again";
  }
}

TEST(ManualProviderCard, AMemberSeesOnlyTheTitleHelpAndLinks) {
  CalendarApp app;
  app.start([] { return make<ManualProviderCard>(ManualProviderKind::autenti); }, {900, 900}, "member");
  EXPECT_TRUE(app.shows("Autenti"));
  EXPECT_TRUE(app.has("manual-official-autenti"));
  EXPECT_FALSE(app.has("manual-connect-autenti"));
  EXPECT_TRUE(app.manual->calls.empty());
  // Reads the provider directly, past the card: it refuses a member with an error of its own and
  // without asking the client, so the rule does not depend on the card hiding its buttons.
  const kit::AsyncValue<Json>& denied = app.tester->container().read(
      manualProviderConnectionProvider({ManualProviderKind::autenti, app.scope()}));
  ASSERT_TRUE(denied.hasError());
  EXPECT_TRUE(app.manual->calls.empty());
}

TEST(ManualProviderCard, AReadOnlyCalendarHidesOutlookButNotAutenti) {
  CalendarApp app;
  app.initialAccess = "readOnly";
  app.start([] {
    return make<kit::ui::Column>(kit::ui::WidgetList{make<ManualProviderCard>(ManualProviderKind::autenti),
                                                     make<ManualProviderCard>(ManualProviderKind::outlook)});
  });
  EXPECT_TRUE(app.has("manual-connect-autenti"));
  EXPECT_FALSE(app.has("manual-connect-outlook"));
  // The single status read belongs to Autenti; the Outlook card, which needs write access to the
  // calendar, does not ask.
  EXPECT_EQ(app.manual->countOf("status"), 1u);
}

// Both length and beginning are checked. "%PDF-1.4" with a line break starts correctly but has
// just 9 bytes and is refused; the GIF text is long enough at 16 bytes but starts wrongly; the
// last case has 13 bytes and the right start, and is saved.
TEST(ManualProviderCard, TheSignedPdfMustBeAPdf) {
  struct Case {
    const char* name;
    std::string bytes;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"nine bytes", "%PDF-1.4\n", false},
      {"not a PDF", "GIF89a-not-a-pdf", false},
      {"a PDF", "%PDF-1.4\n%\xe2\xe3\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarApp app;
    // The PDF travels as base64 because its bytes need not be valid UTF-8, as in the last case,
    // and JSON text could not carry them unchanged.
    app.manual->replies["signedPdf"] = Json{{"base64", kit::base64Encode(c.bytes)}};
    app.start([] { return make<ManualProviderCard>(ManualProviderKind::autenti); });
    // The spaces around the identifier are typed on purpose; the request below must carry it
    // without them.
    ASSERT_TRUE(app.tester->enterText(find::byKey(Key("manual-document")), " DOCUMENT_PROCESS:1 "));
    app.tap("manual-signed-pdf");
    EXPECT_EQ(kit::json::compact(app.manual->calls.back().fields),
              R"({"revision":3,"document":"DOCUMENT_PROCESS:1"})");
    EXPECT_EQ(app.saved.size(), c.saved ? 1u : 0u);
    if (c.saved) {
      EXPECT_EQ(app.saved[0].first, "autenti-podpisany.pdf");
      // The saver receives the decoded bytes, equal to the original down to those outside ASCII.
      EXPECT_EQ(app.saved[0].second, c.bytes);
    } else {
      EXPECT_TRUE(app.shows("Nie udało się połączyć z integracją."));
    }
  }
}

TEST(ManualProviderCard, WithoutASaverThePdfIsNotOffered) {
  CalendarApp app;
  app.withSaver = false;
  app.start([] { return make<ManualProviderCard>(ManualProviderKind::autenti); });
  // Asking for a document's status needs no saver, so that button stays and just the download
  // goes.
  EXPECT_TRUE(app.has("manual-document-status"));
  EXPECT_FALSE(app.has("manual-signed-pdf"));
}

TEST(ManualCredentialsDialog, VerifyNeedsEveryFieldAndSendsTheTrimmedTexts) {
  CalendarApp app;
  // The connect request has to repeat this revision, 2, which shows that it is taken from the
  // status last read.
  app.manual->outlookStatus = Json{{"connected", false}, {"revision", 2}};
  app.start([] { return make<ManualProviderCard>(ManualProviderKind::outlook); });
  app.tap("manual-connect-outlook");
  // The mailbox is left out, so three of four fields are filled. Each text has spaces around it: "
  // tenant-v " must be sent as "tenant-v".
  for (const char* field : {"tenant", "clientId", "secret"}) {
    ASSERT_TRUE(app.tester->enterText(find::semanticsId(std::string("manual-") + field),
                                      std::string(" ") + field + "-v "));
  }
  app.tap("manual-verify");
  EXPECT_TRUE(app.shows("Sprawdź format danych połączenia i identyfikatora."));
  EXPECT_EQ(app.manual->countOf("connect"), 0u);
  // The refused attempt keeps the dialog and its texts, so filling the one empty field is enough
  // for the second press to send.
  ASSERT_TRUE(app.tester->enterText(find::semanticsId("manual-mailbox"), "kalendarz@firma.pl"));
  app.tap("manual-verify");
  ASSERT_EQ(app.manual->countOf("connect"), 1u);
  // The call is searched for by its action because the status is read again after the attempt,
  // which leaves a "status" call at the end of the list.
  const auto connect = std::find_if(app.manual->calls.begin(), app.manual->calls.end(),
                                    [](const auto& call) { return call.action == "connect"; });
  ASSERT_NE(connect, app.manual->calls.end());
  EXPECT_EQ(
      kit::json::compact(connect->fields),
      R"({"revision":2,"input":{"tenant":"tenant-v","clientId":"clientId-v","secret":"secret-v","mailbox":"kalendarz@firma.pl"}})");
  EXPECT_GE(app.manual->countOf("status"), 2u);  // read again after the attempt
}

// While a verification is under way its button is off and another press sends nothing.
TEST(ManualCredentialsDialog, AVerificationUnderWaySendsNothingMore) {
  CalendarApp app;
  app.manual->outlookStatus = Json{{"connected", false}, {"revision", 2}};
  app.start([] { return make<ManualProviderCard>(ManualProviderKind::outlook); });
  app.tap("manual-connect-outlook");
  // A single letter is accepted for the first three fields; the mailbox gets a full address.
  for (const char* field : {"tenant", "clientId", "secret", "mailbox"}) {
    ASSERT_TRUE(app.tester->enterText(find::semanticsId(std::string("manual-") + field),
                                      std::string(field) == "mailbox" ? "kalendarz@firma.pl" : "v"));
  }
  // Set after the dialog is open and before the press, so the verification stays unanswered while
  // the button is pressed again.
  kit::Completer<Json> held = app.manual->held["connect"];
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = find::byKey(Key("manual-verify")),
                    .calls = [&] { return app.manual->countOf("connect"); }}));
  app.manual->held.clear();
  held.complete(Json::object());
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.manual->countOf("connect"), 1u);
}

TEST(ManualCredentialsDialog, AnOrganizationSwitchClosesItAndSendsNothing) {
  CalendarApp app;
  app.start([] { return make<ManualProviderCard>(ManualProviderKind::autenti); });
  app.tap("manual-connect-autenti");
  // Text is typed first, so the switch meets a dialog with something to lose; it closes without
  // asking and without sending the secret.
  ASSERT_TRUE(app.tester->enterText(find::semanticsId("manual-secret"), "top-secret"));
  EXPECT_TRUE(app.tester->exists(find::byType<ManualCredentialsDialog>()));
  app.switchOrganization();
  EXPECT_FALSE(app.tester->exists(find::byType<ManualCredentialsDialog>()));
  EXPECT_EQ(app.manual->countOf("connect"), 0u);
}

TEST(ManualCredentialsDialog, CancellingSendsNothingAndReadsTheStatusAgain) {
  CalendarApp app;
  app.start([] { return make<ManualProviderCard>(ManualProviderKind::autenti); });
  // Counts the reads made while the card opened, so the later comparison sees only those caused by
  // the dialog.
  const std::size_t reads = app.manual->countOf("status");
  app.tap("manual-connect-autenti");
  app.tap("manual-cancel");
  EXPECT_EQ(app.manual->countOf("connect"), 0u);
  // The card reads its status again whenever the dialog ends, even when nothing was sent, and its
  // connect button is back on afterwards.
  EXPECT_GT(app.manual->countOf("status"), reads);
  EXPECT_TRUE(app.tester->isEnabled(find::byKey(Key("manual-connect-autenti"))));
}

}  // namespace
}  // namespace talvaris::calendar
