// The inventory's tables, their row actions, the list tabs' layout and list notices. InventoryTable is a card
// with a header row and a lazy list of fixed-height rows (only the rows near the visible area are built, so
// 10,000 parts cost what 100 do); at least `minWidth` wide, scrolling sideways when the space is narrower.
// InventoryListNotice is the card of an empty list; InventoryLoadFailure the card of a failed or refused load
// with its retry button.
//
//   make<InventoryTable>(InventoryTableOptions{.columns = {{"Nazwa", 240}, {"Stan", 90, true}},
//                                              .rowCount = n, .cells = cellsOfRow, .minWidth = 1180});
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/intl/money_format.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "kit/state/list_load.h"
#include "kit/ui/widget.h"

namespace talvaris::inventory {
class InventoryTexts;
}  // namespace talvaris::inventory

namespace talvaris::inventory {

struct InventoryTableColumn {
  std::string label;
  double width = 120;  // at the minimum table width; wider tables share the extra space in proportion
  bool numeric = false;
};

struct InventoryTableOptions {
  std::vector<InventoryTableColumn> columns;
  int rowCount = 0;
  std::function<std::vector<kit::ui::WidgetPtr>(kit::ui::BuildContext&, int row)> cells;
  double minWidth = 0;
  double rowHeight = 52;
  std::string semanticsIdentifier{};
};

class InventoryTable final : public kit::ui::StatelessWidget {
 public:
  explicit InventoryTable(InventoryTableOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const InventoryTableOptions options;
};

// A card with a centred text.
class InventoryListNotice final : public kit::ui::StatelessWidget {
 public:
  explicit InventoryListNotice(std::string text) : text(std::move(text)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string text;
};

// A card with the failure text and "Spróbuj ponownie".
class InventoryLoadFailure final : public kit::ui::StatelessWidget {
 public:
  InventoryLoadFailure(std::string text, std::function<void()> onRetry, std::string semanticsIdentifier)
      : text(std::move(text)),
        onRetry(std::move(onRetry)),
        semanticsIdentifier(std::move(semanticsIdentifier)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string text;
  const std::function<void()> onRetry;
  const std::string semanticsIdentifier;
};

// A row's edit and delete icon buttons ("partsTableEdit", "partsTableDelete", the delete in the error
// colour), semantics ids "<kind>-edit-<id>" and "<kind>-delete-<id>".
struct InventoryRowActions {
  std::string kind;
  std::string id;
  std::function<void()> onEdit;
  std::function<void()> onDelete;
};
kit::ui::WidgetPtr inventoryRowActions(kit::ui::BuildContext& row, const InventoryTexts& strings,
                                       InventoryRowActions actions);

// A list tab with an add button: the title and the button (none without `onAdd`) on one line, the
// search field, then the table filling the rest.
struct InventoryListAdd {
  std::string label;
  std::string semanticsIdentifier;
  std::function<void()> onAdd{};  // none: no button
};
struct InventoryListSearch {
  std::string hint;
  std::function<void(const std::string&)> onChanged;
};
kit::ui::WidgetPtr inventoryListPage(kit::ui::BuildContext& context, const std::string& title,
                                     InventoryListAdd add, InventoryListSearch search,
                                     kit::ui::WidgetPtr table);

// The load failure of a list: "loadRefused" when it was refused, else `failure`, with the retry.
kit::ui::WidgetPtr inventoryLoadFailure(kit::ui::BuildContext& context, kit::LoadPhase status,
                                        std::string_view failure, std::function<void()> onRetry,
                                        std::string semanticsIdentifier);

// A bold headline title.
kit::ui::WidgetPtr inventoryTitle(kit::ui::BuildContext& context, const std::string& text);
// A cell text of one line, cut with an ellipsis.
kit::ui::WidgetPtr inventoryCellText(const std::string& text);
// An amount with the code "PLN" and two decimals in the language's currency pattern.
// Prices in the tables (PLN): the language's currency pattern with the code.
inline constexpr kit::intl::AmountFormat kInventoryPriceShown{.currency = kit::intl::AmountCurrency::code};

}  // namespace talvaris::inventory
