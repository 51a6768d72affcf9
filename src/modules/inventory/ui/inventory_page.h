// InventoryPage: the inventory hub of the route `/inventory`, five tabs (own parts, the parts catalogue,
// categories, suppliers, stock movement history). A supplier's "View parts" opens the catalogue tab
// filtered to that supplier. Built with no arguments inside a ProviderScope.
//
//   make<talvaris::inventory::InventoryPage>()
#pragma once

#include <chrono>
#include <memory>

#include "kit/ui/state.h"

namespace talvaris::inventory {

class InventoryPage final : public kit::ui::StatefulWidget {
 public:
  // `initialTab` 0..4: own parts, catalogue, categories, suppliers, movements.
  explicit InventoryPage(int initialTab = 0) : initialTab(initialTab) {}
  static constexpr std::chrono::milliseconds tabSwitchDuration{200};
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const int initialTab;
};

}  // namespace talvaris::inventory
