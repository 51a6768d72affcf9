// Panels: Card, Divider, Badge and ExpansionTile (with a controller; children kept or dropped while
// collapsed).
//
//   auto details = std::make_shared<ExpansionTileController>();
//   make<ExpansionTile>("Szczegóły", WidgetList{...}, ExpansionTileOptions{.controller = details});
//   details->expand();
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/color.h"
#include "kit/paint/geometry.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

struct CardOptions {
  std::optional<Color> color{};
  std::optional<EdgeInsets> margin{};  // unset: the theme's
  std::optional<double> elevation{};   // unset: the theme's
  EdgeInsets padding{};
  std::function<void()> onTap{};
  std::string semanticsIdentifier{};
};

class Card final : public StatelessWidget {
 public:
  explicit Card(WidgetPtr child, CardOptions options = {})
      : child(std::move(child)), options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const WidgetPtr child;
  const CardOptions options;
};

// A horizontal (or, with `vertical`, vertical) line in the theme's divider colour.
class Divider final : public StatelessWidget {
 public:
  explicit Divider(bool vertical = false, std::optional<double> space = std::nullopt)
      : vertical(vertical), space(space) {}
  WidgetPtr build(BuildContext& context) const override;
  const bool vertical;
  const std::optional<double> space;
};

// A small count or dot on the top right corner of its child; hidden when `label` is empty and not `dot`.
class Badge final : public StatelessWidget {
 public:
  Badge(std::string label, WidgetPtr child, bool dot = false)
      : label(std::move(label)), child(std::move(child)), dot(dot) {}
  // A count, "99+" past 99; none for 0.
  static std::shared_ptr<const Badge> count(int n, WidgetPtr child);
  WidgetPtr build(BuildContext& context) const override;
  const std::string label;
  const WidgetPtr child;
  const bool dot;
};

class ExpansionTileController {
 public:
  bool isExpanded() const { return expanded_; }
  void expand() { set(true); }
  void collapse() { set(false); }
  void toggle() { set(!expanded_); }
  using ListenerId = std::uint64_t;
  ListenerId addListener(std::function<void()> l);
  void removeListener(ListenerId id);
  void set(bool expanded);

 private:
  bool expanded_ = false;
  std::map<ListenerId, std::function<void()>> listeners_;
  ListenerId next_ = 1;
};

struct ExpansionTileOptions {
  std::shared_ptr<ExpansionTileController> controller{};
  bool initiallyExpanded = false;
  bool maintainState = false;  // keep the children (and their state) while collapsed
  std::string subtitle{};
  WidgetPtr leading{};
  std::function<void(bool)> onExpansionChanged{};
  std::string semanticsIdentifier{};
};

class ExpansionTile final : public StatefulWidget {
 public:
  ExpansionTile(std::string title, std::vector<WidgetPtr> children, ExpansionTileOptions options = {})
      : title(std::move(title)), children(std::move(children)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string title;
  const std::vector<WidgetPtr> children;
  const ExpansionTileOptions options;
};

}  // namespace kit::ui::material
