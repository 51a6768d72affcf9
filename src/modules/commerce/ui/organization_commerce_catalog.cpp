// The organization commerce catalogue: groups, product cards, the guarded actions (preview, renewal
// selection, cancellation) and the renewal section.
#include "src/modules/commerce/ui/organization_commerce_catalog.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/commerce/data/commerce_amounts.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/logic/catalog_choices.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/logic/commerce_request_ids.h"
#include "src/modules/commerce/logic/organization_commerce_data.h"
#include "src/modules/commerce/texts/discount_strings.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/commerce/ui/catalog_module_chips.h"
#include "src/modules/commerce/ui/catalog_offer_preview.h"
#include "src/modules/commerce/ui/catalog_renewal_section.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;
using kit::Json;

// Holds what the owner has picked per product, the request ids and the one running action. Each
// action passes through guarded() and run(), which hand it a check that it must repeat after every
// wait before it touches the screen or this state.
class OrganizationCommerceCatalogState final : public kit::ui::ConsumerState<OrganizationCommerceCatalog> {
 public:
  using Current = std::function<bool()>;

  // Makes the ticket of a running action stale, so its check fails and it stops at its next test
  // instead of using a removed screen.
  void dispose() override { clock_.invalidate(); }

  // The context and the session epoch are both watched and listened to: watching redraws with the
  // new values, listening clears the choices and the action that belonged to the old ones.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationCommerceCatalogOptions& options = widget().options;
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    const int epoch = ref().watch(sessionAuthEpochProvider);
    ref().listen(activeOrganizationContextSnapshotProvider,
                 [this](const ActiveOrganizationContextSnapshot*, const ActiveOrganizationContextSnapshot&) {
                   reset();
                 });
    ref().listen(sessionAuthEpochProvider, [this](const int*, const int&) { reset(); });
    // Part of the discount field's key. With context epoch 3 and session epoch 2 it is "3:2"; a
    // change of either builds a new field, which starts from the cleared codes instead of keeping
    // the text typed before.
    fieldIdentity_ = std::to_string(snapshot.epoch) + ":" + std::to_string(epoch);
    region_ = catalogRegion(kit::ui::LocaleScope::of(context), ref().read(platformLanguageTagProvider));

    const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList children{commerceLine(std::string(b5.text("catalog")), theme.textTheme.titleLarge),
                        commerceLine(std::string(b5.text("selectSetFirst")))};
    // Build-system mode and an offer link both limit the rows to public ones. A link also sets the
    // price and preset version, so only the linked offer is left.
    CatalogRowFilter filter{
        .focusModuleKey = options.focusModuleKey,
        .publicOnly = options.buildSystemMode || options.publicOfferSelection.has_value()};
    if (options.publicOfferSelection) {
      filter.priceVersionId = options.publicOfferSelection->priceVersionId;
      filter.presetVersionId = options.publicOfferSelection->presetVersionId;
    }
    const std::vector<CatalogGroup> groups = catalogGroups(catalogVisibleRows(options.catalog, filter));
    // An offer link with no matching row means the offer cannot be had, which is a different
    // message from a catalogue without products.
    if (groups.empty()) {
      const std::string empty = options.publicOfferSelection
                                    ? std::string(PublicOfferStrings::of(context).text("unavailable"))
                                    : std::string(b5.text("noProducts"));
      children.push_back(kit::ui::keyed<kit::ui::Text>(Key("catalog-empty"), empty));
    }
    for (const CatalogGroup& group : groups) {
      // The cards are built when the group is open: a collapsed group costs its title alone.
      WidgetPtr cards = make<kit::ui::Builder>([this, rows = group.rows](kit::ui::BuildContext& inner) {
        // The rows are a copy held by the builder, because the groups are local to build() and
        // gone by the time a closed tile is opened.
        WidgetList built;
        for (const Json& product : rows) built.push_back(productCard(inner, product));
        return make<kit::ui::Column>(
            std::move(built), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min});
      });
      // A group without a title of its own takes the text of its kind. A lone group starts open;
      // with two or more, all start closed.
      children.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("catalog-group-" + group.key), group.title.value_or(std::string(b5.text(group.kind))),
          WidgetList{std::move(cards)},
          material::ExpansionTileOptions{.initiallyExpanded = groups.size() == 1,
                                         .semanticsIdentifier = "catalog-group-" + group.key}));
    }
    // Renewals belong to an organization's existing contracts, so the section is left out of the
    // two public ways of showing the catalogue.
    if (!options.buildSystemMode && !options.publicOfferSelection) {
      children.push_back(catalogRenewalSection(
          context, CatalogRenewalSectionOptions{
                       .catalog = options.catalog,
                       .contracts = options.recurringContracts,
                       .addonAccess = options.independentAddonAccess,
                       .busy = busy(),
                       .onRenewal = [this] { guarded([this](Current current) { return renewal(current); }); },
                       .onCancel =
                           [this](const Json& contract) {
                             // The contract is captured by value, as the action outlives this
                             // build and its argument.
                             guarded([this, contract](Current current) { return cancel(contract, current); });
                           }}));
    }
    return kit::ui::keyed<kit::ui::Column>(
        Key("catalog"), kit::ui::withVerticalGaps(std::move(children), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // Joins this state's own action with the busy flag of the surrounding screen. Buttons and
  // guarded() both ask here, so neither side can start while the other works.
  bool busy() const { return busy_ || widget().options.busy; }

  // Drops everything chosen or begun under the old context or session, including the request ids,
  // so none of it goes out for the next one. It also clears the busy flag itself, because run()
  // leaves that flag alone once its action is no longer current.
  void reset() {
    discountCodes_.clear();
    addonPeriods_.clear();
    currencies_.clear();
    requestIds_.clear();
    clock_.invalidate();
    if (mounted()) setState([this] { busy_ = false; });
  }

  // A currency picked by the user is handed over as the preference; without one, catalogCurrency
  // decides from the product and the region. The card and the preview both use this, so they ask
  // for the same currency.
  std::string currencyOf(const Json& product) {
    const std::string id = commerceText(product["priceVersionId"]);
    auto stored = currencies_.find(id);
    return catalogCurrency(
        product, stored == currencies_.end() ? std::nullopt : std::optional(stored->second), region_);
  }

  // Builds one card from the product's definition and the choices stored under its price version
  // id. That id also goes into the keys of the widgets, so the choices of one card do not spill
  // into another.
  WidgetPtr productCard(kit::ui::BuildContext& context, const Json& product) {
    const OrganizationCommerceCatalogOptions& options = widget().options;
    const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context);
    const std::string language = b5.languageCode();
    // Refers to the local texts, so it may be used only while the card is being built and must not
    // be captured by a callback.
    const auto t = [&b5](std::string_view key) { return std::string(b5.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const Json definition = catalogMap(product["definition"]);
    const std::string id = commerceText(product["priceVersionId"]);
    const std::string currency = currencyOf(product);
    const Json price = catalogPriceFor(definition, currency);
    const bool free = catalogProductIsFree(product);
    const bool inherits = catalogFollowsPlanPeriod(product);
    const bool independent = catalogIsIndependentAddon(options.catalog, product);
    const bool disabled = busy();

    WidgetList lines{
        commerceLine(catalogName(definition, language), theme.textTheme.titleMedium),
        kit::ui::keyed<kit::ui::Text>(
            Key("catalog-heading-" + id),
            catalogPriceHeading(language, definition, catalogPriceAmount(price, Json(currency)), inherits),
            kit::ui::TextOptions{.style = theme.textTheme.titleLarge})};
    if (free) lines.push_back(kit::ui::keyed<kit::ui::Text>(Key("catalog-free-" + id), t("priceFreeHelp")));
    if (inherits) lines.push_back(commerceLine(t("priceInheritPeriod")));
    const Json& descriptions = definition["descriptions"];
    // Falls back to English only when the user's language has no text at all. An empty text still
    // counts as present, so the card then shows no description rather than the English one.
    const Json& description = descriptions[language].isString() ? descriptions[language] : descriptions["en"];
    if (description.isString() && !description.asString().empty())
      lines.push_back(commerceLine(commerceText(description)));
    // Limits are shown for preset variants, and for every product in the two public modes.
    if (definition["kind"] == Json("preset_variant") || options.buildSystemMode ||
        options.publicOfferSelection) {
      for (const CatalogLimitLine& limit : catalogLimitLines(language, definition["limits"])) {
        lines.push_back(commerceLine(limit.text));
        if (limit.help) lines.push_back(commerceLine(*limit.help, theme.textTheme.bodySmall));
      }
    }
    // Entries that are not texts are skipped before counting, so the number in the title matches
    // the chips inside.
    const std::vector<std::string> modules = commerceKeys(product["moduleKeys"]);
    if (!modules.empty()) {
      lines.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("catalog-modules-" + id), t("priceModules") + " (" + std::to_string(modules.size()) + ")",
          WidgetList{make<CatalogModuleChips>(modules)}));
    }
    // An independent add-on that follows the plan's period leaves the choice of month or year to
    // the buyer. One with a period of its own only states it.
    if (independent && inherits) {
      // Month is shown until something is picked, but it is not stored, so preview() then passes
      // no period at all. The shown unit is also part of the dropdown's key, so a new choice
      // builds a new dropdown.
      const std::string unit = addonPeriods_.contains(id) ? addonPeriods_[id] : "month";
      lines.push_back(commerceLine(t("independentAddonHelp")));
      lines.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("addon-period:" + id + ":" + unit),
          material::DropdownOptions<std::string>{
              .items = {{.value = "month", .label = t("priceCycleMonthly")},
                        {.value = "year", .label = t("priceCycleYearly")}},
              .value = unit,
              .onChanged =
                  disabled
                      ? std::function<void(const std::string&)>()
                      : [this,
                         id](const std::string&
                                 chosen) { setState([this, id, chosen] { addonPeriods_[id] = chosen; }); },
              .decoration = material::InputDecoration{.labelText = t("addonBillingPeriod")},
              .semanticsIdentifier = "catalog-addon-period-" + id}));
    } else if (independent) {
      // A missing or unusable count reads as 1 and a missing unit as month. A count of 3 with the
      // unit "month" gives "3 × " and the text for that unit.
      const Json period = catalogMap(definition["period"]);
      const std::optional<std::int64_t> periods = kit::json::intIfWithin(period["count"]);
      const std::string count = periods ? std::to_string(*periods) : "1";
      lines.push_back(commerceLine(t("independentAddonHelp")));
      lines.push_back(commerceLine(t("addonOfferPeriod") + ": " + count + " × " +
                                   t(period["unit"].isString() ? period["unit"].asString() : "month")));
    }
    // A free product has nothing to pay, so its card has no currency choice, yearly price, taxes
    // or discount code.
    if (!free) {
      const std::vector<Json> prices = catalogRows(definition["prices"]);
      // With a single price there is nothing to choose, so the dropdown needs at least two.
      if (prices.size() >= 2) {
        std::vector<material::DropdownMenuItem<std::string>> items;
        for (const Json& row : prices)
          items.push_back({.value = commerceText(row["currency"]), .label = commerceText(row["currency"])});
        lines.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
            Key("catalog-currency:" + id + ":" + currency),
            material::DropdownOptions<std::string>{
                .items = std::move(items),
                .value = currency,
                .onChanged =
                    disabled
                        ? std::function<void(const std::string&)>()
                        : [this,
                           id](const std::string&
                                   chosen) { setState([this, id, chosen] { currencies_[id] = chosen; }); },
                .decoration = material::InputDecoration{.labelText = t("publishedCurrency")},
                .semanticsIdentifier = "catalog-currency-" + id}));
      }
      // Shown only when catalogAnnualPrice finds a yearly price in the currency now selected.
      if (const std::optional<CatalogAnnualPrice> annual = catalogAnnualPrice(definition, Json(currency)))
        lines.push_back(commerceLine(t("planPriceYearly") + ": " + commerceMoney(language, annual->amount)));
      // A single tax line stands directly on the card; two are folded away under a heading to keep
      // the card short.
      std::vector<std::string> taxes = catalogTaxLines(language, price["taxFacts"]);
      if (taxes.size() == 1) {
        lines.push_back(commerceLine(taxes.front()));
      } else if (taxes.size() == 2) {
        WidgetList rows;
        for (std::string& tax : taxes)
          rows.push_back(commerceLine(std::move(tax), theme.textTheme.bodySmall));
        lines.push_back(kit::ui::keyed<material::ExpansionTile>(Key("catalog-tax:" + id), t("priceTaxes"),
                                                                std::move(rows)));
      }
      // The typed code goes into the map without setState, because the field already shows its own
      // text and nothing else on the card depends on it. Its state is maintained while the tile is
      // closed, so folding it does not lose the code.
      const DiscountStrings discounts = DiscountStrings::of(context);
      const std::string label(discounts.text("optionalCode"));
      lines.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("catalog-discount:" + id), label,
          WidgetList{kit::ui::keyed<material::TextFormField>(
              Key("catalog-discount-field:" + fieldIdentity_ + ":" + id),
              material::TextFormFieldOptions{
                  .field =
                      material::TextFieldOptions{
                          .decoration = material::InputDecoration{.labelText = label},
                          .enabled = !disabled,
                          .maxLength = 48,
                          .onChanged = [this, id](const std::string& code) { discountCodes_[id] = code; },
                          .semanticsIdentifier = "catalog-discount-" + id},
                  .initialValue = discountCodes_.contains(id) ? discountCodes_[id] : std::string()})},
          material::ExpansionTileOptions{.maintainState = true}));
    }
    // Modules this product needs and the organization lacks are listed by name, and the preview
    // stays blocked while there are any.
    const std::vector<std::string> missing = catalogMissingDependencies(options.catalog, product);
    if (!missing.empty()) {
      lines.push_back(kit::ui::keyed<kit::ui::Text>(Key("catalog-missing-" + id), t("missingDependencies")));
      for (std::string& name : catalogModuleChipLabels(language, missing))
        lines.push_back(commerceLine("• " + name));
    }
    // Stays empty while an action runs or a dependency is missing. The button then receives an
    // empty callback and cannot be pressed.
    std::function<void()> preview;
    if (!disabled && missing.empty()) {
      preview = [this, product] {
        // The local variable hides the method of the same name, so the method has to be called
        // through this.
        guarded([this, product](Current current) { return this->preview(product, current); });
      };
    }
    lines.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::FilledButton>(Key("catalog-preview-" + id), t("previewPurchase"),
                                               material::ButtonOptions{.onPressed = std::move(preview)}),
        kit::ui::Alignment::centerLeft()));
    return kit::ui::keyed<material::Card>(
        Key("catalog-price:" + id),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12),
                               commerceColumn(std::move(lines), 6, kit::ui::CrossAxisAlignment::stretch)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::symmetric(4, 6)});
  }

  // One catalogue action at a time, for the owner only; a failure shows its text while still current.
  void guarded(std::function<kit::Future<void>(Current)> action) {
    // Tested again here although the buttons are disabled while busy, since a second press can
    // arrive before the redraw.
    if (busy() || !mounted()) return;
    auto tracker = ref().read(activeOrganizationContextSnapshotProvider.notifier());
    const ActiveOrganizationContextSnapshot snapshot = tracker->capture();
    // Without a fingerprint there is no organization context to act in, and any role but owner is
    // turned away. Both end silently, with nothing started.
    if (!snapshot.fingerprint || snapshot.fingerprint->membershipRole != MembershipRole::owner) return;
    const int epoch = ref().read(sessionAuthEpochProvider);
    // Takes the present ticket without advancing the clock: the busy flag already keeps a second
    // action out, and only reset() and dispose() make the ticket stale.
    const kit::RequestClock<>::Ticket ticket = clock_.current();
    std::weak_ptr<kit::ui::StateBase> weak = retain();
    // The weak reference comes first, as the other tests read this state. After that the ticket,
    // the organization context and the session epoch must all still be those of the press.
    Current current = [this, weak, tracker, snapshot, epoch, ticket] {
      if (weak.expired() || !mounted() || !clock_.isCurrent(ticket)) return false;
      return tracker->isCurrent(snapshot) && sessionEpochIsCurrent(ref(), epoch);
    };
    // Set before the action starts, because run() clears it at the end. In the other order an
    // action that finished at once would leave the catalogue busy.
    setState([this] { busy_ = true; });
    kit::spawn(run(std::move(action), std::move(current)));
  }

  // Awaits the action and settles its outcome in one place, so the actions can simply throw. Their
  // own state errors, such as a blank organization id, reach the user by the same path as a failed
  // call.
  kit::Future<void> run(std::function<kit::Future<void>(Current)> action, Current current) {
    auto self = retain();
    // Kept until after the check below, so a failure that belongs to an old context shows no
    // message in the new one.
    std::exception_ptr failure;
    try {
      co_await action(current);
    } catch (...) {
      failure = std::current_exception();
    }
    // The busy flag is left as it is here: after a reset() it is already cleared and may by now
    // belong to a newer action.
    if (!current()) co_return;
    if (failure) {
      const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context());
      material::SnackBar bar;
      // A failure organizationPriceFailure recognizes gets its own text; the others share the
      // general one.
      bar.content = std::string(b5.text(organizationPriceFailure(failure).value_or("priceQuoteUnconfirmed")));
      bar.semanticsIdentifier = "catalog-failure";
      kit::spawn(material::ScaffoldMessenger::of(context()).showSnackBar(std::move(bar)));
    }
    setState([this] { busy_ = false; });
  }

  // Reads the widget's options at each call, so after a wait it may return a newer catalogue than
  // before. An action that needs one fixed catalogue takes a copy.
  const Json& catalog() const { return widget().options.catalog; }

  // Throws on a missing, non-text or blank id, so a request is never built without its
  // organization.
  OrganizationId organizationId() const {
    std::optional<OrganizationId> id = OrganizationId::from(commerceText(catalog()["organizationId"]));
    if (!id) throw kit::StateError("catalog.organizationId must not be blank");
    return std::move(*id);
  }
  // Refuses a missing or non-integer revision instead of putting a default in its place, since the
  // backend is given this number with the request.
  std::int64_t renewalRevision() const {
    return kit::json::intValue(&catalog()["renewalRevision"], [](std::string_view, kit::json::Broken) {
      throw kit::StateError("catalog.renewalRevision must be an integer");
    });
  }

  // Prepares an offer at the backend, shows its calculation, and passes the offer on only if the
  // buyer confirms. The product is taken by value, because it must outlive the card that started
  // the action.
  kit::Future<void> preview(Json product, Current current) {
    auto self = retain();
    // The currency, the period and the code are all read before the first wait, so the request and
    // the preview describe the same choice.
    const std::string id = commerceText(product["priceVersionId"]);
    const std::string currency = currencyOf(product);
    const std::optional<std::string> period =
        addonPeriods_.contains(id) ? std::optional<std::string>(addonPeriods_[id]) : std::nullopt;
    const CatalogQuoteInputs inputs = catalogQuoteInputs(
        catalog(), product, currency, discountCodes_.contains(id) ? discountCodes_[id] : "", period);
    // The request id is looked up under the intent key built with the inputs. A failure is settled
    // under that same key, so the two must stay together.
    CatalogOfferRequest request{.currency = inputs.currency,
                                .organizationId = organizationId(),
                                .priceVersionId = inputs.priceVersionId,
                                .renewalRevision = renewalRevision(),
                                .requestId = requestIds_.idFor(inputs.intentKey)};
    // A catalogue without a current snapshot is fine and the field stays unset. An id that is
    // present but blank is an error.
    if (catalog()["currentSnapshotId"].isString()) {
      request.snapshotId = CommerceSnapshotId::from(catalog()["currentSnapshotId"].asString());
      if (!request.snapshotId) throw kit::StateError("catalog.currentSnapshotId must not be blank");
    }
    std::shared_ptr<OrganizationCommerceSource> source = ref().read(organizationCommerceSourceProvider);
    Json reply;
    try {
      // The independent add-on is tested first because its call takes the discount code itself,
      // empty or not. Among the other products a code decides between the two offer calls.
      if (catalogIsIndependentAddon(catalog(), product)) {
        reply = co_await source->prepareIndependentAddonOffer(std::move(request), inputs.discountCode,
                                                              inputs.periodUnit);
      } else if (!inputs.discountCode.empty()) {
        reply = co_await source->prepareCatalogOfferWithDiscount(std::move(request), inputs.discountCode);
      } else {
        reply = co_await source->prepareCatalogOffer(std::move(request));
      }
    } catch (...) {
      // Only while current: after a reset() the ids have been dropped and the store belongs to the
      // new context. The failure is then thrown on for run() to show.
      if (current()) requestIds_.settle(inputs.intentKey, std::current_exception());
      throw;
    }
    // Tested before context() is used, because the screen may have gone while the reply was on its
    // way.
    if (!current()) co_return;
    const Json calculation = catalogMap(reply["calculation"]);
    const std::optional<bool> confirmed =
        co_await showCatalogOfferPreview(context(), product, calculation, currency);
    // The preview can stay open for a long time, so the context is tested once more after it
    // closes.
    if (!current()) co_return;
    // Done whether or not the buyer confirms, as the offer has already been prepared and the
    // loaded data may be out of date.
    ref().invalidate(organizationCommerceDataProvider);
    // Closing the preview without an answer gives no value and counts as a refusal; only an
    // explicit true goes on.
    if (confirmed != std::optional<bool>(true) || !widget().options.onOffer) co_return;
    // Gives the reply the shape onOffer receives: offerId becomes offer.id and offerRevision
    // becomes offer.commerce_revision, while the calculation is passed on unchanged.
    Json offer{{"offer", Json{{"id", reply["offerId"]}, {"commerce_revision", reply["offerRevision"]}}},
               {"calculation", reply["calculation"]}};
    co_await widget().options.onOffer(std::move(offer));
  }

  // Asks which modules to leave out of the next renewal and stores the answer, then has the
  // commerce data read again.
  kit::Future<void> renewal(Current current) {
    auto self = retain();
    // The copy keeps the check and the dialog on the same catalogue, even if the widget receives a
    // new one while the dialog is open.
    const Json catalogCopy = catalog();
    if (!catalogCopy["licensedModuleKeys"].isArray() || !catalogCopy["excludedModuleKeys"].isArray())
      throw kit::StateError("the renewal selection needs both module key lists");
    // No value means the dialog was dismissed and nothing is sent. An empty list is a real answer,
    // nothing excluded, and is saved.
    const std::optional<std::vector<std::string>> excluded =
        co_await showRenewalSelection(context(), catalogCopy);
    if (!current() || !excluded) co_return;
    const std::int64_t revision = renewalRevision();
    // Made from the revision and the selection together, so the request id belongs to this exact
    // change.
    const std::string key = renewalIntentKey(revision, *excluded);
    std::shared_ptr<OrganizationCommerceSource> source = ref().read(organizationCommerceSourceProvider);
    try {
      (void)co_await source->updateRenewal(*excluded, organizationId(), requestIds_.idFor(key), revision);
    } catch (...) {
      if (current()) requestIds_.settle(key, std::current_exception());
      throw;
    }
    if (!current()) co_return;
    ref().invalidate(organizationCommerceDataProvider);
  }

  // Asks for confirmation first and reads the contract only afterwards. The contract is the
  // caller's copy, so it does not change while the dialog is open.
  kit::Future<void> cancel(Json contract, Current current) {
    auto self = retain();
    const std::optional<bool> confirmed = co_await confirmRenewalCancel(context());
    if (!current() || confirmed != std::optional<bool>(true)) co_return;
    const std::optional<CommerceContractId> contractId =
        CommerceContractId::from(commerceText(contract["contractId"]));
    if (!contractId) throw kit::StateError("contract.contractId must not be blank");
    const Json pending = catalogMap(contract["cancellationRequest"]);
    // A cancellation already under way keeps the revision it was made with. With expectedRevision
    // 4 in the pending request and revision 5 on the contract, 4 is sent while the key is built
    // from 5. With no pending request both are the contract's revision.
    const std::optional<std::int64_t> expected = kit::json::intIfWithin(pending["expectedRevision"]);
    const std::optional<std::int64_t> stored = kit::json::intIfWithin(contract["revision"]);
    if (!expected && !stored) throw kit::StateError("contract.revision must be an integer");
    const std::int64_t revision = expected ? *expected : *stored;
    const std::string key = cancelIntentKey(*contractId, stored.value_or(revision));
    std::string requestId;
    // A pending request is repeated under its own id, so the backend is given the same request
    // again rather than a second one. Without it the id comes from the key.
    if (pending["requestId"].isString()) {
      requestId = std::string(pending["requestId"].asString());
    } else {
      requestId = requestIds_.idFor(key);
    }
    std::shared_ptr<OrganizationCommerceSource> source = ref().read(organizationCommerceSourceProvider);
    try {
      co_await source->cancelRenewal(*contractId, requestId, revision);
    } catch (...) {
      if (current()) requestIds_.settle(key, std::current_exception());
      throw;
    }
    if (!current()) co_return;
    ref().invalidate(organizationCommerceDataProvider);
  }

  // True from guarded() until run() or reset() clears it; the flag of the surrounding screen is
  // kept apart and joined in busy().
  bool busy_ = false;
  // Set by build() and read by currencyOf(), also when an action calls it later.
  std::string region_;
  std::string fieldIdentity_;
  // This map and the two after it are keyed by price version id and get an entry only once the
  // user has chosen or typed something. Lookups test for the entry first, so the default stays
  // distinct from a choice.
  std::map<std::string, std::string> currencies_;
  std::map<std::string, std::string> discountCodes_;
  std::map<std::string, std::string> addonPeriods_;
  CommerceRequestIds requestIds_;
  // Advanced only by reset() and dispose(); every action holds the ticket that was valid when it
  // started.
  kit::RequestClock<> clock_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationCommerceCatalog::createState() const {
  return std::make_unique<OrganizationCommerceCatalogState>();
}

}  // namespace talvaris::commerce
