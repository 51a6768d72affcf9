// Small pieces sections and dialogs build with: a column with gaps, a line in the error colour, a state
// message, the page buttons of a list, a button action that is only there when enabled, and the validator
// of a field that must not be blank.
//
//   children.push_back(talvaris::shared::controls::errorLine(context, message, "worker-documents-error"));
//   .onPressed = talvaris::shared::controls::enabledIf(!busy, [this] { refresh(); })
//   .validator = talvaris::shared::controls::requiredText(strings.str("required"))
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/ui/flex.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

// The children `gap` apart, as small as they are along the column.
kit::ui::WidgetPtr spacedColumn(kit::ui::WidgetList children, double gap = 8,
                                kit::ui::CrossAxisAlignment cross = kit::ui::CrossAxisAlignment::stretch);
// `message` in the theme's body text and error colour, keyed `key`.
// `token`: a refusal count, so that a line refused again while shown is brought into view again.
kit::ui::WidgetPtr errorLine(kit::ui::BuildContext& context, std::string message, const std::string& key,
                             int token = -1);
// A state message: a 20-pixel progress circle before the text when busy, `action` under it when given;
// keyed `key` unless it is empty.
kit::ui::WidgetPtr stateMessage(const std::string& text, bool busy, kit::ui::WidgetPtr action = nullptr,
                                const std::string& key = {});
struct PageButton {
  std::string key;
  std::string label;
  std::function<void()> onPressed;  // none: the button is left out
};
// The buttons that have an action, as text buttons 8 apart in a wrap; none when no button has one.
//   if (kit::ui::WidgetPtr paging = pageButtons({{"projects-previous", t("previous"), previous}, ...}))
kit::ui::WidgetPtr pageButtons(std::vector<PageButton> buttons);
// The action when enabled, else none (a disabled button).
std::function<void()> enabledIf(bool enabled, std::function<void()> action);
// `message` for a value that is blank once trimmed, else no error.
kit::ui::material::Validator requiredText(std::string message);

}  // namespace talvaris::shared::controls
