// Navigator, dialogs, pop guards and snack bars in a material app, driven as screen tests drive them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/overlay.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/stack.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

using namespace std::chrono_literals;

// An app whose home page hands its context to the test.
struct AppFixture {
  // The builders made by pumpApp point back at this fixture, so it must not move while the tree is
  // alive.
  WidgetTester tester;
  // Written each time the page is built, and null before the first pumpApp; it is the context that
  // tests pass to dialogs, overlays and the messenger.
  BuildContext* home = nullptr;
  // May be called again on the same fixture: the tester then updates the running app with the new
  // home instead of starting over, which the test of a replaced home depends on. Without a page it
  // shows a plain text that tests look for and tap.
  void pumpApp(std::function<WidgetPtr(BuildContext&)> page = {}) {
    tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [this, page](BuildContext&) -> WidgetPtr {
      return make<Builder>([this, page](BuildContext& inner) -> WidgetPtr {
        home = &inner;
        // The conversion gives both branches the same type, which the conditional operator needs.
        return page ? page(inner) : WidgetPtr(make<Center>(make<Text>("Strona główna")));
      });
    }}));
  }
  // Looks the navigator up through the page's context, so pumpApp has to come first.
  NavigatorState& nav() { return Navigator::of(*home); }
};

// The buttons keep a reference to the dialog's context and use it when tapped, while the dialog is
// still mounted. Both pop a bool, which the test with a result of another type makes use of.
WidgetPtr yesNoDialog(BuildContext& c) {
  return make<AlertDialog>(AlertDialogOptions{
      .title = "Usunąć zlecenie?",
      .contentText = "Tej operacji nie można cofnąć.",
      .actions = {
          make<TextButton>("Anuluj", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(false); }}),
          make<FilledButton>("Usuń", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(true); }})}});
}

TEST(Navigation, PushedPageReturnsItsResultAndHidesThePageBelow) {
  AppFixture app;
  app.pumpApp();
  // The home alone does not count as something to pop.
  EXPECT_FALSE(app.nav().canPop());
  // The result is optional because a page can also close without giving one.
  Future<std::optional<std::string>> result =
      app.nav().push<std::string>(pageRoute([](BuildContext& c) -> WidgetPtr {
        return make<Center>(make<FilledButton>(
            "Wybierz", ButtonOptions{.onPressed = [&c] { Navigator::of(c).pop(std::string("klient-7")); }}));
      }));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.nav().canPop());
  EXPECT_TRUE(app.tester.exists(find::text("Strona główna")));  // kept, with its state, offstage
  // Finding the text is not enough to tap it. The tester reports a test failure for a covered
  // target, and this macro expects that failure and checks its wording.
  EXPECT_NONFATAL_FAILURE(app.tester.tap(find::text("Strona główna")), "the target");
  app.tester.tap(find::text("Wybierz"));
  app.tester.pumpAndSettle();
  // Asserted first, so that the value is read only from a completed future.
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.value(), std::optional<std::string>("klient-7"));
  // With the pushed page gone, the same text can be tapped again.
  EXPECT_TRUE(app.tester.tap(find::text("Strona główna")));
  EXPECT_THROW(app.nav().pop(), StateError);  // the home stays
}

// A home page that counts taps in its State.
class CountingPage final : public StatefulWidget {
 public:
  explicit CountingPage(std::string title) : title(std::move(title)) {}
  std::unique_ptr<StateBase> createState() const override;
  // The title belongs to the widget and the count to its state, so a replaced widget shows which
  // of the two was carried over.
  const std::string title;
};
class CountingPageState final : public State<CountingPage> {
  WidgetPtr build(BuildContext&) override {
    // The title is read from the current widget on every build: after an update that keeps the
    // state, a new title appears beside the old count.
    return make<Center>(make<TextButton>(widget().title + " " + std::to_string(taps_),
                                         ButtonOptions{.onPressed = [this] { setState([&] { ++taps_; }); }}));
  }
  int taps_ = 0;
};
// Defined after the state class because make_unique needs the complete type.
std::unique_ptr<StateBase> CountingPage::createState() const {
  return std::make_unique<CountingPageState>();
}

TEST(Navigation, ANewHomeReplacesTheFirstPageAndKeepsThePagesAboveIt) {
  struct Case {
    const char* name;
    std::function<WidgetPtr()> home;
    std::string shown;
  };
  // Each case starts from a home tapped once. A widget of the same type and without a key takes
  // over the state, giving "Pulpit 1"; another key gives new state, hence "Pulpit 0"; another type
  // has no count at all.
  std::vector<Case> cases{
      {"the same page with new data keeps its state", [] { return make<CountingPage>("Pulpit"); },
       "Pulpit 1"},
      {"a page of another key starts afresh", [] { return keyed<CountingPage>(Key("inny"), "Pulpit"); },
       "Pulpit 0"},
      {"a page of another type", [] { return make<Text>("Logowanie"); }, "Logowanie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture app;
    app.pumpApp([](BuildContext&) { return make<CountingPage>("Start"); });
    app.tester.tap(find::text("Start 0"));
    app.tester.pump();
    ASSERT_TRUE(app.tester.exists(find::text("Start 1")));
    // The reference is used again after the app has been pumped with a new home, so the test also
    // requires the navigator's state to survive that.
    NavigatorState& nav = app.nav();
    auto details = nav.push(pageRoute([](BuildContext&) { return make<CountingPage>("Szczegóły"); }));
    app.tester.pumpAndSettle();
    // One tap gives the upper page a count of its own, so losing its state would show as
    // "Szczegóły 0".
    app.tester.tap(find::text("Szczegóły 0"));
    app.tester.pump();
    // Held to compare identity later: an equal-looking route made anew would not pass.
    RoutePtr top = nav.currentRoute();

    app.pumpApp([home = c.home](BuildContext&) { return home(); });
    app.tester.pumpAndSettle();
    // The pushed page stays on top as it was; the new home waits below it.
    EXPECT_EQ(nav.routes().size(), 2u);
    EXPECT_EQ(nav.currentRoute(), top);
    EXPECT_TRUE(app.tester.exists(find::text("Szczegóły 1")));
    // Replacing the home must not complete the future of the page above it.
    EXPECT_FALSE(details.isReady());
    // Only now does the new home come into view, where its text can be found.
    nav.pop();
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.tester.exists(find::text(c.shown)));
    // Matches the old title with any count, so neither "Start 0" nor "Start 1" may be left.
    EXPECT_FALSE(app.tester.exists(find::textContaining("Start")));
  }
}

TEST(Navigation, DialogReturnsTheChosenValueAndAResultOfAnotherTypeIsNone) {
  AppFixture app;
  app.pumpApp();
  auto chosen = showDialog<bool>(*app.home, yesNoDialog);
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("Usunąć zlecenie?")));
  EXPECT_NONFATAL_FAILURE(app.tester.tap(find::text("Strona główna")), "");  // under the barrier
  app.tester.tap(find::text("Usuń"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(chosen.isReady());
  // The dialog popped true, which arrives wrapped in the optional.
  EXPECT_EQ(chosen.value(), std::optional<bool>(true));
  EXPECT_FALSE(app.tester.exists(find::text("Usunąć zlecenie?")));

  // The same dialog is asked for an int although its buttons pop a bool.
  auto typed = showDialog<int>(*app.home, yesNoDialog);
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Anuluj"));  // pops a bool
  app.tester.pumpAndSettle();
  ASSERT_TRUE(typed.isReady());
  // A value of the wrong type completes the future with no result, just as a dismissal does; it
  // neither throws nor leaves the caller waiting.
  EXPECT_EQ(typed.value(), std::nullopt);
}

TEST(Navigation, BarrierDismissesOnlyWhenAllowed) {
  struct Case {
    const char* name;
    bool dismissible;
    bool closes;
  };
  for (Case c : {Case{"dismissible", true, true}, Case{"not dismissible", false, false}}) {
    SCOPED_TRACE(c.name);
    AppFixture app;
    app.pumpApp();
    auto r = showDialog<bool>(*app.home, yesNoDialog, DialogOptions{.barrierDismissible = c.dismissible});
    app.tester.pumpAndSettle();
    // The tap is expected to land in both cases: a barrier that does not dismiss still takes it.
    EXPECT_TRUE(app.tester.tapAt(find::byType<Navigator>(), {4, 4}));  // the barrier's corner
    app.tester.pumpAndSettle();
    EXPECT_EQ(r.isReady(), c.closes);
    EXPECT_EQ(app.tester.exists(find::text("Usunąć zlecenie?")), !c.closes);
    // In the other case the future is still open and has no value to read.
    if (c.closes) {
      EXPECT_EQ(r.value(), std::nullopt);
    }
  }
}

TEST(Navigation, PopGuardRefusesEscapeAndBackWhileBusy) {
  AppFixture app;
  app.pumpApp();
  bool busy = true;
  int refused = 0;
  // Taken out of the builder so that the test can rebuild the dialog's content from outside.
  StatefulBuilder::SetState setDialogState;
  auto r = showDialog<bool>(*app.home, [&](BuildContext&) -> WidgetPtr {
    return make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
      setDialogState = set;
      // canPop receives the value busy has during this build. Changing the variable alone would
      // leave the guard as it was, so the test later changes it through setDialogState and pumps a
      // frame.
      return make<PopScope>(make<AlertDialog>(AlertDialogOptions{.title = "Zapisywanie"}),
                            PopScope::Options{.canPop = !busy, .onPopInvoked = [&](bool didPop) {
                                                if (!didPop) ++refused;
                                              }});
    });
  });
  app.tester.pumpAndSettle();
  EXPECT_TRUE(sendKeyEvent(app.tester.root(), {LogicalKey::escape}));  // taken, and refused
  EXPECT_TRUE(pageBack(app.tester.root()));
  app.tester.tapAt(find::byType<Navigator>(), {4, 4});
  app.tester.pumpAndSettle();
  // One refusal each for Escape, the back action and the tap on the barrier.
  EXPECT_EQ(refused, 3);
  EXPECT_FALSE(r.isReady());
  // This attempt is refused too and makes the count four, the number checked at the end.
  EXPECT_FALSE(app.nav().maybePop());
  EXPECT_TRUE(app.tester.exists(find::text("Zapisywanie")));

  setDialogState([&] { busy = false; });
  app.tester.pump();
  EXPECT_TRUE(sendKeyEvent(app.tester.root(), {LogicalKey::escape}));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(r.isReady());
  EXPECT_EQ(r.value(), std::nullopt);
  // Still four: the pop that succeeded is not counted as a refusal.
  EXPECT_EQ(refused, 4);
}

TEST(Navigation, EscapeClosesDialogsButNotPages) {
  AppFixture app;
  app.pumpApp();
  auto page = app.nav().push(pageRoute([](BuildContext&) { return make<Text>("Szczegóły"); }));
  app.tester.pumpAndSettle();
  // False means that nobody took the key, so a page leaves Escape free for other uses.
  EXPECT_FALSE(sendKeyEvent(app.tester.root(), {LogicalKey::escape}));
  EXPECT_FALSE(page.isReady());
  auto dialog = showDialog<bool>(*app.home, yesNoDialog);
  app.tester.pumpAndSettle();
  // The same key is taken once a dialog is on top, and the page below it stays.
  EXPECT_TRUE(sendKeyEvent(app.tester.root(), {LogicalKey::escape}));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(dialog.isReady());
  // The back action, unlike Escape, does close a page.
  EXPECT_TRUE(pageBack(app.tester.root()));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(page.isReady());
  EXPECT_FALSE(pageBack(app.tester.root()));  // the home stays
}

TEST(Navigation, RemoveRouteTakesOutADialogThatIsNotOnTop) {
  AppFixture app;
  app.pumpApp();
  // Receives the dialog's route through the last argument of showDialog, since the call itself
  // returns only the future.
  RoutePtr first;
  auto a = showDialog<bool>(
      *app.home, [](BuildContext&) { return make<AlertDialog>(AlertDialogOptions{.title = "Pierwszy"}); }, {},
      &first);
  auto b = showDialog<bool>(
      *app.home, [](BuildContext&) { return make<AlertDialog>(AlertDialogOptions{.title = "Drugi"}); });
  app.tester.pumpAndSettle();
  // Active means still in the navigator, current means on top; with the second dialog above it,
  // the first is one but not the other.
  EXPECT_TRUE(first->isActive());
  EXPECT_FALSE(first->isCurrent());
  app.nav().removeRoute(first);
  app.tester.pumpAndSettle();
  EXPECT_FALSE(first->isActive());
  ASSERT_TRUE(a.isReady());
  // A route removed from the middle completes with no result, so its caller is not left waiting,
  // while the dialog above it stays open.
  EXPECT_EQ(a.value(), std::nullopt);
  EXPECT_FALSE(b.isReady());
  EXPECT_FALSE(app.tester.exists(find::text("Pierwszy")));
  EXPECT_TRUE(app.tester.exists(find::text("Drugi")));
  EXPECT_TRUE(app.nav().currentRoute()->isCurrent());
  // The route is no longer in the navigator, so a second removal is an error rather than a silent
  // no-op.
  EXPECT_THROW(app.nav().removeRoute(first), StateError);
}

TEST(Navigation, PopUntilAndNestedNavigators) {
  AppFixture app;
  app.pumpApp();
  for (const char* name : {"a", "b", "c"}) {
    app.nav().push(
        pageRoute([name](BuildContext&) { return make<Text>(name); }, RouteSettings{.name = name}));
  }
  app.tester.pumpAndSettle();
  // Pops c and b and stops at the first route that satisfies the condition. That route stays,
  // which leaves the home and a.
  app.nav().popUntil([](const Route& r) { return r.settings().name == "a"; });
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.nav().routes().size(), 2u);
  EXPECT_EQ(app.nav().currentRoute()->settings().name, "a");

  // A nested navigator inside a page: of() finds it, of(root) the app's.
  NavigatorState* inner = nullptr;
  NavigatorState* outer = nullptr;
  app.nav().push(pageRoute([&](BuildContext&) -> WidgetPtr {
    return make<Navigator>(NavigatorOptions{.home = [&](BuildContext& c) -> WidgetPtr {
      inner = &Navigator::of(c);
      // The extra argument skips the nested navigator and asks for the outermost one.
      outer = &Navigator::of(c, true);
      return make<Text>("wewnątrz");
    }});
  }));
  app.tester.pumpAndSettle();
  // Both pointers are set only when the nested home is built, hence the settling before this
  // check.
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, outer);
  EXPECT_EQ(outer, &app.nav());
  inner->push(pageRoute([](BuildContext&) { return make<Text>("głębiej"); }));
  app.tester.pumpAndSettle();
  // The inner navigator has a page to pop, so it takes the back action before the app's navigator
  // sees it.
  EXPECT_TRUE(pageBack(app.tester.root()));  // the inner one pops first
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("wewnątrz")));
  // The home, a and the page holding the nested navigator: the back action removed nothing here.
  EXPECT_EQ(app.nav().routes().size(), 3u);
}

TEST(SnackBars, ShowOneAtATimeFromAQueue) {
  AppFixture app;
  app.pumpApp();
  auto& messenger = ScaffoldMessenger::of(*app.home);
  int undone = 0;
  auto first = messenger.showSnackBar({.content = "Zapisano", .duration = 4s});
  auto second = messenger.showSnackBar(
      {.content = "Usunięto", .action = SnackBarAction{"Cofnij", [&] { ++undone; }}, .duration = 4s});
  // Without a duration the bar has no timeout and stays until something closes it.
  auto third = messenger.showSnackBar({.content = "Brak połączenia", .duration = std::nullopt});
  app.tester.pump();
  EXPECT_TRUE(app.tester.exists(find::text("Zapisano")));
  EXPECT_FALSE(app.tester.exists(find::text("Usunięto")));
  // The bar on show counts as well as the two waiting.
  EXPECT_EQ(messenger.queueLength(), 3u);

  // Exactly the first bar's duration: it times out and the next one is already up after this
  // single pump.
  app.tester.pump(4s);
  ASSERT_TRUE(first.isReady());
  EXPECT_EQ(first.value(), SnackBarClosedReason::timeout);
  EXPECT_TRUE(app.tester.exists(find::text("Usunięto")));
  app.tester.tap(find::text("Cofnij"));
  app.tester.pump();
  EXPECT_EQ(undone, 1);
  // Tapping the action both runs its callback and closes the bar, with a reason that tells it from
  // a timeout.
  EXPECT_EQ(second.value(), SnackBarClosedReason::action);

  // Persistent: still there long after.
  app.tester.pump(std::chrono::minutes(5));
  EXPECT_TRUE(app.tester.exists(find::text("Brak połączenia")));
  EXPECT_FALSE(third.isReady());
  // Closes the bar that has no timeout; the reason given is hide.
  messenger.hideCurrentSnackBar();
  app.tester.pump();
  EXPECT_EQ(third.value(), SnackBarClosedReason::hide);
  EXPECT_FALSE(app.tester.exists(find::text("Brak połączenia")));
}

TEST(Navigation, DialogHasAFixedWidthAndAMaximumHeightFraction) {
  AppFixture app;
  app.pumpApp();
  WidgetList lines;
  // Enough lines to outgrow the limit checked below: even at 10 per line they would need 400.
  for (int i = 0; i < 40; ++i) lines.push_back(make<Text>("pozycja " + std::to_string(i)));
  showDialog<bool>(*app.home, [&](BuildContext&) -> WidgetPtr {
    return make<AlertDialog>(AlertDialogOptions{
        .title = "Lista",
        .content = make<Column>(lines),
        .layout = {.width = 400, .maxHeightFactor = 0.5, .semanticsIdentifier = "list-dialog"},
        .scrollable = true});
  });
  app.tester.pumpAndSettle();
  // Found by the identifier given in the layout, so the rectangle is the dialog's and not that of
  // the text inside.
  Rect r = app.tester.rectOf(find::semanticsId("list-dialog"));
  EXPECT_DOUBLE_EQ(r.width(), 400);
  EXPECT_LE(r.height(), 300);
  // A lower bound as well, so that a collapsed dialog would not pass the height check.
  EXPECT_GT(r.height(), 100);
}

TEST(Navigation, OverlayEntriesFloatAbovePagesUntilRemoved) {
  AppFixture app;
  app.pumpApp();
  // Captured by reference in the entry's builder, so a later build reads whatever it holds then.
  std::string label = "Podpowiedź";
  auto hint = std::make_shared<OverlayEntry>([&](BuildContext&) -> WidgetPtr {
    return make<Positioned>(StackPlacement{.left = 10, .top = 10}, make<Text>(label));
  });
  Overlay::of(*app.home).insert(hint);
  app.tester.pump();
  EXPECT_TRUE(app.tester.exists(find::text("Podpowiedź")));
  // An entry already in the overlay cannot be inserted a second time.
  EXPECT_THROW(Overlay::of(*app.home).insert(hint), StateError);
  label = "Nowa treść";
  // Assigning the label changes nothing on screen by itself; the entry has to be marked and a
  // frame pumped.
  hint->markNeedsBuild();
  app.tester.pump();
  EXPECT_TRUE(app.tester.exists(find::text("Nowa treść")));
  // Pages pushed later still sit below it.
  app.nav().push(pageRoute([](BuildContext&) { return make<Text>("Strona"); }));
  app.tester.pumpAndSettle();
  // A successful tap proves more than presence: the page pushed after the entry does not cover it.
  EXPECT_TRUE(app.tester.tap(find::text("Nowa treść")));
  hint->remove();
  app.tester.pump();
  // Checked after a pump, once the removal has been carried out in the tree.
  EXPECT_FALSE(hint->mounted());
  EXPECT_FALSE(app.tester.exists(find::text("Nowa treść")));
}

TEST(Theme, AppSwitchesModeWithAnAnimationThatSettles) {
  WidgetTester tester;
  ThemeData light = ThemeData::light(), dark = ThemeData::dark();
  // Written whenever the home is built, so it holds the surface colour of the theme last seen
  // there.
  Color seen;
  // Makes the same app for either mode; pumping it a second time updates the running app, which is
  // what starts the change of theme.
  auto app = [&](ThemeMode mode) {
    return make<MaterialApp>(MaterialAppOptions{
        .theme = light, .darkTheme = dark, .themeMode = mode, .home = [&](BuildContext& c) -> WidgetPtr {
          seen = Theme::of(c).colorScheme.surface;
          return make<Text>("x");
        }});
  };
  tester.pumpWidget(app(ThemeMode::light));
  EXPECT_EQ(seen, light.colorScheme.surface);
  tester.pumpWidget(app(ThemeMode::dark));
  tester.pump(100ms);
  // Part of the way through the change the colour must be neither end value; a switch made at once
  // would already equal the dark one.
  EXPECT_NE(seen, light.colorScheme.surface);
  EXPECT_NE(seen, dark.colorScheme.surface);
  // Runs the remaining frames; the animation has to come to an end, and exactly on the dark
  // colour.
  tester.pumpAndSettle();
  EXPECT_EQ(seen, dark.colorScheme.surface);
}

}  // namespace
}  // namespace kit::ui::material
