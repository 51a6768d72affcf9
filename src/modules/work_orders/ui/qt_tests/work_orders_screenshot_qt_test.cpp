// Offscreen screenshots of the work-orders page, a work order's details and the form dialog in the light
// and the dark theme, over the fake backend, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "src/app/app_theme.h"
#include "src/modules/work_orders/testing/work_order_test_support.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/modules/work_orders/ui/work_order_form_dialog.h"
#include "src/modules/work_orders/ui/work_orders_page.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::work_orders {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Draws the work-order pages offscreen in a Qt host and saves a picture of each once the expected
// texts are on screen. Each call of render builds its own WorkOrdersWorld, so no picture sees the
// state another has left. The host's widgets use the world's provider container, and the world has
// an event loop of its own, which the wait for loading must turn along with the host's. The test
// then goes through the list, the details and the form, in both themes.
class WorkOrdersScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // `page` in the host window once the orders are loaded; `openDialog` then opens a dialog over it.
  static kit::qt::testing::Picture render(
      bool dark, const std::vector<kit::ui::Finder>& shows, const std::function<WidgetPtr()>& page,
      const std::function<void(BuildContext&, testing::WorkOrdersWorld&)>& openDialog = {},
      const char* language = "pl") {
    // Declared before the host and so destroyed after it, because the mounted widgets still use
    // its container.
    testing::WorkOrdersWorld world;
    talvaris::testing::ScreenshotHost app("work orders", {1400, 820});
    const material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    BuildContext* home = nullptr;
    // Done before the root widget is set, so the page starts with an active organization. It is
    // o1, the one the world's service requests are stored under.
    world.setContext(world.context(talvaris::testing::testOrganization("o1"), "owner"));
    // The scope borrows a container that the world owns, so the test and the widgets share the
    // same controller and openDialog can read the loaded orders from it.
    app.setRootWidget(make<kit::ui::UncontrolledProviderScope>(
        world.container,
        make<kit::ui::LocaleScope>(
            language,
            make<material::MaterialApp>(material::MaterialAppOptions{
                .theme = theme, .darkTheme = theme, .home = [&home, page](BuildContext& c) -> WidgetPtr {
                  // Kept for openDialog, which needs a context beneath MaterialApp; it is set by
                  // the first build.
                  home = &c;
                  return make<material::Scaffold>(material::ScaffoldOptions{.body = page()});
                }}))));
    app.show();
    // Nothing else turns the world's loop here, so without runUntilIdle the orders would stay
    // loading. Both conditions are needed: a painted frame may still show the loading state.
    const auto loaded = [&app, &world] {
      world.loop.runUntilIdle();
      return app.hasPaintedFrame() &&
             world.container.read(workOrderControllerProvider).phase == kit::LoadPhase::ready;
    };
    EXPECT_TRUE(kit::qt::testing::runUntil(loaded));
    // `world` is passed along for openDialog, which takes it as its second argument.
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(300)}, home,
                                          openDialog, world);
  }
};

TEST_F(WorkOrdersScreenshots, TheListTheDetailsAndTheFormInBothThemes) {
  const auto list = [] { return make<WorkOrdersPage>(); };
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    // "Przegląd sprężarki" is the default title in WorkOrderRowSpec, which w-1 keeps, so finding
    // it shows that the rows have arrived and not just the page's frame.
    const kit::qt::testing::Picture page =
        render(dark, {find::text("Przegląd sprężarki"), find::text("Anulowane")}, list);
    EXPECT_TRUE(kit::qt::testing::savedShowing(page, path("work-orders-page-" + theme + ".png")));

    // "Wymiana filtrów" is the default description, which w-1 also keeps.
    const kit::qt::testing::Picture details =
        render(dark, {find::text("Szczegóły zlecenia"), find::text("Wymiana filtrów")},
               [] { return make<WorkOrderDetailsPage>(WorkOrderId::from("w-1")); });
    EXPECT_TRUE(kit::qt::testing::savedShowing(details, path("work-order-details-" + theme + ".png")));

    // Takes the home context and the world from render, as the world does not exist yet when this
    // function is made.
    const auto openForm = [](BuildContext& home, testing::WorkOrdersWorld& world) {
      std::shared_ptr<WorkOrderController> controller =
          world.container.read(workOrderControllerProvider.notifier());
      // The same organization and role as render sets, so that the form's fingerprint describes
      // the context that is active.
      const PlatformContext opened = talvaris::testing::OrganizationContextTestWorld::context(
          talvaris::testing::testOrganization("o1"), "owner");
      // Spawned because the form stays open for the picture. The order is dereferenced at once,
      // which relies on render having waited until the orders were loaded. The request matches the
      // r-1, c-1 and d-1 that the row of w-1 names. The two name callbacks hold the controller by
      // shared pointer, so it lives as long as the dialog can ask.
      kit::spawn(showWorkOrderFormDialog(
          home, *ActiveOrganizationContextFingerprint::tryFrom(&opened),
          WorkOrderFormDialogOptions{
              .workOrder = *controller->workOrderById(WorkOrderId::require("w-1")),
              .request = ServiceRequest{ServiceRequestId::require("r-1"), CustomerId::require("c-1"),
                                        DeviceId::require("d-1"), "Sprężarka traci ciśnienie"},
              .onSave = [](WorkOrder) { return kit::Future<void>::ready(); },
              .customerName = [controller](const CustomerId& id) { return controller->customerName(id); },
              .deviceDescription =
                  [controller](const DeviceId& id) { return controller->deviceDescription(id); }}));
    };
    const kit::qt::testing::Picture form = render(
        dark, {find::text("Edytuj zlecenie"), find::text("2.03.2026 08:00"), find::text("2.03.2026 12:00")},
        list, openForm);
    EXPECT_TRUE(kit::qt::testing::savedShowing(form, path("work-order-form-" + theme + ".png")));
    // The same form with only the language changed; the names of people, devices and orders come
    // from the rows and stay Polish.
    const kit::qt::testing::Picture english =
        render(dark, {find::text("Edit work order"), find::text("Planned start")}, list, openForm, "en");
    EXPECT_TRUE(kit::qt::testing::savedShowing(english, path("work-order-form-en-" + theme + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::work_orders
