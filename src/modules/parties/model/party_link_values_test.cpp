// The readers of share pages, claims, claim access, claim pages, previews and verification states.
#include <gtest/gtest.h>

#include <functional>

#include "kit/json/testing/reply_checks.h"
#include "src/modules/parties/model/party_identity_verification.h"
#include "src/modules/parties/model/party_profile_link.h"
#include "src/modules/parties/model/party_share_page.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

// Checks that the strict readers accept well-formed replies and refuse bad ones with the exact
// message. Small builders produce a valid reply, and the tests then alter a single member or
// combine arguments that contradict each other. The first group of tests compares messages through
// valueRejection; the later group wraps a reader with linkReader and passes it to the kit's reply
// checks, which remove or change members by path. The builders default to party A, so the expected
// party passed to a reader is party A as well.
const PartyId kPartyAId = PartyId::require(testing::kPartyA);

using testing::claimJson;
using testing::partyJson;
using testing::withMember;
using testing::withoutMember;

// Gives the message of the FormatError that read throws, so a row can compare the exact text. When
// nothing is thrown it returns the fallback below, which the rows for accepted replies expect. An
// exception of another type leaves this helper and fails the test.
std::string valueRejection(const std::function<void()>& read) {
  try {
    read();
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "";
}

// The two ids differ only in their last digit, enough to tell the last grant of a page from an
// earlier one.
constexpr const char* kRecipient = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b01";
constexpr const char* kRecipientTwo = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b02";

// expiresAt is present but null, which the reader accepts; a row below removes the key to show
// that absence is refused. grantedAt is a parameter so that a row can pass text that is not a
// date.
kit::Json grant(const char* profile, kit::Json grantedAt = "2026-01-01T10:00:00Z") {
  return kit::JsonObjectBuilder()
      .set("recipientProfileId", profile)
      .set("recipientPartyId", testing::kPartyB)
      .set("grantedAt", grantedAt)
      .set("expiresAt", nullptr)
      .build();
}

// hasMore and next are set independently, so that pages whose flag and cursor disagree can be
// built.
kit::Json sharePage(kit::Json grants, bool hasMore, kit::Json next) {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", testing::kPartyA)
      .set("grants", grants)
      .set("hasMore", hasMore)
      .set("nextRecipientId", next)
      .build();
}

// The account is unlinked unless asked for. Preview replies pass true for the account party,
// because their reader refuses an unlinked one.
kit::Json person(const char* id = testing::kPartyA, bool accountLinked = false) {
  return partyJson(
      {.partyId = id, .kind = "person", .displayName = "Anna Nowak", .accountLinked = accountLinked});
}

// A page with more to come must name the recipient of its last grant as the cursor, and a final
// page must carry a null cursor.
TEST(PartySharePage, ReadsGrantsAndChecksTheCursor) {
  const PartySharePage page =
      PartySharePage::parse(sharePage(kit::Json::array({grant(kRecipient)}), true, kRecipient), kPartyAId);
  ASSERT_EQ(page.grants.size(), 1u);
  EXPECT_EQ(page.grants[0].grantedAt, kit::DateTime::utc(2026, 1, 1, 10));
  // The page holds one grant, so its recipient is also the last one and the cursor is valid.
  EXPECT_EQ(page.nextRecipientId, kRecipient);
  struct Row {
    const char* name;
    kit::Json reply;
    std::string message;
  };
  // The rows separate three levels: a bad page is an invalid projection, a flag and cursor that
  // disagree are an invalid cursor, and a bad grant has its own messages. In "cursor not the last"
  // the cursor names the first of two grants, so being somewhere on the page is not enough. The
  // repeated recipient comes with a valid final-page cursor, so only the repetition can cause the
  // refusal.
  for (const Row& row : std::vector<Row>{
           {"another party",
            withMember(sharePage(kit::Json::array(), false, nullptr), "partyId", testing::kPartyB),
            "Invalid share projection"},
           {"cursor key absent",
            withoutMember(sharePage(kit::Json::array(), false, nullptr), "nextRecipientId"),
            "Invalid share projection"},
           {"more without grants", sharePage(kit::Json::array(), true, kRecipient), "Invalid share cursor"},
           {"no more with a cursor", sharePage(kit::Json::array({grant(kRecipient)}), false, kRecipient),
            "Invalid share cursor"},
           {"cursor not the last",
            sharePage(kit::Json::array({grant(kRecipient), grant(kRecipientTwo)}), true, kRecipient),
            "Invalid share cursor"},
           {"the same recipient twice",
            sharePage(kit::Json::array({grant(kRecipient), grant(kRecipient)}), false, nullptr),
            "Invalid share recipient"},
           {"expiry key absent",
            sharePage(kit::Json::array({withoutMember(grant(kRecipient), "expiresAt")}), false, nullptr),
            "Invalid share recipient"},
           {"grant date not a date",
            sharePage(kit::Json::array({grant(kRecipient, "monday")}), false, nullptr), "Invalid share date"},
       }) {
    // The table shares one assertion, so the trace puts the row's name into a failure report.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(valueRejection([&] { PartySharePage::parse(row.reply, kPartyAId); }), row.message);
  }
}

// Covers the claim's own rules: which members each state needs, which parties may be linked and
// which ids and revisions are readable.
TEST(PartyProfileLink, ReadsClaimsAndRejectsContradictions) {
  const kit::Json issued = claimJson("issued", person());
  const PartyProfileLink claim = PartyProfileLink::parse(issued);
  EXPECT_EQ(claim.state, PartyProfileLinkState::issued);
  // An issued claim has no recipient yet, and the reader leaves the optional empty instead of
  // refusing the null.
  EXPECT_FALSE(claim.recipient);
  struct Row {
    const char* name;
    kit::Json reply;
    std::string message;
  };
  // Hex letters in upper case are still a UUID, so this id must be accepted, unlike "claim-1",
  // which has no UUID form.
  const std::string upperClaim = "7D1E2F30-4A5B-4C6D-8E9F-0A1B2C3D4E01";
  // Rows start from a claim that is valid apart from the named point, because the reader stops at
  // its first failed check. The approved row therefore includes a recipient and loses only its
  // result revision. The organization row is in a valid issued state, so it gets past the state
  // rules and fails on the party kind. Revision 0 sits just below the lowest accepted value, 1.
  for (const Row& row : std::vector<Row>{
           {"pending without recipient", claimJson("pending", person()), "Contradictory identity link state"},
           {"pending with recipient", claimJson("pending", person(), person(testing::kPartyB, true)), ""},
           {"unknown state", claimJson("waiting", person()), "Contradictory identity link state"},
           {"organization party", claimJson("issued", partyJson()),
            "Only person/profile linking is supported"},
           {"claim id not a UUID", withMember(issued, "claimId", "claim-1"), "Invalid link request ID"},
           {"claim id in upper case", withMember(issued, "claimId", upperClaim), ""},
           {"revision 0", withMember(issued, "revision", 0), "Invalid identity link projection"},
           {"result key absent", withoutMember(issued, "resultPartyRevision"),
            "Invalid identity link projection"},
           {"expiry not a date", withMember(issued, "issuedExpiresAt", "later"),
            "Invalid identity link projection"},
           {"approved without result",
            withMember(claimJson("approved", person(), person(testing::kPartyB, true)), "resultPartyRevision",
                       nullptr),
            "Contradictory identity link state"},
       }) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(valueRejection([&] { PartyProfileLink::parse(row.reply); }), row.message);
  }
}

// canIssue stays true because the reader ties no rule to it beyond being a boolean. The other two
// flags are parameters, since what they allow depends on the claim.
kit::Json access(bool canApprove, bool canCancel, kit::Json claim) {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", testing::kPartyA)
      .set("canIssue", true)
      .set("canApprove", canApprove)
      .set("canCancel", canCancel)
      .set("claim", claim)
      .build();
}

// Approving needs a pending claim that the acting user issued; cancelling needs a claim of
// whatever state.
TEST(PartyProfileLinkAccess, GrantsNeedAMatchingClaim) {
  const kit::Json pendingMine = claimJson("pending", person(), person(testing::kPartyB, true));
  EXPECT_EQ(
      valueRejection([&] { PartyProfileLinkAccess::parse(access(true, true, pendingMine), kPartyAId); }), "");
  // In order: cancelling with no claim, approving a pending claim that someone else issued, and a
  // claim on party B in a reply about party A. The last grants neither right, so only the party
  // mismatch can refuse it.
  for (const kit::Json& reply :
       {access(false, true, nullptr), access(true, false, withMember(pendingMine, "issuerIsMe", false)),
        access(false, false, claimJson("issued", person(testing::kPartyB)))}) {
    EXPECT_EQ(valueRejection([&] { PartyProfileLinkAccess::parse(reply, kPartyAId); }),
              "Contradictory identity link access");
  }
  // A null claim is a legal answer, but a missing key is a malformed reply and gets the shape
  // message instead of the contradiction message.
  EXPECT_EQ(valueRejection([&] {
              PartyProfileLinkAccess::parse(withoutMember(access(false, false, nullptr), "claim"), kPartyAId);
            }),
            "Invalid identity link access");
}

// Both readers delegate the claim itself to PartyProfileLink::parse, so these cases use readable
// claims and test only the rules around them.
TEST(PartyProfileLinkPageAndPreview, CheckCursorAndTheAccountParty) {
  const kit::Json issued = claimJson("issued", person());
  auto page = [&](kit::Json claims, bool hasMore, kit::Json next) {
    return kit::JsonObjectBuilder()
        .set("schemaVersion", 1)
        .set("claims", claims)
        .set("hasMore", hasMore)
        .set("nextId", next)
        .build();
  };
  // With a single claim on the page, its id is the one cursor that fits.
  EXPECT_EQ(PartyProfileLinkPage::parse(page(kit::Json::array({issued}), true, testing::kClaimId)).nextId,
            testing::kClaimId);
  // The flag and cursor agree here, so the refusal comes from the same claim id appearing twice.
  EXPECT_EQ(valueRejection([&] {
              PartyProfileLinkPage::parse(page(kit::Json::array({issued, issued}), false, nullptr));
            }),
            "Invalid identity link cursor");
  // An empty page cannot promise more, because there is no last claim for the cursor to name.
  EXPECT_EQ(valueRejection([&] { PartyProfileLinkPage::parse(page(kit::Json::array(), true, nullptr)); }),
            "Invalid identity link cursor");
  auto preview = [&](kit::Json claim) {
    return kit::JsonObjectBuilder()
        .set("schemaVersion", 1)
        .set("claim", claim)
        .set("accountParty", person(testing::kPartyB, true))
        .set("eligible", true)
        .build();
  };
  EXPECT_TRUE(PartyProfileLinkPreview::parse(preview(issued)).eligible);
  // This pending claim is complete and would be read on its own. The preview refuses it because
  // only an issued claim can be previewed, and that rule shares its message with the account
  // checks.
  EXPECT_EQ(valueRejection([&] {
              PartyProfileLinkPreview::parse(
                  preview(claimJson("pending", person(), person(testing::kPartyB, true))));
            }),
            "Invalid identity link account");
}

// The fixed revision 3 and party A match the reference used by the tests. The reason is fixed too,
// so passing configured as false creates a contradiction: an unconfigured provider must give
// "provider_not_configured".
kit::Json verification(const char* status, kit::Json until, bool configured = true) {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", testing::kPartyA)
      .set("partyRevision", 3)
      .set("accountLinked", true)
      .set("providerConfigured", configured)
      .set("available", false)
      .set("unavailableReason", "provider_flow_not_connected")
      .set("status", status)
      .set("verifiedUntil", until)
      .build();
}

// Covers the rules between members, after one accepted reply with a null expiry and one with a
// date.
TEST(PartyIdentityVerification, StatusAndExpiryMustAgree) {
  const PartyRef ref(testing::kPartyA, 3);
  // The wire text has an underscore while the enum member does not, so this checks the one name
  // that differs.
  EXPECT_EQ(PartyIdentityVerification::parse(verification("review_required", nullptr), ref).status,
            PartyIdentityVerificationStatus::reviewRequired);
  EXPECT_TRUE(
      PartyIdentityVerification::parse(verification("verified", "2026-06-01T00:00:00Z"), ref).verifiedUntil);
  const char* kContradictory = "Contradictory person verification projection";
  struct Row {
    const char* name;
    kit::Json reply;
    std::string message;
  };
  // The first four rows have a valid shape and fail on status, expiry or reason. The last two fail
  // the earlier shape check and so carry the other message. Revision 2 against an expected 3 shows
  // that an older reply is not taken for the current one.
  for (const Row& row : std::vector<Row>{
           {"camel-case status", verification("reviewRequired", nullptr), kContradictory},
           {"verified without expiry", verification("verified", nullptr), kContradictory},
           {"pending with expiry", verification("pending", "2026-06-01T00:00:00Z"), kContradictory},
           {"not configured with another reason", verification("unavailable", nullptr, false),
            kContradictory},
           {"available", withMember(verification("unavailable", nullptr), "available", true),
            "Invalid person verification projection"},
           {"another revision", withMember(verification("unavailable", nullptr), "partyRevision", 2),
            "Invalid person verification projection"},
       }) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(valueRejection([&] { PartyIdentityVerification::parse(row.reply, ref); }), row.message);
  }
}

}  // namespace
}  // namespace talvaris::parties

namespace talvaris::parties {
namespace {

// Each reader's required members: a reply without one is refused, never read as null.
kit::testing::ReadFailure linkReader(std::function<void(const kit::Json&)> read) {
  // The reader is captured by copy, so the returned function stays usable after the argument
  // passed to linkReader is gone.
  return [read](const kit::Json& value) { return kit::testing::failureOf([&] { read(value); }); };
}

// Removes the claim's members in turn. state has a different message because it is read only after
// the shape check has passed, where a missing state counts as an unknown one.
TEST(PartyProfileLinkReaders, EveryRequiredMemberOfAClaimMustBeThere) {
  const char* kInvalid = "Invalid identity link projection";
  kit::testing::expectMembersRequired(testing::claimJson("issued", person()),
                                      {{"schemaVersion", kInvalid},
                                       {"claimId", kInvalid},
                                       {"revision", kInvalid},
                                       {"party", kInvalid},
                                       {"recipientIsMe", kInvalid},
                                       {"recipient", kInvalid},
                                       {"consentExpiresAt", kInvalid},
                                       {"resultPartyRevision", kInvalid},
                                       {"issuerIsMe", kInvalid},
                                       {"issuedExpiresAt", kInvalid},
                                       {"state", "Contradictory identity link state"}},
                                      linkReader([](const kit::Json& v) { PartyProfileLink::parse(v); }));
  // Pending and approved claims need the consent's end and the recipient as values, not as null.
  const kit::Json pending = testing::claimJson("pending", person(), person(testing::kPartyB, true));
  // The path {"recipient", "kind"} changes a member inside the nested party. That claim still
  // satisfies the rules for pending, so it reaches the later check on the party kind.
  kit::testing::expectChangesRefused(
      pending,
      {{"pending without consent end", {"consentExpiresAt"}, nullptr, "Contradictory identity link state"},
       {"pending without recipient", {"recipient"}, nullptr, "Contradictory identity link state"},
       {"recipient an organization",
        {"recipient", "kind"},
        "organization",
        "Only person/profile linking is supported"}},
      linkReader([](const kit::Json& v) { PartyProfileLink::parse(v); }));
}

// Starts from replies that are accepted whole, so that a refusal can be traced to the member that
// was removed or changed.
TEST(PartyProfileLinkReaders, EveryRequiredMemberOfAccessPagesAndPreviewsMustBeThere) {
  const kit::Json pendingMine = testing::claimJson("pending", person(), person(testing::kPartyB, true));
  // The claim is pending and issued by the acting user, which is what allows both rights to be
  // true in the starting reply.
  kit::testing::expectMembersRequired(
      access(true, true, pendingMine),
      {{"schemaVersion", "Invalid identity link access"},
       {"partyId", "Invalid identity link access"},
       {"canIssue", "Invalid identity link access"},
       {"canApprove", "Invalid identity link access"},
       {"canCancel", "Invalid identity link access"},
       {"claim", "Invalid identity link access"}},
      linkReader([](const kit::Json& v) { PartyProfileLinkAccess::parse(v, kPartyAId); }));
  // The nested claim remains readable by itself; it is refused because its party is no longer the
  // one the access reply was requested for.
  kit::testing::expectChangesRefused(
      access(true, true, pendingMine),
      {{"claim on another party",
        {"claim", "party", "partyId"},
        testing::kPartyB,
        "Contradictory identity link access"}},
      linkReader([](const kit::Json& v) { PartyProfileLinkAccess::parse(v, kPartyAId); }));

  // hasMore is true and nextId names the only claim, so the complete page passes the cursor rule
  // before members are removed.
  const kit::Json page = kit::JsonObjectBuilder()
                             .set("schemaVersion", 1)
                             .set("claims", kit::Json::array({testing::claimJson("issued", person())}))
                             .set("hasMore", true)
                             .set("nextId", testing::kClaimId)
                             .build();
  kit::testing::expectMembersRequired(page,
                                      {{"schemaVersion", "Invalid identity link page"},
                                       {"claims", "Invalid identity link page"},
                                       {"hasMore", "Invalid identity link page"},
                                       {"nextId", "Invalid identity link page"}},
                                      linkReader([](const kit::Json& v) { PartyProfileLinkPage::parse(v); }));

  const kit::Json preview = kit::JsonObjectBuilder()
                                .set("schemaVersion", 1)
                                .set("claim", testing::claimJson("issued", person()))
                                .set("accountParty", person(testing::kPartyB, true))
                                .set("eligible", true)
                                .build();
  // A missing claim gives the claim reader's message, not the preview's: the preview's shape check
  // does not test that member, and PartyProfileLink::parse refuses it.
  kit::testing::expectMembersRequired(
      preview,
      {{"schemaVersion", "Invalid identity link preview"},
       {"claim", "Invalid identity link projection"},
       {"accountParty", "Invalid identity link preview"},
       {"eligible", "Invalid identity link preview"}},
      linkReader([](const kit::Json& v) { PartyProfileLinkPreview::parse(v); }));
  // The account party is still a person, so this isolates the rule that it must be linked to an
  // account.
  kit::testing::expectChangesRefused(
      preview,
      {{"account party not linked",
        {"accountParty", "accountLinked"},
        false,
        "Invalid identity link account"}},
      linkReader([](const kit::Json& v) { PartyProfileLinkPreview::parse(v); }));
}

// Paths such as {"grants", 0, "grantedAt"} reach into the first grant. A missing grant date is
// reported as an invalid recipient, whereas a present but unreadable one, tested above, is an
// invalid date.
TEST(PartySharePageReader, EveryRequiredMemberOfAPageAndAGrantMustBeThere) {
  kit::testing::expectMembersRequired(
      sharePage(kit::Json::array({grant(kRecipient)}), true, kRecipient),
      {{"schemaVersion", "Invalid share projection"},
       {"partyId", "Invalid share projection"},
       {"grants", "Invalid share projection"},
       {"hasMore", "Invalid share projection"},
       {"nextRecipientId", "Invalid share projection"},
       {{"grants", 0, "recipientProfileId"}, "Invalid share recipient"},
       {{"grants", 0, "recipientPartyId"}, "Invalid share recipient"},
       {{"grants", 0, "grantedAt"}, "Invalid share recipient"},
       {{"grants", 0, "expiresAt"}, "Invalid share recipient"}},
      linkReader([](const kit::Json& v) { PartySharePage::parse(v, kPartyAId); }));
}

// Besides the required members, this checks that a reply is tied to the exact party and revision
// asked for.
TEST(PartyIdentityVerificationReader, EveryRequiredMemberMustBeThereAndNameTheParty) {
  const char* kInvalid = "Invalid person verification projection";
  const PartyRef ref(testing::kPartyA, 3);
  // ref is captured by value, so the stored reader keeps its own copy of the expected party and
  // revision.
  const auto read = linkReader([ref](const kit::Json& v) { PartyIdentityVerification::parse(v, ref); });
  // Only status has the contradiction message, because the shape check does not cover it and the
  // later search finds no match.
  kit::testing::expectMembersRequired(verification("unavailable", nullptr),
                                      {{"schemaVersion", kInvalid},
                                       {"partyId", kInvalid},
                                       {"partyRevision", kInvalid},
                                       {"accountLinked", kInvalid},
                                       {"providerConfigured", kInvalid},
                                       {"available", kInvalid},
                                       {"unavailableReason", kInvalid},
                                       {"verifiedUntil", kInvalid},
                                       {"status", "Contradictory person verification projection"}},
                                      read);
  // Revision 4 is newer than the expected 3 and is refused like the older 2 above: the reader
  // needs equality, not a minimum.
  kit::testing::expectChangesRefused(verification("unavailable", nullptr),
                                     {{"another party", {"partyId"}, testing::kPartyB, kInvalid},
                                      {"another revision", {"partyRevision"}, 4, kInvalid}},
                                     read);
}

}  // namespace
}  // namespace talvaris::parties
