// The customer cases area answers the case adapters through the real client: the demo cases, commands
// replayed under their request id, the expected revision, the document function's upload (headers and
// raw body on the wire) and download of the stored bytes, and its caller checks.
#include <gtest/gtest.h>
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/composition/adapters/supabase_customer_case_store.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

struct CasesAreaWorld : testing::OrganizationContextTestWorld {
  explicit CasesAreaWorld(const char* email = "owner@demo.talvaris.test",
                          const char* password = "demo-owner-1") {
    installLocalAreas(*backend, {"accounts", "devices", "organization_settings", "customer_cases"});
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
  template <class T>
  T await(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue()) << failure(future);
    return future.value();
  }
  template <class T>
  std::string failure(const kit::Future<T>& future) {
    loop.runUntilIdle();
    if (!future.hasError()) return future.isReady() ? "" : "pending";
    try {
      std::rethrow_exception(future.error());
    } catch (const CustomerCaseFailure& e) {
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  const std::string org = demo::kOrganizationId;
  SupabaseCustomerCaseStore cases{client};
  SupabaseCaseDocumentStore documents{client};
};

TEST(CustomerCasesArea, TheDemoCasesAreReadWithEveryKindAndTheirFiles) {
  CasesAreaWorld world;
  const CasePage<CustomerCase> page = world.await(world.cases.list(world.org, std::nullopt, std::nullopt));
  ASSERT_GE(page.items.size(), 5u);
  std::set<std::string> kinds;
  for (const CustomerCase& item : page.items) kinds.insert(item.text("kind"));
  EXPECT_EQ(kinds, (std::set<std::string>{"inquiry", "order", "complaint"}));
  const CasePage<CustomerCase> portal =
      world.await(world.cases.list(world.org, std::string(demo::kPortalCustomerId), std::nullopt));
  EXPECT_EQ(portal.items.size(), 3u);
  const std::string inquiry = portal.items.back().id();
  const CaseDetail detail = world.await(world.cases.get(world.org, inquiry, std::nullopt));
  EXPECT_EQ(detail.messages.size(), 2u);
  EXPECT_TRUE(detail.canManage);
  const CasePage<CaseDocument> files = world.await(world.documents.list(world.org, inquiry, std::nullopt));
  ASSERT_EQ(files.items.size(), 1u);
  const std::string bytes = world.await(world.documents.download(world.org, inquiry, files.items[0]));
  EXPECT_EQ(bytes.substr(0, 8), "%PDF-1.4");
}

TEST(CustomerCasesArea, ACreateRetriedUnderItsRequestIdMakesOneCase) {
  CasesAreaWorld world;
  const kit::Json payload{{"kind", "order"},
                          {"subject", "Filtry"},
                          {"description", "Komplet F7"},
                          {"customerId", demo::kPortalCustomerId},
                          {"quantity", "2.5"},
                          {"unit", "kpl."}};
  const std::string requestId = "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a01";
  const CustomerCase first =
      world.await(world.cases.command(world.org, std::nullopt, 0, "create", payload, requestId));
  const CustomerCase again =
      world.await(world.cases.command(world.org, std::nullopt, 0, "create", payload, requestId));
  EXPECT_EQ(first.id(), again.id());
  EXPECT_EQ(first.text("state"), "submitted");
  EXPECT_EQ(first.json()["quantity"], kit::Json("2.5"));
  const CasePage<CustomerCase> page = world.await(world.cases.list(world.org, std::nullopt, std::nullopt));
  EXPECT_EQ(std::count_if(page.items.begin(), page.items.end(),
                          [&](const CustomerCase& c) { return c.id() == first.id(); }),
            1);
  // A command against an old revision is a conflict; the current one moves the case.
  EXPECT_EQ(
      world.failure(world.cases.command(world.org, first.id(), 0, "state", kit::Json{{"state", "accepted"}},
                                        "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a02")),
      "conflict");
  const CustomerCase accepted = world.await(world.cases.command(world.org, first.id(), first.revision(),
                                                                "state", kit::Json{{"state", "accepted"}},
                                                                "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a03"));
  EXPECT_EQ(accepted.text("state"), "accepted");
  EXPECT_EQ(world.failure(world.cases.command(world.org, first.id(), accepted.revision(), "cancel",
                                              kit::Json::object(), "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a04")),
            "invalid");
}

TEST(CustomerCasesArea, AnUploadArrivesWithItsHeadersAndRawBytesAndDownloadsTheSame) {
  CasesAreaWorld world;
  const CasePage<CustomerCase> portal =
      world.await(world.cases.list(world.org, std::string(demo::kPortalCustomerId), std::nullopt));
  const std::string caseId = portal.items.front().id();
  const std::string bytes("\x89PNG\r\n\x1a\n\0raw", 12);
  const std::string requestId = "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a10";
  world.await(world.documents.upload(world.org, caseId, requestId, "zdjęcie zaworu.png", bytes));
  const auto calls = world.backend->callsTo("POST", "/functions/v1/customer-case-documents");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].body, bytes);
  EXPECT_EQ(calls[0].headers.get("x-file-name").value_or(""), "zdj%C4%99cie%20zaworu.png");
  EXPECT_EQ(calls[0].headers.get("x-request-id").value_or(""), requestId);
  EXPECT_EQ(calls[0].headers.get("Content-Type").value_or(""), "application/octet-stream");
  // The same request again stores nothing new.
  world.await(world.documents.upload(world.org, caseId, requestId, "zdjęcie zaworu.png", bytes));
  const CasePage<CaseDocument> files = world.await(world.documents.list(world.org, caseId, std::nullopt));
  ASSERT_EQ(files.items.size(), 1u);
  EXPECT_EQ(files.items[0].name, "zdjęcie zaworu.png");
  EXPECT_EQ(files.items[0].sha256, kit::sha256Hex(bytes));
  EXPECT_EQ(world.await(world.documents.download(world.org, caseId, files.items[0])), bytes);
  EXPECT_EQ(world.failure(world.documents.upload(world.org, caseId, "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a11",
                                                 "skrypt.sh", "echo")),
            "fileInvalid");
}

TEST(CustomerCasesArea, APortalCustomerReachesOnlyTheirOwnCases) {
  CasesAreaWorld world("portal@demo.talvaris.test", "demo-portal-1");
  const CasePage<CustomerCase> page = world.await(world.cases.list(world.org, std::nullopt, std::nullopt));
  ASSERT_EQ(page.items.size(), 3u);
  for (const CustomerCase& item : page.items) EXPECT_EQ(item.customerId(), demo::kPortalCustomerId);
  EXPECT_EQ(world.failure(world.cases.list(world.org, std::string("c7a1e3f5-2b4d-4000-8000-000000000001"),
                                           std::nullopt)),
            "denied");
  const CaseDetail detail = world.await(world.cases.get(world.org, page.items.front().id(), std::nullopt));
  EXPECT_FALSE(detail.canManage);
  EXPECT_EQ(world.failure(world.cases.command(world.org, page.items.front().id(), detail.item.revision(),
                                              "state", kit::Json{{"state", "rejected"}},
                                              "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a20")),
            "denied");
}

TEST(CustomerCasesArea, StrangersAndSignedOutCallersAreRefused) {
  CasesAreaWorld world("operator@demo.talvaris.test", "demo-operator-1");
  EXPECT_EQ(world.failure(world.cases.list(world.org, std::nullopt, std::nullopt)), "denied");
  EXPECT_EQ(
      world.failure(world.documents.list(world.org, "f1c3e5a7-9b2d-4000-8000-000000000001", std::nullopt)),
      "fileDenied");
  EXPECT_EQ(world.failure(world.documents.upload(world.org, "f1c3e5a7-9b2d-4000-8000-000000000001",
                                                 "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a30", "a.pdf", "%PDF")),
            "fileDenied");
  auto signOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.failure(world.documents.upload(world.org, "f1c3e5a7-9b2d-4000-8000-000000000001",
                                                 "0e2c4a6b-8d1f-4a3c-9e5b-7d9f1b3d5a31", "a.pdf", "%PDF")),
            "fileAuth");
}

}  // namespace
}  // namespace talvaris::localbackend
