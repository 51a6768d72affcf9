// One keystroke of the catalogue search against one frame of the catalogue list, in the same run: the
// ranking of 60 tools for a 160-character query (the field's limit), and the first frame of the tools
// host's catalogue of those 60 tools built, laid out and painted. The ranking should cost under a tenth
// of the frame; the index the field keeps is built once per tool list and language.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/table_frame.h"
#include "src/tools/platform/discovery/find_tools.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace {

const char* const kKeys[] = {"static_qr",
                             "pdf_pages",
                             "image_optimizer",
                             "image_crop",
                             "csv_compare",
                             "pdf_extract_images",
                             "image_mask",
                             "reference_text_statistics",
                             "drawing_to_dxf",
                             "dxf_to_document",
                             "photo_to_documentation",
                             "contracts_b2b",
                             "sheet_metal",
                             "pdf_images",
                             "sheet_bend"};

std::vector<std::shared_ptr<const talvaris::TalvarisTool>> demoTools() {
  std::vector<std::shared_ptr<const talvaris::TalvarisTool>> tools;
  for (int i = 0; i < 60; ++i) {
    const std::string key = i < 15 ? kKeys[i] : "demo_tool_" + std::to_string(i);
    tools.push_back(std::make_shared<talvaris::testing::ControlledTool>(
        talvaris::testing::testManifest(key, {talvaris::ToolAccessMode::anonymous})));
  }
  return tools;
}

// 160 characters of words with typos and no direction, so that every term is scored against every tool.
std::string longQuery() {
  std::string query;
  const char* words[] = {"flnasza", "giecie", "blachy", "rozwiniecie", "zdjecia", "kompresja", "porownaj"};
  for (int i = 0; query.size() < 160; ++i) {
    query += words[i % 7];
    query += ' ';
  }
  query.resize(160);
  return query;
}

// A keystroke as the search field runs it: the index of the tools is kept while they stay the same.
void BM_ToolsSearchKeystroke(benchmark::State& state) {
  const auto tools = demoTools();
  const std::string query = longQuery();
  const talvaris::ToolSearchIndex index(tools, "pl", {});
  for (auto _ : state) benchmark::DoNotOptimize(index.find(query));
  state.counters["tools"] = static_cast<double>(tools.size());
}
BENCHMARK(BM_ToolsSearchKeystroke)->Unit(benchmark::kMicrosecond);

// Reading the tools' words, once per tool list or language (and findTools' whole cost).
void BM_ToolsSearchIndexBuild(benchmark::State& state) {
  const auto tools = demoTools();
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::ToolSearchIndex(tools, "pl", {}));
}
BENCHMARK(BM_ToolsSearchIndexBuild)->Unit(benchmark::kMicrosecond);

void BM_ToolsCatalogueFrame(benchmark::State& state) {
  auto registry = std::make_shared<const talvaris::ToolRegistry>(demoTools());
  talvaris::bench::measureFirstFrame(
      state,
      talvaris::bench::inPolishMaterialApp(kit::ui::make<talvaris::TalvarisToolsHost>(
          talvaris::TalvarisToolsHostOptions{.registry = registry})),
      "tools");
}
BENCHMARK(BM_ToolsCatalogueFrame)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
