// DialogContextGuard: hides at the first mismatch, closes only its own route, two frames later.
#include <gtest/gtest.h>

#include "kit/state/notifier_provider.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/state.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using shared::dialogs::DialogContextGuard;
using shared::dialogs::DialogContextGuardOptions;

// The "context" is one text; the guard's dialog was opened under "A".
struct GuardContextSource {
  // Held in a base class, so the provider is constructed before GuardApp's tester and destroyed
  // after it.
  kit::StateProvider<std::string> context{[](kit::Ref&) { return std::string("A"); }};
};

// Test app with one root page, "Strona", and helpers to open guarded routes and change the
// context. The root page is itself a route, so routeCount() is 1 with nothing open and grows by
// one with each route pushed.
struct GuardApp : GuardContextSource {
  GuardApp() {
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
          return make<kit::ui::Builder>([this](BuildContext& c) -> WidgetPtr {
            // Taken during build, so it is set once the constructor has pumped. The tests use it
            // to reach the navigator from the root page.
            home = &c;
            return make<kit::ui::Text>("Strona");
          });
        }}));
    tester.pumpAndSettle();
  }

  // Sets both options: contextMatches watches the provider and rebuilds the guard, while the
  // listener reports a change that is undone before the next build.
  WidgetPtr guarded(const std::string& text) {
    return make<DialogContextGuard>(
        make<kit::ui::Text>(text),
        DialogContextGuardOptions{
            .contextMatches = [this](kit::ui::WidgetRef& ref) { return ref.watch(context) == "A"; },
            .listenForMismatch =
                [this](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                  ref.listen(context, [mismatch](const std::string& now) {
                    // Judges the value passed with the change, so "B" counts even if "A" follows
                    // at once.
                    if (now != "A") mismatch();
                  });
                }});
  }

  // The future completes when the route goes: with the popped value, or with nullopt when there
  // was none. `page` picks the route kind, which decides whether the guard may close it.
  kit::Future<std::optional<bool>> open(const std::string& text, bool page = false) {
    material::NavigatorState& nav = material::Navigator::of(*home);
    // `text` is captured by copy because the builder runs after open() has returned.
    auto builder = [this, text](BuildContext&) -> WidgetPtr { return guarded(text); };
    return nav.push<bool>(page ? material::pageRoute(builder) : material::dialogRoute(builder, false));
  }

  // Does not pump, so a test can make several changes between two frames.
  void setContext(const std::string& value) { tester.container().read(context.notifier())->setState(value); }
  std::size_t routeCount() { return material::Navigator::of(*home).routes().size(); }

  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
};

TEST(DialogContextGuard, HidesAtTheFirstMismatchAndClosesItsDialogWithFalseTwoFramesLater) {
  GuardApp app;
  auto result = app.open("Formularz");
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tester.exists(find::text("Formularz")));

  app.setContext("B");
  app.tester.pump();  // first frame: the content is gone, the route still stands
  EXPECT_FALSE(app.tester.exists(find::text("Formularz")));
  // Two routes: the root page and the dialog, which is hidden but still on the stack.
  EXPECT_EQ(app.routeCount(), 2u);
  // This frame performs the rebuild asked for by the first callback; the nested callback then pops
  // the route.
  app.tester.pump();
  app.tester.pump();
  app.tester.pumpAndSettle();
  ASSERT_TRUE(result.isReady());
  // The default closeResult, false, travels through the pop; a removed route would give nullopt
  // instead.
  EXPECT_EQ(result.value(), std::optional<bool>(false));
  EXPECT_EQ(app.routeCount(), 1u);
  EXPECT_TRUE(app.tester.exists(find::text("Strona")));
}

TEST(DialogContextGuard, AContextThatFlipsBackBeforeTheNextFrameStillCloses) {
  GuardApp app;
  auto result = app.open("Formularz");
  app.tester.pumpAndSettle();
  app.setContext("B");
  // No frame runs between the two changes, so every build finds "A" again and contextMatches alone
  // would see nothing. Only the listener saw "B", and it set hidden_ and queued the close.
  app.setContext("A");
  app.tester.pumpAndSettle();
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(app.routeCount(), 1u);
}

TEST(DialogContextGuard, NeverPopsTheRouteBeneathWhenItsOwnRouteIsGoneOrCovered) {
  struct Case {
    const char* name;
    bool popOwnRouteFirst;  // the dialog closed itself before the guard's close ran
    bool coverWithDialog;   // another dialog stands above the guarded one
  };
  for (const Case& c :
       {Case{"already popped", true, false}, Case{"covered by another dialog", false, true}}) {
    SCOPED_TRACE(c.name);
    GuardApp app;
    auto below = app.open("Strona pod spodem", true);  // a page route with its own guard
    app.tester.pumpAndSettle();
    // The context is "A" from the start, so both guards still match here.
    app.setContext("A");
    auto result = app.open("Formularz");
    app.tester.pumpAndSettle();
    // The root page, the guarded page and the guarded dialog.
    ASSERT_EQ(app.routeCount(), 3u);
    std::optional<kit::Future<std::optional<bool>>> cover;
    if (c.coverWithDialog) {
      // The cover carries no guard, so nothing but a wrong pop could take it off.
      cover = material::Navigator::of(*app.home).push<bool>(material::dialogRoute(
          [](BuildContext&) -> WidgetPtr { return make<kit::ui::Text>("Inne okno"); }, false));
      app.tester.pumpAndSettle();
    }
    app.setContext("B");
    // The pop comes before any frame, so when the guard's second callback runs its route is no
    // longer active and it returns without touching the stack.
    if (c.popOwnRouteFirst) material::Navigator::of(*app.home).pop(true);
    app.tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    if (c.popOwnRouteFirst) {
      // true comes from the pop above; the guard would have answered false.
      EXPECT_EQ(result.value(), std::optional<bool>(true));
    }
    // The guarded page underneath is a page: its guard hides it but never pops it.
    const auto& routes = material::Navigator::of(*app.home).routes();
    // Covered: root page, guarded page and cover are left, 3. Already popped: root page and
    // guarded page, 2.
    EXPECT_EQ(routes.size(), c.coverWithDialog ? 3u : 2u);
    EXPECT_FALSE(below.isReady());
    if (c.coverWithDialog) {
      EXPECT_TRUE(app.tester.exists(find::text("Inne okno")));
    }
  }
}

TEST(DialogContextGuard, OnceHiddenTheContentNeverShowsAgain) {
  GuardApp app;
  // A guard on a page has nothing to close, and its content stays hidden after the way back.
  auto page = app.open("Treść", true);
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tester.exists(find::text("Treść")));
  app.setContext("B");
  app.tester.pumpAndSettle();
  // The guard matches again from here on, but its hidden_ flag is already set.
  app.setContext("A");
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::text("Treść")));
  // The root page and the guarded page: closeOwnRoute() returned early on the page kind.
  EXPECT_EQ(app.routeCount(), 2u);
  EXPECT_FALSE(page.isReady());
}

// An edit dialog's close frame: a dialog whose state keeps one, with a sub-dialog of its own.
class FramedDialog final : public kit::ui::StatefulWidget {
 public:
  // The three pointers are outputs: the state fills them on build, so the test can drive the frame
  // from outside the widget tree.
  FramedDialog(shared::dialogs::DialogCloseFrame** frame, BuildContext** context,
               std::shared_ptr<kit::ui::StateBase>* kept)
      : frame(frame), context(context), kept(kept) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  shared::dialogs::DialogCloseFrame** const frame;
  BuildContext** const context;
  std::shared_ptr<kit::ui::StateBase>* const kept;  // as a dialog's close() keeps its state while it asks
};

// Hands its frame, its context and a retained handle to the test on each build. The handle keeps
// the state, and the frame inside it, alive after the route has gone, which askDiscard() needs
// because it writes to the frame after its answer.
class FramedDialogState final : public kit::ui::State<FramedDialog> {
  WidgetPtr build(BuildContext& context) override {
    // Only notes the route; the tests call leave() themselves instead of going through stays().
    frame_.noteRoute(context);
    *widget().frame = &frame_;
    *widget().context = &context;
    *widget().kept = retain();
    return make<kit::ui::Text>(frame_.closing() ? "Zamykanie" : "Formularz");
  }
  shared::dialogs::DialogCloseFrame frame_;
};

std::unique_ptr<kit::ui::StateBase> FramedDialog::createState() const {
  return std::make_unique<FramedDialogState>();
}

// A FramedDialog opened over the app's page and settled.
struct OpenedFrame {
  // Null until the dialog's first build, which openFramed() waits for by settling.
  shared::dialogs::DialogCloseFrame* frame = nullptr;
  BuildContext* dialog = nullptr;
  std::shared_ptr<kit::ui::StateBase> kept;
};

// Its route's result.
auto openFramed(GuardApp& app, OpenedFrame& opened) {
  auto result = material::Navigator::of(*app.home).push<bool>(material::dialogRoute(
      [&opened](BuildContext&) -> WidgetPtr {
        // `opened` is captured by reference and written on build, so it must stay in place while
        // the dialog can still rebuild.
        return make<FramedDialog>(&opened.frame, &opened.dialog, &opened.kept);
      },
      false));
  app.tester.pumpAndSettle();
  return result;
}

TEST(DialogCloseFrame, LeavingTakesTheQuestionTheSubDialogsAndTheDialogOffOnceAndNothingBeneath) {
  struct Case {
    const char* name;
    // The cases stack up: bare, then with the question, then with a sub-dialog on top of the
    // question.
    bool ask;        // the discard question is open when the context leaves
    bool subDialog;  // and a sub-dialog of the dialog above it
  };
  for (const Case& c : {Case{"bare", false, false}, Case{"with its question", true, false},
                        Case{"with its question and a sub-dialog", true, true}}) {
    SCOPED_TRACE(c.name);
    GuardApp app;
    OpenedFrame opened;
    auto result = openFramed(app, opened);
    ASSERT_NE(opened.frame, nullptr);
    std::optional<kit::Future<bool>> asked;
    if (c.ask) {
      asked = opened.frame->askDiscard(
          *opened.dialog,
          shared::dialogs::YesNoQuestion{
              .content = "Porzucić zmiany?", .cancel = "Nie", .confirm = "Tak", .keyPrefix = "discard"});
      app.tester.pumpAndSettle();
      ASSERT_TRUE(app.tester.exists(find::text("Porzucić zmiany?")));
    }
    material::RoutePtr sub;
    if (c.subDialog) {
      sub = material::dialogRoute([](BuildContext&) -> WidgetPtr { return make<kit::ui::Text>("Kalendarz"); },
                                  false);
      (void)material::Navigator::of(*app.home).push<bool>(sub);
      app.tester.pumpAndSettle();
    }
    // Root page and dialog make 2, the question and the sub-dialog add one each: 2, 3 and 4 for
    // the three cases.
    EXPECT_EQ(app.routeCount(), 2u + (c.ask ? 1u : 0u) + (c.subDialog ? 1u : 0u));

    // `sub` is null in the first two cases, which leave() accepts as nothing to remove.
    EXPECT_TRUE(opened.frame->leave(*opened.dialog, {sub}));
    EXPECT_FALSE(opened.frame->leave(*opened.dialog, {sub}));  // once only
    EXPECT_TRUE(opened.frame->closing());
    app.tester.pumpAndSettle();
    // In the last case 4 routes shrink to 1: sub-dialog, question and dialog go, and the root page
    // stays.
    EXPECT_EQ(app.routeCount(), 1u);
    EXPECT_TRUE(app.tester.exists(find::text("Strona")));
    ASSERT_TRUE(result.isReady());
    // leave() closes without a result, unlike the guard's own close, which answers false.
    EXPECT_EQ(result.value(), std::nullopt);
    if (asked) {
      ASSERT_TRUE(asked->isReady());
      // A question whose route was taken away unanswered counts as "do not discard".
      EXPECT_FALSE(asked->value());
    }
  }
}

TEST(DialogCloseFrame, TheAnswerOfTheQuestionAndTheCloseWithAResult) {
  for (const bool discard : {false, true}) {
    SCOPED_TRACE(discard ? "discard" : "stay");
    GuardApp app;
    OpenedFrame opened;
    auto result = openFramed(app, opened);
    kit::Future<bool> asked = opened.frame->askDiscard(
        *opened.dialog,
        shared::dialogs::YesNoQuestion{
            .content = "Porzucić zmiany?", .cancel = "Nie", .confirm = "Tak", .keyPrefix = "discard"});
    app.tester.pumpAndSettle();
    // The question builds its button keys from keyPrefix, here "discard".
    app.tester.tap(find::byKey(kit::ui::Key(discard ? "discard-confirm" : "discard-cancel")));
    app.tester.pumpAndSettle();
    ASSERT_TRUE(asked.isReady());
    EXPECT_EQ(asked.value(), discard);
    // askDiscard() only reports the answer; even a confirmed discard does not mark the dialog as
    // closing.
    EXPECT_FALSE(opened.frame->closing());
    // The question is gone: leaving now takes only the dialog.
    EXPECT_EQ(app.routeCount(), 2u);
    // The overload with a result: it marks the frame closing and pops with true, which reaches the
    // future of the push.
    opened.frame->close(*opened.dialog, true);
    EXPECT_TRUE(opened.frame->closing());
    app.tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    EXPECT_EQ(result.value(), std::optional<bool>(true));
    EXPECT_EQ(app.routeCount(), 1u);
  }
}

TEST(DialogCloseFrame, MayCloseLeavesStaysWhileBusyAndAsksOnlyWhenThereIsSomethingToLose) {
  struct Case {
    const char* name;
    bool current;          // under the opened context when close() starts
    bool busy;             // a write runs
    bool ask;              // something to lose
    // Null means that no question may appear; the checks below rely on this too.
    const char* tap;       // the question's answer, when asked
    bool leaveWhileAsked;  // the context leaves before the answer
    bool closes;
    bool left;
  };
  const Case cases[] = {
      {"not current: it leaves", false, false, true, nullptr, false, false, true},
      {"busy: it stays and asks nothing", true, true, true, nullptr, false, false, false},
      {"nothing to lose: it closes", true, false, false, nullptr, false, true, false},
      {"the answer keeps it", true, false, true, "discard-cancel", false, false, false},
      {"the answer discards", true, false, true, "discard-confirm", false, true, false},
      {"the context left while asking", true, false, true, "discard-confirm", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardApp app;
    OpenedFrame opened;
    (void)openFramed(app, opened);
    // Captured by reference, so the test can change it while mayClose() is waiting for the answer.
    bool current = c.current;
    bool left = false;
    int asked = 0;
    std::function<shared::dialogs::YesNoQuestion()> question;
    if (c.ask) {
      question = [&asked] {
        // Counts how often the question is built, which shows that the busy and not-current cases
        // stop before it.
        ++asked;
        return shared::dialogs::YesNoQuestion{
            .content = "Porzucić zmiany?", .cancel = "Nie", .confirm = "Tak", .keyPrefix = "discard"};
      };
    }
    kit::Future<bool> closes =
        opened.frame->mayClose(*opened.dialog, {.current = [&current] { return current; },
                                                .leave = [&left] { left = true; },
                                                .busy = c.busy,
                                                .discardQuestion = question});
    app.tester.pumpAndSettle();
    EXPECT_EQ(asked, c.tap ? 1 : 0);
    EXPECT_EQ(app.tester.exists(find::text("Porzucić zmiany?")), c.tap != nullptr);
    if (c.tap) {
      // Changed before the tap, so the check after the answer is the one that sees it.
      if (c.leaveWhileAsked) current = false;
      app.tester.tap(find::byKey(kit::ui::Key(c.tap)));
      app.tester.pumpAndSettle();
    }
    ASSERT_TRUE(closes.isReady());
    EXPECT_EQ(closes.value(), c.closes);
    EXPECT_EQ(left, c.left);
    EXPECT_FALSE(opened.frame->closing());  // the caller closes
  }
}

TEST(DialogCloseFrame, TheDialogsButtonsAndBackFollowBusyWriteAndClosing) {
  struct Case {
    const char* name;
    bool busy;
    bool mayWrite;
    bool mayPop;
    // backCloses is true only when mayPop is, as closing_ stays false throughout this test.
    bool cancelOn, saveOn, backCloses;
  };
  const Case cases[] = {
      {"idle", false, true, false, true, true, false},
      {"busy", true, true, false, false, false, false},
      {"read-only", false, false, false, true, false, false},
      {"nothing to lose: back closes", false, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardApp app;
    // Stands alone, outside any dialog state: dialog() needs just closing_ and the view.
    shared::dialogs::DialogCloseFrame frame;
    int closeCalls = 0;
    int saveCalls = 0;
    auto result = material::Navigator::of(*app.home).push<bool>(material::dialogRoute(
        [&](BuildContext&) -> WidgetPtr {
          return frame.dialog(
              {.title = "Edycja",
               .content = make<kit::ui::Text>("Formularz"),
               .keyPrefix = "edit",
               .cancelLabel = "Anuluj",
               .saveText = "Zapisz",
               .busy = c.busy,
               .mayWrite = c.mayWrite,
               .semanticsIdentifier = "edit-dialog",
               .mayPop = c.mayPop},
              [&closeCalls] { ++closeCalls; }, [&saveCalls] { ++saveCalls; });
        },
        false));
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.tester.exists(find::text("Edycja")));
    EXPECT_EQ(app.tester.isEnabled(find::byKey(kit::ui::Key("edit-cancel"))), c.cancelOn);
    EXPECT_EQ(app.tester.isEnabled(find::byKey(kit::ui::Key("edit-save"))), c.saveOn);
    if (c.cancelOn) app.tester.tap(find::byKey(kit::ui::Key("edit-cancel")));
    if (c.saveOn) app.tester.tap(find::byKey(kit::ui::Key("edit-save")));
    app.tester.pumpAndSettle();
    EXPECT_EQ(closeCalls, c.cancelOn ? 1 : 0);
    EXPECT_EQ(saveCalls, c.saveOn ? 1 : 0);
    // The system's back: closes when it may, else asks the dialog to close.
    (void)material::Navigator::of(*app.home).maybePop();
    app.tester.pumpAndSettle();
    EXPECT_EQ(result.isReady(), c.backCloses);
    // Idle: one call from cancel and one from back, 2. Busy: only back, 1. Read-only: 2. With
    // mayPop: only cancel, 1, because back pops the dialog without asking.
    EXPECT_EQ(closeCalls, (c.cancelOn ? 1 : 0) + (c.backCloses ? 0 : 1));
  }
}

}  // namespace
}  // namespace talvaris
