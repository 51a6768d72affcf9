// The build owner: dirty elements, box attachment and error reports.
#include "kit/ui/build_owner.h"

#include <algorithm>
#include <iostream>

#include "kit/async/event_loop.h"
#include "kit/core/errors.h"
#include "kit/ui/element.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

// Runs rebuilds in two stages: dirty elements first, then the attachment of render boxes that
// those rebuilds marked. Flags on the elements keep each one from being queued twice. Both queues
// hold plain pointers, so an element must go through forget before it is destroyed.
BuildOwner::BuildOwner(PipelineOwner& pipeline) : pipeline_(pipeline) {}
BuildOwner::~BuildOwner() = default;

void BuildOwner::scheduleBuildFor(Element& e) {
  if (e.inDirtyList_) return;
  bool wasEmpty = dirty_.empty();
  e.dirtySequence_ = ++sequence_;
  e.inDirtyList_ = true;
  // Depth sorts parents before children, and the sequence number separates elements of equal
  // depth. forget looks the entry up by the same pair, so neither value may change while the
  // element is queued.
  dirty_.emplace(std::make_pair(e.depth_, e.dirtySequence_), &e);
  // Fires only when the list goes from empty to non-empty, so one request covers all elements
  // added before it drains.
  if (wasEmpty && onBuildScheduled_) onBuildScheduled_();
}

void BuildOwner::forget(Element& e) {
  if (e.inDirtyList_) {
    dirty_.erase(std::make_pair(e.depth_, e.dirtySequence_));
    e.inDirtyList_ = false;
  }
  if (RenderElement* r = e.asRenderElement(); r && r->needsBoxSync_) {
    boxSync_.erase(std::remove(boxSync_.begin(), boxSync_.end(), r), boxSync_.end());
    r->needsBoxSync_ = false;
  }
}

void BuildOwner::buildScope() {
  // The previous value is restored at the end, so a nested build does not clear the flag of the
  // outer one.
  bool wasBuilding = building_;
  building_ = true;
  while (!dirty_.empty()) {
    auto it = dirty_.begin();
    Element* e = it->second;
    // Removed and unflagged before the rebuild, so that the element can be queued again during it.
    // Taking begin() afresh each time lets a newly dirtied shallower element go first.
    dirty_.erase(it);
    e->inDirtyList_ = false;
    e->rebuild();
  }
  building_ = wasBuilding;
  flushBoxSync();
}

void BuildOwner::buildDuringLayout(const std::function<void()>& callback) {
  bool wasBuilding = building_;
  building_ = true;
  callback();
  building_ = wasBuilding;
  flushBoxSync();
}

std::vector<std::string> BuildOwner::dirtyElementNames() const {
  std::vector<std::string> out;
  for (const auto& [k, e] : dirty_) out.push_back(e->widget().typeName());
  return out;
}

void BuildOwner::reportError(std::exception_ptr error, std::string context) {
  UiError e{error, std::move(context), describeException(error)};
  // The reporter comes first, then the current event loop, then stderr. The event loop receives
  // only the exception, without the context.
  if (reporter_) {
    reporter_(e);
  } else if (auto* loop = EventLoop::currentOrNull()) {
    loop->reportError(error);
  } else {
    std::cerr << "UI error while " << e.context << ": " << e.message << "\n";
  }
}

void BuildOwner::markNeedsBoxSync(RenderElement& e) {
  if (e.needsBoxSync_) return;
  e.needsBoxSync_ = true;
  boxSync_.push_back(&e);
}

void BuildOwner::flushBoxSync() {
  while (!boxSync_.empty()) {
    std::vector<RenderElement*> pending;
    // Swapping lets a sync mark further elements without disturbing this iteration; the outer loop
    // picks them up.
    pending.swap(boxSync_);
    for (RenderElement* e : pending) {
      if (e->needsBoxSync_) e->syncChildBoxes();
    }
  }
}

}  // namespace kit::ui
