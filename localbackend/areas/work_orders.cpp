// The work-orders area of the local stand-in backend: demo work orders of the demo organization planned
// from its service requests (and one from a maintenance plan), on the same customers and devices, in every
// open state and closed ones; and the customer card's records RPC. The table is read and changed over REST
// under the row rules (the organization's staff, through the order's customer); the update trigger gives a
// changed row a new `updated_at`, so an edit conditional on the read version lands only once.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// The demo work order with that number (from 1).
std::string demoWorkOrderId(int number);

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kWorkOrders = "work_orders";

// The ids the devices and service-requests areas give their demo rows, by their index there.
std::string workOrderCustomerId(int index) {
  return index == 0 ? std::string(demo::kPortalCustomerId) : demoUuid("c7a1e3f5-2b4d", index);
}
std::string workOrderDeviceId(int index) {
  return demoUuid("a3b5c7d9-e1f3", index + 1);
}
std::string workOrderRequestId(int number) {
  return demoUuid("e5f7a9b1-3c5d", number);
}

struct DemoWorkOrder {
  int request;   // the service request's number, 0: from a maintenance plan
  int customer;  // index of the devices area
  int device;
  const char* title;
  const char* description;
  const char* priority;
  const char* status;
  const char* plannedStart;  // nullptr: none
  const char* plannedEnd;
  const char* startedAt;
  const char* finishedAt;
  int laborMinutes;  // -1: none
  const char* notes;
  const char* created;
};

const std::vector<DemoWorkOrder>& demoWorkOrders() {
  static const std::vector<DemoWorkOrder> orders{
      {1, 0, 4, "Naprawa sprężarki chłodni", "Diagnostyka presostatu wysokiego ciśnienia i wymiana zaworu.",
       "critical", "in_progress", "2026-01-17T07:00:00.000000Z", "2026-01-17T12:00:00.000000Z",
       "2026-01-17T07:20:00.000000Z", nullptr, 150, "Klient prosi o kontakt przed wymianą części.",
       "2026-01-16T09:00:00.000000Z"},
      {2, 1, 1, "Przegląd kotła Vitocrossal",
       "Przegląd przedsezonowy z analizą spalin i czyszczeniem palnika.", "normal", "assigned",
       "2026-02-09T08:00:00.000000Z", "2026-02-09T11:00:00.000000Z", nullptr, nullptr, -1, nullptr,
       "2026-01-14T12:00:00.000000Z"},
      {4, 3, 7, "Czujnik wilgotności pieca iCombi", "Wymiana czujnika wilgotności komory i test programu.",
       "high", "planned", "2026-01-22T06:30:00.000000Z", "2026-01-22T09:30:00.000000Z", nullptr, nullptr, -1,
       nullptr, "2026-01-15T10:00:00.000000Z"},
      {5, 2, 10, "Uszczelka drzwi pieca Ebo", "Wymiana uszczelki drzwi; część zamówiona u dostawcy.",
       "normal", "waiting_for_parts", "2026-01-28T08:00:00.000000Z", "2026-01-28T10:00:00.000000Z",
       "2026-01-20T08:05:00.000000Z", nullptr, 40, "Czekamy na uszczelkę z hurtowni.",
       "2026-01-12T11:00:00.000000Z"},
      {6, 4, 5, "Wydajność agregatu Carrier", "Czyszczenie skraplacza, uzupełnienie czynnika, pomiary.",
       "high", "completed", "2026-01-09T07:00:00.000000Z", "2026-01-09T13:00:00.000000Z",
       "2026-01-09T07:10:00.000000Z", "2026-01-09T12:40:00.000000Z", 330, nullptr,
       "2026-01-08T13:00:00.000000Z"},
      {0, 1, 1, "Konserwacja okresowa pomp obiegowych", "Kontrola łożysk i uszczelnień według planu.", "low",
       "waiting_for_customer", nullptr, nullptr, nullptr, nullptr, -1, "Klient potwierdzi termin dostępu.",
       "2026-01-07T08:00:00.000000Z"},
      {3, 1, 1, "Modernizacja kotłowni — oględziny", "Oględziny przed ofertą wymiany pomp.", "low",
       "cancelled", "2026-01-19T09:00:00.000000Z", "2026-01-19T10:00:00.000000Z", nullptr, nullptr, -1,
       "Klient wycofał zlecenie.", "2026-01-13T14:00:00.000000Z"},
  };
  return orders;
}

Json optionalText(const char* text) {
  return text ? Json(text) : Json();
}

Json demoWorkOrderRows() {
  kit::JsonArrayBuilder rows;
  const auto& orders = demoWorkOrders();
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const DemoWorkOrder& o = orders[i];
    rows.push(
        Json{{"id", demoWorkOrderId(static_cast<int>(i) + 1)},
             {"service_request_id", o.request > 0 ? Json(workOrderRequestId(o.request)) : Json()},
             {"source", o.request > 0 ? "service_request" : "maintenance_plan"},
             // The devices area's plan "Przegląd półroczny" of that device: the row rules follow the link.
             {"maintenance_plan_id", o.request > 0 ? Json() : Json(demoUuid("f1a3b5c7-d9e1", 2))},
             {"customer_id", workOrderCustomerId(o.customer)},
             {"device_id", workOrderDeviceId(o.device)},
             {"title", o.title},
             {"description", o.description},
             {"priority", o.priority},
             {"status", o.status},
             {"planned_start", optionalText(o.plannedStart)},
             {"planned_end", optionalText(o.plannedEnd)},
             {"started_at", optionalText(o.startedAt)},
             {"finished_at", optionalText(o.finishedAt)},
             {"labor_minutes", o.laborMinutes < 0 ? Json() : Json(o.laborMinutes)},
             {"notes", optionalText(o.notes)},
             {"created_at", o.created},
             {"updated_at", o.created}});
  }
  return std::move(rows).build();
}

Json workOrderRecordsPage(const FakeBackend& backend, const std::string& organization,
                          const std::string& customer, const std::optional<std::string>& after) {
  // The customer must be one of the organization's.
  const auto owned = selectRows(backend, "customers", [&](const Json& row) {
    return textOf(row, "id") == customer && textOf(row, "service_company_id") == organization;
  });
  if (owned.empty()) refuse("42501", "customer of another organization");
  return customerRecordsPage(
      selectRows(backend, kWorkOrders,
                 [&](const Json& row) { return textOf(row, "customer_id") == customer; }),
      "machine_service_work_orders", organization, customer, after);
}

void installWorkOrderRpcs(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("get_machine_work_orders_customer_records", [b](const Json& params, const CallContext& call) {
    const std::string org = requiredTextParam(params, "organization_id_input");
    requireMember(*b, call, org);
    const std::string customer = requiredTextParam(params, "customer_id_input");
    return workOrderRecordsPage(*b, org, customer, optionalTextParam(params, "after_id_input"));
  });
}

}  // namespace

std::string demoWorkOrderId(int number) {
  return demoUuid("f6a8b0c2-4d6e", number);
}

LocalArea workOrdersArea() {
  return {.name = "work_orders",
          .seed = [](FakeBackend& backend) { backend.setTable(kWorkOrders, demoWorkOrderRows()); },
          .install = installWorkOrderRpcs};
}

}  // namespace talvaris::localbackend
