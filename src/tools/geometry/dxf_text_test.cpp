// The text DXF structure check over whole, cut, binary and other files.
#include "src/tools/geometry/dxf_text.h"

#include <gtest/gtest.h>

#include <string>

namespace talvaris::geometry {
namespace {

// A complete DXF with a comment, a HEADER and an ENTITIES section, from which the test derives
// nearly all its cases by replacing, cutting or appending text.
const std::string kWhole =
    "999\nmade by hand\n0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n100.0\n21\n0.0\n0\nENDSEC\n0\nEOF\n";

// Changes the first match only. The text sought must occur: otherwise find gives npos and replace
// throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(DxfText, OnlyACompleteTextDxfPasses) {
  struct Case {
    const char* name;
    std::string bytes;
    bool passes;
  };
  const std::string crlf = [] {
    std::string out;
    for (char c : kWhole) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }();
  // The cut in the entities falls between two pairs, so the missing end is what fails there, not a
  // code without its value. The binary case states its length, 22, because its text holds a zero
  // byte at which a plain C string would stop.
  const Case cases[] = {
      {"whole", kWhole, true},
      {"CRLF and indented codes", replaced(crlf, "0\r\nLINE", "  0\r\nLINE"), true},
      {"no final newline", kWhole.substr(0, kWhole.size() - 1), true},
      {"cut in the entities", kWhole.substr(0, kWhole.find("11\n")), false},
      {"cut before EOF", kWhole.substr(0, kWhole.rfind("0\nEOF")), false},
      {"a code that is no number", replaced(kWhole, "10\n0.0", "x1\n0.0"), false},
      {"a section left open", replaced(kWhole, "0\nENDSEC\n0\nEOF", "0\nEOF"), false},
      {"no entities", replaced(kWhole, "ENTITIES", "BLOCKS"), false},
      {"a section without its name", replaced(kWhole, "2\nHEADER", "9\nHEADER"), false},
      {"text after EOF", kWhole + "0\nLINE\n", false},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", false},
      {"another file", "%PDF-1.4\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isCompleteTextDxf(c.bytes), c.passes);
  }
}

}  // namespace
}  // namespace talvaris::geometry
