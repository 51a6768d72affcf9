// The compiled release record of the tools built into the app, and the start-up check that refuses a tool
// whose manifest drifted from its recorded release.
//
//   talvaris::CompiledReleaseRegistry releases(bindings);
//   releases.verify(tool.manifest().toDistributionJson(), "sheet_metal", "talvaris_tool_sheet_metal.cpp",
//                   "talvaris_tool_sheet_metal");
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris {

struct CompiledReleaseBinding {
  std::string key;
  std::string package;
  std::string entry;
  // 40 lower-case hexadecimal digits.
  std::string sourceCommit;
  // 64 lower-case hexadecimal digits.
  std::string digest;
  // The manifest's distribution form at release time.
  kit::Json manifest;
};

class CompiledReleaseRegistry {
 public:
  // kit::StateError "Invalid compiled release binding" for a bad key, commit or digest or a repeated key.
  explicit CompiledReleaseRegistry(const std::vector<CompiledReleaseBinding>& bindings);

  // kit::StateError "Compiled release mismatch" unless a binding of `key` names this package and entry and
  // records a structurally equal manifest.
  void verify(const kit::Json& manifest, const std::string& key, const std::string& entry,
              const std::string& package) const;

  // The binding of `key`, or none.
  const CompiledReleaseBinding* find(const std::string& key) const;
  std::size_t size() const { return index_.size(); }

 private:
  std::map<std::string, CompiledReleaseBinding> index_;
};

// Maps with the same members in any order, lists element by element, numbers by value, else equal.
bool structurallySame(const kit::Json& a, const kit::Json& b);

}  // namespace talvaris
