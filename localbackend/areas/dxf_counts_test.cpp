// The DXF count check: counts the library allocates by must fit in the bytes after them.
#include "localbackend/areas/dxf_counts.h"

#include <gtest/gtest.h>

#include <string>

namespace talvaris::localbackend {
namespace {

// Feeds dxfCountsFit small DXF texts built in memory and compares its verdict with the expected
// one. entities wraps a body in one ENTITIES section, and square builds a closed four-point
// polyline whose declared vertex count is free to differ from the four it holds. One table drives
// both outcomes.
std::string entities(const std::string& body) {
  return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// The newline is swapped in at the end over the whole text, so the section lines change with the
// polyline.
std::string square(const std::string& count, const std::string& newline = "\n") {
  std::string text = "0\nLWPOLYLINE\n8\n0\n90\n" + count + "\n70\n1\n";
  for (const char* point : {"0\n20\n0\n", "10\n20\n0\n", "10\n20\n10\n", "0\n20\n10\n"})
    text += std::string("10\n") + point;
  std::string out;
  for (char c : entities(text)) out += c == '\n' ? newline : std::string(1, c);
  return out;
}

TEST(DxfCounts, ACountMustFitInTheBytesAfterIt) {
  struct Case {
    const char* name;
    std::string dxf;
    bool fits;
  };
  // The boundary is 16 because 64 bytes follow the count line: 5 for group 70, 44 for the points
  // and 15 for the two end markers. 64 / 4 = 16 items, so 17 is refused. Editing square or
  // entities moves this limit.
  const Case cases[] = {
      {"a square's four vertices", square("4"), true},
      {"with CRLF line ends", square("4", "\r\n"), true},
      {"no count at all", entities("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"), true},
      {"a negative count is not allocated by", square("-5"), true},
      {"the most the rest can hold", square("16"), true},
      {"one more", square("17"), false},
      {"the issue's 102 bytes", square("500000000"), false},
      {"past the 64-bit range", square("99999999999999999999999"), false},
      {"the code written with a leading zero", entities("0\nLWPOLYLINE\n090\n 500000000 \n"), false},
      {"spline knots", entities("0\nSPLINE\n72\n1000000\n"), false},
      {"spline control points", entities("0\nSPLINE\n73\n1000000\n"), false},
      {"spline fit points", entities("0\nSPLINE\n74\n1000000\n"), false},
      {"leader vertices", entities("0\nLEADER\n76\n1000000\n"), false},
      // A 32-bit value of another entity is no count.
      {"a large group 90 elsewhere", entities("0\nXRECORD\n90\n1000000\n"), true},
      {"a line longer than the library reads", entities("999\n" + std::string(1100, 'x') + "\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dxfCountsFit(c.dxf), c.fits);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
