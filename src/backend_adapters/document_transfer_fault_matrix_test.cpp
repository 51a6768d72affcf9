// The fault matrix over every transfer operation: each fault of the function channel becomes the
// caller's code by its table, and a malformed or foreign answer is never handed out.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/cad_report.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_transfer_test_support.h"
#include "src/backend_adapters/document_upload.h"
#include "src/backend_adapters/part_result_file.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using testing::FaultOutcome;
using testing::StoreFault;
using namespace transfer_testing;

// A record function's faults: every refusal and the 5xx carry no code of the function, so each one, and a
// request without an answer, is the caller's unconfirmed code.
std::vector<testing::StoreFaultCase> recordFunctionFaults(const std::string& unconfirmed,
                                                          FaultOutcome malformed,
                                                          FaultOutcome otherOrganization) {
  // The malformed and foreign outcomes are parameters because they differ by direction: an upload
  // parses the reply and throws a FormatError, while a download ends in the unconfirmed code.
  return {{StoreFault::timeout, failsWithTransferCode(unconfirmed)},
          {StoreFault::serverError, failsWithTransferCode(unconfirmed)},
          {StoreFault::malformedJson, std::move(malformed)},
          {StoreFault::otherOrganizationRow, std::move(otherOrganization)},
          {StoreFault::insufficientPrivilege, failsWithTransferCode(unconfirmed)},
          {StoreFault::jwtExpired, failsWithTransferCode(unconfirmed)},
          {StoreFault::serializationFailure, failsWithTransferCode(unconfirmed)},
          {StoreFault::invalidParameter, failsWithTransferCode(unconfirmed)}};
}

// Registers a good reply for each of the three functions, then hands six operations to the fault
// matrix with the outcome expected for each fault. The good replies agree with the requests built
// below, so an operation's failure can be put down to the fault.
TEST(DocumentTransferFaultMatrix, EveryOperation) {
  testing::StoreTestWorld world;
  // This one string is the uploaded file, the downloaded body and the source of the sizes and
  // hashes in the replies. The handlers and calls hold it by reference, so it has to live until
  // the matrix has run.
  const std::string bytes = "file bytes";
  const std::string pdf = "%PDF-1.7";
  // Three operations share this function and are told apart by the x-project-operation header.
  // Anything other than "download" or "compare-cad", including a missing header, gets the stored
  // document that an upload expects.
  world.fake->onFunction("project-documents", [&](const kit::http::Request& request, const auto&) {
    const std::string operation = request.headers.get("x-project-operation").value_or("");
    if (operation == "download") return bytesReply(bytes);
    if (operation == "compare-cad") {
      // Length, hash and Base64 text are all derived from pdf, so they agree with each other; for
      // "%PDF-1.7" the byteLength is 8.
      return FakeBackend::jsonResponse(
          200, Json{{"verdict", "match"},
                    {"file", Json{{"artifactId", "report-pdf"},
                                  {"safeFileName", "dxf-step-preflight.pdf"},
                                  {"mimeType", "application/pdf"},
                                  {"byteLength", static_cast<std::int64_t>(pdf.size())},
                                  {"sha256", kit::sha256Hex(pdf)},
                                  {"bytesBase64", kit::base64Encode(pdf)}}}});
    }
    return FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
  });
  // The resource function names its operation in x-document-operation, not in the project
  // function's header.
  world.fake->onFunction("resource-documents", [&](const kit::http::Request& request, const auto&) {
    // Comparing with an optional means that a missing header never equals "download" and falls
    // through to the upload reply.
    if (request.headers.get("x-document-operation") == std::optional<std::string>("download"))
      return bytesReply(bytes);
    return FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
  });
  // This function serves a single operation, so no header is read. Its artifactId has to stay
  // equal to the one in partFile below.
  world.fake->onFunction("project-part-results", [&](const kit::http::Request&, const auto&) {
    return FakeBackend::jsonResponse(
        200, Json{{"descriptor", Json{{"artifactId", "artifact-1"},
                                      {"safeFileName", "part.dxf"},
                                      {"mimeType", "application/dxf"},
                                      {"byteLength", static_cast<std::int64_t>(bytes.size())},
                                      {"sha256", kit::sha256Hex(bytes)}}},
                  {"bytesBase64", kit::base64Encode(bytes)}});
  });
  // No documentId is set, so this is a new document, and the receipt check also compares the stage
  // and purposes where the channel sends them. Both are empty here and in documentJson, so the
  // good reply passes.
  const DocumentUpload upload{.organizationId = kOrgId,
                              .parentId = kParent,
                              .requestId = kRequest,
                              .kind = "other",
                              .fileName = "a.pdf"};
  // Only the organization differs from the good record. Size, hash and parent still match, so the
  // scope check alone can reject it.
  const Json foreignDocument{{"document", withMember(documentJson(bytes), "organizationId", kOtherOrg)}};
  // Returns a closure, not a future, so nothing is sent until the matrix calls it. Each call
  // copies upload and bytes, because uploadDocument takes both by value and moves from its own
  // copy.
  const auto uploadTo = [&](const DocumentChannel& channel) {
    return [&world, &channel, &upload, &bytes] {
      return testing::discard(
          uploadDocument(world.client, channel, upload, bytes, readTestDocument, transferTestFailure));
    };
  };
  // verifiedVersion supplies the size and SHA-256 of the expected bytes, which gives the download
  // something to hold a wrong body against.
  const auto downloadFrom = [&](const DocumentChannel& channel) {
    return [&world, &channel, &bytes] {
      return testing::discard(downloadDocument(world.client, channel, kOrgId, kParent, verifiedVersion(bytes),
                                               transferTestFailure));
    };
  };
  // The part and version ids use numbers 10 to 12, apart from the numbers 1 to 5 behind the shared
  // ids, so a mixed-up id cannot match by chance.
  const CadComparison comparison{.organizationId = kOrgId,
                                 .projectId = ProjectId::require(kParent),
                                 .partId = ProjectPartId::require(uuidAt(10)),
                                 .expectedRevision = 1,
                                 .dxfVersionId = DocumentVersionId::require(uuidAt(11)),
                                 .stepVersionId = DocumentVersionId::require(uuidAt(12)),
                                 .layers = "all"};
  // Asks for "artifact-1", as the good reply delivers; the foreign reply below names "artifact-2"
  // instead.
  const PartResultRequest partFile{.organizationId = kOrgId,
                                   .projectId = ProjectId::require(kParent),
                                   .partId = ProjectPartId::require(uuidAt(10)),
                                   .revision = 1,
                                   .artifactId = ToolArtifactId::require("artifact-1")};

  // Outcomes used in several rows below. The first two belong to the part result file, the third
  // to the CAD comparison, which has one code for all of its refusals.
  const auto unavailable = failsWithTransferCode("projects.unavailable");
  const auto denied = failsWithTransferCode("projects.access_denied");
  const auto cadUnavailable = failsWithTransferCode("parts.cad_unavailable");
  // Each entry pairs an operation with its outcome for each fault, and foreignReply is the
  // well-formed but wrong answer behind otherOrganizationRow. Uploads must reject that answer by
  // its scope. Downloads get JSON where file bytes belong and report the unconfirmed code. The CAD
  // comparison gets "report-svg" with the other file members left out and must fail as an invalid
  // delivery. A new transfer operation needs an entry here with all eight faults.
  testing::runStoreFaultMatrix(
      world,
      {{{.name = "project upload",
         .method = "POST",
         .path = "/functions/v1/project-documents",
         .foreignReply = foreignDocument,
         .call = uploadTo(projectDocumentsChannel())},
        recordFunctionFaults("project_documents.unconfirmed",
                             FaultOutcome::throws<kit::FormatError>("Invalid document object"),
                             FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "project download",
         .method = "POST",
         .path = "/functions/v1/project-documents",
         .foreignReply = Json{{"bytes", bytes}},
         .call = downloadFrom(projectDocumentsChannel())},
        recordFunctionFaults("project_documents.unconfirmed",
                             failsWithTransferCode("project_documents.unconfirmed"),
                             failsWithTransferCode("project_documents.unconfirmed"))},
       {{.name = "resource upload",
         .method = "POST",
         .path = "/functions/v1/resource-documents",
         .foreignReply = foreignDocument,
         .call = uploadTo(resourceDocumentsChannel())},
        recordFunctionFaults("resource_documents.unconfirmed",
                             FaultOutcome::throws<kit::FormatError>("Invalid document object"),
                             FaultOutcome::throws<kit::FormatError>("Invalid document scope"))},
       {{.name = "resource download",
         .method = "POST",
         .path = "/functions/v1/resource-documents",
         .foreignReply = Json{{"bytes", bytes}},
         .call = downloadFrom(resourceDocumentsChannel())},
        recordFunctionFaults("resource_documents.unconfirmed",
                             failsWithTransferCode("resource_documents.unconfirmed"),
                             failsWithTransferCode("resource_documents.unconfirmed"))},
       {{.name = "compare-cad",
         .method = "POST",
         .path = "/functions/v1/project-documents",
         .foreignReply = Json{{"verdict", "match"}, {"file", Json{{"artifactId", "report-svg"}}}},
         .call = [&] { return testing::discard(compareCad(world.client, comparison, transferTestFailure)); }},
        {{StoreFault::timeout, cadUnavailable},
         {StoreFault::serverError, cadUnavailable},
         {StoreFault::malformedJson, FaultOutcome::throws<kit::FormatError>("Invalid part response")},
         {StoreFault::otherOrganizationRow,
          FaultOutcome::throws<kit::FormatError>("Invalid CAD report delivery")},
         {StoreFault::insufficientPrivilege, cadUnavailable},
         {StoreFault::jwtExpired, cadUnavailable},
         {StoreFault::serializationFailure, cadUnavailable},
         {StoreFault::invalidParameter, cadUnavailable}}},
       {{.name = "part result file",
         .method = "POST",
         .path = "/functions/v1/project-part-results",
         .foreignReply = Json{{"descriptor", Json{{"artifactId", "artifact-2"}}}, {"bytesBase64", ""}},
         .call =
             [&] {
               // The one operation here whose refusals split in two: insufficientPrivilege and
               // jwtExpired become "projects.access_denied", while the timeout, the server error
               // and the other two refusals become "projects.unavailable".
               return testing::discard(downloadPartResult(world.client, partFile, transferTestFailure));
             }},
        {{StoreFault::timeout, unavailable},
         {StoreFault::serverError, unavailable},
         {StoreFault::malformedJson, FaultOutcome::throws<kit::FormatError>("Invalid part response")},
         {StoreFault::otherOrganizationRow, FaultOutcome::throws<kit::FormatError>("Invalid part artifact")},
         {StoreFault::insufficientPrivilege, denied},
         {StoreFault::jwtExpired, denied},
         {StoreFault::serializationFailure, unavailable},
         {StoreFault::invalidParameter, unavailable}}}});
}

}  // namespace
}  // namespace talvaris
