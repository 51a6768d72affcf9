// The projects area of the local stand-in backend: demo projects of the demo organization (customer orders
// of the demo customers and internal projects), their categories and customer shares, and the projects RPCs
// (one project, the pages with their filters, the customer search of the picker, the commands with
// request-id replay and the expected revision, the categories and the customer share).
// Reads need "projects.view", edits "projects.manage", archiving and restoring "projects.archive"; owners
// hold every capability. A portal customer reaches none of it.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/project_rows.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kProjectRows = "projects";
constexpr const char* kProjectCategories = "project_categories";
constexpr const char* kProjectShares = "project_customer_shares";
// Replies kept by request id. Project commands, category creation and the customer share all use
// this one table, so each passes its own operation name, such as "project create" or "share",
// together with the id.
constexpr const char* kProjectCommands = "project_commands";
// Both the page size when the caller gives no limit and the most a caller can get. The customer
// limit below works the same way for the picker.
constexpr std::int64_t kProjectPage = 50;
constexpr std::int64_t kProjectCustomerLimit = 20;

// The first demo project is the one the demo customer's complaint refers to.
std::string demoProjectId(int n) {
  // Numbers start at 1 and follow the order of demoProjects(), so the project at index 0 there has
  // number 1 here.
  return demoUuid("b2d4f6a8-0c1e", n);
}
std::string demoCategoryId(int n) {
  return demoUuid("e3a5c7e9-1b3d", n);
}
std::string projectDemoCustomerId(int index) {
  // Index 0 stands for the customer who has the portal login, whose id is fixed elsewhere. The -1
  // of an internal project must be handled before calling this, as seedProjects does.
  return index == 0 ? std::string(demo::kPortalCustomerId) : demoUuid("c7a1e3f5-2b4d", index);
}

// --- Reading rows as the projects' wire shapes --------------------------------------------------------

Json projectCategoryJson(const Json& row) {
  return Json{{"id", row["id"]},
              {"organizationId", row["organization_id"]},
              {"name", row["name"]},
              {"revision", row["revision"]}};
}

std::optional<Json> projectCategoryRow(const FakeBackend& backend, const std::string& organization,
                                       const std::string& categoryId) {
  // The organization is part of the lookup, so a category of another organization is treated as
  // not there. Validation of a payload and the building of a reply both rely on this.
  return rowOf(backend, kProjectCategories, categoryId, "organization_id", organization);
}

std::string projectCustomerNameOf(const FakeBackend& backend, const std::string& customerId) {
  // Nothing in this area creates the customers table, so it may be absent when the backend is set
  // up without customers. The name is then empty and the caller chooses what to show.
  if (!backend.hasTable("customers")) return {};
  // Archived customers are not filtered out, so a project keeps showing its customer's name after
  // the customer is archived.
  for (const Json& row :
       selectRows(backend, "customers", [&](const Json& r) { return textOf(r, "id") == customerId; }))
    return textOf(row, "name");
  return {};
}

// The one place that turns a stored row into the wire shape. Single reads, list pages and command
// replies all pass through it, so a new column has to be added here to reach the client. Customer
// and category are looked up at the time of the call and are not stored in the project.
Json projectJson(const FakeBackend& backend, const Json& row) {
  kit::JsonObjectBuilder project;
  project.set("schemaVersion", 1);
  project.set("projectId", row["id"]);
  project.set("organizationId", row["organization_id"]);
  project.set("number", row["number"]);
  project.set("title", row["title"]);
  project.set("revision", row["revision"]);
  project.set("status", row["status"]);
  project.set("description", row["description"]);
  project.set("purpose", row["purpose"]);
  project.set("siteAddress", row["site_address"]);
  project.set("siteAddressComponents", row["site_address_components"]);
  const std::string customer = textOf(row, "customer_id");
  if (!customer.empty()) {
    const std::string name = projectCustomerNameOf(backend, customer);
    // The reference is sent even when the name cannot be read, with "Klient" in its place, so that
    // a project with a customer never looks like one without.
    project.set("customerRef",
                Json{{"customerId", customer}, {"displayName", name.empty() ? "Klient" : name}});
  } else {
    project.set("customerRef", nullptr);
  }
  const std::optional<Json> category =
      projectCategoryRow(backend, textOf(row, "organization_id"), textOf(row, "category_id"));
  // A category id that finds no row in the project's own organization becomes null rather than an
  // error.
  project.set("categoryRef", category ? projectCategoryJson(*category) : Json(nullptr));
  project.set("startsOn", row["starts_on"]);
  project.set("dueOn", row["due_on"]);
  project.set("archivedAt", row["archived_at"]);
  project.set("createdAt", row["created_at"]);
  project.set("updatedAt", row["updated_at"]);
  return project.build();
}

// The query must come in already case-folded, since just the text is folded here. Callers fold
// once before their loop over the rows. An empty query is found in any text.
bool projectContainsFolded(const std::string& text, const std::string& foldedQuery) {
  return kit::text::foldCase(text).find(foldedQuery) != std::string::npos;
}

std::int64_t projectLimitOf(const Json& params, std::int64_t most) {
  const Json& limit = params["limit_input"];
  // No limit means the full page. A limit above the maximum is lowered without an error, so 500
  // gives 50 projects, while 0, a negative number or a non-integer is refused.
  if (limit.isNull()) return most;
  if (limit.kind() != Json::Kind::integer || limit.asInt() < 1) refuse("22023", "invalid limit");
  return std::min(limit.asInt(), most);
}

// --- Reads --------------------------------------------------------------------------------------------

Json getProject(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  // The caller arrives checked: installProjects registers this read with "projects.view", so no
  // capability test is repeated here. The project lookup still has to be bound to the
  // organization.
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  return projectJson(backend, organizationProject(backend, organization, projectId));
}

// A page of the organization's projects, newest first, after the cursor (a project id of the same list).
Json listProjects(const FakeBackend& backend, const CallContext& context, const Json& params,
                  bool inCategory) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  // Checked before the filters are read, so a caller without the right gets the same refusal
  // whatever filters were sent.
  requireCapability(backend, context, organization, "projects.view");
  // Two RPCs share this function. The one for a category must name it, while the general one does
  // not look at the parameter at all, even if it is sent.
  const std::optional<std::string> category =
      inCategory ? std::optional<std::string>(requiredTextParam(params, "category_id_input")) : std::nullopt;
  const std::optional<std::string> query = optionalTextParam(params, "query_input");
  const std::optional<std::string> status = optionalTextParam(params, "status_input");
  const std::optional<std::string> customer = optionalTextParam(params, "customer_id_input");
  const std::optional<std::string> dueFrom = optionalTextParam(params, "due_from_input");
  const std::optional<std::string> dueUntil = optionalTextParam(params, "due_until_input");
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  // Anything other than a boolean true leaves archived projects out, including a missing value or
  // a text.
  const bool includeArchived =
      params["include_archived_input"].isBool() && params["include_archived_input"].asBool();
  const std::int64_t limit = projectLimitOf(params, kProjectPage);
  const std::string folded = query ? kit::text::foldCase(*query) : std::string();

  // The filters add up: a row has to pass each one that was given. Paging happens after this, so a
  // page is filled with matching rows rather than being thinned out afterwards.
  std::vector<Json> rows = selectRows(backend, kProjectRows, [&](const Json& row) {
    if (textOf(row, "organization_id") != organization) return false;
    if (!includeArchived && !row["archived_at"].isNull()) return false;
    if (category && textOf(row, "category_id") != *category) return false;
    if (status && textOf(row, "status") != *status) return false;
    if (customer && textOf(row, "customer_id") != *customer) return false;
    const std::string due = textOf(row, "due_on");
    // ISO dates compare correctly as text, and both ends count. For 2026-12-01 to 2026-12-31 the
    // hotel kitchen, due 2026-12-18, stays, while the F-gas training without a due date drops out
    // as soon as either bound is given.
    if (dueFrom && (due.empty() || due < *dueFrom)) return false;
    if (dueUntil && (due.empty() || due > *dueUntil)) return false;
    // One hit in the title, the number or the customer's name is enough. The name is looked up
    // last, as it needs a search through another table.
    if (query && !projectContainsFolded(textOf(row, "title"), folded) &&
        !projectContainsFolded(textOf(row, "number"), folded) &&
        !projectContainsFolded(projectCustomerNameOf(backend, textOf(row, "customer_id")), folded))
      return false;
    return true;
  });
  // Newest first, and the id decides between projects created at the same moment. Without this
  // fixed order a cursor could skip or repeat projects from one call to the next.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    const std::string ca = textOf(a, "created_at"), cb = textOf(b, "created_at");
    return ca != cb ? ca > cb : textOf(a, "id") < textOf(b, "id");
  });
  const std::size_t start = pageStartAfter(rows, after);
  // The limit is at least 1, so when rows remain after this page, rows[end - 1] below is a real
  // row of it.
  const std::size_t end = std::min(rows.size(), start + static_cast<std::size_t>(limit));
  kit::JsonArrayBuilder page;
  for (std::size_t i = start; i < end; ++i) page.push(projectJson(backend, rows[i]));
  // The cursor is the id of the last project on the page and is given just when more follow. With
  // 51 matches and a limit of 50, the first page ends with the id of the 50th and the second holds
  // one project and a null cursor.
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projects", std::move(page).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)}};
}

// The organization's active customers whose name holds the query, by name; none (and "available" false)
// for a member who may not see customers.
Json searchProjectCustomers(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf caller = requireCapability(backend, context, organization, "projects.view");
  const std::optional<std::string> query = optionalTextParam(params, "query_input");
  const std::int64_t limit = projectLimitOf(params, kProjectCustomerLimit);
  // Seeing projects does not include seeing customers, so "customers.view" is looked up
  // separately. Its absence is no refusal: the reply says "available" is false, and the picker can
  // tell that from a search without hits.
  const std::vector<std::string> keys = memberCapabilityKeys(backend, requireCaller(context), organization);
  const bool available =
      caller.role == "owner" || std::find(keys.begin(), keys.end(), "customers.view") != keys.end();
  kit::JsonArrayBuilder customers;
  // "available" speaks of the caller's right alone. If the customers table is absent, it can still
  // be true with an empty list.
  if (available && backend.hasTable("customers")) {
    const std::string folded = query ? kit::text::foldCase(*query) : std::string();
    std::vector<Json> rows = selectRows(backend, "customers", [&](const Json& row) {
      // Customers carry their organization in service_company_id, unlike the tables of this area.
      // Archived customers are left out, so the picker does not offer them for a project.
      return textOf(row, "service_company_id") == organization && row["archived_at"].isNull() &&
             (folded.empty() || projectContainsFolded(textOf(row, "name"), folded));
    });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json& a, const Json& b) { return textOf(a, "name") < textOf(b, "name"); });
    // Cuts the sorted names at the limit without a cursor. A user who misses a customer has to
    // narrow the query.
    for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < limit; ++i)
      customers.push(Json{{"customerId", rows[i]["id"]}, {"displayName", rows[i]["name"]}});
  }
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"available", available},
              {"customers", std::move(customers).build()}};
}

// --- Project commands ---------------------------------------------------------------------------------

Json projectOptionalText(const Json& value, std::size_t most, const char* what) {
  if (value.isNull()) return value;
  // The length is measured before trimming and in UTF-16 units, so blanks at the ends count
  // towards the limit.
  if (!value.isString() || kit::text::utf16Length(value.asString()) > most) refuse("22023", what);
  const std::string_view trimmed = kit::text::trim(value.asString());
  // A text of nothing but blanks is stored as null, so "no description" has one form in the table.
  // The trimmed view points into the value, which is why it is copied into a string of its own.
  return trimmed.empty() ? Json(nullptr) : Json(std::string(trimmed));
}

std::string nextDemoProjectNumber(const FakeBackend& backend, const std::string& organization) {
  // Takes the highest number in use and not the count of projects, so gaps are not filled.
  // Archived projects count as well. The demo rows end at PRJ-00012, so the first new project
  // becomes PRJ-00013.
  int most = 0;
  for (const Json& row : selectRows(backend, kProjectRows, [&](const Json& r) {
         return textOf(r, "organization_id") == organization;
       })) {
    int n = 0;
    // Numbers typed by hand that do not start like PRJ-12 are passed over. One that does, such as
    // PRJ-00040, moves the sequence on to PRJ-00041.
    if (std::sscanf(textOf(row, "number").c_str(), "PRJ-%d", &n) == 1) most = std::max(most, n);
  }
  char number[24];
  std::snprintf(number, sizeof number, "PRJ-%05d", most + 1);
  return number;
}

// The row after the payload: each key given replaces its column (a create starts from an empty row).
Json applyProjectPayload(const FakeBackend& backend, const std::string& organization, Json row,
                         const Json& payload, bool creating) {
  // Works on its own copy of the row and returns it, and the caller writes the table afterwards. A
  // refusal halfway through therefore leaves the stored project unchanged.
  if (!payload.isObject()) refuse("22023", "payload is not an object");
  // Tells a key that is missing from one that is null. On an update a missing description keeps
  // the old text, while a null one clears it.
  const auto has = [&](const char* key) { return payload.find(key) != nullptr; };
  // A create has to bring a title, since there is no default for it. An update may leave it out
  // but may not blank it.
  if (creating || has("title")) {
    const Json& title = payload["title"];
    if (!title.isString() || kit::text::isBlank(title.asString()) ||
        kit::text::utf16Length(title.asString()) > 240)
      refuse("22023", "invalid title");
    row = withColumn(std::move(row), "title", std::string(kit::text::trim(title.asString())));
  }
  if (has("number")) {
    const Json& number = payload["number"];
    // The number is measured in code points, while the title above is measured in UTF-16 units, so
    // a character outside the basic plane counts once here and twice there.
    if (!number.isString() || kit::text::isBlank(number.asString()) ||
        kit::text::codePointLength(number.asString()) > 80)
      refuse("22023", "invalid number");
    const std::string text(kit::text::trim(number.asString()));
    // The project's own id is left out of the search for duplicates, so a form that sends the
    // unchanged number back is accepted. For a create the id is a fresh one that matches no row.
    const std::string self = textOf(row, "id");
    if (!selectRows(backend, kProjectRows, [&](const Json& r) {
           return textOf(r, "organization_id") == organization && textOf(r, "number") == text &&
                  textOf(r, "id") != self;
         }).empty())
      refuse("23505", "number already used");
    row = withColumn(std::move(row), "number", text);
  } else if (creating) {
    // Runs only for a create without a number. An update that leaves the number out keeps the one
    // it has.
    row = withColumn(std::move(row), "number", nextDemoProjectNumber(backend, organization));
  }
  if (has("description"))
    row = withColumn(std::move(row), "description",
                     projectOptionalText(payload["description"], 8000, "invalid description"));
  if (has("siteAddress"))
    row = withColumn(std::move(row), "site_address",
                     projectOptionalText(payload["siteAddress"], 1000, "invalid address"));
  if (has("siteAddressComponents")) {
    const Json& components = payload["siteAddressComponents"];
    // Checks no more than the outer shape: an object or null. What the object holds is stored as
    // it comes.
    if (!components.isNull() && !components.isObject()) refuse("22023", "invalid address components");
    row = withColumn(std::move(row), "site_address_components", components);
  }
  if (creating || has("status")) {
    // A create without a status starts as "planned". An update that sends an empty status gets no
    // such default and is refused, because the empty text is not in the list below.
    const std::string status =
        textOf(payload, "status").empty() && creating ? "planned" : textOf(payload, "status");
    static const std::vector<std::string> kStatuses = {"planned", "in_progress", "on_hold", "completed",
                                                       "cancelled"};
    if (std::find(kStatuses.begin(), kStatuses.end(), status) == kStatuses.end())
      refuse("22023", "invalid status");
    row = withColumn(std::move(row), "status", status);
  }
  if (creating || has("purpose")) {
    // The default can apply to a create alone, since an update gets here only with the key
    // present. Existing callers that say nothing about the purpose thus make customer orders.
    const std::string purpose = !has("purpose") ? "customer_order" : textOf(payload, "purpose");
    if (purpose != "customer_order" && purpose != "internal_project") refuse("22023", "invalid purpose");
    row = withColumn(std::move(row), "purpose", purpose);
  }
  if (has("categoryId")) {
    const Json& category = payload["categoryId"];
    // Null takes the project out of its category. Any other value must be the id of a category in
    // the same organization, so projects cannot point across organizations.
    if (!category.isNull() && (!category.isString() ||
                               !projectCategoryRow(backend, organization, std::string(category.asString()))))
      refuse("22023", "category not in organization");
    row = withColumn(std::move(row), "category_id", category);
  }
  if (has("customerId")) {
    const Json& customer = payload["customerId"];
    // Null removes the customer. Otherwise the customer must belong to the organization, which is
    // checked before the id is written to the row.
    if (!customer.isNull()) {
      if (!customer.isString()) refuse("22023", "invalid customer");
      requireCustomerOfOrganization(backend, organization, std::string(customer.asString()));
    }
    row = withColumn(std::move(row), "customer_id", customer);
  }
  // Tested on the merged row, after both purpose and customer were applied. Turning the boiler
  // room into an internal project is refused unless the same payload also sets customerId to null,
  // and the order of the keys in the payload does not matter.
  if (textOf(row, "purpose") == "internal_project" && !row["customer_id"].isNull())
    refuse("22023", "an internal project has no customer");
  // A create writes both dates even when they are not given, because the starting row it gets from
  // applyProjectCommand has no such columns yet.
  if (creating || has("startsOn"))
    row = withColumn(std::move(row), "starts_on", dateParam(payload["startsOn"]));
  if (creating || has("dueOn")) row = withColumn(std::move(row), "due_on", dateParam(payload["dueOn"]));
  // Read from the merged row, so a new due date is also compared with a start that was stored
  // earlier. The boiler room starts on 2026-11-02: a due date of 2026-11-01 alone is refused, and
  // 2026-11-02 passes.
  const std::string starts = textOf(row, "starts_on"), due = textOf(row, "due_on");
  if (!starts.empty() && !due.empty() && due < starts) refuse("23514", "due before start");
  return row;
}

Json applyProjectCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  // Editing asks for "projects.manage" and archiving or restoring for "projects.archive". This has
  // to come first, so that a caller without the right cannot fetch a kept reply by its request id.
  const auto [organization, command, archiving, requestId] =
      requireCommandCall(backend, context, params, "projects.manage", "projects.archive");
  // Looked up before the revision is compared. A client that repeats an update after losing the
  // reply still sends the old revision, and would otherwise be told of a conflict with its own
  // change.
  if (std::optional<Json> reply =
          replayedCommand(backend, kProjectCommands, organization, requestId, "project " + command))
    return *reply;
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const std::optional<std::string> projectId = optionalTextParam(params, "project_id_input");

  Json row;
  if (command == "create") {
    // A create must send no id and revision 0, so a command meant for an existing project cannot
    // turn into a new one by mistake.
    if (projectId || expected.asInt() != 0) refuse("22023", "a new project has no id or revision");
    const std::string now = nowIso();
    // Columns that the payload may leave out start as null here, so the row has them in any case.
    // Title, number, status, purpose and the dates are filled in by applyProjectPayload, as the
    // last argument marks this as a create.
    row = applyProjectPayload(backend, organization,
                              Json{{"id", kit::uuidV4()},
                                   {"organization_id", organization},
                                   {"description", nullptr},
                                   {"site_address", nullptr},
                                   {"site_address_components", nullptr},
                                   {"customer_id", nullptr},
                                   {"category_id", nullptr},
                                   {"revision", 1},
                                   {"archived_at", nullptr},
                                   {"created_at", now},
                                   {"updated_at", now}},
                              params["payload_input"], true);
    appendRow(backend, kProjectRows, row);
  } else {
    if (!projectId) refuse("22023", "no project named");
    // Refuses with 42501 if the project is not in this organization, before anything is said about
    // its revision.
    const Json current = organizationProject(backend, organization, *projectId);
    // Guards against overwriting someone else's change: if two people opened revision 1 and the
    // first saved, the row is at 2 and the second gets 40001.
    if (current["revision"].asInt() != expected.asInt()) refuse("40001", "project changed");
    if (command == "update") {
      // An archived project has to be restored before it can be edited. This also keeps the
      // archive and restore branch below as the only way to change archived_at.
      if (!current["archived_at"].isNull()) refuse("22023", "an archived project is not edited");
      row = applyProjectPayload(backend, organization, current, params["payload_input"], false);
    } else {
      row = archivedOrRestored(current, command, nowIso());
    }
    // Counted from the stored row, not from the new one, so any successful command raises the
    // revision by exactly one. Clients depend on that to notice changes.
    row = withColumn(std::move(row), "revision", current["revision"].asInt() + 1);
    row = withColumn(std::move(row), "updated_at", nowIso());
    // Puts the finished row in place of the old one, which is why it had to be built from the full
    // current row and not from the payload alone.
    updateRows(
        backend, kProjectRows, [&](const Json& r) { return textOf(r, "id") == *projectId; },
        [&](Json) { return row; });
  }
  const Json reply = projectJson(backend, row);
  // Reached only when the command went through. A refused command keeps no reply, so the client
  // can correct the cause and send it again under the same request id.
  keepCommandReply(backend, kProjectCommands, organization, requestId, "project " + command, reply);
  return reply;
}

// --- Categories ---------------------------------------------------------------------------------------

Json listProjectCategories(const FakeBackend& backend, const OrganizationCaller& caller, const Json&) {
  const std::string& organization = caller.organizationId;
  std::vector<Json> rows = selectRows(backend, kProjectCategories, [&](const Json& r) {
    return textOf(r, "organization_id") == organization;
  });
  // Names are compared byte by byte, so the demo categories come as Chłodnictwo, Kotłownie,
  // Wentylacja. A name that begins with a letter such as Ł would come after all plain Latin ones.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Json& a, const Json& b) { return textOf(a, "name") < textOf(b, "name"); });
  kit::JsonArrayBuilder categories;
  for (const Json& row : rows) categories.push(projectCategoryJson(row));
  return Json{{"organizationId", organization}, {"categories", std::move(categories).build()}};
}

Json applyProjectCategoryCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "projects.manage");
  // Categories can be created here and nothing else, so renaming or archiving one is answered as
  // an unknown command.
  if (requiredTextParam(params, "command_input") != "create") refuse("22023", "unknown command");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Must stay ahead of the check for a duplicate name. A repeated request would otherwise find the
  // category it made itself and fail with 23505.
  if (std::optional<Json> reply =
          replayedCommand(backend, kProjectCommands, organization, requestId, "category create"))
    return *reply;
  // The revision has to be the integer 0 and the id null. Leaving the revision out is refused as
  // well.
  if (!params["category_id_input"].isNull() || params["expected_revision_input"] != Json(0))
    refuse("22023", "a new category has no id or revision");
  const std::string name = requiredTextParam(params, "name_input");
  if (kit::text::utf16Length(name) > 120) refuse("22023", "name too long");
  const std::string folded = kit::text::foldCase(name);
  // Upper and lower case do not make names different: "kotłownie" is refused while "Kotłownie"
  // exists. The search stays within the organization, so two organizations may use the same name.
  if (!selectRows(backend, kProjectCategories, [&](const Json& r) {
         return textOf(r, "organization_id") == organization &&
                kit::text::foldCase(textOf(r, "name")) == folded;
       }).empty())
    refuse("23505", "category exists");
  const Json row{{"id", kit::uuidV4()},
                 {"organization_id", organization},
                 {"name", name},
                 {"revision", 1},
                 {"created_at", nowIso()}};
  appendRow(backend, kProjectCategories, row);
  const Json reply = projectCategoryJson(row);
  keepCommandReply(backend, kProjectCommands, organization, requestId, "category create", reply);
  return reply;
}

// --- Customer share -----------------------------------------------------------------------------------

// The share of a project; a project never shared is off, at revision 0, under the project's title.
Json projectShareOf(const FakeBackend& backend, const Json& project) {
  // The share has the id of its project as its own id, so a project has at most one share row and
  // no search by another column is needed.
  if (backend.hasTable(kProjectShares)) {
    for (const Json& row :
         selectRows(backend, kProjectShares, [&](const Json& r) { return r["id"] == project["id"]; }))
      return Json{{"projectId", row["id"]},
                  {"revision", row["revision"]},
                  {"enabled", row["enabled"]},
                  {"title", row["title"]}};
  }
  // Revision 0 is what a client must send back as the expected share revision when it shares a
  // project for the first time.
  return Json{{"projectId", project["id"]}, {"revision", 0}, {"enabled", false}, {"title", project["title"]}};
}

Json getProjectShare(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  return projectShareOf(
      backend, organizationProject(backend, organization, requiredTextParam(params, "project_id_input")));
}

Json setProjectShare(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "projects.manage");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // The kept reply is given before the revisions are compared, since the first run has already
  // raised the share's revision.
  if (std::optional<Json> reply =
          replayedCommand(backend, kProjectCommands, organization, requestId, "share"))
    return *reply;
  const Json project =
      organizationProject(backend, organization, requiredTextParam(params, "project_id_input"));
  const Json share = projectShareOf(backend, project);
  // Both revisions must match what the user saw, because a share depends on the project's customer
  // and purpose as well as on its own state. For the boiler room as seeded that is 1 and 1, for a
  // project never shared 1 and 0.
  if (params["expected_project_revision_input"] != project["revision"] ||
      params["expected_revision_input"] != share["revision"])
    refuse("40001", "project or share changed");
  if (!params["enabled_input"].isBool()) refuse("22023", "invalid flag");
  const bool enabled = params["enabled_input"].asBool();
  // The title is needed even to switch a share off, because the whole share row is written anew
  // below.
  const std::string title = requiredTextParam(params, "title_input");
  if (kit::text::utf16Length(title) > 240) refuse("22023", "title too long");
  // Applies to switching on alone. A share can still be switched off after its project has lost
  // its customer or become internal.
  if (enabled && (textOf(project, "purpose") != "customer_order" || project["customer_id"].isNull()))
    refuse("22023", "only a customer's project is shared");
  const Json row{
      {"id", project["id"]}, {"organization_id", organization},           {"enabled", enabled},
      {"title", title},      {"revision", share["revision"].asInt() + 1}, {"updated_at", nowIso()}};
  // Replaces the share row if there is one and adds it otherwise. The project row is not written,
  // so its revision stays the same when the share changes.
  if (updateRows(
          backend, kProjectShares, [&](const Json& r) { return r["id"] == project["id"]; },
          [&](Json) { return row; }) == 0)
    appendRow(backend, kProjectShares, row);
  // Reads the share back from the table, so the reply and a later getProjectShare have the same
  // shape and values.
  const Json reply = projectShareOf(backend, project);
  keepCommandReply(backend, kProjectCommands, organization, requestId, "share", reply);
  return reply;
}

// --- Demo rows ----------------------------------------------------------------------------------------

struct DemoProject {
  const char* number;
  const char* title;
  const char* status;
  int customer;  // -1: an internal project
  int category;  // 0: none
  const char* startsOn;
  const char* dueOn;
  const char* siteAddress;
  const char* description;
  bool archived;
};

const std::vector<DemoProject>& demoProjects() {
  // The place in this list decides both the project's id and its creation month, so new entries
  // belong at the end. The first must stay the boiler room, which the seeded customer share refers
  // to. There is room for eleven entries before the month in seedProjects would reach 0.
  static const std::vector<DemoProject> projects{
      {"PRJ-00012", "Modernizacja kotłowni", "in_progress", 0, 1, "2026-11-02", "2027-01-29",
       "ul. Piotrkowska 210, 90-368 Łódź", "Wymiana dwóch kotłów i automatyki pogodowej.", false},
      {"PRJ-00011", "Chłodnia na surowiec", "planned", 4, 2, "2027-01-11", "2027-03-31",
       "ul. Olsztyńska 88, 10-900 Olsztyn", nullptr, false},
      {"PRJ-00010", "Wentylacja kuchni hotelowej", "on_hold", 3, 3, "2026-10-05", "2026-12-18",
       "Bulwar Wołyński 3, 31-000 Kraków", "Czekamy na decyzję inwestora w sprawie central.", false},
      {"PRJ-00009", "Przegląd instalacji piekarni", "completed", 2, 1, "2026-09-01", "2026-09-30", nullptr,
       nullptr, false},
      {"PRJ-00008", "Pompy ciepła dla osiedla", "cancelled", 1, 1, "2026-06-01", "2026-08-31", nullptr,
       nullptr, true},
      {"PRJ-00007", "Nowy magazyn części", "in_progress", -1, 0, "2026-11-16", "2027-02-26",
       "ul. Magazynowa 5, 90-001 Łódź", "Regały, oznakowanie i przeniesienie zapasów.", false},
      {"PRJ-00006", "Szkolenia F-gazowe zespołu", "planned", -1, 0, "2027-01-18", nullptr, nullptr, nullptr,
       false},
  };
  return projects;
}

void seedProjects(FakeBackend& backend) {
  const char* categoryNames[] = {"Kotłownie", "Chłodnictwo", "Wentylacja"};
  kit::JsonArrayBuilder categories;
  // Category ids start at 1, which leaves 0 in DemoProject free to mean no category.
  for (int i = 0; i < 3; ++i)
    categories.push(Json{{"id", demoCategoryId(i + 1)},
                         {"organization_id", demo::kOrganizationId},
                         {"name", categoryNames[i]},
                         {"revision", 1},
                         {"created_at", "2026-09-01T08:00:00.000000Z"}});
  backend.setTable(kProjectCategories, std::move(categories).build());

  kit::JsonArrayBuilder projects;
  const auto& demo = demoProjects();
  for (std::size_t i = 0; i < demo.size(); ++i) {
    const DemoProject& p = demo[i];
    char stamp[40];
    // The month goes down from November: the first project is created on 2026-11-10 and the
    // seventh on 2026-05-10. Sorted newest first, the projects therefore appear in the order of
    // the demo list.
    std::snprintf(stamp, sizeof stamp, "2026-%02d-%02dT08:00:00.000000Z", 11 - static_cast<int>(i), 10);
    // Purpose and customer are both derived from the same field, so a demo row cannot break the
    // rule that an internal project has no customer. The category and customer ids are made by the
    // helpers above, which need numbers in their valid range.
    projects.push(
        Json{{"id", demoProjectId(static_cast<int>(i) + 1)},
             {"organization_id", demo::kOrganizationId},
             {"number", p.number},
             {"title", p.title},
             {"status", p.status},
             {"purpose", p.customer < 0 ? "internal_project" : "customer_order"},
             {"customer_id", p.customer < 0 ? Json(nullptr) : Json(projectDemoCustomerId(p.customer))},
             {"category_id", p.category == 0 ? Json(nullptr) : Json(demoCategoryId(p.category))},
             {"description", p.description ? Json(p.description) : Json(nullptr)},
             {"site_address", p.siteAddress ? Json(p.siteAddress) : Json(nullptr)},
             {"site_address_components", nullptr},
             {"starts_on", p.startsOn ? Json(p.startsOn) : Json(nullptr)},
             {"due_on", p.dueOn ? Json(p.dueOn) : Json(nullptr)},
             {"revision", 1},
             {"archived_at", p.archived ? Json("2026-09-02T10:00:00.000000Z") : Json(nullptr)},
             {"created_at", stamp},
             {"updated_at", stamp}});
  }
  backend.setTable(kProjectRows, std::move(projects).build());
  // The demo customer's boiler room is shown in their portal.
  backend.setTable(kProjectShares, Json::array({Json{{"id", demoProjectId(1)},
                                                     {"organization_id", demo::kOrganizationId},
                                                     {"enabled", true},
                                                     {"title", "Modernizacja kotłowni"},
                                                     {"revision", 1},
                                                     {"updated_at", "2026-11-03T08:00:00.000000Z"}}}));
  // Starts empty but has to be there, because the commands search it for an earlier reply before
  // they do anything else.
  backend.setTable(kProjectCommands, Json::array({}));
}

void installProjects(FakeBackend& backend) {
  // The two list handlers keep a copy of this pointer, and they are stored in the backend itself,
  // so they are not called after it is gone.
  FakeBackend* b = &backend;
  // Reads registered this way name "projects.view" here and receive a caller who has been checked.
  // Handlers registered with onAreaRpc check the capability themselves, so a new one of that kind
  // must not forget it.
  onOrganizationRpc(backend, "get_my_organization_project", "projects.view", getProject);
  // A lambda is needed because listProjects takes one more argument than the other handlers: false
  // here for all projects, true below for the variant that must name a category.
  backend.onRpc("list_my_organization_projects", [b](const Json& params, const CallContext& context) {
    return listProjects(*b, context, params, false);
  });
  backend.onRpc("list_my_organization_projects_in_category",
                [b](const Json& params, const CallContext& context) {
                  return listProjects(*b, context, params, true);
                });
  onAreaRpc(backend, "search_my_organization_project_customers", searchProjectCustomers);
  onAreaRpc(backend, "apply_my_organization_project_command_v2", applyProjectCommand);
  onOrganizationRpc(backend, "list_my_project_categories", "projects.view", listProjectCategories);
  onAreaRpc(backend, "apply_my_project_category_command", applyProjectCategoryCommand);
  onOrganizationRpc(backend, "get_my_project_customer_share", "projects.view", getProjectShare);
  onAreaRpc(backend, "set_my_project_customer_share", setProjectShare);
}

}  // namespace

kit::Json organizationProject(const FakeBackend& backend, const std::string& organization,
                              const std::string& projectId) {
  // The id and the organization are tested together, so a project of another organization gives
  // the same refusal as one that does not exist. Callers can use the returned row without checking
  // it for emptiness.
  for (const Json& row : selectRows(backend, kProjectRows, [&](const Json& r) {
         return textOf(r, "id") == projectId && textOf(r, "organization_id") == organization;
       }))
    return row;
  // refuse() ends the call and does not return, so no value is needed after it.
  refuse("42501", "project not reachable");
}

LocalArea projectsArea() {
  // Seeding fills the four tables of this area and installing registers its RPCs. The handlers
  // read the tables at the time of the call, so they see changes made by earlier commands.
  return {.name = "projects", .seed = seedProjects, .install = installProjects};
}

}  // namespace talvaris::localbackend
