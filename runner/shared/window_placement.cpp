// DPI scaling of the main window's rectangle.
#include "runner/shared/window_placement.h"

namespace talvaris::runner {

WindowRect scaleToDpi(const WindowRect& logical, unsigned dpi) {
  const double factor = (dpi == 0 ? 96 : dpi) / 96.0;
  auto scale = [factor](int value) { return static_cast<int>(value * factor); };
  return {.x = scale(logical.x),
          .y = scale(logical.y),
          .width = scale(logical.width),
          .height = scale(logical.height)};
}

}  // namespace talvaris::runner
