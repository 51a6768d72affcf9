// What native view a render box needs: each box that shows on screen describes its own view, so a host
// builds views from these descriptions and never asks what type a box is (a new kind of box brings its
// view with it, as the box's own override of RenderBox::hostViewSpec).
//
//   HostViewSpec RenderIcon::hostViewSpec() const {
//     return PaintedHostView{.role = AccessibleRole::graphic, .accessibleName = options_.semanticLabel};
//   }
#pragma once

#include <string_view>
#include <variant>

#include "kit/paint/geometry.h"

namespace kit::ui {

class RenderEditableText;

// What the view is to assistive technology.
enum class AccessibleRole { none, staticText, graphic };

// A light view that paints the box's own content (RenderBox::paintHostView), never its children, which
// have views of their own.
struct PaintedHostView {
  AccessibleRole role = AccessibleRole::none;
  std::string_view accessibleName{};  // used when the box has no semantics; points into the box
  bool takesPointer = false;          // an opaque surface: a native input below gets no click of its own
  EdgeInsets overflow{};              // how far the painting reaches beyond the box (shadows)
  bool opaque = false;                // every point of the box is painted with an opaque colour
};

// Encoded image bytes (PNG, JPEG, ...) that the host decodes and draws into `imageRect` (in the box's
// coordinates), clipped to the box. The bytes stay valid while the box is; a change of their address
// means other bytes.
struct ImageHostView {
  std::string_view bytes{};
  Rect imageRect{};
};

// A native text editor kept in step with the box (text, selection, style, keyboard kind, focus).
struct TextInputHostView {
  const RenderEditableText* box = nullptr;
  bool multiLine = false;
};

// An empty view that carries the box's semantics (identifier, label, value, enabled) to the platform.
struct SemanticsHostView {};

// A view whose children's views scroll, clip and fade with it; `cornerRadius` rounds its clip.
struct ContainerHostView {
  double opacity = 1;
  BorderRadius cornerRadius{};
};

// No view (std::monostate) or one of the kinds above.
using HostViewSpec = std::variant<std::monostate, PaintedHostView, ImageHostView, TextInputHostView,
                                  SemanticsHostView, ContainerHostView>;

}  // namespace kit::ui
