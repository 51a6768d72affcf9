// The rentals area of the local stand-in backend: demo rentals of the demo company in every status (one
// issued rental past its end), the lookups of rentable resources, customers and protocol documents, and
// the rental RPCs: pages of 50 (read-only without "rentals.manage"), commands with their status rules,
// the expected revision (40001), resource overlaps (23P01) and request-id replay, and command receipts.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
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

// These four tables are the state every call here shares: the lookups read resources and
// documents, commands write rentals, and the commands table keeps one row per accepted request id,
// which both replay and receipts read.
constexpr const char* kRentals = "rentals";
constexpr const char* kRentalCommands = "rental_commands";
constexpr const char* kRentalResources = "rental_resources";
constexpr const char* kRentalDocuments = "rental_documents";
// Page size of pageOf. The adapter test counts on it: 66 rentals come as 50 and then 16.
constexpr std::size_t kRentalPage = 50;

// Resource ids are derived from a small number, so the seeded rentals and documents can point at
// resource 1, 2 or 3 without a lookup. Number 1 gives the id ending in 000000000001.
std::string rentalResourceId(int n) {
  return demoUuid("d3e5f7a9-1b2c", n);
}

// Builds one seeded rental of the demo organization at revision 1. The extra fields go in first
// and the fixed ones are set after them, so a key given in both ends up with the fixed value.
Json demoRental(int n, const char* status, int resource, const char* starts, const char* ends,
                Json extra = Json::object()) {
  kit::JsonObjectBuilder row(extra);
  row.set("id", demoUuid("e4f6a8b0-2c3d", n));
  row.set("organizationId", demo::kOrganizationId);
  row.set("resourceId", rentalResourceId(resource));
  // Rental 1 becomes NAJ/2026/101 and rental 6 becomes NAJ/2026/106, well below the 500 range that
  // created rentals use.
  row.set("number", "NAJ/2026/" + std::to_string(100 + n));
  // The name is stored in the rental row itself, so these texts have to match the labels that the
  // seed gives resources 1, 2 and 3.
  row.set("resourceName", resource == 1   ? "Koparka gąsienicowa CAT 301"
                          : resource == 2 ? "Zagęszczarka BOMAG"
                                          : "Rusztowanie 40 m²");
  row.set("customerName", n % 2 == 0 ? "Budimex Serwis sp. z o.o." : "Jan Kowalski");
  row.set("revision", 1);
  row.set("status", status);
  row.set("startsAt", starts);
  row.set("endsAt", ends);
  return row.build();
}

// Cuts one page out of rows that are already filtered and sorted. The cursor is the id of the last
// row handed out, so the caller must rebuild the rows in the same order for the next page.
Json pageOf(const std::vector<Json>& rows, const std::optional<std::string>& after,
            const std::string& organization, bool readOnly) {
  const std::size_t start = pageStartAfter(rows, after);
  // The last page may be short: with 66 rows and a start of 50, min(66, 100) ends it at 66 and the
  // cursor is null. Exactly 50 rows also give a null cursor, so no empty page follows.
  const std::size_t end = std::min(rows.size(), start + kRentalPage);
  kit::JsonArrayBuilder records;
  for (std::size_t i = start; i < end; ++i) records.push(rows[i]);
  return Json{{"organizationId", organization},
              {"records", std::move(records).build()},
              {"nextCursor", end < rows.size() ? Json(textOf(rows[end - 1], "id")) : Json(nullptr)},
              {"readOnly", readOnly}};
}

// Tells whether the page is writable; it answers instead of refusing. The user id is dereferenced,
// so it must be set, and listRentals calls this after its own capability check.
bool canManage(const FakeBackend& backend, const CallContext& context, const std::string& organization) {
  const MembershipOf member = membershipOf(backend, *context.userId, organization);
  // An owner may manage without a stored capability row; other roles need the key in their list.
  if (member.role == "owner") return true;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, *context.userId, organization);
  return std::find(keys.begin(), keys.end(), "rentals.manage") != keys.end();
}

// The label of a row of `table` that belongs to the organization (by `organizationColumn`); empty when
// there is none, so another organization's id reads as unknown.
std::string labelInOrganization(const FakeBackend& backend, const char* table, const char* organizationColumn,
                                const std::string& organization, const std::string& id) {
  // The customers table is not seeded by this area, so a backend without it has to read as having
  // no such row.
  if (!backend.hasTable(table)) return {};
  // Resources carry a "label" and customers a "name", hence the fallback. The first match decides.
  // Callers take an empty text for "unknown", so a row with an empty label counts as unknown too.
  for (const Json& r : selectRows(backend, table, [&](const Json& r) {
         return textOf(r, "id") == id && textOf(r, organizationColumn) == organization;
       }))
    return r["label"].isString() ? textOf(r, "label") : textOf(r, "name");
  return {};
}

// Membership is read from the label, so a resource needs a non-empty one to be recognised here.
bool isResourceOf(const FakeBackend& backend, const std::string& organization, const std::string& resource) {
  return !labelInOrganization(backend, kRentalResources, "organizationId", organization, resource).empty();
}

// The protocol documents a command attaches: each one of the rental's resource (22023 otherwise).
void requireDocumentsOfResource(const FakeBackend& backend, const Json& ids, const std::string& resource) {
  // Null means that no document is attached, which is allowed; a value of another type than an
  // array is refused.
  if (ids.isNull()) return;
  if (!ids.isArray()) refuse("22023", "document ids");
  for (const Json& id : ids.elements()) {
    // An id that exists under another resource is refused just like one that does not exist, and
    // one bad id refuses the whole command. Both callers run this before the rental is written, so
    // nothing is half done.
    if (!id.isString() || selectRows(backend, kRentalDocuments, [&](const Json& r) {
                            return r["id"] == id && textOf(r, "resourceId") == resource;
                          }).empty())
      refuse("22023", "document not of the rented resource");
  }
}

// Viewing needs only "rentals.view"; whether the caller may also manage is reported in the page
// instead of being refused.
Json listRentals(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "rentals.view");
  std::vector<Json> rows = selectRows(
      backend, kRentals, [&](const Json& r) { return textOf(r, "organizationId") == organization; });
  // Latest start first. The timestamps share one fixed-width UTC form, so comparing text compares
  // time. The stable sort keeps rentals with equal starts in table order, which gives the cursor
  // the same place on the next call.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "startsAt") > textOf(b, "startsAt");
  });
  return pageOf(rows, optionalTextParam(params, "after_id_input"), organization,
                !canManage(backend, context, organization));
}

// Collects id and label pairs for the requested kind, then filters them by the query in one place.
// The result is not paged: each match is returned.
Json listOptions(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "rentals.view");
  const std::string kind = requiredTextParam(params, "lookup_kind_input");
  // A query that is not a string counts as empty, and an empty query matches every candidate.
  const std::string query =
      params["query_input"].isString() ? std::string(params["query_input"].asString()) : "";
  const std::optional<std::string> resource = optionalTextParam(params, "resource_id_input");
  std::vector<Json> candidates;
  if (kind == "resource") {
    for (const Json& r : selectRows(backend, kRentalResources, [&](const Json& r) {
           return textOf(r, "organizationId") == organization;
         }))
      candidates.push_back(Json{{"id", r["id"]}, {"label", r["label"]}});
  } else if (kind == "customer") {
    if (backend.hasTable("customers")) {
      for (const Json& c : selectRows(backend, "customers", [&](const Json& r) {
             // A customer row may name its organization in either of two columns, and a match in
             // one is enough.
             return textOf(r, "service_company_id") == organization ||
                    textOf(r, "organization_id") == organization;
           }))
        candidates.push_back(Json{{"id", c["id"]}, {"label", c["name"]}});
    }
  } else if (kind == "document") {
    // Document rows carry a resource id but no organization. The resource is therefore required
    // and checked against the organization first; without that, a foreign resource id would list
    // its documents.
    if (!resource) refuse("22023", "documents need a resource");
    if (!isResourceOf(backend, organization, *resource)) refuse("22023", "resource not in the organization");
    for (const Json& d : selectRows(backend, kRentalDocuments,
                                    [&](const Json& r) { return textOf(r, "resourceId") == *resource; }))
      candidates.push_back(Json{{"id", d["id"]}, {"label", d["label"]}});
  } else {
    refuse("22023", "unknown lookup kind");
  }
  kit::JsonArrayBuilder options;
  for (const Json& c : candidates) {
    // Case is ignored and the match may be anywhere in the label, so "koparka" finds a label that
    // begins with "Koparka".
    if (query.empty() || kit::text::containsIgnoringCase(textOf(c, "label"), query)) options.push(c);
  }
  return Json{{"organizationId", organization}, {"options", std::move(options).build()}};
}

// Only reserved and issued rentals occupy a resource; drafts, returned and cancelled ones do not.
// The rental named by `except` is left out, as a reserved rental being moved would otherwise
// collide with itself.
bool overlaps(const FakeBackend& backend, const std::string& organization, const std::string& resource,
              const std::string& starts, const std::string& ends, const std::string& except) {
  for (const Json& r : selectRows(backend, kRentals, [&](const Json& r) {
         return textOf(r, "organizationId") == organization && textOf(r, "resourceId") == resource &&
                textOf(r, "id") != except &&
                (textOf(r, "status") == "reserved" || textOf(r, "status") == "issued");
       })) {
    // Both comparisons are strict, so a rental may start at the very moment another ends. Against
    // one running from 2026-12-10 to 2027-01-15, the period 2026-12-20 to 2026-12-22 overlaps:
    // 12-10 is before 12-22, and 12-20 is before 01-15.
    if (textOf(r, "startsAt") < ends && starts < textOf(r, "endsAt")) return true;
  }
  return false;
}

// The order matters: capability first, then replay, then the operation's own rules, and the
// receipt last. Each refusal comes before the writes, so a refused command leaves the tables as
// they were.
Json applyCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "rentals.manage");
  const std::string operation = requiredTextParam(params, "operation_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // A known request id is answered from the stored result before revision and status are looked
  // at. A repeated "reserve" would otherwise fail, because the first one already raised the
  // revision and left the draft status.
  for (const Json& done :
       selectRows(backend, kRentalCommands, [&](const Json& r) { return textOf(r, "id") == requestId; })) {
    // Request ids are looked up across organizations, so the stored result is given out only to
    // the organization that made the request.
    if (textOf(done, "organizationId") != organization) refuse("42501", "another organization's request");
    // This is the rental as it stood right after the first run, even if later commands have
    // changed it since.
    return done["result"];
  }
  // Changes that are not an object become an empty one, so the code below can read keys from it
  // without a further check.
  const Json changes = params["changes_input"].isObject() ? params["changes_input"] : Json::object();
  // A missing or non-string value reads as empty text, so one emptiness test covers absent,
  // mistyped and blank input.
  const auto text = [&](const char* key) {
    return changes[key].isString() ? std::string(changes[key].asString()) : std::string();
  };
  Json result;
  if (operation == "create") {
    const std::string resource = text("resourceId");
    const std::string customer = text("customerId");
    const std::string resourceName =
        labelInOrganization(backend, kRentalResources, "organizationId", organization, resource);
    const std::string customerName =
        labelInOrganization(backend, "customers", "service_company_id", organization, customer);
    if (resourceName.empty() || customerName.empty()) refuse("22023", "unknown resource or customer");
    // The start needs its own emptiness test, because an empty text sorts before any date and
    // would pass the comparison. Equal start and end are refused.
    if (text("startsAt").empty() || !(text("startsAt") < text("endsAt"))) refuse("22023", "invalid period");
    // The count spans all organizations and this area never deletes a rental, so each create gets
    // a new number. With the six seeded rentals the first one is 506, used for the id and, if no
    // number was sent, for NAJ/2026/506.
    const std::size_t count = backend.hasTable(kRentals) ? backend.rows(kRentals).size() : 0;
    kit::JsonObjectBuilder row;
    row.set("id", demoUuid("e4f6a8b0-2c3d", 500 + static_cast<int>(count)));
    row.set("organizationId", organization);
    row.set("resourceId", resource);
    row.set("number", text("number").empty() ? "NAJ/2026/" + std::to_string(500 + count) : text("number"));
    // The names are copied from the looked-up rows and not taken from the caller.
    row.set("resourceName", resourceName);
    row.set("customerName", customerName);
    row.set("revision", 1);
    // A draft does not occupy the resource, so no overlap check is made here; "reserve" makes it.
    row.set("status", "draft");
    for (const char* key : {"startsAt", "endsAt", "notes", "amountMinor", "depositMinor", "currency"})
      row.set(key, changes[key]);
    result = row.build();
    appendRow(backend, kRentals, result);
  } else {
    const std::optional<std::string> rentalId = optionalTextParam(params, "rental_id_input");
    if (!rentalId) refuse("22023", "rental id required");
    std::vector<Json> found = selectRows(backend, kRentals, [&](const Json& r) {
      // A rental of another organization is filtered out together with unknown ids, so both get
      // the same 42501.
      return textOf(r, "id") == *rentalId && textOf(r, "organizationId") == organization;
    });
    if (found.empty()) refuse("42501", "rental not reachable");
    Json rental = found[0];
    // Checked before the status rules, so a caller holding an old copy is told 40001 even where
    // the operation would still suit the current status.
    if (kit::json::intIfWithin(params["expected_revision_input"]) != rental["revision"].asInt())
      refuse("40001", "revision changed");
    const std::string status = textOf(rental, "status");
    // The builder starts from the stored rental, so fields an operation does not set are kept.
    kit::JsonObjectBuilder next(rental);
    // Compares with the status read before any change and refuses with 55000 if it is not among
    // those given.
    const auto requireStatus = [&](std::initializer_list<const char*> allowed) {
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* s) { return status == s; }))
        refuse("55000", "not allowed in status " + status);
    };
    if (operation == "update") {
      requireStatus({"draft", "reserved"});
      if (!(text("startsAt") < text("endsAt"))) refuse("22023", "invalid period");
      // Only a reserved rental occupies its resource, so only then must the new period be free. A
      // draft may be moved onto a taken period and is checked when it is reserved.
      if (status == "reserved" && overlaps(backend, organization, textOf(rental, "resourceId"),
                                           text("startsAt"), text("endsAt"), *rentalId))
        refuse("23P01", "the resource is taken");
      // All six keys are set from the changes without asking whether they were sent, so the caller
      // also sends the values it wants to keep.
      for (const char* key : {"startsAt", "endsAt", "notes", "amountMinor", "depositMinor", "currency"})
        next.set(key, changes[key]);
    } else if (operation == "reserve" || operation == "issue") {
      // The two operations share a branch as consecutive steps: "reserve" takes a draft to
      // reserved, "issue" takes a reserved rental to issued. A draft cannot be issued directly.
      requireStatus({operation == "reserve" ? "draft" : "reserved"});
      // Issuing needs no second overlap check, since the reservation already occupies the resource
      // and keeps others from reserving that period.
      if (operation == "reserve" && overlaps(backend, organization, textOf(rental, "resourceId"),
                                             textOf(rental, "startsAt"), textOf(rental, "endsAt"), *rentalId))
        refuse("23P01", "the resource is taken");
      next.set("status", operation == "reserve" ? "reserved" : "issued");
      if (operation == "issue") {
        if (text("conditionNote").empty()) refuse("22023", "condition note required");
        requireDocumentsOfResource(backend, changes["documentVersionIds"], textOf(rental, "resourceId"));
        next.set("issuedAt", nowIso());
        next.set("issueConditionNote", changes["conditionNote"]);
        next.set("issueDocumentVersionIds", changes["documentVersionIds"]);
      }
    } else if (operation == "return") {
      requireStatus({"issued"});
      if (text("conditionNote").empty()) refuse("22023", "condition note required");
      requireDocumentsOfResource(backend, changes["documentVersionIds"], textOf(rental, "resourceId"));
      next.set("status", "returned");
      next.set("returnedAt", nowIso());
      next.set("returnConditionNote", changes["conditionNote"]);
      next.set("returnDocumentVersionIds", changes["documentVersionIds"]);
    } else if (operation == "settle") {
      // Settling records payment and deposit and leaves the status alone, so an issued rental can
      // be settled and returned later.
      requireStatus({"issued", "returned"});
      // Both values must be sent explicitly with the right type; a missing payment flag is not
      // read as false.
      if (!changes["paymentRecorded"].isBool() || !changes["depositStatus"].isString())
        refuse("22023", "settlement values");
      const std::string deposit = text("depositStatus");
      if (deposit != "none" && deposit != "held" && deposit != "returned") refuse("22023", "deposit status");
      next.set("paymentRecorded", changes["paymentRecorded"]);
      next.set("depositStatus", deposit);
    } else if (operation == "cancel") {
      // Once issued, a rental can no longer be cancelled; it leaves that status through "return".
      requireStatus({"draft", "reserved"});
      next.set("status", "cancelled");
    } else {
      refuse("22023", "unknown operation");
    }
    // Every accepted operation on an existing rental raises the revision by one, "settle"
    // included, so the next command must send the new number.
    next.set("revision", rental["revision"].asInt() + 1);
    result = next.build();
    // The whole row is replaced by the result, and the same value goes into the receipt, so a
    // replay shows what was stored.
    updateRows(
        backend, kRentals, [&](const Json& r) { return textOf(r, "id") == *rentalId; },
        [&](Json) { return result; });
  }
  // Reached only when the command succeeded. A refused request id leaves no row, so it reads as
  // unconfirmed and may be sent again.
  appendRow(backend, kRentalCommands,
            Json{{"id", requestId}, {"organizationId", organization}, {"result", result}});
  return result;
}

// Lets a client that lost the answer find out whether its command took effect. The right to view
// is enough for asking.
Json commandReceipt(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "rentals.view");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // False covers a command that never arrived, one that was refused and one made by another
  // organization, without telling them apart.
  const bool confirmed =
      !selectRows(backend, kRentalCommands, [&](const Json& r) {
         return textOf(r, "id") == requestId && textOf(r, "organizationId") == organization;
       }).empty();
  return Json{{"organizationId", organization}, {"confirmed", confirmed}};
}

}  // namespace

// Bundles the seed, which replaces the four tables with demo data, and the install step, which
// registers the RPCs that work on them.
LocalArea rentalsArea() {
  return {
      .name = "rentals",
      .seed =
          [](FakeBackend& backend) {
            kit::JsonArrayBuilder resources;
            // The order gives the ids: names[0] belongs to resource 1. The seeded rentals repeat
            // these texts as their resource names.
            const char* names[] = {"Koparka gąsienicowa CAT 301", "Zagęszczarka BOMAG", "Rusztowanie 40 m²"};
            for (int i = 1; i <= 3; ++i)
              resources.push(Json{{"id", rentalResourceId(i)},
                                  {"organizationId", demo::kOrganizationId},
                                  {"label", names[i - 1]}});
            backend.setTable(kRentalResources, std::move(resources).build());
            // Both documents belong to resource 1, so a document lookup for resource 2 or 3 gives
            // an empty list.
            backend.setTable(kRentalDocuments,
                             Json::array({Json{{"id", demoUuid("a5b7c9d1-3e4f", 1)},
                                               {"resourceId", rentalResourceId(1)},
                                               {"label", "Instrukcja obsługi CAT 301.pdf"}},
                                          Json{{"id", demoUuid("a5b7c9d1-3e4f", 2)},
                                               {"resourceId", rentalResourceId(1)},
                                               {"label", "Zdjęcie stanu przy wydaniu.jpg"}}}));
            // Rental 3 occupies resource 1 until 15 January 2027, which makes overlaps easy to
            // provoke. Rental 4 is still issued although it ended on 1 December 2026, so it is the
            // overdue one. Amounts are in minor units: 320000 is 3200.00 PLN.
            backend.setTable(
                kRentals,
                Json::array(
                    {demoRental(1, "draft", 3, "2027-01-10T07:00:00.000Z", "2027-01-20T15:00:00.000Z",
                                Json{{"notes", "Montaż na miejscu po stronie klienta"}}),
                     demoRental(2, "reserved", 2, "2026-12-28T07:00:00.000Z", "2027-01-04T15:00:00.000Z",
                                Json{{"amountMinor", 45000}, {"depositMinor", 100000}, {"currency", "PLN"}}),
                     demoRental(3, "issued", 1, "2026-12-10T07:00:00.000Z", "2027-01-15T15:00:00.000Z",
                                Json{{"amountMinor", 320000},
                                     {"depositMinor", 500000},
                                     {"currency", "PLN"},
                                     {"depositStatus", "held"},
                                     {"issuedAt", "2026-12-10T07:10:00.000Z"},
                                     {"issueConditionNote", "Bez uszkodzeń, pełny bak"}}),
                     demoRental(4, "issued", 2, "2026-11-20T07:00:00.000Z", "2026-12-01T15:00:00.000Z",
                                Json{{"amountMinor", 120000},
                                     {"currency", "PLN"},
                                     {"issuedAt", "2026-11-20T07:05:00.000Z"},
                                     {"issueConditionNote", "Rysa na osłonie"}}),
                     demoRental(5, "returned", 3, "2026-10-01T07:00:00.000Z", "2026-10-15T15:00:00.000Z",
                                Json{{"amountMinor", 80000},
                                     {"depositMinor", 50000},
                                     {"currency", "PLN"},
                                     {"paymentRecorded", true},
                                     {"depositStatus", "held"},
                                     {"returnConditionNote", "Zwrócone kompletne"}}),
                     demoRental(6, "cancelled", 1, "2026-09-01T07:00:00.000Z", "2026-09-03T15:00:00.000Z")}));
            // Starts empty: the seeded rentals have no receipts, and no request id is confirmed
            // before a command succeeds.
            backend.setTable(kRentalCommands, Json::array({}));
          },
      .install =
          [](FakeBackend& backend) {
            // The handlers hold the backend by reference, so it must outlive its registrations. An
            // RPC passes parameters first and context second, while the functions above take the
            // context first.
            backend.onRpc("list_my_rentals", [&backend](const Json& p, const CallContext& c) {
              return listRentals(backend, c, p);
            });
            backend.onRpc("list_my_rental_options", [&backend](const Json& p, const CallContext& c) {
              return listOptions(backend, c, p);
            });
            backend.onRpc("apply_my_rental_command", [&backend](const Json& p, const CallContext& c) {
              return applyCommand(backend, c, p);
            });
            backend.onRpc(
                "get_my_rental_command_receipt_v1",
                [&backend](const Json& p, const CallContext& c) { return commandReceipt(backend, c, p); });
          }};
}

}  // namespace talvaris::localbackend
