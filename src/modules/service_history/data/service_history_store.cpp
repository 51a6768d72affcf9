// The service history's read store and entry writer.
#include "src/modules/service_history/data/service_history_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/service_history/data/service_history_repository.h"
#include "src/modules/service_history/texts/service_history_strings.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::service_history {

namespace {

// Reads the history of a device, writes new entries through a backend RPC, and proposes a device
// status to go with an entry. A read passes through the device store before the history
// repository. A write goes from command to trimmed parameters to the RPC, and whatever comes back
// is reduced to an entry id or to one of three failure codes, each paired with a fixed message.
// The providers below wire the concrete classes to their dependencies.
const char* const kInvalidMessage = polishText(serviceHistoryTextTable(), "createInvalid");
const char* const kDeniedMessage = polishText(serviceHistoryTextTable(), "createDenied");
const char* const kUnavailableMessage = polishText(serviceHistoryTextTable(), "createUnavailable");

std::string trimmed(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// Any code other than invalid or denied is turned into unavailable, so the code and the message in
// a failure always match.
CreateServiceHistoryEntryFailure failureOf(WriteOutcome code) {
  if (code == WriteOutcome::invalid) return {code, kInvalidMessage};
  if (code == WriteOutcome::denied) return {code, kDeniedMessage};
  return {WriteOutcome::unavailable, kUnavailableMessage};
}

}  // namespace

const std::vector<ServiceEventType>& allServiceEventTypes() {
  // Built once, on the first call, from the wire table, so the order here is the table's order and
  // a type added there appears without a change here. The returned reference stays valid for later
  // callers.
  static const std::vector<ServiceEventType> types = [] {
    std::vector<ServiceEventType> all;
    for (const auto& entry : kServiceEventTypeWire) all.push_back(entry.value);
    return all;
  }();
  return types;
}

OrganizationServiceHistoryStore::~OrganizationServiceHistoryStore() = default;
OrganizationServiceHistoryEntryCreator::~OrganizationServiceHistoryEntryCreator() = default;

kit::Future<std::vector<ServiceHistoryEntry>>
LegacyDeviceBoundOrganizationServiceHistoryStore::getForDeviceInOrganization(
    DeviceId deviceId, OrganizationId organizationId) const {
  // These copies live in the coroutine frame and keep both stores alive across the suspensions
  // below, even if this object is destroyed meanwhile.
  auto devices = devices_;
  auto history = history_;
  std::optional<devices::Device> device = co_await devices->getByIdForOrganization(deviceId, organizationId);
  // A device that is not found gives an empty list, not an error, and the history is not queried.
  // Callers cannot tell it from a device without entries.
  if (!device) co_return std::vector<ServiceHistoryEntry>{};
  co_return co_await history->getForDevice(deviceId);
}

const kit::Provider<std::shared_ptr<const OrganizationServiceHistoryStore>>
    organizationServiceHistoryStoreProvider =
        kit::Provider<std::shared_ptr<const OrganizationServiceHistoryStore>>([](kit::Ref& ref) {
          return std::shared_ptr<const OrganizationServiceHistoryStore>(
              std::make_shared<const LegacyDeviceBoundOrganizationServiceHistoryStore>(
                  ref.watch(devices::organizationDeviceStoreProvider),
                  ref.watch(serviceHistoryRepositoryProvider)));
        }).named("organizationServiceHistoryStoreProvider");

std::optional<kit::Json> serviceHistoryEntryParameters(const CreateServiceHistoryEntryCommand& command) {
  const std::string title = trimmed(command.title);
  const std::string description = trimmed(command.description);
  const std::string performedBy = trimmed(command.performedBy);
  // The check runs on the trimmed texts, so a title of three spaces counts as missing. One blank
  // text is enough to refuse the whole command.
  if (title.empty() || description.empty() || performedBy.empty()) return std::nullopt;
  // Stored as the local day's midnight without a zone designator, as existing rows hold it.
  const kit::DateTime day = localMidnight(localCalendarDay(command.eventAt));
  return kit::Json{
      {"organization_id_input", command.organizationId.value()},
      {"device_id_input", command.deviceId.value()},
      {"event_type_input", serviceEventTypeWire(command.eventType)},
      {"title_input", title},
      {"description_input", description},
      {"performed_by_input", performedBy},
      {"event_at_input", day.toIso8601WallTime(kit::IsoFraction::milliseconds)},
      {"device_status_after_input", command.deviceStatusAfter
                                        ? kit::Json(devices::deviceStatusWire(*command.deviceStatusAfter))
                                        : kit::Json()}};
}

WriteOutcome serviceHistoryFailureCode(const std::string& code, const std::string& message) {
  // Codes are tested before words, so a 22023 whose message mentions permission is still invalid.
  if (code == "22023") return WriteOutcome::invalid;
  if (code == "42501" || code == "PGRST301") return WriteOutcome::denied;
  // The words below are lowercase and matched as substrings, so the message must be lowered first:
  // "JWT expired" becomes "jwt expired", contains "jwt" and counts as denied.
  const std::string lower = kit::text::toLower(message);
  // polish-wire: words of the backend's refusal messages
  for (const char* word : {"uprawnień", "permission", "jwt"}) {
    if (lower.find(word) != std::string::npos) return WriteOutcome::denied;
  }
  return WriteOutcome::unavailable;
}

kit::Future<CreateServiceHistoryEntryResult> SupabaseOrganizationServiceHistoryEntryCreator::create(
    CreateServiceHistoryEntryCommand command) const {
  auto client = client_;
  std::optional<kit::Json> parameters = serviceHistoryEntryParameters(command);
  // A blank text is answered here, before any request is sent.
  if (!parameters) co_return failureOf(WriteOutcome::invalid);
  // Both are declared outside the try because the code after it reads them. A throw leaves reply
  // empty and sets refused, so refused has to be tested before reply is dereferenced.
  std::optional<kit::Json> reply;
  std::optional<WriteOutcome> refused;
  try {
    std::string name = "create_service_history_entry_for_organization";
    // The parameters are moved into the call and must not be read afterwards.
    reply.emplace(co_await client->rpc(std::move(name), std::move(*parameters)));
  } catch (const kit::backend::BackendError& e) {
    refused = serviceHistoryFailureCode(e.code(), e.message());
  } catch (...) {
    // Failures other than a BackendError carry no code to classify, so they too become a result
    // instead of escaping through the future.
    refused = WriteOutcome::unavailable;
  }
  if (refused) co_return failureOf(*refused);
  // Only a string that forms a valid entry id counts as success. Another JSON type or an unusable
  // id is answered as unavailable, although the call itself returned.
  std::optional<ServiceHistoryEntryId> entry =
      reply->isString() ? ServiceHistoryEntryId::from(reply->asString()) : std::nullopt;
  if (!entry) co_return failureOf(WriteOutcome::unavailable);
  co_return CreateServiceHistoryEntrySuccess{std::move(*entry)};
}

const kit::Provider<std::shared_ptr<const OrganizationServiceHistoryEntryCreator>>
    organizationServiceHistoryEntryCreatorProvider =
        kit::Provider<std::shared_ptr<const OrganizationServiceHistoryEntryCreator>>([](kit::Ref& ref) {
          return std::shared_ptr<const OrganizationServiceHistoryEntryCreator>(
              std::make_shared<const SupabaseOrganizationServiceHistoryEntryCreator>(
                  ref.watch(backendClientProvider)));
        }).named("organizationServiceHistoryEntryCreatorProvider");

std::optional<devices::DeviceStatus> suggestDeviceStatusAfterServiceHistoryEntry(
    devices::DeviceStatus currentStatus, const kit::DateTime& eventDate, ServiceEventType eventType,
    const kit::DateTime& now) {
  // Calendar days are compared, not elapsed time: 23:50 yesterday and 00:10 today are twenty
  // minutes apart but give no proposal, while 00:10 and 23:50 of one day do.
  if (localCalendarDay(eventDate) != localCalendarDay(now)) return std::nullopt;
  std::optional<devices::DeviceStatus> proposed;
  // There is no default case, so a new event type without a case of its own would leave the
  // proposal empty.
  switch (eventType) {
    case ServiceEventType::failure:
      proposed = devices::DeviceStatus::broken;
      break;
    case ServiceEventType::repair:
    case ServiceEventType::installation:
      proposed = devices::DeviceStatus::active;
      break;
    case ServiceEventType::inspection:
    case ServiceEventType::maintenance:
      break;
  }
  // An empty proposal never equals a status and falls through to be returned empty. A repair on an
  // already active device ends here, so no change is offered.
  if (proposed == currentStatus) return std::nullopt;
  return proposed;
}

}  // namespace talvaris::service_history
