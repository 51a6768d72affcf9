// The keys screens read of failures: a read failure's key and detail, a keyed write failure's key, nothing
// of other errors; a read failure is a format error and, for a write, an unconfirmed outcome.
#include "src/core/read_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/json/json.h"
#include "src/core/write_failure.h"

namespace talvaris {
namespace {

TEST(FailureKeys, ReadAndWriteFailuresNameTheirKeysOthersNone) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    std::optional<std::string> key;
    bool formatError;
  };
  // The text "catalogReplyInvalid" returns in a plain FormatError and a StateError, where no key
  // may be found: the key comes from the failure's type, never from its message.
  const std::vector<Row> rows{
      {"read", std::make_exception_ptr(ReadFailure("catalogReplyInvalid")), "catalogReplyInvalid", true},
      {"read with a detail", std::make_exception_ptr(ReadFailure("duplicateKey", "devices")), "duplicateKey",
       true},
      {"keyed write", std::make_exception_ptr(WriteFailure(WriteOutcome::denied, "billingOwnerOnly")),
       "billingOwnerOnly", false},
      {"write naming no key", std::make_exception_ptr(WriteFailure(WriteOutcome::conflict)), std::nullopt,
       false},
      {"plain format error", std::make_exception_ptr(kit::FormatError("catalogReplyInvalid")), std::nullopt,
       true},
      {"state error", std::make_exception_ptr(kit::StateError("catalogReplyInvalid")), std::nullopt, false},
      {"not a std::exception", std::make_exception_ptr(42), std::nullopt, false},
      {"none", nullptr, std::nullopt, false}};
  // Each row is put to two questions: which key is found, and whether a handler for
  // kit::FormatError catches the error. A keyed write failure has a key but is not a format error,
  // so the two answers vary independently.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureKeyOf(row.error), row.key);
    bool format = false;
    try {
      // The "none" row holds a null pointer, which must not be rethrown; it leaves `format` false.
      if (row.error) std::rethrow_exception(row.error);
    } catch (const kit::FormatError&) {
      format = true;
    } catch (...) {
    }
    EXPECT_EQ(format, row.formatError);
  }
}

TEST(FailureKeys, AReadFailureIsADevelopersTextAndAnUnconfirmedWrite) {
  const ReadFailure plain("stockMovementsUnreadable");
  EXPECT_STREQ(plain.what(), "stockMovementsUnreadable");
  EXPECT_EQ(plain.code(), "stockMovementsUnreadable");
  EXPECT_EQ(plain.detail(), "");
  const ReadFailure detailed("keyBothModuleAndPreset", "customers, devices");
  EXPECT_STREQ(detailed.what(), "keyBothModuleAndPreset: customers, devices");
  EXPECT_EQ(detailed.key(), "keyBothModuleAndPreset");
  EXPECT_EQ(detailed.detail(), "customers, devices");
  const auto error = std::make_exception_ptr(plain);
  // A reply that could not be read does not tell whether the write took effect, so it counts as
  // unavailable and not as a refusal.
  EXPECT_EQ(writeOutcomeOf(error), WriteOutcome::unavailable);
  EXPECT_FALSE(isWriteRefusal(error));
}

TEST(FailureKeys, TheReadersRefusalThrowsTheKeyNamingTheMember) {
  const kit::json::Refuse refuse = refuseReading("badContract");
  // Whatever kind of breakage is passed, key and detail must come out the same.
  for (const kit::json::Broken broken : {kit::json::Broken::absent, kit::json::Broken::kind,
                                         kit::json::Broken::range, kit::json::Broken::blank}) {
    try {
      refuse("category", broken);
      // Records the failure without leaving the test, so the remaining kinds are still tried.
      ADD_FAILURE() << "no refusal";
    } catch (const ReadFailure& failure) {
      EXPECT_EQ(failure.key(), "badContract");
      EXPECT_EQ(failure.detail(), "category");
    }
  }
  // The empty object has no "category", so here the reader itself calls the refusal, and the
  // ReadFailure must pass through it unchanged.
  const kit::Json row = kit::Json::object();
  EXPECT_THROW(kit::json::requiredText(row, "category", refuse), ReadFailure);
}

}  // namespace
}  // namespace talvaris
