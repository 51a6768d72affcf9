// Small valid preflight values for the tests: two sources, a report of a 200 x 100 plate with two holes,
// and a tool output with its two report files. Tests change one member and expect the refusal.
#pragma once

#include <string>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace talvaris::dxf_step_preflight::testing {

// Builds a new object and leaves the argument as it was, so a shared base value can be altered
// again and again. A key that is there gets the new value; another key is added.
inline kit::Json with(const kit::Json& object, std::string_view key, kit::Json value) {
  return kit::JsonObjectBuilder(object).set(key, std::move(value)).build();
}

inline kit::Json without(const kit::Json& object, std::string_view key) {
  return kit::JsonObjectBuilder(object).remove(key).build();
}

inline PreflightSource demoDxf() {
  return PreflightSource("plate.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
}

inline PreflightSource demoStep() {
  return PreflightSource("plate.STP", "ISO-10303-21;\nEND-ISO-10303-21;\n");
}

// A closed square ring of side `size` at (x, y).
inline kit::Json squareRing(double x, double y, double size) {
  // Five points, anticlockwise from the lower left with the first repeated, since a ring has to be
  // closed: squareRing(40, 40, 20) gives (40, 40), (60, 40), (60, 60), (40, 60), (40, 40).
  return kit::Json::array({kit::Json::array({x, y}), kit::Json::array({x + size, y}),
                           kit::Json::array({x + size, y + size}), kit::Json::array({x, y + size}),
                           kit::Json::array({x, y})});
}

// One ring in spite of the plural name: the outer outline without the holes.
inline kit::Json plateRings() {
  return kit::Json::array({kit::Json::array({0.0, 0.0}), kit::Json::array({200.0, 0.0}),
                           kit::Json::array({200.0, 100.0}), kit::Json::array({0.0, 100.0}),
                           kit::Json::array({0.0, 0.0})});
}

// The plate with its two holes as one polygon.
inline kit::Json platePolygon() {
  // The outline comes first, then the holes. Three rings of five points make 15, a number the
  // point-limit cases in the test rely on; another hole here would shift their sums.
  return kit::Json::array({plateRings(), squareRing(40, 40, 20), squareRing(140, 40, 20)});
}

// The tests pick layers by position, 0 for dxf and 1 for step, so the order has to stay. Both
// layers carry the same plate: the report reader accepts this beside a status of "different", as
// it doesn't compare the outlines with the verdict.
inline kit::Json demoPreview() {
  return kit::Json{
      {"layers",
       kit::Json::array({kit::Json{{"id", "dxf"}, {"polygons", kit::Json::array({platePolygon()})}},
                         kit::Json{{"id", "step"}, {"polygons", kit::Json::array({platePolygon()})}}})}};
}

// step_only_mm2 shows that a metric may be null; leaving the key out would be refused. Whole and
// real numbers both occur as values.
inline kit::Json demoMetrics() {
  return kit::Json{{"dxf_unit", "mm"},
                   {"step_unit", "mm"},
                   {"dxf_holes", 2},
                   {"step_holes", 2},
                   {"thickness_mm", 3.0},
                   {"tolerance_mm", 0.05},
                   {"outline_distance_mm", 0.0125},
                   {"dxf_only_mm2", 3.0},
                   {"step_only_mm2", nullptr},
                   {"applied_x_mm", 0},
                   {"applied_y_mm", 0}};
}

// Takes name, hash and length from the source itself, so the report agrees with an input made from
// the same source. The cast keeps bytes an integer; a real number there is refused.
inline kit::Json reportSource(const PreflightSource& source) {
  return kit::Json{{"name", source.name()},
                   {"sha256", kit::sha256Hex(std::string_view(source.bytes()))},
                   {"bytes", static_cast<std::int64_t>(source.bytes().size())}};
}

inline kit::Json demoReport(const kit::Json& options = defaultPreflightOptions()) {
  return kit::Json{
      {"schemaVersion", 1},
      {"status", "different"},
      {"summary", "Hole moved by 5 mm."},
      {"profile_version", "flat-sheet-1"},
      {"curve_tolerance_mm", 0.001},
      {"previewOmitted", false},
      {"options", options},
      {"issues", kit::Json::array({kit::Json{{"code", "HOLE_SHIFT_OR_SIZE"},
                                             {"detail", "Hole 2 moved by 5 mm (server detail)."},
                                             {"severity", "error"}}})},
      {"metrics", demoMetrics()},
      {"sources", kit::Json{{"dxf", reportSource(demoDxf())}, {"step", reportSource(demoStep())}}},
      {"preview", demoPreview()}};
}

inline std::string demoPdf() {
  return "%PDF-1.4\n%%EOF\n";
}

inline std::string demoCsv() {
  return "code,detail\nHOLE_SHIFT_OR_SIZE,hole\n";
}

// Hash and length are worked out from the given bytes, so an entry with a wrong id, name or type
// is still consistent in its content and fails for that one reason.
inline kit::Json artifactEntry(std::string_view id, std::string_view name, std::string_view mime,
                               const std::string& bytes) {
  return kit::Json{{"descriptor", kit::Json{{"artifactId", id},
                                            {"safeFileName", name},
                                            {"mimeType", mime},
                                            {"sha256", kit::sha256Hex(std::string_view(bytes))},
                                            {"byteLength", static_cast<std::int64_t>(bytes.size())}}},
                   {"bytesBase64", kit::base64Encode(std::string_view(bytes))}};
}

// The default argument is evaluated anew at each call that omits it. Passing another list swaps
// only the artifacts; report and ids stay valid.
inline kit::Json demoOutput(
    kit::Json artifacts =
        kit::Json::array({artifactEntry("report-pdf", "preflight-report.pdf", "application/pdf", demoPdf()),
                          artifactEntry("report-csv", "preflight-report.csv", "text/csv", demoCsv())})) {
  return kit::Json{{"report", demoReport()},
                   {"operationId", "5b1f2a3c-0000-4000-8000-000000000001"},
                   {"resultId", "5b1f2a3c-0000-4000-8000-000000000002"},
                   {"artifacts", std::move(artifacts)}};
}

}  // namespace talvaris::dxf_step_preflight::testing
