// The geometry document reader over outside JSON: only its "geometry." codes escape fromJson, and an
// accepted document written out and read again is accepted with the same two hashes.
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/geometry/geometry_document.h"

// Reads the input as a geometry document, writes the accepted document out compactly, and compares
// it with what a second read of that text gives. Input that is no JSON ends early, so it never
// reaches the reader. An exception other than kit::FormatError is not caught and ends the run as a
// crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  using talvaris::geometry::GeometryDocument;
  static const std::set<std::string> codes = {"geometry.invalid_json",     "geometry.nesting_limit",
                                              "geometry.invalid_document", "geometry.duplicate_id",
                                              "geometry.false_complete",   "geometry.invalid_document_schema",
                                              "geometry.hash_mismatch"};
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  try {
    const GeometryDocument document = GeometryDocument::fromJson(*json);
    // If parseStrict refused the written text, its message would not be in the set of codes, so
    // the handler below would abort.
    const GeometryDocument again = GeometryDocument::fromJson(
        kit::json::parseStrict(kit::json::compact(document.document()), "written"));
    require(
        again.documentHash() == document.documentHash() && again.geometryHash() == document.geometryHash(),
        "an accepted document reads back with the same hashes");
    require(document.canExportPrecise() == again.canExportPrecise(),
            "the export condition survives the round trip");
  } catch (const kit::FormatError& error) {
    // The whole message must equal a code: "geometry.hash_mismatch" passes, but the same code
    // followed by more text aborts.
    require(codes.contains(error.what()), "only geometry codes escape the reader");
  }
  return 0;
}
