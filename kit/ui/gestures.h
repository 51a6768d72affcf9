// Gesture recognisers (tap, long press, drag) and the arena in which they compete for a pointer.
//
// Every recogniser under a pointer-down of the primary button joins that pointer's arena, deepest box
// first. A drag wins once the pointer moved beyond the slop along its axis, a long press when its timer
// fires, a tap at pointer-up when nobody won before (the deepest tap first); the others are rejected.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "kit/async/event_loop.h"
#include "kit/paint/affine.h"
#include "kit/ui/pointer_event.h"

namespace kit::ui {

class GestureBinding;
class RenderBox;

inline constexpr double kTouchSlop = 18;
inline constexpr Duration kLongPressTimeout{500'000};

class GestureRecognizer {
 public:
  explicit GestureRecognizer(GestureBinding* binding) : binding_(binding) {}
  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  // A pointer went down on this recogniser's box; `toLocal` maps surface positions to the box.
  void addPointer(const PointerEvent& down, const Affine& toLocal);
  virtual void handleEvent(const PointerEvent& event) = 0;
  virtual void acceptGesture(int pointer) = 0;
  virtual void rejectGesture(int pointer) = 0;
  // Whether the recogniser has any callback (one without joins no arena).
  virtual bool isActive() const = 0;
  void detach() { binding_ = nullptr; }

 protected:
  void resolve(bool accept);
  Offset local(Offset global) const { return toLocal_.apply(global); }
  virtual void didAddPointer(const PointerEvent& down) = 0;
  GestureBinding* binding() const { return binding_; }
  int pointer_ = 0;
  Offset downPosition_;

 private:
  GestureBinding* binding_;
  Affine toLocal_;
};

struct TapCallbacks {
  std::function<void(Offset local)> onTapDown;
  std::function<void(Offset local)> onTapUp;
  std::function<void()> onTap;
  std::function<void()> onTapCancel;
  std::function<void()> onDoubleTap;  // reserved: not recognised by this core
};

class TapGestureRecognizer final : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  TapCallbacks callbacks;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;
  bool isActive() const override;

 private:
  void didAddPointer(const PointerEvent& down) override;
  void fire();
  bool tracking_ = false, won_ = false, sawUp_ = false;
  Offset upPosition_;
};

class LongPressGestureRecognizer final : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~LongPressGestureRecognizer() override;
  std::function<void(Offset local)> onLongPress;
  std::function<void(Offset local)> onLongPressUp;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;
  bool isActive() const override { return onLongPress || onLongPressUp; }

 private:
  void didAddPointer(const PointerEvent& down) override;
  void stopTimer();
  EventLoop::TimerId timer_ = 0;
  bool tracking_ = false, won_ = false;
};

struct DragStartDetails {
  Offset localPosition;
  Offset globalPosition;
};
struct DragUpdateDetails {
  Offset localPosition;
  Offset globalPosition;
  Offset delta;
};
struct DragEndDetails {
  Offset localPosition;
  Offset velocity;  // pixels per second over the last move
};

class DragGestureRecognizer final : public GestureRecognizer {
 public:
  // An axis: only movement along it counts; none: any direction (pan).
  DragGestureRecognizer(GestureBinding* binding, std::optional<Axis> axis)
      : GestureRecognizer(binding), axis_(axis) {}
  std::function<void(const DragStartDetails&)> onStart;
  std::function<void(const DragUpdateDetails&)> onUpdate;
  std::function<void(const DragEndDetails&)> onEnd;
  std::function<void()> onCancel;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;
  bool isActive() const override { return onStart || onUpdate || onEnd; }

 private:
  void didAddPointer(const PointerEvent& down) override;
  Offset along(Offset d) const;
  std::optional<Axis> axis_;
  bool tracking_ = false, won_ = false;
  Offset last_;
  Offset lastDelta_;
  Duration lastTime_{0};
  Duration lastDt_{0};
};

// Routes pointers of one tree: arenas per pointer, pointer paths, mouse regions under the mouse.
class GestureBinding {
 public:
  explicit GestureBinding(EventLoop& loop) : loop_(loop) {}
  ~GestureBinding();
  EventLoop& loop() const { return loop_; }

  void join(int pointer, GestureRecognizer& r);
  void resolve(int pointer, GestureRecognizer& r, bool accept);
  // After the down event reached every box (members may still claim later).
  void close(int pointer);
  // After the up event: the first remaining member wins when nobody won.
  void sweep(int pointer);
  void cancel(int pointer);
  void forget(GestureRecognizer& r);
  bool hasArena(int pointer) const { return arenas_.count(pointer) != 0; }

 private:
  struct Arena {
    std::vector<GestureRecognizer*> members;
    GestureRecognizer* winner = nullptr;
    bool open = true;
  };
  EventLoop& loop_;
  std::map<int, Arena> arenas_;
};

}  // namespace kit::ui
