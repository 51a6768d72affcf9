// What the devices module contributes to the customer card: the records of the customer's devices (the
// records page of get_devices_customer_records, each opening its device page).
//
//   auto spec = talvaris::devices::devicesCustomerRecordsSpec(client);   // spec->parse(reply, customerRef)
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/modules/customers/ui/customer_module_contracts.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris::devices {

// The customer's devices as a records section on the card, read through `client` (one declaration for the
// contribution's life, so that its pages stay the same pages).
std::shared_ptr<const customers::CustomerModuleAction> devicesCustomerContribution(
    std::shared_ptr<kit::backend::Client> client);

// The customer's devices as module records, read through `client`.
std::shared_ptr<const customers::CustomerModuleRecordsSpec> devicesCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client);
// "/devices/<device id as one percent-encoded segment>" (deviceDetailsLocation); "/devices" for a blank id.
std::string deviceRecordRoute(const customers::CustomerModuleRecord& record);
// The device status label of a record's status in `languageColumn` (0 Polish, 1 English, 2 German); none
// for no status or one that is not a device status.
std::optional<std::string> deviceRecordStatusLabel(const std::optional<std::string>& status,
                                                   int languageColumn);

}  // namespace talvaris::devices
