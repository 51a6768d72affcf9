// Chips and segmented buttons: plain chips, filter chips (toggle), choice chips (one of a set), action
// chips (a command) and input chips (with delete); a segmented button selects one or several segments.
//
//   make<FilterChip>("Otwarte", ChipOptions{.selected = open_, .onSelected = [this](bool v) { ... }})
//   make<SegmentedButton<View>>(SegmentedOptions<View>{.segments = {{View::list, "Lista"}, {View::map,
//   "Mapa"}},
//                                                      .selected = {view_}, .onSelectionChanged = setView})
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/ui/widget.h"

namespace kit::ui::material {

enum class ChipKind { plain, filter, choice, action, input };

struct ChipOptions {
  bool selected = false;
  std::function<void(bool)> onSelected{};  // filter and choice chips
  std::function<void()> onPressed{};       // action chips
  std::function<void()> onDeleted{};       // input chips (and plain chips with a delete icon)
  std::string avatarIcon{};
  std::string semanticsIdentifier{};
};

class ChipWidget : public StatelessWidget {
 public:
  ChipWidget(ChipKind kind, std::string label, ChipOptions options)
      : kind(kind), label(std::move(label)), options(std::move(options)) {}
  bool enabled() const;
  WidgetPtr build(BuildContext& context) const override;
  const ChipKind kind;
  const std::string label;
  const ChipOptions options;
};

class Chip final : public ChipWidget {
 public:
  Chip(std::string label, ChipOptions options = {})
      : ChipWidget(ChipKind::plain, std::move(label), std::move(options)) {}
};
class FilterChip final : public ChipWidget {
 public:
  FilterChip(std::string label, ChipOptions options)
      : ChipWidget(ChipKind::filter, std::move(label), std::move(options)) {}
};
class ChoiceChip final : public ChipWidget {
 public:
  ChoiceChip(std::string label, ChipOptions options)
      : ChipWidget(ChipKind::choice, std::move(label), std::move(options)) {}
};
class ActionChip final : public ChipWidget {
 public:
  ActionChip(std::string label, ChipOptions options)
      : ChipWidget(ChipKind::action, std::move(label), std::move(options)) {}
};
class InputChip final : public ChipWidget {
 public:
  InputChip(std::string label, ChipOptions options)
      : ChipWidget(ChipKind::input, std::move(label), std::move(options)) {}
};

// The type-free segmented button: labels, which are selected, and a tap on one.
struct SegmentedCoreOptions {
  std::vector<std::string> labels{};
  std::vector<std::string> icons{};
  std::vector<bool> selected{};
  std::function<void(std::size_t)> onTap{};  // none: disabled
  std::string semanticsIdentifier{};
};
WidgetPtr segmentedButton(BuildContext& context, const SegmentedCoreOptions& options);

template <class T>
struct ButtonSegment {
  T value;
  std::string label;
  std::string icon{};
};

template <class T>
struct SegmentedOptions {
  std::vector<ButtonSegment<T>> segments{};
  std::set<T> selected{};
  std::function<void(const std::set<T>&)> onSelectionChanged{};
  bool multiSelectionEnabled = false;
  bool emptySelectionAllowed = false;
  std::string semanticsIdentifier{};
};

template <class T>
class SegmentedButton final : public StatelessWidget {
 public:
  explicit SegmentedButton(SegmentedOptions<T> options) : options(std::move(options)) {}
  // The selection after tapping segment `i`.
  std::set<T> afterTap(std::size_t i) const { return afterTap(options, i); }
  static std::set<T> afterTap(const SegmentedOptions<T>& options, std::size_t i) {
    std::set<T> next = options.selected;
    const T& v = options.segments[i].value;
    if (!options.multiSelectionEnabled) {
      if (next.count(v) && options.emptySelectionAllowed) return {};
      return {v};
    }
    if (next.count(v)) {
      if (next.size() > 1 || options.emptySelectionAllowed) next.erase(v);
    } else {
      next.insert(v);
    }
    return next;
  }
  WidgetPtr build(BuildContext& context) const override {
    SegmentedCoreOptions c{.semanticsIdentifier = options.semanticsIdentifier};
    for (const auto& s : options.segments) {
      c.labels.push_back(s.label);
      c.icons.push_back(s.icon);
      c.selected.push_back(options.selected.count(s.value) != 0);
    }
    if (options.onSelectionChanged) {
      c.onTap = [o = options](std::size_t i) {
        std::set<T> next = afterTap(o, i);
        if (next != o.selected) o.onSelectionChanged(next);
      };
    }
    return segmentedButton(context, c);
  }
  const SegmentedOptions<T> options;
};

}  // namespace kit::ui::material
