// The process-wide QApplication of the tests.
#include "kit/qt/testing/qt_gui_test_support.h"

#include <QApplication>

#include "kit/core/errors.h"

namespace kit::qt::testing {

void ensureGuiApplication() {
  if (QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      throw StateError("a QCoreApplication exists already; a QApplication cannot be made");
    }
    return;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kit_qt_tests";
  static char* argv[] = {name, nullptr};
  // Kept for the whole run: Qt allows one application object per process.
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

}  // namespace kit::qt::testing
