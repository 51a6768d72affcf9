// The tool list, tool price settings, credit packs and the history row.
#include "src/modules/platform_pricing/ui/tool_offer_cards.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/offer_product_card.h"
#include "src/shared/controls/section_parts.h"
#include "src/tools/platform/catalogue/compiled_product_tools.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;
using shared::controls::enabledIf;

// Turns the administration JSON and the registered tools into cards for tools and credit packs.
// registryTools reads the registry into plain values, toolList joins them with the administration
// through toolRows and filters the result, and a slot widget per row or pack builds the card. The
// price texts come from the published, withdrawn and draft versions of a family. Nothing here
// changes an offer: the buttons call ToolOfferActions, and they all require that `busy` is not
// set.
std::optional<std::string> locationName(const ToolManifest* manifest) {
  const std::optional<ToolProcessingProfile> profile = processingProfileFor(manifest);
  if (!profile) return std::nullopt;
  switch (profile->location) {
    case ToolProcessingLocation::browser:
      return "browser";
    case ToolProcessingLocation::server:
      return "server";
    case ToolProcessingLocation::hybrid:
      return "hybrid";
  }
  // Reached for a location that the switch does not name; the badge then shows it as unknown, just
  // as it does for a tool without a profile.
  return std::nullopt;
}

// The columns here stretch their children to the full width; the alignment lets a button or badge
// keep its own width at the left edge.
WidgetPtr leftAligned(WidgetPtr child) {
  return make<kit::ui::Align>(std::move(child), kit::ui::Alignment::centerLeft());
}

// A missing tool and a missing language both give an empty string, which toolCard takes as having
// no name and replaces with a general title.
std::string nameIn(const RegistryTool* tool, const std::string& language) {
  if (tool == nullptr) return {};
  const auto found = tool->names.find(language);
  return found == tool->names.end() ? std::string() : found->second;
}

// Without a version there is no text, which leaves the fallback to the caller: the current price
// then reads as not published.
std::optional<std::string> versionPrice(const std::optional<kit::Json>& version, const PricingTexts& texts) {
  if (!version) return std::nullopt;
  // Kept in a local because offerPriceText takes a pointer, and the object has to live through the
  // call.
  const kit::Json definition = mapOf((*version)["definition"]);
  return offerPriceText(&definition, texts);
}

// The price lines of a tool family: current, withdrawn, unpublished draft.
WidgetPtr familyPriceDetails(const kit::Json& family, const PricingTexts& texts) {
  const std::optional<kit::Json> published = publishedOfferVersion(family);
  const std::optional<kit::Json> withdrawn = withdrawnOfferVersion(family);
  const std::optional<kit::Json> draft = draftOfferVersion(family);
  // The current line is always there, the other two only when such a version exists. A family with
  // nothing but a draft gets two lines: the current price as not published, then the draft's
  // price.
  WidgetList lines{
      make<kit::ui::Text>(texts.text("offerCurrentPrice") + ": " +
                          versionPrice(published, texts).value_or(texts.text("offerPriceNotPublished")))};
  if (withdrawn)
    lines.push_back(
        make<kit::ui::Text>(texts.text("offerWithdrawnPrice") + ": " + *versionPrice(withdrawn, texts)));
  if (draft)
    lines.push_back(
        make<kit::ui::Text>(texts.text("offerUnpublishedDraft") + ": " + *versionPrice(draft, texts)));
  return make<kit::ui::Column>(std::move(lines),
                               kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                    .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Lists, for each capability and billing model, a heading, the matching families and, if there are
// none, a button to set a price. A capability with two families under one model and none under
// another gets two family rows below the first heading and the button below the second.
WidgetPtr toolPriceSettings(const kit::Json& administration, const ToolRow& row, const PricingTexts& texts,
                            const ToolOfferActions& actions) {
  WidgetList column{make<kit::ui::Text>(texts.text("toolDirectPricingHint"))};
  const std::vector<std::string> capabilities = toolCapabilities(administration, row.toolKey);
  for (const std::string& capability : capabilities) {
    for (const char* model : kToolBillingModels) {
      // A std::string rather than the bare pointer: the comparison with "recurring" below then
      // compares text, and the handlers own their copy.
      const std::string billing(model);
      column.push_back(kit::ui::keyed<material::ListTile>(
          Key("tool-model-" + capability + "-" + billing),
          material::ListTileOptions{
              .title = texts.text(billingModelTitleKey(billing)),
              .subtitle = texts.text(billing == "recurring" ? "recurringPriceHelp" : "toolExecutionOne"),
              .dense = true}));
      const std::vector<kit::Json> families = matchingFamilies(administration, capability, billing);
      for (const kit::Json& family : families) {
        const std::string id = textAt(family, "id").value_or("");
        WidgetList buttons{kit::ui::keyed<material::IconButton>(
            Key("tool-family-edit-" + id), "edit",
            material::IconButtonOptions{
                .onPressed = enabledIf(!actions.busy,
                                       [actions, family, billing, capability, toolKey = row.toolKey] {
                                         // Chosen on the click, from the family as it was when the
                                         // card was built. A family that editsInQuickEditor turns
                                         // down goes to the SKU editor.
                                         if (editsInQuickEditor(family)) {
                                           // The false stands for a tool offer, which brings a
                                           // capability and a tool key; the credit packs below
                                           // pass true and leave both empty.
                                           actions.editQuick(family, billing, capability, false, toolKey);
                                         } else {
                                           actions.editSku(family);
                                         }
                                       }),
                .tooltip = texts.text("edit")})};
        // Withdrawing is offered only for a published version; a family with just a draft or a
        // withdrawn version has the edit button alone.
        if (publishedOfferVersion(family)) {
          buttons.push_back(kit::ui::keyed<material::IconButton>(
              Key("tool-family-withdraw-" + id), "remove_shopping_cart",
              material::IconButtonOptions{
                  .onPressed = enabledIf(!actions.busy, [actions, family] { actions.withdraw(family); }),
                  .tooltip = texts.text("withdraw")}));
        }
        column.push_back(kit::ui::keyed<material::ListTile>(
            Key("tool-family-" + id),
            material::ListTileOptions{
                .title = familyTitle(family, texts),
                .trailing = make<kit::ui::Row>(
                    std::move(buttons), kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}),
                .subtitleWidget = familyPriceDetails(family, texts)}));
      }
      // A first price can be set only while no family matches this capability and model. After
      // that, changes go through the edit button of the family.
      if (families.empty()) {
        column.push_back(leftAligned(kit::ui::keyed<material::TextButton>(
            Key("owner-add-price-" + capability + "-" + billing), texts.text("setToolPrice"),
            material::ButtonOptions{
                .onPressed = enabledIf(!actions.busy,
                                       [actions, billing, capability, toolKey = row.toolKey] {
                                         // No family is passed, which sets this call apart from
                                         // editing an existing one.
                                         actions.editQuick(std::nullopt, billing, capability, false, toolKey);
                                       }),
                .icon = make<kit::ui::Icon>("add")})));
      }
    }
  }
  // Without capabilities the loops above add nothing, so the column is the hint followed by this
  // line.
  if (capabilities.empty()) column.push_back(make<kit::ui::Text>(texts.text("toolNotInstalled")));
  return shared::controls::spacedColumn(std::move(column), 4, kit::ui::CrossAxisAlignment::stretch);
}

// Builds the card of one row. row.tool may be null, so each use of it has to be guarded, as the
// name, the description and the badge are.
WidgetPtr toolCard(kit::ui::BuildContext& context, const ToolListOptions& options, const ToolRow& row) {
  const PricingTexts texts = PricingTexts::of(context);
  const std::string name = nameIn(row.tool, texts.language());
  std::optional<std::string> description;
  if (row.tool != nullptr && !row.orphan) {
    const auto found = row.tool->descriptions.find(texts.language());
    // An empty description counts as none. registryTools stores empty strings for a tool without a
    // presentation adapter, and the card should not reserve a line for them.
    if (found != row.tool->descriptions.end() && !found->second.empty()) description = found->second;
  }
  // A free tool shows its access mode where the price would be, for example the text for
  // toolMode_account_free. For the other modes the summary of the current price is dereferenced,
  // so toolPriceSummary has to return a text when asked with false; the draft summary may be
  // empty.
  const bool free = row.accessMode == "public_free" || row.accessMode == "account_free";
  // The access button is drawn on all cards, but it works only for a row that is neither
  // registryOnly nor orphan.
  WidgetList expanded{leftAligned(kit::ui::keyed<material::TextButton>(
      Key("tool-access-" + row.toolKey), texts.text("toolPolicyTitle"),
      material::ButtonOptions{
          .onPressed = enabledIf(!options.actions.busy && !row.registryOnly && !row.orphan,
                                 [actions = options.actions, row] { actions.editAccess(row); }),
          .icon = make<kit::ui::Icon>("manage_accounts")}))};
  if (row.registryOnly) expanded.push_back(make<kit::ui::Text>(texts.text("toolLocalPriceBoundary")));
  // Price settings appear for the paid mode alone, so a free tool's card can show a draft price
  // but offers no way to edit it here.
  if (row.accessMode == "paid" && !row.orphan)
    expanded.push_back(toolPriceSettings(options.administration, row, texts, options.actions));
  // The key follows the tool and not the position in the list. When a search moves another tool
  // into this slot, the card starts afresh instead of taking over the previous tool's state.
  return kit::ui::keyed<OfferProductCard>(
      Key("owner-tool-" + row.toolKey),
      OfferProductCardOptions{
          .title = name.empty() ? texts.text("offerNamedProductUnavailable") : name,
          .description = description,
          .statusLine = toolStatusLine(row, texts),
          .processingBadge = row.orphan || row.tool == nullptr
                                 ? make<ToolProcessingBadge>(std::nullopt, std::nullopt)
                                 : make<ToolProcessingBadge>(row.tool->key, row.tool->location),
          .currentPrice = free ? texts.textOrKey("toolMode_" + row.accessMode)
                               : *toolPriceSummary(options.administration, row.toolKey, false, texts),
          .draftPrice = toolPriceSummary(options.administration, row.toolKey, true, texts),
          .icon = "construction",
          .expanded = std::move(expanded),
          .storageKey = "owner-tool-" + row.toolKey});
}

// Builds its card in a context of its own, so the card's texts follow that context's locale.
class ToolCardSlot final : public kit::ui::StatelessWidget {
 public:
  // The slot is built after toolList has returned, so it holds its own options and row. The copied
  // row still points to its RegistryTool, which therefore has to outlive the card.
  ToolCardSlot(const ToolListOptions& options, ToolRow row) : options(options), row(std::move(row)) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override { return toolCard(context, options, row); }
  const ToolListOptions options;
  const ToolRow row;
};

// Shows one pack with its published price as the current one, the draft beside it and a withdrawn
// price in the expanded part.
WidgetPtr packCard(kit::ui::BuildContext& context, const kit::Json& family, const ToolOfferActions& actions) {
  const PricingTexts texts = PricingTexts::of(context);
  const std::optional<kit::Json> published = publishedOfferVersion(family);
  const std::optional<kit::Json> draft = draftOfferVersion(family);
  const std::optional<kit::Json> withdrawn = withdrawnOfferVersion(family);
  const std::string id = textAt(family, "id").value_or("");
  // Gives no text without a version, so the draft price can be left out and the current one
  // replaced by a fallback. The withdrawn line dereferences the result, which is why it sits
  // behind a check.
  const auto packText = [&](const std::optional<kit::Json>& version) {
    return version ? std::optional<std::string>(creditPackText(mapOf((*version)["definition"]), texts))
                   : std::nullopt;
  };
  WidgetList expanded;
  if (withdrawn)
    expanded.push_back(make<kit::ui::Text>(texts.text("offerWithdrawnPrice") + ": " + *packText(withdrawn)));
  WidgetList buttons{kit::ui::keyed<material::TextButton>(
      Key("credit-pack-edit-" + id), texts.text("edit"),
      material::ButtonOptions{
          .onPressed = enabledIf(!actions.busy,
                                 [actions, family] {
                                   // Only one-time packs are edited in the quick editor. A
                                   // recurring pack, or one whose billing model is missing, goes
                                   // to the SKU editor, although a new recurring pack is started
                                   // in the quick one.
                                   if (textAt(latestOffer(family), "billingModel") == "one_time") {
                                     actions.editQuick(family, "one_time", std::nullopt, true, std::nullopt);
                                   } else {
                                     actions.editSku(family);
                                   }
                                 }),
          .icon = make<kit::ui::Icon>("edit")})};
  // As with tools, there is something to withdraw only while a version is published.
  if (published) {
    buttons.push_back(kit::ui::keyed<material::TextButton>(
        Key("credit-pack-withdraw-" + id), texts.text("withdraw"),
        material::ButtonOptions{
            .onPressed = enabledIf(!actions.busy, [actions, family] { actions.withdraw(family); }),
            .icon = make<kit::ui::Icon>("remove_shopping_cart")}));
  }
  expanded.push_back(
      make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
  // The status takes the first match in the order published, withdrawn, draft. A pack with both a
  // published and a withdrawn version is listed; one with neither is called a draft, without a
  // look at the draft version.
  return kit::ui::keyed<OfferProductCard>(
      Key("credit-pack-" + id),
      OfferProductCardOptions{
          .title = familyTitle(family, texts),
          .statusLine = texts.text(published   ? "listed"
                                   : withdrawn ? "offerWithdrawn"
                                               : "draft"),
          .currentPrice = packText(published).value_or(texts.text("offerPriceNotPublished")),
          .draftPrice = packText(draft),
          .icon = "toll",
          .expanded = std::move(expanded),
          .storageKey = "credit-pack-" + id});
}

// Gives packCard a context of its own, as ToolCardSlot does for tools, and owns the family and the
// actions that the later build reads.
class PackCardSlot final : public kit::ui::StatelessWidget {
 public:
  PackCardSlot(kit::Json family, ToolOfferActions actions)
      : family(std::move(family)), actions(std::move(actions)) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override {
    return packCard(context, family, actions);
  }
  const kit::Json family;
  const ToolOfferActions actions;
};

}  // namespace

// Reads what the lists need from the registered tools into plain values, in registry order, so
// that drawing a card does not touch the tool objects.
std::vector<RegistryTool> registryTools(const ToolRegistry& registry) {
  std::vector<RegistryTool> tools;
  for (const auto& tool : registry.tools()) {
    // Held in a local because the key, the access mode, the location and the text keys are all
    // read from this one manifest.
    const ToolManifest manifest = tool->manifest();
    RegistryTool read{.key = manifest.key().value(),
                      .anonymous = manifest.allows(ToolAccessMode::anonymous),
                      .location = locationName(&manifest)};
    const std::shared_ptr<const ToolPresentationAdapter> presentation = tool->presentation();
    // Names and descriptions are read in all three languages up front, and the card picks one by
    // the language of its context. Without a presentation adapter the entries exist but are empty;
    // a language outside these three finds no entry. Both cases end in the card's general title.
    for (const char* language : {"pl", "en", "de"}) {
      read.names[language] = presentation ? presentation->localize(manifest.nameKey(), language) : "";
      read.descriptions[language] =
          presentation ? presentation->localize(manifest.descriptionKey(), language) : "";
    }
    tools.push_back(std::move(read));
  }
  return tools;
}

WidgetPtr toolList(kit::ui::BuildContext& context, const ToolListOptions& options) {
  const PricingTexts texts = PricingTexts::of(context);
  const std::vector<RegistryTool> none;
  // Both branches name an existing vector, so the reference binds without a copy. Without a
  // registry the list is built from the administration alone.
  const std::vector<RegistryTool>& registry = options.registry ? *options.registry : none;
  WidgetList column{leftAligned(kit::ui::keyed<material::OutlinedButton>(
      Key("tool-bulk-prices"), texts.text("bulkToolPrices"),
      material::ButtonOptions{.onPressed = enabledIf(!options.actions.busy, options.actions.editBulk),
                              .icon = make<kit::ui::Icon>("edit_note")}))};
  std::vector<ToolRow> rows;
  // The rows are a temporary that lives as long as the loop, so the matching ones can be moved out
  // instead of copied.
  for (ToolRow& row : toolRows(options.administration, registry)) {
    if (toolRowMatches(row, texts.language(), options.query)) rows.push_back(std::move(row));
  }
  // Also shown when there are no tools at all, not just when the search finds nothing.
  if (rows.empty())
    column.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("tools-search-empty"), texts.text("toolsSearchEmpty")));
  // The rows are moved into their slots and must not be read after this loop.
  for (ToolRow& row : rows) column.push_back(make<ToolCardSlot>(options, std::move(row)));
  return shared::controls::spacedColumn(std::move(column), 8, kit::ui::CrossAxisAlignment::stretch);
}

// Lists the packs between a hint and two add buttons. The buttons stay when there are no packs,
// since they are the way to create the first one.
WidgetPtr creditPackList(kit::ui::BuildContext& context, const kit::Json& administration,
                         const ToolOfferActions& actions) {
  const PricingTexts texts = PricingTexts::of(context);
  WidgetList column{make<kit::ui::Text>(texts.text("creditPackOfferHint"))};
  const std::vector<kit::Json> packs = creditPacks(administration);
  if (packs.empty()) column.push_back(make<kit::ui::Text>(texts.text("creditPacksEmpty")));
  for (const kit::Json& family : packs) column.push_back(make<PackCardSlot>(family, actions));
  // The two add buttons differ in the billing model they pass, one_time here and recurring below.
  // Both send no family, capability or tool key, and true for a credit pack.
  column.push_back(leftAligned(kit::ui::keyed<material::TextButton>(
      Key("owner-add-credit-pack"), texts.text("addCreditPack"),
      material::ButtonOptions{.onPressed = enabledIf(!actions.busy,
                                                     [actions] {
                                                       actions.editQuick(std::nullopt, "one_time",
                                                                         std::nullopt, true, std::nullopt);
                                                     }),
                              .icon = make<kit::ui::Icon>("add")})));
  column.push_back(leftAligned(kit::ui::keyed<material::TextButton>(
      Key("owner-add-recurring-credit-pack"), texts.text("addRecurringCreditPack"),
      material::ButtonOptions{.onPressed = enabledIf(!actions.busy,
                                                     [actions] {
                                                       actions.editQuick(std::nullopt, "recurring",
                                                                         std::nullopt, true, std::nullopt);
                                                     }),
                              .icon = make<kit::ui::Icon>("autorenew")})));
  return shared::controls::spacedColumn(std::move(column), 8, kit::ui::CrossAxisAlignment::stretch);
}

// The edit handler is passed on as it is, because it takes no arguments; the buttons in the lists
// wrap theirs to add the family or tool they belong to.
WidgetPtr historySettingsRow(kit::ui::BuildContext& context, const ToolOfferActions& actions) {
  const PricingTexts texts = PricingTexts::of(context);
  return shared::controls::spacedColumn(
      {kit::ui::keyed<material::ListTile>(
          Key("tool-history-settings"),
          material::ListTileOptions{
              .title = texts.text("toolHistoryTitle"),
              .subtitle = texts.text("toolHistoryExplanation"),
              .trailing = kit::ui::keyed<material::IconButton>(
                  Key("tool-history-edit"), "storage",
                  material::IconButtonOptions{.onPressed = enabledIf(!actions.busy, actions.editHistory),
                                              .tooltip = texts.text("edit")})})},
      8, kit::ui::CrossAxisAlignment::stretch);
}

// Reads the key and location from a manifest, which may be null and then leaves the key empty.
// toolCard has both values already and passes them directly.
ToolProcessingBadge::ToolProcessingBadge(const ToolManifest* manifest)
    : key(manifest ? std::optional<std::string>(manifest->key().value()) : std::nullopt),
      location(locationName(manifest)) {}

WidgetPtr ToolProcessingBadge::build(kit::ui::BuildContext& context) const {
  const PricingTexts texts = PricingTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  // The empty check has to come first, because the next arms dereference `location`. Any name
  // other than "browser" and "server" reads as hybrid, the third name that locationName returns.
  const char* label = !location                ? "toolProcessingUnknown"
                      : *location == "browser" ? "toolProcessingBrowser"
                      : *location == "server"  ? "toolProcessingServer"
                                               : "toolProcessingHybrid";
  // Follows the same order as the label above; a further location needs an arm in both chains and
  // a case in locationName, or it would show as hybrid or unknown.
  const char* icon = !location                ? "help_outline"
                     : *location == "browser" ? "devices"
                     : *location == "server"  ? "dns"
                                              : "hub";
  // An unknown location is also marked by a border in the error colour, and a badge without a tool
  // key gets the key tool-processing-unknown.
  return leftAligned(make<material::Tooltip>(
      texts.text("toolProcessingScope"),
      kit::ui::keyed<kit::ui::Container>(
          Key("tool-processing-" + key.value_or("unknown")),
          kit::ui::ContainerOptions{
              .padding = kit::ui::EdgeInsets::symmetric(10, 4),
              .decoration =
                  kit::ui::BoxDecoration{
                      .border = kit::ui::BorderSide{.color = location ? theme.colorScheme.outlineVariant
                                                                      : theme.colorScheme.error},
                      .borderRadius = kit::ui::BorderRadius::circular(8)}},
          make<kit::ui::Row>(WidgetList{make<kit::ui::Icon>(icon, kit::ui::IconOptions{.size = 16}),
                                        kit::ui::SizedBox::ofWidth(6),
                                        make<kit::ui::Flexible>(make<kit::ui::Text>(texts.text(label)))},
                             kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}))));
}

}  // namespace talvaris::platform_pricing
