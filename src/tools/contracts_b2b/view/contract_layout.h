// The contract screens' shared layout pieces: a column stretched to the full width and as tall as its
// children, and a child aligned left.
//
//   return contractColumn({contractLeft(make<TextButton>(...)), make<Text>(...)});
#pragma once

#include <utility>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/widget.h"

namespace talvaris::contracts_b2b {

inline kit::ui::WidgetPtr contractColumn(kit::ui::WidgetList children) {
  return kit::ui::make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

inline kit::ui::WidgetPtr contractLeft(kit::ui::WidgetPtr child) {
  return kit::ui::make<kit::ui::Align>(std::move(child), kit::ui::Alignment::centerLeft());
}

}  // namespace talvaris::contracts_b2b
