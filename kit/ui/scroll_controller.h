// ScrollController: the scroll offset of one viewport, shared by the screen and the viewport.
//
//   auto scroll = std::make_shared<ScrollController>();
//   scroll->jumpTo(scroll->maxScrollExtent());   // to the end
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace kit::ui {

class ScrollController {
 public:
  explicit ScrollController(double initialOffset = 0) : offset_(initialOffset) {}
  double offset() const { return offset_; }
  // Moves to `offset`, kept within [0, maxScrollExtent] once the viewport has been laid out.
  void jumpTo(double offset);
  double maxScrollExtent() const { return maxExtent_; }
  double viewportExtent() const { return viewport_; }
  double contentExtent() const { return content_; }
  bool hasMetrics() const { return hasMetrics_; }

  using ListenerId = std::uint64_t;
  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);

  // Called when a layout changed the content or viewport extent. A listener runs inside that layout, so it
  // may only schedule work (a post-frame rebuild, for example).
  ListenerId addMetricsListener(std::function<void()> listener);
  void removeMetricsListener(ListenerId id);

  // Set by the viewport after layout; clamps the offset without notifying the offset listeners.
  void applyMetrics(double contentExtent, double viewportExtent);

 private:
  void notify();
  double offset_;
  double maxExtent_ = 0;
  double viewport_ = 0;
  double content_ = 0;
  bool hasMetrics_ = false;
  std::map<ListenerId, std::function<void()>> listeners_;
  std::map<ListenerId, std::function<void()>> metricsListeners_;
  ListenerId next_ = 1;
};

}  // namespace kit::ui
