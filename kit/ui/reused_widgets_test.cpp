// Kept widgets: an unchanged slot is not rebuilt when its parent reslotBuilds; a changed signature or a
// slot left out of one build is made anew.
#include "kit/ui/reused_widgets.h"

#include <gtest/gtest.h>

#include <map>

#include "kit/ui/builder.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/state.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

std::map<std::string, int> slotBuilds;

class Screen;

class ScreenState final : public State<Screen> {
 public:
  std::map<std::string, std::string> signatures{{"a", "1"}, {"b", "1"}};
  int frame = 0;
  void redraw() {
    setState([&] { ++frame; });
  }
  WidgetPtr build(BuildContext&) override {
    reused.beginBuild();
    WidgetList children{make<Text>("frame " + std::to_string(frame))};
    for (const auto& entry : signatures) {
      const std::string slot = entry.first, signature = entry.second;
      children.push_back(reused.get(slot, signature, [slot, signature] {
        return keyed<Builder>(slot, [slot, signature](BuildContext&) {
          ++slotBuilds[slot];
          return make<Text>(slot + signature);
        });
      }));
    }
    return make<Column>(std::move(children));
  }
  ReusedWidgets reused;
};

class Screen final : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override { return std::make_unique<ScreenState>(); }
};

TEST(ReusedWidgetsTest, AnUnchangedSlotIsNotRebuiltWhenItsParentIs) {
  slotBuilds.clear();
  WidgetTester tester;
  tester.pumpWidget(make<Screen>());
  auto& screen = dynamic_cast<ScreenState&>(
      static_cast<StatefulElement*>(tester.element(find::byType<Screen>()))->state());
  ASSERT_EQ(slotBuilds, (std::map<std::string, int>{{"a", 1}, {"b", 1}}));

  screen.redraw();
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("frame 1")));
  EXPECT_EQ(slotBuilds, (std::map<std::string, int>{{"a", 1}, {"b", 1}})) << "both kept";

  screen.signatures["b"] = "2";
  screen.redraw();
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("b2")));
  EXPECT_EQ(slotBuilds, (std::map<std::string, int>{{"a", 1}, {"b", 2}})) << "only the changed slot";

  // A slot one build left out is forgotten: asked again, it is made anew even with its old signature.
  screen.signatures.erase("a");
  screen.redraw();
  tester.pump();
  screen.signatures["a"] = "1";
  screen.redraw();
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("a1")));
  EXPECT_EQ(slotBuilds["a"], 2);

  screen.reused.clear();
  screen.redraw();
  tester.pump();
  EXPECT_EQ(slotBuilds, (std::map<std::string, int>{{"a", 3}, {"b", 3}})) << "cleared: all made anew";
}

}  // namespace
}  // namespace kit::ui
