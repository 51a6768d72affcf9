// Project parts and the sheet designer's document.
#include "src/modules/sheet_parts/logic/sheet_part.h"

#include "kit/core/errors.h"
#include "src/modules/project_parts/logic/part_sheet_support.h"
#include "src/tools/platform/sdk/tool_capability.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::sheet_parts {

using sheet_metal::SheetSpecification;

namespace {

// The specification a part carries: schema 1 keeps it as "specification", schema 2 as sourceData's value.
kit::Json storedSpecification(const project_parts::ProjectPart& part) {
  // An absent output gives a null Json. The caller replaces whatever is not an object with a blank
  // sheet, so a part made by hand needs no branch of its own.
  const std::optional<kit::Json> output = part.output();
  if (!output) return kit::Json();
  if ((*output)["schemaVersion"].asInt() == 2) return (*output)["sourceData"]["value"];
  return (*output)["specification"];
}

}  // namespace

SheetSpecification projectPartSheetSpecification(const project_parts::ProjectPart& part) {
  // The check comes before any reading of the output, so another kind of result is refused here
  // and does not fall through to the blank document below.
  if (!project_parts::canEditProjectPartInSheet(part))
    throw kit::FormatError("This result is not a sheet specification");
  kit::Json stored = storedSpecification(part);
  if (!stored.isObject()) stored = SheetSpecification::blank().toJson();
  // The part's values are written last and win over the stored ones. Name and quantity are
  // replaced unconditionally, material and thickness just when the part has them: a stored DC01
  // stays for a part without material and becomes S235 for a part of S235.
  kit::JsonObjectBuilder merged(stored);
  merged.set("name", part.name()).set("quantity", part.quantity());
  if (const std::optional<std::string> material = part.material()) merged.set("material", *material);
  if (const std::optional<double> thickness = part.thickness()) merged.set("thickness", *thickness);
  return SheetSpecification::fromJson(merged.build());
}

ToolResultId sheetPartResultId(std::string_view text) {
  if (!isToolUuid(text)) throw kit::FormatError("Invalid part result");
  return toolResultId(text);
}

project_parts::ProjectPartCreation sheetPartFromResult(const ToolCapabilityResult& result,
                                                       const ToolResultId& resultId) {
  // Durability is tested first, then the specification, then the id, so a result failing several
  // checks reports the earliest one.
  if (!result.isDurable()) throw ToolExecutionFailure({{"sheet.durable_required", std::nullopt}});
  const SheetSpecification spec = SheetSpecification::fromJson(result.provenance()["specification"]);
  if (result.resultId() != resultId) throw kit::FormatError("Invalid part result");
  const kit::Json& json = spec.toJson();
  project_parts::ProjectPartCreation creation{
      .name = std::string(json["name"].asString()),
      .quantity = json["quantity"].asInt(),
      .outputReference = project_parts::toolResultReference(resultId)};
  // A material or thickness of another JSON type, null included, leaves the optional empty.
  if (json["material"].isString()) creation.material = std::string(json["material"].asString());
  if (json["thickness"].isNumber()) creation.thickness = json["thickness"].asDouble();
  return creation;
}

}  // namespace talvaris::sheet_parts
