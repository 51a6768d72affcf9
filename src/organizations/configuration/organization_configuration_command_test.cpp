// The configuration command: the strict read, the preview rules against the module registry and the
// resolver, and apply with its refusals; the adapter over the fake backend through the store fault matrix.
#include "src/organizations/configuration/organization_configuration_command.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/organizations/configuration/organization_configuration_test_support.h"

namespace talvaris {
namespace {

using kit::Json;
using Issue = OrganizationConfigurationValidationIssue;
using testing::configurationReply;
using testing::moduleJson;

// Tests the configuration command from the parsed reply up to the adapter that talks to the
// backend. The parsing tests change a valid reply and compare the exception text, which
// readFailure returns, with an empty text standing for an accepted reply. The command tests run
// against a fixture whose port hands out queued replies, records the applied requests and counts
// reads. The adapter tests use a fake backend and compare the JSON body that was sent. Futures
// settle when the loop runs, so results are examined after that.
std::string readFailure(const Json& reply) {
  try {
    OrganizationConfigurationCommandRead::fromJson(reply);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(OrganizationConfigurationCommandRead, ReadsTheRecordStrictly) {
  const Json base = configurationReply("org-1", {moduleJson("customers", true)});
  // Builds a copy of the valid reply with one member replaced; base itself stays unchanged, so the
  // cases do not affect each other.
  auto with = [&](const char* key, Json value) {
    kit::JsonObjectBuilder b(base);
    b.set(key, std::move(value));
    return b.build();
  };
  struct Case {
    const char* name;
    Json reply;
    std::string error;
  };
  // The expected texts are complete, including the failure code in front. The blank module key has
  // no such prefix because that exception comes from the module state's own parser and passes
  // through fromJson unchanged.
  const std::vector<Case> cases = {
      {"accepted", base, ""},
      {"blank id", with("organizationId", "  "),
       "configurationReplyInvalid: Organization command read requires organizationId."},
      {"empty version", with("configurationVersion", ""),
       "configurationReplyInvalid: Organization command read requires configurationVersion."},
      {"unknown kind", with("assignmentKind", "trial"),
       "configurationReplyInvalid: Organization command read is incomplete."},
      {"modules not a list", with("modules", Json::object()),
       "configurationReplyInvalid: Organization command read is incomplete."},
      {"owner source without owner access", with("configurationSource", "owner_access"),
       "configurationReplyInvalid: Inconsistent organization configuration source."},
      {"matching source", with("configurationSource", "commercial"), ""},
      {"name of another type", with("organizationName", 5),
       "configurationReplyInvalid: Organization command read: organizationName must be a string."},
      {"preset version text", with("presetVersion", "3"),
       "configurationReplyInvalid: Organization command read: presetVersion must be a number."},
      {"blank module key", with("modules", Json::array({Json{{"module_key", " "}}})),
       "get_organization_environment_module_states requires a non-blank module_key"},
      {"no snapshot yet", with("currentSnapshotId", nullptr), ""},
      {"blank snapshot id", with("currentSnapshotId", " "),
       "configurationReplyInvalid: Organization command read: currentSnapshotId must not be blank."},
      {"snapshot id of another type", with("currentSnapshotId", 4),
       "configurationReplyInvalid: Organization command read: currentSnapshotId must be a string."},
      {"blank source preset version", with("sourcePresetVersionId", ""),
       "configurationReplyInvalid: Organization command read: sourcePresetVersionId must not be blank."},
  };
  for (const Case& c : cases) EXPECT_EQ(readFailure(c.reply), c.error) << c.name;
}

// Each entry pairs a member with the message expected when it is missing. The path modules, 0,
// module_key reaches into the first module, so the reply needs at least one. assignmentKind and
// modules share a message because fromJson tests them in one condition.
TEST(OrganizationConfigurationCommandRead, EveryRequiredKeyMustBeThere) {
  const std::string incomplete = "configurationReplyInvalid: Organization command read is incomplete.";
  kit::testing::expectMembersRequired(
      configurationReply("org-1", {moduleJson("customers", true)}),
      {{"organizationId", "configurationReplyInvalid: Organization command read requires organizationId."},
       {"configurationVersion",
        "configurationReplyInvalid: Organization command read requires configurationVersion."},
       {"assignmentKind", incomplete},
       {"modules", incomplete},
       {{"modules", 0, "module_key"},
        "get_organization_environment_module_states requires a non-blank module_key"}},
      [](const Json& value) { return readFailure(value); });
}

TEST(OrganizationConfigurationCommandRead, KeepsObjectsOnlyAndReadsTheVersionFlag) {
  kit::JsonObjectBuilder b(configurationReply("org-1", {}));
  // Of the three items the number 7 is dropped, which leaves two states, and just customers is
  // configured.
  b.set("modules", Json::array({moduleJson("customers", true), 7, moduleJson("devices", false)}));
  b.set("presetVersion", 3.9);
  b.set("moduleConfigurationVersion", 2);
  const auto read = OrganizationConfigurationCommandRead::fromJson(b.build());
  ASSERT_EQ(read.modules().size(), 2u);
  EXPECT_EQ(read.configuredModuleKeys().items(), std::vector<std::string>{"customers"});
  EXPECT_EQ(read.presetVersion(), 3);
  EXPECT_FALSE(read.moduleConfigurationV1());
  // The builder keeps its earlier changes, so this reply still holds the stray 7 and the preset
  // version 3.9; the flag follows the version number alone.
  b.set("moduleConfigurationVersion", 1);
  EXPECT_TRUE(OrganizationConfigurationCommandRead::fromJson(b.build()).moduleConfigurationV1());
  // Overrides of the wrong type are no reason to refuse the read: the text is ignored and both
  // lists stay empty.
  b.set("moduleOverrides", "broken");
  EXPECT_TRUE(
      OrganizationConfigurationCommandRead::fromJson(b.build()).moduleOverrides().addedModuleKeys.empty());
}

// One row of the preference table: the fixture's flag, the wanted preference, the key as typed and
// the expected outcome. An empty issue list means that the preview must be valid.
struct PreviewCase {
  const char* name;
  bool v1;
  bool enable;
  std::string key;
  std::vector<Issue> issues;
  std::vector<std::string> added;
  std::vector<std::string> missing;
};

TEST(OrganizationConfigurationCommand, PreviewsOnePreferenceAgainstTheResolver) {
  // customers is configured and effective; devices needs customers and is configured; reports needs devices
  // and is not configured; rentals is configured with its preference off.
  const std::vector<PreviewCase> cases = {
      {"turn on a configured module", false, true, "devices", {}, {}, {}},
      {"key with blanks and capitals", false, true, "  DEVICES ", {}, {}, {}},
      {"hyphenated key", false, true, "work-orders", {Issue::unknownModule}, {}, {}},
      {"unregistered key", false, true, "ghosts", {Issue::unknownModule}, {}, {}},
      {"not writable without v1", false, false, "customers", {Issue::preferenceNotWritable}, {}, {}},
      {"v1 turns on and configures", true, true, "reports", {}, {"reports"}, {}},
      {"v1 off never removes", true, false, "devices", {}, {}, {}},
  };
  // Each case gets its own fixture, because the v1 flag belongs to the record that the preview
  // starts from. Turning on reports under v1 adds just that key: its dependencies devices and
  // customers are configured already.
  for (const PreviewCase& c : cases) {
    testing::ConfigurationFixture f(c.v1);
    // The default actor holds no special rights, and no case expects a permission issue: a single
    // preference does not need the rights that a replacement does.
    const auto preview = f.command->previewSetModulePreference({}, c.enable, c.key, f.read);
    EXPECT_EQ(std::vector<Issue>(preview.issues.begin(), preview.issues.end()), c.issues) << c.name;
    EXPECT_EQ(preview.addedModuleKeys.items(), c.added) << c.name;
    // Turning a preference off leaves the module in the configured set, so this holds for the off
    // cases too.
    EXPECT_TRUE(preview.removedModuleKeys.empty()) << c.name;
    // The preview carries the normalized key even when the module is unknown: "  DEVICES " becomes
    // "devices", and "ghosts" stays as it is.
    EXPECT_EQ(preview.moduleKey, normalizeModuleKeyText(c.key)) << c.name;
  }
}

// customers is not configured here, so devices lacks its dependency. reports is configured as well
// and depends on devices, yet the map has one entry: it names the module being turned on, not
// those further up the chain.
TEST(OrganizationConfigurationCommand, APreferenceOnWithoutItsDependencyNamesWhatIsMissing) {
  testing::ConfigurationFixture f(false, {moduleJson("customers", false, false, true),
                                          moduleJson("devices", true), moduleJson("reports", true)});
  const auto preview = f.command->previewSetModulePreference({}, true, "devices", f.read);
  EXPECT_TRUE(preview.issues.contains(Issue::missingMandatoryDependency));
  ASSERT_EQ(preview.missingMandatoryDependenciesByModule.size(), 1u);
  EXPECT_EQ(preview.missingMandatoryDependenciesByModule.at(ModuleKey("devices")),
            OrderedKeySet<ModuleKey>({ModuleKey("customers")}));
}

TEST(OrganizationConfigurationCommand, PreviewsAReplacementOfTheConfiguredSet) {
  testing::ConfigurationFixture f(true);
  const OrganizationConfigurationCommandActor admin{.platformInternalFullAccess = true,
                                                    .mayEditConfiguredModules = true};
  // Normalizing turns the first two texts into the same key and the blank one is dropped, so three
  // inputs leave one configured module.
  auto preview = f.command->previewReplaceConfiguredModules(admin, {"reports", "  REPORTS ", ""}, f.read);
  EXPECT_EQ(preview.afterConfiguredModuleKeys.items(), std::vector<std::string>{"reports"});
  // Dependencies are followed through the chain: reports needs devices, and devices needs
  // customers. Both are missing even though they are configured before the change, because the
  // check looks at the replaced set.
  EXPECT_EQ(preview.missingMandatoryDependencies,
            OrderedKeySet<ModuleKey>({ModuleKey("devices"), ModuleKey("customers")}));
  EXPECT_EQ(preview.missingMandatoryDependenciesByModule.at(ModuleKey("reports")).size(), 2u);
  // The removed keys are the previously configured ones absent from the new set, in the order of
  // the record's modules.
  EXPECT_EQ(preview.removedModuleKeys.items(), (std::vector<std::string>{"customers", "devices", "rentals"}));
  EXPECT_TRUE(preview.issues.contains(Issue::missingMandatoryDependency));

  // The key is valid and has no missing dependency, so the actor without rights is what brings the
  // issue.
  preview = f.command->previewReplaceConfiguredModules({}, {"customers"}, f.read);
  EXPECT_TRUE(preview.issues.contains(Issue::internalConfigurationNotAllowed)) << "the owner's actor";

  // Without v1 the commercial configuration refuses a replacement even for an actor with full
  // rights. The unknown key is reported beside it, which shows that the preview collects issues
  // instead of stopping at the first.
  testing::ConfigurationFixture commercial(false);
  preview =
      commercial.command->previewReplaceConfiguredModules(admin, {"customers", "bad-key"}, commercial.read);
  EXPECT_TRUE(preview.issues.contains(Issue::commercialConfigurationIsImmutable));
  EXPECT_TRUE(preview.issues.contains(Issue::unknownModule));
}

TEST(OrganizationConfigurationCommand, AppliesThenReadsBack) {
  testing::ConfigurationFixture f(true);
  auto preview = f.command->previewSetModulePreference({}, false, "devices", f.read);
  // The reply for the read-back must be queued before apply runs, and it must belong to the same
  // organization, or the apply ends in a read-back failure.
  f.port->readReplies.push_back(f.read);
  auto result = f.command->apply(preview);
  f.loop.runUntilIdle();
  ASSERT_FALSE(result.hasError());
  ASSERT_EQ(f.port->applied.size(), 1u);
  const auto& sent = f.port->applied[0];
  // Version and snapshot id come from the record the preview was made from, which lets the backend
  // refuse a change based on an outdated read.
  EXPECT_EQ(sent.expectedConfigurationVersion, "v-1");
  EXPECT_EQ(sent.expectedSnapshotId, "snap-1");
  // A preference change carries one key and its value; the set stays absent, as it belongs to a
  // replacement.
  EXPECT_FALSE(sent.configuredModuleKeys.has_value());
  EXPECT_EQ(sent.moduleKey, "devices");
  // The comparison is with an optional: an absent preference would not equal false, so this proves
  // that the off value was really sent.
  EXPECT_EQ(sent.preferenceEnabled, false);

  // Each case arranges one failure and states how many reads may follow. A refused write leaves
  // nothing to read back, so both refusals expect 0; the last case writes first and fails in its
  // single read.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;
    std::size_t reads;
  };
  const std::vector<Case> cases = {
      {"conflict never reads back",
       [&] {
         f.port->applyError = std::make_exception_ptr(OrganizationConfigurationVersionConflictException());
       },
       "Organization configuration version conflict.", 0},
      {"other refusal as it came",
       [&] { f.port->applyError = std::make_exception_ptr(kit::backend::BackendError(400, "22023", "bad")); },
       "backend error 22023 (HTTP 400): bad", 0},
      {"read-back failure", [&] { f.port->readError = std::make_exception_ptr(kit::StateError("down")); },
       "Organization configuration read-back failed.", 1},
  };
  for (const Case& c : cases) {
    // The cases share one port, so errors and counts of the previous case must be cleared before
    // the next failure is arranged.
    f.port->reset();
    c.arrange();
    // apply takes its preview by value, so the same preview can be sent again in each case.
    auto failed = f.command->apply(preview);
    f.loop.runUntilIdle();
    ASSERT_TRUE(failed.hasError()) << c.name;
    EXPECT_EQ(testing::failureText(failed.error()), c.error) << c.name;
    EXPECT_EQ(f.port->reads, c.reads) << c.name;
  }
  // An unregistered key gives a preview with an issue. apply must refuse it before it reaches the
  // port, hence the check that nothing was recorded.
  auto invalid = f.command->previewSetModulePreference({}, true, "ghosts", f.read);
  f.port->reset();
  auto refused = f.command->apply(invalid);
  f.loop.runUntilIdle();
  EXPECT_TRUE(refused.hasError());
  EXPECT_TRUE(f.port->applied.empty());
}

TEST(OrganizationConfigurationCommand, ARecordOfAnotherOrganizationIsNeverTaken) {
  testing::ConfigurationFixture f(true);
  const auto other = testing::ConfigurationFixture::readOf("org-2", {testing::moduleJson("customers", true)});
  f.port->readReplies.push_back(other);
  // The padded id is trimmed when it is made, so the mismatch comes from the org-2 reply and not
  // from the blanks.
  auto read = f.command->read(OrganizationId::require(" org-1 "));
  f.loop.runUntilIdle();
  ASSERT_TRUE(read.hasError());
  EXPECT_EQ(testing::failureText(read.error()), "Organization configuration response mismatch.");
  // A read-back of another organization after an apply is no confirmation either.
  auto applied = f.command->apply(f.command->previewSetModulePreference({}, false, "devices", f.read));
  f.loop.runUntilIdle();
  ASSERT_TRUE(applied.hasError());
  EXPECT_EQ(testing::failureText(applied.error()), "Organization configuration read-back failed.");
  // The same command accepts its own organization's record afterwards, so an earlier refusal has
  // no lasting effect.
  f.port->readReplies = {f.read};
  auto own = f.command->read(OrganizationId::require("org-1"));
  f.loop.runUntilIdle();
  EXPECT_FALSE(own.hasError());
}

TEST(SupabaseOrganizationConfigurationCommandPort, SendsTheTrimmedIdAndRefusesAnotherOrganization) {
  testing::StoreTestWorld world;
  Json reply = configurationReply("org-1", {moduleJson("customers", true)});
  // The handler captures reply by reference, so assigning a new value below changes the next
  // answer without registering again.
  world.fake->onRpc("get_organization_configuration_command_read",
                    [&](const Json&, const auto&) { return reply; });
  SupabaseOrganizationConfigurationCommandPort port(world.client);
  EXPECT_EQ(testing::settledValue(world, port.read(OrganizationId::require(" org-1 "))).organizationId(),
            "org-1");
  // The calls are collected before the later reads, which is why exactly one is expected.
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/get_organization_configuration_command_read");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Json::parse(calls[0].body), (Json{{"organization_id_input", "org-1"}}));
  reply = configurationReply("org-1 ", {});
  EXPECT_EQ(testing::settledValue(world, port.read(OrganizationId::require("org-1"))).organizationId(),
            "org-1")
      << "a padded reply id is read trimmed";
  // This reply is well formed and passes fromJson; the refusal comes from the port's own
  // comparison of the ids.
  reply = configurationReply("org-2", {});
  EXPECT_EQ(testing::settledFailure(world, port.read(OrganizationId::require("org-1"))),
            "configurationReplyInvalid: Organization configuration command response mismatch.");
  // An array is refused before parsing starts, so the message is the port's and not one about a
  // missing member.
  reply = Json::array();
  EXPECT_EQ(testing::settledFailure(world, port.read(OrganizationId::require("org-1"))),
            "configurationReplyInvalid: Organization configuration command read must return an object.");
}

TEST(SupabaseOrganizationConfigurationCommandPort, FaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->onRpc("get_organization_configuration_command_read",
                    [](const Json&, const auto&) { return configurationReply("org-1", {}); });
  world.fake->onRpc("apply_organization_configuration_command",
                    [](const Json&, const auto&) { return Json(); });
  SupabaseOrganizationConfigurationCommandPort port(world.client);
  // A reply for another organization must end in a format error here, while the apply run below
  // expects success, since the port does not look at what the apply RPC returns.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_organization_configuration_command_read",
       .foreignReply = configurationReply("org-2", {}),
       .call = [&] { return testing::discard(port.read(OrganizationId::require("org-1"))); }},
      testing::passThroughFaults(testing::FaultOutcome::formatError()));
  // The other fields keep their defaults: the kind is setModulePreference, and the snapshot id,
  // key set, module key and preference are absent.
  OrganizationConfigurationApplyRequest request{.expectedConfigurationVersion = "v-1",
                                                .organizationId = OrganizationId::require("org-1")};
  // A serialization failure is the one fault with an outcome of its own, the version conflict;
  // other failures must reach the caller unchanged.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/apply_organization_configuration_command",
       .foreignReply = Json::object(),
       .call = [&] { return port.apply(request); }},
      testing::withOutcomes(
          testing::passThroughFaults(testing::FaultOutcome::succeeds()),
          {{testing::StoreFault::serializationFailure,
            testing::FaultOutcome::throws<OrganizationConfigurationVersionConflictException>(
                "Organization configuration version conflict.")}}));
  // The matrix makes a number of calls with the same request, so the body of the last one stands
  // for them.
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/apply_organization_configuration_command");
  ASSERT_FALSE(calls.empty());
  // The absent fields must appear as null members: leaving one out of the body would make the
  // comparison fail.
  EXPECT_EQ(Json::parse(calls.back().body), (Json{{"organization_id_input", "org-1"},
                                                  {"command_kind_input", "setModulePreference"},
                                                  {"expected_configuration_version_input", "v-1"},
                                                  {"expected_snapshot_id_input", nullptr},
                                                  {"module_keys_input", nullptr},
                                                  {"module_key_input", nullptr},
                                                  {"preference_enabled_input", nullptr}}));
}

}  // namespace
}  // namespace talvaris
