// Work orders from any input (reply statuses, then replies between NUL bytes): the row reader maps a row or
// refuses it with a FormatError, and an accepted order keeps its row's id and reads back as a record; the
// repository's list, single read and both updates over a backend answered from the input settle with a value
// or a FormatError, the unconfirmed update's StateError, the backend's error or the transport's.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/modules/work_orders/data/work_order_repository.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace {

using talvaris::fuzz::require;

template <class T>
void requireReadOutcome(const kit::Future<T>& call) {
  if (!call.hasError()) return;
  try {
    std::rethrow_exception(call.error());
  } catch (const kit::FormatError&) {
  } catch (const kit::StateError&) {  // an update no row confirmed
  } catch (const kit::backend::BackendError&) {
  } catch (const kit::http::HttpError&) {
  }
}

void mapRow(const kit::Json& row) {
  try {
    const talvaris::work_orders::WorkOrder order =
        talvaris::work_orders::workOrderFromRow(row, "work_orders[0]");
    const kit::Json* id = row.find("id");
    require(id != nullptr && id->isString() && id->asString() == order.id, "an accepted order keeps its id");
    const kit::Json record = talvaris::work_orders::workOrderRecord(order);
    require(record.isObject() && record.find("id") == nullptr, "the record never writes the id");
  } catch (const kit::FormatError&) {
  }
  try {
    const talvaris::work_orders::WorkOrderStatus status =
        talvaris::work_orders::workOrderStatusFromRow(row, "status", "work_orders[0]");
    require(talvaris::work_orders::workOrderStatusFromWire(
                talvaris::work_orders::workOrderStatusWire(status)) == status,
            "a status reads back from its wire text");
  } catch (const kit::FormatError&) {
  }
}

void mapReply(const kit::Json& reply) {
  if (reply.isArray()) {
    for (const kit::Json& row : reply.elements()) mapRow(row);
  } else {
    mapRow(reply);
  }
}

void overBackend(const std::vector<std::string_view>& parts) {
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3], parts[4]});
  const talvaris::work_orders::WorkOrderRepository orders(backend.client());
  auto list =
      orders.getForCustomers({talvaris::CustomerId::require("c-1"), talvaris::CustomerId::require("c-2"),
                              talvaris::CustomerId::require("c-1")});
  requireReadOutcome(backend.settle(list));
  if (list.hasValue()) {
    for (const talvaris::work_orders::WorkOrder& order : list.value())
      mapRow(talvaris::work_orders::workOrderRecord(order));
  }
  auto one = orders.getById(talvaris::WorkOrderId::require("w-1"));
  requireReadOutcome(backend.settle(one));
  auto status = orders.updateStatus(talvaris::work_orders::WorkOrderStatus::inProgress,
                                    talvaris::WorkOrderId::require("w-1"));
  requireReadOutcome(backend.settle(status));
  talvaris::work_orders::WorkOrder changed{.id = talvaris::WorkOrderId::require("w-1"),
                                           .customerId = talvaris::CustomerId::require("c-1"),
                                           .deviceId = talvaris::DeviceId::require("d-1")};
  changed.title = "Przegląd";
  auto updated = orders.updateWorkOrder(changed, kit::DateTime::utc(2026, 3, 1, 8, 0));
  requireReadOutcome(backend.settle(updated));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 5);
  if (std::optional<kit::Json> reply = kit::json::tryParse(parts[1])) mapReply(*reply);
  overBackend(parts);
  return 0;
}
