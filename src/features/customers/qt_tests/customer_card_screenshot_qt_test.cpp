// Offscreen screenshots of the customer card page, the customer form (edit) and the record dialog (a new
// contact and an unconfirmed save) in the light and the dark theme, written into the build folder for a
// look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>

#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/features/customers/customer_card_record_dialog.h"
#include "src/features/customers/customer_details_page.h"
#include "src/features/customers/customer_form_dialog.h"
#include "src/features/customers/testing/customer_card_screen_world.h"

#ifndef TALVARIS_SCREENSHOT_DIR
// Renders the real customer page over a fake store and saves what the window shows as PNG files.
// Each shot gets its own sources and host application: render mounts the page, waits for a painted
// frame and a first store read, lets the caller open a dialog on the page's context, then grabs
// the surface. The demo functions supply the records that the fake store returns. The test fails
// on an empty image, a failed save or a page that never loads, while the look itself is not
// compared. This directory is the fallback when the build defines none, and it is relative to the
// working directory.
#define TALVARIS_SCREENSHOT_DIR "screenshots"
#endif

namespace talvaris {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;

// Revision, author and times are fixed, so every run draws the same values. The update lies two
// days after the creation, which makes an entry look edited unless the caller evens the times out.
CustomerCardRecord demoEntry(std::string id, std::string kind, Json fields, bool primary = false) {
  CustomerCardRecord record;
  record.id = std::move(id);
  record.recordKind = std::move(kind);
  record.fields = std::move(fields);
  record.isPrimary = primary;
  record.revision = 2;
  record.authorId = "Olga Nowak";
  record.createdAt = kit::DateTime::utc(2026, 1, 12, 9, 30);
  record.updatedAt = kit::DateTime::utc(2026, 1, 14, 15, 5);
  return record;
}

// Looks at the kind alone and ignores the rest of the query, so asking for a following page
// returns the same records. A kind without a case gets a page with no records.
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
      // Announces more contacts than the one returned; the cursor is the id of that last record.
      page.hasMore = true;
      page.nextId = "r-1";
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
      // Set apart from the shared times, since only the activity has a moment at which it took
      // place.
      call.occurredAt = kit::DateTime::utc(2026, 1, 20, 10, 30);
      page.records = {call};
      break;
    }
    case CustomerCardRecordKind::history: {
      CustomerCardRecord change = demoEntry("c", "relationship", Json::object());
      // Undoes the later update time from demoEntry: both times are now 12 January, 09:30.
      change.updatedAt = change.createdAt;
      // The change lives in this before and after pair, which differs in one key; the record's own
      // fields stay an empty object.
      change.before = Json{{"local_alias", "Północ"}};
      change.after = Json{{"local_alias", "Północ Gdańsk"}};
      page.records = {change};
      break;
    }
  }
  return page;
}

class CustomerCardScreenshots : public ::testing::Test {
 protected:
  // Runs once, before the first test of the fixture, so the GUI application exists before a window
  // or an image is made.
  static void SetUpTestSuite() { kit::qt::testing::ensureGuiApplication(); }
  static std::string path(const std::string& name) {
    // Creates missing parent folders too and does nothing when the folder exists; a failure throws
    // and so fails the test.
    std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
    return std::string(TALVARIS_SCREENSHOT_DIR) + "/" + name;
  }

  // Returns the window's picture. The callback, when given, runs once after the page has loaded,
  // and must return at once, because the event loop is driven further only after it.
  static QImage render(
      bool dark,
      const std::function<void(BuildContext&, testing::CustomerCardScreenSources&)>& openDialog = {}) {
    // Declared before app and so destroyed after it: the overrides and the store callback stay
    // backed while the application shuts down.
    testing::CustomerCardScreenSources sources;
    sources.store->card = testing::customerCardRead();
    sources.store->onRecords = [](const CustomerCardRecordsQuery& q) {
      return kit::Future<CustomerCardRecordsPage>::ready(demoPage(q));
    };
    // Static storage keeps the arguments valid for as long as Qt may refer to them, and the array
    // is writable because argv takes char*, not const char*.
    static int argc = 1;
    static char name[] = "customer-card-screenshot";
    static char* argv[] = {name, nullptr};
    kit::qt::QtHostApplication app(argc, argv,
                                   kit::qt::HostWindowOptions{.title = "customer card",
                                                              .logicalSize = {1400, 900},
                                                              .logicalPosition = kit::ui::Offset{0, 0},
                                                              .overrides = sources.overrides()});
    const material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    BuildContext* home = nullptr;
    // The same theme fills both slots, so the desktop's light or dark setting cannot change the
    // picture.
    app.setRootWidget(make<kit::ui::LocaleScope>(
        "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                  .theme = theme, .darkTheme = theme, .home = [&home](BuildContext& c) -> WidgetPtr {
                    // Keeps the context beneath the app, where dialogs can be opened. The pointer
                    // is usable only while app lives, which is why the callback runs inside this
                    // function.
                    home = &c;
                    return make<CustomerDetailsPage>(CustomerDetailsPageOptions{
                        .organizationId = testing::kCardOrg, .customerId = testing::kCardCustomer});
                  }})));
    app.show();
    // A painted frame alone could still be the loading state, so the store must have been asked as
    // well.
    const auto shown = [&app, &sources] { return app.hasPaintedFrame() && sources.store->reads > 0; };
    // An EXPECT, since gtest's fatal ASSERT needs a function returning void; after a timeout the
    // failure is recorded and the grab still happens.
    EXPECT_TRUE(kit::qt::testing::runUntil(shown));
    // Gives the page time to draw the records it has just read before a dialog covers it.
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // If the home was never built there is no context to open on, and the picture shows the window
    // without a dialog.
    if (openDialog && home != nullptr) openDialog(*home, sources);
    // Lets the dialog's opening finish before the grab; shots without a dialog wait as well.
    kit::qt::testing::runFor(std::chrono::milliseconds(700));
    return app.grabSurface();
  }
};

// Reads the epoch and the snapshot from the page's own providers, so the dialog's scope matches
// the session it opens in.
CustomerCardScope scopeOf(BuildContext& home) {
  kit::ProviderContainer& c = kit::ui::providerContainerOf(home);
  return {.authEpoch = c.read(sessionAuthEpochProvider),
          .customerId = testing::kCardCustomer,
          .snapshot = c.read(activeOrganizationContextSnapshotProvider)};
}

// Six pictures per theme, twelve files in all. A null image ends the test at that point, while a
// failed save is recorded and the next shot follows.
TEST_F(CustomerCardScreenshots, TheCardTheFormAndTheRecordDialogInBothThemes) {
  for (bool dark : {false, true}) {
    // Adds the theme to every failure message in this pass, including those raised inside render.
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    QImage page = render(dark);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QString::fromStdString(path("customer-card-" + theme + ".png"))));

    QImage form = render(dark, [](BuildContext& home, testing::CustomerCardScreenSources&) {
      // Spawned, not awaited: the result arrives only when the dialog closes, and nothing here
      // closes it.
      kit::spawn(showCustomerFormDialog(home, testing::customerCardRead().customer));
    });
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form.save(QString::fromStdString(path("customer-form-edit-" + theme + ".png"))));

    QImage create = render(dark, [](BuildContext& home, testing::CustomerCardScreenSources&) {
      // Without a customer the same form opens for adding one.
      kit::spawn(showCustomerFormDialog(home, std::nullopt));
    });
    ASSERT_FALSE(create.isNull());
    EXPECT_TRUE(create.save(QString::fromStdString(path("customer-form-add-" + theme + ".png"))));

    QImage record = render(dark, [](BuildContext& home, testing::CustomerCardScreenSources&) {
      // No record is passed, so the dialog starts a new contact.
      kit::spawn(showCustomerCardRecordDialog(home, {.scope = scopeOf(home),
                                                     .read = testing::customerCardRead(),
                                                     .kind = CustomerCardRecordKind::contact}));
    });
    ASSERT_FALSE(record.isNull());
    EXPECT_TRUE(record.save(QString::fromStdString(path("customer-record-contact-" + theme + ".png"))));

    QImage activity = render(dark, [](BuildContext& home, testing::CustomerCardScreenSources&) {
      // Takes the same call the fake store serves, so the dialog and the page behind it agree.
      CustomerCardRecord call = demoPage({.kind = CustomerCardRecordKind::activity}).records.at(0);
      kit::spawn(showCustomerCardRecordDialog(home, {.scope = scopeOf(home),
                                                     .read = testing::customerCardRead(),
                                                     .kind = CustomerCardRecordKind::activity,
                                                     .record = call}));
    });
    ASSERT_FALSE(activity.isNull());
    EXPECT_TRUE(activity.save(QString::fromStdString(path("customer-record-activity-" + theme + ".png"))));

    QImage archive = render(dark, [](BuildContext& home, testing::CustomerCardScreenSources&) {
      // Asks about the relationship itself, so neither a kind nor a record is given.
      kit::spawn(showCustomerCardRecordDialog(
          home, {.scope = scopeOf(home), .read = testing::customerCardRead(), .relationship = true}));
    });
    ASSERT_FALSE(archive.isNull());
    EXPECT_TRUE(archive.save(QString::fromStdString(path("customer-record-archive-" + theme + ".png"))));
  }
}

}  // namespace
}  // namespace talvaris
