// The base plan and access programme editors without screens: their inputs made from the stored record,
// the field checks (each answers the text key of its message, or nothing), the plan values map the plan
// command takes (prices passed through digit for digit) and the programme values (the beta programme's
// fixed terms, a price read exactly in its currency's digits).
//
//   PlanEditorInput input = planEditorInput(plan, initialVersion);
//   kit::Json values = planValues(plan, input, "plan_0f3a...");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris::platform_offer {

// The texts and choices of the plan editor, as the operator edits them.
struct PlanEditorInput {
  std::string name{};
  std::string description{};
  std::string audience{};
  std::string publicationStatus = "draft";
  std::string maxUsers{};
  std::string includedUsers{};
  std::string maxEmployees{};
  std::string maxCustomers{};
  std::string maxDevices{};
  std::string maxProjects{};
  bool resourceCapacityConfigured = false;
  std::string maxResources{};
  std::string reportingLevel = "basic";
  std::string cta{};
  std::string order{};
  std::string effective{};
  std::optional<PresetVersionId> presetVersionId{};
};

// `value` when it is one of `allowed`, else `fallback`.
std::string allowedOrDefault(std::string_view value, const std::vector<std::string_view>& allowed,
                             std::string_view fallback);

// The inputs of `plan` (none: a new draft plan, display order 0); its preset version, else `initialVersion`.
PlanEditorInput planEditorInput(const std::optional<CommercialBasePlan>& plan,
                                std::optional<PresetVersionId> initialVersion);

// "requiredField" for a blank text.
std::optional<std::string> planRequiredCheck(std::string_view text);
// Blank passes; "enterInteger" unless an optional sign and digits; "valueCannotNegative" below 0.
std::optional<std::string> planIntegerCheck(std::string_view text);
// The integer check; with a preset version at least 1 ("offerIncludedSeatsRequired") and not above an
// integer access limit ("offerIncludedSeatsExceedMaximum").
std::optional<std::string> planIncludedUsersCheck(std::string_view text, std::string_view maxUsers,
                                                  bool hasPresetVersion);
// Blank passes; else, as typed, an ISO-8601 date or date-time, or "enterIso8601Date".
std::optional<std::string> planEffectiveCheck(std::string_view text);
// Every field check of the editor, in form order; none when all pass.
std::optional<std::string> planFormCheck(const PlanEditorInput& input);

// A date-time as typed (a date alone, or one without an offset, is local time), or none.
std::optional<kit::DateTime> planEffectiveFrom(std::string_view text);
// Only an existing plan that stays archived may be saved without a preset version.
bool planNeedsPresetVersion(bool isNew, const PlanEditorInput& input);
// The plan values map, key by key (a stored plan's prices, currency, period and pricing model unchanged;
// none for a new plan).
kit::Json planValues(const std::optional<CommercialBasePlan>& plan, const PlanEditorInput& input,
                     const std::string& code);
// "plan_" and 32 lower-case hexadecimal digits.
std::string newPlanCode();

// One option of the editor's preset version choice: the plan's own version, no longer a new target,
// carries `archivedSuffix`.
struct PlanVersionOption {
  PresetVersionId versionId;
  std::string label;
};
std::vector<PlanVersionOption> planVersionOptions(
    const std::vector<module_presets::DurablePresetCatalogEntry>& entries,
    const std::optional<PresetVersionId>& planVersion, std::string_view versionWord,
    std::string_view archivedSuffix);

// The texts of the programme editor.
struct ProgramEditorInput {
  std::string price{};
  std::string currency{};
  std::string duration{};
  std::string description{};
};
struct ProgramValues {
  std::optional<kit::Decimal> price{};
  std::optional<std::string> currency{};
  std::optional<std::int64_t> durationMonths{};
  std::optional<std::string> description{};
};

ProgramEditorInput programEditorInput(const CommercialAccessProgram& program);
// Blank passes; "priceInvalid" unless a number ("49,90" reads as 49.90) with no more fraction digits
// than the currency has (2 without a currency); "priceNegative" below 0.
std::optional<std::string> programPriceCheck(std::string_view price, std::string_view currency);
// "defaultPriceRequires" for a price without a currency (never for the beta programme).
std::optional<std::string> programCurrencyCheck(std::string_view price, std::string_view currency);
// Blank passes; "enterInteger"; "periodMustPositive" below 1.
std::optional<std::string> programDurationCheck(std::string_view text);
// Every field check (none for the beta programme's fixed inputs); none when all pass.
std::optional<std::string> programFormCheck(const CommercialAccessProgram& program,
                                            const ProgramEditorInput& input);
// The values: the beta programme 0 and 36 months whatever the inputs; blanks none; the currency upper-cased.
ProgramValues programValues(const CommercialAccessProgram& program, const ProgramEditorInput& input);

}  // namespace talvaris::platform_offer
