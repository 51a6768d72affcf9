// A device's maintenance plans and service history over a backend answering from the input (the
// statuses, then one reply per call): the reads settle with rows or a refusal of the reply (a malformed
// row, a backend refusal, a transport error); the plan writer and the history entry creator answer every
// reply with a result and never throw.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "src/modules/maintenance/data/maintenance_plan_repository.h"
#include "src/modules/maintenance/data/maintenance_plan_writer.h"
#include "src/modules/service_history/data/service_history_repository.h"
#include "src/modules/service_history/data/service_history_store.h"

namespace {

using talvaris::fuzz::require;

// Accepts a read that has no error, and otherwise rethrows the stored one to sort it by type. The
// empty handlers are the whole list of allowed refusals; an exception of another type passes them
// all, leaves through the fuzz entry point and ends the run as a crash.
template <class T>
void requireReadOutcome(const kit::Future<T>& read) {
  if (!read.hasError()) return;
  try {
    std::rethrow_exception(read.error());
  } catch (const kit::FormatError&) {
  } catch (const kit::StateError&) {  // a history row of an unknown type
  } catch (const kit::backend::BackendError&) {
  } catch (const kit::http::HttpError&) {
  }
}

// Three reads run one after another, each settled before the next starts, with parts 1 to 3 queued
// as their replies. The rows themselves are not checked, only how each read ends.
void read(const std::vector<std::string_view>& parts) {
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3]});
  const talvaris::maintenance::MaintenancePlanRepository plans(backend.client());
  const talvaris::service_history::ServiceHistoryRepository history(backend.client());
  auto one = plans.getForDevice(talvaris::DeviceId::require("d-1"));
  requireReadOutcome(backend.settle(one));
  // Two ids go into one call, so the reply is read on the path for several devices as well as on
  // the one for a single device.
  auto several =
      plans.getForDevices({talvaris::DeviceId::require("d-1"), talvaris::DeviceId::require("d-2")});
  requireReadOutcome(backend.settle(several));
  auto entries = history.getForDevice(talvaris::DeviceId::require("d-1"));
  requireReadOutcome(backend.settle(entries));
}

// Queues four replies for four writes: create, update and deactivate a plan, then create a history
// entry. The backend is separate from the one in read(), so parts 1 to 3 serve again from the
// start.
void write(const std::vector<std::string_view>& parts) {
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3], parts[4]});
  const talvaris::maintenance::SupabaseOrganizationMaintenancePlanWriter writer(backend.client());
  const talvaris::service_history::SupabaseOrganizationServiceHistoryEntryCreator creator(backend.client());
  // A fixed date instead of the current time keeps a run dependent on the input bytes alone, so a
  // failing input can be replayed.
  const kit::DateTime due = kit::DateTime::local(2026, 6, 1);
  auto created = writer.create({.organizationId = talvaris::OrganizationId::require("org-1"),
                                .deviceId = talvaris::DeviceId::require("d-1"),
                                .title = "Przegląd",
                                .description = std::nullopt,
                                .instructions = std::nullopt,
                                .intervalDays = 90,
                                .nextDueDate = due});
  // Sends a description where the create above sends none, so the writer handles the optional
  // field both filled and empty.
  auto updated = writer.update({.organizationId = talvaris::OrganizationId::require("org-1"),
                                .planId = talvaris::MaintenancePlanId::require("p-1"),
                                .title = "Przegląd",
                                .description = "Co kwartał",
                                .instructions = std::nullopt,
                                .intervalDays = 30,
                                .nextDueDate = due});
  auto deactivated = writer.deactivate({.organizationId = talvaris::OrganizationId::require("org-1"),
                                        .planId = talvaris::MaintenancePlanId::require("p-1")});
  // All three writes have been started before the first is settled, unlike the reads, which go one
  // at a time. The list holds pointers so that the loop settles the futures declared above; it
  // compiles only while the three calls return the same future type.
  for (auto* call : {&created, &updated, &deactivated}) {
    require(backend.settle(*call).hasValue(), "the plan writer answers every reply with a result");
    // get_if gives null when the result holds another alternative, so a write answered with a
    // refusal passes without a plan id. Only a result that claims success has to name the plan.
    if (const auto* success =
            std::get_if<talvaris::maintenance::MaintenancePlanWriteSuccess>(&call->value())) {
      require(!success->planId.value().empty(), "a confirmed plan write names the plan");
    }
  }
  auto entry = creator.create({.organizationId = talvaris::OrganizationId::require("org-1"),
                               .deviceId = talvaris::DeviceId::require("d-1"),
                               .eventType = talvaris::service_history::ServiceEventType::repair,
                               .title = "Wymiana pompy",
                               .description = "Pompa obiegowa",
                               .performedBy = "Jan",
                               .eventAt = due,
                               .deviceStatusAfter = talvaris::devices::DeviceStatus::active});
  // Has to come before the get_if below, which reads entry.value() and so needs a settled call
  // that holds a value.
  require(backend.settle(entry).hasValue(), "the entry creator answers every reply with a result");
  // As with the plans, only a success is held to having an id; any other result is accepted as it
  // is.
  if (const auto* success =
          std::get_if<talvaris::service_history::CreateServiceHistoryEntrySuccess>(&entry.value())) {
    require(!success->entryId.value().empty(), "a created entry has an id");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Five parts are needed: the statuses and four replies. read() indexes up to part 3 and write()
  // up to part 4, neither checking the size first.
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 5);
  read(parts);
  write(parts);
  return 0;
}
