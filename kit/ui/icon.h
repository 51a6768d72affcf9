// Icon: a named icon of the Material icon set, drawn as a square glyph.
//
//   make<Icon>("delete", IconOptions{.size = 20})
#pragma once

#include <optional>
#include <string>

#include "kit/paint/color.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

struct IconOptions {
  double size = 24;
  std::optional<Color> color{};
  std::string semanticLabel{};
};

class Icon final : public LeafRenderWidget {
 public:
  explicit Icon(std::string name, IconOptions options = {})
      : name(std::move(name)), options(std::move(options)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const std::string name;
  const IconOptions options;
};

class RenderIcon final : public RenderBox {
 public:
  RenderIcon(std::string name, IconOptions options) : name_(std::move(name)), options_(std::move(options)) {}
  const std::string& name() const { return name_; }
  const IconOptions& options() const { return options_; }
  void set(std::string name, IconOptions options);
  void paint(Canvas& canvas, Offset offset) const override;
  HostViewSpec hostViewSpec() const override {
    return PaintedHostView{.role = AccessibleRole::graphic, .accessibleName = options_.semanticLabel};
  }
  bool hitTestSelf(Offset) const override { return true; }
  // A square of the icon's size, also for layouts that size by content (segmented buttons, table columns).
  double minIntrinsicWidth(double) const override { return options_.size; }
  double maxIntrinsicWidth(double) const override { return options_.size; }
  double minIntrinsicHeight(double) const override { return options_.size; }
  double maxIntrinsicHeight(double) const override { return options_.size; }

 protected:
  void performLayout() override { setSize(constraints().constrain({options_.size, options_.size})); }

 private:
  std::string name_;
  IconOptions options_;
};

}  // namespace kit::ui
