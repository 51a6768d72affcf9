// The parts the operator's form dialogs share: a text field keyed and named by its key, read-only while the
// dialog saves, and the cancel and save actions ("<prefix>-cancel", "<prefix>-save"), both disabled (no
// action) while it saves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/widget.h"
#include "src/shared/controls/app_fields.h"

namespace kit::ui {
class TextEditingController;
}

namespace talvaris::platform_admin {

kit::ui::WidgetPtr operatorTextField(const char* key,
                                     std::shared_ptr<kit::ui::TextEditingController> controller,
                                     std::string label, shared::controls::AppTextFieldOptions options,
                                     bool saving);

std::vector<kit::ui::WidgetPtr> operatorDialogActions(const std::string& prefix, std::string cancelLabel,
                                                      std::function<void()> onCancel, std::string saveLabel,
                                                      std::function<void()> onSave);

}  // namespace talvaris::platform_admin
