// Every dialog the device page opens, through the page's own buttons: saved, cancelled or closed, each
// twice in a row. The page and both sections stay usable after the dialog's route is gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/completer.h"
#include "kit/state/notifier_provider.h"
#include "kit/time/clock.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/maintenance/ui/maintenance_section.h"
#include "src/modules/service_history/logic/service_history_controllers.h"
#include "src/modules/service_history/ui/service_history_section.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/values/calendar_days.h"
#include "src/testing/screen_state_matrix.h"

namespace talvaris::maintenance {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

PlatformContext ownerContext() {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId org = OrganizationId::require("org-1");
  return PlatformContext(identity, {{org, MembershipRole::owner, true, std::nullopt}}, org);
}

ActiveOrganizationContextFingerprint ownerFingerprint() {
  const PlatformContext context = ownerContext();
  return *ActiveOrganizationContextFingerprint::tryFrom(&context);
}

struct Entries final : service_history::OrganizationServiceHistoryStore {
  kit::Future<std::vector<service_history::ServiceHistoryEntry>> getForDeviceInOrganization(
      DeviceId, OrganizationId) const override {
    return kit::Future<std::vector<service_history::ServiceHistoryEntry>>::ready(
        {{service_history::ServiceHistoryEntryId::require("e-1"),
          service_history::ServiceEventType::inspection, "Przegląd roczny", "Bez uwag.", "Jan Kowal",
          std::nullopt, localMidnightAfterDays(kit::SystemClock().now(), -30)}});
  }
};

struct Creator final : service_history::OrganizationServiceHistoryEntryCreator {
  mutable int created = 0;
  kit::Future<service_history::CreateServiceHistoryEntryResult> create(
      service_history::CreateServiceHistoryEntryCommand) const override {
    ++created;
    return kit::Future<service_history::CreateServiceHistoryEntryResult>::ready(
        service_history::CreateServiceHistoryEntrySuccess{
            service_history::ServiceHistoryEntryId::require("e-9")});
  }
};

MaintenancePlan annualPlan() {
  return MaintenancePlan{.id = MaintenancePlanId::require("p-1"),
                         .deviceId = DeviceId::require("d-1"),
                         .title = "Przegląd roczny kotła",
                         .description = std::string("Zgodnie z instrukcją producenta."),
                         .instructions = std::nullopt,
                         .intervalDays = 365,
                         .nextDueDate = localMidnightAfterDays(kit::SystemClock().now(), 20),
                         .isActive = true};
}

struct Plans final : OrganizationMaintenancePlanStore {
  std::vector<MaintenancePlan> plans{annualPlan()};
  kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(DeviceId,
                                                                       OrganizationId) const override {
    return kit::Future<std::vector<MaintenancePlan>>::ready(plans);
  }
  kit::Future<std::vector<MaintenancePlan>> getForOrganization(OrganizationId) const override {
    return kit::Future<std::vector<MaintenancePlan>>::ready(plans);
  }
};

struct Writer final : OrganizationMaintenancePlanWriter {
  mutable std::vector<std::string> writes;
  kit::Future<MaintenancePlanWriteResult> done(std::string what) const {
    writes.push_back(std::move(what));
    return kit::Future<MaintenancePlanWriteResult>::ready(
        MaintenancePlanWriteSuccess{MaintenancePlanId::require("p-1")});
  }
  kit::Future<MaintenancePlanWriteResult> create(CreateMaintenancePlanCommand) const override {
    return done("create");
  }
  kit::Future<MaintenancePlanWriteResult> update(UpdateMaintenancePlanCommand) const override {
    return done("update");
  }
  kit::Future<MaintenancePlanWriteResult> deactivate(DeactivateMaintenancePlanCommand) const override {
    return done("deactivate");
  }
};

struct FormData final : devices::OrganizationDeviceFormReferenceDataSource {
  kit::Future<devices::DeviceFormReferenceData> getForOrganization(OrganizationId) const override {
    return kit::Future<devices::DeviceFormReferenceData>::ready(
        devices::DeviceFormReferenceData(devices::DeviceFormReferenceData::Parts{}));
  }
};

struct Sources {
  std::shared_ptr<devices::testing::ScriptedDeviceStore> devices =
      std::make_shared<devices::testing::ScriptedDeviceStore>();
  std::shared_ptr<Creator> creator = std::make_shared<Creator>();
  std::shared_ptr<Writer> writer = std::make_shared<Writer>();
  std::shared_ptr<Plans> plans = std::make_shared<Plans>();
};

struct DevicePageWorld : Sources {
  DevicePageWorld()
      : tester(
            {.surfaceSize = {1280, 2000},
             .overrides = {
                 activeOrganizationPlatformContextProvider.overrideWith(
                     [](kit::Ref&) { return std::optional<PlatformContext>(ownerContext()); }),
                 currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                     [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
                 currentModuleAccessProvider.overrideWith([this](kit::Ref& ref, const ModuleKey&) {
                   if (ref.watch(accessChecks) == 0)
                     return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
                   heldChecks.push_back(std::make_shared<kit::Completer<ModuleAccessDecision>>());
                   return kit::Future<ModuleAccessDecision>(heldChecks.back()->future());
                 }),
                 devices::organizationDeviceStoreProvider.overrideWithValue(devices),
                 devices::organizationDeviceReferenceLabelsSourceProvider.overrideWithValue(
                     std::make_shared<devices::testing::FixedLabels>()),
                 devices::organizationDeviceFormReferenceDataSourceProvider.overrideWithValue(
                     std::make_shared<FormData>()),
                 service_history::organizationServiceHistoryStoreProvider.overrideWithValue(
                     std::make_shared<Entries>()),
                 service_history::organizationServiceHistoryEntryCreatorProvider.overrideWithValue(creator),
                 organizationMaintenancePlanStoreProvider.overrideWithValue(plans),
                 organizationMaintenancePlanWriterProvider.overrideWithValue(writer),
                 devices::deviceDetailsSectionRegistryProvider.overrideWith([](kit::Ref&) {
                   std::vector<std::shared_ptr<const TalvarisModule>> modules;
                   for (const char* key : {"devices", "service_history", "maintenance"})
                     modules.push_back(
                         std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key)));
                   return std::make_shared<const devices::DeviceDetailsSectionRegistry>(
                       std::vector<std::shared_ptr<const devices::DeviceDetailsSection>>{
                           maintenanceDeviceDetailsSection(),
                           service_history::serviceHistoryDeviceDetailsSection()},
                       ModuleRegistry(std::move(modules)));
                 })}}) {
    devices->active["org-1"] = {devices::testing::makeDevice("d-1", "Viessmann")};
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
          // A new page generation is a new page (and new sections) under whatever dialog is open.
          return make<kit::ui::Consumer>([this](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
            const int generation = ref.watch(pageGeneration);
            return make<material::Scaffold>(
                material::ScaffoldOptions{.body = kit::ui::keyed<devices::DeviceDetailsPage>(
                                              kit::ui::Key("page-" + std::to_string(generation)),
                                              DeviceId::require("d-1"), ownerFingerprint())});
          });
        }}));
    settle();
  }
  void rebuildPage() {
    tester.container().read(pageGeneration.notifier())->setState(tester.container().read(pageGeneration) + 1);
    settle();
  }
  void settle() {
    tester.loop().runUntilIdle();
    tester.pumpAndSettle();
  }
  bool has(const std::string& id) { return tester.exists(find::semanticsId(id)); }
  void tap(const std::string& id) {
    tester.tap(find::semanticsId(id));
    settle();
  }
  void type(const std::string& id, const std::string& text) {
    ASSERT_TRUE(tester.enterText(find::semanticsId(id), text)) << id;
    tester.pump();
  }
  // Module access checked again (as the member's periodic re-check does): the checks stay open until
  // the test answers them.
  void recheckAccess() {
    tester.container().read(accessChecks.notifier())->setState(tester.container().read(accessChecks) + 1);
    settle();
  }
  void answerChecks(const ModuleAccessDecision& decision) {
    for (const auto& check : std::exchange(heldChecks, {})) check->complete(decision);
    settle();
  }
  kit::StateProvider<int> pageGeneration{[](kit::Ref&) { return 0; }};
  kit::StateProvider<int> accessChecks{[](kit::Ref&) { return 0; }};
  std::vector<std::shared_ptr<kit::Completer<ModuleAccessDecision>>> heldChecks;
  kit::ui::WidgetTester tester;
};

struct DialogCase {
  const char* name;
  std::function<void(DevicePageWorld&)> open;
  const char* shownBy;  // a control of the open dialog
  std::function<void(DevicePageWorld&)> fill;
  const char* closeWith;
  std::function<int(const DevicePageWorld&)> writes;
  int writesEach;  // per round
};

int noWrites(const DevicePageWorld&) {
  return 0;
}
int deviceWrites(const DevicePageWorld& w) {
  return static_cast<int>(w.devices->updates.size());
}
int historyWrites(const DevicePageWorld& w) {
  return w.creator->created;
}
int planWrites(const DevicePageWorld& w) {
  return static_cast<int>(w.writer->writes.size());
}

void openById(DevicePageWorld& w, const std::string& id) {
  w.tap(id);
}

void fillHistoryEntry(DevicePageWorld& w) {
  w.type("add_service_history_title", "Wymiana pompy");
  w.type("add_service_history_description", "Pompa obiegowa");
  w.type("add_service_history_technician", "Jan Kowal");
}

void fillPlan(DevicePageWorld& w) {
  w.type("maintenance_plan_form_title", "Kontrola ciśnienia");
  w.type("maintenance_plan_form_interval", "90");
}

void nothing(DevicePageWorld&) {}

TEST(MaintenancePlansSection, APlanCardSaysWhetherThePlanIsActiveAndOffersDeactivatingOnlyThen) {
  using State = talvaris::testing::ScreenState<DevicePageWorld>;
  const std::string deactivate =
      MaintenancePlansSection::deactivateButtonKey(MaintenancePlanId::require("p-1"));
  const std::string details = MaintenancePlansSection::detailsButtonKey(MaintenancePlanId::require("p-1"));
  auto showPlan = [](bool active) {
    return [active](DevicePageWorld& w) {
      MaintenancePlan plan = annualPlan();
      plan.isActive = active;
      w.plans->plans = {plan};
      w.tester.container().invalidate(maintenancePlanReadProvider);
      w.settle();
    };
  };
  const std::vector<State> states{
      {.state = "an active plan",
       .enter = showPlan(true),
       .shows = {.within = "maintenance_plan_p-1",
                 .texts = {"Przegląd roczny kotła", "Active"},
                 .notTexts = {"Inactive"},
                 .enabled = {deactivate, details}}},
      {.state = "an inactive plan",
       .enter = showPlan(false),
       .shows = {.within = "maintenance_plan_p-1",
                 .texts = {"Przegląd roczny kotła", "Inactive"},
                 .notTexts = {"Active"},
                 .enabled = {details},
                 .absent = {deactivate}}},
  };
  talvaris::testing::runScreenStateMatrix<DevicePageWorld>("MaintenancePlansSection", states);
}

TEST(DevicePageDialogs, EachClosesAndTheDeviceReadsOnWithItsSections) {
  const std::string planDetails =
      MaintenancePlansSection::detailsButtonKey(MaintenancePlanId::require("p-1"));
  const std::string planEdit = MaintenancePlansSection::editButtonKey(MaintenancePlanId::require("p-1"));
  const std::string planDeactivate =
      MaintenancePlansSection::deactivateButtonKey(MaintenancePlanId::require("p-1"));
  const std::vector<DialogCase> cases = {
      {"device edit saved", [](DevicePageWorld& w) { openById(w, "device_details_edit"); },
       "device_form_save", nothing, "device_form_save", deviceWrites, 1},
      {"service history entry saved", [](DevicePageWorld& w) { openById(w, "service_history_add_entry"); },
       "add_service_history_save", fillHistoryEntry, "add_service_history_save", historyWrites, 1},
      {"service history entry cancelled",
       [](DevicePageWorld& w) { openById(w, "service_history_add_entry"); }, "add_service_history_save",
       fillHistoryEntry, "add_service_history_cancel", noWrites, 0},
      {"service history entry details closed",
       [](DevicePageWorld& w) {
         w.tester.tap(find::text("Przegląd roczny"));
         w.settle();
       },
       "service_history_entry_details_close", nothing, "service_history_entry_details_close", noWrites, 0},
      {"maintenance plan added", [](DevicePageWorld& w) { openById(w, "maintenance_plan_add"); },
       "maintenance_plan_form_save", fillPlan, "maintenance_plan_form_save", planWrites, 1},
      {"maintenance plan add cancelled", [](DevicePageWorld& w) { openById(w, "maintenance_plan_add"); },
       "maintenance_plan_form_save", fillPlan, "maintenance_plan_form_cancel", noWrites, 0},
      {"maintenance plan edited", [planEdit](DevicePageWorld& w) { openById(w, planEdit); },
       "maintenance_plan_form_save", nothing, "maintenance_plan_form_save", planWrites, 1},
      {"maintenance plan details closed", [planDetails](DevicePageWorld& w) { openById(w, planDetails); },
       "maintenance_plan_details_close", nothing, "maintenance_plan_details_close", noWrites, 0},
      {"maintenance plan deactivation confirmed",
       [planDeactivate](DevicePageWorld& w) { openById(w, planDeactivate); },
       "maintenance_plan_deactivate_confirm", nothing, "maintenance_plan_deactivate_confirm", planWrites, 1},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePageWorld world;
    ASSERT_TRUE(world.has("device_details_edit"));
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      c.open(world);
      ASSERT_TRUE(world.has(c.shownBy));
      c.fill(world);
      world.tap(c.closeWith);
      EXPECT_FALSE(world.has(c.shownBy));
      EXPECT_EQ(c.writes(world), c.writesEach * round);
      // The page and both sections are still there and answer.
      EXPECT_TRUE(world.has("device_details_edit"));
      EXPECT_TRUE(world.has("service_history_add_entry"));
      EXPECT_TRUE(world.has("maintenance_plan_add"));
    }
  }
}

TEST(DevicePageDialogs, APlanDialogSavesAfterThePageUnderItWasRebuilt) {
  struct Case {
    const char* name;
    std::string opener;
    const char* shownBy;
    std::function<void(DevicePageWorld&)> fill;
    std::string write;
  };
  const std::vector<Case> cases = {
      {"new plan", "maintenance_plan_add", "maintenance_plan_form_save", fillPlan, "create"},
      {"edited plan", MaintenancePlansSection::editButtonKey(MaintenancePlanId::require("p-1")),
       "maintenance_plan_form_save", nothing, "update"},
      {"deactivation", MaintenancePlansSection::deactivateButtonKey(MaintenancePlanId::require("p-1")),
       "maintenance_plan_deactivate_confirm", nothing, "deactivate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePageWorld world;
    world.tap(c.opener);
    ASSERT_TRUE(world.has(c.shownBy));
    c.fill(world);
    world.rebuildPage();
    ASSERT_TRUE(world.has(c.shownBy));
    world.tap(c.shownBy);
    EXPECT_FALSE(world.has(c.shownBy));
    EXPECT_EQ(world.writer->writes, std::vector<std::string>{c.write});
    EXPECT_TRUE(world.has("maintenance_plan_add"));
  }
}

// Module access is checked again while a plan form is open: the sections keep the decision they had
// (the form saves and the list reloads in the same section) until the check answers; a denial then
// takes them away.
TEST(DevicePageDialogs, TheSectionsOutliveARecheckOfTheirModulesAccess) {
  DevicePageWorld world;
  world.tap("maintenance_plan_add");
  fillPlan(world);
  world.recheckAccess();
  ASSERT_FALSE(world.heldChecks.empty());
  EXPECT_TRUE(world.has("service_history_add_entry"));
  EXPECT_TRUE(world.has("maintenance_plan_add"));
  world.tap("maintenance_plan_form_save");
  EXPECT_FALSE(world.has("maintenance_plan_form_save"));
  EXPECT_EQ(world.writer->writes, std::vector<std::string>{"create"});
  EXPECT_TRUE(world.has("maintenance_plan_add"));

  world.answerChecks(ModuleAccessDecision::allowed());
  EXPECT_TRUE(world.has("maintenance_plan_add"));
  world.recheckAccess();
  world.answerChecks(ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
  EXPECT_FALSE(world.has("maintenance_plan_add"));
  EXPECT_FALSE(world.has("service_history_add_entry"));
  EXPECT_TRUE(world.has("device_details_edit"));
}

}  // namespace
}  // namespace talvaris::maintenance
