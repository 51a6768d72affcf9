// The typed ids of the durable preset catalogue, in the form of src/core/ids.h: read once from the
// catalogue's rows and passed on as they are. A preset's versions are commerce's PresetVersionId.
//
//   const talvaris::DurablePresetId preset = talvaris::rowId<talvaris::DurablePresetId>(row, "preset_id",
//   context);
#pragma once

#include "src/commerce/commerce_ids.h"
#include "src/core/ids.h"

namespace talvaris::module_presets {

struct DurablePresetIdTag;
struct QuestionnaireSubmissionIdTag;

// A durable preset: a line of versions under one stable key.
using DurablePresetId = TypedId<DurablePresetIdTag>;
// The questionnaire answer an individual preset was made from.
using QuestionnaireSubmissionId = TypedId<QuestionnaireSubmissionIdTag>;

}  // namespace talvaris::module_presets
