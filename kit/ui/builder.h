// Builders: Builder (a build step in line, with its own context), StatefulBuilder (in-line state) and
// LayoutBuilder (a build step that sees the real constraints, run during layout).
//
//   make<LayoutBuilder>([](BuildContext&, const BoxConstraints& c) -> WidgetPtr {
//     return c.maxWidth < 600 ? narrow() : wide();
//   })
#pragma once

#include <functional>

#include "kit/ui/render_widget.h"
#include "kit/ui/state.h"

namespace kit::ui {

class Builder final : public StatelessWidget {
 public:
  using BuildFn = std::function<WidgetPtr(BuildContext&)>;
  explicit Builder(BuildFn builder) : builder(std::move(builder)) {}
  WidgetPtr build(BuildContext& context) const override { return builder(context); }
  const BuildFn builder;
};

class StatefulBuilder final : public StatefulWidget {
 public:
  using SetState = std::function<void(const std::function<void()>&)>;
  using BuildFn = std::function<WidgetPtr(BuildContext&, const SetState&)>;
  explicit StatefulBuilder(BuildFn builder) : builder(std::move(builder)) {}
  std::unique_ptr<StateBase> createState() const override;
  const BuildFn builder;
};

class LayoutBuilder final : public RenderWidget {
 public:
  using BuildFn = std::function<WidgetPtr(BuildContext&, const BoxConstraints&)>;
  explicit LayoutBuilder(BuildFn builder) : builder(std::move(builder)) {}
  std::unique_ptr<Element> createElement() const override;
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  const BuildFn builder;
};

}  // namespace kit::ui
