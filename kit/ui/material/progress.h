// Progress indicators: a linear bar and a circular ring, determinate (value 0..1) or indeterminate (no
// value).
//
//   make<LinearProgressIndicator>(0.4)
//   make<CircularProgressIndicator>()          // indeterminate
#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {

struct ProgressOptions {
  std::optional<Color> color{};            // default: the scheme's primary
  std::optional<Color> backgroundColor{};  // the track
  double strokeWidth = 4;                  // ring width, or bar height
  double size = 40;                        // the ring's diameter
  std::string semanticsLabel{};
};

class LinearProgressIndicator final : public StatelessWidget {
 public:
  explicit LinearProgressIndicator(std::optional<double> value = std::nullopt, ProgressOptions options = {})
      : value(value), options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::optional<double> value;
  const ProgressOptions options;
};

class CircularProgressIndicator final : public StatelessWidget {
 public:
  explicit CircularProgressIndicator(std::optional<double> value = std::nullopt, ProgressOptions options = {})
      : value(value), options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::optional<double> value;
  const ProgressOptions options;
};

}  // namespace kit::ui::material
