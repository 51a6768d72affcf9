// kit-gallery, kit's demo program: every material control in the light and the dark theme, drawn by the Qt
// host. See kGalleryUsage for its options (a screenshot of the first frame, the window size, the theme).
#include <QApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/gallery/gallery_app.h"
#include "kit/gallery/gallery_arguments.h"
#include "kit/qt/qt_host_application.h"
#include "kit/ui/ticker_mode.h"

int main(int argc, char** argv) {
  // Qt takes its own options (-platform, ...) out of argv first.
  QApplication qtApplication(argc, argv);
  using namespace kit::gallery;
  GalleryArguments arguments;
  try {
    arguments = parseGalleryArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const kit::ArgumentError& e) {
    std::cerr << "kit-gallery: " << e.what() << "\n" << kGalleryUsage;
    return 2;
  }
  if (arguments.help) {
    std::cout << kGalleryUsage;
    return 0;
  }

  kit::qt::QtHostApplication app(argc, argv, {.title = "kit gallery", .logicalSize = arguments.size});
  // A screenshot holds the indeterminate indicators still, so the same build draws the same picture.
  app.setRootWidget(kit::ui::make<kit::ui::TickerMode>(!arguments.screenshot.has_value(),
                                                       kit::ui::make<GalleryApp>(arguments.mode)));
  if (arguments.screenshot) {
    app.onFirstPaintedFrame([&app, path = *arguments.screenshot] {
      bool saved = app.grabSurface().save(QString::fromStdString(path), "PNG");
      if (!saved) std::cerr << "kit-gallery: cannot write " << path << "\n";
      app.quit(saved ? 0 : 1);
    });
  } else if (arguments.exitAfterFirstFrame) {
    app.onFirstPaintedFrame([&app] {
      std::puts("first-frame");
      std::fflush(stdout);
      app.quit(0);
    });
  }
  return app.run();
}
