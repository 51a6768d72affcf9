// Preferences over QSettings in a temporary INI file.
#include "kit/qt/qt_preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"

namespace kit::qt {
namespace {

// Checks that preferences survive in an INI file from one instance to the next, and that a failed
// write shows in the returned future. The helper insists that a future is ready before its value
// is taken, since the store answers without waiting for the loop. Each test has its own temporary
// folder, so no settings of the user are touched.
template <class T>
T valueOf(const Future<T>& future) {
  EXPECT_TRUE(future.isReady());
  return future.value();
}

TEST(QtPreferences, KeepsValuesAcrossInstancesAndRemovesThem) {
  ManualEventLoop loop;
  QTemporaryDir dir;
  std::string file = dir.filePath("preferences.ini").toStdString();
  {
    // The block ends this instance before the file is opened again, so the values below are read
    // by a new one.
    QtPreferences preferences(file);
    EXPECT_EQ(valueOf(preferences.getString("talvaris.ui_language")), std::nullopt);
    preferences.setString("talvaris.ui_language", "choice:pl").value();
    preferences.setString("talvaris.empty", "").value();
    preferences.setString("talvaris.note", "zażółć gęślą jaźń").value();
  }
  QtPreferences reopened(file);
  EXPECT_EQ(valueOf(reopened.getString("talvaris.ui_language")), "choice:pl");
  EXPECT_EQ(valueOf(reopened.getString("talvaris.empty")), "") << "an empty value is a value";
  EXPECT_EQ(valueOf(reopened.getString("talvaris.note")), "zażółć gęślą jaźń");
  reopened.remove("talvaris.ui_language").value();
  // A second instance on the same file has to see the removal while `reopened` is still alive.
  EXPECT_EQ(valueOf(QtPreferences(file).getString("talvaris.ui_language")), std::nullopt);
  // Removing a key that was never set must succeed, and value() would throw if it failed.
  reopened.remove("talvaris.never_set").value();
}

TEST(QtPreferences, FailsAWriteThatCannotReachTheDisk) {
  ManualEventLoop loop;
  QTemporaryDir dir;
  // A folder where the file should be: the write cannot land.
  ASSERT_TRUE(QDir(dir.path()).mkdir("preferences.ini"));
  QtPreferences preferences(dir.filePath("preferences.ini").toStdString());
  Future<void> write = preferences.setString("a", "b");
  ASSERT_TRUE(write.isReady());
  EXPECT_TRUE(write.hasError());
}

}  // namespace
}  // namespace kit::qt
