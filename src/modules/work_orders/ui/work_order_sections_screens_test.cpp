// The work-order sections headless over the demo backend: parts used with their fallbacks and total, the
// completion report's states (with a failed read and its retry) and its dialog (field rules, a refusal
// shown in a snack bar with the dialog kept open), the cost summary with both its amounts and its retry,
// and the schedule's header and day cards with and without a time zone.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/money/decimal.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/work_orders/logic/work_order_billing_summary.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/testing/work_order_sections_demo.h"
#include "src/modules/work_orders/ui/service_schedule_calendar.h"
#include "src/modules/work_orders/ui/work_order_billing_summary_section.h"
#include "src/modules/work_orders/ui/work_order_parts_section.h"
#include "src/modules/work_orders/ui/work_order_report_section.h"

namespace talvaris::work_orders {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Holds one headless app for one test. The demo base is built before the members, so overrides()
// is ready when `tester` takes it. `locale` is built after `tester`, which works because nothing
// reads it until the constructor body pumps the first widget.
struct SectionsApp : testing::WorkOrderSectionsDemo {
  kit::ui::WidgetTester tester;
  kit::StateProvider<std::string> locale{[](kit::Ref&) { return std::string("en"); }};

  // `arrange` runs before the first pump, so a failure it injects meets the section's first read.
  // One injected after construction needs a refresh to be met. The closing pumpAndSettle lets that
  // first load finish, so a test can check texts right after it builds the app.
  explicit SectionsApp(std::function<WidgetPtr()> page, const std::function<void(SectionsApp&)>& arrange = {})
      : tester(kit::ui::WidgetTester::Options{.surfaceSize = {1200, 1600}, .overrides = overrides()}) {
    if (arrange) arrange(*this);
    tester.pumpWidget(make<LocaleHost>(this, std::move(page)));
    tester.pumpAndSettle();
  }
  // Follows `locale`, so that a test can switch the language under an open dialog.
  class LocaleHost final : public kit::ui::ConsumerWidget {
   public:
    // Keeps a plain pointer to the SectionsApp that owns the tester, so that object must stay
    // where it was built: copying or moving it would leave the host reading the old one's
    // `locale`.
    LocaleHost(SectionsApp* app, std::function<WidgetPtr()> page) : app(app), page(std::move(page)) {}
    // Watching `locale` rebuilds the tree on each switch. The LocaleScope stands above the
    // MaterialApp, so a dialog the app has open gets the new language too, not just the page
    // beneath it.
    WidgetPtr build(BuildContext&, kit::ui::WidgetRef& ref) const override {
      return make<kit::ui::LocaleScope>(ref.watch(app->locale),
                                        make<material::MaterialApp>(material::MaterialAppOptions{
                                            .home = [this](BuildContext&) -> WidgetPtr {
                                              // The page is made anew by the callback on every
                                              // build, so whatever its lambda captures by
                                              // reference has to outlive the app.
                                              return make<material::Scaffold>(material::ScaffoldOptions{
                                                  .body = make<kit::ui::SingleChildScrollView>(page())});
                                            }}));
    }
    SectionsApp* app;
    std::function<WidgetPtr()> page;
  };
  // Matches a whole text, not a part of one. A fragment needs find::textContaining, as in the
  // schedule test for the night order.
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  // Settles after the tap, so that a dialog, a retry or a refused save has run its course before
  // the next expectation.
  void tapSemantics(const std::string& id) {
    tester.tap(find::semanticsId(id));
    tester.pumpAndSettle();
  }
};

TEST(WorkOrderPartsScreen, ListsTheOrdersUsagesWithTheirFallbacksAndTotal) {
  SectionsApp app([] { return make<WorkOrderPartsSection>(WorkOrderId::require("w-done")); });
  const B5Formats en("en");
  EXPECT_TRUE(app.shows("Parts used"));
  EXPECT_TRUE(app.shows("Filtr powietrza 1613 7407 00"));
  EXPECT_TRUE(app.shows(en.currency(kit::Decimal::parse("179.8"))));  // 2 × 89.90
  EXPECT_TRUE(app.shows("-"));                                        // the blank name and the missing notes
  // The three usages add up as 179.80 + 37.50 + 10.50 = 227.80. Decimals are parsed from text to
  // keep the sum exact, and the expected string goes through the same formats as the screen.
  EXPECT_TRUE(app.shows("Total cost: " + en.currency(kit::Decimal::parse("227.8"))));  // + 3 × 12.5 + 10.5

  // A second app with its own demo backend. The usages seen above belong to "w-done", so another
  // order's id must lead to the empty text and not to somebody else's parts.
  SectionsApp other([] { return make<WorkOrderPartsSection>(WorkOrderId::require("w-other")); });
  EXPECT_TRUE(other.shows("No parts used"));
}

TEST(WorkOrderPartsScreen, AFailedLoadOffersARetry) {
  SectionsApp app([] { return make<WorkOrderPartsSection>(WorkOrderId::require("w-done")); });
  // The constructor has already loaded the usages, so this failure waits for the next call to the
  // RPC, which the refresh below makes. It answers one call only: nothing here removes it, yet the
  // retry gets the rows.
  app.backend->inject("POST", "/rest/v1/rpc/get_work_order_part_usages_for_organization",
                      kit::backend::testing::InjectedFailure::httpStatus(503));
  app.tester.container().read(workOrderPartUsageControllerProvider.notifier())->refresh();
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Parts usage history could not be loaded."));
  app.tapSemantics("work-order-parts-retry");
  EXPECT_TRUE(app.shows("Filtr powietrza 1613 7407 00"));
}

// The same section in three states. An order with a report shows its contents, a cancelled one
// shows a text and no completion button, and one in progress without a report offers the
// completion.
TEST(WorkOrderReportScreen, ShowsTheReportTheCancelledTextOrTheCompletion) {
  SectionsApp done([] {
    return make<WorkOrderReportSection>(testing::demoSectionsOrder("w-done", WorkOrderStatus::completed));
  });
  const B5Formats en("en");
  EXPECT_TRUE(done.shows("Wymieniono filtr powietrza i olej sprężarki"));
  EXPECT_TRUE(done.shows("Kolejny przegląd za 2000 motogodzin"));
  // The report shows the labour in plain minutes. The cost summary splits the same 135 into 2 × 60
  // + 15 and shows "2 h 15 min".
  EXPECT_TRUE(done.shows("135 min"));
  EXPECT_TRUE(done.shows(en.currency(kit::Decimal::parse("45.5"))));

  SectionsApp cancelled([] {
    return make<WorkOrderReportSection>(testing::demoSectionsOrder("w-x", WorkOrderStatus::cancelled));
  });
  EXPECT_TRUE(cancelled.shows("The work order was cancelled."));
  EXPECT_FALSE(cancelled.tester.exists(find::semanticsId("work-order-report-complete")));

  SectionsApp open([] {
    return make<WorkOrderReportSection>(testing::demoSectionsOrder("w-open", WorkOrderStatus::inProgress));
  });
  EXPECT_TRUE(open.shows("Complete work order and add report"));
}

// A failed read of the reports says so with a retry: no order offers its completion until a read succeeds,
// and the retry shows what the read found (the report, or the completion for an order without one).
TEST(WorkOrderReportScreen, AFailedReadShowsTheFailureWithARetry) {
  struct Case {
    const char* id;
    WorkOrderStatus status;
    const char* shownAfterRetry;
  };
  // Each case gets a fresh app and backend, so one case's failure and retry can't reach the next.
  // The lambdas may hold `c` by reference because the app ends with its own pass of the loop.
  for (const Case& c :
       {Case{"w-done", WorkOrderStatus::completed, "Wymieniono filtr powietrza i olej sprężarki"},
        Case{"w-open", WorkOrderStatus::inProgress, "Complete work order and add report"}}) {
    SCOPED_TRACE(c.id);
    // The failure has to be in place before the first pump; injected later, it would miss the read
    // made while the section is being built.
    SectionsApp app([&c] { return make<WorkOrderReportSection>(testing::demoSectionsOrder(c.id, c.status)); },
                    [](SectionsApp& app) {
                      app.backend->inject("GET", "/rest/v1/work_order_reports",
                                          kit::backend::testing::InjectedFailure::httpStatus(503));
                    });
    EXPECT_TRUE(app.shows("The completion report could not be loaded."));
    EXPECT_FALSE(app.tester.exists(find::semanticsId("work-order-report-complete")));
    app.tapSemantics("work-order-report-retry");
    EXPECT_TRUE(app.shows(c.shownAfterRetry));
    // The retry must also take the failure text away, not just add the result beside it.
    EXPECT_FALSE(app.shows("The completion report could not be loaded."));
  }
}

TEST(WorkOrderReportScreen, TheFieldRulesAcceptWholeMinutesAndDecimalCommas) {
  struct Case {
    const char* text;
    bool minutes;
    bool amount;
  };
  // Each row says whether the text passes as minutes and as an amount. "12,5" and "12.5" pass only
  // as amounts, " 7 " passes as both in spite of its spaces, and a blank text passes as neither,
  // so an empty field is not read as zero.
  const std::vector<Case> cases = {{"0", true, true},     {"90", true, true},   {"12,5", false, true},
                                   {"12.5", false, true}, {"-1", false, false}, {"abc", false, false},
                                   {" 7 ", true, true},   {"", false, false},   {"1e3x", false, false}};
  for (const Case& c : cases) {
    // The rules return an error message, or nothing when the text is accepted. The negation turns
    // that into "accepted", which is what the table holds.
    EXPECT_EQ(!workOrderReportNonNegativeInteger(c.text).has_value(), c.minutes) << c.text;
    EXPECT_EQ(!workOrderReportNonNegativeAmount(c.text).has_value(), c.amount) << c.text;
  }
  // Parsing has to take what the amount rule lets through: a comma and outer spaces still give
  // exactly 12.5.
  EXPECT_EQ(kit::Decimal::parseTyped(" 12,5 ", kit::Decimal::kJsonNumberDigits), kit::Decimal::parse("12.5"));
  // Three spaces count as no entry. The rule is called here without a context and answers in
  // Polish, while the dialog below shows its refusal in the current language.
  EXPECT_EQ(workOrderReportRequired("   "), "Pole wymagane");
}

// Takes one dialog through two refusals. The form stops the first save over the empty fields, and
// the controller stops the second over the order itself. The dialog has to survive both with what
// was typed.
TEST(WorkOrderReportScreen, ARefusedCompletionShowsInASnackBarAndKeepsTheDialog) {
  SectionsApp app([] {
    return make<WorkOrderReportSection>(testing::demoSectionsOrder("w-open", WorkOrderStatus::inProgress));
  });
  app.tapSemantics("work-order-report-complete");
  EXPECT_TRUE(app.shows("Work order execution"));
  // The labour starts from the order's two hours; a save without a summary is refused by the form.
  app.tapSemantics("work-order-report-save");
  EXPECT_TRUE(app.shows("Required field"));
  // The messages follow the language once a save was tried.
  app.tester.container().read(app.locale.notifier())->setState("de");
  // The new language reaches the widgets only with the next pump. The expectation after it finds
  // the message in German without another save.
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Pflichtfeld"));
  // Back to English, since the texts expected further down are the English ones.
  app.tester.container().read(app.locale.notifier())->setState("en");
  app.tester.pumpAndSettle();
  // With these two fields filled the form lets the save through, so the next refusal can only come
  // from behind the form.
  app.tester.enterText(find::semanticsId("work-order-report-summary"), "Gotowe");
  app.tester.enterText(find::semanticsId("work-order-report-actions"), "Filtr");
  app.tapSemantics("work-order-report-save");
  // "w-open" is not a work order of the demo backend: the controller refuses it.
  EXPECT_TRUE(app.shows("The work order is unavailable in the active organization."));
  EXPECT_TRUE(app.shows("Work order execution"));
  // Save is enabled again after the refusal, so the user can try once more. The empty list of POST
  // calls below shows that the order was refused before a report was sent.
  EXPECT_TRUE(app.tester.isEnabled(find::semanticsId("work-order-report-save")));
  EXPECT_TRUE(app.backend->callsTo("POST", "/rest/v1/work_order_reports").empty());
}

// Stands for the owner's context in "org-1". The summary appears only while this equals the
// fingerprint of the active context, so the role and organization here must stay in step with the
// demo's. The dereference relies on tryFrom accepting this context.
ActiveOrganizationContextFingerprint demoFingerprint() {
  const PlatformContext context = talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization("org-1"), "owner");
  return *ActiveOrganizationContextFingerprint::tryFrom(&context);
}

TEST(WorkOrderBillingScreen, SumsTheReportAndThePartsInAmountsWithTheCode) {
  SectionsApp app([] {
    return make<WorkOrderBillingSummarySection>(
        testing::demoSectionsOrder("w-done", WorkOrderStatus::completed), demoFingerprint());
  });
  EXPECT_TRUE(app.shows("Piekarnia Złoty Kłos Sp. z o.o."));
  EXPECT_TRUE(app.shows("Atlas Copco GA 30 (API 123 456)"));
  EXPECT_TRUE(app.shows("Labor (2 h 15 min)"));
  EXPECT_TRUE(app.shows(
      kit::intl::formatAmount(kit::Decimal(270), kit::Currency::of("PLN"), "en", kBillingAmountShown)));
  EXPECT_TRUE(app.shows("Filtr powietrza 1613 7407 00 × 2"));
  // The summary gives the price of one piece, 89.9, next to "× 2", where the parts section gives
  // the line's 179.8.
  EXPECT_TRUE(app.shows(kit::intl::formatAmount(kit::Decimal::parse("89.9"), kit::Currency::of("PLN"), "en",
                                                kBillingAmountShown) +
                        " / each"));
  // 270 + 45.5 + 60 and the parts' 2 × 89.9 + 3 × 12.5 + 10.5.
  EXPECT_TRUE(app.shows(kit::intl::formatAmount(kit::Decimal::parse("603.3"), kit::Currency::of("PLN"), "en",
                                                kBillingAmountShown)));
  EXPECT_TRUE(app.shows("A billing document and accounting export are unavailable in this view."));
}

TEST(WorkOrderBillingScreen, AFailedReadShowsTheFailureWithARefresh) {
  SectionsApp app(
      [] {
        return make<WorkOrderBillingSummarySection>(
            testing::demoSectionsOrder("w-done", WorkOrderStatus::completed), demoFingerprint());
      },
      [](SectionsApp& a) {
        a.backend->inject("GET", "/rest/v1/work_order_reports",
                          kit::backend::testing::InjectedFailure::httpStatus(503));
      });
  EXPECT_TRUE(app.shows("The cost summary could not be loaded."));
  // One failed read withholds the whole summary. Even the customer's name stays hidden, so no
  // total can appear with the report's costs left out of it.
  EXPECT_FALSE(app.shows("Piekarnia Złoty Kłos Sp. z o.o."));
  app.tapSemantics("work-order-billing-retry");
  EXPECT_TRUE(app.shows("Piekarnia Złoty Kłos Sp. z o.o."));
  // A summary bound to another fingerprint never shows.
  const PlatformContext member = talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization("org-1"), "member");
  // Same organization and same order, but the fingerprint comes from the "member" role while the
  // demo is an owner. No failure is injected into this app, so the message can only come from the
  // mismatch. `member` is declared first and so outlives the app that refers to it.
  SectionsApp stale([&member] {
    return make<WorkOrderBillingSummarySection>(
        testing::demoSectionsOrder("w-done", WorkOrderStatus::completed),
        *ActiveOrganizationContextFingerprint::tryFrom(&member));
  });
  EXPECT_TRUE(stale.shows("The cost summary could not be loaded."));
}

// The order of the members matters. The time zone is set before anything is built and restored
// after the app is gone, and the loader exists before the app that reads from it.
struct ScheduleApp {
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  std::shared_ptr<testing::DemoScheduleLoader> loader = std::make_shared<testing::DemoScheduleLoader>();
  // Optional because the app loads as soon as it is constructed, and the loader needs its week
  // first.
  std::optional<SectionsApp> app;

  explicit ScheduleApp(bool zoned, int day) {
    loader->schedule = testing::demoSectionsWeek(zoned);
    auto contribution = serviceWorkOrderCalendarContribution(loader);
    // emplace builds the app in place, which keeps the pointer held by its LocaleHost valid. The
    // contribution shares the loader with the test, so the test can count the calls.
    app.emplace([contribution, day]() -> WidgetPtr { return make<ScopedWindow>(contribution, day); });
  }
  // Builds the window in the scope the container holds.
  class ScopedWindow final : public kit::ui::ConsumerWidget {
   public:
    ScopedWindow(CalendarWeekContribution contribution, int day)
        : contribution(std::move(contribution)), day(day) {}
    WidgetPtr build(BuildContext& context, kit::ui::WidgetRef& ref) const override {
      // The window runs from Monday 2 March to the following Monday, so `day` is the date in
      // March: 3 is Tuesday, 5 Thursday and 8 Sunday. The session epoch and the organization
      // snapshot are watched, so the window carries the container's current scope and is rebuilt
      // with it.
      const CalendarWindow window{
          kit::DateTime::local(2026, 3, 2),
          kit::DateTime::local(2026, 3, 9),
          {ref.watch(sessionAuthEpochProvider), ref.watch(activeOrganizationContextSnapshotProvider)}};
      return make<kit::ui::Column>(
          kit::ui::WidgetList{contribution.headerBuilder(context, window),
                              contribution.dayBuilder(context, window, kit::DateTime::local(2026, 3, day),
                                                      kit::ui::SizedBox::shrink())});
    }
    const CalendarWeekContribution contribution;
    const int day;
  };
};

// Free slots are what the orders leave of 08:00–18:00. On Tuesday the order at 09:00–11:00 leaves
// 08:00–09:00 before it, and the last slot starts at 12:00 and runs to closing time.
TEST(ServiceScheduleScreen, ADayShowsItsOrdersAndTheFreeSlotsLeft) {
  ScheduleApp tuesday(true, 3);
  SectionsApp& app = *tuesday.app;
  EXPECT_TRUE(app.shows("Service scheduling hours: 08:00–18:00."));
  EXPECT_TRUE(app.shows("Calendar time zone · Europe/Warsaw"));
  EXPECT_TRUE(app.shows("09:00–11:00"));
  EXPECT_TRUE(app.shows("08:00–09:00"));
  EXPECT_TRUE(app.shows("12:00–18:00"));
  // The header and the day card are built from the same window and must share one load.
  EXPECT_EQ(tuesday.loader->calls, 1);

  ScheduleApp thursday(true, 5);
  EXPECT_TRUE(
      thursday.app->tester.exists(find::textContaining(" – ")));  // the night order's date-and-time form
  // A day without orders keeps its opening hours as a single free slot.
  ScheduleApp sunday(true, 8);
  EXPECT_TRUE(sunday.app->shows("No work orders"));
  EXPECT_TRUE(sunday.app->shows("08:00–18:00"));
}

TEST(ServiceScheduleScreen, WithoutATimeZoneTheHeaderSaysHowToSetOne) {
  // Only the demo week lacks a zone here. The process still runs in Europe/Warsaw, so the slots
  // keep their local hours while the header changes its text.
  ScheduleApp tuesday(false, 3);
  EXPECT_TRUE(
      tuesday.app->shows("An owner can set the time zone in Extensions to export timed work orders."));
  EXPECT_TRUE(tuesday.app->shows("12:00–18:00"));  // local slot times
}

}  // namespace
}  // namespace talvaris::work_orders

namespace talvaris::work_orders {
namespace {

// Reopening the unnamed namespace in the same translation unit gives the same namespace, so
// ScheduleApp is visible here.
TEST(ServiceScheduleScreen, ADayCardHoldsItsWholeContent) {
  ScheduleApp tuesday(true, 3);
  kit::ui::WidgetTester& tester = tuesday.app->tester;
  const kit::ui::Rect day = tester.rectOf(find::byType<ServiceScheduleDay>());
  const kit::ui::Rect slot = tester.rectOf(find::text("12:00–18:00"));
  // Coordinates grow downwards. The slot that ends at closing time must not reach below the card's
  // lower edge, or the card would be shorter than its content. The message prints the edges for a
  // failing run.
  EXPECT_GE(day.bottom, slot.bottom) << day.top << " " << day.bottom << " / " << slot.top;
}

}  // namespace
}  // namespace talvaris::work_orders
