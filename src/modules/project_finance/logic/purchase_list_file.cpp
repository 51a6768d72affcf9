/*
 * Builds the purchase list in memory as one string. Each material becomes a row of six views, and
 * every cell, headings included, passes through the same quoting. Heading order and cell order are
 * fixed separately and must be changed together.
 */
#include "src/modules/project_finance/logic/purchase_list_file.h"

#include "kit/core/errors.h"
#include "kit/text/spreadsheet_formula.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_finance {
namespace {

// The formula test sees the raw text, and the apostrophe goes inside the quotes to become part of
// the cell. For example, a"b is written as "a""b".
void appendCell(std::string& out, std::string_view text) {
  out += '"';
  if (kit::text::looksLikeSpreadsheetFormula(text)) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void appendRow(std::string& out, const std::vector<std::string_view>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ';';
    appendCell(out, cells[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string encodeProjectPurchaseList(const std::vector<std::string>& headings, std::string_view languageCode,
                                      const std::vector<ProjectMaterial>& materials,
                                      const PurchaseUnitLabel& unitLabel) {
  // Must precede the fixed indexing of headings below.
  if (headings.size() != 6) throw kit::ArgumentError("Six export headings required");
  const bool comma = languageCode == "pl" || languageCode == "de";
  std::string out = "\xEF\xBB\xBF";
  out.reserve(64 + materials.size() * 96);
  appendRow(out, {headings[0], headings[1], headings[2], headings[3], headings[4], headings[5]});
  for (const ProjectMaterial& material : materials) {
    // A shortage of 2.5 becomes 2,5 in Polish or German.
    std::string quantity = material.shortage.canonical();
    if (comma)
      for (char& c : quantity)
        if (c == '.') c = ',';
    // Named strings, because the row holds only views and they must outlive the call.
    const std::string unit = unitLabel(material.unitKey);
    const std::string needOn = material.needOn ? projects::projectDateValue(*material.needOn) : std::string();
    appendRow(out, {material.name, material.specification.value_or(""), quantity, unit, needOn,
                    material.notes.value_or("")});
  }
  return out;
}

std::vector<std::string> purchaseListHeadings(std::string_view languageCode) {
  const ProjectMaterialsStrings strings{std::string(languageCode)};
  std::vector<std::string> headings;
  // Same order as the cells written for each material.
  for (const char* key : {"name", "specification", "toPurchaseQuantity", "unit", "needOn", "notes"})
    headings.emplace_back(strings.text(key));
  return headings;
}

}  // namespace talvaris::project_finance
