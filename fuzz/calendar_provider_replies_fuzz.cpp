// The calendar's provider clients from any input (reply statuses, then replies between NUL bytes): Google's
// connection status, its start (an address it accepts is Google's authorisation page), a disconnection and
// a date's export, and the manual providers' actions each settle with a value or a failure they document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/data/manual_provider_client.h"

namespace calendar = talvaris::calendar;
using talvaris::fuzz::require;
using talvaris::fuzz::requireStoreOutcome;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 7);
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  using Google = calendar::GoogleCalendarFailure;
  using Manual = calendar::ManualProviderFailure;
  calendar::SupabaseGoogleCalendarConnection google(backend.client());
  requireStoreOutcome<Google>(backend, google.status(organization));
  const auto started = requireStoreOutcome<Google>(backend, google.start(organization, "pl"));
  if (started.hasValue()) {
    require(calendar::isGoogleAuthorizationAddress(
                started.value(), calendar::SupabaseGoogleCalendarConnection::kDefaultAuthorizationHost),
            "a start opens only Google's authorisation page");
  }
  requireStoreOutcome<Google>(backend, google.disconnect(organization));
  requireStoreOutcome<Google>(backend,
                              google.exportDate(organization, "2026-12-18", "pl", "e-1", "calendar"));
  calendar::SupabaseManualProviderClient manual(backend.client());
  requireStoreOutcome<Manual>(backend,
                              manual.call(organization, calendar::ManualProviderKind::outlook, "status", {}));
  requireStoreOutcome<Manual>(
      backend, manual.call(organization, calendar::ManualProviderKind::autenti, "sync",
                           {{"from", kit::Json("2026-12-01")}, {"to", kit::Json("2026-12-31")}}));
  return 0;
}
