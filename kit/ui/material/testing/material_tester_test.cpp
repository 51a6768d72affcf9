// The material test actions: dropdown items picked by text or value and the loud failures, pageBack.
#include "kit/ui/material/testing/material_tester.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// Runs the dropdown pickers and pageBack against whole MaterialApp trees pumped into a
// WidgetTester. `app` calls its body from inside a Builder, so the widgets are made during the
// build from the current values of the captured variables, and `numbered` supplies the items.
// Callbacks write to locals of the test, which the expectations then read. Where a picker or
// pageBack should fail, EXPECT_NONFATAL_FAILURE catches the reported failure and matches its text.
WidgetPtr app(std::function<WidgetPtr()> body) {
  return make<MaterialApp>(MaterialAppOptions{.home = [body](BuildContext&) -> WidgetPtr {
    return make<Align>(make<Builder>([body](BuildContext&) { return body(); }), Alignment::topLeft(), 1.0,
                       1.0);
  }});
}

// The value of an item equals the number in its label, and item 3 is disabled: numbered(4) gives 1
// to 4 with "Pozycja 3" not selectable.
std::vector<DropdownMenuItem<int>> numbered(int n) {
  std::vector<DropdownMenuItem<int>> items;
  for (int i = 1; i <= n; ++i) items.push_back({i, "Pozycja " + std::to_string(i), i != 3});
  return items;
}

TEST(SelectDropdownItem, PicksByTextOrValueScrollingTheMenu) {
  WidgetTester tester({.surfaceSize = {600, 400}});
  std::optional<int> value;
  std::optional<int> saved;
  auto form = std::make_shared<FormController>();
  // The form field's onChanged does nothing but has to be set, as a dropdown without one counts as
  // disabled.
  auto page = [&] {
    return app([&] {
      return make<Form>(
          make<Column>(WidgetList{
              keyed<DropdownButton<int>>(
                  Key("plain"),
                  DropdownOptions<int>{
                      .items = numbered(30), .value = value, .onChanged = [&](const int& v) { value = v; }}),
              keyed<DropdownButtonFormField<int>>(
                  Key("field"),
                  DropdownFormFieldOptions<int>{
                      .dropdown = {.items = numbered(4), .onChanged = [](const int&) {}},
                      .onSaved = [&](const std::optional<int>& v) { saved = v; }})}),
          FormOptions{.controller = form});
    });
  };
  tester.pumpWidget(page());
  // Far down a menu that shows only a few items at once.
  EXPECT_TRUE(selectDropdownItem(tester, find::byKey("plain"), "Pozycja 25"));
  EXPECT_EQ(value, 25);
  // The pick must also have closed the menu; one left open would be in the way of the next
  // selection.
  EXPECT_FALSE(tester.exists(find::byType<DropdownMenu>()));

  // A form field by value; the form saves what was picked.
  EXPECT_TRUE(selectDropdownValue(tester, find::byKey("field"), 4));
  // The pick alone leaves `saved` unset; onSaved fills it when the form saves.
  form->save();
  EXPECT_EQ(saved, 4);

  // By value, the dropdown found from the text it shows.
  tester.pumpWidget(page());
  // Pumping the page again hands the stored 25 to the first dropdown, which then shows that text.
  // The second has four items, so the text matches once, and the picker climbs from it to the
  // dropdown.
  EXPECT_TRUE(selectDropdownValue(tester, find::text("Pozycja 25"), 2));
  EXPECT_EQ(value, 2);
}

TEST(SelectDropdownItem, FailsLoudlyWhenItCannotPick) {
  // `enabled` decides whether the dropdown gets an onChanged, `finderKey` what the picker is aimed
  // at, and `failure` is a part of the expected message.
  struct Case {
    const char* name;
    bool enabled;
    std::string item;
    const char* finderKey;
    const char* failure;
  };
  // The expected list of the absent item stops after two labels because a substring is enough; the
  // message goes on with the other two. The disabled dropdown is asked for an item that could be
  // picked, so the missing onChanged is the sole cause.
  std::vector<Case> cases{
      {"disabled dropdown", false, "Pozycja 1", "plain", "the dropdown is disabled"},
      {"absent item", true, "Pozycja 9", "plain", "no such item (items: 'Pozycja 1', 'Pozycja 2'"},
      {"disabled item", true, "Pozycja 3", "plain", "the item is disabled"},
      {"no dropdown", true, "Pozycja 1", "label", "holds no dropdown"},
      {"nothing found", true, "Pozycja 1", "missing", "no widget matches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    int changes = 0;
    tester.pumpWidget(app([&] {
      DropdownOptions<int> o{.items = numbered(4)};
      if (c.enabled) o.onChanged = [&](const int&) { ++changes; };
      // The text is a sibling of the dropdown. The search goes down from the target and up through
      // its ancestors but not into their other children, so it finds no dropdown.
      return make<Column>(WidgetList{keyed<Text>(Key("label"), "Pozycja"),
                                     keyed<DropdownButton<int>>(Key("plain"), std::move(o))});
    }));
    // Requires exactly one non-fatal failure containing the text, so a picker that reported twice
    // would fail here too.
    EXPECT_NONFATAL_FAILURE(selectDropdownItem(tester, find::byKey(c.finderKey), c.item), c.failure);
    EXPECT_EQ(changes, 0);
    // These cases are all turned down before the picker taps anything, so no menu may have opened.
    EXPECT_FALSE(tester.exists(find::byType<DropdownMenu>()));
  }
  WidgetTester tester;
  tester.pumpWidget(app([] {
    return keyed<DropdownButton<int>>(
        Key("plain"), DropdownOptions<int>{.items = numbered(2), .onChanged = [](const int&) {}});
  }));
  // The items hold ints, so a std::string matches none of them; the wrong type has to end as a
  // reported failure and not as an exception.
  EXPECT_NONFATAL_FAILURE(selectDropdownValue(tester, find::byKey("plain"), std::string("1")),
                          "no such item");
}

TEST(PageBack, PopsTheTopPageAndFailsWithNothingToGoBackFrom) {
  WidgetTester tester;
  NavigatorState* nav = nullptr;
  tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [&](BuildContext& c) -> WidgetPtr {
    nav = &Navigator::of(c);
    return make<Text>("Start");
  }}));
  // `result` becomes ready when the page is popped.
  auto result = nav->push(pageRoute([](BuildContext&) { return make<Text>("Szczegóły"); }));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::text("Szczegóły")));

  EXPECT_TRUE(pageBack(tester));
  // Settles first, so that a page still on its way out isn't taken for one that stayed.
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.exists(find::text("Szczegóły")));
  // An assertion that ends the test, since the next line reads the value and needs it to be there.
  // Going back carries no result, so that value is empty.
  ASSERT_TRUE(result.isReady());
  EXPECT_FALSE(result.value().has_value());

  EXPECT_NONFATAL_FAILURE(pageBack(tester), "no navigator can go back");
}

}  // namespace
}  // namespace kit::ui::material
