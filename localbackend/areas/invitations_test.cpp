// The stand-in's invitations through the application's own sources, signed in on the wire: creation with
// a failed mail and its resend, the list and withdrawal, preview and acceptance by an existing account,
// and activation of a new account by one-time code with the session installed.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/modules/invitations/ui/invitation_acceptance_coordinator.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Each test builds its own world, so an invitation created, withdrawn or accepted in one test
// never shows up in another. The constructor installs the local areas on the backend before a test
// can make its first call.
struct InvitationsWorld : talvaris::testing::OrganizationContextTestWorld {
  InvitationsWorld() { installLocalAreas(*backend, {"accounts", "devices", "invitations"}); }
  // Signing in again on the same client changes who is asking. A source built earlier on that
  // client then speaks for the new person, which the tests below use to put one question to two
  // accounts in turn.
  void signInAs(const char* email, const char* password) {
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
  // A source call returns a future that is read only after the loop has been run to idle. Refusals
  // such as forbidden or invalid arrive as ordinary values, so the expectation here is about the
  // call completing and not about it being granted.
  template <class T>
  T await(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue());
    return future.value();
  }
};

// The invitation type is serviceCompanyOwner even though the proposed role is member: type and
// role are separate fields, and the role tells a member invitation from an owner one. The wire
// bodies built in the last test pair them the same way.
AccessInvitationCreateRequest memberInvitation(std::string email, InvitationDeliveryMethod method) {
  return {.type = AccessInvitationType::serviceCompanyOwner,
          .email = std::move(email),
          .serviceCompanyId = OrganizationId::require(demo::kOrganizationId),
          .proposedMembershipRole = MembershipRole::member,
          .deliveryMethod = method,
          .proposedRelationship = std::string("collaborator"),
          .proposedCapabilityKeys = {"devices.view"}};
}

TEST(InvitationsArea, CreatesWithAFailedMailAndResendsWithoutASecondInvitation) {
  InvitationsWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseAccessInvitationCreateSource source(world.client);
  // Kept in a variable because the resend must be the same request: the second call differs only
  // by copyWith(true).
  AccessInvitationCreateRequest request =
      memberInvitation("undeliverable.person@demo.talvaris.test", InvitationDeliveryMethod::email);
  const AccessInvitationCreateResult created = world.await(source.create(request));
  EXPECT_EQ(created.outcome, AccessInvitationCreateOutcome::created);
  // Creation and delivery are reported apart. The invitation exists although its mail failed, and
  // that combination is what canRetryDelivery answers true for.
  EXPECT_EQ(created.deliveryState, AccessInvitationDeliveryState::failed);
  EXPECT_TRUE(created.canRetryDelivery());
  EXPECT_EQ(created.recipientKind, AccessInvitationRecipientKind::newAccount);
  const AccessInvitationCreateResult resent = world.await(source.create(request.copyWith(true)));
  EXPECT_EQ(resent.outcome, AccessInvitationCreateOutcome::retryDelivery);
  // The equal id is the proof that the resend reused the stored invitation; the retryDelivery
  // outcome alone would not show it.
  EXPECT_EQ(resent.invitationId, created.invitationId);
  // A different address keeps this case apart from the invitation already open for the first one.
  const AccessInvitationCreateResult manual = world.await(
      source.create(memberInvitation("reczny@demo.talvaris.test", InvitationDeliveryMethod::manualCode)));
  EXPECT_EQ(manual.outcome, AccessInvitationCreateOutcome::created);
  // Asserted and not merely expected, because the next lines dereference the optional code.
  ASSERT_TRUE(manual.activationCode);
  // Twelve characters are three groups of four without separators. A code in the printed form
  // k7q2-m9x4-w1zp has 14 characters with its two hyphens and 12 without them.
  EXPECT_EQ(manual.activationCode->reveal().size(), 12u);
  EXPECT_TRUE(manual.decision().showsActivationCode(InvitationDeliveryMethod::manualCode));
  // Someone who already belongs gets no new invitation; the result points to managing their
  // capabilities instead.
  const AccessInvitationCreateResult member = world.await(
      source.create(memberInvitation("member@demo.talvaris.test", InvitationDeliveryMethod::email)));
  EXPECT_EQ(member.outcome, AccessInvitationCreateOutcome::alreadyMember);
  EXPECT_TRUE(member.manageCapabilities);
}

TEST(InvitationsArea, OnlyTheOwnerInvitesAndWithdraws) {
  InvitationsWorld world;
  world.signInAs("member@demo.talvaris.test", "demo-member-1");
  SupabaseAccessInvitationCreateSource create(world.client);
  // The request has the shape the owner may send, so the refusal rests on who is asking. On the
  // wire it is an http 403, which the source turns into the forbidden outcome.
  EXPECT_EQ(
      world.await(create.create(memberInvitation("x@demo.talvaris.test", InvitationDeliveryMethod::email)))
          .outcome,
      AccessInvitationCreateOutcome::forbidden);
  SupabaseAccessInvitationLifecycleSource lifecycle(world.client);
  // The owner withdraws this very invitation successfully in the next test, so it is the caller's
  // role and not the invitation's state that gives forbidden.
  EXPECT_EQ(world.await(lifecycle.revoke(InvitationId::require(demo::kInvitationPortalId))).outcome,
            AccessInvitationLifecycleOutcome::forbidden);
}

TEST(InvitationsArea, ListsAndWithdrawsTheOrganizationsInvitations) {
  InvitationsWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseAccessInvitationLifecycleSource source(world.client);
  const AccessInvitationListResult list =
      world.await(source.list(OrganizationId::require(demo::kOrganizationId)));
  ASSERT_EQ(list.outcome, AccessInvitationLifecycleOutcome::ready);
  // The number depends on the demo data. Adding a seeded invitation to this organization also
  // moves the 5 at the end of the operator test, which is these 4 plus one created there.
  EXPECT_EQ(list.invitations.size(), 4u);  // the second organization's invitation is not among them
  const AccessInvitationRevokeResult revoked =
      world.await(source.revoke(InvitationId::require(demo::kInvitationPortalId)));
  EXPECT_EQ(revoked.outcome, AccessInvitationLifecycleOutcome::revoked);
  // The second withdrawal depends on the first having changed the stored status. Repeating it is
  // answered with an outcome of its own and not as a failure.
  EXPECT_EQ(world.await(source.revoke(InvitationId::require(demo::kInvitationPortalId))).outcome,
            AccessInvitationLifecycleOutcome::alreadyRevoked);
  // An invitation that has run out cannot be withdrawn any more, and the answer names its expiry.
  EXPECT_EQ(world.await(source.revoke(InvitationId::require(demo::kInvitationExpiredId))).outcome,
            AccessInvitationLifecycleOutcome::expired);
}

// The operator belongs to no demo organization: they invite its owner and follow only owner invitations.
TEST(InvitationsArea, TheOperatorInvitesAnOwnerAndFollowsOnlyOwnerInvitations) {
  InvitationsWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  SupabaseAccessInvitationCreateSource create(world.client);
  // The owner role is what lets this through: in the call table of the last test the operator gets
  // http 403 when proposing a member for the same organization.
  const AccessInvitationCreateResult created =
      world.await(create.create({.type = AccessInvitationType::serviceCompanyOwner,
                                 .email = "nowy.wlasciciel@demo.talvaris.test",
                                 .serviceCompanyId = OrganizationId::require(demo::kOrganizationId),
                                 .proposedMembershipRole = MembershipRole::owner}));
  ASSERT_EQ(created.outcome, AccessInvitationCreateOutcome::created);
  SupabaseAccessInvitationLifecycleSource lifecycle(world.client);
  const AccessInvitationListResult list =
      world.await(lifecycle.list(OrganizationId::require(demo::kOrganizationId)));
  ASSERT_EQ(list.outcome, AccessInvitationLifecycleOutcome::ready);
  // Asserted before the list is indexed. The single entry is the invitation created above; the
  // four seeded ones of this organization are filtered out for the operator.
  ASSERT_EQ(list.invitations.size(), 1u);  // the organization's member and portal invitations stay hidden
  EXPECT_EQ(list.invitations[0].id, created.invitationId);
  EXPECT_EQ(list.invitations[0].proposedMembershipRole, MembershipRole::owner);
  // The id is optional in the result and is dereferenced just below.
  ASSERT_TRUE(created.invitationId);
  EXPECT_EQ(world.await(lifecycle.revoke(*created.invitationId)).outcome,
            AccessInvitationLifecycleOutcome::revoked);
  // The owner of the organization sees it among all of its invitations.
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  // Withdrawing keeps the row: the owner counts 4 seeded invitations plus the operator's withdrawn
  // one, 5 in all. The lifecycle source was built under the operator and now answers for the owner
  // through the shared client.
  EXPECT_EQ(world.await(lifecycle.list(OrganizationId::require(demo::kOrganizationId))).invitations.size(),
            5u);
}

// The steps form one sequence on one token: refused to another account, previewed, accepted, then
// asked about again by both accounts. Acceptance changes the stored invitation, so the order
// cannot be shuffled.
TEST(InvitationsArea, AnExistingAccountPreviewsAndAcceptsItsInvitation) {
  InvitationsWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  invitations::SupabaseAccessInvitationAcceptanceSource source(world.client);
  // The token is genuine but addressed to somebody else. Asking with the wrong account uses
  // nothing up, since the recipient's preview afterwards is still ready.
  EXPECT_EQ(world.await(source.preview(demo::kInvitationExistingMemberToken)).outcome,
            AccessInvitationAcceptanceOutcome::wrongAccount);
  world.signInAs("member@demo.talvaris.test", "demo-member-1");
  const AccessInvitationAcceptancePreview preview =
      world.await(source.preview(demo::kInvitationExistingMemberToken));
  EXPECT_EQ(preview.outcome, AccessInvitationAcceptanceOutcome::ready);
  // The invitation has to come from the second organization: this account is already a member of
  // the first, where an invitation would end as alreadyMember.
  EXPECT_EQ(preview.organizationId, demo::kSecondOrganizationId);
  EXPECT_TRUE(preview.canAccept());
  EXPECT_EQ(world.await(source.accept(demo::kInvitationExistingMemberToken)).outcome,
            AccessInvitationAcceptanceOutcome::accepted);
  // Used up: its recipient hears that they belong, anyone else that it was accepted.
  EXPECT_EQ(world.await(source.preview(demo::kInvitationExistingMemberToken)).outcome,
            AccessInvitationAcceptanceOutcome::alreadyMember);
  // A token that matches no invitation is answered invalid, apart from the answers for a known
  // token that is used up or meant for another account.
  EXPECT_EQ(world.await(source.preview("not-a-token")).outcome, AccessInvitationAcceptanceOutcome::invalid);
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  // Before acceptance the same account heard wrongAccount. For someone other than the recipient,
  // the used-up state now takes precedence over the mismatch of accounts.
  EXPECT_EQ(world.await(source.preview(demo::kInvitationExistingMemberToken)).outcome,
            AccessInvitationAcceptanceOutcome::alreadyAccepted);
}

TEST(InvitationsArea, ANewPersonActivatesByCodeAndIsSignedIn) {
  InvitationsWorld world;
  // Nobody is signed in here. The last argument supplies the HTTP client and hands out the world's
  // fake backend, so these requests stay in the process. The lambda holds the world by reference,
  // so the repository must not outlive it; being declared later, it is destroyed first.
  AccessInvitationRepository repository(
      world.client, [] { return 0; },
      [&world] { return std::static_pointer_cast<kit::http::Client>(world.backend); });
  // A preview needs only the code and its address; the names and the password are filled in for
  // the real activation further down.
  AccessInvitationActivationRequest request{.code = std::string(demo::kInvitationNewMemberCode),
                                            .email = std::string(demo::kInvitationNewMemberEmail),
                                            .previewOnly = true};
  const AccessInvitationActivationResult preview = world.await(repository.activate(request));
  EXPECT_EQ(preview.outcome, AccessInvitationActivationOutcome::ready);
  EXPECT_EQ(preview.organizationName, "Serwis Maszyn Nowak");
  request.previewOnly = false;
  // A code counts only together with the address it was issued for. The refused attempt does not
  // consume it, as the activation with the right address still succeeds afterwards.
  request.email = std::string("someone@demo.talvaris.test");
  EXPECT_EQ(world.await(repository.activate(request)).outcome, AccessInvitationActivationOutcome::invalid);
  request.email = std::string(demo::kInvitationNewMemberEmail);
  request.firstName = "Nowa";
  request.lastName = "Osoba";
  // Twelve characters are enough, while the seven of krotkie are refused as too short in the call
  // table of the last test.
  request.password = "nowe-haslo-1";
  const AccessInvitationActivationResult activated = world.await(repository.activate(request));
  EXPECT_EQ(activated.outcome, AccessInvitationActivationOutcome::activated);
  // The session is installed in the client's auth, as the next lines check, so the result leaves
  // no refresh token for the caller to handle.
  EXPECT_EQ(activated.refreshToken, std::nullopt);
  ASSERT_TRUE(world.client->auth().currentSession());
  EXPECT_EQ(world.client->auth().currentSession()->user.email, demo::kInvitationNewMemberEmail);
  // The same code does not activate twice.
  EXPECT_EQ(world.await(repository.activate(request)).outcome, AccessInvitationActivationOutcome::invalid);
}

TEST(InvitationsArea, TheCallsRefuseWhomTheyMust) {
  // The invitation type is derived from the role: customer gives customer_portal, every other role
  // service_company_owner. So the unknown role boss travels with a valid type, and its http 400 is
  // about the role. The role is wrapped in a std::string because comparing two char pointers would
  // compare addresses and not text.
  auto invite = [](const char* email, const char* role, const char* relationship, const char* customer) {
    return kit::Json{
        {"serviceCompanyId", demo::kOrganizationId},
        {"email", email},
        {"invitationType", std::string(role) == "customer" ? "customer_portal" : "service_company_owner"},
        {"proposedMembershipRole", role},
        {"proposedRelationship", relationship},
        {"customerId", customer},
        {"proposedCapabilityKeys", kit::Json::array()}};
  };
  // A token identifies the invitation by itself, so this body has no address. The row that
  // activates by code builds its own body, because a code needs the e-mail beside it.
  auto activate = [](const char* token, const char* password) {
    return kit::Json{{"token", token}, {"firstName", "Nowa"}, {"lastName", "Osoba"}, {"password", password}};
  };
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  auto invitation = [](const char* id) { return kit::Json{{"invitation_id_input", id}}; };
  auto token = [](const char* material) { return kit::Json{{"invitation_token_input", material}}; };
  // The two hyphenated names answer with http statuses, and their rows carry true after the
  // expected answer. The names with underscores answer with an outcome, or with PGRST301 when
  // nobody is signed in, and their rows leave that flag out.
  const char* kCreate = "create-access-invitation";
  const char* kActivate = "activate-access-invitation";
  const char* kRevoke = "revoke_access_invitation_for_current_identity";
  const char* kPreview = "preview_access_invitation_for_current_identity";
  // Each row gives a label, the caller, the call, its body and the expected answer, where none
  // means no error. Rows must not see each other's changes: one withdraws the new member's
  // invitation and a later one still activates it, which would otherwise end in http 410.
  expectCalls({
      {"creating: anonymous", "anonymous", kCreate, invite("a@b.pl", "member", "employee", ""), "http 401",
       true},
      {"creating: a body that is no object", "owner", kCreate, kit::Json::array(), "http 400", true},
      {"creating: a member", "member", kCreate, invite("a@b.pl", "member", "employee", ""), "http 403", true},
      {"creating: no address", "owner", kCreate, invite("nobody", "member", "employee", ""), "http 400",
       true},
      {"creating: an unknown role", "owner", kCreate, invite("a@b.pl", "boss", "employee", ""), "http 400",
       true},
      {"creating: a member as a customer", "owner", kCreate, invite("a@b.pl", "member", "customer", ""),
       "http 400", true},
      {"creating: a portal user of no customer", "owner", kCreate,
       invite("a@b.pl", "customer", "customer", "c7a1e3f5-2b4d-4f6a-8c0e-00000000dead"), "http 400", true},
      {"creating: a portal user", "owner", kCreate,
       invite("a@b.pl", "customer", "customer", demo::kPortalCustomerId), "none", true},
      {"creating: a member", "owner", kCreate, invite("a@b.pl", "member", "employee", ""), "none", true},
      {"creating: an owner by the owner", "owner", kCreate, invite("a@b.pl", "owner", "", ""), "http 403",
       true},
      {"creating: a member by the operator", "operator", kCreate, invite("a@b.pl", "member", "employee", ""),
       "http 403", true},
      {"creating: an owner by the operator", "operator", kCreate, invite("a@b.pl", "owner", "", ""), "none",
       true},
      {"creating: an owner of no organization", "operator", kCreate,
       kit::Json{{"serviceCompanyId", "5b1f0c2a-7d3e-4a61-9c8b-00000000dead"},
                 {"email", "a@b.pl"},
                 {"invitationType", "service_company_owner"},
                 {"proposedMembershipRole", "owner"}},
       "http 403", true},
      {"the list: anonymous", "anonymous", "list_access_invitations_for_current_identity", organization,
       "PGRST301"},
      {"the list: a portal member", "portal", "list_access_invitations_for_current_identity", organization,
       "outcome forbidden"},
      {"the list: a member", "member", "list_access_invitations_for_current_identity", organization,
       "outcome ready"},
      {"the list: the operator", "operator", "list_access_invitations_for_current_identity", organization,
       "outcome ready"},
      {"withdrawing: anonymous", "anonymous", kRevoke, invitation(demo::kInvitationNewMemberId), "PGRST301"},
      {"withdrawing: an unknown invitation", "owner", kRevoke,
       invitation("1a7e9c3b-5d2f-4e8a-9b6c-00000000dead"), "outcome invalid"},
      {"withdrawing: a member", "member", kRevoke, invitation(demo::kInvitationNewMemberId),
       "outcome forbidden"},
      {"withdrawing: a member's by the operator", "operator", kRevoke,
       invitation(demo::kInvitationNewMemberId), "outcome forbidden"},
      {"withdrawing: a withdrawn one", "owner", kRevoke, invitation(demo::kInvitationRevokedId),
       "outcome already_revoked"},
      {"withdrawing: an expired one", "owner", kRevoke, invitation(demo::kInvitationExpiredId),
       "outcome expired"},
      {"withdrawing", "owner", kRevoke, invitation(demo::kInvitationNewMemberId), "outcome revoked"},
      {"preview: anonymous", "anonymous", kPreview, token(demo::kInvitationExistingMemberToken), "PGRST301"},
      {"preview: an unknown token", "member", kPreview, token("demo-invitation-unknown"), "outcome invalid"},
      {"preview: another account's", "owner", kPreview, token(demo::kInvitationExistingMemberToken),
       "outcome wrong_account"},
      {"preview: the recipient's", "member", kPreview, token(demo::kInvitationExistingMemberToken),
       "outcome ready"},
      {"accepting: another account's", "owner", "accept_access_invitation_for_current_identity",
       token(demo::kInvitationExistingMemberToken), "outcome wrong_account"},
      {"activating: a body that is no object", "anonymous", kActivate, kit::Json::array(), "http 400", true},
      {"activating: a body that is no JSON",
       "anonymous",
       kActivate,
       kit::Json(),
       "http 400",
       true,
       {},
       "token=demo"},
      {"activating: an unknown token", "anonymous", kActivate,
       activate("demo-invitation-unknown", "dobre-haslo-1"), "http 400", true},
      {"activating: a code with another address", "anonymous", kActivate,
       kit::Json{{"code", demo::kInvitationNewMemberCode},
                 {"email", "inny@demo.talvaris.test"},
                 {"firstName", "Nowa"},
                 {"lastName", "Osoba"},
                 {"password", "dobre-haslo-1"}},
       "http 400", true},
      {"activating: for an existing account", "anonymous", kActivate,
       activate(demo::kInvitationExistingMemberToken, "dobre-haslo-1"), "http 409", true},
      {"activating: a short password", "anonymous", kActivate,
       activate(demo::kInvitationNewMemberToken, "krotkie"), "http 400", true},
      {"activating", "anonymous", kActivate, activate(demo::kInvitationNewMemberToken, "dobre-haslo-1"),
       "none", true},
  });
  // Once withdrawn, or accepted, the link answers so.
  auto withStatus = [](const char* status) {
    // The returned function rewrites the status column of the new member's row alone; the token
    // stays the same, so a changed answer comes from the status. It captures a bare pointer, so
    // callers must pass text that lives on, such as the literals below.
    return [status](kit::backend::testing::FakeBackend& backend) {
      updateRows(
          backend, "access_invitations",
          [](const kit::Json& row) { return textOf(row, "id") == demo::kInvitationNewMemberId; },
          [status](kit::Json row) { return withColumn(std::move(row), "status", kit::Json(status)); });
    };
  };
  // Activation answers http 410, and the preview says revoked even to a member the invitation was
  // not addressed to, so a withdrawn status is reported ahead of the account mismatch.
  expectCalls({{"activating a withdrawn invitation", "anonymous", kActivate,
                activate(demo::kInvitationNewMemberToken, "dobre-haslo-1"), "http 410", true},
               {"previewing a withdrawn invitation", "member", kPreview,
                token(demo::kInvitationNewMemberToken), "outcome revoked"}},
              withStatus("revoked"));
  // An accepted invitation gets http 400, the same as an unknown token, and not the 410 of a
  // withdrawn one.
  expectCalls({{"activating an accepted invitation", "anonymous", kActivate,
                activate(demo::kInvitationNewMemberToken, "dobre-haslo-1"), "http 400", true}},
              withStatus("accepted"));
}

}  // namespace
}  // namespace talvaris::localbackend
