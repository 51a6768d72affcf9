// The pricing section: its loads, its command host and the organization offer cards.
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/page_storage.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/personal_accounts.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_offer/ui/module_catalog_management_section.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/logic/bulk_tool_prices.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/organization_offer_lists.h"
#include "src/modules/platform_pricing/logic/preset_base_price.h"
#include "src/modules/platform_pricing/logic/price_openers.h"
#include "src/modules/platform_pricing/logic/pricing_command.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/bulk_tool_price_editor.h"
#include "src/modules/platform_pricing/ui/currency_settings_editor.h"
#include "src/modules/platform_pricing/ui/offer_product_card.h"
#include "src/modules/platform_pricing/ui/organization_price_editor.h"
#include "src/modules/platform_pricing/ui/preset_base_price_editor.h"
#include "src/modules/platform_pricing/ui/publication_preview.h"
#include "src/modules/platform_pricing/ui/quick_tool_offer_editor.h"
#include "src/modules/platform_pricing/ui/tool_offer_cards.h"
#include "src/modules/platform_pricing/ui/tool_offer_dialogs.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/request_ids.h"
#include "src/platform/talvaris_module.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/section_parts.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;
using Surface = PersonalCommerceSurface;

// Shows pricing data for one chosen surface and turns the operator's actions into backend
// commands. SectionState gives its model a loader, and build() draws the loading, failed or ready
// view from what the model holds. An action notes the session and acting context, opens a dialog
// and, if both still hold, hands a named command with an expected revision to runPricingCommand.
// That command works through SectionCommandHost, which reaches the section by a weak reference,
// marks it busy and reloads it at the end. Model and host are therefore created before the first
// load and before any action.
class SectionState;

// The section's side of a command; once the section is gone it answers as stale.
class SectionCommandHost final : public PricingCommandHost {
 public:
  // Save callbacks keep shared copies of the host, so it can outlive the section. It holds the
  // section weakly for that reason, and each method asks for the pointer anew instead of keeping
  // one between calls.
  explicit SectionCommandHost(kit::WeakRef<SectionState> state) : state_(std::move(state)) {}
  bool busy() const override;
  std::function<bool()> noteCurrent() override;
  void setBusy() override;
  void finishAndReload() override;
  kit::Future<kit::Json> authentication(const std::string& command, const kit::Json& payload) override;
  kit::Future<bool> stepUp() override;
  kit::Future<kit::Json> execute(const std::string& command, const kit::Json& payload,
                                 const std::string& target, std::int64_t expectedRevision) override;
  kit::Future<std::optional<bool>> confirmPublication(const kit::Json& definition,
                                                      const kit::Json& reply) override;
  void showMessage(const std::string& key) override;

 private:
  kit::WeakRef<SectionState> state_;
};

// The actions below are coroutines with one pattern: take arguments by value, since the caller's
// objects may be gone after the first suspension; keep retain() in the frame; note the context
// before the first wait; ask it again after each wait before sending or showing anything. A new
// action should follow the same order.
class SectionState final : public kit::ui::ConsumerState<PersonalCommerceConfigurationSection> {
 public:
  void initState() override {
    // The model reports its changes through this callback. A load can end after the section has
    // left the tree, so mounted() is asked before setState.
    model_ = std::make_shared<PricingSectionModel>([this] {
      if (mounted()) setState([] {});
    });
    host_ = std::make_shared<SectionCommandHost>(alive_.get());
    // The first load comes last because refresh() works on the model, and a command that follows
    // needs the host.
    refresh();
  }
  void dispose() override {
    // Cuts both ways back into this object: the model's change callback, and the weak references
    // held by the host and by dialog callbacks. A command that is still running then finds no
    // section and is treated as stale.
    model_->detach();
    alive_.invalidate();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // A new session: a running command is no longer current; busy is cleared and the section loads again.
    ref().listen(sessionAuthEpochProvider, [this](const auto&...) {
      if (!mounted()) return;
      model_->invalidate(loader());
      setState([] {});
    });
    // Has to run before the views are built, because it fills the registry list and the accounts
    // that toolsView() and the history dialog use.
    watchToolSources();
    const PricingTexts texts = PricingTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column;
    // The refresh button gets an empty callback while a command runs, so a press cannot start a
    // reload in the middle of it.
    column.push_back(make<kit::ui::Row>(
        WidgetList{make<kit::ui::Expanded>(
                       make<kit::ui::Text>(texts.text(titleKey(widget().surface)),
                                           kit::ui::TextOptions{.style = theme.textTheme.titleLarge})),
                   kit::ui::keyed<material::IconButton>(
                       Key("owner-commerce-refresh"), "refresh",
                       material::IconButtonOptions{
                           .onPressed = model_->busy() ? std::function<void()>() : [this] { refresh(); },
                           .tooltip = texts.text("retry")})}));
    // Busy is shown apart from the phase: during a command the loaded cards stay on screen below
    // the bar instead of giving way to the loading view.
    if (model_->busy())
      column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("owner-commerce-busy")));
    switch (model_->phase()) {
      case PricingSectionModel::Phase::loading:
        column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("owner-commerce-loading")));
        break;
      case PricingSectionModel::Phase::failed:
        column.push_back(failureView(texts));
        break;
      case PricingSectionModel::Phase::ready:
        column.push_back(readyView(context, texts));
        break;
    }
    // The bucket is a member, not made here, so that what the cards store under their storage keys
    // is kept from one build to the next.
    return make<kit::ui::PageStorage>(bucket_, shared::controls::spacedColumn(std::move(column), 12));
  }

  PricingSectionModel& model() { return *model_; }

  // Each refresh builds a new loader, so the providers are read again instead of reusing what an
  // earlier load captured. It is the common way in for the first load, the two retry buttons, a
  // finished command and a currency refresh.
  void refresh() {
    model_->refresh(loader());
    if (mounted()) setState([] {});
  }

  // Both values are read, not watched: they are the state at the moment of the call. noteContext()
  // and noteCurrent() store them and compare them later.
  std::int64_t revision() { return ref().read(actingContextCoordinatorProvider)->revision(); }
  int epoch() { return ref().read(sessionAuthEpochProvider); }

 private:
  PricingSectionModel::Load loader() {
    PricingLoaders loaders;
    // Reading a provider can throw, and this runs from initState and from a listener. The
    // exception is kept and returned as a failed load, so that it arrives by the same way as a
    // failed request and can be shown with a retry.
    try {
      loaders.administration = ref().read(platform_offer::toolCommerceAdministrationLoaderProvider);
      // The two catalogue loaders are read just for surfaces that use the module catalogue; for
      // the others they stay unset, and loadPricingData() gets the surface to go by.
      if (readsModuleCatalog(widget().surface)) {
        loaders.modules = ref().read(organizationPricingModulesLoaderProvider);
        loaders.technical = ref().read(organizationPricingTechnicalLoaderProvider);
      }
    } catch (...) {
      const std::exception_ptr missing = std::current_exception();
      return [missing] { return kit::Future<PricingData>::failed(missing); };
    }
    return
        [surface = widget().surface, loaders, composition = ref().read(talvarisPlatformCompositionProvider)] {
          return loadPricingData(surface, loaders, composition);
        };
  }

  WidgetPtr failureView(const PricingTexts& texts) {
    // The retry waits while a command runs: its own end reloads the section.
    return kit::ui::keyed<kit::ui::Column>(
        Key("owner-commerce-load-failure"),
        WidgetList{make<kit::ui::Text>(texts.text("commerceLoadFailure")),
                   make<kit::ui::Align>(
                       kit::ui::keyed<material::TextButton>(
                           Key("owner-commerce-load-retry"), texts.text("retry"),
                           material::ButtonOptions{
                               .onPressed = model_->busy() ? std::function<void()>() : [this] { refresh(); },
                               .icon = make<kit::ui::Icon>("refresh")}),
                       kit::ui::Alignment::centerLeft())},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
  }

  // The order matters. A linked intake that is not in the data blocks the whole surface first. The
  // base price and currency surfaces return next, before a requested price is looked at, so a
  // preset version given to the base price surface does not open the organization price editor.
  // The other surfaces follow.
  WidgetPtr readyView(kit::ui::BuildContext& context, const PricingTexts& texts) {
    const PricingSectionOptions& options = widget().options;
    const PricingData& data = model_->data();
    try {
      if (options.linkedIntake && !linkedIntakeListed(data.administration, *options.linkedIntake)) {
        return kit::ui::keyed<kit::ui::Text>(Key("owner-commerce-intake-required"),
                                             texts.text("individualIntakeRequired"));
      }
      switch (widget().surface) {
        case Surface::presetBasePrice: {
          // With no version given the id is empty, and the card is then marked busy, which keeps
          // the editor from being opened for a preset that was not named.
          const std::string versionId = options.presetVersionId.value_or("");
          return presetBasePriceCard(
              context, {.presetVersionId = versionId,
                        .title = options.title,
                        .administration = data.administration,
                        .busy = model_->busy() || versionId.empty(),
                        .onEdit = [this, versionId] {
                          // The row is looked up when the button is pressed, from the model's data
                          // of that moment, and not from the data this build was made with. The
                          // other callbacks here do the same.
                          kit::spawn(discard(editPresetBase(
                              versionId, presetBasePriceRow(model_->data().administration, versionId))));
                        }});
        }
        case Surface::currencyConfiguration:
          return globalCurrencyCard(
              context, {.administration = data.administration,
                        .busy = model_->busy(),
                        .onEdit = [this] { editCurrencySettings(model_->data().administration); },
                        .onRefresh = [this] { kit::spawn(refreshCurrencyFacts()); }});
        default:
          break;
      }
      // Called during build, so it merely schedules the opening for after the frame; the cards
      // below are drawn in the meantime.
      openRequestedPrice(data.administration);
      switch (widget().surface) {
        case Surface::tools:
        case Surface::all:
          return toolsView(context, texts, data.administration);
        case Surface::credits:
          return creditPackList(context, data.administration, toolActions());
        case Surface::configuration:
          return historySettingsRow(context, toolActions());
        default:
          return organizationOfferCards(context, texts, data);
      }
    } catch (const kit::Error&) {
      // A family, version or administration value of the wrong type: the section's failure view.
      return failureView(texts);
    }
  }

  // --- tools, credits and account history ---

  // The tool registry (the list follows it) and, on the configuration surface, the personal accounts.
  void watchToolSources() {
    const Surface surface = widget().surface;
    if (surface == Surface::tools || surface == Surface::all) {
      const std::shared_ptr<const ToolRegistry> registry = ref().watch(talvarisToolRegistryProvider);
      // Compared by pointer, so the tool list is worked out again when another registry object
      // arrives and not on every build. A new vector is made each time instead of changing the old
      // one, which a widget may still hold.
      if (registry != shownRegistry_) {
        shownRegistry_ = registry;
        registryTools_ = std::make_shared<const std::vector<RegistryTool>>(
            registry ? registryTools(*registry) : std::vector<RegistryTool>{});
      }
    }
    // The accounts are watched on this surface alone, so a change among them does not rebuild the
    // others.
    if (surface == Surface::configuration) {
      const kit::AsyncValue<std::vector<platform_admin::PlatformPersonalAccount>>& accounts =
          ref().watch(platform_admin::platformPersonalAccountsProvider);
      const auto* loaded = accounts.valueOrNull();
      // While loading or after a failure only the default limits are offered.
      accounts_ = loaded != nullptr && !accounts.isLoading() && !accounts.hasError()
                      ? *loaded
                      : std::vector<platform_admin::PlatformPersonalAccount>{};
    }
  }

  // Search works on data already loaded: typing stores the text and rebuilds, and toolList() gets
  // it as its query. No request is made. The controller is a member, so the typed text survives
  // the rebuild.
  WidgetPtr toolsView(kit::ui::BuildContext& context, const PricingTexts& texts,
                      const kit::Json& administration) {
    return shared::controls::spacedColumn(
        {kit::ui::keyed<material::TextField>(
             Key("owner-tools-search"),
             material::TextFieldOptions{
                 .controller = toolSearch_,
                 .decoration = {.labelText = texts.text("searchTools"), .prefixIcon = "search"},
                 .onChanged = [this](const std::string& typed) { setState([&] { toolQuery_ = typed; }); },
                 .semanticsIdentifier = "owner-tools-search"}),
         toolList(context, {.administration = administration,
                            .registry = registryTools_,
                            .query = toolQuery_,
                            .actions = toolActions()})},
        12);
  }

  // One set of callbacks serves the tool list, the credit packs and the history row. The busy flag
  // is a value from this build; the callbacks read the administration when pressed. Each starts
  // its coroutine without waiting for it, through discard(), so an action has to show its own
  // message when something goes wrong.
  ToolOfferActions toolActions() {
    return {.busy = model_->busy(),
            .editAccess =
                [this](const ToolRow& row) {
                  kit::spawn(discard(editToolAccess(row.toolKey, row.accessMode, row.revision,
                                                    model_->data().administration)));
                },
            .editHistory = [this] { kit::spawn(discard(editToolHistory(model_->data().administration))); },
            .editBulk = [this] { kit::spawn(discard(editBulkToolPrices(model_->data().administration))); },
            .editQuick =
                [this](std::optional<kit::Json> family, std::string billing,
                       std::optional<std::string> capability, bool creditPack,
                       std::optional<std::string> toolKey) {
                  kit::spawn(discard(editQuickOffer(std::move(family), model_->data().administration,
                                                    std::move(billing), std::move(capability), creditPack,
                                                    std::move(toolKey))));
                },
            .editSku =
                [this](const kit::Json& family) {
                  kit::spawn(discard(editSku(family, model_->data().administration)));
                },
            .withdraw = [this](const kit::Json& family) { kit::spawn(discard(withdrawToolOffer(family))); }};
  }

  // The access dialog, then `tool.execution_policy` (also for an unchanged mode); a tool made paid goes on
  // to set its price with the data the card had.
  kit::Future<void> editToolAccess(std::string toolKey, std::string mode, std::int64_t revision,
                                   kit::Json administration) {
    // The result of retain() stays in the coroutine's frame to its end, because the code after
    // each wait still uses host_ and other members.
    auto self = retain();
    const std::function<bool()> current = noteContext();
    material::Route::Builder builder = toolAccessDialog(mode);
    kit::Future<std::optional<std::string>> closed =
        material::showDialog<std::string>(context(), std::move(builder));
    const std::optional<std::string> chosen = co_await std::move(closed);
    // No choice means that the dialog was closed without an answer. Either that or a changed
    // session ends the action before anything is sent.
    if (!chosen || !current()) co_return;
    kit::Future<std::optional<kit::Json>> running = runPricingCommand(
        host_, {.name = "tool.execution_policy",
                .target = toolKey,
                .expectedRevision = revision,
                .payload = kit::Json::object({{"tool_key_input", toolKey}, {"access_mode_input", *chosen}})});
    const std::optional<kit::Json> reply = co_await std::move(running);
    // The price step follows when three things hold: a reply came, the mode is now "paid", and the
    // context is the same. The section has been reloaded by then, which is why the check comes
    // from noteContext(); one that counts loads would be false here every time.
    if (!reply || *chosen != "paid" || !current()) co_return;
    kit::Future<void> choosing = chooseToolPriceFor(std::move(administration), std::move(toolKey));
    co_await std::move(choosing);
  }

  kit::Future<void> editToolHistory(kit::Json administration) {
    auto self = retain();
    const std::function<bool()> current = noteContext();
    material::Route::Builder builder = toolHistoryDialog(std::move(administration), accounts_);
    kit::Future<std::optional<kit::Json>> closed =
        material::showDialog<kit::Json>(context(), std::move(builder));
    const std::optional<kit::Json> result = co_await std::move(closed);
    if (!result || !current()) co_return;
    // A choice without a person means the default limits. The target is then "default" and the
    // person in the payload is null; with a person, both carry the same id. The expected revision
    // belongs to the row chosen in the dialog, not to the administration as a whole.
    const HistoryChoice choice = historyChoiceOf(*result);
    kit::Future<std::optional<kit::Json>> running = runPricingCommand(
        host_, {.name = "tool.history_policy",
                .target = choice.personId.value_or("default"),
                .expectedRevision = choice.revision,
                .payload = kit::Json::object(
                    {{"person_id_input", choice.personId ? kit::Json(*choice.personId) : kit::Json()},
                     {"max_records_input", choice.maxRecords},
                     {"max_bytes_input", choice.maxBytes}})});
    co_await std::move(running);
  }

  // The billing model, then the quick editor or the family's own route; anything but one capability and at
  // most one family of that model asks for the product card instead.
  kit::Future<void> chooseToolPriceFor(kit::Json administration, std::string toolKey) {
    auto self = retain();
    const std::function<bool()> current = noteContext();
    material::Route::Builder builder = toolBillingModelDialog();
    kit::Future<std::optional<std::string>> closed =
        material::showDialog<std::string>(context(), std::move(builder));
    const std::optional<std::string> model = co_await std::move(closed);
    if (!model || !current()) co_return;
    // Three outcomes: ambiguous shows a message and stops; a family with its own route goes
    // through editSku(), where the family is present; otherwise the quick editor opens, with the
    // family if one was found and for a new offer if not.
    const ToolPriceChoice choice = chooseToolPrice(administration, toolKey, *model);
    if (choice.kind == ToolPriceChoice::Kind::ambiguous) {
      host_->showMessage("offerChooseExistingPrice");
      co_return;
    }
    if (choice.kind == ToolPriceChoice::Kind::sku) {
      kit::Future<void> editing = editSku(*choice.family, std::move(administration));
      co_await std::move(editing);
      co_return;
    }
    // The tool key goes along so that the editor gets the tool's names; editSku() passes none, and
    // its editor gets an empty map.
    kit::Future<void> editing = editQuickOffer(choice.family, std::move(administration), *model,
                                               choice.capabilityKey, false, toolKey);
    co_await std::move(editing);
  }

  // A family the quick editor understands opens it; another is explained in an information dialog.
  kit::Future<void> editSku(kit::Json family, kit::Json administration) {
    auto self = retain();
    const kit::Json offer = latestOffer(family);
    // The latest offer decides what the editor starts with. A missing billing model becomes empty
    // text, and the credit pack flag is true just for the kind "credit_pack".
    if (skuRoute(family) == SkuRoute::quickEditor) {
      kit::Future<void> editing = editQuickOffer(
          family, std::move(administration), textAt(offer, "billingModel").value_or(""),
          textAt(offer, "capabilityKey"), textAt(offer, "kind") == "credit_pack", std::nullopt);
      co_await std::move(editing);
      co_return;
    }
    const PricingTexts texts = PricingTexts::of(context());
    // The builder runs when the dialog is built, so it takes finished texts by value. The
    // navigator comes from the dialog's own context, and the close button pops that dialog.
    material::Route::Builder builder =
        [title = offerProductName(offer, texts),
         line = offerPriceText(&offer, texts) + "\n" + texts.text("quickOfferUnsupported"),
         close = texts.text("close")](kit::ui::BuildContext& dialog) -> WidgetPtr {
      material::NavigatorState* navigator = &material::Navigator::of(dialog);
      return kit::ui::keyed<material::AlertDialog>(
          Key("tool-offer-information"),
          material::AlertDialogOptions{
              .title = title,
              .contentText = line,
              .actions = {kit::ui::keyed<material::TextButton>(
                  Key("tool-offer-information-close"), close,
                  material::ButtonOptions{.onPressed = [navigator] { navigator->pop(); }})}});
    };
    kit::Future<std::optional<bool>> shown = material::showDialog<bool>(context(), std::move(builder));
    co_await std::move(shown);
  }

  kit::Future<void> withdrawToolOffer(kit::Json family) {
    auto self = retain();
    const std::function<bool()> current = noteContext();
    material::Route::Builder builder = withdrawOfferDialog();
    kit::Future<std::optional<bool>> closed = material::showDialog<bool>(context(), std::move(builder));
    const std::optional<bool> confirmed = co_await std::move(closed);
    // The comparison with true covers both a refusal and a dialog closed without an answer; either
    // way nothing is withdrawn.
    if (confirmed != true || !current()) co_return;
    std::optional<PricingCommand> command;
    // The try covers just the reading of id and revision. A family without one of them gives a
    // message and no command, instead of one sent with an invented revision.
    try {
      const std::string id(family.at("id").asString());
      command = PricingCommand{.name = "tool.sku_withdraw",
                               .target = id,
                               .expectedRevision = family.at("revision").asInt(),
                               .payload = kit::Json::object({{"family_id_input", id}})};
    } catch (const kit::Error&) {
      host_->showMessage("priceSaveFailed");
      co_return;
    }
    kit::Future<std::optional<kit::Json>> running = runPricingCommand(host_, std::move(*command));
    co_await std::move(running);
  }

  // The quick editor for a family or a new one; its save sends `tool.sku_version` while the context holds.
  kit::Future<void> editQuickOffer(std::optional<kit::Json> family, kit::Json administration,
                                   std::string billing, std::optional<std::string> capabilityKey,
                                   bool creditPack, std::optional<std::string> toolKey) {
    auto self = retain();
    const std::function<bool()> current = noteContext();
    // The family goes both to the editor, as what it shows, and to the save callback, as the
    // target and revision it writes against, so the two describe the same version.
    QuickOfferInputs inputs{.family = family,
                            .administration = std::move(administration),
                            .toolNames = toolKey ? toolNames(*toolKey) : std::map<std::string, std::string>{},
                            .capabilityKey = std::move(capabilityKey),
                            .billingModel = std::move(billing),
                            .creditPack = creditPack};
    // The command is sent by the save callback while the dialog is open, so the dialog's own
    // result is not used here. A tap beside the dialog does not close it, which keeps a
    // half-filled draft from being lost by accident.
    kit::Future<std::optional<kit::Json>> closed = material::showDialog<kit::Json>(
        context(),
        make<QuickToolOfferEditor>(std::move(inputs), versionSave("tool.sku_version", family, current)),
        material::DialogOptions{.barrierDismissible = false});
    co_await std::move(closed);
  }

  // A version editor's save: the family's id (or "new") at its revision (or 0), `review_publish` taken out
  // of the payload and asked for as the publication after the save.
  SaveCallback versionSave(const char* command, const std::optional<kit::Json>& family,
                           std::function<bool()> current) {
    // The callback holds the host, the noted context and the family by value, and not this,
    // because the editor calls it much later. A family "f-1" at revision 4 is saved with target
    // "f-1" and expected revision 4; with no family it is "new" and 0.
    return [host = host_, current = std::move(current), command = std::string(command),
            family](kit::Json payload) {
      // Just an exact true asks for publication; any other value saves the version without it.
      const bool publish = payload["review_publish"] == kit::Json(true);
      return commandSaved(host, current,
                          {.name = command,
                           .target = family ? textAt(*family, "id").value_or("new") : std::string("new"),
                           .expectedRevision = family ? integerAt(*family, "revision").value_or(0) : 0,
                           .payload = kit::JsonObjectBuilder(payload).remove("review_publish").build(),
                           .publishAfter = publish});
    };
  }

  // The tool's display name in each language, else `offerNamedProductUnavailable` in that language.
  std::map<std::string, std::string> toolNames(const std::string& toolKey) {
    const std::shared_ptr<const ToolRegistry> registry = ref().read(talvarisToolRegistryProvider);
    std::shared_ptr<const TalvarisTool> tool;
    if (registry) {
      // The registry is searched by the manifest key. With no registry, no matching tool or no
      // presentation, the name stays empty and the fallback text is used below.
      for (const auto& candidate : registry->tools()) {
        if (candidate->manifest().key().value() == toolKey) {
          tool = candidate;
          break;
        }
      }
    }
    std::map<std::string, std::string> names;
    // All three languages are filled, whatever language the screen has, because the offer carries
    // a name for each of them.
    for (const char* language : {"pl", "en", "de"}) {
      std::string name;
      if (tool && tool->presentation())
        name = tool->presentation()->localize(tool->manifest().nameKey(), language);
      // The fallback is taken in the language being filled, so a German name does not receive an
      // English text.
      names[language] = name.empty() ? PricingTexts(language).text("offerNamedProductUnavailable") : name;
    }
    return names;
  }

  // The families of registered tools' capabilities in the bulk editor; its save sends `tool.prices_batch`.
  kit::Future<void> editBulkToolPrices(kit::Json administration) {
    auto self = retain();
    const std::function<bool()> current = noteContext();
    std::vector<std::string> registered;
    if (const std::shared_ptr<const ToolRegistry> registry = ref().read(talvarisToolRegistryProvider)) {
      for (const auto& tool : registry->tools()) registered.push_back(tool->manifest().key().value());
    }
    std::vector<kit::Json> families;
    // The families are picked before the dialog opens, so a malformed one ends here with a message
    // and not inside the editor.
    try {
      families = bulkToolFamilies(administration, registered);
    } catch (const kit::Error&) {
      host_->showMessage("error");
      co_return;
    }
    // One command carries the whole batch, so its target is a fixed name and not the id of a
    // family.
    SaveCallback persist = [host = host_, current](kit::Json payload) {
      return commandSaved(
          host, current,
          {.name = "tool.prices_batch", .target = "tool-prices", .payload = std::move(payload)});
    };
    kit::Future<std::optional<kit::Json>> closed = material::showDialog<kit::Json>(
        context(), make<BulkToolPriceEditor>(std::move(families), std::move(persist)),
        material::DialogOptions{.barrierDismissible = false});
    co_await std::move(closed);
  }

  // --- organization offers ---

  WidgetPtr organizationOfferCards(kit::ui::BuildContext& context, const PricingTexts& texts,
                                   const PricingData& data) {
    const PricingSectionOptions& options = widget().options;
    const OfferLists lists = offerLists(data, widget().surface, options.linkedIntake);
    WidgetList column;
    const auto heading = [&](const char* key) {
      column.push_back(make<kit::ui::Text>(
          texts.text(key),
          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}));
    };
    // Adds the cards in the order given. The text for an empty list is optional: with a null key
    // an empty list adds nothing.
    const auto cardsOf = [&](const std::vector<kit::Json>& families, const char* emptyKey) {
      for (const kit::Json& family : families) column.push_back(priceCard(texts, family, data));
      if (families.empty() && emptyKey != nullptr)
        column.push_back(make<kit::ui::Text>(texts.text(emptyKey)));
    };
    switch (widget().surface) {
      case Surface::individualConfiguration:
        column.push_back(make<kit::ui::Text>(texts.text("offerIndividualPriceSection")));
        cardsOf(lists.individual, "offerNoPrices");
        column.push_back(addButton(texts, "individual", "individual", "owner-add-individual"));
        break;
      case Surface::organizationModules:
      case Surface::organizationIntegrations:
        column.push_back(moduleCatalog(context, texts, data, lists.addons,
                                       widget().surface == Surface::organizationIntegrations));
        break;
      case Surface::organizationAddons:
        heading("offerSharedAddonPrices");
        column.push_back(make<kit::ui::Text>(texts.text("presetAddonPricesHint")));
        cardsOf(lists.addons, "presetAddonPricesEmpty");
        column.push_back(
            make<kit::ui::Wrap>(WidgetList{addButton(texts, "module", "module", "owner-add-module"),
                                           addButton(texts, "bundle", "bundle", "owner-add-bundle")},
                                kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
        break;
      case Surface::presetPrices:
        column.push_back(make<material::Divider>());
        heading("offerPresetPriceSection");
        // One expandable card for each preset version that has prices. The widget key and the
        // storage key both contain the version id, so an opened card stays the same card when
        // groups are added or removed around it.
        for (const auto& [preset, families] : lists.variantGroups) {
          WidgetList cards;
          for (const kit::Json& family : families) cards.push_back(priceCard(texts, family, data));
          column.push_back(kit::ui::keyed<OfferProductCard>(
              Key("preset-prices-" + preset),
              OfferProductCardOptions{
                  .title = presetName(preset).value_or(texts.text("offerPresetPriceSection")),
                  .icon = "dashboard_customize",
                  .expanded = std::move(cards),
                  .storageKey = "preset-prices-" + preset}));
        }
        if (lists.variantGroups.empty()) column.push_back(make<kit::ui::Text>(texts.text("offerNoPrices")));
        column.push_back(addButton(texts, "offerSetPrice", "preset_variant", "owner-add-preset-price"));
        break;
      // Shares its branch with the default, so a surface that is not named above shows the
      // individual prices.
      case Surface::individualPrices:
      default:
        column.push_back(make<material::Divider>());
        heading("offerIndividualPriceSection");
        cardsOf(lists.individual, "offerNoPrices");
        column.push_back(addButton(texts, "individual", "individual", "owner-add-individual"));
        break;
    }
    return shared::controls::spacedColumn(std::move(column), 8);
  }

  // Spreads the add-on families over three places: the prices of a single module inside that
  // module's card, bundles under their own heading, and families whose module is not in the list
  // inside a closed tile at the end. That tile keeps the last group reachable for editing and
  // withdrawal.
  WidgetPtr moduleCatalog(kit::ui::BuildContext& context, const PricingTexts& texts, const PricingData& data,
                          const std::vector<kit::Json>& addons, bool integrations) {
    const ModuleCatalogPrices prices = moduleCatalogPrices(data, addons, integrations);
    WidgetList column;
    column.push_back(make<kit::ui::Text>(
        texts.text(integrations ? "offerIntegrationPricingHint" : "offerModulePricingHint")));
    if (prices.items.empty()) {
      column.push_back(make<kit::ui::Text>(
          texts.text(integrations ? "offerNoIntegrationPrices" : "offerNoPricableModules")));
    }
    for (const PlatformOwnerModuleCatalogItem& item : prices.items) {
      WidgetList expanded;
      const std::vector<kit::Json> own = prices.forModule(addons, item.key);
      for (const kit::Json& family : own) expanded.push_back(priceCard(texts, family, data));
      if (own.empty()) expanded.push_back(make<kit::ui::Text>(texts.text("offerPriceNotPublished")));
      if (item.isFree) expanded.push_back(make<kit::ui::Text>(texts.text("offerFreeModulePriceHint")));
      std::string status;
      // A price can be added just for a working offer; the opener applies the same rule to a named
      // module. A public module reads as free or paid, any other visibility as offered to selected
      // organizations. For example, a public module with isFree set shows the public free text and
      // still has the add button.
      if (item.isWorkingOffer()) {
        status = item.visibility == "public"
                     ? texts.text(item.isFree ? "modulePublicFree" : "modulePublicPaid")
                     : texts.text("moduleSelectedOrganizations");
        expanded.push_back(
            addButton(texts, "offerAddPriceOption", "module", "module-price-add-" + item.key, item.key));
      } else {
        status = texts.text("priceCatalogSetupRequired");
        // The reasons are ranked. No commercial definition comes first, since the comparisons mean
        // little without one; then any mismatch with the technical mirror; and the general text is
        // left for whatever remains.
        const char* reason = !item.hasCommercialDefinition ? "priceCatalogMissingDefinition"
                             : (item.mirrorMissing || item.mirrorKindMismatch || item.mirrorTypeMismatch ||
                                item.commercialTypeMismatch)
                                 ? "priceCatalogTechnicalMismatch"
                                 : "priceCatalogUnavailable";
        expanded.push_back(make<kit::ui::Text>(texts.text(reason)));
        if (widget().options.onOpenModuleConfiguration) {
          expanded.push_back(make<kit::ui::Align>(
              kit::ui::keyed<material::TextButton>(
                  Key("module-price-configure-" + item.key), texts.text("offerConfigurationModules"),
                  material::ButtonOptions{.onPressed = widget().options.onOpenModuleConfiguration}),
              kit::ui::Alignment::centerLeft()));
        }
      }
      // displayNameKeyForModuleKey() gives the module key back when it knows no name for it. The
      // name from the catalogue is used in that case, and the localized one otherwise.
      const bool ownName = displayNameKeyForModuleKey(item.key) != item.key;
      column.push_back(kit::ui::keyed<OfferProductCard>(
          Key("module-price-product-" + item.key),
          OfferProductCardOptions{.title = ownName ? moduleName(context, texts, item.key) : item.displayName,
                                  .statusLine = status,
                                  .icon = integrations ? "extension" : "widgets",
                                  .expanded = std::move(expanded),
                                  .storageKey = "module-price-product-" + item.key}));
    }
    const char* bundleHeading = integrations ? "offerIntegrationBundles" : "bundle";
    if (!prices.bundles.empty()) {
      column.push_back(make<material::Divider>());
      column.push_back(make<kit::ui::Text>(
          texts.text(bundleHeading),
          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}));
      for (const kit::Json& family : prices.bundles) column.push_back(priceCard(texts, family, data));
    }
    // A bundle needs modules to choose from, so the button is left out when the catalogue list is
    // empty.
    if (!prices.items.empty())
      column.push_back(addButton(texts, bundleHeading, "bundle", "owner-add-bundle"));
    if (!prices.unlisted.empty()) {
      WidgetList cards;
      for (const kit::Json& family : prices.unlisted) cards.push_back(priceCard(texts, family, data));
      column.push_back(kit::ui::keyed<material::ExpansionTile>(Key("offer-unavailable-module-prices"),
                                                               texts.text("offerUnavailableModulePrices"),
                                                               std::move(cards)));
    }
    return shared::controls::spacedColumn(std::move(column), 8);
  }

  // One card for a family, used on every organization surface. The configuration surface gets the
  // module chips and no prices; the others get prices and the withdraw action.
  WidgetPtr priceCard(const PricingTexts& texts, const kit::Json& family, const PricingData& data) {
    const std::optional<kit::Json> published = publishedOfferVersion(family);
    const std::optional<kit::Json> draft = draftOfferVersion(family);
    const std::optional<kit::Json> withdrawn = withdrawnOfferVersion(family);
    // The version that gives the card its title and texts: published first, then draft, then
    // withdrawn. With a published v-2 and a draft v-3 the card is named after v-2 and shows the
    // draft's price beside the current one. A family with none of them gives an empty object, so
    // the lines below need no check of their own.
    const kit::Json shown = published   ? *published
                            : draft     ? *draft
                            : withdrawn ? *withdrawn
                                        : kit::Json::object();
    const kit::Json definition = mapOf(shown["definition"]);
    const bool individual = textAt(definition, "kind") == "individual";
    const bool configuration = widget().surface == Surface::individualConfiguration;
    const std::string id = textAt(family, "id").value_or("");
    std::string description;
    // For an individual offer the organization comes first and the offer's own text after it, as
    // in "Serwis Termo · text". With no organization part the separator is left out as well.
    if (individual)
      description = organizationName(texts, textAt(shown, "organizationId"), data.administration);
    if (std::optional<std::string> own = offerDescription(definition, texts); own && !own->empty()) {
      description += (description.empty() ? "" : " · ") + *own;
    }
    WidgetList expanded;
    const auto definitionOf = [](const std::optional<kit::Json>& version) {
      return version ? std::optional<kit::Json>(mapOf((*version)["definition"])) : std::nullopt;
    };
    const auto priceOf = [&texts](const std::optional<kit::Json>& def) {
      return offerPriceText(def ? &*def : nullptr, texts);
    };
    if (!configuration && withdrawn) {
      expanded.push_back(
          make<kit::ui::Text>(texts.text("offerWithdrawnPrice") + ": " + priceOf(definitionOf(withdrawn))));
    }
    if (configuration) {
      WidgetList chips;
      for (const std::string& key : offerModuleKeys(family))
        chips.push_back(make<material::Chip>(key, material::ChipOptions{}));
      expanded.push_back(
          make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    }
    WidgetList buttons;
    // The callback copies the family, because the reference belongs to this build and the press
    // comes later. No kind is passed, as the editor takes it from the family.
    buttons.push_back(kit::ui::keyed<material::TextButton>(
        Key("organization-price-edit-" + id), texts.text("offerSetPrice"),
        material::ButtonOptions{.onPressed = model_->busy() ? std::function<void()>() : [this, family] {
          kit::spawn(discard(editOrganizationPrice(family, model_->data().administration, std::nullopt, {})));
        }}));
    // Preparing an offer for its owner needs both a published version and the individual kind; a
    // draft has nothing to hand over yet. The button is also there on the configuration surface,
    // unlike the withdraw button below.
    if (published && individual) {
      buttons.push_back(kit::ui::keyed<material::TextButton>(
          Key("organization-price-prepare-" + id), texts.text("prepareForOwner"),
          material::ButtonOptions{.onPressed = model_->busy() ? std::function<void()>() : [this, family] {
            kit::spawn(discard(prepareIndividual(family, model_->data().administration)));
          }}));
    }
    if (published && !configuration) {
      buttons.push_back(kit::ui::keyed<material::TextButton>(
          Key("organization-price-withdraw-" + id), texts.text("withdraw"),
          material::ButtonOptions{.onPressed = model_->busy() ? std::function<void()>()
                                                              : [this, family] { withdraw(family); }}));
    }
    expanded.push_back(
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    // The status ranks a withdrawn version above a draft, while the title and texts rank the draft
    // higher. A family that was withdrawn and then got a new draft is thus named after the draft
    // and marked as withdrawn.
    OfferProductCardOptions card{
        .title = offerProductName(definition, texts),
        .description = description.empty() ? std::nullopt : std::optional<std::string>(description),
        .statusLine = texts.text(published   ? "listed"
                                 : withdrawn ? "offerWithdrawn"
                                             : "draft"),
        .icon = individual ? "business" : "widgets",
        .expanded = std::move(expanded),
        .storageKey = "organization-price-" + id};
    if (!configuration) {
      // Without a published version priceOf() passes a null definition on, and offerPriceText()
      // supplies the text for that case. The draft price, in contrast, is set just when there is a
      // draft.
      card.currentPrice = priceOf(definitionOf(published));
      if (draft) card.draftPrice = priceOf(definitionOf(draft));
    }
    return kit::ui::keyed<OfferProductCard>(Key("organization-price-" + id), std::move(card));
  }

  WidgetPtr addButton(const PricingTexts& texts, const char* label, const char* kind, const std::string& key,
                      const std::string& moduleKey = {}) {
    return make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            Key(key), texts.text(label),
            material::ButtonOptions{
                .onPressed = model_->busy() ? std::function<void()>() : [this, kind = std::string(kind), moduleKey] {
                  // An empty module key means that no module is named, and the editor opens with
                  // nothing preselected. A named module also makes the opener check that it is a
                  // working offer.
                  RequestedPrice named;
                  if (!moduleKey.empty()) named.moduleKey = moduleKey;
                  kit::spawn(discard(editOrganizationPrice(std::nullopt, model_->data().administration, kind, named)));
                },
                .icon = make<kit::ui::Icon>("add")}),
        kit::ui::Alignment::centerLeft());
  }

  std::string organizationName(const PricingTexts& texts, const std::optional<std::string>& organizationId,
                               const kit::Json& administration) {
    for (const kit::Json& row : rowsOf(administration["organizationCommercialContexts"])) {
      // The test of organizationId comes first for a reason: two empty optionals compare equal, so
      // without it an offer with no organization would take the name of a row that has no id. A
      // matching row with an empty name is passed over, and the search goes on.
      if (organizationId && textAt(row, "organizationId") == organizationId) {
        if (std::optional<std::string> name = textAt(row, "name"); name && !name->empty()) return *name;
      }
    }
    return texts.textOrKey("adminOrgTargetUnavailableLabel");
  }

  // Names come from the composition's registry of built-in modules. A key that is not registered
  // there gets a general text instead of the raw key.
  std::string moduleName(kit::ui::BuildContext& context, const PricingTexts& texts, const std::string& key) {
    const auto composition = ref().read(talvarisPlatformCompositionProvider);
    if (auto module = composition->moduleRegistry()->find(ModuleKey(key))) {
      return resolveModuleDisplayName(AppLocalizations::of(context), module->displayNameKey());
    }
    return texts.text("offerNamedProductUnavailable");
  }

  std::optional<std::string> presetName(const std::string& versionId) {
    (void)versionId;
    return std::nullopt;
  }

  // --- actions ---

  void withdraw(const kit::Json& family) {
    try {
      const std::string id(family.at("id").asString());
      kit::spawn(
          discard(runPricingCommand(host_, {.name = "organization.price_withdraw",
                                            .target = id,
                                            .expectedRevision = family.at("revision").asInt(),
                                            .payload = kit::Json::object({{"family_id_input", id}})})));
    } catch (const kit::Error&) {
      host_->showMessage("priceSaveFailed");
    }
  }

  // Lets an action be started from a button without anyone waiting for it. Exceptions end here
  // without a message, so an action that wants the user to know about a failure has to catch it
  // itself and call showMessage().
  template <class T>
  static kit::Future<void> discard(kit::Future<T> running) {
    try {
      co_await std::move(running);
    } catch (...) {
    }
  }

  // Mounted, same session and acting context (the section's own reloads do not count).
  std::function<bool()> noteContext() {
    // The numbers are captured now and compared at each later call. If the epoch is 3 when a
    // dialog opens and a new session makes it 4, the answer turns false. The pointer is tested
    // first, as the function may be called when the section is gone, and the other checks need it.
    return [weak = alive_.get(), epoch = epoch(), revision = revision()] {
      SectionState* now = weak.get();
      return now != nullptr && now->mounted() && now->epoch() == epoch && now->revision() == revision;
    };
  }

  // A save callback's command: false without sending once the context moved on, else whether a reply came.
  static kit::Future<bool> commandSaved(std::shared_ptr<PricingCommandHost> host,
                                        std::function<bool()> current, PricingCommand command) {
    // Asked at the moment of saving, not when the editor opened: a dialog can stay open for a long
    // time while the session or acting context changes behind it.
    if (!current()) co_return false;
    kit::Future<std::optional<kit::Json>> running = runPricingCommand(std::move(host), std::move(command));
    // Success is the presence of a reply; what the reply says is not looked at. The context is not
    // asked again, because the command has been carried out by then.
    co_return (co_await std::move(running)).has_value();
  }

  // --- individual offers ---

  // The published individual offer prepared for its organization's owner in a currency the operator
  // chooses; the backend's amount is shown.
  kit::Future<void> prepareIndividual(kit::Json family, kit::Json administration) {
    auto self = retain();
    std::optional<IndividualPreparation> preparation;
    try {
      // Three ways out before any dialog: malformed data gives a message, while an offer that
      // cannot be prepared or a running command ends the action quietly.
      preparation = individualPreparation(family, administration);
    } catch (const kit::Error&) {
      host_->showMessage("error");
      co_return;
    }
    if (!preparation || model_->busy()) co_return;
    const std::function<bool()> current = noteContext();
    const PricingTexts texts = PricingTexts::of(context());
    kit::Future<std::optional<std::string>> chosen = material::showDialog<std::string>(
        context(), currencyChoice(texts, *preparation), material::DialogOptions{});
    const std::optional<std::string> currency = co_await std::move(chosen);
    if (!currency || !current()) co_return;
    kit::Future<std::optional<kit::Json>> running =
        runPricingCommand(host_, preparation->command(*currency, randomRequestId()));
    std::optional<kit::Json> reply;
    // A failed command leaves the reply empty, and the next line ends the action. The context is
    // asked again there too, so an amount is not shown in a session it was not made for.
    try {
      reply = co_await std::move(running);
    } catch (...) {
    }
    if (!reply || !current()) co_return;
    std::string line;
    // The command has already gone through at this point. A reply that cannot be read gives the
    // error message instead of a dialog with a wrong or empty amount.
    try {
      line = preparedOfferText(*preparation, *reply, texts);
    } catch (const kit::Error&) {
      host_->showMessage("error");
      co_return;
    }
    kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
        context(),
        material::Route::Builder([title = texts.text("offerPrepared"), line,
                                  close = texts.text("close")](kit::ui::BuildContext& dialog) -> WidgetPtr {
          material::NavigatorState* navigator = &material::Navigator::of(dialog);
          return kit::ui::keyed<material::AlertDialog>(
              Key("offer-prepared"),
              material::AlertDialogOptions{
                  .title = title,
                  .content = make<kit::ui::Text>(line),
                  .actions = {kit::ui::keyed<material::TextButton>(
                      Key("offer-prepared-close"), close,
                      material::ButtonOptions{.onPressed = [navigator] { navigator->pop(); }})}});
        }),
        material::DialogOptions{});
    co_await std::move(shown);
  }

  static material::Route::Builder currencyChoice(const PricingTexts& texts,
                                                 const IndividualPreparation& preparation) {
    return material::Route::Builder(
        [title = texts.text("prepareForOwner") + ": " + preparation.organizationName,
         choices = preparation.choices](kit::ui::BuildContext& dialog) -> WidgetPtr {
          material::NavigatorState* navigator = &material::Navigator::of(dialog);
          WidgetList options;
          // Each button closes the dialog with its currency code, and closing it any other way
          // gives no value, which the caller takes as a cancelled action. The code is copied into
          // the callback because the loop variable refers to a list that belongs to this builder.
          for (const CurrencyChoice& choice : choices) {
            options.push_back(kit::ui::keyed<material::TextButton>(
                Key("prepare-currency-" + choice.currency), choice.label,
                material::ButtonOptions{
                    .onPressed = [navigator, code = choice.currency] { navigator->pop(code); }}));
          }
          return kit::ui::keyed<material::AlertDialog>(
              Key("prepare-currency-choice"),
              material::AlertDialogOptions{.title = title,
                                           .content = shared::controls::spacedColumn(
                                               std::move(options), 4, kit::ui::CrossAxisAlignment::start)});
        });
  }

  // --- preset base price ---

  // The editor of one preset version's base price; whether it saved while the context held.
  kit::Future<bool> editPresetBase(std::string presetVersionId, std::optional<kit::Json> current) {
    auto self = retain();
    const std::function<bool()> stillCurrent = noteContext();
    // The revision is worked out while the callback is being made, before the row is moved into
    // the editor below. Taking it later would read a moved-from value.
    SaveCallback persist = [host = host_, stillCurrent, presetVersionId,
                            revision = PresetBasePriceDraft::expectedRevision(current)](kit::Json payload) {
      return commandSaved(host, stillCurrent,
                          {.name = "commerce.preset_base_price",
                           .target = presetVersionId,
                           .expectedRevision = revision,
                           .payload = std::move(payload)});
    };
    kit::Future<std::optional<kit::Json>> closed = material::showDialog<kit::Json>(
        context(), make<PresetBasePriceEditor>(presetVersionId, std::move(current), std::move(persist)),
        material::DialogOptions{.barrierDismissible = false});
    const std::optional<kit::Json> saved = co_await std::move(closed);
    // The card ignores this result; configurePresetBase() uses it to decide whether to load the
    // administration again. A save that finished after the context changed counts as false.
    co_return saved.has_value() && stillCurrent();
  }

  // --- currency policy ---

  kit::Future<void> refreshCurrencyFacts() {
    // This request does not go through runPricingCommand(), so the method looks after the busy
    // flag itself. Each path after setting it has to come past the line that clears it, which is
    // why the exception is caught and kept as a flag.
    if (model_->busy()) co_return;
    auto self = retain();
    const std::function<bool()> current = noteContext();
    setState([this] { model_->setBusy(true); });
    bool failed = false;
    try {
      kit::Future<void> refreshing = ref().read(pricingCommandBackendProvider).refreshCurrencies();
      co_await std::move(refreshing);
    } catch (...) {
      failed = true;
    }
    // The section may have been removed during the request, and setState must not be called then.
    if (!mounted()) co_return;
    // Busy is cleared even when the context moved on, so the section does not stay locked.
    setState([this] { model_->setBusy(false); });
    if (!current()) co_return;
    if (failed) {
      host_->showMessage("currencyRefreshFailure");
    } else {
      refresh();
    }
  }

  void editCurrencySettings(const kit::Json& administration) {
    const kit::Json settings = mapOf(administration["currencySettings"]);
    // Without currency settings there is nothing to edit and no revision to save against, so no
    // dialog opens.
    if (settings.empty() || model_->busy()) return;
    const std::function<bool()> current = noteContext();
    SaveCallback persist = [host = host_, current, settings](kit::Json payload) -> kit::Future<bool> {
      // The settings are those the editor was opened with, and their revision is the one sent,
      // even if the section has reloaded since. A missing revision fails the save instead of
      // falling back to 0, as versionSave() does for a new family.
      const std::optional<std::int64_t> revision = integerAt(settings, "revision");
      if (!revision)
        return kit::Future<bool>::failed(std::make_exception_ptr(kit::StateError("no revision")));
      return commandSaved(host, current,
                          {.name = "commerce.currency_policy",
                           .target = "global",
                           .expectedRevision = *revision,
                           .payload = std::move(payload)});
    };
    // The preview asks the backend directly and not through the host, so trying out amounts
    // neither marks the section busy nor reloads it.
    CurrencyPreviewCallback preview = [backend = ref().read(pricingCommandBackendProvider), current](
                                          kit::Json priceInput, std::string currency, kit::Json policy) {
      return previewCurrency(backend, current, std::move(priceInput), std::move(currency), std::move(policy));
    };
    kit::spawn(discardDialog(material::showDialog<kit::Json>(
        context(), make<CommerceCurrencySettingsEditor>(settings, std::move(persist), std::move(preview)),
        material::DialogOptions{.barrierDismissible = false})));
  }

  static kit::Future<kit::Json> previewCurrency(PricingCommandBackend backend, std::function<bool()> current,
                                                kit::Json priceInput, std::string currency,
                                                kit::Json policy) {
    // Asked before the request and again after it. A reply that arrives after the context changed
    // is thrown away as an error, so the editor does not show an amount worked out for another
    // session.
    if (!current()) throw kit::StateError("stale_context");
    kit::Future<kit::Json> asked =
        backend.previewCurrency(std::move(priceInput), std::move(currency), std::move(policy));
    kit::Json reply = mapOf(co_await std::move(asked));
    if (!current()) throw kit::StateError("stale_context");
    co_return reply;
  }

  // --- the organization price editor ---

  // Reads what the editor needs at once (plans, module definitions, presets, technical registry), refuses a
  // new module price for a module that is no working offer, and opens the editor; its save runs
  // `organization.price_version`.
  kit::Future<void> editOrganizationPrice(std::optional<kit::Json> family, kit::Json administration,
                                          std::optional<std::string> kind, RequestedPrice named) {
    auto self = retain();
    if (model_->busy()) co_return;
    const std::function<bool()> current = noteContext();
    const auto composition = ref().read(talvarisPlatformCompositionProvider);
    std::vector<CommercialBasePlan> plans;
    std::vector<CommercialModuleDefinition> definitions;
    std::vector<module_presets::DurablePresetCatalogEntry> presets;
    std::vector<PlatformTechnicalCatalogRegistryEntry> registry;
    try {
      const auto repository = platform_offer::operatorCommercialRepository(ref());
      // All four reads are started before the first wait, so they overlap and the opening takes
      // about as long as the slowest. Moving a co_await up beside its read would make them run one
      // after another. A failure in one of them ends the opening, with a message if the context
      // still holds.
      kit::Future<std::vector<CommercialBasePlan>> planRead = repository->getBasePlansForPlatformOwner();
      kit::Future<std::vector<CommercialModuleDefinition>> moduleRead =
          ref().read(organizationPricingModulesLoaderProvider)();
      kit::Future<std::vector<module_presets::DurablePresetCatalogEntry>> presetRead =
          ref().read(module_presets::durablePresetCatalogRepositoryProvider)->listPresets();
      kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>> technicalRead =
          ref().read(organizationPricingTechnicalLoaderProvider)();
      plans = co_await std::move(planRead);
      definitions = co_await std::move(moduleRead);
      presets = co_await std::move(presetRead);
      registry = co_await std::move(technicalRead);
    } catch (...) {
      if (current()) host_->showMessage("error");
      co_return;
    }
    if (!current()) co_return;
    const std::vector<PlatformOwnerModuleCatalogItem> catalog =
        PlatformOwnerModuleCatalogProjection{}
            .project({}, definitions, *composition->moduleRegistry(), *composition->modulePresetRegistry(),
                     {}, registry)
            .items();
    const std::vector<std::string> working = workingModuleKeys(catalog);
    // The check is for new prices that name a module. An existing family passes, so its price can
    // still be changed when the module is no longer a working offer; a new price without a named
    // module passes too and gets its choice from the filtered list below.
    if (!family && named.moduleKey &&
        std::find(working.begin(), working.end(), *named.moduleKey) == working.end()) {
      host_->showMessage("priceCatalogSetupRequired");
      co_return;
    }
    OrganizationPriceEditorOptions options;
    OrganizationPriceInputs& in = options.inputs;
    in.family = family;
    // The family's own kind wins over the one passed in. An empty kind is turned into no kind, so
    // the editor has one form of "not known" to deal with.
    in.kind = family ? std::optional<std::string>(offerKindOf(*family)) : kind;
    if (in.kind && in.kind->empty()) in.kind.reset();
    in.initialPresetVersionId = named.presetVersionId;
    in.initialBasePlanId = named.basePlanId;
    in.initialModuleKey = named.moduleKey;
    in.linkedIntake = widget().options.linkedIntake;
    in.administration = administration;
    in.basePlans = plans;
    // Just working offers with a definition can be ticked in the editor, the same list that the
    // check above uses.
    for (const PlatformOwnerModuleCatalogItem& item : catalog) {
      if (item.definition && std::find(working.begin(), working.end(), item.key) != working.end())
        in.modules.push_back(*item.definition);
    }
    for (const module_presets::DurablePresetCatalogEntry& entry : presets) {
      PresetChoice choice{
          .versionId = entry.versionId.value(),
          .displayName = entry.definition.displayName,
          .publicCatalogue =
              entry.definition.visibility == module_presets::PresetCatalogVisibility::publicCatalog,
          .versionNumber = entry.definition.versionNumber,
          .versionRevision = entry.versionRevision,
          .newTarget = module_presets::CommercialPlanVersionSelection::isNewTarget(entry),
          .published = entry.definition.lifecycle == module_presets::PresetCatalogLifecycle::published,
          .archived = entry.versionArchivedAt.has_value() || entry.presetArchivedAt.has_value() ||
                      entry.definition.lifecycle == module_presets::PresetCatalogLifecycle::archived,
          .individualComposition =
              entry.definition.category == module_presets::PresetCatalogCategory::individual &&
              entry.definition.visibility == module_presets::PresetCatalogVisibility::ownerOnly};
      for (const ModuleKey& key : entry.definition.moduleKeys) choice.moduleKeys.push_back(key.value());
      if (entry.definition.sourceOrganizationId)
        choice.sourceOrganizationId = entry.definition.sourceOrganizationId->value();
      if (entry.definition.questionnaireSubmissionId)
        choice.submissionId = entry.definition.questionnaireSubmissionId->value();
      in.presets.push_back(std::move(choice));
    }
    for (const ServiceCompany& company :
         ref().read(platform_admin::serviceCompanyControllerProvider).companies) {
      // Just active companies can be chosen as a target. The list is the register's state at this
      // moment, put into a map by id.
      if (company.status == ServiceCompanyStatus::active) in.organizations[company.id.value()] = company.name;
    }
    const AppLocalizations& l10n = AppLocalizations::of(context());
    // Names are made for all definitions, not just the working ones, so that a module in an older
    // price still has a name to show.
    for (const CommercialModuleDefinition& definition : definitions) {
      const std::string nameKey = displayNameKeyForModuleKey(definition.moduleKey);
      in.moduleNames[definition.moduleKey] =
          nameKey == definition.moduleKey ? definition.name : resolveModuleDisplayName(l10n, nameKey);
    }
    in.language = PricingTexts::of(context()).language();
    in.requestId = [] { return randomRequestId(); };
    options.moduleScope = moduleScopeOf(widget().surface);
    // The dependencies come from the registry of built-in modules, as a list of keys for each
    // module, so the editor can follow them without knowing the registry.
    for (const auto& module : composition->moduleRegistry()->modules()) {
      std::vector<std::string> keys;
      for (const ModuleKey& key : module->dependencies()) keys.push_back(key.value());
      options.moduleDependencies[module->key().value()] = std::move(keys);
    }
    options.onPersist = versionSave("organization.price_version", family, current);
    // Captures a weak reference and the noted context, because the editor can ask for this step
    // long after the opening. The method is static and finds the section again itself.
    options.onConfigurePresetBase = [alive = alive_.get(), current](std::string versionId) {
      return configurePresetBase(alive, current, std::move(versionId));
    };
    ++editorsOpened_;
    kit::Future<std::optional<kit::Json>> closed =
        material::showDialog<kit::Json>(context(), make<OrganizationPriceEditor>(std::move(options)),
                                        material::DialogOptions{.barrierDismissible = false});
    co_await std::move(closed);
  }

  // The preset base step of the organization price editor: the administration reloaded after a save.
  static kit::Future<std::optional<kit::Json>> configurePresetBase(kit::WeakRef<SectionState> alive,
                                                                   std::function<bool()> current,
                                                                   std::string versionId) {
    // The pointer is tested before use and retain() is taken before the first wait, since the
    // section is used again after it.
    SectionState* state = alive.get();
    if (state == nullptr || !current()) co_return std::nullopt;
    auto self = state->retain();
    const platform_offer::ToolCommerceAdministrationLoader load =
        state->ref().read(platform_offer::toolCommerceAdministrationLoaderProvider);
    // Reads fresh data instead of using the model's, so the editor starts from the row and
    // revision the backend has now. The second read brings in the new base price, with its new
    // revision, for the organization editor that is still open.
    kit::Future<kit::Json> first = load();
    const kit::Json administration = mapOf(co_await std::move(first));
    if (!current()) co_return std::nullopt;
    kit::Future<bool> editing =
        state->editPresetBase(versionId, presetBasePriceRow(administration, versionId));
    const bool saved = co_await std::move(editing);
    if (!saved || !current()) co_return std::nullopt;
    kit::Future<kit::Json> again = load();
    kit::Json reloaded = mapOf(co_await std::move(again));
    if (!current()) co_return std::nullopt;
    co_return reloaded;
  }
  template <class T>
  static kit::Future<void> discardDialog(kit::Future<std::optional<T>> dialog) {
    co_await std::move(dialog);
  }

  void openRequestedPrice(const kit::Json& administration) {
    const PricingSectionOptions& options = widget().options;
    // This runs on every ready build, and the flag makes the request open once. It is set before
    // the callback is scheduled, so a rebuild in the same frame does not schedule a second one.
    // When no action is found the flag stays clear, and a later load can still supply one.
    if (requestHandled_) return;
    const std::optional<RequestedPriceAction> action =
        requestedPriceAction(administration, {.presetVersionId = options.presetVersionId,
                                              .basePlanId = options.basePlanId,
                                              .moduleKey = options.moduleKey});
    if (!action) return;
    requestHandled_ = true;
    // The host's check counts loads as well, so a reload between this build and the callback
    // cancels an action that was chosen from the earlier data.
    const std::function<bool()> current = host_->noteCurrent();
    // A dialog cannot be opened while the tree is being built, hence the wait for the end of the
    // frame. The callback captures this, which is valid just as long as the weak reference holds,
    // so that test stands first.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback(
        [this, alive = alive_.get(), current, ambiguous = action->ambiguous, family = action->family,
         kind = std::optional<std::string>(action->kind),
         named = RequestedPrice{.presetVersionId = options.presetVersionId,
                                .basePlanId = options.basePlanId,
                                .moduleKey = options.moduleKey}](kit::Duration) {
          if (!alive || !current()) return;
          if (ambiguous) {
            host_->showMessage("offerChooseExistingPrice");
          } else {
            kit::spawn(discard(editOrganizationPrice(family, model_->data().administration, kind, named)));
          }
        });
  }

  friend class SectionCommandHost;
  std::shared_ptr<PricingSectionModel> model_;
  std::shared_ptr<SectionCommandHost> host_;
  std::shared_ptr<kit::ui::PageStorageBucket> bucket_ = std::make_shared<kit::ui::PageStorageBucket>();
  // Not set back by a reload, so closing the editor does not bring it up again; a new section
  // starts with a clear flag.
  bool requestHandled_ = false;
  std::string toolQuery_;
  std::shared_ptr<kit::ui::TextEditingController> toolSearch_ =
      std::make_shared<kit::ui::TextEditingController>();
  // The registry that the tool list below was made from; watchToolSources() compares against it.
  std::shared_ptr<const ToolRegistry> shownRegistry_;
  std::shared_ptr<const std::vector<RegistryTool>> registryTools_;
  std::vector<platform_admin::PlatformPersonalAccount> accounts_;
  int editorsOpened_ = 0;
  kit::WeakFactory<SectionState> alive_{this};  // last member, so it dies first
};

bool SectionCommandHost::busy() const {
  SectionState* state = state_.get();
  // A section that is gone counts as busy, so code that asks before starting a command does not
  // start one.
  return state == nullptr || state->model().busy();
}

// Stricter than the section's noteContext(): it also compares the load counter, so any reload
// makes it false. It suits work tied to the data on screen, while the editors, which stay open
// across reloads, use the other one.
std::function<bool()> SectionCommandHost::noteCurrent() {
  SectionState* state = state_.get();
  if (state == nullptr) return [] { return false; };
  const int epoch = state->epoch();
  const std::int64_t revision = state->revision();
  const std::int64_t load = state->model().loadCounter();
  return [weak = state_, epoch, revision, load] {
    SectionState* now = weak.get();
    return now != nullptr && now->mounted() && now->epoch() == epoch && now->revision() == revision &&
           now->model().loadCounter() == load;
  };
}

void SectionCommandHost::setBusy() {
  // The change is made inside setState, so the progress bar and the disabled buttons appear with
  // the next build.
  if (SectionState* state = state_.get()) state->setState([state] { state->model().setBusy(true); });
}

void SectionCommandHost::finishAndReload() {
  if (SectionState* state = state_.get()) {
    // Busy is cleared before the reload, because the build that follows refresh() reads the flag;
    // in the other order the buttons could be drawn as still disabled. No setState is needed here,
    // since refresh() calls it.
    state->model().setBusy(false);
    state->refresh();
  }
}

kit::Future<kit::Json> SectionCommandHost::authentication(const std::string& command,
                                                          const kit::Json& payload) {
  SectionState* state = state_.get();
  // Returns a failed future instead of throwing, so the caller handles a section that is gone in
  // the same place as a failed request. execute() does the same.
  if (state == nullptr)
    return kit::Future<kit::Json>::failed(std::make_exception_ptr(kit::StateError("gone")));
  return state->ref().read(pricingCommandBackendProvider).authentication(command, payload);
}

kit::Future<bool> SectionCommandHost::stepUp() {
  SectionState* state = state_.get();
  // False stands for "not confirmed" and covers three cases: the section is gone, no step-up
  // function is provided, or the function itself answers false.
  if (state == nullptr) return kit::Future<bool>::ready(false);
  const platform_admin::PlatformCommerceStepUp stepUp =
      state->ref().read(platform_admin::platformCommerceStepUpProvider);
  if (!stepUp) return kit::Future<bool>::ready(false);
  return stepUp(state->context());
}

kit::Future<kit::Json> SectionCommandHost::execute(const std::string& command, const kit::Json& payload,
                                                   const std::string& target, std::int64_t expectedRevision) {
  SectionState* state = state_.get();
  if (state == nullptr)
    return kit::Future<kit::Json>::failed(std::make_exception_ptr(kit::StateError("gone")));
  return state->ref().read(pricingCommandBackendProvider).execute(command, payload, target, expectedRevision);
}

kit::Future<std::optional<bool>> SectionCommandHost::confirmPublication(const kit::Json& definition,
                                                                        const kit::Json& reply) {
  SectionState* state = state_.get();
  // Three answers are possible: true, false, and no value. The last stands for a section that is
  // gone as well as for a dialog closed without a choice.
  if (state == nullptr) return kit::Future<std::optional<bool>>::ready(std::nullopt);
  return material::showDialog<bool>(state->context(), make<PublicationPreview>(definition, reply),
                                    material::DialogOptions{});
}

void SectionCommandHost::showMessage(const std::string& key) {
  SectionState* state = state_.get();
  // The section can still exist and yet be out of the tree; its context must not be used for a
  // lookup then, so the message is dropped.
  if (state == nullptr || !state->mounted()) return;
  kit::ui::BuildContext& context = state->context();
  material::ScaffoldMessenger::of(context).showSnackBar(
      {.content = PricingTexts::of(context).textOrKey(key)});
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> PersonalCommerceConfigurationSection::createState() const {
  return std::make_unique<SectionState>();
}

}  // namespace talvaris::platform_pricing
