// The gallery mounts every control in both themes and stays operable.
#include <gtest/gtest.h>

#include "kit/ui/material/buttons.h"
#include "kit/ui/material/gallery.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// Mounts the whole gallery on a surface large enough for both columns, then works it as a user
// would. The first test presses a button and opens and closes the dialog; the second compares a
// text's painted colour with its panel's theme.
TEST(Gallery, ShowsEveryControlInBothThemesAndOpensItsOverlays) {
  WidgetTester tester({.surfaceSize = {1600, 2400}});
  tester.pumpWidget(make<Gallery>());
  tester.pumpAndSettle();
  EXPECT_EQ(tester.count(find::byType<GalleryPanel>()), 2u);
  EXPECT_EQ(tester.count(find::text("Filled")), 2u);
  // Both columns hold the same labels, so a search by text alone finds two matches; this finder
  // narrows it to one panel.
  Finder light = find::byPredicate("the light panel", [](const Element& e) {
    auto* p = dynamic_cast<const GalleryPanel*>(&e.widget());
    return p && p->name == "Light";
  });
  EXPECT_TRUE(tester.tap(find::descendant(light, find::text("Filled"))));
  tester.pump();
  EXPECT_TRUE(tester.exists(find::descendant(light, find::text("1"))));  // the press count badge
  tester.tap(find::descendant(light, find::text("Dialog")));
  // Lets the dialog finish opening before its content is looked for; the same wait follows Close.
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::text("Dialog content")));
  tester.tap(find::text("Close"));
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.exists(find::text("Dialog content")));
}

TEST(Gallery, PlainTextsOfEachPanelTakeThatPanelsThemeColour) {
  WidgetTester tester({.surfaceSize = {1600, 2400}});
  tester.pumpWidget(make<Gallery>());
  for (const char* name : {"Light", "Dark"}) {
    SCOPED_TRACE(name);
    Finder panel = find::byPredicate(name, [name](const Element& e) {
      auto* p = dynamic_cast<const GalleryPanel*>(&e.widget());
      return p && p->name == name;
    });
    Color expected =
        (std::string(name) == "Light" ? ThemeData::light() : ThemeData::dark()).textTheme.bodyMedium.color;
    // This text is made without a style, so its colour can come only from the panel's default text
    // style.
    Element* text = tester.element(find::descendant(panel, find::text("First tab")));
    ASSERT_TRUE(text);
    EXPECT_EQ(static_cast<const RenderParagraph*>(text->findRenderBox())->style().color, expected);
  }
}

}  // namespace
}  // namespace kit::ui::material
