// A 10,000-row backend reply of stock parts, of work orders and of rentals: the bare JSON parse of the
// bytes, and the parse followed by the repositories' (and the rentals module's) strict reading into values.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kit/json/document.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/inventory/data/inventory_rows.h"
#include "src/modules/rentals/model/rental_record.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace {

using kit::Json;

// Each of the three replies has this many rows: the builders use it for both the reservation and
// the loop. Indexes run from 0 to 9999, so an index has at most four digits, which the id padding
// in partsReply relies on.
constexpr int kReplyRows = 10000;

// Every value comes from the row's index alone, so the three parts benchmarks measure the same
// bytes in every run. All rows carry the organization "org-1", which the reading benchmarks check
// against; change it in both places.
std::string partsReply() {
  kit::JsonArrayBuilder rows;
  rows.reserve(kReplyRows);
  for (int i = 0; i < kReplyRows; ++i) {
    const std::string n = std::to_string(i);
    // The index is padded with zeros to the twelve digits of a UUID's last group: for i = 42, ten
    // zeros and then 42. The subtraction is unsigned, so an index must never be longer than twelve
    // digits. Every third row (0, 3, 6 and so on) has a global part and the others null, so the
    // reading meets both cases.
    rows.push(Json{{"id", "7f9c2b1e-0000-4000-8000-" + std::string(12 - n.size(), '0') + n},
                   {"service_company_id", "org-1"},
                   {"global_part_id", i % 3 == 0 ? Json("g-" + n) : Json(nullptr)},
                   {"catalog_category_snapshot", nullptr},
                   {"name", "Filtr powietrza " + n},
                   {"sku", "SKU-" + n},
                   {"manufacturer", "Bosch"},
                   {"category_id", "k-1"},
                   {"global_supplier_id", nullptr},
                   {"supplier_id", nullptr},
                   {"unit", "szt"},
                   {"current_stock", i % 50},
                   {"minimum_stock", 2},
                   {"purchase_price", 12.5 + i},
                   {"selling_price", 19.99},
                   {"storage_location", "Regał " + std::to_string(i % 20)},
                   {"barcode", nullptr},
                   {"qr_code", nullptr},
                   {"description", "Opis części numer " + n},
                   {"created_at", "2026-01-01T10:15:30.123456+00:00"},
                   {"updated_at", "2026-02-01T08:00:00.654321+00:00"},
                   {"archived_at", nullptr}});
  }
  // The array itself is the top level of the reply, with no object around it, as rowsOf is given
  // the parsed reply directly.
  return kit::json::compact(rows.build());
}

// Unlike the parts, these rows hold no organization field, so their reading has no organization to
// check.
std::string workOrdersReply() {
  kit::JsonArrayBuilder rows;
  rows.reserve(kReplyRows);
  for (int i = 0; i < kReplyRows; ++i) {
    const std::string n = std::to_string(i);
    // Customers repeat every 100 rows (7, 107 and 207 all have c-7), while devices and plans
    // differ in each row. Even rows are in progress and odd ones planned.
    rows.push(Json{{"id", "w-" + n},
                   {"service_request_id", nullptr},
                   {"source", "maintenance_plan"},
                   {"maintenance_plan_id", "p-" + n},
                   {"customer_id", "c-" + std::to_string(i % 100)},
                   {"device_id", "d-" + n},
                   {"title", "Przegląd okresowy"},
                   {"description", "Wymiana filtrów i kontrola ciśnienia"},
                   {"priority", "normal"},
                   {"status", i % 2 == 0 ? "in_progress" : "planned"},
                   {"planned_start", "2026-03-01T08:00:00+00:00"},
                   {"planned_end", "2026-03-01T10:00:00+00:00"},
                   {"started_at", nullptr},
                   {"finished_at", nullptr},
                   {"labor_minutes", 90},
                   {"notes", nullptr},
                   {"created_at", "2026-01-01T10:15:30.123456+00:00"},
                   {"updated_at", "2026-02-01T08:00:00.654321+00:00"}});
  }
  return kit::json::compact(rows.build());
}

// What talvaris.list_rentals answers, one page of 10,000 records (the adapter reads its `records`).
std::string rentalsReply() {
  kit::JsonArrayBuilder rows;
  rows.reserve(kReplyRows);
  // The order matters: the row's i % 5 picks the status here and also decides the dates, notes and
  // documents below. Moving a status would give it the fields of another one.
  static constexpr const char* kStatuses[] = {"draft", "reserved", "issued", "returned", "cancelled"};
  for (int i = 0; i < kReplyRows; ++i) {
    const std::string n = std::to_string(i);
    // True for issued, returned and cancelled (2, 3 and 4), so a cancelled rental here was issued
    // first. Row 13 gives 3: it is returned, has both dates and names the document v-13. Row 10
    // gives 0: a draft with neither date and no documents.
    const bool issued = i % 5 >= 2;
    // The deposit's amount and status turn on the same i % 3, so a null amount goes with "none"
    // and "50000" with "held". The deposit is written as a string and the rental's amount as a
    // number.
    rows.push(Json{{"id", "rental-" + n},
                   {"organizationId", "org-1"},
                   {"resourceId", "resource-" + std::to_string(i % 200)},
                   {"number", "R-2026-" + n},
                   {"resourceName", i % 7 == 0 ? Json(nullptr) : Json("Wiertarka udarowa " + n)},
                   {"customerName", "Klient " + std::to_string(i % 300)},
                   {"revision", 1 + i % 9},
                   {"status", kStatuses[i % 5]},
                   {"startsAt", "2026-12-01T08:00:00.000Z"},
                   {"endsAt", "2026-12-05T16:00:00.000Z"},
                   {"issuedAt", issued ? Json("2026-12-01T08:05:12.000Z") : Json(nullptr)},
                   {"returnedAt", i % 5 == 3 ? Json("2026-12-05T15:40:00.000Z") : Json(nullptr)},
                   {"notes", i % 4 == 0 ? Json("Odbiór osobisty") : Json(nullptr)},
                   {"issueConditionNote", issued ? Json("Bez uszkodzeń") : Json(nullptr)},
                   {"returnConditionNote", nullptr},
                   {"amountMinor", 15000 + i},
                   {"depositMinor", i % 3 == 0 ? Json(nullptr) : Json("50000")},
                   {"currency", "PLN"},
                   {"paymentRecorded", i % 2 == 0},
                   {"depositStatus", i % 3 == 0 ? "none" : "held"},
                   {"issueDocumentVersionIds", issued ? Json::array({"v-" + n}) : Json::array({})},
                   {"returnDocumentVersionIds", Json::array({})}});
  }
  return kit::json::compact(rows.build());
}

// The baseline for the parts. The text is built before the loop and is not timed; the parsed reply
// lives inside it, so freeing the tree counts as well.
void BM_PartsReplyParseOnly(benchmark::State& state) {
  const std::string body = partsReply();
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "parts");
    // Without this the compiler could drop work whose result nobody uses.
    benchmark::DoNotOptimize(reply);
  }
  // Bytes over all iterations, from which the library reports the throughput. It is set after the
  // loop, when the iteration count is final.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
}

void BM_PartsReplyParseAndRead(benchmark::State& state) {
  const std::string body = partsReply();
  const talvaris::OrganizationId organization = talvaris::OrganizationId::require("org-1");
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "parts");
    auto parts =
        talvaris::rowsOf(reply, "parts", [&organization](const Json& row, const std::string& context) {
          talvaris::inventory::Part part = talvaris::inventory::partFromRow(row, context);
          // The check belongs to the measured reading and runs for each row once its part is
          // built. BM_PartsReplyReadOnly repeats the same callback: keep the two alike, or their
          // times no longer compare.
          talvaris::requireRowOrganization(part.serviceCompanyId, organization, context);
          return part;
        });
    benchmark::DoNotOptimize(parts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
}

// The work order benchmarks set no byte count, so they compare by time alone.
void BM_WorkOrdersReplyParseOnly(benchmark::State& state) {
  const std::string body = workOrdersReply();
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "work_orders");
    benchmark::DoNotOptimize(reply);
  }
}

void BM_WorkOrdersReplyParseAndRead(benchmark::State& state) {
  const std::string body = workOrdersReply();
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "work_orders");
    auto orders = talvaris::rowsOf(reply, "work_orders", [](const Json& row, const std::string& context) {
      return talvaris::work_orders::workOrderFromRow(row, context);
    });
    benchmark::DoNotOptimize(orders);
  }
}

// The strict reading alone, of a reply parsed once: what the reading itself costs per reply.
void BM_PartsReplyReadOnly(benchmark::State& state) {
  // Parsed before the loop, so neither the parse nor freeing the tree is timed. The tree is const,
  // and every iteration reads the same one.
  const Json reply = kit::json::parseStrict(partsReply(), "parts");
  const talvaris::OrganizationId organization = talvaris::OrganizationId::require("org-1");
  for (auto _ : state) {
    auto parts =
        talvaris::rowsOf(reply, "parts", [&organization](const Json& row, const std::string& context) {
          talvaris::inventory::Part part = talvaris::inventory::partFromRow(row, context);
          talvaris::requireRowOrganization(part.serviceCompanyId, organization, context);
          return part;
        });
    benchmark::DoNotOptimize(parts);
  }
}

void BM_WorkOrdersReplyReadOnly(benchmark::State& state) {
  const Json reply = kit::json::parseStrict(workOrdersReply(), "work_orders");
  for (auto _ : state) {
    auto orders = talvaris::rowsOf(reply, "work_orders", [](const Json& row, const std::string& context) {
      // The same call as in BM_WorkOrdersReplyParseAndRead, so the difference between the two is
      // the cost of parsing.
      return talvaris::work_orders::workOrderFromRow(row, context);
    });
    benchmark::DoNotOptimize(orders);
  }
}

// The issue 56 figure: ParseAndRead stays within 1.5x of ParseOnly.
void BM_RentalsReplyParseOnly(benchmark::State& state) {
  const std::string body = rentalsReply();
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "rentals");
    benchmark::DoNotOptimize(reply);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
}

// The records are read by a plain loop here instead of rowsOf, and fromJson gets the row without a
// context string.
void BM_RentalsReplyParseAndRead(benchmark::State& state) {
  const std::string body = rentalsReply();
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "rentals");
    std::vector<talvaris::rentals::RentalRecord> records;
    // One allocation for all the records, so that growing the vector does not count as reading.
    records.reserve(reply.size());
    for (const Json& row : reply.elements()) {
      talvaris::rentals::RentalRecord record = talvaris::rentals::RentalRecord::fromJson(row);
      // A record of another organization makes the benchmark report an error. The comparison is
      // part of the timed work.
      if (record.organizationId != "org-1") state.SkipWithError("Rental records organization mismatch");
      // The move comes last, since the check above still needs the record's organization.
      records.push_back(std::move(record));
    }
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
}

// A function runs only if it is registered here. All use milliseconds, so the times of a pair can
// be compared directly.
BENCHMARK(BM_PartsReplyParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartsReplyParseAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkOrdersReplyParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkOrdersReplyParseAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartsReplyReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkOrdersReplyReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RentalsReplyParseOnly)->Unit(benchmark::kMillisecond);
// Rentals have no read-only benchmark: the reading's cost is this time less the parse's. If the
// parse takes 40 ms, the 1.5x limit allows 60 ms here, which leaves 20 ms for the reading.
BENCHMARK(BM_RentalsReplyParseAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
