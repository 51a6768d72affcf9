// Errors of the UI tree (a throwing build, setState on an unmounted State) and the global error widget.
//
//   kit::ui::setErrorWidgetBuilder([](const UiError& e) { return make<Text>("Error: " + e.message); });
// A build that throws shows the builder's widget in its place; the error is reported once to the build
// owner's reporter (by default the current event loop's error handler).
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "kit/ui/widget.h"

namespace kit::ui {

struct UiError {
  std::exception_ptr error;
  std::string context;  // e.g. "building Counter"
  std::string message;  // what() of the error
};

using ErrorWidgetBuilder = std::function<WidgetPtr(const UiError&)>;
using UiErrorReporter = std::function<void(const UiError&)>;

// Replaces the builder used for widgets whose build threw; an empty function restores the default
// (a red box that shows the message).
void setErrorWidgetBuilder(ErrorWidgetBuilder builder);
WidgetPtr buildErrorWidget(const UiError& error);

}  // namespace kit::ui
