// The numbering and file budget dialogs headless, over stores the test answers: what each sends, the
// request id kept only after an unconfirmed outcome, the texts of each outcome, and a change of the
// organization context that closes the dialog without a result.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/organization_settings/testing/settings_fake_overrides.h"
#include "src/modules/organization_settings/ui/entity_numbering_dialog.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/organizations/file_budget/organization_file_budget_store.h"

namespace talvaris::organization_settings {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Each save waits for the test: answer(...) with a policy, or fail(...).
class AnsweredNumberingStore final : public EntityNumberingStore {
 public:
  // One recorded call, so a test can compare the policy and the request id of successive attempts.
  struct Save {
    EntityNumberingPolicy policy;
    std::string requestId;
  };
  // The dialogs under test receive their policy from the caller, so a default policy is enough
  // here.
  kit::Future<EntityNumberingPolicy> get(OrganizationId, std::string) override {
    return kit::Future<EntityNumberingPolicy>::ready(EntityNumberingPolicy{});
  }
  // The two expectations run on each save, so a dialog that writes to another organization or
  // entity type fails whichever test it runs in.
  kit::Future<EntityNumberingPolicy> save(OrganizationId organizationId, std::string entityType,
                                          EntityNumberingPolicy policy, std::string requestId) override {
    EXPECT_EQ(organizationId, "org-1");
    EXPECT_EQ(entityType, "projects");
    saves.push_back({policy, requestId});
    // Each save gets a fresh completer, because one that has settled cannot answer a second save.
    // It replaces the previous one, so a test has to answer a save before it triggers the next.
    pending = kit::Completer<EntityNumberingPolicy>();
    return pending.future();
  }
  std::vector<Save> saves;
  kit::Completer<EntityNumberingPolicy> pending;
};

// Reads answer at once from `budget` or `readFailure`, while a write stays open until the test
// settles `pending`. That lets a test look at the dialog between sending and the answer.
class AnsweredBudgetStore final : public OrganizationFileBudgetStore {
 public:
  kit::Future<OrganizationFileBudget> getBudgetAdmin(OrganizationId organizationId) override {
    EXPECT_EQ(organizationId.value(), "org-1");
    ++reads;
    // A set `readFailure` wins over `budget`; a test resets it to let the next read succeed. The
    // read is counted either way.
    if (readFailure)
      return kit::Future<OrganizationFileBudget>::failed(std::make_exception_ptr(*readFailure));
    return kit::Future<OrganizationFileBudget>::ready(budget);
  }
  kit::Future<OrganizationFileBudget> setBudgetAdmin(OrganizationFileBudgetWrite write) override {
    writes.push_back(write);
    pending = kit::Completer<OrganizationFileBudget>();
    return pending.future();
  }
  // The numbers are the limit, the bytes in use and the revision: 5 000 000 allowed, 1 500 000
  // taken, revision 2.
  OrganizationFileBudget budget{"available", 5000000, 1500000, 2};
  std::optional<OrganizationFileBudgetFailure> readFailure;
  int reads = 0;
  std::vector<OrganizationFileBudgetWrite> writes;
  kit::Completer<OrganizationFileBudget> pending;
};

// Hosts a dialog in a widget tester and catches its result. A test calls show() first, because the
// other helpers use the tester made there, then drives the dialog by keys and reads `answered_`
// and `answer_`.
class StoreDialogs : public ::testing::Test {
 protected:
  // A page with one button that opens the dialog `open` makes; its answer lands in `answer_`.
  void show(std::vector<kit::Override> overrides,
            std::function<kit::Future<void>(kit::ui::BuildContext&, StoreDialogs&)> open) {
    kit::ui::WidgetTester::Options options{.surfaceSize = {1000, 900}, .locale = "pl"};
    // The address of `context_` goes in here, which is how a later setState in switchOrganization
    // reaches the widgets.
    options.overrides = settingsFakeOverrides("owner", {"rentals"}, std::nullopt, &context_);
    for (kit::Override& o : overrides) options.overrides.push_back(std::move(o));
    // Replaces any earlier tester, so one test can call show() again for each row of a table.
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, open](kit::ui::BuildContext& home) -> WidgetPtr {
          // The press handler needs a context that lies below MaterialApp, so it keeps the address
          // of the one given to this builder.
          kit::ui::BuildContext* at = &home;
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<material::TextButton>(
                  "open",
                  material::ButtonOptions{.onPressed = [this, at, open] { kit::spawn(open(*at, *this)); }})});
        }}));
    // The tap only spawns `open`, nobody awaits it. show() therefore returns with the dialog on
    // screen, and the result arrives in the members when the dialog closes.
    tester_->tap(find::text("open"));
    tester_->pumpAndSettle();
  }
  void tapKey(const std::string& key) {
    tester_->tap(find::byKey(key));
    tester_->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester_->exists(find::text(text)); }
  void settle() { tester_->pumpAndSettle(); }
  // Reads the epoch and the snapshot at the moment of the call. The tests call it inside the press
  // handler, so the dialog gets the scope that holds as it opens.
  ScopeRecord scope() {
    return {tester_->container().read(sessionAuthEpochProvider),
            tester_->container().read(activeOrganizationContextSnapshotProvider)};
  }
  kit::Future<void> configureAsOperator(kit::ui::BuildContext& at);
  // The role stays "owner" and only the organization differs, so whatever a dialog does next is
  // caused by the organization alone.
  void switchOrganization() {
    tester_->container()
        .read(context_.notifier())
        ->setState(
            testing::OrganizationContextTestWorld::context(testing::testOrganization("org-2"), "owner"));
    tester_->pumpAndSettle();
  }

  // Declared before `tester_`, so it is destroyed after the tester whose overrides were built from
  // its address.
  kit::StateProvider<std::optional<PlatformContext>> context_{[](kit::Ref&) {
    return std::optional<PlatformContext>(
        testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
  }};
  std::unique_ptr<kit::ui::WidgetTester> tester_;
  // Separates a dialog that is still open from one that closed without a result, since `answer_`
  // is empty in both cases.
  bool answered_ = false;
  std::optional<bool> answer_;
};

kit::Future<void> openNumbering(kit::ui::BuildContext& context, StoreDialogs& test, ScopeRecord scope,
                                EntityNumberingPolicy policy, bool* answered, std::optional<bool>* answer) {
  kit::Future<std::optional<bool>> closed = showEntityNumberingDialog(context, scope, "projects", policy);
  *answer = co_await closed;
  *answered = true;
  (void)test;
}

// One dialog goes through a refused prefix, an unconfirmed save, a repeat that meets a conflict
// and a save that succeeds. Each step builds on the state the previous one left, so the order
// matters.
TEST_F(StoreDialogs, NumberingSendsThePrefixAsTypedAndKeepsTheRequestOnlyWhileUnconfirmed) {
  auto store = std::make_shared<AnsweredNumberingStore>();
  // The first number is the revision, which the dialog has to send back unchanged.
  const EntityNumberingPolicy policy{4, 5, true, "PRJ-"};
  show({entityNumberingStoreProvider.overrideWithValue(std::shared_ptr<EntityNumberingStore>(store))},
       [this, policy](kit::ui::BuildContext& at, StoreDialogs& test) {
         return openNumbering(at, test, scope(), policy, &answered_, &answer_);
       });
  ASSERT_TRUE(shows("Numeracja rekordów"));
  // Four characters are well within the limit of 24, so the "#" alone is what gets this refused.
  tester_->enterText(find::byKey("numbering-prefix"), "P #1");
  tapKey("numbering-save");
  EXPECT_TRUE(shows("Sprawdź prefiks: maksymalnie 24 znaki, litery, cyfry, spacje lub ./_-"));
  EXPECT_TRUE(store->saves.empty()) << "a refused prefix sends nothing";

  // Spaces and the slash are allowed characters, and the text must arrive untrimmed: five
  // characters, including the outer spaces.
  tester_->enterText(find::byKey("numbering-prefix"), " P/1 ");
  tapKey("numbering-save");
  ASSERT_EQ(store->saves.size(), 1u);
  EXPECT_EQ(store->saves[0].policy, (EntityNumberingPolicy{4, 5, true, " P/1 "}))
      << "padding and revision kept";
  // The save is still unanswered at this point, so this sees the dialog between sending and the
  // answer.
  EXPECT_FALSE(tester_->isEnabled(find::byKey("numbering-save"))) << "busy";
  // A general error rather than a NumberingFailure: it leaves open whether the save took effect,
  // so the dialog must treat the outcome as unknown.
  store->pending.completeError(std::make_exception_ptr(kit::StateError("network")));
  settle();
  EXPECT_TRUE(shows("Nie udało się potwierdzić ustawień. Odśwież i spróbuj ponownie."));
  EXPECT_EQ(tester_->textOf(find::byKey("numbering-save")), "Spróbuj ponownie");
  // With the fields locked, a repeat under the same request id cannot carry different content.
  EXPECT_FALSE(tester_->isEnabled(find::byKey("numbering-prefix"))) << "unconfirmed: the fields lock";

  tapKey("numbering-save");
  ASSERT_EQ(store->saves.size(), 2u);
  EXPECT_EQ(store->saves[1].requestId, store->saves[0].requestId) << "the unconfirmed request again";
  // A NumberingFailure is a definite answer from the store. The outcome is known again, so the
  // button returns to its ordinary label.
  store->pending.completeError(std::make_exception_ptr(NumberingFailure("conflict")));
  settle();
  EXPECT_TRUE(shows("Ustawienia zmieniły się. Zamknij okno i odśwież."));
  EXPECT_EQ(tester_->textOf(find::byKey("numbering-save")), "Zapisz");

  // Nothing was edited since the conflict, so a new request id can come only from the ended
  // request, not from changed input.
  tapKey("numbering-save");
  ASSERT_EQ(store->saves.size(), 3u);
  EXPECT_NE(store->saves[2].requestId, store->saves[1].requestId) << "a definite answer ends the request";
  // The answer carries revision 5 where 4 was sent, and it closes the dialog with true.
  store->pending.complete(EntityNumberingPolicy{5, 5, true, " P/1 "});
  settle();
  EXPECT_TRUE(answered_);
  EXPECT_EQ(answer_, true);
  EXPECT_FALSE(tester_->exists(find::byKey("entity-numbering-dialog")));
}

TEST_F(StoreDialogs, NumberingWithoutAStoreEndsUnconfirmedAndAContextChangeClosesIt) {
  // No numbering store is overridden here, and a save without one has to end like an unconfirmed
  // one, not leave the dialog busy.
  show({}, [this](kit::ui::BuildContext& at, StoreDialogs& test) {
    return openNumbering(at, test, scope(), EntityNumberingPolicy{}, &answered_, &answer_);
  });
  tester_->tap(find::byKey("numbering-automatic"));
  settle();
  EXPECT_FALSE(tester_->exists(find::byKey("numbering-prefix"))) << "manual numbering hides the prefix";
  tapKey("numbering-save");
  EXPECT_TRUE(shows("Nie udało się potwierdzić ustawień. Odśwież i spróbuj ponownie."));
  EXPECT_EQ(tester_->textOf(find::byKey("numbering-save")), "Spróbuj ponownie");
  // The dialog is still holding an unconfirmed request, and the change of organization must close
  // it all the same.
  switchOrganization();
  EXPECT_FALSE(tester_->exists(find::byKey("entity-numbering-dialog")));
  EXPECT_TRUE(answered_);
  // Closed without a result: `answered_` is true while the answer stays empty, unlike the true
  // that follows a save.
  EXPECT_EQ(answer_, std::nullopt);
}

// This dialog answers with a plain bool, so leaving it without a save yields false where the
// numbering dialog yields an empty optional.
kit::Future<void> openBudget(kit::ui::BuildContext& context, bool* answered, std::optional<bool>* answer) {
  kit::Future<bool> closed = showOrganizationFileBudgetEditor(context, OrganizationId::require("org-1"));
  *answer = co_await closed;
  *answered = true;
}

TEST_F(StoreDialogs, TheBudgetShowsBytesTakesMegabytesAndRepeatsOnlyAnUnconfirmedWrite) {
  auto store = std::make_shared<AnsweredBudgetStore>();
  show({organizationFileBudgetStoreProvider.overrideWithValue(
           std::shared_ptr<OrganizationFileBudgetStore>(store))},
       [this](kit::ui::BuildContext& at, StoreDialogs&) { return openBudget(at, &answered_, &answer_); });
  ASSERT_TRUE(shows("Limit plików organizacji"));
  // Digit groups are joined by no-break spaces (U+00A0); ordinary spaces would not match.
  EXPECT_TRUE(shows("Wykorzystano 1\u00A0500\u00A0000 z 5\u00A0000\u00A0000 bajtów."));
  // The label and the field's value come back as one text. A megabyte is 1 000 000 bytes here, so
  // the limit of 5 000 000 shows as 5.
  EXPECT_EQ(tester_->textOf(find::byKey("file-budget-limit")), "Limit plików (MB) 5");

  // The comma is the decimal sign: 1,4 MB is 1 400 000 bytes, less than the 1 500 000 in use. The
  // reason below is valid, so only the limit can cause the refusal.
  tester_->enterText(find::byKey("file-budget-limit"), "1,4");
  tester_->enterText(find::byKey("file-budget-reason"), "more room for photos");
  tapKey("file-budget-save");
  EXPECT_TRUE(
      shows("Podaj dodatni limit MB (do 6 miejsc po przecinku) co najmniej równy zajętej pamięci oraz "
            "powód (3–1000 znaków)."))
      << "below the retained bytes";
  EXPECT_TRUE(store->writes.empty());

  // 1,5 MB is exactly the 1 500 000 bytes in use, the lowest limit accepted. The reason typed
  // earlier is still in its field.
  tester_->enterText(find::byKey("file-budget-limit"), "1,5");
  tapKey("file-budget-save");
  ASSERT_EQ(store->writes.size(), 1u);
  EXPECT_EQ(store->writes[0].limitBytes, 1500000) << "equal to the retained bytes is allowed";
  // The revision that came with the budget read goes back with the write.
  EXPECT_EQ(store->writes[0].expectedRevision, 2);
  EXPECT_EQ(store->writes[0].reason, "more room for photos");
  store->pending.completeError(std::make_exception_ptr(kit::StateError("network")));
  settle();
  EXPECT_TRUE(shows("Nie potwierdzono zapisu limitu. Ponów to samo żądanie bez zmiany danych."));
  EXPECT_EQ(tester_->textOf(find::byKey("file-budget-save")), "Sprawdź zapis ponownie");
  EXPECT_FALSE(tester_->isEnabled(find::byKey("file-budget-limit")));

  tapKey("file-budget-save");
  ASSERT_EQ(store->writes.size(), 2u);
  // The writes are compared whole, so a repeat with a new request id or an altered field would
  // fail here.
  EXPECT_EQ(store->writes[1], store->writes[0]) << "the identical request";
  store->pending.completeError(std::make_exception_ptr(OrganizationFileBudgetFailure("conflict")));
  settle();
  EXPECT_TRUE(shows("Limit miejsca organizacji zmienił się. Zamknij okno i odczytaj aktualny stan."));
  EXPECT_EQ(tester_->textOf(find::byKey("file-budget-save")), "Zapisz");

  tapKey("file-budget-save");
  ASSERT_EQ(store->writes.size(), 3u);
  // The conflict settled the earlier request, so the same input now goes out under a new id.
  EXPECT_NE(store->writes[2].requestId, store->writes[0].requestId);
  // An "exhausted" budget, with the limit equal to the bytes in use, is still a successful write
  // and closes the dialog with true.
  store->pending.complete(OrganizationFileBudget{"exhausted", 1500000, 1500000, 3});
  settle();
  EXPECT_TRUE(answered_);
  EXPECT_EQ(answer_, true);
}

TEST_F(StoreDialogs, TheBudgetReadRefusalAndAContextChange) {
  auto store = std::make_shared<AnsweredBudgetStore>();
  // Set before show(), because the editor reads the budget as it opens.
  store->readFailure = OrganizationFileBudgetFailure("denied");
  show({organizationFileBudgetStoreProvider.overrideWithValue(
           std::shared_ptr<OrganizationFileBudgetStore>(store))},
       [this](kit::ui::BuildContext& at, StoreDialogs&) { return openBudget(at, &answered_, &answer_); });
  EXPECT_TRUE(
      shows("Wymagana jest aktualna autoryzacja administratora platformy. Zamknij i potwierdź ponownie."));
  // No budget has been read, so there is neither a revision nor a usage figure to check a limit
  // against.
  EXPECT_FALSE(tester_->isEnabled(find::byKey("file-budget-save")));
  store->readFailure.reset();
  // Swapped in before the retry, which must read the store again: two reads in all, the refused
  // one and this one. Without a limit the usage line shows a dash.
  store->budget = OrganizationFileBudget{"unconfigured", std::nullopt, 0, 0};
  tapKey("file-budget-retry");
  EXPECT_EQ(store->reads, 2);
  EXPECT_TRUE(shows("Wykorzystano 0 z — bajtów."));
  EXPECT_EQ(tester_->textOf(find::byKey("file-budget-limit")), "Limit plików (MB) ")
      << "no limit, an empty field";
  switchOrganization();
  EXPECT_FALSE(tester_->exists(find::byKey("organization-file-budget-dialog")));
  EXPECT_TRUE(answered_);
  EXPECT_EQ(answer_, false);
}

// Finishes only when the whole action has ended, the editor included. While the editor is open,
// `answered_` therefore stays false.
kit::Future<void> StoreDialogs::configureAsOperator(kit::ui::BuildContext& at) {
  answer_ = co_await configureFileBudgetAsOperator(at, ProfileId::require("p-operator"),
                                                   OrganizationId::require("org-1"));
  answered_ = true;
}

// The operator's file-limit action: the editor opens only after the second factor, and only while the
// operator, the organization and the session are those of the start.
TEST_F(StoreDialogs, TheOperatorsActionOpensTheEditorOnlyWhileNothingMovedDuringTheSecondFactor) {
  const PlatformIdentity operatorIdentity{.id = ProfileId::require("p-operator"),
                                          .firstName = "Ola",
                                          .lastName = "Nowak",
                                          .email = "ola@example.com",
                                          .systemRoleKeys = {"platform_owner"}};
  // Holds the signed-in operator as state the rows can change while the second factor is pending.
  kit::StateProvider<std::optional<PlatformIdentity>> identity(
      [operatorIdentity](kit::Ref&) { return std::optional<PlatformIdentity>(operatorIdentity); });
  // Works on the current tester, so it may run only after show() has made one.
  auto signIn = [&](PlatformIdentity next) {
    tester_->container().read(identity.notifier())->setState(std::move(next));
  };
  // Each variant differs from the operator in one respect: `plain` keeps the id but loses the
  // role, `other` keeps the role under a different id.
  PlatformIdentity plain = operatorIdentity;
  plain.systemRoleKeys.clear();
  PlatformIdentity other = operatorIdentity;
  other.id = ProfileId::require("p-other");
  // `during` runs after the second factor was asked for and before it is answered, `verified` is
  // that answer, and `editor` says whether the editor should then open.
  struct Case {
    const char* name;
    std::function<void()> during;
    bool verified;
    bool editor;
  };
  // In the last four rows the second factor succeeds, so only the change made in between can keep
  // the editor closed.
  const std::vector<Case> cases = {
      {"nothing moves", [] {}, true, true},
      {"the second factor is refused", [] {}, false, false},
      {"the operator loses the role", [&] { signIn(plain); }, true, false},
      {"another operator signs in", [&] { signIn(other); }, true, false},
      {"the session auth epoch rises",
       [&] {
         auto epoch = tester_->container().read(sessionAuthEpochProvider.notifier());
         epoch->setState(epoch->state() + 1);
       },
       true, false},
      {"the organization changes", [&] { switchOrganization(); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one fixture object, so an answer left by the previous row would otherwise
    // count for this one.
    answered_ = false;
    answer_.reset();
    kit::Completer<bool> secondFactor;
    int asked = 0;
    // The override watches `identity`, so signIn reaches the code under test and not just the
    // local provider.
    show({currentPlatformIdentityProvider.overrideWith([&identity](kit::Ref& ref) {
            return kit::Future<std::optional<PlatformIdentity>>::ready(ref.watch(identity));
          }),
          organizationFileBudgetStepUpProvider.overrideWithValue(
              OrganizationFileBudgetStepUp([&](kit::ui::BuildContext&) {
                ++asked;
                return secondFactor.future();
              })),
          organizationFileBudgetStoreProvider.overrideWithValue(
              std::shared_ptr<OrganizationFileBudgetStore>(std::make_shared<AnsweredBudgetStore>()))},
         [this](kit::ui::BuildContext& at, StoreDialogs&) { return configureAsOperator(at); });
    // Stops the row if the second factor was not asked for exactly once; completing it would then
    // prove nothing.
    ASSERT_EQ(asked, 1);
    EXPECT_FALSE(tester_->exists(find::byKey("organization-file-budget-dialog"))) << "before the factor";
    // The change has to come before the factor is answered, since the check under test happens
    // when the answer arrives.
    c.during();
    secondFactor.complete(c.verified);
    settle();
    EXPECT_EQ(tester_->exists(find::byKey("organization-file-budget-dialog")), c.editor);
    if (c.editor) {
      // The editor is open and waiting, so the action has no result yet.
      EXPECT_FALSE(answered_);
    } else {
      EXPECT_TRUE(answered_);
      // A stopped action answers false, not an empty result.
      EXPECT_EQ(answer_, std::optional<bool>(false));
    }
  }
}

}  // namespace
}  // namespace talvaris::organization_settings
