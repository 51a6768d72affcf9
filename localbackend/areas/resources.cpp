// The resources area of the local stand-in backend: the demo organization's equipment (one of them the
// first demo device, service-specialized, with an unfinished service operation), vehicles and
// properties, its places and rooms, meter readings with a correction, each resource's revisions, links to
// a demo project and a demo worker, and documents with verified files; the resource RPCs (pages after a
// cursor, one resource, the command with request-id replay and the expected revision, places, links,
// link targets, referenced resources, history), the document RPCs and the "resource-documents" function.
// Reads need "resources.view", edits, readings, places, links and uploads "resources.manage", archiving
// and restoring (resources and documents) "resources.archive"; a service-specialized resource also needs
// "devices.manage" to be created. Owners hold every capability; a portal customer reaches none of it.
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
#include "localbackend/areas/document_files.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// One row per resource: id and organization_id for lookups, and a "record" column holding the
// resource in the form clients receive. Every edit replaces that column as a whole, and recordFor
// adds the caller-dependent fields on the way out.
constexpr const char* kResources = "organization_resources";
constexpr const char* kResourcePlaces = "organization_resource_places";
// Revision rows hold a number and a time, not the record's content, so the history can say when a
// resource changed but not what changed.
constexpr const char* kResourceRevisions = "organization_resource_revisions";
constexpr const char* kResourceReadings = "organization_resource_readings";
constexpr const char* kResourceLinks = "organization_resource_links";
// The log of finished commands, keyed by request id. Place creation writes here too, under the
// operation name "place", so resource commands and places draw on one set of request ids in an
// organization.
constexpr const char* kResourceCommands = "organization_resource_commands";
constexpr const char* kResourceDocuments = "organization_resource_documents";
// One row per uploaded file of a document, numbered from 1. The newest row is the document's
// current version; the document row itself holds no pointer to it.
constexpr const char* kResourceDocumentVersions = "organization_resource_document_versions";
// Unlike the resource log, these rows keep the document id instead of the reply, so a replay
// answers with the document as it is now.
constexpr const char* kResourceDocumentCommands = "organization_resource_document_commands";
// This name serves twice: as the bucket that storeDocumentFile writes to and as the name
// installResources registers the HTTP function under. Changing it changes both.
constexpr const char* kResourceBucket = "resource-documents";
constexpr const char* kResourceDocPrefix = "resource_documents";
constexpr std::size_t kResourcePage = 50;
constexpr std::size_t kResourceCandidates = 30;
constexpr std::size_t kResourceDocPage = 50;

// Builds a fixed id for the n-th demo resource, so that links, readings and documents can point at
// it. The prefix is 24 characters and the number is padded to 12, which makes 36 and fits the
// buffer: n = 3 ends in "-000000000003".
std::string demoResourceId(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "e5f7a9b1-3c5d-4000-8000-%012d", n);
  return text;
}

bool sameText(const Json& row, const char* column, const std::string& value) {
  return textOf(row, column) == value;
}

// --- Rights -------------------------------------------------------------------------------------------

bool holds(const FakeBackend& backend, const std::string& profile, const std::string& organization,
           const std::string& capability) {
  // The answer depends on the role first. An owner passes without a look at the key list, a member
  // needs the capability among the member's keys, and any other role is refused whatever keys it
  // may have.
  const MembershipOf membership = membershipOf(backend, profile, organization);
  if (membership.role == "owner") return true;
  if (membership.role != "member") return false;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, profile, organization);
  return std::find(keys.begin(), keys.end(), capability) != keys.end();
}

// --- Records ------------------------------------------------------------------------------------------

std::optional<Json> resourceRow(const FakeBackend& backend, const std::string& organization,
                                const std::string& id) {
  // Without the table there is no resource to find, so the answer is the same as for an unknown
  // id.
  if (!backend.hasTable(kResources)) return std::nullopt;
  // Both the id and the organization must match. A resource of another organization therefore
  // looks exactly like one that does not exist, and callers refuse both with the same code and
  // text.
  for (const Json& row : selectRows(backend, kResources, [&](const Json& r) {
         return sameText(r, "id", id) && sameText(r, "organization_id", organization);
       }))
    return row;
  return std::nullopt;
}

// The stored record as the caller sees it: its rights and its place's label.
Json recordFor(const FakeBackend& backend, const std::string& profile, const std::string& organization,
               const Json& row) {
  // The stored record is copied and extended, never changed. The three fields set here depend on
  // the caller or on another table, so they are worked out on each read and must not end up in the
  // stored column.
  kit::JsonObjectBuilder record(row["record"]);
  record.set("canManage", holds(backend, profile, organization, "resources.manage"));
  record.set("canArchive", holds(backend, profile, organization, "resources.archive"));
  const std::string place = textOf(row["record"], "placeId");
  // The label stays null when the record names no place, and also when the named place has no row.
  // Clients get the field in either case.
  Json label = nullptr;
  if (!place.empty()) {
    for (const Json& p :
         selectRows(backend, kResourcePlaces, [&](const Json& r) { return sameText(r, "id", place); }))
      label = p["name"];
  }
  record.set("placeLabel", label);
  return record.build();
}

// The one folding used for searching and for sorting. A query and the text it is compared with
// must both pass through it, or matches would depend on upper and lower case.
std::string foldedText(std::string_view text) {
  return kit::text::foldCase(text);
}

// Whether the record's name, inventory number, serial number or registration holds the query.
bool matchesQuery(const Json& record, const std::string& folded) {
  if (folded.empty()) return true;
  // The registration lives among the attributes, and equipment and properties have none, so the
  // lookup can give a null pointer. Null pointers and values that are not strings are skipped by
  // the test in the loop.
  for (const Json* value : {record.find("name"), record.find("inventoryNumber"), record.find("serialNumber"),
                            record["attributes"].find("registration")}) {
    // A match anywhere in the text counts. The query "wx 48" finds the van with registration "WX
    // 4821K", because both are folded before the search.
    if (value != nullptr && value->isString() &&
        foldedText(value->asString()).find(folded) != std::string::npos)
      return true;
  }
  return false;
}

// Every read starts here. The capability is checked first, and the returned profile id is what the
// later holds and recordFor calls use to work out what this caller may do.
std::string requireReader(const FakeBackend& backend, const CallContext& context,
                          const std::string& organization) {
  requireCapability(backend, context, organization, "resources.view");
  return requireCaller(context);
}

// Filters the organization's rows, sorts them, cuts one page out of the sorted list and only then
// decorates the records, so the rights and label lookups run for at most one page of rows.
Json listResources(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string profile = requireReader(backend, context, organization);
  const std::optional<std::string> kind = optionalTextParam(params, "kind_input");
  if (kind && *kind != "equipment" && *kind != "vehicle" && *kind != "property")
    refuse("22023", "unknown kind");
  // A missing flag or one of another type counts as false, so archived resources stay hidden
  // unless the caller asks for them with a real true.
  const bool archived = params["archived_input"].isBool() && params["archived_input"].asBool();
  // The query is trimmed before folding. A query of blanks becomes empty, and matchesQuery lets
  // every record through for an empty query.
  const std::string folded =
      params["query_input"].isString() ? foldedText(kit::text::trim(params["query_input"].asString())) : "";
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  // The kind filter applies only when a kind was sent. With archived_input set, archived records
  // come in addition to the active ones, not instead of them.
  std::vector<Json> rows = selectRows(backend, kResources, [&](const Json& r) {
    const Json& record = r["record"];
    return sameText(r, "organization_id", organization) && (!kind || textOf(record, "kind") == *kind) &&
           (archived || record["archivedAt"].isNull()) && matchesQuery(record, folded);
  });
  // The cursor is a resource id, so its place in the list has to be found again on each call. That
  // works only if every call sorts the same way, which is why the sort comes before the page is
  // cut.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    const std::string na = foldedText(textOf(a["record"], "name")),
                      nb = foldedText(textOf(b["record"], "name"));
    // Two resources may share a name. The id breaks the tie, so the order does not depend on the
    // order of rows in the table.
    return na != nb ? na < nb : textOf(a, "id") < textOf(b, "id");
  });
  const std::size_t start = pageStartAfter(rows, after);
  const std::size_t end = std::min(rows.size(), start + kResourcePage);
  kit::JsonArrayBuilder records;
  for (std::size_t i = start; i < end; ++i) records.push(recordFor(backend, profile, organization, rows[i]));
  // The cursor is the id of the last record on this page, or null when nothing follows. With 120
  // matches the first page holds rows 0 to 49 and names row 49; with exactly 50 matches, end
  // equals the row count and the cursor is null.
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"records", std::move(records).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)},
              {"readOnly", !holds(backend, profile, organization, "resources.manage")}};
}

// Returns one record in the same form as the list. An archived resource can be read here as well,
// since only the list filters on archivedAt.
Json getResource(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string profile = requireReader(backend, context, organization);
  const std::string id = requiredTextParam(params, "resource_id_input");
  const std::optional<Json> row = resourceRow(backend, organization, id);
  if (!row) refuse("42501", "resource not reachable");
  return recordFor(backend, profile, organization, *row);
}

// --- Link targets ---------------------------------------------------------------------------------------

// The label of a project or worker card of the organization; none when there is no such card.
std::optional<std::string> targetLabel(const FakeBackend& backend, const std::string& organization,
                                       const std::string& ns, const std::string& target) {
  // A missing projects table is treated like a missing card, so the resources area also works in a
  // backend that was set up without projects.
  if (ns == "projects" && backend.hasTable("projects")) {
    for (const Json& row : selectRows(backend, "projects", [&](const Json& r) {
           return sameText(r, "id", target) && sameText(r, "organization_id", organization);
         }))
      return textOf(row, "title");
  }
  // A worker's row has no name of its own. The label comes in two steps: the card gives party_id,
  // and the projection row of that party gives displayName.
  if (ns == "workers" && backend.hasTable("organization_workers")) {
    for (const Json& row : selectRows(backend, "organization_workers", [&](const Json& r) {
           return sameText(r, "id", target) && sameText(r, "organization_id", organization);
         })) {
      const std::string party = textOf(row, "party_id");
      if (backend.hasTable("party_projections")) {
        for (const Json& p : selectRows(backend, "party_projections",
                                        [&](const Json& r) { return sameText(r, "id", party); }))
          return textOf(p["projection"]["fields"], "displayName");
      }
      // The card exists but its party has no projection row. A general word is returned instead of
      // nothing, because an empty optional means that there is no such card and would make the
      // link command refuse the target.
      return std::string("Pracownik");
    }
  }
  return std::nullopt;
}

// Whether the caller may see the cards of a namespace.
bool namespaceAvailable(const FakeBackend& backend, const std::string& profile,
                        const std::string& organization, const std::string& ns) {
  // Any namespace other than "projects" is judged by the workers' capability, so a third namespace
  // would need its own case here, in targetLabel and in requireNamespace.
  return holds(backend, profile, organization, ns == "projects" ? "projects.view" : "technicians.view");
}

// The form of a link target shared by the search and the link list. The revision is the constant
// 1; it is not read from the project or worker row.
Json referenceJson(const std::string& ns, const std::string& target, const std::string& label) {
  return Json{{"namespace", ns}, {"targetId", target}, {"label", label}, {"revision", 1}};
}

// Checks the namespace for the search and for the referenced resources. The link command does its
// own check, because there the namespace comes inside the changes and a bad one is reported as a
// bad target.
std::string requireNamespace(const Json& params) {
  const std::string ns = requiredTextParam(params, "namespace_input");
  if (ns != "projects" && ns != "workers") refuse("22023", "unknown namespace");
  return ns;
}

// Finds projects or workers a resource could be linked to. Seeing resources is not enough: the
// caller also needs the right to see the cards of the chosen namespace.
Json searchReferences(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string profile = requireReader(backend, context, organization);
  const std::string ns = requireNamespace(params);
  const std::string query =
      params["query_input"].isString() ? std::string(kit::text::trim(params["query_input"].asString())) : "";
  // The length is counted in code points after trimming, so " Ż " counts as one character and is
  // refused even though the letter takes two bytes in UTF-8.
  if (kit::text::codePointLength(query) < 2) refuse("22023", "a search needs two characters");
  // A missing right is reported as available = false and not as a refusal, so a client can tell
  // "you may not search here" from a search that found nothing.
  if (!namespaceAvailable(backend, profile, organization, ns))
    return Json{{"available", false}, {"items", Json::array()}};
  const std::string folded = foldedText(query);
  kit::JsonArrayBuilder items;
  std::size_t count = 0;
  const char* table = ns == "projects" ? "projects" : "organization_workers";
  if (backend.hasTable(table)) {
    for (const Json& row : selectRows(
             backend, table, [&](const Json& r) { return sameText(r, "organization_id", organization); })) {
      // The limit counts matches, not rows looked at: rows that do not match are passed over
      // without raising the count. There is no cursor here, so a caller with too many matches has
      // to narrow the query.
      if (count == kResourceCandidates) break;
      // The label comes from targetLabel, the same source the link list uses, so a target is found
      // by the very text that is later shown for it. Each call looks the row up again, which is
      // affordable only for small demo tables.
      const std::optional<std::string> label = targetLabel(backend, organization, ns, textOf(row, "id"));
      if (!label || label->empty() || foldedText(*label).find(folded) == std::string::npos) continue;
      items.push(referenceJson(ns, textOf(row, "id"), *label));
      ++count;
    }
  }
  return Json{{"available", true}, {"items", std::move(items).build()}};
}

// Lists a resource's links together with their targets. The link itself is shown to every reader
// of the resource, while the target's label depends on a second right and on the target still
// existing.
Json resourceLinks(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string profile = requireReader(backend, context, organization);
  const std::string id = requiredTextParam(params, "resource_id_input");
  // Link rows are then selected by resource id alone, so this check is what ties the answer to the
  // caller's organization.
  if (!resourceRow(backend, organization, id)) refuse("42501", "resource not reachable");
  kit::JsonArrayBuilder links;
  for (const Json& row :
       selectRows(backend, kResourceLinks, [&](const Json& r) { return sameText(r, "resource_id", id); })) {
    const std::string ns = textOf(row, "namespace");
    const std::string target = textOf(row, "target_id");
    const std::optional<std::string> label = targetLabel(backend, organization, ns, target);
    // Unavailable covers three cases: the target's card is gone, its label is empty, or the caller
    // may not see that namespace. The link row is still sent, so it can be removed by its id, but
    // the reference is null and no label leaks out.
    const bool available = label && !label->empty() && namespaceAvailable(backend, profile, organization, ns);
    links.push(Json{{"id", row["id"]},
                    {"namespace", ns},
                    {"targetId", target},
                    {"available", available},
                    {"reference", available ? referenceJson(ns, target, *label) : Json(nullptr)}});
  }
  return Json{{"schemaVersion", 1}, {"links", std::move(links).build()}};
}

// The link table read in the other direction: from a project or worker to the resources linked to
// it. Archived resources are included, and the answer is not cut into pages.
Json referencedResources(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string profile = requireReader(backend, context, organization);
  const std::string ns = requireNamespace(params);
  const std::string target = requiredTextParam(params, "target_id_input");
  kit::JsonArrayBuilder records;
  for (const Json& link : selectRows(backend, kResourceLinks, [&](const Json& r) {
         return sameText(r, "namespace", ns) && sameText(r, "target_id", target) &&
                sameText(r, "organization_id", organization);
       })) {
    // A link whose resource has no row in this organization is passed over, so one stale link does
    // not spoil the whole list.
    if (const std::optional<Json> row = resourceRow(backend, organization, textOf(link, "resource_id")))
      records.push(recordFor(backend, profile, organization, *row));
  }
  return Json{
      {"schemaVersion", 1}, {"organizationId", organization}, {"records", std::move(records).build()}};
}

// --- Places and history ---------------------------------------------------------------------------------

Json listPlaces(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireReader(backend, context, organization);
  kit::JsonArrayBuilder places;
  // Places have no nesting here: the rows have no parent column, and parentId is sent as null in
  // each of them.
  for (const Json& row : selectRows(backend, kResourcePlaces, [&](const Json& r) {
         return sameText(r, "organization_id", organization);
       }))
    places.push(Json{
        {"id", row["id"]}, {"name", row["name"]}, {"propertyId", row["property_id"]}, {"parentId", nullptr}});
  return Json{{"schemaVersion", 1}, {"places", std::move(places).build()}};
}

// Creates a place, optionally inside a property, and answers with its id. It takes no expected
// revision, because a new place has nothing to conflict with; the request id alone protects it
// against being created twice.
Json createPlace(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "resources.manage");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // The replay check comes before the name and property are examined. A repeated request gets the
  // first id back even if the property has been archived since.
  if (std::optional<Json> reply =
          replayedCommand(backend, kResourceCommands, organization, requestId, "place", "operation"))
    return *reply;
  const std::string name = requiredTextParam(params, "name_input");
  if (kit::text::utf16Length(name) > 120) refuse("22023", "resources.placeName");
  const std::optional<std::string> property = optionalTextParam(params, "property_id_input");
  // A place may belong only to a resource of the same organization that is a property and is not
  // archived. All three failures give the same refusal, naming the field.
  if (property) {
    const std::optional<Json> row = resourceRow(backend, organization, *property);
    if (!row || textOf((*row)["record"], "kind") != "property" || !(*row)["record"]["archivedAt"].isNull())
      refuse("22023", "resources.propertyId");
  }
  const std::string id = kit::uuidV4();
  appendRow(backend, kResourcePlaces,
            Json{{"id", id},
                 {"organization_id", organization},
                 {"name", name},
                 {"property_id", property ? Json(*property) : Json(nullptr)}});
  // The log row is written last, after the place itself. A refused request leaves no row, so the
  // same request id can be sent again with corrected input.
  appendRow(
      backend, kResourceCommands,
      Json{{"id", requestId}, {"organization_id", organization}, {"operation", "place"}, {"reply", id}});
  return Json(id);
}

// Gives the revisions newest first, and the meter readings in the order of their table. Corrected
// readings are not removed: supersedes_id on the later row tells the client which one it replaces.
Json resourceHistory(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireReader(backend, context, organization);
  const std::string id = requiredTextParam(params, "resource_id_input");
  // Revisions and readings carry a resource id but no organization, so the resource must be found
  // in this organization before either table is read.
  if (!resourceRow(backend, organization, id)) refuse("42501", "resource not reachable");
  std::vector<Json> revisions =
      selectRows(backend, kResourceRevisions, [&](const Json& r) { return sameText(r, "resource_id", id); });
  newestRevisionFirst(revisions);
  kit::JsonArrayBuilder history;
  for (const Json& row : revisions)
    history.push(Json{{"revision", row["revision"]}, {"created_at", row["created_at"]}});
  kit::JsonArrayBuilder readings;
  for (const Json& row :
       selectRows(backend, kResourceReadings, [&](const Json& r) { return sameText(r, "resource_id", id); }))
    readings.push(Json{{"id", row["id"]},
                       {"value", row["value"]},
                       {"unit", row["unit"]},
                       {"recorded_on", row["recorded_on"]},
                       {"supersedes_id", row["supersedes_id"]}});
  return Json{{"schemaVersion", 1},
              {"resourceId", id},
              {"history", std::move(history).build()},
              {"readings", std::move(readings).build()}};
}

// --- The command ----------------------------------------------------------------------------------------

bool isRealDay(std::string_view text) {
  // Checks that the text is a date that exists in the calendar, in the form YYYY-MM-DD. The length
  // and the two dashes are tested first, so "2026-3-5" fails before any number is read.
  int y = 0, m = 0, d = 0;
  const std::string copy(text);
  if (copy.size() != 10 || copy[4] != '-' || copy[7] != '-' ||
      std::sscanf(copy.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Gregorian rule: 2024 and 2000 are leap years, 2100 is not. So 2024-02-29 is accepted,
  // while 2100-02-29 has a day limit of 28 and is refused.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The order of the tests matters: the month is known to lie between 1 and 12 before it is used
  // as an index into kDays.
  return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Names the attributes each kind may carry; recordAfterChanges refuses any other key. Kinds are
// checked before this call, so the last return stands for equipment. The lists are static, which
// keeps the returned reference valid.
const std::vector<std::string>& attributeKeysOf(const std::string& kind) {
  static const std::vector<std::string> equipment = {"equipmentType", "inspectionOn"};
  static const std::vector<std::string> vehicle = {"vin", "registration", "inspectionOn", "insuranceUntil",
                                                   "fuel"};
  static const std::vector<std::string> property = {"address", "propertyType", "area", "areaUnit", "parcel"};
  if (kind == "vehicle") return vehicle;
  if (kind == "property") return property;
  return equipment;
}

// Reads an optional text field. A missing key and an explicit null both give null, and the caller
// stores that null: an update that leaves out "notes" clears the notes. Clients therefore have to
// send the whole form, not just the fields that changed.
Json optionalChange(const Json& changes, const char* key, std::size_t limit) {
  const Json* value = changes.find(key);
  if (value == nullptr || value->isNull()) return nullptr;
  // The limit is in UTF-16 units, so a character outside the basic plane, such as most emoji,
  // counts as two. The refusal names the field, for example "resources.notes".
  if (!value->isString() || kit::text::utf16Length(value->asString()) > limit)
    refuse("22023", std::string("resources.") + key);
  return *value;
}

// The record after a create's or update's changes; `current` is the record before an update.
Json recordAfterChanges(const FakeBackend& backend, const std::string& organization, const Json& changes,
                        const std::optional<Json>& current) {
  if (!changes.isObject()) refuse("22023", "changes are not an object");
  // An update starts from the stored record, so the id, organization, archive state and other
  // fields not set below carry over. A create starts empty, and applyResourceCommand adds those
  // fields afterwards.
  kit::JsonObjectBuilder record(current ? *current : Json::object());
  // Service specialization is fixed at creation. On an update the stored flag decides and whatever
  // the changes say about it is ignored. The stored value is read without a type check, so every
  // stored record must hold a boolean here.
  const bool service =
      current ? (*current)["serviceSpecialization"].asBool()
              : changes["serviceSpecialization"].isBool() && changes["serviceSpecialization"].asBool();
  // The name is required on updates as well as on creation. Its length is measured before
  // trimming, so surrounding blanks count towards the 240 units although they are not stored.
  const Json& name = changes["name"];
  if (!name.isString() || kit::text::isBlank(name.asString()) ||
      kit::text::utf16Length(name.asString()) > 240)
    refuse("22023", "resources.name");
  record.set("name", std::string(kit::text::trim(name.asString())));
  const std::string kind = textOf(changes, "kind");
  if (kind != "equipment" && kind != "vehicle" && kind != "property") refuse("22023", "resources.kind");
  // An ordinary resource may change its kind, for example from equipment to vehicle. A
  // service-specialized one may not; it has to send its present kind again.
  if (current && service && textOf(*current, "kind") != kind) refuse("22023", "resources.kind");
  record.set("kind", kind);
  const std::string tenure = textOf(changes, "tenure");
  static const char* const kTenures[] = {"unknown", "owned", "leased", "rented", "borrowed", "other"};
  if (std::none_of(std::begin(kTenures), std::end(kTenures), [&](const char* t) { return tenure == t; }))
    refuse("22023", "resources.tenure");
  record.set("tenure", tenure);
  // For an existing service-specialized resource the status, manufacturer, model and serial number
  // are left as stored. Values sent for them are neither checked nor applied, so the update
  // succeeds without changing them.
  if (!(current && service)) {
    const std::string status = textOf(changes, "status");
    static const char* const kStatuses[] = {"active", "inactive", "service", "broken", "retired"};
    if (std::none_of(std::begin(kStatuses), std::end(kStatuses), [&](const char* s) { return status == s; }))
      refuse("22023", "resources.status");
    record.set("status", status);
    for (const char* key : {"manufacturer", "model", "serialNumber"})
      record.set(key, optionalChange(changes, key, 120));
    // This is reached with service set only on creation. Such a resource must then name its
    // manufacturer, model and serial number, since later updates do not touch them.
    if (service) {
      for (const char* key : {"manufacturer", "model", "serialNumber"})
        if (textOf(changes, key).empty()) refuse("22023", std::string("resources.") + key);
    }
  }
  record.set("inventoryNumber", optionalChange(changes, "inventoryNumber", 120));
  record.set("notes", optionalChange(changes, "notes", 4000));
  // A null place is allowed and clears the assignment. Otherwise the place must exist in the same
  // organization; the test for null comes first because the lookup reads the value as a string.
  const Json place = optionalChange(changes, "placeId", 64);
  if (!place.isNull() && selectRows(backend, kResourcePlaces, [&](const Json& r) {
                           return sameText(r, "id", std::string(place.asString())) &&
                                  sameText(r, "organization_id", organization);
                         }).empty())
    refuse("22023", "resources.placeId");
  record.set("placeId", place);
  const Json& attributes = changes["attributes"];
  if (!attributes.isObject()) refuse("22023", "resources.attributes");
  // The attributes are rebuilt from nothing, so a stored attribute that is not sent again
  // disappears. This also clears the old kind's attributes when the kind changes.
  kit::JsonObjectBuilder kept;
  // An attribute that the kind does not know is refused instead of dropped: "vin" on a property
  // gives "resources.vin". Values may be strings or null, so even an area is sent as text.
  for (const kit::JsonMember& member : attributes.members()) {
    const auto& allowed = attributeKeysOf(kind);
    if (std::find(allowed.begin(), allowed.end(), member.key) == allowed.end() ||
        !(member.value.isNull() || member.value.isString()))
      refuse("22023", "resources." + std::string(member.key));
    if (member.value.isString() && kit::text::utf16Length(member.value.asString()) > 240)
      refuse("22023", "resources." + std::string(member.key));
    kept.set(member.key, member.value);
  }
  // The loop above has already refused a "vin" on any kind but a vehicle. Here only its length is
  // tested, 17 characters; null is accepted for a number that is not known.
  const Json* vin = attributes.find("vin");
  if (vin != nullptr && vin->isString() && kit::text::codePointLength(vin->asString()) != 17)
    refuse("22023", "resources.vin");
  // Dates get their own code, 22007, while other bad fields get 22023. A null date passes, because
  // a resource need not have an inspection or an insurance date.
  for (const char* dated : {"inspectionOn", "insuranceUntil"}) {
    const Json* day = attributes.find(dated);
    if (day != nullptr && day->isString() && !isRealDay(day->asString()))
      refuse("22007", std::string("resources.") + dated);
  }
  record.set("attributes", kept.build());
  // Address components belong to properties. If a property's update leaves the key out, the stored
  // components stay, unlike the optional text fields; an explicit null clears them. For any other
  // kind they are set to null, so a former property does not keep its address.
  const Json* address = changes.find("addressComponents");
  if (kind == "property" && address != nullptr) {
    if (!address->isNull() && !address->isObject()) refuse("22023", "resources.addressComponents");
    record.set("addressComponents", *address);
  } else if (kind != "property") {
    record.set("addressComponents", nullptr);
  }
  return record.build();
}

// Adds the history row for a revision. Its id joins the resource id and the number, as in "…:2",
// and is unique because the number rises by one with every command.
void keepResourceRevision(FakeBackend& backend, const std::string& id, std::int64_t revision,
                          const std::string& when) {
  appendRow(backend, kResourceRevisions,
            Json{{"id", id + ":" + std::to_string(revision)},
                 {"resource_id", id},
                 {"revision", revision},
                 {"created_at", when}});
}

// The single entry for changing a resource. The steps are: check the operation and the right,
// answer a replay, check the revision, apply the change, then store the record, the history row
// and the log row. Each operation finishes its checks before it writes, so a refused command
// leaves the tables as they were.
Json applyResourceCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string operation = requiredTextParam(params, "operation_input");
  static const char* const kOperations[] = {"create",  "update", "archive", "restore",
                                            "reading", "link",   "unlink"};
  // The operation is checked before the capability, because it decides which capability is needed.
  if (std::none_of(std::begin(kOperations), std::end(kOperations),
                   [&](const char* o) { return operation == o; }))
    refuse("22023", "unknown operation");
  const bool archiving = operation == "archive" || operation == "restore";
  requireCapability(backend, context, organization, archiving ? "resources.archive" : "resources.manage");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // The replay must be answered before the revision check. The first run raised the revision, so
  // the repeated request now carries an outdated one and would be refused with 40001. The stored
  // reply says replayed = false; the copy sent here says true.
  if (std::optional<Json> reply =
          replayedCommand(backend, kResourceCommands, organization, requestId, operation, "operation"))
    return kit::JsonObjectBuilder(*reply).set("replayed", true).build();
  const Json& changes = params["changes_input"];
  if (!changes.isObject()) refuse("22023", "changes are not an object");
  const std::optional<std::string> id = optionalTextParam(params, "resource_id_input");
  const Json& expected = params["expected_revision_input"];
  const std::string now = nowIso();
  std::string resourceId;
  std::int64_t revision = 1;

  if (operation == "create") {
    // The server chooses the id and starts at revision 1, so a create that names either one is
    // refused as a mix-up with an update.
    if (id || !expected.isNull()) refuse("22023", "a new resource has no id or revision");
    const bool service =
        changes["serviceSpecialization"].isBool() && changes["serviceSpecialization"].asBool();
    if (service) requireCapability(backend, context, organization, "devices.manage");
    resourceId = kit::uuidV4();
    Json record = recordAfterChanges(backend, organization, changes, std::nullopt);
    // These fields are set after recordAfterChanges, which takes only known fields from the
    // caller. A client therefore cannot choose its own id, organization or revision through the
    // changes.
    record = kit::JsonObjectBuilder(record)
                 .set("schemaVersion", 1)
                 .set("id", resourceId)
                 .set("organizationId", organization)
                 .set("revision", 1)
                 .set("archivedAt", nullptr)
                 .set("updatedAt", now)
                 .set("serviceSpecialization", service)
                 .set("legacyOrigin", false)
                 .build();
    appendRow(backend, kResources,
              Json{{"id", resourceId}, {"organization_id", organization}, {"record", record}});
  } else {
    if (!id) refuse("22023", "no resource named");
    resourceId = *id;
    const std::optional<Json> row = resourceRow(backend, organization, resourceId);
    if (!row) refuse("42501", "resource not reachable");
    const Json current = (*row)["record"];
    // Guards against two people editing the same record. If both read revision 4 and the first one
    // saves, the record is at 5, and the second command, still expecting 4, is refused instead of
    // overwriting the first. A missing revision is refused the same way.
    if (expected.kind() != Json::Kind::integer || expected.asInt() != current["revision"].asInt())
      refuse("40001", "resource changed");
    const bool archived = !current["archivedAt"].isNull();
    // While archived, a resource accepts nothing but a restore. Readings, links and a second
    // archive command are refused here, so the branches below need no check of their own.
    if (archived && operation != "restore") refuse("22023", "an archived resource is not changed");
    kit::JsonObjectBuilder next(current);
    if (operation == "update") {
      next = kit::JsonObjectBuilder(recordAfterChanges(backend, organization, changes, current));
    } else if (operation == "archive") {
      // The marker is a column beside the record, not a field in it, so it is read from the row.
      // Since an edit replaces only the "record" column, the marker survives updates.
      if (textOf(*row, "open_service_operations") == "yes") refuse("P5240", "unfinished service operations");
      next.set("archivedAt", now);
    } else if (operation == "restore") {
      if (!archived) refuse("22023", "not archived");
      next.set("archivedAt", nullptr);
    } else if (operation == "reading") {
      const std::string value = textOf(changes, "value");
      const std::string recordedOn = textOf(changes, "recordedOn");
      const std::string unit = textOf(changes, "unit");
      // Accepts digits, dots and commas, so "48 210" and "-5" are refused. The value is stored as
      // the text that was sent and is not converted to a number.
      if (value.empty() || value.find_first_not_of("0123456789.,") != std::string::npos)
        refuse("22023", "resources.value");
      if (!isRealDay(recordedOn)) refuse("22007", "resources.recordedOn");
      if (unit != "km" && unit != "h" && unit != "m3" && unit != "kWh") refuse("22023", "resources.unit");
      Json supersedes = nullptr;
      // Sending supersedesId turns the reading into a correction, which needs a reason. The
      // earlier reading is left untouched; the new row points back at it.
      if (changes.find("supersedesId") != nullptr) {
        const std::string corrected = textOf(changes, "supersedesId");
        const std::string reason = textOf(changes, "reason");
        if (reason.empty()) refuse("22023", "resources.reason");
        // The corrected reading must belong to this same resource, so a correction cannot reach
        // into another resource's meter.
        const bool known = !selectRows(backend, kResourceReadings, [&](const Json& r) {
                              return sameText(r, "id", corrected) && sameText(r, "resource_id", resourceId);
                            }).empty();
        // A reading can be corrected once. In the demo data 48120 replaces 48210, so a further
        // correction has to name the 48120 reading. That keeps corrections a simple chain with one
        // valid reading at its end.
        const bool alreadyCorrected = !selectRows(backend, kResourceReadings, [&](const Json& r) {
                                         return sameText(r, "supersedes_id", corrected);
                                       }).empty();
        if (!known || alreadyCorrected) refuse("22023", "resources.supersedesId");
        supersedes = Json(corrected);
      }
      appendRow(backend, kResourceReadings,
                Json{{"id", kit::uuidV4()},
                     {"resource_id", resourceId},
                     {"value", value},
                     {"unit", unit},
                     {"recorded_on", recordedOn},
                     {"supersedes_id", supersedes},
                     {"reason", changes["reason"].isString() ? changes["reason"] : Json(nullptr)}});
    } else if (operation == "link") {
      const std::string ns = textOf(changes, "namespace");
      const std::string target = textOf(changes, "targetId");
      // A link is accepted only if its target exists in this organization at this moment. Nothing
      // here keeps the target alive later, which is why resourceLinks looks it up again.
      if ((ns != "projects" && ns != "workers") || !targetLabel(backend, organization, ns, target))
        refuse("22023", "resources.targetId");
      // Linking the same target twice adds no second row. The command still succeeds, raises the
      // revision and writes its history row.
      if (selectRows(backend, kResourceLinks, [&](const Json& r) {
            return sameText(r, "resource_id", resourceId) && sameText(r, "namespace", ns) &&
                   sameText(r, "target_id", target);
          }).empty())
        appendRow(backend, kResourceLinks,
                  Json{{"id", kit::uuidV4()},
                       {"organization_id", organization},
                       {"resource_id", resourceId},
                       {"namespace", ns},
                       {"target_id", target}});
    } else {
      const std::string link = textOf(changes, "linkId");
      // The link must belong to the named resource. Without this test the removal below, which
      // goes by link id alone, could remove a link of another resource.
      if (selectRows(backend, kResourceLinks, [&](const Json& r) {
            return sameText(r, "id", link) && sameText(r, "resource_id", resourceId);
          }).empty())
        refuse("22023", "resources.linkId");
      backend.setTable(kResourceLinks, Json::array(selectRows(backend, kResourceLinks, [&](const Json& r) {
                         return !sameText(r, "id", link);
                       })));
    }
    // Readings, links and unlinks raise the revision too, although the record's other content
    // stays the same. A client must take the new number from the reply before it sends its next
    // command.
    revision = current["revision"].asInt() + 1;
    next.set("revision", revision).set("updatedAt", now);
    const Json updated = next.build();
    updateRows(
        backend, kResources, [&](const Json& r) { return sameText(r, "id", resourceId); },
        [&](Json r) { return withColumn(std::move(r), "record", updated); });
  }
  keepResourceRevision(backend, resourceId, revision, now);
  const Json reply{
      {"schemaVersion", 1}, {"resourceId", resourceId}, {"revision", revision}, {"replayed", false}};
  // The reply is stored with the request id so that a repeated request gets the same resource id
  // and revision, even if other commands have followed in the meantime.
  appendRow(
      backend, kResourceCommands,
      Json{{"id", requestId}, {"organization_id", organization}, {"operation", operation}, {"reply", reply}});
  return reply;
}

// --- Documents ------------------------------------------------------------------------------------------

// A version's wire form from its row and its stored file.
Json versionJson(const FakeBackend& backend, const Json& row) {
  // The number, name and type come from the version row, the creation time and the receipt from
  // the stored file. If the file cannot be found the whole version becomes null, and callers pass
  // that null on.
  const std::optional<DocumentFileVersion> file =
      documentFileVersion(backend, textOf(row, "file_version_id"));
  if (!file) return nullptr;
  return kit::JsonObjectBuilder(documentFileReceipt(backend, *file))
      .set("versionId", row["file_version_id"])
      .set("version", row["version"])
      .set("safeFileName", row["safe_file_name"])
      .set("mimeType", row["mime_type"])
      .set("createdAt", file->createdAt)
      .build();
}

std::vector<Json> versionRowsOf(const FakeBackend& backend, const std::string& documentId) {
  std::vector<Json> rows = selectRows(backend, kResourceDocumentVersions,
                                      [&](const Json& r) { return sameText(r, "document_id", documentId); });
  // Newest first. Callers depend on this order: documentJson and uploadDocument take the front row
  // as the latest version, and getDocument walks down from it.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Json& a, const Json& b) { return a["version"].asInt() > b["version"].asInt(); });
  return rows;
}

// Adds the current version to the stored document. It is worked out on each read, so uploading a
// version needs no second place to be kept in step.
Json documentJson(const FakeBackend& backend, const Json& row) {
  const std::vector<Json> versions = versionRowsOf(backend, textOf(row, "id"));
  return kit::JsonObjectBuilder(row["document"])
      .set("currentVersion", versions.empty() ? Json(nullptr) : versionJson(backend, versions.front()))
      .build();
}

std::optional<Json> documentRow(const FakeBackend& backend, const std::string& resource,
                                const std::string& id) {
  // Document rows are matched by resource, not by organization. Callers therefore have to confirm
  // with resourceRow that the resource belongs to the organization before they come here.
  for (const Json& row : selectRows(backend, kResourceDocuments, [&](const Json& r) {
         return sameText(r, "id", id) && sameText(r, "resource_id", resource);
       }))
    return row;
  return std::nullopt;
}

Json listDocuments(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireReader(backend, context, organization);
  const std::string resource = requiredTextParam(params, "resource_id_input");
  if (!resourceRow(backend, organization, resource)) refuse("42501", "resource not reachable");
  const bool archived =
      params["include_archived_input"].isBool() && params["include_archived_input"].asBool();
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  std::vector<Json> rows = selectRows(backend, kResourceDocuments, [&](const Json& r) {
    return sameText(r, "resource_id", resource) && (archived || r["document"]["archivedAt"].isNull());
  });
  // Documents are not sorted: they come in table order, and the cursor depends on that order
  // staying the same between calls.
  const std::size_t start = pageStartAfter(rows, after);
  const std::size_t end = std::min(rows.size(), start + kResourceDocPage);
  kit::JsonArrayBuilder documents;
  for (std::size_t i = start; i < end; ++i) documents.push(documentJson(backend, rows[i]));
  // The storage budget is sent with every page, so a client can show the remaining space without
  // another call.
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"resourceId", resource},
              {"documents", std::move(documents).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)},
              {"budget", documentFileBudget(backend, organization)}};
}

Json getDocument(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireReader(backend, context, organization);
  const std::string resource = requiredTextParam(params, "resource_id_input");
  if (!resourceRow(backend, organization, resource)) refuse("42501", "resource not reachable");
  const std::string id = requiredTextParam(params, "document_id_input");
  const std::optional<Json> row = documentRow(backend, resource, id);
  if (!row) refuse("42501", "document not reachable");
  const Json& after = params["after_version_input"];
  kit::JsonArrayBuilder versions;
  std::size_t count = 0;
  Json next = nullptr;
  for (const Json& version : versionRowsOf(backend, id)) {
    // The cursor is a version number, and versions at or above it belong to pages already sent.
    if (after.kind() == Json::Kind::integer && version["version"].asInt() >= after.asInt()) continue;
    if (count == 50) {
      // This is the first version that no longer fits, and the cursor is one above it because the
      // skip test includes equality. With versions 60 to 1, the first page holds 60 to 11, version
      // 10 stops the loop and the cursor is 11; the next call skips 11 and above and starts at 10.
      next = Json(static_cast<std::int64_t>(version["version"].asInt() + 1));
      break;
    }
    versions.push(versionJson(backend, version));
    ++count;
  }
  return Json{{"document", documentJson(backend, *row)},
              {"versions", std::move(versions).build()},
              {"nextVersionCursor", next}};
}

// Renames, archives or restores a document; uploads have their own path. The document has its own
// revision, separate from the resource's, and neither the resource's revision nor its history
// changes here.
Json documentCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  if (command != "archive" && command != "restore" && command != "metadata")
    refuse("22023", "unknown command");
  requireCapability(backend, context, organization,
                    command == "metadata" ? "resources.manage" : "resources.archive");
  const std::string resource = requiredTextParam(params, "resource_id_input");
  const std::optional<Json> resourceRecord = resourceRow(backend, organization, resource);
  if (!resourceRecord) refuse("42501", "resource not reachable");
  // An archived resource freezes its documents as well: it has to be restored before any of them
  // can be renamed, archived or restored.
  if (!(*resourceRecord)["record"]["archivedAt"].isNull()) refuse("22023", "the resource is archived");
  const std::string id = requiredTextParam(params, "document_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // As with resource commands, a repeat must be caught before the revision check, since the first
  // run has raised the revision. The log keeps no reply, so the document is read afresh.
  if (keptCommand(backend, kResourceDocumentCommands, organization, requestId, command, "command")) {
    const std::optional<Json> row = documentRow(backend, resource, id);
    if (!row) refuse("42501", "document not reachable");
    return documentJson(backend, *row);
  }
  const std::optional<Json> row = documentRow(backend, resource, id);
  if (!row) refuse("42501", "document not reachable");
  const Json current = (*row)["document"];
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer || expected.asInt() != current["revision"].asInt())
    refuse("40001", "document changed");
  const bool archived = !current["archivedAt"].isNull();
  kit::JsonObjectBuilder next(current);
  const std::string now = nowIso();
  if (command == "metadata") {
    if (archived) refuse("22023", "an archived document is not changed");
    const Json& payload = params["payload_input"];
    const Json& title = payload["title"];
    if (!title.isString() || kit::text::isBlank(title.asString()) ||
        kit::text::utf16Length(title.asString()) > 180)
      refuse("22023", "invalid title");
    const std::string kind = textOf(payload, "kind");
    static const char* const kKinds[] = {"documentation", "agreement", "protocol", "photo", "other"};
    if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; }))
      refuse("22023", "invalid kind");
    // Title and kind are set together, so a caller changing one has to send the other as well.
    next.set("title", title).set("kind", kind);
  } else if (command == "archive") {
    if (archived) refuse("22023", "already archived");
    next.set("archivedAt", now);
  } else {
    if (!archived) refuse("22023", "not archived");
    next.set("archivedAt", nullptr);
  }
  const Json updated = next.set("revision", current["revision"].asInt() + 1).set("updatedAt", now).build();
  updateRows(
      backend, kResourceDocuments, [&](const Json& r) { return sameText(r, "id", id); },
      [&](Json r) { return withColumn(std::move(r), "document", updated); });
  appendRow(
      backend, kResourceDocumentCommands,
      Json{{"id", requestId}, {"organization_id", organization}, {"command", command}, {"document_id", id}});
  // The lookup can be dereferenced at once: the same document was found above, and the update
  // changed only its "document" column, not the columns searched here.
  return documentJson(backend, *documentRow(backend, resource, id));
}

// The stored type of a file by its first bytes; empty for anything else.
std::string sniffedType(const std::string& bytes) {
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. The type is taken from the content, and a file name ending in ".pdf" has no influence
  // on it.
  if (bytes.rfind("%PDF-", 0) == 0) return "application/pdf";
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "image/png";
  if (bytes.rfind("\xff\xd8\xff", 0) == 0) return "image/jpeg";
  // WebP is a RIFF container: bytes 0 to 3 say "RIFF", bytes 4 to 7 hold a length, and bytes 8 to
  // 11 say "WEBP". The size test comes first, so the comparison at position 8 stays within the
  // data.
  if (bytes.size() > 12 && bytes.rfind("RIFF", 0) == 0 && bytes.compare(8, 4, "WEBP") == 0)
    return "image/webp";
  return {};
}

// The name a file is kept under: letters, digits, ".", "_" and "-" only, starting with a letter or digit.
std::string safeNameOf(const std::string& name, const std::string& type) {
  std::string out;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Letters and digits are kept anywhere, the three signs only after a first kept character.
    // Other bytes turn into "-", and a run of them gives a single one. The loop works on bytes, so
    // "Zdjęcie 1.png" becomes "Zdj-cie-1.png": the two bytes of "ę" give one dash.
    if (plain || ((c == '.' || c == '_' || c == '-') && !out.empty()))
      out += c;
    else if (!out.empty() && out.back() != '-')
      out += '-';
    if (out.size() == 150) break;
  }
  // A name without a dot gets the extension that fits the sniffed type. An empty name becomes
  // "plik" with that extension, so a PDF sent without a usable name is kept as "plik.pdf". The
  // extension comes after the cut at 150 and may go beyond it.
  if (out.empty() || out.find('.') == std::string::npos) {
    const char* extension = type == "application/pdf" ? ".pdf"
                            : type == "image/png"     ? ".png"
                            : type == "image/jpeg"    ? ".jpg"
                                                      : ".webp";
    out = (out.empty() ? std::string("plik") : out) + extension;
  }
  return out;
}

kit::http::Response uploadDocument(FakeBackend& backend, const CallContext& context,
                                   const kit::http::Request& request) {
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  const std::string resource = requiredHeaderId(request, "x-resource-id");
  requireCapability(backend, context, organization, "resources.manage");
  const std::optional<Json> resourceRecord = resourceRow(backend, organization, resource);
  if (!resourceRecord) refuse("42501", "resource not reachable");
  if (!(*resourceRecord)["record"]["archivedAt"].isNull()) refuse("22023", "the resource is archived");
  const std::string requestId = request.headers.get("x-request-id").value_or("");
  if (requestId.empty()) refuse("22023", "no request id");
  const std::optional<std::string> documentId = request.headers.get("x-document-id");
  // A repeated upload stops here, before the file is looked at. Nothing is stored again, the
  // budget is not charged twice, and the answer is the document in its present state.
  if (std::optional<Json> replay =
          keptCommand(backend, kResourceDocumentCommands, organization, requestId, "upload", "command")) {
    const std::optional<Json> row = documentRow(backend, resource, textOf(*replay, "document_id"));
    if (!row) refuse("42501", "document not reachable");
    return FakeBackend::jsonResponse(200, Json{{"document", documentJson(backend, *row)}});
  }
  const std::string kind = request.headers.get("x-document-kind").value_or("");
  static const char* const kKinds[] = {"documentation", "agreement", "protocol", "photo", "other"};
  if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; }))
    refuse("22023", "invalid kind");
  const std::string& bytes = request.body;
  const std::string type = sniffedType(bytes);
  // PDFs may have up to 8 MiB (8388608 bytes), images up to 2 MiB (2097152 bytes). An unknown type
  // falls under the smaller limit, which does not matter because the next test refuses it anyway.
  const std::size_t limit = type == "application/pdf" ? 8388608 : 2097152;
  if (bytes.empty() || type.empty() || bytes.size() > limit)
    return documentFileRefusal(400, kResourceDocPrefix, "invalid_file");
  // The budget is tested before any row is written, so a refused upload leaves neither a new
  // document nor a raised revision behind.
  const Json budget = documentFileBudget(backend, organization);
  if (budget.isNull() || textOf(budget, "status") == "unconfigured")
    return documentFileRefusal(409, kResourceDocPrefix, "quota_unconfigured");
  // Filling the budget exactly is allowed. With a limit of 100 and 90 bytes in use, a file of 10
  // passes and one of 11 is refused.
  if (budget["retainedBytes"].asInt() + static_cast<std::int64_t>(bytes.size()) >
      budget["limitBytes"].asInt())
    return documentFileRefusal(409, kResourceDocPrefix, "quota_exceeded");
  // The header is compared as text with the written number, so "3" matches revision 3 but "03"
  // does not. A missing header becomes an empty text and matches nothing.
  const std::string expectedText = request.headers.get("x-expected-revision").value_or("");
  const std::string fileName = decodedDocumentFileName(request.headers.get("x-file-name").value_or(""));
  const std::string now = nowIso();
  std::string id;
  std::int64_t nextVersion = 1;
  // The x-document-id header decides between the two cases: with it the file becomes a further
  // version of that document, without it a new document is created.
  if (documentId) {
    id = requiredHeaderId(request, "x-document-id");
    const std::optional<Json> row = documentRow(backend, resource, id);
    if (!row) refuse("42501", "document not reachable");
    const Json current = (*row)["document"];
    if (!current["archivedAt"].isNull()) refuse("22023", "an archived document takes no version");
    if (expectedText != std::to_string(current["revision"].asInt())) refuse("40001", "document changed");
    const std::vector<Json> versions = versionRowsOf(backend, id);
    // The numbers go on from the newest version, which versionRowsOf puts in front. A document
    // whose newest version is 2 gets version 3.
    nextVersion = versions.empty() ? 1 : versions.front()["version"].asInt() + 1;
    // A further version raises the document's revision but leaves its title and kind as they are;
    // the sent kind is used only for a new document.
    const Json updated = kit::JsonObjectBuilder(current)
                             .set("revision", current["revision"].asInt() + 1)
                             .set("updatedAt", now)
                             .build();
    updateRows(
        backend, kResourceDocuments, [&](const Json& r) { return sameText(r, "id", id); },
        [&](Json r) { return withColumn(std::move(r), "document", updated); });
  } else {
    if (expectedText != "0") refuse("40001", "a new document starts at revision 0");
    id = kit::uuidV4();
    // The title starts as the file name, cut to 180 UTF-16 units, the same limit that the metadata
    // command sets for a title.
    std::string title = fileName.empty() ? "Plik" : kit::text::truncateUtf16(fileName, 180);
    appendRow(backend, kResourceDocuments,
              Json{{"id", id},
                   {"resource_id", resource},
                   {"document", Json{{"documentId", id},
                                     {"organizationId", organization},
                                     {"resourceId", resource},
                                     {"title", title},
                                     {"revision", 1},
                                     {"kind", kind},
                                     {"createdAt", now},
                                     {"updatedAt", now},
                                     {"archivedAt", nullptr}}}});
  }
  // The path is made of organization, resource, document and version number. Since the number
  // rises with each upload, a new version gets a path of its own and does not replace the earlier
  // file.
  const DocumentFileVersion file =
      storeDocumentFile(backend, kResourceBucket,
                        organization + "/" + resource + "/" + id + "/" + std::to_string(nextVersion), bytes);
  // The stored file's id serves as the row's id and as file_version_id. It is the same id clients
  // see as versionId and send back to download.
  appendRow(backend, kResourceDocumentVersions,
            Json{{"id", file.id},
                 {"document_id", id},
                 {"version", nextVersion},
                 {"file_version_id", file.id},
                 {"safe_file_name", safeNameOf(fileName, type)},
                 {"mime_type", type}});
  // Charged once the file is stored and after every refusal above, so a rejected upload costs no
  // space.
  chargeDocumentFileBudget(backend, organization, bytes.size());
  appendRow(
      backend, kResourceDocumentCommands,
      Json{{"id", requestId}, {"organization_id", organization}, {"command", "upload"}, {"document_id", id}});
  return FakeBackend::jsonResponse(
      200, Json{{"document", documentJson(backend, *documentRow(backend, resource, id))}});
}

kit::http::Response downloadDocument(FakeBackend& backend, const CallContext& context,
                                     const kit::http::Request& request) {
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  const std::string resource = requiredHeaderId(request, "x-resource-id");
  requireCapability(backend, context, organization, "resources.view");
  if (!resourceRow(backend, organization, resource)) refuse("42501", "resource not reachable");
  const Json body = kit::json::parseStrict(request.body, "download body");
  // The body names only a version. The resource comes from the headers, so the two still have to
  // be matched before the file is handed out.
  const std::string versionId = textOf(body, "versionId");
  bool ofResource = false;
  for (const Json& version : selectRows(backend, kResourceDocumentVersions, [&](const Json& r) {
         return sameText(r, "file_version_id", versionId);
       }))
    ofResource = ofResource || documentRow(backend, resource, textOf(version, "document_id")).has_value();
  if (!ofResource) return documentFileRefusal(404, kResourceDocPrefix, "invalid_input");
  return documentFileDownload(backend, kResourceDocPrefix, versionId);
}

// --- Demo rows ------------------------------------------------------------------------------------------

struct DemoResource {
  // The entries carry no id. Their position in the seed list, counted from 1, gives it through
  // demoResourceId.
  const char* name;
  const char* kind;
  const char* tenure;
  const char* status;
  const char* inventory;
  int place;  // 0: none, else the n-th demo place
  // The keys should come from the list in attributeKeysOf for the same kind. With any other key
  // the demo resource would load, but an edit that sends its attributes back would be refused.
  Json attributes;
  // Besides setting archivedAt, this gives the resource revision 2 and a second history row, as if
  // it had been created and then archived by a command.
  bool archived;
};

// Builds a complete ordinary record with each field that later commands read, among them the
// revision and the serviceSpecialization flag. The archive time is the same as that of the second
// history row in seedResources.
Json demoRecord(int n, const DemoResource& r, const std::string& updated) {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("id", demoResourceId(n))
      .set("organizationId", demo::kOrganizationId)
      .set("name", r.name)
      .set("status", r.status)
      .set("kind", r.kind)
      .set("tenure", r.tenure)
      .set("revision", 1)
      .set("archivedAt", r.archived ? Json("2026-10-30T12:00:00.000000Z") : Json(nullptr))
      .set("updatedAt", updated)
      .set("serviceSpecialization", false)
      .set("legacyOrigin", false)
      .set("manufacturer", nullptr)
      .set("model", nullptr)
      .set("serialNumber", nullptr)
      .set("inventoryNumber", r.inventory)
      .set("notes", nullptr)
      .set("placeId", r.place > 0 ? Json(demoUuid("e5f7a9b1-3c5e", r.place)) : Json(nullptr))
      .set("attributes", r.attributes)
      .set("addressComponents", nullptr)
      .build();
}

void seedResources(FakeBackend& backend) {
  const std::string stamp = "2026-11-02T08:00:00.000000Z";
  // The order of this list matters. The excavator is number 1, the van 3 and the warehouse 5, and
  // the links, readings, documents and the second place below refer to them by these numbers.
  // Insert new entries at the end.
  const std::vector<DemoResource> resources = {
      {"Koparka gąsienicowa Volvo EC140", "equipment", "owned", "active", "ZAS-001", 1,
       Json{{"equipmentType", "Maszyna budowlana"}, {"inspectionOn", "2027-03-15"}}, false},
      {"Agregat prądotwórczy 20 kVA", "equipment", "leased", "inactive", "ZAS-002", 1,
       Json{{"equipmentType", "Zasilanie"}, {"inspectionOn", nullptr}}, false},
      {"Ford Transit Custom", "vehicle", "owned", "active", "ZAS-003", 0,
       Json{{"vin", "WF0XXXTTGXKY12345"},
            {"registration", "WX 4821K"},
            {"inspectionOn", "2027-05-20"},
            {"insuranceUntil", "2027-01-31"},
            {"fuel", "Diesel"}},
       false},
      {"Toyota Corolla (poprzednia flota)", "vehicle", "rented", "retired", "ZAS-004", 0,
       Json{{"vin", nullptr}, {"registration", "WX 1102A"}}, true},
      {"Hala magazynowa Pruszków", "property", "owned", "active", "ZAS-005", 0,
       Json{{"address", "Przemysłowa 12, 05-800 Pruszków, PL"},
            {"propertyType", "Hala"},
            {"area", "850"},
            {"areaUnit", "m2"},
            {"parcel", "142/7"}},
       false},
  };
  std::vector<Json> rows;
  std::vector<Json> revisions;
  int n = 0;
  for (const DemoResource& r : resources) {
    ++n;
    Json record = demoRecord(n, r, stamp);
    if (std::string(r.kind) == "property")
      record = kit::JsonObjectBuilder(record)
                   .set("addressComponents", Json{{"street", "Przemysłowa"},
                                                  {"building", "12"},
                                                  {"postalCode", "05-800"},
                                                  {"city", "Pruszków"},
                                                  {"country", "PL"}})
                   .build();
    // demoRecord sets revision 1. The archived entry gets 2, so the record agrees with its newest
    // history row and the first command on it, a restore, expects 2.
    if (r.archived) record = kit::JsonObjectBuilder(record).set("revision", 2).build();
    rows.push_back(
        Json{{"id", demoResourceId(n)}, {"organization_id", demo::kOrganizationId}, {"record", record}});
    revisions.push_back(Json{{"id", demoResourceId(n) + ":1"},
                             {"resource_id", demoResourceId(n)},
                             {"revision", 1},
                             {"created_at", "2026-09-01T08:00:00.000000Z"}});
    if (r.archived)
      revisions.push_back(Json{{"id", demoResourceId(n) + ":2"},
                               {"resource_id", demoResourceId(n)},
                               {"revision", 2},
                               {"created_at", "2026-10-30T12:00:00.000000Z"}});
  }
  // The first demo device is also a resource: service-specialized, with an open service operation.
  if (backend.hasTable("devices") && !backend.rows("devices").empty()) {
    const Json& device = backend.rows("devices").elements().front();
    // The resource takes over the device's own id, so the same id leads to the device and to its
    // resource.
    const std::string id = textOf(device, "id");
    Json record = kit::JsonObjectBuilder()
                      .set("schemaVersion", 1)
                      .set("id", id)
                      .set("organizationId", demo::kOrganizationId)
                      .set("name", textOf(device, "manufacturer") + " " + textOf(device, "model"))
                      .set("status", device["status"])
                      .set("kind", "equipment")
                      .set("tenure", "unknown")
                      .set("revision", 1)
                      .set("archivedAt", nullptr)
                      .set("updatedAt", stamp)
                      .set("serviceSpecialization", true)
                      .set("legacyOrigin", true)
                      .set("manufacturer", device["manufacturer"])
                      .set("model", device["model"])
                      .set("serialNumber", device["serial_number"])
                      .set("inventoryNumber", device["inventory_number"])
                      .set("notes", nullptr)
                      .set("placeId", nullptr)
                      .set("attributes", Json{{"equipmentType", "Kocioł gazowy"}})
                      .set("addressComponents", nullptr)
                      .build();
    // The extra column makes an attempt to archive this resource end in the P5240 refusal, so that
    // case can be tried with the demo data.
    rows.push_back(Json{{"id", id},
                        {"organization_id", demo::kOrganizationId},
                        {"record", record},
                        {"open_service_operations", "yes"}});
    revisions.push_back(Json{{"id", id + ":1"},
                             {"resource_id", id},
                             {"revision", 1},
                             {"created_at", "2026-09-01T08:00:00.000000Z"}});
  }
  backend.setTable(kResources, Json::array(std::move(rows)));
  backend.setTable(kResourceRevisions, Json::array(std::move(revisions)));
  // The place ids use the same prefix and numbers as placeId in demoRecord. Place 1 holds the
  // excavator and the generator; place 2 lies in the warehouse, resource 5.
  backend.setTable(kResourcePlaces, Json::array({Json{{"id", demoUuid("e5f7a9b1-3c5e", 1)},
                                                      {"organization_id", demo::kOrganizationId},
                                                      {"name", "Magazyn główny"},
                                                      {"property_id", nullptr}},
                                                 Json{{"id", demoUuid("e5f7a9b1-3c5e", 2)},
                                                      {"organization_id", demo::kOrganizationId},
                                                      {"name", "Pruszków — pom. 0.14"},
                                                      {"property_id", demoResourceId(5)}}}));
  // The van's odometer: one reading corrected by another, then a later one.
  backend.setTable(kResourceReadings, Json::array({Json{{"id", demoUuid("e5f7a9b1-3c5f", 1)},
                                                        {"resource_id", demoResourceId(3)},
                                                        {"value", "48210"},
                                                        {"unit", "km"},
                                                        {"recorded_on", "2026-10-01"},
                                                        {"supersedes_id", nullptr},
                                                        {"reason", nullptr}},
                                                   Json{{"id", demoUuid("e5f7a9b1-3c5f", 2)},
                                                        {"resource_id", demoResourceId(3)},
                                                        {"value", "48120"},
                                                        {"unit", "km"},
                                                        {"recorded_on", "2026-10-01"},
                                                        {"supersedes_id", demoUuid("e5f7a9b1-3c5f", 1)},
                                                        {"reason", "Literówka w odczycie"}},
                                                   Json{{"id", demoUuid("e5f7a9b1-3c5f", 3)},
                                                        {"resource_id", demoResourceId(3)},
                                                        {"value", "51377"},
                                                        {"unit", "km"},
                                                        {"recorded_on", "2026-11-02"},
                                                        {"supersedes_id", nullptr},
                                                        {"reason", nullptr}}}));
  // Links: the excavator on the first demo project, the van with the demo employee.
  std::vector<Json> links;
  // Like the device, projects and workers come from other tables that have to be filled earlier.
  // Without them the link is simply not created.
  if (backend.hasTable("projects")) {
    std::vector<Json> projects = selectRows(backend, "projects", [](const Json& r) {
      return sameText(r, "organization_id", demo::kOrganizationId);
    });
    if (!projects.empty())
      links.push_back(Json{{"id", demoUuid("e5f7a9b1-3c60", 1)},
                           {"organization_id", demo::kOrganizationId},
                           {"resource_id", demoResourceId(1)},
                           {"namespace", "projects"},
                           {"target_id", projects.front()["id"]}});
  }
  if (backend.hasTable("organization_workers")) {
    // Only a worker who is not archived is chosen, the first one in table order.
    std::vector<Json> workers = selectRows(backend, "organization_workers", [](const Json& r) {
      return sameText(r, "organization_id", demo::kOrganizationId) && r["archived_at"].isNull();
    });
    if (!workers.empty())
      links.push_back(Json{{"id", demoUuid("e5f7a9b1-3c60", 2)},
                           {"organization_id", demo::kOrganizationId},
                           {"resource_id", demoResourceId(3)},
                           {"namespace", "workers"},
                           {"target_id", workers.front()["id"]}});
  }
  backend.setTable(kResourceLinks, Json::array(std::move(links)));
  backend.setTable(kResourceCommands, Json::array({}));
  // Documents of the van: a verified PDF with two versions and a photo, and an archived agreement.
  std::vector<Json> documents;
  std::vector<Json> versions;
  // Adds one van document with its files in order. It collects the rows in the two vectors, which
  // are written to the tables after the last call.
  const auto addDocument = [&](int n, const char* title, const char* kind, bool archived,
                               std::vector<std::pair<std::string, std::string>> files) {
    const std::string id = demoUuid("e5f7a9b1-3c61", n);
    documents.push_back(
        Json{{"id", id},
             {"resource_id", demoResourceId(3)},
             {"document", Json{{"documentId", id},
                               {"organizationId", demo::kOrganizationId},
                               {"resourceId", demoResourceId(3)},
                               {"title", title},
                               {"revision", static_cast<std::int64_t>(files.size()) + (archived ? 1 : 0)},
                               {"kind", kind},
                               {"createdAt", stamp},
                               {"updatedAt", stamp},
                               {"archivedAt", archived ? Json(stamp) : Json(nullptr)}}}});
    std::int64_t version = 0;
    for (const auto& [name, bytes] : files) {
      ++version;
      const DocumentFileVersion file =
          storeDocumentFile(backend, kResourceBucket,
                            std::string(demo::kOrganizationId) + "/" + demoResourceId(3) + "/" + id + "/" +
                                std::to_string(version),
                            bytes);
      // The names are stored as written, without safeNameOf, so they should already have its form.
      // The type is sniffed from the bytes, which is why even these tiny files need a proper
      // signature at the start.
      versions.push_back(Json{{"id", file.id},
                              {"document_id", id},
                              {"version", version},
                              {"file_version_id", file.id},
                              {"safe_file_name", name},
                              {"mime_type", sniffedType(bytes)}});
    }
  };
  addDocument(1, "Dowód rejestracyjny", "documentation", false,
              {{"dowod-rejestracyjny.pdf", "%PDF-1.7\n% demo 1\n"},
               {"dowod-rejestracyjny-2026.pdf", "%PDF-1.7\n% demo 2\n"}});
  // The signature's eight bytes are enough for sniffedType to report a PNG; what follows is not
  // image data.
  addDocument(2, "Zdjęcie po przeglądzie", "photo", false,
              {{"przeglad.png", std::string("\x89PNG\r\n\x1a\n", 8) + "demo"}});
  addDocument(3, "Umowa najmu 2025", "agreement", true, {{"umowa-najmu-2025.pdf", "%PDF-1.7\n% demo 3\n"}});
  backend.setTable(kResourceDocuments, Json::array(std::move(documents)));
  backend.setTable(kResourceDocumentVersions, Json::array(std::move(versions)));
  backend.setTable(kResourceDocumentCommands, Json::array({}));
}

void installResources(FakeBackend& backend) {
  // The function handler below outlives this call, so it captures a pointer to the backend by
  // value. The backend has to stay alive as long as its handlers can be called.
  FakeBackend* b = &backend;
  onAreaRpc(backend, "list_my_resources", listResources);
  onAreaRpc(backend, "get_my_resource", getResource);
  onAreaRpc(backend, "list_my_resource_places", listPlaces);
  onAreaRpc(backend, "list_my_referenced_resources", referencedResources);
  onAreaRpc(backend, "get_my_resource_links", resourceLinks);
  onAreaRpc(backend, "search_my_resource_references", searchReferences);
  onAreaRpc(backend, "get_my_resource_history", resourceHistory);
  onAreaRpc(backend, "list_my_resource_documents", listDocuments);
  onAreaRpc(backend, "get_my_resource_document", getDocument);
  onAreaRpc(backend, "apply_my_resource_command", applyResourceCommand);
  onAreaRpc(backend, "create_my_resource_place", createPlace);
  onAreaRpc(backend, "apply_my_resource_document_command", documentCommand);
  // One function serves uploads and downloads, told apart by the x-document-operation header. Both
  // run inside withFunctionRights, so their refusals take the same way out, as does the one for a
  // missing or unknown operation.
  backend.onFunction(kResourceBucket, [b](const kit::http::Request& request, const CallContext& context) {
    return withFunctionRights(kResourceDocPrefix, [&] {
      const std::string operation = request.headers.get("x-document-operation").value_or("");
      if (operation == "upload") return uploadDocument(*b, context, request);
      if (operation == "download") return downloadDocument(*b, context, request);
      refuse("22023", "unknown operation");
    });
  });
}

}  // namespace

// Hands over the two functions without running them. Seeding fills the tables that the installed
// handlers read, and it looks at devices, projects and workers, so it belongs after the areas that
// provide those.
LocalArea resourcesArea() {
  return {.name = "resources", .seed = seedResources, .install = installResources};
}

}  // namespace talvaris::localbackend
