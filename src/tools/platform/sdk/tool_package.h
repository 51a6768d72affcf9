// What a tool package brings to the product, the one value its view exports (`<key>::toolPackage()`): its
// key, the maker of its tool over the product's ports, and its text tables. The tools extension lists the
// packages, one line each.
//
//   ToolPackage toolPackage() {
//     return {.key = "sheet_bend",
//             .make = [](const ToolProductPorts& ports) { return makeSheetBendTool({.pdfWriter =
//             ports.pdfWriter}); }, .texts = {{.file = "src/tools/sheet_bend/sheet_bend_texts.inc", .rows =
//             sheetBendTextTable()}}};
//   }
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "src/core/text_table.h"

namespace kit::media {
class PdfWriter;
}

namespace talvaris {

class TalvarisTool;

// What the product hands a tool's maker.
struct ToolProductPorts {
  std::shared_ptr<kit::media::PdfWriter> pdfWriter{};  // the tools' PDF files
};

// One of a tool's text tables, for the product's check of every table.
struct ToolPackageTexts {
  // The rows' file, "src/tools/<key>/<table>_texts.inc".
  std::string file;
  std::span<const TextTableEntry> rows;
};

struct ToolPackage {
  std::string key;
  std::function<std::shared_ptr<const TalvarisTool>(const ToolProductPorts&)> make;
  std::vector<ToolPackageTexts> texts{};
};

}  // namespace talvaris
