// Brightness follows the application palette; languages come from the system locale.
#include "kit/qt/qt_platform_state.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

// Drives QtPlatformState through the real application object, by setting palettes and emitting its
// state signal by hand. The helper changes only the window colour of the current palette, the one
// colour that decides brightness. Each test owns an event loop, collects stream events in a vector
// and runs the loop until enough have arrived.
QPalette paletteWithWindow(QColor window) {
  QPalette palette = QGuiApplication::palette();
  palette.setColor(QPalette::Window, window);
  return palette;
}

TEST(QtPlatformState, BrightnessFollowsPaletteChanges) {
  QtEventLoop loop;
  QPalette original = QGuiApplication::palette();
  // Set before the platform object exists, because it takes its first brightness while being built
  // and sends no event for it.
  QGuiApplication::setPalette(paletteWithWindow(QColor(240, 240, 240)));
  QtPlatformState platform;
  EXPECT_EQ(platform.brightness(), Brightness::light);
  std::vector<Brightness> seen;
  Subscription sub = platform.brightnessChanges().listen([&](Brightness b) { seen.push_back(b); });

  QGuiApplication::setPalette(paletteWithWindow(QColor(30, 30, 32)));
  QGuiApplication::setPalette(paletteWithWindow(QColor(20, 20, 20)));  // still dark: no second event
  // Read before the loop is run: the stored value has to follow setPalette at once, whenever the
  // listeners are told.
  EXPECT_EQ(platform.brightness(), Brightness::dark);
  QGuiApplication::setPalette(paletteWithWindow(QColor(250, 250, 250)));
  EXPECT_TRUE(testing::runUntil([&] { return seen.size() >= 2; }));
  EXPECT_EQ(seen, (std::vector<Brightness>{Brightness::dark, Brightness::light}));
  // The palette is shared by the whole process, so it is put back for later tests.
  QGuiApplication::setPalette(original);
}

TEST(QtPlatformState, ReportsLeavingAndResumingOnce) {
  QtEventLoop loop;
  QtPlatformState platform;
  std::vector<AppLifecycleState> seen;
  Subscription sub = platform.lifecycleChanges().listen([&](AppLifecycleState s) { seen.push_back(s); });
  // As the platform plugin would announce them.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationSuspended);  // hidden still: no second event
  EXPECT_EQ(platform.lifecycleState(), AppLifecycleState::hidden);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(testing::runUntil([&] { return seen.size() >= 3; }));
  // Four signals give three events, as hidden and suspended both map to `hidden`.
  EXPECT_EQ(seen, (std::vector<AppLifecycleState>{AppLifecycleState::hidden, AppLifecycleState::inactive,
                                                  AppLifecycleState::resumed}));
  EXPECT_EQ(platform.lifecycleState(), AppLifecycleState::resumed);
}

TEST(QtPlatformState, NamesAtLeastOneLanguageAsABcp47Tag) {
  QtEventLoop loop;
  QtPlatformState platform;
  std::vector<std::string> languages = platform.preferredLanguages();
  ASSERT_FALSE(languages.empty());
  // An underscore would mean that a locale name such as "pl_PL" got through unconverted.
  for (const std::string& tag : languages) EXPECT_EQ(tag.find('_'), std::string::npos) << tag;
}

}  // namespace
}  // namespace kit::qt
