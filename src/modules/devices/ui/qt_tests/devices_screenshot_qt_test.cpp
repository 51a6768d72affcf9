// Offscreen screenshots of the devices page and the device form in the light and the dark theme,
// written into the build folder for a look by eye (build/<preset>/src/screenshots/).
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
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/devices/ui/device_form_dialog.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::devices {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

using talvaris::testing::screenshotContext;

// The names the page puts in its rows, keyed by plain id strings. The ids must agree with those in
// demoDevices, or a row has no name to show for its customer or site.
struct PolishLabels final : OrganizationDeviceReferenceLabelsSource {
  kit::Future<DeviceReferenceLabels> getForOrganization(OrganizationId) const override {
    return kit::Future<DeviceReferenceLabels>::ready(DeviceReferenceLabels(
        {{"c-1", "Mleczarnia Łowicz Sp. z o.o."},
         {"c-2", "Ciepłownia Miejska Gdańsk"},
         {"c-3", "Hotel Wawel"}},
        {{"l-1", "Hala produkcyjna"}, {"l-2", "Kotłownia główna"}, {"l-3", "Budynek A, piwnica"}}));
  }
};

// The same names once more for the form, this time with each site tied to its customer: l-1 to
// c-1, l-2 to c-2, l-3 to c-3. A change here belongs in PolishLabels too, or the page and the form
// would name one customer differently.
struct PolishFormData final : OrganizationDeviceFormReferenceDataSource {
  kit::Future<DeviceFormReferenceData> getForOrganization(OrganizationId) const override {
    return kit::Future<DeviceFormReferenceData>::ready(DeviceFormReferenceData(DeviceFormReferenceData::Parts{
        .customers = {{CustomerId::require("c-1"), "Mleczarnia Łowicz Sp. z o.o."},
                      {CustomerId::require("c-2"), "Ciepłownia Miejska Gdańsk"},
                      {CustomerId::require("c-3"), "Hotel Wawel"}},
        .locations = {
            {CustomerLocationId::require("l-1"), CustomerId::require("c-1"), "Hala produkcyjna"},
            {CustomerLocationId::require("l-2"), CustomerId::require("c-2"), "Kotłownia główna"},
            {CustomerLocationId::require("l-3"), CustomerId::require("c-3"), "Budynek A, piwnica"}}}));
  }
};

// Fills in what makeDevice does not take. The site is set only when given, so a device without one
// keeps its location as makeDevice left it.
Device device(const char* id, const char* manufacturer, const char* model, const char* serial,
              DeviceStatus status, std::optional<std::string> customer, std::optional<std::string> location) {
  Device d = testing::makeDevice(id, manufacturer, std::move(customer));
  d.model = model;
  d.serialNumber = serial;
  d.status = status;
  if (location) d.locationId = CustomerLocationId::require(*location);
  return d;
}

// Chosen to vary the picture: five different statuses, and devices with customer and site (d-1),
// with a customer only (d-4) and with neither (d-5). The second entry is the one the form edits,
// and the finders look for its model and serial number, so its place and texts must stay.
std::vector<Device> demoDevices() {
  return {
      device("d-1", "Viessmann", "Vitodens 200-W", "7571234501", DeviceStatus::active, "c-1", "l-1"),
      device("d-2", "Vaillant", "ecoTEC plus VC 306", "21183400-0042", DeviceStatus::service, "c-2", "l-2"),
      device("d-3", "Bosch", "Condens 7000i W", "7736901112", DeviceStatus::active, "c-3", "l-3"),
      device("d-4", "Daikin", "Altherma 3 H HT", "ERRA16EW1-0913", DeviceStatus::broken, "c-1", std::nullopt),
      device("d-5", "Buderus", "Logamax plus GB192i", "7736701392", DeviceStatus::inactive, std::nullopt,
             std::nullopt),
      device("d-6", "De Dietrich", "Innovens Pro MCA 45", "DD-45-118820", DeviceStatus::retired, "c-2",
             std::nullopt)};
}

// The data behind one picture. overrides() also fills the store, so it has to be called before the
// page reads its list.
struct Sources {
  std::shared_ptr<testing::ScriptedDeviceStore> store = std::make_shared<testing::ScriptedDeviceStore>();
  std::vector<kit::Override> overrides() {
    // The key must be the organization that screenshotContext acts in, or the page would find no
    // devices to show.
    store->active["org-1"] = demoDevices();
    return {
        activeOrganizationPlatformContextProvider.overrideWith(
            [](kit::Ref&) { return std::optional<PlatformContext>(screenshotContext()); }),
        currentOrganizationMemberCapabilityKeysProvider.overrideWith(
            [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
        organizationDeviceStoreProvider.overrideWithValue(store),
        organizationDeviceReferenceLabelsSourceProvider.overrideWithValue(std::make_shared<PolishLabels>()),
        organizationDeviceFormReferenceDataSourceProvider.overrideWithValue(
            std::make_shared<PolishFormData>()),
        devicesPushLocationProvider.overrideWithValue(
            [](const std::string&) { return kit::Future<void>::ready(); })};
  }
};

class DevicesScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // The devices page in the host window once its devices are shown; `openDialog` then opens a dialog
  // over it. The surface is grabbed when the window has settled, with `shows` looked for in its tree.
  static kit::qt::testing::Picture render(bool dark, const std::vector<kit::ui::Finder>& shows,
                                          const std::function<void(BuildContext&)>& openDialog = {}) {
    // Sources and host are new for every picture, so neither a theme nor an open dialog carries
    // over into the next one.
    Sources sources;
    talvaris::testing::ScreenshotHost app("devices", {1400, 760}, sources.overrides());
    // Handed over by address and filled when the app is built. It is therefore read only further
    // down, after the wait, when the page exists and a dialog can be opened from it.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        dark, [] { return make<material::Scaffold>(material::ScaffoldOptions{.body = make<DevicesPage>()}); },
        &home));
    app.show();
    // Both conditions are needed: a frame may be painted while the devices are still loading, and
    // the devices may be ready before anything is painted.
    const auto shown = [&app] {
      return app.hasPaintedFrame() &&
             app.container().read(deviceLoadStateProvider).phase == kit::LoadPhase::ready;
    };
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a Picture. After a timeout the picture is still taken, with the
    // failure already recorded.
    EXPECT_TRUE(kit::qt::testing::runUntil(shown));
    return talvaris::testing::grabSettled(app, shows, {}, home, openDialog);
  }
};

TEST_F(DevicesScreenshots, ThePageAndTheFormInTheLightAndTheDarkTheme) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    // The serial number comes from the device list and the customer's name from the labels, so
    // finding both shows that the two sources have reached the rows.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(dark, {find::text("7571234501"), find::text("Mleczarnia Łowicz Sp. z o.o.")}),
        path("devices-page-" + theme + ".png")));

    const kit::qt::testing::Picture form =
        render(dark, {find::text("ecoTEC plus VC 306"), find::text("21183400-0042")}, [](BuildContext& home) {
          const PlatformContext context = screenshotContext();
          // The fingerprint is made from the local context and then captured by value, like the
          // device, because the dialog's builder may run after this callback has returned.
          ActiveOrganizationContextFingerprint fp = *ActiveOrganizationContextFingerprint::tryFrom(&context);
          Device edited = demoDevices()[1];
          // The dialog's future is left to run by itself: it completes only on closing, and the
          // picture is taken while the form is open.
          kit::spawn(material::showDialog<bool>(
              home, [fp, edited](BuildContext&) -> WidgetPtr { return make<EditDeviceDialog>(edited, fp); }));
        });
    EXPECT_TRUE(kit::qt::testing::savedShowing(form, path("device-form-" + theme + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::devices
