// Offscreen screenshots of the calendar (week and day), the extensions page's calendar cards connected and
// the credentials dialog, in the light theme and in English, written into the build folder for a look by
// eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/calendar/testing/calendar_fakes.h"
#include "src/modules/calendar/ui/calendar_page.h"
#include "src/modules/calendar/ui/calendar_scope_dialog_guard.h"
#include "src/modules/calendar/ui/google_calendar_card.h"
#include "src/modules/calendar/ui/google_calendar_entry_action.h"
#include "src/modules/calendar/ui/manual_credentials_dialog.h"
#include "src/modules/calendar/ui/manual_provider_card.h"
#include "src/modules/calendar/ui/outlook_entry_action.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::calendar {
namespace {

using kit::DateTime;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using Entries = std::vector<CalendarDayEntry>;

// Renders the calendar widgets over fake sources and saves the pictures once the expected texts
// are showing. Scene holds the fakes and turns them into provider overrides, render puts a body
// into a new app built on them, and the tests hand the picture to savedShowing with a file name.
// Entries and clock are fixed in one week, 14 to 18 December 2026 with the clock on the 17th at
// 10:00, so the pictures do not depend on the day of the run. The finders repeat titles from
// Scene, so the two have to change together.
CalendarDayEntry entry(const char* source, const char* id, int day, const char* title, const char* detail,
                       bool exportable = true) {
  CalendarDayEntry e = testing::calendarEntry(source, id, DateTime::local(2026, 12, day));
  e.title = title;
  e.detail = detail;
  e.exportable = exportable;
  return e;
}

// Extends the base test sources with fakes for the providers that the pages read. The fakes are
// shared pointers because the overrides returned by all() hold them too.
struct Scene : testing::CalendarTestSources {
  std::shared_ptr<testing::FakeGoogleCalendarConnection> google =
      std::make_shared<testing::FakeGoogleCalendarConnection>();
  std::shared_ptr<testing::FakeManualProviderClient> manual =
      std::make_shared<testing::FakeManualProviderClient>();
  std::shared_ptr<testing::FakeCalendarSource> projects =
      std::make_shared<testing::FakeCalendarSource>("projects");
  std::shared_ptr<testing::FakeCalendarSource> rentals =
      std::make_shared<testing::FakeCalendarSource>("rentals");
  std::shared_ptr<testing::FakeCalendarSource> workforce =
      std::make_shared<testing::FakeCalendarSource>("workforce");

  // The first argument of an entry repeats the name its fake source was built with, and the ids
  // differ within a source; the two together tell the entries apart.
  Scene() {
    projects->stock =
        Entries{entry("projects", "p-1", 14, "Boiler room retrofit", "Deadline: acceptance"),
                entry("projects", "p-2", 16, "Heat pump, Hotel Wawel", "Milestone: installation"),
                entry("projects", "p-3", 17, "Dairy cold store", "Deadline: documents"),
                entry("projects", "p-4", 18, "Office air handling unit", "Deadline: acceptance")};
    // The rentals are the entries marked as not exportable, so the scene holds both kinds.
    rentals->stock =
        Entries{entry("rentals", "r-1", 15, "Generator 20 kVA", "Issue to Mleczarnia Łowicz", false),
                entry("rentals", "r-2", 17, "Scissor lift", "Return due", false)};
    workforce->stock = Entries{entry("workforce", "a-1", 14, "Jan Nowak", "Service visit, Gdańsk"),
                               entry("workforce", "a-2", 15, "Ewa Zielińska", "Commissioning, Kraków"),
                               entry("workforce", "a-3", 17, "Piotr Wiśniewski", "Service visit, Poznań")};
  }
  // Starts from the overrides of the base and appends its own; the stock must be filled before,
  // which the constructor does.
  std::vector<kit::Override> all() {
    std::vector<kit::Override> list = overrides();
    // The clock's day decides what the narrow picture shows: 17 December holds "Dairy cold store",
    // "Scissor lift" and "Piotr Wiśniewski", the three texts that test looks for. Moving the clock
    // means changing those finders.
    list.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(
        std::make_shared<kit::testing::FakeClock>(DateTime::local(2026, 12, 17, 10)))));
    list.push_back(
        calendarSourceContributionsProvider.overrideWithValue(std::vector<CalendarSourceContribution>{
            {.source = projects,
             .presentation = [](BuildContext&,
                                const CalendarDayEntry&) -> std::optional<CalendarEntryPresentation> {
               return CalendarEntryPresentation{"flag", "Project"};
             }},
            {.source = rentals,
             .presentation = [](BuildContext&,
                                const CalendarDayEntry&) -> std::optional<CalendarEntryPresentation> {
               return CalendarEntryPresentation{"local_shipping", "Rental"};
             }},
            {.source = workforce,
             .presentation = [](BuildContext&,
                                const CalendarDayEntry&) -> std::optional<CalendarEntryPresentation> {
               return CalendarEntryPresentation{"engineering", std::nullopt};
             }}}));
    list.push_back(googleCalendarConnectionProvider.overrideWithValue(
        std::static_pointer_cast<GoogleCalendarConnection>(google)));
    list.push_back(manualProviderClientProvider.overrideWithValue(
        std::static_pointer_cast<ManualProviderClient>(manual)));
    list.push_back(calendarEntryActionBuildersProvider.overrideWithValue(
        std::vector<CalendarEntryActionBuilder>{&googleCalendarEntryAction, &outlookEntryAction}));
    // The optional is filled, so a saver counts as present, but this one writes nothing and
    // returns a finished future.
    list.push_back(manualPdfSaverProvider.overrideWithValue(std::optional<ManualPdfSaver>(
        ManualPdfSaver([](std::string, std::string) { return kit::Future<void>::ready(); }))));
    return list;
  }
};

class CalendarScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Builds a new Scene and host on each call, so an open dialog or provider state from one picture
  // cannot reach the next. The callback then gets the home context and the container, for a
  // picture that needs a step beyond the plain page; by default it is empty.
  static kit::qt::testing::Picture render(
      kit::ui::Size size, std::function<WidgetPtr()> body, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, kit::ProviderContainer&)>& then = {}) {
    // Declared before the app, so it is destroyed after it.
    Scene scene;
    talvaris::testing::ScreenshotHost app("calendar", size, scene.all());
    // Null until the app tree is built; themedApp gets its address to fill it in. That is why the
    // wait for a painted frame stands before grabSettled, which takes the context.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false, [body] { return make<material::Scaffold>(material::ScaffoldOptions{.body = body()}); }, &home,
        "en"));
    app.show();
    // An ASSERT would not compile here, because it returns void and this method returns a Picture.
    // A timeout is recorded as a failure and the grab still runs.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(400)}, home, then,
                                          app.container());
  }
};

TEST_F(CalendarScreenshots, TheWeekAndTheDay) {
  // At this width entries of other days than the clock's are expected: the boiler room is on the
  // 14th, the generator on the 15th. "Add to Outlook" is built only after the connection has
  // loaded as connected, so looking for it covers that loading as well.
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      render(
          {1800, 900}, [] { return make<CalendarPage>(); },
          {find::text("Boiler room retrofit"), find::text("Generator 20 kVA"), find::text("Add to Outlook")}),
      path("calendar-week-light-en.png")));
  // The same page with the width cut from 1800 to 560; the texts looked for all belong to the
  // clock's day.
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      render(
          {560, 900}, [] { return make<CalendarPage>(); },
          {find::text("Dairy cold store"), find::text("Scissor lift"), find::text("Piotr Wiśniewski")},
          [](BuildContext&, kit::ProviderContainer&) {}),
      path("calendar-day-light-en.png")));
}

// The column is as tall as its children (MainAxisSize::min), since a scroll view sets no height to
// fill.
WidgetPtr extensionCards() {
  return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(kit::ui::WidgetList{make<ManualProviderCard>(ManualProviderKind::autenti),
                                                make<kit::ui::SizedBox>(-1, 16),
                                                make<ManualProviderCard>(ManualProviderKind::outlook)},
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min})));
}

// The card takes its scope as an argument. Watching the provider here builds it with the
// container's current scope, which the test body does not have when it puts the page together.
class GoogleCardAtScope final : public kit::ui::ConsumerWidget {
 public:
  WidgetPtr build(BuildContext&, kit::ui::WidgetRef& ref) const override {
    return make<GoogleCalendarExtensionCard>(ref.watch(googleCalendarScopeProvider), false);
  }
};

TEST_F(CalendarScreenshots, TheExtensionsCardsConnectedAndTheCredentialsDialog) {
  // Captures nothing and builds new widgets on each call, so both renders can use it. Expanded
  // gives the scroll view a bounded height, the rest below the Google card.
  auto page = [] {
    return make<kit::ui::Column>(
        kit::ui::WidgetList{
            make<kit::ui::Padding>(kit::ui::EdgeInsets::only(24, 24, 24, 0), make<GoogleCardAtScope>()),
            make<kit::ui::Expanded>(extensionCards())},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
  };
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      render({1100, 1100}, page,
             {find::text("Account connected"), find::text("ala@firma.pl"), find::text("kalendarz@firma.pl")}),
      path("calendar-extensions-connected-light-en.png")));
  // Both texts belong to the dialog, so they can be found only once the callback has opened it
  // over the page.
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      render(
          {1100, 1000}, page, {find::text("Directory (tenant) ID"), find::text("Verify and save connection")},
          [](BuildContext& home, kit::ProviderContainer& container) {
            // Read once at opening and captured by value, because the builder runs after this
            // callback's locals may be gone.
            const ScopeRecord scope = container.read(googleCalendarScopeProvider);
            kit::ui::material::Route::Builder builder = [scope](BuildContext&) {
              return make<CalendarScopeDialogGuard>(
                  scope, make<ManualCredentialsDialog>(ManualProviderKind::outlook));
            };
            material::DialogOptions options{.barrierDismissible = false};
            // The dialog's future ends when the dialog closes, which nothing here does. Spawning
            // it lets the callback return while the dialog stays open for the picture.
            kit::spawn(material::showDialog<ManualCredentials>(home, std::move(builder), std::move(options)));
          }),
      path("calendar-credentials-dialog-light-en.png")));
}

}  // namespace
}  // namespace talvaris::calendar
