// The service-request form's assignment modes, historical assignments, due dates and outcome tables.
#include "src/modules/service_requests/ui/service_request_form_rules.h"

#include <algorithm>
#include <cstdio>

#include "kit/text/trim.h"
#include "kit/time/date.h"

namespace talvaris::service_requests {

namespace {

using State = ServiceRequestReferenceDataState;
using Mode = ServiceRequestFormMode;

// Derives what a service-request form may offer from the customer and device options, and converts
// due dates and write results to and from the forms the dialogs use. The functions keep no state
// and work from their arguments alone. The offered modes feed the mode change, which refuses a
// mode that is not among them and then carries over the ids the options confirm. The lookups by id
// do not test whether a list was loaded, so the functions that use them settle that first.
bool hasCustomer(const ServiceRequestFormReferenceData& data, const CustomerId& id) {
  return std::any_of(data.customers().begin(), data.customers().end(),
                     [&](const ServiceRequestCustomerOption& o) { return o.id == id; });
}

// The customer is compared as an optional, so nullopt matches only devices without a customer. If
// d-1 belongs to c-1, asking for d-1 with nullopt gives false.
bool hasDevice(const ServiceRequestFormReferenceData& data, const DeviceId& id,
               const std::optional<CustomerId>& customerId) {
  return std::any_of(data.devices().begin(), data.devices().end(), [&](const ServiceRequestDeviceOption& o) {
    return o.id == id && o.customerId == customerId;
  });
}

bool inList(const std::vector<ServiceRequestCustomerOption>& list, const CustomerId& id) {
  return std::any_of(list.begin(), list.end(),
                     [&](const ServiceRequestCustomerOption& o) { return o.id == id; });
}

}  // namespace

std::string_view serviceRequestFormModeName(ServiceRequestFormMode mode) {
  switch (mode) {
    case Mode::internal:
      return "internal";
    case Mode::customerGeneral:
      return "customerGeneral";
    case Mode::companyDevice:
      return "companyDevice";
    case Mode::customerDevice:
      return "customerDevice";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // warns about unhandled enumerators can point here when a mode is added.
  return "internal";
}

std::string_view serviceRequestFormModeLabelKey(ServiceRequestFormMode mode) {
  switch (mode) {
    case Mode::internal:
      return "srFormInternal";
    case Mode::customerGeneral:
      return "srFormCustomerGeneral";
    case Mode::companyDevice:
      return "srFormCompanyDevice";
    case Mode::customerDevice:
      return "srFormCustomerDevice";
  }
  return "srFormInternal";
}

std::optional<std::string_view> serviceRequestFormSubmitMessageKey(WriteOutcome result) {
  switch (result) {
    case WriteOutcome::stored:
      return std::nullopt;
    case WriteOutcome::invalid:
      return "srFormSaveInvalid";
    case WriteOutcome::denied:
      return "srFormSaveDenied";
    case WriteOutcome::conflict:
      return "srFormSaveConflict";
    case WriteOutcome::blocked:
      return "srFormSaveBlocked";
    // serviceRequestFormSubmitResultOf already folds mfaRequired into unavailable, so its case
    // matters only to callers that pass a raw code.
    case WriteOutcome::unavailable:
    case WriteOutcome::mfaRequired:
      return "srFormSaveUnavailable";
  }
  return "srFormSaveUnavailable";
}

ServiceRequestFormMode serviceRequestFormModeFor(ServiceRequestVariant variant) {
  switch (variant) {
    case ServiceRequestVariant::internal:
      return Mode::internal;
    case ServiceRequestVariant::customerGeneral:
      return Mode::customerGeneral;
    case ServiceRequestVariant::companyDevice:
      return Mode::companyDevice;
    case ServiceRequestVariant::customerDevice:
      return Mode::customerDevice;
  }
  // The fallback is the mode that needs no reference data.
  return Mode::internal;
}

std::vector<ServiceRequestCustomerOption> serviceRequestCustomerDeviceCustomers(
    const ServiceRequestFormReferenceData& data) {
  std::vector<ServiceRequestCustomerOption> customers;
  // A customer from one list is paired with a device from the other, so one loaded list proves
  // nothing. The empty result also keeps customerDevice out of the offered modes.
  if (data.customersState() != State::loaded || data.devicesState() != State::loaded) return customers;
  for (const ServiceRequestCustomerOption& customer : data.customers()) {
    // A device without a customer never matches, because an empty optional equals no id.
    const bool hasOne =
        std::any_of(data.devices().begin(), data.devices().end(),
                    [&](const ServiceRequestDeviceOption& d) { return d.customerId == customer.id; });
    if (hasOne) customers.push_back(customer);
  }
  return customers;
}

std::vector<ServiceRequestFormMode> availableServiceRequestFormModes(
    const ServiceRequestFormReferenceData& data) {
  // internal depends on no list, so the result is never empty.
  std::vector<ServiceRequestFormMode> modes{Mode::internal};
  if (data.customersState() == State::loaded && !data.customers().empty())
    modes.push_back(Mode::customerGeneral);
  // The customers' state is not consulted: a company device can be offered even when customers
  // were not granted.
  if (data.devicesState() == State::loaded &&
      std::any_of(data.devices().begin(), data.devices().end(),
                  [](const ServiceRequestDeviceOption& d) { return !d.customerId; }))
    modes.push_back(Mode::companyDevice);
  // The helper tests both states itself. With customers c-1 and c-2 and a single device of c-404
  // it returns nothing, and the mode is left out.
  if (!serviceRequestCustomerDeviceCustomers(data).empty()) modes.push_back(Mode::customerDevice);
  return modes;
}

bool isServiceRequestAssignmentEditable(const ServiceRequestReadModel& request,
                                        const ServiceRequestFormReferenceData& data) {
  const bool customersLoaded = data.customersState() == State::loaded;
  const bool devicesLoaded = data.devicesState() == State::loaded;
  // The cases dereference customerId and deviceId without a test, so variant() must name only the
  // ids that are set.
  switch (request.variant()) {
    case ServiceRequestVariant::internal:
      return true;
    case ServiceRequestVariant::customerGeneral:
      // A list that is not loaded confirms nothing, so even a customer that still exists is not
      // editable then.
      return customersLoaded && hasCustomer(data, *request.customerId);
    case ServiceRequestVariant::companyDevice:
      return devicesLoaded && hasDevice(data, *request.deviceId, std::nullopt);
    case ServiceRequestVariant::customerDevice:
      // Both ids must exist and belong together: c-2 with d-1 fails when d-1 belongs to c-1,
      // although each is in its list.
      return customersLoaded && devicesLoaded && hasCustomer(data, *request.customerId) &&
             hasDevice(data, *request.deviceId, request.customerId);
  }
  return false;
}

ServiceRequestFormSelection changeServiceRequestFormMode(const ServiceRequestFormSelection& current,
                                                         ServiceRequestFormMode mode,
                                                         const ServiceRequestFormReferenceData& data) {
  // Worked out again from the data passed in, so a mode offered from earlier data is refused if it
  // no longer applies.
  const std::vector<Mode> modes = availableServiceRequestFormModes(data);
  if (std::find(modes.begin(), modes.end(), mode) == modes.end()) return current;
  // Both ids start empty and the cases copy back only what they confirm, so an id cannot survive
  // by omission.
  ServiceRequestFormSelection next{.mode = mode};
  switch (mode) {
    case Mode::internal:
      break;
    case Mode::customerGeneral:
      if (current.customerId && hasCustomer(data, *current.customerId)) next.customerId = current.customerId;
      break;
    case Mode::companyDevice:
      if (current.deviceId && hasDevice(data, *current.deviceId, std::nullopt))
        next.deviceId = current.deviceId;
      break;
    case Mode::customerDevice:
      // Stricter than hasCustomer: a customer without devices is dropped too, since this mode
      // would have no device to offer for it.
      if (current.customerId && inList(serviceRequestCustomerDeviceCustomers(data), *current.customerId))
        next.customerId = current.customerId;
      // Must follow the customer step, because it tests next.customerId: when the customer was
      // dropped, the device goes with it.
      if (current.deviceId && next.customerId && hasDevice(data, *current.deviceId, next.customerId))
        next.deviceId = current.deviceId;
      break;
  }
  return next;
}

std::vector<ServiceRequestDeviceOption> serviceRequestFormDeviceChoices(
    const ServiceRequestFormSelection& selection, const ServiceRequestFormReferenceData& data) {
  std::vector<ServiceRequestDeviceOption> choices;
  for (const ServiceRequestDeviceOption& device : data.devices()) {
    if (selection.mode == Mode::companyDevice && !device.customerId) choices.push_back(device);
    // The test for a chosen customer is needed: without it an empty selection would equal the
    // empty customer of company devices and list them all. The modes exclude each other, so no
    // device is added twice.
    if (selection.mode == Mode::customerDevice && selection.customerId &&
        device.customerId == selection.customerId)
      choices.push_back(device);
  }
  return choices;
}

std::string formatServiceRequestDueDate(const std::optional<kit::DateTime>& date) {
  if (!date) return "";
  // Room for the ten characters and the terminator; snprintf cuts longer output instead of writing
  // past the end.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year(), date->month(), date->day());
  return text;
}

std::optional<kit::DateTime> parseServiceRequestDueDate(std::string_view text) {
  const std::string_view t = kit::text::trim(text);
  // The length is tested first, which keeps the indexes used from here on in range. "2025-2-3" has
  // eight characters and stops here.
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  // The positions skip 4 and 7, the hyphens tested above.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  }
  auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    // For "02" the value goes from 0 to 0 and then to 2. The subtraction relies on the digit check
    // above.
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (t[i] - '0');
    return value;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  // Refuses year 0, which four digits can spell; days a month lacks, such as April 31, are left to
  // the calendar check below.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1) return std::nullopt;
  if (!kit::Date::isValid(year, month, day)) return std::nullopt;
  return kit::DateTime::local(year, month, day);
}

WriteOutcome serviceRequestFormSubmitResultOf(const ServiceRequestWriteResult& result) {
  if (std::holds_alternative<ServiceRequestWriteSuccess>(result)) return WriteOutcome::stored;
  if (std::holds_alternative<ServiceRequestWriteBlocked>(result)) return WriteOutcome::blocked;
  // std::get throws for any other alternative, so the two tests above must come first, and a new
  // alternative needs its own test.
  const WriteOutcome code = std::get<ServiceRequestWriteFailure>(result).code;
  const bool shown =
      code == WriteOutcome::invalid || code == WriteOutcome::denied || code == WriteOutcome::conflict;
  return shown ? code : WriteOutcome::unavailable;
}

WriteOutcome serviceRequestCancelResultOf(const ServiceRequestWriteResult& result) {
  if (std::holds_alternative<ServiceRequestWriteSuccess>(result)) return WriteOutcome::stored;
  if (std::holds_alternative<ServiceRequestWriteBlocked>(result)) return WriteOutcome::blocked;
  const WriteOutcome code = std::get<ServiceRequestWriteFailure>(result).code;
  // Unlike for a submit, invalid is not passed through. The conditional operator binds last, so
  // the whole either-or is its condition.
  return code == WriteOutcome::denied || code == WriteOutcome::conflict ? code : WriteOutcome::unavailable;
}

}  // namespace talvaris::service_requests
