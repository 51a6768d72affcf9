// The internal set screens' world: a composition of four modules (customers; devices needs customers;
// maintenance needs devices; rentals) and one preset, the fake backend's configuration read and apply over
// per-organization configurations, and a counter of module-access refreshes.
//
//   ModulesScreen world;
//   world.configurations["org-1"].configured = {"customers"};
//   world.showSection("org-1");
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/toggles.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/platform_owner_organization_modules_section.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/platform/platform_composition_providers.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::platform_admin::testing {

// Gives widget tests a fake backend that remembers each organization's module configuration, and
// short helpers to read and press the section's controls. A test fills the configurations, shows
// the section and acts on it; the read handler answers from that map and the apply handler writes
// back to it, so a later read sees what was applied. Counters and the list of applied parameters
// let a test check which calls were made. The handlers and one override hold a pointer to the
// world, so it must stay in place while the screen runs.
inline constexpr const char* kReadRpc = "get_organization_configuration_command_read";
inline constexpr const char* kActive = "o1";  // the operator's active organization in the world's context

// The row of a configured module: entitled through the configuration but not through a purchase,
// and enabled although no preference was recorded.
inline kit::Json moduleState(const std::string& key) {
  return kit::Json{
      {"module_key", key},     {"commercially_entitled", false}, {"configuration_entitled", true},
      {"is_configured", true}, {"preference_recorded", false},   {"preference_enabled", true}};
}

// The configuration the fake backend answers for an organization.
struct Configuration {
  std::string kind = "internal";
  // An organization the test never mentions gets these defaults too, so it starts with customers
  // configured.
  std::vector<std::string> configured{"customers"};
  bool ownerAccess = false;
  kit::Json presetKey = nullptr;
  kit::Json presetVersion = nullptr;
  // Sent as text with a "v" in front, so 1 reads as "v1". It is separate from
  // moduleConfigurationVersion, which stays 1 in the answers.
  int version = 1;
  std::string answeredId{};  // set: the answer names this organization instead
};

struct ModulesScreen : PlatformAdminScreenWorld {
  // The overrides are needed by the base class, so they are built before this object's own members
  // exist. That is why withModuleSetFakes is static and does no more with the pointer than store
  // it. The handlers are registered in the body, when the maps and counters are ready.
  explicit ModulesScreen(std::string locale = "en", std::vector<kit::Override> extra = {})
      : PlatformAdminScreenWorld(std::move(locale), {1280, 2000},
                                 withModuleSetFakes(std::move(extra), this)) {
    backend->onRpc(kReadRpc, [this](const kit::Json& params, const auto&) {
      // Counted on arrival, so a read whose answer the section then refuses is counted as well.
      ++reads;
      const std::string id(params["organization_id_input"].asString());
      // operator[] adds a default configuration for an unknown id, so a read never fails for lack
      // of setup. The reference is used within this call.
      const Configuration& c = configurations[id];
      kit::JsonArrayBuilder modules;
      for (const std::string& key : c.configured) modules.push(moduleState(key));
      // With answeredId set, the reply names another organization than the one asked for, which
      // lets a test see how the section treats a mismatched answer.
      return kit::Json{{"organizationId", c.answeredId.empty() ? id : c.answeredId},
                       {"organizationName", "Serwis"},
                       {"assignmentKind", c.kind},
                       {"ownerAccessActive", c.ownerAccess},
                       {"moduleConfigurationVersion", 1},
                       {"configurationVersion", "v" + std::to_string(c.version)},
                       {"presetKey", c.presetKey},
                       {"presetVersion", c.presetVersion},
                       {"modules", modules.build()}};
    });
    backend->onRpc("apply_organization_configuration_command", [this](const kit::Json& params, const auto&) {
      // The parameters are kept whole and in call order, so a test can check exactly what was
      // sent.
      applied.push_back(params);
      Configuration& c = configurations[std::string(params["organization_id_input"].asString())];
      // The sent keys replace the set and are not merged into it: applying {"devices"} over
      // {"customers"} leaves devices alone. Dependencies between modules are not checked here.
      c.configured.clear();
      for (const kit::Json& key : params["module_keys_input"].elements())
        c.configured.emplace_back(key.asString());
      // An apply moves the version on, so the read after the first one answers "v2" instead of
      // "v1".
      ++c.version;
      return kit::Json(nullptr);
    });
  }
  void showSection(const std::string& id) {
    show(kit::ui::make<PlatformOwnerOrganizationModulesSection>(OrganizationId::require(id)));
  }
  // The result is empty when the checkbox is not on screen, and also when it is there without a
  // value.
  std::optional<bool> checked(const std::string& module) {
    const auto* box = tester->widget<kit::ui::material::CheckboxListTile>(
        kit::ui::find::byKey(kit::ui::Key(checkboxPrefix + module)));
    if (box == nullptr) return std::nullopt;
    return box->options.value;
  }
  // Enabled means that the checkbox has a change handler. A missing checkbox counts as disabled,
  // so a test that expects a disabled one should also check that it exists.
  bool boxEnabled(const std::string& module) {
    const auto* box = tester->widget<kit::ui::material::CheckboxListTile>(
        kit::ui::find::byKey(kit::ui::Key(checkboxPrefix + module)));
    return box != nullptr && static_cast<bool>(box->options.onChanged);
  }
  // The same rule as for the checkboxes, applied to the press handler: a missing button and a
  // disabled one both give false.
  bool buttonEnabled(const std::string& key) {
    const auto* button = tester->widget<shared::controls::AppButton>(kit::ui::find::byKey(kit::ui::Key(key)));
    return button != nullptr && static_cast<bool>(button->options.onPressed);
  }
  const kit::ui::material::DropdownButton<std::string>* picker() {
    return tester->widget<kit::ui::material::DropdownButton<std::string>>(
        kit::ui::find::byKey(kit::ui::Key("po-module-set-preset")));
  }
  // Calls the change handler directly instead of simulating a tap. A failed ASSERT leaves this
  // helper but not the test that called it.
  void toggle(const std::string& module) {
    const auto* box = tester->widget<kit::ui::material::CheckboxListTile>(
        kit::ui::find::byKey(kit::ui::Key(checkboxPrefix + module)));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->options.onChanged);
    // The handler gets the opposite of the current value, and an unset value counts as unchecked,
    // so it becomes true.
    box->options.onChanged(!box->options.value.value_or(false));
    settle();
  }
  std::string textUnder(const std::string& key) {
    return tester->textOf(kit::ui::find::byKey(kit::ui::Key(key)));
  }

  static std::vector<kit::Override> withModuleSetFakes(std::vector<kit::Override> extra,
                                                       ModulesScreen* self) {
    extra.push_back(talvarisPlatformCompositionProvider.overrideWithValue(moduleSetComposition()));
    // Replaces the real refresh with a counter, so a test can tell that the section asked for one.
    // The counter is reached through the stored pointer when the function is called.
    extra.push_back(invalidateTalvarisModuleAccessSourcesProvider.overrideWithValue(
        std::function<void()>([self] { ++self->accessRefreshes; })));
    return extra;
  }

  // Joined with the module key, as in "po-module-set-module-customers". It must match the keys the
  // section gives its checkboxes, or the lookups above find nothing.
  std::string checkboxPrefix = "po-module-set-module-";  // the module checkboxes' keys, before the module key
  std::map<std::string, Configuration> configurations;
  std::vector<kit::Json> applied;
  int reads = 0;
  int accessRefreshes = 0;
};

}  // namespace talvaris::platform_admin::testing
