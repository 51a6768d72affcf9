// The settings package's test world (tests only): the organization context world with local preferences,
// a platform language, the web address, account preferences in the fake backend and the configuration
// command's two RPCs answering a versioned configuration of customers, devices and rentals.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/os/testing/in_memory_preferences.h"
#include "src/core/app_settings_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::organization_settings {

// Extends the context world with a fake backend that remembers module switches. The apply command
// edits preferenceOff and raises the version, and the read command builds its answer from both, so
// a read after a write shows the change. Neither handler separates organizations, so "org-1" and
// "org-2" share one set of preferences and one version.
struct SettingsTestWorld : testing::OrganizationContextTestWorld {
  explicit SettingsTestWorld(std::vector<kit::Override> extra = {})
      : testing::OrganizationContextTestWorld(withBasics(std::move(extra))) {
    backend->setTable(
        "user_preferences",
        kit::Json::array({kit::Json{{"profile_id", "p1"}, {"theme_mode", "dark"}, {"language_code", "de"}}}),
        {"profile_id"});
    backend->onRpc("get_organization_configuration_command_read",
                   [this](const kit::Json& params, const auto&) {
                     // The requested organization is only echoed back; it does not choose the
                     // modules.
                     const std::string org(params.at("organization_id_input").asString());
                     kit::JsonArrayBuilder modules;
                     for (const char* key : {"customers", "devices", "rentals"}) {
                       const bool on = !preferenceOff.contains(key);
                       // Turning rentals off makes it recorded and disabled; turning it on again
                       // removes the key, and it is unrecorded and enabled as at the start.
                       modules.push(kit::Json{{"module_key", key},
                                              {"commercially_entitled", true},
                                              {"is_configured", true},
                                              {"preference_recorded", !on},
                                              {"preference_enabled", on}});
                     }
                     // The version text is "v-1" at first and "v-2" after one applied command.
                     return kit::Json{{"organizationId", org},
                                      {"assignmentKind", "commercial"},
                                      {"modules", modules.build()},
                                      {"configurationVersion", "v-" + std::to_string(version)},
                                      {"moduleConfigurationVersion", 1}};
                   });
    backend->onRpc("apply_organization_configuration_command", [this](const kit::Json& params, const auto&) {
      const std::string key(params.at("module_key_input").asString());
      if (params.at("preference_enabled_input").asBool()) {
        preferenceOff.erase(key);
      } else {
        preferenceOff.insert(key);
      }
      // Repeating the same choice leaves the set as it was but still raises the version.
      ++version;
      return kit::Json();
    });
    for (const char* org : {"org-1", "org-2"}) {
      configure(org, {module("customers", {"commercially_entitled", "is_configured"}),
                      module("devices", {"commercially_entitled", "is_configured"}),
                      module("rentals", {"commercially_entitled", "is_configured"})});
    }
  }

  // Open to tests, which can preset keys before the first read; the handlers look here on each
  // call.
  std::set<std::string> preferenceOff;
  int version = 1;

 private:
  // Static because it runs while the base is being initialised, before this struct's own members
  // exist.
  static std::vector<kit::Override> withBasics(std::vector<kit::Override> extra) {
    extra.push_back(
        localPreferencesProvider.overrideWithValue(std::make_shared<kit::testing::InMemoryPreferences>()));
    extra.push_back(platformLanguageTagProvider.overrideWithValue("pl-PL"));
    extra.push_back(appWebUrlProvider.overrideWithValue(""));
    return extra;
  }
};

}  // namespace talvaris::organization_settings
