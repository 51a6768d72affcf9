// Text: a run of text in one style, wrapped at the available width; DefaultTextStyle sets the style of
// the texts below it.
//
//   make<Text>("Zlecenia serwisowe", TextOptions{.maxLines = 1, .ellipsis = true})
#pragma once

#include <optional>
#include <string>

#include "kit/paint/text_painter.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

// Describes a run of text as configuration and as a render box. The widgets hold const values that
// a rebuild replaces, while RenderParagraph lives on and takes new values through set. A style in
// the options wins over the inherited one, and the box gets the resolved style as a separate
// argument.
struct TextOptions {
  std::optional<TextStyle> style{};  // unset: the DefaultTextStyle's (or TextStyle{})
  int maxLines = 0;                  // 0: unlimited
  bool ellipsis = false;
  TextAlign align = TextAlign::start;
  bool softWrap = true;
};

class DefaultTextStyle final : public InheritedWidget {
 public:
  DefaultTextStyle(TextStyle style, WidgetPtr child)
      : InheritedWidget(std::move(child)), style(std::move(style)) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    // The cast relies on old being a DefaultTextStyle too. An equal style in a new widget does not
    // notify the dependents.
    return static_cast<const DefaultTextStyle&>(old).style != style;
  }
  static TextStyle of(BuildContext& context);
  const TextStyle style;
};

class Text final : public LeafRenderWidget {
 public:
  explicit Text(std::string text, TextOptions options = {})
      : text(std::move(text)), options(std::move(options)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext& context) const override;
  void updateRenderBox(BuildContext& context, RenderBox& box) const override;
  const std::string text;
  const TextOptions options;
};

class RenderParagraph final : public RenderBox {
 public:
  RenderParagraph(std::string text, TextStyle style, TextOptions options);
  const std::string& text() const { return text_; }
  const TextStyle& style() const { return style_; }
  // Its style may be unset even though style() has a value, because the inherited style is
  // resolved before the box gets it.
  const TextOptions& options() const { return options_; }
  const TextLayout& textLayout() const { return layout_; }
  void set(std::string text, TextStyle style, TextOptions options);

  void paint(Canvas& canvas, Offset offset) const override;
  HostViewSpec hostViewSpec() const override {
    return PaintedHostView{.role = AccessibleRole::staticText, .accessibleName = text_};
  }
  // The whole box takes hits, including the blank space beside short lines.
  bool hitTestSelf(Offset) const override { return true; }
  double minIntrinsicWidth(double height) const override;
  double maxIntrinsicWidth(double height) const override;
  double minIntrinsicHeight(double width) const override;
  double maxIntrinsicHeight(double width) const override;

 protected:
  void performLayout() override;

 private:
  // Leaves layout_ untouched, so the intrinsic queries can try other widths between layouts.
  TextLayout measure(double maxWidth) const;
  std::string text_;
  TextStyle style_;
  TextOptions options_;
  // Empty until the first performLayout, and out of date between a set that changes something and
  // the next layout.
  TextLayout layout_;
};

}  // namespace kit::ui
