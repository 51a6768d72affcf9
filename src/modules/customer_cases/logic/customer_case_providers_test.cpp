// The case loaders and their read guard, the write permission and the error keys, over in-memory stores
// and a settable acting context.
#include "src/modules/customer_cases/logic/customer_case_providers.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customer_cases/testing/customer_case_fakes.h"
#include "src/testing/module_guard_cases.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::customer_cases {
namespace {

using testing::caseJson;
using testing::caseUuid;

// Runs the providers in a container with fake stores, where the acting role, capability keys,
// organization and module access can be set. A test builds a CasesWorld, takes the current scope
// as the key, queues a store reply and compares the load's outcome with an error code or message,
// or with an empty text for success. Changing the organization after the scope was taken makes
// that key outdated, which is how the stale cases are produced. Providers that must stay alive
// across loop runs are held by a subscription.
struct CasesWorld : talvaris::testing::ProviderTestWorld<testing::CaseTestSources, CustomerCaseFailure> {
  explicit CasesWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    setRole(role, std::move(granted));
  }
  // May be called again in the middle of a test; another organization then makes scopes taken
  // earlier differ from the live one.
  void setRole(const std::string& role, std::set<std::string> granted = {},
               const std::string& org = testing::kCaseOrg) {
    act(testing::caseContext(role, org), std::move(granted));
  }
  // Built from the container's present epoch and snapshot, so it has to be taken after the role is
  // set and before any switch the test wants to detect.
  ScopeRecord scope() {
    return ScopeRecord{.epoch = container.read(sessionAuthEpochProvider),
                       .snapshot = container.read(activeOrganizationContextSnapshotProvider)};
  }
};

TEST(CaseReadGuard, LetsCustomersAndPermittedStaffRead) {
  using Row = talvaris::testing::GuardRow;
  // The refused member holds "customers.view", which shows that a view key of another module does
  // not open the cases.
  const Row rows[] = {
      {"a customer without capability keys", "customer", {}, true, ""},
      {"an owner", "owner", {}, true, ""},
      {"a member with the view capability", "member", {"customer_cases.view"}, true, ""},
      {"a member without it", "member", {"customers.view"}, true, "denied"},
      {"an owner without the module", "owner", {}, false, "denied"},
      {"a customer without the module", "customer", {}, false, "denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CasesWorld world(row.role, row.keys);
    // Set before the provider is first read, so the guard's first decision already reflects the
    // row.
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    world.cases->defaultList = testing::casePageOf({caseJson(1)});
    EXPECT_EQ(world.outcomeOf(customerCasesProvider({.scope = world.scope()})), row.outcome);
    // Also proves the order of steps: a refused read leaves the store uncalled, an allowed one
    // calls it exactly once.
    EXPECT_EQ(world.cases->listCalls.size(), std::string(row.outcome).empty() ? 1u : 0u);
  }
}

TEST(CaseLoaders, RejectRecordsOutsideTheScopeAsked) {
  CasesWorld world("owner");
  const ScopeRecord scope = world.scope();
  // The first case is as asked and only the second has another customer, so this shows that a
  // single foreign record refuses the page.
  world.cases->lists.push(testing::casePageOf(
      {caseJson(1), caseJson(2, "order", "submitted", testing::kCaseOrg, caseUuid(900))}));
  EXPECT_EQ(world.outcomeOf(customerCasesProvider({.customerId = testing::caseCustomerId(), .scope = scope})),
            "Case scope mismatch");
  // This key names no customer, which leaves the organization comparison alone to refuse the case.
  world.cases->lists.push(testing::casePageOf({caseJson(1, "inquiry", "submitted", caseUuid(901))}));
  EXPECT_EQ(world.outcomeOf(
                customerCasesProvider({.afterId = CustomerCaseId::require(caseUuid(5)), .scope = scope})),
            "Case scope mismatch");
  // Case 2 arrives in answer to a request for case 1.
  world.cases->details.push(testing::caseDetailOf(caseJson(2)));
  EXPECT_EQ(world.outcomeOf(customerCaseDetailProvider({.id = testing::caseIdAt(1), .scope = scope})),
            "Case scope mismatch");
  CasePage<CaseDocument> documents;
  // The document is well formed but belongs to case 2, while the key asks for case 1.
  documents.items.push_back(CaseDocument::fromJson(testing::caseDocumentJson(1, caseUuid(2))));
  world.documents->pages.push(documents);
  EXPECT_EQ(world.outcomeOf(caseDocumentsProvider({.id = testing::caseIdAt(1), .scope = scope})),
            "Document scope mismatch");
}

// Each loader takes only records of the organization, customer and case it asked for: one row per compared
// id.
TEST(CaseLoaders, EachComparedIdOfARecordMustBeTheOneAsked) {
  const std::string other = caseUuid(901);
  struct Row {
    const char* name;
    std::function<std::string(CasesWorld&, const ScopeRecord&)> load;
    const char* outcome;
  };
  // Each of these three helpers takes one record and returns a function that queues it as the
  // store's reply and then loads with the same fixed key, so the rows differ only in the record.
  const auto list = [](kit::Json item) {
    return [item](CasesWorld& world, const ScopeRecord& scope) {
      world.cases->lists.push(testing::casePageOf({item}));
      return world.outcomeOf(
          customerCasesProvider({.customerId = testing::caseCustomerId(), .scope = scope}));
    };
  };
  const auto detail = [](kit::Json item) {
    return [item](CasesWorld& world, const ScopeRecord& scope) {
      world.cases->details.push(testing::caseDetailOf(item));
      return world.outcomeOf(customerCaseDetailProvider({.id = testing::caseIdAt(1), .scope = scope}));
    };
  };
  const auto documents = [](kit::Json document) {
    return [document](CasesWorld& world, const ScopeRecord& scope) {
      CasePage<CaseDocument> page;
      page.items.push_back(CaseDocument::fromJson(document));
      world.documents->pages.push(page);
      return world.outcomeOf(caseDocumentsProvider({.id = testing::caseIdAt(1), .scope = scope}));
    };
  };
  const kit::Json document = testing::caseDocumentJson(1, caseUuid(1));
  // The "as asked" rows prove that the unchanged fixtures pass; the other rows change one id each,
  // so a refusal can be traced to that one comparison.
  const Row rows[] = {
      {"a list as asked", list(caseJson(1)), ""},
      {"a listed case of another organization", list(caseJson(1, "inquiry", "submitted", other)),
       "Case scope mismatch"},
      {"a listed case of another customer",
       list(caseJson(1, "inquiry", "submitted", testing::kCaseOrg, caseUuid(900))), "Case scope mismatch"},
      {"a case as asked", detail(caseJson(1)), ""},
      {"the case of another organization", detail(caseJson(1, "inquiry", "submitted", other)),
       "Case scope mismatch"},
      {"another case", detail(caseJson(2)), "Case scope mismatch"},
      {"documents as asked", documents(document), ""},
      {"a document of another organization",
       documents(kit::JsonObjectBuilder(document).set("organizationId", other).build()),
       "Document scope mismatch"},
      {"a document of another case", documents(testing::caseDocumentJson(1, caseUuid(2))),
       "Document scope mismatch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps queued replies and loaded results from reaching the next row.
    CasesWorld world("owner");
    EXPECT_EQ(row.load(world, world.scope()), row.outcome);
  }
}

TEST(CaseLoaders, APageThatArrivesAfterTheOrganizationChangedIsStale) {
  CasesWorld world("owner");
  const ScopeRecord scope = world.scope();
  // The provider disposes itself when unused, so this subscription keeps the load alive while the
  // store call is pending.
  auto subscription =
      world.container.listen(customerCasesProvider({.scope = scope}), [](const auto*, const auto&) {});
  world.loop.runUntilIdle();
  // No reply was queued, so the guard has passed and the one store call is now held open.
  ASSERT_EQ(world.cases->lists.held.size(), 1u);
  // The switch must come before the reply is completed; otherwise the load would finish in a scope
  // that is still current.
  world.setRole("owner", {}, "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02");
  world.cases->lists.held[0].complete(testing::casePageOf({caseJson(1)}));
  // The key still carries the old scope, so a rerun stopped by the guard gives the same answer as
  // the held load's own check.
  EXPECT_EQ(world.outcomeOf(customerCasesProvider({.scope = scope})), "stale");
}

TEST(CaseLoaders, AnUnboundStoreFailsWithItsBindingError) {
  kit::ManualEventLoop loop;
  testing::CaseTestSources sources;
  std::vector<kit::Override> overrides = sources.overrides();
  // Relies on the two store bindings being the last overrides in the list; a source appended after
  // them would be removed in their place.
  overrides.pop_back();
  overrides.pop_back();
  kit::ProviderContainer container(std::move(overrides));
  container.read(sources.context.notifier())->setState(testing::caseContext("owner"));
  loop.runUntilIdle();
  talvaris::testing::expectUnboundPort([&] { (void)container.read(customerCaseStoreProvider); },
                                       "CustomerCaseStore requires product binding");
  talvaris::testing::expectUnboundPort([&] { (void)container.read(caseDocumentStoreProvider); },
                                       "CaseDocumentStore binding missing");
}

TEST(CustomerCaseCanWrite, FollowsRoleCapabilityModuleAndScope) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool moduleAllowed;
    bool canWrite;
  };
  // An owner and a customer may write without any key, but the owner loses this with the module.
  // The view key alone does not allow writing.
  const Row rows[] = {
      {"a customer", "customer", {}, true, true},
      {"an owner", "owner", {}, true, true},
      {"a member who manages cases", "member", {"customer_cases.manage"}, true, true},
      {"a member who only views", "member", {"customer_cases.view"}, true, false},
      {"an owner without the module", "owner", {}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CasesWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    world.loop.runUntilIdle();
    const ScopeRecord scope = world.scope();
    // Keeps the auto-disposed permission alive between the loop run and the reads below.
    auto subscription =
        world.container.listen(customerCaseCanWriteProvider(scope), [](const bool*, const bool&) {});
    // The permission is false while module access is still loading, so the loop has to settle
    // before the row's value is compared.
    world.loop.runUntilIdle();
    EXPECT_EQ(world.container.read(customerCaseCanWriteProvider(scope)), row.canWrite);
    // The key keeps the former organization, so the answer must turn false even for rows that
    // could write before.
    world.setRole(row.role, row.keys, "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02");
    EXPECT_FALSE(world.container.read(customerCaseCanWriteProvider(scope)))
        << "after the organization changed";
  }
}

// Screens send their commands for the scope's organization; a scope without one sends nothing.
TEST(CaseScopeOrganization, IsTheActiveOrganizationAndWithoutOneIsDenied) {
  CasesWorld world;
  EXPECT_EQ(caseOrganizationOf(world.scope()), testing::kCaseOrg);
  // Starts empty, so a call that does not throw fails the comparison at the end.
  std::string code;
  try {
    (void)caseOrganizationOf(ScopeRecord{});
  } catch (const CustomerCaseFailure& failure) {
    code = failure.code();
  }
  EXPECT_EQ(code, "denied");
}

TEST(CaseErrorKeys, ShowFileCodesAndStaleAndHideTheRest) {
  struct Row {
    std::exception_ptr error;
    const char* documentKey;
    const char* caseKey;
  };
  // The "denied" row separates the two functions: the document key hides the code, the case key
  // shows it. The null row covers a call without an error.
  const Row rows[] = {
      {std::make_exception_ptr(CustomerCaseFailure("fileQuotaExceeded")), "fileQuotaExceeded",
       "fileQuotaExceeded"},
      {std::make_exception_ptr(CustomerCaseFailure("stale")), "stale", "stale"},
      {std::make_exception_ptr(CustomerCaseFailure("denied")), "fileUnconfirmed", "denied"},
      {std::make_exception_ptr(kit::FormatError("Invalid document")), "fileUnconfirmed", "loadFailed"},
      {nullptr, "fileUnconfirmed", "loadFailed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.documentKey);
    EXPECT_EQ(caseDocumentErrorKey(row.error), row.documentKey);
    EXPECT_EQ(caseErrorKey(row.error), row.caseKey);
  }
}

}  // namespace
}  // namespace talvaris::customer_cases
