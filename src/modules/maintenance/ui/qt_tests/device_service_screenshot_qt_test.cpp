// Offscreen screenshots of the device details page with its service history and maintenance plans, the
// plan dialogs and the maintenance page, in the light and the dark theme (build/<preset>/src/screenshots/).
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
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/devices/ui/device_dialog_context_guard.h"
#include "src/modules/maintenance/ui/maintenance_section.h"
#include "src/modules/service_history/logic/service_history_controllers.h"
#include "src/modules/service_history/ui/service_history_section.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/values/calendar_days.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::maintenance {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

using testing::screenshotContext;

// Built from the same screenshotContext() that the provider override in ShotSources serves, so the
// page and the dialog guard are opened with the fingerprint of the context that is active. The
// dereference relies on that context yielding a fingerprint.
ActiveOrganizationContextFingerprint fingerprint() {
  const PlatformContext context = screenshotContext();
  return *ActiveOrganizationContextFingerprint::tryFrom(&context);
}

// Dates count from a fixed day, so the pictures and the texts they must show are the same on every run.
kit::DateTime fixedNow() {
  return kit::DateTime::local(2026, 12, 17, 12);
}

// Offsets are whole calendar days from fixedNow(), negative for the past. With today at 17
// December 2026, -12 gives 5 December 2026, the date the plan details picture looks for, and 0
// gives today.
kit::DateTime daysFromToday(int days) {
  return localMidnightAfterDays(fixedNow(), days);
}

// Answers with the same labels for any organization. The ids must match those used by the devices:
// c-1 is the customer of d-1 and d-3, l-1 the location of d-1. The future is already complete, so
// the page doesn't wait for it.
struct Labels final : devices::OrganizationDeviceReferenceLabelsSource {
  kit::Future<devices::DeviceReferenceLabels> getForOrganization(OrganizationId) const override {
    return kit::Future<devices::DeviceReferenceLabels>::ready(devices::DeviceReferenceLabels(
        {{"c-1", "Mleczarnia Łowicz Sp. z o.o."}}, {{"l-1", "Kotłownia główna"}}));
  }
};

// The device whose page is photographed. Its id ties it to the plans of ShotPlans, its customer
// and location ids to Labels, and its serial number is one of the texts the device-details picture
// must show; change them together.
devices::Device boiler() {
  devices::Device d = devices::testing::makeDevice("d-1", "Viessmann", "c-1");
  d.model = "Vitodens 200-W";
  d.serialNumber = "7571234501";
  d.inventoryNumber = "INW-1001";
  d.locationId = CustomerLocationId::require("l-1");
  d.status = devices::DeviceStatus::service;
  d.installationDate = kit::DateTime::local(2023, 5, 12);
  d.warrantyUntil = kit::DateTime::local(2028, 5, 12);
  d.notes = "Kocioł kondensacyjny w kotłowni głównej, dostęp po uzgodnieniu z działem utrzymania ruchu.";
  return d;
}

// The chiller is made without a customer id, unlike the other two. No device here has the id
// d-404, which plan p-6 refers to, so the maintenance page also gets a plan whose device isn't in
// the list.
std::vector<devices::Device> devices() {
  devices::Device chiller = devices::testing::makeDevice("d-2", "Carrier");
  chiller.model = "30RB-082R";
  devices::Device oven = devices::testing::makeDevice("d-3", "Rational", "c-1");
  oven.model = "iCombi Pro 10-1/1";
  return {boiler(), chiller, oven};
}

// Returns the same three entries whatever device is asked for, newest first: 14 December, 5
// December and 18 October 2026. The last one has an empty description, so the section is also
// drawn with that case.
struct History final : service_history::OrganizationServiceHistoryStore {
  kit::Future<std::vector<service_history::ServiceHistoryEntry>> getForDeviceInOrganization(
      DeviceId, OrganizationId) const override {
    return kit::Future<std::vector<service_history::ServiceHistoryEntry>>::ready(
        {{service_history::ServiceHistoryEntryId::require("e-3"), service_history::ServiceEventType::failure,
          "Błąd F4 – brak płomienia", "Zgłoszenie klienta.", "Piotr Nowak", std::nullopt, daysFromToday(-3)},
         {service_history::ServiceHistoryEntryId::require("e-2"), service_history::ServiceEventType::repair,
          "Wymiana pompy obiegowej", "Pompa wymieniona.", "Piotr Nowak", std::nullopt, daysFromToday(-12)},
         {service_history::ServiceHistoryEntryId::require("e-1"),
          service_history::ServiceEventType::inspection, "Przegląd roczny", "", "Jan Kowalski", std::nullopt,
          daysFromToday(-60)}});
  }
};

// `due` is an offset in days, not a date, and goes through daysFromToday(). The description is the
// same for every plan, and the edit form picture looks for it; instructions are left unset.
MaintenancePlan plan(const char* id, const char* device, const char* title, int interval, int due,
                     bool active) {
  return MaintenancePlan{.id = MaintenancePlanId::require(id),
                         .deviceId = DeviceId::require(device),
                         .title = title,
                         .description = std::string("Przegląd zgodnie z instrukcją producenta."),
                         .instructions = std::nullopt,
                         .intervalDays = interval,
                         .nextDueDate = daysFromToday(due),
                         .isActive = active};
}

// The two queries differ on purpose in content: the device query includes the inactive plan p-3,
// the organization query holds active plans only. Plans p-1 and p-2 occur in both and must keep
// the same values, or the device page and the maintenance page would disagree.
struct ShotPlans final : OrganizationMaintenancePlanStore {
  kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(DeviceId,
                                                                       OrganizationId) const override {
    return kit::Future<std::vector<MaintenancePlan>>::ready(
        {plan("p-1", "d-1", "Przegląd roczny kotła", 365, -12, true),
         plan("p-2", "d-1", "Kontrola ciśnienia instalacji", 90, 20, true),
         plan("p-3", "d-1", "Wymiana anody", 730, -40, false)});
  }
  kit::Future<std::vector<MaintenancePlan>> getForOrganization(OrganizationId) const override {
    // The due offsets run 20, 0, -1, -12, -3, so the list isn't in due order and covers a future
    // plan, one due today and three overdue ones.
    return kit::Future<std::vector<MaintenancePlan>>::ready(
        {plan("p-2", "d-1", "Kontrola ciśnienia instalacji", 90, 20, true),
         plan("p-4", "d-2", "Czyszczenie skraplacza", 90, 0, true),
         plan("p-5", "d-3", "Odkamienianie", 30, -1, true),
         plan("p-1", "d-1", "Przegląd roczny kotła", 365, -12, true),
         plan("p-6", "d-404", "Kontrola szczelności", 180, -3, true)});
  }
};

// Reports success with a fixed id and stores nothing, so the history read from History stays the
// same.
struct NoCreator final : service_history::OrganizationServiceHistoryEntryCreator {
  kit::Future<service_history::CreateServiceHistoryEntryResult> create(
      service_history::CreateServiceHistoryEntryCommand) const override {
    return kit::Future<service_history::CreateServiceHistoryEntryResult>::ready(
        service_history::CreateServiceHistoryEntrySuccess{
            service_history::ServiceHistoryEntryId::require("e-9")});
  }
};

struct NoWriter final : OrganizationMaintenancePlanWriter {
  // Shared by the three write methods: each succeeds with the id p-9, whatever the command holds,
  // and leaves ShotPlans untouched.
  static kit::Future<MaintenancePlanWriteResult> done() {
    return kit::Future<MaintenancePlanWriteResult>::ready(
        MaintenancePlanWriteSuccess{MaintenancePlanId::require("p-9")});
  }
  kit::Future<MaintenancePlanWriteResult> create(CreateMaintenancePlanCommand) const override {
    return done();
  }
  kit::Future<MaintenancePlanWriteResult> update(UpdateMaintenancePlanCommand) const override {
    return done();
  }
  kit::Future<MaintenancePlanWriteResult> deactivate(DeactivateMaintenancePlanCommand) const override {
    return done();
  }
};

// The section registry below is built against these modules. The three share one display name and
// differ by key alone.
std::shared_ptr<const ModuleRegistry> modules() {
  std::vector<std::shared_ptr<const TalvarisModule>> list;
  for (const char* key : {"devices", "service_history", "maintenance"})
    list.push_back(std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key)));
  return std::make_shared<const ModuleRegistry>(std::move(list));
}

// Gathers the fakes that replace the data sources, so the real pages run on fixed data. The store
// is held by shared_ptr because the provider override keeps a reference to it as well.
struct ShotSources {
  std::shared_ptr<devices::testing::ScriptedDeviceStore> store =
      std::make_shared<devices::testing::ScriptedDeviceStore>();
  std::vector<kit::Override> overrides() {
    // Filled before the override list is built, so the devices are in place when a page first
    // reads the store. They are filed under org-1, so the active organization must have that id
    // for them to be found.
    store->active["org-1"] = devices();
    // The clock override must be the same fixedNow() that daysFromToday() counts from: plan p-1 is
    // due at -12, and "12 dni po terminie" is true only while both agree. The capability key set
    // is empty, so anything drawn here doesn't depend on such a key being granted.
    return {
        activeOrganizationPlatformContextProvider.overrideWith(
            [](kit::Ref&) { return std::optional<PlatformContext>(screenshotContext()); }),
        currentOrganizationMemberCapabilityKeysProvider.overrideWith(
            [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
        currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey&) {
          // Every module key is allowed, so module access hides no section or page.
          return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
        }),
        devices::organizationDeviceStoreProvider.overrideWithValue(store),
        devices::organizationDeviceReferenceLabelsSourceProvider.overrideWithValue(
            std::make_shared<Labels>()),
        service_history::organizationServiceHistoryStoreProvider.overrideWithValue(
            std::make_shared<History>()),
        organizationMaintenancePlanStoreProvider.overrideWithValue(std::make_shared<ShotPlans>()),
        maintenanceDueNowProvider.overrideWithValue(std::function<kit::DateTime()>(fixedNow)),
        service_history::organizationServiceHistoryEntryCreatorProvider.overrideWithValue(
            std::make_shared<NoCreator>()),
        organizationMaintenancePlanWriterProvider.overrideWithValue(std::make_shared<NoWriter>()),
        devices::deviceDetailsSectionRegistryProvider.overrideWith([](kit::Ref&) {
          // Maintenance is listed before service history.
          return std::make_shared<const devices::DeviceDetailsSectionRegistry>(
              std::vector<std::shared_ptr<const devices::DeviceDetailsSection>>{
                  maintenanceDeviceDetailsSection(), service_history::serviceHistoryDeviceDetailsSection()},
              *modules());
        })};
  }
};

class DeviceServiceScreenshots : public testing::ScreenshotTest {
 protected:
  // The page, and the dialog `openDialog` opens over it, with `shows` looked for in the painted tree.
  static kit::qt::testing::Picture render(bool dark, const std::vector<kit::ui::Finder>& shows,
                                          std::function<WidgetPtr()> page,
                                          const std::function<void(BuildContext&)>& openDialog = {}) {
    // Sources and host are new for each picture, so no open dialog or loaded state carries over
    // from the one before.
    ShotSources sources;
    testing::ScreenshotHost app("device-service", {1280, 1300}, sources.overrides());
    // themedApp() receives the address of this pointer; its value is passed on only after the
    // first painted frame, when the tree has been built. Reading it earlier could hand a null
    // context to the dialog opener.
    BuildContext* home = nullptr;
    app.setRootWidget(testing::themedApp(
        dark, [page] { return make<material::Scaffold>(material::ScaffoldOptions{.body = page()}); }, &home));
    app.show();
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // `openDialog` is empty for the plain page pictures; otherwise it is run with `home`, so the
    // dialog opens over the page.
    return testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(500)}, home, openDialog);
  }
};

// Seven pictures in each of two themes, fourteen files in all. Each names texts that must be in
// the tree, so a page stuck on loading or an error fails the test instead of being saved as a good
// picture.
TEST_F(DeviceServiceScreenshots, TheDevicePageThePlanDialogsAndTheMaintenancePage) {
  auto devicePage = [] { return make<devices::DeviceDetailsPage>(DeviceId::require("d-1"), fingerprint()); };
  // Turns a dialog factory into the callback render() expects. The future of showDialog completes
  // only when the dialog closes, which no step here does, so it is spawned rather than waited for.
  // The factory is captured by value because the callback runs after open() has returned.
  auto open = [](std::function<WidgetPtr()> dialog) {
    return [dialog](BuildContext& home) {
      kit::spawn(material::showDialog<bool>(home, [dialog](BuildContext&) -> WidgetPtr {
        return make<devices::DeviceDialogContextGuard>(fingerprint(), dialog());
      }));
    };
  };
  // Only satisfies the constructor: no step here submits the form, so the denied outcome doesn't
  // appear in a picture.
  auto submit = [](MaintenancePlanEditableFields) {
    return kit::Future<WriteOutcome>::ready(WriteOutcome::denied);
  };
  for (bool dark : {false, true}) {
    // Adds the theme to failure messages, since both passes run the same checks.
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "dark" : "light";
    // Captures the loop's variables by reference, which holds because it is called only within the
    // same pass. The theme goes into the file name, as in device-details-light.png, so the second
    // pass doesn't overwrite the first.
    auto shot = [&](const std::string& name, const std::vector<kit::ui::Finder>& shows,
                    std::function<WidgetPtr()> page, const std::function<void(BuildContext&)>& dialog = {}) {
      // A non-fatal check: if one picture fails, the remaining ones are still taken.
      EXPECT_TRUE(kit::qt::testing::savedShowing(render(dark, shows, std::move(page), dialog),
                                                 path(name + "-" + theme + ".png")));
    };
    shot("device-details", {find::text("7571234501"), find::text("Błąd F4 – brak płomienia")}, devicePage);
    // Without a plan the form must show the adding title; the next picture passes a plan and
    // expects the editing one.
    shot("maintenance-plan-form-new", {find::text("Dodaj plan"), find::text("Interwał w dniach")}, devicePage,
         open([submit] { return make<MaintenancePlanFormDialog>(std::nullopt, submit); }));
    shot("maintenance-plan-form-edit",
         {find::text("Edytuj plan"), find::text("Przegląd zgodnie z instrukcją producenta.")}, devicePage,
         open([submit] {
           // Same values as p-1 in ShotPlans, so the form agrees with the plan listed on the page
           // behind it.
           return make<MaintenancePlanFormDialog>(plan("p-1", "d-1", "Przegląd roczny kotła", 365, -12, true),
                                                  submit);
         }));
    shot("maintenance-plan-deactivate",
         {find::text(
              "Plan „Przegląd roczny kotła” zostanie wyłączony. Jego dane i historia pozostaną zachowane."),
          find::text("Dezaktywuj")},
         devicePage, open([] {
           // The title passed here must appear inside the quoted sentence looked for above.
           return make<MaintenancePlanDeactivateDialog>("Przegląd roczny kotła", [] {
             return kit::Future<WriteOutcome>::ready(WriteOutcome::stored);
           });
         }));
    // The plan's offset of -12 from 17 December 2026 falls on Saturday, 5 December, which checks
    // the weekday as well as the date.
    shot("maintenance-plan-details", {find::text("Szczegóły planu"), find::text("sobota, 5 grudnia 2026")},
         devicePage, open([] {
           return make<MaintenancePlanDetailsDialog>(
               plan("p-1", "d-1", "Przegląd roczny kotła", 365, -12, true));
         }));
    shot("service-history-add-entry",
         {find::text("Dodaj wpis historii"), find::text("Ten wpis nie zmieni bieżącego statusu urządzenia.")},
         devicePage, [](BuildContext& home) {
           // Doesn't go through open(): this dialog takes the fingerprint itself and is shown
           // without the guard around it. The status passed is the one boiler() has.
           kit::spawn(material::showDialog<bool>(home, [](BuildContext&) -> WidgetPtr {
             return make<service_history::AddServiceHistoryDialog>(DeviceId::require("d-1"), fingerprint(),
                                                                   devices::DeviceStatus::service);
           }));
         });
    // The first text joins the manufacturer and model of d-3, reached through plan p-5, so it
    // proves that plans and devices were matched; the second comes from p-1, twelve days overdue.
    shot("maintenance-page", {find::text("Rational iCombi Pro 10-1/1"), find::text("12 dni po terminie")},
         [] { return make<MaintenancePage>(); });
  }
}

}  // namespace
}  // namespace talvaris::maintenance
