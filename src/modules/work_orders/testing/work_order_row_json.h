// A work order's row as the backend sends it, for the work orders' tests and demos: the columns a test
// varies are named, the rest hold a planned order of a service request.
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris::work_orders::testing {

struct WorkOrderRowSpec {
  std::string id;
  std::string customer = "c-1";
  std::string device = "d-1";
  std::string status = "planned";
  std::string source = "service_request";
  kit::Json serviceRequest = "r-1";
  kit::Json plannedStart = "2026-03-02T08:00:00.000000Z";
  kit::Json plannedEnd = "2026-03-02T12:00:00.000000Z";
  std::string title = "Przegląd sprężarki";
  std::string created = "2026-02-01T00:00:00.000000Z";
  std::string description = "Wymiana filtrów";
  kit::Json startedAt = "2026-03-02T08:10:00.000000Z";
  int laborMinutes = 95;
  std::string updated = "2026-02-05T10:00:00.000000Z";
};

inline kit::Json workOrderRowOf(const WorkOrderRowSpec& s) {
  return kit::Json{
      {"id", s.id},
      {"service_request_id", s.serviceRequest},
      {"source", s.source},
      {"maintenance_plan_id", s.source == "maintenance_plan" ? kit::Json("plan-1") : kit::Json()},
      {"customer_id", s.customer},
      {"device_id", s.device},
      {"title", s.title},
      {"description", s.description},
      {"priority", "normal"},
      {"status", s.status},
      {"planned_start", s.plannedStart},
      {"planned_end", s.plannedEnd},
      {"started_at", s.startedAt},
      {"finished_at", nullptr},
      {"labor_minutes", s.laborMinutes},
      {"notes", nullptr},
      {"created_at", s.created},
      {"updated_at", s.updated}};
}

}  // namespace talvaris::work_orders::testing
