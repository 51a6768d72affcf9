// The organization price draft: how each kind opens, the save's checks in their order, and the payloads
// of a paid variant, an add-on and a free version.
#include "src/modules/platform_pricing/logic/organization_price_draft.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;

// The plan that variant drafts are priced on. It sets no employee maximum, which is why a variant
// opens with maxEmployees as "unlimited", while the user maximum of 10 is copied into the draft's
// limits. Its name fills the draft's names, and revision 4 comes back in the payload as
// variantPlanRevision.
CommercialBasePlan draftPlan() {
  CommercialBasePlan draftPlan{.id = CommercialBasePlanId::require("plan-1")};
  draftPlan.revision = 4;
  draftPlan.name = "Serwis Pro";
  draftPlan.presetVersionId = PresetVersionId::require("pv-1");
  draftPlan.maxActiveOrganizationUsers = 10;
  draftPlan.maxActiveDevices = 50;
  draftPlan.includedOrganizationUsers = 3;
  draftPlan.reportingLevel = "basic";
  return draftPlan;
}

// The visibility given here decides the one a new module price opens with: "public" stays public,
// while "selected_organizations" opens as "private". The name is used only when the inputs'
// moduleNames has no entry for the key.
CommercialModuleDefinition draftModule(const char* key, const char* visibility) {
  CommercialModuleDefinition draftModule{.id = CatalogModuleId::require(std::string("m-") + key)};
  draftModule.moduleKey = key;
  draftModule.name = std::string("Moduł ") + key;
  draftModule.visibility = visibility;
  return draftModule;
}

// The tax is the remainder after the net is cut to whole minor units, so net and tax always add up
// to the gross. For 12300 the net is 12300 * 100 / 123 = 10000 and the tax 2300.
Json monthlyBase(std::int64_t gross) {
  return Json::object({{"currency", "PLN"},
                       {"amountMinor", gross},
                       {"netAmountMinor", gross * 100 / 123},
                       {"taxAmountMinor", gross - gross * 100 / 123}});
}

// Shared starting point with no kind and no initial selection; the callers add what their case
// needs before open. Only pv-1 has a base price, and only intake i-1 of org-1 is linked, so other
// ids serve as the unknown ones.
OrganizationPriceInputs inputs() {
  OrganizationPriceInputs in;
  in.administration =
      Json::object({{"currencySettings", Json::object()},
                    {"presetBasePrices", Json::array({Json::object({{"presetVersionId", "pv-1"},
                                                                    {"versionId", "base-1"},
                                                                    {"revision", 1},
                                                                    {"price", monthlyBase(12300)}})})},
                    {"linkedIndividualIntakes",
                     Json::array({Json::object({{"id", "i-1"}, {"organizationId", "org-1"}})})}});
  in.basePlans = {draftPlan()};
  in.modules = {draftModule("fleet", "public"), draftModule("quotes", "selected_organizations")};
  in.presets = {{.versionId = "pv-1", .moduleKeys = {"customers", "devices"}, .publicCatalogue = true},
                {.versionId = "pv-2", .moduleKeys = {"customers"}, .publicCatalogue = false}};
  in.organizations = {{"org-1", "Serwis Termo"}};
  in.moduleNames = {{"fleet", "Flota"}};
  in.language = "pl";
  // A fixed id makes the generated family code predictable: the dashes are dropped, leaving 32
  // digits after "organization_".
  in.requestId = [] { return std::string("0f0e0d0c-0b0a-4908-8706-050403020100"); };
  return in;
}

// Needs an opened draft, since front() on an empty price list is undefined. The amount is text as
// an operator would type it, in major units: "1" stands for 100 minor units.
void setPrice(OrganizationPriceDraft& draft, const char* amount, const char* rate = "23") {
  draft.prices.front().amount = amount;
  draft.prices.front().basis = "gross";
  draft.prices.front().rate = rate;
}

// Only the module key is given; open derives the kind "module" from it.
OrganizationPriceDraft moduleDraft() {
  OrganizationPriceInputs in = inputs();
  in.initialModuleKey = "fleet";
  return OrganizationPriceDraft::open(in);
}

// The preset version and the base plan are given together, from which open derives the kind
// "preset_variant" and binds the plan's limits and the preset's base price.
OrganizationPriceDraft variantDraft() {
  OrganizationPriceInputs in = inputs();
  in.initialPresetVersionId = "pv-1";
  in.initialBasePlanId = "plan-1";
  return OrganizationPriceDraft::open(in);
}

// Fills in what open leaves to the operator, so that only the amount is still to be entered. The
// configuration version and its revision belong together: clearing the revision alone makes the
// save fail. With all four limits unlimited, includedUsers has no maximum to stay under.
OrganizationPriceDraft individualDraft() {
  OrganizationPriceInputs in = inputs();
  in.kind = "individual";
  in.linkedIntake = std::make_pair(std::string("i-1"), std::string("org-1"));
  OrganizationPriceDraft draft = OrganizationPriceDraft::open(in);
  draft.configurationVersionId = "pv-2";
  draft.configurationRevision = 2;
  draft.keys = {"customers"};
  draft.reportingLevel = "basic";
  draft.fields.set("name_pl", "Oferta");
  for (const char* key : {"maxDevices", "maxCustomers", "maxUsers", "maxEmployees"})
    draft.limitModes[key] = "unlimited";
  draft.fields.set("includedUsers", "2");
  return draft;
}

// The refusal of a save: "key/field", "plain" for an incomplete draft, "" when it saved.
std::string refusal(OrganizationPriceDraft draft) {
  // The payload itself is dropped, as only the outcome matters here. An exception of another type
  // is not caught and fails the calling test instead of passing as a refusal.
  try {
    draft.payload();
    return "";
  } catch (const commerce::PriceFieldError& error) {
    return error.key() + "/" + error.field();
  } catch (const kit::StateError&) {
    return "plain";
  }
}

TEST(OrganizationPriceDraft, EachKindStartsWithItsDefaults) {
  const OrganizationPriceDraft publicModule = moduleDraft();
  EXPECT_EQ(publicModule.kind, "module");
  EXPECT_EQ(publicModule.visibility, "public");
  EXPECT_EQ(publicModule.keys, std::vector<std::string>{"fleet"});
  EXPECT_EQ(publicModule.billingModel, "recurring");
  EXPECT_EQ(publicModule.baseChargePolicy, "every_purchase");
  EXPECT_EQ(publicModule.modes, std::vector<std::string>{"test"});
  EXPECT_TRUE(publicModule.inheritPeriod);
  EXPECT_EQ(publicModule.familyCode, "organization_0f0e0d0c0b0a49088706050403020100");
  // One display name fills all three languages. "Flota" comes from moduleNames and wins over the
  // definition's own "Moduł fleet"; the quotes module below has no such entry and falls back to
  // its definition's name.
  for (const char* name : {"name_pl", "name_en", "name_de"})
    EXPECT_EQ(publicModule.fields.text(name), "Flota");

  OrganizationPriceInputs quotes = inputs();
  quotes.initialModuleKey = "quotes";
  EXPECT_EQ(OrganizationPriceDraft::open(quotes).visibility, "private");
  EXPECT_EQ(OrganizationPriceDraft::open(quotes).fields.text("name_en"), "Moduł quotes");

  // A bundle opens public before any module is chosen, whereas an individual offer opens private.
  OrganizationPriceInputs bundle = inputs();
  bundle.kind = "bundle";
  EXPECT_EQ(OrganizationPriceDraft::open(bundle).visibility, "public");
  EXPECT_EQ(individualDraft().visibility, "private");

  const OrganizationPriceDraft variant = variantDraft();
  EXPECT_EQ(variant.kind, "preset_variant");
  EXPECT_EQ(variant.keys, (std::vector<std::string>{"customers", "devices"}));
  EXPECT_EQ(variant.baseChargePolicy, "incremental_same_currency");
  // Found by matching the draft's preset version against presetBasePrices in the administration
  // data.
  EXPECT_EQ(variant.presetBasePriceVersionId, "base-1");
  EXPECT_EQ(variant.limits["maxUsers"], Json(10));
  EXPECT_EQ(variant.limitModes.at("maxEmployees"), "unlimited");
  EXPECT_EQ(variant.fields.text("name_de"), "Serwis Pro");

  OrganizationPriceInputs chosen = inputs();  // the operator chooses the kind: no defaults yet
  const OrganizationPriceDraft open = OrganizationPriceDraft::open(chosen);
  EXPECT_FALSE(open.kind.has_value());
  EXPECT_FALSE(open.billingModel.has_value());
  EXPECT_TRUE(open.modes.empty());
}

TEST(OrganizationPriceDraft, TheSaveChecksRunInOrder) {
  struct Row {
    const char* name;
    // A factory instead of a finished draft, so each row builds its own draft inside the loop and
    // no change leaks into another row.
    std::function<OrganizationPriceDraft()> draft;
    const char* refusal;
  };
  const auto with = [](OrganizationPriceDraft (*make)(),
                       std::function<void(OrganizationPriceDraft&)> change) {
    // Captured by value because the returned lambda outlives this call; references to the two
    // parameters would dangle.
    return [make, change] {
      OrganizationPriceDraft draft = make();
      change(draft);
      return draft;
    };
  };
  // Zero is judged by kind: a variant's amount is a surcharge on the base, so 0 saves, while
  // add-ons and individual offers refuse it under different keys. The blank Polish name is refused
  // because the inputs' language is "pl".
  const std::vector<Row> rows{
      {"a variant's surcharge of 0", with(variantDraft, [](auto& d) { setPrice(d, "0"); }), ""},
      {"an add-on at 0", with(moduleDraft, [](auto& d) { setPrice(d, "0"); }),
       "organizationFreePriceUnavailable/amount"},
      {"an add-on amount that does not parse", with(moduleDraft, [](auto& d) { setPrice(d, "x"); }),
       "priceAmountInvalid/amount"},
      {"an individual offer at 0", with(individualDraft, [](auto& d) { setPrice(d, "0"); }),
       "priceAmountInvalid/amount"},
      {"an individual offer", with(individualDraft, [](auto& d) { setPrice(d, "100"); }), ""},
      {"rate 100.01", with(moduleDraft, [](auto& d) { setPrice(d, "10", "100.01"); }),
       "priceRateInvalid/taxRate"},
      {"rate 1000", with(moduleDraft, [](auto& d) { setPrice(d, "10", "1000"); }),
       "priceRateRequired/taxRate"},
      {"no UI-language name", with(moduleDraft, [](auto& d) { d.fields.set("name_pl", " "); }),
       "required/names"},
      {"no period count", with(moduleDraft, [](auto& d) { d.fields.set("periodCount", "1.5"); }),
       "required/periodCount"},
      {"no modules", with(moduleDraft, [](auto& d) { d.keys.clear(); }), "required/modules"},
      {"no environment", with(moduleDraft, [](auto& d) { d.modes.clear(); }), "required/environments"},
      {"a private price without a target", with(moduleDraft, [](auto& d) { d.visibility = "private"; }),
       "required/targetOrganization"},
      {"a private price for an unknown organization",
       with(moduleDraft,
            [](auto& d) {
              d.visibility = "private";
              // Set, but absent from the organizations map. This gives a plain state error, unlike
              // a missing target, which is reported on its field.
              d.targetOrganizationId = "org-9";
            }),
       "plain"},
      {"a variant without its base",
       with(variantDraft,
            [](auto& d) {
              // A valid amount here and in the rows below keeps the price itself from being the
              // cause of the refusal.
              setPrice(d, "10");
              d.presetBasePriceVersionId.reset();
            }),
       "presetBasePriceMissing/presetBasePrice"},
      {"a new individual offer without its configuration",
       with(individualDraft,
            [](auto& d) {
              setPrice(d, "10");
              d.configurationRevision.reset();
            }),
       "required/configurationSource"},
      {"an individual offer of another intake",
       with(individualDraft,
            [](auto& d) {
              setPrice(d, "10");
              // The draft was opened for i-1, and i-2 is not among the linked intakes.
              d.intakeId = "i-2";
            }),
       "individualIntakeRequired/intake"},
      {"a reason of 4 characters",
       with(variantDraft,
            [](auto& d) {
              setPrice(d, "10");
              d.limitOverride = true;
              // The surrounding spaces do not count, and letters are counted rather than bytes:
              // this is 4 characters but 7 bytes in UTF-8 once trimmed, so a byte count would
              // wrongly accept it.
              d.fields.set("overrideReason", " żółw ");
              // An override needs its own limits. They are complete and consistent here (3
              // included users within a maximum of 5), which leaves the reason as the only thing
              // to refuse.
              d.fields.set("includedUsers", "3");
              d.fields.set("maxDevices", "5");
              d.fields.set("maxCustomers", "5");
              d.fields.set("maxUsers", "5");
            }),
       "required/overrideReason"},
      {"a reason of 5 characters",
       with(variantDraft,
            [](auto& d) {
              setPrice(d, "10");
              d.limitOverride = true;
              d.fields.set("overrideReason", "żółwś");
              d.fields.set("includedUsers", "3");
              d.fields.set("maxDevices", "5");
              d.fields.set("maxCustomers", "5");
              d.fields.set("maxUsers", "5");
            }),
       ""},
      {"base only for a new period on a whole product",
       with(variantDraft,
            [](auto& d) {
              setPrice(d, "10");
              // A variant opens with "incremental_same_currency"; charging the base only for a new
              // period is refused for a whole product.
              d.baseChargePolicy = "new_period_only";
            }),
       "wholeProductChargePolicy/basePolicy"},
      {"users 5 over a maximum of 3",
       with(individualDraft,
            [](auto& d) {
              setPrice(d, "10");
              d.limitModes["maxUsers"] = "limited";
              d.fields.set("maxUsers", "3");
              // Both numbers are valid alone; the refusal comes from comparing them, so no single
              // field is named.
              d.fields.set("includedUsers", "5");
            }),
       "plain"},
      {"included users 0",
       with(individualDraft,
            [](auto& d) {
              setPrice(d, "10");
              d.fields.set("includedUsers", "0");
            }),
       "plain"},
      {"no included users",
       with(individualDraft,
            [](auto& d) {
              setPrice(d, "10");
              // Empty counts as incomplete and names the field, while the 0 in the row above is a
              // number out of range and gives a plain error.
              d.fields.set("includedUsers", "");
            }),
       "variantLimitsIncomplete/includedUsers"},
      {"an annual price on a price of its own period",
       with(variantDraft,
            [](auto& d) {
              setPrice(d, "10");
              // Annual prices go only with an add-on that inherits the plan's period. A variant
              // has its own period, so a single entry is enough for a refusal.
              d.annualPrices.emplace("PLN", PriceEntry::pln());
            }),
       "priceAnnualCurrencyMismatch/currencies"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(refusal(row.draft()), row.refusal);
  }
}

TEST(OrganizationPriceDraft, ThePayloadsOfAVariantAnAddOnAndAFreeVersion) {
  OrganizationPriceDraft variant = variantDraft();
  setPrice(variant, "12,5");
  // An emptied name does not block the save as long as the UI language has one; the payload fills
  // the gap, as the names below show.
  variant.fields.set("name_en", "");
  const Json payload = variant.payload();
  const Json& definition = payload["definition_input"];
  EXPECT_EQ(payload["family_id_input"], Json());
  EXPECT_EQ(payload["base_plan_id_input"], Json("plan-1"));
  EXPECT_EQ(payload["organization_id_input"], Json());
  EXPECT_EQ(payload["publish_input"], Json(false));
  EXPECT_EQ(definition["names"],
            Json::object({{"pl", "Serwis Pro"}, {"en", "Serwis Pro"}, {"de", "Serwis Pro"}}));
  EXPECT_EQ(definition["presetBasePriceVersionId"], Json("base-1"));
  EXPECT_EQ(definition["variantPlanRevision"], Json(4));
  EXPECT_EQ(definition["period"], Json::object({{"unit", "month"}, {"count", 1}}));
  // The comma is read as a decimal separator: "12,5" becomes 12.50, or 1250 minor units.
  EXPECT_EQ(definition["prices"][0]["priceInput"]["enteredMinor"], Json(1250));
  EXPECT_EQ(definition["limits"]["includedUsers"], Json(3));
  EXPECT_EQ(definition["currencyPolicy"], Json("global_pln_v1"));

  OrganizationPriceDraft addon = moduleDraft();
  setPrice(addon, "49");
  // Kept as a copy because payload() returns a temporary, and a reference into it could dangle. An
  // add-on takes limits and period from the active plan, so the limits key must be absent
  // altogether, not just empty.
  const Json addonDefinition = addon.payload()["definition_input"];
  EXPECT_EQ(addonDefinition["limitsPolicy"], Json("inherit_plan"));
  EXPECT_FALSE(addonDefinition.contains("limits"));
  EXPECT_EQ(addonDefinition["periodPolicy"], Json("inherit_active_plan"));
  EXPECT_EQ(addonDefinition["moduleKeys"], Json::array({"fleet"}));

  // No amount is entered: being free overrides what the draft opened with. The "test" environment
  // is dropped, "recurring" becomes "one_time", and the period is written as one month although
  // the draft inherits it.
  OrganizationPriceDraft free = moduleDraft();
  free.free = true;
  const Json freeDefinition = free.payload()["definition_input"];
  EXPECT_EQ(freeDefinition["prices"], Json::array());
  EXPECT_EQ(freeDefinition["providerModes"], Json::array());
  EXPECT_EQ(freeDefinition["billingModel"], Json("one_time"));
  EXPECT_EQ(freeDefinition["baseChargePolicy"], Json("every_purchase"));
  EXPECT_EQ(freeDefinition["period"], Json::object({{"unit", "month"}, {"count", 1}}));
  EXPECT_EQ(freeDefinition["chargeMode"], Json("free"));
}

TEST(OrganizationPriceDraft, TheVariantTotalAddsTheScaledBase) {
  // Returns the gross total in minor units, or -1 when there is none, a value no expected sum can
  // equal. The period is changed after open, so the base has to be scaled when the total is asked
  // for.
  const auto total = [](const char* unit, const char* count, bool annualBase) {
    OrganizationPriceInputs in = inputs();
    in.initialPresetVersionId = "pv-1";
    in.initialBasePlanId = "plan-1";
    if (annualBase) {
      // The builder replaces only the base price list and keeps the other administration keys. The
      // new entry adds an annual price of 123000, less than twelve months at 12300 (147600), so
      // the two ways of reaching a year give different totals.
      in.administration =
          kit::JsonObjectBuilder(in.administration)
              .set("presetBasePrices", Json::array({Json::object({{"presetVersionId", "pv-1"},
                                                                  {"versionId", "base-1"},
                                                                  {"price", monthlyBase(12300)},
                                                                  {"annualPrice", monthlyBase(123000)}})}))
              .build();
    }
    OrganizationPriceDraft draft = OrganizationPriceDraft::open(in);
    draft.periodUnit = unit;
    draft.fields.set("periodCount", count);
    setPrice(draft, "1");
    const std::optional<PricePreview> sum = draft.presetTotal();
    return sum ? *sum->gross.minorInt64() : -1;
  };
  // Without an annual price a year costs twelve monthly bases, 147600 + 100 = 147700; with one,
  // that price is used as it is, 123100. Three months give 37000, and a count that does not parse
  // is taken as one period, 12400.
  EXPECT_EQ(total("year", "1", false), 12 * 12300 + 100);
  EXPECT_EQ(total("year", "1", true), 123000 + 100);
  EXPECT_EQ(total("month", "3", false), 3 * 12300 + 100);
  EXPECT_EQ(total("month", "x", false), 12300 + 100);
}

TEST(OrganizationPriceDraft, AnExistingVersionOpensAsStored) {
  // The stored definition wins over the new-price defaults: the kind and free state come from it,
  // and the family keeps its code instead of getting a generated one.
  OrganizationPriceInputs in = inputs();
  in.family = Json::object(
      {{"id", "f-1"},
       {"code", "organization_old"},
       {"revision", 3},
       {"versions", Json::array({Json::object(
                        {{"id", "v-2"},
                         {"definition", Json::object({{"kind", "bundle"},
                                                      {"chargeMode", "free"},
                                                      {"moduleKeys", Json::array({"fleet", "quotes"})},
                                                      {"limits", Json::object({{"maxUsers", 4}})},
                                                      {"visibility", "public"}})}})})}});
  OrganizationPriceDraft draft = OrganizationPriceDraft::open(in);
  EXPECT_TRUE(draft.free);
  // The stored definition has no period policy, so the period is not inherited, unlike in a new
  // module price.
  EXPECT_FALSE(draft.inheritPeriod);
  EXPECT_EQ(draft.familyCode, "organization_old");
  EXPECT_EQ(draft.limitModes.at("maxEmployees"), "unlimited");  // no stored employee limit
  // A free version stores no prices, yet the draft still holds one PLN row, ready for an amount if
  // the price stops being free.
  ASSERT_EQ(draft.prices.size(), 1u);
  EXPECT_EQ(draft.prices.front().currency, "PLN");
  // Taken before the change, since the editor's comparison rests on it: switching free alone must
  // already give a different snapshot.
  const std::string before = draftSnapshot(draft.draftState());
  draft.free = false;
  EXPECT_NE(draftSnapshot(draft.draftState()), before);
}

}  // namespace
}  // namespace talvaris::platform_pricing
