// The discount administration's reply from any JSON: the reply and its rows are read or refused with a
// FormatError, each row seeds the editor, and the seeded editor saves without failing (a refused term is
// no parameters, never a crash).
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/platform_offer/logic/discounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  try {
    const kit::Json map = talvaris::platform_offer::discountMap(*reply);
    for (const kit::Json& row : talvaris::platform_offer::discountRows(map["discounts"])) {
      talvaris::platform_offer::DiscountEditorFields fields =
          talvaris::platform_offer::seedDiscountEditor(row);
      (void)talvaris::platform_offer::discountMatches(row, "a");
      (void)talvaris::platform_offer::discountTitle(row);
      (void)talvaris::platform_offer::discountTarget(row);
      (void)talvaris::platform_offer::discountExpectedRevision(row);
      (void)talvaris::platform_offer::discountSaveParameters(fields, row);
    }
  } catch (const kit::FormatError&) {
  }
  return 0;
}
