// The party registry of the local stand-in backend: demo parties of the demo organization (customers,
// suppliers, people and one registry-anchored company with an open conflict), the owner's account party,
// and the directory RPCs over them.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/event_loop.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/text/uuid_text.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Rows: {"id": party id, "organization_id" (null for an account party), "profile_id" (account parties),
// "projection": the wire object}. Registry states: {"id": party id, "state": the state without conflicts
// resolved so far, "conflicts": [...]}.
constexpr const char* kPartiesTable = "party_projections";
// One row per registry-anchored party, under the party's own id, so a single id finds both the
// card and its open conflicts. A party without a row here is answered with "no registry anchor".
constexpr const char* kRegistryTable = "party_registry_states";

// Used for the demo party and for its registry state; the two rows must share the id, or the
// registry calls would find one without the other.
constexpr const char* kRegistryPartyId = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c07";

// The seed data for one card. nip, street, building, postalCode and city may be nullptr, and
// projection() then leaves them out or writes null. id and source are turned into strings without
// a check and must be set.
struct DemoParty {
  const char* id;
  const char* kind;
  const char* name;
  const char* source;
  const char* state;
  const char* nip;  // declared tax identifier, or nullptr
  const char* street;
  const char* building;
  const char* postalCode;
  const char* city;
};

// seedParties files these under the demo organization at revision 1. They cover the shapes a
// client has to cope with: a full address, a city alone, no address, no tax identifier, and the
// states "provisional", "stale" and "conflict".
constexpr DemoParty kDemoParties[] = {
    {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c01", "organization", "Hydro-Tech Poznań sp. z o.o.", "manual",
     "provisional", "7781234567", "Głogowska", "112", "60-243", "Poznań"},
    {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c02", "organization", "Chłodnie Pomorskie S.A.", "billing_profile",
     "provisional", "5841122334", "Elbląska", "47", "80-718", "Gdańsk"},
    {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c03", "organization", "Piekarnia Złoty Kłos", "legacy", "stale",
     nullptr, nullptr, nullptr, nullptr, "Wrocław"},
    {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c04", "person", "Jan Kowalski", "manual", "provisional", nullptr,
     "Lipowa", "3", "20-020", "Lublin"},
    {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c05", "person", "Maria Wiśniewska", "manual", "provisional", nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c06", "organization", "Części Przemysłowe Nord sp. z o.o.", "manual",
     "provisional", "9571010101", "Portowa", "9", "81-350", "Gdynia"},
    {kRegistryPartyId, "organization", "Serwis Północ sp. z o.o.", "registry", "conflict", "5840001122",
     "Długa", "5", "80-831", "Gdańsk"},
};

// The account cards of the demo owner and the demo member. Their rows carry a profile id in place
// of an organization id, and visibleParty and accountRowOf go by that difference.
constexpr const char* kOwnerPartyId = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10";
constexpr const char* kMemberPartyId = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11";
// A person card the second organization keeps for the demo owner, with a pending link request.
constexpr const char* kSecondOrganizationPersonId = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12";
// The seeded claim on the card above. It starts as "pending", so the approve, reject and cancel
// paths can be tried without going through a code first.
constexpr const char* kPendingClaimId = "4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7d01";

// Sharing codes and linking codes are kept only as their SHA-256: the stored world never holds a code.
constexpr const char* kSharesTable = "party_shares";
// The row id is the SHA-256 of the code, so a presented code is hashed and looked up directly with
// findRow.
constexpr const char* kShareCodesTable = "party_share_codes";
// Claims move from "issued" to "pending" and on to "approved", "rejected" or "cancelled". Rows
// stay in the table after a decision, which lets accountPartyLinked find earlier approvals.
constexpr const char* kClaimsTable = "party_profile_link_claims";
// Frozen copies the personal tools took: {"id": snapshot id, "owner_id", "request_id", "snapshot"}.
constexpr const char* kToolSnapshotsTable = "tool_party_snapshots";
// The page size of toolPartyImports; the other lists in this area use 30.
constexpr std::size_t kToolImportPage = 20;

// Turns a missing C string into JSON null, so the null pointer is not handed to the Json
// constructor for text.
Json nullable(const char* text) {
  return text ? Json(text) : Json();
}

// A digest of the right form, different per party and revision.
std::string demoDigest(const std::string& id, std::int64_t revision) {
  // A 36-character id loses its four dashes, and the 32 hex digits are doubled to 64 and cut to
  // 62. The revision's low byte fills the last two places: revision 1 ends in "01", revision 17 in
  // "11". Revisions that differ by 256 share a digest. The revision must not be negative, as the
  // remainder would then be a negative index.
  std::string hex;
  for (char c : id) {
    if (c != '-') hex += c;
  }
  hex += hex;
  hex = hex.substr(0, 62);
  const char* digits = "0123456789abcdef";
  hex += digits[(revision / 16) % 16];
  hex += digits[revision % 16];
  return hex;
}

// Builds the wire object of a card from its seed data. The source drives most of the differences:
// a "registry" card gets a verified REGON identifier, a registry status and registry authority
// over its address, while other cards name their source as the authority for the display name
// alone.
Json projection(const DemoParty& p, std::int64_t revision, bool accountLinked = false) {
  kit::JsonArrayBuilder identifiers;
  if (std::string_view(p.source) == "registry") {
    identifiers.push(Json{{"namespace", "REGON"},
                          {"role", "subject"},
                          {"value", "123456785"},
                          {"country", "PL"},
                          {"recordKind", "registered_subject"},
                          {"verified", true}});
  }
  // The tax number is one the party declared itself, so it is marked unverified even on a registry
  // card, next to the verified REGON entry.
  if (p.nip) {
    identifiers.push(Json{{"namespace", "tax"},
                          {"role", "declared_tax_identifier"},
                          {"value", p.nip},
                          {"country", "PL"},
                          {"verified", false}});
  }
  Json address = nullptr;
  // The city decides whether there is an address at all. "Długa" with building "5" gives the line
  // "Długa 5"; a city without a street gives an address object whose line1, street and
  // buildingNumber are null.
  if (p.city) {
    std::string line1;
    if (p.street) line1 = std::string(p.street) + (p.building ? " " + std::string(p.building) : "");
    address = kit::JsonObjectBuilder()
                  .set("line1", line1.empty() ? Json() : Json(line1))
                  .set("street", nullable(p.street))
                  .set("buildingNumber", nullable(p.building))
                  .set("postalCode", nullable(p.postalCode))
                  .set("city", p.city)
                  .set("country", "PL")
                  .build();
  }
  const std::string source = p.source;
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", p.id)
      .set("revision", revision)
      .set("kind", p.kind)
      .set("source", source)
      .set("state", p.state)
      .set("contentSha256", demoDigest(p.id, revision))
      .set("observedAt", "2026-01-15T09:00:00Z")
      .set("effectiveAt", nullptr)
      .set("accountLinked", accountLinked)
      .set("fieldAuthority", source == "registry"
                                 ? Json{{"displayName", "registry"}, {"registeredAddress", "registry"}}
                                 : Json{{"displayName", source}})
      .set("fields", kit::JsonObjectBuilder()
                         .set("displayName", p.name)
                         .set("identifiers", std::move(identifiers).build())
                         .set("countryCode", "PL")
                         .set("registryStatus", source == "registry" ? Json("status_not_provided") : Json())
                         .set("registeredAddress", address)
                         .build())
      .build();
}

// The one open conflict of the registry demo party. Its anchor carries the same REGON value as the
// card's identifier, so both describe the same subject and the dispute is about the display name.
// resolve_party_registry_conflict copies the candidate's displayName and registeredAddress, so
// those two must stay present under "fields".
Json registryConflict() {
  Json anchor{{"namespace", "REGON"},
              {"role", "subject"},
              {"value", "123456785"},
              {"country", "PL"},
              {"recordKind", "registered_subject"}};
  Json candidate =
      kit::JsonObjectBuilder()
          .set("fields", kit::JsonObjectBuilder()
                             .set("displayName", "SERWIS PÓŁNOC SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ")
                             .set("countryCode", "PL")
                             .set("registryStatus", "status_not_provided")
                             .set("identifiers", Json::array({Json{{"namespace", "REGON"},
                                                                   {"role", "subject"},
                                                                   {"value", "123456785"},
                                                                   {"country", "PL"},
                                                                   {"recordKind", "registered_subject"},
                                                                   {"verified", true}},
                                                              Json{{"namespace", "PL:NIP"},
                                                                   {"role", "subject_tax"},
                                                                   {"value", "5840001122"},
                                                                   {"country", "PL"},
                                                                   {"verified", false}}}))
                             .set("registeredAddress", Json{{"line1", "ul. Długa 5"},
                                                            {"postalCode", "80-831"},
                                                            {"city", "Gdańsk"},
                                                            {"country", "PL"}})
                             .build())
          .set("identityAnchors", Json::array({anchor}))
          .set("canBeDocumentParty", true)
          .set("resolution", "ready")
          .set("addressMeaning", "registered_office")
          .set("warnings", Json::array({"tax_identifier_not_verified"}))
          .set("sourceRecord", Json{{"namespace", "GUS_BIR"},
                                    {"role", "registry_record"},
                                    {"value", "gus:123456785"},
                                    {"country", "PL"}})
          .build();
  return kit::JsonObjectBuilder()
      .set("id", "gus-conflict-1")
      .set("reason", "display_name_disagreement")
      .set("provider", "gus_bir12")
      .set("observedAt", "2026-01-20T07:30:00Z")
      .set("sourceSchema", "gus_bir12.subject.v1")
      .set("candidate", candidate)
      .build();
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // of UTF-8 letters can be where char is signed. The work is done byte by byte, so in the C
  // locale just A to Z change.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Finds a row by its text id, or gives nullptr. The pointer leads into the table's rows, so a
// handler that goes on to replace that table takes copies of what it needs first.
const Json* findRow(const FakeBackend& backend, const char* table, std::string_view id) {
  for (const Json& row : backend.rows(table).elements()) {
    if (row["id"].isString() && row["id"].asString() == id) return &row;
  }
  return nullptr;
}

// A party row is seen by the staff of its organization, an account party by its own person only;
// anyone else is told it is not visible.
const Json& visibleParty(const FakeBackend& backend, const CallContext& call, const Json* row) {
  // The caller is established before the row is looked at, so someone not signed in is refused the
  // same way whether or not the party exists.
  const std::string caller = requireCaller(call);
  // A null row falls through to the refusal at the end. An unknown id and a card the caller may
  // not see therefore give the same answer, and callers can pass the result of findRow unchecked.
  if (row != nullptr) {
    const Json& organization = (*row)["organization_id"];
    if (organization.isString() &&
        membershipOf(backend, caller, std::string(organization.asString())).staff()) {
      return *row;
    }
    // On an organization's card profile_id is null, which does not equal a caller's id, so this
    // matches an account card of that very person.
    if ((*row)["profile_id"] == Json(caller)) return *row;
  }
  refuse("42501", "party not visible");
}

// Replaces the row of that id (same order), keeping the table's key.
void putRow(FakeBackend& backend, const char* table, const Json& row) {
  // The table is rebuilt and set as a whole. Keeping the replaced row in its place matters for
  // claims, because latestClaim takes the last one in table order as the newest.
  kit::JsonArrayBuilder rows;
  bool replaced = false;
  for (const Json& existing : backend.rows(table).elements()) {
    if (existing["id"] == row["id"]) {
      rows.push(row);
      replaced = true;
    } else {
      rows.push(existing);
    }
  }
  // Without a row of that id the new one goes to the end, so the same call serves for insert and
  // update.
  if (!replaced) rows.push(row);
  backend.setTable(table, std::move(rows).build());
}

// The revision comes from the card and the conflicts from the registry row; the other values are
// fixed for the demo. The anchor repeats the REGON value of the card's verified identifier, and
// the two must stay equal.
Json registryStateReply(const Json& row, const Json& projection) {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", row["id"])
      .set("revision", projection["revision"])
      .set("canBeDocumentParty", true)
      .set("authorityPolicy", "talvaris.party.registry.fields.v1")
      .set("conflicts", row["conflicts"])
      .set("moreConflicts", false)
      .set("sourceSchemaSha256", std::string(64, 'a'))
      .set("anchor", Json{{"namespace", "REGON"},
                          {"role", "subject"},
                          {"value", "123456785"},
                          {"country", "PL"},
                          {"recordKind", "registered_subject"}})
      .set("primaryProvider", "gus_bir12")
      .set("lastVerifiedAt", "2026-01-20T07:30:00Z")
      .set("freshUntil", "2026-02-19T07:30:00Z")
      .set("addressMeaning", "registered_office")
      .build();
}

// Sets the starting rows of the six tables the RPCs here work on. Running it again puts the tables
// back to that state, since each one is set whole and not added to.
void seedParties(FakeBackend& backend) {
  kit::JsonArrayBuilder rows;
  for (const DemoParty& p : kDemoParties) {
    rows.push(Json{{"id", p.id},
                   {"organization_id", demo::kOrganizationId},
                   {"profile_id", nullptr},
                   {"projection", projection(p, 1)}});
  }
  const DemoParty owner{kOwnerPartyId, "person", "Anna Nowak", "profile", "provisional",
                        nullptr,       nullptr,  nullptr,      nullptr,   nullptr};
  rows.push(Json{{"id", kOwnerPartyId},
                 {"organization_id", nullptr},
                 {"profile_id", demo::kOwnerId},
                 {"projection", projection(owner, 1, true)}});
  const DemoParty member{
      kMemberPartyId, "person", "Marek Wiśniewski", "profile", "provisional", nullptr, nullptr, nullptr,
      nullptr,        nullptr};
  rows.push(Json{{"id", kMemberPartyId},
                 {"organization_id", nullptr},
                 {"profile_id", demo::kMemberId},
                 {"projection", projection(member, 1, true)}});
  const DemoParty kept{kSecondOrganizationPersonId,
                       "person",
                       "Olga Nowak (klientka)",
                       "manual",
                       "provisional",
                       nullptr,
                       "Ogrodowa",
                       "8",
                       "00-896",
                       "Warszawa"};
  // This card starts at revision 2 while the others start at 1, so a client that assumes revision
  // 1 gets 40001 when it issues or requests a link for it.
  rows.push(Json{{"id", kSecondOrganizationPersonId},
                 {"organization_id", demo::kSecondOrganizationId},
                 {"profile_id", nullptr},
                 {"projection", projection(kept, 2)}});
  backend.setTable(kPartiesTable, std::move(rows).build());
  // The member reads the owner's card; the owner has a pending request to link the card kept for them.
  backend.setTable(kSharesTable, Json::array({Json{{"id", std::string(kOwnerPartyId) + ":" + demo::kMemberId},
                                                   {"party_id", kOwnerPartyId},
                                                   {"recipient_profile_id", demo::kMemberId},
                                                   {"recipient_party_id", kMemberPartyId},
                                                   {"granted_at", "2026-01-12T10:15:00Z"}}}));
  // Codes come into being through create_my_party_share alone, so the table starts empty but
  // exists for the lookups.
  backend.setTable(kShareCodesTable, Json::array());
  // A pending claim is judged by consent_expires_at, so the issue deadline in January 2026 does
  // not end it, and the year 2099 keeps it open for the demo. code_sha256 is null, as it is for a
  // claim that reached "pending" through a request.
  backend.setTable(kClaimsTable, Json::array({Json{{"id", kPendingClaimId},
                                                   {"revision", 2},
                                                   {"state", "pending"},
                                                   {"organization_id", demo::kSecondOrganizationId},
                                                   {"party_id", kSecondOrganizationPersonId},
                                                   {"issuer_profile_id", demo::kOwnerId},
                                                   {"recipient_profile_id", demo::kOwnerId},
                                                   {"recipient_party_id", kOwnerPartyId},
                                                   {"code_sha256", nullptr},
                                                   {"issued_expires_at", "2026-01-20T09:15:00Z"},
                                                   {"consent_expires_at", "2099-01-01T00:00:00Z"},
                                                   {"result_party_revision", nullptr},
                                                   {"request_ids", Json::array()}}}));
  backend.setTable(
      kRegistryTable,
      Json::array({Json{{"id", kRegistryPartyId}, {"conflicts", Json::array({registryConflict()})}}}));
  backend.setTable(kToolSnapshotsTable, Json::array());
}

// Deadlines are written and tested with this one clock, the event loop's wall clock, so an expiry
// time and the check in passed() cannot disagree about the present.
kit::DateTime nowTime() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true);
}

bool passed(const Json& isoTime) {
  // A value that is not a string or does not parse as a time leaves this empty and counts as
  // passed, so a broken or null deadline closes a code or claim instead of leaving it open for
  // good. The deadline itself is already too late: at exactly 10:15:00 a code expiring at 10:15:00
  // is refused.
  std::optional<kit::DateTime> at =
      isoTime.isString() ? kit::tryParseIso8601(isoTime.asString()) : std::nullopt;
  return !at || !(nowTime() < *at);
}

std::string randomHex(std::size_t bytes) {
  const char* digits = "0123456789abcdef";
  std::string hex;
  // Each byte gives two digits, high half first, so 0xa7 becomes "a7" and 32 bytes become 64
  // characters. The bytes are read as unsigned so that the shift yields an index from 0 to 15.
  for (unsigned char byte : kit::secureRandomBytes(bytes)) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0f];
  }
  return hex;
}

// The caller's own account party row (refused when the caller has none).
const Json& accountRowOf(const FakeBackend& backend, const std::string& caller) {
  for (const Json& row : backend.rows(kPartiesTable).elements()) {
    if (row["profile_id"] == Json(caller)) return row;
  }
  refuse("P0002", "no account party");
}

// The caller's own account party, refused unless it is `partyId`.
const Json& ownAccountParty(const FakeBackend& backend, const CallContext& call, const std::string& partyId) {
  // Two different refusals can come out of this: P0002 for a caller without an account card, and
  // 42501 for one who names a card other than their own.
  const Json& row = accountRowOf(backend, requireCaller(call));
  if (row["id"] != Json(partyId)) refuse("42501", "not your account party");
  return row;
}

// Rebuilds the table from the rows that do not match, in their old order. Matching nothing is no
// error and is not reported, so callers that need to know must look for themselves.
void deleteRows(FakeBackend& backend, const char* table, const std::function<bool(const Json&)>& match) {
  kit::JsonArrayBuilder rows;
  for (const Json& row : backend.rows(table).elements()) {
    if (!match(row)) rows.push(row);
  }
  backend.setTable(table, std::move(rows).build());
}

// Registers the calls by which a person shares their own account card. A code is created and
// handed over, another person accepts it and gets a share row, and the owner can list the shares,
// withdraw one, or revoke a code. Revoking a code leaves shares already accepted in place; those
// are removed one by one with revoke_my_party_share.
void installSharingRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_my_party_shares", [b](const Json& params, const CallContext& call) -> Json {
    const std::string partyId = requiredTextParam(params, "party_id_input");
    // Called for its refusals; the returned row is not needed.
    ownAccountParty(*b, call, partyId);
    const Json& after = params["after_recipient_input"];
    std::vector<Json> grants;
    for (const Json& row : b->rows(kSharesTable).elements()) {
      if (row["party_id"] != Json(partyId)) continue;
      // The cursor is the last recipient already shown, so equal ids are skipped too. This test
      // and the sort below must use the same plain string order, or pages would repeat or miss
      // grants.
      if (after.isString() && row["recipient_profile_id"].asString() <= after.asString()) continue;
      grants.push_back(row);
    }
    std::sort(grants.begin(), grants.end(), [](const Json& l, const Json& r) {
      return l["recipient_profile_id"].asString() < r["recipient_profile_id"].asString();
    });
    // With 31 grants the caller gets 30, hasMore is true and nextRecipientId is the 30th
    // recipient; a call with that id returns the last one.
    const bool more = grants.size() > 30;
    if (more) grants.resize(30);
    kit::JsonArrayBuilder out;
    for (const Json& g : grants) {
      out.push(Json{{"recipientProfileId", g["recipient_profile_id"]},
                    {"recipientPartyId", g["recipient_party_id"]},
                    {"grantedAt", g["granted_at"]},
                    {"expiresAt", nullptr}});
    }
    return Json{{"schemaVersion", 1},
                {"partyId", partyId},
                {"grants", std::move(out).build()},
                {"hasMore", more},
                {"nextRecipientId", more ? grants.back()["recipient_profile_id"] : Json()}};
  });
  backend.onRpc("create_my_party_share", [b](const Json& params, const CallContext& call) -> Json {
    const std::string partyId = requiredTextParam(params, "party_id_input");
    ownAccountParty(*b, call, partyId);
    // The plain token exists in this reply and nowhere in the tables. The stored row keeps its
    // SHA-256, so a lost token cannot be read back and a new one has to be created.
    const std::string token = randomHex(32);
    // The lifetime of 900 seconds is written here and again in the reply as expiresInSeconds; the
    // two have to change together.
    appendRow(*b, kShareCodesTable,
              Json{{"id", kit::sha256Hex(token)},
                   {"party_id", partyId},
                   {"owner_profile_id", *call.userId},
                   {"expires_at", (nowTime() + std::chrono::seconds(900)).toIso8601()},
                   {"revoked", false}});
    return Json{{"token", token}, {"expiresInSeconds", 900}};
  });
  backend.onRpc("revoke_my_issued_party_share", [b](const Json& params, const CallContext& call) -> Json {
    const std::string caller = requireCaller(call);
    const std::string digest = kit::sha256Hex(requiredTextParam(params, "token_input"));
    // The digest and the owner must both match, so a foreign code and an unknown one get the same
    // refusal. Expiry is not considered, so an expired code can still be revoked.
    const int changed = updateRows(
        *b, kShareCodesTable,
        [&](const Json& row) { return row["id"] == Json(digest) && row["owner_profile_id"] == Json(caller); },
        [](Json row) { return withColumn(std::move(row), "revoked", true); });
    if (changed == 0) refuse("42501", "not your code");
    return Json(nullptr);
  });
  backend.onRpc("revoke_my_party_share", [b](const Json& params, const CallContext& call) -> Json {
    const std::string partyId = requiredTextParam(params, "party_id_input");
    const std::string recipient = requiredTextParam(params, "recipient_profile_id_input");
    ownAccountParty(*b, call, partyId);
    // A share that is not there is not refused: the caller wanted it gone, and the reply is null
    // either way.
    deleteRows(*b, kSharesTable, [&](const Json& row) {
      return row["party_id"] == Json(partyId) && row["recipient_profile_id"] == Json(recipient);
    });
    return Json(nullptr);
  });
  backend.onRpc("accept_my_party_share", [b](const Json& params, const CallContext& call) -> Json {
    const std::string caller = requireCaller(call);
    const std::string digest = kit::sha256Hex(requiredTextParam(params, "token_input"));
    const Json* code = findRow(*b, kShareCodesTable, digest);
    // An unknown code, a revoked one, an expired one and the caller's own get one common refusal,
    // so the answer does not tell which it was. The null test must stay first, as the other tests
    // read the row.
    if (code == nullptr || (*code)["revoked"] == Json(true) || passed((*code)["expires_at"]) ||
        (*code)["owner_profile_id"] == Json(caller)) {
      refuse("42501", "sharing code unavailable");
    }
    const std::string partyId(std::string((*code)["party_id"].asString()));
    // The recipient's own card is looked up before the shares are touched, so a caller without an
    // account card is refused with the table unchanged.
    const Json& mine = accountRowOf(*b, caller);
    // The share id is built from the party and the recipient, so removing the old row first keeps
    // one share per pair; accepting again just renews granted_at. The code row is not changed, so
    // the code works until it expires or is revoked. The seeded share uses the same id form.
    deleteRows(*b, kSharesTable, [&](const Json& row) { return row["id"] == Json(partyId + ":" + caller); });
    appendRow(*b, kSharesTable,
              Json{{"id", partyId + ":" + caller},
                   {"party_id", partyId},
                   {"recipient_profile_id", caller},
                   {"recipient_party_id", mine["id"]},
                   {"granted_at", nowIso()}});
    const Json* party = findRow(*b, kPartiesTable, partyId);
    if (party == nullptr) refuse("P0002", "party gone");
    return (*party)["projection"];
  });
}

// The claim as the caller sees it.
Json claimReply(const FakeBackend& backend, const Json& claim, const std::string& caller) {
  // The cards are read from the table at reply time, so the claim shows their present revisions,
  // not those at the time of issuing. A card that is missing becomes null, and so does the
  // recipient while the claim has none.
  const Json* party = findRow(backend, kPartiesTable, claim["party_id"].asString());
  const Json* recipient = claim["recipient_party_id"].isString()
                              ? findRow(backend, kPartiesTable, claim["recipient_party_id"].asString())
                              : nullptr;
  // issuerIsMe goes by staff membership in the claim's organization, not by issuer_profile_id, so
  // a colleague of the issuer sees the claim from the issuing side as well.
  const bool issuerSide =
      membershipOf(backend, caller, std::string(claim["organization_id"].asString())).staff();
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("claimId", claim["id"])
      .set("revision", claim["revision"])
      .set("state", claim["state"])
      .set("party", party ? (*party)["projection"] : Json())
      .set("recipient", recipient ? (*recipient)["projection"] : Json())
      .set("recipientIsMe", claim["recipient_profile_id"] == Json(caller))
      .set("issuerIsMe", issuerSide)
      .set("issuedExpiresAt", claim["issued_expires_at"])
      .set("consentExpiresAt", claim["consent_expires_at"])
      .set("resultPartyRevision", claim["result_party_revision"])
      .build();
}

// Each open state has its own deadline: 15 minutes for the code while "issued", seven days for the
// consent while "pending". A decided claim is not live whatever its times say. Expiry is worked
// out here on reading; the stored state stays as it was.
bool claimLive(const Json& claim) {
  if (claim["state"] == Json("issued")) return !passed(claim["issued_expires_at"]);
  if (claim["state"] == Json("pending")) return !passed(claim["consent_expires_at"]);
  return false;
}

// The newest claim on the party, or none.
const Json* latestClaim(const FakeBackend& backend, const std::string& partyId) {
  const Json* latest = nullptr;
  for (const Json& row : backend.rows(kClaimsTable).elements()) {
    // The loop goes on after a match, so the last row in table order wins. New claims are added
    // with appendRow and changed ones keep their place through putRow.
    if (row["party_id"] == Json(partyId)) latest = &row;
  }
  return latest;
}

// The code's digest is cleared once the claim is requested or decided. A used code thus matches no
// row and is refused like one that never existed.
const Json& claimByCode(const FakeBackend& backend, const std::string& code) {
  const Json digest(kit::sha256Hex(code));
  for (const Json& row : backend.rows(kClaimsTable).elements()) {
    if (row["code_sha256"] == digest) return row;
  }
  refuse("42501", "linking code unavailable");
}

bool accountPartyLinked(const FakeBackend& backend, const Json& accountRow) {
  for (const Json& row : backend.rows(kClaimsTable).elements()) {
    // An account card counts as linked when an approved claim names it as recipient. This is
    // looked up in the claims, because approval sets accountLinked on the organization's card and
    // not on the account card.
    if (row["recipient_party_id"] == accountRow["id"] && row["state"] == Json("approved")) return true;
  }
  return false;
}

// Registers the calls that tie an organization's person card to that person's account. Staff issue
// a code, the person previews and requests the link with it, and staff approve or reject. The
// claim's revision rises with every step, for example issued at 1, requested at 2, approved at 3,
// and the deciding call must name the current one.
void installProfileLinkRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_my_party_profile_link_state", [b](const Json& params, const CallContext& call) -> Json {
    const std::string partyId = requiredTextParam(params, "party_id_input");
    const Json& row = visibleParty(*b, call, findRow(*b, kPartiesTable, partyId));
    const std::string caller = *call.userId;  // signed in: visibleParty refuses anyone else
    // An account card belongs to no organization, so its own person is not staff here and is
    // offered neither issuing, approving nor cancelling.
    const bool staff = row["organization_id"].isString() &&
                       membershipOf(*b, caller, std::string(row["organization_id"].asString())).staff();
    const Json& party = row["projection"];
    const Json* claim = latestClaim(*b, partyId);
    const bool open = claim && ((*claim)["state"] == Json("issued") || (*claim)["state"] == Json("pending"));
    const bool linkable = staff && party["kind"] == Json("person") && party["accountLinked"] == Json(false);
    // An earlier claim blocks issuing while it is live. Once its deadline has passed, or it was
    // decided without a link, canIssue is true again, matching the check in
    // issue_my_party_profile_link.
    return Json{{"schemaVersion", 1},
                {"partyId", partyId},
                {"canIssue", linkable && !(claim && claimLive(*claim))},
                {"canApprove", linkable && claim && (*claim)["state"] == Json("pending")},
                {"canCancel", staff && open},
                {"claim", claim ? claimReply(*b, *claim, caller) : Json()}};
  });
  backend.onRpc(
      "get_my_party_profile_link_requests", [b](const Json& params, const CallContext& call) -> Json {
        const std::string caller = requireCaller(call);
        const Json& after = params["after_id_input"];
        std::vector<Json> mine;
        for (const Json& row : b->rows(kClaimsTable).elements()) {
          // The recipient is null until someone requests the link, so a claim that is merely
          // issued appears in nobody's list. Decided and expired ones stay in it with their state.
          if (row["recipient_profile_id"] != Json(caller)) continue;
          if (after.isString() && row["id"].asString() <= after.asString()) continue;
          mine.push_back(row);
        }
        std::sort(mine.begin(), mine.end(),
                  [](const Json& l, const Json& r) { return l["id"].asString() < r["id"].asString(); });
        // The same paging as for shares: at most 30 claims by ascending id, with the last id shown
        // as the cursor when more follow.
        const bool more = mine.size() > 30;
        if (more) mine.resize(30);
        kit::JsonArrayBuilder claims;
        for (const Json& row : mine) claims.push(claimReply(*b, row, caller));
        return Json{{"schemaVersion", 1},
                    {"claims", std::move(claims).build()},
                    {"hasMore", more},
                    {"nextId", more ? mine.back()["id"] : Json()}};
      });
  backend.onRpc("issue_my_party_profile_link", [b](const Json& params, const CallContext& call) -> Json {
    const std::string partyId = requiredTextParam(params, "party_id_input");
    const std::string requestId = requiredTextParam(params, "request_id_input");
    // An organization's card is visible to its staff only; an account card is its person's own.
    const Json* row = &visibleParty(*b, call, findRow(*b, kPartiesTable, partyId));
    const std::string caller = *call.userId;
    // visibleParty lets a person through to their own account card, so cards without an
    // organization have to be turned away separately.
    if (!(*row)["organization_id"].isString()) refuse("42501", "not an organization's card");
    const Json& party = (*row)["projection"];
    if (party["kind"] != Json("person") || party["accountLinked"] == Json(true))
      refuse("55000", "not linkable");
    // Issuing does not change the card, so a plain repeat of the request still passes this test
    // and reaches the search for its claim below.
    if (party["revision"] != params["expected_party_revision_input"]) refuse("40001", "party changed");
    // The same request again: the claim it made, without its code (a code is handed out once).
    for (const Json& claim : b->rows(kClaimsTable).elements()) {
      for (const Json& id : claim["request_ids"].elements()) {
        if (id == Json(requestId))
          return kit::JsonObjectBuilder(claimReply(*b, claim, caller)).set("token", nullptr).build();
      }
    }
    // One live claim at a time may exist for a card. A claim whose deadline has passed does not
    // count, so staff can issue a new code without cancelling the old one.
    const Json* current = latestClaim(*b, partyId);
    if (current && claimLive(*current)) refuse("55000", "a claim is open");
    // The prefix is part of the code and goes into the hash. The person must hand back the full
    // text of 4 plus 64 characters, or claimByCode finds nothing.
    const std::string token = "pc1_" + randomHex(32);
    const Json claim{{"id", kit::uuidV4()},
                     {"revision", 1},
                     {"state", "issued"},
                     {"organization_id", (*row)["organization_id"]},
                     {"party_id", partyId},
                     {"issuer_profile_id", caller},
                     {"recipient_profile_id", nullptr},
                     {"recipient_party_id", nullptr},
                     {"code_sha256", kit::sha256Hex(token)},
                     {"issued_expires_at", (nowTime() + std::chrono::minutes(15)).toIso8601()},
                     {"consent_expires_at", nullptr},
                     {"result_party_revision", nullptr},
                     {"request_ids", Json::array({requestId})}};
    appendRow(*b, kClaimsTable, claim);
    // The reply is the one place where the code appears. It is added to the claim's usual shape
    // after the row has been stored with the digest alone.
    return kit::JsonObjectBuilder(claimReply(*b, claim, caller)).set("token", token).build();
  });
  // Lets the person look at both cards before agreeing. Nothing is stored, so the code stays
  // usable. An account card that is already linked is reported as not eligible here, whereas the
  // request itself refuses it with 55000.
  backend.onRpc("preview_my_party_profile_link", [b](const Json& params, const CallContext& call) -> Json {
    const std::string caller = requireCaller(call);
    const Json& claim = claimByCode(*b, requiredTextParam(params, "token_input"));
    if (claim["state"] != Json("issued") || !claimLive(claim)) refuse("42501", "linking code unavailable");
    const Json& account = accountRowOf(*b, caller);
    return Json{{"schemaVersion", 1},
                {"claim", claimReply(*b, claim, caller)},
                {"accountParty", account["projection"]},
                {"eligible", !accountPartyLinked(*b, account)}};
  });
  backend.onRpc("request_my_party_profile_link", [b](const Json& params, const CallContext& call) -> Json {
    const std::string caller = requireCaller(call);
    // A copy, because the row is replaced further down while values of the old claim are still
    // used to build the new one.
    const Json claim = claimByCode(*b, requiredTextParam(params, "token_input"));
    const Json& account = accountRowOf(*b, caller);
    const Json* party = findRow(*b, kPartiesTable, claim["party_id"].asString());
    // The person agreed to what the preview showed: this claim, this state of the organization's
    // card and this state of their own. If one of the four values differs, the consent no longer
    // fits and the link has to be previewed again.
    if (claim["id"] != params["expected_claim_id_input"] || party == nullptr ||
        (*party)["projection"]["revision"] != params["expected_party_revision_input"] ||
        account["id"] != params["expected_account_party_id_input"] ||
        account["projection"]["revision"] != params["expected_account_party_revision_input"]) {
      refuse("40001", "the cards changed");
    }
    if (claim["state"] != Json("issued") || !claimLive(claim)) refuse("42501", "linking code unavailable");
    if (accountPartyLinked(*b, account)) refuse("55000", "account card already linked");
    // Clearing the digest uses the code up, so a second person cannot request with it. From here
    // the deadline of 24 * 7 = 168 hours for the consent applies, and the 15 minutes of the code
    // no longer matter.
    const Json next = kit::JsonObjectBuilder(claim)
                          .set("revision", claim["revision"].asInt() + 1)
                          .set("state", "pending")
                          .set("recipient_profile_id", caller)
                          .set("recipient_party_id", account["id"])
                          .set("code_sha256", nullptr)
                          .set("consent_expires_at", (nowTime() + std::chrono::hours(24 * 7)).toIso8601())
                          .build();
    putRow(*b, kClaimsTable, next);
    return claimReply(*b, next, caller);
  });
  backend.onRpc("decide_my_party_profile_link", [b](const Json& params, const CallContext& call) -> Json {
    const std::string caller = requireCaller(call);
    const Json* found = findRow(*b, kClaimsTable, requiredTextParam(params, "claim_id_input"));
    if (found == nullptr) refuse("42501", "claim not visible");
    // Copied for the same reason as in the request: the claim's row is replaced at the end, and
    // the pointer leads into the old table.
    const Json claim = *found;
    const std::string decision = requiredTextParam(params, "decision_input");
    const bool staff = membershipOf(*b, caller, std::string(claim["organization_id"].asString())).staff();
    const bool recipient = claim["recipient_profile_id"] == Json(caller);
    // Staff of the claim's organization may decide in any way, while the recipient may do no more
    // than withdraw. Everyone else is refused before learning whether the revision was right.
    if (!staff && !(recipient && decision == "cancel")) refuse("42501", "not allowed");
    if (claim["revision"] != params["expected_revision_input"]) refuse("40001", "claim changed");
    const bool pending = claim["state"] == Json("pending");
    const bool open = claimLive(claim);
    // Approving and rejecting need a person who has asked, so they require "pending"; staff may
    // also cancel a claim that is just issued. A claim past its deadline takes no decision,
    // cancelling included.
    if (!open || (decision != "cancel" && !pending) || (recipient && !staff && !pending)) {
      refuse("40001", "claim not open for that decision");
    }
    kit::JsonObjectBuilder next(claim);
    // The digest is cleared for every decision, which matters when staff cancel an issued claim:
    // its code stops working at once.
    next.set("revision", claim["revision"].asInt() + 1).set("code_sha256", nullptr);
    if (decision == "approve") {
      const Json& partyRow = *findRow(*b, kPartiesTable, claim["party_id"].asString());
      // Linking is a change to the card, so the card gets a new revision and a digest to match.
      // For the seeded claim the card goes from revision 2 to 3, result_party_revision becomes 3,
      // and the claim itself also moves from 2 to 3.
      const std::int64_t revision = partyRow["projection"]["revision"].asInt() + 1;
      const Json linked =
          kit::JsonObjectBuilder(partyRow["projection"])
              .set("revision", revision)
              .set("accountLinked", true)
              .set("contentSha256", demoDigest(std::string(partyRow["id"].asString()), revision))
              .build();
      // The new row is complete before putRow replaces the table. After this call partyRow should
      // not be read again, and the next line uses the revision kept in a local variable.
      putRow(*b, kPartiesTable, kit::JsonObjectBuilder(partyRow).set("projection", linked).build());
      next.set("state", "approved").set("result_party_revision", revision);
    } else if (decision == "reject") {
      next.set("state", "rejected");
    } else if (decision == "cancel") {
      next.set("state", "cancelled");
    } else {
      // Reached with a word that is none of the three while the claim is pending and live. Neither
      // the card nor the claim has been written at this point.
      refuse("22023", "unknown decision");
    }
    const Json decided = next.build();
    putRow(*b, kClaimsTable, decided);
    return claimReply(*b, decided, caller);
  });
}

// The party cards a person may take into a personal tool (a contract): their own account card and the
// cards of the organizations they are staff of, by name, in id order, a page at a time.
Json toolPartyImports(const FakeBackend& backend, const CallContext& call, const Json& params) {
  const std::string caller = requireCaller(call);
  const Json& queryInput = params["query_input"];
  const Json& after = params["after_id_input"];
  // A search text or cursor may be left null but must otherwise be a string. Without this test a
  // wrong type would quietly act like no filter and return the first page.
  if ((!queryInput.isNull() && !queryInput.isString()) || (!after.isNull() && !after.isString()))
    refuse("22023", "invalid party import search");
  const std::string query = lower(queryInput.isString() ? queryInput.asString() : "");
  std::vector<Json> rows;
  for (const Json& row : backend.rows(kPartiesTable).elements()) {
    const Json& organization = row["organization_id"];
    const bool own = row["profile_id"] == Json(caller);
    const bool staff = organization.isString() &&
                       membershipOf(backend, caller, std::string(organization.asString())).staff();
    if (!own && !staff) continue;
    const Json& party = row["projection"];
    // An empty query is found at position 0 of any name, so leaving the search text out lists the
    // lot without a special case.
    if (lower(party["fields"]["displayName"].asString()).find(query) == std::string::npos) continue;
    // The cursor test and the sort below both lower-case the ids. They have to agree, or ids that
    // differ in case would be skipped or shown twice between pages.
    if (after.isString() && lower(row["id"].asString()) <= lower(after.asString())) continue;
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end(), [](const Json& l, const Json& r) {
    return lower(l["id"].asString()) < lower(r["id"].asString());
  });
  // With 21 matching cards the page holds 20 and the cursor is the id of the 20th; with exactly 20
  // the cursor is null.
  const bool more = rows.size() > kToolImportPage;
  if (more) rows.resize(kToolImportPage);
  kit::JsonArrayBuilder items;
  for (const Json& row : rows) {
    const Json& party = row["projection"];
    items.push(Json{{"partyId", row["id"]},
                    {"revision", party["revision"]},
                    {"kind", party["kind"]},
                    {"displayName", party["fields"]["displayName"]},
                    {"source", row["organization_id"].isNull() ? "account" : "organization"},
                    {"organizationId", row["organization_id"]}});
  }
  return Json{{"items", items.build()}, {"nextCursor", more ? rows.back()["id"] : Json()}};
}

// A frozen copy of one visible card at the revision the tool saw; the same request id of the same person
// answers with the first copy.
Json captureToolPartySnapshot(FakeBackend& backend, const CallContext& call, const Json& params) {
  const std::string caller = requireCaller(call);
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (!kit::isUuid(requestId)) refuse("22023", "invalid request id");
  for (const Json& kept : backend.rows(kToolSnapshotsTable).elements()) {
    // This comes before the visibility and revision checks on purpose of the replay: a repeat gets
    // the first copy even if the card has changed since or the caller can no longer see it. The
    // owner is part of the match, so two people may use the same request id.
    if (kept["owner_id"] == Json(caller) && kept["request_id"] == Json(requestId)) return kept["snapshot"];
  }
  const Json& row = visibleParty(
      backend, call, findRow(backend, kPartiesTable, requiredTextParam(params, "party_id_input")));
  const Json& expected = params["expected_revision_input"];
  // The revision is optional. With null the card is copied as it stands now, and the snapshot
  // records which revision that was.
  if (!expected.isNull() && expected != row["projection"]["revision"]) refuse("40001", "party changed");
  const std::string snapshotId = kit::uuidV4();
  // The card's projection is stored inside the snapshot, so later links or conflict resolutions,
  // which write new party rows, do not reach it.
  const Json snapshot{{"snapshotId", snapshotId},
                      {"partyId", row["id"]},
                      {"revision", row["projection"]["revision"]},
                      {"capturedAt", nowIso()},
                      {"party", row["projection"]}};
  kit::JsonArrayBuilder rows;
  for (const Json& existing : backend.rows(kToolSnapshotsTable).elements()) rows.push(existing);
  rows.push(
      Json{{"id", snapshotId}, {"owner_id", caller}, {"request_id", requestId}, {"snapshot", snapshot}});
  backend.setTable(kToolSnapshotsTable, std::move(rows).build());
  return snapshot;
}

void installToolPartyImportRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("find_my_tool_party_imports", [b](const Json& params, const CallContext& call) {
    return toolPartyImports(*b, call, params);
  });
  backend.onRpc("capture_my_tool_party_snapshot", [b](const Json& params, const CallContext& call) {
    return captureToolPartySnapshot(*b, call, params);
  });
}

// Registers the directory reads and the registry conflict calls, then the sharing, linking and
// tool import groups. The handlers keep a pointer to the backend, and they read the tables anew on
// each call, so a change made by one is seen by the next.
void installPartyRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_my_party_projection", [b](const Json& params, const CallContext& call) -> Json {
    const Json* row =
        &visibleParty(*b, call, findRow(*b, kPartiesTable, requiredTextParam(params, "party_id_input")));
    // A card is stored in its present revision alone, so asking for an older or later one is
    // answered as not found, after visibility has been checked.
    if ((*row)["projection"]["revision"] != params["revision_input"]) {
      refuse("P0002", "party revision not found");
    }
    return (*row)["projection"];
  });
  backend.onRpc("find_my_visible_parties", [b](const Json& params, const CallContext& call) -> Json {
    const std::string caller = requireCaller(call);
    const std::string query = lower(params["query_input"].isString() ? params["query_input"].asString() : "");
    const Json& organization = params["organization_id_input"];
    const Json& after = params["after_id_input"];
    std::vector<Json> matches;
    for (const Json& row : b->rows(kPartiesTable).elements()) {
      const Json& party = row["projection"];
      // Account cards are left out, so a person's own card is not in this list even for
      // themselves; get_my_account_party returns it. The test must also precede the membership
      // check, which reads the organization as text.
      if (row["organization_id"].isNull()) continue;
      // With no organization given, the search runs over the cards of every organization the
      // caller is staff of; naming a foreign one yields an empty list instead of a refusal.
      if (!organization.isNull() && row["organization_id"] != organization) continue;
      if (!membershipOf(*b, caller, std::string(row["organization_id"].asString())).staff()) continue;
      if (party["kind"] != params["kind_input"]) continue;
      if (lower(party["fields"]["displayName"].asString()).find(query) == std::string::npos) continue;
      if (after.isString() && lower(row["id"].asString()) <= lower(after.asString())) continue;
      matches.push_back(party);
    }
    std::sort(matches.begin(), matches.end(), [](const Json& l, const Json& r) {
      return lower(l["partyId"].asString()) < lower(r["partyId"].asString());
    });
    // The reply is a bare array without a sign that more follow. To go on, a client passes the
    // partyId of the last entry as after_id_input, and an empty array marks the end.
    if (matches.size() > 30) matches.resize(30);
    return Json::array(std::move(matches));
  });
  backend.onRpc("get_my_account_party",
                [b](const Json&, const kit::backend::testing::CallContext& call) -> Json {
                  requireCaller(call);
                  for (const Json& row : b->rows(kPartiesTable).elements()) {
                    if (row["profile_id"] == Json(*call.userId)) return row["projection"];
                  }
                  refuse("P0002", "no account party");
                });
  backend.onRpc("get_my_party_registry_state", [b](const Json& params, const CallContext& call) -> Json {
    const std::string id = requiredTextParam(params, "party_id_input");
    // The registry row is fetched first but its absence is reported after the visibility check, so
    // a caller who may not see the party does not learn whether it has a registry anchor.
    const Json* registry = findRow(*b, kRegistryTable, id);
    const Json* party = &visibleParty(*b, call, findRow(*b, kPartiesTable, id));
    if (registry == nullptr) refuse("P0002", "no registry anchor");
    return registryStateReply(*registry, (*party)["projection"]);
  });
  backend.onRpc("resolve_party_registry_conflict", [b](const Json& params, const CallContext& call) -> Json {
    const std::string id = requiredTextParam(params, "party_id_input");
    const std::string conflictId = requiredTextParam(params, "conflict_id_input");
    const Json* registry = findRow(*b, kRegistryTable, id);
    const Json* row = &visibleParty(*b, call, findRow(*b, kPartiesTable, id));
    if (registry == nullptr) refuse("P0002", "no registry anchor");
    // A copy of the card as it was, from which both the new fields and the new revision are built.
    const Json party = (*row)["projection"];
    if (party["revision"] != params["expected_revision_input"]) refuse("40001", "revision changed");
    // One pass splits the list into the named conflict and the rest. If the id is not among them,
    // nothing was chosen and the call is refused before a table is written.
    std::optional<Json> chosen;
    kit::JsonArrayBuilder remaining;
    for (const Json& conflict : (*registry)["conflicts"].elements()) {
      if (conflict["id"].asString() == conflictId) {
        chosen = conflict;
      } else {
        remaining.push(conflict);
      }
    }
    if (!chosen) refuse("40001", "conflict already resolved");
    const Json left = std::move(remaining).build();
    kit::JsonObjectBuilder fields(party["fields"]);
    // Taking the competing record replaces two fields, the name and the address; the identifiers
    // and the country stay. With any other value the card keeps its fields. The conflict counts as
    // settled both ways.
    if (params["use_competing_record_input"] == Json(true)) {
      fields.set("displayName", (*chosen)["candidate"]["fields"]["displayName"]);
      fields.set("registeredAddress", (*chosen)["candidate"]["fields"]["registeredAddress"]);
    }
    const std::int64_t revision = party["revision"].asInt() + 1;
    // The state turns to "verified" when the last conflict is gone. The demo card has one, so it
    // goes from revision 1 in "conflict" to revision 2 in "verified".
    const Json next = kit::JsonObjectBuilder(party)
                          .set("revision", revision)
                          .set("state", left.empty() ? "verified" : "conflict")
                          .set("contentSha256", demoDigest(id, revision))
                          .set("fields", fields.build())
                          .build();
    // Both tables change together: the card gets its new revision, and the registry row loses the
    // settled conflict. The registry pointer is still good in the next line, because this call
    // replaces the party table alone.
    putRow(*b, kPartiesTable, kit::JsonObjectBuilder(*row).set("projection", next).build());
    putRow(*b, kRegistryTable, kit::JsonObjectBuilder(*registry).set("conflicts", left).build());
    return next;
  });
  backend.onRpc("get_my_party_identity_verification_state",
                [b](const Json& params, const CallContext& call) -> Json {
                  const std::string id = requiredTextParam(params, "party_id_input");
                  const Json* row = &visibleParty(*b, call, findRow(*b, kPartiesTable, id));
                  // No verification provider exists in the demo, so the answer is a fixed
                  // "unavailable"; just the revision and the link flag come from the card. The
                  // visibility check still applies.
                  return Json{{"schemaVersion", 1},
                              {"partyId", id},
                              {"partyRevision", (*row)["projection"]["revision"]},
                              {"accountLinked", (*row)["projection"]["accountLinked"]},
                              {"providerConfigured", false},
                              {"available", false},
                              {"unavailableReason", "provider_not_configured"},
                              {"status", "unavailable"},
                              {"verifiedUntil", nullptr}};
                });
  installSharingRpcs(backend);
  installProfileLinkRpcs(backend);
  installToolPartyImportRpcs(backend);
}

}  // namespace

// Hands the area's name, its seeding and its RPC registration to the local backend. The handlers
// expect the seeded tables, so seeding has to be done before they are called.
LocalArea partiesArea() {
  return {.name = "parties", .seed = seedParties, .install = installPartyRpcs};
}

}  // namespace talvaris::localbackend
