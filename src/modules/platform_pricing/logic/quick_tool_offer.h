// The quick tool offer editor's draft: a new version of a simple tool offer family (a price per run, a
// credit cost per run, a recurring pack of runs) or of a credit pack, or the first version of a new one.
// It reads the family's newest definition, says whether its shape is one this editor keeps
// (`compatible`), whether the pricing service is ready and the product approved for sale, and builds the
// payload of `tool.sku_version` from the editor's inputs ("units", "periodCount", "creditCost").
//
//   QuickToolOfferDraft draft = QuickToolOfferDraft::open({.administration = data, .toolNames = names,
//                                                          .capabilityKey = "sheet.generate",
//                                                          .billingModel = "one_time"});
//   draft.price->amount = "19"; draft.price->rate = "23";
//   kit::Json payload = draft.payload(fields);   // or a PriceFieldError of the field concerned
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/price_entry.h"

namespace talvaris::platform_pricing {

class PricingTexts;

struct QuickOfferInputs {
  std::optional<kit::Json> family{};  // none: a new family
  kit::Json administration = kit::Json::object();
  std::map<std::string, std::string> toolNames{};  // "pl", "en", "de"
  std::optional<std::string> capabilityKey{};
  std::string billingModel;
  bool creditPack = false;
  // A request id (dashes removed it makes the new family's code); randomRequestId by default.
  std::function<std::string()> requestId{};
};

class QuickToolOfferDraft {
 public:
  // A value of the wrong JSON type in the family is a kit::FormatError.
  static QuickToolOfferDraft open(QuickOfferInputs inputs);

  const QuickOfferInputs& inputs() const { return inputs_; }
  const kit::Json& definition() const { return definition_; }
  const std::vector<kit::Json>& existingPrices() const { return existingPrices_; }

  bool recurring() const { return inputs_.billingModel == "recurring"; }
  bool money() const { return inputs_.billingModel != "credits"; }
  bool quantity() const;
  std::optional<std::string> capability() const;
  bool backendReady() const;
  bool saleAllowed() const;
  bool creditDetailsRequired() const { return modes.empty(); }
  bool compatible() const;
  // Stored prices exist but none in PLN (the PLN entry starts empty).
  bool plnMissing() const;
  // The title's text key.
  std::string titleKey() const;
  // The family's name, or the tool's for a new tool offer; none otherwise.
  std::optional<std::string> name(const PricingTexts& texts) const;
  // priceCycleMonthly, priceCycleYearly or priceCycleCustom.
  std::string frequency() const;
  // A billing cycle chosen: a fixed one sets the unit and the count "1" (in `fields`).
  void chooseFrequency(const std::string& cycle, EditorFields& fields);

  // The initial texts of the inputs (empty when none).
  std::string initialUnits() const;
  std::string initialPeriodCount() const;
  std::string initialCreditCost() const;

  // {fields, price, modes, publish, periodUnit, unitExpiry, customCycle}.
  kit::Json draftState(const EditorFields& fields) const;
  // The save's checks before the payload: a key for the body's error line, none to go on.
  std::optional<std::string> saveRefusal() const;
  // {family_id_input, code_input, publish_input false, review_publish, definition_input}; a PriceFieldError
  // (units, periodCount, unitExpiry, creditCost, the price) or a kit::StateError without an environment.
  kit::Json payload(const EditorFields& fields);

  std::shared_ptr<PriceEntry> price;  // the PLN entry
  std::set<std::string> modes;
  bool reviewPublish = false;
  bool unitsInvalid = false;
  std::string periodUnit = "month";
  std::optional<std::string> unitExpiry;
  bool customCycle = false;

 private:
  std::int64_t positiveInteger(const std::string& text, bool quantity);
  std::string code();

  QuickOfferInputs inputs_;
  kit::Json version_ = kit::Json::object();
  kit::Json definition_ = kit::Json::object();
  std::vector<kit::Json> existingPrices_;
  std::optional<std::string> generatedCode_;
};

}  // namespace talvaris::platform_pricing
