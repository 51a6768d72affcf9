// DashboardPage: the organization workspace's start screen ("/"): the organization's logo, name and the
// person's role, a grid of metric tiles of the dashboard contributions the person may see, and for a
// member a short guide to the screens they may open.
//
//   make<DashboardPage>()
#pragma once

#include <cstddef>
#include <memory>

#include "kit/ui/consumer.h"

namespace talvaris::dashboard {

class DashboardPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// The tiles laid out for the available width: 280 per column, one to three columns, 16 between.
class OrganizationDashboardMetrics final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// Columns for `width` and each tile's width.
int dashboardColumnsFor(double width);
double dashboardTileWidth(double width, int columns);

}  // namespace talvaris::dashboard
