// ListView: a scrolling list that builds only the items near the visible area (a list of 100,000 rows
// costs the rows on screen). Items have a fixed extent or measure themselves.
//
//   make<ListView>(rows.size(), [&](BuildContext&, int i) { return make<RowTile>(rows[i]); },
//                  ListViewOptions{.itemExtent = 48})
#pragma once

#include <functional>
#include <optional>

#include "kit/ui/scroll_view.h"

namespace kit::ui {

struct ListViewOptions {
  Axis axis = Axis::vertical;
  std::optional<double> itemExtent{};  // unset: measured, unmeasured items estimated by the average
  std::shared_ptr<ScrollController> controller{};
  double cacheExtent = 250;
};

class ListView final : public StatefulWidget {
 public:
  using ItemBuilder = std::function<WidgetPtr(BuildContext&, int index)>;
  ListView(int itemCount, ItemBuilder itemBuilder, ListViewOptions options = {})
      : itemCount(itemCount), itemBuilder(std::move(itemBuilder)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const int itemCount;
  const ItemBuilder itemBuilder;
  const ListViewOptions options;
};

// The lazy viewport under a ListView.
class LazyList final : public RenderWidget {
 public:
  LazyList(int itemCount, ListView::ItemBuilder itemBuilder, ListViewOptions options)
      : itemCount(itemCount), itemBuilder(std::move(itemBuilder)), options(std::move(options)) {}
  std::unique_ptr<Element> createElement() const override;
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const int itemCount;
  const ListView::ItemBuilder itemBuilder;
  const ListViewOptions options;
};

}  // namespace kit::ui
