// SheetContourDialog: the outline dialog of a "polygon" or "custom" shape. It edits a deep copy of the
// outline element by element (one card per vertex or segment, built lazily as the list scrolls) and pops
// the accepted list (kit::Json) with "applyPoints"; a list that cannot be accepted keeps the dialog open
// with the shape-parameters text. At 200 elements every add button is disabled.
//
//   auto list = co_await material::showDialog<kit::Json>(context, make<SheetContourDialog>(shape, "en"));
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/sheet_metal/sheet_shape_edit.h"

namespace talvaris::sheet_metal {

class SheetContourDialog final : public kit::ui::StatefulWidget {
 public:
  SheetContourDialog(kit::Json shape, std::string locale)
      : shape(std::move(shape)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::Json shape;
  const std::string locale;
};

class SheetContourDialogState final : public kit::ui::State<SheetContourDialog> {
 public:
  const SheetContourList& list() const { return *list_; }
  const std::optional<std::string>& error() const { return error_; }

 protected:
  void initState() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::string t(std::string_view key) const;
  // A structural operation; its failure shows the shape-parameters text.
  void structural(bool succeeded);
  kit::ui::WidgetPtr card(kit::ui::BuildContext& context, int index);
  void accept(kit::ui::BuildContext& context);

  std::optional<SheetContourList> list_;
  std::optional<std::string> error_;
};

}  // namespace talvaris::sheet_metal
