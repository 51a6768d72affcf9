// AppScrollableTable: a wide table in its own horizontal scroll area with a draggable scroll bar while
// it is wider than the page, so the table does not widen the page. TableColumns: the cells of a table of
// fixed column widths.
//
//   make<AppScrollableTable>(make<kit::ui::material::DataTable>(...));
//   const TableColumns columns{.widths = kColumnWidths};
//   columns.textCell(0, customer.name, bodyStyle);
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/paint/color.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"

namespace kit::ui {
class ScrollController;
}  // namespace kit::ui

namespace talvaris::shared::controls {

class AppScrollableTable final : public kit::ui::StatefulWidget {
 public:
  explicit AppScrollableTable(kit::ui::WidgetPtr table) : table(std::move(table)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr table;
};

// Fixed column widths: a cell is its column's width and the row's height less the 1-pixel divider, padded
// and centred left; a text cell is one line, cut with an ellipsis.
struct TableColumns {
  std::span<const double> widths;
  double rowHeight = 52;
  double cellPadding = 12;

  double width() const;
  kit::ui::WidgetPtr cell(int column, kit::ui::WidgetPtr child) const;
  kit::ui::WidgetPtr textCell(int column, const std::string& text, const kit::ui::TextStyle& style) const;
  // The heading row: one label per column, `height` high, padded and centred left like the cells.
  kit::ui::WidgetPtr headingRow(const std::vector<std::string>& labels, const kit::ui::TextStyle& style,
                                double height) const;
  // One row of cells as the table's width and row height less its 1-pixel divider, the divider below it.
  kit::ui::WidgetPtr framedRow(kit::ui::WidgetPtr cells, kit::ui::Color divider) const;
};

}  // namespace talvaris::shared::controls
