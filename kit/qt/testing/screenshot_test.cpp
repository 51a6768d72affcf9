// The screenshot assertion: a picture passes only when it was painted, written and shows each named
// finder in the tree it painted (laid out on the surface, not only built).
#include "kit/qt/testing/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace kit::qt::testing {
namespace {

using ui::make;
namespace find = ui::find;

// "Inside" on the surface and "Outside" placed beyond its right edge, both built.
ui::WidgetPtr twoTexts() {
  return make<ui::Stack>(
      ui::WidgetList{
          make<ui::Positioned>(ui::StackPlacement{.left = 10, .top = 10}, make<ui::Text>("Inside")),
          make<ui::Positioned>(ui::StackPlacement{.left = 400, .top = 10}, make<ui::Text>("Outside"))},
      ui::Alignment::topLeft(), ui::StackFit::expand);
}

TEST(ScreenshotShowing, PassesOnlyWhenEachNamedFinderIsShownAndTheFileIsWritten) {
  ensureGuiApplication();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kit-screenshot-showing";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "two-texts.png").string();
  const ScreenshotOptions size{.size = {200, 60}};
  struct Case {
    const char* name;
    std::vector<ui::Finder> shows;
    std::string failure;  // a part of the failure's text; "" for a pass
  };
  const Case cases[] = {
      {"a shown text", {find::text("Inside")}, ""},
      {"a text built beyond the surface",
       {find::text("Inside"), find::text("Outside")},
       "does not show: [text \"Outside\"]"},
      {"a text not built", {find::text("Absent")}, "Absent"},
      {"nothing named", {}, "nothing it must show was named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    const ::testing::AssertionResult result = savesScreenshotShowing(twoTexts(), file, c.shows, size);
    EXPECT_EQ(static_cast<bool>(result), c.failure.empty()) << result.message();
    EXPECT_NE(std::string(result.message()).find(c.failure), std::string::npos) << result.message();
    EXPECT_EQ(std::filesystem::exists(file), c.failure.empty());
  }
  const ::testing::AssertionResult unwritten = savesScreenshotShowing(
      twoTexts(), (folder / "missing" / "x.png").string(), {find::text("Inside")}, size);
  EXPECT_FALSE(unwritten);
  EXPECT_NE(std::string(unwritten.message()).find("could not be written"), std::string::npos);
  EXPECT_FALSE(savedShowing(Picture{}, file));
}

}  // namespace
}  // namespace kit::qt::testing
