// The catalogue item dialog.
#include "src/modules/platform_offer/ui/platform_module_catalog_item_dialog.h"

#include <regex>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/core/text_table.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_offer {

// Matches the query as a case-insensitive part of the name or the id and keeps the given order.
// The query " Org-1 " is cut to "org-1" and finds the ids "org-1" and "org-12" alike; a blank
// query returns the whole list.
std::vector<ServiceCompany> catalogTargetCompanies(const std::vector<ServiceCompany>& organizations,
                                                   std::string_view query) {
  const std::string needle = kit::text::toLower(kit::text::trim(query));
  if (needle.empty()) return organizations;
  std::vector<ServiceCompany> matching;
  for (const ServiceCompany& company : organizations) {
    if (kit::text::toLower(company.name).find(needle) != std::string::npos ||
        kit::text::toLower(company.id.value()).find(needle) != std::string::npos)
      matching.push_back(company);
  }
  return matching;
}

// Folds the visibility code and the free flag into the one value the radio group needs. "public"
// with isFree false gives publicPaid, while "origin_only" ignores the flag. Any code not named
// here counts as selected organizations.
PlatformModuleAvailability catalogAvailabilityOf(const PlatformModuleCatalogItemFormValue& value) {
  if (value.visibility == "public")
    return value.isFree ? PlatformModuleAvailability::publicFree : PlatformModuleAvailability::publicPaid;
  if (value.visibility == "origin_only") return PlatformModuleAvailability::originOnly;
  return PlatformModuleAvailability::selectedOrganizations;
}

namespace {

using namespace kit::ui::widget_names;

// A search shows from this many organizations on.
constexpr std::size_t kSearchFrom = 7;

// Edits a copy of the catalogue item and hands it to the widget's save function. Choices replace
// form_ with a changed value at once, while typed text stays in the controllers until submit()
// merges it in. submit() runs the field validators, then the checks of the whole form value, then
// the save. Each later stage runs only if the one before it passed.
class ItemDialogState final : public kit::ui::State<PlatformModuleCatalogItemDialog> {
 public:
  void initState() override {
    // From here on the widget's initial value is not read again, so a rebuild cannot overwrite
    // what the operator has changed.
    form_ = widget().initial;
    key_ = std::make_shared<kit::ui::TextEditingController>(form_.moduleKey);
    name_ = std::make_shared<kit::ui::TextEditingController>(form_.name);
    description_ = std::make_shared<kit::ui::TextEditingController>(form_.description.value_or(""));
    organizationQuery_ = std::make_shared<kit::ui::TextEditingController>("");
  }
  // Pending saves and post-frame callbacks hold weak references and give up once this has run.
  void dispose() override { alive_.invalidate(); }

  void didChangeDependencies() override {
    const std::string language = offerLanguage(context());
    // Validator messages are made as finished text, so after a language change they would stay in
    // the old language until the next validation. The empty language_ marks the first call, and
    // before a submit attempt there are no messages to renew.
    if (!language_.empty() && language != language_ && submitAttempted_) {
      // Validation waits until the frame is done, when language_ below has been updated and the
      // fields have been rebuilt.
      kit::ui::frameSchedulerOf(context()).addPostFrameCallback(
          [this, alive = alive_.get(), language](kit::Duration) {
            // The language comparison drops this callback if the language has changed again in the
            // meantime; the later change schedules its own.
            if (alive && mounted() && language_ == language) fields_->validate();
          });
    }
    language_ = language;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Kept in a member and not a local because the validators read it long after build() has
    // returned.
    language_ = offerLanguage(context);
    const auto t = [this](std::string_view key) { return offerTextOrKey(language_, key); };
    WidgetList rows;
    if (form_.isPreset)
      rows.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("catalog-technical-preset"), t("itemTechnicalPresetNot")));
    // The key can be typed for a new item only; an existing item keeps the key it is known by.
    rows.push_back(field("catalog-module-key", key_, t("technicalKey"), t("existingDefinitionSKey"),
                         form_.isNew && !saving_, 1,
                         [this](const std::string& text) -> std::optional<std::string> {
                           // The whole trimmed text must match, so " rentals_2 " passes and
                           // "Rental-1" fails on its capital and its hyphen. The plus also refuses
                           // an empty key, which is why no separate required check exists. Being
                           // static, the pattern is compiled once.
                           static const std::regex rule("^[a-z0-9_]+$");
                           const std::string trimmed(kit::text::trim(text));
                           if (std::regex_match(trimmed, rule)) return std::nullopt;
                           return offerText(language_, "useLowercaseLettersDigits");
                         }));
    rows.push_back(field("catalog-module-name", name_, t("fieldName"), "", !saving_, 1,
                         [this](const std::string& text) -> std::optional<std::string> {
                           if (!kit::text::trim(text).empty()) return std::nullopt;
                           return offerText(language_, "requiredField");
                         }));
    // The empty validator lets any description through, and submit() stores it untrimmed, unlike
    // the key and the name.
    rows.push_back(
        field("catalog-module-description", description_, t("fieldDescription"), "", !saving_, 3, {}));
    rows.push_back(
        choice("catalog-module-type", t("commercialKind"), form_.moduleType,
               {{"standard", t("generalLabel")}, {"integration", t("integration")}, {"custom", t("custom")}},
               [this](const std::string& type) { form_ = form_.applyModuleType(type); }));
    rows.push_back(lifecycle(t));
    if (!form_.isTechnicallyReady)
      rows.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("catalog-technical-readiness"), t("implementationNotReady")));
    rows.push_back(make<kit::ui::Text>(
        t("moduleAvailability"),
        kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
    // The selection is derived on every build and not stored, so a type or lifecycle choice that
    // changes the visibility moves the radio mark by itself.
    const PlatformModuleAvailability shown = catalogAvailabilityOf(form_);
    // Each row ties an availability to its widget key, its text key and whether it may be chosen
    // now. The two public rows depend on the form; the other two can be chosen for any item.
    const struct {
      PlatformModuleAvailability value;
      const char* key;
      const char* label;
      bool enabled;
    } options[] = {{PlatformModuleAvailability::publicFree, "distribution-public-free", "modulePublicFree",
                    form_.canBePublic()},
                   {PlatformModuleAvailability::publicPaid, "distribution-public", "modulePublicPaid",
                    !form_.isCustom() && !form_.isDraftLifecycle()},
                   {PlatformModuleAvailability::selectedOrganizations, "distribution-selected",
                    "moduleSelectedOrganizations", true},
                   {PlatformModuleAvailability::originOnly, "distribution-origin-only",
                    "moduleOriginOnlyCompatibility", true}};
    for (const auto& option : options) {
      // The enum travels through the radio group as an int and is cast back in the handler, so
      // both sides must use the same enum values.
      material::RadioOptions<int> radio{.groupValue = static_cast<int>(shown)};
      if (option.enabled && !saving_) {
        radio.onChanged = [this](const int& chosen) {
          setState([&] { form_ = form_.applyAvailability(static_cast<PlatformModuleAvailability>(chosen)); });
        };
      }
      rows.push_back(kit::ui::keyed<material::RadioListTile<int>>(
          Key(option.key), t(option.label), static_cast<int>(option.value), std::move(radio)));
    }
    if (form_.isCustom() || form_.isDraftLifecycle())
      rows.push_back(kit::ui::keyed<kit::ui::Text>(Key("catalog-public-unavailable"),
                                                   t("publicDistributionUnavailable")));
    if (form_.originRequired()) rows.push_back(origin(t));
    // The target block adds a varying number of rows, so it appends to the list itself instead of
    // returning one widget as origin() does.
    if (form_.visibility == "selected_organizations") targets(t, rows);
    rows.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("legacy-pricing-read-only"), t("modulePricesInPricing")));
    rows.push_back(
        choice("reuse", t("reuse"), form_.reusePolicy,
               {{"single_organization", t("oneOrganization")},
                {"scaling_candidate", t("scalingCandidate")},
                {"multi_organization", t("multipleOrganizations")}},
               [this](const std::string& policy) { form_ = form_.copyWith({.reusePolicy = policy}); }));
    if (saveError_)
      rows.push_back(
          shared::controls::errorLine(context, offerTextOrKey(language_, *saveError_), "catalog-save-error"));

    kit::ui::BuildContext* ctx = &context;
    // Both stay empty while saving, so neither button can close the dialog or start another save
    // before the running one has ended.
    std::function<void()> cancel, save;
    if (!saving_) {
      // Cancelling pops without a value, which lets the opener tell it from the true that submit()
      // returns.
      cancel = [ctx] { material::Navigator::of(*ctx).pop(); };
      save = [this] { kit::spawn(submit()); };
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = form_.id ? t("editCommercialDefinition") : t("newCommercialDefinition"),
        .content = make<material::Form>(shared::controls::spacedColumn(std::move(rows), 10),
                                        material::FormOptions{.controller = fields_}),
        .actions = {kit::ui::keyed<material::TextButton>(Key("catalog-cancel-button"), t("catalogCancel"),
                                                         material::ButtonOptions{.onPressed = cancel}),
                    kit::ui::keyed<material::FilledButton>(Key("catalog-save-button"),
                                                           saving_ ? t("dialogSaving") : t("dialogSave"),
                                                           material::ButtonOptions{.onPressed = save})},
        .maxWidth = 560});
  }

 private:
  // Builds a form field and not a plain text field, so that the validator is run by
  // fields_->validate() in submit().
  WidgetPtr field(const std::string& key, std::shared_ptr<kit::ui::TextEditingController> controller,
                  std::string label, std::string helper, bool enabled, int lines,
                  material::Validator validator) {
    return kit::ui::keyed<material::TextFormField>(
        Key(key), material::TextFormFieldOptions{
                      .field =
                          material::TextFieldOptions{
                              .controller = std::move(controller),
                              .decoration = material::InputDecoration{.labelText = std::move(label),
                                                                      .helperText = std::move(helper)},
                              .keyboardType = lines > 1 ? kit::ui::TextInputType::multiline
                                                        : kit::ui::TextInputType::text,
                              .enabled = enabled,
                              .maxLines = lines,
                              .semanticsIdentifier = key},
                      .validator = std::move(validator)});
  }

  // Dropdown for a code held in form_. The items must not be empty, since the first one stands in
  // for a value that is not among them. This affects the display alone: form_ keeps its own value
  // until something is picked.
  WidgetPtr choice(const std::string& key, std::string label, const std::string& value,
                   std::vector<std::pair<std::string, std::string>> items,
                   std::function<void(const std::string&)> apply) {
    std::string shown = value;
    if (std::none_of(items.begin(), items.end(), [&](const auto& item) { return item.first == value; }))
      shown = items.front().first;
    material::DropdownOptions<std::string> options{
        .value = shown,
        .decoration = material::InputDecoration{.labelText = std::move(label)},
        .semanticsIdentifier = key};
    if (!saving_)
      options.onChanged = [this, apply](const std::string& chosen) { setState([&] { apply(chosen); }); };
    // Moves the labels out of items, so the lookup of the shown value has to be finished before
    // this loop.
    for (auto& [v, text] : items) options.items.push_back({v, std::move(text)});
    // The shown value is part of the key, as in "reuse:scaling_candidate", so a changed value
    // yields a new dropdown and no state of the old one lingers.
    return kit::ui::keyed<material::DropdownButton<std::string>>(Key(key + ":" + shown), std::move(options));
  }

  template <class T>
  WidgetPtr lifecycle(const T& t) {
    // The status is passed on as it stands, without the fallback to the first item that choice()
    // has.
    material::DropdownOptions<std::string> options{
        .value = form_.lifecycleStatus,
        .decoration = material::InputDecoration{.labelText = t("lifecycle")},
        .semanticsIdentifier = "catalog-lifecycle"};
    if (!saving_) {
      options.onChanged = [this](const std::string& chosen) {
        setState([&] { form_ = form_.applyLifecycle(chosen); });
      };
    }
    // Beta and active are shown always and chosen only for a ready implementation.
    for (const auto& [code, key, always] :
         {std::tuple{"planned", "planned", true}, std::tuple{"internal", "internal", true},
          std::tuple{"beta", "betaTesting", false}, std::tuple{"active", "active", false},
          std::tuple{"archived", "archivedLabel", true}}) {
      options.items.push_back({code, t(key), always || form_.isTechnicallyReady});
    }
    return kit::ui::keyed<material::DropdownButton<std::string>>(Key("catalog-lifecycle"),
                                                                 std::move(options));
  }

  template <class T>
  WidgetPtr origin(const T& t) {
    const std::string current = form_.originServiceCompanyId ? form_.originServiceCompanyId->value() : "";
    material::DropdownOptions<std::string> options{
        .decoration = material::InputDecoration{.labelText = t("originOrganization")},
        .semanticsIdentifier = "origin-company"};
    // The value is set only when the stored origin is in the list. With org-9 stored and just
    // org-1 and org-2 listed, the dropdown shows no choice.
    for (const ServiceCompany& company : widget().organizations) {
      options.items.push_back({company.id.value(), company.name});
      if (company.id.value() == current) options.value = current;
    }
    if (!saving_) {
      options.onChanged = [this](const std::string& id) {
        setState([&] { form_ = form_.copyWith({.originServiceCompanyId = OrganizationId::require(id)}); });
      };
    }
    // Must be read before options is moved into the field below. The validator keeps this result,
    // and each pick triggers a rebuild that computes it afresh.
    const bool known = options.value.has_value();
    return kit::ui::keyed<material::DropdownButtonFormField<std::string>>(
        Key("origin-company:" + current),
        material::DropdownFormFieldOptions<std::string>{
            .dropdown = std::move(options),
            .validator = [this, known](const std::optional<std::string>&) -> std::optional<std::string> {
              // Judges by known and not by the stored id, so an origin missing from the list has
              // to be chosen again before the form can be saved.
              if (!form_.originRequired() || known) return std::nullopt;
              return offerText(language_, "selectOriginOrganization");
            }});
  }

  template <class T>
  void targets(const T& t, WidgetList& rows) {
    // Counts all chosen organizations, including those the search currently hides and any that are
    // no longer listed.
    rows.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("selected-target-count"), fillPlaceholder(t("catalogTargetCount"), "count",
                                                      std::to_string(form_.targetOrganizationIds.size()))));
    // Seven organizations bring up the search field, six do not.
    if (widget().organizations.size() >= kSearchFrom) {
      rows.push_back(kit::ui::keyed<material::TextField>(
          Key("organization-search"),
          material::TextFieldOptions{
              .controller = organizationQuery_,
              .decoration = material::InputDecoration{.labelText = t("searchOrganizations")},
              .onChanged = [this](const std::string&) { setState([] {}); },
              .semanticsIdentifier = "organization-search"}));
    }
    // The query is read from its controller on each build. That is why the search field's handler
    // only needs an empty setState to filter again.
    for (const ServiceCompany& company :
         catalogTargetCompanies(widget().organizations, organizationQuery_->text())) {
      const OrganizationId id = company.id;
      const bool ticked = std::find(form_.targetOrganizationIds.begin(), form_.targetOrganizationIds.end(),
                                    id) != form_.targetOrganizationIds.end();
      material::CheckboxOptions box{.value = ticked};
      if (!saving_)
        box.onChanged = [this, id](std::optional<bool>) {
          // Flips the organization in the form value and ignores the reported tick; targets hidden
          // by the search stay as they are.
          setState([&] { form_ = form_.toggleTarget(id); });
        };
      rows.push_back(kit::ui::keyed<material::CheckboxListTile>(Key("target-org-" + id.value()), company.name,
                                                                std::move(box), id.value()));
    }
    rows.push_back(make<kit::ui::Text>(t("emptyListRemainsInvisible")));
  }

  kit::Future<void> submit() {
    if (saving_) co_return;
    // Set before validating, so that messages from a failed first attempt are already renewed when
    // the language changes.
    submitAttempted_ = true;
    if (!fields_->validate()) co_return;
    // Merges the typed text into a separate value, so the checks below see exactly what would be
    // saved. Trimming matches what the validators tested.
    PlatformModuleCatalogItemFormValue candidate =
        form_.copyWith({.moduleKey = std::string(kit::text::trim(key_->text())),
                        .name = std::string(kit::text::trim(name_->text())),
                        .description = description_->text()});
    // Covers rules that concern the item as a whole. The problem is a text key, shown at the foot
    // of the form, and the merged value is kept although nothing is saved.
    if (std::optional<std::string> problem = candidate.validate()) {
      setState([&] {
        form_ = std::move(candidate);
        saveError_ = std::move(problem);
      });
      co_return;
    }
    setState([&] {
      // Copied and not moved, because the save call below still needs the candidate.
      form_ = candidate;
      saving_ = true;
      saveError_.reset();
    });
    const kit::WeakRef<ItemDialogState> alive = alive_.get();
    // The save function may throw at once instead of returning a future. Turning that into a
    // failed future sends both kinds of failure through the single catch below.
    kit::Future<void> saving = [&] {
      try {
        return widget().save(candidate);
      } catch (...) {
        return kit::Future<void>::failed(std::current_exception());
      }
    }();
    std::exception_ptr failure;
    try {
      co_await std::move(saving);
    } catch (...) {
      failure = std::current_exception();
    }
    // The dialog may have been closed during the wait. The weak reference comes first because
    // mounted() must not be called on a destroyed state.
    if (!alive || !mounted()) co_return;
    if (!failure) {
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // Unlocks the form with all input intact and turns the exception into the text key of a
    // message.
    setState([&] {
      saving_ = false;
      saveError_ = platformModuleCatalogSaveErrorKey(failure);
    });
  }

  // Holds every choice at once, but the typed key, name and description only after submit() has
  // merged them.
  PlatformModuleCatalogItemFormValue form_;
  std::shared_ptr<kit::ui::TextEditingController> key_, name_, description_, organizationQuery_;
  // Shared with the Form widget in build(), which is how submit() reaches the validators.
  std::shared_ptr<material::FormController> fields_ = std::make_shared<material::FormController>();
  bool saving_ = false;
  bool submitAttempted_ = false;
  // A text key, so build() can show it in the current language.
  std::optional<std::string> saveError_;
  // Language of the last build, empty until the first dependency pass.
  std::string language_;
  // Last member, so it is destroyed first and weak references end before the rest of the state.
  kit::WeakFactory<ItemDialogState> alive_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PlatformModuleCatalogItemDialog::createState() const {
  return std::make_unique<ItemDialogState>();
}

}  // namespace talvaris::platform_offer
