// The catalogue's rules as tables: browse access per context, distribution per mode, availability per
// definition and technical status, the row mapper's visibility and order, and the offer filter.
#include "src/commerce/talvaris_catalog_rules.h"

#include <gtest/gtest.h>

#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"

namespace talvaris::catalog_rules_test {
namespace {

using kit::Json;
using Denial = TalvarisCatalogAccessDenialReason;
using State = TalvarisCatalogAvailabilityState;
using Reason = TalvarisCatalogAvailabilityReason;
using Status = ModuleCatalogTechnicalStatus;

// Runs the catalogue rules on values built in memory, mostly as tables of named cases walked by
// one loop, with SCOPED_TRACE putting the case name in a failure message. The small builders here
// make memberships, contexts, definitions and JSON rows that are valid by default, so a case
// states just what differs. Nearly all cases ask on behalf of organization o1, and other ids such
// as o2 stand for somebody else's organization. Later tests build on earlier ones: distribution
// feeds visibility and availability, and the offer filter needs both. The tests share no mutable
// state, so their order does not matter.
OrganizationMembership membership(const std::string& organization, const std::string& role,
                                  bool active = true) {
  // value() throws when the role text does not parse, so a mistyped role stops the test here.
  // "member" therefore has to parse, and the unknownRole expected for it below comes from the
  // access rules, not from this helper.
  return {OrganizationId::require(organization), membershipRoleFromWire(role).value(), active, std::nullopt};
}

// The active organization is given apart from the memberships and is not checked against them
// here, so a case can build a context that is active nowhere, or active in one organization while
// being asked about another.
PlatformContext contextOf(std::vector<OrganizationMembership> memberships, std::optional<std::string> active,
                          bool operatorRole = false) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  // The operator role is a system role key on the identity, not a membership. A context can thus
  // be an operator with no membership at all, which has its own denial reason.
  if (operatorRole) identity.systemRoleKeys.insert("platform_owner");
  std::optional<OrganizationId> activeId;
  if (active) activeId = OrganizationId::require(*active);
  return PlatformContext(identity, std::move(memberships), activeId);
}

// Several rules can fit one case, and the expected reason shows which one comes first. With only a
// membership of o2, o2 active and o1 asked for, both organizationMismatch and missingMembership
// would fit, and organizationMismatch is expected. With no active organization there is no
// mismatch, so the same memberships give missingMembership.
TEST(CatalogBrowseAccess, DecidesByTheFirstRuleThatApplies) {
  struct Case {
    const char* name;
    std::optional<PlatformContext> context;
    std::optional<std::string> organizationId;
    std::optional<Denial> denial;  // none: allowed
    std::optional<std::string> decisionOrganization;
  };
  // The two operator cases differ in the membership alone: without one the operator is denied, and
  // as an active owner of o1 the operator is allowed like any owner. An owner of o1 with no active
  // organization gets inactiveMembership although the membership itself is flagged active.
  const Case cases[] = {
      {"no context", std::nullopt, "o1", Denial::missingContext, std::nullopt},
      {"no organization id", contextOf({membership("o1", "owner")}, "o1"), std::nullopt,
       Denial::missingActiveOrganization, std::nullopt},
      {"an empty id", contextOf({membership("o1", "owner")}, "o1"), "", Denial::missingActiveOrganization,
       std::nullopt},
      {"a blank id", contextOf({membership("o1", "owner")}, "o1"), " \t", Denial::missingActiveOrganization,
       std::nullopt},
      {"an active owner", contextOf({membership("o1", "owner")}, "o1"), "o1", std::nullopt, "o1"},
      {"a member", contextOf({membership("o1", "member")}, "o1"), "o1", Denial::unknownRole, "o1"},
      {"a customer", contextOf({membership("o1", "customer")}, "o1"), "o1", Denial::insufficientRole, "o1"},
      {"an inactive owner", contextOf({membership("o1", "owner", false)}, "o1"), "o1",
       Denial::inactiveMembership, "o1"},
      {"another organization is active",
       contextOf({membership("o1", "owner"), membership("o2", "owner")}, "o2"), "o1",
       Denial::organizationMismatch, "o1"},
      {"a mismatch wins before a missing membership", contextOf({membership("o2", "owner")}, "o2"), "o1",
       Denial::organizationMismatch, "o1"},
      {"no active organization and no membership", contextOf({membership("o2", "owner")}, std::nullopt), "o1",
       Denial::missingMembership, "o1"},
      {"an operator without a membership", contextOf({}, std::nullopt, true), "o1",
       Denial::platformOwnerWithoutOrganizationMembership, "o1"},
      {"an owner whose active membership is elsewhere", contextOf({membership("o1", "owner")}, std::nullopt),
       "o1", Denial::inactiveMembership, "o1"},
      {"an operator who owns the organization", contextOf({membership("o1", "owner")}, "o1", true), "o1",
       std::nullopt, "o1"},
  };
  const TalvarisCatalogAccessResolver resolver;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The id enters as text: a blank one is no id.
    const std::optional<OrganizationId> id =
        c.organizationId ? OrganizationId::from(*c.organizationId) : std::nullopt;
    // The resolver takes a pointer so that null can mean no context. The address points into the
    // case table, which outlives the call.
    const TalvarisCatalogBrowseAccessDecision decision =
        resolver.resolveBrowseAccess(c.context ? &*c.context : nullptr, id);
    EXPECT_EQ(decision.denialReason, c.denial);
    // Browsing and requesting go together in these cases: both are true without a denial and both
    // are false with one.
    EXPECT_EQ(decision.canBrowse, !c.denial);
    EXPECT_EQ(decision.canRequest, !c.denial);
    // Compared as text so that no id and a wrong id both show up as a difference. With no context
    // the decision is expected to carry no id, even though o1 was passed in; the later denials
    // repeat the id they were asked about.
    EXPECT_EQ(
        decision.organizationId ? std::optional<std::string>(decision.organizationId->value()) : std::nullopt,
        c.decisionOrganization);
  }
}

// The states without an intent are listed too, so that an intent given by accident to, say,
// requiresDependencies fails the test. The error text is compared as a whole, including the
// enumerator's name.
TEST(CatalogBrowseAccess, IntentsAndTheDeniedErrorText) {
  const TalvarisCatalogAccessResolver resolver;
  const std::pair<State, std::optional<TalvarisCatalogAcquisitionIntent>> intents[] = {
      {State::active, std::nullopt},
      {State::partiallyActive, std::nullopt},
      {State::configurationError, std::nullopt},
      {State::requiresDependencies, std::nullopt},
      {State::availableFree, TalvarisCatalogAcquisitionIntent::requestFreeActivation},
      {State::availableToRequest, TalvarisCatalogAcquisitionIntent::requestAccessOrConfirmation},
      {State::quoteRequired, TalvarisCatalogAcquisitionIntent::requestQuote},
      {State::unavailable, std::nullopt},
  };
  for (const auto& [state, intent] : intents) {
    SCOPED_TRACE(static_cast<int>(state));
    EXPECT_EQ(resolver.acquisitionIntentFor(state), intent);
  }
  EXPECT_STREQ(
      TalvarisCatalogAccessDeniedException(Denial::insufficientRole, OrganizationId::require("o1")).what(),
      "TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason.insufficientRole, "
      "organizationId: o1)");
  // An absent organization id is written as the word null, not left blank.
  EXPECT_STREQ(TalvarisCatalogAccessDeniedException(Denial::missingContext, std::nullopt).what(),
               "TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason.missingContext, "
               "organizationId: null)");
}

// The flag and the origin are often set against the expected result, to show which input a mode
// ignores. Public is visible with matched false, and origin only is hidden with matched true when
// the origin is o2. Selected organizations follows the flag alone: origin o2 with a match is
// visible, origin o1 without a match is hidden.
TEST(CatalogDistribution, ResolvesEachMode) {
  using R = ModuleDistributionResolution;
  using M = ModuleDistributionMode;
  struct Case {
    const char* name;
    std::optional<M> mode;
    const char* moduleType;
    const char* origin;  // nullptr: none
    bool matched;
    R expected;
  };
  // A custom module is invalid only in combination with the public mode; with origin only and
  // origin o1 it is visible to o1. Origin only without an origin is invalid rather than hidden,
  // even when a target matched.
  const Case cases[] = {
      {"no mode", std::nullopt, "standard", nullptr, true, R::hidden},
      {"public", M::publicCatalog, "standard", nullptr, false, R::visible},
      {"public custom", M::publicCatalog, "custom", nullptr, true, R::invalidConfiguration},
      {"public integration", M::publicCatalog, "integration", nullptr, false, R::visible},
      {"origin only without origin", M::originOnly, "standard", nullptr, true, R::invalidConfiguration},
      {"origin only at its origin", M::originOnly, "custom", "o1", false, R::visible},
      {"origin only elsewhere", M::originOnly, "standard", "o2", true, R::hidden},
      {"selected and matched", M::selectedOrganizations, "standard", "o2", true, R::visible},
      {"selected, not matched", M::selectedOrganizations, "standard", "o1", false, R::hidden},
  };
  const ModuleDistributionPolicy policy;
  const OrganizationId organization = OrganizationId::require("o1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The input holds references to both ids, so they are named locals that live longer than the
    // input built from them.
    const std::optional<OrganizationId> origin =
        c.origin ? std::optional(OrganizationId::require(c.origin)) : std::nullopt;
    const ModuleDistributionInput input{.distributionTargetMatched = c.matched,
                                        .mode = c.mode,
                                        .moduleType = c.moduleType,
                                        .organizationId = organization,
                                        .originServiceCompanyId = origin};
    EXPECT_EQ(policy.resolve(input), c.expected);
    // isVisible folds hidden and invalidConfiguration into false. A caller that must tell a wrong
    // setup from a module not offered has to use resolve.
    EXPECT_EQ(policy.isVisible(input), c.expected == R::visible);
  }
}

// Sets what a visible definition needs and leaves the other fields at their defaults. The cases
// below lean on those defaults: a definition changed only to "beta" is expected to yield
// includedRequiresConfirmation, so the default commercial model has to count as included and the
// default must not be free.
CommercialModuleDefinition definition(const std::string& key) {
  CommercialModuleDefinition d{.id = CatalogModuleId::require("id-" + key)};
  d.moduleKey = key;
  d.name = key;
  d.lifecycleStatus = "active";
  d.visibility = "public";
  return d;
}

// Takes the definition by value and changes that copy, so one base can serve every case without
// one case leaking into the next. The callable must take its argument by reference, or its change
// is lost.
template <class F>
CommercialModuleDefinition with(CommercialModuleDefinition d, F change) {
  change(d);
  return d;
}

// Checks two answers that are decided separately. An unknown module type or commercial model is
// still visible to the organization but has the state unavailable, while an enabled module without
// a definition is active. Neither answer can be derived from the other.
TEST(CatalogAvailability, EveryCommercialRowAndTechnicalStatus) {
  struct Case {
    const char* name;
    Status status;
    std::optional<CommercialModuleDefinition> definition;
    bool visible;  // for the organization
    TalvarisCatalogAvailabilityDecision expected;
  };
  const auto base = definition("calendar");
  // The result is dereferenced unchecked, so this literal has to stay a valid ISO 8601 time.
  const kit::DateTime archivedAt = *kit::tryParseIso8601("2026-01-01T00:00:00Z");
  // The commercial rows use notEnabledReady because the other technical statuses settle the state
  // themselves: an enabled module stays active even with the model "barter", which makes a module
  // that is not enabled unavailable. A missing dependency is a configuration error when the module
  // is already enabled, but a requirement still to be met when it is not.
  const Case cases[] = {
      {"no definition",
       Status::notEnabledReady,
       std::nullopt,
       false,
       {State::unavailable, Reason::missingCommercialDefinition}},
      {"archived at a time",
       Status::notEnabledReady,
       with(base, [&](auto& d) { d.archivedAt = archivedAt; }),
       false,
       {State::unavailable, Reason::archived}},
      {"archived lifecycle",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.lifecycleStatus = "archived"; }),
       false,
       {State::unavailable, Reason::archived}},
      {"planned",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.lifecycleStatus = "planned"; }),
       false,
       {State::unavailable, Reason::unsupportedLifecycle}},
      {"internal",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.lifecycleStatus = "internal"; }),
       false,
       {State::unavailable, Reason::unsupportedLifecycle}},
      {"an unknown module type",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.moduleType = "plugin"; }),
       true,
       {State::unavailable, Reason::unsupportedModuleType}},
      {"public custom",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.moduleType = "custom"; }),
       false,
       {State::configurationError, Reason::invalidDistributionConfiguration}},
      {"origin only without origin",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.visibility = "origin_only"; }),
       false,
       {State::configurationError, Reason::invalidDistributionConfiguration}},
      {"selected, not a target",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.visibility = "selected_organizations"; }),
       false,
       {State::unavailable, Reason::organizationScopeMismatch}},
      {"an unknown visibility",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.visibility = "everyone"; }),
       false,
       {State::unavailable, Reason::organizationScopeMismatch}},
      {"free",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.isFree = true; }),
       true,
       {State::availableFree, std::nullopt}},
      {"free custom quote",
       Status::notEnabledReady,
       with(base,
            [](auto& d) {
              // Both rules fit here and free wins: the state is availableFree, not the
              // quoteRequired that "custom_quote" gives alone.
              d.isFree = true;
              d.commercialModel = "custom_quote";
            }),
       true,
       {State::availableFree, std::nullopt}},
      {"beta as active, included",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.lifecycleStatus = "beta"; }),
       true,
       {State::availableToRequest, Reason::includedRequiresConfirmation}},
      {"custom quote",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.commercialModel = "custom_quote"; }),
       true,
       {State::quoteRequired, std::nullopt}},
      {"subscription",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.commercialModel = "subscription"; }),
       true,
       {State::availableToRequest, std::nullopt}},
      {"one time",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.commercialModel = "one_time"; }),
       true,
       {State::availableToRequest, std::nullopt}},
      {"subscription plus implementation",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.commercialModel = "subscription_plus_implementation"; }),
       true,
       {State::availableToRequest, std::nullopt}},
      {"an unknown model",
       Status::notEnabledReady,
       with(base, [](auto& d) { d.commercialModel = "barter"; }),
       true,
       {State::unavailable, Reason::unsupportedCommercialModel}},
      {"enabled with an unknown model",
       Status::enabled,
       with(base, [](auto& d) { d.commercialModel = "barter"; }),
       true,
       {State::active, std::nullopt}},
      {"enabled without a definition", Status::enabled, std::nullopt, false, {State::active, std::nullopt}},
      {"enabled, a dependency missing",
       Status::enabledMissingDependencies,
       base,
       true,
       {State::configurationError, Reason::enabledWithMissingDependencies}},
      {"not enabled, a dependency missing",
       Status::notEnabledMissingDependencies,
       base,
       true,
       {State::requiresDependencies, Reason::missingRequiredModules}},
  };
  const TalvarisCatalogAvailabilityResolver resolver;
  const OrganizationVisibleCommercialCatalogMapper mapper;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TalvarisModuleCatalogItem item{{ModuleKey("calendar"), "calendar", c.status}, c.definition};
    EXPECT_EQ(resolver.resolveModule(item, OrganizationId::require("o1")), c.expected);
    // The mapper takes a definition, not an optional, so a case without one is checked for its
    // state alone and its visible value is not read.
    if (c.definition)
      EXPECT_EQ(mapper.isVisibleForOrganization(*c.definition, OrganizationId::require("o1")), c.visible);
  }
}

// The extra members are set after the defaults and replace those with the same key, so a row can
// override "visibility" or "lifecycle_status" as well as add "archived_at".
Json row(const std::string& key, int order, Json extra = Json::object()) {
  kit::JsonObjectBuilder r(Json{{"id", "id-" + key},
                                {"module_key", key},
                                {"name", key},
                                {"display_order", order},
                                {"lifecycle_status", "active"},
                                {"visibility", "public"}});
  for (const kit::JsonMember& member : extra.members()) r.set(member.key, member.value);
  return r.build();
}

TEST(CatalogMapper, DropsInvisibleRowsAndSortsByOrderThenKey) {
  // The rows to be dropped mostly have order 0, so one that slipped through would lead the result.
  // "costs" stands before "calendar" with the same order 1, so only the tie rule by key puts
  // "calendar" first. The origin " o1 " matches after trimming, a blank origin counts as none, and
  // an "archived_at" that is not a time does not archive "devices".
  const std::vector<Json> rows = {
      row("projects", 2),
      row("costs", 1),
      row("calendar", 1),
      row("rentals", 0, Json{{"archived_at", "2026-01-01T00:00:00Z"}}),
      row("finance", 0, Json{{"lifecycle_status", "planned"}}),
      row("customer_cases", 0, Json{{"visibility", "origin_only"}, {"origin_service_company_id", "o2"}}),
      row("inventory", 3, Json{{"visibility", "origin_only"}, {"origin_service_company_id", " o1 "}}),
      row("work_orders", 0, Json{{"visibility", "origin_only"}, {"origin_service_company_id", "  "}}),
      row("resources", 5,
          Json{{"visibility", "selected_organizations"}, {"distribution_target_matched", true}}),
      row("technicians", 0, Json{{"visibility", "selected_organizations"}}),
      row("custom_reports", 0, Json{{"module_type", "custom"}}),
      row("devices", 4, Json{{"lifecycle_status", "beta"}, {"archived_at", "not a time"}}),
  };
  std::vector<std::string> keys;
  for (const CommercialModuleDefinition& d :
       OrganizationVisibleCommercialCatalogMapper{}.mapRows(rows, OrganizationId::require("o1")))
    keys.push_back(d.moduleKey);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"calendar", "costs", "projects", "inventory", "devices", "resources"}));
}

// The first row is valid and the second lacks "module_key". The call throws instead of returning
// the one good row, so a caller gets the whole list or nothing.
TEST(CatalogMapper, ARowTheReaderRefusesFailsTheWholeCall) {
  EXPECT_THROW(
      OrganizationVisibleCommercialCatalogMapper{}.mapRows(
          {row("calendar", 1), Json{{"id", "x"}, {"name", "no key"}}}, OrganizationId::require("o1")),
      kit::FormatError);
}

TEST(CatalogOffer, KeepsTheModuleOrderAndDropsUnavailableOrInvisible) {
  auto item = [](const char* key, Status status, std::optional<CommercialModuleDefinition> d) {
    return TalvarisModuleCatalogItem{{ModuleKey(key), key, status}, std::move(d)};
  };
  // "customers" and "rentals" are enabled and thus active, but are dropped as invisible: one has
  // no definition, the other is "planned". "costs" is visible but unavailable through its unknown
  // model. The display order 9 of "devices" does not move it behind "calendar", since the offer
  // keeps the order of this list. The module catalogue's own list is empty, so the offer has to
  // come from the items.
  const TalvarisCatalogSnapshot snapshot(
      ModuleCatalogSnapshot{.organizationId = OrganizationId::require("o1"), .modules = {}, .presets = {}},
      {item("customers", Status::enabled, std::nullopt),
       item("devices", Status::enabled, with(definition("devices"), [](auto& d) { d.displayOrder = 9; })),
       item("calendar", Status::notEnabledReady,
            with(definition("calendar"), [](auto& d) { d.isFree = true; })),
       item("costs", Status::notEnabledReady,
            with(definition("costs"), [](auto& d) { d.commercialModel = "x"; })),
       item("projects", Status::notEnabledMissingDependencies, definition("projects")),
       item("rentals", Status::enabled,
            with(definition("rentals"), [](auto& d) { d.lifecycleStatus = "planned"; })),
       item("finance", Status::enabledMissingDependencies, definition("finance"))});
  std::vector<std::pair<std::string, State>> offer;
  for (const TalvarisCatalogOfferModule& m : TalvarisCatalogOfferFilter{}.modulesForOffer(snapshot))
    offer.emplace_back(m.item.entry.moduleKey.value(), m.availability.state);
  // A configuration error and open dependencies stay in the offer; among the states only
  // unavailable removes a module.
  EXPECT_EQ(offer, (std::vector<std::pair<std::string, State>>{{"devices", State::active},
                                                               {"calendar", State::availableFree},
                                                               {"projects", State::requiresDependencies},
                                                               {"finance", State::configurationError}}));
}

}  // namespace
}  // namespace talvaris::catalog_rules_test
