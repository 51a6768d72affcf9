// The preset editor page on screen: a new preset's key from its name, the category that forces owner only,
// the target block, the policy's message before any call, and a refused update that keeps the input.
#include "src/modules/platform_offer/ui/module_preset_editor_page.h"

#include <gtest/gtest.h>

#include "src/modules/platform_offer/testing/offer_screen_world.h"

namespace talvaris::platform_offer {
namespace {

using kit::ui::make;
using module_presets::PresetCatalogCategory;
using testing::OfferScreenWorld;
using testing::presetEntry;

// Opens the editor page in an English test world, so the expected messages below are the English
// texts. The category passed in is ready; a test that needs individual has to pick it on screen.
struct EditorScreen : OfferScreenWorld {
  explicit EditorScreen(std::optional<module_presets::DurablePresetCatalogEntry> entry = {},
                        OrderedKeySet<ModuleKey> initial = {})
      : OfferScreenWorld("en") {
    pushPage(
        make<ModulePresetEditorPage>(std::move(entry), PresetCatalogCategory::ready, std::move(initial)));
  }
  // Calls the checkbox handler directly and lets the screen settle. The page toggles whatever
  // value it is given, so ticking the same module twice would untick it. A failed assertion leaves
  // just this helper, and the calling test runs on.
  void tick(const std::string& module) {
    const auto* box = tester->widget<kit::ui::material::CheckboxListTile>(
        kit::ui::find::byKey(kit::ui::Key("module-preset-module-" + module)));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->options.onChanged);
    box->options.onChanged(true);
    settle();
  }
};

// The key field is left empty, so the stored key must come from the name: "Serwis maszyn" becomes
// "serwis_maszyn". The page result of true shows that the page closed after the save.
TEST(ModulePresetEditorPage, ANewPresetIsCreatedUnderTheKeyOfItsName) {
  EditorScreen world;
  EXPECT_TRUE(world.shows("New preset"));
  ASSERT_TRUE(world.type("module-preset-name", "Serwis maszyn"));
  world.tick("customers");
  ASSERT_TRUE(world.tap("module-preset-save"));
  ASSERT_EQ(world.presets->recipes.size(), 1u);
  EXPECT_EQ(world.presets->recipes[0].key.value(), "serwis_maszyn");
  ASSERT_TRUE(world.pageResult && world.pageResult->isReady());
  EXPECT_EQ(world.pageResult->value(), std::optional<bool>(true));
}

// Walks through three refusals on one page. The devices tick from the second step is still there
// in the third, so the last message also proves that the name and key are checked before the
// dependencies. The name is not blank there, which means it is the key made from it that is
// missing.
TEST(ModulePresetEditorPage, AMissingDependencyOrNoModuleStopsBeforeAnyCall) {
  EditorScreen world;
  ASSERT_TRUE(world.type("module-preset-name", "Serwis"));
  ASSERT_TRUE(world.tap("module-preset-save"));
  EXPECT_EQ(world.text("module-preset-save-error"), "The preset must contain at least one module.");
  world.tick("devices");
  ASSERT_TRUE(world.tap("module-preset-save"));
  EXPECT_EQ(world.text("module-preset-save-error"), "Include all required module dependencies.");
  ASSERT_TRUE(world.type("module-preset-name", "ąę"));
  ASSERT_TRUE(world.tap("module-preset-save"));
  EXPECT_EQ(world.text("module-preset-save-error"), "The preset name and stable key are required.");
  EXPECT_TRUE(world.presets->writes.empty());
}

// The target row has to appear first, otherwise its absence after the switch to individual would
// prove nothing.
TEST(ModulePresetEditorPage, IndividualForcesOwnerOnlyAndHidesSelectedOrganizations) {
  EditorScreen world;
  world.pick("module-preset-visibility", std::string("selected_organizations"));
  EXPECT_TRUE(world.has("module-preset-target-org-1"));
  world.pick("module-preset-category", std::string("individual"));
  EXPECT_FALSE(world.has("module-preset-target-org-1"));
  const auto* visibility = world.tester->widget<kit::ui::material::DropdownButton<std::string>>(
      kit::ui::find::byKey(kit::ui::Key("module-preset-visibility")));
  ASSERT_NE(visibility, nullptr);
  EXPECT_EQ(visibility->options.value, std::optional<std::string>("owner_only"));
  EXPECT_EQ(visibility->options.items.size(), 1u);
}

// The write itself is made to fail here, so the local checks have passed and the save has begun.
// The enabled button at the end shows that the saving state was taken back, and the stored recipe
// must still hold its modules.
TEST(ModulePresetEditorPage, AnEditedDraftKeepsItsKeyAndARefusalKeepsTheInput) {
  EditorScreen world(presetEntry({.version = "v-2"}), OrderedKeySet<ModuleKey>{ModuleKey("rentals")});
  EXPECT_TRUE(world.shows("Edit draft"));
  EXPECT_FALSE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("module-preset-key"))));
  world.presets->failing = {"updateDraft"};
  ASSERT_TRUE(world.type("module-preset-name", "Serwis 2"));
  ASSERT_TRUE(world.tap("module-preset-save"));
  EXPECT_EQ(world.text("module-preset-save-error"),
            "Saving the preset could not be confirmed. Refresh the data before retrying.");
  EXPECT_TRUE(world.shows("Serwis 2"));
  ASSERT_EQ(world.presets->recipes.size(), 1u);
  EXPECT_EQ(world.presets->recipes[0].moduleKeys,
            (OrderedKeySet<ModuleKey>{ModuleKey("customers"), ModuleKey("rentals")}));
  EXPECT_TRUE(world.enabled("module-preset-save"));
}

}  // namespace
}  // namespace talvaris::platform_offer
