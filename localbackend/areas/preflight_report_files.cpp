// The stand-in's preflight report files: one PDF page (texts, measurements, issues, the outlines drawn)
// and the same as CSV.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "kit/text/spreadsheet_formula.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/pdf_font.h"
#include "localbackend/areas/preflight_compare.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Both writers walk this array, so its order is the order of the metric rows in the PDF and in the
// CSV. The first text is the key looked up in the report's metrics, the second the printed label.
constexpr std::pair<const char*, const char*> kMetricLabels[] = {
    {"dxf_unit", "Jednostka DXF"},
    {"step_unit", "Jednostka STEP"},
    {"dxf_holes", "Otwory DXF"},
    {"step_holes", "Otwory STEP"},
    {"thickness_mm", "Grubość STEP [mm]"},
    {"tolerance_mm", "Tolerancja [mm]"},
    {"outline_distance_mm", "Odchyłka obrysu [mm]"},
    {"dxf_only_mm2", "Pole tylko w DXF [mm2]"},
    {"step_only_mm2", "Pole tylko w STEP [mm2]"},
    {"applied_x_mm", "Przesunięcie STEP X [mm]"},
    {"applied_y_mm", "Przesunięcie STEP Y [mm]"}};

// A null becomes a dash and a string loses its JSON quotes; a number, truth value, array or object
// is written as compact JSON.
std::string valueText(const Json& value) {
  if (value.isNull()) return "-";
  if (value.isString()) return std::string(value.asString());
  return kit::json::compact(value);
}

std::string number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  return text;
}

// Quoted when it must be; a cell a spreadsheet would read as a formula starts with an apostrophe.
std::string csvField(const std::string& text) {
  const bool formula = kit::text::looksLikeSpreadsheetFormula(text);
  if (!formula && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // An inner quote is doubled, so say "hi" is stored as "say ""hi""". A formula is quoted even
  // when it holds no comma, quote or line break.
  std::string quoted = formula ? "\"'" : "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The preview's layers drawn into the box (left, bottom, width, height) in PDF points, y up.
std::string outlines(const Json& preview, double left, double bottom, double width, double height) {
  // The bounds start inverted, so the first point replaces all four. They span every layer
  // together, which gives all layers one scale and keeps them aligned with each other.
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (const Json& layer : preview["layers"].elements()) {
    for (const Json& polygon : layer["polygons"].elements()) {
      for (const Json& ring : polygon.elements()) {
        for (const Json& p : ring.elements()) {
          x0 = std::min(x0, p[0].asDouble()), x1 = std::max(x1, p[0].asDouble());
          y0 = std::min(y0, p[1].asDouble()), y1 = std::max(y1, p[1].asDouble());
        }
      }
    }
  }
  // Without points the bounds are still inverted and nothing is drawn. The same test stops a
  // drawing of zero width or height, which would divide by zero in the scale below.
  if (!(x1 > x0) || !(y1 > y0)) return "";
  // The smaller ratio fits both directions without distortion. A 200 by 100 drawing in a 483 by
  // 240 box gets min(2.415, 2.4) = 2.4, so it is 480 wide and the spare 3 points are split, 1.5 on
  // each side.
  const double s = std::min(width / (x1 - x0), height / (y1 - y0));
  const double ox = left + (width - s * (x1 - x0)) / 2, oy = bottom + (height - s * (y1 - y0)) / 2;
  std::string out;
  for (const Json& layer : preview["layers"].elements()) {
    const std::string id(layer["id"].asString());
    const char* colour = id == "dxf"        ? "0.09 0.365 0.655"
                         : id == "step"     ? "0.404 0.263 0.647"
                         : id == "dxf_only" ? "0.737 0.227 0.098"
                                            : "0.075 0.443 0.361";
    // The difference layers are filled areas, the other layers are stroked lines. This choice must
    // agree in the colour operator (rg fills, RG strokes) and in the painting operator that ends
    // each polygon.
    const bool area = id == "dxf_only" || id == "step_only";
    out += std::string(colour) + (area ? " rg " : " RG ") + (id == "dxf" ? "1.5" : "0.8") + " w\n";
    for (const Json& polygon : layer["polygons"].elements()) {
      for (const Json& ring : polygon.elements()) {
        bool first = true;
        for (const Json& p : ring.elements()) {
          out += number(ox + (p[0].asDouble() - x0) * s) + " " + number(oy + (p[1].asDouble() - y0) * s) +
                 (first ? " m\n" : " l\n");
          first = false;
        }
        out += "h\n";
      }
      // The rings of a polygon form one path, painted once here. The even-odd rule of f* leaves an
      // inner ring unpainted as a hole; painting ring by ring would cover it.
      out += area ? "f*\n" : "S\n";
    }
  }
  return out;
}

}  // namespace

std::string preflightReportPdf(const Json& report) {
  std::vector<std::string> lines = {"Raport kontroli DXF-STEP",
                                    "",
                                    "Status: " + valueText(report["status"]),
                                    valueText(report["summary"]),
                                    "DXF: " + valueText(report["sources"]["dxf"]["name"]) +
                                        "   STEP: " + valueText(report["sources"]["step"]["name"]),
                                    ""};
  for (const auto& [key, label] : kMetricLabels)
    lines.push_back(std::string(label) + ": " + valueText(report["metrics"][key]));
  lines.emplace_back("");
  for (const Json& issue : report["issues"].elements()) {
    lines.push_back("[" + valueText(issue["severity"]) + "] " + valueText(issue["code"]) + ": " +
                    valueText(issue["detail"]));
  }
  // The text starts at y 790 and T* steps down 15 points. The heading, metrics and blank lines
  // take 18 lines, so the first issue stands at 790 - 18 * 15 = 520, while the outline box reaches
  // from 60 up to 300.
  std::string content = "BT /F1 11 Tf 56 790 Td 15 TL";
  for (const std::string& line : lines) content += " " + pdfText(line, 110) + " Tj T*";
  content += " ET\n";
  // The drawing is appended after ET because path operators do not belong inside a text object.
  if (report["preview"].isObject()) content += outlines(report["preview"], 56, 60, 483, 240);
  return onePagePdf(content);
}

std::string preflightReportCsv(const Json& report) {
  std::string csv = "section,key,value,detail\r\n";
  // Appends one record to csv, passing all four cells through csvField, so callers hand over raw
  // text. Records end in CRLF, as the header does.
  const auto row = [&](const std::string& section, const std::string& key, const std::string& value,
                       const std::string& detail) {
    csv += csvField(section) + "," + csvField(key) + "," + csvField(value) + "," + csvField(detail) + "\r\n";
  };
  row("report", "status", valueText(report["status"]), valueText(report["summary"]));
  row("report", "profile_version", valueText(report["profile_version"]), "");
  for (const char* kind : {"dxf", "step"}) {
    const Json& source = report["sources"][kind];
    row("source", kind, valueText(source["name"]), valueText(source["sha256"]));
  }
  // Here the key identifies the metric and its label moves to the detail column, whereas the PDF
  // prints the label alone.
  for (const auto& [key, label] : kMetricLabels) row("metric", key, valueText(report["metrics"][key]), label);
  for (const Json& issue : report["issues"].elements())
    row("issue", valueText(issue["code"]), valueText(issue["severity"]), valueText(issue["detail"]));
  return csv;
}

}  // namespace talvaris::localbackend
