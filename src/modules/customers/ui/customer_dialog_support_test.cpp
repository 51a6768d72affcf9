// The customer card dialogs' shared helpers: the save label, the discard question and the listeners that
// invalidate a dialog when its context or the rights it needs are gone.
#include "src/modules/customers/ui/customer_dialog_support.h"

#include <gtest/gtest.h>

#include "kit/ui/material/dialogs.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"

namespace talvaris::customers {
namespace {

// Checks the save label, the discard question and the context listeners, each with a table of
// cases run in one loop. The label test calls the function directly, while the other two build a
// new CustomerCardScreenWorld per case, open a real dialog in it and pump until it settles before
// looking at the result. LossListener stands in for a customer dialog there: it registers the
// listeners in initState and counts their calls in an int owned by the test. Expected texts are
// looked up by key through englishText, so a changed wording does not break the tests.
std::string englishText(std::string_view key) {
  return std::string(CustomersTexts("en").text(key));
}

TEST(CustomerSaveLabel, SavingWinsOverAHeldOutcome) {
  struct Case {
    bool saving;
    bool held;
    const char* key;
  };
  // All four combinations of the two flags; the last two show that `held` makes no difference
  // while saving.
  for (const Case& c : std::vector<Case>{{false, false, "customerSave"},
                                         {false, true, "customerConfirmPending"},
                                         {true, true, "customerSaving"},
                                         {true, false, "customerSaving"}}) {
    // Names the failing row, for example "customerSaving saving held", since the loop shares one
    // expectation.
    SCOPED_TRACE(std::string(c.key) + (c.saving ? " saving" : "") + (c.held ? " held" : ""));
    EXPECT_STREQ(customerSaveLabelKey(c.saving, c.held), c.key);
  }
}

TEST(CustomerDiscardQuestion, SaysWhatIsLostAndIsTrueOnlyWhenConfirmed) {
  struct Case {
    const char* name;
    bool uncertain;
    bool confirm;  // else keeps editing
    const char* confirmKey;
    const char* messageKey;
  };
  const std::vector<Case> cases = {
      {"draft dropped", false, true, "customerDiscard", "customerDiscardDraft"},
      {"unconfirmed outcome kept editing", true, false, "customerDiscard", "customerUncertainClose"},
      {"reload", false, true, "customerReload", "customerDiscardDraft"},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, so no dialog or answer carries over to the next.
    SCOPED_TRACE(c.name);
    testing::CustomerCardScreenWorld world;
    std::optional<bool> answer;
    // The coroutine lambda captures nothing and takes all it needs as parameters. Captures would
    // live in the temporary lambda, which is gone once this statement ends, while the coroutine
    // still waits for the tap.
    kit::spawn([](kit::ui::BuildContext& on, bool uncertain, const char* key,
                  std::optional<bool>& out) -> kit::Future<void> {
      kit::Future<bool> asked = confirmCustomerDiscard(on, uncertain, key);
      out = co_await std::move(asked);
    }(*world.home, c.uncertain, c.confirmKey, answer));
    // The question has to be on screen before its texts can be found or its button tapped.
    world.tester.pumpAndSettle();
    EXPECT_TRUE(world.shows(englishText("customerDiscardTitle")));
    EXPECT_TRUE(world.shows(englishText(c.messageKey)));
    const std::string button = englishText(c.confirm ? c.confirmKey : "customerKeepEditing");
    // Stops the test here if the button is missing, because without a tap the question stays open
    // and the checks below mean nothing.
    ASSERT_TRUE(world.tester.tap(kit::ui::find::text(button)));
    world.tester.pumpAndSettle();
    EXPECT_FALSE(world.shows(englishText("customerDiscardTitle")));
    // Compares with a filled optional, so a question that never returned fails even in the case
    // that expects false.
    EXPECT_EQ(answer, std::optional<bool>(c.confirm));
  }
}

// A dialog body that listens as the customer dialogs do and counts the invalidations.
class LossListener final : public kit::ui::ConsumerStatefulWidget {
 public:
  // The counter is a borrowed pointer; it belongs to the test body, not to the widget.
  LossListener(CustomerCardScope scope, int* invalidations)
      : scope(std::move(scope)), invalidations(invalidations) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CustomerCardScope scope;
  int* const invalidations;
};

class LossListenerState final : public kit::ui::ConsumerState<LossListener> {
 public:
  // Registers once per mounted dialog, with the snapshot and epoch recorded in the scope as the
  // baseline. The callback copies the counter pointer and so does not depend on this state object.
  void initState() override {
    int* invalidations = widget().invalidations;
    invalidateOnCustomerContextLoss(ref(), widget().scope.record.snapshot, widget().scope.record.epoch,
                                    CustomerKeysDenial::closes, [invalidations] { ++*invalidations; });
  }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override { return kit::ui::SizedBox::shrink(); }
};

std::unique_ptr<kit::ui::StateBase> LossListener::createState() const {
  return std::make_unique<LossListenerState>();
}

TEST(CustomerContextLoss, EachLossInvalidatesAndNothingElseDoes) {
  struct Case {
    const char* name;
    std::function<void(testing::CustomerCardScreenWorld&)> change;
    bool invalidated;
  };
  // The first and last rows are the controls: no change at all, and a change of keys that keeps
  // "customers.view".
  const std::vector<Case> cases = {
      {"nothing changes", [](testing::CustomerCardScreenWorld&) {}, false},
      {"another organization",
       [](testing::CustomerCardScreenWorld& w) {
         w.setContext(talvaris::testing::OrganizationContextTestWorld::context(
             talvaris::testing::testOrganization("7c2e1d3b-8e4f-4b72-ad9c-3f5a7b9e1d02"), "member"));
       },
       true},
      {"another sign-in",
       [](testing::CustomerCardScreenWorld& w) {
         // The listener compares for inequality, so one step up is enough to count as another
         // sign-in.
         auto epoch = w.tester.container().read(sessionAuthEpochProvider.notifier());
         epoch->setState(epoch->state() + 1);
       },
       true},
      {"module switched off",
       [](testing::CustomerCardScreenWorld& w) {
         w.tester.container().read(w.customersAllowed.notifier())->setState(false);
       },
       true},
      {"view right lost",
       [](testing::CustomerCardScreenWorld& w) {
         // The keys settle without "customers.view", which is a loss even though another right is
         // present.
         w.tester.container().read(w.keys.notifier())->setState(std::set<std::string>{"customers.manage"});
       },
       true},
      {"another right changes",
       [](testing::CustomerCardScreenWorld& w) {
         w.tester.container()
             .read(w.keys.notifier())
             ->setState(std::set<std::string>{"customers.view", "customers.manage"});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::CustomerCardScreenWorld world;
    // The role must be "member", or the capability listener is not registered and the "view right
    // lost" row could not pass. It is set before the scope is taken, whose snapshot carries the
    // role.
    world.setRole("member", {"customers.view"});
    int invalidations = 0;
    const CustomerCardScope scope = world.scope();
    kit::ui::material::Route::Builder builder =
        [scope, &invalidations](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
      return kit::ui::make<LossListener>(scope, &invalidations);
    };
    kit::spawn(kit::ui::material::showDialog<bool>(*world.home, std::move(builder)));
    world.tester.pumpAndSettle();
    // Without a mounted listener the count would stay 0 and the rows that expect no invalidation
    // would pass for the wrong reason.
    ASSERT_TRUE(world.tester.exists(kit::ui::find::byType<LossListener>()));
    c.change(world);
    world.tester.pumpAndSettle();
    // Tests for more than zero, not for one, because a single change may trip several listeners.
    EXPECT_EQ(invalidations > 0, c.invalidated) << invalidations;
  }
}

}  // namespace
}  // namespace talvaris::customers
