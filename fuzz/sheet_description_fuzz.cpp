// The part description reader over any text the field could hold: it answers with a proposal (never a
// throw), the same as ICU's patterns read, its issue codes are distinct rows of the sheet text table, and
// applying a proposal it offers gives a draft whose reader answers with an issue code at most (a hole off
// the plate is the draft's issue).
#include <algorithm>
#include <set>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_description.h"
#include "src/tools/sheet_metal/sheet_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvaris::sheet_metal;
  using talvaris::fuzz::require;
  if (size > 4 * kSheetDescriptionLimit) return 0;
  const std::string_view text = talvaris::fuzz::asText(data, size);
  const SheetDescriptionProposal proposal = parseSheetDescription(text);
  require(proposal == parseSheetDescriptionByPatterns(text), "the scanner reads as the patterns do");
  const std::set<std::string> distinct(proposal.issues.begin(), proposal.issues.end());
  require(distinct.size() == proposal.issues.size(), "each issue once");
  require(std::all_of(proposal.issues.begin(), proposal.issues.end(), isSheetTextKey), "issues have texts");
  if (proposal.applicable()) {
    bool answered = true;
    try {
      (void)SheetSpecification::fromJson(
          withSheetDescription(SheetSpecification::blank().asVersion4().toJson(), proposal));
    } catch (const kit::FormatError&) {
    } catch (...) {
      answered = false;
    }
    require(answered, "an applied proposal reads or names its issue");
  }
  return 0;
}
