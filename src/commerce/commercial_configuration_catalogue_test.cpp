// The commercial configuration's lenient readers with their defaults, the operator's reads in order,
// the plan and programme commands, the catalogue write policy and the catalogue writes, through the
// fault matrix.
#include <gtest/gtest.h>

#include <functional>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/commerce/platform_module_catalog_write_policy.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/core/write_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Exercises the commercial configuration code at three levels. Plain tests feed single JSON rows
// to the readers and single drafts to the write policy. Fixture tests run a repository against a
// fake backend whose handlers record grants and catalogue saves, so a test runs a call to its end
// and then inspects the last record. Plan and programme commands are checked through the
// parameters of the grant request, since the execute handler ignores its input. The two matrix
// tests at the end put faults on the repository's requests and compare the outcomes with expected
// ones.
CatalogModuleId catalogId(std::string_view text) {
  return CatalogModuleId::require(text);
}

OrganizationId organization(std::string_view text) {
  return OrganizationId::require(text);
}

// Builds a small plan row that reads without error, then sets `extra` over it. An extra key
// replaces a base value or adds a new one: a revision of 2 in `extra` overrides the 1 here, while
// display_order is simply added.
Json planRow(Json extra = Json::object()) {
  kit::JsonObjectBuilder row(
      Json{{"id", "plan-1"}, {"revision", 1}, {"code", "basic"}, {"name", "Podstawowy"}});
  for (const kit::JsonMember& m : extra.members()) row.set(m.key, m.value);
  return row.build();
}

// Works like planRow. The base has no type, lifecycle or visibility, so a case that depends on one
// of them has to give it.
Json moduleRow(Json extra = Json::object()) {
  kit::JsonObjectBuilder row(Json{{"id", "cat-1"}, {"module_key", "devices"}, {"name", "Urządzenia"}});
  for (const kit::JsonMember& m : extra.members()) row.set(m.key, m.value);
  return row.build();
}

TEST(CommercialConfigurationRows, PlansReadWithTheirDefaults) {
  // One row covers three kinds of input: null for the status and the capacity flag, a whole number
  // written as 2.0 for the revision, and no key at all for display_order and ever_published.
  const CommercialBasePlan plan = commercialBasePlanFromRow(
      planRow(Json{
          {"publication_status", nullptr}, {"revision", 2.0}, {"resource_capacity_configured", nullptr}}),
      "plan");
  EXPECT_EQ(plan.publicationStatus, "draft");
  EXPECT_EQ(plan.revision, 2);
  EXPECT_FALSE(plan.resourceCapacityConfigured);
  EXPECT_EQ(plan.displayOrder, 0);
  // Unlike the other fields, ever_published has no default. A missing value stays unknown, and the
  // deletion rule below treats unknown differently from false.
  EXPECT_EQ(plan.everPublished, std::nullopt);
  // A count of 2.5 is refused and not rounded, whereas the revision 2.0 above is accepted because
  // it is whole.
  EXPECT_THROW(commercialBasePlanFromRow(planRow(Json{{"included_organization_users", 2.5}}), "plan"),
               kit::FormatError);
  // A plan's effective_from has to be readable as a date when it is given. It may be absent, as it
  // is in the base row.
  EXPECT_THROW(commercialBasePlanFromRow(planRow(Json{{"effective_from", "soon"}}), "plan"),
               kit::FormatError);
  // A plan without an id could be neither saved nor deleted: the reader refuses it.
  for (const char* blank : {"", "  "}) {
    SCOPED_TRACE(blank);
    // EXPECT_THROW would check the exception's type alone. The catch is needed to compare the
    // message, which names the row and the key.
    try {
      commercialBasePlanFromRow(planRow(Json{{"id", blank}, {"ever_published", false}}), "plan");
      ADD_FAILURE() << "a blank plan id was read";
    } catch (const kit::FormatError& e) {
      EXPECT_STREQ(e.what(), "plan: id must not be blank");
    }
  }
  // Blanks around an id are trimmed on reading, so an id is refused as blank when nothing is left
  // after that.
  EXPECT_EQ(commercialBasePlanFromRow(planRow(Json{{"id", " plan-1 "}}), "plan").id.value(), "plan-1");

  struct Case {
    const char* name;
    Json extra;
    bool deletable;
  };
  // The base row is at revision 1. While ever_published is unknown, the revision decides for a
  // draft: 1 is deletable, 2 is not. Once it is known to be false, an archived plan may be deleted
  // but a published one may not, and an archived plan that was published once stays.
  const std::vector<Case> cases = {
      {"draft at revision 1, never-published unknown", Json{{"ever_published", nullptr}}, true},
      {"the same draft at revision 2", Json{{"ever_published", nullptr}, {"revision", 2}}, false},
      {"archived, never published", Json{{"publication_status", "archived"}, {"ever_published", false}},
       true},
      {"archived, published once", Json{{"publication_status", "archived"}, {"ever_published", true}}, false},
      {"published", Json{{"publication_status", "published"}, {"ever_published", false}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(commercialBasePlanFromRow(planRow(c.extra), "plan").canDeleteUnused(), c.deletable);
  }
}

TEST(CommercialConfigurationRows, ProgrammesAndModulesReadWithTheirDefaults) {
  const Json program{{"id", "pr-1"},
                     {"program_key", "beta"},
                     {"name", "Beta"},
                     {"status", "active"},
                     {"max_approved_organizations", 20}};
  // The row gives neither a commerce revision nor a beta flag, so 1 and false are the reader's
  // defaults.
  EXPECT_EQ(commercialAccessProgramFromRow(program, "p").commerceRevision, 1);
  EXPECT_FALSE(commercialAccessProgramFromRow(program, "p").betaFullAccess);
  // The limit of approved organizations has no default. Removing that one key from a row that was
  // just read without error makes the reader throw.
  EXPECT_THROW(
      commercialAccessProgramFromRow(kit::testing::jsonWithout(program, {"max_approved_organizations"}), "p"),
      kit::FormatError);

  // The five classification keys are present but null, so the defaults checked below are those for
  // null. The archive date is given as text that is no date.
  const CommercialModuleDefinition m =
      commercialModuleDefinitionFromRow(moduleRow(Json{{"module_type", nullptr},
                                                       {"lifecycle_status", nullptr},
                                                       {"visibility", nullptr},
                                                       {"commercial_model", nullptr},
                                                       {"reuse_policy", nullptr},
                                                       {"archived_at", "not a date"}}),
                                        "m");
  // Pairs each key with the value read for it, so that a failed comparison is reported with the
  // name of the key.
  struct Field {
    const char* name;
    std::string value;
    const char* expected;
  };
  for (const Field& f : std::vector<Field>{{"module_type", m.moduleType, "standard"},
                                           {"lifecycle_status", m.lifecycleStatus, "planned"},
                                           {"visibility", m.visibility, "selected_organizations"},
                                           {"commercial_model", m.commercialModel, "included"},
                                           {"reuse_policy", m.reusePolicy, "multi_organization"}}) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.value, f.expected);
  }
  // A module's archive date is read leniently where a plan's effective date is not: "soon" made
  // the plan reader throw, while the bad text here is dropped.
  EXPECT_EQ(m.archivedAt, std::nullopt) << "an unreadable date is no archive date";
  EXPECT_FALSE(m.isFree);
  // The mode follows from the visibility, which null turned into selected_organizations. An
  // unknown visibility such as "hidden" does not make the reader throw; it gives no mode, so a
  // caller has to handle the empty case.
  EXPECT_EQ(m.distributionMode(), ModuleDistributionMode::selectedOrganizations);
  EXPECT_EQ(
      commercialModuleDefinitionFromRow(moduleRow(Json{{"visibility", "hidden"}}), "m").distributionMode(),
      std::nullopt);
}

TEST(CommercialConfigurationRows, IdsAreCheckedWhereTheRowEnters) {
  // The remaining keys hold usable values, so the blank id is what the reader refuses.
  const Json program{{"id", " "},
                     {"program_key", "beta"},
                     {"name", "Beta"},
                     {"status", "active"},
                     {"max_approved_organizations", 1}};
  struct Case {
    const char* name;
    // Each read is wrapped in a function so that it throws inside the try below and not while the
    // table is being built.
    std::function<void()> read;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"a programme without an id", [&] { commercialAccessProgramFromRow(program, "p"); },
       "p: id must not be blank"},
      {"a module without an id",
       [] {
         commercialModuleDefinitionFromRow(moduleRow(Json{{"id", ""}}), "m");
       },
       "m: id must not be blank"},
      {"a blank preset version",
       [] {
         // A plan may lack a preset version, as the base row does, but a blank one is refused: an
         // optional id is either absent or usable.
         commercialBasePlanFromRow(planRow(Json{{"preset_version_id", " "}}), "plan");
       },
       "plan: preset_version_id must not be blank"},
      {"a target without a module",
       [] {
         platformModuleDistributionTargetFromJson(Json{{"module_id", ""}, {"service_company_id", "o"}}, "t");
       },
       "t: module_id must not be blank"},
      {"a target without an organization",
       [] {
         platformModuleDistributionTargetFromJson(Json{{"module_id", "c"}, {"service_company_id", " "}}, "t");
       },
       "t: service_company_id must not be blank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.read();
      ADD_FAILURE() << "read";
    } catch (const kit::FormatError& e) {
      // The part of the message before the colon is the label passed as the reader's second
      // argument, so the same refusal can be told apart for different rows.
      EXPECT_STREQ(e.what(), c.refusal);
    }
  }
  // The distribution rules take a blank origin for a missing one; the reader gives none for it.
  EXPECT_EQ(commercialModuleDefinitionFromRow(moduleRow(Json{{"origin_service_company_id", "  "}}), "m")
                .originServiceCompanyId,
            std::nullopt);
  // Surrounding blanks are removed from an origin too, so " org-5 " equals the id made from
  // "org-5".
  EXPECT_EQ(commercialModuleDefinitionFromRow(moduleRow(Json{{"origin_service_company_id", " org-5 "}}), "m")
                .originServiceCompanyId,
            OrganizationId::require("org-5"));
}

// A programme's availability comes either as a bare count or as an object with a remaining count.
// Null, a missing programme and an object without the count all give 0, while a value of the wrong
// type throws. The status is checked for its type even though no expected value here depends on
// it.
TEST(CommercialConfigurationRows, AvailabilityTakesCountsOrObjects) {
  struct Case {
    const char* name;
    Json reply;
    std::int64_t beta;
    std::int64_t early;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"bare count and object",
       Json{{"beta", 3}, {"early_access", Json{{"remaining", 5}, {"status", "paused"}}}}, 3, 5, false},
      {"null and missing", Json{{"beta", nullptr}}, 0, 0, false},
      {"object without remaining", Json{{"beta", Json{{"status", "active"}}}}, 0, 0, false},
      {"count as text", Json{{"beta", "3"}}, 0, 0, true},
      {"status as number", Json{{"beta", Json{{"remaining", 1}, {"status", 1}}}}, 0, 0, true},
      {"not an object", Json::array({}), 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts in the failing rows are mere fillers, so the loop moves on before they would be
    // compared.
    if (c.fails) {
      EXPECT_THROW(commercialProgramAvailabilityFromJson(c.reply), kit::FormatError);
      continue;
    }
    const CommercialProgramAvailability a = commercialProgramAvailabilityFromJson(c.reply);
    EXPECT_EQ(a.betaRemaining, c.beta);
    EXPECT_EQ(a.earlyAccessRemaining, c.early);
  }
}

// Registers customers and devices. The policy tests depend on "devices" being here and on "boats"
// being absent, so adding a boats module would change the issues they expect.
std::shared_ptr<const ModuleRegistry> catalogueModules() {
  auto def = [](const std::string& key) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key));
  };
  return std::make_shared<const ModuleRegistry>(
      std::vector<std::shared_ptr<const TalvarisModule>>{def("customers"), def("devices")});
}

// Sets up a repository over a fake backend with a policy whose one preset, "workshop", consists of
// the customers module. Members are initialised in declaration order: the policy needs the
// modules, and the repository needs the client and the policy, so these lines cannot be reordered
// freely.
struct CommerceFixture : ::testing::Test {
  testing::StoreTestWorld world;
  std::shared_ptr<const ModuleRegistry> modules = catalogueModules();
  std::shared_ptr<const PlatformModuleCatalogWritePolicy> policy =
      std::make_shared<PlatformModuleCatalogWritePolicy>(
          modules, std::make_shared<const ModulePresetRegistry>(
                       modules, std::vector<ModulePreset>{
                                    ModulePreset{ModulePresetKey("workshop"), "preset",
                                                 OrderedKeySet<ModuleKey>({ModuleKey("customers")})}}));
  CommercialConfigurationRepository commerce{world.client, nullptr, policy};
  std::vector<Json> grants;
  std::vector<Json> catalogueSaves;
  // The execute handler reads this member at the time of the call, so a test changes the next
  // reply by assigning to it. Each test gets a new fixture and starts again with plan-9.
  Json commandReply = Json{{"id", "plan-9"}};

  void SetUp() override {
    world.fake->onRpc("issue_commerce_step_up_grant", [this](const Json& p, const auto&) {
      grants.push_back(p);
      return Json("g");
    });
    world.fake->onRpc("execute_commerce_command", [this](const Json&, const auto&) { return commandReply; });
    // The save replies with null, so what a catalogue write did is judged by the parameters
    // recorded here.
    world.fake->onRpc("save_platform_module_catalog_item_for_owner", [this](const Json& p, const auto&) {
      catalogueSaves.push_back(p);
      return Json(nullptr);
    });
    // Ignores which module is asked for and returns the two targets of cat-1, the second without a
    // creation time. The archive test expects both organizations back in this order, org-7 before
    // org-3.
    world.fake->onRpc("get_platform_module_distribution_targets_for_owner", [](const Json&, const auto&) {
      return Json::array({Json{{"module_id", "cat-1"},
                               {"service_company_id", "org-7"},
                               {"created_at", "2026-01-01T00:00:00Z"}},
                          Json{{"module_id", "cat-1"}, {"service_company_id", "org-3"}}});
    });
  }
  // Reads the newest grant, so it may be called only after a command has reached the grant step:
  // back() on an empty vector is undefined.
  Json lastParameters() { return grants.back()["parameters_input"]; }
};

TEST_F(CommerceFixture, ReadsComeInTheirOrder) {
  // The rows are stored with display order 1 before 9 and must come back the other way round, so
  // the expected order cannot simply be that of the table.
  world.fake->setTable("subscription_base_plans",
                       Json::array({planRow(Json{{"display_order", 1}}),
                                    planRow(Json{{"id", "plan-2"}, {"display_order", 9}})}));
  const auto plans = testing::settledValue(world, commerce.getBasePlansForPlatformOwner());
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].id.value(), "plan-2") << "highest display order first";
  // No programme request has been made so far, so the one inspected through back() below comes
  // from the read that follows.
  const auto calls = world.fake->callsTo("GET", "/rest/v1/commercial_access_programs");
  EXPECT_TRUE(calls.empty());
  // An empty table is enough here, because the order is checked in the request's address and not
  // in the rows returned.
  world.fake->setTable("commercial_access_programs", Json::array());
  testing::settledValue(world, commerce.getAccessProgramsForPlatformOwner());
  EXPECT_NE(
      world.fake->callsTo("GET", "/rest/v1/commercial_access_programs").back().url.find("order=name.desc"),
      std::string::npos);
  // A snapshot reply that is no object, here a plain string, counts as no snapshot and not as an
  // error.
  world.fake->onRpc("get_organization_commercial_snapshot_for_owner",
                    [](const Json&, const auto&) { return Json("x"); });
  EXPECT_EQ(
      testing::settledValue(world, commerce.getOrganizationCommercialSnapshotForOwner(organization("org-1"))),
      std::nullopt);
}

TEST_F(CommerceFixture, PlanCommandsTargetTheRecordOrNew) {
  // A plan not yet stored has no id and no revision, so the grant targets "new" and both values
  // are sent as null. The id returned to the caller is the one in the command's reply, plan-9.
  EXPECT_EQ(testing::settledValue(world, commerce.createBasePlan(Json{{"code", "pro"}})).value(), "plan-9");
  EXPECT_EQ(grants.back()["target_input"], Json("new"));
  EXPECT_EQ(grants.back()["expected_revision_input"], Json(nullptr));
  EXPECT_EQ(lastParameters()["plan_id_input"], Json(nullptr));
  EXPECT_EQ(lastParameters()["code_input"], Json("pro"));
  // Absent values are not all treated alike: the effective date is sent as null, while the project
  // limit is left out of the parameters altogether.
  EXPECT_EQ(lastParameters()["effective_from_input"], Json(nullptr));
  EXPECT_FALSE(lastParameters().contains("max_active_projects_input"));

  // The revision read with the plan, 4, must return as the expected revision in the grant, which
  // ties the save to the version the caller has seen.
  const CommercialBasePlan stored = commercialBasePlanFromRow(planRow(Json{{"revision", 4}}), "plan");
  // The limit is now given as null, which is not the same as leaving it out as the create call
  // above did: it has to be sent.
  testing::settledValue(world, commerce.saveBasePlan(stored, Json{{"max_active_projects", nullptr}}));
  EXPECT_EQ(grants.back()["target_input"], Json("plan-1"));
  EXPECT_EQ(grants.back()["expected_revision_input"], Json(4));
  EXPECT_EQ(lastParameters()["plan_id_input"], Json("plan-1"));
  EXPECT_EQ(lastParameters()["max_active_projects_input"], Json(nullptr));
  // Checks for the key itself, because a comparison with null is not enough to show that the value
  // was sent and not omitted.
  EXPECT_TRUE(lastParameters().contains("max_active_projects_input"));

  // A number, an empty string and a string of blanks are all unusable as the saved plan's id. The
  // command itself is accepted each time, so the failure concerns its reply.
  for (const Json& id : {Json(9), Json(""), Json("  ")}) {
    // The first id is a number, so asString is used only after the check that the value is a
    // string.
    SCOPED_TRACE(id.isString() ? "\"" + std::string(id.asString()) + "\"" : std::string("a number"));
    commandReply = Json{{"id", id}};
    EXPECT_EQ(testing::settledFailure(world, commerce.saveBasePlan(stored, Json::object())),
              "plan.save: the reply carries no id");
  }
}

TEST_F(CommerceFixture, TheBetaProgrammeIgnoresGivenTerms) {
  CommercialAccessProgram beta{.commerceRevision = 3,
                               .id = CommercialAccessProgramId::require("pr-b"),
                               .programKey = "beta",
                               .name = "Beta",
                               .status = "active"};
  // The copy differs from the beta programme in its id and key, while status and revision stay the
  // same. The different terms sent below therefore follow from the programme and not from other
  // input.
  CommercialAccessProgram early = beta;
  early.id = CommercialAccessProgramId::require("pr-e");
  early.programKey = "early_access";
  // The caller asks for EUR, 12 months and a price of 99.5, yet for beta the command carries PLN,
  // 36 months and 0. The description of blanks is sent as null.
  testing::settledValue(world,
                        commerce.updateAccessProgram(" eur ", 12, kit::Decimal::parse("99.5"), beta, "  "));
  // The whole object is compared, so a parameter added to this command fails the test until it is
  // listed here.
  EXPECT_EQ(lastParameters(), (Json{{"program_id_input", "pr-b"},
                                    {"status", "active"},
                                    {"final_price", 0},
                                    {"currency", "PLN"},
                                    {"duration_months", 36},
                                    {"public_description", nullptr}}));
  // The same arguments take effect for the other programme: " eur " is trimmed and upper-cased to
  // EUR, the price and the duration are sent as given, and the description loses its outer blanks.
  testing::settledValue(world, commerce.updateAccessProgram(" eur ", 12, kit::Decimal::parse("99.5"), early,
                                                            " Dla pierwszych "));
  EXPECT_EQ(lastParameters()["currency"], Json("EUR"));
  EXPECT_EQ(lastParameters()["final_price"], Json(99.5));
  EXPECT_EQ(lastParameters()["duration_months"], Json(12));
  EXPECT_EQ(lastParameters()["public_description"], Json("Dla pierwszych"));
  // A currency of blanks is sent as null. It does not fall back to the PLN used for beta.
  testing::settledValue(
      world, commerce.updateAccessProgram("   ", 12, kit::Decimal::parse("99.5"), early, std::nullopt));
  EXPECT_EQ(lastParameters()["currency"], Json(nullptr));
  // The expected revision comes from the programme passed in, whose 3 was copied from beta.
  EXPECT_EQ(grants.back()["expected_revision_input"], Json(3));
}

TEST_F(CommerceFixture, AnOfferNeedsAnExplicitTarget) {
  // The grants are counted before and after to show that the request is refused before the first
  // backend step: the number must not change.
  const std::size_t before = grants.size();
  CommercialProgramOfferRequest request{.basePlanId = CommercialBasePlanId::require("plan-1")};
  EXPECT_EQ(testing::settledFailure(world, commerce.configureAndApproveProgramOffer(request)),
            "An explicit organization or application is required.");
  EXPECT_EQ(grants.size(), before);
  request.applicationId = RecruitmentApplicationId::require("app-1");
  request.organizationId = organization("org-1");
  request.programKey = "beta";
  // The reply to an offer needs no id, unlike the reply to a saved plan. An object is enough here.
  commandReply = Json{{"ok", true}};
  testing::settledValue(world, commerce.configureAndApproveProgramOffer(request));
  EXPECT_EQ(grants.back()["target_input"], Json("org-1")) << "the organization wins";
  EXPECT_EQ(lastParameters()["valid_from_input"], Json(nullptr));
}

// Cases start from one accepted draft and override some of its values. The policy reports a single
// issue, so the order of its rules shows when a draft breaks two of them: a blank name is reported
// before a bad key. Reordering the rules would change such results.
TEST(PlatformModuleCatalogWritePolicy, RulesInOrder) {
  auto modules = catalogueModules();
  // Built by hand because this test uses no fixture: the policy needs just the two registries and
  // no backend. It has the same preset as the fixture's.
  const PlatformModuleCatalogWritePolicy policy(
      modules, std::make_shared<const ModulePresetRegistry>(
                   modules, std::vector<ModulePreset>{
                                ModulePreset{ModulePresetKey("workshop"), "preset",
                                             OrderedKeySet<ModuleKey>({ModuleKey("customers")})}}));
  // The base values pass as they stand: devices is registered, and "standard" is the type expected
  // of it. The list of target organizations is empty unless a case fills it in afterwards.
  auto draft = [](Json extra) {
    kit::JsonObjectBuilder values(Json{{"module_key", "devices"},
                                       {"name", "Urządzenia"},
                                       {"module_type", "standard"},
                                       {"lifecycle_status", "active"},
                                       {"visibility", "selected_organizations"},
                                       {"commercial_model", "included"},
                                       {"reuse_policy", "multi_organization"}});
    for (const kit::JsonMember& m : extra.members()) values.set(m.key, m.value);
    // Goes through the reader of raw catalogue values instead of setting the draft's fields, so
    // null and blank values in a case are interpreted as they would be for a real write.
    return PlatformModuleCatalogWriteDraft::fromCatalogValues(values.build(), {});
  };
  struct Case {
    const char* name;
    PlatformModuleCatalogWriteDraft d;
    std::optional<PlatformModuleCatalogWriteIssue> issue;
  };
  using I = PlatformModuleCatalogWriteIssue;
  // Apart from blanks both texts name org-1, so this is one organization given twice and not two
  // targets.
  PlatformModuleCatalogWriteDraft duplicates = draft(Json::object());
  duplicates.targetOrganizationIds = {organization("org-1"), organization(" org-1 ")};
  // The key "workshop" belongs to a preset, which a draft may not offer as a module. The archive
  // time lifts that refusal, so an entry that already has such a key can still be kept in archived
  // form.
  PlatformModuleCatalogWriteDraft archivedPreset =
      draft(Json{{"module_key", "workshop"}, {"id", "cat-9"}, {"archived_at", "2026-01-01T00:00:00Z"}});
  // "boats" has no implementation in the registry: a beta offer of it is refused, and the same
  // draft passes once it has an archive time. "devices" is registered, so its type has to match:
  // "integration" is refused where "standard" was accepted.
  const std::vector<Case> cases = {
      {"accepted", draft(Json::object()), std::nullopt},
      {"empty name before a bad key", draft(Json{{"name", " "}, {"module_key", "Bad Key"}}), I::emptyName},
      {"bad key", draft(Json{{"module_key", "Bad Key"}}), I::invalidModuleKey},
      {"unknown type", draft(Json{{"module_type", "addon"}}), I::unknownModuleType},
      {"missing lifecycle", draft(Json{{"lifecycle_status", nullptr}}), I::unknownLifecycle},
      {"targets differing by blanks", duplicates, I::invalidTargets},
      {"a preset key", draft(Json{{"module_key", "workshop"}}), I::presetIsNotCommercialModule},
      {"an archived preset entry", archivedPreset, std::nullopt},
      {"custom in public",
       draft(Json{{"module_key", "boats"}, {"module_type", "custom"}, {"visibility", "public"}}),
       I::customCannotBePublic},
      {"a beta offer without implementation",
       draft(Json{{"module_key", "boats"}, {"lifecycle_status", "beta"}}),
       I::unpublishedWithoutImplementation},
      {"the same with an archive time",
       draft(Json{
           {"module_key", "boats"}, {"lifecycle_status", "beta"}, {"archived_at", "2026-01-01T00:00:00Z"}}),
       std::nullopt},
      {"a module's type mismatch", draft(Json{{"module_type", "integration"}}), I::moduleTypeMismatch},
      {"public with an origin", draft(Json{{"visibility", "public"}, {"origin_service_company_id", "org-1"}}),
       I::publicCannotHaveOrigin},
      {"origin only without origin",
       draft(Json{{"visibility", "origin_only"}, {"origin_service_company_id", " "}}),
       I::originOnlyRequiresOrigin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(policy.validate(c.d).issue, c.issue);
  }
  // A refused draft is an invalid write keyed by the refusal's row.
  std::exception_ptr refused;
  // The origin is a single blank, which counts as none, so the origin-only draft is refused. The
  // exception is stored because the checks below examine it from several sides: its outcome, its
  // key and the text for that key.
  try {
    (void)policy.validateOrThrow(
        draft(Json{{"visibility", "origin_only"}, {"origin_service_company_id", " "}}));
  } catch (...) {
    refused = std::current_exception();
  }
  // A refused draft has the outcome invalid, which callers can tell from the conflict that a
  // missing catalogue entry produces further down.
  EXPECT_TRUE(isWriteFailure(refused, WriteOutcome::invalid));
  EXPECT_EQ(writeFailureKeyOf(refused, WriteOutcome::invalid), "originOnlyDistributionRequires");
  // Looks the key up in the actual English texts, so a key renamed on one side alone is noticed
  // here.
  EXPECT_EQ(CommerceTexts("en").text(*writeFailureKeyOf(refused, WriteOutcome::invalid)),
            "Origin-only distribution requires an origin organization.");
  // A successful validation returns a normalised draft and not just an approval: " pln " becomes
  // PLN, and a description of blanks becomes an empty optional.
  const auto normalised = policy.validateOrThrow(draft(Json{{"currency", " pln "}, {"description", "  "}}));
  EXPECT_EQ(normalised.currency, "PLN");
  EXPECT_EQ(normalised.description, std::nullopt);
  // A flag given as text fails while the draft is being built, before the policy is asked, so it
  // appears as a format error and not as a policy issue.
  EXPECT_THROW(PlatformModuleCatalogWriteDraft::fromCatalogValues(Json{{"is_free", "yes"}}, {}),
               kit::FormatError);
}

TEST_F(CommerceFixture, CatalogueWritesNeedThePolicyAndArchivingKeepsOrBendsVisibility) {
  // This repository has no policy but shares the fixture's client, so a save it sent would appear
  // in catalogueSaves. The list stays empty because the write is refused first.
  CommercialConfigurationRepository withoutPolicy(world.client);
  EXPECT_EQ(testing::settledFailure(world, withoutPolicy.createModule(Json{{"module_key", "devices"}}, {})),
            "saving the module catalogue requires a PlatformModuleCatalogWritePolicy over the ModuleRegistry "
            "and the ModulePresetRegistry");
  EXPECT_TRUE(catalogueSaves.empty());

  // cat-1 gives no visibility and is read as selected_organizations. cat-2 is custom and public, a
  // combination the policy test above expects to be refused, so archiving it has to change the
  // visibility.
  world.fake->setTable("platform_module_catalog",
                       Json::array({moduleRow(Json{{"id", "cat-1"}, {"lifecycle_status", "active"}}),
                                    moduleRow(Json{{"id", "cat-2"},
                                                   {"module_key", "boats"},
                                                   {"module_type", "custom"},
                                                   {"visibility", "public"},
                                                   {"origin_service_company_id", " org-5 "}})}));
  // Archiving reads the entry and its targets, then saves the entry again with an archive time.
  // The visibility and both targets have to be sent back with it, in the order they were read.
  testing::settledValue(world, commerce.archiveModule(catalogId("cat-1")));
  EXPECT_EQ(catalogueSaves.back()["visibility_input"], Json("selected_organizations"));
  EXPECT_EQ(catalogueSaves.back()["target_organization_ids_input"], Json::array({"org-7", "org-3"}));
  EXPECT_TRUE(catalogueSaves.back()["archived_at_input"].isString());

  // The public entry becomes origin_only, which is possible because it has an origin. That origin
  // is sent trimmed, "org-5" from " org-5 ".
  testing::settledValue(world, commerce.archiveModule(catalogId("cat-2")));
  EXPECT_EQ(catalogueSaves.back()["visibility_input"], Json("origin_only"));
  EXPECT_EQ(catalogueSaves.back()["origin_service_company_id_input"], Json("org-5"));
  // The handler would return org-7 and org-3 for this module too, yet an entry archived as
  // origin-only is saved with no targets.
  EXPECT_EQ(catalogueSaves.back()["target_organization_ids_input"], Json::array({}));

  // Just the changed value is given. The save carries the trimmed name together with the id of the
  // entry it belongs to.
  testing::settledValue(world, commerce.updateModule(catalogId("cat-1"), Json{{"name", " Nowa nazwa "}},
                                                     {organization("org-1")}));
  EXPECT_EQ(catalogueSaves.back()["name_input"], Json("Nowa nazwa"));
  EXPECT_EQ(catalogueSaves.back()["catalog_id_input"], Json("cat-1"));
  // No row has this id, which is reported as a conflict. The future is settled by hand because the
  // error object itself is needed for its outcome and its Polish text, and hasError is asserted
  // before error() is read.
  kit::Future<void> missing = commerce.archiveModule(catalogId("cat-404"));
  world.settle(missing);
  ASSERT_TRUE(missing.hasError());
  EXPECT_TRUE(isWriteFailure(missing.error(), WriteOutcome::conflict));
  EXPECT_EQ(talvaris::testing::keyedFailureText(CommerceTexts("pl"), missing.error()),
            "Wpis katalogu nie istnieje.");
}

TEST_F(CommerceFixture, CallsRunTheFaultMatrix) {
  const Json plan = planRow();
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/subscription_base_plans",
       .foreignReply = Json::array({plan}),
       .call = [&] { return testing::discard(commerce.getBasePlansForPlatformOwner()); }},
      testing::passThroughFaults(FaultOutcome::succeeds()));
  // An array is not a valid availability reply, so the case with the foreign reply is expected to
  // end in a format error, unlike the plan read above, whose foreign row is well formed.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_public_commercial_program_availability",
       .foreignReply = Json::array({}),
       .call = [&] { return testing::discard(commerce.getPublicProgramAvailability()); }},
      testing::passThroughFaults(FaultOutcome::formatError()));
  // Creating a plan has to take an id from the reply, and an empty array has none, hence the
  // format error. After a time-out the second attempt gets the fixture's reply with plan-9 and
  // succeeds.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/execute_commerce_command",
       .foreignReply = Json::array({}),
       .call = [&] { return testing::discard(commerce.createBasePlan(Json::object())); }},
      // The gateway repeats a failure that is no backend refusal once, with the same grant and request.
      testing::withOutcomes(testing::passThroughFaults(FaultOutcome::formatError()),
                            {{testing::StoreFault::timeout, FaultOutcome::succeeds()},
                             {testing::StoreFault::malformedJson, FaultOutcome::succeeds()}}));
}

// Every operator read and write through the matrix: the commands through the gateway's command call (a
// failure that is no refusal is repeated once with the same request), the catalogue writes through the
// entry they read and their save call.
TEST_F(CommerceFixture, EveryCallRunsTheFaultMatrix) {
  const Json entry = moduleRow(Json{{"lifecycle_status", "active"}});
  // The update and archive cases read this entry before they save. Without it they would end in
  // the conflict of a missing entry and never reach the save that some cases put a fault on.
  world.fake->setTable("platform_module_catalog", Json::array({entry}));
  // A new module has no stored entry to take missing values from, so the draft gives its key, name
  // and classification in full.
  const Json newModule{{"module_key", "devices"},
                       {"name", "Urządzenia"},
                       {"module_type", "standard"},
                       {"lifecycle_status", "active"},
                       {"visibility", "selected_organizations"},
                       {"commercial_model", "included"},
                       {"reuse_policy", "multi_organization"}};
  // `plain` serves the calls made once, and `command` those sent through the gateway, where a
  // time-out or malformed JSON is followed by a second attempt that succeeds. An empty array is an
  // acceptable reply for the archive, delete and programme commands, which take no id from it.
  const auto plain = testing::passThroughFaults(FaultOutcome::succeeds());
  const auto command =
      testing::withOutcomes(plain, {{testing::StoreFault::timeout, FaultOutcome::succeeds()},
                                    {testing::StoreFault::malformedJson, FaultOutcome::succeeds()}});
  const CommercialBasePlan stored = commercialBasePlanFromRow(planRow(Json{{"revision", 4}}), "plan");
  // This is early_access and not beta, so the terms in the case below are used as given and not
  // replaced by fixed ones.
  CommercialAccessProgram program{.commerceRevision = 3,
                                  .id = CommercialAccessProgramId::require("pr-e"),
                                  .programKey = "early_access",
                                  .status = "active"};
  // Names an application and no organization: one of the two is enough to give the offer a target.
  CommercialProgramOfferRequest offer{.basePlanId = CommercialBasePlanId::require("plan-1")};
  offer.applicationId = RecruitmentApplicationId::require("app-1");
  offer.programKey = "beta";
  const Json programRow = Json{{"id", "pr-e"},
                               {"program_key", "early_access"},
                               {"name", "Early"},
                               {"status", "active"},
                               {"max_approved_organizations", 10}};
  const Json target = Json{{"module_id", "cat-1"}, {"service_company_id", "org-2"}};
  const std::string catalog = "/rest/v1/platform_module_catalog";
  const std::string save = "/rest/v1/rpc/save_platform_module_catalog_item_for_owner";
  const std::string execute = "/rest/v1/rpc/execute_commerce_command";
  // Each case puts its faults on one request, chosen by method and path, while the other requests
  // of the same call get their usual answers. An update is therefore listed twice, for its read
  // and its save, and an archive three times, for its entry, its targets and its save. A new
  // backend request in one of these calls needs a case of its own.
  testing::runStoreFaultMatrix(
      world,
      {{{.name = "access programmes",
         .method = "GET",
         .path = "/rest/v1/commercial_access_programs",
         .foreignReply = Json::array({programRow}),
         .call = [&] { return testing::discard(commerce.getAccessProgramsForPlatformOwner()); }},
        plain},
       {{.name = "modules",
         .method = "GET",
         .path = catalog,
         .foreignReply = Json::array({moduleRow()}),
         .call = [&] { return testing::discard(commerce.getModulesForPlatformOwner()); }},
        plain},
       {{.name = "technical registry",
         .method = "GET",
         .path = "/rest/v1/platform_technical_catalog_registry",
         .foreignReply = Json::array({Json{{"technical_key", "devices"},
                                           {"item_kind", "module"},
                                           {"technical_module_type", "core"},
                                           {"contract_version", "1"}}}),
         .call = [&] { return testing::discard(commerce.getTechnicalCatalogRegistryForOwner()); }},
        plain},
       {{.name = "distribution targets",
         .method = "POST",
         .path = "/rest/v1/rpc/get_platform_module_distribution_targets_for_owner",
         .foreignReply = Json::array({target}),
         .call =
             [&] { return testing::discard(commerce.getDistributionTargetsForOwner(catalogId("cat-1"))); }},
        plain},
       {{.name = "commercial snapshot",
         .method = "POST",
         .path = "/rest/v1/rpc/get_organization_commercial_snapshot_for_owner",
         .foreignReply = Json{{"organization_id", "org-2"}},
         .call =
             [&] {
               return testing::discard(
                   commerce.getOrganizationCommercialSnapshotForOwner(organization("org-1")));
             }},
        plain},
       {{.name = "archive plan",
         .method = "POST",
         .path = execute,
         .foreignReply = Json::array(),
         .call = [&] { return commerce.archiveBasePlan(stored); }},
        command},
       {{.name = "delete unused plan",
         .method = "POST",
         .path = execute,
         .foreignReply = Json::array(),
         .call = [&] { return commerce.deleteUnusedBasePlan(stored); }},
        command},
       {{.name = "programme status",
         .method = "POST",
         .path = execute,
         .foreignReply = Json::array(),
         .call = [&] { return commerce.setAccessProgramStatus(program.id, "paused", program); }},
        command},
       {{.name = "programme terms",
         .method = "POST",
         .path = execute,
         .foreignReply = Json::array(),
         .call =
             [&] {
               return commerce.updateAccessProgram("pln", 12, kit::Decimal(10), program, std::nullopt);
             }},
        command},
       // The offer's reply must be an object.
       {{.name = "programme offer",
         .method = "POST",
         .path = execute,
         .foreignReply = Json::array(),
         .call = [&] { return testing::discard(commerce.configureAndApproveProgramOffer(offer)); }},
        testing::withOutcomes(command,
                              {{testing::StoreFault::otherOrganizationRow, FaultOutcome::formatError()}})},
       {{.name = "create module",
         .method = "POST",
         .path = save,
         .foreignReply = Json::array(),
         .call = [&] { return commerce.createModule(newModule, {}); }},
        plain},
       {{.name = "update module: its entry",
         .method = "GET",
         .path = catalog,
         .foreignReply = Json::array({entry}),
         .call =
             [&] {
               return commerce.updateModule(catalogId("cat-1"), Json{{"name", "Nowa"}}, {});
             }},
        plain},
       {{.name = "update module: the save",
         .method = "POST",
         .path = save,
         .foreignReply = Json::array(),
         .call =
             [&] {
               // The same call as in the case before, but the entry is now read normally and the
               // fault meets the save that follows.
               return commerce.updateModule(catalogId("cat-1"), Json{{"name", "Nowa"}}, {});
             }},
        plain},
       {{.name = "archive module: its entry",
         .method = "GET",
         .path = catalog,
         .foreignReply = Json::array({entry}),
         .call = [&] { return commerce.archiveModule(catalogId("cat-1")); }},
        plain},
       {{.name = "archive module: its targets",
         .method = "POST",
         .path = "/rest/v1/rpc/get_platform_module_distribution_targets_for_owner",
         .foreignReply = Json::array({target}),
         .call = [&] { return commerce.archiveModule(catalogId("cat-1")); }},
        plain},
       {{.name = "archive module: the save",
         .method = "POST",
         .path = save,
         .foreignReply = Json::array(),
         .call = [&] { return commerce.archiveModule(catalogId("cat-1")); }},
        plain}});
}

}  // namespace
}  // namespace talvaris
