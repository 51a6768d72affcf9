// The DXF R2000 writer.
#include "src/tools/drawing_to_dxf/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/tools/platform/sdk/json_canonicalizer.h"

namespace talvaris::drawing_to_dxf {

namespace {

// Turns contours into the text of one DXF file in two passes. First prepare rounds and checks each
// contour and renders its vertex groups; only when all have passed does writeDxf put the sections
// together, so a bad contour throws before any output exists. Handles are written as uppercase hex
// without a prefix (10 gives "A", 256 gives "100"): fixed literals 1 to C for tables and blocks,
// and 256 plus the contour's index for the polylines. The 330 groups name an owner's handle, so
// handles and their references must change together.
std::string hex(std::size_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
  std::string text(buffer, end);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A contour's vertex groups ("10", x, "20", y per vertex), written once it passed its checks.
struct Prepared {
  std::size_t vertices = 0;
  std::string groups;
};

// The coordinate's text into `buffer`; its length.
std::size_t coordinateText(double value, char (&buffer)[64]) {
  // Below 1e21 the text has at most a sign, 21 digits, the point and nine decimals, 32 characters,
  // so it fits the buffer.
  if (std::isfinite(value) && std::fabs(value) < 1e21) {
    return static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.9f", value));
  }
  // Other values take dxfCoordinate's text, cut to 63 characters. The terminator is needed because
  // prepare reads the buffer back with strtod.
  const std::string text = dxfCoordinate(value);
  const std::size_t length = std::min(text.size(), sizeof buffer - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

// The checks run on the values read back from the written text, not on the input: x values 5 and
// 5.0000000001 both print as 5.000000000 and count as equal.
Prepared prepare(const Contour& contour) {
  Prepared out;
  out.vertices = contour.size();
  // An estimate: 8 characters of codes and line ends leave 14 for each coordinate, as in
  // "1234.000000000". Longer texts only make the string grow.
  out.groups.reserve(contour.size() * 36);
  Contour rounded;
  rounded.reserve(contour.size());
  char x[64];
  char y[64];
  for (const DrawingPoint& p : contour) {
    const std::size_t xLength = coordinateText(p.x, x);
    const std::size_t yLength = coordinateText(p.y, y);
    // strtod also reads "NaN" and "Infinity", so non-finite input is caught by the test below.
    const DrawingPoint back{std::strtod(x, nullptr), std::strtod(y, nullptr)};
    if (!std::isfinite(back.x) || !std::isfinite(back.y)) throw DrawingException("geometry");
    rounded.push_back(back);
    // The rounded values' texts are these texts again.
    out.groups.append("10\n").append(x, xLength).append("\n20\n").append(y, yLength).append("\n");
  }
  // The modulo also compares the last point with the first, the edge that closes the outline. A
  // single point meets itself and fails here; an empty contour skips the loop.
  for (std::size_t k = 0; k < rounded.size(); ++k) {
    if (rounded[k] == rounded[(k + 1) % rounded.size()]) throw DrawingException("geometry");
  }
  // Catches empty contours and two distinct points by count, then collinear ones such as (0,0),
  // (4,0), (8,0) by area.
  if (rounded.size() < 3 || signedArea(rounded) == 0) throw DrawingException("geometry");
  return out;
}

}  // namespace

std::string dxfCoordinate(double value) {
  // NaN compares false with everything, so without this line it would slip past the 1e21 test to
  // snprintf.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::fabs(value) >= 1e21) return ecmaScriptNumberText(value);
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.9f", value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string writeDxf(const std::vector<Contour>& contours, bool millimetres) {
  if (contours.empty()) throw DrawingException("empty");
  std::vector<Prepared> prepared;
  prepared.reserve(contours.size());
  // Only a reserve: 2048 for the fixed sections and 160 for each polyline's own groups, which take
  // about 80.
  std::size_t bytes = 2048;
  for (const Contour& contour : contours) {
    prepared.push_back(prepare(contour));
    bytes += 160 + prepared.back().groups.size();
  }
  std::string out;
  out.reserve(bytes);
  const auto pair = [&out](std::string_view code, std::string_view value) {
    out += code;
    out += '\n';
    out += value;
    out += '\n';
  };
  pair("0", "SECTION");
  pair("2", "HEADER");
  pair("9", "$ACADVER");
  pair("1", "AC1015");
  pair("9", "$INSUNITS");
  pair("70", millimetres ? "4" : "0");
  pair("9", "$HANDSEED");
  // The seed lies one past the last polyline handle: 300 contours use 256 to 555, so it is 556,
  // "22C".
  pair("5", hex(256 + contours.size()));
  pair("0", "ENDSEC");

  pair("0", "SECTION");
  pair("2", "TABLES");
  pair("0", "TABLE");
  pair("5", "1");
  pair("330", "0");
  pair("2", "LTYPE");
  pair("100", "AcDbSymbolTable");
  pair("70", "1");
  pair("0", "LTYPE");
  pair("5", "2");
  pair("330", "1");
  pair("100", "AcDbSymbolTableRecord");
  pair("100", "AcDbLinetypeTableRecord");
  pair("2", "CONTINUOUS");
  pair("70", "0");
  pair("3", "Solid line");
  pair("72", "65");
  pair("73", "0");
  pair("40", "0");
  pair("0", "ENDTAB");

  pair("0", "TABLE");
  pair("5", "3");
  pair("330", "0");
  pair("2", "LAYER");
  pair("100", "AcDbSymbolTable");
  pair("70", "2");
  // Polylines refer to "TRACE" by name, so this record must keep the same spelling.
  for (const auto& [name, handle] : {std::pair{"0", "4"}, std::pair{"TRACE", "5"}}) {
    pair("0", "LAYER");
    pair("5", handle);
    pair("330", "3");
    pair("100", "AcDbSymbolTableRecord");
    pair("100", "AcDbLayerTableRecord");
    pair("2", name);
    pair("70", "0");
    pair("62", "7");
    pair("6", "CONTINUOUS");
  }
  pair("0", "ENDTAB");

  pair("0", "TABLE");
  pair("5", "6");
  pair("330", "0");
  pair("2", "BLOCK_RECORD");
  pair("100", "AcDbSymbolTable");
  pair("70", "2");
  for (const auto& [name, handle] : {std::pair{"*Model_Space", "7"}, std::pair{"*Paper_Space", "8"}}) {
    pair("0", "BLOCK_RECORD");
    pair("5", handle);
    pair("330", "6");
    pair("100", "AcDbSymbolTableRecord");
    pair("100", "AcDbBlockTableRecord");
    pair("2", name);
  }
  pair("0", "ENDTAB");
  pair("0", "ENDSEC");

  pair("0", "SECTION");
  pair("2", "BLOCKS");
  // `owner` is the handle of the BLOCK_RECORD with the same name; `begin` and `end` are the
  // handles of the BLOCK and ENDBLK entries.
  struct Block {
    const char* name;
    const char* owner;
    const char* begin;
    const char* end;
  };
  for (const Block& block : {Block{"*Model_Space", "7", "9", "A"}, Block{"*Paper_Space", "8", "B", "C"}}) {
    pair("0", "BLOCK");
    pair("5", block.begin);
    pair("330", block.owner);
    pair("100", "AcDbEntity");
    pair("8", "0");
    pair("100", "AcDbBlockBegin");
    pair("2", block.name);
    pair("70", "0");
    pair("10", "0");
    pair("20", "0");
    pair("30", "0");
    pair("3", block.name);
    // An empty value still gets its line; without it every later code and value would swap places.
    pair("1", "");
    pair("0", "ENDBLK");
    pair("5", block.end);
    pair("330", block.owner);
    pair("100", "AcDbEntity");
    pair("8", "0");
    pair("100", "AcDbBlockEnd");
  }
  pair("0", "ENDSEC");

  pair("0", "SECTION");
  pair("2", "ENTITIES");
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const Prepared& polyline = prepared[i];
    pair("0", "LWPOLYLINE");
    pair("5", hex(256 + i));
    pair("330", "7");
    pair("100", "AcDbEntity");
    pair("8", "TRACE");
    pair("100", "AcDbPolyline");
    // Must equal the number of 10/20 pairs in `groups`; both come from the same contour.
    pair("90", std::to_string(polyline.vertices));
    // Flag 1 closes the polyline, so the first vertex is not repeated at the end.
    pair("70", "1");
    pair("38", "0");
    out += polyline.groups;
  }
  pair("0", "ENDSEC");
  pair("0", "EOF");
  return out;
}

}  // namespace talvaris::drawing_to_dxf
