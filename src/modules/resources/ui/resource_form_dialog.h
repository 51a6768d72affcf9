// The small form dialog of the resources screens (a reading, a place): its fields 12 apart in a form,
// "cancel" (answers false) and "save" while not busy, 420 wide; keys "<keyPrefix>-cancel", "<keyPrefix>-save"
// and the dialog's "<keyPrefix>-dialog".
//
//   return resourceFormDialog(context, {.title = s.str("addReading"), .fields = std::move(fields), ...});
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/form.h"
#include "kit/ui/widget.h"

namespace talvaris::resources {

struct ResourceFormDialogParts {
  std::string title;
  kit::ui::WidgetList fields;
  std::shared_ptr<kit::ui::material::FormController> form;
  std::string keyPrefix;  // "resource-reading"
  std::string cancel;
  std::string save;
  bool busy = false;
  std::function<void()> onSave;
};

kit::ui::WidgetPtr resourceFormDialog(kit::ui::BuildContext& context, ResourceFormDialogParts parts);

}  // namespace talvaris::resources
