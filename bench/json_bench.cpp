// Parsing and strict reading of a 10,000-row customers reply, measured apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/json/document.h"
#include "kit/json/readers.h"

namespace {

using kit::Json;
namespace kj = kit::json;

// Builds one JSON array of 10,000 customer rows and times two steps on it separately: turning the
// text into a tree, and turning the tree into Customer values. The text is made on first use and
// shared by all three benchmarks, each of which fetches it before its timed loop. The parse is
// timed through parseStrict and through nlohmann-json, while the reading benchmark parses once up
// front and times only the row readers.
constexpr int kRows = 10000;

struct Address {
  std::string street;
  std::string city;
  std::string postalCode;
  std::string country;
};

struct Customer {
  std::string id;
  std::string name;
  std::optional<std::string> email;
  std::int64_t visitCount;
  std::int64_t openOrders;
  kj::CivilDate createdOn;
  std::optional<kj::CivilDate> lastVisitOn;
  bool active;
  bool vip;
  Address address;
};

Customer readCustomer(const Json& row, const std::string& context) {
  const Json& address = kj::requiredObject(row, "address", context);
  std::string addressContext = kj::memberContext(context, "address");
  // Members are filled by position, so this list must keep the field order of Customer and
  // Address. Swapping two text fields, such as id and name, would still compile.
  return Customer{
      kj::requiredUuid(row, "id", context),
      kj::requiredNonEmptyText(row, "name", context),
      kj::optionalText(row, "email", context),
      kj::requiredInt(row, "visit_count", context, 0, 1000000),
      kj::requiredInt(row, "open_orders", context, 0, 10000),
      kj::requiredDate(row, "created_on", context),
      kj::optionalDate(row, "last_visit_on", context),
      kj::requiredBool(row, "active", context),
      kj::requiredBool(row, "vip", context),
      Address{kj::requiredText(address, "street", addressContext),
              kj::requiredText(address, "city", addressContext),
              kj::requiredText(address, "postal_code", addressContext),
              kj::requiredText(address, "country", addressContext)},
  };
}

const std::string& replyText() {
  static const std::string text = [] {
    std::string out = "[";
    // snprintf cuts off what doesn't fit, which would leave broken JSON. A row stays well below
    // 512 bytes; check that again when adding members.
    char buffer[512];
    for (int i = 0; i < kRows; ++i) {
      // Unsigned multiplication wraps, which scatters the first id group. Row 1 gets
      // 9e3779b1-0001-4001-a007-000000000001: the fixed 4 and a fill the UUID's version and
      // variant digits, and the last group is i itself, so no two ids are equal.
      unsigned x = static_cast<unsigned>(i) * 2654435761u;
      std::string email = i % 3 == 0 ? "null" : "\"customer" + std::to_string(i) + "@example.com\"";
      // The quotes are part of the value because null must go in without them. Months run 10 to 12
      // and days 10 to 28, so each date exists: row 1 gives 2024-11-11, row 4 gives null.
      std::string lastVisit =
          i % 4 == 0 ? "null"
                     : "\"2024-" + std::to_string(10 + i % 3) + "-" + std::to_string(10 + i % 19) + "\"";
      std::snprintf(buffer, sizeof buffer,
                    R"(%s{"id":"%08x-%04x-4%03x-a%03x-%012x","name":"Customer %05d","email":%s,)"
                    R"("visit_count":%d,"open_orders":%d,"created_on":"20%02d-%02d-%02d","last_visit_on":%s,)"
                    R"("active":%s,"vip":%s,"address":{"street":"ul. Długa %d","city":"Kraków",)"
                    R"("postal_code":"30-%03d","country":"PL"}})",
                    i == 0 ? "" : ",", x, i & 0xFFFF, i & 0xFFF, (i * 7) & 0xFFF, i, i, email.c_str(),
                    i % 500, i % 9, 10 + i % 14, 1 + i % 12, 1 + i % 28, lastVisit.c_str(),
                    i % 5 ? "true" : "false", i % 17 ? "false" : "true", i % 200, i % 1000);
      out += buffer;
    }
    out += "]";
    return out;
  }();
  return text;
}

void ParseReply(benchmark::State& state) {
  const std::string& text = replyText();
  // The tree is a temporary, so freeing it counts in the time, here and in the nlohmann run below.
  for (auto _ : state) benchmark::DoNotOptimize(kj::parseStrict(text, "customer reply"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ParseReply)->Unit(benchmark::kMillisecond);

// The same text through nlohmann-json, the library parseStrict used before, for comparison.
void ParseReplyWithFormerLibrary(benchmark::State& state) {
  const std::string& text = replyText();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ParseReplyWithFormerLibrary)->Unit(benchmark::kMillisecond);

void StrictReadReply(benchmark::State& state) {
  const Json reply = kj::parseStrict(replyText(), "customer reply");
  for (auto _ : state) {
    // The vector dies at the end of each iteration, so the time covers building and freeing all
    // 10,000 customers.
    std::vector<Customer> customers = kj::arrayOf(reply, "customer reply", readCustomer);
    benchmark::DoNotOptimize(customers.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(StrictReadReply)->Unit(benchmark::kMillisecond);

}  // namespace
