// Progress indicators: a linear bar and a circular ring, determinate (value 0..1) or indeterminate (no
// value: animated from the frame clock for as long as it is shown; pumpAndSettle does not wait for it).
//
//   make<LinearProgressIndicator>(0.4)
//   make<CircularProgressIndicator>()          // indeterminate
#pragma once

#include <chrono>
#include <optional>

#include "kit/paint/color.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

struct ProgressOptions {
  std::optional<Color> color{};            // default: the scheme's primary
  std::optional<Color> backgroundColor{};  // the track
  double strokeWidth = 4;                  // ring width, or bar height
  double size = 40;                        // the ring's diameter
  std::string semanticsLabel{};
};

class LinearProgressIndicator final : public StatefulWidget {
 public:
  explicit LinearProgressIndicator(std::optional<double> value = std::nullopt, ProgressOptions options = {})
      : value(value), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  static constexpr std::chrono::milliseconds period{1800};  // one indeterminate cycle
  const std::optional<double> value;
  const ProgressOptions options;
};

class CircularProgressIndicator final : public StatefulWidget {
 public:
  explicit CircularProgressIndicator(std::optional<double> value = std::nullopt, ProgressOptions options = {})
      : value(value), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  static constexpr std::chrono::milliseconds period{1333};
  const std::optional<double> value;
  const ProgressOptions options;
};

}  // namespace kit::ui::material
