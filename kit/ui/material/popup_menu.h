// Popup menus: showMenu opens a list of items at a position and returns the chosen value; PopupMenuButton
// is an icon button that opens one.
//
//   make<PopupMenuButton<Action>>(PopupMenuOptions<Action>{
//       .items = {{Action::edit, "Edytuj", "edit"}, {Action::remove, "Usuń", "delete"}}, .onSelected = run})
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/geometry.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

template <class T>
struct PopupMenuItem {
  T value;
  std::string label;
  std::string icon{};
  bool enabled = true;
};

// The menu's list (finders look for items below it).
class PopupMenuList final : public StatelessWidget {
 public:
  PopupMenuList(std::vector<std::string> labels, std::vector<std::string> icons, std::vector<bool> enabled)
      : labels(std::move(labels)), icons(std::move(icons)), enabled(std::move(enabled)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::vector<std::string> labels, icons;
  const std::vector<bool> enabled;
};

// Opens the list at `position` (kept on the screen); the index of the chosen item, or none.
Future<std::optional<std::size_t>> showMenuAt(BuildContext& context, Offset position,
                                              std::vector<std::string> labels, std::vector<std::string> icons,
                                              std::vector<bool> enabled);

template <class T>
Future<std::optional<T>> showMenu(BuildContext& context, Offset position,
                                  std::vector<PopupMenuItem<T>> items) {
  std::vector<std::string> labels, icons;
  std::vector<bool> enabled;
  for (const auto& i : items) {
    labels.push_back(i.label);
    icons.push_back(i.icon);
    enabled.push_back(i.enabled);
  }
  Completer<std::optional<T>> done;
  showMenuAt(context, position, labels, icons, enabled).onComplete([done, items](const auto& f) {
    std::optional<T> out;
    if (f.hasValue() && f.value() && *f.value() < items.size()) out = items[*f.value()].value;
    done.complete(out);
  });
  return done.future();
}

// The type-free button: opens the menu below itself and reports the chosen index.
class PopupMenuButtonCore final : public StatefulWidget {
 public:
  struct Options {
    std::vector<std::string> labels{};
    std::vector<std::string> icons{};
    std::vector<bool> enabled{};
    std::function<void(std::size_t)> onSelected{};
    std::string icon = "more_vert";
    std::string tooltip{};
  };
  explicit PopupMenuButtonCore(Options options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const Options options;
};

template <class T>
struct PopupMenuOptions {
  std::vector<PopupMenuItem<T>> items{};
  std::function<void(const T&)> onSelected{};
  std::string icon = "more_vert";
  std::string tooltip{};
};

template <class T>
class PopupMenuButton final : public StatelessWidget {
 public:
  explicit PopupMenuButton(PopupMenuOptions<T> options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext&) const override {
    PopupMenuButtonCore::Options c{.icon = options.icon, .tooltip = options.tooltip};
    for (const auto& i : options.items) {
      c.labels.push_back(i.label);
      c.icons.push_back(i.icon);
      c.enabled.push_back(i.enabled);
    }
    if (options.onSelected) {
      c.onSelected = [items = options.items, f = options.onSelected](std::size_t i) {
        if (i < items.size()) f(items[i].value);
      };
    }
    return make<PopupMenuButtonCore>(std::move(c));
  }
  const PopupMenuOptions<T> options;
};

}  // namespace kit::ui::material
