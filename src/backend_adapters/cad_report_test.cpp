// The CAD comparison: what it sends, its error table, and the checks of the delivered PDF report.
#include "src/backend_adapters/cad_report.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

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

// Builders make a well-formed reply around a PDF string, and the table tests then swap one member
// at a time, so that a refusal can be traced to that member. cadOutcome folds a report or an
// exception into one string, which lets a row hold its expectation as text. The later tests run
// compareCad against a fake backend in a StoreTestWorld and look at the recorded call. The last
// one builds a real PDF, passes it through readCadReport and hands the result to command line
// tools.
Json cadFileJson(const std::string& pdf) {
  return Json{{"artifactId", "report-pdf"},    {"safeFileName", "dxf-step-preflight.pdf"},
              {"mimeType", "application/pdf"}, {"byteLength", static_cast<std::int64_t>(pdf.size())},
              {"sha256", kit::sha256Hex(pdf)}, {"bytesBase64", kit::base64Encode(pdf)}};
}

// The verdict is a Json and not an enum, so a row can also send a word that cadVerdictOf refuses,
// such as "equal".
Json cadReplyJson(const std::string& pdf, Json verdict = "match") {
  return Json{{"verdict", std::move(verdict)}, {"file", cadFileJson(pdf)}};
}

// Size, hash and Base64 are computed from `pdf` before the member is swapped, so the new value
// disagrees with the rest unless the row chose it to fit. The verdict is a valid one, which leaves
// the file as the cause of a refusal.
Json cadReplyWithFile(const std::string& pdf, const char* key, Json value) {
  return Json{{"verdict", "different"}, {"file", withMember(cadFileJson(pdf), key, std::move(value))}};
}

// Gives "ok match 3" for an accepted three-byte report. A FormatError keeps its message because
// the rows tell delivery from integrity failures by it; an ArgumentError becomes one fixed text.
// Other exception types are not caught and fail the test.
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

// Each id gets a different value, so a body that mixed up the part, DXF and STEP ids would not
// compare equal.
CadComparison cadComparison() {
  return CadComparison{.organizationId = kOrgId,
                       .projectId = ProjectId::require(kParent),
                       .partId = ProjectPartId::require(uuidAt(10)),
                       .expectedRevision = 7,
                       .dxfVersionId = DocumentVersionId::require(uuidAt(11)),
                       .stepVersionId = DocumentVersionId::require(uuidAt(12)),
                       .layers = "geometry"};
}

TEST(CadReport, ChecksTheDeliveredFileBeforeTrustingIt) {
  const std::string three = "%PD";
  // Exactly kMaxCadReportBytes, written as a number so that a change of the constant shows up
  // here. The limit itself must pass; the row with 4194305 must not.
  const std::string largest(4194304, 'p');
  std::string wrongHash(cadFileJson(three)["sha256"].asString());
  // Swaps the first digit for another lower-case hex digit, so the text stays a well-formed digest
  // and can only fail the comparison with the bytes.
  wrongHash[0] = wrongHash[0] == 'a' ? 'b' : 'a';
  struct Row {
    const char* name;
    Json reply;
    std::string outcome;
  };
  // Padded Base64 takes four characters for each started group of three bytes. A byteLength of 6
  // needs eight characters, so four are refused as a delivery error. A byteLength of 2 also needs
  // four, so it passes that check and fails only once the three decoded bytes are counted. "JV*E"
  // has the right length too ("%PD" encodes to "JVBE") and therefore ends as an integrity failure.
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
      {"six bytes in four characters", cadReplyWithFile(three, "byteLength", 6),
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
  // Sends each enumerator under its wire name and reads it back, so cadVerdictName and
  // cadVerdictOf must agree on all four.
  for (CadVerdict verdict :
       {CadVerdict::match, CadVerdict::different, CadVerdict::blocked, CadVerdict::uncertain}) {
    EXPECT_EQ(readCadReport(cadReplyJson(three, std::string(cadVerdictName(verdict)))).verdict, verdict);
  }
}

TEST(CadReport, SendsTheComparisonWithTheProjectHeaders) {
  testing::StoreTestWorld world;
  const std::string pdf = "%PDF-1.7 report";
  world.fake->onFunction("project-documents", [&](const kit::http::Request&, const auto&) {
    // A "blocked" verdict is still a delivered report: the future must hold a value, not a
    // failure.
    return FakeBackend::jsonResponse(200, cadReplyJson(pdf, "blocked"));
  });
  // The future is kept in a variable because its value is read after outcomeOf has run it to the
  // end.
  auto compared = compareCad(world.client, cadComparison(), transferTestFailure);
  EXPECT_EQ(outcomeOf(world, compared), "");
  ASSERT_TRUE(compared.hasValue());
  EXPECT_EQ(compared.value().pdf, pdf);
  EXPECT_EQ(compared.value().verdict, CadVerdict::blocked);
  const auto calls = world.fake->callsTo("POST", "/functions/v1/project-documents");
  // One comparison must make exactly one call; the index below relies on it, hence the ASSERT.
  ASSERT_EQ(calls.size(), 1u);
  // Compares the names as an ordered list, so a header that is moved fails as well as one that is
  // absent.
  EXPECT_EQ(
      transferHeaderNames(calls[0].headers),
      (std::vector<std::string>{"Content-Type", "x-project-operation", "x-organization-id", "x-project-id"}));
  EXPECT_EQ(calls[0].headers.get("Content-Type"), std::optional<std::string>("application/json"));
  EXPECT_EQ(calls[0].headers.get("x-project-operation"), std::optional<std::string>("compare-cad"));
  EXPECT_EQ(calls[0].headers.get("x-organization-id"), std::optional<std::string>(kOrg));
  EXPECT_EQ(calls[0].headers.get("x-project-id"), std::optional<std::string>(kParent));
  // Compares parsed JSON rather than text, which still tells the number 7 from the text "7".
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
  // The function's own codes are translated, not passed through at will: "parts.cad_denied" turns
  // into "projects.access_denied", yet "projects.access_denied" sent by the function is not in the
  // table and falls back to "parts.cad_unavailable".
  const Row rows[] = {{"projects.revision_conflict", "projects.revision_conflict"},
                      {"parts.cad_stale", "parts.cad_stale"},
                      {"parts.cad_denied", "projects.access_denied"},
                      {"parts.cad_invalid", "projects.invalid_input"},
                      {"projects.access_denied", "parts.cad_unavailable"},
                      {"parts.cad_blocked", "parts.cad_unavailable"},
                      {"", "parts.cad_unavailable"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // A new world for each row keeps handlers and recorded calls from carrying over to the next.
    testing::StoreTestWorld world;
    world.fake->onFunction("project-documents", [&](const kit::http::Request&, const auto&) {
      // The status is 409 in all rows, so the differing results can only come from the code in the
      // body.
      return FakeBackend::jsonResponse(409, Json{{"code", row.code}});
    });
    EXPECT_EQ(outcomeOf(world, compareCad(world.client, cadComparison(), transferTestFailure)), row.failure);
  }
  // An error body without a code takes the same fallback as an unknown code.
  EXPECT_EQ(cadComparisonFailureCode(std::nullopt), "parts.cad_unavailable");
  // Each pass spoils one id and leaves the other valid, so both checks are shown to work alone.
  for (int field = 0; field < 2; ++field) {
    SCOPED_TRACE(field == 0 ? "organization" : "project");
    testing::StoreTestWorld world;
    CadComparison comparison = cadComparison();
    // `require` accepts this text, so the UUID check has to happen in compareCad before it sends
    // anything.
    if (field == 0) comparison.organizationId = OrganizationId::require("not-a-uuid");
    if (field == 1) comparison.projectId = ProjectId::require("not-a-uuid");
    EXPECT_EQ(outcomeOf(world, compareCad(world.client, comparison, transferTestFailure)),
              "projects.invalid_input");
    EXPECT_TRUE(world.fake->callsTo("POST", "/functions/v1/project-documents").empty());
  }
}

// A one-page PDF with a line of text, its cross-reference table at the offsets of its objects.
std::string onePagePdf() {
  const std::string text = "BT /F1 14 Tf 24 60 Td (DXF / STEP: match) Tj ET";
  // The position in this list is the object number less one: "4 0 R" means the fourth entry, the
  // content stream. Reordering the entries breaks the references between them.
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 120] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
      ">> "
      ">> >>",
      "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the object's "1 0 obj" line. The first
    // offset is 9, the length of "%PDF-1.4\n".
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The count is six for five objects, since the table starts with the free entry for object 0.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    // A cross-reference entry must be exactly 20 bytes, including the space before the newline;
    // offset 9 gives "0000000009 00000 n \n". The buffer also has room for the terminating null.
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

bool hasTool(const char* name) {
  // The shell's exit status is the answer: zero means that it found the command.
  return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(CadReport, ADeliveredReportOpensAndRendersInAnIndependentReader) {
  // Without both tools the test is skipped, so a machine that lacks them reports no failure.
  if (!hasTool("pdfinfo") || !hasTool("pdftoppm")) GTEST_SKIP() << "no PDF reader installed";
  const CadReport report = readCadReport(cadReplyJson(onePagePdf(), "match"));
  const std::string path = ::testing::TempDir() + "cad_report_check.pdf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // pdfinfo opens it. Binary mode keeps the byte offsets valid.
  std::ofstream(path, std::ios::binary) << report.pdf;
  std::string info;
  // The redirect merges error output into `info`, which is what allows the search for "Error"
  // below to see it.
  if (FILE* pipe = ::popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r")) {
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) info += chunk;
    EXPECT_EQ(::pclose(pipe), 0) << info;
  }
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  // Has no extension because pdftoppm adds ".png" itself when it writes a single file.
  const std::string image = ::testing::TempDir() + "cad_report_check";
  EXPECT_EQ(
      std::system(("pdftoppm -png -r 36 -singlefile '" + path + "' '" + image + "' 2>/dev/null").c_str()), 0);
  std::ifstream rendered(image + ".png", std::ios::binary);
  // Starts as eight null characters, so a missing or short image leaves a text that differs from
  // the PNG signature.
  std::string signature(8, '\0');
  rendered.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  std::remove(path.c_str());
  std::remove((image + ".png").c_str());
}

}  // namespace
}  // namespace talvaris
