// The generated tool releases.
#include "src/tools/platform/releases/compiled_tool_releases.h"

namespace talvaris {

namespace {

// Turns one generated table into the rows, bindings, registry and processing profiles that callers
// ask for. The table is included twice under different macros, giving two arrays in the same
// order: the release rows and their locations. The accessors build their results from these on
// first use and then hand out the same objects by reference, except for the rows, which are
// returned by value.
constexpr ToolProcessingLocation browser = ToolProcessingLocation::browser;
constexpr ToolProcessingLocation server = ToolProcessingLocation::server;

// This expansion leaves out the location, which is no part of a release row.
#define TALVARIS_TOOL_RELEASE(key, package, entry, commit, digest, manifest, location) \
  CompiledReleaseRow{key, package, entry, commit, digest, manifest},
constexpr CompiledReleaseRow kReleaseRows[] = {
#include "src/tools/platform/releases/compiled_tool_releases.inc"
};
#undef TALVARIS_TOOL_RELEASE

// The second expansion keeps only the location. Both arrays come from the same include, so
// kLocations[i] belongs to kReleaseRows[i].
#define TALVARIS_TOOL_RELEASE(key, package, entry, commit, digest, manifest, location) location,
constexpr ToolProcessingLocation kLocations[] = {
#include "src/tools/platform/releases/compiled_tool_releases.inc"
};
#undef TALVARIS_TOOL_RELEASE

}  // namespace

std::string toString(ToolProcessingLocation location) {
  switch (location) {
    case ToolProcessingLocation::browser:
      return "ToolProcessingLocation.browser";
    case ToolProcessingLocation::server:
      return "ToolProcessingLocation.server";
    case ToolProcessingLocation::hybrid:
      return "ToolProcessingLocation.hybrid";
  }
  // Reached only for a value outside the enumerators.
  return "ToolProcessingLocation.browser";
}

CheckedReleaseRows compiledToolReleaseRows() {
  static constexpr CheckedReleaseRows rows(kReleaseRows);  // a malformed generated row does not compile
  return rows;
}

const std::vector<CompiledReleaseBinding>& compiledToolReleaseBindings() {
  // A local static is initialised once, even with concurrent first calls, and the reference stays
  // valid until the program's static objects are destroyed.
  static const std::vector<CompiledReleaseBinding> bindings = [] {
    std::vector<CompiledReleaseBinding> out;
    out.reserve(std::size(kReleaseRows));
    for (const CompiledReleaseRow& row : compiledToolReleaseRows().rows())
      out.push_back(readReleaseBinding(row));
    return out;
  }();
  return bindings;
}

const CompiledReleaseRegistry& compiledToolReleaseRegistry() {
  static const CompiledReleaseRegistry registry(compiledToolReleaseRows());
  return registry;
}

const std::map<std::string, ToolProcessingProfile>& toolProcessingProfiles() {
  static const std::map<std::string, ToolProcessingProfile> profiles = [] {
    std::map<std::string, ToolProcessingProfile> out;
    // Runs by index because the location is found only through the row's position in the parallel
    // array.
    for (std::size_t i = 0; i < std::size(kReleaseRows); ++i) {
      const CompiledReleaseRow& row = kReleaseRows[i];
      const kit::Json manifest = kit::Json::parse(row.manifest);
      out.emplace(row.key,
                  ToolProcessingProfile{.toolKey = std::string(row.key),
                                        .productVersion = std::string(manifest["productVersion"].asString()),
                                        .sourceCommit = std::string(row.sourceCommit),
                                        .location = kLocations[i]});
    }
    return out;
  }();
  return profiles;
}

}  // namespace talvaris
