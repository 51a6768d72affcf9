// The REST query builder: table reads and writes as PostgREST requests.
//
//   kit::backend::FilterBuilder query = client->from("devices")
//       .select("id,name", {.count = kit::backend::Count::exact})
//       .eq("organization_id", orgId).in("status", {"active", "paused"})
//       .order("name", {.ascending = true, .nullsFirst = false}).range(0, 49);
//   kit::backend::QueryResult r = co_await query.execute();
//
// Values are JSON (texts, numbers, booleans, null); they are written as PostgREST reads them and
// percent-encoded. Building sends nothing; execute() sends the request once per call. A refused call fails
// with BackendError, a network failure with kit::http::HttpError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/http/client.h"
#include "kit/json/json.h"

namespace kit::backend {

class Client;

enum class Count { exact, planned, estimated };

// One condition inside an or()/and() tree.
class Filter {
 public:
  static Filter eq(std::string column, const Json& value) { return op(std::move(column), "eq", value); }
  static Filter neq(std::string column, const Json& value) { return op(std::move(column), "neq", value); }
  static Filter gt(std::string column, const Json& value) { return op(std::move(column), "gt", value); }
  static Filter gte(std::string column, const Json& value) { return op(std::move(column), "gte", value); }
  static Filter lt(std::string column, const Json& value) { return op(std::move(column), "lt", value); }
  static Filter lte(std::string column, const Json& value) { return op(std::move(column), "lte", value); }
  static Filter like(std::string column, const std::string& pattern) {
    return op(std::move(column), "like", pattern);
  }
  static Filter ilike(std::string column, const std::string& pattern) {
    return op(std::move(column), "ilike", pattern);
  }
  static Filter isNull(std::string column) { return op(std::move(column), "is", nullptr); }
  static Filter in(std::string column, const std::vector<Json>& values);
  static Filter anyOf(const std::vector<Filter>& filters) { return group("or", filters); }
  static Filter allOf(const std::vector<Filter>& filters) { return group("and", filters); }

  // The condition as written inside a logic tree: `column.op.value`, values quoted where needed.
  const std::string& text() const { return text_; }

 private:
  static Filter op(std::string column, const char* name, const Json& value);
  static Filter group(const char* name, const std::vector<Filter>& filters);
  explicit Filter(std::string text) : text_(std::move(text)) {}
  std::string text_{};
};

struct OrderOptions {
  bool ascending = true;
  std::optional<bool> nullsFirst{};  // absent: the database's default
};

struct SelectOptions {
  std::optional<Count> count{};
  bool head = false;  // HEAD: only the count, no rows
};

struct WriteOptions {
  std::optional<Count> count{};
  // For arrays of rows: missing columns become null (true) or take their default (false).
  bool defaultToNull = true;
};

struct UpsertOptions {
  std::string onConflict{};  // columns, comma-separated; empty: the primary key
  bool ignoreDuplicates = false;
  std::optional<Count> count{};
  bool defaultToNull = true;
};

struct QueryResult {
  int status = 0;
  Json data{};  // rows (array), one row (single/maybeSingle; null when maybeSingle found none), or null
  std::optional<std::int64_t> count{};
};

class FilterBuilder {
 public:
  FilterBuilder& eq(const std::string& column, const Json& value) { return filter(column, "eq", value); }
  FilterBuilder& neq(const std::string& column, const Json& value) { return filter(column, "neq", value); }
  FilterBuilder& gt(const std::string& column, const Json& value) { return filter(column, "gt", value); }
  FilterBuilder& gte(const std::string& column, const Json& value) { return filter(column, "gte", value); }
  FilterBuilder& lt(const std::string& column, const Json& value) { return filter(column, "lt", value); }
  FilterBuilder& lte(const std::string& column, const Json& value) { return filter(column, "lte", value); }
  FilterBuilder& like(const std::string& column, const std::string& pattern) {
    return filter(column, "like", pattern);
  }
  FilterBuilder& ilike(const std::string& column, const std::string& pattern) {
    return filter(column, "ilike", pattern);
  }
  FilterBuilder& in(const std::string& column, const std::vector<Json>& values);
  FilterBuilder& isNull(const std::string& column) { return filter(column, "is", nullptr); }
  FilterBuilder& isNotNull(const std::string& column) { return filter(column, "not.is", nullptr); }
  // Any of the conditions; the raw form takes PostgREST's own text ("a.eq.1,b.is.null").
  FilterBuilder& orFilter(const std::vector<Filter>& filters);
  FilterBuilder& orFilter(const std::string& raw);
  // Any other operator: `column=op.value`.
  FilterBuilder& filter(const std::string& column, const std::string& op, const Json& value);

  // Calls add up: order("a").order("b") sorts by a, then b.
  FilterBuilder& order(const std::string& column, OrderOptions options = {});
  FilterBuilder& limit(std::int64_t count);
  // Rows from..to, both inclusive, counted from 0.
  FilterBuilder& range(std::int64_t from, std::int64_t to);
  // Exactly one row as an object (else BackendError PGRST116); maybeSingle also accepts none (data null).
  FilterBuilder& single();
  FilterBuilder& maybeSingle();
  // After insert/update/upsert/delete: return the written rows with these columns.
  FilterBuilder& select(const std::string& columns = "*");

  // The request execute() sends (with the current session's headers).
  http::Request request() const;
  Future<QueryResult> execute() const;

 private:
  friend class QueryBuilder;
  FilterBuilder(std::shared_ptr<Client> client, std::string method, std::string table);
  void setParam(const std::string& name, std::string value);
  void addPrefer(std::string part);

  std::shared_ptr<Client> client_;
  std::string method_{};
  std::string table_{};
  std::vector<std::pair<std::string, std::string>> params_{};  // decoded; encoded when the URL is built
  std::vector<std::string> prefer_{};
  std::optional<std::string> body_{};
  bool single_ = false;
  bool maybeSingle_ = false;
};

class QueryBuilder {
 public:
  QueryBuilder(std::shared_ptr<Client> client, std::string table)
      : client_(std::move(client)), table_(std::move(table)) {}

  FilterBuilder select(const std::string& columns = "*", SelectOptions options = {}) const;
  // One row (object) or several (array).
  FilterBuilder insert(const Json& values, WriteOptions options = {}) const;
  FilterBuilder upsert(const Json& values, UpsertOptions options = {}) const;
  FilterBuilder update(const Json& values, std::optional<Count> count = std::nullopt) const;
  FilterBuilder deleteRows(std::optional<Count> count = std::nullopt) const;

 private:
  std::shared_ptr<Client> client_;
  std::string table_{};
};

// The value of a filter as PostgREST reads it outside lists: texts as they are, null/true/false, numbers.
std::string filterValueText(const Json& value);

}  // namespace kit::backend
