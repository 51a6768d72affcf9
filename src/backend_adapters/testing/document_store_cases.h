// Test-only: the store cases every document family runs against its own store (project and worker
// documents): page and version page rules, refusal codes, downloads, the upload sizes and receipts all
// families check, and the fault outcomes of its RPCs and of its transfer function. A family's test names
// its data in `F`:
//
//   struct F {
//     using Failure = WorkerDocumentFailure;
//     static constexpr const char* kFamily = "worker_documents";   // its codes
//     static constexpr const char* kOwnerField = "workerId";
//     static inline const std::string kBytes = "umowa bytes";      // version 1 of every document
//     static kit::Json documentJson(int n, const std::string& org = kOrg, int owner = 1);
//     static kit::Json pageJson(std::vector<kit::Json> documents, kit::Json cursor = nullptr);
//     static kit::Json versionJson(int n);
//     static kit::Json storedReceipt(const std::string& bytes, const char* state = "verified");
//     static std::string documentUuidOf(int n), ownerUuidOf(int n), versionUuidOf(int n);
//     static inline const std::string kOrg = ..., kOtherOrg = ...;
//   };
//   for (const DocumentReplyCase& c : documentPageCases<F>()) ...
//   runDocumentStoreFaultMatrix<F>(world, {.list = ..., .get = ..., ...});   // F also names its wire
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/document_json.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::testing {

// A reply and the failure it must give ("" for none).
struct DocumentReplyCase {
  std::string name;
  kit::Json reply;
  std::string failure;
};

template <class F>
std::vector<kit::Json> familyDocuments(int count) {
  std::vector<kit::Json> list;
  for (int i = 1; i <= count; ++i) list.push_back(F::documentJson(i));
  return list;
}

// A page of the owner's documents from the first.
template <class F>
std::vector<DocumentReplyCase> documentPageCases() {
  std::vector<kit::Json> repeated = familyDocuments<F>(2);
  repeated[1] = F::documentJson(1);
  return {
      {"one page", F::pageJson(familyDocuments<F>(3)), ""},
      {"50 with a cursor at the last", F::pageJson(familyDocuments<F>(50), F::documentUuidOf(50)), ""},
      {"51 documents", F::pageJson(familyDocuments<F>(51)), "Invalid document page cursor"},
      {"a repeated id", F::pageJson(repeated), "Invalid document page cursor"},
      {"a cursor not the last id", F::pageJson(familyDocuments<F>(2), F::documentUuidOf(1)),
       "Invalid document page cursor"},
      {"a cursor on an empty page", F::pageJson({}, F::documentUuidOf(1)), "Invalid document page cursor"},
      {"a cursor that is no id", F::pageJson(familyDocuments<F>(1), "next"), "Invalid document identity"},
      {"schema 2", withMember(F::pageJson(familyDocuments<F>(1)), "schemaVersion", 2),
       "Invalid document page"},
      {"another organization echoed",
       withMember(F::pageJson(familyDocuments<F>(1)), "organizationId", F::kOtherOrg),
       "Invalid document page"},
      {"another owner echoed",
       withMember(F::pageJson(familyDocuments<F>(1)), F::kOwnerField, F::ownerUuidOf(2)),
       "Invalid document page"},
      {"documents no list", withMember(F::pageJson({}), "documents", kit::Json::object()),
       "Invalid document page"},
      {"a document of another organization", F::pageJson({F::documentJson(1, F::kOtherOrg)}),
       "Invalid document scope"},
      {"a document of another owner", F::pageJson({F::documentJson(1, F::kOrg, 2)}),
       "Invalid document scope"},
  };
}

// The detail reply of document 1.
template <class F>
std::vector<DocumentReplyCase> documentVersionPageCases() {
  const auto detail = [](std::vector<int> numbers, kit::Json cursor,
                         kit::Json document = F::documentJson(1)) {
    std::vector<kit::Json> versions;
    for (int n : numbers) versions.push_back(F::versionJson(n));
    return documentDetailJson(std::move(document), std::move(versions), std::move(cursor));
  };
  return {
      {"cursor at the last number", detail({5, 4, 3}, 3), ""},
      {"cursor past the last number", detail({5, 4, 3}, 4), "Invalid version cursor"},
      {"cursor 0", detail({1}, 0), "Invalid document integer"},
      {"same number twice",
       documentDetailJson(F::documentJson(1),
                          {F::versionJson(2), withMember(F::versionJson(3), "version", 2)}, nullptr),
       "Invalid version cursor"},
      {"same id twice",
       documentDetailJson(
           F::documentJson(1),
           {F::versionJson(2), withMember(F::versionJson(3), "versionId", F::versionUuidOf(2))}, nullptr),
       "Invalid version cursor"},
      {"cursor on no versions", detail({}, 1), "Invalid version cursor"},
      {"versions not a list", withMember(detail({}, nullptr), "versions", "none"),
       "Invalid document versions"},
      {"a version no object", withMember(detail({}, nullptr), "versions", kit::Json::array({1})),
       "Invalid document object"},
      {"another document", detail({1}, nullptr, F::documentJson(2)), "Invalid document scope"},
  };
}

// A backend code and the family's failure it becomes.
struct DocumentRefusalCase {
  const char* code;
  std::string failure;
};

template <class F>
std::vector<DocumentRefusalCase> documentRefusalCases() {
  const std::string family = F::kFamily;
  return {{"42501", family + ".access_denied"},     {"PGRST301", family + ".access_denied"},
          {"40001", family + ".revision_conflict"}, {"P5175", family + ".quota_unconfigured"},
          {"P5176", family + ".quota_exceeded"},    {"P5177", family + ".unverified"},
          {"22023", family + ".invalid_input"},     {"22P02", family + ".invalid_input"},
          {"23514", family + ".invalid_input"},     {"23502", family + ".invalid_input"},
          {"23505", family + ".invalid_input"},     {"P0001", family + ".unconfirmed"}};
}

// A download of version 1 of kBytes in `state`, answered with `answer`.
struct DocumentDownloadCase {
  std::string name;
  const char* state;
  std::string answer;
  std::string failure;
  int calls;
};

template <class F>
std::vector<DocumentDownloadCase> documentDownloadCases() {
  const std::string family = F::kFamily;
  std::string otherDigest = F::kBytes;
  otherDigest.back() = 'z';
  return {{"the version's bytes", "verified", F::kBytes, "", 1},
          {"a pending version", "pending", F::kBytes, family + ".unverified", 0},
          {"one byte too many", "verified", F::kBytes + "x", family + ".unconfirmed", 1},
          {"another digest", "verified", otherDigest, family + ".unconfirmed", 1}};
}

// An upload of `size` bytes whose function answers `receipt(sent bytes)` (never called: none).
struct DocumentUploadCase {
  std::string name;
  std::size_t size;
  std::function<kit::Json(const std::string& bytes)> receipt;
  std::string failure;
  bool called;
};

inline constexpr std::size_t kEightMiB = 8388608;

template <class F>
std::vector<DocumentUploadCase> documentUploadCases() {
  const std::string family = F::kFamily;
  return {
      {"0 bytes", 0, nullptr, family + ".invalid_file", false},
      {"8 MiB + 1", kEightMiB + 1, nullptr, family + ".invalid_file", false},
      {"8 MiB", kEightMiB, [](const std::string& b) { return F::storedReceipt(b); }, "", true},
      {"a pending version", 10, [](const std::string& b) { return F::storedReceipt(b, "pending"); },
       "Upload not verified", true},
      {"another digest", 10, [](const std::string&) { return F::storedReceipt("other bytes"); },
       "Upload not verified", true},
      {"one byte off", 10,
       [](const std::string& b) {
         const kit::Json receipt = F::storedReceipt(b);
         return withMember(
             receipt, "currentVersion",
             withMember(receipt["currentVersion"], "byteSize", static_cast<std::int64_t>(b.size() + 1)));
       },
       "Upload not verified", true},
      {"another owner", 10,
       [](const std::string& b) {
         return withMember(F::storedReceipt(b), F::kOwnerField, F::ownerUuidOf(2));
       },
       "Invalid document scope", true},
  };
}

// A family RPC under the fault matrix: refusals by the family's table, the rest as they come.
template <class Failure>
std::vector<StoreFaultCase> documentRpcFaults(const std::string& family, FaultOutcome otherOrganization) {
  return withOutcomes(
      passThroughFaults(std::move(otherOrganization)),
      {{StoreFault::serverError, failsWithCode<Failure>(family + ".unconfirmed")},
       {StoreFault::insufficientPrivilege, failsWithCode<Failure>(family + ".access_denied")},
       {StoreFault::jwtExpired, failsWithCode<Failure>(family + ".access_denied")},
       {StoreFault::serializationFailure, failsWithCode<Failure>(family + ".revision_conflict")},
       {StoreFault::invalidParameter, failsWithCode<Failure>(family + ".invalid_input")}});
}

// The family's transfer function names no code of its own for a fault: each one is unconfirmed.
template <class Failure>
std::vector<StoreFaultCase> documentFunctionFaults(const std::string& family, FaultOutcome malformed,
                                                   FaultOutcome otherOrganization) {
  return withOutcomes(everyFault(failsWithCode<Failure>(family + ".unconfirmed")),
                      {{StoreFault::malformedJson, std::move(malformed)},
                       {StoreFault::otherOrganizationRow, std::move(otherOrganization)}});
}

// The family's downloads over documentDownloadCases<F>(): `download(store, state)` asks a Store over the
// world's client for version 1 of F::kBytes in that state; `request` checks what reached the function; a
// download that passes hands out the bytes under `safeFileName`.
template <class F, class Store, class Download>
void runDocumentDownloadCases(const Download& download,
                              const std::function<void(const kit::http::Request&)>& request,
                              const std::string& safeFileName) {
  for (const DocumentDownloadCase& c : documentDownloadCases<F>()) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    int calls = 0;
    world.fake->onFunction(
        F::kFunction, [&](const kit::http::Request& sent, const kit::backend::testing::CallContext&) {
          ++calls;
          EXPECT_EQ(sent.headers.get(F::kOperationHeader), std::optional<std::string>("download"));
          request(sent);
          return documentBytesAnswer(c.answer);
        });
    Store store(world.client);
    auto downloaded = download(store, c.state);
    EXPECT_EQ(settledFailure(world, downloaded), c.failure);
    EXPECT_EQ(calls, c.calls);
    if (c.failure.empty()) {
      EXPECT_EQ(downloaded.value().bytes, F::kBytes);
      EXPECT_EQ(downloaded.value().safeFileName, safeFileName);
    }
  }
}

// The family's uploads over `cases`: `upload(store, bytes)` sends them through a Store over the world's
// client; the function stores
// `receipt(sent bytes)`; `sent` checks the headers of an upload that reached it.
template <class F, class Store, class Upload>
void runDocumentUploadCases(const std::vector<DocumentUploadCase>& cases, const Upload& upload,
                            const std::function<void(const kit::http::Headers&)>& sent) {
  const std::string eightMiB(kEightMiB, 'a');
  for (const DocumentUploadCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    int calls = 0;
    kit::http::Headers headers;
    world.fake->onFunction(F::kFunction,
                           [&](const kit::http::Request& request, const kit::backend::testing::CallContext&) {
                             ++calls;
                             headers = request.headers;
                             return kit::backend::testing::FakeBackend::jsonResponse(
                                 200, kit::Json{{"document", c.receipt(request.body)}});
                           });
    Store store(world.client);
    EXPECT_EQ(settledFailure(world, upload(store, c.size == kEightMiB ? eightMiB : std::string(c.size, 'b'))),
              c.failure);
    EXPECT_EQ(calls, c.called ? 1 : 0);
    if (c.called) sent(headers);
  }
}

// What a family's test hands the fault matrix: its store's five operations, each called on document 1
// ("abc" uploaded).
struct DocumentStoreCalls {
  std::function<kit::Future<void>()> list, get, command, upload, download;
};

// The family's store under the fault matrix: its three RPCs and its transfer function answer well (the
// function by F::kOperationHeader: "download" gives the bytes, anything else stores F::storedReceipt), and
// every operation meets every fault. F also names its wire: kListRpc, kGetRpc, kCommandRpc and kFunction.
template <class F>
void runDocumentStoreFaultMatrix(StoreTestWorld& world, const DocumentStoreCalls& calls) {
  using kit::backend::testing::CallContext;
  using kit::backend::testing::FakeBackend;
  using Failure = typename F::Failure;
  const std::string family = F::kFamily;
  world.fake->onRpc(F::kListRpc,
                    [](const kit::Json&, const CallContext&) { return F::pageJson({F::documentJson(1)}); });
  world.fake->onRpc(F::kGetRpc, [](const kit::Json&, const CallContext&) {
    return documentDetailJson(F::documentJson(1), {F::versionJson(1)}, nullptr);
  });
  world.fake->onRpc(F::kCommandRpc, [](const kit::Json&, const CallContext&) { return F::documentJson(1); });
  world.fake->onFunction(F::kFunction, [](const kit::http::Request& request, const CallContext&) {
    if (request.headers.get(F::kOperationHeader) == std::optional<std::string>("download"))
      return documentBytesAnswer(F::kBytes);
    return FakeBackend::jsonResponse(200, kit::Json{{"document", F::storedReceipt(request.body)}});
  });
  const FaultOutcome otherScope = FaultOutcome::throws<kit::FormatError>("Invalid document scope");
  const std::string rpc = "/rest/v1/rpc/";
  const std::string function = std::string("/functions/v1/") + F::kFunction;
  runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = rpc + F::kListRpc,
         .foreignReply = F::pageJson({F::documentJson(1, F::kOtherOrg)}),
         .call = calls.list},
        documentRpcFaults<Failure>(family, otherScope)},
       {{.name = "get",
         .method = "POST",
         .path = rpc + F::kGetRpc,
         .foreignReply = documentDetailJson(F::documentJson(1, F::kOtherOrg), {F::versionJson(1)}, nullptr),
         .call = calls.get},
        documentRpcFaults<Failure>(family, otherScope)},
       {{.name = "command",
         .method = "POST",
         .path = rpc + F::kCommandRpc,
         .foreignReply = F::documentJson(1, F::kOtherOrg),
         .call = calls.command},
        documentRpcFaults<Failure>(family, otherScope)},
       {{.name = "upload",
         .method = "POST",
         .path = function,
         .foreignReply =
             kit::Json{{"document", withMember(F::storedReceipt("abc"), "organizationId", F::kOtherOrg)}},
         .call = calls.upload},
        documentFunctionFaults<Failure>(family, FaultOutcome::formatError(), otherScope)},
       {{.name = "download",
         .method = "POST",
         .path = function,
         .foreignReply = kit::Json{{"organizationId", F::kOtherOrg}},
         .call = calls.download},
        documentFunctionFaults<Failure>(family, failsWithCode<Failure>(family + ".unconfirmed"),
                                        failsWithCode<Failure>(family + ".unconfirmed"))}});
}

}  // namespace talvaris::testing
