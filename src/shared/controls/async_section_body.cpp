// The spinner, failure-with-retry and content switch of a section that loads by itself.
#include "src/shared/controls/async_section_body.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/text.h"

namespace talvaris::shared::controls {

using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;

WidgetPtr AsyncSectionBody::build(kit::ui::BuildContext&) const {
  switch (options.phase) {
    case kit::LoadPhase::idle:
    case kit::LoadPhase::loading:
      return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    case kit::LoadPhase::ready:
    case kit::LoadPhase::empty:
      return options.content ? options.content : kit::ui::SizedBox::shrink();
    case kit::LoadPhase::failure:
    case kit::LoadPhase::denied:
      break;
  }
  const AsyncSectionRetry& retry = options.retry;
  material::ButtonOptions button{.onPressed = retry.onPressed,
                                 .semanticsIdentifier = retry.semanticsIdentifier};
  if (!retry.icon.empty()) button.icon = make<kit::ui::Icon>(retry.icon, kit::ui::IconOptions{.size = 18});
  WidgetPtr pressable = retry.filled ? WidgetPtr(make<material::FilledButton>(retry.label, std::move(button)))
                                     : WidgetPtr(make<material::TextButton>(retry.label, std::move(button)));
  return make<kit::ui::Column>(
      WidgetList{make<kit::ui::Text>(options.failure), kit::ui::SizedBox::ofHeight(options.gap),
                 make<kit::ui::Align>(std::move(pressable), kit::ui::Alignment::centerLeft())},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::shared::controls
