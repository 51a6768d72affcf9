// The state container under change: a long chain of providers, a wide fan-out of listeners and dependants,
// and the same small change in containers holding ever more unrelated providers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/state/state.h"

namespace {

// Each build gives a new number, so that every invalidation is a change.
int ticks = 0;
inline const auto sourceProvider =
    kit::Provider<int>([](kit::Ref&) { return ++ticks; }).named("sourceProvider");

// Link i of the chain adds one to link i - 1; link 0 watches the source.
inline const kit::ProviderFamily<kit::Provider<int>, int> chainProvider =
    kit::Provider<int>::family<int>([](kit::Ref& ref, const int& i) {
      return i == 0 ? ref.watch(sourceProvider) : ref.watch(chainProvider(i - 1)) + 1;
    }).named("chainProvider");

// Dependant i of the fan-out follows the source.
inline const auto fanProvider = kit::Provider<int>::family<int>([](kit::Ref& ref, const int& i) {
                                  return ref.watch(sourceProvider) + i;
                                }).named("fanProvider");

// Providers that have nothing to do with the source.
inline const auto otherSourceProvider =
    kit::StateProvider<int>([](kit::Ref&) { return 0; }).named("otherSourceProvider");
inline const auto unrelatedProvider = kit::Provider<int>::family<int>([](kit::Ref& ref, const int& i) {
                                        return ref.watch(otherSourceProvider) + i;
                                      }).named("unrelatedProvider");

// Invalidates the source and runs the recomputation microtask.
void change(const kit::ProviderContainer& container, kit::ManualEventLoop& loop) {
  container.invalidate(sourceProvider);
  loop.runMicrotasks();
}

// A change at the head of a chain of N providers, listened to at its tail.
void BM_ChainChange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  for (int i = 0; i < n; ++i) container.read(chainProvider(i));  // bottom-up, so the first build is shallow
  int seen = 0;
  auto tail = container.listen(chainProvider(n - 1), [&](const int& v) { seen = v; });
  for (auto _ : state) change(container, loop);
  if (seen != ticks + n - 1) state.SkipWithError("the tail missed a change");
  state.SetItemsProcessed(state.iterations() * n);
}

// A change of one provider with N listeners.
void BM_FanOutListeners(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  long long calls = 0;
  std::vector<kit::ProviderSubscription<kit::Provider<int>>> subs;
  subs.reserve(n);
  for (int i = 0; i < n; ++i) subs.push_back(container.listen(sourceProvider, [&](const int&) { ++calls; }));
  for (auto _ : state) change(container, loop);
  if (calls != state.iterations() * n) state.SkipWithError("a listener missed a change");
  state.SetItemsProcessed(state.iterations() * n);
}

// A change of one provider watched by N listened dependants.
void BM_FanOutDependants(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  long long calls = 0;
  std::vector<kit::ProviderSubscription<kit::Provider<int>>> subs;
  subs.reserve(n);
  for (int i = 0; i < n; ++i) subs.push_back(container.listen(fanProvider(i), [&](const int&) { ++calls; }));
  for (auto _ : state) change(container, loop);
  if (calls != state.iterations() * n) state.SkipWithError("a dependant missed a change");
  state.SetItemsProcessed(state.iterations() * n);
}

// A change under a chain of 10 providers in a container that also holds M unrelated, listened providers: the
// cost should not depend on M.
void BM_ChangeAmongUnrelated(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  std::vector<kit::ProviderSubscription<kit::Provider<int>>> subs;
  subs.reserve(m + 1);
  for (int i = 0; i < m; ++i) subs.push_back(container.listen(unrelatedProvider(i), [] {}));
  for (int i = 0; i < 10; ++i) container.read(chainProvider(i));
  subs.push_back(container.listen(chainProvider(9), [] {}));
  for (auto _ : state) change(container, loop);
  state.counters["unrelated_providers"] = static_cast<double>(m);
}

BENCHMARK(BM_ChainChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FanOutListeners)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FanOutDependants)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeAmongUnrelated)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
