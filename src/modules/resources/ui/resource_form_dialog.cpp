// The small form dialog of the resources screens.
#include "src/modules/resources/ui/resource_form_dialog.h"

#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::resources {

namespace material = kit::ui::material;

kit::ui::WidgetPtr resourceFormDialog(kit::ui::BuildContext& context, ResourceFormDialogParts parts) {
  kit::ui::BuildContext* ctx = &context;
  return kit::ui::make<material::AlertDialog>(material::AlertDialogOptions{
      .title = std::move(parts.title),
      .content = kit::ui::make<material::Form>(projects::spacedColumn(std::move(parts.fields), 12),
                                               material::FormOptions{.controller = parts.form}),
      .actions = {kit::ui::keyed<material::TextButton>(
                      kit::ui::Key(parts.keyPrefix + "-cancel"), std::move(parts.cancel),
                      material::ButtonOptions{
                          .onPressed = projects::enabledIf(
                              !parts.busy, [ctx] { material::Navigator::of(*ctx).pop(false); })}),
                  kit::ui::keyed<material::FilledButton>(
                      kit::ui::Key(parts.keyPrefix + "-save"), std::move(parts.save),
                      material::ButtonOptions{
                          .onPressed = projects::enabledIf(!parts.busy, std::move(parts.onSave)),
                          .loading = parts.busy})},
      .layout = {.width = 420, .semanticsIdentifier = parts.keyPrefix + "-dialog"}});
}

}  // namespace talvaris::resources
