// The logo source over the fake backend: every result is pinned to the session that started it, the read
// checks version and folder, the upload must answer the next version; the fault matrix on every call.
#include "src/organizations/logo/organization_logo_source.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/read_failure.h"
#include "src/organizations/texts/organizations_keyed_texts.h"
#include "src/testing/answer_rewriter.h"

namespace talvaris {
namespace {

using kit::Json;

// The id is also the folder of the stored objects: "org-1/logo-3.png" belongs to this
// organization, "org-2/logo-3.png" does not.
const OrganizationId kOrg = OrganizationId::require("org-1");

// A signed-in client over the fake backend with the source under test. The handlers capture `this`
// and look at the members when a call arrives, so a test changes the next answer by assigning
// `asset` or `uploadReply`, and the world must stay where it was built.
struct LogoWorld : testing::StoreTestWorld {
  LogoWorld() {
    fake->addUser("ala@example.com", "secret-pass-1");
    fake->addUser("ola@example.com", "secret-pass-2");
    signIn("ala@example.com", "secret-pass-1");
    fake->onRpc("get_my_organization_logo_asset", [this](const Json&, const auto&) { return asset; });
    fake->onRpc("remove_my_organization_logo", [](const Json&, const auto&) { return Json(); });
    fake->putObject("organization-logos", "org-1/logo-3.png", "PNGBYTES");
    // The request is kept before the answer is made, so a test can look at the body and headers
    // that were sent.
    fake->onFunction("organization-logo", [this](const kit::http::Request& request, const auto&) {
      uploads.push_back(request);
      kit::http::Response response;
      response.status = 200;
      response.headers = {{"Content-Type", "application/json"}};
      response.body = kit::json::compact(uploadReply);
      return response;
    });
  }
  // Returns void because ASSERT_TRUE needs it. A failed sign-in therefore leaves this helper only,
  // and the calling test goes on.
  void signIn(const char* email, const char* password) {
    auto done = client->auth().signInWithPassword(email, password);
    loop.runUntilIdle();
    ASSERT_TRUE(done.hasValue());
  }
  // Agrees with the object stored in the constructor: a read of version 3 is led to
  // "org-1/logo-3.png" and gets "PNGBYTES".
  Json asset = Json{{"version", 3}, {"objectName", "org-1/logo-3.png"}};
  // The answer to an upload that expects version 3: the confirmed version must be 3 + 1 = 4.
  Json uploadReply = Json{{"assetId", "a-1"}, {"version", 4}};
  std::vector<kit::http::Request> uploads;
  // The organization ids the source announced as changed, in order. An empty list means that
  // nothing was announced.
  std::vector<std::string> changed;
  // Declared last, so it is destroyed before the list its callback fills.
  SupabaseOrganizationLogoSource source{
      client, [this](const OrganizationId& org) { changed.push_back(org.value()); }};
};

// The claim sits in the middle one of the three dot-separated parts, as base64url JSON. Whatever
// cannot be read gives an empty optional and not an exception.
TEST(AccessTokenSessionId, ReadsTheClaimOrNothing) {
  const std::string payload = kit::base64UrlEncode(R"({"sub":"u","session_id":"s-1"})");
  EXPECT_EQ(accessTokenSessionId("h." + payload + ".sig"), "s-1");
  // A claim of the wrong type counts as no claim: the number 5 is not turned into "5".
  EXPECT_EQ(accessTokenSessionId("h." + kit::base64UrlEncode(R"({"session_id":5})") + ".sig"), std::nullopt);
  // "%" is outside the base64url alphabet, so this part cannot be decoded at all.
  EXPECT_EQ(accessTokenSessionId("h.%%%.sig"), std::nullopt);
  EXPECT_EQ(accessTokenSessionId("no-dots"), std::nullopt);
}

TEST(SupabaseOrganizationLogoSource, ReadsOnlyTheAnnouncedVersionInsideTheOrganizationsFolder) {
  LogoWorld world;
  EXPECT_EQ(
      testing::settledValue(world, world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 3})),
      "PNGBYTES");
  // The backend still answers version 3 while the caller asks for 2, so the bytes of another
  // version are not handed out under the announced one.
  EXPECT_EQ(
      testing::settledFailure(world, world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 2})),
      "logoReplyInvalid: Logo version mismatch");
  // The version now agrees and only the folder is foreign, so this refusal can come from the
  // folder check alone. It carries the same text as a version mismatch.
  world.asset = Json{{"version", 3}, {"objectName", "org-2/logo-3.png"}};
  kit::Future<std::string> foreign = world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 3});
  EXPECT_EQ(testing::settledFailure(world, foreign), "logoReplyInvalid: Logo version mismatch");
  // The key names the organizations' row in each language.
  const std::optional<std::string> key = failureKeyOf(foreign.error());
  // An ASSERT, because the lines below dereference the key.
  ASSERT_TRUE(key);
  EXPECT_EQ(OrganizationsTexts("pl").text(*key), "Nie udało się odczytać logo organizacji.");
  EXPECT_EQ(OrganizationsTexts("en").text(*key), "The organization’s logo could not be read.");
  EXPECT_EQ(OrganizationsTexts("de").text(*key), "Das Logo der Organisation konnte nicht gelesen werden.");
  EXPECT_EQ(OrganizationsTexts("en").text("logoSaveUnconfirmed"),
            "The organization’s logo save was not confirmed.");
  // A version no int64 holds is no version.
  world.asset = Json::parse(R"({"version": 9223372036854775808, "objectName": "org-1/logo-3.png"})");
  // 9223372036854775808 is 2^63, one more than the largest int64. The folder is right again, so
  // the version is the only ground for the refusal.
  EXPECT_EQ(
      testing::settledFailure(world, world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 3})),
      "logoReplyInvalid: Logo version mismatch");
}

// An upload names the version it replaces and accepts only that version plus one: sent with 3, it
// is confirmed by 4.
TEST(SupabaseOrganizationLogoSource, UploadsRawBytesAndWantsTheNextVersion) {
  LogoWorld world;
  const auto reference = testing::settledValue(world, world.source.upload(kOrg, 3, "IMG"));
  EXPECT_EQ(reference, (OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 4}));
  // Checked with ASSERT before the first element is used.
  ASSERT_EQ(world.uploads.size(), 1u);
  // The body is exactly the three bytes given, with no JSON or form wrapping; the organization and
  // the version travel in headers.
  EXPECT_EQ(world.uploads[0].body, "IMG");
  EXPECT_EQ(world.uploads[0].headers.get("x-organization-id"), "org-1");
  // The header carries the version being replaced, 3, and not the one hoped for, 4.
  EXPECT_EQ(world.uploads[0].headers.get("x-expected-revision"), "3");
  EXPECT_EQ(world.changed, std::vector<std::string>{"org-1"});
  // An answer of another version, or one naming no stored image, confirms nothing.
  for (const Json& reply : {Json{{"assetId", "a-1"}, {"version", 3}}, Json{{"assetId", " "}, {"version", 4}},
                            Json{{"assetId", 7}, {"version", 4}},
                            Json::parse(R"({"assetId": "a-1", "version": 18446744073709551615})")}) {
    SCOPED_TRACE(kit::json::compact(reply));
    // Each reply breaks one rule while the rest of it is right: the version did not move on from
    // 3, the asset id is blank, the asset id is a number, or the version is 2^64 - 1, which does
    // not fit an int64.
    world.uploadReply = reply;
    EXPECT_EQ(testing::settledFailure(world, world.source.upload(kOrg, 3, "IMG")),
              "logoSaveUnconfirmed: Invalid confirmed logo");
  }
  // The one entry comes from the first upload; the four refused replies added none.
  EXPECT_EQ(world.changed.size(), 1u);
}

TEST(SupabaseOrganizationLogoSource, AResultOfAnotherSessionIsNeverReturned) {
  LogoWorld world;
  // The injected timeout keeps the removal unanswered until releasePending, which leaves room to
  // change the session in between.
  world.fake->inject("POST", "/rest/v1/rpc/remove_my_organization_logo",
                     kit::backend::testing::InjectedFailure::timeout());
  auto removed = world.source.remove(kOrg, 3);
  // Drained before the second sign-in, so that the removal is already under way in the first
  // session when the session changes.
  world.loop.runUntilIdle();
  world.signIn("ola@example.com", "secret-pass-2");
  world.fake->releasePending();
  // The session error takes the place of the removal's own outcome, and the change callback stays
  // silent too.
  EXPECT_EQ(testing::settledFailure(world, removed), "Identity session changed");
  EXPECT_TRUE(world.changed.empty());
  (void)world.client->auth().signOut();
  world.loop.runUntilIdle();
  // With nobody signed in there is no session to pin the read to, and the same error is given.
  EXPECT_EQ(
      testing::settledFailure(world, world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 3})),
      "Identity session changed");
}

// An access token whose "session_id" claim is `sessionId` (the signature left as it was).
std::string withSessionId(const std::string& token, const std::string& sessionId) {
  // Expects a token with two dots. For "h.p.s" the dots are at 1 and 3, so the payload is
  // substr(2, 1) = "p", and the result is "h." + the new payload + ".s". The signature no longer
  // fits the payload, which is enough here because the test needs only the claim to be read.
  const std::size_t first = token.find('.');
  const std::size_t second = token.find('.', first + 1);
  const Json claims = kit::json::parseStrict(
      kit::base64UrlDecode(token.substr(first + 1, second - first - 1)), "access token claims");
  return token.substr(0, first + 1) +
         kit::base64UrlEncode(kit::json::compact(kit::testing::jsonWith(claims, {"session_id"}, sessionId))) +
         token.substr(second);
}

// Between the call and its answer the session becomes one that differs from the one sent in only the user
// or only the session id: either way the answer is not returned.
TEST(SupabaseOrganizationLogoSource, TheUserAndTheSessionIdMustBothStayTheSame) {
  struct Row {
    const char* name;
    const char* email;
    const char* password;
    // True gives the second sign-in's token the session id of the first; false leaves the id the
    // fake backend issued.
    bool keepTheSessionIdSent;
  };
  // Each row changes one half of the identity and keeps the other, so a check of only the user or
  // only the session id would let one of the rows through.
  const Row rows[] = {
      {"a new session of the same user", "ala@example.com", "secret-pass-1", false},
      {"another user carrying the session id sent", "ola@example.com", "secret-pass-2", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LogoWorld world;
    // While empty, token answers pass unchanged. The rewriter reads it by reference at each
    // answer, so setting it after the first sign-in touches only the later one.
    std::optional<std::string> forcedSessionId;
    auto http = std::make_shared<testing::AnswerRewriter>(world.fake, "/token", [&](const Json& answer) {
      if (!forcedSessionId) return answer;
      return kit::testing::jsonWith(
          answer, {"access_token"},
          withSessionId(std::string(answer["access_token"].asString()), *forcedSessionId));
    });
    kit::backend::Config config = world.fake->config();
    // A refresh also goes through the token endpoint and could replace the session in the middle
    // of the test, so only the explicit sign-ins may do that.
    config.auth.autoRefreshToken = false;
    // A client of its own, because the rewriter has to stand between the client and the fake
    // backend. The world's own client and source are not used here.
    const auto client = kit::backend::Client::create(config, http);
    const auto signIn = [&](const char* email, const char* password) {
      auto done = client->auth().signInWithPassword(email, password);
      world.loop.runUntilIdle();
      ASSERT_TRUE(done.hasValue());
    };
    signIn("ala@example.com", "secret-pass-1");
    // Taken before the removal starts; value() throws if the token has no session id, so the test
    // cannot go on without one to compare.
    const std::string sent = accessTokenSessionId(client->auth().currentSession()->accessToken).value();
    std::vector<std::string> changed;
    SupabaseOrganizationLogoSource source{client,
                                          [&](const OrganizationId& org) { changed.push_back(org.value()); }};
    world.fake->inject("POST", "/rest/v1/rpc/remove_my_organization_logo",
                       kit::backend::testing::InjectedFailure::timeout());
    auto removed = source.remove(kOrg, 3);
    world.loop.runUntilIdle();
    // Set only after the removal went out and before the next sign-in, whose token answer is the
    // one to be rewritten.
    if (row.keepTheSessionIdSent) forcedSessionId = sent;
    signIn(row.email, row.password);
    const auto now = client->auth().currentSession();
    ASSERT_TRUE(now);
    // Checks the setup itself: the id must have stayed or changed as the row says, otherwise the
    // refusal below would prove nothing about that row.
    ASSERT_EQ(accessTokenSessionId(now->accessToken) == sent, row.keepTheSessionIdSent);
    world.fake->releasePending();
    EXPECT_EQ(testing::settledFailure(world, removed), "Identity session changed");
    EXPECT_TRUE(changed.empty());
  }
}

TEST(SupabaseOrganizationLogoSource, FaultMatrixOnTheAssetRead) {
  LogoWorld world;
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_organization_logo_asset",
       .foreignReply = Json{{"version", 3}, {"objectName", "org-2/logo-3.png"}},
       .call =
           [&] {
             // The matrix takes calls without a value, so the bytes are dropped and only success
             // or failure counts. The foreign reply has the right version 3 and fails on its
             // folder alone.
             return testing::discard(world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 3}));
           }},
      testing::passThroughFaults(testing::FaultOutcome::formatError()));
}

// The bytes from the logo bucket, the upload through the edge function and the removal: a failure
// announces no change; bytes are not read as JSON, and an upload must confirm the next version.
TEST(SupabaseOrganizationLogoSource, TheBucketTheUploadAndTheRemovalRunTheFaultMatrix) {
  using testing::FaultOutcome;
  LogoWorld world;
  // Counts anew each time it is called, so an announcement made during a fault shows up as a
  // changed text.
  const auto announced = [&] { return std::to_string(world.changed.size()); };
  // One world serves all three calls. The foreign upload reply is well formed, but its version 9
  // cannot confirm an upload that started from 3; the removal succeeds on a foreign reply because
  // it looks at none.
  testing::runStoreFaultMatrix(
      world, {
                 {{.name = "logo bytes",
                   .method = "GET",
                   .path = "/storage/v1/object/organization-logos/org-1/logo-3.png",
                   .call =
                       [&] {
                         // A read makes two calls, the RPC for the asset and then this GET. The
                         // fault hits only the second, while the RPC keeps answering with `asset`.
                         return testing::discard(
                             world.source.read(kOrg, {OrganizationLogoAssetId::require("a-1"), 3}));
                       },
                   .published = announced},
                  testing::withOutcomes(testing::passThroughFaultsWithoutRows(),
                                        {{testing::StoreFault::malformedJson, FaultOutcome::succeeds()}})},
                 {{.name = "upload",
                   .method = "POST",
                   .path = "/functions/v1/organization-logo",
                   .foreignReply = Json{{"assetId", "a-9"}, {"version", 9}},
                   .call = [&] { return testing::discard(world.source.upload(kOrg, 3, "IMG")); },
                   .published = announced},
                  testing::passThroughFaults(
                      FaultOutcome::throws<ReadFailure>("logoSaveUnconfirmed: Invalid confirmed logo"))},
                 {{.name = "removal",
                   .method = "POST",
                   .path = "/rest/v1/rpc/remove_my_organization_logo",
                   .foreignReply = Json::object(),  // the reply is not read
                   .call = [&] { return world.source.remove(kOrg, 3); },
                   .published = announced},
                  testing::passThroughFaults(FaultOutcome::succeeds())},
             });
}

}  // namespace
}  // namespace talvaris
