// The transfer checks against the work they cannot avoid: an 8 MiB upload receipt (hashing the sent bytes,
// reading and checking the record) against a bare SHA-256 of the bytes, and a 4 MiB CAD report (length,
// identity, Base64 decode, hash, verdict) against a bare Base64 decode and SHA-256. The checks may cost at
// most 1.2x and 1.3x their reference; compare the medians of one run.
#include <benchmark/benchmark.h>

#include <string>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/backend_adapters/cad_report.h"
#include "src/backend_adapters/document_upload.h"

namespace {

using kit::Json;

// The reply and the upload are built from these same three ids, so the receipt describes the
// document that was sent. Change an id here rather than in one of the two places.
const std::string kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
const std::string kProject = "9d0c7b6a-5e4f-4a3b-8c2d-000000000001";
const std::string kDocument = "9d0c7b6a-5e4f-4a3b-8c2d-000000000002";

std::string fileOf(std::size_t size) {
  std::string bytes(size, '\0');
  // The multiplier is odd, so each run of 256 bytes holds every byte value once, starting 7, 138,
  // 13. The content depends on the size alone, which keeps hashes equal between runs.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return bytes;
}

// Filled on the first call and returned by reference afterwards, so later calls cost neither the
// fill nor a copy of the 8 MiB.
const std::string& uploadBytes() {
  static const std::string bytes = fileOf(8388608);
  return bytes;
}

// The record repeats the true hash and size of uploadBytes(), so it agrees with what
// BM_UploadReceiptCheck computes for the sent file. Being a function-local static, it hashes the
// bytes for itself just once.
const Json& uploadReply() {
  static const Json reply{
      {"document", Json{{"documentId", kDocument},
                        {"organizationId", kOrg},
                        {"projectId", kProject},
                        {"currentVersion", Json{{"versionId", "9d0c7b6a-5e4f-4a3b-8c2d-000000000003"},
                                                {"safeFileName", "plan.pdf"},
                                                {"sha256", kit::sha256Hex(uploadBytes())},
                                                {"byteSize", static_cast<std::int64_t>(uploadBytes().size())},
                                                {"state", "verified"}}}}}};
  return reply;
}

// The reader handed to readUploadReceipt, which turns the record's JSON into the typed view. The
// project id becomes the generic parentId, and verified is true for the exact state "verified" and
// false for any other text.
talvaris::StoredDocumentView benchDocumentView(const Json& value) {
  const Json& version = value["currentVersion"];
  return talvaris::StoredDocumentView{
      .documentId = std::string(value["documentId"].asString()),
      .organizationId = talvaris::OrganizationId::require(value["organizationId"].asString()),
      .parentId = std::string(value["projectId"].asString()),
      .currentVersion = talvaris::StoredVersionView{
          .versionId = talvaris::DocumentVersionId::require(version["versionId"].asString()),
          .verified = version["state"].asString() == "verified",
          .sha256 = std::string(version["sha256"].asString()),
          .byteSize = version["byteSize"].asInt(),
          .safeFileName = std::string(version["safeFileName"].asString())}};
}

// The reference for BM_UploadReceiptCheck: the same bytes through the same hash function, with no
// record to read.
void BM_UploadBareSha256(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kit::sha256Hex(uploadBytes()));
}
BENCHMARK(BM_UploadBareSha256)->Unit(benchmark::kMillisecond);

void BM_UploadReceiptCheck(benchmark::State& state) {
  const talvaris::DocumentUpload upload{.organizationId = talvaris::OrganizationId::require(kOrg),
                                        .parentId = kProject,
                                        .documentId = kDocument,
                                        .expectedRevision = 3,
                                        .requestId = "9d0c7b6a-5e4f-4a3b-8c2d-000000000004",
                                        .kind = "documentation",
                                        .fileName = "plan.pdf"};
  for (auto _ : state) {
    // Hashed anew in every iteration, because the cost of the check is stated with the hashing of
    // the sent bytes included. Moving this above the loop would leave nothing comparable to the
    // bare SHA-256.
    const talvaris::SentFile sent{.byteSize = static_cast<std::int64_t>(uploadBytes().size()),
                                  .sha256 = kit::sha256Hex(uploadBytes())};
    benchmark::DoNotOptimize(talvaris::readUploadReceipt(talvaris::projectDocumentsChannel(), upload, sent,
                                                         uploadReply(), benchDocumentView));
  }
}
BENCHMARK(BM_UploadReceiptCheck)->Unit(benchmark::kMillisecond);

const std::string& reportBytes() {
  static const std::string bytes = fileOf(4194304);
  return bytes;
}

// Length and hash describe the raw 4,194,304 bytes, not the Base64 text, which is a third longer
// at about 5.6 million characters. They can therefore be compared only with the decoded bytes.
const Json& reportReply() {
  static const Json reply{{"verdict", "different"},
                          {"file", Json{{"artifactId", "report-pdf"},
                                        {"safeFileName", "dxf-step-preflight.pdf"},
                                        {"mimeType", "application/pdf"},
                                        {"byteLength", static_cast<std::int64_t>(reportBytes().size())},
                                        {"sha256", kit::sha256Hex(reportBytes())},
                                        {"bytesBase64", kit::base64Encode(reportBytes())}}}};
  return reply;
}

void BM_CadBareDecodeAndSha256(benchmark::State& state) {
  // Calling reportReply() here builds and encodes the report before the loop starts. The view
  // stays valid throughout because the reply is a static that is never changed.
  const std::string_view text = reportReply()["file"]["bytesBase64"].asString();
  for (auto _ : state) {
    // Decoding into a new string each time keeps the allocation of the 4 MiB result in the
    // reference.
    const std::string bytes = kit::base64Decode(text);
    benchmark::DoNotOptimize(kit::sha256Hex(bytes));
  }
}
BENCHMARK(BM_CadBareDecodeAndSha256)->Unit(benchmark::kMillisecond);

// Reads the same report as the bare benchmark, so the difference between the two times is what the
// checks around decoding and hashing add.
void BM_CadReportCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::readCadReport(reportReply()));
}
BENCHMARK(BM_CadReportCheck)->Unit(benchmark::kMillisecond);

}  // namespace
