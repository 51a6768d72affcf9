// The fake backend's PostgREST side: table reads and writes with filters, order, ranges and counts, and RPC.
#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <span>

#include "kit/backend/errors.h"
#include "kit/backend/query.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/backend/url_encoding.h"
#include "kit/json/document.h"

namespace kit::backend::testing {
namespace {

// A refusal in PostgREST's error shape.
struct RestError {
  int status;
  std::string code;
  std::string message;
  std::optional<std::string> details;
};

http::Response errorResponse(const RestError& e) {
  Json body{{"code", e.code},
            {"details", e.details ? Json(*e.details) : Json(nullptr)},
            {"hint", nullptr},
            {"message", e.message}};
  return FakeBackend::jsonResponse(e.status, body);
}

std::string restLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// "application/json" or a "+json" type, with any parameters ("application/json;charset=UTF-8").
bool isJsonMediaType(const std::string& contentType) {
  std::string type = restLowerAscii(contentType.substr(0, contentType.find(';')));
  type.erase(std::remove_if(type.begin(), type.end(), [](char c) { return c == ' ' || c == '\t'; }),
             type.end());
  return type == "application/json" || (type.rfind("application/", 0) == 0 && type.size() > 5 &&
                                        type.compare(type.size() - 5, 5, "+json") == 0);
}

// --- values and comparisons ---

std::string unquote(const std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '\\' && i + 2 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Splits at commas outside quotes and parentheses. As in PostgREST's grammar, a double quote opens a quoted
// value only where a value starts (at the start of a part, after "." or "("); elsewhere it is a character.
std::vector<std::string> splitTopLevel(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      current += c;
      if (c == '\\' && i + 1 < text.size()) {
        current += text[++i];
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == '"' && (current.empty() || current.back() == '.' || current.back() == '(')) quoted = true;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty() || !parts.empty()) parts.push_back(current);
  return parts;
}

// Compares a cell with a filter's text the way the column's type would; nullopt for SQL null.
std::optional<int> compareCell(const Json& cell, const std::string& text) {
  if (cell.isNull()) return std::nullopt;
  if (cell.isNumber()) {
    double want = 0;
    try {
      std::size_t used = 0;
      want = std::stod(text, &used);
      if (used != text.size()) throw std::invalid_argument(text);
    } catch (const std::exception&) {
      throw RestError{400, "22P02", "invalid input syntax for type numeric: \"" + text + "\"", std::nullopt};
    }
    double have = cell.asDouble();
    return have < want ? -1 : (have > want ? 1 : 0);
  }
  if (cell.isBool()) {
    std::string t = restLowerAscii(text);
    if (t != "true" && t != "false") {
      throw RestError{400, "22P02", "invalid input syntax for type boolean: \"" + text + "\"", std::nullopt};
    }
    bool want = t == "true";
    bool have = cell.asBool();
    return have == want ? 0 : (have ? 1 : -1);
  }
  std::string have = cell.isString() ? std::string(cell.asString()) : kit::json::compact(cell);
  int c = have.compare(text);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// SQL LIKE with % and _ (and * for %, as PostgREST allows in URLs).
bool likeMatch(const std::string& text, const std::string& pattern, std::size_t t = 0, std::size_t p = 0) {
  while (p < pattern.size()) {
    char c = pattern[p];
    if (c == '%' || c == '*') {
      for (std::size_t k = t; k <= text.size(); ++k) {
        if (likeMatch(text, pattern, k, p + 1)) return true;
      }
      return false;
    }
    if (t >= text.size()) return false;
    if (c != '_' && c != text[t]) return false;
    ++t;
    ++p;
  }
  return t == text.size();
}

const Json& cellOf(const Json& row, const std::string& column) {
  return row[column];
}

bool evaluate(const Json& row, const std::string& column, std::string op, const std::string& value);

// Order of two non-null cells for ORDER BY: numbers by value (12 and 12.0 alike), texts by bytes,
// false before true, and values of different kinds by kind.
int compareSortCells(const Json& x, const Json& y) {
  if (x.isNumber() && y.isNumber()) {
    double a = x.asDouble();
    double b = y.asDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (x.kind() != y.kind()) return x.kind() < y.kind() ? -1 : 1;
  if (x.isString()) {
    int c = x.asString().compare(y.asString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (x.isBool()) return static_cast<int>(x.asBool()) - static_cast<int>(y.asBool());
  return x == y ? 0 : (kit::json::compact(x) < kit::json::compact(y) ? -1 : 1);
}

// One condition of a logic tree: "col.op.value", "and(...)", "or(...)", "not.and(...)".
bool evaluateItem(const Json& row, const std::string& item);

bool evaluateGroup(const Json& row, bool isAnd, const std::string& inner) {
  for (const std::string& part : splitTopLevel(inner)) {
    bool result = evaluateItem(row, part);
    if (isAnd && !result) return false;
    if (!isAnd && result) return true;
  }
  return isAnd;
}

bool evaluateItem(const Json& row, const std::string& item) {
  bool negate = false;
  std::string text = item;
  if (text.rfind("not.", 0) == 0 && (text.rfind("not.and(", 0) == 0 || text.rfind("not.or(", 0) == 0)) {
    negate = true;
    text = text.substr(4);
  }
  for (const char* group : {"and(", "or("}) {
    std::string g = group;
    if (text.rfind(g, 0) == 0 && text.back() == ')') {
      bool result = evaluateGroup(row, g == "and(", text.substr(g.size(), text.size() - g.size() - 1));
      return negate ? !result : result;
    }
  }
  std::size_t dot = text.find('.');
  if (dot == std::string::npos) throw RestError{400, "PGRST100", "failed to parse logic tree", item};
  std::string column = text.substr(0, dot);
  std::string rest = text.substr(dot + 1);
  std::string op;
  if (rest.rfind("not.", 0) == 0) {
    op = "not.";
    rest = rest.substr(4);
  }
  std::size_t dot2 = rest.find('.');
  if (dot2 == std::string::npos) throw RestError{400, "PGRST100", "failed to parse logic tree", item};
  op += rest.substr(0, dot2);
  std::string value = rest.substr(dot2 + 1);
  if (op.find("in") == std::string::npos) value = unquote(value);
  return evaluate(row, column, op, value);
}

bool evaluate(const Json& row, const std::string& column, std::string op, const std::string& value) {
  bool negate = false;
  if (op.rfind("not.", 0) == 0) {
    negate = true;
    op = op.substr(4);
  }
  const Json& cell = cellOf(row, column);
  bool result = false;
  if (op == "eq" || op == "neq" || op == "gt" || op == "gte" || op == "lt" || op == "lte") {
    std::optional<int> c = compareCell(cell, value);
    if (!c) return false;  // comparisons with null are unknown, also under not.
    result = op == "eq"    ? *c == 0
             : op == "neq" ? *c != 0
             : op == "gt"  ? *c > 0
             : op == "gte" ? *c >= 0
             : op == "lt"  ? *c < 0
                           : *c <= 0;
  } else if (op == "like" || op == "ilike") {
    if (cell.isNull()) return false;
    std::string have = cell.isString() ? std::string(cell.asString()) : kit::json::compact(cell);
    result = op == "like" ? likeMatch(have, value) : likeMatch(restLowerAscii(have), restLowerAscii(value));
  } else if (op == "is") {
    std::string v = restLowerAscii(value);
    if (v == "null") {
      result = cell.isNull();
    } else if (v == "true" || v == "false") {
      result = cell.isBool() && cell.asBool() == (v == "true");
    } else if (v == "unknown") {
      result = cell.isNull();
    } else {
      throw RestError{400, "PGRST100", "failed to parse filter (is." + value + ")", std::nullopt};
    }
  } else if (op == "in") {
    if (value.size() < 2 || value.front() != '(' || value.back() != ')') {
      throw RestError{400, "PGRST100", "failed to parse filter (in." + value + ")", std::nullopt};
    }
    if (cell.isNull()) return false;
    for (const std::string& item : splitTopLevel(value.substr(1, value.size() - 2))) {
      std::optional<int> c = compareCell(cell, unquote(item));
      if (c && *c == 0) {
        result = true;
        break;
      }
    }
  } else {
    throw RestError{400, "PGRST100", "unknown filter operator: " + op, std::nullopt};
  }
  return negate ? !result : result;
}

// --- the request's parts ---

const std::set<std::string> kReserved = {"select", "order", "limit", "offset", "on_conflict", "columns"};

struct Query {
  std::vector<std::pair<std::string, std::string>> filters;  // column (or "or"/"and"), text
  std::optional<std::string> select;
  std::optional<std::string> order;
  std::optional<std::int64_t> limit;
  std::int64_t offset = 0;
  std::optional<std::string> onConflict;
  std::optional<std::string> columns;
};

Query parseRestQuery(const std::string& url) {
  Query query;
  std::size_t q = url.find('?');
  if (q == std::string::npos) return query;
  for (auto& [name, value] : parseQuery(url.substr(q + 1))) {
    if (name == "select") {
      query.select = value;
    } else if (name == "order") {
      query.order = value;
    } else if (name == "limit" || name == "offset") {
      std::int64_t number = 0;
      std::size_t used = 0;
      try {
        number = std::stoll(value, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != value.size() || number < 0) {
        throw RestError{400, "PGRST100", "\"failed to parse " + name + " parameter (" + value + ")\"",
                        std::nullopt};
      }
      if (name == "limit") {
        query.limit = number;
      } else {
        query.offset = number;
      }
    } else if (name == "on_conflict") {
      query.onConflict = value;
    } else if (name == "columns") {
      query.columns = value;
    } else {
      query.filters.emplace_back(name, value);
    }
  }
  return query;
}

bool matchesAll(const Json& row, const Query& query) {
  for (const auto& [column, text] : query.filters) {
    if (column == "or" || column == "and" || column == "not.or" || column == "not.and") {
      if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        throw RestError{400, "PGRST100", "failed to parse logic tree (" + text + ")", std::nullopt};
      }
      bool negate = column.rfind("not.", 0) == 0;
      bool isAnd = column == "and" || column == "not.and";
      bool result = evaluateGroup(row, isAnd, text.substr(1, text.size() - 2));
      if (negate ? result : !result) return false;
      continue;
    }
    std::size_t dot = text.find('.');
    std::string op = text.substr(0, dot);
    std::string rest = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (op == "not") {
      std::size_t dot2 = rest.find('.');
      op = "not." + rest.substr(0, dot2);
      rest = dot2 == std::string::npos ? std::string() : rest.substr(dot2 + 1);
    }
    if (!evaluate(row, column, op, rest)) return false;
  }
  return true;
}

// The column and text of a query's first filter when it is a plain `column=eq.text`.
std::optional<std::pair<std::string, std::string>> firstEqualFilter(const Query& query) {
  if (query.filters.empty()) return std::nullopt;
  const auto& [column, text] = query.filters.front();
  if (column == "or" || column == "and" || column == "not.or" || column == "not.and") return std::nullopt;
  if (text.rfind("eq.", 0) != 0) return std::nullopt;
  return std::make_pair(column, text.substr(3));
}

void sortRows(std::vector<Json>& rows, const std::string& order) {
  struct Key {
    std::string column;
    bool ascending = true;
    bool nullsFirst = false;
  };
  std::vector<Key> keys;
  for (const std::string& part : splitTopLevel(order)) {
    std::vector<std::string> bits;
    std::size_t start = 0;
    while (true) {
      std::size_t dot = part.find('.', start);
      bits.push_back(part.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    Key key{bits[0]};
    bool nullsGiven = false;
    for (std::size_t i = 1; i < bits.size(); ++i) {
      if (bits[i] == "desc") key.ascending = false;
      if (bits[i] == "nullsfirst") key.nullsFirst = nullsGiven = true;
      if (bits[i] == "nullslast") {
        key.nullsFirst = false;
        nullsGiven = true;
      }
    }
    if (!nullsGiven) key.nullsFirst = !key.ascending;  // PostgreSQL: nulls sort as the largest value
    keys.push_back(key);
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
    for (const Key& key : keys) {
      const Json& x = cellOf(a, key.column);
      const Json& y = cellOf(b, key.column);
      if (x.isNull() || y.isNull()) {
        if (x.isNull() && y.isNull()) continue;
        return x.isNull() == key.nullsFirst;
      }
      int order = compareSortCells(x, y);
      if (order == 0) continue;
      bool less = order < 0;
      return key.ascending ? less : !less;
    }
    return false;
  });
}

Json project(const Json& row, const std::optional<std::string>& select) {
  if (!select || *select == "*" || select->empty()) return row;
  JsonObjectBuilder out;
  for (const std::string& raw : splitTopLevel(*select)) {
    if (raw == "*") {
      for (const JsonMember& member : row.members()) out.set(member.key, member.value);
      continue;
    }
    if (raw.find('(') != std::string::npos) {
      throw RestError{400, "PGRST200", "embedded resources are not supported by the fake backend", raw};
    }
    std::string alias = raw;
    std::string column = raw;
    if (std::size_t colon = raw.find(':'); colon != std::string::npos && raw.compare(colon, 2, "::") != 0) {
      alias = raw.substr(0, colon);
      column = raw.substr(colon + 1);
    }
    if (std::size_t cast = column.find("::"); cast != std::string::npos) column.erase(cast);
    if (alias == raw) alias = column;
    out.set(alias, cellOf(row, column));
  }
  return out.build();
}

void requireColumns(const Json& rows, const std::optional<std::string>& select, const std::string& table) {
  if (!select || rows.empty()) return;
  for (const std::string& raw : splitTopLevel(*select)) {
    if (raw == "*" || raw.find('(') != std::string::npos) continue;
    std::string column = raw.substr(
        raw.find(':') == std::string::npos || raw.find("::") != std::string::npos ? 0 : raw.find(':') + 1);
    if (std::size_t cast = column.find("::"); cast != std::string::npos) column.erase(cast);
    auto all = rows.elements();
    bool known = std::any_of(all.begin(), all.end(), [&](const Json& r) { return r.contains(column); });
    if (!known)
      throw RestError{400, "42703", "column " + table + "." + column + " does not exist", std::nullopt};
  }
}

bool wantsObject(const http::Request& request) {
  return request.headers.get("Accept").value_or("").find("vnd.pgrst.object+json") != std::string::npos;
}

std::string preferOf(const http::Request& request) {
  return request.headers.get("Prefer").value_or("");
}

bool prefers(const http::Request& request, const std::string& token) {
  for (const std::string& part : splitTopLevel(preferOf(request))) {
    std::string p = part;
    p.erase(std::remove(p.begin(), p.end(), ' '), p.end());
    if (p == token) return true;
  }
  return false;
}

std::string contentRange(std::int64_t offset, std::size_t shown, std::optional<std::size_t> total) {
  std::string range = shown == 0 ? "*" : std::to_string(offset) + "-" + std::to_string(offset + shown - 1);
  return range + "/" + (total ? std::to_string(*total) : "*");
}

std::vector<std::string> columnList(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& part : splitTopLevel(text)) out.push_back(unquote(part));
  return out;
}

}  // namespace

std::optional<std::string> FakeBackend::schemaOf(const http::Request& request) const {
  const bool read = request.method == "GET" || request.method == "HEAD";
  std::optional<std::string> named = request.headers.get(read ? "Accept-Profile" : "Content-Profile");
  if (!named) return schemas_.empty() ? std::string("public") : schemas_.front();
  if (std::find(schemas_.begin(), schemas_.end(), *named) == schemas_.end()) return std::nullopt;
  return named;
}

http::Response FakeBackend::handleRest(const http::Request& request, const std::string& path) {
  Caller caller = callerOf(request, false);
  if (caller.refusal) return *caller.refusal;
  if (!schemaOf(request)) {
    std::string served;
    for (const std::string& schema : schemas_) served += (served.empty() ? "" : ", ") + schema;
    return errorResponse(
        {406, "PGRST106", "The schema must be one of the following: " + served, std::nullopt});
  }
  // A body is read as JSON only when it is sent as JSON (or without a type): PostgREST refuses another.
  if (const std::optional<std::string> type = request.headers.get("Content-Type");
      type && !request.body.empty() && !isJsonMediaType(*type)) {
    return errorResponse({415, "PGRST107", "The Content-Type sent in the request is invalid", std::nullopt});
  }
  const std::string rest = path.substr(std::string("/rest/v1/").size());
  // A write runs as one transaction: a failed statement or RPC puts back every table it changed.
  const bool outermostWrite = request.method != "GET" && request.method != "HEAD" && !rollback_;
  if (outermostWrite) rollback_.emplace();
  auto settle = [this, outermostWrite](bool failed) {
    if (!outermostWrite) return;
    std::map<std::string, std::optional<Table>> before = std::move(*rollback_);
    rollback_.reset();
    if (!failed) return;
    for (auto& [name, table] : before) {
      if (table) {
        tables_[name] = std::move(*table);
      } else {
        tables_.erase(name);
      }
    }
  };
  try {
    http::Response response = rest.rfind("rpc/", 0) == 0
                                  ? handleRpc(request, percentDecode(rest.substr(4)), caller)
                                  : handleTable(request, percentDecode(rest), caller);
    settle(response.status >= 400);
    return response;
  } catch (const RestError& e) {
    settle(true);
    return errorResponse(e);
  } catch (const BackendError& e) {  // a trigger's refusal: the statement fails as a whole
    settle(true);
    return errorResponse({e.status(), e.code(), e.message(), e.details()});
  } catch (...) {
    settle(true);
    throw;
  }
}

http::Response FakeBackend::handleRpc(const http::Request& request, const std::string& name,
                                      const Caller& caller) {
  auto it = rpcs_.find(name);
  if (it == rpcs_.end()) {
    return errorResponse({404, "PGRST202",
                          "Could not find the function " + *schemaOf(request) + "." + name +
                              " without parameters in the schema cache",
                          std::nullopt});
  }
  std::optional<Json> parsed =
      request.body.empty() ? std::optional<Json>(Json::object()) : json::tryParse(request.body);
  Json params = parsed ? std::move(*parsed) : Json();
  if (!params.isObject()) {
    return errorResponse({400, "PGRST102", "Empty or invalid json", std::nullopt});
  }
  const auto own = rpcLimits_.find(name);
  requireWithinLimits(params,
                      own == rpcLimits_.end() ? rowLimits_ : own->second);  // what it is given, it may store
  try {
    Json result = it->second(params, contextOf(caller, request));
    if (result.isNull()) return http::Response{204, {}, {}};
    return jsonResponse(200, result);
  } catch (const BackendError& e) {
    return errorResponse({e.status(), e.code(), e.message(), e.details()});
  }
}

void FakeBackend::requireWithinLimits(const Json& row, const RowLimits& limits) const {
  if (limits.valueBytes > 0 && row.isObject()) {
    for (const JsonMember& member : row.members()) {
      const std::size_t size =
          member.value.isString() ? member.value.asString().size() : kit::json::compact(member.value).size();
      if (size > limits.valueBytes) {
        throw RestError{400, "22001",
                        "value too long for column \"" + std::string(member.key) + "\" (at most " +
                            std::to_string(limits.valueBytes) + " bytes)",
                        std::nullopt};
      }
    }
  }
  if (limits.rowBytes > 0) {
    const std::size_t size = kit::json::compact(row).size();
    if (size > limits.rowBytes) {
      throw RestError{400, "54000",
                      "row is too big: size " + std::to_string(size) + ", maximum size " +
                          std::to_string(limits.rowBytes),
                      std::nullopt};
    }
  }
}

std::vector<std::size_t> FakeBackend::rowsMaybeEqual(const std::string& table, const std::string& column,
                                                     const std::string& text) {
  const Table& rows = tables_.at(table);
  ColumnIndex& index = columnIndexes_[table][column];
  if (index.revision != rows.revision) {
    index.byText.clear();
    index.others.clear();
    const std::span<const Json> all = rows.rows.elements();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Json& cell = all[i][column];
      if (cell.isString()) {
        index.byText[std::string(cell.asString())].push_back(i);
      } else if (!cell.isNull()) {
        index.others.push_back(i);
      }
    }
    index.revision = rows.revision;
  }
  static const std::vector<std::size_t> kNone;
  const auto found = index.byText.find(text);
  const std::vector<std::size_t>& same = found == index.byText.end() ? kNone : found->second;
  std::vector<std::size_t> positions;
  positions.reserve(same.size() + index.others.size());
  std::merge(same.begin(), same.end(), index.others.begin(), index.others.end(),
             std::back_inserter(positions));
  return positions;
}

bool FakeBackend::rowAllowed(const std::string& table, const Json& row, RowAccess access,
                             const Caller& caller, const http::Request& request) const {
  return !rowRule_ || rowRule_(table, row, access, contextOf(caller, request));
}

http::Response FakeBackend::handleTable(const http::Request& request, const std::string& name,
                                        const Caller& caller) {
  auto found = tables_.find(name);
  Table viewRows;  // the rows of a view, computed for this read
  if (found == tables_.end()) {
    const auto view = views_.find(name);
    if (view == views_.end()) {
      throw RestError{
          404, "PGRST205",
          "Could not find the table '" + *schemaOf(request) + "." + name + "' in the schema cache",
          std::nullopt};
    }
    if (request.method != "GET" && request.method != "HEAD") {
      throw RestError{400, "55000", "cannot change view \"" + name + "\"", std::nullopt};
    }
    viewRows.rows = view->second(contextOf(caller, request));
    if (!viewRows.rows.isArray()) viewRows.rows = Json::array();
  }
  Table& table = found == tables_.end() ? viewRows : found->second;
  Query query = parseRestQuery(request.url);
  auto visible = [&](const Json& row) { return rowAllowed(name, row, RowAccess::read, caller, request); };
  auto writable = [&](const Json& row) {
    return visible(row) && rowAllowed(name, row, RowAccess::write, caller, request);
  };
  // The call's filters before the rule; a filter that fails on a row (a text compared with a number) fails
  // the call only where the rule lets the row be reached, as when the rule went first.
  auto selects = [&](const Json& row, auto&& allowed) {
    bool matched = false;
    try {
      matched = matchesAll(row, query);
    } catch (const RestError&) {
      if (!allowed(row)) return false;
      throw;
    }
    return matched && allowed(row);
  };
  auto refuseRow = [&name] {
    throw RestError{403, "42501", "new row violates row-level security policy for table \"" + name + "\"",
                    std::nullopt};
  };
  auto requireAllowed = [&](const Json& row) {
    if (!rowAllowed(name, row, RowAccess::write, caller, request)) refuseRow();
    requireWithinLimits(row, rowLimits_);
  };
  const bool object = wantsObject(request);
  const bool countExact = prefers(request, "count=exact") || prefers(request, "count=planned") ||
                          prefers(request, "count=estimated");
  const bool representation = prefers(request, "return=representation");

  auto finish = [&](int status, const std::vector<Json>& rows, std::optional<std::size_t> total,
                    std::int64_t offset) -> http::Response {
    http::Response response;
    response.status = status;
    response.headers.add("Content-Range", contentRange(offset, rows.size(), total));
    if (object && rows.size() != 1) {
      return errorResponse({406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                            "The result contains " + std::to_string(rows.size()) + " rows"});
    }
    if (request.method == "HEAD") return response;
    if (request.method != "GET" && !representation) {
      if (request.method != "POST") response.status = 204;
      return response;
    }
    JsonArrayBuilder body;
    for (const Json& row : rows) body.push(project(row, query.select));
    Json projected = std::move(body).build();
    response.headers.add("Content-Type", "application/json; charset=utf-8");
    response.body = object ? kit::json::compact(projected.at(0)) : kit::json::compact(projected);
    return response;
  };

  if (request.method == "GET" || request.method == "HEAD") {
    requireColumns(table.rows, query.select, name);
    std::vector<Json> matched;
    const std::span<const Json> all = table.rows.elements();
    auto consider = [&](const Json& row) {
      if (selects(row, visible)) matched.push_back(row);
    };
    if (const auto equal = firstEqualFilter(query); equal && found != tables_.end()) {
      for (const std::size_t i : rowsMaybeEqual(name, equal->first, equal->second)) consider(all[i]);
    } else {
      for (const Json& row : all) consider(row);
    }
    if (query.order) sortRows(matched, *query.order);
    std::size_t total = matched.size();
    std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(query.offset), matched.size());
    std::size_t to = query.limit ? std::min(matched.size(), from + static_cast<std::size_t>(*query.limit))
                                 : matched.size();
    std::vector<Json> page(matched.begin() + static_cast<std::ptrdiff_t>(from),
                           matched.begin() + static_cast<std::ptrdiff_t>(to));
    return finish(200, page, countExact ? std::optional<std::size_t>(total) : std::nullopt, query.offset);
  }

  // A body that is no JSON reads as null, which every write refuses.
  Json body = request.body.empty() ? Json() : json::tryParse(request.body).value_or(Json());
  auto current = table.rows.elements();
  std::vector<Json> next(current.begin(),
                         current.end());  // written back only when the whole statement succeeds
  std::vector<Json> affected;
  std::vector<Json> inserted;
  std::vector<std::size_t> changedAt;  // the rows an update changed in place

  if (request.method == "POST") {
    if (!body.isObject() && !body.isArray())
      throw RestError{400, "PGRST102", "Empty or invalid json", std::nullopt};
    std::vector<Json> incoming = body.isArray()
                                     ? std::vector<Json>(body.elements().begin(), body.elements().end())
                                     : std::vector<Json>{body};
    const bool merge = prefers(request, "resolution=merge-duplicates");
    const bool ignore = prefers(request, "resolution=ignore-duplicates");
    const bool missingDefault = prefers(request, "missing=default");
    std::vector<std::string> conflict = query.onConflict ? columnList(*query.onConflict) : table.primaryKey;
    for (Json row : incoming) {
      if (!row.isObject()) throw RestError{400, "PGRST102", "All object keys must match", std::nullopt};
      if (query.columns && !missingDefault) {
        JsonObjectBuilder filled(row);
        for (const std::string& column : columnList(*query.columns)) {
          if (!filled.contains(column)) filled.set(column, nullptr);
        }
        row = filled.build();
      }
      bool hasKey = !conflict.empty() &&
                    std::all_of(conflict.begin(), conflict.end(),
                                [&](const std::string& c) { return row.contains(c) && !row[c].isNull(); });
      auto existing = next.end();
      if (hasKey) {
        existing = std::find_if(next.begin(), next.end(), [&](const Json& r) {
          return std::all_of(conflict.begin(), conflict.end(),
                             [&](const std::string& c) { return r.contains(c) && r[c] == row[c]; });
        });
      }
      if (existing != next.end()) {
        // A row the caller may not change is refused outright, whatever the rule makes of the new one.
        if (!writable(*existing)) refuseRow();
        if (ignore) continue;
        if (!merge) {
          std::string key;
          std::string values;
          for (const std::string& c : conflict) {
            key += (key.empty() ? "" : ", ") + c;
            values += (values.empty() ? "" : ", ") + filterValueText(row[c]);
          }
          throw RestError{409, "23505",
                          "duplicate key value violates unique constraint \"" + name + "_pkey\"",
                          "Key (" + key + ")=(" + values + ") already exists."};
        }
        JsonObjectBuilder merged(*existing);
        for (const JsonMember& member : row.members()) merged.set(member.key, member.value);
        Json after = merged.build();
        if (updateTrigger_) after = updateTrigger_(name, *existing, std::move(after), row);
        *existing = std::move(after);
        requireAllowed(*existing);
        affected.push_back(*existing);
        continue;
      }
      if (insertDefaults_) row = insertDefaults_(name, std::move(row));
      requireAllowed(row);
      next.push_back(row);
      affected.push_back(row);
      inserted.push_back(row);
    }
  } else if (request.method == "PATCH") {
    if (!body.isObject()) throw RestError{400, "PGRST102", "Empty or invalid json", std::nullopt};
    auto update = [&](Json& row) {
      if (!selects(row, writable)) return false;
      JsonObjectBuilder changed(row);
      for (const JsonMember& member : body.members()) changed.set(member.key, member.value);
      Json after = changed.build();
      if (updateTrigger_) after = updateTrigger_(name, row, std::move(after), body);
      row = std::move(after);
      requireAllowed(row);
      affected.push_back(row);
      return true;
    };
    if (const auto equal = firstEqualFilter(query)) {
      for (const std::size_t i : rowsMaybeEqual(name, equal->first, equal->second)) {
        if (update(next[i])) changedAt.push_back(i);
      }
    } else {
      for (std::size_t i = 0; i < next.size(); ++i) {
        if (update(next[i])) changedAt.push_back(i);
      }
    }
  } else if (request.method == "DELETE") {
    std::vector<Json> kept;
    for (const Json& row : next) {
      if (selects(row, writable)) {
        affected.push_back(row);
      } else {
        kept.push_back(row);
      }
    }
    next = std::move(kept);
  } else {
    return errorResponse({405, "PGRST117", "Unsupported HTTP method: " + request.method, std::nullopt});
  }

  if (object && affected.size() != 1) {
    return errorResponse({406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                          "The result contains " + std::to_string(affected.size()) + " rows"});
  }
  keepForRollback(name);
  const Json before = table.rows;
  table.rows = Json::array(std::move(next));
  const std::uint64_t previous = table.revision;
  table.revision = ++revision_;
  // An update leaves the rows where they were: a column's index holds on where none of its cells moved.
  if (request.method == "PATCH") {
    for (auto& entry : columnIndexes_[name]) {
      const std::string& column = entry.first;
      ColumnIndex& index = entry.second;
      if (index.revision != previous) continue;
      const bool kept = std::all_of(changedAt.begin(), changedAt.end(), [&](std::size_t i) {
        const Json& was = before.elements()[i][column];
        const Json& is = table.rows.elements()[i][column];
        return was.kind() == is.kind() && (!was.isString() || was.asString() == is.asString());
      });
      if (kept) index.revision = table.revision;
    }
  }
  if (auto triggers = insertTriggers_.find(name); triggers != insertTriggers_.end()) {
    for (const Json& row : inserted) {
      for (const InsertTrigger& trigger : triggers->second) trigger(row);
    }
  }
  return finish(request.method == "POST" ? 201 : 200, affected,
                countExact ? std::optional<std::size_t>(affected.size()) : std::nullopt, 0);
}

}  // namespace kit::backend::testing
