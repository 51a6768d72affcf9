// Focus scopes of routes: Tab stays in the top route (a dialog traps it), focus comes back to what had it
// when the route above pops, nested navigators share their page's traversal.
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/material/text_field.h"

namespace kit::ui::material {
namespace {

// Checks where keyboard focus goes as routes come and go, using small pages of text fields whose
// focus nodes carry names. fields() builds such a page, and App puts it in a running MaterialApp
// and reports the focused node by its name. The tests push routes through App::nav, press keys,
// and compare the names seen with an expected sequence. Frames must be pumped after a push or pop
// before focus is read, since routes change during frames.
WidgetPtr fields(std::vector<std::shared_ptr<FocusNode>> nodes) {
  WidgetList children;
  for (const auto& n : nodes)
    children.push_back(keyed<TextField>(Key(n->debugLabel()), TextFieldOptions{.focusNode = n}));
  return make<SizedBox>(300, -1,
                        make<Column>(std::move(children), FlexOptions{.mainAxisSize = MainAxisSize::min}));
}

// The constructor already pumps the app, so nav is set and the page is built when a test gets the
// object. Nodes that a custom home uses must therefore exist before the App is made.
struct App {
  WidgetTester tester;
  NavigatorState* nav = nullptr;
  std::shared_ptr<FocusNode> a = std::make_shared<FocusNode>("a"), b = std::make_shared<FocusNode>("b");
  // Without a home, the page has the two fields a and b in that order.
  explicit App(std::function<WidgetPtr(App&)> home = nullptr) {
    tester.pumpWidget(
        make<MaterialApp>(MaterialAppOptions{.home = [this, home](BuildContext& c) -> WidgetPtr {
          nav = &Navigator::of(c);
          return make<Align>(home ? home(*this) : fields({a, b}), Alignment::topLeft());
        }}));
  }
  // Gives "none" both when there is no focus manager and when nothing has focus, so the tests can
  // compare plain strings.
  std::string focused() {
    FocusManager* m = FocusManager::find(*tester.root().rootElement());
    return m && m->primaryFocus() ? m->primaryFocus()->debugLabel() : "none";
  }
};

TEST(FocusScopes, ADialogTrapsTabAndFocusComesBackWhenItPops) {
  App app;
  app.tester.tap(find::byKey("b"));
  EXPECT_EQ(app.focused(), "b");

  auto d1 = std::make_shared<FocusNode>("d1"), d2 = std::make_shared<FocusNode>("d2");
  auto closed = app.nav->push(dialogRoute([&](BuildContext&) { return fields({d1, d2}); }));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.focused(), "none");  // the page below lost focus with its route

  std::vector<std::string> seen;
  // Three Tabs and one Shift+Tab: d1, d2, round to d1 again, then backwards past the start to d2.
  // A leak to the page below would show up as a or b.
  for (bool shift : {false, false, false, true}) {
    EXPECT_TRUE(pressKey(app.tester, LogicalKey::tab, shift));
    seen.push_back(app.focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"d1", "d2", "d1", "d2"}));

  EXPECT_TRUE(pressKey(app.tester, LogicalKey::escape));
  app.tester.pumpAndSettle();
  // The future from push() completes when Escape closes the dialog, which proves that the route
  // was popped.
  EXPECT_TRUE(closed.isReady());
  EXPECT_EQ(app.focused(), "b");
  // From b, the last field, Tab goes round to a: the page's own traversal works again and the
  // dialog's fields are out of it.
  EXPECT_TRUE(pressKey(app.tester, LogicalKey::tab));
  EXPECT_EQ(app.focused(), "a");
}

TEST(FocusScopes, APageAbovePopsBackToTheFieldThatHadFocus) {
  App app;
  app.a->requestFocus();
  auto p1 = std::make_shared<FocusNode>("p1");
  app.nav->push(pageRoute([&](BuildContext&) { return make<Align>(fields({p1}), Alignment::topLeft()); }));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(pressKey(app.tester, LogicalKey::tab));
  EXPECT_EQ(app.focused(), "p1");
  EXPECT_TRUE(pressKey(app.tester, LogicalKey::tab));
  EXPECT_EQ(app.focused(), "p1");  // the only field of the top route

  EXPECT_TRUE(pageBack(app.tester));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.focused(), "a");

  // An explicit unfocus is not undone by a later pop.
  app.a->unfocus();
  app.nav->push(pageRoute([&](BuildContext&) { return make<Align>(fields({p1}), Alignment::topLeft()); }));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(pageBack(app.tester));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.focused(), "none");
}

TEST(FocusScopes, ANestedNavigatorsPageSharesTheOuterPagesTraversal) {
  auto inner = std::make_shared<FocusNode>("inner");
  App app([&](App& a) -> WidgetPtr {
    return make<Column>(
        WidgetList{fields({a.a}),
                   make<SizedBox>(300, 200, make<Navigator>(NavigatorOptions{.home = [inner](BuildContext&) {
                                    return fields({inner});
                                  }}))});
  });
  // Starts in the outer page, so the first Tab has to cross into the nested navigator and the
  // second has to come out again.
  app.a->requestFocus();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    pressKey(app.tester, LogicalKey::tab);
    seen.push_back(app.focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"inner", "a", "inner"}));
}

TEST(Focus, TraversalOrderGoesFirstThenTreeOrder) {
  auto c = std::make_shared<FocusNode>("c");
  App app([&](App& self) { return fields({self.a, self.b, c}); });
  // In the tree the fields stand as a, b, c. With c at 1, a at 2 and b without an order, Tab
  // visits c, a, b.
  c->traversalOrder = 1;
  app.a->traversalOrder = 2;
  std::vector<std::string> seen;
  // The fourth Tab shows the wrap from b back to c.
  for (int i = 0; i < 4; ++i) {
    pressKey(app.tester, LogicalKey::tab);
    seen.push_back(app.focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "a", "b", "c"}));
  // Backwards from c, the first in order, leads round to b, the last.
  pressKey(app.tester, LogicalKey::tab, true);
  EXPECT_EQ(app.focused(), "b");
}

TEST(Focus, RequestFocusAfterFrameWaitsForTheFrameAndSkipsAGoneNode) {
  App app;
  auto d = std::make_shared<FocusNode>("d");
  bool asked = false;
  app.nav->push(dialogRoute([&](BuildContext& context) {
    // A route's builder can run more than once; the flag keeps the request to the first run.
    if (!asked) {
      asked = true;
      requestFocusAfterFrame(context, d);
      // Still inside the build, so the request must not have taken effect yet; the field for d has
      // not even been returned.
      EXPECT_FALSE(d->hasFocus());
    }
    return fields({d});
  }));
  app.tester.pump();
  EXPECT_EQ(app.focused(), "d");

  // The node is gone before the frame: nothing happens.
  auto gone = std::make_shared<FocusNode>("gone");
  requestFocusAfterFrame(*app.tester.root().rootElement(), gone);
  // Drops the test's hold on the node between the request and the frame that would carry it out.
  gone.reset();
  app.tester.pump();
  // Focus stays where it was, so a request for a vanished node does not clear it either.
  EXPECT_EQ(app.focused(), "d");
}

}  // namespace
}  // namespace kit::ui::material
