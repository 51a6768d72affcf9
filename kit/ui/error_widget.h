// The default widget shown in place of a widget whose build threw: a red box with the message.
#pragma once

#include <string>

#include "kit/ui/render_widget.h"

namespace kit::ui {

class ErrorWidget final : public LeafRenderWidget {
 public:
  explicit ErrorWidget(std::string message) : message(std::move(message)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const std::string message;
};

class RenderErrorBox final : public RenderBox {
 public:
  explicit RenderErrorBox(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  void setMessage(std::string m);
  void paint(Canvas& canvas, Offset offset) const override;
  HostViewSpec hostViewSpec() const override { return PaintedHostView{}; }
  bool hitTestSelf(Offset) const override { return true; }

 protected:
  void performLayout() override;

 private:
  std::string message_;
};

}  // namespace kit::ui
