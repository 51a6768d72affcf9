// The table's own horizontal scroll area.
#include "src/shared/controls/app_scrollable_table.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"

namespace talvaris::shared::controls {

namespace {

class AppScrollableTableState final : public kit::ui::State<AppScrollableTable> {
  void initState() override { controller_ = std::make_shared<kit::ui::ScrollController>(); }
  void dispose() override { controller_.reset(); }

  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    return kit::ui::make<kit::ui::material::Scrollbar>(
        kit::ui::make<kit::ui::SingleChildScrollView>(
            kit::ui::make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 0, 0, 12), widget().table),
            kit::ui::ScrollOptions{.axis = kit::ui::Axis::horizontal, .controller = controller_}),
        controller_,
        kit::ui::material::ScrollbarOptions{
            .axis = kit::ui::Axis::horizontal, .thumbVisibility = true, .interactive = true});
  }

  std::shared_ptr<kit::ui::ScrollController> controller_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> AppScrollableTable::createState() const {
  return std::make_unique<AppScrollableTableState>();
}

double TableColumns::width() const {
  double total = 0;
  for (double w : widths) total += w;
  return total;
}

kit::ui::WidgetPtr TableColumns::cell(int column, kit::ui::WidgetPtr child) const {
  return kit::ui::make<kit::ui::SizedBox>(
      widths[static_cast<std::size_t>(column)], rowHeight - 1,
      kit::ui::make<kit::ui::Padding>(
          kit::ui::EdgeInsets::symmetric(cellPadding, 0),
          kit::ui::make<kit::ui::Align>(std::move(child), kit::ui::Alignment::centerLeft())));
}

kit::ui::WidgetPtr TableColumns::textCell(int column, const std::string& text,
                                          const kit::ui::TextStyle& style) const {
  return cell(column, kit::ui::make<kit::ui::Text>(
                          text, kit::ui::TextOptions{.style = style, .maxLines = 1, .ellipsis = true}));
}

kit::ui::WidgetPtr TableColumns::headingRow(const std::vector<std::string>& labels,
                                            const kit::ui::TextStyle& style, double height) const {
  kit::ui::WidgetList heading;
  for (std::size_t i = 0; i < labels.size() && i < widths.size(); ++i) {
    heading.push_back(kit::ui::make<kit::ui::SizedBox>(
        widths[i], height,
        kit::ui::make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(cellPadding, 0),
            kit::ui::make<kit::ui::Align>(
                kit::ui::make<kit::ui::Text>(labels[i], kit::ui::TextOptions{.style = style, .maxLines = 1}),
                kit::ui::Alignment::centerLeft()))));
  }
  return kit::ui::make<kit::ui::Row>(std::move(heading));
}

kit::ui::WidgetPtr TableColumns::framedRow(kit::ui::WidgetPtr cells, kit::ui::Color divider) const {
  return kit::ui::make<kit::ui::Column>(kit::ui::WidgetList{
      kit::ui::make<kit::ui::SizedBox>(width(), rowHeight - 1, std::move(cells)),
      kit::ui::make<kit::ui::Container>(
          kit::ui::ContainerOptions{.color = divider, .width = width(), .height = 1}),
  });
}

}  // namespace talvaris::shared::controls
