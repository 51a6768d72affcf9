// The stand-in's contract tool on the wire: "contracts.generate" delivers a draft's PDF and DOCX with the
// bundle manifest the tool's own output check accepts, both files read back by independent readers
// (qpdf, pdffonts, pdftotext, pdftoppm; unzip, python-docx, xmllint); the engine's drafts and who may use
// them; the template digest the form and the reader share.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/contract_bundle.h"
#include "localbackend/areas/contract_creator.h"
#include "localbackend/demo_ids.h"
#include "localbackend/temporary_folder.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/testing/test_world.h"
#include "src/tools/contracts_b2b/contract_checks.h"
#include "src/tools/contracts_b2b/contract_executor.h"
#include "src/tools/contracts_b2b/contract_template.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/saved_draft_picker.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace contracts = talvaris::contracts_b2b;

// A run of the contracts tool through the personal tools adapter: its capability port (credits) and its
// engine under "contract_engine".
ToolRunContext contractRunContext(const std::shared_ptr<TalvarisPersonalToolsAdapter>& adapter) {
  ToolRunContext run;
  run.requestId = "c1111111-1111-4111-8111-111111111111";
  run.cancellation = std::make_shared<ToolCancellationToken>();
  run.capabilities = std::make_shared<PersonalCreditExecutionPort>(adapter, nullptr);
  run.externalServices = std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{
      {"contract_engine", adapter->domainService(ToolKey("contracts_b2b"), std::nullopt)}});
  return run;
}

struct ContractsAreaWorld : talvaris::testing::TestWorld {
  ContractsAreaWorld() {
    installLocalAreas(*backend, {"accounts", "tools", "personal_commerce"});
    tools.emplace(ToolKey("contracts_b2b"), contracts::makeContractsB2BTool());
    adapter = TalvarisPersonalToolsAdapter::create(client, session, tools);
  }
  // Signs `who` in on the wire and binds the session to the signed-in person (none for "anonymous").
  void signIn(const char* who) {
    signInAs(*backend, *client, loop, who);
    const std::optional<kit::backend::User> user = client->auth().currentUser();
    if (user) session->signIn(user->id, ++revision);
  }
  // Another person on a client of their own over the same backend.
  void switchTo(const char* who) {
    client = kit::backend::Client::create(backend->config(), backend);
    session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
    adapter = TalvarisPersonalToolsAdapter::create(client, session, tools);
    signIn(who);
  }
  ToolRunContext context() { return contractRunContext(adapter); }
  // Runs the executor to its end on the manual clock.
  kit::Future<Json> execute(const Json& input) {
    return talvaris::testing::settledByPolls(loop, contracts::ContractExecutor().execute(input, context()));
  }

  // The platform's run controller over the tool (its input check, the policy's capability, the executor,
  // the output check) run with `input` to its end on the manual clock; its files go to `exports`.
  std::shared_ptr<ToolRunController> runToEnd(
      const Json& input, std::shared_ptr<talvaris::testing::RecordingExportPort> exports) {
    const ToolRunContext services = context();
    auto controller = ToolRunController::create({.sessionPort = session,
                                                 .exportPort = std::move(exports),
                                                 .capabilities = services.capabilities,
                                                 .externalServices = services.externalServices},
                                                tools.at(ToolKey("contracts_b2b")));
    kit::spawn(controller->run(input));
    for (int i = 0; i < 20 && controller->state().status == ToolRunStatus::running; ++i) {
      loop.runUntilIdle();
      loop.advance(std::chrono::milliseconds(500));
    }
    loop.runUntilIdle();
    return controller;
  }

  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  TalvarisPersonalToolsAdapter::ToolsByKey tools;
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  std::int64_t revision = 0;
};

std::string failureOrOk(const kit::Future<Json>& future) {
  if (!future.isReady()) return "pending";
  if (!future.hasError()) return "ok";
  try {
    std::rethrow_exception(future.error());
  } catch (const ToolExecutionFailure& failure) {
    return failure.issues().front().failureCode;
  } catch (const std::exception& e) {
    return e.what();
  }
}

std::string fileSha256(const std::filesystem::path& path) {
  return kit::testing::commandOutput("sha256sum '" + path.string() + "'").first.substr(0, 64);
}

// The delivered PDF and DOCX written out and read by independent readers: the PDF passes qpdf --check, has
// its font embedded (pdffonts), holds `pdfTexts` (pdftotext) and renders (pdftoppm); the DOCX is a sound
// package (unzip -t) whose paragraphs (python-docx) hold `docxTexts` and whose XML is well formed
// (xmllint); each file's sha256sum is its descriptor's.
void expectFilesRead(const Json& output, const std::vector<std::string>& pdfTexts,
                     const std::vector<std::string>& docxTexts) {
  TemporaryFolder folder;
  std::vector<std::filesystem::path> paths;
  for (const Json& artifact : output["artifacts"].elements()) {
    const std::filesystem::path path =
        folder.path() / std::string(artifact["descriptor"]["safeFileName"].asString());
    std::ofstream(path, std::ios::binary) << kit::base64Decode(artifact["bytesBase64"].asString());
    EXPECT_EQ(fileSha256(path), artifact["descriptor"]["sha256"].asString()) << path;
    paths.push_back(path);
  }
  ASSERT_EQ(paths.size(), 2u);
  const std::string pdf = paths[0].string();
  const std::string docx = paths[1].string();
  EXPECT_EQ(kit::testing::commandOutput("qpdf --check '" + pdf + "'").second, 0)
      << kit::testing::commandOutput("qpdf --check '" + pdf + "'").first;
  const std::string fonts = kit::testing::commandOutput("pdffonts '" + pdf + "'").first;
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  // The font's row: name, type, encoding, then "yes" in the embedded column.
  const std::size_t row = fonts.find("\nLiberationSans ");
  ASSERT_NE(row, std::string::npos) << fonts;
  std::istringstream columns(fonts.substr(row + 1));
  std::string name, type, encoding, embedded;
  columns >> name >> type >> encoding >> embedded;
  EXPECT_EQ(type, "TrueType");
  EXPECT_EQ(embedded, "yes") << fonts;
  const std::string text = kit::testing::commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -").first;
  for (const std::string& wanted : pdfTexts)
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
  EXPECT_EQ(kit::testing::commandOutput("pdftoppm -png -r 20 '" + pdf + "' '" +
                                        (folder.path() / "page").string() + "'")
                .second,
            0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "page-1.png"));

  EXPECT_EQ(kit::testing::commandOutput("unzip -tq '" + docx + "'").second, 0)
      << kit::testing::commandOutput("unzip -t '" + docx + "'").first;
  const auto [paragraphs, docxStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import docx,sys; print('\\n'.join(p.text for p in "
      "docx.Document(sys.argv[1]).paragraphs))\" '" +
      docx + "'");
  EXPECT_EQ(docxStatus, 0) << paragraphs;
  for (const std::string& wanted : docxTexts)
    EXPECT_NE(paragraphs.find(wanted), std::string::npos) << wanted << "\n" << paragraphs;
  EXPECT_EQ(
      kit::testing::commandOutput("unzip -p '" + docx + "' word/document.xml | xmllint --noout -").second, 0);
}

TEST(ContractBundle, TheTemplateTextIsTheFormsDigest) {
  EXPECT_EQ(kit::sha256Hex(std::string_view(contractTestTemplate())), contracts::kContractTemplateSha256);
}

TEST(ContractBundle, CanonicalTextIsTheToolsCanonicalJson) {
  for (const Json& value : {contracts::testing::testImportedDraft(),
                            Json{{"b", "ł\n\u0001\"\\"}, {"a", Json::array({1, nullptr, true})}},
                            Json{{"\u00e9", 1}, {"z", 2}, {"\U0001F600", 3}}}) {
    EXPECT_EQ(canonicalJsonText(value), canonicalize(value)) << kit::json::compact(value);
  }
}

// A delivery through the adapter and the executor is what the tool's output check accepts, and its two
// files open in independent readers with both parties' names and Polish letters.
TEST(ContractBundle, ADeliveredDraftIsAcceptedAndReadsBack) {
  ContractsAreaWorld world;
  world.signIn("owner");
  const Json draft = contracts::testing::testImportedDraft();
  // The platform's run controller: the tool's input check, the policy's capability, the executor, the
  // output check; then both files saved through the export port.
  auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
  auto controller = world.runToEnd(contracts::contractRequest("deliver", Json{{"draft", draft}}), exports);
  ASSERT_EQ(controller->state().status, ToolRunStatus::success)
      << controller->state().messageKey.value_or("");
  const Json output = controller->state().result->payload();
  EXPECT_TRUE(contracts::validateContractOutput(output).isValid());
  for (const Json& artifact : output["artifacts"].elements())
    kit::spawn(controller->exportArtifact(std::string(artifact["descriptor"]["safeFileName"].asString())));
  world.loop.runUntilIdle();
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"umowa-r0.pdf", "umowa-r0.docx"}));
  controller->dispose();
  EXPECT_EQ(output["bundleManifest"]["status"], Json("test_only"));
  EXPECT_EQ(output["bundleManifest"]["identityBases"].size(), 2u);

  expectFilesRead(output, {"Kłodzkie Usługi sp. z o.o.", "Zofia Żółkiewska", "ŚWIADCZENIE USŁUG"},
                  {"Kłodzkie Usługi sp. z o.o.", "Zofia Żółkiewska"});
}

TEST(ContractBundle, TheGeneratorRefusesWhatItCannotRender) {
  ContractsAreaWorld world;
  world.signIn("owner");
  const Json draft = contracts::testing::testDraft();
  // The backend echoes what it rendered: the executor's echo check and the reader see the same draft.
  const kit::Future<Json> plain =
      world.execute(contracts::contractRequest("deliver", Json{{"draft", draft}}));
  ASSERT_EQ(failureOrOk(plain), "ok");
  EXPECT_EQ(plain.value()["draft"], draft);
  EXPECT_TRUE(plain.value()["bundleManifest"]["identityBases"].empty());
  EXPECT_THROW(renderContractBundle(draft, std::string(64, '0')), std::exception);
  EXPECT_THROW(
      renderContractBundle(contracts::testing::changed(draft, {"template", "sha256"}, std::string(64, 'e')),
                           kit::sha256Hex(std::string_view(canonicalJsonText(draft)))),
      std::exception);
}

// The engine's drafts: a personal draft only to its owner, an organization's only to its staff; a stale
// revision is a conflict; nothing without a sign-in.
TEST(ContractBundle, TheEngineKeepsDraftsForWhomTheyBelong) {
  struct EngineCase {
    const char* name;
    const char* creator;
    bool organization;
    const char* editor;
    std::int64_t expectedRevision;
    const char* expected;
  };
  const std::vector<EngineCase> cases = {
      {"the owner changes the own draft", "member", false, "member", 0, "ok"},
      {"another person changes a personal draft", "member", false, "owner", 0, "contracts.access_denied"},
      {"a stale revision", "member", false, "member", 3, "contracts.revision_conflict"},
      {"staff change the organization's draft", "owner", true, "member", 0, "ok"},
      {"a stranger changes the organization's draft", "owner", true, "stranger", 0,
       "contracts.access_denied"},
      {"a stranger creates an organization draft", "stranger", true, nullptr, 0, "contracts.access_denied"},
      {"anonymous creates a draft", "anonymous", false, nullptr, 0, "tool.unavailable.session"},
  };
  for (const EngineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ContractsAreaWorld world;
    world.signIn(c.creator);
    Json content = contracts::testing::without(contracts::testing::testDraft(), {"draftId"});
    Json payload{{"draft", content}};
    if (c.organization)
      payload = contracts::testing::changed(payload, {"ownerScope"},
                                            Json{{"kind", "organization"}, {"id", demo::kOrganizationId}});
    const kit::Future<Json> created = world.execute(contracts::contractRequest("createDraft", payload));
    if (c.editor == nullptr) {
      EXPECT_EQ(failureOrOk(created), c.expected);
      continue;
    }
    ASSERT_EQ(failureOrOk(created), "ok");
    const Json stored = created.value()["draft"];
    EXPECT_EQ(stored["revision"], Json(0));
    world.switchTo(c.editor);
    Json changes{{"notes", "Zmiana terminu płatności"}};
    Json input = contracts::contractRequest("applyChanges", Json{{"draft", stored}, {"changes", changes}});
    input = contracts::testing::changed(input, {"request", "expectedRevision"}, c.expectedRevision);
    const kit::Future<Json> applied = world.execute(input);
    EXPECT_EQ(failureOrOk(applied), c.expected);
    if (failureOrOk(applied) != "ok") continue;
    EXPECT_EQ(applied.value()["draft"]["revision"], Json(1));
    EXPECT_EQ(applied.value()["draft"]["parentRevision"], Json(0));
    EXPECT_EQ(applied.value()["draft"]["notes"], Json("Zmiana terminu płatności"));
    EXPECT_EQ(applied.value()["draftRef"]["revision"], Json(1));
  }
}

// A delivery holds the tool's price in credits: without them it is refused and nothing is rendered; with
// them it is delivered and the price consumed.
TEST(ContractBundle, ADeliveryNeedsTheToolsPrice) {
  for (const std::int64_t credits : {std::int64_t{0}, std::int64_t{25}}) {
    SCOPED_TRACE(credits);
    ContractsAreaWorld world;
    world.signIn("member");
    setCredits(*world.backend, demo::kMemberId, credits);
    const kit::Future<Json> delivered = world.execute(
        contracts::contractRequest("deliver", Json{{"draft", contracts::testing::testDraft()}}));
    EXPECT_EQ(failureOrOk(delivered), credits == 0 ? "tool.capability.access_required" : "ok");
    const auto wallets = selectRows(*world.backend, kToolWalletTable,
                                    [&](const Json& r) { return textOf(r, "owner_id") == demo::kMemberId; });
    ASSERT_EQ(wallets.size(), 1u);
    EXPECT_EQ(wallets[0]["assets"][0]["available"], Json(credits == 0 ? 0 : credits - 10));
    EXPECT_EQ(wallets[0]["assets"][0]["reserved"], Json(0));
    EXPECT_EQ(selectRows(*world.backend, "tool_results",
                         [](const Json& r) { return textOf(r, "tool_key") == "contracts_b2b"; })
                  .size(),
              credits == 0 ? 0u : 1u);
  }
}

TEST(ContractBundle, ValidateAndACreateRepeatedByItsRequestId) {
  ContractsAreaWorld world;
  world.signIn("owner");
  EXPECT_EQ(failureOrOk(world.execute(
                contracts::contractRequest("validate", Json{{"draft", contracts::testing::testDraft()}}))),
            "ok");
  const Json input = contracts::contractRequest(
      "createDraft",
      Json{{"draft", contracts::testing::without(contracts::testing::testDraft(), {"draftId"})}});
  const kit::Future<Json> first = world.execute(input);
  const kit::Future<Json> again = world.execute(input);
  ASSERT_EQ(failureOrOk(first), "ok");
  ASSERT_EQ(failureOrOk(again), "ok");
  EXPECT_EQ(first.value()["draft"]["draftId"], again.value()["draft"]["draftId"]);
  EXPECT_EQ(world.backend->rows("tool_contract_drafts").size(), 5u);  // the four demo drafts and this one
}

// The creator's engine on the wire: the reply's "data" of one operation (a failure fails the test).
Json creatorCall(ContractsAreaWorld& world, const char* operation, const Json& payload,
                 std::int64_t revision = 0) {
  kit::Future<Json> reply =
      world.context()
          .externalServices->find("contract_engine")
          ->invoke(contracts::creatorRequest(operation, payload, revision), world.context());
  world.loop.runUntilIdle();
  EXPECT_TRUE(reply.isReady() && !reply.hasError()) << operation << " " << failureOrOk(reply);
  return reply.isReady() && !reply.hasError() ? reply.value()["data"] : Json();
}

// A guided creator's document of the stand-in's B2B template stored by the signed-in person for the owner
// scope, and the export input the engine prepares for it.
Json preparedExport(ContractsAreaWorld& world, const char* ownerKind, const std::string& ownerId) {
  Json fields = Json::object();
  for (const auto& [path, value] : std::vector<std::pair<std::string, Json>>{
           {"/parties/first/name", "Kłodzkie Usługi sp. z o.o."},
           {"/parties/second/name", "Zofia Żółkiewska"},
           {"/subject/description", "Serwis pomp ciepła w budynku przy ul. Źródlanej"},
           {"/subject/items", Json::array({Json{{"id", "i-1"}, {"text", "Przegląd sprężarki"}}})},
           {"/remuneration/amount", "1500.50"}}) {
    fields = contracts::creatorWithField(Json{{"fields", fields}}, path, value)["fields"];
  }
  const Json created = creatorCall(world, "contract.document.create",
                                   Json{{"contractTypeId", "pl.business.b2b_services"},
                                        {"mode", "draft"},
                                        {"ownerScope", Json{{"kind", ownerKind}, {"id", ownerId}}},
                                        {"fields", fields}});
  const Json document = created["document"];
  return creatorCall(world, "contract.export.prepare", Json{{"documentId", document["documentId"]}},
                     document["revision"].isInteger() ? document["revision"].asInt() : 0)["input"];
}

// A day that does not exist or a term that ends before it starts: the engine's validation names the field,
// and the export is refused at its preparation, before anything could be charged.
TEST(ContractBundle, ImpossibleDatesAreRefusedBeforeTheExport) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Json>> dates;
    const char* code;
    const char* path;
  };
  const Case cases[] = {
      {"31 February", {{"/term/start", "2026-02-31"}}, "contracts.invalid_date", "/term/start"},
      {"an end before the start",
       {{"/term/start", "2026-03-01"}, {"/term/end", "2026-02-01"}},
       "contracts.term_order",
       "/term/end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContractsAreaWorld world;
    world.signIn("member");
    Json fields = Json::object();
    for (const auto& [path, value] : c.dates)
      fields = contracts::creatorWithField(Json{{"fields", fields}}, path, value)["fields"];
    const Json created = creatorCall(world, "contract.document.create",
                                     Json{{"contractTypeId", "pl.business.b2b_services"},
                                          {"mode", "finalization"},
                                          {"ownerScope", Json{{"kind", "person"}, {"id", demo::kMemberId}}},
                                          {"fields", fields}});
    bool named = false;
    for (const Json& issue : created["validation"]["issues"].elements())
      named = named || (issue["code"] == Json(c.code) && issue["fieldPaths"] == Json::array({c.path}));
    EXPECT_TRUE(named) << kit::json::compact(created["validation"]);
    kit::Future<Json> prepared =
        world.context()
            .externalServices->find("contract_engine")
            ->invoke(contracts::creatorRequest("contract.export.prepare",
                                               Json{{"documentId", created["document"]["documentId"]}},
                                               created["document"]["revision"].asInt()),
                     world.context());
    world.loop.runUntilIdle();
    EXPECT_NE(failureOrOk(prepared), "ok");
    EXPECT_TRUE(world.backend->rows("tool_operations").empty());
  }
}

// The creator's road: its export runs through the platform's run controller against the stand-in, the
// output check accepts the bundle (manifest v2), both files are saved through the export port and read
// back by independent readers with the parties, the type's title and Polish letters.
TEST(ContractBundle, ACreatorExportIsDeliveredAndReadsBack) {
  ContractsAreaWorld world;
  world.signIn("member");
  auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
  const Json input = preparedExport(world, "person", demo::kMemberId);
  ASSERT_TRUE(input.isObject());
  auto controller = world.runToEnd(
      Json{{"request", contracts::creatorRequest("contract.export.deliver", Json{{"input", input}}, 1)}},
      exports);
  ASSERT_EQ(controller->state().status, ToolRunStatus::success)
      << controller->state().messageKey.value_or("");
  const Json output = controller->state().result->payload();
  EXPECT_TRUE(contracts::validateContractOutput(output).isValid());
  EXPECT_EQ(output["document"], input["document"]);
  EXPECT_EQ(output["bundleManifest"]["schemaVersion"], Json(2));
  EXPECT_EQ(output["bundleManifest"]["status"], Json("draft"));
  for (const Json& artifact : output["artifacts"].elements())
    kit::spawn(controller->exportArtifact(std::string(artifact["descriptor"]["safeFileName"].asString())));
  world.loop.runUntilIdle();
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"umowa-r1.pdf", "umowa-r1.docx"}));
  controller->dispose();
  const std::vector<std::string> texts = {"Umowa o świadczenie usług B2B", "Kłodzkie Usługi sp. z o.o.",
                                          "Zofia Żółkiewska", "Przegląd sprężarki", "1500.50"};
  expectFilesRead(output, texts, texts);
}

// Who may export a creator document: whoever may change it (its own person; the owner of its organization
// or a member granted "contracts.manage"), and only as the engine stored and prepared it. A refusal
// reserves no credits and stores no result.
TEST(ContractBundle, ACreatorDocumentIsExportedOnlyByWhoMayChangeIt) {
  struct ExportCase {
    const char* name;
    const char* author;
    const char* ownerKind;
    std::string ownerId;
    const char* exporter;
    bool altered;
    const char* expected;
  };
  const std::vector<ExportCase> cases = {
      {"the person's own document", "member", "person", demo::kMemberId, "member", false, "ok"},
      {"another person's document", "member", "person", demo::kMemberId, "owner", false,
       "tool.capability.access_required"},
      {"the organization's document by its owner", "owner", "organization", demo::kOrganizationId, "owner",
       false, "ok"},
      {"by a member not granted contracts.manage", "owner", "organization", demo::kOrganizationId, "member",
       false, "tool.capability.access_required"},
      {"by a stranger", "owner", "organization", demo::kOrganizationId, "stranger", false,
       "tool.capability.access_required"},
      {"a document changed after its preparation", "member", "person", demo::kMemberId, "member", true,
       "tool.service.unavailable"},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.name);
    ContractsAreaWorld world;
    world.signIn(c.author);
    Json input = preparedExport(world, c.ownerKind, c.ownerId);
    ASSERT_TRUE(input.isObject());
    if (c.altered) input = contracts::testing::changed(input, {"document", "mode"}, "finalization");
    if (std::string_view(c.exporter) != c.author) world.switchTo(c.exporter);
    const kit::Future<Json> delivered = world.execute(
        Json{{"request", contracts::creatorRequest("contract.export.deliver", Json{{"input", input}}, 1)}});
    EXPECT_EQ(failureOrOk(delivered), c.expected);
    EXPECT_EQ(selectRows(*world.backend, "tool_results",
                         [](const Json& r) { return textOf(r, "tool_key") == "contracts_b2b"; })
                  .size(),
              std::string_view(c.expected) == "ok" ? 1u : 0u);
  }
}

// The seeded demo drafts: the member's own is delivered end to end through the run controller, and the
// organization's opens to its staff only.
TEST(ContractBundle, TheDemoDraftsAreDeliveredToWhomTheyBelong) {
  ContractsAreaWorld world;
  world.signIn("member");
  const auto rows = selectRows(*world.backend, "tool_contract_drafts",
                               [](const Json& r) { return textOf(r, "id") == demo::kMemberContractDraftId; });
  ASSERT_EQ(rows.size(), 1u);
  const Json draft = rows[0]["draft"];
  EXPECT_NO_THROW(contracts::ContractDraft::parse(draft));
  auto controller = world.runToEnd(contracts::contractRequest("deliver", Json{{"draft", draft}}),
                                   std::make_shared<talvaris::testing::RecordingExportPort>());
  ASSERT_EQ(controller->state().status, ToolRunStatus::success)
      << controller->state().messageKey.value_or("");
  expectFilesRead(controller->state().result->payload(),
                  {"Piekarnia Łużycka s.c.", "Serwis Chłodniczy Północ"}, {"Piekarnia Łużycka s.c."});
  controller->dispose();

  for (const auto& [who, expected] : std::vector<std::pair<const char*, const char*>>{
           {"member", "ok"}, {"stranger", "contracts.access_denied"}}) {
    SCOPED_TRACE(who);
    world.switchTo(who);
    const auto shared = selectRows(*world.backend, "tool_contract_drafts", [](const Json& r) {
      return textOf(r, "id") == demo::kOrganizationContractDraftId;
    });
    ASSERT_EQ(shared.size(), 1u);
    const kit::Future<Json> applied = world.execute(contracts::contractRequest(
        "applyChanges", Json{{"draft", shared[0]["draft"]}, {"changes", Json{{"notes", "Nowy termin"}}}}));
    EXPECT_EQ(failureOrOk(applied), expected);
  }
}

// The saved projects: each person lists the drafts they may use (three demo ones each, the newest first) and
// opens one at its revision, its hash and reference matching; another person's draft is refused.
TEST(ContractBundle, SavedProjectsListAndLoad) {
  ContractsAreaWorld world;
  const auto read = [&world](const char* operation, Json payload, std::int64_t revision) {
    kit::Future<Json> answer =
        world.context()
            .externalServices->find("contract_engine")
            ->invoke(talvaris::draftPickerRequest(operation, std::move(payload), revision), world.context());
    world.loop.runUntilIdle();
    return answer;
  };
  for (const char* who : {"member", "owner"}) {
    SCOPED_TRACE(who);
    world.switchTo(who);
    const kit::Future<Json> listed = read("listDrafts", Json::object(), 0);
    ASSERT_EQ(failureOrOk(listed), "ok");
    const std::vector<Json> summaries = talvaris::readDraftSummaries(listed.value(), "contracts_b2b");
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_GT(summaries[0]["updatedAt"].asString(), summaries[2]["updatedAt"].asString());
    const kit::Future<Json> loaded = read("loadDraft", Json{{"draftId", summaries[0]["draftId"]}}, 0);
    ASSERT_EQ(failureOrOk(loaded), "ok");
    const auto [body, reference] = talvaris::readLoadedDraft(loaded.value(), summaries[0]);
    EXPECT_NO_THROW(contracts::ContractDraft::parse(body));
    EXPECT_EQ(failureOrOk(read("loadDraft", Json{{"draftId", summaries[0]["draftId"]}}, 4)),
              "contracts.revision_conflict");
  }
  world.switchTo("owner");
  EXPECT_EQ(failureOrOk(read("loadDraft", Json{{"draftId", demo::kMemberContractDraftId}}, 0)),
            "contracts.access_denied");
  world.switchTo("stranger");
  const kit::Future<Json> none = read("listDrafts", Json::object(), 0);
  ASSERT_EQ(failureOrOk(none), "ok");
  EXPECT_TRUE(none.value()["drafts"].empty());
}

// The tool's engine (the form's and the guided creator's operations), capability and directory calls under
// the shared fault matrix: each backend failure ends as the tool failure its screens show.
struct ContractsFaultWorld : talvaris::testing::StoreTestWorld {
  ContractsFaultWorld() {
    installLocalAreas(*fake, {"accounts", "tools", "personal_commerce"});
    tools.emplace(ToolKey("contracts_b2b"), contracts::makeContractsB2BTool());
    adapter = TalvarisPersonalToolsAdapter::create(client, session, tools);
    signInAs(*fake, *client, loop, "member");
    session->signIn(demo::kMemberId, 1);
  }
  ToolRunContext context() { return contractRunContext(adapter); }
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  TalvarisPersonalToolsAdapter::ToolsByKey tools;
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
};

TEST(ContractBundle, TheToolsCallsFaceTheFaultMatrix) {
  ContractsFaultWorld world;
  using talvaris::testing::StoreFault;
  const auto mapped = talvaris::testing::personalToolFailure;
  const std::vector<talvaris::testing::StoreFaultCase> rpcFaults = talvaris::testing::personalToolRpcFaults();
  const std::vector<talvaris::testing::StoreFaultCase> functionFaults =
      talvaris::testing::personalToolFunctionFaults("tool.capability.artifact_mismatch");
  const std::vector<talvaris::testing::StoreFaultCase> engineFaults =
      talvaris::testing::personalToolFunctionFaults("tool.service.unavailable");
  // A directory refusal is "unavailable", a changed party "changed"; a time-out stays a time-out.
  const std::vector<talvaris::testing::StoreFaultCase> directoryFaults = {
      {StoreFault::timeout, mapped("tool.service.timeout")},
      {StoreFault::serverError, mapped("contracts.identity_unavailable")},
      {StoreFault::malformedJson, mapped("tool.service.unavailable")},
      {StoreFault::insufficientPrivilege, mapped("contracts.identity_unavailable")},
      {StoreFault::jwtExpired, mapped("contracts.identity_unavailable")},
      {StoreFault::serializationFailure, mapped("contracts.identity_changed")},
      {StoreFault::invalidParameter, mapped("contracts.identity_unavailable")},
  };
  const Json deliver =
      contracts::contractRequest("deliver", Json{{"draft", contracts::testing::testDraft()}});
  const Json create = contracts::contractRequest(
      "createDraft",
      Json{{"draft", contracts::testing::without(contracts::testing::testDraft(), {"draftId"})}});
  const auto run = [&](const Json& input) {
    return [&world, input] {
      return talvaris::testing::discard(contracts::ContractExecutor().execute(input, world.context()));
    };
  };
  // The guided creator's engine calls go the same road, each its own envelope.
  const auto creator = [&](const char* operation, Json payload) {
    return [&world, operation, payload] {
      return talvaris::testing::discard(
          world.context()
              .externalServices->find("contract_engine")
              ->invoke(contracts::creatorRequest(operation, payload, 0), world.context()));
    };
  };
  // The saved-project picker's list and load, in its own envelope.
  const auto picker = [&](const char* operation, Json payload, std::int64_t revision) {
    return [&world, operation, payload, revision] {
      return talvaris::testing::discard(
          world.context()
              .externalServices->find("contract_engine")
              ->invoke(talvaris::draftPickerRequest(operation, payload, revision), world.context()));
    };
  };
  const auto directory = [&](Json request) {
    return [&world, request] {
      return talvaris::testing::discard(
          world.adapter->identityDirectoryService()->invoke(request, world.context()));
    };
  };
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "engine", .method = "POST", .path = "/functions/v1/tool-products", .call = run(create)},
        engineFaults},
       {{.name = "creator scopes",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = creator("contract.scope.list", Json::object())},
        engineFaults},
       {{.name = "creator create",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = creator("contract.document.create",
                         Json{{"contractTypeId", "pl.civil.mandate"},
                              {"mode", "draft"},
                              {"ownerScope", Json{{"kind", "person"}, {"id", demo::kMemberId}}}})},
        engineFaults},
       {{.name = "list drafts",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = picker("listDrafts", Json::object(), 0)},
        engineFaults},
       {{.name = "load draft",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = picker("loadDraft", Json{{"draftId", demo::kMemberContractDraftId}}, 0)},
        engineFaults},
       {{.name = "start",
         .method = "POST",
         .path = "/rest/v1/rpc/start_my_tool_operation",
         .call = run(deliver)},
        rpcFaults},
       {{.name = "poll",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_tool_operation",
         .call = run(deliver)},
        rpcFaults},
       {{.name = "result", .method = "POST", .path = "/rest/v1/rpc/get_my_tool_result", .call = run(deliver)},
        rpcFaults},
       {{.name = "download",
         .method = "POST",
         .path = "/functions/v1/personal-tool-results",
         .call = run(deliver)},
        functionFaults},
       {{.name = "find",
         .method = "POST",
         .path = "/rest/v1/rpc/find_my_tool_party_imports",
         .call = directory(Json{{"operation", "find"}, {"query", "Kło"}})},
        directoryFaults},
       {{.name = "capture",
         .method = "POST",
         .path = "/rest/v1/rpc/capture_my_tool_party_snapshot",
         .call = directory(Json{
             {"operation", "capture"}, {"partyId", contracts::testing::kProviderPartyId}, {"revision", 2}})},
        directoryFaults}});
}

}  // namespace
}  // namespace talvaris::localbackend
