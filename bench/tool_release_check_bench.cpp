// The start-up check of the compiled tools against their releases, against the composition root it runs
// in. The check as start-up pays it once (the registry built over the 44 generated rows, whose forms were
// checked when compiling, every product tool's binding read and its manifest verified) may cost at most 5 %
// of TalvarisCompositionRoot::create: compare ReleaseCheck with CreateRoot, and CreateRoot with
// CreateRootWithoutTheCheck, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_tools_extension.h"
#include "src/platform/platform_composition.h"
#include "src/platform/talvaris_extension.h"
#include "src/tools/platform/catalogue/compiled_product_tools.h"
#include "src/tools/platform/releases/compiled_tool_releases.h"

namespace {

using namespace talvaris;

void CreateRoot(benchmark::State& state) {
  for (auto _ : state) {
    auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
    benchmark::DoNotOptimize(root);
  }
}
BENCHMARK(CreateRoot)->Unit(benchmark::kMicrosecond);

// The same steps as create, with the tools extension made of the unchecked tools.
void CreateRootWithoutTheCheck(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::shared_ptr<const TalvarisExtension>> extensions = talvarisProductExtensions();
    extensions.push_back(std::make_shared<const TalvarisExtension>(
        ExtensionKey("talvaris_tools"),
        TalvarisExtension::Contents{.tools = talvarisProductTools(TalvarisPlatformPorts{})}));
    auto platform = PlatformComposition::fromExtensions(extensions);
    benchmark::DoNotOptimize(platform);
  }
}
BENCHMARK(CreateRootWithoutTheCheck)->Unit(benchmark::kMicrosecond);

// The check from cold: what the first start-up pays, since the registry is built on first use.
void ReleaseCheck(benchmark::State& state) {
  const auto tools = talvarisProductTools(TalvarisPlatformPorts{});
  for (auto _ : state) {
    const CompiledReleaseRegistry releases(compiledToolReleaseRows());
    auto checked = verifyCompiledProductTools(tools, releases);
    benchmark::DoNotOptimize(checked);
  }
}
BENCHMARK(ReleaseCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
