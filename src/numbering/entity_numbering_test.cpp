// Numbering: the strict policy reader, the prefix rule, the policy provider's scope and the dialog's
// save with its request id kept only after an unconfirmed outcome.
#include "src/numbering/entity_numbering_policy.h"

#include <gtest/gtest.h>

#include <deque>

#include "kit/json/testing/reply_checks.h"
#include "src/identity/session_state_providers.h"
#include "src/numbering/entity_numbering_save.h"
#include "src/numbering/entity_numbering_store.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using kit::Json;

// Rethrows the stored error to reach its message, since an exception_ptr can't be read directly.
// Only std::exception types are caught here; anything else propagates to the caller.
std::string numberingErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Builds a valid reply and lays the changes over it, so a test names just the member it wants to
// break. With no changes it reads as revision 3, padding 4, automatic, prefix "P-".
Json policyJson(kit::JsonObjectBuilder changes = {}) {
  kit::JsonObjectBuilder b(
      Json{{"schemaVersion", 1}, {"revision", 3}, {"automatic", true}, {"prefix", "P-"}, {"padding", 4}});
  const Json changed = changes.build();
  for (const auto& member : changed.members()) b.set(member.key, member.value);
  return b.build();
}

TEST(EntityNumberingPolicy, ReadsStrictly) {
  EXPECT_EQ(EntityNumberingPolicy::fromJson(policyJson()), (EntityNumberingPolicy{3, 4, true, "P-"}));
  // Each row spoils one member of the valid reply, so a refusal can be put down to that member
  // alone. Padding is tried at 0 and 13 around the valid 4, and revision both as a negative number
  // and as a fraction.
  for (const auto& [key, value] : std::vector<std::pair<const char*, Json>>{{"schemaVersion", 2},
                                                                            {"padding", 0},
                                                                            {"padding", 13},
                                                                            {"revision", -1},
                                                                            {"revision", 1.5},
                                                                            {"automatic", "yes"},
                                                                            {"prefix", 5}}) {
    kit::JsonObjectBuilder change;
    change.set(key, value);
    // The inner catch checks the message and then rethrows, because EXPECT_THROW must still see
    // the exception to check its type.
    EXPECT_THROW(
        {
          try {
            EntityNumberingPolicy::fromJson(policyJson(change));
          } catch (const kit::FormatError& e) {
            EXPECT_STREQ(e.what(), "Invalid numbering policy");
            throw;
          }
        },
        kit::FormatError)
        << key;
  }
}

TEST(EntityNumberingPolicy, EveryKeyMustBeThere) {
  const std::string refused = "Invalid numbering policy";
  kit::testing::expectMembersRequired(
      policyJson(),
      {{"schemaVersion", refused},
       {"revision", refused},
       {"automatic", refused},
       {"prefix", refused},
       {"padding", refused}},
      [](const Json& value) {
        return kit::testing::failureOf([&] { EntityNumberingPolicy::fromJson(value); });
      });
}

// The empty prefix and spaces at either end are accepted, so the text is judged as typed, without
// trimming. Length is pinned at the edge: 24 characters pass, 25 do not. The last case is a letter
// outside ASCII.
TEST(EntityNumberingPolicy, PrefixRule) {
  EXPECT_TRUE(isValidNumberingPrefix(""));
  EXPECT_TRUE(isValidNumberingPrefix(" A./_-9 "));
  EXPECT_TRUE(isValidNumberingPrefix(std::string(24, 'x')));
  EXPECT_FALSE(isValidNumberingPrefix(std::string(25, 'x')));
  EXPECT_FALSE(isValidNumberingPrefix("P#"));
  EXPECT_FALSE(isValidNumberingPrefix("Ż"));
}

// Store double that records what it was asked and answers from the script a test sets up. Reads
// return policy, or wait while hold is set; saves take their result from outcomes.
class ScriptedNumberingStore final : public EntityNumberingStore {
 public:
  kit::Future<EntityNumberingPolicy> get(OrganizationId organizationId, std::string) override {
    readFor.push_back(organizationId.value());
    // Parks the read on a completer, so the test can change the context while the read is in
    // flight and finish it later.
    if (hold) {
      held.emplace_back();
      return held.back().future();
    }
    return kit::Future<EntityNumberingPolicy>::ready(policy);
  }
  kit::Future<EntityNumberingPolicy> save(OrganizationId, std::string entityType, EntityNumberingPolicy sent,
                                          std::string requestId) override {
    saves.push_back({sent, requestId, entityType});
    // Each save uses up one outcome. An empty queue or a null entry means success, which returns
    // the sent policy unchanged. With one error queued, the first save fails and the second
    // succeeds.
    std::exception_ptr error = outcomes.empty() ? nullptr : outcomes.front();
    if (!outcomes.empty()) outcomes.pop_front();
    if (error) return kit::Future<EntityNumberingPolicy>::failed(error);
    return kit::Future<EntityNumberingPolicy>::ready(sent);
  }
  struct Save {
    // The policy as it arrived, including the revision and padding that the caller of the dialog's
    // save never passes.
    EntityNumberingPolicy policy;
    std::string requestId;
    std::string entityType;
  };
  EntityNumberingPolicy policy{7, 5, false, "X"};
  std::vector<std::string> readFor;
  std::vector<Save> saves;
  std::deque<std::exception_ptr> outcomes;
  bool hold = false;
  std::vector<kit::Completer<EntityNumberingPolicy>> held;
};

struct NumberingWorld : testing::OrganizationContextTestWorld {
  // The base class is initialized before the store member, so the override takes its copy of the
  // pointer before scripted is moved from. With bound false the store still exists, but no
  // provider hands it out.
  explicit NumberingWorld(bool bound, std::shared_ptr<ScriptedNumberingStore> scripted =
                                          std::make_shared<ScriptedNumberingStore>())
      : OrganizationContextTestWorld(
            bound ? std::vector<kit::Override>{entityNumberingStoreProvider.overrideWithValue(scripted)}
                  : std::vector<kit::Override>{}),
        store(std::move(scripted)) {
    setContext(context(testing::testOrganization("org-1"), "owner"));
  }
  // Captures the session epoch and the context snapshot as they are at the call; a later context
  // change does not alter a record already returned.
  ScopeRecord scope() {
    return {container.read(sessionAuthEpochProvider),
            container.read(activeOrganizationContextSnapshotProvider)};
  }
  std::shared_ptr<ScriptedNumberingStore> store;
};

TEST(EntityNumberingProvider, DefaultsWithoutAStoreAndReadsTheScopeOrganization) {
  NumberingWorld unbound(false);
  auto policy = unbound.container.read(entityNumberingProvider({"projects", unbound.scope()}).future());
  // The provider's future settles on the manual loop, so value() is read only after the loop has
  // run dry.
  unbound.loop.runUntilIdle();
  EXPECT_EQ(policy.value(), EntityNumberingPolicy::defaults());
  // Spells the defaults out as revision 0, padding 6, automatic, prefix "R-", so a change inside
  // defaults() fails here even though the comparison above would still hold.
  EXPECT_EQ(policy.value(), (EntityNumberingPolicy{0, 6, true, "R-"}));

  NumberingWorld bound(true);
  auto read = bound.container.read(entityNumberingProvider({"projects", bound.scope()}).future());
  bound.loop.runUntilIdle();
  EXPECT_EQ(read.value(), bound.store->policy);
  // Comparing the whole list proves both the organization and that the store was read exactly
  // once.
  EXPECT_EQ(bound.store->readFor, std::vector<std::string>{"org-1"});
}

TEST(EntityNumberingProvider, AContextChangeDuringTheReadMakesTheScopeStale) {
  NumberingWorld world(true);
  world.store->hold = true;
  const ScopeRecord scope = world.scope();
  // Holding the subscription for the whole test keeps a listener on the provider while its read
  // waits and the context changes.
  auto keep = world.container.listen(entityNumberingProvider({"projects", scope}), [](auto&&...) {});
  world.loop.runUntilIdle();
  // Makes sure the read has reached the store before the context changes; otherwise the test would
  // not cover a change during the read.
  ASSERT_EQ(world.store->held.size(), 1u);
  world.setContext(world.context(testing::testOrganization("org-2"), "owner"));
  // The held read ends with a valid policy, so the error expected below has to come from the scope
  // check and not from the store. The key still carries the scope captured under org-1.
  for (auto& held : world.store->held) held.complete(world.store->policy);
  world.loop.runUntilIdle();
  const auto value = world.container.read(entityNumberingProvider({"projects", scope}));
  ASSERT_TRUE(value.hasError());
  EXPECT_EQ(numberingErrorText(value.error()), "Stale numbering scope");
}

// Runs two saves per case on one object: the first meets the scripted error, the second succeeds,
// and the two request ids are compared. "other refusal" and "network" show the same error key
// "error", yet only the second leaves the outcome open and keeps the id.
TEST(EntityNumberingSave, KeepsTheRequestIdOnlyAfterAnUnconfirmedOutcome) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::optional<std::string> key;
    bool unconfirmed;
    bool sameIdNext;
  };
  const std::vector<Case> cases = {
      {"denied", std::make_exception_ptr(NumberingFailure("denied")), "denied", false, false},
      {"conflict", std::make_exception_ptr(NumberingFailure("conflict")), "conflict", false, false},
      {"invalid", std::make_exception_ptr(NumberingFailure("invalid")), "invalid", false, false},
      {"other refusal", std::make_exception_ptr(NumberingFailure("error")), "error", false, false},
      {"network", std::make_exception_ptr(std::runtime_error("socket")), "error", true, true},
  };
  for (const Case& c : cases) {
    kit::ManualEventLoop loop;
    auto store = std::make_shared<ScriptedNumberingStore>();
    // Counts the ids handed out. The constructor takes "req-1"; after "denied" the object moves on
    // to "req-2" and the second save sends that, while after the socket error both saves send
    // "req-1".
    int ids = 0;
    auto saving =
        EntityNumberingSave::create({3, 4, true, "P-"}, [&ids] { return "req-" + std::to_string(++ids); });
    store->outcomes = {c.error};
    saving->save(store, OrganizationId::require("org-1"), false, " Q- ", [] { return true; });
    loop.runUntilIdle();
    EXPECT_EQ(saving->errorKey(), c.key) << c.name;
    EXPECT_EQ(saving->unconfirmed(), c.unconfirmed) << c.name;
    EXPECT_EQ(std::string(saving->primaryKey()), c.unconfirmed ? "retry" : "save") << c.name;
    auto saved = saving->save(store, OrganizationId::require("org-1"), false, " Q- ", [] { return true; });
    loop.runUntilIdle();
    EXPECT_TRUE(saved.value()) << c.name;
    ASSERT_EQ(store->saves.size(), 2u);
    EXPECT_EQ(store->saves[0].requestId == store->saves[1].requestId, c.sameIdNext) << c.name;
    // Revision 3 and padding 4 come from the policy given to create(), false and " Q- " from the
    // call. The spaces reach the store untouched.
    EXPECT_EQ(store->saves[0].policy, (EntityNumberingPolicy{3, 4, false, " Q- "}))
        << "padding and prefix as typed";
    EXPECT_EQ(store->saves[0].entityType, "projects");
  }
}

TEST(EntityNumberingSave, RefusesABadPrefixLocallyAndFailsUnconfirmedWithoutAStore) {
  kit::ManualEventLoop loop;
  auto saving = EntityNumberingSave::create({}, [] { return std::string("req"); });
  // Both the prefix and the store are bad here. The prefix is checked first, so the key is
  // "invalid" and not the "error" of a null store.
  auto refused = saving->save(nullptr, OrganizationId::require("org-1"), false, "P#", [] { return true; });
  loop.runUntilIdle();
  EXPECT_FALSE(refused.value());
  EXPECT_EQ(saving->errorKey(), "invalid");
  EXPECT_FALSE(saving->unconfirmed());
  // The local refusal returned before the object was marked busy, so the same object can save
  // again at once.
  saving->save(nullptr, OrganizationId::require("org-1"), true, "P-", [] { return true; });
  loop.runUntilIdle();
  EXPECT_EQ(saving->errorKey(), "error");
  EXPECT_TRUE(saving->unconfirmed());
}

}  // namespace
}  // namespace talvaris
