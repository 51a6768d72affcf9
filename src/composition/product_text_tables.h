// Every text table of the product: the base packages' tables and each module's (from its entry), for the
// product's one check of every table.
//
//   for (const talvaris::ModuleTextTable& table : talvaris::productTextTables()) check(table.rows);
#pragma once

#include <vector>

#include "src/module_entry/module_entry.h"

namespace talvaris {

// The base packages' tables, then the modules' in the root's module order (the entry's own start-up
// table, above the composition, is not among them).
std::vector<ModuleTextTable> productTextTables();

}  // namespace talvaris
