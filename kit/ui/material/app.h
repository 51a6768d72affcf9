// MaterialApp: the application frame (theme with animated changes, light/dark mode, focus, snack bar
// messenger and the root navigator around the home page); AnimatedTheme on its own.
//
//   make<MaterialApp>(MaterialAppOptions{.title = "Talvaris", .theme = light, .darkTheme = dark,
//                                        .themeMode = ThemeMode::system,
//                                        .home = [](BuildContext&) { return make<LoginPage>(); }})
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"

namespace kit::ui::material {

enum class ThemeMode { system, light, dark };

// Moves the subtree's theme to `data` over `duration` (frame by frame), instantly when the duration is 0.
class AnimatedTheme final : public StatefulWidget {
 public:
  AnimatedTheme(ThemeData data, WidgetPtr child, std::chrono::microseconds duration = kThemeChangeDuration)
      : data(std::move(data)), child(std::move(child)), duration(duration) {}
  std::unique_ptr<StateBase> createState() const override;
  const ThemeData data;
  const WidgetPtr child;
  const std::chrono::microseconds duration;
};

struct MaterialAppOptions {
  std::string title{};
  std::optional<ThemeData> theme{};      // default: ThemeData::light()
  std::optional<ThemeData> darkTheme{};  // default: the light theme
  ThemeMode themeMode = ThemeMode::system;
  std::chrono::microseconds themeAnimationDuration = kThemeChangeDuration;
  // The first page; a rebuild with a new home rebuilds the first page with it, pages above stay.
  Route::Builder home{};
  // Wraps every page above the navigator (update notices, banners).
  std::function<WidgetPtr(BuildContext&, WidgetPtr)> builder{};
  // The home is placed directly, without a navigator.
  bool withoutNavigator = false;
};

class MaterialApp final : public StatelessWidget {
 public:
  explicit MaterialApp(MaterialAppOptions options) : options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const MaterialAppOptions options;
};

}  // namespace kit::ui::material
