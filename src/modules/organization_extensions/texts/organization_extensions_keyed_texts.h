// OrganizationExtensionsTexts: the texts of the extensions page's own cards and of the calendar's shortcut
// to it, read by key with the rules of KeyedStrings. The rows are in organization_extensions_keyed_texts.inc.
//
//   talvaris::organization_extensions::OrganizationExtensionsTexts::of(context).text("save");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::organization_extensions {

class OrganizationExtensionsTexts final : public KeyedStrings {
 public:
  explicit OrganizationExtensionsTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static OrganizationExtensionsTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static OrganizationExtensionsTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> organizationExtensionsKeyedTextTable();

}  // namespace talvaris::organization_extensions
