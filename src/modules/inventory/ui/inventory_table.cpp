// The inventory's lazy table and list notices.
#include "src/modules/inventory/ui/inventory_table.h"

#include <algorithm>

#include "kit/intl/money_format.h"
#include "kit/money/money.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_strings.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

namespace {

// Lays out one line of the table. build() uses it for the header as well as for each data row, so
// both get the same column widths and stay aligned. The columns decide how many cells there are: a
// missing or null cell becomes an empty box that still holds its column's width, and cells beyond
// the last column are dropped.
WidgetPtr tableRow(const std::vector<InventoryTableColumn>& columns, double scale, double height,
                   WidgetList cells) {
  WidgetList row;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    WidgetPtr cell = i < cells.size() && cells[i] ? cells[i] : kit::ui::SizedBox::shrink();
    const kit::ui::Alignment alignment =
        columns[i].numeric ? kit::ui::Alignment::centerRight() : kit::ui::Alignment::centerLeft();
    // The width includes the padding of 12 on each side, so at scale 1 a column declared 90 wide
    // leaves 66 for its content.
    row.push_back(make<kit::ui::SizedBox>(columns[i].width * scale, height,
                                          make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(12, 0),
                                                                 make<kit::ui::Align>(cell, alignment))));
  }
  return make<kit::ui::Row>(std::move(row));
}

// A card at the top of the space it is given, as wide as the space.
WidgetPtr topOfSpace(WidgetPtr card) {
  // The column takes up the spare height, so a notice keeps its own 120 or 160 instead of being
  // stretched when it stands where a tall table would.
  return make<kit::ui::Column>(
      WidgetList{std::move(card)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace

// Builds the card around a layout builder, because column widths, height and the need to scroll
// depend on the space offered, which is known only during layout.
WidgetPtr InventoryTable::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  // A copy of the theme's style, so the bold weight and the colour stay local to this header.
  kit::ui::TextStyle heading = theme.textTheme.labelLarge;
  heading.fontWeight = 700;
  heading.color = theme.colorScheme.onSurfaceVariant;
  // The layout callback runs later than this method, so it captures its own copy of the options
  // rather than a pointer to this widget.
  const InventoryTableOptions table = options;
  return kit::ui::keyed<controls::AppCard>(
      kit::ui::Key(options.semanticsIdentifier),
      make<kit::ui::LayoutBuilder>(
          [table, heading](kit::ui::BuildContext&, const kit::ui::BoxConstraints& c) {
            // The table is at least as wide as its columns together, or `minWidth` if that is
            // larger. Columns of 200 and 300 with a `minWidth` of 400 give 500.
            double minimum = 0;
            for (const InventoryTableColumn& column : table.columns) minimum += column.width;
            minimum = std::max(minimum, table.minWidth);
            // With unbounded width there is nothing to fill, so the table takes its minimum; width
            // and available are then equal and no scrolling is added.
            const double available = std::isfinite(c.maxWidth) ? c.maxWidth : minimum;
            const double width = std::max(minimum, available);
            // Summed again without `minWidth`, since the scale must relate the final width to the
            // declared column widths alone.
            double natural = 0;
            for (const InventoryTableColumn& column : table.columns) natural += column.width;
            // Stretches the columns in proportion until they fill the width. Columns of 200 and
            // 300 in a space of 1000 get scale 2 and become 400 and 600. Without columns, or with
            // zero widths, the scale is 1, which avoids a division by zero.
            const double scale = natural > 0 ? width / natural : 1;
            WidgetList headers;
            for (const InventoryTableColumn& column : table.columns) {
              headers.push_back(make<kit::ui::Text>(
                  column.label, kit::ui::TextOptions{.style = heading, .maxLines = 1, .ellipsis = true}));
            }
            // Copies for the row builder below: the list calls it for rows as they are needed,
            // after the locals of this callback are gone.
            auto cells = table.cells;
            auto columns = table.columns;
            const double rowHeight = table.rowHeight;
            // Header, divider and list are stacked, and the list is expanded into what remains.
            // That needs a finite height, which the sized box further down supplies. The header
            // stays outside the list, so it does not scroll away with the rows.
            WidgetPtr body = make<kit::ui::Column>(WidgetList{
                tableRow(table.columns, scale, 48, std::move(headers)), make<material::Divider>(false, 1.0),
                make<kit::ui::Expanded>(make<kit::ui::ListView>(
                    table.rowCount,
                    [cells, columns, scale, rowHeight](kit::ui::BuildContext& rowContext, int index) {
                      return tableRow(columns, scale, rowHeight, cells(rowContext, index));
                    },
                    kit::ui::ListViewOptions{.itemExtent = rowHeight}))});
            // In unbounded height the table sizes itself to its rows, but to ten at most: 48 for
            // the header, 1 for the divider and the rows. With the default row height of 52, 3
            // rows give 205, and 10 or 10,000 rows give 569; further rows scroll inside the list.
            const double height =
                std::isfinite(c.maxHeight) ? c.maxHeight : 48 + rowHeight * std::min(table.rowCount, 10) + 1;
            WidgetPtr sized = make<kit::ui::SizedBox>(width, height, std::move(body));
            // Sideways scrolling is added when the minimum exceeds the space: a minimum of 1180 in
            // a space of 1000 keeps its 1180 inside a viewport of 1000. The margin of 0.5 keeps
            // rounding differences from turning on scrolling for a table that fits.
            if (width > available + 0.5) {
              return WidgetPtr(
                  make<kit::ui::SizedBox>(available, height, make<controls::AppScrollableTable>(sized)));
            }
            return sized;
          }),
      kit::ui::EdgeInsets::all(0));
}

WidgetPtr InventoryListNotice::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyLarge;
  style.color = theme.colorScheme.onSurfaceVariant;
  return topOfSpace(make<controls::AppCard>(make<kit::ui::SizedBox>(
      -1, 120,
      make<kit::ui::Center>(make<kit::ui::Text>(
          text, kit::ui::TextOptions{.style = style, .align = kit::ui::TextAlign::center})))));
}

WidgetPtr InventoryLoadFailure::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyLarge;
  style.color = theme.colorScheme.error;
  const InventoryStrings strings = InventoryStrings::of(context);
  // The identifier serves both as the card's key and as the stem of the button's id, so
  // "parts-error" gives a button "parts-error-retry". It should be distinct for each list.
  return topOfSpace(kit::ui::keyed<controls::AppCard>(
      kit::ui::Key(semanticsIdentifier),
      make<kit::ui::SizedBox>(
          -1, 160,
          make<kit::ui::Center>(make<kit::ui::Column>(
              WidgetList{
                  make<kit::ui::Text>(
                      text, kit::ui::TextOptions{.style = style, .align = kit::ui::TextAlign::center}),
                  kit::ui::SizedBox::ofHeight(16),
                  make<controls::AppButton>(
                      std::string(strings.retry()),
                      controls::AppButtonOptions{.onPressed = onRetry,
                                                 .icon = "refresh",
                                                 .variant = controls::AppButtonVariant::secondary,
                                                 .semanticsIdentifier = semanticsIdentifier + "-retry"})},
              kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                   .mainAxisSize = kit::ui::MainAxisSize::min})))));
}

// Takes the actions by value so the two callbacks can be moved into the buttons. `kind` and `id`
// are read for both buttons and therefore must not be moved. `strings` is needed only during the
// call, because the tooltips are copied.
WidgetPtr inventoryRowActions(kit::ui::BuildContext& row, const InventoryTexts& strings,
                              InventoryRowActions actions) {
  const material::ThemeData& theme = material::Theme::of(row);
  return make<kit::ui::Row>(
      WidgetList{
          make<material::IconButton>(
              "edit",
              material::IconButtonOptions{.onPressed = std::move(actions.onEdit),
                                          .tooltip = std::string(strings.text("partsTableEdit")),
                                          .iconSize = 20,
                                          .semanticsIdentifier = actions.kind + "-edit-" + actions.id}),
          make<material::IconButton>(
              "delete",
              material::IconButtonOptions{.onPressed = std::move(actions.onDelete),
                                          .tooltip = std::string(strings.text("partsTableDelete")),
                                          .iconSize = 20,
                                          .color = theme.colorScheme.error,
                                          .semanticsIdentifier = actions.kind + "-delete-" + actions.id})},
      kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
}

// Puts the page together from parts handed over by value. The table slot is expanded, so the page
// itself needs a bounded height; an InventoryTable placed there then sees a finite height and does
// not fall back to its ten-row limit.
WidgetPtr inventoryListPage(kit::ui::BuildContext& context, const std::string& title, InventoryListAdd add,
                            InventoryListSearch search, WidgetPtr table) {
  WidgetList header{inventoryTitle(context, title)};
  // Tested before the callback is moved out. Without a button the title is the row's single child
  // and stays at the start of the line.
  if (add.onAdd) {
    header.push_back(make<controls::AppButton>(
        std::move(add.label),
        controls::AppButtonOptions{.onPressed = std::move(add.onAdd),
                                   .icon = "add",
                                   .semanticsIdentifier = std::move(add.semanticsIdentifier)}));
  }
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(
          WidgetList{make<kit::ui::Row>(
                         std::move(header),
                         kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::spaceBetween}),
                     kit::ui::SizedBox::ofHeight(24),
                     make<kit::ui::Align>(
                         make<controls::AppSearchField>(std::move(search.hint), std::move(search.onChanged)),
                         kit::ui::Alignment::centerLeft()),
                     kit::ui::SizedBox::ofHeight(24), make<kit::ui::Expanded>(std::move(table))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
}

// A denied load shows the standard refusal text and ignores `failure`; for any other status
// `failure` is shown as given. The status is not checked to be a failure, so the caller decides
// when to show this card.
WidgetPtr inventoryLoadFailure(kit::ui::BuildContext& context, kit::LoadPhase status,
                               std::string_view failure, std::function<void()> onRetry,
                               std::string semanticsIdentifier) {
  const std::string_view text =
      status == kit::LoadPhase::denied ? InventoryStrings::of(context).loadRefused() : failure;
  // The view is copied into a string here, since the widget may outlive the text the caller
  // passed.
  return make<InventoryLoadFailure>(std::string(text), std::move(onRetry), std::move(semanticsIdentifier));
}

WidgetPtr inventoryTitle(kit::ui::BuildContext& context, const std::string& text) {
  kit::ui::TextStyle style = material::Theme::of(context).textTheme.headlineSmall;
  style.fontWeight = 700;
  return make<kit::ui::Text>(text, kit::ui::TextOptions{.style = style});
}

// Rows have a fixed height, so a longer text has to be cut rather than wrapped onto lines that
// would not fit.
WidgetPtr inventoryCellText(const std::string& text) {
  return make<kit::ui::Text>(text, kit::ui::TextOptions{.maxLines = 1, .ellipsis = true});
}

}  // namespace talvaris::inventory
