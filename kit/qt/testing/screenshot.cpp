// Screenshots through the host application on Qt's loop, with a bounded wait for the first frame.
#include "kit/qt/testing/screenshot.h"

#include <QImage>
#include <QString>

#include <functional>

#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/render_box.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"

namespace kit::qt::testing {

namespace {

// The surface after its first painted frame; `painted` looks at the application in that frame.
QImage paintOnce(ui::WidgetPtr widget, ScreenshotOptions options,
                 const std::function<void(QtHostApplication&)>& painted) {
  // Throws a StateError here, before a window is made, when a plain QCoreApplication already
  // exists.
  ensureGuiApplication();
  // Static storage keeps these valid after the call returns, should a reference to them be kept.
  static int argc = 1;
  static char name[] = "screenshot";
  static char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv,
                        HostWindowOptions{.title = "screenshot",
                                          .logicalSize = options.size,
                                          .logicalPosition = ui::Offset{0, 0},
                                          .overrides = std::move(options.overrides)});
  app.setRootWidget(std::move(widget));
  // Stays null until the first frame is grabbed, so it doubles as the flag that ends the wait
  // below.
  QImage image;
  // Registered before show() so that the first frame cannot be missed. `painted` has to look at
  // the tree in here, because `app` is destroyed when this function returns.
  app.onFirstPaintedFrame([&] {
    image = app.grabSurface();
    if (painted) painted(app);
  });
  app.show();
  // The result is dropped on purpose: after a time-out the image is still null, and that is what
  // the callers test.
  runUntil([&] { return !image.isNull(); }, options.limit);
  return image;
}

// Tests geometry only: a partial overlap is enough, and an element covered by another one still
// counts. On a surface 200 wide, a text placed at left 10 is shown and one at left 400 is not.
// hasSize() is asked before globalRect() is read.
bool laidOutOn(ui::Element& element, const ui::Rect& surface) {
  const ui::RenderBox* box = element.findRenderBox();
  return box != nullptr && box->hasSize() && !box->globalRect().isEmpty() &&
         box->globalRect().overlaps(surface);
}

}  // namespace

QImage renderScreenshot(ui::WidgetPtr widget, ScreenshotOptions options) {
  return paintOnce(std::move(widget), std::move(options), nullptr);
}

bool saveScreenshot(ui::WidgetPtr widget, const std::string& path, ScreenshotOptions options) {
  QImage image = renderScreenshot(std::move(widget), std::move(options));
  // The null test comes first, so nothing is written to `path` when no frame was painted.
  return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

Picture grabPicture(QtHostApplication& app, const std::vector<ui::Finder>& shows) {
  // The loop does not run between this grab and the search below, so the image and the findings
  // belong to the same moment.
  Picture picture{.image = app.grabSurface(), .notShown = {}, .shownTexts = {}};
  ui::Element* root = app.root().rootElement();
  ui::RenderBox* rootBox = root != nullptr ? root->findRenderBox() : nullptr;
  const ui::Rect surface = rootBox != nullptr && rootBox->hasSize() ? rootBox->globalRect() : ui::Rect{};
  for (const ui::Finder& finder : shows) {
    bool shown = false;
    if (root != nullptr) {
      // One match on the surface is enough; once it is found, the remaining matches are not
      // measured.
      for (ui::Element* found : finder.evaluate(*root)) shown = shown || laidOutOn(*found, surface);
    }
    if (!shown) picture.notShown.push_back(finder.description());
  }
  // savedShowing judges by `notShown` alone, so an empty request needs an entry here to fail.
  if (shows.empty()) picture.notShown.emplace_back("(nothing it must show was named)");
  // Only the failure message reads the texts, so they are collected only when something is
  // missing.
  if (!picture.notShown.empty() && root != nullptr) {
    const ui::Finder texts("a text", [](const ui::Element& e) {
      return dynamic_cast<const ui::Text*>(&e.widget()) != nullptr ||
             dynamic_cast<const ui::EditableText*>(&e.widget()) != nullptr;
    });
    for (ui::Element* found : texts.evaluate(*root)) {
      if (!laidOutOn(*found, surface)) continue;
      if (auto* text = dynamic_cast<const ui::Text*>(&found->widget())) {
        picture.shownTexts.push_back(text->text);
      } else {
        // The finder lets through just the two text widgets, so whatever is not a Text must be an
        // EditableText.
        picture.shownTexts.push_back(
            dynamic_cast<const ui::EditableText&>(found->widget()).controller->text());
      }
    }
  }
  return picture;
}

::testing::AssertionResult savedShowing(const Picture& picture, const std::string& path) {
  // Must come before the test of `notShown`: after a time-out that list is empty and would look
  // like a success.
  if (picture.image.isNull()) return ::testing::AssertionFailure() << path << ": nothing was painted";
  if (!picture.notShown.empty()) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << path << " does not show:";
    for (const std::string& description : picture.notShown) failure << " [" << description << "]";
    failure << "; it shows the texts:";
    for (const std::string& text : picture.shownTexts) failure << " \"" << text << "\"";
    return failure;
  }
  if (!picture.image.save(QString::fromStdString(path), "PNG")) {
    return ::testing::AssertionFailure() << path << ": the file could not be written";
  }
  return ::testing::AssertionSuccess();
}

Picture renderPicture(ui::WidgetPtr widget, const std::vector<ui::Finder>& shows, ScreenshotOptions options) {
  Picture picture;
  // The surface is grabbed twice in the same frame: paintOnce's image only tells whether a frame
  // came, while the caller receives the one from grabPicture.
  QImage image = paintOnce(std::move(widget), std::move(options),
                           [&](QtHostApplication& app) { picture = grabPicture(app, shows); });
  if (image.isNull()) picture.image = QImage();
  return picture;
}

::testing::AssertionResult savesScreenshotShowing(ui::WidgetPtr widget, const std::string& path,
                                                  const std::vector<ui::Finder>& shows,
                                                  ScreenshotOptions options) {
  return savedShowing(renderPicture(std::move(widget), shows, std::move(options)), path);
}

}  // namespace kit::qt::testing
