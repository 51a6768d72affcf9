// List tiles and the toggles: ListTile, Checkbox (tristate), Switch, Radio and their list tiles.
//
//   make<CheckboxListTile>("Aktywny", CheckboxOptions{.value = active_, .onChanged = [this](auto v) { ... }})
//   make<Radio<Priority>>(Priority::high, RadioOptions<Priority>{.groupValue = p_, .onChanged = set})
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/paint/geometry.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {

struct ListTileOptions {
  WidgetPtr leading{};
  std::string title{};
  WidgetPtr titleWidget{};
  std::string subtitle{};
  WidgetPtr trailing{};
  std::function<void()> onTap{};
  std::function<void()> onLongPress{};
  bool enabled = true;
  bool selected = false;
  bool dense = false;
  std::string semanticsIdentifier{};
  WidgetPtr subtitleWidget{};                  // in place of `subtitle`, for lines in several styles
  std::optional<EdgeInsets> contentPadding{};  // unset: 16 at the sides, 8 (dense: 4) above and below
  bool isThreeLine = false;                    // taller, with the leading and trailing parts at the top
};

class ListTile final : public StatelessWidget {
 public:
  explicit ListTile(ListTileOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const ListTileOptions options;
};

// nullopt is the "mixed" state of a tristate checkbox.
struct CheckboxOptions {
  std::optional<bool> value = false;
  std::function<void(std::optional<bool>)> onChanged{};  // none: disabled
  bool tristate = false;
  std::string semanticsIdentifier{};
};

class Checkbox final : public StatelessWidget {
 public:
  explicit Checkbox(CheckboxOptions options) : options(std::move(options)) {}
  // What a tap turns `value` into: false -> true -> (mixed when tristate) -> false.
  static std::optional<bool> next(std::optional<bool> value, bool tristate);
  WidgetPtr build(BuildContext& context) const override;
  const CheckboxOptions options;
};

struct SwitchOptions {
  bool value = false;
  std::function<void(bool)> onChanged{};
  std::string semanticsIdentifier{};
};

class Switch final : public StatelessWidget {
 public:
  explicit Switch(SwitchOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const SwitchOptions options;
};

// The look and tap of a radio button; Radio<T> compares the values.
WidgetPtr radioButton(BuildContext& context, bool selected, std::function<void()> onSelect,
                      const std::string& identifier);

template <class T>
struct RadioOptions {
  std::optional<T> groupValue{};
  std::function<void(const T&)> onChanged{};
  std::string semanticsIdentifier{};
};

template <class T>
class Radio final : public StatelessWidget {
 public:
  Radio(T value, RadioOptions<T> options) : value(std::move(value)), options(std::move(options)) {}
  bool selected() const { return options.groupValue && *options.groupValue == value; }
  WidgetPtr build(BuildContext& context) const override {
    std::function<void()> select;
    if (options.onChanged) select = [f = options.onChanged, v = value] { f(v); };
    return radioButton(context, selected(), std::move(select), options.semanticsIdentifier);
  }
  const T value;
  const RadioOptions<T> options;
};

// A list tile whose tap toggles its control (the control sits at the end).
WidgetPtr toggleTile(const std::string& title, const std::string& subtitle, WidgetPtr control,
                     std::function<void()> onTap, const std::string& identifier);

class CheckboxListTile final : public StatelessWidget {
 public:
  CheckboxListTile(std::string title, CheckboxOptions options, std::string subtitle = {})
      : title(std::move(title)), options(std::move(options)), subtitle(std::move(subtitle)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::string title;
  const CheckboxOptions options;
  const std::string subtitle;
};

class SwitchListTile final : public StatelessWidget {
 public:
  SwitchListTile(std::string title, SwitchOptions options, std::string subtitle = {})
      : title(std::move(title)), options(std::move(options)), subtitle(std::move(subtitle)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::string title;
  const SwitchOptions options;
  const std::string subtitle;
};

template <class T>
class RadioListTile final : public StatelessWidget {
 public:
  RadioListTile(std::string title, T value, RadioOptions<T> options)
      : title(std::move(title)), value(std::move(value)), options(std::move(options)) {}
  WidgetPtr build(BuildContext&) const override {
    std::function<void()> select;
    if (options.onChanged) select = [f = options.onChanged, v = value] { f(v); };
    RadioOptions<T> inner = options;
    inner.semanticsIdentifier.clear();
    return toggleTile(title, {}, make<Radio<T>>(value, inner), select, options.semanticsIdentifier);
  }
  const std::string title;
  const T value;
  const RadioOptions<T> options;
};

}  // namespace kit::ui::material
