// Screenshots of widget trees drawn by the Qt host (on the offscreen platform in tests): the tree is
// mounted in a QtHostApplication window of the given size, and the surface is grabbed after its first
// painted frame.
//
//   QImage image = kit::qt::testing::renderScreenshot(make<ColoredBox>(red), {.size = {200, 100}});
//   kit::qt::testing::saveScreenshot(make<Gallery>(), "gallery.png", {.size = {1600, 1000}});
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "kit/paint/geometry.h"
#include "kit/state/provider_container.h"
#include "kit/ui/widget.h"

class QImage;

namespace kit::qt::testing {

struct ScreenshotOptions {
  ui::Size size{800, 600};  // the surface's logical size
  std::vector<Override> overrides{};
  std::chrono::milliseconds limit = std::chrono::seconds(10);  // for the first painted frame
};

// The surface after the first painted frame (at the screen's device pixel ratio); a null image when no
// frame was painted within the limit. Needs a QApplication (ensureGuiApplication) and no running kit loop
// of its own on the thread.
QImage renderScreenshot(ui::WidgetPtr widget, ScreenshotOptions options = {});

// The same, written to `path` as PNG; false when nothing was painted or the file could not be written.
bool saveScreenshot(ui::WidgetPtr widget, const std::string& path, ScreenshotOptions options = {});

}  // namespace kit::qt::testing
