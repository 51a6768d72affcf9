// Offscreen screenshots of the customer portal (its devices tab), the "My requests" section, the create
// dialog and a device's details in the light and the dark theme, written into the build folder for a look
// by eye (build/<preset>/src/screenshots/).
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
#include "src/modules/customer_portal/testing/customer_portal_screen_sources.h"
#include "src/modules/customer_portal/ui/customer_portal_page.h"
#include "src/modules/customer_portal/ui/portal_service_requests.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::customer_portal {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// The rows cover the cases the list has to draw: three different statuses, two requests with a
// device and one (r-2) without. Their times are UTC while the screen shows the local day, so r-3,
// at 23:30 on 7 January, reads as 8 January in a zone one hour ahead.
std::vector<service_requests::ServiceRequestReadModel> demoRequests() {
  using S = service_requests::ServiceRequestStatus;
  return {testing::portalScreenRequest("r-1", "Kocioł zgłasza błąd F4", S::inProgress,
                                       kit::DateTime::utc(2026, 3, 2, 9), "d-1"),
          testing::portalScreenRequest("r-2", "Przegląd roczny instalacji", S::newRequest,
                                       kit::DateTime::utc(2026, 2, 20, 14)),
          testing::portalScreenRequest("r-3", "Wymiana zaworu trójdrogowego", S::completed,
                                       kit::DateTime::utc(2026, 1, 7, 23, 30), "d-2")};
}

// The portal reads of one device, answered as the backend would.
void answerDeviceReads(kit::backend::testing::FakeBackend& backend) {
  // The handlers ignore their parameters, so any device id is answered with d-1. The same id is
  // used by request r-1, by the maintenance plan below and by the details page the test opens;
  // keep them equal when changing the data.
  backend.onRpc("get_customer_portal_device", [](const kit::Json&, const auto&) {
    return kit::Json::array({kit::Json{{"id", "d-1"},
                                       {"customer_id", "c-1"},
                                       {"manufacturer", "Viessmann"},
                                       {"model", "Vitodens 200-W"},
                                       {"serial_number", "7712345"},
                                       {"installation_date", "2021-09-14"},
                                       {"warranty_until", "2026-09-14"},
                                       {"status", "active"},
                                       {"created_at", "2021-09-14T08:00:00Z"},
                                       {"updated_at", "2025-11-02T10:00:00Z"}}});
  });
  // The due date 2027-03-15 is what the portal picture waits for as "15 mar 2027", so the date and
  // that finder have to change together.
  backend.onRpc("get_customer_portal_device_maintenance_schedule", [](const kit::Json&, const auto&) {
    return kit::Json::array({kit::Json{{"plan_id", "m-1"},
                                       {"device_id", "d-1"},
                                       {"title", "Przegląd roczny"},
                                       {"next_due_date", "2027-03-15"}}});
  });
  // An empty array is a valid answer meaning no service history; the read still needs a handler so
  // that the fake backend has a reply for it.
  backend.onRpc("get_customer_portal_device_service_history",
                [](const kit::Json&, const auto&) { return kit::Json::array({}); });
}

class CustomerPortalScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // `page` in the host window once painted and settled; `openDialog` then opens a dialog over it.
  static kit::qt::testing::Picture render(bool dark, const std::vector<kit::ui::Finder>& shows,
                                          const std::function<WidgetPtr()>& page,
                                          const std::function<void(BuildContext&)>& openDialog = {}) {
    // Declared before the host so that it is destroyed after it: the host's overrides come from
    // these sources. The rows and the backend answers are set before the host exists, so the first
    // read already finds them.
    testing::CustomerPortalScreenSources sources;
    sources.store->rows = demoRequests();
    answerDeviceReads(*sources.backend);
    talvaris::testing::ScreenshotHost app("customer portal", {1280, 760}, sources.overrides());
    // themedApp receives the address of this pointer and the grab below receives its value, so it
    // must be read only after the app has been built and shown. It is the context over which
    // openDialog opens its dialog.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        dark, [page] { return page(); }, &home));
    app.show();
    // EXPECT is used because render returns a picture, and the fatal ASSERT macros work only in
    // functions returning void. A window that never paints is therefore recorded as a failure
    // while the run goes on to the grab.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // The finders in shows name texts that belong to the finished screen, so pick ones that appear
    // only once its data has loaded or its dialog is open.
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(500)}, home,
                                          openDialog);
  }
};

TEST_F(CustomerPortalScreenshots, ThePortalItsRequestsTheCreateDialogAndADeviceInBothThemes) {
  // The pages are passed as functions, so every render builds a new widget in a new host with new
  // sources, and no picture inherits state from the one before.
  const auto portal = [] { return make<CustomerPortalPage>(); };
  // The section is built directly with canCreate set to true, so the "New request" button does not
  // depend on a module decision here.
  const auto requests = [] {
    return make<material::Scaffold>(
        material::ScaffoldOptions{.body = make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16),
                                                                 make<PortalServiceRequestsSection>(true))});
  };
  // Each pass renders four screens, which gives eight pictures in total. The theme is part of the
  // file name, as in customer-portal-dark.png, so the second pass does not overwrite the first.
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    const kit::qt::testing::Picture page = render(
        dark,
        {find::text("Mleczarnia Łowicz"), find::text("Najbliższe przeglądy"), find::text("15 mar 2027")},
        portal);
    EXPECT_TRUE(kit::qt::testing::savedShowing(page, path("customer-portal-" + theme + ".png")));

    // "02.03.2026" is the local day of r-1, 09:00 UTC on 2 March. A time in the middle of the day
    // keeps that date the same in European zones, which r-3 with its 23:30 would not.
    const kit::qt::testing::Picture list =
        render(dark, {find::text("Wymiana zaworu trójdrogowego"), find::text("02.03.2026")}, requests);
    EXPECT_TRUE(kit::qt::testing::savedShowing(list, path("customer-portal-requests-" + theme + ".png")));

    // Both finders name texts of the dialog, while the page behind it is the same requests section
    // as in the previous picture.
    const kit::qt::testing::Picture form =
        render(dark, {find::text("Wyślij zgłoszenie"), find::text("Urządzenie (opcjonalne)")}, requests,
               [](BuildContext& home) {
                 // The returned future completes only when the dialog closes, and nothing closes
                 // it here, so it is spawned instead of awaited. The submit function is a stub
                 // that would succeed at once.
                 kit::spawn(showPortalServiceRequestFormDialog(
                     home, [](PortalServiceRequestSubmission) { return kit::Future<void>::ready(); }));
               });
    EXPECT_TRUE(kit::qt::testing::savedShowing(form, path("customer-portal-request-form-" + theme + ".png")));

    // "14 wrz 2021" is the installation date 2021-09-14 from the faked device reply, so finding it
    // shows that the reply reached the page.
    const kit::qt::testing::Picture device =
        render(dark, {find::text("Dane urządzenia"), find::text("14 wrz 2021")},
               [] { return make<CustomerDeviceDetailsPage>(DeviceId::require("d-1")); });
    EXPECT_TRUE(kit::qt::testing::savedShowing(device, path("customer-portal-device-" + theme + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::customer_portal
