// The commerce return page.
#include "src/modules/commerce/ui/commerce_return_page.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/commerce/data/commerce_amounts.h"
#include "src/modules/commerce/logic/commerce_access_refresh.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"
#include "src/modules/commerce/ui/order_service_actions.h"
#include "src/modules/personal_account/ui/personal_account_shell.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/platform/membership_role.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;
using kit::Json;

// Follows one order's checkout receipt and shows it as loading, failed or readable. Each build
// watches the session, the active organisation and the receipt, so a change in one of them redraws
// the page. Beside the display, a listener on the same receipt starts the access refresh once
// payment is approved, and a set of keys keeps that from repeating. The retry button invalidates
// the receipt provider, which has it read anew and sends the result down the same path.
class CommerceReturnPageState final : public kit::ui::ConsumerState<CommerceReturnPage> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const int epoch = ref().watch(sessionAuthEpochProvider);
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    // Without an order there is no receipt to watch, so the page ends here with a failure that
    // offers no retry.
    if (!widget().order) return page(failedBody(context, std::nullopt));
    const SubscriptionOrderId order = *widget().order;
    // The refresh sits in a listener and not in the build itself, because a rebuild for another
    // reason must not start it. The epochs are captured by value and belong to the build that
    // registered the listener.
    ref().listen(checkoutReceiptProvider(order),
                 [this, epoch, contextEpoch = snapshot.epoch, order](const kit::AsyncValue<Json>*,
                                                                     const kit::AsyncValue<Json>& next) {
                   // A reload can still carry the previous value, and so can an error. Waiting for
                   // a settled value keeps an old approval from triggering the refresh.
                   if (next.isLoading() || next.hasError() || !next.hasValue()) return;
                   const Json& receipt = *next.valueOrNull();
                   if (receipt["status"] != Json("approved")) return;
                   const std::optional<OrganizationId> organization =
                       OrganizationId::from(commerceText(receipt["organizationId"]));
                   // A receipt without a usable organisation id gives nothing to refresh; leaving
                   // before the insertion below keeps its key free for a later receipt.
                   if (!organization) return;
                   // With session epoch 3 and context epoch 7 the key reads "3:7:" followed by the
                   // order. A new login or a changed organisation context gives a new key, so the
                   // refresh may run again for the same order.
                   const std::string key =
                       std::to_string(epoch) + ":" + std::to_string(contextEpoch) + ":" + order.value();
                   // insert reports false for a key already present, which makes the test and the
                   // marking one step. The key is stored before the refresh starts, so a second
                   // notification can't start it twice.
                   if (!refreshedKeys_.insert(key).second) return;
                   ref().read(commerceAccessRefreshProvider)(*organization);
                 });
    const kit::AsyncValue<Json>& receipt = ref().watch(checkoutReceiptProvider(order));
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    WidgetPtr body;
    // The first load has neither a value nor an error yet. During a reload that still has a value
    // this test fails, and the receipt below stays visible instead of flickering to a spinner.
    if (receipt.isLoading() && !receipt.hasValue() && !receipt.hasError()) {
      body = make<kit::ui::Center>(
          kit::ui::keyed<material::CircularProgressIndicator>(Key("return-loading"), std::nullopt));
    } else if (receipt.hasError() && !receipt.isLoading()) {
      // Reached when an error has settled, even if an older value is still held.
      body = failedBody(context, order);
    } else if (receipt.hasValue()) {
      body = receiptView(context, *receipt.valueOrNull());
    } else {
      // Mostly a retry after a failed first load: the old error is still there, loading has begun,
      // and there is no value to show.
      body = make<kit::ui::Center>(
          kit::ui::keyed<material::CircularProgressIndicator>(Key("return-loading"), std::nullopt));
    }
    return page(std::move(body));
  }

 private:
  // Wraps whichever body was chosen in the same scrolling card, at most 720 wide.
  WidgetPtr page(WidgetPtr body) {
    WidgetPtr card = make<material::Card>(make<kit::ui::Padding>(kit::ui::EdgeInsets::all(20), body));
    return make<personal_account::PersonalAccountShell>(
        make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24), make<kit::ui::Center>(make<kit::ui::ConstrainedBox>(
                                              kit::ui::BoxConstraints{.maxWidth = 720}, card)))),
        PersonalDestination::organizations);
  }

  // The failure, and for an order its services and a retry (without one there is nothing to read again).
  WidgetPtr failedBody(kit::ui::BuildContext& context, const std::optional<SubscriptionOrderId>& order) {
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    WidgetList lines{
        kit::ui::keyed<kit::ui::Text>(Key("return-load-failed"), std::string(b4.text("loadFailed")))};
    if (order) {
      lines.push_back(make<OrderServiceActions>(*order));
      lines.push_back(retryButton(b4));
    }
    return make<kit::ui::Column>(
        std::move(lines), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                               .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  WidgetPtr retryButton(const OrganizationCommerceTexts& b4) {
    return kit::ui::keyed<material::TextButton>(
        Key("return-retry"), std::string(b4.text("retry")), material::ButtonOptions{.onPressed = [this] {
          // The press can arrive after the state has left the tree, hence the mounted check. The
          // order is read from the widget at that moment, not from the build that made the button.
          if (mounted() && widget().order) ref().invalidate(checkoutReceiptProvider(*widget().order));
        }});
  }

  // Has to be called during a build, because it watches the selector options. While they load or
  // after an error the answer is false, and the watch brings a rebuild when they arrive.
  bool ownsOrganization(const OrganizationId& organizationId) {
    const auto& options = ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    if (options.isLoading() || options.hasError() || !options.hasValue()) return false;
    for (const ActiveOrganizationSelectorOption& option : *options.valueOrNull()) {
      // The four conditions must hold for the same option: being owner of one organisation and a
      // member of another doesn't count.
      if (organizationId == option.organization.organizationId &&
          option.membership.role == MembershipRole::owner && option.membership.isActive &&
          option.organization.isAvailable)
        return true;
    }
    return false;
  }

  WidgetPtr receiptView(kit::ui::BuildContext& context, const Json& receipt) {
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    const std::string language = b4.languageCode();
    const material::ThemeData& theme = material::Theme::of(context);
    const bool resolution = receipt["paymentState"] == Json("requires_resolution");
    const bool approved = receipt["status"] == Json("approved");
    // An open resolution outranks approval: a receipt that is approved but has the payment state
    // "requires_resolution" shows "requiresResolution". Statuses other than "approved" show as
    // processing.
    const char* state = resolution ? "requiresResolution" : approved ? "paymentConfirmed" : "processing";
    WidgetList lines{make<kit::ui::Text>(std::string(b4.text("commerce")),
                                         kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}),
                     make<kit::ui::Text>(commerceText(receipt["planName"]) + " · " +
                                         commerceMoney(language, commerceReceiptAmount(receipt))),
                     kit::ui::keyed<kit::ui::Text>(Key("return-state"), std::string(b4.textOrKey(state))),
                     make<kit::ui::Text>(std::string(b4.text("period")) + ": " +
                                         commerceDate(language, receipt["accessStartsAt"]) + " — " +
                                         commerceDate(language, receipt["accessEndsAt"]))};
    const std::optional<OrganizationId> organizationId =
        OrganizationId::from(commerceText(receipt["organizationId"]));
    // Ownership is tested after the cheaper conditions and after the id is known to be present,
    // since it dereferences that id. The button also needs a handler from the page's creator.
    if (approved && !resolution && organizationId && ownsOrganization(*organizationId) &&
        widget().onOpenOrganization) {
      // The callback takes copies of the handler and the id, because the locals are gone by the
      // time it is pressed.
      lines.push_back(kit::ui::keyed<material::FilledButton>(
          Key("return-open-organization"),
          std::string(PublicOfferStrings::of(context).text("organizationDetails")),
          material::ButtonOptions{
              .onPressed = [open = widget().onOpenOrganization, id = *organizationId] { open(id); }}));
    }
    // Offered for a readable receipt too, so that an order still being processed can be checked
    // again.
    lines.push_back(retryButton(b4));
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(lines), 10),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Keys of refreshes already started. They survive rebuilds and end with this state object, so a
  // newly opened page may refresh once more.
  std::set<std::string> refreshedKeys_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CommerceReturnPage::createState() const {
  return std::make_unique<CommerceReturnPageState>();
}

}  // namespace talvaris::commerce
