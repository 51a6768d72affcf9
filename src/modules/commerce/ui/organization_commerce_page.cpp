// The organization commerce page: the app bar, the catalogue, the offer and order cards and the buy flow.
#include "src/modules/commerce/ui/organization_commerce_page.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/async/stream.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/os/platform_state.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/identity/session_state_providers.h"

#include "src/l10n/localization_scope.h"
#include "src/modules/commerce/data/commerce_offer_rows.h"
#include "src/modules/commerce/data/order_service_source.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/checkout_opener.h"
#include "src/modules/commerce/logic/commerce_access_refresh.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/logic/commerce_request_ids.h"
#include "src/modules/commerce/logic/organization_commerce_data.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"
#include "src/modules/commerce/ui/organization_commerce_catalog.h"
#include "src/modules/personal_commerce/texts/invoice_strings.h"
#include "src/modules/personal_commerce/ui/order_request_dialogs.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;
using kit::Json;

// An offer's or an order's lines on a card, keyed `key`.
WidgetPtr commerceCard(const std::string& key, WidgetList lines) {
  // The card's own margin is zero because content() already puts a gap of 12 between the entries
  // of its column; a margin here would add to that gap.
  return kit::ui::keyed<material::Card>(
      Key(key), make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), commerceColumn(std::move(lines), 4)),
      material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
}

// The reason a zero-charge acceptance that was not approved fails; no refusal text matches it.
constexpr const char* kNotApproved = "zero-charge acceptance not approved";

// The OrganizationCommerceTexts text of a key the data names (a status, a billing period), the key itself
// when unknown.
std::string keyText(const OrganizationCommerceTexts& b4, const Json& key, std::string_view fallback) {
  // The fallback is itself a key and goes through the same lookup, so an order whose status is
  // null or not a string reads as the text for "pending_payment", not as an empty line.
  return std::string(b4.textOrKey(key.isString() ? key.asString() : fallback));
}

// An offer's billing period as its cadence ("monthly") beside the price, and as the length of access
// ("month") where the offer names no end; another period is a key of the commerce texts
// (OrganizationCommerceTexts, else the catalogue's OrganizationCommerceTexts), shown as itself when neither
// table has it.
std::string cadenceText(const OrganizationCommerceTexts& b4, const OrganizationCommerceTexts& b5,
                        const Json& period) {
  if (period == Json("month")) return std::string(b4.text("monthly"));
  if (period == Json("year")) return std::string(b4.text("yearly"));
  // A null, missing or non-string period has no key to look up, so it gets the generic period
  // label. This test must come before asString() below.
  if (!period.isString()) return std::string(b4.text("period"));
  const std::string_view key = period.asString();
  if (!OrganizationCommerceTexts::hasKey(key) && OrganizationCommerceTexts::hasKey(key))
    return std::string(b5.text(key));
  return std::string(b4.textOrKey(key));
}
std::string periodLengthText(const OrganizationCommerceTexts& b4, const OrganizationCommerceTexts& b5,
                             const Json& period) {
  // Month and year take the length wording from b5, and any other period falls back to the cadence
  // wording. An offer billed by "month" therefore reads "monthly" beside its price but uses the
  // text of "month" as the end of its period line.
  if (period == Json("month") || period == Json("year")) return std::string(b5.text(period.asString()));
  return cadenceText(b4, b5, period);
}

// A module of an offer: its display name, or the name the offer stored when the key has no text of its own.
std::string offerModuleName(const std::string& language, const Json& module) {
  const std::string key = commerceText(module["module_key_snapshot"]);
  // Getting the same key back means there is no display name for it, so the name stored with the
  // offer is used.
  if (displayNameKeyForModuleKey(key) == key) return commerceText(module["module_name_snapshot"]);
  // One key goes in and the first label is taken, so this relies on the label list not being empty
  // for a known key.
  return catalogModuleChipLabels(language, {key}).front();
}

// A limit as display text: the override wins, then the plan's value, then "∞" when neither holds a
// number or a non-empty string. With a null override and a plan value of 25 the card shows 25. An
// override of 0 is still a number, so it is shown as 0 and does not fall through to the plan.
std::string limitValue(const Json& offer, const char* override, const char* plan) {
  for (const Json* value : {&offer[override], &offer[plan]}) {
    if (value->isNumber()) return commerceNumber(*value)->toString();
    if (value->isString() && !value->asString().empty()) return std::string(value->asString());
  }
  return "∞";
}

// Without a focus every entry passes. With one, a single module with that key is enough, and an
// entry with no modules is left out.
bool passesFocus(const Json& entry, const std::optional<std::string>& focus) {
  if (!focus) return true;
  for (const Json& module : catalogRows(entry["modules"])) {
    if (module["module_key_snapshot"] == Json(*focus)) return true;
  }
  return false;
}

// The first order in list order that belongs to this offer and still awaits payment, returned as a
// copy. offerCard() uses it to continue that order where it would otherwise create another one.
std::optional<Json> pendingOrderOf(const Json& offer, const std::vector<CommerceOrderRow>& orders) {
  for (const CommerceOrderRow& order : orders) {
    if (order.row["commercial_offer_id"] == offer["id"] && order.row["status"] == Json("pending_payment"))
      return order.row;
  }
  return std::nullopt;
}

// Reads a whole number given either as a JSON number or as numeric text, so 7 and "7" both give 7.
// Anything that does not fit a 64-bit integer throws, with `what` naming the field in the message;
// buy() turns that into a failure message before any request is sent.
std::int64_t integerOf(const Json& value, std::string_view what) {
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value)) return *whole;
  if (value.isString()) {
    const std::optional<kit::Decimal> number = commerceNumber(value);
    if (number) {
      if (const std::optional<std::int64_t> whole = number->toInt64()) return *whole;
    }
  }
  throw kit::StateError(std::string(what) + " must be an integer");
}

// The page's state. busy_ lets one purchase run at a time, and each asynchronous action takes a
// currentCheck() at its start and tests it again after waiting, before it shows a result. A change
// of organization context or session makes those checks fail, so an answer that belongs to the old
// context is dropped without a message.
class OrganizationCommercePageState final : public kit::ui::ConsumerState<OrganizationCommercePage> {
 public:
  void initState() override {
    // The provider may hold no lifecycle object; the page then works the same but does not refresh
    // by itself when the app comes back to the front.
    if (std::shared_ptr<kit::AppLifecycle> lifecycle = ref().read(appLifecycleProvider)) {
      lifecycle_ = lifecycle->lifecycleChanges().listen([this](kit::AppLifecycleState state) {
        if (state == kit::AppLifecycleState::resumed) resumed();
      });
    }
  }

  void dispose() override {
    // The lifecycle callback captures a bare `this`, so the subscription must end with the state.
    lifecycle_.cancel();
    // Outdates the tickets held by running actions, so their next check fails and they stop before
    // touching the page.
    clock_.invalidate();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationCommercePageOptions& options = widget().options;
    // watch() rebuilds the page for a new snapshot, while the two listen() calls below run
    // contextChanged() for its side effects. Both are needed: a rebuild alone would leave request
    // ids and running actions of the old context in place.
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    ref().listen(activeOrganizationContextSnapshotProvider,
                 [this](const ActiveOrganizationContextSnapshot*, const ActiveOrganizationContextSnapshot&) {
                   contextChanged();
                 });
    ref().listen(sessionAuthEpochProvider, [this](const int*, const int&) { contextChanged(); });
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    // Returning here, before the data providers are watched, means that this build does not
    // subscribe a member who is not the owner to the commerce data.
    if (!isOwner(snapshot)) {
      return make<material::Scaffold>(
          material::ScaffoldOptions{.body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
                                        Key("commerce-ask-owner"), std::string(b4.text("askOwner"))))});
    }
    // The build system data serves only the mode without a chosen public offer. With a selection
    // the page reads the organization's commerce data, even in build system mode.
    const bool buildSystemData = options.buildSystemMode && !options.publicOfferSelection;
    const kit::AsyncValue<Json>& data =
        ref().watch(buildSystemData ? organizationBuildSystemDataProvider : organizationCommerceDataProvider);
    // Only the loading state of the availability is used here, to hold back the actions; its value
    // is not read in this method.
    bool availabilityLoading = false;
    if (options.publicOfferSelection) {
      availabilityLoading =
          ref().watch(publicOfferAvailabilityProvider(pairOf(*options.publicOfferSelection))).isLoading();
    }
    // Stored in a field during build so that refreshCatalog() and buy(), which run later from
    // callbacks, see the same state as the buttons. Outside build system mode it stays false, so
    // loading does not block those two there.
    catalogLoading_ = options.buildSystemMode && (data.isLoading() || availabilityLoading);

    const PublicOfferStrings offers = PublicOfferStrings::of(context);
    // An empty callback turns the button off. The same two flags are tested again in
    // refreshCatalog(), which also has callers other than this button.
    WidgetList actions{kit::ui::keyed<material::IconButton>(
        Key("commerce-refresh"), "refresh",
        material::IconButtonOptions{
            .onPressed = busy_ || catalogLoading_ ? std::function<void()>() : [this] { refreshCatalog(); },
            .tooltip = std::string(b4.text("retry"))})};
    WidgetPtr leading;
    if (options.onBack) {
      leading = kit::ui::keyed<material::IconButton>(
          Key("commerce-back"), "arrow_back",
          material::IconButtonOptions{.onPressed = options.onBack,
                                      .tooltip = std::string(offers.text("back"))});
    }
    // The bar is told not to supply its own leading button, so a back arrow appears only when the
    // options provide onBack.
    WidgetPtr appBar = make<material::AppBar>(material::AppBarOptions{
        .title = std::string(options.buildSystemMode ? offers.text("buildSystem") : b4.text("commerce")),
        .leading = leading,
        .actions = std::move(actions),
        .automaticallyImplyLeading = false});

    WidgetPtr body;
    // The order of the branches matters: loading is tested first, so the spinner replaces the
    // content, and any button on it, for as long as the data reports loading.
    if (data.isLoading()) {
      body = make<kit::ui::Center>(
          kit::ui::keyed<material::CircularProgressIndicator>(Key("commerce-loading"), std::nullopt));
    } else if (data.hasError()) {
      // The retry button here is not switched off by the flags; a press while they are set ends in
      // the guard of refreshCatalog().
      body = make<kit::ui::Column>(
          WidgetList{
              kit::ui::keyed<kit::ui::Text>(Key("commerce-load-failed"), std::string(b4.text("loadFailed"))),
              kit::ui::keyed<material::TextButton>(
                  Key("commerce-retry"), std::string(b4.text("retry")),
                  material::ButtonOptions{.onPressed = [this] { refreshCatalog(); }})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    } else if (data.hasValue()) {
      body = content(context, *data.valueOrNull());
    } else {
      body = kit::ui::SizedBox::shrink();
    }
    return make<material::Scaffold>(
        material::ScaffoldOptions{.appBar = appBar,
                                  .body = make<kit::ui::SingleChildScrollView>(
                                      make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), body))});
  }

 private:
  using Current = std::function<bool()>;

  // A snapshot without a fingerprint counts as not being the owner. A true result therefore also
  // proves that the fingerprint is set, which buy() relies on when it reads the organization id.
  static bool isOwner(const ActiveOrganizationContextSnapshot& snapshot) {
    return snapshot.fingerprint && snapshot.fingerprint->membershipRole == MembershipRole::owner;
  }

  static PublicOfferPair pairOf(const PublicOfferSelection& selection) {
    return PublicOfferPair{.preset = selection.presetVersionId, .price = selection.priceVersionId};
  }

  // Cuts off everything begun under the old organization context or session: request ids are
  // forgotten, tickets go stale and open invoice dialogs are notified. receiptsSending_ is left
  // alone because sendReceipt() removes its own entry when the answer arrives.
  void contextChanged() {
    requestIds_.clear();
    clock_.invalidate();
    // The value 0 carries no meaning; listeners ignore it and react only to the event.
    contextChanges_.add(0);
    // busy_ has to be cleared here, because an interrupted buy() returns on its failed check
    // without resetting it. Without this line the buy buttons would stay off after a switch in the
    // middle of a purchase.
    if (mounted() && busy_) setState([this] { busy_ = false; });
  }

  // Decides whether coming back to the app calls for fresh data. In build system mode each return
  // qualifies, otherwise only one that follows an opened checkout.
  void resumed() {
    if (!mounted() || busy_) return;
    if (!widget().options.buildSystemMode && !checkoutOpened_) return;
    const material::RoutePtr route = material::routeOf(context());
    // While a dialog or another page covers this one nothing is refreshed. checkoutOpened_ is not
    // yet cleared at this point, so a later return can still trigger the refresh.
    if (route && !route->isCurrent()) return;
    checkoutOpened_ = false;
    refreshCatalog();
  }

  void refreshCatalog() {
    if (!mounted() || busy_ || catalogLoading_) return;
    // read() is used and not watch(), since this runs from callbacks outside build. The role is
    // tested again because it may have changed since the button was built.
    if (!isOwner(ref().read(activeOrganizationContextSnapshotProvider))) return;
    ref().invalidate(organizationCommerceDataProvider);
    // The availability belongs to one preset and price pair, so only the selected pair is dropped.
    // Without a selection, build system mode drops the list of public offer versions in its place.
    if (widget().options.publicOfferSelection) {
      ref().invalidate(publicOfferAvailabilityProvider(pairOf(*widget().options.publicOfferSelection)));
    } else if (widget().options.buildSystemMode) {
      ref().invalidate(publicOfferVersionsProvider);
    }
  }

  // Builds the page below the app bar from the loaded data: headings, the catalogue, and in the
  // plain mode the offer and order cards too.
  WidgetPtr content(kit::ui::BuildContext& context, const Json& snapshot) {
    const OrganizationCommercePageOptions& options = widget().options;
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    const PublicOfferStrings offers = PublicOfferStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column;
    const Json& catalog = snapshot["catalog"];
    if (options.buildSystemMode) column.push_back(commerceLine(std::string(offers.text("choosePlan"))));
    // The details button needs both a callback and a catalogue with a current snapshot id, so an
    // organization without such an id does not get it.
    if (options.buildSystemMode && options.onOrganizationDetails && catalog.isObject() &&
        catalog["currentSnapshotId"].isString()) {
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::OutlinedButton>(
              Key("commerce-organization-details"), std::string(offers.text("organizationDetails")),
              material::ButtonOptions{.onPressed = options.onOrganizationDetails,
                                      .icon = make<kit::ui::Icon>("business")}),
          kit::ui::Alignment::centerLeft()));
    }
    if (options.organizationTitle)
      column.push_back(commerceLine(*options.organizationTitle, theme.textTheme.titleLarge));
    // A catalogue that is not an object, null included, is replaced by a notice. The offer and
    // order cards below do not depend on it and are still shown.
    if (catalog.isObject()) {
      // The two contract lists are replaced by empty arrays when the data holds something else, so
      // the catalogue widget is handed arrays in either case. A purchase started in it runs
      // through the same buy() as one from an offer card, with the same guards.
      column.push_back(kit::ui::keyed<OrganizationCommerceCatalog>(
          Key("commerce-catalog"),
          OrganizationCommerceCatalogOptions{
              .catalog = catalog,
              .recurringContracts =
                  snapshot["recurringContracts"].isArray() ? snapshot["recurringContracts"] : Json::array(),
              .independentAddonAccess = snapshot["independentAddonAccess"].isArray()
                                            ? snapshot["independentAddonAccess"]
                                            : Json::array(),
              .focusModuleKey = options.focusModuleKey,
              .publicOfferSelection = options.publicOfferSelection,
              .buildSystemMode = options.buildSystemMode,
              .busy = busy_ || catalogLoading_,
              .onOffer = [this](Json offer) { return buy(std::move(offer), std::nullopt); }}));
    } else {
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("commerce-no-renewal"), std::string(b4.text("noRenewal"))));
    }
    // In build system mode, or with a selected public offer, the catalogue alone is shown and the
    // separate offers and orders are not even read.
    if (!options.buildSystemMode && !options.publicOfferSelection) {
      const std::vector<CommerceOfferRow> entries = readCommerceOffers(snapshot["offers"]);
      const std::vector<CommerceOrderRow> orders = readCommerceOrders(snapshot["orders"]);
      // The notice depends on the offers left after the focus filter, so it also appears when
      // offers exist but none contains the focused module.
      const bool anyOffer =
          std::any_of(entries.begin(), entries.end(), [&options](const CommerceOfferRow& entry) {
            return passesFocus(entry.entry, options.focusModuleKey);
          });
      if (!anyOffer)
        column.push_back(
            kit::ui::keyed<kit::ui::Text>(Key("commerce-no-offers"), std::string(b4.text("noOffers"))));
      for (const CommerceOfferRow& entry : entries) {
        if (passesFocus(entry.entry, options.focusModuleKey))
          column.push_back(offerCard(context, entry, orders));
      }
      column.push_back(commerceLine(std::string(b4.text("orders")), theme.textTheme.titleMedium));
      // Orders are not filtered by the focused module, so the list stays complete even when the
      // page was opened for one module.
      for (const CommerceOrderRow& order : orders) column.push_back(orderCard(context, order));
    }
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(column), 12),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Builds one offer's card. Its single button either buys the offer or continues the pending
  // order found for it, and the key of the button and the card both carry the offer's id.
  WidgetPtr offerCard(kit::ui::BuildContext& context, const CommerceOfferRow& row,
                      const std::vector<CommerceOrderRow>& orders) {
    const Json& entry = row.entry;
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context);
    const std::string language = b5.languageCode();
    const material::ThemeData& theme = material::Theme::of(context);
    const Json offer = catalogMap(entry["offer"]);
    const Json calculation = catalogMap(entry["calculation"]);
    const std::string id = commerceText(offer["id"]);
    const std::optional<Json> pending = pendingOrderOf(offer, orders);

    WidgetList lines{
        commerceLine(std::string(b4.text("offer")) + ": " + commerceText(offer["plan_name_snapshot"]),
                     theme.textTheme.titleMedium)};
    lines.push_back(commerceLine(commerceMoney(language, row.amounts.total) + " · " +
                                 cadenceText(b4, b5, calculation["billingPeriod"])));
    lines.push_back(commerceLine(calculation["billingModel"] == Json("recurring")
                                     ? std::string(b5.text("recurringAnchor"))
                                     : std::string(b4.text("finitePeriodHint"))));
    if (calculation["renewalNeedsConfirmation"] == Json(true))
      lines.push_back(commerceLine(std::string(b5.text("addonOneTime"))));
    for (const CommercePricePart& part : row.amounts.parts)
      lines.push_back(
          commerceLine(std::string(b4.textOrKey(part.key)) + " · " + commerceMoney(language, part.amount)));
    for (const Json& module : catalogRows(entry["modules"]))
      lines.push_back(commerceLine("• " + offerModuleName(language, module)));
    lines.push_back(commerceLine(std::string(b4.text("seatsCustomersDevices"))));
    const std::pair<std::string, std::string> limits[] = {
        {std::string(b4.text("users")), limitValue(offer, "override_max_active_organization_users",
                                                   "plan_max_active_organization_users_snapshot")},
        {std::string(b5.text("priceEmployeeLimit")),
         limitValue(offer, "override_max_active_employees", "plan_max_active_employees_snapshot")},
        {std::string(b4.text("customers")),
         limitValue(offer, "override_max_active_customers", "plan_max_active_customers_snapshot")},
        {std::string(b4.text("devices")),
         limitValue(offer, "override_max_active_devices", "plan_max_active_devices_snapshot")}};
    for (const auto& [label, value] : limits) lines.push_back(commerceLine(label + ": " + value));
    // A missing start is described as beginning with the order, and a missing end by the length of
    // the billing period. With both null and a period of "year", the line has the text of
    // "startsWithOrder", a dash and the text of "year".
    const std::string from = offer["valid_from"].isNull() ? std::string(b4.text("startsWithOrder"))
                                                          : commerceDate(language, offer["valid_from"]);
    const std::string until = offer["valid_until"].isNull()
                                  ? periodLengthText(b4, b5, calculation["billingPeriod"])
                                  : commerceDate(language, offer["valid_until"]);
    lines.push_back(commerceLine(std::string(b4.text("period")) + ": " + from + " — " + until));
    const Json& block = entry["checkoutBlock"];
    // checkoutBlock names why an offer cannot be bought, except for the value
    // "zeroChargeAcceptance". That one leaves the button on, since buy() accepts such an offer
    // without a checkout.
    const bool blocked = block.isString() && block.asString() != "zeroChargeAcceptance";
    if (blocked)
      lines.push_back(kit::ui::keyed<kit::ui::Text>(Key("offer-block-" + id),
                                                    std::string(b4.textOrKey(block.asString()))));
    // The order of the cases sets the priority: a zero-charge offer keeps its accept label even
    // while another action is running, and "working" wins over both "resumeCheckout" and "buy".
    std::string label = row.amounts.zeroCharge ? std::string(b5.text("acceptZero"))
                        : busy_                ? std::string(b4.text("working"))
                        : pending              ? std::string(b4.text("resumeCheckout"))
                                               : std::string(b4.text("buy"));
    // pricingIncomplete switches off the button only when it is exactly true; a null or missing
    // value leaves the offer open for purchase.
    const bool enabled = !busy_ && !blocked && entry["pricingIncomplete"] != Json(true);
    std::function<void()> press;
    if (enabled) {
      if (pending) {
        const std::optional<SubscriptionOrderId> orderId =
            SubscriptionOrderId::from(commerceText((*pending)["id"]));
        // A pending order without a usable id leaves `press` empty, so the button is off. It does
        // not fall back to ordering the offer a second time.
        if (orderId) press = [this, id = *orderId] { kit::spawn(buy(std::nullopt, id)); };
      } else {
        // The lambda keeps its own copy of the entry, because the rows live in a local vector of
        // content() and are gone by the time the button is pressed.
        press = [this, entry] { kit::spawn(buy(entry, std::nullopt)); };
      }
    }
    lines.push_back(
        make<kit::ui::Align>(kit::ui::keyed<material::FilledButton>(
                                 Key("buy-offer-" + id), std::move(label),
                                 material::ButtonOptions{.onPressed = std::move(press),
                                                         .icon = make<kit::ui::Icon>("credit_card"),
                                                         .semanticsIdentifier = "buy-offer-" + id}),
                             kit::ui::Alignment::centerLeft()));
    return commerceCard("commerce-offer-" + id, std::move(lines));
  }

  // Builds one order's card, with a pay button where payment is still open and a receipt button on
  // each order whatever its status.
  WidgetPtr orderCard(kit::ui::BuildContext& context, const CommerceOrderRow& orderRow) {
    const Json& order = orderRow.row;
    const OrganizationCommerceTexts b4 = OrganizationCommerceTexts::ofScope(context);
    const std::string language = b4.languageCode();
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string id = commerceText(order["id"]);
    // An order row without an id is shown, but offers nothing to press.
    const std::optional<SubscriptionOrderId> orderId = SubscriptionOrderId::from(id);
    WidgetList lines{commerceLine(commerceText(order["plan_name_snapshot"]), theme.textTheme.titleMedium),
                     commerceLine(commerceMoney(language, orderRow.grossTotal) + " · " +
                                  keyText(b4, order["status"], "pending_payment")),
                     commerceLine(std::string(b4.text("period")) + ": " +
                                  commerceDate(language, order["access_starts_at"]) + " — " +
                                  commerceDate(language, order["access_ends_at"]))};
    // An order that requires resolution loses its pay button even if its status is still
    // "pending_payment", and shows a notice in its place.
    const bool resolution = order["payment_state"] == Json("requires_resolution");
    if (resolution)
      lines.push_back(kit::ui::keyed<kit::ui::Text>(Key("order-resolution-" + id),
                                                    std::string(b4.text("requiresResolution"))));
    WidgetList buttons;
    if (order["status"] == Json("pending_payment") && !resolution) {
      // Paying hands buy() only the order id, which skips the creation step and goes straight to
      // the invoice question and the checkout.
      buttons.push_back(kit::ui::keyed<material::FilledButton>(
          Key("pay-order-" + id), std::string(b4.text("buy")),
          material::ButtonOptions{.onPressed = busy_ || !orderId ? std::function<void()>() : [this, orderId] {
            kit::spawn(buy(std::nullopt, *orderId));
          }}));
    }
    if (order["email_state"].isString()) {
      // The state becomes a text key by adding the prefix, so "sent" looks up "email_sent"; an
      // unknown state is shown as that prefixed key.
      lines.push_back(
          commerceLine(std::string(b4.text("emailStatus")) + ": " +
                       std::string(b4.textOrKey("email_" + std::string(order["email_state"].asString())))));
    }
    // The button is off for an order without an id and while a resend for this order is running.
    // Resends for other orders are not affected, and neither is a purchase.
    buttons.push_back(kit::ui::keyed<material::TextButton>(
        Key("order-receipt-" + id), std::string(b4.text("retryReceipt")),
        material::ButtonOptions{.onPressed = !orderId || receiptsSending_.contains(id)
                                                 ? std::function<void()>()
                                                 : [this, orderId] { kit::spawn(sendReceipt(*orderId)); }}));
    lines.push_back(
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    if (order["provider_adjustments"].isArray() && !order["provider_adjustments"].empty())
      lines.push_back(commerceLine(std::string(b4.text("paymentHistory"))));
    return commerceCard("commerce-order-" + id, std::move(lines));
  }

  // The check an action carries: still mounted, no context or session change since it began.
  Current currentCheck() {
    auto tracker = ref().read(activeOrganizationContextSnapshotProvider.notifier());
    const ActiveOrganizationContextSnapshot snapshot = tracker->capture();
    const int epoch = ref().read(sessionAuthEpochProvider);
    // The ticket ties the check to the clock's present state; contextChanged() and dispose() both
    // invalidate the clock.
    const kit::RequestClock<>::Ticket ticket = clock_.current();
    // Held weakly so that the check, which a dialog may keep for a long time, does not keep the
    // page's state alive.
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    return [this, weak, tracker, snapshot, epoch, ticket] {
      // The weak pointer must be tested first. The checks after it go through `this`, which may no
      // longer exist once the pointer has expired.
      if (weak.expired() || !mounted() || !clock_.isCurrent(ticket)) return false;
      return tracker->isCurrent(snapshot) && sessionEpochIsCurrent(ref(), epoch);
    };
  }

  // Turns an exception into a snack bar: a failure with a known key gets its own text, any other
  // the general "operationFailed". Both callers test that their action is still current first,
  // since this needs the page's context.
  void showFailure(const std::exception_ptr& failure) {
    const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context());
    const std::optional<std::string_view> key = organizationPriceFailure(failure);
    material::SnackBar bar;
    bar.content = std::string(b5.text(key.value_or("operationFailed")));
    bar.semanticsIdentifier = "commerce-failure";
    kit::spawn(material::ScaffoldMessenger::of(context()).showSnackBar(std::move(bar)));
  }

  // One resend per order at a time: its button is off until the answer.
  kit::Future<void> sendReceipt(SubscriptionOrderId orderId) {
    // The set is checked here as well as on the button, because a second press can arrive before
    // the rebuild has switched the button off.
    if (!mounted() || receiptsSending_.contains(orderId.value())) co_return;
    // Keeps the state object alive while the coroutine is suspended, so the members used after the
    // wait still exist even if the page has been closed.
    auto self = retain();
    const Current current = currentCheck();
    std::shared_ptr<OrganizationCommerceSource> source = ref().read(organizationCommerceSourceProvider);
    setState([&] { receiptsSending_.insert(orderId.value()); });
    // The exception is carried out of the catch block so that success and failure share the
    // clean-up below.
    std::exception_ptr failure;
    try {
      co_await source->sendReceipt(orderId);
    } catch (...) {
      failure = std::current_exception();
    }
    // Depends on mounted() alone and comes before the current() test. After a change of context
    // the result is dropped, but the entry must still go, or that order's button would stay off.
    if (mounted()) setState([&] { receiptsSending_.erase(orderId.value()); });
    if (!current()) co_return;
    if (failure) {
      showFailure(failure);
    } else {
      // Reloads the data after a successful resend, so that the card is built from a fresh order
      // row.
      ref().invalidate(organizationCommerceDataProvider);
    }
  }

  // Asks whether an invoice is wanted before checkout. True means yes, false means continue
  // without one, and no value means the dialog closed without an answer, which buy() treats as
  // stopping.
  kit::Future<std::optional<bool>> askForInvoice() {
    material::Route::Builder builder = [](kit::ui::BuildContext& dialog) -> WidgetPtr {
      const personal_commerce::InvoiceStrings invoice = personal_commerce::InvoiceStrings::of(dialog);
      const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(dialog);
      kit::ui::BuildContext* at = &dialog;
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .title = std::string(invoice.text("title")),
          .contentText = std::string(invoice.text("help")),
          .actions = {kit::ui::keyed<material::TextButton>(
                          Key("commerce-invoice-skip"), std::string(b5.text("continueWithoutInvoice")),
                          material::ButtonOptions{
                              .onPressed = [at] { material::Navigator::of(*at, true).pop(false); }}),
                      kit::ui::keyed<material::FilledButton>(
                          Key("commerce-invoice-yes"), std::string(invoice.text("title")),
                          material::ButtonOptions{
                              .onPressed = [at] { material::Navigator::of(*at, true).pop(true); }})},
          .layout = material::DialogLayout{.semanticsIdentifier = "commerce-invoice-question"}});
    };
    material::DialogOptions options;
    return material::showDialog<bool>(context(), std::move(builder), std::move(options));
  }

  // Opens the invoice form for an order. The dialog gets its data and sends its values through the
  // callbacks, and uses the action's own check and the context-change stream to notice that its
  // organization is no longer the active one.
  kit::Future<std::optional<bool>> requestInvoice(const SubscriptionOrderId& orderId,
                                                  const Current& current) {
    std::shared_ptr<OrderServiceSource> services = ref().read(orderServiceSourceProvider);
    // A plain pointer into this state, valid only while the state lives. The callback that uses it
    // therefore tests the weak pointer first and returns an empty subscription when the state is
    // gone.
    kit::StreamController<int>* changes = &contextChanges_;
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    personal_commerce::OrderRequestDialogOptions options{
        .load = [services, orderId]() -> kit::Future<std::optional<Json>> {
          return someJson(services->invoiceContext(orderId));
        },
        .submit = [services,
                   orderId](Json values) { return services->requestInvoice(orderId, std::move(values)); },
        .isCurrent = current,
        .invalidations =
            [weak, changes](std::function<void()> listener) {
              if (weak.expired()) return kit::Subscription();
              return changes->stream().listen([listener](const int&) { listener(); });
            }};
    return personal_commerce::showInvoiceRequestDialog(context(), std::move(options));
  }

  // Adapts a call that yields a plain Json to the optional one the dialog's load callback returns.
  // The future is taken by value, so it lives in the coroutine's frame while it is awaited.
  static kit::Future<std::optional<Json>> someJson(kit::Future<Json> call) {
    Json value = co_await call;
    co_return std::optional<Json>(std::move(value));
  }

  // The buy flow: an order (or a zero-charge acceptance) for an offer, or the checkout of an order.
  kit::Future<void> buy(std::optional<Json> entry, std::optional<SubscriptionOrderId> orderId) {
    // Callers pass either an entry or an order id: an order id goes straight to checkout, and
    // without one the entry must be set because it is dereferenced below. The guard makes a second
    // press do nothing while a purchase runs or the catalogue loads.
    if (!mounted() || busy_ || catalogLoading_) co_return;
    auto self = retain();
    auto tracker = ref().read(activeOrganizationContextSnapshotProvider.notifier());
    const ActiveOrganizationContextSnapshot snapshot = tracker->capture();
    // Ownership is checked on the captured snapshot, the same one later used for the organization
    // id, so the two cannot disagree.
    if (!isOwner(snapshot)) co_return;
    const Current current = currentCheck();
    std::shared_ptr<OrganizationCommerceSource> source = ref().read(organizationCommerceSourceProvider);
    // Set before the first wait, so a second press is already stopped by the guard above while the
    // first request is on its way.
    setState([this] { busy_ = true; });
    std::exception_ptr failure;
    try {
      std::optional<SubscriptionOrderId> order = orderId;
      if (!order) {
        const Json offer = catalogMap((*entry)["offer"]);
        // A reference into `entry`, which is a by-value parameter and so stays in the coroutine's
        // frame across the waits below.
        const Json& calculation = (*entry)["calculation"];
        const bool zero = readCommerceOfferAmounts(calculation).zeroCharge;
        const std::optional<CommerceOfferId> offerId = CommerceOfferId::from(commerceText(offer["id"]));
        if (!offerId) throw kit::FormatError("offer.id must not be blank");
        const std::int64_t revision = integerOf(offer["commerce_revision"], "commerce_revision");
        // The intent is built from offer id, revision and calculation, so a changed revision or
        // price counts as a different purchase when the request id is looked up.
        const std::string intent = orderIntentKey(*offerId, revision, calculation);
        OfferCommand command{.offerId = *offerId,
                             .revision = revision,
                             .calculation = calculation,
                             .requestId = requestIds_.idFor(intent)};
        Json reply;
        // This inner handler tells the request id store how the request for this intent failed,
        // then passes the error on to the outer handler. It is skipped after a change of context,
        // when contextChanged() has already cleared the store.
        try {
          reply = zero ? co_await source->acceptZeroOffer(std::move(command))
                       : co_await source->createOrder(std::move(command));
        } catch (...) {
          if (current()) requestIds_.settle(intent, std::current_exception());
          throw;
        }
        if (!current()) co_return;
        // Runs before the reply is examined, so the page reloads its orders even if a later step
        // fails or the user leaves the invoice question.
        ref().invalidate(organizationCommerceDataProvider);
        if (zero) {
          // A reply without the approved status is treated as a failure, so access is not
          // refreshed and onActivated is not called for it.
          if (reply["status"] != Json("approved")) throw kit::StateError(kNotApproved);
          ref().read(commerceAccessRefreshProvider)(snapshot.fingerprint->organizationId);
          if (widget().options.onActivated) widget().options.onActivated();
          // onActivated may close the page or switch the context, so the check is repeated before
          // the state is touched again.
          if (current()) setState([this] { busy_ = false; });
          co_return;
        }
        order = SubscriptionOrderId::from(commerceText(reply["id"]));
        if (!order) throw kit::FormatError("create_my_checkout_order: the order has no id");
      }
      // Checked just before the invoice question and again just before the checkout request, so
      // neither step starts for an organization that is no longer the captured one.
      tracker->requireCurrent(snapshot);
      if (!current()) co_return;
      const std::optional<bool> wanted = co_await askForInvoice();
      if (!current()) co_return;
      // Closing the question without an answer ends the flow quietly. An order created above is
      // not taken back.
      if (!wanted) {
        setState([this] { busy_ = false; });
        co_return;
      }
      if (*wanted) {
        const std::optional<bool> saved = co_await requestInvoice(*order, current);
        if (!current()) co_return;
        // Both a closed form and a false result stop here. The checkout is reached only if the
        // user declined the invoice or the form reported true.
        if (saved != std::optional<bool>(true)) {
          setState([this] { busy_ = false; });
          co_return;
        }
      }
      tracker->requireCurrent(snapshot);
      const WebAddress address = co_await source->checkout(*order);
      if (!current()) co_return;
      const CheckoutOpener opener = ref().read(checkoutOpenerProvider);
      // Set before control goes to the opener, so the flag is already there if the app leaves the
      // foreground while the opener is running.
      checkoutOpened_ = true;
      co_await opener(address.toString());
    } catch (...) {
      failure = std::current_exception();
    }
    // Reached after the opener returns and after a caught error. An outdated run must leave busy_
    // alone: contextChanged() has already cleared it, and a newer purchase may have set it again.
    if (!current()) co_return;
    if (failure) showFailure(failure);
    setState([this] { busy_ = false; });
  }

  // True from the start of buy() until it ends or the context changes; it switches off the buy,
  // pay and refresh buttons but not the receipt ones.
  bool busy_ = false;
  // Written by build() and read by the guards of refreshCatalog() and buy(); it can be true only
  // in build system mode.
  bool catalogLoading_ = false;
  // Remembers that a checkout was opened, so that the next suitable return to the app reloads the
  // data once; resumed() clears it.
  bool checkoutOpened_ = false;
  // The ids of orders with a resend in progress; sendReceipt() adds and removes them.
  std::set<std::string> receiptsSending_;
  // Request ids by purchase intent, emptied on each change of organization context or session so
  // that they do not carry over.
  CommerceRequestIds requestIds_;
  kit::RequestClock<> clock_;
  // Broadcast, so more than one listener can subscribe; it tells an open invoice dialog that the
  // context has changed.
  kit::StreamController<int> contextChanges_{kit::StreamMode::broadcast};
  kit::Subscription lifecycle_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationCommercePage::createState() const {
  return std::make_unique<OrganizationCommercePageState>();
}

}  // namespace talvaris::commerce
