// Each box describes the host view it needs; the commit makes views for the boxes that need one.
#include "kit/ui/host_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/exclude_semantics.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/render_box.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui {
namespace {

// The views of the boxes under the keyed widget, as the headless host got them.
std::vector<HostViewSpec> viewsUnder(WidgetTester& tester, const char* key) {
  const RenderBox* top = tester.renderBoxUnder<RenderBox>(find::byKey(Key(key)));
  std::vector<HostViewSpec> out;
  if (!top) return out;
  std::vector<const RenderBox*> pending{top};
  while (!pending.empty()) {
    const RenderBox* b = pending.back();
    pending.pop_back();
    if (b->hostView() && tester.host().views().count(b->hostView())) out.push_back(b->hostViewSpec());
    for (auto it = b->children().rbegin(); it != b->children().rend(); ++it) pending.push_back(*it);
  }
  return out;
}

TEST(HostView, EachBoxDescribesTheViewItNeeds) {
  BoxDecoration card{.color = Color::white(), .boxShadow = {BoxShadow{.blurRadius = 4}}};
  WidgetTester tester;
  tester.pumpWidget(make<Column>(WidgetList{
      keyed<SizedBox>(Key("text"), 100, 20, make<Text>("Zlecenie")),
      keyed<SizedBox>(Key("icon"), 24, 24, make<Icon>("home", IconOptions{.semanticLabel = "Start"})),
      keyed<SizedBox>(Key("card"), 40, 40, make<DecoratedBox>(card, nullptr)),
      keyed<SizedBox>(Key("outline"), 40, 40,
                      make<DecoratedBox>(BoxDecoration{.border = BorderSide{}}, nullptr)),
      keyed<SizedBox>(Key("opaque"), 10, 10, make<Opacity>(1, make<SizedBox>(10, 10))),
      keyed<SizedBox>(Key("faded"), 10, 10, make<Opacity>(0.5, make<SizedBox>(10, 10))),
      keyed<SizedBox>(Key("clip"), 10, 10,
                      make<ClipRRect>(BorderRadius::circular(4), make<SizedBox>(10, 10))),
      keyed<SizedBox>(Key("unnamed"), 10, 10, make<Semantics>(SemanticsProperties{.button = true}, nullptr)),
      keyed<SizedBox>(Key("named"), 10, 10,
                      make<Semantics>(SemanticsProperties{.identifier = "save"}, nullptr)),
  }));

  auto text = viewsUnder(tester, "text");
  ASSERT_EQ(text.size(), 1u);
  const auto* paragraph = std::get_if<PaintedHostView>(&text[0]);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->role, AccessibleRole::staticText);
  EXPECT_EQ(paragraph->accessibleName, "Zlecenie");

  auto icon = viewsUnder(tester, "icon");
  ASSERT_EQ(icon.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<PaintedHostView>(icon[0]));
  EXPECT_EQ(std::get<PaintedHostView>(icon[0]).role, AccessibleRole::graphic);
  EXPECT_EQ(std::get<PaintedHostView>(icon[0]).accessibleName, "Start");

  // A filled decoration is a surface that takes the pointer; its shadow reaches beyond the box.
  auto filled = viewsUnder(tester, "card"), outline = viewsUnder(tester, "outline");
  ASSERT_EQ(filled.size(), 1u);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_TRUE(std::get<PaintedHostView>(filled[0]).takesPointer);
  EXPECT_EQ(std::get<PaintedHostView>(filled[0]).overflow, shadowExtent(card));
  EXPECT_GT(std::get<PaintedHostView>(filled[0]).overflow.left, 0);
  EXPECT_FALSE(std::get<PaintedHostView>(outline[0]).takesPointer);

  // An opaque subtree needs no container of its own; a translucent or clipped one does.
  EXPECT_TRUE(viewsUnder(tester, "opaque").empty());
  auto faded = viewsUnder(tester, "faded"), clip = viewsUnder(tester, "clip");
  ASSERT_EQ(faded.size(), 1u);
  EXPECT_EQ(std::get<ContainerHostView>(faded[0]).opacity, 0.5);
  ASSERT_EQ(clip.size(), 1u);
  EXPECT_EQ(std::get<ContainerHostView>(clip[0]).cornerRadius, BorderRadius::circular(4));

  // Only semantics with a name reach the platform.
  EXPECT_TRUE(viewsUnder(tester, "unnamed").empty());
  auto named = viewsUnder(tester, "named");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<SemanticsHostView>(named[0]));
}

// An excluded subtree paints (its text keeps its view) but names nothing to the platform.
TEST(HostView, AnExcludedSubtreeHasNoSemanticsNodes) {
  WidgetTester tester;
  const auto named = [] {
    return make<Column>(WidgetList{
        make<SizedBox>(10, 10, make<Semantics>(SemanticsProperties{.identifier = "save"}, nullptr)),
        make<SizedBox>(100, 20, make<Text>("Zlecenie"))});
  };
  tester.pumpWidget(
      make<Column>(WidgetList{keyed<SizedBox>(Key("shown"), 100, 40, named()),
                              keyed<SizedBox>(Key("excluded"), 100, 40, make<ExcludeSemantics>(named()))}));
  const auto shown = viewsUnder(tester, "shown"), excluded = viewsUnder(tester, "excluded");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<SemanticsHostView>(shown[0]));
  ASSERT_EQ(excluded.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<PaintedHostView>(excluded[0]));
  const auto* inside = tester.renderBoxUnder<RenderParagraph>(
      find::descendant(find::byKey(Key("excluded")), find::text("Zlecenie")));
  const auto* outside = tester.renderBoxUnder<RenderParagraph>(
      find::descendant(find::byKey(Key("shown")), find::text("Zlecenie")));
  ASSERT_TRUE(inside && outside);
  EXPECT_TRUE(semanticsExcluded(*inside));
  EXPECT_FALSE(semanticsExcluded(*outside));
}

// The host's views as a tree: each view's box type and rect, its children in stacking order.
std::string viewTree(const HeadlessHost& host) {
  std::map<HostViewId, std::map<HostViewId, HostViewId>> above;  // parent -> after -> the view above it
  for (const auto& [id, view] : host.views()) above[view.placement.parent][view.placement.after] = id;
  std::string out;
  std::function<void(HostViewId, int)> emit = [&](HostViewId parent, int depth) {
    const auto& stack = above[parent];
    for (auto next = stack.find(0); next != stack.end(); next = stack.find(next->second)) {
      const HeadlessHost::View& v = host.views().at(next->second);
      const Rect& r = v.placement.rect;
      out += std::string(2 * depth, ' ') + v.kind + " " + std::to_string(r.left) + "," +
             std::to_string(r.top) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()) +
             "\n";
      emit(next->second, depth + 1);
    }
  };
  emit(0, 0);
  return out;
}

// A painted leaf that counts how often the commit asks for its view.
class RenderCounted final : public RenderBox {
 public:
  explicit RenderCounted(int* asked) : asked_(asked) {}
  HostViewSpec hostViewSpec() const override {
    ++*asked_;
    return PaintedHostView{};
  }
  void performLayout() override { setSize(constraints().constrain({30, 10})); }

 private:
  int* asked_;
};

class Counted final : public LeafRenderWidget {
 public:
  explicit Counted(int* asked) : asked(asked) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override {
    return std::make_unique<RenderCounted>(asked);
  }
  void updateRenderBox(BuildContext&, RenderBox&) const override {}
  int* asked;
};

// A frame that changes one text passes over the subtrees it left as they were.
TEST(HostCommit, AnUnchangedSubtreeIsNotVisitedAgain) {
  int asked = 0;
  const WidgetPtr kept = make<Column>(WidgetList{make<Counted>(&asked), make<Text>("Stała")});
  WidgetTester tester;
  const auto frame = [&](const char* label) {
    tester.pumpWidget(make<Column>(WidgetList{make<SizedBox>(100, 20, make<Text>(label)), kept}));
  };
  frame("Pierwszy");
  ASSERT_GT(asked, 0);
  const int before = asked;
  frame("Drugi");
  EXPECT_EQ(asked, before);
  EXPECT_TRUE(tester.exists(find::text("Drugi")));
}

// Whatever moved around a kept subtree (a view before it, a gap above it, a scroll, a taller viewport, an
// offstage ancestor), the host ends up with the views a fresh tree of the same state has.
TEST(HostCommit, KeptSubtreesEndWithTheViewsOfAFreshTree) {
  struct Scene {
    std::string label = "Stan";
    bool first = false;   // a view before the kept subtree, in the same place either way
    double gap = 0;       // space above the kept subtree
    bool hidden = false;  // the kept subtree offstage
    double scroll = 0;
    double viewport = 100;
  };
  WidgetList rows;
  for (int i = 0; i < 30; ++i)
    rows.push_back(make<SizedBox>(200, 20, make<Text>("Wiersz " + std::to_string(i))));
  const WidgetPtr list = make<Column>(rows);
  const WidgetPtr kept = make<Column>(WidgetList{make<Text>("Nagłówek"), make<Text>("Opis")});
  const auto scene = [&](const Scene& s, const std::shared_ptr<ScrollController>& controller) {
    return make<Column>(WidgetList{
        make<SizedBox>(100, 20, s.first ? make<Text>("Nowy") : nullptr), make<SizedBox>(10, s.gap),
        make<Offstage>(s.hidden, kept),
        make<SizedBox>(
            200, s.viewport,
            make<SingleChildScrollView>(list, ScrollOptions{.controller = controller, .cacheExtent = 20})),
        make<Text>(s.label)});
  };
  const std::vector<Scene> steps{
      {.label = "Inny"},
      {.first = true},
      {.first = true, .gap = 15},
      {.first = true, .gap = 15, .scroll = 150},
      {.first = true, .gap = 15, .scroll = 150, .viewport = 240},
      {.first = true, .hidden = true, .scroll = 150, .viewport = 240},
      {.label = "Trzeci", .first = true, .hidden = true, .scroll = 300},
      {.label = "Trzeci", .scroll = 300},
      {.label = "Trzeci"},
  };
  // The views as a tree, and how many there are (a view left behind may be missing from the tree).
  const auto views = [](WidgetTester& t) {
    return viewTree(t.host()) + std::to_string(t.host().views().size());
  };
  auto controller = std::make_shared<ScrollController>();
  WidgetTester tester;
  tester.pumpWidget(scene({}, controller));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    tester.pumpWidget(scene(steps[i], controller));
    controller->jumpTo(steps[i].scroll);
    tester.pump();
    auto freshController = std::make_shared<ScrollController>();
    WidgetTester fresh;
    fresh.pumpWidget(scene(steps[i], freshController));
    freshController->jumpTo(steps[i].scroll);
    fresh.pump();
    EXPECT_EQ(views(tester), views(fresh));
  }
}

}  // namespace
}  // namespace kit::ui
