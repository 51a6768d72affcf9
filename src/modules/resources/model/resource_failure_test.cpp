// What the screens read of an error: its message key, the field an invalid input names, whether it is a
// definite refusal (a retry is a new request) or an unconfirmed outcome.
#include "src/modules/resources/model/resource_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/core/errors.h"

namespace talvaris::resources {
namespace {

TEST(ResourceFailureReading, KeysFieldsAndRefusals) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    std::string key;
    std::optional<std::string> field;
    bool refusal;
    bool denied;
  };
  const std::vector<Row> rows{
      {"denied", std::make_exception_ptr(ResourceFailure(WriteOutcome::denied)), "denied", std::nullopt, true,
       true},
      {"conflict", std::make_exception_ptr(ResourceFailure(WriteOutcome::conflict)), "conflict", std::nullopt,
       true, false},
      {"invalid vin", std::make_exception_ptr(ResourceFailure(WriteOutcome::invalid, "vin")), "invalid",
       "vin", true, false},
      {"blocked", std::make_exception_ptr(ResourceFailure(WriteOutcome::blocked)), "blocked", std::nullopt,
       true, false},
      {"transport", std::make_exception_ptr(std::runtime_error("connection reset")), "unavailable",
       std::nullopt, false, false},
      {"malformed reply", std::make_exception_ptr(kit::FormatError("Invalid resource")), "unavailable",
       std::nullopt, false, false},
      {"none", nullptr, "unavailable", std::nullopt, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(resourceMessageKey(row.error), row.key);
    EXPECT_EQ(resourceInvalidField(row.error), row.field);
    EXPECT_EQ(isResourceRefusal(row.error), row.refusal);
    EXPECT_EQ(isResourceFailure(row.error, WriteOutcome::denied), row.denied);
  }
}

}  // namespace
}  // namespace talvaris::resources
