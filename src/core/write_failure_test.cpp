// What the screens read of an error: its message key, the key an invalid input or a reason names, whether it
// is a definite refusal (a retry is a new request) or an unconfirmed outcome.
#include "src/core/write_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/core/errors.h"

namespace talvaris {
namespace {

// Runs each error through all the readers at once, so a row shows that they agree on it.
TEST(WriteFailureReading, KindsKeysAndRefusals) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    std::string key;
    // What writeFailureKeyOf gives when asked for `invalid`, which need not be the key the failure
    // carries. "denied naming a reason" carries "notAllowed" and still expects none here, because
    // its kind differs.
    std::optional<std::string> field;
    bool refusal;
    bool denied;
  };
  // The last three rows are not WriteFailures: a foreign exception, another kit error and a null
  // pointer. They all read as "unavailable" and as no refusal.
  const std::vector<Row> rows{
      {"denied", std::make_exception_ptr(WriteFailure(WriteOutcome::denied)), "denied", std::nullopt, true,
       true},
      {"conflict", std::make_exception_ptr(WriteFailure(WriteOutcome::conflict)), "conflict", std::nullopt,
       true, false},
      {"invalid vin", std::make_exception_ptr(WriteFailure(WriteOutcome::invalid, "vin")), "invalid", "vin",
       true, false},
      {"blocked", std::make_exception_ptr(WriteFailure(WriteOutcome::blocked)), "blocked", std::nullopt, true,
       false},
      {"denied naming a reason", std::make_exception_ptr(WriteFailure(WriteOutcome::denied, "notAllowed")),
       "denied", std::nullopt, true, true},
      {"mfa", std::make_exception_ptr(WriteFailure(WriteOutcome::mfaRequired)), "mfaRequired", std::nullopt,
       true, false},
      {"transport", std::make_exception_ptr(std::runtime_error("connection reset")), "unavailable",
       std::nullopt, false, false},
      {"malformed reply", std::make_exception_ptr(kit::FormatError("Invalid resource")), "unavailable",
       std::nullopt, false, false},
      {"none", nullptr, "unavailable", std::nullopt, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(writeFailureKey(row.error), row.key);
    // Goes the long way round, from error to kind to key, and must end at the same text as
    // writeFailureKey.
    EXPECT_EQ(writeOutcomeKey(writeOutcomeOf(row.error)), row.key);
    EXPECT_EQ(writeFailureKeyOf(row.error, WriteOutcome::invalid), row.field);
    EXPECT_EQ(isWriteRefusal(row.error), row.refusal);
    EXPECT_EQ(isWriteFailure(row.error, WriteOutcome::denied), row.denied);
  }
  // The counterpart of the row "denied naming a reason": asked for the matching kind, the same
  // failure does give its key.
  const auto reason = std::make_exception_ptr(WriteFailure(WriteOutcome::denied, "notAllowed"));
  EXPECT_EQ(writeFailureKeyOf(reason, WriteOutcome::denied), "notAllowed");
}

}  // namespace
}  // namespace talvaris
