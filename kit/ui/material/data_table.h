// DataTable: columns (numeric ones aligned right, sortable by a header tap), rows with tap and selection,
// cells of any widget, inside horizontal scrolling (a controller and a scroll bar if given). Rows show in the
// order given: sorting is the caller's. A row with a key keeps its cells' state (a field's text and caret,
// focus, hover, an open menu) wherever it moves; rows without one are matched by position.
//
//   make<DataTable>(DataTableOptions{
//       .columns = {{.label = "Klient"}, {.label = "Kwota", .numeric = true, .onSort = sortByAmount}},
//       .rows = {{.cells = {make<Text>("Anna"), make<Text>("12,50")}, .onSelectChanged = select, .key = id}},
//       .sortColumnIndex = 1, .sortAscending = false})
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/key.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {

struct DataColumn {
  std::string label{};
  bool numeric = false;
  std::string tooltip{};
  std::function<void(int columnIndex, bool ascending)> onSort{};
};

struct DataRow {
  std::vector<WidgetPtr> cells{};
  bool selected = false;
  std::function<void(bool selected)> onSelectChanged{};
  std::function<void()> onLongPress{};
  Key key{};  // e.g. the record's id; unique among the table's rows
};

struct DataTableOptions {
  std::vector<DataColumn> columns{};
  std::vector<DataRow> rows{};
  std::optional<int> sortColumnIndex{};
  bool sortAscending = true;
  bool showCheckboxColumn = true;  // shown when some row can be selected
  double headingRowHeight = 56;
  double dataRowHeight = 52;
  double columnSpacing = 56;
  std::string semanticsIdentifier{};
  // The horizontal scrolling the table sits in (none: its own) and, when set, its scroll bar.
  std::shared_ptr<ScrollController> horizontalController{};
  std::optional<ScrollbarOptions> scrollbar{};
};

class DataTable final : public StatelessWidget {
 public:
  explicit DataTable(DataTableOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const DataTableOptions options;
};

}  // namespace kit::ui::material
