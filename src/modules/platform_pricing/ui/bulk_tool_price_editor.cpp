// The bulk tool price editor.
#include "src/modules/platform_pricing/ui/bulk_tool_price_editor.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/platform_pricing/logic/bulk_tool_prices.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/price_input_fields.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;

// One family's card; it keeps its credit cost input, so typing rebuilds the card alone.
class BulkRowCard final : public kit::ui::StatefulWidget {
 public:
  // The card holds a plain pointer into the dialog's draft rows. The rows must stay in place while
  // cards exist: adding to or replacing that vector would leave the pointers dangling.
  BulkRowCard(BulkPriceRow* row, bool publish, std::function<void(bool)> onSelected)
      : row(row), publish(publish), onSelected(std::move(onSelected)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  BulkPriceRow* const row;
  const bool publish;
  const std::function<void(bool)> onSelected;
};

class BulkRowCardState final : public kit::ui::State<BulkRowCard> {
 public:
  void initState() override {
    // The controller is made once from the stored credits, so rebuilding the card neither resets
    // the typed text nor follows a later change of row->credits made elsewhere.
    credits_ = std::make_shared<kit::ui::TextEditingController>(widget().row->credits);
  }
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    BulkPriceRow& row = *widget().row;
    const std::string id = textAt(row.family, "id").value_or("");
    // The tick box reports to the dialog instead of changing the row here. An empty optional
    // compares unequal to true and therefore counts as unticked.
    WidgetList column{kit::ui::keyed<material::CheckboxListTile>(
        Key("bulk-price-" + id), offerLabel(row.definition, texts),
        material::CheckboxOptions{.value = row.selected,
                                  .onChanged = [onSelected = widget().onSelected](
                                                   std::optional<bool> on) { onSelected(on == true); }},
        texts.textOrKey(textAt(row.definition, "billingModel").value_or("")))};
    // This is a message only: nothing in the card unticks the row or stops the save. It needs both
    // the dialog's publish tick and a ticked row.
    if (widget().publish && row.selected && !row.publicationAllowed())
      column.push_back(shared::controls::errorLine(context, texts.text("noSale"), "bulk-no-sale-" + id));
    // An unticked row hides its input but keeps its values, so ticking it again brings back what
    // was typed.
    if (row.selected) {
      if (row.credit()) {
        // Typing writes straight to the draft row without setState, because the controller already
        // shows the new text and no other part of the card depends on it.
        column.push_back(kit::ui::keyed<material::TextField>(
            Key("bulk-credits-" + id),
            material::TextFieldOptions{
                .controller = credits_,
                .decoration = {.labelText = texts.text("quickToolCreditCost")},
                .keyboardType = kit::ui::TextInputType::number,
                .onChanged = [this](const std::string& typed) { widget().row->credits = typed; },
                .semanticsIdentifier = "bulk-credits-" + id}));
      } else {
        // A row that is not priced in credits must have a price here, since it is dereferenced for
        // the key. The fields edit that same price object.
        column.push_back(kit::ui::keyed<PriceInputFields>(priceInputKey(*row.price),
                                                          PriceInputFieldsOptions{.price = row.price}));
      }
    }
    return kit::ui::keyed<material::Card>(Key("bulk-row-" + id),
                                          shared::controls::spacedColumn(std::move(column), 4),
                                          material::CardOptions{.padding = kit::ui::EdgeInsets::all(8)});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> credits_;
};

std::unique_ptr<kit::ui::StateBase> BulkRowCard::createState() const {
  return std::make_unique<BulkRowCardState>();
}

class BulkToolPriceEditorState final : public PricingEditorState<BulkToolPriceEditor> {
 public:
  void initState() override {
    PricingEditorState::initState();
    // The draft is opened once, from the families given to the dialog. Later builds read only the
    // draft, so edits survive every rebuild.
    draft_ = BulkToolPriceDraft::open(widget().families);
  }

 protected:
  kit::Json draftState() override { return draft_.draftState(); }
  SaveCallback persist() override { return widget().onPersist; }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    WidgetList body{make<kit::ui::Text>(texts.text("bulkToolPricesHelp"))};
    if (draft_.rows.empty()) body.push_back(make<kit::ui::Text>(texts.text("bulkToolPricesEmpty")));
    // The loop takes references because each card receives the address of its row; a copy would
    // lose the edits at the end of the iteration.
    for (BulkPriceRow& row : draft_.rows) {
      // The tick goes through the dialog's setState, so the whole list is built again. The
      // callback captures the row's address by value, as the loop variable is gone when it runs.
      body.push_back(make<BulkRowCard>(
          &row, draft_.publish, [this, row = &row](bool on) { setState([&] { row->selected = on; }); }));
    }
    // Changing this box rebuilds all cards with the new publish value, which makes the no-sale
    // messages appear or vanish at once.
    body.push_back(kit::ui::keyed<material::CheckboxListTile>(
        Key("bulk-publish"), texts.text("bulkPublish"),
        material::CheckboxOptions{
            .value = draft_.publish,
            .onChanged = [this](std::optional<bool> on) { setState([&] { draft_.publish = on == true; }); }},
        texts.text("bulkPublishHelp")));
    // The payload is built inside the callback given to finish, so it reflects the draft at the
    // moment of saving and not at the last build. With no rows the flag passed to shell is false.
    return shell(
        texts.text("bulkToolPrices"), std::move(body),
        [this] { kit::spawn(finish([this] { return draft_.payload(); })); }, !draft_.rows.empty(),
        texts.text(draft_.publish ? "bulkSavePublish" : "save"));
  }

 private:
  BulkToolPriceDraft draft_{};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> BulkToolPriceEditor::createState() const {
  return std::make_unique<BulkToolPriceEditorState>();
}

}  // namespace talvaris::platform_pricing
