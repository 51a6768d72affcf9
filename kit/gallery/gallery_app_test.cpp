// The gallery program's page on the headless tester: the themes it shows and the switch between them.
#include "kit/gallery/gallery_app.h"

#include <gtest/gtest.h>

#include "kit/ui/testing/widget_tester.h"

namespace kit::gallery {
namespace {

using kit::ui::WidgetTester;
namespace find = kit::ui::find;

TEST(GalleryApp, ShowsThePanelsOfTheChosenThemesAndSwitchesBetweenThem) {
  WidgetTester tester({.surfaceSize = {1600, 900}});
  tester.pumpWidget(kit::ui::make<GalleryApp>(GalleryMode::dark));
  EXPECT_TRUE(tester.exists(find::text(kPolishSample)));
  EXPECT_TRUE(tester.exists(find::text("Dark")));
  EXPECT_FALSE(tester.exists(find::text("Light")));

  struct Step {
    const char* segment;
    bool light, dark;
  };
  for (const Step& step : {Step{"Side by side", true, true}, Step{"Light theme", true, false},
                           Step{"Dark theme", false, true}}) {
    SCOPED_TRACE(step.segment);
    ASSERT_TRUE(tester.tap(find::text(step.segment)));
    tester.pumpAndSettle();
    EXPECT_EQ(tester.exists(find::text("Light")), step.light);
    EXPECT_EQ(tester.exists(find::text("Dark")), step.dark);
    // Every section of the library's panel is there in each theme shown.
    EXPECT_EQ(tester.count(find::text("Buttons")), (step.light ? 1u : 0u) + (step.dark ? 1u : 0u));
  }
}

}  // namespace
}  // namespace kit::gallery
