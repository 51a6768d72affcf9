// Strict reading of the file budget.
#include "src/organizations/file_budget/organization_file_budget.h"

#include "kit/json/readers.h"
#include "src/core/read_failure.h"

namespace talvaris {

// Checks the status first, then each number's range, then whether they agree, so a bad status is
// reported even when numbers are missing too.
OrganizationFileBudget OrganizationFileBudget::fromJson(const kit::Json& json) {
  const kit::Json* status = json.isObject() ? json.find("status") : nullptr;
  if (status == nullptr || !status->isString() ||
      (status->asString() != "unconfigured" && status->asString() != "available" &&
       status->asString() != "exhausted")) {
    throw ReadFailure("budgetReplyInvalid", "Invalid storage status");
  }
  OrganizationFileBudget budget;
  budget.status = std::string(status->asString());
  // The readers' own errors are replaced, so that callers see one key for every malformed reply.
  try {
    budget.retainedBytes = kit::json::requiredInt(json, "retainedBytes", "budget", 0, kMaxSafeInteger);
    budget.revision = kit::json::requiredInt(json, "revision", "budget", 0, kMaxSafeInteger);
    budget.limitBytes = kit::json::optionalInt(json, "limitBytes", "budget", 1, kMaxSafeInteger);
  } catch (const kit::FormatError&) {
    throw ReadFailure("budgetReplyInvalid", "Invalid storage allocation");
  }
  bool consistent = false;
  if (budget.status == "unconfigured") {
    consistent = !budget.limitBytes && budget.retainedBytes == 0 && budget.revision == 0;
  } else {
    // The limit is tested first because the later terms dereference it. The last term ties status
    // to numbers both ways: 10 of 10 bytes as "available" is refused, and so is 5 of 10 as
    // "exhausted".
    consistent = budget.limitBytes && budget.revision >= 1 && budget.retainedBytes <= *budget.limitBytes &&
                 (budget.status == "exhausted") == (budget.retainedBytes == *budget.limitBytes);
  }
  if (!consistent) throw ReadFailure("budgetReplyInvalid", "Invalid storage allocation");
  return budget;
}

}  // namespace talvaris
