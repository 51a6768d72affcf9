// The denial guidance by decision reason and availability reason, the role-denial rule and the pane's
// reason texts in the three languages (commercial block included).
#include "src/workspace/module_access_denial.h"

#include <gtest/gtest.h>

#include "src/l10n/app_localizations.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using Cause = TalvarisModuleDenialCause;
using Action = TalvarisModuleDenialActionKind;
using Availability = OrganizationModuleAvailabilityReason;

// Builds an effective decision that differs only in the two fields fromEffective reads. The module
// key is fixed because resolve does not look at it.
OrganizationModuleEffectiveDecision effective(Availability reason, bool configurationEntitled = false) {
  OrganizationModuleEffectiveDecision d{.moduleKey = ModuleKey("rentals")};
  d.reason = reason;
  d.configurationEntitled = configurationEntitled;
  return d;
}

// Covers the six reasons that resolve answers from the access decision alone; moduleNotEnabled is
// left to the next test.
TEST(TalvarisModuleAccessDenial, DecisionReasonsComeFirst) {
  // Chosen to disagree with the expected results: for an owner, preferenceOff alone would give
  // disabledInConfiguration with settings, so a reason that slipped through to fromEffective would
  // fail the comparison.
  const OrganizationModuleEffectiveDecision off = effective(Availability::preferenceOff);
  struct Case {
    ModuleAccessDenialReason reason;
    Cause cause;
  };
  for (const Case& c :
       std::vector<Case>{{ModuleAccessDenialReason::inactiveIdentity, Cause::inactiveIdentity},
                         {ModuleAccessDenialReason::noActiveOrganization, Cause::noActiveOrganization},
                         {ModuleAccessDenialReason::inactiveMembership, Cause::inactiveMembership},
                         {ModuleAccessDenialReason::entitlementOrganizationMismatch, Cause::contextChanged},
                         {ModuleAccessDenialReason::moduleNotRegistered, Cause::notRegistered},
                         {ModuleAccessDenialReason::dependencyNotEnabled, Cause::missingDependency}}) {
    // Adds the numeric reason to a failure message, since the cases have no names.
    SCOPED_TRACE(static_cast<int>(c.reason));
    // Both roles are true, the setting in which an action would be most likely to appear.
    // Expecting none shows that these reasons ignore the person.
    EXPECT_EQ(TalvarisModuleAccessDenial::resolve(true, true, ModuleAccessDecision::denied(c.reason), &off),
              (TalvarisModuleDenialGuidance{c.cause, Action::none}));
  }
}

// Walks through the branches of fromEffective, with the two role flags varied where they change
// the step.
TEST(TalvarisModuleAccessDenial, ANotEnabledModuleFollowsItsAvailabilityAndThePerson) {
  struct Case {
    const char* name;
    // An empty optional stands for the null pointer that resolve accepts when there is no
    // effective decision.
    std::optional<OrganizationModuleEffectiveDecision> effective;
    bool platformOwner, owner;
    TalvarisModuleDenialGuidance expected;
  };
  // Rows with both flags true pin the precedence. For notInConfiguration, configurationEntitled
  // moves the answer from platformOffer to settings; for commercialBlock, the platform role wins.
  // The member row for notInConfiguration sets the entitlement to true to show that it does
  // nothing without ownership.
  const std::vector<Case> cases = {
      {"no effective decision", std::nullopt, true, true, {Cause::unknown, Action::none}},
      {"available", effective(Availability::available), true, true, {Cause::unknown, Action::none}},
      {"not selected, owner entitled to configure",
       effective(Availability::notInConfiguration, true),
       true,
       true,
       {Cause::notSelected, Action::settings}},
      {"not selected, owner without the entitlement, platform owner",
       effective(Availability::notInConfiguration, false),
       true,
       true,
       {Cause::notSelected, Action::platformOffer}},
      {"not selected, member",
       effective(Availability::notInConfiguration, true),
       false,
       false,
       {Cause::notSelected, Action::none}},
      {"preference off, owner",
       effective(Availability::preferenceOff),
       false,
       true,
       {Cause::disabledInConfiguration, Action::settings}},
      {"preference off, member",
       effective(Availability::preferenceOff),
       false,
       false,
       {Cause::disabledInConfiguration, Action::contactOwner}},
      {"missing dependency",
       effective(Availability::missingMandatoryDependency),
       true,
       true,
       {Cause::missingDependency, Action::none}},
      {"plan, platform owner",
       effective(Availability::commercialBlock),
       true,
       true,
       {Cause::commercialBlock, Action::platformOffer}},
      {"plan, owner",
       effective(Availability::commercialBlock),
       false,
       true,
       {Cause::commercialBlock, Action::settings}},
      {"plan, member",
       effective(Availability::commercialBlock),
       false,
       false,
       {Cause::commercialBlock, Action::contactOwner}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer refers to the optional inside the case, which outlives both calls below.
    const OrganizationModuleEffectiveDecision* e = c.effective ? &*c.effective : nullptr;
    // moduleNotEnabled is the denial reason that resolve hands on to the effective decision, so
    // the expected guidance comes from the availability.
    EXPECT_EQ(TalvarisModuleAccessDenial::resolve(
                  c.platformOwner, c.owner,
                  ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled), e),
              c.expected);
    // No decision at all reads the same way.
    EXPECT_EQ(TalvarisModuleAccessDenial::resolve(c.platformOwner, c.owner, std::nullopt, e), c.expected);
  }
}

// Checks both halves of the rule: which decisions may become a role denial at all, and which roles
// and capabilities then pass.
TEST(ShouldPresentOrganizationWorkspaceRoleDenial, OnlyForScreenRightsNotForContextReasons) {
  const ModuleKey devices("devices");
  const auto noOrganization = ModuleAccessDecision::denied(ModuleAccessDenialReason::noActiveOrganization);
  // This member has no capability, so the screen check alone would refuse, as the allowed case
  // below shows. The result is false because the context reason is tested first.
  EXPECT_FALSE(
      shouldPresentOrganizationWorkspaceRoleDenial(noOrganization, {}, devices, MembershipRole::member));
  // The same reason without a role gives the same answer, since the role is not consulted.
  EXPECT_FALSE(shouldPresentOrganizationWorkspaceRoleDenial(noOrganization, {}, devices, std::nullopt));
  // Without a decision there is nothing to attribute to the role, even for a member who lacks the
  // capability.
  EXPECT_FALSE(
      shouldPresentOrganizationWorkspaceRoleDenial(std::nullopt, {}, devices, MembershipRole::member));
  // An allowed module is still a role denial for a member with an empty capability set.
  EXPECT_TRUE(shouldPresentOrganizationWorkspaceRoleDenial(ModuleAccessDecision::allowed(), {}, devices,
                                                           MembershipRole::member));
  // Granting devices.view is the only change from the case before, and it flips the result.
  EXPECT_FALSE(shouldPresentOrganizationWorkspaceRoleDenial(ModuleAccessDecision::allowed(), {"devices.view"},
                                                            devices, MembershipRole::member));
  // An owner passes with the empty set that stopped the member, so the capability keys are not
  // required of that role.
  EXPECT_FALSE(shouldPresentOrganizationWorkspaceRoleDenial(ModuleAccessDecision::allowed(), {}, devices,
                                                            MembershipRole::owner));
  // moduleNotEnabled is not a context reason, so the screen check still runs and the customer role
  // is refused.
  EXPECT_TRUE(shouldPresentOrganizationWorkspaceRoleDenial(
      ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled), {}, devices,
      MembershipRole::customer));
}

// Runs denialTextOf and the localized strings together, so a change in either the choice of text
// or its wording shows up here.
TEST(WorkspaceShellStrings, ReasonTextsFollowTheGuidanceInEachLanguage) {
  struct Case {
    const char* language;
    TalvarisModuleDenialGuidance guidance;
    // Display names of the missing modules. Only the missingDependency rows show their effect: two
    // names are joined with a comma, and an empty list selects a general sentence.
    std::vector<std::string> names;
    const char* text;
  };
  // The commercialBlock rows show that settings, platformOffer and none all keep the plan text,
  // while contactOwner replaces it. The roleCannotUseScreen row also carries contactOwner and
  // keeps its own text, which fixes the order of the first two checks in denialTextOf.
  const std::vector<Case> cases = {
      {"pl",
       {Cause::commercialBlock, Action::settings},
       {},
       "Ten obszar nie jest objęty planem tej organizacji."},
      {"en",
       {Cause::commercialBlock, Action::platformOffer},
       {},
       "This area is not included in this organization's plan."},
      {"de",
       {Cause::commercialBlock, Action::none},
       {},
       "Dieser Bereich ist im Tarif dieser Organisation nicht enthalten."},
      {"pl",
       {Cause::commercialBlock, Action::contactOwner},
       {},
       "Nie możesz zmienić tego ustawienia. Poproś właściciela organizacji o dostęp."},
      {"en",
       {Cause::roleCannotUseScreen, Action::contactOwner},
       {},
       "You do not have permission for this screen in this organization. If you need this action done, "
       "contact "
       "the owner."},
      {"pl",
       {Cause::missingDependency, Action::none},
       {"Klienci", "Lokalizacje"},
       "Ten obszar wymaga najpierw: Klienci, Lokalizacje."},
      {"de",
       {Cause::missingDependency, Action::none},
       {},
       "Dieser Bereich benötigt zuerst andere Funktionen in dieser Organisation."},
      {"en",
       {Cause::disabledInConfiguration, Action::settings},
       {},
       "This area is turned off in this organization's settings."},
      {"pl",
       {Cause::unknown, Action::none},
       {},
       "Nie udało się potwierdzić, dlaczego ten obszar jest niedostępny."},
  };
  for (const Case& c : cases) {
    // The expected text identifies the row in a failure message, as several rows share a language
    // or a cause.
    SCOPED_TRACE(c.text);
    WorkspaceShellStrings strings(*lookupAppLocalizations(c.language));
    EXPECT_EQ(strings.reason(denialTextOf(c.guidance), c.names), c.text);
  }
}

}  // namespace
}  // namespace talvaris
