// Gesture recognisers and the arena.
#include "kit/ui/gestures.h"

#include <algorithm>
#include <cmath>

namespace kit::ui {

// Turns the events of a pointer into taps, double taps, long presses, drags and scales, with one
// arena per pointer deciding who gets it. A recogniser enters through addPointer, watches events
// in handleEvent and asks the binding to resolve for or against it; the answer arrives
// synchronously in acceptGesture or rejectGesture, where most of them record a win or a loss. For
// one pointer the binding expects willGoDown, the joins, close, then sweep after the up or cancel.
// Arenas hold plain pointers to recognisers they do not own, so a dying recogniser calls forget
// and a dying binding detaches its members.
GestureRecognizer::~GestureRecognizer() {
  if (binding_) binding_->forget(*this);
}

void GestureRecognizer::addPointer(const PointerEvent& down, const Affine& toLocal) {
  // Taps, long presses and drags are the primary button's; the others reach listeners only.
  if (!binding_ || !isActive() || !(down.buttons & kPrimaryButton)) return;
  pointer_ = down.pointer;
  toLocal_ = toLocal;
  downPosition_ = down.position;
  // Joining comes before didAddPointer because a recogniser may resolve from there at once (a
  // scale claims, a busy double tap leaves), and resolveIn ignores anyone who is not yet a member.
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

// onTapDown runs before the arena is decided, so it may be followed by onTapCancel instead of a
// tap.
void TapGestureRecognizer::didAddPointer(const PointerEvent& down) {
  tracking_ = true;
  won_ = false;
  sawUp_ = false;
  if (callbacks.onTapDown) callbacks.onTapDown(local(down.position));
}

void TapGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!tracking_ || e.pointer != pointer_) return;
  // The straight distance from the down counts, and exactly 18 still taps: a move by (15, 10) is
  // about 18.03 and cancels.
  if (e.kind == PointerEventKind::move && (e.position - downPosition_).distance() > kTouchSlop) {
    resolve(false);
  } else if (e.kind == PointerEventKind::up) {
    // The up does not claim the pointer. The tap fires at whichever comes second, the up or the
    // win, and keeps the up position because a held arena may be decided much later.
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
  // tracking_ limits this to one cancel per down, even when the same recogniser is rejected in two
  // arenas.
  if (tracking_ && callbacks.onTapCancel) callbacks.onTapCancel();
  tracking_ = false;
}

void TapGestureRecognizer::fire() {
  tracking_ = false;
  if (callbacks.onTapUp) callbacks.onTapUp(local(upPosition_));
  if (callbacks.onTap) callbacks.onTap();
}

// ---- double tap

DoubleTapGestureRecognizer::~DoubleTapGestureRecognizer() {
  // The timer's callback captures this, so it must not outlive the recogniser.
  stopTimer();
}

void DoubleTapGestureRecognizer::stopTimer() {
  if (timer_ && binding()) binding()->loop().cancelTimer(timer_);
  timer_ = 0;
}

void DoubleTapGestureRecognizer::startFirst(const PointerEvent& down) {
  phase_ = Phase::first;
  first_ = down.pointer;
  firstDown_ = down.position;
}

void DoubleTapGestureRecognizer::pointerWillGoDown(const PointerEvent& down) {
  if (phase_ != Phase::waiting) return;
  // A down far from the first tap makes that one a single tap, before the new down reaches anyone.
  if ((down.position - firstUp_).distance() > kDoubleTapSlop) {
    giveUp();
  } else {
    // Stays set until didAddPointer takes the down as the second tap or pointerWentDown finds that
    // nobody did.
    expectingSecond_ = true;
  }
}

void DoubleTapGestureRecognizer::pointerWentDown(int) {
  // A near down that missed this box leaves the first tap a single one.
  if (phase_ == Phase::waiting && expectingSecond_) giveUp();
}

void DoubleTapGestureRecognizer::didAddPointer(const PointerEvent& down) {
  if (phase_ == Phase::waiting && (down.position - firstUp_).distance() <= kDoubleTapSlop) {
    expectingSecond_ = false;
    // From here the second pointer's up, movement or cancel decides, no longer the clock.
    stopTimer();
    phase_ = Phase::second;
    second_ = down.pointer;
    secondDown_ = down.position;
    if (onDoubleTapDown) onDoubleTapDown(local(down.position));
    return;
  }
  if (phase_ == Phase::first || phase_ == Phase::second) {
    // Another pointer while a tap is under way: not this recogniser's.
    binding()->resolve(down.pointer, *this, false);
    return;
  }
  // The old hold has to end before first_ is overwritten, or its arena would stay set aside.
  if (phase_ == Phase::waiting) giveUp();
  startFirst(down);
}

void DoubleTapGestureRecognizer::giveUp() {
  // The phase goes back to idle before the binding is told, because resolve and releaseHold call
  // rejectGesture on this object, which would otherwise enter giveUp again.
  Phase was = phase_;
  int first = first_, second = second_;
  phase_ = Phase::idle;
  expectingSecond_ = false;
  stopTimer();
  if (!binding()) return;
  if (was == Phase::first) binding()->resolve(first, *this, false);
  // Letting go of the first arena with accept false sweeps what is left in it, which is how a
  // waiting single tap finally wins.
  if (was == Phase::waiting || was == Phase::second) binding()->releaseHold(*this, false);
  if (was == Phase::second) binding()->resolve(second, *this, false);
}

void DoubleTapGestureRecognizer::handleEvent(const PointerEvent& e) {
  if (!binding()) return;
  if (phase_ == Phase::first && e.pointer == first_) {
    if (e.kind == PointerEventKind::move && (e.position - firstDown_).distance() > kTouchSlop) {
      giveUp();
    } else if (e.kind == PointerEventKind::up) {
      phase_ = Phase::waiting;
      firstUp_ = e.position;
      // The hold has to be taken during the up event, while the arena is still in arenas_; the
      // sweep that follows then sets it aside instead of choosing a winner.
      binding()->hold(first_, *this);
      timer_ = binding()->loop().startTimer(kDoubleTapTimeout, std::nullopt, [this] {
        timer_ = 0;
        if (phase_ == Phase::waiting) giveUp();
      });
    } else if (e.kind == PointerEventKind::cancel) {
      giveUp();
    }
  } else if (phase_ == Phase::second && e.pointer == second_) {
    if (e.kind == PointerEventKind::move && (e.position - secondDown_).distance() > kTouchSlop) {
      giveUp();
    } else if (e.kind == PointerEventKind::up) {
      phase_ = Phase::idle;
      // Both arenas are won before onDoubleTap runs, so the losing taps report their cancel first.
      binding()->releaseHold(*this, true);
      binding()->resolve(second_, *this, true);
      if (onDoubleTap) onDoubleTap();
    } else if (e.kind == PointerEventKind::cancel) {
      giveUp();
    }
  }
}

// A double tap needs both pointers, so losing either one in the second phase ends it. In the idle
// phase nothing is ours, which also covers rejections that giveUp causes itself.
void DoubleTapGestureRecognizer::rejectGesture(int pointer) {
  // Another recogniser won one of the taps: the double tap is off.
  bool ours = (phase_ == Phase::first || phase_ == Phase::waiting) ? pointer == first_
              : phase_ == Phase::second                            ? pointer == first_ || pointer == second_
                                                                   : false;
  if (ours) giveUp();
}

// ---- scale

Offset ScaleGestureRecognizer::focal() const {
  Offset sum{};
  for (const auto& [id, p] : pointers_) sum = sum + p;
  return pointers_.empty() ? sum : sum * (1.0 / static_cast<double>(pointers_.size()));
}

// The mean distance of the pointers from f: at (80, 100) and (120, 100) around (100, 100) it is
// 20.
double ScaleGestureRecognizer::spread(Offset f) const {
  double sum = 0;
  for (const auto& [id, p] : pointers_) sum += (p - f).distance();
  return pointers_.empty() ? 0 : sum / static_cast<double>(pointers_.size());
}

// Makes the present scale and spread the new reference, so a change in the number of pointers does
// not make the scale jump.
void ScaleGestureRecognizer::rebase() {
  baseScale_ = scale_;
  lastFocal_ = focal();
  baseSpread_ = spread(lastFocal_);
}

void ScaleGestureRecognizer::didAddPointer(const PointerEvent& down) {
  pointers_[down.pointer] = down.position;
  if (pointers_.size() < 2) return;
  if (!started_) {
    // Claims every pointer it tracks; each claim may drop a pointer another recogniser already won.
    std::vector<int> ids;
    // The ids are copied because a claim runs other recognisers' callbacks, and drop may erase
    // from pointers_ meanwhile.
    for (const auto& [id, p] : pointers_) ids.push_back(id);
    for (int id : ids) binding()->resolve(id, *this, true);
    if (pointers_.size() < 2) return;
    started_ = true;
    scale_ = 1;
    rebase();
    if (onStart) onStart({local(lastFocal_), static_cast<int>(pointers_.size())});
  } else {
    binding()->resolve(down.pointer, *this, true);
    rebase();
  }
}

void ScaleGestureRecognizer::handleEvent(const PointerEvent& e) {
  auto it = pointers_.find(e.pointer);
  if (it == pointers_.end()) return;
  if (e.kind == PointerEventKind::move) {
    // Recorded even before the start, so that a scale begins from where the pointers are now, not
    // from their downs.
    it->second = e.position;
    if (!started_) return;
    Offset f = focal();
    double s = spread(f);
    // Pointers that all started on one spot have no spread to divide by; the scale then stays at
    // its base.
    scale_ = baseSpread_ > 0 ? baseScale_ * s / baseSpread_ : baseScale_;
    Offset delta = f - lastFocal_;
    lastFocal_ = f;
    if (onUpdate) onUpdate({local(f), scale_, delta, static_cast<int>(pointers_.size())});
  } else if (e.kind == PointerEventKind::up || e.kind == PointerEventKind::cancel) {
    // Read before drop, which clears started_ when fewer than two pointers remain.
    bool started = started_;
    drop(e.pointer);
    // An undecided pointer lifted alone is left to the others (a tap).
    if (!started && binding()) binding()->resolve(e.pointer, *this, false);
  }
}

// An unknown id is ignored, so the rejectGesture that follows a lift changes nothing the second
// time.
void ScaleGestureRecognizer::drop(int pointer) {
  if (pointers_.erase(pointer) == 0) return;
  if (!started_) return;
  if (pointers_.size() < 2) {
    started_ = false;
    if (onEnd) onEnd({static_cast<int>(pointers_.size())});
  } else {
    rebase();
  }
}

void ScaleGestureRecognizer::rejectGesture(int pointer) {
  drop(pointer);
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
    // Cleared first, because resolve leads to acceptGesture and its stopTimer, which should not
    // cancel a timer that has already fired.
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
      // A press that was too short leaves the arena, so the sweep can give the pointer to a tap.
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
        // A win sets won_ before this call returns, so the same move goes on to the first update.
        resolve(true);
      }
      // Undecided moves leave last_ and lastTime_ at the down, so the first delta and its duration
      // cover the same span.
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
      // Durations count microseconds: 8 pixels in 16'000 give 8 / 0.016 = 500 pixels per second. A
      // last move that took no time gives zero velocity.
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
  // Only a drag that started and has not ended is cancelled; the up clears tracking_ first.
  if (won_ && tracking_ && onCancel) onCancel();
  tracking_ = false;
}

// ---- arena

GestureBinding::~GestureBinding() {
  for (auto& [p, a] : arenas_) {
    for (auto* m : a.members) m->detach();
  }
  for (auto& a : held_) {
    for (auto* m : a.members) m->detach();
  }
}

// Returns a copy, since the callbacks made over it can end a hold and change held_.
std::vector<GestureRecognizer*> GestureBinding::holders() const {
  std::vector<GestureRecognizer*> out;
  for (const auto& a : held_) {
    if (a.holder) out.push_back(a.holder);
  }
  return out;
}

void GestureBinding::willGoDown(const PointerEvent& down) {
  for (auto* h : holders()) h->pointerWillGoDown(down);
}

void GestureBinding::join(int pointer, GestureRecognizer& r) {
  Arena& a = arenas_[pointer];
  a.pointer = pointer;
  // The order of joining is the priority at the sweep, and joining twice keeps the first place.
  if (std::find(a.members.begin(), a.members.end(), &r) == a.members.end()) a.members.push_back(&r);
}

void GestureBinding::resolveIn(Arena& a, GestureRecognizer& r, bool accept) {
  auto pos = std::find(a.members.begin(), a.members.end(), &r);
  if (pos == a.members.end()) return;
  const int pointer = a.pointer;
  if (accept) {
    if (a.winner) return;
    // The winner is recorded and the list cut down before any callback, so a loser that resolves
    // again from its rejection is no longer a member. Losers hear first, then the winner.
    a.winner = &r;
    a.holder = nullptr;
    std::vector<GestureRecognizer*> others;
    for (auto* m : a.members) {
      if (m != &r) others.push_back(m);
    }
    a.members = {&r};
    for (auto* m : others) m->rejectGesture(pointer);
    r.acceptGesture(pointer);
  } else {
    // The last one left does not win by that; it has to claim the pointer or wait for the sweep.
    a.members.erase(pos);
    if (a.holder == &r) a.holder = nullptr;
    r.rejectGesture(pointer);
  }
}

void GestureBinding::resolve(int pointer, GestureRecognizer& r, bool accept) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  resolveIn(it->second, r, accept);
}

void GestureBinding::hold(int pointer, GestureRecognizer& r) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end() || it->second.winner) return;
  auto& members = it->second.members;
  if (std::find(members.begin(), members.end(), &r) != members.end()) it->second.holder = &r;
}

void GestureBinding::releaseHold(GestureRecognizer& r, bool accept) {
  // While the arena is still live, the sweep after the up will finish it. One already set aside
  // has no sweep to come, so it is finished below.
  for (auto& [p, a] : arenas_) {
    if (a.holder != &r) continue;
    a.holder = nullptr;
    resolveIn(a, r, accept);
    return;
  }
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->holder != &r) continue;
    Arena a = std::move(*it);
    held_.erase(it);
    a.holder = nullptr;
    resolveIn(a, r, accept);
    sweepArena(std::move(a));
    return;
  }
}

void GestureBinding::close(int pointer) {
  auto it = arenas_.find(pointer);
  if (it != arenas_.end()) it->second.open = false;
  for (auto* h : holders()) h->pointerWentDown(pointer);
}

void GestureBinding::sweep(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena a = std::move(it->second);
  // Removed before any callback runs, so the next down with this id opens a fresh arena.
  arenas_.erase(it);
  if (a.holder && !a.winner) {
    held_.push_back(std::move(a));
    return;
  }
  sweepArena(std::move(a));
}

void GestureBinding::sweepArena(Arena a) {
  if (a.winner || a.members.empty()) return;
  GestureRecognizer* first = a.members.front();
  for (std::size_t i = 1; i < a.members.size(); ++i) a.members[i]->rejectGesture(a.pointer);
  first->acceptGesture(a.pointer);
}

void GestureBinding::cancel(int pointer) {
  auto it = arenas_.find(pointer);
  if (it == arenas_.end()) return;
  Arena a = std::move(it->second);
  arenas_.erase(it);
  // A winner is rejected too, which is how a running drag learns of the cancel. Arenas set aside
  // earlier are not touched.
  for (auto* m : a.members) m->rejectGesture(pointer);
}

void GestureBinding::forget(GestureRecognizer& r) {
  for (auto& [p, a] : arenas_) {
    a.members.erase(std::remove(a.members.begin(), a.members.end(), &r), a.members.end());
    if (a.winner == &r) a.winner = nullptr;
    if (a.holder == &r) a.holder = nullptr;
  }
  // A set-aside arena whose holder left ends with nobody winning: no tap fires while boxes go away.
  std::vector<Arena> released;
  for (auto it = held_.begin(); it != held_.end();) {
    it->members.erase(std::remove(it->members.begin(), it->members.end(), &r), it->members.end());
    if (it->holder == &r) {
      // Moved out and rejected only after the loop, since the callbacks may change held_ while it
      // is being walked.
      released.push_back(std::move(*it));
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& a : released) {
    for (auto* m : a.members) m->rejectGesture(a.pointer);
  }
}

}  // namespace kit::ui
