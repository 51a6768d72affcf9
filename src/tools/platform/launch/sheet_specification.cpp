// The sheet specification's reader.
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

namespace talvaris::sheet_metal {
namespace {

constexpr std::string_view kInvalid = "sheet.invalid_specification";
constexpr std::string_view kDimensions = "sheet.shape_dimensions";

[[noreturn]] void refuse(std::string_view code = kInvalid) {
  throw kit::FormatError(std::string(code));
}

void require(bool holds, std::string_view code = kInvalid) {
  if (!holds) refuse(code);
}

// Exactly these keys, in any order.
bool hasExactly(const kit::Json& object, std::initializer_list<std::string_view> keys) {
  if (!object.isObject() || object.size() != keys.size()) return false;
  return std::all_of(keys.begin(), keys.end(), [&](std::string_view key) { return object.contains(key); });
}

// Written without fraction or exponent: 3.0 is a real, not an integer.
bool isIntegerIn(const kit::Json& value, std::int64_t low, std::int64_t high) {
  return value.kind() == kit::Json::Kind::integer && value.asInt() >= low && value.asInt() <= high;
}

bool isNumberIn(const kit::Json& value, double low, double high) {
  if (!value.isNumber()) return false;
  const double number = value.asDouble();
  return std::isfinite(number) && std::fabs(number) <= high && number >= low;
}

bool isLowerVersionedUuid(std::string_view text) {
  return kit::isVersionedUuid(text) &&
         std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'F'; });
}

bool isCutId(std::string_view text) {
  constexpr std::string_view prefix = "cut_";
  if (!text.starts_with(prefix) || text.size() <= prefix.size() || text.size() > prefix.size() + 76)
    return false;
  return std::all_of(text.begin() + prefix.size(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

void checkMaterial(const kit::Json& material) {
  if (material.isNull()) return;
  require(material.isString());
  const std::string_view text = material.asString();
  require(!kit::text::isBlank(text) && kit::text::utf16Length(text) <= 120);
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
  if (name == "circle" && width != height) refuse(kDimensions);
  if (name == "slot" && !(width > height)) refuse(kDimensions);
}

void checkSimpleShapes(const kit::Json& outer, const kit::Json& cuts) {
  require(hasExactly(outer, {"kind", "width", "height"}));
  checkSimpleShape(outer);
  std::set<std::string_view> ids;
  for (const kit::Json& cut : cuts.elements()) {
    require(hasExactly(cut, {"id", "kind", "x", "y", "width", "height", "rotation"}));
    checkSimpleShape(cut);
    const kit::Json& id = cut["id"];
    require(id.isString() && isCutId(id.asString()) && ids.insert(id.asString()).second);
    require(isNumberIn(cut["x"], -100000, 100000));
    require(isNumberIn(cut["y"], -100000, 100000));
    const kit::Json& rotation = cut["rotation"];
    require(rotation.isNumber() && (rotation.asDouble() == 0 || rotation.asDouble() == 90));
  }
}

}  // namespace

SheetSpecification SheetSpecification::fromJson(const kit::Json& document) {
  require(document.isObject());
  const kit::Json& schema = document["schemaVersion"];
  require(schema.kind() == kit::Json::Kind::integer);
  const std::int64_t version = schema.asInt();
  if (version == 1) {
    require(hasExactly(document, {"schemaVersion", "partId", "revision", "name", "outer", "cuts", "material",
                                  "thickness", "quantity"}));
  } else if (version == 2) {
    require(hasExactly(document, {"schemaVersion", "partId", "revision", "name", "outer", "cuts", "material",
                                  "thickness", "quantity", "importedProfile", "exportFormats"}));
  } else {
    refuse();  // versions 3 and 4 are checked by the designer's construction rules
  }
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
    require(version == 2 && document["importedProfile"].isObject() && outer.isNull() && cuts.empty());
  }
  checkMaterial(document["material"]);
  const kit::Json& thickness = document["thickness"];
  require(thickness.isNull() || isNumberIn(thickness, 0.01, 100000));
  if (version == 2) {
    const kit::Json& formats = document["exportFormats"];
    require(formats == kit::Json::array({"dxf_2d"}) || formats == kit::Json::array({"dxf_2d", "step"}));
    // An imported outline is read by the designer's profile rules.
    require(document["importedProfile"].isNull());
  }
  checkSimpleShapes(outer, cuts);
  return SheetSpecification(document);
}

SheetSpecification SheetSpecification::blank() {
  return fromJson(kit::Json{{"schemaVersion", 1},
                            {"partId", kit::uuidV4()},
                            {"revision", 0},
                            {"name", "Part"},
                            {"outer", kit::Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}},
                            {"cuts", kit::Json::array()},
                            {"material", nullptr},
                            {"thickness", nullptr},
                            {"quantity", 1}});
}

bool SheetSpecification::isImported() const {
  const kit::Json* profile = json_.find("importedProfile");
  return profile != nullptr && !profile->isNull();
}

}  // namespace talvaris::sheet_metal
