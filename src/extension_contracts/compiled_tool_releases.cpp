// The generated tool releases.
#include "src/extension_contracts/compiled_tool_releases.h"

namespace talvaris {

namespace {

// Plain pointers let the whole table be constexpr. The manifest is JSON text at this stage and is
// parsed only when the functions below first run.
struct ReleaseRow {
  const char* key;
  const char* package;
  const char* entry;
  const char* sourceCommit;
  const char* digest;
  const char* manifest;
  ToolProcessingLocation location;
};

// These aliases put the bare names in scope for the rows included below.
constexpr ToolProcessingLocation browser = ToolProcessingLocation::browser;
constexpr ToolProcessingLocation server = ToolProcessingLocation::server;

// Turns each row into one array element, with its trailing comma. The macro has to exist before
// the include, and its arguments follow the field order of ReleaseRow.
#define TALVARIS_TOOL_RELEASE(key, package, entry, commit, digest, manifest, location) \
  ReleaseRow{key, package, entry, commit, digest, manifest, location},
constexpr ReleaseRow kReleaseRows[] = {
#include "src/extension_contracts/compiled_tool_releases.inc"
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
  // Reached only by a value outside the enum. With no default case in the switch, compilers can
  // warn when a new location is left out.
  return "ToolProcessingLocation.browser";
}

const std::vector<CompiledReleaseBinding>& compiledToolReleaseBindings() {
  // Built once, on the first call, and thread-safe as a function-local static. If a manifest fails
  // to parse with an exception, nothing is kept and the next call tries again.
  static const std::vector<CompiledReleaseBinding> bindings = [] {
    std::vector<CompiledReleaseBinding> out;
    out.reserve(std::size(kReleaseRows));
    for (const ReleaseRow& row : kReleaseRows) {
      out.push_back({.key = row.key,
                     .package = row.package,
                     .entry = row.entry,
                     .sourceCommit = row.sourceCommit,
                     .digest = row.digest,
                     .manifest = kit::Json::parse(row.manifest)});
    }
    return out;
  }();
  return bindings;
}

const CompiledReleaseRegistry& compiledToolReleaseRegistry() {
  // The constructor checks every binding, so a bad row throws at the first call of this function,
  // not at program start.
  static const CompiledReleaseRegistry registry(compiledToolReleaseBindings());
  return registry;
}

const std::map<std::string, ToolProcessingProfile>& toolProcessingProfiles() {
  static const std::map<std::string, ToolProcessingProfile> profiles = [] {
    std::map<std::string, ToolProcessingProfile> out;
    for (const ReleaseRow& row : kReleaseRows) {
      const kit::Json manifest = kit::Json::parse(row.manifest);
      // emplace keeps the first row of a repeated key and ignores later ones. The profiles come
      // straight from the rows, without the registry's checks.
      out.emplace(row.key,
                  ToolProcessingProfile{.toolKey = row.key,
                                        .productVersion = std::string(manifest["productVersion"].asString()),
                                        .sourceCommit = row.sourceCommit,
                                        .location = row.location});
    }
    return out;
  }();
  return profiles;
}

}  // namespace talvaris
