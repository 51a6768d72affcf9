// The cost command's payload per command and place, the form conversions, and the saved-reply check.
#include "src/modules/costs/logic/cost_command.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "src/modules/costs/testing/cost_fakes.h"

namespace talvaris::costs {
namespace {

using testing::costOf;
using testing::costUuidOf;
using testing::kOrg;
using testing::kOtherOrg;
using testing::projectTarget;

// Sets only the snapshot's fingerprint and leaves the rest of the scope at its defaults, so a
// command can be prepared without a provider container. The owner role is fixed; only the
// organization varies between callers.
CostsScope scopeOf(const std::string& org) {
  const PlatformContext context = projects::testing::projectContext("owner", org);
  CostsScope scope;
  scope.snapshot.fingerprint = ActiveOrganizationContextFingerprint::tryFrom(&context);
  return scope;
}

// The texts are padded and the currency is lower-case on purpose, so an expected payload also
// proves the trimming and upper-casing. KWD has three decimals, so "12.345" becomes 12345 minor
// units; the refusal test relies on the same amount being too fine for PLN.
CostForm filledForm() {
  return CostForm{.category = CostCategory::labour,
                  .description = "  Montaż  ",
                  .date = " 2026-11-04 ",
                  .currency = " kwd ",
                  .amount = "12.345",
                  .basis = AmountBasis::gross};
}

TEST(CostCommand, SendsTheFormInWireOrderAndTheTargetOnlyOnCreate) {
  struct Row {
    const char* name;
    CostCommandKind command;
    std::optional<CostTargetRef> target;
    std::optional<CostEntry> cost;
    const char* payload;
    std::optional<std::string> costId;
    std::int64_t expectedRevision;
  };
  // The keys stand in the order they are sent, because the comparison below is on text. The
  // closing brace is left off so that a create can append its targetRef.
  const std::string form =
      R"("category":"labour","description":"Montaż","occurredOn":"2026-11-04","amountMinor":12345,)"
      R"("amountBasis":"gross","currency":"KWD")";
  const std::string created = "{" + form + R"(,"targetRef":null})";
  const std::string booked =
      "{" + form + R"(,"targetRef":{"namespace":"projects","subjectId":")" + testing::kProject + R"("}})";
  const std::string updated = "{" + form + "}";
  // The update row passes a target although its expected payload has none: a target given with an
  // update must not be sent. Archive and restore get the same filled form and must still yield {}.
  const Row rows[] = {
      {"create on the costs page", CostCommandKind::create, std::nullopt, std::nullopt, created.c_str(),
       std::nullopt, 0},
      {"create in a project's section", CostCommandKind::create, projectTarget(), std::nullopt,
       booked.c_str(), std::nullopt, 0},
      {"update", CostCommandKind::update, projectTarget(), costOf(1), updated.c_str(), costUuidOf(1), 2},
      {"archive", CostCommandKind::archive, std::nullopt, costOf(1), "{}", costUuidOf(1), 2},
      {"restore", CostCommandKind::restore, std::nullopt, costOf(1), "{}", costUuidOf(1), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CostCommand command =
        prepareCostCommand(scopeOf(kOrg), row.cost, row.target, row.command, filledForm(), "r-1");
    // Comparing the compact text instead of the parsed value makes a changed key order fail as
    // well.
    EXPECT_EQ(kit::json::compact(command.payload), row.payload);
    EXPECT_EQ(command.organizationId, kOrg);
    EXPECT_EQ(command.costId, row.costId);
    EXPECT_EQ(command.expectedRevision, row.expectedRevision);
    EXPECT_EQ(command.requestId, "r-1");
  }
}

TEST(CostCommand, RefusesAFormThatDoesNotConvert) {
  struct Row {
    const char* name;
    std::function<void(CostForm&)> change;
    CostCommandKind command;
    const char* refusal;
  };
  // Each row changes one field of a form that otherwise converts, so the message can come only
  // from that field. An unspecified basis is refused for a create and accepted for an update.
  const Row rows[] = {
      {"no basis", [](CostForm& f) { f.basis.reset(); }, CostCommandKind::update, "basisRequired"},
      {"unspecified on a new cost", [](CostForm& f) { f.basis = AmountBasis::unspecified; },
       CostCommandKind::create, "basisRequired"},
      {"unspecified kept on an old cost", [](CostForm& f) { f.basis = AmountBasis::unspecified; },
       CostCommandKind::update, ""},
      {"too precise for PLN", [](CostForm& f) { f.currency = "PLN"; }, CostCommandKind::update,
       "Invalid cost precision"},
      {"a two-letter currency", [](CostForm& f) { f.currency = "PL"; }, CostCommandKind::update,
       "Invalid cost currency"},
      {"30 February", [](CostForm& f) { f.date = "2027-02-30"; }, CostCommandKind::update,
       "Invalid cost date"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CostForm form = filledForm();
    row.change(form);
    // Stays empty when nothing is thrown, which is how the row with an empty refusal expects
    // success. Another exception type is not caught and fails the test.
    std::string refusal;
    try {
      (void)costCommandPayload(row.command, form, std::nullopt);
    } catch (const kit::FormatError& error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, row.refusal);
  }
}

TEST(CostCommand, CountsAReplyAsSavedOnlyForTheScopeAndTheCost) {
  const CostsScope scope = scopeOf(kOrg);
  // With no existing cost there is no id to compare, so a new cost of the scope's organization
  // counts as saved.
  EXPECT_NO_THROW(requireSavedCost(costOf(5), scope, std::nullopt));
  EXPECT_NO_THROW(requireSavedCost(costOf(1), scope, costOf(1)));
  // The two refusals are separated: here the organization fits and the cost id differs, and in the
  // next line no cost is given and only the organization differs.
  EXPECT_THROW(requireSavedCost(costOf(2), scope, costOf(1)), kit::FormatError);
  EXPECT_THROW(requireSavedCost(costOf(1, kOtherOrg), scope, std::nullopt), kit::FormatError);
}

}  // namespace
}  // namespace talvaris::costs
