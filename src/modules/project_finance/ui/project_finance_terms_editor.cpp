// The finance terms editor.
#include "src/modules/project_finance/ui/project_finance_terms_editor.h"

#include <any>
#include <cctype>

#include "kit/async/helpers.h"
#include "kit/intl/money_format.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/projects/ui/project_mutation_dialog.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::project_finance {
namespace {

using namespace kit::ui::widget_names;

// Lets a person change a project's agreed amount, cost budget, currency and basis inside the
// shared mutation dialog. The entry coroutine at the end fills one TermsForm from the current
// terms, and the dialog's build, validate and prepare callbacks all hold that same form, so what
// is typed is what gets checked and sent. Preparing turns the texts into a JSON payload and
// returns a closure that sends it. Field validators, the submit check and the payload share one
// rule: currency and basis matter only while at least one amount is filled in.
std::string upperTrimmed(const std::string& text) {
  return kit::text::asciiUpper(kit::text::trim(text));
}

// One filled field is enough, and text of only spaces counts as empty. A typed "0" is still an
// amount, so it needs a currency and a basis.
bool hasAmounts(const std::string& price, const std::string& budget) {
  return !kit::text::trim(price).empty() || !kit::text::trim(budget).empty();
}

// Held through shared_ptr by the dialog callbacks and the validators, so the texts do not depend
// on a single build of the widget.
struct TermsForm {
  std::shared_ptr<material::FormController> form = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> price = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> budget = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> currency =
      std::make_shared<kit::ui::TextEditingController>();
  // Empty means nothing has been chosen yet. With an amount present, that stops the save.
  std::optional<AmountBasis> basis;
};

// Parameters are taken by value because the coroutine frame must own them across the suspension.
// The revision sent is that of the terms the editor was opened with. The result is wrapped in
// std::any for the generic dialog, and showProjectFinanceTermsEditor must cast it back to exactly
// ProjectFinanceTerms.
kit::Future<std::any> sendTerms(std::shared_ptr<ProjectFinanceStore> store, ProjectFinanceTerms terms,
                                kit::Json payload, std::string requestId) {
  kit::Future<ProjectFinanceTerms> saving = store->setTerms(
      terms.revision, terms.organizationId, std::move(payload), terms.projectId, std::move(requestId));
  ProjectFinanceTerms saved = co_await saving;
  co_return std::any(std::move(saved));
}

struct TermsFieldsProps {
  std::shared_ptr<TermsForm> form;
  bool enabled = false;
  std::function<void()> changed;
};

class TermsFields final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit TermsFields(TermsFieldsProps props) : props(std::move(props)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const TermsFieldsProps props;
};

class TermsFieldsState final : public kit::ui::ConsumerState<TermsFields> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const TermsFieldsProps& p = widget().props;
    // A copy of the shared_ptr, because the validators below capture it and run after this build
    // has returned.
    const std::shared_ptr<TermsForm> form = p.form;
    const ProjectFinanceStrings s = ProjectFinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string invalid = t("invalid");
    const auto changed = p.changed;
    // The key serves as both the label's text key and the identifier suffix: "agreed" gives
    // "finance-agreed".
    const auto amountField = [&](const char* key,
                                 std::shared_ptr<kit::ui::TextEditingController> controller) {
      return make<material::TextFormField>(material::TextFormFieldOptions{
          .field = {.controller = controller,
                    .decoration = {.labelText = t(key)},
                    .keyboardType = kit::ui::TextInputType::number,
                    .enabled = p.enabled,
                    .onChanged = [changed](const std::string&) { changed(); },
                    .semanticsIdentifier = std::string("finance-") + key},
          .validator = [form, invalid](const std::string& value) -> std::optional<std::string> {
            // The parse is run only for its errors. The currency is read when the validator runs,
            // not when the field is built, so an amount is judged against the code typed at that
            // moment. An empty amount parses to null and passes.
            try {
              (void)parseProjectAmount(value, upperTrimmed(form->currency->text()));
            } catch (const kit::Error&) {
              return invalid;
            }
            return std::nullopt;
          }});
    };
    std::vector<material::DropdownMenuItem<AmountBasis>> bases;
    // The unspecified basis is not offered: the payload uses it only for cleared terms.
    for (AmountBasis basis : {AmountBasis::net, AmountBasis::gross, AmountBasis::notApplicable})
      bases.push_back({basis, std::string(s.basis(basis))});
    kit::ui::WidgetList fields{
        make<kit::ui::Text>(t("formHint")),
        make<material::TextFormField>(material::TextFormFieldOptions{
            .field = {.controller = form->currency,
                      .decoration = {.labelText = t("currency")},
                      .enabled = p.enabled,
                      .maxLength = 3,
                      .onChanged = [changed](const std::string&) { changed(); },
                      .semanticsIdentifier = "finance-currency"},
            .validator = [form, invalid](const std::string& value) -> std::optional<std::string> {
              // With both amounts empty any currency text passes, since the payload then sends
              // null for it. Lower case is accepted: " pln " is checked as "PLN".
              if (hasAmounts(form->price->text(), form->budget->text()) &&
                  !kit::isCurrencyCodeText(upperTrimmed(value)))
                return invalid;
              return std::nullopt;
            }}),
        amountField("agreed", form->price), amountField("budget", form->budget),
        make<material::DropdownButton<AmountBasis>>(material::DropdownOptions<AmountBasis>{
            .items = std::move(bases),
            .value = form->basis,
            .onChanged = p.enabled
                             ? std::function<void(const AmountBasis&)>([this](const AmountBasis& basis) {
                                 // The choice goes into the shared form, where validate and
                                 // prepare read it. The dialog is told afterwards, so it sees the
                                 // new value.
                                 setState([&] { widget().props.form->basis = basis; });
                                 widget().props.changed();
                               })
                             : std::function<void(const AmountBasis&)>(),
            .decoration = material::InputDecoration{.labelText = t("basis")},
            .semanticsIdentifier = "finance-basis"})};
    const bool basisMissing =
        showBasisError_ && hasAmounts(form->price->text(), form->budget->text()) && !form->basis;
    if (basisMissing)
      fields.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("finance-basis-invalid"), invalid));
    return make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                material::FormOptions{.controller = form->form});
  }
  bool showBasisError_ = false;
};

std::unique_ptr<kit::ui::StateBase> TermsFields::createState() const {
  return std::make_unique<TermsFieldsState>();
}

}  // namespace

kit::Json projectFinanceTermsPayload(const std::string& price, const std::string& budget,
                                     const std::string& currency, std::optional<AmountBasis> basis) {
  const std::string code = upperTrimmed(currency);
  const bool amounts = hasAmounts(price, budget);
  // Both amounts are parsed before the basis is checked, so a bad amount or currency is the error
  // reported when the basis is missing too.
  const std::optional<std::int64_t> agreed = parseProjectAmount(price, code);
  const std::optional<std::int64_t> limit = parseProjectAmount(budget, code);
  // This also guards the dereference of basis further down, which happens only when amounts is
  // true.
  if (amounts && (!basis || *basis == AmountBasis::unspecified))
    throw kit::FormatError("Invalid finance basis");
  kit::JsonObjectBuilder payload;
  // Both amount keys are set in each payload. A price with an empty budget sends the price and a
  // null costBudgetMinor, with the currency and basis applying to the price.
  payload.set("agreedAmountMinor", agreed ? kit::Json(*agreed) : kit::Json(nullptr));
  payload.set("costBudgetMinor", limit ? kit::Json(*limit) : kit::Json(nullptr));
  payload.set("currency", amounts ? kit::Json(code) : kit::Json(nullptr));
  // A basis still selected in the form is ignored once both amounts are empty.
  payload.set("amountBasis", std::string(amountBasisWire(amounts ? *basis : AmountBasis::unspecified)));
  return payload.build();
}

kit::Future<std::optional<ProjectFinanceTerms>> showProjectFinanceTermsEditor(kit::ui::BuildContext& context,
                                                                              ProjectScope scope,
                                                                              ProjectFinanceTerms terms) {
  auto form = std::make_shared<TermsForm>();
  // A missing amount leaves its field empty, which the payload turns back into null.
  if (terms.agreedAmount) form->price->setText(kit::intl::formatAmount(*terms.agreedAmount, ""));
  if (terms.costBudget) form->budget->setText(kit::intl::formatAmount(*terms.costBudget, ""));
  form->currency->setText(terms.currency.value_or("PLN"));
  // Unspecified stays an empty choice, so a person who adds an amount has to pick a basis.
  if (terms.amountBasis != AmountBasis::unspecified) form->basis = terms.amountBasis;
  // Taken from the context before the coroutine suspends. It is a plain pointer that prepare uses
  // later, so the container must outlive the dialog.
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  const ProjectFinanceStrings s = ProjectFinanceStrings::of(context);
  projects::ProjectMutationDialogOptions dialog{
      .scope = scope,
      .title = std::string(s.text("edit")),
      .canWrite =
          [scope, terms](kit::ui::WidgetRef& ref) {
            // The scope must still match the organization of the terms being edited. The manage
            // right is looked up only when it does.
            return scopeRecordHolds(scope, terms.organizationId) &&
                   ref.watch(projectFinanceCanManageProvider(scope));
          },
      .builder = [form](bool enabled, std::function<void()> changed) -> WidgetPtr {
        return make<TermsFields>(
            TermsFieldsProps{.form = form, .enabled = enabled, .changed = std::move(changed)});
      },
      .validate =
          [form] {
            // A form with no registered fields has checked nothing, so it does not count as valid.
            const bool fieldsValid = form->form->fieldCount() > 0 && form->form->validate();
            // The basis dropdown has no validator of its own, so its rule is checked here. A price
            // of "100" without a basis is refused, while two empty amounts pass without one.
            return fieldsValid && (!hasAmounts(form->price->text(), form->budget->text()) || form->basis);
          },
      .prepare = [form, container, terms](const std::string& requestId) -> projects::ProjectMutationWrite {
        // The payload is fixed here and copied into the returned closure. Calling that closure
        // again sends the same values, revision and request id, whatever the fields hold by then.
        kit::Json payload = projectFinanceTermsPayload(form->price->text(), form->budget->text(),
                                                       form->currency->text(), form->basis);
        std::shared_ptr<ProjectFinanceStore> store = container->read(projectFinanceStoreProvider);
        return [store, terms, payload, requestId]() { return sendTerms(store, terms, payload, requestId); };
      },
      .keyPrefix = "finance-terms"};
  kit::Future<std::optional<std::any>> showing =
      projects::showProjectMutationDialog(context, std::move(dialog));
  std::optional<std::any> result = co_await showing;
  // No result means the dialog ended without a save.
  if (!result) co_return std::nullopt;
  // The pointer form of any_cast yields null for another type instead of throwing, so an
  // unexpected result also ends as nullopt.
  if (const ProjectFinanceTerms* saved = std::any_cast<ProjectFinanceTerms>(&*result)) co_return *saved;
  co_return std::nullopt;
}

}  // namespace talvaris::project_finance
