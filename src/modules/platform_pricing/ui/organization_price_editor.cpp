// The organization price editor screen.
#include "src/modules/platform_pricing/ui/organization_price_editor.h"

#include <algorithm>
#include <array>
#include <set>

#include "kit/async/helpers.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/price_input_fields.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {

// Builds the organization price editor around one draft object that the screen's sections read and
// change. Each build first copies the organization register into the draft and the draft's texts
// into the existing inputs, then lays out one of three bodies: the preset and plan pickers, the
// form focused on one plan or module price, or the full form. Texts live twice, in the frame's
// fields and in the draft's, so choices go through change(), which copies the inputs into the
// draft before applying the edit and rebuilding. Saving makes the same copy before the frame asks
// for the payload. The free functions here label and build the test and live chips.
PriceEnvironmentLabel priceEnvironmentLabel(double width, const std::string& mode,
                                            const std::string& modeText, const std::string& shortText) {
  // At width 479 "live" gets the short text with the full one as its tooltip; at 480 it gets the
  // full text and no tooltip. "test" keeps its full text at any width.
  if (mode == "live" && width < 480) return {shortText, modeText};
  return {modeText, std::nullopt};
}

// Returns a heading and a row of two chips for the caller to place. The selected predicate is
// called while the chips are being built and not kept, so it may refer to locals of the caller.
// onToggle is copied into each chip and runs on a later tap, so whatever it captures has to live
// as long as the chips.
kit::ui::WidgetList environmentChoice(kit::ui::BuildContext& context, const std::string& keyPrefix,
                                      const std::function<bool(const std::string&)>& selected,
                                      std::function<void(const std::string&, bool)> onToggle) {
  const PricingTexts texts = PricingTexts::of(context);
  const double width = kit::ui::MediaQuery::of(context).size.width;
  kit::ui::WidgetList chips;
  for (const char* mode : {"test", "live"}) {
    const PriceEnvironmentLabel label =
        priceEnvironmentLabel(width, mode, texts.text(mode), texts.text("priceLiveShort"));
    kit::ui::WidgetPtr chip = kit::ui::keyed<kit::ui::material::FilterChip>(
        kit::ui::Key(keyPrefix + mode), label.text,
        kit::ui::material::ChipOptions{
            .selected = selected(mode),
            .onSelected = [onToggle, mode = std::string(mode)](bool on) { onToggle(mode, on); }});
    if (label.tooltip) chip = kit::ui::make<kit::ui::material::Tooltip>(*label.tooltip, std::move(chip));
    chips.push_back(std::move(chip));
  }
  return {
      kit::ui::make<kit::ui::Text>(texts.text("environments")),
      kit::ui::make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4})};
}

namespace {

using namespace kit::ui::widget_names;

// Keys that moduleChoices() leaves out of the checkbox list. Unlike its other filters, this one
// has no exemption for modules already chosen.
constexpr std::array<const char*, 3> kHiddenModules = {"service_cmms", "cmms_core", "work_orders"};

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The draft holds the decisions about the price, while this state holds what belongs to the
// screen: the register's phase, the running base price configuration, the frame with its inputs
// and the controller of the advanced tile.
class OrganizationPriceEditorState final : public kit::ui::ConsumerState<OrganizationPriceEditor> {
 public:
  void initState() override {
    // The inputs are opened into a draft once. Later builds refresh just its organizations, so
    // edits made in the draft survive a rebuild.
    draft_ = std::make_shared<OrganizationPriceDraft>(OrganizationPriceDraft::open(widget().options.inputs));
    // The baseline comes from a callback through draftState(), so the texts in the inputs are
    // copied into the draft before its state is read.
    frame_.scheduleBaseline([this] { return draftState(); });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    OrganizationPriceDraft& d = *draft_;
    // These two come before any section is built. The target block reads the register flags set by
    // the first, and the second brings texts written by the last change into inputs that already
    // exist; inputs created further down take their text from the draft themselves.
    followRegister();
    pullFields();
    // With no entries in currencySettings the form is still shown, but a message heads it and
    // saving is disabled.
    const bool backendReady = mapOf(d.in.administration["currencySettings"]).size() > 0;
    // A preset variant without a focused plan price has nothing to edit yet, so the pickers
    // replace the form and saving is off. The question is asked anew on each build, which lets a
    // pick in the pickers switch the layout.
    const bool pending = d.kind == "preset_variant" && !d.focusedPlanPrice();
    WidgetList body;
    if (!backendReady) {
      body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-backend-required"),
                                                   texts.text("basePriceBackendRequired")));
    }
    std::string title = texts.text("organizationPrices");
    if (pending) {
      body.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("org-price-choose-preset"), texts.text("choosePresetPlanFirst")));
      presetPickers(texts, body);
    } else if (d.focusedPrice()) {
      title = texts.text(d.focusedModulePrice() ? "addonPriceTitle" : "planPriceTitle");
      body.push_back(make<kit::ui::Text>(d.focusedModulePrice() ? moduleName(texts) : planName(texts),
                                         kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
      if (d.focusedModulePrice()) body.push_back(make<kit::ui::Text>(texts.text("addonInheritsPlanLimits")));
      visibilityBlock(texts, body);
      // At most one of these two adds something. A recurring price with period count "1" can get
      // the month or year choice, while an existing price with count "3" gets its terms as plain
      // text.
      existingTerms(texts, body);
      planPeriodChoice(texts, body);
      priceBlock(texts, theme, body);
      // This is a hint about missing settings: no visibility chosen, or a paid price without an
      // environment. saveEnabled below does not depend on it.
      if (!d.visibility || (!d.free && d.modes.empty())) {
        body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-settings-required"),
                                                     texts.text("planPriceSettingsRequired")));
      }
      WidgetList advanced;
      generalFields(texts, theme, advanced);
      annualBlock(texts, theme, advanced);
      // The controller lets save() open this tile after an error. maintainState keeps the inputs
      // inside it alive while it is collapsed.
      body.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("focused-plan-price-advanced"), texts.text("advancedPrice"), std::move(advanced),
          material::ExpansionTileOptions{.controller = advanced_, .maintainState = true}));
      environments(context, texts, body);
    } else {
      generalFields(texts, theme, body);
      visibilityBlock(texts, body);
      priceBlock(texts, theme, body);
      if (d.annualSupported()) {
        WidgetList annual;
        annualBlock(texts, theme, annual);
        body.push_back(kit::ui::keyed<material::ExpansionTile>(
            Key("org-price-annual-section"), texts.text("priceAnnualOptional"), std::move(annual),
            material::ExpansionTileOptions{.maintainState = true}));
      }
      environments(context, texts, body);
    }
    // Saving is also blocked while the preset's base price is being configured, because that call
    // replaces the draft's administration data and the pinned base version when it returns.
    const bool saveEnabled = !pending && backendReady && !configuringPresetBase_;
    return frame_.shell(
        title, std::move(body), [this] { kit::spawn(save()); }, saveEnabled);
  }

 private:
  // --- fields shared with the draft ---

  // The frame's inputs are the screen's; the draft reads them.
  void pushFields() {
    // Overwrites the draft's text for each key the frame knows. A text the draft wrote since the
    // last build would be lost here, which is why change() pushes before it applies an edit and
    // pullFields() runs at the start of the next build.
    for (const std::string& key : frame_.fields.keys()) draft_->fields.set(key, frame_.fields.field(key));
  }
  // What the draft wrote (defaults, bound limits) into the inputs that exist.
  void pullFields() {
    for (const std::string& key : draft_->fields.keys()) {
      const std::string& text = draft_->fields.field(key);
      // A key without an input yet is skipped, since input() hands over the draft's text when it
      // creates one. Equal texts are skipped too, so the controller is not touched on each
      // rebuild.
      if (!frame_.fields.has(key) || frame_.fields.field(key) == text) continue;
      // The frame's text first, so that its controller's listener sees no change to rebuild for.
      frame_.fields.set(key, text);
      frame_.controller(key)->setText(text);
    }
  }
  WidgetPtr input(const std::string& key, const std::string& label, int lines = 1) {
    // The draft's text is the starting text of the input. The empty default covers keys that
    // nothing has filled, such as a search field, so a section with a stored value has to put it
    // into the draft's fields before calling this.
    return frame_.input(key, label, lines, draft_->fields.field(key, std::string()));
  }
  kit::Json draftState() {
    pushFields();
    return draft_->draftState();
  }
  // Applies a change to the draft and rebuilds.
  void change(const std::function<void(OrganizationPriceDraft&)>& apply) {
    // The push comes first so that the edit has the last word. If "3" is typed as the period count
    // and the edit sets it to "1", the draft goes from "3" to "1" and the next build shows "1";
    // pushing afterwards would bring the "3" back.
    pushFields();
    setState([&] { apply(*draft_); });
  }

  kit::Future<void> save() {
    // Holds on to this state while the coroutine waits, as the screen can be closed before
    // persisting ends. That is also why mounted() is asked after the await, before the frame and
    // the tile are touched.
    auto self = retain();
    // The payload is computed from the draft, so texts still sitting in the inputs have to be
    // copied over before the frame asks for it.
    pushFields();
    kit::Future<void> finishing =
        frame_.finish([this] { return draft_->payload(); }, widget().options.onPersist);
    co_await std::move(finishing);
    if (!mounted()) co_return;
    // The "new_period_only" policy is not selectable for kinds other than "module", yet a draft
    // can still carry it. In the focused form of an existing price the policy field sits in the
    // collapsed advanced tile, so the tile is opened to bring it into view.
    if (frame_.showsError() && draft_->kind != "module" && draft_->baseChargePolicy == "new_period_only")
      advanced_->expand();
  }

  // --- the organization register ---

  void followRegister() {
    const platform_admin::ServiceCompanyRegister& register_ =
        ref().watch(platform_admin::serviceCompanyControllerProvider);
    // Assigned without setState because this runs inside build, ahead of the sections that read
    // these members.
    registerPhase_ = register_.phase;
    showingArchived_ = register_.showingArchived;
    // A list of archived companies is not accepted as current even when it has loaded, since
    // targets are picked from active ones.
    registerCurrent_ =
        register_.phase == platform_admin::ServiceCompanyLoadPhase::ready && !register_.showingArchived;
    // The map of organizations is left as it was; only the ready flag falls. The target block can
    // thus still show the names it knew from the last current list.
    if (!registerCurrent_) {
      draft_->in.organizationsReady = false;
      return;
    }
    std::map<std::string, std::string> active;
    for (const ServiceCompany& company : register_.companies) {
      // Companies with another status are dropped, so a target that has stopped being active
      // appears as unavailable in the target block.
      if (company.status == ServiceCompanyStatus::active) active[company.id.value()] = company.name;
    }
    draft_->in.organizations = std::move(active);
    draft_->in.organizationsReady = true;
  }

  // --- names ---

  std::string moduleNameOf(const PricingTexts& texts, const std::string& key) const {
    const OrganizationPriceInputs& in = draft_->in;
    // The names supplied with the inputs win over the name in the module definition. If neither
    // knows the key, the general word for a module is returned instead of the raw key.
    if (auto found = in.moduleNames.find(key); found != in.moduleNames.end()) return found->second;
    for (const CommercialModuleDefinition& module : in.modules) {
      if (module.moduleKey == key) return module.name;
    }
    return texts.text("module");
  }
  std::string moduleName(const PricingTexts& texts) const {
    // Uses the first key, as a module price holds a single module; before one is ticked there is
    // no key and the general word stands in.
    return draft_->keys.empty() ? texts.text("module") : moduleNameOf(texts, draft_->keys.front());
  }
  std::string planName(const PricingTexts& texts) const {
    const OrganizationPriceDraft& d = *draft_;
    // The plan definition stored with the price comes first, so an existing price keeps the name
    // it was made with. After it come the currently selected plan, the price's own English name
    // and a general label.
    if (auto name = textAt(mapOf(mapOf(d.d["basePlanSource"])["definition"]), "name")) return *name;
    if (const CommercialBasePlan* plan = d.selectedPlan()) return plan->name;
    if (auto name = textAt(mapOf(d.d["names"]), "en")) return *name;
    return texts.text("planVariant");
  }

  // --- the pending layout ---

  void presetPickers(const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    body.push_back(input("presetQuery", texts.text("searchPresets")));
    // Read from the frame and not from the draft, because typed text reaches the draft only with
    // the next push. An empty query is found at position 0 of each name and so filters nothing
    // out.
    const std::string query = kit::text::toLower(frame_.fields.text("presetQuery"));
    std::vector<std::string> presetIds;
    std::map<std::string, std::string> presetLabels;
    for (const PresetChoice& preset : d.in.presets) {
      const bool chosen = d.presetVersionId == preset.versionId;
      const bool matches = kit::text::toLower(preset.displayName).find(query) != std::string::npos;
      // The chosen preset stays listed when the search does not match it, but being archived or
      // not open as a new target removes it as well.
      if ((!chosen && !matches) || preset.archived || !preset.newTarget) continue;
      presetIds.push_back(preset.versionId);
      presetLabels[preset.versionId] =
          preset.displayName + " · " + texts.text("version") + " " + std::to_string(preset.versionNumber);
    }
    body.push_back(frame_.select(
        texts.text("preset"), d.presetVersionId, presetIds,
        [this](const std::string& id) {
          change([&](OrganizationPriceDraft& draft) {
            // A new preset invalidates what was derived from the old one: the plan, the limits and
            // their modes, the prices and the module keys. The id is stored before
            // currentPresetBase() is asked, and the base version it reports becomes the pinned
            // one; without a base the pin is cleared.
            draft.presetVersionId = id;
            draft.basePlanId.reset();
            draft.adoptVariantRevision = false;
            const std::optional<kit::Json> base = draft.currentPresetBase();
            draft.presetBasePriceVersionId = base ? textAt(*base, "versionId") : std::nullopt;
            draft.limitModes.clear();
            draft.limits = kit::Json::object();
            draft.prices.clear();
            for (const PresetChoice& preset : draft.in.presets) {
              if (preset.versionId == id) draft.keys = preset.moduleKeys;
            }
          });
        },
        true, {},
        [presetLabels](const std::string& id) { return std::optional<std::string>(presetLabels.at(id)); }));
    std::vector<std::string> planIds;
    std::map<std::string, std::string> planLabels;
    for (const CommercialBasePlan& plan : d.in.basePlans) {
      // Plans are offered for the chosen preset version alone, so the list is empty until a preset
      // is picked. Archived plans are left out.
      if (!d.presetVersionId || !plan.presetVersionId ||
          plan.presetVersionId->value() != *d.presetVersionId || plan.publicationStatus == "archived")
        continue;
      planIds.push_back(plan.id.value());
      planLabels[plan.id.value()] = plan.name;
    }
    body.push_back(frame_.select(
        texts.text("planVariant"), d.basePlanId, planIds,
        [this](const std::string& id) {
          change([&](OrganizationPriceDraft& draft) {
            // The plan id has to be in place before bindVariant() runs. A base version already
            // pinned is kept and is looked up only when missing. The limit override is dropped
            // because it applied to the previous plan, and initializeNewPrice() is skipped for an
            // existing family so that its stored terms are not started afresh.
            draft.basePlanId = id;
            draft.adoptVariantRevision = false;
            if (!draft.presetBasePriceVersionId) {
              if (std::optional<kit::Json> base = draft.currentPresetBase())
                draft.presetBasePriceVersionId = textAt(*base, "versionId");
            }
            draft.limitOverride = false;
            draft.bindVariant();
            if (!draft.in.family) draft.initializeNewPrice();
          });
        },
        true, {},
        [planLabels](const std::string& id) { return std::optional<std::string>(planLabels.at(id)); }));
  }

  // --- general fields ---

  void generalFields(const PricingTexts& texts, const material::ThemeData& theme, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    // The test "not focused, or not new" recurs below. It keeps the period, the charge policy and
    // the variant limits out of the focused form while a price is being created, and shows them in
    // the full form and for existing prices, subject to their other conditions.
    const bool newFamily = !d.in.family;
    const std::string main = "name_" + d.in.language;
    // The stored names and descriptions (the main name falls back on the English one).
    const kit::Json names = mapOf(d.d["names"]);
    const kit::Json descriptions = mapOf(d.d["descriptions"]);
    for (const char* language : kPriceLanguages) {
      // The results of the field calls are dropped; they are made to give the draft a starting
      // text before input() asks for the same keys with an empty default. If the screen's language
      // has no name but English has "Fleet", the main name starts as "Fleet", while other
      // languages without a name start empty.
      std::optional<std::string> name = textAt(names, language);
      if (!name && language == d.in.language) name = textAt(names, "en");
      d.fields.field(std::string("name_") + language, name.value_or(""));
      d.fields.field(std::string("description_") + language, textAt(descriptions, language).value_or(""));
    }
    // The main name appears once: in the open, or inside the translations tile when a focused
    // price is new. The loop over the names below skips its language for that reason, while the
    // descriptions include it because they have no field elsewhere.
    if (!(d.focusedPrice() && newFamily)) body.push_back(input(main, texts.text("names")));
    WidgetList translations;
    if (d.focusedPrice() && newFamily) translations.push_back(input(main, texts.text("names")));
    for (const char* language : kPriceLanguages) {
      if (language == d.in.language) continue;
      std::string upper = language;
      // The parameter is unsigned char because std::toupper is undefined for negative values other
      // than EOF, which a plain char can hold.
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return std::toupper(c); });
      translations.push_back(
          input(std::string("name_") + language, texts.text("names") + " (" + upper + ")"));
    }
    for (const char* language : kPriceLanguages) {
      std::string upper = language;
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return std::toupper(c); });
      translations.push_back(
          input(std::string("description_") + language, texts.text("description") + " (" + upper + ")", 2));
    }
    body.push_back(kit::ui::keyed<material::ExpansionTile>(
        Key("org-price-translations"), texts.text("offerOptionalTranslations"), std::move(translations),
        material::ExpansionTileOptions{.maintainState = true}));
    // The kind can be switched only when neither the focused layout nor the caller's inputs have
    // settled it.
    if (!d.focusedPrice() && !widget().options.inputs.kind) {
      body.push_back(frame_.select(texts.text("kind"), d.kind,
                                   {"preset_variant", "module", "bundle", "individual"},
                                   [this](const std::string& kind) {
                                     change([&](OrganizationPriceDraft& draft) {
                                       // Preset, plan, intake and module keys belong to the
                                       // previous kind, so they are cleared together. An
                                       // individual price becomes private at once, matching the
                                       // single choice visibilityBlock() offers for it.
                                       draft.kind = kind;
                                       draft.presetVersionId.reset();
                                       draft.basePlanId.reset();
                                       draft.intakeId.reset();
                                       draft.adoptVariantRevision = false;
                                       draft.keys.clear();
                                       if (kind == "individual") draft.visibility = "private";
                                     });
                                   }));
    }
    if (d.kind == "individual") individualComposition(texts, body);
    moduleContents(texts, theme, body);
    if (!d.free && !d.focusedPrice()) {
      body.push_back(frame_.select(
          texts.text("model"), d.billingModel, {"one_time", "recurring"}, [this](const std::string& model) {
            change([&](OrganizationPriceDraft& draft) { draft.billingModel = model; });
          }));
    }
    if (d.addon() && !newFamily && !d.free) {
      // While annual amounts exist the switch gets an empty callback and cannot be moved, since
      // those amounts belong to an add-on that follows the plan's period. They have to be switched
      // off first.
      body.push_back(kit::ui::keyed<material::SwitchListTile>(
          Key("org-price-inherit-period"), texts.text("priceInheritPeriod"),
          material::SwitchOptions{
              .value = d.inheritPeriod,
              .onChanged = d.annualPrices.empty() ? std::function<void(bool)>([this](bool on) {
                // Following the plan's period sets one month. Turning it off returns to the period
                // stored with the price: with a stored unit "year" and count 2, on gives "month"
                // and "1", off gives "year" and "2". Without a stored period both directions end
                // at one month.
                change([&](OrganizationPriceDraft& draft) {
                  draft.inheritPeriod = on;
                  const kit::Json period = mapOf(draft.d["period"]);
                  draft.periodUnit = on ? "month" : textAt(period, "unit").value_or("month");
                  draft.fields.set("periodCount",
                                   on ? "1" : std::to_string(integerAt(period, "count").value_or(1)));
                });
              })
                                                  : std::function<void(bool)>()},
          texts.text("priceInheritPeriodHelp")));
    }
    // The period is hidden where it has no meaning of its own: for a free price and for an add-on
    // that takes over the plan's period.
    if (!d.free && !(d.addon() && d.inheritPeriod) && (!d.focusedPrice() || !newFamily)) {
      body.push_back(frame_.select(texts.text("periodUnit"), d.periodUnit, {"month", "year"},
                                   [this](const std::string& unit) {
                                     change([&](OrganizationPriceDraft& draft) { draft.periodUnit = unit; });
                                   }));
      body.push_back(input("periodCount", texts.text("periodCount")));
    }
    if (!d.focusedPrice() || !newFamily) {
      const bool moduleKind = d.kind == "module";
      body.push_back(frame_.select(
          texts.text("basePolicy"), d.baseChargePolicy,
          {"new_period_only", "incremental_same_currency", "every_purchase"},
          [this](const std::string& policy) {
            change([&](OrganizationPriceDraft& draft) { draft.baseChargePolicy = policy; });
          },
          true,
          [moduleKind](const std::string& option) { return option != "new_period_only" || moduleKind; }));
      // For products other than a single module the policy is explained in words, and in the error
      // colour when the draft carries "new_period_only", the option disabled for them above.
      if (!moduleKind && !d.free) {
        kit::ui::TextStyle style = theme.textTheme.bodyMedium;
        if (d.baseChargePolicy == "new_period_only") style.color = theme.colorScheme.error;
        body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-whole-product"),
                                                     texts.text("wholeProductChargePolicy"),
                                                     kit::ui::TextOptions{.style = style}));
      }
    }
    if (d.kind == "preset_variant" && (!d.focusedPrice() || !newFamily)) variantLimits(texts, body);
    // An add-on uses the limits of the plan and gets no editor. A preset variant takes its limits
    // from the plan as well, unless the override is ticked.
    if (!d.addon() && (d.kind != "preset_variant" || d.limitOverride)) limitsEditor(texts, theme, body);
    if (d.addon()) body.push_back(make<kit::ui::Text>(texts.text("addonInheritsPlanLimits")));
  }

  void individualComposition(const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    if (!d.in.family) {
      std::vector<std::string> ids;
      std::map<std::string, std::string> labels;
      for (const PresetChoice& preset : d.in.presets) {
        // A composition tied to an organization is offered for that target alone, and one tied to
        // a submission for that intake alone; one without these ties passes both tests. With no
        // target chosen yet, a composition tied to an organization stays hidden.
        if (!preset.individualComposition || preset.archived) continue;
        if (preset.sourceOrganizationId && preset.sourceOrganizationId != d.targetOrganizationId) continue;
        if (preset.submissionId && preset.submissionId != d.intakeId) continue;
        ids.push_back(preset.versionId);
        labels[preset.versionId] = preset.displayName;
      }
      body.push_back(frame_.select(
          texts.text("offerIndividualConfiguration"), d.configurationVersionId, ids,
          [this](const std::string& id) {
            change([&](OrganizationPriceDraft& draft) {
              for (const PresetChoice& preset : draft.in.presets) {
                // Version id, revision and module keys are taken from the same entry so that they
                // describe one composition. An id not found among the presets leaves the draft
                // unchanged.
                if (preset.versionId != id) continue;
                draft.configurationVersionId = id;
                draft.configurationRevision = preset.versionRevision;
                draft.keys = preset.moduleKeys;
              }
            });
          },
          true, {}, [labels](const std::string& id) { return std::optional<std::string>(labels.at(id)); }));
    } else if (!d.configurationVersionId) {
      body.push_back(make<kit::ui::Text>(texts.text("offerLegacyIndividualComposition")));
    } else {
      body.push_back(make<kit::ui::Text>(textAt(mapOf(d.d["configurationSource"]), "name").value_or("") +
                                         " · " + texts.text("version") + " " +
                                         std::to_string(d.configurationRevision.value_or(0))));
    }
    body.push_back(make<kit::ui::Text>(texts.text("offerIndividualCompositionHint")));
  }

  void moduleContents(const PricingTexts& texts, const material::ThemeData& theme, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    // For these kinds the contents are fixed elsewhere, by the preset, the composition or the
    // focused module, so they are shown as chips without a way to change them. The checkboxes
    // below remain for bundles and for a module price that is not focused.
    const bool chips =
        !d.kind || d.kind == "preset_variant" || d.kind == "individual" || d.focusedModulePrice();
    if (chips) {
      WidgetList shown;
      for (const std::string& key : d.keys) {
        // A key without a known name appears as itself in the full form, but as the general word
        // for a module in a focused form.
        auto known = d.in.moduleNames.find(key);
        const std::string label = known != d.in.moduleNames.end() ? known->second
                                  : d.focusedPrice()              ? texts.text("module")
                                                                  : key;
        shown.push_back(kit::ui::keyed<material::Chip>(Key("org-price-module-chip-" + key), label));
      }
      if (!shown.empty())
        body.push_back(
            make<kit::ui::Wrap>(std::move(shown), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
      return;
    }
    body.push_back(input("moduleQuery", texts.text("searchModules")));
    body.push_back(make<kit::ui::Text>(texts.text("modules"),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    for (const CommercialModuleDefinition& module : moduleChoices()) {
      const std::string key = module.moduleKey;
      std::string subtitle;
      // The dependencies are information for the reader: ticking a module does not tick the
      // modules it depends on.
      if (auto deps = widget().options.moduleDependencies.find(key);
          deps != widget().options.moduleDependencies.end() && !deps->second.empty()) {
        subtitle = texts.text("dependencies") + ": ";
        for (std::size_t i = 0; i < deps->second.size(); ++i)
          subtitle += (i ? ", " : "") + moduleNameOf(texts, deps->second[i]);
      }
      body.push_back(kit::ui::keyed<material::CheckboxListTile>(
          Key("org-price-module-" + key), moduleNameOf(texts, key),
          material::CheckboxOptions{
              .value = contains(d.keys, key),
              .onChanged = [this, key](std::optional<bool> on) { tickModule(key, on == true); }},
          subtitle));
    }
  }

  void tickModule(const std::string& key, bool on) {
    change([&](OrganizationPriceDraft& draft) {
      if (!on) {
        draft.keys.erase(std::remove(draft.keys.begin(), draft.keys.end(), key), draft.keys.end());
        return;
      }
      // A module price holds one key, so ticking "b" while "a" is chosen leaves just "b". Other
      // kinds collect keys, and the check on the next line keeps a key from entering twice.
      if (draft.kind == "module") draft.keys.clear();
      if (!contains(draft.keys, key)) draft.keys.push_back(key);
      // Asked after the key has been added, so that a new module price is initialized with its
      // module already in the draft. An existing family keeps its terms.
      if (!draft.in.family && draft.focusedModulePrice()) draft.initializeNewPrice();
    });
  }

  // The modules a price may contain, by the search, the scope, the lifecycle and, while public, the
  // distribution; chosen ones stay.
  std::vector<CommercialModuleDefinition> moduleChoices() {
    const OrganizationPriceDraft& d = *draft_;
    const std::string query = kit::text::toLower(frame_.fields.text("moduleQuery"));
    const std::optional<std::string>& scope = widget().options.moduleScope;
    std::vector<CommercialModuleDefinition> choices;
    for (const CommercialModuleDefinition& module : d.in.modules) {
      // A chosen module skips the search, scope, lifecycle and distribution tests. If it vanished
      // from the list when it was archived or the price became public, there would be no checkbox
      // left to remove it with.
      const bool chosen = contains(d.keys, module.moduleKey);
      if (!chosen) {
        std::string name = module.name;
        if (auto known = d.in.moduleNames.find(module.moduleKey); known != d.in.moduleNames.end())
          name = known->second;
        if (kit::text::toLower(name).find(query) == std::string::npos) continue;
        // The scope splits the modules in two. "integration" keeps the integration modules, and a
        // different scope value keeps the ones that are not integrations.
        if (scope && (module.moduleType == "integration") != (*scope == "integration")) continue;
      }
      if (std::find(kHiddenModules.begin(), kHiddenModules.end(), module.moduleKey) != kHiddenModules.end())
        continue;
      // A chosen module stays, so it can be unticked (a public price lists it as unavailable).
      if (!chosen &&
          (module.archivedAt || (module.lifecycleStatus != "active" && module.lifecycleStatus != "beta")))
        continue;
      if (!chosen && d.visibility == "public" &&
          (module.visibility != "public" || module.moduleType == "custom"))
        continue;
      choices.push_back(module);
    }
    return choices;
  }

  void variantLimits(const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    const std::optional<std::int64_t> revision = d.variantRevision();
    body.push_back(make<kit::ui::Text>(texts.text("limitsFromVariant") + " · " + texts.text("version") + " " +
                                       (revision ? std::to_string(*revision) : std::string("—"))));
    const kit::Json limits = d.variantLimits();
    for (const char* key : kOrganizationLimitKeys) {
      // A limit the plan does not mention gets no line, while a limit present without a readable
      // integer is shown as unlimited.
      if (!limits.contains(key)) continue;
      const std::string label =
          std::string(key) == "maxEmployees" ? texts.text("priceEmployeeLimit") : texts.text(key);
      const std::optional<std::int64_t> limit = kit::json::intIfWithin(limits[key]);
      body.push_back(
          make<kit::ui::Text>(label + ": " + (limit ? std::to_string(*limit) : texts.text("unlimited"))));
    }
    WidgetList advanced{kit::ui::keyed<material::CheckboxListTile>(
        Key("org-price-limit-override"), texts.text("variantLimitOverride"),
        material::CheckboxOptions{.value = d.limitOverride, .onChanged = [this](std::optional<bool> on) {
                                    // Ticking this makes generalFields() add the limits editor
                                    // after this block on the next build. Unticking hides the
                                    // editor and the reason, without clearing limits already in
                                    // the draft.
                                    change([&](OrganizationPriceDraft& draft) {
                                      draft.limitOverride = on == true;
                                    });
                                  }})};
    if (d.limitOverride) advanced.push_back(input("overrideReason", texts.text("overrideReason")));
    body.push_back(kit::ui::keyed<material::ExpansionTile>(
        Key("org-price-variant-advanced"), texts.text("advancedPrice"), std::move(advanced),
        material::ExpansionTileOptions{.maintainState = true}));
  }

  void limitsEditor(const PricingTexts& texts, const material::ThemeData& theme, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    body.push_back(make<kit::ui::Text>(texts.text("limits"),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
    for (const char* key : kOrganizationLimitKeys) {
      const std::string label =
          std::string(key) == "maxEmployees" ? texts.text("priceEmployeeLimit") : texts.text(key);
      // A limit without a mode is undecided: the select shows neither option and no amount is
      // asked for, which keeps it distinct from "unlimited".
      const std::optional<std::string> mode =
          d.limitModes.contains(key) ? std::optional<std::string>(d.limitModes.at(key)) : std::nullopt;
      body.push_back(
          frame_.select(label, mode, {"limited", "unlimited"}, [this, key](const std::string& chosen) {
            change([&](OrganizationPriceDraft& draft) { draft.limitModes[key] = chosen; });
          }));
      if (mode == "limited") {
        // The stored limit has to reach the draft's fields before input() is called for the key. A
        // limit of 25 starts the input at "25", and one without an integer starts it empty.
        const std::optional<std::int64_t> value = kit::json::intIfWithin(d.limits[key]);
        draft_->fields.field(key, value ? std::to_string(*value) : std::string());
        body.push_back(input(key, label));
      }
    }
    const std::optional<std::int64_t> included = kit::json::intIfWithin(d.limits["includedUsers"]);
    draft_->fields.field("includedUsers", included ? std::to_string(*included) : std::string());
    body.push_back(input("includedUsers", texts.text("includedUsers")));
    body.push_back(frame_.select(texts.text("reportingLevel"), d.reportingLevel,
                                 {"basic", "advanced", "custom"}, [this](const std::string& level) {
                                   change(
                                       [&](OrganizationPriceDraft& draft) { draft.reportingLevel = level; });
                                 }));
  }

  // --- visibility and target ---

  void visibilityBlock(const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    const std::vector<std::string> options = d.kind == "individual"
                                                 ? std::vector<std::string>{"private"}
                                                 : std::vector<std::string>{"public", "private"};
    body.push_back(
        frame_.select(texts.text("visibility"), d.visibility, options, [this](const std::string& choice) {
          change([&](OrganizationPriceDraft& draft) {
            draft.visibility = choice;
            // Target organization and intake belong to private prices, so going public drops both.
            // Returning to private does not bring them back; they have to be chosen again.
            if (choice == "public") {
              draft.targetOrganizationId.reset();
              draft.intakeId.reset();
            }
          });
        }));
    if (d.visibility == "public") {
      if (d.kind == "preset_variant") {
        for (const PresetChoice& preset : d.in.presets) {
          // Both conditions are needed: the preset must be in the public catalogue and published.
          // The message informs and does not undo the choice.
          if (preset.versionId == d.presetVersionId && (!preset.publicCatalogue || !preset.published)) {
            body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-public-preset"),
                                                         texts.text("publicPriceRequiresPublicPreset")));
          }
        }
      }
      std::string unavailable;
      for (const CommercialModuleDefinition& module : d.in.modules) {
        // The same visibility, type, archive and lifecycle conditions as in moduleChoices(), here
        // applied to the chosen modules that its filters let through. The two places have to
        // change together, or the list and this warning would disagree.
        if (!contains(d.keys, module.moduleKey)) continue;
        if (module.visibility == "public" && module.moduleType != "custom" && !module.archivedAt &&
            (module.lifecycleStatus == "active" || module.lifecycleStatus == "beta"))
          continue;
        unavailable += (unavailable.empty() ? "" : ", ") + moduleNameOf(texts, module.moduleKey);
      }
      if (!unavailable.empty()) {
        body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-public-modules"),
                                                     texts.text("publicPriceRequiresPublicModules")));
        body.push_back(make<kit::ui::Text>(unavailable));
      }
    }
    if (d.visibility == "private") targetBlock(texts, body);
    if (d.kind == "individual") {
      std::vector<std::string> intakes;
      std::map<std::string, std::string> labels;
      for (const kit::Json& row : rowsOf(d.in.administration["linkedIndividualIntakes"])) {
        // Only intakes of the chosen target organization are offered, which is why changing the
        // target also clears the chosen intake.
        if (textAt(row, "organizationId") != d.targetOrganizationId) continue;
        const std::string id = textAt(row, "id").value_or("");
        intakes.push_back(id);
        labels[id] =
            textAt(row, "companyName").value_or("") + " · " + textAt(row, "contactName").value_or("");
      }
      // When the inputs came with a linked intake this choice is fixed, as is the target
      // organization in targetBlock().
      body.push_back(frame_.select(
          texts.text("linkedIntake"), d.intakeId, intakes,
          [this](const std::string& id) {
            change([&](OrganizationPriceDraft& draft) { draft.intakeId = id; });
          },
          !d.in.linkedIntake, {},
          [labels](const std::string& id) { return std::optional<std::string>(labels.at(id)); }));
    }
  }

  void targetBlock(const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    std::map<std::string, std::string> choices = d.in.organizations;
    std::vector<std::string> ids;
    for (const auto& [id, name] : choices) ids.push_back(id);
    const bool targetKnown = d.targetOrganizationId && choices.contains(*d.targetOrganizationId);
    // A target missing from the active list is added to the options so that the select can still
    // show it. With organizations a and b and a target x, the options are a, b and x, and x
    // carries the unavailable label.
    if (d.targetOrganizationId && !targetKnown) ids.push_back(*d.targetOrganizationId);
    if (!registerCurrent_ || !targetKnown) {
      // The order decides which reason is named: an archived listing comes before loading, and
      // loading before failure. What remains is a target that the current list does not contain or
      // a list not confirmed yet.
      const char* key =
          showingArchived_                                                     ? "adminOrgCurrentListRequired"
          : registerPhase_ == platform_admin::ServiceCompanyLoadPhase::loading ? "adminOrgRegistryLoading"
          : registerPhase_ == platform_admin::ServiceCompanyLoadPhase::failure ? "adminOrgRegistryReadFailed"
                                                                               : "adminOrgTargetUnconfirmed";
      // With a current list and no target chosen there is nothing to confirm, so no message is
      // shown.
      if (registerCurrent_ && !d.targetOrganizationId) key = nullptr;
      if (key != nullptr)
        body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-register-message"), texts.text(key)));
    }
    if (!registerCurrent_) {
      body.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("org-price-load-register"), texts.text("adminOrgLoadCurrentList"),
              material::ButtonOptions{
                  .onPressed = shared::controls::enabledIf(
                      registerPhase_ != platform_admin::ServiceCompanyLoadPhase::loading,
                      [this] {
                        // Turning the archived view off asks the controller for the list that
                        // followRegister() accepts as current. The button is disabled during
                        // loading so that a second request is not started on top of the first.
                        kit::spawn(ref()
                                       .read(platform_admin::serviceCompanyControllerProvider.notifier())
                                       ->setShowingArchived(false));
                      }),
                  .icon = make<kit::ui::Icon>("refresh")}),
          kit::ui::Alignment::centerLeft()));
    }
    // The target can be changed only against a current list and when no intake fixes it. The key
    // changes with this flag, so switching between the two gives a new element instead of reusing
    // the old one.
    const bool live = registerCurrent_ && !d.in.linkedIntake;
    body.push_back(kit::ui::keyed<kit::ui::Padding>(
        Key(std::string("org-price-target") + (live ? "" : "-inert")), kit::ui::EdgeInsets::all(0),
        frame_.select(
            texts.text("targetOrganization"), d.targetOrganizationId, ids,
            [this](const std::string& id) {
              change([&](OrganizationPriceDraft& draft) {
                draft.targetOrganizationId = id;
                draft.intakeId.reset();
              });
            },
            live, {},
            [choices, unavailable = texts.text("adminOrgTargetUnavailableLabel")](const std::string& id) {
              auto found = choices.find(id);
              return std::optional<std::string>(found == choices.end() ? unavailable : found->second);
            })));
  }

  // --- price ---

  void existingTerms(const PricingTexts& texts, WidgetList& body) {
    const OrganizationPriceDraft& d = *draft_;
    const std::string count = draft_->fields.text("periodCount");
    // Shown only for an existing paid price whose own terms differ from a recurring period of one.
    // A count of "3" with the unit "month" is written as "3 × " and the text for month; a missing
    // count becomes a dash.
    if (d.free || (d.addon() && d.inheritPeriod) || !d.in.family ||
        (d.billingModel == "recurring" && count == "1"))
      return;
    body.push_back(make<kit::ui::Text>(texts.text("planPriceExistingTerms")));
    body.push_back(make<kit::ui::Text>(
        texts.text("model") + ": " + texts.text(d.billingModel.value_or("draft")) + " · " +
        (count.empty() ? std::string("—") : count) + " × " + texts.text(d.periodUnit.value_or("draft"))));
  }

  void planPeriodChoice(const PricingTexts& texts, WidgetList& body) {
    const OrganizationPriceDraft& d = *draft_;
    // Offered only while the count is already "1", because a pick writes "1": a price for three
    // months would otherwise lose its count. Annual amounts also rule the choice out.
    if (d.free || d.addon() || d.billingModel != "recurring" || draft_->fields.text("periodCount") != "1" ||
        !d.annualPrices.empty())
      return;
    body.push_back(frame_.select(
        texts.text("periodUnit"), d.periodUnit, {"month", "year"},
        [this](const std::string& unit) {
          change([&](OrganizationPriceDraft& draft) {
            draft.periodUnit = unit;
            draft.fields.set("periodCount", "1");
          });
        },
        true, {},
        [&texts](const std::string& unit) {
          return std::optional<std::string>(
              texts.text(unit == "month" ? "planPriceMonthly" : "planPriceYearly"));
        }));
  }

  void priceBlock(const PricingTexts& texts, const material::ThemeData& theme, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    if (d.freeSupported()) {
      body.push_back(kit::ui::keyed<material::SegmentedButton<bool>>(
          Key("org-price-free"),
          material::SegmentedOptions<bool>{.segments = {{.value = false, .label = texts.text("pricePaid")},
                                                        {.value = true, .label = texts.text("priceFree")}},
                                           .selected = {d.free},
                                           .onSelectionChanged = [this](const std::set<bool>& chosen) {
                                             // The button reports its selection as a set. An empty
                                             // one carries no decision and is ignored; otherwise
                                             // the first element is the new value.
                                             if (chosen.empty()) return;
                                             change([&](OrganizationPriceDraft& draft) {
                                               draft.free = *chosen.begin();
                                               if (draft.free) draft.pickCurrency();
                                             });
                                           }}));
    }
    if (d.free) {
      body.push_back(kit::ui::keyed<kit::ui::Text>(Key("org-price-free-help"), texts.text("priceFreeHelp")));
      return;
    }
    // For a preset variant the entries are a surcharge on top of the preset's base price. That
    // explains the base block before them, the different heading, and why zero is accepted there
    // and not for other kinds.
    const bool variant = d.kind == "preset_variant";
    if (variant) presetBaseBlock(texts, body);
    const bool inherits = d.addon() && d.inheritPeriod;
    body.push_back(make<kit::ui::Text>(texts.text(variant    ? "presetUsageSurcharge"
                                                  : inherits ? "priceMonthlyBasis"
                                                             : "prices"),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
    body.push_back(
        make<kit::ui::Text>(texts.text(inherits ? "priceInheritPeriodHelp" : "productPriceScope")));
    // Each input gets a pointer to its entry that shares ownership of the whole draft. This keeps
    // the draft alive, not the entry: once prices are removed the old address must not be used, so
    // such edits go through change(), whose rebuild hands out new pointers.
    for (PriceEntry& price : d.prices) {
      WidgetList card{make<kit::ui::Text>(texts.text("basePricePlnHelp")),
                      kit::ui::keyed<PriceInputFields>(
                          priceInputKey(price),
                          PriceInputFieldsOptions{.price = std::shared_ptr<PriceEntry>(draft_, &price),
                                                  .label = variant ? std::optional<std::string>(
                                                                         texts.text("presetUsageSurcharge"))
                                                                   : std::nullopt,
                                                  .allowZero = variant,
                                                  .onChanged = [this] { setState([] {}); }})};
      if (variant) {
        // The total is added only when the draft can compute one; until then the card shows just
        // the input.
        if (std::optional<PricePreview> total = d.presetTotal()) {
          card.push_back(make<kit::ui::Text>(
              texts.text("presetPriceTotal") + ": " +
                  kit::intl::formatAmount(total->gross, texts.language(), kOfferAmountShown),
              kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
          card.push_back(
              make<kit::ui::Text>(texts.text("net") + ": " +
                                  kit::intl::formatAmount(total->net, texts.language(), kOfferAmountShown)));
          card.push_back(
              make<kit::ui::Text>(texts.text("tax") + ": " +
                                  kit::intl::formatAmount(total->tax, texts.language(), kOfferAmountShown)));
        }
      }
      body.push_back(make<material::Card>(shared::controls::spacedColumn(std::move(card), 4),
                                          material::CardOptions{.padding = kit::ui::EdgeInsets::all(12)}));
    }
  }

  // A paid add-on on the plan's period: per PLN price entry, an optional amount for a full year.
  void annualBlock(const PricingTexts& texts, const material::ThemeData& theme, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    if (d.free || !d.annualSupported()) return;
    body.push_back(make<kit::ui::Text>(texts.text("priceAnnualOptional"),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
    body.push_back(make<kit::ui::Text>(texts.text("priceAnnualHelp")));
    std::set<std::string> currencies;
    for (const PriceEntry& price : d.prices) {
      // Collected in a set because an annual amount is stored per currency: two PLN entries still
      // give one switch. Entries in another currency or without one give none.
      if (price.currency == "PLN") currencies.insert(*price.currency);
    }
    for (const std::string& currency : currencies) {
      auto annual = d.annualPrices.find(currency);
      body.push_back(kit::ui::keyed<material::SwitchListTile>(
          Key("org-price-annual-" + currency), texts.text("priceAnnualOptional") + " · " + currency,
          material::SwitchOptions{.value = annual != d.annualPrices.end(),
                                  .onChanged = [this, currency](bool on) {
                                    change([&](OrganizationPriceDraft& draft) {
                                      // Turning the switch on adds an empty PLN entry if none is
                                      // there; turning it off erases the amount, so off and on
                                      // again starts over. As long as an entry exists, the switch
                                      // for following the plan's period stays locked.
                                      if (on)
                                        draft.annualPrices.emplace(currency, PriceEntry::pln());
                                      else
                                        draft.annualPrices.erase(currency);
                                    });
                                  }}));
      if (annual == d.annualPrices.end()) continue;
      body.push_back(kit::ui::keyed<PriceInputFields>(
          priceInputKey(annual->second),
          PriceInputFieldsOptions{.price = std::shared_ptr<PriceEntry>(draft_, &annual->second),
                                  .label = texts.text("priceAnnualAmount"),
                                  .onChanged = [this] { setState([] {}); }}));
    }
  }

  void presetBaseBlock(const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    const kit::Json base = d.basePrice();
    if (base.empty()) {
      body.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("org-price-base-missing"), texts.text("presetBasePriceMissing")));
    } else {
      // offerPriceText() takes a price definition, so the single base price is wrapped in an
      // object with a list of one under "prices".
      const kit::Json shown = kit::Json::object({{"prices", kit::Json::array({base})}});
      body.push_back(
          make<kit::ui::Text>(texts.text("presetBasePriceTitle") + ": " + offerPriceText(&shown, texts)));
      const std::optional<kit::Json> current = d.currentPresetBase();
      const kit::Json composition = mapOf(d.d["priceComposition"]);
      // If the stored composition names the same base version as the draft, the revision recorded
      // there is shown, otherwise that of the current base. With version A at revision 3 stored
      // and B at revision 4 current, a draft on A shows 3, and after switching to B it shows 4.
      const bool stored = d.presetBasePriceVersionId &&
                          textAt(composition, "presetBasePriceVersionId") == d.presetBasePriceVersionId;
      const std::optional<std::int64_t> pinned =
          stored ? integerAt(composition, "presetBasePriceRevision")
                 : (current ? integerAt(*current, "revision") : std::nullopt);
      body.push_back(make<kit::ui::Text>(texts.text("presetBasePinned") +
                                         (pinned ? std::to_string(*pinned) : std::string("—"))));
      if (current) {
        const std::optional<std::string> versionId = textAt(*current, "versionId");
        // A newer base is not adopted silently for an existing choice; the button appears when the
        // current version differs from the pinned one and moves the pin on a tap.
        if (versionId && versionId != d.presetBasePriceVersionId) {
          body.push_back(kit::ui::keyed<material::TextButton>(
              Key("org-price-use-current-base"), texts.text("presetUseCurrentBase"),
              material::ButtonOptions{.onPressed = [this, versionId] {
                change([&](OrganizationPriceDraft& draft) { draft.presetBasePriceVersionId = versionId; });
              }}));
        }
      }
    }
    body.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            Key("org-price-configure-base"), texts.text("presetBasePriceTitle"),
            material::ButtonOptions{.onPressed = shared::controls::enabledIf(
                                        !configuringPresetBase_ && d.presetVersionId.has_value() &&
                                            static_cast<bool>(widget().options.onConfigurePresetBase),
                                        [this] { kit::spawn(configurePresetBase()); })}),
        kit::ui::Alignment::centerLeft()));
    if (d.in.family && !d.d["priceComposition"].isObject())
      body.push_back(make<kit::ui::Text>(texts.text("presetLegacyPriceHelp")));
    body.push_back(make<kit::ui::Text>(texts.text("presetSurchargeZeroHelp")));
  }

  kit::Future<void> configurePresetBase() {
    auto self = retain();
    // Set before the call so that the button and saving are disabled while it runs, which keeps a
    // second configuration from starting.
    setState([this] { configuringPresetBase_ = true; });
    // Stays empty when the callback throws or returns nothing, and both are handled alike below:
    // the draft keeps its data.
    std::optional<kit::Json> administration;
    try {
      kit::Future<std::optional<kit::Json>> configured =
          widget().options.onConfigurePresetBase(draft_->presetVersionId.value_or(""));
      administration = co_await std::move(configured);
    } catch (...) {
    }
    if (!mounted()) co_return;
    // Runs whether or not there is a result, since the flag has to be lowered in each case for
    // saving to become possible again.
    change([&](OrganizationPriceDraft& draft) {
      configuringPresetBase_ = false;
      if (!administration) return;
      // The new data replaces both copies the draft keeps, and only then is the current base asked
      // for, so the pin moves to the version that was just configured.
      draft.in.administration = *administration;
      draft.baseData = *administration;
      if (std::optional<kit::Json> base = draft.currentPresetBase())
        draft.presetBasePriceVersionId = textAt(*base, "versionId");
    });
  }

  void environments(kit::ui::BuildContext& context, const PricingTexts& texts, WidgetList& body) {
    OrganizationPriceDraft& d = *draft_;
    // A free price is not bound to an environment, so the chips are left out; the modes already in
    // the draft stay untouched.
    if (!d.free) {
      for (WidgetPtr& part : environmentChoice(
               context, "org-price-mode-", [&d](const std::string&mode) { return contains(d.modes, mode); },
               [this](const std::string&mode, bool on) {
                 change([&](OrganizationPriceDraft& draft) {
                   // Removing the mode first keeps it from being listed twice when it is switched
                   // on again. With "test" and "live" present, switching "test" on gives "live",
                   // "test".
                   draft.modes.erase(std::remove(draft.modes.begin(), draft.modes.end(), mode),
                                     draft.modes.end());
                   if (on) draft.modes.push_back(mode);
                 });
               }))
        body.push_back(std::move(part));
    }
    body.push_back(kit::ui::keyed<material::CheckboxListTile>(
        Key("org-price-publish"), texts.text("publish"),
        material::CheckboxOptions{.value = d.reviewPublish, .onChanged = [this](std::optional<bool> on) {
                                    change([&](OrganizationPriceDraft& draft) {
                                      draft.reviewPublish = on == true;
                                    });
                                  }}));
  }

  // Shared because the price inputs hold pointers into the draft that keep it alive with them.
  std::shared_ptr<OrganizationPriceDraft> draft_;
  std::shared_ptr<material::ExpansionTileController> advanced_ =
      std::make_shared<material::ExpansionTileController>();
  bool configuringPresetBase_ = false;
  // The register members get their real values from followRegister() at the start of each build,
  // so these defaults are replaced before a section reads them.
  bool registerCurrent_ = true;
  bool showingArchived_ = false;
  platform_admin::ServiceCompanyLoadPhase registerPhase_ = platform_admin::ServiceCompanyLoadPhase::ready;
  // The frame receives a reference to this state. Declared last, it is constructed after the other
  // members and destroyed before them.
  EditorFrame frame_{*this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationPriceEditor::createState() const {
  return std::make_unique<OrganizationPriceEditorState>();
}

}  // namespace talvaris::platform_pricing
