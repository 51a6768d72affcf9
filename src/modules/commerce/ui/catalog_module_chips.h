// CatalogModuleChips: the module names of a catalogue product as a wrapping row of chips (gaps 8 and 6),
// one per module key in the given order, in the language of the nearest localisation scope.
//
//   kit::ui::make<talvaris::commerce::CatalogModuleChips>(std::vector<std::string>{"devices", "calendar"});
#pragma once

#include <string>
#include <vector>

#include "kit/ui/widget.h"

namespace talvaris::commerce {

class CatalogModuleChips final : public kit::ui::StatelessWidget {
 public:
  explicit CatalogModuleChips(std::vector<std::string> moduleKeys) : moduleKeys(std::move(moduleKeys)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;

  const std::vector<std::string> moduleKeys;
};

}  // namespace talvaris::commerce
