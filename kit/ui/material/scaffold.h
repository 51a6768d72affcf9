// Page structure: Scaffold (app bar, body, floating action button, drawer, bottom area), AppBar and Drawer.
//
//   make<Scaffold>(ScaffoldOptions{.appBar = make<AppBar>(AppBarOptions{.title = "Zlecenia"}),
//                                  .body = list, .floatingActionButton = fab, .drawer = make<Drawer>(menu)})
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/color.h"
#include "kit/ui/state.h"

namespace kit::ui {
class FocusManager;
}

namespace kit::ui::material {

struct ScaffoldOptions {
  WidgetPtr appBar{};
  WidgetPtr body{};
  WidgetPtr floatingActionButton{};
  WidgetPtr drawer{};
  WidgetPtr bottomNavigationBar{};
  std::optional<Color> backgroundColor{};
};

class Scaffold final : public StatefulWidget {
 public:
  explicit Scaffold(ScaffoldOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  static class ScaffoldState* maybeOf(BuildContext& context);
  const ScaffoldOptions options;
};

class ScaffoldState final : public State<Scaffold> {
 public:
  bool hasDrawer() const { return widget().options.drawer != nullptr; }
  bool isDrawerOpen() const { return drawerOpen_; }
  void openDrawer();
  void closeDrawer();

 private:
  void didChangeDependencies() override;
  // A scaffold that loses its drawer forgets that it was open.
  void didUpdateWidget(const Scaffold& old) override;
  void dispose() override;
  WidgetPtr build(BuildContext& context) override;
  bool drawerOpen_ = false;
  std::uint64_t keyHandler_ = 0;
  FocusManager* focus_ = nullptr;
};

struct AppBarOptions {
  std::string title{};
  WidgetPtr titleWidget{};
  WidgetPtr leading{};
  std::vector<WidgetPtr> actions{};
  bool automaticallyImplyLeading = true;  // a menu button for a drawer, else a back button when it can pop
  std::optional<bool> centerTitle{};
  WidgetPtr bottom{};  // e.g. a TabBar
  std::optional<Color> backgroundColor{};
};

class AppBar final : public StatelessWidget {
 public:
  explicit AppBar(AppBarOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const AppBarOptions options;
};

class Drawer final : public StatelessWidget {
 public:
  explicit Drawer(WidgetPtr child, double width = 304) : child(std::move(child)), width(width) {}
  WidgetPtr build(BuildContext& context) const override;
  const WidgetPtr child;
  const double width;
};

}  // namespace kit::ui::material
