// The start-up check of the product's tools against their releases, and the processing profiles.
#include "src/tools/platform/catalogue/compiled_product_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kit/core/errors.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_manifest.h"

namespace talvaris {
namespace {

// Builds tools whose manifests are read back from the compiled release bindings, so that unedited
// they match by construction. Each test then changes one field or adds one foreign tool and looks
// at what the check or the profile lookup makes of it. The expected results are thus tied to the
// single edit. Only the key list and a few versions are written out here, and they have to follow
// a new release.
std::vector<std::string> textsOf(const kit::Json& list) {
  std::vector<std::string> out;
  for (const kit::Json& item : list.elements()) out.emplace_back(item.asString());
  return out;
}

// The manifest a tool released as `key` declares; `edit` changes its fields first.
ToolManifest releasedManifest(const std::string& key,
                              const std::function<void(ToolManifest::Fields&)>& edit = {}) {
  const CompiledReleaseBinding* binding = compiledToolReleaseRegistry().find(key);
  EXPECT_NE(binding, nullptr) << key;
  const kit::Json& m = binding->manifest;
  std::vector<ToolAccessMode> modes;
  // Any mode other than "signedIn" is read as anonymous.
  for (const std::string& mode : textsOf(m["accessModes"]))
    modes.push_back(mode == "signedIn" ? ToolAccessMode::signedIn : ToolAccessMode::anonymous);
  ToolManifest::Fields fields{.key = ToolKey(key),
                              .productVersion = std::string(m["productVersion"].asString()),
                              .nameKey = key + ".name",
                              .descriptionKey = key + ".description",
                              .accessModes = modes,
                              .inputSchemaId = std::string(m["inputSchemaId"].asString()),
                              .inputSchemaVersion = m["inputSchemaVersion"].asInt(),
                              .outputSchemaId = std::string(m["outputSchemaId"].asString()),
                              .outputSchemaVersion = m["outputSchemaVersion"].asInt(),
                              .maxInputBytes = m["maxInputBytes"].asInt(),
                              .maxOutputBytes = m["maxOutputBytes"].asInt(),
                              .requiredServiceKeys = textsOf(m["requiredServiceKeys"]),
                              .optionalIntegrationKeys = textsOf(m["optionalIntegrationKeys"])};
  // The edit has to come before the manifest is built, since the fields are moved into it.
  if (edit) edit(fields);
  return ToolManifest(std::move(fields));
}

// One tool for each product key, in product order. Only the tool whose key equals editedKey gets
// the edit; the empty default matches no key, so all are as released.
std::vector<std::shared_ptr<const TalvarisTool>> productTools(
    const std::string& editedKey = "", const std::function<void(ToolManifest::Fields&)>& edit = {}) {
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  for (const std::string& key : talvarisProductToolKeys()) {
    tools.push_back(std::make_shared<testing::ControlledTool>(key == editedKey ? releasedManifest(key, edit)
                                                                               : releasedManifest(key)));
  }
  return tools;
}

// Gives the message of a StateError, or an empty string if the action went through. An exception
// of another type isn't caught and fails the test.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const kit::StateError& error) {
    return error.what();
  }
  return "";
}

TEST(VerifyCompiledProductToolsTest, TheEightReleasedToolsPassInTheirOrder) {
  const auto tools = productTools();
  const auto checked = verifyCompiledProductTools(tools);
  ASSERT_EQ(checked.size(), 8u);
  std::vector<std::string> keys;
  for (const auto& tool : checked) keys.push_back(tool->manifest().key().value());
  EXPECT_EQ(keys, (std::vector<std::string>{"reference_text_statistics", "dxf_to_document",
                                            "dxf_step_preflight", "drawing_to_dxf", "photo_to_documentation",
                                            "contracts_b2b", "sheet_metal", "sheet_bend"}));
  // Compares the shared pointers, so the result must hold the very same tool objects and not equal
  // copies.
  EXPECT_TRUE(std::equal(checked.begin(), checked.end(), tools.begin()));
}

// Covers both refusals: a released key whose manifest differs, and a key without a binding. An
// empty failure text marks an edit that the check has to accept.
TEST(VerifyCompiledProductToolsTest, ADriftedOrUnreleasedToolStopsTheCheck) {
  struct Case {
    const char* name;
    std::string key;
    std::function<void(ToolManifest::Fields&)> edit;
    std::string failure;
  };
  // Values count, and so does their number, but the order of access modes and of integrations
  // doesn't. The edits lean on the released data: contracts_b2b needs at least one integration for
  // pop_back, and two or more for its reversal to change anything.
  const Case cases[] = {
      {"one byte limit", "sheet_metal", [](auto& f) { f.maxInputBytes += 1; }, "Compiled release mismatch"},
      {"the engine's version", "sheet_metal", [](auto& f) { f.productVersion = "2.1.2"; },
       "Compiled release mismatch"},
      {"a schema version", "drawing_to_dxf", [](auto& f) { f.outputSchemaVersion = 3; },
       "Compiled release mismatch"},
      {"an access mode", "sheet_bend", [](auto& f) { f.accessModes.push_back(ToolAccessMode::signedIn); },
       "Compiled release mismatch"},
      {"a required service", "dxf_step_preflight", [](auto& f) { f.requiredServiceKeys.clear(); },
       "Compiled release mismatch"},
      {"an integration", "contracts_b2b", [](auto& f) { f.optionalIntegrationKeys.pop_back(); },
       "Compiled release mismatch"},
      {"integrations in another order", "contracts_b2b",
       [](auto& f) { std::reverse(f.optionalIntegrationKeys.begin(), f.optionalIntegrationKeys.end()); }, ""},
      {"access modes in another order", "sheet_metal",
       [](auto& f) { std::reverse(f.accessModes.begin(), f.accessModes.end()); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tools = productTools(c.key, c.edit);
    EXPECT_EQ(failureOf([&] { verifyCompiledProductTools(tools); }), c.failure);
  }

  // The eight released tools come first and pass, so the failure can only be that of the ninth.
  auto unreleased = productTools();
  unreleased.push_back(std::make_shared<testing::ControlledTool>(
      testing::testManifest("sample_tool", {ToolAccessMode::anonymous})));
  EXPECT_EQ(failureOf([&] { verifyCompiledProductTools(unreleased); }),
            "Tool is not included in the compiled release");
}

// A case without a location expects no profile at all, whether for another version, an unknown key
// or a missing manifest.
TEST(ProcessingProfileForTest, AProfileCountsOnlyForItsRelease) {
  struct Case {
    const char* name;
    std::optional<ToolManifest> manifest;
    std::optional<ToolProcessingLocation> location;
  };
  // The first two cases differ only in the product version, which alone decides whether the server
  // profile is found.
  const Case cases[] = {
      {"sheet_metal 2.1.3", releasedManifest("sheet_metal"), ToolProcessingLocation::server},
      {"sheet_metal 2.1.2", releasedManifest("sheet_metal", [](auto& f) { f.productVersion = "2.1.2"; }),
       std::nullopt},
      {"sheet_bend", releasedManifest("sheet_bend"), ToolProcessingLocation::browser},
      {"reference_text_statistics", releasedManifest("reference_text_statistics"),
       ToolProcessingLocation::browser},
      {"dxf_step_preflight", releasedManifest("dxf_step_preflight"), ToolProcessingLocation::server},
      {"a key outside the table", testing::testManifest("sample_tool", {ToolAccessMode::anonymous}),
       std::nullopt},
      {"no manifest", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ToolProcessingProfile> profile =
        processingProfileFor(c.manifest ? &*c.manifest : nullptr);
    // Asserted before the location is read, so that a profile is compared only where the case has
    // a location.
    ASSERT_EQ(profile.has_value(), c.location.has_value());
    if (profile) EXPECT_EQ(profile->location, *c.location);
  }
}

}  // namespace
}  // namespace talvaris
