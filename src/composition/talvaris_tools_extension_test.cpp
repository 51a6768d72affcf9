// The product's tools: the bend planner is registered last, anonymous, and each tool matches its compiled
// release record; a drifted manifest or a missing record stops the composition.
#include "src/composition/talvaris_tools_extension.h"

#include <gtest/gtest.h>

#include <functional>
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/media/testing/recording_pdf_writer.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/cmms_app.h"
#include "src/app/tools/talvaris_tools_bindings.h"
#include "src/composition/talvaris_composition_root.h"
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

// Anyone reaches the planner at /tools/sheet_bend without signing in, and a run there writes both files.
TEST(TalvarisToolsExtension, TheBendPlannerOpensAtItsAddressWithoutSigningIn) {
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto writer = std::make_shared<kit::media::testing::RecordingPdfWriter>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .backend = kit::backend::Client::create(backend->config(), backend),
                            .pdfWriter = writer});
  kit::ui::WidgetTester tester(
      {.surfaceSize = {1280, 2400}, .overrides = talvarisProductProviderOverrides(*root)});
  tester.pumpWidget(kit::ui::make<CmmsApp>("/tools/sheet_bend"));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(kit::ui::find::text("Sheet bending and flat pattern")));
  EXPECT_EQ(tester.textOf(kit::ui::find::byKey(kit::ui::Key("blank-size"))), "66.4 × 120 mm");
  ASSERT_TRUE(tester.tap(kit::ui::find::byKey(kit::ui::Key("bend-export"))));
  tester.pumpAndSettle();
  ASSERT_EQ(writer->documents().size(), 1u);
  EXPECT_TRUE(tester.exists(kit::ui::find::byKey(kit::ui::Key("download-flat-pattern.dxf"))));
  EXPECT_TRUE(tester.exists(kit::ui::find::byKey(kit::ui::Key("download-bend-sheet.pdf"))));
}

}  // namespace
}  // namespace talvaris
