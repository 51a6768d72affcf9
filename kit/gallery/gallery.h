// The material gallery: every control of the library, in the light and the dark theme side by side, for
// visual checks in the kit's demo program (and a smoke test of the whole library).
//
//   root.setRootWidget(make<kit::gallery::Gallery>());
#pragma once

#include <optional>
#include <string>

#include "kit/ui/material/theme.h"
#include "kit/ui/widget.h"

namespace kit::gallery {

class Gallery final : public ui::StatelessWidget {
 public:
  // Unset themes: the library's defaults.
  Gallery(std::optional<ui::material::ThemeData> light = std::nullopt,
          std::optional<ui::material::ThemeData> dark = std::nullopt)
      : light(std::move(light)), dark(std::move(dark)) {}
  ui::WidgetPtr build(ui::BuildContext& context) const override;
  const std::optional<ui::material::ThemeData> light, dark;
};

// One column of the gallery: every control in the theme above it.
class GalleryPanel final : public ui::StatefulWidget {
 public:
  explicit GalleryPanel(std::string name) : name(std::move(name)) {}
  std::unique_ptr<ui::StateBase> createState() const override;
  const std::string name;
};

}  // namespace kit::gallery
