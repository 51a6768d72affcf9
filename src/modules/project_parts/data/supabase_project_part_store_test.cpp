// The part store adapter: what each operation sends, the page, cursor and history rules, the refusal
// codes, the module failure its transfers raise, and the fault matrix over list, command, history,
// download and compare.
#include "src/modules/project_parts/data/supabase_project_part_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_parts/testing/project_part_json.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using namespace testing;

// The text is used in JSON and the ids below in calls. Both derive from the same values, so a
// reply built with the defaults matches the scope asked for.
const std::string kProject = projectUuidOf(1);
const OrganizationId kOrgId = OrganizationId::require(kOrg);
const ProjectId kProjectId = ProjectId::require(kProject);

// Gives "" when the future succeeds, which is how the tables below mark their good cases.
std::string storeFailure(StoreTestWorld& world, auto future) {
  return talvaris::testing::settledFailure(world, future);
}

// Expects the ProjectFailure type together with the code, which a comparison of texts alone would
// not show.
FaultOutcome failsWithProjectCode(std::string code) {
  return talvaris::testing::failsWithCode<projects::ProjectFailure>(std::move(code));
}

// The organization given here changes the page's own echo only. The parts carry their organization
// themselves, so a case can break either one alone.
Json partsPageJson(std::vector<Json> parts, Json cursor = nullptr, const std::string& org = kOrg) {
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"projectId", kProject},
              {"parts", Json::array(std::move(parts))},
              {"nextCursor", std::move(cursor)}};
}

// Numbers the parts from 1, so the last id is partUuidOf(count). The cursor cases rely on that:
// for parts(50) the valid cursor is partUuidOf(50).
std::vector<Json> parts(int count) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i) list.push_back(partJson(i));
  return list;
}

// A history reply echoes neither organization nor project; the part id is what ties it to the
// request.
Json historyJson(std::vector<Json> versions, const std::string& partId = partUuidOf(1)) {
  return Json{{"schemaVersion", 1}, {"partId", partId}, {"versions", Json::array(std::move(versions))}};
}

// Names part 1, so the reply has to be part 1 as well. SendsEachOperationsParameters turns a copy
// of it into a create command by clearing the part id.
ProjectPartCommand archiveCommand() {
  return ProjectPartCommand{.command = "archive",
                            .expectedRevision = 2,
                            .organizationId = kOrgId,
                            .partId = ProjectPartId::require(partUuidOf(1)),
                            .payload = Json::object(),
                            .projectId = kProjectId,
                            .requestId = "r-1"};
}

// The default artifact id has to equal the "dxf" in artifactReply, or a good download would be
// refused.
ProjectPartDownload downloadOf(const std::string& artifact = "dxf") {
  return ProjectPartDownload{.organizationId = OrganizationId::require(kOrg),
                             .projectId = ProjectId::require(kProject),
                             .partId = ProjectPartId::require(partUuidOf(1)),
                             .revision = 2,
                             .artifactId = ToolArtifactId::require(artifact)};
}

// Length and hash are computed from the bytes passed in, so the descriptor agrees with its content
// and a case can change the name or type alone.
Json artifactReply(const std::string& bytes, const std::string& name = "part.dxf",
                   const std::string& mime = "application/dxf") {
  return Json{{"descriptor", Json{{"artifactId", "dxf"},
                                  {"safeFileName", name},
                                  {"mimeType", mime},
                                  {"byteLength", static_cast<std::int64_t>(bytes.size())},
                                  {"sha256", kit::sha256Hex(bytes)}}},
              {"bytesBase64", kit::base64Encode(bytes)}};
}

// The DXF and STEP versions have different numbers, so the two ids cannot be taken for one
// another.
ProjectCadComparison comparisonOf() {
  return ProjectCadComparison{.organizationId = OrganizationId::require(kOrg),
                              .projectId = ProjectId::require(kProject),
                              .partId = ProjectPartId::require(partUuidOf(1)),
                              .expectedRevision = 2,
                              .dxfVersionId = DocumentVersionId::require(versionUuidOf(1)),
                              .stepVersionId = DocumentVersionId::require(versionUuidOf(2)),
                              .layers = "all"};
}

// Unlike in artifactReply, the bytes sit inside the file object next to its name and hash. The
// verdict is a parameter, but the tests below keep the default, which the transfer test reads
// back.
Json cadReply(const std::string& pdf, const char* verdict = "different") {
  return Json{{"verdict", verdict},
              {"file", Json{{"artifactId", "report-pdf"},
                            {"safeFileName", "dxf-step-preflight.pdf"},
                            {"mimeType", "application/pdf"},
                            {"byteLength", static_cast<std::int64_t>(pdf.size())},
                            {"sha256", kit::sha256Hex(pdf)},
                            {"bytesBase64", kit::base64Encode(pdf)}}}};
}

TEST(SupabaseProjectPartStore, SendsEachOperationsParameters) {
  StoreTestWorld world;
  // Shared by the three handlers. The calls are settled one after another, so the index follows
  // the order of the calls: list, command, history.
  std::vector<Json> sent;
  world.fake->onRpc("list_my_project_parts", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return partsPageJson(parts(1));
  });
  world.fake->onRpc("apply_my_project_part_command", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return partJson(1);
  });
  world.fake->onRpc("get_my_project_part_history", [&](const Json& params, const CallContext&) {
    sent.push_back(params);
    return historyJson({historyVersionJson(1)});
  });
  SupabaseProjectPartStore store(world.client);
  (void)talvaris::testing::settledValue(
      world, store.list(kOrgId, kProjectId, ProjectPartId::require(partUuidOf(9)), true));
  // A create has no part id yet and expects revision 0. The handler answers with part 1, which is
  // accepted because no part was named.
  ProjectPartCommand create = archiveCommand();
  create.command = "create";
  create.partId.reset();
  create.expectedRevision = 0;
  create.payload = Json{{"name", "Wspornik 1"}, {"quantity", 4}};
  (void)talvaris::testing::settledValue(world, store.command(create));
  (void)talvaris::testing::settledValue(
      world, store.history(kOrgId, kProjectId, ProjectPartId::require(partUuidOf(1))));
  // Ends the test on a wrong count, before the vector is indexed.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kProject},
                           {"after_id_input", partUuidOf(9)},
                           {"include_archived_input", true}}));
  // The cleared part id must arrive as an explicit null, and the payload unchanged.
  EXPECT_EQ(sent[1], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kProject},
                           {"part_id_input", nullptr},
                           {"expected_revision_input", 0},
                           {"command_input", "create"},
                           {"payload_input", Json{{"name", "Wspornik 1"}, {"quantity", 4}}},
                           {"request_id_input", "r-1"}}));
  EXPECT_EQ(sent[2], (Json{{"organization_id_input", kOrg},
                           {"project_id_input", kProject},
                           {"part_id_input", partUuidOf(1)}}));
}

TEST(SupabaseProjectPartStore, PageRules) {
  // Two parts long but with part 1 in both places, so the repeat is the only thing wrong with the
  // page.
  std::vector<Json> repeated = parts(2);
  repeated[1] = partJson(1);
  // The message shows which step refused the reply. An envelope that fails gives "Invalid parts
  // page", an item of another scope "Invalid part scope", and the length, repeat and cursor rules
  // "Invalid parts cursor". The malformed part fails with the model's own text, as it is parsed
  // before its scope is compared.
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"one page", partsPageJson(parts(3)), ""},
      {"50 with the last as cursor", partsPageJson(parts(50), partUuidOf(50)), ""},
      {"51 parts", partsPageJson(parts(51)), "Invalid parts cursor"},
      {"a repeated part", partsPageJson(repeated), "Invalid parts cursor"},
      {"a cursor not the last id", partsPageJson(parts(2), partUuidOf(1)), "Invalid parts cursor"},
      {"a cursor on an empty page", partsPageJson({}, partUuidOf(1)), "Invalid parts cursor"},
      {"a cursor that is no id", partsPageJson(parts(1), "next"), "Invalid parts cursor"},
      {"schema as text", withMember(partsPageJson(parts(1)), "schemaVersion", "1"), "Invalid parts page"},
      {"another project echoed", withMember(partsPageJson(parts(1)), "projectId", projectUuidOf(2)),
       "Invalid parts page"},
      {"parts that are no list", withMember(partsPageJson({}), "parts", Json::object()),
       "Invalid parts page"},
      {"a part of another organization", partsPageJson({partJson(1, kOtherOrg)}), "Invalid part scope"},
      {"a part of another project", partsPageJson({partJson(1, kOrg, 2)}), "Invalid part scope"},
      {"a malformed part", partsPageJson({withMember(partJson(1), "quantity", 0)}), "Invalid project part"},
      {"a reply that is a list", Json::array(), "Invalid part response"},
  };
  // A new world for each case, so that no handler is carried over to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("list_my_project_parts", [&](const Json&, const CallContext&) { return c.reply; });
    SupabaseProjectPartStore store(world.client);
    // The same request each time, without a cursor, so the reply alone decides the outcome.
    EXPECT_EQ(storeFailure(world, store.list(kOrgId, kProjectId, std::nullopt, false)), c.failure);
  }
}

// The command names part 1. partJson(2) is a valid part of the right organization and project, so
// the comparison of part ids is what refuses it.
TEST(SupabaseProjectPartStore, ACommandAnswersThePartAskedFor) {
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"the part", partJson(1), ""},
      {"another part", partJson(2), "Invalid part scope"},
      {"a part of another organization", partJson(1, kOtherOrg), "Invalid part scope"},
      {"no object", Json("done"), "Invalid part response"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("apply_my_project_part_command",
                      [&](const Json&, const CallContext&) { return c.reply; });
    SupabaseProjectPartStore store(world.client);
    EXPECT_EQ(storeFailure(world, store.command(archiveCommand())), c.failure);
  }
}

TEST(SupabaseProjectPartStore, HistoryChecksEveryVersionBeforeHandingItOut) {
  std::vector<Json> hundred;
  // Each version gets its own number, so the hundred are distinct, and the 101st fails for the
  // length alone.
  for (int i = 1; i <= 100; ++i) hundred.push_back(historyVersionJson(i));
  std::vector<Json> hundredOne = hundred;
  hundredOne.push_back(historyVersionJson(101));
  // Failures of the envelope, such as another part or schema 2, read "Invalid part history".
  // Failures inside a version carry the text of whichever reader refused it: the object check, the
  // version or its CAD approval.
  const struct {
    const char* name;
    Json reply;
    std::string failure;
  } cases[] = {
      {"100 versions", historyJson(hundred), ""},
      {"101 versions", historyJson(hundredOne), "Invalid part history"},
      {"another part", historyJson({historyVersionJson(1)}, partUuidOf(2)), "Invalid part history"},
      {"schema 2", withMember(historyJson({}), "schemaVersion", 2), "Invalid part history"},
      {"a version that is text", historyJson({Json("v1")}), "Invalid part response"},
      {"a version without a revision", historyJson({withoutMember(historyVersionJson(1), "revision")}),
       "Invalid part history version"},
      {"a version whose snapshot has no name",
       historyJson({withMember(historyVersionJson(1), "snapshot", Json{{"quantity", 4}})}),
       "Invalid part history version"},
      {"a version with a malformed review",
       historyJson({historyVersionJson(1, "a", reviewJson("ready", "blocked"))}), "Invalid CAD approval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc("get_my_project_part_history",
                      [&](const Json&, const CallContext&) { return c.reply; });
    SupabaseProjectPartStore store(world.client);
    EXPECT_EQ(storeFailure(world, store.history(kOrgId, kProjectId, ProjectPartId::require(partUuidOf(1)))),
              c.failure);
  }
  // The table shows what is refused; this last part reads the values of an accepted history.
  StoreTestWorld world;
  world.fake->onRpc("get_my_project_part_history", [](const Json&, const CallContext&) {
    // Revision 2 is sent before revision 1. The store neither sorts nor reverses, so the
    // expectations below find them in the same order.
    return historyJson({historyVersionJson(2, "Nowa nazwa"), historyVersionJson(1)});
  });
  SupabaseProjectPartStore store(world.client);
  const std::vector<ProjectPartVersion> versions = talvaris::testing::settledValue(
      world, store.history(kOrgId, kProjectId, ProjectPartId::require(partUuidOf(1))));
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].name, "Nowa nazwa");
  EXPECT_EQ(versions[1].revision, 1);
}

// Walks through the codes listed in projectPartRefusalCodes. The last two, 23505 and P0001, are
// not in that table and so show its fallback, projects.unavailable.
TEST(SupabaseProjectPartStore, RefusalCodes) {
  const struct {
    const char* code;
    const char* failure;
  } cases[] = {
      {"42501", "projects.access_denied"},
      {"PGRST301", "projects.access_denied"},
      {"40001", "projects.revision_conflict"},
      {"PT409", "projects.revision_conflict"},
      {"P5175", "parts.quota_unconfigured"},
      {"P5176", "parts.quota_exceeded"},
      {"P5180", "parts.cad_invalid_report"},
      {"P5181", "parts.cad_blocked"},
      {"P5182", "parts.cad_stale"},
      {"22023", "projects.invalid_input"},
      {"22P02", "projects.invalid_input"},
      {"23514", "projects.invalid_input"},
      {"23505", "projects.unavailable"},
      {"P0001", "projects.unavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    StoreTestWorld world;
    // Would answer with a good part. The injected failure has to come in its place for the call to
    // fail at all.
    world.fake->onRpc("apply_my_project_part_command",
                      [](const Json&, const CallContext&) { return partJson(1); });
    world.fake->inject("POST", "/rest/v1/rpc/apply_my_project_part_command",
                       InjectedFailure::postgres(c.code));
    SupabaseProjectPartStore store(world.client);
    // Settled by hand because the error object is needed, not just its text.
    auto sent = store.command(archiveCommand());
    world.settle(sent);
    // Must hold before error() is read below.
    ASSERT_TRUE(sent.hasError());
    // Checks the exception's type as well as its code; the text is added to the output when the
    // check fails.
    EXPECT_TRUE(projects::isProjectFailure(sent.error(), c.failure))
        << talvaris::testing::failureText(sent.error());
  }
}

TEST(SupabaseProjectPartStore, TransfersRaiseTheProjectsFailure) {
  const std::string bytes = "0\nSECTION\n0\nEOF\n";
  const std::string pdf = "%PDF-1.4\n%%EOF\n";
  // The two transfers map refusals differently. A download goes by the status: 403 gives
  // access_denied and 500 gives unavailable. A comparison goes by the code in the body, so
  // "parts.cad_stale" comes through as it is, "parts.cad_denied" becomes projects.access_denied,
  // and a 502 without a code becomes parts.cad_unavailable.
  const struct {
    const char* name;
    int status;
    Json body;  // the function's answer (200) or its error body
    // Chooses the operation and, with it, the function that has to answer.
    bool compare;
    std::string failure;
  } cases[] = {
      {"a file", 200, artifactReply(bytes), false, ""},
      {"a file of another type", 200, artifactReply(bytes, "drawing.svg", "image/svg"), false,
       "Invalid part artifact"},
      {"a refused download", 403, Json{{"code", "parts.denied"}}, false, "projects.access_denied"},
      {"a failed download", 500, Json::object(), false, "projects.unavailable"},
      {"a report", 200, cadReply(pdf), true, ""},
      {"a stale comparison", 409, Json{{"code", "parts.cad_stale"}}, true, "parts.cad_stale"},
      {"a refused comparison", 403, Json{{"code", "parts.cad_denied"}}, true, "projects.access_denied"},
      {"an invalid comparison", 400, Json{{"code", "parts.cad_invalid"}}, true, "projects.invalid_input"},
      {"a comparison without a code", 502, Json::object(), true, "parts.cad_unavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    // Only the function of the chosen operation gets a handler in this world.
    const char* function = c.compare ? "project-documents" : "project-part-results";
    world.fake->onFunction(function, [&](const kit::http::Request&, const CallContext&) {
      return FakeBackend::jsonResponse(c.status, c.body);
    });
    SupabaseProjectPartStore store(world.client);
    // Stays empty when the transfer succeeds, which matches the "" of the good cases.
    std::string failure;
    if (c.compare) {
      auto compared = store.compareCad(comparisonOf());
      world.settle(compared);
      if (compared.hasError()) {
        failure = talvaris::testing::failureText(compared.error());
        // With status 200 a failure comes from reading the reply and need not be a ProjectFailure.
        // For any other status the type and the code must both match.
        EXPECT_TRUE(c.status == 200 || projects::isProjectFailure(compared.error(), c.failure.c_str()));
      } else {
        // The PDF must come back decoded, equal to the text that cadReply encoded.
        EXPECT_EQ(compared.value().pdf, pdf);
        EXPECT_EQ(compared.value().verdict, ProjectCadVerdict::different);
      }
    } else {
      auto downloaded = store.download(downloadOf());
      world.settle(downloaded);
      if (downloaded.hasError()) {
        failure = talvaris::testing::failureText(downloaded.error());
        // The same rule as for a comparison. The image/svg case relies on it: it has status 200
        // and fails with a format message, not a project code.
        EXPECT_TRUE(c.status == 200 || projects::isProjectFailure(downloaded.error(), c.failure.c_str()));
      } else {
        EXPECT_EQ(downloaded.value().bytes, bytes);
        EXPECT_EQ(downloaded.value().safeFileName, "part.dxf");
      }
    }
    // Compared in each case, so a success where a failure was expected is found here: the text
    // would still be empty.
    EXPECT_EQ(failure, c.failure);
  }
}

TEST(SupabaseProjectPartStore, FaultMatrix) {
  StoreTestWorld world;
  // Captured by reference in the handler and read again for the foreign reply, so it has to live
  // as long as the matrix runs.
  const std::string bytes = "0\nSECTION\n0\nEOF\n";
  // The handlers give good replies for all five operations. A fault is laid over one of them at a
  // time, so any failure comes from the fault and not from the normal answer.
  world.fake->onRpc("list_my_project_parts",
                    [](const Json&, const CallContext&) { return partsPageJson(parts(1)); });
  world.fake->onRpc("apply_my_project_part_command",
                    [](const Json&, const CallContext&) { return partJson(1); });
  world.fake->onRpc("get_my_project_part_history",
                    [](const Json&, const CallContext&) { return historyJson({historyVersionJson(1)}); });
  world.fake->onFunction("project-part-results", [&](const kit::http::Request&, const CallContext&) {
    return FakeBackend::jsonResponse(200, artifactReply(bytes));
  });
  world.fake->onFunction("project-documents", [](const kit::http::Request&, const CallContext&) {
    return FakeBackend::jsonResponse(200, cadReply("%PDF-1.4\n%%EOF\n"));
  });
  SupabaseProjectPartStore store(world.client);
  // For the three RPC operations. Five faults get a project code; the others, such as a timeout,
  // keep the pass-through outcome. A serialization failure means a revision conflict here, since
  // 40001 is in the part store's table.
  const auto rpcFaults = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithProjectCode("projects.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithProjectCode("projects.access_denied")},
         {StoreFault::jwtExpired, failsWithProjectCode("projects.access_denied")},
         {StoreFault::serializationFailure, failsWithProjectCode("projects.revision_conflict")},
         {StoreFault::invalidParameter, failsWithProjectCode("projects.invalid_input")}});
  };
  // The functions' refusals by their status (download) or body code (compare): none of the matrix's
  // refusals carries a code of theirs.
  const auto functionFaults = [](const char* otherwise, FaultOutcome otherOrganization, const char* denied) {
    // Written out in full instead of built on the pass-through faults, because nearly all outcomes
    // differ: even a timeout becomes a project failure here. `otherwise` is the code for an
    // unspecified failure. `denied` is separate because a download can tell a denial by its
    // status, while a comparison needs a code in the body and without one falls back to its
    // general failure.
    return std::vector<talvaris::testing::StoreFaultCase>{
        {StoreFault::timeout, failsWithProjectCode(otherwise)},
        {StoreFault::serverError, failsWithProjectCode(otherwise)},
        {StoreFault::malformedJson, FaultOutcome::throws<kit::FormatError>("Invalid part response")},
        {StoreFault::otherOrganizationRow, std::move(otherOrganization)},
        {StoreFault::insufficientPrivilege, failsWithProjectCode(denied)},
        {StoreFault::jwtExpired, failsWithProjectCode(denied)},
        {StoreFault::serializationFailure, failsWithProjectCode(otherwise)},
        {StoreFault::invalidParameter, failsWithProjectCode(otherwise)}};
  };
  // What counts as a foreign reply depends on what the operation can check. List and command get a
  // part of another organization, and history gets another part's id, as its reply names no
  // organization. The download gets a descriptor for the artifact "svg" when "dxf" was asked for.
  // The comparison reply has nothing that names its scope, so an unknown verdict takes that place
  // and fails with an ArgumentError instead of a FormatError.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_parts",
         .foreignReply = partsPageJson({partJson(1, kOtherOrg)}),
         .call =
             [&] { return talvaris::testing::discard(store.list(kOrgId, kProjectId, std::nullopt, false)); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid part scope"))},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_project_part_command",
         .foreignReply = partJson(1, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(store.command(archiveCommand())); }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid part scope"))},
       {{.name = "history",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_project_part_history",
         .foreignReply = historyJson({historyVersionJson(1)}, partUuidOf(2)),
         .call =
             [&] {
               // Asks for part 1, while the foreign reply names part 2.
               return talvaris::testing::discard(
                   store.history(kOrgId, kProjectId, ProjectPartId::require(partUuidOf(1))));
             }},
        rpcFaults(FaultOutcome::throws<kit::FormatError>("Invalid part history"))},
       {{.name = "download",
         .method = "POST",
         .path = "/functions/v1/project-part-results",
         .foreignReply = withMember(artifactReply(bytes), "descriptor",
                                    withMember(artifactReply(bytes)["descriptor"], "artifactId", "svg")),
         .call = [&] { return talvaris::testing::discard(store.download(downloadOf())); }},
        functionFaults("projects.unavailable",
                       FaultOutcome::throws<kit::FormatError>("Invalid part artifact"),
                       "projects.access_denied")},
       {{.name = "compare",
         .method = "POST",
         .path = "/functions/v1/project-documents",
         .foreignReply = withMember(cadReply("%PDF-1.4\n%%EOF\n"), "verdict", "similar"),
         .call = [&] { return talvaris::testing::discard(store.compareCad(comparisonOf())); }},
        functionFaults("parts.cad_unavailable",
                       FaultOutcome::throws<kit::ArgumentError>("Unknown CAD verdict: similar"),
                       "parts.cad_unavailable")}});
}

}  // namespace
}  // namespace talvaris::project_parts
