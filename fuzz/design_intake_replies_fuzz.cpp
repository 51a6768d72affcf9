// The intake store's answers from any JSON: the operator's list, the replies, a submission's id, a saved
// reply and a delivery's state are read or refused (a FormatError; a submission without its id the state
// error); what is accepted keeps the rules the screens rely on.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"

using talvaris::fuzz::refusedOnlyAsFormatError;
using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> answer = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!answer) return 0;
  namespace intakes = talvaris::design_intakes;
  refusedOnlyAsFormatError([&] {
    const std::vector<intakes::SystemDesignIntake> list = intakes::intakesOf(*answer);
    require(list.size() <= answer->elements().size(), "no more intakes than entries");
    for (const intakes::SystemDesignIntake& intake : list) {
      const std::string shown = intake.displayName();
      require(shown == intake.contactName || (!shown.empty() && kit::text::trim(shown) == shown),
              "the display name is the trimmed company name or the contact");
    }
  });
  refusedOnlyAsFormatError([&] {
    const std::vector<intakes::SystemDesignIntakeReply> replies = intakes::repliesOf(*answer);
    require(answer->isArray() && replies.size() == answer->elements().size(), "one reply per entry");
  });
  try {
    const std::string id = intakes::submittedIntakeId(*answer);
    require(answer->isObject() && (*answer)["id"].isString(), "an id only from an object's text");
  } catch (const kit::StateError& e) {
    require(std::string(e.what()) == intakes::kIntakeNotConfirmed, "the missing id names itself");
  }
  refusedOnlyAsFormatError([&] { intakes::requireSavedReply(*answer); });
  refusedOnlyAsFormatError([&] { intakes::requireDeliveryState(*answer); });
  return 0;
}
