// The product's tools extension: its compiled tools in the product's order, each its release, and the bend
// planner reachable without signing in.
#include "src/composition/talvaris_tools_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/media/testing/recording_pdf_writer.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/state/provider_container.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/cmms_app.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/platform/platform_composition.h"
#include "src/platform/talvaris_extension.h"
#include "src/tools/it_utilities/it_utility_definitions.h"
#include "src/tools/it_utilities/view/it_utility_tool.h"
#include "src/tools/platform/catalogue/compiled_product_tools.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/tools/platform/discovery/find_tools.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {
namespace {

TEST(TalvarisToolsExtension, HoldsTheCompiledToolsInTheProductsOrder) {
  // Default ports are enough here: the tools are built and their manifests read without a PDF
  // writer.
  const auto extension = talvarisToolsExtension({});
  EXPECT_EQ(extension->key().value(), "talvaris_tools");
  EXPECT_EQ(extension->version(), "1.0.0");
  EXPECT_TRUE(extension->modules().empty());
  ASSERT_FALSE(extension->tools().empty());
  // The compiled tools keep the product's order: each key's place is after the keys before it.
  std::size_t place = 0;
  for (const auto& tool : extension->tools()) {
    const auto& keys = talvarisProductToolKeys();
    // The search starts behind the previous match. With the keys a, b, c the tools a, c move place
    // to 1 and then to 3; the tools c, a fail, because after c the search for a starts at 3 and
    // finds nothing.
    auto at = std::find(keys.begin() + static_cast<std::ptrdiff_t>(place), keys.end(),
                        tool->manifest().key().value());
    // Must stop the test: going on from an end iterator would set place to size + 1 and start the
    // next search past the end.
    ASSERT_NE(at, keys.end()) << tool->manifest().key().value();
    // The + 1 steps over the matched key, so a tool that appears twice is not found the second
    // time.
    place = static_cast<std::size_t>(at - keys.begin()) + 1;
  }
  const ToolManifest last = extension->tools().back()->manifest();
  EXPECT_EQ(last.key().value(), "sheet_bend");
  // The access modes are separate entries: allowing anonymous use does not bring signed-in use
  // with it.
  EXPECT_TRUE(last.allows(ToolAccessMode::anonymous));
  EXPECT_FALSE(last.allows(ToolAccessMode::signedIn));

  // The product's composition offers it at /tools/sheet_bend.
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions = talvarisProductExtensions();
  // The registry is built from the whole list of extensions, so this also shows that the tools
  // extension fits beside the product's others.
  extensions.push_back(extension);
  const auto composition = PlatformComposition::fromExtensions(extensions);
  EXPECT_NE(composition->toolRegistry()->find(ToolKey("sheet_bend")), nullptr);
}

TEST(TalvarisToolsExtension, EveryCompiledToolIsItsRelease) {
  // Takes the tools straight from talvarisProductTools, without the check in
  // talvarisToolsExtension that throws at a mismatch. A tool that left its release is thus
  // reported here under its own key, and the loop goes on to the next one.
  for (const auto& tool : talvarisProductTools({})) {
    const ToolManifest manifest = tool->manifest();
    SCOPED_TRACE(manifest.key().value());
    const CompiledReleaseBinding* binding = compiledToolReleaseRegistry().find(manifest.key().value());
    ASSERT_NE(binding, nullptr);
    // Compares the manifest in its distribution form with the one held by the registry, so a
    // manifest edited without its release fails here.
    EXPECT_TRUE(structurallySame(binding->manifest, manifest.toDistributionJson()));
  }
}

// Anyone reaches the planner at /tools/sheet_bend without signing in, and a run there writes both files.
TEST(TalvarisToolsExtension, TheBendPlannerOpensAtItsAddressWithoutSigningIn) {
  // No test profile is signed in on this backend, so whatever the page shows is open to an
  // anonymous visitor.
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto writer = std::make_shared<kit::media::testing::RecordingPdfWriter>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .backend = kit::backend::Client::create(backend->config(), backend),
                            .pdfWriter = writer});
  // The overrides come from root, which is declared earlier and so outlives the tester.
  kit::ui::WidgetTester tester(
      {.surfaceSize = {1280, 2400}, .overrides = talvarisProductProviderOverrides(*root)});
  tester.pumpWidget(kit::ui::make<CmmsApp>("/tools/sheet_bend"));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(kit::ui::find::text("Sheet bending and flat pattern")));
  // Read before anything is entered, so this is the blank for the planner's starting values; a
  // change of those defaults or of the bend calculation shows up here.
  EXPECT_EQ(tester.textOf(kit::ui::find::byKey(kit::ui::Key("blank-size"))), "66.4 × 120 mm");
  ASSERT_TRUE(tester.tap(kit::ui::find::byKey(kit::ui::Key("bend-export"))));
  tester.pumpAndSettle();
  // The recording writer must hold exactly one document after the export: the bend sheet goes
  // through the PDF port, while the flat pattern is a DXF file and adds no document there.
  ASSERT_EQ(writer->documents().size(), 1u);
  EXPECT_TRUE(tester.exists(kit::ui::find::byKey(kit::ui::Key("download-flat-pattern.dxf"))));
  EXPECT_TRUE(tester.exists(kit::ui::find::byKey(kit::ui::Key("download-bend-sheet.pdf"))));
}

// The drawing tool opens at /tools/drawing_to_dxf on its reconstruction review, at the drawing stage.
TEST(TalvarisToolsExtension, TheDrawingToolOpensAtItsAddress) {
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  // No PDF writer is given: the drawing tool's page has to open with that port left unset.
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .backend = kit::backend::Client::create(backend->config(), backend)});
  kit::ui::WidgetTester tester(
      {.surfaceSize = {1280, 1600}, .overrides = talvarisProductProviderOverrides(*root)});
  tester.pumpWidget(kit::ui::make<CmmsApp>("/tools/drawing_to_dxf"));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(kit::ui::find::byKey(kit::ui::Key("drawing-review-screen"))));
  EXPECT_EQ(tester.textOf(kit::ui::find::byKey(kit::ui::Key("drawing-stage-line"))),
            "Stage 1 of 4 \u00b7 Drawing");
}

// The text-statistics tool comes first and counts at /tools/reference_text_statistics without signing in.
TEST(TalvarisToolsExtension, TheTextStatisticsToolIsFirstAndCountsAtItsAddress) {
  const auto extension = talvarisToolsExtension({});
  ASSERT_FALSE(extension->tools().empty());
  // Two orders are checked. The extension's tools follow talvarisProductToolKeys, while
  // talvarisToolPackages keeps the order of its own lines, so being first in one does not make the
  // tool first in the other.
  EXPECT_EQ(extension->tools().front()->manifest().key().value(), "reference_text_statistics");
  EXPECT_EQ(talvarisToolPackages().front().key, "reference_text_statistics");

  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .backend = kit::backend::Client::create(backend->config(), backend)});
  kit::ui::WidgetTester tester(
      {.surfaceSize = {1280, 2400}, .overrides = talvarisProductProviderOverrides(*root)});
  tester.pumpWidget(kit::ui::make<CmmsApp>("/tools/reference_text_statistics"));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(kit::ui::find::text("Text statistics demo tool")));
  // Three words, ten characters, but thirteen bytes: ż, ó and ł take two bytes each in UTF-8, so
  // żółw is 7, and with two spaces, i (1) and kot (3) the sum is 7 + 1 + 1 + 1 + 3 = 13. A count
  // of characters would give 10.
  ASSERT_TRUE(tester.enterText(kit::ui::find::byKey(kit::ui::Key("reference-text-input")), "żółw i kot"));
  ASSERT_TRUE(tester.tap(kit::ui::find::byKey(kit::ui::Key("reference-run"))));
  tester.pumpAndSettle();
  EXPECT_EQ(tester.textOf(kit::ui::find::byKey(kit::ui::Key("reference-wordCount"))), "3");
  EXPECT_EQ(tester.textOf(kit::ui::find::byKey(kit::ui::Key("reference-utf8ByteCount"))), "13");
}

// The IT utilities are no product tool; the catalogue searches their words, and the history registry leaves
// them out (with the browser tools) while wrapping the product's tools.
TEST(TalvarisToolsExtension, TheItUtilitiesAreSearchedButNeitherRegisteredNorOfferedHistory) {
  const auto extension = talvarisToolsExtension({});
  for (const auto& tool : extension->tools()) {
    const std::string key = tool->manifest().key().value();
    // begin() and end() come from separate calls, which works as long as itUtilityKeys() returns a
    // reference to one container and not a new one.
    EXPECT_EQ(std::find(it_utilities::itUtilityKeys().begin(), it_utilities::itUtilityKeys().end(), key),
              it_utilities::itUtilityKeys().end())
        << key;
  }
  // Each utility's manifest is its compiled release all the same.
  for (const auto& tool : it_utilities::itUtilityTools()) {
    const ToolManifest manifest = tool->manifest();
    SCOPED_TRACE(manifest.key().value());
    const CompiledReleaseBinding* binding = compiledToolReleaseRegistry().find(manifest.key().value());
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(structurallySame(binding->manifest, manifest.toDistributionJson()));
  }

  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .backend = kit::backend::Client::create(backend->config(), backend)});
  // A bare container with the product's overrides: the providers are read directly, with no widget
  // tree.
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  EXPECT_EQ(container.read(itUtilityKeysProvider), it_utilities::itUtilityKeys());
  const auto aliases = container.read(itUtilitySearchAliasesProvider);
  EXPECT_EQ(aliases, it_utilities::itUtilitySearchAliases());
  const ToolSearchProfiles profiles = talvarisToolsSearchProfiles(aliases);
  EXPECT_EQ(profiles.at("json_patch").keywords,
            "json patch rfc6902 dodaj usun zmien test replace add remove json pointer");
  // A registry that held a utility would find it by its words.
  std::vector<std::shared_ptr<const TalvarisTool>> tools(extension->tools().begin(),
                                                         extension->tools().end());
  // Added to a copy of the list, so the extension keeps its tools as they are. The first utility
  // is env_compare, as the check of the result shows; the query "dotenv" is not part of that key,
  // so the match has to come from its descriptive words.
  tools.push_back(it_utilities::itUtilityTools()[0]);
  const auto found = findTools(tools, "dotenv", "pl", profiles);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front()->manifest().key().value(), "env_compare");

  // With the personal tools adapter the history offers wrap the product's tools, except the browser tools
  // (the DXF/STEP preflight among them), which stay as they are.
  const std::shared_ptr<const ToolRegistry> plain = container.read(talvarisToolRegistryProvider);
  const std::shared_ptr<const ToolRegistry> shown = container.read(talvarisToolsHistoryRegistryProvider);
  // The precondition of the comparison below: wrapping is expected when this adapter is present.
  ASSERT_NE(container.read(talvarisPersonalToolsAdapterProvider), nullptr);
  // The loop reads both lists with one index, so their sizes must agree before it starts.
  ASSERT_EQ(shown->tools().size(), plain->tools().size());
  const std::vector<std::string>& unwrapped = browserToolHistoryExclusions();
  for (std::size_t i = 0; i < plain->tools().size(); ++i) {
    const std::string key = plain->tools()[i]->manifest().key().value();
    SCOPED_TRACE(key);
    EXPECT_EQ(shown->tools()[i]->manifest().key(), plain->tools()[i]->manifest().key());
    const bool browser = std::find(unwrapped.begin(), unwrapped.end(), key) != unwrapped.end();
    // Compares pointers, not contents: a wrapped tool is another object under the same key, while
    // a browser tool must be the very same object in both registries. Both directions count, so a
    // browser tool that is wrapped fails as much as another tool that is not.
    EXPECT_EQ(shown->tools()[i] == plain->tools()[i], browser);
  }
}

}  // namespace
}  // namespace talvaris
