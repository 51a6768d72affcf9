// One edit round of the reconstruction review on a 16 MiB draft: the review state submits a metadata edit
// (its payload hashed), the tool checks the input, the stand-in's drawing engine answers the edited draft
// (called in process, its store a fake backend), the executor checks the reply's document, the tool checks
// the output and the review adopts the run's result. Against kit::json::parseStrict plus toolInputHash of
// the same document's text, in the same run. Goal: at most 5x.
//
// The draft is a plate with four holes and 10,000 recorded answers (readings of mixed reals and integers).
//
//   taskset -c 5 build/release/bench/bench_drawing_edit_round --benchmark_repetitions=5 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "bench/geometry_document.h"
#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/drawing_engine.h"
#include "localbackend/areas/drawing_review.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace {

using kit::Json;
namespace dxf = talvaris::drawing_to_dxf;
namespace lb = talvaris::localbackend;

constexpr const char* kCaller = "00000000-0000-4000-8000-00000000b001";

// The stand-in's engine answering in process, on a thread of its own (so nothing the client accepted is
// known there, nor what it made here to the client); the caller waits for it.
struct StandInEngine final : talvaris::ToolExternalServicePort {
  kit::backend::testing::FakeBackend backend;
  kit::Future<Json> invoke(const Json& request, const talvaris::ToolRunContext&) override {
    Json answer;
    std::thread([&] {
      kit::ManualEventLoop loop;
      answer = lb::drawingEngineReply(backend, request, kCaller);
    }).join();
    kit::Completer<Json> reply;
    reply.complete(std::move(answer));
    return reply.future();
  }
};

// 10,000 answers of about 1.6 KiB each.
Json bulkAnswers() {
  talvaris::bench::GeometryRandom random;
  kit::JsonArrayBuilder answers;
  answers.reserve(10000);
  for (int a = 0; a < 10000; ++a) {
    kit::JsonArrayBuilder readings;
    readings.reserve(102);
    for (int r = 0; r < 102; ++r) {
      if (r % 4 == 0) {
        readings.push(static_cast<std::int64_t>(random.next() % 100000));
      } else {
        readings.push(random.unit() * 2000.0 - 1000.0);
      }
    }
    answers.push(
        Json::object({{"questionId", "q-reading-" + std::to_string(a)},
                      {"answer", Json::object({{"value", random.unit() * 500.0},
                                               {"unit", "mm"},
                                               {"note", a % 3 == 0 ? "Płyta ø12 — odczyt" : "Blech \"A\""},
                                               {"readings", std::move(readings).build()}})}}));
  }
  return std::move(answers).build();
}

Json sealed(Json document) {
  document = kit::JsonObjectBuilder(document)
                 .set("geometryHash", talvaris::geometry::geometryContentHash(document))
                 .build();
  return kit::JsonObjectBuilder(document)
      .set("documentHash", talvaris::geometry::geometryDocumentHash(document))
      .build();
}

// The 16 MiB draft, made by the engine and kept in its store as the caller's.
Json bigDraft(StandInEngine& engine) {
  const Json made = lb::drawingEngineReply(
      engine.backend,
      dxf::drawingRequest(
          "createDocument",
          Json::object({{"units", "mm"},
                        {"features", lb::drawingPlateFeatures(
                                         120, 80, {{15, 15, 8}, {105, 15, 8}, {105, 65, 8}, {15, 65, 8}},
                                         false, false)}}))["request"],
      kCaller);
  if (made["ok"] != Json(true)) return Json();
  const Json document =
      sealed(kit::JsonObjectBuilder(made["document"]).set("answers", bulkAnswers()).build());
  lb::updateRows(
      engine.backend, lb::kDrawingDrafts,
      [&](const Json& row) { return row["id"] == document["documentId"]; },
      [&](Json row) { return lb::withColumn(std::move(row), "document", document); });
  return document;
}

void editRound(benchmark::State& state) {
  kit::ManualEventLoop loop;
  auto engine = std::make_shared<StandInEngine>();
  const Json document = bigDraft(*engine);
  if (!document.isObject()) {
    state.SkipWithError("the engine made no draft");
    return;
  }
  const auto tool = dxf::makeDrawingToDxfTool();
  const auto services = std::make_shared<talvaris::ToolExternalServiceRegistry>(
      talvaris::ToolExternalServiceRegistry::Services{{dxf::kDrawingEngineKey, engine}});
  const talvaris::ToolRunContext context{.cancellation = std::make_shared<talvaris::ToolCancellationToken>(),
                                         .externalServices = services};
  Json sent;
  talvaris::ToolInputBinding binding{
      .run = [&](const Json& input) { sent = input; },
      .result = std::make_shared<const talvaris::ToolRunResult>(talvaris::ToolRunResult::fromManifest(
          tool->manifest(), "run-0",
          Json::object({{"mode", "reconstruct"},
                        {"operation", "loadDraft"},
                        {"document", document},
                        {"draftRef", Json::object({{"draftId", document["documentId"]},
                                                   {"revision", document["revision"]}})}}))),
      .sessionFingerprint = std::string("bench"),
      .externalServices = services};
  dxf::DrawingReviewState review(binding, {});
  if (!review.document()) {
    state.SkipWithError("the review took no document");
    return;
  }
  std::int64_t round = 0;
  for (auto _ : state) {
    ++round;
    review.submit(
        dxf::drawingRequest("setMetadata", Json::object({{"document", review.document()->document()},
                                                         {"material", round % 2 == 0 ? "S235" : "S355"}})));
    if (!tool->validateInput(sent).isValid()) {
      state.SkipWithError("the input was refused");
      return;
    }
    kit::Future<Json> out = tool->executor()->execute(sent, context);
    loop.runUntilIdle();
    if (!out.isReady() || out.hasError() || !tool->validateOutput(out.value()).isValid()) {
      state.SkipWithError("the edit failed");
      return;
    }
    binding.result = std::make_shared<const talvaris::ToolRunResult>(
        talvaris::ToolRunResult::fromManifest(tool->manifest(), "run-" + std::to_string(round), out.value()));
    review.update(binding);
    if (review.document()->revision() != round) {
      state.SkipWithError("the edit was not adopted");
      return;
    }
  }
  state.counters["MiB"] = static_cast<double>(kit::json::compact(document).size()) / (1 << 20);
}
BENCHMARK(editRound)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void parseAndHash(benchmark::State& state) {
  kit::ManualEventLoop loop;
  StandInEngine engine;
  const std::string text = kit::json::compact(bigDraft(engine));
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvaris::toolInputHash(kit::json::parseStrict(text, "draft")));
  }
  state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(parseAndHash)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
