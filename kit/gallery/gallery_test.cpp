// The gallery mounts every control in both themes and stays operable.
#include <gtest/gtest.h>

#include <functional>

#include "kit/gallery/gallery.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/image.h"
#include "kit/ui/material/autocomplete.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::gallery {
namespace {

using namespace kit::ui;
using namespace kit::ui::material;

// The gallery's panel of one theme ("Light" or "Dark").
Finder galleryPanel(const char* name) {
  // The name serves both as the finder's description and as the value to match. The predicate
  // keeps only the pointer, so the string must outlive the finder; the tests pass literals.
  return find::byPredicate(name, [name](const Element& e) {
    auto* p = dynamic_cast<const GalleryPanel*>(&e.widget());
    return p && p->name == name;
  });
}

// The first decorated box under the single match of `f` casts a shadow.
bool castsShadow(WidgetTester& tester, const Finder& f) {
  const auto* found = tester.renderBoxUnder<RenderDecoratedBox>(f);
  // A missing render box counts as no shadow, so a control that is not found fails the expectation
  // instead of being dereferenced.
  return found && !found->decoration().boxShadow.empty();
}

// Counts the controls over both panels, then works the light panel through a press, a dropdown
// choice and a dialog. The steps share one tester, so each starts from the state the one before
// left.
TEST(Gallery, ShowsEveryControlInBothThemesAndOpensItsOverlays) {
  WidgetTester tester({.surfaceSize = {1600, 3600}});
  tester.pumpWidget(make<Gallery>());
  tester.pumpAndSettle();
  EXPECT_EQ(tester.count(find::byType<GalleryPanel>()), 2u);
  EXPECT_EQ(tester.count(find::text("Filled")), 2u);
  struct Shown {
    const char* name;
    Finder finder;
    // The number expected in one panel, not in the whole gallery.
    std::size_t perPanel;
  };
  for (const Shown& c : std::vector<Shown>{
           {"autocomplete", find::byType<Autocomplete>(), 1},
           {"dropdown form field", find::byType<DropdownButtonFormField<int>>(), 1},
           {"popup menu", find::byType<PopupMenuButton<int>>(), 1},
           {"selectable text", find::byType<SelectableText>(), 1},
           {"image", find::byType<ImageFromBytes>(), 1},
           {"scaffold", find::byType<Scaffold>(), 1},
           {"switches, plain and in a tile", find::byType<Switch>(), 2},
           {"rings: determinate, indeterminate, in a loading button",
            find::byType<CircularProgressIndicator>(), 3},
           {"scroll bars, vertical and horizontal", find::semanticsId("scrollbar-thumb"), 2},
       }) {
    SCOPED_TRACE(c.name);
    // Two panels double the count. The three rings become six: two from dataAndScrolling and one
    // in the loading button, for each theme.
    EXPECT_EQ(tester.count(c.finder), 2 * c.perPanel);
  }
  // Both panels hold the same texts, so a search by text alone would match twice. Scoping it to
  // one panel makes each tap unambiguous.
  Finder light = find::byPredicate("the light panel", [](const Element& e) {
    auto* p = dynamic_cast<const GalleryPanel*>(&e.widget());
    return p && p->name == "Light";
  });
  EXPECT_TRUE(tester.tap(find::descendant(light, find::text("Filled"))));
  // The frame rebuilds the badge from presses_, which was 0 before the tap and is 1 after it.
  tester.pump();
  EXPECT_TRUE(tester.exists(find::descendant(light, find::text("1"))));  // the press count badge
  EXPECT_TRUE(
      selectDropdownItem(tester, find::descendant(light, find::byType<DropdownButton<int>>()), "Three"));
  // The text read back joins the label "Dropdown" and the chosen item. The panel starts at "Two",
  // so "Three" proves that the choice reached the state and came back in the rebuild.
  EXPECT_EQ(tester.textOf(find::descendant(light, find::byType<DropdownButton<int>>())), "Dropdown Three");
  tester.tap(find::descendant(light, find::text("Dialog")));
  tester.pumpAndSettle();
  // Searched for in the whole tree, because the dialog need not sit below the panel that opened
  // it.
  EXPECT_TRUE(tester.exists(find::text("Dialog content")));
  EXPECT_TRUE(castsShadow(tester, find::byType<Dialog>()));
  tester.tap(find::text("Close"));
  tester.pumpAndSettle();
  // Settling first lets the closing finish, so the content must be gone from the tree and not
  // merely on its way out.
  EXPECT_FALSE(tester.exists(find::text("Dialog content")));
}

// Checks each theme for the shadows of a card and a raised button, then measures the gap between
// the amount's prefix and its value.
TEST(Gallery, CardsAndRaisedControlsCastShadowsInBothThemes) {
  WidgetTester tester({.surfaceSize = {1600, 3600}});
  tester.pumpWidget(make<Gallery>());
  for (const char* name : {"Light", "Dark"}) {
    SCOPED_TRACE(name);
    Finder panel = galleryPanel(name);
    EXPECT_TRUE(castsShadow(tester, find::descendant(panel, find::byType<Card>())));
    EXPECT_TRUE(castsShadow(tester, find::descendant(panel, find::byType<ElevatedButton>())));
    // The amount reads "PLN 1 250,00": the prefix stands apart from the value.
    Element* prefix = tester.element(find::descendant(panel, find::text("PLN")));
    // The value is found through the text of its controller, since the editable part is not a
    // plain text widget. Fields without a controller are passed over before the text is read.
    Element* value =
        tester.element(find::descendant(panel, find::byPredicate("the amount", [](const Element& e) {
                                          auto* t = dynamic_cast<const EditableText*>(&e.widget());
                                          return t && t->controller && t->controller->text() == "1 250,00";
                                        })));
    // A fatal check, because the next line dereferences both. It ends the whole test, so a failure
    // in the light panel leaves the dark one unchecked.
    ASSERT_TRUE(prefix && value);
    // Left edge of the value minus right edge of the prefix: a prefix ending at 60 needs the value
    // to start at 64 or later.
    EXPECT_GE(value->findRenderBox()->globalRect().left - prefix->findRenderBox()->globalRect().right, 4);
  }
}

// Guards against a panel's texts taking their colour from outside that panel's own theme.
TEST(Gallery, PlainTextsOfEachPanelTakeThatPanelsThemeColour) {
  WidgetTester tester({.surfaceSize = {1600, 2400}});
  tester.pumpWidget(make<Gallery>());
  for (const char* name : {"Light", "Dark"}) {
    SCOPED_TRACE(name);
    Finder panel = galleryPanel(name);
    // The expected colour comes straight from the theme's factory, not from the mounted tree, so a
    // panel that passes on the wrong theme cannot also shift the expectation.
    Color expected =
        (std::string(name) == "Light" ? ThemeData::light() : ThemeData::dark()).textTheme.bodyMedium.color;
    // This text is made in tilesAndTabs without a style of its own, so its colour has to come from
    // its surroundings.
    Element* text = tester.element(find::descendant(panel, find::text("First tab")));
    ASSERT_TRUE(text);
    // The cast is unchecked and relies on the text's render box being a RenderParagraph. If Text
    // ever gets a different outer box, this line must change with it.
    EXPECT_EQ(static_cast<const RenderParagraph*>(text->findRenderBox())->style().color, expected);
  }
}

}  // namespace
}  // namespace kit::gallery
