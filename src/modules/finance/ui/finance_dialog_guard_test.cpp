// FinanceDialogGuard: a dialog closes without a result when the organization or the session it was opened
// for changes, and one opened for an already stale scope is removed after its first frame.
#include "src/modules/finance/ui/finance_dialog_guard.h"

#include <gtest/gtest.h>

#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/finance/testing/finance_fakes.h"

namespace talvaris::finance {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Drives the guard through a small app whose home page opens a guarded text, then changes the
// session underneath it. The constructor sets an owner's context and captures the home page's
// BuildContext; open() pushes a guarded route from there, and expectClosedWithoutAResult() checks
// the removal. The first test changes the scope while a dialog is open, the second opens one with
// a scope that is already old.
struct GuardedDialogs : testing::FinanceTestSources {
  GuardedDialogs() : tester(kit::ui::WidgetTester::Options{.overrides = overrides()}) {
    tester.container().read(context.notifier())->setState(testing::financeContext("owner"));
    tester.pump();
    tester.pumpWidget(
        make<material::MaterialApp>(material::MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
          return make<kit::ui::Builder>([this](BuildContext& c) -> WidgetPtr {
            // This context lies below MaterialApp, so Navigator::of can find the app's navigator
            // from it later.
            home = &c;
            return make<kit::ui::Text>("Strona");
          });
        }}));
    tester.pumpAndSettle();
  }
  // After the next frame the dialog is gone and its future answered without a result, the home page alone.
  void expectClosedWithoutAResult(const kit::Future<std::optional<bool>>& result) {
    // One frame is enough for the text to vanish; the route and its future are checked after
    // settling, because the removal follows that frame.
    tester.pump();
    EXPECT_FALSE(tester.exists(find::text("Formularz")));
    tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    EXPECT_EQ(result.value(), std::nullopt);
    EXPECT_EQ(routeCount(), 1u);
  }
  FinanceScope scope() { return readScopeRecord(tester.container()); }
  kit::Future<std::optional<bool>> open(const FinanceScope& opened) {
    return material::Navigator::of(*home).push<bool>(material::dialogRoute(
        [opened](BuildContext&) -> WidgetPtr {
          return make<FinanceDialogGuard>(opened, make<kit::ui::Text>("Formularz"));
        },
        false));
  }
  // Replaces the organization context and leaves the epoch alone, while signInAgain does the
  // reverse, so the two rows exercise different listeners of the guard.
  void switchOrganization() {
    tester.container()
        .read(context.notifier())
        ->setState(testing::financeContext("owner", testing::kOtherOrg));
  }
  void signInAgain() {
    tester.container().read(sessionAuthEpochProvider.notifier())->update([](int epoch) { return epoch + 1; });
  }
  std::size_t routeCount() { return material::Navigator::of(*home).routes().size(); }

  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
};

TEST(FinanceDialogGuard, ClosesWithoutAResultWhenTheScopeGoesStale) {
  struct Row {
    const char* name;
    void (GuardedDialogs::*change)();
  };
  const Row rows[] = {{"organization switch", &GuardedDialogs::switchOrganization},
                      {"new sign-in of the same person", &GuardedDialogs::signInAgain}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new app per row keeps the changed scope of one row out of the next.
    GuardedDialogs app;
    auto result = app.open(app.scope());
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.tester.exists(find::text("Formularz")));
    (app.*row.change)();
    app.expectClosedWithoutAResult(result);
  }
}

TEST(FinanceDialogGuard, StaysWhileTheScopeIsCurrentAndRemovesADialogOfAStaleScope) {
  GuardedDialogs app;
  auto current = app.open(app.scope());
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("Formularz")));
  EXPECT_FALSE(current.isReady());
  // Closes the first dialog by hand; otherwise the route count at the end would be 2, not 1.
  material::Navigator::of(*app.home).pop();
  app.tester.pumpAndSettle();

  // Taken before the epoch goes up, so it is one behind when the dialog opens. Nothing changes
  // after opening, which leaves contextMatches, not the listeners, to notice it.
  const FinanceScope stale = app.scope();
  app.signInAgain();
  app.tester.pumpAndSettle();
  auto result = app.open(stale);
  app.expectClosedWithoutAResult(result);
}

}  // namespace
}  // namespace talvaris::finance
