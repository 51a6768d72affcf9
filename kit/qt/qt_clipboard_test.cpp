// Text on the system clipboard through Qt.
#include "kit/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"

namespace kit::qt {
namespace {

TEST(QtClipboard, RoundTripsText) {
  ManualEventLoop loop;
  QtClipboard clipboard;
  clipboard.setText("ZL/2024/0042 — zażółć").value();
  EXPECT_EQ(clipboard.getText().value(), "ZL/2024/0042 — zażółć");
}

}  // namespace
}  // namespace kit::qt
