// Building PostgREST requests from the query builder's calls.
#include "kit/backend/query.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/url_encoding.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"

namespace kit::backend {
namespace {

const char* countName(Count count) {
  switch (count) {
    case Count::exact:
      return "exact";
    case Count::planned:
      return "planned";
    case Count::estimated:
      return "estimated";
  }
  return "exact";
}

// Drops white space outside double quotes, as PostgREST's select grammar has no use for it.
std::string cleanColumns(const std::string& columns) {
  std::string out;
  bool quoted = false;
  for (char c : columns) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) continue;
    out += c;
  }
  return out;
}

std::string listText(const std::vector<Json>& values) {
  std::string out = "(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += values[i].isString() ? postgrestListValue(std::string(values[i].asString()))
                                : filterValueText(values[i]);
  }
  return out + ")";
}

void requireColumn(const std::string& column) {
  if (column.empty()) throw ArgumentError("filter column must not be empty");
}

}  // namespace

std::string filterValueText(const Json& value) {
  if (value.isString()) return std::string(value.asString());
  if (value.isNull()) return "null";
  if (value.isBool()) return value.asBool() ? "true" : "false";
  return kit::json::compact(value);
}

Filter Filter::op(std::string column, const char* name, const Json& value) {
  requireColumn(column);
  std::string text =
      value.isString() ? postgrestListValue(std::string(value.asString())) : filterValueText(value);
  return Filter(column + "." + name + "." + text);
}

Filter Filter::in(std::string column, const std::vector<Json>& values) {
  requireColumn(column);
  return Filter(column + ".in." + listText(values));
}

Filter Filter::group(const char* name, const std::vector<Filter>& filters) {
  if (filters.empty()) throw ArgumentError(std::string(name) + " needs at least one condition");
  std::string text = std::string(name) + "(";
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (i) text += ',';
    text += filters[i].text();
  }
  return Filter(text + ")");
}

FilterBuilder::FilterBuilder(std::shared_ptr<Client> client, std::string method, std::string table)
    : client_(std::move(client)), method_(std::move(method)), table_(std::move(table)) {
  if (table_.empty()) throw ArgumentError("table name must not be empty");
}

void FilterBuilder::setParam(const std::string& name, std::string value) {
  for (auto& [n, v] : params_) {
    if (n == name) {
      v = std::move(value);
      return;
    }
  }
  params_.emplace_back(name, std::move(value));
}

void FilterBuilder::addPrefer(std::string part) {
  std::string key = part.substr(0, part.find('='));
  std::erase_if(prefer_, [&](const std::string& p) { return p.substr(0, p.find('=')) == key; });
  prefer_.push_back(std::move(part));
}

FilterBuilder& FilterBuilder::filter(const std::string& column, const std::string& op, const Json& value) {
  requireColumn(column);
  params_.emplace_back(column, op + "." + filterValueText(value));
  return *this;
}

FilterBuilder& FilterBuilder::in(const std::string& column, const std::vector<Json>& values) {
  requireColumn(column);
  params_.emplace_back(column, "in." + listText(values));
  return *this;
}

FilterBuilder& FilterBuilder::orFilter(const std::vector<Filter>& filters) {
  std::string text = Filter::anyOf(filters).text();  // "or(...)"
  params_.emplace_back("or", text.substr(2));
  return *this;
}

FilterBuilder& FilterBuilder::orFilter(const std::string& raw) {
  params_.emplace_back("or", "(" + raw + ")");
  return *this;
}

FilterBuilder& FilterBuilder::order(const std::string& column, OrderOptions options) {
  requireColumn(column);
  std::string part = column + (options.ascending ? ".asc" : ".desc");
  if (options.nullsFirst) part += *options.nullsFirst ? ".nullsfirst" : ".nullslast";
  for (auto& [n, v] : params_) {
    if (n == "order") {
      v += "," + part;
      return *this;
    }
  }
  params_.emplace_back("order", part);
  return *this;
}

FilterBuilder& FilterBuilder::limit(std::int64_t count) {
  if (count < 0) throw ArgumentError("limit must not be negative: " + std::to_string(count));
  setParam("limit", std::to_string(count));
  return *this;
}

FilterBuilder& FilterBuilder::range(std::int64_t from, std::int64_t to) {
  if (from < 0 || to < from) {
    throw ArgumentError("invalid range: " + std::to_string(from) + " to " + std::to_string(to));
  }
  setParam("offset", std::to_string(from));
  setParam("limit", std::to_string(to - from + 1));
  return *this;
}

FilterBuilder& FilterBuilder::single() {
  single_ = true;
  maybeSingle_ = false;
  return *this;
}

FilterBuilder& FilterBuilder::maybeSingle() {
  maybeSingle_ = true;
  single_ = false;
  return *this;
}

FilterBuilder& FilterBuilder::select(const std::string& columns) {
  setParam("select", cleanColumns(columns));
  addPrefer("return=representation");
  return *this;
}

http::Request FilterBuilder::request() const {
  std::string url = client_->restUrl() + "/" + percentEncode(table_);
  for (std::size_t i = 0; i < params_.size(); ++i) {
    url += i == 0 ? '?' : '&';
    url += percentEncode(params_[i].first);
    url += '=';
    url += percentEncode(params_[i].second, true);
  }
  http::Request request = client_->restRequest(method_, url);
  // maybeSingle reads as an array and checks the count here; mutations ask PostgREST for the object.
  bool objectAccept = single_ || (maybeSingle_ && method_ != "GET" && method_ != "HEAD");
  request.headers.set("Accept", objectAccept ? "application/vnd.pgrst.object+json" : "application/json");
  if (!prefer_.empty()) {
    std::string prefer;
    for (const std::string& p : prefer_) prefer += (prefer.empty() ? "" : ", ") + p;
    request.headers.set("Prefer", prefer);
  }
  // As the official client: a write's body goes as JSON, and a delete names that type without a body.
  if (body_) {
    request.headers.set("Content-Type", "application/json");
    request.body = *body_;
  } else if (method_ == "DELETE") {
    request.headers.set("Content-Type", "application/json");
  }
  return request;
}

Future<QueryResult> FilterBuilder::execute() const {
  return client_->executeQuery(request(), maybeSingle_);
}

FilterBuilder QueryBuilder::select(const std::string& columns, SelectOptions options) const {
  FilterBuilder builder(client_, options.head ? "HEAD" : "GET", table_);
  builder.setParam("select", cleanColumns(columns));
  if (options.count) builder.addPrefer(std::string("count=") + countName(*options.count));
  return builder;
}

namespace {

// For an array of rows, PostgREST needs the union of their columns to fill the gaps.
std::optional<std::string> columnsOf(const Json& values) {
  if (!values.isArray()) return std::nullopt;
  std::vector<std::string> columns;
  std::set<std::string> seen;
  for (const Json& row : values.elements()) {
    if (!row.isObject()) throw ArgumentError("rows to write must be JSON objects");
    for (const JsonMember& member : row.members()) {
      if (seen.emplace(member.key).second) columns.emplace_back(member.key);
    }
  }
  std::string out;
  for (const std::string& c : columns) out += (out.empty() ? "\"" : ",\"") + c + "\"";
  return out;
}

void requireRows(const Json& values) {
  if (!values.isObject() && !values.isArray())
    throw ArgumentError("rows to write must be an object or an array");
}

}  // namespace

FilterBuilder QueryBuilder::insert(const Json& values, WriteOptions options) const {
  requireRows(values);
  FilterBuilder builder(client_, "POST", table_);
  builder.body_ = kit::json::compact(values);
  if (auto columns = columnsOf(values)) builder.setParam("columns", *columns);
  builder.addPrefer("return=minimal");
  if (options.count) builder.addPrefer(std::string("count=") + countName(*options.count));
  if (!options.defaultToNull) builder.addPrefer("missing=default");
  return builder;
}

FilterBuilder QueryBuilder::upsert(const Json& values, UpsertOptions options) const {
  requireRows(values);
  FilterBuilder builder(client_, "POST", table_);
  builder.body_ = kit::json::compact(values);
  if (!options.onConflict.empty()) builder.setParam("on_conflict", cleanColumns(options.onConflict));
  if (auto columns = columnsOf(values)) builder.setParam("columns", *columns);
  builder.addPrefer(options.ignoreDuplicates ? "resolution=ignore-duplicates"
                                             : "resolution=merge-duplicates");
  builder.addPrefer("return=minimal");
  if (options.count) builder.addPrefer(std::string("count=") + countName(*options.count));
  if (!options.defaultToNull) builder.addPrefer("missing=default");
  return builder;
}

FilterBuilder QueryBuilder::update(const Json& values, std::optional<Count> count) const {
  if (!values.isObject()) throw ArgumentError("update values must be a JSON object");
  FilterBuilder builder(client_, "PATCH", table_);
  builder.body_ = kit::json::compact(values);
  builder.addPrefer("return=minimal");
  if (count) builder.addPrefer(std::string("count=") + countName(*count));
  return builder;
}

FilterBuilder QueryBuilder::deleteRows(std::optional<Count> count) const {
  FilterBuilder builder(client_, "DELETE", table_);
  if (count) builder.addPrefer(std::string("count=") + countName(*count));
  return builder;
}

}  // namespace kit::backend
