// The customer case replies from any JSON: a case, a shared target, a detail with its messages and a case
// document are read or refused with a FormatError; what is accepted keeps the rules callers rely on.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/customer_cases/model/customer_case.h"

namespace {

// Both the bare case and the case inside a detail go through this check, so the two readers are
// held to the same rules.
void checkCase(const talvaris::customer_cases::CustomerCase& item) {
  talvaris::fuzz::require(talvaris::customer_cases::isCaseUuid(item.id().value()) &&
                              talvaris::customer_cases::isCaseUuid(item.organizationId().value()) &&
                              talvaris::customer_cases::isCaseUuid(item.customerId().value()),
                          "an accepted case has UUID ids");
  talvaris::fuzz::require(item.revision() >= 1, "an accepted case has a revision of at least 1");
  // Comparing the two booleans tests both directions at once: a complaint without a target gives
  // true == false, another kind with a target gives false == true, and both fail.
  talvaris::fuzz::require((item.text("kind") == "complaint") == item.target().has_value(),
                          "a complaint, and only a complaint, has a target");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  // Each reader gets the same reply in its own try block, so a refusal by one still lets the next
  // ones run.
  try {
    checkCase(talvaris::customer_cases::CustomerCase::fromJson(*reply));
  } catch (const kit::FormatError&) {
  }
  try {
    const talvaris::customer_cases::CaseDetail detail =
        talvaris::customer_cases::CaseDetail::fromJson(*reply);
    checkCase(detail.item);
    talvaris::fuzz::require(detail.messages.size() <= 50, "a detail holds at most 50 messages");
  } catch (const kit::FormatError&) {
  }
  try {
    const talvaris::customer_cases::CaseTarget target =
        talvaris::customer_cases::CaseTarget::fromJson(*reply);
    // The size of the written JSON counts its keys, so a key that is dropped or added fails here
    // even when the revision is right.
    talvaris::fuzz::require(target.json().size() == 5 && target.revision() >= 1,
                            "a target has its five keys");
  } catch (const kit::FormatError&) {
  }
  try {
    const talvaris::customer_cases::CaseDocument document =
        talvaris::customer_cases::CaseDocument::fromJson(*reply);
    // Size and hash are checked only for a document that names a version; one without it passes
    // with whatever it holds there. A SHA-256 is 32 bytes, hence 64 hex digits.
    if (document.versionId) {
      talvaris::fuzz::require(document.byteSize >= 1 && document.sha256.size() == 64,
                              "a document's version has a size and a SHA-256");
    }
  } catch (const kit::FormatError&) {
  }
  return 0;
}
