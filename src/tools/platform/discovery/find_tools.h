// Catalogue search: ranks tools for a free-text query in Polish, English or German, tolerating typos and
// missing diacritics, and reads two file formats joined by a direction word or an arrow as a conversion.
//
//   auto found = talvaris::findTools(registry.tools(), "jpg na pdf", "pl", {});   // the jpg -> pdf tools
//   auto ranked = talvaris::findTools(registry.tools(), "flnasza", "pl", {});      // sheet_metal first
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace talvaris {

class TalvarisTool;

// Extra vocabulary for one tool, given by the host. `keywords`: words separated by single blanks, lower
// case, without diacritics. `conversions`: source format -> target formats (may be empty).
struct ToolSearchProfile {
  std::string keywords;
  std::map<std::string, std::set<std::string>> conversions;

  friend bool operator==(const ToolSearchProfile&, const ToolSearchProfile&) = default;
};

using ToolSearchProfiles = std::map<std::string, ToolSearchProfile>;

// The tools' searchable words in one language, read once: a search field keeps one while the tool list,
// the language and the profiles stay, so that a keystroke only ranks.
class ToolSearchIndex {
 public:
  ToolSearchIndex(std::vector<std::shared_ptr<const TalvarisTool>> tools, std::string languageCode,
                  ToolSearchProfiles profiles);
  // The matching tools, best first (as findTools).
  std::vector<std::shared_ptr<const TalvarisTool>> find(std::string_view query) const;
  // Whether it was built for these tools (the same objects, in order), language and profiles.
  bool covers(const std::vector<std::shared_ptr<const TalvarisTool>>& tools, const std::string& languageCode,
              const ToolSearchProfiles& profiles) const;

 private:
  struct Entry {
    std::string key;
    std::string name;  // normalised
    std::vector<std::string> nameWords;
    std::vector<std::string> descriptionWords;
    std::vector<std::string> keywordWords;
    // The letters each word holds, one bit per letter, for a quick test before the edit distance.
    std::vector<std::uint32_t> nameLetters;
    std::vector<std::uint32_t> descriptionLetters;
    std::vector<std::uint32_t> keywordLetters;
  };
  std::vector<std::shared_ptr<const TalvarisTool>> tools_;
  std::string languageCode_;
  ToolSearchProfiles profiles_;
  std::vector<Entry> entries_;
};

// The matching tools, best first; see the catalogue search rules in the README.
// `languageCode` localizes the tools' names and descriptions.
std::vector<std::shared_ptr<const TalvarisTool>> findTools(
    const std::vector<std::shared_ptr<const TalvarisTool>>& tools, std::string_view query,
    const std::string& languageCode, const ToolSearchProfiles& profiles);

namespace discovery {

struct Conversion {
  std::string source;
  std::string target;
  friend bool operator==(const Conversion&, const Conversion&) = default;
};

// Lower case, diacritics folded, arrows read as " na ", every other run of non [a-z0-9] one blank, trimmed.
std::string normalize(std::string_view text);
std::vector<std::string> tokens(std::string_view normalized);
// 4 equal, 3 prefix (terms of 4+), 2 within the allowed edits (1 for 4-7 characters, 2 for 8+), else 0.
int similarity(std::string_view term, std::string_view word);
// The same with each word's letters given (lettersOf), as a kept index holds them.
int similarity(std::string_view term, std::uint32_t termLetters, std::string_view word,
               std::uint32_t wordLetters);
// One bit per letter a-z the word holds; other characters share six more bits.
std::uint32_t lettersOf(std::string_view word);
// Optimal string alignment distance.
int distance(std::string_view a, std::string_view b);
// Whether distance(a, b) <= limit, stopping as soon as it cannot be.
bool withinDistance(std::string_view a, std::string_view b, int limit);
// The canonical format a token names (synonym, or one edit from exactly one format), if any.
std::optional<std::string> formatOf(std::string_view token);
std::optional<Conversion> direction(const std::vector<std::string>& tokens);

}  // namespace discovery
}  // namespace talvaris
