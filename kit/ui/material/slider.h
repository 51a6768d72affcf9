// Slider: a value picked along a horizontal track between `min` and `max` by a tap or a drag; the thumb
// shows the value. Without onChanged it is drawn disabled and ignores the pointer.
//
//   make<Slider>(SliderOptions{.value = angle, .min = -1.3, .max = 1.3,
//                              .onChanged = [this](double v) { setState([&] { angle_ = v; }); }})
#pragma once

#include <functional>
#include <string>

#include "kit/ui/widget.h"

namespace kit::ui::material {

struct SliderOptions {
  double value = 0;
  double min = 0;
  double max = 1;
  std::function<void(double)> onChanged{};
  std::string semanticsIdentifier{};
};

class Slider final : public StatelessWidget {
 public:
  explicit Slider(SliderOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  // The value at `x` on a slider `width` wide (the thumb's centre travels 12 px in from each end),
  // clamped to min..max.
  double valueAt(double x, double width) const;
  const SliderOptions options;
};

}  // namespace kit::ui::material
