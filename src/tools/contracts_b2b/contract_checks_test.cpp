// The contracts tool's run checks: the input envelope per operation, the engine answer, the draft and
// the document deliveries (files against descriptors and the bundle manifest), the export files and the
// service a run needs.
#include "src/tools/contracts_b2b/contract_checks.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/tools/contracts_b2b/contract_executor.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using namespace testing;

// Reduces a result to one string for the case tables. The count is expected as well, because a
// check promises a single issue whichever rule failed.
std::string verdict(const ToolValidationResult& result) {
  if (result.isValid()) return "valid";
  EXPECT_EQ(result.issues().size(), 1u);
  return result.issues().front().failureCode;
}

// An envelope whose hash fits its payload.
Json envelope(const std::string& operation, const Json& payload) {
  return contractRequest(operation, payload);
}

// One row of a table test: `name` is printed when the row fails, and `expected` is "valid" or the
// failure code.
struct CheckCase {
  const char* name;
  Json value;
  const char* expected;
};

// Where `changed` is applied decides what a row tests. A payload changed before `envelope` gets a
// fitting hash, so the refusal must come from the payload's own rules. A payload changed
// afterwards has a stale hash.
TEST(ContractInputCheck, EnvelopeAndDocumentPerOperation) {
  // The base for the rows that alter a request member beside the payload. The hash doesn't cover
  // those members, so it still fits and the altered member alone causes the refusal.
  const Json deliver = envelope("deliver", Json{{"draft", testDraft()}});
  const Json exportPayload{{"input", Json{{"schemaVersion", 2}, {"document", testCreatorDocument()}}}};
  // "createDraft" passes with an empty payload, while "applyChanges" without a draft fails
  // although its hash fits. The two `apiVersion` rows pin the integer kind: neither "1" nor 1.0
  // counts as 1.
  const std::vector<CheckCase> cases = {
      {"deliver with the test draft", deliver, "valid"},
      {"createDraft with an empty payload", envelope("createDraft", Json::object()), "valid"},
      {"validate with the test draft", envelope("validate", Json{{"draft", testDraft()}}), "valid"},
      {"applyChanges without a draft", envelope("applyChanges", Json{{"changes", Json::object()}}),
       "contracts.invalid_input"},
      {"export of a creator document", envelope("contract.export.deliver", exportPayload), "valid"},
      {"export with schemaVersion 1",
       envelope("contract.export.deliver", changed(exportPayload, {"input", "schemaVersion"}, 1)),
       "contracts.invalid_input"},
      {"export of a document that does not read",
       envelope("contract.export.deliver", changed(exportPayload, {"input", "document", "mode"}, "final")),
       "contracts.invalid_input"},
      {"apiVersion \"1\"", changed(deliver, {"request", "apiVersion"}, "1"), "contracts.invalid_input"},
      {"apiVersion 1.0", changed(deliver, {"request", "apiVersion"}, 1.0), "contracts.invalid_input"},
      {"an unknown operation", changed(deliver, {"request", "operation"}, "publish"),
       "contracts.invalid_input"},
      {"a stale hash", changed(deliver, {"request", "payload", "draft", "notes"}, "zmiana"),
       "contracts.invalid_input"},
      {"requestId a number", changed(deliver, {"request", "requestId"}, 7), "contracts.invalid_input"},
      {"expectedRevision \"0\"", changed(deliver, {"request", "expectedRevision"}, "0"),
       "contracts.invalid_input"},
      {"a draft that fails its reader",
       envelope("deliver", Json{{"draft", changed(testDraft(), {"remuneration", "currency"}, "pln")}}),
       "contracts.invalid_input"},
      {"a draft with a missing section", envelope("deliver", Json{{"draft", without(testDraft(), {"term"})}}),
       "contracts.invalid_input"},
      {"no request", Json{{"input", deliver["request"]}}, "contracts.invalid_input"},
      {"payload a list", changed(deliver, {"request", "payload"}, Json::array()), "contracts.invalid_input"},
  };
  // `EXPECT_EQ` lets the loop go on after a failure, so one run reports all the failing rows.
  for (const CheckCase& c : cases) EXPECT_EQ(verdict(validateContractInput(c.value)), c.expected) << c.name;
}

TEST(ContractInputCheck, RequiredServicePerOperation) {
  // An empty payload is enough, since the service depends on the operation alone.
  // `validateContractInput` would refuse this same envelope for its missing draft.
  EXPECT_EQ(contractRequiredService(envelope("deliver", Json::object())), "capability_execution");
  EXPECT_EQ(contractRequiredService(envelope("contract.export.deliver", Json::object())),
            "capability_execution");
  for (const char* operation : {"validate", "createDraft", "applyChanges"})
    EXPECT_EQ(contractRequiredService(envelope(operation, Json::object())), "contract_engine") << operation;
  // The request here is a string, not an object. That is an error, whereas an unknown operation
  // would still get an answer.
  EXPECT_THROW(contractRequiredService(Json{{"request", "deliver"}}), kit::FormatError);
}

// Most rows take a valid delivery and change one member, so a row that wrongly passes points at
// the rule that stopped working.
TEST(ContractOutputCheck, DraftDeliveryAndEngineAnswer) {
  const Json draft = testDraft();
  const Json delivery = testDeliveryOutput(draft);
  // An imported draft gives the manifest identity bases to check; the plain test draft expects
  // none.
  const Json imported = testDeliveryOutput(testing::testImportedDraft());
  // Only the second file's type changes, so there are still two files with different names and
  // ids, and the refusal rests on the repeated type.
  std::vector<TestFile> twoPdfs = testFiles();
  twoPdfs[1].mime = kPdfMime;
  // The third file has its own name, id and type and the required PDF and DOCX are present, which
  // leaves the count of exactly two as the rule that refuses.
  std::vector<TestFile> three = testFiles();
  three.push_back({"notes", "notes.txt", "text/plain", "notes"});
  // A reference into `imported`, which lives to the end of the test. The first basis is the
  // provider's and the second the customer's, as the rows on order and repetition assume.
  const Json& bases = imported["bundleManifest"]["identityBases"];
  // The rows follow the check's path: engine answers first, then files against descriptors, then
  // the manifest. In the row with one byte too many, the length test refuses before the hash is
  // compared. Swapped bases stay valid because they are matched by role, while a repeated provider
  // fails on its second occurrence.
  const std::vector<CheckCase> cases = {
      {"an engine answer", Json{{"draft", draft}}, "valid"},
      {"an engine answer with a null draftRef", Json{{"draft", draft}, {"draftRef", nullptr}}, "valid"},
      {"an engine answer with a draftRef",
       Json{{"draft", draft}, {"draftRef", Json{{"draftId", "d"}, {"revision", 0}}}}, "valid"},
      {"a draftRef of revision -1",
       Json{{"draft", draft}, {"draftRef", Json{{"draftId", "d"}, {"revision", -1}}}},
       "contracts.invalid_output"},
      {"a draft that fails its reader", Json{{"draft", changed(draft, {"draftId"}, "")}},
       "contracts.invalid_output"},
      {"a resultId without artifacts", Json{{"draft", draft}, {"resultId", "r"}}, "contracts.invalid_output"},
      {"the delivery", delivery, "valid"},
      {"the delivery of an imported draft", imported, "valid"},
      {"three artifacts", testDeliveryOutput(draft, three), "contracts.invalid_output"},
      {"two PDFs", testDeliveryOutput(draft, twoPdfs), "contracts.invalid_output"},
      {"bytes one longer than the descriptor",
       changed(delivery, {"artifacts"},
               Json::array({changed(delivery["artifacts"][0], {"bytesBase64"},
                                    kit::base64Encode(std::string_view(testFiles()[0].bytes + "x"))),
                            delivery["artifacts"][1]})),
       "contracts.invalid_output"},
      {"a descriptor hash in upper case",
       changed(delivery, {"artifacts"},
               Json::array({changed(delivery["artifacts"][0], {"descriptor", "sha256"}, std::string(64, 'A')),
                            delivery["artifacts"][1]})),
       "contracts.invalid_output"},
      {"a file name \"..\"",
       changed(delivery, {"artifacts"},
               Json::array({changed(delivery["artifacts"][0], {"descriptor", "safeFileName"}, ".."),
                            delivery["artifacts"][1]})),
       "contracts.invalid_output"},
      {"a file name \"-x\"",
       changed(delivery, {"artifacts"},
               Json::array({changed(delivery["artifacts"][0], {"descriptor", "safeFileName"}, "-x"),
                            delivery["artifacts"][1]})),
       "contracts.invalid_output"},
      {"Base64 that does not decode",
       changed(delivery, {"artifacts"},
               Json::array(
                   {changed(delivery["artifacts"][0], {"bytesBase64"}, "***"), delivery["artifacts"][1]})),
       "contracts.invalid_output"},
      {"a manifest PDF entry of another type",
       changed(delivery, {"bundleManifest", "artifacts"},
               Json::array(
                   {changed(delivery["bundleManifest"]["artifacts"][0], {"mimeType"}, "application/x-pdf"),
                    delivery["bundleManifest"]["artifacts"][1]})),
       "contracts.invalid_output"},
      {"a manifest with one file entry",
       changed(delivery, {"bundleManifest", "artifacts"},
               Json::array({delivery["bundleManifest"]["artifacts"][0]})),
       "contracts.invalid_output"},
      {"status final for a test template", changed(delivery, {"bundleManifest", "status"}, "final"),
       "contracts.invalid_output"},
      {"another input hash", changed(delivery, {"bundleManifest", "inputHash"}, std::string(64, '0')),
       "contracts.invalid_output"},
      {"another revision", changed(delivery, {"bundleManifest", "revision"}, 1), "contracts.invalid_output"},
      {"schema version 2", changed(delivery, {"bundleManifest", "schemaVersion"}, 2),
       "contracts.invalid_output"},
      {"another template digest",
       changed(delivery, {"bundleManifest", "template", "sha256"}, std::string(64, 'f')),
       "contracts.invalid_output"},
      {"a null manifest", changed(delivery, {"bundleManifest"}, nullptr), "contracts.invalid_output"},
      {"bases customer before provider",
       changed(imported, {"bundleManifest", "identityBases"}, Json::array({bases[1], bases[0]})), "valid"},
      {"two provider bases",
       changed(imported, {"bundleManifest", "identityBases"}, Json::array({bases[0], bases[0]})),
       "contracts.invalid_output"},
      {"a basis with another display name hash",
       changed(imported, {"bundleManifest", "identityBases"},
               Json::array({changed(bases[0], {"documentFieldsSha256"}, std::string(64, '1')), bases[1]})),
       "contracts.invalid_output"},
      {"no bases for an imported draft",
       changed(imported, {"bundleManifest", "identityBases"}, Json::array()), "contracts.invalid_output"},
      {"a basis where none was imported",
       changed(delivery, {"bundleManifest", "identityBases"}, Json::array({bases[0]})),
       "contracts.invalid_output"},
  };
  // Goes through the general entry point, which takes these outputs as draft outputs because they
  // have no "document" object.
  for (const CheckCase& c : cases) EXPECT_EQ(verdict(validateContractOutput(c.value)), c.expected) << c.name;
}

TEST(ContractOutputCheck, DocumentDelivery) {
  const Json output = testCreatorOutput();
  // The extra PDF has its own name and id. A repeated type is allowed here, though the same
  // repetition is refused in a draft delivery.
  std::vector<TestFile> threeFiles = testFiles();
  threeFiles.push_back({"contract-pdf-2", "umowa-kopia.pdf", kPdfMime, "%PDF-1.7 copy"});
  std::vector<TestFile> seventeen;
  for (int i = 0; i < 17; ++i) {
    // The first file is typed DOCX and the rest PDF, and the names and ids differ, so the other
    // file rules hold and only the limit of 16 refuses the bundle. The ".pdf" name on the DOCX
    // doesn't matter, as names aren't compared with types.
    seventeen.push_back({"f" + std::to_string(i), "f" + std::to_string(i) + ".pdf",
                         i == 0 ? kDocxMime : kPdfMime, "file " + std::to_string(i)});
  }
  // With the row on a draft lifecycle, this shows that the status rule runs one way: a prepared
  // document may be delivered as "draft", but an unprepared one can't claim
  // "prepared_for_signature".
  const Json prepared = changed(testCreatorDocument(), {"lifecycle"}, "prepared_for_signature");
  // The reordered template reference must stay valid, which holds only while it is compared in
  // canonical form.
  const std::vector<CheckCase> cases = {
      {"the delivery", output, "valid"},
      {"two PDFs and one DOCX", testCreatorOutput(testCreatorDocument(), threeFiles), "valid"},
      {"17 files", testCreatorOutput(testCreatorDocument(), seventeen), "contracts.invalid_output"},
      {"signature status for a draft lifecycle",
       changed(output, {"bundleManifest", "status"}, "prepared_for_signature"), "contracts.invalid_output"},
      {"draft status for a prepared document",
       changed(testCreatorOutput(prepared), {"bundleManifest", "status"}, "draft"), "valid"},
      {"a template ref in another order",
       changed(output, {"bundleManifest", "templateRef"},
               Json{{"sha256", testCreatorDocument()["templateRef"]["sha256"]},
                    {"version", "2.0.0"},
                    {"templateId", "pl.business.b2b_services"}}),
       "valid"},
      {"a null resource ref", changed(output, {"protectedResourceRef"}, nullptr), "contracts.invalid_output"},
      {"a resource ref of another revision", changed(output, {"protectedResourceRef", "revision"}, 2),
       "contracts.invalid_output"},
      {"page format letter", changed(output, {"bundleManifest", "pageFormat"}, "Letter"),
       "contracts.invalid_output"},
      {"another mode", changed(output, {"bundleManifest", "mode"}, "blank"), "contracts.invalid_output"},
  };
  // Uses the general entry point on purpose, so the rows also cover the hand-over to
  // `validateCreatorOutput`.
  for (const CheckCase& c : cases) EXPECT_EQ(verdict(validateContractOutput(c.value)), c.expected) << c.name;
}

// Pins the limit to the byte, in decoded size. The Base64 text of such a bundle is about a third
// longer, so a limit counted on the text would fail the first half.
TEST(ContractOutputCheck, DocumentDeliveryStopsAtThirtyTwoMebibytes) {
  std::vector<TestFile> files = testFiles();
  // The first file fills what the second leaves, so together they come to exactly 33554432 bytes.
  files[0].bytes =
      std::string(static_cast<std::size_t>(kCreatorBundleByteLimit) - files[1].bytes.size(), 'p');
  EXPECT_EQ(verdict(validateCreatorOutput(testCreatorOutput(testCreatorDocument(), files))), "valid");
  // One more byte gives 33554433. The output is then built again from the changed files, so
  // descriptors and manifest describe the new content and only the total is wrong.
  files[0].bytes.push_back('p');
  EXPECT_EQ(verdict(validateCreatorOutput(testCreatorOutput(testCreatorDocument(), files))),
            "contracts.invalid_output");
}

TEST(ContractExportFiles, OneFilePerArtifactWithSafeNames) {
  const Json delivery = testDeliveryOutput(testDraft());
  const std::vector<ToolExportFile> files = contractExportFiles(delivery);
  // `ASSERT_EQ` ends the test here on a wrong count, because the next lines index both files.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].safeFileName(), "umowa.pdf");
  // Compares content as well as names, to show that the bytes come through encoding and decoding
  // unchanged.
  EXPECT_EQ(std::string(files[0].bytes().begin(), files[0].bytes().end()), testFiles()[0].bytes);
  EXPECT_EQ(files[1].mimeType(), kDocxMime);
  // The changed delivery holds a single artifact. The export has no rule on the count, so the name
  // alone is left to cause the error.
  for (const char* name : {".", "..", "-x", "a/b.pdf", "umowa?.pdf"}) {
    const Json unsafe =
        changed(delivery, {"artifacts"},
                Json::array({changed(delivery["artifacts"][0], {"descriptor", "safeFileName"}, name)}));
    EXPECT_THROW(contractExportFiles(unsafe), ToolArgumentError) << name;
  }
  // A wrong shape gives another error type than an unsafe name. Here the list itself is null; in
  // the next line the list is fine, but its entry has a number for a descriptor and no bytes.
  EXPECT_THROW(contractExportFiles(Json{{"artifacts", nullptr}}), kit::FormatError);
  EXPECT_THROW(contractExportFiles(changed(delivery, {"artifacts"}, Json::array({Json{{"descriptor", 1}}}))),
               kit::FormatError);
}

}  // namespace
}  // namespace talvaris::contracts_b2b
