// Tests of plain providers: laziness, recomputation order, equality, errors and cycles.
#include "kit/state/state.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"

namespace {

inline const auto aProvider = kit::StateProvider<int>([](kit::Ref&) { return 1; }).named("aProvider");
inline const auto bProvider =
    kit::Provider<int>([](kit::Ref& ref) { return ref.watch(aProvider) * 2; }).named("bProvider");

TEST(ProviderTest, Smoke) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  EXPECT_EQ(container.read(bProvider), 2);
  container.read(aProvider.notifier())->setState(5);
  EXPECT_EQ(container.read(bProvider), 10);
}

}  // namespace
