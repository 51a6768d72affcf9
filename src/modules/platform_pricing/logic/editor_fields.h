// EditorFields: the named text inputs of a pricing editor with the text each was created with, and the
// editor frame's rules over them: what changed (the frame's draft state), the baseline taken after the
// first frame, and the text a refused save shows in the error line.
//
//   EditorFields fields;
//   fields.field("periodCount", "1");
//   fields.set("periodCount", "1 ");   // a change: {"periodCount": "1 "}
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::platform_pricing {

class PricingTexts;

class EditorFields {
 public:
  // The input's text; created with `initial` (recorded as its initial text) when it does not exist yet. A
  // later initial value changes nothing.
  const std::string& field(const std::string& key, std::optional<std::string> initial = std::nullopt);
  bool has(std::string_view key) const { return texts_.find(std::string(key)) != texts_.end(); }
  // The trimmed text, "" for an input that does not exist.
  std::string text(std::string_view key) const;
  // Sets the text of an input, creating it (with an empty initial text) when missing.
  void set(const std::string& key, std::string text);
  // The keys of every input, in key order.
  std::vector<std::string> keys() const;
  // Every input whose untrimmed text differs from its initial text, key to text.
  kit::Json draftState() const;

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, std::string, std::less<>> initial_;
};

// The canonical JSON text of a draft state (equal drafts, equal texts).
std::string draftSnapshot(const kit::Json& draftState);

// Cancel closes without asking only when the baseline exists (the first frame was drawn) and equals the
// draft's snapshot now.
bool closesWithoutQuestion(const std::optional<std::string>& baseline, const kit::Json& draftState);

// The error line of a refused save: a PriceFieldError "required" of a field that is a text key shows the
// field's text, ": " and `required`; another PriceFieldError its key's text; anything else `required`.
std::string refusalText(std::exception_ptr error, const PricingTexts& texts);

}  // namespace talvaris::platform_pricing
