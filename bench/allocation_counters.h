// Counts the allocations of one benchmark executable (include it in its one source file): a benchmark
// reports the allocations and bytes one round asks for as the counters `allocs` and `bytes`.
//
//   const AllocationCounters counters;
//   for (auto _ : state) benchmark::DoNotOptimize(read(reply));
//   counters.report(state);
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_allocations {
inline std::size_t count = 0;
inline std::size_t bytes = 0;
}  // namespace bench_allocations

void* operator new(std::size_t size) {
  ++bench_allocations::count;
  bench_allocations::bytes += size;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

struct AllocationCounters {
  std::size_t count = bench_allocations::count;
  std::size_t bytes = bench_allocations::bytes;
  void report(benchmark::State& state) const {
    const double rounds = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(bench_allocations::count - count) / rounds;
    state.counters["bytes"] = static_cast<double>(bench_allocations::bytes - bytes) / rounds;
  }
};
