// The texts of the navigation's presentation checks (their errors keep the Polish text). The rows are in
// navigation_texts.inc.
//
//   talvaris::polishText(talvaris::navigationTextTable(), "iconKeyUnmapped");
#pragma once

#include <span>

#include "src/core/text_table.h"

namespace talvaris {

// The rows, sorted by key.
std::span<const TextTableEntry> navigationTextTable();

}  // namespace talvaris
