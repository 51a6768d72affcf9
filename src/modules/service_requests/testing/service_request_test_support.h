// Test scaffolding of the service-request tests: a read store and a writer whose answers can be held,
// request values, and the world with both bound. Header-only, included by the tests alone.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::service_requests::testing {

// A write's result in one word: "success", "blocked" followed by ":active", ":linked" or ":unknown" per
// blocker, the failure's outcome ("invalidCommand", "denied", "conflict", "unavailable") or "?".
inline std::string writeResultText(const ServiceRequestWriteResult& result) {
  if (std::holds_alternative<ServiceRequestWriteSuccess>(result)) return "success";
  if (const auto* blocked = std::get_if<ServiceRequestWriteBlocked>(&result)) {
    std::string text = "blocked";
    for (ServiceRequestWriteBlockerCode code : blocked->codes) {
      text += code == ServiceRequestWriteBlockerCode::activeMachineServiceWorkOrder   ? ":active"
              : code == ServiceRequestWriteBlockerCode::linkedMachineServiceWorkOrder ? ":linked"
                                                                                      : ":unknown";
    }
    return text;
  }
  switch (std::get<ServiceRequestWriteFailure>(result).code) {
    case WriteOutcome::invalid:
      return "invalidCommand";
    case WriteOutcome::denied:
      return "denied";
    case WriteOutcome::conflict:
      return "conflict";
    case WriteOutcome::unavailable:
      return "unavailable";
    default:
      break;
  }
  return "?";
}

// The write settled as a plain future: done on success, else failed with the write's error or a StateError
// naming its result (writeResultText), for the fault matrix.
inline kit::Future<void> writeResultAsError(kit::Future<ServiceRequestWriteResult> write) {
  kit::Completer<void> done;
  write.onComplete([done](const kit::Future<ServiceRequestWriteResult>& settled) {
    if (settled.hasError()) {
      done.completeError(settled.error());
    } else if (std::holds_alternative<ServiceRequestWriteSuccess>(settled.value())) {
      done.complete();
    } else {
      done.completeError(std::make_exception_ptr(kit::StateError(writeResultText(settled.value()))));
    }
  });
  return done.future();
}

// What each backend fault ends in for a write seen through writeResultAsError.
inline std::vector<talvaris::testing::StoreFaultCase> writeFaultCases() {
  return talvaris::testing::writeOutcomeFaults(
      [](const char* text) { return talvaris::testing::FaultOutcome::throws<kit::StateError>(text); },
      "conflict", "invalidCommand");
}

// Optional typed ids from test texts, read as at the edge: trimmed, and a blank text is no id.
template <class Id>
std::optional<Id> optionalId(const std::optional<std::string>& text) {
  return text ? Id::from(*text) : std::nullopt;
}

inline ServiceRequestReadModel makeServiceRequest(const std::string& id, const std::string& organization,
                                                  std::optional<std::string> customer = {},
                                                  std::optional<std::string> device = {}) {
  ServiceRequestReadModel r{.id = ServiceRequestId::require(id),
                            .organizationId = OrganizationId::require(organization),
                            .customerId = optionalId<CustomerId>(customer),
                            .deviceId = optionalId<DeviceId>(device)};
  r.title = "Zgłoszenie " + id;
  r.description = "Opis " + id;
  r.createdAt = kit::DateTime::utc(2025, 3, 1, 8);
  r.updatedAt = kit::DateTime::utc(2025, 3, 2, 9, 15, 30);
  return r;
}

// Reads from a map per organization; with `hold` each read waits until the test lets it go.
struct ScriptedServiceRequestReadStore final : OrganizationServiceRequestReadStore {
  mutable std::map<std::string, std::vector<ServiceRequestReadModel>> requests;
  mutable std::vector<std::string> calls;
  mutable bool hold = false;
  mutable bool fail = false;
  mutable std::deque<std::pair<std::string, kit::Completer<std::vector<ServiceRequestReadModel>>>> held;

  kit::Future<std::vector<ServiceRequestReadModel>> getForOrganization(OrganizationId org) const override {
    calls.push_back("list:" + org.value());
    if (fail)
      return kit::Future<std::vector<ServiceRequestReadModel>>::failed(
          std::make_exception_ptr(ServiceRequestReadFailure()));
    if (!hold) return kit::Future<std::vector<ServiceRequestReadModel>>::ready(requests[org.value()]);
    held.emplace_back(org.value(), kit::Completer<std::vector<ServiceRequestReadModel>>());
    return held.back().second.future();
  }
  kit::Future<std::optional<ServiceRequestReadModel>> getByIdForOrganization(
      OrganizationId org, ServiceRequestId id) const override {
    calls.push_back("get:" + org.value() + ":" + id.value());
    if (fail)
      return kit::Future<std::optional<ServiceRequestReadModel>>::failed(
          std::make_exception_ptr(ServiceRequestReadFailure()));
    for (const ServiceRequestReadModel& r : requests[org.value()]) {
      if (r.id == id) return kit::Future<std::optional<ServiceRequestReadModel>>::ready(r);
    }
    return kit::Future<std::optional<ServiceRequestReadModel>>::ready(std::nullopt);
  }
  void releaseAll() {
    while (!held.empty()) {
      auto [org, completer] = held.front();
      held.pop_front();
      completer.complete(requests[org]);
    }
  }
};

// Answers `next` (success by default); with `hold` each write waits until the test lets it go.
struct ScriptedServiceRequestWriter final : OrganizationServiceRequestWriter {
  mutable std::vector<std::string> calls;
  mutable std::vector<CreateServiceRequestCommand> creates;
  mutable std::vector<UpdateServiceRequestCommand> updates;
  ServiceRequestWriteResult next = ServiceRequestWriteSuccess{};
  std::exception_ptr throwing;
  mutable bool hold = false;
  mutable std::deque<kit::Completer<ServiceRequestWriteResult>> held;

  kit::Future<ServiceRequestWriteResult> answer() const {
    if (throwing) return kit::Future<ServiceRequestWriteResult>::failed(throwing);
    if (!hold) return kit::Future<ServiceRequestWriteResult>::ready(next);
    held.emplace_back();
    return held.back().future();
  }
  kit::Future<ServiceRequestWriteResult> create(CreateServiceRequestCommand c) const override {
    calls.push_back("create:" + c.organizationId.value());
    creates.push_back(c);
    return answer();
  }
  kit::Future<ServiceRequestWriteResult> update(UpdateServiceRequestCommand c) const override {
    calls.push_back("update:" + c.requestId.value());
    updates.push_back(c);
    return answer();
  }
  kit::Future<ServiceRequestWriteResult> cancel(CancelServiceRequestCommand c) const override {
    calls.push_back("cancel:" + c.requestId.value());
    return answer();
  }
  void releaseFirst() {
    kit::Completer<ServiceRequestWriteResult> c = held.front();
    held.pop_front();
    c.complete(next);
  }
};

struct ServiceRequestStoresHolder {
  std::shared_ptr<ScriptedServiceRequestReadStore> store =
      std::make_shared<ScriptedServiceRequestReadStore>();
  std::shared_ptr<ScriptedServiceRequestWriter> writer = std::make_shared<ScriptedServiceRequestWriter>();
};

// org-1 with two requests, org-2 with one, org-empty with none; the context is set by the test.
struct ServiceRequestsWorld : ServiceRequestStoresHolder, talvaris::testing::OrganizationContextTestWorld {
  explicit ServiceRequestsWorld(std::vector<kit::Override> extra = {})
      : talvaris::testing::OrganizationContextTestWorld(withStores(std::move(extra))) {
    store->requests["org-1"] = {makeServiceRequest("r-1", "org-1", "c-1"),
                                makeServiceRequest("r-2", "org-1")};
    store->requests["org-2"] = {makeServiceRequest("s-1", "org-2")};
    capabilityKeys["org-1"] = {"service_requests.view"};
  }
  std::vector<kit::Override> withStores(std::vector<kit::Override> extra) {
    extra.push_back(organizationServiceRequestReadStoreProvider.overrideWithValue(
        std::shared_ptr<const OrganizationServiceRequestReadStore>(store)));
    extra.push_back(organizationServiceRequestWriterProvider.overrideWithValue(
        std::shared_ptr<const OrganizationServiceRequestWriter>(writer)));
    return extra;
  }
};

}  // namespace talvaris::service_requests::testing
