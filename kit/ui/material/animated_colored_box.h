// AnimatedColoredBox: a box painted in one colour behind its child that moves to a new colour over
// `duration` on the frame clock (an implicit animation: the change of the widget starts it).
//
//   make<AnimatedColoredBox>(theme.colorScheme.secondaryContainer, band)   // 200 ms
#pragma once

#include <chrono>

#include "kit/paint/color.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

class AnimatedColoredBox final : public StatefulWidget {
 public:
  AnimatedColoredBox(Color color, WidgetPtr child,
                     std::chrono::microseconds duration = std::chrono::milliseconds(200))
      : color(color), child(std::move(child)), duration(duration) {}
  std::unique_ptr<StateBase> createState() const override;
  const Color color;
  const WidgetPtr child;
  const std::chrono::microseconds duration;
};

}  // namespace kit::ui::material
