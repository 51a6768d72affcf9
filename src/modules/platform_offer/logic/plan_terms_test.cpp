// The plan and programme editors without screens: the inputs made from a stored record, the field checks
// and the values each sends (prices passed through, limits cleared or left out, the effective date, the
// beta programme's fixed terms).
#include "src/modules/platform_offer/logic/plan_terms.h"

#include <gtest/gtest.h>

#include "kit/json/readers.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using testing::presetEntry;
using Lifecycle = module_presets::PresetCatalogLifecycle;

// Exercises the plan and programme logic through its free functions, comparing literal inputs with
// literal results and no screen or repository. The plan tests start from one stored record, change
// the fields a case needs, turn the record into editor inputs and then check or convert those
// inputs. The programme tests do the same with a record whose key decides whether the fixed beta
// terms apply. Refusals are compared as text keys and a pass as an empty optional, so a changed
// key breaks these tests as well as a changed rule.
CommercialBasePlan storedPlan() {
  CommercialBasePlan plan{.id = CommercialBasePlanId::require("plan-1")};
  plan.revision = 3;
  plan.code = "professional";
  plan.name = "Profesjonalny";
  plan.publicationStatus = "published";
  plan.presetVersionId = PresetVersionId::require("v-1");
  plan.basePrice = kit::Decimal::parse("249.99");
  plan.additionalUserPrice = kit::Decimal::parse("19.10");
  plan.currency = "PLN";
  plan.billingPeriod = "monthly";
  plan.pricingModel = "per_organization";
  plan.includedOrganizationUsers = 3;
  plan.maxActiveProjects = 10;
  plan.displayOrder = 2;
  return plan;
}

// A status or reporting level outside the editor's choices falls back to the default instead of
// being shown, so "paused" becomes "draft" and "everything" becomes "basic". The second half
// covers a plan that does not exist yet, where the version comes from the argument.
TEST(PlanEditorInput, ComesFromThePlanWithAllowedChoices) {
  CommercialBasePlan plan = storedPlan();
  plan.publicationStatus = "paused";
  plan.reportingLevel = "everything";
  const PlanEditorInput input = planEditorInput(plan, std::nullopt);
  EXPECT_EQ(input.publicationStatus, "draft");
  EXPECT_EQ(input.reportingLevel, "basic");
  EXPECT_EQ(input.includedUsers, "3");
  // The stored plan sets no user limit, and that has to read as an empty text. A "0" here would
  // turn "no limit" into a limit of zero on the next save.
  EXPECT_EQ(input.maxUsers, "");
  EXPECT_EQ(input.order, "2");
  EXPECT_EQ(input.presetVersionId, PresetVersionId::require("v-1"));
  const PlanEditorInput fresh = planEditorInput(std::nullopt, PresetVersionId::require("v-9"));
  EXPECT_EQ(fresh.presetVersionId, PresetVersionId::require("v-9"));
  EXPECT_EQ(fresh.publicationStatus, "draft");
  EXPECT_EQ(fresh.order, "0");
  EXPECT_FALSE(fresh.resourceCapacityConfigured);
}

TEST(PlanEditorChecks, IntegersAndIncludedUsers) {
  EXPECT_EQ(planIntegerCheck(""), std::nullopt);
  EXPECT_EQ(planIntegerCheck("0"), std::nullopt);
  EXPECT_EQ(planIntegerCheck("-1"), "valueCannotNegative");
  EXPECT_EQ(planIntegerCheck("2.5"), "enterInteger");
  EXPECT_EQ(planIntegerCheck("abc"), "enterInteger");
  EXPECT_EQ(planRequiredCheck("  "), "requiredField");
  // Each row is an included count, a user limit, whether a preset version is chosen, and the
  // expected key. With a version, 5 against 3 is refused while 3 against 3 passes, so the limit
  // itself is allowed. A limit of "abc" is not compared at all. Without a version a blank passes,
  // yet "-2" is still refused by the plain integer rule.
  struct Case {
    const char* included;
    const char* maxUsers;
    bool version;
    std::optional<std::string> message;
  } cases[] = {
      {"5", "3", true, "offerIncludedSeatsExceedMaximum"},
      {"3", "3", true, std::nullopt},
      {"5", "", true, std::nullopt},
      {"5", "abc", true, std::nullopt},
      {"", "", true, "offerIncludedSeatsRequired"},
      {"0", "", true, "offerIncludedSeatsRequired"},
      {"", "", false, std::nullopt},
      {"-2", "", false, "valueCannotNegative"},
  };
  // The streamed pair names the failing row, since the expectation's own text is the same for each
  // pass of the loop.
  for (const Case& c : cases)
    EXPECT_EQ(planIncludedUsersCheck(c.included, c.maxUsers, c.version), c.message)
        << c.included << " / " << c.maxUsers;
}

TEST(PlanEditorChecks, EffectiveDateAsTyped) {
  EXPECT_EQ(planEffectiveCheck(""), std::nullopt);
  EXPECT_EQ(planEffectiveCheck("2025-01-31"), std::nullopt);
  EXPECT_EQ(planEffectiveCheck("2025-01-31T08:00:00Z"), std::nullopt);
  // The text is judged untrimmed, so one leading space is enough for a refusal.
  EXPECT_EQ(planEffectiveCheck(" 2025-01-31"), "enterIso8601Date");
  // The form is right but February 2025 has 28 days, so the check must test the calendar and not
  // let the day roll over into March.
  EXPECT_EQ(planEffectiveCheck("2025-02-30"), "enterIso8601Date");
  EXPECT_EQ(planEffectiveCheck("31.01.2025"), "enterIso8601Date");
}

TEST(PlanEditorSave, APresetVersionIsNeededUnlessAPlanStaysArchived) {
  PlanEditorInput input = planEditorInput(std::nullopt, std::nullopt);
  EXPECT_TRUE(planNeedsPresetVersion(true, input));
  // Archiving does not excuse a new plan: the exemption needs both an existing plan and the
  // archived status. Below, the same existing plan loses it once the status turns to published.
  input.publicationStatus = "archived";
  EXPECT_TRUE(planNeedsPresetVersion(true, input));
  CommercialBasePlan archived = storedPlan();
  archived.presetVersionId.reset();
  archived.publicationStatus = "archived";
  input = planEditorInput(archived, std::nullopt);
  EXPECT_FALSE(planNeedsPresetVersion(false, input));
  input.publicationStatus = "published";
  EXPECT_TRUE(planNeedsPresetVersion(false, input));
}

TEST(PlanEditorSave, ValuesPassPricesThroughAndSendLimitsAsTheyStand) {
  const CommercialBasePlan plan = storedPlan();
  PlanEditorInput input = planEditorInput(plan, std::nullopt);
  // A single space counts as cleared. The stored limit is 10, so the expectations below can tell a
  // cleared limit from one left untouched.
  input.maxProjects = " ";
  input.maxUsers = "12";
  input.maxResources = "40";
  input.effective = "2025-03-01";
  const Json values = planValues(plan, input, plan.code);
  EXPECT_EQ(values["base_price"], kit::json::decimalNumber(kit::Decimal::parse("249.99")));
  // Read back as a decimal, so 19.10 and 19.1 compare as the same amount whatever the trailing
  // zero.
  EXPECT_EQ(kit::json::decimalValue(values["additional_user_price"], "price"), kit::Decimal::parse("19.1"));
  EXPECT_EQ(values["pricing_model"], Json("per_organization"));
  EXPECT_EQ(values["currency"], Json("PLN"));
  EXPECT_EQ(values["max_active_organization_users"], Json(12));
  EXPECT_EQ(values["max_active_employees"], Json(nullptr));
  // A stored limit cleared is sent as none.
  ASSERT_TRUE(values.contains("max_active_projects"));
  EXPECT_EQ(values["max_active_projects"], Json(nullptr));
  // Capacity off: false and none whatever the hidden input holds.
  EXPECT_EQ(values["resource_capacity_configured"], Json(false));
  EXPECT_EQ(values["max_active_resources"], Json(nullptr));
  // A date alone means local midnight, sent in UTC. On a machine one hour ahead of UTC, 2025-03-01
  // becomes 23:00 on 28 February. The expected text is computed with the same local conversion so
  // that the test holds in every time zone.
  EXPECT_EQ(values["effective_from"],
            Json(kit::DateTime::local(2025, 3, 1).toUtc().toIso8601(kit::IsoFraction::milliseconds)));
  EXPECT_EQ(values["preset_version_id"], Json("v-1"));

  PlanEditorInput blank = planEditorInput(std::nullopt, PresetVersionId::require("v-2"));
  blank.resourceCapacityConfigured = true;
  const Json first = planValues(std::nullopt, blank, "plan_x");
  // With no stored plan there is no project limit to clear, so the key is left out, whereas the
  // stored plan above sends an explicit null.
  EXPECT_FALSE(first.contains("max_active_projects"));
  EXPECT_EQ(first["pricing_model"], Json("fixed"));
  // Capacity switched on with a blank limit stays on with no number, which is a different state
  // from capacity switched off.
  EXPECT_EQ(first["resource_capacity_configured"], Json(true));
  EXPECT_EQ(first["max_active_resources"], Json(nullptr));
  EXPECT_EQ(first["effective_from"], Json(nullptr));
  EXPECT_EQ(first["display_order"], Json(0));
}

TEST(PlanEditorSave, ANewPlansCodeIsThirtyTwoHexDigits) {
  const std::string code = newPlanCode();
  ASSERT_EQ(code.size(), 37u);
  EXPECT_EQ(code.substr(0, 5), "plan_");
  // The search starts at index 5 because the prefix has letters that are not hexadecimal digits.
  EXPECT_EQ(code.find_first_not_of("0123456789abcdef", 5), std::string::npos);
  // A constant code would meet the length and digit checks above and fail only here.
  EXPECT_NE(newPlanCode(), code);
}

// The archived v-2 is listed only because the plan already uses it; without a plan version just
// v-1 remains. v-3 is offered in neither call.
TEST(PlanEditorVersions, ThePlansOwnOldVersionIsListedAsArchived) {
  const std::vector<module_presets::DurablePresetCatalogEntry> entries{
      presetEntry({.version = "v-1", .lifecycle = Lifecycle::published, .published = true}),
      presetEntry({.version = "v-2", .number = 2, .lifecycle = Lifecycle::archived, .published = true}),
      presetEntry({.version = "v-3", .number = 3})};
  const auto options =
      planVersionOptions(entries, PresetVersionId::require("v-2"), "Wersja", " (zarchiwizowany)");
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].label, "Serwis · Wersja 1");
  EXPECT_EQ(options[1].label, "Serwis · Wersja 2 (zarchiwizowany)");
  EXPECT_EQ(planVersionOptions(entries, std::nullopt, "Wersja", " (zarchiwizowany)").size(), 1u);
}

// Only the key varies between calls, so a difference between the beta programme and another one
// comes from the key and not from the stored terms.
CommercialAccessProgram program(std::string key) {
  CommercialAccessProgram p{.id = CommercialAccessProgramId::require("prog-1")};
  p.programKey = std::move(key);
  p.status = "active";
  p.finalPrice = kit::Decimal(49);
  p.currency = "EUR";
  p.durationMonths = 6;
  return p;
}

TEST(ProgramEditor, InputsAndChecks) {
  const ProgramEditorInput input = programEditorInput(program("early_access"));
  // A whole price is shown with one fraction digit. The price check therefore has to accept "49.0"
  // even for a currency without fraction digits, or an untouched stored price would be refused.
  EXPECT_EQ(input.price, "49.0");
  EXPECT_EQ(input.currency, "EUR");
  EXPECT_EQ(programEditorInput(program("beta")).currency, "PLN");
  EXPECT_EQ(programPriceCheck("49,90", "PLN"), std::nullopt);
  EXPECT_EQ(programPriceCheck("49,901", "PLN"), "priceInvalid");
  EXPECT_EQ(programPriceCheck("49.5", "JPY"), "priceInvalid");
  EXPECT_EQ(programPriceCheck("12a", "PLN"), "priceInvalid");
  EXPECT_EQ(programPriceCheck("inf", "PLN"), "priceInvalid");
  EXPECT_EQ(programPriceCheck("-1", "PLN"), "priceNegative");
  EXPECT_EQ(programPriceCheck("0", "PLN"), std::nullopt);
  // Zeros past the currency's digits are no extra precision; other forms are refused.
  EXPECT_EQ(programPriceCheck("49.0", "JPY"), std::nullopt);
  // Only the third digit is beyond the currency's two and it is zero, so this reads as 12.50;
  // "49,901" above fails because its third digit is 1.
  EXPECT_EQ(programPriceCheck("12.500", "PLN"), std::nullopt);
  EXPECT_EQ(programPriceCheck("-0,5", "xx"), "priceNegative");
  EXPECT_EQ(programPriceCheck("1e3", "PLN"), "priceInvalid");
  EXPECT_EQ(programPriceCheck(".5", "PLN"), "priceInvalid");
  EXPECT_EQ(programPriceCheck("1 000", "PLN"), "priceInvalid");
  EXPECT_EQ(programCurrencyCheck("10", " "), "defaultPriceRequires");
  EXPECT_EQ(programCurrencyCheck("", "eur"), std::nullopt);
  EXPECT_EQ(programDurationCheck("0"), "periodMustPositive");
  EXPECT_EQ(programDurationCheck("2.5"), "enterInteger");
  EXPECT_EQ(programDurationCheck(""), std::nullopt);
  // Both texts would fail their own checks for another programme; they pass here because the beta
  // programme ignores them.
  EXPECT_EQ(programFormCheck(program("beta"), {.price = "x", .duration = "0"}), std::nullopt);
  EXPECT_EQ(programFormCheck(program("early_access"), {.price = "10"}), "defaultPriceRequires");
}

TEST(ProgramEditor, ValuesOfTheBetaAndOfAnotherProgramme) {
  const ProgramValues beta =
      programValues(program("beta"), {.price = "99", .currency = "eur", .duration = "2"});
  EXPECT_EQ(beta.price, kit::Decimal(0));
  EXPECT_EQ(beta.durationMonths, 36);
  const ProgramValues other =
      programValues(program("early_access"), {.price = " 49,90 ", .currency = " eur "});
  EXPECT_EQ(other.price, kit::Decimal::parse("49.90"));
  EXPECT_EQ(other.currency, "EUR");
  EXPECT_EQ(other.durationMonths, std::nullopt);
  EXPECT_EQ(other.description, std::nullopt);
  // The dependency runs one way: a price needs a currency, but a currency without a price is kept.
  const ProgramValues currencyOnly =
      programValues(program("early_access"), {.currency = "pln", .description = " a "});
  EXPECT_EQ(currencyOnly.price, std::nullopt);
  EXPECT_EQ(currencyOnly.currency, "PLN");
  EXPECT_EQ(currencyOnly.description, "a");
}

}  // namespace
}  // namespace talvaris::platform_offer
