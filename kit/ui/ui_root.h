// The root of a widget tree on a surface: owns the elements, boxes, frames, pointer routing and the host
// commit. The Qt host and the headless tester each make one.
//
//   kit::ui::UiRoot root(loop, {.surfaceSize = {1280, 800}, .host = &host});
//   root.setRootWidget(make<MyApp>());
//   root.drawFrameNow();
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "kit/paint/geometry.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/hit_test.h"
#include "kit/ui/host.h"
#include "kit/ui/widget.h"

namespace kit::ui {

class BuildOwner;
class Element;
class GestureBinding;
class PipelineOwner;
class RenderBox;
class TextMeasurer;
struct PointerEvent;
struct TextEditingValue;

class UiRoot {
 public:
  struct Options {
    Size surfaceSize{800, 600};
    TextMeasurer* textMeasurer = nullptr;  // none: measuring a text is a kit::StateError
    Host* host = nullptr;                  // none: boxes get no views
    FrameScheduler::Mode frameMode = FrameScheduler::Mode::automatic;
  };
  UiRoot(EventLoop& loop, Options options);
  ~UiRoot();
  UiRoot(const UiRoot&) = delete;
  UiRoot& operator=(const UiRoot&) = delete;

  // Mounts (or updates) the tree's root widget; the change shows in the next frame.
  void setRootWidget(WidgetPtr widget);
  void setSurfaceSize(Size size);
  Size surfaceSize() const { return surfaceSize_; }

  BuildOwner& buildOwner() const { return *buildOwner_; }
  PipelineOwner& pipeline() const { return *pipeline_; }
  FrameScheduler& scheduler() { return scheduler_; }
  GestureBinding& gestures() const { return *gestures_; }
  // The element of the root widget (below the tree's own root); null before setRootWidget.
  Element* rootElement() const;
  RenderBox& renderView() const;

  // Builds dirty elements, lays out and commits to the host (the drawing part of a frame).
  void drawFrame();
  // A whole frame now, whatever the scheduler's mode.
  void drawFrameNow();
  bool needsLayout() const;

  // Native input: pointer events in surface coordinates; text edits of a host text view.
  void dispatchPointer(const PointerEvent& event);
  // The mouse left the surface: the mouse regions it was over get their exit, and frames hover nothing
  // until it comes back.
  void dispatchMouseExit();
  HitTestResult hitTest(Offset position) const;
  bool hostTextInput(HostViewId view, const TextEditingValue& value);
  // Enter in a host's single-line text view; true when the input took it.
  bool hostTextSubmit(HostViewId view);
  const RenderBox* boxOfView(HostViewId view) const;

 private:
  class Committer;
  void dispatch(const std::vector<HitTestEntry>& path, const PointerEvent& event);
  void updateMouseRegions(const HitTestResult& hit, const PointerEvent& event);
  void boxDestroyed(RenderBox& box);

  EventLoop& loop_;
  Size surfaceSize_;
  FrameScheduler scheduler_;
  std::unique_ptr<PipelineOwner> pipeline_;
  std::unique_ptr<GestureBinding> gestures_;
  std::unique_ptr<BuildOwner> buildOwner_;
  std::unique_ptr<Committer> committer_;
  std::unique_ptr<Element> root_;
  std::map<int, std::vector<HitTestEntry>> pointerPaths_;
  std::vector<RenderBox*> hoveredRegions_;
  std::optional<Offset> mousePosition_;
};

// The scheduler of the tree `context` belongs to (for post-frame callbacks from widgets).
FrameScheduler& frameSchedulerOf(BuildContext& context);

}  // namespace kit::ui
