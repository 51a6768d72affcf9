// Test-only: the cases of document_store_cases.h as one typed suite every document family's store test
// instantiates with its F. Besides what those cases read, F names its store and how the suite calls it:
//
//   struct F {
//     using Store = SupabaseWorkerDocumentStore;
//     static std::vector<DocumentListCase> listCases();          // the family's own page rules
//     static auto list(Store&, bool inside);                     // the first page (inside: of a sub-level)
//     static auto get(Store&);                                   // document 1's versions
//     static void expectGetParams(const kit::Json& params);      // what get sent
//     static auto archive(Store&);                               // "archive" of document 1 at revision 2
//     static void expectCommandSent(const kit::Json& params);
//     static std::vector<DocumentUploadCase> uploadCases();      // the family's own receipts
//     static auto upload(Store&, std::string bytes);             // a new document of `bytes`
//     static void expectUploadHeaders(const kit::http::Headers& headers);
//     static auto download(Store&, const char* state);           // version 1 of kBytes in `state`
//     static void expectDownloadRequest(const kit::http::Request& request);
//     static constexpr const char* kSafeFileName = "umowa.pdf";  // what a download is offered under
//     static DocumentStoreCalls faultCalls(Store&);              // the five operations on document 1
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(SupabaseWorkerDocumentStore, DocumentStoreSuite, F);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/document_store_cases.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::testing {

// A list reply and the failure it must give ("" for none); `inside` asks for the family's sub-level.
struct DocumentListCase {
  std::string name;
  kit::Json reply;
  bool inside = false;
  std::string failure;
};

template <class F>
class DocumentStoreSuite : public ::testing::Test {};

TYPED_TEST_SUITE_P(DocumentStoreSuite);

TYPED_TEST_P(DocumentStoreSuite, PageRules) {
  using F = TypeParam;
  std::vector<DocumentListCase> cases;
  for (const DocumentReplyCase& c : documentPageCases<F>())
    cases.push_back({c.name, c.reply, false, c.failure});
  for (const DocumentListCase& c : F::listCases()) cases.push_back(c);
  for (const DocumentListCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc(F::kListRpc,
                      [&](const kit::Json&, const kit::backend::testing::CallContext&) { return c.reply; });
    typename F::Store store(world.client);
    EXPECT_EQ(settledFailure(world, F::list(store, c.inside)), c.failure);
  }
}

TYPED_TEST_P(DocumentStoreSuite, VersionPageRules) {
  using F = TypeParam;
  for (const DocumentReplyCase& c : documentVersionPageCases<F>()) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    world.fake->onRpc(F::kGetRpc, [&](const kit::Json& params, const kit::backend::testing::CallContext&) {
      F::expectGetParams(params);
      return c.reply;
    });
    typename F::Store store(world.client);
    EXPECT_EQ(settledFailure(world, F::get(store)), c.failure);
  }
}

TYPED_TEST_P(DocumentStoreSuite, CommandChecksTheDocumentAndMapsCodes) {
  using F = TypeParam;
  StoreTestWorld world;
  kit::Json reply = F::documentJson(2);
  kit::Json sent;
  world.fake->onRpc(F::kCommandRpc, [&](const kit::Json& params, const kit::backend::testing::CallContext&) {
    sent = params;
    return reply;
  });
  typename F::Store store(world.client);
  EXPECT_EQ(settledFailure(world, F::archive(store)), "Invalid document scope");
  F::expectCommandSent(sent);
  reply = F::documentJson(1);
  EXPECT_EQ(settledFailure(world, F::archive(store)), "");
  reply = kit::Json::array();
  EXPECT_EQ(settledFailure(world, F::archive(store)), "Invalid document object");
  for (const DocumentRefusalCase& c : documentRefusalCases<F>()) {
    SCOPED_TRACE(c.code);
    world.fake->inject("POST", std::string("/rest/v1/rpc/") + F::kCommandRpc,
                       kit::backend::testing::InjectedFailure::postgres(c.code));
    EXPECT_EQ(settledFailure(world, F::archive(store)), c.failure);
  }
}

TYPED_TEST_P(DocumentStoreSuite, UploadSizesAndReceipts) {
  using F = TypeParam;
  using Store = typename F::Store;
  std::vector<DocumentUploadCase> cases = documentUploadCases<F>();
  for (const DocumentUploadCase& c : F::uploadCases()) cases.push_back(c);
  runDocumentUploadCases<F, Store>(
      cases, [](Store& store, std::string bytes) { return F::upload(store, std::move(bytes)); },
      [](const kit::http::Headers& headers) { F::expectUploadHeaders(headers); });
}

TYPED_TEST_P(DocumentStoreSuite, DownloadHandsOutOnlyTheVersionsBytes) {
  using F = TypeParam;
  using Store = typename F::Store;
  runDocumentDownloadCases<F, Store>(
      [](Store& store, const char* state) { return F::download(store, state); },
      [](const kit::http::Request& request) { F::expectDownloadRequest(request); }, F::kSafeFileName);
}

TYPED_TEST_P(DocumentStoreSuite, FaultMatrix) {
  using F = TypeParam;
  StoreTestWorld world;
  typename F::Store store(world.client);
  runDocumentStoreFaultMatrix<F>(world, F::faultCalls(store));
}

REGISTER_TYPED_TEST_SUITE_P(DocumentStoreSuite, PageRules, VersionPageRules,
                            CommandChecksTheDocumentAndMapsCodes, UploadSizesAndReceipts,
                            DownloadHandsOutOnlyTheVersionsBytes, FaultMatrix);

}  // namespace talvaris::testing
