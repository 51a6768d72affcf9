// OrganizationSettingsTexts: the texts of the organization settings page, read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in organization_settings_keyed_texts.inc.
//
//   talvaris::OrganizationSettingsTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::organization_settings {

class OrganizationSettingsTexts final : public KeyedStrings {
 public:
  explicit OrganizationSettingsTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static OrganizationSettingsTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static OrganizationSettingsTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> organizationSettingsKeyedTextTable();

}  // namespace talvaris::organization_settings
