// Small pieces sections and dialogs build with.
#include "src/shared/controls/section_parts.h"

#include "kit/text/trim.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"

namespace talvaris::shared::controls {

// The gaps are put into the child list before the column is made, as the options given to the
// column set no spacing. The minimal main size keeps it no taller than the children and their
// gaps.
kit::ui::WidgetPtr spacedColumn(kit::ui::WidgetList children, double gap, kit::ui::CrossAxisAlignment cross) {
  kit::ui::WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), gap);
  return kit::ui::make<kit::ui::Column>(
      std::move(spaced),
      kit::ui::FlexOptions{.crossAxisAlignment = cross, .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Recolours a copy of the theme's style. The token goes to the revealing wrapper and not to the
// text, so a count going from 1 to 2 has an effect even when the message stays the same.
kit::ui::WidgetPtr errorLine(kit::ui::BuildContext& context, std::string message, const std::string& key,
                             int token) {
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyMedium;
  style.color = theme.colorScheme.error;
  // A refusal's reason shown below the fold is brought into view when it appears.
  return kit::ui::make<kit::ui::material::RevealOnShow>(
      kit::ui::keyed<kit::ui::Text>(kit::ui::Key(key), std::move(message),
                                    kit::ui::TextOptions{.style = style}),
      token);
}

kit::ui::WidgetPtr stateMessage(const std::string& text, bool busy, kit::ui::WidgetPtr action,
                                const std::string& key) {
  kit::ui::WidgetList row;
  if (busy) {
    row.push_back(kit::ui::make<kit::ui::SizedBox>(
        20, 20, kit::ui::make<kit::ui::material::CircularProgressIndicator>()));
    row.push_back(kit::ui::SizedBox::ofWidth(12));
  }
  // Flexible lets a long text wrap in the width left beside the circle instead of running out of
  // the row.
  row.push_back(kit::ui::make<kit::ui::Flexible>(kit::ui::make<kit::ui::Text>(text)));
  kit::ui::WidgetList column{kit::ui::make<kit::ui::Row>(std::move(row))};
  // The gap comes with the action, so a message without one has no blank space under it.
  if (action) {
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    column.push_back(std::move(action));
  }
  const kit::ui::FlexOptions options{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                     .mainAxisSize = kit::ui::MainAxisSize::min};
  // Without this case several messages that pass no key would all carry the same empty one.
  if (key.empty()) return kit::ui::make<kit::ui::Column>(std::move(column), options);
  return kit::ui::keyed<kit::ui::Column>(kit::ui::Key(key), std::move(column), options);
}

kit::ui::WidgetPtr pageButtons(std::vector<PageButton> buttons) {
  kit::ui::WidgetList shown;
  for (PageButton& button : buttons) {
    if (!button.onPressed) continue;
    shown.push_back(kit::ui::keyed<kit::ui::material::TextButton>(
        kit::ui::Key(button.key), std::move(button.label),
        kit::ui::material::ButtonOptions{.onPressed = std::move(button.onPressed)}));
  }
  // Gives null rather than an empty wrap, so the caller can test the result and leave out the
  // space around it as well.
  if (shown.empty()) return nullptr;
  return kit::ui::make<kit::ui::Wrap>(std::move(shown), kit::ui::WrapOptions{.spacing = 8});
}

// Decides while building, not at the press: the buttons take an empty function as disabled, so
// they also look disabled.
std::function<void()> enabledIf(bool enabled, std::function<void()> action) {
  return enabled ? std::move(action) : std::function<void()>();
}

// The validator keeps its own copy of the message and can outlive the caller's string. It only
// judges the value: " x " passes and is not trimmed for the caller.
kit::ui::material::Validator requiredText(std::string message) {
  return [message = std::move(message)](const std::string& value) -> std::optional<std::string> {
    if (kit::text::isBlank(value)) return message;
    return std::nullopt;
  };
}

}  // namespace talvaris::shared::controls
