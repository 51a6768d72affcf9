// SupabaseOrganizationDeviceStore: six RPCs, strict replies, four kinds of failure.
#include "src/modules/devices/data/organization_device_store.h"

#include <cstdio>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/backend_client_provider.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/read_failure.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris::devices {

namespace {

// Sends each operation as a named remote call through invokeDeviceRpc and checks the reply before
// any of it reaches the caller. Requests are built by the payload functions, which reject bad
// input before anything is sent. Replies go through strict parsers that end in refuseReply on any
// wrong shape, so a malformed answer fails with the same ReadFailure as a failed call. Access
// denials and update conflicts have exceptions of their own.
constexpr const char* kDeviceOperationFailed = "deviceOperationFailed";

[[noreturn]] void refuseReply() {
  throw ReadFailure(kDeviceOperationFailed);
}

// Has the shape the row readers expect of a failure handler. It drops the member name and the
// reason, so callers see one general failure.
[[noreturn]] void refuseReplyMember(std::string_view, kit::json::Broken) {
  refuseReply();
}

std::string trimmedCopy(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// Stricter than deviceFromRow: an unknown status refuses the reply here instead of reading as
// active.
DeviceStatus deviceStatusOf(const std::string& text) {
  std::optional<DeviceStatus> status = deviceStatusFromWire(text);
  if (!status) refuseReply();
  return *status;
}

DeviceId requiredDeviceId(const kit::Json& row) {
  std::optional<DeviceId> id = DeviceId::from(rowTrimmedText(row, "id", refuseReplyMember));
  if (!id) refuseReply();
  return std::move(*id);
}

Device deviceFromObject(const kit::Json& row) {
  Device device{.id = requiredDeviceId(row)};
  // A missing or null customer means that the device has none. Any other value must be a string
  // that yields an id, or the whole reply is refused.
  if (const kit::Json* customer = row.find("customer_id"); customer != nullptr && !customer->isNull()) {
    if (!customer->isString()) refuseReply();
    device.customerId = CustomerId::from(customer->asString());
    if (!device.customerId) refuseReply();
  }
  device.manufacturer = rowTrimmedText(row, "manufacturer", refuseReplyMember);
  device.model = rowTrimmedText(row, "model", refuseReplyMember);
  device.serialNumber = rowTrimmedText(row, "serial_number", refuseReplyMember);
  device.status = deviceStatusOf(rowTrimmedText(row, "status", refuseReplyMember));
  device.createdAt = rowDateTime(row, "created_at", refuseReplyMember);
  device.updatedAt = rowDateTime(row, "updated_at", refuseReplyMember);
  // A blank location reads as none.
  if (std::optional<std::string> location = rowOptionalTrimmedText(row, "location_id", refuseReplyMember))
    device.locationId = CustomerLocationId::from(*location);
  // Needs both ids to have been read already. With no customer, location "l-1" is refused, while a
  // blank location passes because it has become none. devicePayload keeps the same rule for
  // outgoing devices.
  if (device.locationId && !device.customerId) refuseReply();
  device.inventoryNumber = rowOptionalTrimmedText(row, "inventory_number", refuseReplyMember);
  device.installationDate = rowOptionalCalendarDay(row, "installation_date", refuseReplyMember);
  device.warrantyUntil = rowOptionalCalendarDay(row, "warranty_until", refuseReplyMember);
  device.notes = rowOptionalTrimmedText(row, "notes", refuseReplyMember);
  return device;
}

// Uses the calendar fields as they stand. Converting to UTC first could change the day: local
// midnight of 2024-03-01 in Warsaw is still 2024-02-29 in UTC.
std::string dayText(const kit::DateTime& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
  return text;
}

// UTC with milliseconds, and three more digits when the value has microseconds.
std::string deviceTimestampText(const kit::DateTime& time) {
  kit::DateTime utc = time.toUtc();
  // The text goes back as the expected update time, so dropping microseconds would name a
  // different instant from the one that was read.
  return utc.toIso8601(utc.microsecond() % 1000 == 0 ? kit::IsoFraction::milliseconds
                                                     : kit::IsoFraction::microseconds);
}

// No text and blank text both become JSON null: "  " gives null and " a " gives "a".
kit::Json optionalTrimmed(const std::optional<std::string>& text) {
  if (!text) return kit::Json();
  std::string trimmed = trimmedCopy(*text);
  return trimmed.empty() ? kit::Json() : kit::Json(trimmed);
}

// Turns every failure of a call into one of three exceptions: update conflict, authorization
// denied or the general ReadFailure. Callers therefore need no knowledge of backend error codes.
kit::Future<kit::Json> invokeDeviceRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params) {
  const bool isUpdate = name == "update_device_for_organization";
  std::exception_ptr failure;
  std::string code;
  bool backendError = false;
  try {
    // Success leaves here, so everything after the try block deals with failures.
    co_return co_await client->rpc(name, params);
  } catch (const kit::backend::BackendError& e) {
    backendError = true;
    // Copied out because the exception object may be gone once the handler ends.
    code = e.code();
  } catch (...) {
    failure = std::current_exception();
  }
  if (backendError) {
    // 40001 is PostgreSQL's serialization failure. Only the update call reports it as a conflict;
    // from the other calls it ends as a ReadFailure.
    if (isUpdate && code == "40001") throw DeviceUpdateConflictException();
    // 42501 is PostgreSQL's code for insufficient privilege, and PGRST301 is PostgREST's for a
    // token it does not accept.
    if (code == "42501" || code == "PGRST301") {
      throw OrganizationOperationAuthorizationDeniedException("device operation denied");
    }
  }
  // Reached by the remaining backend codes and by exceptions that are not backend errors.
  throw ReadFailure(kDeviceOperationFailed);
}

kit::Json idParameters(const OrganizationId& organizationId, const DeviceId& deviceId) {
  return kit::Json{{"organization_id_input", organizationId.value()}, {"device_id_input", deviceId.value()}};
}

kit::Json listParameters(const OrganizationId& organizationId, bool archived) {
  return kit::Json{{"organization_id_input", organizationId.value()}, {"archived_input", archived}};
}

// Archived devices are excluded by a fixed flag, not by a choice of the caller.
kit::Json oneDeviceParameters(const OrganizationId& organizationId, const DeviceId& deviceId) {
  return kit::Json{{"organization_id_input", organizationId.value()},
                   {"device_id_input", deviceId.value()},
                   {"include_archived_input", false}};
}

}  // namespace

OrganizationDeviceStore::~OrganizationDeviceStore() = default;

// One bad element refuses the whole list, so a caller never gets a shortened list without knowing
// it. An empty array is a valid reply and gives an empty list.
std::vector<Device> deviceListFromReply(const kit::Json& reply) {
  if (!reply.isArray()) refuseReply();
  std::vector<Device> devices;
  for (const kit::Json& element : reply.elements()) {
    if (!element.isObject()) refuseReply();
    devices.push_back(deviceFromObject(element));
  }
  return devices;
}

// Accepts the result as an object or as an array holding exactly one object. The flag and the
// blocker codes must then agree: archived with no codes, or not archived with at least one.
DeviceArchiveOutcome deviceArchiveOutcomeFromReply(const kit::Json& reply) {
  const kit::Json* row = nullptr;
  if (reply.isObject()) {
    row = &reply;
  } else if (reply.isArray() && reply.elements().size() == 1 && reply.elements()[0].isObject()) {
    row = &reply.elements()[0];
  } else {
    refuseReply();
  }
  const kit::Json* archived = row->find("archived");
  if (archived == nullptr || !archived->isBool()) refuseReply();
  const kit::Json* codes = row->find("blocker_codes");
  // Absent codes are fine for a device that was archived, but a refusal to archive must give its
  // reason.
  if (codes == nullptr || codes->isNull()) {
    if (archived->asBool()) return DeviceArchiveOutcome::archivedOutcome();
    refuseReply();
  }
  if (!codes->isArray()) refuseReply();
  std::vector<DeviceArchiveBlockerCode> blockers;
  for (const kit::Json& code : codes->elements()) {
    if (!code.isString()) refuseReply();
    std::string text = trimmedCopy(code.asString());
    if (text == "open_service_request") {
      blockers.push_back(DeviceArchiveBlockerCode::openServiceRequest);
    } else if (text == "active_machine_service_work_order") {
      blockers.push_back(DeviceArchiveBlockerCode::activeMachineServiceWorkOrder);
    } else {
      // An unknown code is kept as other instead of refusing the reply, so the caller still learns
      // that archiving was blocked.
      blockers.push_back(DeviceArchiveBlockerCode::other);
    }
  }
  // Contradictions match neither test and are refused: archived true with one code, or archived
  // false with an empty array.
  if (archived->asBool() && blockers.empty()) return DeviceArchiveOutcome::archivedOutcome();
  if (!archived->asBool() && !blockers.empty()) return DeviceArchiveOutcome::blocked(std::move(blockers));
  refuseReply();
}

namespace {

// Shared by create and update, so both follow the same field rules. A null updatedId means create
// and leaves device_id_input out.
kit::JsonObjectBuilder devicePayload(const OrganizationId& organizationId, const NewDevice& device,
                                     const DeviceId* updatedId) {
  const std::string manufacturer = trimmedCopy(device.manufacturer);
  const std::string model = trimmedCopy(device.model);
  const std::string serial = trimmedCopy(device.serialNumber);
  // Checked after trimming, so a model of "  " counts as blank. The exception comes before any
  // request is made.
  if (manufacturer.empty() || model.empty() || serial.empty()) {
    throw KernelArgumentError("device", "", "manufacturer, model and serialNumber must not be blank");
  }
  kit::Json customer = idOrNull(device.customerId);
  kit::Json location = idOrNull(device.locationId);
  // A location only makes sense under its customer; catching this here saves a call.
  if (!location.isNull() && customer.isNull()) {
    throw KernelArgumentError("locationId", std::string(location.asString()),
                              "locationId requires customerId");
  }
  kit::JsonObjectBuilder payload;
  payload.set("organization_id_input", organizationId.value());
  if (updatedId) payload.set("device_id_input", updatedId->value());
  payload.set("customer_id_input", customer);
  payload.set("location_id_input", location);
  payload.set("manufacturer_input", manufacturer);
  payload.set("model_input", model);
  payload.set("serial_number_input", serial);
  payload.set("inventory_number_input", optionalTrimmed(device.inventoryNumber));
  payload.set("installation_date_input",
              device.installationDate ? kit::Json(dayText(*device.installationDate)) : kit::Json());
  payload.set("warranty_until_input",
              device.warrantyUntil ? kit::Json(dayText(*device.warrantyUntil)) : kit::Json());
  payload.set("status_input", deviceStatusWire(device.status));
  payload.set("notes_input", optionalTrimmed(device.notes));
  return payload;
}

}  // namespace

kit::Json newDevicePayload(const OrganizationId& organizationId, const NewDevice& device) {
  return devicePayload(organizationId, device, nullptr).build();
}

// The stamp must be the updatedAt that came with the loaded device. Setting it to the current time
// before saving would defeat the comparison it is sent for.
kit::Json deviceUpdatePayload(const OrganizationId& organizationId, const Device& device) {
  kit::JsonObjectBuilder payload = devicePayload(organizationId, device.fields(), &device.id);
  payload.set("expected_updated_at_input", deviceTimestampText(device.updatedAt));
  return std::move(payload).build();
}

kit::Future<std::vector<Device>> SupabaseOrganizationDeviceStore::getForOrganization(
    OrganizationId organizationId, bool archived) const {
  kit::Json reply = co_await invokeDeviceRpc(client_, "get_devices_for_organization",
                                             listParameters(organizationId, archived));
  co_return deviceListFromReply(reply);
}

// This call also replies with a list: an empty one means not found and gives nullopt, while a
// single entry must carry the requested id.
kit::Future<std::optional<Device>> SupabaseOrganizationDeviceStore::getByIdForOrganization(
    DeviceId deviceId, OrganizationId organizationId) const {
  kit::Json reply = co_await invokeDeviceRpc(client_, "get_device_for_organization",
                                             oneDeviceParameters(organizationId, deviceId));
  std::vector<Device> devices = deviceListFromReply(reply);
  if (devices.empty()) co_return std::nullopt;
  // Another device than the one asked for is no answer.
  if (devices.size() > 1 || devices.front().id != deviceId) refuseReply();
  co_return std::move(devices.front());
}

kit::Future<void> SupabaseOrganizationDeviceStore::addForOrganization(OrganizationId organizationId,
                                                                      NewDevice device) const {
  // Built before the call, so an invalid device fails without a request.
  kit::Json params = newDevicePayload(organizationId, device);
  kit::Json reply = co_await invokeDeviceRpc(client_, "create_device_for_organization", std::move(params));
  // The reply must be a UUID, but it is only checked and not returned; a caller that needs the new
  // device has to read it afterwards.
  trimmedUuidValue(reply, refuseReplyMember);
}

kit::Future<void> SupabaseOrganizationDeviceStore::updateForOrganization(OrganizationId organizationId,
                                                                         Device device) const {
  kit::Json params = deviceUpdatePayload(organizationId, device);
  const DeviceId sent = device.id;
  kit::Json reply = co_await invokeDeviceRpc(client_, "update_device_for_organization", std::move(params));
  // A valid UUID is not enough: it must be the id that was sent, or the update counts as failed.
  if (trimmedUuidValue(reply, refuseReplyMember) != sent) refuseReply();
}

kit::Future<DeviceArchiveOutcome> SupabaseOrganizationDeviceStore::archiveForOrganization(
    DeviceId deviceId, OrganizationId organizationId) const {
  kit::Json reply = co_await invokeDeviceRpc(client_, "archive_device_for_organization",
                                             idParameters(organizationId, deviceId));
  // A blocked archive is an ordinary result with its reasons, not an exception.
  co_return deviceArchiveOutcomeFromReply(reply);
}

kit::Future<void> SupabaseOrganizationDeviceStore::restoreForOrganization(
    DeviceId deviceId, OrganizationId organizationId) const {
  kit::Json reply = co_await invokeDeviceRpc(client_, "restore_device_for_organization",
                                             idParameters(organizationId, deviceId));
  // As with an update, the reply has to name the device that was asked for.
  if (trimmedUuidValue(reply, refuseReplyMember) != deviceId.value()) refuseReply();
}

// Hands out the interface type, so code that reads the provider does not depend on the Supabase
// class.
const kit::Provider<std::shared_ptr<const OrganizationDeviceStore>> organizationDeviceStoreProvider =
    kit::Provider<std::shared_ptr<const OrganizationDeviceStore>>([](kit::Ref& ref) {
      return std::shared_ptr<const OrganizationDeviceStore>(
          std::make_shared<SupabaseOrganizationDeviceStore>(ref.watch(backendClientProvider)));
    }).named("organizationDeviceStoreProvider");

}  // namespace talvaris::devices
