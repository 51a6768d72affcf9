// The small form dialog of the resources screens (a reading, a place): its fields 12 apart in a form,
// "cancel" (answers false) and "save" while not busy, 420 wide; keys "<keyPrefix>-cancel", "<keyPrefix>-save"
// and the dialog's "<keyPrefix>-dialog". Also the text the screens show for a failed write.
//
//   return resourceFormDialog(context, {.title = s.str("addReading"), .fields = std::move(fields), ...});
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/form.h"
#include "kit/ui/widget.h"
#include "src/modules/resources/logic/resources_providers.h"

namespace kit::ui {
class WidgetRef;
}  // namespace kit::ui

namespace talvaris::resources {

struct ResourceFormDialogParts {
  std::string title;
  kit::ui::WidgetList fields;
  std::shared_ptr<kit::ui::material::FormController> form;
  std::string keyPrefix;  // "resource-reading"
  bool busy = false;
  std::function<void()> onSave;
};

kit::ui::WidgetPtr resourceFormDialog(kit::ui::BuildContext& context, ResourceFormDialogParts parts);

// The text of a failed write (the row of its key); a denial is first reported for `scope`.
std::string resourceWriteFailureText(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref,
                                     const ResourceScope& scope, const std::exception_ptr& failure);

}  // namespace talvaris::resources
