// The texts of the core's own checks (ids, keys, argument errors), which every package may use: their errors
// keep the Polish text. The rows are in core_texts.inc.
//
//   throw talvaris::KernelArgumentError("id", text, talvaris::polishText(talvaris::coreTextTable(),
//   "blankValue"));
#pragma once

#include <span>

#include "src/core/text_table.h"

namespace talvaris {

// The rows, sorted by key.
std::span<const TextTableEntry> coreTextTable();

}  // namespace talvaris
