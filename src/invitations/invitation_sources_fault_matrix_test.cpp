// The invitation calls under the store fault matrix: creating (a refusal is an outcome, a lost connection
// passes on), listing and revoking (every failure is the outcome failure; another organization's list is
// one), activating with its session exchange (never a failure, never a session of another person), and
// what the invite dialog offers (any failure of its three reads fails it).
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/organization_invite_configuration.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;
using testing::StoreFault;

// Drives the invitation calls against a fake backend, disturbs one request at a time and compares
// what each call answers with an expected text. A row names the request by method and path, gives
// a reply that belongs to someone else, and holds the call to run as a lambda. The small helpers
// turn a result into that text, and outcomes they do not spell out become "another outcome", so an
// unexpected one cannot match. Each test builds its own world, and its sources share that world's
// client, so replies set on the fake must be in place before the matrix runs.
std::string createdAs(const AccessInvitationCreateResult& result) {
  switch (result.outcome) {
    case AccessInvitationCreateOutcome::created:
      return "created " + (result.organizationId ? result.organizationId->value() : std::string());
    case AccessInvitationCreateOutcome::failure:
      return "failure";
    default:
      return "another outcome";
  }
}

// Listing and revoking report through the same outcome type, so one helper serves both. The words
// stay distinct: a list that came back as revoked would read "revoked" and miss the expected
// "failure".
std::string lifecycleAs(AccessInvitationLifecycleOutcome outcome) {
  switch (outcome) {
    case AccessInvitationLifecycleOutcome::ready:
      return "ready";
    case AccessInvitationLifecycleOutcome::revoked:
      return "revoked";
    case AccessInvitationLifecycleOutcome::failure:
      return "failure";
    default:
      return "another outcome";
  }
}

TEST(InvitationCalls, CreateListAndRevokeRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  SupabaseAccessInvitationCreateSource creator(world.client);
  SupabaseAccessInvitationLifecycleSource lifecycle(world.client);
  // The request names org-1 while the foreign reply to the create call names org-2, so the text
  // "created org-2" can only come from the reply and not from an echo of the request.
  const AccessInvitationCreateRequest request{.type = AccessInvitationType::serviceCompanyOwner,
                                              .email = "nowa@example.com",
                                              .serviceCompanyId = OrganizationId::require("org-1"),
                                              .proposedMembershipRole = MembershipRole::member,
                                              .proposedRelationship = std::string("employee")};
  // everyFault gives one expectation to the whole set and withOutcomes replaces it for the faults
  // it lists. For creating, the base is "failure"; the timeout then passes its error on, and the
  // foreign reply counts as a creation in org-2.
  testing::runStoreFaultMatrix(
      world,
      {
          // The function's refusals are read as replies without an outcome; only a lost connection
          // reaches the coordinator. The reply's organization is shown as it came.
          {{.name = "create",
            .method = "POST",
            .path = "/functions/v1/create-access-invitation",
            .foreignReply =
                Json{{"outcome", "created"}, {"organizationId", "org-2"}, {"invitationId", "i-9"}},
            .call = [&] { return testing::answered(creator.create(request), createdAs); }},
           testing::withOutcomes(
               testing::everyFault(FaultOutcome::answers("failure")),
               {{StoreFault::timeout, FaultOutcome::passesUnchanged()},
                {StoreFault::otherOrganizationRow, FaultOutcome::answers("created org-2")}})},
          {{.name = "list",
            .method = "POST",
            .path = "/rest/v1/rpc/list_access_invitations_for_current_identity",
            .foreignReply =
                Json{{"outcome", "ready"}, {"organization_id", "org-2"}, {"invitations", Json::array()}},
            .call =
                [&] {
                  // The foreign list is well formed, with the outcome ready and an empty array,
                  // and differs from a good answer only by naming org-2 where org-1 was asked for.
                  // That alone has to turn it into a failure.
                  return testing::answered(
                      lifecycle.list(OrganizationId::require("org-1")),
                      [](const AccessInvitationListResult& r) { return lifecycleAs(r.outcome); });
                }},
           testing::everyFault(FaultOutcome::answers("failure"))},
          // The coordinator, not the source, holds a revocation to the organization it was asked in.
          {{.name = "revoke",
            .method = "POST",
            .path = "/rest/v1/rpc/revoke_access_invitation_for_current_identity",
            .foreignReply =
                Json{{"outcome", "revoked"}, {"invitation_id", "i-1"}, {"organization_id", "org-2"}},
            .call =
                [&] {
                  // A revocation is asked for by invitation id alone, so the source has no
                  // organization to compare with the reply's org-2 and answers "revoked".
                  return testing::answered(
                      lifecycle.revoke(InvitationId::require("i-1")),
                      [](const AccessInvitationRevokeResult& r) { return lifecycleAs(r.outcome); });
                }},
           testing::withOutcomes(testing::everyFault(FaultOutcome::answers("failure")),
                                 {{StoreFault::otherOrganizationRow, FaultOutcome::answers("revoked")}})},
      });
}

// Joins three facts into one text: the outcome, a refresh token left in the result, and a session
// open on the client. An expected "failure" therefore also demands that neither of the other two
// is present; a failure that still signed somebody in would read "failure signed in" and not
// match.
std::string activationAs(const AccessInvitationActivationResult& result, const kit::backend::Client& client) {
  std::string text;
  switch (result.outcome) {
    case AccessInvitationActivationOutcome::activated:
      text = "activated";
      break;
    case AccessInvitationActivationOutcome::acceptedNeedsLogin:
      text = "accepted, needs login";
      break;
    case AccessInvitationActivationOutcome::failure:
      text = "failure";
      break;
    default:
      text = "another outcome";
  }
  if (result.refreshToken) text += " with a refresh token";
  // The session is read from the client and not from the result, because a session installed by
  // mistake would not have to show in the result.
  if (client.auth().currentSession()) text += " signed in";
  return text;
}

// The function opens a session of the invited person; the exchange turns its refresh token into the
// session the page installs.
TEST(InvitationCalls, ActivationAndItsSessionExchangeRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  // Both people exist in the fake, so a session of either is a genuine one. The first is the
  // person the function signs in, the second owns the session used as the foreign reply to the
  // exchange.
  const std::string invited = world.fake->addUser("nowa@example.com", "pass-word-1");
  const std::string other = world.fake->addUser("inna@example.com", "pass-word-2");
  // The session is opened inside the handler, so each activation that reaches it gets the refresh
  // token of a newly opened session instead of sharing one token between the runs.
  world.fake->onFunction("activate-access-invitation", [&](const kit::http::Request&, const auto&) {
    const Json session = world.fake->openSession(invited);
    // Only the refresh token is handed over, not the whole session. A signed-in client therefore
    // needs the second request, to the token path, which is what the second row disturbs.
    return kit::backend::testing::FakeBackend::jsonResponse(
        200, Json{{"outcome", "activated"},
                  {"invitationId", "inv-1"},
                  {"recipientEmail", "nowa@example.com"},
                  {"session", Json{{"refresh_token", session["refresh_token"]}}}});
  });
  // The last argument hands out the world's own fake as the HTTP client, so requests the
  // repository sends through it land in the fake too and stay within reach of the matrix.
  AccessInvitationRepository repository(
      world.client, [] { return 0; },
      [&] { return std::static_pointer_cast<kit::http::Client>(world.fake); });
  const AccessInvitationActivationRequest request{.code = std::string("K7Q2M9X4W1ZP"),
                                                  .email = std::string("nowa@example.com"),
                                                  .firstName = "Nowa",
                                                  .lastName = "Osoba",
                                                  .password = "pass-word-1"};
  // One activation makes both requests, so both rows run this same lambda and only their paths
  // decide which step is disturbed.
  const auto activation = [&] {
    return testing::answered(
        repository.activate(request),
        [&world](const AccessInvitationActivationResult& r) { return activationAs(r, *world.client); });
  };
  // The two base expectations differ because of how far the activation got. When the function
  // itself fails, nothing was accepted and the answer is "failure". When the exchange fails, the
  // function has already answered activated, so the person is told to sign in. The expected texts
  // have no "signed in" at the end, which is how a session of the other person would be noticed.
  testing::runStoreFaultMatrix(
      world,
      {
          // An accepted reply whose refresh token the exchange does not know: accepted, no session.
          {{.name = "activate",
            .method = "POST",
            .path = "/functions/v1/activate-access-invitation",
            .foreignReply = Json{{"outcome", "activated"}, {"session", Json{{"refresh_token", "r-unknown"}}}},
            .call = activation},
           testing::withOutcomes(
               testing::everyFault(FaultOutcome::answers("failure")),
               {{StoreFault::otherOrganizationRow, FaultOutcome::answers("accepted, needs login")}})},
          // Another person's session is never installed.
          {{.name = "session exchange",
            .method = "POST",
            .path = "/auth/v1/token",
            .foreignReply = world.fake->openSession(other),
            .call = activation},
           testing::everyFault(FaultOutcome::answers("accepted, needs login"))},
      });
}

// The module keys and the customers carry no organization: the customers are filtered by it.
TEST(InvitationCalls, TheInviteDialogsReadsRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  // All three reads get a good reply first. With one of them disturbed the other two still
  // succeed, so a failing fetch points to the read named in the row.
  world.fake->onRpc("get_my_configured_module_keys_for_organization",
                    [](const Json&, const auto&) { return Json::array({"devices"}); });
  world.fake->onRpc("get_my_enabled_module_keys_for_organization",
                    [](const Json&, const auto&) { return Json::array({"devices"}); });
  world.fake->setTable("customers", Json::array());
  SupabaseOrganizationInviteConfigurationSource source(world.client);
  // The fetched configuration is thrown away: these rows compare whether the fetch succeeds or
  // fails, not what it holds.
  auto fetch = [&] { return testing::discard(source.fetch(OrganizationId::require("org-1"))); };
  // The reads share one set of expectations because fetch has no fallback for any of them and an
  // error passes to the caller. The foreign replies are well formed and name no organization, so a
  // fetch that receives one succeeds.
  const auto faults = testing::passThroughFaults(FaultOutcome::succeeds());
  testing::runStoreFaultMatrix(
      world, {
                 {{.name = "configured module keys",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_my_configured_module_keys_for_organization",
                   .foreignReply = Json::array({"devices"}),
                   .call = fetch},
                  faults},
                 {{.name = "enabled module keys",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_my_enabled_module_keys_for_organization",
                   .foreignReply = Json::array({"devices"}),
                   .call = fetch},
                  faults},
                 {{.name = "customers",
                   .method = "GET",
                   .path = "/rest/v1/customers",
                   .foreignReply = Json::array({Json{{"id", "c-9"}, {"name", "Klient"}, {"email", nullptr}}}),
                   .call = fetch},
                  faults},
             });
}

}  // namespace
}  // namespace talvaris
