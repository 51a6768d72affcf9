// The project parts area answers the part adapters through the real client: the demo parts with their
// retained tool results, whose files open in independent readers (ezdxf, rsvg-convert, pdftoppm); the demo
// owner's results as candidates and previews; a part made from a result its organization keeps for the
// first time, charged to the file budget; a part made by hand designed in the sheet tool; the comparison's
// PDF report with the chosen verdict, attached only to the versions and part it was made for, then
// approved; and who may do what.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/areas/project_parts.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/project_documents/data/supabase_project_document_store.h"
#include "src/modules/project_parts/data/supabase_project_part_result_source.h"
#include "src/modules/project_parts/data/supabase_project_part_store.h"
#include "src/modules/project_parts/model/project_part_output.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/sheet_parts/logic/sheet_part.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::localbackend {
namespace project_parts_area_test {
namespace {

using project_parts::ProjectPart;
using project_parts::ProjectPartCommand;

// These ids name rows that the demo data must already hold, since nothing in these tests creates
// them. The project id goes into every part call below, so a part or document under another
// project would not be found.
constexpr const char* kPartsProject = "b2d4f6a8-0c1e-4000-8000-000000000001";
constexpr const char* kDrawingPart = "e1a3c5b7-9d2f-4000-8000-000000000001";
constexpr const char* kHandPart = "e1a3c5b7-9d2f-4000-8000-000000000003";
// The two results differ in what the organization already keeps. A preview of this one asks for
// sharing, while a preview of kSharedResult does not, and the first part made from this one turns
// its answer into the other.
constexpr const char* kNewResult = "f3b5d7a9-1c4e-4000-8000-000000000003";
constexpr const char* kSharedResult = "f3b5d7a9-1c4e-4000-8000-000000000001";
// Documents are pinned by id, but a comparison needs version ids, so the report test looks up the
// current version of each one instead of naming versions here.
constexpr const char* kDemoDxfDocument = "c8e0a2b4-6d8f-4000-8000-000000000003";
constexpr const char* kDemoStepDocument = "c8e0a2b4-6d8f-4000-8000-000000000004";

// The same n gives the same id, which is how a test replays a request; a new command needs a new
// n. The number is padded to the twelve digits of a UUID's last group, so n = 1 ends in
// 000000000701. The text is 36 characters plus its terminator, which fits the 40-byte buffer.
std::string partRequestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "1f3d5b7a-9c2e-4b4d-8f6a-%012d", 700 + n);
  return text;
}

// A signed-in owner with the stores under test. The base is constructed before the members, so its
// client exists by the time the stores below are built from it. All of them share that client and
// therefore see the same backend, which tests also read directly to check what was really stored.
struct PartsAreaWorld : SignedInAreaWorld {
  explicit PartsAreaWorld(const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {})
      : SignedInAreaWorld({"accounts", "organization_settings", "devices", "projects", "project_work",
                           "tools", "personal_commerce", "project_documents", "project_parts"},
                          "owner@demo.talvaris.test", "demo-owner-1", prepare) {}
  // Turns a caught failure into the code string that world.failure returns. Both failure types are
  // listed because part commands and document uploads run through different stores, and the tests
  // compare plain strings such as "projects.revision_conflict".
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<projects::ProjectFailure, project_documents::ProjectDocumentFailure>(error);
  }
  // Reads the part afresh through the client, archived ones included, so the revision it carries
  // is the current one. No cursor is followed: a part has to be on the first page to be found.
  ProjectPart part(const std::string& id) {
    const auto page = await(parts.list(orgId, partsProject, std::nullopt, true));
    for (const ProjectPart& p : page.items)
      if (p.partId() == id) return p;
    // A fatal assertion needs a void function, so the missing id is recorded as a non-fatal
    // failure and the first listed part is returned to satisfy the return type. Later failures in
    // the same test may only be a consequence of this one.
    ADD_FAILURE() << "no part " << id;
    return page.items.front();
  }
  // The expected revision comes from the part passed in, not from the backend. Passing a copy read
  // before another change therefore builds a stale command, and passing the part returned by the
  // last command builds a current one.
  ProjectPartCommand command(const std::string& name, const ProjectPart& p, kit::Json payload, int request) {
    return ProjectPartCommand{.command = name,
                              .expectedRevision = p.revision(),
                              .organizationId = orgId,
                              .partId = p.partId(),
                              .payload = std::move(payload),
                              .projectId = partsProject,
                              .requestId = partRequestIdOf(request)};
  }
  // Reads the backend's own budget record instead of asking through the client, so a test can take
  // the figure before and after a command and compare the difference with the bytes kept.
  std::int64_t retainedBudget() { return documentFileBudget(*backend, org)["retainedBytes"].asInt(); }
  const std::string org = demo::kOrganizationId;
  const OrganizationId orgId = OrganizationId::require(demo::kOrganizationId);
  const ProjectId partsProject = ProjectId::require(kPartsProject);
  project_parts::SupabaseProjectPartStore parts{client};
  project_documents::SupabaseProjectDocumentStore documents{client};
  // The predicate answers true for any scope, so the hand-built one from ownerScope() passes it.
  project_parts::SupabaseProjectPartResultSource results{client, [](const ScopeRecord&) { return true; }};
};

// The identity and organization here must agree with the account PartsAreaWorld signs in, because
// the result source gets this scope while its requests travel over that account's client.
ScopeRecord ownerScope() {
  ScopeRecord scope;
  scope.snapshot.fingerprint =
      ActiveOrganizationContextFingerprint{.identityId = ProfileId::require(demo::kOwnerId),
                                           .organizationId = OrganizationId::require(demo::kOrganizationId),
                                           .membershipRole = MembershipRole::owner,
                                           .accessScope = std::nullopt};
  return scope;
}

// True when the check exits with zero. It goes through a shell, which matters for "command -v", a
// shell builtin with no program of its own to start. A missing program makes the shell return
// non-zero, so absence reads as false.
bool hasTool(const std::string& check) {
  return std::system((check + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its exit code.
int run(const std::string& command) {
  // On POSIX std::system returns a wait status, in which an exit code of 1 appears as 256. Compare
  // the result with 0 and nothing else.
  return std::system((command + " > /dev/null 2>&1").c_str());
}

// Binary mode keeps the bytes as downloaded. The stream is a temporary, destroyed at the end of
// its statement, so the file is flushed and closed before the path is returned and an outside
// program opens it. Using a name again overwrites the earlier file.
std::string written(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "project_part_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Compares the first eight bytes with the fixed PNG signature. The buffer starts as zeros, so a
// missing, empty or shorter file leaves a mismatch and the answer is false; no separate check for
// the file is needed.
bool isPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string signature(8, '\0');
  file.read(signature.data(), 8);
  return signature == "\x89PNG\r\n\x1a\n";
}

TEST(ProjectPartsArea, TheDemoPartsCarryTheirResultsAndReview) {
  PartsAreaWorld world;
  const auto active = world.await(world.parts.list(world.orgId, world.partsProject, std::nullopt, false));
  // The last argument includes archived parts. Three without it and four with it means exactly one
  // demo part is archived.
  const auto all = world.await(world.parts.list(world.orgId, world.partsProject, std::nullopt, true));
  EXPECT_EQ(active.items.size(), 3u);
  EXPECT_EQ(all.items.size(), 4u);
  const ProjectPart drawing = world.part(kDrawingPart);
  ASSERT_TRUE(drawing.output());
  EXPECT_EQ(project_parts::outputFiles(*drawing.output()).size(), 3u);
  ASSERT_TRUE(drawing.cadReview());
  EXPECT_EQ(drawing.cadReview()->state, project_parts::ProjectCadReviewState::ready);
  EXPECT_TRUE(drawing.canApproveCad());
  const auto history =
      world.await(world.parts.history(world.orgId, world.partsProject, ProjectPartId::require(kDrawingPart)));
  // History is newest first: two entries, with revision 2 at index 0. The permission test further
  // down relies on this part standing at revision 2.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].revision, 2);
  EXPECT_TRUE(history[0].cadReview);
}

TEST(ProjectPartsArea, TheDownloadedFilesOpenInIndependentReaders) {
  PartsAreaWorld world;
  const ProjectPart drawing = world.part(kDrawingPart);
  std::map<std::string, std::string> files;
  for (const project_parts::ProjectPartOutputFile& file : project_parts::outputFiles(*drawing.output())) {
    const auto downloaded =
        world.await(world.parts.download({.organizationId = OrganizationId::require(world.org),
                                          .projectId = ProjectId::require(kPartsProject),
                                          .partId = ProjectPartId::require(kDrawingPart),
                                          .revision = drawing.revision(),
                                          .artifactId = file.artifactId}));
    // The name sent with the download must equal the one listed in the part's output, because the
    // lookups below use that name as their key.
    EXPECT_EQ(downloaded.safeFileName, file.safeFileName);
    files[file.safeFileName] = downloaded.bytes;
  }
  // The map is keyed by file name, so two files sharing a name would collapse into one and fail
  // here. It does not prove the names themselves: files["part.dxf"] on an absent key yields an
  // empty string, which the reader then rejects.
  ASSERT_EQ(files.size(), 3u);
  if (hasTool("/usr/bin/python3 -c 'import ezdxf'")) {
    const std::string dxf = written("part.dxf", files["part.dxf"]);
    // The script exits 0 only for six modelspace entities that all lie on layer GEOMETRY. A file
    // ezdxf cannot parse raises an exception, which also ends Python with a non-zero status, so
    // one comparison covers both cases.
    EXPECT_EQ(
        run("/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile('" + dxf +
            "'); m=d.modelspace(); sys.exit(0 if len(m)==6 and all(e.dxf.layer=='GEOMETRY' for e in m) else "
            "1)\""),
        0);
  } else {
    // A missing reader fails the test instead of skipping it; otherwise a machine without the tool
    // would report success with the file never opened. The two readers below follow the same rule.
    ADD_FAILURE() << "python3-ezdxf is missing (scripts/setup)";
  }
  if (hasTool("command -v rsvg-convert")) {
    const std::string svg = written("drawing.svg", files["drawing.svg"]);
    EXPECT_EQ(run("rsvg-convert -w 120 -o '" + svg + ".png' '" + svg + "'"), 0);
    EXPECT_TRUE(isPng(svg + ".png"));
  } else {
    ADD_FAILURE() << "rsvg-convert is missing (scripts/setup: librsvg2-bin)";
  }
  if (hasTool("command -v pdftoppm")) {
    const std::string pdf = written("drawing.pdf", files["drawing.pdf"]);
    // With -singlefile, pdftoppm adds ".png" to the output root and no page number. The root is
    // the PDF's own path, so the picture lands at "drawing.pdf.png", which is the path checked
    // next.
    EXPECT_EQ(run("pdftoppm -png -r 36 -singlefile '" + pdf + "' '" + pdf + "'"), 0);
    EXPECT_TRUE(isPng(pdf + ".png"));
  } else {
    ADD_FAILURE() << "pdftoppm is missing (scripts/setup: poppler-utils)";
  }
}

TEST(ProjectPartsArea, TheOwnersResultsAreCandidatesWithTheirPreviews) {
  PartsAreaWorld world;
  const auto page = world.await(world.results.list(std::nullopt, world.partsProject, ownerScope()));
  ASSERT_EQ(page.items.size(), 6u);               // with the two sheet parts kept in the owner's history
  EXPECT_EQ(page.items[0].resultId, kNewResult);  // newest first
  EXPECT_FALSE(page.nextCursor);
  const auto fresh =
      world.await(world.results.preview(world.partsProject, ToolResultId::require(kNewResult), ownerScope()));
  // The organization does not keep this result yet, so using it would share it. The suggested name
  // is read from the result itself, as no part has been made from it at this point.
  EXPECT_TRUE(fresh.shareRequired);
  ASSERT_TRUE(fresh.suggestedFields);
  EXPECT_EQ((*fresh.suggestedFields)["name"], kit::Json("Kątownik montażowy"));
  const auto shared = world.await(
      world.results.preview(world.partsProject, ToolResultId::require(kSharedResult), ownerScope()));
  EXPECT_FALSE(shared.shareRequired);
}

TEST(ProjectPartsArea, APartFromANewResultKeepsItsFilesForTheOrganization) {
  PartsAreaWorld world;
  // Taken before the create so that the charge can be checked as an exact difference, not merely
  // as growth.
  const std::int64_t before = world.retainedBudget();
  ProjectPartCommand create{
      .command = "create",
      .expectedRevision = 0,
      .organizationId = world.orgId,
      .payload = kit::Json{{"outputReference", kit::Json{{"kind", "tool_result"}, {"resultId", kNewResult}}},
                           {"name", " Kątownik "},
                           {"quantity", 6},
                           {"material", "S355"},
                           {"thickness", 4},
                           {"notes", nullptr}},
      .projectId = world.partsProject,
      .requestId = partRequestIdOf(1)};
  const ProjectPart made = world.await(world.parts.command(create));
  // The name was sent with a space on either side and comes back trimmed.
  EXPECT_EQ(made.name(), "Kątownik");
  ASSERT_TRUE(made.output());
  // The size is taken from the new part's own output, so the check holds whatever the files weigh:
  // the budget must rise by precisely this amount.
  const std::int64_t kept = (*made.output())["retainedBytes"].asInt();
  EXPECT_EQ(world.retainedBudget(), before + kept);
  EXPECT_EQ(world.await(world.parts.command(create)).partId(), made.partId());  // replayed, not charged again
  EXPECT_EQ(world.retainedBudget(), before + kept);
  // Making the part had a side effect on the result: the organization now keeps it, so the same
  // preview that would have asked for sharing no longer does.
  EXPECT_FALSE(
      world.await(world.results.preview(world.partsProject, ToolResultId::require(kNewResult), ownerScope()))
          .shareRequired);
  const auto file = world.await(world.parts.download({.organizationId = OrganizationId::require(world.org),
                                                      .projectId = ProjectId::require(kPartsProject),
                                                      .partId = made.partId(),
                                                      .revision = 1,
                                                      .artifactId = ToolArtifactId::require("svg")}));
  EXPECT_TRUE(file.bytes.starts_with("<?xml"));
  // A stale revision or a file the result does not have is refused.
  EXPECT_EQ(world.failure(world.parts.download({.organizationId = OrganizationId::require(world.org),
                                                .projectId = ProjectId::require(kPartsProject),
                                                .partId = made.partId(),
                                                .revision = 2,
                                                .artifactId = ToolArtifactId::require("svg")})),
            "projects.unavailable");
  // A budget too small for another result's files refuses the part.
  limitFileBudgets(*world.backend, 0);
  // This names a different result from the one kept above, so its files still need room. With the
  // limit at zero there is none, and the command is refused with the quota code.
  ProjectPartCommand attach = world.command(
      "attach_output", world.part(kHandPart),
      kit::Json{{"outputReference",
                 kit::Json{{"kind", "tool_result"}, {"resultId", "f3b5d7a9-1c4e-4000-8000-000000000004"}}}},
      2);
  EXPECT_EQ(world.failure(world.parts.command(attach)), "parts.quota_exceeded");
}

// The demo project's part typed in by hand is designed in the sheet tool: its sheet document runs at the
// stand-in's sheet engine, whose durable result becomes the part, kept with its outline for the organization.
TEST(ProjectPartsArea, APartMadeByHandIsDesignedInTheSheetToolAndKeepsItsResult) {
  PartsAreaWorld world;
  auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
  session->signIn(demo::kOwnerId, 1);
  // The adapter is built on the world's client, so the sheet run's result is stored in the same
  // backend that the part command later looks it up in. The session is signed in as the same owner
  // for the same reason.
  const auto adapter =
      TalvarisPersonalToolsAdapter::create(world.client, session, TalvarisPersonalToolsAdapter::ToolsByKey{});
  const ProjectPart before = world.part(kHandPart);
  // The tool's input is derived from the stored part, which is why the name, quantity and material
  // expected from the result further down are the hand-typed part's own values.
  const kit::Json input{{"specification", sheet_parts::projectPartSheetSpecification(before).toJson()}};
  // Kept in a variable because it is used twice: it starts the run, and toolOperationId derives
  // from it the id under which the operation is fetched. The receipt returned by start is not
  // needed.
  const std::string requestId = partRequestIdOf(20);
  (void)world.await(adapter->start(ToolCapabilityRequest({.toolKey = ToolKey("sheet_metal"),
                                                          .capabilityId = ToolCapabilityId("sheet.generate"),
                                                          .productVersion = "2.1.2",
                                                          .inputSchemaId = "sheet_metal.input",
                                                          .inputSchemaVersion = 4,
                                                          .requestId = requestId,
                                                          .inputHash = toolInputHash(input),
                                                          .input = input})));
  const ToolOperationReceipt delivered = world.await(adapter->getOperation(toolOperationId(requestId)));
  ASSERT_TRUE(delivered.resultId().has_value());
  const ToolResultId resultId = *delivered.resultId();
  // Translates the finished result into the fields of a part plus a reference to that result. Its
  // payload is then sent as an update, so the existing part gains the output instead of a second
  // part being created.
  const project_parts::ProjectPartCreation creation =
      sheet_parts::sheetPartFromResult(world.await(adapter->getResult(resultId)), resultId);
  EXPECT_EQ(creation.name, "Kołnierz DN100");
  EXPECT_EQ(creation.quantity, 8);
  EXPECT_EQ(creation.material, "P265GH");

  const ProjectPart designed =
      world.await(world.parts.command(world.command("update", before, creation.payload(), 21)));
  // One update adds one revision, even though it brings in both new fields and the retained files.
  // The download below must ask for this new revision, since the earlier one had no sheet result.
  EXPECT_EQ(designed.revision(), before.revision() + 1);
  EXPECT_EQ(designed.name(), "Kołnierz DN100");
  EXPECT_EQ(designed.json()["outputReference"], project_parts::toolResultReference(resultId));
  ASSERT_TRUE(designed.output());
  const auto outline = world.await(world.parts.download({.organizationId = OrganizationId::require(world.org),
                                                         .projectId = ProjectId::require(kPartsProject),
                                                         .partId = designed.partId(),
                                                         .revision = designed.revision(),
                                                         .artifactId = ToolArtifactId::require("outline")}));
  EXPECT_NE(outline.bytes.find("POLYLINE"), std::string::npos);
  EXPECT_NE(outline.bytes.find("\n100\n"), std::string::npos);  // the blank's 100 by 60 outline
}

TEST(ProjectPartsArea, CommandsCheckTheRevisionAndReplayTheirRequest) {
  PartsAreaWorld world;
  const ProjectPart part = world.part(kHandPart);
  ProjectPartCommand update = world.command(
      "update", part,
      kit::Json{{"name", "Kołnierz DN125"}, {"quantity", 10}, {"material", nullptr}, {"thickness", nullptr}},
      3);
  // In the payload, null and absent mean different things: material is sent as null and is
  // cleared, while notes are not mentioned and keep their value.
  const ProjectPart changed = world.await(world.parts.command(update));
  EXPECT_EQ(changed.revision(), part.revision() + 1);
  EXPECT_FALSE(changed.material());
  EXPECT_EQ(changed.notes(), part.notes());  // notes left out stay
  // Sending the identical command again returns the first answer. Its expected revision is already
  // behind by now, so without the request id being recognized this would be a conflict.
  EXPECT_EQ(world.await(world.parts.command(update)).revision(), changed.revision());
  // Read straight from the table, so the check does not depend on the client's mapping. The copy
  // is also the reference for the refused update that follows.
  const kit::Json stored = storedRow(*world.backend, "project_parts", kHandPart);
  expectColumns(stored, {{"organization_id", demo::kOrganizationId},
                         {"name", "Kołnierz DN125"},
                         {"quantity", 10},
                         {"material", nullptr},
                         {"revision", part.revision() + 1},
                         {"archived_at", nullptr}});
  // A new request id stops the command from being a replay. Its expected revision is still the one
  // from before the first update, so the backend now sees a stale edit and must refuse it without
  // touching the row.
  update.requestId = partRequestIdOf(4);
  EXPECT_EQ(world.failure(world.parts.command(update)), "projects.revision_conflict");
  EXPECT_EQ(storedRow(*world.backend, "project_parts", kHandPart), stored) << "a stale update changed it";
  ProjectPartCommand archive = world.command("archive", changed, kit::Json::object(), 5);
  const ProjectPart archived = world.await(world.parts.command(archive));
  EXPECT_TRUE(archived.isArchived());
  EXPECT_TRUE(storedRow(*world.backend, "project_parts", kHandPart)["archived_at"].isString())
      << "stored as active";
  // Built from the archived part, so the revision is current and the payload is the one accepted
  // earlier. The only thing left to refuse is the archived state, hence the invalid input code
  // instead of a conflict.
  ProjectPartCommand edit = world.command("update", archived, update.payload, 6);
  EXPECT_EQ(world.failure(world.parts.command(edit)), "projects.invalid_input");
  // Two things are wrong with this create: the name is blank, and it carries the archived part's
  // revision, where a real create sends 0. The expected answer is the conflict, so the revision is
  // judged before the fields.
  update.payload = kit::Json{{"name", "  "}, {"quantity", 1}};
  EXPECT_EQ(world.failure(world.parts.command(world.command("create", archived, update.payload, 7))),
            "projects.revision_conflict");
}

TEST(ProjectPartsArea, AReportIsAttachedOnlyForItsVersionsAndPartThenApproved) {
  PartsAreaWorld world;
  // Must come before compareCad, as the verdict applies to comparisons made after it is set.
  setProjectPartCadVerdict(*world.backend, "different");
  const auto page = world.await(world.documents.list({.organizationId = OrganizationId::require(world.org),
                                                      .projectId = ProjectId::require(kPartsProject)}));
  std::string dxf, step, oldReport;
  // The two drawings are matched by document id. The older report is found by what it is, a PDF of
  // the protocol kind, and if several matched, the last would be taken.
  for (const auto& document : page.items) {
    if (document.documentId == kDemoDxfDocument) dxf = document.currentVersion->versionId.value();
    if (document.documentId == kDemoStepDocument) step = document.currentVersion->versionId.value();
    if (document.currentVersion && document.currentVersion->mimeType == "application/pdf" &&
        document.kind == project_documents::ProjectDocumentKind::protocol)
      oldReport = document.currentVersion->versionId.value();
  }
  ASSERT_FALSE(dxf.empty());
  ASSERT_FALSE(step.empty());
  ASSERT_FALSE(oldReport.empty());
  const ProjectPart part = world.part(kHandPart);
  project_parts::ProjectCadComparison comparison{.organizationId = OrganizationId::require(world.org),
                                                 .projectId = ProjectId::require(kPartsProject),
                                                 .partId = part.partId(),
                                                 .expectedRevision = part.revision(),
                                                 .dxfVersionId = DocumentVersionId::require(dxf),
                                                 .stepVersionId = DocumentVersionId::require(step),
                                                 .layers = "geometry"};
  const auto report = world.await(world.parts.compareCad(comparison));
  EXPECT_EQ(report.verdict, project_parts::ProjectCadVerdict::different);
  if (hasTool("command -v pdfinfo")) {
    const std::string path = written("report.pdf", report.pdf);
    EXPECT_EQ(run("pdfinfo '" + path + "'"), 0);
  }
  // The comparison hands back only PDF bytes. attach_cad refers to a report by version id, so the
  // bytes have to be stored as a protocol document first.
  const auto saved =
      world.await(world.documents.upload({.bytes = report.pdf,
                                          .fileName = "dxf-step-preflight.pdf",
                                          .kind = project_documents::ProjectDocumentKind::protocol,
                                          .organizationId = OrganizationId::require(world.org),
                                          .projectId = ProjectId::require(kPartsProject),
                                          .requestId = partRequestIdOf(10)}));
  // The first part's report belongs to another part.
  const kit::Json wrong{{"dxfVersionId", dxf}, {"stepVersionId", step}, {"reportVersionId", oldReport}};
  EXPECT_EQ(world.failure(world.parts.command(world.command("attach_cad", part, wrong, 11))),
            "parts.cad_invalid_report");
  const kit::Json pins{{"dxfVersionId", dxf},
                       {"stepVersionId", step},
                       {"reportVersionId", saved.currentVersion->versionId.value()}};
  // The refused attach left the part's revision alone, so the same copy of the part still works
  // here, under a new request id.
  const ProjectPart blocked = world.await(world.parts.command(world.command("attach_cad", part, pins, 12)));
  ASSERT_TRUE(blocked.cadReview());
  // The verdict "different" becomes a blocked review: the report may be attached, but approval is
  // refused until the review is in another state.
  EXPECT_EQ(blocked.cadReview()->state, project_parts::ProjectCadReviewState::blocked);
  EXPECT_EQ(blocked.cadReview()->layers, project_parts::ProjectCadLayers::geometry);
  EXPECT_EQ(
      world.failure(world.parts.command(world.command("approve_cad", blocked, kit::Json::object(), 13))),
      "parts.cad_blocked");
  // Attaching the report moved the part on by a revision, so the number read before it is now
  // stale and a new comparison is refused as well.
  comparison.expectedRevision = part.revision();
  EXPECT_EQ(world.failure(world.parts.compareCad(comparison)), "projects.revision_conflict");

  // The first part's ready review is approved by the owner, by name.
  const ProjectPart ready = world.part(kDrawingPart);
  const ProjectPart approved =
      world.await(world.parts.command(world.command("approve_cad", ready, kit::Json::object(), 14)));
  EXPECT_EQ(approved.cadReview()->state, project_parts::ProjectCadReviewState::approved);
  EXPECT_TRUE(approved.cadReview()->approvedAt);
  ASSERT_TRUE(approved.cadReview()->approvedByName);
  EXPECT_FALSE(approved.cadReview()->approvedByName->empty());
  // A changed part makes its review out of date.
  ProjectPartCommand update = world.command(
      "update", approved,
      kit::Json{{"name", ready.name()}, {"quantity", 5}, {"material", "S235"}, {"thickness", 3}}, 15);
  // The update does not remove the review. It remains on the part, its state changing from
  // approved to stale.
  EXPECT_EQ(world.await(world.parts.command(update)).cadReview()->state,
            project_parts::ProjectCadReviewState::stale);
}

// Builds raw parameters for calling the backend functions directly. The typed stores are bypassed
// so that each kind of caller reaches the backend's own permission checks and its raw error code
// can be compared.
kit::Json partParams(kit::Json extra = kit::Json::object()) {
  kit::JsonObjectBuilder params(extra);
  params.set("organization_id_input", demo::kOrganizationId);
  params.set("project_id_input", kPartsProject);
  return params.build();
}

// Without a part the id is sent as null with revision 0, which is the shape of a create. Commands
// on an existing part must pass both its id and its current revision.
kit::Json commandParams(const char* command, kit::Json payload, const char* part = nullptr,
                        int revision = 0) {
  return partParams(kit::Json{{"part_id_input", part ? kit::Json(part) : kit::Json(nullptr)},
                              {"expected_revision_input", revision},
                              {"command_input", command},
                              {"payload_input", std::move(payload)},
                              {"request_id_input", partRequestIdOf(50)}});
}

// The demo member with exactly these grants.
std::function<void(kit::backend::testing::FakeBackend&)> grantingTheMember(std::vector<std::string> keys) {
  // The keys are captured by value because the function runs later, when the backend is prepared,
  // after the vector passed in has gone. An empty list writes an empty table, leaving the member
  // with no grants.
  return [keys](kit::backend::testing::FakeBackend& backend) {
    kit::JsonArrayBuilder grants;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      char id[40];
      // Each grant needs its own id, so the index is added to 900: two keys give ids ending in 900
      // and 901.
      std::snprintf(id, sizeof id, "e0000000-0000-4000-8000-%012zu", 900 + i);
      grants.push(kit::Json{{"id", id},
                            {"service_company_id", demo::kOrganizationId},
                            {"profile_id", demo::kMemberId},
                            {"capability_key", keys[i]}});
    }
    backend.setTable("organization_member_capabilities", std::move(grants).build());
  };
}

TEST(ProjectPartsArea, WhoMayDoWhat) {
  const kit::Json list =
      partParams(kit::Json{{"after_id_input", nullptr}, {"include_archived_input", false}});
  const kit::Json create = commandParams("create", kit::Json{{"name", "Nowy"}, {"quantity", 1}});
  const kit::Json archive = commandParams("archive", kit::Json::object(), kHandPart, 1);
  const kit::Json candidates = partParams(kit::Json{{"before_id_input", nullptr}, {"limit_input", 50}});
  const kit::Json download = partParams(
      kit::Json{{"part_id_input", kDrawingPart}, {"revision_input", 2}, {"artifact_id_input", "dxf"}});
  // For a comparison the operation, organization and project travel as headers, and the body holds
  // just the part, its revision, the two versions and the layers.
  kit::http::Headers compareHeaders;
  compareHeaders.add("x-project-operation", "compare-cad");
  compareHeaders.add("x-organization-id", demo::kOrganizationId);
  compareHeaders.add("x-project-id", kPartsProject);
  // One request serves two callers. The member gets 403 and the owner 400, so permission is
  // decided before the version ids are looked at.
  const kit::Json compare{{"partId", kHandPart},
                          {"expectedRevision", 1},
                          {"dxfVersionId", "d9f1b3c5-7e0a-4000-8000-000000000001"},
                          {"stepVersionId", "d9f1b3c5-7e0a-4000-8000-000000000001"},
                          {"layers", "all"}};
  // Each row gives a label, a caller, the function, its parameters and the expected outcome, where
  // "none" means success. Database functions answer with codes such as 42501, PostgreSQL's
  // insufficient privilege; rows marked true are refused with an HTTP status instead.
  expectCalls(
      {
          {"a guest lists no parts", "anonymous", "list_my_project_parts", list, "PGRST301"},
          {"a stranger lists no parts", "stranger", "list_my_project_parts", list, "42501"},
          {"a portal user lists no parts", "portal", "list_my_project_parts", list, "42501"},
          {"the operator lists no parts", "operator", "list_my_project_parts", list, "42501"},
          {"a viewing member lists them", "member", "list_my_project_parts", list, "none"},
          {"a viewing member reads a history", "member", "get_my_project_part_history",
           partParams(kit::Json{{"part_id_input", kHandPart}}), "none"},
          {"a viewing member creates none", "member", "apply_my_project_part_command", create, "42501"},
          {"a viewing member archives none", "member", "apply_my_project_part_command", archive, "42501"},
          {"a viewing member lists no results", "member", "list_my_project_part_result_candidates",
           candidates, "42501"},
          {"a viewing member previews none", "member", "preview_my_project_part_result",
           partParams(kit::Json{{"result_id_input", kNewResult}}), "42501"},
          {"a viewing member downloads a file", "member", "project-part-results", download, "none", true},
          {"a guest downloads none", "anonymous", "project-part-results", download, "http 401", true},
          {"a stranger downloads none", "stranger", "project-part-results", download, "http 403", true},
          {"a viewing member compares none", "member", "project-documents", compare, "http 403", true,
           compareHeaders},
          {"the owner creates one", "owner", "apply_my_project_part_command", create, "none"},
          {"the owner archives one", "owner", "apply_my_project_part_command", archive, "none"},
          {"the owner lists their results", "owner", "list_my_project_part_result_candidates", candidates,
           "none"},
          {"the owner compares unknown versions", "owner", "project-documents", compare, "http 400", true,
           compareHeaders},
      },
      grantingTheMember({"projects.view"}));
  // A member who may manage projects still lists only their own results, and takes none of another's.
  expectCalls(
      {
          {"a managing member lists their (no) results", "member", "list_my_project_part_result_candidates",
           candidates, "none"},
          {"a managing member previews none of the owner's results", "member",
           "preview_my_project_part_result", partParams(kit::Json{{"result_id_input", kNewResult}}), "42501"},
          {"a managing member takes none of the owner's results", "member", "apply_my_project_part_command",
           commandParams("create", kit::Json{{"name", "Z cudzego"},
                                             {"quantity", 1},
                                             {"outputReference",
                                              kit::Json{{"kind", "tool_result"}, {"resultId", kNewResult}}}}),
           "42501"},
          {"a managing member approves no review", "member", "apply_my_project_part_command",
           commandParams("approve_cad", kit::Json::object(), kDrawingPart, 2), "42501"},
      },
      grantingTheMember({"projects.view", "projects.manage"}));
  // Approval hangs on its own grant. The managing member above was refused this very command,
  // while here projects.cad_approve is enough without projects.manage.
  expectCalls(
      {
          {"an approving member approves a ready review", "member", "apply_my_project_part_command",
           commandParams("approve_cad", kit::Json::object(), kDrawingPart, 2), "none"},
      },
      grantingTheMember({"projects.view", "projects.cad_approve"}));
}

}  // namespace
}  // namespace project_parts_area_test
}  // namespace talvaris::localbackend
