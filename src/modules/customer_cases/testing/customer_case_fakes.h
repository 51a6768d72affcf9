// Test-only: in-memory case stores that record every call and answer from scripted results (a value,
// a failure, or held until the test completes it), the JSON of valid demo values, and the overrides that
// put a screen or provider test in one organization with a role, capability keys and module access.
//
//   auto cases = std::make_shared<talvaris::customer_cases::testing::FakeCustomerCaseStore>();
//   cases->listResults.push_back(talvaris::customer_cases::testing::casePageOf({talvaris::customer_cases::testing::caseJson(1)}));
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/json/json.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/modules/customer_cases/data/customer_case_store.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"
#include "src/organizations/testing/module_access_test_sources.h"

namespace talvaris::customer_cases::testing {

// Supplies the values and stores that customer case tests run on. The JSON builders give valid
// replies, and the page and detail helpers pass them through the real readers, so tests hold the
// same types as production code. A fake store notes the call first and then answers from a queue,
// from a default where it has one, or with a future the test completes later. CaseTestSources ties
// the fakes to the providers, so a test must queue its results before the code under test makes
// the call. The ids here are shared by the builders and the acting context, which makes them agree
// by default.
inline constexpr const char* kCaseOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kCaseCustomer = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

// Pads n with zeros to the 12 digits of the last group, so caseUuid(1) ends in 000000000001 and
// the text has 36 characters, well within the buffer. The same n gives the same id each time. n
// must not be negative, as the minus sign would break the UUID form.
inline std::string caseUuid(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "f1c3e5a7-9b2d-4000-8000-%012d", n);
  return text;
}

// The id that caseJson(n) carries, for comparing a recorded call with the case it was meant for.
inline customer_cases::CustomerCaseId caseIdAt(int n) {
  return customer_cases::CustomerCaseId::require(caseUuid(n));
}
inline CustomerId caseCustomerId() {
  return CustomerId::require(kCaseCustomer);
}

// A valid case whose id, subject and number follow n, so several cases in a list can be told
// apart. The zeros in the number are fixed: 1 gives SPR-00001 and 12 gives SPR-000012. The kind
// and state are not checked here, so a test can pass an unknown one and let the reader refuse it.
inline kit::Json caseJson(int n, const char* kind = "inquiry", const char* state = "submitted",
                          const std::string& org = kCaseOrg, const std::string& customer = kCaseCustomer) {
  kit::JsonObjectBuilder item(kit::Json{{"caseId", caseUuid(n)},
                                        {"organizationId", org},
                                        {"customerId", customer},
                                        {"schemaVersion", 1},
                                        {"revision", 2},
                                        {"kind", kind},
                                        {"state", state},
                                        {"source", "portal"},
                                        {"subject", "Wycena przeglądu " + std::to_string(n)},
                                        {"description", "Prosimy o wycenę."},
                                        {"number", "SPR-0000" + std::to_string(n)},
                                        {"customerName", "Mleczarnia Łowicz"},
                                        {"projectId", nullptr},
                                        {"createdAt", "2026-11-10T09:30:00Z"},
                                        {"updatedAt", "2026-11-10T09:30:00Z"}});
  // The reader demands a target on a complaint and refuses one on an order, so it is added for
  // this kind alone. Wrapping kind in a string compares the characters; comparing the two pointers
  // would not.
  if (std::string(kind) == "complaint") {
    // The project id is the same for all complaints, whatever n is, so two of them refer to one
    // project.
    item.set("target", kit::Json{{"type", "projects"},
                                 {"id", caseUuid(500)},
                                 {"revision", 4},
                                 {"title", "Modernizacja kotłowni"},
                                 {"number", "PRJ-00012"}});
  }
  return item.build();
}

// Reads the cases strictly, so a malformed one throws while the test is still setting up.
inline customer_cases::CasePage<customer_cases::CustomerCase> casePageOf(
    std::vector<kit::Json> cases, std::optional<std::string> next = {}) {
  customer_cases::CasePage<customer_cases::CustomerCase> page;
  for (const kit::Json& c : cases) page.items.push_back(customer_cases::CustomerCase::fromJson(c));
  // The cursor is set directly and not compared with the last item, unlike in readCasePageCursor.
  // A test can thus announce a next page under an id of its choice, as long as require accepts it.
  if (next) page.nextCursor = customer_cases::CustomerCaseId::require(*next);
  return page;
}

// Goes through CaseDetail::fromJson, so the messages must be valid and at most 50. The cursor is
// null, which makes the detail a last page; a test that needs older pages has to set nextCursor on
// the result.
inline customer_cases::CaseDetail caseDetailOf(const kit::Json& item, bool canManage = true,
                                               bool canWrite = true, std::vector<kit::Json> messages = {}) {
  kit::JsonArrayBuilder list;
  for (kit::Json& m : messages) list.push(std::move(m));
  return customer_cases::CaseDetail::fromJson(kit::Json{{"case", item},
                                                        {"canManage", canManage},
                                                        {"canWrite", canWrite},
                                                        {"messages", std::move(list).build()},
                                                        {"nextMessageCursor", nullptr}});
}

// Document ids start at 700 and version ids at 800, apart from the target's 500 and from low case
// numbers. The name serves as both the title and the safe file name. The organization is kCaseOrg
// regardless of the case passed in.
inline kit::Json caseDocumentJson(int n, const std::string& caseId, bool verified = true,
                                  const char* name = "plan.pdf") {
  kit::JsonObjectBuilder document(kit::Json{
      {"documentId", caseUuid(700 + n)}, {"organizationId", kCaseOrg}, {"caseId", caseId}, {"title", name}});
  // An unverified document has no currentVersion at all, which the reader accepts; a version in
  // another state would be refused. The size and SHA-256 are fixed and satisfy the reader's form
  // rules, but are not computed from content.
  if (verified) {
    document.set("currentVersion", kit::Json{{"versionId", caseUuid(800 + n)},
                                             {"state", "verified"},
                                             {"safeFileName", name},
                                             {"byteSize", 3},
                                             {"sha256", std::string(64, 'a')},
                                             {"mimeType", "application/pdf"}});
  }
  return document.build();
}

// A scripted result queue: each call takes the front result; an empty queue holds the call.
template <class T>
struct ScriptedResults {
  std::deque<kit::Future<T>> results;
  // One completer for each call that found the queue empty, in call order. Nothing here removes
  // them, so held[0] stays the first held call even after it is completed.
  std::vector<kit::Completer<T>> held;
  // Serves a later call only. A call that is already held is not answered by a push; the test
  // completes it through held.
  void push(T value) { results.push_back(kit::Future<T>::ready(std::move(value))); }
  void fail(std::exception_ptr error) { results.push_back(kit::Future<T>::failed(std::move(error))); }
  // With one result queued, the first call gets it and the second is held. The completer is stored
  // before its future is handed out, so the test has a way to finish the call.
  kit::Future<T> next() {
    if (results.empty()) {
      held.emplace_back();
      return held.back().future();
    }
    // Copied out before pop_front, which destroys the element in the queue.
    kit::Future<T> front = results.front();
    results.pop_front();
    return front;
  }
};

// The arguments of one command call as they came, so a test can check the expected revision and
// compare request ids between calls. An empty caseId means the call named no case.
struct RecordedCaseCommand {
  OrganizationId organizationId;
  std::optional<customer_cases::CustomerCaseId> caseId;
  std::int64_t expectedRevision = 0;
  std::string command;
  kit::Json payload;
  std::string requestId;
};

class FakeCustomerCaseStore final : public customer_cases::CustomerCaseStore {
 public:
  kit::Future<customer_cases::CasePage<customer_cases::CustomerCase>> list(
      OrganizationId organizationId, std::optional<CustomerId> customerId,
      std::optional<customer_cases::CustomerCaseId> afterId) override {
    // One row holds the organization, the customer and the cursor in this order, with "" for a
    // missing one. A first page without a customer filter is recorded as {org, "", ""}.
    listCalls.push_back({organizationId.value(), customerId ? customerId->value() : std::string(),
                         afterId ? afterId->value() : std::string()});
    // The default answers only while nothing is queued and no list call has ever been held. Since
    // held keeps its entries, one held call makes later unscripted calls wait as well, even if
    // defaultList is set by then.
    if (lists.results.empty() && lists.held.empty() && defaultList)
      return kit::Future<customer_cases::CasePage<customer_cases::CustomerCase>>::ready(*defaultList);
    return lists.next();
  }
  kit::Future<customer_cases::CaseDetail> get(OrganizationId, customer_cases::CustomerCaseId caseId,
                                              std::optional<customer_cases::CaseMessageId>) override {
    getCalls.push_back(caseId.value());
    // Held calls do not count here, unlike in list: once defaultDetail is set, an unscripted call
    // gets it even if an earlier one is still waiting.
    if (details.results.empty() && defaultDetail)
      return kit::Future<customer_cases::CaseDetail>::ready(*defaultDetail);
    return details.next();
  }
  kit::Future<customer_cases::CasePage<customer_cases::CaseTarget>> targets(
      OrganizationId, std::optional<CustomerId>, std::optional<ProjectId> afterId) override {
    // Only the cursor is noted, "" for the first page. Targets have no default, so a call without
    // a queued result is held.
    targetCalls.push_back(afterId ? afterId->value() : std::string());
    return targetPages.next();
  }
  kit::Future<customer_cases::CustomerCase> command(OrganizationId organizationId,
                                                    std::optional<customer_cases::CustomerCaseId> caseId,
                                                    std::int64_t expectedRevision, std::string command,
                                                    kit::Json payload, std::string requestId) override {
    // Recorded before the answer is chosen, so a held or failing command can be inspected too.
    commands.push_back({organizationId, caseId, expectedRevision, command, payload, requestId});
    return commandResults.next();
  }
  std::vector<std::vector<std::string>> listCalls;
  std::vector<std::string> getCalls;
  std::vector<std::string> targetCalls;
  std::vector<RecordedCaseCommand> commands;
  ScriptedResults<customer_cases::CasePage<customer_cases::CustomerCase>> lists;
  std::optional<customer_cases::CasePage<customer_cases::CustomerCase>> defaultList;
  ScriptedResults<customer_cases::CaseDetail> details;
  std::optional<customer_cases::CaseDetail> defaultDetail;
  ScriptedResults<customer_cases::CasePage<customer_cases::CaseTarget>> targetPages;
  ScriptedResults<customer_cases::CustomerCase> commandResults;
};

struct RecordedUpload {
  customer_cases::CustomerCaseId caseId;
  std::string requestId;
  std::string name;
  std::string bytes;
};

class FakeCaseDocumentStore final : public customer_cases::CaseDocumentStore {
 public:
  kit::Future<customer_cases::CasePage<customer_cases::CaseDocument>> list(
      OrganizationId, customer_cases::CustomerCaseId caseId,
      std::optional<customer_cases::CaseDocumentId>) override {
    listCalls.push_back(caseId.value());
    // A queued page goes before the default. As defaultPage starts out set, a test that wants to
    // hold a list call must reset it first.
    if (pages.results.empty() && defaultPage)
      return kit::Future<customer_cases::CasePage<customer_cases::CaseDocument>>::ready(*defaultPage);
    return pages.next();
  }
  kit::Future<void> upload(OrganizationId, customer_cases::CustomerCaseId caseId, std::string requestId,
                           std::string name, std::string bytes) override {
    uploads.push_back({caseId, requestId, name, bytes});
    return uploadResults.next();
  }
  kit::Future<std::string> download(OrganizationId, customer_cases::CustomerCaseId,
                                    customer_cases::CaseDocument document) override {
    // A document without a current version is recorded as "", so the call still counts.
    downloads.push_back(document.versionId ? document.versionId->value() : std::string());
    return downloadResults.next();
  }
  std::vector<std::string> listCalls;
  std::vector<RecordedUpload> uploads;
  std::vector<std::string> downloads;
  ScriptedResults<customer_cases::CasePage<customer_cases::CaseDocument>> pages;
  // An empty page from the start, so a screen that lists files gets an answer without any setup.
  std::optional<customer_cases::CasePage<customer_cases::CaseDocument>> defaultPage =
      customer_cases::CasePage<customer_cases::CaseDocument>{};
  // The same queue and hold rules as ScriptedResults, written out for void: push takes a T by
  // value, and a parameter cannot be of type void. succeed stands in its place.
  struct VoidResults {
    std::deque<kit::Future<void>> results;
    std::vector<kit::Completer<void>> held;
    void succeed() { results.push_back(kit::Future<void>::ready()); }
    void fail(std::exception_ptr error) { results.push_back(kit::Future<void>::failed(std::move(error))); }
    kit::Future<void> next() {
      if (results.empty()) {
        held.emplace_back();
        return held.back().future();
      }
      kit::Future<void> front = results.front();
      results.pop_front();
      return front;
    }
  } uploadResults;
  ScriptedResults<std::string> downloadResults;
};

// The customer id is passed for whatever role is asked for, and is the one caseJson uses by
// default, so a customer's context matches the demo cases.
inline PlatformContext caseContext(const std::string& role, const std::string& org = kCaseOrg) {
  return talvaris::testing::actingContext(role, org, kCaseCustomer);
}

// The acting context, capability keys and module access a case test controls.
struct CaseTestSources : talvaris::testing::ModuleAccessTestSources {
  // Tests begin as an owner in kCaseOrg unless they change the context.
  CaseTestSources() : talvaris::testing::ModuleAccessTestSources(caseContext("owner")) {}

  // Shared with the providers, so the test sees the calls recorded by the very object the code
  // under test uses.
  std::shared_ptr<FakeCustomerCaseStore> cases = std::make_shared<FakeCustomerCaseStore>();
  std::shared_ptr<FakeCaseDocumentStore> documents = std::make_shared<FakeCaseDocumentStore>();

  // Adds the two stores to the access overrides of the base. The list keeps the stores of this
  // moment: assigning another one to cases or documents afterwards does not reach it, while
  // scripting the existing ones still does.
  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = accessOverrides();
    // The cast gives the pointer the interface type and shares ownership with cases, so no second
    // store comes into being.
    all.push_back(customer_cases::customerCaseStoreProvider.overrideWithValue(
        std::static_pointer_cast<customer_cases::CustomerCaseStore>(cases)));
    all.push_back(customer_cases::caseDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<customer_cases::CaseDocumentStore>(documents)));
    return all;
  }
};

}  // namespace talvaris::customer_cases::testing
