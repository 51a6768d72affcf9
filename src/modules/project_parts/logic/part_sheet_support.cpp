// The sheet-metal editing test of a part.
#include "src/modules/project_parts/logic/part_sheet_support.h"

#include "src/modules/project_parts/data/supabase_project_part_result_source.h"

namespace talvaris::project_parts {

// Walks the part's output snapshot from the outside in and answers false at the first mismatch, so
// each value is read only after its kind is checked.
bool canEditProjectPartInSheet(const ProjectPart& part) {
  const std::optional<kit::Json> output = part.output();
  if (!output) return true;
  const kit::Json& source = (*output)["sourceKey"];
  if (!source.isString() || source.asString() != kSheetMetalToolKey) return false;
  const kit::Json& schema = (*output)["schemaVersion"];
  if (schema.kind() != kit::Json::Kind::integer) return false;
  if (schema.asInt() == 1) return (*output)["specification"].isObject();
  // Any version but 1 and 2 ends as false, so a snapshot of version 3 is not opened here.
  if (schema.asInt() != 2) return false;
  const kit::Json& data = (*output)["sourceData"];
  return data.isObject() && data["kind"].isString() && data["kind"].asString() == "sheet_specification" &&
         data["value"].isObject();
}

}  // namespace talvaris::project_parts
