// Icons: the colour they draw with, their own or that of the text around them.
#include "kit/ui/icon.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

// Pumps small widget trees and checks that an icon draws in its own colour or else the surrounding
// text's, and that its size counts in intrinsic width.
constexpr Color kLight{0xFFEEEEEE};
constexpr Color kRed{0xFFD01020};

WidgetPtr underTextColour(Color colour, WidgetPtr child) {
  TextStyle style;
  style.color = colour;
  return make<DefaultTextStyle>(style, std::move(child));
}

// Reads the render box's options, where the fallback colour is already filled in, not the
// widget's; nullopt if the icon is not found, which equals no colour.
std::optional<Color> drawnColour(WidgetTester& tester, const std::string& name) {
  Element* element = tester.element(find::icon(name));
  if (!element) return std::nullopt;
  return static_cast<const RenderIcon*>(element->findRenderBox())->options().color;
}

TEST(Icon, WithoutAColourOfItsOwnTakesTheSurroundingTextColourAndFollowsIt) {
  WidgetTester tester;
  auto page = [](Color text) {
    return underTextColour(
        text, make<Row>(WidgetList{make<Icon>("add"), make<Icon>("delete", IconOptions{.color = kRed})}));
  };
  tester.pumpWidget(page(kLight));
  EXPECT_EQ(drawnColour(tester, "add"), kLight);
  EXPECT_EQ(drawnColour(tester, "delete"), kRed);
  // Only the surrounding colour differs from the first pump, so the icon with its own stays red.
  tester.pumpWidget(page(Color{0xFF202020}));
  EXPECT_EQ(drawnColour(tester, "add"), Color{0xFF202020});
  EXPECT_EQ(drawnColour(tester, "delete"), kRed);
}

TEST(Icon, CountsItsSizeWhereALayoutSizesByContent) {
  WidgetTester tester;
  tester.pumpWidget(make<Center>(keyed<IntrinsicWidth>(
      "row", make<Row>(WidgetList{make<Icon>("check", IconOptions{.size = 18}), SizedBox::ofWidth(8)}))));
  // 18 for the icon plus 8 for the gap; Center lets the row be narrower than the surface.
  EXPECT_EQ(tester.rectOf(find::byKey("row")).width(), 26);
}

}  // namespace
}  // namespace kit::ui
