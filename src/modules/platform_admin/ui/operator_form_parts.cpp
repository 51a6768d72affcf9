// The operator's form fields and dialog actions.
#include "src/modules/platform_admin/ui/operator_form_parts.h"

#include "kit/ui/key.h"
#include "kit/ui/text_editing.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::platform_admin {

namespace controls = shared::controls;

// Builds the text fields and the two buttons of the operator's dialogs, with one string serving as
// both widget key and semantics identifier. A field takes its saving state from a flag, while the
// buttons take theirs from the callbacks alone.
kit::ui::WidgetPtr operatorTextField(const char* key,
                                     std::shared_ptr<kit::ui::TextEditingController> controller,
                                     std::string label, controls::AppTextFieldOptions options, bool saving) {
  // These assignments follow the caller's options, so a controller, label, read-only flag or
  // identifier set there is replaced, and the other options pass through unchanged.
  options.controller = std::move(controller);
  options.label = std::move(label);
  options.readOnly = saving;
  options.semanticsIdentifier = key;
  return kit::ui::keyed<controls::AppTextField>(kit::ui::Key(key), std::move(options));
}

// There is no saving flag here: the caller passes empty callbacks while it saves. Cancel comes
// first in the returned order.
std::vector<kit::ui::WidgetPtr> operatorDialogActions(const std::string& prefix, std::string cancelLabel,
                                                      std::function<void()> onCancel, std::string saveLabel,
                                                      std::function<void()> onSave) {
  return {kit::ui::keyed<controls::AppButton>(
              kit::ui::Key(prefix + "-cancel"), std::move(cancelLabel),
              controls::AppButtonOptions{.onPressed = std::move(onCancel),
                                         .variant = controls::AppButtonVariant::ghost,
                                         .semanticsIdentifier = prefix + "-cancel"}),
          kit::ui::keyed<controls::AppButton>(
              kit::ui::Key(prefix + "-save"), std::move(saveLabel),
              controls::AppButtonOptions{
                  .onPressed = std::move(onSave), .icon = "save", .semanticsIdentifier = prefix + "-save"})};
}

}  // namespace talvaris::platform_admin
