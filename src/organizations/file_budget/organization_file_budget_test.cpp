// The file budget: its strict reader, exact MB conversion and the dialog's load and save with the
// prepared write that only an unconfirmed outcome keeps.
#include "src/organizations/file_budget/organization_file_budget.h"

#include <gtest/gtest.h>

#include <deque>

#include "kit/async/manual_event_loop.h"
#include "kit/json/testing/reply_checks.h"
#include "src/core/read_failure.h"
#include "src/l10n/app_localizations.h"
#include "src/organizations/file_budget/file_budget_megabytes.h"
#include "src/organizations/file_budget/organization_file_budget_editing.h"
#include "src/organizations/file_budget/texts/organization_file_budget_strings.h"

namespace talvaris {
namespace {

using kit::Json;

// Turns the reader's outcome into text, with "" for success, so that good and bad replies fit in
// one table.
std::string budgetFailure(const Json& reply) {
  try {
    OrganizationFileBudget::fromJson(reply);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(OrganizationFileBudget, ReaderKeepsEveryInstanceConsistent) {
  struct Case {
    Json reply;
    std::string error;
  };
  // The refused rows each break one rule. A status of "available" with 10 of 10 bytes retained
  // contradicts itself, an unconfigured budget may not carry a limit, 1.0 is refused although its
  // value is whole, a configured budget needs revision 1 or more, and 9007199254740992 is one
  // above the largest limit allowed.
  const std::vector<Case> cases = {
      {Json{{"status", "unconfigured"}, {"retainedBytes", 0}, {"revision", 0}}, ""},
      {Json{{"status", "available"}, {"retainedBytes", 5}, {"revision", 1}, {"limitBytes", 10}}, ""},
      {Json{{"status", "exhausted"}, {"retainedBytes", 10}, {"revision", 2}, {"limitBytes", 10}}, ""},
      {Json{{"status", "full"}, {"retainedBytes", 0}, {"revision", 0}},
       "budgetReplyInvalid: Invalid storage status"},
      {Json{{"status", "available"}, {"retainedBytes", 10}, {"revision", 1}, {"limitBytes", 10}},
       "budgetReplyInvalid: Invalid storage allocation"},
      {Json{{"status", "unconfigured"}, {"retainedBytes", 0}, {"revision", 0}, {"limitBytes", 10}},
       "budgetReplyInvalid: Invalid storage allocation"},
      {Json{{"status", "available"}, {"retainedBytes", 1.0}, {"revision", 1}, {"limitBytes", 10}},
       "budgetReplyInvalid: Invalid storage allocation"},
      {Json{{"status", "available"}, {"retainedBytes", 1}, {"limitBytes", 10}},
       "budgetReplyInvalid: Invalid storage allocation"},
      {Json{{"status", "available"}, {"retainedBytes", 1}, {"revision", 0}, {"limitBytes", 10}},
       "budgetReplyInvalid: Invalid storage allocation"},
      {Json{{"status", "available"}, {"retainedBytes", 11}, {"revision", 1}, {"limitBytes", 10}},
       "budgetReplyInvalid: Invalid storage allocation"},
      {Json{{"status", "available"}, {"retainedBytes", 1}, {"revision", 1}, {"limitBytes", 9007199254740992}},
       "budgetReplyInvalid: Invalid storage allocation"},
  };
  for (const Case& c : cases) EXPECT_EQ(budgetFailure(c.reply), c.error) << kit::Json(c.reply).isObject();
  // The key names the table's row in each language.
  std::optional<std::string> key;
  // The other fields are missing as well, but the status is checked first. The key is kept outside
  // the try block, so if nothing is thrown the assertion below fails.
  try {
    OrganizationFileBudget::fromJson(Json{{"status", "full"}});
  } catch (const ReadFailure& failure) {
    key = failure.key();
  }
  ASSERT_TRUE(key);
  EXPECT_EQ(OrganizationFileBudgetStrings(*lookupAppLocalizations("pl")).text(*key),
            "Nie udało się odczytać limitu miejsca organizacji.");
  EXPECT_EQ(OrganizationFileBudgetStrings(*lookupAppLocalizations("en")).text(*key),
            "The organization’s storage allocation could not be read.");
  EXPECT_EQ(OrganizationFileBudgetStrings(*lookupAppLocalizations("de")).text(*key),
            "Das Speicherlimit der Organisation konnte nicht gelesen werden.");
}

// The limit is optional to the JSON reader because an unconfigured budget has none. Under
// "available" its absence is caught by the consistency check instead, with the same text as a
// missing number.
TEST(OrganizationFileBudget, EveryKeyOfAConfiguredBudgetMustBeThere) {
  const std::string allocation = "budgetReplyInvalid: Invalid storage allocation";
  using kit::testing::RequiredKind;
  kit::testing::expectFieldsRequired(
      Json{{"status", "available"}, {"retainedBytes", 5}, {"revision", 1}, {"limitBytes", 10}},
      {{{"status"}, RequiredKind::text, "budgetReplyInvalid: Invalid storage status"},
       {{"retainedBytes"}, RequiredKind::integer, allocation},
       {{"revision"}, RequiredKind::integer, allocation},
       {{"limitBytes"}, RequiredKind::integer, allocation}},
      [](const Json& value) { return budgetFailure(value); });
}

TEST(FileBudgetMegabytes, ConvertsExactly) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> bytes;
  };
  // Two rows sit on either side of the upper bound: 9007199254.740991 MB is exactly 2^53 - 1 bytes
  // and the next byte is refused. 9999999999.999999 passes the digit counts and fails only on the
  // range. The zeros are well formed and fail because a limit must be above 0, while "1." and ".5"
  // fail for an empty half.
  const std::vector<Case> cases = {
      {"1,5", 1500000},
      {" 1.5 ", 1500000},
      {"2", 2000000},
      {"0.000001", 1},
      {"9999999999.999999", std::nullopt},
      {"9007199254.740991", 9007199254740991},
      {"9007199254.740992", std::nullopt},
      {"0", std::nullopt},
      {"0.0", std::nullopt},
      {"0,000000", std::nullopt},
      {"12345678901", std::nullopt},
      {"1.1234567", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1 0", std::nullopt},
      {"1e3", std::nullopt},
      {"1.", std::nullopt},
      {".5", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(megabytesToBytes(c.text), c.bytes) << c.text;
  EXPECT_EQ(bytesToMegabytes(1500000), "1.5");
  EXPECT_EQ(bytesToMegabytes(2000000), "2");
  EXPECT_EQ(bytesToMegabytes(1), "0.000001");
  // The largest limit comes back digit for digit, which the integer arithmetic ensures; no
  // floating point is involved.
  EXPECT_EQ(bytesToMegabytes(9007199254740991), "9007199254.740991");
}

// A store whose answers are set by the test. Reads give the fixed budget or one set error, and
// writes are logged and then take the next outcome in the queue.
class ScriptedBudgetStore final : public OrganizationFileBudgetStore {
 public:
  kit::Future<OrganizationFileBudget> getBudgetAdmin(OrganizationId) override {
    if (readError) return kit::Future<OrganizationFileBudget>::failed(readError);
    return kit::Future<OrganizationFileBudget>::ready(budget);
  }
  kit::Future<OrganizationFileBudget> setBudgetAdmin(OrganizationFileBudgetWrite write) override {
    // Logged before the outcome is chosen, so a write that fails still counts as sent.
    writes.push_back(write);
    // A null entry and an empty queue both mean success, so a test lists just the failures it
    // wants and later writes go through.
    std::exception_ptr error = outcomes.empty() ? nullptr : outcomes.front();
    if (!outcomes.empty()) outcomes.pop_front();
    if (error) return kit::Future<OrganizationFileBudget>::failed(error);
    return kit::Future<OrganizationFileBudget>::ready(budget);
  }
  // In field order: a limit of 10 MB, 2 MB retained and revision 4. The retained 2 MB is the
  // lowest limit a save may ask for.
  OrganizationFileBudget budget{"available", 10000000, 2000000, 4};
  std::exception_ptr readError;
  std::deque<std::exception_ptr> outcomes;
  std::vector<OrganizationFileBudgetWrite> writes;
};

struct BudgetEditingFixture {
  // Runs after the members below have their initial values, so the store already exists. Both
  // callbacks hold this fixture's address, so it must stay where it was created.
  BudgetEditingFixture() {
    // The ids count up as req-1, req-2 and so on, which lets a test tell a repeated request from a
    // new one.
    editing = OrganizationFileBudgetEditing::create(
        store, OrganizationId::require("org-1"), [this] { return current; },
        [this] { return "req-" + std::to_string(++ids); });
  }
  void settle() { loop.runUntilIdle(); }
  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedBudgetStore> store = std::make_shared<ScriptedBudgetStore>();
  // Setting it to false plays the part of a dialog whose context has gone; the editor asks again
  // on every check.
  bool current = true;
  int ids = 0;
  std::shared_ptr<OrganizationFileBudgetEditing> editing;
};

std::exception_ptr budgetFailureOf(const char* code) {
  return std::make_exception_ptr(OrganizationFileBudgetFailure(code));
}

// The read error "denied" has a key of its own, and "unconfirmed" stands for the other codes,
// which share one key.
TEST(OrganizationFileBudgetEditing, LoadsAndMapsReadFailures) {
  BudgetEditingFixture f;
  // The editor is busy from its creation, so the fields and the save button are off before the
  // first load has given a budget.
  EXPECT_TRUE(f.editing->busy()) << "starts busy";
  f.editing->load();
  f.settle();
  EXPECT_FALSE(f.editing->busy());
  // The 10000000 bytes of the scripted limit, shown in megabytes without a decimal part.
  EXPECT_EQ(f.editing->limitFieldText(), "10");
  for (const auto& [code, key] : std::vector<std::pair<const char*, const char*>>{
           {"denied", "budgetAuth"}, {"unconfirmed", "loadFailed"}}) {
    // A new fixture for each code, because an editor that had loaded once would keep its budget
    // and the checks for none would fail.
    BudgetEditingFixture g;
    g.store->readError = budgetFailureOf(code);
    g.editing->load();
    g.settle();
    EXPECT_EQ(g.editing->errorKey(), key);
    EXPECT_FALSE(g.editing->budget());
    EXPECT_FALSE(g.editing->fieldsEnabled());
  }
}

// Refused input must not reach the store at all, so the number of writes is checked besides the
// result and the error key.
TEST(OrganizationFileBudgetEditing, ValidatesLimitAndReason) {
  struct Case {
    const char* limit;
    std::string reason;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"2", "abc", true},          // equal to the retained bytes
      {"1.999999", "abc", false},  // one byte less
      {"5", " ab ", false},        // two characters after trimming
      {"5", std::string(1000, 'x'), true},
      {"5", std::string(1001, 'x'), false},
      {"abc", "reason", false},
  };
  for (const Case& c : cases) {
    BudgetEditingFixture f;
    f.editing->load();
    f.settle();
    auto saved = f.editing->save(c.limit, c.reason);
    f.settle();
    // The future is read after settle, when the save has completed.
    EXPECT_EQ(saved.value(), c.sent) << c.limit;
    EXPECT_EQ(f.store->writes.size(), c.sent ? 1u : 0u) << c.limit;
    if (!c.sent) {
      EXPECT_EQ(f.editing->errorKey(), "budgetInvalid") << c.limit;
    }
  }
}

// Each code is the outcome of the first save, then a second save with other field texts shows
// whether the first write was kept. The queue holds a single failure, so the second save succeeds.
TEST(OrganizationFileBudgetEditing, OnlyAnUnconfirmedWriteIsRepeatedAsItWas) {
  struct Case {
    const char* code;
    const char* key;
    bool kept;
  };
  const std::vector<Case> cases = {{"unconfirmed", "unconfirmed", true},
                                   {"conflict", "changed", false},
                                   {"denied", "budgetAuth", false},
                                   {"invalid", "budgetInvalid", false}};
  for (const Case& c : cases) {
    BudgetEditingFixture f;
    f.editing->load();
    f.settle();
    f.store->outcomes = {budgetFailureOf(c.code)};
    f.editing->save("5", "more space");
    f.settle();
    EXPECT_EQ(f.editing->errorKey(), c.key) << c.code;
    EXPECT_EQ(f.editing->pendingWrite().has_value(), c.kept) << c.code;
    EXPECT_EQ(std::string(f.editing->primaryKey()), c.kept ? "retryWrite" : "save") << c.code;
    // A kept write locks the fields, since changes to them would have no effect on the retry.
    EXPECT_EQ(f.editing->fieldsEnabled(), !c.kept) << c.code;
    // Different texts on purpose. After "unconfirmed" they are ignored and the write of 5000000
    // bytes goes out again under req-1; after a definite answer they are validated and sent as
    // 6000000 bytes under req-2.
    auto again = f.editing->save("6", "other reason");
    f.settle();
    EXPECT_TRUE(again.value()) << c.code;
    ASSERT_EQ(f.store->writes.size(), 2u);
    if (c.kept) {
      // Compares all fields, so the limit, reason and expected revision have to match as well as
      // the request id.
      EXPECT_EQ(f.store->writes[1], f.store->writes[0]) << "the identical request";
    } else {
      EXPECT_NE(f.store->writes[1].requestId, f.store->writes[0].requestId) << c.code;
      EXPECT_EQ(f.store->writes[1].limitBytes, 6000000) << c.code;
    }
  }
}

// Covers an error that is not the store's own failure type, then a save tried when the context is
// already gone.
TEST(OrganizationFileBudgetEditing, AnyOtherErrorCountsAsUnconfirmedAndLateResultsAreDropped) {
  BudgetEditingFixture f;
  f.editing->load();
  f.settle();
  // A plain runtime error carries no code, so it reaches the catch-all branch of save.
  f.store->outcomes = {std::make_exception_ptr(std::runtime_error("socket"))};
  f.editing->save("5", "more space");
  f.settle();
  EXPECT_EQ(f.editing->errorKey(), "unconfirmed");
  // A prepared write is waiting at this point, yet the check for being current comes first in
  // save, so even the retry isn't sent.
  f.current = false;
  auto late = f.editing->save("5", "more space");
  f.settle();
  EXPECT_FALSE(late.value());
  EXPECT_EQ(f.store->writes.size(), 1u) << "not current: nothing sent";
}

}  // namespace
}  // namespace talvaris
