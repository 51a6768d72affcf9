// Small pieces sections and dialogs build with.
#include "src/shared/controls/section_parts.h"

#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"

namespace talvaris::shared::controls {

kit::ui::WidgetPtr spacedColumn(kit::ui::WidgetList children, double gap, kit::ui::CrossAxisAlignment cross) {
  kit::ui::WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), gap);
  return kit::ui::make<kit::ui::Column>(
      std::move(spaced),
      kit::ui::FlexOptions{.crossAxisAlignment = cross, .mainAxisSize = kit::ui::MainAxisSize::min});
}

kit::ui::WidgetPtr errorLine(kit::ui::BuildContext& context, std::string message, const std::string& key) {
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyMedium;
  style.color = theme.colorScheme.error;
  return kit::ui::keyed<kit::ui::Text>(kit::ui::Key(key), std::move(message),
                                       kit::ui::TextOptions{.style = style});
}

std::function<void()> enabledIf(bool enabled, std::function<void()> action) {
  return enabled ? std::move(action) : std::function<void()>();
}

}  // namespace talvaris::shared::controls
