// The module chips of a catalogue product.
#include "src/modules/commerce/ui/catalog_module_chips.h"

#include "kit/ui/material/chips.h"
#include "kit/ui/wrap.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/commerce/logic/catalog_display.h"

namespace talvaris::commerce {

// Asks catalogModuleChipLabels for the display names of the module keys and moves each one into
// its own chip, so the row follows the order of that list.
kit::ui::WidgetPtr CatalogModuleChips::build(kit::ui::BuildContext& context) const {
  // Without a surrounding localisation scope the names come out in English.
  const std::string language = scopeLanguageCode(context).value_or("en");
  kit::ui::WidgetList chips;
  for (std::string& label : catalogModuleChipLabels(language, moduleKeys)) {
    chips.push_back(kit::ui::make<kit::ui::material::Chip>(std::move(label)));
  }
  return kit::ui::make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 6});
}

}  // namespace talvaris::commerce
