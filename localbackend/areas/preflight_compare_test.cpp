// The stand-in's DXF/STEP comparison: the demo pair matches, the moved hole differs, drawing faults block or
// qualify the report, and every report it writes passes the tool's own report reader.
#include "localbackend/areas/preflight_compare.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "kit/backend/errors.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace preflight = dxf_step_preflight;

// A name that cannot be opened gives an empty string instead of an error, because streaming from
// an unopened file buffer inserts nothing. Callers that need the file must check for emptiness.
// Binary mode keeps line ends as stored, so the bytes handed to the comparison are those on disk.
// PREFLIGHT_DEMO_FILES has to be defined by the build as a string holding the directory.
std::string demoFile(const std::string& name) {
  std::ifstream in(std::string(PREFLIGHT_DEMO_FILES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The parameters run DXF, STEP, options, while makePreflightInput takes the options between the
// two sources. The DXF name is fixed to plate.dxf, so a test that needs another one has to build
// its input itself.
Json inputOf(const std::string& dxf, const std::string& step,
             const Json& options = preflight::defaultPreflightOptions(),
             const std::string& stepName = "plate.step") {
  return preflight::makePreflightInput(preflight::PreflightSource("plate.dxf", dxf), options,
                                       preflight::PreflightSource(stepName, step));
}

// Being a set, the result drops order and repeats: two holes with the same fault read as one code.
// Tests using it check which kinds of issue appear, not how many.
std::set<std::string> codesOf(const Json& report) {
  std::set<std::string> codes;
  for (const Json& issue : report["issues"].elements()) codes.insert(std::string(issue["code"].asString()));
  return codes;
}

// Meant for reports that carry a preview; blocked ones have none, as the drawing-fault cases below
// check.
std::set<std::string> layersOf(const Json& report) {
  std::set<std::string> layers;
  for (const Json& layer : report["preview"]["layers"].elements())
    layers.insert(std::string(layer["id"].asString()));
  return layers;
}

// A DXF of one closed outline (0,0)-(w,h) as LINEs, with extra entities and header lines.
std::string dxfWith(const std::string& entities, const std::string& header = "9\n$INSUNITS\n70\n4\n") {
  // `entities` and `header` are spliced in as they are, so each must consist of whole group-code
  // and value lines ending in a newline. The default header declares millimetres (4); an empty one
  // leaves a HEADER section without any unit.
  return "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// Group codes 10/20 hold the start and 11/21 the end. The stream writes six significant digits,
// which is enough for the values used here, such as 1.5e-6 or 1.1e13; a coordinate with more
// digits would be rounded in the text.
std::string line(double x1, double y1, double x2, double y2, const char* layer = "0") {
  std::ostringstream out;
  out << "0\nLINE\n8\n"
      << layer << "\n10\n"
      << x1 << "\n20\n"
      << y1 << "\n11\n"
      << x2 << "\n21\n"
      << y2 << "\n";
  return out.str();
}

// Four separate lines running counterclockwise from (x, y). Each corner is computed by the same
// expression in both lines that share it, so their ends are written as identical text and meet
// exactly.
std::string rectangle(double w, double h, double x = 0, double y = 0) {
  return line(x, y, x + w, y) + line(x + w, y, x + w, y + h) + line(x + w, y + h, x, y + h) +
         line(x, y + h, x, y);
}

// Angles are in degrees and run counterclockwise: arc(150, 50, 10, 180, 360) is the lower half of
// the hole, from (140, 50) to (160, 50). The layer is fixed to 0.
std::string arc(double x, double y, double r, double from, double to) {
  std::ostringstream out;
  out << "0\nARC\n8\n0\n10\n"
      << x << "\n20\n"
      << y << "\n40\n"
      << r << "\n50\n"
      << from << "\n51\n"
      << to << "\n";
  return out.str();
}

std::string circle(double x, double y, double r, const char* layer = "0") {
  std::ostringstream out;
  out << "0\nCIRCLE\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n40\n" << r << "\n";
  return out.str();
}

TEST(PreflightStandIn, TheDemoPairMatchesAndTheMovedHoleDiffers) {
  const std::string dxf = demoFile("plate.dxf");
  // A missing demo file would arrive here as an empty string, so the test stops at once instead of
  // failing later inside the comparison.
  ASSERT_FALSE(dxf.empty());
  const PreflightComparison same = comparePreflight(inputOf(dxf, demoFile("plate.step")));
  // The return value is dropped; the call is there to have the tool's reader go through the whole
  // report before single fields are looked at.
  preflight::readPreflightReport(same.report);
  EXPECT_EQ(same.report["status"], Json("match")) << same.report["summary"].asString();
  EXPECT_TRUE(codesOf(same.report).empty());
  const Json& metrics = same.report["metrics"];
  EXPECT_EQ(metrics["dxf_unit"], Json("mm"));
  EXPECT_EQ(metrics["step_unit"], Json("mm"));
  EXPECT_EQ(metrics["dxf_holes"], Json(2));
  EXPECT_EQ(metrics["step_holes"], Json(2));
  EXPECT_NEAR(metrics["thickness_mm"].asDouble(), 3, 1e-6);
  EXPECT_LT(metrics["outline_distance_mm"].asDouble(), 0.01);
  // Exactly zero, unlike the tolerance on the distance above: a match must report no leftover
  // area, not even slivers.
  EXPECT_EQ(metrics["dxf_only_mm2"].asDouble(), 0);
  // With nothing left over on either side, the preview has no difference layers; the moved hole
  // below adds both.
  EXPECT_EQ(layersOf(same.report), (std::set<std::string>{"dxf", "step"}));
  EXPECT_EQ(same.report["sources"]["step"]["name"], Json("plate.step"));

  const PreflightComparison moved = comparePreflight(inputOf(dxf, demoFile("plate-moved-hole.step")));
  preflight::readPreflightReport(moved.report);
  EXPECT_EQ(moved.report["status"], Json("different"));
  EXPECT_EQ(codesOf(moved.report), (std::set<std::string>{"HOLE_SHIFT_OR_SIZE"}));
  // A hole that moves without changing size uncovers as much area on one side as it covers on the
  // other, so the two figures agree to within 1 mm².
  EXPECT_NEAR(moved.report["metrics"]["dxf_only_mm2"].asDouble(),
              moved.report["metrics"]["step_only_mm2"].asDouble(), 1);
  // Rules out mere rounding slivers. For a hole of radius 10 shifted by d, the area on each side
  // is roughly 20 times d, so 50 mm² takes a shift of about 2.5 mm.
  EXPECT_GT(moved.report["metrics"]["dxf_only_mm2"].asDouble(), 50);
  EXPECT_EQ(layersOf(moved.report), (std::set<std::string>{"dxf", "step", "dxf_only", "step_only"}));
  EXPECT_TRUE(moved.pdf.starts_with("%PDF-"));
  EXPECT_NE(moved.csv.find("HOLE_SHIFT_OR_SIZE"), std::string::npos);
}

// File names a spreadsheet would read as formulas reach the CSV as text.
TEST(PreflightStandIn, TheCsvGuardsFormulaCells) {
  const PreflightComparison comparison = comparePreflight(preflight::makePreflightInput(
      preflight::PreflightSource("=1+2.dxf", demoFile("plate.dxf")), preflight::defaultPreflightOptions(),
      preflight::PreflightSource("@SUM(1).step", demoFile("plate.step"))));
  // The leading line break ties the match to the start of a row. The name is expected with an
  // apostrophe before its first character, inside the quotes.
  EXPECT_NE(comparison.csv.find("\r\nsource,dxf,\"'=1+2.dxf\","), std::string::npos) << comparison.csv;
  EXPECT_NE(comparison.csv.find("\r\nsource,step,\"'@SUM(1).step\","), std::string::npos) << comparison.csv;
  EXPECT_NE(comparison.csv.find("\r\nreport,status,match,"), std::string::npos) << "plain cells stay bare";
}

TEST(PreflightStandIn, DrawingFaultsBlockOrQualifyTheReport) {
  const std::string step = demoFile("plate.step");
  // The same plate as the demo STEP, 200 by 100 with two holes of radius 10, drawn in loose lines
  // and circles. Cases below vary it one step at a time.
  const std::string plate = rectangle(200, 100) + circle(50, 50, 10) + circle(150, 50, 10);
  // Found by fuzzing, where OpenCascade followed the reference: a curve's point that is no entity, and an
  // edge naming an entity the file does not define.
  std::string brokenStep = step;
  // The nine characters replaced end with the # of the first LINE's point reference, so #12 would
  // become 7#,12. If the text were not found, replace would throw instead of leaving the file
  // unchanged.
  brokenStep.replace(brokenStep.find("LINE('',#"), 9, "LINE(''7#,");
  std::string unresolvedStep = step;
  // The old digits stay behind the inserted ones: a reference #21 turns into #9999921, a number
  // the file does not define. Just the first ORIENTED_EDGE is changed.
  unresolvedStep.replace(unresolvedStep.find("ORIENTED_EDGE('',*,*,#"), 22, "ORIENTED_EDGE('',*,*,#99999");
  const Json defaults = preflight::defaultPreflightOptions();
  // Builds a new options object each time from the captured defaults, so one case's setting does
  // not carry over into the next.
  const auto withOption = [&](const char* key, Json value) {
    return kit::JsonObjectBuilder(defaults).set(key, std::move(value)).build();
  };
  struct Case {
    const char* name;
    Json input;
    const char* status;
    // The full set of expected codes, so an unexpected extra issue fails the case too; empty means
    // no issue at all.
    std::set<std::string> codes;
  };
  // Some numbers behind the cases: in cm, 20 by 10 becomes 200 by 100 mm. The second part starts
  // at x = 300, clear of the 200 wide plate, so it cannot pass for a hole. A half turn maps the
  // plate onto itself apart from its position, which centring takes out, whereas a quarter turn
  // makes it 100 by 200. The default tolerance lies between the two offsets: 0.045 still matches
  // but is flagged as near the limit, 0.5 is a difference.
  const Case cases[] = {
      {"lines joined into the plate", inputOf(dxfWith(plate), step), "match", {}},
      {"no declared unit", inputOf(dxfWith(plate, ""), step), "uncertain", {"dxf_units_missing"}},
      {"no declared unit, assumed mm",
       inputOf(dxfWith(plate, ""), step, withOption("assumed_dxf_unit", "mm")),
       "match",
       {}},
      {"declared mm, assumed in",
       inputOf(dxfWith(plate), step, withOption("assumed_dxf_unit", "in")),
       "match",
       {"dxf_units_conflict"}},
      {"drawn in cm",
       inputOf(dxfWith(rectangle(20, 10) + circle(5, 5, 1) + circle(15, 5, 1), "9\n$INSUNITS\n70\n5\n"),
               step),
       "match",
       {}},
      {"an open outline",
       inputOf(dxfWith(line(0, 0, 200, 0) + line(200, 0, 200, 100)), step),
       "blocked",
       {"dxf_open_contour"}},
      {"two parts",
       inputOf(dxfWith(plate + rectangle(20, 20, 300, 0)), step),
       "blocked",
       {"dxf_multiple_parts"}},
      {"a layer without objects",
       inputOf(dxfWith(plate), step, withOption("dxf_layers", Json::array({"0", "Marks"}))),
       "match",
       {"dxf_unknown_layer"}},
      {"only a layer without objects",
       inputOf(dxfWith(plate), step, withOption("dxf_layers", Json::array({"Marks"}))),
       "blocked",
       {"dxf_unknown_layer", "dxf_invalid"}},
      // Counts the library would allocate by, far past what the file holds: refused before it reads.
      {"a vertex count past the allocator",
       inputOf(dxfWith("0\nLWPOLYLINE\n8\n0\n90\n500000000\n70\n1\n10\n0\n20\n0\n"), step),
       "blocked",
       {"dxf_invalid"}},
      {"a vertex count of gigabytes",
       inputOf(dxfWith("0\nLWPOLYLINE\n8\n0\n90\n100000000\n70\n1\n10\n0\n20\n0\n"), step),
       "blocked",
       {"dxf_invalid"}},
      {"coordinates beyond a million",
       inputOf(dxfWith(rectangle(2e6, 100) + circle(50, 50, 10)), step),
       "blocked",
       {"dxf_invalid"}},
      {"not a STEP", inputOf(dxfWith(plate), "ISO-10303-21;\nnothing\n"), "blocked", {"STEP_READ"}},
      {"a reference that is no entity", inputOf(dxfWith(plate), brokenStep), "blocked", {"STEP_READ"}},
      {"an unresolved reference", inputOf(dxfWith(plate), unresolvedStep), "blocked", {"STEP_READ"}},
      {"rotated a quarter turn",
       inputOf(dxfWith(plate), step, withOption("rotation_deg", 90)),
       "different",
       {"OUTLINE_DIFFERENCE", "HOLE_MISSING_IN_STEP", "HOLE_EXTRA_IN_STEP"}},
      {"rotated, then centred",
       inputOf(dxfWith(plate), step,
               kit::JsonObjectBuilder(defaults).set("rotation_deg", 180).set("alignment", "center").build()),
       "match",
       {}},
      {"offset by half a millimetre",
       inputOf(dxfWith(plate), step, withOption("offset_x_mm", 0.5)),
       "different",
       {"OUTLINE_DIFFERENCE", "HOLE_SHIFT_OR_SIZE"}},
      {"offset within the tolerance",
       inputOf(dxfWith(plate), step, withOption("offset_x_mm", 0.045)),
       "match",
       {"OUTLINE_NEAR_LIMIT"}},
      {"a hole missing in the STEP",
       inputOf(dxfWith(plate + circle(100, 80, 5)), step),
       "different",
       {"HOLE_COUNT", "HOLE_MISSING_IN_STEP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PreflightComparison comparison = comparePreflight(c.input);
    preflight::readPreflightReport(comparison.report);
    EXPECT_EQ(comparison.report["status"], Json(c.status)) << comparison.report["summary"].asString();
    EXPECT_EQ(codesOf(comparison.report), c.codes);
    // Ties the preview to the status in both directions: present when something was compared,
    // absent when blocked. The string_view makes this a comparison of characters, not of pointers.
    EXPECT_EQ(comparison.report.contains("preview"), std::string_view(c.status) != "blocked");
  }
}

// Lines and arcs are joined end to end wherever they are drawn and whichever way they run; ends join within a
// millionth of a unit on each axis and no farther, however far from the origin they lie.
TEST(PreflightStandIn, JoinsPiecesEndToEnd) {
  const std::string step = demoFile("plate.step");
  // The plate's outline as lines, the two holes as half arcs, shuffled, some drawn backwards.
  const std::string pieces = arc(150, 50, 10, 180, 360) + line(200, 100, 200, 0) + arc(50, 50, 10, 0, 180) +
                             line(0, 100, 200, 100) + arc(150, 50, 10, 0, 180) + line(0, 0, 0, 100) +
                             arc(50, 50, 10, 180, 360) + line(200, 0, 0, 0);
  struct Case {
    const char* name;
    std::string entities;
    const char* status;
    std::set<std::string> codes;
  };
  // In the grid case the ends (-4e-7, 5e-7) and (5e-7, -4e-7) are 9e-7 apart on each axis, so they
  // join although rounding could put them in different cells. A gap of 1.5e-6 on x alone keeps the
  // outline open. Near 1e13 neighbouring doubles are about 0.002 apart, far coarser than the join,
  // yet equal corners must still meet; an open contour there would give a different code.
  const Case cases[] = {
      {"shuffled pieces of the plate", pieces, "match", {}},
      {"ends on either side of a grid line, within the join",
       line(-4e-7, 5e-7, 200, 0) + line(200, 0, 200, 100) + line(200, 100, 0, 100) +
           line(0, 100, 5e-7, -4e-7) + circle(50, 50, 10) + circle(150, 50, 10),
       "match",
       {}},
      {"ends farther apart than the join",
       line(0, 0, 200, 0) + line(200, 0, 200, 100) + line(200, 100, 0, 100) + line(0, 100, 1.5e-6, 0) +
           circle(50, 50, 10) + circle(150, 50, 10),
       "blocked",
       {"dxf_open_contour"}},
      // Joined into one ring, which then lies beyond the range.
      {"ends far from the origin", rectangle(1e12, 1e12, 1e13, 1e13), "blocked", {"dxf_invalid"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PreflightComparison comparison = comparePreflight(inputOf(dxfWith(c.entities), step));
    EXPECT_EQ(comparison.report["status"], Json(c.status)) << comparison.report["summary"].asString();
    EXPECT_EQ(codesOf(comparison.report), c.codes);
  }
}

TEST(PreflightStandIn, RefusesAnInputThatIsNotTheTools) {
  const Json input = inputOf(demoFile("plate.dxf"), demoFile("plate.step"));
  const Json dxf = input["sources"]["dxf"];
  // Rebuilds the input from the inside out with one source replaced, leaving the rest valid, so
  // the altered field is what causes the refusal.
  const auto withDxf = [&](Json source) {
    return kit::JsonObjectBuilder(input)
        .set("sources", kit::JsonObjectBuilder(input["sources"]).set("dxf", std::move(source)).build())
        .build();
  };
  // The first five break the input object itself: a hash or length that disagrees with the bytes,
  // characters outside the Base64 alphabet, a name with a path, a missing key. The last two are
  // well-formed inputs around unreadable drawings, and these throw too, unlike the dxf_invalid
  // cases above, which yield a blocked report.
  const Json cases[] = {
      withDxf(kit::JsonObjectBuilder(dxf).set("sha256", std::string(64, '0')).build()),
      withDxf(kit::JsonObjectBuilder(dxf).set("byteLength", 1).build()),
      withDxf(kit::JsonObjectBuilder(dxf).set("bytesBase64", "@@@@").build()),
      withDxf(kit::JsonObjectBuilder(dxf).set("safeFileName", "../plate.dxf").build()),
      kit::JsonObjectBuilder(input).remove("options").build(),
      // A DXF that cannot be read: refused before a report (and its price).
      inputOf("hello", demoFile("plate.step")),
      inputOf(demoFile("plate.dxf").substr(0, demoFile("plate.dxf").size() / 2), demoFile("plate.step")),
  };
  for (const Json& c : cases) {
    // Checks the exception type, not its code; another exception type would fail the case.
    EXPECT_THROW((void)comparePreflight(c), kit::backend::BackendError);
  }
}

}  // namespace
}  // namespace talvaris::localbackend

// OpenCascade keeps its STEP sessions' tables (reading and writing) for the life of the process; the leak
// checker is told so.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker looks this hook up by its unmangled name, hence extern "C" outside the
  // namespaces. Each line suppresses leaks whose allocation stack passes through a matching
  // library, so leaks elsewhere are still reported.
  return "leak:libTKernel.so\nleak:libTKXSBase.so\nleak:libTKSTEP.so\n";
}
