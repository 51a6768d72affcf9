// The test replies of the party RPCs.
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::testing {

namespace {

// An unset text becomes a null member, so the key is still sent. A test that needs the key gone
// has to use withoutMember or withoutNested afterwards.
kit::Json orNullText(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json();
}

}  // namespace

// Only the values in PartyFixture can be chosen. The schema version, digest, null effectiveAt and
// fieldAuthority are fixed, and a test that needs others changes the result with withMember.
// Nothing is checked here, so invalid replies can be built as easily as valid ones.
kit::Json partyJson(const PartyFixture& f) {
  kit::JsonObjectBuilder fields;
  // These five go into the nested "fields" object, so a test has to change them with withNested;
  // withMember would add a key of the same name at the top level and leave the nested value as it
  // was.
  fields.set("displayName", f.displayName)
      .set("identifiers", f.identifiers)
      .set("countryCode", orNullText(f.countryCode))
      .set("registryStatus", orNullText(f.registryStatus))
      .set("registeredAddress", f.registeredAddress);
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", f.partyId)
      .set("revision", f.revision)
      .set("kind", orNullText(f.kind))
      .set("source", f.source)
      .set("state", f.state)
      .set("contentSha256", kDigest)
      .set("observedAt", f.observedAt)
      .set("effectiveAt", nullptr)
      .set("accountLinked", f.accountLinked)
      .set("fieldAuthority", kit::Json{{"displayName", "manual"}})
      .set("fields", fields.build())
      .build();
}

// The two optional members behave differently: country is written as null when unset, while
// recordKind is left out altogether. Tests rely on this to cover both forms of absence.
kit::Json identifierJson(std::string_view ns, std::string_view role, std::string_view value, bool verified,
                         std::optional<std::string> country, std::optional<std::string> recordKind) {
  kit::JsonObjectBuilder id;
  id.set("namespace", ns).set("role", role).set("value", value).set("verified", verified);
  id.set("country", orNullText(country));
  if (recordKind) id.set("recordKind", *recordKind);
  return id.build();
}

// The change is made in a builder started from the object, and the caller's object stays as it
// was, so one good reply can serve as the base for many broken ones.
kit::Json withMember(const kit::Json& object, std::string_view key, kit::Json value) {
  return kit::JsonObjectBuilder(object).set(key, std::move(value)).build();
}

kit::Json withoutMember(const kit::Json& object, std::string_view key) {
  return kit::JsonObjectBuilder(object).remove(key).build();
}

kit::Json withNested(const kit::Json& object, std::string_view outer, std::string_view key, kit::Json value) {
  // The nested object is read, changed and put back under the same key, so its other members
  // survive. For example, setting countryCode to 48 in "fields" leaves displayName and identifiers
  // untouched.
  return withMember(object, outer, withMember(object[outer], key, std::move(value)));
}

kit::Json withoutNested(const kit::Json& object, std::string_view outer, std::string_view key) {
  return withMember(object, outer, withoutMember(object[outer], key));
}

// The REGON number 123456785 appears in the first identifier, in the anchor and, after "gus:", in
// the source record; change them together to keep the candidate consistent. The tax identifier is
// sent with verified false, which matches the warning in the list below.
kit::Json registryCandidateJson() {
  kit::Json identifiers =
      kit::Json::array({identifierJson("REGON", "subject", "123456785", true, "PL", "registered_subject"),
                        identifierJson("PL:NIP", "subject_tax", "5840001122", false, "PL")});
  kit::Json fields = kit::JsonObjectBuilder()
                         .set("displayName", "SERWIS PÓŁNOC SPÓŁKA Z O.O.")
                         .set("countryCode", "PL")
                         .set("registryStatus", "status_not_provided")
                         .set("identifiers", identifiers)
                         .set("registeredAddress", kit::Json{{"line1", "ul. Długa 5/3"},
                                                             {"line2", nullptr},
                                                             {"postalCode", "80-831"},
                                                             {"city", "Gdańsk"}})
                         .build();
  // This is built by hand because identifierJson would always add a verified member, which the
  // anchor and the source record do not have.
  kit::Json anchor = kit::JsonObjectBuilder()
                         .set("namespace", "REGON")
                         .set("role", "subject")
                         .set("value", "123456785")
                         .set("country", "PL")
                         .set("recordKind", "registered_subject")
                         .build();
  kit::Json source = kit::JsonObjectBuilder()
                         .set("namespace", "GUS_BIR")
                         .set("role", "registry_record")
                         .set("value", "gus:123456785")
                         .set("country", "PL")
                         .build();
  return kit::JsonObjectBuilder()
      .set("fields", fields)
      .set("identityAnchors", kit::Json::array({anchor}))
      .set("canBeDocumentParty", true)
      .set("resolution", "ready")
      .set("addressMeaning", "registered_office")
      .set("warnings", kit::Json::array({"tax_identifier_not_verified"}))
      .set("sourceRecord", source)
      .build();
}

// Only the id varies between conflicts, so a test that puts several into one registry state needs
// to give each its own id to tell them apart.
kit::Json registryConflictJson(std::string_view id) {
  return kit::JsonObjectBuilder()
      .set("id", id)
      .set("reason", "display_name_disagreement")
      .set("provider", "gus_bir12")
      .set("observedAt", "2026-01-01T00:00:00Z")
      .set("sourceSchema", "gus_bir12.subject.v1")
      .set("candidate", registryCandidateJson())
      .build();
}

// The default freshUntil is ten seconds after the observedAt of registryConflictJson and about
// twelve hours after lastVerifiedAt, so a test with a controlled clock can stand on either side of
// it. The moreConflicts flag stays false however many conflicts are passed.
kit::Json registryStateJson(std::string_view partyId, std::int64_t revision, kit::Json conflicts,
                            std::string_view freshUntil) {
  // The same five values as the anchor in registryCandidateJson, so by default the state and its
  // candidate point to the same registry subject.
  kit::Json anchor = kit::JsonObjectBuilder()
                         .set("namespace", "REGON")
                         .set("role", "subject")
                         .set("value", "123456785")
                         .set("country", "PL")
                         .set("recordKind", "registered_subject")
                         .build();
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", partyId)
      .set("revision", revision)
      .set("canBeDocumentParty", true)
      .set("authorityPolicy", "talvaris.party.registry.fields.v1")
      .set("conflicts", conflicts)
      .set("moreConflicts", false)
      .set("sourceSchemaSha256", kDigest)
      .set("anchor", anchor)
      .set("primaryProvider", "gus_bir12")
      .set("lastVerifiedAt", "2025-12-31T12:00:00Z")
      .set("freshUntil", freshUntil)
      .set("addressMeaning", "registered_office")
      .build();
}

// The state decides two other members. "pending" gets a consent expiry and a null result revision,
// "approved" gets the expiry and result revision 4, and any other text gets null for both. The
// state is not checked, so an unknown one can be sent too. Revision 2 belongs to the claim and is
// independent of the revision inside the party.
kit::Json claimJson(std::string_view state, kit::Json party, kit::Json recipient) {
  const bool consented = state == "pending" || state == "approved";
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("claimId", kClaimId)
      .set("revision", 2)
      .set("state", state)
      .set("party", party)
      .set("recipient", recipient)
      .set("recipientIsMe", false)
      .set("issuerIsMe", true)
      .set("issuedExpiresAt", "2026-01-01T00:15:00Z")
      .set("consentExpiresAt", consented ? kit::Json("2026-01-02T00:00:00Z") : kit::Json())
      .set("resultPartyRevision", state == "approved" ? kit::Json(4) : kit::Json())
      .build();
}

}  // namespace talvaris::testing
