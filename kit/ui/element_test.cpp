// Elements and State: reconciliation by type and key, lifecycle, inherited dependencies, dirty rebuilds,
// errors in builds.
#include "kit/ui/element.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/ui/builder.h"
#include "kit/ui/error_widget.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/media_query.h"
#include "kit/ui/state.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui {
namespace {

// Pumps small widget trees through a WidgetTester, taps or replaces them, and checks what
// survived. Evidence comes from the texts on screen, from a journal that the States write in their
// lifecycle hooks, and from build counts kept per probe. Both logs are globals: the fixture
// empties the journal before each test, while the test that uses the build counts clears them
// itself. A tap changes State at once, but the new text is looked for only after the next pump.
// Errors raised by the framework are collected with takeErrors().
std::vector<std::string> journal;

// Shows "<label>:<count>"; the count lives in the State, so it survives only while the element does.
class Counter final : public StatefulWidget {
 public:
  explicit Counter(std::string label) : label(std::move(label)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string label;
};

// Each hook writes the label it sees at that moment, so the journal shows both the order of calls
// and which widget the State held. In didUpdateWidget, widget() is already the new one.
class CounterState final : public State<Counter> {
 public:
  int count = 0;
  void initState() override { journal.push_back("init " + widget().label); }
  void didUpdateWidget(const Counter& old) override {
    journal.push_back("update " + old.label + "->" + widget().label);
  }
  void deactivate() override { journal.push_back("deactivate " + widget().label); }
  void dispose() override { journal.push_back("dispose " + widget().label); }
  WidgetPtr build(BuildContext&) override {
    GestureDetector::Callbacks cb;
    cb.onTap = [this] { setState([&] { ++count; }); };
    return make<GestureDetector>(cb, make<Text>(widget().label + ":" + std::to_string(count)));
  }
};

std::unique_ptr<StateBase> Counter::createState() const {
  return std::make_unique<CounterState>();
}

WidgetPtr column(WidgetList children) {
  return make<Column>(std::move(children));
}

// Every test gets a new fixture and so a new tester.
class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  WidgetTester tester;
};

// Wraps a child in a Counter-like ancestor whose State a descendant finds by type.
class Outer final : public StatefulWidget {
 public:
  explicit Outer(WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
};

class OuterState final : public State<Outer> {
 public:
  // Passes on the widget it was given, so the element below Outer belongs to that child and has
  // OuterState above it.
  WidgetPtr build(BuildContext&) override { return widget().child; }
};

std::unique_ptr<StateBase> Outer::createState() const {
  return std::make_unique<OuterState>();
}

TEST_F(ElementTest, FindsTheNearestAncestorStateOfAType) {
  OuterState* found = nullptr;
  CounterState* notAnAncestor = nullptr;
  // Shows that the builder ran. Without it, the null check on notAnAncestor would also pass if the
  // lookup had never happened.
  bool looked = false;
  tester.pumpWidget(make<Outer>(column({make<Counter>("sibling"), make<Builder>([&](BuildContext& context) {
                                          found = context.findAncestorStateOfType<OuterState>();
                                          notAnAncestor = context.findAncestorStateOfType<CounterState>();
                                          looked = true;
                                          return make<Text>("inner");
                                        })})));
  ASSERT_TRUE(looked);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(notAnAncestor, nullptr) << "a sibling's State is not an ancestor";
}

TEST_F(ElementTest, StateIsKeptAcrossRebuildsByKeyAndLostOnKeyChange) {
  tester.pumpWidget(column({keyed<Counter>("a", "A")}));
  // Raises the count to 1, so a kept State can be told from a fresh one, which would show 0.
  tester.tap(find::text("A:0"));
  tester.pump();
  ASSERT_EQ(tester.count(find::text("A:1")), 1u);

  // Same type and key, new label: the State stays and sees the new widget.
  tester.pumpWidget(column({keyed<Counter>("a", "A2")}));
  EXPECT_EQ(tester.count(find::text("A2:1")), 1u);

  // Another key: a new element and a fresh State; the old one is deactivated, then disposed.
  journal.clear();
  tester.pumpWidget(column({keyed<Counter>("b", "B")}));
  EXPECT_EQ(tester.count(find::text("B:0")), 1u);
  // Key "b" matches no old child, so the old element is removed completely before the new one is
  // inflated; that gives this order.
  EXPECT_EQ(journal, (std::vector<std::string>{"deactivate A2", "dispose A2", "init B"}));
}

TEST_F(ElementTest, ReorderedKeyedChildrenKeepTheirState) {
  // The taps below leave X at 0, Y at 1 and Z at 2. With three different counts, any mix-up of
  // States would show in the texts.
  tester.pumpWidget(column({keyed<Counter>("x", "X"), keyed<Counter>("y", "Y"), keyed<Counter>("z", "Z")}));
  tester.tap(find::text("Y:0"));
  tester.tap(find::text("Z:0"));
  tester.pump();
  tester.tap(find::text("Z:1"));
  tester.pump();

  journal.clear();
  tester.pumpWidget(column({keyed<Counter>("z", "Z"), keyed<Counter>("x", "X"), keyed<Counter>("y", "Y")}));
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"Z:2", "X:0", "Y:1"}));
  // Updates follow the new order, as the children are reconciled from left to right. The labels
  // are equal, but the widgets are new objects, so each State is updated; no init or dispose
  // appears.
  EXPECT_EQ(journal, (std::vector<std::string>{"update Z->Z", "update X->X", "update Y->Y"}));
  // The boxes moved with their elements: Z is now on top.
  EXPECT_LT(tester.rectOf(find::text("Z:2")).top, tester.rectOf(find::text("X:0")).top);
}

TEST_F(ElementTest, UnkeyedChildrenMatchByPosition) {
  tester.pumpWidget(column({make<Counter>("P"), make<Counter>("Q")}));
  tester.tap(find::text("P:0"));
  tester.pump();
  // Swapping unkeyed children keeps the States in place: the first State now shows Q.
  tester.pumpWidget(column({make<Counter>("Q"), make<Counter>("P")}));
  // The first State keeps its count of 1 and takes the label Q; the second keeps 0 and takes P.
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"Q:1", "P:0"}));
  // Removing the first keeps the first State for the remaining child.
  journal.clear();
  tester.pumpWidget(column({make<Counter>("P")}));
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"P:1"}));
  // The P that is disposed is the second State, with count 0. The single new widget takes the
  // first old child, which showed Q with count 1, and removal comes before updating.
  EXPECT_EQ(journal, (std::vector<std::string>{"deactivate P", "dispose P", "update Q->P"}));
}

TEST_F(ElementTest, DuplicateKeysAreReportedAndBothChildrenShown) {
  // One child with the key has to exist first. In the next pump "first" claims its element,
  // "second" finds it taken, and the clash is reported before "second" gets an element of its own.
  tester.pumpWidget(column({keyed<Counter>("same", "first")}));
  tester.pumpWidget(column({keyed<Counter>("same", "first"), keyed<Counter>("same", "second")}));
  std::vector<UiError> errors = tester.takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "duplicate Key('same') among the children");
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"first:0", "second:0"}));
}

TEST_F(ElementTest, TheTesterProvidesSurfaceSizeAndLocale) {
  WidgetTester local({.surfaceSize = {1024, 700}, .locale = "pl"});
  local.pumpWidget(make<Builder>([](BuildContext& context) -> WidgetPtr {
    // The cast drops the decimals, so the width reads 1024 in the expected text.
    return make<Text>(LocaleScope::of(context) + " " +
                      std::to_string(int(MediaQuery::of(context).size.width)));
  }));
  EXPECT_EQ(local.texts(), (std::vector<std::string>{"pl 1024"}));
}

TEST_F(ElementTest, ChildrenAreDeactivatedTopDownAndDisposedBottomUp) {
  // Nested States: the parent deactivates first and is disposed last.
  class Pair final : public StatefulWidget {
   public:
    std::unique_ptr<StateBase> createState() const override {
      class S final : public State<Pair> {
        void deactivate() override { journal.push_back("deactivate pair"); }
        void dispose() override { journal.push_back("dispose pair"); }
        WidgetPtr build(BuildContext&) override { return make<Counter>("child"); }
      };
      return std::make_unique<S>();
    }
  };
  tester.pumpWidget(make<Pair>());
  journal.clear();
  // Text cannot update Pair's element, so the whole subtree is removed in two passes: deactivate
  // from the parent down, then dispose from the child up.
  tester.pumpWidget(make<Text>("gone"));
  EXPECT_EQ(journal, (std::vector<std::string>{"deactivate pair", "deactivate child", "dispose child",
                                               "dispose pair"}));
}

// An inherited colour name; the probes below count their builds.
class Palette final : public InheritedWidget {
 public:
  Palette(std::string color, WidgetPtr child) : InheritedWidget(std::move(child)), color(std::move(color)) {}
  // Compares by value: a new Palette with the same colour notifies nobody, although it is another
  // object.
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const Palette&>(old).color != color;
  }
  const std::string color;
};

std::map<std::string, int> builds;

class Probe final : public StatelessWidget {
 public:
  Probe(std::string name, bool depends) : name(std::move(name)), depends(depends) {}
  WidgetPtr build(BuildContext& context) const override {
    ++builds[name];
    std::string shown = name;
    // Only a probe that asks for the palette becomes its dependant; the bystander builds without
    // touching it. With no Palette above, the lookup gives null and the probe shows "none".
    if (depends) {
      const Palette* p = context.dependOnInheritedWidgetOfExactType<Palette>();
      shown += "=" + (p ? p->color : std::string("none"));
    }
    return make<Text>(shown);
  }
  const std::string name;
  const bool depends;
};

// Holds its subtree in a field, so that changing the palette rebuilds only what depends on it.
class PaletteHost final : public StatefulWidget {
 public:
  explicit PaletteHost(WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
};

class PaletteHostState final : public State<PaletteHost> {
 public:
  std::string color = "red";
  WidgetPtr build(BuildContext&) override {
    GestureDetector::Callbacks cb;
    cb.onTap = [this] { setState([&] { color = color == "red" ? "blue" : "red"; }); };
    // Each build makes a new Palette around the same child object. The palette is updated and may
    // notify its dependants, while reconciliation stops at the unchanged child.
    return make<Column>(
        WidgetList{make<GestureDetector>(cb, make<Text>("switch")), make<Palette>(color, widget().child)});
  }
};
std::unique_ptr<StateBase> PaletteHost::createState() const {
  return std::make_unique<PaletteHostState>();
}

TEST_F(ElementTest, InheritedChangesRebuildExactlyTheDependants) {
  builds.clear();
  tester.pumpWidget(make<PaletteHost>(column({make<Probe>("reader", true), make<Probe>("bystander", false),
                                              column({make<Probe>("deep-reader", true)})})));
  EXPECT_EQ(tester.count(find::text("reader=red")), 1u);
  builds.clear();

  tester.tap(find::text("switch"));
  tester.pump();
  EXPECT_EQ(tester.count(find::text("reader=blue")), 1u);
  EXPECT_EQ(tester.count(find::text("deep-reader=blue")), 1u);
  // A map holds only the names that were built, so this also proves that the bystander was not.
  // The deep reader is reached although the column around it is not rebuilt.
  EXPECT_EQ(builds, (std::map<std::string, int>{{"reader", 1}, {"deep-reader", 1}}));

  // A rebuild of the host that keeps the colour notifies nobody.
  builds.clear();
  tester.root().rootElement()->markNeedsBuild();
  tester.pump();
  EXPECT_TRUE(builds.empty());
}

TEST_F(ElementTest, DirtyElementsRebuildOncePerFrameParentsFirst) {
  std::vector<std::string> order;
  // Filled in by the builders while they run, so they can be called only after the first pump.
  std::function<void()> touchParent, touchChild;
  auto child = make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
    order.push_back("child");
    touchChild = [set] { set([] {}); };
    return make<Text>("child");
  });
  tester.pumpWidget(
      make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
        order.push_back("parent");
        touchParent = [set] { set([] {}); };
        return child;  // the same widget: the child rebuilds only because it is dirty itself
      }));
  order.clear();
  // The child is marked three times and before the parent, yet the frame must build the parent
  // first and each of them once. Neither call order nor repetition may show in the result.
  touchChild();
  touchChild();
  touchParent();
  touchChild();
  EXPECT_TRUE(order.empty());  // nothing builds before the frame
  tester.pump();
  EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
}

TEST_F(ElementTest, SetStateOnAnUnmountedStateIsReportedNotACrash) {
  std::shared_ptr<StateBase> kept;
  tester.pumpWidget(make<Counter>("gone-soon"));
  Element* e = tester.element(find::byType<Counter>());
  ASSERT_NE(e, nullptr);
  // Retaining shares ownership, so the State object lives on after its element is gone and can be
  // called below.
  kept = static_cast<StatefulElement*>(e)->state().retain();
  tester.pumpWidget(make<Text>("other"));
  ASSERT_FALSE(kept->mounted());

  bool ran = false;
  kept->setState([&] { ran = true; });
  // The callback must not run either, because there is no element left to show the change.
  EXPECT_FALSE(ran);
  std::vector<UiError> errors = tester.takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("setState() called on an unmounted State of Counter"), std::string::npos)
      << errors[0].message;
  EXPECT_THROW(kept->context(), StateError);
}

class Exploding final : public StatelessWidget {
 public:
  WidgetPtr build(BuildContext&) const override { throw ArgumentError("row 3 has no customer"); }
};

TEST_F(ElementTest, BuildErrorShowsTheErrorWidgetInPlaceAndSiblingsKeepWorking) {
  tester.pumpWidget(column({keyed<Counter>("left", "L"), make<Exploding>(), keyed<Counter>("right", "R")}));
  std::vector<UiError> errors = tester.takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "row 3 has no customer");
  // The context is put together where the build failed, from the type name without its namespaces.
  EXPECT_EQ(errors[0].context, "building Exploding");

  // The error box sits between the siblings.
  Element* err = tester.element(find::byType<ErrorWidget>());
  ASSERT_NE(err, nullptr);
  // The failing element stays in the tree and the error widget becomes its child, which is why the
  // error appears in place.
  EXPECT_EQ(err->parent()->widget().typeName(), "Exploding");
  Rect l = tester.rectOf(find::text("L:0")), e = tester.rectOf(find::byType<ErrorWidget>()),
       r = tester.rectOf(find::text("R:0"));
  EXPECT_LE(l.bottom, e.top);
  EXPECT_LE(e.bottom, r.top);

  // A sibling's State still reacts to taps and rebuilds after the failure.
  tester.tap(find::text("R:0"));
  tester.pump();
  EXPECT_EQ(tester.count(find::text("R:1")), 1u);
  EXPECT_TRUE(tester.takeErrors().empty());  // reported once, not on every frame
}

TEST_F(ElementTest, TheGlobalErrorBuilderChoosesTheReplacement) {
  setErrorWidgetBuilder([](const UiError& e) { return make<Text>("Błąd: " + e.message); });
  tester.pumpWidget(column({make<Exploding>()}));
  // The builder is global, so it is reset right after the pump and does not carry over into other
  // tests.
  setErrorWidgetBuilder(nullptr);
  EXPECT_EQ(tester.count(find::text("Błąd: row 3 has no customer")), 1u);
  // Choosing another replacement does not silence the report.
  EXPECT_EQ(tester.takeErrors().size(), 1u);
}

}  // namespace
}  // namespace kit::ui

namespace kit::ui {
namespace {

TEST_F(ElementTest, IndexedStackKeepsHiddenChildrenAlive) {
  auto show = [&](std::size_t index) {
    // Every call makes new widgets without keys, so the Counters are matched by type and position
    // while only the index changes.
    tester.pumpWidget(make<IndexedStack>(index, WidgetList{make<Counter>("a"), make<Counter>("b")}));
  };
  show(0);
  tester.tap(find::text("a:0"));
  tester.pump();
  ASSERT_TRUE(tester.exists(find::text("a:1")));
  show(1);
  show(0);
  EXPECT_TRUE(tester.exists(find::text("a:1")));
  // The count of 1 could not have come back from a fresh State; the journal confirms that "a" was
  // never disposed while hidden.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "dispose a"), 0);
}

}  // namespace
}  // namespace kit::ui
