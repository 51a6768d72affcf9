// ToolsCatalogCategories: the catalogue's two tabs, the online tools (the search element it is given) and
// the specialist applications (announced desktop programs). Both tabs stay alive, so switching keeps the
// search query and its results.
//
//   make<ToolsCatalogCategories>(make<ToolsCatalogSearch>(registry, profiles, list))
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/ui/state.h"
#include "src/core/text_table.h"

namespace talvaris {

class ToolsCatalogCategories final : public kit::ui::StatefulWidget {
 public:
  explicit ToolsCatalogCategories(kit::ui::WidgetPtr search) : search(std::move(search)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr search;
};

// The categories' texts ("specialistOnline", "specialistApps", "specialistVeltrinBrand",
// "specialistVeltrinSubtitle"): Polish for "pl", German for "de", English otherwise. Throws
// std::out_of_range for a key outside the table.
std::string toolsCategoriesText(std::string_view key, std::string_view language);

// The rows behind toolsCategoriesText, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> toolsCatalogCategoriesTextTable();

}  // namespace talvaris
