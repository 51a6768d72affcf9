// The rules and payload of the part fields form (name, quantity, material, thickness, notes): the first
// text of each field, the field that breaks its rule, and the part command's payload built from valid
// input. Thickness is typed with "," or "." and sent as a JSON number; texts are trimmed and blank
// optional ones sent as null.
//
//   PartFieldsInput input{.name = " Wspornik ", .quantity = "4", .thickness = "2,5"};
//   if (partFieldError("thickness", input.thickness)) ...
//   kit::Json payload = partFieldsPayload(input, std::nullopt);   // {"name": "Wspornik", ... 2.5 ...}
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "src/modules/project_parts/model/project_part.h"

namespace talvaris::project_parts {

inline constexpr std::array<std::string_view, 5> kPartFields = {"name", "quantity", "material", "thickness",
                                                                "notes"};
inline constexpr std::size_t kPartMaterialLimit = 120;
inline constexpr std::size_t kPartNotesLimit = 8000;

struct PartFieldsInput {
  std::string name{};
  std::string quantity{};
  std::string material{};
  std::string thickness{};
  std::string notes{};
  std::string& field(std::string_view key);
  const std::string& field(std::string_view key) const;
};

// The field's first text: the existing part's value, else the initial value, else "1" for the quantity
// and "" for the others; a thickness in the language's decimal form ("2,5" in Polish and German).
std::string partFieldText(std::string_view key, const std::optional<ProjectPart>& existing,
                          const std::optional<kit::Json>& initialValues, std::string_view language);

// Whether the text breaks the field's rule: a name blank or over 160 UTF-16 units, a quantity that is not
// a whole number 1 ..= 1,000,000, a material over 120 or notes over 8000 units, a thickness that is not
// empty or a number 0.01 ..= 100,000.
bool partFieldError(std::string_view key, std::string_view text);
bool partFieldsValid(const PartFieldsInput& input);

// The payload of valid input: outputReference first when given, then name, quantity, material,
// thickness and notes. kit::FormatError for input that is not valid.
kit::Json partFieldsPayload(const PartFieldsInput& input, const std::optional<kit::Json>& outputReference);

// A thickness as the screen shows it: "2.5", or "2,5" in Polish and German.
std::string thicknessText(double millimetres, std::string_view language);

}  // namespace talvaris::project_parts
