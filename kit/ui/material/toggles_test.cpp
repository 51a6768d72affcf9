// Checkbox, switch, radio and list tiles, toggled as screen tests toggle them.
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/semantics.h"
#include "kit/ui/state.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

TEST(Toggles, CheckboxCyclesThroughMixedOnlyWhenTristate) {
  struct Case {
    const char* name;
    bool tristate;
    std::vector<std::optional<bool>> expected;
  };
  for (const Case& c : {Case{"two states", false, {true, false, true}},
                        Case{"tristate", true, {true, std::nullopt, false}}}) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::optional<bool> value = false;
    std::vector<std::optional<bool>> seen;
    auto pumpBox = [&] {
      tester.pumpWidget(make<Theme>(ThemeData::light(),
                                    keyed<CheckboxListTile>(Key("tile"), "Aktywny",
                                                            CheckboxOptions{.value = value,
                                                                            .onChanged =
                                                                                [&](std::optional<bool> v) {
                                                                                  value = v;
                                                                                  seen.push_back(v);
                                                                                },
                                                                            .tristate = c.tristate})));
    };
    pumpBox();
    for (int i = 0; i < 3; ++i) {
      tester.tap(find::text("Aktywny"));  // the whole tile toggles
      pumpBox();
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(Toggles, SwitchRadioAndDisabledTiles) {
  WidgetTester tester;
  bool on = false;
  std::optional<int> priority = 2;
  auto build = [&] {
    tester.pumpWidget(make<Theme>(
        ThemeData::light(),
        make<Column>(WidgetList{
            make<SwitchListTile>("Powiadomienia",
                                 SwitchOptions{.value = on, .onChanged = [&](bool v) { on = v; }}),
            make<RadioListTile<int>>(
                "Niski", 1,
                RadioOptions<int>{.groupValue = priority, .onChanged = [&](const int& v) { priority = v; }}),
            make<RadioListTile<int>>(
                "Wysoki", 3,
                RadioOptions<int>{.groupValue = priority, .onChanged = [&](const int& v) { priority = v; }}),
            keyed<SwitchListTile>(Key("off"), "Zablokowany", SwitchOptions{.value = true}),
            keyed<Checkbox>(Key("cb"), CheckboxOptions{.value = true}),
        })));
  };
  build();
  tester.tap(find::text("Powiadomienia"));
  build();
  EXPECT_TRUE(on);
  tester.tap(find::byPredicate("the first switch", [](const Element& e) {
    auto* sw = dynamic_cast<const Switch*>(&e.widget());
    return sw && sw->options.onChanged;
  }));  // the control itself toggles too
  build();
  EXPECT_FALSE(on);
  tester.tap(find::text("Wysoki"));
  build();
  EXPECT_EQ(priority, 3);
  std::vector<Element*> radios = tester.findAll(find::byType<Radio<int>>());
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_FALSE(static_cast<const Radio<int>&>(radios[0]->widget()).selected());
  EXPECT_TRUE(static_cast<const Radio<int>&>(radios[1]->widget()).selected());
  EXPECT_FALSE(tester.isEnabled(find::byKey("off")));
  EXPECT_FALSE(tester.isEnabled(find::byKey("cb")));
}

TEST(Toggles, ListTileTapsAndShowsItsTexts) {
  WidgetTester tester;
  int taps = 0;
  tester.pumpWidget(make<Theme>(ThemeData::light(),
                                make<ListTile>(ListTileOptions{
                                    .title = "Anna Nowak", .subtitle = "Kraków", .onTap = [&] { ++taps; }})));
  EXPECT_TRUE(tester.exists(find::text("Kraków")));
  tester.tap(find::text("Kraków"));
  EXPECT_EQ(taps, 1);
}

TEST(Toggles, AThreeLineTileTakesASubtitleWidgetAndItsOwnPadding) {
  struct Case {
    const char* name;
    ListTileOptions options;
    double minHeight;
    double inset;
  };
  const std::vector<Case> cases = {
      {"default", {.title = "Urządzenia", .subtitle = "Dostępny"}, 56, 16},
      {"three lines without padding",
       {.title = "Urządzenia",
        .subtitleWidget = make<Column>(WidgetList{make<Text>("Dostępny"), make<Text>("Wymaga: brak")}),
        .contentPadding = EdgeInsets{},
        .isThreeLine = true},
       88,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    tester.pumpWidget(make<Theme>(
        ThemeData::light(),
        make<Align>(make<SizedBox>(300, -1, keyed<ListTile>(Key("tile"), c.options)), Alignment::topLeft())));
    EXPECT_TRUE(tester.exists(find::text("Dostępny")));
    Rect tile = tester.rectOf(find::byKey("tile"));
    EXPECT_GE(tile.height(), c.minHeight - 0.5);
    EXPECT_NEAR(tester.rectOf(find::text("Urządzenia")).left - tile.left, c.inset, 0.5);
  }
}

}  // namespace
}  // namespace kit::ui::material
