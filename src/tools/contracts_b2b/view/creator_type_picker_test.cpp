// The type picker's state: empty choices at first, a category emptying the subcategory, a subcategory
// collapsing the filters, and every choice (the typed search too) surviving a rebuild with new options.
#include "src/tools/contracts_b2b/view/creator_type_picker.h"

#include <gtest/gtest.h>

#include "kit/ui/material/app.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
namespace find = kit::ui::find;

// Runs the picker in a widget tester over two types, civil/mandate and business/sale, and checks
// its state after calls, taps and typing. show() pumps the app with options built from `selected`,
// so changing that field and calling show() again is a rebuild of the same tree with new options.
// The text functions return their keys, which lets the finders search for "filterTypes" as visible
// text.
struct TypePickerWorld {
  CreatorTypePicker::Options options() {
    return CreatorTypePicker::Options{
        .types = {Json{{"typeId", "a"},
                       {"category", "civil"},
                       {"subcategoryId", "mandate"},
                       {"status", "available"}},
                  Json{{"typeId", "b"},
                       {"category", "business"},
                       {"subcategoryId", "sale"},
                       {"status", "available"}}},
        .categories = {Json{{"categoryId", "civil"}}, Json{{"categoryId", "business"}}},
        .subcategories = {Json{{"categoryId", "civil"}, {"subcategoryId", "mandate"}},
                          Json{{"categoryId", "business"}, {"subcategoryId", "sale"}}},
        .t = [](std::string_view key) { return std::string(key); },
        .label = [](std::string_view, std::string_view id) { return std::string(id); },
        .typeName = [](const Json& type) { return "Umowa " + std::string(type["typeId"].asString()); },
        .selectedTypeId = selected};
  }
  // The options are copied into the closure, because the home builder can run again after this
  // method has returned.
  void show() {
    const CreatorTypePicker::Options shown = options();
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [shown](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<CreatorTypePicker>(shown);
        }}));
    tester.pumpAndSettle();
  }
  // Goes from the widget type to its element and from there to the live state. It throws when no
  // picker is shown, so a test never works on a missing one.
  CreatorTypePickerState& state() {
    for (kit::ui::Element* element : tester.findAll(find::byType<CreatorTypePicker>())) {
      if (auto* stateful = dynamic_cast<kit::ui::StatefulElement*>(element))
        return dynamic_cast<CreatorTypePickerState&>(stateful->state());
    }
    throw std::runtime_error("no picker");
  }
  // Reads the text from the controller of the shown field, not from query(), so the two can be
  // checked apart. "?" differs from the expected text and makes a missing field fail the
  // comparison.
  std::string searchText() {
    for (kit::ui::Element* element : tester.findAll(find::byKey(kit::ui::Key("creator-type-search"))))
      if (const auto* field = dynamic_cast<const kit::ui::material::TextField*>(&element->widget()))
        return field->options.controller->text();
    return "?";
  }

  kit::ui::WidgetTester tester{kit::ui::WidgetTester::Options{.surfaceSize = {800, 900}}};
  std::optional<std::string> selected;
};

TEST(CreatorTypePicker, ItsChoicesAndTheirLifecycle) {
  TypePickerWorld world;
  world.show();
  // Kept as a pointer so that its address can be compared after the rebuild.
  CreatorTypePickerState* state = &world.state();
  EXPECT_EQ(state->query(), "");
  EXPECT_EQ(state->category(), "");
  EXPECT_EQ(state->subcategory(), "");
  EXPECT_FALSE(state->filtersExpanded());

  state->setCategory("civil");
  state->setSubcategory("mandate");
  world.tester.pumpAndSettle();
  EXPECT_EQ(state->subcategory(), "mandate");
  // Another category empties the subcategory; opened filters close when a subcategory is chosen.
  state->setCategory("business");
  world.tester.pumpAndSettle();
  EXPECT_EQ(state->subcategory(), "");
  // Opens the tile first; on a closed one the collapse checked below would prove nothing.
  world.tester.tap(find::text("filterTypes"));
  world.tester.pumpAndSettle();
  ASSERT_TRUE(state->filtersExpanded());
  state->setSubcategory("sale");
  world.tester.pumpAndSettle();
  EXPECT_FALSE(state->filtersExpanded());

  // A rebuild with new options (another chosen type) keeps the state and its choices.
  world.tester.enterText(find::byKey(kit::ui::Key("creator-type-search")), "umowa");
  world.tester.pumpAndSettle();
  // The typed text has come through the field's onChanged into setQuery, which the test doesn't
  // call itself.
  EXPECT_EQ(state->query(), "umowa");
  // Opened again because closed is also the initial value: a state made anew would pass a check
  // for closed filters.
  world.tester.tap(find::text("filterTypes"));
  world.tester.pumpAndSettle();
  world.selected = "b";
  world.show();
  // The same address means that the state was kept and not replaced by a new one holding equal
  // values.
  EXPECT_EQ(&world.state(), state);
  EXPECT_EQ(state->category(), "business");
  EXPECT_EQ(state->subcategory(), "sale");
  EXPECT_EQ(state->query(), "umowa");
  EXPECT_TRUE(state->filtersExpanded()) << "the filters survive";
  EXPECT_EQ(world.searchText(), "umowa");
  EXPECT_TRUE(world.tester.takeErrors().empty());
}

}  // namespace
}  // namespace talvaris::contracts_b2b
