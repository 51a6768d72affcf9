// The CAD comparison: what it sends, its error table, and the checks of the delivered PDF report.
#include "src/backend_adapters/cad_report.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/backend_adapters/document_transfer_test_support.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using namespace transfer_testing;

Json cadFileJson(const std::string& pdf) {
  return Json{{"artifactId", "report-pdf"},    {"safeFileName", "dxf-step-preflight.pdf"},
              {"mimeType", "application/pdf"}, {"byteLength", static_cast<std::int64_t>(pdf.size())},
              {"sha256", kit::sha256Hex(pdf)}, {"bytesBase64", kit::base64Encode(pdf)}};
}

Json cadReplyJson(const std::string& pdf, Json verdict = "match") {
  return Json{{"verdict", std::move(verdict)}, {"file", cadFileJson(pdf)}};
}

Json cadReplyWithFile(const std::string& pdf, const char* key, Json value) {
  return Json{{"verdict", "different"}, {"file", withMember(cadFileJson(pdf), key, std::move(value))}};
}

std::string cadOutcome(const Json& reply) {
  try {
    const CadReport report = readCadReport(reply);
    return std::string("ok ") + std::string(cadVerdictName(report.verdict)) + " " +
           std::to_string(report.pdf.size());
  } catch (const kit::FormatError& e) {
    return e.what();
  } catch (const kit::ArgumentError&) {
    return "invalid argument";
  }
}

CadComparison cadComparison() {
  return CadComparison{.organizationId = kOrg,
                       .projectId = kParent,
                       .partId = uuidAt(10),
                       .expectedRevision = 7,
                       .dxfVersionId = uuidAt(11),
                       .stepVersionId = uuidAt(12),
                       .layers = "geometry"};
}

TEST(CadReport, ChecksTheDeliveredFileBeforeTrustingIt) {
  const std::string three = "%PD";
  const std::string largest(4194304, 'p');
  std::string wrongHash(cadFileJson(three)["sha256"].asString());
  wrongHash[0] = wrongHash[0] == 'a' ? 'b' : 'a';
  struct Row {
    const char* name;
    Json reply;
    std::string outcome;
  };
  const std::vector<Row> rows{
      {"three bytes in four characters", cadReplyJson(three), "ok match 3"},
      {"one byte", cadReplyJson("%"), "ok match 1"},
      {"4 MiB", cadReplyJson(largest, "uncertain"), "ok uncertain 4194304"},
      {"4 MiB and a byte", cadReplyWithFile(three, "byteLength", 4194305), "Invalid CAD report delivery"},
      {"a length of 0", cadReplyWithFile("", "byteLength", 0), "Invalid CAD report delivery"},
      {"a length as text", cadReplyWithFile(three, "byteLength", "3"), "Invalid CAD report delivery"},
      {"three bytes in eight characters",
       cadReplyWithFile(three, "bytesBase64", kit::base64Encode(three) + "AAAA"),
       "Invalid CAD report delivery"},
      {"Base64 that is no text", cadReplyWithFile(three, "bytesBase64", Json::array({})),
       "Invalid CAD report delivery"},
      {"another MIME type", cadReplyWithFile(three, "mimeType", "application/octet-stream"),
       "Invalid CAD report delivery"},
      {"another artifact", cadReplyWithFile(three, "artifactId", "report-svg"),
       "Invalid CAD report delivery"},
      {"another file name", cadReplyWithFile(three, "safeFileName", "report.pdf"),
       "Invalid CAD report delivery"},
      {"a hash of other bytes", cadReplyWithFile(three, "sha256", wrongHash), "CAD report integrity failure"},
      {"a length the text does not hold", cadReplyWithFile(three, "byteLength", 2),
       "CAD report integrity failure"},
      {"characters outside Base64", cadReplyWithFile(three, "bytesBase64", "JV*E"),
       "CAD report integrity failure"},
      {"an unknown verdict", cadReplyJson(three, "equal"), "invalid argument"},
      {"no verdict", Json{{"file", cadFileJson(three)}}, "invalid argument"},
      {"no file", Json{{"verdict", "match"}}, "Invalid part response"},
      {"a file that is no object", Json{{"verdict", "match"}, {"file", "report"}}, "Invalid part response"},
      {"an array", Json::array({cadReplyJson(three)}), "Invalid part response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(cadOutcome(row.reply), row.outcome);
  }
  for (CadVerdict verdict :
       {CadVerdict::match, CadVerdict::different, CadVerdict::blocked, CadVerdict::uncertain}) {
    EXPECT_EQ(readCadReport(cadReplyJson(three, std::string(cadVerdictName(verdict)))).verdict, verdict);
  }
}

TEST(CadReport, SendsTheComparisonWithTheProjectHeaders) {
  testing::StoreTestWorld world;
  const std::string pdf = "%PDF-1.7 report";
  world.fake->onFunction("project-documents", [&](const kit::http::Request&, const auto&) {
    return FakeBackend::jsonResponse(200, cadReplyJson(pdf, "blocked"));
  });
  auto compared = compareCad(world.client, cadComparison(), transferTestFailure);
  EXPECT_EQ(outcomeOf(world, compared), "");
  ASSERT_TRUE(compared.hasValue());
  EXPECT_EQ(compared.value().pdf, pdf);
  EXPECT_EQ(compared.value().verdict, CadVerdict::blocked);
  const auto calls = world.fake->callsTo("POST", "/functions/v1/project-documents");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(
      transferHeaderNames(calls[0].headers),
      (std::vector<std::string>{"Content-Type", "x-project-operation", "x-organization-id", "x-project-id"}));
  EXPECT_EQ(calls[0].headers.get("Content-Type"), std::optional<std::string>("application/json"));
  EXPECT_EQ(calls[0].headers.get("x-project-operation"), std::optional<std::string>("compare-cad"));
  EXPECT_EQ(calls[0].headers.get("x-organization-id"), std::optional<std::string>(kOrg));
  EXPECT_EQ(calls[0].headers.get("x-project-id"), std::optional<std::string>(kParent));
  EXPECT_EQ(kit::json::parseStrict(calls[0].body, "compare body"), (Json{{"partId", uuidAt(10)},
                                                                         {"expectedRevision", 7},
                                                                         {"dxfVersionId", uuidAt(11)},
                                                                         {"stepVersionId", uuidAt(12)},
                                                                         {"layers", "geometry"}}));
}

TEST(CadReport, MapsTheComparisonsCodesAndSendsNothingForIdsThatAreNoUuid) {
  struct Row {
    const char* code;
    const char* failure;
  };
  const Row rows[] = {{"projects.revision_conflict", "projects.revision_conflict"},
                      {"parts.cad_stale", "parts.cad_stale"},
                      {"parts.cad_denied", "projects.access_denied"},
                      {"parts.cad_invalid", "projects.invalid_input"},
                      {"projects.access_denied", "parts.cad_unavailable"},
                      {"parts.cad_blocked", "parts.cad_unavailable"},
                      {"", "parts.cad_unavailable"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    testing::StoreTestWorld world;
    world.fake->onFunction("project-documents", [&](const kit::http::Request&, const auto&) {
      return FakeBackend::jsonResponse(409, Json{{"code", row.code}});
    });
    EXPECT_EQ(outcomeOf(world, compareCad(world.client, cadComparison(), transferTestFailure)), row.failure);
  }
  EXPECT_EQ(cadComparisonFailureCode(std::nullopt), "parts.cad_unavailable");
  for (int field = 0; field < 2; ++field) {
    SCOPED_TRACE(field == 0 ? "organization" : "project");
    testing::StoreTestWorld world;
    CadComparison comparison = cadComparison();
    (field == 0 ? comparison.organizationId : comparison.projectId) = "not-a-uuid";
    EXPECT_EQ(outcomeOf(world, compareCad(world.client, comparison, transferTestFailure)),
              "projects.invalid_input");
    EXPECT_TRUE(world.fake->callsTo("POST", "/functions/v1/project-documents").empty());
  }
}

}  // namespace
}  // namespace talvaris
