// Dialogs: showDialog pushes a dialog route (barrier dismissible or not) and returns its result; Dialog
// (fixed width, maximum height as a fraction of the screen) and AlertDialog (title, content, actions).
//
//   auto ok = co_await showDialog<bool>(context, [](BuildContext& c) {
//     return make<AlertDialog>(AlertDialogOptions{.title = "Usunąć?", .actions = {
//         make<TextButton>("Anuluj", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(false); }}),
//         make<FilledButton>("Usuń", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(true); }})}});
//   }, DialogOptions{.barrierDismissible = false});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/material/navigator.h"

namespace kit::ui::material {

struct DialogOptions {
  bool barrierDismissible = true;
  bool useRootNavigator = true;
  RouteSettings settings{};
};

// Pushes a dialog route on the (root) navigator; the route is returned through `route` when asked for, so
// that the caller can remove it later.
template <class T>
Future<std::optional<T>> showDialog(BuildContext& context, Route::Builder builder, DialogOptions options = {},
                                    RoutePtr* route = nullptr) {
  RoutePtr r = dialogRoute(std::move(builder), options.barrierDismissible, std::move(options.settings));
  if (route) *route = r;
  return Navigator::of(context, options.useRootNavigator).push<T>(std::move(r));
}

struct DialogLayout {
  std::optional<double> width{};            // unset: as wide as the content, at most 560
  std::optional<double> maxHeightFactor{};  // of the screen's height
  EdgeInsets insetPadding = EdgeInsets::symmetric(40, 24);
  std::string semanticsIdentifier{};
};

class Dialog final : public StatelessWidget {
 public:
  explicit Dialog(WidgetPtr child, DialogLayout layout = {})
      : child(std::move(child)), layout(std::move(layout)) {}
  WidgetPtr build(BuildContext& context) const override;
  const WidgetPtr child;
  const DialogLayout layout;
};

struct AlertDialogOptions {
  std::string title{};
  WidgetPtr titleWidget{};
  WidgetPtr content{};
  std::string contentText{};
  std::vector<WidgetPtr> actions{};
  std::string icon{};
  DialogLayout layout{};
  bool scrollable = false;
};

class AlertDialog final : public StatelessWidget {
 public:
  explicit AlertDialog(AlertDialogOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const AlertDialogOptions options;
};

}  // namespace kit::ui::material
