// The state of one gallery panel (what its controls show) and the builders of its groups of controls, each
// group in a file of its own (gallery_<group>.cpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/gallery/gallery.h"
#include "kit/ui/state.h"

namespace kit::ui {
class ScrollController;
class TextEditingController;
}  // namespace kit::ui

namespace kit::ui::material {
class ExpansionTileController;
class TabController;
}  // namespace kit::ui::material

namespace kit::gallery {

// A titled group of controls in the panel's theme.
ui::WidgetPtr gallerySection(ui::BuildContext& context, const std::string& title, ui::WidgetPtr body);
// Controls side by side, wrapping into runs.
ui::WidgetPtr galleryWrap(ui::WidgetList children);
// Controls one below the other, as wide as the panel.
ui::WidgetPtr galleryColumn(ui::WidgetList children);

class GalleryPanelState final : public ui::State<GalleryPanel> {
 public:
  GalleryPanelState();
  ~GalleryPanelState() override;
  ui::WidgetPtr build(ui::BuildContext& context) override;

 private:
  // Counts a press, shown on the badge of the list tile.
  std::function<void()> press();

  ui::WidgetPtr buttons();
  ui::WidgetPtr textFields();
  ui::WidgetPtr toggles();
  ui::WidgetPtr selection();
  // The "Panels" group: cards, tiles and tabs; progress, tables, scrolling and images; a scaffold.
  ui::WidgetList tilesAndTabs();
  ui::WidgetList dataAndScrolling();
  ui::WidgetPtr scaffold();
  ui::WidgetPtr overlays();

  int presses_ = 0;
  std::optional<bool> checked_ = false;
  bool switched_ = true;
  int radio_ = 1;
  int segment_ = 0;
  bool filter_ = true;
  std::optional<int> dropdown_ = 2;
  std::shared_ptr<ui::material::TabController> tabs_;
  std::shared_ptr<ui::TextEditingController> amount_;
  std::shared_ptr<ui::material::ExpansionTileController> expansion_;
  std::shared_ptr<ui::ScrollController> tableScroll_;
  std::shared_ptr<ui::ScrollController> listScroll_;
};

}  // namespace kit::gallery
