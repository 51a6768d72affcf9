// Offscreen screenshots of the customer card page, the customer form (edit) and the record dialog (a new
// contact and an unconfirmed save) in the light and the dark theme, written into the build folder for a
// look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/modules/customers/ui/customer_card_record_dialog.h"
#include "src/modules/customers/ui/customer_details_page.h"
#include "src/modules/customers/ui/customer_form_dialog.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::customers {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders the customer card page and its dialogs over canned sources and saves every scene as a
// PNG in both themes. The test hands render the texts a scene has to show and, for a dialog, a
// callback that opens it. render sets up sources and a host of its own, waits for a painted frame
// and a store read, and returns the grabbed picture. demoPage answers the store's record reads
// during that time. The test then passes the picture to savedShowing with a file name that carries
// the theme.
CustomerCardRecord demoEntry(std::string id, std::string kind, Json fields, bool primary = false) {
  CustomerCardRecord record{.id = CustomerCardEntryId::require(id)};
  record.recordKind = std::move(kind);
  record.fields = std::move(fields);
  record.isPrimary = primary;
  record.revision = 2;
  record.authorId = ProfileId::require("Olga Nowak");
  // Fixed times keep the pictures the same from run to run. The update falls two days after the
  // creation, so an entry counts as edited unless the caller levels the two, as the history case
  // of demoPage does.
  record.createdAt = kit::DateTime::utc(2026, 1, 12, 9, 30);
  record.updatedAt = kit::DateTime::utc(2026, 1, 14, 15, 5);
  return record;
}

// Looks at the query's kind alone: customer, organization and paging fields change nothing. A kind
// without a case gets the empty page.
CustomerCardRecordsPage demoPage(const CustomerCardRecordsQuery& query) {
  CustomerCardRecordsPage page;
  switch (query.kind) {
    case CustomerCardRecordKind::contact:
      page.records = {demoEntry("r-1", "contact",
                                Json{{"name", "Anna Kowalczyk"},
                                     {"businessRole", "Kierownik utrzymania ruchu"},
                                     {"email", "a.kowalczyk@polnoc.example"},
                                     {"phone", "+48 601 220 310"},
                                     {"tags", Json::array({"techniczny", "zgłoszenia"})},
                                     {"preferredChannel", "phone"}},
                                true)};
      // Claims that more contacts follow r-1, the one on this page, so the card is drawn in its
      // "more to load" state. Reading on would return the same contact, since the position in the
      // query is not looked at.
      page.hasMore = true;
      page.nextId = CustomerCardEntryId::require("r-1");
      break;
    case CustomerCardRecordKind::address:
      page.records = {demoEntry("a-1", "address",
                                Json{{"role", "delivery"},
                                     {"street", "Portowa"},
                                     {"buildingNumber", "4"},
                                     {"postalCode", "80-001"},
                                     {"city", "Gdańsk"},
                                     {"country", "PL"}},
                                true)};
      break;
    case CustomerCardRecordKind::activity: {
      CustomerCardRecord call = demoEntry("x-1", "activity",
                                          Json{{"kind", "call"},
                                               {"title", "Przegląd kotłowni"},
                                               {"body", "Uzgodniono termin przeglądu na przyszły tydzień."}});
      // The activity scene of the test searches for this moment as "20.01.2026, 10:30"; change
      // both together.
      call.occurredAt = kit::DateTime::utc(2026, 1, 20, 10, 30);
      page.records = {call};
      break;
    }
    case CustomerCardRecordKind::history: {
      CustomerCardRecord change = demoEntry("c", "relationship", Json::object());
      // Undoes the later update time from demoEntry, so that this history entry has a single time,
      // 12 January 9:30.
      change.updatedAt = change.createdAt;
      change.before = Json{{"local_alias", "Północ"}};
      change.after = Json{{"local_alias", "Północ Gdańsk"}};
      page.records = {change};
      break;
    }
  }
  return page;
}

class CustomerCardScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Returns one picture of one scene. Without openDialog it shows the plain page; with thenAct it
  // shows the state after that second step, and the first picture is dropped.
  static kit::qt::testing::Picture render(
      bool dark, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, testing::CustomerCardScreenSources&)>& openDialog = {},
      const std::function<void(BuildContext&)>& thenAct = {}) {
    // Declared before the host and therefore destroyed after it, so the store outlives the widgets
    // that read from it.
    testing::CustomerCardScreenSources sources;
    sources.store->card = testing::customerCardRead();
    // Answers with a future that is already complete, so the record lists depend on no timer or
    // thread.
    sources.store->onRecords = [](const CustomerCardRecordsQuery& q) {
      return kit::Future<CustomerCardRecordsPage>::ready(demoPage(q));
    };
    talvaris::testing::ScreenshotHost app("customer card", {1400, 900}, sources.overrides());
    const material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // Stays null until the home builder below has run; the dialogs need this context to open from.
    BuildContext* home = nullptr;
    // The locale is fixed to "pl" because the finders search for Polish texts. Both theme slots
    // get the same theme, so the picture does not depend on which of them the app picks.
    app.setRootWidget(make<kit::ui::LocaleScope>(
        "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                  .theme = theme, .darkTheme = theme, .home = [&home](BuildContext& c) -> WidgetPtr {
                    home = &c;
                    return customerDetailsPageAt(testing::kCardOrg, testing::kCardCustomer);
                  }})));
    app.show();
    // A painted frame alone could still be the page before it asked for data, so at least one
    // store read is required too.
    const auto shown = [&app, &sources] { return app.hasPaintedFrame() && sources.store->reads > 0; };
    // A timeout is recorded as a failure but does not stop the scene; a picture is still grabbed,
    // which helps to see what was on screen.
    EXPECT_TRUE(kit::qt::testing::runUntil(shown));
    kit::qt::testing::Picture picture = talvaris::testing::grabSettled(
        app, shows, {.before = std::chrono::milliseconds(300), .after = std::chrono::milliseconds(700)}, home,
        openDialog, sources);
    // Also ends here when the home builder never ran, since there is then no context to act on.
    if (!thenAct || home == nullptr) return picture;
    thenAct(*home);
    // Keeps the event loop running for 400 ms so that the effect of the act is painted before the
    // second grab, which checks the same finders again.
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

// Takes the scope record from the container the page itself runs in, and the customer id from the
// constant the page is opened with, so that a dialog works in the same scope as the page beneath
// it.
CustomerCardScope scopeOf(BuildContext& home) {
  kit::ProviderContainer& c = kit::ui::providerContainerOf(home);
  return {.record = readScopeRecord(c), .customerId = CustomerId::require(testing::kCardCustomer)};
}

// Seven scenes in two themes give 14 files. The checks are EXPECTs, so one scene that fails does
// not keep the later ones from being written.
TEST_F(CustomerCardScreenshots, TheCardTheFormAndTheRecordDialogInBothThemes) {
  for (bool dark : {false, true}) {
    // Names the theme in every failure message of this pass, since the same lines run twice.
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    const kit::qt::testing::Picture page = render(
        dark, {find::text("Nazwa: Anna Kowalczyk"), find::text("Lokalna nazwa (opcjonalnie): Północ")});
    EXPECT_TRUE(kit::qt::testing::savedShowing(page, path("customer-card-" + theme + ".png")));

    const kit::qt::testing::Picture form =
        render(dark,
               {find::text("biuro@polnoc.example"),
                find::text("Główny adres kontaktowy (opcjonalnie): ul. Portowa 4, 80-001 Gdańsk")},
               [](BuildContext& home, testing::CustomerCardScreenSources&) {
                 // The dialog's future is spawned, not awaited: it would finish when the dialog
                 // closes, and the picture needs it open.
                 kit::spawn(showCustomerFormDialog(home, testing::customerCardRead().customer));
               });
    EXPECT_TRUE(kit::qt::testing::savedShowing(form, path("customer-form-edit-" + theme + ".png")));

    // The focus ring by keyboard: Shift+Tab from no focus reaches the dialog's last control, Save.
    const kit::qt::testing::Picture focused = render(
        dark, {find::text("biuro@polnoc.example")},
        [](BuildContext& home, testing::CustomerCardScreenSources&) {
          kit::spawn(showCustomerFormDialog(home, testing::customerCardRead().customer));
        },
        [](BuildContext& home) {
          if (kit::ui::FocusManager* m = kit::ui::FocusManager::of(home)) m->nextFocus(true);
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(focused, path("customer-form-edit-focus-" + theme + ".png")));

    const kit::qt::testing::Picture create =
        render(dark, {find::text("Dodaj klienta"), find::text("Rodzaj podmiotu")},
               [](BuildContext& home, testing::CustomerCardScreenSources&) {
                 // No customer is passed, so the form opens for adding one, which the title "Dodaj
                 // klienta" confirms.
                 kit::spawn(showCustomerFormDialog(home, std::nullopt));
               });
    EXPECT_TRUE(kit::qt::testing::savedShowing(create, path("customer-form-add-" + theme + ".png")));

    const kit::qt::testing::Picture record =
        render(dark, {find::text("Imię i nazwisko kontaktu"), find::text("Preferowany kanał")},
               [](BuildContext& home, testing::CustomerCardScreenSources&) {
                 // With a kind but no record the dialog opens empty for a new contact; the finders
                 // look for field labels, not for values.
                 kit::spawn(showCustomerCardRecordDialog(home, {.scope = scopeOf(home),
                                                                .read = testing::customerCardRead(),
                                                                .kind = CustomerCardRecordKind::contact}));
               });
    EXPECT_TRUE(kit::qt::testing::savedShowing(record, path("customer-record-contact-" + theme + ".png")));

    const kit::qt::testing::Picture activity = render(
        dark,
        {find::text("Uzgodniono termin przeglądu na przyszły tydzień."),
         find::text("Data i godzina zdarzenia: 20.01.2026, 10:30")},
        [](BuildContext& home, testing::CustomerCardScreenSources&) {
          // Takes the call from demoPage, so the dialog shows the same activity as the card behind
          // it. The at(0) throws if that page ever becomes empty.
          CustomerCardRecord call = demoPage({.customerId = CustomerId::require(testing::kCardCustomer),
                                              .kind = CustomerCardRecordKind::activity,
                                              .organizationId = OrganizationId::require(testing::kCardOrg)})
                                        .records.at(0);
          kit::spawn(showCustomerCardRecordDialog(home, {.scope = scopeOf(home),
                                                         .read = testing::customerCardRead(),
                                                         .kind = CustomerCardRecordKind::activity,
                                                         .record = call}));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(activity, path("customer-record-activity-" + theme + ".png")));

    const kit::qt::testing::Picture archive = render(
        dark, {find::text("Archiwizacja zachowuje dane, powiązania i historię.")},
        [](BuildContext& home, testing::CustomerCardScreenSources&) {
          // Sets relationship instead of a kind or record; the expected text is the archiving
          // notice.
          kit::spawn(showCustomerCardRecordDialog(
              home, {.scope = scopeOf(home), .read = testing::customerCardRead(), .relationship = true}));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(archive, path("customer-record-archive-" + theme + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::customers
