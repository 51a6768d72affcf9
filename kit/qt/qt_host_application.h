// The host application: the main window with kit's surface, the one event loop, the root provider
// container and the tree's root, committed to the Qt host and measured with Qt's fonts.
//
//   int main(int argc, char** argv) {
//     kit::qt::QtHostApplication app(argc, argv, {.title = "Talvaris", .logicalSize = {1280, 800}});
//     app.setRootWidget(make<TalvarisApp>());
//     return app.run();   // until the window closes
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/stream.h"
#include "kit/paint/geometry.h"
#include "kit/state/provider_container.h"
#include "kit/ui/media_query.h"
#include "kit/ui/widget.h"

class QApplication;
class QFont;
class QImage;
class QWidget;

namespace kit::ui {
class UiRoot;
}

namespace kit::qt {

class QtEventLoop;
class QtHost;
class QtPlatformState;
class QtTextMeasurer;
class QtTextRuns;
struct LoadedFonts;

struct HostWindowOptions {
  std::string title{};
  // In logical pixels: Qt scales them by the monitor's DPI (its device pixel ratio).
  ui::Size logicalSize{1280, 800};
  // From the top left of the primary screen's available area; unset: centred on it.
  std::optional<ui::Offset> logicalPosition{};
  // Of the root provider container (the composition root's bindings).
  std::vector<Override> overrides{};
};

class QtHostApplication {
 public:
  // Makes the QApplication from `argc`/`argv` unless one exists (which then must be a QApplication and
  // outlive this object), loads the application's fonts and creates the window, not yet shown.
  QtHostApplication(int& argc, char** argv, HostWindowOptions options);
  ~QtHostApplication();
  QtHostApplication(const QtHostApplication&) = delete;
  QtHostApplication& operator=(const QtHostApplication&) = delete;

  QtEventLoop& loop() { return *loop_; }
  ProviderContainer& container() { return *container_; }
  ui::UiRoot& root() { return *root_; }
  QWidget& window() { return *window_; }
  QWidget& surface() { return *surface_; }

  // Mounts `widget` under the root container and a MediaQuery of the surface (its logical size and device
  // pixel ratio, kept in step with the surface) and of the desktop's brightness (from the application
  // palette, followed while running); it shows in the next frame.
  void setRootWidget(ui::WidgetPtr widget);
  // Runs `callback` once, after the first frame of the tree set by setRootWidget has been painted on the
  // screen (the empty window painted before it does not count).
  void onFirstPaintedFrame(std::function<void()> callback);
  // Runs `callback` once, after the next frame of the tree (the one being drawn, when called during one) has
  // been painted on the screen.
  void afterNextPaintedFrame(std::function<void()> callback);
  bool hasPaintedFrame() const { return painted_; }
  // Draws the tree's next frame before a paint already due would show the frame before it: at once, as
  // the running code returns, when the window shows and no frame is being drawn; else as soon as the
  // scheduler may.
  void drawFrameBeforeDuePaint();
  // The surface as drawn now, at its screen's device pixel ratio.
  QImage grabSurface() const;

  // Draws the first frame and shows the window.
  void show();
  // Shows the window and runs until it closes or quit() is called; the exit code.
  int run();
  void quit(int exitCode = 0);

 private:
  class PaintWatcher;
  class SurfaceWatcher;
  void mountRoot();
  void placeWindow(const HostWindowOptions& options);
  void useApplicationFont(const LoadedFonts& fonts);
  void useSurfaceFont(const LoadedFonts& fonts);
  void armPaintWatcher();
  // The first `due` after-next-paint callbacks are those whose frame was committed before the paint.
  void painted(std::size_t due);

  std::unique_ptr<QApplication> ownedApplication_;
  std::unique_ptr<QFont> systemFont_;  // the application's font before this set its own, put back after
  int fontsCallback_ = 0;              // waiting for the fonts being read (whenApplicationFontsLoad)
  std::unique_ptr<QtEventLoop> loop_;
  std::unique_ptr<QtTextRuns> texts_;  // what the measurer shaped, for the host's views to draw
  std::unique_ptr<QtTextMeasurer> measurer_;
  std::unique_ptr<QWidget> window_;
  QWidget* surface_ = nullptr;  // a child of the window
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<ui::UiRoot> root_;
  std::unique_ptr<QtPlatformState> platform_;
  Subscription brightnessChanges_;
  std::unique_ptr<PaintWatcher> paintWatcher_;
  std::unique_ptr<SurfaceWatcher> surfaceWatcher_;
  ui::WidgetPtr rootWidget_;
  // What the tree was last mounted with: mounting again at the same size and ratio changes nothing.
  ui::WidgetPtr mountedWidget_;
  ui::Size mountedSize_{};
  double mountedRatio_ = 0;
  ui::Brightness mountedBrightness_ = ui::Brightness::light;
  std::vector<std::function<void()>> firstPaintCallbacks_;
  // After-next-paint callbacks whose frame has been committed, in order.
  std::vector<std::function<void()>> nextPaintCallbacks_;
  bool treeDrawn_ = false;  // a frame of the root widget has been committed to the host
  bool painted_ = false;
};

}  // namespace kit::qt
