// The platform settings area: only the operator reads and writes the profile and the legal documents;
// placeholder text is refused by name; a reviewed publication needs the reviewed draft; what the
// operator publishes is what the public legal pages read, through the application's own store.
#include <gtest/gtest.h>

#include "kit/crypto/sha256.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "src/legal/platform_settings_store.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

Json documentKey(const char* key) {
  return Json{{"document_key_input", key}};
}

// Content comes before the label, and all three are C strings, so swapped arguments would still
// compile.
Json draftSave(const char* key, const char* content, const char* label) {
  return Json{
      {"document_key_input", key}, {"content_markdown_input", content}, {"version_label_input", label}};
}

// The date is valid and fixed, so the outcome depends on the document and the label.
Json publication(const char* key, const char* label) {
  return Json{{"document_key_input", key},
              {"version_label_input", label},
              {"effective_at_input", "2026-03-01T00:00:00.000Z"}};
}

// Fills in every parameter with an acceptable value. A case can then spoil just the draft id or
// the digest and be sure which check refused it.
Json reviewedPublication(const char* key, const char* label, const std::string& draftId,
                         const std::string& digest) {
  return Json{{"document_key_input", key},
              {"version_label_input", label},
              {"effective_at_input", "2026-03-01T00:00:00.000Z"},
              {"expected_draft_id_input", draftId},
              {"original_sha256_input", digest},
              {"approval_ref_input", "REV-7"},
              {"translations_input", Json{{"en", "# Data protection"}, {"de", "# Datenschutz"}}}};
}

// The id of the seeded dpa draft.
constexpr const char* kDpaDraft = "1e9a0000-0000-4000-8000-000000000004";

TEST(PlatformSettingsArea, OnlyTheOperatorReadsAndWritesTheSettings) {
  // Must equal the seeded dpa text byte for byte, line breaks included, or the reviewed
  // publication is refused with 22023.
  const std::string dpaDigest = kit::sha256Hex(
      "# Umowa powierzenia\n\n## Przedmiot\n\nOperator przetwarza dane w imieniu **organizacji**.\n");
  const Json profile{{"legal_name_input", "Talvaris S.A."}, {"trade_name_input", "Talvaris"}};
  // Each case gives a title, the caller, the call, its parameters and the expected refusal code,
  // where "none" means that the call goes through.
  std::vector<CallCase> cases;
  // Five callers times seven calls make 35 refusals. The parameters are ones that the operator
  // could send, so the caller alone is the reason for the refusal.
  for (const char* who : {"owner", "member", "portal", "stranger", "anonymous"}) {
    // A caller who is not signed in gets another code than one who is signed in without the
    // operator's right.
    const std::string code = std::string(who) == "anonymous" ? "PGRST301" : "42501";
    const std::string by = std::string(" by the ") + who;
    cases.push_back({"no profile read" + by, who, "platform_get_operator_profile", Json::object(), code});
    cases.push_back({"no profile save" + by, who, "platform_save_operator_profile_v2", profile, code});
    cases.push_back({"no list" + by, who, "platform_list_legal_documents", Json::object(), code});
    cases.push_back(
        {"no draft read" + by, who, "platform_get_legal_document_draft", documentKey("terms"), code});
    cases.push_back({"no draft save" + by, who, "platform_save_legal_document_draft",
                     draftSave("terms", "# X", "v2"), code});
    // v1.1 is the seeded draft's label; the same call by the operator is expected to succeed
    // below.
    cases.push_back(
        {"no publication" + by, who, "platform_publish_legal_document", publication("terms", "v1.1"), code});
    cases.push_back({"no reviewed publication" + by, who, "platform_publish_localized_legal_document",
                     reviewedPublication("dpa", "v1.0", kDpaDraft, dpaDigest), code});
  }
  // Expectations follow the order of the checks in the area. Label v1.0 of the terms is published
  // already, yet the code is 22023, because the draft is v1.1 and the label is compared before
  // duplicates are searched.
  const std::vector<CallCase> operatorCases = {
      {"the operator reads the profile", "operator", "platform_get_operator_profile", Json::object(), "none"},
      {"the operator saves the profile", "operator", "platform_save_operator_profile_v2", profile, "none"},
      {"an address that is no object is refused", "operator", "platform_save_operator_profile_v2",
       Json{{"legal_name_input", "X"}, {"address_components_input", "ul. Polna"}}, "22023"},
      {"the operator lists the documents", "operator", "platform_list_legal_documents", Json::object(),
       "none"},
      {"the operator reads a draft", "operator", "platform_get_legal_document_draft", documentKey("dpa"),
       "none"},
      {"an unknown document is refused", "operator", "platform_get_legal_document_draft",
       documentKey("imprint"), "22023"},
      {"the operator saves a draft", "operator", "platform_save_legal_document_draft",
       draftSave("terms", "# Regulamin", "v2"), "none"},
      {"a draft needs a version label", "operator", "platform_save_legal_document_draft",
       draftSave("terms", "# Regulamin", " "), "22023"},
      {"the operator publishes the Polish text", "operator", "platform_publish_legal_document",
       publication("terms", "v1.1"), "none"},
      {"a placeholder is refused", "operator", "platform_publish_legal_document",
       publication("cookie_policy", "v1.0"), "P0001"},
      {"only the draft's label is published", "operator", "platform_publish_legal_document",
       publication("terms", "v9"), "22023"},
      {"a published label is not published again", "operator", "platform_publish_legal_document",
       publication("terms", "v1.0"), "22023"},
      {"a bad effective date is refused", "operator", "platform_publish_legal_document",
       Json{
           {"document_key_input", "terms"}, {"version_label_input", "v1.1"}, {"effective_at_input", "jutro"}},
       "22023"},
      {"the operator publishes the reviewed version", "operator", "platform_publish_localized_legal_document",
       reviewedPublication("dpa", "v1.0", kDpaDraft, dpaDigest), "none"},
      {"a review of another draft is refused", "operator", "platform_publish_localized_legal_document",
       reviewedPublication("dpa", "v1.0", "1e9a0000-0000-4000-8000-000000000001", dpaDigest), "40001"},
      {"a review of other text is refused", "operator", "platform_publish_localized_legal_document",
       reviewedPublication("dpa", "v1.0", kDpaDraft, kit::sha256Hex("other")), "22023"},
  };
  // Each expectation refers to the seeded state, not to what an earlier case left: saving the
  // terms as v2 comes before publishing v1.1, which needs the seeded draft.
  cases.insert(cases.end(), operatorCases.begin(), operatorCases.end());
  expectCalls(cases);
}

// Signs in as the operator. The personal_account area is loaded too, because the published
// versions that the tests start from are part of its data.
struct PlatformSettingsAreaWorld : SignedInAreaWorld {
  PlatformSettingsAreaWorld()
      : SignedInAreaWorld({"accounts", "personal_account", "platform_settings"},
                          "operator@demo.talvaris.test", "demo-operator-1") {}
  // Returns the failure's message, or an empty string when the call succeeded, so a search for a
  // marker in the result fails if nothing was refused.
  template <class T>
  std::string failureOf(kit::Future<T> future) {
    // The loop must run first, so that the future is settled when its value is asked for.
    loop.runUntilIdle();
    try {
      future.value();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST(PlatformSettingsArea, WhatTheOperatorPublishesIsWhatThePublicPagesRead) {
  PlatformSettingsAreaWorld world;
  SupabasePlatformSettingsStore store(world.client);
  const std::vector<PlatformLegalDocumentSummary> listed = world.await(store.listLegalDocuments());
  // An ASSERT, because the lines below index into the list.
  ASSERT_EQ(listed.size(), 4u);
  // Index 0 is the terms: v1.0 is published and v1.1 waits as a draft. Index 3 is the dpa, which
  // starts with a draft and no published version.
  EXPECT_EQ(listed[0].publishedVersionLabel, "v1.0");
  EXPECT_EQ(listed[0].draftVersionLabel, "v1.1");
  EXPECT_FALSE(listed[3].isPublished());

  // The Polish text alone.
  world.await(
      store.saveLegalDocumentDraft(PlatformLegalDocumentKey::terms, "# Regulamin v2\n\nNowy.", "v2.0"));
  // The label must repeat the one just saved. The reply is the new list of summaries, so no second
  // listing is needed.
  const std::vector<PlatformLegalDocumentSummary> after = world.await(store.publishLegalDocument(
      PlatformLegalDocumentKey::terms, "v2.0", kit::parseIso8601("2026-04-01T00:00:00Z")));
  EXPECT_EQ(after[0].publishedVersionLabel, "v2.0");
  // Publishing removes the draft, so its id is gone from the summary.
  EXPECT_FALSE(after[0].draftVersionId.has_value());
  // Reads through the public call, which shows that both sides use the same table.
  const std::optional<PublicLegalDocument> terms =
      world.await(store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl"));
  ASSERT_TRUE(terms.has_value());
  EXPECT_EQ(terms->contentMarkdown, "# Regulamin v2\n\nNowy.");
  // A new draft starts from the published text.
  EXPECT_EQ(world.await(store.getLegalDocumentDraft(PlatformLegalDocumentKey::terms)).contentMarkdown,
            "# Regulamin v2\n\nNowy.");

  // The reviewed version in three languages.
  const std::string polish = "# Umowa\n\nTreść.";
  const std::string english = "# Agreement\n\nText.";
  const std::string german = "# Vertrag\n\nText.";
  // The dpa already has a seeded draft, so this save overwrites it. The returned id is needed for
  // the reviewed publication.
  const PlatformLegalDocumentDraft saved = world.await(
      store.saveLegalDocumentDraft(PlatformLegalDocumentKey::dataProcessingAgreement, polish, "v2"));
  ASSERT_TRUE(saved.versionId.has_value());
  // The review's label must be the draft's, v2, and its Polish digest must match the saved text;
  // otherwise the backend refuses the publication.
  const Json file{{"schemaVersion", 1},
                  {"documentKey", "dpa"},
                  {"versionLabel", "v2"},
                  {"approvalRef", "REV-9"},
                  {"content", Json{{"pl", polish}, {"en", english}, {"de", german}}},
                  {"sha256", Json{{"pl", kit::sha256Hex(polish)},
                                  {"en", kit::sha256Hex(english)},
                                  {"de", kit::sha256Hex(german)}}}};
  const LegalDocumentReview review = LegalDocumentReview::fromJson(
      kit::json::compact(file), PlatformLegalDocumentKey::dataProcessingAgreement);
  // Passes the id of the saved draft, which the backend compares with the current one before it
  // publishes the three texts.
  world.await(store.publishReviewedLegalDocument(PlatformLegalDocumentKey::dataProcessingAgreement,
                                                 *saved.versionId, review,
                                                 kit::parseIso8601("2026-04-01T00:00:00Z")));
  // Reading the German text shows that each language is published as a version of its own.
  const std::optional<PublicLegalDocument> german_ =
      world.await(store.getPublishedLegalDocument(PlatformLegalDocumentKey::dataProcessingAgreement, "de"));
  ASSERT_TRUE(german_.has_value());
  EXPECT_EQ(german_->contentMarkdown, german);

  // A placeholder is refused by its marker, as the editor expects.
  EXPECT_NE(world
                .failureOf(store.publishLegalDocument(PlatformLegalDocumentKey::cookiePolicy, "v1.0",
                                                      kit::parseIso8601("2026-04-01T00:00:00Z")))
                .find("LEGAL_TODO"),
            std::string::npos);
}

// Checks what saving changes on the way in and that reading returns the same result.
TEST(PlatformSettingsArea, TheProfileIsStoredAsTheBackendKeepsIt) {
  PlatformSettingsAreaWorld world;
  SupabasePlatformSettingsStore store(world.client);
  PlatformOperatorProfile profile;
  profile.legalName = "Talvaris S.A.";
  profile.tradeName = "Talvaris";
  // The dashes are there to be removed: the stored number is 7791234567.
  profile.nip = "779-123-45-67";
  profile.addressLine = "ul. Polna 1";
  const PlatformOperatorProfile saved = world.await(store.saveOperatorProfile(profile));
  EXPECT_EQ(saved.nip, "7791234567");
  // No components were set, so the backend stores null and the client reads that as no value; the
  // plain address line is kept beside it.
  EXPECT_FALSE(saved.addressComponents.has_value());
  EXPECT_EQ(saved.addressLine, "ul. Polna 1");
  // Compares whole profiles, so a field that is stored differently from the save's reply would
  // show up here.
  EXPECT_EQ(world.await(store.getOperatorProfile()), saved);
}

}  // namespace
}  // namespace talvaris::localbackend
