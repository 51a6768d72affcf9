// Screenshots through the host application on Qt's loop, with a bounded wait for the first frame.
#include "kit/qt/testing/screenshot.h"

#include <QImage>
#include <QString>

#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt::testing {

QImage renderScreenshot(ui::WidgetPtr widget, ScreenshotOptions options) {
  ensureGuiApplication();
  static int argc = 1;
  static char name[] = "screenshot";
  static char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv,
                        HostWindowOptions{.title = "screenshot",
                                          .logicalSize = options.size,
                                          .logicalPosition = ui::Offset{0, 0},
                                          .overrides = std::move(options.overrides)});
  app.setRootWidget(std::move(widget));
  QImage image;
  app.onFirstPaintedFrame([&] { image = app.grabSurface(); });
  app.show();
  runUntil([&] { return !image.isNull(); }, options.limit);
  return image;
}

bool saveScreenshot(ui::WidgetPtr widget, const std::string& path, ScreenshotOptions options) {
  QImage image = renderScreenshot(std::move(widget), std::move(options));
  return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

}  // namespace kit::qt::testing
