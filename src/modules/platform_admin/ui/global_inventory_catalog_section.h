// GlobalInventoryCatalogSection: the home's catalogue tab, where the operator keeps the global suppliers and
// parts every organization may pick from: both lists (archived entries included), adding and editing
// (suppliers in the inventory's supplier dialog, parts in GlobalPartDialog) and archiving. Every change
// ends with a fresh read of the catalogue.
//
//   make<GlobalInventoryCatalogSection>();
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/supplier.h"

namespace talvaris::platform_admin {

class GlobalInventoryCatalogSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

using GlobalPartSave = std::function<kit::Future<void>(inventory::NewGlobalInventoryPart)>;

// The add or edit dialog of a global part; it closes with no result once the save succeeded, or on cancel.
class GlobalPartDialog final : public kit::ui::StatefulWidget {
 public:
  GlobalPartDialog(std::vector<inventory::Supplier> suppliers,
                   std::optional<inventory::GlobalInventoryPart> part, GlobalPartSave onSave)
      : suppliers(std::move(suppliers)), part(std::move(part)), onSave(std::move(onSave)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::vector<inventory::Supplier> suppliers;  // the ones offered, in order
  const std::optional<inventory::GlobalInventoryPart> part;
  const GlobalPartSave onSave;
};

}  // namespace talvaris::platform_admin
