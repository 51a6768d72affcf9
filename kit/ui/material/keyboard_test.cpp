// Controls by keyboard: which controls are focus stops and in what order, Enter and Space, the focus ring,
// arrow keys in dropdown menus and segmented buttons, scrolling to the focused control, dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/visibility.h"

namespace kit::ui::material {
namespace {

using Strings = std::vector<std::string>;

// Puts pages of material controls into a widget tester and drives them by key presses, checking
// which control has the focus, what was pressed and what is drawn or scrolled as a result. A page
// is mounted as the home of a MaterialApp, and its button callbacks count into a map that the
// tests read back. Keys are sent first; a pump follows where a rebuild, an animation or a scroll
// has to happen before the result can be read. Focused controls are compared by their key, or by
// their label for menu items and segments. The page's callbacks point back at the fixture, so it
// has to stay in place while the tree lives.
struct Keyboard {
  WidgetTester tester;
  // Filled in by the home builder, so it is null until show() has pumped the app.
  NavigatorState* nav = nullptr;
  // Reading a name with [] adds it with a count of zero, so a comparison of the whole map should
  // come before such reads.
  std::map<std::string, int> pressed;
  std::function<void()> press(const std::string& name) {
    // The name is copied because the callback outlives the reference passed in; the fixture itself
    // is only pointed to.
    return [this, name] { ++pressed[name]; };
  }
  // The home builder keeps its own copy of page and may run again on a later rebuild, so anything
  // a test captures by reference in it must live as long as the tree is pumped.
  void show(std::function<WidgetPtr(Keyboard&)> page, ThemeData theme = ThemeData::light()) {
    tester.pumpWidget(make<MaterialApp>(
        MaterialAppOptions{.theme = theme, .home = [this, page](BuildContext& c) -> WidgetPtr {
                             nav = &Navigator::of(c);
                             // Placed at the top left so that the page starts at the origin; the
                             // scrolling test relies on this when it compares a control's
                             // rectangle with 0 and 200.
                             return make<Align>(make<SizedBox>(400, -1, page(*this)), Alignment::topLeft());
                           }}));
  }
  // The border drawn by the focus ring of the control keyed `key`, if any.
  std::optional<BorderSide> ring(const std::string& key) {
    // Two nested searches: walk goes down from the keyed element to the first Focusable, then
    // inner looks through everything below that for the ring. A key that matches nothing gives an
    // empty result, the same as a control without a ring.
    std::optional<BorderSide> found;
    std::function<void(Element&)> walk = [&](Element& e) {
      if (found) return;
      // The outermost Focusable ends the descent on its branch; focusable parts nested in it are
      // covered by inner.
      if (dynamic_cast<const Focusable*>(&e.widget())) {
        std::function<void(Element&)> inner = [&](Element& c) {
          // The cast gives null both for a missing box and for one of another kind, so the check
          // of d covers the two cases. Asking for a box without a child tells the ring from a
          // decorated background that wraps the control's content. The search does not stop at a
          // match, so the last one wins.
          auto* d = dynamic_cast<const RenderDecoratedBox*>(c.findRenderBox());
          if (d && !d->child() && d->decoration().border) found = d->decoration().border;
          c.visitChildren(inner);
        };
        inner(e);
        return;
      }
      e.visitChildren(walk);
    };
    for (Element* e : tester.findAll(find::byKey(key))) walk(*e);
    return found;
  }
};

// Stretches the children to the page's width and takes no more height than they need, so
// fixed-height children stack at predictable offsets.
WidgetPtr column(WidgetList children) {
  return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                       .mainAxisSize = MainAxisSize::min});
}

// The page mounts eighteen keyed controls, of which seven must be passed over: one without a
// callback, one loading, one in a collapsed tile, one offstage, one of zero size, one fully
// transparent and a disabled field. Those that do have a callback count under "x", so a stray
// press would show in the map.
TEST(Keyboard, EveryEnabledShownControlIsAStopInReadingOrderAndTheRestAreSkipped) {
  Keyboard k;
  k.show([](Keyboard& s) {
    return column(WidgetList{
        keyed<FilledButton>(Key("filled"), "Zapisz", ButtonOptions{.onPressed = s.press("filled")}),
        keyed<FilledButton>(Key("disabled"), "Off", ButtonOptions{}),
        keyed<OutlinedButton>(Key("loading"), "Busy",
                              ButtonOptions{.onPressed = s.press("x"), .loading = true}),
        make<Row>(WidgetList{
            keyed<TextButton>(Key("text"), "Link", ButtonOptions{.onPressed = s.press("text")}),
            keyed<IconButton>(Key("icon"), "delete", IconButtonOptions{.onPressed = s.press("icon")}),
            keyed<Checkbox>(
                Key("checkbox"),
                CheckboxOptions{.value = false,
                                .onChanged = [&s](std::optional<bool>) { ++s.pressed["checkbox"]; }}),
            keyed<Switch>(Key("switch"),
                          SwitchOptions{.value = false, .onChanged = [&s](bool) { ++s.pressed["switch"]; }}),
        }),
        keyed<FilterChip>(Key("chip"), "Pilne",
                          ChipOptions{.onSelected = [&s](bool) { ++s.pressed["chip"]; }}),
        keyed<CheckboxListTile>(
            Key("tile"), "Aktywna",
            CheckboxOptions{.value = true, .onChanged = [&s](std::optional<bool>) { ++s.pressed["tile"]; }}),
        keyed<ListTile>(Key("list-tile"), ListTileOptions{.title = "Klient", .onTap = s.press("list-tile")}),
        keyed<ExpansionTile>(Key("expansion"), "Więcej",
                             WidgetList{keyed<TextButton>(Key("collapsed"), "Hidden",
                                                          ButtonOptions{.onPressed = s.press("x")})},
                             ExpansionTileOptions{.maintainState = true}),
        make<Offstage>(true,
                       keyed<TextButton>(Key("offstage"), "Off", ButtonOptions{.onPressed = s.press("x")})),
        make<SizedBox>(0, 0,
                       keyed<TextButton>(Key("zero"), "Zero", ButtonOptions{.onPressed = s.press("x")})),
        make<Opacity>(0.0,
                      keyed<TextButton>(Key("transparent"), "T", ButtonOptions{.onPressed = s.press("x")})),
        keyed<TextField>(Key("disabled-field"), TextFieldOptions{.enabled = false}),
        keyed<DropdownButton<int>>(
            Key("dropdown"),
            DropdownOptions<int>{.items = {{1, "Jeden"}, {2, "Dwa"}},
                                 .value = 1,
                                 .onChanged = [&s](const int&) { ++s.pressed["dropdown"]; }}),
        keyed<FilledButton>(Key("last"), "Dalej", ButtonOptions{.onPressed = s.press("last")}),
    });
  });
  // Reading order goes along the row first, from text to switch, and then on to the next line of
  // the column.
  const Strings order{"filled", "text",      "icon",      "checkbox", "switch", "chip",
                      "tile",   "list-tile", "expansion", "dropdown", "last"};
  EXPECT_EQ(tabOrder(k.tester), order);
  // Walking backwards must visit the same stops, so the list is reversed before it is compared.
  Strings back = tabOrder(k.tester, true);
  EXPECT_EQ(Strings(back.rbegin(), back.rend()), order);

  // Enter and Space press the focused control once; other keys do nothing to it.
  for (const std::string& name :
       Strings{"filled", "text", "icon", "checkbox", "switch", "chip", "tile", "list-tile", "last"}) {
    // The expansion tile and the dropdown are left out of this loop because Enter opens them
    // instead of adding to a count. The assertion in the loop below ends the test if Tab is not
    // taken, which would otherwise repeat forever.
    SCOPED_TRACE(name);
    while (focusedControl(k.tester) != name) ASSERT_TRUE(pressKey(k.tester, LogicalKey::tab));
    // Starting from an empty map lets the comparison below prove two things: this control was
    // pressed exactly twice, once by Enter and once by Space, and no other control was pressed at
    // all. A press caused by the arrow key would make it three or add another name.
    k.pressed.clear();
    EXPECT_TRUE(pressKey(k.tester, LogicalKey::enter));
    EXPECT_TRUE(pressKey(k.tester, LogicalKey::space));
    pressKey(k.tester, LogicalKey::arrowUp);
    EXPECT_EQ(k.pressed, (std::map<std::string, int>{{name, 2}}));
  }
}

TEST(Keyboard, AnExpandedTilesChildrenAndAnEnabledFieldBecomeStops) {
  Keyboard k;
  k.show([](Keyboard& s) {
    return column(WidgetList{
        keyed<ExpansionTile>(
            Key("expansion"), "Więcej",
            WidgetList{keyed<TextButton>(Key("inside"), "In", ButtonOptions{.onPressed = s.press("in")})},
            ExpansionTileOptions{.maintainState = true}),
        keyed<TextField>(Key("field"), TextFieldOptions{}),
    });
  });
  // The button in the closed tile is not a stop, even though the tile is told to maintain its
  // state.
  EXPECT_EQ(tabOrder(k.tester), (Strings{"expansion", "field"}));
  while (focusedControl(k.tester) != "expansion") pressKey(k.tester, LogicalKey::tab);
  pressKey(k.tester, LogicalKey::enter);
  // The tile has to finish opening before the order is read again.
  k.tester.pumpAndSettle();
  // The focus is on the tile at this point, so the list begins with the control after it and
  // reaches the tile last, by wrapping round.
  EXPECT_EQ(tabOrder(k.tester), (Strings{"inside", "field", "expansion"}));
}

TEST(Keyboard, TheFocusedControlShowsARingInThePrimaryColourInBothThemes) {
  for (const ThemeData& theme : {ThemeData::light(), ThemeData::dark()}) {
    SCOPED_TRACE(theme.colorScheme.brightness == Brightness::dark ? "dark" : "light");
    Keyboard k;
    k.show(
        [](Keyboard& s) {
          return column(WidgetList{
              keyed<FilledButton>(Key("a"), "A", ButtonOptions{.onPressed = s.press("a")}),
              keyed<IconButton>(Key("b"), "add", IconButtonOptions{.onPressed = s.press("b")}),
          });
        },
        theme);
    // Nothing is focused yet, so there must be no ring; this also shows that the search does not
    // mistake the button's own decoration for one.
    EXPECT_FALSE(k.ring("a"));
    pressKey(k.tester, LogicalKey::tab);
    // The ring is looked up in the render tree, so a frame has to be pumped after the focus moves.
    k.tester.pump();
    std::optional<BorderSide> ring = k.ring("a");
    // Asserted, not merely expected, because the next lines read through the optional.
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->color, theme.colorScheme.primary);
    EXPECT_GE(ring->width, 2);
    EXPECT_FALSE(k.ring("b"));
    // Moving on must take the ring along: it leaves the first control and appears on the second.
    pressKey(k.tester, LogicalKey::tab);
    k.tester.pump();
    EXPECT_FALSE(k.ring("a"));
    EXPECT_TRUE(k.ring("b"));
  }
}

TEST(Keyboard, ADropdownOpensOnEnterMovesWithArrowsAndGivesFocusBack) {
  Keyboard k;
  // Empty means that no choice was reported, which lets the Escape part below tell a cancelled
  // menu from a chosen item.
  std::optional<int> picked;
  k.show([&picked](Keyboard&) {
    return column(WidgetList{keyed<DropdownButton<int>>(
        Key("dropdown"),
        DropdownOptions<int>{.items = {{1, "Jeden"}, {2, "Dwa", false}, {3, "Trzy"}, {4, "Cztery"}},
                             .value = 1,
                             .onChanged = [&picked](const int& v) { picked = v; }})});
  });
  pressKey(k.tester, LogicalKey::tab);
  ASSERT_EQ(focusedControl(k.tester), "dropdown");
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::enter));
  k.tester.pumpAndSettle();
  EXPECT_EQ(focusedControl(k.tester), "Jeden");  // the selected item
  pressKey(k.tester, LogicalKey::arrowDown);
  EXPECT_EQ(focusedControl(k.tester), "Trzy");  // past the disabled one
  // Down, up and down again from Trzy goes to Cztery, back to Trzy and to Cztery, so movement
  // works both ways between enabled items.
  pressKey(k.tester, LogicalKey::arrowDown);
  pressKey(k.tester, LogicalKey::arrowUp);
  pressKey(k.tester, LogicalKey::arrowDown);
  EXPECT_EQ(focusedControl(k.tester), "Cztery");
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::space));
  k.tester.pumpAndSettle();
  EXPECT_EQ(picked, 4);
  // Closing the menu must return the focus to its button, or the next key press would have nowhere
  // to go.
  EXPECT_EQ(focusedControl(k.tester), "dropdown");

  // Arrow down opens it too; Escape closes it without a choice.
  picked.reset();
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::arrowDown));
  k.tester.pumpAndSettle();
  // Opens at Jeden again although 4 was picked: the callback only records the choice, and the page
  // still passes 1 as the value.
  EXPECT_EQ(focusedControl(k.tester), "Jeden");
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::escape));
  k.tester.pumpAndSettle();
  EXPECT_FALSE(picked);
  EXPECT_EQ(focusedControl(k.tester), "dropdown");
}

TEST(Keyboard, ArrowsMoveBetweenSegmentsAndStopAtTheEnds) {
  Keyboard k;
  std::optional<std::size_t> tapped;
  k.show([&tapped](Keyboard&) {
    return make<Builder>([&tapped](BuildContext& c) {
      return segmentedButton(c, SegmentedCoreOptions{.labels = {"Lista", "Mapa", "Plan"},
                                                     .selected = {true, false, false},
                                                     .onTap = [&tapped](std::size_t i) { tapped = i; }});
    });
  });
  pressKey(k.tester, LogicalKey::tab);
  EXPECT_EQ(focusedControl(k.tester), "Lista");
  Strings seen;
  // Traced from Lista: left stays, right goes to Mapa, right to Plan, right stays at Plan, left
  // returns to Mapa. There is no wrapping at either end.
  for (LogicalKey key : {LogicalKey::arrowLeft, LogicalKey::arrowRight, LogicalKey::arrowRight,
                         LogicalKey::arrowRight, LogicalKey::arrowLeft}) {
    // The key counts as handled even at an end, where the focus does not move.
    EXPECT_TRUE(pressKey(k.tester, key));
    seen.push_back(focusedControl(k.tester));
  }
  EXPECT_EQ(seen, (Strings{"Lista", "Mapa", "Plan", "Plan", "Mapa"}));
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::space));
  // Index 1 is Mapa, the segment the arrows ended on, not Lista, which the page marks as selected.
  EXPECT_EQ(tapped, 1u);
}

TEST(Keyboard, AFocusedControlScrollsIntoView) {
  Keyboard k;
  auto scroll = std::make_shared<ScrollController>();
  k.show([scroll](Keyboard& s) {
    WidgetList items;
    // Twelve rows of 60 make 720, with the field below them, in a view only 200 high.
    for (int i = 0; i < 12; ++i) {
      std::string name = "b" + std::to_string(i);
      items.push_back(make<SizedBox>(
          -1, 60, keyed<FilledButton>(Key(name), name, ButtonOptions{.onPressed = s.press(name)})));
    }
    items.push_back(keyed<TextField>(Key("field"), TextFieldOptions{}));
    return make<SizedBox>(
        400, 200, make<SingleChildScrollView>(column(std::move(items)), ScrollOptions{.controller = scroll}));
  });
  // The first Tab lands on b0, so the tenth reaches b9.
  for (int i = 0; i < 10; ++i) pressKey(k.tester, LogicalKey::tab);
  k.tester.pump();
  ASSERT_EQ(focusedControl(k.tester), "b9");
  // b9 spans 540..600: the view of 200 ends at its bottom.
  EXPECT_DOUBLE_EQ(scroll->offset(), 400);
  // The last argument makes Tab go backwards. b8 spans 480..540, inside the visible 400..600, so
  // the offset must not change.
  pressKey(k.tester, LogicalKey::tab, true);
  k.tester.pump();
  EXPECT_DOUBLE_EQ(scroll->offset(), 400);  // b8 is in view already
  // From b8 the four stops are b9, b10, b11 and the field.
  for (int i = 0; i < 4; ++i) pressKey(k.tester, LogicalKey::tab);
  k.tester.pump();
  ASSERT_EQ(focusedControl(k.tester), "field");
  Rect field = k.tester.rectOf(find::byKey("field"));
  // Only the bounds are checked, since the field's height is not fixed by the page as the buttons'
  // heights are.
  EXPECT_LE(field.bottom, 200);
  EXPECT_GE(field.top, 0);
  pressKey(k.tester, LogicalKey::tab);  // wraps to the top
  k.tester.pump();
  EXPECT_DOUBLE_EQ(scroll->offset(), 0);
}

TEST(Keyboard, ADialogsButtonsTrapTabEnterPressesAndEscapeGivesFocusBack) {
  Keyboard k;
  k.show([](Keyboard& s) {
    return column(
        WidgetList{keyed<FilledButton>(Key("open"), "Otwórz", ButtonOptions{.onPressed = s.press("open")})});
  });
  pressKey(k.tester, LogicalKey::tab);
  ASSERT_EQ(focusedControl(k.tester), "open");
  // Pushed directly on the navigator while the button has the focus, so there is a control to give
  // it back to.
  auto closed = k.nav->push(dialogRoute([&k](BuildContext&) {
    return column(WidgetList{
        keyed<TextField>(Key("name"), TextFieldOptions{}),
        keyed<TextButton>(Key("cancel"), "Anuluj", ButtonOptions{.onPressed = k.press("cancel")}),
        keyed<FilledButton>(Key("save"), "Zapisz", ButtonOptions{.onPressed = k.press("save")}),
    });
  }));
  k.tester.pumpAndSettle();
  // The button of the page below is missing from the order: Tab stays within the dialog.
  EXPECT_EQ(tabOrder(k.tester), (Strings{"name", "cancel", "save"}));
  while (focusedControl(k.tester) != "save") pressKey(k.tester, LogicalKey::tab);
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::enter));
  // The callback only counts and does not pop, so the dialog is still open for Escape to close.
  EXPECT_EQ(k.pressed["save"], 1);
  EXPECT_TRUE(pressKey(k.tester, LogicalKey::escape));
  k.tester.pumpAndSettle();
  EXPECT_TRUE(closed.isReady());
  EXPECT_EQ(focusedControl(k.tester), "open");
}

}  // namespace
}  // namespace kit::ui::material
