// Makes the tests' QApplication before any test runs, whatever the order the tests run in.
#include <gtest/gtest.h>

#include "kit/qt/testing/qt_gui_test_support.h"

namespace {

class GuiApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { kit::qt::testing::ensureGuiApplication(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

}  // namespace

// Fontconfig keeps a few allocations for the life of the process by design; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
