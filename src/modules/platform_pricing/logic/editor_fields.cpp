// The pricing editors' named inputs and the frame's rules over them.
#include "src/modules/platform_pricing/logic/editor_fields.h"

#include "kit/text/trim.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"

namespace talvaris::platform_pricing {

// Keeps the current and the first text of each named input and derives from the two what a user
// has changed. An input is entered in both maps when it is created, and later edits touch the
// current text alone. The frame takes a snapshot of the draft state as its baseline and compares
// later snapshots with it to decide whether closing needs a question.
const std::string& EditorFields::field(const std::string& key, std::optional<std::string> initial) {
  auto found = texts_.find(key);
  if (found != texts_.end()) return found->second;
  initial_[key] = initial.value_or("");
  return texts_.emplace(key, initial.value_or("")).first->second;
}

std::string EditorFields::text(std::string_view key) const {
  auto found = texts_.find(key);
  return found == texts_.end() ? std::string() : std::string(kit::text::trim(found->second));
}

void EditorFields::set(const std::string& key, std::string text) {
  // Creates a missing input first, so its recorded initial text is empty and the new text counts
  // as a change unless it is empty too.
  field(key);
  texts_[key] = std::move(text);
}

std::vector<std::string> EditorFields::keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, text] : texts_) keys.push_back(key);
  return keys;
}

kit::Json EditorFields::draftState() const {
  kit::JsonObjectBuilder changed;
  for (const auto& [key, text] : texts_) {
    auto initial = initial_.find(key);
    // Compares untrimmed texts, so "1 " differs from "1" although text() returns "1" for both.
    if (initial == initial_.end() || initial->second != text) changed.set(key, text);
  }
  return changed.build();
}

std::string draftSnapshot(const kit::Json& draftState) {
  return canonicalize(draftState);
}

bool closesWithoutQuestion(const std::optional<std::string>& baseline, const kit::Json& draftState) {
  return baseline && *baseline == draftSnapshot(draftState);
}

std::string refusalText(std::exception_ptr error, const PricingTexts& texts) {
  try {
    // Rethrowing lets the handlers choose by exception type. A null pointer skips them and ends at
    // the general text.
    if (error) std::rethrow_exception(error);
  } catch (const commerce::PriceFieldError& refusal) {
    if (refusal.key() == "required" && texts.contains(refusal.field())) {
      return texts.text(refusal.field()) + ": " + texts.text("required");
    }
    return texts.textOrKey(refusal.key());
  } catch (...) {
  }
  return texts.text("required");
}

}  // namespace talvaris::platform_pricing
