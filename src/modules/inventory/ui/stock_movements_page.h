// The fifth inventory tab: the read-only stock movement history with its table.
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::inventory {

class StockMovementsTable final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

class StockMovementsPage final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

}  // namespace talvaris::inventory
