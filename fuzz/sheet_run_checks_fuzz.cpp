// The sheet tool's run checks over outside JSON (a run's input, an engine's or a delivery's output): they
// answer without throwing, and an input they accept names a specification that reads.
#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_tool_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  const std::optional<kit::Json> value = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!value) return 0;
  (void)talvaris::sheet_metal::validateSheetOutput(*value);
  if (talvaris::sheet_metal::validateSheetInput(*value)) {
    bool reads = true;
    try {
      (void)talvaris::sheet_metal::SheetSpecification::fromJson(
          (*value)["request"]["payload"]["specification"]);
    } catch (...) {
      reads = false;
    }
    require(reads, "an accepted input's specification reads");
  }
  return 0;
}
