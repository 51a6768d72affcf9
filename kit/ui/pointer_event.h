// Pointer events as they reach boxes: down, move, up, cancel and hover, in global and local positions.
#pragma once

#include <cstdint>

#include "kit/async/event_loop.h"
#include "kit/ui/geometry.h"

namespace kit::ui {

enum class PointerEventKind { down, move, up, cancel, hover, scroll };
enum class PointerDevice { mouse, touch };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::down;
  int pointer = 1;
  Offset position{};       // in the surface's coordinates
  Offset localPosition{};  // in the receiving box's coordinates (set when delivered)
  Offset scrollDelta{};    // for scroll events
  PointerDevice device = PointerDevice::mouse;
  int buttons = 1;
  Duration timestamp{0};
};

}  // namespace kit::ui
