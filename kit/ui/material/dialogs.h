// Dialogs: showDialog pushes a dialog route (barrier dismissible or not) and returns its result; Dialog
// (fixed width, maximum height as a fraction of the screen) and AlertDialog (title, content, actions).
// In a coroutine, build the builder (or the dialog) and the options in named locals before awaiting:
// g++ 12 frees a lambda or braced temporary of the awaited expression twice.
//
//   Route::Builder builder = [](BuildContext& c) {
//     return make<AlertDialog>(AlertDialogOptions{.title = "Usunąć?", .actions = {
//         make<TextButton>("Anuluj", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(false); }}),
//         make<FilledButton>("Usuń", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(true); }})}});
//   };
//   DialogOptions options{.barrierDismissible = false};
//   auto ok = co_await showDialog<bool>(context, std::move(builder), std::move(options));
//
//   WidgetPtr dialog = make<DeviceDetailsDialog>(device);        // a dialog built once
//   co_await showDialog<bool>(context, dialog);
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
// that the caller can remove it later. No parameter has a default: a default would be built inside the
// caller's co_await expression.
template <class T>
Future<std::optional<T>> showDialog(BuildContext& context, Route::Builder builder, DialogOptions options,
                                    RoutePtr* route = nullptr) {
  RoutePtr r = dialogRoute(std::move(builder), options.barrierDismissible, std::move(options.settings));
  if (route) *route = r;
  return Navigator::of(context, options.useRootNavigator).push<T>(std::move(r));
}
template <class T>
Future<std::optional<T>> showDialog(BuildContext& context, Route::Builder builder) {
  return showDialog<T>(context, std::move(builder), DialogOptions{});
}
// Shows `dialog`, a widget built before the call, as the route's content.
template <class T>
Future<std::optional<T>> showDialog(BuildContext& context, WidgetPtr dialog, DialogOptions options,
                                    RoutePtr* route = nullptr) {
  return showDialog<T>(context, Route::Builder([dialog](BuildContext&) { return dialog; }),
                       std::move(options), route);
}
template <class T>
Future<std::optional<T>> showDialog(BuildContext& context, WidgetPtr dialog) {
  return showDialog<T>(context, std::move(dialog), DialogOptions{});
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
