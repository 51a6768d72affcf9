// The host interface: what a renderer implements to show boxes as native views.
//
// After each frame's layout the tree commits to its host: views are created for boxes whose
// RenderBox::hostViewSpec asks for one (host_view.h) and that lie near the visible area of their viewport,
// updated when what they show changed, moved when their place changed and destroyed when their box left the
// tree or scrolled away. An unchanged box causes no call. A host builds each view from the box's
// description, never from its type. Native input comes back through UiRoot (dispatchPointer,
// hostTextInput) and keys through sendKeyEvent (focus.h).
#pragma once

#include <cstdint>

#include "kit/paint/geometry.h"

namespace kit::ui {

class RenderBox;
using HostViewId = std::uint64_t;

struct HostViewPlacement {
  HostViewId parent = 0;  // 0: the surface
  HostViewId after = 0;   // the sibling view this one is stacked above (0: the bottom)
  Rect rect{};            // in the parent view's coordinates (after scrolling)
  friend bool operator==(const HostViewPlacement&, const HostViewPlacement&) = default;
};

class Host {
 public:
  virtual ~Host();
  virtual void beginCommit() {}
  // `box` stays valid until destroyView for its id.
  virtual void createView(HostViewId id, const RenderBox& box, const HostViewPlacement& placement) = 0;
  virtual void updateView(HostViewId id, const RenderBox& box) = 0;
  virtual void moveView(HostViewId id, const HostViewPlacement& placement) = 0;
  virtual void destroyView(HostViewId id) = 0;
  virtual void endCommit() {}
};

}  // namespace kit::ui
