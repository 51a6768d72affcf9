// A commerce snapshot of 200 catalogue products and 500 orders: the bare JSON parse of the reply; the parse
// followed by reading every product and order through the display readers (rows and maps, names, prices
// and limits, exact amounts and order times), whose goal is at most 1.5 times the parse (the counter
// `overParse`, both timed in the same loop); and, for reference, the parse followed by every display line
// the screens format from them (ICU's money, number and date formats).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "kit/json/document.h"
#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/modules/commerce/data/commerce_offer_rows.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"

namespace {

using kit::Json;
using Clock = std::chrono::steady_clock;

constexpr int kProducts = 200;
constexpr int kOrders = 500;

// Returns compact text rather than a tree, because the benchmarks time the parse itself. The
// values vary with the index but are fixed from run to run, so each benchmark parses the same
// bytes.
std::string snapshotReply() {
  kit::JsonArrayBuilder products;
  for (int i = 0; i < kProducts; ++i) {
    const std::string n = std::to_string(i);
    // Two prices per product. The PLN tax text has one part and the EUR one has two parts joined
    // by a semicolon, so the tax lines are read from both shapes.
    const Json prices = Json::array({Json{{"currency", "PLN"},
                                          {"amountMinor", 24900 + i},
                                          {"currencyExponent", 2},
                                          {"taxFacts", "VAT 23%"}},
                                     Json{{"currency", "EUR"},
                                          {"amountMinor", 5900 + i},
                                          {"currencyExponent", 2},
                                          {"taxFacts", "Preset: VAT 23%; Usage level: VAT 8%"}}});
    // The id's last block is padded to 12 digits: product 7 ends in 000000000007. An index longer
    // than 12 digits would wrap the unsigned subtraction and make the string constructor throw,
    // which 200 products are far from. Each tenth product is free, and the period count runs from
    // 1 to 3.
    products.push(Json{
        {"priceVersionId", "c5000000-0000-4000-8000-" + std::string(12 - n.size(), '0') + n},
        {"presetVersionId", "c5000000-0000-4000-9000-000000000001"},
        {"presetName", "Serwis CMMS"},
        {"moduleKeys", Json::array({"customers", "devices", "service_history", "maintenance"})},
        {"requiredModules", Json::array()},
        {"group", Json{{"regionCurrencies", Json{{"PL", "PLN"}, {"DE", "EUR"}}}, {"defaultCurrency", "PLN"}}},
        {"definition",
         Json{{"kind", "preset_variant"},
              {"visibility", "public"},
              {"chargeMode", i % 10 == 0 ? "free" : "paid"},
              {"billingModel", "recurring"},
              {"period", Json{{"unit", i % 2 == 0 ? "month" : "year"}, {"count", 1 + i % 3}}},
              {"names",
               Json{{"pl", "Serwis CMMS " + n}, {"en", "Service CMMS " + n}, {"de", "Service CMMS " + n}}},
              {"descriptions", Json{{"pl", "Do 5 kont i 500 urządzeń."}, {"en", "Up to 5 accounts."}}},
              {"prices", prices},
              {"limits", Json{{"maxUsers", 5 + i % 7},
                              {"maxEmployees", nullptr},
                              {"maxCustomers", 200},
                              {"maxDevices", 500},
                              {"includedUsers", 3}}}}}});
  }
  kit::JsonArrayBuilder orders;
  for (int i = 0; i < kOrders; ++i) {
    const std::string n = std::to_string(i);
    // The remainders mix the cases: of 500 orders 167 are in EUR, 125 await payment and 10 carry a
    // payment state, the rest null. The two access times differ in form on purpose of coverage:
    // one ends in Z, the other has microseconds and a numeric offset.
    orders.push(Json{{"id", "c6000000-0000-4000-8000-" + std::string(12 - n.size(), '0') + n},
                     {"commercial_offer_id", "c5000000-0000-4000-8000-000000000501"},
                     {"plan_name_snapshot", "Pakiet Serwis Pro"},
                     {"gross_total", 367.77 + i},
                     {"currency", i % 3 == 0 ? "EUR" : "PLN"},
                     {"status", i % 4 == 0 ? "pending_payment" : "approved"},
                     {"payment_state", i % 50 == 0 ? Json("requires_resolution") : Json(nullptr)},
                     {"access_starts_at", "2026-12-01T00:00:00Z"},
                     {"access_ends_at", "2026-12-31T23:59:59.123456+00:00"},
                     {"email_state", "sent"},
                     {"provider_adjustments", Json::array()}});
  }
  // The orders sit at the top level and the products under the catalogue, which is where both
  // readers below look for them.
  return kit::json::compact(
      Json{{"offers", Json::array()},
           {"orders", orders.build()},
           {"catalog", Json{{"currentSnapshotId", "c5000000-0000-4000-8000-000000000401"},
                            {"renewalRevision", 1},
                            {"products", products.build()}}}});
}

// What a screen reads before it formats: rows, maps, names, amounts as exact decimals, times.
std::size_t readThroughReaders(const Json& snapshot, std::string_view language) {
  // A running sum fed by each value read. It has no meaning of its own; returning it gives the
  // reads a visible result, so the compiler can't drop them.
  std::size_t read = 0;
  const Json catalog = talvaris::commerce::catalogMap(snapshot["catalog"]);
  for (const Json& product : talvaris::commerce::catalogRows(catalog["products"])) {
    const Json definition = talvaris::commerce::catalogMap(product["definition"]);
    read += talvaris::commerce::catalogName(definition, language).size();
    for (const Json& price : talvaris::commerce::catalogRows(definition["prices"])) {
      // The lowest bit uses the amount without letting it swell the sum: 24901 in PLN adds 1 for
      // the bit and 3 for the currency text.
      read +=
          static_cast<std::size_t>(price["amountMinor"].asInt() & 1) + price["currency"].asString().size();
    }
    const Json limits = talvaris::commerce::catalogMap(definition["limits"]);
    for (const char* key : {"maxUsers", "maxEmployees", "maxCustomers", "maxDevices", "includedUsers"}) {
      read += limits.contains(key) ? 1 : 0;
    }
  }
  for (const Json& order : talvaris::commerce::catalogRows(snapshot["orders"])) {
    // The scale is taken only to use the result; the work being measured is turning the double
    // into a decimal.
    read += static_cast<std::size_t>(kit::Decimal::fromDouble(order["gross_total"].asDouble()).scale());
    // A time that does not parse adds 0 and raises no error here, so the sum would shrink while
    // the benchmark carried on.
    read += kit::tryParseIso8601(order["access_starts_at"].asString()) ? 1 : 0;
    read += kit::tryParseIso8601(order["access_ends_at"].asString()) ? 1 : 0;
  }
  return read;
}

// Walks the same products as readThroughReaders but builds the finished lines and sums their
// bytes. It has the same signature, so either function can be the template argument of
// parseThenRead.
std::size_t readThroughDisplay(const Json& snapshot, std::string_view language) {
  std::size_t bytes = 0;
  const Json catalog = talvaris::commerce::catalogMap(snapshot["catalog"]);
  for (const Json& product : talvaris::commerce::catalogRows(catalog["products"])) {
    const Json definition = talvaris::commerce::catalogMap(product["definition"]);
    bytes += talvaris::commerce::catalogName(definition, language).size();
    for (const Json& price : talvaris::commerce::catalogRows(definition["prices"])) {
      bytes += talvaris::commerce::catalogPriceHeading(
                   language, definition, talvaris::commerce::catalogPriceAmount(price, price["currency"]))
                   .size();
      for (const std::string& line : talvaris::commerce::catalogTaxLines(language, price["taxFacts"]))
        bytes += line.size();
    }
    for (const auto& line : talvaris::commerce::catalogLimitLines(language, definition["limits"]))
      bytes += line.text.size();
  }
  // The orders come as typed rows here: the total is already converted, while the dates are still
  // formatted from the raw row kept beside it.
  for (const talvaris::commerce::CommerceOrderRow& order :
       talvaris::commerce::readCommerceOrders(snapshot["orders"])) {
    bytes += talvaris::commerce::commerceMoney(language, order.grossTotal).size();
    bytes += talvaris::commerce::commerceDate(language, order.row["access_starts_at"]).size();
    bytes += talvaris::commerce::commerceDate(language, order.row["access_ends_at"]).size();
  }
  return bytes;
}

void BM_CommerceSnapshotParseOnly(benchmark::State& state) {
  const std::string body = snapshotReply();
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "commerce snapshot");
    benchmark::DoNotOptimize(reply);
  }
  // Both factors are made signed 64-bit before the multiplication, so the product is computed in
  // the type the call takes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
}

// Each iteration parses twice: once alone (the reference) and once followed by the reading.
template <std::size_t (*Read)(const Json&, std::string_view)>
void parseThenRead(benchmark::State& state) {
  const std::string body = snapshotReply();
  // An untimed pass whose result is dropped. The parsed temporary lives until the end of the full
  // expression, so Read may refer into it.
  Read(kit::json::parseStrict(body, "commerce snapshot"), "pl");  // formatters cached once
  Clock::duration parse{};
  Clock::duration parseAndDisplay{};
  for (auto _ : state) {
    // Three clock readings split the iteration: start to parsed is the bare parse, parsed to done
    // is the second parse with its reading. Both trees stay alive until the iteration ends, after
    // the last reading, so freeing them counts in neither span.
    const Clock::time_point start = Clock::now();
    Json reference = kit::json::parseStrict(body, "commerce snapshot");
    benchmark::DoNotOptimize(reference);
    const Clock::time_point parsed = Clock::now();
    Json reply = kit::json::parseStrict(body, "commerce snapshot");
    std::size_t shown = Read(reply, "pl");
    benchmark::DoNotOptimize(shown);
    const Clock::time_point done = Clock::now();
    parse += parsed - start;
    parseAndDisplay += done - parsed;
  }
  // With 100 ms of bare parsing and 140 ms of parsing and reading the counter is 1.4, of which 0.4
  // is the reading. A zero parse sum is replaced by 1 tick to avoid dividing by zero.
  state.counters["overParse"] = static_cast<double>(parseAndDisplay.count()) /
                                static_cast<double>(parse.count() > 0 ? parse.count() : 1);
}

void BM_CommerceSnapshotParseAndRead(benchmark::State& state) {
  parseThenRead<readThroughReaders>(state);
}
void BM_CommerceSnapshotParseAndDisplayLines(benchmark::State& state) {
  parseThenRead<readThroughDisplay>(state);
}

BENCHMARK(BM_CommerceSnapshotParseOnly)->Unit(benchmark::kMillisecond);
// Its printed time holds both parses of an iteration, as does that of the display benchmark below,
// so neither compares directly with the parse-only time; the counter does that.
BENCHMARK(BM_CommerceSnapshotParseAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommerceSnapshotParseAndDisplayLines)->Unit(benchmark::kMillisecond);

}  // namespace
