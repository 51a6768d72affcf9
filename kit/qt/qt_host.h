// The Qt host: shows kit's boxes as Qt views on a surface widget, at the geometry kit's layout computed
// (Qt lays out nothing), and sends the surface's mouse, wheel, key and text input back to the tree.
//
//   QWidget surface;
//   kit::qt::QtHost host(surface);
//   kit::qt::QtTextMeasurer measurer;
//   kit::ui::UiRoot root(loop, {.surfaceSize = {1280, 800}, .textMeasurer = &measurer, .host = &host});
//   host.attach(root);                       // before the first frame
//   root.setRootWidget(make<App>());
#pragma once

#include <cstddef>
#include <memory>

#include "kit/ui/host.h"

class QWidget;

namespace kit::ui {
class UiRoot;
}

namespace kit::qt {

class QtTextRuns;

// Each view is made from its box's own description (RenderBox::hostViewSpec), so the host knows no box
// types: painted views (texts, icons, decorations, custom paint, error boxes) are light views that paint
// the box's own content (not its children) through QPainterCanvas; images are decoded and drawn into their
// rect; text inputs are QLineEdit or QPlainTextEdit kept in step with their controllers; containers
// (viewports, clips, translucent subtrees) are views whose children scroll, clip and fade with them; named
// semantics nodes are empty views that carry the accessible name (label) and the object name (identifier).
// Keys go to the tree as logical keys (kit/ui's focus.h): Escape, Tab/Shift+Tab, arrows, Enter, Space, and
// Alt+Left or the back button as the back action. Views are stacked in kit's paint order, so dialogs and
// overlays lie above the page. The surface and the host must outlive the attached root (which destroys its
// views on the way out).
class QtHost final : public ui::Host {
 public:
  // With `texts` (which must outlive the host), texts its measurer kept runs of are drawn from them.
  explicit QtHost(QWidget& surface, QtTextRuns* texts = nullptr);
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  // The tree that receives the surface's input and whose surface size follows the widget's.
  void attach(ui::UiRoot& root);

  void beginCommit() override;
  void createView(ui::HostViewId id, const ui::RenderBox& box,
                  const ui::HostViewPlacement& placement) override;
  void updateView(ui::HostViewId id, const ui::RenderBox& box) override;
  void moveView(ui::HostViewId id, const ui::HostViewPlacement& placement) override;
  void destroyView(ui::HostViewId id) override;
  void endCommit() override;

  QWidget& surface() const;
  // The live view of `id`, or null.
  QWidget* viewWidget(ui::HostViewId id) const;
  std::size_t liveViewCount() const;

  // The host calls made since the last reset (what the views were asked to do).
  struct Counts {
    std::size_t created = 0, updated = 0, moved = 0, destroyed = 0;
  };
  const Counts& counts() const;
  void resetCounts();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::qt
