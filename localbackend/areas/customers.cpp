// The customer card area of the local stand-in backend: for every demo customer of the devices area its
// relationship (bound party, revision, local alias), a few contacts, addresses and activities with their
// change history, and the five card RPCs. Writes check the caller's membership, the expected revision
// (40001 otherwise) and answer a repeated request id with the receipt it had.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// These card tables are joined on one id: a relation row carries the same id as its customers row,
// and record and history rows point at it through customer_id. The organization sits in
// service_company_id on customers but in organization_id on the card tables, so a filter must name
// the right column for its table.
constexpr const char* kCardRelations = "customer_card_relations";
constexpr const char* kCardRecords = "customer_card_records";
constexpr const char* kCardHistory = "customer_card_history";
constexpr const char* kCardReceipts = "customer_card_requests";
constexpr const char* kCardCustomers = "customers";
// The one fixed time given to every seeded record and history entry, so that seeding gives the
// same rows on each run; rows written later take nowIso() instead.
constexpr const char* kCardStamp = "2026-01-15T09:00:00.000000+00:00";
// The most entries cardRecordsPage puts in one answer, for records and history alike.
constexpr std::size_t kCardPage = 50;

// Turns a value of any other type into null instead of refusing it. A caller that writes the
// result to a column therefore clears that column when the text is not sent; an empty string is
// still a string and is kept.
Json cardOptionalText(const Json& params, const char* name) {
  const Json& value = params[name];
  return value.isString() ? value : Json();
}

// A party projection of the bound party, as the directory sends it, observed at `observedAt`: with the
// checked fields of a manual entry, else only the name and a declared tax identifier.
Json cardPartyProjection(const std::string& id, std::int64_t revision, const std::string& kind,
                         const std::string& name, const Json& nip, const std::string& observedAt,
                         const Json& fields = Json()) {
  // The digest is built from the id and the revision, not hashed from the fields. A UUID without
  // its dashes has 32 digits; doubled and cut to 62 it leaves room for two hex digits of the
  // revision, which makes the 64 characters of a SHA-256 in hex. Revision 2 ends in "02" and
  // revision 18 in "12"; from 256 on the two digits start over at "00".
  std::string digest;
  for (char c : id)
    if (c != '-') digest += c;
  digest = (digest + digest).substr(0, 62);
  const char* hex = "0123456789abcdef";
  digest += hex[(revision / 16) % 16];
  digest += hex[revision % 16];
  kit::JsonArrayBuilder identifiers;
  // Without a text tax id the list stays empty, so a reader finds an array either way.
  if (nip.isString())
    identifiers.push(Json{{"namespace", "tax"},
                          {"role", "declared_tax_identifier"},
                          {"value", nip},
                          {"country", "PL"},
                          {"verified", false}});
  // A `fields` object replaces the whole default block, so `name` and `nip` count only when none
  // is passed.
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", id)
      .set("revision", revision)
      .set("kind", kind)
      .set("source", "manual")
      .set("state", "provisional")
      .set("contentSha256", digest)
      .set("observedAt", observedAt)
      .set("effectiveAt", nullptr)
      .set("accountLinked", false)
      .set("fieldAuthority", Json{{"displayName", "manual"}})
      .set("fields", fields.isObject() ? fields
                                       : kit::JsonObjectBuilder()
                                             .set("displayName", name)
                                             .set("identifiers", std::move(identifiers).build())
                                             .set("countryCode", "PL")
                                             .set("registryStatus", nullptr)
                                             .set("registeredAddress", nullptr)
                                             .build())
      .build();
}

// The fields of a party typed by hand, as the manual editor sends them: its name, country, registered
// address and identifiers (none verified); anything of another shape is refused with 22023.
Json manualPartyFields(const Json& fields) {
  // Null is accepted wherever a text may be left out; numbers, booleans, arrays and objects are
  // not.
  auto nullableText = [](const Json& value) { return value.isNull() || value.isString(); };
  if (!fields.isObject() || !fields["displayName"].isString() || !nullableText(fields["countryCode"]))
    refuse("22023", "invalid party fields");
  // The address may have members of any name as long as each value is text or null, so a nested
  // object is refused. It is then passed on unchanged, and partyAddressLine picks out the members
  // it knows.
  const Json& address = fields["registeredAddress"];
  if (!address.isNull()) {
    if (!address.isObject()) refuse("22023", "invalid registered address");
    for (const kit::JsonMember& member : address.members()) {
      if (!nullableText(member.value)) refuse("22023", "invalid registered address");
    }
  }
  // Each identifier is rebuilt from the known keys instead of being copied. Extra keys are
  // dropped, and a `verified` sent as true still ends up false.
  kit::JsonArrayBuilder identifiers;
  const Json& given = fields["identifiers"];
  if (!given.isNull() && !given.isArray()) refuse("22023", "invalid identifiers");
  if (given.isArray()) {
    for (const Json& identifier : given.elements()) {
      kit::JsonObjectBuilder kept;
      for (const char* key : {"namespace", "role", "value"}) {
        const Json& text = identifier[key];
        // All three texts must be there and non-empty; one bad identifier refuses the whole party,
        // not just that entry.
        if (!text.isString() || text.asString().empty()) refuse("22023", "invalid identifier");
        kept.set(key, text);
      }
      const Json& country = identifier["country"];
      if (!nullableText(country)) refuse("22023", "invalid identifier");
      kept.set("country", country);
      kept.set("verified", false);
      identifiers.push(std::move(kept).build());
    }
  }
  return kit::JsonObjectBuilder()
      .set("displayName", fields["displayName"])
      .set("identifiers", std::move(identifiers).build())
      .set("countryCode", fields["countryCode"])
      .set("registryStatus", nullptr)
      .set("registeredAddress", address)
      .build();
}

// The customer's tax id as its party declares it, or null.
Json partyTaxIdentifier(const Json& fields) {
  // The first identifier in the "tax" namespace with a text value wins, whatever its role or
  // country; later ones are not looked at. Fields without an identifier array give null.
  if (!fields["identifiers"].isArray()) return Json();
  for (const Json& identifier : fields["identifiers"].elements()) {
    if (identifier["namespace"] == "tax" && identifier["value"].isString()) return identifier["value"];
  }
  return Json();
}

// The customer's address as one line from its party's registered address ("Przemysłowa 4, 99-400 Łowicz,
// PL"), or null without one.
Json partyAddressLine(const Json& fields) {
  const Json& address = fields["registeredAddress"];
  if (!address.isObject()) return Json();
  // Reads a member as text, with an empty string for one that is null or of another type, so the
  // joins below need only test for emptiness.
  auto part = [&address](const char* key) {
    const Json& value = address[key];
    return value.isString() ? std::string(value.asString()) : std::string();
  };
  std::string line1 = part("line1");
  // A ready line1 is taken as it is, and street and numbers are put together only without one.
  // Street "Przemysłowa", building "4" and unit "2" give "Przemysłowa 4/2"; the first part present
  // takes no separator in front.
  if (line1.empty()) {
    line1 = part("street");
    for (const char* key : {"buildingNumber", "unitNumber"}) {
      if (part(key).empty()) continue;
      line1 += (line1.empty() ? "" : (std::string(key) == "unitNumber" ? "/" : " ")) + part(key);
    }
  }
  std::string place = part("postalCode");
  if (!part("city").empty()) place += (place.empty() ? "" : " ") + part("city");
  std::string line;
  // Empty pieces are skipped before the comma is added, so gaps leave no stray separators: with
  // only a city and a country the line is "Łowicz, PL". When all the pieces are empty the result
  // is null, not an empty string.
  for (const std::string& piece : {line1, part("line2"), place, part("region"), part("country")}) {
    if (piece.empty()) continue;
    line += (line.empty() ? "" : ", ") + piece;
  }
  return line.empty() ? Json() : Json(line);
}

// One seeded entry of a card; seedCustomerCards turns it into a record row and the history entry
// of its creation.
struct DemoCardEntry {
  // Zero-based position of the owner among the rows of the customers table, not an id. An entry
  // whose position does not exist is skipped when seeding.
  int customer;
  const char* kind;
  bool primary;
  Json fields;
  const char* occurredAt;  // activities only
};

// The order of this list decides the ids, since seedCustomerCards numbers the entries as it goes.
// An entry put in the middle shifts the record and history ids of those behind it, so new ones
// belong at the end if ids are to stay the same.
std::vector<DemoCardEntry> demoCardEntries() {
  return {
      {0, "contact", true,
       Json{{"name", "Anna Kowalczyk"},
            {"businessRole", "Kierownik utrzymania ruchu"},
            {"email", "a.kowalczyk@mleczarnia-lowicz.pl"},
            {"phone", "+48 601 220 310"},
            {"tags", Json::array({"techniczny", "zgłoszenia"})},
            {"contactLanguage", "pl"},
            {"preferredChannel", "phone"}},
       nullptr},
      {0, "contact", false,
       Json{{"name", "Tomasz Brzeziński"},
            {"businessRole", "Główny księgowy"},
            {"email", "ksiegowosc@mleczarnia-lowicz.pl"},
            {"tags", Json::array({"faktury"})},
            {"preferredChannel", "email"}},
       nullptr},
      {0, "address", true,
       Json{{"role", "delivery"},
            {"street", "Przemysłowa"},
            {"buildingNumber", "4"},
            {"postalCode", "99-400"},
            {"city", "Łowicz"},
            {"country", "PL"},
            {"line1", "Przemysłowa 4"},
            {"formatted", "Przemysłowa 4, 99-400 Łowicz, PL"}},
       nullptr},
      {0, "address", false,
       Json{{"role", "billing"},
            {"line1", "Skrytka pocztowa 12"},
            {"formatted", "Skrytka pocztowa 12, 99-400 Łowicz"}},
       nullptr},
      {0, "activity", false,
       Json{{"kind", "call"},
            {"title", "Przegląd kotłowni"},
            {"body", "Uzgodniono termin przeglądu na przyszły tydzień."}},
       "2026-01-20T10:30:00Z"},
      {0, "activity", false,
       Json{{"kind", "note"},
            {"title", Json()},
            {"body", "Klient prosi o zgłoszenia wyłącznie przez kierownika zmiany."}},
       "2026-01-12T08:00:00Z"},
      {1, "contact", true,
       Json{{"name", "Krzysztof Lis"},
            {"businessRole", "Dyspozytor"},
            {"phone", "+48 58 320 45 11"},
            {"tags", Json::array()},
            {"preferredChannel", Json()}},
       nullptr},
      {1, "activity", false,
       Json{{"kind", "meeting"},
            {"title", "Plan sezonu grzewczego"},
            {"body", "Spotkanie w kotłowni głównej."}},
       "2026-01-08T12:00:00Z"},
  };
}

// The first row that matches, or null when there is none. Callers test isNull() and choose their
// own refusal.
Json findCardRow(const FakeBackend& backend, const char* table,
                 const std::function<bool(const Json&)>& match) {
  std::vector<Json> rows = selectRows(backend, table, match);
  return rows.empty() ? Json() : rows.front();
}

// Appends one entry to the change log. A null `before` marks a creation; changes to the
// relationship itself have no record row, so they pass the customer's id as `recordId` and
// "relationship" as the kind.
void addCardHistory(FakeBackend& backend, const std::string& org, const std::string& customer,
                    const std::string& recordId, const std::string& kind, Json before, Json after,
                    const Json& actor) {
  // Ids go on from the seeded ones by counting the entries of all customers: after eight seeded
  // entries the next id is 9. This holds because entries are only ever added here; removing one
  // would hand out an id twice, and cardRecordsPage uses these ids as cursors.
  const std::size_t next = selectRows(backend, kCardHistory, [](const Json&) { return true; }).size() + 1;
  appendRow(backend, kCardHistory,
            Json{{"id", static_cast<std::int64_t>(next)},
                 {"record_id", recordId},
                 {"customer_id", customer},
                 {"organization_id", org},
                 {"record_kind", kind},
                 {"recorded_at", nowIso()},
                 {"actor_id", actor},
                 {"before_record", std::move(before)},
                 {"after_record", std::move(after)}});
}

// Makes one relation for each customers row, with the customer's own id as its id. The relation
// starts at revision 3, which the first command on a seeded card has to expect; the party inside
// has a revision of its own, 2. Only the first customer gets a local alias, the others null.
Json seedRelations(FakeBackend& backend) {
  kit::JsonArrayBuilder relations;
  int index = 0;
  for (const Json& customer : selectRows(backend, kCardCustomers, [](const Json&) { return true; })) {
    const std::string id = textOf(customer, "id");
    const std::string partyId = demoUuid("6b8d0f12-3a5c", ++index);
    relations.push(Json{{"id", id},
                        {"organization_id", customer["service_company_id"]},
                        {"party_id", partyId},
                        {"revision", 3},
                        {"local_alias", index == 1 ? Json("Mleczarnia") : Json()},
                        {"party", cardPartyProjection(partyId, 2, "organization", textOf(customer, "name"),
                                                      customer["nip"], "2026-01-15T09:00:00Z")}});
  }
  return std::move(relations).build();
}

// Reads the customers table but does not fill it, so its rows must be in place before this runs.
// The four card tables are replaced as a whole, which drops whatever was written to them earlier.
void seedCustomerCards(FakeBackend& backend) {
  backend.setTable(kCardRelations, seedRelations(backend));
  std::vector<Json> customers = selectRows(backend, kCardCustomers, [](const Json&) { return true; });
  kit::JsonArrayBuilder records;
  kit::JsonArrayBuilder history;
  int n = 0;
  for (const DemoCardEntry& entry : demoCardEntries()) {
    // Skipping comes before the counter is raised, so a skipped entry uses up no id and the
    // history numbers stay without gaps, as addCardHistory's counting needs.
    if (entry.customer >= static_cast<int>(customers.size())) continue;
    const Json& customer = customers[static_cast<std::size_t>(entry.customer)];
    const std::string id = demoUuid("7c9e1a23-4b6d", ++n);
    Json row{{"id", id},
             {"customer_id", customer["id"]},
             {"organization_id", customer["service_company_id"]},
             {"record_kind", entry.kind},
             {"revision", 1},
             {"is_primary", entry.primary},
             {"fields", entry.fields},
             {"occurred_at", entry.occurredAt ? Json(entry.occurredAt) : Json()},
             {"created_at", kCardStamp},
             {"updated_at", kCardStamp},
             {"created_by", demo::kOwnerId},
             {"archived_at", Json()}};
    // Every seeded record gets the history entry of its creation, under the same number n that its
    // record id was made from.
    history.push(Json{{"id", static_cast<std::int64_t>(n)},
                      {"record_id", id},
                      {"customer_id", customer["id"]},
                      {"organization_id", customer["service_company_id"]},
                      {"record_kind", entry.kind},
                      {"recorded_at", kCardStamp},
                      {"actor_id", demo::kOwnerId},
                      {"before_record", Json()},
                      {"after_record", row}});
    // The row is moved only now because the history entry above takes its copy first; in the other
    // order after_record would hold a moved-from value.
    records.push(std::move(row));
  }
  backend.setTable(kCardRecords, std::move(records).build());
  backend.setTable(kCardHistory, std::move(history).build());
  // No request has been answered yet, so a request id used before a new seeding counts as new
  // again.
  backend.setTable(kCardReceipts, Json::array());
}

// Whether the caller holds the capability in the organization (owners hold every one).
bool cardCallerMay(const FakeBackend& backend, const std::string& org, const std::string& caller,
                   const MembershipOf& member, const char* capability) {
  // Answers yes or no and leaves any refusal to the caller. cardOf uses it for the flags it shows,
  // applyCardCommand to check the second capability that archiving a customer needs.
  if (member.role == "owner") return true;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, caller, org);
  return std::find(keys.begin(), keys.end(), capability) != keys.end();
}

// Joins the customers row with its relation and adds what the caller may do. A customer of another
// organization is refused with the same P0002 as one that does not exist.
Json cardOf(const FakeBackend& backend, const std::string& org, const std::string& customerId,
            const std::string& caller, const MembershipOf& member) {
  const Json customer = findCardRow(backend, kCardCustomers, [&](const Json& row) {
    return textOf(row, "id") == customerId && textOf(row, "service_company_id") == org;
  });
  const Json relation = findCardRow(backend, kCardRelations, [&](const Json& row) {
    return textOf(row, "id") == customerId && textOf(row, "organization_id") == org;
  });
  if (customer.isNull() || relation.isNull()) refuse("P0002", "customer not found");
  const bool manage = cardCallerMay(backend, org, caller, member, "customers.manage");
  const bool archive = cardCallerMay(backend, org, caller, member, "customers.archive");
  // Starts from the customers row and lays three relation columns over it. The revision shown is
  // thus the relation's, the very one applyCardCommand compares with expected_revision_input.
  kit::JsonObjectBuilder shown(customer);
  shown.set("party_id", relation["party_id"]);
  shown.set("revision", relation["revision"]);
  shown.set("local_alias", relation["local_alias"]);
  return Json{{"schemaVersion", 1},         {"customer", std::move(shown).build()},
              {"party", relation["party"]}, {"canManage", manage},
              {"canArchive", archive},      {"canEditParty", manage},
              {"readOnly", false}};
}

// Serves both the record lists and the history, with "history" as a special kind that switches the
// table. It checks no membership itself, so whoever calls it must have done that.
Json cardRecordsPage(const FakeBackend& backend, const Json& params) {
  const std::string org = requiredTextParam(params, "organization_id_input");
  const std::string customer = requiredTextParam(params, "customer_id_input");
  const std::string kind = requiredTextParam(params, "kind_input");
  const bool history = kind == "history";
  // History takes every entry of the customer, whatever its kind and even if the record is
  // archived by now. Record lists hold one kind without archived rows, and a text filter_input is
  // compared with the `kind` inside the fields, such as "call" for an activity.
  std::vector<Json> rows = selectRows(backend, history ? kCardHistory : kCardRecords, [&](const Json& row) {
    return textOf(row, "customer_id") == customer && textOf(row, "organization_id") == org &&
           (history ||
            (textOf(row, "record_kind") == kind && row["archived_at"].isNull() &&
             (!params["filter_input"].isString() || row["fields"]["kind"] == params["filter_input"])));
  });
  std::reverse(rows.begin(), rows.end());  // newest first
  // Each list has its own cursor parameter, and the answer below fills only the matching one of
  // nextId and nextHistoryId.
  const Json& cursor = history ? params["history_before_id_input"] : params["after_id_input"];
  std::size_t start = 0;
  // Without a text cursor the page starts at the first row. The search runs over the filtered
  // rows, so the id of a record that was archived since the last page is no longer found and is
  // refused.
  if (cursor.isString()) {
    bool found = false;
    for (std::size_t i = 0; i < rows.size() && !found; ++i) {
      const Json& id = rows[i]["id"];
      // Record ids are texts and history ids are numbers, so both are compared as text: the cursor
      // "9" finds history entry 9.
      const std::string text = id.isString() ? std::string(id.asString()) : std::to_string(id.asInt());
      if (text == cursor.asString()) {
        start = i + 1;
        found = true;
      }
    }
    // A cursor that names no entry would start the list again and page forever.
    if (!found) refuse("22023", "unknown cursor");
  }
  kit::JsonArrayBuilder page;
  // With 120 rows the first page covers positions 0 to 49 and hands out the id at 49; that cursor
  // gives start 50 and end 100, and the next one start 100 and end 120. There `more` is false and
  // the next id null, as it is when the list is empty.
  std::size_t end = std::min(rows.size(), start + kCardPage);
  for (std::size_t i = start; i < end; ++i) page.push(rows[i]);
  const bool more = end < rows.size();
  Json next = more && end > 0 ? rows[end - 1]["id"] : Json();
  return Json{{"records", std::move(page).build()},
              {"hasMore", more},
              {"nextId", history ? Json() : next},
              {"nextHistoryId", history ? next : Json()}};
}

// The receipt an earlier request with this id got, or null.
Json earlierCardReceipt(const FakeBackend& backend, const std::string& requestId, const std::string& caller) {
  // The lookup goes by the request id alone. Commands and creations share this table, so an id
  // spent on one cannot be used again for the other, and a repeat gets the stored receipt whatever
  // its other parameters say.
  const Json row =
      findCardRow(backend, kCardReceipts, [&](const Json& r) { return textOf(r, "id") == requestId; });
  if (row.isNull()) return row;
  // Refused instead of treated as new, so that one caller neither sees another's receipt nor adds
  // a second row under the same id.
  if (textOf(row, "caller") != caller) refuse("42501", "request id of another caller");
  return row["receipt"];
}

// To be called after the writes have been made: a request that was refused then leaves no receipt,
// and the caller can send it again under the same id.
void keepCardReceipt(FakeBackend& backend, const std::string& requestId, const std::string& caller,
                     const Json& receipt) {
  appendRow(backend, kCardReceipts, Json{{"id", requestId}, {"caller", caller}, {"receipt", receipt}});
}

// Runs one command on a card in a fixed order: capability, earlier receipt, payload, relation,
// revision, then the command itself. Each refusal comes before the first write of its branch, so a
// refused command changes nothing. Every accepted one ends at the bottom, where the relation's
// revision goes up by one and the receipt is kept.
Json applyCardCommand(FakeBackend& backend, const Json& params, const CallContext& call) {
  const std::string org = requiredTextParam(params, "organization_id_input");
  const MembershipOf member = requireCapability(backend, call, org, "customers.manage");
  const std::string caller = *call.userId;  // signed in: the capability check refuses anyone else
  const std::string customerId = requiredTextParam(params, "customer_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // This has to come before the revision check. A client that repeats a request still sends
  // revision 3 while its first attempt has already raised the card to 4; checked the other way
  // round, it would get 40001 for a write that succeeded.
  if (Json earlier = earlierCardReceipt(backend, requestId, caller); !earlier.isNull()) return earlier;
  const std::string command = requiredTextParam(params, "command_input");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "payload must be an object");
  const Json relation = findCardRow(backend, kCardRelations, [&](const Json& row) {
    return textOf(row, "id") == customerId && textOf(row, "organization_id") == org;
  });
  if (relation.isNull()) refuse("P0002", "customer not found");
  // The relation's revision guards the whole card, contacts, addresses and activities included. If
  // two clients both loaded revision 3 and the first one writes, the card is at 4 and the second
  // is refused, even when they touched different entries.
  if (kit::json::intIfWithin(params["expected_revision_input"]) != relation["revision"].asInt())
    refuse("40001", "the card changed");
  const Json actor(caller);
  auto sameCustomer = [&](const Json& row) {
    return textOf(row, "id") == customerId && textOf(row, "service_company_id") == org;
  };
  if (command == "relationship.archive" || command == "relationship.restore") {
    // Archiving or restoring the customer takes customers.archive on top of the customers.manage
    // checked above. Archiving a single contact, address or activity takes only the latter.
    if (!cardCallerMay(backend, org, caller, member, "customers.archive"))
      refuse("42501", "customers.archive is not granted");
    const bool archive = command == "relationship.archive";
    updateRows(backend, kCardCustomers, sameCustomer, [&](Json row) {
      return withColumn(std::move(row), "archived_at", archive ? Json(nowIso()) : Json());
    });
    addCardHistory(backend, org, customerId, customerId, "relationship",
                   Json{{"archived_at", archive ? Json() : Json(kCardStamp)}},
                   Json{{"archived_at", archive ? Json(nowIso()) : Json()}}, actor);
  } else if (command == "relationship.update") {
    // Taken before the update, since the history needs the old row; the new one is looked up again
    // afterwards.
    Json before = findCardRow(backend, kCardCustomers, sameCustomer);
    updateRows(backend, kCardCustomers, sameCustomer, [&](Json row) {
      // The payload is the full new state, not a patch: an email, phone or alias that is not sent
      // as text becomes null.
      row = withColumn(std::move(row), "email", cardOptionalText(payload, "email"));
      row = withColumn(std::move(row), "phone", cardOptionalText(payload, "phone"));
      return withColumn(std::move(row), "updated_at", nowIso());
    });
    updateRows(
        backend, kCardRelations, [&](const Json& row) { return textOf(row, "id") == customerId; },
        [&](Json row) {
          return withColumn(std::move(row), "local_alias", cardOptionalText(payload, "localAlias"));
        });
    addCardHistory(backend, org, customerId, customerId, "relationship", before,
                   findCardRow(backend, kCardCustomers, sameCustomer), actor);
  } else {
    // Splits at the first dot: "contact.upsert" gives the kind "contact" and the verb "upsert". A
    // command without a dot is all kind and has an empty verb, so even a bare "contact" passes the
    // kind check but is refused at the end as unknown.
    const std::size_t dot = command.find('.');
    const std::string kind = command.substr(0, dot);
    const std::string verb = dot == std::string::npos ? "" : command.substr(dot + 1);
    if (kind != "contact" && kind != "address" && kind != "activity") refuse("22023", "unknown command");
    const Json recordId = payload["recordId"];
    // Matches on id, customer, organization and kind together, so a contact's id sent with
    // "address.upsert", or an id from another card, finds nothing. Without a text recordId it
    // matches no row, and an archive command then ends in P0002.
    auto sameRecord = [&](const Json& row) {
      return recordId.isString() && textOf(row, "id") == recordId.asString() &&
             textOf(row, "customer_id") == customerId && textOf(row, "organization_id") == org &&
             textOf(row, "record_kind") == kind;
    };
    if (verb == "archive") {
      const Json before = findCardRow(backend, kCardRecords, sameRecord);
      if (before.isNull()) refuse("P0002", "entry not found");
      // The row stays in the table with a time in archived_at, which is what keeps it out of the
      // record lists. Its own revision does not change; the card's does.
      updateRows(backend, kCardRecords, sameRecord,
                 [](Json row) { return withColumn(std::move(row), "archived_at", nowIso()); });
      addCardHistory(backend, org, customerId, std::string(recordId.asString()), kind, before,
                     findCardRow(backend, kCardRecords, sameRecord), actor);
    } else if (verb == "upsert") {
      if (!payload["fields"].isObject()) refuse("22023", "fields must be an object");
      // A text recordId means an edit of that entry, and anything else creates a new one. An
      // unknown id is refused, not created under that id.
      if (recordId.isString()) {
        const Json before = findCardRow(backend, kCardRecords, sameRecord);
        if (before.isNull()) refuse("P0002", "entry not found");
        updateRows(backend, kCardRecords, sameRecord, [&](Json row) {
          // Read before the row is moved through the chain of withColumn calls below.
          const std::int64_t revision = row["revision"].asInt() + 1;
          // The fields are replaced as a whole: a contact sent without its phone loses it. In the
          // same way a missing `primary` becomes false and a missing `occurredAt` null.
          row = withColumn(std::move(row), "fields", payload["fields"]);
          row = withColumn(std::move(row), "is_primary",
                           payload["primary"].isBool() && payload["primary"].asBool());
          row = withColumn(std::move(row), "occurred_at", cardOptionalText(payload, "occurredAt"));
          row = withColumn(std::move(row), "revision", revision);
          return withColumn(std::move(row), "updated_at", nowIso());
        });
        addCardHistory(backend, org, customerId, std::string(recordId.asString()), kind, before,
                       findCardRow(backend, kCardRecords, sameRecord), actor);
      } else {
        // Numbers new records from 100 plus the count of all records, which keeps them apart from
        // the seeded ones numbered from 1: with eight rows the next is 108. Since archiving leaves
        // rows in the table, the count grows with each creation and no number comes twice.
        const std::string id = demoUuid(
            "7c9e1a23-4b6d", 100 + static_cast<int>(selectRows(backend, kCardRecords, [](const Json&) {
                                                      return true;
                                                    }).size()));
        Json row{{"id", id},
                 {"customer_id", customerId},
                 {"organization_id", org},
                 {"record_kind", kind},
                 {"revision", 1},
                 {"is_primary", payload["primary"].isBool() && payload["primary"].asBool()},
                 {"fields", payload["fields"]},
                 {"occurred_at", cardOptionalText(payload, "occurredAt")},
                 {"created_at", nowIso()},
                 {"updated_at", nowIso()},
                 {"created_by", actor},
                 {"archived_at", Json()}};
        appendRow(backend, kCardRecords, row);
        addCardHistory(backend, org, customerId, id, kind, Json(), row, actor);
      }
    } else {
      refuse("22023", "unknown command");
    }
  }
  // `relation` was read before the command ran, and no branch touches the revision column, so one
  // more than its value is the next revision. A seeded card goes from 3 to 4, and the receipt
  // carries the 4 for the client's next command.
  std::int64_t revision = relation["revision"].asInt() + 1;
  updateRows(
      backend, kCardRelations, [&](const Json& row) { return textOf(row, "id") == customerId; },
      [&](Json row) { return withColumn(std::move(row), "revision", revision); });
  const Json receipt{{"customerId", customerId}, {"revision", revision}};
  keepCardReceipt(backend, requestId, caller, receipt);
  return receipt;
}

// Lists customers of the organization that share a name part, the email or the phone with the
// query; one match is enough. Archived customers are included, with archived_at telling them
// apart. Membership is all it asks for, as nothing is written.
Json cardDuplicates(const FakeBackend& backend, const Json& params, const CallContext& call) {
  const std::string org = requiredTextParam(params, "organization_id_input");
  requireMember(backend, call, org);
  const Json& query = params["query_input"];
  if (!query.isObject()) refuse("22023", "query must be an object");
  const std::string name = query["name"].isString() ? kit::text::foldCase(query["name"].asString()) : "";
  kit::JsonArrayBuilder out;
  std::size_t count = 0;
  for (const Json& row : selectRows(backend, kCardCustomers,
                                    [&](const Json& r) { return textOf(r, "service_company_id") == org; })) {
    // An empty name must not count, because an empty text is found in every name and would match
    // all customers. Otherwise a part is enough, in any case: "mlecz" finds "Mleczarnia". Email
    // and phone must be equal to the letter.
    const bool byName =
        !name.empty() && kit::text::foldCase(textOf(row, "name")).find(name) != std::string::npos;
    const bool byEmail = query["email"].isString() && row["email"] == query["email"];
    const bool byPhone = query["phone"].isString() && row["phone"] == query["phone"];
    // Keeps the first ten matches in the order the rows come; those after them are passed over.
    if (!(byName || byEmail || byPhone) || count == 10) continue;
    const Json relation =
        findCardRow(backend, kCardRelations, [&](const Json& r) { return r["id"] == row["id"]; });
    // A customer without a relation is still listed, with an empty text as its party id.
    out.push(Json{{"id", row["id"]},
                  {"name", row["name"]},
                  {"party_id", relation.isNull() ? Json(std::string()) : relation["party_id"]},
                  {"archived_at", row["archived_at"]}});
    ++count;
  }
  return std::move(out).build();
}

// The customer party picker's alias slice: the parties the organization's customer relations bind, found
// by the relation's local alias or the party's name, of the asked kind, after the cursor, at most 30 in
// ascending order of the lower-cased party id.
Json customerPartyCandidates(const FakeBackend& backend, const Json& params, const CallContext& call) {
  const std::string org = requiredTextParam(params, "organization_id_input");
  requireMember(backend, call, org);
  const Json& query = params["query_input"];
  const Json& kind = params["kind_input"];
  const Json& after = params["after_id_input"];
  // An empty query is allowed and, being found in every display name, lists all parties of the
  // asked kind. The cursor may be null for the first page.
  if (!query.isString() || !kind.isString() || (!after.isNull() && !after.isString()))
    refuse("22023", "invalid customer candidate search");
  const std::string wanted = kit::text::foldCase(query.asString());
  const std::string cursor = after.isString() ? kit::text::foldCase(after.asString()) : "";
  std::vector<Json> found;
  for (const Json& relation : selectRows(
           backend, kCardRelations, [&](const Json& r) { return textOf(r, "organization_id") == org; })) {
    const Json& party = relation["party"];
    if (party["kind"] != kind) continue;
    const std::string alias = relation["local_alias"].isString() ? textOf(relation, "local_alias") : "";
    // An empty alias is left out so that it cannot match an empty query; the name decides then.
    const bool byAlias = !alias.empty() && kit::text::foldCase(alias).find(wanted) != std::string::npos;
    const bool byName =
        kit::text::foldCase(textOf(party["fields"], "displayName")).find(wanted) != std::string::npos;
    if (!byAlias && !byName) continue;
    // Compares by order, not by position, so the cursor need not name a party that still exists.
    // Both sides are case-folded like the sort keys below, and "<=" leaves out the cursor's own
    // party.
    if (after.isString() && kit::text::foldCase(textOf(party, "partyId")) <= cursor) continue;
    found.push_back(party);
  }
  // Sorting has to come before the cut to 30: the page then holds the lowest ids after the cursor,
  // and its last id leads to the next page with nothing skipped.
  std::sort(found.begin(), found.end(), [](const Json& l, const Json& r) {
    return kit::text::foldCase(textOf(l, "partyId")) < kit::text::foldCase(textOf(r, "partyId"));
  });
  if (found.size() > 30) found.resize(30);
  return Json::array(std::move(found));
}

// Creates a customer bound to a party in one of two ways: to an existing party by its id, or to a
// new one typed by hand. A party that the organization has already bound gives back that relation,
// so one party does not get two customers there. All refusals come before the first row is
// appended.
Json createCardRelation(FakeBackend& backend, const Json& params, const CallContext& call) {
  const std::string org = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, call, org, "customers.manage");
  const std::string caller = *call.userId;  // signed in: the capability check refuses anyone else
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (Json earlier = earlierCardReceipt(backend, requestId, caller); !earlier.isNull()) return earlier;
  Json party;
  std::string partyId;
  std::string name;
  if (params["party_id_input"].isString()) {
    partyId = std::string(params["party_id_input"].asString());
    const Json existing = findCardRow(backend, kCardRelations, [&](const Json& r) {
      return textOf(r, "party_id") == partyId && textOf(r, "organization_id") == org;
    });
    if (!existing.isNull()) {
      const Json customer =
          findCardRow(backend, kCardCustomers, [&](const Json& r) { return r["id"] == existing["id"]; });
      // The existing customer is returned even if archived, with a flag for it, and at its current
      // revision. The receipt is kept here too, so a repeat gets this same answer although the
      // revision may have moved on since.
      const Json receipt{{"customerId", existing["id"]},
                         {"revision", existing["revision"]},
                         {"existingRelation", true},
                         {"archived", !customer["archived_at"].isNull()}};
      keepCardReceipt(backend, requestId, caller, receipt);
      return receipt;
    }
    const Json projection =
        findCardRow(backend, "party_projections", [&](const Json& r) { return textOf(r, "id") == partyId; });
    if (projection.isNull()) refuse("P0002", "party not found");
    // Only a party of this organization, or the caller's own account party, is bound.
    if (!partyReachableFrom(backend, org, caller, partyId)) refuse("42501", "party not visible");
    // The projection is stored in the relation row below, and that is where cardOf and
    // customerPartyCandidates read the party from.
    party = projection["projection"];
    name = textOf(party["fields"], "displayName");
  } else {
    const Json& given = params["party_fields_input"];
    if (!given.isObject() || !given["displayName"].isString() || !params["kind_input"].isString())
      refuse("22023", "a new party needs a kind and a name");
    const Json fields = manualPartyFields(given);
    name = std::string(fields["displayName"].asString());
    // Counts up from 500 to stay clear of the seeded party ids, which use the same prefix and are
    // numbered from 1; with two relations in the table the new party gets number 502.
    partyId = demoUuid(
        "6b8d0f12-3a5c",
        500 + static_cast<int>(selectRows(backend, kCardRelations, [](const Json&) { return true; }).size()));
    // A new party starts at revision 1. Its fields are passed in full, so the tax id can be null
    // here: a declared one is already among the identifiers.
    party = cardPartyProjection(partyId, 1, std::string(params["kind_input"].asString()), name, Json(),
                                nowIso(), fields);
  }
  // The same scheme with a prefix of its own and the count of customers, so a customer's id
  // differs from its party's id.
  const std::string customerId = demoUuid(
      "c7a1e3f5-2b4d",
      500 + static_cast<int>(selectRows(backend, kCardCustomers, [](const Json&) { return true; }).size()));
  // Name, tax id and address are derived from the party, so the customers row agrees with it from
  // the start. Email, phone and alias belong to the relationship and come from the request.
  appendRow(backend, kCardCustomers,
            Json{{"id", customerId},
                 {"service_company_id", org},
                 {"name", name},
                 {"nip", partyTaxIdentifier(party["fields"])},
                 {"email", cardOptionalText(params, "email_input")},
                 {"phone", cardOptionalText(params, "phone_input")},
                 {"address", partyAddressLine(party["fields"])},
                 {"created_at", nowIso()},
                 {"updated_at", nowIso()},
                 {"archived_at", Json()}});
  // Must carry the same id as the customers row just added, and both rows are needed: cardOf
  // refuses a customer when either one is missing. Revision 1 is what the first command on this
  // card has to expect.
  appendRow(backend, kCardRelations,
            Json{{"id", customerId},
                 {"organization_id", org},
                 {"party_id", partyId},
                 {"revision", 1},
                 {"local_alias", cardOptionalText(params, "alias_input")},
                 {"party", party}});
  const Json receipt{
      {"customerId", customerId}, {"revision", 1}, {"existingRelation", false}, {"archived", false}};
  keepCardReceipt(backend, requestId, caller, receipt);
  return receipt;
}

// Registers the RPC handlers. They keep a pointer to the backend and run long after this function
// has returned, so the backend has to outlive them.
void installCustomerCardRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_my_customer_card", [b](const Json& params, const CallContext& call) {
    const std::string org = requiredTextParam(params, "organization_id_input");
    // Membership is checked before the customer id is read and before userId is dereferenced in
    // the next line, so the order of the two lines matters.
    const MembershipOf member = requireMember(*b, call, org);
    return cardOf(*b, org, requiredTextParam(params, "customer_id_input"), *call.userId, member);
  });
  backend.onRpc("get_my_customer_card_records", [b](const Json& params, const CallContext& call) {
    // The only membership check for this RPC, as cardRecordsPage filters by the organization it is
    // given without asking who calls.
    requireMember(*b, call, requiredTextParam(params, "organization_id_input"));
    return cardRecordsPage(*b, params);
  });
  backend.onRpc("apply_my_customer_card_command", [b](const Json& params, const CallContext& call) {
    return applyCardCommand(*b, params, call);
  });
  backend.onRpc("find_my_customer_duplicate_candidates", [b](const Json& params, const CallContext& call) {
    return cardDuplicates(*b, params, call);
  });
  backend.onRpc("create_my_customer_relation", [b](const Json& params, const CallContext& call) {
    return createCardRelation(*b, params, call);
  });
  backend.onRpc("find_my_customer_party_candidates", [b](const Json& params, const CallContext& call) {
    return customerPartyCandidates(*b, params, call);
  });
}

}  // namespace

LocalArea customersArea() {
  return {.name = "customers", .seed = seedCustomerCards, .install = installCustomerCardRpcs};
}

}  // namespace talvaris::localbackend
