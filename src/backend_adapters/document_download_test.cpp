// Downloads through the transfer functions: what each channel sends, the refusals before sending, and
// that only bytes of the verified version's size and SHA-256 are handed out.
#include "src/backend_adapters/document_download.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/document_transfer_test_support.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using namespace transfer_testing;

// Downloads run against a fake backend that answers with a chosen reply, and each table row states
// the failure text expected, with "" for success. The tests cover the request each channel sends,
// the replies that must be turned down, the refusals that must leave no recorded call, and the
// independence of the returned bytes. Rows name their channel because headers and error codes
// differ between the document families.
TEST(DocumentDownload, EachChannelSendsTheVersionIdWithItsHeaders) {
  struct Row {
    const DocumentChannel* channel;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  const Row rows[] = {
      {&projectDocumentsChannel(),
       {{"Content-Type", "application/json"},
        {"x-project-operation", "download"},
        {"x-organization-id", kOrg},
        {"x-project-id", kParent}}},
      {&resourceDocumentsChannel(),
       {{"Content-Type", "application/json"},
        {"x-document-operation", "download"},
        {"x-organization-id", kOrg},
        {"x-resource-id", kParent}}},
      {&caseDocumentsChannel(),
       {{"x-case-operation", "download"},
        {"x-organization-id", kOrg},
        {"x-case-id", kParent},
        {"Content-Type", "application/json"}}},
  };
  const std::string bytes = "the version's bytes";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.channel->function);
    testing::StoreTestWorld world;
    world.fake->onFunction(row.channel->function,
                           [&](const kit::http::Request&, const auto&) { return bytesReply(bytes); });
    EXPECT_EQ(outcomeOf(world, downloadDocument(world.client, *row.channel, kOrgId, kParent,
                                                verifiedVersion(bytes), transferTestFailure)),
              "");
    const auto calls = world.fake->callsTo("POST", std::string("/functions/v1/") + row.channel->function);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(kit::json::parseStrict(calls[0].body, "download body"), (Json{{"versionId", kVersion}}));
    std::vector<std::string> names;
    for (const auto& [name, value] : row.headers) {
      names.push_back(name);
      EXPECT_EQ(calls[0].headers.get(name).value_or("(absent)"), value) << name;
    }
    // The client names a JSON body's type before the function's own headers.
    EXPECT_EQ(transferHeaderNames(calls[0].headers), names);
    EXPECT_FALSE(calls[0].headers.has("x-request-id"));
  }
}

TEST(DocumentDownload, HandsOutOnlyTheVerifiedVersionsBytes) {
  const std::string bytes = "verified bytes";
  std::string oneByteChanged = bytes;
  // The last letter changes from 's' to 'z' while the length stays the same, so only the hash can
  // tell the two apart.
  oneByteChanged.back() = 'z';
  struct Row {
    const char* name;
    kit::http::Response reply;
    const char* projectFailure;
    const char* caseFailure;
  };
  // The project channel reports the same code for a wrong size, a wrong hash and a reply of
  // another kind. The case channel separates them: "fileUnconfirmed" for bytes that do not match,
  // and its own format message for JSON or text. The short row drops the first byte, the long row
  // adds one at the end.
  const Row rows[] = {
      {"the version's bytes", bytesReply(bytes), "", ""},
      {"one byte short", bytesReply(bytes.substr(1)), "project_documents.unconfirmed", "fileUnconfirmed"},
      {"one byte more", bytesReply(bytes + "!"), "project_documents.unconfirmed", "fileUnconfirmed"},
      {"another hash", bytesReply(oneByteChanged), "project_documents.unconfirmed", "fileUnconfirmed"},
      {"a JSON reply", FakeBackend::jsonResponse(200, Json{{"bytes", bytes}}),
       "project_documents.unconfirmed", "Invalid file response"},
      {"a text reply", bytesReply(bytes, "text/plain"), "project_documents.unconfirmed",
       "Invalid file response"},
  };
  for (const Row& row : rows) {
    // The same reply goes through both channels, which shows that the reply decides acceptance and
    // the channel only the wording.
    for (const DocumentChannel* channel : {&projectDocumentsChannel(), &caseDocumentsChannel()}) {
      SCOPED_TRACE(std::string(row.name) + " from " + channel->function);
      testing::StoreTestWorld world;
      world.fake->onFunction(channel->function,
                             [&](const kit::http::Request&, const auto&) { return row.reply; });
      // Kept in a variable, since the value is read after outcomeOf has finished the download.
      auto download = downloadDocument(world.client, *channel, kOrgId, kParent, verifiedVersion(bytes),
                                       transferTestFailure);
      EXPECT_EQ(outcomeOf(world, download),
                channel == &caseDocumentsChannel() ? row.caseFailure : row.projectFailure);
      // A refused download holds no value, so the bytes are compared only where there are some.
      if (download.hasValue()) {
        EXPECT_EQ(download.value(), bytes);
      }
    }
  }
}

TEST(DocumentDownload, AVersionNotVerifiedOrAnIdNotUuidSendsNothing) {
  // Differs from an accepted version only in the flag; size and hash still fit the bytes.
  StoredVersionView pending = verifiedVersion("bytes");
  pending.verified = false;
  struct Row {
    const char* name;
    const DocumentChannel* channel;
    OrganizationId organizationId;
    std::string parentId;
    StoredVersionView version;
    const char* failure;
  };
  // The first three rows have valid ids and the last three a verified version, so each row has one
  // reason to be refused. The empty case id shows that a missing parent is treated like any other
  // text that is no UUID.
  const Row rows[] = {
      {"a pending project version", &projectDocumentsChannel(), kOrgId, kParent, pending,
       "project_documents.unverified"},
      {"a pending resource version", &resourceDocumentsChannel(), kOrgId, kParent, pending,
       "resource_documents.unverified"},
      {"a case document without a version", &caseDocumentsChannel(), kOrgId, kParent, pending,
       "fileUnverified"},
      {"an organization that is no UUID", &projectDocumentsChannel(), OrganizationId::require("org-1"),
       kParent, verifiedVersion("b"), "project_documents.invalid_input"},
      {"a resource that is no UUID", &resourceDocumentsChannel(), kOrgId, "res", verifiedVersion("b"),
       "resource_documents.invalid_input"},
      {"a case that is no UUID", &caseDocumentsChannel(), kOrgId, "", verifiedVersion("b"), "fileInput"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // No handler is registered in this world, as the download must end before it reaches the
    // function.
    testing::StoreTestWorld world;
    EXPECT_EQ(outcomeOf(world, downloadDocument(world.client, *row.channel, row.organizationId, row.parentId,
                                                row.version, transferTestFailure)),
              row.failure);
    // The failure text alone would not prove that nothing was sent; the list of recorded calls
    // does.
    EXPECT_TRUE(world.fake->callsTo("POST", std::string("/functions/v1/") + row.channel->function).empty());
  }
}

TEST(DocumentDownload, TheBytesHandedOutAreTheCallersOwn) {
  const std::string bytes = "shared bytes";
  kit::backend::FunctionResponse answer;
  answer.kind = kit::backend::FunctionBodyKind::bytes;
  answer.body = bytes;
  // A second copy taken before the call, so that a change reaching shared storage would show up in
  // either one.
  const kit::backend::FunctionResponse kept = answer;
  // `answer` is passed by value as an lvalue, so the function moves the body out of its own copy
  // and this one stays filled.
  std::string handedOut =
      downloadedBytes(projectDocumentsChannel(), verifiedVersion(bytes), answer, transferTestFailure);
  // Writing to the result is the actual probe: only this string may change.
  handedOut[0] = 'S';
  EXPECT_EQ(answer.body, bytes);
  EXPECT_EQ(kept.body, bytes);
  EXPECT_EQ(handedOut, "Shared bytes");
}

}  // namespace
}  // namespace talvaris
