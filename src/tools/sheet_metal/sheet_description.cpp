// The description reader: normalisation, clauses, then one fixed pattern per question.
#include "src/tools/sheet_metal/sheet_description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "kit/text/case_mapping.h"
#include "kit/text/regex.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {
namespace {

using kit::text::Regex;
using Matches = std::vector<std::vector<std::string>>;

#define SHEET_NUMBER "(-?[0-9]+(?:[.,][0-9]+)?)"

// Compiled once; ICU's patterns may be shared by matchers on any thread.
struct DescriptionGrammar {
  Regex unsupported{R"(gieci|giet|bend|bieg|nesting|cam\b|stoz|cone|kegel|spline)"};
  Regex otherUnits{R"(\b(cm|inch|inches|zoll)\b)"};
  Regex millimetres{R"(\bmm\b)"};
  Regex feature{R"(otwor|\bhole\b|\bholes\b|bohrung|\bloch\b|locher|wycieci|cutout|ausschnitt)"};
  Regex rectangle{R"(prostokat|rectang|rechteck)"};
  Regex circle{R"(\bkolo\b|\bcircle\b|circular|\bkreis\b)"};
  Regex slot{R"(fasolk|\bslot\b|langloch)"};
  Regex size{SHEET_NUMBER R"(\s*x\s*)" SHEET_NUMBER};
  Regex diameter{R"((?:dia(?:meter)?|srednica|durchmesser)\s*[:=]?\s*)" SHEET_NUMBER};
  Regex alternative{SHEET_NUMBER R"(\s*(?:mm\s*)?(?:lub|albo|or|oder)\s*)" SHEET_NUMBER};
  Regex thicknessWord{R"(grubosc|thickness|dicke)"};
  Regex quantityWord{R"(ilosc|quantity|qty|anzahl|stuck)"};
  Regex thickness{R"((?:grubosc|thickness|dicke)\s*[:=]?\s*)" SHEET_NUMBER};
  Regex quantity{R"((?:ilosc|quantity|qty|anzahl|stuck)\s*[:=]?\s*)" SHEET_NUMBER};
  // polish-input: the material keyword as a user types it, matched on the text before normalisation
  Regex material{R"((?:material|materiał|werkstoff)\s*[:=]\s*([^;\n]+))", Regex::Case::insensitive};
  Regex holeCount{R"(([0-9]+)\s*(?:otwor|holes|locher|bohrung))"};
  Regex x{R"(\bx\s*[:=]\s*)" SHEET_NUMBER};
  Regex y{R"(\by\s*[:=]\s*)" SHEET_NUMBER};
  Regex rotation{R"((?:rotation|obrot|drehung)\s*[:=]?\s*([0-9]+))"};
  Regex holeWord{R"(otwor|\bhole\b|\bholes\b|bohrung|\bloch\b|locher)"};
};

#undef SHEET_NUMBER

const DescriptionGrammar& grammar() {
  static const DescriptionGrammar compiled;
  return compiled;
}

// Lower case, the 13 letters without their marks, "×" as "x", "ø" as "dia ".
std::string normalised(std::string_view text) {
  // polish-input: the letters a description folds to plain ones before its keywords are matched
  static const std::pair<std::string_view, std::string_view> kLetters[] = {
      {"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"},  {"ó", "o"}, {"ś", "s"},   {"ź", "z"},
      {"ż", "z"}, {"ä", "a"}, {"ö", "o"}, {"ü", "u"}, {"ß", "ss"}, {"×", "x"}, {"ø", "dia "}};
  const std::string lower = kit::text::toLower(text);
  std::string out;
  out.reserve(lower.size());
  for (std::size_t at = 0; at < lower.size();) {
    if (static_cast<unsigned char>(lower[at]) < 0x80) {
      out.push_back(lower[at++]);
      continue;
    }
    const std::string_view rest = std::string_view(lower).substr(at);
    const auto* hit = std::find_if(std::begin(kLetters), std::end(kLetters),
                                   [&](const auto& letter) { return rest.starts_with(letter.first); });
    if (hit != std::end(kLetters)) {
      out += hit->second;
      at += hit->first.size();
    } else {
      out.push_back(lower[at++]);
    }
  }
  return out;
}

// The number rule: "," read as "."; an integer without a fraction (a double when it does not fit).
kit::Json number(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (text.find('.') == std::string::npos) {
    std::int64_t whole = 0;
    const auto [stop, error] = std::from_chars(begin, end, whole);
    if (error == std::errc() && stop == end) return whole;
  }
  double real = 0;
  std::from_chars(begin, end, real);
  return real;
}

class Reader {
 public:
  explicit Reader(const DescriptionGrammar& g) : g_(g) {}

  void issue(std::string code) {
    if (std::find(issues_.begin(), issues_.end(), code) == issues_.end()) issues_.push_back(std::move(code));
  }
  bool raised(std::string_view code) const {
    return std::find(issues_.begin(), issues_.end(), code) != issues_.end();
  }

  // The one shape kind the text names, or none (two or more are an issue).
  std::optional<std::string> shape(std::string_view text) {
    std::vector<std::string> kinds;
    if (g_.rectangle.search(text)) kinds.emplace_back("rectangle");
    if (g_.circle.search(text)) kinds.emplace_back("circle");
    if (g_.slot.search(text)) kinds.emplace_back("slot");
    if (kinds.size() > 1) issue("description.ambiguous_shape");
    if (kinds.size() == 1) return kinds.front();
    return std::nullopt;
  }

  std::vector<std::string> take() { return std::move(issues_); }

 private:
  const DescriptionGrammar& g_;
  std::vector<std::string> issues_;
};

std::vector<std::string> clausesOf(std::string_view text) {
  std::vector<std::string> clauses;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ';' && text[at] != '\n' && text[at] != '\r') continue;
    const std::string_view clause = text.substr(start, at - start);
    if (!kit::text::isBlank(clause)) clauses.emplace_back(clause);
    start = at + 1;
  }
  return clauses;
}

bool outOfRange(const kit::Json& value) {
  const double v = value.asDouble();
  return !(v >= 0.01 && v <= 100000);
}

// The digits of a count or an angle: leading zeros dropped.
std::string_view significant(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

kit::Json rotationValue(std::string_view digits) {
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Too long for an integer: the proposal carries "description.rotation" and is never applied.
  if (error != std::errc() || stop != digits.data() + digits.size()) return 0;
  return value;
}

}  // namespace

SheetDescriptionProposal parseSheetDescription(std::string_view typed) {
  const DescriptionGrammar& g = grammar();
  const std::string text = normalised(typed);
  Reader reader(g);
  SheetDescriptionProposal proposal;

  // The limit holds for the text as typed: normalisation lengthens "ß" and "ø".
  if (kit::text::utf16Length(typed) > kSheetDescriptionLimit || kit::text::isBlank(typed))
    reader.issue("description.empty");
  if (g.unsupported.search(text)) reader.issue("description.unsupported");
  if (g.otherUnits.search(text) || !g.millimetres.search(text)) reader.issue("description.units");

  const std::vector<std::string> clauses = clausesOf(text);
  std::vector<std::string> features;
  std::string outerText;
  for (const std::string& clause : clauses) {
    if (g.feature.search(clause)) {
      features.push_back(clause);
    } else {
      if (!outerText.empty()) outerText += ';';
      outerText += clause;
    }
  }

  const std::optional<std::string> kind = reader.shape(outerText);
  const Matches sizes = g.size.findAll(outerText);
  const Matches diameters = g.diameter.findAll(outerText);
  if (!kind) reader.issue("description.shape");
  if (sizes.size() > 1 || diameters.size() > 1) reader.issue("description.ambiguous_dimensions");
  if (kind == "circle" && diameters.size() == 1) {
    const kit::Json d = number(diameters[0][1]);
    proposal.outer = kit::Json{{"kind", "circle"}, {"width", d}, {"height", d}};
  } else if ((kind == "rectangle" || kind == "slot") && sizes.size() == 1) {
    proposal.outer =
        kit::Json{{"kind", *kind}, {"width", number(sizes[0][1])}, {"height", number(sizes[0][2])}};
  } else {
    reader.issue("description.dimensions");
  }

  for (const std::string& clause : clauses) {
    if (!g.alternative.search(clause)) continue;
    if (g.thicknessWord.search(clause)) {
      reader.issue("description.ambiguous_thickness");
    } else if (g.quantityWord.search(clause)) {
      reader.issue("description.ambiguous_quantity");
    } else {
      reader.issue("description.ambiguous_dimensions");
    }
  }

  const Matches thicknesses = g.thickness.findAll(text);
  if (thicknesses.size() > 1) reader.issue("description.ambiguous_thickness");
  if (thicknesses.size() == 1 && !reader.raised("description.ambiguous_thickness")) {
    proposal.thickness = number(thicknesses[0][1]);
  } else {
    proposal.warnings.emplace_back("description.thickness_missing");
  }

  const Matches quantities = g.quantity.findAll(text);
  if (quantities.size() > 1) reader.issue("description.ambiguous_quantity");
  if (quantities.size() == 1 && !reader.raised("description.ambiguous_quantity")) {
    const kit::Json value = number(quantities[0][1]);
    const double v = value.asDouble();
    if (v < 1 || v > 1000000 || v != std::floor(v)) {
      reader.issue("description.quantity");
    } else {
      proposal.quantity = static_cast<std::int64_t>(v);
    }
  }

  if (const auto material = g.material.first(typed)) {
    proposal.material = std::string(kit::text::trim((*material)[1]));
  }

  for (const std::string& clause : features) {
    if (const auto count = g.holeCount.first(clause); count && significant((*count)[1]) != "1") {
      reader.issue("description.hole_positions");
      continue;
    }
    const Matches xs = g.x.findAll(clause);
    const Matches ys = g.y.findAll(clause);
    const Matches holeDiameters = g.diameter.findAll(clause);
    const Matches holeSizes = g.size.findAll(clause);
    std::optional<std::string> holeKind = reader.shape(clause);
    if (!holeKind && holeDiameters.size() == 1) holeKind = "circle";
    const bool placed = xs.size() == 1 && ys.size() == 1;
    if (!placed) reader.issue("description.hole_positions");
    const bool sized =
        holeKind && (*holeKind == "circle" ? holeDiameters.size() == 1 : holeSizes.size() == 1);
    if (!sized) {
      reader.issue("description.hole_dimensions");
      continue;
    }
    if (!placed) continue;
    const bool round = *holeKind == "circle";
    const kit::Json width = number(round ? holeDiameters[0][1] : holeSizes[0][1]);
    const kit::Json height = number(round ? holeDiameters[0][1] : holeSizes[0][2]);
    const Matches rotations = g.rotation.findAll(clause);
    if (rotations.size() > 1 ||
        (rotations.size() == 1 && rotations[0][1] != "0" && rotations[0][1] != "90")) {
      reader.issue("description.rotation");
    }
    proposal.cuts.push_back(
        kit::Json{{"id", "cut_description_" + std::to_string(proposal.cuts.size() + 1)},
                  {"kind", *holeKind},
                  {"x", number(xs[0][1])},
                  {"y", number(ys[0][1])},
                  {"width", width},
                  {"height", height},
                  {"rotation", rotations.empty() ? kit::Json(0) : rotationValue(rotations[0][1])}});
  }
  if (proposal.cuts.empty() && g.holeWord.search(text)) reader.issue("description.hole_positions");

  if (proposal.outer.isObject()) {
    const kit::Json& width = proposal.outer["width"];
    const kit::Json& height = proposal.outer["height"];
    if (outOfRange(width) || outOfRange(height)) {
      reader.issue("description.dimensions");
    } else if (proposal.outer["kind"] == kit::Json("slot") && width.asDouble() <= height.asDouble()) {
      reader.issue("description.dimensions");
    }
  }
  if (proposal.thickness.isNumber() && outOfRange(proposal.thickness)) reader.issue("description.thickness");
  if (proposal.cuts.size() > 40) reader.issue("description.feature_limit");
  proposal.issues = reader.take();
  return proposal;
}

kit::Json withSheetDescription(const kit::Json& data, const SheetDescriptionProposal& proposal) {
  const kit::Json& version = data["schemaVersion"];
  const std::int64_t before = version.isInteger() ? version.asInt() : 1;
  kit::JsonArrayBuilder cuts;
  for (const kit::Json& cut : proposal.cuts) cuts.push(copySheet(cut));
  const kit::Json& formats = data["exportFormats"];
  kit::JsonObjectBuilder next(data);
  next.set("schemaVersion", 2)
      .set("outer", copySheet(proposal.outer))
      .set("cuts", std::move(cuts).build())
      .set("importedProfile", nullptr)
      .set("exportFormats", formats.isArray() ? formats : kit::Json::array({"dxf_2d"}))
      .set("thickness", proposal.thickness)
      .set("material", proposal.material ? kit::Json(*proposal.material) : kit::Json());
  if (proposal.quantity) next.set("quantity", *proposal.quantity);
  kit::Json out = std::move(next).build();
  if (before == 3) {
    out = kit::JsonObjectBuilder(upgradeSheet(out)).set("patterns", kit::Json::array()).build();
  } else if (before == 4) {
    out = kit::JsonObjectBuilder(upgradeSheetLive(out))
              .set("patterns", kit::Json::array())
              .set("placements", kit::Json::array())
              .build();
  }
  return out;
}

}  // namespace talvaris::sheet_metal
