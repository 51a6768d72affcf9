// One typing pause of the guided creator on a 512 KiB document: the preview's envelope and the check of
// its answer against the document sent, and the save's kept request and envelope (the save names its own
// request id, so no retry key is hashed for it), against a bare toolInputHash of the same document. The
// pause may cost at most 3.5x the hash.
//
//   taskset -c 5 build/release/bench/bench_creator_pause --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "kit/json/document.h"
#include "src/core/request_ids.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace {

using kit::Json;
namespace contracts = talvaris::contracts_b2b;

// A creator document of about 512 KiB: 2048 answers of 256 characters.
const Json& largeDocument() {
  static const Json document = [] {
    kit::JsonObjectBuilder fields;
    for (int i = 0; i < 2048; ++i) {
      std::string text(240, static_cast<char>('a' + i % 26));
      fields.set("/subject/item" + std::to_string(i), Json{{"state", "provided"},
                                                           {"value", text},
                                                           {"confirmed", true},
                                                           {"provenance", Json{{"kind", "user_input"}}}});
    }
    return kit::JsonObjectBuilder(contracts::testing::testCreatorDocument())
        .set("fields", fields.build())
        .build();
  }();
  return document;
}

void BM_CreatorPauseBareHash(benchmark::State& state) {
  const Json& document = largeDocument();
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::toolInputHash(document));
}
BENCHMARK(BM_CreatorPauseBareHash)->Unit(benchmark::kMillisecond);

void BM_CreatorPause(benchmark::State& state) {
  const Json& document = largeDocument();
  const std::string requestId = talvaris::newOperationRequestId();
  for (auto _ : state) {
    // The preview: its envelope, and the answer's hash checked against the document sent.
    const Json preview =
        contracts::creatorRequest("contract.preview.render", Json{{"document", document}}, 3);
    benchmark::DoNotOptimize(preview);
    benchmark::DoNotOptimize(talvaris::toolInputHash(document));
    // The save: its kept request and envelope.
    const Json pending{{"operation", "contract.document.save"},
                       {"revision", 3},
                       {"requestId", requestId},
                       {"edit", 7},
                       {"payload", contracts::creatorSavePayload(document, true)}};
    const Json save = contracts::creatorRequest("contract.document.save", pending["payload"], 3, requestId);
    benchmark::DoNotOptimize(save);
  }
}
BENCHMARK(BM_CreatorPause)->Unit(benchmark::kMillisecond);

}  // namespace
