// PlatformAdminTexts: the texts of the platform operator's screens (the organization register and form,
// the personal accounts, the global parts catalogue), read by key with the rules of KeyedStrings. The rows
// are in platform_admin_texts.inc.
//
//   talvaris::platform_admin::PlatformAdminTexts::of(context).text("adminOrgStatusUpdated");
#pragma once

#include <span>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::platform_admin {

class PlatformAdminTexts final : public KeyedStrings {
 public:
  explicit PlatformAdminTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static PlatformAdminTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> platformAdminTextTable();

}  // namespace talvaris::platform_admin
