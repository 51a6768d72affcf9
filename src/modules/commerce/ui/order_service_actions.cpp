// The order service actions.
#include "src/modules/commerce/ui/order_service_actions.h"

#include "kit/async/helpers.h"
#include "kit/async/stream.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/commerce/data/order_service_source.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"
#include "src/modules/personal_commerce/texts/invoice_strings.h"
#include "src/modules/personal_commerce/ui/order_request_dialogs.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;
using kit::Json;

// The dialog's load takes a future of an optional, which supportState already returns; this brings
// invoiceContext to the same shape. The result always holds a value, and a failed call passes its
// exception on to the awaiting dialog.
kit::Future<std::optional<Json>> someJson(kit::Future<Json> call) {
  Json value = co_await call;
  co_return std::optional<Json>(std::move(value));
}

// Turns two outside changes, of the organization context and of the session, into one stream that
// an open dialog listens to. open() gives the dialog that stream together with a check of whether
// it is still current.
class OrderServiceActionsState final : public kit::ui::ConsumerState<OrderServiceActions> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The number added carries no meaning. It only wakes the dialog, which can then ask isCurrent
    // whether its context still holds.
    ref().listen(activeOrganizationContextSnapshotProvider,
                 [this](const ActiveOrganizationContextSnapshot*, const ActiveOrganizationContextSnapshot&) {
                   changes_.add(0);
                 });
    ref().listen(sessionAuthEpochProvider, [this](const int*, const int&) { changes_.add(0); });
    const personal_commerce::InvoiceStrings texts = personal_commerce::InvoiceStrings::of(context);
    return make<kit::ui::Wrap>(
        kit::ui::WidgetList{kit::ui::keyed<material::OutlinedButton>(
                                Key("order-service-invoice"), std::string(texts.text("title")),
                                material::ButtonOptions{.onPressed = [this] { kit::spawn(open(true)); },
                                                        .icon = make<kit::ui::Icon>("receipt")}),
                            kit::ui::keyed<material::OutlinedButton>(
                                Key("order-service-support"), std::string(texts.text("support")),
                                material::ButtonOptions{.onPressed = [this] { kit::spawn(open(false)); },
                                                        .icon = make<kit::ui::Icon>("support_agent")})},
        kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8});
  }

 private:
  // Notes the session epoch and the context revision at the press, then waits for the dialog to
  // finish. If the revision was 4 at the press and a switch makes it 5, isCurrent answers false
  // from then on.
  kit::Future<void> open(bool invoice) {
    // Keeps this state alive until the dialog has returned, as the coroutine goes on using its
    // members.
    auto self = retain();
    const int epoch = ref().read(sessionAuthEpochProvider);
    std::shared_ptr<ActingContextCoordinator> coordinator = ref().read(actingContextCoordinatorProvider);
    const std::int64_t revision = coordinator->revision();
    // The callbacks hold a weak reference, so a dialog that keeps them longer does not keep this
    // state alive too.
    std::weak_ptr<kit::ui::StateBase> weak = self;
    // The order matters: the weak reference is tested first, because mounted() and ref() may be
    // used only while the state exists.
    std::function<bool()> current = [this, weak, epoch, coordinator, revision] {
      if (weak.expired() || !mounted()) return false;
      return sessionEpochIsCurrent(ref(), epoch) && coordinator->revision() == revision;
    };
    std::shared_ptr<OrderServiceSource> services = ref().read(orderServiceSourceProvider);
    const SubscriptionOrderId orderId = widget().orderId;
    // A plain pointer into this state, so the listener hook tests the weak reference before it
    // follows it. Once the state is gone the hook returns an empty subscription.
    kit::StreamController<int>* changes = &changes_;
    personal_commerce::OrderRequestDialogOptions options{
        .isCurrent = current, .invalidations = [weak, changes](std::function<void()> listener) {
          if (weak.expired()) return kit::Subscription();
          return changes->stream().listen([listener](const int&) { listener(); });
        }};
    // Both branches capture the service and the order id by value, so the dialog stays with the
    // order it was opened for even if the widget is rebuilt with another.
    if (invoice) {
      options.load = [services, orderId]() { return someJson(services->invoiceContext(orderId)); };
      options.submit = [services, orderId](Json values) {
        return services->requestInvoice(orderId, std::move(values));
      };
      (void)co_await personal_commerce::showInvoiceRequestDialog(context(), std::move(options));
    } else {
      options.load = [services, orderId]() { return services->supportState(orderId); };
      options.submit = [services, orderId](Json values) {
        return services->requestSupport(orderId, std::move(values));
      };
      (void)co_await personal_commerce::showOrderSupportDialog(context(), std::move(options));
    }
  }

  // Broadcast, so each opened dialog can attach its own listener to the same stream.
  kit::StreamController<int> changes_{kit::StreamMode::broadcast};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrderServiceActions::createState() const {
  return std::make_unique<OrderServiceActionsState>();
}

}  // namespace talvaris::commerce
