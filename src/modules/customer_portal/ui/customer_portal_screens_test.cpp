// The portal screens headless over scripted sources: the page for each acting context and module answer
// (tabs in order, header, the account way out), the back rule, the "My requests" list and the create
// dialog (required fields, the discard question only when something was typed, one send at a time, a
// failed send keeping the text, a context switch closing it), and the local-day dates.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/customer_portal/testing/customer_portal_screen_sources.h"
#include "src/modules/customer_portal/ui/customer_portal_page.h"
#include "src/modules/customer_portal/ui/portal_service_requests.h"
#include "src/testing/screen_state_matrix.h"

namespace talvaris::customer_portal {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::portalScreenContext;
using testing::portalScreenRequest;

// Fixture that runs one portal page over the scripted sources it inherits. The base is built
// first, then `tester` from its overrides, and the constructor body fills the store, applies
// `arrange` and pumps until the screen is still, so a test starts on a settled page. The home
// builder captures `this`, so an instance must stay where it was constructed.
struct PortalApp : testing::CustomerPortalScreenSources {
  explicit PortalApp(
      const std::function<void(PortalApp&)>& arrange = {},
      std::function<WidgetPtr()> page = [] { return WidgetPtr(make<CustomerPortalPage>()); })
      : tester(makeOptions()) {
    // The default list holds one request on device d-1. At 09:00 UTC its date is 2 March in zones
    // from UTC-9 to UTC+14, so the "02.03.2026" expected by the list test doesn't hang on the
    // machine's zone.
    store->rows = {portalScreenRequest("r-1", "Wyciek z kotła",
                                       service_requests::ServiceRequestStatus::newRequest,
                                       kit::DateTime::utc(2026, 3, 2, 9), "d-1")};
    // Runs after the default row is set, so a case may replace it, and before the first pump, so
    // the first build already sees the arranged answers.
    if (arrange) arrange(*this);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, page](BuildContext& c) -> WidgetPtr {
          // This context lies below the MaterialApp, which is what lets tests reach the navigator
          // through `Navigator::of(*app.home)`.
          home = &c;
          return page();
        }}));
    tester.pumpAndSettle();
  }
  // Called while `tester` is being initialized, so it may use the base's members but not `tester`
  // or `home`. The Polish locale is what the literal texts in these tests match.
  kit::ui::WidgetTester::Options makeOptions() {
    return {.surfaceSize = {1400, 900}, .locale = "pl", .overrides = overrides()};
  }
  // Switches the acting context in the running app and returns once the widgets have settled on
  // the new one.
  void setContext(std::optional<PlatformContext> next) {
    tester.container().read(context.notifier())->setState(std::move(next));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  bool showsKey(const std::string& key) { return tester.exists(find::byKey(key)); }
  // Settles even when the tap failed, and returns the tap's own result, so callers wrap it in
  // ASSERT_TRUE where the next step needs the tap.
  bool tapKey(const std::string& key) {
    const bool tapped = tester.tap(find::byKey(key));
    tester.pumpAndSettle();
    return tapped;
  }
  // The search stays inside the TabBar, so the same words elsewhere on the page can't be tapped by
  // mistake. A failed ASSERT leaves this helper, not the calling test.
  void openRequestsTab() {
    ASSERT_TRUE(
        tester.tap(find::descendant(find::byType<material::TabBar>(), find::text("Moje zgłoszenia"))));
    tester.pumpAndSettle();
  }
  // Ends with the create dialog open, which the check for its send button confirms.
  void openForm() {
    openRequestsTab();
    ASSERT_TRUE(tapKey("portal-sr-new"));
    ASSERT_TRUE(showsKey("portal-sr-send"));
  }
  // Size of the store's whole call log. Compare two readings to see a new read, as the absolute
  // number depends on what the page did before.
  std::size_t listReads() const { return store->calls.size(); }

  // Built after the inherited sources and destroyed before them, so the widget tree doesn't
  // outlive the data it reads.
  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
};

// Each row arranges the sources and names what must be on screen. The tab key lists the tabs in
// order, so one lookup checks both which tabs exist and their sequence: denying "devices" must
// leave "service_requests,maintenance".
TEST(CustomerPortalPage, ShowsWhatTheActingContextAndModulesAllow) {
  struct Case {
    const char* name;
    std::function<void(PortalApp&)> arrange;
    // Null in `key` or `text` skips that check for the case.
    const char* key;   // shown
    const char* text;  // shown
    bool accountButton;
  };
  const std::vector<Case> cases{
      {"customer", [](PortalApp&) {}, "customer_portal_tabs:devices,service_requests,maintenance",
       "Mleczarnia Łowicz", false},
      {"no devices module", [](PortalApp& a) { a.denied["devices"] = true; },
       "customer_portal_tabs:service_requests,maintenance", "Serwis Ciepła Nowak", false},
      {"a member, not a customer",
       [](PortalApp& a) {
         // Replaces the context provider by one that yields a plain member without a customer id.
         a.context = kit::StateProvider<std::optional<PlatformContext>>([](kit::Ref&) {
           return std::optional<PlatformContext>(portalScreenContext("org-1", "member", std::nullopt));
         });
       },
       nullptr, "Ten widok jest dostępny tylko wtedy, gdy działasz jako klient wybranej organizacji.", true},
      {"portal module off", [](PortalApp& a) { a.denied["customer_portal"] = true; }, nullptr,
       "Portal klienta nie jest teraz dostępny w tej organizacji.", true},
      {"no section allowed",
       [](PortalApp& a) {
         // The portal module itself stays allowed, so this reaches the portal's empty state and
         // not the "not available" text of the case above.
         for (const char* m : {"devices", "maintenance", "service_requests"}) a.denied[m] = true;
       },
       "customer-portal-empty", nullptr, true},
  };
  for (const Case& c : cases) {
    // A new app for each case keeps one case's denied modules out of the next.
    PortalApp app(c.arrange);
    if (c.key) {
      EXPECT_TRUE(app.showsKey(c.key)) << c.name;
    }
    if (c.text) {
      EXPECT_TRUE(app.shows(c.text)) << c.name;
    }
    // Compared in both directions: the way out to the account must also be absent when the portal
    // has sections to show.
    EXPECT_EQ(app.showsKey("customer-portal-go-to-account"), c.accountButton) << c.name;
  }
}

// No tab is tapped here, so the device name and BC-77 must be visible as soon as the portal opens.
TEST(CustomerPortalPage, HeaderNamesTheOrganizationTheCustomerAndTheRole) {
  PortalApp app;
  EXPECT_EQ(app.tester.textOf(find::byKey("customer-portal-organization-name")), "Serwis Ciepła Nowak");
  EXPECT_EQ(app.tester.textOf(find::byKey("customer-portal-customer-name")), "Mleczarnia Łowicz");
  EXPECT_EQ(app.tester.textOf(find::byKey("customer-portal-role")), "Twoja rola: Klient");
  EXPECT_TRUE(app.shows("Viessmann Vitodens 200-W"));
  EXPECT_TRUE(app.shows("BC-77"));
}

// Starts from two routes, the unnamed home and "/other". After the restart one route is left, and
// its name shows that it is the fresh portal and not one of those two.
TEST(CustomerPortalPage, BackWithNothingToPopLeavesOnlyAFreshPortal) {
  PortalApp app;
  material::NavigatorState& navigator = material::Navigator::of(*app.home);
  // The push is started without awaiting its result, and the settle below brings the new page up.
  kit::spawn(navigator.push(
      material::pageRoute([](BuildContext&) -> WidgetPtr { return make<CustomerPortalPage>(); },
                          material::RouteSettings{.name = "/other"})));
  app.tester.pumpAndSettle();
  ASSERT_EQ(navigator.routes().size(), 2u);
  restartCustomerPortal(navigator);
  app.tester.pumpAndSettle();
  ASSERT_EQ(navigator.routes().size(), 1u);
  EXPECT_EQ(navigator.routes()[0]->settings().name, kCustomerPortalRouteName);
  EXPECT_TRUE(app.showsKey("customer_portal_tabs:devices,service_requests,maintenance"));
}

// Both halves tap the same back button. In the first the device page lies over the portal and is
// popped, and in the second it is the app's first page, so there is nothing to pop and the portal
// is started instead.
TEST(CustomerPortalPage, TheSubpagesBackButtonPopsWhenItCanElseRestartsThePortal) {
  // A factory, so each use gets its own widget, whether pushed as a route or given to PortalApp as
  // its home page.
  const auto device = [] { return WidgetPtr(make<CustomerDeviceDetailsPage>(DeviceId::require("d-1"))); };
  {
    PortalApp app;
    material::NavigatorState& navigator = material::Navigator::of(*app.home);
    kit::spawn(
        navigator.push(material::pageRoute([device](BuildContext&) -> WidgetPtr { return device(); })));
    app.tester.pumpAndSettle();
    ASSERT_EQ(navigator.routes().size(), 2u);
    ASSERT_TRUE(app.tester.tap(find::text("Powrót")));
    app.tester.pumpAndSettle();
    ASSERT_EQ(navigator.routes().size(), 1u);
    EXPECT_NE(navigator.routes()[0]->settings().name, kCustomerPortalRouteName);  // popped, not replaced
  }
  {
    PortalApp app({}, device);
    // Taken before the tap, because restarting removes the route that `app.home` belongs to.
    material::NavigatorState& navigator = material::Navigator::of(*app.home);
    ASSERT_TRUE(app.tester.tap(find::text("Powrót")));
    app.tester.pumpAndSettle();
    ASSERT_EQ(navigator.routes().size(), 1u);
    EXPECT_EQ(navigator.routes()[0]->settings().name, kCustomerPortalRouteName);
    EXPECT_TRUE(app.showsKey("customer_portal_tabs:devices,service_requests,maintenance"));
  }
}

TEST(PortalServiceRequests, TheListShowsTheCustomersRequests) {
  PortalApp app;
  app.openRequestsTab();
  EXPECT_TRUE(app.shows("Wyciek z kotła"));
  EXPECT_TRUE(app.shows("Viessmann Vitodens 200-W (7712345)"));  // the device's option name
  EXPECT_TRUE(app.shows("02.03.2026"));
  // The read is scoped to both the organization and the customer of the acting context.
  EXPECT_EQ(app.store->calls.back(), "list:org-1:c-1");
}

// The first send with both fields empty gives two "required" messages. Then a title of three
// spaces still counts as empty while the description is filled, so one message remains. Neither
// attempt reaches the writer.
TEST(PortalServiceRequestForm, RequiresTitleAndDescriptionBeforeSending) {
  PortalApp app;
  app.openForm();
  ASSERT_TRUE(app.tapKey("portal-sr-send"));
  EXPECT_TRUE(app.showsKey("portal-sr-send"));
  EXPECT_EQ(app.tester.count(find::text("Pole wymagane")), 2u);
  EXPECT_TRUE(app.writer->sent.empty());
  app.tester.enterText(find::byKey("portal-sr-title"), "   ");
  app.tester.enterText(find::byKey("portal-sr-description"), "Kapie z zaworu");
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tapKey("portal-sr-send"));
  EXPECT_TRUE(app.writer->sent.empty());
  EXPECT_EQ(app.tester.count(find::text("Pole wymagane")), 1u);
}

// Cancel closes an unchanged form at once and asks otherwise. A title of blanks counts as
// unchanged, while a different priority or device counts as a change even with no text typed.
TEST(PortalServiceRequestForm, AsksBeforeDiscardingOnlyWhenSomethingChanged) {
  struct Case {
    const char* name;
    std::function<void(PortalApp&)> change;
    bool asks;
  };
  const std::vector<Case> cases{
      {"untouched", [](PortalApp&) {}, false},
      {"blank title typed", [](PortalApp& a) { a.tester.enterText(find::byKey("portal-sr-title"), "  "); },
       false},
      {"priority only",
       [](PortalApp& a) {
         // An ASSERT that fails in this lambda ends the lambda alone; the loop goes on with the
         // case.
         ASSERT_TRUE(
             material::selectDropdownItem(a.tester, find::byKey("portal-sr-priority-normal"), "Wysoki"));
       },
       true},
      {"device only",
       [](PortalApp& a) {
         ASSERT_TRUE(material::selectDropdownItem(a.tester, find::byKey("portal-sr-device-none"),
                                                  "Bosch Condens 7000 (BC-77)"));
       },
       true},
      {"description", [](PortalApp& a) { a.tester.enterText(find::byKey("portal-sr-description"), "x"); },
       true},
  };
  for (const Case& c : cases) {
    PortalApp app;
    app.openForm();
    c.change(app);
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.tapKey("portal-sr-cancel")) << c.name;
    EXPECT_EQ(app.showsKey("portal-sr-keep-editing"), c.asks) << c.name;
    // Without a question the form must already be gone, so the keep and discard steps don't apply.
    if (!c.asks) {
      EXPECT_FALSE(app.showsKey("portal-sr-send")) << c.name;
      continue;
    }
    // Keeping returns to the open form, and a second cancel must ask again before discard closes
    // it with nothing sent.
    ASSERT_TRUE(app.tapKey("portal-sr-keep-editing")) << c.name;
    EXPECT_TRUE(app.showsKey("portal-sr-send")) << c.name;
    ASSERT_TRUE(app.tapKey("portal-sr-cancel")) << c.name;
    ASSERT_TRUE(app.tapKey("portal-sr-discard")) << c.name;
    EXPECT_FALSE(app.showsKey("portal-sr-send")) << c.name;
    EXPECT_TRUE(app.writer->sent.empty()) << c.name;
  }
}

// Runs Escape and back through the form's states. The steps under `then` build on each other: for
// the typed form they go from Escape to the question, keep editing, back to the question again,
// and discard.
TEST(PortalServiceRequestForm, EscapeAndBackCloseACleanFormAndAskBeforeDiscardingATypedOne) {
  using State = talvaris::testing::ScreenState<PortalApp>;
  using talvaris::testing::backKey;
  using talvaris::testing::escapeKey;
  auto typed = [](PortalApp& a) {
    a.openForm();
    a.tester.enterText(find::byKey("portal-sr-title"), "Wyciek");
    a.tester.pumpAndSettle();
  };
  // Listing the keep-editing button as absent tells the open form apart from the form with the
  // discard question up.
  const talvaris::testing::ScreenShows formOpen{.enabled = {"portal-sr-send", "portal-sr-cancel"},
                                                .absent = {"portal-sr-keep-editing"}};
  const talvaris::testing::ScreenShows asking{.enabled = {"portal-sr-keep-editing", "portal-sr-discard"}};
  const talvaris::testing::ScreenShows closed{.absent = {"portal-sr-send", "portal-sr-keep-editing"}};
  const std::vector<State> states{
      {.state = "a clean form",
       .enter = [](PortalApp& a) { a.openForm(); },
       .shows = formOpen,
       .then = {{.action = "Escape", .act = escapeKey<PortalApp>, .shows = closed}}},
      {.state = "a clean form, back",
       .enter = [](PortalApp& a) { a.openForm(); },
       .shows = formOpen,
       .then = {{.action = "back", .act = backKey<PortalApp>, .shows = closed}}},
      {.state = "a typed form",
       .enter = typed,
       .shows = formOpen,
       .then = {{.action = "Escape", .act = escapeKey<PortalApp>, .shows = asking},
                {.action = "keep editing",
                 .act = [](PortalApp& a) { a.tapKey("portal-sr-keep-editing"); },
                 .shows = formOpen},
                {.action = "back", .act = backKey<PortalApp>, .shows = asking},
                {.action = "discard",
                 .act = [](PortalApp& a) { a.tapKey("portal-sr-discard"); },
                 .shows = closed,
                 .check = [](PortalApp& a) { EXPECT_TRUE(a.writer->sent.empty()); }}}},
      {.state = "sending",
       .enter =
           [typed](PortalApp& a) {
             // A title alone would be stopped by validation, so the description is added before
             // send. The scripted writer holds the write, which keeps the form in its sending
             // state.
             typed(a);
             a.tester.enterText(find::byKey("portal-sr-description"), "Kapie z zaworu");
             a.tester.pumpAndSettle();
             a.tapKey("portal-sr-send");
           },
       .shows = {.disabled = {"portal-sr-send", "portal-sr-cancel"}},
       .then = {{.action = "Escape while it sends",
                 .act = escapeKey<PortalApp>,
                 .shows = {.disabled = {"portal-sr-send"}, .absent = {"portal-sr-keep-editing"}},
                 .check =
                     [](PortalApp& a) {
                       // Completes the held write so that the state doesn't end with a send still
                       // pending. Until then Escape must neither close the form nor raise the
                       // question.
                       a.writer->held[0].complete(service_requests::ServiceRequestWriteSuccess{});
                       a.tester.pumpAndSettle();
                     }}}},
  };
  talvaris::testing::runScreenStateMatrix<PortalApp>("PortalServiceRequestFormDialog", states);
}

// The write is held by the scripted writer, so the test can look at the form in mid-send before it
// lets the send succeed.
TEST(PortalServiceRequestForm, SendsOnceThenClosesAndReloadsTheList) {
  PortalApp app;
  app.openForm();
  app.tester.enterText(find::byKey("portal-sr-title"), "  Wyciek  ");
  app.tester.enterText(find::byKey("portal-sr-description"), "Kapie z zaworu");
  ASSERT_TRUE(material::selectDropdownItem(app.tester, find::byKey("portal-sr-device-none"),
                                           "Viessmann Vitodens 200-W (7712345)"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tapKey("portal-sr-send"));
  // tapKey has already settled the screen, so a disabled button here means the form is waiting for
  // the held write.
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("portal-sr-send")));  // no second send while it runs
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("portal-sr-cancel")));
  ASSERT_EQ(app.writer->sent.size(), 1u);
  const CreateCustomerServiceRequestCommand& sent = app.writer->sent[0];
  EXPECT_EQ(sent.organizationId, "org-1");
  EXPECT_EQ(sent.deviceId, DeviceId::from("d-1"));
  // The title was typed as "  Wyciek  ", so the command must carry it trimmed.
  EXPECT_EQ(sent.title, "Wyciek");
  EXPECT_EQ(sent.description, "Kapie z zaworu");
  EXPECT_TRUE(app.showsKey("portal-sr-send"));  // open while it runs
  // Counted just before the write completes, so any growth afterwards comes from the success and
  // not from opening the tab.
  const std::size_t reads = app.listReads();
  app.writer->held[0].complete(service_requests::ServiceRequestWriteSuccess{});
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.showsKey("portal-sr-send"));
  EXPECT_GT(app.listReads(), reads);
}

// After an unavailable answer the form stays open with its error and can be sent again without
// retyping.
TEST(PortalServiceRequestForm, AFailedSendKeepsTheTextAndShowsTheError) {
  PortalApp app;
  app.openForm();
  app.tester.enterText(find::byKey("portal-sr-title"), "Wyciek");
  app.tester.enterText(find::byKey("portal-sr-description"), "Kapie z zaworu");
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tapKey("portal-sr-send"));
  ASSERT_EQ(app.writer->held.size(), 1u);
  app.writer->held[0].complete(service_requests::ServiceRequestWriteFailure{WriteOutcome::unavailable});
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.showsKey("portal-sr-save-error"));
  EXPECT_TRUE(app.shows("Wyciek"));
  ASSERT_TRUE(app.tapKey("portal-sr-send"));
  ASSERT_EQ(app.writer->sent.size(), 2u);
  // The second command is built from what the form still holds, so an equal title proves that the
  // text survived the failure.
  EXPECT_EQ(app.writer->sent[1].title, "Wyciek");
  // Each send has its own held entry, so the retry is answered through index 1.
  app.writer->held[1].complete(service_requests::ServiceRequestWriteSuccess{});
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.showsKey("portal-sr-send"));
}

// A typed title would make cancel ask, but a context switch closes the form without the question,
// since the draft belongs to the earlier customer.
TEST(PortalServiceRequestForm, ClosesWhenTheActingContextChanges) {
  PortalApp app;
  app.openForm();
  app.tester.enterText(find::byKey("portal-sr-title"), "Wyciek");
  app.tester.pumpAndSettle();
  // Organization and role stay the same, so the change of customer from c-1 to c-2 must be enough
  // to close the form.
  app.setContext(portalScreenContext("org-1", "customer", "c-2"));
  EXPECT_FALSE(app.showsKey("portal-sr-send"));
  EXPECT_FALSE(app.showsKey("portal-sr-keep-editing"));
  EXPECT_TRUE(app.writer->sent.empty());
}

TEST(PortalServiceRequestLabels, DatesShowTheLocalDayAndDevicesTheirOptionName) {
  // Fixes the local zone while the test runs, so the expected days don't depend on the machine.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  struct DateCase {
    kit::DateTime at;
    const char* shown;
  };
  // Warsaw is two hours ahead of UTC in summer time and one hour ahead in winter. So 22:30 on 31
  // March becomes 00:30 on 1 April, noon on 15 January stays on its day, and 23:00 on 31 December
  // becomes midnight of the new year.
  for (const DateCase& c : std::vector<DateCase>{{kit::DateTime::utc(2026, 3, 31, 22, 30), "01.04.2026"},
                                                 {kit::DateTime::utc(2026, 1, 15, 12), "15.01.2026"},
                                                 {kit::DateTime::utc(2026, 12, 31, 23, 0), "01.01.2027"}})
    EXPECT_EQ(portalServiceRequestDate(c.at), c.shown);
  const std::vector<service_requests::ServiceRequestDeviceOption> options{
      {DeviceId::require("d-1"), CustomerId::require("c-1"), "Viessmann (1)"}};
  EXPECT_EQ(portalServiceRequestDeviceLabel(DeviceId::require("d-1"), options), "Viessmann (1)");
  // A device id that isn't among the options gives the same "-" as a request with no device.
  EXPECT_EQ(portalServiceRequestDeviceLabel(DeviceId::require("d-9"), options), "-");
  EXPECT_EQ(portalServiceRequestDeviceLabel(std::nullopt, options), "-");
}

}  // namespace
}  // namespace talvaris::customer_portal
