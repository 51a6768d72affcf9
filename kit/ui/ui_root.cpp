// The root of a tree: frames, pointer routing, mouse regions and the commit to the host.
#include "kit/ui/ui_root.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "kit/ui/build_owner.h"
#include "kit/ui/element.h"
#include "kit/ui/exclude_semantics.h"
#include "kit/ui/gestures.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/pointer_event.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

namespace {

// Runs a widget tree on a surface: it builds, lays out, mirrors the boxes into host views and
// routes pointer input back to them. A frame goes in that order, since view rectangles come from
// laid out sizes, and ends by refreshing the hovered regions. Host views are updated by
// difference, with each box remembering how the last commit reached it. Pointer paths, hovered
// regions and view records hold raw box pointers, so a destroyed box must be reported through
// boxDestroyed to be taken out of them.
class RenderView final : public RenderBox {
 public:
  explicit RenderView(Size s) : surface_(s) {}
  void setSurface(Size s) {
    // An unchanged size must not mark layout, because every setRootWidget call passes through
    // here.
    if (s == surface_) return;
    surface_ = s;
    markNeedsLayout();
  }
  bool hitTestSelf(Offset) const override { return true; }

 protected:
  void performLayout() override {
    for (RenderBox* c : children()) {
      c->layout(BoxConstraints::tight(surface_));
      c->setOffset({});
    }
    setSize(surface_);
  }

 private:
  Size surface_;
};

class RootWidget final : public SingleChildRenderWidget {
 public:
  RootWidget(WidgetPtr child, Size surface) : SingleChildRenderWidget(std::move(child)), surface(surface) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override {
    return std::make_unique<RenderView>(surface);
  }
  void updateRenderBox(BuildContext&, RenderBox& box) const override {
    static_cast<RenderView&>(box).setSurface(surface);
  }
  // Part of the widget so that a resize travels as an ordinary widget update and ends in
  // setSurface.
  const Size surface;
};

}  // namespace

// Keeps host views in step with the boxes near the visible area. A subtree that nothing marked since the
// last commit (RenderBox::markNeedsCommit) and that is reached as it was then keeps its views as they are,
// unvisited.
class UiRoot::Committer {
 public:
  explicit Committer(Host* host) : host_(host) {}

  void commit(RenderBox& root) {
    if (!host_) return;
    host_->beginCommit();
    // 0 stands for no view: as a sibling it means first in its parent, as a parent it means the
    // surface itself.
    HostViewId last = 0;
    walk(root, Affine{}, std::nullopt, 0, last, false);
    host_->endCommit();
  }

  void boxDestroyed(RenderBox& box) {
    if (!host_ || !box.hostView()) return;
    HostViewId id = box.hostView();
    // Forgotten before the host is told, so boxOf no longer finds the dying box.
    live_.erase(id);
    host_->destroyView(id);
  }

  RenderBox* boxOf(HostViewId id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second.box;
  }

 private:
  struct Record {
    RenderBox* box;
    HostViewPlacement placement;
  };

  void destroyView(RenderBox& box) {
    if (!box.hostView()) return;
    HostViewId id = box.hostView();
    box.setHostView(0);
    live_.erase(id);
    host_->destroyView(id);
  }

  // The views of a subtree the commit no longer reaches (hidden, scrolled away). Only boxes the last
  // commit reached have views, and their parents were reached too.
  void drop(RenderBox& box) {
    RenderBox::HostCommit& last = box.hostCommit();
    if (!last.valid) return;
    // Makes walk handle the box in full when it is reached again, and makes a repeated drop stop
    // at the check above.
    last.valid = false;
    destroyView(box);
    for (RenderBox* c : box.children()) drop(*c);
  }

  // `cull`: the region near the visible area in `box`'s coordinates (none outside viewports).
  // `excluded`: under an ExcludeSemantics box, whose semantics nodes get no view.
  void walk(RenderBox& box, const Affine& toView, const std::optional<Rect>& cull, HostViewId parentView,
            HostViewId& lastSibling, bool excluded) {
    RenderBox::HostCommit& last = box.hostCommit();
    const HostViewId before = lastSibling;
    // Each input that can change the subtree's views or their placement has to be compared here;
    // one left out would leave stale views behind.
    if (!box.needsCommit() && last.valid && last.parentView == parentView && last.siblingBefore == before &&
        last.excluded == excluded && last.toView == toView && last.cull == cull) {
      // Replays the subtree's effect on its siblings: if it had put views 4 and 5 into the parent,
      // siblingAfter is 5 and the next box is still placed after 5.
      lastSibling = last.siblingAfter;
      return;
    }
    // Cleared before the work, so that a mark set during it is kept for the next commit.
    box.clearNeedsCommit();
    if (box.isHidden() || !box.hasSize()) {
      drop(box);
    } else {
      commitBox(box, toView, cull, parentView, lastSibling, excluded);
    }
    // Recorded for a hidden box as well, so it is skipped next time until something marks it or it
    // is reached differently.
    last = {.valid = true,
            .excluded = excluded,
            .parentView = parentView,
            .siblingBefore = before,
            .siblingAfter = lastSibling,
            .toView = toView,
            .cull = cull};
  }

  // Gives the box its view, if its spec asks for one, and then walks its children. Only a
  // container view becomes the parent of the views below it; under other boxes the child views
  // join the same parent as later siblings. With plain offsets, a child at (5, 5) in a box at (10,
  // 20) is placed at (5, 5) when the box has a container view and at (15, 25) when it has not.
  void commitBox(RenderBox& box, const Affine& toView, std::optional<Rect> cull, HostViewId parentView,
                 HostViewId& lastSibling, bool excluded) {
    // The box class is final: comparing its type is exact and far cheaper than a cast, for every box.
    excluded = excluded || typeid(box) == typeid(RenderExcludeSemantics);
    HostViewId childParent = parentView;
    Affine childBase = toView;
    HostViewId lastChild = 0;
    HostViewId* siblings = &lastSibling;
    HostViewSpec spec = box.hostViewSpec();
    // Drops only semantics views; painted and container views under an excluded box stay.
    if (excluded && std::holds_alternative<SemanticsHostView>(spec)) spec = std::monostate{};
    if (std::holds_alternative<std::monostate>(spec)) {
      destroyView(box);
    } else {
      // Built before lastSibling moves on to this box's own view, since the placement names the
      // view in front of it.
      HostViewPlacement p{parentView, lastSibling, toView.apply(Rect::fromOffsetSize({}, box.size()))};
      if (!box.hostView()) {
        HostViewId id = nextId_++;
        // The id is stored and recorded before createView, so boxOf can already resolve it during
        // that call.
        box.setHostView(id);
        live_[id] = {&box, p};
        box.clearHostUpdate();
        host_->createView(id, box, p);
      } else {
        Record& rec = live_[box.hostView()];
        if (box.needsHostUpdate()) {
          box.clearHostUpdate();
          host_->updateView(box.hostView(), box);
        }
        // Compared with the last placement sent, so a box walked for another reason causes no
        // move.
        if (!(rec.placement == p)) {
          rec.placement = p;
          host_->moveView(box.hostView(), p);
        }
      }
      lastSibling = box.hostView();
      if (std::holds_alternative<ContainerHostView>(spec)) {
        childParent = box.hostView();
        // Rectangles below are relative to the container view, so the transform starts over, and
        // so does the sibling chain.
        childBase = Affine{};
        siblings = &lastChild;
      }
    }
    if (std::optional<Rect> region = box.visibleChildRegion())
      cull = cull ? cull->intersect(*region) : *region;
    for (RenderBox* c : box.children()) {
      Affine t = box.childTransform(*c);
      std::optional<Rect> childCull;
      if (cull) {
        // With a region 300 high, a child 50 high at y = 400 covers 400 to 450 and loses its
        // views. The test uses the child's own size, so descendants that reach outside it go too.
        if (!t.apply(Rect::fromOffsetSize({}, c->size())).overlaps(*cull)) {
          drop(*c);
          continue;
        }
        // Moves the region into the child's coordinates: 0 to 300 becomes -250 to 50 for a child
        // at y = 250. A transform without an inverse leaves it unset, and nothing is culled on
        // account of this region.
        if (auto inv = t.inverted()) childCull = inv->apply(*cull);
      }
      walk(*c, childBase * t, childCull, childParent, *siblings, excluded);
    }
  }

  Host* host_;
  std::unordered_map<HostViewId, Record> live_;
  HostViewId nextId_ = 1;
};

UiRoot::UiRoot(EventLoop& loop, Options options)
    : loop_(loop),
      surfaceSize_(options.surfaceSize),
      scheduler_(loop, options.frameMode),
      pipeline_(std::make_unique<PipelineOwner>(options.textMeasurer)),
      gestures_(std::make_unique<GestureBinding>(loop)),
      buildOwner_(std::make_unique<BuildOwner>(*pipeline_)),
      committer_(std::make_unique<Committer>(options.host)) {
  pipeline_->setGestureBinding(gestures_.get());
  // These callbacks capture this, which stays valid because a UiRoot can be neither copied nor
  // moved.
  pipeline_->setOnNeedsVisualUpdate([this] { scheduler_.scheduleFrame("layout or paint"); });
  pipeline_->setOnBoxDestroyed([this](RenderBox& b) { boxDestroyed(b); });
  buildOwner_->setFrameScheduler(&scheduler_);
  buildOwner_->setOnBuildScheduled([this] { scheduler_.scheduleFrame("dirty elements"); });
  scheduler_.setDrawFrame([this] { drawFrame(); });
}

UiRoot::~UiRoot() {
  if (root_) {
    // Unmounted in the body, while the members that boxDestroyed uses still exist. Moving it out
    // first leaves root_ null, so calls arriving during the unmount find no tree.
    std::unique_ptr<Element> root = std::move(root_);
    root->unmountRoot();
  }
}

void UiRoot::setRootWidget(WidgetPtr widget) {
  auto w = make<RootWidget>(std::move(widget), surfaceSize_);
  if (!root_) {
    root_ = w->createElement();
    // The element needs its owner and its widget before mount.
    root_->assignOwner(*buildOwner_);
    root_->setWidget(w);
    root_->mount(nullptr);
    buildOwner_->flushBoxSync();
  } else {
    root_->update(w);
    buildOwner_->flushBoxSync();
  }
  scheduler_.scheduleFrame("root widget");
}

void UiRoot::setSurfaceSize(Size size) {
  surfaceSize_ = size;
  if (root_) {
    // Wraps the same child again with the new size, so the app's widget itself is unchanged.
    auto& old = static_cast<const RootWidget&>(root_->widget());
    setRootWidget(old.child);
  }
}

Element* UiRoot::rootElement() const {
  Element* child = nullptr;
  if (root_) root_->visitChildren([&](Element& c) { child = &c; });
  return child;
}

// Requires an earlier setRootWidget, since root_ is dereferenced without a check.
RenderBox& UiRoot::renderView() const {
  return *root_->findRenderBox();
}

bool UiRoot::needsLayout() const {
  return root_ && root_->findRenderBox()->needsLayout();
}

void UiRoot::drawFrame() {
  buildOwner_->buildScope();
  if (!root_) return;
  RenderBox& view = renderView();
  // Boxes marked while laying out (lists that build as they scroll) get a second pass in this frame.
  for (int pass = 0; pass < 3; ++pass) {
    pipeline_->flushLayout();
    view.layout(BoxConstraints::tight(surfaceSize_));
    if (!pipeline_->hasLayoutRoots()) break;
  }
  committer_->commit(view);
  // Layout may have moved boxes under a resting mouse, so enter and exit are worked out again
  // without a pointer event.
  if (mousePosition_) {
    PointerEvent e;
    e.kind = PointerEventKind::hover;
    e.position = *mousePosition_;
    updateMouseRegions(hitTest(*mousePosition_), e);
  }
}

void UiRoot::drawFrameNow() {
  scheduler_.beginFrame();
  scheduler_.drawFrame();
}

HitTestResult UiRoot::hitTest(Offset position) const {
  HitTestResult r;
  if (root_) renderView().hitTest(r, position);
  return r;
}

void UiRoot::dispatch(const std::vector<HitTestEntry>& path, const PointerEvent& event) {
  for (const HitTestEntry& entry : path) {
    PointerEvent e = event;
    // Each box gets its own copy: for a box at (100, 50) a press at (120, 60) arrives as (20, 10).
    e.localPosition = entry.globalToLocal.apply(event.position);
    try {
      entry.box->handleEvent(e, entry);
    } catch (...) {
      // Reported here so that one throwing handler does not keep the event from the boxes after
      // it.
      loop_.reportError(std::current_exception());
    }
  }
}

void UiRoot::dispatchPointer(const PointerEvent& event) {
  // Remembered for the hover refresh at the end of each frame.
  if (event.device == PointerDevice::mouse) mousePosition_ = event.position;
  switch (event.kind) {
    case PointerEventKind::down: {
      gestures_->willGoDown(event);
      HitTestResult hit = hitTest(event.position);
      // Later moves and the up or cancel follow this path, so a drag that leaves the box still
      // reaches it.
      pointerPaths_[event.pointer] = hit.path();
      dispatch(hit.path(), event);
      gestures_->close(event.pointer);
      if (event.device == PointerDevice::mouse) updateMouseRegions(hit, event);
      break;
    }
    case PointerEventKind::move: {
      // Without a stored down the move reaches no handler, though the mouse regions are still
      // updated.
      auto it = pointerPaths_.find(event.pointer);
      if (it != pointerPaths_.end()) dispatch(it->second, event);
      if (event.device == PointerDevice::mouse) updateMouseRegions(hitTest(event.position), event);
      break;
    }
    case PointerEventKind::up:
    case PointerEventKind::cancel: {
      auto it = pointerPaths_.find(event.pointer);
      if (it != pointerPaths_.end()) {
        std::vector<HitTestEntry> path = std::move(it->second);
        // Removed before the handlers run, so the pointer no longer has a path when they are
        // called.
        pointerPaths_.erase(it);
        // Boxes destroyed meanwhile were already taken out of the stored path.
        dispatch(path, event);
      }
      if (event.kind == PointerEventKind::up) {
        gestures_->sweep(event.pointer);
      } else {
        gestures_->cancel(event.pointer);
      }
      break;
    }
    case PointerEventKind::hover:
    case PointerEventKind::scroll: {
      // Hover and scroll have no down before them, so they go to whatever lies under the pointer
      // now.
      HitTestResult hit = hitTest(event.position);
      if (event.device == PointerDevice::mouse) updateMouseRegions(hit, event);
      dispatch(hit.path(), event);
      break;
    }
  }
}

void UiRoot::dispatchMouseExit() {
  if (!mousePosition_) return;
  PointerEvent e;
  e.kind = PointerEventKind::hover;
  e.position = *mousePosition_;
  e.buttons = 0;
  // Cleared so that later frames stop hovering; the empty hit below then makes every hovered
  // region leave.
  mousePosition_.reset();
  updateMouseRegions(HitTestResult{}, e);
}

// Compares the regions under the pointer with those of the last call and sends exits before
// enters. Going from A and B to B and C, A gets onExit, C gets onEnter and B hears nothing.
void UiRoot::updateMouseRegions(const HitTestResult& hit, const PointerEvent& event) {
  std::vector<RenderBox*> now;
  std::vector<Affine> transforms;
  for (const HitTestEntry& e : hit.path()) {
    // This cast filters the path; the static casts below rely on the lists holding nothing else.
    if (dynamic_cast<RenderMouseRegion*>(e.box)) {
      now.push_back(e.box);
      transforms.push_back(e.globalToLocal);
    }
  }
  std::vector<RenderBox*> before = std::move(hoveredRegions_);
  hoveredRegions_ = now;
  for (RenderBox* b : before) {
    if (std::find(now.begin(), now.end(), b) != now.end()) continue;
    auto* region = static_cast<RenderMouseRegion*>(b);
    if (region->callbacks().onExit) {
      PointerEvent e = event;
      // The region is no longer in the hit path, so its transform is computed here. Without an
      // inverse the surface position is passed on as it is.
      e.localPosition = b->transformToRoot().inverted().value_or(Affine{}).apply(event.position);
      region->callbacks().onExit(e);
    }
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (std::find(before.begin(), before.end(), now[i]) != before.end()) continue;
    auto* region = static_cast<RenderMouseRegion*>(now[i]);
    if (region->callbacks().onEnter) {
      PointerEvent e = event;
      e.localPosition = transforms[i].apply(event.position);
      region->callbacks().onEnter(e);
    }
  }
}

void UiRoot::boxDestroyed(RenderBox& box) {
  committer_->boxDestroyed(box);
  for (auto& [p, path] : pointerPaths_) {
    // A path emptied here stays in the map until the pointer's up or cancel.
    path.erase(std::remove_if(path.begin(), path.end(), [&](const HitTestEntry& e) { return e.box == &box; }),
               path.end());
  }
  hoveredRegions_.erase(std::remove(hoveredRegions_.begin(), hoveredRegions_.end(), &box),
                        hoveredRegions_.end());
}

bool UiRoot::hostTextInput(HostViewId view, const TextEditingValue& value) {
  RenderBox* box = committer_->boxOf(view);
  // An id without a live box, such as that of a view already destroyed, counts as not handled.
  return box && box->handleHostTextInput(value);
}

bool UiRoot::hostTextSubmit(HostViewId view) {
  RenderBox* box = committer_->boxOf(view);
  return box && box->handleHostTextSubmit();
}

const RenderBox* UiRoot::boxOfView(HostViewId view) const {
  return committer_->boxOf(view);
}

FrameScheduler& frameSchedulerOf(BuildContext& context) {
  // Relies on the build owner having been given a scheduler, as the UiRoot constructor does.
  return *context.owner().frameScheduler();
}

}  // namespace kit::ui
