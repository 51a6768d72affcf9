// The service-requests area of the local stand-in backend: demo requests of the demo organization on its
// customers and devices (internal, customer, company-device and customer-device ones in several states),
// and the organization's three write RPCs plus the customer card's records over the `service_requests`
// table. The table is read over REST under the row rules (the organization's staff).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Fills the `service_requests` table with demo rows and answers the calls that create, change,
// cancel and page through them. Each handler checks the caller's right in the organization first,
// then the input, and touches the table last. Create and update share one validation of fields.
// Update and cancel share one guarded change that uses `updated_at` as the row's version, so a
// caller must send back the stamp it last read. All state lives in the backend's tables, and the
// customers and devices named here have to exist in theirs.
constexpr const char* kRequests = "service_requests";

// The demo customers and devices of the devices area, by their index there.
std::string demoCustomerId(int index) {
  // Index 0 is the portal customer, whose id is a constant of its own; the others are numbered by
  // their index.
  return index == 0 ? std::string(demo::kPortalCustomerId) : demoUuid("c7a1e3f5-2b4d", index);
}
std::string serviceRequestDeviceId(int index) {
  // Indexes start at 0 and the ids at 1, so device 4 of the demo list has number 5.
  return demoUuid("a3b5c7d9-e1f3", index + 1);
}
// Seeded requests take the numbers from 1 and created ones start from 1000, which keeps the two
// apart.
std::string requestIdAt(int n) {
  return demoUuid("e5f7a9b1-3c5d", n);
}

// One seeded request. These rows go into the table without passing validatedFields, so a customer
// and device given together must already belong together, and a device without a customer must be
// the organization's own.
struct DemoRequest {
  int customer;  // -1: none
  int device;    // -1: none
  const char* title;
  const char* description;
  const char* priority;
  const char* status;
  // Counted in days so the demo stays current: 0 is due on the seed day, -1 is a day overdue and 3
  // is due three days later.
  std::optional<int> dueInDays;  // from the seed day; none: no due date
  const char* created;
};

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<DemoRequest>& demoRequests() {
  static const std::vector<DemoRequest> requests{
      {0, 4, "Sprężarka chłodni nie startuje",
       "Agregat Bitzer zatrzymuje się po kilku sekundach, alarm wysokiego ciśnienia.", "critical",
       "in_progress", 0, "2026-01-16T07:40:00.000000+00:00"},
      {1, 1, "Przegląd kotła przed sezonem", "Coroczny przegląd Vitocrossal 300 z analizą spalin.", "normal",
       "assigned", 3, "2026-01-14T10:05:00.000000+00:00"},
      {1, -1, "Spotkanie w sprawie modernizacji kotłowni", "Klient prosi o ofertę wymiany pomp obiegowych.",
       "low", "new", std::nullopt, "2026-01-13T12:30:00.000000+00:00"},
      {3, 7, "Piec konwekcyjny zgłasza błąd E34", "Rational iCombi Pro: błąd czujnika wilgotności w komorze.",
       "high", "accepted", -1, "2026-01-15T08:15:00.000000+00:00"},
      {2, 10, "Wymiana uszczelki drzwi pieca", "Ebo 64 S IQ: uszczelka drzwi pęknięta, ucieka para.",
       "normal", "waiting_for_parts", 9, "2026-01-12T09:00:00.000000+00:00"},
      {4, 5, "Spadek wydajności agregatu", "Carrier 30RB: temperatura wody lodowej powyżej zadanej.", "high",
       "completed", std::nullopt, "2026-01-08T11:45:00.000000+00:00"},
      {-1, 16, "Serwis kompresora warsztatowego", "Atlas Copco GA 30: wymiana filtrów i oleju po 4000 h.",
       "normal", "new", 12, "2026-01-15T13:20:00.000000+00:00"},
      {-1, 23, "Stacja odzysku nie osiąga próżni", "ENVIRO-OLF: do sprawdzenia pompa próżniowa.", "high",
       "cancelled", std::nullopt, "2026-01-05T15:10:00.000000+00:00"},
      {-1, -1, "Inwentaryzacja narzędzi w magazynie",
       "Sprawdzenie stanu i kalibracji przyrządów pomiarowych.", "low", "new", 20,
       "2026-01-11T08:00:00.000000+00:00"},
      {0, -1, "Szkolenie obsługi z nowych procedur",
       "Klient prosi o szkolenie personelu z mycia wymienników.", "normal", "new", std::nullopt,
       "2026-01-10T14:00:00.000000+00:00"},
  };
  return requests;
}

// An id follows from the position in the list, the first entry getting number 1. Adding an entry
// anywhere but at the end changes the ids after it.
Json demoRequestRows() {
  kit::JsonArrayBuilder rows;
  const auto& requests = demoRequests();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const DemoRequest& r = requests[i];
    // A negative index becomes null instead of an id. Both stamps start equal, so the first change
    // of a seeded request has to send its creation time as the expected version.
    rows.push(
        Json{{"id", requestIdAt(static_cast<int>(i) + 1)},
             {"organization_id", demo::kOrganizationId},
             {"customer_id", r.customer < 0 ? Json() : Json(demoCustomerId(r.customer))},
             {"device_id", r.device < 0 ? Json() : Json(serviceRequestDeviceId(r.device))},
             {"title", r.title},
             {"description", r.description},
             {"priority", r.priority},
             {"status", r.status},
             {"due_date", r.dueInDays ? Json(localSeedDay().addDays(*r.dueInDays).toIsoString()) : Json()},
             {"created_at", r.created},
             {"updated_at", r.created}});
  }
  return std::move(rows).build();
}

// The column is passed in because customers and devices name their organization in
// `service_company_id`, and requests in `organization_id`.
bool belongsTo(const Json& row, const char* column, const std::string& organization) {
  return textOf(row, column) == organization;
}

// The customer and device must be the organization's, and a device must be the customer's (or, without a
// customer, the organization's own); a due date a calendar day; the texts and priority given.
Json validatedFields(const FakeBackend& backend, const Json& params, const std::string& organization) {
  // The texts are read before any lookup, and the first problem found ends the call, so a request
  // with several mistakes is told of one.
  const std::string title = requiredTextParam(params, "title_input");
  const std::string description = requiredTextParam(params, "description_input");
  const std::string priority = requiredTextParam(params, "priority_input");
  if (priority != "low" && priority != "normal" && priority != "high" && priority != "critical")
    refuse("22023", "unknown priority");
  const std::optional<std::string> customer = optionalTextParam(params, "customer_id_input");
  const std::optional<std::string> device = optionalTextParam(params, "device_id_input");
  const std::optional<std::string> due = optionalTextParam(params, "due_date_input");
  // An unknown customer, one of another organization and an archived one get the same answer.
  // Updates pass through here too, so a request that still names a customer archived since then
  // cannot be saved until the customer is changed.
  if (customer) {
    const auto found = selectRows(backend, "customers", [&](const Json& row) {
      return textOf(row, "id") == *customer && belongsTo(row, "service_company_id", organization) &&
             (row.find("archived_at") == nullptr || row.at("archived_at").isNull());
    });
    if (found.empty()) refuse("22023", "customer not found");
  }
  if (device) {
    const auto found = selectRows(backend, "devices", [&](const Json& row) {
      return textOf(row, "id") == *device && belongsTo(row, "service_company_id", organization);
    });
    // The line below takes the first row found, so it depends on `refuse` not returning.
    if (found.empty()) refuse("22023", "device not found");
    // One comparison catches both mismatches: a customer's device sent without that customer, and
    // the organization's own device sent with one. A customer without a device skips this block
    // and is accepted.
    const std::string owner = textOf(found.front(), "customer_id");
    if (owner != customer.value_or("")) refuse("22023", "device of another owner");
  }
  // The date is parsed only to check it, and the text is stored as it was sent. The parser's
  // exception is turned into 22023, so the caller gets a code it can handle.
  if (due) {
    try {
      (void)kit::parseIsoDate(*due);
    } catch (const std::exception&) {
      refuse("22023", "due date must be a calendar day");
    }
  }
  // Each column is present, with null for what was left out. An update therefore clears a
  // customer, device or due date that the call does not repeat.
  return Json{{"customer_id", customer ? Json(*customer) : Json()},
              {"device_id", device ? Json(*device) : Json()},
              {"title", title},
              {"description", description},
              {"priority", priority},
              {"due_date", due ? Json(*due) : Json()}};
}

// The stored stamp and the expected one name the same instant.
bool sameVersion(const std::string& stored, const std::string& expected) {
  // Times are compared, not texts, so 2026-01-16T07:40:00Z matches a stored
  // 2026-01-16T07:40:00.000000+00:00.
  try {
    return kit::parseIso8601(stored).isAtSameMomentAs(kit::parseIso8601(expected));
  } catch (const std::exception&) {
    // A stamp that cannot be read matches nothing, so the caller is answered with a conflict and
    // the row is not changed.
    return false;
  }
}

// One outcome row: {<flag>: true, request_id, blocker_codes: []}.
Json outcomeRow(const char* flag, const std::string& id) {
  // For the flag "updated" the reply is a list with one object holding the request id, an empty
  // list of blockers and updated: true.
  Json row{{"request_id", id}, {"blocker_codes", Json::array()}};
  kit::JsonObjectBuilder out(row);
  out.set(flag, true);
  kit::JsonArrayBuilder list;
  list.push(std::move(out).build());
  return std::move(list).build();
}

// Now, or just after the stored stamp when the clock has not moved past it: every write is a new version.
std::string nextVersion(const std::string& stored) {
  const std::string now = nowIso();
  try {
    const kit::DateTime previous = kit::parseIso8601(stored);
    // The clock must be strictly later. With an equal stamp, a second write could be made against
    // the version before it without being noticed.
    if (kit::parseIso8601(now) > previous) return now;
    // One microsecond is added to the stored stamp, so 07:40:00.000000 becomes 07:40:00.000001.
    // The text has to keep its microseconds or the step would be lost.
    return kit::DateTime::fromMicrosecondsSinceEpoch(previous.microsecondsSinceEpoch() + 1, true)
        .toIso8601(kit::IsoFraction::microseconds);
  } catch (const std::exception&) {
    return now;
  }
}

// Changes the organization's request `id` after checking its version; P0002 when it has none, 40001 when
// it changed meanwhile, 22023 when `allowed` refuses its status.
template <class Change>
void changeRequest(FakeBackend& backend, const std::string& organization, const std::string& id,
                   const std::string& expected, Change change,
                   const std::function<bool(const std::string&)>& allowed) {
  // The checks run in a fixed order: existence, version, status. Each throws before updateRows is
  // reached, so a refused change leaves the row as it was.
  const auto found = selectRows(backend, kRequests, [&](const Json& row) {
    return textOf(row, "id") == id && belongsTo(row, "organization_id", organization);
  });
  // A request of another organization is answered like one that does not exist.
  if (found.empty()) throw kit::backend::BackendError(404, "P0002", "service request not found");
  if (!sameVersion(textOf(found.front(), "updated_at"), expected))
    throw kit::backend::BackendError(409, "40001", "service request changed");
  // The stored status is tested, not the new one, so cancelling a request twice fails the second
  // time even with a fresh version.
  if (!allowed(textOf(found.front(), "status"))) refuse("22023", "service request is closed");
  updateRows(
      backend, kRequests,
      [&](const Json& row) {
        return textOf(row, "id") == id && belongsTo(row, "organization_id", organization);
      },
      [&](Json row) {
        // The new version is worked out before the row is moved into `change`. It is written last,
        // so a change cannot set its own stamp.
        const std::string version = nextVersion(textOf(row, "updated_at"));
        return withColumn(change(std::move(row)), "updated_at", Json(version));
      });
}

// Only the two final states close a request; any other status, waiting for parts included, can
// still be changed.
bool isOpen(const std::string& status) {
  return status != "completed" && status != "cancelled";
}

// Picks the customer's requests within the organization and leaves the paging to the shared
// helper, which continues from `after` when it is given.
Json customerRecords(const FakeBackend& backend, const std::string& organization, const std::string& customer,
                     const std::optional<std::string>& after) {
  return customerRecordsPage(selectRows(backend, kRequests,
                                        [&](const Json& row) {
                                          return belongsTo(row, "organization_id", organization) &&
                                                 textOf(row, "customer_id") == customer;
                                        }),
                             "service_requests", organization, customer, after);
}

void installServiceRequestRpcs(FakeBackend& backend) {
  // The handlers keep this pointer by value. They are registered on the same backend they point
  // to, which has to exist for them to be called.
  FakeBackend* b = &backend;
  backend.onRpc("create_service_request_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = requiredTextParam(params, "organization_id_input");
    // The right is checked before the fields, so a caller without it does not learn whether a
    // customer or device exists.
    requireCapability(*b, call, org, writeCapabilityOf(kRequests));
    Json fields = validatedFields(*b, params, org);
    // The number follows from the row count: with the ten seeded rows the first new request gets
    // 1010, the next 1011. This stays unique because the handlers here add and change rows but do
    // not remove them.
    const std::string id = requestIdAt(1000 + static_cast<int>(b->rows(kRequests).elements().size()));
    const std::string now = nowIso();
    kit::JsonObjectBuilder row(fields);
    // Starts from the checked fields and adds what the caller does not choose: the id, the
    // organization, the status "new" and one shared time for both stamps.
    row.set("id", id);
    row.set("organization_id", org);
    row.set("status", "new");
    row.set("created_at", now);
    row.set("updated_at", now);
    appendRow(*b, kRequests, std::move(row).build());
    return Json(id);
  });
  backend.onRpc("update_service_request_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = requiredTextParam(params, "organization_id_input");
    requireCapability(*b, call, org, writeCapabilityOf(kRequests));
    const std::string id = requiredTextParam(params, "request_id_input");
    const std::string expected = requiredTextParam(params, "expected_updated_at_input");
    Json fields = validatedFields(*b, params, org);
    // The fields were checked above, so a bad field is reported before a missing request or a
    // conflict.
    changeRequest(
        *b, org, id, expected,
        [&](Json row) {
          // Replaces only the validated columns; the id, the status and the creation time stay as
          // stored.
          for (const auto& [key, value] : fields.members())
            row = withColumn(std::move(row), std::string(key), value);
          return row;
        },
        isOpen);
    return outcomeRow("updated", id);
  });
  backend.onRpc("cancel_service_request_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = requiredTextParam(params, "organization_id_input");
    requireCapability(*b, call, org, writeCapabilityOf(kRequests));
    const std::string id = requiredTextParam(params, "request_id_input");
    const std::string expected = requiredTextParam(params, "expected_updated_at_input");
    // Cancelling changes the status alone and does not check the other fields again, so it still
    // works for a request whose customer has been archived.
    changeRequest(
        *b, org, id, expected,
        [](Json row) { return withColumn(std::move(row), "status", Json("cancelled")); }, isOpen);
    return outcomeRow("cancelled", id);
  });
  // Reading asks for membership only, not for the right to write. The customer must belong to the
  // organization before any rows are gathered.
  backend.onRpc("get_service_requests_customer_records", [b](const Json& params, const CallContext& call) {
    const std::string org = requiredTextParam(params, "organization_id_input");
    requireMember(*b, call, org);
    const std::string customer = requiredTextParam(params, "customer_id_input");
    requireCustomerOfOrganization(*b, org, customer);
    return customerRecords(*b, org, customer, optionalTextParam(params, "after_id_input"));
  });
}

}  // namespace

// The rows are built when the seed runs and not when the area is described, so due dates are
// counted from the seed day of that run.
LocalArea serviceRequestsArea() {
  return {.name = "service_requests",
          .seed = [](FakeBackend& backend) { backend.setTable(kRequests, demoRequestRows()); },
          .install = installServiceRequestRpcs};
}

}  // namespace talvaris::localbackend
