// Scrolling helpers: animated scrolling on the frame clock, ensureVisible for a widget inside scroll
// views, and Scrollbar (a thumb beside a vertical or horizontal scroll view while its content is
// larger than the view; draggable).
//
//   animateScrollTo(context, *scroll, 0, std::chrono::milliseconds(300));
//   ensureVisible(fieldContext);
//   make<Scrollbar>(make<SingleChildScrollView>(form, {.controller = scroll}), scroll,
//   ScrollbarOptions{.thumbVisibility = true})
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/paint/geometry.h"
#include "kit/paint/text_style.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

// Moves `controller` to `offset` over `duration` frame by frame (at once for a zero duration); completes
// when it arrives or when a newer animation of the same controller takes over.
Future<void> animateScrollTo(BuildContext& context, std::shared_ptr<ScrollController> controller,
                             double offset, std::chrono::microseconds duration);

// Scrolls the scroll views around `context` (the nearest first, then the ones around it, each along its
// axis) just enough to show its box; false without one.
bool ensureVisible(BuildContext& context, double alignment = 0);

struct ScrollbarOptions {
  // The scroll view's axis: a vertical bar at the right, a horizontal one at the bottom.
  Axis axis = Axis::vertical;
  // The thumb shows while the content is larger than the view, and never over content that fits (there is
  // nothing to drag). Kept for callers that ask for a bar that does not fade; this one never fades.
  bool thumbVisibility = false;
  double thickness = 8;
  bool interactive = true;  // the thumb can be dragged
};

class Scrollbar final : public StatefulWidget {
 public:
  Scrollbar(WidgetPtr child, std::shared_ptr<ScrollController> controller, ScrollbarOptions options = {})
      : child(std::move(child)), controller(std::move(controller)), options(options) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const std::shared_ptr<ScrollController> controller;
  const ScrollbarOptions options;
};

// Brings its child into view (ensureVisible, after the frame) so that a message shown below the fold, such
// as a refused save's reason, is seen: when it appears; or, given a `token`, whenever the token changes to a
// positive value (a field that stays in the tree and is refused again).
class RevealOnShow final : public StatefulWidget {
 public:
  explicit RevealOnShow(WidgetPtr child, int token = -1) : child(std::move(child)), token(token) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const int token;
};

// Fades its child to `opacity` over `duration` when the value changes (an implicit animation).
class AnimatedOpacity final : public StatefulWidget {
 public:
  AnimatedOpacity(double opacity, WidgetPtr child,
                  std::chrono::microseconds duration = std::chrono::milliseconds(200))
      : opacity(opacity), child(std::move(child)), duration(duration) {}
  std::unique_ptr<StateBase> createState() const override;
  const double opacity;
  const WidgetPtr child;
  const std::chrono::microseconds duration;
};

// Read-only text the user can select and copy (a read-only text view on the host), in the body style
// unless a style is given.
class SelectableText final : public StatefulWidget {
 public:
  explicit SelectableText(std::string text, int maxLines = 0, std::optional<TextStyle> style = std::nullopt)
      : text(std::move(text)), maxLines(maxLines), style(std::move(style)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string text;
  const int maxLines;
  const std::optional<TextStyle> style;
};

}  // namespace kit::ui::material
