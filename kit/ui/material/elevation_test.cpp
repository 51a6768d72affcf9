// Elevation: the table from elevation to shadows, the theme's shadow colour, and the shadows the raised
// surfaces cast.
#include <gtest/gtest.h>

#include <functional>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// The reach of the shadows below the box, the offset plus the blur and spread, largest of all.
double reachBelow(const std::vector<BoxShadow>& shadows) {
  // Wraps the shadows in an otherwise empty decoration, so the reach comes from the same
  // shadowExtent() that serves real boxes.
  return shadowExtent(BoxDecoration{.boxShadow = shadows}).bottom;
}

TEST(Elevation, HigherLevelsCastLargerShadowsAndZeroCastsNone) {
  // Partly transparent on purpose: alpha 0x4D is 77, which leaves room for the ambient shadow's 38
  // to be visibly lower.
  const Color shadow = Color::fromArgb(0x4D, 0, 0, 0);
  for (double none : {0.0, -2.0}) EXPECT_TRUE(elevationShadows(none, shadow).empty());
  // A fully transparent colour yields an empty list even at a real elevation, not two invisible
  // shadows.
  EXPECT_TRUE(elevationShadows(6, Color::transparent()).empty());

  // Starting from zero makes the first elevation prove that it casts something at all.
  double lastBlur = 0, lastOffset = 0, lastReach = 0;
  // Besides table rows this takes 2, which is blended from 1 and 3, and 24, which is scaled up
  // from the last row. The order must stay ascending, as each round compares with the one before.
  for (double e : {1.0, 2.0, 3.0, 6.0, 8.0, 12.0, 24.0}) {
    SCOPED_TRACE(e);
    std::vector<BoxShadow> s = elevationShadows(e, shadow);
    // Stops the test here on another size, because the lines below index both entries.
    ASSERT_EQ(s.size(), 2u);
    // Summed over both shadows: 3 + 2 = 5 at elevation 1, 4.5 + 2 = 6.5 at 2, and 24 + 8 = 32 at
    // 24.
    double blur = s[0].blurRadius + s[1].blurRadius;
    double offset = s[0].offset.dy + s[1].offset.dy;
    EXPECT_GT(blur, lastBlur);
    EXPECT_GE(offset, lastOffset);
    EXPECT_GT(reachBelow(s), lastReach);
    for (const BoxShadow& b : s) EXPECT_EQ(b.offset.dx, 0);  // light from straight above
    // The key shadow in the given colour, the ambient one softer and wider.
    EXPECT_EQ(s[1].color, shadow);
    EXPECT_LT(s[0].color.alpha(), shadow.alpha());
    EXPECT_GT(s[0].blurRadius, s[1].blurRadius);
    lastBlur = blur;
    lastOffset = offset;
    lastReach = reachBelow(s);
  }
}

TEST(Elevation, TheThemesShadowIsItsSchemesColourDeeperWhenDark) {
  ThemeData light = ThemeData::from(ColorScheme::fromSeed(Color{0xFF2589E8}, Brightness::light));
  ThemeData dark = ThemeData::from(ColorScheme::fromSeed(Color{0xFF2589E8}, Brightness::dark));
  EXPECT_EQ(light.colorScheme.shadow, Color::black());
  // Index 1 is the key shadow, the one that carries the theme's colour at its full shadow opacity;
  // the ambient one at index 0 has half the alpha.
  Color l = elevationShadows(light, 3)[1].color, d = elevationShadows(dark, 3)[1].color;
  // Setting the alpha to opaque on both sides leaves just the colour to compare; the strength is
  // checked separately below.
  EXPECT_EQ(l.withAlpha(0xFF), Color::black());
  EXPECT_GT(l.alpha(), 0);
  EXPECT_GT(d.alpha(), l.alpha());

  light.colorScheme.shadow = Color{0xFF102030};  // the scheme's colour is data
  EXPECT_EQ(elevationShadows(light, 3)[1].color.withAlpha(0xFF), Color{0xFF102030});
  // Zero opacity gives the colour alpha 0, which takes the early return for transparent colours.
  light.shadowOpacity = 0;
  EXPECT_TRUE(elevationShadows(light, 3).empty());
}

// The first decorated box at or under the single match of `f`.
const BoxDecoration* decorationUnder(WidgetTester& tester, const Finder& f) {
  // The returned pointer looks into the render box, so it must not be used after the tree is
  // rebuilt or the tester is gone.
  const auto* found = tester.renderBoxUnder<RenderDecoratedBox>(f);
  return found ? &found->decoration() : nullptr;
}

TEST(Elevation, RaisedSurfacesCastTheirThemesShadows) {
  // The same card is tested under this theme and the standard one, which shows that its elevation
  // comes from the theme.
  ThemeData flatCards = ThemeData::light();
  flatCards.cardTheme.elevation = 0;
  auto on = [] {};
  struct Case {
    const char* name;
    WidgetPtr widget;
    double elevation;  // 0: no shadow
    ThemeData theme = ThemeData::light();
  };
  // Expected elevations are read from the theme where it has one, so a changed default does not
  // break the table.
  const ThemeData t = ThemeData::light();
  std::vector<Case> cases{
      {"card", make<Card>(make<Text>("Karta")), t.cardTheme.elevation},
      {"card raised by its options", make<Card>(make<Text>("Karta"), CardOptions{.elevation = 8}), 8},
      {"card of a flat theme", make<Card>(make<Text>("Karta")), 0, flatCards},
      {"elevated button", make<ElevatedButton>("OK", ButtonOptions{.onPressed = on}), 1},
      {"disabled elevated button", make<ElevatedButton>("OK", ButtonOptions{}), 0},
      {"filled button", make<FilledButton>("OK", ButtonOptions{.onPressed = on}), 0},
      {"floating action button",
       make<FloatingActionButton>(FloatingActionButtonOptions{.onPressed = on, .icon = "add"}),
       t.floatingActionButtonTheme.elevation},
      {"dialog", make<Dialog>(make<Text>("Treść")), t.dialogTheme.elevation},
      {"menu",
       make<PopupMenuList>(std::vector<std::string>{"Edytuj"}, std::vector<std::string>{},
                           std::vector<bool>{true}),
       t.menuTheme.elevation},
      {"drawer", make<Drawer>(make<Text>("Menu")), t.drawerTheme.elevation},
      {"app bar", make<AppBar>(AppBarOptions{.title = "Tytuł"}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tester per case, so no case finds boxes left by the one before.
    WidgetTester tester;
    // Align lets the widget take its own size at the corner rather than fill the test surface.
    tester.pumpWidget(make<Theme>(c.theme, make<Align>(c.widget, Alignment::topLeft())));
    // typeid on a reference to a polymorphic object gives its dynamic type, here Card or Dialog
    // rather than Widget, so one loop can find them all.
    const Widget& shown = *c.widget;
    const BoxDecoration* d = decorationUnder(tester, find::byTypeInfo(typeid(shown)));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->boxShadow, elevationShadows(c.theme, c.elevation));
    // Needed beside the comparison above, which would also pass if both lists were wrongly empty.
    EXPECT_EQ(d->boxShadow.empty(), c.elevation == 0);
  }
}

TEST(Elevation, ShownDialogsAndSnackBarsCastShadows) {
  WidgetTester tester;
  // Filled in while the page builds; it gives the test a context below the app's navigator and
  // scaffold messenger.
  BuildContext* home = nullptr;
  tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [&](BuildContext&) -> WidgetPtr {
    return make<Builder>([&](BuildContext& c) -> WidgetPtr {
      home = &c;
      return make<Text>("Strona");
    });
  }}));
  ASSERT_NE(home, nullptr);
  // The app is given no theme, so the light one is what its surfaces are compared with.
  const ThemeData t = ThemeData::light();
  auto shown = showDialog<bool>(*home, [](BuildContext&) { return make<Dialog>(make<Text>("Usunąć?")); });
  tester.pumpAndSettle();
  const BoxDecoration* dialog = decorationUnder(tester, find::byType<Dialog>());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->boxShadow.empty());
  EXPECT_EQ(dialog->boxShadow, elevationShadows(t, t.dialogTheme.elevation));
  // Closes the dialog with a bool, matching showDialog<bool>, and lets it leave before the snack
  // bar is shown.
  Navigator::of(*home).pop(false);
  tester.pumpAndSettle();

  ScaffoldMessenger::of(*home).showSnackBar({.content = "Zapisano", .semanticsIdentifier = "saved"});
  tester.pump();
  const BoxDecoration* bar = decorationUnder(tester, find::semanticsId("saved"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->boxShadow, elevationShadows(t, t.snackBarTheme.elevation));
  tester.pumpAndSettle();
}

}  // namespace
}  // namespace kit::ui::material
