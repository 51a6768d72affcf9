// The tools area's theme: the tools palette over a base theme of either brightness.
//
//   make<Theme>(personalToolsWebTheme(Theme::of(context)), page)
#pragma once

#include "kit/ui/material/theme.h"

namespace talvaris {

// The accent of the tools area (selected chips, commerce shortcuts).
inline constexpr kit::ui::Color kToolsAccent{0xFF1263BC};

kit::ui::material::ThemeData personalToolsWebTheme(const kit::ui::material::ThemeData& base);

}  // namespace talvaris
