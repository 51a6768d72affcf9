// The data table's rows and the state of their cells: a keyed row keeps its cells' state (a text field's
// text, selection and focus, its checkbox cell) when rows are reordered, inserted, removed or filtered;
// rows without keys keep the state at its position.
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// People with a note field on each row; the rows are given by name, keyed by it when `keyedRows`.
struct NotesTable {
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {900, 700}}};
  std::vector<std::string> names;
  bool keyedRows = true;

  void show() {
    tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
      DataTableOptions o{.columns = {{.label = "Osoba"}, {.label = "Notatka"}}};
      for (const std::string& name : names) {
        o.rows.push_back(DataRow{.cells = {make<Text>(name), make<SizedBox>(240, 40, make<TextField>())},
                                 .onSelectChanged = [](bool) {},
                                 .key = keyedRows ? Key(name) : Key()});
      }
      return make<Align>(make<DataTable>(std::move(o)), Alignment::topLeft(), 1.0, 1.0);
    }}));
    tester.pumpAndSettle();
  }

  // The element of type W on the row showing `name` (the one whose box spans the name's middle line).
  template <class W>
  Element* onRow(const std::string& name) {
    const double line = tester.rectOf(find::text(name)).center().dy;
    Element* found = nullptr;
    for (Element* e : tester.findAll(find::byType<W>())) {
      const RenderBox* box = e->findRenderBox();
      if (box && box->hasSize() && box->globalRect().top < line && line < box->globalRect().bottom) {
        EXPECT_EQ(found, nullptr) << "two of a kind on the row of " << name;
        found = e;
      }
    }
    EXPECT_NE(found, nullptr) << "nothing on the row of " << name;
    return found;
  }
  static Finder exactly(Element* e) {
    return find::byPredicate("that element", [e](const Element& x) { return &x == e; });
  }
  const EditableText& field(const std::string& name) {
    return static_cast<const EditableText&>(onRow<EditableText>(name)->widget());
  }
};

TEST(DataTableRows, CellStateFollowsAKeyedRowAndStaysInPlaceWithoutKeys) {
  struct Case {
    const char* name;
    bool keyed;
    std::vector<std::string> after;  // the rows shown after the change (before: Anna, Bartek, Celina)
    std::string holder;              // the row whose cells hold Bartek's state afterwards; "": none
  };
  const std::vector<Case> cases{
      {"reordered, keyed", true, {"Celina", "Anna", "Bartek"}, "Bartek"},
      {"reordered, no keys", false, {"Celina", "Anna", "Bartek"}, "Anna"},
      {"inserted above, keyed", true, {"Dorota", "Anna", "Bartek", "Celina"}, "Bartek"},
      {"inserted above, no keys", false, {"Dorota", "Anna", "Bartek", "Celina"}, "Anna"},
      {"removed above, keyed", true, {"Bartek", "Celina"}, "Bartek"},
      {"removed above, no keys", false, {"Bartek", "Celina"}, "Celina"},
      {"filtered out, keyed", true, {"Anna", "Celina"}, ""},
      {"filtered out, no keys", false, {"Anna", "Celina"}, "Celina"},
      {"filtered down to it, keyed", true, {"Bartek"}, "Bartek"},
      {"filtered down to it, no keys", false, {"Bartek"}, ""},
  };
  const TextEditingValue edited{"pilne", 1, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotesTable table;
    table.keyedRows = c.keyed;
    table.names = {"Anna", "Bartek", "Celina"};
    table.show();
    Element* note = table.onRow<EditableText>("Bartek");
    Element* checkbox = table.onRow<Checkbox>("Bartek");
    ASSERT_TRUE(note && checkbox);
    ASSERT_TRUE(table.tester.tap(NotesTable::exactly(note)));
    ASSERT_TRUE(table.tester.enterText(NotesTable::exactly(note), "pilne"));
    table.field("Bartek").controller->setValue(edited);
    table.tester.pumpAndSettle();
    ASSERT_TRUE(table.field("Bartek").options.focused);

    table.names = c.after;
    table.show();
    for (const std::string& name : c.after) {
      SCOPED_TRACE(name);
      const EditableText& field = table.field(name);
      const bool holds = name == c.holder;
      const TextEditingValue shown = field.controller->value();
      const TextEditingValue expected = holds ? edited : TextEditingValue{};
      EXPECT_EQ(shown.text, expected.text);
      EXPECT_EQ(shown.selectionBase, expected.selectionBase);
      EXPECT_EQ(shown.selectionExtent, expected.selectionExtent);
      EXPECT_EQ(field.options.focused, holds);
      EXPECT_EQ(table.onRow<Checkbox>(name) == checkbox, holds);
    }
    EXPECT_EQ(table.tester.exists(find::text("pilne")), !c.holder.empty());
  }
}

TEST(DataTableRows, KeyedRowsLayOutAsBefore) {
  // The same rows with and without keys: the same places for every name and field.
  NotesTable keyedTable;
  NotesTable plainTable;
  plainTable.keyedRows = false;
  for (NotesTable* t : {&keyedTable, &plainTable}) {
    t->names = {"Anna", "Bartek", "Celina"};
    t->show();
  }
  for (const char* name : {"Osoba", "Notatka", "Anna", "Bartek", "Celina"}) {
    SCOPED_TRACE(name);
    const Rect a = keyedTable.tester.rectOf(find::text(name));
    const Rect b = plainTable.tester.rectOf(find::text(name));
    EXPECT_EQ(a.topLeft(), b.topLeft());
    EXPECT_EQ(a.size(), b.size());
  }
  EXPECT_EQ(
      keyedTable.tester.rectOf(find::text("Celina")).top - keyedTable.tester.rectOf(find::text("Bartek")).top,
      53);  // a row and its line
}

}  // namespace
}  // namespace kit::ui::material
