// The portal's service-request list, device options, details and create coordinator.
#include "src/modules/customer_portal/portal_service_request_controllers.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

namespace {

using Phase = ServiceRequestListPhase;
using DetailsPhase = PortalServiceRequestDetailsPhase;

// Drives a portal customer's service requests: the list, the device choices for a new request, the
// details of one request, and the sending of a new one. The three notifiers share one path: build
// listens to the platform context and defers a first react, react turns the context into a
// fingerprint, and load reads under that fingerprint and publishes only if it still holds after
// the await. Context changes and disposal advance a generation counter in each object, so a late
// answer is dropped rather than shown for another customer. The create coordinator makes the same
// check but throws when superseded, and holds one lock per customer context.
std::optional<ActiveOrganizationContextFingerprint> currentPortalFingerprint(const kit::Ref& ref) {
  return portalCustomerFingerprint(ref.read(activeOrganizationPlatformContextProvider));
}

// Reads and loads start after the notice or build that asked for them.
template <class C, class F>
void afterNotice(const std::shared_ptr<C>& self, F&& run) {
  // Only a weak pointer waits in the queue, so a pending task does not prolong the controller's
  // life. If the controller is gone or unmounted when the microtask runs, nothing happens.
  std::weak_ptr<C> weak = self;
  kit::EventLoop::current().postMicrotask([weak, run = std::forward<F>(run)]() mutable {
    if (auto self = weak.lock(); self && self->mounted()) run(*self);
  });
}

}  // namespace

// ---- list

ServiceRequestListState PortalServiceRequestListController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        auto before = previous ? portalCustomerFingerprint(*previous) : std::nullopt;
        // Two missing fingerprints do not count as equal here, because react tells a missing
        // context (idle) from a context without portal access (denied). Going from signed out to a
        // context without access must therefore still reach react.
        if (before && before == portalCustomerFingerprint(next)) return;
        react(next);
      });
  ref().onDispose([this] {
    disposed_ = true;
    ++generation_;
  });
  // Called directly, react would set a state before build had returned its initial idle one.
  afterNotice(sharedSelf<PortalServiceRequestListController>(), [](PortalServiceRequestListController& self) {
    self.react(self.ref().read(activeOrganizationPlatformContextProvider));
  });
  return {Phase::idle};
}

void PortalServiceRequestListController::react(const std::optional<PlatformContext>& context) {
  // Advancing first makes a read still in flight stale, also on the branch below that starts no
  // new read.
  ++generation_;
  std::optional<Fingerprint> fingerprint = portalCustomerFingerprint(context);
  if (!fingerprint) {
    setState({context ? Phase::denied : Phase::idle});
    return;
  }
  kit::spawn(load(*fingerprint));
}

// Holds only for the newest load under an unchanged context. The order matters: disposed_ and
// mounted() are tested before ref() is used to read the context again.
bool PortalServiceRequestListController::isCurrent(std::int64_t generation,
                                                   const Fingerprint& fingerprint) const {
  return !disposed_ && mounted() && generation == generation_ &&
         currentPortalFingerprint(ref()) == fingerprint;
}

kit::Future<void> PortalServiceRequestListController::load(Fingerprint fingerprint) {
  std::optional<std::string> customer = portalCustomerIdOf(fingerprint);
  if (!customer) {
    setState({Phase::denied});
    co_return;
  }
  // Keeps the controller alive while the coroutine is suspended, since the code after the await
  // uses its members.
  auto self = sharedSelf<PortalServiceRequestListController>();
  // Each load takes its own number, so a retry replaces a running read for the same customer. If
  // the first load took 7, the retry takes 8 and the first answer fails the check, whichever
  // arrives first.
  const std::int64_t generation = ++generation_;
  setState({Phase::loading});
  bool failed = false;
  std::vector<ServiceRequestReadModel> requests;
  try {
    // The call sits inside the try together with the await, so a store that throws before
    // returning a future also ends in the failure phase.
    kit::Future<std::vector<ServiceRequestReadModel>> read =
        store_->listForCustomer(fingerprint.organizationId.value(), *customer);
    requests = co_await std::move(read);
  } catch (...) {
    failed = true;
  }
  if (!isCurrent(generation, fingerprint)) co_return;
  if (failed) {
    setState({Phase::failure});
  } else if (requests.empty()) {
    setState({Phase::empty});
  } else {
    setState(ServiceRequestListState::ready(std::move(requests)));
  }
}

// Reads the context anew instead of reusing the last fingerprint. The caller gets the future of
// the load itself; without portal access there is nothing to wait for, so a completed future is
// returned.
kit::Future<void> PortalServiceRequestListController::retry() {
  const std::optional<PlatformContext> context = ref().read(activeOrganizationPlatformContextProvider);
  if (std::optional<Fingerprint> fingerprint = portalCustomerFingerprint(context)) return load(*fingerprint);
  ++generation_;
  setState({context ? Phase::denied : Phase::idle});
  return kit::Future<void>::ready();
}

// ---- device options

PortalDeviceOptionsState PortalServiceRequestDeviceOptionsController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        auto before = previous ? portalCustomerFingerprint(*previous) : std::nullopt;
        // Unlike in the list, two missing fingerprints may be treated as equal, because react
        // answers notGranted whether or not a context exists.
        if (before == portalCustomerFingerprint(next)) return;
        react(next);
      });
  ref().onDispose([this] {
    disposed_ = true;
    ++generation_;
  });
  afterNotice(sharedSelf<PortalServiceRequestDeviceOptionsController>(),
              [](PortalServiceRequestDeviceOptionsController& self) {
                self.react(self.ref().read(activeOrganizationPlatformContextProvider));
              });
  return CustomerServiceRequestDeviceReferenceData::notGranted();
}

void PortalServiceRequestDeviceOptionsController::react(const std::optional<PlatformContext>& context) {
  const std::int64_t generation = ++generation_;
  std::optional<ActiveOrganizationContextFingerprint> fingerprint = portalCustomerFingerprint(context);
  if (!fingerprint) {
    setState(CustomerServiceRequestDeviceReferenceData::notGranted());
    return;
  }
  // The empty optional stands while the read runs, which also removes the previous customer's
  // devices from view at once.
  setState(std::nullopt);
  kit::spawn(load(*fingerprint, generation));
}

// The generation comes from react and is not advanced here, so a load that a later react has
// overtaken cannot make itself current again.
kit::Future<void> PortalServiceRequestDeviceOptionsController::load(
    ActiveOrganizationContextFingerprint fingerprint, std::int64_t generation) {
  auto self = sharedSelf<PortalServiceRequestDeviceOptionsController>();
  // Failure is the starting value, so a fingerprint that yields no customer id publishes failure
  // without asking the source.
  CustomerServiceRequestDeviceReferenceData data = CustomerServiceRequestDeviceReferenceData::failure();
  if (std::optional<std::string> customer = portalCustomerIdOf(fingerprint)) {
    try {
      kit::Future<CustomerServiceRequestDeviceReferenceData> read =
          source_->getForCustomer(fingerprint.organizationId.value(), *customer);
      data = co_await std::move(read);
    } catch (...) {
      data = CustomerServiceRequestDeviceReferenceData::failure();
    }
  }
  if (disposed_ || !mounted() || generation != generation_ || currentPortalFingerprint(ref()) != fingerprint)
    co_return;
  setState(std::move(data));
}

// ---- details

PortalServiceRequestDetailsState PortalServiceRequestDetailsController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        auto before = previous ? portalCustomerFingerprint(*previous) : std::nullopt;
        // As in the list, a missing fingerprint on both sides still goes to react, since idle and
        // denied differ.
        if (before && before == portalCustomerFingerprint(next)) return;
        react(next);
      });
  ref().onDispose([this] {
    disposed_ = true;
    ++generation_;
  });
  afterNotice(sharedSelf<PortalServiceRequestDetailsController>(),
              [](PortalServiceRequestDetailsController& self) {
                self.react(self.ref().read(activeOrganizationPlatformContextProvider));
              });
  return {};
}

void PortalServiceRequestDetailsController::react(const std::optional<PlatformContext>& context) {
  ++generation_;
  std::optional<Fingerprint> fingerprint = portalCustomerFingerprint(context);
  if (!fingerprint) {
    setState({context ? DetailsPhase::denied : DetailsPhase::idle});
    return;
  }
  kit::spawn(load(*fingerprint));
}

bool PortalServiceRequestDetailsController::isCurrent(std::int64_t generation,
                                                      const Fingerprint& fingerprint) const {
  return !disposed_ && mounted() && generation == generation_ &&
         currentPortalFingerprint(ref()) == fingerprint;
}

kit::Future<void> PortalServiceRequestDetailsController::load(Fingerprint fingerprint) {
  std::optional<std::string> customer = portalCustomerIdOf(fingerprint);
  if (!customer) {
    setState({DetailsPhase::denied});
    co_return;
  }
  // Holds the controller, and with it requestId_, across the await.
  auto self = sharedSelf<PortalServiceRequestDetailsController>();
  const std::int64_t generation = ++generation_;
  setState({DetailsPhase::loading});
  bool failed = false;
  std::optional<ServiceRequestReadModel> request;
  try {
    kit::Future<std::optional<ServiceRequestReadModel>> read =
        store_->getByIdForCustomer(fingerprint.organizationId.value(), *customer, requestId_);
    request = co_await std::move(read);
  } catch (...) {
    failed = true;
  }
  if (!isCurrent(generation, fingerprint)) co_return;
  if (failed) {
    // The returned record's organization and customer are compared with the fingerprint again
    // before it is shown. A request that was not found and one that belongs to another customer
    // both end as denied, so the screen does not reveal which it was.
    setState({DetailsPhase::failure});
  } else if (request && request->organizationId == fingerprint.organizationId.value() &&
             request->customerId == *customer) {
    setState({DetailsPhase::ready, std::move(request)});
  } else {
    setState({DetailsPhase::denied});
  }
}

kit::Future<void> PortalServiceRequestDetailsController::retry() {
  const std::optional<PlatformContext> context = ref().read(activeOrganizationPlatformContextProvider);
  if (std::optional<Fingerprint> fingerprint = portalCustomerFingerprint(context)) return load(*fingerprint);
  ++generation_;
  setState({context ? DetailsPhase::denied : DetailsPhase::idle});
  return kit::Future<void>::ready();
}

// ---- create

std::string portalServiceRequestCreateLockKey(const ActiveOrganizationContextFingerprint& fingerprint) {
  // Identity u1 in org-1 with role customer and customer c-1 gives "create:u1:org-1:customer:c-1".
  // The title and device are not part of the key, so two different requests from one customer
  // context still exclude each other.
  return "create:" + fingerprint.identityId.value() + ":" + fingerprint.organizationId.value() + ":" +
         fingerprint.membershipRole + ":" + portalCustomerIdOf(fingerprint).value_or("");
}

void PortalServiceRequestCreateCoordinator::onContextChanged(
    const std::optional<ActiveOrganizationContextFingerprint>& previous,
    const std::optional<ActiveOrganizationContextFingerprint>& next) {
  // A notice that leaves the fingerprint equal does not disturb a create that is waiting for its
  // answer.
  if (previous != next) ++generation_;
}

void PortalServiceRequestCreateCoordinator::dispose() {
  disposed_ = true;
  // A create still waiting at this point ends with the superseded exception.
  ++generation_;
}

// Outcomes come in two forms. Missing portal access, the writer's own answer and a writer that
// throws come back as a result; a second create under a held lock and a context that changed
// during the write are thrown.
kit::Future<ServiceRequestWriteResult> PortalServiceRequestCreateCoordinator::create(
    PortalServiceRequestCreateInput input) {
  const kit::Ref ref = ref_;
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      disposed_ ? std::nullopt : currentPortalFingerprint(ref);
  std::optional<std::string> customer = fingerprint ? portalCustomerIdOf(*fingerprint) : std::nullopt;
  if (!fingerprint || !customer)
    co_return ServiceRequestWriteResult(ServiceRequestWriteFailure{ServiceRequestWriteFailureCode::denied});
  // Keeps the auto-dispose provider, and so this coordinator, in place while the write is pending
  // even if no screen listens. The link is closed on the busy path and again after the write.
  kit::KeepAliveLink alive = ref.keepAlive();
  const std::string key = portalServiceRequestCreateLockKey(*fingerprint);
  // No suspension lies between this test and the insert below, so two creates on the event loop
  // cannot both find the key free.
  if (locks_.count(key) != 0) {
    alive.close();
    throw PortalServiceRequestMutationBusyException();
  }
  const std::int64_t token = ++tokens_;
  locks_[key] = token;
  const std::int64_t generation = generation_;
  // The generation catches what the fingerprint alone would miss. If a create starts at generation
  // 4 and the user switches to another customer and back, the fingerprint matches again but the
  // generation is 6, so the answer counts as superseded.
  auto isCurrent = [this, &ref, &fingerprint, generation] {
    return !disposed_ && generation == generation_ && currentPortalFingerprint(ref) == fingerprint;
  };
  std::optional<ServiceRequestWriteResult> result;
  bool superseded = false;
  try {
    CreateCustomerServiceRequestCommand command{.organizationId = fingerprint->organizationId.value(),
                                                .deviceId = input.deviceId,
                                                .title = input.title,
                                                .description = input.description,
                                                .priority = input.priority};
    kit::Future<ServiceRequestWriteResult> sent = writer_->create(std::move(command));
    ServiceRequestWriteResult answered = co_await std::move(sent);
    // The answer is dropped whatever it says, even a success, because it belongs to a context the
    // user has left.
    if (!isCurrent()) {
      superseded = true;
    } else {
      // Only a success changes what the list would show, so a refused create leaves the list as it
      // is.
      if (std::holds_alternative<ServiceRequestWriteSuccess>(answered))
        ref.invalidate(portalServiceRequestListProvider);
      result = std::move(answered);
    }
  } catch (...) {
    if (isCurrent()) {
      result = ServiceRequestWriteFailure{ServiceRequestWriteFailureCode::unavailable};
    } else {
      superseded = true;
    }
  }
  // Released before the throw below, so a superseded create does not leave its key locked. The
  // token comparison lets a create remove only the entry it made itself.
  auto held = locks_.find(key);
  if (held != locks_.end() && held->second == token) locks_.erase(held);
  alive.close();
  if (superseded) throw PortalServiceRequestMutationSupersededException();
  // When superseded is false, each path above has filled result, so it holds a value here.
  co_return std::move(*result);
}

// ---- providers

const kit::NotifierProvider<PortalServiceRequestListController> portalServiceRequestListProvider =
    kit::NotifierProvider<PortalServiceRequestListController>([](kit::Ref& ref) {
      return std::make_shared<PortalServiceRequestListController>(
          ref.watch(customerServiceRequestReadStoreProvider));
    })
        .named("portalServiceRequestListProvider")
        .autoDispose();

const kit::NotifierProvider<PortalServiceRequestDeviceOptionsController>
    portalServiceRequestDeviceOptionsProvider =
        kit::NotifierProvider<PortalServiceRequestDeviceOptionsController>([](kit::Ref& ref) {
          return std::make_shared<PortalServiceRequestDeviceOptionsController>(
              ref.watch(customerServiceRequestDeviceReferenceSourceProvider));
        })
            .named("portalServiceRequestDeviceOptionsProvider")
            .autoDispose();

// Keyed by request id, so each opened request has its own controller, phase and generation.
const kit::NotifierProvider<PortalServiceRequestDetailsController>::Family<std::string>
    portalServiceRequestDetailsProvider =
        kit::NotifierProvider<PortalServiceRequestDetailsController>::family<std::string>(
            [](kit::Ref& ref, const std::string& requestId) {
              return std::make_shared<PortalServiceRequestDetailsController>(
                  ref.watch(customerServiceRequestReadStoreProvider), requestId);
            })
            .named("portalServiceRequestDetailsProvider")
            .autoDispose();

const kit::Provider<std::shared_ptr<PortalServiceRequestCreateCoordinator>>
    portalServiceRequestCreateCoordinatorProvider =
        kit::Provider<std::shared_ptr<PortalServiceRequestCreateCoordinator>>([](kit::Ref& ref) {
          auto coordinator = std::make_shared<PortalServiceRequestCreateCoordinator>(
              ref, ref.watch(customerServiceRequestWriterProvider));
          // Both callbacks hold the coordinator weakly; the returned pointer is the owning one,
          // and a callback that outlives it does nothing.
          std::weak_ptr<PortalServiceRequestCreateCoordinator> weak = coordinator;
          ref.listen(activeOrganizationPlatformContextProvider,
                     [weak](const std::optional<PlatformContext>* previous,
                            const std::optional<PlatformContext>& next) {
                       if (auto c = weak.lock())
                         c->onContextChanged(previous ? portalCustomerFingerprint(*previous) : std::nullopt,
                                             portalCustomerFingerprint(next));
                     });
          ref.onDispose([weak] {
            if (auto c = weak.lock()) c->dispose();
          });
          return coordinator;
        })
            .named("portalServiceRequestCreateCoordinatorProvider")
            .autoDispose();

}  // namespace talvaris
