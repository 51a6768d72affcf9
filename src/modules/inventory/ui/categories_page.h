// The third inventory tab: the organization's categories with their search, the add and edit dialog and
// the delete of a category no active part uses.
#pragma once

#include <functional>
#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/inventory/model/inventory_category.h"

namespace talvaris::inventory {

class CategoriesPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

class CategoriesTable final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// Gets the entries: the caller adds them as a new category or takes them over onto the edited one.
using CategorySaveCallback = std::function<kit::Future<void>(NewInventoryCategory)>;

// Closes after a successful save; a failed save shows its text in a snack bar and keeps the entries.
class CategoryFormDialog final : public kit::ui::StatefulWidget {
 public:
  CategoryFormDialog(std::optional<InventoryCategory> category, CategorySaveCallback onSave)
      : category(std::move(category)), onSave(std::move(onSave)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<InventoryCategory> category;
  const CategorySaveCallback onSave;
};

kit::Future<void> showCategoryFormDialog(kit::ui::BuildContext& context,
                                         std::optional<InventoryCategory> category,
                                         CategorySaveCallback onSave);

}  // namespace talvaris::inventory
