// Pointer events as they reach boxes: down, move, up, cancel and hover, in global and local positions.
#pragma once

#include <cstdint>

#include "kit/async/event_loop.h"
#include "kit/paint/geometry.h"

namespace kit::ui {

enum class PointerEventKind { down, move, up, cancel, hover, scroll };
enum class PointerDevice { mouse, touch };

// The bits of `PointerEvent::buttons`: the primary button is a touch's contact or the left mouse button.
inline constexpr int kPrimaryButton = 0x01;
inline constexpr int kSecondaryButton = 0x02;
inline constexpr int kMiddleButton = 0x04;

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::down;
  int pointer = 1;
  Offset position{};       // in the surface's coordinates
  Offset localPosition{};  // in the receiving box's coordinates (set when delivered)
  Offset scrollDelta{};    // for scroll events
  PointerDevice device = PointerDevice::mouse;
  int buttons = kPrimaryButton;  // the buttons held; none on up and hover
  Duration timestamp{0};
};

}  // namespace kit::ui
