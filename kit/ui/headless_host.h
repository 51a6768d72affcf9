// A host without a screen: keeps a record of the live views and counts the calls, for tests.
#pragma once

#include <map>
#include <string>

#include "kit/ui/host.h"

namespace kit::ui {

class HeadlessHost final : public Host {
 public:
  struct View {
    const RenderBox* box = nullptr;
    std::string kind;  // the box's type name
    HostViewPlacement placement;
  };
  struct Counts {
    std::size_t created = 0, updated = 0, moved = 0, destroyed = 0;
  };

  void createView(HostViewId id, const RenderBox& box, const HostViewPlacement& placement) override;
  void updateView(HostViewId id, const RenderBox& box) override;
  void moveView(HostViewId id, const HostViewPlacement& placement) override;
  void destroyView(HostViewId id) override;

  const std::map<HostViewId, View>& views() const { return views_; }
  const Counts& counts() const { return counts_; }
  void resetCounts() { counts_ = {}; }

 private:
  std::map<HostViewId, View> views_;
  Counts counts_;
};

}  // namespace kit::ui
