// The portal's service-request list, device options, details and create coordinator.
#include "src/modules/customer_portal/logic/portal_service_request_controllers.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::customer_portal {

namespace {

using DetailsPhase = kit::LoadPhase;

// Reads the context as it is now, so comparing the result with a fingerprint taken earlier tells
// whether the portal customer has changed in between.
std::optional<ActiveOrganizationContextFingerprint> currentPortalFingerprint(const kit::Ref& ref) {
  return portalCustomerFingerprint(ref.read(activeOrganizationPlatformContextProvider));
}

// Reads and loads start after the notice or build that asked for them.
template <class C, class F>
void afterNotice(const std::shared_ptr<C>& self, F&& run) {
  // The queued task holds the controller weakly, so it does not prolong the controller's life. If
  // the controller is gone or unmounted by the time the task runs, nothing happens.
  std::weak_ptr<C> weak = self;
  kit::EventLoop::current().postMicrotask([weak, run = std::forward<F>(run)]() mutable {
    if (auto self = weak.lock(); self && self->mounted()) run(*self);
  });
}

}  // namespace

// ---- the customer's reads

template <class State>
State PortalCustomerReadController<State>::build() {
  this->ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        auto before = previous ? portalCustomerFingerprint(*previous) : std::nullopt;
        // A notice is skipped only when there was a portal customer before and it is the same one
        // now. Two missing fingerprints are not skipped: going from no context to a context
        // without a portal customer must still turn idle into denied.
        if (before && before == portalCustomerFingerprint(next)) return;
        react(next);
      });
  // The flag and the clock both make isCurrent false, so a read that is still out cannot set state
  // after disposal.
  this->ref().onDispose([this] {
    disposed_ = true;
    clock_.invalidate();
  });
  // The first read is queued, so build returns its default state before react sets another one.
  afterNotice(this->template sharedSelf<PortalCustomerReadController>(),
              [](PortalCustomerReadController& self) {
                self.react(self.ref().read(activeOrganizationPlatformContextProvider));
              });
  return {};
}

template <class State>
void PortalCustomerReadController<State>::react(const std::optional<PlatformContext>& context) {
  // Runs before the fingerprint is looked at, so a pending answer is dropped even when the new
  // context starts no read of its own.
  clock_.invalidate();
  std::optional<Fingerprint> fingerprint = portalCustomerFingerprint(context);
  if (!fingerprint) {
    // A context without a portal customer is a refusal; no context at all just means there is
    // nothing to show yet.
    this->setState({context ? Phase::denied : Phase::idle});
    return;
  }
  kit::spawn(load(*fingerprint));
}

template <class State>
bool PortalCustomerReadController<State>::isCurrent(kit::RequestClock<>::Ticket generation,
                                                    const Fingerprint& fingerprint) const {
  // The cheap flags come first, so the provider is not read through a disposed or unmounted
  // controller. The ticket catches a newer read for the same customer, and the fingerprint catches
  // a context that has changed since the read began.
  return !disposed_ && this->mounted() && clock_.isLatest(generation) &&
         currentPortalFingerprint(this->ref()) == fingerprint;
}

// The fingerprint is taken by value because the coroutine needs it after the caller's copy is
// gone.
template <class State>
kit::Future<void> PortalCustomerReadController<State>::load(Fingerprint fingerprint) {
  std::optional<CustomerId> customer = portalCustomerIdOf(fingerprint);
  if (!customer) {
    this->setState({Phase::denied});
    co_return;
  }
  // Held in the coroutine frame, this keeps the controller alive until the answer has been
  // handled.
  auto self = this->template sharedSelf<PortalCustomerReadController>();
  // Beginning a ticket makes earlier ones outdated: if a retry starts while a first read is out,
  // only the retry's answer can be shown, in whichever order they arrive.
  const kit::RequestClock<>::Ticket generation = clock_.begin();
  this->setState({Phase::loading});
  // Stays empty when the read throws, so answers and failures pass the same isCurrent check. A
  // late failure of an outdated read is dropped and does not overwrite the newer state.
  std::optional<State> answered;
  try {
    kit::Future<State> sent = read(fingerprint, *customer);
    answered.emplace(co_await std::move(sent));
  } catch (...) {
    answered.reset();
  }
  if (!isCurrent(generation, fingerprint)) co_return;
  if (!answered) {
    this->setState({Phase::failure});
  } else {
    this->setState(std::move(*answered));
  }
}

// Starts from the context as it is now, not from the one that failed. The future ends with the new
// read, or is ready at once when there is no portal customer to read for.
template <class State>
kit::Future<void> PortalCustomerReadController<State>::retry() {
  const std::optional<PlatformContext> context = this->ref().read(activeOrganizationPlatformContextProvider);
  if (std::optional<Fingerprint> fingerprint = portalCustomerFingerprint(context)) return load(*fingerprint);
  clock_.invalidate();
  this->setState({context ? Phase::denied : Phase::idle});
  return kit::Future<void>::ready();
}

// The member templates are defined in this source file, so each state type used elsewhere needs an
// explicit instantiation here. A controller with a new state type would fail to link without its
// own line.
template class PortalCustomerReadController<service_requests::ServiceRequestListState>;
template class PortalCustomerReadController<PortalServiceRequestDetailsState>;

// ---- list

kit::Future<service_requests::ServiceRequestListState> PortalServiceRequestListController::read(
    Fingerprint fingerprint, CustomerId customerId) const {
  auto store = store_;
  kit::Future<std::vector<service_requests::ServiceRequestReadModel>> sent =
      store->listForCustomer(fingerprint.organizationId, customerId);
  std::vector<service_requests::ServiceRequestReadModel> requests = co_await std::move(sent);
  // No requests is a phase of its own, so ready is used only with at least one request.
  if (requests.empty()) co_return service_requests::ServiceRequestListState{kit::LoadPhase::empty};
  co_return service_requests::ServiceRequestListState::ready(std::move(requests));
}

// ---- device options

PortalDeviceOptionsState PortalServiceRequestDeviceOptionsController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        auto before = previous ? portalCustomerFingerprint(*previous) : std::nullopt;
        // Unlike the customer reads above, two missing fingerprints count as equal here: with or
        // without a context, the state would be notGranted both times.
        if (before == portalCustomerFingerprint(next)) return;
        react(next);
      });
  ref().onDispose([this] {
    disposed_ = true;
    clock_.invalidate();
  });
  afterNotice(sharedSelf<PortalServiceRequestDeviceOptionsController>(),
              [](PortalServiceRequestDeviceOptionsController& self) {
                self.react(self.ref().read(activeOrganizationPlatformContextProvider));
              });
  // This stands until the queued react has looked at the context.
  return CustomerServiceRequestDeviceReferenceData::notGranted();
}

void PortalServiceRequestDeviceOptionsController::react(const std::optional<PlatformContext>& context) {
  // The ticket is taken here and not in load, so losing the portal customer also outdates a load
  // that is still out.
  const kit::RequestClock<>::Ticket generation = clock_.begin();
  std::optional<ActiveOrganizationContextFingerprint> fingerprint = portalCustomerFingerprint(context);
  if (!fingerprint) {
    setState(CustomerServiceRequestDeviceReferenceData::notGranted());
    return;
  }
  // Clears the options before the load starts, so the previous customer's devices are not shown
  // while the new ones are fetched.
  setState(std::nullopt);
  kit::spawn(load(*fingerprint, generation));
}

kit::Future<void> PortalServiceRequestDeviceOptionsController::load(
    ActiveOrganizationContextFingerprint fingerprint, kit::RequestClock<>::Ticket generation) {
  auto self = sharedSelf<PortalServiceRequestDeviceOptionsController>();
  // Failure is the starting value, so a fingerprint without a customer ends there without asking
  // the source.
  CustomerServiceRequestDeviceReferenceData data = CustomerServiceRequestDeviceReferenceData::failure();
  if (std::optional<CustomerId> customer = portalCustomerIdOf(fingerprint)) {
    try {
      kit::Future<CustomerServiceRequestDeviceReferenceData> read =
          source_->getForCustomer(fingerprint.organizationId, *customer);
      data = co_await std::move(read);
    } catch (...) {
      data = CustomerServiceRequestDeviceReferenceData::failure();
    }
  }
  // Checked after the await and before any state is set. An answer for an earlier customer, or one
  // overtaken by a newer ticket, leaves without a trace.
  if (disposed_ || !mounted() || !clock_.isLatest(generation) ||
      currentPortalFingerprint(ref()) != fingerprint)
    co_return;
  setState(std::move(data));
}

// ---- details

kit::Future<PortalServiceRequestDetailsState> PortalServiceRequestDetailsController::read(
    Fingerprint fingerprint, CustomerId customerId) const {
  auto store = store_;
  kit::Future<std::optional<service_requests::ServiceRequestReadModel>> sent =
      store->getByIdForCustomer(fingerprint.organizationId, customerId, requestId_);
  std::optional<service_requests::ServiceRequestReadModel> request = co_await std::move(sent);
  // The answer is compared with the organization and customer that were asked for, not taken on
  // the store's word. A request that does not exist and one that belongs to another customer both
  // end as denied, so the screen cannot tell them apart.
  if (request && request->organizationId == fingerprint.organizationId && request->customerId == customerId) {
    co_return PortalServiceRequestDetailsState{DetailsPhase::ready, std::move(request)};
  }
  co_return PortalServiceRequestDetailsState{DetailsPhase::denied};
}

// ---- create

std::string portalServiceRequestCreateLockKey(const ActiveOrganizationContextFingerprint& fingerprint) {
  // Joins identity, organization, role and customer, so a create is only held up by another with
  // all four the same. For identity i-1, organization o-1 and customer c-1 the key is
  // "create:i-1:o-1:", the role's wire name, then ":c-1". The last part is empty without a
  // customer, a case create() turns away earlier.
  return "create:" + fingerprint.identityId.value() + ":" + fingerprint.organizationId.value() + ":" +
         std::string(membershipRoleWire(fingerprint.membershipRole)) + ":" +
         (portalCustomerIdOf(fingerprint) ? portalCustomerIdOf(fingerprint)->value() : std::string());
}

void PortalServiceRequestCreateCoordinator::onContextChanged(
    const std::optional<ActiveOrganizationContextFingerprint>& previous,
    const std::optional<ActiveOrganizationContextFingerprint>& next) {
  // Outdates a create that is still out. Moving from customer A to B and back to A changes the
  // clock twice, so a create sent under the first A is superseded although the fingerprint matches
  // again.
  if (previous != next) clock_.invalidate();
}

// After this, create() answers denied without reading the context, and a create still waiting for
// its answer ends as superseded.
void PortalServiceRequestCreateCoordinator::dispose() {
  disposed_ = true;
  clock_.invalidate();
}

// Refusals and write failures come back as results, while a busy lock and a superseded answer are
// thrown, so callers must handle both ways. The steps depend on their order: find the customer,
// keep the provider alive, take the lock, note the clock, send, then undo the lock and link before
// reporting.
kit::Future<service_requests::ServiceRequestWriteResult> PortalServiceRequestCreateCoordinator::create(
    PortalServiceRequestCreateInput input) {
  const kit::Ref ref = ref_;
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      disposed_ ? std::nullopt : currentPortalFingerprint(ref);
  std::optional<CustomerId> customer = fingerprint ? portalCustomerIdOf(*fingerprint) : std::nullopt;
  if (!fingerprint || !customer)
    co_return service_requests::ServiceRequestWriteResult(
        service_requests::ServiceRequestWriteFailure{WriteOutcome::denied});
  // The coordinator's provider is auto-disposed. The link keeps it from being dropped, and the
  // create with it, when the last listener leaves during the write.
  kit::KeepAliveLink alive = ref.keepAlive();
  const std::string key = portalServiceRequestCreateLockKey(*fingerprint);
  const std::optional<std::int64_t> token = locks_.tryAcquire(key);
  if (!token) {
    // This throw leaves before the shared cleanup below, so the link must be closed here. There is
    // no lock to release, since none was acquired.
    alive.close();
    throw PortalServiceRequestMutationBusyException();
  }
  // Reads the clock without starting a new ticket, so creates do not outdate one another; context
  // changes and disposal do that.
  const kit::RequestClock<>::Ticket generation = clock_.current();
  auto isCurrent = [this, &ref, &fingerprint, generation] {
    return !disposed_ && clock_.isLatest(generation) && currentPortalFingerprint(ref) == fingerprint;
  };
  std::optional<service_requests::ServiceRequestWriteResult> result;
  // The outcome is noted and thrown after the cleanup. A throw inside the try would be caught by
  // the handler below, and one inside the handler would skip the release of the lock.
  bool superseded = false;
  try {
    CreateCustomerServiceRequestCommand command{.organizationId = fingerprint->organizationId,
                                                .deviceId = input.deviceId,
                                                .title = input.title,
                                                .description = input.description,
                                                .priority = input.priority};
    kit::Future<service_requests::ServiceRequestWriteResult> sent = writer_->create(std::move(command));
    service_requests::ServiceRequestWriteResult answered = co_await std::move(sent);
    if (!isCurrent()) {
      superseded = true;
    } else {
      // The list is refreshed only after a successful write that still belongs to the current
      // customer; a refused write has changed nothing to reload.
      if (std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(answered))
        ref.invalidate(portalServiceRequestListProvider);
      result = std::move(answered);
    }
  } catch (...) {
    // A throw from the writer becomes an ordinary unavailable result, but only while the same
    // customer is active; otherwise it counts as superseded like a late answer.
    if (isCurrent()) {
      result = service_requests::ServiceRequestWriteFailure{WriteOutcome::unavailable};
    } else {
      superseded = true;
    }
  }
  // Reached after success, failure and supersession alike, so the same key can be locked again.
  // The token ties the release to this acquisition.
  locks_.release(key, *token);
  alive.close();
  if (superseded) throw PortalServiceRequestMutationSupersededException();
  // The result is set whenever superseded is false: each branch above sets exactly one of the two.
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

const kit::NotifierProvider<PortalServiceRequestDetailsController>::Family<ServiceRequestId>
    portalServiceRequestDetailsProvider =
        kit::NotifierProvider<PortalServiceRequestDetailsController>::family<ServiceRequestId>(
            [](kit::Ref& ref, const ServiceRequestId& requestId) {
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
          // The callbacks hold the coordinator weakly, so registering them does not keep it alive.
          std::weak_ptr<PortalServiceRequestCreateCoordinator> weak = coordinator;
          ref.listen(activeOrganizationPlatformContextProvider,
                     [weak](const std::optional<PlatformContext>* previous,
                            const std::optional<PlatformContext>& next) {
                       // Without an earlier context the previous fingerprint is none, so a first
                       // notice that brings a portal customer counts as a change.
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

}  // namespace talvaris::customer_portal
