// The host application: window, surface, loop, container and root, wired together.
#include "kit/qt/qt_host_application.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <iostream>
#include <iterator>

#include "kit/core/errors.h"
#include "kit/paint/text_style.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_host.h"
#include "kit/qt/qt_platform_state.h"
#include "kit/qt/qt_text_measurer.h"
#include "kit/qt/qt_text_runs.h"
#include "kit/ui/consumer.h"
#include "kit/ui/media_query.h"
#include "kit/ui/ui_root.h"

namespace kit::qt {

// Armed once a frame of the tree is committed: sees the next paint of any widget of the window, and the
// callbacks run once that paint pass is over.
class QtHostApplication::PaintWatcher final : public QObject {
 public:
  explicit PaintWatcher(QtHostApplication& app) : app_(app) { qApp->installEventFilter(this); }
  ~PaintWatcher() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == app_.window_.get()) {
      seen_ = true;
      // Callbacks whose frame is committed by now; a later one waits for the next paint.
      const std::size_t due = app_.nextPaintCallbacks_.size();
      QTimer::singleShot(0, &app_.window(), [app = &app_, due] { app->painted(due); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QtHostApplication& app_;
  bool seen_ = false;
};

// Remounts the tree when the surface changes size, so that the MediaQuery above it follows.
class QtHostApplication::SurfaceWatcher final : public QObject {
 public:
  explicit SurfaceWatcher(QtHostApplication& app) : app_(app) { app_.surface_->installEventFilter(this); }
  ~SurfaceWatcher() override { app_.surface_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) app_.mountRoot();
    return false;
  }

 private:
  QtHostApplication& app_;
};

namespace {

void reportMissingFonts(const LoadedFonts& fonts) {
  for (const std::string& family : fonts.missing) {
    std::cerr << "kit: the font \"" << family << "\" is not installed; texts fall back to the system's font"
              << std::endl;
  }
}

}  // namespace

QtHostApplication::QtHostApplication(int& argc, char** argv, HostWindowOptions options) {
  if (QCoreApplication* existing = QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(existing)) throw StateError("a QtHostApplication needs a QApplication");
  } else {
    ownedApplication_ = std::make_unique<QApplication>(argc, argv);
  }
  // Fonts being read (startReadingFonts) load where the first text needs them, so that what comes before
  // overlaps the reading; else now.
  const bool fontsLater = applicationFontsPending();
  LoadedFonts fonts;
  if (!fontsLater) {
    fonts = loadApplicationFonts();
    useApplicationFont(fonts);
  }
  loop_ = std::make_unique<QtEventLoop>();
  texts_ = std::make_unique<QtTextRuns>();
  measurer_ = std::make_unique<QtTextMeasurer>(texts_.get());

  window_ = std::make_unique<QWidget>();
  window_->setWindowTitle(QString::fromStdString(options.title));
  surface_ = new QWidget(window_.get());
  if (fontsLater) {
    fontsCallback_ = whenApplicationFontsLoad([this](const LoadedFonts& fonts) {
      useApplicationFont(fonts);
      useSurfaceFont(fonts);
    });
  } else {
    useSurfaceFont(fonts);
  }
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(surface_);
  placeWindow(options);
  // The surface gets the window's size now: a tree set before the window shows is built at that size.
  window_->ensurePolished();
  layout->activate();

  host_ = std::make_unique<QtHost>(*surface_, texts_.get());
  container_ = std::make_unique<ProviderContainer>(std::move(options.overrides));
  root_ = std::make_unique<ui::UiRoot>(
      *loop_, ui::UiRoot::Options{.surfaceSize = {static_cast<double>(window_->width()),
                                                  static_cast<double>(window_->height())},
                                  .textMeasurer = measurer_.get(),
                                  .host = host_.get()});
  host_->attach(*root_);  // from here the tree's surface size follows the surface, which the layout sizes
  platform_ = std::make_unique<QtPlatformState>();
  brightnessChanges_ = platform_->brightnessChanges().listen([this](const Brightness&) { mountRoot(); });
  surfaceWatcher_ = std::make_unique<SurfaceWatcher>(*this);
}

QtHostApplication::~QtHostApplication() {
  if (fontsCallback_ != 0) cancelWhenApplicationFontsLoad(fontsCallback_);
  brightnessChanges_.cancel();
  paintWatcher_.reset();
  surfaceWatcher_.reset();
  // The tree's views go before the host and the window that hold them; providers after the tree.
  root_.reset();
  container_.reset();
  host_.reset();
  window_.reset();
  measurer_.reset();
  texts_.reset();
  loop_.reset();
  if (systemFont_) QApplication::setFont(*systemFont_);
}

void QtHostApplication::useApplicationFont(const LoadedFonts& fonts) {
  reportMissingFonts(fonts);
  // A Qt line edit lays its text out in the application's font as it is made, before it takes its
  // widget's: with the system's face there, the first text input would build two font engines of it
  // (the family and its fallback) that nothing draws with. The size stays the system's.
  if (!fonts.inter || systemFont_) return;
  systemFont_ = std::make_unique<QFont>(QGuiApplication::font());
  QFont font = *systemFont_;
  font.setFamilies({QString::fromUtf8(kInterFamily)});
  QApplication::setFont(font);
}

void QtHostApplication::useSurfaceFont(const LoadedFonts& fonts) {
  // Qt's text inputs on the surface lay out their text as they are made, before kit gives them their
  // style's font: with the application's face here they build no font of the system's.
  if (fonts.inter) surface_->setFont(toQFont(ui::TextStyle{}));
}

void QtHostApplication::placeWindow(const HostWindowOptions& options) {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  int width = std::max(1, static_cast<int>(options.logicalSize.width));
  int height = std::max(1, static_cast<int>(options.logicalSize.height));
  window_->resize(width, height);
  QPoint at = options.logicalPosition ? QPoint(static_cast<int>(options.logicalPosition->dx),
                                               static_cast<int>(options.logicalPosition->dy))
                                      : QPoint(std::max(0, (area.width() - width) / 2),
                                               std::max(0, (area.height() - height) / 2));
  window_->move(area.topLeft() + at);
}

void QtHostApplication::setRootWidget(ui::WidgetPtr widget) {
  rootWidget_ = ui::make<ui::UncontrolledProviderScope>(*container_, std::move(widget));
  mountRoot();
}

void QtHostApplication::mountRoot() {
  if (!rootWidget_) return;
  ui::Size size{static_cast<double>(surface_->width()), static_cast<double>(surface_->height())};
  if (size.width <= 0 || size.height <= 0) size = root_->surfaceSize();
  const double ratio = surface_->devicePixelRatioF();
  const ui::Brightness brightness =
      platform_->brightness() == Brightness::dark ? ui::Brightness::dark : ui::Brightness::light;
  if (rootWidget_ == mountedWidget_ && size == mountedSize_ && ratio == mountedRatio_ &&
      brightness == mountedBrightness_)
    return;
  mountedWidget_ = rootWidget_;
  mountedSize_ = size;
  mountedRatio_ = ratio;
  mountedBrightness_ = brightness;
  ui::MediaQueryData data{.size = size, .devicePixelRatio = ratio, .platformBrightness = brightness};
  root_->setRootWidget(ui::make<ui::MediaQuery>(data, rootWidget_));
  if (!treeDrawn_) {
    // The first frame of the tree is waited for: it is not paced after the empty window's frame.
    root_->scheduler().drawNextFrameSoon();
    root_->scheduler().addPostFrameCallback([this](Duration) {
      treeDrawn_ = true;
      if (!painted_) armPaintWatcher();
    });
  }
}

void QtHostApplication::onFirstPaintedFrame(std::function<void()> callback) {
  if (painted_) {
    QTimer::singleShot(0, window_.get(),
                       [this, callback = std::move(callback)] { loop_->runCallback(callback); });
    return;
  }
  firstPaintCallbacks_.push_back(std::move(callback));
}

void QtHostApplication::afterNextPaintedFrame(std::function<void()> callback) {
  // It waits for a paint only once its frame is committed: a paint already due shows an older frame.
  auto waiting = std::make_shared<std::function<void()>>(std::move(callback));
  root_->scheduler().addPostFrameCallback([this, waiting](Duration) {
    nextPaintCallbacks_.push_back(std::move(*waiting));
    if (treeDrawn_) armPaintWatcher();
  });
}

void QtHostApplication::drawFrameBeforeDuePaint() {
  loop_->postMicrotask([this] {
    ui::FrameScheduler& frames = root_->scheduler();
    if (window_->isVisible() && frames.phase() == ui::FrameScheduler::Phase::idle) {
      root_->drawFrameNow();
    } else {
      frames.drawNextFrameSoon();
    }
  });
}

void QtHostApplication::armPaintWatcher() {
  if (!paintWatcher_) paintWatcher_ = std::make_unique<PaintWatcher>(*this);
}

void QtHostApplication::painted(std::size_t due) {
  paintWatcher_.reset();
  std::vector<std::function<void()>> callbacks(std::make_move_iterator(nextPaintCallbacks_.begin()),
                                               std::make_move_iterator(nextPaintCallbacks_.begin() + due));
  nextPaintCallbacks_.erase(nextPaintCallbacks_.begin(), nextPaintCallbacks_.begin() + due);
  if (!nextPaintCallbacks_.empty()) armPaintWatcher();
  if (!painted_) {
    painted_ = true;
    for (auto& callback : firstPaintCallbacks_) callbacks.push_back(std::move(callback));
    firstPaintCallbacks_.clear();
  }
  for (auto& callback : callbacks) loop_->runCallback(callback);
}

QImage QtHostApplication::grabSurface() const {
  return surface_->grab().toImage();
}

void QtHostApplication::show() {
  if (window_->isVisible()) return;
  // The layout gives the surface the window's size; the first frame is drawn at it before anything shows.
  window_->ensurePolished();
  window_->layout()->activate();
  root_->setSurfaceSize(
      ui::Size{static_cast<double>(surface_->width()), static_cast<double>(surface_->height())});
  mountRoot();
  loop_->runCallback([this] { root_->drawFrameNow(); });
  window_->show();
}

int QtHostApplication::run() {
  show();
  return QApplication::exec();
}

void QtHostApplication::quit(int exitCode) {
  QCoreApplication::exit(exitCode);
}

}  // namespace kit::qt
