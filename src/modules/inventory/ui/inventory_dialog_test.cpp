// The inventory's shared dialog flows: a row's delete (the blocking check, the question, the removal and
// their failures) and a form's save (the route closed on success, the failure shown and the form enabled
// again), each also with the screen gone before the answer.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/state.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/inventory/testing/inventory_fake_stores.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/ui/inventory_dialog.h"

namespace talvaris::inventory {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// A widget whose state the flows are handed.
class FlowHost final : public kit::ui::StatefulWidget {
 public:
  FlowHost(std::string text, kit::ui::StateBase** state) : text(std::move(text)), state(state) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string text;
  // Where the created state stores its own address. The slot belongs to the test, must outlive the
  // mounted widget and is not cleared on unmounting, so it is good only while the widget is shown.
  kit::ui::StateBase** const state;
};

class FlowHostState final : public kit::ui::State<FlowHost> {
 public:
  // Runs once for a new state when it is mounted, so the slot is filled as soon as the widget has
  // been pumped.
  void initState() override { *widget().state = this; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override { return make<kit::ui::Text>(widget().text); }
};

std::unique_ptr<kit::ui::StateBase> FlowHost::createState() const {
  return std::make_unique<FlowHostState>();
}

// The screen the flows run for, in a scaffold; leave() takes the whole app out of the tree.
class InventoryFlowScreen {
 public:
  // The home builder captures `this` and the address of `screen`, so the object must stay where it
  // was constructed. The app around the host supplies the navigator and the messenger that the
  // flows look up.
  InventoryFlowScreen() {
    kit::ui::WidgetTester::Options options{.surfaceSize = {1000, 700}, .locale = "en"};
    options.overrides = testing::inventoryFakeOverrides(testing::inventoryDemoData(2));
    tester = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<FlowHost>("the screen", &screen)});
        }}));
    tester->pumpAndSettle();
  }
  void leave() {
    // Replacing the root unmounts the app with the host's state, while the tester lives on. A flow
    // still waiting can thus be answered after its screen has gone.
    tester->pumpWidget(make<kit::ui::SizedBox>(0, 0));
    tester->pumpAndSettle();
  }
  bool showsText(std::string_view text) { return tester->exists(find::text(std::string(text))); }

  std::unique_ptr<kit::ui::WidgetTester> tester;
  // Null until the constructor pumps the app; after leave() it still holds the old address and
  // must not be used.
  kit::ui::StateBase* screen = nullptr;
};

std::string enText(std::string_view key) {
  return std::string(InventoryTexts("en").text(key));
}

// A failure sentence with its own translation.
constexpr const char* kForeignPart = "Nie można usunąć części należącej do innej firmy.";

// Returns a failed future instead of throwing, so the exception surfaces where the flow awaits the
// call, as it would from a store.
kit::Future<void> failWith(const char* sentence) {
  return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError(sentence)));
}

TEST(InventoryDeleteFlow, AsksOnlyWhenNotBlockedAndRemovesOnlyWhenConfirmed) {
  // The first fields drive the flow and `asked`, `removed` and `snackBar` are what it must lead
  // to. `removed` means that the removal was called, not that it succeeded, hence true in the
  // "removal fails" row.
  struct Case {
    const char* name;
    bool blocked;
    bool blockedCheckFails;
    const char* answer;  // the button tapped in the question; "" taps none
    bool removeFails;
    bool goneBeforeQuestion;
    bool asked;
    bool removed;
    std::string snackBar;  // "" for none
  };
  // The two failing rows differ in their text: kForeignPart has its own translation, while the
  // "offline" error is unknown to the texts and falls back to operationUnconfirmed.
  const std::vector<Case> cases = {
      {"blocked", true, false, "", false, false, false, false, enText("partsTableHistoryBlocksDelete")},
      {"declined", false, false, "Cancel", false, false, true, false, ""},
      {"confirmed", false, false, "Delete", false, false, true, true, ""},
      {"removal fails", false, false, "Delete", true, false, true, true, enText(kForeignPart)},
      {"check fails", false, true, "", false, false, false, false, enText("operationUnconfirmed")},
      {"screen gone before the question", false, false, "", false, true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryFlowScreen screen;
    ASSERT_NE(screen.screen, nullptr);
    // Copied into the check below and completed through this one, so the test decides when the
    // check answers and can remove the screen before that.
    kit::Completer<bool> check;
    std::string removedId;
    InventoryDeletion<PartId> deletion{
        "partsTableHistoryBlocksDelete", "partsTableDeleteTitle", "partsTableDeletePrompt",
        [check](const PartId& id) {
          EXPECT_EQ(id, "p-9");
          return check.future();
        },
        [&](const PartId& id) {
          // Recorded before the outcome is chosen, so a failing removal also leaves its id here.
          removedId = id.value();
          return c.removeFails ? failWith(kForeignPart) : kit::Future<void>::ready();
        }};
    // Started without waiting. After the next settle the flow is suspended in the blocking check,
    // with no question shown yet.
    kit::spawn(
        runInventoryDelete(screen.screen, std::move(deletion), PartId::require("p-9"), "Zawór kulowy"));
    screen.tester->pumpAndSettle();
    // The one moment this row is about: the check has been asked and has not answered.
    if (c.goneBeforeQuestion) screen.leave();
    if (c.blockedCheckFails) {
      check.completeError(std::make_exception_ptr(std::runtime_error("offline")));
    } else {
      check.complete(c.blocked);
    }
    screen.tester->pumpAndSettle();
    const std::string title = enText("partsTableDeleteTitle");
    EXPECT_EQ(screen.showsText(title), c.asked);
    if (c.asked) {
      EXPECT_TRUE(
          screen.showsText(fillPlaceholder(enText("partsTableDeletePrompt"), "name", "Zawór kulowy")));
      ASSERT_TRUE(screen.tester->tap(find::text(c.answer)));
      screen.tester->pumpAndSettle();
      // Either button closes the question; for "Delete" this also holds when the removal then
      // fails.
      EXPECT_FALSE(screen.showsText(title));
    }
    EXPECT_EQ(removedId, c.removed ? "p-9" : "");
    // All three texts are looked for in each row, so a wrong message fails as well as a missing
    // one. With an empty `snackBar` none of them may appear.
    for (const std::string& text :
         {enText("partsTableHistoryBlocksDelete"), enText(kForeignPart), enText("operationUnconfirmed")}) {
      EXPECT_EQ(screen.showsText(text), text == c.snackBar) << text;
    }
  }
}

TEST(InventoryFormSave, ClosesOnSuccessAndShowsTheFailureWhileTheFormIsShown) {
  // `closed` means closed by the flow itself. It is false in the two rows where the test pops the
  // form first, because the flow then has nothing left to do.
  struct Case {
    const char* name;
    bool fails;
    bool ownText;  // the form names its own failure text
    bool goneBeforeAnswer;
    bool closed;
    bool failedCalled;
    std::string snackBar;  // "" for none
  };
  const std::vector<Case> cases = {
      {"saved", false, false, false, true, false, ""},
      {"refused", true, false, false, false, true, enText(kForeignPart)},
      {"refused, in the form's words", true, true, false, false, true, "Refused."},
      {"saved after the form went", false, false, true, false, false, ""},
      {"refused after the form went", true, false, true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryFlowScreen screen;
    kit::ui::StateBase* form = nullptr;
    // The context of the screen behind the form. It stays mounted when the form goes, so the test
    // can still use it to pop the route.
    kit::ui::BuildContext& opener = screen.screen->context();
    material::Route::Builder builder = [&form](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
      return make<FlowHost>("the form", &form);
    };
    // The lambda takes its values as parameters because these are copied into the coroutine frame.
    // Captures would live in the temporary lambda, which is destroyed at the end of this statement
    // while the coroutine still waits for the dialog.
    kit::spawn([](kit::ui::BuildContext& on, material::Route::Builder b) -> kit::Future<void> {
      // Named first: a defaulted argument inside co_await breaks under g++ 12.
      kit::Future<std::optional<bool>> shown = material::showDialog<bool>(on, std::move(b));
      (void)co_await std::move(shown);
    }(opener, std::move(builder)));
    screen.tester->pumpAndSettle();
    ASSERT_TRUE(screen.showsText("the form"));
    ASSERT_NE(form, nullptr);
    kit::Completer<void> answer;
    bool failedCalled = false;
    // Left empty unless the row has its own text, which makes the flow use the failure's
    // translated sentence.
    InventoryFailureText text;
    if (c.ownText)
      text = [](kit::ui::BuildContext&, const std::exception_ptr&) { return std::string("Refused."); };
    kit::spawn(runInventoryFormSave(
        *form, [answer] { return answer.future(); }, [&failedCalled] { failedCalled = true; },
        std::move(text)));
    screen.tester->pumpAndSettle();
    if (c.goneBeforeAnswer) {
      // Closes the form while its save is pending; the answer given below then reaches a flow
      // whose form is unmounted.
      material::Navigator::of(opener).pop();
      screen.tester->pumpAndSettle();
    }
    if (c.fails) {
      answer.completeError(std::make_exception_ptr(kit::StateError(kForeignPart)));
    } else {
      answer.complete();
    }
    screen.tester->pumpAndSettle();
    // The form is gone either way, popped by the flow on success or by the test beforehand.
    EXPECT_EQ(!screen.showsText("the form"), c.closed || c.goneBeforeAnswer);
    // Guards against a second pop: a flow that popped after the form had gone would take the
    // screen's own route away.
    EXPECT_TRUE(screen.showsText("the screen"));
    EXPECT_EQ(failedCalled, c.failedCalled);
    for (const std::string& shown : {enText(kForeignPart), std::string("Refused.")}) {
      EXPECT_EQ(screen.showsText(shown), shown == c.snackBar) << shown;
    }
  }
}

}  // namespace
}  // namespace talvaris::inventory
