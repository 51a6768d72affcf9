// The root widget of kit-gallery: the material library's gallery panels in the light theme, the dark one,
// or both side by side, under a header with a Polish sample line and the theme switch.
//
//   root.setRootWidget(make<kit::gallery::GalleryApp>(GalleryMode::dark));
#pragma once

#include <memory>

#include "kit/ui/widget.h"

namespace kit::gallery {

enum class GalleryMode { light, dark, sideBySide };

// The application frame around the GalleryPage.
class GalleryApp final : public ui::StatelessWidget {
 public:
  explicit GalleryApp(GalleryMode initialMode = GalleryMode::light) : initialMode(initialMode) {}
  ui::WidgetPtr build(ui::BuildContext& context) const override;
  const GalleryMode initialMode;
};

// The header and the panels; it keeps the mode chosen in the header.
class GalleryPage final : public ui::StatefulWidget {
 public:
  explicit GalleryPage(GalleryMode initialMode) : initialMode(initialMode) {}
  std::unique_ptr<ui::StateBase> createState() const override;
  const GalleryMode initialMode;
};

// The sample line of the header: every Polish letter with a diacritic, small and capital.
extern const char* const kPolishSample;

}  // namespace kit::gallery
