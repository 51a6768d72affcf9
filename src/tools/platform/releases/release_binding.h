// The compiled release record of the tools built into the app, and the start-up check that refuses a tool
// whose manifest drifted from its recorded release.
//
//   talvaris::CompiledReleaseRegistry releases(bindings);   // or over the generated rows
//   releases.verify(tool.manifest().toDistributionJson(), "sheet_metal", "talvaris_tool_sheet_metal.cpp",
//                   "talvaris_tool_sheet_metal");
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// A binding as the generated table holds it: texts compiled into the product, the manifest as its
// distribution JSON.
struct CompiledReleaseRow {
  std::string_view key;
  std::string_view package;
  std::string_view entry;
  std::string_view sourceCommit;
  std::string_view digest;
  std::string_view manifest;
};

// The registry's rules, usable when compiling: a key of ^[a-z0-9_]+$, a text of `length` lower-case
// hexadecimal digits, and rows whose keys, commits (40) and digests (64) keep them with no key repeated.
constexpr bool isReleaseKey(std::string_view text) {
  bool all = !text.empty();
  for (unsigned char c : text) {  // no early exit: the loop stays flat and vectorises
    all &= static_cast<unsigned char>(c - '0') < 10 || static_cast<unsigned char>(c - 'a') < 26 || c == '_';
  }
  return all;
}
constexpr bool isLowerHexOfLength(std::string_view text, std::size_t length) {
  bool all = text.size() == length;
  for (unsigned char c : text) {
    all &= static_cast<unsigned char>(c - '0') < 10 || static_cast<unsigned char>(c - 'a') < 6;
  }
  return all;
}
constexpr bool releaseRowsWellFormed(std::span<const CompiledReleaseRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!isReleaseKey(rows[i].key) || !isLowerHexOfLength(rows[i].sourceCommit, 40) ||
        !isLowerHexOfLength(rows[i].digest, 64)) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (rows[j].key == rows[i].key) return false;
    }
  }
  return true;
}

// Rows held to the registry's rules when the product is compiled: a malformed or repeated row does not
// compile, so the registry over them checks nothing at start-up.
class CheckedReleaseRows {
 public:
  template <std::size_t N>
  consteval CheckedReleaseRows(const CompiledReleaseRow (&rows)[N]) : rows_(rows) {
    if (!releaseRowsWellFormed(rows_)) invalidCompiledReleaseRows();
  }
  std::span<const CompiledReleaseRow> rows() const { return rows_; }

 private:
  // Not constexpr: reaching it while compiling is the error.
  static void invalidCompiledReleaseRows();
  std::span<const CompiledReleaseRow> rows_;
};

// The row with its texts copied and its manifest parsed (kit::FormatError for a manifest that is not JSON).
CompiledReleaseBinding readReleaseBinding(const CompiledReleaseRow& row);

class CompiledReleaseRegistry {
 public:
  // kit::StateError "Invalid compiled release binding" for a bad key, commit or digest or a repeated key.
  explicit CompiledReleaseRegistry(const std::vector<CompiledReleaseBinding>& bindings);
  // Over rows that outlive the registry (the generated table); a row's manifest is read on the first
  // look-up of its key, so start-up reads only those of the tools it checks.
  explicit CompiledReleaseRegistry(CheckedReleaseRows rows);
  CompiledReleaseRegistry(const CompiledReleaseRegistry&) = delete;
  CompiledReleaseRegistry& operator=(const CompiledReleaseRegistry&) = delete;

  // kit::StateError "Compiled release mismatch" unless a binding of `key` names this package and entry and
  // records a structurally equal manifest.
  void verify(const kit::Json& manifest, const std::string& key, const std::string& entry,
              const std::string& package) const;

  // The binding of `key`, or none.
  const CompiledReleaseBinding* find(const std::string& key) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string_view key;
    const CompiledReleaseBinding* given = nullptr;
    const CompiledReleaseRow* row = nullptr;  // read into `read` on the first look-up
    mutable std::optional<CompiledReleaseBinding> read{};
  };

  std::vector<CompiledReleaseBinding> given_;
  std::vector<Entry> entries_;  // never resized once built, so a read binding stays where it is
};

// Maps with the same members in any order, lists element by element, numbers by value, else equal.
bool structurallySame(const kit::Json& a, const kit::Json& b);

}  // namespace talvaris
