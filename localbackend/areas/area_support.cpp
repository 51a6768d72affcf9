// The areas' helpers over the fake backend's tables.
#include "localbackend/areas/area_support.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/pdf_font.h"

namespace talvaris::localbackend {
namespace {

// Helpers for an area's handlers: they read and rewrite the fake backend's tables, decide who may
// do what, and build the demo documents. A handler is registered through onAreaRpc or
// onOrganizationRpc; it checks the caller, then the parameters, and reads or replaces rows. A
// check that fails calls refuse, which throws a BackendError, so the code after a check may rely
// on it; answerFunction turns that error into an HTTP response. Tables are the only shared state,
// and a write puts back the whole table with its primary key. Timestamps come from the current
// event loop, so they follow its clock.
constexpr const char* kMembershipsTable = "organization_memberships";

// Gives the HTTP status that refuse puts into its error. A code without an entry, such as the
// 22023 used for bad parameters, becomes 400. functionRefusal keeps its own mapping, so a new code
// may need an entry in both.
int statusOfCode(const std::string& code) {
  if (code == "PGRST301") return 401;
  if (code == "42501") return 403;
  if (code == "P0002" || code == "PGRST116") return 404;
  if (code == "23505" || code == "23503") return 409;
  return 400;
}

}  // namespace

// A missing column, a null, a number and a row that is not an object all read as empty text. An
// empty result therefore does not say whether the cell was there, and an id that may be empty has
// to be checked before it is compared with one.
std::string textOf(const kit::Json& row, const char* column) {
  const kit::Json* cell = row.isObject() ? row.find(column) : nullptr;
  return cell != nullptr && cell->isString() ? std::string(cell->asString()) : std::string();
}

// The first active row of the profile in the organization decides. No membership is reported as a
// default MembershipOf, not as a refusal; requireMember is the variant that throws.
MembershipOf membershipOf(const kit::backend::testing::FakeBackend& backend, const std::string& profileId,
                          const std::string& organizationId) {
  // Empty ids must stop here: textOf reads a missing column as empty text, so an empty id would
  // match rows that lack the column.
  if (profileId.empty() || organizationId.empty() || !backend.hasTable(kMembershipsTable)) return {};
  for (const kit::Json& row : backend.rows(kMembershipsTable).elements()) {
    // Only a JSON true counts as active; a null or a text in is_active leaves the row out.
    if (textOf(row, "profile_id") == profileId && textOf(row, "service_company_id") == organizationId &&
        row["is_active"] == kit::Json(true)) {
      return {textOf(row, "membership_role"), textOf(row, "customer_id")};
    }
  }
  return {};
}

// Returns the keys in table order, duplicates included. Whether the membership is still active is
// not looked at here, so callers settle the role through membershipOf or requireMember first.
std::vector<std::string> memberCapabilityKeys(const kit::backend::testing::FakeBackend& backend,
                                              const std::string& profileId,
                                              const std::string& organizationId) {
  std::vector<std::string> keys;
  if (!backend.hasTable("organization_member_capabilities")) return keys;
  for (const kit::Json& row : backend.rows("organization_member_capabilities").elements()) {
    if (textOf(row, "profile_id") == profileId && textOf(row, "service_company_id") == organizationId) {
      keys.push_back(textOf(row, "capability_key"));
    }
  }
  return keys;
}

// Looks at the platform's role assignments alone; being owner of an organization does not count
// here.
bool isPlatformOwner(const kit::backend::testing::FakeBackend& backend, const std::string& profileId) {
  if (profileId.empty() || !backend.hasTable("platform_system_role_assignments")) return false;
  for (const kit::Json& row : backend.rows("platform_system_role_assignments").elements()) {
    if (textOf(row, "profile_id") == profileId && textOf(row, "role_key") == "platform_owner") return true;
  }
  return false;
}

// Returns nullptr for a table without an entry, so the result must be tested before it is used as
// text. The pointers refer to string literals and stay valid for the whole run.
const char* writeCapabilityOf(const std::string& table) {
  static const std::map<std::string, const char*> kWriteCapabilities = {
      {"customers", "customers.manage"},
      {"customer_locations", "locations.manage"},
      {"devices", "devices.manage"},
      {"service_history_entries", "devices.service_history_create"},
      {"maintenance_plans", "maintenance.manage"},
      {"service_requests", "service_requests.manage"},
      {"work_orders", "machine_service_work_orders.manage"},
      {"work_order_reports", "machine_service_work_orders.manage"},
      {"work_order_part_usages", "machine_service_work_orders.manage"},
      {"parts", "inventory.manage"},
      {"inventory_categories", "inventory.manage"},
      {"inventory_stock_movements", "inventory.manage"},
  };
  const auto found = kWriteCapabilities.find(table);
  return found == kWriteCapabilities.end() ? nullptr : found->second;
}

// Answers with false where the require helpers would throw, so a reader can leave out what the
// caller may not see. For a member, calendar.view is needed on top of every right in the list.
bool mayReadInCalendar(const kit::backend::testing::FakeBackend& backend,
                       const kit::backend::testing::CallContext& context, const std::string& organizationId,
                       std::initializer_list<const char*> rights) {
  if (!context.userId) return false;
  const MembershipOf member = membershipOf(backend, *context.userId, organizationId);
  // An owner holds every right implicitly, so no capability rows are read for one.
  if (member.role == "owner") return true;
  // This also turns away callers without a membership, whose role is empty.
  if (member.role != "member") return false;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, *context.userId, organizationId);
  auto granted = [&keys](const char* key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
  // all_of is true for an empty list, so without further rights calendar.view alone decides.
  return granted("calendar.view") && std::all_of(rights.begin(), rights.end(), granted);
}

// An unknown customer and a customer of another organization get the same refusal, so the answer
// does not tell that the id exists elsewhere. A missing customers table refuses too, because
// selectRows then returns nothing.
void requireCustomerOfOrganization(const kit::backend::testing::FakeBackend& backend,
                                   const std::string& organizationId, const std::string& customerId) {
  const bool found =
      !selectRows(backend, "customers", [&](const kit::Json& row) {
         return textOf(row, "id") == customerId && textOf(row, "service_company_id") == organizationId;
       }).empty();
  if (!found) refuse("22023", "customer not in organization");
}

// Ties the location to the customer only. That the customer belongs to the organization is a
// separate question, answered by requireCustomerOfOrganization.
void requireLocationOfCustomer(const kit::backend::testing::FakeBackend& backend,
                               const std::string& customerId, const std::string& locationId) {
  const bool found = !selectRows(backend, "customer_locations", [&](const kit::Json& row) {
                        return textOf(row, "id") == locationId && textOf(row, "customer_id") == customerId;
                      }).empty();
  if (!found) refuse("22023", "location not of the customer");
}

// Each kind has its own table and its own way to the organization. An unknown kind is refused
// before the lookup result is considered, with a message different from that for a target that was
// not found.
void requireWorkTargetOfOrganization(const kit::backend::testing::FakeBackend& backend,
                                     const std::string& organizationId, const std::string& kind,
                                     const std::string& id, bool withCosts) {
  const auto any = [&](const char* table, const std::function<bool(const kit::Json&)>& match) {
    return backend.hasTable(table) && !selectRows(backend, table, match).empty();
  };
  bool found = false;
  if (kind == "projects") {
    found = any("projects", [&](const kit::Json& r) {
      return textOf(r, "id") == id && textOf(r, "organization_id") == organizationId;
    });
  } else if (kind == "machine_service_work_orders") {
    // The order is tied to the organization through its customer: first the order by id, then a
    // customer with that id whose service_company_id matches. An order whose customer is in
    // another organization leaves found false.
    for (const kit::Json& order :
         backend.hasTable("work_orders")
             ? selectRows(backend, "work_orders", [&](const kit::Json& r) { return textOf(r, "id") == id; })
             : std::vector<kit::Json>{}) {
      const std::string customer = textOf(order, "customer_id");
      found = found || any("customers", [&](const kit::Json& r) {
                return textOf(r, "id") == customer && textOf(r, "service_company_id") == organizationId;
              });
    }
  } else if (kind == "costs" && withCosts) {
    // With withCosts false, the kind costs falls through to the last branch and is refused as
    // unknown, like a misspelt kind.
    found = any("organization_costs", [&](const kit::Json& r) {
      return textOf(r, "id") == id && textOf(r, "organization_id") == organizationId;
    });
  } else {
    refuse("22023", "unknown target kind");
  }
  if (!found) refuse("22023", "target not in the organization");
}

// The first row with the party's id decides, and every way of not reaching it gives nullopt. A
// party with an organization_id is judged by that alone; otherwise it must belong to a profile,
// which is either the caller's own or, with staffAccounts, that of a staff member of the
// organization.
std::optional<kit::Json> partyReachableFrom(const kit::backend::testing::FakeBackend& backend,
                                            const std::string& organizationId, const std::string& callerId,
                                            const std::string& partyId, bool staffAccounts) {
  if (!backend.hasTable("party_projections")) return std::nullopt;
  for (const kit::Json& row : backend.rows("party_projections").elements()) {
    if (!row["id"].isString() || row["id"].asString() != partyId) continue;
    if (row["organization_id"].isString()) {
      // A party of another organization ends the search here, even if its row also names the
      // caller's profile.
      if (row["organization_id"].asString() == organizationId) return row;
      return std::nullopt;
    }
    if (!row["profile_id"].isString()) return std::nullopt;
    const std::string profile(row["profile_id"].asString());
    if (profile == callerId || (staffAccounts && membershipOf(backend, profile, organizationId).staff()))
      return row;
    return std::nullopt;
  }
  return std::nullopt;
}

// Membership is checked first, so an outsider is refused before any capability is read. An owner
// passes without a capability row; another role that requireMember lets through needs the exact
// key.
MembershipOf requireCapability(const kit::backend::testing::FakeBackend& backend,
                               const kit::backend::testing::CallContext& context,
                               const std::string& organizationId, const std::string& capability) {
  MembershipOf membership = requireMember(backend, context, organizationId);
  if (membership.role == "owner") return membership;
  // Dereferencing userId is sound here because requireMember has already refused a call without
  // one, through requireCaller.
  const std::vector<std::string> keys = memberCapabilityKeys(backend, *context.userId, organizationId);
  if (std::find(keys.begin(), keys.end(), capability) == keys.end())
    refuse("42501", "permission denied: " + capability + " is not granted");
  return membership;
}

// The stored closure keeps the backend's address, so the backend must stay in place for as long as
// the call can arrive. The handler is captured by value because the parameter ends with this
// function.
void onAreaRpc(kit::backend::testing::FakeBackend& backend, const std::string& name, AreaRpc handler) {
  kit::backend::testing::FakeBackend* b = &backend;
  backend.onRpc(name,
                [b, handler](const kit::Json& params, const kit::backend::testing::CallContext& context) {
                  return handler(*b, context, params);
                });
}

// Same wiring for handlers that only read: the pointer to const keeps them from changing tables
// through the backend they are given.
void onAreaRpc(kit::backend::testing::FakeBackend& backend, const std::string& name, AreaReadRpc handler) {
  const kit::backend::testing::FakeBackend* b = &backend;
  backend.onRpc(name,
                [b, handler](const kit::Json& params, const kit::backend::testing::CallContext& context) {
                  return handler(*b, context, params);
                });
}

// Checks the right before the handler runs, so the handler receives an OrganizationCaller with
// organization, membership and profile already settled.
void onOrganizationRpc(kit::backend::testing::FakeBackend& backend, const std::string& name,
                       const char* capability, OrganizationReadRpc handler) {
  const kit::backend::testing::FakeBackend* b = &backend;
  // Copied into a string so that the closure does not depend on the lifetime of the caller's
  // pointer.
  const std::string right = capability;
  backend.onRpc(
      name, [b, right, handler](const kit::Json& params, const kit::backend::testing::CallContext& context) {
        // The organization has to be read first, since the capability is looked up within it. A
        // blank or missing id is therefore refused before the sign-in is checked.
        OrganizationCaller caller{.organizationId = requiredTextParam(params, "organization_id_input")};
        caller.membership = requireCapability(*b, context, caller.organizationId, right);
        caller.profileId = *context.userId;
        return handler(*b, caller, params);
      });
}

// A body that is not a JSON object gets 400 without handle being called. A BackendError from
// handle becomes a JSON refusal; other exceptions pass through to the caller.
kit::http::Response answerFunction(const kit::http::Request& request,
                                   const std::function<kit::Json(const kit::Json& body)>& handle) {
  using kit::backend::testing::FakeBackend;
  const std::optional<kit::Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject()) return FakeBackend::jsonResponse(400, kit::Json{{"error", "invalid body"}});
  try {
    return FakeBackend::jsonResponse(200, handle(*body));
  } catch (const kit::backend::BackendError& e) {
    return functionRefusal(e);
  }
}

// The status is derived from the code alone; the one stored in the error is not used. A 23505, for
// example, answers 400 here although refuse gives it 409, while 42501 is 403 in both.
kit::http::Response functionRefusal(const kit::backend::BackendError& e) {
  const int status = e.code() == "40001"      ? 409
                     : e.code() == "42501"    ? 403
                     : e.code() == "PGRST301" ? 401
                                              : 400;
  return kit::backend::testing::FakeBackend::jsonResponse(
      status, kit::Json{{"error", e.message()}, {"code", e.code()}});
}

// Never returns. Callers rely on that when they dereference an optional or a pointer right after
// the check.
void refuse(const std::string& code, const std::string& message) {
  throw kit::backend::BackendError(statusOfCode(code), code, message);
}

// The returned id is never empty: a missing and an empty userId are refused alike.
std::string requireCaller(const kit::backend::testing::CallContext& context) {
  if (!context.userId || context.userId->empty()) refuse("PGRST301", "the call needs a signed-in user");
  return *context.userId;
}

// Passes when the caller's role equals one of the roles given. An empty list allows nobody,
// because any_of over nothing is false, and a caller without a membership has an empty role.
MembershipOf requireMember(const kit::backend::testing::FakeBackend& backend,
                           const kit::backend::testing::CallContext& context,
                           const std::string& organizationId, std::initializer_list<const char*> roles) {
  const std::string me = requireCaller(context);
  MembershipOf membership = membershipOf(backend, me, organizationId);
  const bool allowed = std::any_of(roles.begin(), roles.end(),
                                   [&membership](const char* role) { return membership.role == role; });
  if (!allowed) refuse("42501", "permission denied for organization " + organizationId);
  return membership;
}

// A call without a user fails in requireCaller with PGRST301; a signed-in user who is not a
// platform owner gets 42501.
void requirePlatformOwner(const kit::backend::testing::FakeBackend& backend,
                          const kit::backend::testing::CallContext& context) {
  if (!isPlatformOwner(backend, requireCaller(context))) refuse("42501", "only a platform owner may do this");
}

// One refusal covers every case in which the reader yields no integer, so the message says out of
// range for those too.
std::int64_t integerParam(const kit::Json& params, const char* name, std::int64_t low, std::int64_t high) {
  const std::optional<std::int64_t> value = kit::json::intIfWithin(params[name], low, high);
  if (!value) refuse("22023", std::string(name) + " out of range");
  return *value;
}

// Returns the text without blanks at both ends and refuses one that consists of blanks only.
std::string requiredTextParam(const kit::Json& params, const char* name) {
  const kit::Json* value = params.isObject() ? params.find(name) : nullptr;
  if (value == nullptr || !value->isString()) refuse("22023", std::string(name) + " must be text");
  std::string text(value->asString());
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) refuse("22023", std::string(name) + " must not be blank");
  // For two spaces, "ab c", a space and a newline, first is 2 and the last kept position is 5, so
  // 5 - 2 + 1 = 4 characters remain. The blank inside stays.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  return text;
}

// A missing parameter and an explicit null both mean not given. Unlike requiredTextParam, this
// returns text unchanged, so an empty or blank string counts as a given value.
std::optional<std::string> optionalTextParam(const kit::Json& params, const char* name) {
  const kit::Json* value = params.isObject() ? params.find(name) : nullptr;
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (!value->isString()) refuse("22023", std::string(name) + " must be text");
  return std::string(value->asString());
}

// Builds one page of at most 50 records in id order, starting after the cursor. The rows are taken
// by value because they are sorted here, so callers may pass them in any order.
kit::Json customerRecordsPage(std::vector<kit::Json> rows, std::string_view sourceModule,
                              const std::string& organization, const std::string& customer,
                              const std::optional<std::string>& after) {
  std::sort(rows.begin(), rows.end(),
            [](const kit::Json& a, const kit::Json& b) { return textOf(a, "id") < textOf(b, "id"); });
  constexpr std::size_t kPage = 50;
  kit::JsonArrayBuilder records;
  std::size_t taken = 0;
  bool hasMore = false;
  std::string last;
  for (const kit::Json& row : rows) {
    // The cursor is compared as text, the same order as the sort above, and need not match a row:
    // if the record it names has gone, the page starts at the next greater id.
    if (after && textOf(row, "id") <= *after) continue;
    // Testing before the push means that a 51st row is seen but not added. With 51 rows, 50 are
    // returned, hasMore is true and nextId is the 50th id; with exactly 50 the loop ends and
    // nextId stays null.
    if (taken == kPage) {
      hasMore = true;
      break;
    }
    records.push(kit::Json{{"id", textOf(row, "id")},
                           {"sourceRecordId", textOf(row, "id")},
                           {"title", textOf(row, "title")},
                           {"subtitle", kit::Json()},
                           {"status", textOf(row, "status")},
                           {"updatedAt", textOf(row, "updated_at")},
                           {"eventId", kit::Json()}});
    last = textOf(row, "id");
    ++taken;
  }
  return kit::Json{{"schemaVersion", 1},
                   {"sourceModule", std::string(sourceModule)},
                   {"organizationId", organization},
                   {"customerId", customer},
                   {"records", std::move(records).build()},
                   {"hasMore", hasMore},
                   {"nextId", hasMore ? kit::Json(last) : kit::Json()},
                   {"observedAt", nowIso()}};
}

// Rebuilds the table with the matching rows changed and the others in their old places. The result
// counts matched rows, even where change returned the row as it was. The callbacks must not write
// to the same table, since the final setTable would overwrite that.
int updateRows(kit::backend::testing::FakeBackend& backend, const std::string& table,
               const std::function<bool(const kit::Json&)>& match,
               const std::function<kit::Json(kit::Json)>& change) {
  if (!backend.hasTable(table)) return 0;
  kit::JsonArrayBuilder rows;
  int changed = 0;
  for (const kit::Json& row : backend.rows(table).elements()) {
    if (match(row)) {
      rows.push(change(row));
      ++changed;
    } else {
      rows.push(row);
    }
  }
  // Without a match the table is not written. The primary key is passed along because setTable
  // receives the table anew.
  if (changed > 0) backend.setTable(table, rows.build(), backend.primaryKey(table));
  return changed;
}

// Creates a missing table first, so a row can be stored without earlier seeding.
void appendRow(kit::backend::testing::FakeBackend& backend, const std::string& table, kit::Json row) {
  if (!backend.hasTable(table)) backend.setTable(table, kit::Json::array());
  kit::JsonArrayBuilder rows(backend.rows(table));
  rows.push(std::move(row));
  backend.setTable(table, rows.build(), backend.primaryKey(table));
}

// Returns copies in table order, so changing them does not touch the table. A missing table reads
// as an empty one, which lets the checks refuse instead of failing on it.
std::vector<kit::Json> selectRows(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                                  const std::function<bool(const kit::Json&)>& match) {
  std::vector<kit::Json> out;
  if (!backend.hasTable(table)) return out;
  for (const kit::Json& row : backend.rows(table).elements()) {
    if (match(row)) out.push_back(row);
  }
  return out;
}

// Finds the row stored under a request id. A request id belongs to one organization and one
// command: using it for another is refused, while an unused id gives nullopt.
std::optional<kit::Json> keptCommand(const kit::backend::testing::FakeBackend& backend,
                                     const std::string& table, const std::string& organization,
                                     const std::string& requestId, const std::string& command,
                                     const char* commandColumn) {
  for (const kit::Json& row :
       selectRows(backend, table, [&](const kit::Json& r) { return textOf(r, "id") == requestId; })) {
    if (textOf(row, "organization_id") != organization || textOf(row, commandColumn) != command)
      refuse("22023", "request id already used");
    return row;
  }
  return std::nullopt;
}

// Returns the stored reply when the same request arrives again, so the command need not run twice;
// nullopt means that it has not been kept yet. A stored JSON null still counts as a reply, so test
// the optional and not its value.
std::optional<kit::Json> replayedCommand(const kit::backend::testing::FakeBackend& backend,
                                         const std::string& table, const std::string& organization,
                                         const std::string& requestId, const std::string& command,
                                         const char* commandColumn) {
  std::optional<kit::Json> row = keptCommand(backend, table, organization, requestId, command, commandColumn);
  if (!row) return std::nullopt;
  return (*row)["reply"];
}

// Stores what replayedCommand later looks up, so both need the same commandColumn. It appends
// without looking for an earlier row, so the lookup has to come first. A command refused before
// this point leaves nothing behind, and its request id stays free.
void keepCommandReply(kit::backend::testing::FakeBackend& backend, const std::string& table,
                      const std::string& organization, const std::string& requestId,
                      const std::string& command, const kit::Json& reply, const char* commandColumn) {
  appendRow(
      backend, table,
      kit::Json{
          {"id", requestId}, {"organization_id", organization}, {commandColumn, command}, {"reply", reply}});
}

// Reads the fields that the commands share and checks the right that fits the command: archive and
// restore need the archive capability, create and update the manage one.
CommandCall requireCommandCall(const kit::backend::testing::FakeBackend& backend,
                               const kit::backend::testing::CallContext& context, const kit::Json& params,
                               const char* manage, const char* archive) {
  CommandCall call{.organization = requiredTextParam(params, "organization_id_input"),
                   .command = requiredTextParam(params, "command_input")};
  call.archiving = call.command == "archive" || call.command == "restore";
  // The command must be known before the capability check, because it selects which right is asked
  // for.
  if (!call.archiving && call.command != "create" && call.command != "update")
    refuse("22023", "unknown command");
  requireCapability(backend, context, call.organization, call.archiving ? archive : manage);
  // Read after the right is checked, so a caller without it gets the permission refusal even when
  // the request id is missing.
  call.requestId = requiredTextParam(params, "request_id_input");
  return call;
}

// A row counts as archived while archived_at is not null. Repeating a command is refused, so a
// resent request has to be answered from its kept reply before this is called.
kit::Json archivedOrRestored(kit::Json row, const std::string& command, const std::string& now) {
  const bool archived = !row["archived_at"].isNull();
  if (command == "archive") {
    if (archived) refuse("22023", "already archived");
    return withColumn(std::move(row), "archived_at", now);
  }
  if (!archived) refuse("22023", "not archived");
  return withColumn(std::move(row), "archived_at", nullptr);
}

// Returns the index of the first row after the cursor: a cursor found at index 2 gives 3, and one
// on the last row gives rows.size(), an empty page. The cursor must still be among the rows,
// unlike in customerRecordsPage, and the rows must be in the order of the previous page.
std::size_t pageStartAfter(const std::vector<kit::Json>& rows, const std::optional<std::string>& after,
                           const char* idColumn) {
  if (!after) return 0;
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const kit::Json& r) { return textOf(r, idColumn) == *after; });
  if (it == rows.end()) refuse("22023", "unknown cursor");
  return static_cast<std::size_t>(it - rows.begin()) + 1;
}

// The sort is stable, so rows with equal revisions keep the order they came in.
void newestRevisionFirst(std::vector<kit::Json>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const kit::Json& a, const kit::Json& b) {
    return a["revision"].asInt() > b["revision"].asInt();
  });
}

// Null passes as no date. A wrong form is refused with 22007 and an impossible day with 22008:
// 2024/02/30 fails the form, 2024-02-30 only the calendar check. The value is returned as it was
// received.
kit::Json dateParam(const kit::Json& value) {
  if (value.isNull()) return value;
  if (!value.isString()) refuse("22023", "invalid date");
  const std::string text(value.asString());
  int y = 0, m = 0, d = 0;
  // The length is tested first so that positions 4 and 7 exist. The dash tests are needed because
  // sscanf accepts shorter numbers: it reads three from 2024-1-005, which has ten characters but a
  // 0 at position 7.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || text[4] != '-' ||
      text[7] != '-')
    refuse("22007", "invalid date");
  if (!kit::Date::isValid(y, m, d)) refuse("22008", "invalid date");
  return value;
}

// Both the id and the second column must match, so a row with the right id under another value,
// such as another organization, is not found.
std::optional<kit::Json> rowOf(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                               const std::string& id, const char* column, const std::string& value) {
  for (const kit::Json& row : selectRows(backend, table, [&](const kit::Json& r) {
         return textOf(r, "id") == id && textOf(r, column) == value;
       }))
    return row;
  return std::nullopt;
}

// Null means false. Anything else that is not a JSON boolean, such as 1 or the text "true", is
// refused rather than converted.
bool flagParam(const kit::Json& params, const char* name) {
  const kit::Json& value = params[name];
  if (value.isNull()) return false;
  if (!value.isBool()) refuse("22023", "invalid flag");
  return value.asBool();
}

// The prefix supplies the first two groups of the id, 8 and 4 digits, and n fills the last one: 7
// ends in 000000000007. Such an id has 36 characters and fits the buffer; a much longer prefix
// would be cut off. Equal arguments give the same id, so seeded rows can refer to each other.
std::string demoUuid(const char* prefix, int n) {
  char text[48];
  std::snprintf(text, sizeof text, "%s-4000-8000-%012d", prefix, n);
  return text;
}

// Copies a fixed set of columns, so other columns of the row do not reach the reply.
kit::Json moduleEntitlementJson(const kit::Json& row) {
  return kit::Json{{"module_key", row["module_key"]},
                   {"commercially_entitled", row["commercially_entitled"]},
                   {"owner_entitled", row["owner_entitled"]},
                   {"configuration_entitled", row["configuration_entitled"]},
                   {"read_only_entitled", row["read_only_entitled"]},
                   {"is_configured", row["is_configured"]},
                   {"preference_recorded", row["preference_recorded"]},
                   {"preference_enabled", row["preference_enabled"]}};
}

// Works on a copy and returns the result; the stored row changes only when the caller writes it
// back, for instance as the change given to updateRows.
kit::Json withColumn(kit::Json row, const std::string& column, kit::Json value) {
  return kit::JsonObjectBuilder(row).set(column, std::move(value)).build();
}

// A DXF group is a code on one line and its value on the next, so code 0 with EOF gives "0",
// "EOF". A value with a line break would shift all pairs after it.
std::string dxfGroup(int code, const std::string& value) {
  return std::to_string(code) + "\n" + value + "\n";
}

// The frame of an R12 file around `entities`, with the given layers.
std::string r12DxfFile(const std::vector<std::pair<std::string, int>>& layers, const std::string& entities) {
  std::string out = dxfGroup(0, "SECTION") + dxfGroup(2, "HEADER") + dxfGroup(9, "$ACADVER") +
                    dxfGroup(1, "AC1009") + dxfGroup(9, "$INSUNITS") + dxfGroup(70, "4") +
                    dxfGroup(0, "ENDSEC");
  out += dxfGroup(0, "SECTION") + dxfGroup(2, "TABLES");
  // The line type is defined before the layers because each layer refers to CONTINUOUS by name.
  out += dxfGroup(0, "TABLE") + dxfGroup(2, "LTYPE") + dxfGroup(70, "1") + dxfGroup(0, "LTYPE") +
         dxfGroup(2, "CONTINUOUS") + dxfGroup(70, "0") + dxfGroup(3, "Solid line") + dxfGroup(72, "65") +
         dxfGroup(73, "0") + dxfGroup(40, "0.0") + dxfGroup(0, "ENDTAB");
  // The count includes layer 0, which is written below in any case: two given layers give 3. The
  // list should therefore not contain a layer 0 itself.
  out += dxfGroup(0, "TABLE") + dxfGroup(2, "LAYER") + dxfGroup(70, std::to_string(layers.size() + 1));
  out += dxfGroup(0, "LAYER") + dxfGroup(2, "0") + dxfGroup(70, "0") + dxfGroup(62, "7") +
         dxfGroup(6, "CONTINUOUS");
  for (const auto& [name, colour] : layers)
    out += dxfGroup(0, "LAYER") + dxfGroup(2, name) + dxfGroup(70, "0") +
           dxfGroup(62, std::to_string(colour)) + dxfGroup(6, "CONTINUOUS");
  out += dxfGroup(0, "ENDTAB") + dxfGroup(0, "ENDSEC");
  // The entities are inserted as they are, so they must consist of complete groups, as dxfGroup
  // produces them, with the final line break.
  out += dxfGroup(0, "SECTION") + dxfGroup(2, "ENTITIES") + entities + dxfGroup(0, "ENDSEC") +
         dxfGroup(0, "EOF");
  return out;
}

// Parentheses delimit a PDF string and the backslash escapes within it, so each gets a backslash
// in front. The delimiting parentheses are left to the caller.
std::string pdfEscape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string onePagePdf(const std::string& content) {
  return pdfOfPages({content}, 595, 842, "1.4");
}

// Numbers the objects by position, starting at 1, and writes the cross-reference table from their
// byte offsets. The catalog must come first, because the trailer names object 1 as the root, and
// references inside the objects must follow the same numbering.
std::string pdfOfObjects(const std::vector<std::string>& objects, std::string_view version) {
  std::string pdf = "%PDF-" + std::string(version) + "\n%\xe2\xe3\xcf\xd3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the first byte of its "N 0 obj" line.
    // Text added in front of the objects has to be in pdf by then.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table has one entry more than there are objects, for the free entry 0: three objects give
  // "0 4".
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    // A cross-reference entry must be exactly 20 bytes, which is why the offset is padded to ten
    // digits and a space stands before the line break.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// The first line starts at height 770 and T* moves down by the leading of 18, so the lines stand
// at 770, 752, 734 and so on. Everything goes on one page: the 43rd line is at 14, and a 44th
// would fall below the lower edge.
std::string demoPdfPage(const std::vector<std::string>& lines) {
  std::string text = "BT /F1 14 Tf 72 770 Td 18 TL";
  for (const std::string& line : lines) text += " " + pdfText(line) + " Tj T*";
  text += " ET";
  return onePagePdf(text);
}

// Reads the wall clock of the current event loop, not the system's directly, so a test that
// controls the loop also controls these timestamps. It needs a current loop.
std::string nowIso() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true)
      .toIso8601();
}

// The day is taken after the conversion to local time, so around midnight it can differ from the
// date written in nowIso().
kit::Date localSeedDay() {
  return kit::parseIso8601(nowIso()).toLocal().date();
}

}  // namespace talvaris::localbackend
