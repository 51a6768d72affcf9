// Offscreen screenshots of the service requests page, the form, the cancel dialog and the details in the
// light and the dark theme, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/modules/service_requests/logic/service_request_list_controller.h"
#include "src/modules/service_requests/testing/service_requests_screen_sources.h"
#include "src/modules/service_requests/ui/service_request_details_page.h"
#include "src/modules/service_requests/ui/service_request_dialog_context_guard.h"
#include "src/modules/service_requests/ui/service_request_form_dialog.h"
#include "src/modules/service_requests/ui/service_requests_page.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::service_requests {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders four service-request views offscreen in two themes and saves each as a PNG. The two
// functions below build the sample rows, and the fixture's render puts them in a fake store, shows
// a page in a host window and grabs the picture, with a dialog over it if one is given. The test
// body runs render once per view and theme. The texts it looks for repeat the sample rows'
// literals, so a changed title, description or due date must be changed in the test too.
ServiceRequestReadModel request(const char* id, std::optional<std::string> customer,
                                std::optional<std::string> device, const char* title,
                                ServiceRequestPriority priority, ServiceRequestStatus status) {
  ServiceRequestReadModel r =
      testing::makeServiceRequest(id, "org-1", std::move(customer), std::move(device));
  r.title = title;
  r.description = "Zgłoszenie przyjęte telefonicznie; klient prosi o kontakt przed przyjazdem serwisanta.";
  r.priority = priority;
  r.status = status;
  // A date without a time is local midnight, which is why the details shot looks for "20 sty 2026
  // 00:00".
  r.dueDate = kit::DateTime::local(2026, 1, 20);
  return r;
}

// The rows mix the links: r-1 and r-5 have customer and device, r-2 and r-6 only a customer, r-3
// only a device, r-4 neither. Order matters, as the form shot edits element 0, which is r-1.
std::vector<ServiceRequestReadModel> shotRequests() {
  using P = ServiceRequestPriority;
  using S = ServiceRequestStatus;
  return {request("r-1", "c-1", "d-1", "Kocioł zgłasza błąd F4", P::critical, S::inProgress),
          request("r-2", "c-2", std::nullopt, "Przegląd roczny instalacji", P::normal, S::assigned),
          request("r-3", std::nullopt, "d-2", "Serwis kompresora warsztatowego", P::high, S::newRequest),
          request("r-4", std::nullopt, std::nullopt, "Inwentaryzacja narzędzi", P::low, S::newRequest),
          request("r-5", "c-2", "d-3", "Wymiana zaworu trójdrogowego", P::high, S::waitingForParts),
          request("r-6", "c-1", std::nullopt, "Szkolenie obsługi", P::normal, S::completed)};
}

class ServiceRequestsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // The organization must be the same "org-1" that keys the store's rows. The result of tryFrom is
  // dereferenced unchecked, so the test context has to be one that yields a fingerprint.
  static ActiveOrganizationContextFingerprint fingerprint() {
    const PlatformContext context = talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner");
    return *ActiveOrganizationContextFingerprint::tryFrom(&context);
  }

  // `page` in the host window once the requests are shown; `openDialog` then opens a dialog over it.
  static kit::qt::testing::Picture render(bool dark, const std::vector<kit::ui::Finder>& shows,
                                          const std::function<WidgetPtr()>& page,
                                          const std::function<void(BuildContext&)>& openDialog = {}) {
    // Declared before the host, so it is destroyed after it and the overrides' sources outlive the
    // window. New sources in each call keep one shot's state out of the next.
    testing::ServiceRequestScreenSources sources;
    sources.store->requests["org-1"] = shotRequests();
    sources.reference->data = testing::serviceRequestDemoReferenceData();
    talvaris::testing::ScreenshotHost app("service requests", {1400, 760}, sources.overrides());
    // Filled in through the pointer given to themedApp and handed to grabSettled below, as the
    // context over which openDialog shows its dialog.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        dark, [page] { return make<material::Scaffold>(material::ScaffoldOptions{.body = page()}); }, &home));
    app.show();
    // A painted frame alone could still be the loading state, so the wait also needs at least one
    // recorded call to the store.
    const auto shown = [&app, &sources] { return app.hasPaintedFrame() && !sources.store->calls.empty(); };
    EXPECT_TRUE(kit::qt::testing::runUntil(shown));
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(300)}, home,
                                          openDialog);
  }
};

TEST_F(ServiceRequestsScreenshots, ThePageTheFormTheCancelDialogAndTheDetailsInBothThemes) {
  const auto list = [] { return make<ServiceRequestsPage>("all"); };
  const ActiveOrganizationContextFingerprint fp = fingerprint();
  for (bool dark : {false, true}) {
    // Both themes run the same expectations, so the trace tells which one a failure belongs to.
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    // The first text is the title of r-1, which appears only when the sample rows have reached the
    // list.
    const kit::qt::testing::Picture page =
        render(dark, {find::text("Kocioł zgłasza błąd F4"), find::text("Oczekuje na części")}, list);
    EXPECT_TRUE(kit::qt::testing::savedShowing(page, path("service-requests-page-" + theme + ".png")));

    const kit::qt::testing::Picture form = render(
        dark,
        {find::text("Edytuj zgłoszenie"),
         find::text(
             "Zgłoszenie przyjęte telefonicznie; klient prosi o kontakt przed przyjazdem serwisanta.")},
        list, [fp](BuildContext& home) {
          // No submit callback is set, because the shot only shows the filled form and nothing
          // presses its save button.
          ServiceRequestFormDialogOptions options{
              .initialRequest = shotRequests()[0],
              .referenceData = testing::serviceRequestDemoReferenceData()};
          // The dialog's future completes when the dialog closes, which this test does not wait
          // for, so it is spawned and the callback returns at once. Fingerprint and options are
          // captured by value because the builder can run after this callback has ended.
          kit::spawn(material::showDialog<bool>(home, [fp, options](BuildContext&) -> WidgetPtr {
            return make<ServiceRequestDialogContextGuard>(fp, make<ServiceRequestFormDialog>(options));
          }));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(form, path("service-request-form-" + theme + ".png")));

    const kit::qt::testing::Picture cancel = render(
        dark,
        {find::text(
             "Zgłoszenie „Przegląd roczny instalacji” zostanie oznaczone jako anulowane, nie usunięte."),
         find::text("Anuluj zgłoszenie")},
        list, [fp](BuildContext& home) {
          kit::spawn(material::showDialog<bool>(home, [fp](BuildContext&) -> WidgetPtr {
            // The title given here is the one inside the sentence searched for above. The confirm
            // callback answers at once with stored, but the shot is taken without pressing the
            // button.
            return make<ServiceRequestDialogContextGuard>(
                fp, make<ServiceRequestCancelConfirmDialog>("Przegląd roczny instalacji", [] {
                  return kit::Future<WriteOutcome>::ready(WriteOutcome::stored);
                }));
          }));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(cancel, path("service-request-cancel-" + theme + ".png")));

    // The details are a page of their own, so no dialog opener is passed. The id must be one of
    // the sample rows; r-1 has both a customer and a device to label.
    const kit::qt::testing::Picture details =
        render(dark, {find::text("Informacje o zgłoszeniu"), find::text("20 sty 2026 00:00")},
               [fp] { return make<ServiceRequestDetailsPage>(ServiceRequestId::from("r-1"), fp); });
    EXPECT_TRUE(kit::qt::testing::savedShowing(details, path("service-request-details-" + theme + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::service_requests
