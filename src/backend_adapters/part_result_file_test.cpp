// Part result files: the request body, the status table, and the checks of the delivered file.
#include "src/backend_adapters/part_result_file.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/document_transfer_test_support.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using namespace transfer_testing;

// Builds replies that are right by default and spoils one member at a time, so each refusal has
// one cause. Most checks go straight to readPartResult through partOutcome, which makes success
// and failure comparable as text. The last test sends requests through downloadPartResult to a
// fake backend, to see the body on the wire and how error statuses are named.
constexpr const char* kArtifactId = "artifact-7";

// Length and hash are computed from the bytes given, so a descriptor agrees with its file unless a
// test changes a member afterwards.
Json partDescriptor(const std::string& bytes, const char* name = "part.dxf",
                    const char* mime = "application/dxf") {
  return Json{{"artifactId", kArtifactId},
              {"safeFileName", name},
              {"mimeType", mime},
              {"byteLength", static_cast<std::int64_t>(bytes.size())},
              {"sha256", kit::sha256Hex(bytes)}};
}

// The Base64 text comes from the bytes and never from the descriptor, which lets a test pair a
// file with a descriptor that contradicts it.
Json partReply(const std::string& bytes, Json descriptor) {
  return Json{{"descriptor", std::move(descriptor)}, {"bytesBase64", kit::base64Encode(bytes)}};
}

// Success is written as "ok", name, type and size, for example "ok part.dxf application/dxf 10"; a
// refusal is the bare message of the error. The "ok " prefix is what a later test uses to tell
// them apart.
std::string partOutcome(const Json& reply) {
  try {
    const PartResultFile file = readPartResult(reply, ToolArtifactId::require(kArtifactId));
    return "ok " + file.safeFileName + " " + file.mimeType + " " + std::to_string(file.bytes.size());
  } catch (const kit::FormatError& e) {
    return e.what();
  }
}

PartResultRequest partRequest() {
  return PartResultRequest{.organizationId = kOrgId,
                           .projectId = ProjectId::require(kParent),
                           .partId = ProjectPartId::require(uuidAt(20)),
                           .revision = 9,
                           .artifactId = ToolArtifactId::require(kArtifactId)};
}

TEST(PartResultFile, AcceptsOnlyTheKnownNamesWithTheirTypes) {
  // These 10 bytes serve for every name, PDF and SVG included: the content itself is not examined,
  // only its length and hash.
  const std::string bytes = "0\nSECTION\n";
  for (const auto& [name, mime] : partResultFileTypes()) {
    SCOPED_TRACE(std::string(name));
    // A string_view need not end in a NUL, so copies are made before c_str() is used.
    const std::string n(name);
    const std::string m(mime);
    EXPECT_EQ(partOutcome(partReply(bytes, partDescriptor(bytes, n.c_str(), m.c_str()))),
              "ok " + n + " " + m + " " + std::to_string(bytes.size()));
  }
  // The loop above follows whatever the table holds and would pass with an entry missing; the
  // fixed count catches an added or dropped type.
  EXPECT_EQ(partResultFileTypes().size(), 10u);
  struct Row {
    const char* name;
    Json reply;
  };
  // All of these have the right shape and fail on content. A known name does not pass with another
  // known type, names are compared with case, and the length row claims 9 for 10 bytes.
  const std::vector<Row> refused{
      {"drawing.svg as image/svg", partReply(bytes, partDescriptor(bytes, "drawing.svg", "image/svg"))},
      {"part.dxf as model/step", partReply(bytes, partDescriptor(bytes, "part.dxf", "model/step"))},
      {"an unknown name", partReply(bytes, partDescriptor(bytes, "part.exe", "application/dxf"))},
      {"a name in capitals", partReply(bytes, partDescriptor(bytes, "PART.DXF", "application/dxf"))},
      {"another artifact", partReply(bytes, withMember(partDescriptor(bytes), "artifactId", "artifact-8"))},
      {"a length one short", partReply(bytes, withMember(partDescriptor(bytes), "byteLength",
                                                         static_cast<std::int64_t>(bytes.size() - 1)))},
      {"a hash of other bytes",
       partReply(bytes, withMember(partDescriptor(bytes), "sha256", kit::sha256Hex("x")))},
      {"no MIME type", partReply(bytes, withMember(partDescriptor(bytes), "mimeType", nullptr))},
      {"text outside Base64", Json{{"descriptor", partDescriptor(bytes)}, {"bytesBase64", "%%%%"}}},
  };
  for (const Row& row : refused) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(partOutcome(row.reply), "Invalid part artifact");
  }
  // These fail on shape, before any decoding, and so give the other message. The array is refused
  // although its one element is a good reply.
  const std::vector<Row> malformed{
      {"Base64 that is no text", Json{{"descriptor", partDescriptor(bytes)}, {"bytesBase64", 12}}},
      {"no Base64", Json{{"descriptor", partDescriptor(bytes)}}},
      {"a descriptor that is no object", Json{{"descriptor", "part.dxf"}, {"bytesBase64", ""}}},
      {"an array", Json::array({partReply(bytes, partDescriptor(bytes))})},
  };
  for (const Row& row : malformed) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(partOutcome(row.reply), "Invalid part response");
  }
}

// Every member the file is checked against is required: a reply without it, with null, with another kind
// or with a blank text is refused, never saved under a name or type it did not give.
TEST(PartResultFile, RefusesAReplyMissingAnyMemberOfTheFile) {
  using kit::testing::RequiredKind;
  const std::string bytes = "0\nSECTION\n";
  const char* artifact = "Invalid part artifact";
  const char* response = "Invalid part response";
  // The Base64 row names two messages. A missing or non-text member is a shape error, but a blank
  // one is still text: it passes that check and fails later, as it cannot yield the 10 bytes the
  // descriptor promises.
  kit::testing::expectFieldsRequired(partReply(bytes, partDescriptor(bytes)),
                                     {{{"descriptor"}, RequiredKind::object, response},
                                      {{"bytesBase64"}, RequiredKind::text, response, std::nullopt, artifact},
                                      {{"descriptor", "artifactId"}, RequiredKind::text, artifact},
                                      {{"descriptor", "safeFileName"}, RequiredKind::text, artifact},
                                      {{"descriptor", "mimeType"}, RequiredKind::text, artifact},
                                      {{"descriptor", "byteLength"}, RequiredKind::integer, artifact},
                                      {{"descriptor", "sha256"}, RequiredKind::text, artifact}},
                                     [](const Json& reply) {
                                       const std::string outcome = partOutcome(reply);
                                       // Turns an accepted reply into an empty string, so that
                                       // only refusals carry a message; rfind with position 0
                                       // tests for the prefix alone.
                                       return outcome.rfind("ok ", 0) == 0 ? std::string() : outcome;
                                     });
}

TEST(PartResultFile, SendsTheRequestInTheBodyAndMapsOnlyTheStatus) {
  const std::string bytes = "solid part\nendsolid part\n";
  {
    testing::StoreTestWorld world;
    world.fake->onFunction("project-part-results", [&](const kit::http::Request&, const auto&) {
      return FakeBackend::jsonResponse(
          200, partReply(bytes, partDescriptor(bytes, "sheet-metal.stl", "model/stl")));
    });
    // The future is kept in a variable because both its outcome and, further down, its value are
    // read.
    auto download = downloadPartResult(world.client, partRequest(), transferTestFailure);
    EXPECT_EQ(outcomeOf(world, download), "");
    // Stops here if there is no file, since value() is read next.
    ASSERT_TRUE(download.hasValue());
    EXPECT_EQ(download.value().bytes, bytes);
    EXPECT_EQ(download.value().safeFileName, "sheet-metal.stl");
    const auto calls = world.fake->callsTo("POST", "/functions/v1/project-part-results");
    ASSERT_EQ(calls.size(), 1u);
    // The body is parsed before comparing, so its spacing does not matter.
    EXPECT_EQ(kit::json::parseStrict(calls[0].body, "part body"), (Json{{"organization_id_input", kOrg},
                                                                        {"project_id_input", kParent},
                                                                        {"part_id_input", uuidAt(20)},
                                                                        {"revision_input", 9},
                                                                        {"artifact_id_input", kArtifactId}}));
    // The ids travel in the body, so unlike a document upload this request adds no header for
    // them.
    EXPECT_EQ(transferHeaderNames(calls[0].headers), (std::vector<std::string>{"Content-Type"}));
  }
  struct Row {
    int status;
    Json body;
    const char* failure;
  };
  // Two bodies contradict their status on purpose: the 401 carries an unrelated code, and the 404
  // carries "projects.access_denied" but must still give "projects.unavailable". The null bodies
  // show that no code is needed at all.
  const Row rows[] = {{401, Json{{"code", "parts.cad_stale"}}, "projects.access_denied"},
                      {403, nullptr, "projects.access_denied"},
                      {404, Json{{"code", "projects.access_denied"}}, "projects.unavailable"},
                      {409, nullptr, "projects.unavailable"},
                      {500, nullptr, "projects.unavailable"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.status);
    testing::StoreTestWorld world;
    world.fake->onFunction("project-part-results", [&](const kit::http::Request&, const auto&) {
      return FakeBackend::jsonResponse(row.status, row.body);
    });
    EXPECT_EQ(outcomeOf(world, downloadPartResult(world.client, partRequest(), transferTestFailure)),
              row.failure);
  }
  // 0 is no HTTP status; like everything except 401 and 403 it falls to the general code.
  EXPECT_EQ(partResultFailureCode(0), "projects.unavailable");
}

}  // namespace
}  // namespace talvaris
