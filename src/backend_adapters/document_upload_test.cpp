// Uploads through the transfer functions: the headers each channel sends in their order, the refusals
// made before sending (ids, size), and the receipt check against the sent bytes, stage and purposes.
#include "src/backend_adapters/document_upload.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "src/backend_adapters/document_transfer_test_support.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using namespace transfer_testing;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Drives uploadDocument and its helpers through tables of rows. Where a request may go out, a
// StoreTestWorld supplies the client and a fake backend that answers and records calls, so a test
// can check both the result and what was sent. outcomeOf turns a run into text: empty for success,
// otherwise a refusal code or the message of the failed receipt check. The fake's reply has to
// match the bytes, stage and purposes of the upload, because the receipt check runs on each
// successful answer. One test calls checkUploadReceipt directly, without a backend.
HeaderList entriesOf(const kit::http::Headers& headers) {
  // A vector of pairs makes EXPECT_EQ compare order, count and values together, which a lookup by
  // name would not.
  return {headers.entries().begin(), headers.entries().end()};
}

// Each row is checked twice: first the list that documentUploadHeaders builds, then the request
// that uploadDocument really sends.
TEST(DocumentUploadHeaders, EachChannelSendsItsHeadersInTheirFixedOrder) {
  struct Row {
    const char* name;
    const DocumentChannel* channel;
    // Fields a row leaves out keep their defaults: without expectedRevision the header still goes
    // out as "0", while a missing document id, stage or purpose list leaves its header out
    // altogether instead of sending it blank.
    DocumentUpload upload;
    // The order counts. The case channel, for example, sends Content-Type last where the other two
    // send it first. File names are percent-encoded as UTF-8, so a space becomes %20 and "ś"
    // becomes %C5%9B, while the parentheses in "plan (v2).pdf" stay as they are.
    HeaderList expected;
  };
  // Purposes go out in a fixed order and without repeats, whatever order the caller used:
  // {"visualization", "project", "offer", "project"} has four entries and becomes
  // "offer,project,visualization".
  const std::vector<Row> rows{
      {"a new project document with stage and purposes",
       &projectDocumentsChannel(),
       {.organizationId = kOrgId,
        .parentId = kParent,
        .expectedRevision = 0,
        .requestId = kRequest,
        .kind = "agreement",
        .stageId = kStage,
        .purposes = {"visualization", "project"},
        .fileName = "Umowa ść.pdf"},
       {{"Content-Type", "application/octet-stream"},
        {"x-project-operation", "upload"},
        {"x-organization-id", kOrg},
        {"x-project-id", kParent},
        {"x-expected-revision", "0"},
        {"x-request-id", kRequest},
        {"x-document-kind", "agreement"},
        {"x-project-document-stage", kStage},
        {"x-project-document-purposes", "project,visualization"},
        {"x-file-name", "Umowa%20%C5%9B%C4%87.pdf"}}},
      {"a new version of a project document, every purpose",
       &projectDocumentsChannel(),
       {.organizationId = kOrgId,
        .parentId = kParent,
        .documentId = kDocument,
        .expectedRevision = 12,
        .requestId = kRequest,
        .kind = "documentation",
        .purposes = {"visualization", "project", "offer", "project"},
        .fileName = "plan (v2).pdf"},
       {{"Content-Type", "application/octet-stream"},
        {"x-project-operation", "upload"},
        {"x-organization-id", kOrg},
        {"x-project-id", kParent},
        {"x-document-id", kDocument},
        {"x-expected-revision", "12"},
        {"x-request-id", kRequest},
        {"x-document-kind", "documentation"},
        {"x-project-document-purposes", "offer,project,visualization"},
        {"x-file-name", "plan%20(v2).pdf"}}},
      {"a project document without stage or purposes",
       &projectDocumentsChannel(),
       {.organizationId = kOrgId,
        .parentId = kParent,
        .requestId = kRequest,
        .kind = "photo",
        .fileName = "a.png"},
       {{"Content-Type", "application/octet-stream"},
        {"x-project-operation", "upload"},
        {"x-organization-id", kOrg},
        {"x-project-id", kParent},
        {"x-expected-revision", "0"},
        {"x-request-id", kRequest},
        {"x-document-kind", "photo"},
        {"x-file-name", "a.png"}}},
      {"a new version of a resource document",
       &resourceDocumentsChannel(),
       {.organizationId = kOrgId,
        .parentId = kParent,
        .documentId = kDocument,
        .expectedRevision = 3,
        .requestId = kRequest,
        .kind = "protocol",
        .fileName = "przegląd.pdf"},
       {{"Content-Type", "application/octet-stream"},
        {"x-document-operation", "upload"},
        {"x-organization-id", kOrg},
        {"x-resource-id", kParent},
        {"x-document-id", kDocument},
        {"x-expected-revision", "3"},
        {"x-request-id", kRequest},
        {"x-document-kind", "protocol"},
        {"x-file-name", "przegl%C4%85d.pdf"}}},
      {"a case document",
       &caseDocumentsChannel(),
       {.organizationId = kOrgId,
        .parentId = kParent,
        .requestId = kRequest,
        .kind = "documentation",
        .fileName = "zdjęcie 1.jpg"},
       {{"x-case-operation", "upload"},
        {"x-organization-id", kOrg},
        {"x-case-id", kParent},
        {"x-expected-revision", "0"},
        {"x-request-id", kRequest},
        {"x-document-kind", "documentation"},
        {"x-file-name", "zdj%C4%99cie%201.jpg"},
        {"Content-Type", "application/octet-stream"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(entriesOf(documentUploadHeaders(*row.channel, row.upload)), row.expected);

    // On the wire: the same headers in the same order and the file's bytes unchanged.
    testing::StoreTestWorld world;
    // The length is given because the text holds a NUL after its first 8 characters; without it
    // the string would end there. The 12 bytes are "%PDF-1.7", NUL, CR, LF and 0xFF, so a body
    // treated as text or as UTF-8 anywhere on the way would show up as changed.
    const std::string bytes("%PDF-1.7\0\r\n\xff", 12);
    // The reply repeats the row's own purposes and stage, with null for no stage. A new project
    // document is accepted only if they match what was sent, so a fixed reply would fail some rows
    // for a reason unrelated to headers.
    world.fake->onFunction(row.channel->function, [&](const kit::http::Request&, const auto&) {
      return FakeBackend::jsonResponse(
          200,
          Json{{"document", documentJson(bytes, row.upload.purposes,
                                         row.upload.stageId ? Json(*row.upload.stageId) : Json(nullptr))}});
    });
    DocumentUpload upload = row.upload;
    if (upload.documentId) upload.documentId = kDocument;
    // An empty outcome means that the request was answered and that the reply passed the receipt
    // check.
    EXPECT_EQ(outcomeOf(world, uploadDocument(world.client, *row.channel, upload, bytes, readTestDocument,
                                              transferTestFailure)),
              "");
    const auto calls = world.fake->callsTo("POST", std::string("/functions/v1/") + row.channel->function);
    // ASSERT rather than EXPECT, since the lines below read calls[0]. A failure here leaves the
    // whole test, so later rows are not run.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, bytes);
    std::vector<std::string> expectedNames;
    for (const auto& [name, value] : row.expected) {
      expectedNames.push_back(name);
      // The fallback text turns a missing header into a readable mismatch instead of a read from
      // an empty optional.
      EXPECT_EQ(calls[0].headers.get(name).value_or("(absent)"), value) << name;
    }
    // The loop above looks headers up by name and cannot notice their order; this comparison does.
    EXPECT_EQ(transferHeaderNames(calls[0].headers), expectedNames);
  }
}

// Tries both sides of both bounds: 0 is refused and 1 is sent, 8388608 (8 * 1024 * 1024) is sent
// and 8388609 is refused.
TEST(DocumentUpload, RefusesAnEmptyOrOversizedFileWithoutARequest) {
  struct Row {
    std::size_t size;
    // Decides both expectations of a row: the outcome text and the number of recorded calls.
    bool sent;
  };
  const Row rows[] = {{0, false}, {1, true}, {8388608, true}, {8388609, false}};
  // The size bounds are the same for these channels, but each reports a refusal under its own
  // invalidFileCode.
  for (const DocumentChannel* channel : {&projectDocumentsChannel(), &resourceDocumentsChannel()}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(channel->function) + " " + std::to_string(row.size));
      testing::StoreTestWorld world;
      const std::string bytes(row.size, 'x');
      // Registered for the refused sizes too, so a request sent by mistake would be answered with
      // a good receipt and show up as a wrong outcome and a wrong call count.
      world.fake->onFunction(channel->function, [&](const kit::http::Request&, const auto&) {
        return FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
      });
      const DocumentUpload upload{.organizationId = kOrgId,
                                  .parentId = kParent,
                                  .requestId = kRequest,
                                  .kind = "other",
                                  .fileName = "a.pdf"};
      EXPECT_EQ(outcomeOf(world, uploadDocument(world.client, *channel, upload, bytes, readTestDocument,
                                                transferTestFailure)),
                row.sent ? "" : channel->invalidFileCode);
      // The code alone would not tell when the refusal came; zero recorded calls show that it came
      // before sending.
      EXPECT_EQ(world.fake->callsTo("POST", std::string("/functions/v1/") + channel->function).size(),
                row.sent ? 1u : 0u);
    }
  }
}

// Ids end up as header values, so a malformed one has to stop the upload before a request is made.
TEST(DocumentUpload, SendsNothingWhenAnIdForAHeaderIsNoUuid) {
  // Every id is set and well formed, the optional document and stage ids included. Each row then
  // spoils exactly one of them, so a refusal can only be due to that one.
  const DocumentUpload valid{.organizationId = kOrgId,
                             .parentId = kParent,
                             .documentId = kDocument,
                             .expectedRevision = 2,
                             .requestId = kRequest,
                             .kind = "other",
                             .stageId = kStage,
                             .fileName = "a.pdf"};
  struct Row {
    const char* name;
    DocumentUpload upload;
  };
  // The assignments below go by index, so the order of these names and the indices must be changed
  // together.
  std::vector<Row> rows{{"organization", valid}, {"project", valid}, {"document", valid}, {"stage", valid}};
  // OrganizationId::require accepts this text, so holding a typed id does not yet mean holding a
  // UUID; the upload has to check it again.
  rows[0].upload.organizationId = OrganizationId::require("org-1");
  // A single trailing space is enough for a refusal: the id is not trimmed and then sent.
  rows[1].upload.parentId = kParent + " ";
  // This text has the 8-4-4-4-12 shape of a UUID and only hex digits, yet it is refused as an id.
  rows[2].upload.documentId = "00000000-0000-0000-0000-000000000000";
  rows[3].upload.stageId = "stage-1";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::StoreTestWorld world;
    // No handler is registered in this world, as no row is expected to reach the backend.
    EXPECT_EQ(outcomeOf(world, uploadDocument(world.client, projectDocumentsChannel(), row.upload, "bytes",
                                              readTestDocument, transferTestFailure)),
              "project_documents.invalid_input");
    EXPECT_TRUE(world.fake->callsTo("POST", "/functions/v1/project-documents").empty());
  }
  DocumentUpload resource = valid;
  // With the stage cleared, the parent id set below is the only value left that differs from a
  // plain valid resource upload.
  resource.stageId.reset();
  resource.parentId = "resource-1";
  // The same rule on another channel, asked through refusedUploadCode without a client; the code
  // now carries the resource prefix.
  EXPECT_EQ(refusedUploadCode(resourceDocumentsChannel(), resource, 5), "resource_documents.invalid_input");
}

// A 200 answer alone is no success. The reply must describe the same document scope and a verified
// current version with the size and hash of the bytes that were sent.
TEST(DocumentUploadReceipt, AcceptsOnlyAVerifiedVersionOfTheSentBytes) {
  const std::string bytes = "the sent file";
  const SentFile sent{.byteSize = static_cast<std::int64_t>(bytes.size()), .sha256 = kit::sha256Hex(bytes)};
  std::string oneDigitOff = sent.sha256;
  // Swaps the last digit for one that surely differs: '0' becomes '1' and anything else becomes
  // '0'. The result is still a well-formed hash, so the refusal must come from the comparison and
  // not from the format.
  oneDigitOff.back() = oneDigitOff.back() == '0' ? '1' : '0';
  const Json document = documentJson(bytes);
  // Replaces one member of an otherwise matching current version, so each row using it has a
  // single reason to fail.
  const auto withVersion = [&](const char* key, Json value) {
    return withMember(document, "currentVersion", withMember(versionJson(bytes), key, std::move(value)));
  };
  struct Row {
    const char* name;
    Json reply;
    // The expected message, empty where the receipt is accepted.
    const char* failure;
  };
  // Size and hash are compared separately: the text has 13 bytes, and the rows claiming 14 or 12
  // still carry the right hash. Version mismatches give "Upload not verified", a wrong
  // organization, parent or document id gives "Invalid document scope", and a reply without a
  // document object fails before either, even if it is an array holding a good document.
  const std::vector<Row> rows{
      {"the sent bytes, verified", Json{{"document", document}}, ""},
      {"a pending version",
       Json{{"document", withMember(document, "currentVersion", versionJson(bytes, "pending"))}},
       "Upload not verified"},
      {"one hash digit off", Json{{"document", withVersion("sha256", oneDigitOff)}}, "Upload not verified"},
      {"one byte more", Json{{"document", withVersion("byteSize", sent.byteSize + 1)}},
       "Upload not verified"},
      {"one byte less", Json{{"document", withVersion("byteSize", sent.byteSize - 1)}},
       "Upload not verified"},
      {"no current version", Json{{"document", withMember(document, "currentVersion", nullptr)}},
       "Upload not verified"},
      {"another organization", Json{{"document", withMember(document, "organizationId", kOtherOrg)}},
       "Invalid document scope"},
      {"another project", Json{{"document", withMember(document, "parentId", uuidAt(77))}},
       "Invalid document scope"},
      {"another document than the one sent",
       Json{{"document", withMember(document, "documentId", uuidAt(78))}}, "Invalid document scope"},
      {"no document", Json::object(), "Invalid document object"},
      {"an array", Json::array({document}), "Invalid document object"},
  };
  // Names an existing document, since the row with another document id needs a sent id to be
  // compared with.
  const DocumentUpload upload{.organizationId = kOrgId,
                              .parentId = kParent,
                              .documentId = kDocument,
                              .expectedRevision = 4,
                              .requestId = kRequest,
                              .kind = "other",
                              .fileName = "a.pdf"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::StoreTestWorld world;
    world.fake->onFunction("project-documents", [&](const kit::http::Request&, const auto&) {
      // The status is 200 in every row, so a failure can only come from the content of the reply.
      return FakeBackend::jsonResponse(200, row.reply);
    });
    EXPECT_EQ(outcomeOf(world, uploadDocument(world.client, projectDocumentsChannel(), upload, bytes,
                                              readTestDocument, transferTestFailure)),
              row.failure);
  }
}

// For a new project document the receipt check also compares stage and purposes. The function is
// called directly here, as nothing depends on the transfer.
TEST(DocumentUploadReceipt, ANewProjectDocumentKeepsTheSentStageAndPurposes) {
  const std::string bytes = "plan";
  const SentFile sent{.byteSize = 4, .sha256 = kit::sha256Hex(bytes)};
  // Has no documentId, which is what makes it a new document and switches the stage and purpose
  // comparison on.
  const DocumentUpload sentNew{.organizationId = kOrgId,
                               .parentId = kParent,
                               .requestId = kRequest,
                               .kind = "documentation",
                               .stageId = kStage,
                               .purposes = {"visualization", "project"},
                               .fileName = "plan.pdf"};
  // Differs from sentNew only in its document id, so the row using it shows that a new version
  // skips the comparison.
  DocumentUpload sentVersion = sentNew;
  sentVersion.documentId = kDocument;
  DocumentUpload sentPlain = sentNew;
  sentPlain.stageId.reset();
  sentPlain.purposes.clear();
  struct Row {
    const char* name;
    const DocumentChannel* channel;
    const DocumentUpload* upload;
    Json document;
    const char* failure;
  };
  // Every purpose sent must come back, but more may: for {"visualization", "project"} a reply with
  // only "project" fails, while one that adds "offer" passes. The stage must match exactly, and
  // one returned where none was sent is refused as well.
  const std::vector<Row> rows{
      {"the purpose project alone", &projectDocumentsChannel(), &sentNew,
       documentJson(bytes, {"project"}, kStage), "Upload not verified"},
      {"both purposes", &projectDocumentsChannel(), &sentNew,
       documentJson(bytes, {"project", "visualization"}, kStage), ""},
      {"all three purposes", &projectDocumentsChannel(), &sentNew,
       documentJson(bytes, {"offer", "project", "visualization"}, kStage), ""},
      {"no stage", &projectDocumentsChannel(), &sentNew, documentJson(bytes, {"project", "visualization"}),
       "Upload not verified"},
      {"another stage", &projectDocumentsChannel(), &sentNew,
       documentJson(bytes, {"project", "visualization"}, uuidAt(90)), "Upload not verified"},
      {"a stage where none was sent", &projectDocumentsChannel(), &sentPlain, documentJson(bytes, {}, kStage),
       "Upload not verified"},
      {"neither stage sent nor returned", &projectDocumentsChannel(), &sentPlain,
       documentJson(bytes, {"offer"}), ""},
      {"a new version compares neither", &projectDocumentsChannel(), &sentVersion,
       documentJson(bytes, {"offer"}, uuidAt(90)), ""},
      {"a resource document has no such step", &resourceDocumentsChannel(), &sentPlain,
       documentJson(bytes, {"offer"}, uuidAt(90)), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Stays empty when nothing is thrown, which is how the accepted rows are written in the table.
    std::string failure;
    try {
      // The document is read inside the try as well, so a row that could not be read would appear
      // as a wrong message instead of ending the test.
      checkUploadReceipt(*row.channel, *row.upload, sent, readTestDocument(row.document));
    } catch (const kit::FormatError& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, row.failure);
  }
}

// After a 503 the sender cannot know whether the file was stored, so the failure is reported as
// unconfirmed and the caller may send the same upload again.
TEST(DocumentUpload, AnUnconfirmedUploadIsSentAgainUnderTheSameRequestId) {
  testing::StoreTestWorld world;
  const std::string bytes = "retry me";
  int answered = 0;
  world.fake->onFunction("project-documents", [&](const kit::http::Request&, const auto&) {
    // The counter is raised before the comparison, so only the first request gets the 503 and each
    // later one the good receipt.
    return ++answered == 1 ? FakeBackend::jsonResponse(503, Json{{"code", "gateway"}})
                           : FakeBackend::jsonResponse(200, Json{{"document", documentJson(bytes)}});
  });
  const DocumentUpload upload{.organizationId = kOrgId,
                              .parentId = kParent,
                              .requestId = kRequest,
                              .kind = "other",
                              .fileName = "a.pdf"};
  // uploadDocument does not repeat the request by itself; had it done so, it would have met the
  // 200 and this first outcome would be empty.
  EXPECT_EQ(outcomeOf(world, uploadDocument(world.client, projectDocumentsChannel(), upload, bytes,
                                            readTestDocument, transferTestFailure)),
            "project_documents.unconfirmed");
  // The unchanged upload object is passed again and with it the same request id; a fresh id would
  // make the second attempt look like a separate upload.
  EXPECT_EQ(outcomeOf(world, uploadDocument(world.client, projectDocumentsChannel(), upload, bytes,
                                            readTestDocument, transferTestFailure)),
            "");
  const auto calls = world.fake->callsTo("POST", "/functions/v1/project-documents");
  ASSERT_EQ(calls.size(), 2u);
  // Comparing with an optional also fails, without a bad read, if the header is absent.
  EXPECT_EQ(calls[0].headers.get("x-request-id"), std::optional<std::string>(kRequest));
  EXPECT_EQ(calls[1].headers.get("x-request-id"), std::optional<std::string>(kRequest));
}

}  // namespace
}  // namespace talvaris
