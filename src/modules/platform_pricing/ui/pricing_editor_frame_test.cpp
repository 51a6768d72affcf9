// The pricing editor frame on screen: Cancel without changes, a restored text and a trailing blank, Cancel
// before the first frame, a save that blocks the dialog, refusals in the error line and the payload the
// dialog closes with.
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/testing/pricing_screen_world.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using testing::PricingScreenWorld;

// Opens a one-field editor on the pricing editor frame as a dialog over a placeholder page and
// checks how it closes, blocks and refuses. FrameWorld keeps the dialog's future in `result`, the
// payloads handed to the save callback in `persisted` and a completer per save in `saves`, so a
// test decides when and how a save ends. The usual path is open, tap editor-save, complete or fail
// the newest completer, settle, then look up keys and texts on screen. A payload function that
// throws is a refusal before the save callback runs.
class TestEditor final : public kit::ui::StatefulWidget {
 public:
  TestEditor(SaveCallback onPersist, std::function<Json()> payload, int fillers = 0)
      : onPersist(std::move(onPersist)), payload(std::move(payload)), fillers(fillers) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SaveCallback onPersist;
  const std::function<Json()> payload;
  const int fillers;  // 300-pixel boxes after the input: a body taller than the dialog
};

class TestEditorState final : public PricingEditorState<TestEditor> {
 protected:
  SaveCallback persist() override { return widget().onPersist; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    // "Serwis" is the text that Cancel compares the field with; the tests reach the input by the
    // key editor-input-name_pl.
    kit::ui::WidgetList body{input("name_pl", "Name", 1, std::string("Serwis"))};
    for (int i = 0; i < widget().fillers; ++i) body.push_back(make<kit::ui::SizedBox>(100, 300));
    // The payload function is handed to finish uncalled, so an exception it throws is raised
    // inside finish and can end in the error line.
    return shell("Editor", std::move(body),
                 [this] { kit::spawn(finish([this] { return widget().payload(); })); });
  }
};

std::unique_ptr<kit::ui::StateBase> TestEditor::createState() const {
  return std::make_unique<TestEditorState>();
}

struct FrameWorld : PricingScreenWorld {
  FrameWorld() : PricingScreenWorld("en") {}
  // Opens the editor over a page; `firstFrame` false opens it without drawing a frame yet.
  void open(
      std::function<Json()> payload =
          [] {
            return Json::object({{"saved", 1}});
          },
      bool firstFrame = true, int fillers = 0) {
    show(kit::ui::keyed<kit::ui::SizedBox>(Key("frame-test-home"), 0, 0), true);
    // showDialog needs an element that is already in the tree; the zero-size box is there to
    // provide it.
    kit::ui::Element* home = tester->element(kit::ui::find::byKey(Key("frame-test-home")));
    ASSERT_NE(home, nullptr);
    // The future stays open while the dialog does. It yields the payload after a save and an empty
    // optional after Cancel.
    result =
        kit::ui::material::showDialog<Json>(*home,
                                            make<TestEditor>(
                                                [this](Json sent) {
                                                  persisted.push_back(sent);
                                                  // A new completer for this save, left unanswered,
                                                  // holds the dialog in its saving state until the
                                                  // test completes it.
                                                  saves.emplace_back();
                                                  return saves.back().future();
                                                },
                                                std::move(payload), fillers),
                                            kit::ui::material::DialogOptions{.barrierDismissible = false});
    if (firstFrame) settle();
  }
  void typeName(const std::string& text) { type("editor-input-name_pl", text); }
  // The back action (system back, Escape) from inside `key`'s route.
  void back(const std::string& key) {
    kit::ui::Element* element = tester->element(kit::ui::find::byKey(Key(key)));
    ASSERT_NE(element, nullptr);
    // maybePop gives the route its say, so an editor that is saving can stay open.
    kit::ui::material::Navigator::of(*element).maybePop();
    settle();
  }
  std::optional<kit::Future<std::optional<Json>>> result;
  std::vector<Json> persisted;
  std::vector<kit::Completer<bool>> saves;
};

TEST(PricingEditorFrame, CancelClosesAtOnceUnlessSomethingChanged) {
  FrameWorld world;
  world.open();
  world.typeName("Serwis Pro");
  world.typeName("Serwis");  // the exact initial text again
  ASSERT_TRUE(world.tap("editor-cancel"));
  // Typing "Serwis Pro" and then "Serwis" leaves no change: the current text counts, not whether
  // the field was ever edited.
  EXPECT_FALSE(world.has("editor-discard-question"));
  EXPECT_FALSE(world.has("pricing-editor"));
  ASSERT_TRUE(world.result->isReady());
  EXPECT_FALSE(world.result->value().has_value());

  FrameWorld blank;
  blank.open();
  // No trimming before the comparison: "Serwis " differs from "Serwis" by one blank, and that is
  // enough for the discard question.
  blank.typeName("Serwis ");
  ASSERT_TRUE(blank.tap("editor-cancel"));
  EXPECT_TRUE(blank.has("editor-discard-question"));
  ASSERT_TRUE(blank.tap("editor-discard-no"));
  EXPECT_TRUE(blank.has("pricing-editor"));
  // Answering no leaves the change in place, so a second Cancel asks again.
  ASSERT_TRUE(blank.tap("editor-cancel"));
  ASSERT_TRUE(blank.tap("editor-discard-yes"));
  EXPECT_FALSE(blank.has("pricing-editor"));
}

TEST(PricingEditorFrame, ASaveBlocksTheDialogAndClosesWithThePayloadAsBuilt) {
  FrameWorld world;
  int builds = 0;
  // Counts the builds. The expected result {"build": 1} holds only if the object that was
  // persisted is also the one the dialog returns; building it again for closing would give 2.
  world.open([&builds] { return Json::object({{"build", ++builds}}); });
  ASSERT_TRUE(world.tap("editor-save"));
  ASSERT_EQ(world.persisted.size(), 1u);
  EXPECT_TRUE(world.has("editor-saving"));
  EXPECT_FALSE(world.enabled("editor-save"));
  EXPECT_FALSE(world.enabled("editor-cancel"));
  world.back("pricing-editor");  // the back action is refused while saving
  EXPECT_TRUE(world.has("pricing-editor"));
  EXPECT_FALSE(world.has("editor-discard-question"));
  world.saves.back().complete(true);
  world.settle();
  EXPECT_FALSE(world.has("pricing-editor"));
  ASSERT_TRUE(world.result->isReady());
  EXPECT_EQ(world.result->value(), Json::object({{"build", 1}}));
}

TEST(PricingEditorFrame, RefusalsShowInTheErrorLineAndKeepTheEntries) {
  FrameWorld world;
  // Captured by reference, so the same open dialog can go from refusing to accepting without being
  // reopened.
  bool refuse = true;
  world.open([&refuse] {
    if (refuse) throw commerce::PriceFieldError("required", "names");
    return Json::object();
  });
  ASSERT_TRUE(world.tap("editor-save"));
  // The message joins the label of the refused field ("names") with the text for the code
  // ("required").
  EXPECT_TRUE(world.shows("Buyer-facing name: Complete the required fields and check the values."));
  EXPECT_TRUE(world.persisted.empty());

  refuse = false;
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_FALSE(world.has("editor-error"));  // cleared when the save starts
  // A save can fail in three ways, tried in turn from here: the answer false, a PriceFieldError
  // with its own text, and another exception, which gets the general text.
  world.saves.back().complete(false);
  world.settle();
  EXPECT_TRUE(world.shows("Could not save. Your entries are still in the form."));
  EXPECT_TRUE(world.enabled("editor-save"));

  ASSERT_TRUE(world.tap("editor-save"));
  world.saves.back().completeError(
      std::make_exception_ptr(commerce::PriceFieldError("priceChangeConflict", "command")));
  world.settle();
  EXPECT_TRUE(world.showsPart("This configuration has changed."));
  ASSERT_TRUE(world.tap("editor-save"));
  world.saves.back().completeError(std::make_exception_ptr(std::runtime_error("lost")));
  world.settle();
  EXPECT_TRUE(world.shows("Complete the required fields and check the values."));
  EXPECT_TRUE(world.has("pricing-editor"));
}

// The error line sits below the fields: on a tall body each refusal scrolls it into view, also when the
// line was already shown and the person had scrolled back up.
TEST(PricingEditorFrame, EachRefusalBringsTheErrorLineIntoView) {
  FrameWorld world;
  // Eight fillers add 2400 pixels, which pushes the error line out of view. The lambda spells out
  // its return type because a body that only throws would deduce void and not fit
  // std::function<Json()>.
  world.open([]() -> Json { throw commerce::PriceFieldError("required", "names"); }, true, 8);
  const auto errorInView = [&world] {
    const kit::ui::Rect line = world.tester->rectOf(kit::ui::find::byKey(Key("editor-error")));
    const kit::ui::Rect save = world.tester->rectOf(kit::ui::find::byKey(Key("editor-save")));
    // In view means drawn with some height, not cut off at the top, and ending above the save
    // button.
    return line.height() > 0 && line.top >= 0 && line.bottom <= save.top;
  };
  ASSERT_TRUE(world.tap("editor-save"));
  ASSERT_TRUE(world.has("editor-error"));
  EXPECT_TRUE(errorInView());

  ASSERT_TRUE(world.tester->scrollUntilVisible(kit::ui::find::byKey(Key("editor-input-name_pl")), -300));
  world.settle();
  // Makes sure the line really is out of view again; otherwise the second refusal would prove
  // nothing about scrolling.
  ASSERT_FALSE(errorInView());
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(errorInView());
}

}  // namespace
}  // namespace talvaris::platform_pricing
