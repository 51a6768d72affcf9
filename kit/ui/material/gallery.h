// The material gallery: every control of the library, in the light and the dark theme side by side, for
// visual checks in the kit's demo program (and a smoke test of the whole library).
//
//   root.setRootWidget(make<kit::ui::material::Gallery>());
#pragma once

#include <optional>

#include "kit/ui/material/theme.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {

class Gallery final : public StatelessWidget {
 public:
  // Unset themes: the library's defaults.
  Gallery(std::optional<ThemeData> light = std::nullopt, std::optional<ThemeData> dark = std::nullopt)
      : light(std::move(light)), dark(std::move(dark)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::optional<ThemeData> light, dark;
};

// One column of the gallery: every control in the theme above it.
class GalleryPanel final : public StatefulWidget {
 public:
  explicit GalleryPanel(std::string name) : name(std::move(name)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string name;
};

}  // namespace kit::ui::material
