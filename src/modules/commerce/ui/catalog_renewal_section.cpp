// The renewal section, its selection dialog and the cancel confirmation.
#include "src/modules/commerce/ui/catalog_renewal_section.h"

#include <algorithm>
#include <set>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;
using kit::Json;

// Shows the renewal state of contracts and add-on periods, and asks the owner two questions about
// it in dialogs. catalogRenewalSection keeps no state: it turns the JSON rows of its options into
// widgets and passes presses to the caller's callbacks. The two dialog functions change no
// contract either; they return a future with the answer, which the caller has to carry out. The
// selection dialog edits a private set of excluded keys until it is saved. Module names come from
// moduleName, which relies on getting at least one label back for its single key.
std::string moduleName(const std::string& language, const std::string& key) {
  return catalogModuleChipLabels(language, {key}).front();
}

// Stateful because the ticks change while the dialog is open. The catalogue it holds is constant;
// the edits live in the state object.
class RenewalSelectionDialog final : public kit::ui::StatefulWidget {
 public:
  explicit RenewalSelectionDialog(Json catalog) : catalog(std::move(catalog)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Json catalog;
};

// Works on a copy of the excluded keys, so leaving the dialog by Cancel discards the edits without
// having to undo anything.
class RenewalSelectionDialogState final : public kit::ui::State<RenewalSelectionDialog> {
 public:
  void initState() override {
    // Runs once, before the first build. Seeding the set in build would throw away the owner's
    // ticks on each rebuild.
    for (const Json& key : widget().catalog["excludedModuleKeys"].elements()) {
      if (key.isString()) excluded_.insert(std::string(key.asString()));
    }
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context);
    const std::string language = b5.languageCode();
    const auto t = [&b5](std::string_view key) { return std::string(b5.text(key)); };
    WidgetList rows{commerceLine(t("renewalHint"))};
    // The list contains the excluded modules too. Without them a module that was switched off
    // would have no row in which to tick it again.
    for (const std::string& key : renewalModuleList(widget().catalog)) {
      // The set stores exclusions, so the tick is its inverse: a key in the set shows an empty
      // box.
      rows.push_back(kit::ui::keyed<material::CheckboxListTile>(
          Key("renewal-module-" + key), moduleName(language, key),
          material::CheckboxOptions{.value = !excluded_.contains(key),
                                    .onChanged = [this, key](std::optional<bool> ticked) {
                                      // The change goes through setState so that the box is
                                      // redrawn. A missing value counts as unticked and therefore
                                      // excludes the module.
                                      setState([this, key, ticked] {
                                        if (ticked.value_or(false)) {
                                          excluded_.erase(key);
                                        } else {
                                          excluded_.insert(key);
                                        }
                                      });
                                    }}));
    }
    kit::ui::BuildContext* at = &context;
    // Both buttons pop the same optional type that showRenewalSelection requests from showDialog.
    // Cancel passes an empty optional.
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("renewalSelection"),
        .content = commerceColumn(std::move(rows), 4),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("renewal-cancel"), t("cancel"),
                        material::ButtonOptions{.onPressed =
                                                    [at] {
                                                      material::Navigator::of(*at, true).pop(
                                                          std::optional<std::vector<std::string>>());
                                                    }}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("renewal-save"), t("save"),
                        material::ButtonOptions{.onPressed =
                                                    [this, at] {
                                                      // The set iterates in ascending order, so the vector
                                                      // needs no sorting. With every module ticked it is
                                                      // empty, yet still a value: "exclude nothing" stays
                                                      // distinct from a cancelled dialog.
                                                      std::vector<std::string> sorted(excluded_.begin(),
                                                                                      excluded_.end());
                                                      material::Navigator::of(*at, true).pop(
                                                          std::optional<std::vector<std::string>>(sorted));
                                                    }})},
        .layout = material::DialogLayout{.width = 620, .semanticsIdentifier = "renewal-selection"},
        .scrollable = true});
  }

 private:
  // Module keys that are not to be renewed. Keys from the catalogue stay in here even if they have
  // no row in the list.
  std::set<std::string> excluded_;
};

std::unique_ptr<kit::ui::StateBase> RenewalSelectionDialog::createState() const {
  return std::make_unique<RenewalSelectionDialogState>();
}

// Merges two layers of "no answer". The outer optional is empty when the dialog closed without a
// result, the inner one when Cancel was pressed; callers see a plain empty optional for both. A
// saved empty list passes through as a value.
kit::Future<std::optional<std::vector<std::string>>> flatten(
    kit::Future<std::optional<std::optional<std::vector<std::string>>>> shown) {
  std::optional<std::optional<std::vector<std::string>>> answer = co_await shown;
  if (!answer) co_return std::nullopt;
  // Unwraps the outer layer alone, so the inner optional is returned as it is, empty or not.
  co_return *answer;
}

}  // namespace

// Builds the lines in a fixed order: the status, a pause, a scheduled cancellation, the time of
// observation, and the note. The result has at least two lines, since the first and the last are
// added in every case.
std::vector<std::string> providerStatusLines(const OrganizationCommerceTexts& strings, const Json& contract) {
  // A state that is missing or not an object becomes an empty object, which leads to the
  // "unverified" line below.
  const Json state = contract["providerState"].isObject() ? contract["providerState"] : Json::object();
  std::vector<std::string> lines;
  if (state.empty()) {
    lines.emplace_back(strings.text("providerUnverified"));
  } else {
    // The key is the prefix joined to the raw status, so "active" looks up "provideractive". A
    // status without a row, or one that is not a string, gets the text for an unknown state, which
    // lets the provider introduce new statuses without breaking the page.
    const std::string key = "provider" + commerceText(state["status"]);
    lines.emplace_back(strings.text(
        state["status"].isString() && OrganizationCommerceTexts::hasKey(key) ? key : "providerunknown"));
  }
  if (state["pauseCollection"] == Json(true)) lines.emplace_back(strings.text("providerpauseCollection"));
  if (state["cancelAtPeriodEnd"] == Json(true)) lines.emplace_back(strings.text("providercancelScheduled"));
  if (contract["providerObservedAt"].isString())
    lines.push_back(std::string(strings.text("providerObserved")) + ": " +
                    commerceDate(strings.languageCode(), contract["providerObservedAt"]));
  lines.emplace_back(strings.text("providerRightsNote"));
  return lines;
}

// Decides in catalogRenewalSection whether a contract still offers its cancel button. The
// comparison is exact: a status other than the two listed counts as still renewing unless the
// cancel flag is true.
bool providerEnded(const Json& contract) {
  const Json& state = contract["providerState"];
  return state["cancelAtPeriodEnd"] == Json(true) || state["providerStatus"] == Json("canceled") ||
         state["providerStatus"] == Json("incomplete_expired");
}

// Searches the list before each insertion instead of using a set, which would lose the order.
// Licensed "b", "a" with excluded "a", "c" gives "b", "a", "c".
std::vector<std::string> renewalModuleList(const Json& catalog) {
  std::vector<std::string> list;
  for (const char* key : {"licensedModuleKeys", "excludedModuleKeys"}) {
    for (const Json& module : catalog[key].elements()) {
      if (module.isString() && std::find(list.begin(), list.end(), module.asString()) == list.end())
        list.emplace_back(module.asString());
    }
  }
  return list;
}

// Lays out the selection button, one row per contract, the add-on periods if there are some, and a
// closing divider.
WidgetPtr catalogRenewalSection(kit::ui::BuildContext& context, const CatalogRenewalSectionOptions& options) {
  const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context);
  const std::string language = b5.languageCode();
  const material::ThemeData& theme = material::Theme::of(context);
  const auto t = [&b5](std::string_view key) { return std::string(b5.text(key)); };
  WidgetList section;
  // Compared with JSON true, so a catalogue that lacks the flag still offers the selection. While
  // busy the button gets an empty callback.
  if (options.catalog["independentAddonBilling"] != Json(true)) {
    section.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            Key("catalog-renewal-selection"), t("renewalSelection"),
            material::ButtonOptions{.onPressed = options.busy ? std::function<void()>() : options.onRenewal}),
        kit::ui::Alignment::centerLeft()));
  }
  // The id goes into the keys of both the row and its cancel button, so contracts need distinct
  // ids to be told apart.
  for (const Json& contract : catalogRows(options.contracts)) {
    const std::string id = commerceText(contract["contractId"]);
    const Json& names = contract["names"];
    // A contract without names is titled with the general text for recurring payments.
    WidgetList lines{
        commerceLine(names.isObject() && !names.empty() ? catalogName(contract, language) : t("recurring"),
                     theme.textTheme.titleSmall),
        commerceLine(t("paidThrough") + ": " + commerceDate(language, contract["paidThrough"]))};
    if (contract["independentAddon"] == Json(true)) lines.push_back(commerceLine(t("independentAddonHelp")));
    for (const Json& key : contract["moduleKeys"].elements()) {
      if (key.isString())
        lines.push_back(commerceLine("• " + moduleName(language, std::string(key.asString()))));
    }
    for (std::string& status : providerStatusLines(b5, contract))
      lines.push_back(commerceLine(std::move(status)));
    // The request flag decides whether a line appears, the confirmation flag which wording it has.
    if (contract["cancelRequested"] == Json(true))
      lines.push_back(
          commerceLine(t(contract["cancelConfirmed"] == Json(true) ? "cancelConfirmed" : "cancelRequested")));
    WidgetList row{make<kit::ui::Expanded>(commerceColumn(std::move(lines), 2))};
    // A request alone leaves the button in place; it goes once the cancellation is confirmed or
    // the provider has ended the renewals.
    if (contract["cancelConfirmed"] != Json(true) && !providerEnded(contract)) {
      std::function<void()> press;
      // The callback copies the handler and the contract, because it runs long after this loop and
      // the options are gone. While busy, or without a handler, it stays empty and a press has
      // nothing to call.
      if (!options.busy && options.onCancel)
        press = [onCancel = options.onCancel, contract] { onCancel(contract); };
      row.push_back(kit::ui::keyed<material::IconButton>(
          Key("catalog-cancel-renewal-" + id), "event_busy",
          material::IconButtonOptions{.onPressed = std::move(press), .tooltip = t("cancelRenewal")}));
    }
    section.push_back(kit::ui::keyed<kit::ui::Row>(
        Key("catalog-contract-" + id), std::move(row),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
  }
  const std::vector<Json> periods = catalogRows(options.addonAccess);
  if (!periods.empty()) {
    section.push_back(commerceLine(t("addonAccessPeriods"), theme.textTheme.titleMedium));
    for (const Json& period : periods) {
      // The first match wins: a period that is both active and held shows as active. One that is
      // neither counts as history.
      const char* state = period["active"] == Json(true)        ? "addonAccessActive"
                          : period["paymentHeld"] == Json(true) ? "addonAccessHeld"
                                                                : "addonAccessHistory";
      section.push_back(
          commerceColumn({commerceLine(catalogName(period, language), theme.textTheme.titleSmall),
                          commerceLine(commerceDate(language, period["startsAt"]) + " — " +
                                       commerceDate(language, period["endsAt"])),
                          commerceLine(t(state))},
                         2));
    }
  }
  section.push_back(make<material::Divider>());
  return kit::ui::keyed<kit::ui::Column>(
      Key("catalog-renewals"), kit::ui::withVerticalGaps(std::move(section), 8),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Needs flatten because the dialog's own result type is already optional and showDialog wraps it
// in a second one.
kit::Future<std::optional<std::vector<std::string>>> showRenewalSelection(kit::ui::BuildContext& context,
                                                                          Json catalog) {
  WidgetPtr dialog = make<RenewalSelectionDialog>(std::move(catalog));
  material::DialogOptions options;
  return flatten(
      material::showDialog<std::optional<std::vector<std::string>>>(context, dialog, std::move(options)));
}

// The button labelled "cancel" keeps the renewals and answers false; the one labelled
// "cancelRenewal" answers true.
kit::Future<std::optional<bool>> confirmRenewalCancel(kit::ui::BuildContext& context) {
  material::Route::Builder builder = [](kit::ui::BuildContext& dialog) -> WidgetPtr {
    const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(dialog);
    // Taken from the dialog's own context, not the caller's, so the pop starts from inside the
    // dialog.
    kit::ui::BuildContext* at = &dialog;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = std::string(b5.text("cancelRenewal")),
        .contentText = std::string(b5.text("renewalHint")),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("cancel-renewal-keep"), std::string(b5.text("cancel")),
                        material::ButtonOptions{
                            .onPressed = [at] { material::Navigator::of(*at, true).pop(false); }}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("cancel-renewal-confirm"), std::string(b5.text("cancelRenewal")),
                        material::ButtonOptions{
                            .onPressed = [at] { material::Navigator::of(*at, true).pop(true); }})},
        .layout = material::DialogLayout{.semanticsIdentifier = "cancel-renewal"}});
  };
  material::DialogOptions options;
  return material::showDialog<bool>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::commerce
