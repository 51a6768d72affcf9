// The pipeline owner: what render boxes need from their tree (text measuring, frame requests, host views).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kit::ui {

class RenderBox;
class TextMeasurer;
class GestureBinding;

class PipelineOwner {
 public:
  // `measurer` may be null: a tree that measures text without one bound fails (see textMeasurer).
  explicit PipelineOwner(TextMeasurer* measurer = nullptr) : measurer_(measurer) {}
  // The measurer bound to the tree; a kit::StateError when none is (the Qt host binds Qt's, the headless
  // tester the fixed one of tests).
  TextMeasurer& textMeasurer() const;
  void setTextMeasurer(TextMeasurer& m) { measurer_ = &m; }
  // Called when layout, paint or a host view needs a frame.
  void setOnNeedsVisualUpdate(std::function<void()> callback) { onNeedsVisualUpdate_ = std::move(callback); }
  void requestVisualUpdate() {
    if (onNeedsVisualUpdate_) onNeedsVisualUpdate_();
  }
  // Boxes with host views that were destroyed before the host heard of it.
  void boxDestroyed(RenderBox& box);
  void setOnBoxDestroyed(std::function<void(RenderBox&)> callback) { onBoxDestroyed_ = std::move(callback); }
  GestureBinding* gestureBinding() const { return gestures_; }
  void setGestureBinding(GestureBinding* g) { gestures_ = g; }
  // Boxes to lay out again with their old constraints before the root's layout.
  void addLayoutRoot(RenderBox& box);
  // Lays out the boxes marked since the last frame, shallowest first; a box whose size changed marks its
  // parent.
  void flushLayout();
  bool hasLayoutRoots() const { return !layoutRoots_.empty(); }
  std::uint64_t layoutCount() const { return layoutCount_; }
  void countLayout() { ++layoutCount_; }

 private:
  TextMeasurer* measurer_;
  GestureBinding* gestures_ = nullptr;
  std::function<void()> onNeedsVisualUpdate_;
  std::function<void(RenderBox&)> onBoxDestroyed_;
  std::vector<RenderBox*> layoutRoots_;
  // The roots of the pass being laid out; a box destroyed meanwhile is set to null here.
  std::vector<std::pair<int, RenderBox*>> flushing_;
  std::uint64_t layoutCount_ = 0;
};

}  // namespace kit::ui
