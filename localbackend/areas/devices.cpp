// The devices area of the local stand-in backend: demo customers of the demo organization (one of them
// the portal's customer), their sites and about 25 devices, and the six device RPCs over those tables.
// Its second area, the devices' service: service history entries and maintenance plans (some due or
// overdue around the day the world is seeded), the history entry command and the three plan commands.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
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

// Seeded rows share this stamp as created_at and updated_at. The device update compares it as text
// with what the client sends, so its layout matters: "2026-01-15T09:00:00.000" has to be a prefix
// of it.
constexpr const char* kDemoStamp = "2026-01-15T09:00:00.000000+00:00";

// A customer has no id field: its position in the table decides its id, and DemoDevice::customer
// refers to that same position.
struct DemoCustomer {
  const char* name;
  const char* nip;
  const char* email;
  const char* phone;
  const char* address;
  // A site's position here goes into its id and is what DemoDevice::site refers to. Keep it to ten
  // sites per customer: siteIdAt computes customer * 10 + site, so an eleventh site of customer 0
  // would share number 10 with the first site of customer 1.
  std::vector<const char*> sites;
};

// Built on the first call and shared by reference afterwards. Order is part of the data: position
// 0 becomes the portal's customer, and inserting a customer in the middle would shift the ids and
// the devices of those behind it.
const std::vector<DemoCustomer>& demoCustomers() {
  static const std::vector<DemoCustomer> customers{
      {"Mleczarnia Łowicz Sp. z o.o.",
       "8341002233",
       "serwis@mleczarnia-lowicz.pl",
       "+48 46 830 12 00",
       "ul. Przemysłowa 4, 99-400 Łowicz",
       {"Hala produkcyjna", "Magazyn chłodniczy"}},
      {"Ciepłownia Miejska Gdańsk S.A.",
       "5840011122",
       "techniczny@cieplownia-gdansk.pl",
       "+48 58 320 45 10",
       "ul. Kotłowa 12, 80-180 Gdańsk",
       {"Kotłownia główna"}},
      {"Piekarnia Złoty Kłos",
       "7251234567",
       "biuro@zlotyklos.pl",
       "+48 42 636 22 11",
       "ul. Piotrkowska 210, 90-368 Łódź",
       {"Piekarnia", "Sklep firmowy"}},
      {"Hotel Nad Wisłą",
       "6760099887",
       "recepcja@hotelnadwisla.pl",
       "+48 12 421 55 00",
       "Bulwar Wołyński 3, 31-000 Kraków",
       {"Kotłownia", "Kuchnia"}},
      {"Zakłady Mięsne Warmia",
       "7390456781",
       "utrzymanie@zm-warmia.pl",
       "+48 89 527 31 40",
       "ul. Olsztyńska 88, 10-900 Olsztyn",
       {"Chłodnia"}},
  };
  return customers;
}

// One seeded device. Its id, inventory number and installation date aren't listed, because
// demoDeviceRows derives them from the position in the table.
struct DemoDevice {
  const char* manufacturer;
  const char* model;
  const char* serial;
  int customer;  // -1: a company device
  // Read only when customer isn't negative. The pair 4, -1 is a device that belongs to a customer
  // but stands at no particular site.
  int site;      // -1: no site
  const char* status;
};

// The history and plan tables below name devices by their position here counted from 1, so 1 is
// the Vitodens 200-W and 5 the Bitzer. Add new devices at the end, otherwise those entries move to
// other devices.
const std::vector<DemoDevice>& demoDevices() {
  static const std::vector<DemoDevice> devices{
      {"Viessmann", "Vitodens 200-W", "7543210987", 1, 0, "active"},
      {"Viessmann", "Vitocrossal 300", "7543211544", 1, 0, "service"},
      {"Buderus", "Logamax plus GB192i", "7736701392", 0, 0, "active"},
      {"Danfoss", "Optyma Plus OP-MPUM", "114X4202", 0, 1, "active"},
      {"Bitzer", "ECOLINE 4FES-5Y", "1833401765", 0, 1, "broken"},
      {"Carrier", "30RB-082R", "3119Q45872", 4, 0, "active"},
      {"Daikin", "EWAD-TZ", "J00123487", 4, 0, "inactive"},
      {"Rational", "iCombi Pro 10-1/1", "E11SI18091234", 3, 1, "active"},
      {"Winterhalter", "PT-M", "10A0123456", 3, 1, "service"},
      {"Vaillant", "ecoTEC plus VU 486", "21183400100025", 3, 0, "active"},
      {"Wiesheu", "Ebo 64 S IQ", "W64-2209-117", 2, 0, "active"},
      {"MIWE", "roll-in e+", "MR-4471-20", 2, 0, "active"},
      {"Sveba Dahlen", "DC-32", "SD32-889104", 2, 0, "retired"},
      {"Hendi", "Witryna chłodnicza 232873", "HN-232873-05", 2, 1, "active"},
      {"Grundfos", "Magna3 40-120 F", "98801365", 1, 0, "active"},
      {"Wilo", "Stratos MAXO 50/0,5-12", "2186304", 4, -1, "active"},
      {"Atlas Copco", "GA 30 VSD+", "API123456", -1, -1, "active"},
      {"Kaeser", "SK 22", "1154-2207", -1, -1, "service"},
      {"Makita", "DHR243Z", "MK-0042771", -1, -1, "active"},
      {"Hilti", "TE 30-A36", "HT-55810032", -1, -1, "active"},
      {"Testo", "Analizator spalin 330-2 LX", "61234567", -1, -1, "active"},
      {"Fluke", "1664 FC", "FL-48211090", -1, -1, "inactive"},
      {"Rothenberger", "ROMAX 4000", "RB-1500004000", -1, -1, "active"},
      {"Refco", "Stacja odzysku ENVIRO-OLF", "RF-4667044", -1, -1, "broken"},
      {"Stiebel Eltron", "WPL 25 AC", "SE-236654-18", 0, 0, "active"},
  };
  return devices;
}

// Customer, site and device rows each call this for themselves; they link up because the same
// position gives the same id. Position 0 is the exception with a fixed id, the one the portal's
// customer is known by elsewhere.
std::string customerIdAt(int index) {
  return index == 0 ? std::string(demo::kPortalCustomerId) : demoUuid("c7a1e3f5-2b4d", index);
}

// Both arguments count from 0: site 1 of customer 3 gets number 31. Device rows compute their
// location_id with the same function, so a change to the formula reaches both tables together.
std::string siteIdAt(int customer, int site) {
  return demoUuid("d4e6f8a0-1c3e", customer * 10 + site);
}

Json demoCustomerRows() {
  kit::JsonArrayBuilder rows;
  const auto& customers = demoCustomers();
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const DemoCustomer& c = customers[i];
    rows.push(Json{{"id", customerIdAt(static_cast<int>(i))},
                   {"service_company_id", demo::kOrganizationId},
                   {"name", c.name},
                   {"nip", c.nip},
                   {"email", c.email},
                   {"phone", c.phone},
                   {"address", c.address},
                   {"created_at", kDemoStamp},
                   {"updated_at", kDemoStamp},
                   {"archived_at", Json()}});
  }
  return std::move(rows).build();
}

// Sites are flattened into one table, linked to their customer by customer_id. They have no
// address or phone of their own in the demo data, so each repeats its customer's.
Json demoSiteRows() {
  kit::JsonArrayBuilder rows;
  const auto& customers = demoCustomers();
  for (std::size_t i = 0; i < customers.size(); ++i) {
    for (std::size_t s = 0; s < customers[i].sites.size(); ++s) {
      rows.push(Json{{"id", siteIdAt(static_cast<int>(i), static_cast<int>(s))},
                     {"customer_id", customerIdAt(static_cast<int>(i))},
                     {"name", customers[i].sites[s]},
                     {"address", customers[i].address},
                     {"address_components", Json()},
                     {"contact_person", Json()},
                     {"contact_phone", customers[i].phone},
                     {"notes", Json()},
                     {"created_at", kDemoStamp},
                     {"updated_at", kDemoStamp}});
    }
  }
  return std::move(rows).build();
}

// Turns the positions in the device table into ids. A device without a customer gets null for both
// customer_id and location_id, whatever its site says.
Json demoDeviceRows() {
  kit::JsonArrayBuilder rows;
  const auto& devices = demoDevices();
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const DemoDevice& d = devices[i];
    // The first row (i = 0) gets id number 1, INW-1000 and 2023-05-01; the tenth (i = 9) gets id
    // number 10, INW-1009 and 2023-05-10. The leading zero is chosen by position, which fits a
    // table of at most 28 rows.
    rows.push(
        Json{{"id", demoUuid("a3b5c7d9-e1f3", static_cast<int>(i) + 1)},
             {"service_company_id", demo::kOrganizationId},
             {"customer_id", d.customer < 0 ? Json() : Json(customerIdAt(d.customer))},
             {"location_id", d.customer < 0 || d.site < 0 ? Json() : Json(siteIdAt(d.customer, d.site))},
             {"manufacturer", d.manufacturer},
             {"model", d.model},
             {"serial_number", d.serial},
             {"inventory_number", "INW-" + std::to_string(1000 + i)},
             {"installation_date", "2023-05-" + std::string(i < 9 ? "0" : "") + std::to_string(i % 28 + 1)},
             {"warranty_until", Json()},
             {"status", d.status},
             {"notes", Json()},
             {"created_at", kDemoStamp},
             {"updated_at", kDemoStamp},
             {"archived_at", Json()}});
  }
  return std::move(rows).build();
}

// The organization the call names, for its staff only (42501 otherwise); with a capability, for its owners
// and the members granted it.
std::string organizationParam(const FakeBackend& backend, const Json& params, const CallContext& call,
                              const char* capability = nullptr) {
  // Each RPC handler in these two areas calls this before it reads or writes a table, and then
  // filters by the organization returned. A new handler has to start the same way, since the later
  // helpers check rows and not the caller.
  std::string organization = requiredTextParam(params, "organization_id_input");
  if (capability == nullptr) {
    requireMember(backend, call, organization);
  } else {
    requireCapability(backend, call, organization, capability);
  }
  return organization;
}

// A device's customer is one of the organization's, and its location one of that customer's.
void requireDeviceReferences(const FakeBackend& backend, const std::string& organization,
                             const Json& params) {
  // Create and update run this before they build a row, so a refused reference leaves the table
  // untouched. Both parameters are optional: with neither, the device belongs to the company
  // itself.
  const std::optional<std::string> customer = optionalTextParam(params, "customer_id_input");
  const std::optional<std::string> location = optionalTextParam(params, "location_id_input");
  if (customer) requireCustomerOfOrganization(backend, organization, *customer);
  // A location without a customer is nobody's.
  if (location) requireLocationOfCustomer(backend, customer.value_or(""), *location);
}

// The device as the RPCs answer it: the row without the organization and archive columns.
Json deviceReply(const Json& row) {
  // Columns are passed on unless named here, so a new internal column on device rows reaches the
  // client until it is added to this condition. Seeded rows have no organization_id; rows made by
  // the create call have both organization columns.
  kit::JsonObjectBuilder out;
  for (const auto& [key, value] : row.members()) {
    if (key != "service_company_id" && key != "organization_id" && key != "archived_at") out.set(key, value);
  }
  return std::move(out).build();
}

// Only service_company_id decides. A row where it is missing or isn't a string belongs to no
// organization and drops out of the lists and changes.
bool sameOrganization(const Json& row, const std::string& organization) {
  const Json* org = row.find("service_company_id");
  return org && org->isString() && org->asString() == organization;
}

// A row without the column counts as not archived, the same as one holding null.
bool isArchived(const Json& row) {
  const Json* archived = row.find("archived_at");
  return archived && !archived->isNull();
}

// Replaces the row with `id` by `change(row)`; false when no row of the organization has it.
template <class Change>
bool changeDevice(FakeBackend& backend, const std::string& organization, const std::string& id,
                  Change change) {
  // Tables are replaced as a whole, so the rows are collected anew in their old order with just
  // the matching one changed. `change` runs while the table is being walked: it may read the
  // backend, as nowStamp does, but the write waits until the loop is over.
  kit::JsonArrayBuilder rows;
  bool found = false;
  for (const Json& row : backend.rows("devices").elements()) {
    // Another organization's device is treated like an unknown id. Archived rows match too, which
    // the restore call depends on.
    if (sameOrganization(row, organization) && row.at("id").asString() == id) {
      found = true;
      rows.push(change(row));
    } else {
      rows.push(row);
    }
  }
  // Without a match nothing is written. With one, the table is set even if `change` handed the row
  // back as it was, as it does on a version conflict.
  if (found) backend.setTable("devices", std::move(rows).build());
  return found;
}

// Derived from the number of device rows rather than a clock, which makes it repeatable. With the
// 25 seeded devices it is day 10 + 25 % 18 = 17, so 2026-02-17. The day stays within 10 to 27: two
// digits, valid in February, and different from the seeded stamp.
std::string nowStamp(FakeBackend& backend) {
  return "2026-02-" + std::to_string(10 + backend.rows("devices").elements().size() % 18) +
         "T08:00:00.000000+00:00";
}

// Lays the client's fields over `row`. It is a full replacement of the listed columns: a parameter
// left out is written as null, so an update without notes_input clears the notes. Columns not
// listed, such as id, organization, created_at and archived_at, keep the values in `row`.
Json writtenFields(const Json& params, Json row) {
  kit::JsonObjectBuilder out(row);
  auto copy = [&](const char* param, const char* column) {
    const Json* value = params.find(param);
    out.set(column, value ? *value : Json());
  };
  copy("customer_id_input", "customer_id");
  copy("location_id_input", "location_id");
  copy("manufacturer_input", "manufacturer");
  copy("model_input", "model");
  copy("serial_number_input", "serial_number");
  copy("inventory_number_input", "inventory_number");
  copy("installation_date_input", "installation_date");
  copy("warranty_until_input", "warranty_until");
  copy("status_input", "status");
  copy("notes_input", "notes");
  return std::move(out).build();
}

void installDeviceRpcs(FakeBackend& backend) {
  // The handlers outlive this function, so they capture a copy of the pointer. The backend they
  // are registered with has to stay at its address for as long as they can be called.
  FakeBackend* b = &backend;
  backend.onRpc("get_devices_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call);
    // A missing archived_input means false. The filter below compares for equality, so a call gets
    // either the current devices or the archived ones and never a mix.
    const bool archived = params.find("archived_input") && params.at("archived_input").asBool();
    kit::JsonArrayBuilder out;
    for (const Json& row : b->rows("devices").elements()) {
      if (sameOrganization(row, org) && isArchived(row) == archived) out.push(deviceReply(row));
    }
    return std::move(out).build();
  });
  backend.onRpc("get_device_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call);
    const std::string id = requiredTextParam(params, "device_id_input");
    // The answer is an array of matching rows. An unknown, foreign or archived device gives an
    // empty array instead of an error, unlike the commands below, which throw.
    kit::JsonArrayBuilder out;
    for (const Json& row : b->rows("devices").elements()) {
      if (sameOrganization(row, org) && row.at("id").asString() == id && !isArchived(row))
        out.push(deviceReply(row));
    }
    return std::move(out).build();
  });
  backend.onRpc("create_device_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, "devices.manage");
    requireDeviceReferences(*b, org, params);
    // Seeded devices use the numbers from 1 up; created ones start at 1000 plus the row count, so
    // the first is 1025. Archiving keeps the row, so the count only grows through these calls and
    // a number doesn't come up twice.
    const std::string id =
        demoUuid("a3b5c7d9-e1f3", 1000 + static_cast<int>(b->rows("devices").elements().size()));
    const std::string now = nowStamp(*b);
    // The base row holds what the client may not choose. writtenFields touches none of these
    // columns, so a request can't override the id, the organization or the stamps.
    Json row = writtenFields(params, Json{{"id", id},
                                          {"service_company_id", org},
                                          {"organization_id", org},
                                          {"created_at", now},
                                          {"updated_at", now},
                                          {"archived_at", Json()}});
    kit::JsonArrayBuilder rows;
    for (const Json& existing : b->rows("devices").elements()) rows.push(existing);
    rows.push(row);
    b->setTable("devices", std::move(rows).build());
    return Json(id);
  });
  backend.onRpc("update_device_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, "devices.manage");
    requireDeviceReferences(*b, org, params);
    const std::string id = requiredTextParam(params, "device_id_input");
    const std::string expected = requiredTextParam(params, "expected_updated_at_input");
    // The callback can't stop changeDevice, so on a stale version it sets this flag, returns the
    // row unchanged, and the error is thrown once the loop is done.
    bool conflict = false;
    bool found = changeDevice(*b, org, id, [&](const Json& row) {
      // The stored stamp and the expected one name the same instant when their digits agree up to the
      // milliseconds the client sends (and beyond, when it sends microseconds).
      const std::string stored(row.at("updated_at").asString());
      // For "2026-01-15T09:00:00.000Z" this leaves 23 characters, compared with the first 23 of
      // the stored "2026-01-15T09:00:00.000000+00:00": equal, so the update goes through. A sent
      // day of 14 differs and ends as 40001.
      const std::string sentDigits = expected.substr(0, expected.size() - 1);  // without "Z"
      if (stored.compare(0, sentDigits.size(), sentDigits) != 0) {
        conflict = true;
        return row;
      }
      Json changed = writtenFields(params, row);
      // Stamped after the fields are copied, because writtenFields keeps the old updated_at. The
      // new stamp is what turns a second update from the same earlier read into a conflict.
      kit::JsonObjectBuilder stamped(changed);
      stamped.set("updated_at", nowStamp(*b));
      return std::move(stamped).build();
    });
    // A conflict can only be noticed on a row that was found, so the two errors never compete.
    if (!found) throw kit::backend::BackendError(404, "P0002", "device not found");
    if (conflict) throw kit::backend::BackendError(409, "40001", "device changed");
    return Json(id);
  });
  backend.onRpc("archive_device_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, "devices.archive");
    const std::string id = requiredTextParam(params, "device_id_input");
    bool found = changeDevice(*b, org, id, [&](const Json& row) {
      // Only archived_at changes. As updated_at stays, a client that read the device before it was
      // archived can still update it after a restore without a conflict. Archiving a device twice
      // succeeds and sets the column again.
      kit::JsonObjectBuilder archived(row);
      archived.set("archived_at", nowStamp(*b));
      return std::move(archived).build();
    });
    if (!found) throw kit::backend::BackendError(404, "P0002", "device not found");
    // This backend has no blocking rule, so a found device is always reported as archived with an
    // empty list of blockers.
    return Json{{"archived", true}, {"blocker_codes", Json::array()}};
  });
  backend.onRpc("restore_device_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, "devices.archive");
    const std::string id = requiredTextParam(params, "device_id_input");
    bool found = changeDevice(*b, org, id, [](const Json& row) {
      kit::JsonObjectBuilder restored(row);
      // Null is what isArchived takes for a current device. Restoring one that isn't archived
      // therefore changes nothing and still answers its id.
      restored.set("archived_at", Json());
      return std::move(restored).build();
    });
    if (!found) throw kit::backend::BackendError(404, "P0002", "device not found");
    return Json(id);
  });
}

// --- The devices' service: history and maintenance plans ---

std::string demoDeviceId(int n) {
  // `n` counts from 1. The prefix has to equal the one in demoDeviceRows, or the seeded history
  // and plans would point at devices that don't exist.
  return demoUuid("a3b5c7d9-e1f3", n);
}

// The device of the organization, not archived; 42501 for another organization's or an archived device.
void requireServiceableDevice(const FakeBackend& backend, const std::string& organization,
                              const std::string& id) {
  // An id that matches no row ends in the same refusal as a foreign or archived device, so the
  // caller can't tell these cases apart.
  for (const Json& row : backend.rows("devices").elements()) {
    if (textOf(row, "id") == id && sameOrganization(row, organization) && !isArchived(row)) return;
  }
  refuse("42501", "Brak uprawnień do urządzenia.");
}

struct DemoEntry {
  // Counted from 1, as demoDeviceId expects, unlike DemoDevice::customer and DemoDevice::site,
  // which count from 0.
  int device;
  const char* type;
  const char* title;
  const char* description;
  const char* technician;
  // Relative to the seed day, so the history looks equally recent whenever the world is created.
  int daysAgo;
};

kit::Date seedDay() {
  return localSeedDay();
}

// As existing rows hold it: the local day at midnight without a zone designator.
std::string localMidnightText(const kit::Date& day) {
  return day.toIsoString() + "T00:00:00.000";
}

Json demoHistoryRows() {
  static const std::vector<DemoEntry> entries{
      {1, "installation", "Montaż kotła", "Montaż i pierwsze uruchomienie.", "Jan Kowalski", 420},
      {1, "inspection", "Przegląd roczny", "Czyszczenie wymiennika, kontrola spalin.", "Jan Kowalski", 60},
      {1, "repair", "Wymiana pompy obiegowej", "Pompa wymieniona na nową, układ odpowietrzony.",
       "Piotr Nowak", 12},
      {2, "failure", "Błąd F4 – brak płomienia", "Zgłoszenie klienta, kocioł w serwisie.", "Piotr Nowak", 3},
      {3, "maintenance", "Konserwacja palnika", "", "Anna Wiśniewska", 30},
      {5, "failure", "Wyciek czynnika", "Nieszczelność na zaworze serwisowym.", "Tomasz Zieliński", 5},
      {8, "inspection", "Przegląd kwartalny", "Kalibracja sond, czyszczenie filtrów.", "Anna Wiśniewska", 45},
  };
  // Read once per table, so that its rows all count back from the same day.
  const kit::Date today = seedDay();
  kit::JsonArrayBuilder rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DemoEntry& e = entries[i];
    // Seeded entries take the numbers 1 to 7. The create call goes on from the row count with the
    // same prefix, so its first entry is number 8.
    rows.push(Json{{"id", demoUuid("b8c0d2e4-f6a8", static_cast<int>(i) + 1)},
                   {"device_id", demoDeviceId(e.device)},
                   {"event_type", e.type},
                   {"title", e.title},
                   {"description", e.description},
                   {"performed_by", e.technician},
                   {"work_order_id", Json()},
                   {"work_order_report_id", Json()},
                   {"event_at", localMidnightText(today.addDays(-e.daysAgo))},
                   {"created_at", kDemoStamp}});
  }
  return std::move(rows).build();
}

// One seeded maintenance plan. `description` and `instructions` may be nullptr, which becomes JSON
// null in the row.
struct DemoPlan {
  int device;
  const char* title;
  const char* description;
  const char* instructions;
  int intervalDays;
  // Days from the seed day to the due date: -12 is twelve days overdue, 0 is due on the day
  // itself, 20 is still to come.
  int dueInDays;
  bool active;
};

Json demoPlanRows() {
  static const std::vector<DemoPlan> plans{
      {1, "Przegląd roczny kotła", "Przegląd gwarancyjny.", "Kontrola spalin, czyszczenie wymiennika.", 365,
       -12, true},
      {1, "Kontrola ciśnienia instalacji", nullptr, nullptr, 90, 20, true},
      {2, "Przegląd półroczny", nullptr, "Zgodnie z instrukcją producenta.", 180, 0, true},
      {4, "Kontrola szczelności", "Obowiązek F-gazowy.", nullptr, 180, -3, true},
      {6, "Czyszczenie skraplacza", nullptr, nullptr, 90, 45, true},
      {8, "Odkamienianie", nullptr, "Środek odkamieniający producenta.", 30, -1, true},
      {10, "Przegląd kotła", nullptr, nullptr, 365, -40, false},
  };
  const kit::Date today = seedDay();
  kit::JsonArrayBuilder rows;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const DemoPlan& p = plans[i];
    rows.push(Json{{"id", demoUuid("f1a3b5c7-d9e1", static_cast<int>(i) + 1)},
                   {"device_id", demoDeviceId(p.device)},
                   {"title", p.title},
                   {"description", p.description ? Json(p.description) : Json()},
                   {"instructions", p.instructions ? Json(p.instructions) : Json()},
                   {"interval_days", p.intervalDays},
                   {"next_due_date", today.addDays(p.dueInDays).toIsoString()},
                   {"is_active", p.active},
                   {"last_completed_at", Json()},
                   {"created_at", kDemoStamp},
                   {"updated_at", kDemoStamp}});
  }
  return std::move(rows).build();
}

// An optional text parameter: trimmed, blank or missing as null.
Json trimmedTextOrNull(const Json& params, const char* name) {
  const Json* value = params.find(name);
  // A missing parameter and an explicit null mean the same. Another type that isn't text is
  // refused rather than dropped, so a malformed call doesn't quietly clear a column.
  if (!value || value->isNull()) return Json();
  if (!value->isString()) refuse("22023", std::string("invalid ") + name);
  // Only spaces are cut, and only at the ends: "  a b " becomes "a b", and text made of spaces
  // alone becomes null. Tabs and line breaks stay.
  std::string text(value->asString());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text.empty() ? Json() : Json(text);
}

// The plan's writable columns from a create or update call; 22023 for a bad interval or date.
Json planFields(const Json& params, Json row) {
  // Interval and date are checked before the row is built, and callers write only the finished
  // result, so a refused call changes no plan.
  const Json* interval = params.find("interval_days_input");
  // The interval must be a whole number of at least 1; leaving it out is refused as well. The
  // dereference further down relies on refuse not returning.
  if (!interval || !kit::json::intIfWithin(*interval, 1)) refuse("22023", "invalid interval_days_input");
  const std::string due = requiredTextParam(params, "next_due_date_input");
  // Parsed only to check it; the column keeps the text as it was sent. The catch turns the
  // parser's exception into the refusal the client knows how to read.
  try {
    (void)kit::parseIsoDate(due);
  } catch (const std::exception&) {
    refuse("22023", "invalid next_due_date_input");
  }
  // Starts from the row passed in, so id, device_id, is_active and created_at survive. Editing a
  // deactivated plan doesn't switch it on again.
  kit::JsonObjectBuilder out(row);
  out.set("title", requiredTextParam(params, "title_input"));
  out.set("description", trimmedTextOrNull(params, "description_input"));
  out.set("instructions", trimmedTextOrNull(params, "instructions_input"));
  out.set("interval_days", *interval);
  out.set("next_due_date", due);
  out.set("updated_at", nowIso());
  return std::move(out).build();
}

// The plan of the organization's (not archived) device; 42501 otherwise.
Json requirePlan(const FakeBackend& backend, const std::string& organization, const std::string& planId) {
  // A plan row names no organization, so the right to it follows from its device: find the plan,
  // then check the device. Plans of an archived device are refused too.
  std::vector<Json> found =
      selectRows(backend, "maintenance_plans", [&](const Json& row) { return textOf(row, "id") == planId; });
  if (found.empty()) refuse("42501", "Brak uprawnień do planu.");
  requireServiceableDevice(backend, organization, textOf(found.front(), "device_id"));
  return found.front();
}

void installDeviceServiceRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("create_service_history_entry_for_organization", [b](const Json& params,
                                                                     const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, writeCapabilityOf("service_history_entries"));
    const std::string device = requiredTextParam(params, "device_id_input");
    requireServiceableDevice(*b, org, device);
    const std::string type = requiredTextParam(params, "event_type_input");
    if (type != "inspection" && type != "repair" && type != "failure" && type != "installation" &&
        type != "maintenance") {
      refuse("22023", "invalid event_type_input");
    }
    const std::string eventAt = requiredTextParam(params, "event_at_input");
    // A check only: the entry stores the time as sent, so created entries may carry a zone while
    // the seeded ones don't.
    try {
      (void)kit::parseIso8601(eventAt);
    } catch (const std::exception&) {
      refuse("22023", "invalid event_at_input");
    }
    // Optional: missing or blank comes back as null, and the device then keeps its status.
    Json statusAfter = trimmedTextOrNull(params, "device_status_after_input");
    if (statusAfter.isString()) {
      const std::string status(statusAfter.asString());
      if (status != "active" && status != "inactive" && status != "service" && status != "broken" &&
          status != "retired") {
        refuse("22023", "invalid device_status_after_input");
      }
    }
    const std::string id =
        demoUuid("b8c0d2e4-f6a8", static_cast<int>(b->rows("service_history_entries").size()) + 1);
    // The remaining required texts are read while the row is being put together, before appendRow
    // runs, so a missing title leaves no half-made entry.
    appendRow(*b, "service_history_entries",
              Json{{"id", id},
                   {"device_id", device},
                   {"event_type", type},
                   {"title", requiredTextParam(params, "title_input")},
                   {"description", requiredTextParam(params, "description_input")},
                   {"performed_by", requiredTextParam(params, "performed_by_input")},
                   {"work_order_id", Json()},
                   {"work_order_report_id", Json()},
                   {"event_at", eventAt},
                   {"created_at", nowIso()}});
    // Done last, when nothing is left to refuse. The result of changeDevice isn't needed, as
    // requireServiceableDevice has already found the device. updated_at is set as well, because
    // the device update uses it to detect changes.
    if (statusAfter.isString()) {
      changeDevice(*b, org, device, [&](Json row) {
        return withColumn(withColumn(std::move(row), "status", statusAfter), "updated_at", Json(nowIso()));
      });
    }
    return Json(id);
  });
  backend.onRpc("create_maintenance_plan_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, writeCapabilityOf("maintenance_plans"));
    const std::string device = requiredTextParam(params, "device_id_input");
    requireServiceableDevice(*b, org, device);
    // The row count plus one, with the prefix of the seeded plans: after the seven seeded ones the
    // first new plan is number 8. Plans are deactivated and not removed here, so numbers aren't
    // reused.
    const std::string id =
        demoUuid("f1a3b5c7-d9e1", static_cast<int>(b->rows("maintenance_plans").size()) + 1);
    appendRow(*b, "maintenance_plans",
              planFields(params, Json{{"id", id},
                                      {"device_id", device},
                                      {"is_active", true},
                                      {"last_completed_at", Json()},
                                      {"created_at", nowIso()}}));
    return Json(id);
  });
  backend.onRpc("update_maintenance_plan_for_organization", [b](const Json& params, const CallContext& call) {
    const std::string org = organizationParam(*b, params, call, writeCapabilityOf("maintenance_plans"));
    const std::string planId = requiredTextParam(params, "plan_id_input");
    Json plan = requirePlan(*b, org, planId);
    // Worked out in full before updateRows starts, from the plan just checked. The callback below
    // can therefore ignore its argument and return this row.
    Json changed = planFields(params, plan);
    updateRows(
        *b, "maintenance_plans", [&](const Json& row) { return textOf(row, "id") == planId; },
        [&](Json) { return changed; });
    return Json(planId);
  });
  backend.onRpc(
      "deactivate_maintenance_plan_for_organization", [b](const Json& params, const CallContext& call) {
        const std::string org = organizationParam(*b, params, call, writeCapabilityOf("maintenance_plans"));
        const std::string planId = requiredTextParam(params, "plan_id_input");
        // Called for its refusal alone; the returned plan isn't used.
        requirePlan(*b, org, planId);
        // The row stays in the table with its due date and interval; only is_active and updated_at
        // change. Deactivating a plan twice succeeds.
        updateRows(
            *b, "maintenance_plans", [&](const Json& row) { return textOf(row, "id") == planId; },
            [](Json row) {
              return withColumn(withColumn(std::move(row), "is_active", Json(false)), "updated_at",
                                Json(nowIso()));
            });
        return Json(planId);
      });
}

}  // namespace

LocalArea devicesArea() {
  return {.name = "devices",
          .seed =
              [](FakeBackend& backend) {
                // The three tables refer to one another through ids computed from positions, so
                // they belong to one seed and should be replaced together.
                backend.setTable("customers", demoCustomerRows());
                backend.setTable("customer_locations", demoSiteRows());
                backend.setTable("devices", demoDeviceRows());
              },
          .install = installDeviceRpcs};
}

// Its own area, so that a stored world seeded before it gains the history and plans too.
LocalArea deviceServiceArea() {
  return {.name = "device_service",
          .seed =
              [](FakeBackend& backend) {
                // These rows refer to devices by id without looking at the devices table, but the
                // calls installed below do look there, so this area needs the devices area's table
                // beside it.
                backend.setTable("service_history_entries", demoHistoryRows());
                backend.setTable("maintenance_plans", demoPlanRows());
              },
          .install = installDeviceServiceRpcs};
}

}  // namespace talvaris::localbackend
