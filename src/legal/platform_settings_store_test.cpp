// The platform settings store against the fake backend.
#include "src/legal/platform_settings_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Drives the Supabase store and its reply readers with scripted RPC replies and checks both what
// comes back and what was sent. A test registers a reply with answer(), calls the store, settles
// the future through the shared world, and may then look at lastParams. Replies are bent one
// member at a time to pin down which faults are refused and with which message, and the closing
// tests put the store's calls through the shared fault matrix. The checks of keys, version ids and
// review files need no backend and use plain TEST.
class PlatformSettingsFixture : public ::testing::Test {
 protected:
  // Must stay above store: members are initialised in declaration order, and store takes
  // world.client.
  testing::StoreTestWorld world;
  SupabasePlatformSettingsStore store{world.client};
  // Overwritten by each call that reaches a handler set through answer(), so it has to be compared
  // before the next such call.
  Json lastParams;
  // Calling this again for the same RPC replaces the earlier reply; several tests rely on that to
  // walk one store through a series of replies.
  void answer(const std::string& rpc, Json reply) {
    // The reply is captured by value because the parameter is gone once answer() returns, while
    // the handler runs later, during the store call.
    world.fake->onRpc(rpc, [this, reply](const Json& params, const auto&) {
      lastParams = params;
      return reply;
    });
  }
};

// A null language leaves languageCode out of the reply altogether, which is a different case from
// a JSON null.
Json publicDocument(const char* language, const char* key = "terms") {
  kit::JsonObjectBuilder row;
  if (language != nullptr) row.set("languageCode", language);
  row.set("documentKey", key);
  row.set("displayName", "Regulamin");
  row.set("versionLabel", "v2");
  row.set("contentMarkdown", "# Regulamin");
  row.set("publishedAt", "2026-01-01T10:00:00Z");
  row.set("effectiveAt", "2026-01-02T00:00:00Z");
  row.set("versionId", 12);
  return row.build();
}

TEST(PlatformLegalDocumentKeys, ParseAndPublicPaths) {
  using Key = PlatformLegalDocumentKey;
  EXPECT_EQ(PlatformLegalDocumentKeyRpc::fromPublicPath("/regulamin"), Key::terms);
  // One trailing slash is dropped before the comparison, so this is the same path as the line
  // above.
  EXPECT_EQ(PlatformLegalDocumentKeyRpc::fromPublicPath("/regulamin/"), Key::terms);
  EXPECT_EQ(PlatformLegalDocumentKeyRpc::fromPublicPath("/dpa"), Key::dataProcessingAgreement);
  // "/regulamin//" loses one slash and is still "/regulamin/", which equals no path. The others
  // fail on letter case, on the missing leading slash, or because nothing is left to match.
  for (const char* path : {"/regulamin//", "/Regulamin", "regulamin", "/", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PlatformLegalDocumentKeyRpc::fromPublicPath(path), std::nullopt);
  }
  EXPECT_EQ(PlatformLegalDocumentKeyRpc::parse("  privacy_policy "), Key::privacyPolicy);
  EXPECT_EQ(PlatformLegalDocumentKeyRpc::rpcValue(Key::cookiePolicy), "cookie_policy");
  // parse trims but does not fold case, so "TERMS" is refused although " privacy_policy " with
  // blanks around it passes.
  for (const char* wrong : {"TERMS", "other", ""}) {
    SCOPED_TRACE(wrong);
    EXPECT_THROW(PlatformLegalDocumentKeyRpc::parse(wrong), kit::ArgumentError);
  }
  EXPECT_TRUE(legalDocumentContainsTodo(legalDocumentTemplate(Key::terms)));
  // The placeholder prefix is "LEGAL_TODO_" with its last underscore, so the bare word does not
  // count.
  EXPECT_FALSE(legalDocumentContainsTodo("LEGAL_TODO"));
}

TEST_F(PlatformSettingsFixture, ReadsDraftsAndSummaries) {
  // A draft nobody has written yet: empty content, no versionLabel, and the id as a JSON number.
  // The reader fills in the document's template and "v1.0", and turns 7 into the text "7".
  answer("platform_get_legal_document_draft", Json{{"documentKey", "dpa"},
                                                   {"displayName", "Ochrona danych"},
                                                   {"contentMarkdown", ""},
                                                   {"versionId", 7}});
  const auto draft = testing::settledValue(
      world, store.getLegalDocumentDraft(PlatformLegalDocumentKey::dataProcessingAgreement));
  EXPECT_EQ(draft.contentMarkdown, legalDocumentTemplate(PlatformLegalDocumentKey::dataProcessingAgreement));
  EXPECT_EQ(draft.versionLabel, "v1.0");
  EXPECT_EQ(draft.versionId, "7");
  EXPECT_EQ(lastParams, (Json{{"document_key_input", "dpa"}}));

  // Only empty content is replaced by the template. Three blanks are content and come back
  // unchanged.
  EXPECT_EQ(readPlatformLegalDocumentDraft(
                Json{{"documentKey", "dpa"}, {"displayName", "x"}, {"contentMarkdown", "   "}})
                .contentMarkdown,
            "   ");
  // A reply that is no array reads as an empty list, but an array holding something other than an
  // object is a format error.
  EXPECT_TRUE(readPlatformLegalDocumentSummaries(Json{{"documentKey", "terms"}}).empty());
  EXPECT_TRUE(readPlatformLegalDocumentSummaries(Json(nullptr)).empty());
  EXPECT_THROW(readPlatformLegalDocumentSummaries(Json::array({Json("terms")})), kit::FormatError);
  // An unreadable date in a summary is dropped to nothing instead of failing the whole list.
  // isPublished() looks only at publishedVersionId, so the row still counts as published without
  // an effective date.
  const auto summaries =
      readPlatformLegalDocumentSummaries(Json::array({Json{{"documentKey", "terms"},
                                                           {"displayName", "R"},
                                                           {"publishedVersionId", "v-1"},
                                                           {"effectiveAt", "bad"},
                                                           {"draftUpdatedAt", "2026-02-01T08:00:00Z"}}}));
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_TRUE(summaries[0].isPublished());
  EXPECT_EQ(summaries[0].effectiveAt, std::nullopt);
  EXPECT_EQ(summaries[0].draftUpdatedAt, kit::DateTime::utc(2026, 2, 1, 8));
}

// isPublished() is just has_value() on the id, so a blank id let through as a value would show an
// unpublished document as published.
TEST(PlatformLegalDocumentRows, ABlankVersionIdIsRefusedNotReadAsPublished) {
  const auto summaryWith = [](const char* key, Json id) {
    return Json::array({Json{{"documentKey", "terms"}, {"displayName", "R"}, {key, std::move(id)}}});
  };
  // Blanks around a real id are trimmed: " v-1 " equals the id "v-1".
  EXPECT_EQ(
      readPlatformLegalDocumentSummaries(summaryWith("publishedVersionId", " v-1 "))[0].publishedVersionId,
      LegalDocumentVersionId::require("v-1"));
  // JSON null is the regular way to say there is no such version, and gives an empty optional, not
  // an error.
  EXPECT_FALSE(
      readPlatformLegalDocumentSummaries(summaryWith("publishedVersionId", nullptr))[0].isPublished());
  for (const char* key : {"publishedVersionId", "draftVersionId"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(readPlatformLegalDocumentSummaries(summaryWith(key, "  ")), kit::FormatError);
  }
  // The draft reader is as strict: an absent versionId is fine, as in the draft read above, but an
  // empty one is refused.
  EXPECT_THROW(
      readPlatformLegalDocumentDraft(Json{{"documentKey", "dpa"}, {"displayName", "x"}, {"versionId", ""}}),
      kit::FormatError);
}

TEST_F(PlatformSettingsFixture, PublishedDocumentChecksLanguageAndKey) {
  answer("public_get_legal_document", publicDocument("en"));
  auto en =
      testing::settledValue(world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "en"));
  ASSERT_TRUE(en.has_value());
  EXPECT_EQ(en->versionLabel, "v2");
  // The language is sent as locale_input for English; the Polish call further down sends the key
  // alone.
  EXPECT_EQ(lastParams, (Json{{"document_key_input", "terms"}, {"locale_input", "en"}}));

  // A reply without languageCode is taken to be Polish, so the same reply is refused when "en" was
  // asked for and accepted for "pl".
  answer("public_get_legal_document", publicDocument(nullptr));
  EXPECT_EQ(
      testing::settledFailure(world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "en")),
      "Unexpected public legal document.");
  auto pl =
      testing::settledValue(world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl"));
  EXPECT_TRUE(pl.has_value());
  // Polish is asked for by leaving locale_input out, so the parameters hold nothing but the key.
  EXPECT_EQ(lastParams, (Json{{"document_key_input", "terms"}}));

  // The language fits but the reply names another document, which must not be shown under the
  // terms.
  answer("public_get_legal_document", publicDocument("pl", "dpa"));
  EXPECT_EQ(
      testing::settledFailure(world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl")),
      "Unexpected public legal document.");
  // A null reply means nothing is published: the call succeeds with an empty optional.
  answer("public_get_legal_document", Json(nullptr));
  EXPECT_EQ(
      testing::settledValue(world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl")),
      std::nullopt);
}

TEST_F(PlatformSettingsFixture, EveryRequiredMemberOfALegalDocumentMustBeThere) {
  // The request has to be for "en" here: a missing languageCode reads as Polish, so a "pl" request
  // would accept that reply. Both identity members share the mismatch message, while the others
  // are named in theirs.
  kit::testing::expectMembersRequired(
      publicDocument("en"),
      {{"documentKey", "Unexpected public legal document."},
       {"languageCode", "Unexpected public legal document."},
       {"displayName", "public legal document: displayName is required"},
       {"versionLabel", "public legal document: versionLabel is required"},
       {"contentMarkdown", "public legal document: contentMarkdown is required"},
       {"publishedAt", "public legal document: publishedAt is required"},
       {"effectiveAt", "public legal document: effectiveAt is required"}},
      [this](const Json& reply) {
        answer("public_get_legal_document", reply);
        return testing::settledFailure(
            world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "en"));
      });
  // The draft and summary readers are called directly, with no RPC in between, so their own
  // messages are compared.
  kit::testing::expectMembersRequired(
      Json{{"documentKey", "dpa"}, {"displayName", "Ochrona danych"}, {"contentMarkdown", "# DPA"}},
      {{"documentKey", "legal document draft: documentKey is required"},
       {"displayName", "legal document draft: displayName is required"}},
      [](const Json& reply) {
        return kit::testing::failureOf([&] { readPlatformLegalDocumentDraft(reply); });
      });
  // Messages for summaries carry the index of the row, so a fault in a long list can be found; the
  // path {0, "documentKey"} reaches into the first row.
  kit::testing::expectMembersRequired(
      Json::array({Json{{"documentKey", "terms"}, {"displayName", "Regulamin"}}}),
      {{{0, "documentKey"}, "legal document summary [0]: documentKey is required"},
       {{0, "displayName"}, "legal document summary [0]: displayName is required"}},
      [](const Json& reply) {
        return kit::testing::failureOf([&] { readPlatformLegalDocumentSummaries(reply); });
      });
}

// Each member of a public legal document null, of another kind or blank: refused, never shown; the texts
// shown (name, version, content) are kept as they come.
TEST_F(PlatformSettingsFixture, EveryRequiredFieldOfALegalDocumentIsRefusedNullOrOfAnotherKind) {
  using kit::testing::RequiredKind;
  const std::string unexpected = "Unexpected public legal document.";
  // Without a blankMessage the last member is true and a blank text is expected to be kept, as for
  // displayName. With one it is false and the blank must be refused with that message.
  const auto text = [](const char* key, std::optional<std::string> blankMessage) {
    const std::string at = std::string("public legal document: ") + key;
    return kit::testing::RequiredField{
        {key}, RequiredKind::text, at + " is required", at + " must be text", blankMessage, !blankMessage};
  };
  // Dates travel as JSON text, so null and wrong kinds give the ordinary text messages. Only a
  // blank differs: it is text but no date, so publishedAt gives "public legal document:
  // publishedAt must be an ISO-8601 date-time".
  const auto date = [&](const char* key) {
    return text(key, std::string("public legal document: ") + key + " must be an ISO-8601 date-time");
  };
  kit::testing::expectFieldsRequired(
      publicDocument("en"),
      {{{"documentKey"}, RequiredKind::text, unexpected},
       {{"languageCode"}, RequiredKind::text, unexpected},
       text("displayName", std::nullopt),
       text("versionLabel", std::nullopt),
       text("contentMarkdown", std::nullopt),
       date("publishedAt"),
       date("effectiveAt")},
      [this](const Json& reply) {
        answer("public_get_legal_document", reply);
        return testing::settledFailure(
            world, store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "en"));
      });
}

TEST_F(PlatformSettingsFixture, SavesTheProfileWithEveryParameter) {
  // A null tradeName in the reply falls back to the default of PlatformOperatorProfile, which is
  // why the saved profile reads "Talvaris".
  answer("platform_save_operator_profile_v2",
         Json{{"legalName", "Talvaris sp. z o.o."}, {"tradeName", nullptr}});
  PlatformOperatorProfile profile;
  profile.legalName = "Talvaris sp. z o.o.";
  const auto saved = testing::settledValue(world, store.saveOperatorProfile(profile));
  EXPECT_EQ(saved.tradeName, "Talvaris");
  // An absent address is sent as an empty object, while the other absent values, such as nip, are
  // sent as null.
  EXPECT_EQ(lastParams["address_components_input"], Json::object());
  EXPECT_TRUE(lastParams["nip_input"].isNull());
  // One parameter for each of the 14 fields of PlatformOperatorProfile: absent values are sent
  // too, not left out. Sending another field means raising this count.
  EXPECT_EQ(lastParams.members().size(), 14u);
}

TEST_F(PlatformSettingsFixture, PublishSendsTheEffectiveDateInUtcMilliseconds) {
  // An empty array is a valid reply here; it reads as no summaries.
  answer("platform_publish_legal_document", Json::array());
  testing::settledValue(world, store.publishLegalDocument(PlatformLegalDocumentKey::terms, "v3",
                                                          kit::DateTime::utc(2026, 3, 1, 23)));
  // The milliseconds are written even when they are zero. At 23:00 UTC a shift to a zone ahead of
  // UTC would also change the day, so such a mistake would show.
  EXPECT_EQ(lastParams["effective_at_input"], Json("2026-03-01T23:00:00.000Z"));
}

// Builds a review file whose digests are computed from the very texts it holds, so they match
// whatever german is given; upperDigest changes only the letter case of the hex. The schema is
// Json, not int, so that numbers beyond the range of int can be tried.
std::string legalReviewFile(const Json& schema, const std::string& approval, const std::string& german,
                            bool upperDigest = false) {
  auto digest = [&](const std::string& text) {
    std::string hex = kit::sha256Hex(text);
    if (upperDigest) {
      // The cast to unsigned char is needed because std::toupper is undefined for negative values
      // other than EOF.
      for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return hex;
  };
  Json file{{"schemaVersion", schema},
            {"documentKey", "terms"},
            {"versionLabel", "v2.0"},
            {"approvalRef", approval},
            {"content", Json{{"pl", "Tekst"}, {"en", "Text"}, {"de", german}}},
            {"sha256", Json{{"pl", digest("Tekst")}, {"en", digest("Text")}, {"de", digest(german)}}}};
  return kit::json::compact(file);
}

TEST(LegalDocumentReviewFile, ChecksEveryRule) {
  const auto review =
      LegalDocumentReview::fromJson(legalReviewFile(1, "KP-12", "Text DE"), PlatformLegalDocumentKey::terms);
  EXPECT_EQ(review.german(), "Text DE");
  // The digest is taken over the text alone, as lower-case hex.
  EXPECT_EQ(review.polishSha256(), kit::sha256Hex("Tekst"));
  struct Case {
    std::string file;
    PlatformLegalDocumentKey key;
    std::string message;
  };
  // Each file breaks one rule. The number 18446744073709551615 is 2^64 - 1, which fits no signed
  // 64-bit integer and must end as a refused schema, not as some other error. The "LEGAL_TODO_NIP"
  // file has correct digests, so it is the placeholder that gets it refused, under the checksum
  // message. The last file has the right digests in upper case, which do not count as equal.
  const std::vector<Case> cases = {
      {legalReviewFile(2, "KP", "T"), PlatformLegalDocumentKey::terms, "Unexpected reviewed legal document."},
      {legalReviewFile(Json::parse("18446744073709551615"), "KP", "T"), PlatformLegalDocumentKey::terms,
       "Unexpected reviewed legal document."},
      {legalReviewFile(1, "KP", "T"), PlatformLegalDocumentKey::dataProcessingAgreement,
       "Unexpected reviewed legal document."},
      {legalReviewFile(1, std::string(241, 'a'), "T"), PlatformLegalDocumentKey::terms,
       "Invalid legal review."},
      {legalReviewFile(1, "   ", "T"), PlatformLegalDocumentKey::terms, "Invalid legal review."},
      {legalReviewFile(1, "KP", "LEGAL_TODO_NIP"), PlatformLegalDocumentKey::terms,
       "Reviewed text checksum differs."},
      {legalReviewFile(1, "KP", "T", true), PlatformLegalDocumentKey::terms,
       "Reviewed text checksum differs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      LegalDocumentReview::fromJson(c.file, c.key);
      // Reached only if the file was accepted. It records the failure and lets the loop go on to
      // the other cases; an exception of an unrelated type is not caught below and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // The longest approval reference accepted is 240 characters; the case above with 241 is refused.
  EXPECT_NO_THROW(LegalDocumentReview::fromJson(legalReviewFile(1, std::string(240, 'a'), "T"),
                                                PlatformLegalDocumentKey::terms));
}

TEST_F(PlatformSettingsFixture, CallsRunTheFaultMatrix) {
  // The outcome handed over is the one expected for foreignReply. It differs between the two calls
  // below, as only one of them can tell that a reply is not its own.
  const auto passThrough = testing::passThroughFaults(FaultOutcome::succeeds());
  // The foreign reply is a well-formed "dpa" document while terms are asked for, so the store has
  // to answer with a format error.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/public_get_legal_document",
       .foreignReply = publicDocument("pl", "dpa"),
       .call =
           [&] {
             return testing::discard(store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl"));
           }},
      testing::passThroughFaults(FaultOutcome::formatError()));
  // A list request names no document to compare with, so an empty array is simply a good answer.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/platform_list_legal_documents",
                                .foreignReply = Json::array(),
                                .call = [&] { return testing::discard(store.listLegalDocuments()); }},
                               passThrough);
}

// The operator's settings and the document writes: the store catches nothing, and a draft is taken for
// the document its reply names.
TEST_F(PlatformSettingsFixture, TheOperatorCallsRunTheFaultMatrix) {
  const auto passThrough = testing::passThroughFaults(FaultOutcome::succeeds());
  const Json profile{{"legalName", "Talvaris sp. z o.o."}, {"tradeName", nullptr}};
  // Names "dpa" while both draft calls below ask for terms. getPublishedLegalDocument would refuse
  // such a mismatch; the draft calls succeed.
  const Json otherDraft{
      {"documentKey", "dpa"}, {"displayName", "Ochrona danych"}, {"contentMarkdown", "# DPA"}};
  // Serves both ways of publishing, since each returns the list of summaries.
  const Json summaries = Json::array({Json{{"documentKey", "terms"}, {"displayName", "Regulamin"}}});
  // Built once, outside the calls: publishReviewedLegalDocument takes the review by value, so
  // every run of the lambda works on its own copy.
  const LegalDocumentReview review =
      LegalDocumentReview::fromJson(legalReviewFile(1, "KP-12", "Text DE"), PlatformLegalDocumentKey::terms);
  const kit::DateTime effective = kit::DateTime::utc(2026, 3, 1, 23);
  // The lambdas hold the locals above by reference, so they may run only while this test function
  // is active.
  testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "operator profile",
            .method = "POST",
            .path = "/rest/v1/rpc/platform_get_operator_profile",
            .foreignReply = profile,
            .call = [&] { return testing::discard(store.getOperatorProfile()); }},
           passThrough},
          {{.name = "operator profile save",
            .method = "POST",
            .path = "/rest/v1/rpc/platform_save_operator_profile_v2",
            .foreignReply = profile,
            .call = [&] { return testing::discard(store.saveOperatorProfile(PlatformOperatorProfile{})); }},
           passThrough},
          {{.name = "draft",
            .method = "POST",
            .path = "/rest/v1/rpc/platform_get_legal_document_draft",
            .foreignReply = otherDraft,
            .call =
                [&] {
                  return testing::discard(store.getLegalDocumentDraft(PlatformLegalDocumentKey::terms));
                }},
           passThrough},
          {{.name = "draft save",
            .method = "POST",
            .path = "/rest/v1/rpc/platform_save_legal_document_draft",
            .foreignReply = otherDraft,
            .call =
                [&] {
                  return testing::discard(
                      store.saveLegalDocumentDraft(PlatformLegalDocumentKey::terms, "# Regulamin", "v2"));
                }},
           passThrough},
          {{.name = "publish",
            .method = "POST",
            .path = "/rest/v1/rpc/platform_publish_legal_document",
            .foreignReply = summaries,
            .call =
                [&] {
                  return testing::discard(
                      store.publishLegalDocument(PlatformLegalDocumentKey::terms, "v2", effective));
                }},
           passThrough},
          {{.name = "reviewed publish",
            .method = "POST",
            .path = "/rest/v1/rpc/platform_publish_localized_legal_document",
            .foreignReply = summaries,
            .call =
                [&] {
                  // Unlike the plain publish, this call names the draft by its id and takes no
                  // version label of its own; the label is part of the review, here "v2.0".
                  return testing::discard(store.publishReviewedLegalDocument(
                      PlatformLegalDocumentKey::terms, LegalDocumentVersionId::require("7"), review,
                      effective));
                }},
           passThrough},
      });
}

}  // namespace
}  // namespace talvaris
