// The DXF writer: the whole text of the one-contour case (millimetres and unitless), handles and the seed
// over 300 contours, coordinate texts, and the refusals.
#include "src/tools/drawing_to_dxf/dxf_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace talvaris::drawing_to_dxf {
namespace {

// Checks the writer through its returned text and its exception keys, with no file on disk. The
// full expected text pins every group for one triangle, the 300-contour case looks only at
// handles, and the tables cover coordinate texts and refusals. failureOf reduces a call to one
// string, the exception's key or "" when the text was written, so accepted and refused contours
// fit one table; an exception of another type passes through and fails the test.
std::string failureOf(const std::vector<Contour>& contours) {
  try {
    writeDxf(contours, true);
    return "";
  } catch (const DrawingException& failure) {
    return failure.key();
  }
}

// Every group of the file, code line then value line, LF after each.
constexpr const char* kOneContour =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n9\n$HANDSEED\n5\n101\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n5\n1\n330\n0\n2\nLTYPE\n100\nAcDbSymbolTable\n70\n1\n"
    "0\nLTYPE\n5\n2\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n"
    "3\nSolid line\n72\n65\n73\n0\n40\n0\n0\nENDTAB\n"
    "0\nTABLE\n5\n3\n330\n0\n2\nLAYER\n100\nAcDbSymbolTable\n70\n2\n"
    "0\nLAYER\n5\n4\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n62\n7\n6\nCO"
    "NTINUOUS\n"
    "0\nLAYER\n5\n5\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nTRACE\n70\n0\n62\n7\n6"
    "\n"
    "CONTINUOUS\n"
    "0\nENDTAB\n"
    "0\nTABLE\n5\n6\n330\n0\n2\nBLOCK_RECORD\n100\nAcDbSymbolTable\n70\n2\n"
    "0\nBLOCK_RECORD\n5\n7\n330\n6\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Model_Space\n"
    "0\nBLOCK_RECORD\n5\n8\n330\n6\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Paper_Space\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n5\n9\n330\n7\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*Model_"
    "Space\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "3\n*Model_Space\n1\n\n"
    "0\nENDBLK\n5\nA\n330\n7\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
    "0\nBLOCK\n5\nB\n330\n8\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*Paper_"
    "Space\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "3\n*Paper_Space\n1\n\n"
    "0\nENDBLK\n5\nC\n330\n8\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLWPOLYLINE\n5\n100\n330\n7\n100\nAcDbEntity\n8\nTRACE\n100\nAcDbPolyline\n90\n3\n70\n1\n38\n0\n"
    "10\n0.000000000\n20\n0.000000000\n10\n10.000000000\n20\n0.000000000\n10\n10.000000000\n20\n5.000000000\n"
    "0\nENDSEC\n0\nEOF\n";

// A right triangle that is valid on its own, so it also serves as the accepted row of the refusal
// table and as the good first contour before a bad one.
const Contour kTriangle = {{0, 0}, {10, 0}, {10, 5}};

TEST(WriteDxf, WritesTheOneContourFileByteForByte) {
  // The left side is a std::string, so this compares contents and not pointers. One contour means
  // handle 100 and seed 101.
  EXPECT_EQ(writeDxf({kTriangle}, true), kOneContour);
  std::string unitless = kOneContour;
  // The searched text is 15 characters long, the count given to replace. The key is part of the
  // search because "70\n4\n" alone would not say which group is meant.
  unitless.replace(unitless.find("$INSUNITS\n70\n4\n"), 15, "$INSUNITS\n70\n0\n");
  EXPECT_EQ(writeDxf({kTriangle}, false), unitless);
}

TEST(WriteDxf, NumbersThreeHundredContoursFrom100) {
  std::vector<Contour> contours;
  // Triangles shifted by one unit each; every one has a distinct edge and an area, so none is
  // refused.
  for (int i = 0; i < 300; ++i) contours.push_back({{0.0 + i, 0}, {1.0 + i, 0}, {1.0 + i, 1}});
  const std::string text = writeDxf(contours, true);
  // 256 + 300 = 556, which is 22C in hex.
  EXPECT_NE(text.find("$HANDSEED\n5\n22C\n"), std::string::npos);
  EXPECT_NE(text.find("LWPOLYLINE\n5\n100\n"), std::string::npos);
  // FF is 255, one below the first polyline handle.
  EXPECT_EQ(text.find("LWPOLYLINE\n5\nFF\n"), std::string::npos);
  // The last contour has index 299, and 256 + 299 = 555 is 22B. The seed's 22C must not be used by
  // a polyline, which the next check asserts.
  EXPECT_NE(text.find("LWPOLYLINE\n5\n22B\n330"), std::string::npos);
  EXPECT_EQ(text.find("LWPOLYLINE\n5\n22C\n"), std::string::npos);
  std::size_t polylines = 0;
  // Starting one past each hit moves the search on. "AcDbPolyline" is not counted, since the
  // search is case-sensitive.
  for (std::size_t at = text.find("LWPOLYLINE"); at != std::string::npos;
       at = text.find("LWPOLYLINE", at + 1))
    ++polylines;
  EXPECT_EQ(polylines, 300u);
}

TEST(WriteDxf, WritesCoordinatesWithNineDecimals) {
  // The two values with ten decimals show rounding in both directions: ...0004 falls to
  // 1.000000000 and ...0006 rises to 2.000000001. 1e21 is the first magnitude written in exponent
  // form.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.5, "12.500000000"},
               {0, "0.000000000"},
               {-0.25, "-0.250000000"},
               {1.0000000004, "1.000000000"},
               {2.0000000006, "2.000000001"},
               {123456.789, "123456.789000000"},
               {1e21, "1e+21"},
               {-2.5e22, "-2.5e+22"},
               {std::numeric_limits<double>::quiet_NaN(), "NaN"}};
  for (const auto& c : cases) EXPECT_EQ(dxfCoordinate(c.value), c.text) << c.value;
}

TEST(WriteDxf, RefusesWhatCannotBeAClosedOutline) {
  const double inf = std::numeric_limits<double>::infinity();
  // The row with an empty failure shows that a good outline passes. The two-point row has distinct
  // ends, so it gets past the edge check and fails on the count; the last row shows that one bad
  // contour refuses the whole file.
  const struct {
    const char* name;
    std::vector<Contour> contours;
    std::string failure;
  } cases[] = {
      {"no contour", {}, "empty"},
      {"the triangle", {kTriangle}, ""},
      {"points equal after nine decimals", {{{5, 0}, {5.0000000001, 0}, {5, 3}}}, "geometry"},
      {"last equal to first", {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}}, "geometry"},
      {"two points", {{{0, 0}, {4, 0}}}, "geometry"},
      {"collinear", {{{0, 0}, {4, 0}, {8, 0}}}, "geometry"},
      {"an infinite coordinate", {{{0, 0}, {inf, 0}, {4, 4}}}, "geometry"},
      {"a bad second contour", {kTriangle, {{0, 0}, {1, 1}, {2, 2}}}, "geometry"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(c.contours), c.failure) << c.name;
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
