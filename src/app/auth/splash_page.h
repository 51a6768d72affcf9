// SplashPage: the full screen shown until the session has settled: a centred progress ring.
#pragma once

#include "kit/ui/widget.h"

namespace talvaris {

class SplashPage final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

}  // namespace talvaris
