// Finders (key, text, type, icon, semantics id, descendant and ancestor), reading texts, and text input
// that comes from a host view.
#include "kit/ui/testing/finders.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/ui/editable_text.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/semantics.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

// Each row holds two icons, one directly and one inside Semantics, and a single Text. The counts
// and texts expected below depend on this shape.
WidgetPtr customerRow(const std::string& id, const std::string& name) {
  return keyed<Row>("row-" + id, WidgetList{make<Icon>("person"), make<Text>(name),
                                            make<Semantics>(SemanticsProperties{.identifier = "open-" + id},
                                                            make<Icon>("chevron_right"))});
}

// Each finder runs against the same two rows, so a count of 2 means one match per row, except in
// the scoped Icon case, where both icons belong to row-1.
TEST(Finders, FindByKeyTextTypeIconSemanticsAndScope) {
  WidgetTester tester;
  tester.pumpWidget(
      make<Column>(WidgetList{customerRow("1", "Anna Nowak"), customerRow("2", "Jan Kowalski")}));
  struct Case {
    std::string name;
    Finder finder;
    std::size_t count;
  };
  std::vector<Case> cases = {
      {"key", find::byKey("row-2"), 1},
      {"exact text", find::text("Anna Nowak"), 1},
      {"exact text does not match a part", find::text("Anna"), 0},
      {"text containing", find::textContaining("Kowal"), 1},
      {"type", find::byType<Row>(), 2},
      {"icon", find::icon("person"), 2},
      {"semantics id", find::semanticsId("open-2"), 1},
      {"descendant", find::descendant(find::byKey("row-1"), find::byType<Icon>()), 2},
      {"descendant excludes other rows", find::descendant(find::byKey("row-1"), find::text("Jan Kowalski")),
       0},
      {"ancestor", find::ancestor(find::text("Jan Kowalski"), find::byType<Row>()), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tester.count(c.finder), c.count);
  }
  // Checks that textOf gathers text from below the match: the Row has none itself, and its icons
  // add nothing to the result.
  EXPECT_EQ(tester.textOf(find::byKey("row-1")), "Anna Nowak");
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"Anna Nowak", "Jan Kowalski"}));
  // element() needs exactly one match, so this also shows that the ancestor search stops at the
  // row around the text and leaves out its sibling.
  EXPECT_EQ(tester.element(find::ancestor(find::text("Jan Kowalski"), find::byType<Row>()))->widget().key(),
            Key("row-2"));
}

TEST(HostInput, TextEditedInAHostViewReachesTheController) {
  WidgetTester tester;
  auto controller = std::make_shared<TextEditingController>();
  std::vector<std::string> changes;
  tester.pumpWidget(make<EditableText>(
      controller, EditableTextOptions{.onChanged = [&](const std::string& t) { changes.push_back(t); }}));
  // Zero stands for "no view found"; the ASSERT below stops the test before that id is used.
  HostViewId view = 0;
  for (const auto& [id, v] : tester.host().views()) {
    if (v.kind == "RenderEditableText") view = id;
  }
  ASSERT_NE(view, 0u);
  // Sends the edit from the host side, so it has to pass through the root to the controller. The
  // text and both positions must arrive unchanged, and onChanged must fire once.
  EXPECT_TRUE(tester.root().hostTextInput(view, {"Gdańsk", 3, 3}));
  EXPECT_EQ(controller->value(), (TextEditingValue{"Gdańsk", 3, 3}));
  EXPECT_EQ(changes, (std::vector<std::string>{"Gdańsk"}));

  // A controller change reaches the view as one update.
  tester.host().resetCounts();
  // The counts were reset just before, so mounting and the earlier host edit do not add to the one
  // update expected.
  controller->setText("Sopot");
  tester.pump();
  EXPECT_EQ(tester.host().counts().updated, 1u);
  EXPECT_EQ(tester.count(find::text("Sopot")), 1u);
}

TEST(HostInput, EnterInAHostViewSubmitsOnlyAnInputThatTakesInput) {
  struct Case {
    const char* name;
    bool enabled;
    bool expected;
  };
  // A new tester per case keeps the views and the submitted list apart, and its destructor reports
  // UI errors under that case's trace.
  for (const Case& c : {Case{"enabled", true, true}, Case{"disabled", false, false}}) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::vector<std::string> submitted;
    tester.pumpWidget(make<EditableText>(
        std::make_shared<TextEditingController>("Gdynia"),
        EditableTextOptions{.onSubmitted = [&](const std::string& t) { submitted.push_back(t); },
                            .enabled = c.enabled}));
    HostViewId view = 0;
    for (const auto& [id, v] : tester.host().views()) {
      if (v.kind == "RenderEditableText") view = id;
    }
    ASSERT_NE(view, 0u);
    // The return value and the callback are checked separately: a disabled input must refuse the
    // submit and also leave onSubmitted uncalled.
    EXPECT_EQ(tester.root().hostTextSubmit(view), c.expected);
    EXPECT_EQ(submitted.size(), c.expected ? 1u : 0u);
  }
}

TEST(WidgetTesterScrolling, ScrollsALazyListUntilTheTargetIsVisible) {
  WidgetTester tester;
  auto scroll = std::make_shared<ScrollController>();
  tester.pumpWidget(make<ListView>(
      500, [](BuildContext&, int i) -> WidgetPtr { return make<Text>("Zlecenie " + std::to_string(i)); },
      ListViewOptions{.itemExtent = 40, .controller = scroll}));
  // Row 120 starts at 120 * 40 = 4800, far below the 600 high surface, so the lazy list has not
  // built it yet.
  EXPECT_FALSE(tester.exists(find::text("Zlecenie 120")));
  // With the viewport filling the surface, the row's centre is at 4820. Offset 4200 shows up to
  // 4800 and misses it; the next step, 4500, shows up to 5100 and succeeds.
  EXPECT_TRUE(tester.scrollUntilVisible(find::text("Zlecenie 120"), 300));
  EXPECT_TRUE(tester.tap(find::text("Zlecenie 120")));
  // Indices end at 499, so this text never appears and scrolling runs until the offset stops
  // changing. The macro expects that failure and keeps it from failing this test.
  EXPECT_NONFATAL_FAILURE(tester.scrollUntilVisible(find::text("Zlecenie 9999"), 5000), "end of the content");
}

}  // namespace
}  // namespace kit::ui
