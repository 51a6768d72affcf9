// The party registry of the local stand-in backend: demo parties of the demo organization (customers,
// suppliers, people and one registry-anchored company with an open conflict), the owner's account party,
// and the directory RPCs over them.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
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
constexpr const char* kRegistryTable = "party_registry_states";

constexpr const char* kRegistryPartyId = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c07";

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

constexpr const char* kOwnerPartyId = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10";

Json nullable(const char* text) {
  return text ? Json(text) : Json();
}

// A digest of the right form, different per party and revision.
std::string demoDigest(const std::string& id, std::int64_t revision) {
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
  if (p.nip) {
    identifiers.push(Json{{"namespace", "tax"},
                          {"role", "declared_tax_identifier"},
                          {"value", p.nip},
                          {"country", "PL"},
                          {"verified", false}});
  }
  Json address = nullptr;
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
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

const Json* findRow(const FakeBackend& backend, const char* table, std::string_view id) {
  for (const Json& row : backend.rows(table).elements()) {
    if (row["id"].isString() && row["id"].asString() == id) return &row;
  }
  return nullptr;
}

// A party row is seen by the staff of its organization, an account party by its own person only;
// anyone else is told it is not visible.
const Json& visibleParty(const FakeBackend& backend, const CallContext& call, const Json* row) {
  const std::string caller = requireCaller(call);
  if (row != nullptr) {
    const Json& organization = (*row)["organization_id"];
    if (organization.isString() &&
        membershipOf(backend, caller, std::string(organization.asString())).staff()) {
      return *row;
    }
    if ((*row)["profile_id"] == Json(caller)) return *row;
  }
  refuse("42501", "party not visible");
}

// Replaces the row of that id (same order), keeping the table's key.
void putRow(FakeBackend& backend, const char* table, const Json& row) {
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
  if (!replaced) rows.push(row);
  backend.setTable(table, std::move(rows).build());
}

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
  backend.setTable(kPartiesTable, std::move(rows).build());
  backend.setTable(
      kRegistryTable,
      Json::array({Json{{"id", kRegistryPartyId}, {"conflicts", Json::array({registryConflict()})}}}));
}

void installPartyRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_my_party_projection", [b](const Json& params, const CallContext& call) -> Json {
    const Json* row =
        &visibleParty(*b, call, findRow(*b, kPartiesTable, requiredTextParam(params, "party_id_input")));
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
      if (row["organization_id"].isNull()) continue;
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
    const Json* registry = findRow(*b, kRegistryTable, id);
    const Json* party = &visibleParty(*b, call, findRow(*b, kPartiesTable, id));
    if (registry == nullptr || party == nullptr) refuse("P0002", "no registry anchor");
    return registryStateReply(*registry, (*party)["projection"]);
  });
  backend.onRpc("resolve_party_registry_conflict", [b](const Json& params, const CallContext& call) -> Json {
    const std::string id = requiredTextParam(params, "party_id_input");
    const std::string conflictId = requiredTextParam(params, "conflict_id_input");
    const Json* registry = findRow(*b, kRegistryTable, id);
    const Json* row = &visibleParty(*b, call, findRow(*b, kPartiesTable, id));
    if (registry == nullptr || row == nullptr) refuse("P0002", "no registry anchor");
    const Json party = (*row)["projection"];
    if (party["revision"] != params["expected_revision_input"]) refuse("40001", "revision changed");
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
    if (params["use_competing_record_input"] == Json(true)) {
      fields.set("displayName", (*chosen)["candidate"]["fields"]["displayName"]);
      fields.set("registeredAddress", (*chosen)["candidate"]["fields"]["registeredAddress"]);
    }
    const std::int64_t revision = party["revision"].asInt() + 1;
    const Json next = kit::JsonObjectBuilder(party)
                          .set("revision", revision)
                          .set("state", left.empty() ? "verified" : "conflict")
                          .set("contentSha256", demoDigest(id, revision))
                          .set("fields", fields.build())
                          .build();
    putRow(*b, kPartiesTable, kit::JsonObjectBuilder(*row).set("projection", next).build());
    putRow(*b, kRegistryTable, kit::JsonObjectBuilder(*registry).set("conflicts", left).build());
    return next;
  });
  backend.onRpc("get_my_party_identity_verification_state",
                [b](const Json& params, const CallContext& call) -> Json {
                  const std::string id = requiredTextParam(params, "party_id_input");
                  const Json* row = &visibleParty(*b, call, findRow(*b, kPartiesTable, id));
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
  backend.onRpc("get_my_party_profile_link_state", [b](const Json& params, const CallContext& call) -> Json {
    visibleParty(*b, call, findRow(*b, kPartiesTable, requiredTextParam(params, "party_id_input")));
    return Json{{"schemaVersion", 1}, {"partyId", requiredTextParam(params, "party_id_input")},
                {"canIssue", false},  {"canApprove", false},
                {"canCancel", false}, {"claim", nullptr}};
  });
  backend.onRpc("get_my_party_profile_link_requests", [](const Json&, const CallContext& call) -> Json {
    requireCaller(call);
    return Json{{"schemaVersion", 1}, {"claims", Json::array()}, {"hasMore", false}, {"nextId", nullptr}};
  });
  backend.onRpc("get_my_party_shares", [b](const Json& params, const CallContext& call) -> Json {
    visibleParty(*b, call, findRow(*b, kPartiesTable, requiredTextParam(params, "party_id_input")));
    return Json{{"schemaVersion", 1},
                {"partyId", requiredTextParam(params, "party_id_input")},
                {"grants", Json::array()},
                {"hasMore", false},
                {"nextRecipientId", nullptr}};
  });
}

}  // namespace

LocalArea partiesArea() {
  return {.name = "parties", .seed = seedParties, .install = installPartyRpcs};
}

}  // namespace talvaris::localbackend
