// Screenshots of widget trees drawn by the Qt host (on the offscreen platform in tests): the tree is
// mounted in a QtHostApplication window of the given size, and the surface is grabbed after its first
// painted frame.
//
//   QImage image = kit::qt::testing::renderScreenshot(make<ColoredBox>(red), {.size = {200, 100}});
//   kit::qt::testing::saveScreenshot(make<Gallery>(), "gallery.png", {.size = {1600, 1000}});
//   EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(make<Gallery>(), "gallery.png",
//                                                        {find::text("Buttons")}, {.size = {1600, 1000}}));
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <string>
#include <vector>

#include "kit/paint/geometry.h"
#include "kit/state/provider_container.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/widget.h"

namespace kit::qt {
class QtHostApplication;
}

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

// A grabbed surface and what of the picture's must-shows its tree did not show.
struct Picture {
  QImage image;
  std::vector<std::string> notShown;    // the descriptions of the finders that matched nothing shown
  std::vector<std::string> shownTexts;  // when one did not: the texts the picture does show, for the message
};

// The surface of `app` now, with each of `shows` looked for in the tree it painted: an element that is
// laid out (with a size) on the surface. For tests that drive their own host application.
Picture grabPicture(QtHostApplication& app, const std::vector<ui::Finder>& shows);

// renderScreenshot with the must-shows looked for in the painted tree.
Picture renderPicture(ui::WidgetPtr widget, const std::vector<ui::Finder>& shows,
                      ScreenshotOptions options = {});

// The assertion of every screenshot test: the picture was painted, shows what it must (an empty list of
// must-shows fails too) and was written to `path` as PNG. The failure says which of these did not hold.
::testing::AssertionResult savedShowing(const Picture& picture, const std::string& path);

// saveScreenshot with what the picture must show, as that assertion.
::testing::AssertionResult savesScreenshotShowing(ui::WidgetPtr widget, const std::string& path,
                                                  const std::vector<ui::Finder>& shows,
                                                  ScreenshotOptions options = {});

}  // namespace kit::qt::testing
