// Helpers for the local backend's areas: who the caller is in an organization, the backend's refusals,
// and row edits that keep a table's primary key.
//
//   backend.onRpc("archive_device_for_organization", [&backend](const kit::Json& params, const CallContext&
//   c) {
//     const std::string organization = requiredTextParam(params, "organization_id_input");
//     requireMember(backend, c, organization);                       // 42501 for others, PGRST301 anonymous
//     updateRows(backend, "devices", [&](const kit::Json& row) { return row["id"] ==
//     params["device_id_input"]; },
//                [](kit::Json row) { return withColumn(std::move(row), "archived_at", nowIso()); });
//     return kit::Json(nullptr);                                      // 204
//   });
#pragma once

#include "kit/time/date.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace kit::backend {
class BackendError;
}  // namespace kit::backend

namespace talvaris::localbackend {

// The active membership of a person in an organization: role "owner", "member" or "customer" (empty when
// there is none) and, for a customer, the customer.
struct MembershipOf {
  std::string role;
  std::string customerId;
  bool staff() const { return role == "owner" || role == "member"; }
};
MembershipOf membershipOf(const kit::backend::testing::FakeBackend& backend, const std::string& profileId,
                          const std::string& organizationId);
bool isPlatformOwner(const kit::backend::testing::FakeBackend& backend, const std::string& profileId);
// The capability keys granted to a member of an organization (owners hold all without rows).
std::vector<std::string> memberCapabilityKeys(const kit::backend::testing::FakeBackend& backend,
                                              const std::string& profileId,
                                              const std::string& organizationId);

// The storage buckets of the areas, whose first folder is the organization: the logos
// ("<organization>/<asset>-<version>", the organization settings) and the customer cases' documents
// ("<organization>/<case>/<document>").
inline constexpr const char* kOrganizationLogoBucket = "organization-logos";
inline constexpr const char* kCaseDocumentBucket = "customer-case-documents";
// The personal tool wallets: per person their assets ("credits" and units of a tool, each with `available`
// and `reserved`) and the ledger of every move.
inline constexpr const char* kToolWalletTable = "personal_tool_wallets";
// The tools area's durable results: the personal history its quota counts.
inline constexpr const char* kToolResultsTable = "tool_results";

// The signed-in caller's id; an anonymous call is refused as an unauthenticated one (401 PGRST301).
std::string requireCaller(const kit::backend::testing::CallContext& context);
// The caller's membership, refused with 42501 unless it is one of `roles` (default: owner or member).
MembershipOf requireMember(const kit::backend::testing::FakeBackend& backend,
                           const kit::backend::testing::CallContext& context,
                           const std::string& organizationId,
                           std::initializer_list<const char*> roles = {"owner", "member"});
// Refused with 42501 unless the signed-in caller is a platform owner (PGRST301 anonymous).
void requirePlatformOwner(const kit::backend::testing::FakeBackend& backend,
                          const kit::backend::testing::CallContext& context);
// The capability a member needs to write a table's rows, over REST or through its calls, as the
// application's rules name it; null for the tables any member writes.
const char* writeCapabilityOf(const std::string& table);
// The caller's membership, refused with 42501 unless they own the organization or are a member granted
// `capability` (owners hold every capability without rows).
MembershipOf requireCapability(const kit::backend::testing::FakeBackend& backend,
                               const kit::backend::testing::CallContext& context,
                               const std::string& organizationId, const std::string& capability);

// Whether the caller is the organization's owner, or a member granted "calendar.view" and every one of
// `rights` (what the calendar shows of a source, and what may be exported from it).
bool mayReadInCalendar(const kit::backend::testing::FakeBackend& backend,
                       const kit::backend::testing::CallContext& context, const std::string& organizationId,
                       std::initializer_list<const char*> rights);

// References a call writes must stay in the organization: a customer of it (22023 otherwise), a location of
// that customer (22023 otherwise).
void requireCustomerOfOrganization(const kit::backend::testing::FakeBackend& backend,
                                   const std::string& organizationId, const std::string& customerId);
void requireLocationOfCustomer(const kit::backend::testing::FakeBackend& backend,
                               const std::string& customerId, const std::string& locationId);
// The record a piece of work points at, within the organization: `kind` "projects" (a project of it),
// "machine_service_work_orders" (a work order of one of its customers) or "costs" when `withCosts` (a cost
// of it). Another organization's record or an unknown id is refused with 22023, and so is any other kind.
void requireWorkTargetOfOrganization(const kit::backend::testing::FakeBackend& backend,
                                     const std::string& organizationId, const std::string& kind,
                                     const std::string& id, bool withCosts = false);
// The party row (of "party_projections") that a call of the organization may refer to: a party the
// organization keeps, the caller's own account party, or, with `staffAccounts`, the account party of one of
// the organization's staff. Unknown parties, other organizations' and strangers' account parties: nullopt.
std::optional<kit::Json> partyReachableFrom(const kit::backend::testing::FakeBackend& backend,
                                            const std::string& organizationId, const std::string& callerId,
                                            const std::string& partyId, bool staffAccounts = false);

// A call's handler over the backend: it reads its parameters, checks the caller and replies. Readers take
// the backend as const.
using AreaRpc = kit::Json (*)(kit::backend::testing::FakeBackend& backend,
                              const kit::backend::testing::CallContext& context, const kit::Json& params);
using AreaReadRpc = kit::Json (*)(const kit::backend::testing::FakeBackend& backend,
                                  const kit::backend::testing::CallContext& context, const kit::Json& params);
// Registers the call `name` to answer with `handler` over `backend`.
void onAreaRpc(kit::backend::testing::FakeBackend& backend, const std::string& name, AreaRpc handler);
void onAreaRpc(kit::backend::testing::FakeBackend& backend, const std::string& name, AreaReadRpc handler);

// The checked caller of an organization's call: who calls, the organization its "organization_id_input"
// names and the caller's membership there.
struct OrganizationCaller {
  std::string profileId;
  std::string organizationId;
  MembershipOf membership;
};
using OrganizationReadRpc =
    std::function<kit::Json(const kit::backend::testing::FakeBackend& backend,
                            const OrganizationCaller& caller, const kit::Json& params)>;
// Registers the call `name` of one organization: it reads "organization_id_input" (22023 when missing),
// refuses a caller without `capability` there as requireCapability does, then answers with `handler`.
void onOrganizationRpc(kit::backend::testing::FakeBackend& backend, const std::string& name,
                       const char* capability, OrganizationReadRpc handler);

// An edge function's answer: its JSON object body handed to `handle`, whose result is a 200 JSON reply; a
// body that is no object is a 400, a refusal answers as the function would (40001 409, 42501 403,
// PGRST301 401, else 400) with {"error", "code"}.
kit::http::Response answerFunction(const kit::http::Request& request,
                                   const std::function<kit::Json(const kit::Json& body)>& handle);
// That refusal's answer alone.
kit::http::Response functionRefusal(const kit::backend::BackendError& e);

// A refusal in the backend's error shape (status from the code as PostgREST maps it).
[[noreturn]] void refuse(const std::string& code, const std::string& message);
// A text parameter, trimmed of ASCII spaces; missing, not text or blank is refused with 22023.
std::string requiredTextParam(const kit::Json& params, const char* name);
// A text parameter that may be missing or null (none then); another kind is refused with 22023.
std::optional<std::string> optionalTextParam(const kit::Json& params, const char* name);
// An integer member within [low, high]; anything else (one no int64 holds too) is refused with 22023
// "<name> out of range".
std::int64_t integerParam(const kit::Json& params, const char* name, std::int64_t low, std::int64_t high);

// A "YYYY-MM-DD" text of a real day (years 1 to 9999), or null, as it is; another value is refused (22023 no
// text, 22007 another form, 22008 no such day).
kit::Json dateParam(const kit::Json& value);
// The row of `table` whose id is `id` and whose `column` is `value`; none when there is none.
std::optional<kit::Json> rowOf(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                               const std::string& id, const char* column, const std::string& value);
// A flag parameter that may be missing or null (false then); another kind is refused with 22023.
bool flagParam(const kit::Json& params, const char* name);

// One page (50) of a customer's records in the card's records format, from `rows` of any order: by id,
// after the cursor, each row's id, title, status and updated_at; "nextId" when more follow.
kit::Json customerRecordsPage(std::vector<kit::Json> rows, std::string_view sourceModule,
                              const std::string& organization, const std::string& customer,
                              const std::optional<std::string>& after);

// A module row of an organization as the module snapshots carry it: its key, its entitlements, whether it is
// configured and the owner's preference.
kit::Json moduleEntitlementJson(const kit::Json& row);

// Changes the rows `match` selects with `change`; returns how many. The table keeps its primary key.
int updateRows(kit::backend::testing::FakeBackend& backend, const std::string& table,
               const std::function<bool(const kit::Json&)>& match,
               const std::function<kit::Json(kit::Json)>& change);
// Appends a row (the table is made, keyed by "id", when missing).
void appendRow(kit::backend::testing::FakeBackend& backend, const std::string& table, kit::Json row);
// The rows `match` selects, in table order.
std::vector<kit::Json> selectRows(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                                  const std::function<bool(const kit::Json&)>& match);
kit::Json withColumn(kit::Json row, const std::string& column, kit::Json value);
// The text of a column, empty when it is missing or no text.
std::string textOf(const kit::Json& row, const char* column);

// The commands a table keeps by request id: the row kept in `table` under `requestId` for this organization
// when the same command (its `commandColumn`) was sent under it before; a request id used for another command
// or organization is refused with 22023.
std::optional<kit::Json> keptCommand(const kit::backend::testing::FakeBackend& backend,
                                     const std::string& table, const std::string& organization,
                                     const std::string& requestId, const std::string& command,
                                     const char* commandColumn = "kind");
// That row's reply.
std::optional<kit::Json> replayedCommand(const kit::backend::testing::FakeBackend& backend,
                                         const std::string& table, const std::string& organization,
                                         const std::string& requestId, const std::string& command,
                                         const char* commandColumn = "kind");
// Keeps a command's reply under its request id ({id, organization_id, <commandColumn>, reply}).
void keepCommandReply(kit::backend::testing::FakeBackend& backend, const std::string& table,
                      const std::string& organization, const std::string& requestId,
                      const std::string& command, const kit::Json& reply, const char* commandColumn = "kind");

// A write command's call: the organization, the command ("create", "update", "archive" or "restore"; 22023
// for another) and its request id; the caller is refused as requireCapability does without `archive` for
// archiving and restoring, without `manage` else.
struct CommandCall {
  std::string organization;
  std::string command;
  bool archiving = false;
  std::string requestId;
};
CommandCall requireCommandCall(const kit::backend::testing::FakeBackend& backend,
                               const kit::backend::testing::CallContext& context, const kit::Json& params,
                               const char* manage, const char* archive);
// The row after "archive" (archived_at `now`; 22023 "already archived" when it is) or "restore" (archived_at
// null; 22023 "not archived" when it is not).
kit::Json archivedOrRestored(kit::Json row, const std::string& command, const std::string& now);

// Where a page of `rows` starts: after the row whose `idColumn` is `after`, or at the first without a
// cursor; a cursor naming no row is refused with 22023 "unknown cursor".
std::size_t pageStartAfter(const std::vector<kit::Json>& rows, const std::optional<std::string>& after,
                           const char* idColumn = "id");
// Orders revision rows newest first (by their integer "revision").
void newestRevisionFirst(std::vector<kit::Json>& rows);

// One DXF group: its code and value, each on a line.
std::string dxfGroup(int code, const std::string& value);
// An R12 file (AC1009, millimetres) of `entities` with the given layers (name, colour).
std::string r12DxfFile(const std::vector<std::pair<std::string, int>>& layers, const std::string& entities);

// A one-page A4 PDF showing `lines` one under the other (the embedded font of pdf_font.h), its
// cross-reference table at the offsets it states: the demo documents and reports the areas hand out.
std::string demoPdfPage(const std::vector<std::string>& lines);
// The signed document of the e-signature demo (calendar.cpp), which finance's demo documents share.
std::string calendarDemoSignedPdf();
// A one-page A4 PDF whose page draws `content` (a PDF content stream; /F1 the font of pdf_font.h).
std::string onePagePdf(const std::string& content);
// A text for a PDF string literal: "(", ")" and "\\" escaped.
std::string pdfEscape(const std::string& text);
// A PDF file of its numbered objects (1 the catalog), with the cross-reference table and trailer.
std::string pdfOfObjects(const std::vector<std::string>& objects, std::string_view version);

// A demo row's id: "<prefix>-4000-8000-<n in twelve digits>".
std::string demoUuid(const char* prefix, int n);

// Now as the backend writes timestamps ("2026-12-17T08:00:00.000000Z"), on the event loop's wall clock.
std::string nowIso();
// Today's local day by the same clock: demo rows dated relative to it stay current.
kit::Date localSeedDay();

}  // namespace talvaris::localbackend
