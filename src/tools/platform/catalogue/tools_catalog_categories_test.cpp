// The catalogue's categories and the tools theme.
#include "src/tools/platform/catalogue/tools_catalog_categories.h"

#include <gtest/gtest.h>

#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "src/tools/platform/catalogue/tools_theme.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

// Mounts the categories in a small app with a plain text field in place of the real search, so the
// tab behaviour is tested without a registry or profiles.
class ToolsCatalogCategoriesTest : public ::testing::Test {
 protected:
  void show(const std::string& locale) {
    // emplace replaces an earlier tester, so each call to show() starts from a fresh tree in the
    // given locale.
    tester.emplace(WidgetTester::Options{.surfaceSize = {800, 900}, .locale = locale});
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<ToolsCatalogCategories>(make<material::TextField>(
              material::TextFieldOptions{.semanticsIdentifier = "stand-in-search"}));
        }}));
    tester->pumpAndSettle();
  }
  // Whether the text is built but kept offstage by the tab stack.
  bool offstage(const std::string& text) {
    // Goes through the Offstage widgets above the text, since one that is switched on is enough to
    // hide it. False means only that no such ancestor was found, so the tests check separately
    // that a text exists.
    for (kit::ui::Element* e :
         tester->findAll(find::ancestor(find::text(text), find::byType<kit::ui::Offstage>()))) {
      if (static_cast<const kit::ui::Offstage&>(e->widget()).offstage) return true;
    }
    return false;
  }
  std::optional<WidgetTester> tester;
};

// Types a query, switches to the specialist tab and returns. The query survives only if the search
// tab stays in the tree while hidden, which is what the stack in build is there for.
TEST_F(ToolsCatalogCategoriesTest, OnlineToolsComeFirstAndTheQuerySurvivesATabSwitch) {
  show("pl");
  EXPECT_TRUE(tester->exists(find::text("Narzędzia online")));
  EXPECT_TRUE(tester->exists(find::semanticsId("stand-in-search")));
  // The specialist tab is built from the start, though hidden, so its text is already found
  // offstage.
  EXPECT_TRUE(offstage("Veltrin"));
  tester->enterText(find::semanticsId("stand-in-search"), "flansza");
  tester->pumpAndSettle();
  tester->tap(find::semanticsId("tools-category-specialist"));
  tester->pumpAndSettle();
  EXPECT_FALSE(offstage("Veltrin"));
  EXPECT_TRUE(tester->exists(find::text("Asystent AI do dokumentów i zadań firmowych. W przygotowaniu.")));
  // Announced, not offered: the tile has no action.
  EXPECT_FALSE(tester->widget<material::ListTile>(find::byType<material::ListTile>())->options.onTap);
  tester->tap(find::semanticsId("tools-category-online"));
  tester->pumpAndSettle();
  // Both checks are needed: the text must still exist and must also be on the visible tab again.
  EXPECT_TRUE(tester->exists(find::text("flansza")));
  EXPECT_TRUE(offstage("Veltrin"));
  EXPECT_FALSE(offstage("flansza"));
}

// "de-AT" covers a tag with a region, which must still reach German, and "fr" a language without a
// column of its own.
TEST(ToolsCategoriesText, LanguagesOtherThanPolishAndGermanGetEnglish) {
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {{"pl", "Aplikacje specjalistyczne"},
                        {"de-AT", "Spezialanwendungen"},
                        {"en", "Specialist applications"},
                        {"fr", "Specialist applications"},
                        {"", "Specialist applications"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(toolsCategoriesText("specialistApps", c.language), c.text);
  }
  // An unknown key has to throw even for a supported language, instead of giving an empty label.
  EXPECT_THROW(toolsCategoriesText("missing", "pl"), std::out_of_range);
}

// Runs the theme over a light and a dark base and compares it with fixed colours. The outline
// colour is checked both in the scheme and on the card, and the primary both in the scheme and on
// the focused field, so a component that drifts from the palette fails here.
TEST(PersonalToolsWebTheme, PaletteFollowsTheBaseBrightness) {
  struct Case {
    const char* name;
    material::ThemeData base;
    std::uint32_t page, primary, surface, onSurface, outlineVariant, fieldFill;
  };
  const Case cases[] = {
      {"light", material::ThemeData::light(), 0xFFF4F8FC, 0xFF176DBB, 0xFFFFFFFF, 0xFF071B35, 0xFFD7E5F2,
       0xFFF7FAFF},
      {"dark", material::ThemeData::dark(), 0xFF071B35, 0xFF73C6FF, 0xFF0C294B, 0xFFEDF6FF, 0xFF28496C,
       0xFF071B35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const material::ThemeData theme = personalToolsWebTheme(c.base);
    EXPECT_EQ(theme.colorScheme.brightness, c.base.colorScheme.brightness);
    EXPECT_EQ(theme.scaffoldBackgroundColor.argb, c.page);
    EXPECT_EQ(theme.colorScheme.primary.argb, c.primary);
    EXPECT_EQ(theme.colorScheme.surface.argb, c.surface);
    EXPECT_EQ(theme.colorScheme.onSurface.argb, c.onSurface);
    EXPECT_EQ(theme.colorScheme.outlineVariant.argb, c.outlineVariant);
    // fillColor is optional; ASSERT ends the test here if it is missing, before the next line
    // dereferences it. The card's side below is treated the same way.
    ASSERT_TRUE(theme.inputDecorationTheme.fillColor);
    EXPECT_EQ(theme.inputDecorationTheme.fillColor->argb, c.fieldFill);
    EXPECT_EQ(theme.inputDecorationTheme.focusedBorder.color.argb, c.primary);
    EXPECT_EQ(theme.inputDecorationTheme.focusedBorder.width, 2);
    ASSERT_TRUE(theme.cardTheme.side);
    EXPECT_EQ(theme.cardTheme.side->color.argb, c.outlineVariant);
    EXPECT_EQ(theme.cardTheme.elevation, 0);
    EXPECT_EQ(theme.appBarTheme.backgroundColor->argb, c.surface);
  }
}

// Renders real chips and a tile under the theme, because the test above reads only theme values
// and would not notice a widget that ignores them.
TEST(PersonalToolsWebTheme, ChipsAndExpansionTilesDrawInTheToolsColours) {
  for (const material::ThemeData& base : {material::ThemeData::light(), material::ThemeData::dark()}) {
    const material::ThemeData theme = personalToolsWebTheme(base);
    SCOPED_TRACE(theme.colorScheme.brightness == kit::ui::Brightness::dark ? "dark" : "light");
    WidgetTester tester(WidgetTester::Options{.surfaceSize = {600, 600}});
    auto controller = std::make_shared<material::ExpansionTileController>();
    // Expanding before the first pump means the tile is expected to be open once the tree has
    // settled.
    controller->expand();
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [&](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          // The theme is applied inside the app, not passed to it, so the widgets must take their
          // colours from the nearest Theme above them.
          return make<material::Theme>(
              theme,
              make<kit::ui::Column>(kit::ui::WidgetList{
                  kit::ui::keyed<material::ChoiceChip>(
                      kit::ui::Key("on"), "Wybrany",
                      material::ChipOptions{.selected = true, .onSelected = [](bool) {}}),
                  kit::ui::keyed<material::ChoiceChip>(kit::ui::Key("off"), "Inny",
                                                       material::ChipOptions{.onSelected = [](bool) {}}),
                  kit::ui::keyed<material::ExpansionTile>(
                      kit::ui::Key("tile"), "Szczegóły", kit::ui::WidgetList{make<kit::ui::Text>("treść")},
                      material::ExpansionTileOptions{.controller = controller})}));
        }}));
    tester.pumpAndSettle();
    // Finds the box that a chip paints by looking below the chip's key, so the "on" and "off"
    // chips are not confused.
    const auto boxOf = [&](const char* key) {
      return tester.widget<kit::ui::DecoratedBox>(
          find::descendant(find::byKey(kit::ui::Key(key)), find::byType<kit::ui::DecoratedBox>()));
    };
    const auto labelOf = [&](const char* text) { return tester.widget<kit::ui::Text>(find::text(text)); };
    ASSERT_NE(boxOf("on"), nullptr);
    // This is the value of kToolsAccent, and it is expected for both brightnesses, whereas the
    // unselected chip below follows the scheme's surface.
    EXPECT_EQ(boxOf("on")->decoration.color, kit::ui::Color{0xFF1263BC});
    EXPECT_EQ(labelOf("Wybrany")->options.style->color, kit::ui::Color::white());
    EXPECT_EQ(labelOf("Wybrany")->options.style->fontWeight, 600);
    EXPECT_EQ(boxOf("off")->decoration.color, theme.colorScheme.surface);
    EXPECT_EQ(labelOf("Inny")->options.style->color, theme.colorScheme.onSurface);
    EXPECT_EQ(labelOf("Inny")->options.style->fontWeight, 400);
    EXPECT_EQ(boxOf("on")->decoration.border, (kit::ui::BorderSide{theme.colorScheme.outlineVariant, 1}));
    EXPECT_EQ(boxOf("on")->decoration.borderRadius, kit::ui::BorderRadius::circular(10));
    // Expanded, the tile ends in an outline-variant line; collapsed, in none.
    const auto lineUnderTile = [&] {
      // The line is recognised by its fill colour, not its position: one decorated box in
      // outlineVariant anywhere under the tile counts.
      for (kit::ui::Element* e : tester.findAll(
               find::descendant(find::byKey(kit::ui::Key("tile")), find::byType<kit::ui::DecoratedBox>()))) {
        if (static_cast<const kit::ui::DecoratedBox&>(e->widget()).decoration.color ==
            theme.colorScheme.outlineVariant)
          return true;
      }
      return false;
    };
    EXPECT_TRUE(lineUnderTile());
    // Collapsing the same tile shows that the line goes with the open state; settling first lets
    // the change finish before the check.
    controller->collapse();
    tester.pumpAndSettle();
    EXPECT_FALSE(lineUnderTile());
  }
}

}  // namespace
}  // namespace talvaris
