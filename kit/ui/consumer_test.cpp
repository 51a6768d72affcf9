// Consumer widgets: watching rebuilds on change, listening until the next build, overrides from the
// tester, and unmounting drops the watch so that an auto-disposing provider goes.
#include "kit/ui/consumer.h"

#include <gtest/gtest.h>

#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/state/state.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/flex.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

// Runs consumers through a widget tree and checks the text shown, the changes heard and the errors
// reported. nameProvider raises computations when its state is created and disposals when that
// state is dropped; SetUp zeroes both, so a test counts from nothing. rename changes the state
// from outside the tree, and a pump then lets rebuilds and disposal happen before the
// expectations.
int disposals = 0;
int computations = 0;

inline const auto nameProvider = kit::StateProvider<std::string>([](kit::Ref& ref) {
                                   ++computations;
                                   ref.onDispose([] { ++disposals; });
                                   return std::string("Anna");
                                 })
                                     .named("nameProvider")
                                     .autoDispose();

class Greeting final : public ConsumerWidget {
 public:
  WidgetPtr build(BuildContext&, WidgetRef& ref) const override {
    return make<Text>("Cześć " + ref.watch(nameProvider));
  }
};

class ConsumerTest : public ::testing::Test {
 protected:
  void SetUp() override { disposals = computations = 0; }
  void rename(WidgetTester& t, const std::string& name) {
    // Reads the notifier without subscribing, so rename itself does not keep the auto-disposing
    // provider alive.
    t.container().read(nameProvider.notifier())->setState(name);
  }
};

TEST_F(ConsumerTest, WatchRebuildsOnChangeAndUnmountingLetsTheProviderGo) {
  WidgetTester tester;
  tester.pumpWidget(make<Column>(WidgetList{make<Greeting>()}));
  EXPECT_EQ(tester.count(find::text("Cześć Anna")), 1u);

  rename(tester, "Ola");
  tester.pump();
  EXPECT_EQ(tester.count(find::text("Cześć Ola")), 1u);
  // Setting a state replaces the value but does not run the create function again, so nothing is
  // disposed.
  EXPECT_EQ(disposals, 0);

  // The empty column takes Greeting out of the tree, which releases the only watch on the
  // provider.
  tester.pumpWidget(make<Column>(WidgetList{}));
  tester.pump();
  EXPECT_EQ(disposals, 1);
  EXPECT_FALSE(tester.container().exists(nameProvider));
}

TEST_F(ConsumerTest, ARebuildThatWatchesAgainKeepsTheProvider) {
  WidgetTester tester;
  tester.pumpWidget(make<Greeting>());
  tester.root().rootElement()->markNeedsBuild();
  tester.pumpWidget(
      make<Greeting>());  // a new widget of the same type: the element rebuilds and watches again
  tester.pump();
  // The rebuild drops the old watch before it makes the new one. Zero disposals and a single
  // computation show that the provider's state survived that gap.
  EXPECT_EQ(disposals, 0);
  EXPECT_EQ(computations, 1);
}

class NameLog final : public ConsumerStatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// Shared by the whole test program and not reset by SetUp, so a test that uses it clears it first.
std::vector<std::string> heard;

class NameLogState final : public ConsumerState<NameLog> {
  void initState() override {
    ref().listenManual(nameProvider, [](const std::string* previous, const std::string& next) {
      heard.push_back((previous ? *previous : std::string("-")) + "->" + next);
    });
  }
  WidgetPtr build(BuildContext&) override { return make<Text>("log"); }
};
std::unique_ptr<StateBase> NameLog::createState() const {
  return std::make_unique<NameLogState>();
}

TEST_F(ConsumerTest, ManualListenersLastUntilTheElementLeaves) {
  heard.clear();
  WidgetTester tester;
  tester.pumpWidget(make<NameLog>());
  rename(tester, "Ewa");
  tester.pump();
  // The listener hears changes only: the initial "Anna" makes no entry of its own and appears as
  // the previous value.
  EXPECT_EQ(heard, (std::vector<std::string>{"Anna->Ewa"}));
  tester.pumpWidget(make<Text>("gone"));
  tester.pump();
  EXPECT_EQ(disposals, 1);
}

TEST_F(ConsumerTest, TesterOverridesReachTheWidget) {
  WidgetTester tester({.overrides = {nameProvider.overrideWithValue("Zofia")}});
  tester.pumpWidget(make<Greeting>());
  EXPECT_EQ(tester.count(find::text("Cześć Zofia")), 1u);
}

TEST_F(ConsumerTest, AConsumerWithoutAScopeShowsTheErrorWidget) {
  // The loop and the measurer are declared before the root, which uses both, so they are destroyed
  // after it.
  kit::ManualEventLoop loop;
  FixedTextMeasurer measurer;
  UiRoot root(loop, {.textMeasurer = &measurer, .frameMode = FrameScheduler::Mode::manual});
  std::vector<UiError> errors;
  root.buildOwner().setErrorReporter([&](const UiError& e) { errors.push_back(e); });
  root.setRootWidget(make<Greeting>());
  root.drawFrameNow();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "No ProviderScope above Greeting");
}

}  // namespace
}  // namespace kit::ui
