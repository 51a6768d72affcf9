// The process-wide QCoreApplication of the tests and the bounded event-loop waits.
#include "kit/qt/testing/qt_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kit::qt::testing {

void ensureCoreApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kit_qt_tests";
  static char* argv[] = {name, nullptr};
  // Kept for the whole run: Qt allows one application object per process.
  static QCoreApplication* application = new QCoreApplication(argc, argv);
  (void)application;
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  // Wakes the wait at the deadline even when no other event comes.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, &loop, [] {});
  watchdog.start(limit);
  while (!done()) {
    if (clock.hasExpired(limit.count())) return false;
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void runFor(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace kit::qt::testing
