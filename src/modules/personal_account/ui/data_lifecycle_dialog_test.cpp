// The data requests dialog, headless, over a scripted store.
#include "src/modules/personal_account/ui/data_lifecycle_dialog.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/data/data_lifecycle_store.h"

namespace talvaris::personal_account {
namespace {

namespace find = kit::ui::find;
using kit::Json;
using kit::ui::make;

// Wraps a value in an already completed future, so the scripted calls need no timers or threads
// and one pumpAndSettle is enough to show their result.
template <class T>
kit::Future<T> lifecycleReady(T value) {
  return kit::Future<T>::ready(std::move(value));
}

// Records every call; prepare answers from a queue of statuses (or fails while `failPrepare`).
class ScriptedLifecycleStore final : public DataLifecycleStore {
 public:
  // Archived on purpose: the scope dropdown then labels it "Serwis Nowak (archived)", the exact
  // text openProjectFiles selects.
  std::vector<DataLifecycleOrganization> orgs{
      {.archived = true, .id = OrganizationId::require("org-1"), .name = "Serwis Nowak"}};
  // Kept in list order, first row first. cases() pages through it and confirm() puts new cases at
  // the front, so a test can either seed it or watch it grow.
  std::vector<DataLifecycleCase> confirmed;
  // Consumed front to back, one status per prepare that does not fail; once empty, each prepare
  // answers "prepared".
  std::vector<std::string> prepareStatuses;
  bool failPrepare = false;
  // Action and request id of each prepare in call order, failed ones included; the tests compare
  // ids by index.
  std::vector<std::pair<DataLifecycleAction, std::string>> prepares;
  std::vector<std::optional<DataLifecycleCaseId>> caseCursors;
  std::vector<std::optional<DataLifecycleFileVersionId>> fileCursors;
  std::vector<Json> historyPage;
  std::vector<Json> filePage;
  int organizationsCalls = 0;

  kit::Future<std::vector<DataLifecycleOrganization>> organizations() override {
    ++organizationsCalls;
    return lifecycleReady(orgs);
  }
  // Only the presence of a cursor matters here, not its value: none gives the first 50 rows, any
  // gives the rest. With 51 rows that is 50 and then 1; with a single row it is 1 and then
  // nothing, the min keeping the iterators in range. A test that cares which cursor was sent has
  // to look at caseCursors.
  kit::Future<std::vector<DataLifecycleCase>> cases(DataLifecycleScope,
                                                    std::optional<DataLifecycleCaseId> afterId) override {
    caseCursors.push_back(afterId);
    if (!afterId)
      return lifecycleReady(std::vector<DataLifecycleCase>(
          confirmed.begin(), confirmed.begin() + std::min<std::size_t>(50, confirmed.size())));
    return lifecycleReady(std::vector<DataLifecycleCase>(
        confirmed.begin() + std::min<std::size_t>(50, confirmed.size()), confirmed.end()));
  }
  kit::Future<DataLifecycleCase> prepare(DataLifecycleScope, DataLifecycleAction action,
                                         std::string requestId) override {
    // Recorded before the failure branch, so that a timed-out attempt still leaves its request id
    // to compare with the retry.
    prepares.emplace_back(action, requestId);
    if (failPrepare)
      return kit::Future<DataLifecycleCase>::failed(std::make_exception_ptr(std::runtime_error("timeout")));
    const std::string status = prepareStatuses.empty() ? "prepared" : prepareStatuses.front();
    // Runs only after the failure check, so a failing prepare leaves the queued statuses in place
    // for a later one.
    if (!prepareStatuses.empty()) prepareStatuses.erase(prepareStatuses.begin());
    return lifecycleReady(DataLifecycleCase{
        .action = action, .id = DataLifecycleCaseId::require("new-case"), .revision = 1, .status = status});
  }
  // Changes its own copy of the case and inserts it at the front of the list, so a later cases()
  // call without a cursor returns it as the first row.
  kit::Future<DataLifecycleCase> confirm(DataLifecycleScope, DataLifecycleCase dataCase) override {
    dataCase.status = "accepted";
    confirmed.insert(confirmed.begin(), dataCase);
    return lifecycleReady(dataCase);
  }
  // Gives the same page whatever the case, domain or cursor, so tests fill historyPage before the
  // dialog asks for it.
  kit::Future<std::vector<Json>> history(DataLifecycleScope, DataLifecycleCaseId, std::string,
                                         std::optional<std::string>, std::optional<std::int64_t>) override {
    return lifecycleReady(historyPage);
  }
  kit::Future<std::vector<Json>> files(OrganizationId, DataLifecycleCaseId, std::string,
                                       std::optional<DataLifecycleFileVersionId> after) override {
    // The same rows come back for every cursor. Paging is therefore judged by the cursors recorded
    // here: none for the first page, then the version the dialog took from the last row.
    fileCursors.push_back(after);
    return lifecycleReady(filePage);
  }
  kit::Future<std::string> downloadFile(OrganizationId, DataLifecycleCaseId, std::string,
                                        DataLifecycleFileVersionId versionId) override {
    downloads.push_back(versionId.value());
    return lifecycleReady(std::string("bytes"));
  }
  std::vector<std::string> downloads;
  kit::Future<Json> accountExport(DataLifecycleCaseId) override {
    return lifecycleReady(Json{{"email", "ala@example.com"}});
  }
};

// Builds a case that is already accepted, the same status confirm() gives, so seeded rows look
// like confirmed requests.
DataLifecycleCase lifecycleCase(std::string id,
                                DataLifecycleAction action = DataLifecycleAction::returnData) {
  return {.action = action, .id = DataLifecycleCaseId::require(id), .revision = 1, .status = "accepted"};
}

class DataLifecycleDialogFixture : public ::testing::Test {
 protected:
  // open() hands this pointer to the provider override. Changing the store's contents later still
  // reaches the dialog, but replacing the pointer takes effect only with the next open().
  std::shared_ptr<ScriptedLifecycleStore> store = std::make_shared<ScriptedLifecycleStore>();
  // Read at the moment of each verification, so a test can refuse the first attempt and pass the
  // second in the same dialog.
  bool verifyAnswer = true;
  int verifications = 0;
  std::vector<std::pair<std::string, std::string>> saved;
  // Declared last and so destroyed first: the overrides inside it capture this and write to the
  // members above.
  std::optional<kit::ui::WidgetTester> tester;

  // Builds a new tester each time, destroying the previous one, so a reference returned by an
  // earlier call is no longer valid. Seed whatever the first load should show before calling it.
  kit::ui::WidgetTester& open() {
    tester.emplace(kit::ui::WidgetTester::Options{
        .surfaceSize = {1280, 1600},
        .overrides = {
            dataLifecycleStoreProvider.overrideWithValue(std::shared_ptr<DataLifecycleStore>(store)),
            dataLifecycleVerifyProvider.overrideWithValue(DataLifecycleVerify([this](kit::ui::BuildContext&) {
              ++verifications;
              return kit::Future<bool>::ready(verifyAnswer);
            })),
            dataLifecycleSaveProvider.overrideWithValue(
                DataLifecycleSave([this](std::string name, std::string bytes) {
                  saved.emplace_back(std::move(name), std::move(bytes));
                  return kit::Future<void>::ready();
                }))}});
    // The locale is pinned to English because the tests find messages and dropdown entries by
    // their English text.
    tester->pumpWidget(make<kit::ui::LocaleScope>(
        "en", make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
                  .home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                    return make<DataLifecycleDialog>();
                  }})));
    tester->pumpAndSettle();
    return *tester;
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the key is printed so
  // the later failures can be traced back to the missed tap.
  void tapKey(const std::string& key) {
    ASSERT_TRUE(tester->tap(find::byKey(key))) << key;
    tester->pumpAndSettle();
  }
  // The export of case-1's project files in the archived organization.
  kit::ui::WidgetTester& openProjectFiles() {
    // Needs a seeded "case-1". The order matters: verification reveals the scope dropdown, and the
    // organization is chosen before the export opens because files() takes an organization id,
    // which the personal account scope does not have. EXPECT is used since a function returning a
    // value cannot contain ASSERT.
    auto& t = open();
    tapKey("data-lifecycle-verify");
    EXPECT_TRUE(kit::ui::material::selectDropdownItem(t, find::byKey("data-lifecycle-scope"),
                                                      "Serwis Nowak (archived)"));
    t.pumpAndSettle();
    tapKey("data-lifecycle-open-export-case-1");
    EXPECT_TRUE(
        kit::ui::material::selectDropdownItem(t, find::byKey("data-lifecycle-domain"), "Project files"));
    t.pumpAndSettle();
    return t;
  }
};

TEST_F(DataLifecycleDialogFixture, NothingShowsBeforeTheSecondFactor) {
  verifyAnswer = false;
  auto& t = open();
  EXPECT_FALSE(t.exists(find::byKey("data-lifecycle-return")));
  tapKey("data-lifecycle-verify");
  EXPECT_EQ(verifications, 1);
  // A refused check must not even load the organizations, not merely hide them.
  EXPECT_EQ(store->organizationsCalls, 0);
  EXPECT_FALSE(t.exists(find::byKey("data-lifecycle-return")));
  verifyAnswer = true;
  tapKey("data-lifecycle-verify");
  EXPECT_TRUE(t.exists(find::text("There are no confirmed requests for this scope.")));
  // Exactly one list request, without a cursor, across both attempts: the refused one asked for
  // nothing.
  EXPECT_EQ(store->caseCursors, (std::vector<std::optional<DataLifecycleCaseId>>{std::nullopt}));
}

// A timeout does not tell whether the request arrived, so a retry has to carry the same id. The
// recorded calls are: 0 and 1 erase failing, 2 return failing, 3 return succeeding, 4 return after
// going back, 5 erase expired, 6 erase again. Ids match within 0-1 and 2-3 and change wherever the
// outcome became known or the action differs.
TEST_F(DataLifecycleDialogFixture, PrepareKeepsOneRequestIdPerActionUntilTheOutcomeIsKnown) {
  auto& t = open();
  tapKey("data-lifecycle-verify");
  store->failPrepare = true;
  tapKey("data-lifecycle-erase");
  EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-error")));
  tapKey("data-lifecycle-erase");
  tapKey("data-lifecycle-return");
  store->failPrepare = false;
  tapKey("data-lifecycle-return");
  ASSERT_EQ(store->prepares.size(), 4u);
  EXPECT_EQ(store->prepares[0].second, store->prepares[1].second);  // the same erase, retried
  EXPECT_NE(store->prepares[1].second, store->prepares[2].second);  // another action, a new id
  EXPECT_EQ(store->prepares[2].second, store->prepares[3].second);
  // The prepared case is under review; back drops it, and the next prepare is a new request.
  EXPECT_TRUE(t.exists(find::text("Review the scope. Confirmation submits the request for processing.")));
  tapKey("data-lifecycle-back");
  tapKey("data-lifecycle-return");
  EXPECT_NE(store->prepares[4].second, store->prepares[3].second);
  // Confirmed: the case leads the list.
  tapKey("data-lifecycle-confirm");
  EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-case-new-case")));
  // An expired preview: the message, and the next prepare starts afresh.
  store->prepareStatuses = {"expired"};
  tapKey("data-lifecycle-erase");
  EXPECT_TRUE(t.exists(find::text("The preview expired. Prepare a new request.")));
  tapKey("data-lifecycle-erase");
  EXPECT_NE(store->prepares[6].second, store->prepares[5].second);
}

// 51 rows are one more than a page: case-0 to case-49 come first, and the button then brings
// case-50 alone.
TEST_F(DataLifecycleDialogFixture, CasesPageOnWithTheFiftyFirstRow) {
  for (int i = 0; i < 51; ++i) store->confirmed.push_back(lifecycleCase("case-" + std::to_string(i)));
  auto& t = open();
  tapKey("data-lifecycle-verify");
  EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-case-case-49")));
  EXPECT_FALSE(t.exists(find::byKey("data-lifecycle-case-case-50")));
  ASSERT_TRUE(t.scrollUntilVisible(find::byKey("data-lifecycle-more"), 300));
  t.pumpAndSettle();
  tapKey("data-lifecycle-more");
  EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-case-case-50")));
  EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-case-case-0")));
  // The second page held one row, fewer than 50, so there is nothing more to offer.
  EXPECT_FALSE(t.exists(find::byKey("data-lifecycle-more")));
  // The cursor is the id of the last row shown. The scripted store would return the same second
  // page for any cursor, so only this line pins it.
  EXPECT_EQ(store->caseCursors.back(), DataLifecycleCaseId::require("case-49"));
}

TEST_F(DataLifecycleDialogFixture, ExportSavesProfileAndHistoryUnderTheirNames) {
  store->confirmed = {lifecycleCase("case-1")};
  // The record id looks like a path to prove that row data never reaches the suggested file name,
  // which stays talvaris-history.json.
  store->historyPage = {Json{{"recordId", "../../evil"}, {"revision", 1}},
                        Json{{"recordId", "r-2"}, {"revision", 2}}};
  auto& t = open();
  tapKey("data-lifecycle-verify");
  tapKey("data-lifecycle-open-export-case-1");
  tapKey("data-lifecycle-download-profile");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].first, "talvaris-account.json");
  // Compared byte for byte, so the two-space indent and the absence of a trailing newline are part
  // of what is checked.
  EXPECT_EQ(saved[0].second, "{\n  \"email\": \"ala@example.com\"\n}");
  ASSERT_TRUE(t.exists(find::byKey("data-lifecycle-domain")));
  ASSERT_TRUE(
      kit::ui::material::selectDropdownItem(t, find::byKey("data-lifecycle-domain"), "Identity history"));
  tester->pumpAndSettle();
  tapKey("data-lifecycle-download-history");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].first, "talvaris-history.json");
}

TEST_F(DataLifecycleDialogFixture, AFileRowWithoutAVersionFailsBeforeAnyDownload) {
  store->confirmed = {lifecycleCase("case-1")};
  // One usable row, one with a blank version and one with no version at all; the last two must
  // both be refused, and the first must still download afterwards.
  store->filePage = {Json{{"fileName", "umowa.pdf"}, {"versionId", "7c6b5a49-3827-4160-a5b4-c3d2e1f0a9b8"}},
                     Json{{"fileName", "szkic.pdf"}, {"versionId", "  "}}, Json{{"fileName", "notatka.pdf"}}};
  auto& t = openProjectFiles();
  for (const char* file : {"szkic.pdf", "notatka.pdf"}) {
    SCOPED_TRACE(file);
    tapKey(std::string("data-lifecycle-download-") + file);
    EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-error")));
  }
  // Checked after both taps, so neither bad row reached the store or the save step.
  EXPECT_TRUE(store->downloads.empty());
  EXPECT_TRUE(saved.empty());
  tapKey("data-lifecycle-download-umowa.pdf");
  EXPECT_EQ(store->downloads, std::vector<std::string>{"7c6b5a49-3827-4160-a5b4-c3d2e1f0a9b8"});
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].first, "umowa.pdf");
}

// Fifty rows fill a page and bring up the button for more. Only the last row varies: a padded
// version is trimmed before it becomes the cursor, while a blank one or the number 7 stops the
// paging with an error instead of asking for a page.
TEST_F(DataLifecycleDialogFixture, TheNextFilePageBeginsAfterTheLastRowsVersion) {
  const std::string version = "7c6b5a49-3827-4160-a5b4-c3d2e1f0a9b8";
  struct Case {
    const char* name;
    Json lastVersion;
    std::optional<std::string> cursor;  // none: the next page is refused
  };
  const std::vector<Case> cases = {
      {"a padded version", Json(" " + version + " "), version},
      {"a blank version", Json("  "), std::nullopt},
      {"a version that is no text", Json(7), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced before openProjectFiles, which opens a new dialog over it, so the cursor counts
    // below start from zero for each case.
    store = std::make_shared<ScriptedLifecycleStore>();
    store->confirmed = {lifecycleCase("case-1")};
    for (int i = 0; i < 50; ++i) {
      store->filePage.push_back(Json{{"fileName", "f" + std::to_string(i) + ".pdf"},
                                     {"versionId", i == 49 ? c.lastVersion : Json(version)}});
    }
    auto& t = openProjectFiles();
    ASSERT_TRUE(t.scrollUntilVisible(find::byKey("data-lifecycle-export-more"), 300));
    t.pumpAndSettle();
    tapKey("data-lifecycle-export-more");
    if (c.cursor) {
      // One request from choosing the project files, one from the button.
      ASSERT_EQ(store->fileCursors.size(), 2u);
      EXPECT_EQ(store->fileCursors.back(), DataLifecycleFileVersionId::require(*c.cursor));
      EXPECT_FALSE(t.exists(find::byKey("data-lifecycle-error")));
    } else {
      EXPECT_EQ(store->fileCursors.size(), 1u) << "no page after a row without a version";
      EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-error")));
    }
  }
}

TEST_F(DataLifecycleDialogFixture, AChangedSessionShowsOnlyTheContextNotice) {
  auto& t = open();
  tapKey("data-lifecycle-verify");
  // Moves the session epoch under a dialog that is already verified; the earlier check no longer
  // counts, and the request buttons must give way to the notice.
  t.container().read(sessionAuthEpochProvider.notifier())->setState(7);
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::byKey("data-lifecycle-context-changed")));
  EXPECT_FALSE(t.exists(find::byKey("data-lifecycle-return")));
}

}  // namespace
}  // namespace talvaris::personal_account
