// The product's tools: the bend planner is registered last, anonymous, and each tool matches its compiled
// release record; a drifted manifest or a missing record stops the composition.
#include "src/composition/talvaris_tools_extension.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/app/tools/talvaris_tools_bindings.h"
#include "src/platform/platform_composition.h"
#include "src/platform/talvaris_extension.h"
#include "src/tools_sdk/talvaris_tool.h"
#include "src/tools_sdk/tool_input_hash.h"
#include "src/tools_sdk/tool_registry.h"

namespace talvaris {
namespace {

std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const kit::StateError& error) {
    return error.what();
  }
  return "";
}

TEST(TalvarisToolsExtension, RegistersTheBendPlannerLastAndAnonymous) {
  const auto extension = talvarisToolsExtension({});
  ASSERT_FALSE(extension->tools().empty());
  const ToolManifest last = extension->tools().back()->manifest();
  EXPECT_EQ(last.key().value(), "sheet_bend");
  EXPECT_TRUE(last.allows(ToolAccessMode::anonymous));
  EXPECT_FALSE(last.allows(ToolAccessMode::signedIn));

  // The product's composition offers it at /tools/sheet_bend.
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions = talvarisProductExtensions();
  extensions.push_back(extension);
  const auto composition = PlatformComposition::fromExtensions(extensions);
  EXPECT_NE(composition->toolRegistry()->find(ToolKey("sheet_bend")), nullptr);
}

TEST(TalvarisToolsExtension, ReleaseRecordsMatchTheToolsAndTheirDigests) {
  const std::vector<CompiledReleaseBinding> bindings = compiledToolReleaseBindings();
  const auto tools = talvarisProductTools({});
  EXPECT_EQ(bindings.size(), tools.size());
  for (const CompiledReleaseBinding& binding : bindings) {
    SCOPED_TRACE(binding.key);
    EXPECT_EQ(binding.digest, toolInputHash(binding.manifest));
  }
  EXPECT_EQ(failureOf([&] { verifyCompiledToolReleases(ToolRegistry(tools), bindings); }), "");

  std::vector<CompiledReleaseBinding> drifted = bindings;
  drifted.back().manifest =
      kit::JsonObjectBuilder(drifted.back().manifest).set("maxInputBytes", 16385).build();
  EXPECT_EQ(failureOf([&] { verifyCompiledToolReleases(ToolRegistry(tools), drifted); }),
            "Compiled release mismatch");
  std::vector<CompiledReleaseBinding> missing = bindings;
  missing.pop_back();
  EXPECT_EQ(failureOf([&] { verifyCompiledToolReleases(ToolRegistry(tools), missing); }),
            "Tool is not included in the compiled release");
}

}  // namespace
}  // namespace talvaris
