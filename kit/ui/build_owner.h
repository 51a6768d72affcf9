// The build owner: the list of dirty elements, rebuilt once per frame parents first, and error reporting.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/ui_error.h"

namespace kit::ui {

class Element;
class RenderElement;
class PipelineOwner;
class FrameScheduler;

class BuildOwner {
 public:
  explicit BuildOwner(PipelineOwner& pipeline);
  ~BuildOwner();
  BuildOwner(const BuildOwner&) = delete;
  BuildOwner& operator=(const BuildOwner&) = delete;

  PipelineOwner& pipeline() const { return pipeline_; }
  FrameScheduler* frameScheduler() const { return scheduler_; }
  void setFrameScheduler(FrameScheduler* s) { scheduler_ = s; }
  // Called when the first element becomes dirty (the frame scheduler requests a frame).
  void setOnBuildScheduled(std::function<void()> callback) { onBuildScheduled_ = std::move(callback); }
  void setErrorReporter(UiErrorReporter reporter) { reporter_ = std::move(reporter); }

  void scheduleBuildFor(Element& element);
  // Rebuilds every dirty element, shallowest first (elements dirtied meanwhile included), then attaches
  // new render boxes to their parents.
  void buildScope();
  // Runs `callback` (which builds children, e.g. during layout) and attaches the boxes it made.
  void buildDuringLayout(const std::function<void()>& callback);
  bool hasDirtyElements() const { return !dirty_.empty(); }
  // Type names of the dirty elements, for "what keeps scheduling frames" messages.
  std::vector<std::string> dirtyElementNames() const;

  void reportError(std::exception_ptr error, std::string context);
  // Render elements whose children's boxes changed order or identity.
  void markNeedsBoxSync(RenderElement& element);
  void flushBoxSync();
  // Element bookkeeping.
  void forget(Element& element);
  bool building() const { return building_; }
  std::uint64_t buildCount() const { return buildCount_; }
  // The last offset of each scroll view that keeps its place by key (ScrollOptions::storageKey), so that a
  // view built anew under the same key opens where the last one was left.
  std::map<std::string, double>& scrollOffsets() { return scrollOffsets_; }
  void countBuild() { ++buildCount_; }

 private:
  PipelineOwner& pipeline_;
  FrameScheduler* scheduler_ = nullptr;
  std::function<void()> onBuildScheduled_;
  UiErrorReporter reporter_;
  std::map<std::pair<int, std::uint64_t>, Element*> dirty_;
  std::map<std::string, double> scrollOffsets_;
  std::vector<RenderElement*> boxSync_;
  std::uint64_t sequence_ = 0;
  std::uint64_t buildCount_ = 0;
  bool building_ = false;
};

}  // namespace kit::ui
