// The shared scoped loader body over a fake store and a settable acting context: which refusals stop the
// store call, which are reported, the scope re-check after the store's await and the module's row check.
#include "src/organizations/scoped_module_load.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/state/provider.h"
#include "src/organizations/testing/module_access_test_sources.h"
#include "src/testing/provider_test_world.h"

namespace talvaris {
namespace {

// Runs the shared loader body against a recording store and compares the outcome text, the store
// calls and the reported refusals. loadRows builds the rules, the read and the row check for one
// load, and the first two tests wrap it in a provider inside a LoadWorld, which holds the store,
// the acting context and the report list. The first test sets everything before the read. The
// second holds the store's reply open, so that the organization can change between the call and
// its completion. The last looks at scope records alone, with no load.
constexpr const char* kOrg = "00000000-0000-4000-8000-0000000000a1";
constexpr const char* kOtherOrg = "00000000-0000-4000-8000-0000000000b2";

class LoadFailure : public std::runtime_error {
 public:
  // The base takes its copy of the text and is initialized before the member, so moving the text
  // into code_ afterwards leaves what() intact.
  explicit LoadFailure(std::string code) : std::runtime_error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

PlatformContext contextOf(const std::string& role, const std::string& org = kOrg) {
  return testing::actingContext(role, org);
}

// The organizations of the rows a read returns.
using Rows = std::vector<std::string>;

// Records a call before choosing its answer, so a refused or still pending read counts as a call
// too. A refusal wins over a held reply, and a held reply wins over the ready rows.
struct FakeRowStore {
  std::vector<std::string> calls;  // the organization of each call
  Rows rows;
  bool refuses = false;                      // the store answers with the module's refusal
  // Reads made while this is set share the one completer, so completing it once answers them all.
  std::optional<kit::Completer<Rows>> held;  // set: the reply waits for the test

  kit::Future<Rows> read(std::string organizationId) {
    calls.push_back(organizationId);
    if (refuses) return kit::Future<Rows>::failed(std::make_exception_ptr(LoadFailure("denied")));
    if (held) return held->future();
    return kit::Future<Rows>::ready(rows);
  }
};

// Throws unless overridden, so a container built without the override from LoadSources::overrides
// fails instead of reading from some default store.
inline const kit::Provider<std::shared_ptr<FakeRowStore>> fakeRowStoreProvider(
    [](kit::Ref&) -> std::shared_ptr<FakeRowStore> { throw kit::StateError("unbound"); });

const ModuleKey& testModule() {
  static const ModuleKey key("test_module");
  return key;
}

// Starts as an owner of kOrg and shares its store by pointer, so a test can still change rows,
// refuses or held after the overrides have been handed out.
struct LoadSources : testing::ModuleAccessTestSources {
  LoadSources() : ModuleAccessTestSources(contextOf("owner")) {}

  std::shared_ptr<FakeRowStore> store = std::make_shared<FakeRowStore>();

  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = accessOverrides();
    all.push_back(fakeRowStoreProvider.overrideWithValue(store));
    return all;
  }
};

struct LoadWorld : testing::ProviderTestWorld<LoadSources, LoadFailure> {
  std::vector<ScopeRecord> reports;
};

// What one load asks of the shared body.
struct LoadSetup {
  std::optional<std::string> keyOrganization{};  // the organization the key names; none: the scope's
  bool reportsRefusalBeforeCall = true;
  bool reports = true;  // the rules carry a reporter
};

// The scope is read once at the start and its organization is copied into the closures, so the
// read and the row check keep judging by the scope the load began with, even after the acting
// context changes. The reporter keeps `world` as a raw pointer, so the world must outlive the
// load.
kit::Future<Rows> loadRows(kit::Ref ref, LoadWorld* world, LoadSetup setup) {
  const ScopeRecord scope = readScopeRecord(ref);
  ScopedModuleReadRules rules{.module = testModule(),
                              .rights = {"resources.view"},  // a key the capability catalogue knows
                              .denial = [] { return std::make_exception_ptr(LoadFailure("denied")); },
                              .isDenial =
                                  [](const std::exception_ptr& error) {
                                    // An exception_ptr can only be examined by rethrowing it. Just
                                    // a LoadFailure with the code "denied" counts as a refusal;
                                    // the FormatError of the row check ends in the last branch and
                                    // gives false.
                                    try {
                                      std::rethrow_exception(error);
                                    } catch (const LoadFailure& failure) {
                                      return failure.code() == "denied";
                                    } catch (...) {
                                      return false;
                                    }
                                  },
                              .reportDenial = nullptr,
                              .reportsRefusalBeforeCall = setup.reportsRefusalBeforeCall};
  if (setup.reports)
    rules.reportDenial = [world](const kit::Ref&, const ScopeRecord& s) { world->reports.push_back(s); };
  ScopedModuleLoad<Rows, FakeRowStore> load{.rules = std::move(rules), .store = &fakeRowStoreProvider};
  const std::string scopeOrganization = scope.organization() ? scope.organization()->value() : std::string();
  load.read = [setup, scopeOrganization](FakeRowStore& store) {
    const std::string organization = setup.keyOrganization.value_or(scopeOrganization);
    // Thrown before store.read, so the call list stays empty. With a key of kOtherOrg under a
    // scope of kOrg the table expects "denied", 0 calls and 1 report, the same as for a refusal by
    // the guard.
    if (organization != scopeOrganization) throw LoadFailure("denied");
    return store.read(organization);
  };
  // One foreign row rejects the whole reply, while an empty reply passes.
  load.check = [scopeOrganization](const Rows& rows) {
    for (const std::string& org : rows)
      if (org != scopeOrganization) throw kit::FormatError("rows of another scope");
  };
  return loadScopedModuleRead(ref, scope, std::move(load));
}

TEST(ScopedModuleLoad, RefusalsStopTheCallAndAreReportedAsTheRulesSay) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool moduleAllowed;
    bool storeRefuses;
    LoadSetup setup;
    const char* outcome;
    std::size_t calls;
    std::size_t reports;
  };
  // An empty outcome means the load succeeded. The calls column separates two kinds of refusal: 0
  // when the guard or the key stopped the load, 1 when the store itself refused. Turning
  // reportsRefusalBeforeCall off silences only the first kind, so the store's refusal still gives
  // 1 report.
  const Row rows[] = {
      {"an owner reads", "owner", {}, true, false, {}, "", 1, 0},
      {"a member with the right reads", "member", {"resources.view"}, true, false, {}, "", 1, 0},
      {"a member without the right", "member", {"resources.manage"}, true, false, {}, "denied", 0, 1},
      {"the module off", "owner", {}, false, false, {}, "denied", 0, 1},
      {"a customer membership", "customer", {"resources.view"}, true, false, {}, "denied", 0, 1},
      {"the store refuses", "owner", {}, true, true, {}, "denied", 1, 1},
      {"a key of another organization",
       "owner",
       {},
       true,
       false,
       {.keyOrganization = kOtherOrg},
       "denied",
       0,
       1},
      {"a guard refusal unreported",
       "member",
       {},
       true,
       false,
       {.reportsRefusalBeforeCall = false},
       "denied",
       0,
       0},
      {"another organization's key unreported",
       "owner",
       {},
       true,
       false,
       {.keyOrganization = kOtherOrg, .reportsRefusalBeforeCall = false},
       "denied",
       0,
       0},
      {"the store's refusal still reported",
       "owner",
       {},
       true,
       true,
       {.reportsRefusalBeforeCall = false},
       "denied",
       1,
       1},
      {"rules without a reporter", "member", {}, true, false, {.reports = false}, "denied", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps calls and reports from adding up across rows.
    LoadWorld world;
    world.act(contextOf(row.role), row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    world.store->refuses = row.storeRefuses;
    // The row belongs to the scope's organization, so the row check cannot be what makes a load
    // fail here.
    world.store->rows = {kOrg};
    const kit::FutureProvider<Rows> provider(
        [&world, setup = row.setup](kit::Ref& ref) { return loadRows(ref, &world, setup); });
    EXPECT_EQ(world.outcomeOf(provider), row.outcome);
    EXPECT_EQ(world.store->calls.size(), row.calls);
    // Must stop the test on a mismatch, because front() below needs a list that is not empty.
    ASSERT_EQ(world.reports.size(), row.reports);
    if (row.reports) EXPECT_EQ(world.reports.front(), readScopeRecord(world.container));
  }
}

TEST(ScopedModuleLoad, DropsAReplyWhoseScopeMovedAndChecksTheRowsOfACurrentOne) {
  struct Row {
    const char* name;
    Rows rows;
    bool switchWhileReading;
    const char* outcome;
  };
  const Row rows[] = {
      {"rows of the scope", {kOrg, kOrg}, false, ""},
      {"a row of another organization", {kOrg, kOtherOrg}, false, "rows of another scope"},
      {"the organization switched meanwhile", {kOrg}, true, StaleActiveOrganizationContextException::text},
      // The stale check comes first: a late reply is dropped, not judged.
      {"a late reply with a foreign row", {kOtherOrg}, true, StaleActiveOrganizationContextException::text},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoadWorld world;
    // Without a completer in place the store would answer at once, leaving no moment in which to
    // switch the organization.
    world.store->held.emplace();
    std::vector<kit::Future<Rows>> loads;
    kit::FutureProvider<Rows> provider([&world, &loads](kit::Ref& ref) {
      // Each run of the provider is kept, since a switch may run it again; the first entry is the
      // load whose scope moved.
      loads.push_back(loadRows(ref, &world, {}));
      return loads.back();
    });
    (void)world.outcomeOf(provider, [&] {
      if (row.switchWhileReading) {
        world.container.read(world.context.notifier())->setState(contextOf("owner", kOtherOrg));
        // Lets the switch take effect before the reply arrives, so the load resumes under a scope
        // that is already stale.
        world.loop.runUntilIdle();
      }
      world.store->held->complete(row.rows);
    });
    ASSERT_FALSE(loads.empty());
    ASSERT_TRUE(loads.front().isReady());
    // Stays empty when the load succeeded, which matches the empty outcome in the table.
    std::string outcome;
    if (loads.front().hasError()) {
      try {
        std::rethrow_exception(loads.front().error());
      } catch (const std::exception& e) {
        outcome = e.what();
      }
    }
    EXPECT_EQ(outcome, row.outcome);
    ASSERT_FALSE(world.store->calls.empty());
    EXPECT_EQ(world.store->calls.front(), kOrg);
    // Neither a stale scope nor a foreign row is a denial by the rules' isDenial, so nothing may
    // be reported.
    EXPECT_TRUE(world.reports.empty());
  }
}

TEST(ScopedModuleLoad, TheScopesOrganizationIsTheActingOneAndNoneIsStale) {
  LoadWorld world;
  world.act(contextOf("owner"), {});
  const ScopeRecord acting = readScopeRecord(world.container);
  ASSERT_TRUE(acting.snapshot.fingerprint);
  EXPECT_EQ(scopeOrganization(acting), OrganizationId::require(kOrg));
  // The epoch is the live one, so only the absent snapshot content can cause the throw: a scope
  // without an organization is treated as stale, not answered with a blank id.
  EXPECT_THROW((void)scopeOrganization(ScopeRecord{.epoch = acting.epoch}),
               StaleActiveOrganizationContextException);
}

}  // namespace
}  // namespace talvaris
