// The compiled release check: malformed records, drifted manifests and the structural comparison.
#include "src/tools/platform/releases/release_binding.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/platform/sdk/tool_manifest.h"

namespace talvaris {
namespace {

// Exercises the release registry from both of its sources, bindings built in memory and rows
// checked at compile time, along with the comparison of manifests that its check relies on. Two
// helpers build a manifest and a well-formed binding around it; each refusal case then departs
// from an acceptable record or call in one respect, so the result can be tied to a single rule.
// Registry refusals are observed as the text of a kit::StateError, with an empty text standing for
// acceptance. The constexpr rows at namespace scope feed the test of reading a manifest on demand.
ToolManifest manifestWith(std::int64_t maxOutputBytes, std::vector<ToolAccessMode> modes) {
  return ToolManifest({.key = ToolKey("sheet_metal"),
                       .productVersion = "2.1.2",
                       .nameKey = "sheet.name",
                       .descriptionKey = "sheet.description",
                       .accessModes = std::move(modes),
                       .inputSchemaId = "sheet_metal.input",
                       .inputSchemaVersion = 1,
                       .outputSchemaId = "sheet_metal.output",
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 1000,
                       .maxOutputBytes = maxOutputBytes});
}

// The defaults satisfy the registry's rules, with exactly 40 and 64 lower-case hexadecimal digits,
// so a test spoils one field of the result to reach one rule. The package and entry texts are
// repeated as arguments in the verify test below; changing them here alone would turn its accepted
// call into a mismatch.
CompiledReleaseBinding bindingOf(kit::Json manifest, std::string key = "sheet_metal") {
  return {.key = std::move(key),
          .package = "tool_sheet_metal",
          .entry = "sheet_metal_tool",
          .sourceCommit = std::string(40, 'a'),
          .digest = std::string(64, 'b'),
          .manifest = std::move(manifest)};
}

// Returns the message of a kit::StateError, or an empty text when the action completes. Only that
// type is caught: any exception not derived from it leaves this helper and fails the calling test
// instead of passing for a refusal.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const kit::StateError& e) {
    return e.what();
  }
  return "";
}

TEST(CompiledReleaseRegistryTest, RefusesMalformedRecords) {
  const kit::Json manifest = manifestWith(1000, {ToolAccessMode::anonymous}).toDistributionJson();
  struct Case {
    const char* name;
    std::vector<CompiledReleaseBinding> bindings;
  };
  CompiledReleaseBinding capitalCommit = bindingOf(manifest);
  // Right length, wrong alphabet: 40 characters pass the size test, so only the lower-case rule
  // can refuse them.
  capitalCommit.sourceCommit = std::string(40, 'A');
  CompiledReleaseBinding shortDigest = bindingOf(manifest);
  // The reverse case: valid digits, but 63 of them instead of 64.
  shortDigest.digest = std::string(63, 'b');
  const Case cases[] = {
      {"duplicate key", {bindingOf(manifest), bindingOf(manifest)}},
      {"capital commit", {capitalCommit}},
      {"short digest", {shortDigest}},
      {"bad key", {bindingOf(manifest, "Sheet")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { CompiledReleaseRegistry{c.bindings}; }), "Invalid compiled release binding");
  }
  // An empty list is a valid registry, not a malformed one.
  EXPECT_EQ(CompiledReleaseRegistry(std::vector<CompiledReleaseBinding>{}).size(), 0u);
}

// The rules the generated table is held to when compiled (and the registry over bindings at start-up).
TEST(CompiledReleaseRegistryTest, RowsFollowTheSameRules) {
  // The rows below hold views, so these strings must be declared before the cases and outlive
  // them.
  const std::string commit(40, 'a');
  const std::string digest(64, 'b');
  const std::string capitalCommit(40, 'A');
  const std::string longCommit(41, 'a');
  // 63 digits and a 'g' make the required 64, which leaves the alphabet as the only fault: 'g' -
  // 'a' is 6, and the check accepts values below 6.
  const std::string digestWithG = std::string(63, 'b') + "g";
  struct Case {
    const char* name;
    std::vector<CompiledReleaseRow> rows;
    bool wellFormed;
  };
  // The repeated key stands in the first and third rows with another between them, so comparing
  // neighbours alone would miss it; each row has to be compared with all earlier ones.
  const Case cases[] = {
      {"two good rows",
       {{.key = "sheet_metal", .sourceCommit = commit, .digest = digest},
        {.key = "sheet_bend", .sourceCommit = commit, .digest = digest}},
       true},
      {"none", {}, true},
      {"a repeated key",
       {{.key = "sheet_metal", .sourceCommit = commit, .digest = digest},
        {.key = "sheet_bend", .sourceCommit = commit, .digest = digest},
        {.key = "sheet_metal", .sourceCommit = commit, .digest = digest}},
       false},
      {"an empty key", {{.key = "", .sourceCommit = commit, .digest = digest}}, false},
      {"a hyphen in the key", {{.key = "sheet-metal", .sourceCommit = commit, .digest = digest}}, false},
      {"a capital commit", {{.key = "a", .sourceCommit = capitalCommit, .digest = digest}}, false},
      {"a commit of 41", {{.key = "a", .sourceCommit = longCommit, .digest = digest}}, false},
      {"a 'g' in the digest", {{.key = "a", .sourceCommit = commit, .digest = digestWithG}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(releaseRowsWellFormed(c.rows), c.wellFormed);
  }
}

// The second manifest is deliberately not JSON. The compile-time rules look at key, commit, digest
// and repeats but not at the manifest text, so this row still compiles and its fault appears only
// on look-up.
constexpr CompiledReleaseRow kRows[] = {
    {"sheet_bend", "talvaris_tool_sheet_bend", "talvaris_tool_sheet_bend.cpp",
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
     R"({"key":"sheet_bend","limits":[1,2]})"},
    {"broken", "talvaris_tool_broken", "talvaris_tool_broken.cpp", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "{not json"},
};
// The consteval constructor runs the row rules here, so a bad key in kRows would stop the build.
// The object holds a span, not copies, and depends on kRows having static storage.
constexpr CheckedReleaseRows kCheckedRows(kRows);

TEST(CompiledReleaseRegistryTest, OverRowsReadsAManifestOnlyWhenItsKeyIsLookedUp) {
  const CompiledReleaseRegistry registry(kCheckedRows);
  EXPECT_EQ(registry.size(), 2u);  // the broken manifest is not read yet
  const CompiledReleaseBinding* bend = registry.find("sheet_bend");
  ASSERT_NE(bend, nullptr);
  EXPECT_EQ(bend->manifest, (kit::Json{{"key", "sheet_bend"}, {"limits", kit::Json::array({1, 2})}}));
  // Compares addresses, not contents: the second look-up must return the binding stored by the
  // first.
  EXPECT_EQ(registry.find("sheet_bend"), bend) << "read once";
  EXPECT_EQ(registry.find("sheet_metal"), nullptr);
  // Same members as the recorded text in the opposite order, which verify has to accept.
  const kit::Json same{{"limits", kit::Json::array({1, 2})}, {"key", "sheet_bend"}};
  EXPECT_EQ(failureOf([&] {
              registry.verify(same, "sheet_bend", "talvaris_tool_sheet_bend.cpp", "talvaris_tool_sheet_bend");
            }),
            "");
  EXPECT_EQ(failureOf([&] {
              registry.verify(kit::Json{{"key", "sheet_bend"}, {"limits", kit::Json::array({1, 3})}},
                              "sheet_bend", "talvaris_tool_sheet_bend.cpp", "talvaris_tool_sheet_bend");
            }),
            "Compiled release mismatch");
  EXPECT_THROW(registry.find("broken"), kit::FormatError);
}

TEST(CompiledReleaseRegistryTest, VerifyRefusesDriftAndAcceptsTheRecordedManifest) {
  // The registry is built from a temporary list that is gone by the next statement, so the calls
  // below also depend on it keeping its own bindings.
  const ToolManifest recorded = manifestWith(1000, {ToolAccessMode::anonymous, ToolAccessMode::signedIn});
  const CompiledReleaseRegistry registry({bindingOf(recorded.toDistributionJson())});
  const kit::Json current = recorded.toDistributionJson();
  EXPECT_EQ(
      failureOf([&] { registry.verify(current, "sheet_metal", "sheet_metal_tool", "tool_sheet_metal"); }),
      "");
  struct Case {
    const char* name;
    kit::Json manifest;
    std::string key;
    std::string entry;
    std::string package;
  };
  // Each case changes one argument of the accepted call above; the last moves one limit from 1000
  // to 1001 and leaves key, entry and package matching.
  const Case cases[] = {
      {"no binding", current, "drawing_to_dxf", "sheet_metal_tool", "tool_sheet_metal"},
      {"other entry", current, "sheet_metal", "other_entry", "tool_sheet_metal"},
      {"other package", current, "sheet_metal", "sheet_metal_tool", "tool_other"},
      {"maxOutputBytes drift",
       manifestWith(1001, {ToolAccessMode::anonymous, ToolAccessMode::signedIn}).toDistributionJson(),
       "sheet_metal", "sheet_metal_tool", "tool_sheet_metal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { registry.verify(c.manifest, c.key, c.entry, c.package); }),
              "Compiled release mismatch");
  }
}

TEST(StructurallySameTest, MapsIgnoreMemberOrderListsDoNot) {
  const kit::Json ab{{"a", 1}, {"b", kit::Json::array({"anonymous", "signedIn"})}};
  const kit::Json ba{{"b", kit::Json::array({"anonymous", "signedIn"})}, {"a", 1}};
  const kit::Json swapped{{"a", 1}, {"b", kit::Json::array({"signedIn", "anonymous"})}};
  EXPECT_TRUE(structurallySame(ab, ba));
  EXPECT_FALSE(structurallySame(ab, swapped));
  EXPECT_FALSE(structurallySame(ab, kit::Json{{"a", 1}}));
  // An integer and a real of equal value match, while the text "1" and the number 1 do not.
  EXPECT_TRUE(structurallySame(kit::Json(1), kit::Json(1.0)));
  EXPECT_FALSE(structurallySame(kit::Json("1"), kit::Json(1)));
}

}  // namespace
}  // namespace talvaris
