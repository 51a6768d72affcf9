// The text DXF structure check.
#include "src/tools/geometry/dxf_text.h"

#include <cstddef>

namespace talvaris::geometry {

namespace {

// Reads the bytes as pairs of trimmed lines, a group code and its value, and follows them with
// three flags: inside a section, section named, ENTITIES seen. Lines hands out views into the
// caller's bytes and copies nothing. The answer is true only at an EOF pair that passes the last
// checks.
std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A group code: an optional minus and one to four digits.
bool isGroupCode(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    // Without a further newline, find gives npos and substr takes all that is left, so a last line
    // without its newline still counts.
    const std::size_t end = rest_.find('\n');
    line = trimmed(rest_.substr(0, end));
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return true;
  }
  bool onlySpaceLeft() const {
    for (char c : rest_) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace

bool isCompleteTextDxf(std::string_view bytes) {
  Lines lines(bytes);
  std::string_view code, value;
  bool inSection = false, sectionNamed = false, entities = false;
  while (lines.next(code)) {
    if (!isGroupCode(code) || !lines.next(value)) return false;
    // Skipped before the state is looked at, so a comment may stand before the first section or
    // between SECTION and its name.
    if (code == "999") continue;  // a comment
    if (code == "0" && value == "EOF") return !inSection && entities && lines.onlySpaceLeft();
    if (!inSection) {
      // Outside a section only a new one may open.
      if (code != "0" || value != "SECTION") return false;
      inSection = true;
      sectionNamed = false;
      continue;
    }
    if (!sectionNamed) {
      // The pair right after SECTION must be its name, under code 2.
      if (code != "2") return false;
      sectionNamed = true;
      if (value == "ENTITIES") entities = true;
      continue;
    }
    if (code == "0" && value == "ENDSEC") inSection = false;
    if (code == "0" && value == "SECTION") return false;
  }
  // The lines ran out with no EOF pair, as in an empty or cut text.
  return false;
}

}  // namespace talvaris::geometry
