// Offscreen screenshots of the operator's internal module set screens (build/<preset>/src/screenshots/):
// an organization's modules with the set editor's preview and its missing dependencies, in Polish and
// English, and the internal set section with a previewed change.
#include <gtest/gtest.h>

#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_admin/testing/platform_admin_world.h"
#include "src/modules/platform_admin/ui/internal_module_set_section.h"
#include "src/modules/platform_admin/ui/platform_owner_organization_modules_section.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/configuration/organization_configuration_test_support.h"
#include "src/platform/platform_composition_providers.h"
#include "src/shared/controls/app_button.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::ui::make;
namespace find = kit::ui::find;
namespace material = kit::ui::material;

// Builds the read that the recording port hands back: an organization with the assignment kind
// "internal" whose customers and rentals are entitled, configured and enabled. The texts expected
// in the tests below depend on this starting set, so adding or removing a key here changes what
// the previews say.
std::shared_ptr<const OrganizationConfigurationCommandRead> internalRead(const std::string& organization) {
  kit::JsonArrayBuilder modules;
  for (const char* key : {"customers", "rentals"}) {
    modules.push(Json{{"module_key", key},
                      {"configuration_entitled", true},
                      {"is_configured", true},
                      {"preference_enabled", true}});
  }
  // The read goes through fromJson, so the keys written here have to stay the ones that parser
  // looks up.
  return std::make_shared<const OrganizationConfigurationCommandRead>(
      OrganizationConfigurationCommandRead::fromJson(Json{{"organizationId", organization},
                                                          {"organizationName", "Warsztat Wewnętrzny"},
                                                          {"assignmentKind", "internal"},
                                                          {"moduleConfigurationVersion", 1},
                                                          {"configurationVersion", "v4"},
                                                          {"modules", modules.build()}}));
}

// The only preset in the overridden catalogue, published and current. Its modules, customers and
// devices, overlap with internalRead in customers alone.
module_presets::DurablePresetCatalogEntry quickStart() {
  return {.presetId = module_presets::DurablePresetId::require("preset-1"),
          .versionId = PresetVersionId::require("version-3"),
          .isCurrentVersion = true,
          .definition = {.key = ModulePresetKey("service_cmms"),
                         .versionNumber = 3,
                         .displayName = "Serwis CMMS",
                         .lifecycle = module_presets::PresetCatalogLifecycle::published,
                         .moduleKeys = OrderedKeySet<ModuleKey>(
                             std::vector<ModuleKey>{ModuleKey("customers"), ModuleKey("devices")})}};
}

// What a tap on the control of `key` calls: a checkbox's change or an AppButton's press.
void operate(talvaris::testing::ScreenshotHost& app, const std::string& key) {
  // The handlers are called directly, with no pointer event. A key that matches nothing runs the
  // loop zero times and reports no error here, so a mistyped key shows up only through the texts
  // the picture is expected to contain.
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    if (const auto* box = dynamic_cast<const material::CheckboxListTile*>(&element->widget())) {
      // Sends the opposite of the current value, and a checkbox with no value counts as unticked,
      // so the first call ticks it. A tile without onChanged is left alone.
      if (box->options.onChanged) box->options.onChanged(!box->options.value.value_or(false));
    }
    if (const auto* button = dynamic_cast<const shared::controls::AppButton*>(&element->widget())) {
      if (button->options.onPressed) button->options.onPressed();
    }
    // The cast names std::string, so a dropdown with another value type is passed over. The menu
    // is never opened: the first item is reported as chosen, whatever is selected now. With the
    // one organization that render supplies, that item is o1.
    if (const auto* picker = dynamic_cast<const material::DropdownButton<std::string>*>(&element->widget())) {
      if (picker->options.onChanged && !picker->options.items.empty())
        picker->options.onChanged(picker->options.items.front().value);
    }
  }
  // Lets the handler's work run before the next key is looked up, because that lookup sees the
  // tree as this press left it.
  kit::qt::testing::runFor(std::chrono::milliseconds(200));
}

// Takes one picture per call of render, which mounts the section, presses the given keys in order
// and grabs the result. Both tests differ only in the section, the keys and the expected texts.
class PlatformAdminScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // `body` is a function rather than a widget because the app's builder calls it whenever it
  // builds. `presses` are widget keys and don't depend on the language, while the finders in
  // `shows` do.
  static kit::qt::testing::Picture render(const std::string& language,
                                          std::function<kit::ui::WidgetPtr()> body,
                                          const std::vector<std::string>& presses,
                                          const std::vector<kit::ui::Finder>& shows) {
    // The port, its reply and the host are made anew on each call, so a module ticked for the
    // Polish picture is not still ticked in the English one.
    auto port = std::make_shared<talvaris::testing::RecordingConfigurationPort>();
    port->readReplies = {internalRead("o1")};
    // The overrides stand in for the command port, the composition, the resolved context, the
    // invalidation hook, the organization choices and the preset catalogue. Identifiers have to
    // agree across them: o1 is the organization in the read, in the selector and in the
    // membership.
    talvaris::testing::ScreenshotHost app(
        "platform-admin", {1100, 1500},
        {organizationConfigurationCommandPortProvider.overrideWithValue(
             std::shared_ptr<OrganizationConfigurationCommandPort>(port)),
         talvarisPlatformCompositionProvider.overrideWithValue(testing::moduleSetComposition()),
         platformContextResolutionStateProvider.overrideWithValue(testing::resolvedContextOf("p1", true)),
         invalidateTalvarisModuleAccessSourcesProvider.overrideWithValue(std::function<void()>([] {})),
         currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(
             std::vector<ActiveOrganizationSelectorOption>{
                 {.organization = {.organizationId = OrganizationId::require("o1"),
                                   .organizationName = "Warsztat Wewnętrzny",
                                   .isAvailable = true},
                  .membership = {.serviceCompanyId = OrganizationId::require("o1"),
                                 .role = MembershipRole::owner,
                                 .isActive = true}}}),
         module_presets::durablePresetCatalogProvider.overrideWithValue(
             std::vector<module_presets::DurablePresetCatalogEntry>{quickStart()})});
    // The lambda captures `body` by value because the app keeps the builder after this statement
    // ends.
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [body] {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(
                                            make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), body()))});
        },
        nullptr, language));
    app.show();
    // Pressing starts only after a painted frame, since operate dereferences the root element to
    // search the tree.
    kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); });
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    for (const std::string& key : presses) operate(app, key);
    // A longer wait than the one in operate, so that what the last press started can finish before
    // the picture is taken. It also applies when `presses` is empty.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    // The picture is returned by value because the host is a local and is gone once render
    // returns.
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(PlatformAdminScreenshots, TheModulesOfAnOrganizationWithTheSetEditorsPreview) {
  // Captures nothing and makes a new section on each call, so both languages can use the same
  // function.
  const auto section = [] {
    return make<PlatformOwnerOrganizationModulesSection>(OrganizationId::require("o1"));
  };
  // The order matters: the preview has to be requested after maintenance is ticked. Customers and
  // rentals from internalRead plus maintenance make three modules, which are the three names in
  // the expected Polish sentence.
  const std::vector<std::string> presses = {"po-module-set-module-maintenance",
                                            "po-module-set-preview-button"};
  const kit::qt::testing::Picture polish =
      render("pl", section, presses,
             {find::text("Moduły tej organizacji"), find::text("Podgląd zmian"), find::text("Zapisz zestaw"),
              find::text("Moduły po zmianie: Klienci, Przeglądy i utrzymanie, Wypożyczalnia")});
  // EXPECT rather than ASSERT lets the English picture be rendered and saved even when the Polish
  // one fails.
  EXPECT_TRUE(kit::qt::testing::savedShowing(polish, path("platform-organization-modules-pl.png")));
  const kit::qt::testing::Picture english =
      render("en", section, presses,
             {find::text("Modules of this organization"), find::text("Add required module")});
  EXPECT_TRUE(kit::qt::testing::savedShowing(english, path("platform-organization-modules-en.png")));
}

// The three presses build on each other: the picker takes its first organization, o1, then devices
// is ticked, then save is pressed. Devices is not in internalRead, so the expected text names it
// as the one added module.
TEST_F(PlatformAdminScreenshots, TheInternalSetSectionWithAPreviewedChange) {
  const kit::qt::testing::Picture polish =
      render("pl", [] { return make<InternalModuleSetSection>(); },
             {"internal-set-organization", "internal-set-module-devices", "internal-set-save"},
             {find::text("Zestaw wewnętrzny"), find::text("Dodawane moduły: Urządzenia"),
              find::text("Zapisz zestaw")});
  EXPECT_TRUE(kit::qt::testing::savedShowing(polish, path("platform-internal-set-pl.png")));
}

}  // namespace
}  // namespace talvaris::platform_admin
