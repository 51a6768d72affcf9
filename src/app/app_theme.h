// The application's light and dark themes: one recipe over the brand's blue for both brightnesses.
//
//   make<kit::ui::material::MaterialApp>(... .theme = talvaris::AppTheme::lightTheme(),
//                                        .darkTheme = talvaris::AppTheme::darkTheme() ...)
#pragma once

#include "kit/ui/material/theme.h"

namespace talvaris {

struct AppTheme {
  static kit::ui::material::ThemeData lightTheme();
  static kit::ui::material::ThemeData darkTheme();
};

}  // namespace talvaris
