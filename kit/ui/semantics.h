// Semantics: what a box means to assistive technology and to tests (identifier, label, value, enabled).
//
//   make<Semantics>(SemanticsProperties{.identifier = "save-button", .label = "Zapisz", .enabled = false},
//   child)
#pragma once

#include <optional>
#include <string>

#include "kit/ui/render_widget.h"

namespace kit::ui {

struct SemanticsProperties {
  std::string identifier{};
  std::string label{};
  std::string value{};
  std::optional<bool> enabled{};  // unset: not a control that can be disabled
  bool liveRegion = false;        // changes are announced
  bool button = false;
  bool textField = false;
  friend bool operator==(const SemanticsProperties&, const SemanticsProperties&) = default;
};

class RenderSemantics final : public RenderProxyBox {
 public:
  explicit RenderSemantics(SemanticsProperties p) : properties_(std::move(p)) {}
  const SemanticsProperties* semantics() const override { return &properties_; }
  // Named nodes get a host view, so that the host can expose them to assistive technology.
  HostViewSpec hostViewSpec() const override {
    if (properties_.identifier.empty() && properties_.label.empty()) return {};
    return SemanticsHostView{};
  }
  void setProperties(SemanticsProperties p);

 private:
  SemanticsProperties properties_;
};

class Semantics final : public SingleChildRenderWidget {
 public:
  Semantics(SemanticsProperties properties, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), properties(std::move(properties)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const SemanticsProperties properties;
};

}  // namespace kit::ui
