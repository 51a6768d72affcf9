// Gesture recognisers and the arena.
#include "kit/ui/gestures.h"

#include <algorithm>
#include <cmath>

namespace kit::ui {

GestureRecognizer::~GestureRecognizer() {
  if (binding_) binding_->forget(*this);
}

void GestureRecognizer::addPointer(const PointerEvent& down, const Affine& toLocal) {
  // Taps, long presses and drags are the primary button's; the others reach listeners only.
  if (!binding_ || !isActive() || !(down.buttons & kPrimaryButton)) return;
  pointer_ = down.pointer;
  toLocal_ = toLocal;
  downPosition_ = down.position;
  binding_->join(down.pointer, *this);
  didAddPointer(down);
}

void GestureRecognizer::resolve(bool accept) {
  if (binding_) binding_->resolve(pointer_, *this, accept);
}

// ---- tap

bool TapGestureRecognizer::isActive() const {
  return callbacks.onTap || callbacks.onTapDown || callbacks.onTapUp || callbacks.onTapCancel;
}

void TapGestureRecognizer::didAddPointer(const PointerEvent& down) {
  tracking_ = true;
  won_ = false;
  sawUp_ = false;
  if (callbacks.onTapDown) callbacks.onTapDown(local(down.position));
}

void TapGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  if (e.kind == PointerEventKind::move && (e.position - downPosition_).distance() > kTouchSlop) {
    resolve(false);
  } else if (e.kind == PointerEventKind::up) {
    sawUp_ = true;
    upPosition_ = e.position;
    if (won_) fire();
  } else if (e.kind == PointerEventKind::cancel) {
    resolve(false);
  }
}

void TapGestureRecognizer::acceptGesture(int) {
  won_ = true;
  if (sawUp_) fire();
}

void TapGestureRecognizer::rejectGesture(int) {
  if (tracking_ && callbacks.onTapCancel) callbacks.onTapCancel();
  tracking_ = false;
}

void TapGestureRecognizer::fire() {
  tracking_ = false;
  if (callbacks.onTapUp) callbacks.onTapUp(local(upPosition_));
  if (callbacks.onTap) callbacks.onTap();
}

// ---- long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
  stopTimer();
}

void LongPressGestureRecognizer::stopTimer() {
  if (timer_ && binding()) binding()->loop().cancelTimer(timer_);
  timer_ = 0;
}

void LongPressGestureRecognizer::didAddPointer(const PointerEvent&) {
  tracking_ = true;
  won_ = false;
  stopTimer();
  timer_ = binding()->loop().startTimer(kLongPressTimeout, std::nullopt, [this] {
    timer_ = 0;
    if (tracking_) resolve(true);
  });
}

void LongPressGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  if (e.kind == PointerEventKind::move && (e.position - downPosition_).distance() > kTouchSlop) {
    resolve(false);
  } else if (e.kind == PointerEventKind::up) {
    stopTimer();
    if (won_) {
      tracking_ = false;
      if (onLongPressUp) onLongPressUp(local(e.position));
    } else {
      resolve(false);
    }
  } else if (e.kind == PointerEventKind::cancel) {
    resolve(false);
  }
}

void LongPressGestureRecognizer::acceptGesture(int) {
  won_ = true;
  stopTimer();
  if (onLongPress) onLongPress(local(downPosition_));
}

void LongPressGestureRecognizer::rejectGesture(int) {
  tracking_ = false;
  stopTimer();
}

// ---- drag

Offset DragGestureRecognizer::along(Offset d) const {
  if (!axis_) return d;
  return *axis_ == Axis::horizontal ? Offset{d.dx, 0} : Offset{0, d.dy};
}

void DragGestureRecognizer::didAddPointer(const PointerEvent& down) {
  tracking_ = true;
  won_ = false;
  last_ = down.position;
  lastDelta_ = {};
  lastTime_ = down.timestamp;
  lastDt_ = Duration{0};
}

void DragGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  if (e.kind == PointerEventKind::move) {
    if (!won_) {
      if (along(e.position - downPosition_).distance() > kTouchSlop) {
        resolve(true);
      }
      if (!won_) return;
    }
    Offset delta = along(e.position - last_);
    lastDt_ = e.timestamp - lastTime_;
    lastTime_ = e.timestamp;
    last_ = e.position;
    lastDelta_ = delta;
    if (onUpdate && (delta.dx != 0 || delta.dy != 0)) onUpdate({local(e.position), e.position, delta});
  } else if (e.kind == PointerEventKind::up) {
    tracking_ = false;
    if (won_) {
      double seconds = static_cast<double>(lastDt_.count()) / 1e6;
      Offset v = seconds > 0 ? lastDelta_ * (1 / seconds) : Offset{};
      if (onEnd) onEnd({local(e.position), v});
    } else {
      resolve(false);
    }
  } else if (e.kind == PointerEventKind::cancel) {
    resolve(false);
  }
}

void DragGestureRecognizer::acceptGesture(int) {
  won_ = true;
  if (onStart) onStart({local(downPosition_), downPosition_});
  // The movement beyond the down position is the first update.
  last_ = downPosition_;
}

void DragGestureRecognizer::rejectGesture(int) {
  if (won_ && tracking_ && onCancel) onCancel();
  tracking_ = false;
}

// ---- arena

GestureBinding::~GestureBinding() {
  for (auto& [p, a] : arenas_) {
    for (auto* m : a.members) m->detach();
  }
}

void GestureBinding::join(int pointer, GestureRecognizer& r) {
  Arena& a = arenas_[pointer];
  if (std::find(a.members.begin(), a.members.end(), &r) == a.members.end()) a.members.push_back(&r);
}

void GestureBinding::resolve(int pointer, GestureRecognizer& r, bool accept) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena& a = it->second;
  auto pos = std::find(a.members.begin(), a.members.end(), &r);
  if (pos == a.members.end()) return;
  if (accept) {
    if (a.winner) return;
    a.winner = &r;
    std::vector<GestureRecognizer*> others;
    for (auto* m : a.members) {
      if (m != &r) others.push_back(m);
    }
    a.members = {&r};
    for (auto* m : others) m->rejectGesture(pointer);
    r.acceptGesture(pointer);
  } else {
    a.members.erase(pos);
    r.rejectGesture(pointer);
  }
}

void GestureBinding::close(int pointer) {
  auto it = arenas_.find(pointer);
  if (it != arenas_.end()) it->second.open = false;
}

void GestureBinding::sweep(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena a = std::move(it->second);
  arenas_.erase(it);
  if (a.winner || a.members.empty()) return;
  GestureRecognizer* first = a.members.front();
  for (std::size_t i = 1; i < a.members.size(); ++i) a.members[i]->rejectGesture(pointer);
  first->acceptGesture(pointer);
}

void GestureBinding::cancel(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena a = std::move(it->second);
  arenas_.erase(it);
  for (auto* m : a.members) m->rejectGesture(pointer);
}

void GestureBinding::forget(GestureRecognizer& r) {
  for (auto& [p, a] : arenas_) {
    a.members.erase(std::remove(a.members.begin(), a.members.end(), &r), a.members.end());
    if (a.winner == &r) a.winner = nullptr;
  }
}

}  // namespace kit::ui
