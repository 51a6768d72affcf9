// DataTable layout: one column of cells per table column, so that each column is as wide as its widest cell.
#include "kit/ui/material/data_table.h"

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

namespace {
// Sized explicitly: icons report no intrinsic width, and columns are as wide as their cells' intrinsics.
WidgetPtr sortIcon(bool ascending) {
  return make<SizedBox>(18, 18,
                        make<Icon>(ascending ? "arrow_upward" : "arrow_downward", IconOptions{.size = 18}));
}
}  // namespace

namespace {

// The horizontal scrolling around the table, with a controller of its own when none is given.
class HorizontalScroll final : public StatefulWidget {
 public:
  HorizontalScroll(WidgetPtr child, std::shared_ptr<ScrollController> controller,
                   std::optional<ScrollbarOptions> scrollbar)
      : child(std::move(child)), controller(std::move(controller)), scrollbar(scrollbar) {}
  // The widget only carries configuration; anything that has to last between builds belongs in the
  // state made here.
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const std::shared_ptr<ScrollController> controller;
  const std::optional<ScrollbarOptions> scrollbar;
};

class HorizontalScrollState final : public State<HorizontalScroll> {
  WidgetPtr build(BuildContext&) override {
    std::shared_ptr<ScrollController> scroll = widget().controller;
    if (!scroll) {
      // The fallback controller is made at most once per state and then reused, so rebuilding the
      // table with new rows does not swap the controller under the view. If the caller supplies
      // one, it takes precedence on that build.
      if (!own_) own_ = std::make_shared<ScrollController>();
      scroll = own_;
    }
    WidgetPtr view = make<SingleChildScrollView>(
        widget().child, ScrollOptions{.axis = Axis::horizontal, .controller = scroll});
    if (!widget().scrollbar) return view;
    // The options are copied because the widget's field is const. Whatever axis the caller set is
    // overwritten to match the view, and the bar gets the same controller as the view so that both
    // follow one position.
    ScrollbarOptions bar = *widget().scrollbar;
    bar.axis = Axis::horizontal;
    return make<Scrollbar>(view, scroll, bar);
  }
  std::shared_ptr<ScrollController> own_;
};

std::unique_ptr<StateBase> HorizontalScroll::createState() const {
  return std::make_unique<HorizontalScrollState>();
}

}  // namespace

// The columns are laid out independently, so rows line up across them only because every column
// uses the same fixed heights. By default the header takes 56 plus a line of 1, and each row 52
// plus 1: the third row starts at 57 + 2 * 53 = 163. A cell or header of another height in one
// column would shift everything below it there.
WidgetPtr DataTable::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  const ColorScheme& s = t.colorScheme;
  const DataTableOptions& o = options;
  // This check must come before any column is built, since the cells are later read as r.cells[c]
  // for every column index without a bounds check.
  for (const DataRow& r : o.rows) {
    if (r.cells.size() != o.columns.size())
      throw ArgumentError("rows: a row has " + std::to_string(r.cells.size()) + " cells for " +
                          std::to_string(o.columns.size()) + " columns");
  }
  bool checkboxes = o.showCheckboxColumn;
  if (checkboxes) {
    // The option alone is not enough: at least one row needs onSelectChanged. A table with no
    // rows, or with only long-press rows, therefore gets no checkbox column, which also changes
    // the first data column's left padding below.
    checkboxes = false;
    for (const DataRow& r : o.rows) checkboxes = checkboxes || static_cast<bool>(r.onSelectChanged);
  }
  auto rowBackground = [&](const DataRow& r) {
    return r.selected ? std::optional<Color>(s.primary.withAlpha(0x14)) : std::nullopt;
  };
  auto dataCell = [&](const DataRow& r, WidgetPtr content, Alignment align, double padLeft, double padRight) {
    BoxDecoration bg;
    bg.color = rowBackground(r);
    WidgetPtr cell = make<DecoratedBox>(
        bg, make<SizedBox>(
                -1, o.dataRowHeight,
                make<Padding>(EdgeInsets::only(padLeft, 0, padRight, 0), make<Align>(content, align, 1.0))));
    // No widget spans a whole row, so each cell carries its own detector with the row's callbacks,
    // and together they make the entire row respond. A row with neither callback gets no detector.
    if (r.onSelectChanged || r.onLongPress) {
      GestureDetector::Callbacks cb;
      // The callback and the selection are captured by value because the handler runs after build
      // has returned. The table never changes the selection itself: tapping an unselected row
      // calls f(true), and the highlight appears once the caller rebuilds with selected set.
      if (r.onSelectChanged) cb.onTap = [f = r.onSelectChanged, v = r.selected] { f(!v); };
      if (r.onLongPress) cb.onLongPress = [f = r.onLongPress](Offset) { f(); };
      cell = make<GestureDetector>(std::move(cb), cell, HitTestBehavior::opaque);
    }
    return cell;
  };
  BoxDecoration line;
  line.color = t.dividerTheme.color.value_or(s.outlineVariant);
  auto divider = [&] { return make<SizedBox>(-1, 1, make<DecoratedBox>(line, nullptr)); };
  const FlexOptions stacked{.crossAxisAlignment = CrossAxisAlignment::stretch,
                            .mainAxisSize = MainAxisSize::min};
  // One table column: the header, then each row's cell with the line under it, keyed by the row's key so
  // that a cell's state (text, focus, hover, an open menu) moves with its row when rows move.
  auto tableColumn = [&](WidgetPtr header, const std::function<WidgetPtr(const DataRow&)>& cellOf) {
    WidgetList out{std::move(header), divider()};
    for (const DataRow& r : o.rows)
      out.push_back(keyed<Column>(r.key, WidgetList{cellOf(r), divider()}, stacked));
    // The width settles at the widest child's, and the stretch alignment then gives every cell and
    // line that full width, so row backgrounds and dividers run on into the neighbouring columns
    // without gaps.
    return make<IntrinsicWidth>(make<Column>(std::move(out), stacked));
  };

  WidgetList columns;
  if (checkboxes) {
    columns.push_back(tableColumn(make<SizedBox>(-1, o.headingRowHeight), [&](const DataRow& r) {
      std::function<void(std::optional<bool>)> changed;
      // A row without onSelectChanged still gets a checkbox, to keep the column's rows aligned,
      // but with an empty handler. A change that reports no value counts as deselecting.
      if (r.onSelectChanged)
        changed = [f = r.onSelectChanged](std::optional<bool> v) { f(v.value_or(false)); };
      return dataCell(r, make<Checkbox>(CheckboxOptions{.value = r.selected, .onChanged = changed}),
                      Alignment::center(), 16, 0);
    }));
  }
  for (std::size_t c = 0; c < o.columns.size(); ++c) {
    const DataColumn& col = o.columns[c];
    // Half the spacing goes on each side of a boundary, so the default 56 becomes 28 + 28 between
    // two columns. The table's outer edges use 24 instead, except on the left when the checkbox
    // column comes first.
    double left = c == 0 && !checkboxes ? 24 : o.columnSpacing / 2;
    double right = c + 1 == o.columns.size() ? 24 : o.columnSpacing / 2;
    Alignment align = col.numeric ? Alignment::centerRight() : Alignment::centerLeft();
    TextStyle head = t.textTheme.titleSmall;
    WidgetList label;
    // The index counts data columns only, not the checkbox column. An unset or out-of-range index
    // marks no column as sorted.
    bool sorted = o.sortColumnIndex && *o.sortColumnIndex == static_cast<int>(c);
    // In a numeric column the icon goes before the label, so the label's end stays at the right
    // edge above the numbers; in other columns it follows the label, whose start then stays put.
    if (sorted && col.numeric) label.push_back(sortIcon(o.sortAscending));
    label.push_back(make<Text>(col.label, TextOptions{.style = head, .maxLines = 1}));
    if (sorted && !col.numeric) label.push_back(sortIcon(o.sortAscending));
    WidgetPtr header = make<SizedBox>(
        -1, o.headingRowHeight,
        make<Padding>(EdgeInsets::only(left, 0, right, 0),
                      make<Align>(make<Row>(std::move(label), FlexOptions{.mainAxisSize = MainAxisSize::min}),
                                  align, 1.0)));
    if (col.onSort) {
      // A tap on the sorted column asks for the opposite direction, and a tap on any other column
      // asks for ascending. With column 1 sorted descending, tapping it calls onSort(1, true).
      bool ascending = sorted ? !o.sortAscending : true;
      int index = static_cast<int>(c);
      header =
          tapTarget(header, [f = col.onSort, index, ascending] { f(index, ascending); }, true, col.label, {});
    }
    // The cell lambda may capture the loop's locals by reference because tableColumn calls it for
    // every row before returning and does not store it.
    columns.push_back(
        tableColumn(header, [&](const DataRow& r) { return dataCell(r, r.cells[c], align, left, right); }));
  }
  WidgetPtr table = make<Row>(std::move(columns), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                              .mainAxisSize = MainAxisSize::min});
  table = make<HorizontalScroll>(table, o.horizontalController, o.scrollbar);
  if (!o.semanticsIdentifier.empty())
    table = make<Semantics>(SemanticsProperties{.identifier = o.semanticsIdentifier}, table);
  return table;
}

}  // namespace kit::ui::material
