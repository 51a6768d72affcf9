// The process-wide QApplication of the tests that paint, use fonts, the clipboard or dialogs.
//
//   kit::qt::testing::ensureGuiApplication();   // offscreen when QT_QPA_PLATFORM=offscreen
#pragma once

namespace kit::qt::testing {

// Creates a QApplication once, on the offscreen platform unless QT_QPA_PLATFORM names another; a
// kit::StateError when a plain QCoreApplication exists already. The test executable's global environment
// calls it before any test, so that ensureCoreApplication finds it.
void ensureGuiApplication();

}  // namespace kit::qt::testing
