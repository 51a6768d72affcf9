// Activating an invitation: the body, the refresh-token exchange and session install bound to the attempt,
// and the outcomes that come back when the attempt went stale.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/json/document.h"
#include "src/core/backend_client_provider.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::Json;
using ActivationOutcome = AccessInvitationActivationOutcome;

// Checks the activation request body, the exchange address and the whole activation run against a
// fake backend. ActivationWorld plays both the edge function and the auth endpoint, and its answer
// and status fields steer what the function replies. Tests build a repository on that world, start
// an attempt, run the event loop until idle and then look at the outcome, the recorded bodies and
// the client's session. The attempt tests share the point that a session appears in the client
// after a complete, still current activation and not otherwise.
TEST(InvitationActivationBody, SendsOnlyWhatIsGivenTrimmedButThePassword) {
  struct Case {
    const char* name;
    AccessInvitationActivationRequest request;
    const char* body;
  };
  // Expected bodies are compared as compact text, so the order of the keys counts as well as their
  // values; reordering the set calls in the body builder breaks these cases.
  const Case cases[] = {
      {"link",
       {.firstName = " Ala ", .lastName = "Nowak", .password = " secret 1 ", .token = std::string(" tok-1 ")},
       R"({"token":"tok-1","firstName":"Ala","lastName":"Nowak","password":" secret 1 "})"},
      {"code preview with company",
       {.code = std::string(" K7Q2M9X4W1ZP "),
        .email = std::string(" a@b.pl "),
        .organizationName = std::string(" Firma "),
        .previewOnly = true},
       R"({"code":"K7Q2M9X4W1ZP","email":"a@b.pl","firstName":"","lastName":"","password":"","previewOnly":true,)"
       R"("customerName":"Firma","companyName":"Firma"})"},
      {"blank extras left out",
       {.code = std::string(" "),
        .email = std::string(""),
        .organizationName = std::string("  "),
        .token = std::string("\t")},
       R"({"firstName":"","lastName":"","password":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kit::json::compact(accessInvitationActivationBody(c.request)), c.body);
  }
}

TEST(InvitationActivationBody, TheExchangeGoesToTheAuthEndpoint) {
  EXPECT_EQ(invitationRefreshTokenAddress("https://x.test/rest/v1"),
            "https://x.test/auth/v1/token?grant_type=refresh_token");
  // With the ending present twice, just the last one is replaced and the first stays as part of
  // the path.
  EXPECT_EQ(invitationRefreshTokenAddress("https://x.test/rest/v1/rest/v1"),
            "https://x.test/rest/v1/auth/v1/token?grant_type=refresh_token");
  EXPECT_EQ(invitationRefreshTokenAddress("https://x.test/api"),
            "https://x.test/api/token?grant_type=refresh_token");
}

// The fake backend's activation function opens a session of a new person and answers with its refresh token.
struct ActivationWorld : testing::TestWorld {
  ActivationWorld() {
    newUser = backend->addUser("nowa@example.com", "pass-word-1");
    backend->onFunction("activate-access-invitation", [this](const kit::http::Request& request, const auto&) {
      bodies.push_back(Json::parse(request.body));
      // A null answer, the default, selects the successful activation below; status takes effect
      // only together with an answer set by the test.
      if (!answer.isNull()) return kit::backend::testing::FakeBackend::jsonResponse(status, answer);
      // The session is opened in the fake backend itself, so its refresh token is one the later
      // exchange can redeem there.
      const Json session = backend->openSession(newUser);
      return kit::backend::testing::FakeBackend::jsonResponse(
          200, Json{{"invitationId", "inv-1"},
                    {"organizationName", "Serwis"},
                    {"roleKey", "member"},
                    {"recipientEmail", "nowa@example.com"},
                    {"session", Json{{"refresh_token", session["refresh_token"]}}}});
    });
  }
  // The backend doubles as the HTTP client, which lets the exchange land on the same fake that
  // opened the session. The factory captures this world, so the world has to outlive the
  // repository.
  AccessInvitationRepository repository(std::function<int()> epoch) {
    return AccessInvitationRepository(
        client, std::move(epoch), [this] { return std::static_pointer_cast<kit::http::Client>(backend); });
  }
  AccessInvitationActivationResult run(AccessInvitationRepository& repo,
                                       AccessInvitationActivationRequest request) {
    // The future has a value once the loop is idle; reading it before the loop has run would be
    // too early for attempts that wait on a reply.
    auto future = repo.activate(std::move(request));
    loop.runUntilIdle();
    return future.value();
  }
  std::string newUser;
  std::vector<Json> bodies;
  Json answer;
  int status = 200;
};

// The default e-mail is that of the world's new user, so the check after the exchange passes
// unless a test hands in another address.
AccessInvitationActivationRequest codeRequest(std::string email = "nowa@example.com") {
  return {.code = std::string("K7Q2M9X4W1ZP"),
          .email = std::move(email),
          .firstName = "Nowa",
          .lastName = "Osoba",
          .password = "pass-word-1"};
}

TEST(InvitationActivation, ActivatedInstallsTheSessionAndDropsItsRefreshToken) {
  ActivationWorld world;
  AccessInvitationRepository repo = world.repository([] { return 0; });
  int installs = 0;
  // Blanks and capitals differ from the account's address on purpose: the comparison has to trim
  // and fold case before it decides.
  AccessInvitationActivationRequest request = codeRequest(" NOWA@example.com ");
  request.beforeSessionInstall = [&installs] { ++installs; };
  const AccessInvitationActivationResult result = world.run(repo, request);
  EXPECT_EQ(result.outcome, ActivationOutcome::activated);
  EXPECT_EQ(result.refreshToken, std::nullopt);
  EXPECT_EQ(result.organizationName, "Serwis");
  EXPECT_EQ(installs, 1);
  ASSERT_TRUE(world.client->auth().currentSession());
  EXPECT_EQ(world.client->auth().currentSession()->user.id, world.newUser);
}

TEST(InvitationActivation, ASessionOfAnotherPersonIsNeverInstalled) {
  ActivationWorld world;
  AccessInvitationRepository repo = world.repository([] { return 0; });
  int installs = 0;
  AccessInvitationActivationRequest request = codeRequest("someone.else@example.com");
  // The activation and the exchange both succeed here; the attempt stops at the e-mail comparison,
  // which comes before this hook, so the count stays 0.
  request.beforeSessionInstall = [&installs] { ++installs; };
  const AccessInvitationActivationResult result = world.run(repo, request);
  EXPECT_EQ(result.outcome, ActivationOutcome::acceptedNeedsLogin);
  // The needs-login result leaves the recipient's address out although the reply carried one,
  // while the invitation id below is kept.
  EXPECT_EQ(result.recipientEmail, std::nullopt);
  EXPECT_EQ(result.invitationId, "inv-1");
  EXPECT_EQ(installs, 0);
  EXPECT_FALSE(world.client->auth().currentSession());
}

TEST(InvitationActivation, StaleAttemptsEndWithoutASession) {
  struct Case {
    const char* name;
    int epoch;         // what the reader answers first
    bool wantedAfter;  // the page still waits once the reply is in
    bool called;
    ActivationOutcome outcome;
  };
  // An epoch of -1 fails the first check, so no call goes out and the outcome is failure. In the
  // second case the server has accepted by the time the attempt is found stale, hence
  // acceptedNeedsLogin.
  const Case cases[] = {
      {"disposed page", -1, true, false, ActivationOutcome::failure},
      {"page left while waiting", 0, false, true, ActivationOutcome::acceptedNeedsLogin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActivationWorld world;
    AccessInvitationRepository repo = world.repository([epoch = c.epoch] { return epoch; });
    bool wanted = true;
    AccessInvitationActivationRequest request = codeRequest();
    request.stillWanted = [&wanted] { return wanted; };
    auto future = repo.activate(request);
    // Flipped after activate() has passed its first check and sent the call, but before the loop
    // delivers the reply, so the check after the reply is the one that fails.
    wanted = c.wantedAfter;
    world.loop.runUntilIdle();
    EXPECT_EQ(future.value().outcome, c.outcome);
    EXPECT_EQ(world.bodies.size(), c.called ? 1u : 0u);
    EXPECT_FALSE(world.client->auth().currentSession());
  }
}

TEST(InvitationActivation, RefusalsArePassedOnAndPreviewsNeverSignIn) {
  struct Case {
    const char* name;
    Json answer;
    int status;
    bool preview;
    ActivationOutcome outcome;
  };
  // Replies of 400 and above take the error path, where the outcome word is still read: " EXPIRED
  // " is trimmed and matched in any case. The tokens in some replies are there to prove that they
  // are dropped.
  const Case cases[] = {
      {"expired, any case", Json{{"outcome", " EXPIRED "}}, 410, false, ActivationOutcome::expired},
      {"identity exists", Json{{"outcome", "identity_exists"}}, 409, false,
       ActivationOutcome::existingAccount},
      {"no outcome, error", Json{{"invitationId", "inv-1"}}, 400, false, ActivationOutcome::failure},
      // A refused reply carries no session into the page, whatever it holds.
      {"refused with a session",
       Json{{"outcome", "expired"}, {"session", Json{{"refresh_token", "r-refused"}}}}, 410, false,
       ActivationOutcome::expired},
      {"error with a session", Json{{"session", Json{{"refresh_token", "r-error"}}}}, 500, false,
       ActivationOutcome::failure},
      {"preview", Json{{"outcome", "ready"}, {"session", Json{{"refresh_token", "r"}}}}, 200, true,
       ActivationOutcome::ready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActivationWorld world;
    // Set after construction, which works because the handler reads these fields when it is
    // called.
    world.answer = c.answer;
    world.status = c.status;
    AccessInvitationRepository repo = world.repository([] { return 0; });
    AccessInvitationActivationRequest request = codeRequest();
    request.previewOnly = c.preview;
    const AccessInvitationActivationResult result = world.run(repo, request);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.refreshToken, std::nullopt);
    EXPECT_FALSE(world.client->auth().currentSession());
  }
}

TEST(InvitationActivation, TheEpochReaderAnswersMinusOneOnceItsProviderIsGone) {
  testing::TestWorld world;
  std::shared_ptr<AccessInvitationActivationSource> source;
  {
    // The container dies at the closing brace while the source lives on through its shared
    // pointer, which is the situation of a page closed during an attempt.
    kit::ProviderContainer scope({backendClientProvider.overrideWithValue(world.client)});
    source = scope.read(accessInvitationActivationSourceProvider);
  }
  // Were the call sent, this reply would yield ready, so the failure expected below can come only
  // from the epoch check.
  world.backend->onFunction("activate-access-invitation", [](const kit::http::Request&, const auto&) {
    return kit::backend::testing::FakeBackend::jsonResponse(200, Json{{"outcome", "ready"}});
  });
  auto future = source->activate(codeRequest());
  world.loop.runUntilIdle();
  EXPECT_EQ(future.value().outcome, ActivationOutcome::failure);
  EXPECT_TRUE(world.backend->callsTo("POST", "/functions/v1/activate-access-invitation").empty());
}

}  // namespace
}  // namespace talvaris
