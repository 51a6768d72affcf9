// The host interface's destructor and the headless host.
#include "kit/ui/headless_host.h"

#include "kit/ui/render_box.h"

namespace kit::ui {

// Records the live views by id and counts each call; a move replaces only the placement, so box
// and kind stay as created.
Host::~Host() = default;

void HeadlessHost::createView(HostViewId id, const RenderBox& box, const HostViewPlacement& placement) {
  views_[id] = {&box, box.debugName(), placement};
  ++counts_.created;
}
void HeadlessHost::updateView(HostViewId, const RenderBox&) {
  ++counts_.updated;
}
void HeadlessHost::moveView(HostViewId id, const HostViewPlacement& placement) {
  // Expects an id already created: operator[] would add an unknown one with a null box.
  views_[id].placement = placement;
  ++counts_.moved;
}
void HeadlessHost::destroyView(HostViewId id) {
  views_.erase(id);
  ++counts_.destroyed;
}

}  // namespace kit::ui
