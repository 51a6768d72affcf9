// The service-request screens headless over scripted sources: the page's list phases, segments, search
// and capability-gated actions; the create form (one form per click, historical assignments, due date,
// unavailable saves that reload the list first); the cancel dialog with its context guard; and the
// details page's states and labels.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/service_requests/logic/service_request_list_controller.h"
#include "src/modules/service_requests/testing/service_requests_screen_sources.h"
#include "src/modules/service_requests/ui/service_request_details_page.h"
#include "src/modules/service_requests/ui/service_request_form_dialog.h"
#include "src/modules/service_requests/ui/service_requests_page.h"
#include "src/testing/screen_state_matrix.h"

namespace talvaris::service_requests {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::makeServiceRequest;

// One request per assignment shape: r-1 has a customer and a device, r-2 only a customer, r-3 only
// a device, r-4 neither. The segment tests rest on this: "customers" holds r-1 and r-2, "owned"
// holds r-3 and "internal" holds r-4.
std::vector<ServiceRequestReadModel> demoRequests() {
  std::vector<ServiceRequestReadModel> list{
      makeServiceRequest("r-1", "org-1", "c-1", "d-1"), makeServiceRequest("r-2", "org-1", "c-2"),
      makeServiceRequest("r-3", "org-1", std::nullopt, "d-2"), makeServiceRequest("r-4", "org-1")};
  list[0].title = "Wyciek z kotła";
  list[1].title = "Przegląd roczny";
  list[2].title = "Hałas kompresora";
  list[3].title = "Porządek w magazynie";
  // The one finished request. Its row keeps a cancel button that is disabled, which the capability
  // and state tests look for.
  list[3].status = ServiceRequestStatus::completed;
  return list;
}

PlatformContext workspace(const std::string& org, const std::string& role) {
  return talvaris::testing::OrganizationContextTestWorld::context(talvaris::testing::testOrganization(org),
                                                                  role);
}

// The page under test inside a real app shell. The scripted sources are a base class, so they
// exist before the tester asks for their overrides and outlive it on destruction. The home builder
// captures `this`, so an instance must stay at its address; code that hands one around does so
// through a unique_ptr.
struct ScreensApp : testing::ServiceRequestScreenSources {
  explicit ScreensApp(std::function<WidgetPtr()> page, std::set<std::string> memberKeys = {},
                      std::string role = "owner", bool loadReference = true,
                      const std::function<void(ScreensApp&)>& arrange = {})
      : tester(makeOptions()) {
    // Two organizations with different rows let a test tell whose list is on screen after a
    // context change. An organization without an entry, such as org-empty, shows the empty state.
    store->requests["org-1"] = demoRequests();
    store->requests["org-2"] = {makeServiceRequest("s-1", "org-2")};
    reference->data = loadReference ? testing::serviceRequestDemoReferenceData()
                                    : ServiceRequestFormReferenceData::notGranted();
    // With the default empty key set an owner still gets the create, edit and cancel actions; the
    // keys decide for a test that passes the role "member".
    tester.container().read(keys.notifier())->setState(std::move(memberKeys));
    tester.container().read(context.notifier())->setState(workspace("org-1", role));
    // Runs after the default data is set and before the first frame, so it can replace that data
    // or make the very first read fail. Steps a test runs after construction meet a page that has
    // already loaded.
    if (arrange) arrange(*this);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, page](BuildContext& c) -> WidgetPtr {
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = page()});
        }}));
    tester.pumpAndSettle();
  }
  // Runs while the tester is being initialized, so it may use the base class but not the members
  // below. The Polish locale is what the expected texts rely on, and at this width the table needs
  // no scroll bar.
  kit::ui::WidgetTester::Options makeOptions() {
    return {.surfaceSize = {1400, 900}, .locale = "pl", .overrides = overrides()};
  }
  // Switches the active context as the running app would see it and lets the page react. nullopt
  // means no active context at all.
  void setContext(std::optional<PlatformContext> next) {
    tester.container().read(context.notifier())->setState(std::move(next));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  bool showsKey(const std::string& key) { return tester.exists(find::byKey(key)); }
  // Settles after the tap, so whatever the tap started has run as far as the sources let it. Tests
  // that look at a single frame in between tap through the tester and call pump() themselves.
  bool tapKey(const std::string& key) {
    const bool tapped = tester.tap(find::byKey(key));
    tester.pumpAndSettle();
    return tapped;
  }
  // Counts reads of org-1's list only. Tests compare it with a value taken earlier, because the
  // page's first load already counts.
  std::size_t listReads() {
    return std::count(store->calls.begin(), store->calls.end(), std::string("list:org-1"));
  }
  // Fills the title, description and priority of a new form and leaves the due date and assignment
  // alone. The dropdown is looked up under its "none" key, so this is for a form without a chosen
  // priority. A failed ASSERT here leaves only this helper; the calling test goes on.
  void fillForm(const std::string& title, const std::string& priority = "Wysoki") {
    tester.enterText(find::byKey("service-request-title"), title);
    tester.enterText(find::byKey("service-request-description"), "Opis usterki");
    ASSERT_TRUE(material::selectDropdownItem(tester, find::byKey("service-request-priority-none"), priority));
    tester.pumpAndSettle();
  }

  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
};

// Returns a factory rather than a widget, because the app's home builder calls it on each build.
// The scope is captured by value since those calls come after this function has returned.
std::function<WidgetPtr()> listPage(std::string scope = "all") {
  return [scope] { return make<ServiceRequestsPage>(scope); };
}

// Each case starts from a loaded page and moves it to one phase, then looks for that phase's key
// and, where one is given, its text. A null text skips the second check.
TEST(ServiceRequestsPage, TheListAreaShowsEachPhaseOfTheList) {
  struct Case {
    const char* name;
    std::function<void(ScreensApp&)> arrange;
    const char* key;
    const char* text;
  };
  const std::vector<Case> cases{
      {"requests", [](ScreensApp&) {}, "service-request-table-horizontal-scroll", "Wyciek z kotła"},
      {"no requests", [](ScreensApp& a) { a.setContext(workspace("org-empty", "owner")); },
       "service-requests-empty", "Brak zgłoszeń serwisowych"},
      {"failure",
       [](ScreensApp& a) {
         // The list has already loaded once, so the flag alone changes nothing on screen. The
         // invalidation starts the new read that fails.
         a.store->fail = true;
         a.tester.container().invalidate(serviceRequestListProvider);
         a.tester.pumpAndSettle();
       },
       "service-requests-failure", "Nie udało się wczytać zgłoszeń."},
      {"loading",
       [](ScreensApp& a) {
         // A held read stays pending while the frames settle, which keeps the page in its loading
         // phase until releaseAll.
         a.store->hold = true;
         a.tester.container().invalidate(serviceRequestListProvider);
         a.tester.pumpAndSettle();
       },
       "service-requests-loading", nullptr},
      {"no context", [](ScreensApp& a) { a.setContext(std::nullopt); }, "service-requests-access-denied",
       "Nie masz dostępu do zgłoszeń tej organizacji."},
  };
  for (const Case& c : cases) {
    ScreensApp app(listPage());
    c.arrange(app);
    EXPECT_TRUE(app.showsKey(c.key)) << c.name;
    if (c.text) {
      EXPECT_TRUE(app.shows(c.text)) << c.name;
    }
    // Lets the read held by the loading case finish while the app and its container still exist.
    app.store->releaseAll();
  }
}

TEST(ServiceRequestsPage, ATableWiderThanTheWindowShowsItsScrollBar) {
  struct Case {
    const char* name;
    double windowWidth;
    bool bar;
  };
  for (const Case& c : {Case{"wide window", 1400, false}, Case{"narrow window", 520, true}}) {
    SCOPED_TRACE(c.name);
    ScreensApp app(listPage());
    // The app is first laid out at its default width of 1400, so the narrow case also covers a
    // window that shrinks while the table is shown.
    app.tester.setSurfaceSize({c.windowWidth, 900});
    app.tester.pumpAndSettle();
    // Without a table there would be no scroll bar either, and the wide case would pass for the
    // wrong reason.
    ASSERT_TRUE(app.shows("Wyciek z kotła"));
    EXPECT_EQ(app.tester.exists(find::semanticsId("scrollbar-thumb")), c.bar);
    app.store->releaseAll();
  }
}

TEST(ServiceRequestsPage, RetryAfterAFailureLoadsTheList) {
  ScreensApp app(listPage());
  app.store->fail = true;
  app.tester.container().invalidate(serviceRequestListProvider);
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.showsKey("service-requests-failure"));
  // Cleared before the tap, because the retry reads at once and would otherwise fail again.
  app.store->fail = false;
  app.tester.tap(find::text("Spróbuj ponownie"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Wyciek z kotła"));
}

// The scope picks the starting segment. A scope the page does not know, such as "foo", behaves
// like "all" and shows rows from each segment.
TEST(ServiceRequestsPage, TheScopeSelectsTheSegmentAndCellsFollowTheVariant) {
  struct Case {
    const char* scope;
    std::vector<std::string> shown, hidden;
  };
  const std::vector<Case> cases{
      {"owned", {"Hałas kompresora"}, {"Wyciek z kotła", "Porządek w magazynie"}},
      {"customers", {"Wyciek z kotła", "Przegląd roczny"}, {"Hałas kompresora", "Porządek w magazynie"}},
      {"internal", {"Porządek w magazynie"}, {"Wyciek z kotła"}},
      {"foo", {"Wyciek z kotła", "Hałas kompresora", "Porządek w magazynie"}, {}},
  };
  for (const Case& c : cases) {
    ScreensApp app(listPage(c.scope));
    for (const auto& t : c.shown) EXPECT_TRUE(app.shows(t)) << c.scope << " " << t;
    for (const auto& t : c.hidden) EXPECT_FALSE(app.shows(t)) << c.scope << " " << t;
  }
  // The four assignment shapes are all in the default segment, so one page covers the labels for
  // named customers and devices as well as those for rows that lack one or both. "Zakończone" can
  // only come from r-4, the completed request.
  ScreensApp app(listPage());
  for (const char* cell :
       {"Mleczarnia Łowicz", "Viessmann Vitodens 200-W (7712345)", "Ciepłownia Gdańsk", "Bez urządzenia",
        "Firma", "Kompresor Atlas Copco GA 30 (AC-3011)", "Wewnętrzne", "Zakończone", "Normalny"})
    EXPECT_TRUE(app.shows(cell)) << cell;
}

TEST(ServiceRequestsPage, CustomerLabelsAreSearchedOnlyWhileTheyAreLoaded) {
  {
    ScreensApp app(listPage());
    // The word is in no title. It finds r-1 through the label of customer c-1, "Mleczarnia
    // Łowicz", which also shows that the case of the letters does not matter.
    app.tester.enterText(find::byKey("service-requests-search"), "mleczarnia");
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.shows("Wyciek z kotła"));
    EXPECT_FALSE(app.shows("Przegląd roczny"));
  }
  {
    // The same word without reference data: rows carry a placeholder instead of the customer's
    // name, so nothing matches. The page must then say that the search found nothing, not that the
    // organization has no requests.
    ScreensApp app(listPage(), {}, "owner", /*loadReference=*/false);
    EXPECT_TRUE(app.shows("Klient (brak etykiety)"));
    app.tester.enterText(find::byKey("service-requests-search"), "mleczarnia");
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.showsKey("service-requests-search-empty"));
    EXPECT_TRUE(app.shows("Brak wyników wyszukiwania."));
    EXPECT_FALSE(app.shows("Brak zgłoszeń serwisowych"));
  }
}

TEST(ServiceRequestsPage, EachStateShowsAndOffersWhatItsRulesSay) {
  using State = talvaris::testing::ScreenState<ScreensApp>;
  // Builds a step for the matrix that types a search and settles. The text is captured by value
  // because the step runs long after this call returns.
  auto search = [](const std::string& text) {
    return [text](ScreensApp& a) {
      a.tester.enterText(find::byKey("service-requests-search"), text);
      a.tester.pumpAndSettle();
    };
  };
  // Expects the caller to have set hold or fail on the store first, since the read started here is
  // the one that must wait or fail.
  auto reloadList = [](ScreensApp& a) {
    a.tester.container().invalidate(serviceRequestListProvider);
    a.tester.pumpAndSettle();
  };
  // Row actions exist only where rows do: loading, failed and empty must show no cancel button for
  // r-1. In the loaded state r-4 differs from that, as its button is present but disabled.
  const std::vector<State> states{
      {.state = "loading",
       .enter =
           [reloadList](ScreensApp& a) {
             a.store->hold = true;
             reloadList(a);
           },
       .shows = {.notTexts = {"Wyciek z kotła"},
                 .enabled = {"service-requests-loading"},
                 .absent = {"service-request-cancel-r-1"}},
       .check = [](ScreensApp& a) { a.store->releaseAll(); }},
      {.state = "failed",
       .enter =
           [reloadList](ScreensApp& a) {
             a.store->fail = true;
             reloadList(a);
           },
       .shows = {.texts = {"Nie udało się wczytać zgłoszeń."}, .absent = {"service-request-cancel-r-1"}}},
      {.state = "empty",
       .enter = [](ScreensApp& a) { a.setContext(workspace("org-empty", "owner")); },
       .shows = {.texts = {"Brak zgłoszeń serwisowych"}, .absent = {"service-request-cancel-r-1"}}},
      {.state = "loaded",
       .enter = [](ScreensApp&) {},
       .shows = {.texts = {"Wyciek z kotła", "Porządek w magazynie"},
                 .enabled = {"service-request-cancel-r-1", "service-request-edit-r-1"},
                 .disabled = {"service-request-cancel-r-4"}},
       .then = {{.action = "a search by title",
                 .act = search("kotła"),
                 .shows = {.texts = {"Wyciek z kotła"}, .notTexts = {"Przegląd roczny"}}},
                {.action = "a search that matches nothing",
                 .act = search("zzz"),
                 .shows = {.texts = {"Brak wyników wyszukiwania."},
                           .notTexts = {"Brak zgłoszeń serwisowych", "Wyciek z kotła"}}}}},
      {.state = "loaded while the customers and devices still load",
       .enter =
           [](ScreensApp& a) {
             // Only the customers and devices are held back. The requests must still be listed and
             // searchable by title, so a slow reference source does not block the page.
             a.reference->hold = true;
             a.tester.container().invalidate(serviceRequestFormReferenceDataProvider);
             a.tester.pumpAndSettle();
           },
       .shows = {.texts = {"Wyciek z kotła"}},
       .then = {{.action = "a search typed before they arrive",
                 .act = search("kotła"),
                 .shows = {.texts = {"Wyciek z kotła"}, .notTexts = {"Przegląd roczny", "Hałas kompresora"}}},
                {.action = "they arrive and the search finds a customer",
                 .act =
                     [search](ScreensApp& a) {
                       // The labels have to arrive before the search is typed, because
                       // "mleczarnia" matches r-1 only through its customer's name.
                       a.reference->releaseAll();
                       a.tester.pumpAndSettle();
                       search("mleczarnia")(a);
                     },
                 .shows = {.texts = {"Wyciek z kotła"}, .notTexts = {"Przegląd roczny"}}}}},
  };
  talvaris::testing::runScreenStateMatrix<ScreensApp>(
      "ServiceRequestsPage", states, [] { return std::make_unique<ScreensApp>(listPage()); });
}

// Managing and cancelling are separate capabilities: "manage" brings create and edit but no
// cancel, and "cancel" brings neither of the others. Details are offered in all three cases. An
// action the member lacks is absent, not disabled.
TEST(ServiceRequestsPage, ActionsFollowTheMembersCapabilities) {
  struct Case {
    const char* name;
    std::set<std::string> keys;
    bool create, edit, cancel;
  };
  const std::vector<Case> cases{
      {"view only", {"service_requests.view"}, false, false, false},
      {"manage", {"service_requests.view", "service_requests.manage"}, true, true, false},
      {"cancel", {"service_requests.view", "service_requests.cancel"}, false, false, true},
  };
  for (const Case& c : cases) {
    ScreensApp app(listPage(), c.keys, "member");
    EXPECT_TRUE(app.showsKey("service-request-details-r-1")) << c.name;
    EXPECT_EQ(app.shows("Nowe zgłoszenie"), c.create) << c.name;
    EXPECT_EQ(app.showsKey("service-request-edit-r-1"), c.edit) << c.name;
    EXPECT_EQ(app.showsKey("service-request-cancel-r-1"), c.cancel) << c.name;
  }
  ScreensApp owner(listPage());
  EXPECT_TRUE(owner.tester.isEnabled(find::byKey("service-request-cancel-r-1")));
  EXPECT_FALSE(owner.tester.isEnabled(find::byKey("service-request-cancel-r-4")));  // completed
  owner.tapKey("service-request-details-r-2");
  // Comparing the whole log also shows that one tap navigates exactly once.
  EXPECT_EQ(*owner.navigated, (std::vector<std::string>{"/service-requests/r-2"}));
}

// Opening the form waits for the reference data, and both halves act during that wait. A second
// click must not queue a second form, and a context change must drop the pending one.
TEST(ServiceRequestsPage, TwoQuickClicksOnNewOpenOneFormAndAContextChangeOpensNone) {
  ScreensApp app(listPage());
  app.tester.container().invalidate(serviceRequestFormReferenceDataProvider);
  // Keeps the reference data pending. If it were loaded, the form would open at once and leave no
  // moment for a second click.
  app.reference->hold = true;
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Nowe zgłoszenie"));
  app.tester.pump();
  EXPECT_TRUE(app.showsKey("service-request-form-reference-loading"));
  app.tester.tap(find::text("Nowe zgłoszenie"));
  app.tester.pump();
  app.reference->releaseAll();
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.tester.count(find::byType<ServiceRequestFormDialog>()), 1u);
  EXPECT_FALSE(app.showsKey("service-request-form-reference-loading"));

  ScreensApp other(listPage());
  other.tester.container().invalidate(serviceRequestFormReferenceDataProvider);
  other.reference->hold = true;
  other.tester.pumpAndSettle();
  other.tester.tap(find::text("Nowe zgłoszenie"));
  other.tester.pump();
  // The click was made for org-1. When its data arrives org-2 is active, so a form opened now
  // would belong to the wrong organization.
  other.setContext(workspace("org-2", "owner"));
  other.reference->releaseAll();
  other.tester.pumpAndSettle();
  EXPECT_FALSE(other.tester.exists(find::byType<ServiceRequestFormDialog>()));
}

TEST(ServiceRequestsPage, ACreateHandsTheFieldsOnceAndASuccessReloadsTheList) {
  ScreensApp app(listPage());
  app.tester.tap(find::text("Nowe zgłoszenie"));
  app.tester.pumpAndSettle();
  // The form starts in the internal mode and the test does not change it, which is why the command
  // below carries neither a customer nor a device.
  ASSERT_TRUE(app.showsKey("service-request-mode-internal"));
  app.fillForm("Nowa usterka");
  app.tester.enterText(find::byKey("service-request-due-date"), "2025-06-30");
  // Taken with the form already open, so the difference at the end counts only reads caused by the
  // save.
  const std::size_t before = app.listReads();
  // Holds the write open, so the form can be looked at while the save is running.
  app.writer->hold = true;
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pump();
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("service-request-save")));  // one write at a time
  ASSERT_EQ(app.writer->creates.size(), 1u);
  const CreateServiceRequestCommand& sent = app.writer->creates[0];
  EXPECT_EQ(sent.organizationId, "org-1");
  EXPECT_EQ(sent.title, "Nowa usterka");
  EXPECT_EQ(sent.priority, ServiceRequestPriority::high);
  EXPECT_FALSE(sent.customerId);
  EXPECT_FALSE(sent.deviceId);
  EXPECT_EQ(formatServiceRequestDueDate(sent.dueDate), "2025-06-30");
  app.writer->releaseFirst();
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::byType<ServiceRequestFormDialog>()));
  // Exactly one more read: the success reloads the list, and does so once.
  EXPECT_EQ(app.listReads(), before + 1);
}

// After an unavailable write the order is fixed: reload the list, wait for it, and only then show
// the error and enable the save again. Holding the list makes the middle step visible.
TEST(ServiceRequestsPage, AnUnavailableCreateReloadsTheListBeforeTheFormOffersAnotherAttempt) {
  ScreensApp app(listPage());
  app.tester.tap(find::text("Nowe zgłoszenie"));
  app.tester.pumpAndSettle();
  app.fillForm("Nowa usterka");
  app.writer->next = ServiceRequestWriteFailure{WriteOutcome::unavailable};
  // Set after the page has loaded, so the read that waits here is the reload caused by the failed
  // save.
  app.store->hold = true;
  const std::size_t before = app.listReads();
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pumpAndSettle();
  // The reload has been asked for but not answered. Until it is, the form shows no error and takes
  // no second save.
  EXPECT_EQ(app.listReads(), before + 1);
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("service-request-save")));  // still waiting for the list
  EXPECT_FALSE(app.showsKey("service-request-submit-error"));
  app.store->releaseAll();
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Zapisywanie jest teraz niedostępne. Spróbuj ponownie."));
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("service-request-save")));
  // The form does not repeat the write by itself; another attempt needs another click.
  EXPECT_EQ(app.writer->creates.size(), 1u);

  // Other failures answer at once without a reload.
  app.writer->next = ServiceRequestWriteFailure{WriteOutcome::conflict};
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.listReads(), before + 1);
  EXPECT_TRUE(app.showsKey("service-request-submit-error"));
}

// Follows one dialog through a failed write and a context change. A conflict leaves it open with a
// message, while a change of organization closes it, since its request belongs to the context that
// was left.
TEST(ServiceRequestsPage, TheCancelDialogConfirmsOnceShowsTheOutcomeAndClosesWithTheContext) {
  ScreensApp app(listPage());
  app.tapKey("service-request-cancel-r-1");
  EXPECT_EQ(app.tester.count(find::byKey("service-request-cancel-confirm")), 1u);
  EXPECT_TRUE(app.shows("Anuluj zgłoszenie"));

  app.writer->next = ServiceRequestWriteFailure{WriteOutcome::conflict};
  app.writer->hold = true;
  app.tester.tap(find::byKey("service-request-cancel-confirm"));
  app.tester.pump();
  // While the write is pending the button is disabled, so a second click cannot send a second
  // cancel.
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("service-request-cancel-confirm")));
  app.writer->releaseFirst();
  app.tester.pumpAndSettle();
  // The full log holds a single entry, so the conflict was not retried and no other write was
  // sent.
  EXPECT_EQ(app.writer->calls, (std::vector<std::string>{"cancel:r-1"}));
  EXPECT_TRUE(app.shows("Zgłoszenie zostało w międzyczasie zmienione. Odśwież dane i spróbuj ponownie."));

  app.setContext(workspace("org-2", "owner"));
  EXPECT_FALSE(app.showsKey("service-request-cancel-confirm"));
  // Shows that the page went on to org-2's own list and did not just lose the dialog.
  EXPECT_TRUE(app.shows("Zgłoszenie s-1"));
}

// No failure is scripted here, so the write succeeds and the dialog closes by itself.
TEST(ServiceRequestsPage, ASuccessfulCancelClosesTheDialog) {
  ScreensApp app(listPage());
  app.tapKey("service-request-cancel-r-2");
  app.tapKey("service-request-cancel-confirm");
  EXPECT_FALSE(app.showsKey("service-request-cancel-confirm"));
  EXPECT_EQ(app.writer->calls, (std::vector<std::string>{"cancel:r-2"}));
}

// Opens the form dialog directly, without the list page, and records how it closed. `sources` must
// stay declared before `tester`: the tester's initializer reads the overrides from it, and members
// are destroyed in reverse order.
struct FormApp {
  explicit FormApp(ServiceRequestFormDialogOptions options) : tester(makeOptions()) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, options](BuildContext& c) -> WidgetPtr {
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::SizedBox>(10, 10)});
        }}));
    // The first pump has run the home builder, so `home` is set by now. The wait for the dialog is
    // spawned and not awaited, because it ends only when a test closes the dialog.
    kit::spawn(await(this, material::showDialog<bool>(*home, [options](BuildContext&) -> WidgetPtr {
                       return make<ServiceRequestFormDialog>(options);
                     })));
    tester.pumpAndSettle();
  }
  // A static coroutine that takes its object and the future as parameters, so both are kept in its
  // frame across the suspension. It writes back into the FormApp, which has to be alive when the
  // dialog closes.
  static kit::Future<void> await(FormApp* self, kit::Future<std::optional<bool>> shown) {
    self->result = co_await std::move(shown);
    self->closed = true;
  }
  kit::ui::WidgetTester::Options makeOptions() {
    return {.surfaceSize = {1200, 1000}, .locale = "pl", .overrides = sources.overrides()};
  }
  testing::ServiceRequestScreenSources sources;
  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
  // What the dialog returned: true after a save, empty when it closed without a value. It is empty
  // while the dialog is open too, so read it together with `closed`.
  std::optional<bool> result;
  bool closed = false;
};

// The customer and device of this request are not among the options offered. The form must show
// them as a historical assignment, offer no choice of mode and send the same ids back, so that
// saving an old request does not strip its links.
TEST(ServiceRequestFormDialog, AHistoricalAssignmentIsShownAndSentBackUnchanged) {
  ServiceRequestReadModel request = makeServiceRequest("r-9", "org-1", "c-404", "d-404");
  request.title = "Stare zgłoszenie";
  request.priority = ServiceRequestPriority::low;
  // A date without a time of day, so the value that comes back can be compared exactly.
  request.dueDate = kit::DateTime::local(2025, 5, 1);
  // Declared before the app because the submit callback holds a reference to it.
  std::vector<ServiceRequestEditableFields> sent;
  FormApp app(ServiceRequestFormDialogOptions{.initialRequest = request,
                                              .referenceData = testing::serviceRequestDemoReferenceData(),
                                              .submit = [&sent](ServiceRequestEditableFields f) {
                                                sent.push_back(f);
                                                return kit::Future<WriteOutcome>::ready(WriteOutcome::stored);
                                              }});
  EXPECT_TRUE(app.tester.exists(find::byKey("service-request-historical-assignment")));
  EXPECT_FALSE(app.tester.exists(find::byKey("service-request-mode-customerDevice")));
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pumpAndSettle();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].customerId, std::optional<std::string>("c-404"));
  EXPECT_EQ(sent[0].deviceId, std::optional<std::string>("d-404"));
  EXPECT_EQ(sent[0].dueDate, request.dueDate);
  EXPECT_EQ(sent[0].priority, ServiceRequestPriority::low);
  EXPECT_TRUE(app.closed);
  EXPECT_EQ(app.result, std::optional<bool>(true));
}

// First a date that fails the form's own check, then a submit callback that throws. The first must
// not reach the callback; the second must end as an ordinary unavailable answer with the form
// still usable.
TEST(ServiceRequestFormDialog, AnInvalidDueDateBlocksTheSaveAndAThrowingCallbackShowsUnavailable) {
  int calls = 0;
  FormApp app(ServiceRequestFormDialogOptions{
      .referenceData = testing::serviceRequestDemoReferenceData(),
      .submit = [&calls](ServiceRequestEditableFields) -> kit::Future<WriteOutcome> {
        ++calls;
        // The lambda is not a coroutine, so this leaves the call itself before any future exists.
        // The form has to cover that as well as a future that fails.
        throw std::runtime_error("lost");
      }});
  app.tester.enterText(find::byKey("service-request-title"), "Usterka");
  app.tester.enterText(find::byKey("service-request-description"), "Opis");
  ASSERT_TRUE(
      material::selectDropdownItem(app.tester, find::byKey("service-request-priority-none"), "Krytyczny"));
  // Right shape but no such day: February 2025 ends on the 28th. The other required fields are
  // filled, so the date alone blocks the save.
  app.tester.enterText(find::byKey("service-request-due-date"), "2025-02-30");
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(app.tester.exists(find::text("Podaj poprawną datę w formacie RRRR-MM-DD")));

  // An empty due date is valid, so this save goes through to the callback.
  app.tester.enterText(find::byKey("service-request-due-date"), "");
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(app.tester.exists(find::text("Zapisywanie jest teraz niedostępne. Spróbuj ponownie.")));
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("service-request-save")));
  EXPECT_FALSE(app.closed);
}

TEST(ServiceRequestFormDialog, ARequestForOneCustomerStartsInItsGeneralModeOrSaysItIsUnavailable) {
  // The customer is known, but one of the two kinds of reference data is not granted. The form
  // still opens in the customer's general mode and says that some assignment types are
  // unavailable.
  FormApp known(ServiceRequestFormDialogOptions{
      .initialCustomerId = CustomerId::require("c-2"),
      .referenceData = ServiceRequestFormReferenceData(
          ServiceRequestReferenceDataState::loaded, ServiceRequestReferenceDataState::notGranted,
          {testing::customerOption("c-2", "Ciepłownia Gdańsk")})});
  EXPECT_TRUE(known.tester.exists(find::byKey("service-request-mode-customerGeneral")));
  EXPECT_TRUE(known.tester.exists(find::byKey("service-request-customer-c-2")));
  EXPECT_TRUE(known.tester.exists(find::text("Niektóre typy przypisania są obecnie niedostępne.")));

  // Customer c-9 is not in the reference data. There is nothing to save for it, so the dialog
  // offers only a button that closes it.
  FormApp missing(
      ServiceRequestFormDialogOptions{.initialCustomerId = CustomerId::require("c-9"),
                                      .referenceData = testing::serviceRequestDemoReferenceData()});
  EXPECT_FALSE(missing.tester.exists(find::byKey("service-request-save")));
  missing.tester.tap(find::byType<material::TextButton>());
  missing.tester.pumpAndSettle();
  EXPECT_TRUE(missing.closed);
  // Tests that the optional is empty, not that it holds false: closing this dialog returns no
  // value.
  EXPECT_FALSE(missing.result);
}

// For contexts that do have a fingerprint, as the ones from workspace() do, because the result is
// dereferenced directly.
ActiveOrganizationContextFingerprint fingerprintOf(const PlatformContext& context) {
  return *ActiveOrganizationContextFingerprint::tryFrom(&context);
}

// A missing request and an unusable id end in the same state, so the page does not tell them
// apart. The id is trimmed on the way in: " r-1\t" finds r-1, while " " leaves no id at all.
TEST(ServiceRequestDetailsPage, StatesAndLabelsOfOneRequest) {
  struct Case {
    const char* name;
    std::string id;
    std::function<void(ScreensApp&)> arrange;
    const char* key;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases{
      {"ready",
       "r-1",
       [](ScreensApp&) {},
       "service-request-details-ready",
       {"Wyciek z kotła", "Mleczarnia Łowicz", "Viessmann Vitodens 200-W (7712345)", "Nowe", "Normalny"}},
      {"missing", "r-404", [](ScreensApp&) {}, "service-request-details-not-found-or-denied", {}},
      {"padded id", " r-1\t", [](ScreensApp&) {}, "service-request-details-ready", {"Wyciek z kotła"}},
      {"blank id", " ", [](ScreensApp&) {}, "service-request-details-not-found-or-denied", {}},
      {"failure", "r-1", [](ScreensApp& a) { a.store->fail = true; }, "service-request-details-failure", {}},
      {"labels without reference data",
       "r-2",
       [](ScreensApp& a) { a.reference->data = ServiceRequestFormReferenceData::notGranted(); },
       "service-request-details-ready",
       {"Klient powiązany — integracja Customers niedostępna", "Nie przypisano"}},
  };
  for (const Case& c : cases) {
    // Built from a separate but equal context, so the page has to match the active one by value.
    const ActiveOrganizationContextFingerprint fp = fingerprintOf(workspace("org-1", "owner"));
    const std::optional<ServiceRequestId> id = ServiceRequestId::from(c.id);  // as the route reads it
    // The arrange step goes through the constructor because the page reads on its first build; a
    // failure set afterwards would come too late.
    ScreensApp app([fp, id] { return make<ServiceRequestDetailsPage>(id, fp); }, {}, "owner", true,
                   c.arrange);
    EXPECT_TRUE(app.showsKey(c.key)) << c.name;
    for (const auto& t : c.texts) EXPECT_TRUE(app.shows(t)) << c.name << ": " << t;
  }
}

TEST(ServiceRequestDetailsPage, ItsLocationKeepsTheIdOneSegment) {
  EXPECT_EQ(serviceRequestDetailsLocation(ServiceRequestId::require("r-1")), "/service-requests/r-1");
  // Reserved characters are percent-encoded: "/" becomes %2F, the space %20 and "?" %3F. A raw
  // slash would split the id into two path segments, and a raw question mark would start a query.
  EXPECT_EQ(serviceRequestDetailsLocation(ServiceRequestId::require("a/b c?d")),
            "/service-requests/a%2Fb%20c%3Fd");
}

TEST(ServiceRequestDetailsPage, AnotherContextHidesTheRequestWithoutReadingIt) {
  const ActiveOrganizationContextFingerprint fp = fingerprintOf(workspace("org-1", "owner"));
  ScreensApp app([fp] { return make<ServiceRequestDetailsPage>(ServiceRequestId::from("r-1"), fp); });
  // The request must have been on screen first, or the checks that it is gone would prove nothing.
  ASSERT_TRUE(app.showsKey("service-request-details-ready"));
  app.setContext(workspace("org-2", "owner"));
  EXPECT_FALSE(app.showsKey("service-request-details-ready"));
  EXPECT_FALSE(app.shows("Wyciek z kotła"));
  // The context change has already settled, so this is the baseline: settling once more must not
  // add a call to the store.
  const auto reads = app.store->calls.size();
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.store->calls.size(), reads);
}

}  // namespace
}  // namespace talvaris::service_requests
