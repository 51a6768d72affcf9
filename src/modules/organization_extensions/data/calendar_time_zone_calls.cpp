// The calendar time zone's calls.
#include "src/modules/organization_extensions/data/calendar_time_zone_calls.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "src/core/backend_client_provider.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::organization_extensions {

// Reads and saves the calendar time zone through two remote procedures and turns their outcomes
// into a typed record or a text key. The provider starts the read, and the read hands the raw
// reply to the strict parser here, so a malformed reply surfaces as the provider's error. The save
// sends back the revision that a read returned and reports failure as a value instead of throwing.
CalendarTimeZoneRecord readCalendarTimeZoneReply(const kit::Json& reply) {
  if (!reply.isObject()) throw kit::FormatError("get_my_calendar_time_zone_v1: expected an object");
  const kit::Json* zone = reply.find("timeZone");
  // An absent key is refused while an explicit null is accepted, so an unset zone has to arrive as
  // null.
  if (zone == nullptr || !(zone->isNull() || zone->isString()))
    throw kit::FormatError("get_my_calendar_time_zone_v1: timeZone must be a text or null");
  CalendarTimeZoneRecord record{
      .revision = kit::json::requiredInt(
          reply, "revision",
          kit::json::refuseWith("get_my_calendar_time_zone_v1: revision must be a whole number"))};
  if (zone->isString()) record.timeZone = std::string(zone->asString());
  return record;
}

kit::Future<CalendarTimeZoneRecord> readCalendarTimeZone(std::shared_ptr<kit::backend::Client> client,
                                                         OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  kit::Json body = params.build();
  const kit::Json reply = co_await client->rpc("get_my_calendar_time_zone_v1", std::move(body));
  co_return readCalendarTimeZoneReply(reply);
}

kit::Future<std::optional<std::string>> saveCalendarTimeZone(std::shared_ptr<kit::backend::Client> client,
                                                             OrganizationId organizationId, std::string zone,
                                                             std::int64_t expectedRevision) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("time_zone_input", std::move(zone));
  params.set("expected_revision_input", expectedRevision);
  kit::Json body = params.build();
  std::optional<std::string> error;
  try {
    (void)co_await client->rpc("set_my_calendar_time_zone_v1", std::move(body));
  } catch (const kit::backend::BackendError& failure) {
    // A revision conflict, for example, carries another code and so ends as zoneError, not as a
    // complaint about the name.
    error = failure.code() == "22023" ? "zoneInvalid" : "zoneError";
  } catch (...) {
    // Exceptions that are not a BackendError also end as a key, so a caller can await the result
    // without a try.
    error = "zoneError";
  }
  co_return error;
}

const kit::FutureProvider<CalendarTimeZoneRecord>::Family<ScopeRecord, ScopeRecordHash>
    calendarTimeZoneProvider =
        kit::FutureProvider<CalendarTimeZoneRecord>::family<ScopeRecord, ScopeRecordHash>(
            [](kit::Ref& ref, const ScopeRecord& scope) {
              // scopeOrganization is evaluated before the call, so a scope without an organization
              // ends as an error and sends no request.
              return readCalendarTimeZone(ref.read(backendClientProvider), scopeOrganization(scope));
            })
            .named("calendarTimeZoneProvider")
            .autoDispose();

}  // namespace talvaris::organization_extensions
