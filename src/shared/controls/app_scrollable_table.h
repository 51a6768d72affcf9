// AppScrollableTable: a wide table in its own horizontal scroll area with a draggable scroll bar while
// it is wider than the page, so the table does not widen the page.
//
//   make<AppScrollableTable>(make<kit::ui::material::DataTable>(...));
#pragma once

#include <memory>

#include "kit/ui/state.h"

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

}  // namespace talvaris::shared::controls
