// The finance readers: each rule with its message and the order the rules are checked in, the
// consistency of the calculation, and the three amount helpers.
#include "src/modules/project_finance/model/project_finance_records.h"

#include <gtest/gtest.h>

#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/money/money.h"
#include "src/core/text_language.h"
#include "src/modules/project_finance/testing/project_finance_json.h"

namespace talvaris::project_finance {
namespace {

using kit::Json;
using kit::testing::failureOf;
using kit::testing::jsonWith;

// Checks the finance readers by taking a valid sample reply, changing part of it and comparing the
// message of the resulting failure, where an empty text means the reply was accepted. Accepted
// samples are compared field by field, with pln building the expected money from minor units. The
// samples come from financeTermsJson, costTotalJson and financeOverviewJson, so a change to their
// figures shifts the expected values here. The last three suites run the amount formatter and
// parseProjectAmount over fixed values. No test relies on another having run.
kit::Money pln(std::int64_t minor) {
  return kit::Money::ofMinor(minor, kit::Currency::of("PLN"));
}
using kit::testing::jsonWithout;
using testing::costTotalJson;
using testing::financeOverviewJson;
using testing::financeTermsJson;

// The cast drops the terms that were read, since callers want only the message; an accepted value
// gives an empty text.
std::string termsFailure(const Json& value) {
  return failureOf([&] { (void)ProjectFinanceTerms::fromJson(value); });
}
// Reads the whole overview, so a fault in the costs, the time coverage or the calculation comes
// out through this one call.
std::string overviewFailure(const Json& value) {
  return failureOf([&] { (void)ProjectFinanceOverview::fromJson(value); });
}

// Revision 0 is the empty state: no figures, no currency, no update time and an unspecified basis.
// The default sample is at revision 3 and fills all of them.
TEST(ProjectFinanceTerms, EmptyTermsAtRevisionZeroAndSavedTerms) {
  const ProjectFinanceTerms empty = ProjectFinanceTerms::fromJson(financeTermsJson(0));
  EXPECT_EQ(empty.revision, 0);
  // The chain is false only while all four optionals are empty, so a single stray value fails the
  // line.
  EXPECT_FALSE(empty.agreedAmount || empty.costBudget || empty.currency || empty.updatedAt);
  EXPECT_EQ(empty.amountBasis, AmountBasis::unspecified);

  const ProjectFinanceTerms saved = ProjectFinanceTerms::fromJson(financeTermsJson());
  EXPECT_EQ(saved.revision, 3);
  EXPECT_EQ(saved.agreedAmount, pln(1500000));
  EXPECT_EQ(saved.costBudget, pln(900000));
  EXPECT_EQ(saved.currency, "PLN");
  EXPECT_EQ(saved.amountBasis, AmountBasis::net);
  ASSERT_TRUE(saved.updatedAt);
  // The limit itself is still accepted: 999999999999 minor units, which is 9999999999.99 in PLN.
  // The next test refuses the same figure plus one.
  const ProjectFinanceTerms limit = ProjectFinanceTerms::fromJson(
      jsonWith(financeTermsJson(), {"agreedAmountMinor"}, Json("999999999999")));
  EXPECT_EQ(limit.agreedAmount, pln(kFinanceAmountLimit));
  // Either figure may be missing as long as the other is there to carry the currency and the
  // basis.
  const ProjectFinanceTerms budgetOnly =
      ProjectFinanceTerms::fromJson(jsonWith(financeTermsJson(), {"agreedAmountMinor"}, Json(nullptr)));
  EXPECT_FALSE(budgetOnly.agreedAmount);
  EXPECT_TRUE(budgetOnly.costBudget);
}

TEST(ProjectFinanceTerms, RefusesEachBrokenRuleWithItsMessage) {
  const Json empty = financeTermsJson(0);
  const std::string terms = "Invalid finance terms";
  const std::string integer = "Invalid finance integer";
  // Two messages split the amount faults. Text that is not a plain integer, such as "05", "+5" or
  // 129 digits, fails as an integer before its size matters. A well-formed integer that is too
  // large, such as 1000000000000, fails as terms. A JSON number is refused even when its value
  // would fit, because amounts travel as text.
  kit::testing::expectChangesRefused(
      financeTermsJson(),
      {
          {"one above the limit", {"agreedAmountMinor"}, Json("1000000000000"), terms},
          {"budget above the limit", {"costBudgetMinor"}, Json("1000000000000"), terms},
          {"negative text", {"agreedAmountMinor"}, Json("-5"), integer},
          {"leading zero", {"agreedAmountMinor"}, Json("05"), integer},
          {"plus sign", {"agreedAmountMinor"}, Json("+5"), integer},
          {"a number", {"agreedAmountMinor"}, Json(5), integer},
          {"129 digits", {"costBudgetMinor"}, Json(std::string(129, '9')), integer},
          {"blank around", {"costBudgetMinor"}, Json(" 5"), integer},
          {"currency null", {"currency"}, Json(nullptr), terms},
          {"lower-case currency", {"currency"}, Json("pln"), terms},
          {"unspecified basis with an amount", {"amountBasis"}, Json("unspecified"), terms},
          {"upper-case basis", {"amountBasis"}, Json("NET"), "Unknown amount basis"},
          {"schema 2", {"schemaVersion"}, Json(2), terms},
          {"organization not an id", {"organizationId"}, Json("org-1"), terms},
          {"padded project id", {"projectId"}, Json(" " + testing::projectOne() + " "), terms},
          {"blank project id", {"projectId"}, Json(""), terms},
          {"negative revision", {"revision"}, Json(-1), terms},
          {"revision as text", {"revision"}, Json("3"), terms},
          {"updatedAt not a time", {"updatedAt"}, Json("yesterday"), terms},
      },
      termsFailure);
  // The base here is the empty terms, so each row adds one field that revision 0 or the lack of an
  // amount rules out.
  kit::testing::expectChangesRefused(
      empty,
      {
          {"updatedAt at revision 0", {"updatedAt"}, Json("2026-11-04T10:15:00Z"), terms},
          {"currency with no amount", {"currency"}, Json("PLN"), terms},
          {"basis with no amount", {"amountBasis"}, Json("net"), terms},
      },
      termsFailure);
  // An amount at revision 0 (with its currency and basis) is refused too.
  Json amountAtZero = jsonWith(financeTermsJson(), {"revision"}, Json(0));
  // The update time has to go first: revision 0 refuses it as well and with the same message, so
  // leaving it in would hide whether the amount was refused.
  EXPECT_EQ(termsFailure(jsonWithout(amountAtZero, {"updatedAt"})), terms);
  // The basis is read before the ids and the schema.
  Json wrongEverywhere =
      jsonWith(jsonWith(financeTermsJson(), {"schemaVersion"}, Json(7)), {"amountBasis"}, Json("NET"));
  // The value now breaks three rules at once. Only such a value can show the order of the checks,
  // because the message names the one that ran first.
  EXPECT_EQ(termsFailure(jsonWith(wrongEverywhere, {"projectId"}, Json("x"))), "Unknown amount basis");
}

// The second argument of financeInteger permits a minus sign; without it "-12" is refused. The ban
// on leading zeros holds behind the sign too, so "-012" fails either way, and a lone "-" is not a
// number.
TEST(ProjectFinanceIntegers, SignedAndUnsignedTexts) {
  EXPECT_EQ(financeInteger(Json("0")), kit::BigInteger(0));
  // 128 digits is the longest text accepted, far past any 64-bit integer. Comparing the printed
  // form shows that no digit was lost.
  EXPECT_EQ(financeInteger(Json(std::string(128, '9'))).toString(), std::string(128, '9'));
  EXPECT_EQ(financeInteger(Json("-12"), true), kit::BigInteger(-12));
  EXPECT_EQ(failureOf([] { (void)financeInteger(Json("-12")); }), "Invalid finance integer");
  EXPECT_EQ(failureOf([] { (void)financeInteger(Json("-012"), true); }), "Invalid finance integer");
  EXPECT_EQ(failureOf([] { (void)financeInteger(Json("")); }), "Invalid finance integer");
  EXPECT_EQ(failureOf([] { (void)financeInteger(Json("-"), true); }), "Invalid finance integer");
  // A null gives an empty result instead of a failure, unlike the empty text above, which is
  // refused.
  EXPECT_FALSE(optionalFinanceInteger(nullptr));
}

// Unlike the agreed amount, a cost total has to be above zero, in its amount and in its number of
// entries alike.
TEST(ProjectCostTotal, RefusesNonPositiveFiguresAndUnknownWords) {
  const ProjectCostTotal total = ProjectCostTotal::fromJson(costTotalJson());
  EXPECT_EQ(total.amount, pln(250000));
  EXPECT_EQ(total.entryCount, kit::BigInteger(3));
  // "1" followed by 38 zeros has 39 digits. That is short enough for financeInteger, which takes
  // 128, so the refusal comes from the cost total and carries its message. Text and basis faults
  // keep the messages of their own readers.
  kit::testing::expectChangesRefused(
      costTotalJson(),
      {
          {"zero amount", {"amountMinor"}, Json("0"), "Invalid cost total"},
          {"zero entries", {"entryCount"}, Json("0"), "Invalid cost total"},
          {"other category", {"category"}, Json("other"), "Invalid cost total"},
          {"lower-case currency", {"currency"}, Json("eur"), "Invalid cost total"},
          {"amount as number", {"amountMinor"}, Json(5), "Invalid finance integer"},
          {"amount past 38 digits", {"amountMinor"}, Json("1" + std::string(38, '0')), "Invalid cost total"},
          {"unknown basis", {"amountBasis"}, Json("vat"), "Unknown amount basis"},
      },
      [](const Json& v) { return failureOf([&] { (void)ProjectCostTotal::fromJson(v); }); });
  // Only the refusal is fixed here. The message for a currency that is not text is left open, so
  // it may change without breaking this test.
  EXPECT_NE(
      failureOf([] { (void)ProjectCostTotal::fromJson(jsonWith(costTotalJson(), {"currency"}, Json(5))); }),
      "");
}

// The figures hang together: agreed 1500000 less known costs 400000 gives a profit of 1100000, and
// budget 900000 less 400000 leaves 500000. The refusals below change one side of these sums.
TEST(ProjectFinanceOverview, ReadsACompletePicture) {
  const ProjectFinanceOverview overview = ProjectFinanceOverview::fromJson(financeOverviewJson());
  EXPECT_TRUE(overview.complete);
  EXPECT_EQ(overview.costsState, FinanceSourceState::available);
  ASSERT_EQ(overview.totals.size(), 2u);
  // The totals keep the order of the reply, which is why the second one can be picked by its
  // index.
  EXPECT_EQ(overview.totals[1].category, "labour");
  EXPECT_EQ(overview.approvedMinutes, kit::BigInteger(600));
  EXPECT_EQ(overview.knownCosts, pln(400000));
  EXPECT_EQ(overview.profit, pln(1100000));
  EXPECT_EQ(overview.budgetRemaining, pln(500000));
  EXPECT_EQ(describe(overview.timeState), "FinanceSourceState.available");
}

TEST(ProjectFinanceOverview, RefusesBrokenParts) {
  const Json valid = financeOverviewJson();
  // Each row starts again from the valid overview, so its message belongs to that one change. The
  // duplicate row puts a second costTotalJson() into slot 1. The two rows that are off by one show
  // that the sums are compared exactly, without tolerance for rounding. The last row clears only
  // the complete flag: a profit may not stand beside an incomplete calculation.
  kit::testing::expectChangesRefused(
      valid,
      {
          {"schema 2", {"schemaVersion"}, Json(2), "Finance scope mismatch"},
          {"another project", {"projectId"}, Json(testing::projectUuidOf(2)), "Finance scope mismatch"},
          {"costs not an object", {"costs"}, Json("x"), "Invalid finance object"},
          {"unknown costs state", {"costs", "state"}, Json("broken"), "Invalid finance source state"},
          {"unknown time state", {"timeCoverage", "state"}, Json("off"), "Invalid finance source state"},
          {"costs not recorded only", {"costs", "recordedCostsOnly"}, Json(false), "Invalid cost projection"},
          {"duplicate total", {"costs", "totals", 1}, costTotalJson(), "Duplicate cost total"},
          {"covered + unpriced != approved",
           {"timeCoverage", "unpricedMinutes"},
           Json("30"),
           "Invalid time coverage"},
          {"more unpriced entries than approved",
           {"timeCoverage", "unpricedEntryCount"},
           Json("5"),
           "Invalid time coverage"},
          {"time of another project",
           {"timeCoverage", "projectId"},
           Json(testing::projectUuidOf(2)),
           "Invalid time coverage"},
          {"time not recorded only",
           {"timeCoverage", "recordedTimeOnly"},
           Json(false),
           "Invalid time coverage"},
          {"reason of 81 characters",
           {"calculation", "reasons"},
           Json::array({Json(std::string(81, 'a'))}),
           "Invalid finance calculation"},
          {"number as reason",
           {"calculation", "reasons"},
           Json::array({Json(5)}),
           "Invalid finance calculation"},
          {"complete not a bool", {"calculation", "complete"}, Json("yes"), "Invalid finance calculation"},
          {"profit off by one",
           {"calculation", "profitMinor"},
           Json("1100001"),
           "Inconsistent finance calculation"},
          {"remaining off by one",
           {"calculation", "budgetRemainingMinor"},
           Json("499999"),
           "Inconsistent finance calculation"},
          {"complete with a costs reason",
           {"calculation", "reasons"},
           Json::array({Json("costs_unavailable")}),
           "Inconsistent finance calculation"},
          {"profit while not complete",
           {"calculation", "complete"},
           Json(false),
           "Inconsistent finance calculation"},
      },
      overviewFailure);
  // A part that is missing gets the same message as a part of the wrong kind, as the row with
  // costs as text shows.
  EXPECT_EQ(overviewFailure(jsonWithout(valid, {"calculation"})), "Invalid finance object");
  // approved 100, covered 60, unpriced 30.
  Json partial = jsonWith(valid, {"timeCoverage", "approvedMinutes"}, Json("100"));
  // Covered and unpriced minutes add up to 90, ten short of the approved 100. All three values are
  // valid integers, so only the sum can be at fault.
  partial = jsonWith(jsonWith(partial, {"timeCoverage", "coveredMinutes"}, Json("60")),
                     {"timeCoverage", "unpricedMinutes"}, Json("30"));
  EXPECT_EQ(overviewFailure(partial), "Invalid time coverage");
}

TEST(ProjectFinanceOverview, DuplicateKeyIsCurrencyBasisAndCategory) {
  // A plain costTotalJson() in this slot is refused as a duplicate in the test above. A gross
  // basis keeps the new total apart, so both stay.
  const Json grossNext =
      jsonWith(financeOverviewJson(), {"costs", "totals", 1}, costTotalJson("material", "150000", "gross"));
  EXPECT_EQ(ProjectFinanceOverview::fromJson(grossNext).totals.size(), 2u);
}

TEST(ProjectFinanceOverview, CostsOrTimeMissingDropTheirFigures) {
  Json noCosts = jsonWith(financeOverviewJson(), {"costs", "state"}, Json("not_configured"));
  // The calculation is replaced as a whole because known costs, profit and remaining budget all
  // rest on the costs. Changing the state alone would leave figures that no longer have a source.
  noCosts = jsonWith(noCosts, {"calculation"},
                     Json{{"recordedCostsOnly", true},
                          {"complete", false},
                          {"reasons", Json::array({Json("costs_not_configured")})},
                          {"knownCostsMinor", nullptr},
                          {"profitMinor", nullptr},
                          {"budgetRemainingMinor", nullptr}});
  const ProjectFinanceOverview overview = ProjectFinanceOverview::fromJson(noCosts);
  EXPECT_TRUE(overview.totals.empty());  // the list in the reply is ignored
  // Missing costs leave the calculation incomplete, whereas the missing time further down does
  // not.
  EXPECT_FALSE(overview.complete);
  // Known costs while costs are missing.
  EXPECT_EQ(overviewFailure(jsonWith(noCosts, {"calculation", "knownCostsMinor"}, Json("1"))),
            "Inconsistent finance calculation");

  // The value "bad" is there on purpose. It would fail as an integer if it were read, so
  // acceptance proves that the fields of the time coverage are skipped while its state is
  // not_configured.
  Json noTime = jsonWith(financeOverviewJson(), {"timeCoverage"},
                         Json{{"state", "not_configured"}, {"approvedMinutes", "bad"}});
  // The rest of the sample's calculation stays, including the complete flag and the profit, since
  // these do not need the time figures.
  noTime = jsonWith(noTime, {"calculation", "reasons"}, Json::array({Json("time_not_connected")}));
  const ProjectFinanceOverview untimed = ProjectFinanceOverview::fromJson(noTime);
  EXPECT_FALSE(untimed.approvedMinutes);
  EXPECT_TRUE(untimed.complete);  // "time_not_connected" alone does not make it incomplete
  // Time access denied is a gap.
  EXPECT_EQ(overviewFailure(jsonWith(noTime, {"timeCoverage", "state"}, Json("access_denied"))),
            "Inconsistent finance calculation");
}

TEST(ProjectFinanceOverview, PriceMissingAndRemainingBudgetRules) {
  // Complete with "price_missing" and profit = agreed - known.
  const Json priceMissing =
      jsonWith(financeOverviewJson(), {"calculation", "reasons"}, Json::array({Json("price_missing")}));
  // So a missing price, like unconnected time, is a reason that may stand beside a complete
  // calculation, while "costs_unavailable" may not.
  EXPECT_TRUE(ProjectFinanceOverview::fromJson(priceMissing).complete);
  // Not complete, no gap: a remaining budget without a profit is fine.
  Json budgetOnly = jsonWith(financeOverviewJson(), {"calculation", "complete"}, Json(false));
  // The profit has to be cleared together with the flag, or the reply is refused as inconsistent.
  // The remaining budget of 900000 - 400000 = 500000 may stay.
  budgetOnly = jsonWith(budgetOnly, {"calculation", "profitMinor"}, Json(nullptr));
  const ProjectFinanceOverview overview = ProjectFinanceOverview::fromJson(budgetOnly);
  EXPECT_FALSE(overview.profit);
  EXPECT_EQ(overview.budgetRemaining, pln(500000));
  // A negative result is signed text.
  Json loss = jsonWith(financeOverviewJson(), {"calculation", "knownCostsMinor"}, Json("1600000"));
  // Both results follow the new costs: 1500000 - 1600000 = -100000 and 900000 - 1600000 = -700000.
  // The list of totals is left as it was, so the reader takes the known costs as sent instead of
  // adding up the list.
  loss = jsonWith(jsonWith(loss, {"calculation", "profitMinor"}, Json("-100000")),
                  {"calculation", "budgetRemainingMinor"}, Json("-700000"));
  EXPECT_EQ(ProjectFinanceOverview::fromJson(loss).profit, pln(-100000));
  // Figures kit::Money cannot hold (past 38 digits) are refused, never wrapped.
  const std::string beyond = "1" + std::string(38, '0');
  // Built on the reply without a profit, so only the remaining budget has to be worked out anew.
  Json huge = jsonWith(budgetOnly, {"calculation", "knownCostsMinor"}, Json(beyond));
  // This is the exact result of 900000 less 10 to the power of 38: 32 nines followed by 100000.
  // With a correct sum the consistency check has nothing to object to, and the range is the only
  // possible reason for the refusal.
  huge = jsonWith(huge, {"calculation", "budgetRemainingMinor"}, Json("-" + std::string(32, '9') + "100000"));
  EXPECT_EQ(overviewFailure(huge), "Finance amount out of range");
  // Known costs while the terms have no currency.
  Json noTerms = jsonWith(financeOverviewJson(), {"terms"}, financeTermsJson(0));
  // The profit and remaining budget keys are left out altogether; the accepted variant at the end
  // shows that a missing key counts like a null.
  noTerms = jsonWith(noTerms, {"calculation"},
                     Json{{"recordedCostsOnly", true},
                          {"complete", false},
                          {"reasons", Json::array({Json("terms_unconfigured")})},
                          {"knownCostsMinor", "400000"}});
  EXPECT_EQ(overviewFailure(noTerms), "Inconsistent finance calculation");
  // The counterpart of the line above: with the known costs cleared the same reply is accepted, so
  // they alone caused the refusal.
  EXPECT_EQ(overviewFailure(jsonWith(noTerms, {"calculation", "knownCostsMinor"}, Json(nullptr))), "");
}

// One number is laid out by three sets of separators, and the currency decides where the fraction
// starts: 1500 minor units are 1,500 in JPY, while 150 in EUR are 1,50.
TEST(ProjectMoney, GroupsAndSignsByLanguage) {
  struct Row {
    const char* name;
    std::int64_t minor;
    const char* currency;
    const char* language;
    const char* expected;
  };
  // Four digits are already grouped, in Polish too. The no-break spaces and the U+2212 minus are
  // written as escapes because they look like an ordinary blank and hyphen in an editor, yet a
  // comparison tells them apart.
  const Row rows[] = {
      {"Polish no-break spaces", 123456789, "PLN", "pl", "1\u00A0234\u00A0567,89 PLN"},
      {"English commas", 123456789, "PLN", "en", "1,234,567.89 PLN"},
      {"German points", 123456789, "PLN", "de", "1.234.567,89 PLN"},
      {"negative uses U+2212", -150, "EUR", "de", "\u22121,50 EUR"},
      {"whole-unit currency", 1500, "JPY", "en", "1,500 JPY"},
      {"HUF has no fraction", 1500, "HUF", "pl", "1\u00A0500 HUF"},
      {"small amount padded", 5, "PLN", "pl", "0,05 PLN"},
      {"exactly three digits", 99900, "EUR", "en", "999.00 EUR"},
      {"unknown language is English", 100000, "PLN", "fr", "1,000.00 PLN"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The language passes through textLanguage first, and this step is what turns the unknown "fr"
    // into English.
    EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(row.minor), kit::Currency::of(row.currency),
                                      textLanguage(row.language), kProjectAmountShown),
              row.expected);
  }
  // Thirty digits do not fit into 64 bits, so this fails if the formatter ever goes through a
  // machine integer or a floating-point value.
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger::parse("123456789012345678901234567890"),
                                    kit::Currency::of("PLN"), "en", kProjectAmountShown),
            "1,234,567,890,123,456,789,012,345,678.90 PLN");
}

// Without kProjectAmountShown the result has no grouping and no currency code, a decimal point and
// a plain hyphen as minus: 1250 in JPY stays "1250", not "1,250".
TEST(ProjectAmountInput, PadsToTheCurrencyDigits) {
  // At least one digit stands before the point, so 5 is filled up with zeros to 0.05.
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(5), kit::Currency::of("PLN"), ""), "0.05");
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(1250), kit::Currency::of("PLN"), ""), "12.50");
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(0), kit::Currency::of("PLN"), ""), "0.00");
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(1250), kit::Currency::of("JPY"), ""), "1250");
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(-1250), kit::Currency::of("PLN"), ""), "-12.50");
  // KWD has three fraction digits, so a fixed division by 100 would give 123.45 here.
  EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger(12345), kit::Currency::of("KWD"), ""), "12.345");
}

// Both separators are understood, and a short fraction is filled up: "12,5" in PLN becomes 1250,
// not 125.
TEST(ParseProjectAmount, TypedAmounts) {
  struct Row {
    const char* name;
    const char* text;
    const char* currency;
    // Empty for blank input and for refused input alike; the failure column tells the two apart.
    std::optional<std::int64_t> minor;
    const char* failure;
  };
  // The long digit string is 2 to the power of 64, times 10000. Unsigned 64-bit arithmetic would
  // wrap it to 0, which would then pass as a small amount. Ten billion zloty gives 1000000000000
  // minor units, one above the limit. The row with leading zeros shows that the size is judged by
  // value, not by the length of the text.
  const Row rows[] = {
      {"comma", "12,5", "PLN", 1250, ""},
      {"point", "12.50", "PLN", 1250, ""},
      {"zero is an amount", "0", "PLN", 0, ""},
      {"blanks give none", "   ", "PLN", std::nullopt, ""},
      {"trimmed", " 7 ", "PLN", 700, ""},
      {"largest amount", "9999999999,99", "PLN", kFinanceAmountLimit, ""},
      {"whole-unit limit", "999999999999", "JPY", kFinanceAmountLimit, ""},
      {"too precise", "12.345", "PLN", std::nullopt, "Invalid precision"},
      {"fraction in JPY", "3,5", "JPY", std::nullopt, "Invalid precision"},
      {"grouping blank", "1 000", "PLN", std::nullopt, "Invalid amount"},
      {"minus", "-1", "PLN", std::nullopt, "Invalid amount"},
      {"bad currency", "1", "pln", std::nullopt, "Invalid amount"},
      {"ten billion zloty", "10000000000", "PLN", std::nullopt, "Amount too large"},
      {"long digit string does not wrap", "184467440737095516160000", "PLN", std::nullopt,
       "Amount too large"},
      {"longer than 38 digits", "1234567890123456789012345678901234567890", "JPY", std::nullopt,
       "Amount too large"},
      {"leading zeros count nothing", "0000000000000012,50", "PLN", 1250, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared outside the lambda so that the result outlives the call that captures the failure.
    std::optional<std::int64_t> parsed;
    EXPECT_EQ(failureOf([&] { parsed = parseProjectAmount(row.text, row.currency); }), row.failure);
    // After an expected failure nothing was assigned, so the value is compared only for rows that
    // should parse.
    if (*row.failure == '\0') EXPECT_EQ(parsed, row.minor);
  }
}

}  // namespace
}  // namespace talvaris::project_finance
