// An organization's invitations: rows read strictly, the newest list only, withdrawal with its context
// checks, the refresh rule and the texts.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/errors.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/invitation_strings.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using kit::Json;
using LifecycleOutcome = AccessInvitationLifecycleOutcome;

OrganizationId org(const char* id) {
  return OrganizationId::require(id);
}
ProfileId person(const char* id) {
  return ProfileId::require(id);
}
// Text is trimmed on the way in, which the source test relies on: it passes "  inv-1 " and expects
// "inv-1" to be sent.
InvitationId invitation(const char* id) {
  return InvitationId::require(id);
}

// A row that passes every check, for tests to spoil one column at a time. The capability keys hold
// a padded key, a blank, a repeat and an unknown key, and the times leave four days between
// creation and expiry.
Json listedRow(const char* id, const char* organization) {
  return Json{
      {"id", id},
      {"invitation_type", "service_company_owner"},
      {"recipient_email", "ala@example.com"},
      {"service_company_id", organization},
      {"proposed_membership_role", "member"},
      {"proposed_capability_keys", Json::array({" devices.view ", "", "devices.view", "unknown.key"})},
      {"status", "pending"},
      {"expires_at", "2026-03-05T08:00:00Z"},
      {"created_at", "2026-03-01T08:00:00Z"}};
}

// Rows go through the whole list reply and not just the row parser, so the organization filter is
// tested together with the required fields.
TEST(InvitationListReply, KeepsReadableRowsOfTheRequestedOrganization) {
  struct Case {
    const char* name;
    Json row;
    bool kept;
  };
  // Copies each member except the named one, so the column is really absent and not null.
  auto without = [](const char* column) {
    kit::JsonObjectBuilder b;
    const Json row = listedRow("x", "org-1");
    for (const kit::JsonMember& m : row.members()) {
      if (m.key != column) b.set(m.key, m.value);
    }
    return b.build();
  };
  // Starts from the full row and replaces one value, so a dropped row can only be due to that
  // column.
  auto with = [](const char* column, Json value) {
    kit::JsonObjectBuilder b(listedRow("x", "org-1"));
    b.set(column, std::move(value));
    return b.build();
  };
  // The org-2 row is readable and falls only to the organization filter, while the row without a
  // status stays because status is not required.
  const Case cases[] = {
      {"whole row", listedRow("x", "org-1"), true},
      {"no created_at", without("created_at"), false},
      {"unreadable expires_at", with("expires_at", Json("next week")), false},
      {"blank id", with("id", Json("  ")), false},
      {"another organization", listedRow("x", "org-2"), false},
      {"not an object", Json("x"), false},
      {"status missing", without("status"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AccessInvitationListResult result = parseAccessInvitationListReply(
        Json{{"outcome", "ready"}, {"invitations", Json::array({c.row})}}, org("org-1"));
    // The outcome stays ready even when the single row is dropped: one bad row costs itself, not
    // the list.
    EXPECT_EQ(result.outcome, LifecycleOutcome::ready);
    EXPECT_EQ(result.invitations.size(), c.kept ? 1u : 0u);
  }
  // Counting rows does not show what was read, so this repeats the case without a status and looks
  // at the values themselves.
  const AccessInvitationListResult result = parseAccessInvitationListReply(
      Json{{"outcome", "ready"}, {"invitations", Json::array({without("status")})}}, org("org-1"));
  ASSERT_EQ(result.invitations.size(), 1u);
  EXPECT_EQ(result.invitations[0].status, AccessInvitationStatus::pending);
  // Kept as stored: trimmed, blanks dropped, repeats merged, not filtered by the catalogue.
  EXPECT_EQ(result.invitations[0].proposedCapabilityKeys,
            (std::vector<std::string>{"devices.view", "unknown.key"}));
}

// Covers the ways a reply ends without a list: a known refusal, ready for a foreign organization,
// a reply that is no object, and a word in the wrong case.
TEST(InvitationListReply, OutcomesAndForeignOrganizations) {
  EXPECT_EQ(parseAccessInvitationListReply(Json{{"outcome", "forbidden"}}, org("org-1")).outcome,
            LifecycleOutcome::forbidden);
  // The outcome says ready, but org-2 is named where org-1 was asked for, which turns the whole
  // reply into a failure.
  EXPECT_EQ(
      parseAccessInvitationListReply(Json{{"outcome", "ready"}, {"organization_id", "org-2"}}, org("org-1"))
          .outcome,
      LifecycleOutcome::failure);
  EXPECT_EQ(parseAccessInvitationListReply(Json::array(), org("org-1")).outcome, LifecycleOutcome::failure);
  EXPECT_EQ(parseAccessInvitationListReply(Json{{"outcome", "Ready"}}, org("org-1")).outcome,
            LifecycleOutcome::failure);
}

TEST(AccessInvitationRow, OnlyPendingAndUnexpiredIsActive) {
  AccessInvitation invitation = *parseAccessInvitationRow(listedRow("x", "org-1"));
  EXPECT_TRUE(invitation.isActiveAt(kit::parseIso8601("2026-03-04T08:00:00Z")));
  // Exactly the expires_at of the row: the end instant itself already counts as expired.
  EXPECT_FALSE(invitation.isActiveAt(kit::parseIso8601("2026-03-05T08:00:00Z")));
  // Back at the earlier time, when the row was active, so only the status can make this false.
  invitation.status = AccessInvitationStatus::accepted;
  EXPECT_FALSE(invitation.isActiveAt(kit::parseIso8601("2026-03-04T08:00:00Z")));
}

// Answers nothing by itself. Each call stores its completer, and the test completes it when it
// likes, which lets answers arrive out of order or after the context has moved. The recorded ids
// show which calls got as far as the source.
class HeldLifecycleSource final : public AccessInvitationLifecycleSource {
 public:
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) override {
    lists.push_back(organizationId.value());
    kit::Completer<AccessInvitationListResult> c;
    // The stored copy and the returned future belong to the same answer: completing the entry in
    // pendingLists finishes the call that is waiting.
    pendingLists.push_back(c);
    return c.future();
  }
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId invitationId) override {
    revokes.push_back(invitationId.value());
    kit::Completer<AccessInvitationRevokeResult> c;
    pendingRevokes.push_back(c);
    return c.future();
  }
  std::vector<std::string> lists, revokes;
  std::vector<kit::Completer<AccessInvitationListResult>> pendingLists;
  std::vector<kit::Completer<AccessInvitationRevokeResult>> pendingRevokes;
};

struct LifecycleWorld : testing::OrganizationContextTestWorld {
  // The base class is initialized before the member, so it can still use the parameter; the move
  // into the member comes afterwards. The cast gives the override the interface pointer type that
  // the provider holds.
  explicit LifecycleWorld(std::shared_ptr<HeldLifecycleSource> source)
      : OrganizationContextTestWorld({accessInvitationLifecycleSourceProvider.overrideWithValue(
            std::static_pointer_cast<AccessInvitationLifecycleSource>(source))}),
        source(std::move(source)) {
    // Person p1 in org-1 is the state in which the coordinator lets calls through; tests then
    // depart from it in one respect at a time.
    signIn(testing::testProfile("p1"));
    setContext(context(testing::testOrganization("org-1"), "owner"));
  }
  // Returns the same coordinator on each call. The tests depend on that, since the busy flag and
  // the list tickets would otherwise not be shared between two calls.
  std::shared_ptr<AccessInvitationLifecycleCoordinator> coordinator() {
    return container.read(accessInvitationLifecycleCoordinatorProvider);
  }
  std::shared_ptr<HeldLifecycleSource> source;
};

// Built by the real parser, so the result names org-1 as its organization, as a real answer would.
AccessInvitationListResult readyList(const char* id) {
  return parseAccessInvitationListReply(
      Json{{"outcome", "ready"}, {"invitations", Json::array({listedRow(id, "org-1")})}}, org("org-1"));
}

// Two lists overlap and the newer is answered first. The older answer then arrives in good order
// and must still be reported as contextChanged.
TEST(InvitationLifecycleCoordinator, OnlyTheNewestListIsDelivered) {
  LifecycleWorld world(std::make_shared<HeldLifecycleSource>());
  // Empty options name no acting organization, so only the person and the unchanged context are
  // checked.
  auto first = world.coordinator()->list(org("org-1"), person("p1"), {});
  auto second = world.coordinator()->list(org("org-1"), person("p1"), {});
  // Lets both calls reach the source before pendingLists is indexed.
  world.loop.runUntilIdle();
  world.source->pendingLists[1].complete(readyList("b"));
  world.source->pendingLists[0].complete(readyList("a"));
  world.loop.runUntilIdle();
  EXPECT_EQ(first.value().outcome, LifecycleOutcome::contextChanged);
  ASSERT_EQ(second.value().outcome, LifecycleOutcome::ready);
  // The row id tells the two answers apart; the outcome alone would not show whose list was
  // delivered.
  EXPECT_EQ(second.value().invitations.at(0).id, "b");
}

TEST(InvitationLifecycleCoordinator, ListChecksThePersonAndTheActingOrganization) {
  LifecycleWorld world(std::make_shared<HeldLifecycleSource>());
  // p2 is not the signed-in person, so the call is refused whatever the organization.
  auto otherPerson = world.coordinator()->list(org("org-1"), person("p2"), {});
  // Here the person fits, but acting as org-2 contradicts both the active context and the
  // requested org-1.
  auto actingElsewhere =
      world.coordinator()->list(org("org-1"), person("p1"), {.actingOrganizationId = org("org-2")});
  world.loop.runUntilIdle();
  EXPECT_EQ(otherPerson.value().outcome, LifecycleOutcome::contextChanged);
  EXPECT_EQ(actingElsewhere.value().outcome, LifecycleOutcome::contextChanged);
  // Both refusals came before the source was asked, so the next list is entry 0 of pendingLists.
  EXPECT_TRUE(world.source->lists.empty());
  auto moved = world.coordinator()->list(org("org-1"), person("p1"), {.actingOrganizationId = org("org-1")});
  world.loop.runUntilIdle();
  // The check before the call has passed by now; the move happens while the answer is held, so
  // only the check after the wait can catch it.
  world.setContext(
      testing::OrganizationContextTestWorld::context(testing::testOrganization("org-2"), "owner"));
  world.source->pendingLists[0].complete(readyList("a"));
  world.loop.runUntilIdle();
  EXPECT_EQ(moved.value().outcome, LifecycleOutcome::contextChanged);
}

// Follows one withdrawal from the busy check through a change of organization to the question
// whether the list is read again.
TEST(InvitationLifecycleCoordinator, RevokeRunsOnceAndReportsAWithdrawalInAMovedContext) {
  LifecycleWorld world(std::make_shared<HeldLifecycleSource>());
  auto first = world.coordinator()->revoke(invitation("inv-1"), org("org-1"), person("p1"), {});
  // None, not a failure result: the second withdrawal was never started, and inv-2 does not reach
  // the source.
  auto second = world.coordinator()->revoke(invitation("inv-2"), org("org-1"), person("p1"), {});
  world.loop.runUntilIdle();
  EXPECT_EQ(second.value(), std::nullopt);
  world.setContext(
      testing::OrganizationContextTestWorld::context(testing::testOrganization("org-2"), "owner"));
  // The answer names no organization, so the org-1 expected further down can only come from the
  // request.
  world.source->pendingRevokes[0].complete(AccessInvitationRevokeResult{.outcome = LifecycleOutcome::revoked,
                                                                        .invitationId = invitation("inv-1")});
  world.loop.runUntilIdle();
  const AccessInvitationRevokeResult result = *first.value();
  // The outcome hides the success from the message, while revoked still reports it; a caller
  // looking only at the outcome would miss that the invitation is gone.
  EXPECT_EQ(result.outcome, LifecycleOutcome::contextChanged);
  EXPECT_TRUE(result.revoked);
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(result.organizationId, org("org-1"));
  auto& tracker = *world.container.read(activeOrganizationContextSnapshotProvider.notifier());
  // Away from the organization the list is left; back in it the list is read again.
  EXPECT_FALSE(shouldRefreshInvitationListAfterRevoke(tracker.capture(), result.revoked,
                                                      result.organizationId, org("org-1")));
  // Same snapshot, still in org-2: with the acting check off, it is enough that the withdrawal and
  // the list share org-1.
  EXPECT_TRUE(shouldRefreshInvitationListAfterRevoke(tracker.capture(), result.revoked, result.organizationId,
                                                     org("org-1"),
                                                     /*requireActingMatch=*/false));
  // Returning to org-1 makes the strict form true as well. The two checks after it then break one
  // condition each: nothing was revoked, or the list belongs to org-3.
  world.setContext(
      testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
  EXPECT_TRUE(shouldRefreshInvitationListAfterRevoke(tracker.capture(), result.revoked, result.organizationId,
                                                     org("org-1")));
  EXPECT_FALSE(
      shouldRefreshInvitationListAfterRevoke(tracker.capture(), false, result.organizationId, org("org-1")));
  EXPECT_FALSE(
      shouldRefreshInvitationListAfterRevoke(tracker.capture(), true, result.organizationId, org("org-3")));
}

// The context never moves here, so the organization named in the answer is the only thing that can
// cause contextChanged.
TEST(InvitationLifecycleCoordinator, AnswersNamingAnotherOrganizationAreContextChanged) {
  LifecycleWorld world(std::make_shared<HeldLifecycleSource>());
  // The foreign answer comes first on purpose: the org-1 pass uses the same coordinator and would
  // get none for its withdrawal if the first had left it busy.
  for (const char* answered : {"org-2", "org-1"}) {
    SCOPED_TRACE(answered);
    const bool ours = std::string(answered) == "org-1";
    auto listed = world.coordinator()->list(org("org-1"), person("p1"), {});
    world.loop.runUntilIdle();
    AccessInvitationListResult list = readyList("a");
    // Set after parsing, because the parser would already turn a foreign name into a failure. This
    // way the coordinator's own comparison is reached.
    list.organizationId = org(answered);
    // The world lives through both passes and entries pile up, so the call of this pass is the
    // last one, not entry 0.
    world.source->pendingLists.back().complete(list);
    auto revoked = world.coordinator()->revoke(invitation("inv-1"), org("org-1"), person("p1"), {});
    world.loop.runUntilIdle();
    world.source->pendingRevokes.back().complete(
        AccessInvitationRevokeResult{.outcome = LifecycleOutcome::revoked,
                                     .invitationId = invitation("inv-1"),
                                     .organizationId = org(answered)});
    world.loop.runUntilIdle();
    EXPECT_EQ(listed.value().outcome, ours ? LifecycleOutcome::ready : LifecycleOutcome::contextChanged);
    EXPECT_EQ(revoked.value()->outcome, ours ? LifecycleOutcome::revoked : LifecycleOutcome::contextChanged);
    EXPECT_EQ(revoked.value()->applied, ours);
  }
}

// Ids with padding are trimmed; blank, numeric, null and absent ones become none without changing
// how the outcome is read.
TEST(InvitationRevokeReply, BlankOrMissingIdsReadAsNone) {
  struct Case {
    const char* name;
    Json reply;
    std::optional<std::string> invitation;
    std::optional<std::string> organization;
  };
  const Case cases[] = {
      {"padded", Json{{"outcome", "revoked"}, {"invitation_id", " inv-1 "}, {"organization_id", " org-1 "}},
       "inv-1", "org-1"},
      {"blank", Json{{"outcome", "revoked"}, {"invitation_id", "  "}, {"organization_id", ""}}, std::nullopt,
       std::nullopt},
      {"not text", Json{{"outcome", "revoked"}, {"invitation_id", 7}, {"organization_id", nullptr}},
       std::nullopt, std::nullopt},
      {"missing", Json{{"outcome", "invalid"}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AccessInvitationRevokeResult result = parseAccessInvitationRevokeReply(c.reply);
    // Unwrapped to optional text, so that none and a value can be compared with the expected
    // column in one line.
    EXPECT_EQ(result.invitationId ? std::optional<std::string>(result.invitationId->value()) : std::nullopt,
              c.invitation);
    EXPECT_EQ(
        result.organizationId ? std::optional<std::string>(result.organizationId->value()) : std::nullopt,
        c.organization);
  }
  // A blank organization in a withdrawal's answer names no organization, so no list is read again for it.
  testing::OrganizationContextTestWorld world;
  auto& tracker = *world.container.read(activeOrganizationContextSnapshotProvider.notifier());
  // Index 1 is the blank case, so keep its place when adding cases. The parsed reply is used
  // directly: after the coordinator, the requested organization would stand in for the blank one.
  const AccessInvitationRevokeResult blank = parseAccessInvitationRevokeReply(cases[1].reply);
  // With revoked true and the acting check off, only the absent organization is left to make this
  // false.
  EXPECT_FALSE(shouldRefreshInvitationListAfterRevoke(tracker.capture(), true, blank.organizationId,
                                                      org("org-1"), /*requireActingMatch=*/false));
}

// Each outcome is checked in one language per column: Polish and German for the withdrawal,
// English for the list.
TEST(InvitationLifecycleTexts, WithdrawalAndListTextsInEachLanguage) {
  struct Case {
    LifecycleOutcome outcome;
    const char* revokePl;
    const char* revokeDe;
    const char* listEn;
  };
  // invalid, revoked and alreadyAccepted have their own withdrawal texts but share the general
  // list text with failure; needsLogin and forbidden keep a text of their own in both.
  const Case cases[] = {
      {LifecycleOutcome::invalid, "Nie można cofnąć tego zaproszenia.",
       "Diese Einladung kann nicht zurückgezogen werden.",
       "Could not load invitations. Check your connection and try again."},
      {LifecycleOutcome::revoked, "Zaproszenie zostało anulowane.", "Die Einladung wurde zurückgezogen.",
       "Could not load invitations. Check your connection and try again."},
      {LifecycleOutcome::alreadyAccepted, "To zaproszenie zostało już wykorzystane.",
       "Diese Einladung wurde bereits verwendet.",
       "Could not load invitations. Check your connection and try again."},
      {LifecycleOutcome::needsLogin, "Wymagane jest zalogowanie.", "Anmeldung ist erforderlich.",
       "You need to sign in."},
      {LifecycleOutcome::forbidden, "Brak uprawnień do tego zaproszenia.",
       "Keine Berechtigung für diese Einladung.", "You do not have permission for this invitation."},
      {LifecycleOutcome::failure,
       "Nie udało się anulować zaproszenia. Sprawdź połączenie i spróbuj ponownie.",
       "Die Einladung konnte nicht zurückgezogen werden. Prüfen Sie die Verbindung und versuchen Sie es "
       "erneut.",
       "Could not load invitations. Check your connection and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // Only the outcome is set, which is all the message looks at.
    const AccessInvitationRevokeResult result{.outcome = c.outcome};
    EXPECT_EQ(invitationRevokeMessage(InvitationStrings::forLanguage("pl"), result), c.revokePl);
    EXPECT_EQ(invitationRevokeMessage(InvitationStrings::forLanguage("de"), result), c.revokeDe);
    EXPECT_EQ(invitationListMessage(InvitationStrings::forLanguage("en"), c.outcome), c.listEn);
  }
}

// Runs the real source against a scripted backend, to check what is sent and how an error comes
// back.
TEST(InvitationLifecycleSource, SendsTheTrimmedIdAndErrorsAreFailures) {
  testing::TestWorld world;
  world.signIn(testing::testProfile("p1"));
  SupabaseAccessInvitationLifecycleSource source(world.client);
  world.backend->onRpc(
      "revoke_access_invitation_for_current_identity", [](const Json& params, const auto&) -> Json {
        // Any id but the trimmed "inv-1" is answered with an error, so the first call succeeds
        // only if the padding is gone, and inv-2 exercises the error path.
        if (params["invitation_id_input"] != Json("inv-1"))
          throw kit::backend::BackendError(400, "22023", "bad id");
        return Json{{"outcome", "revoked"}, {"invitation_id", "inv-1"}, {"role_key", " member "}};
      });
  auto revoked = source.revoke(invitation("  inv-1 "));
  auto refused = source.revoke(invitation("inv-2"));
  world.loop.runUntilIdle();
  EXPECT_EQ(revoked.value().outcome, LifecycleOutcome::revoked);
  EXPECT_EQ(revoked.value().roleKey, "member");
  // The thrown BackendError has become an ordinary result; the future can be read like any other.
  EXPECT_EQ(refused.value().outcome, LifecycleOutcome::failure);
}

}  // namespace
}  // namespace talvaris
