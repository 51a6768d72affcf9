#include "src/modules/project_finance/logic/purchase_list_file.h"

#include "kit/core/errors.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_finance {
namespace {

// White space, U+0000..U+0020 and U+FEFF before "=", "+", "-" or "@"; or a leading tab or CR.
bool looksLikeFormula(std::string_view text) {
  if (!text.empty() && (text.front() == '\t' || text.front() == '\r')) return true;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20) {
      ++i;
    } else if (text.substr(i, 3) == "\xEF\xBB\xBF") {  // U+FEFF
      i += 3;
    } else if (text.substr(i, 2) == "\xC2\xA0" || text.substr(i, 2) == "\xC2\x85") {  // U+00A0, U+0085
      i += 2;
    } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9" ||
               text.substr(i, 3) == "\xE3\x80\x80" || text.substr(i, 3) == "\xE1\x9A\x80" ||
               (text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size() &&
                static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
                static_cast<unsigned char>(text[i + 2]) <= 0x8A) ||
               text.substr(i, 3) == "\xE2\x80\xAF" || text.substr(i, 3) == "\xE2\x81\x9F") {
      i += 3;  // the other Unicode spaces
    } else {
      break;
    }
  }
  return i < text.size() && (text[i] == '=' || text[i] == '+' || text[i] == '-' || text[i] == '@');
}

void appendCell(std::string& out, std::string_view text) {
  out += '"';
  if (looksLikeFormula(text)) out += '\'';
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
  if (headings.size() != 6) throw kit::ArgumentError("Six export headings required");
  const bool comma = languageCode == "pl" || languageCode == "de";
  std::string out = "\xEF\xBB\xBF";
  out.reserve(64 + materials.size() * 96);
  appendRow(out, {headings[0], headings[1], headings[2], headings[3], headings[4], headings[5]});
  for (const ProjectMaterial& material : materials) {
    std::string quantity = material.shortage.canonical();
    if (comma)
      for (char& c : quantity)
        if (c == '.') c = ',';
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
  for (const char* key : {"name", "specification", "toPurchaseQuantity", "unit", "needOn", "notes"})
    headings.emplace_back(strings.text(key));
  return headings;
}

}  // namespace talvaris::project_finance
