// Layout against hand-computed geometry: flex, wrap, constrained and sized boxes, stack, text, builders.
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/render_box.h"
#include "kit/ui/stack.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "kit/ui/wrap.h"

namespace kit::ui {
namespace {

// Builds small widget trees on a test surface and compares the resulting rectangles with values
// worked out by hand. The table tests fill LayoutCase entries and pass them to expectRects, which
// pumps the widget and looks up each box by its key. The later tests change text or surface size
// between pumps and check what is laid out again, using the pipeline's layout counter or the new
// widths. The last test leaves widgets aside and drives a PipelineOwner with bare render boxes, so
// that it can destroy some of them in the middle of a flush.
WidgetPtr box(const char* key, double w, double h) {
  return keyed<SizedBox>(key, w, h);
}
// Keeps the surface from forcing its own size on the child, and puts the child's origin at 0,0 so
// that expected positions can be read as local ones.
WidgetPtr topLeft(WidgetPtr child) {
  return make<Align>(std::move(child), Alignment::topLeft());
}

// One tree and the places of its keyed boxes. Keys left out of expected are not checked, so a case
// may list just the boxes that matter.
struct LayoutCase {
  std::string name;
  WidgetPtr widget;
  std::vector<std::pair<std::string, Rect>> expected;  // key -> rectangle on the surface
};

void expectRects(WidgetTester& tester, const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  tester.pumpWidget(c.widget);
  for (const auto& [key, rect] : c.expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(toString(tester.rectOf(find::byKey(key))), toString(rect));
  }
}

TEST(Layout, FlexSharesFreeSpaceByFactorsAfterFixedChildren) {
  FlexOptions spaced{.mainAxisAlignment = MainAxisAlignment::spaceBetween,
                     .crossAxisAlignment = CrossAxisAlignment::start};
  // Row: 400 - 100 - 20 leaves 280, split 1:3 into 70 and 210; a 30 high child is centred at (100
  // - 30) / 2 = 35. Space between: 300 - 120 leaves 180, two gaps of 90, so b starts at 40 + 90 =
  // 130. Centred column: 70 high, so it starts at (600 - 70) / 2 = 265. Gaps of 12: b at 52 and c
  // at 52 + 20 + 12 = 84, with the null child adding no gap. Space evenly: 60 free in three gaps
  // of 20.
  std::vector<LayoutCase> cases = {
      {"row with fixed and expanded children",
       topLeft(make<SizedBox>(
           400, 100,
           make<Row>(WidgetList{box("fixed", 100, 50), make<Expanded>(box("one", -1, 30), 1),
                                make<Expanded>(box("three", -1, 30), 3), box("tail", 20, 20)}))),
       {{"fixed", Rect::fromLTWH(0, 25, 100, 50)},
        {"one", Rect::fromLTWH(100, 35, 70, 30)},
        {"three", Rect::fromLTWH(170, 35, 210, 30)},
        {"tail", Rect::fromLTWH(380, 40, 20, 20)}}},
      {"column with space between, start aligned",
       topLeft(make<SizedBox>(
           200, 300, make<Column>(WidgetList{box("a", 50, 40), box("b", 80, 60), box("c", 10, 20)}, spaced))),
       {{"a", Rect::fromLTWH(0, 0, 50, 40)},
        {"b", Rect::fromLTWH(0, 130, 80, 60)},
        {"c", Rect::fromLTWH(0, 280, 10, 20)}}},
      {"centered column of minimum size with a stretched child",
       make<Center>(make<Column>(
           WidgetList{box("a", 100, 40), make<SizedBox>(-1, 10, make<Text>("x")), box("b", 60, 20)},
           FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                       .mainAxisSize = MainAxisSize::min})),
       // Stretch: the column is as wide as allowed (800); minimum height 40 + 10 + 20.
       {{"a", Rect::fromLTWH(0, 265, 800, 40)}, {"b", Rect::fromLTWH(0, 315, 800, 20)}}},
      {"loose flexible takes only what it needs, spacer takes the rest",
       topLeft(make<SizedBox>(
           300, 50,
           make<Row>(WidgetList{make<Flexible>(box("loose", 40, 10)), make<Spacer>(), box("end", 20, 10)}))),
       // Free 280 split 140/140: the loose child keeps 40 of its share, the spacer all of its 140.
       {{"loose", Rect::fromLTWH(0, 20, 40, 10)}, {"end", Rect::fromLTWH(180, 20, 20, 10)}}},
      {"gaps between children only, null children left out",
       topLeft(make<Column>(
           withVerticalGaps(WidgetList{box("a", 10, 40), nullptr, box("b", 10, 20), box("c", 10, 5)}, 12),
           FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start})),
       {{"a", Rect::fromLTWH(0, 0, 10, 40)},
        {"b", Rect::fromLTWH(0, 52, 10, 20)},
        {"c", Rect::fromLTWH(0, 84, 10, 5)}}},
      {"space evenly",
       topLeft(make<SizedBox>(100, 10,
                              make<Row>(WidgetList{box("a", 20, 10), box("b", 20, 10)},
                                        FlexOptions{.mainAxisAlignment = MainAxisAlignment::spaceEvenly}))),
       {{"a", Rect::fromLTWH(20, 0, 20, 10)}, {"b", Rect::fromLTWH(60, 0, 20, 10)}}},
  };
  // One tester runs the whole table, so each case replaces the tree of the one before. Its default
  // surface is 800x600, which the centred cases rely on.
  WidgetTester tester;
  for (const auto& c : cases) expectRects(tester, c);
}

TEST(Layout, WrapBreaksRunsWithSpacingAndAlignment) {
  // Called once per case, so each Wrap gets newly made widgets.
  auto chips = [] {
    WidgetList out;
    for (const char* k : {"c0", "c1", "c2", "c3", "c4"}) out.push_back(box(k, 40, 20));
    return out;
  };
  // Two chips need 40 + 10 + 40 = 90 of the 100 available and a third would need 140, so runs hold
  // two. Runs start every 20 + 5 = 25. In the centred case the wrap is 90 wide, not 100, so the
  // lone c4 starts at (90 - 40) / 2 = 25.
  std::vector<LayoutCase> cases = {
      {"start",
       topLeft(make<ConstrainedBox>(BoxConstraints{.maxWidth = 100},
                                    make<Wrap>(chips(), WrapOptions{.spacing = 10, .runSpacing = 5}))),
       {{"c0", Rect::fromLTWH(0, 0, 40, 20)},
        {"c1", Rect::fromLTWH(50, 0, 40, 20)},
        {"c2", Rect::fromLTWH(0, 25, 40, 20)},
        {"c3", Rect::fromLTWH(50, 25, 40, 20)},
        {"c4", Rect::fromLTWH(0, 50, 40, 20)}}},
      {"centered runs in a wrap as wide as its widest run",
       topLeft(make<ConstrainedBox>(
           BoxConstraints{.maxWidth = 100},
           make<Wrap>(chips(),
                      WrapOptions{.spacing = 10, .runSpacing = 5, .alignment = WrapAlignment::center}))),
       {{"c1", Rect::fromLTWH(50, 0, 40, 20)}, {"c4", Rect::fromLTWH(25, 50, 40, 20)}}},
  };
  WidgetTester tester;
  for (const auto& c : cases) expectRects(tester, c);
}

TEST(Layout, SizedConstrainedAndProportionalBoxes) {
  // Limits: 500x10 is clamped to 300x50, then centred at (800 - 300) / 2 = 250 and (600 - 50) / 2
  // = 275. Padding: the sides add 10 + 30 to the width and 20 + 40 to the height, giving 90x110.
  // Fractions: half of 200 and a quarter of 100 give 100x25, centred at 50 and 37.5. Ratio 2: a
  // width of 300 would need a height of 150, so the limit of 100 decides and the width is 200.
  // Intrinsic width: six characters of 7 px make 42 for both texts.
  std::vector<LayoutCase> cases = {
      {"constrained box inside center",
       make<Center>(
           keyed<ConstrainedBox>("limits", BoxConstraints{200, 300, 50, 60}, make<SizedBox>(500, 10))),
       {{"limits", Rect::fromLTWH(250, 275, 300, 50)}}},
      {"a sized box directly on the surface is forced to fill it",
       box("forced", 100, 100),
       {{"forced", Rect::fromLTWH(0, 0, 800, 600)}}},
      {"padding",
       topLeft(keyed<Padding>("pad", EdgeInsets{10, 20, 30, 40}, box("inner", 50, 50))),
       {{"pad", Rect::fromLTWH(0, 0, 90, 110)}, {"inner", Rect::fromLTWH(10, 20, 50, 50)}}},
      {"fractionally sized box, centred",
       topLeft(make<SizedBox>(200, 100, make<FractionallySizedBox>(0.5, 0.25, box("half", -1, -1)))),
       {{"half", Rect::fromLTWH(50, 37.5, 100, 25)}}},
      {"aspect ratio limited by the height",
       topLeft(make<ConstrainedBox>(BoxConstraints{.maxWidth = 300, .maxHeight = 100},
                                    keyed<AspectRatio>("ratio", 2, nullptr))),
       {{"ratio", Rect::fromLTWH(0, 0, 200, 100)}}},
      {"intrinsic width makes stretched texts as wide as the widest",
       topLeft(make<IntrinsicWidth>(
           make<Column>(WidgetList{keyed<Text>("short", "abc"), keyed<Text>("long", "abcdef")},
                        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .mainAxisSize = MainAxisSize::min}))),
       {{"short", Rect::fromLTWH(0, 0, 42, 17.5)}, {"long", Rect::fromLTWH(0, 17.5, 42, 17.5)}}},
      {"offstage takes no space",
       topLeft(make<Column>(WidgetList{make<Offstage>(true, box("hidden", 50, 50)), box("after", 10, 10)},
                            FlexOptions{.mainAxisSize = MainAxisSize::min})),
       {{"after", Rect::fromLTWH(0, 0, 10, 10)}}},
  };
  WidgetTester tester;
  for (const auto& c : cases) expectRects(tester, c);
}

TEST(Layout, StackPlacesPositionedChildrenBySides) {
  // The unpositioned base gives the stack its 300x200. The fab is placed from the far sides: 300 -
  // 10 - 40 = 250 and 200 - 10 - 40 = 150. The band has both left and right but no width, so it
  // stretches to 300.
  LayoutCase c{"stack",
               topLeft(make<Stack>(WidgetList{
                   box("base", 300, 200),
                   make<Positioned>(StackPlacement{.left = 10, .top = 20, .width = 50, .height = 30},
                                    box("corner", -1, -1)),
                   make<Positioned>(StackPlacement{.right = 10, .bottom = 10}, box("fab", 40, 40)),
                   make<Positioned>(StackPlacement{.left = 0, .top = 100, .right = 0}, box("band", -1, 10)),
               })),
               {{"base", Rect::fromLTWH(0, 0, 300, 200)},
                {"corner", Rect::fromLTWH(10, 20, 50, 30)},
                {"fab", Rect::fromLTWH(250, 150, 40, 40)},
                {"band", Rect::fromLTWH(0, 100, 300, 10)}}};
  WidgetTester tester;
  expectRects(tester, c);
}

TEST(Layout, TextWrapsAtTheWidthAndEllipsizesAtMaxLines) {
  WidgetTester tester;
  // Fixed metrics: 14 px text advances 7 px per character, lines are 17.5 px.
  tester.pumpWidget(topLeft(make<Column>(
      WidgetList{
          keyed<Text>("free", "Zlecenia serwisowe"),
          make<SizedBox>(80, -1, keyed<Text>("wrapped", "Zlecenia serwisowe")),
          make<SizedBox>(
              80, -1, keyed<Text>("cut", "Zlecenia serwisowe", TextOptions{.maxLines = 1, .ellipsis = true})),
          keyed<Text>("polish", "Łódź")},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min})));
  // 18 characters of 7 px make 126, on one line.
  EXPECT_EQ(tester.rectOf(find::byKey("free")).size(), (Size{126, 17.5}));
  // 80 px has room for 11 characters, so the text breaks at the space into words of 8 and 9: two
  // lines, 35 px high.
  EXPECT_EQ(tester.rectOf(find::byKey("wrapped")).size(), (Size{80, 35}));
  // Four characters, though seven bytes in UTF-8: the width must count characters, or it would be
  // 49.
  EXPECT_EQ(tester.rectOf(find::byKey("polish")).size(), (Size{28, 17.5}));
  auto* cut = static_cast<const RenderParagraph*>(tester.element(find::byKey("cut"))->findRenderBox());
  ASSERT_EQ(cut->textLayout().lines.size(), 1u);
  // The ellipsis takes a character's room too: nine characters make 63 px, within the 80.
  EXPECT_EQ(cut->textLayout().lines[0].text, "Zlecenia\u2026");
  EXPECT_TRUE(cut->textLayout().didExceedMaxLines);
  auto* wrapped =
      static_cast<const RenderParagraph*>(tester.element(find::byKey("wrapped"))->findRenderBox());
  ASSERT_EQ(wrapped->textLayout().lines.size(), 2u);
  EXPECT_EQ(wrapped->textLayout().lines[1].text, "serwisowe");
}

TEST(Layout, LayoutBuilderSeesTheRealConstraintsAtTheBreakpoint) {
  // One pixel below the builder's limit of 600, so that the resize to 600 tests the exact edge of
  // the comparison.
  WidgetTester tester({.surfaceSize = {599, 400}});
  int builds = 0;
  tester.pumpWidget(make<LayoutBuilder>([&](BuildContext&, const BoxConstraints& c) -> WidgetPtr {
    // Counts each run of the builder, so the end of the test can tell a skipped build from one
    // that gave the same text.
    ++builds;
    return make<Text>(c.maxWidth < 600 ? "narrow" : "wide");
  }));
  EXPECT_EQ(tester.count(find::text("narrow")), 1u);
  tester.setSurfaceSize({600, 400});
  tester.pump();
  EXPECT_EQ(tester.count(find::text("wide")), 1u);
  // Unchanged constraints do not build again.
  int before = builds;
  tester.pump();
  EXPECT_EQ(builds, before);
}

TEST(Layout, AChangeRelaysOutItsBoxAndTheParentsOnlyWhenTheSizeChanged) {
  WidgetTester tester;
  std::function<void(std::string)> change;
  tester.pumpWidget(topLeft(make<Column>(
      WidgetList{keyed<Text>("static", "static"),
                 make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
                   // Static, so the text outlives this call of the builder and the setter below
                   // can change it without capturing it.
                   static std::string text = "value 0";
                   // Filled in when the builder runs, so change can be called only after the first
                   // pump. It holds a copy of set, because the reference ends with this call.
                   change = [set](std::string t) { set([t] { text = t; }); };
                   return keyed<Text>("value", text);
                 }),
                 keyed<Text>("below", "below")},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min})));
  std::uint64_t before = tester.root().pipeline().layoutCount();
  change("value 1");  // same size: only the text
  tester.pump();
  // Both texts have seven characters, so the box keeps its size and the column has no reason to
  // run again.
  EXPECT_EQ(tester.root().pipeline().layoutCount() - before, 1u);

  before = tester.root().pipeline().layoutCount();
  change("value 1\nsecond line");  // taller: the column moves the text below, through its ancestors
  tester.pump();
  // One line of "static" plus the two lines now in "value" put the next text at 52.5.
  EXPECT_EQ(tester.rectOf(find::byKey("below")).top, 17.5 * 3);
  // A lower bound, as the exact number depends on how many ancestors take part.
  EXPECT_GE(tester.root().pipeline().layoutCount() - before, 3u);
  EXPECT_EQ(tester.rectOf(find::byKey("static")).top, 0);
}

// A text changed in the frame that also relays out the root: the boxes between them keep their
// constraints, and the text is still laid out then, and again at its next change.
TEST(Layout, AChangeUnderAnAncestorLaidOutInTheSameFrameIsNotLost) {
  WidgetTester tester(WidgetTester::Options{.surfaceSize = {800, 600}});
  std::function<void(std::string)> change;
  tester.pumpWidget(topLeft(make<SizedBox>(
      300, 100,
      make<Padding>(EdgeInsets::all(4),
                    make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) {
                      static std::string text = "value 0";
                      change = [set](std::string t) { set([t] { text = t; }); };
                      return topLeft(keyed<Text>("value", text));
                    })))));
  EXPECT_EQ(tester.rectOf(find::byKey("value")).width(), 7 * 7);
  // The change and the resize come before a single pump, so both are handled in the same frame.
  change("a much longer value");
  tester.setSurfaceSize({700, 600});
  tester.pump();
  // 19 characters make 133 px, which fits on one line within the 300 - 2 * 4 = 292 inside the
  // padding.
  EXPECT_EQ(tester.rectOf(find::byKey("value")).width(), 19 * 7);
  // A second change, now without a resize, shows that the text's box can still be marked after the
  // shared frame.
  change("short");
  tester.pump();
  EXPECT_EQ(tester.rectOf(find::byKey("value")).width(), 5 * 7);
}

TEST(Layout, IntrinsicAncestorsRelayoutWhenADescendantChanges) {
  WidgetTester tester;
  std::function<void()> lengthen;
  tester.pumpWidget(topLeft(make<IntrinsicWidth>(make<Column>(
      WidgetList{keyed<Text>("fixed", "abc"),
                 make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
                   static std::string text = "ab";
                   lengthen = [set] { set([] { text = "abcdefgh"; }); };
                   return make<Text>(text);
                 })},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}))));
  // At first "abc" is the widest text, 3 * 7 = 21, against 14 for "ab".
  EXPECT_EQ(tester.rectOf(find::byKey("fixed")).width(), 21);
  lengthen();
  tester.pump();
  // This text never changed; it grows to 8 * 7 = 56 only because the intrinsic width was measured
  // again for its longer sibling.
  EXPECT_EQ(tester.rectOf(find::byKey("fixed")).width(), 56);
}

// A box whose layout may run a step first (a builder that drops a sibling, say).
class StepBox : public RenderBox {
 public:
  // Optional step run inside performLayout; it may destroy other boxes, but not the one it runs
  // in, which still uses its members afterwards.
  std::function<void()> onLayout;
  int layouts = 0;

 protected:
  void performLayout() override {
    ++layouts;
    // Runs before children() is read, so the loop sees the list as the step left it.
    if (onLayout) onLayout();
    // Tight constraints leave a child no choice of size, so a later layout of the child cannot
    // change this box.
    for (RenderBox* c : children()) c->layout(BoxConstraints::tight({10, 10}));
    setSize(constraints().constrain({10, 10}));
  }
};

// Two marked boxes of one frame, the first of which destroys the second (or their parent) while it is
// laid out: the flush skips what is gone and still lays out what is left.
TEST(Layout, ALayoutRootDestroyedDuringTheFlushIsSkipped) {
  struct Case {
    const char* name;
    bool destroyParent;
  };
  for (const Case& c : {Case{"sibling", false}, Case{"parent of both", true}}) {
    SCOPED_TRACE(c.name);
    // Declared before the boxes and so destroyed after them, which keeps the owner alive while
    // attached boxes go away.
    PipelineOwner owner;
    StepBox root;
    auto parent = std::make_unique<StepBox>();
    // On the stack, as it must survive its own callback; parent and second are on the heap so that
    // the callback can destroy them.
    StepBox first;
    auto second = std::make_unique<StepBox>();
    StepBox third;
    for (RenderBox* b : std::initializer_list<RenderBox*>{&root, parent.get(), &first, second.get(), &third})
      b->attach(&owner);
    root.setChildren({parent.get()});
    parent->setChildren({&first, second.get(), &third});
    // A first full layout while onLayout is still unset: it gives each box its constraints and
    // leaves nothing pending, so the marks below are the only work in the flush.
    root.layout(BoxConstraints::tight({100, 100}));
    first.onLayout = [&] {
      // Runs while first is being laid out, with second and third already marked.
      if (c.destroyParent)
        parent.reset();
      else
        second.reset();
    };
    first.markNeedsLayout();
    if (second) second->markNeedsLayout();
    third.markNeedsLayout();
    ASSERT_TRUE(owner.hasLayoutRoots());
    // Taken after the first layout, so the difference counts only what the flush does.
    int thirdBefore = third.layouts;
    owner.flushLayout();
    EXPECT_FALSE(owner.hasLayoutRoots());
    // Shows that the callback really ran its sibling branch: second is gone in that case and still
    // there when the parent was destroyed.
    EXPECT_EQ(second == nullptr, !c.destroyParent);
    // The third is still laid out, unless it lost its parent (then its next parent lays it out).
    EXPECT_EQ(third.layouts - thirdBefore, c.destroyParent ? 0 : 1);
  }
}

}  // namespace
}  // namespace kit::ui
