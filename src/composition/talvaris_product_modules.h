// The product's modules, listed in one place (talvaris_product_modules.cpp): one ModuleEntry per module,
// in the product's extension order. The composition root builds the product from the list: the module
// definitions, the workspace's route table and pages, the extensions page's cards, the slot contributions
// and the root scope's bindings.
//
//   entries.push_back(talvaris::devices::moduleEntry());
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "src/module_entry/module_entry.h"

namespace talvaris {

// Every module of the product, in the extension order of the product.
std::vector<ModuleEntry> talvarisProductModules();

// The routes and pages of `modules` as the workspace's registry; a kit::ArgumentError for a path two
// routes share.
std::shared_ptr<const WorkspacePageRegistry> workspacePagesOf(const std::vector<ModuleEntry>& modules);

}  // namespace talvaris
