// ModuleCatalogTexts: the texts of the module catalogue page, read by key with the rules of KeyedStrings
// (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any other
// language). The rows are in module_catalog_keyed_texts.inc.
//
//   talvaris::module_catalog::ModuleCatalogTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::module_catalog {

class ModuleCatalogTexts final : public KeyedStrings {
 public:
  explicit ModuleCatalogTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static ModuleCatalogTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> moduleCatalogKeyedTextTable();

}  // namespace talvaris::module_catalog
