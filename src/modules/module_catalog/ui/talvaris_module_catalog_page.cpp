// The module catalogue page, its offer view, tiles and details dialog.
#include "src/modules/module_catalog/ui/talvaris_module_catalog_page.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/commerce/talvaris_catalog_access_providers.h"
#include "src/core/app_settings_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/module_catalog/logic/catalog_offer_terms.h"
#include "src/modules/module_catalog/logic/catalog_problem_search.h"
#include "src/modules/module_catalog/logic/talvaris_catalog_providers.h"
#include "src/modules/module_catalog/texts/module_catalog_keyed_texts.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::module_catalog {

namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;
using kit::ui::BuildContext;
using kit::ui::WidgetRef;

// Draws the page from the browse decision, the active platform context and the catalogue snapshot.
// The page's build makes the header, and catalogBody settles context, access, loading and errors
// before it creates the offer view. That view filters the snapshot to an offer, ranks it by the
// typed query and lays the tiles out in a grid. A tile hands its dialog nothing but a module key,
// and the dialog looks the module up in the providers again, so it follows later changes. The
// organization ids of decision, context and snapshot must agree before an offer is shown, because
// the three can change at different moments.
constexpr double kGridGap = 12;

// Copies the characters, so a widget that keeps the result does not depend on the lifetime of the
// view.
std::string text(std::string_view value) {
  return std::string(value);
}

WidgetPtr styledText(std::string value, const kit::ui::TextStyle& style,
                     kit::ui::TextAlign align = kit::ui::TextAlign::start) {
  return make<kit::ui::Text>(std::move(value), kit::ui::TextOptions{.style = style, .align = align});
}

// Stacks the children at full width with a gap between neighbours. Null children are left out
// together with their gap: A, null, B becomes A, gap, B.
WidgetPtr column(WidgetList children, double gap = 8) {
  WidgetList spaced;
  for (WidgetPtr& child : children) {
    if (!child) continue;
    // Tested against the output and not the input index, so a null first child leaves no gap at
    // the top.
    if (!spaced.empty()) spaced.push_back(kit::ui::SizedBox::ofHeight(gap));
    spaced.push_back(std::move(child));
  }
  return make<kit::ui::Column>(
      std::move(spaced), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

// A StateError raised while reading the provider or during the navigation itself ends here without
// effect; other exceptions reach the caller.
void navigateTo(kit::ProviderContainer& container, const std::string& location) {
  try {
    container.read(appNavigateToLocationProvider)(location);
  } catch (const kit::StateError&) {
    // a host without a router has nowhere to go
  }
}

// Pops the page pushed on the router, else goes to the start page.
void goBack(kit::ProviderContainer& container) {
  // The provider gives a function, and true from it means that a page was popped, so the start
  // page is not needed.
  if (container.read(appGoBackProvider)()) return;
  navigateTo(container, "/");
}

// A centred message with a single button, used for the panes that lead back and for the retry
// after a load error. The action runs on a later press, so it must own what it captures.
WidgetPtr messagePane(BuildContext& context, std::string message, std::string label, std::string icon,
                      std::function<void()> action) {
  const material::ThemeData& theme = material::Theme::of(context);
  return make<kit::ui::Center>(make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(
          WidgetList{styledText(std::move(message), theme.textTheme.bodyLarge, kit::ui::TextAlign::center),
                     kit::ui::SizedBox::ofHeight(16),
                     make<controls::AppButton>(std::move(label),
                                               controls::AppButtonOptions{.onPressed = std::move(action),
                                                                          .icon = std::move(icon)})},
          kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                               .mainAxisSize = kit::ui::MainAxisSize::min})));
}

// Also shown when a finished snapshot belongs to another organization than the active one, not
// just while a load runs.
WidgetPtr loadingPane(BuildContext& context, const TalvarisCatalogStrings& strings) {
  const material::ThemeData& theme = material::Theme::of(context);
  return make<kit::ui::Center>(make<kit::ui::Column>(
      WidgetList{make<material::CircularProgressIndicator>(), kit::ui::SizedBox::ofHeight(12),
                 keyed<kit::ui::Text>(kit::ui::Key("module-catalog-loading"), text(strings.loading()),
                                      kit::ui::TextOptions{.style = theme.textTheme.bodyMedium})},
      kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                           .mainAxisSize = kit::ui::MainAxisSize::min}));
}

std::string displayNameOf(const AppLocalizations& l10n, const TalvarisModuleCatalogItem& item) {
  return resolveModuleDisplayName(l10n, item.entry.displayNameKey);
}

// The offer module of `moduleKey` for the current context, when the dialog may still show it.
std::optional<TalvarisCatalogOfferModule> currentOfferModule(WidgetRef& ref, const std::string& moduleKey) {
  // All three providers are watched before the first return. Were a watch placed after a check, a
  // dialog that had stopped at that check would not be rebuilt when the later source changed.
  const TalvarisCatalogBrowseAccessDecision decision = ref.watch(currentTalvarisCatalogBrowseAccessProvider);
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  const kit::AsyncValue<std::optional<TalvarisCatalogSnapshot>> catalog =
      ref.watch(currentTalvarisCatalogProvider);
  if (!decision.canBrowse || !context || !context->activeOrganizationId()) return std::nullopt;
  const OrganizationId& organizationId = *context->activeOrganizationId();
  // The decision may still be about the previous organization while the context already names the
  // new one.
  if (decision.organizationId != organizationId) return std::nullopt;
  // A reload counts as unavailable even if an earlier value is still held, so the dialog does not
  // show terms that are being replaced.
  if (catalog.isLoading() || catalog.hasError() || !catalog.hasValue() || !catalog.requireValue()) {
    return std::nullopt;
  }
  const TalvarisCatalogSnapshot& snapshot = *catalog.requireValue();
  if (organizationId != snapshot.organizationId()) return std::nullopt;
  // The filter is applied again, so a module that has left the offer is not found even if it is
  // still in the snapshot. The list belongs to this loop, which is why the match can be moved out
  // of it.
  for (TalvarisCatalogOfferModule& module : TalvarisCatalogOfferFilter{}.modulesForOffer(snapshot)) {
    if (module.item.entry.moduleKey.value() == moduleKey) return std::move(module);
  }
  return std::nullopt;
}

// Being free outranks a price: a module marked free with a price of 49 reads as free, without the
// amount. A definition that is neither free nor priced says that no price is listed.
std::string priceLine(const TalvarisCatalogStrings& strings, const CommercialModuleDefinition& d) {
  if (d.isFree) return text(strings.freeLabel());
  if (!d.generalPrice) return text(strings.catalogPriceLabel()) + ": " + text(strings.noPriceListed());
  // The formatter gets an empty currency, and the code is appended below only when there is one,
  // so a missing currency leaves no trailing space.
  std::string line = text(strings.catalogPriceLabel()) + ": " +
                     kit::intl::formatAmount(*d.generalPrice, "", kCatalogAmountShown);
  if (d.currency && !d.currency->empty()) line += " " + *d.currency;
  return line;
}

// The body of the details dialog: notices and model first, stored prices inside an expansion tile
// at the end. It works on its own copies and watches no provider; the dialog around it does that.
class CommercialTermsBlock final : public kit::ui::StatelessWidget {
 public:
  CommercialTermsBlock(CommercialModuleDefinition definition,
                       TalvarisCatalogAvailabilityDecision availability)
      : definition(std::move(definition)), availability(availability) {}

  WidgetPtr build(BuildContext& context) const override {
    const TalvarisCatalogStrings strings = TalvarisCatalogStrings::of(context);
    const ModuleCatalogTexts b5 = ModuleCatalogTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::ui::TextStyle body = theme.textTheme.bodyMedium;
    const CommercialModuleDefinition& d = definition;
    // Guards the dereferences of d.currency below; an empty string counts as no currency.
    const bool hasCurrency = d.currency && !d.currency->empty();
    WidgetList lines{
        styledText(text(strings.approvalNotice()), body),
        styledText(text(strings.readOnlyBadge()) + ": " + text(strings.availabilityState(availability.state)),
                   body),
        styledText(text(strings.commercialModel(d.commercialModel)), body)};
    // Depends on the reason and not on the state, which is already shown in the lines above.
    if (availability.reason == TalvarisCatalogAvailabilityReason::includedRequiresConfirmation) {
      lines.push_back(styledText(text(strings.includedRequiresConfirmation()), body));
    }
    // No amount appears among these lines: a module that is not free gets a general sentence about
    // prices, and stored figures are left to the section below.
    lines.push_back(styledText(
        d.isFree ? text(strings.freeLabel()) : text(b5.text("offerCurrentOrganizationPrices")), body));
    lines.push_back(styledText(text(strings.notAQuote()), body));
    // Trimming only decides whether there is anything to show; the text itself is displayed as
    // stored.
    if (d.description && !kit::text::trim(*d.description).empty()) {
      lines.push_back(styledText(*d.description, body));
    }
    // One of the two amounts is enough. With an implementation cost alone, the first fact is the
    // "no price listed" line from priceLine, or the free label for a free module.
    if (d.generalPrice || d.implementationCost) {
      WidgetList facts{styledText(priceLine(strings, d), body)};
      if (hasCurrency)
        facts.push_back(styledText(text(strings.catalogPriceLabel()) + " — " + *d.currency, body));
      // The stored period goes through the strings to get its wording; a missing or empty one
      // gives no line.
      if (d.billingPeriod && !d.billingPeriod->empty()) {
        facts.push_back(styledText(
            text(strings.billingPeriodLabel()) + ": " + text(strings.billingPeriod(*d.billingPeriod)), body));
      }
      if (d.implementationCost) {
        std::string cost = text(strings.implementationCost()) + ": " +
                           kit::intl::formatAmount(*d.implementationCost, "", kCatalogAmountShown);
        if (hasCurrency) cost += " " + *d.currency;
        facts.push_back(styledText(std::move(cost), body));
      }
      lines.push_back(make<material::ExpansionTile>(
          text(b5.text("offerLegacyCatalogFacts")),
          WidgetList{
              make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 0, 16, 8), column(std::move(facts), 4))},
          material::ExpansionTileOptions{.semanticsIdentifier = "module-offer-legacy-facts"}));
    }
    return column(std::move(lines));
  }

  const CommercialModuleDefinition definition;
  const TalvarisCatalogAvailabilityDecision availability;
};

// Holds a module key instead of the module, so the terms on screen come from the current snapshot
// at each build and turn into an "unavailable" message when the organization or the offer changes.
class CatalogOfferDetailsDialog final : public kit::ui::ConsumerWidget {
 public:
  explicit CatalogOfferDetailsDialog(std::string moduleKey) : moduleKey(std::move(moduleKey)) {}

  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const TalvarisCatalogStrings strings = TalvarisCatalogStrings::of(context);
    const std::optional<TalvarisCatalogOfferModule> module = currentOfferModule(ref, moduleKey);
    // Runs on a later press and holds the build context by reference, so the context has to
    // outlive the button.
    auto close = [&context] { material::Navigator::of(context, true).maybePop(); };
    WidgetPtr closeButton = make<material::TextButton>(
        text(strings.close()),
        material::ButtonOptions{.onPressed = close, .semanticsIdentifier = "module-offer-close"});
    // Reached with the dialog already open, for instance after a switch of organization or during
    // a reload. The close button is kept, so the person can still leave.
    if (!module) {
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .title = text(strings.details()),
          .contentText = text(strings.detailsUnavailable()),
          .actions = {closeButton},
          .layout = {.semanticsIdentifier = "module-offer-details-unavailable"}});
    }
    // Dereferencing `commercial` relies on the offer filter giving only modules that have a
    // definition; the grid relies on it as well.
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = displayNameOf(AppLocalizations::of(context), module->item),
        .content = make<CommercialTermsBlock>(*module->item.commercial, module->availability),
        .actions = {closeButton},
        .layout = {.width = 520, .semanticsIdentifier = "module-offer-details"},
        .scrollable = true});
  }

  const std::string moduleKey;
};

using RequestCallback = std::function<void(TalvarisCatalogAcquisitionIntent, const std::string& moduleKey,
                                           const std::string& name)>;

// One card of the grid. It receives everything ready made, the intent and the request callback
// included, and makes no access decision of its own.
class OfferTile final : public kit::ui::StatelessWidget {
 public:
  OfferTile(std::string moduleKey, std::string displayName, std::string description,
            TalvarisCatalogAvailabilityDecision availability, CommercialModuleDefinition definition,
            std::optional<TalvarisCatalogAcquisitionIntent> intent, RequestCallback onRequest)
      : moduleKey(std::move(moduleKey)),
        displayName(std::move(displayName)),
        description(std::move(description)),
        availability(availability),
        definition(std::move(definition)),
        intent(intent),
        onRequest(std::move(onRequest)) {}

  WidgetPtr build(BuildContext& context) const override {
    const TalvarisCatalogStrings strings = TalvarisCatalogStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle note = theme.textTheme.bodyMedium;
    note.color = theme.colorScheme.onSurfaceVariant;
    WidgetList lines{styledText(displayName, theme.textTheme.titleMedium)};
    // A blank description adds no line, and so no gap either.
    if (!kit::text::trim(description).empty())
      lines.push_back(styledText(description, theme.textTheme.bodyMedium));
    lines.push_back(styledText(
        text(strings.readOnlyBadge()) + ": " + text(strings.availabilityState(availability.state)), note));
    lines.push_back(styledText(text(strings.commercialModel(definition.commercialModel)), note));
    if (availability.reason == TalvarisCatalogAvailabilityReason::includedRequiresConfirmation) {
      lines.push_back(styledText(text(strings.includedRequiresConfirmation()), note));
    }
    // The press handlers capture this copy and not `this`, since the tile may have been replaced
    // by the time they run.
    const std::string key = moduleKey;
    WidgetList actions{make<controls::AppButton>(
        text(strings.details()),
        controls::AppButtonOptions{.onPressed =
                                       [&context, key] {
                                         // Showing the dialog is asynchronous; spawn starts it and
                                         // the handler returns without waiting for a result.
                                         kit::spawn(material::showDialog<bool>(
                                             context, make<CatalogOfferDetailsDialog>(key)));
                                       },
                                   .icon = "info_outline",
                                   .variant = controls::AppButtonVariant::secondary,
                                   .size = controls::AppButtonSize::small,
                                   .semanticsIdentifier = "module-offer-details-" + key})};
    // Without an intent only the details button is shown. That covers people who may browse but
    // not request.
    if (intent) {
      // Copies for the closure, for the same reason as `key`.
      const TalvarisCatalogAcquisitionIntent chosen = *intent;
      const RequestCallback request = onRequest;
      const std::string name = displayName;
      actions.push_back(keyed<controls::AppButton>(
          kit::ui::Key("request-module-" + key), text(strings.acquisitionAction(chosen)),
          controls::AppButtonOptions{
              .onPressed = [request, chosen, key, name] { request(chosen, key, name); },
              .icon = "add",
              .size = controls::AppButtonSize::small,
              .semanticsIdentifier = "request-module-" + key}));
    }
    lines.push_back(
        make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // Key and semantics id both end in the module key, as in "module-offer-card-service_requests",
    // so a test can find a single card.
    return keyed<material::Card>(
        kit::ui::Key("module-offer-card-" + moduleKey), column(std::move(lines)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                              .padding = kit::ui::EdgeInsets::all(16),
                              .semanticsIdentifier = "module-offer-card-" + moduleKey});
  }

  const std::string moduleKey, displayName, description;
  const TalvarisCatalogAvailabilityDecision availability;
  const CommercialModuleDefinition definition;
  const std::optional<TalvarisCatalogAcquisitionIntent> intent;
  const RequestCallback onRequest;
};

// Needs state for the search text alone; snapshot and decision come from the parent and are
// replaced when it rebuilds.
class CatalogOfferView final : public kit::ui::ConsumerStatefulWidget {
 public:
  CatalogOfferView(TalvarisCatalogSnapshot snapshot, TalvarisCatalogBrowseAccessDecision decision)
      : snapshot(std::move(snapshot)), decision(std::move(decision)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const TalvarisCatalogSnapshot snapshot;
  const TalvarisCatalogBrowseAccessDecision decision;
};

// Keeps the query between rebuilds and derives everything else anew, so a fresh snapshot is
// filtered and ranked by the text already typed.
class CatalogOfferViewState final : public kit::ui::ConsumerState<CatalogOfferView> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const TalvarisCatalogStrings strings = TalvarisCatalogStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const AppLocalizations& l10n = AppLocalizations::of(context);
    // Read through widget() at each build and not stored, because the parent may have supplied a
    // newer snapshot since the last one.
    const std::vector<TalvarisCatalogOfferModule> offer =
        TalvarisCatalogOfferFilter{}.modulesForOffer(widget().snapshot);
    const kit::ui::TextStyle body = theme.textTheme.bodyMedium;
    WidgetPtr badge = styledText(text(strings.readOnlyBadge()), theme.textTheme.labelLarge);
    // An organization with no offer gets an explanation and no search field. A search without a
    // match is a different case, handled further down, where the field has to stay.
    if (offer.empty()) {
      return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(24), column({badge, styledText(text(strings.emptyOffer()), body),
                                                styledText(text(strings.entitlementsNote()), body),
                                                styledText(text(strings.approvalNotice()), body)})));
    }
    // The two callbacks hold `l10n` by reference, which works because `texts` is used within this
    // build and not kept.
    const CatalogSearchTexts texts{
        .displayName = [&l10n](const TalvarisCatalogOfferModule& m) { return displayNameOf(l10n, m.item); },
        .builtInDescription =
            [&l10n](const TalvarisCatalogOfferModule& m) {
              return resolveModuleDescription(l10n, m.item.entry.moduleKey.value());
            }};
    const std::vector<TalvarisCatalogOfferModule> shown = rankModules(offer, texts, query_);
    // A query of blanks is not a search: the heading stays that of the full list and no clear
    // button appears.
    const bool searching = !kit::text::trim(query_).empty();
    // Stays null unless a search is active, and then the field has no suffix icon.
    WidgetPtr clear;
    if (searching) {
      clear = make<material::IconButton>(
          "close", material::IconButtonOptions{
                       .onPressed =
                           [this] {
                             // Both steps are needed: the field shows the controller's text, while
                             // the ranking reads query_. Clearing just one would leave an empty
                             // field over filtered results, or the reverse.
                             controller_->clear();
                             setState([this] { query_.clear(); });
                           },
                       .tooltip = text(ModuleCatalogTexts::of(context).text("commonDialogDelete")),
                       .semanticsIdentifier = "module-catalog-problem-search-clear"});
    }
    WidgetPtr search = keyed<material::TextField>(
        kit::ui::Key("module-catalog-problem-search"),
        material::TextFieldOptions{
            .controller = controller_,
            .decoration = {.labelText = text(strings.problemSearchLabel()),
                           .hintText = text(strings.problemSearchHint()),
                           .prefixIcon = "search",
                           .suffixIcon = clear,
                           .filled = true},
            .textInputAction = material::TextInputAction::search,
            .onChanged = [this](const std::string& value) { setState([this, value] { query_ = value; }); },
            .semanticsIdentifier = "module-catalog-problem-search"});
    // The heading changes with the search, so ranked suggestions are not taken for the whole
    // offer.
    WidgetPtr heading = styledText(text(searching ? strings.suggestedModules() : strings.modulesSection()),
                                   theme.textTheme.titleLarge);
    WidgetPtr results;
    if (shown.empty()) {
      results = keyed<kit::ui::Text>(kit::ui::Key("module-catalog-no-matches"),
                                     text(strings.noProblemMatches()), kit::ui::TextOptions{.style = body});
    } else {
      results = grid(context, l10n, shown);
    }
    // The content is centred and at most 1320 wide. With 24 of padding on each side, a page 1280
    // wide leaves 1232 for the grid, and one 1400 wide is held at 1320.
    return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Align>(
            make<kit::ui::ConstrainedBox>(
                kit::ui::BoxConstraints{0, 1320, 0, kit::ui::kInfinity},
                column({badge, styledText(text(strings.approvalNotice()), body),
                        styledText(text(strings.entitlementsNote()), body), kit::ui::SizedBox::ofHeight(4),
                        search, kit::ui::SizedBox::ofHeight(4), heading, results},
                       12)),
            kit::ui::Alignment::topCenter())));
  }

 private:
  // Builds the tiles first and leaves their width to a layout step, since the number of columns
  // depends on the space actually given.
  WidgetPtr grid(BuildContext& context, const AppLocalizations& l10n,
                 const std::vector<TalvarisCatalogOfferModule>& shown) {
    const bool canRequest = widget().decision.canRequest;
    // These are read and not watched: a change in settings or path does not rebuild the grid by
    // itself and shows at the next build.
    const TalvarisCatalogAccessResolver resolver = ref().read(talvarisCatalogAccessResolverProvider);
    const std::string site = ref().read(appSettingsProvider).publicSiteUrl;
    const std::string path = ref().read(talvarisCatalogAcquisitionPathProvider);
    // The request closure keeps the container and not the build context, because it runs after
    // this build has ended. The container must outlive the tiles.
    kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
    // One closure serves all tiles; each passes its own intent, key and name. Site and path are
    // copied in at build time.
    const RequestCallback request = [container, site, path](TalvarisCatalogAcquisitionIntent intent,
                                                            const std::string& key, const std::string& name) {
      // The opener is looked up at the press and not at the build, so an opener replaced in
      // between is the one used.
      const CatalogRequestOpener opener = container->read(talvarisCatalogRequestOpenerProvider);
      kit::spawn(opener(catalogAcquisitionAddress(site, path, intent, key, name)));
    };
    std::vector<WidgetPtr> tiles;
    for (const TalvarisCatalogOfferModule& module : shown) {
      const std::string key = module.item.entry.moduleKey.value();
      // Relies on the offer filter, as the dialog does: an item without a definition must not get
      // this far.
      const CommercialModuleDefinition& definition = *module.item.commercial;
      // The built-in description is used only when the definition has none at all. A stored but
      // blank description is passed on, and the tile then shows no description.
      std::string description =
          definition.description ? *definition.description : resolveModuleDescription(l10n, key);
      // Stays empty unless the decision allows requests; otherwise the resolver derives it from
      // the availability state.
      std::optional<TalvarisCatalogAcquisitionIntent> intent;
      if (canRequest) intent = resolver.acquisitionIntentFor(module.availability.state);
      tiles.push_back(make<OfferTile>(key, displayNameOf(l10n, module.item), std::move(description),
                                      module.availability, definition, intent, request));
    }
    // The builder runs during layout, after grid() has returned, so it holds the tiles by value. A
    // change of width sizes the same tiles again without new lookups.
    return make<kit::ui::LayoutBuilder>([tiles](BuildContext&, const kit::ui::BoxConstraints& constraints) {
      const int columns = catalogGridColumns(constraints.maxWidth);
      // The gaps are taken off before dividing, so a full row fills the width exactly: 1232 gives
      // 3 columns and (1232 - 2 * 12) / 3, about 402.7, for each tile.
      const double width = (constraints.maxWidth - (columns - 1) * kGridGap) / columns;
      WidgetList sized;
      for (const WidgetPtr& tile : tiles) sized.push_back(kit::ui::SizedBox::ofWidth(width, tile));
      return keyed<kit::ui::Wrap>(kit::ui::Key("module-offer-grid"), std::move(sized),
                                  kit::ui::WrapOptions{.spacing = kGridGap, .runSpacing = kGridGap});
    });
  }

  // Lives in the state and not in build(), so a rebuild after each keystroke keeps the text
  // field's contents.
  std::shared_ptr<kit::ui::TextEditingController> controller_ =
      std::make_shared<kit::ui::TextEditingController>();
  // The text that the ranking uses, kept in step with the controller by onChanged and the clear
  // button.
  std::string query_;
};

// Defined down here because the state class must be complete before it can be created.
std::unique_ptr<kit::ui::StateBase> CatalogOfferView::createState() const {
  return std::make_unique<CatalogOfferViewState>();
}

// Picks what stands below the header. The checks run from context to access to catalogue, and the
// first that fails decides the pane, so the offer view is only built with a usable snapshot of the
// active organization.
WidgetPtr catalogBody(BuildContext& context, WidgetRef& ref, const TalvarisCatalogStrings& strings,
                      const TalvarisCatalogBrowseAccessDecision& decision,
                      const std::optional<OrganizationId>& organizationId) {
  // Captured by value as a pointer in the button actions, which run after this function has
  // returned.
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  auto back = [container] { goBack(*container); };
  // Captures by reference, which is enough because it is called only within this function; the
  // `back` action is copied into the pane.
  auto backPane = [&](std::string_view message) {
    return messagePane(context, text(message), text(strings.back()), "arrow_back", back);
  };
  if (!organizationId) return backPane(strings.missingContext());
  if (!decision.canBrowse) {
    // A denial for want of a context or an active organization gets the "missing context" wording;
    // other reasons read as access denied.
    const bool context =
        decision.denialReason == TalvarisCatalogAccessDenialReason::missingContext ||
        decision.denialReason == TalvarisCatalogAccessDenialReason::missingActiveOrganization;
    return backPane(context ? strings.missingContext() : strings.accessDenied());
  }
  // Decision and context may be out of step during a switch. Permission granted for one
  // organization is not used for another.
  if (decision.organizationId != organizationId) return backPane(strings.missingContext());
  // Watched only after the access checks, so a visitor turned away above does not start a
  // catalogue load from here.
  const kit::AsyncValue<std::optional<TalvarisCatalogSnapshot>> catalog =
      ref.watch(currentTalvarisCatalogProvider);
  // Tested before error and value, so a retry or reload shows progress instead of the earlier
  // error or the old offer.
  if (catalog.isLoading()) return loadingPane(context, strings);
  if (catalog.hasError()) {
    // Invalidating drops the failed result, so the provider, which this page watches, is computed
    // again.
    return messagePane(context, text(strings.loadError()), text(strings.retry()), "refresh",
                       [container] { container->invalidate(currentTalvarisCatalogProvider); });
  }
  // A finished load may hold none, for example after the context changed; there is no offer to
  // show and no error to retry.
  if (!catalog.hasValue() || !catalog.requireValue()) return backPane(strings.missingContext());
  const TalvarisCatalogSnapshot& snapshot = *catalog.requireValue();
  // The snapshot is from another organization than the active one, so progress is shown in its
  // place until the two agree.
  if (*organizationId != snapshot.organizationId()) return loadingPane(context, strings);
  return make<CatalogOfferView>(snapshot, decision);
}

}  // namespace

// The limits belong to the wider layout: 1080 gives 3 columns, 1079 gives 2, 700 gives 2 and 699
// gives 1. The result is at least 1, which the division in the grid depends on.
int catalogGridColumns(double width) {
  if (width >= 1080) return 3;
  if (width >= 700) return 2;
  return 1;
}

// Builds the header and, for owners, the shortcut to the settings, then gives the remaining space
// to catalogBody. The decision and the context are watched here, so a change in either rebuilds
// the whole page.
WidgetPtr TalvarisModuleCatalogPage::build(BuildContext& context, WidgetRef& ref) const {
  const TalvarisCatalogStrings strings = TalvarisCatalogStrings::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  const TalvarisCatalogBrowseAccessDecision decision = ref.watch(currentTalvarisCatalogBrowseAccessProvider);
  const std::optional<PlatformContext> platform = ref.watch(activeOrganizationPlatformContextProvider);
  std::optional<OrganizationId> organizationId;
  // Either level may be missing, no context at all or a context without an active organization;
  // both leave the id empty.
  if (platform && platform->activeOrganizationId()) organizationId = *platform->activeOrganizationId();
  // The header does not depend on access, so the way back is there in the denied and error states
  // too.
  WidgetList rows{make<kit::ui::Padding>(
      kit::ui::EdgeInsets::only(12, 12, 24, 4),
      make<kit::ui::Row>(WidgetList{
          make<material::IconButton>(
              "arrow_back", material::IconButtonOptions{.onPressed = [container] { goBack(*container); },
                                                        .tooltip = text(strings.back()),
                                                        .semanticsIdentifier = "module-catalog-back"}),
          kit::ui::SizedBox::ofWidth(8),
          make<kit::ui::Expanded>(styledText(text(strings.title()), theme.textTheme.titleLarge))}))};
  // Points into the local `platform`, so it must not be kept beyond this build.
  const OrganizationMembership* membership = platform ? platform->activeMembership() : nullptr;
  // The role alone is not enough: the decision must allow browsing and be about the active
  // organization, so the shortcut stays hidden while the two disagree.
  if (decision.canBrowse && organizationId && decision.organizationId == organizationId && membership &&
      membership->role == MembershipRole::owner) {
    rows.push_back(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(24, 4),
        make<kit::ui::Align>(
            keyed<controls::AppButton>(
                kit::ui::Key("catalog-manage-modules"),
                text(ModuleCatalogTexts::of(context).text("manageOrganizationModules")),
                controls::AppButtonOptions{
                    .onPressed = [container] { navigateTo(*container, "/settings?section=modules"); },
                    .icon = "tune",
                    .semanticsIdentifier = "catalog-manage-modules"}),
            kit::ui::Alignment::centerLeft())));
  }
  // Expanded gives the body the height left under the header, which bounds the scroll view inside
  // it.
  rows.push_back(make<kit::ui::Expanded>(catalogBody(context, ref, strings, decision, organizationId)));
  return make<kit::ui::Column>(
      std::move(rows), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace talvaris::module_catalog
