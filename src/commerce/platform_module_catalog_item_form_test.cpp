// The catalogue item form value: its transitions as a table, the order of validate's rules, the catalogue
// values it sends, and the row of every kind of failed save.
#include "src/commerce/platform_module_catalog_item_form.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "src/commerce/platform_module_catalog_save_errors.h"
#include "src/commerce/platform_module_catalog_write_policy.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/core/write_failure.h"

namespace talvaris::catalog_item_form_test {
namespace {

using kit::Json;
using Value = PlatformModuleCatalogItemFormValue;
using Strings = std::vector<std::string>;
using Ids = std::vector<OrganizationId>;

OrganizationId org(std::string_view text) {
  return OrganizationId::require(text);
}

// Builds a technically ready "calendar" whose defaults pass validate. Visibility, lifecycle and
// type can be varied while origin o-1 and targets o-2 and o-3 stay the same.
Value ready(std::string visibility = "selected_organizations", std::string lifecycle = "beta",
            std::string type = "standard") {
  // The two flags are isPreset false and isTechnicallyReady true. isNew stays false, so the key
  // set {"devices"} matters only to cases that use that key.
  Value v = Value::fromTechnical("calendar", "Kalendarz", std::move(type), {"devices"}, false, true);
  // The fields are set directly because the apply methods would clear or bend them:
  // ready("public") keeps its origin and targets, a state applyVisibility("public") never leaves
  // behind.
  v.visibility = std::move(visibility);
  v.lifecycleStatus = std::move(lifecycle);
  v.originServiceCompanyId = org("o-1");
  v.targetOrganizationIds = {org("o-2"), org("o-3")};
  return v;
}

// Holds what a transition may touch, as plain texts, so an expected row can be written as a
// literal. An origin of nullopt means none is set.
struct Shape {
  std::string lifecycle, visibility, type;
  bool free;
  std::optional<std::string> origin;
  Strings targets;
};

// Compares the raw fields and not the effective ones, so an origin that is merely hidden by public
// still counts as present. EXPECT rather than ASSERT lets one run show every field that differs.
void expectShape(const Value& v, const Shape& s) {
  EXPECT_EQ(v.lifecycleStatus, s.lifecycle);
  EXPECT_EQ(v.visibility, s.visibility);
  EXPECT_EQ(v.moduleType, s.type);
  EXPECT_EQ(v.isFree, s.free);
  EXPECT_EQ(
      v.originServiceCompanyId ? std::optional<std::string>(v.originServiceCompanyId->value()) : std::nullopt,
      s.origin);
  Strings targets;
  for (const OrganizationId& id : v.targetOrganizationIds) targets.push_back(id.value());
  // Vector equality includes the order, which the toggle cases depend on.
  EXPECT_EQ(targets, s.targets);
}

TEST(PlatformModuleCatalogItemForm, Transitions) {
  using A = PlatformModuleAvailability;
  Value notReady = ready();
  notReady.isTechnicallyReady = false;
  // ready() starts at beta, so the lifecycle is put back to planned. A refused "active" must then
  // leave planned behind, which could not be mistaken for an offer status.
  notReady.lifecycleStatus = "planned";
  // Planned is a draft and custom is a type of its own; these two values cover the two separate
  // reasons canBePublic says no.
  Value planned = ready("selected_organizations", "planned");
  Value custom = ready("selected_organizations", "beta", "custom");
  // The list that a transition must leave alone. Rows that clear or toggle targets spell out their
  // own.
  const Strings targets = {"o-2", "o-3"};
  struct Case {
    const char* name;
    Value result;
    Shape expected;
  };
  // The transitions run while this array is built, before the loop sets a trace, so an exception
  // in one row would end the test without naming the row.
  const Case cases[] = {
      {"active refused while not technically ready",
       notReady.applyLifecycle("active"),
       {"planned", "selected_organizations", "standard", false, "o-1", targets}},
      {"internal allowed while not ready",
       notReady.applyLifecycle("internal"),
       {"internal", "selected_organizations", "standard", false, "o-1", targets}},
      {"planned turns public into selected",
       ready("public").applyLifecycle("planned"),
       {"planned", "selected_organizations", "standard", false, "o-1", targets}},
      {"active keeps public",
       ready("public").applyLifecycle("active"),
       {"active", "public", "standard", false, "o-1", targets}},
      {"custom turns public into selected",
       ready("public").applyModuleType("custom"),
       {"beta", "selected_organizations", "custom", false, "o-1", targets}},
      {"integration keeps public",
       ready("public").applyModuleType("integration"),
       {"beta", "public", "integration", false, "o-1", targets}},
      {"public refused for custom keeps origin and targets",
       custom.applyVisibility("public"),
       {"beta", "selected_organizations", "custom", false, "o-1", targets}},
      {"public refused for a draft",
       planned.applyVisibility("public"),
       {"planned", "selected_organizations", "standard", false, "o-1", targets}},
      {"public empties targets and origin",
       ready().applyVisibility("public"),
       {"beta", "public", "standard", false, std::nullopt, {}}},
      {"origin only empties the targets",
       ready().applyVisibility("origin_only"),
       {"beta", "origin_only", "standard", false, "o-1", {}}},
      {"selected keeps both",
       ready("origin_only").applyVisibility("selected_organizations"),
       {"beta", "selected_organizations", "standard", false, "o-1", targets}},
      {"an unknown visibility changes nothing",
       ready().applyVisibility("everyone"),
       {"beta", "selected_organizations", "standard", false, "o-1", targets}},
      {"public free",
       ready().applyAvailability(A::publicFree),
       {"beta", "public", "standard", true, std::nullopt, {}}},
      {"public paid",
       ready().copyWith({.isFree = true}).applyAvailability(A::publicPaid),
       {"beta", "public", "standard", false, std::nullopt, {}}},
      {"public paid refused for a draft leaves the free flag",
       planned.copyWith({.isFree = true}).applyAvailability(A::publicPaid),
       {"planned", "selected_organizations", "standard", true, "o-1", targets}},
      {"origin only availability",
       ready().applyAvailability(A::originOnly),
       {"beta", "origin_only", "standard", false, "o-1", {}}},
      {"a new target stands last",
       ready().toggleTarget(org("o-9")),
       {"beta", "selected_organizations", "standard", false, "o-1", {"o-2", "o-3", "o-9"}}},
      {"a present target is removed",
       ready().toggleTarget(org("o-2")),
       {"beta", "selected_organizations", "standard", false, "o-1", {"o-3"}}},
      {"twice: the set again, the id last",
       ready().toggleTarget(org("o-2")).toggleTarget(org("o-2")),
       {"beta", "selected_organizations", "standard", false, "o-1", {"o-3", "o-2"}}},
      {"targets only while selected",
       ready("origin_only").copyWith({.targetOrganizationIds = Ids{}}).toggleTarget(org("o-2")),
       {"beta", "origin_only", "standard", false, "o-1", {}}},
      {"clearOrigin wins over a given origin",
       ready().copyWith({.originServiceCompanyId = org("o-5"), .clearOrigin = true}),
       {"beta", "selected_organizations", "standard", false, std::nullopt, targets}},
  };
  for (const Case& c : cases) {
    // Names the row in each failure, since expectShape reports the same few lines for all of them.
    SCOPED_TRACE(c.name);
    expectShape(c.result, c.expected);
  }
}

TEST(PlatformModuleCatalogItemForm, ValidateReportsTheFirstProblem) {
  // Active without readiness is assembled by hand, because applyLifecycle would refuse to produce
  // it.
  Value notReady = ready("selected_organizations", "active");
  notReady.isTechnicallyReady = false;
  // This value also carries targets, which public does not allow, so its row shows that the custom
  // rule is reported ahead of the target rule. The public draft below does the same for the draft
  // rule.
  Value publicCustom = ready("public", "beta", "custom");
  Value publicDraft = ready("public", "internal");
  // Custom and origin_only each require an origin, so this value shows which of the two sentences
  // is chosen.
  Value originOnlyCustom = ready("origin_only", "beta", "custom");
  originOnlyCustom.originServiceCompanyId = OrganizationId::from("  ");  // a blank choice is no origin
  // With the targets gone, the missing origin is the only thing wrong with this value.
  originOnlyCustom.targetOrganizationIds.clear();
  // Targets are allowed while selected, so once the origin is reset only the custom rule can fail.
  Value selectedCustom = ready("selected_organizations", "beta", "custom");
  selectedCustom.originServiceCompanyId.reset();
  // Standard, beta and ready, with public needing no origin: every earlier rule passes and only
  // the leftover targets o-2 and o-3 are reported.
  Value publicWithTargets = ready("public");
  struct Case {
    const char* name;
    Value value;
    std::optional<std::string> problem;
  };
  // Rows follow the order of the checks in validate. In the duplicate row " devices " is trimmed,
  // found in the set and refused because the value is new; ready() may use the same key, since its
  // isNew is false.
  const Case cases[] = {
      {"a blank value: the key first", Value::blank({"devices"}),
       "Klucz katalogu musi składać się z małych liter, cyfr i znaku _."},
      {"a key with capitals", ready().copyWith({.moduleKey = "Kalendarz"}),
       "Klucz katalogu musi składać się z małych liter, cyfr i znaku _."},
      {"a new value's key already defined",
       Value::blank({"devices"}).copyWith({.moduleKey = " devices ", .name = "X"}),
       "Definicja handlowa dla tego klucza już istnieje."},
      {"an existing value may keep its key", ready().copyWith({.moduleKey = "devices"}), std::nullopt},
      {"no name", ready().copyWith({.name = "  "}), "Nazwa wpisu katalogu jest wymagana."},
      {"an offer without readiness", notReady,
       "Cykl beta i aktywny wymaga kompletnej implementacji w aplikacji i aktywnego zgodnego lustra "
       "serwerowego."},
      {"public custom", publicCustom, "Moduł indywidualny nie może być publiczny."},
      {"public draft", publicDraft, "Szkic planowany lub wewnętrzny nie może być publiczny."},
      {"custom origin only without origin: the origin-only sentence", originOnlyCustom,
       "Tryb tylko dla organizacji źródłowej wymaga wskazania organizacji."},
      {"custom without origin", selectedCustom, "Moduł indywidualny wymaga organizacji źródłowej."},
      {"targets outside selected", publicWithTargets,
       "Ten tryb dystrybucji nie może mieć listy organizacji docelowych."},
      {"a valid value", ready(), std::nullopt},
  };
  // Turns the key into its Polish sentence, so a row also fails when the key has a different text.
  // None stays none, which lets a valid value be compared with nullopt.
  const auto polish = [](const std::optional<std::string>& key) {
    return key ? std::optional<std::string>(CommerceTexts("pl").text(*key)) : std::nullopt;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(polish(c.value.validate()), c.problem);
  }
}

TEST(PlatformModuleCatalogItemForm, CatalogueValuesAreWhatTheRepositoryReads) {
  // The input is untidy on purpose: padded key and name, a description of blanks only, a padded
  // lower-case currency, and an origin on a public entry. Each of these must come out changed.
  PlatformModuleCatalogItemExisting existing{.id = CatalogModuleId::require("cat-1"),
                                             .moduleKey = " rentals ",
                                             .name = " Wynajem ",
                                             .description = "   ",
                                             .moduleType = "standard",
                                             .lifecycleStatus = "active",
                                             .visibility = "public",
                                             .commercialModel = "subscription",
                                             .reusePolicy = "multi_organization",
                                             .originServiceCompanyId = org("o-1"),
                                             .generalPrice = kit::Decimal::parse("99.5"),
                                             .implementationCost = kit::Decimal::parse("0.1"),
                                             .currency = " pln ",
                                             .billingPeriod = "monthly",
                                             .isFree = false,
                                             .displayOrder = 3};
  // Public with target o-2 would not pass validate, but toCatalogValues does not ask it, so the
  // conversion can be tested with leftovers still in place.
  const Value edited = Value::fromExisting(existing, {org("o-2")}, {"rentals"}, false, true);
  // The comparison is on the compact text, so the order of the keys and the spelling of the
  // numbers count: 99.5 and 0.1 must appear as bare numbers, and the origin o-1 as null.
  EXPECT_EQ(
      kit::json::compact(edited.toCatalogValues()),
      R"({"id":"cat-1","module_key":"rentals","name":"Wynajem","description":null,"module_type":"standard",)"
      R"("lifecycle_status":"active","visibility":"public","commercial_model":"subscription",)"
      R"("reuse_policy":"multi_organization","origin_service_company_id":null,"general_price":99.5,)"
      R"("implementation_cost":0.1,"currency":"PLN","billing_period":"monthly","is_free":false,)"
      R"("display_order":3})");
  // The field still holds o-2; the public visibility alone makes the effective list empty.
  EXPECT_TRUE(edited.effectiveTargetOrganizationIds().empty());
  // A new value leaves out the id; the draft reads the digits back exactly.
  const Value fresh = Value::blank({}).copyWith({.moduleKey = "calendar", .name = "Kalendarz"});
  const Json values = fresh.toCatalogValues();
  // The key must be missing altogether, not null as an empty description is.
  EXPECT_FALSE(values.contains("id"));
  // Feeds the same JSON to its consumer. 0.1 has no exact binary form, so it is a value that a
  // detour through floating point could alter.
  const PlatformModuleCatalogWriteDraft draft =
      PlatformModuleCatalogWriteDraft::fromCatalogValues(edited.toCatalogValues(), {});
  EXPECT_EQ(draft.generalPrice, kit::Decimal::parse("99.5"));
  EXPECT_EQ(draft.implementationCost, kit::Decimal::parse("0.1"));
}

// Each error passes through platformModuleCatalogSaveErrorKey and then the Polish texts, so a row
// fails if either the key or its sentence is wrong.
TEST(PlatformModuleCatalogItemForm, EverySaveFailureHasItsSentence) {
  // Status and code are the same for every message, because only the message text decides the key
  // of a backend error.
  auto backend = [](const std::string& message) {
    return std::make_exception_ptr(kit::backend::BackendError(400, "P0001", message));
  };
  const auto polish = [](std::string_view key) { return std::string(CommerceTexts("pl").text(key)); };
  // Looked up through the constant, so rewording the fallback sentence does not break the rows
  // that expect it.
  const std::string fallback = polish(kPlatformModuleCatalogSaveFallbackKey);
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::string sentence;
  };
  // A vector, because the loop below adds a row for each refusal. Letter case matters to the
  // rules: "zły preset" is recognised while "Preset" alone gets the fallback. The last two rows
  // carry a known sentence in other error types and must still get the fallback, since only
  // backend messages are searched.
  std::vector<Case> cases = {
      {"the policy's refusal",
       std::make_exception_ptr(PlatformModuleCatalogWriteValidationException("catalogEntryNameRequired")),
       "Nazwa wpisu katalogu jest wymagana."},
      {"the repository's missing entry",
       std::make_exception_ptr(WriteFailure(WriteOutcome::conflict, "catalogEntryDoesNotExist")),
       "Wpis katalogu nie istnieje."},
      {"a refusal without a key", std::make_exception_ptr(WriteFailure(WriteOutcome::denied)), fallback},
      {"a refusal inside a longer message",
       backend("ERROR: Tryb public nie może mieć listy targetów. (P0001)"),
       "Tryb public nie może mieć listy targetów."},
      {"beta/active", backend("cykl beta/active zablokowany"),
       "Nie można ustawić cyklu beta lub aktywnego bez wdrożonej implementacji."},
      {"withdrawn", backend("implementacja wycofana"),
       "Implementacja techniczna została wycofana i nie może być ofertą."},
      {"type", backend("Typ handlowy inny"), "Typ handlowy nie zgadza się z typem technicznym."},
      {"the service preset", backend("Preset service_cmms zmieniony"),
       "Preset handlowy musi pozostać prawidłowym presetem typu standard."},
      {"a preset", backend("zły preset"),
       "Preset handlowy musi pozostać prawidłowym presetem typu standard."},
      {"Preset alone with a capital", backend("Preset"), fallback},
      {"an organization", backend("brak organizacji"),
       "Organizacja źródłowa lub docelowa jest nieprawidłowa."},
      {"an Organization", backend("Organizacja zła"),
       "Organizacja źródłowa lub docelowa jest nieprawidłowa."},
      {"the word target alone", backend("bad target list"),
       "Lista organizacji docelowych jest nieprawidłowa."},
      {"nothing known", backend("connection reset"), fallback},
      {"another error kind", std::make_exception_ptr(kit::FormatError("Wpis katalogu nie istnieje.")),
       fallback},
      {"a guard's state error", std::make_exception_ptr(kit::StateError("Wpis katalogu nie istnieje.")),
       fallback},
  };
  // Each refusal text must come back as its own Polish sentence, so the refusal table and the
  // Polish texts have to change together. It also catches a text that contains an earlier row's
  // text, because the first match would then give the wrong key.
  for (const PlatformModuleCatalogSaveRefusal& refusal : kPlatformModuleCatalogSaveRefusals) {
    cases.push_back({"a refusal text", backend(std::string(refusal.text)), std::string(refusal.text)});
  }
  for (const Case& c : cases) {
    // The rows added by the loop share one name, so the sentence is what tells them apart in a
    // failure.
    SCOPED_TRACE(c.name + std::string(": ") + c.sentence);
    EXPECT_EQ(polish(platformModuleCatalogSaveErrorKey(c.error)), c.sentence);
  }
  // The screens show the key's row in the user's language.
  const std::exception_ptr missing = backend("Wpis katalogu nie istnieje.");
  // The backend's text is Polish whatever the user's language; it only serves to find the key, and
  // the key then gives the English or German sentence.
  EXPECT_EQ(CommerceTexts("en").text(platformModuleCatalogSaveErrorKey(missing)),
            "The catalog entry does not exist.");
  EXPECT_EQ(CommerceTexts("de").text(platformModuleCatalogSaveErrorKey(missing)),
            "Der Katalogeintrag existiert nicht.");
}

}  // namespace
}  // namespace talvaris::catalog_item_form_test
