// Offscreen screenshots of the customer cases page, a case's detail page with its thread and files, and
// the create dialog, in the light and the dark theme (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/modules/customer_cases/testing/customer_case_fakes.h"
#include "src/modules/customer_cases/ui/customer_case_create_dialog.h"
#include "src/modules/customer_cases/ui/customer_case_detail_page.h"
#include "src/modules/customer_cases/ui/customer_cases_page.h"
#include "src/modules/customer_cases/ui/customer_cases_section.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::customer_cases {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::caseJson;
using testing::caseUuid;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders three screens over fake case sources in both themes and saves each as a picture. The
// demo cases fill the list, and the second of them, extended with a quantity, two messages and two
// files, fills the detail page. The test gives render() a page builder, the texts that must be
// visible and, for the detail page and the dialog, a callback that opens them above the list. Each
// render() call builds its own fakes and host, so no state passes from one picture to the next.
kit::Json withText(kit::Json object, const char* key, const char* value) {
  // The builder starts from the given object, so every field except the named one is carried over.
  kit::JsonObjectBuilder b(object);
  b.set(key, value);
  return b.build();
}

// Four cases that differ in kind and state, so the list shows varied subtitles. Case n sits at
// index n - 1: index 1 holds case 2, the order whose detail page is pictured.
std::vector<kit::Json> demoCases() {
  return {withText(withText(caseJson(1), "subject", "Wycena przeglądu chłodni"), "number", "SPR-00001"),
          withText(withText(caseJson(2, "order", "accepted"), "subject", "Zamówienie filtrów do centrali"),
                   "number", "SPR-00002"),
          withText(withText(caseJson(3, "complaint", "under_review"), "subject",
                            "Przeciek po modernizacji kotłowni"),
                   "number", "SPR-00003"),
          withText(withText(caseJson(4, "inquiry", "closed"), "subject", "Termin przeglądu kotłów"), "number",
                   "SPR-00004")};
}

class CustomerCasesScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Sets up the fakes first, then the host, then waits for the list before handing over to
  // grabSettled. Without openDialog the picture is of the page itself.
  static kit::qt::testing::Picture render(
      bool dark, const std::vector<kit::ui::Finder>& shows,
      const std::function<WidgetPtr(const ScopeRecord&)>& page,
      const std::function<void(BuildContext&, const ScopeRecord&)>& openDialog = {}) {
    // Declared before the host, so the fakes outlive it: locals are destroyed in reverse order.
    testing::CaseTestSources sources;
    // The second argument gives the page a next cursor, which the section needs to offer its
    // button for more cases; the first picture looks for that button.
    sources.cases->defaultList = testing::casePageOf(demoCases(), caseUuid(4));
    kit::Json order = demoCases()[1];
    kit::JsonObjectBuilder withQuantity(order);
    withQuantity.set("quantity", "12");
    withQuantity.set("unit", "szt.");
    // One message from the customer and one from the organization, so both sides of the thread are
    // in the picture.
    sources.cases->defaultDetail =
        testing::caseDetailOf(withQuantity.build(), true, true,
                              {kit::Json{{"messageId", caseUuid(301)},
                                         {"body", "Prosimy o dostawę do końca miesiąca."},
                                         {"authorKind", "customer"},
                                         {"createdAt", "2026-11-10T09:30:00Z"}},
                               kit::Json{{"messageId", caseUuid(302)},
                                         {"body", "Potwierdzamy, filtry wyślemy w przyszłym tygodniu."},
                                         {"authorKind", "organization"},
                                         {"createdAt", "2026-11-11T08:00:00Z"}}});
    // Both files are attached to case 2, the same case the detail callback opens.
    CasePage<CaseDocument> files;
    files.items.push_back(
        CaseDocument::fromJson(testing::caseDocumentJson(1, caseUuid(2), true, "oferta-filtry.pdf")));
    files.items.push_back(
        CaseDocument::fromJson(testing::caseDocumentJson(2, caseUuid(2), false, "zdjecie-centrali.jpg")));
    sources.documents->defaultPage = files;
    std::vector<kit::Override> overrides = sources.overrides();
    overrides.push_back(customerCaseConversionAvailableProvider.overrideWithValue(true));
    // The saver completes at once and writes nothing, so the test needs no file dialog or disk
    // access for case files.
    overrides.push_back(caseFileSaverProvider.overrideWithValue(
        CaseFileSaver([](std::string, std::string) { return kit::Future<void>::ready(); })));
    talvaris::testing::ScreenshotHost app("customer cases", {1200, 900}, std::move(overrides));
    // Filled through its address by the themed app. It is passed on by value below, so it must be
    // set before grabSettled is called; the wait for a painted frame sees to that.
    BuildContext* home = nullptr;
    // Taken from the host's own container, because the section compares it with the live record
    // and would show the stale text for any other.
    const ScopeRecord scope{.epoch = 0,
                            .snapshot = app.container().read(activeOrganizationContextSnapshotProvider)};
    app.setRootWidget(talvaris::testing::themedApp(
        dark, [page, scope] { return page(scope); }, &home));
    app.show();
    // A painted frame alone could still be the spinner or an empty window; the recorded call shows
    // that the list was really asked for.
    const auto shown = [&app, &sources] {
      return app.hasPaintedFrame() && !sources.cases->listCalls.empty();
    };
    kit::qt::testing::runUntil(shown);
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(400)}, home,
                                          openDialog, scope);
  }
};

// Six pictures in total: three screens for each of the two themes, with the theme in the file name
// so that none overwrites another.
TEST_F(CustomerCasesScreenshots, ThePageTheDetailAndTheCreateDialogInBothThemes) {
  for (bool dark : {false, true}) {
    // Names the theme in every failure reported from this pass of the loop.
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    // The page takes no scope argument, so the one offered is ignored. The first text is the card
    // title the section joins from number and subject.
    const kit::qt::testing::Picture page = render(
        dark, {find::text("SPR-00003 · Przeciek po modernizacji kotłowni"), find::text("Pokaż kolejne")},
        [](const ScopeRecord&) { return make<CustomerCasesPage>(); });
    EXPECT_TRUE(kit::qt::testing::savedShowing(page, path("customer-cases-page-" + theme + ".png")));

    // The section lies beneath the detail page because render() waits for a list read before it
    // opens anything.
    const kit::qt::testing::Picture detail = render(
        dark,
        {find::text("Potwierdzamy, filtry wyślemy w przyszłym tygodniu."), find::text("oferta-filtry.pdf")},
        [](const ScopeRecord& scope) {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24),
                                             make<CustomerCasesSection>(scope, testing::caseCustomerId()))});
        },
        [](BuildContext& home, const ScopeRecord& scope) {
          // Spawned, not awaited: the future of a push completes when the route is popped, which
          // does not happen before the picture is taken.
          kit::spawn(material::Navigator::of(home).push(material::pageRoute(
              [scope](BuildContext&) { return make<CustomerCaseDetailPage>(scope, testing::caseIdAt(2)); })));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(detail, path("customer-case-detail-" + theme + ".png")));

    // Uses the same base page as the detail picture, this time with the create dialog above it.
    const kit::qt::testing::Picture create = render(
        dark, {find::text("Wyślij sprawę"), find::text("Załączniki dodasz po wysłaniu sprawy.")},
        [](const ScopeRecord& scope) {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24),
                                             make<CustomerCasesSection>(scope, testing::caseCustomerId()))});
        },
        [](BuildContext& home, const ScopeRecord& scope) {
          // The result is dropped, since the dialog is still open when the picture is taken.
          kit::spawn(showCreateCustomerCaseDialog(home, scope, testing::caseCustomerId()));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(create, path("customer-case-create-" + theme + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::customer_cases
