// DialogContextGuard: hides at the first mismatch, closes only its own route, two frames later.
#include <gtest/gtest.h>

#include "kit/state/notifier_provider.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/shared/dialogs/dialog_context_guard.h"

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
  kit::StateProvider<std::string> context{[](kit::Ref&) { return std::string("A"); }};
};

struct GuardApp : GuardContextSource {
  GuardApp() {
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
          return make<kit::ui::Builder>([this](BuildContext& c) -> WidgetPtr {
            home = &c;
            return make<kit::ui::Text>("Strona");
          });
        }}));
    tester.pumpAndSettle();
  }

  WidgetPtr guarded(const std::string& text) {
    return make<DialogContextGuard>(
        make<kit::ui::Text>(text),
        DialogContextGuardOptions{
            .contextMatches = [this](kit::ui::WidgetRef& ref) { return ref.watch(context) == "A"; },
            .listenForMismatch =
                [this](kit::ui::WidgetRef& ref, std::function<void()> mismatch) {
                  ref.listen(context, [mismatch](const std::string& now) {
                    if (now != "A") mismatch();
                  });
                }});
  }

  kit::Future<std::optional<bool>> open(const std::string& text, bool page = false) {
    material::NavigatorState& nav = material::Navigator::of(*home);
    auto builder = [this, text](BuildContext&) -> WidgetPtr { return guarded(text); };
    return nav.push<bool>(page ? material::pageRoute(builder) : material::dialogRoute(builder, false));
  }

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
  EXPECT_EQ(app.routeCount(), 2u);
  app.tester.pump();
  app.tester.pump();
  app.tester.pumpAndSettle();
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.value(), std::optional<bool>(false));
  EXPECT_EQ(app.routeCount(), 1u);
  EXPECT_TRUE(app.tester.exists(find::text("Strona")));
}

TEST(DialogContextGuard, AContextThatFlipsBackBeforeTheNextFrameStillCloses) {
  GuardApp app;
  auto result = app.open("Formularz");
  app.tester.pumpAndSettle();
  app.setContext("B");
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
    app.setContext("A");
    auto result = app.open("Formularz");
    app.tester.pumpAndSettle();
    ASSERT_EQ(app.routeCount(), 3u);
    std::optional<kit::Future<std::optional<bool>>> cover;
    if (c.coverWithDialog) {
      cover = material::Navigator::of(*app.home).push<bool>(material::dialogRoute(
          [](BuildContext&) -> WidgetPtr { return make<kit::ui::Text>("Inne okno"); }, false));
      app.tester.pumpAndSettle();
    }
    app.setContext("B");
    if (c.popOwnRouteFirst) material::Navigator::of(*app.home).pop(true);
    app.tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    if (c.popOwnRouteFirst) {
      EXPECT_EQ(result.value(), std::optional<bool>(true));
    }
    // The guarded page underneath is a page: its guard hides it but never pops it.
    const auto& routes = material::Navigator::of(*app.home).routes();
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
  app.setContext("A");
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::text("Treść")));
  EXPECT_EQ(app.routeCount(), 2u);
  EXPECT_FALSE(page.isReady());
}

}  // namespace
}  // namespace talvaris
