// The geometry document's checks and hashes.
#include "src/tools/geometry/geometry_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/text/utf8.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::geometry {

namespace {

using kit::Json;

// Accepts a geometry document only when its JSON, its top level, its nested structures and both
// its hashes hold; otherwise a kit::FormatError carries a code such as geometry.invalid_document.
// GeometryDocument::fromJson runs these stages in that order, because each relies on what the
// earlier ones have proved. The small predicates only answer true or false, and the check lambdas
// of the two validating functions turn a false into that stage's code. The last accepted document
// is kept per thread, so the same JSON node is not checked twice.
[[noreturn]] void fail(const char* code) {
  throw kit::FormatError(code);
}

// Absent members and members holding null read alike.
bool isSet(const Json& object, std::string_view key) {
  const Json* member = object.find(key);
  return member != nullptr && !member->isNull();
}

bool isHash(const Json& value) {
  if (!value.isString()) return false;
  const std::string_view text = value.asString();
  // Only lower-case digits pass, as fromJson later compares the hashes as exact text.
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool isOneOf(const Json& value, std::initializer_list<std::string_view> allowed) {
  if (!value.isString()) return false;
  const std::string_view text = value.asString();
  return std::find(allowed.begin(), allowed.end(), text) != allowed.end();
}

// An integer of the int64 range.
bool isInt(const Json& value) {
  // The kind decides, not the value: a whole number held as a real fails.
  return value.kind() == Json::Kind::integer;
}

bool isIntIn(const Json& value, std::int64_t low, std::int64_t high) {
  return isInt(value) && value.asInt() >= low && value.asInt() <= high;
}

// A text of 1 to 256 UTF-16 code units.
bool isShortText(const Json& value) {
  if (!value.isString()) return false;
  // A character above U+FFFF counts as two units, so 128 of them fill the limit.
  const std::size_t units = kit::text::utf16Length(value.asString());
  return units >= 1 && units <= 256;
}

bool isNumber(const Json& value) {
  // Infinities and NaN fail here, so the range comparisons made after this check work on ordinary
  // numbers.
  return value.isNumber() && std::isfinite(value.asDouble());
}

bool isPoint(const Json& value) {
  return value.isArray() && value.size() == 2 && isNumber(value[0]) && isNumber(value[1]);
}

bool isShortTextList(const Json& value) {
  return value.isArray() && std::all_of(value.elements().begin(), value.elements().end(), isShortText);
}

constexpr std::initializer_list<std::string_view> kUnits = {"mm", "cm", "in", "m", "deg", "rad", "ratio"};
constexpr std::initializer_list<std::string_view> kRoles = {"outer", "hole", "cutout", "construction"};
constexpr std::initializer_list<std::string_view> kReview = {"proposed", "confirmed", "rejected"};

bool isValueObject(const Json& v) {
  if (!v.isObject() || !isShortText(v["id"])) return false;
  // Value and unit may each be absent or null, so a value object can stand for a quantity not yet
  // known.
  if (isSet(v, "value") && !isNumber(v["value"])) return false;
  if (isSet(v, "unit") && !isOneOf(v["unit"], kUnits)) return false;
  if (!isOneOf(v["origin"],
               {"document_annotation", "user_input", "constraint_derivation", "photo_measurement"}))
    return false;
  if (!isOneOf(v["reviewStatus"], kReview)) return false;
  if (!isOneOf(v["valueKind"], {"nominal_declared", "measured", "estimated", "unknown"})) return false;
  if (!isShortTextList(v["parents"]) || !isShortTextList(v["evidence"])) return false;
  // The member has to be there, though it may be null. isSet would not do, since it treats absent
  // and null alike.
  if (!v.contains("uncertainty")) return false;
  const Json& uncertainty = v["uncertainty"];
  if (uncertainty.isNull()) return true;
  return uncertainty.isObject() && isNumber(uncertainty["absolute"]) &&
         uncertainty["absolute"].asDouble() >= 0 && isOneOf(uncertainty["unit"], kUnits);
}

// The caller must have checked the kind already: whatever is not one of the four kinds named below
// is judged as a polyline.
bool isEntityGeometry(std::string_view kind, const Json& g) {
  if (!g.isObject()) return false;
  const auto positive = [](const Json& value) { return isNumber(value) && value.asDouble() > 0; };
  if (kind == "line") return isPoint(g["start"]) && isPoint(g["end"]);
  if (kind == "circle") return isPoint(g["center"]) && positive(g["radius"]);
  if (kind == "arc") {
    // The flag has to be present and true; an arc marked false is refused, not turned round.
    return isPoint(g["center"]) && positive(g["radius"]) && isNumber(g["startAngle"]) &&
           isNumber(g["endAngle"]) && g["ccw"] == Json(true);
  }
  if (kind == "ellipse") {
    // The ratio lies above 0 and up to 1: 1 passes, 0 and 1.2 fail.
    return isPoint(g["center"]) && isPoint(g["major"]) && positive(g["ratio"]) &&
           g["ratio"].asDouble() <= 1 && isNumber(g["startParam"]) && isNumber(g["endParam"]);
  }
  // polyline
  const Json& vertices = g["vertices"];
  return vertices.isArray() && vertices.size() >= 3 && vertices.size() <= 10000 &&
         std::all_of(vertices.elements().begin(), vertices.elements().end(), isPoint) &&
         g["closed"] == Json(true);
}

using IdSet = std::unordered_set<std::string_view>;

// `features` holds the ids of the whole document, so a feature may name a base that stands later
// in the list.
bool isFeature(const Json& f, const IdSet& features) {
  if (!isOneOf(f["kind"], {"line", "rectangle", "circle", "ellipse", "arc", "polygon", "hole", "slot",
                           "cutout", "chamfer", "fillet"}))
    return false;
  if (!isOneOf(f["role"], kRoles)) return false;
  const Json& parameters = f["parameters"];
  if (!parameters.isObject()) return false;
  // Parameter names are free; only their values are checked.
  for (const auto& member : parameters.members()) {
    if (!isValueObject(member.value)) return false;
  }
  const Json& options = f["options"];
  if (!options.isObject()) return false;
  if (isSet(options, "corner") && !isIntIn(options["corner"], 0, 3)) return false;
  if (isSet(options, "vertexCount") && !isIntIn(options["vertexCount"], 3, 200)) return false;
  if (isSet(options, "edge") && !isOneOf(options["edge"], {"bottom", "right", "top", "left"})) return false;
  if (isSet(options, "slotLengthKind") && !isOneOf(options["slotLengthKind"], {"overall", "centers"}))
    return false;
  if (isSet(f, "baseFeatureId")) {
    const Json& base = f["baseFeatureId"];
    // validateStructures relies on this when it follows the base ids through its map.
    if (!base.isString() || !features.contains(base.asString())) return false;
  }
  return true;
}

bool namesFeature(const Json& value, const IdSet& features) {
  return value.isString() && features.contains(value.asString());
}

bool isQuestion(const Json& q, const Json& document) {
  if (!isShortText(q["featureId"]) || !isShortText(q["parameter"]) || !isShortText(q["code"])) return false;
  if (!isOneOf(q["kind"], {"value", "choice", "association", "conflict"})) return false;
  if (!isShortTextList(q["choices"]) || !isShortTextList(q["relatedIds"])) return false;
  // A question without a version needs only the members above. With version 1 it is also tied to
  // this document and its revision: at revision 4, an expectedRevision of 3 fails.
  if (!isSet(q, "questionVersion")) return true;
  if (!isIntIn(q["questionVersion"], 1, 1)) return false;
  return q["documentId"] == document["documentId"] && isInt(q["expectedRevision"]) &&
         q["expectedRevision"].asInt() == document["revision"].asInt() && isShortTextList(q["entityRefs"]) &&
         (!isSet(q, "answerUnit") || isOneOf(q["answerUnit"], {"mm", "deg"}));
}

bool isConstraint(const Json& c) {
  return isOneOf(c["kind"], {"equal", "distance", "horizontal", "vertical", "perpendicular", "parallel",
                             "concentric", "symmetric", "sum", "position"}) &&
         isShortTextList(c["targets"]) && isOneOf(c["strength"], {"hard", "soft", "hypothesis"}) &&
         isOneOf(c["reviewStatus"], kReview) && (!isSet(c, "value") || isValueObject(c["value"]));
}

bool isSource(const Json& s) {
  if (!isShortText(s["id"]) || !isHash(s["sha256"]) || !isShortText(s["mimeType"])) return false;
  // Pages count from 1, so page 0 fails.
  if (!isInt(s["page"]) || s["page"].asInt() < 1) return false;
  const Json& transform = s["transform"];
  return transform.isArray() && transform.size() == 9 &&
         std::all_of(transform.elements().begin(), transform.elements().end(), isNumber);
}

// Runs after checkTopLevel, which has proved that each list is an array of objects and that
// feature ids are unique, non-empty texts. The loops and asString calls here depend on that.
void validateStructures(const Json& document) {
  const auto check = [](bool holds) {
    if (!holds) fail("geometry.invalid_document_schema");
  };
  const Json& producer = document["producer"];
  check(isShortText(producer["toolKey"]) && isShortText(producer["productVersion"]) &&
        isShortText(producer["engineVersion"]));
  const Json& system = document["coordinateSystem"];
  check(isPoint(system["origin"]) && isPoint(system["xAxis"]) && isPoint(system["yAxis"]));

  // The set and the map hold views and pointers into `document`, valid only while it lives
  // unchanged.
  IdSet featureIds;
  std::unordered_map<std::string_view, const Json*> byId;
  for (const Json& feature : document["features"].elements()) {
    featureIds.insert(feature["id"].asString());
    byId.emplace(feature["id"].asString(), &feature);
  }
  // All features pass before any chain is followed, so each base id met below is a text that names
  // a known feature.
  for (const Json& feature : document["features"].elements()) check(isFeature(feature, featureIds));
  for (const Json& feature : document["features"].elements()) {
    // Follows the bases from each feature to the end of its chain and refuses a cycle: with A
    // based on B and B on A, the walk from A meets A again and fails. A feature based on itself
    // fails at the first step.
    IdSet visited{feature["id"].asString()};
    const Json* current = &feature;
    while (isSet(*current, "baseFeatureId")) {
      const std::string_view base = (*current)["baseFeatureId"].asString();
      check(!visited.contains(base));
      visited.insert(base);
      current = byId.at(base);
    }
  }
  for (const Json& entity : document["entities"].elements()) {
    // The order of the tests counts: the kind is known to be one of the five before
    // isEntityGeometry reads it.
    check(namesFeature(entity["featureId"], featureIds) && isOneOf(entity["role"], kRoles) &&
          isOneOf(entity["kind"], {"line", "circle", "arc", "ellipse", "polyline"}) &&
          isEntityGeometry(entity["kind"].asString(), entity["geometry"]));
  }
  for (const Json& question : document["questions"].elements()) check(isQuestion(question, document));
  for (const Json& dimension : document["dimensions"].elements()) {
    check(namesFeature(dimension["featureId"], featureIds) && isShortText(dimension["parameter"]) &&
          isValueObject(dimension["value"]));
  }
  for (const Json& derivation : document["derivations"].elements()) check(isValueObject(derivation["value"]));
  for (const Json& constraint : document["constraints"].elements()) check(isConstraint(constraint));
  for (const Json& source : document["sources"].elements()) check(isSource(source));
  // Null means no thickness is given; checkTopLevel has already required the member to be present.
  check(document["thickness"].isNull() || isValueObject(document["thickness"]));
}

// One list of the document: its member name, the most entries it may hold, and whether each entry
// needs an id unique within that list.
struct ListRule {
  std::string_view name;
  std::size_t limit;
  bool ids;
};
constexpr std::array<ListRule, 9> kLists = {{{"features", 200, true},
                                             {"entities", 200, true},
                                             {"dimensions", 1000, true},
                                             {"constraints", 1000, true},
                                             {"questions", 1000, true},
                                             {"derivations", 1000, false},
                                             {"sources", 20, false},
                                             {"answers", 10000, false},
                                             {"history", 10000, false}}};

void checkTopLevel(const Json& d) {
  const auto check = [](bool holds) {
    if (!holds) fail("geometry.invalid_document");
  };
  check(d.isObject());
  check(d["schemaId"].isString() && d["schemaId"].asString() == kGeometrySchemaId);
  check(isIntIn(d["schemaVersion"], 1, 1));
  check(d["documentId"].isString() && !d["documentId"].asString().empty());
  check(isInt(d["revision"]) && d["revision"].asInt() >= 0);
  // Units may be left out here, but a document with status complete must state mm, as checked at
  // the end.
  check(!isSet(d, "units") || d["units"] == Json("mm"));
  check(isOneOf(d["status"], {"complete", "underconstrained", "conflicting", "unsupported", "timed_out"}));
  check(isOneOf(d["accuracyClass"], {"nominal", "measurement_estimate", "mixed", "unknown"}));
  check(d["productionSuitability"] == Json("not_evaluated"));
  // Only the form is checked here; fromJson compares the values once the structure has passed.
  check(isHash(d["documentHash"]) && isHash(d["geometryHash"]));

  for (const ListRule& rule : kLists) {
    const Json& list = d[rule.name];
    // The limit itself is allowed: 200 features pass, 201 fail.
    check(list.isArray() && list.size() <= rule.limit &&
          std::all_of(list.elements().begin(), list.elements().end(),
                      [](const Json& e) { return e.isObject(); }));
    if (!rule.ids) continue;
    // A new set for each list, so a feature and an entity may share an id.
    IdSet seen;
    for (const Json& entry : list.elements()) {
      const Json& id = entry["id"];
      // A missing, empty or non-text id gets the same code as a repeated one.
      if (!id.isString() || id.asString().empty() || !seen.insert(id.asString()).second)
        fail("geometry.duplicate_id");
    }
  }

  check(d["producer"].isObject() && d["coordinateSystem"].isObject());
  // These three must be present but may be null.
  check(d.contains("calibration") && d.contains("material") && d.contains("thickness"));
  const std::int64_t revision = d["revision"].asInt();
  // Revision 0 has no parent, and each later one names the revision just before it: revision 5
  // needs parentRevision 4.
  if (revision == 0) {
    check(!isSet(d, "parentRevision"));
  } else {
    check(isInt(d["parentRevision"]) && d["parentRevision"].asInt() == revision - 1);
  }
  // A document may call itself complete only with at least one entity, no open question and units
  // in mm.
  if (d["status"].asString() == "complete" &&
      (d["entities"].empty() || !d["questions"].empty() || d["units"] != Json("mm"))) {
    fail("geometry.false_complete");
  }
}

// UTF-16 code-unit order of two UTF-8 texts (which differs from byte order where a character above U+FFFF
// meets one from U+E000 to U+FFFF).
bool utf16Less(std::string_view a, std::string_view b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  // Here b is used up, so the texts are equal or b is the start of a. Equal texts must give false,
  // as std::sort needs a strict order.
  if (ib == b.end()) return false;
  if (ia == a.end()) return true;
  // The first differing byte may lie inside a character. Stepping back over continuation bytes
  // reaches its start, the same place in both texts since all bytes before the difference agree.
  std::size_t at = static_cast<std::size_t>(ia - a.begin());
  while (at > 0 && (static_cast<unsigned char>(a[at]) & 0xC0) == 0x80) --at;
  // The first unit of the character at `at`: a lead byte of four bytes starts a surrogate pair (above any
  // character of three bytes below U+E000, below those from U+E000).
  const auto firstUnit = [at](std::string_view text) -> std::uint32_t {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return lead;
    // Reads the bytes after the lead without a length test, so both texts must be valid UTF-8.
    if (lead >= 0xF0) {
      const std::uint32_t cp = ((lead & 0x07u) << 18) |
                               ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 12) |
                               ((static_cast<unsigned char>(text[at + 2]) & 0x3Fu) << 6) |
                               (static_cast<unsigned char>(text[at + 3]) & 0x3Fu);
      // The high surrogate: U+1F600 less 0x10000 is 0xF600, shifted by 10 bits 0x3D, giving
      // 0xD83D. It sorts before U+FF5E, though its first byte F0 is greater than EF.
      return 0xD800u + ((cp - 0x10000u) >> 10);
    }
    if (lead >= 0xE0) {
      return ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
    }
    return ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu);
  };
  const std::uint32_t ua = firstUnit(a);
  const std::uint32_t ub = firstUnit(b);
  // Equal units mean two characters with the same high surrogate, such as U+1F600 and U+1F601,
  // which the differing byte then orders.
  if (ua != ub) return ua < ub;
  // Same first unit: both in one range, where byte order is code-unit order.
  return static_cast<unsigned char>(*ia) < static_cast<unsigned char>(*ib);
}

}  // namespace

Json freezeGeometryJson(const Json& value, int depth) {
  // Tested before going deeper, so the recursion stays bounded. A value exactly at
  // kGeometryMaxDepth still passes.
  if (depth > kGeometryMaxDepth) fail("geometry.nesting_limit");
  switch (value.kind()) {
    case Json::Kind::real:
      if (!std::isfinite(value.asDouble())) fail("geometry.invalid_json");
      break;
    case Json::Kind::string:
      if (!kit::text::isValidUtf8(value.asString())) fail("geometry.invalid_json");
      break;
    case Json::Kind::array:
      // The result is dropped: the inner calls serve only to throw, and the value is returned as
      // it came.
      for (const Json& element : value.elements()) freezeGeometryJson(element, depth + 1);
      break;
    case Json::Kind::object:
      for (const auto& member : value.members()) {
        if (!kit::text::isValidUtf8(member.key)) fail("geometry.invalid_json");
        freezeGeometryJson(member.value, depth + 1);
      }
      break;
    default:
      break;
  }
  return value;
}

std::string geometryDocumentHash(const Json& document) {
  // A hash cannot cover itself, so its member is left out. The geometryHash stays in, so whoever
  // fills in a document must set that one first.
  return toolInputHash(kit::JsonObjectBuilder(document).remove("documentHash").build());
}

// Covers only the kind, role and geometry of the entities and the units. Ids, features and the
// order of the entities do not change it, so two documents with the same shapes get the same hash.
std::string geometryContentHash(const Json& document) {
  std::vector<std::string> entities;
  entities.reserve(document["entities"].size());
  for (const Json& entity : document["entities"].elements()) {
    entities.push_back(canonicalize(Json::object(
        {{"kind", entity["kind"]}, {"role", entity["role"]}, {"geometry", entity["geometry"]}})));
  }
  // Sorting the canonical texts is what makes the hash independent of the list order.
  std::sort(entities.begin(), entities.end(), utf16Less);
  // The canonical text of {"entities": [...], "units": ...}, members in their canonical order.
  kit::Sha256 hash;
  // Feeding the text in pieces gives the same digest as hashing it whole; the commas and brackets
  // must match the canonical form exactly, with no spaces.
  hash.update(R"({"entities":[)");
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (i > 0) hash.update(",");
    hash.update(entities[i]);
  }
  hash.update(R"(],"units":)");
  hash.update(canonicalize(document["units"]));
  hash.update("}");
  return hash.finishHex();
}

namespace {

// The last document this thread accepted. Json is immutable and the reference held keeps its node from
// being reused, so a value holding the same node was accepted already: every check answers alike. The
// review, its run's output check and the adoption read one reply's document this way.
Json& lastAccepted() {
  // One per thread, so no lock is needed. It keeps that document alive until the thread accepts
  // another.
  thread_local Json accepted;
  return accepted;
}

bool sameNode(const Json& a, const Json& b) {
  // Compares the address of the member storage, not the content: an equal document parsed anew is
  // checked in full. Empty objects are left out, as their address tells nothing about identity.
  return a.isObject() && b.isObject() && !a.empty() && a.members().data() == b.members().data();
}

}  // namespace

GeometryDocument GeometryDocument::fromJson(const Json& json) {
  if (sameNode(json, lastAccepted())) return GeometryDocument(lastAccepted());
  Json document = freezeGeometryJson(json);
  checkTopLevel(document);
  validateStructures(document);
  try {
    // A mismatch keeps its own code; the handler below translates only the canonicalizer's
    // exception.
    if (geometryDocumentHash(document) != document["documentHash"].asString()) fail("geometry.hash_mismatch");
    if (geometryContentHash(document) != document["geometryHash"].asString()) fail("geometry.hash_mismatch");
  } catch (const JsonCanonicalizationException&) {
    fail("geometry.invalid_json");
  }
  // Stored only after every check has passed, so a refused document never replaces the last
  // accepted one. It is copied here before the next line moves it away.
  lastAccepted() = document;
  return GeometryDocument(std::move(document));
}

bool GeometryDocument::canExportPrecise() const {
  // For a status of complete, checkTopLevel has already demanded the other three conditions; a
  // document with any other status is refused by the first.
  return status() == "complete" && questions().empty() && !entities().empty() &&
         document_["units"] == Json("mm");
}

}  // namespace talvaris::geometry
