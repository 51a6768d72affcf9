// The headless widget tester.
#include "kit/ui/testing/widget_tester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "kit/core/errors.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/consumer.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/gestures.h"
#include "kit/ui/media_query.h"
#include "kit/ui/render_box.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui {

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

void walkTesterElements(Element& e, const std::function<void(Element&)>& f) {
  f(e);
  e.visitChildren([&](Element& c) { walkTesterElements(c, f); });
}

// The name a failure shows for a box: its widget's type, and the nearest keyed widget around it.
std::string describe(const RenderBox* box) {
  // Climbs until it meets a box with an element, since a box without one has no widget to name.
  for (const RenderBox* b = box; b; b = b->parent()) {
    if (!b->element()) continue;
    const Element* e = b->element();
    std::string name = e->widget().typeName();
    // The search for a key starts at the element itself. A keyed widget is named by type and key;
    // an unkeyed Text in a keyed Row gives the Text's type followed by the Row's type and key in
    // brackets.
    for (const Element* k = e; k; k = k->parent()) {
      if (k->widget().key().isEmpty()) continue;
      std::string keyed = k->widget().typeName() + " " + k->widget().key().toString();
      return k == e ? keyed : name + " (in " + keyed + ")";
    }
    return name;
  }
  // Reached when no box up the chain has an element, or when box is null, as it is for an empty
  // hit test path.
  return box ? box->debugName() : "nothing";
}

// Returns the first text input in tree order, so the target may be a wrapper around the input.
// Once one is found, the rest of the walk does nothing.
RenderBox* editableIn(Element* e) {
  RenderBox* found = nullptr;
  walkTesterElements(*e, [&](Element& c) {
    if (found) return;
    if (auto* r = c.asRenderElement()) {
      if (dynamic_cast<RenderEditableText*>(&r->renderBox())) found = &r->renderBox();
    }
  });
  return found;
}

}  // namespace

// ---- gestures

void TestGesture::moveBy(Offset delta) {
  // Counts from the last position, so two moves by (10, 0) end 20 to the right of the start.
  moveTo(position_ + delta);
}
void TestGesture::moveTo(Offset global) {
  // Stored before sending, so position() already gives the new place to handlers, and a later up
  // or cancel goes out from there.
  position_ = global;
  tester_->sendPointer({.kind = PointerEventKind::move, .pointer = pointer_, .position = position_});
}
void TestGesture::up() {
  tester_->sendPointer({.kind = PointerEventKind::up, .pointer = pointer_, .position = position_});
}
void TestGesture::cancel() {
  tester_->sendPointer({.kind = PointerEventKind::cancel, .pointer = pointer_, .position = position_});
}

// ---- tester

WidgetTester::WidgetTester() : WidgetTester(Options{}) {}

// options_ is declared before container_, so it is initialised first and the overrides are read
// from the member, not from the moved-from parameter.
WidgetTester::WidgetTester(Options options)
    : options_(std::move(options)), container_(std::make_unique<ProviderContainer>(options_.overrides)) {
  // Errors are collected rather than thrown, so a test can take them with takeErrors(); what is
  // left fails the test in the destructor.
  loop_.setErrorHandler([this](std::exception_ptr e) {
    errors_.push_back({e, "an async callback", describeException(e)});
  });
  // The root gets pointers to host_ and the measurer, which must outlive it; a measurer passed in
  // the options must too. In manual mode frames are drawn by frame(), not by the loop on its own.
  root_ = std::make_unique<UiRoot>(
      loop_, UiRoot::Options{.surfaceSize = options_.surfaceSize,
                             .textMeasurer = options_.textMeasurer ? options_.textMeasurer : &fixedMeasurer_,
                             .host = &host_,
                             .frameMode = FrameScheduler::Mode::manual});
  root_->buildOwner().setErrorReporter([this](const UiError& e) { errors_.push_back(e); });
}

// The tree goes first because its widgets refer to the container. The loop then runs work left by
// both teardowns, and errors_ is read last to include what that work reports. Left to member
// order, errors_ would be destroyed before the root that still reports into it.
WidgetTester::~WidgetTester() {
  root_.reset();
  container_.reset();
  loop_.runUntilIdle();
  for (const UiError& e : errors_)
    ADD_FAILURE() << "Unexpected UI error while " << e.context << ": " << e.message;
}

void WidgetTester::pumpWidget(WidgetPtr widget) {
  // The wrapper is applied first, so whatever it adds sits inside the provider scope and can
  // override it for the widget under test.
  WidgetPtr w = options_.wrap ? options_.wrap(std::move(widget)) : std::move(widget);
  // setSurfaceSize() relies on this nesting, with LocaleScope outermost and MediaQuery directly
  // below it. Change both together.
  w = make<LocaleScope>(options_.locale,
                        make<MediaQuery>(MediaQueryData{.size = root_->surfaceSize()},
                                         make<UncontrolledProviderScope>(*container_, std::move(w))));
  root_->setRootWidget(std::move(w));
  pump();
}

// Microtasks run before the frame and again between its two halves, so state changed by frame
// callbacks through microtasks is in place before drawFrame() builds from it. The last call
// handles work the drawing itself queued.
void WidgetTester::frame() {
  loop_.runMicrotasks();
  root_->scheduler().beginFrame();
  loop_.runMicrotasks();
  root_->scheduler().drawFrame();
  loop_.runUntilIdle();
}

void WidgetTester::pump(Duration elapsed) {
  // With the default of zero the clock is not advanced: ready work runs and one frame is drawn.
  if (elapsed.count() > 0) {
    loop_.advance(elapsed);
  } else {
    loop_.runUntilIdle();
  }
  frame();
}

int WidgetTester::pumpAndSettle(Duration step, Duration maxDuration) {
  Duration start = loop_.monotonicNow();
  int frames = 0;
  do {
    // Checked before each frame, so the loop pumps at least once for a positive limit. With the
    // defaults, 100 ms steps reach 10 minutes after 6000 frames, and then the failure is added.
    if (loop_.monotonicNow() - start >= maxDuration) {
      FrameScheduler& s = root_->scheduler();
      // Collects three sources of further frames: scheduled reasons, pending frame callbacks and
      // dirty elements. The message can then point to the widget or animation to look at.
      std::vector<std::string> why = s.scheduledReasons();
      for (const auto& l : s.pendingFrameCallbackLabels()) why.push_back("frame callback '" + l + "'");
      for (const auto& n : root_->buildOwner().dirtyElementNames()) why.push_back("dirty " + n);
      ADD_FAILURE() << "pumpAndSettle timed out after " << frames
                    << " frames; frames keep being scheduled by: "
                    << (why.empty() ? std::string("unknown") : joined(why));
      return frames;
    }
    pump(step);
    ++frames;
  } while (!settled());
  return frames;
}

bool WidgetTester::settled() const {
  // Endless animations keep asking for frames; the tree is settled when nothing else would change.
  FrameScheduler& s = root_->scheduler();
  // With a frame scheduled the tree can still count as settled, provided the scheduler has no
  // settling work, no element is dirty and no layout is pending.
  if (!s.hasScheduledFrame()) return true;
  return !s.hasSettlingWork() && root_->buildOwner().dirtyElementNames().empty() && !root_->needsLayout() &&
         !root_->pipeline().hasLayoutRoots();
}

void WidgetTester::setSurfaceSize(Size size) {
  // Does not pump, so the new layout shows after the next frame. Before the first pumpWidget()
  // there is no root element and just the surface changes; pumpWidget() reads its size later.
  root_->setSurfaceSize(size);
  // The MediaQuery above the widget follows the surface.
  if (Element* e = root_->rootElement()) {
    auto* locale = dynamic_cast<const LocaleScope*>(&e->widget());
    if (locale) {
      auto* mq = dynamic_cast<const MediaQuery*>(locale->child.get());
      if (mq) {
        // Rebuilds the two outer scopes with the new size and reuses the MediaQuery's child, so
        // the widget under test stays mounted and is updated in place.
        root_->setRootWidget(
            make<LocaleScope>(locale->language, make<MediaQuery>(MediaQueryData{.size = size}, mq->child)));
      }
    }
  }
}

std::vector<Element*> WidgetTester::findAll(const Finder& finder) {
  // There is no root element before the first pumpWidget(), so every finder then has zero matches
  // instead of failing.
  Element* r = root_->rootElement();
  return r ? finder.evaluate(*r) : std::vector<Element*>{};
}

Element* WidgetTester::element(const Finder& finder) {
  std::vector<Element*> found = findAll(finder);
  if (found.size() == 1) return found.front();
  ADD_FAILURE() << "Expected exactly one widget for " << finder.description() << ", found " << found.size();
  return nullptr;
}

// Visits an element's own box before those below it and stops descending at the first accepted
// one. renderBoxUnder() casts the result statically, which is valid because accept has already
// checked the type.
const RenderBox* WidgetTester::firstRenderBoxUnder(Element& element,
                                                   const std::function<bool(const RenderBox*)>& accept) {
  const RenderBox* found = nullptr;
  std::function<void(Element&)> walkTesterElements = [&](Element& e) {
    if (found) return;
    if (auto* r = e.asRenderElement(); r && accept(&r->renderBox())) found = &r->renderBox();
    if (!found) e.visitChildren(walkTesterElements);
  };
  walkTesterElements(element);
  return found;
}

Rect WidgetTester::rectOf(const Finder& finder) {
  Element* e = element(finder);
  RenderBox* b = e ? e->findRenderBox() : nullptr;
  // A target without a laid out box gives an empty Rect with no failure; a missing or ambiguous
  // target has already failed in element().
  return b && b->hasSize() ? b->globalRect() : Rect{};
}

std::vector<std::string> WidgetTester::texts() {
  std::vector<std::string> out;
  if (Element* r = root_->rootElement()) {
    walkTesterElements(*r, [&](Element& e) {
      if (auto* t = dynamic_cast<const Text*>(&e.widget())) out.push_back(t->text);
      if (auto* t = dynamic_cast<const EditableText*>(&e.widget())) out.push_back(t->controller->text());
    });
  }
  return out;
}

std::string WidgetTester::textOf(const Finder& finder) {
  Element* e = element(finder);
  if (!e) return {};
  std::string out;
  walkTesterElements(*e, [&](Element& c) {
    // Parts are joined with one space in tree order: Texts "Anna" and "Nowak" in a Row read as
    // "Anna Nowak".
    if (auto* t = dynamic_cast<const Text*>(&c.widget())) out += (out.empty() ? "" : " ") + t->text;
    if (auto* t = dynamic_cast<const EditableText*>(&c.widget()))
      out += (out.empty() ? "" : " ") + t->controller->text();
  });
  return out;
}

namespace {
// A box whose semantics (or input state) says disabled: the target, its single-child descendants, ancestors.
const RenderBox* disabledBox(RenderBox* box) {
  // An unset enabled flag says nothing either way; a box counts as disabled when the flag is
  // present and false.
  auto disabled = [](const RenderBox* b) {
    const SemanticsProperties* s = b->semantics();
    return s && s->enabled.has_value() && !*s->enabled;
  };
  // Follows single children, so a wrapper around a disabled control counts as disabled. It stops
  // where a box has several children, since one disabled child does not speak for the whole
  // target.
  for (const RenderBox* b = box; b; b = b->children().size() == 1 ? b->children().front() : nullptr) {
    if (disabled(b)) return b;
  }
  // A disabled ancestor disables everything inside it, so this climb goes all the way up.
  for (const RenderBox* b = box->parent(); b; b = b->parent()) {
    if (disabled(b)) return b;
  }
  return nullptr;
}
}  // namespace

bool WidgetTester::isEnabled(const Finder& finder) {
  Element* e = element(finder);
  RenderBox* b = e ? e->findRenderBox() : nullptr;
  if (!b) return false;
  if (RenderBox* edit = editableIn(e)) {
    // Input that is read-only also refuses text, so it reports as not enabled even when no
    // semantics say disabled.
    if (!static_cast<RenderEditableText*>(edit)->acceptsInput()) return false;
  }
  return disabledBox(b) == nullptr;
}

bool WidgetTester::actionPoint(const char* action, const Finder& finder, Offset local, Offset& out,
                               RenderBox** target) {
  // Every pointer action passes through here. Checks run from match to layout, visibility, enabled
  // state, position and hit test, and the first that fails gives the reason. Callers may use `out`
  // only after a true result, since it is written before the last checks.
  std::vector<Element*> found = findAll(finder);
  auto fail = [&](const std::string& why) {
    ADD_FAILURE() << action << " on " << finder.description() << " failed: " << why;
    return false;
  };
  if (found.size() != 1)
    return fail(found.empty() ? "no widget matches" : std::to_string(found.size()) + " widgets match");
  RenderBox* box = found.front()->findRenderBox();
  if (!box || !box->hasSize()) return fail("the target has not been laid out");
  // Starts at the target itself, since it can be hidden, transparent or ignoring pointers just as
  // an ancestor can.
  for (const RenderBox* b = box; b; b = b->parent()) {
    if (b->isHidden()) return fail("the target is hidden (inside " + describe(b) + ")");
    if (auto* o = dynamic_cast<const RenderOpacity*>(b); o && o->opacity() <= 0)
      return fail("the target is hidden (fully transparent " + describe(b) + ")");
    if (auto* ip = dynamic_cast<const RenderIgnorePointer*>(b)) {
      if (ip->ignoring) return fail("the target ignores pointers (inside " + describe(b) + ")");
      if (ip->absorbing) return fail("pointers are absorbed above the target (by " + describe(b) + ")");
    }
  }
  if (const RenderBox* d = disabledBox(box)) return fail("the target is disabled (" + describe(d) + ")");
  // Both coordinates negative means the centre: (-1, -1) on a 100 x 40 box gives (50, 20). With
  // one negative, as in (-1, 5), the point is taken literally.
  Offset p = local.dx < 0 && local.dy < 0 ? box->size().center() : local;
  out = box->localToGlobal(p);
  Rect surface = Rect::fromOffsetSize({}, root_->surfaceSize());
  if (!surface.contains(out)) return fail("the target is off-screen at " + toString(out));
  // A point can be on the surface yet cut off, like a row scrolled above its list's viewport, so
  // each clipping ancestor must contain it as well.
  for (const RenderBox* b = box->parent(); b; b = b->parent()) {
    if (b->clipRect() && !b->globalRect().contains(out))
      return fail("the target is scrolled or clipped out of view by " + describe(b) + " at " + toString(out));
  }
  // The real hit test comes last and catches what the walks cannot see, such as a dialog on top.
  // The target may be anywhere in the path, so a hit on its own child counts.
  HitTestResult hit = root_->hitTest(out);
  if (!hit.contains(box)) {
    const RenderBox* top = hit.path().empty() ? nullptr : hit.path().front().box;
    return fail("the target is covered by " + describe(top) + " at " + toString(out));
  }
  if (target) *target = box;
  return true;
}

bool WidgetTester::tap(const Finder& finder) {
  return tapAt(finder, {-1, -1});
}

bool WidgetTester::tapAt(const Finder& finder, Offset local) {
  Offset at;
  if (!actionPoint("tap", finder, local, at, nullptr)) return false;
  int pointer = nextPointer_++;
  // Down and up share a new pointer id and one position, which makes them a single tap. No frame
  // is drawn, so pump before checking what the tap changed.
  sendPointer({.kind = PointerEventKind::down, .pointer = pointer, .position = at});
  sendPointer({.kind = PointerEventKind::up, .pointer = pointer, .position = at});
  return true;
}

bool WidgetTester::longPress(const Finder& finder) {
  Offset at;
  if (!actionPoint("longPress", finder, {-1, -1}, at, nullptr)) return false;
  int pointer = nextPointer_++;
  sendPointer({.kind = PointerEventKind::down, .pointer = pointer, .position = at});
  // Moves the clock 10 ms past the timeout while the pointer is still down, so the long press
  // timer fires before the up event.
  loop_.advance(kLongPressTimeout + std::chrono::milliseconds(10));
  sendPointer({.kind = PointerEventKind::up, .pointer = pointer, .position = at});
  return true;
}

bool WidgetTester::drag(const Finder& finder, Offset delta) {
  auto g = startGesture(finder);
  if (!g) return false;
  Offset start = g->position();
  constexpr int kSteps = 5;
  for (int i = 1; i <= kSteps; ++i) {
    loop_.advance(std::chrono::milliseconds(16));
    // Positions are computed from the start, so rounding does not add up and the last step lands
    // on the full delta. A delta of (100, 0) moves to 20, 40, 60, 80 and 100, 16 ms apart.
    g->moveTo(start + delta * (static_cast<double>(i) / kSteps));
  }
  g->up();
  return true;
}

bool WidgetTester::hover(const Finder& finder, Offset local) {
  Offset at;
  if (!actionPoint("hover", finder, local, at, nullptr)) return false;
  // Pointer 0 is kept for hovering, as pressed pointers are numbered from 1. Repeated hovers are
  // thus one pointer moving.
  sendPointer({.kind = PointerEventKind::hover, .pointer = 0, .position = at, .buttons = 0});
  return true;
}

std::optional<TestGesture> WidgetTester::startGesture(const Finder& finder, Offset local) {
  Offset at;
  if (!actionPoint("gesture", finder, local, at, nullptr)) return std::nullopt;
  int pointer = nextPointer_++;
  sendPointer({.kind = PointerEventKind::down, .pointer = pointer, .position = at});
  // The pointer stays down until the caller sends up() or cancel(). The gesture keeps a plain
  // pointer to this tester and must not outlive it.
  return TestGesture(*this, pointer, at);
}

void WidgetTester::sendPointer(PointerEvent event) {
  // Replaces whatever timestamp the caller set, so gesture timing follows the virtual clock.
  // Microtasks run after each event so that handlers finish their queued work before the next one.
  event.timestamp = loop_.monotonicNow();
  root_->dispatchPointer(event);
  loop_.runMicrotasks();
}

bool WidgetTester::enterText(const Finder& finder, const std::string& text) {
  Offset at;
  RenderBox* box = nullptr;
  if (!actionPoint("enterText", finder, {-1, -1}, at, &box)) return false;
  // Searches from the element owning the target's box, so a finder for a wrapper around the input
  // works too.
  RenderBox* edit = editableIn(box->element());
  if (!edit) {
    ADD_FAILURE() << "enterText on " << finder.description() << " failed: the target holds no text input";
    return false;
  }
  auto* input = static_cast<RenderEditableText*>(edit);
  if (!input->acceptsInput()) {
    ADD_FAILURE() << "enterText on " << finder.description() << " failed: the text input is "
                  << (input->options().enabled ? "read-only" : "disabled");
    return false;
  }
  // Replaces the whole text and puts both positions at its end, counted in bytes: "Gdańsk" gives
  // 7, as ń takes two bytes in UTF-8.
  int n = static_cast<int>(text.size());
  input->handleHostTextInput({text, n, n});
  loop_.runMicrotasks();
  return true;
}

bool WidgetTester::submitText(const Finder& finder) {
  Element* e = element(finder);
  RenderBox* edit = e ? editableIn(e) : nullptr;
  if (!edit) {
    ADD_FAILURE() << "submitText on " << finder.description() << " failed: no text input";
    return false;
  }
  static_cast<RenderEditableText*>(edit)->submit();
  loop_.runMicrotasks();
  return true;
}

namespace {
// Depth first, so an outer viewport is chosen over one nested inside it.
RenderViewportBase* firstViewport(RenderBox& box) {
  if (auto* v = dynamic_cast<RenderViewportBase*>(&box)) return v;
  for (RenderBox* c : box.children()) {
    if (RenderViewportBase* v = firstViewport(*c)) return v;
  }
  return nullptr;
}
}  // namespace

bool WidgetTester::scrollUntilVisible(const Finder& target, double delta, const Finder* scrollable,
                                      int maxScrolls) {
  // Looked up anew at every step, because the pump in between may rebuild the tree and replace the
  // viewport.
  auto viewport = [&]() -> RenderViewportBase* {
    if (!scrollable) return firstViewport(root_->renderView());
    Element* e = element(*scrollable);
    RenderBox* b = e ? e->findRenderBox() : nullptr;
    return b ? firstViewport(*b) : nullptr;
  };
  for (int step = 0;; ++step) {
    RenderViewportBase* v = viewport();
    if (!v) {
      ADD_FAILURE() << "scrollUntilVisible for " << target.description() << " failed: no scrollable viewport";
      return false;
    }
    std::vector<Element*> found = findAll(target);
    // No match is normal here, since a lazy list has not built the target yet. Several matches do
    // not count as visible either, and scrolling goes on.
    if (found.size() == 1) {
      RenderBox* b = found.front()->findRenderBox();
      if (b && b->hasSize() && v->globalRect().contains(b->globalRect().center())) return true;
    }
    double before = v->controller().offset();
    // Comes after the visibility check, so the result of the last scroll is still examined: 50
    // scrolls allow 51 looks.
    if (step >= maxScrolls) {
      ADD_FAILURE() << "scrollUntilVisible for " << target.description() << " failed: not visible after "
                    << maxScrolls << " scrolls";
      return false;
    }
    v->controller().jumpTo(before + delta);
    pump();
    // Compared after the pump, so a limit applied during layout is seen too. A negative delta
    // scrolls back, and there the start of the content ends the search the same way.
    if (v->controller().offset() == before) {
      ADD_FAILURE() << "scrollUntilVisible for " << target.description()
                    << " failed: the end of the content was reached at offset " << before;
      return false;
    }
  }
}

std::vector<UiError> WidgetTester::takeErrors() {
  // Leaves the list empty, so errors taken here no longer fail the test in the destructor, while
  // later ones still do.
  return std::exchange(errors_, {});
}

}  // namespace kit::ui
