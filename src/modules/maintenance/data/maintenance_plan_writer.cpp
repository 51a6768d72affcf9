// The maintenance plans' writer over the plan RPCs.
#include "src/modules/maintenance/data/maintenance_plan_writer.h"

#include <cstdio>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::maintenance {

namespace {

// Sends plan changes to the backend as remote procedure calls and reports each outcome as a value.
// Create and update first check the command locally, then build the named parameters; deactivate
// goes straight to its call. All three end in invokePlanRpc, which turns a reply or an exception
// into a success with the plan's id or a failure code. Optional texts pass through this helper, so
// an absent text and one of blanks only both travel as JSON null.
kit::Json optionalText(const std::optional<std::string>& text) {
  std::optional<std::string> t = text ? kit::text::trimmedOrNone(*text) : std::nullopt;
  return t ? kit::Json(*t) : kit::Json();
}

// A local refusal carries the same code as one the backend reports with "22023", so a caller
// cannot tell them apart and needs only one branch.
MaintenancePlanWriteResult invalidCommand() {
  return MaintenancePlanWriteFailure{WriteOutcome::invalid};
}

// The name and parameters are taken by value because the coroutine may outlive the caller's
// variables while it is suspended.
kit::Future<MaintenancePlanWriteResult> invokePlanRpc(std::shared_ptr<kit::backend::Client> client,
                                                      std::string name, kit::Json parameters) {
  // After the try block exactly one of these two is set: reply when the call returned, refused
  // when it threw.
  std::optional<kit::Json> reply;
  std::optional<WriteOutcome> refused;
  try {
    reply.emplace(co_await client->rpc(std::move(name), std::move(parameters)));
  } catch (const kit::backend::BackendError& e) {
    refused = maintenancePlanFailureCode(e.code());
  } catch (...) {
    // Exceptions other than BackendError end here, so a failed call reaches the caller as a result
    // and not as a thrown error.
    refused = WriteOutcome::unavailable;
  }
  if (refused) co_return MaintenancePlanWriteFailure{*refused};
  // The reply must be a JSON string that forms a valid plan id. Anything else becomes unavailable,
  // although the call itself returned, so that code does not prove that nothing was written.
  std::optional<MaintenancePlanId> plan =
      reply->isString() ? MaintenancePlanId::from(reply->asString()) : std::nullopt;
  if (!plan) co_return MaintenancePlanWriteFailure{WriteOutcome::unavailable};
  co_return MaintenancePlanWriteSuccess{std::move(*plan)};
}

}  // namespace

OrganizationMaintenancePlanWriter::~OrganizationMaintenancePlanWriter() = default;

std::string maintenancePlanDateText(const kit::DateTime& dateTime) {
  const kit::CivilTime fields = dateTime.fields();
  // A four-digit year needs ten characters and the terminator, for example "2026-06-01"; the zero
  // padding turns month 6 into "06". The size passed to snprintf cuts a longer text short instead
  // of overrunning the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields.year, fields.month, fields.day);
  return text;
}

WriteOutcome maintenancePlanFailureCode(const std::string& code) {
  if (code == "22023") return WriteOutcome::invalid;
  if (code == "42501" || code == "PGRST301") return WriteOutcome::denied;
  // An unlisted code, an empty one included, lands here, so a new backend code needs its own line
  // above to be told apart.
  return WriteOutcome::unavailable;
}

kit::Future<MaintenancePlanWriteResult> SupabaseOrganizationMaintenancePlanWriter::create(
    CreateMaintenancePlanCommand command) const {
  const std::string title = std::string(kit::text::trim(command.title));
  // The title is tested after trimming, so "   " is refused like "". An interval of 0 or -5 is
  // refused and 1 passes. This is no coroutine, so the check runs during the call and a refusal
  // comes back as a finished future.
  if (title.empty() || command.intervalDays <= 0)
    return kit::Future<MaintenancePlanWriteResult>::ready(invalidCommand());
  kit::Json parameters{{"organization_id_input", command.organizationId.value()},
                       {"device_id_input", command.deviceId.value()},
                       {"title_input", title},
                       {"description_input", optionalText(command.description)},
                       {"instructions_input", optionalText(command.instructions)},
                       {"interval_days_input", command.intervalDays},
                       {"next_due_date_input", maintenancePlanDateText(command.nextDueDate)}};
  return invokePlanRpc(client_, "create_maintenance_plan_for_organization", std::move(parameters));
}

kit::Future<MaintenancePlanWriteResult> SupabaseOrganizationMaintenancePlanWriter::update(
    UpdateMaintenancePlanCommand command) const {
  const std::string title = std::string(kit::text::trim(command.title));
  if (title.empty() || command.intervalDays <= 0)
    return kit::Future<MaintenancePlanWriteResult>::ready(invalidCommand());
  // No device id is sent, unlike in create. An absent description or instructions text is sent as
  // an explicit null, not left out, so a caller who wants to keep the old text should pass it
  // again.
  kit::Json parameters{{"organization_id_input", command.organizationId.value()},
                       {"plan_id_input", command.planId.value()},
                       {"title_input", title},
                       {"description_input", optionalText(command.description)},
                       {"instructions_input", optionalText(command.instructions)},
                       {"interval_days_input", command.intervalDays},
                       {"next_due_date_input", maintenancePlanDateText(command.nextDueDate)}};
  return invokePlanRpc(client_, "update_maintenance_plan_for_organization", std::move(parameters));
}

kit::Future<MaintenancePlanWriteResult> SupabaseOrganizationMaintenancePlanWriter::deactivate(
    DeactivateMaintenancePlanCommand command) const {
  // There is nothing to trim or range-check here, since the command holds only two typed ids.
  kit::Json parameters{{"organization_id_input", command.organizationId.value()},
                       {"plan_id_input", command.planId.value()}};
  return invokePlanRpc(client_, "deactivate_maintenance_plan_for_organization", std::move(parameters));
}

const kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanWriter>>
    organizationMaintenancePlanWriterProvider =
        kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanWriter>>([](kit::Ref& ref) {
          // The conversion to the port's pointer type gives the lambda the provider's declared
          // value type, so users depend on the interface and not on this adapter.
          return std::shared_ptr<const OrganizationMaintenancePlanWriter>(
              std::make_shared<const SupabaseOrganizationMaintenancePlanWriter>(
                  ref.watch(backendClientProvider)));
        }).named("organizationMaintenancePlanWriterProvider");

}  // namespace talvaris::maintenance
