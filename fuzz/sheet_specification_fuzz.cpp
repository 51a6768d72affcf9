// The sheet part reader over outside documents: only its issue codes escape fromJson, an accepted
// document's written form reads back with the same hash, and its contours build without failing.
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"

// Takes one document through read, write, reread and drawing. Bytes that are not JSON, and
// documents refused with a listed code, end the run early, so everything after the try block works
// on an accepted specification.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  using talvaris::sheet_metal::SheetSpecification;
  // The match is on the exact text of the FormatError, so a new code thrown by fromJson must be
  // listed here as well.
  static const std::set<std::string> codes = {
      "sheet.invalid_specification", "sheet.shape_dimensions",          "sheet.shape_options",
      "sheet.invalid_profile",       "sheet.invalid_document_settings", "sheet.corner_overlap",
      "sheet.feature_limit",         "sheet.pattern_invalid",           "sheet.placement_invalid",
      "sheet.placement_no_room",     "sheet.placement_mismatch",        "sheet.placement_stale"};
  const std::optional<kit::Json> document = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!document) return 0;
  std::optional<SheetSpecification> spec;
  // FormatError is the one type caught; another exception leaves the function and ends the run as
  // a crash.
  try {
    spec = SheetSpecification::fromJson(*document);
  } catch (const kit::FormatError& error) {
    require(codes.contains(error.what()), "only issue codes escape the reader");
    return 0;
  }
  const std::string written = kit::json::compact(spec->toJson());
  // Outside the try block, so a refusal of the reader's own output is a crash too.
  const SheetSpecification again = SheetSpecification::fromJson(kit::json::parseStrict(written, "written"));
  // Compared with the incoming document, not with the first written form, so a change made by the
  // first read shows up as well.
  require(talvaris::toolInputHash(again.toJson()) == talvaris::toolInputHash(*document),
          "the written document reads back with the same hash");
  const auto contours = talvaris::sheet_metal::sheetContours(spec->toJson());
  require(!contours.empty(), "an accepted part has an outline to draw");
  return 0;
}
