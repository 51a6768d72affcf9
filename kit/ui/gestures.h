// Gesture recognisers (tap, double tap, long press, drag, scale) and the arena in which they compete for a
// pointer.
//
// Every recogniser under a pointer-down of the primary button joins that pointer's arena, deepest box
// first. A drag wins once the pointer moved beyond the slop along its axis, a long press when its timer
// fires, a tap at pointer-up when nobody won before (the deepest tap first); the others are rejected.
// A double tap holds the first tap's arena until the second tap ends (it wins both) or the double-tap
// time runs out (it leaves, and the single tap wins late). A scale wins the pointers it tracks once a
// second pointer is down while the first is still undecided.
#pragma once

#include <functional>
#include <list>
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
inline constexpr Duration kDoubleTapTimeout{300'000};
// How far the second tap's down may land from the first tap's up.
inline constexpr double kDoubleTapSlop = 100;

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
  // For a recogniser holding a set-aside arena: a pointer is about to go down anywhere, and that
  // pointer's down has reached every box.
  virtual void pointerWillGoDown(const PointerEvent&) {}
  virtual void pointerWentDown(int) {}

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

// Two taps in a row, the second starting within kDoubleTapTimeout and kDoubleTapSlop of the first.
class DoubleTapGestureRecognizer final : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~DoubleTapGestureRecognizer() override;
  // At the second tap's down.
  std::function<void(Offset local)> onDoubleTapDown;
  // At the second tap's up.
  std::function<void()> onDoubleTap;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int) override {}
  void rejectGesture(int pointer) override;
  bool isActive() const override { return onDoubleTap || onDoubleTapDown; }
  void pointerWillGoDown(const PointerEvent& down) override;
  void pointerWentDown(int pointer) override;

 private:
  enum class Phase { idle, first, waiting, second };
  void didAddPointer(const PointerEvent& down) override;
  void startFirst(const PointerEvent& down);
  // Leaves both taps' arenas and starts over.
  void giveUp();
  void stopTimer();
  Phase phase_ = Phase::idle;
  bool expectingSecond_ = false;
  int first_ = 0, second_ = 0;
  Offset firstDown_, firstUp_, secondDown_;
  EventLoop::TimerId timer_ = 0;
};

struct ScaleStartDetails {
  Offset focalPoint;  // local: the mean of the pointers
  int pointerCount = 0;
};
struct ScaleUpdateDetails {
  Offset focalPoint;
  // The pointers' mean distance from the focal point against that at the start.
  double scale = 1;
  Offset focalDelta;  // the focal point's movement since the last update
  int pointerCount = 0;
};
struct ScaleEndDetails {
  int pointerCount = 0;  // pointers still down
};

// Two or more pointers moving apart or together (a pinch). A pointer that joins or leaves a running
// scale keeps the scale reached so far: the spread is measured afresh from there.
class ScaleGestureRecognizer final : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  std::function<void(const ScaleStartDetails&)> onStart;
  std::function<void(const ScaleUpdateDetails&)> onUpdate;
  std::function<void(const ScaleEndDetails&)> onEnd;
  void handleEvent(const PointerEvent& event) override;
  void acceptGesture(int) override {}
  void rejectGesture(int pointer) override;
  bool isActive() const override { return onStart || onUpdate || onEnd; }

 private:
  void didAddPointer(const PointerEvent& down) override;
  void drop(int pointer);
  void rebase();
  Offset focal() const;
  double spread(Offset focal) const;
  std::map<int, Offset> pointers_;  // global positions of the pointers tracked
  bool started_ = false;
  double baseScale_ = 1, baseSpread_ = 0, scale_ = 1;
  Offset lastFocal_;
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

  // Before a down is dispatched (a recogniser holding a set-aside arena may let it go first).
  void willGoDown(const PointerEvent& down);
  void join(int pointer, GestureRecognizer& r);
  void resolve(int pointer, GestureRecognizer& r, bool accept);
  // After the down event reached every box (members may still claim later).
  void close(int pointer);
  // After the up event: the first remaining member wins when nobody won.
  void sweep(int pointer);
  void cancel(int pointer);
  void forget(GestureRecognizer& r);
  bool hasArena(int pointer) const { return arenas_.count(pointer) != 0; }
  // `r` keeps the pointer's arena from being swept after the up; the arena is set aside then, so that
  // the pointer's next down opens a new one. Only `releaseHold` (or a winner) ends the hold.
  void hold(int pointer, GestureRecognizer& r);
  // Ends `r`'s hold with `r` winning or leaving that arena; a set-aside arena is swept then.
  void releaseHold(GestureRecognizer& r, bool accept);

 private:
  struct Arena {
    int pointer = 0;
    std::vector<GestureRecognizer*> members;
    GestureRecognizer* winner = nullptr;
    GestureRecognizer* holder = nullptr;
    bool open = true;
  };
  static void resolveIn(Arena& a, GestureRecognizer& r, bool accept);
  static void sweepArena(Arena a);
  std::vector<GestureRecognizer*> holders() const;
  EventLoop& loop_;
  std::map<int, Arena> arenas_;
  std::list<Arena> held_;  // swept while held
};

}  // namespace kit::ui
