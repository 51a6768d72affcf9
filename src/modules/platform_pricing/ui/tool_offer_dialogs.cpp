// The access, history, billing model and withdrawal dialogs.
#include "src/modules/platform_pricing/ui/tool_offer_dialogs.h"

#include <memory>

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/tool_offers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;

// Closes the dialog without a value, so whoever opened it can tell a cancel from a saved result.
// The callback runs after build has returned, so it captures the navigator and not the build
// context.
WidgetPtr cancelButton(material::NavigatorState* navigator, const PricingTexts& texts,
                       const std::string& key) {
  return kit::ui::keyed<material::TextButton>(
      Key(key), texts.text("cancel"),
      material::ButtonOptions{.onPressed = [navigator] { navigator->pop(); }});
}

// Lets the user choose a tool's access mode and closes with the chosen mode as a string. It sends
// no command itself; that is left to the code that opened it.
class AccessDialog final : public kit::ui::StatefulWidget {
 public:
  explicit AccessDialog(std::string mode) : mode(std::move(mode)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // Only the starting value; the current choice lives in the state's mode_.
  const std::string mode;
};

class AccessDialogState final : public kit::ui::State<AccessDialog> {
 public:
  // Copied once, when the state is created. From then on mode_ belongs to the user's choice, and a
  // rebuild does not set it back.
  void initState() override { mode_ = widget().mode; }
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    material::NavigatorState* navigator = &material::Navigator::of(context);
    std::vector<material::DropdownMenuItem<std::string>> items;
    // The text key is built from the mode, so "paid" is looked up as toolMode_paid. A mode added
    // to kToolAccessModes needs a text under that pattern.
    for (const char* mode : kToolAccessModes)
      items.push_back({.value = mode, .label = texts.textOrKey(std::string("toolMode_") + mode)});
    WidgetList content{
        kit::ui::keyed<material::DropdownButton<std::string>>(
            Key("tool-access-mode"),
            material::DropdownOptions<std::string>{
                .items = std::move(items),
                .value = mode_,
                .onChanged = [this](const std::string& mode) { setState([&] { mode_ = mode; }); },
                .decoration = material::InputDecoration{.labelText = texts.text("toolPolicyTitle")}}),
        make<kit::ui::Text>(texts.text("toolPolicyExplanation"))};
    // Follows the current choice and not the stored mode: the dropdown changes mode_ inside
    // setState, so the hint comes and goes with each pick.
    if (mode_ == "paid")
      content.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("tool-access-paid-next"), texts.text("paidToolPricingNext")));
    // Save closes with mode_ even if it was never changed. The action reads mode_ through this
    // when it is pressed, so it returns the latest choice and not the one from the time of the
    // build.
    return kit::ui::keyed<material::AlertDialog>(
        Key("tool-access-dialog"),
        material::AlertDialogOptions{
            .title = texts.text("toolPolicyTitle"),
            .content = shared::controls::spacedColumn(std::move(content), 12),
            .actions = {cancelButton(navigator, texts, "tool-access-cancel"),
                        kit::ui::keyed<material::FilledButton>(
                            Key("tool-access-save"), texts.text("save"),
                            material::ButtonOptions{
                                .onPressed = [navigator, this] { navigator->pop(mode_); }})},
            .scrollable = true});
  }

 private:
  std::string mode_;
};

// Defined here because AccessDialogState derives from State<AccessDialog> and can only be complete
// after the dialog class itself.
std::unique_ptr<kit::ui::StateBase> AccessDialog::createState() const {
  return std::make_unique<AccessDialogState>();
}

// Edits the history limits of the default or of one account. It holds the whole administration,
// not one set of limits, because changing the person inside the dialog looks up other limits
// without a new request.
class HistoryDialog final : public kit::ui::StatefulWidget {
 public:
  HistoryDialog(kit::Json administration, std::vector<platform_admin::PlatformPersonalAccount> accounts)
      : administration(std::move(administration)), accounts(std::move(accounts)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::Json administration;
  const std::vector<platform_admin::PlatformPersonalAccount> accounts;
};

class HistoryDialogState final : public kit::ui::State<HistoryDialog> {
 public:
  // person_ is still empty here, so the dialog opens on the default limits. The controllers are
  // already built by their member initializers when this runs.
  void initState() override { refill(); }
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    material::NavigatorState* navigator = &material::Navigator::of(context);
    // The first item stands for the default limits and is not an account. Its value must stay the
    // one that person_.value_or gives when no person is chosen, or the dropdown would have no
    // matching item.
    std::vector<material::DropdownMenuItem<std::string>> items{
        {.value = "", .label = texts.text("toolHistoryDefaults")}};
    for (const auto& account : widget().accounts) {
      items.push_back({.value = account.id.value(),
                       .label = accountLabel(account.firstName, account.lastName, account.email, texts)});
    }
    WidgetList content{
        kit::ui::keyed<material::DropdownButton<std::string>>(
            Key("tool-history-person"),
            material::DropdownOptions<std::string>{
                .items = std::move(items),
                .value = person_.value_or(""),
                .onChanged =
                    [this](const std::string& chosen) {
                      setState([&] {
                        // Turns the default item back into "no person". This has to come before
                        // refill(), which looks up the limits by person_; the other way round the
                        // fields would show the limits of the previous choice. Numbers typed but
                        // not saved are replaced.
                        person_ = chosen.empty() ? std::nullopt : std::optional<std::string>(chosen);
                        refill();
                      });
                    },
                .decoration = material::InputDecoration{.labelText = texts.text("person")}}),
        field("records", records_, texts.text("toolHistoryRecords"), kit::ui::TextInputType::number),
        field("mib", mebibytes_, texts.text("toolHistoryMiB"), kit::ui::TextInputType::decimal),
        make<kit::ui::Text>(texts.text("toolHistoryExplanation"))};
    // Set by save() when the two texts do not give valid limits. The dialog stays open with the
    // typed texts, so they can be corrected in place.
    if (invalid_)
      content.push_back(
          shared::controls::errorLine(context, texts.text("toolHistoryInvalid"), "tool-history-invalid"));
    return kit::ui::keyed<material::AlertDialog>(
        Key("tool-history-dialog"),
        material::AlertDialogOptions{
            .title = texts.text("toolHistoryTitle"),
            .content = shared::controls::spacedColumn(std::move(content), 12),
            .actions = {cancelButton(navigator, texts, "tool-history-cancel"),
                        kit::ui::keyed<material::FilledButton>(
                            Key("tool-history-save"), texts.text("save"),
                            material::ButtonOptions{.onPressed = [navigator, this] { save(*navigator); }})},
            .scrollable = true});
  }

 private:
  // The widget key and the semantics identifier are the same string, built from the short key:
  // "mib" gives tool-history-mib. The tests find the fields by it.
  WidgetPtr field(const std::string& key, const std::shared_ptr<kit::ui::TextEditingController>& controller,
                  const std::string& label, kit::ui::TextInputType type) {
    return kit::ui::keyed<material::TextField>(
        Key("tool-history-" + key), material::TextFieldOptions{.controller = controller,
                                                               .decoration = {.labelText = label},
                                                               .keyboardType = type,
                                                               .semanticsIdentifier = "tool-history-" + key});
  }
  // Loads the limits for person_ into both fields, for instance 50 records and 104857600 bytes as
  // "50" and "100.0". For an account without an override these are the default's numbers with
  // revision 0. limits_ is kept because save() needs its revision, which no field shows.
  void refill() {
    limits_ = historyLimits(widget().administration, person_);
    records_->setText(std::to_string(limits_.maxRecords));
    mebibytes_->setText(mibText(limits_.maxBytes));
  }
  // Reads both texts together and closes only if both are valid. With "50" and "1,5" the result
  // holds 50 records and 1572864 bytes; with 1000001 records there is no result, the error line
  // appears and nothing is returned.
  void save(material::NavigatorState& navigator) {
    const auto input = historyInput(records_->text(), mebibytes_->text());
    if (!input) {
      setState([this] { invalid_ = true; });
      return;
    }
    // The limits come from the fields, but the revision comes from the last refill(), so it
    // belongs to the person now chosen. The default is returned as a null personId.
    // historyChoiceOf reads these four names back, so both places must change together.
    navigator.pop(kit::Json::object({{"personId", person_ ? kit::Json(*person_) : kit::Json()},
                                     {"maxRecords", input->first},
                                     {"maxBytes", input->second},
                                     {"revision", limits_.revision}}));
  }

  // Empty means the default limits, not that a choice is still to be made.
  std::optional<std::string> person_;
  HistoryLimits limits_{};
  bool invalid_ = false;
  // The controllers belong to the state and not to build(), so the typed text survives a rebuild,
  // such as the one that shows the error line.
  std::shared_ptr<kit::ui::TextEditingController> records_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> mebibytes_ =
      std::make_shared<kit::ui::TextEditingController>();
};

std::unique_ptr<kit::ui::StateBase> HistoryDialog::createState() const {
  return std::make_unique<HistoryDialogState>();
}

}  // namespace

// The builder keeps its own copy of the mode and passes a copy to each dialog it makes, so it can
// be called more than once and does not depend on the caller's string.
material::Route::Builder toolAccessDialog(std::string mode) {
  return [mode = std::move(mode)](kit::ui::BuildContext&) -> WidgetPtr { return make<AccessDialog>(mode); };
}

// Both arguments are moved into the builder, and each dialog gets its own copy. The dialog
// therefore works on the data as it was when opened, and the revision it returns matches the
// limits it showed.
material::Route::Builder toolHistoryDialog(kit::Json administration,
                                           std::vector<platform_admin::PlatformPersonalAccount> accounts) {
  return [administration = std::move(administration), accounts = std::move(accounts)](
             kit::ui::BuildContext&) -> WidgetPtr { return make<HistoryDialog>(administration, accounts); };
}

// Turns the JSON that the history dialog's save() closes with back into a typed value. A number
// that cannot be read becomes 0, which is also a valid limit, so this is meant for a saved result
// and not for a cancelled dialog.
HistoryChoice historyChoiceOf(const kit::Json& closed) {
  return {.personId = textAt(closed, "personId"),
          .maxRecords = integerAt(closed, "maxRecords").value_or(0),
          .maxBytes = integerAt(closed, "maxBytes").value_or(0),
          .revision = integerAt(closed, "revision").value_or(0)};
}

// Asks how a tool is to be paid for. A tap on a row closes the dialog at once with that model,
// "credits" for instance, so there is no save button and no state to keep.
material::Route::Builder toolBillingModelDialog() {
  return [](kit::ui::BuildContext& context) -> WidgetPtr {
    const PricingTexts texts = PricingTexts::of(context);
    material::NavigatorState* navigator = &material::Navigator::of(context);
    WidgetList rows;
    for (const char* model : kToolBillingModels) {
      // An own string for each row, captured by value below. The tap comes long after the loop has
      // ended, when a reference to this local would no longer be valid.
      const std::string billing(model);
      rows.push_back(kit::ui::keyed<material::ListTile>(
          Key("tool-price-model-" + billing),
          material::ListTileOptions{.title = texts.text(billingModelTitleKey(billing)),
                                    .onTap = [navigator, billing] { navigator->pop(billing); }}));
    }
    return kit::ui::keyed<material::AlertDialog>(
        Key("tool-price-model-dialog"),
        material::AlertDialogOptions{.title = texts.text("setToolPrice"),
                                     .content = shared::controls::spacedColumn(std::move(rows), 0),
                                     .actions = {cancelButton(navigator, texts, "tool-price-model-cancel")}});
  };
}

// A yes-or-no question that closes with true only from the confirm button. It does not use
// cancelButton because its cancel returns an explicit false, where the other dialogs return no
// value. The withdrawal itself is started by the caller.
material::Route::Builder withdrawOfferDialog() {
  return [](kit::ui::BuildContext& context) -> WidgetPtr {
    const PricingTexts texts = PricingTexts::of(context);
    material::NavigatorState* navigator = &material::Navigator::of(context);
    return kit::ui::keyed<material::AlertDialog>(
        Key("tool-withdraw-dialog"),
        material::AlertDialogOptions{
            .title = texts.text("withdraw"),
            .contentText = texts.text("withdrawHint"),
            .actions = {kit::ui::keyed<material::TextButton>(
                            Key("tool-withdraw-cancel"), texts.text("cancel"),
                            material::ButtonOptions{.onPressed = [navigator] { navigator->pop(false); }}),
                        kit::ui::keyed<material::FilledButton>(
                            Key("tool-withdraw-confirm"), texts.text("withdraw"),
                            material::ButtonOptions{.onPressed = [navigator] { navigator->pop(true); }})}});
  };
}

}  // namespace talvaris::platform_pricing
