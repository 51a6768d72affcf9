// Invitation material, the backend's invitation answers and the invitation values.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/core/read_failure.h"
#include "src/invitations/access_invitation_values.h"
#include "src/invitations/invitation_material.h"
#include "src/invitations/invitation_outcomes.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/app_localizations.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris {
namespace {

using kit::Json;
using Kind = InvitationMaterialKind;

// Checks the invitation values by handing literal text and JSON to the parsing functions and
// comparing what comes back, with no backend and nothing shared between the tests. The order
// follows an invitation: pasted text becomes material, backend replies become outcomes, and
// outcomes become messages and decisions for the screens. Many tests loop over a table and use
// SCOPED_TRACE to name the failing row. Two questions recur: whether a word is matched exactly or
// after trimming and ignoring case, and whether an unknown word turns into a failure, a default or
// no value.
TEST(InvitationMaterial, ParsesWhatAPersonPastes) {
  // Holds both letter cases, a digit and the signs . _ - ~ = in one token, so a parser that
  // changed the case or dropped a sign would return something different.
  const std::string allowed = "Ab9._-~=zZ";
  const std::string token512(512, 'a');
  struct Case {
    const char* name;
    std::string input;
    Kind kind;
    // Set only in the rows whose kind is material, so a refused input must not hand out a partly
    // read token.
    std::optional<std::string> material;
  };
  // The bounds are tested from both sides: 512 characters are read and 513 are too long; "abcd" in
  // a link is read and "abc" is not, bare or in a link. A parameter given twice is invalid, while
  // a token next to a single code is ambiguous. Repetition wins over ambiguity: a token with
  // code=1 and code=2 is invalid. An escape is decoded, so ab%2Dcd yields "ab-cd". The host does
  // not matter, but the path and the place in the query do.
  const Case cases[] = {
      {"blanks only", "   \t ", Kind::empty, std::nullopt},
      {"2049 characters", std::string(2049, 'a'), Kind::tooLong, std::nullopt},
      {"bare token of 513", std::string(513, 'a'), Kind::tooLong, std::nullopt},
      {"bare token of 512", token512, Kind::material, token512},
      {"three characters", "abc", Kind::invalid, std::nullopt},
      {"inner blank", "abcd efgh", Kind::invalid, std::nullopt},
      {"a character outside the set", "abcd+efgh", Kind::invalid, std::nullopt},
      {"allowed signs, case kept, trimmed", "  " + allowed + " ", Kind::material, allowed},
      {"absolute link", "https://app.talvaris.test/activate?invitation_token=" + allowed, Kind::material,
       allowed},
      {"any scheme and host, trailing slash", "http://elsewhere.test:8080/activate/?invitation_token=abcd",
       Kind::material, "abcd"},
      {"relative link with an escape", "/activate?invitation_token=ab%2Dcd", Kind::material, "ab-cd"},
      {"two tokens", "/activate?invitation_token=abcd&invitation_token=efgh", Kind::invalid, std::nullopt},
      {"two invitation codes", "/activate?invitation_code=A&invitation_code=B", Kind::invalid, std::nullopt},
      {"two codes", "/activate?invitation_token=abcd&code=1&code=2", Kind::invalid, std::nullopt},
      {"token and code", "/activate?invitation_token=abcd&code=123456", Kind::ambiguous, std::nullopt},
      {"token and invitation code", "/activate?invitation_token=abcd&invitation_code=X", Kind::ambiguous,
       std::nullopt},
      {"only a code", "/activate?invitation_code=K7Q2M9X4W1ZP", Kind::invalid, std::nullopt},
      {"token in the fragment", "/activate#invitation_token=abcd", Kind::invalid, std::nullopt},
      {"another path", "/accept?invitation_token=abcd", Kind::invalid, std::nullopt},
      {"token too short in a link", "/activate?invitation_token=abc", Kind::invalid, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvitationMaterialParse parse = parseInvitationPersonInput(c.input);
    EXPECT_EQ(parse.kind, c.kind);
    EXPECT_EQ(parse.material, c.material);
  }
  // Each refused kind names its message's row; the screens show it in the user's language.
  struct Message {
    Kind kind;
    const char* key;
    const char* pl;
    const char* en;
    const char* de;
  };
  // Four refused kinds share three rows of text: ambiguous uses the key of invalid, so the person
  // reads the same sentence for both.
  for (const Message& m : std::vector<Message>{
           {Kind::empty, "materialEmpty", "Wklej poprawny link albo kod zaproszenia.",
            "Paste a valid invitation link or code.",
            "Fügen Sie einen gültigen Einladungslink oder -code ein."},
           {Kind::tooLong, "materialTooLong", "Wklejony link albo kod jest za długi.",
            "The pasted link or code is too long.", "Der eingefügte Link oder Code ist zu lang."},
           {Kind::invalid, "materialInvalid", "Nieprawidłowy link albo kod zaproszenia.",
            "Invalid invitation link or code.", "Ungültiger Einladungslink oder -code."},
           {Kind::ambiguous, "materialInvalid", "Nieprawidłowy link albo kod zaproszenia.",
            "Invalid invitation link or code.", "Ungültiger Einladungslink oder -code."}}) {
    SCOPED_TRACE(m.key);
    ASSERT_EQ(invitationMaterialValidationKey(m.kind), m.key);
    EXPECT_EQ(InvitationStrings::forLanguage("pl").text(m.key), m.pl);
    EXPECT_EQ(InvitationStrings::forLanguage("en").text(m.key), m.en);
    EXPECT_EQ(InvitationStrings::forLanguage("de").text(m.key), m.de);
  }
  // Good material has no message, so a caller must check for a key before looking one up. A key
  // the table lacks throws instead of giving an empty text.
  EXPECT_EQ(invitationMaterialValidationKey(Kind::material), std::nullopt);
  EXPECT_THROW((void)InvitationStrings::forLanguage("en").text("noSuchKey"), TextArgumentError);
}

TEST(InvitationMaterial, InputFromTheActivationAddress) {
  // This step only decides whether the address carries anything to read. The bare page gives no
  // value, and so does another path even with a token. With a query or a fragment the whole
  // address comes back unparsed, and judging it is left to parseInvitationPersonInput:
  // "/activate#x" is returned here although a token in a fragment is refused there.
  EXPECT_EQ(invitationPersonInputFromActivationRoute("https://app.talvaris.test/activate"), std::nullopt);
  EXPECT_EQ(
      invitationPersonInputFromActivationRoute("https://app.talvaris.test/activate/?invitation_token=abcd"),
      "https://app.talvaris.test/activate/?invitation_token=abcd");
  EXPECT_EQ(invitationPersonInputFromActivationRoute("/activate#x"), "/activate#x");
  EXPECT_EQ(invitationPersonInputFromActivationRoute("/register?invitation_token=abcd"), std::nullopt);
}

TEST(InvitationOutcomes, AcceptanceWordsAreExact) {
  // Each pair is checked in both directions, reading and writing. The outcome failure is not in
  // the list, because the reader gives it for words it does not know.
  const std::pair<const char*, AccessInvitationAcceptanceOutcome> words[] = {
      {"ready", AccessInvitationAcceptanceOutcome::ready},
      {"accepted", AccessInvitationAcceptanceOutcome::accepted},
      {"already_member", AccessInvitationAcceptanceOutcome::alreadyMember},
      {"membership_inactive", AccessInvitationAcceptanceOutcome::membershipInactive},
      {"already_accepted", AccessInvitationAcceptanceOutcome::alreadyAccepted},
      {"expired", AccessInvitationAcceptanceOutcome::expired},
      {"revoked", AccessInvitationAcceptanceOutcome::revoked},
      {"wrong_account", AccessInvitationAcceptanceOutcome::wrongAccount},
      {"invalid", AccessInvitationAcceptanceOutcome::invalid},
      {"unavailable", AccessInvitationAcceptanceOutcome::unavailable},
      {"needs_login", AccessInvitationAcceptanceOutcome::needsLogin},
      {"needs_activation", AccessInvitationAcceptanceOutcome::needsActivation},
      {"proposal_incomplete", AccessInvitationAcceptanceOutcome::proposalIncomplete},
  };
  for (const auto& [word, outcome] : words) {
    SCOPED_TRACE(word);
    EXPECT_EQ(accessInvitationAcceptanceOutcomeFromWire(Json(word)), outcome);
    EXPECT_EQ(accessInvitationAcceptanceOutcomeWire(outcome), word);
  }
  // A leading blank or capital letters already make a different word here, unlike the activation
  // codes, which are trimmed and read in any case. A number or null is answered with failure too
  // and does not throw.
  for (const Json& odd : {Json(" ready"), Json("READY"), Json("other"), Json(1), Json(nullptr)}) {
    EXPECT_EQ(accessInvitationAcceptanceOutcomeFromWire(odd), AccessInvitationAcceptanceOutcome::failure);
  }
}

TEST(InvitationOutcomes, AcceptanceReplies) {
  // Taken from the catalogue instead of written out, so the test keeps working when the keys
  // change. The catalogue must not be empty, since front() needs an element.
  const std::string known = OrganizationMemberCapabilityCatalog::entries().front().key;
  // Texts are trimmed before they are judged: " o1 " becomes "o1", and a name of blanks only
  // becomes no name. The two spellings of the capability key are equal after trimming, so one key
  // remains.
  AccessInvitationAcceptancePreview preview = parseAccessInvitationAcceptancePreview(
      Json{{"outcome", "ready"},
           {"organization_id", " o1 "},
           {"organization_name", "   "},
           {"role_key", " owner "},
           {"capability_keys", Json::array({Json(" " + known + " "), Json(known)})}});
  EXPECT_EQ(preview.outcome, AccessInvitationAcceptanceOutcome::ready);
  EXPECT_EQ(preview.organizationId, "o1");
  EXPECT_EQ(preview.organizationName, std::nullopt);
  EXPECT_EQ(preview.role, MembershipRole::owner);
  EXPECT_EQ(preview.capabilityKeys, std::vector<std::string>{known});
  EXPECT_TRUE(preview.canAccept());
  // An object with gaps is still read: no outcome becomes failure, "admin" gives no role, and a
  // capability value that is not a list gives no keys. Only a bad element inside a real list, as
  // below, refuses the reply.
  AccessInvitationAcceptanceResult other = parseAccessInvitationAcceptanceResult(
      Json{{"role_key", "admin"}, {"capability_keys", Json("not a list")}});
  EXPECT_EQ(other.outcome, AccessInvitationAcceptanceOutcome::failure);
  EXPECT_EQ(other.role, std::nullopt);
  EXPECT_TRUE(other.capabilityKeys.empty());
  // A key the catalogue does not know, an empty one or a non-text refuses the reply (the lookup then fails
  // as a service fault) instead of being dropped.
  for (const Json& odd : {Json("unknown.key"), Json(" "), Json(3), Json("devices")}) {
    SCOPED_TRACE(kit::json::compact(odd));
    EXPECT_THROW((void)parseAccessInvitationAcceptancePreview(
                     Json{{"outcome", "ready"},
                          {"role_key", "member"},
                          {"capability_keys", Json::array({Json(known), odd})}}),
                 kit::FormatError);
  }
  // A member's keys must hold what they imply.
  const OrganizationMemberCapability* implying = nullptr;
  // There is no break, so the last entry that implies other keys is kept. The pointer leads into
  // the catalogue's own list, which has to stay alive for the rest of the test.
  for (const OrganizationMemberCapability& entry : OrganizationMemberCapabilityCatalog::entries()) {
    if (!entry.impliedKeys.empty()) implying = &entry;
  }
  // A fatal check, because the lines below dereference the pointer.
  ASSERT_NE(implying, nullptr);
  AccessInvitationAcceptancePreview member = parseAccessInvitationAcceptancePreview(Json{
      {"outcome", "ready"}, {"role_key", "member"}, {"capability_keys", Json::array({Json(implying->key)})}});
  // The reply is ready and its key is known, yet the member cannot accept, because the keys
  // implied by it are absent.
  EXPECT_FALSE(member.canAccept());
  std::vector<Json> keys{Json(implying->key)};
  for (const std::string& implied : implying->impliedKeys) keys.emplace_back(implied);
  member = parseAccessInvitationAcceptancePreview(
      Json{{"outcome", "ready"}, {"role_key", "member"}, {"capability_keys", Json::array(std::move(keys))}});
  // Only the directly implied keys were added. If one of them implied a further key, the set would
  // still be incomplete, so the expectation is asked of the catalogue instead of being written as
  // true.
  EXPECT_EQ(member.canAccept(), OrganizationMemberCapabilityCatalog::isComplete(member.capabilityKeys));
  member.outcome = AccessInvitationAcceptanceOutcome::expired;
  EXPECT_FALSE(member.canAccept());
  // Caught by hand because the failure's key is compared as well. Without ADD_FAILURE a call that
  // did not throw would let the test pass. An array is refused outright, whereas an object without
  // an outcome is read as a failure.
  try {
    (void)parseAccessInvitationAcceptanceResult(Json::array());
    ADD_FAILURE() << "a reply that is no object was read";
  } catch (const ReadFailure& failure) {
    EXPECT_EQ(failure.key(), "acceptanceReplyInvalid");
  }
}

TEST(InvitationOutcomes, ActivationReplies) {
  using O = AccessInvitationActivationOutcome;
  // The second argument is the HTTP status. The outcome word is trimmed and its case ignored, so "
  // EXPIRED " is expired.
  EXPECT_EQ(parseAccessInvitationActivationResponse(Json{{"outcome", " EXPIRED "}}, 410).outcome, O::expired);
  EXPECT_EQ(parseAccessInvitationActivationResponse(Json{{"outcome", "identity_exists"}}, 409).outcome,
            O::existingAccount);
  // No outcome is given, so the status and the invitation id decide: 200 with an id counts as
  // activated. The numeric id 42 becomes the text "42". An unknown role key is kept as text while
  // the role stays empty; " member " fills both.
  AccessInvitationActivationResult named =
      parseAccessInvitationActivationResponse(Json{{"invitationId", 42}, {"roleKey", " anything "}}, 200);
  EXPECT_EQ(named.outcome, O::activated);
  EXPECT_EQ(named.invitationId, "42");
  EXPECT_EQ(named.roleKey, "anything");
  EXPECT_EQ(named.role, std::nullopt);
  EXPECT_EQ(
      parseAccessInvitationActivationResponse(Json{{"invitationId", 42}, {"roleKey", " member "}}, 200).role,
      MembershipRole::member);
  // The same kind of reply under status 400 gives a result equal to an untouched one, so even the
  // id "i1" is not carried over.
  EXPECT_EQ(parseAccessInvitationActivationResponse(Json{{"invitationId", "i1"}}, 400),
            AccessInvitationActivationResult{});
  // A session with a refresh token is also enough for activated when the outcome is absent, and
  // the token is trimmed.
  AccessInvitationActivationResult session =
      parseAccessInvitationActivationResponse(Json{{"session", Json{{"refresh_token", " r1 "}}}}, 200);
  EXPECT_EQ(session.outcome, O::activated);
  EXPECT_EQ(session.refreshToken, "r1");
  EXPECT_EQ(parseAccessInvitationActivationResponse(Json::array({Json("activated")}), 200).outcome,
            O::failure);
  // An unknown word is not treated like an absent one: with status 200 it gives failure, although
  // 200 with only an id gives activated.
  EXPECT_EQ(parseAccessInvitationActivationResponse(Json{{"outcome", "nonsense"}}, 200).outcome, O::failure);
  // The word reader itself answers with no value for an unknown word, so its caller can tell that
  // apart from a reported failure.
  EXPECT_EQ(accessInvitationActivationOutcomeFromCode(Json("nonsense")), std::nullopt);
  EXPECT_EQ(accessInvitationActivationOutcomeFromCode(Json("Accepted_Needs_Login")), O::acceptedNeedsLogin);
}

TEST(InvitationOutcomes, EveryActivationOutcomeSpeaksThreeLanguages) {
  using O = AccessInvitationActivationOutcome;
  // Written out by hand, so an outcome added to the type is covered only once it is added here
  // too.
  const O all[] = {O::ready,
                   O::activated,
                   O::acceptedNeedsPasswordReset,
                   O::acceptedNeedsLogin,
                   O::needsLogin,
                   O::revoked,
                   O::expired,
                   O::invalid,
                   O::unavailable,
                   O::proposalIncomplete,
                   O::membershipInactive,
                   O::existingAccount,
                   O::failure};
  std::set<std::string> seen;
  for (O outcome : all) {
    SCOPED_TRACE(static_cast<int>(outcome));
    const std::string pl = invitationActivationMessage("pl", outcome);
    const std::string en = invitationActivationMessage("en", outcome);
    const std::string de = invitationActivationMessage("de", outcome);
    EXPECT_NE(pl, en);
    EXPECT_NE(en, de);
    EXPECT_EQ(invitationActivationMessage("fr", outcome), de) << "German for any other language";
    // insert reports false for a text already in the set, so two outcomes sharing a Polish
    // sentence fail here.
    EXPECT_TRUE(seen.insert(pl).second) << "each outcome has its own text";
  }
  EXPECT_EQ(invitationActivationMessage("pl", O::expired), "To zaproszenie wygasło.");
  EXPECT_EQ(invitationActivationMessage("en", O::acceptedNeedsLogin),
            "The account has been activated. Sign in to continue.");
  EXPECT_EQ(
      invitationActivationMessage("de", O::failure),
      "Das Konto konnte nicht aktiviert werden. Prüfen Sie die Verbindung und versuchen Sie es erneut.");
}

TEST(AccessInvitationValues, WireWordsAndRelationships) {
  EXPECT_EQ(accessInvitationTypeFromWire("service_company_owner"), AccessInvitationType::serviceCompanyOwner);
  // An unknown type falls back to customerPortal instead of failing, just as an absent or blank
  // status counts as pending.
  EXPECT_EQ(accessInvitationTypeFromWire("anything"), AccessInvitationType::customerPortal);
  EXPECT_EQ(accessInvitationStatusFromWire(std::nullopt), AccessInvitationStatus::pending);
  EXPECT_EQ(accessInvitationStatusFromWire(" "), AccessInvitationStatus::pending);
  EXPECT_EQ(accessInvitationStatusFromWire("revoked"), AccessInvitationStatus::revoked);
  EXPECT_EQ(invitationDeliveryMethodWire(InvitationDeliveryMethod::manualCode), "manual_code");
  EXPECT_EQ(organizationCollaborationTypeFromName("external"), OrganizationCollaborationType::external);
  // Collaboration names are matched exactly, while the relationship below is trimmed and read in
  // any case: " Employee " is accepted and written back as "employee".
  EXPECT_EQ(organizationCollaborationTypeFromName("External"), std::nullopt);

  std::optional<OrganizationPersonRelationship> employee =
      OrganizationPersonRelationship::tryParse(" Employee ");
  ASSERT_TRUE(employee);
  EXPECT_EQ(employee->wire(), "employee");
  EXPECT_EQ(employee->membershipRole(), MembershipRole::member);
  EXPECT_TRUE(employee->isMemberCategory());
  EXPECT_EQ(OrganizationPersonRelationship::tryParse("customer")->membershipRole(), MembershipRole::customer);
  // An owner is a membership role but not a relationship, so the word gives no value.
  EXPECT_FALSE(OrganizationPersonRelationship::tryParse("owner"));
  EXPECT_FALSE(OrganizationPersonRelationship::tryParse(std::nullopt));

  const AppLocalizationsPl pl;
  const AppLocalizationsEn en;
  const AppLocalizationsDe de;
  // An unknown relationship, an absent one and a blank one share the label for "not specified", so
  // the summary always has something to show. Blanks around a known word do not matter.
  EXPECT_EQ(invitationProposalRelationshipLabel(pl, "partner"), "Nie określono");
  EXPECT_EQ(invitationProposalRelationshipLabel(en, std::nullopt), "Not specified");
  EXPECT_EQ(invitationProposalRelationshipLabel(de, " "), "Nicht angegeben");
  EXPECT_EQ(invitationProposalRelationshipLabel(pl, " employee "), "Pracownik");
}

TEST(AccessInvitationValues, CreateResultDecisions) {
  using O = AccessInvitationCreateOutcome;
  using D = AccessInvitationDeliveryState;
  EXPECT_EQ(accessInvitationCreateOutcomeFromWire("pending_exists"), O::pendingExists);
  // Creation words are case sensitive, so "Created" is a failure. An absent delivery state is read
  // as skipped, not as failed.
  EXPECT_EQ(accessInvitationCreateOutcomeFromWire("Created"), O::failure);
  EXPECT_EQ(accessInvitationDeliveryStateFromWire(std::nullopt), D::skipped);
  EXPECT_EQ(accessInvitationRecipientKindFromWire("new_account"), AccessInvitationRecipientKind::newAccount);
  struct Case {
    O outcome;
    D delivery;
    bool denial, retry, close;
  };
  // The answers depend on outcome and delivery together. A created invitation that was sent closes
  // the form; the same one with a failed delivery keeps it open and offers a retry. Forbidden and
  // failure are denials, while an existing member or a changed context is none of the three.
  const Case cases[] = {
      {O::created, D::sent, false, false, true},          {O::created, D::failed, false, true, false},
      {O::pendingExists, D::unknown, false, true, false}, {O::retryDelivery, D::skipped, false, false, true},
      {O::alreadyMember, D::sent, false, false, false},   {O::forbidden, D::sent, true, false, false},
      {O::failure, D::failed, true, false, false},        {O::contextChanged, D::failed, false, false, false},
  };
  for (const Case& c : cases) {
    // Packs both values into one number for the trace: outcome 2 with delivery 1 prints 21. This
    // stays readable while delivery values are below ten.
    SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + static_cast<int>(c.delivery));
    const AccessInvitationCreateDecision decision{.outcome = c.outcome, .delivery = c.delivery};
    EXPECT_EQ(decision.isBusinessDenial(), c.denial);
    EXPECT_EQ(decision.canRetryDelivery(), c.retry);
    EXPECT_EQ(decision.shouldCloseCreateForm(), c.close);
  }
  // The decision knows only that a code exists. With delivery skipped the code is shown for the
  // manual method but not for email; once sent, email shows it too. For an existing account it
  // stays hidden even with the manual method.
  AccessInvitationCreateDecision withCode{
      .outcome = O::created, .delivery = D::skipped, .hasActivationCode = true};
  EXPECT_TRUE(withCode.showsActivationCode(InvitationDeliveryMethod::manualCode));
  EXPECT_FALSE(withCode.showsActivationCode(InvitationDeliveryMethod::email));
  withCode.delivery = D::sent;
  EXPECT_TRUE(withCode.showsActivationCode(InvitationDeliveryMethod::email));
  withCode.recipientKind = AccessInvitationRecipientKind::existingAccount;
  EXPECT_FALSE(withCode.showsActivationCode(InvitationDeliveryMethod::manualCode));
}

TEST(AccessInvitationValues, TheActivationCodeNeverPrints) {
  const InvitationActivationCode code("K7Q2M9X4W1ZP");
  std::ostringstream log;
  log << "created " << code;
  EXPECT_EQ(log.str(), "created [activation code]");
  // PrintToString is what GoogleTest uses to print values in failed comparisons, so a failing test
  // does not write the code to its log either. The text is available only by asking for it through
  // reveal().
  EXPECT_EQ(::testing::PrintToString(code).find("K7Q2M9X4W1ZP"), std::string::npos);
  EXPECT_EQ(code.reveal(), "K7Q2M9X4W1ZP");
}

}  // namespace
}  // namespace talvaris
