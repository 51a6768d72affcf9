// DashboardStrings: the organization dashboard's own texts (the role line and the member's guide); the
// tiles' texts are DashboardTexts keys.
//
//   talvaris::dashboard::DashboardStrings(*talvaris::lookupAppLocalizations("en")).yourRole();   // "Your
//   role: "
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::dashboard {

class DashboardStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static DashboardStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#include "src/modules/dashboard/texts/dashboard_texts.inc"
#undef TALVARIS_TEXT
};

// The rows of dashboard_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> dashboardTextTable();

}  // namespace talvaris::dashboard
