// The sheet specification's reader, the upgrade to later schema versions and the imported outline's move.
#include "src/tools/platform/launch/sheet_specification.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/crypto/uuid.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_construction.h"

namespace talvaris::sheet_metal {
namespace {

// Turns a sheet part's JSON into a checked, immutable object, and builds new documents from old
// ones by upgrading them or moving their imported outline. Control meets in fromJson: the blank
// part, the version 4 form and the moved outline are each built as plain JSON and then read by it,
// so a specification holds only a document that passed. The checks run in a fixed order and the
// first broken rule ends the read, so their order decides which issue code a document with two
// faults gets. The upgrade functions check nothing, so their result still has to go through
// fromJson.
void require(bool holds, std::string_view code = kSheetInvalid) {
  if (!holds) sheetFail(code);
}

// The type test comes first because asInt is meant for integers alone; both bounds are inclusive,
// and a revision written as 3.0 is refused.
bool isIntegerIn(const kit::Json& value, std::int64_t low, std::int64_t high) {
  return sheetIsInteger(value) && value.asInt() >= low && value.asInt() <= high;
}

// The upper bound is tested on the magnitude, so a value below -high fails whatever low is. With
// -100000 and 100000 this is the plain inclusive range.
bool isNumberIn(const kit::Json& value, double low, double high) {
  if (!value.isNumber()) return false;
  const double number = value.asDouble();
  return std::isfinite(number) && std::fabs(number) <= high && number >= low;
}

// A to F are the only upper-case letters a UUID can hold, so refusing them leaves each part id a
// single spelling.
bool isLowerVersionedUuid(std::string_view text) {
  return kit::isVersionedUuid(text) &&
         std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'F'; });
}

bool isSimpleCutId(std::string_view text) {
  constexpr std::string_view prefix = "cut_";
  // The prefix has 4 characters and 1 to 76 must follow, so an id is 5 to 80 long and "cut_" alone
  // fails.
  if (!text.starts_with(prefix) || text.size() <= prefix.size() || text.size() > prefix.size() + 76)
    return false;
  return std::all_of(text.begin() + prefix.size(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A value without a JSON form (a non-finite number) has no copy: it fails before any check.
bool hasJsonForm(const kit::Json& value) {
  // Recurses through arrays and objects, so one NaN or infinity at any depth refuses the whole
  // document, even under a key that no later check reads.
  switch (value.kind()) {
    case kit::Json::Kind::real:
      return std::isfinite(value.asDouble());
    case kit::Json::Kind::array:
      return std::all_of(value.elements().begin(), value.elements().end(), hasJsonForm);
    case kit::Json::Kind::object:
      return std::all_of(value.members().begin(), value.members().end(),
                         [](const kit::JsonMember& member) { return hasJsonForm(member.value); });
    default:
      return true;
  }
}

void checkMaterial(const kit::Json& material) {
  if (material.isNull()) return;
  require(material.isString());
  const std::string_view text = material.asString();
  require(!kit::text::isBlank(text) && kit::text::utf16Length(text) <= 120);
  // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be negative
  // there, count as below 32 and be refused as control characters.
  require(std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }));
}

// The outline's kind, width and height; a circle is as wide as high, a slot wider than high.
void checkSimpleShape(const kit::Json& shape) {
  const kit::Json& kind = shape["kind"];
  require(kind.isString());
  const std::string_view name = kind.asString();
  require(name == "rectangle" || name == "circle" || name == "slot");
  require(isNumberIn(shape["width"], 0.01, 100000));
  require(isNumberIn(shape["height"], 0.01, 100000));
  const double width = shape["width"].asDouble();
  const double height = shape["height"].asDouble();
  // Kind and range were checked above with the general code, so the dimension code means that each
  // side is fine alone but the pair is not: a circle of 20 by 21, or a slot of 30 by 30.
  if (name == "circle" && width != height) sheetFail(kSheetDimensions);
  if (name == "slot" && !(width > height)) sheetFail(kSheetDimensions);
}

void checkSimpleShapes(const kit::Json& outer, const kit::Json& cuts) {
  // The key set must match exactly, so a shape that carries "options", as upgraded shapes do, is
  // refused in versions 1 and 2.
  require(sameKeys(outer, {"kind", "width", "height"}));
  checkSimpleShape(outer);
  // Holds views and not copies, so it relies on the cuts outliving the loop.
  std::set<std::string_view> ids;
  for (const kit::Json& cut : cuts.elements()) {
    require(sameKeys(cut, {"id", "kind", "x", "y", "width", "height", "rotation"}));
    checkSimpleShape(cut);
    const kit::Json& id = cut["id"];
    // The order of the tests matters: the type is known before asString is called, and insert
    // reports false for an id already seen, which refuses the second of two equal ids.
    require(id.isString() && isSimpleCutId(id.asString()) && ids.insert(id.asString()).second);
    require(isNumberIn(cut["x"], -100000, 100000));
    require(isNumberIn(cut["y"], -100000, 100000));
    const kit::Json& rotation = cut["rotation"];
    require(rotation.isNumber() && (rotation.asDouble() == 0 || rotation.asDouble() == 90));
  }
}

// The sets grow from 9 keys to 11, 13 and 14, and both a missing and a further key fail. Once this
// holds, the reader can index any key of that version without testing for its presence. A new
// version needs a case here, or it falls to the default and is refused.
bool hasVersionKeys(const kit::Json& document, std::int64_t version) {
  switch (version) {
    case 1:
      return sameKeys(document, {"schemaVersion", "partId", "revision", "name", "outer", "cuts", "material",
                                 "thickness", "quantity"});
    case 2:
      return sameKeys(document, {"schemaVersion", "partId", "revision", "name", "outer", "cuts", "material",
                                 "thickness", "quantity", "importedProfile", "exportFormats"});
    case 3:
      return sameKeys(
          document, {"schemaVersion", "partId", "revision", "name", "outer", "cuts", "material", "thickness",
                     "quantity", "importedProfile", "exportFormats", "patterns", "documentSettings"});
    case 4:
      return sameKeys(document, {"schemaVersion", "partId", "revision", "name", "outer", "cuts", "material",
                                 "thickness", "quantity", "importedProfile", "exportFormats", "patterns",
                                 "documentSettings", "placements"});
    default:
      return false;
  }
}

// `options` of an empty map where it is absent or null.
kit::Json withOptions(const kit::Json& shape) {
  // A value that is no object passes through unchanged, so the refusal is left to the reader.
  if (!shape.isObject()) return shape;
  const kit::Json* options = shape.find("options");
  if (options != nullptr && !options->isNull()) return shape;
  return kit::JsonObjectBuilder(shape).set("options", kit::Json::object()).build();
}

bool absentOrNull(const kit::Json& document, std::string_view key) {
  const kit::Json* value = document.find(key);
  return value == nullptr || value->isNull();
}

// Scales about the pivot first and shifts afterwards, so the shift itself is not scaled. With
// scale 2, pivotX 10 and dx 5, an x of 12 becomes (12 - 10) * 2 + 10 + 5 = 19.
kit::Json movedPoint(const kit::Json& point, const SheetSpecification::ProfileTransform& t) {
  if (!point.isArray() || point.size() != 2 || !sheetIsFinite(point[0]) || !sheetIsFinite(point[1]))
    sheetFail(kSheetProfile);
  const double x = (point[0].asDouble() - t.pivotX) * t.scale + t.pivotX + t.dx;
  const double y = (point[1].asDouble() - t.pivotY) * t.scale + t.pivotY + t.dy;
  return kit::Json::array({x, y});
}

kit::Json transformedContour(const kit::Json& contour, const SheetSpecification::ProfileTransform& t) {
  if (!contour.isObject() || !contour["segments"].isArray()) sheetFail(kSheetProfile);
  kit::JsonArrayBuilder segments;
  for (const kit::Json& segment : contour["segments"].elements()) {
    if (!segment.isObject()) sheetFail(kSheetProfile);
    // Starts from the whole segment, so keys other than the points and the radius are carried over
    // as they are.
    kit::JsonObjectBuilder moved(segment);
    for (std::string_view key : {"start", "end", "center"}) {
      if (const kit::Json* point = segment.find(key)) moved.set(key, movedPoint(*point, t));
    }
    // A radius is a length, so it takes the scale but neither pivot nor shift. One that is no
    // number is kept for the validation after the move.
    if (const kit::Json* radius = segment.find("radius"); radius != nullptr && radius->isNumber())
      moved.set("radius", radius->asDouble() * t.scale);
    segments.push(moved.build());
  }
  return kit::JsonObjectBuilder(contour).set("segments", std::move(segments).build()).build();
}

}  // namespace

kit::Json copySheet(const kit::Json& document) {
  return document;
}

double sn(const kit::Json& value) {
  if (!sheetIsFinite(value)) sheetFail(kSheetDimensions);
  return value.asDouble();
}

kit::Json defaultSheetDocumentSettings() {
  return kit::Json{
      {"pageSize", "A4"}, {"orientation", "landscape"}, {"scaleMode", "fit"}, {"scale", 1}, {"margins", 10}};
}

kit::Json upgradeSheet(const kit::Json& document) {
  if (!document.isObject()) return document;
  kit::JsonObjectBuilder upgraded(document);
  upgraded.set("schemaVersion", document["schemaVersion"] == kit::Json(4) ? 4 : 3);
  // Null is a proper value here, meaning no imported outline, so only a missing key is filled. For
  // the three keys below, null counts as missing and gets the default.
  if (!document.contains("importedProfile")) upgraded.set("importedProfile", nullptr);
  if (absentOrNull(document, "exportFormats")) upgraded.set("exportFormats", kit::Json::array({"dxf_2d"}));
  if (absentOrNull(document, "patterns")) upgraded.set("patterns", kit::Json::array());
  if (absentOrNull(document, "documentSettings"))
    upgraded.set("documentSettings", defaultSheetDocumentSettings());
  // With an imported outline outer is null, and the reader then demands an empty cut list, so
  // there are no shapes to give options to.
  if (document["outer"].isObject()) {
    upgraded.set("outer", withOptions(document["outer"]));
    if (document["cuts"].isArray()) {
      kit::JsonArrayBuilder cuts;
      for (const kit::Json& cut : document["cuts"].elements()) cuts.push(withOptions(cut));
      upgraded.set("cuts", std::move(cuts).build());
    }
  }
  return upgraded.build();
}

kit::Json upgradeSheetLive(const kit::Json& document) {
  const kit::Json upgraded = upgradeSheet(document);
  if (!upgraded.isObject()) return upgraded;
  kit::JsonObjectBuilder live(upgraded);
  // Version and placements have to change together, since version 4 is refused without that key
  // and version 3 with it.
  live.set("schemaVersion", 4);
  if (!upgraded.contains("placements")) live.set("placements", kit::Json::array());
  return live.build();
}

SheetSpecification SheetSpecification::fromJson(const kit::Json& document) {
  // Must come before any key is looked up, as the lines below index the document as an object.
  require(document.isObject() && hasJsonForm(document));
  const kit::Json& schema = document["schemaVersion"];
  require(sheetIsInteger(schema));
  const std::int64_t version = schema.asInt();
  require(hasVersionKeys(document, version));
  require(document["partId"].isString() && isLowerVersionedUuid(document["partId"].asString()));
  require(isIntegerIn(document["revision"], 0, 1000000));
  const kit::Json& name = document["name"];
  require(name.isString() && !kit::text::isBlank(name.asString()) &&
          kit::text::utf16Length(name.asString()) <= 160);
  require(isIntegerIn(document["quantity"], 1, 1000000));
  const kit::Json& cuts = document["cuts"];
  require(cuts.isArray() && cuts.size() <= 40);
  const kit::Json& outer = document["outer"];
  if (!outer.isObject()) {
    // A missing outer is allowed only as null, beside an imported outline and with no cuts. The
    // version is tested first because version 1 has no importedProfile key.
    require(version >= 2 && document["importedProfile"].isObject() && outer.isNull() && cuts.empty());
  }
  checkMaterial(document["material"]);
  const kit::Json& thickness = document["thickness"];
  require(thickness.isNull() || isNumberIn(thickness, 0.01, 100000));
  if (version <= 2) {
    if (version == 2) {
      const kit::Json& formats = document["exportFormats"];
      // Arrays compare in order, so "step" before "dxf_2d" is refused.
      require(formats == kit::Json::array({"dxf_2d"}) || formats == kit::Json::array({"dxf_2d", "step"}));
      if (!document["importedProfile"].isNull()) {
        // Runs before the test for a leftover outer or cuts, so a broken profile is reported with
        // the profile's own code even when an outer is present too.
        validateSheetProfile(document["importedProfile"]);
        require(outer.isNull() && cuts.empty());
        return SheetSpecification(document);
      }
    }
    // Outer is an object here: the one case that lets it be null needs an imported profile, and
    // that case has already returned.
    checkSimpleShapes(outer, cuts);
    return SheetSpecification(document);
  }
  // Versions 3 and 4 share this path. Construction is judged before the profile, so its code wins
  // when both are broken; the export formats are not checked in this function for these versions.
  validateSheetConstruction(document);
  if (!document["importedProfile"].isNull()) validateSheetProfile(document["importedProfile"]);
  return SheetSpecification(document);
}

SheetSpecification SheetSpecification::blank() {
  // Being read like any other document, the blank part fails if the new id is not a lower-case
  // versioned UUID.
  return fromJson(kit::Json{{"schemaVersion", 1},
                            {"partId", newOperationRequestId()},
                            {"revision", 0},
                            {"name", "Part"},
                            {"outer", kit::Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}},
                            {"cuts", kit::Json::array()},
                            {"material", nullptr},
                            {"thickness", nullptr},
                            {"quantity", 1}});
}

bool SheetSpecification::isImported() const {
  // Version 1 has no such key, so find gives a null pointer and the answer is false.
  const kit::Json* profile = json_.find("importedProfile");
  return profile != nullptr && !profile->isNull();
}

bool SheetSpecification::wantsStep() const {
  const kit::Json& formats = json_["exportFormats"];
  return std::any_of(formats.elements().begin(), formats.elements().end(),
                     [](const kit::Json& format) { return format == kit::Json("step"); });
}

SheetSpecification SheetSpecification::asVersion4() const {
  return fromJson(upgradeSheetLive(json_));
}

SheetSpecification SheetSpecification::transformImportedProfile(const ProfileTransform& transform) const {
  require(isImported(), kSheetProfile);
  // A scale of 0 would collapse the outline to a point and a negative one would turn it about the
  // pivot, so both are refused.
  require(std::isfinite(transform.scale) && transform.scale > 0 && std::isfinite(transform.dx) &&
              std::isfinite(transform.dy) && std::isfinite(transform.pivotX) &&
              std::isfinite(transform.pivotY),
          kSheetProfile);
  const kit::Json& profile = json_["importedProfile"];
  const kit::Json& holes = profile["holes"];
  // Without this test an unknown id would move nothing and still raise the revision.
  if (transform.holeId) {
    require(std::any_of(holes.elements().begin(), holes.elements().end(),
                        [&](const kit::Json& hole) { return hole["id"] == kit::Json(*transform.holeId); }),
            kSheetProfile);
  }
  kit::JsonObjectBuilder moved(profile);
  if (!transform.holeId) moved.set("outer", transformedContour(profile["outer"], transform));
  kit::JsonArrayBuilder movedHoles;
  for (const kit::Json& hole : holes.elements()) {
    // With no hole id every hole moves along with the outer contour; with one, the others are
    // pushed unchanged and keep their order.
    const bool named = !transform.holeId || hole["id"] == kit::Json(*transform.holeId);
    movedHoles.push(named ? transformedContour(hole, transform) : hole);
  }
  moved.set("holes", std::move(movedHoles).build());
  // The moved document is read again in full, so a raised revision of 1000001 also ends here,
  // under the profile's code. This object stays as it was.
  try {
    return fromJson(kit::JsonObjectBuilder(json_)
                        .set("importedProfile", moved.build())
                        .set("revision", revision() + 1)
                        .build());
  } catch (const kit::FormatError&) {
    sheetFail(kSheetProfile);  // every refusal of the move is the profile's
  }
}

}  // namespace talvaris::sheet_metal
