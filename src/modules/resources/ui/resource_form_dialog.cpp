// The small form dialog of the resources screens.
#include "src/modules/resources/ui/resource_form_dialog.h"

#include "kit/ui/consumer.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "src/core/write_failure.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/resources/texts/resources_strings.h"

namespace talvaris::resources {

namespace material = kit::ui::material;

// Builds the alert dialog from a caller's parts and turns a caught write exception into the text
// that can be shown in it. The caller keeps the state: it passes `busy`, the fields and the form
// controller anew on each build, and `busy` is what locks both buttons. Cancel pops false here,
// while save only runs `onSave`, so a caller has to close the dialog itself once its write
// succeeds.
kit::ui::WidgetPtr resourceFormDialog(kit::ui::BuildContext& context, ResourceFormDialogParts parts) {
  // The cancel handler runs after this call has returned, so the context must live as long as the
  // button.
  kit::ui::BuildContext* ctx = &context;
  const ResourcesStrings s = ResourcesStrings::of(context);
  // `keyPrefix` is read up to the layout at the end, so it is not moved out as the title and
  // fields are.
  return kit::ui::make<material::AlertDialog>(material::AlertDialogOptions{
      .title = std::move(parts.title),
      .content = kit::ui::make<material::Form>(projects::spacedColumn(std::move(parts.fields), 12),
                                               material::FormOptions{.controller = parts.form}),
      .actions = {kit::ui::keyed<material::TextButton>(
                      kit::ui::Key(parts.keyPrefix + "-cancel"), s.str("cancel"),
                      material::ButtonOptions{
                          .onPressed = projects::enabledIf(
                              !parts.busy, [ctx] { material::Navigator::of(*ctx).pop(false); })}),
                  kit::ui::keyed<material::FilledButton>(
                      kit::ui::Key(parts.keyPrefix + "-save"), s.str("save"),
                      material::ButtonOptions{
                          .onPressed = projects::enabledIf(!parts.busy, std::move(parts.onSave)),
                          .loading = parts.busy})},
      .layout = {.width = 420, .semanticsIdentifier = parts.keyPrefix + "-dialog"}});
}

std::string resourceWriteFailureText(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref,
                                     const ResourceScope& scope, const std::exception_ptr& failure) {
  // Only a denial reaches the reporter; any other failure just gets its text.
  if (isWriteFailure(failure, WriteOutcome::denied)) ref.read(resourceDenialReporterProvider)(scope);
  return ResourcesStrings::of(context).str(writeFailureKey(failure));
}

}  // namespace talvaris::resources
