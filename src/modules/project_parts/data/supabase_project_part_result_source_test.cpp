// The result source adapter: its own scope guard (before, after and on a refusal), the ids it refuses
// without a call, the envelope, page and preview identity rules, and the fault matrix over candidates and
// preview.
#include "src/modules/project_parts/data/supabase_project_part_result_source.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_parts/testing/project_part_json.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using namespace testing;

// The same uuid is kept twice: the text goes into reply envelopes and expected parameters, the id
// into the calls. Both must come from one number, or each reply would echo a project that was not
// asked for.
const std::string kSourceProject = projectUuidOf(1);
const ProjectId kSourceProjectId = ProjectId::require(kSourceProject);

// The two epochs are plain fillers here: the scope test in SourceWorld ignores the record it gets
// and counts down instead. The organization id is what reaches the RPC and what the reply must
// echo.
ScopeRecord scopeOf(const std::string& organization = kOrg) {
  ScopeRecord scope;
  scope.epoch = 3;
  scope.snapshot.epoch = 5;
  // The fingerprint is optional. GuardsItsScopeAroundEveryCall resets it to stand for a user
  // without an active organization.
  scope.snapshot.fingerprint =
      ActiveOrganizationContextFingerprint{.identityId = ProfileId::require("p1"),
                                           .organizationId = OrganizationId::require(organization),
                                           .membershipRole = MembershipRole::owner,
                                           .accessScope = std::nullopt};
  return scope;
}

// Adds to a body the fields by which a reply is tied to its request. A case that passes another
// `org` gets a reply that is well formed except for its organization.
Json envelope(Json body, const std::string& org = kOrg) {
  kit::JsonObjectBuilder reply(body);
  reply.set("schemaVersion", 1).set("organizationId", org).set("projectId", kSourceProject);
  return reply.build();
}

// Without a cursor the page carries a JSON null, which is accepted for a page of any allowed
// length. A cursor that is given has to name the last item of the page.
Json candidatePage(std::vector<Json> items, Json cursor = nullptr) {
  return envelope(Json{{"items", Json::array(std::move(items))}, {"nextCursor", std::move(cursor)}});
}

// A source whose scope stays current for `freshChecks` more checks.
struct SourceWorld {
  // Declared before the source on purpose: members are initialized in declaration order, and the
  // source's initializer reads both `world.client` and `freshChecks`.
  StoreTestWorld world;
  // Shared, because the source keeps its own copy of the lambda; a test that writes through this
  // pointer still changes the count that copy reads. 1000 is meant as "never runs out" for the
  // tests that do not care about the scope.
  std::shared_ptr<int> freshChecks = std::make_shared<int>(1000);
  // The count is compared before it is lowered. With 1 the first check sees 1 and passes, the
  // second sees 0 and fails; with 0 the first check already fails. After that the count goes
  // negative, so the scope does not become current again.
  SupabaseProjectPartResultSource source{world.client,
                                         [c = freshChecks](const ScopeRecord&) { return (*c)-- > 0; }};
};

// Settles the future and gives its failure as text, with "" for success, so that a table can hold
// good and bad cases in one column. The `auto` parameter lets it take the futures of both list and
// preview.
std::string sourceFailure(StoreTestWorld& world, auto future) {
  return talvaris::testing::settledFailure(world, future);
}

TEST(SupabaseProjectPartResultSource, SendsTheScopesIdsWithEachCall) {
  SourceWorld w;
  // Both handlers append here. Each call is settled before the next one starts, so index 0 is the
  // list call and index 1 the preview.
  std::vector<Json> sent;
  w.world.fake->onRpc("list_my_project_part_result_candidates", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return candidatePage({candidateJson(1)});
  });
  w.world.fake->onRpc("preview_my_project_part_result", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return envelope(previewJson(1));
  });
  (void)talvaris::testing::settledValue(
      w.world, w.source.list(ToolResultId::require(resultUuidOf(9)), kSourceProjectId, scopeOf()));
  const ProjectPartReusePreview preview = talvaris::testing::settledValue(
      w.world, w.source.preview(kSourceProjectId, ToolResultId::require(resultUuidOf(1)), scopeOf()));
  // Read from the parsed preview, so this shows that the reply came through the envelope and was
  // not just accepted.
  EXPECT_TRUE(preview.shareRequired);
  // An assertion that ends the test, since the lines below index into the vector.
  ASSERT_EQ(sent.size(), 2u);
  // The limit of 50 is no argument of list: the source adds it itself. PageRules holds the reply
  // to the same number.
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kSourceProject},
                           {"before_id_input", resultUuidOf(9)},
                           {"limit_input", 50}}));
  EXPECT_EQ(sent[1], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kSourceProject},
                           {"result_id_input", resultUuidOf(1)}}));
}

// `freshChecks` places the moment at which the scope goes stale. With 1, the check before the call
// uses up the count and the check after the answer fails, whether that answer is a page or a
// refusal. In the stale refusal case the stale failure must win over the access_denied that the
// same refusal gives while the scope is current.
TEST(SupabaseProjectPartResultSource, GuardsItsScopeAroundEveryCall) {
  const std::string stale = StaleActiveOrganizationContextException::text;
  const struct {
    const char* name;
    int freshChecks;
    bool refused;
    // False drops the fingerprint. The source then answers access_denied itself: no refusal is
    // injected and the handler is not reached.
    bool organization;
    std::string failure;
    // Counts runs of the handler, not requests. An injected refusal is answered in the handler's
    // place, so the refused cases expect 0 even though the call was made.
    std::size_t calls;
  } cases[] = {
      {"current throughout", 1000, false, true, "", 1},
      {"stale before the call", 0, false, true, stale, 0},
      {"stale when the reply comes", 1, false, true, stale, 1},
      {"stale when the refusal comes", 1, true, true, stale, 0},
      {"a refusal of a current scope", 1000, true, true, "projects.access_denied", 0},
      {"no active organization", 1000, false, false, "projects.access_denied", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SourceWorld w;
    std::size_t calls = 0;
    w.world.fake->onRpc("list_my_project_part_result_candidates", [&](const Json&, const CallContext&) {
      ++calls;
      return candidatePage({candidateJson(1)});
    });
    // 42501 is PostgreSQL's insufficient_privilege, the refusal that maps to
    // projects.access_denied.
    if (c.refused)
      w.world.fake->inject("POST", "/rest/v1/rpc/list_my_project_part_result_candidates",
                           InjectedFailure::postgres("42501"));
    *w.freshChecks = c.freshChecks;
    ScopeRecord scope = scopeOf();
    if (!c.organization) scope.snapshot.fingerprint.reset();
    EXPECT_EQ(sourceFailure(w.world, w.source.list(std::nullopt, kSourceProjectId, scope)), c.failure);
    EXPECT_EQ(calls, c.calls);
  }
}

// The handlers would answer with replies of the right shape, so a lost id check would show twice:
// in the failure text and in the count.
TEST(SupabaseProjectPartResultSource, RefusesIdsThatAreNoUuidWithoutACall) {
  SourceWorld w;
  std::size_t calls = 0;
  w.world.fake->onRpc("list_my_project_part_result_candidates", [&](const Json&, const CallContext&) {
    ++calls;
    return candidatePage({});
  });
  w.world.fake->onRpc("preview_my_project_part_result", [&](const Json&, const CallContext&) {
    ++calls;
    return envelope(previewJson(1));
  });
  // ToolResultId::require accepts "next", so the uuid rule tested here is the source's own and not
  // the id type's.
  EXPECT_EQ(sourceFailure(w.world, w.source.list(ToolResultId::require("next"), kSourceProjectId, scopeOf())),
            "Invalid source cursor");
  EXPECT_EQ(sourceFailure(w.world, w.source.list(std::nullopt, ProjectId::require("project-1"), scopeOf())),
            "Invalid project source scope");
  EXPECT_EQ(
      sourceFailure(w.world, w.source.preview(kSourceProjectId, ToolResultId::require("r1"), scopeOf())),
      "Invalid source result");
  // One count covers all three refused calls.
  EXPECT_EQ(calls, 0u);
}

// Each case changes one thing about an acceptable page. The two messages tell the layers apart:
// "Invalid source page identity" comes from rules over the page as a whole, "Invalid project
// result candidate" from an item that does not read as a candidate.
TEST(SupabaseProjectPartResultSource, PageRules) {
  // Fifty distinct results are the longest page allowed. The fifty-first is distinct as well, so
  // the length alone makes that page fail.
  std::vector<Json> fifty;
  for (int i = 1; i <= 50; ++i) fifty.push_back(candidateJson(i));
  std::vector<Json> fiftyOne = fifty;
  fiftyOne.push_back(candidateJson(51));
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"a page", candidatePage({candidateJson(1), candidateJson(2, "sheet_metal")}), ""},
      {"fifty with the last as cursor", candidatePage(fifty, resultUuidOf(50)), ""},
      {"fifty-one", candidatePage(fiftyOne), "Invalid source page identity"},
      {"a repeated result", candidatePage({candidateJson(1), candidateJson(1)}),
       "Invalid source page identity"},
      {"a result of another tool", candidatePage({candidateJson(1, "photo_documentation")}),
       "Invalid source page identity"},
      {"a sheet-metal result of another origin",
       candidatePage({withMember(candidateJson(1, "sheet_metal"), "origin", "shared")}),
       "Invalid project result candidate"},
      {"a cursor not the last", candidatePage({candidateJson(1), candidateJson(2)}, resultUuidOf(1)),
       "Invalid source page identity"},
      {"a cursor on an empty page", candidatePage({}, resultUuidOf(1)), "Invalid source page identity"},
      {"items that are no list", envelope(Json{{"items", "x"}}), "Invalid source page"},
      {"an item that is text", candidatePage({Json("r1")}), "Invalid source item"},
      {"another organization echoed", envelope(Json{{"items", Json::array()}}, kOtherOrg),
       "Invalid source response scope"},
      {"schema 2", withMember(candidatePage({}), "schemaVersion", 2), "Invalid source response scope"},
      {"a list", Json::array(), "Invalid source response"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SourceWorld w;
    // `c` is captured by reference, which holds because the future is settled within the same turn
    // of the loop.
    w.world.fake->onRpc("list_my_project_part_result_candidates",
                        [&](const Json&, const CallContext&) { return c.reply; });
    EXPECT_EQ(sourceFailure(w.world, w.source.list(std::nullopt, kSourceProjectId, scopeOf())), c.failure);
  }
}

// Result 1 is asked for in each case. previewJson(2) is a valid preview, so its failure shows that
// the id is compared with the request.
TEST(SupabaseProjectPartResultSource, APreviewDescribesTheResultAskedFor) {
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"the result", envelope(previewJson(1)), ""},
      {"another result", envelope(previewJson(2)), "Invalid result preview identity"},
      {"a result of another tool",
       envelope(withMember(
           previewJson(1), "snapshot",
           snapshotJson(1, {fileJson("a", "a.json", "application/json", 3)}, "photo_documentation"))),
       "Invalid result preview identity"},
      {"a run needed", envelope(withMember(previewJson(1), "executionRequired", true)),
       "Invalid project result preview"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SourceWorld w;
    w.world.fake->onRpc("preview_my_project_part_result",
                        [&](const Json&, const CallContext&) { return c.reply; });
    EXPECT_EQ(sourceFailure(w.world, w.source.preview(kSourceProjectId,
                                                      ToolResultId::require(resultUuidOf(1)), scopeOf())),
              c.failure);
  }
}

// Both operations share one world and therefore one count of 1000 scope checks, which has to
// outlast all runs of the matrix.
TEST(SupabaseProjectPartResultSource, FaultMatrix) {
  SourceWorld w;
  w.world.fake->onRpc("list_my_project_part_result_candidates",
                      [](const Json&, const CallContext&) { return candidatePage({candidateJson(1)}); });
  w.world.fake->onRpc("preview_my_project_part_result",
                      [](const Json&, const CallContext&) { return envelope(previewJson(1)); });
  // Starts from faults that pass through unchanged and replaces the five the source maps. A
  // serialization failure becomes projects.unavailable here, while the part store reports it as
  // projects.revision_conflict: the two adapters have separate refusal tables.
  const auto faults = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, FaultOutcome::throws<projects::ProjectFailure>("projects.unavailable")},
         {StoreFault::insufficientPrivilege,
          FaultOutcome::throws<projects::ProjectFailure>("projects.access_denied")},
         {StoreFault::jwtExpired, FaultOutcome::throws<projects::ProjectFailure>("projects.access_denied")},
         {StoreFault::serializationFailure,
          FaultOutcome::throws<projects::ProjectFailure>("projects.unavailable")},
         {StoreFault::invalidParameter,
          FaultOutcome::throws<projects::ProjectFailure>("projects.invalid_input")}});
  };
  // The foreign replies are complete apart from the organization they echo, so the envelope check
  // is what has to throw.
  talvaris::testing::runStoreFaultMatrix(
      w.world,
      {{{.name = "candidates",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_part_result_candidates",
         .foreignReply = envelope(Json{{"items", Json::array()}, {"nextCursor", nullptr}}, kOtherOrg),
         .call =
             [&] {
               // A lambda, so that each fault gets a new call. `discard` drops the value, which
               // lets futures of different types stand in one list of operations.
               return talvaris::testing::discard(w.source.list(std::nullopt, kSourceProjectId, scopeOf()));
             }},
        faults(FaultOutcome::throws<kit::FormatError>("Invalid source response scope"))},
       {{.name = "preview",
         .method = "POST",
         .path = "/rest/v1/rpc/preview_my_project_part_result",
         .foreignReply = envelope(previewJson(1), kOtherOrg),
         .call =
             [&] {
               return talvaris::testing::discard(
                   w.source.preview(kSourceProjectId, ToolResultId::require(resultUuidOf(1)), scopeOf()));
             }},
        faults(FaultOutcome::throws<kit::FormatError>("Invalid source response scope"))}});
}

}  // namespace
}  // namespace talvaris::project_parts
