// The spinner, failure-with-retry and content switch of a section that loads by itself.
#include "src/shared/controls/async_section_body.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::shared::controls {

using namespace kit::ui::widget_names;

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

WidgetPtr listSectionCard(ListSectionCardOptions options) {
  std::vector<WidgetPtr> actions;
  auto addAction = [&] {
    if (!options.add) return;
    actions.push_back(make<material::IconButton>(
        "add",
        material::IconButtonOptions{.onPressed = std::move(options.add->onPressed),
                                    .tooltip = std::move(options.add->tooltip),
                                    .semanticsIdentifier = std::move(options.add->semanticsIdentifier)}));
  };
  WidgetPtr content;
  switch (options.phase) {
    case kit::LoadPhase::idle:
    case kit::LoadPhase::denied:
      return kit::ui::SizedBox::shrink();
    case kit::LoadPhase::loading:
    case kit::LoadPhase::failure:
      break;
    case kit::LoadPhase::empty:
      addAction();
      content = make<kit::ui::Text>(std::move(options.empty));
      break;
    case kit::LoadPhase::ready:
      addAction();
      content = options.items();
      break;
  }
  WidgetPtr body = make<AsyncSectionBody>(AsyncSectionBodyOptions{.phase = options.phase,
                                                                  .failure = std::move(options.failure),
                                                                  .content = std::move(content),
                                                                  .retry = std::move(options.retry),
                                                                  .gap = 12});
  return make<SectionCard>(std::move(options.title), std::move(options.icon), std::move(body),
                           std::move(actions));
}

}  // namespace talvaris::shared::controls
