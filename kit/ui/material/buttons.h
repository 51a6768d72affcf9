// Buttons: filled, outlined, text and elevated buttons (label, optional icon, loading state), icon buttons
// and the floating action button (extended with a label). A button without onPressed is disabled; a
// loading button ignores presses and shows a progress ring.
//
//   make<FilledButton>("Zapisz", ButtonOptions{.onPressed = [this] { save(); }, .loading = saving_})
//   make<IconButton>("delete", IconButtonOptions{.onPressed = remove, .tooltip = "Usuń"})
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/paint/color.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {

struct ButtonOptions {
  std::function<void()> onPressed{};
  std::function<void()> onLongPress{};
  WidgetPtr icon{};  // shown before the label
  bool loading = false;
  std::optional<ButtonStyle> style{};  // replaces the theme's style for this kind
  std::string semanticsIdentifier{};
  std::string tooltip{};
};

enum class ButtonKind { filled, filledTonal, outlined, text, elevated };

class ButtonWidget : public StatelessWidget {
 public:
  ButtonWidget(ButtonKind kind, WidgetPtr child, ButtonOptions options)
      : kind(kind), child(std::move(child)), options(std::move(options)) {}
  ButtonWidget(ButtonKind kind, std::string label, ButtonOptions options);
  bool enabled() const { return options.onPressed && !options.loading; }
  WidgetPtr build(BuildContext& context) const override;
  const ButtonKind kind;
  const WidgetPtr child;
  const ButtonOptions options;
  const std::string label;  // the child's text when made from a text
};

class FilledButton final : public ButtonWidget {
 public:
  FilledButton(WidgetPtr child, ButtonOptions options)
      : ButtonWidget(ButtonKind::filled, std::move(child), std::move(options)) {}
  FilledButton(std::string label, ButtonOptions options)
      : ButtonWidget(ButtonKind::filled, std::move(label), std::move(options)) {}
};
class FilledTonalButton final : public ButtonWidget {
 public:
  FilledTonalButton(WidgetPtr child, ButtonOptions options)
      : ButtonWidget(ButtonKind::filledTonal, std::move(child), std::move(options)) {}
  FilledTonalButton(std::string label, ButtonOptions options)
      : ButtonWidget(ButtonKind::filledTonal, std::move(label), std::move(options)) {}
};
class OutlinedButton final : public ButtonWidget {
 public:
  OutlinedButton(WidgetPtr child, ButtonOptions options)
      : ButtonWidget(ButtonKind::outlined, std::move(child), std::move(options)) {}
  OutlinedButton(std::string label, ButtonOptions options)
      : ButtonWidget(ButtonKind::outlined, std::move(label), std::move(options)) {}
};
class TextButton final : public ButtonWidget {
 public:
  TextButton(WidgetPtr child, ButtonOptions options)
      : ButtonWidget(ButtonKind::text, std::move(child), std::move(options)) {}
  TextButton(std::string label, ButtonOptions options)
      : ButtonWidget(ButtonKind::text, std::move(label), std::move(options)) {}
};
class ElevatedButton final : public ButtonWidget {
 public:
  ElevatedButton(WidgetPtr child, ButtonOptions options)
      : ButtonWidget(ButtonKind::elevated, std::move(child), std::move(options)) {}
  ElevatedButton(std::string label, ButtonOptions options)
      : ButtonWidget(ButtonKind::elevated, std::move(label), std::move(options)) {}
};

enum class IconButtonVariant { standard, filled, tonal, outlined };

struct IconButtonOptions {
  std::function<void()> onPressed{};
  std::string tooltip{};
  double iconSize = 24;
  std::optional<Color> color{};
  bool selected = false;
  IconButtonVariant variant = IconButtonVariant::standard;
  std::string semanticsIdentifier{};
};

class IconButton final : public StatelessWidget {
 public:
  IconButton(std::string icon, IconButtonOptions options)
      : icon(std::move(icon)), options(std::move(options)) {}
  bool enabled() const { return static_cast<bool>(options.onPressed); }
  WidgetPtr build(BuildContext& context) const override;
  const std::string icon;
  const IconButtonOptions options;
};

struct FloatingActionButtonOptions {
  std::function<void()> onPressed{};
  std::string icon{};
  std::string label{};  // set: the extended button with icon and label
  std::string tooltip{};
  std::string semanticsIdentifier{};
};

class FloatingActionButton final : public StatelessWidget {
 public:
  explicit FloatingActionButton(FloatingActionButtonOptions options) : options(std::move(options)) {}
  bool enabled() const { return static_cast<bool>(options.onPressed); }
  bool extended() const { return !options.label.empty(); }
  WidgetPtr build(BuildContext& context) const override;
  const FloatingActionButtonOptions options;
};

// How a tap target takes the keyboard focus: the ring's shape, focus when first shown, arrow keys.
struct TapFocus {
  FocusRingShape ring{};
  bool autofocus = false;
  std::function<bool(LogicalKey)> onArrow{};
};

// The tap target every control shares: semantics (button, enabled, label), the tap, and while enabled a
// focus stop that Enter and Space press (Focusable).
WidgetPtr tapTarget(WidgetPtr child, std::function<void()> onTap, bool enabled, const std::string& label,
                    const std::string& identifier, std::function<void()> onLongPress = {},
                    TapFocus focus = {});

// Arrow keys that move the focus through a list's items: up and down to the previous and next one.
std::function<bool(LogicalKey)> listArrows(BuildContext& context);

}  // namespace kit::ui::material
