// Regular expressions over UTF-8 text (ICU's engine: Unicode classes, and with Case::insensitive full
// Unicode case folding, so "MATERIAŁ" matches "materiał").
//
//   const kit::text::Regex size("([0-9]+)\\s*x\\s*([0-9]+)");
//   for (const auto& match : size.findAll("800 x 300; 20x10")) use(match[1], match[2]);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::text {

class Regex {
 public:
  enum class Case { sensitive, insensitive };
  // kit::ArgumentError when the pattern does not compile.
  explicit Regex(std::string_view pattern, Case mode = Case::sensitive);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // A match anywhere in the text.
  bool search(std::string_view text) const;
  // Every non-overlapping match from the start, each as its groups in UTF-8 (group 0, the whole match,
  // first; a group that took no part is empty).
  std::vector<std::vector<std::string>> findAll(std::string_view text) const;
  // The first match's groups, or none.
  std::optional<std::vector<std::string>> first(std::string_view text) const;

 private:
  std::vector<std::vector<std::string>> scan(std::string_view text, bool all) const;
  struct Compiled;
  std::unique_ptr<Compiled> pattern_;
};

}  // namespace kit::text
