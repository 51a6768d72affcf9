// Lifecycle, brightness and locale read from Qt.
#include "kit/qt/qt_platform_state.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include "kit/core/errors.h"

namespace kit::qt {

namespace {

// Turns Qt's application state and palette into kit's lifecycle and brightness values and
// announces their changes. Impl takes both values once when it is built, then follows the state
// through a signal and the palette through an event filter on the application object. Each new
// reading is compared with the stored one, so several Qt states or palettes that map to the same
// value cause one event at most. The getters return the stored values, while the languages are
// read from the system locale on every call.
AppLifecycleState toLifecycle(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive:
      return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
      return AppLifecycleState::inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
      return AppLifecycleState::hidden;
  }
  return AppLifecycleState::inactive;
}

}  // namespace

Brightness brightnessOf(const QPalette& palette) {
  // lightness() runs from 0 to 255 and is the mean of the largest and smallest channel. A window
  // of (30, 30, 32) gives 31 and counts as dark, one of (240, 240, 240) gives 240 and counts as
  // light.
  return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Brightness::dark
                                                                             : Brightness::light;
}

// Watches the application object's events; Qt 6.4 has no colour scheme hint, so the palette is the source.
struct QtPlatformState::Impl final : QObject {
  Impl() {
    lifecycle = toLifecycle(QGuiApplication::applicationState());
    brightness = brightnessOf(QGuiApplication::palette());
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) {
                       AppLifecycleState next = toLifecycle(state);
                       if (next == lifecycle) return;
                       // Stored before it is announced, so a listener that asks lifecycleState()
                       // finds the new value.
                       lifecycle = next;
                       lifecycleChanges.add(next);
                     });
    qApp->installEventFilter(this);
  }
  ~Impl() override {
    if (qApp) qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application object sees the events of other objects too, hence the check on
    // `watched`.
    if (watched == qApp &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange)) {
      Brightness next = brightnessOf(QGuiApplication::palette());
      if (next != brightness) {
        brightness = next;
        brightnessChanges.add(next);
      }
    }
    // Never consumes the event: the filter only observes, and the application still has to handle
    // it.
    return false;
  }

  AppLifecycleState lifecycle = AppLifecycleState::resumed;
  Brightness brightness = Brightness::light;
  StreamController<AppLifecycleState> lifecycleChanges{StreamMode::broadcast};
  StreamController<Brightness> brightnessChanges{StreamMode::broadcast};
};

QtPlatformState::QtPlatformState() {
  // Checked before Impl is built, as its constructor reads QGuiApplication and connects to it. The
  // cast also fails when there is no application or just a QCoreApplication.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    throw StateError("QtPlatformState needs a QGuiApplication");
  }
  impl_ = std::make_unique<Impl>();
}

QtPlatformState::~QtPlatformState() = default;

AppLifecycleState QtPlatformState::lifecycleState() const {
  return impl_->lifecycle;
}
Stream<AppLifecycleState> QtPlatformState::lifecycleChanges() {
  return impl_->lifecycleChanges.stream();
}
Brightness QtPlatformState::brightness() const {
  return impl_->brightness;
}
Stream<Brightness> QtPlatformState::brightnessChanges() {
  return impl_->brightnessChanges.stream();
}

std::vector<std::string> QtPlatformState::preferredLanguages() const {
  std::vector<std::string> languages;
  for (const QString& tag : QLocale::system().uiLanguages()) {
    std::string t = tag.toStdString();
    // Turns a tag such as "pl_PL" into "pl-PL".
    for (char& c : t) {
      if (c == '_') c = '-';
    }
    // "C" and "POSIX" name no language.
    if (t.empty() || t == "C" || t == "POSIX") continue;
    languages.push_back(std::move(t));
  }
  // Callers can count on at least one entry.
  if (languages.empty()) languages.push_back("en-US");
  return languages;
}

}  // namespace kit::qt
