// The generated release table: well-formed, unique, each digest the manifest's canonical hash, each
// manifest in the distribution form of its key, and the processing profiles carrying their binding's
// release.
#include "src/tools/platform/releases/compiled_tool_releases.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris {
namespace {

// Walks the compiled bindings and compares them with the registry and the profile map, which are
// derived from the same rows by separate functions. The first two tests hold for whatever rows the
// table contains, while the last one pins the exact set of server tools.
TEST(CompiledToolReleasesTest, EveryBindingIsWellFormedUniqueAndHashedFromItsManifest) {
  const std::regex key("^[a-z0-9_]+$");
  const std::regex commit("^[a-f0-9]{40}$");
  const std::regex digest("^[a-f0-9]{64}$");
  std::set<std::string> keys;
  for (const CompiledReleaseBinding& binding : compiledToolReleaseBindings()) {
    SCOPED_TRACE(binding.key);
    EXPECT_TRUE(std::regex_match(binding.key, key));
    // insert reports false in second when the key is already in the set, which exposes a
    // duplicate.
    EXPECT_TRUE(keys.insert(binding.key).second) << "repeated key";
    EXPECT_TRUE(std::regex_match(binding.sourceCommit, commit));
    EXPECT_TRUE(std::regex_match(binding.digest, digest));
    // The hash is computed again from the parsed manifest, so a change to either the manifest or
    // the digest alone fails here.
    EXPECT_EQ(binding.digest, toolInputHash(binding.manifest));
    EXPECT_EQ(binding.entry, binding.package + ".cpp");
    EXPECT_EQ(binding.manifest["key"].asString(), binding.key);
    EXPECT_EQ(binding.manifest["contractVersion"].asInt(), 1);
    EXPECT_EQ(binding.manifest["inputSchemaId"].asString(), binding.key + ".input");
    EXPECT_EQ(binding.manifest["outputSchemaId"].asString(), binding.key + ".output");
    // The exact count makes an added or dropped manifest member fail, even one not checked by name
    // above.
    EXPECT_EQ(binding.manifest.size(), 12u);
  }
  EXPECT_EQ(compiledToolReleaseRegistry().size(), keys.size());
}

TEST(CompiledToolReleasesTest, EachProfileCarriesItsBindingsRelease) {
  const auto& profiles = toolProcessingProfiles();
  // Equal sizes together with a lookup for each binding rule out both missing and surplus
  // profiles.
  ASSERT_EQ(profiles.size(), compiledToolReleaseBindings().size());
  for (const CompiledReleaseBinding& binding : compiledToolReleaseBindings()) {
    SCOPED_TRACE(binding.key);
    auto it = profiles.find(binding.key);
    ASSERT_NE(it, profiles.end());
    EXPECT_EQ(it->second.toolKey, binding.key);
    EXPECT_EQ(it->second.productVersion, binding.manifest["productVersion"].asString());
    EXPECT_EQ(it->second.sourceCommit, binding.sourceCommit);
    EXPECT_NE(it->second.location, ToolProcessingLocation::hybrid);
  }
}

TEST(CompiledToolReleasesTest, ServerToolsAreTheSixWithBackendEngines) {
  std::set<std::string> server;
  for (const auto& [key, profile] : toolProcessingProfiles()) {
    if (profile.location == ToolProcessingLocation::server) server.insert(key);
  }
  // Sets are compared whole, so moving a tool to or from the server means changing this list as
  // well.
  EXPECT_EQ(server, (std::set<std::string>{"contracts_b2b", "drawing_to_dxf", "dxf_step_preflight",
                                           "dxf_to_document", "photo_to_documentation", "sheet_metal"}));
  EXPECT_EQ(toString(ToolProcessingLocation::server), "ToolProcessingLocation.server");
  EXPECT_EQ(toString(ToolProcessingLocation::hybrid), "ToolProcessingLocation.hybrid");
}

}  // namespace
}  // namespace talvaris
