// The plan and programme editors' values.
#include "src/modules/platform_offer/logic/plan_terms.h"

#include <algorithm>
#include <regex>

#include "kit/json/readers.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/platform/request_ids.h"

namespace talvaris::platform_offer {
namespace {

// Turns stored plans and programmes into editor texts, checks those texts, and turns them back
// into typed values for saving. The checks return a text naming the first problem, or none when
// the input passes. Checks and value builders share the same readers for integers, dates and
// prices, so both understand a text alike. The builders report nothing: an unreadable number or
// date becomes null or none, just like a blank one, so the form checks have to pass before
// planValues or programValues is used.
std::string numberText(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

std::string trimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// Blank or whitespace-only text becomes null, so emptying a field in the editor sends null and not
// an empty string.
kit::Json optionalText(std::string_view text) {
  const std::string t = trimmed(text);
  return t.empty() ? kit::Json(nullptr) : kit::Json(t);
}

// An optional sign and decimal digits, within int64; none otherwise.
std::optional<std::int64_t> readInteger(std::string_view text) {
  // Eighteen digits stay below the int64 maximum, which has nineteen, so std::stoll cannot
  // overflow; a nineteen-digit number is refused even where it would fit. "+5" reads as 5, while
  // "3.5" does not match.
  static const std::regex integer("^[+-]?[0-9]{1,18}$");
  const std::string t = trimmed(text);
  if (!std::regex_match(t, integer)) return std::nullopt;
  return std::stoll(t);
}

kit::Json integerOrNull(std::string_view text) {
  const std::optional<std::int64_t> value = readInteger(text);
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

template <class T>
kit::Json orNull(const std::optional<T>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// For an optional Decimal, overload resolution prefers this non-template function to the template
// above, so decimals go through decimalNumber.
kit::Json orNull(const std::optional<kit::Decimal>& value) {
  return value ? kit::json::decimalNumber(*value) : kit::Json(nullptr);
}

// A typed price (kit::Money::parseTyped with a sign) in the currency, or of two digits for a code that is
// not one; zeros past the currency's digits are read too ("49.0" JPY is 49, as the editor prefills it).
// None for any other text.
std::optional<kit::Money> programPrice(std::string_view text, std::string_view currency) {
  const std::string code = kit::text::toUpper(kit::text::trim(currency));
  const kit::Currency unit =
      kit::isCurrencyCodeText(code) ? kit::Currency::of(code) : kit::Currency::of("XXX", 2);
  std::string t = trimmed(text);
  // Drops only zeros beyond the unit's digits. With two digits "49.500" becomes "49.50", while
  // "49.505" is left for parseTyped to judge. With none, "49.0" becomes "49." and then loses its
  // separator. The separator > 0 test keeps a lone "." from turning into empty text.
  if (const std::size_t separator = t.find_first_of(".,"); separator != std::string::npos) {
    const std::size_t digits = static_cast<std::size_t>(unit.digits());
    while (t.size() > separator + 1 + digits && t.back() == '0') t.pop_back();
    if (t.size() == separator + 1 && separator > 0) t.pop_back();
  }
  try {
    return kit::Money::parseTyped(t, unit, {.sign = true});
  } catch (const kit::AmountTextError&) {
    return std::nullopt;
  }
}

}  // namespace

// The match is exact, including case. The fallback is returned as given, without being looked up
// in the allowed list.
std::string allowedOrDefault(std::string_view value, const std::vector<std::string_view>& allowed,
                             std::string_view fallback) {
  return std::string(std::find(allowed.begin(), allowed.end(), value) != allowed.end() ? value : fallback);
}

PlanEditorInput planEditorInput(const std::optional<CommercialBasePlan>& stored,
                                std::optional<PresetVersionId> initialVersion) {
  // A new plan starts with order "0" and the offered version; the other fields keep the defaults
  // of PlanEditorInput.
  if (!stored) return PlanEditorInput{.order = "0", .presetVersionId = std::move(initialVersion)};
  const CommercialBasePlan& plan = *stored;
  // Absent limits become empty text, which integerOrNull later turns back into null. A stored
  // status or level outside its list shows as "draft" or "basic", and planValues sends what is
  // shown. The plan's own preset version wins over initialVersion.
  return PlanEditorInput{
      .name = plan.name,
      .description = plan.publicDescription.value_or(""),
      .audience = plan.targetAudience.value_or(""),
      .publicationStatus =
          allowedOrDefault(plan.publicationStatus, {"draft", "published", "archived"}, "draft"),
      .maxUsers = numberText(plan.maxActiveOrganizationUsers),
      .includedUsers = numberText(plan.includedOrganizationUsers),
      .maxEmployees = numberText(plan.maxActiveEmployees),
      .maxCustomers = numberText(plan.maxActiveCustomers),
      .maxDevices = numberText(plan.maxActiveDevices),
      .maxProjects = numberText(plan.maxActiveProjects),
      .resourceCapacityConfigured = plan.resourceCapacityConfigured,
      .maxResources = numberText(plan.maxActiveResources),
      .reportingLevel =
          allowedOrDefault(plan.reportingLevel.value_or(""), {"basic", "advanced", "custom"}, "basic"),
      .cta = plan.publicCta.value_or(""),
      .order = std::to_string(plan.displayOrder),
      .effective =
          plan.effectiveFrom ? plan.effectiveFrom->toUtc().toIso8601(kit::IsoFraction::adaptive) : "",
      .presetVersionId = plan.presetVersionId ? plan.presetVersionId : std::move(initialVersion)};
}

std::optional<std::string> planRequiredCheck(std::string_view text) {
  if (trimmed(text).empty()) return "requiredField";
  return std::nullopt;
}

std::optional<std::string> planIntegerCheck(std::string_view text) {
  // Blank passes because these numbers are optional. "abc" gives "enterInteger" and "-3" gives
  // "valueCannotNegative"; 0 is accepted.
  if (trimmed(text).empty()) return std::nullopt;
  const std::optional<std::int64_t> value = readInteger(text);
  if (!value) return "enterInteger";
  if (*value < 0) return "valueCannotNegative";
  return std::nullopt;
}

std::optional<std::string> planIncludedUsersCheck(std::string_view text, std::string_view maxUsers,
                                                  bool hasPresetVersion) {
  // After this the text is either blank or a readable number of at least 0, so the steps below
  // deal only with the seat rules.
  if (auto wrong = planIntegerCheck(text)) return wrong;
  if (!hasPresetVersion) return std::nullopt;
  const std::optional<std::int64_t> included = readInteger(text);
  // With a preset version the number becomes mandatory: blank reads as none and fails just as "0"
  // does.
  if (!included || *included < 1) return "offerIncludedSeatsRequired";
  const std::optional<std::int64_t> limit = readInteger(maxUsers);
  // Equal numbers pass: 3 included of 3 is fine, 5 of 3 is not. A blank or unreadable maximum sets
  // no bound here; planFormCheck reports an unreadable one through its own check of maxUsers.
  if (limit && *included > *limit) return "offerIncludedSeatsExceedMaximum";
  return std::nullopt;
}

std::optional<kit::DateTime> planEffectiveFrom(std::string_view text) {
  static const std::regex date("^([0-9]{4})-([0-9]{2})-([0-9]{2})$");
  // The match results hold iterators into this string, so it must live as long as parts is read.
  const std::string typed(text);
  std::smatch parts;
  try {
    // A bare date is taken in the local zone, and planValues converts it to UTC on sending. Other
    // text goes to the ISO 8601 parser. The text is not trimmed, so a date with surrounding spaces
    // misses this pattern.
    if (std::regex_match(typed, parts, date))
      return kit::DateTime::local(std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3]));
    return kit::tryParseIso8601(typed);
  } catch (const kit::Error&) {
    return std::nullopt;
  }
}

std::optional<std::string> planEffectiveCheck(std::string_view text) {
  if (trimmed(text).empty() || planEffectiveFrom(text)) return std::nullopt;
  return "enterIso8601Date";
}

std::optional<std::string> planFormCheck(const PlanEditorInput& input) {
  // The whole list is evaluated before the loop starts, and its order decides which problem is
  // reported: a blank name comes before a bad limit. The resource limit is checked only while
  // capacity is configured, matching planValues, which otherwise sends null for it.
  for (const auto& check :
       {planRequiredCheck(input.name), planIntegerCheck(input.maxUsers),
        planIncludedUsersCheck(input.includedUsers, input.maxUsers, input.presetVersionId.has_value()),
        planIntegerCheck(input.maxEmployees), planIntegerCheck(input.maxCustomers),
        planIntegerCheck(input.maxDevices), planIntegerCheck(input.maxProjects),
        input.resourceCapacityConfigured ? planIntegerCheck(input.maxResources) : std::nullopt,
        planIntegerCheck(input.order), planEffectiveCheck(input.effective)}) {
    if (check) return check;
  }
  return std::nullopt;
}

bool planNeedsPresetVersion(bool isNew, const PlanEditorInput& input) {
  if (input.presetVersionId) return false;
  // Only a stored plan being saved as archived may lack a version; a new one needs it whatever its
  // status.
  return isNew || input.publicationStatus != "archived";
}

kit::Json planValues(const std::optional<CommercialBasePlan>& stored, const PlanEditorInput& input,
                     const std::string& code) {
  // Points into stored, which outlives the call; null means a new plan.
  const CommercialBasePlan* plan = stored ? &*stored : nullptr;
  const kit::Json none(nullptr);
  kit::JsonObjectBuilder values;
  values.set("name", trimmed(input.name));
  values.set("code", code);
  values.set("preset_version_id",
             input.presetVersionId ? kit::Json(input.presetVersionId->value()) : kit::Json(nullptr));
  values.set("public_description", optionalText(input.description));
  values.set("target_audience", optionalText(input.audience));
  values.set("publication_status", input.publicationStatus);
  // The pricing model, base price, currency, billing period and additional user price have no
  // editor field. They are copied from the stored plan so that saving sends them back unchanged; a
  // new plan sends "fixed" and nulls.
  values.set("pricing_model", plan && plan->pricingModel ? *plan->pricingModel : std::string("fixed"));
  values.set("base_price", plan ? orNull(plan->basePrice) : none);
  values.set("currency", plan ? orNull(plan->currency) : none);
  values.set("billing_period", plan ? orNull(plan->billingPeriod) : none);
  values.set("included_organization_users", integerOrNull(input.includedUsers));
  values.set("additional_user_price", plan ? orNull(plan->additionalUserPrice) : none);
  values.set("max_active_organization_users", integerOrNull(input.maxUsers));
  values.set("max_active_employees", integerOrNull(input.maxEmployees));
  values.set("max_active_customers", integerOrNull(input.maxCustomers));
  values.set("max_active_devices", integerOrNull(input.maxDevices));
  // An untouched empty limit is not sent; clearing a stored one sends none.
  if (!trimmed(input.maxProjects).empty() || (plan && plan->maxActiveProjects))
    values.set("max_active_projects", integerOrNull(input.maxProjects));
  values.set("resource_capacity_configured", input.resourceCapacityConfigured);
  // Text left in the resource field while capacity is switched off is not sent.
  values.set("max_active_resources",
             input.resourceCapacityConfigured ? integerOrNull(input.maxResources) : kit::Json(nullptr));
  values.set("reporting_level", input.reportingLevel);
  values.set("public_cta", optionalText(input.cta));
  values.set("display_order", integerOrNull(input.order));
  const std::optional<kit::DateTime> effective = planEffectiveFrom(input.effective);
  values.set("effective_from", effective
                                   ? kit::Json(effective->toUtc().toIso8601(kit::IsoFraction::milliseconds))
                                   : kit::Json(nullptr));
  return values.build();
}

std::string newPlanCode() {
  std::string id = randomRequestId();
  // Dashes go and letters are lowered, so an id "AB-12" would give "plan_ab12".
  std::erase(id, '-');
  return "plan_" + kit::text::toLower(id);
}

std::vector<PlanVersionOption> planVersionOptions(
    const std::vector<module_presets::DurablePresetCatalogEntry>& entries,
    const std::optional<PresetVersionId>& planVersion, std::string_view versionWord,
    std::string_view archivedSuffix) {
  std::vector<PlanVersionOption> options;
  for (const auto& entry : module_presets::CommercialPlanVersionSelection::choices(entries, planVersion)) {
    // Name "Basic", word "version" and number 3 give "Basic · version 3". The archived suffix is
    // appended without a space, so the caller includes one if it is wanted.
    std::string label = entry.definition.displayName + " · " + std::string(versionWord) + " " +
                        std::to_string(entry.definition.versionNumber);
    if (!module_presets::CommercialPlanVersionSelection::isNewTarget(entry)) label += archivedSuffix;
    options.push_back({entry.versionId, std::move(label)});
  }
  return options;
}

ProgramEditorInput programEditorInput(const CommercialAccessProgram& program) {
  std::string price;
  if (program.finalPrice) {
    price = program.finalPrice->toString();
    // Marks whole prices with a fraction, 49 as "49.0"; programPrice removes that zero again for a
    // currency without fraction digits.
    if (program.finalPrice->isWhole()) price += ".0";
  }
  // The beta programme shows PLN whatever currency is stored.
  return ProgramEditorInput{.price = std::move(price),
                            .currency = program.programKey == "beta" ? "PLN" : program.currency.value_or(""),
                            .duration = numberText(program.durationMonths),
                            .description = program.publicDescription.value_or("")};
}

std::optional<std::string> programPriceCheck(std::string_view price, std::string_view currency) {
  if (trimmed(price).empty()) return std::nullopt;
  const std::optional<kit::Money> value = programPrice(price, currency);
  // programPrice accepts a sign, so "-5" is read and reported as negative instead of as invalid
  // text.
  if (!value) return "priceInvalid";
  if (value->isNegative()) return "priceNegative";
  return std::nullopt;
}

std::optional<std::string> programCurrencyCheck(std::string_view price, std::string_view currency) {
  // Only a price without a currency fails; a currency alone, or both blank, passes.
  if (!trimmed(price).empty() && trimmed(currency).empty()) return "defaultPriceRequires";
  return std::nullopt;
}

std::optional<std::string> programDurationCheck(std::string_view text) {
  if (trimmed(text).empty()) return std::nullopt;
  const std::optional<std::int64_t> value = readInteger(text);
  if (!value) return "enterInteger";
  // Unlike the plan limits, 0 is refused here; a blank duration passes and is sent as none.
  if (*value < 1) return "periodMustPositive";
  return std::nullopt;
}

std::optional<std::string> programFormCheck(const CommercialAccessProgram& program,
                                            const ProgramEditorInput& input) {
  // Nothing typed for beta can block saving, since programValues replaces its price and duration
  // with fixed values.
  if (program.programKey == "beta") return std::nullopt;
  for (const auto& check :
       {programPriceCheck(input.price, input.currency), programCurrencyCheck(input.price, input.currency),
        programDurationCheck(input.duration)}) {
    if (check) return check;
  }
  return std::nullopt;
}

ProgramValues programValues(const CommercialAccessProgram& program, const ProgramEditorInput& input) {
  const bool beta = program.programKey == "beta";
  const std::string currency = kit::text::toUpper(kit::text::trim(input.currency));
  ProgramValues values;
  const std::optional<kit::Money> price = programPrice(input.price, currency);
  // Beta is priced 0 regardless of the text. For other programmes a blank or unreadable price
  // gives none.
  values.price = beta ? std::optional<kit::Decimal>(kit::Decimal(0))
                      : (price ? std::optional<kit::Decimal>(price->amount()) : std::nullopt);
  if (!currency.empty()) values.currency = currency;
  // Beta lasts 36 months whatever was typed; otherwise "12" gives 12 and blank gives none.
  values.durationMonths =
      beta ? std::optional<std::int64_t>(36)
           : (trimmed(input.duration).empty() ? std::nullopt : readInteger(input.duration));
  const std::string description = trimmed(input.description);
  // Blank text leaves the field as ProgramValues initialises it, as a blank currency does above;
  // both apply to beta as well.
  if (!description.empty()) values.description = description;
  return values;
}

}  // namespace talvaris::platform_offer
