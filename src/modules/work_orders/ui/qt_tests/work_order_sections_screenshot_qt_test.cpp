// Offscreen screenshots of a completed work order's sections (parts used, the completion report and the cost
// summary), the completion dialog and the service schedule in a calendar week, in the light and the dark
// theme, over the demo backend, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/intl/date_format.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/app_theme.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/work_orders/testing/work_order_sections_demo.h"
#include "src/modules/work_orders/ui/service_schedule_calendar.h"
#include "src/modules/work_orders/ui/work_order_billing_summary_section.h"
#include "src/modules/work_orders/ui/work_order_parts_section.h"
#include "src/modules/work_orders/ui/work_order_report_section.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::work_orders {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders work-order widgets in an offscreen Qt host over the demo world, checks that expected
// texts appear and saves each picture. For every picture, render makes a fresh demo, mounts the
// page, waits for a painted frame and then grabs it, with a dialog opened on top if asked.
// ScheduleWeek stands in for the calendar page, so the schedule contribution can be drawn without
// it. The fingerprint made here has to describe the same organization and role as the demo's
// context. Local times are made under a fixed zone, which the test sets before anything else.
ActiveOrganizationContextFingerprint sectionsFingerprint() {
  const PlatformContext context = talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization("org-1"), "owner");
  return *ActiveOrganizationContextFingerprint::tryFrom(&context);
}

// A calendar week as the calendar page would lay it out: the contribution's header, then seven day cards.
class ScheduleWeek final : public kit::ui::ConsumerWidget {
 public:
  // `loader` must be the one the contribution was made with; build looks up the loading state by
  // it.
  ScheduleWeek(CalendarWeekContribution contribution, std::shared_ptr<WorkOrderScheduleLoader> loader)
      : contribution(std::move(contribution)), loader(std::move(loader)) {}
  WidgetPtr build(BuildContext& context, kit::ui::WidgetRef& ref) const override {
    // The window runs from Monday 2 March up to midnight on Monday 9 March. The session epoch and
    // the organization snapshot are watched, so a change in either gives a new window and with it
    // a new schedule key.
    const CalendarWindow window{
        kit::DateTime::local(2026, 3, 2),
        kit::DateTime::local(2026, 3, 9),
        {ref.watch(sessionAuthEpochProvider), ref.watch(activeOrganizationContextSnapshotProvider)}};
    const material::ThemeData& theme = material::Theme::of(context);
    // Rebuilt once loaded: the Qt host keeps a decorated box's first size when only its child grows.
    const bool loaded =
        ref.watch(serviceCalendarScheduleProvider(ServiceScheduleKey{loader, window})).hasValue();
    WidgetList days;
    for (int d = 0; d < 7; ++d) {
      const kit::DateTime day = calendarShiftDays(window.from, d);
      // The key changes from "loading-3" to "loaded-3" when the schedule arrives. A widget with a
      // new key is built anew instead of updated, which gives the box a fresh size that fits the
      // entries.
      WidgetPtr card = kit::ui::keyed<kit::ui::Container>(
          kit::ui::Key(std::string(loaded ? "loaded-" : "loading-") + std::to_string(d)),
          kit::ui::ContainerOptions{
              .padding = kit::ui::EdgeInsets::all(8),
              .margin = kit::ui::EdgeInsets::all(4),
              .decoration =
                  kit::ui::BoxDecoration{.color = theme.colorScheme.surface,
                                         .border = kit::ui::BorderSide{theme.colorScheme.outlineVariant, 1},
                                         .borderRadius = kit::ui::BorderRadius::circular(8)}},
          make<kit::ui::Column>(
              WidgetList{make<kit::ui::Text>(kit::intl::formatDateTime(day, "EEEd", "pl"),
                                             kit::ui::TextOptions{.style = theme.textTheme.titleSmall}),
                         kit::ui::SizedBox::ofHeight(8),
                         contribution.dayBuilder(context, window, day, nullptr)},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
      // Seven cards of 200 take 1400, which fits the 1468 left of the test's 1500 after the
      // padding of 16 on both sides, so the week stays in one row. Wider cards would wrap.
      days.push_back(make<kit::ui::SizedBox>(200, -1, card));
    }
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(
            WidgetList{contribution.headerBuilder(context, window), kit::ui::SizedBox::ofHeight(8),
                       make<kit::ui::Wrap>(std::move(days), kit::ui::WrapOptions{})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }
  const CalendarWeekContribution contribution;
  // Part of the key under which build watches the schedule: another loader would mean another
  // load, and the cards would change their keys at the wrong moment.
  const std::shared_ptr<WorkOrderScheduleLoader> loader;
};

class WorkOrderSectionsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // `page` is a function because the widget is made inside the host, each time the home builder
  // runs. Without `openDialog` the page itself is the picture.
  static kit::qt::testing::Picture render(bool dark, const std::vector<kit::ui::Finder>& shows,
                                          kit::ui::Size size, const std::function<WidgetPtr()>& page,
                                          const std::function<void(BuildContext&)>& openDialog = {}) {
    // Declared before the host so that it is destroyed after it: the overrides given to the host
    // point back into the demo.
    testing::WorkOrderSectionsDemo demo;
    talvaris::testing::ScreenshotHost app("work order sections", size, demo.overrides());
    const material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // Filled by the home builder below, so it is null until the first build. It is a context
    // beneath MaterialApp, which a dialog needs to find the app's navigator and theme.
    BuildContext* home = nullptr;
    // The language is fixed to Polish because the finders look for Polish texts. The same theme is
    // given as light and dark, so the machine's own setting cannot change the picture.
    app.setRootWidget(make<kit::ui::LocaleScope>(
        "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                  .theme = theme, .darkTheme = theme, .home = [&home, page](BuildContext& c) -> WidgetPtr {
                    home = &c;
                    return make<material::Scaffold>(
                        material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(page())});
                  }})));
    app.show();
    // Has to come before the grab: once a frame is painted the home builder has run and `home` is
    // set.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(500)}, home,
                                          openDialog);
  }
};

TEST_F(WorkOrderSectionsScreenshots, TheSectionsTheDialogAndTheScheduleInBothThemes) {
  // Must stand before demoSectionsWeek, whose local times are made at the call. Warsaw is also the
  // zone the zoned week names.
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  // The id w-done is the one the demo's report and part usages point to; under another id the
  // sections would have nothing to show.
  const WorkOrder done = testing::demoSectionsOrder("w-done", WorkOrderStatus::completed);
  const auto sections = [done] {
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(
            WidgetList{make<WorkOrderPartsSection>(done.id), kit::ui::SizedBox::ofHeight(16),
                       make<WorkOrderReportSection>(done), kit::ui::SizedBox::ofHeight(16),
                       make<WorkOrderBillingSummarySection>(done, sectionsFingerprint())},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  };
  // The backend has no report for w-open, and its status is still in progress, so this order suits
  // the dialog that completes one.
  const WorkOrder open = testing::demoSectionsOrder("w-open", WorkOrderStatus::inProgress);
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    // The 603,30 looked for is the sum of the whole demo: parts for 227.80 and the report's 270 +
    // 45.50 + 60 = 375.50. It appears only if the usages and the report have both been loaded and
    // added, so a change to any demo amount has to be carried over here.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(dark,
               {find::text("Wymieniono filtr powietrza i olej sprężarki"), find::text("Łączny koszt naprawy"),
                find::textContaining("603,30")},
               {1200, 1900}, sections),
        path("work-order-sections-" + theme + ".png")));

    const kit::qt::testing::Picture dialog = render(
        dark, {find::text("Zakończ zlecenie"), find::text("Czas pracy (min)")}, {1200, 900},
        [open] { return make<WorkOrderReportSection>(open); },
        [open](BuildContext& home) {
          // Spawned, not awaited: the future of showDialog ends when the dialog closes, and here
          // it stays open for the picture. The save callback does nothing and reports success.
          kit::spawn(material::showDialog<bool>(home, [open](BuildContext&) -> WidgetPtr {
            return make<WorkOrderReportDialog>(open,
                                               [](WorkOrderReport) { return kit::Future<void>::ready(); });
          }));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(dialog, path("work-order-report-dialog-" + theme + ".png")));

    // Both variants are drawn because the header differs: with a zone it names it, without one it
    // tells who can set it. The finder below changes with it.
    for (bool zoned : {true, false}) {
      auto loader = std::make_shared<testing::DemoScheduleLoader>();
      // Set before the widget is mounted, since the loader answers its first call at once with
      // what it holds.
      loader->schedule = testing::demoSectionsWeek(zoned);
      const CalendarWeekContribution contribution = serviceWorkOrderCalendarContribution(loader);
      const kit::qt::testing::Picture week = render(
          dark,
          {find::text(
               zoned
                   ? "Strefa kalendarza · Europe/Warsaw"
                   : "Właściciel może ustawić strefę w Rozszerzeniach, aby eksportować zlecenia godzinowe."),
           find::text("Awaria nocna")},
          {1500, 820}, [contribution, loader] { return make<ScheduleWeek>(contribution, loader); });
      // Theme and kind are both part of the file name; otherwise a later turn of the loops would
      // overwrite an earlier picture.
      const std::string kind = zoned ? "zoned" : "local";
      EXPECT_TRUE(
          kit::qt::testing::savedShowing(week, path("service-schedule-week-" + kind + "-" + theme + ".png")));
    }
  }
}

}  // namespace
}  // namespace talvaris::work_orders
